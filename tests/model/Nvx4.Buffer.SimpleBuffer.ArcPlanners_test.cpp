/*
 * Checks how arcs and tuplets over notes are added, toggled, extended, retyped and deleted, and
 * how they are looked up by their ends. In the planner tests a small voice is compiled into a
 * model, a planner is asked whether the edit is possible, and the text items it fills are applied
 * to give a new voice to compare. A refused edit is expected to return false. Ranges are given in
 * basic symbol indexes, which count barlines and line breaks as well as notes.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both ends are included, and they are symbol indexes in spite of the name: in "1_ 2_ | 3_" the
// range 0 to 3 covers three notes and a barline.
TQkRange Notes(int32_t AFirst, int32_t ALast) { return TQkRange::Create2(AFirst, ALast); }

} // namespace

TEST(ArcPlannerTest, NewArcsNestWithTheArcsThereAndNeverCrossThem)
{
    // The inner lambda copies the two ends, since the parameters are gone by the time the case is
    // run. The false asks for a plain arc; true asks for a tuplet.
    auto add = [](int32_t AFirst, int32_t ALast) {
        return [=](TNvx4SimpleBuffer& m, TNvx4ABCTextReplaceItems& i) { return m.CanAddArc_Range(Notes(AFirst, ALast), false, i); };
    };
    // Two arcs may nest or touch but not overlap in part: over (1 2 3), indexes 0 to 2, a range 1
    // to 3 starts inside and ends outside, so it is refused. Touching works in text because a
    // closing bracket doesn't close one opened on the same note: in "(1 (2) 3)" the arcs are 1 to
    // 2 and 2 to 3. With a common start the longer arc's bracket comes first. The tuplet number
    // counts notes, so the barline leaves it at 3.
    RunVoicePlanCases({
        {"from a note to itself", "1 2 3", add(1, 1), false, ""},
        {"crossing an arc", "(1 2 3) 4", add(1, 3), false, ""},
        {"crossing from inside", "1 (2 3 4)", add(0, 2), false, ""},
        {"an arc with the same ends", "(1 2) 3", add(0, 1), false, ""},
        {"ending on a barline", "1 2 |", add(0, 2), false, ""},
        {"around an arc", "1 (2 3) 4", add(0, 3), true, "(1 (2 3) 4)"},
        {"inside an arc", "(1 2 3 4)", add(1, 2), true, "(1 (2 3) 4)"},
        {"sharing an end", "(1 2) 3", add(1, 2), true, "(1 (2) 3)"},
        {"longer where a shorter starts: opens outside it", "(1 2) 3", add(0, 2), true, "((1 2) 3)"},
        {"shorter than the arc starting there: opens nearest the note", "(1 2 3)", add(0, 1), true, "((1 2) 3)"},
        {"a tuplet mark counts the notes", "1_ 2_ | 3_", [](auto& m, auto& i) { return m.CanAddArc_Range(Notes(0, 3), true, i); },
         true, "{(3}1_ 2_ | 3_)"},
    });
}

TEST(ArcPlannerTest, ToggleRemovesTheArcOnTheRangeEndsAndAddsItBack)
{
    // The arc has exactly the ends of the range, so toggling takes both of its brackets away.
    TCompiledScore with(VoiceDoc("(1 2 3)"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(with.Model.CanToggleArc_Range(Notes(0, 2), false, items));
    EXPECT_EQ(VoiceAfterPlan(with, items), "1 2 3");

    TCompiledScore without(VoiceDoc("1 2 3"));
    ASSERT_TRUE(without.Model.CanToggleArc_Range(Notes(0, 2), false, items));
    EXPECT_EQ(VoiceAfterPlan(without, items), "(1 2 3)");
    // The second plan starts from the same untouched voice and reuses the list. The text below has
    // no trace of the plain arc, so the earlier items don't pile up.
    ASSERT_TRUE(without.Model.CanToggleArc_Range(Notes(0, 2), true, items));
    EXPECT_EQ(VoiceAfterPlan(without, items), "{(3}1 2 3)");

    // Toggling keeps the rule for adding: an arc can't end on a barline.
    TCompiledScore barlineEnd(VoiceDoc("1 2 |"));
    EXPECT_FALSE(barlineEnd.Model.CanToggleArc_Range(Notes(0, 2), false, items));
}

TEST(ArcPlannerTest, ArcsFromANoteReachTheNearestNoteAndExtendOneNoteAtATime)
{
    // For CanExtendArc_FromBasicIndex the first flag lets the arc cross a line end and the second
    // turns the direction. The index names the end that stays: going forward it is the start of
    // the arc, going backward its last note. In "1 (2 3)" index 2 stays and the start moves from 1
    // to 0. When two arcs open on the note, the request is refused.
    RunVoicePlanCases({
        {"forward over a barline", "1 | 2", [](auto& m, auto& i) { return m.CanAddArc_From_Forward(0, i); }, true, "(1 | 2)"},
        {"backward", "1 2", [](auto& m, auto& i) { return m.CanAddArc_From_Backward(1, i); }, true, "(1 2)"},
        {"not where one starts", "(1 2) 3", [](auto& m, auto& i) { return m.CanAddArc_From_Forward(0, i); }, false, ""},
        {"extended forward", "(1 2) 3", [](auto& m, auto& i) { return m.CanExtendArc_FromBasicIndex(0, false, false, i); },
         true, "(1 2 3)"},
        {"extended backward", "1 (2 3)", [](auto& m, auto& i) { return m.CanExtendArc_FromBasicIndex(2, false, true, i); },
         true, "(1 2 3)"},
        // "(1 (2)" pairs as (1 2) and (2 .. 4): the end skips 3, where it would cross.
        {"extended past a note where it would cross", "(1 (2) 3 4)",
         [](auto& m, auto& i) { return m.CanExtendArc_FromBasicIndex(0, false, false, i); }, true, "(1 (2 3 4))"},
        {"past the line end, not crossing lines", "1 (2 3) $ 4",
         [](auto& m, auto& i) { return m.CanExtendArc_FromBasicIndex(1, false, false, i); }, false, ""},
        {"past the line end, crossing lines", "1 (2 3) $ 4",
         [](auto& m, auto& i) { return m.CanExtendArc_FromBasicIndex(1, true, false, i); }, true, "1 (2 3 $ 4)"},
        {"two arcs start there", "((1 2) 3) 4",
         [](auto& m, auto& i) { return m.CanExtendArc_FromBasicIndex(0, true, false, i); }, false, ""},
    });
}

// Typed is how many notes were just entered, counted back from the end of the voice.
TEST(ArcPlannerTest, TypedQuartersFromAFullBeatBecomeATuplet)
{
    // The typed quarters are shortened to fit one beat: five become sixteenths, three or two
    // become eighths. With "1 2 3 4 5" and 2 typed, the first three notes stay as they are.
    // Refused are a run that starts after a lone eighth, and so off the beat, a single note, and a
    // run that isn't made of quarters throughout.
    struct TCase {
        const char* Voice;
        int32_t Typed;
        bool bOk;
        const char* Expected;
    } cases[] = {
        {"1 2 3 4 5", 5, true, "{(5}1__ 2__ 3__ 4__ 5__)"},
        {"1 2 3", 3, true, "{(3}1_ 2_ 3_)"},
        {"1 2 3 4 5", 2, true, "1 2 3 {(2}4_ 5_)"},
        {"1_ 2 3 4 5 6", 5, false, ""},
        {"1 2", 1, false, ""},
        {"1 2_", 2, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TCompiledScore score(VoiceDoc(c.Voice));
        const int32_t last = score.Model.Basic_GetLast();
        // The selection is empty and sits at the last symbol, the place where typing would have
        // left the caret. The planner reads this together with TypedNoteCount, so both must be set
        // before the call.
        score.Model.InternalStatus.Selection.InitializeToEmpty(last, true);
        score.Model.InternalStatus.TypedNoteCount = c.Typed;
        TNvx4ABCTextReplaceItems items;
        ASSERT_EQ(score.Model.CanAddTupletArc_Caret(items), c.bOk);
        if (c.bOk) {
            EXPECT_EQ(VoiceAfterPlan(score, items), QString::fromUtf8(c.Expected));
        }
    }
}

TEST(ArcPlannerTest, TupletsAreWrittenOverARangeOrRetypeItsArc)
{
    // Here the number is taken as given instead of being counted: the arc over three notes is
    // retyped to 5. An arc already on these ends is changed in place, so no second one is added.
    RunVoicePlanCases({
        {"a new tuplet arc", "1 2 3",
         [](auto& m, auto& i) { return m.CanAddOrReplaceArcWithTupletArc_FromBasicIndexRange(Notes(0, 2), 3, i); }, true,
         "{(3}1 2 3)"},
        {"the arc there retyped", "(1 2 3)",
         [](auto& m, auto& i) { return m.CanAddOrReplaceArcWithTupletArc_FromBasicIndexRange(Notes(0, 2), 5, i); }, true,
         "{(5}1 2 3)"},
    });
    // The two checks can differ on one range: over two notes with a barline between them a plain
    // arc is possible and a tuplet isn't.
    TCompiledScore score(VoiceDoc("1 | 2"));
    EXPECT_TRUE(score.Model.CanAddArc(Notes(0, 2)));
    EXPECT_FALSE(score.Model.CanAddTupletArc(Notes(0, 2)));
}

TEST(ArcPlannerTest, DeletingTakesTheInnermostArcAndKeepsTuplets)
{
    // Index 1 in "(1 (2 3) 4)" lies inside the outer arc and starts the inner one, and the inner
    // one goes. An arc that merely ends on the index doesn't count, so "(1 2) 3" is refused there.
    RunVoicePlanCases({
        {"all arcs, tuplets kept", "(1 2) {(3}3_ 4_ 5_) (6 7)", [](auto& m, auto& i) { return m.CanDeleteArc_All(i); }, true,
         "1 2 {(3}3_ 4_ 5_) 6 7"},
        {"nothing but tuplets", "{(3}1_ 2_ 3_)", [](auto& m, auto& i) { return m.CanDeleteArc_All(i); }, false, ""},
        {"the innermost passing by", "(1 (2 3) 4)",
         [](auto& m, auto& i) { return m.CanDeleteArc_FromInternalBasicIndex(1, i); }, true, "(1 2 3 4)"},
        {"not one ending there", "(1 2) 3", [](auto& m, auto& i) { return m.CanDeleteArc_FromInternalBasicIndex(1, i); },
         false, ""},
    });
}

TEST(ArcPlannerTest, ArcInfoIsRewrittenOnTheArcSymbol)
{
    TCompiledScore score(VoiceDoc("(1 2) 3"));
    TNvx4SimpleBuffer& model = score.Model;
    // The editing calls want the index of the attached symbol, not the position in ArcInfoArray,
    // so the layout entry is used to look it up.
    const int32_t arc = model.Layout().ArcInfoArray[0].GetAttachIndex();
    ASSERT_TRUE(model.Attach_IsArc(arc));
    TrecNvx4ArcABCInfo info;
    info.TupletNumber = 3;
    TNvx4ABCTextReplaceItems items;
    // The number from info is written even though the arc covers two notes.
    ASSERT_TRUE(model.CanEditSymbol_Arc(setChange, arc, info, items));
    EXPECT_EQ(VoiceAfterPlan(score, items), "{(3}1 2) 3");
    // The index is still good because the plan before was applied to the text alone and the model
    // still holds the plain arc. Removing it drops both brackets; setAdd is refused below.
    ASSERT_TRUE(model.CanEditSymbol_Arc(setRemove, arc, info, items));
    EXPECT_EQ(VoiceAfterPlan(score, items), "1 2 3");
    EXPECT_FALSE(model.CanEditSymbol_Arc(setAdd, arc, info, items));

    // The highlight variant keeps the highlight on the arc.
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(arc);
    // This variant fills a single item and also returns the highlight to set after the edit, which
    // must point at the same arc.
    TrecNvx4ABCTextReplaceItem item;
    TrecNvx4Highlight highlight;
    ASSERT_TRUE(model.CanSetArcABCInfo_Highlight(info, item, highlight));
    EXPECT_EQ(highlight.AttachIndex, arc);
}

TEST(ArcQueryTest, ArcsAreFoundByTheirEnds)
{
    // The arcs are 0 to 4, 0 to 1 and 3 to 4 in symbol indexes.
    TCompiledScore score(VoiceDoc("((1 2) 3 (4 5)) 6"));
    const TNvx4SimpleBuffer& model = score.Model;
    EXPECT_EQ(model.GetArcCountStartsFrom(0), 2);
    EXPECT_EQ(model.GetArcCountEndsFrom(4), 2);
    EXPECT_EQ(model.GetArcCountStartsFrom(1), 0);
    // The queries return positions in ArcInfoArray. They are turned into end or start indexes so
    // that the test doesn't depend on how that array is ordered.
    const auto ends = [&](const std::vector<int32_t>& AArcs) {
        std::vector<int32_t> result;
        for (const int32_t arc : AArcs)
            result.push_back(model.Layout().ArcInfoArray[arc].BasicIndexRange.GetEndIndex());
        return result;
    };
    const auto starts = [&](const std::vector<int32_t>& AArcs) {
        std::vector<int32_t> result;
        for (const int32_t arc : AArcs)
            result.push_back(model.Layout().ArcInfoArray[arc].BasicIndexRange.StartIndex);
        return result;
    };
    // The order of the results matters and differs: arcs from a common start come shortest first,
    // arcs to a common end come longest first, and arcs passing a note come innermost first.
    EXPECT_EQ(ends(model.ArcInfoArray_GetArcArray_StartsFrom(0)), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(starts(model.ArcInfoArray_GetArcArray_EndsFrom(4)), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(starts(model.ArcInfoArray_GetArcsPassBy(3)), (std::vector<int32_t>{3, 0}));
    // The ends are given with the later one first and the arc from 3 to 4 is still found. Its
    // position is left open, while a pair of ends without an arc gives -1.
    EXPECT_GE(model.ArcInfoArray_BasicIndexOf(4, 3), 0);
    EXPECT_EQ(model.ArcInfoArray_BasicIndexOf(Notes(1, 3)), -1);
}
