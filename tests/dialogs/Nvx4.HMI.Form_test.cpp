// The frame every dialog runs in: OK only after its check, the remove
// button without one, the record untouched by Cancel, Esc and the close box,
// and the keys the form sees before its controls.

#include "Nvx4.HMI.Form.h"

#include "DialogTestSupport.h"

#include "NonEnglishLocale.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <gtest/gtest-spi.h>
#include <QLineEdit>

namespace {

// Drives dialogs modally from a script. A test queues steps on `Runner`, then calls a show method
// that blocks. Each step runs inside the window whose name it gives and ends it in the stated way,
// so the assertions after the call see the returned answer and the record. Steps must therefore be
// queued before the call that opens the window. Most tests open real dialogs through the provider,
// while two small local forms isolate how keys pass between the form and its controls.
class TTextForm : public TNvx4HMIForm {
public:
    explicit TTextForm(bool bCtrlEnterIsOK) : TNvx4HMIForm(QStringLiteral("TTextForm"), QStringLiteral("测试"), 200, 80)
    {
        // Decides whether a plain Enter can close the form: with true, Return leaves it open and
        // Ctrl+Enter answers `mrOk`; with false, Enter is enough.
        FbCtrlEnterIsOK = bCtrlEnterIsOK;
        FbF1InsertsIdeographicSpace = true;
        // The form is the Qt parent and deletes the edit, so the `Edit` member is a plain pointer
        // that must not be deleted.
        Edit = new QLineEdit(this);
        // Steps look controls up by object name, so this must match the name given to `Child`.
        Edit->setObjectName(QStringLiteral("Edit"));
        Edit->setGeometry(8, 8, 184, 22);
        AddOKCancelRemove(QRect(40, 44, 75, 25), QRect(120, 44, 75, 25), nullptr);
    }
    QLineEdit* Edit;
};

using DialogFrameTest = TDialogTest;

// The same bad text is tried twice. In a disabled edit it must not block OK; once the checkbox has
// enabled the edit, it must stop OK with a message and bring the user back to the open form.
TEST_F(DialogFrameTest, TheNumericCheckSkipsDisabledEditsAndKeepsTheDialogOpenOnABadNumber)
{
    TrecNvx4FormInfo_EditArc info;
    info.SetToDefault();
    // The offset edit is disabled while "强制垂直定位" is not ticked.
    Runner.Then(QStringLiteral("TNvx4FormEditArc"), [](QDialog& d) {
        auto* edit = Child<TQkLabeledEdit>(d, "ledVertOffsetCoef");
        EXPECT_FALSE(edit->isEnabled());
        // Set directly, because Qt delivers no key input to a disabled widget.
        edit->setText(QStringLiteral("abc"));
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditArc(info));
    EXPECT_EQ(info.ArcABCInfo.ExtraVertOffsetCoef, 0);

    info.SetToDefault();
    info.ArcABCInfo.TupletNumber = 3;
    // Copied after the tuplet number is set, so the final comparison covers that value as well as
    // the coefficient.
    const TrecNvx4FormInfo_EditArc before = info;
    // Three steps for two windows: the form whose OK is refused, the message box, then the same
    // form again. The last step proves the form is still visible and leaves with Esc, which is why
    // the call answers false.
    Runner
        .Then(QStringLiteral("TNvx4FormEditArc"),
              [](QDialog& d) {
                  QTest::mouseClick(Child<QCheckBox>(d, "cbForceVertLocation"), Qt::LeftButton);
                  TypeInto(Child<TQkLabeledEdit>(d, "ledVertOffsetCoef"), QStringLiteral("abc"));
              })
        .Then(QStringLiteral("MessageBox"), nullptr)
        .Then(QStringLiteral("TNvx4FormEditArc"), [](QDialog& d) { EXPECT_TRUE(d.isVisible()); }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditArc(info));
    EXPECT_EQ(info.ArcABCInfo, before.ArcABCInfo);
    EXPECT_TRUE(Runner.Log.contains(QStringLiteral("MessageBox: Tonlet | 存在非法数值！")));
}

// The text "x" is no number and would be refused by OK, so a true answer here shows that the
// remove button bypasses the numeric check. The caller tells removal from a normal OK by
// `EditType`.
TEST_F(DialogFrameTest, RemoveAnswersTrueWithoutACheckAndCancellingLeavesTheRecord)
{
    TrecNvx4FormInfo_EditArc info;
    info.ArcABCInfo.ExtraVertOffsetCoef = 1.5f;
    Runner.ThenButton(
        QStringLiteral("TNvx4FormEditArc"),
        [](QDialog& d) { TypeInto(Child<TQkLabeledEdit>(d, "ledVertOffsetCoef"), QStringLiteral("x")); },
        QStringLiteral("删除"));
    EXPECT_TRUE(GetDialogProvider().ShowFormEditArc(info));
    EXPECT_EQ(info.EditType, setRemove);

    struct TCase {
        const char* Name;
        TModalEnd End;
    };
    // Both ways of leaving must behave like Cancel, so each gets a fresh record and its own trace
    // name.
    for (const TCase& c : {TCase{"Esc", TModalEnd::Esc}, TCase{"close box", TModalEnd::CloseBox}}) {
        SCOPED_TRACE(c.Name);
        TrecNvx4FormInfo_EditFangZi volta;
        volta.AFangZiTextInfo.RealText = QStringLiteral("2.");
        // The click gives the dialog a change to discard before it is left.
        Runner.Then(
            QStringLiteral("TNvx4FormEditFangZi"),
            [](QDialog& d) { Child<TQkRadioGroup>(d, "rdgText")->GetButton(0)->click(); }, c.End);
        EXPECT_FALSE(GetDialogProvider().ShowFormEditFangZi(volta));
        EXPECT_EQ(volta.AFangZiTextInfo.RealText, QStringLiteral("2."));
        EXPECT_EQ(volta.EditType, setAdd);
    }
}

TEST_F(DialogFrameTest, FormsShowTheUIFontAndReadNumbersWithAPointInAnyLocale)
{
    // Declared first, so the locale is in force while the form is built, shows 1.0 and reads the
    // typed number back.
    const TNonEnglishLocale locale;
    TrecNvx4FormInfo_EditArc info;
    info.ArcABCInfo.ExtraVertOffsetCoef = 1.0f;
    Runner.Then(QStringLiteral("TNvx4FormEditArc"), [](QDialog& d) {
        // `font()` reports the family that was asked for, while `QFontInfo` reports the one Qt
        // actually resolved. The two differ here because Tahoma is substituted.
        EXPECT_EQ(d.font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(d.font().pixelSize(), 11);
        EXPECT_EQ(QFontInfo(d.font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
        TypeInto(Child<TQkLabeledEdit>(d, "ledVertOffsetCoef"), QStringLiteral("0.25"));
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditArc(info));
    EXPECT_FLOAT_EQ(info.ArcABCInfo.ExtraVertOffsetCoef, 0.25f);
}

TEST_F(DialogFrameTest, KeysReachTheFormBeforeItsControls)
{
    // A multi-line form takes OK only from Ctrl+Enter; F1 types an ideographic space.
    TTextForm form(true);
    Runner.Then(QStringLiteral("TTextForm"),
                [](QDialog& d) {
                    auto* edit = Child<QLineEdit>(d, "Edit");
                    edit->setFocus();
                    QTest::keyClicks(edit, QStringLiteral("ab"));
                    QTest::keyClick(edit, Qt::Key_F1);
                    QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);  // not without modifiers: nothing
                    QTest::keyClick(edit, Qt::Key_Return);
                    EXPECT_TRUE(d.isVisible());
                    // Two typed letters and one ideographic space from the plain F1. Shift+F1 and
                    // Return add nothing, and Return has not closed the form.
                    EXPECT_EQ(edit->text(), QStringLiteral("ab　"));
                },
                TModalEnd::CtrlEnter);
    EXPECT_EQ(form.ShowModal(), mrOk);

    // The same form with the flag off: plain Enter now closes it with `mrOk`.
    TTextForm plain(false);
    Runner.Then(QStringLiteral("TTextForm"), [](QDialog& d) { Child<QLineEdit>(d, "Edit")->setFocus(); },
                TModalEnd::Enter);
    EXPECT_EQ(plain.ShowModal(), mrOk);
}

// A form that counts the keys it sees and leaves them all to its controls,
// one of which sits two group boxes deep.
class TCountingForm : public TNvx4HMIForm {
public:
    TCountingForm() : TNvx4HMIForm(QStringLiteral("TCountingForm"), QStringLiteral("测试"), 200, 100)
    {
        QGroupBox* outer = AddGroupBox(QStringLiteral("gbOuter"), QString(), QRect(4, 4, 192, 60));
        // The inner box is a child of the outer one, so a key the edit ignores travels up through
        // two parents before it reaches the form.
        QGroupBox* inner = AddGroupBox(QStringLiteral("gbInner"), QString(), QRect(4, 4, 184, 50), outer);
        Edit = new QLineEdit(inner);
        Edit->setObjectName(QStringLiteral("Edit"));
        Edit->setGeometry(4, 4, 170, 22);
    }
    QLineEdit* Edit;
    int F5Count = 0;

protected:
    // `Key` is passed by reference so that a handler can change it. F5 is counted and left as it
    // is, without calling the base; other keys take the normal path.
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override
    {
        // Function key codes are consecutive, so F1 + 4 is F5.
        if (Key == VK_F1 + 4)
            ++F5Count;
        else
            TNvx4HMIForm::FormKeyDown(Key, Shift);
    }
};

// The form sees a key ahead of its controls, and Qt also passes an ignored key up the parent
// chain. A count of exactly 1 shows that the same key press is not handled again on its way up.
TEST_F(DialogFrameTest, AKeyTheFormLeavesReachesItOnceAndStillReachesTheControl)
{
    TCountingForm form;
    // The lambda holds a reference to `form`, which is valid because `ShowModal` returns before
    // the local goes away.
    Runner.Then(QStringLiteral("TCountingForm"), [&form](QDialog& d) {
        auto* edit = Child<QLineEdit>(d, "Edit");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F5);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        EXPECT_EQ(form.F5Count, 1);
        EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    }, TModalEnd::Esc);
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(DialogFrameTest, AWindowNoStepExpectsFailsTheTestAndIsCancelled)
{
    TrecNvx4FormInfo_EditMeter info;
    info.Value.Meter = TrecNvx4Meter::Create(3, 4);
    // No step is queued. The macro passes when its statement raises exactly one non-fatal failure
    // containing this text, so the inner `EXPECT_FALSE` must itself hold: the window is reported
    // and then cancelled.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(GetDialogProvider().ShowFormEditMeter(info)),
                            "unexpected window TNvx4FormEditMeter");
    EXPECT_EQ(info.Value.Meter, TrecNvx4Meter::Create(3, 4));
    // An unexpected window is logged too, with its name and title.
    EXPECT_EQ(Runner.Log.value(0), QStringLiteral("TNvx4FormEditMeter: 插入拍号"));
}

} // namespace
