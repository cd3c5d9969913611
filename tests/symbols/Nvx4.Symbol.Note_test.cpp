#include "Nvx4.Symbol.Note.h"

#include "SymbolDrawingTest.h"
#include "GDIPlusTestSupport.h"
#include "MyUtils.GDIPlus.Path.h"
#include "NotationTestSupport.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

constexpr float Eps = 1e-3f;

TGPRectF ElementBox(const TNvx4Symbol& ASymbol, TNvx4NoteElement AElement)
{
    TGPRectF box;
    ASymbol.ReadElement(AElement).GetBlackBox(box);
    return box;
}

// Glyph ink lies inside the digit's cell, up to this much short of its edges.
constexpr float GlyphInset = 0.15f;

bool HasInk(const TNvx4Symbol& ASymbol, TNvx4NoteElement AElement)
{
    return !ElementBox(ASymbol, AElement).IsEmptyArea();
}

// Notes built on a measuring target in millimetres, from the default
// options, with the drawing globals put back afterwards.
class NoteSymbolTest : public TSymbolDrawingTest {
protected:
    static TrecNvx4SymbolNote Rec(const char* AText)
    {
        TrecNvx4SymbolNote rec;
        EXPECT_TRUE(ABC_TextToSymbolNote(QString::fromUtf8(AText), rec)) << AText;
        return rec;
    }
    // The note of a voice, as the model makes it (a quarter when no
    // duration is written), updated.
    static PNvx4SymbolNote Note(const char* AText)
    {
        const QString text = QString::fromUtf8(AText);
        int32_t end = -1;
        PNvx4ABCParseInfo_BasicSymbol record =
            ABC_ParseBasicSymbol_Note(text, Whole(text), end);
        EXPECT_TRUE(record) << AText;
        if (!record)
            return nullptr;
        PNvx4SymbolNote note = ABC_CreateSymbol_Note(static_cast<const TrecNvx4ABCParseInfo_Note&>(*record));
        note->Update(true);
        return note;
    }
};

// ---------------------------------------------------------------------------
// Grace groups
// ---------------------------------------------------------------------------

// Where the slur of a grace group starts (the middle of the group, just
// under its notes) and its half width and height.
struct TSlurShape {
    TGPPointF P;
    float A = 0;
    float B = 0;
    float T = 0;
};

TEST_F(NoteSymbolTest, ThreeSixteenthGraceNotesHaveTwoBeamsAndASlurFromTheMiddleNote)
{
    const TrecNvx4SymbolNote rec = Rec("{123}5");
    const TrecNvx4PureNote grace = rec.GetGracePureNote(0);
    const TrecNvx4PureNoteStyle& style = *grace.GetStylePtr();
    const float Wg = style.GetDigitWidth();
    const float uw = style.GetUnderLineWidth();
    IGPGraphicsPath path = SymbolNote_CreateGracePath(DestGraphics_Get(), rec, true);
    ASSERT_TRUE(path);

    // The slur is the last figure: a quarter of an ellipse from the middle of
    // the group, under the middle note, curving down towards the note.
    TSlurShape slur;
    slur.T = style.GetUnderLineHeight();
    slur.A = (uw + 2 * Wg) / 2;
    slur.B = 0.3f * style.GetDigitHeight() * std::sqrt(3.0f);
    slur.P = {Wg, rec.GetGracePureNote(1).GetBottom() + 0.8f * slur.T};
    const TGPRectF band = path->GetFigure(path->GetFigureCount() - 1)->GetBounds();
    EXPECT_NEAR(band.X, slur.P.X - slur.T / 2, Eps);
    EXPECT_NEAR(band.Y, slur.P.Y, Eps);
    EXPECT_NEAR(band.GetRight(), slur.P.X + slur.A, Eps);
    EXPECT_NEAR(band.GetBottom(), slur.P.Y + slur.B + slur.T / 2, Eps);

    // Drawn 40 pixels to the millimetre with grace note 0 at (3, 5) mm: two
    // beams under grace note 0, the beams and the slur under grace note 2,
    // and the beams run from the first digit to the last.
    constexpr float PxPerMm = 40;
    QImage image = MakeWhiteCanvas(400, 400);
    IGPGraphics g = MakeMillimetreGraphics(image, PxPerMm * 25.4f, 1.0f, false);
    g->TranslateTransform(3, 5);
    TQkGDIPlusPath::PathFill(g, path, aclBlack, true);
    const auto px = [](float AMm) { return static_cast<int>(std::lround(AMm * PxPerMm)); };
    const int below = px(5 + 0.05f), bottom = px(5 + 4);
    EXPECT_EQ(CountInkRunsInColumn(image, px(3), below, bottom), 2);
    EXPECT_EQ(CountInkRunsInColumn(image, px(3 + 2 * Wg), below, bottom), 3);
    const TGPRectF beam = style.GetBounds_Underline(0, 0);
    const int row = px(5 + beam.Y + beam.Height / 2);
    EXPECT_EQ(CountInkRuns(image, row), 1);
    const QRect beamInk = InkBounds(image.copy(0, row, image.width(), 1));
    EXPECT_NEAR(beamInk.left(), px(3 - uw / 2), 2);
    EXPECT_NEAR(beamInk.right() + 1, px(3 + 2 * Wg + uw / 2), 2);

    // Placed at the note, the group is only moved.
    IGPGraphicsPath placed = SymbolNote_CreateGracePath(DestGraphics_Get(), rec, false);
    const TGPPointF pos = rec.GetGracePos();
    const TGPRectF unplaced = path->GetBounds();
    EXPECT_NEAR(placed->GetBounds().X, unplaced.X + pos.X, Eps);
    EXPECT_NEAR(placed->GetBounds().Y, unplaced.Y + pos.Y, Eps);
}

