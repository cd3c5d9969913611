// Hand spacing and paragraph options: what the planners write, and where
// the symbols stand once the written text is laid out again.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Math.h"
#include "Nvx4.Basic.DocOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The distance from X to the nearest grid line.
float OffGrid(float X)
{
    const float step = GetAWGridStep();
    const float r = std::fmod(X, step);
    return std::min(r, step - r);
}

using TItemPlanner = std::function<bool(const TNvx4SimpleBuffer&, TrecNvx4ABCTextReplaceItem&)>;

// One symbol's plan on a voice: whether it agrees and the voice after it.
void ExpectItem(const char* AVoice, const TItemPlanner& APlan, bool bOk, const char* AExpected)
{
    TCompiledScore score(VoiceDoc(AVoice));
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_EQ(APlan(score.Model, item), bOk);
    if (bOk) {
        EXPECT_EQ(VoiceAfterPlan(score, {item}), QString::fromUtf8(AExpected));
    }
}

// Where the barlines of a line stand, from its first symbol.
std::vector<float> BarlineXs(const TNvx4SimpleBuffer& AModel, int32_t ALine)
{
    std::vector<float> xs;
    const float start = AModel.Basic_GetSymbol(AModel.Line_GetFirstBasicIndex(ALine))->GetPos().X;
    const TQkRange measures = AModel.Line_GetMeasureRange(ALine);
    for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m)
        xs.push_back(AModel.Basic_GetSymbol(AModel.Measure_GetBasicIndexRange(m).GetEndIndex())->GetPos().X - start);
    return xs;
}

} // namespace

TEST(SpacingPlannersTest, OneCoefficientKeepsAFloorAndUnlocks)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        TNvx4InlineChangeAction_AWCoef Action;
        float Value;
        bool bOk;
        const char* Expected;
    } cases[] = {
        {"a small step down from 0.05 stops at 0.01", "1{C:0.050} 2", nicaAWCoef_Decrease_Small, 0, true,
         "1{C:0.010} 2"},
        {"unlocking writes no coefficient", "1{C:0.050} 2", nicaAWCoef_Unlock, 0, true, "1 2"},
        {"a value locks it", "1 2", nicaAWCoef_SetToValue, 1.5f, true, "1{C:1.500} 2"},
        {"a zoom of a locked value", "1{C:2.000} 2", nicaAWCoef_Zoom, 0.5f, true, "1{C:1.000} 2"},
        {"a delta below zero keeps the floor", "1{C:1.000} 2", nicaAWCoef_Delta, -3, true, "1{C:0.010} 2"},
        {"no grid after the last symbol of a line", "1", nicaAWCoef_SetToNextGrid, 0, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectItem(c.Voice, [&](auto& m, auto& i) { return m.CanChangeAWCoef(0, c.Action, c.Value, i); }, c.bOk,
                   c.Expected);
    }
}

TEST(SpacingPlannersTest, TheGridActionsPutTheFollowingSymbolOnTheGrid)
{
    TCompiledScore score(VoiceDoc("1 2 3"));
    const float step = GetAWGridStep();
    for (const auto action : {nicaAWCoef_SetToNextGrid, nicaAWCoef_SetToPrevGrid}) {
        SCOPED_TRACE(action);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(score.Model.CanChangeAWCoef(0, action, 0, item));
        TCompiledScore after(ApplyPlan(score, {item}));
        const float x = after.Model.Basic_GetSymbol(1)->GetPos().X;
        EXPECT_LT(OffGrid(x), 0.02f);
        const float moved = x - score.Model.Basic_GetSymbol(1)->GetPos().X;
        EXPECT_GT(action == nicaAWCoef_SetToNextGrid ? moved : -moved, 0.05f * step);
    }

    // The following symbol 0.05 of a step before a grid line: the move
    // takes a whole step instead of that small hop.
    const float x1 = score.Model.Basic_GetSymbol(1)->GetPos().X;
    const float digit = score.Model.Basic_GetSymbol(0)->GetDigitSize().Width;
    const float target = (std::floor(x1 / step) + 2) * step - 0.05f * step;
    const float coef = (target - score.Model.Basic_GetSymbol(0)->GetPos().X) / digit;
    TCompiledScore near(VoiceDoc(qPrintable(QStringLiteral("1{C:%1} 2 3").arg(coef, 0, 'f', 6))));
    const float before = near.Model.Basic_GetSymbol(1)->GetPos().X;
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(near.Model.CanChangeAWCoef(0, nicaAWCoef_SetToNextGrid, 0, item));
    TCompiledScore after(ApplyPlan(near, {item}));
    EXPECT_NEAR(after.Model.Basic_GetSymbol(1)->GetPos().X - before, step, 0.02f);
}

