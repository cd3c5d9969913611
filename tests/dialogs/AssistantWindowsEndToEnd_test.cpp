// The tools menu's singing-synthesis assistant and the end of a recorded
// play in the running program: the assistant shows the sung names of
// "SingName.txt" (the default ones when the file holds fewer than seven)
// and writes them back only on OK; the message of a recorded play's end
// shows the recording's problems when there are any.

#include "../shell/MainWindowTestSupport.h"

#include "DialogTestSupport.h"
#include "MyUtils.Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QStringDecoder>
#include <QToolBar>

namespace {

class TAssistantWindowsTest : public TMainWindowTest {
protected:
    QString SingNamePath() const { return PathOf(QStringLiteral("SingName.txt")); }
    // The names file as it reads back; empty when there is none.
    QString SingNameFileText() const
    {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        const QByteArray bytes = ReadBytes(SingNamePath());
        return bytes.startsWith("\xFF\xFE") ? QString(decoder.decode(bytes.mid(2))) : QString::fromUtf8(bytes);
    }
    void OpenAssistant()
    {
        QAction* item = Form->GetAction(QStringLiteral("mnuSingAssistant"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }

    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;
};

TEST_F(TAssistantWindowsTest, TheAssistantShowsTheFilesNamesAndWritesThemBackOnOK)
{
    struct TCase {
        const char* Name;
        const char* FileText; // nullptr: no file
        const char* Shown;
    };
    const TCase cases[] = {
        {"no file", nullptr, "多来米发索拉西"},
        {"five characters", "多来米发索", "多来米发索拉西"},
        {"seven on two lines", "到锐米发\r\n扫拉西", "到锐米发扫拉西"},
    };
    Start();
    Activate(Form.get());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(SingNamePath());
        if (c.FileText) {
            QFile file(SingNamePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(c.FileText));
        }
        const QByteArray before = ReadBytes(SingNamePath());
        QString shown;
        Runner.Then(
            QStringLiteral("TFormXStudioTools"),
            [&](QDialog& AForm) {
                EXPECT_EQ(AForm.windowTitle(), QStringLiteral("歌声合成辅助"));
                shown = Child<QComboBox>(AForm, "cbbSingNames")->currentText();
                EXPECT_TRUE(Child<QCheckBox>(AForm, "cbWithZhuangShiYin")->isChecked());
                EXPECT_FALSE(Child<QPushButton>(AForm, "btnMakeMidi")->isEnabled());
                Child<QComboBox>(AForm, "cbbSingNames")->setEditText(QStringLiteral("兜锐米发搜拉西"));
            },
            TModalEnd::Esc);
        OpenAssistant();
        EXPECT_EQ(shown, QString::fromUtf8(c.Shown));
        EXPECT_EQ(ReadBytes(SingNamePath()), before) << "Esc writes nothing";
    }

    // OK writes the names as UTF-16 text; a text shorter than seven keeps
    // the names the window showed.
    Runner.Then(QStringLiteral("TFormXStudioTools"), [](QDialog& AForm) {
        Child<QComboBox>(AForm, "cbbSingNames")->setCurrentIndex(2);
    });
    OpenAssistant();
    EXPECT_TRUE(ReadBytes(SingNamePath()).startsWith("\xFF\xFE"));
    EXPECT_EQ(SingNameFileText(), QStringLiteral("兜锐米发搜拉西"));
    Runner.Then(QStringLiteral("TFormXStudioTools"), [](QDialog& AForm) {
        Child<QComboBox>(AForm, "cbbSingNames")->setEditText(QStringLiteral("多来"));
    });
    OpenAssistant();
    EXPECT_EQ(SingNameFileText(), QStringLiteral("兜锐米发搜拉西"));
}

TEST_F(TAssistantWindowsTest, TheEndOfARecordedPlayShowsOnlyARecordingsProblems)
{
    Start();
    QAction* play = Form->GetAction(QStringLiteral("tbtnPlay"));
    ASSERT_NE(play, nullptr);
    struct TCase {
        const char* Name;
        bool bWavFileNoSound;
        int32_t DropedFrames;
        const char* Expected; // nullptr: no message
    };
    const TCase cases[] = {
        {"a clean recording", false, 0, nullptr},
        {"a silent recording", true, 0, "发现录音无声！(Level=0.000)"},
        {"dropped frames", false, 3, "发现录屏期间有丢帧！"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->GetLastScrCamInfo() = TrecScrCamInfo();
        Form->GetLastScrCamInfo().bWavFileNoSound = c.bWavFileNoSound;
        Form->GetLastScrCamInfo().DropedFrames = c.DropedFrames;
        play->setChecked(true);
        Runner.Log.clear();
        if (c.Expected)
            Runner.Then(QStringLiteral("MessageBox"), {});
        PostMessage(Form.get(), WM_USER + 1000, 0, 0);
        QCoreApplication::sendPostedEvents(Form.get());
        EXPECT_FALSE(play->isChecked());
        EXPECT_TRUE(Form->GetToolBar(0)->isEnabled());
        if (c.Expected) {
            ASSERT_EQ(Runner.Log.size(), 1);
            EXPECT_TRUE(Runner.Log[0].contains(QString::fromUtf8(c.Expected))) << Runner.Log[0].toStdString();
        } else
            EXPECT_TRUE(Runner.Log.isEmpty());
    }
}

} // namespace
