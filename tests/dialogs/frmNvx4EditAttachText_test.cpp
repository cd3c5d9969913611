// The special-text and extended-symbol editors.

#include "frmNvx4EditAttachExtend.h"
#include "frmNvx4EditAttachText.h"
#include "frmFloatTool.h"
#include "frmNvx4GetABCTextOfAttachExtend.h"

#include "DialogTestSupport.h"
#include "ExtendSymbolGroupsScope.h"
#include "MyUtils.VCL.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ExtendSymbols.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Builds a record as if it already existed: the defaults for adding fill it, then the edit type is
// switched to change. AText_ABC is the stored spelling, in which a splitting comma is written
// \00044.
TrecNvx4FormInfo_EditAttachments TextInfo(const QString& AText_ABC)
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddText();
    info.EditType = setChange;
    info.Value.Text.SetABCTextFromEscapedText(AText_ABC);
    return info;
}

// The counterpart for extended symbols. The code is passed with its braces, as the record keeps
// it, although the editor shows it without them.
TrecNvx4FormInfo_EditAttachments ExtendInfo(const QString& AText_ABC)
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddExtend();
    info.EditType = setChange;
    info.Value.Extend.SetABCTextFromEscapedText(AText_ABC);
    return info;
}

using AttachTextEditorTest = TDialogTest;

TEST_F(AttachTextEditorTest, CommasAreStoredEscapedOnlyWhereTheySplitTheText)
{
    // 44 is the decimal character code of the comma. A text that is one braced mark from end to
    // end keeps its commas; otherwise they are escaped, including those inside braces. So {x,y}
    // stays as it is, while {x,y},z has both of its commas replaced.
    const struct {
        const char* Typed;
        const char* Stored;
    } cases[] = {
        {"a,b", "a\\00044b"},
        {"{x,y}", "{x,y}"},
        {"{x,y},z", "{x\\00044y}\\00044z"},
        {",", "\\00044"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The function is checked by itself first, then the same pair goes through the dialog, so
        // a failure tells which of the two is wrong.
        EXPECT_EQ(AttachText_EscapeCommas(QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Stored));
        // The old text differs from the typed ones, so an editor that stored nothing would fail.
        TrecNvx4FormInfo_EditAttachments info = TextInfo(QStringLiteral("old"));
        Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [&c](QDialog& d) {
            TypeInto(Child<QLineEdit>(d, "btnedText"), QString::fromUtf8(c.Typed));
        });
        ASSERT_TRUE(ShowFormEditAttachText(info));
        EXPECT_EQ(info.Value.Text.Text_ABC, QString::fromUtf8(c.Stored));
        // Reopened, the text shows as it was typed.
        Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [&c](QDialog& d) {
            EXPECT_EQ(Child<QLineEdit>(d, "btnedText")->text(), QString::fromUtf8(c.Typed));
        }, TModalEnd::Esc);
        EXPECT_FALSE(ShowFormEditAttachText(info));
    }
}

