// Stepping the value a highlighted mark holds: the first character of a
// plain text, circled and small notes, bar numbers with their leading zeros,
// chord-name octaves, glyphs, tuplet numbers and part names, each planned on
// a small score and read back from the text it compiles to; and the ocarina
// charts added, found, recoloured, nudged and deleted over a range.

#include "ModelTestSupport.h"
#include "Nvx4.ABC.SymbolText.h"
#include "PageImageSupport.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

// Builds an attached text tied to the symbol with index ABasic. The index is absolute, so it has
// to fit the voice that the caller passes to Doc.
TItem TextAt(const QString& AText_ABC, int32_t ABasic, TNvx4FontUsage AFontUsage = fuAttachText1)
{
    TItem item;
    // The defaults come first, so that the text, font usage and place set below are what the item
    // ends up with.
    item.SetToDefaultForText();
    item.Text.SetABCText(AText_ABC);
    item.Text.FontUsage = AFontUsage;
    item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(ABasic);
    return item;
}

QString Doc(const char* AVoice, const std::vector<TItem>& AItems)
{
    // .Attachments has to be the last section, because the items are appended behind it, one per
    // line. With no items the document ends with the bare section header.
    QString text = ScoreDoc({".Voice", AVoice, ".Attachments"});
    for (const TItem& item : AItems)
        text += u'\r' + item.ToABCText();
    return text;
}

// The element text of the first mark after the plan.
QString FirstMarkText(const TCompiledScore& AScore, const TrecNvx4ABCTextReplaceItem& AItem)
{
    // The item's positions belong to AScore's text, so it is applied to that score and the result
    // compiled anew. An empty string comes back when no mark is left at index 0, so a lost mark
    // fails the caller's comparison.
    TCompiledScore next(ApplyPlan(AScore, {AItem}));
    const TrecNvx4AttachmentsItem* item = next.Model.Attachments_GetItemPtr_FromAttachIndex(0);
    return item ? item->GetText().GetABCText() : QString();
}

using TStepper = bool (TNvx4SimpleBuffer::*)(int32_t, bool, TrecNvx4ABCTextReplaceItem&) const;

} // namespace

