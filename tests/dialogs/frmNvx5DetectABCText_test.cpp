// The auto-correct dialog: the recogniser runs before it shows and on F1,
// both texts come back on "接 受", nothing on "不 接 受"; the text editor
// opens it from F8 and its menu.

#include "frmNvx4EditText.h"
#include "frmNvx5DetectABCText.h"

#include "DialogTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace {

using DetectABCTextDialogTest = TDialogTest;

// The old text sits in an editable combo box, so a test can either type into it or pick one of its
// samples.
QComboBox* OldText(QDialog& AWindow) { return Child<QComboBox>(AWindow, "cbbOldText"); }
QLineEdit* NewText(QDialog& AWindow) { return Child<QLineEdit>(AWindow, "ledNewText"); }
QString DetectResult(QDialog& AWindow) { return Child<QLabel>(AWindow, "lblDetectResult")->text(); }

TEST_F(DetectABCTextDialogTest, RecognisesBeforeShowingAndOnF1)
{
    // The first step below presses nothing before it reads the new text, so the result it finds
    // must come from the recognition on opening.
    TrecNvx5FormInfo_DetectABCText info;
    info.SetToDefault();
    info.ABCText_Old = QStringLiteral("D调 3/4");
    Runner.Then(QStringLiteral("TNvx5FormDetectABCText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("自动更正"));
        EXPECT_EQ(NewText(d)->text(), QStringLiteral("{1=D,3/4}"));
        EXPECT_EQ(DetectResult(d), QStringLiteral("更正之后"));
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreviewOld")).isEmpty());
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreviewNew")).isEmpty());
        // A text in codes, recognised again by F1: no change.
        OldText(d)->setEditText(QStringLiteral("{J=96} 稍快"));
        // The key goes to the combo box, where the user's focus would be while typing, and not to
        // the window itself.
        QTest::keyClick(OldText(d), Qt::Key_F1);
        EXPECT_EQ(NewText(d)->text(), QStringLiteral("{J=96} 稍快"));
        EXPECT_EQ(DetectResult(d), QStringLiteral("没有变化"));
        // The list's samples, the expression mode's digits.
        OldText(d)->setCurrentIndex(OldText(d)->findText(QStringLiteral("转1=bB (前2=后3)")));
        QTest::mouseClick(ButtonByCaption(d, QStringLiteral("自动更正(F1)")), Qt::LeftButton);
        // Outside the expression mode the digits in the round brackets are put in braces too. The
        // second show takes the same text with bForExpression set and expects those digits left
        // plain.
        EXPECT_EQ(NewText(d)->text(), QStringLiteral("转{1=bB} (前{2}=后{3})"));
    });
    ASSERT_TRUE(ShowFormDetectABCText(info));
    // The old text comes back as it stood last in the box, the picked sample, and not as the
    // caller passed it in.
    EXPECT_EQ(info.ABCText_Old, QStringLiteral("转1=bB (前2=后3)"));
    EXPECT_EQ(info.ABCText_New, QStringLiteral("转{1=bB} (前{2}=后{3})"));

    // The same record is used again on purpose: ABCText_New still holds the accepted text from the
    // first show. The dialog works out a different one, and after Esc the earlier text must still
    // be there.
    info.bForExpression = true;
    info.ABCText_Old = QStringLiteral("转1=bB (前2=后3)");
    Runner.Then(QStringLiteral("TNvx5FormDetectABCText"), [](QDialog& d) {
        EXPECT_EQ(NewText(d)->text(), QStringLiteral("转{1=bB} (前2=后3)"));
    }, TModalEnd::Esc);
    const TrecNvx5FormInfo_DetectABCText before = info;
    EXPECT_FALSE(ShowFormDetectABCText(info));
    EXPECT_EQ(info.ABCText_New, before.ABCText_New);
}

TEST_F(DetectABCTextDialogTest, TheTextEditorTakesTheAcceptedText)
{
    TrecNvx4FormInfo_EditText info;
    info.SetToDefault();
    info.Text_ABC = QStringLiteral("升C调");
    // Three steps are queued and run nested. The editor's step comes first; F8 inside it opens the
    // recogniser, which takes the second step and ends with OK; the menu item opens it again and
    // takes the third, which ends with Esc.
    Runner.Then(QStringLiteral("TNvx4FormEditText"), [](QDialog& d) {
        // This returns only after the recogniser has closed, so the accepted text is already in
        // the edit on the next line.
        QTest::keyClick(Child<QLineEdit>(d, "btnedText"), Qt::Key_F8);
        EXPECT_EQ(Child<QLineEdit>(d, "btnedText")->text(), QStringLiteral("{1=#C}"));
        // The menu item opens the same dialog; refused, the text stays.
        for (QAction* item : Child<QMenu>(d, "PopupMenu_Sample")->actions())
            if (item->text().startsWith(QStringLiteral("自动更正"))) {
                EXPECT_TRUE(item->isEnabled());
                item->trigger();
            }
        EXPECT_EQ(Child<QLineEdit>(d, "btnedText")->text(), QStringLiteral("{1=#C}"));
    });
    Runner.Then(QStringLiteral("TNvx5FormDetectABCText"), [](QDialog& d) {
        EXPECT_EQ(OldText(d)->currentText(), QStringLiteral("升C调"));
    });
    Runner.Then(QStringLiteral("TNvx5FormDetectABCText"), nullptr, TModalEnd::Esc);
    ASSERT_TRUE(ShowFormEditText(info));
    EXPECT_EQ(info.Text_ABC, QStringLiteral("{1=#C}"));
}

} // namespace
