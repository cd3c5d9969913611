// Two part lines made one system from the layout tool bar's multiple-parts
// menu, as the user does it: lines selected by keys, the indent-brace-align
// row, the beats lined up on the page, and one Ctrl+Z taking it all back.

#include "MainWindowTestSupport.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The caption is compared with the text before the tab, so a shortcut shown after it does not
// matter, but an "&" does. A null menu is treated as an empty one and gives nullptr.
QAction* RowOf(QMenu* AMenu, const QString& ACaption)
{
    for (QAction* item : AMenu ? AMenu->actions() : QList<QAction*>())
        if (item->text().section(u'\t', 0, 0) == ACaption)
            return item;
    return nullptr;
}

// Page x of the note at beat AOnset of measure AMeasure of line ALine; NAN when none.
float NoteX(const TNvx4SimpleBuffer& AModel, int32_t ALine, int32_t AMeasure, float AOnset)
{
    // Measures are numbered through the document, so the line's first measure is subtracted: if
    // the line begins at measure 2, measure 3 is its AMeasure 1. The end index belongs to the
    // range, hence the "<=" in the loop. Onsets are sums of floats and are matched within 0.01.
    const TQkRange r = AModel.Line_GetBasicIndexRange_NoReturn(ALine);
    const int32_t first = AModel.Line_GetMeasureRange(ALine).StartIndex;
    for (int32_t i = r.StartIndex; i <= r.GetEndIndex(); ++i)
        if (AModel.Basic_IsNote(i) && AModel.GetMeasureIndexFromBasicIndex(i) - first == AMeasure &&
            std::fabs(AModel.Basic_GetDVSumWithinMeasure_Before(i) - AOnset) < 0.01f)
            return AModel.Basic_GetSymbol(i)->GetPos().X;
    // NAN compares unequal even to itself, so callers must test the result with std::isnan.
    return NAN;
}

} // namespace

