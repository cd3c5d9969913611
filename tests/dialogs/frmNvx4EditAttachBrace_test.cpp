// The system-brace editor on its record (the page preview needs the
// document: the end-to-end tests show it).

#include "frmNvx4EditAttachBrace.h"

#include "DialogTestSupport.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

// A brace record with default values, marked as a change of an existing item instead of an
// addition. The tests alter single fields of it, run the editor on it and look at the same record
// afterwards, because the editor writes its result back into its argument only when confirmed.
TrecNvx4FormInfo_EditAttachments BraceInfo()
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddBrace();
    info.EditType = setChange;
    return info;
}

using AttachBraceEditorTest = TDialogTest;

// Typing and the arrows have different lower limits: a typed 4.5 is accepted, while the arrows do
// not go below 5.
TEST_F(AttachBraceEditorTest, ABracketOfFourIsRefusedAndTheArrowsStopAtFive)
{
    const struct {
        const char* Length;
        bool bAccepted;
    } cases[] = {{"4", false}, {"4.0", false}, {"4.5", true}, {"30", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Length);
        TrecNvx4FormInfo_EditAttachments info = BraceInfo();
        Runner.Then(QStringLiteral("TNvx4FormEditAttachBrace"), [&c](QDialog& d) {
            TypeInto(Child<TQkLabeledEdit>(d, "ledBracketLength"), QString::fromLatin1(c.Length));
        });
        // A refusal shows a message and leaves the editor open, so two more steps are needed: one
        // to close the message and one to leave the editor with Esc. Without the second the call
        // would not return.
        if (!c.bAccepted)
            Runner.Then(QStringLiteral("MessageBox"), nullptr)
                .Then(QStringLiteral("TNvx4FormEditAttachBrace"), nullptr, TModalEnd::Esc);
        EXPECT_EQ(ShowFormEditAttachBrace(info), c.bAccepted);
        if (c.bAccepted)
            EXPECT_FLOAT_EQ(info.Value.Brace.BracketLength, QString::fromLatin1(c.Length).toFloat());
    }
    TrecNvx4FormInfo_EditAttachments info = BraceInfo();
    // The arrows move by 0.5, so one click down would give 4.9.
    info.Value.Brace.BracketLength = 5.4f;
    Runner.Then(QStringLiteral("TNvx4FormEditAttachBrace"), [](QDialog& d) {
        auto* arrows = Child<TQkUpDown>(d, "UpDownBracketLength");
        // 4.9 would be below 5: the edit keeps its value.
        arrows->GetDownButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledBracketLength")->text(), QStringLiteral("5.4"));
        TypeInto(Child<TQkLabeledEdit>(d, "ledBracketLength"), QStringLiteral("5.0"));
        // From exactly 5.0 a click down would give 4.5, so the text stays.
        arrows->GetDownButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledBracketLength")->text(), QStringLiteral("5.0"));
        arrows->GetUpButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledBracketLength")->text(), QStringLiteral("5.5"));
    });
    ASSERT_TRUE(ShowFormEditAttachBrace(info));
    // The 5.5 reached by the click up from 5.0 is what OK stores.
    EXPECT_FLOAT_EQ(info.Value.Brace.BracketLength, 5.5f);
}

TEST_F(AttachBraceEditorTest, TheHiddenStyleTheSideAndTheOccupiedSides)
{
    TrecNvx4FormInfo_EditAttachments info = BraceInfo();
    // The tick box knows only both sides or none. A record with the right side alone opens
    // unticked, and OK then stores no side at all.
    info.Value.Brace.Ocupy = TNvx4AttachmentsOcupyTypes{atotRight};
    Runner.Then(QStringLiteral("TNvx4FormEditAttachBrace"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改连谱号"));
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgDirection")->GetItemIndex(), 1);
        // Only the right side: not shown as occupying.
        EXPECT_FALSE(Child<QCheckBox>(d, "cbOcupy")->isChecked());
        Child<TQkRadioGroup>(d, "rdgStyle")->GetButton(2)->click();
        // Hiding is part of the style value and not a separate flag: button 2 with this tick gives
        // absHuaKuoHao2_Hide.
        QTest::mouseClick(Child<QCheckBox>(d, "cbHide"), Qt::LeftButton);
        Child<TQkRadioGroup>(d, "rdgDirection")->GetButton(0)->click();
    });
    ASSERT_TRUE(ShowFormEditAttachBrace(info));
    EXPECT_EQ(info.Value.Brace.Style, absHuaKuoHao2_Hide);
    EXPECT_EQ(info.Value.Brace.Direction, abdLeft);
    EXPECT_TRUE(info.Value.Brace.Ocupy.IsEmpty());
    // The second round opens on the result of the first: the hidden style has to be split again
    // into button 2 and a tick, and ticking cbOcupy now stores both sides.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachBrace"), [](QDialog& d) {
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgStyle")->GetItemIndex(), 2);
        EXPECT_TRUE(Child<QCheckBox>(d, "cbHide")->isChecked());
        QTest::mouseClick(Child<QCheckBox>(d, "cbOcupy"), Qt::LeftButton);
        // "花括号" has no extra line to edit, but what is typed is kept.
        TypeInto(Child<TQkLabeledEdit>(d, "ledExtraLineLength"), QStringLiteral("3"));
        // Only the button changes and the tick for hiding stays, so the result is the hidden form
        // of the other style.
        Child<TQkRadioGroup>(d, "rdgStyle")->GetButton(1)->click();
        EXPECT_FALSE(Child<TQkLabeledEdit>(d, "ledExtraLineLength")->isEnabled());
    });
    ASSERT_TRUE(ShowFormEditAttachBrace(info));
    EXPECT_EQ(info.Value.Brace.Style, absHuaKuoHao_Hide);
    EXPECT_EQ(info.Value.Brace.Ocupy, (TNvx4AttachmentsOcupyTypes{atotLeft, atotRight}));
    EXPECT_FLOAT_EQ(info.Value.Brace.Length_ExtraLine, 3.0f);
}

TEST_F(AttachBraceEditorTest, ConfirmedUnchangedTheRecordComesBackAndEscLeavesIt)
{
    TrecNvx4FormInfo_EditAttachments info = BraceInfo();
    info.Value.Brace.Initialize(22.5f, absHuaKuoHao3, abdLeft, 7.5f);
    info.Value.Header.OffsetCoef = {-1.5f, 0.4f};
    // The text form serves as the snapshot, so that a change in whatever it carries is noticed.
    const QString before = info.Value.ToABCText();
    Runner.Then(QStringLiteral("TNvx4FormEditAttachBrace"), nullptr);
    ASSERT_TRUE(ShowFormEditAttachBrace(info));
    EXPECT_EQ(info.Value.ToABCText(), before);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachBrace"), [](QDialog& d) {
        // One click adds 0.2 to the stored 0.4. The edit really has changed when Esc comes, so the
        // last comparison is not an empty one.
        Child<TQkUpDown>(d, "UpDownOffsetY")->GetUpButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefY")->text(), QStringLiteral("0.60"));
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditAttachBrace(info));
    EXPECT_EQ(info.Value.ToABCText(), before);
}

} // namespace