TEST_F(AttachTextEditorTest, OpenedAndConfirmedTheRecordComesBackFieldForField)
{
    // Mixes a leading mark with an escaped comma: the editor has to unescape the comma for display
    // and escape it again on OK to give the same text.
    TrecNvx4FormInfo_EditAttachments info = TextInfo(QStringLiteral("{J=90}Allegro\\00044 ma non troppo"));
    info.Value.Header.OffsetCoef = {1.25f, -3.5f};
    info.Value.Text.FontUsage = fuAttachText3;
    // The two scales differ and the angle is not zero, so swapped or dropped values change the
    // text form.
    info.Value.Text.Transform.Initialize(1.5f, 0.75f, true, true, rtAny, 30);
    info.Value.Text.Ocupy = TNvx4AttachmentsOcupyTypes::FromBits(4);
    info.Value.Text.bAutoColor = false;
    info.Value.Text.Color = 0xFF008000u;
    info.Value.Text.bHide = true;
    // Taken after the last assignment, as it is the reference for the confirmed opening and for
    // the three cancelled ones.
    const QString before = info.Value.ToABCText();
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改特殊文字"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbFontUsage")->currentText(), QStringLiteral("特殊文字3"));
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledRotateAngle")->text(), QStringLiteral("30"));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    ASSERT_TRUE(ShowFormEditAttachText(info));
    EXPECT_EQ(info.EditType, setChange);
    EXPECT_EQ(info.Value.ToABCText(), before);

    // Cancel, Esc and the close box after edits leave the record as it was.
    for (TModalEnd end : {TModalEnd::Esc, TModalEnd::CloseBox}) {
        // The record is not rebuilt between rounds, so damage done by one way of closing would
        // also show in the next.
        Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
            TypeInto(Child<QLineEdit>(d, "btnedText"), QStringLiteral("new"));
            TypeInto(Child<TQkLabeledEdit>(d, "ledScaleX"), QStringLiteral("3"));
        }, end);
        EXPECT_FALSE(ShowFormEditAttachText(info));
        EXPECT_EQ(info.Value.ToABCText(), before);
    }
    // The cancel button is found by its caption, after the edit has been made.
    Runner.ThenButton(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        TypeInto(Child<QLineEdit>(d, "btnedText"), QStringLiteral("new"));
    }, QStringLiteral("取消"));
    EXPECT_FALSE(ShowFormEditAttachText(info));
    EXPECT_EQ(info.Value.ToABCText(), before);
}

TEST_F(AttachTextEditorTest, AScaleOfZeroIsOneAndOneThatIsNoNumberKeepsTheDialogOpen)
{
    TrecNvx4FormInfo_EditAttachments info = TextInfo(QStringLiteral("x"));
    // This step ends by confirming, which fails on the scale and raises the message box. The
    // dialog stays open, so the next two steps answer the box and then meet the same window again.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        TypeInto(Child<TQkLabeledEdit>(d, "ledScaleX"), QStringLiteral("abc"));
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        EXPECT_TRUE(d.isVisible());
        // Zero is a number and passes the check, but it is stored as 1. The common-mark editor
        // differs here and keeps a typed zero.
        TypeInto(Child<TQkLabeledEdit>(d, "ledScaleX"), QStringLiteral("0"));
        // The rotation is not checked: an angle that is no number is 0.
        TypeInto(Child<TQkLabeledEdit>(d, "ledRotateAngle"), QStringLiteral("?"));
    });
    ASSERT_TRUE(ShowFormEditAttachText(info));
    // On a list, contains compares whole entries, so the title and message must match this line
    // exactly.
    EXPECT_TRUE(Runner.Log.contains(QStringLiteral("MessageBox: Tonlet | 存在非法数值！")));
    EXPECT_EQ(info.Value.Text.Transform.Sx, 1.0f);
    EXPECT_EQ(info.Value.Text.Transform.Rotate.ToAngle(), 0.0f);

    // A blank text does not pass either.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        // Two blanks count as no text, so confirming again ends in a message box instead of
        // closing.
        TypeInto(Child<QLineEdit>(d, "btnedText"), QStringLiteral("  "));
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    // The refused dialog is still open and needs a step of its own to leave it; Show then returns
    // false.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditAttachText(info));
}

TEST_F(AttachTextEditorTest, TheFormShowsItsFixedListsAndTheDisabledRelationPosition)
{
    // Built by hand and not with TextInfo, because the title and the disabled remove button belong
    // to adding.
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddText();
    info.Value.Text.SetABCTextFromEscapedText(QStringLiteral("x"));
    // Any location but one by barline and note shows 0 and 0.
    info.Value.Header.HorzLocation.aType = hltAbsLocate_BasicIndex;
    // If this field were read as a measure, the box would show 8; the check for 0 proves that the
    // location type is looked at first.
    info.Value.Header.HorzLocation.Field1 = 7;
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加特殊文字"));
        EXPECT_FALSE(Child<QPushButton>(d, "btnRemove")->isEnabled());
        auto* fonts = Child<QComboBox>(d, "cbbFontUsage");
        // Stops on a wrong count, so that row 26 below is the last one.
        ASSERT_EQ(fonts->count(), 27);
        EXPECT_EQ(fonts->itemText(0), QStringLiteral("缺省"));
        EXPECT_EQ(fonts->itemText(26), QStringLiteral("水印"));
        EXPECT_FALSE(Child<QSpinBox>(d, "sedHorzLocation_MeasurePos")->isEnabled());
        EXPECT_EQ(Child<QSpinBox>(d, "sedHorzLocation_MeasurePos")->value(), 0);
        EXPECT_EQ(Child<QSpinBox>(d, "sedHorzLocation_NotePos")->value(), 0);
        EXPECT_TRUE(Child<QCheckBox>(d, "cbZoom")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(d, "cbAuxLines")->isChecked());
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditAttachText(info));

    // With this type the two fields are shown. They count from 0 and the boxes from 1, so 4
    // appears as 5 and 1 as 2.
    info.Value.Header.HorzLocation.aType = hltAbsLocate_BarlineAndNote;
    info.Value.Header.HorzLocation.Field1 = 4;
    info.Value.Header.HorzLocation.Field2 = 1;
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        EXPECT_EQ(Child<QSpinBox>(d, "sedHorzLocation_MeasurePos")->value(), 5);
        EXPECT_EQ(Child<QSpinBox>(d, "sedHorzLocation_NotePos")->value(), 2);
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditAttachText(info));
}

