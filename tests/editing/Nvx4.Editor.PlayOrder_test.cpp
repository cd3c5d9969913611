// The custom play-order operations of the editor: adding the selected
// measures, clearing, writing an order, the dialog with the score showing
// the repeat signs, and undo and redo by keys.

#include "EditorTestSupport.h"
#include "PlayOrderTestSupport.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Song 0: two measures (basic 0..4 with its return); song 1: "|: 1 | 2 :| 3 | 4 | 5 |",
// basic 5..15 (its repeat barlines 5 and 9, its first note 6), system measures 2..6.
QString TwoSongs()
{
    return ScoreDoc({".Voice", "1 | 2 | $(False,0,1,False,False,True)", "|: 1 | 2 :| 3 | 4 | 5 |"});
}

struct TPlayOrderScope : TEditorScope {
    TPlayOrderScope() : TEditorScope(TwoSongs()) { Ed.SetView(&View); }
    ~TPlayOrderScope() { Ed.SetView(nullptr); }

    void Press(uint16_t AKey, TShiftState AShift = 0) { Ed.FormKeyDown(AKey, AShift); }
    // The order of song 1 and the basic symbol its mark hangs on.
    TRanges SongOrder()
    {
        TrecNvx5RepeatRangeArray order;
        int32_t mark = -1;
        Model().Song_GetComplexOrder(1, order, mark);
        MarkOn = Model().Attach_GetBasicIndex(mark);
        return RangesOf(order.RangeArray);
    }
    int32_t UndoSteps() const { return Ed.GetUndoRedoBuffer()->GetCount(); }

    TTestEditorView View;
    int32_t MarkOn = -1;
};

} // namespace

TEST(EditorPlayOrderTest, SelectedMeasuresOfTheSecondSongAreAddedByKeysAndUndoneByKeys)
{
    TPlayOrderScope s;
    const TRanges autoOrder = RangesOf(s.Model().Song_GetRepeatRangeArray(1).RangeArray);
    // Measures 3 and 4 of song 1 ("3 |" and "4 |", basic 10..13) by the keyboard.
    s.PutCaret(9, true);
    for (int k = 0; k < 4; ++k)
        s.Press(VK_RIGHT, ssShift);
    ASSERT_EQ(s.Model().Selection_GetBasicRange(), TQkRange::Create2(10, 13));
    const int32_t steps = s.UndoSteps();
    ASSERT_TRUE(s.Ed.Operation_ComplexOrder_AddMeasureRangeFromSelection());
    EXPECT_TRUE(s.Text().contains(QStringLiteral("{cpo:PO=3-4}")));
    EXPECT_EQ(s.SongOrder(), (TRanges{{2, 3}}));
    EXPECT_EQ(s.MarkOn, 6) << "the song's first note";
    EXPECT_EQ(s.UndoSteps(), steps + 1);

    s.Press('Z', ssCtrl);
    EXPECT_FALSE(s.Text().contains(QStringLiteral("{cpo:")));
    EXPECT_EQ(s.SongOrder(), TRanges{});
    s.Press('Z', ssCtrl | ssShift);
    EXPECT_EQ(s.SongOrder(), (TRanges{{2, 3}}));
    // The play order by the signs is what it was: the custom order is the play buffer's to use.
    EXPECT_EQ(RangesOf(s.Model().Song_GetRepeatRangeArray(1).RangeArray), autoOrder);

    // The next selection goes behind it.
    s.PutCaret(5, false);
    for (int k = 0; k < 4; ++k)
        s.Press(VK_RIGHT, ssShift);
    ASSERT_TRUE(s.Ed.Operation_ComplexOrder_AddMeasureRangeFromSelection());
    EXPECT_EQ(s.SongOrder(), (TRanges{{2, 3}, {0, 1}}));
    EXPECT_TRUE(s.Text().contains(QStringLiteral("{cpo:PO=3-4,1-2}")));
}

TEST(EditorPlayOrderTest, ASelectionOutsideTheCaretSongOrOutsideStandardModeAddsNothing)
{
    TPlayOrderScope s;
    const QString text = s.Text();
    // Across both songs.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(2, 7));
    EXPECT_FALSE(s.Ed.Operation_ComplexOrder_AddMeasureRangeFromSelection());
    // No selection: the selection check says so.
    s.PutCaret(7, true);
    EXPECT_FALSE(s.Ed.Operation_ComplexOrder_AddMeasureRangeFromSelection());
    EXPECT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_EQ(s.Text(), text);
}