TEST(SpacingPlannersTest, LockingALineToTheGridEndsEverySymbolOnAGridLine)
{
    TCompiledScore score(VoiceDoc("1 2_ 3_ 4 | 5. 6_ 7 | $ 1"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.CanLockAWCoefToGrid_Line(0, items));
    TCompiledScore after(ApplyPlan(score, items));
    const TQkRange line = after.Model.Line_GetBasicIndexRange(0);
    for (int32_t i = line.StartIndex + 1; i <= line.GetEndIndex(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(after.Model.Basic_GetSymbol(i - 1)->GetAWCoefIsLocked());
        // Each symbol ends where the next begins: on a grid line of the page.
        EXPECT_LT(OffGrid(after.Model.Basic_GetSymbol(i)->GetPos().X), 0.02f);
    }

    TCompiledScore justified(VoiceDoc("1 2 3 | $(True) 4"));
    EXPECT_FALSE(justified.Model.CanLockAWCoefToGrid_Line(0, items));
}

TEST(SpacingPlannersTest, AMeasureIsScaledOnlyWithinItsBounds)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5 6 7 1 | 2 3 4 5 |"));
    TNvx4ABCTextReplaceItems items;
    const TQkRange second = TQkRange::Create(1, 1);
    const float width = score.Model.Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(second);
    ASSERT_GT(width, 0);
    ASSERT_TRUE(score.Model.CanAdjustMeasureWidth_Range(second, 5, true, items));
    TCompiledScore wider(ApplyPlan(score, items));
    EXPECT_NEAR(wider.Model.Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(second), width + 5, 0.05f);

    // Factors of 10.5 and of about 0.05 are refused.
    EXPECT_FALSE(score.Model.CanAdjustMeasureWidth_Range(second, width * 9.5f, true, items));
    EXPECT_FALSE(score.Model.CanAdjustMeasureWidth_Range(second, -width * 0.95f, true, items));
    EXPECT_TRUE(items.empty());
}

TEST(SpacingPlannersTest, StretchingALineReachesTheRightEdgeOrIsRefused)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5 6 7 1 | $ 2"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.CanAdjustAllSymbolPosAtLineToJustifyLine_Line(0, true, items));
    TCompiledScore after(ApplyPlan(score, items));
    EXPECT_NEAR(after.Model.Layout_GetLineGapX_Line(0), 0, 0.3f);

    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.CanAdjustLastSymbolPosAtLineToJustifyLine(0, item));
    TCompiledScore last(ApplyPlan(score, {item}));
    EXPECT_NEAR(last.Model.Layout_GetLineGapX_Line(0), 0, 0.3f);

    // Nothing movable: every gap locked and the locks kept.
    TCompiledScore locked(VoiceDoc("1{C:1.000} 2{C:1.000} 3{C:1.000} | $ 4"));
    EXPECT_FALSE(locked.Model.CanAdjustAllSymbolPosAtLineToJustifyLine_Line(0, false, items));
    EXPECT_TRUE(locked.Model.CanAdjustAllSymbolPosAtLineToJustifyLine_Line(0, true, items));
}

