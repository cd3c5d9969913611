/*
 * Tests the common behaviour of TNvx4Symbol and the records, lists and pools used with it.
 * TTestSymbol is a symbol of whatever type a test asks for; it answers the base class's questions
 * from a TTestRec and counts the calls made to it. A drawing test makes a symbol from a record,
 * calls Update and SetPos, draws it on a white image and reads single pixels or the extent of the
 * ink. The other tests look at counters, flags and computed values. The drawing aids, colours and
 * options are global, so tests set the ones they depend on before drawing or measuring.
 */
#include "Nvx4.Symbol.Common.h"

#include "DrawingGlobalsScope.h"
#include "GDIPlusTestSupport.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <stdexcept>

namespace {

constexpr float Eps = 1e-4f;

// The record of the test kinds: what a real kind's record would carry, plus
// the shapes its elements are made of.
struct TTestRec {
    // TTestSymbol hands these out through RecordControlOptions, unless it was made with
    // bLinkControlOptions false.
    TrecNvx4SymbolControlOptions ControlOptions;
    TrecNvx4PureNote MainNote;
    // One filled rectangle per element, unless bNotePaths.
    std::vector<TGPRectF> Boxes;
    // The main note's seven element paths as the elements.
    bool bNotePaths = false;
    // What CalcBounds reports when bNotePaths is off. It is not derived from Boxes, so a test can
    // make the bounds wider than the ink and find the background between the two.
    TGPRectF LayoutBounds;
    // Color, bAutoColor and bFullOverlay count only for sbstAttachText, bRecordHided only for
    // sbstArc and bLeftExtra only for sbstNote; the Record... methods of TTestSymbol ignore them
    // for other types.
    TGPColor Color = aclRed;
    bool bAutoColor = true;
    bool bRecordHided = false;
    bool bFullOverlay = false;
    bool bLeftExtra = false;
    // Written by the three style hooks, so a test can see which style values reached the record.
    TrecNvx4NoteStyleIndex StyleIndex;
};

// The cast is unchecked: the pointer must come from a TTestRec, as it does in the constructor of
// TTestSymbol.
const TTestRec& Rec(const void* APSymbolRec) { return *static_cast<const TTestRec*>(APSymbolRec); }

// A symbol of any type over TTestRec, linking what a kind of that type
// links, and counting the calls of its working operations.
class TTestSymbol : public TNvx4Symbol {
public:
    TTestSymbol(TNvx4SymbolType AType, const TTestRec& ARec, bool bLinkControlOptions = true)
        : FType(AType), FbLinkControlOptions(bLinkControlOptions)
    {
        // Create belongs in this body and not in a base constructor: while a base is being
        // constructed, calls do not reach the overrides of this class, and FType and SymbolRec,
        // which the overrides use, do not exist yet.
        Create(&ARec);
    }

    void* GetSymbolRecPtr() override { return &SymbolRec; }
    TNvx4SymbolType GetSymbolType() const override { return FType; }

    // Public so that tests can change the record of a finished symbol and read back what the
    // setters wrote.
    TTestRec SymbolRec;
    // The counters run from construction and are not reset, so tests compare totals or take the
    // value before the step they look at.
    int CalcBoundsCalls = 0;
    int CreateElementsCalls = 0;
    int StyleCalls = 0;

protected:
    void CalcBounds(TGPRectF& ABounds) override
    {
        ++CalcBoundsCalls;
        // A note drawn from its element paths takes its bounds from the note itself, which lets a
        // test compare the note's own measuring with the ink of its paths.
        ABounds = SymbolRec.bNotePaths ? SymbolRec.MainNote.GetBounds(false, false) : SymbolRec.LayoutBounds;
    }
    void CreateElements() override
    {
        ++CreateElementsCalls;
        if (SymbolRec.bNotePaths) {
            TNvx4PureNoteElementPaths paths;
            PureNote_CreateElementPaths(TGPGraphics::CreateForMeasuring(), &SymbolRec.MainNote, 0, false, paths);
            // The paths are added in the order of the note's elements, since the hide levels
            // address the elements of a note by index.
            for (const IGPGraphicsPath& path : paths)
                AddElement_FillPath(path);
            return;
        }
        for (const TGPRectF& box : SymbolRec.Boxes)
            AddElement_FillPath(TQkGDIPlusPath::CreateRect(box));
    }
    // The whole record is copied, so changing the caller's record after construction does not
    // affect the symbol.
    void CopySymbolRecFrom(const void* APSymbolRec) override { SymbolRec = Rec(APSymbolRec); }
    // Replaces both parts of the style at once; the two hooks after it change one part and leave
    // the other. All three raise the same counter.
    void NoteStyleIndexChanged(const TrecNvx4NoteStyleIndex& AValue) override
    {
        ++StyleCalls;
        SymbolRec.StyleIndex = AValue;
    }
    void MainStyleChanged(TNvx4NoteMainStyle AValue) override
    {
        ++StyleCalls;
        SymbolRec.StyleIndex.MainStyle = AValue;
    }
    void SubStyleChanged(TNvx4NoteSubStyle AValue) override
    {
        ++StyleCalls;
        SymbolRec.StyleIndex.SubStyle = AValue;
    }

    // The record facts a kind of this type has.
    TrecNvx4SymbolControlOptions* RecordControlOptions() override
    {
        // Points into this symbol's own record, so it stays valid as long as the symbol does; null
        // says that the record has no control options.
        return FbLinkControlOptions ? &SymbolRec.ControlOptions : nullptr;
    }
    TrecNvx4PureNote* RecordMainNote() override { return FType == sbstNote ? &SymbolRec.MainNote : nullptr; }
    bool RecordWithLeftExtra() const override { return FType == sbstNote && SymbolRec.bLeftExtra; }
    // The result tells whether AColor was written. For types other than sbstAttachText it keeps
    // the caller's value.
    bool RecordColor(TGPColor& AColor) const override
    {
        if (FType != sbstAttachText)
            return false;
        AColor = SymbolRec.Color;
        return true;
    }
    bool RecordIsAutoColor() const override { return FType != sbstAttachText || SymbolRec.bAutoColor; }
    bool RecordIsOverlay() const override { return FType == sbstAttachText && SymbolRec.bFullOverlay; }
    bool RecordIsFullOverlay() const override { return RecordIsOverlay(); }
    bool RecordHasOwnHided(bool& bHided) const override
    {
        // bHided is written for every type, but the result tells that it counts only for an arc;
        // the other types are hidden by their hide level.
        bHided = SymbolRec.bRecordHided;
        return FType == sbstArc;
    }

private:
    TNvx4SymbolType FType;
    bool FbLinkControlOptions;
};

// ALayoutBounds is passed separately and not checked against the boxes, so a caller that wants
// bounds that enclose the ink must work them out itself.
TTestRec BoxesRec(std::vector<TGPRectF> ABoxes, const TGPRectF& ALayoutBounds)
{
    TTestRec rec;
    rec.Boxes = std::move(ABoxes);
    rec.LayoutBounds = ALayoutBounds;
    return rec;
}

// Seven boxes side by side, one per note element, each 1 mm wide with a 1 mm
// gap, 2 mm high, standing on y = 0: element i spans x = 2i..2i + 1.
TTestRec SevenBoxesRec()
{
    std::vector<TGPRectF> boxes;
    for (int i = 0; i < NoteElementCount; ++i)
        boxes.push_back({2.0f * i, -2, 1, 2});
    // The last element spans x = 12..13, which makes the bounds 13 wide.
    return BoxesRec(boxes, {0, -2, 13, 2});
}

// Leaves Boxes empty and bNotePaths off, so such a record has no elements until the test sets the
// flag. That is enough for tests that only ask for the duration, the style or the advance width.
TTestRec NoteRec(TNvx4Duration ADuration, int AOctave = 0, int AAccidental = 0)
{
    TTestRec rec;
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(5, AOctave, AAccidental);
    rec.MainNote.Initialize(pitch, ADuration);
    return rec;
}

// 10 pixels per millimetre on a 40 x 30 mm white canvas.
class SymbolTest : public ::testing::Test {
protected:
    // An inch is 25.4 mm, so 254 dots per inch make 10 pixels per millimetre. Dpi and PxPerMm have
    // to change together.
    static constexpr float Dpi = 254;
    static constexpr float PxPerMm = 10;