TEST(EditorPlayOrderTest, AnEmptyOrderRemovesTheMarkAndClearingWithoutOneChangesNothing)
{
    TPlayOrderScope s;
    s.PutCaret(7, true);
    ASSERT_TRUE(s.Ed.Operation_ComplexOrder_UpdateFromNewValue(Order({{0, 4}, {0, 1}})));
    ASSERT_EQ(s.SongOrder(), (TRanges{{0, 4}, {0, 1}}));
    const int32_t steps = s.UndoSteps();
    EXPECT_TRUE(s.Ed.Operation_ComplexOrder_UpdateFromNewValue(TrecNvx5RepeatRangeArray()));
    EXPECT_EQ(s.SongOrder(), TRanges{});
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    const QString text = s.Text();
    EXPECT_FALSE(s.Ed.Operation_ComplexOrder_Clear());
    EXPECT_FALSE(s.Ed.Operation_ComplexOrder_UpdateFromNewValue(TrecNvx5RepeatRangeArray()));
    EXPECT_EQ(s.Text(), text);
    EXPECT_EQ(s.UndoSteps(), steps + 1);

    ASSERT_TRUE(s.Ed.Operation_ComplexOrder_UpdateFromNewValue(Order({{4, 4}})));
    EXPECT_TRUE(s.Ed.Operation_ComplexOrder_Clear());
    EXPECT_EQ(s.SongOrder(), TRanges{});
}

TEST(EditorPlayOrderTest, TheDialogEditsTheOrderWhileTheScoreShowsTheRepeatSigns)
{
    TPlayOrderScope s;
    TrecNvx4References_SongBarNumberView& overlay = GetReferences().SongBarNumberView;
    s.PutCaret(7, true);
    ASSERT_TRUE(s.Ed.Operation_ComplexOrder_UpdateFromNewValue(Order({{4, 4}})));
    TrecNvx4References_SongBarNumberView during;
    TGPColor repeatStart = 0;
    s.Dialogs.CustomPlayOrderUser = [&](TrecNvx5FormInfo_EditCustomPlayOrder& AInfo) {
        during = overlay;
        repeatStart = s.Model().Basic_GetSymbol(5)->GetColor();
        AInfo.Data = {TQkRange::Create2(0, 1), TQkRange::Create2(0, 4)};
    };
    s.Dialogs.Answers = {true, false};
    const QString before = s.Text();
    EXPECT_TRUE(s.Ed.Operation_ComplexOrder_DetailSetupWithDialog());
    const TrecNvx5FormInfo_EditCustomPlayOrder& shown = s.Dialogs.LastCustomPlayOrder;
    EXPECT_EQ(RangesOf(shown.Data), (TRanges{{4, 4}}));
    EXPECT_EQ(shown.MaxDataRange, TQkRange::Create(0, 5));
    EXPECT_EQ(RangesOf(shown.Data_Auto), (TRanges{{0, 1}, {0, 4}}));
    EXPECT_TRUE(during.bShow);
    EXPECT_TRUE(during.bHighlightRepeatSymbols);
    EXPECT_EQ(repeatStart, 0xFFFF00FFu);
    EXPECT_EQ(s.SongOrder(), (TRanges{{0, 1}, {0, 4}}));
    EXPECT_FALSE(overlay.bShow);
    EXPECT_FALSE(overlay.bHighlightRepeatSymbols);
    EXPECT_NE(s.Model().Basic_GetSymbol(5)->GetColor(), 0xFFFF00FFu);

    // Cancelled: nothing changes, the overlay is off again.
    const QString text = s.Text();
    EXPECT_FALSE(s.Ed.Operation_ComplexOrder_DetailSetupWithDialog());
    EXPECT_EQ(s.Text(), text);
    EXPECT_NE(text, before);
    EXPECT_FALSE(overlay.bShow);
    EXPECT_FALSE(overlay.bHighlightRepeatSymbols);
    // Without a note in the caret's song there is no dialog.
    TEditorScope empty;
    EXPECT_FALSE(empty.Ed.Operation_ComplexOrder_DetailSetupWithDialog());
    EXPECT_TRUE(empty.Dialogs.Calls.isEmpty());
}
