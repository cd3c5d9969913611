// The marks added from the palettes and menus: bar numbers that go on from
// the user's own numbering, long-rest bars counted in the bar numbers, glyphs
// standing in for a hidden note, accordion chord types and the place of a new
// play mark, each planned on a small score and read back from the text it
// compiles to.

#include "ModelTestSupport.h"
#include "Nvx4.ABC.SymbolText.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

// Takes the mark by value, so the caller's copy stays unplaced. ABasic is the index of the symbol
// in the voice that the mark hangs on, and barlines count as symbols too. The default offset puts
// the mark above its symbol, since negative Y points up.
TItem At(TItem AItem, int32_t ABasic, const TGPPointF& AOffset = {0, -2.0f})
{
    AItem.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(ABasic);
    AItem.Header.OffsetCoef = AOffset;
    return AItem;
}
TItem Text(const QString& AText_ABC)
{
    TItem item;
    item.SetToDefaultForText();
    item.Text.SetABCText(AText_ABC);
    return item;
}
TItem BarNumber(const char* ANumber, int32_t AFrameType = 0)
{
    return Text(ABC_GetText_BarNumber(QString::fromUtf8(ANumber), AFrameType));
}
// The count goes in as raw text, so a test can pass an empty or non-numeric one and see how the
// model counts such a bar.
TItem LongRest(const char* ACount) { return Text(QStringLiteral("{ims:0,10.0,%1}").arg(QString::fromUtf8(ACount))); }

// A voice and the marks hung on its symbols (attach index k is the k-th mark).
QString Doc(const QString& AVoice, const std::vector<TItem>& AItems = {})
{
    // Lines are joined with a carriage return, and the voice must come before the attachments. The
    // order of AItems becomes the order in the section, which the attach indexes used by the tests
    // rely on.
    QString text = ScoreDoc({".Voice"}) + u'\r' + AVoice;
    // Without marks the section header is left out altogether, so the score has no attachments
    // section instead of an empty one.
    if (!AItems.empty())
        text += QStringLiteral("\r.Attachments");
    for (const TItem& item : AItems)
        text += u'\r' + item.ToABCText();
    return text;
}
QString Doc(const char* AVoice, const std::vector<TItem>& AItems = {})
{
    return Doc(QString::fromUtf8(AVoice), AItems);
}

// The last mark of the attachments section after the plan.
TItem LastMark(const TCompiledScore& AScore, const TNvx4ABCTextReplaceItems& AItems)
{
    // The plan is applied to a new score and AScore stays as it was, so one score can serve
    // several plans in turn. Taking the last entry works because a newly added mark ends up at the
    // end of the section.
    TCompiledScore next(ApplyPlan(AScore, AItems));
    TItem record;
    const auto& marks = next.Buffer.Section_Attachments.Buffer;
    EXPECT_FALSE(marks.empty());
    // EXPECT_FALSE records a failure but does not stop the function, so this second check keeps
    // back() from being called on an empty list. The caller then gets a default record.
    if (!marks.empty())
        marks.back().Value.CopyTo(record);
    return record;
}
TItem LastMark(const TCompiledScore& AScore, const TrecNvx4ABCTextReplaceItem& AItem)
{
    return LastMark(AScore, TNvx4ABCTextReplaceItems{AItem});
}

// The bar number's text and frame of a mark.
QString BarNumberText(const TItem& AItem, int32_t* AFrameType = nullptr)
{
    QString text;
    int32_t frame = -1;
    // On failure the mark's own text is printed, and the function still returns whatever was read.
    // The frame starts at -1 so that a value left unset is not mistaken for frame type 0.
    EXPECT_TRUE(AItem.Text.IsBarNumber(text, frame)) << AItem.Text.GetABCText().toStdString();
    if (AFrameType)
        *AFrameType = frame;
    return text;
}

// An accordion chord digit (a core-font drum character of level 7).
QString AccordionChord()
{
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToDrumPitch(QString(QChar(0xF14E)), true);
    return pitch.ToABCText();
}

} // namespace

// ---------------------------------------------------------------------------
// Bar numbers and long rests
// ---------------------------------------------------------------------------

