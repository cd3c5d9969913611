/*
 * Builds attached branches from short voice and lyric texts and checks what comes out: symbols,
 * measures, arcs, spacing, lyrics, underlines, paths and text ranges. Tests describe the branch as
 * text, let the fixture's Build turn it into data, then read the result by index, where barlines,
 * markers and meters take an index just as notes do. Document options are shared state read during
 * building, so a test that depends on one sets it before calling Build. Vertical positions grow
 * downwards, so "above" means a smaller Y in the comparisons.
 */
#include "Nvx4.Symbol.AttachBranchData.h"

#include "SymbolDrawingTest.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Symbol.Arc.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Note.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// Absolute tolerance for float comparisons. Values such as 1/3, and sums of widths, have no exact
// binary form, so exact equality would fail on correct results.
constexpr float Eps = 1e-3f;

static_assert(!std::is_copy_constructible_v<TrecNvx4AttachBranchData>,
              "a branch's data owns its symbols: copies would free them twice");

// Branches built on a measuring target from the default options and fonts.
class AttachBranchDataTest : public TSymbolDrawingTest {
protected:
    // A branch of the texts; ASetup fills the record's fields first.
    static TrecNvx4AttachBranchData Build(const char* AVoice, const char* ALyrics = "",
                                          const std::function<void(TrecNvx4AttachBranchData&)>& ASetup = {})
    {
        // The order matters: the setup writes start values such as the meter or the beat position,
        // and building then derives measures and beats from them. Setting them after
        // BuildFromABCText would leave the derived data on the defaults.
        TrecNvx4AttachBranchData data;
        // A default-constructed std::function tests false, and calling it would throw, so tests
        // without a setup skip this step.
        if (ASetup)
            ASetup(data);
        data.BuildFromABCText(QString::fromUtf8(AVoice), QString::fromUtf8(ALyrics));
        // Returning by value needs a usable move constructor, because copying is ruled out by the
        // assertion above.
        return data;
    }
    // AIndex counts all basic symbols, not just notes: in "1 | 2" the second note is index 2. The
    // callers dereference the result at once, so the index has to be that of a note.
    static const TNvx4SymbolNote* Note(const TrecNvx4AttachBranchData& AData, int32_t AIndex)
    {
        return Symbol_As<TNvx4SymbolNote>(AData.Basic_GetSymbol(AIndex));
    }
    static std::vector<const TNvx4SymbolLyric*> Lyrics(const TrecNvx4AttachBranchData& AData)
    {
        // Attachments of all kinds share one list, so arcs and articulations are filtered out
        // here. A position in the result is therefore not an attach index, but the order of the
        // list is kept.
        std::vector<const TNvx4SymbolLyric*> result;
        for (int32_t a = 0; a < AData.Attach_GetCount(); ++a)
            if (const auto* lyric = Symbol_As<TNvx4SymbolLyric>(AData.Attach_GetSymbol(a)))
                result.push_back(lyric);
        return result;
    }
};

// ===========================================================================
// Symbols, note values and measures
// ===========================================================================

TEST_F(AttachBranchDataTest, BlankVoiceBuildsNothing)
{
    // The lyric has no note to stand under, so it must not leave an attachment behind either.
    const TrecNvx4AttachBranchData data = Build("   ", "我");
    EXPECT_TRUE(data.IsEmpty_Basic());
    EXPECT_EQ(data.Attach_GetCount(), 0);
    EXPECT_EQ(data.GetMeasureCount(), 0);
    TrecNvx4AttachBranchData copy = Build("   ");
    // Starts as a non-empty rectangle, so that the comparison below proves GetPathes resets it
    // even when there is nothing to draw.
    TGPRectF bounds(1, 1, 1, 1);
    EXPECT_TRUE(copy.GetPathes(bounds, false).empty());
    EXPECT_EQ(bounds, TGPRectF());
}

TEST_F(AttachBranchDataTest, TwoQuartersBarlineAndQuarterMakeTwoMeasures)
{
    // Two eighths before the branch are one quarter, so the first symbol starts at beat 1.0 and
    // the first measure adds up to 1 + 1 + 1 = 3.
    const TrecNvx4AttachBranchData data =
        Build("1 2 | 3", "", [](TrecNvx4AttachBranchData& d) { d.InitBeatPos_8thCount = 2; });
    ASSERT_EQ(data.Basic_GetCount(), 4);
    EXPECT_EQ(data.Basic_GetNoteCount(), 3);
    ASSERT_EQ(data.GetMeasureCount(), 2);
    // Create2 takes the first and last index, both included. A barline belongs to the measure it
    // closes: index 2 is in measure 0, and measure 1 holds just index 3.
    EXPECT_EQ(data.MeasureInfoArray[0].BasicIndexRange, TQkRange::Create2(0, 2));
    EXPECT_EQ(data.MeasureInfoArray[1].BasicIndexRange, TQkRange::Create2(3, 3));
    EXPECT_NEAR(data.MeasureInfoArray[0].DVSum, 3.0f, Eps); // one quarter before the branch, two in it
    EXPECT_NEAR(data.GetBeatPos_Before(0), 1.0f, Eps);
    // The beat position starts again at zero after the barline; the offset from before the branch
    // counts in the first measure alone.
    EXPECT_NEAR(data.GetBeatPos_Before(3), 0.0f, Eps);
    for (int32_t i = 0; i < data.Basic_GetCount(); ++i) {
        SCOPED_TRACE(i);
        const TNvx4Symbol& symbol = *data.Basic_GetSymbol(i);
        EXPECT_TRUE(symbol.bWithinAttachBranch);
        // Holds because the four tokens of this text become four symbols; where symbols are cut
        // off, the buffer is longer than the symbol list.
        EXPECT_EQ(symbol.CalcInfo.SymbolABCTextInfo.SectionVoice_BufferIndex(), i);
        if (i > 0) {
            EXPECT_GT(symbol.GetPos().X, data.Basic_GetSymbol(i - 1)->GetPos().X);
        }
    }
}

TEST_F(AttachBranchDataTest, SymbolsEndAtTheFirstKindABranchDoesNotHold)
{
    // A return is no symbol of a branch: it and all after it are left out.
    const TrecNvx4AttachBranchData data = Build("1 2 $ 3");
    EXPECT_EQ(data.Basic_GetCount(), 2);
    // The token buffer still holds all four tokens, the return and the 3 included, so its size
    // must not be taken for the number of symbols.
    EXPECT_EQ(data.ABCBuf_Voice.size(), 4u);
}

TEST_F(AttachBranchDataTest, LeadingAndTrailingBarlinesCloseNoMeasure)
{
    const TrecNvx4AttachBranchData data = Build("| 1 2 | |");
    ASSERT_EQ(data.GetMeasureCount(), 1);
    // The leading barline at index 0 is counted into the measure it opens, and the barline at 3
    // closes it. The second trailing barline at 4 has no notes before it, so it lies in no measure
    // and gives -1.
    EXPECT_EQ(data.MeasureInfoArray[0].BasicIndexRange, TQkRange::Create2(0, 3));
    EXPECT_EQ(data.GetMeasureIndexFromBasicIndex(4), -1);
}

