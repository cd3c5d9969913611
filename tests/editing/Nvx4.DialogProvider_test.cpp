// The dialog provider: the scripted one stands in for the user while it is
// installed, the message boxes run through the modal runner, and a hint the
// user turned off answers its default unshown.

#include "Nvx4.DialogProvider.h"

#include "DrawingGlobalsScope.h"
#include "ScriptedDialogProvider.h"
#include "ScriptedModalRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogProviderTest, TheScriptedProviderRecordsCallsAndAnswersInOrderWhileInstalled)
{
    TQkDialogProvider* before = &GetDialogProvider();
    {
        TScriptedDialogProvider user;
        user.Answers = {false, true};
        EXPECT_EQ(&GetDialogProvider(), &user);
        EXPECT_FALSE(GetDialogProvider().MyYesNoBox(QStringLiteral("保存吗?"), QString()));
        EXPECT_TRUE(GetDialogProvider().ShowOperationHint(ofhtPrint_Before, QStringLiteral("x")));
        GetDialogProvider().ShowOperationFailedHint(QStringLiteral("不行"));
        EXPECT_TRUE(GetDialogProvider().MyYesNoBox(QStringLiteral("再问"), QString()));
        const QStringList expected{QStringLiteral("YesNo: 保存吗?"),
                                   QStringLiteral("Hint %1: x").arg(static_cast<int>(ofhtPrint_Before)),
                                   QStringLiteral("Failed: 不行"), QStringLiteral("YesNo: 再问")};
        EXPECT_EQ(user.Calls, expected);
    }
    EXPECT_EQ(&GetDialogProvider(), before);
}

TEST(DialogProviderTest, AHintSetToNeverAnswersItsDefaultWithoutShowing)
{
    TDrawingGlobalsScope globals;
    TQkMessageBoxDialogProvider boxes;
    GetApplicationOptions().OperationHintShowModeArray[ofhtPrint_Before] = ohosmNever;
    // A message box would block this headless test; none is shown.
    EXPECT_TRUE(boxes.ShowOperationHint(ofhtPrint_Before, QString()));
}

TEST(DialogProviderTest, MessageBoxesRunThroughTheModalRunnerAndAnswerByTheirButtons)
{
    TDrawingGlobalsScope globals;
    TQkMessageBoxDialogProvider boxes;
    TScriptedModalRunner runner;
    runner.Then(QStringLiteral("MessageBox"), nullptr)
        .Then(QStringLiteral("YesNoBox"), nullptr)
        .Then(QStringLiteral("YesNoBox"), nullptr, TModalEnd::Esc)
        .ThenButton(QStringLiteral("TNvx4FormQuerySave"), nullptr, QStringLiteral("不保存"))
        .Then(QStringLiteral("TNvx4FormQuerySave"), nullptr, TModalEnd::CloseBox)
        .Then(QStringLiteral("OperationHintBox"), nullptr, TModalEnd::Esc);
    boxes.ShowMessage(QStringLiteral("完成"), QStringLiteral("提示"));
    EXPECT_TRUE(boxes.MyYesNoBox(QStringLiteral("继续？"), QString()));
    EXPECT_FALSE(boxes.MyYesNoBox(QStringLiteral("继续？"), QString()));
    EXPECT_EQ(boxes.ShowFormQuerySave(), mrNo);
    EXPECT_EQ(boxes.ShowFormQuerySave(), mrCancel);
    EXPECT_FALSE(boxes.ShowOperationHint(ofhtLongTimeNoSave, QString()));
    ASSERT_EQ(runner.Log.size(), 6);
    EXPECT_EQ(runner.Log[0], QStringLiteral("MessageBox: 提示 | 完成"));
    EXPECT_EQ(runner.Log[1], QStringLiteral("YesNoBox: Tonlet | 继续？"));
}

} // namespace