TEST_F(TMainWindowTest, IndentBraceAndAlignFromTheMenuLinesUpTheBeatsAndUndoesInOneStep)
{
    GetApplicationOptions().General.bAutoInsertBarline = false;
    // Each "$" ends a line, giving two lines of two measures. The second line has half-beat notes:
    // its first measure starts notes at 0, 0.5, 1, 2 and 3, its second at 0, 1, 1.5, 2 and 3.
    // Whole beats 0 to 3 thus have a note in both lines, while the notes between them have no
    // partner.
    StartOnDocument("1 2 3 4 | 5 6 6 7 | $ 1_ 2_ 3 4 5 | 6 7_ 1_ 2 3 | $");
    Activate(Form.get());
    Form->Operation_SetEditMode(emLayout);
    QWidget* view = Form->GetScorePanel();
    const QString before = Form->GetABCSynRichEdit()->GetLinesText();

    // Both lines selected from the keyboard.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_EQ(Model().Selection_GetLineRange(), TQkRange::Create(0, 2));

    QToolButton* button = Form->GetToolButton(QStringLiteral("tbtnLayoutBrace"));
    ASSERT_NE(button, nullptr);
    QAction* row = RowOf(button->menu(), QStringLiteral("-->(&6) 缩进+连谱号+对齐节拍"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isEnabled());
    row->trigger();

    // Counts the pairs really compared. A beat missing from either line is skipped, so without
    // this count the loop could pass having compared nothing. Two measures of four beats give at
    // most 8 pairs, and at least 6 are required.
    int32_t compared = 0;
    for (int32_t k = 0; k < 2; ++k)
        for (float beat : {0.0f, 1.0f, 2.0f, 3.0f}) {
            const float x0 = NoteX(Model(), 0, k, beat), x1 = NoteX(Model(), 1, k, beat);
            if (std::isnan(x0) || std::isnan(x1))
                continue;
            EXPECT_NEAR(x0, x1, 0.2f) << "measure " << k << " beat " << beat;
            ++compared;
        }
    EXPECT_GE(compared, 6);
    EXPECT_GT(Model().Line_GetRealIndentValue(0), 0);
    EXPECT_NE(Form->GetABCSynRichEdit()->GetLinesText(), before);

    // One Ctrl+Z has to restore the whole text, so indent, brace and alignment must stay within a
    // single undo step.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->GetABCSynRichEdit()->GetLinesText(), before);
}

TEST_F(TMainWindowTest, TheOptionsAndReLayoutItemsOpenTheirDialogsAndCancelChangesNothing)
{
    StartOnDocument("1 2 3 4 | $ 5 6 7 1 | $");
    const QString before = Form->GetABCSynRichEdit()->GetLinesText();
    User.Answers = {false, false};
    QAction* options = Form->GetAction(QStringLiteral("mnuApplicationOptions"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isEnabled());
    options->trigger();
    EXPECT_TRUE(User.Calls.contains(QStringLiteral("Dialog EditApplicationOptions 0")))
        << User.Calls.join(u'\n').toStdString();
    // The number passed in shows up in the recorded call: the menu item gave 0, this direct call
    // gives 2.
    EXPECT_FALSE(Form->Operation_EditApplicationOptions(2));
    EXPECT_TRUE(User.Calls.contains(QStringLiteral("Dialog EditApplicationOptions 2")));

    // Three symbols from index 0 are the notes 1 2 3, which lie inside the first measure. That is
    // why the dialog is expected to be told of 1 measure.
    Form->GetEditor()->SetSelectionFromBasicIndexRange(TQkRange::Create(0, 3));
    QAction* reLayout = Form->GetAction(QStringLiteral("mnuPopStandard_SinglePartReformat"));
    ASSERT_NE(reLayout, nullptr);
    reLayout->trigger();
    EXPECT_TRUE(User.Calls.contains(QStringLiteral("Dialog SinglePartReformat")));
    EXPECT_EQ(User.LastSinglePartReformat.TotalMeasureCount, 1);
    EXPECT_EQ(Form->GetABCSynRichEdit()->GetLinesText(), before);
}

// 工具 > 添加划拍符号…: without a selection the whole document gets one
// figure per beat; a second run by measure replaces them, "删除" removes
// them, and each run is one Ctrl+Z.
TEST_F(TMainWindowTest, BeatDrawingFromTheToolsMenuRenewsTheFiguresInOneUndoStep)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 | $");
    QWidget* view = Form->GetScorePanel();
    // Counts afresh at each call, so it follows undo as well. The data record is required by the
    // call but its contents are not used here.
    const auto figures = [this] {
        int32_t count = 0;
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k) {
            TrecBeatDrawingData data;
            count += Model().Attach_IsAttachText_BeatDrawing(k, data) ? 1 : 0;
        }
        return count;
    };
    QAction* row = Form->GetAction(QStringLiteral("mnuAddBeatDrawing"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isEnabled());
    const QString before = Form->GetABCSynRichEdit()->GetLinesText();

    row->trigger();
    EXPECT_TRUE(User.Calls.contains(QStringLiteral("Dialog AddBeatDrawing")));
    EXPECT_EQ(User.LastAddBeatDrawing.Value.DivideType, bddtByOneBeat);
    // Two measures of four one-beat notes make 8 beats, hence 8 figures.
    EXPECT_EQ(figures(), 8);
    const QString byBeat = Form->GetABCSynRichEdit()->GetLinesText();

    // The hook edits the dialog's values as the user would, and stays in force until it is
    // replaced or cleared.
    User.BeatDrawingUser = [](TrecFormInfo_AddBeatDrawing& AInfo) { AInfo.Value.DivideType = bddtByMoreBeat; };
    row->trigger();
    // One figure for each of the two measures. If the run added to the old figures instead of
    // replacing them, the count would be 10.
    EXPECT_EQ(figures(), 2);
    User.BeatDrawingUser = [](TrecFormInfo_AddBeatDrawing& AInfo) { AInfo.bDelete = true; };
    row->trigger();
    EXPECT_EQ(figures(), 0);

    // Undo walks back through the three runs: the deletion (0 to 2 figures), the run by measure
    // (back to the by-beat text), then the first run (back to the original text).
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(figures(), 2);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->GetABCSynRichEdit()->GetLinesText(), byBeat);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->GetABCSynRichEdit()->GetLinesText(), before);

    // Cancel changes nothing; extend mode refuses with its message.
    User.BeatDrawingUser = nullptr;
    User.Answers = {false};
    row->trigger();
    EXPECT_EQ(Form->GetABCSynRichEdit()->GetLinesText(), before);
    Form->Operation_SetEditMode(emExtend);
    // The earlier runs left their dialog in the list, so it has to be emptied before the check
    // that no dialog came up.
    User.Calls.clear();
    EXPECT_FALSE(Form->GetEditor()->Operation_AddBeatDrawing_WithDialog());
    EXPECT_FALSE(User.Calls.contains(QStringLiteral("Dialog AddBeatDrawing")));
}
