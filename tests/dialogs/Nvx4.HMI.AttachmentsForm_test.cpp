// What the attachment editors share, on a small form of the special-text
// kind with only the shared controls; and the free-fermata dialog.

#include "Nvx4.HMI.AttachmentsForm.h"
#include "frmGetRenYiYanChangInfo.h"

#include "DialogTestSupport.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.AppOptions.h"

#include <QCheckBox>

namespace {

// A small editor of the text kind that carries only offsets, colour, occupied sides and the
// buttons, so that the rules of the base form can be tested alone. The record is put into the
// controls by SetHMIFromValue, the scripted runner edits them, and GetValueFromHMI reads them back
// when the dialog is confirmed. The two must handle the same fields, or an unchanged OK would
// alter the record. The tests after it cover captions, removal, bad numbers, colours, side bits
// and the preview record, and the last one the free-fermata dialog.
class TSharedRulesForm : public TNvx4HMIAttachmentsForm {
public:
    // The three captions stand in the order add, change, remove and are picked by the edit type.
    // The single caption before them is what remains when the record is of another kind.
    TSharedRulesForm()
        : TNvx4HMIAttachmentsForm(QStringLiteral("TSharedRulesForm"), QStringLiteral("编辑"), 400, 200, satitText,
                                  {QStringLiteral("添加"), QStringLiteral("修改"), QStringLiteral("删除")})
    {
        AddOffsetEdits(QRect(60, 10, 60, 22), QRect(60, 40, 60, 22));
        AddColorBox(QRect(200, 10, 150, 22));
        AddOcupyGroup(QRect(200, 40, 190, 50));
        const QRect remove(150, 160, 75, 25);
        AddOKCancelRemove(QRect(230, 160, 75, 25), QRect(310, 160, 75, 25), &remove);
    }
    // What the previews would draw.
    TrecNvx4FormInfo_EditAttachments Preview() const { return GetPreviewInfo(); }

protected:
    // Only the offsets are typed freely; the colour list and the check boxes cannot hold a bad
    // number, so they need no check.
    bool Check(bool bShowMessage) override { return CheckNumbers(bShowMessage, {ledOffsetCoefX, ledOffsetCoefY}); }
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override
    {
        SetOffsets(AInfo.Value.Header.OffsetCoef);
        SetColor(AInfo.Value.Text.bAutoColor, AInfo.Value.Text.Color);
        SetOcupy(AInfo.Value.Text.Ocupy);
    }
    // Writes only the fields that the form shows and leaves the rest of AInfo alone, such as the
    // text itself.
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override
    {
        AInfo.Value.Header.OffsetCoef = GetOffsets();
        GetColor(AInfo.Value.Text.bAutoColor, AInfo.Value.Text.Color);
        AInfo.Value.Text.Ocupy = GetOcupy();
    }
    // The preview starts from this record and then takes the values of the controls, so whatever
    // has no control here shows its default.
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override { AInfo.SetToDefaultForAddText(); }
};

// True stands for Remove as well as OK; the caller tells them apart by AInfo.EditType.
bool ShowSharedRulesForm(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TSharedRulesForm>(AInfo);
}

// Gives every shared control something to show: two offsets of different sign, the bits 1 and 8
// for up and right, and an opaque red that is in the colour list.
TrecNvx4FormInfo_EditAttachments TextInfo(TNvx4SymbolEditType AEditType)
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddText();
    info.EditType = AEditType;
    info.Value.Header.OffsetCoef = {0.25f, -1.5f};
    info.Value.Text.Ocupy = TNvx4AttachmentsOcupyTypes::FromBits(1 | 8);
    info.Value.Text.bAutoColor = false;
    info.Value.Text.Color = 0xFFFF0000u;
    return info;
}

using AttachmentsFormTest = TDialogTest;