    void SetUp() override
    {
        // The image has to exist first, because G draws on it.
        Image = MakeWhiteCanvas(400, 300);
        G = MakeMillimetreGraphics(Image, Dpi, 1.0f, false);
    }
    void Clear() { Image.fill(Qt::white); }
    // The position is cut down to whole pixels: (5.5, 9) reads pixel (55, 90). Tests pick points
    // well inside a box, away from the blended pixels at its edges.
    QRgb PixelAt(float XMm, float YMm) const
    {
        return Image.pixel(static_cast<int>(XMm * PxPerMm), static_cast<int>(YMm * PxPerMm));
    }
    // Any pixel that is not white.
    static bool NotWhite(QRgb APixel) { return (APixel & 0xFFFFFF) != 0xFFFFFF; }
    QRect Ink() const { return InkBounds(Image, NotWhite); }
    static QRect ToPixels(const TGPRectF& R)
    {
        // A QRect made from two corners includes both, hence the -1: x = 10 with a width of 3
        // becomes the pixels 100..129.
        return QRect(QPoint(static_cast<int>(R.X * PxPerMm), static_cast<int>(R.Y * PxPerMm)),
                     QPoint(static_cast<int>(R.GetRight() * PxPerMm) - 1,
                            static_cast<int>(R.GetBottom() * PxPerMm) - 1));
    }

    // Declared before Image and G, so it is set up before them and destroyed after them. Each test
    // gets a fixture of its own.
    TDrawingGlobalsScope Globals;
    QImage Image;
    IGPGraphics G;
};

void ExpectRect(const TGPRectF& A, float X, float Y, float W, float H)
{
    EXPECT_NEAR(A.X, X, Eps);
    EXPECT_NEAR(A.Y, Y, Eps);
    EXPECT_NEAR(A.Width, W, Eps);
    EXPECT_NEAR(A.Height, H, Eps);
}

} // namespace

// ---------------------------------------------------------------------------
// Kinds and hide levels
// ---------------------------------------------------------------------------

TEST_F(SymbolTest, KindGroups)
{
    // The groups are not a partition: an attached text is both an attach and an attachment, and
    // sbstAttachLyric is in none of the four.
    struct Case {
        TNvx4SymbolType Type;
        bool bBasic, bAttach, bAttachments, bPage;
    } cases[] = {
        {sbstNote, true, false, false, false},          {sbstBarline, true, false, false, false},
        {sbstArc, false, true, false, false},           {sbstLyric, false, true, false, false},
        {sbstAccompMarker, true, false, false, false},  {sbstMeter, true, false, false, false},
        {sbstArticulation, false, true, false, false},  {sbstFangZi, false, true, false, false},
        {sbstText, true, false, false, false},          {sbstAttachText, false, true, true, false},
        {sbstAttachBranch, false, true, true, false},   {sbstReturn, true, false, false, false},
        {sbstAttachBrace, false, true, true, false},    {sbstAttachLyric, false, false, false, false},
        {sbstMemo, false, false, false, true},          {sbstTitleBlock, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The control options are linked for every type here, so a null pointer from
        // GetControlOptionsPtr comes from the symbol's type and not from its record.
        TTestSymbol s(c.Type, TTestRec());
        SCOPED_TRACE(int(c.Type));
        EXPECT_EQ(s.IsBasicSymbol(), c.bBasic);
        EXPECT_EQ(s.IsAttach(), c.bAttach);
        EXPECT_EQ(s.IsAttachments(), c.bAttachments);
        EXPECT_EQ(s.IsPage(), c.bPage);
        // Only the basic kinds hand out their control options.
        EXPECT_EQ(s.GetControlOptionsPtr() != nullptr, c.bBasic);
    }
}

TEST_F(SymbolTest, HideLevelTable)
{
    // Bit i of the mask hides element i of a note: 0x03 hides elements 0 and 1, 0x07 also element
    // 2, and 0x7F all seven. A note counts as hidden only with the full mask. The levels ending in
    // 2 share the mask of their namesakes but hide the barline as well.
    struct Row {
        TNvx4SymbolHideLevel Level;
        TNvx4NoteElementMask Mask;
        bool bNoteHided, bBarlineHided;
    } rows[] = {
        {shlNone, 0x00, false, false},           {shlAll, 0x7F, true, true},
        {shlDurationExclude, 0x07, false, false}, {shlDigitOnly, 0x03, false, false},
        {shlDurationExclude2, 0x07, false, true}, {shlDigitOnly2, 0x03, false, true},
        {shlNote, 0x7F, true, false},            {shlOther, 0x00, false, true},
    };
    // The same two symbols go through every row, so each level must fully replace the one before
    // it.
    TTestSymbol note(sbstNote, NoteRec(sd4th)), barline(sbstBarline, TTestRec());
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.Level));
        EXPECT_EQ(SymbolHideLevel_GetNoteElementMask(r.Level), r.Mask);
        note.SetHideLevel(r.Level);
        barline.SetHideLevel(r.Level);
        EXPECT_EQ(note.GetHideLevel(), r.Level);
        EXPECT_EQ(barline.SymbolRec.ControlOptions.HideLevel, r.Level);
        EXPECT_EQ(note.GetHided(), r.bNoteHided);
        EXPECT_EQ(barline.GetHided(), r.bBarlineHided);
    }
}

