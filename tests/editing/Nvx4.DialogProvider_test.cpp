// The dialog provider: the scripted one stands in for the user while it is
// installed, and a hint the user turned off answers its default unshown.

#include "Nvx4.DialogProvider.h"

#include "DrawingGlobalsScope.h"
#include "ScriptedDialogProvider.h"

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

} // namespace