TEST(TextSteppersTest, EachStepperMovesItsValueOneStep)
{
    struct TCase {
        const char* Name;
        const char* Mark;
        TStepper Stepper;
        bool bDecrease;
        const char* Expected; // null: refused
    };
    // The five planners share one signature (attach index, direction, item to fill), which lets a
    // single table drive them through member pointers.
    const TStepper firstChar = &TNvx4SimpleBuffer::CanChangeAttachText_NormalText_ChangeFirstChar;
    const TStepper circled = &TNvx4SimpleBuffer::CanChangeAttachText_NoteWithCircle;
    const TStepper barNumber = &TNvx4SimpleBuffer::CanChangeAttachText_BarNumber;
    const TStepper chordName = &TNvx4SimpleBuffer::CanChangeAttachText_ChordName;
    const TStepper pureNote = &TNvx4SimpleBuffer::CanChangeAttachText_PureNote;
    // Bar numbers keep their width and have at least two digits: 09 goes up to 10, 9 goes down to
    // 08, 099 goes up to 100. A circled note without a second value gets ",0" added. Chord octaves
    // stop at 1 and 7, each on its own, so [o1][o2] down gives [o1][o1]. Reaching such a limit
    // still counts as done with the text unchanged, unlike the null cases, which are refused.
    const std::vector<TCase> cases{
        {"plain text up", "Allegro", firstChar, false, "Bllegro"},
        {"plain text down", "B", firstChar, true, "A"},
        {"not a plain text", "{bny:12,0}", firstChar, false, nullptr},
        {"circled note with a pitch only", "{nwc:3}", circled, false, "{nwc:4,0}"},
        {"circled note with its number", "{nwc:3,5}", circled, true, "{nwc:2,5}"},
        {"bar number 09 up", "{bny:09,1}", barNumber, false, "{bny:10,1}"},
        {"bar number 9 down keeps two digits", "{bny:9,0}", barNumber, true, "{bny:08,0}"},
        {"bar number 099 up keeps three", "{bny:099,0}", barNumber, false, "{bny:100,0}"},
        {"bar number that is no number", "{bny:x,0}", barNumber, false, nullptr},
        {"chord name [o7] up stays", "{cnn:C[o7]}", chordName, false, "{cnn:C[o7]}"},
        {"chord name [o1] and [O3] up", "{cnn:C[o1]/G[O3]}", chordName, false, "{cnn:C[o2]/G[O4]}"},
        {"chord name [o1] down stays", "{cnn:C[o1][o2]}", chordName, true, "{cnn:C[o1][o1]}"},
        {"small note up", "{5}", pureNote, false, "{6}"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The mark is the only one in the score, so its attach index is 0 in the call below and in
        // the text read back.
        TCompiledScore score(Doc("1 2 |", {TextAt(QString::fromUtf8(c.Mark), 0)}));
        TrecNvx4ABCTextReplaceItem item;
        const bool bDone = (score.Model.*c.Stepper)(0, c.bDecrease, item);
        // The planner has to refuse exactly the cases without an expected text. The assertion also
        // keeps a null Expected away from the comparison below.
        ASSERT_EQ(bDone, c.Expected != nullptr);
        if (bDone) {
            EXPECT_EQ(FirstMarkText(score, item), QString::fromUtf8(c.Expected));
        }
    }
}

TEST(TextSteppersTest, TheHighlightedMarkIsSteppedAndNothingWithoutAHighlight)
{
    TCompiledScore score(Doc("1 2 |", {TextAt(QStringLiteral("{bny:04,1}"), 0)}));
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(score.Model.CanChangeAttachText_BarNumber_Highlight(false, item));
    // The highlight is written straight into the model's status, which is where the _Highlight
    // variant finds its mark. Its first argument is the direction, so true steps 04 down to 03 and
    // the leading zero stays.
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(0);
    ASSERT_TRUE(score.Model.CanChangeAttachText_BarNumber_Highlight(true, item));
    EXPECT_EQ(FirstMarkText(score, item), "{bny:03,1}");
}

TEST(TextSteppersTest, AGlyphStepsThroughTheCoreFont)
{
    TItem glyph;
    glyph.InitializeToExtend(0xF20D, 0, -1, 1, 1, {});
    // The place is set after InitializeToExtend, so the glyph ends up tied to symbol 0.
    glyph.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(0);
    TCompiledScore score(Doc("1 2 |", {glyph}));
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.CanEditAttachExtend_ChangeFirstChar(0, false, item));
    TCompiledScore next(ApplyPlan(score, {item}));
    char16_t c = 0;
    // IsSingleChar fills c, and the assertion makes sure that the comparison below sees a code
    // that was really read and not the initial 0.
    ASSERT_TRUE(next.Model.Attachments_GetItemPtr_FromAttachIndex(0)->GetExtend().IsSingleChar(c));
    // A greater code is enough; the test does not pin down which glyph comes next.
    EXPECT_GT(c, 0xF20D);
    // A text is no glyph.
    TCompiledScore text(Doc("1 2 |", {TextAt(QStringLiteral("A"), 0)}));
    EXPECT_FALSE(text.Model.CanEditAttachExtend_ChangeFirstChar(0, false, item));
}

TEST(TextSteppersTest, APartNameIsRenamedButNeverEmptied)
{
    // Both marks are plain texts and differ in their font usage. That alone makes the first one a
    // part name, and it is why the planner refuses index 1 below.
    TCompiledScore score(Doc("1 2 |", {TextAt(QStringLiteral("高音"), 0, fuPartName), TextAt(QStringLiteral("A"), 1)}));
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(score.Model.System_CanChangePartName(0, QString(), item));
    EXPECT_FALSE(score.Model.System_CanChangePartName(1, QStringLiteral("低音"), item));
    ASSERT_TRUE(score.Model.System_CanChangePartName(0, QStringLiteral("低音"), item));
    EXPECT_EQ(FirstMarkText(score, item), "低音");
}

