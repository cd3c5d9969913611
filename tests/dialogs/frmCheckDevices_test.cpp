// The diagnostic windows and the recording lists: the level verdict at its
// boundaries, the MIDI outputs listed, a codec index outside the list, the
// recording statistics' warnings, FFmpeg found on the PATH or reported
// missing, and the test actions reached from the windows' buttons. None of
// it needs a sound card.
#include "DialogTestSupport.h"
#include "MyUtils.Melody.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.PSC.h"
#include "RecordingMidiOut.h"
#include "ScriptedDialogProvider.h"
#include "TempProgramFolder.h"
#include "frmCheckDevices.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Checks the texts and buttons of the device diagnostics. The plain tests call the functions that
// build verdicts and reports without opening a window. The fixture tests construct the windows
// without running them modally and click their buttons or call their handlers directly. The
// windows reach the rest of the program through a record of callbacks, which the tests fill with
// lambdas that log their calls. The search path and the application options are shared by the
// whole process, so they have to be put back afterwards.
TEST(RecordLevelVerdictTest, TheRmsLevelDecidesAtItsBoundaries)
{
    struct TCase {
        float Rms;
        const char16_t* Verdict;
    };
    // The limits are 0.002 and 0.2, and a level exactly on a limit belongs to the middle side:
    // 0.002 is low rather than silent, 0.2 is normal. The verdict uses the unrounded level, since
    // 0.0019 and 0.002 both print as 0.002 yet get different verdicts.
    for (const TCase& c : {TCase{0.0019f, u"录音无声 (Level = 0.500, 0.002)"}, TCase{0.002f, u"录音音量偏小 (Level = 0.500, 0.002)"},
                           TCase{0.2f, u"录音正常 (Level = 0.500, 0.200)"}, TCase{0.2001f, u"录音音量偏大 (Level = 0.500, 0.200)"}}) {
        SCOPED_TRACE(c.Rms);
        EXPECT_EQ(RecordLevel_GetVerdict(0.5f, c.Rms), QString::fromUtf16(c.Verdict));
    }
}

