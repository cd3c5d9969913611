/*
 * Tests of the TNvx4SimpleBuffer methods that plan edits: deleting symbols, selections, lines and
 * returns, inserting returns and rest measures, regrouping measures and clearing sections. A
 * planner returns whether the edit is possible and fills a list of text replacements. The tests
 * apply that list to the score's text with ApplyPlan, then compare the new text or compile it
 * again and compare its kinds. Planning leaves the compiled score as it was, so several plans in
 * one test all start from the same text and the same symbol indexes. A plan is used after its
 * planner has returned true, because a refused plan describes no edit.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The kinds of a model's basic symbols in order: a digit for a note (0 for
// a rest), "|" a barline, "$" a return, "m" a meter, "?" anything else.
QString Kinds(const TNvx4SimpleBuffer& AModel)
{
    // Each symbol adds exactly one character, so a position in the string is a basic index. A note
    // that is not a rest adds "n", whatever its pitch. The rest check comes first so that a rest
    // is told apart from the other notes.
    QString kinds;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i) {
        if (AModel.Basic_IsNote_Rest(i))
            kinds += u'0';
        else if (AModel.Basic_IsNote(i))
            kinds += u'n';
        else if (AModel.Basic_IsBarline(i))
            kinds += u'|';
        else if (AModel.Basic_IsReturn(i))
            kinds += u'$';
        else if (AModel.Basic_IsMeter(i))
            kinds += u'm';
        else
            kinds += u'?';
    }
    return kinds;
}

// The kinds of the model the plan's text compiles to.
QString KindsAfter(const TCompiledScore& AScore, const TNvx4ABCTextReplaceItems& AItems)
{
    // Overlapping replacements would make the result depend on the order they are applied in, so
    // each plan checked here must be free of them. The check does not stop the test: the plan is
    // still applied and its kinds are compared too.
    EXPECT_FALSE(ABCTextReplaceItems_Overlap(AItems));
    TCompiledScore next(ApplyPlan(AScore, AItems));
    return Kinds(next.Model);
}

// A compiled score with its caret already placed. The base class compiles the text first, so the
// model exists when the constructor body sets the selection. The caret is an empty selection: a
// basic index and the side of that symbol it stands on.
struct TCaretScore : TCompiledScore {
    TCaretScore(const QString& AText, int32_t ABasicIndex, bool bRight) : TCompiledScore(AText)
    {
        Model.InternalStatus.Selection.InitializeToEmpty(ABasicIndex, bRight);
    }
};

// ---------------------------------------------------------------------------
// Deleting symbols

TEST(DeletePlannerTest, TheDocumentKeepsItsFinalReturn)
{
    // The two notes are symbols 0 and 1, and the return is symbol 2.
    TCompiledScore score(VoiceDoc("1 2 $"));
    // The list starts with one leftover item, so the check that it is empty shows that a refusal
    // clears what the caller passed in.
    TNvx4ABCTextReplaceItems items{TrecNvx4ABCTextReplaceItem()};
    EXPECT_FALSE(score.Model.CanDeleteBasicSymbol(2, items));
    EXPECT_TRUE(items.empty());
    // Index 3 is one past the last symbol, which is refused as well.
    EXPECT_FALSE(score.Model.CanDeleteBasicSymbol(3, items));

    ASSERT_TRUE(score.Model.CanDeleteBasicSymbol(1, items));
    EXPECT_EQ(KindsAfter(score, items), "n$");
}

// The caret planner also hands back the selection to set after the edit. Its index counts in the
// new score, where the symbols behind the deleted one have moved forward by one.
TEST(DeletePlannerTest, DeletingTheCaretsSymbolPlacesTheCaret)
{
    // CaretIndex and bCaretRight give the caret before the edit. Kinds and NewCaret give the score
    // and the caret after it.
    struct TCase {
        const char* Name;
        int32_t CaretIndex;
        bool bCaretRight;
        bool bBackspace;
        QString Kinds;
        TrecNvx4CaretPos_Index NewCaret;
    };
    // Lines: "1 2 $" (0..2) and "3 4 $" (3..5).
    const TCase cases[] = {
        {"Backspace at a line's first symbol: left of where it was", 3, true, true, "nn$n$", {3, false}},
        {"Backspace at index 0: the default caret", 0, true, true, "n$nn$", {0, false}},
        {"Backspace inside a line: one symbol back", 4, true, true, "nn$n$", {3, true}},
        {"Backspace over a return joins the lines", 2, true, true, "nnnn$", {1, true}},
        {"Delete: the symbol right of the caret, the caret stays", 0, true, false, "n$nn$", {0, true}},
    };
    // With the caret right of symbol 3, Backspace deletes the "3". The "4" becomes symbol 3, and
    // the caret {3, false} stands left of it, still at the start of the second line. {2, true}
    // would put it behind the return of the line before. Inside a line the caret goes to the right
    // side of the symbol before: from 4 to {3, true}.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCaretScore score(VoiceDoc("1 2 $\r3 4 $"), c.CaretIndex, c.bCaretRight);
        TNvx4ABCTextReplaceItems items;
        TrecNvx4Selection selection;
        ASSERT_TRUE(score.Model.CanDeleteBasicSymbol_Caret(c.bBackspace, items, selection));
        EXPECT_EQ(KindsAfter(score, items), c.Kinds);
        EXPECT_TRUE(selection.IsEmpty());
        EXPECT_EQ(selection.GetCaretPos().BasicIndex, c.NewCaret.BasicIndex);
        EXPECT_EQ(selection.GetCaretPos().bRight, c.NewCaret.bRight);
    }
}

// The selection is given backwards, with the caret end first, to show that the direction does not
// matter: the caret ends at the lower end either way.
TEST(DeletePlannerTest, DeletingASelectionMovesTheMarksBehindAndCollapsesToItsHead)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 4 $", ".Attachments", "Text@@2(0.00,-2.50) = AttachText1, a",
                                   "Text@@4(0.00,-2.50) = AttachText1, b"}));
    HangAttachmentsItems(score);
    // Both ends are right sides, so symbol 1 itself is outside the selection and symbols 2 and 3
    // are inside.
    score.Model.InternalStatus.Selection.Initialize({3, true}, {1, true}); // 3 and 4 selected, caret first
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    ASSERT_TRUE(score.Model.CanDeleteBasicSymbol_Selection(items, selection));
    EXPECT_FALSE(ABCTextReplaceItems_Overlap(items));
    // "3 4" goes as one piece, with the space inside it. The spaces on both sides stay, which
    // gives the two before the return. The mark at @@4 hung on symbol 3 and goes with it, leaving
    // an empty line, while the mark at @@2 keeps its number.
    EXPECT_EQ(ApplyPlan(score, items), ScoreDoc({".Voice", "1 2  $", ".Attachments",
                                                 "Text@@2(0.00,-2.50) = AttachText1, a", ""}));
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(selection.GetCaretPos().BasicIndex, 1);

    // A caret alone selects nothing, so there is nothing to plan.
    score.Model.InternalStatus.Selection.InitializeToEmpty(1, true);
    EXPECT_FALSE(score.Model.CanDeleteBasicSymbol_Selection(items, selection));
}

// Unlike deleting a selection, deleting a set of symbols does not take their marks along. It
// refuses the whole set, and the flag tells the caller that a mark was the reason.
TEST(DeletePlannerTest, SetsOfSymbolsAreRefusedWhenOneCarriesAMark)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 | 2 | 3 | $", ".Attachments", "Text@@3(0.00,-2.50) = AttachText1, a",
                                   "Text@@4(0.00,-2.50) = AttachText1, b"}));
    HangAttachmentsItems(score);
    TNvx4ABCTextReplaceItems items;
    bool bHasAttachments = false;
    // The @@ numbers count from one, so Text@@4 hangs on symbol 3, the second barline. That one
    // mark blocks the deletion of barline 1 too.
    EXPECT_FALSE(score.Model.CanDeleteBasicSymbolArray({1, 3}, items, bHasAttachments));
    EXPECT_TRUE(bHasAttachments);
    EXPECT_TRUE(items.empty());

    // Barlines 5 and 1, given in any order: the mark on the note after the
    // first one moves back one symbol, the one after both two.
    ASSERT_TRUE(score.Model.CanDeleteBasicSymbolArray({5, 1}, items, bHasAttachments));
    EXPECT_FALSE(bHasAttachments);
    // Both marks stand behind barline 1 and before barline 5, so each moves by one: @@3 becomes
    // @@2 and @@4 becomes @@3. Each barline is cut out alone, and the spaces around it stay.
    EXPECT_EQ(ApplyPlan(score, items), ScoreDoc({".Voice", "1  2 | 3  $", ".Attachments",
                                                 "Text@@2(0.00,-2.50) = AttachText1, a",
                                                 "Text@@3(0.00,-2.50) = AttachText1, b"}));
}

// A tie is written as "(" at one note and ")" at another. Deleting one of the notes must also
// remove the sign at the other, or the text would keep half an arc.
TEST(DeletePlannerTest, DeletingOneEndOfATieDeletesTheMarkAtTheOtherEnd)
{
    using TPlan = std::function<bool(TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&)>;
    // Makes a plan that deletes the single symbol AIndex.
    auto at = [](int32_t AIndex) {
        return [AIndex](TNvx4SimpleBuffer& m, TNvx4ABCTextReplaceItems& i) { return m.CanDeleteBasicSymbol(AIndex, i); };
    };
    // Makes a plan that first selects from the left side of AFrom to the right side of ATo, so
    // both end symbols are included, and then deletes the selection. It changes the model's
    // selection, which is why TPlan takes the model without const.
    auto selected = [](int32_t AFrom, int32_t ATo) {
        return [AFrom, ATo](TNvx4SimpleBuffer& m, TNvx4ABCTextReplaceItems& i) {
            m.InternalStatus.Selection.Initialize({AFrom, false}, {ATo, true});
            TrecNvx4Selection selection;
            return m.CanDeleteBasicSymbol_Selection(i, selection);
        };
    };
    struct TCase {
        const char* Name;
        const char* Voice;
        TPlan Plan;
        const char* After;
    };
    // In "1 (2 | 2) 3 $" the tie starts at symbol 1 and ends at symbol 3. Deleting symbol 1 takes
    // "(2" and also the ")" behind the second 2. In "((5 5) 6) $" symbol 1 carries the tie's end,
    // so one of the two "(" on the first 5 goes and the other stays for the slur.
    const TCase cases[] = {
        {"the note that starts a tie over a barline", "1 (2 | 2) 3 $", at(1), "1  | 2 3 $"},
        {"the note that ends it", "1 (2 | 2) 3 $", at(3), "1 2 |  3 $"},
        {"a tie from a line's last note to the next line", "1 (2 $\r2) 3 $", at(1), "1  $\r2 3 $"},
        {"a tie and a slur from one note: the tie's end goes, the slur stays", "((5 5) 6) $", at(1),
         "(5  6) $"},
        {"a selection holding the tie's start", "1 (2 | 2) 3 $", selected(0, 1), " | 2 3 $"},
        {"a selection holding the whole tie keeps nothing of it", "1 (2 | 2) 3 $", selected(1, 3), "1  3 $"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        // Makes sure that the layout really sees a tie in the case's text. Without one the case
        // would not test the removal of the other end.
        ASSERT_TRUE(std::any_of(score.Model.Layout().ArcInfoArray.begin(), score.Model.Layout().ArcInfoArray.end(),
                                [](const TrecNvx4ArcInfoItem& AArc) { return AArc.bTie; }));
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(c.Plan(score.Model, items));
        EXPECT_FALSE(ABCTextReplaceItems_Overlap(items));
        const QString after = ApplyPlan(score, items);
        EXPECT_EQ(after, VoiceDoc(c.After));
        // What is left compiles with no arc end missing its start.
        TCompiledScore next(after);
        // The expected texts have "(" at arc starts and nowhere else, so counting them gives the
        // number of arcs: one where the slur stays, otherwise none.
        EXPECT_EQ(next.Model.Layout().ArcInfoArray.size(), QString::fromUtf8(c.After).count(u'('));
    }
}

// ---------------------------------------------------------------------------
// Lines and returns

TEST(DeletePlannerTest, DeletingTheLastLinesKeepsTheLastSymbol)
{
    TCompiledScore score(VoiceDoc("1 2 $\r3 4 $\r5 $"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.DeleteLines_Range(TQkRange::Create(1, 2), items));
    EXPECT_EQ(KindsAfter(score, items), "nn$$");

    ASSERT_TRUE(score.Model.DeleteLines_Range(TQkRange::Create(0, 1), items));
    EXPECT_EQ(KindsAfter(score, items), "nn$n$");
    EXPECT_FALSE(score.Model.DeleteLines_Range(TQkRange::Create(5, 1), items));
}

TEST(DeletePlannerTest, ReturnsOfALineRange)
{
    TCompiledScore score(VoiceDoc("1 2 $\r3 4 $\r5 $"));
    TNvx4ABCTextReplaceItems items;
    // Starts as true, so the later check for false shows that the planner writes the flag.
    bool bHasAttachments = true;
    int32_t count = 0;
    TQkRange after;
    ASSERT_TRUE(score.Model.CanDeleteReturns_FromLineRange(TQkRange::Create(0, 2), false, items, bHasAttachments, count,
                                                           after));
    EXPECT_FALSE(bHasAttachments);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(after, TQkRange::Create(0, 4)); // 1 2 3 4 on one line
    EXPECT_EQ(KindsAfter(score, items), "nnnn$n$");

    ASSERT_TRUE(score.Model.CanDeleteReturn_FromLineIndex(1, items));
    EXPECT_EQ(KindsAfter(score, items), "nn$nnn$");
    EXPECT_FALSE(score.Model.CanDeleteReturn_FromLineIndex(2, items)); // the document's last return
}

TEST(DeletePlannerTest, ReturnsEveryFewMeasures)
{
    TCompiledScore score(VoiceDoc("1 | 2 | 3 | 4 | 5 $"));
    TNvx4ABCTextReplaceItems items;
    int32_t count = 0;
    // The score has ten symbols, 0 to 9. The range covers 0 to 8 and leaves out the final return.
    ASSERT_TRUE(score.Model.CanInsertReturnsToFitMeasureCount_FromBasicIndexRange(TQkRange::Create(0, 9), 2, items,
                                                                                 count));
    // After measures 2 and 4; the last measure already ends with the return.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(KindsAfter(score, items), "n|n|$n|n|$n$");
    // Zero measures per line is refused. So is nine, because the score has five measures and no
    // return would have to be inserted.
    EXPECT_FALSE(score.Model.CanInsertReturnsToFitMeasureCount_FromBasicIndexRange(TQkRange::Create(0, 9), 0, items,
                                                                                  count));
    EXPECT_FALSE(score.Model.CanInsertReturnsToFitMeasureCount_FromBasicIndexRange(TQkRange::Create(0, 9), 9, items,
                                                                                  count));
}

// ---------------------------------------------------------------------------
// Rest measures

TEST(DeletePlannerTest, RestMeasuresFollowTheMeter)
{
    // Index is the symbol the rest measures are put before, Count how many there are. Kinds
    // matters where bOk is true.
    struct TCase {
        const char* Name;
        const char* Voice;
        int32_t Index;
        int32_t Count;
        TrecNvx4Meter Meter;
        bool bOk;
        QString Kinds;
    };
    // The meter gives the number of rests: 3/8 makes three, 2/4 makes two per measure. In "1 2 3 4
    // | 5 $" the new measures go before barline 4, directly behind a note. They need a barline in
    // front to close that measure, and the existing barline closes the last new one.
    const TCase cases[] = {
        {"3/8 at a line start: three eighth rests and a barline", "1 2 3 4 | $", 0, 1, {3, 8}, true, "000|nnnn|$"},
        {"3/2 is refused", "1 2 3 4 | $", 0, 1, {3, 2}, false, ""},
        {"two measures before a barline after a note: a leading barline, no trailing one", "1 2 3 4 | 5 $", 4, 2,
         {2, 4}, true, "nnnn|00|00|n$"},
        {"two measures before a barline after a barline: no leading one", "1 2 3 4 | | $", 5, 2, {2, 4}, true,
         "nnnn|00|00|$"},
        {"no measures", "1 $", 0, 0, {2, 4}, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        TNvx4ABCTextReplaceItems items;
        ASSERT_EQ(score.Model.CanInsertRestMeasures_FromBasicIndex(c.Index, c.Count, c.Meter, false, false, items),
                  c.bOk);
        if (c.bOk) {
            EXPECT_EQ(KindsAfter(score, items), c.Kinds);
        }
    }
}

// Compares the text, because the kinds show a rest as "0" whatever its length.
TEST(DeletePlannerTest, EighthRestsAreWrittenAsEighths)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | $"));
    TNvx4ABCTextReplaceItems items;
    // With both flags true, the three rests and the barline each carry {C:0,None}. The test above
    // passes false for both.
    ASSERT_TRUE(score.Model.CanInsertRestMeasures_FromBasicIndex(0, 1, {3, 8}, true, true, items));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc(" 0_{C:0,None}  0_{C:0,None}  0_{C:0,None}  |{C:0,None} 1 2 3 4 | $"));
}

TEST(DeletePlannerTest, HiddenRestMeasuresMatchThePreviousLine)
{
    TCompiledScore score(VoiceDoc("1 | 2 | 3 | $\r4 | $"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.CanInsertHidedRestMeasures_LetSameMeasureCountWithLastLine(1, false, items));
    TCompiledScore next(ApplyPlan(score, items));
    EXPECT_EQ(next.Model.Line_GetMeasureCount(1), next.Model.Line_GetMeasureCount(0));
    EXPECT_FALSE(score.Model.CanInsertHidedRestMeasures_LetSameMeasureCountWithLastLine(0, false, items));
}

// ---------------------------------------------------------------------------
// Sections

TEST(DeletePlannerTest, ClearingForATemplateKeepsOptionsFontsAndTheTitleLayout)
{
    // Each section has content, so the result shows for each of them whether it is kept or
    // emptied.
    const QString text = ScoreDoc({".Options", "PageSize = A4", ".Fonts", "Title = 黑体", ".Title", "Title = 小草",
                                   "LinePos = 0,5,16,22,30,30,40", ".Voice", "1 2 3 $", ".Words", "W1: 啊 啊",
                                   ".Attachments", "Text@@1(0.00,-2.50) = AttachText1, a", ".Page",
                                   "Memo@1,10,20 = 0, Memo1, AlignLeft, True, $FF000000, 一段话"});
    TCompiledScore score(text);
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.CanClearSections_ForMakeTemplate(items));
    EXPECT_FALSE(ABCTextReplaceItems_Overlap(items));
    const QString cleared = ApplyPlan(score, items);
    // Options and fonts stay unchanged. The title section loses the title's text but keeps
    // LinePos. The voice keeps its final return alone, and the words, attachments and page
    // sections keep their headings.
    EXPECT_EQ(cleared, ScoreDoc({".Options", "PageSize = A4", ".Fonts", "Title = 黑体", ".Title",
                                 "LinePos = 0,5,16,22,30,30,40", "", "", ".Voice", " $", "", "", ".Words", "",
                                 ".Attachments", "", ".Page", ""}));
    // The cleared text must still compile, here to a score with one symbol, the final return.
    TCompiledScore next(cleared);
    EXPECT_EQ(Kinds(next.Model), "$");

    TrecNvx4ABCTextReplaceItem item;
    // Clearing a single section needs one replacement, so this planner fills one item instead of a
    // list.
    ASSERT_TRUE(score.Model.CanClearSection_Attachments(item));
    EXPECT_EQ(ABCTextReplaceItems_ApplyToText(text, {item}).count(QStringLiteral("AttachText1")), 0);
}

// ---------------------------------------------------------------------------
// Meters

TEST(DeletePlannerTest, MeasuresRegroupedBetween24And44)
{
    using TPlan = std::function<bool(const TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&)>;
    struct TCase {
        const char* Name;
        const char* Voice;
        TPlan Plan;
        QString Kinds;
    };
    // Both helpers regroup all measures of the score, from 0 up to the measure count.
    auto to44 = [](const TNvx4SimpleBuffer& m, TNvx4ABCTextReplaceItems& i) {
        return m.ChangeMeter_24To44_FromMeasureRange(TQkRange::Create(0, m.Measure_GetCount()), i);
    };
    auto to24 = [](const TNvx4SimpleBuffer& m, TNvx4ABCTextReplaceItems& i) {
        return m.ChangeMeter_44To24_FromMeasureRange(TQkRange::Create(0, m.Measure_GetCount()), i);
    };
    // Four measures of two quarters are paired, so the barlines behind the first and the third go.
    // A measure that already has four quarters is left alone, and the pairing starts again behind
    // it: "5 6" joins "7 1", not the measure before.
    const TCase cases[] = {
        {"four 2/4 measures: two barlines deleted", "1 2 | 3 4 | 5 6 | 7 1 | $", to44, "nnnn|nnnn|$"},
        {"a 4/4 measure keeps its barline and restarts the pairing", "1 2 3 4 | 5 6 | 7 1 | $", to44, "nnnn|nnnn|$"},
        {"four quarters: a barline before the third", "1 2 3 4 | $", to24, "nn|nn|$"},
        {"a 2/4 measure stays, the 4/4 one after it splits", "1 2 | 3 4 5 6 | $", to24, "nn|nn|nn|$"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(c.Plan(score.Model, items));
        EXPECT_EQ(KindsAfter(score, items), c.Kinds);
    }
}

TEST(DeletePlannerTest, SplittingAMeasureWritesABarline)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | $"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.ChangeMeter_44To24_FromMeasureRange(TQkRange::Create(0, 1), items));
    // The barline is put in with a space on each side, directly before the third note. Together
    // with the space already there, this gives two spaces before it.
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("1 2  | 3 4 | $"));
}

// ---------------------------------------------------------------------------
// Extracting parts

TEST(DeletePlannerTest, RunsOfEmptyLinesToDelete)
{
    TCompiledScore score(VoiceDoc("1 $\r $\r $\r2 $\r $"));
    ASSERT_EQ(score.Model.Line_GetCount(), 5);
    EXPECT_EQ(score.Model.ExtractParts_GetLineRangeArrayToDelete(TQkRange::Create(0, 5), {1}, true),
              (std::vector<TQkRange>{TQkRange::Create(1, 2), TQkRange::Create(4, 1)}));
    // With the last argument false, the same lines give no ranges at all.
    EXPECT_TRUE(score.Model.ExtractParts_GetLineRangeArrayToDelete(TQkRange::Create(0, 5), {1}, false).empty());
    EXPECT_TRUE(score.Model.ExtractParts_GetLineRangeArrayToDelete(TQkRange::Create(3, 5), {}, true).empty());
}

} // namespace
