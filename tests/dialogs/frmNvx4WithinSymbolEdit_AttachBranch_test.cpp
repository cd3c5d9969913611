// The tool window of in-place branch editing: its buttons and keys come back
// to the editing window as queued calls with the tag or key and the shift
// state, Enter closes it with OK, and its closing is reported.

#include "DialogTestSupport.h"
#include "frmNvx4WithinSymbolEdit_AttachBranch.h"

#include <QPushButton>

#include <set>

namespace {

using BranchToolWindowTest = TDialogTest;

} // namespace

TEST_F(BranchToolWindowTest, ButtonsKeysAndClosingArriveAsQueuedCalls)
{
    QStringList calls;
    TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch info;
    info.OnKeyDown = [&](uint16_t AKey, TShiftState AShift) { calls << QStringLiteral("key %1 %2").arg(AKey).arg(AShift); };
    info.OnButtonClick = [&](int32_t ATag, TShiftState AShift) {
        calls << QStringLiteral("button %1 %2").arg(ATag).arg(AShift);
    };
    info.OnClose = [&] { calls << QStringLiteral("close"); };
    Runner.Then(QStringLiteral("TNvx4FormWithinSymbolEdit_AttachBranch"), [&](QDialog& d) {
        auto& form = static_cast<TNvx4FormWithinSymbolEdit_AttachBranch&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("在线编辑临时声部"));
        ASSERT_NE(form.ButtonOfTag(36), nullptr);
        EXPECT_EQ(form.ButtonOfTag(36)->text(), QStringLiteral("撤销"));
        EXPECT_EQ(form.ButtonOfTag(58), nullptr);
        form.ButtonOfTag(14)->click();
        QTest::keyClick(&d, Qt::Key_A, Qt::ShiftModifier);
        EXPECT_TRUE(calls.isEmpty()) << "queued, not called at once";
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(ShowFormWithinSymbolEdit_AttachBranch(info));
    QCoreApplication::processEvents();
    // The Shift key itself comes first, as the keyboard reports it.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("button 14 0"), QStringLiteral("key 16 1"), QStringLiteral("key 65 1"),
                                  QStringLiteral("close")}));
}

TEST_F(BranchToolWindowTest, EveryTagOfTheProtocolHasOneButton)
{
    std::set<int32_t> tags;
    for (const TrecNvx4BranchToolButton& button : WithinSymbolEdit_AttachBranch_Buttons())
        EXPECT_TRUE(tags.insert(button.Tag).second) << button.Tag;
    for (int32_t tag = 0; tag <= 60; ++tag)
        EXPECT_EQ(tags.count(tag), tag == 58 ? 0u : 1u) << tag;
}