TEST_F(NoteSymbolTest, SlurOfAnEvenGroupAfterTheNoteRisesForALowMiddleNote)
{
    TrecNvx4SymbolNote rec = Rec("{12dd}5");
    rec.GraceNote.Options.bRight = true;
    const TrecNvx4PureNote first = rec.GetGracePureNote(0);
    const TrecNvx4PureNoteStyle& style = *first.GetStylePtr();
    const float Wg = style.GetDigitWidth();
    const float t = style.GetUnderLineHeight();
    const float A = (style.GetUnderLineWidth() + Wg) / 2;
    const float B = 0.3f * style.GetDigitHeight() * std::sqrt(2.0f) + DigitHeightCoefToValue(0.33f);
    const TGPPointF P(Wg / 2, first.GetUnderlineBottom() + 0.8f * t);
    IGPGraphicsPath path = SymbolNote_CreateGracePath(DestGraphics_Get(), rec, true);
    const TGPRectF band = path->GetFigure(path->GetFigureCount() - 1)->GetBounds();
    // From the middle of the group towards the note on its left.
    EXPECT_NEAR(band.X, P.X - A, Eps);
    EXPECT_NEAR(band.GetRight(), P.X + t / 2, Eps);
    EXPECT_NEAR(band.Y, P.Y, Eps);
    EXPECT_NEAR(band.GetBottom(), P.Y + B + t / 2, Eps);
}

// ---------------------------------------------------------------------------
// Right lines
// ---------------------------------------------------------------------------

TEST_F(NoteSymbolTest, HalfNoteRightLineStandsWhereItsSpacingSays)
{
    PNvx4SymbolNote half = Note("5-");
    const float W = half->GetDigitSize().Width;
    const float aw = half->GetAWCoef();
    ASSERT_EQ(aw, SimpleBuffer_GetAWCoefFromDV(2));
    // One line: half the advance width.
    EXPECT_NEAR(half->GetRighlineOffsetCoefX(0), aw / 2, Eps);
    EXPECT_NEAR(half->GetRighlinePosX(0), aw / 2 * W, Eps);
    const TGPRectF line = ElementBox(*half, pneRightLines);
    EXPECT_NEAR(line.X + line.Width / 2, aw / 2 * W, Eps);
    EXPECT_NEAR(line.Y + line.Height / 2, -half->GetDigitSize().Height / 2, Eps);
    EXPECT_EQ(half->GetRightlineRect(0), half->SymbolRec.MainNote.GetBounds_RightLine(0));

    // The line stands for the second quarter.
    half->CalcInfo.DV.DV = 2;
    const float p0 = half->GetRighlinePosX(0);
    EXPECT_FLOAT_EQ(half->GetDVOffsetFromPosOffset(p0), 1.0f);
    EXPECT_FLOAT_EQ(half->GetDVOffsetFromPosOffset(p0 / 2), 0.5f);
    EXPECT_FLOAT_EQ(half->GetDVOffsetFromPosOffset((p0 + half->GetAW()) / 2), 1.5f);
    EXPECT_FLOAT_EQ(half->GetDVOffsetFromPosOffset(half->GetAW()), 2.0f);
    EXPECT_FLOAT_EQ(half->GetDVOffsetFromPosOffset(-1), 0.0f);

    // A new advance width moves the line; a locked spacing keeps it.
    half->SetAWCoef(4);
    EXPECT_TRUE(half->GetNeedUpdate());
    half->Update(false);
    EXPECT_NEAR(ElementBox(*half, pneRightLines).X + line.Width / 2, 2 * W, Eps);
    half->SetRightLineSpacingCoefArray({0.7f});
    EXPECT_TRUE(half->GetLockRightlineSpacingCoef());
    half->SetAWCoef(6);
    EXPECT_NEAR(half->GetRighlineOffsetCoefX(0), 0.7f, Eps);

    // Two lines: each a quarter; a quarter note spreads its duration evenly.
    PNvx4SymbolNote dotted = Note("5--");
    dotted->CalcInfo.DV.DV = 3;
    EXPECT_FLOAT_EQ(dotted->GetDVOffsetFromPosOffset(dotted->GetRighlinePosX(1)), 2.0f);
    PNvx4SymbolNote quarter = Note("5");
    quarter->CalcInfo.DV.DV = 1;
    EXPECT_FLOAT_EQ(quarter->GetDVOffsetFromPosOffset(quarter->GetAW() / 4), 0.25f);
}

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

