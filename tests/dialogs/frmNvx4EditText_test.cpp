// The standard-text editor: the stored form of its text, its menu and keys,
// and the automatic line breaks.

#include "frmNvx4EditText.h"

#include "DialogTestSupport.h"
#include "Nvx4.HMI.Common.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

using EditTextTest = TDialogTest;

QLineEdit* TextEdit(QDialog& AWindow) { return Child<QLineEdit>(AWindow, "btnedText"); }

// Fires the first item whose caption matches exactly, without opening the menu. A missing caption
// is recorded as a failure but does not stop the caller, so later checks in the same dialog still
// run.
void TriggerMenuItem(QDialog& AWindow, const QString& ACaption)
{
    for (QAction* item : Child<QMenu>(AWindow, "PopupMenu_Sample")->actions())
        if (item->text() == ACaption) {
            item->trigger();
            return;
        }
    ADD_FAILURE() << "no menu item " << ACaption.toStdString();
}

// The width of a text of the edit as the editor measures it.
float TextWidth(const QString& AEditText)
{
    TGPRectF bounds;
    // The text is turned into its stored form before the quotation marks go round it, so a quote
    // typed inside it is already \x0022 and cannot be taken for the closing one.
    HMI_DrawABCTextAtPoint(DestGraphics_Get(), u'"' + EditText_ToStored(AEditText) + u'"', QString(), false, true,
                           bounds, HMIColor_Symbol, TGPPointF(0, 0), 1.0f, nssNormal);
    return bounds.Width;
}

// The stored text from the first run is fed into the second, so the conversion is checked in both
// directions: a blank becomes \s and a quote \x0022, and both are shown again as typed.
TEST_F(EditTextTest, BlanksAndQuotesAreStoredAsEscapesAndShownAsTyped)
{
    TrecNvx4FormInfo_EditText info;
    info.SetToDefault();
    Runner.Then(QStringLiteral("TNvx4FormEditText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("插入标准文字"));
        TypeInto(TextEdit(d), QStringLiteral("前奏 \"略\""));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditText(info));
    EXPECT_EQ(info.Text_ABC, QStringLiteral("前奏\\s\\x0022略\\x0022"));

    info.EditType = setChange;
    Runner.Then(QStringLiteral("TNvx4FormEditText"), [](QDialog& d) {
        EXPECT_EQ(TextEdit(d)->text(), QStringLiteral("前奏 \"略\""));
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditText(info));
    // Other escapes pass as they are; an escaped backslash is not a blank.
    EXPECT_EQ(EditText_FromStored(QStringLiteral("a\\nb\\x0041\\\\s")), QStringLiteral("a\\nb\\x0041\\ "));
}

// The steps build on one another, since each key or menu item works on the text and cursor left by
// the one before.
TEST_F(EditTextTest, TheMenuAndTheKeysWorkOnTheText)
{
    TrecNvx4FormInfo_EditText info;
    info.SetToDefault();
    info.Text_ABC = QStringLiteral("旧文字");
    // Windows and Unix line ends are mixed on purpose: F5 must turn either kind into a single \n
    // escape and replace the text that was there.
    QGuiApplication::clipboard()->setText(QStringLiteral("第一行\r\n第二行\n第三行"));
    Runner.Then(QStringLiteral("TNvx4FormEditText"), [](QDialog& d) {
        QLineEdit* edit = TextEdit(d);
        edit->setFocus();
        TriggerMenuItem(d, QStringLiteral("多行文字-左对齐"));
        QTest::keyClick(edit, Qt::Key_F3);
        EXPECT_EQ(edit->text(), QStringLiteral("第一行还有第二行哈哈还有第三行"));
        QTest::keyClick(edit, Qt::Key_F5);
        EXPECT_EQ(edit->text(), QStringLiteral("第一行\\n第二行\\n第三行"));
        // Position 3 is right after 第一行. The menu item inserts {6d} there and leaves the cursor
        // behind it, so F2 puts its \n between {6d} and the \n already present, which gives two in
        // a row.
        edit->setCursorPosition(3);
        TriggerMenuItem(d, QStringLiteral("-->音符"));
        QTest::keyClick(edit, Qt::Key_F2);
        EXPECT_EQ(edit->text(), QStringLiteral("第一行{6d}\\n\\n第二行\\n第三行"));
        // Shift+F1 opens the help while the editor is still open, so its message box is the next
        // step in the queue; F1 without Shift breaks the lines instead.
        QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    EXPECT_TRUE(GetDialogProvider().ShowFormEditText(info));
    // value(1) yields an empty string when the entry is missing, so the check fails without
    // reading past the end of the list.
    EXPECT_TRUE(Runner.Log.value(1).startsWith(QStringLiteral("MessageBox: 帮助 | “标准文字”编辑窗口帮助\r\n")));
}

TEST_F(EditTextTest, AutomaticLineBreaksKeepEveryLineWithinTheLayoutRight)
{
    const float left = GetDocOptions().Param_Paper.MarginLeft;
    const float right = GetDocOptions().Param_Paper.GetLayoutRight();
    const QString longText = QStringLiteral("这是一段很长的文字").repeated(8);
    // These are 60 escapes of six characters each, 360 characters in the edit that stand for 60
    // drawn ones. A break chosen by counting characters could fall inside an escape.
    QString escapes;
    for (int i = 0; i < 60; ++i)
        escapes += QStringLiteral("\\x4E2D");
    struct TCase {
        const char* Name;
        QString Text;
        float XLeft;
        int Breaks;  // -1: some
    };
    // With the left edge 5 past the right limit no line could fit, and the text is expected to
    // stay in one piece.
    const TCase cases[] = {
        {"fits", QStringLiteral("(间奏略)"), left, 0},
        {"too wide", longText, left, -1},
        {"escapes", escapes, left, -1},
        {"starts past the right", longText, right + 5, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4FormInfo_EditText info;
        info.SetToDefault();
        info.Text_ABC = EditText_ToStored(c.Text);
        info.ForPreview_X_Left = c.XLeft;
        QString result;
        Runner.Then(QStringLiteral("TNvx4FormEditText"), [&result](QDialog& d) {
            QTest::keyClick(TextEdit(d), Qt::Key_F1);
            // The text is copied out while the dialog exists; the edit must not be touched after
            // the call returns.
            result = TextEdit(d)->text();
        });
        EXPECT_TRUE(GetDialogProvider().ShowFormEditText(info));
        const QStringList lines = result.split(QStringLiteral("\\n"));
        // Joining the pieces without the breaks must give the input again, which shows that
        // breaking neither drops nor adds a character.
        EXPECT_EQ(lines.join(QString()), c.Text);
        if (c.Breaks >= 0) {
            EXPECT_EQ(lines.size(), c.Breaks + 1);
        } else {
            EXPECT_GT(lines.size(), 1);
        }
        // Here even a line of no width would end beyond the limit, so the width check has no
        // meaning.
        if (c.XLeft > right)
            continue;
        for (const QString& line : lines) {
            // The small allowance absorbs float rounding in the sum of left edge and measured
            // width.
            EXPECT_LE(c.XLeft + TextWidth(line), right + 0.01f) << line.toStdString();
            if (c.Text == escapes) {
                // A cut through an escape would leave a remainder, for example 4 when a line ends
                // in \x4E.
                EXPECT_EQ(line.size() % 6, 0) << line.toStdString();  // whole escapes only
            }
        }
    }
}

} // namespace