TEST_F(AttachTextEditorTest, TheKeysOfTheForm)
{
    TrecNvx4FormInfo_EditAttachments info = TextInfo(QStringLiteral("x"));
    // Shift+F1 shows the help; Enter with Shift does not close the form.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        // The help appears in a message box above the editor. The step ends with None because that
        // box has to be closed first, by the step queued next.
        QTest::keyClick(Child<QLineEdit>(d, "btnedText"), Qt::Key_F1, Qt::ShiftModifier);
    }, TModalEnd::None);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        // The visibility check proves the key did not close the form; the ordinary confirmation at
        // the end of the step does.
        QTest::keyClick(Child<QLineEdit>(d, "btnedText"), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_TRUE(d.isVisible());
    });
    ASSERT_TRUE(ShowFormEditAttachText(info));
    // The entries are joined because contains on the list would look for an entry equal to the
    // phrase, while this is only a part of the help text.
    EXPECT_TRUE(Runner.Log.join(u'\n').contains(QStringLiteral("“特殊文字”编辑窗口帮助")));
    EXPECT_TRUE(Runner.Log.join(u'\n').contains(QStringLiteral("(5) Alt+左右方向键旋转. 加按Shift粗调.")));
}

TEST_F(AttachTextEditorTest, TheDirectionButtonsStepTheOffsetsFinerWithShift)
{
    TrecNvx4FormInfo_EditAttachments info = TextInfo(QStringLiteral("x"));
    // Starting from zero, the boxes show the plain sum of the clicks.
    info.Value.Header.OffsetCoef = {0, 0};
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        // A plain click moves by 0.5 and one with Shift by 0.1, which gives 0.60 to the right. Up
        // is negative, so one plain click gives -0.50.
        QTest::mouseClick(Child<QToolButton>(d, "sbtnPreview_Right"), Qt::LeftButton);
        QTest::mouseClick(Child<QToolButton>(d, "sbtnPreview_Right"), Qt::LeftButton, Qt::ShiftModifier);
        QTest::mouseClick(Child<QToolButton>(d, "sbtnPreview_Up"), Qt::LeftButton);
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefX")->text(), QStringLiteral("0.60"));
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefY")->text(), QStringLiteral("-0.50"));
        // The scale arrows stop at 0.1.
        TypeInto(Child<TQkLabeledEdit>(d, "ledScaleY"), QStringLiteral("0.12"));
        // A full step would go below the limit, so the value stops at 0.10.
        Child<TQkUpDown>(d, "UpDownScaleY")->GetDownButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledScaleY")->text(), QStringLiteral("0.10"));
    });
    ASSERT_TRUE(ShowFormEditAttachText(info));
    EXPECT_FLOAT_EQ(info.Value.Header.OffsetCoef.X, 0.6f);
}