TEST_F(AttachmentsFormTest, TheCaptionTheRemoveButtonAndTheControlsFollowTheRecord)
{
    const struct {
        TNvx4SymbolEditType EditType;
        const char16_t* Caption;
        bool bRemoveEnabled;
    } cases[] = {{setAdd, u"添加", false}, {setChange, u"修改", true}, {setRemove, u"删除", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.EditType);
        TrecNvx4FormInfo_EditAttachments info = TextInfo(c.EditType);
        // The case is captured by reference, which holds because the dialog runs and ends within
        // the same turn of the loop.
        Runner.Then(QStringLiteral("TSharedRulesForm"), [&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf16(c.Caption));
            EXPECT_EQ(Child<QPushButton>(d, "btnRemove")->isEnabled(), c.bRemoveEnabled);
            EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefX")->text(), QStringLiteral("0.25"));
            // Offsets are shown with two decimals, so -1.5 gets a zero; both sample values fit two
            // decimals and come back without rounding.
            EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefY")->text(), QStringLiteral("-1.50"));
            EXPECT_EQ(Child<QComboBox>(d, "ColorBox")->currentText(), QStringLiteral("Red"));
            EXPECT_TRUE(Child<QCheckBox>(d, "cbOcupyUp")->isChecked());
            EXPECT_FALSE(Child<QCheckBox>(d, "cbOcupyDown")->isChecked());
            EXPECT_FALSE(Child<QCheckBox>(d, "cbOcupyLeft")->isChecked());
            EXPECT_TRUE(Child<QCheckBox>(d, "cbOcupyRight")->isChecked());
        });
        const TrecNvx4FormInfo_EditAttachments before = info;
        // Confirmed unchanged: the same record field for field.
        ASSERT_TRUE(ShowSharedRulesForm(info));
        EXPECT_EQ(info.EditType, c.EditType);
        // The ABC text covers the value in one comparison, so a field lost between showing and
        // reading back would appear as a difference.
        EXPECT_EQ(info.Value.ToABCText(), before.Value.ToABCText());
    }
}

TEST_F(AttachmentsFormTest, AnotherKindIsNeitherShownNorWritten)
{
    TrecNvx4FormInfo_EditAttachments info;
    // A dynamic record is handed to a form of the text kind, which must leave it as it is.
    info.SetToDefaultForAddDynamic();
    info.EditType = setChange;
    const QString before = info.Value.ToABCText();
    Runner.Then(QStringLiteral("TSharedRulesForm"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("编辑"));
        TypeInto(Child<TQkLabeledEdit>(d, "ledOffsetCoefX"), QStringLiteral("3"));
        Child<QPushButton>(d, "btnRemove")->click();
    }, TModalEnd::None);
    // The dialog still answers true, but neither the typed 3 nor the click on Remove reaches the
    // record: the edit type stays setChange.
    EXPECT_TRUE(ShowSharedRulesForm(info));
    EXPECT_EQ(info.EditType, setChange);
    EXPECT_EQ(info.Value.ToABCText(), before);
}

TEST_F(AttachmentsFormTest, RemoveAnswersWithoutACheckAndOKChecksTheOffsets)
{
    TrecNvx4FormInfo_EditAttachments info = TextInfo(setChange);
    // The three answers belong to one call: OK with x is refused, the message is dismissed, and
    // the same form is then answered with Remove.
    Runner.Then(QStringLiteral("TSharedRulesForm"), [](QDialog& d) {
        TypeInto(Child<TQkLabeledEdit>(d, "ledOffsetCoefX"), QStringLiteral("x"));
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TSharedRulesForm"), [](QDialog& d) {
        Child<QPushButton>(d, "btnRemove")->click();
    }, TModalEnd::None);
    EXPECT_TRUE(ShowSharedRulesForm(info));
    // Remove goes through although the offset field still holds x, because a record about to be
    // deleted needs no valid numbers.
    EXPECT_EQ(info.EditType, setRemove);
    EXPECT_TRUE(Runner.Log.contains(QStringLiteral("MessageBox: Tonlet | 存在非法数值！")));
    // The offset that does not read is 0.
    EXPECT_EQ(info.Value.Header.OffsetCoef.X, 0.0f);
}

TEST_F(AttachmentsFormTest, AColourNotInTheListSelectsNothingAndReadsBackAsTheInkColour)
{
    TrecNvx4FormInfo_EditAttachments info = TextInfo(setChange);
    // An opaque colour that matches no list item, so the box has nothing to select.
    info.Value.Text.Color = 0xFF123456u;
    Runner.Then(QStringLiteral("TSharedRulesForm"), [](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "ColorBox")->currentIndex(), -1);
        EXPECT_EQ(Child<QComboBox>(d, "ColorBox")->itemText(0), QStringLiteral("Auto"));
    });
    ASSERT_TRUE(ShowSharedRulesForm(info));
    // Confirming is enough to change such a record: with no item selected the colour reads as
    // automatic, and the ink colour of the options replaces 0xFF123456.
    EXPECT_TRUE(info.Value.Text.bAutoColor);
    EXPECT_EQ(info.Value.Text.Color, GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd());

    // A colour chosen from the list is stored opaque; Auto selects item 0.
    Runner.Then(QStringLiteral("TSharedRulesForm"), [](QDialog& d) {
        // The record comes from the first round, which left bAutoColor set, so the box now opens
        // on Auto.
        EXPECT_EQ(Child<QComboBox>(d, "ColorBox")->currentIndex(), 0);
        Child<QComboBox>(d, "ColorBox")->setCurrentIndex(13);  // Blue
    });
    ASSERT_TRUE(ShowSharedRulesForm(info));
    EXPECT_FALSE(info.Value.Text.bAutoColor);
    EXPECT_EQ(info.Value.Text.Color, 0xFF0000FFu);
}

