// The text box editor: the stored form of its text, its fields, its
// position buttons, its check and the cut of an overlong text.

#include "frmNvx4EditMemo.h"

#include "DialogTestSupport.h"
#include "MyUtils.Format.h"
#include "Nvx4.Symbol.Memo.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QSpinBox>
#include <QToolButton>

namespace {

using MemoEditorTest = TDialogTest;

QPlainTextEdit* TextOf(QDialog& AWindow) { return Child<QPlainTextEdit>(AWindow, "memRealText"); }

TrecNvx4FormInfo_EditPageSymbol SampleMemo()
{
    TrecNvx4FormInfo_EditPageSymbol info;
    info.EditType = setChange;
    info.Value.SetToDefaultForMemo();
    info.Value.Header.Location = TrecNvx4PagePos::Create(1, TGPPointF(20.5f, 30.0f));
    TrecNvx4SymbolMemoPrivateOptions& o = info.Value.Memo.PrivateOptions;
    // In the stored form "\s" is a blank and "\n" a line break, each written as a backslash and a
    // letter. The dialog must show this text as two lines with a blank in the first.
    o.SetABCText(QStringLiteral("第一行\\s二\\n第三行"));
    o.LayoutWidth = 120.0f;
    o.FontUsage = fuMemo2;
    o.Align = matCenter;
    o.bWithFrame = true;
    o.LineSpacingCoef = 1.5f;
    o.bAutoColor = false;
    o.Color = 0xFFFF0000u;
    return info;
}

// The height of the text box of a record as the editor measures it.
float BoxHeight(const TrecNvx4SymbolMemo& AMemo)
{
    // The symbol is built on the given record and updated before it is asked for its bounds, so
    // the height belongs to the record's current text and options.
    TNvx4SymbolMemo symbol(&AMemo);
    symbol.Update(false);
    return symbol.GetBounds().Height;
}

} // namespace

TEST(MemoText, TypedTextsReadBackAsTyped)
{
    // Each row is checked in both directions. A backslash becomes "\x005c", so a typed backslash
    // followed by n is stored as "\x005cn" and cannot be read back as a line break.
    const struct {
        const char16_t* Typed;
        const char16_t* Stored;
    } cases[] = {
        {u"一段 话\n第二行", u"一段\\s话\\n第二行"},
        {u"a\\b", u"a\\x005cb"},       // a typed backslash starts no escape
        {u"a\\nb", u"a\\x005cnb"},     // nor does one before an n
        {u"列\t表", u"列\\x0009表"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Typed).toStdString());
        EXPECT_EQ(EditMemo_ToStored(QString::fromUtf16(c.Typed)), QString::fromUtf16(c.Stored));
        EXPECT_EQ(EditMemo_FromStored(QString::fromUtf16(c.Stored)), QString::fromUtf16(c.Typed));
    }
    // This case stands outside the table because it works in one direction only: the stored break
    // reads back as a single line feed, without the carriage return.
    EXPECT_EQ(EditMemo_ToStored(QStringLiteral("a\r\nb")), QStringLiteral("a\\nb"));
}

TEST_F(MemoEditorTest, ConfirmedUnchangedReturnsTheTextBoxFieldForField)
{
    const TrecNvx4FormInfo_EditPageSymbol original = SampleMemo();
    TrecNvx4FormInfo_EditPageSymbol info = original;
    Runner.Then(QStringLiteral("TNvx4FormEditMemo"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改文本框"));
        EXPECT_EQ(TextOf(d)->toPlainText(), QStringLiteral("第一行 二\n第三行"));
        EXPECT_EQ(Child<QSpinBox>(d, "sedPageIndex")->value(), 2);
        // The page number is shown but cannot be edited here.
        EXPECT_FALSE(Child<QSpinBox>(d, "sedPageIndex")->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(d, "ledOffsetX")->text(), QStringLiteral("20.5"));
        EXPECT_EQ(Child<QLineEdit>(d, "ledLineSpacingCoef")->text(), QStringLiteral("1.50"));
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview_Text")).isEmpty());
        // Enter is a new line in the text; Ctrl+Enter confirms.
        TextOf(d)->setFocus();
        // The cursor goes to the end first, so that Enter appends one break and Backspace removes
        // exactly that break. The text is then unchanged when the dialog is confirmed.
        TextOf(d)->moveCursor(QTextCursor::End);
        QTest::keyClick(TextOf(d), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(TextOf(d), Qt::Key_Backspace);
    }, TModalEnd::CtrlEnter);
    ASSERT_TRUE(GetDialogProvider().ShowFormEditMemo(info));
    EXPECT_EQ(info.EditType, setChange);
    // The stored texts of the two records are compared, which covers the header and the memo's
    // options in one step.
    EXPECT_EQ(info.Value.ToABCText(), original.Value.ToABCText());

    for (const TModalEnd end : {TModalEnd::Esc, TModalEnd::CloseBox}) {
        Runner.Then(QStringLiteral("TNvx4FormEditMemo"), [](QDialog& d) { TextOf(d)->setPlainText(QStringLiteral("x")); },
                    end);
        // The record can be used again in each round, since it equalled the original after the OK
        // and a cancelled dialog must leave it so.
        EXPECT_FALSE(GetDialogProvider().ShowFormEditMemo(info));
        EXPECT_EQ(info.Value.ToABCText(), original.Value.ToABCText());
    }
}

TEST_F(MemoEditorTest, AnOverlongTextIsCutWithAMessage)
{
    TrecNvx4FormInfo_EditPageSymbol info = SampleMemo();
    // One character over the limit of 5000 is the smallest text that must be cut. The letter needs
    // no escape, so typed and stored lengths are the same.
    Runner.Then(QStringLiteral("TNvx4FormEditMemo"),
                [](QDialog& d) { TextOf(d)->setPlainText(QString(5001, u'a')); }, TModalEnd::CtrlEnter);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    // The message only informs. The dialog is still confirmed, and the record receives the first
    // 5000 characters.
    ASSERT_TRUE(GetDialogProvider().ShowFormEditMemo(info));
    ASSERT_EQ(Runner.Log.size(), 2) << Runner.Log.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("文字字数过多，超过了5000字(目前是5001字)，将被截断。")));
    EXPECT_EQ(info.Value.Memo.PrivateOptions.ABCText, QString(5000, u'a'));
}