TEST_F(NoteSymbolTest, ElementMaskByPlaceAutoBeamAndHideLevel)
{
    // The note has every element but right lines.
    const struct {
        bool bWithinBranch;
        bool bAutoBeam;
        TNvx4SymbolHideLevel Level;
        TNvx4NoteElementMask Skipped;
    } cases[] = {
        // In a voice the beams draw the underlines...
        {false, true, shlNone, NoteElementBit(pneUnderlines)},
        // ...unless they are to be shown ghosted: then the note draws them.
        {false, true, shlNote, 0},
        {false, false, shlDigitOnly, 0},
        // In a branch hidden elements are not built at all.
        {true, false, shlDigitOnly, NoteElementBit(pneDigit) | NoteElementBit(pneAccidental)},
        {true, true, shlDurationExclude, 0x0F},
        {true, false, shlAll, NoteElementMask_All},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bWithinBranch << c.bAutoBeam << int(c.Level));
        GetDocOptions().bAutoBeam = c.bAutoBeam;
        PNvx4SymbolNote note = Note("{1}#5g_.");
        note->bWithinAttachBranch = c.bWithinBranch;
        note->SetHideLevel(c.Level);
        note->Update(true);
        ASSERT_EQ(note->ElementsCount(), NoteElementCount);
        for (int i = 0; i < NoteElementCount; ++i) {
            const bool bExpected = i != pneRightLines && (c.Skipped & (1u << i)) == 0;
            EXPECT_EQ(HasInk(*note, TNvx4NoteElement(i)), bExpected) << "element " << i;
        }
    }
}

TEST_F(NoteSymbolTest, ChordSharesItsUnderlinesAndRightDot)
{
    GetDocOptions().bAutoBeam = false;
    GetDocOptions().Param_Chord.SetChordRightDurationStyle(crdsLineNoCommon_DotCommonMiddle);
    PNvx4SymbolNote shared = Note("[135]_.");
    const TrecNvx4SymbolNote& rec = shared->SymbolRec;
    const TrecNvx4PureNoteStyle& chord = *GetPureNoteStylePtr_Chord(0);
    // One dot, raised to the middle of the chord.
    const TGPRectF dot = ElementBox(*shared, pneRightDots);
    const TGPRectF ownDot = rec.GetChordPureNote(0, cnbChordSubStyle).GetBounds_RightDot(0);
    EXPECT_NEAR(dot.Width, ownDot.Width, Eps);
    EXPECT_NEAR(dot.Y, ownDot.Y - rec.ChordNote.Options.ExtraOffsetYForCommonRightDuration, Eps);
    // The stacked digits in the chord style, without dots or underlines.
    const TGPRectF digits = ElementBox(*shared, pneDigit);
    const float Wc = chord.GetDigitWidth();
    EXPECT_GE(digits.X, -Wc / 2 - Eps);
    EXPECT_LE(digits.GetRight(), Wc / 2 + Eps);
    EXPECT_NEAR(digits.GetBottom(), 0, GlyphInset);
    EXPECT_NEAR(digits.Y, rec.GetChordNotePosY(2, true) - chord.GetDigitHeight(), GlyphInset);
    // One shared underline, in the chord style.
    TrecNvx4SymbolNote inChordStyle = rec;
    inChordStyle.SetSubStyle(GetDocOptions().Param_Chord.NoteSubStyle);
    ExpectRectNear(ElementBox(*shared, pneUnderlines), inChordStyle.GetBounds_Underline(0));
    EXPECT_FALSE(HasInk(*shared, pneOctaveDots));

    // Without a shared dot each chord note keeps its own.
    GetDocOptions().Param_Chord.SetChordRightDurationStyle(crdsLineNoCommon_DotNoCommon);
    PNvx4SymbolNote own = Note("[135]_.");
    EXPECT_FALSE(HasInk(*own, pneRightDots));
    EXPECT_NEAR(ElementBox(*own, pneDigit).GetRight(), ownDot.GetRight(), Eps);

    // The lowest note's low octave dot hangs under the shared underline.
    PNvx4SymbolNote low = Note("[1d35]_");
    const TGPRectF lowDot = ElementBox(*low, pneOctaveDots);
    EXPECT_GT(lowDot.Y, ElementBox(*low, pneUnderlines).GetBottom());
    EXPECT_NEAR(ElementBox(*low, pneDigit).GetBottom(), 0, GlyphInset);
}