TEST(TextAddersTest, ABarNumberGoesOnFromTheNearestEarlierNumberCountingLongRests)
{
    // Expected is the text of the new number and ExpectedFrame its frame type. The frame is taken
    // over from the earlier number when there is one, and is 1 when the measure's own number is
    // used.
    struct TCase {
        const char* Name;
        std::vector<TItem> Marks;
        // Zero-based index of the measure that gets the number, so with no marks measure 3 is
        // numbered 4, written "04" with two digits.
        int32_t Measure;
        const char* Expected;
        int32_t ExpectedFrame;
    };
    // Measures start at basic 0, 2, 4, 6, 8 ("1 | 2 | ...").
    const std::vector<TCase> cases{
        {"three measures after 12", {At(BarNumber("12", 2), 0)}, 3, "15", 2},
        // A mark that is no number is passed by: 07 in measure 0 goes on.
        {"an earlier text that is no number", {At(BarNumber("07"), 0), At(BarNumber("x"), 2)}, 3, "10", 0},
        {"no earlier number: the measure's own, frame 1", {}, 3, "04", 1},
        {"a long rest of 4 in measure 1, own number", {At(LongRest("4"), 2)}, 2, "06", 1},
        {"a long rest of 4 between an earlier number", {At(BarNumber("12"), 0), At(LongRest("4"), 2)}, 2, "17", 0},
        {"a long rest without a number counts 1", {At(LongRest(""), 2)}, 2, "03", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(Doc("1 | 2 | 3 | 4 | 5 |", c.Marks));
        TrecNvx4ABCTextReplaceItem item;
        // Planning only fills item; the score changes when LastMark applies it. A failed ASSERT
        // leaves the whole test, so the cases after it do not run.
        ASSERT_TRUE(score.Model.CanAddBarNumber_FromMeasure(c.Measure, item));
        int32_t frame = -1;
        const TItem mark = LastMark(score, item);
        EXPECT_EQ(BarNumberText(mark, &frame), QString::fromUtf8(c.Expected));
        EXPECT_EQ(frame, c.ExpectedFrame);
        EXPECT_NEAR(mark.Header.OffsetCoef.Y, -2.0f, 1e-4f);
    }
}

TEST(TextAddersTest, LongRestQueriesCountABarByItsNumber)
{
    // Basics 2 and 4 are the notes of measures 1 and 2. The four measures therefore count 1, 4, 1
    // and 1, because a long rest whose text is no number stands for one bar.
    TCompiledScore score(Doc("1 | 2 | 3 | 4 |", {At(LongRest("4"), 2), At(LongRest("x"), 4)}));
    int32_t rests = -1;
    EXPECT_TRUE(score.Model.Measure_IsLongRest(1, rests));
    EXPECT_EQ(rests, 4);
    EXPECT_TRUE(score.Model.Measure_IsLongRest(2, rests));
    EXPECT_EQ(rests, 1);
    // The count is reset to 0 for a measure that has no long rest, so the 1 from the call before
    // must not survive.
    EXPECT_FALSE(score.Model.Measure_IsLongRest(0, rests));
    EXPECT_EQ(rests, 0);
    // The range is a start and a length: (0, 4) covers measures 0 to 3 and gives 1 + 4 + 1 + 1 =
    // 7.
    EXPECT_EQ(score.Model.GetMeasureCount_WithLongRest(TQkRange::Create(0, 4)), 7);
    // This counts the bars before the measure, without the measure itself: 1 + 4 + 1 = 6 for index
    // 3 and 0 for index 0. An index outside the score gives -1.
    EXPECT_EQ(score.Model.GetBarNumberWithLongRestFromMeasureIndex(3), 6);
    EXPECT_EQ(score.Model.GetBarNumberWithLongRestFromMeasureIndex(0), 0);
    EXPECT_EQ(score.Model.GetBarNumberWithLongRestFromMeasureIndex(9), -1);
    // A range past the last system measure counts nothing.
    EXPECT_EQ(score.Model.GetMeasureCount_WithLongRest(TQkRange::Create(2, 5)), 0);
    // Measures 1 and 2 count 4 + 1 = 5.
    EXPECT_EQ(score.Model.GetMeasureCount_WithLongRest(TQkRange::Create(1, 2)), 5);
    // The bar numbers drawn on the score count every measure a long rest
    // before them stands for.
    QStringList numbers;
    // The drawn number is one more than the count of bars before the measure, so measure 2 shows 1
    // + 4 + 1 = 6.
    for (int32_t m = 0; m < 4; ++m)
        numbers << score.Model.GetBarNumberOfMeasure(m);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "6", "7"}));
}