TEST(SpacingPlannersTest, OnlyOverlappingBarlinesAreUnlocked)
{
    TCompiledScore score(VoiceDoc("1 |{C:0.050} 2 |{C:0.100} 3 |{C:0.050,None} 4"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.Layout_UnlockBarlineAW_WhenOverlap_Range(TQkRange::Create(0, 7), items));
    EXPECT_EQ(VoiceAfterPlan(score, items), QStringLiteral("1 | 2 |{C:0.100} 3 |{C:0,None} 4"));

    TCompiledScore plain(VoiceDoc("1 | 2 |{C:0.100} 3"));
    EXPECT_FALSE(plain.Model.Layout_UnlockBarlineAW_WhenOverlap_Range(TQkRange::Create(0, 5), items));
}

namespace {

// The score after AItems in place of AScore. The old score goes first: its
// drawing scopes must end before the new score's begin, or the new one's end
// would bring back the old score's measuring target.
void Recompile(std::unique_ptr<TCompiledScore>& AScore, const TNvx4ABCTextReplaceItems& AItems)
{
    const QString text = ApplyPlan(*AScore, AItems);
    AScore.reset();
    AScore = std::make_unique<TCompiledScore>(text);
}

} // namespace

TEST(SpacingPlannersTest, DotAndDashSpacingsKeepTheirFloors)
{
    // Large steps down end at the floors; with bKeepWidth the dotted note keeps its width.
    TNvx4ABCTextReplaceItems items;
    const float width = TCompiledScore(VoiceDoc("1. 2")).Model.Basic_GetAWCoef(0);
    auto dot = std::make_unique<TCompiledScore>(VoiceDoc("1. 2"));
    // Once at the floor nothing changes any more, and the planner says so.
    for (int k = 0; k < 8 && dot->Model.CanAdjustRightDotSpacingCoef(nicaAWCoef_Decrease_Large, 0, 0, true, items);
         ++k) {
        Recompile(dot, items);
    }
    const auto* dotted = dot->Model.Basic_GetSymbol(0)->GetControlOptionsPtr();
    EXPECT_FLOAT_EQ(dotted->AWCoef.RightLineSpacingCoefArray[0], 0.5f);
    EXPECT_NEAR(dotted->AWCoef.AWCoef, width, 0.002f);

    auto dash = std::make_unique<TCompiledScore>(VoiceDoc("1-- 2"));
    for (int k = 0;
         k < 8 && dash->Model.CanAdjustRightlineSpacingCoef(nicaAWCoef_Decrease_Large, 0, 0, 0, false, items); ++k) {
        Recompile(dash, items);
    }
    EXPECT_FLOAT_EQ(dash->Model.Basic_GetSymbol(0)->GetControlOptionsPtr()->AWCoef.RightLineSpacingCoefArray[0], 1.0f);

    // Not a dotted note, not a note with dashes, and the gap after the last dash kept wide.
    TCompiledScore plain(VoiceDoc("1 2"));
    EXPECT_FALSE(plain.Model.CanAdjustRightDotSpacingCoef(nicaAWCoef_Increase_Large, 0, 0, false, items));
    EXPECT_FALSE(plain.Model.CanAdjustRightlineSpacingCoef(nicaAWCoef_Increase_Large, 0, 0, 0, false, items));
    EXPECT_FALSE(dash->Model.CanAdjustRightlineSpacingCoef(nicaAWCoef_Increase_Large, 0, 5, 0, true, items));
}

TEST(SpacingPlannersTest, LocksAndUnlocksOfLinesAndSelections)
{
    TCompiledScore score(VoiceDoc("1 2 | 3{C:2.000} 4 | $ 5 6 |"));
    TNvx4ABCTextReplaceItems items;
    // The line's last symbol keeps its automatic width.
    ASSERT_TRUE(score.Model.CanLockAWCoef_Line(0, items));
    const QString locked = VoiceAfterPlan(score, items);
    EXPECT_TRUE(locked.contains(QStringLiteral("} | $ 5 6 |"))) << qPrintable(locked);
    EXPECT_EQ(locked.count(QStringLiteral("{C:")), 5);

    ASSERT_TRUE(score.Model.CanUnlockAWCoef_LineRange(TQkRange::Create(0, 2), items));
    EXPECT_EQ(VoiceAfterPlan(score, items), QStringLiteral("1 2 | 3 4 | $ 5 6 |"));

    // The selection planners want a selection and no highlight.
    TrecNvx4Selection selection;
    EXPECT_FALSE(score.Model.CanLockAWCoef_Selection(items, selection));
    score.Model.Selection_SetFromBasicIndexRange(TQkRange::Create(0, 2));
    EXPECT_TRUE(score.Model.CanLockAWCoef_Selection(items, selection));
    EXPECT_TRUE(selection.IsEmpty());
    score.Model.Highlight_SetToBasic(0);
    EXPECT_FALSE(score.Model.CanLockAWCoef_Selection(items, selection));
}

TEST(ParagraphPlannersTest, OptionsRewriteTheClosingReturnOrAddOne)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        const char* Expected;
    } cases[] = {
        {"the return written anew", "1 2 | $ 3 4 | $", "1 2 | $(True) 3 4 | $(True)"},
        {"a last paragraph without a return gets one", "1 2 | $ 3 4 |", "1 2 | $(True) 3 4 | $(True) "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(score.Model.CanChangeParagraphOptions_JustifyHorz_Range(TQkRange::Create(0, 2), true, items));
        EXPECT_EQ(VoiceAfterPlan(score, items), QString::fromUtf8(c.Expected));
    }

    // The indent leaves the other options as they were.
    TCompiledScore indented(VoiceDoc("1 2 | $(True,10.00) 3"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(indented.Model.CanRemoveParagraphIndent_Range(TQkRange::Create(0, 1), items));
    EXPECT_EQ(VoiceAfterPlan(indented, items), QStringLiteral("1 2 | $(True) 3"));
    EXPECT_FALSE(indented.Model.CanRemoveParagraphIndent_Range(TQkRange(), items));
}

TEST(SpacingPlannersTest, ScatteredBarlinesEvenTheMeasuresKeepTheWidthAndLineUpAcrossLines)
{
    // Two justified lines of four measures with different notes, then a last line.
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5_ 6_ 7_ 1_ 2_ 3_ 4_ 5_ | 6 - - - | 7 1 2 3 | $(True) "
                                  "1 - - - | 2 3 4 5 | 6_ 7_ 1_ 2_ 3 4 | 5 - 6 - | $(True) 1"));
    TNvx4ABCTextReplaceItems items;
    for (const int32_t line : {0, 1}) {
        TNvx4ABCTextReplaceItems lineItems;
        ASSERT_TRUE(score.Model.CanScatterBarlines_KeepWidth_Line(line, lineItems));
        ABCTextReplaceItems_AddItems(items, lineItems);
    }
    TCompiledScore after(ApplyPlan(score, items));
    for (const int32_t line : {0, 1}) {
        SCOPED_TRACE(line);
        const std::vector<float> before = BarlineXs(score.Model, line);
        const std::vector<float> xs = BarlineXs(after.Model, line);
        ASSERT_EQ(xs.size(), 4u);
        EXPECT_NEAR(xs.back(), before.back(), 0.1f);
        for (size_t k = 0; k < xs.size(); ++k)
            EXPECT_NEAR(xs[k], xs.back() * static_cast<float>(k + 1) / 4, 0.1f) << k;
        // Unevenly filled before, so the test shows a change.
        float widest = 0, narrowest = before.back();
        for (size_t k = 0; k < before.size(); ++k) {
            const float width = before[k] - (k == 0 ? 0 : before[k - 1]);
            widest = std::max(widest, width);
            narrowest = std::min(narrowest, width);
        }
        EXPECT_GT(widest - narrowest, 1.0f);
    }
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(BarlineXs(after.Model, 0)[k], BarlineXs(after.Model, 1)[k], 0.1f) << k;

    // A line of one measure has nothing to align.
    EXPECT_FALSE(score.Model.CanScatterBarlines_KeepWidth_Line(2, items));
    EXPECT_TRUE(items.empty());
}