TEST_F(MemoEditorTest, ABlankTextDrawsNothingAndIsRefused)
{
    TrecNvx4FormInfo_EditPageSymbol info = SampleMemo();
    Runner.Then(QStringLiteral("TNvx4FormEditMemo"), [](QDialog& d) {
        // A blank and a line break leave no ink in the text preview, and the OK is refused with a
        // message. The form stays open until the queued Esc ends it.
        TextOf(d)->setPlainText(QStringLiteral(" \n "));
        EXPECT_TRUE(InkBounds(PreviewOf(d, "imgPreview_Text")).isEmpty());
    }, TModalEnd::CtrlEnter);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditMemo"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditMemo(info));
    EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("存在非法数值！")));
}

TEST_F(MemoEditorTest, ThePositionButtonsPlaceTheBoxByThePaper)
{
    GetDocOptions().Param_Paper.Initialize(210.0f, 297.0f, 25.0f, 15.0f, 30.0f, 20.0f);
    TrecNvx4FormInfo_EditPageSymbol info = SampleMemo();
    // The expected offsets near the bottom depend on the box's own height, so it is measured here
    // in the same way before the dialog opens.
    const float h = BoxHeight(info.Value.Memo);
    // With a height of about zero the rows that subtract it could not show that it is taken into
    // account.
    ASSERT_GT(h, 1.0f);
    // An offset gives the top left corner of the box. The paper is 297 high with a margin of 20
    // below, so the lower limit is 277, and a box standing on it starts at 277 minus its height.
    // The last row places it 10 lower.
    const struct {
        const char* Group;
        int Item;
        const char* Edit;
        float Expected;
    } cases[] = {
        {"rdgAdjustPos_Horz", 0, "ledOffsetX", 25.0f},
        {"rdgAdjustPos_Vert", 0, "ledOffsetY", 15.0f},
        {"rdgAdjustPos_Vert", 1, "ledOffsetY", 30.0f},
        {"rdgAdjustPos_Vert", 3, "ledOffsetY", 277.0f - h},
        {"rdgAdjustPos_Vert", 4, "ledOffsetY", 277.0f + 10.0f - h},
    };
    Runner.Then(QStringLiteral("TNvx4FormEditMemo"), [&](QDialog& d) {
        // The clicks follow one another in one open dialog, so each button must set its offset
        // from the paper and not from the position left by the button before.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Group + std::to_string(c.Item));
            Child<TQkRadioGroup>(d, c.Group)->GetButton(c.Item)->click();
            // The edit shows one decimal, so the expected number is formatted the same way and
            // compared as text.
            EXPECT_EQ(Child<QLineEdit>(d, c.Edit)->text(), Format("%.1f", c.Expected));
        }
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview_Page")).isEmpty());
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditMemo(info));
}

TEST_F(MemoEditorTest, TheArrowsStepAndClamp)
{
    TrecNvx4FormInfo_EditPageSymbol info = SampleMemo();
    // Both values start so close to a limit that one click runs into it: 1.98 ends at 2.00, and
    // 0.2 at 0.0 instead of below zero. The X offset has room, and its click from 20.5 gives 20.0.
    info.Value.Memo.PrivateOptions.LineSpacingCoef = 1.98f;
    info.Value.Memo.PrivateOptions.LayoutWidth = 0.2f;
    Runner.Then(QStringLiteral("TNvx4FormEditMemo"), [](QDialog& d) {
        Child<TQkUpDown>(d, "udLineSpacingCoef")->GetUpButton()->click();
        EXPECT_EQ(Child<QLineEdit>(d, "ledLineSpacingCoef")->text(), QStringLiteral("2.00"));
        Child<TQkUpDown>(d, "udLayoutWidth")->GetDownButton()->click();
        EXPECT_EQ(Child<QLineEdit>(d, "ledLayoutWidth")->text(), QStringLiteral("0.0"));
        Child<TQkUpDown>(d, "udOffsetX")->GetDownButton()->click();
        EXPECT_EQ(Child<QLineEdit>(d, "ledOffsetX")->text(), QStringLiteral("20.0"));
    }, TModalEnd::CtrlEnter);
    ASSERT_TRUE(GetDialogProvider().ShowFormEditMemo(info));
    // The edits are checked inside the dialog. These lines make sure that OK reads the clamped and
    // stepped values back into the record.
    EXPECT_FLOAT_EQ(info.Value.Memo.PrivateOptions.LineSpacingCoef, 2.0f);
    EXPECT_FLOAT_EQ(info.Value.Header.Location.PosAtPage.X, 20.0f);
}
