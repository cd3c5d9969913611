/*
 * Checks where the caret may stand and how moves, selections and drawing treat it, with each place
 * given as a basic index and a side. The fixture compiles a voice, breaks it into lines at its
 * returns and keeps the model for the test; derived fixtures pass other voices for the empty
 * document and the empty last line. Some tests give the start caret as an argument, while others
 * store it in InternalStatus first. Sequences of moves depend on that stored state, since the next
 * move starts from the caret and preferred column left by the last one.
 */
#include "ModelTestSupport.h"

#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

namespace {

using TCaret = TrecNvx4CaretPos_Index;

// L stands left of the symbol and R right of it. R(1) and L(2) lie at the same gap inside a line,
// but they are different values, and the tests state which of the two the model answers.
TCaret L(int32_t AIndex) { return TCaret::Create(AIndex, false); }
TCaret R(int32_t AIndex) { return TCaret::Create(AIndex, true); }

// Comparing these strings covers the index and the side, and a failure prints a place such as "(2,
// right)".
std::string Name(const TCaret& ACaret)
{
    return "(" + std::to_string(ACaret.BasicIndex) + (ACaret.bRight ? ", right)" : ", left)");
}

// The voice lines « 1 2 3 $», « 4 5 $», « $» and « 6 $»: basic indexes
// 0..3, 4..6, 7 and 8..9.
class CaretTest : public ::testing::Test {
protected:
    explicit CaretTest(const char* AVoice = "1 2 3 $ 4 5 $ $ 6 $") : FScore(VoiceDoc(AVoice)), FModel(FScore.Model)
    {
        // The line queries and vertical moves below need the lines split at the returns, so this
        // has to run before a test body starts.
        LayOutAtReturns(FModel);
    }

    // Moves like the editing window: asks the model, then stores the caret.
    TCaret Move(TNvx4MoveDirection ADirection)
    {
        TCaret caret;
        EXPECT_TRUE(FModel.CanMoveCaret(FModel.Selection_GetCaretPos(), ADirection, caret));
        // CanMoveCaret answers the new caret without storing it as the selection. Without this
        // step the next Move would start from the old place.
        FModel.InternalStatus.Selection.InitializeToEmpty(caret);
        return caret;
    }