TEST(TextAddersTest, ALongRestBarHidesItsMeasureAndIsAtLeastFiveMillimetres)
{
    TCompiledScore score(Doc("1 | 2 3 4 5 |"));
    TNvx4ABCTextReplaceItems items;
    // The plan has to do two things at once: hide the note of the measure and add the long-rest
    // mark. Both are checked on the score compiled after the plan.
    ASSERT_TRUE(score.Model.LongRest_CanAdd_BasicIndex(0, QStringLiteral("4"), items));
    TCompiledScore next(ApplyPlan(score, items));
    int32_t rests = 0;
    ASSERT_TRUE(next.Model.Measure_IsLongRest(0, rests));
    EXPECT_EQ(rests, 4);
    EXPECT_TRUE(next.Model.Basic_IsHided(0));
    EXPECT_FALSE(next.Model.Basic_IsHided(1)); // the barline stays
    int32_t type = -1;
    float length = 0;
    QString text;
    ASSERT_TRUE(LastMark(score, items).Text.IsInsideMeasureSymbol(type, length, text));
    EXPECT_FLOAT_EQ(length, 5.0f); // one note is narrower than 5 mm
    EXPECT_EQ(text, "4");
}

TEST(TextAddersTest, ALongRestOverTwoLinesOrWithAHighlightIsRefused)
{
    TCompiledScore score(Doc("1 2 | $ 3 4 |"));
    TNvx4ABCTextReplaceItems items;
    // The "$" breaks the line between the two measures, so this range spans two lines. A refusal
    // must also leave the list of replacements empty.
    EXPECT_FALSE(score.Model.LongRest_CanAdd_Range_2(TQkRange::Create2(0, 5), QStringLiteral("4"), items));
    EXPECT_TRUE(items.empty());
    // The highlight is set straight on the model's internal status; with one present the caret or
    // selection entry point refuses as well.
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreateBasic(0);
    TrecNvx4Selection selection;
    EXPECT_FALSE(score.Model.LongRest_CanAdd_CaretOrSelection(QStringLiteral("4"), items, selection));
}

// ---------------------------------------------------------------------------
// Glyphs, chord types and play marks
// ---------------------------------------------------------------------------

TEST(TextAddersTest, AGlyphInPlaceOfASymbolHidesANoteByItsLookAndABarlineWhole)
{
    struct TCase {
        const char* Name;
        int32_t Basic;
        TNvx4SymbolHideLevel Expected;
    };
    for (const TCase& c : {TCase{"note", 0, shlDurationExclude}, TCase{"barline", 1, shlAll}}) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(Doc("1 | 2"));
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(score.Model.CanHideAndAddExtendSymbol(c.Basic, 0xF20D, 0, -1, 1, 1, {}, items));
        // One replacement hides the symbol and the other adds the glyph, so both must be applied
        // together.
        ASSERT_EQ(items.size(), 2u);
        TCompiledScore next(ApplyPlan(score, items));
        // The note and the barline get different hide levels from the same call, so the level is
        // chosen from the kind of symbol.
        EXPECT_EQ(next.Model.Basic_GetSymbol(c.Basic)->GetHideLevel(), c.Expected);
        char16_t glyph = 0;
        const TItem mark = LastMark(score, items);
        EXPECT_TRUE(mark.IsExtend());
        EXPECT_TRUE(mark.Extend.IsSingleChar(glyph));
        EXPECT_EQ(glyph, 0xF20D);
        EXPECT_NEAR(mark.Header.OffsetCoef.Y, -1.0f, 1e-4f);
    }
}

TEST(TextAddersTest, AnAccordionChordTypeIsAddedChangedOrRemovedByItsCharacter)
{
    struct TCase {
        const char* Name;
        bool bWithMark;
        char16_t ChordType;
        bool bExpected;
        char16_t ExpectedGlyph; // 0: the mark is removed
    };
    // The character alone decides what happens: 无 removes an existing mark and is refused when
    // there is none, a known type adds or replaces, and an unknown one is refused even on a mark.
    // 七 and 7 are two separate types with their own glyphs.
    const std::vector<TCase> cases{
        {"none without a mark", false, u'无', false, 0},
        {"a type without a mark is added", false, u'小', true, 0xF251},
        {"an unknown character on a mark", true, u'9', false, 0},
        {"seven on a mark", true, u'七', true, 0xF253},
        {"7 on a mark", true, u'7', true, 0xF252},
        {"none on a mark removes it", true, u'无', true, 0},
    };
    const QString voice = AccordionChord() + QStringLiteral(" 1 |");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TItem mark;
        mark.SetToDefaultForExtend();
        // Every case that starts with a mark starts from 大, and its glyph comes from the model's
        // own table of types.
        mark.Extend = TNvx4SimpleBuffer::GetSymbolRecFromShouFengQinChordType(u'大');
        TCompiledScore score(c.bWithMark ? Doc(voice, {At(mark, 0)}) : Doc(voice));
        int32_t level = 0;
        ASSERT_TRUE(score.Model.Basic_IsShouFengQinChord(0, level));
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_EQ(score.Model.CanChangeShouFengQinChordType(0, QChar(c.ChordType), item), c.bExpected);
        if (!c.bExpected)
            continue;
        TCompiledScore next(ApplyPlan(score, {item}));
        // The index is looked up again in the score after the change, and -1 means the chord has
        // no type mark left.
        const int32_t found = next.Model.FindAttachIndexOfShouFengQinChordType(0);
        if (c.ExpectedGlyph == 0) {
            EXPECT_EQ(found, -1);
            continue;
        }
        char16_t glyph = 0;
        ASSERT_GE(found, 0);
        const TrecNvx4AttachmentsItem* after = next.Model.Attachments_GetItemPtr_FromAttachIndex(found);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->GetExtend().IsSingleChar(glyph));
        EXPECT_EQ(glyph, c.ExpectedGlyph);
    }
    // Only an accordion chord takes a chord type.
    TCompiledScore plain(Doc("1 2 |"));
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(plain.Model.CanChangeShouFengQinChordType(0, QChar(u'大'), item));
}