// Only the lowest note's low octave dots leave it (they hang under the
// shared underlines, element 2); its high dots stay with its digit, so a
// chord in a high octave still shows the octave of its lowest note.
TEST_F(NoteSymbolTest, ChordsLowestNoteKeepsItsHighOctaveDots)
{
    GetDocOptions().bAutoBeam = false;
    PNvx4SymbolNote chord = Note("[1g3g5g]_");
    const TrecNvx4PureNote lowest = chord->SymbolRec.GetChordPureNote(0, cnbChordSubStyle);
    const TGPRectF dot = lowest.GetStylePtr()->GetBounds_OctaveDotHigh(0);
    const auto* digits = dynamic_cast<const TNvx4SymbolElementFillPath*>(&chord->ReadElement(pneDigit));
    ASSERT_TRUE(digits && digits->GetPath());
    EXPECT_TRUE(digits->GetPath()->IsVisible({dot.X + dot.Width / 2, dot.Y + dot.Height / 2}));
    EXPECT_LT(dot.GetBottom(), -lowest.GetDigitHeight()); // above the lowest digit
    EXPECT_FALSE(HasInk(*chord, pneOctaveDots));
}

TEST_F(NoteSymbolTest, BoundsAreTheRecordsAndGoIntoTheLayoutFacts)
{
    PNvx4SymbolNote note = Note("{12}#5_.");
    const TGPRectF bounds = note->SymbolRec.GetBounds();
    EXPECT_EQ(note->GetBounds(), bounds);
    EXPECT_EQ(note->CalcInfo.Bounds_Self.Layout, bounds);
    EXPECT_EQ(note->CalcInfo.Bounds_Total.Layout, bounds);
    EXPECT_TRUE(note->WithLeftExtra());
    EXPECT_FALSE(Note("5")->WithLeftExtra());
    EXPECT_EQ(note->GetBasicBounds(), note->SymbolRec.GetBounds_MainAndChord(true, true, true));
}

// ---------------------------------------------------------------------------
// Factory and drawing
// ---------------------------------------------------------------------------

TEST_F(NoteSymbolTest, FactoryCarriesTheMarksOfTheNotesText)
{
    PNvx4SymbolNote note = Note("(({DunYin,ZhongYin}[31]_{C:1.500})))");
    const TrecNvx4ABCAttachmentsInfoWithinSectionVoice& marks = note->BasicInfo().ABCAttachmentsInfo;
    ASSERT_EQ(marks.ArcInfo.ArcStartings.size(), 2u);
    EXPECT_EQ(marks.ArcInfo.ArcStartings[0].Depth, 1);
    EXPECT_EQ(marks.ArcInfo.ArcEndings, 3);
    EXPECT_EQ(marks.GetArticulationArray(), (std::vector<TNvx4Articulation>{mfsaDunYin, mfsaZhongYin}));
    EXPECT_EQ(PitchesText(note->GetPitches()), "1 3");
    EXPECT_EQ(note->GetDuration(), sd8th);
    EXPECT_FLOAT_EQ(note->GetAWCoef(), 1.5f);
    EXPECT_TRUE(note->GetAWCoefIsLocked());

    TrecNvx4ABCParseInfo_Note invalid;
    invalid.SetToInvalid();
    EXPECT_EQ(ABC_CreateSymbol_Note(invalid), nullptr);
}