TEST_F(AttachTextEditorTest, ZoomDrawsTheTextTwiceAsLarge)
{
    TrecNvx4FormInfo_EditAttachments info = TextInfo(QStringLiteral("Wg"));
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        // The auxiliary lines start switched on, and their ink would widen the measured bounds, so
        // they are switched off before the first measurement.
        QTest::mouseClick(Child<QCheckBox>(d, "cbAuxLines"), Qt::LeftButton);
        // Zoom is on when the form opens, so the large picture is measured first and the click on
        // cbZoom gives the small one.
        const QRect large = InkBounds(PreviewOf(d));
        QTest::mouseClick(Child<QCheckBox>(d, "cbZoom"), Qt::LeftButton);
        const QRect small = InkBounds(PreviewOf(d));
        // Without this, two empty previews would pass, as 0 is twice 0.
        ASSERT_FALSE(small.isEmpty());
        // Pixel edges are rounded separately at the two sizes, so a difference of up to 3 is
        // accepted.
        EXPECT_NEAR(large.width(), 2 * small.width(), 3);
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditAttachText(info));
}

// The picker the editor opens draws its palette from the extend-symbol groups.
class AttachExtendEditorTest : public TDialogTest {
protected:
    // A member of the fixture, so it exists before the test body opens a dialog and lasts until
    // the body has finished.
    TExtendSymbolGroupsScope Groups;
};

TEST_F(AttachExtendEditorTest, TheCodeIsShownWithoutBracesAndSetOnlyByThePicker)
{
    // Stored with braces. The box shows the part between them, and confirming must put them back
    // for the text form to stay the same.
    TrecNvx4FormInfo_EditAttachments info = ExtendInfo(QStringLiteral("{\\xE020}"));
    info.Value.Header.OffsetCoef = {0.5f, -2};
    info.Value.Extend.Ocupy = TNvx4AttachmentsOcupyTypes::FromBits(3);
    const QString before = info.Value.ToABCText();
    Runner.Then(QStringLiteral("TNvx4FormEditAttachExtend"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改扩展符号"));
        auto* code = Child<TQkLabeledEdit>(d, "ledABCText");
        EXPECT_EQ(code->text(), QStringLiteral("\\xE020"));
        EXPECT_FALSE(code->isEnabled());
        EXPECT_TRUE(code->isReadOnly());
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    ASSERT_TRUE(ShowFormEditAttachExtend(info));
    EXPECT_EQ(info.Value.ToABCText(), before);

    // F1 opens the picker on page 8 with the code; its choice becomes the code.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachExtend"), [](QDialog& d) {
        // Sent to the form itself, since the code box is disabled and takes no keys. The step ends
        // with None because the picker now lies on top.
        QTest::keyClick(&d, Qt::Key_F1);
    }, TModalEnd::None);
    Runner.Then(QStringLiteral("TNvx4FormGetABCTextOfAttachExtend"), [](QDialog& d) {
        // The cast is unchecked and holds only because this step runs for the window with the
        // picker's name.
        auto& picker = static_cast<TNvx4FormGetABCTextOfAttachExtend&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选择扩展符号"));
        EXPECT_EQ(picker.GetPalette()->currentIndex(), 8);
        EXPECT_EQ(picker.GetCodeBox()->text(), QStringLiteral("\\xE020"));
        // The second button of the first grid, so that the result can be looked up as item 1 of
        // group 0 below.
        picker.GetPalette()->GetGrid(0)->GetButton(1)->click();
    });
    // By now the picker has closed and the editor holds the new code; Ctrl+Enter confirms it.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachExtend"), nullptr, TModalEnd::CtrlEnter);
    ASSERT_TRUE(ShowFormEditAttachExtend(info));
    // Read from the symbol table, so the test holds whichever symbol stands second. It relies on
    // the grid showing the items in table order.
    const char16_t second = TNvx4ExtendSymbols::GetItems(0).at(1).Unicode;
    // The code is written as at least four hexadecimal digits, padded with zeros. Raising the
    // letters also turns the x into X, so that is set back: {\xe0ab} becomes {\XE0AB} and then
    // {\xE0AB}. Hexadecimal digits contain no X, so the replacement touches only the prefix.
    EXPECT_EQ(info.Value.Extend.Text_ABC,
              QStringLiteral("{\\x%1}").arg(static_cast<uint>(second), 4, 16, QChar(u'0')).toUpper().replace(u'X', u'x'));
}

} // namespace
