// The score view as the user types: typed eighths joined by the beat on the
// page, the colour mode from its key, and a page break from its key undone.

#include "MainWindowTestSupport.h"

#include "Nvx4.Basic.AppOptions.h"
#include "PageImageSupport.h"

#include <QTest>

#include <gtest/gtest.h>

TEST_F(TMainWindowTest, TypedEighthsJoinByTheBeatTheColourKeyRecoloursAndAPageBreakIsUndone)
{
    GetApplicationOptions().General.bAutoInsertBarline = false;
    StartOnDocument("");
    Activate(Form.get());
    QWidget* view = Form->GetScorePanel();
    for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) {
        QTest::keyClick(view, key);
        QTest::keyClick(view, Qt::Key_Underscore, Qt::ShiftModifier);
    }
    ASSERT_TRUE(Doc().GetLinesText().contains(QStringLiteral(".Voice\r1_2_3_4_"))) << Doc().GetLinesText().toStdString();

    // One bar over each beat of two eighths, paper between the beats.
    const QImage page = DrawFirstPage(Model());
    const TGPRectF first = NoteUnderline(Model(), 0, 0), second = NoteUnderline(Model(), 1, 0),
                   third = NoteUnderline(Model(), 2, 0), fourth = NoteUnderline(Model(), 3, 0);
    const float y = first.Y + first.Height / 2;
    for (const auto& [from, to] : {std::pair{first, second}, std::pair{third, fourth}}) {
        const auto [ink, all] = InkAlongRow(page, y, from.X + 0.15f, to.GetRight() - 0.15f);
        EXPECT_EQ(ink, all);
    }
    EXPECT_EQ(InkAlongRow(page, y, second.GetRight() + 0.15f, third.X - 0.15f).first, 0);

    // The colour mode's key recolours the notes at once; again, and they are back.
    const bool bColour = GetReferences().bHighlightedDisplayMode;
    const TGPColor before = Model().Basic_GetSymbol(0)->GetColor();
    QTest::keyClick(view, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(Model().Basic_GetSymbol(0)->GetColor(), before);
    QTest::keyClick(view, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Model().Basic_GetSymbol(0)->GetColor(), before);
    ASSERT_EQ(GetReferences().bHighlightedDisplayMode, bColour);

    // Ctrl+Enter between the beats: the second beat starts page 2; Ctrl+Z takes it back.
    TrecNvx4Selection caret;
    caret.InitializeToEmpty(1, true);
    Form->GetEditor()->SetSelection(caret);
    const QString text = Doc().GetLinesText();
    ASSERT_EQ(Model().GetPagesCount(), 1);
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Model().GetPagesCount(), 2);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Model().GetPagesCount(), 1);
    EXPECT_EQ(Doc().GetLinesText(), text);
}