TEST(TextSteppersTest, ATupletNumberNeedsASpecialArcDrawnWhole)
{
    TItem whole;
    whole.SetToDefaultForArc(lscsFull, false);
    // The length is set after the defaults, and split copies it together with the place before its
    // own defaults are applied.
    whole.Arc.Length_Full = 10;
    whole.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(0);
    TItem split = whole;
    // Turns the copy into the left part of an arc. Its location is written once more after the
    // defaults, in the same order as for the whole arc.
    split.SetToDefaultForArc(lscsLeft, false);
    split.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(0);
    TrecNvx4ABCTextReplaceItem item;
    TCompiledScore wholeScore(Doc("1 2 3 |", {whole}));
    ASSERT_TRUE(wholeScore.Model.CanChangeAttachArc_TupletNumber(0, 3, item));
    TCompiledScore next(ApplyPlan(wholeScore, {item}));
    // The number is read from a new compile, which shows that it was written into the document and
    // survives being parsed again.
    EXPECT_EQ(next.Model.Attachments_GetItemPtr_FromAttachIndex(0)->GetArc().TupletNumber, 3);
    TCompiledScore splitScore(Doc("1 2 3 |", {split}));
    EXPECT_FALSE(splitScore.Model.CanChangeAttachArc_TupletNumber(0, 3, item));
}

TEST(TextSteppersTest, OcarinaPlannersFindNoMarkWhereNoTextIsAnOcarinaChart)
{
    // A plain text is no ocarina chart, so the whole document offers
    // nothing to recolour, nudge or delete.
    TCompiledScore score(Doc("1 2 |", {TextAt(QStringLiteral("A"), 0)}));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    EXPECT_FALSE(score.Model.CanChangeTaoDiColor_FromSelection(0xFFFF0000, items, selection));
    EXPECT_FALSE(score.Model.CanChangeTaoDi_FromSelection(aticaMirror, items, selection));
    EXPECT_FALSE(score.Model.CanDeleteTaoDi_FromSelection(items, selection));
    // The voice has symbols 0 to 2, so a range starting at 5 lies past its end. It is refused like
    // a range without charts.
    EXPECT_FALSE(score.Model.CanDeleteTaoDi_FromRange(TQkRange::Create(5, 2), items));
    EXPECT_TRUE(items.empty());
}

namespace {

// The charts of the score, "note index:rows" in attach order.
QStringList ChartsOf(const TNvx4SimpleBuffer& AModel)
{
    QStringList charts;
    for (int32_t k = 0; k < AModel.Attach_GetCount(); ++k) {
        // Other attached marks are passed over, so the list holds charts alone and its length can
        // be compared directly.
        if (!AModel.Attach_IsAttachText_TaoDi(k))
            continue;
        float width = 0;
        QStringList rows;
        // The width has to be received but is left out of the result, so charts are compared by
        // note and hole rows.
        EXPECT_TRUE(AModel.Attach_IsAttachText_ScatterText(k, width, rows));
        charts.append(QString::number(AModel.Attach_GetBasicIndex(k)) + u':' + rows.join(u';'));
    }
    return charts;
}

// The expected rows come from the same table lookup that the library offers, joined with ";" as in
// ChartsOf, so "0:" + Chart(...) can be compared as it stands. An unknown semitone fails the test
// here.
QString Chart(TNvx4TaoDiStyle AStyle, int32_t ASemitone)
{
    QStringList rows;
    EXPECT_TRUE(TaoDi_GetChartRows(AStyle, ASemitone, rows));
    return rows.join(u';');
}

} // namespace