TEST(SpacingPlannersTest, CaretStepsPutTheNextSymbolOrBarlineOnTheGrid)
{
    TCompiledScore score(VoiceDoc("1 2 3 | 4 5 6 | 7 1 2 |"));
    score.Model.InternalStatus.Selection.InitializeToEmpty(5, true);
    const int32_t caret = score.Model.GetCaretEditPos();
    for (const bool bKeepWidth : {false, true}) {
        SCOPED_TRACE(bKeepWidth);
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(score.Model.CanAdjustAWCoefToGrid_Caret(false, bKeepWidth, items));
        TCompiledScore after(ApplyPlan(score, items));
        EXPECT_LT(OffGrid(after.Model.Basic_GetSymbol(caret + 1)->GetPos().X), 0.02f);
        // With the width kept, the symbol after the next stays where it was.
        const float x2 = after.Model.Basic_GetSymbol(caret + 2)->GetPos().X;
        const float x2Before = score.Model.Basic_GetSymbol(caret + 2)->GetPos().X;
        if (bKeepWidth)
            EXPECT_NEAR(x2, x2Before, 0.02f);
        else
            EXPECT_GT(x2, x2Before + 0.01f);
    }

    // The caret measure's closing barline, with and without the next measure giving the step back.
    const int32_t measure = score.Model.GetMeasureIndexOfCaret();
    const int32_t barline = score.Model.Measure_GetBasicIndexRange(measure).GetEndIndex();
    const int32_t nextBarline = score.Model.Measure_GetBasicIndexRange(measure + 1).GetEndIndex();
    for (const bool bKeepWidth : {false, true}) {
        SCOPED_TRACE(bKeepWidth);
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(score.Model.CanAdjustMeasureWidthToGrid_Caret(true, true, bKeepWidth, items));
        TCompiledScore after(ApplyPlan(score, items));
        const float x = after.Model.Basic_GetSymbol(barline)->GetPos().X;
        EXPECT_LT(OffGrid(x), 0.05f);
        EXPECT_LT(x, score.Model.Basic_GetSymbol(barline)->GetPos().X);
        const float next = after.Model.Basic_GetSymbol(nextBarline)->GetPos().X;
        const float nextBefore = score.Model.Basic_GetSymbol(nextBarline)->GetPos().X;
        if (bKeepWidth)
            EXPECT_NEAR(next, nextBefore, 0.05f);
        else
            EXPECT_LT(next, nextBefore - 0.01f);
    }

    // A selection stops both.
    score.Model.Selection_SetFromBasicIndexRange(TQkRange::Create(0, 2));
    TNvx4ABCTextReplaceItems items;
    EXPECT_FALSE(score.Model.CanAdjustAWCoefToGrid_Caret(false, false, items));
    EXPECT_FALSE(score.Model.CanAdjustMeasureWidthToGrid_Caret(false, true, false, items));
}