    TCompiledScore FScore;
    // Refers into FScore and must stay declared after it: members are built in order of
    // declaration, and the reference is bound while the fixture is constructed.
    TNvx4SimpleBuffer& FModel;
};

TEST_F(CaretTest, FixtureHasTheFourLines)
{
    ASSERT_EQ(FModel.Basic_GetCount(), 10);
    ASSERT_EQ(FModel.Line_GetCount(), 4);
    EXPECT_TRUE(FModel.Line_IsEmpty(2));
    EXPECT_FALSE(FModel.Line_IsEmpty(3));
}

TEST_F(CaretTest, EachMoveFromEachPlace)
{
    struct TCase {
        const char* Name;
        TCaret From;
        TNvx4MoveDirection Direction;
        TCaret Expected;
    };
    // Inside a line the answers use the right side of the symbol before the gap; a left side is
    // answered at a line start. So going left from after 5 gives R(4) and then L(4). Crossing a
    // return takes one step: after 3 is R(2), and the next move right is L(4), not a place beside
    // return 3.
    const TCase cases[] = {
        {"none keeps it", R(1), mdNone, R(1)},
        {"none maps the document end", L(20), mdNone, R(9)},
        {"right, before 3", R(1), mdRight, R(2)},
        {"right, after 3: next line", R(2), mdRight, L(4)},
        {"right from a left side steps onto the symbol", L(4), mdRight, R(4)},
        {"right at an empty line", L(7), mdRight, L(8)},
        {"right at the final return stays", L(9), mdRight, L(9)},
        {"left at the start", L(0), mdLeft, L(0)},
        {"left in a line", R(5), mdLeft, R(4)},
        {"left from a right side at a line start", R(4), mdLeft, L(4)},
        {"left from the start of 6: the empty line", L(8), mdLeft, L(7)},
        {"left from the empty line: after 5", L(7), mdLeft, R(5)},
        {"left from the start of 4: after 3", L(4), mdLeft, R(2)},
        {"line start", R(2), mdLineStart, L(0)},
        {"line end", L(0), mdLineEnd, R(2)},
        {"line end of an empty line", L(7), mdLineEnd, L(7)},
        {"document start", R(5), mdDocStart, L(0)},
        {"document end: after 6", L(0), mdDocEnd, R(8)},
        {"next page on the last page", R(1), mdNextPage, R(1)},
        {"previous page on the first page", R(1), mdPrevPage, R(1)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCaret caret;
        ASSERT_TRUE(FModel.CanMoveCaret(c.From, c.Direction, caret));
        EXPECT_EQ(Name(caret), Name(c.Expected));
    }
    // Vertical moves with no line to go to are refused, unlike right at the document end or left
    // at its start, which agree and answer the same place.
    TCaret caret;
    EXPECT_FALSE(FModel.CanMoveCaret(R(1), mdUp, caret));  // top line
    EXPECT_FALSE(FModel.CanMoveCaret(R(8), mdDown, caret));  // bottom line
}

TEST_F(CaretTest, UpAndDownKeepTheColumnAcrossShortAndEmptyLines)
{
    FModel.InternalStatus.Selection.InitializeToEmpty(R(2));
    const TNvx4MoveDirection moves[] = {mdDown, mdDown, mdDown, mdUp, mdUp, mdUp};
    // Starting after 3, the caret falls back to after 5, to the empty line and to after 6, where
    // the lines are too short. On the way up it reaches R(2) again, which shows that the column of
    // the first place was kept and not replaced by that of a shorter line.
    const TCaret expected[] = {R(5), L(7), R(8), L(7), R(5), R(2)};
    for (size_t k = 0; k < std::size(moves); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Name(Move(moves[k])), Name(expected[k]));
    }
    EXPECT_FLOAT_EQ(FModel.InternalStatus.CaretPreferredPosX, FModel.Basic_GetSymbol(2)->GetPos().X);
    // A move across resets the column.
    Move(mdLeft);
    // -1 means that no column is kept. The next vertical move then takes its column from the caret
    // itself.
    EXPECT_EQ(FModel.InternalStatus.CaretPreferredPosX, -1.0f);
    // From a line start a vertical move goes to line starts.
    FModel.InternalStatus.Selection.InitializeToEmpty(L(0));
    EXPECT_EQ(Name(Move(mdDown)), Name(L(4)));
}

TEST_F(CaretTest, CheckingMovesACaretOffAReturnAndRepairsWhatDoesNotFit)
{
    struct TCase {
        const char* Name;
        TCaret Start;
        TCaret End;
        bool bGood;
        TCaret Expected;
    };
    // bGood tells whether the indexes fit the ten symbols, not whether the caret stays. R(3) fits
    // but belongs to the next line and becomes L(4); the final return has no next line, so R(9)
    // becomes L(9). A lone caret at 12 is pulled to L(9), while a selection reaching 12 is dropped
    // to L(0).
    const TCase cases[] = {
        {"after the return of line 0", R(3), R(3), true, L(4)},
        {"after the final return", R(9), R(9), true, L(9)},
        {"past the end", L(12), L(12), false, L(9)},
        {"a selection past the end", L(2), R(12), false, L(0)},
        {"a good caret stays", R(5), R(5), true, R(5)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FModel.InternalStatus.Selection.Initialize(c.Start, c.End);
        EXPECT_EQ(FModel.Selection_Check(false), c.bGood);
        EXPECT_EQ(Name(FModel.Selection_Get().CaretPos_End), Name(c.End));  // no repair without bCorrect
        // The answer describes the selection as it was found, so a repaired one still answers
        // false.
        EXPECT_EQ(FModel.Selection_Check(true), c.bGood);
        EXPECT_TRUE(FModel.Selection_IsEmpty());
        EXPECT_EQ(Name(FModel.Selection_GetCaretPos()), Name(c.Expected));
    }
}

TEST_F(CaretTest, SelectionsOfRangesAndOfAll)
{
    const TrecNvx4Selection all = FModel.GetSelectionForAll();
    EXPECT_EQ(Name(all.CaretPos_Start), Name(L(0)));
    EXPECT_EQ(Name(all.CaretPos_End), Name(R(8)));  // without the final return
    // Symbols 8 to 10 are asked for but the last index is 9; the range is not cut but gives an
    // empty selection.
    EXPECT_EQ(FModel.GetSelectionForBasicIndexRange(TQkRange::Create(8, 3)).GetBasicIndexRange(), TQkRange::Create(0, 0));

    // The start lies behind the end, as after dragging to the left. The range is put in order:
    // from the right of 1 to the right of 5 are symbols 2 to 5, four of them. The single-caret
    // answers differ: clearing gives R(5), the empty selection gives R(1) where the drag ended,
    // and inserting gives R(2), one symbol further.
    FModel.InternalStatus.Selection.Initialize(R(5), R(1));  // inverted
    EXPECT_EQ(FModel.Selection_GetBasicRange(), TQkRange::Create(2, 4));
    EXPECT_EQ(FModel.GetBasicIndexOfCaretOrSelectionStart(), 2);
    EXPECT_EQ(FModel.GetSymbolOfCaret(), nullptr);
    EXPECT_EQ(FModel.Selection_GetLineRange(), TQkRange::Create(0, 2));
    EXPECT_EQ(Name(FModel.Selection_GetNewSelectionForClear().CaretPos_End), Name(R(5)));
    EXPECT_EQ(Name(FModel.Selection_GetEmpty().CaretPos_End), Name(R(1)));
    EXPECT_EQ(Name(FModel.Selection_GetNewSelectionAfterInsertSymbol().CaretPos_End), Name(R(2)));
    EXPECT_FALSE(FModel.DraggingSelctionBecomeAttachBranch_IsGood());  // two lines

    // Symbols 4 to 6 include the return of their own line, which does not make it two lines.
    FModel.Selection_SetFromBasicIndexRange(TQkRange::Create(4, 3));  // « 4 5 $»
    EXPECT_TRUE(FModel.DraggingSelctionBecomeAttachBranch_IsGood());
    FModel.Selection_SetFromBasicIndexRange(TQkRange::Create(6, 9));  // outside: unchanged
    EXPECT_EQ(FModel.Selection_GetBasicRange(), TQkRange::Create(4, 3));

    FModel.InternalStatus.Highlight.InitializeToBasic(3);
    EXPECT_EQ(Name(FModel.GetSelectionFromHighlight().CaretPos_End), Name(L(3)));  // a return: its left
    FModel.InternalStatus.Highlight.InitializeToBasic(1);
    EXPECT_EQ(Name(FModel.GetSelectionFromHighlight().CaretPos_End), Name(R(1)));
}

TEST_F(CaretTest, TheCaretIsDrawnBesideItsSymbol)
{
    const TrecNvx4DocOptions& options = GetDocOptions();
    const float digit = GetNormalDigitSize().Height;
    const float height = (options.BarlineHeightCoef_Top + options.BarlineHeightCoef_Bottom) * digit;
    const TNvx4Symbol& three = *FModel.Basic_GetSymbol(2);
    TrecNvx4CaretPos_PtAndSize drawn;
    FModel.ConvertCaretInfo_IndexToPosAndSize(R(2), drawn);
    EXPECT_FLOAT_EQ(drawn.Height, height);
    EXPECT_EQ(drawn.PtLT.PageIndex, 0);
    // A caret on the right side stands 0.5 beyond the symbol's edge, while one on the left side
    // stands exactly on the edge, without a gap.
    EXPECT_FLOAT_EQ(drawn.PtLT.PosAtPage.X, three.GetBoundsWithPos().GetRight() + 0.5f);
    EXPECT_FLOAT_EQ(drawn.PtLT.PosAtPage.Y, three.GetPos().Y - options.BarlineHeightCoef_Top * digit);
    FModel.ConvertCaretInfo_IndexToPosAndSize(L(2), drawn);
    EXPECT_FLOAT_EQ(drawn.PtLT.PosAtPage.X, three.GetBoundsWithPos().X);
    // Past the end: after the last symbol.
    TrecNvx4CaretPos_PtAndSize end;
    // Index 30 does not exist, so the side asked for is ignored and the caret is placed to the
    // right of symbol 9, the final return.
    FModel.ConvertCaretInfo_IndexToPosAndSize(L(30), end);
    EXPECT_FLOAT_EQ(end.PtLT.PosAtPage.X, FModel.Basic_GetSymbol(9)->GetBoundsWithPos().GetRight() + 0.5f);
}

class EmptyCaretTest : public CaretTest {
protected:
    EmptyCaretTest() : CaretTest("") {}
};

TEST_F(EmptyCaretTest, NothingMovesAndTheCaretStandsAtTheFirstLine)
{
    ASSERT_TRUE(FModel.Basic_IsEmpty());
    // Runs through the directions by number, so it relies on mdNone being the first and mdDocEnd
    // the last of them. Even mdNone is refused here, though it agrees in a score with symbols.
    for (int d = mdNone; d <= mdDocEnd; ++d) {
        SCOPED_TRACE(d);
        TCaret caret;
        EXPECT_FALSE(FModel.CanMoveCaret(L(0), static_cast<TNvx4MoveDirection>(d), caret));
    }
    TrecNvx4CaretPos_PtAndSize drawn;
    // With no symbol to stand beside, the place comes from the left margin and the top of the
    // first line, whatever index is given.
    FModel.ConvertCaretInfo_IndexToPosAndSize(R(3), drawn);
    EXPECT_EQ(drawn.PtLT.PageIndex, 0);
    EXPECT_FLOAT_EQ(drawn.PtLT.PosAtPage.X, GetDocOptions().Param_Paper.MarginLeft);
    EXPECT_FLOAT_EQ(drawn.PtLT.PosAtPage.Y, FModel.Layout().FirstLineTop_Min);
    FModel.InternalStatus.Selection.InitializeToEmpty(R(3));
    EXPECT_FALSE(FModel.Selection_Check(true));
    EXPECT_EQ(Name(FModel.Selection_GetCaretPos()), Name(L(0)));
    int32_t raw = -1, column = -1;
    FModel.GetRawColumnIndexWithCaret(raw, column);
    EXPECT_EQ(raw + column, 0);
}

class EmptyLastLineCaretTest : public CaretTest {
protected:
    EmptyLastLineCaretTest() : CaretTest("1 2 $ $") {}
};

TEST_F(EmptyLastLineCaretTest, DocumentEndIsTheEmptyLastLine)
{
    TCaret caret;
    // Return 3 is the whole last line, so the end is L(3) and not a place after note 2. The
    // selection of all still leaves that return out and covers symbols 0 to 2.
    ASSERT_TRUE(FModel.CanMoveCaret(L(0), mdDocEnd, caret));
    EXPECT_EQ(Name(caret), Name(L(3)));
    EXPECT_EQ(FModel.GetSelectionForAll().GetBasicIndexRange(), TQkRange::Create(0, 3));
}

} // namespace