TEST(TextAddersTest, ANewPlayMarkGoesAboveAndRightOfTheHighestOne)
{
    const QString mark = QStringLiteral("{cpo:PT=120}");
    TCompiledScore none(Doc("1 2 |"));
    const TGPPointF first = none.Model.GetNewAttachPosCoefForAddComplexPlaySymbol(0);
    EXPECT_NEAR(first.X, 0, 1e-4f);
    EXPECT_NEAR(first.Y, -1.5f, 1e-4f);
    // The highest mark is the one with the smallest Y, here the first at (0.2, -1.5). The new
    // place is 0.4 to its right and 0.5 above it, giving (0.6, -2.0). The second mark lies further
    // right but lower, and has no say.
    TCompiledScore one(Doc("1 2 |", {At(Text(mark), 0, {0.2f, -1.5f}), At(Text(mark), 0, {1.0f, -0.5f})}));
    TrecComplexPlay play;
    ASSERT_TRUE(one.Model.Attach_IsAttachText_ComplexPlay(0, play));
    EXPECT_EQ(play.aType, cptTempo);
    const TGPPointF next = one.Model.GetNewAttachPosCoefForAddComplexPlaySymbol(0);
    EXPECT_NEAR(next.X, 0.6f, 1e-4f);
    EXPECT_NEAR(next.Y, -2.0f, 1e-4f);
    // Only play marks count: a plain text does not.
    EXPECT_FALSE(one.Model.Attach_IsAttachText_ComplexPlay(2, play));
}

// Each plan starts from the same unchanged score, so the marks do not pile up and item can be used
// again for the next one.
TEST(TextAddersTest, TextsAndLinesKeepTheirElementsAndOffsets)
{
    TCompiledScore score(Doc("1 2 |"));
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.CanAddVerLline(0, TGPPointF(0.5f, -1), 8, item));
    bool bVert = false;
    float length = 0;
    TItem line = LastMark(score, item);
    ASSERT_TRUE(line.Text.IsSolidLine(bVert, length));
    EXPECT_TRUE(bVert);
    EXPECT_NEAR(length, 8, 0.05f);
    ASSERT_TRUE(score.Model.CanAddVertWaveline(0, item));
    int32_t type = 0;
    TItem wave = LastMark(score, item);
    TNvx4GeneralLineType lineType = gltSolidLine;
    QString text;
    TNvx4FangZiTextPos pos = fztpStart;
    bool bDown = true;
    EXPECT_TRUE(wave.Text.IsGeneralLine(lineType, bVert, length, text, pos, bDown)) << type;
    EXPECT_EQ(lineType, gltWaveline);
    // The wave is a general line stood upright by its transform, so its direction is read from the
    // rotation.
    EXPECT_NEAR(wave.Text.Transform.Rotate.ToAngle(), 270.0f, 0.01f);
    // A barline takes no arpeggio.
    EXPECT_FALSE(score.Model.CanAddVertWaveline(2, item));
    // Basic 1 is the second note. The text must come back exactly as given, with no markup added
    // around it.
    ASSERT_TRUE(score.Model.CanAddAttachText_FromBasic(1, QStringLiteral("A"), TGPPointF(0, -2), false, 0, fuAttachText1,
                                                       {}, 1, 1, true, 0xFF000000, item));
    EXPECT_EQ(LastMark(score, item).Text.GetABCText(), "A");
}