TEST_F(NoteSymbolTest, VoiceOfADocumentCompilesIntoDrawnNotes)
{
    GetDocOptions().bAutoBeam = false;
    const TNvx4ABCBuffer buffer(Doc({
        ".Voice",
        "V:",
        "1 2_3_ #4 5- | [135] {12}6_. 0 X_ |",
        "7dd__ 1gg__ 2_ b3. [1d5]-- {DunYin}4 |",
    }));
    const struct {
        const char* Pitches;
        TNvx4Duration Duration;
    } expected[] = {
        {"1", sd4th},      {"2", sd8th},      {"3", sd8th},   {"#4", sd4th},  {"5", sd2th},
        {"1 3 5", sd4th},  {"6", sd8thDot},   {"0", sd4th},   {"X", sd8th}, {"7dd", sd16th},
        {"1gg", sd16th},   {"2", sd8th},      {"b3", sd4thDot}, {"1d 5", sd2thDot}, {"4", sd4th},
    };
    std::vector<PNvx4SymbolNote> notes;
    for (const PNvx4ABCParseInfo_BasicSymbol& record : buffer.Section_Voice.Buffer)
        if (record->Header.aType == pitNote)
            notes.push_back(ABC_CreateSymbol_Note(static_cast<const TrecNvx4ABCParseInfo_Note&>(*record)));
    ASSERT_EQ(notes.size(), std::size(expected));

    // Each note drawn alone, 10 pixels to the millimetre at (20, 20) mm:
    // there is ink, and all of it lies inside the note's bounds.
    constexpr float PxPerMm = 10;
    QImage image = MakeWhiteCanvas(400, 400);
    IGPGraphics g = MakeMillimetreGraphics(image, PxPerMm * 25.4f, 1.0f, true);
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(expected[i].Pitches);
        TNvx4SymbolNote& note = *notes[i];
        EXPECT_EQ(PitchesText(note.GetPitches()), QString::fromUtf8(expected[i].Pitches));
        EXPECT_EQ(note.GetDuration(), expected[i].Duration);
        note.Update(true);
        EXPECT_EQ(note.ElementsCount(), NoteElementCount);
        note.SetPos({20, 20});
        image.fill(Qt::white);
        note.Draw(g, 1, 1);
        const QRect ink = InkBounds(image);
        ASSERT_FALSE(ink.isEmpty());
        const TGPRectF bounds = note.GetBoundsWithPos();
        EXPECT_GE(ink.left(), std::floor(bounds.X * PxPerMm) - 1);
        EXPECT_GE(ink.top(), std::floor(bounds.Y * PxPerMm) - 1);
        EXPECT_LE(ink.right(), std::ceil(bounds.GetRight() * PxPerMm) + 1);
        EXPECT_LE(ink.bottom(), std::ceil(bounds.GetBottom() * PxPerMm) + 1);
        // The digit is centred on the reference point.
        EXPECT_LT(ink.left(), 200);
        EXPECT_GT(ink.right(), 200);
    }
}

TEST_F(NoteSymbolTest, ChordAndGracePathsAtAPoint)
{
    TGPRectF bounds;
    TNvx4PureNoteElementPaths paths;
    const TGPRectF result = SymbolNote_CreatePath_ChordAt(DestGraphics_Get(), {10, 20}, TrecNvx4NoteStyleIndex(),
                                                          {TrecNvx4Pitch(), [] {
                                                               TrecNvx4Pitch p;
                                                               p.Initialize_ToNormalPitch(Digit5, 0, ssSharp);
                                                               return p;
                                                           }()},
                                                          bounds, paths);
    EXPECT_EQ(result, bounds);
    EXPECT_NEAR(bounds.X, 10, Eps);
    EXPECT_NEAR(bounds.GetBottom(), 20, Eps);
    const TGPRectF ink = PureNote_GetElementPathsBounds(paths);
    EXPECT_GE(ink.X, 10 - Eps);
    EXPECT_NEAR(ink.GetBottom(), 20, GlyphInset);

    IGPGraphicsPath grace;
    SymbolNote_CreatePath_GraceAt(DestGraphics_Get(), {10, 20}, 0, false, true, {TrecNvx4Pitch(), TrecNvx4Pitch()},
                                  bounds, grace);
    ASSERT_TRUE(grace);
    EXPECT_NEAR(bounds.X, 10, Eps);
    EXPECT_GE(grace->GetBounds().X, 10 - Eps);
    // The grace digits stand on the reference line.
    EXPECT_NEAR(bounds.Y, 20 - GetPureNoteStylePtr_FromStyles(0, nssGrace)->GetDigitHeight(), Eps);
    EXPECT_TRUE(SymbolNote_CreateFromPitch(TrecNvx4Pitch())->ElementsCount() == NoteElementCount);
}

} // namespace