TEST_F(AttachmentsFormTest, TheOcupyBoxesAreTheBitsOneTwoFourEight)
{
    // Sixteen values are all the combinations of four boxes, so a swapped or shared bit cannot go
    // unnoticed.
    for (uint8_t bits = 0; bits < 16; ++bits) {
        SCOPED_TRACE(bits);
        TrecNvx4FormInfo_EditAttachments info = TextInfo(setChange);
        info.Value.Text.Ocupy = TNvx4AttachmentsOcupyTypes::FromBits(bits);
        Runner.Then(QStringLiteral("TSharedRulesForm"), [bits](QDialog& d) {
            EXPECT_EQ(Child<QCheckBox>(d, "cbOcupyUp")->isChecked(), (bits & 1) != 0);
            EXPECT_EQ(Child<QCheckBox>(d, "cbOcupyDown")->isChecked(), (bits & 2) != 0);
            EXPECT_EQ(Child<QCheckBox>(d, "cbOcupyLeft")->isChecked(), (bits & 4) != 0);
            EXPECT_EQ(Child<QCheckBox>(d, "cbOcupyRight")->isChecked(), (bits & 8) != 0);
            Child<QCheckBox>(d, "cbOcupyDown")->click();
        });
        ASSERT_TRUE(ShowSharedRulesForm(info));
        // The script clicks the down box once, which flips bit 2 and must leave the others alone:
        // 5 becomes 7, and 7 becomes 5.
        EXPECT_EQ(info.Value.Text.Ocupy.Bits, bits ^ 2);
    }
}

TEST_F(AttachmentsFormTest, ThePreviewRecordIsTheKindsDefaultsReadFromTheControls)
{
    TrecNvx4FormInfo_EditAttachments info = TextInfo(setChange);
    // This form has no control for the text, so the text must not turn up in the preview, which is
    // compared with a record built from the defaults.
    info.Value.Text.SetABCText(QStringLiteral("kept out of the preview"));
    info.AttachTo = 3;
    // The form is filled and read without being shown, so no answer is queued in Runner.
    TSharedRulesForm form;
    form.SetEditType(setChange);
    form.SetHMIFromInfo(info);
    const TrecNvx4FormInfo_EditAttachments preview = form.Preview();
    TrecNvx4FormInfo_EditAttachments expected;
    expected.SetToDefaultForAddText();
    expected.EditType = setChange;
    expected.Value.Header.OffsetCoef = info.Value.Header.OffsetCoef;
    expected.Value.Text.bAutoColor = false;
    expected.Value.Text.Color = 0xFFFF0000u;
    expected.Value.Text.Ocupy = info.Value.Text.Ocupy;
    EXPECT_EQ(preview.Value.ToABCText(), expected.Value.ToABCText());
    // The anchor has no control either, yet it is carried over from the record, unlike the text.
    EXPECT_EQ(preview.AttachTo, 3);
}

using FreeFermataDialogTest = TDialogTest;

TEST_F(FreeFermataDialogTest, ValuesShowWithOneDecimalAndOneThatDoesNotReadTakesItsDefault)
{
    TrecRenYiYanChangInfo info;
    info.BPM = 80;
    info.OldDuration = 1;
    info.DeltaDuration = 2.5f;
    Runner.Then(QStringLiteral("TFormGetRenYiYanChangInfo"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("模拟任意延长记号"));
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledBPM")->text(), QStringLiteral("80.0"));
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOldDuration")->text(), QStringLiteral("1.0"));
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledDeltaDuration")->text(), QStringLiteral("2.5"));
        // An emptied field is the case of a number that does not read.
        TypeInto(Child<TQkLabeledEdit>(d, "ledBPM"), QString());
        TypeInto(Child<TQkLabeledEdit>(d, "ledDeltaDuration"), QStringLiteral("3"));
    });
    ASSERT_TRUE(ShowFormGetRenYiYanChangInfo(info));
    // The empty tempo becomes the default 120, not the 80 that the record held before; the
    // untouched duration keeps its 1.
    EXPECT_EQ(info.BPM, 120.0f);
    EXPECT_EQ(info.OldDuration, 1.0f);
    EXPECT_EQ(info.DeltaDuration, 3.0f);

    // Cancel after edits leaves the record as it was.
    Runner.Then(QStringLiteral("TFormGetRenYiYanChangInfo"), [](QDialog& d) {
        TypeInto(Child<TQkLabeledEdit>(d, "ledOldDuration"), QStringLiteral("7"));
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormGetRenYiYanChangInfo(info));
    EXPECT_EQ(info.OldDuration, 1.0f);
}

} // namespace