TEST(ParagraphPlannersTest, TheIndentStepsByTheGridAndStopsAtNone)
{
    const QString step = QString::number(GetAWGridStep(), 'f', 2);
    TCompiledScore score(VoiceDoc("1 2 | $ 3 4 | $"));
    score.Model.InternalStatus.Selection.InitializeToEmpty(0, true);
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    ASSERT_TRUE(score.Model.CanAdjustParagraphIndent_Grid(false, items, selection));
    EXPECT_EQ(VoiceAfterPlan(score, items), QStringLiteral("1 2 | $(False,%1) 3 4 | $").arg(step));
    // Nothing to take away from a paragraph without an indent.
    EXPECT_FALSE(score.Model.CanAdjustParagraphIndent_Grid(true, items, selection));

    TCompiledScore indented(VoiceDoc(qPrintable(QStringLiteral("1 2 | $(False,%1) 3 4 | $").arg(step))));
    indented.Model.Selection_SetFromBasicIndexRange(TQkRange::Create(0, 5));
    ASSERT_TRUE(indented.Model.CanAdjustParagraphIndent_Grid(true, items, selection));
    EXPECT_EQ(VoiceAfterPlan(indented, items), QStringLiteral("1 2 | $ 3 4 | $"));
}

TEST(ParagraphPlannersTest, ASetIndentGoesToEverySelectedParagraphAndRefusesWhatChangesNothing)
{
    TCompiledScore score(VoiceDoc("1 2 | $(False,3.00) 3 4 | $ 5 6 | $"));
    score.Model.Selection_SetFromBasicIndexRange(TQkRange::Create(0, 5));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    const struct {
        const char* Name;
        float Value;
        const char* Voice; // nullptr: refused
    } rows[] = {
        {"a new indent on both", 7.5f, "1 2 | $(False,7.50) 3 4 | $(False,7.50) 5 6 | $"},
        {"none", 0.0f, "1 2 | $ 3 4 | $ 5 6 | $"},
        {"negative", -1.0f, nullptr},
        {"not a number", std::nanf(""), nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const bool bDone = score.Model.CanSetParagraphIndent_Selection(row.Value, items, selection);
        ASSERT_EQ(bDone, row.Voice != nullptr);
        if (bDone) {
            EXPECT_EQ(VoiceAfterPlan(score, items), QString::fromLatin1(row.Voice));
            EXPECT_TRUE(selection.IsEmpty());
        }
    }
    // The caret's paragraph alone without a selection; its own indent again changes nothing.
    score.Model.InternalStatus.Selection.InitializeToEmpty(0, true);
    EXPECT_FALSE(score.Model.CanSetParagraphIndent_Selection(3.0f, items, selection));
    ASSERT_TRUE(score.Model.CanSetParagraphIndent_Selection(4.0f, items, selection));
    EXPECT_EQ(VoiceAfterPlan(score, items), QStringLiteral("1 2 | $(False,4.00) 3 4 | $ 5 6 | $"));
}
