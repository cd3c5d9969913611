// The arcs of the voice: pairing the marks, depths, ties, tuplet
// durations, pass types, and the arc symbols placed over the notes.

#include "ModelTestSupport.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Arc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float Eps = 0.001f;

// Copies the ranges in stored order, so comparing the result with a list checks the order of the
// arcs as well as their extent.
std::vector<TQkRange> ArcRanges(const TNvx4SimpleBuffer& AModel)
{
    std::vector<TQkRange> ranges;
    for (const TrecNvx4ArcInfoItem& arc : AModel.Layout().ArcInfoArray)
        ranges.push_back(arc.BasicIndexRange);
    return ranges;
}

const TNvx4SymbolArc* ArcSymbol(const TNvx4SimpleBuffer& AModel, int32_t AAttachIndex)
{
    return Symbol_As<TNvx4SymbolArc>(AModel.Attach_GetSymbol(AAttachIndex));
}

} // namespace

TEST(SimpleBufferArcsTest, MarksPairLikeBracketsInTheOrderOfTheirEnds)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        // Ranges of basic symbol indices, both ends included, listed in the order in which the
        // arcs close.
        std::vector<TQkRange> Arcs;
    };
    // In the first case the starts wait on symbols 0 and 1; the end on symbol 2 takes the latest
    // start and gives (1, 2), then the end on symbol 3 takes the one left and gives (0, 3). A mark
    // without a partner yields no arc. A barline takes an index of its own, so "(1 | 2)" runs from
    // 0 to 2.
    const TCase cases[] = {
        {"starts on notes 1 and 2, ends on 3 and 4", "(1 (2 3) 4)",
         {TQkRange::Create2(1, 2), TQkRange::Create2(0, 3)}},
        {"an end with no start before it", "1) (2 3)", {TQkRange::Create2(1, 2)}},
        {"a start never closed", "(1 (2 3)", {TQkRange::Create2(1, 2)}},
        {"two starts on one note", "((1 2) 3)", {TQkRange::Create2(0, 1), TQkRange::Create2(0, 2)}},
        {"an arc ending where the next starts", "(1 (2) 3)", {TQkRange::Create2(0, 1), TQkRange::Create2(1, 2)}},
        {"across a barline", "(1 | 2)", {TQkRange::Create2(0, 2)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        EXPECT_EQ(ArcRanges(score.Model), c.Arcs);
        EXPECT_EQ(score.Model.Layout().ArcRangeArray, c.Arcs);
    }
}

TEST(SimpleBufferArcsTest, TheShorterArcAtANoteHasDepthZero)
{
    // Both arcs start on symbol 0, so their start depths must differ; the one reaching less far
    // gets 0.
    TCompiledScore starts(VoiceDoc("((1 2) 3)"));
    ASSERT_EQ(starts.Model.Layout().ArcInfoArray.size(), 2u);
    EXPECT_EQ(starts.Model.Layout().ArcInfoArray[0].Depth_Start, 0); // (0, 1)
    EXPECT_EQ(starts.Model.Layout().ArcInfoArray[1].Depth_Start, 1); // (0, 2)
    TCompiledScore ends(VoiceDoc("(1 (2 3))"));
    ASSERT_EQ(ends.Model.Layout().ArcInfoArray.size(), 2u);
    EXPECT_EQ(ends.Model.Layout().ArcInfoArray[0].BasicIndexRange, TQkRange::Create2(1, 2));
    EXPECT_EQ(ends.Model.Layout().ArcInfoArray[0].Depth_End, 0);
    EXPECT_EQ(ends.Model.Layout().ArcInfoArray[1].Depth_End, 1);
    // Each arc reads what its own start mark says: the outer one is the tuplet.
    TCompiledScore marks(VoiceDoc("{(3}(1_ 2_) 3_)"));
    ASSERT_EQ(marks.Model.Layout().ArcInfoArray.size(), 2u);
    // The order is that of the ends: the plain arc closes on the second note and comes first,
    // though the tuplet's start mark is written before its own.
    EXPECT_EQ(marks.Model.Layout().ArcInfoArray[0].ABCInfo.TupletNumber, 0);
    EXPECT_EQ(marks.Model.Layout().ArcInfoArray[1].ABCInfo.TupletNumber, 3);
}

TEST(SimpleBufferArcsTest, AnArcOverTwoNotesOfOnePitchIsATieUnlessATuplet)
{
    struct TCase {
        const char* Voice;
        bool bTie;
    };
    // The arc must join exactly two notes, and they must match. The dash and barline in "(1- | 1)"
    // do not count as notes, two equal chords count like two equal notes, a third note makes a
    // slur, and a tuplet mark rules out a tie even over equal pitches.
    const TCase cases[] = {
        {"(1 1)", true},       {"(1- | 1)", true},  {"{(3}1 1)", false},
        {"(1 2)", false},      {"(1 1 1)", false},  {"([13] [13])", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TCompiledScore score(VoiceDoc(c.Voice));
        ASSERT_EQ(score.Model.Layout().ArcInfoArray.size(), 1u);
        EXPECT_EQ(score.Model.Layout().ArcInfoArray[0].bTie, c.bTie);
    }
}

TEST(SimpleBufferArcsTest, SymbolsKnowWhetherArcsStartEndOrPassOverThem)
{
    TCompiledScore score(VoiceDoc("(1 2 (3 4) 5) 6"));
    const TNvx4SimpleBuffer& model = score.Model;
    // Reads the set of pass types of one symbol, which may hold several at once: symbol 2 starts
    // the inner arc while the outer one, from 0 to 4, passes over it.
    auto passes = [&](int32_t i) { return model.Basic_GetSymbol(i)->CalcInfo.Arc; };
    EXPECT_TRUE(passes(0).Contains(aptStart));
    EXPECT_FALSE(passes(0).Contains(aptPass));
    EXPECT_TRUE(passes(1).Contains(aptPass));
    EXPECT_TRUE(passes(2).Contains(aptStart));
    EXPECT_TRUE(passes(2).Contains(aptPass));
    EXPECT_TRUE(passes(3).Contains(aptEnd));
    EXPECT_TRUE(passes(3).Contains(aptPass));
    EXPECT_TRUE(passes(4).Contains(aptEnd));
    EXPECT_FALSE(passes(4).Contains(aptPass));
    EXPECT_TRUE(passes(5).IsEmpty());
}

TEST(SimpleBufferArcsTest, TupletsShareTheirWrittenLengthOrTakeTheTupletValue)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::vector<float> DVs;
        float MeasureSum;
    };
    // A quarter note counts 1, so three eighths in a triplet get 1.0 / 3 each. Under 6/8 the
    // duplet's two eighths fill the time of three, 1.5 / 2 = 0.75, and the measure sums to 2 *
    // 0.75 + 3 * 0.5 = 3.0. The leading 0 in the 6/8 rows belongs to the meter, which is a symbol
    // of its own.
    const TCase cases[] = {
        {"written duration 2 over three eighths", "{(3:2}1_ 2_ 3_) |", {1.0f / 3, 1.0f / 3, 1.0f / 3}, 1.0f},
        {"triplet eighths under 4/4", "{(3}1_ 2_ 3_) 4 |", {1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f}, 2.0f},
        // Under a compound meter the tuplet value again (triplets keep theirs),
        // and the measure summed again with it.
        {"triplet eighths under 6/8", "6/8 {(3}1_ 2_ 3_) 4_ 5_ 6_ |", {0, 1.0f / 3, 1.0f / 3, 1.0f / 3, 0.5f, 0.5f, 0.5f}, 2.5f},
        {"duplet eighths under 6/8", "6/8 {(2}1_ 2_) 4_ 5_ 6_ |", {0, 0.75f, 0.75f, 0.5f, 0.5f, 0.5f}, 3.0f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        for (size_t i = 0; i < c.DVs.size(); ++i)
            EXPECT_NEAR(score.Model.Basic_GetDV(static_cast<int32_t>(i)), c.DVs[i], Eps) << "symbol " << i;
        EXPECT_NEAR(score.Model.Measure_GetDVSum(0), c.MeasureSum, Eps);
    }
}

TEST(SimpleBufferArcsTest, ABadTupletArcBeforeATupletLeavesTheTupletItsValues)
{
    TCompiledScore score(VoiceDoc("1 {(3}2_ 3_ 4_)"));
    TNvx4SimpleBuffer& model = score.Model;
    std::vector<TrecNvx4ArcInfoItem>& arcs = TNvx4SimpleBufferTestAccess::Layout(model).ArcInfoArray;
    ASSERT_EQ(arcs.size(), 1u);
    // A copy of the real tuplet that keeps its tuplet number, so only the range makes it bad.
    TrecNvx4ArcInfoItem bad = arcs[0];
    for (const TQkRange& range : {TQkRange::Invalid(), TQkRange::Create(1, 0)}) {
        SCOPED_TRACE(range.StartIndex);
        bad.BasicIndexRange = range;
        // The bad arc goes ahead of the good one in the model's own list, which the update below
        // reads.
        arcs.insert(arcs.begin(), bad);
        // Clears the durations left from compiling; otherwise the checks below would pass even if
        // the update set nothing.
        for (int32_t i = 0; i < model.Basic_GetCount(); ++i)
            TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(model, i)->CalcInfo.DV.DV = 0;
        TNvx4SimpleBufferTestAccess::Basic_UpdateDV(model);
        EXPECT_NEAR(model.Basic_GetDV(0), 1.0f, Eps);
        for (int32_t i = 1; i <= 3; ++i)
            EXPECT_NEAR(model.Basic_GetDV(i), 1.0f / 3, Eps);
        arcs.erase(arcs.begin());
    }
}

TEST(SimpleBufferArcsTest, ASlurOverOneLineIsOneSymbolAboveItsNotes)
{
    TCompiledScore score(VoiceDoc("(1 2 3) 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Layout().ArcInfoArray.size(), 1u);
    const TrecNvx4ArcInfoItem& arc = model.Layout().ArcInfoArray[0];
    EXPECT_FALSE(arc.bWrap);
    // An index of -1 means the piece does not exist; an arc on one line has only its full symbol.
    EXPECT_EQ(arc.AttachIndex_Left, -1);
    const TNvx4SymbolArc* symbol = ArcSymbol(model, arc.AttachIndex_Full);
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->GetIsFull());
    // The symbol stores its own index in the attach buffer, which must lead back to the same
    // entry.
    EXPECT_EQ(symbol->CalcInfo.SymbolBufferIndex.BufferInex, arc.AttachIndex_Full);
    EXPECT_EQ(model.Attach_GetBasicIndex(arc.AttachIndex_Full), 0);
    EXPECT_EQ(model.Attach_GetBasicIndex2(arc.AttachIndex_Full), 2);
    // It spans its notes and stays above the digits under it.
    const TGPRectF bounds = symbol->GetBoundsWithPos();
    EXPECT_LT(bounds.GetLeft(), model.Basic_GetSymbol(0)->GetPos().X + 1.0f);
    EXPECT_GT(bounds.GetRight(), model.Basic_GetSymbol(2)->GetPos().X);
    // Y grows downwards, so the arc's bottom may be no lower than the top of each digit.
    for (int32_t i = 0; i <= 2; ++i)
        EXPECT_LT(bounds.GetBottom(), model.Basic_GetSymbol(i)->GetBoundsWithPos().GetTop() + Eps) << i;
}

TEST(SimpleBufferArcsTest, AnOuterArcClearsTheArcInsideIt)
{
    for (const char* voice : {"(1 (2 3) 4)", "((1 2) 3)"}) {
        SCOPED_TRACE(voice);
        TCompiledScore score(VoiceDoc(voice));
        const TNvx4SimpleBuffer& model = score.Model;
        ASSERT_EQ(model.Layout().ArcInfoArray.size(), 2u);
        const std::vector<TrecNvx4ArcInfoItem>& arcs = model.Layout().ArcInfoArray;
        // The inner arc closes first in both voices, so it is entry 0 and the outer one entry 1.
        const TGPRectF inner = model.Attach_GetSymbol(arcs[0].AttachIndex_Full)->GetBoundsWithPos();
        const TGPRectF outer = model.Attach_GetSymbol(arcs[1].AttachIndex_Full)->GetBoundsWithPos();
        EXPECT_LT(outer.GetTop(), inner.GetTop() - 0.1f);
    }
}

TEST(SimpleBufferArcsTest, ASlurOverALineEndIsTwoPiecesOfAtLeastTwoMillimetres)
{
    TCompiledScore score(VoiceDoc("1 2 (3 $ 4) 5"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Line_GetCount(), 2);
    ASSERT_EQ(model.Layout().ArcInfoArray.size(), 1u);
    const TrecNvx4ArcInfoItem& arc = model.Layout().ArcInfoArray[0];
    EXPECT_TRUE(arc.bWrap);
    EXPECT_EQ(arc.LineIndex_Start, 0);
    EXPECT_EQ(arc.LineIndex_End, 1);
    EXPECT_EQ(arc.AttachIndex_Full, -1);
    // The two pieces sit next to each other in the attach buffer, left one first.
    EXPECT_EQ(arc.AttachIndex_Right, arc.AttachIndex_Left + 1);
    const TNvx4SymbolArc* left = ArcSymbol(model, arc.AttachIndex_Left);
    const TNvx4SymbolArc* right = ArcSymbol(model, arc.AttachIndex_Right);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->GetIsLeft());
    EXPECT_TRUE(right->GetIsRight());
    EXPECT_GE(left->GetBounds().Width, 2.0f - Eps);
    EXPECT_GE(right->GetBounds().Width, 2.0f - Eps);
    // Each piece hangs on its own line's note.
    EXPECT_EQ(model.Attach_GetBasicIndex(arc.AttachIndex_Left), 2);
    // The line end "$" takes index 3, so the note after it is symbol 4.
    EXPECT_EQ(model.Attach_GetBasicIndex(arc.AttachIndex_Right), 4);
    // Both pieces are measured against the first line's base: the left one lies above it, the
    // right one below it, on the second line.
    EXPECT_EQ(model.Attach_GetPagePos(arc.AttachIndex_Left).PosAtPage.Y < model.Line_GetLineBaseY(0), true);
    EXPECT_GT(model.Attach_GetPagePos(arc.AttachIndex_Right).PosAtPage.Y, model.Line_GetLineBaseY(0));
}

TEST(SimpleBufferArcsTest, TieSearchesFollowChainsOfTiesWithinTheirLimits)
{
    // Ties 0-1 and 1-3 (over a barline) chain; 4-5 is a tie of its own; 6-7 a slur.
    TCompiledScore score(VoiceDoc("(5 (5) | 5) (5 5) (6 7)"));
    const TNvx4SimpleBuffer& m = score.Model;
    // The indices in the table depend on the barline being symbol 2.
    ASSERT_EQ(m.Basic_GetSymbolType(2), sbstBarline);
    struct TCase {
        const char* Name;
        bool bForward;
        // The limit is inclusive: forward it caps the end of a tie, backward it is the lowest
        // start allowed.
        int32_t From, Limit;
        int32_t Found;
    };
    // Forward from 0 with limit 2, the tie 0-1 is taken but 1-3 ends past the limit, so the answer
    // is 1. Backward from 3 with limit 1, the tie 1-3 is taken and 0-1 starts too early, so the
    // answer is again 1.
    const TCase cases[] = {
        {"forward along the chain", true, 0, 99, 3},
        {"forward up to the limit", true, 0, 2, 1},
        {"forward with the limit before the first end", true, 0, 0, -1},
        {"forward from the chain's end", true, 3, 99, -1},
        {"forward, a separate tie", true, 4, 99, 5},
        {"forward, a slur is no tie", true, 6, 99, -1},
        {"back along the chain", false, 3, 0, 0},
        {"back down to the limit", false, 3, 1, 1},
        {"back with the limit after the first start", false, 3, 2, -1},
        {"back from a chain's start", false, 0, 0, -1},
        {"back, a separate tie", false, 5, 0, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Preset to 0, a real index, so the -1 expected after a failed search must be written by
        // the call.
        int32_t found = 0;
        const bool bFound = c.bForward ? m.FindTieArc_StandardArcOnly_Forward(c.From, c.Limit, found)
                                       : m.FindTieArc_StandardArcOnly_Backward(c.From, c.Limit, found);
        EXPECT_EQ(bFound, c.Found >= 0);
        EXPECT_EQ(found, c.Found);
    }
}