TEST_F(AttachBranchDataTest, TupletsTakeTheValueOfTheirMeter)
{
    // A duplet of eighths in 6/8 fills a dotted quarter; in 4/4 a quarter.
    // A triplet keeps one third in either meter.
    struct TCase {
        const char* Voice;
        TrecNvx4Meter Meter;
        float DV;
    } cases[] = {
        {"{(2}1_ 2_)", TrecNvx4Meter::Create(6, 8), 0.75f},
        {"{(2}1_ 2_)", TrecNvx4Meter::Create(4, 4), 0.5f},
        {"{(3}1_ 2_ 3_)", TrecNvx4Meter::Create(6, 8), Tuplet_GetNoteDV(3, 1, TrecNvx4Meter::Create(6, 8))},
        {"{(3}1_ 2_ 3_)", TrecNvx4Meter::Create(2, 4), 1.0f / 3},
        // An explicit tuplet duration keeps the simple value.
        {"{(2:1}1_ 2_)", TrecNvx4Meter::Create(6, 8), 0.5f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        SCOPED_TRACE(c.Meter.FenZi);
        const TrecNvx4AttachBranchData data =
            Build(c.Voice, "", [&](TrecNvx4AttachBranchData& d) { d.InitMeter = c.Meter; });
        for (int32_t i = 0; i < data.Basic_GetCount(); ++i)
            EXPECT_NEAR(data.Basic_GetSymbol(i)->GetDV(), c.DV, Eps);
        ASSERT_EQ(data.GetMeasureCount(), 1);
        // The measure must add up the tuplet values, not the written ones: the 6/8 duplet gives 2
        // × 0.75 = 1.5, where two plain eighths would give 1.0.
        EXPECT_NEAR(data.MeasureInfoArray[0].DVSum, c.DV * static_cast<float>(data.Basic_GetCount()), Eps);
    }
}

TEST_F(AttachBranchDataTest, MeterSymbolChangesTheBeatGroups)
{
    // In 6/8 the beat is a dotted quarter: after three eighths, not after two.
    const TrecNvx4AttachBranchData data = Build("6/8 1_ 2_ 3_");
    // The meter is itself a symbol at index 0, so the eighths are 1 to 3. After index 2 the
    // position is 1.0, a full beat in 4/4 but not here; after index 3 it is 1.5.
    ASSERT_EQ(data.Basic_GetCount(), 4);
    EXPECT_FALSE(data.Basic_GetSymbol(2)->CalcInfo.DV.bAtFullBeat_After);
    EXPECT_TRUE(data.Basic_GetSymbol(3)->CalcInfo.DV.bAtFullBeat_After);
    EXPECT_EQ(data.MeasureInfoArray[0].Meterrr, TrecNvx4Meter::Create(6, 8));
}

TEST_F(AttachBranchDataTest, AccompanimentRangesTakeTheAccompanimentStyle)
{
    // Has to be set before Build, since the sub-style is given to the symbols while the branch is
    // built.
    GetDocOptions().Param_Accomp.NoteSubStyle = nssZip;
    const TrecNvx4AttachBranchData data = Build("1 ( 2 ) 3");
    ASSERT_EQ(data.AccompMarkerRangeArray.size(), 1u);
    // The range includes both markers: they are indices 1 and 3, with the enclosed note at 2.
    EXPECT_EQ(data.AccompMarkerRangeArray[0], TQkRange::Create2(1, 3));
    const TNvx4NoteSubStyle accomp = nssZip;
    EXPECT_EQ(data.Basic_GetSymbol(0)->GetSubStyle(), nssNormal);
    EXPECT_EQ(data.Basic_GetSymbol(2)->GetSubStyle(), accomp);
    EXPECT_EQ(data.Basic_GetSymbol(4)->GetSubStyle(), nssNormal);

    // A forced sub-style overrules the one from the accompaniment range, so the notes inside and
    // outside the markers, and the markers themselves, all end up alike.
    const TrecNvx4AttachBranchData forced = Build("1 ( 2 ) 3", "", [](TrecNvx4AttachBranchData& d) {
        d.bForceUseSubStyle = true;
        d.SubStyleToForceUse = nssSmallSize;
    });
    for (int32_t i = 0; i < forced.Basic_GetCount(); ++i) {
        EXPECT_EQ(forced.Basic_GetSymbol(i)->GetSubStyle(), nssSmallSize);
        EXPECT_TRUE(forced.Basic_GetSymbol(i)->bWithinAttachBranchAndForceSubStyle);
    }
    // Shows that the forced style reaches the measured size and is not just stored: the same digit
    // comes out narrower than in the normal style.
    EXPECT_LT(forced.Basic_GetSymbol(0)->GetDigitSize().Width, data.Basic_GetSymbol(0)->GetDigitSize().Width);
}

TEST_F(AttachBranchDataTest, MovingTheDataMovesItsSymbols)
{
    TrecNvx4AttachBranchData data = Build("1 2");
    // A raw pointer kept across the move. It stays valid because the move hands over ownership of
    // the symbol objects instead of recreating them.
    const TNvx4Symbol* first = data.Basic_GetSymbol(0);
    TrecNvx4AttachBranchData moved = std::move(data);
    EXPECT_EQ(moved.Basic_GetSymbol(0), first);
    moved.ClearAll();
    EXPECT_TRUE(moved.IsEmpty_Basic());
    // Clearing must also reset the line's index range, or later code could walk indices whose
    // symbols are gone.
    EXPECT_FALSE(moved.LineInfo.BasicIndexRange.IsValid());
}

// ===========================================================================
// Arcs
// ===========================================================================

TEST_F(AttachBranchDataTest, ArcsFromOneNoteAreNumberedFromTheShortest)
{
    const TrecNvx4AttachBranchData data = Build("((1 2) 3)");
    ASSERT_EQ(data.ArcInfoArray.size(), 2u);
    // Sorted by end: the inner arc first.
    EXPECT_EQ(data.ArcInfoArray[0].BasicIndexRange, TQkRange::Create2(0, 1));
    // Depth 0 is the arc nearest the note. Both arcs start at note 0, so the shorter one gets 0
    // and the one around it gets 1.
    EXPECT_EQ(data.ArcInfoArray[0].Depth_Start, 0);
    EXPECT_EQ(data.ArcInfoArray[1].BasicIndexRange, TQkRange::Create2(0, 2));
    EXPECT_EQ(data.ArcInfoArray[1].Depth_Start, 1);
    EXPECT_EQ(data.ArcInfoArray_GetArcArray_StartsFrom(0), (std::vector<int32_t>{0, 1}));
    // An arc spanning exactly the asked range is not reported as within it: 0 to 2 yields just the
    // inner arc 0 to 1, not the outer one.
    EXPECT_EQ(data.ArcInfoArray_WithinBasicIndexRange(TQkRange::Create2(0, 2)), std::vector<int32_t>{0});
    // The pass types of the symbols.
    EXPECT_TRUE(data.Basic_GetSymbol(0)->CalcInfo.Arc.Contains(aptStart));
    EXPECT_TRUE(data.Basic_GetSymbol(1)->CalcInfo.Arc.Contains(aptEnd));
    // One note can play several parts at once: note 1 ends the inner arc while the outer arc
    // passes over it. The outer arc's own end at note 2 is not a pass.
    EXPECT_TRUE(data.Basic_GetSymbol(1)->CalcInfo.Arc.Contains(aptPass));
    EXPECT_FALSE(data.Basic_GetSymbol(2)->CalcInfo.Arc.Contains(aptPass));

    // Arcs ending at one note count from the one starting last.
    const TrecNvx4AttachBranchData ends = Build("(1 (2 3))");
    ASSERT_EQ(ends.ArcInfoArray.size(), 2u);
    // Both arcs end at note 2, so the end alone cannot order them; the one starting later, at note
    // 1, comes first.
    EXPECT_EQ(ends.ArcInfoArray[0].BasicIndexRange, TQkRange::Create2(1, 2));
    EXPECT_EQ(ends.ArcInfoArray[0].Depth_End, 0);
    EXPECT_EQ(ends.ArcInfoArray[1].Depth_End, 1);
}

TEST_F(AttachBranchDataTest, ArcStartsCarryTheirTupletByDepth)
{
    // The start written nearest the note belongs to the shortest arc.
    const TrecNvx4AttachBranchData data = Build("({(3}1_ 2_ 3_) 4)");
    ASSERT_EQ(data.ArcInfoArray.size(), 2u);
    // Entry 0 is the inner arc over the three eighths, as entries are sorted by end. Its start
    // mark carries the 3, while the plain outer mark leaves the number at 0.
    EXPECT_EQ(data.ArcInfoArray[0].ABCInfo.TupletNumber, 3);
    EXPECT_EQ(data.ArcInfoArray[1].ABCInfo.TupletNumber, 0);
}

TEST_F(AttachBranchDataTest, EachArcEndClosesTheNearestOpenStart)
{
    // An end without a start before it makes no arc, and the arcs after it
    // are still paired.
    const TrecNvx4AttachBranchData data = Build("1) (2 (3 4) 5)");
    ASSERT_EQ(data.ArcRangeArray.size(), 2u);
    // Pairing works like a stack, and arcs are listed in the order they close. The first ")" finds
    // no open start and is dropped; the next closes the start at note index 2, the last the one at
    // index 1.
    EXPECT_EQ(data.ArcRangeArray[0], TQkRange::Create2(2, 3));
    EXPECT_EQ(data.ArcRangeArray[1], TQkRange::Create2(1, 4));
}

TEST_F(AttachBranchDataTest, TiesJoinEqualPitchesWithNoNoteBetween)
{
    // A barline between the notes does not break a tie, but another note does, even when the outer
    // pitches match. Chords tie when their pitches agree. An arc carrying a tuplet number is no
    // tie, although its notes are equal.
    struct TCase {
        const char* Voice;
        bool bTie;
    } cases[] = {
        {"(1 | 1)", true},  {"(1 1)", true},  {"([13] [13])", true},
        {"(1 2 1)", false}, {"(1 2)", false}, {"{(2}1_ 1_)", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        const TrecNvx4AttachBranchData data = Build(c.Voice);
        ASSERT_EQ(data.ArcInfoArray.size(), 1u);
        EXPECT_EQ(data.ArcInfoArray[0].bTie, c.bTie);
    }

    // The middle note ends one tie and starts the next. Its end mark closes the start at note 0,
    // not the one on the same note, which gives the ties 0 to 1 and 1 to 2.
    const TrecNvx4AttachBranchData chain = Build("(1 (1) 1) 2");
    float dv = 0;
    EXPECT_EQ(chain.GetNoteDurationWithTie(0, dv), 2);
    // The three tied quarters add up to 3.0; the untied 2 after them is not counted.
    EXPECT_NEAR(dv, 3.0f, Eps);
    int32_t last = -1;
    // The second argument is the direction, 1 forwards and -1 backwards. The search follows one
    // tie, so it stops at note 1 although the chain goes on to note 2.
    EXPECT_TRUE(chain.FindTieArc(0, 1, last));
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(chain.FindTieArc(3, -1, last));
    // When no tie is found, the output is set to the note that was asked about; it does not keep
    // the 1 from the call before.
    EXPECT_EQ(last, 3);
}

TEST_F(AttachBranchDataTest, ArcsCanBeAddedOnlyWhereNoneCrosses)
{
    const TrecNvx4AttachBranchData data = Build("(1 2 3) 4 5");
    // The lookup accepts the two ends in either order.
    EXPECT_EQ(data.ArcInfoArray_BasicIndexOf(2, 0), 0);
    EXPECT_FALSE(data.ArcInfoArray_CanAddArc(0, 2)); // the same arc
    EXPECT_FALSE(data.ArcInfoArray_CanAddArc(1, 3)); // crossing it
    // An arc needs two different notes.
    EXPECT_FALSE(data.ArcInfoArray_CanAddArc(3, 3));
    // Index 9 lies past the last symbol, which is 4; it has to be refused without reading the
    // symbol.
    EXPECT_FALSE(data.ArcInfoArray_CanAddArc(3, 9));
    EXPECT_TRUE(data.ArcInfoArray_CanAddArc(0, 1)); // inside it
    EXPECT_TRUE(data.ArcInfoArray_CanAddArc(4, 0)); // around it
}

TEST_F(AttachBranchDataTest, DrawnArcsClearTheArcsNestedInThem)
{
    const TrecNvx4AttachBranchData data = Build("((1 2) 3)");
    // AttachIndex_Full leads from an arc's record to the symbol drawn for it when the arc is in
    // one piece, which the bWrap check below confirms for the outer arc.
    const auto* inner = Symbol_As<TNvx4SymbolArc>(data.Attach_GetSymbol(data.ArcInfoArray[0].AttachIndex_Full));
    const auto* outer = Symbol_As<TNvx4SymbolArc>(data.Attach_GetSymbol(data.ArcInfoArray[1].AttachIndex_Full));
    ASSERT_TRUE(inner && outer);
    EXPECT_FALSE(data.ArcInfoArray[1].bWrap);
    EXPECT_EQ(inner->CalcInfo.InfoWhenAsAttachSymbol.SourceIndex, 0);
    EXPECT_EQ(outer->CalcInfo.InfoWhenAsAttachSymbol.SourceIndex2, 2);
    // Y grows downwards, so the top of an arc is its position minus its height.
    const float innerTop = inner->GetPos().Y - inner->SymbolRec.FArcHeight;
    const float outerTop = outer->GetPos().Y - outer->SymbolRec.FArcHeight;
    // Nested arcs keep at least a quarter of the digit height between their tops. Eps is added to
    // the limit, so a gap of exactly that size still passes.
    EXPECT_LT(outerTop, innerTop - DigitHeightCoefToValue(0.25f) + Eps);
    EXPECT_GT(outer->SymbolRec.ArcLength_Full, inner->SymbolRec.ArcLength_Full);
    // Both stand above the notes' digits.
    EXPECT_LT(inner->GetPos().Y, Note(data, 0)->GetBasicBounds().GetTop());
}

TEST_F(AttachBranchDataTest, AnArcOverAdjacentNotesIsAtLeastTwoMillimetres)
{
    // The coefficient 0.1 locks the first note to almost no width, which brings the two notes so
    // close that the minimum length decides.
    const TrecNvx4AttachBranchData data = Build("(1_{C:0.1} 1_)");
    const auto* arc = Symbol_As<TNvx4SymbolArc>(data.Attach_GetSymbol(data.ArcInfoArray[0].AttachIndex_Full));
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->SymbolRec.ArcLength_Full, 2.0f, Eps);
}

// ===========================================================================
// Spacing
// ===========================================================================

TEST_F(AttachBranchDataTest, AutoAlignAppliesOnlyToItsEntries)
{
    auto setup = [](TrecNvx4AttachBranchData& d) {
        d.bAutoAlign = true;
        d.AutoAlignInfo.SymbolCount = 5;
        // Gives indices 0 to 4 the coefficients 1.50, 1.75, 2.00, 2.25 and 2.50. They all differ,
        // so an entry applied to the wrong symbol shows up.
        for (int32_t i = 0; i < 5; ++i)
            d.AutoAlignInfo.Symbols[i].AWCoef = 1.5f + 0.25f * static_cast<float>(i);
    };
    const TrecNvx4AttachBranchData data = Build("1 2 | 3 4 | 5 6_ 7_", "", setup);
    ASSERT_EQ(data.Basic_GetCount(), 9);
    for (int32_t i = 0; i < data.Basic_GetCount(); ++i) {
        SCOPED_TRACE(i);
        const TNvx4Symbol& symbol = *data.Basic_GetSymbol(i);
        // Symbols past the table keep what they got when created: notes a coefficient from their
        // duration, others 0. The barline at index 2 is inside the table and takes 2.00, while the
        // one at index 5 stays at 0.
        const float created = symbol.IsNote() ? SimpleBuffer_GetAWCoefFromDV(Duration_GetDV(symbol.GetDuration())) : 0;
        EXPECT_NEAR(symbol.GetAWCoef(), i < 5 ? 1.5f + 0.25f * static_cast<float>(i) : created, Eps);
    }

    // A count beyond the table reads no further than the table and the symbols.
    const TrecNvx4AttachBranchData huge = Build("1 2", "", [](TrecNvx4AttachBranchData& d) {
        d.bAutoAlign = true;
        // The loop over the entries has to stop at the smallest of this count, the size of the
        // table and the number of symbols, here 2.
        d.AutoAlignInfo.SymbolCount = 100000;
        d.AutoAlignInfo.Symbols.fill({2.0f, {}});
    });
    EXPECT_NEAR(huge.Basic_GetSymbol(1)->GetAWCoef(), 2.0f, Eps);

    // A note with right lines takes the entry's spacing when it gives one,
    // else the spacing of its new coefficient.
    const TrecNvx4AttachBranchData lines = Build("2-- 3- 1", "", [](TrecNvx4AttachBranchData& d) {
        d.bAutoAlign = true;
        d.AutoAlignInfo.SymbolCount = 2;
        // The first entry brings spacings for both right lines of "2--", and they are taken as
        // given. The second has none, so the spacing of "3-" has to be worked out from the
        // coefficient 3.0.
        d.AutoAlignInfo.Symbols[0] = {4.0f, {1.0f, 0.5f}};
        d.AutoAlignInfo.Symbols[1] = {3.0f, {}};
    });
    EXPECT_NEAR(Note(lines, 0)->GetRightLineSpacingCoefArray()[0], 1.0f, Eps);
    EXPECT_NEAR(Note(lines, 0)->GetRightLineSpacingCoefArray()[1], 0.5f, Eps);
    EXPECT_GT(Note(lines, 1)->GetRightLineSpacingCoefArray()[0], 0.1f);
}

TEST_F(AttachBranchDataTest, LockedWidthsNeverMove)
{
    auto options = [](bool bCompact) {
        GetDocOptions().Param_HorzSpacing_Gap.bCompactAccompMarkerGapX = bCompact;
        // A wide gap makes the long lyrics collide for certain, so a lyric push would show up if
        // it touched a locked width.
        GetDocOptions().Param_Lyric.GapBetweenLyrics = 5.0f;
    };
    for (bool bCompact : {false, true}) {
        SCOPED_TRACE(bCompact);
        options(bCompact);
        // Locked: a note before an end marker, the marker, a note whose
        // lyrics collide with the next ones.
        const TrecNvx4AttachBranchData data =
            Build("1_{C:0.700} ){C:0.400} 2{C:0.900} 3", "{[长长长长长长]} {[长长长长长长]} {[长长长长长长]}");
        // The coefficients written in the control options must come back unchanged, whichever way
        // the compact marker option is set.
        EXPECT_NEAR(data.Basic_GetSymbol(0)->GetAWCoef(), 0.7f, Eps);
        EXPECT_NEAR(data.Basic_GetSymbol(1)->GetAWCoef(), 0.4f, Eps);
        EXPECT_NEAR(data.Basic_GetSymbol(2)->GetAWCoef(), 0.9f, Eps);
        // Guards the setup: the lyrics go to the notes at 0, 2 and 3, passing over the marker.
        // Without a lyric at index 2 there would be no collision to resist.
        ASSERT_TRUE(data.Basic_GetSymbol(2)->WithLyric());
    }
}

TEST_F(AttachBranchDataTest, AccompanimentEndMarkerTakesTheRoomOfAShortNote)
{
    for (TNvx4Duration duration : {sd8th, sd4th}) {
        SCOPED_TRACE(duration);
        // The coefficients the two would have without the marker rule.
        TrecNvx4AttachBranchData data = Build(duration == sd8th ? "1_ )" : "1 )");
        TrecNvx4HorzSpacingInfoForGetAW noteInfo;
        noteInfo.InitializeFromSymbol(data.Basic_GetSymbol(0), data.Basic_GetSymbol(1));
        TrecNvx4HorzSpacingInfoForGetAW markerInfo;
        markerInfo.InitializeFromSymbol(data.Basic_GetSymbol(1), nullptr);
        // Uses the static rule on the built symbols' types and widths, so the sum is what note and
        // marker would take together if each were spaced alone.
        const float sum =
            TrecNvx4AttachBranchData::_AutoGetAWCoef(noteInfo) + TrecNvx4AttachBranchData::_AutoGetAWCoef(markerInfo);

        const TNvx4Symbol& note = *data.Basic_GetSymbol(0);
        // The note shrinks to its own right width, in digit widths, plus 0.5.
        const float noteCoef = note.GetRightWidth() / note.GetDigitSize().Width + 0.5f;
        EXPECT_NEAR(note.GetAWCoef(), noteCoef, Eps);
        // The marker gets what is left of the sum, less another 0.5, but at least 0.3. With a sum
        // of 2.0 and a note of 1.2, for example, the rest is 0.3; a wider note would not push the
        // marker below that.
        EXPECT_NEAR(data.Basic_GetSymbol(1)->GetAWCoef(), std::max(sum - noteCoef - 0.5f, 0.3f), Eps);
    }
    // A half note keeps its own width.
    const TrecNvx4AttachBranchData half = Build("1- )");
    // The longer note gives no room to the marker, so its coefficient is the plain automatic one,
    // recomputed here in the same way.
    EXPECT_NEAR(
        half.Basic_GetSymbol(0)->GetAWCoef(),
        [&] {
            TrecNvx4HorzSpacingInfoForGetAW info;
            info.InitializeFromSymbol(half.Basic_GetSymbol(0), half.Basic_GetSymbol(1));
            return TrecNvx4AttachBranchData::_AutoGetAWCoef(info);
        }(),
        Eps);
}

TEST_F(AttachBranchDataTest, AutomaticCoefficientsFollowTheGapRules)
{
    const TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& gaps = GetDocOptions().Param_HorzSpacing_Gap;
    // The expected values below use the duration curve, which applies as long as the spacing is
    // not fully linear; under other options they would mean nothing.
    ASSERT_FALSE(GetDocOptions().Param_HorzSpacing_AW.IsFullLinear());
    // Fills in a pair of neighbours by hand, without building a branch, so each rule is tested
    // with round widths. Notes are eighths; other symbols have no duration or value.
    auto info = [](TNvx4SymbolType AThis, TNvx4SymbolType ANext) {
        TrecNvx4HorzSpacingInfoForGetAW i;
        i.ThisSymbol_Type = AThis;
        i.NextSymbol_Type = ANext;
        i.ThisSymbol_Duration = AThis == sbstNote ? sd8th : sdNone;
        i.ThisSymbol_DV = AThis == sbstNote ? 0.5f : 0;
        i.NextSymbol_Duration = ANext == sbstNote ? sd8th : sdNone;
        i.ThisSymbol_DigitWidth = 2.0f;
        i.ThisSymbol_RightWidth = 1.0f;
        i.NextSymbol_LeftWidth = 1.0f;
        return i;
    };
    const float base = 1.0f; // (1 + 1) / 2
    // A lower bound for notes: short durations may be given more room than their widths and gap
    // ask for, but not less than this.
    const float curve = SimpleBuffer_GetAWCoefFromDV(0.5f);
    // With a next symbol, the result is the base of 1.0 plus the gap for that pair. Without one,
    // just the right side counts: 1 / 2 = 0.5. Notes are then raised to the curve if it is larger,
    // and a return takes no room at all.
    struct TCase {
        const char* Name;
        TrecNvx4HorzSpacingInfoForGetAW Info;
        float Expected;
    } cases[] = {
        {"return", info(sbstReturn, sbstNote), 0},
        {"last note", info(sbstNote, sbstNone), std::max(0.5f, curve)},
        {"last barline", info(sbstBarline, sbstNone), 0.5f},
        {"barline to note", info(sbstBarline, sbstNote), base + gaps.Note_Barline},
        {"barline to meter", info(sbstBarline, sbstMeter), base + gaps.Note_Other},
        {"meter to note", info(sbstMeter, sbstNote), base + gaps.Note_Other},
        {"note to meter", info(sbstNote, sbstMeter), base + gaps.Note_Other},
        {"note to marker", info(sbstNote, sbstAccompMarker), std::max(base + gaps.Note_Other, curve)},
        {"eighth to eighth", info(sbstNote, sbstNote), std::max(base + gaps.Note_Note, curve)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(TrecNvx4AttachBranchData::_AutoGetAWCoef(c.Info), c.Expected, Eps);
    }
    // Gaps before a note with a left extra count 0.6.
    TrecNvx4HorzSpacingInfoForGetAW grace = info(sbstBarline, sbstNote);
    // The left extra already keeps the digits apart, so the gap is scaled down while the base from
    // the widths stays whole.
    grace.NextSymbol_bWithLeftExtra = true;
    EXPECT_NEAR(TrecNvx4AttachBranchData::_AutoGetAWCoef(grace), base + 0.6f * gaps.Note_Barline, Eps);
    // A note ending on a full beat before a note keeps the full-beat gap.
    TrecNvx4HorzSpacingInfoForGetAW full = info(sbstNote, sbstNote);
    // The flag may widen the note but not narrow it: the result is the largest of the full-beat
    // spacing, the ordinary spacing and the curve.
    full.ThisSymbol_bAtFullBeat_After = true;
    EXPECT_NEAR(TrecNvx4AttachBranchData::_AutoGetAWCoef(full),
                std::max(base + gaps.Note_Note_FullBeat, std::max(base + gaps.Note_Note, curve)), Eps);
}

TEST_F(AttachBranchDataTest, CollidingLyricsPushTheNextSymbolRight)
{
    for (bool bEnglish : {false, true}) {
        SCOPED_TRACE(bEnglish);
        // The two gaps differ on purpose, so picking the wrong one for the script of the syllables
        // changes the distance by 2.
        GetDocOptions().Param_Lyric.GapBetweenLyrics = 1.0f;
        GetDocOptions().Param_Lyric.GapBetweenEnglishLyrics = 3.0f;
        const TrecNvx4AttachBranchData data =
            Build("1_ 2_ | 3", bEnglish ? "{[abcdefghij]} {[abcdefghij]}" : "{[长长长长长长]} {[长长长长长长]}");
        const TNvx4Symbol& a = *data.Basic_GetSymbol(0);
        const TNvx4Symbol& b = *data.Basic_GetSymbol(1);
        ASSERT_TRUE(a.WithLyric() && b.WithLyric());
        const float gap = bEnglish ? 3.0f : 1.0f;
        // Lyric bounds are relative to their symbol. The right edge of the first plus the gap must
        // meet the left edge of the second. If they were 8 and -8 with a gap of 1, the symbols
        // would stand 17 apart.
        EXPECT_NEAR(b.GetPos().X - a.GetPos().X, gap + a.GetLyricBounds().GetRight() - b.GetLyricBounds().X, 0.01f);
    }
}

// ===========================================================================
// Lyrics
// ===========================================================================

TEST_F(AttachBranchDataTest, LyricLinesBecomeVerses)
{
    // The doubled backslash puts the escape itself into the text, and the builder splits the
    // lyrics there. In the prefix, measure and note count from 1, so "@1,2" starts at basic index
    // 1.
    const TrecNvx4AttachBranchData data =
        Build("1 2 3 | 4", "我 们/ 好\\nW3(True)@1,2:一 二",
              [](TrecNvx4AttachBranchData& d) { d.FontUsageForLyric = fuLyricPrefix; });
    ASSERT_EQ(data.ABCBuf_Lyrics.size(), 2u);
    // Without a prefix: verse number = line number, the branch's lyric font,
    // from the first note; "/" skips a note.
    const std::vector<const TNvx4SymbolLyric*> lyrics = Lyrics(data);
    ASSERT_EQ(lyrics.size(), 5u);
    // Expected basic index for each syllable. In the first verse, the slash passes over note 2 and
    // the barline at 3 takes no syllable, so the third one lands on 4. The second verse covers
    // notes 1 and 2.
    const int32_t notes[] = {0, 1, 4, 1, 2};
    for (size_t k = 0; k < lyrics.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lyrics[k]->CalcInfo.InfoWhenAsAttachSymbol.SourceIndex, notes[k]);
    }
    EXPECT_EQ(data.ABCBuf_Lyrics[0].VersePrefix.Value.VertInfo.VerseNumber, 0);
    EXPECT_EQ(lyrics[0]->SymbolRec.ExtraData.FontUsage, fuLyricPrefix);
    EXPECT_TRUE(lyrics[0]->CalcInfo.bIsLyricVerseStart);
    EXPECT_FALSE(lyrics[1]->CalcInfo.bIsLyricVerseStart);
    // The range counts syllables, so the skipped note leaves no empty attachment.
    EXPECT_EQ(data.ABCBuf_Lyrics[0].AttachIndexRange.Length, 3);
    // With a prefix: its verse (the third line, shown), at note 2 of measure 1.
    EXPECT_EQ(data.ABCBuf_Lyrics[1].VersePrefix.Value.VertInfo.VerseNumber, 2);
    EXPECT_EQ(lyrics[3]->SymbolRec.VerseNumberText, "3.");
    EXPECT_EQ(lyrics[3]->CalcInfo.SymbolABCTextInfo.SectionLyrics_VerseBufferIndex(), 1);
    EXPECT_EQ(data.Lyric_GetVerseBufferIndexFromAttachIndex(data.ABCBuf_Lyrics[1].AttachIndexRange.StartIndex), 1);
    // Lower verses stand lower, all below the notes.
    EXPECT_GT(lyrics[3]->GetPos().Y, lyrics[1]->GetPos().Y);
    EXPECT_GT(lyrics[0]->GetPos().Y, data.LineInfo.VertOffset_BasicSymbol_Bottom);
    EXPECT_EQ(data.Lyric_GetAttachIndexRange().Length, 5);
    // Index 3 is the barline, which has no lyric: searching forwards finds note 4, backwards note
    // 2.
    EXPECT_EQ(data.Lyric_FindBasicIndexWithLyric(3, true), 4);
    EXPECT_EQ(data.Lyric_FindBasicIndexWithLyric(3, false), 2);
}

TEST_F(AttachBranchDataTest, EscapesOtherThanLineBreaksStayInTheSyllables)
{
    // An escaped underscore is a character, not an underline.
    const TrecNvx4AttachBranchData data = Build("1 2", "{[我\\x005f]} 们");
    const std::vector<const TNvx4SymbolLyric*> lyrics = Lyrics(data);
    ASSERT_EQ(lyrics.size(), 2u);
    EXPECT_EQ(lyrics[0]->SymbolRec.Data.Text, QString::fromUtf8("我_"));
    EXPECT_FALSE(lyrics[0]->SymbolRec.IsWithUnderline());
}

TEST_F(AttachBranchDataTest, LyricsPastTheLastNoteAreDropped)
{
    // The barline takes no syllable, so two of the four find a note and the other two become no
    // attachments.
    const TrecNvx4AttachBranchData data = Build("1 | 2", "一 二 三 四");
    EXPECT_EQ(Lyrics(data).size(), 2u);
}

// ===========================================================================
// Articulations and hiding
// ===========================================================================

TEST_F(AttachBranchDataTest, ArticulationsStackUpwardsAndHideWithTheirNote)
{
    const TrecNvx4AttachBranchData data = Build("{DunYin,ZhongYin}1 ({DunYin}2{C:0,None} 3)");
    const TNvx4AttachIndexList& marks =
        data.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.AttachIndexArray.Articulations;
    ASSERT_EQ(marks.size(), 2u);
    const TNvx4Symbol& first = *data.Attach_GetSymbol(marks[0]);
    const TNvx4Symbol& second = *data.Attach_GetSymbol(marks[1]);
    const float gap = DigitHeightCoefToValue(GetDocOptions().ArticulationPosCoefY);
    // The first mark is placed from the top of the digit, and the next from the one before it. The
    // same offset is added at both steps, and the height of the lower mark is taken off to move
    // upwards.
    EXPECT_NEAR(first.GetPos().Y, Note(data, 0)->GetBasicBounds().GetTop() + gap, Eps);
    EXPECT_NEAR(second.GetPos().Y, first.GetPos().Y + gap - first.GetBounds().Height, Eps);
    EXPECT_FALSE(first.GetHided());

    const TNvx4AttachIndexList& hidden =
        data.Basic_GetSymbol(1)->BasicInfo().AttachmentsInfo.AttachIndexArray.Articulations;
    ASSERT_EQ(hidden.size(), 1u);
    // "None" hides the second note, and its articulation goes with it.
    EXPECT_TRUE(data.Attach_GetSymbol(hidden[0])->GetHided());
    ASSERT_EQ(data.ArcInfoArray.size(), 1u);
    // The arc is hidden because it starts at the hidden note, although its other end is visible.
    EXPECT_TRUE(data.Attach_GetSymbol(data.ArcInfoArray[0].AttachIndex_Full)->GetHided());
}

// ===========================================================================
// Underlines
// ===========================================================================

TEST_F(AttachBranchDataTest, AccompanimentMarkerSwitchControlsUnderlineJoining)
{
    for (bool bBreak : {false, true}) {
        SCOPED_TRACE(bBreak);
        GetDocOptions().Param_Accomp.bAccompMarkerBreakUnderline = bBreak;
        TrecNvx4AttachBranchData data = Build("1_ ( 2_ )");
        const std::vector<TGPRectF> rects = data._UnderlineConnect_GetRectArray(data.LineInfo.BasicIndexRange);
        ASSERT_EQ(rects.size(), bBreak ? 2u : 1u);
        const TNvx4Symbol& second = *data.Basic_GetSymbol(2);
        if (!bBreak) {
            // One rectangle alone could also mean that the second underline was lost; reaching
            // past the second note's position proves it covers both.
            EXPECT_GT(rects[0].GetRight(), second.GetPos().X);
        }
    }
}

TEST_F(AttachBranchDataTest, UnderlineConnectTypesOverruleTheBeats)
{
    // The first eighth ends on a full beat: automatically it stands alone.
    struct TCase {
        const char* Voice;
        size_t Rects;
    } cases[] = {
        {"1_ 2_", 2},   {"1_{C:0,All,Connect} 2_", 1},  {"3_ 1_{C:0,All,Unconnect} 2_", 3}, {"3_ 1_ 2_", 2},
        {"1__ 2__", 2}, {"1__{C:0,All,Connect} 2_", 2}, // the second level ends with the first note
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TrecNvx4AttachBranchData data =
            Build(c.Voice, "", [](TrecNvx4AttachBranchData& d) { d.InitBeatPos_8thCount = 1; });
        EXPECT_EQ(data._UnderlineConnect_GetRectArray(data.LineInfo.BasicIndexRange).size(), c.Rects);
    }
}

TEST_F(AttachBranchDataTest, MelismaLinesJoinOverAChainOfSyllables)
{
    // Two eighths under a syllable each with one line join; under quarters
    // the lines are shorter than the notes and stay apart.
    for (bool bEighths : {true, false}) {
        SCOPED_TRACE(bEighths);
        const TrecNvx4AttachBranchData data = Build(bEighths ? "1_ 2_" : "1 2", "{我_} {们_}");
        const std::vector<TGPRectF> rects = data._UnderlineConnect_GetRectArray_Lyrics(data.LineInfo.BasicIndexRange);
        ASSERT_EQ(rects.size(), bEighths ? 1u : 2u);
        const std::vector<const TNvx4SymbolLyric*> lyrics = Lyrics(data);
        // The line lies below the syllables' own position.
        EXPECT_GT(rects[0].Y, lyrics[0]->GetPos().Y);
        if (bEighths) {
            // The joined line has to run on past the start of the second syllable, not end under
            // the first.
            EXPECT_GT(rects[0].GetRight(), lyrics[1]->GetPos().X);
        }
    }
}

// ===========================================================================
// Paths
// ===========================================================================

TEST_F(AttachBranchDataTest, PathesHoldTheBranchWithinItsBoundsAndLeaveTheSymbolsAlone)
{
    GetDocOptions().bAutoBeam = true;
    TrecNvx4AttachBranchData data = Build("(1_ 2_) | {DunYin}3");
    // Kept to compare with after drawing twice. If GetPathes moved the symbols' own paths to their
    // places, the box would wander with each call.
    const TGPRectF ownBefore = data.Basic_GetSymbol(0)->GetBlackBox();
    TGPRectF bounds;
    const TNvx4SymbolPathes pathes = data.GetPathes(bounds, false);
    EXPECT_EQ(bounds, data.LineInfo.Bounds.Layout);
    ASSERT_FALSE(pathes.empty());
    TGPRectF ink;
    for (const TrecNvx4SymbolPathItem& item : pathes)
        RectF_AddRect(ink, item.APath->GetBounds(), false, false);
    // Leaves 0.2 on each side, so ink that slightly overshoots the layout rectangle does not fail
    // the test.
    TGPRectF allowed = bounds;
    allowed.Inflate(0.2f, 0.2f);
    EXPECT_TRUE(allowed.Contains(ink)) << ink.X << "," << ink.Y << " " << ink.Width << "x" << ink.Height;
    // The paths were copies: the symbols' own are where they were.
    data.GetPathes(bounds, false);
    EXPECT_EQ(data.Basic_GetSymbol(0)->GetBlackBox(), ownBefore);

    TGPRectF calcBounds;
    // With the second argument true, only the bounds are worked out: no paths come back, but the
    // bounds must equal those of a real drawing.
    EXPECT_TRUE(data.GetPathes(calcBounds, true).empty());
    EXPECT_EQ(calcBounds, bounds);

    // Lyrics add their syllables and one path of melisma lines.
    TrecNvx4AttachBranchData withLyrics = Build("(1_ 2_) | {DunYin}3", "{我_} {们_} 好");
    // The voice is the same as above, so the difference comes from the lyrics alone: three
    // syllables plus one path for the melisma lines make 4.
    EXPECT_EQ(withLyrics.GetPathes(bounds, false).size(), pathes.size() + 4);
}

// ===========================================================================
// Edit positions, queries, locations and text ranges
// ===========================================================================

TEST_F(AttachBranchDataTest, EditPositionsCountRightLines)
{
    const TrecNvx4AttachBranchData data = Build("1 2-- | 3");
    EXPECT_EQ(data.Basic_GetSymbolCount_WithRightline(), 6);
    // The positions are 0 for the 1, 1 to 3 for "2--", 4 for the barline and 5 for the 3. Position
    // -1 is before the first symbol. A position past the end counts on as extra right lines of the
    // last symbol, so 8 gives {3, 3}. After the last symbol the insert position is 9999, which
    // means append.
    struct TCase {
        int32_t EditPos;
        TrecNvx4AttachBranchSymbolPos Pos;
        int32_t First, End, InsertPos;
    } cases[] = {
        {-1, {-1, 0}, -1, -1, 0}, {0, {0, 0}, 0, 0, 1},    {1, {1, 0}, 1, 3, 2},    {3, {1, 2}, 1, 3, 2},
        {4, {2, 0}, 4, 4, 3},     {5, {3, 0}, 5, 5, 9999}, {8, {3, 3}, 5, 5, 9999},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.EditPos);
        TrecNvx4AttachBranchSymbolPos pos;
        EXPECT_TRUE(data.Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(c.EditPos, pos));
        EXPECT_EQ(pos, c.Pos);
        EXPECT_EQ(data.GetEditPos_First_OfSameSymbol(c.EditPos), c.First);
        EXPECT_EQ(data.GetEditPos_End_OfSameSymbol(c.EditPos), c.End);
        EXPECT_EQ(data.EditPosToInsertPos(c.EditPos), c.InsertPos);
    }
    // Converting back gives the last position of the symbol, behind its right lines, not its
    // digit's position 1.
    EXPECT_EQ(data.Basic_GetIndexWithRightline_FromNormalIndex(1), 3);
    EXPECT_EQ(data.GetSymbolFromEditPos(2), data.Basic_GetSymbol(1));
}