TEST(CheckMidiOutTest, TheEngineLineComesFirstThenTheOutputs)
{
    const QStringList lines =
        CheckMidiOut_GetMemoText(true, {QStringLiteral("A"), QStringLiteral("B")}).split(QStringLiteral("\r\n"));
    // Stops the test before the fixed indexes below could run past the list.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("正在使用DirectMusic引擎发音."));
    EXPECT_EQ(lines[2], QStringLiteral("检测到的MIDI输出设备列表如下："));
    EXPECT_EQ(lines.mid(3, 2), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Without the engine its line is left out and the heading moves to the front, even when there
    // are no outputs to list.
    EXPECT_EQ(CheckMidiOut_GetMemoText(false, {}).split(QStringLiteral("\r\n")).first(),
              QStringLiteral("检测到的MIDI输出设备列表如下："));
}

TEST(ScrCamInfoTest, TheWarningsJoinWithARuleAndTheStatistics)
{
    TrecScrCamInfo info;
    // A new record has nothing to warn about, so the text is empty and carries no statistics
    // either.
    EXPECT_TRUE(info.CheckError().isEmpty());
    info.ScreenArea = QRect(1, 2, 30, 40);
    info.WantedFPS = 5;
    info.DropedFrames = 3;
    info.RealCapturingFPS = 4.25f;
    info.ElapsedTime = QStringLiteral("00:01");
    // The rectangle is printed as left, top, width and height: 30 and 40 are sizes, not the right
    // and bottom edges.
    EXPECT_EQ(info.ToText().split(QStringLiteral("\r\n")).mid(0, 2),
              (QStringList{QStringLiteral("WantedFPS = 5"), QStringLiteral("ScreenArea = 1, 2, 30, 40")}));
    info.bWavFileNoSound = true;
    info.WavFilePeakVolume = 0.0125f;
    const QString text = info.CheckError();
    // The peak is shown to three decimals, so 0.0125 becomes 0.013. The silence warning comes
    // first, then the rule and the dropped-frames warning, and the statistics close the text.
    EXPECT_TRUE(text.startsWith(QStringLiteral("发现录音无声！(Level=0.013)\r\n\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n========================\r\n\r\n发现录屏期间有丢帧！")));
    EXPECT_TRUE(text.endsWith(info.ToText()));
}

class TCheckDevicesTest : public TDialogTest {
protected:
    TTempProgramFolder Folder;
    QTemporaryDir Bin;
    // Member initializers run before the constructor body, so this holds the original value before
    // `PATH` is replaced.
    QByteArray SavedPath = qgetenv("PATH");

    // `PATH` is reduced to one empty temporary folder, so an FFmpeg installed on the machine
    // cannot be found through it and change the result.
    TCheckDevicesTest() { qputenv("PATH", Bin.path().toLocal8Bit()); }
    ~TCheckDevicesTest() override { qputenv("PATH", SavedPath); }
};

TEST_F(TCheckDevicesTest, FFmpegIsFoundOnThePathOrReportedMissing)
{
    // Collects the messages the form would show, so the handler can be called without a window
    // waiting for an answer.
    TScriptedDialogProvider user;
    TrecNvx4DiagnosticActions actions;
    TFormCheckMp3Mp4 form(actions);
    form.btnTestRecordScreenClick();
    ASSERT_EQ(user.Calls.size(), 1);
    EXPECT_TRUE(user.Calls[0].contains(QStringLiteral("测试失败！没有找到FFmpeg.exe:")));
    EXPECT_TRUE(user.Calls[0].contains(QStringLiteral("安装格式工厂或者EV录屏软件可以解决此问题.")));
    EXPECT_TRUE(TNvxPSC::GetFFmpegPath().isEmpty());

    const QString fake = Bin.filePath(QStringLiteral("ffmpeg"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The owner's execute bit matters: a search for programs passes over a file that cannot be
    // executed.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The new search must pick up the file created after the first failure, and the path getter
    // must then agree with it. The same form is used again, so its earlier failure must not stick.
    EXPECT_EQ(TNvxPSC::AutoSearchFFmpegPath(), fake);
    EXPECT_EQ(TNvxPSC::GetFFmpegPath(), fake);
    form.btnTestRecordScreenClick();
    EXPECT_TRUE(user.Calls.last().contains(QStringLiteral("测试成功！找到了FFmpeg.exe:\r\n") + fake));
}

TEST_F(TCheckDevicesTest, ACodecIndexOutsideTheListShowsAnEmptyName)
{
    // No codecs are listed, so index 7 points past the end. The name must come out empty while the
    // rest of the line is still written.
    GetApplicationOptions().Play.AdvancedOptions.aRecord.VideoCodecIndex = 7;
    TFormCheckMp3Mp4 form({});
    const QStringList lines = form.GetMemoText().split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Codec=, FPS=")));
    EXPECT_TRUE(form.GetMemoText().contains(QStringLiteral("AVI Codec(Count=0):")));
    EXPECT_TRUE(TNvxPSC::GetWaveInDeviceNameFromID(-1).isEmpty());
    // These options are global, so the recording settings are reset for the tests that follow.
    GetApplicationOptions().Play.AdvancedOptions.aRecord.SetToDefault();
}

TEST_F(TCheckDevicesTest, TheButtonsRunTheMainWindowsTestsAndTheMusicStopsWithTheWindow)
{
    TRecordingMidiPlatform device;
    device.Ports = {QStringLiteral("Synth:Port 1 128:0")};
    // Declared before the windows because the lambdas refer to it and a window may still call one
    // of them while it is being destroyed.
    QStringList calls;
    TrecNvx4DiagnosticActions actions;
    actions.TestMidiFile = [&] { calls << QStringLiteral("midi file"); };
    actions.TestRecord_PlayMusic_Start = [&] { calls << QStringLiteral("music on"); };
    actions.TestRecord_PlayMusic_Stop = [&] { calls << QStringLiteral("music off"); };

    TFormCheckMidioutDevice midi(actions);
    EXPECT_TRUE(midi.GetMemoText().contains(QStringLiteral("Synth")));
    ButtonByCaption(midi, QStringLiteral("打开midi文件"))->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("midi file")});

    calls.clear();
    {
        TScriptedDialogProvider user;
        TFormCheckMp3Mp4 recording(actions);
        ButtonByCaption(recording, QStringLiteral("播放音乐，以便进行录音测试"))->click();
        // Opening the settings help stops the music and releases the play button, so the next
        // click on that button starts the music again rather than stopping it.
        ButtonByCaption(recording, QStringLiteral("录屏设置问题"))->click();
        EXPECT_EQ(calls, (QStringList{QStringLiteral("music on"), QStringLiteral("music off")}));
        EXPECT_FALSE(ButtonByCaption(recording, QStringLiteral("播放音乐，以便进行录音测试"))->isChecked());
        ButtonByCaption(recording, QStringLiteral("播放音乐，以便进行录音测试"))->click();
    }
    // Leaving the block destroyed the window while its music was on, which must stop it. The calls
    // are on, off, on, off: four in all.
    EXPECT_EQ(calls.last(), QStringLiteral("music off"));
    EXPECT_EQ(calls.size(), 4);
}

} // namespace
