/*
 * Checks the planners that turn an edit of a volta or an articulation into replacements in the
 * score's text. A planner returns false when it refuses an edit; otherwise it fills replacement
 * items, and the voice text that results from them is compared with the expected one. The table
 * tests pass each planner as a callback together with a voice, while the others compile a score
 * themselves, because they need the attach index of a symbol, a caret or a highlight before they
 * can ask for a plan.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Symbol.Articulation.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both ends are inclusive, so Measures(1, 1) is measure 1 alone.
TQkRange Measures(int32_t AFirst, int32_t ALast) { return TQkRange::Create2(AFirst, ALast); }

// A volta added over measures by the add worker.
auto AddVolta(TQkRange AMeasures, bool bRemoveDuplicate)
{
    // The -1 stands where an existing volta's attach index would go: an added volta is placed by
    // its measures instead.
    return [=](TNvx4SimpleBuffer& m, TNvx4ABCTextReplaceItems& i) {
        return m.CanEditFangZi_MeasureRange(setAdd, AMeasures, -1, QStringLiteral("1."), i, bRemoveDuplicate);
    };
}

// An articulation added to one symbol by the worker.
auto AddArticulation(int32_t AIndex, TNvx4Articulation AValue, bool bRemoveDuplicate)
{
    return [=](TNvx4SimpleBuffer& m, TNvx4ABCTextReplaceItems& i) {
        TrecNvx4ABCTextReplaceItem item;
        if (!m.CanEditArticulation(setAdd, AIndex, -1, AValue, item, bRemoveDuplicate))
            return false;
        // The worker fills a single item, which joins the list only on success, so a refusal adds
        // nothing to the plan.
        i.push_back(item);
        return true;
    };
}

} // namespace

// An added mark is written on the barline before its first measure, which is why measure 0 is
// refused. With bRemoveDuplicate, a request for exactly the measures of an existing volta removes
// it; one that merely overlaps is refused even then. In the last case measure 1 already closes
// with ":|", so a volta over measures 1 to 2 would run past a barline that can end it.
TEST(VoltaPlannerTest, AVoltaStartsAfterMeasureZeroAndEndsWhereABarlineCanEndOne)
{
    // Measures: 0 "1 |", 1 "2 :|", 2 "3 |]".
    RunVoicePlanCases({
        {"over measure 1", "1 | 2 :| 3 |]", AddVolta(Measures(1, 1), false), true, "1 |[1. 2 :| 3 |]"},
        {"over measure 0", "1 :| 2 :| 3 |]", AddVolta(Measures(0, 0), false), false, ""},
        {"ending on a plain barline", "1 | 2 | 3 |]", AddVolta(Measures(1, 1), false), false, ""},
        {"over exactly one there, removing duplicates", "1 |[1. 2 :| 3 |]", AddVolta(Measures(1, 1), true), true,
         "1 | 2 :| 3 |]"},
        {"over exactly one there", "1 |[1. 2 :| 3 |]", AddVolta(Measures(1, 1), false), false, ""},
        {"overlapping one", "1 |[1. 2 | 3 :| 4 |]", AddVolta(Measures(2, 2), true), false, ""},
        {"the adder ends at the first barline that can end it", "1 | 2 | 3 :| 4 |]",
         [](auto& m, auto& i) { return m.CanAddFangZi_FromMeasureRange(Measures(1, 2), QStringLiteral("1."), i); }, true,
         "1 |[1. 2 | 3 :| 4 |]"},
        {"not past a barline that can end it", "1 | 2 :| 3 :| 4 |]",
         [](auto& m, auto& i) { return m.CanAddFangZi_FromMeasureRange(Measures(1, 2), QStringLiteral("1."), i); }, false,
         ""},
    });
}

TEST(VoltaPlannerTest, AVoltaAfterAnotherTakesTheNextVerseNumber)
{
    TCompiledScore score(VoiceDoc("1 |[1. 2 :| 3 |]"));
    TNvx4SimpleBuffer& model = score.Model;
    // Measure 2 follows the volta "1." and gets 2; measure 1 has no volta before it and gets 1.
    EXPECT_EQ(model.FangZi_GetNewVerseNumber_FromStartMeasure(2), 2);
    EXPECT_EQ(model.FangZi_GetNewVerseNumber_FromStartMeasure(1), 1);
    // The caret right of measure 1's closing barline starts the new volta at measure 2.
    model.InternalStatus.Selection.InitializeToEmpty(3, true);
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(model.CanAddFangZi_FromCaret_AutoVerseNumber(items));
    EXPECT_EQ(VoiceAfterPlan(score, items), "1 |[1. 2 :|[2. 3 |]");

    TCompiledScore two(VoiceDoc("1 |[1.2. 2 :| 3 |]"));
    EXPECT_EQ(two.Model.FangZi_GetNewVerseNumber_FromStartMeasure(2), 3);
}

TEST(VoltaPlannerTest, AVoltaIsChangedOrRemovedThroughItsOwnText)
{
    TCompiledScore score(VoiceDoc("1 |[1. 2 :| 3 |]"));
    TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Layout().FangZiInfoArray.size(), 1u);
    const int32_t volta = model.Layout().FangZiInfoArray[0].GetAttachIndex();
    TNvx4ABCTextReplaceItems items;
    // A change finds the volta by its attach index, so the measure range stays empty.
    ASSERT_TRUE(model.CanEditFangZi_MeasureRange(setChange, {}, volta, QStringLiteral("1.3."), items, false));
    EXPECT_EQ(VoiceAfterPlan(score, items), "1 |[1.3. 2 :| 3 |]");
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(volta);
    // This is a local copy that the planner also writes to: a planned removal empties it, since
    // the symbol it pointed to goes away.
    TrecNvx4Highlight highlight = model.Highlight_Get();
    ASSERT_TRUE(model.CanChangeOrRemoveFangZi_Highlight(setRemove, QString(), items, highlight));
    EXPECT_EQ(VoiceAfterPlan(score, items), "1 | 2 :| 3 |]");
    EXPECT_TRUE(highlight.IsEmpty());
    EXPECT_FALSE(model.CanChangeOrRemoveFangZi_Highlight(setAdd, QStringLiteral("2."), items, highlight));
}

// A refused edit expects an empty text. The range planner differs from the single edit: the rest
// at index 1 refuses the articulation, yet the call succeeds with the two notes around it.
TEST(ArticulationPlannerTest, ArticulationsAreAddedRemovedAndRefusedPerNote)
{
    RunVoicePlanCases({
        {"a fermata on a rest", "0 1", AddArticulation(0, mfsaYanYin, false), true, "{YanYin}0 1"},
        {"another articulation on a rest", "0 1", AddArticulation(0, mfsaDunYin, false), false, ""},
        {"appended to the note's list", "{DunYin}1", AddArticulation(0, mfsaZhongYin, false), true, "{DunYin,ZhongYin}1"},
        {"one the note has, removing duplicates", "{DunYin,ZhongYin}1", AddArticulation(0, mfsaDunYin, true), true,
         "{ZhongYin}1"},
        {"one the note has", "{DunYin}1", AddArticulation(0, mfsaDunYin, false), false, ""},
        {"on a barline", "1 |", AddArticulation(1, mfsaDunYin, false), false, ""},
        {"over a range, skipping what refuses", "1 0 2",
         [](auto& m, auto& i) { return m.CanAddArticulation_Range(TQkRange::Create2(0, 2), mfsaBoYin, true, i); }, true,
         "{BoYin}1 0 {BoYin}2"},
    });
}

TEST(ArticulationPlannerTest, AnArticulationSymbolIsChangedOrRemovedOnItsNote)
{
    TCompiledScore score(VoiceDoc("{DunYin,ZhongYin}1 2"));
    TNvx4SimpleBuffer& model = score.Model;
    int32_t accent = -1;
    for (int32_t k = 0; k < model.Attach_GetCount(); ++k)
        if (model.Attach_IsArticulation(k) &&
            Symbol_As<TNvx4SymbolArticulation>(model.Attach_GetSymbol(k))->GetArticulation() == mfsaZhongYin)
            accent = k;
    // The index stays -1 if no such articulation was found, and the edits below address the symbol
    // by it.
    ASSERT_GE(accent, 0);
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(model.CanEditArticulation(setChange, -1, accent, mfsaYanYin, item, false));
    EXPECT_EQ(VoiceAfterPlan(score, {item}), "{DunYin,YanYin}1 2");
    ASSERT_TRUE(model.CanEditArticulation(setRemove, -1, accent, mfsaYanYin, item, false));
    EXPECT_EQ(VoiceAfterPlan(score, {item}), "{DunYin}1 2");
    // This must come before the highlight is set: with nothing highlighted there is nothing to
    // remove. Once the symbol is highlighted, removing is accepted and adding is still refused.
    EXPECT_FALSE(model.CanChangeOrRemoveArticulation_Highlight(setRemove, mfsaYanYin, item));
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(accent);
    EXPECT_FALSE(model.CanChangeOrRemoveArticulation_Highlight(setAdd, mfsaYanYin, item));
    EXPECT_TRUE(model.CanChangeOrRemoveArticulation_Highlight(setRemove, mfsaYanYin, item));
}
