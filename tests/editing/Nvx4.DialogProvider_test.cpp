// The dialog provider: the scripted one stands in for the user while it is
// installed, the message boxes run through the modal runner (the lyric
// dialogs among them until their windows exist), and a hint the
// user turned off answers its default unshown.

#include "Nvx4.DialogProvider.h"

#include "DrawingGlobalsScope.h"
#include "ScriptedDialogProvider.h"
#include "ScriptedModalRunner.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// Types AText into the text control of an input box with real key events
// (a line break as Return) and presses its OK button.
std::function<void(QDialog&)> TypeAndOK(const QString& AText)
{
    return [AText](QDialog& ABox) {
        QWidget* edit = ABox.findChild<QPlainTextEdit*>();
        if (!edit)
            edit = ABox.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        const QStringList lines = AText.split(u'\n');
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (k > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            for (const QChar c : lines[k])
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        ABox.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
}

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

// Until the lyric windows exist the message boxes ask: the lock mode by its
// three buttons, the verse's text in several lines, one syllable in a line.
TEST(DialogProviderTest, TheLyricDialogsAskInMessageAndInputBoxes)
{
    TDrawingGlobalsScope globals;
    TQkMessageBoxDialogProvider boxes;
    TScriptedModalRunner runner;
    runner.ThenButton(QStringLiteral("LyricLockModeBox"), nullptr, QStringLiteral("歌词始终不锁定"))
        .Then(QStringLiteral("LyricLockModeBox"), nullptr, TModalEnd::Esc)
        .Then(QStringLiteral("LyricVerseInputBox"), TypeAndOK(QStringLiteral("一 二\n三")), TModalEnd::None)
        .Then(QStringLiteral("LyricVerseInputBox"), nullptr, TModalEnd::Esc)
        .Then(QStringLiteral("LyricInputBox"), nullptr)
        .Then(QStringLiteral("LyricInputBox"), TypeAndOK(QStringLiteral("乙，")), TModalEnd::None)
        .Then(QStringLiteral("LyricInputBox"), TypeAndOK(QStringLiteral(" ")), TModalEnd::None);

    TrecNvx4FormInfo_SelectLyricLockMode mode;
    EXPECT_TRUE(boxes.ShowFormSelectLyricLockMode(mode));
    EXPECT_EQ(mode.Value, llmNo);
    EXPECT_FALSE(boxes.ShowFormSelectLyricLockMode(mode));
    EXPECT_EQ(mode.Value, llmNo);

    // The document's CR line breaks stand as the control's own.
    TrecNvx4FormInfo_EditLyricVerse verse;
    verse.SetToDefault();
    EXPECT_TRUE(boxes.ShowFormEditLyricVerse(verse, TQkRange::Create(0, 0)));
    EXPECT_EQ(verse.Value.ABCText_Lyrics, QStringLiteral("一 二\r三"));
    EXPECT_FALSE(boxes.ShowFormEditLyricVerse(verse, TQkRange::Create(0, 0)));
    EXPECT_EQ(verse.Value.ABCText_Lyrics, QStringLiteral("一 二\r三"));

    // The syllable as the lyrics section writes it, read back on OK;
    // typed anew; emptied, it is removed.
    TrecNvx4FormInfo_EditLyric lyric;
    lyric.SetToDefault();
    lyric.Value.Text = QStringLiteral("甲");
    lyric.Value.SetPrefixText(QStringLiteral("(女)"));
    EXPECT_TRUE(boxes.ShowFormEditLyric(lyric, nullptr));
    EXPECT_EQ(lyric.EditType, setChange);
    EXPECT_EQ(lyric.Value.GetPrefixText(), QStringLiteral("(女)"));
    EXPECT_EQ(lyric.Value.GetLyricText(), QStringLiteral("甲"));
    EXPECT_TRUE(boxes.ShowFormEditLyric(lyric, nullptr));
    EXPECT_EQ(lyric.Value.Text, QStringLiteral("乙，"));
    EXPECT_TRUE(boxes.ShowFormEditLyric(lyric, nullptr));
    EXPECT_EQ(lyric.EditType, setRemove);
    EXPECT_EQ(runner.Log[0], QStringLiteral("LyricLockModeBox: 设置歌词锁定模式 | 输入或删除音符时，歌词如何随音符移动？"));
}

} // namespace
