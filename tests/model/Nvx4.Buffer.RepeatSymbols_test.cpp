// The sign array on its own: the sort and the check that clean the scanned
// signs, and the patterns a cleaned array is read as.

#include "Nvx4.Buffer.RepeatSymbols.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A sign reduced to what the expectations compare. Passes holds the numbers of a volta and is
// empty for other signs and for an unnumbered volta. The defaulted comparison covers the three
// fields, which lets whole vectors be compared at once.
struct TSign {
    int32_t Measure;
    TNvx5RepeatSymbolType Type;
    std::vector<int32_t> Passes;

    bool operator==(const TSign&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to share the namespace of TSign;
// without it a failure would print raw bytes. It shows how many passes there are, not which.
void PrintTo(const TSign& ASign, std::ostream* AStream)
{
    *AStream << "(" << ASign.Measure << ", type " << static_cast<int>(ASign.Type) << ", passes " << ASign.Passes.size()
             << ")";
}

TrecNvx5RepeatSymbolArray Signs(const TQkRange& ARange, const std::vector<TSign>& ASigns)
{
    TrecNvx5RepeatSymbolArray array;
    // The range tells the array where the song begins and ends. Check needs it to see whether
    // measures are left after the last volta.
    array.SystemMeasureRange = ARange;
    for (size_t k = 0; k < ASigns.size(); ++k) {
        TrecNvx4SymbolBufferIndex symbol;
        // The position in the list doubles as the basic symbol index, so the list order stands for
        // the order in which the signs were scanned.
        symbol.InitializeToBasic(static_cast<int32_t>(k));
        array.AddItem(TrecNvx5RepeatSymbol::Create(ASigns[k].Measure, ASigns[k].Type, symbol, ASigns[k].Passes));
    }
    return array;
}

std::vector<TSign> SignsOf(const TrecNvx5RepeatSymbolArray& AArray)
{
    // The symbol index is left out, so comparing the results says nothing about which symbol
    // carries a sign; where that matters it is tested separately.
    std::vector<TSign> signs;
    for (const TrecNvx5RepeatSymbol& s : AArray.Value)
        signs.push_back({s.SystemMeasure, s.AType, s.VerseArray});
    return signs;
}

using TRanges = std::vector<std::pair<int32_t, int32_t>>;

// Each piece as often as it is played (an open count twice).
TRanges Played(const TrecNvx5RepeatPieceArray& APieces)
{
    // Pieces are unrolled into plain start and end pairs. A piece [0, 1] with PassCount 2 and one
    // with PassCount 0 both give {0, 1}, {0, 1}, so a comparison can't tell an open count from a
    // count of 2.
    TRanges ranges;
    for (const TrecNvx5RepeatPiece& piece : APieces.Value)
        for (int32_t k = 0; k < (piece.PassCount > 0 ? piece.PassCount : 2); ++k)
            ranges.emplace_back(piece.SystemMeasureRange.StartIndex, piece.SystemMeasureRange.GetEndIndex());
    return ranges;
}

} // namespace

TEST(RepeatSymbolsTest, SortPutsEachPairInOrderAndKeepsTheScanOrderOfTheRest)
{
    // Measures come first: the signs of measures 0 and 1 move to the front. Within measure 2 the
    // scan gave volta end, repeat end, D.C., coda end, and that order survives, while each start
    // lands directly before its own end, although it was scanned later or, for the coda, after it.
    TrecNvx5RepeatSymbolArray array = Signs(TQkRange::Create2(0, 3), {{2, rstFangZiEnd, {}},
                                                                      {2, rstRepeatEnd, {}},
                                                                      {2, rstDC, {}},
                                                                      {2, rstFangZiStart, {1}},
                                                                      {0, rstSegno, {}},
                                                                      {2, rstCodaEnd, {}},
                                                                      {2, rstRepeatStart, {}},
                                                                      {2, rstCodaStart, {}},
                                                                      {1, rstFine, {}}});
    array.Sort();
    EXPECT_EQ(SignsOf(array), (std::vector<TSign>{{0, rstSegno, {}},
                                                  {1, rstFine, {}},
                                                  {2, rstFangZiStart, {1}},
                                                  {2, rstFangZiEnd, {}},
                                                  {2, rstRepeatStart, {}},
                                                  {2, rstRepeatEnd, {}},
                                                  {2, rstDC, {}},
                                                  {2, rstCodaStart, {}},
                                                  {2, rstCodaEnd, {}}}));
}

TEST(RepeatSymbolsTest, CheckAddsTheFinalVoltaAndDropsTheRepeatEndsVoltasImply)
{
    // Last is the last measure of the song, both ends of the range included. Signs goes into Check
    // and Checked must come out, in that order.
    struct TCase {
        const char* Name;
        int32_t Last;
        std::vector<TSign> Signs;
        std::vector<TSign> Checked;
    };
    // In the first case volta [1] covers measure 1 and the song runs to 3, so measures 2 and 3
    // become volta [2]: a start at 2 without an end sign. In the second the repeat end at 2 goes
    // because a volta opens at 3. In the third the repeat end at 0 stands before volta [1] and is
    // kept, and the rest after [2] gets a volta with no number. In the last case volta [2] ends on
    // the last measure, so nothing is left to cover.
    const TCase cases[] = {
        {"a repeat end at a volta's end goes; the rest of the song becomes a final volta",
         3,
         {{0, rstRepeatStart, {}}, {1, rstFangZiStart, {1}}, {1, rstFangZiEnd, {}}, {1, rstRepeatEnd, {}}},
         {{0, rstRepeatStart, {}}, {1, rstFangZiStart, {1}}, {1, rstFangZiEnd, {}}, {2, rstFangZiStart, {2}}}},
        {"a repeat end right before a later volta goes",
         3,
         {{0, rstRepeatStart, {}},
          {1, rstFangZiStart, {1}},
          {1, rstFangZiEnd, {}},
          {2, rstRepeatEnd, {}},
          {3, rstFangZiStart, {2}},
          {3, rstFangZiEnd, {}}},
         {{0, rstRepeatStart, {}}, {1, rstFangZiStart, {1}}, {1, rstFangZiEnd, {}}, {3, rstFangZiStart, {2}},
          {3, rstFangZiEnd, {}}}},
        {"one right before the first volta stays; a final volta after [2] stays unnumbered",
         3,
         {{0, rstRepeatEnd, {}}, {1, rstFangZiStart, {1}}, {1, rstFangZiEnd, {}}, {2, rstFangZiStart, {2}},
          {2, rstFangZiEnd, {}}},
         {{0, rstRepeatEnd, {}}, {1, rstFangZiStart, {1}}, {1, rstFangZiEnd, {}}, {2, rstFangZiStart, {2}},
          {2, rstFangZiEnd, {}}, {3, rstFangZiStart, {}}}},
        {"a last volta that ends the song needs nothing",
         2,
         {{1, rstFangZiStart, {1}}, {1, rstFangZiEnd, {}}, {2, rstFangZiStart, {2}}, {2, rstFangZiEnd, {}}},
         {{1, rstFangZiStart, {1}}, {1, rstFangZiEnd, {}}, {2, rstFangZiStart, {2}}, {2, rstFangZiEnd, {}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx5RepeatSymbolArray array = Signs(TQkRange::Create2(0, c.Last), c.Signs);
        array.Check();
        EXPECT_EQ(SignsOf(array), c.Checked);
    }
    // The added volta is carried by no symbol.
    TrecNvx5RepeatSymbolArray array = Signs(TQkRange::Create2(0, 3), cases[0].Signs);
    array.Check();
    // A volta made by Check has no symbol in the score, so code that follows SymbolIndex back to
    // the text must test IsInvalid first.
    EXPECT_TRUE(array.Value.back().SymbolIndex.IsInvalid());
}

TEST(RepeatSymbolsTest, PatternsAreTriedInTheirOrder)
{
    // A song from measure 0 to Last, its signs, the pattern they must be read as and the measures
    // in playing order, both ends included. The signs are listed in measure order, since neither
    // Sort nor Check runs before the reading.
    struct TCase {
        const char* Name;
        int32_t Last;
        std::vector<TSign> Signs;
        TNvx5RepeatPatternType Pattern;
        TRanges Played;
    };
    // In the nested case measure 2 is the second ending of the first pair and the body of the
    // second: 0-1, 0, then 2-3, 2, 4. After a D.S. in the last measure the voltas are played again
    // from the segno: 1-2, 1, 3. With D.C. before an unnumbered ending the whole of 0-1, 0, 2 is
    // played twice before 3-4.
    const TCase cases[] = {
        {"nothing", 2, {{1, rstSegno, {}}}, rptNoRepeat, {{0, 2}}},
        {"voltas 1., 2., 1., 2. nest",
         4,
         {{1, rstFangZiStart, {1}}, {2, rstFangZiStart, {2}}, {3, rstFangZiStart, {1}}, {4, rstFangZiStart, {2}}},
         rptFangZiQianTao,
         {{0, 1}, {0, 0}, {2, 3}, {2, 2}, {4, 4}}},
        {"D.S. in the last measure after the voltas",
         3,
         {{1, rstSegno, {}}, {2, rstFangZiStart, {1}}, {3, rstFangZiStart, {2}}, {3, rstDS, {}}},
         rptFangZiAndEndDS,
         {{0, 2}, {0, 1}, {3, 3}, {1, 2}, {1, 1}, {3, 3}}},
        {"D.C. before an unnumbered ending",
         4,
         {{1, rstFangZiStart, {1}}, {2, rstFangZiStart, {2}}, {2, rstDC, {}}, {3, rstFangZiStart, {}}},
         rptFangZiAndDCAndJieShuJv,
         {{0, 1}, {0, 0}, {2, 2}, {0, 1}, {0, 0}, {2, 2}, {3, 4}}},
        {"D.S. into the last volta",
         4,
         {{1, rstSegno, {}}, {2, rstFangZiStart, {1}}, {2, rstDS, {}}, {3, rstFangZiStart, {2}}},
         rptFangZiAnd2thEndDSDC,
         {{0, 2}, {1, 1}, {3, 4}}},
        {"D.C. at the end of the first volta, a coda in the main body",
         5,
         {{1, rstCodaStart, {}}, {1, rstCodaEnd, {}}, {3, rstFangZiStart, {1}}, {3, rstDC, {}},
          {4, rstFangZiStart, {2}}},
         rptFangZiAndDSDC,
         {{0, 3}, {0, 0}, {2, 2}, {4, 5}}},
        {"several D.S. returns",
         5,
         {{1, rstSegno1, {}}, {2, rstSegno2, {}}, {3, rstFangZiStart, {1}}, {3, rstDS1, {}},
          {4, rstFangZiStart, {2}}, {4, rstDS2, {}}, {5, rstFangZiStart, {3}}},
         rptMultiDS,
         {{0, 3}, {1, 2}, {4, 4}, {2, 2}, {5, 5}}},
        {"a Fine before the segno makes the D.S. no jump",
         3,
         {{1, rstRepeatEnd, {}}, {1, rstFine, {}}, {2, rstSegno, {}}, {3, rstDS, {}}},
         rptSimpleRepeat,
         {{0, 1}, {0, 1}, {2, 3}}},
    };
    // A D.S. at the end of the first volta replaces its repeat: 0-2, back to the segno at 1, then
    // over the volta to 3-4. The coda case plays measure 1 the first time and skips it on the
    // return: 0-3, 0, 2, 4-5. With two D.S. each goes back to the segno of its own number: DS1
    // from 3 to 1, DS2 from 4 to 2.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TNvx5RepeatPatternType pattern = rptNoRepeat;
        // The pattern comes back through the reference parameter and the pieces as the result; the
        // two must describe the same reading, so both are compared.
        const TrecNvx5RepeatPieceArray pieces =
            Signs(TQkRange::Create2(0, c.Last), c.Signs).GetRepeatPatternAndRepeatPieces(pattern);
        EXPECT_EQ(pattern, c.Pattern);
        EXPECT_EQ(Played(pieces), c.Played);
    }
}

TEST(RepeatSymbolsTest, ARefinedPieceIsReplacedByItsOwnRepeatsAsOftenAsItIsPlayed)
{
    // Create2 takes the first measure, the last measure and the pass count. An end before the
    // start, as in [4, 3], makes an empty piece.
    TrecNvx5RepeatPieceArray pieces;
    pieces.AddItem(TrecNvx5RepeatPiece::Create2(0, 3, 2));
    pieces.AddItem(TrecNvx5RepeatPiece::Create2(4, 3, 1)); // empty: dropped
    pieces.AddItem(TrecNvx5RepeatPiece::Create2(4, 5, 1));
    const TrecNvx5RepeatSymbolArray signs = Signs(TQkRange::Create2(0, 5), {{1, rstRepeatStart, {}}, {2, rstRepeatEnd, {}}});
    const TrecNvx5RepeatPieceArray refined = signs.RepeatPieces_ConvertToSimpleRepeat(pieces);
    TRanges ranges;
    // Ranges and counts are collected separately instead of through Played, because the inner
    // repeat must stay one piece with a count of 2; unrolled, it would look the same as two pieces
    // played once.
    std::vector<int32_t> counts;
    for (const TrecNvx5RepeatPiece& piece : refined.Value) {
        ranges.emplace_back(piece.SystemMeasureRange.StartIndex, piece.SystemMeasureRange.GetEndIndex());
        counts.push_back(piece.PassCount);
    }
    // [0, 3] holds the repeat [1, 2]: before it, the repeat twice (its open
    // count made 2), after it; all of that twice.
    EXPECT_EQ(ranges, (TRanges{{0, 0}, {1, 2}, {3, 3}, {0, 0}, {1, 2}, {3, 3}, {4, 5}}));
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1, 1, 2, 1, 1}));
}