TEST(TextSteppersTest, AChartWrittenAsRowsOfHolesIsAnOcarinaMark)
{
    struct TCase {
        const char* Text;
        bool bChart;
    };
    // A chart is recognised by its content, so one typed by hand counts as well. The whole text
    // has to be a single sct element whose rows hold nothing but hole marks; the width and the
    // number of rows are free, three rows or one.
    const TCase cases[] = {
        {"{sct:0.0,●●;○●;●○}", true},
        {"{sct:2.5,○}", true},
        {"{sct:0.0,●●;ab}", false},       // a row of other characters
        {"{sct:0.0,●●}{sct:0.0,●●}", false}, // two elements
        {"●●", false},                     // the marks as a plain text
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TCompiledScore score(Doc("1 2 |", {TextAt(QString::fromUtf8(c.Text), 0)}));
        EXPECT_EQ(score.Model.Attach_IsAttachText_TaoDi(0), c.bChart);
    }
}

TEST(TextSteppersTest, ChartsGoUnderEveryNoteInRangeOnceAndTheOcarinaPlannersFindThem)
{
    // Rest, drum note and a note above the 6-hole range get none.
    TCompiledScore score(Doc("1 0 5 X 3gg |", {}));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    // Nothing is selected or highlighted, so the planner works on the whole voice. Notes 0 and 2
    // get charts, and the 5 is 7 semitones above C, hence Chart(tds6Holes, 7) below.
    ASSERT_TRUE(score.Model.CanAddTaoDi_FromSelection(tds6Holes, tdfAuto, items, selection));
    ASSERT_EQ(items.size(), 1u) << "one replacement for all charts";
    TCompiledScore charted(ApplyPlan(score, items));
    EXPECT_EQ(ChartsOf(charted.Model),
              QStringList({"0:" + Chart(tds6Holes, 0), "2:" + Chart(tds6Holes, 7)}));
    // A second run finds no note left to serve and reports failure, so using the tool twice does
    // not stack charts.
    EXPECT_FALSE(charted.Model.CanAddTaoDi_FromSelection(tds6Holes, tdfC1, items, selection))
        << "a note keeps its one chart";

    // The chart hangs over its note and is drawn there.
    const int32_t chart = charted.Model.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments[0];
    const TGPRectF place = charted.Model.Attach_GetSymbol(chart)->GetBoundsWithPos();
    const TGPRectF note = charted.Model.Basic_GetSymbol(0)->GetBoundsWithPos();
    // Y grows downwards, so a bottom edge with a smaller value than the note's Y means that the
    // chart is above the note.
    EXPECT_LT(place.GetBottom(), note.Y);
    // Compares the horizontal centres and allows less than one note width between them.
    EXPECT_LT(std::abs(place.X + place.Width / 2 - (note.X + note.Width / 2)), note.Width);
    const QImage page = DrawFirstPage(charted.Model);
    // Counts the drawn pixels inside the chart's bounds. A lower limit is used instead of an exact
    // picture, so small changes in drawing do not fail the test.
    int ink = 0;
    for (int y = Px(place.Y); y <= Px(place.GetBottom()); ++y)
        for (int x = Px(place.X); x <= Px(place.GetRight()); ++x)
            ink += IsInk(page.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(ink, 50);

    // Recoloured, nudged and deleted by the planners of the ocarina tool.
    ASSERT_TRUE(charted.Model.CanChangeTaoDiColor_FromSelection(0xFFFF0000, items, selection));
    // Here each chart gets an item of its own, unlike when adding, where one replacement carries
    // them all.
    EXPECT_EQ(items.size(), 2u);
    ASSERT_TRUE(charted.Model.CanChangeTaoDi_FromSelection(aticaMoveUp_Small, items, selection));
    EXPECT_EQ(items.size(), 2u);
    // All three plans start from the same charted text; the recolouring and the nudge are not
    // applied, so the deletion's positions still fit.
    ASSERT_TRUE(charted.Model.CanDeleteTaoDi_FromSelection(items, selection));
    TCompiledScore cleared(ApplyPlan(charted, items));
    EXPECT_TRUE(ChartsOf(cleared.Model).isEmpty());
    EXPECT_EQ(cleared.Model.Attach_GetCount(), 0);
}

TEST(TextSteppersTest, TheFingeringPutsTheInstrumentsLowestNoteWhereItSays)
{
    struct TCase {
        const char* Name;
        const char* Key; // the title block's key, null for none
        const char* Voice;
        TNvx4TaoDiStyle Style;
        TNvx4TaoDiFinger Finger;
        int32_t Semitone; // of the first note; -100: no chart
    };
    // The semitones count from C and add up from key, degree and octave. 5d under 1=F is 5 + 7 -
    // 12 = 0, 4d under 1=G is 7 + 5 - 12 = 0, and 6d under 1=C is 9 - 12 = -3. 7d under 1=C is 11
    // - 12 = -1, one below what the six holes can play.
    const TCase cases[] = {
        {"1 is C", nullptr, "1", tds6Holes, tdfC1, 0},
        {"automatic without a title is C", nullptr, "#1", tds6Holes, tdfAuto, 1},
        {"5 below is C under 1=F", nullptr, "5d", tds6Holes, tdfF5, 0},
        {"4 below is C under 1=G", nullptr, "4d", tds12Holes, tdfG4, 0},
        {"automatic follows 1=F", "KeyAndMeters = {1=F,4/4}", "5d", tds6Holes, tdfAuto, 0},
        {"automatic follows 1=D", "KeyAndMeters = {1=D,4/4}", "1", tds12Holes, tdfAuto, 2},
        {"the 12 holes reach down to A", nullptr, "6d", tds12Holes, tdfC1, -3},
        {"below the 6 holes", nullptr, "7d", tds6Holes, tdfC1, -100},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString text = c.Key ? ScoreDoc({".Title", "Title = {歌}", c.Key, ".Voice", c.Voice})
                                   : ScoreDoc({".Voice", c.Voice});
        TCompiledScore score(text);
        TNvx4ABCTextReplaceItems items;
        TrecNvx4Selection selection;
        const bool bAdded = score.Model.CanAddTaoDi_FromSelection(c.Style, c.Finger, items, selection);
        // -100 is no playable value in the table; it marks the case in which the planner must
        // refuse.
        ASSERT_EQ(bAdded, c.Semitone != -100);
        if (!bAdded)
            continue;
        TCompiledScore charted(ApplyPlan(score, items));
        EXPECT_EQ(ChartsOf(charted.Model), QStringList({"0:" + Chart(c.Style, c.Semitone)}));
    }
}

TEST(TextSteppersTest, ChartsGoOnlyUnderTheSelectionAndNeverWhileAMarkIsHighlighted)
{
    TCompiledScore score(Doc("1 2 3 |", {}));
    score.Model.Selection_SetFromBasicIndexRange(TQkRange::Create2(1, 2));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    ASSERT_TRUE(score.Model.CanAddTaoDi_FromSelection(tds12Holes, tdfC1, items, selection));
    // The selection handed back still covers the two notes that were charted.
    EXPECT_EQ(selection.GetBasicIndexRange().StartIndex, 1);
    EXPECT_EQ(selection.GetBasicIndexRange().Length, 2);
    TCompiledScore charted(ApplyPlan(score, items));
    EXPECT_EQ(ChartsOf(charted.Model),
              QStringList({"1:" + Chart(tds12Holes, 2), "2:" + Chart(tds12Holes, 4)}));
    // The selection of notes 1 and 2 is still set on this score, so the refusal below comes from
    // the highlight alone.
    score.Model.InternalStatus.Highlight.InitializeToBasic(0);
    EXPECT_FALSE(score.Model.CanAddTaoDi_FromSelection(tds12Holes, tdfC1, items, selection));
    // The refused call empties the list, which still held the plan from above, so a stale plan is
    // not left for the caller to apply.
    EXPECT_TRUE(items.empty());
}