TEST_F(AttachBranchDataTest, HorizontalLocationsResolveAgainstTheMeasures)
{
    const TrecNvx4AttachBranchData data = Build("1 2 | 3 4 | 5");
    auto location = [](TNvx4ABCHorzLocationType AType, int32_t AField1, int32_t AField2) {
        return TrecNvx4HorzLocation{AType, AField1, AField2, 0};
    };
    // The basic indices are 0 and 1, barline 2, 3 and 4, barline 5, and 6. The barline at 2
    // belongs to measure 0, so measure 1 has none on its left. Relative locations count measures
    // ahead and then notes to skip: one skipped from 0 passes over index 1 and lands on 3.
    struct TCase {
        const char* Name;
        TrecNvx4HorzLocation Location;
        int32_t From, Expected;
    } cases[] = {
        {"end of measure 0", location(hltAbsLocate_Barline, 0, 0), 0, 2},
        {"left of measure 1, no barline", location(hltAbsLocate_Barline, 1, 1), 0, -1},
        {"measure 9", location(hltAbsLocate_Barline, 9, 0), 0, -1},
        {"note 1 of measure 1", location(hltAbsLocate_BarlineAndNote, 1, 1), 0, 4},
        {"basic index", location(hltAbsLocate_BasicIndex, 4, 0), 0, 4},
        {"basic index outside", location(hltAbsLocate_BasicIndex, 7, 0), 0, -1},
        {"next note", location(hltRelLocate_BarlineAndNote, 0, 0), 0, 1},
        {"next note from a barline", location(hltRelLocate_BarlineAndNote, 0, 0), 2, 3},
        {"one note skipped", location(hltRelLocate_BarlineAndNote, 0, 1), 0, 3},
        {"next measure", location(hltRelLocate_BarlineAndNote, 1, 0), 1, 3},
        {"two measures on, note 0", location(hltRelLocate_BarlineAndNote, 2, 0), 0, 6},
        {"past the last measure", location(hltRelLocate_BarlineAndNote, 3, 0), 0, -1},
        {"after the last note", location(hltRelLocate_BarlineAndNote, 0, 0), 6, -1},
        {"measure position", TrecNvx4HorzLocation{hltAbsLocate_MeasurePos, 0, 0, 1.5f}, 0, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(data.GetBasicIndexFromHorzLocation(c.Location, c.From), c.Expected);
    }
}

TEST_F(AttachBranchDataTest, TextRangesComeFromTheTokens)
{
    // Offsets used below: the first note's digit is at 1 with its options at 3, the barline at 14
    // with options at 15, the articulation at 23, the 2 at 31 and the end marker at 33; the length
    // is 34.
    const QString voice = QString::fromUtf8("(1_{C:1.500}) |{C:0.5} {DunYin}2 )");
    const TrecNvx4AttachBranchData data = Build(voice.toUtf8().constData());
    ASSERT_EQ(data.Basic_GetCount(), 4);
    auto text = [&](const TQkRange& ARange) { return voice.mid(ARange.StartIndex, ARange.Length); };
    // The flag decides whether the arc marks around a note count as part of its text.
    EXPECT_EQ(text(data.GetABCTextRangeFromBasicIndex(0, true)), "(1_{C:1.500})");
    EXPECT_EQ(text(data.GetABCTextRangeFromBasicIndex(0, false)), "1_{C:1.500}");
    // A note's range includes its control options, as the line above shows, but a barline's range
    // stops before them.
    EXPECT_EQ(text(data.GetABCTextRangeFromBasicIndex(1, false)), "|");
    EXPECT_EQ(text(data.GetABCTextRangeFromBasicIndex(2, false)), "{DunYin}2");
    // One past the last symbol is a valid place to insert and gives an empty range at the end of
    // the text; -1 names no place and gives an invalid range.
    EXPECT_EQ(data.GetABCTextRangeFromBasicIndex(4, false), TQkRange::Create(static_cast<int32_t>(voice.size()), 0));
    EXPECT_FALSE(data.GetABCTextRangeFromBasicIndex(-1, false).IsValid());

    // Fields that are there, and where absent ones would go.
    struct TCase {
        int32_t Index;
        TNvx4ABCTokenType Token;
        TQkRange Expected;
    } cases[] = {
        {0, ttControlOptions, {3, 9}},     {0, ttNote_Duration, {2, 1}},      {0, ttNote_ArcStartings, {0, 1}},
        {0, ttNote_Grace, {1, 0}},         {0, ttNote_Articulations, {1, 0}}, {1, ttControlOptions, {15, 7}},
        {2, ttNote_Duration, {32, 0}},     {2, ttControlOptions, {32, 0}},    {2, ttNote_ArcEndings, {32, 0}},
        {2, ttNote_ArcStartings, {23, 0}}, {3, ttControlOptions, {34, 0}},    {3, ttNote_Duration, {-1, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        SCOPED_TRACE(c.Token);
        EXPECT_EQ(data.GetABCTextRangeFromBasicIndex_Token(c.Index, c.Token), c.Expected);
    }
    EXPECT_EQ(data.GetABCTextInsertPosFromBufferInsertPos(1), 14);
    // Positions past the last symbol are held at the end of the text.
    EXPECT_EQ(data.GetABCTextInsertPosFromBufferInsertPos(9), 34);
    // Returns the edit to make and leaves the branch as it is. The space in front of the new text
    // keeps it from running into the last token.
    const TrecNvx4ABCTextReplaceItem append = data.SectionVoice_AppendSymbol("5");
    EXPECT_EQ(append.TextRange, TQkRange::Create(34, 0));
    EXPECT_EQ(append.NewText, " 5");
}

TEST_F(AttachBranchDataTest, DeletingASymbolReachesTheOtherEndsOfItsArcs)
{
    const QString voice = QString::fromUtf8("((1 2) 3)");
    const TrecNvx4AttachBranchData data = Build(voice.toUtf8().constData());
    // The offsets are "((1" at 0 to 2, the inner end at 5, the 3 at 7 and the outer end at 8.
    // Ranges run from back to front, so that removing one does not shift those still to come.
    ASSERT_EQ(data.ArcInfoArray.size(), 2u);
    // The first note's range and the two ends of its arcs, from the last.
    EXPECT_EQ(data.GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(0),
              (TRangeArray{TQkRange::Create(8, 1), TQkRange::Create(5, 1), TQkRange::Create(0, 3)}));
    // The last note's range and the outer start mark.
    EXPECT_EQ(data.GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(2),
              (TRangeArray{TQkRange::Create(7, 2), TQkRange::Create(0, 1)}));
}

TEST_F(AttachBranchDataTest, WidthsAndBranchEndsAreReported)
{
    const TrecNvx4AttachBranchData data = Build("| ({C:0,None} 1 2 | 3 ) |");
    float total = 0, left = 0, middle = 0, right = 0;
    data.GetWidthInfo(total, left, middle, right);
    EXPECT_NEAR(total, left + middle + right, Eps);
    // The middle width reaches to the position of the last symbol; what lies before the first
    // position and after the last one counts as left and right.
    EXPECT_NEAR(middle, data.Basic_GetSymbol(data.Basic_GetLast())->GetPos().X, Eps);
    // The outer barlines are looked past here, so the branch starts and ends with a marker; the
    // query below looks at the very first and last symbols and finds barlines.
    EXPECT_TRUE(data.StartsWithKuoHao());
    EXPECT_TRUE(data.EndsWithKuoHao());
    // The markers are not the very first and last symbols.
    bool bWithLeft = true, bLeftIsHide = true, bWithRight = true, bRightIsHide = true;
    data.GetInfo_AccompMarkerOfTwoSides(bWithLeft, bLeftIsHide, bWithRight, bRightIsHide);
    EXPECT_FALSE(bWithLeft || bWithRight);

    const TrecNvx4AttachBranchData sides = Build("({C:0,None} 1 2 )");
    sides.GetInfo_AccompMarkerOfTwoSides(bWithLeft, bLeftIsHide, bWithRight, bRightIsHide);
    // The hidden marker still counts as present; being hidden is reported separately.
    EXPECT_TRUE(bWithLeft && bLeftIsHide && bWithRight);
    EXPECT_FALSE(bRightIsHide);

    float x = -1, sum = 0;
    bool bBarline = false;
    data.ForCheck_GetInfo(x, sum, bBarline);
    EXPECT_NEAR(x, data.GetPosX_FirstNote(), Eps);
    // The sum covers the first measure, the two quarters before the inner barline, and not the 3
    // after it.
    EXPECT_NEAR(sum, 2.0f, Eps);
    EXPECT_TRUE(bBarline);
    EXPECT_NEAR(data.GetTotalDuration(TQkRange::Create2(0, 6)), 3.0f, Eps);
    // A range reaching past the last symbol, index 7, gives 0 and not the sum of the part that
    // exists.
    EXPECT_EQ(data.GetTotalDuration(TQkRange::Create2(0, 9)), 0);
}

} // namespace