TEST_F(SymbolTest, SymbolsOutsideAVoiceHideWhollyOrByTheirRecord)
{
    // A lyric is not a basic symbol and gets no control options, so it cannot keep a partial
    // level: shlNote reads back as shlNone.
    TTestSymbol lyric(sbstLyric, TTestRec());
    lyric.SetHideLevel(shlNote); // only shlAll hides them
    EXPECT_FALSE(lyric.GetHided());
    EXPECT_EQ(lyric.GetHideLevel(), shlNone);
    lyric.SetHideLevel(shlAll);
    EXPECT_TRUE(lyric.GetHided());
    EXPECT_EQ(lyric.GetHideLevel(), shlAll);

    TTestRec rec;
    rec.bRecordHided = true;
    TTestSymbol arc(sbstArc, rec);
    EXPECT_TRUE(arc.GetHided());
    arc.SymbolRec.bRecordHided = false;
    arc.SetHideLevel(shlAll);
    EXPECT_FALSE(arc.GetHided()); // the arc's record decides

    // A basic symbol without control options shows everything.
    TTestSymbol text(sbstText, TTestRec(), false);
    // The level of a basic symbol is kept in its control options; with none linked there is
    // nowhere to store it, and shlNone is read back.
    text.SetHideLevel(shlAll);
    EXPECT_EQ(text.GetHideLevel(), shlNone);
    EXPECT_FALSE(text.GetHided());
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

TEST_F(SymbolTest, InkStaysInsideTheReportedBounds)
{
    struct Case {
        const char* Name;
        TTestRec Rec;
    } cases[] = {
        {"boxes", BoxesRec({{-1, -3, 2, 3}, {1.5f, -1, 1, 1}}, {-1, -3, 3.5f, 3})},
        {"quarter", NoteRec(sd4th)},
        {"low dotted eighth with a sharp", NoteRec(sd8thDot, -2, 1)},
        {"high half note", NoteRec(sd2th, 2)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A row without boxes is a note drawn from its element paths; the row with boxes is drawn
        // as a barline, which shows them as they are.
        c.Rec.bNotePaths = c.Rec.Boxes.empty();
        TTestSymbol s(c.Rec.bNotePaths ? sbstNote : sbstBarline, c.Rec);
        s.Update(true);
        // Far enough from the edges of the 40 x 30 mm canvas that no ink is cut off, which would
        // make it look smaller than it is.
        s.SetPos({12, 15});
        Clear();
        s.Draw(G, 1, 1);
        const QRect ink = Ink();
        // Without any ink the comparisons below would say nothing about the bounds.
        ASSERT_FALSE(ink.isEmpty());
        // One pixel of antialiasing around the bounds at most.
        EXPECT_TRUE(ToPixels(s.GetBoundsWithPos()).adjusted(-1, -1, 1, 1).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // The black box is the ink.
        EXPECT_TRUE(ToPixels(s.GetBlackBoxWithPos()).adjusted(-1, -1, 1, 1).contains(ink));
        // The check in the other direction: the black box may not be larger than the ink by more
        // than a pixel. The layout bounds are not held to this, as they may include empty space.
        EXPECT_TRUE(ink.adjusted(-1, -1, 1, 1).contains(ToPixels(s.GetBlackBoxWithPos())));
    }
}

TEST_F(SymbolTest, DrawingScalesAboutTheReferencePointThenPlacesIt)
{
    TTestSymbol s(sbstBarline, BoxesRec({{0, -2, 1, 2}}, {0, -2, 1, 2}));
    s.Update(true);
    s.SetPos({10, 20});
    // The box spans x 0..1 and y -2..0. Scaled by 3 and 0.5 it spans 0..3 and -1..0, and placed at
    // (10, 20) it covers 10..13 and 19..20. If the position were scaled too, the ink would start
    // at x = 30.
    s.Draw(G, 3, 0.5f);
    EXPECT_EQ(Ink(), ToPixels({10, 19, 3, 1}));
    // The graphics is left as it was found.
    EXPECT_TRUE(G->GetTransform()->IsIdentity());
}

TEST_F(SymbolTest, NoteElementsHiddenByTheLevelTakeTheHiddenColour)
{
    // With this aid off, hidden elements leave the canvas white, so a pixel tells directly whether
    // its element was drawn.
    GetReferences().AuxInfo.bShowHidedSymbol = false;
    TTestRec rec = SevenBoxesRec();
    TTestSymbol note(sbstNote, rec);
    note.Update(true);
    note.SetPos({5, 10});
    // Element i spans x = 5 + 2i to 6 + 2i, so 5.5 + 2i is its middle; y = 9 is halfway up the 2
    // mm box standing on y = 10.
    const auto drawn = [&](int AElement) { return NotWhite(PixelAt(5.5f + 2 * AElement, 9)); };

    // The mask 0x03 hides elements 0 and 1, so drawing starts at element 2. The level is changed
    // after Update, and the next Draw follows it without another call.
    note.SetHideLevel(shlDigitOnly);
    note.Draw(G, 1, 1);
    for (int i = 0; i < NoteElementCount; ++i)
        EXPECT_EQ(drawn(i), i >= 2) << i;
    EXPECT_FALSE(note.GetHided());

    Clear();
    note.SetHideLevel(shlDurationExclude);
    note.Draw(G, 1, 1);
    for (int i = 0; i < NoteElementCount; ++i)
        EXPECT_EQ(drawn(i), i >= 3) << i;

    // Shown hidden symbols are a faint ink: alpha 32 over white.
    GetReferences().AuxInfo.bShowHidedSymbol = true;
    Clear();
    note.Draw(G, 1, 1);
    EXPECT_NEAR(qRed(PixelAt(5.5f, 9)), 255 - 32, 2);
    // x = 11.5 is element 3, the first one that the mask 0x07 leaves visible, so it is drawn in
    // full black.
    EXPECT_EQ(PixelAt(11.5f, 9), qRgb(0, 0, 0));
}

TEST_F(SymbolTest, AHighlightedNoteFillsItsBoundsButKeepsHiddenElementsFaint)
{
    GetReferences().AuxInfo.bShowHidedSymbol = false;
    // Both colours are opaque, so the pixels can be compared exactly.
    GetReferences().HighlightColor_Back = MakeGPColor(255, 0, 128, 0);
    GetReferences().HighlightColor_Fore = MakeGPColor(255, 255, 0, 0);
    TTestSymbol note(sbstNote, SevenBoxesRec());
    note.Update(true);
    note.SetPos({5, 10});
    // Hides elements 0 and 1. The points read below are the middle of element 0, the gap after it
    // and the middle of element 3.
    note.SetHideLevel(shlDigitOnly);
    note.SetHighlighted(true);
    note.Draw(G, 1, 1);
    EXPECT_EQ(PixelAt(5.5f, 9), qRgb(0, 128, 0));  // hidden: the background shows
    EXPECT_EQ(PixelAt(6.5f, 9), qRgb(0, 128, 0));  // a gap inside the bounds
    EXPECT_EQ(PixelAt(11.5f, 9), qRgb(255, 0, 0)); // visible: the highlight ink
}

TEST_F(SymbolTest, HiddenBarlinesAndReturnsFollowTheDisplayAids)
{
    TTestSymbol barline(sbstBarline, BoxesRec({{0, -2, 1, 2}}, {0, -2, 1, 2}));
    barline.Update(true);
    barline.SetPos({5, 10});
    // This level hides a barline completely, while of a note it would hide only the first three
    // elements.
    barline.SetHideLevel(shlDurationExclude2);
    GetReferences().AuxInfo.bShowHidedSymbol = false;
    barline.Draw(G, 1, 1);
    EXPECT_TRUE(Ink().isEmpty());
    GetReferences().AuxInfo.bShowHidedSymbol = true;
    // The first Draw left no ink, so the canvas needs no clearing before this one.
    barline.Draw(G, 1, 1);
    EXPECT_NEAR(qRed(PixelAt(5.5f, 9)), 255 - 32, 2);

    TTestSymbol ret(sbstReturn, BoxesRec({{0, -2, 1, 2}}, {0, -2, 1, 2}));
    ret.Update(true);
    ret.SetPos({20, 10});
    Clear();
    // A return has an aid of its own: it stays away here although bShowHidedSymbol is still on
    // from the barline.
    GetReferences().AuxInfo.bShowReturn = false;
    ret.Draw(G, 1, 1);
    EXPECT_TRUE(Ink().isEmpty());
    GetReferences().AuxInfo.bShowReturn = true;
    ret.Draw(G, 1, 1);
    const QRgb blue = PixelAt(20.5f, 9); // blue at alpha 96 over white
    // Blue adds nothing to the red and green channels, so alpha 96 lowers them from 255 to 159,
    // while the blue channel stays full.
    EXPECT_NEAR(qRed(blue), 255 - 96, 2);
    EXPECT_NEAR(qGreen(blue), 255 - 96, 2);
    EXPECT_EQ(qBlue(blue), 255);
}

TEST_F(SymbolTest, OtherSymbolsTakeTheEditOrHighlightColoursAndTheirBackgrounds)
{
    // The bounds are 4 mm wide but the box only 1 mm. Placed at x = 5, the point 5.5 shows the ink
    // and 7.5 only the background.
    TTestSymbol text(sbstText, BoxesRec({{0, -2, 1, 2}}, {0, -2, 4, 2}));
    text.Update(true);
    text.SetPos({5, 10});
    text.SetHighlighted(true);
    text.bWithinSymbolEditStatus = true;
    text.Draw(G, 1, 1);
    EXPECT_EQ(PixelAt(5.5f, 9), qRgb(0, 0, 0));
    EXPECT_NEAR(qRed(PixelAt(7.5f, 9)), 255, 1); // white at alpha 128 over white

    // An attachment shows its background while the aid is on.
    GetReferences().AuxInfo.AttachmentsSymbol_BackColor = MakeGPColor(255, 0, 0, 255);
    TTestRec rec = BoxesRec({{0, -2, 1, 2}}, {0, -2, 4, 2});
    // With the automatic colour off, the symbol is drawn in the record's own colour, the red
    // checked below.
    rec.bAutoColor = false;
    TTestSymbol attached(sbstAttachText, rec);
    EXPECT_EQ(attached.GetColor(), aclRed); // taken from the record at creation
    EXPECT_FALSE(attached.IsAutoColor());
    attached.Update(true);
    attached.SetPos({20, 10});
    Clear();
    attached.Draw(G, 1, 1);
    EXPECT_EQ(PixelAt(20.5f, 9), qRgb(255, 0, 0));
    EXPECT_EQ(PixelAt(22.5f, 9), qRgb(0, 0, 255));
    // The background depends on the aid at the time of drawing, so the same symbol loses it
    // without an Update.
    GetReferences().AuxInfo.AttachmentsSymbol_bShow = false;
    Clear();
    attached.Draw(G, 1, 1);
    EXPECT_EQ(PixelAt(22.5f, 9), qRgb(255, 255, 255));
}

TEST_F(SymbolTest, AFullOverlayTextShowsAsACrossedFrameWhileTheAidIsOn)
{
    // A colour of 0 has alpha 0, so the background cannot be mistaken for the lines of the frame.
    GetReferences().AuxInfo.AttachmentsSymbol_BackColor = 0;
    TTestRec rec = BoxesRec({{0, -4, 1, 1}}, {0, -4, 8, 4});
    rec.bFullOverlay = true;
    TTestSymbol overlay(sbstAttachText, rec);
    EXPECT_TRUE(overlay.IsFullOverlaySymbol() && overlay.IsOverlaySymbol());
    overlay.Update(true);
    // The bounds now cover x 10..18 and y 6..10, with their centre at (14, 8). The element covers
    // 10..11 and 6..7. At x = 10.5 the falling diagonal is at y = 6.25, so (10.5, 6.8) lies inside
    // the element but clear of the lines.
    overlay.SetPos({10, 10});
    overlay.Draw(G, 1, 1);
    EXPECT_TRUE(NotWhite(PixelAt(14, 8)));   // the diagonals cross at the centre
    EXPECT_FALSE(NotWhite(PixelAt(10.5f, 6.8f))); // the element is not drawn

    GetReferences().AuxInfo.AttachmentsSymbol_bShow = false;
    Clear();
    overlay.Draw(G, 1, 1);
    // With the aid off the cross is gone and the element itself is drawn.
    EXPECT_FALSE(NotWhite(PixelAt(14, 8)));
    EXPECT_TRUE(NotWhite(PixelAt(10.5f, 6.5f)));

    // Only attached texts are overlays.
    TTestSymbol memo(sbstMemo, rec);
    EXPECT_FALSE(memo.IsFullOverlaySymbol());
}

TEST_F(SymbolTest, ANoteWithTooFewElementsDrawsWhatItHas)
{
    TTestRec rec = SevenBoxesRec();
    // Elements 0 to 2 remain. x = 9.5 is the middle of element 2, and 11.5 is where element 3
    // would have been.
    rec.Boxes.resize(3);
    TTestSymbol note(sbstNote, rec);
    note.Update(true);
    note.SetPos({5, 10});
    note.Draw(G, 1, 1);
    EXPECT_TRUE(NotWhite(PixelAt(9.5f, 9)));
    EXPECT_FALSE(NotWhite(PixelAt(11.5f, 9)));
    // Drawing puts up with missing elements, but reading one by an index outside 0..2 throws.
    EXPECT_THROW(note.ReadElement(3), std::out_of_range);
    EXPECT_THROW(note.ReadElement(-1), std::out_of_range);
    note.Draw(nullptr, 1, 1); // nothing without a graphics
}

// ---------------------------------------------------------------------------
// Elements, update and caches
// ---------------------------------------------------------------------------

TEST_F(SymbolTest, UpdateRebuildsOnlyWhenMarkedOrForced)
{
    // The two boxes together span x 0..4 and y -2..1, which is exactly the layout bounds, so the
    // black box taken from the elements must give the same rectangle.
    TTestSymbol s(sbstBarline, BoxesRec({{0, -2, 1, 2}, {3, -1, 1, 2}}, {0, -2, 4, 3}));
    EXPECT_TRUE(s.GetNeedUpdate());
    s.Update(false);
    EXPECT_FALSE(s.GetNeedUpdate());
    // The bounds are known at once; the elements wait until they are needed.
    EXPECT_EQ(s.CreateElementsCalls, 0);
    EXPECT_FALSE(s.GetElementsBuilt());
    ExpectRect(s.GetBounds(), 0, -2, 4, 3);
    EXPECT_EQ(s.CreateElementsCalls, 0);
    EXPECT_EQ(s.ElementsCount(), 2);
    EXPECT_EQ(s.CreateElementsCalls, 1);
    EXPECT_TRUE(s.GetElementsBuilt());
    EXPECT_FALSE(s.GetNeedUpdate()); // building them is not a change
    ExpectRect(s.GetBlackBox(), 0, -2, 4, 3);
    // The symbol is not marked, so an unforced Update keeps the elements it has.
    s.Update(false);
    EXPECT_EQ(s.CreateElementsCalls, 1);
    // A forced Update discards the elements even though nothing changed; the count below then
    // builds them a second time.
    s.Update(true);
    EXPECT_EQ(s.ElementsCount(), 2);
    EXPECT_EQ(s.CreateElementsCalls, 2);

    s.SetHighlighted(true);
    EXPECT_TRUE(s.GetNeedUpdate());
    // Setting the same value again keeps the rebuild the first change asked for.
    s.SetHighlighted(true);
    EXPECT_TRUE(s.GetNeedUpdate());
    s.Update(false);
    // The Update before this left the elements unbuilt; drawing needs them, and that is the third
    // build.
    s.Draw(G, 1, 1);
    EXPECT_EQ(s.CreateElementsCalls, 3);
    s.SetHighlighted(true);
    EXPECT_FALSE(s.GetNeedUpdate()); // nothing changed, nothing to rebuild
}

TEST_F(SymbolTest, EmptyBoundsAreComputedAnewOnEveryRequest)
{
    TTestSymbol s(sbstBarline, TTestRec());
    s.Update(true);
    // Read after Update, so that the calls made by Update itself are left out.
    const int calls = s.CalcBoundsCalls;
    ExpectRect(s.GetBounds(), 0, 0, 0, 0);
    ExpectRect(s.GetBounds(), 0, 0, 0, 0);
    // Empty bounds are not kept as a cached result, so the two requests above cost one calculation
    // each.
    EXPECT_EQ(s.CalcBoundsCalls, calls + 2);
    ExpectRect(s.GetBlackBox(), 0, 0, 0, 0);

    // No elements, but bounds that are not empty: whether the bounds are cached depends on their
    // size and not on there being ink.
    TTestSymbol cached(sbstBarline, BoxesRec({}, {0, -1, 1, 1}));
    cached.Update(true);
    const int before = cached.CalcBoundsCalls;
    cached.GetBounds();
    EXPECT_EQ(cached.CalcBoundsCalls, before);
}

TEST_F(SymbolTest, AHiddenSymbolOfABranchKeepsNoElements)
{
    TTestRec rec = BoxesRec({{0, -2, 1, 2}}, {0, -2, 1, 2});
    rec.ControlOptions.HideLevel = shlAll;
    TTestSymbol barline(sbstBarline, rec);
    // Has to be set before Update: it is the combination with the hidden state that leaves the
    // symbol without elements.
    barline.bWithinAttachBranch = true;
    barline.Update(true);
    EXPECT_EQ(barline.ElementsCount(), 0);
    // The symbol stays marked, unlike after a normal Update.
    EXPECT_TRUE(barline.GetNeedUpdate());

    TTestSymbol note(sbstNote, rec); // a note always builds
    note.bWithinAttachBranch = true;
    note.Update(true);
    EXPECT_EQ(note.ElementsCount(), 1);
}

TEST_F(SymbolTest, PathItemsAndElementsConvertBothWays)
{
    const IGPGraphicsPath rect = TQkGDIPlusPath::CreateRect({0, 0, 2, 1});
    TNvx4SymbolPathes items;
    SymbolPathes_InitFill(rect, items);
    // Neither this call nor the next adds an item, which is why the fill, the stroke and the
    // dashed stroke make three.
    SymbolPathes_AddFill(items, TGPGraphicsPath::Create()); // empty: skipped
    SymbolPathes_AddFill(items, nullptr);
    SymbolPathes_AddStroke_Solid(items, rect, 0.3f);
    TrecNvx4SymbolPathItem dashed;
    // The dash lengths 3 and 1 are kept by the item but not by the element made from it, as the
    // checks on the stroke show.
    dashed.InitializeToStroke_Dashed(rect, 0.2f, 3, 1);
    items.push_back(dashed);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[1].IsDashed());
    EXPECT_TRUE(items[2].IsDashed());

    TTestSymbol s(sbstAttachArc, TTestRec());
    s.AddElementsFromSymbolPathes(items);
    EXPECT_TRUE(s.GetNeedUpdate());
    // A cast to a reference throws when the type is wrong, so an element of another class fails
    // the test here.
    const auto& stroke = dynamic_cast<const TNvx4SymbolElementStrokePath&>(s.ReadElement(2));
    EXPECT_TRUE(stroke.GetbDashed());
    EXPECT_FLOAT_EQ(stroke.GetDashPatternLength_Solid(), 1.2f); // always the standard dash
    EXPECT_FLOAT_EQ(stroke.GetDashPatternLength_Gap(), 0.9f);
    // Elements keep copies: changing the item's path later changes nothing.
    TQkGDIPlusPath::PathTranslate(rect, 5, 5);
    TGPRectF box;
    s.ReadElement(0).GetBlackBox(box);
    ExpectRect(box, 0, 0, 2, 1);
    EXPECT_TRUE(s.ReadElement(0).ToString().isEmpty());

    // The items are made anew from the elements, so the dashed one comes back with the gap 0.9 and
    // not the 1 it was given.
    const TNvx4SymbolPathes back = s.GetSymbolPathes();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_FALSE(back[0].IsStroke());
    EXPECT_TRUE(back[1].IsStroke() && !back[1].IsDashed());
    EXPECT_FLOAT_EQ(back[1].PenWidth, 0.3f);
    EXPECT_TRUE(back[2].IsDashed());
    EXPECT_FLOAT_EQ(back[2].DashPatternLength_Gap, 0.9f);

    IGPGraphicsPath joined;
    SymbolPathes_Join(back, joined);
    // All three items were made from the same rectangle, so the joined path has three times the
    // points of one.
    EXPECT_EQ(joined->GetPointCount(), 3 * back[0].APath->GetPointCount());
    TNvx4SymbolPathes single;
    SymbolPathes_InitStroke_Dashed(TQkGDIPlusPath::CreateRect({1, 1, 2, 1}), single, 0.1f);
    EXPECT_FLOAT_EQ(single[0].DashPatternLength_Solid, 1.2f);
    // The matrix doubles both axes, which turns the box {1, 1, 2, 1} into {2, 2, 4, 2}.
    SymbolPathes_Transform(single, TGPMatrix::Create(2, 0, 0, 2, 0, 0));
    ExpectRect(single[0].APath->GetBounds(), 2, 2, 4, 2);

    // An element may be made without a path: its black box is empty and drawing it leaves no ink.
    TNvx4SymbolElementFillPath nothing(nullptr);
    nothing.GetBlackBox(box);
    ExpectRect(box, 0, 0, 0, 0);
    nothing.Draw(G, aclBlack);
    EXPECT_TRUE(Ink().isEmpty());
}

// ---------------------------------------------------------------------------
// Style, colour and advance width
// ---------------------------------------------------------------------------

TEST_F(SymbolTest, StyleSettersReachTheRecordAndMarkTheSymbol)
{
    TTestSymbol s(sbstMeter, TTestRec());
    s.Update(true);
    s.SetMainStyle(3);
    s.SetSubStyle(nssGrace);
    EXPECT_EQ(s.SymbolRec.StyleIndex, TrecNvx4NoteStyleIndex::Create(3, nssGrace));
    EXPECT_EQ(s.GetNoteStyleIndex(), TrecNvx4NoteStyleIndex()); // only its own setter changes it
    EXPECT_TRUE(s.GetNeedUpdate());
    // The digit size follows the two single setters, although GetNoteStyleIndex still returns its
    // default.
    EXPECT_EQ(s.GetDigitSize(), GetPureNoteStylePtr_FromStyles(3, nssGrace)->GetDigitSize());
    s.SetNoteStyleIndex(TrecNvx4NoteStyleIndex::Create(1, nssZip));
    EXPECT_EQ(s.GetNoteStyleIndex(), TrecNvx4NoteStyleIndex::Create(1, nssZip));
    // One call for each setter used so far. The count is read before the reset to the defaults
    // below, which also writes the record's style.
    EXPECT_EQ(s.StyleCalls, 3);

    GetDocOptions().NoteMainStyle_Default = 2;
    GetDocOptions().NoteSubStyle_Default = nssSmallSize;
    GetApplicationOptions().Page.Color.NonHighlightedMode_SetColor_ForeGnd(aclBlue);
    // A colour other than the default, so that the change to blue can be seen.
    s.SetColor(aclRed);
    s.UpdateColorAndStyleToDefault();
    EXPECT_EQ(s.GetColor(), aclBlue);
    EXPECT_EQ(s.SymbolRec.StyleIndex, TrecNvx4NoteStyleIndex::Create(2, nssSmallSize));
    EXPECT_TRUE(s.IsAutoColor()); // kinds without the flag
}

TEST_F(SymbolTest, ANoteTakesItsAdvanceWidthFromTheDocumentUnlessLocked)
{
    const float quarter = GetDocOptions().Param_HorzSpacing_AW.GetAWCoef(1.0f);
    TTestSymbol q(sbstNote, NoteRec(sdNone)); // no duration reads as a quarter
    EXPECT_EQ(q.GetDuration(), sd4th);
    EXPECT_FLOAT_EQ(q.GetAWCoef(), quarter);
    // The advance width is the coefficient times the width of a digit; SetAW goes the other way,
    // so two digit widths read back as 2.0.
    EXPECT_FLOAT_EQ(q.GetAW(), quarter * q.GetDigitSize().Width);
    q.SetAW(2 * q.GetDigitSize().Width);
    EXPECT_FLOAT_EQ(q.GetAWCoef(), 2.0f);

    // A half note's right line is centred in its advance width.
    TTestSymbol half(sbstNote, NoteRec(sd2th));
    // A half note lasts two quarters, hence the 2.0.
    const float c = SimpleBuffer_GetAWCoefFromDV(2.0f);
    EXPECT_FLOAT_EQ(half.GetAWCoef(), c);
    EXPECT_FLOAT_EQ(half.SymbolRec.MainNote.GetRightLinePosCoefX(0), c / 2);
    EXPECT_TRUE(half.WithRightline() && !half.WithRightDot() && !half.WithUnderline());

    // Locked: the coefficient and the right-line spacing come from the control options.
    TTestRec locked = NoteRec(sd2th);
    locked.ControlOptions.AWCoef.InitializeToLock(1.5f);
    // The right lines get 0.5, where centring would give 1.5 / 2 = 0.75, so the check shows which
    // of the two was used.
    locked.ControlOptions.AWCoef.RightLineSpacingCoefArray.fill(0.5f);
    TTestSymbol l(sbstNote, locked);
    EXPECT_TRUE(l.GetAWCoefIsLocked());
    EXPECT_FLOAT_EQ(l.GetAWCoef(), 1.5f);
    EXPECT_FLOAT_EQ(l.SymbolRec.MainNote.GetRightLinePosCoefX(0), 0.5f);
    l.SetAWCoef(3.0f); // locked spacing stays
    EXPECT_FLOAT_EQ(l.SymbolRec.MainNote.GetRightLinePosCoefX(0), 0.5f);
    l.ZoomAWCoef(2.0f); // zooming scales regardless
    EXPECT_FLOAT_EQ(l.GetAWCoef(), 6.0f);
    // The zoom of 2 takes the coefficient from 3 to 6 and the spacing from 0.5 to 1.0, where
    // SetAWCoef had left the spacing alone.
    EXPECT_FLOAT_EQ(l.SymbolRec.MainNote.GetRightLinePosCoefX(0), 1.0f);

    // Other basic symbols keep 0 unless locked.
    TTestSymbol barline(sbstBarline, TTestRec());
    EXPECT_FLOAT_EQ(barline.GetAWCoef(), 0);
    EXPECT_EQ(barline.GetDuration(), sdNone);
}

// Justifying a line zooms nearly every coefficient of the score; only a
// note whose right lines or dot move with it has its bounds to compute again.
TEST_F(SymbolTest, ZoomingTheAdvanceWidthMarksOnlyWhatMovesWithIt)
{
    // A quarter and an eighth have neither right lines nor a dot, so their bounds do not depend on
    // the advance width. The barline has no such parts either.
    const struct {
        const char* Name;
        TNvx4SymbolType Type;
        TTestRec Rec;
        bool bMarked;
    } cases[] = {
        {"quarter note", sbstNote, NoteRec(sd4th), false},
        {"eighth note", sbstNote, NoteRec(sd8th), false},
        {"half note", sbstNote, NoteRec(sd2th), true},
        {"dotted quarter", sbstNote, NoteRec(sd4thDot), true},
        {"barline", sbstBarline, TTestRec(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSymbol s(c.Type, c.Rec);
        // Set before Update, so that a mark left by this setter is cleared and cannot be taken for
        // one made by the zoom.
        s.SetAWCoef(1.5f);
        s.Update(true);
        ASSERT_FALSE(s.GetNeedUpdate());
        s.ZoomAWCoef(2.0f);
        // The coefficient is scaled in each row, 1.5 to 3.0, also where the symbol is not marked.
        EXPECT_FLOAT_EQ(s.GetAWCoef(), 3.0f);
        EXPECT_EQ(s.GetNeedUpdate(), c.bMarked);
    }
}

TEST_F(SymbolTest, LockingTheAdvanceWidthWritesTheControlOptions)
{
    TTestSymbol dotted(sbstNote, NoteRec(sd4thDot));
    // Has to be set before the coefficient, because setting the coefficient works out where the
    // dot goes: centred in a width of 2.0 it is at 1.0.
    GetApplicationOptions().General.RightDotPos = rdptCenter;
    dotted.Update(true);
    dotted.SetAWCoef(2.0f);
    EXPECT_TRUE(dotted.GetNeedUpdate());
    EXPECT_FLOAT_EQ(dotted.SymbolRec.MainNote.Options.RightLineSpacingCoefArray[0], 1.0f);
    // Locking copies the coefficient in use, 2.0, into the control options.
    dotted.SetAWCoefIsLocked(true);
    EXPECT_FLOAT_EQ(dotted.SymbolRec.ControlOptions.AWCoef.AWCoef, 2.0f);
    EXPECT_TRUE(dotted.GetAWCoefIsLocked());
    dotted.SetAWCoefIsLocked(false);
    EXPECT_FALSE(dotted.GetAWCoefIsLocked());

    TTestSymbol lyric(sbstLyric, TTestRec());
    lyric.SetAWCoefIsLocked(true); // no control options: nothing
    EXPECT_FALSE(lyric.GetAWCoefIsLocked());
    EXPECT_FALSE(lyric.SymbolRec.ControlOptions.AWCoefIsLocked());
}

// ---------------------------------------------------------------------------
// Shared records
// ---------------------------------------------------------------------------

TEST_F(SymbolTest, TotalBoundsGrowByAttachSymbols)
{
    TrecNvx4SymbolCalcInfo info;
    info.Bounds_Self.Layout = {-1, -3, 2, 3};
    info.Bounds_Self.Black = {-1, -3, 2, 3};
    TrecNvx4CalcInfo_AttachBounds attach;
    attach.Arcs.Layout = {-2, -6, 6, 1};
    attach.Lyrics.Layout = {-5, 2, 10, 2};
    // The symbol spans x -1..1 and y -3..0, the arcs x -2..4 and y -6..-5, the lyrics x -5..5 and
    // y 2..4. Without the lyrics' width the total is x -2..4 and y -6..4.
    info.Update_Bounds_Total(&attach, false, false);
    ExpectRect(info.Bounds_Total.Layout, -2, -6, 6, 10); // lyrics only vertically
    info.Update_Bounds_Total(&attach, true, false);
    ExpectRect(info.Bounds_Total.Layout, -5, -6, 10, 10);
    EXPECT_FLOAT_EQ(info.GetArcsTop(&attach), -6);
    // Without attach symbols: the own bounds, the top at most the baseline.
    info.Update_Bounds_Total(nullptr, true, false);
    ExpectRect(info.Bounds_Total.Layout, -1, -3, 2, 3);
    EXPECT_FLOAT_EQ(info.GetArcsTop(nullptr), -3);

    info.ExtraBoundsForLyric_Left = 1;
    info.ExtraBoundsForLyric_Right = 2;
    info.Update_Bounds_Total(&attach, true, false);
    // The extra space widens the total from -5..5 to -6..7, which is 13.
    ExpectRect(info.Bounds_Total.Layout, -6, -6, 13, 10);

    // A return is 0.8 normal digit heights tall above the baseline, whatever its own height.
    TrecNvx4SymbolCalcInfo ret;
    ret.Bounds_Self.Layout = {0, -10, 1, 20};
    ret.Update_Bounds_Total(nullptr, false, true);
    const float h = 0.8f * GetDocOptions().Param_MainDigit.Height;
    ExpectRect(ret.Bounds_Total.Layout, 0, -h, 1, h);

    info.SymbolBufferIndex.InitializeToAttach(4);
    info.SetToDefault();
    // The reset clears the bounds but keeps the index that tells which buffer entry the record
    // belongs to.
    EXPECT_EQ(info.SymbolBufferIndex.BufferInex, 4);
    ExpectRect(info.Bounds_Total.Layout, 0, 0, 0, 0);
    EXPECT_EQ(info.SymbolABCTextInfo.aType, spwabtNone);
}

// The list keeps a few indexes inline and the rest on the heap: every
// length on either side of the switch must copy, move and clear alike.
TEST_F(SymbolTest, AttachIndexListsHoldAnyLengthInAddingOrder)
{
    for (int32_t count : {0, 1, 4, 5, 9, 40}) {
        SCOPED_TRACE(count);
        TNvx4AttachIndexList list;
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < count; ++i) {
            // The values fall while the list grows, so a list that sorted its indexes would not
            // match.
            list.push_back(100 - i);
            expected.push_back(100 - i);
        }
        EXPECT_EQ(list, expected);
        EXPECT_EQ(list.size(), expected.size());
        EXPECT_EQ(list.empty(), count == 0);

        TNvx4AttachIndexList copy(list);
        EXPECT_EQ(copy, list);
        // The target already holds five indexes, so an assignment has to replace them, also when
        // the source is empty.
        TNvx4AttachIndexList assigned{7, 8, 9, 10, 11};
        assigned = copy;
        EXPECT_EQ(assigned, expected);

        TNvx4AttachIndexList moved(std::move(copy));
        EXPECT_EQ(moved, expected);
        // A moved-from list is empty at every length, and callers may rely on it.
        EXPECT_TRUE(copy.empty());
        TNvx4AttachIndexList moveAssigned{1, 2, 3, 4, 5, 6};
        moveAssigned = std::move(moved);
        EXPECT_EQ(moveAssigned, expected);
        EXPECT_TRUE(moved.empty());

        // A cleared list (kept heap block or not) takes new indexes.
        list.clear();
        EXPECT_TRUE(list.empty());
        list.push_back(3);
        EXPECT_EQ(list, std::vector<int32_t>{3});
        copy.push_back(4); // a moved-from list is usable
        EXPECT_EQ(copy, std::vector<int32_t>{4});
    }
}

TEST_F(SymbolTest, ASymbolMadeWhileAPoolIsCurrentGoesBackToThatPool)
{
    TTestRec rec;
    rec.LayoutBounds = TGPRectF(0, -1, 2, 2);
    // Declared before the symbol, so the pool is destroyed after it and is still there when the
    // symbol gives its block back.
    TNvx4ParseRecordPool pool;
    std::unique_ptr<TNvx4Symbol> symbol;
    {
        const TNvx4ParseRecordPool::TScope scope(pool);
        symbol = std::make_unique<TTestSymbol>(sbstNote, rec);
    }
    // Kept only to compare addresses; it is not read through after the symbol is gone.
    const void* block = symbol.get();
    const std::size_t slabBytes = pool.GetSlabBytes();
    EXPECT_GT(slabBytes, 0u) << "carved from the pool";
    // Freed with no pool current, it still goes back to its own: the
    // pool's next symbol of that size takes the same block.
    symbol.reset();
    {
        const TNvx4ParseRecordPool::TScope scope(pool);
        symbol = std::make_unique<TTestSymbol>(sbstNote, rec);
    }
    EXPECT_EQ(symbol.get(), block);
    // No new slab was needed, so the second symbol did reuse the freed block.
    EXPECT_EQ(pool.GetSlabBytes(), slabBytes);
    symbol.reset();
    // Made with no pool current, a symbol takes none of the pool's blocks.
    symbol = std::make_unique<TTestSymbol>(sbstNote, rec);
    // The block is free again at this point, so taking from the pool would have been possible and
    // would show here.
    EXPECT_NE(static_cast<const void*>(symbol.get()), block);
    symbol.reset();
    EXPECT_EQ(pool.GetSlabBytes(), slabBytes);
}

// A model's symbols come from its own pool while it builds; a branch's
// voice compiled meanwhile takes the branch pool of its record scope.
TEST_F(SymbolTest, TheSymbolScopeNamesThePoolUnlessARecordScopeDoes)
{
    TTestRec rec;
    TNvx4ParseRecordPool model;
    TNvx4ParseRecordPool branch;
    EXPECT_EQ(Symbol_CurrentPool(), nullptr);
    {
        const TNvx4SymbolPoolScope symbols(model);
        EXPECT_EQ(Symbol_CurrentPool(), &model);
        auto first = std::make_unique<TTestSymbol>(sbstNote, rec);
        EXPECT_GT(model.GetSlabBytes(), 0u);
        {
            // The record scope opened inside takes precedence over the symbol scope around it, and
            // when it closes the model's pool is current again.
            const TNvx4ParseRecordPool::TScope voice(branch);
            EXPECT_EQ(Symbol_CurrentPool(), &branch);
            auto inVoice = std::make_unique<TTestSymbol>(sbstNote, rec);
            EXPECT_GT(branch.GetSlabBytes(), 0u);
        }
        EXPECT_EQ(Symbol_CurrentPool(), &model);
        // Freed here, the first symbol's block is the next one made.
        const void* block = first.get();
        // Needed before the new symbol is made: a plain assignment would build the new one while
        // the old one still holds the block.
        first.reset();
        first = std::make_unique<TTestSymbol>(sbstNote, rec);
        EXPECT_EQ(static_cast<const void*>(first.get()), block);
    }
    EXPECT_EQ(Symbol_CurrentPool(), nullptr);
}

TEST_F(SymbolTest, AttachItemsAndSpacingFacts)
{
    TrecNvx4AttachBufferItem item;
    // The arguments are stored crosswise: the second becomes SourceIndex and the first
    // SourceIndex2.
    item.Initialize2_Right(4, 9);
    EXPECT_EQ(item.SourceIndex, 9);
    EXPECT_EQ(item.SourceIndex2, 4);
    item.Symbol = std::make_unique<TTestSymbol>(sbstAttachDynamic, TTestRec());
    EXPECT_EQ(item.GetSymbolType(), sbstAttachDynamic);
    // Initializing an item again drops its symbol and puts SourceIndex2 back to -1, so a reused
    // item carries nothing over.
    item.Initialize(2);
    EXPECT_EQ(item.GetSymbolType(), sbstNone);
    EXPECT_EQ(item.SourceIndex2, -1);

    TrecNvx4CalcInfo_WhenAsAttachSymbol attach;
    attach.SourceIndex = 5;
    EXPECT_EQ(attach.GetBasicIndexRange(), TQkRange::Create(5, 1));
    attach.SourceIndex2 = 2;
    // The two ends may come in either order: 5 and 2 give the range 2..5, a length of 4. Without a
    // second end the range is the one index.
    EXPECT_EQ(attach.GetBasicIndexRange(), TQkRange::Create(2, 4));

    TTestSymbol half(sbstNote, NoteRec(sd2th));
    half.CalcInfo.Bounds_Total.Layout = {-1, -3, 4, 3};
    TTestRec nextRec = NoteRec(sd8th);
    nextRec.bLeftExtra = true;
    TTestSymbol next(sbstNote, nextRec);
    next.CalcInfo.Bounds_Total.Layout = {-2, -3, 3, 3};
    TrecNvx4HorzSpacingInfoForGetAW facts;
    facts.InitializeFromSymbol(&half, &next);
    EXPECT_TRUE(facts.ThisSymbolIsNote() && facts.IsWithRightLine() && facts.NextIsWithUnderline());
    EXPECT_TRUE(facts.ThisSymbol_WithRightlineAndRightlineSpacingIsNotLocked);
    EXPECT_TRUE(facts.NextSymbol_bWithLeftExtra);
    const float W = half.GetDigitSize().Width;
    // The half note reaches 3 to the right of its reference point and the next note 2 to the left
    // of its own, so they just touch at a distance of 5. Divided by the digit width this gives the
    // coefficient.
    EXPECT_FLOAT_EQ(facts.GetAWCoefForNoGap(), (3 + 2) / W);
    facts.InitializeFromSymbol(&half, nullptr);
    EXPECT_TRUE(facts.ThisSymbolIsLastSymbol());
    // With no next symbol only the note's own right side counts.
    EXPECT_FLOAT_EQ(facts.GetAWCoefForNoGap(), 3 / W);
    TrecNvx4HorzSpacingInfoForGetAW none;
    none.InitializeFromSymbol(nullptr, &next);
    EXPECT_TRUE(none.IsInvalid());
}

TEST_F(SymbolTest, MeterKeyAndTempoCompareWithinAHundredth)
{
    TrecNvx5MeterAndKeyAndTempo a, b;
    a.SetToDefault();
    b.SetToDefault();
    // Differs from the default tempo by 0.004, which is within the tolerance.
    b.Tempo = 120.004f;
    EXPECT_TRUE(a.SameWith(b));
    b.Meter.Initialize(3, 4);
    EXPECT_FALSE(a.SameWith(b));

    TrecNvx5MeterAndKeyAndTempo partial;
    partial.SetToInvalid();
    partial.Tempo = 90;
    // Only the valid fields are taken over: the tempo becomes 90, while the invalid meter leaves
    // the 4/4 in place.
    a.Merge(partial);
    EXPECT_EQ(a.Meter, TrecNvx4Meter::Create(4, 4));
    EXPECT_FLOAT_EQ(a.Tempo, 90);
    // Check fills in the missing meter and key and leaves the tempo that was set.
    partial.Check();
    EXPECT_TRUE(partial.MeterIsValid() && partial.KeyIsValid());
    EXPECT_FLOAT_EQ(partial.Tempo, 90);
}

// A kind built on TNvx4SymbolOf finds the record facts in its record's own
// fields, and Symbol_As gives the kind only to a symbol of its type.
namespace {

// TKindSymbol overrides none of the Record... methods, so these members are all the base has to go
// by; their names and types matter to the test.
struct TKindRec {
    TrecNvx4SymbolControlOptions ControlOptions;
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TGPColor Color = MakeGPColor(255, 1, 2, 3);
    bool bAutoColor = false;
    TGPColor GetColor() const { return Color; }
};

// Has none of the members that TKindRec offers, so a kind over it must fall back on the defaults.
struct TPlainRec {
    int32_t Value = 0;
};

// Supplies just the two working operations; the type, the record and the access to its facts come
// from TNvx4SymbolOf.
class TKindSymbol : public TNvx4SymbolOf<TKindRec, sbstMeter> {
public:
    explicit TKindSymbol(const TKindRec& ARec) { Create(&ARec); }

protected:
    void CalcBounds(TGPRectF& ABounds) override { ABounds = TGPRectF(0, -1, 2, 1); }
    void CreateElements() override {}
};

class TPlainSymbol : public TNvx4SymbolOf<TPlainRec, sbstMemo> {
public:
    explicit TPlainSymbol(const TPlainRec& ARec) { Create(&ARec); }

protected:
    void CalcBounds(TGPRectF& ABounds) override { ABounds = TGPRectF(); }
    void CreateElements() override {}
};

} // namespace

TEST_F(SymbolTest, AKindFindsItsRecordFactsByTheRecordsFields)
{
    TKindRec rec;
    rec.ControlOptions.HideLevel = shlAll;
    TKindSymbol kind(rec);
    EXPECT_EQ(kind.GetSymbolType(), sbstMeter);
    EXPECT_EQ(kind.GetSymbolRecPtr(), &kind.SymbolRec);
    // The pointer must lead into the symbol's own copy and not into rec, or later setters would
    // change the wrong record.
    ASSERT_EQ(kind.GetControlOptionsPtr(), &kind.SymbolRec.ControlOptions);
    EXPECT_TRUE(kind.GetHided());
    EXPECT_EQ(kind.GetColor(), rec.Color);
    EXPECT_FALSE(kind.IsAutoColor());
    kind.SetMainStyle(3);
    kind.SetSubStyle(nssSmallSize);
    EXPECT_EQ(kind.SymbolRec.NoteStyleIndex.MainStyle, 3);
    EXPECT_EQ(kind.SymbolRec.NoteStyleIndex.SubStyle, nssSmallSize);

    TPlainSymbol plain(TPlainRec{7});
    EXPECT_EQ(plain.SymbolRec.Value, 7);
    EXPECT_EQ(plain.GetControlOptionsPtr(), nullptr);
    EXPECT_TRUE(plain.IsAutoColor());
    // Without a colour in the record the symbol takes the application's foreground colour.
    EXPECT_EQ(plain.GetColor(), GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd());

    TNvx4Symbol* any = &kind;
    EXPECT_EQ(Symbol_As<TKindSymbol>(any), &kind);
    // A symbol of another type gives null and not a wrongly cast pointer, and a null symbol is
    // accepted too, so the caller needs to test only the result.
    EXPECT_EQ(Symbol_As<TPlainSymbol>(any), nullptr);
    EXPECT_EQ(Symbol_As<TKindSymbol>(static_cast<TNvx4Symbol*>(nullptr)), nullptr);
}
