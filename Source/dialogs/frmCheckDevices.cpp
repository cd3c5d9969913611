/*
 * Gathers device, codec and tool information into text for read-only boxes, and runs short
 * recording tests through the actions passed in by the caller. The text builders join lines with
 * CRLF; the windows convert that to LF for display, and saving converts it back. In the recording
 * check, the test music plays inside a call that returns only when the music stops, so other
 * buttons can be clicked meanwhile. For that reason the other buttons, closing and destruction all
 * go through StopMusic, which keeps the playing flag and the music button in step.
 */
#include "frmCheckDevices.h"

#include "MyUtils.Format.h"
#include "MyUtils.Melody.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.PSC.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QSysInfo>

namespace {

// Used in the memo and message texts. Code that puts such text in a text box or takes it out again
// converts between this and a bare LF.
const QString CrLf = QStringLiteral("\r\n");
const QString Hyphens = QStringLiteral("--------------------");

// One section of the report: a rule of hyphens, the heading, then the lines. An empty list leaves
// just the rule and the heading, with no line break at the end, since the caller's join adds the
// break between sections.
QString Block(const QString& AHeading, const QStringList& ALines)
{
    QStringList lines{Hyphens, AHeading};
    lines << ALines;
    return lines.join(CrLf);
}

} // namespace

// Only ARms chooses the verdict; APeak is just printed. The tests run upwards, so each one needs
// to check only its upper bound. A peak of 0.5 with an RMS of 0.01 passes the first test, stops at
// the second and reads as low, with "Level = 0.500, 0.010". Exactly 0.02 and exactly 0.2 both
// count as normal.
QString RecordLevel_GetVerdict(float APeak, float ARms)
{
    const char* verdict = ARms < 0.002f  ? "录音无声 (Level = %.3f, %.3f)"
                          : ARms < 0.02f ? "录音音量偏小 (Level = %.3f, %.3f)"
                          : ARms <= 0.2f ? "录音正常 (Level = %.3f, %.3f)"
                                         : "录音音量偏大 (Level = %.3f, %.3f)";
    return Format(verdict, APeak, ARms);
}

// The DirectMusic line and a blank line come first only when that engine is in use. With no
// devices the heading is followed directly by the blank line and the advice.
QString CheckMidiOut_GetMemoText(bool bUseDirectMusic, const QStringList& ADevices)
{
    QStringList lines;
    if (bUseDirectMusic)
        lines << QStringLiteral("正在使用DirectMusic引擎发音.") << QString();
    lines << QStringLiteral("检测到的MIDI输出设备列表如下：");
    lines << ADevices;
    lines << QString()
          << QStringLiteral("如果没有找到MIDI输出设备，或者打开MIDI输出时出现错误，可以重启电脑试试。如果还不行，往往是操作系"
                            "统安装不完整或不正确所致. 建议重新安装完整版操作系统以及音频驱动。");
    return lines.join(CrLf);
}

QString CheckMp3Mp4_GetMemoText()
{
    const TrecApplicationOptions_Record& record = GetApplicationOptions().Play.AdvancedOptions.aRecord;
    const QStringList codecs = TNvxPSC::GetVideoCodecList();
    // The stored index is checked against the codecs found now, because the list may be shorter
    // than when the choice was made, or empty. An index outside it leaves the codec name blank,
    // while the number itself is still printed in the "Codec Options:" section.
    const QString codec = record.VideoCodecIndex >= 0 && record.VideoCodecIndex < codecs.size()
                              ? codecs.at(record.VideoCodecIndex)
                              : QString();
    const QStringList inputs = TNvxPSC::GetAudioInputDeviceNames();
    const QStringList outputs = TNvxPSC::GetAudioOutputDeviceNames();
    const QStringList mixerInputs = TNvxPSC::ForXP_GetAudioInputNames();
    const QStringList mixerDests = TNvxPSC::ForXP_GetAudioMixerDestNames();
    return QStringList{
        Block(Format("Codec=%s, FPS=%d, Quality=%d", codec, record.FPS, record.RecordScreenQuality), {}),
        Block(Format("录音设备(Count=%d):", static_cast<int32_t>(inputs.size())), inputs),
        Block(Format("播放设备(Count=%d):", static_cast<int32_t>(outputs.size())), outputs),
        Block(Format("AVI Codec(Count=%d):", static_cast<int32_t>(codecs.size())), codecs),
        Block(QStringLiteral("FFmpeg位置:"), {QDir::toNativeSeparators(TNvxPSC::GetFFmpegPath())}),
        Block(QStringLiteral("Codec Options:"),
              {Format("SelectedCodec=%d", record.VideoCodecIndex), Format("SelectedQuality=%d", record.RecordScreenQuality)}),
        Block(Format("InputNames(Count=%d):", static_cast<int32_t>(mixerInputs.size())), mixerInputs),
        Block(Format("MixerDestNames(Count=%d):", static_cast<int32_t>(mixerDests.size())), mixerDests),
        Block(QStringLiteral("操作系统:"), {QSysInfo::prettyProductName() + u' ' + QSysInfo::kernelVersion()})}
        .join(CrLf);
}

// ---------------------------------------------------------------------------

TFormCheckMidioutDevice::TFormCheckMidioutDevice(const TrecNvx4DiagnosticActions& AActions)
    : TNvx4HMIForm(QStringLiteral("TFormCheckMidioutDevice"), QStringLiteral("检查播放无声问题"), 520, 340)
{
    memDeviceList = new QPlainTextEdit(this);
    memDeviceList->setObjectName(QStringLiteral("memDeviceList"));
    memDeviceList->setGeometry(10, 10, 500, 280);
    memDeviceList->setReadOnly(true);
    memDeviceList->setPlainText(
        CheckMidiOut_GetMemoText(GetApplicationOptions().Play.bUseDirectMusic, TNvx4Melody::GetAllMidioutDeviceList())
            .replace(CrLf, QStringLiteral("\n")));
    // AActions is captured by value: this form keeps no copy of its own, and the caller's
    // reference should not be relied on at click time. An unset action makes the button do
    // nothing.
    AddButton(QStringLiteral("btnOpenMidiFile"), QStringLiteral("打开midi文件"), {10, 300, 120, 28}, [AActions] {
        if (AActions.TestMidiFile)
            AActions.TestMidiFile();
    });
}

QString TFormCheckMidioutDevice::GetMemoText() const { return memDeviceList->toPlainText(); }

// ---------------------------------------------------------------------------

TFormCheckMp3Mp4::TFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& AActions)
    : TNvx4HMIForm(QStringLiteral("TFormCheckMp3Mp4"), QStringLiteral("检查录音录屏问题"), 640, 460), FActions(AActions)
{
    memDeviceList = new QPlainTextEdit(this);
    memDeviceList->setObjectName(QStringLiteral("memDeviceList"));
    memDeviceList->setGeometry(10, 10, 440, 440);
    memDeviceList->setReadOnly(true);
    memDeviceList->setPlainText(CheckMp3Mp4_GetMemoText().replace(CrLf, QStringLiteral("\n")));
    // The helper below shares y by reference and moves it down 36 pixels per button, so the six
    // buttons stand at 10, 46, 82, 118, 154 and 190, and the music button lands at 226. The click
    // handler does not capture y, which ends with the constructor.
    int y = 10;
    auto button = [this, &y](const char* AName, const QString& ACaption, std::function<void()> AOnClick) {
        // The click handler stops the test music before doing its own work, so that a recording
        // test does not pick it up. It holds its own copy of AOnClick, as the parameter is gone
        // when the button is clicked.
        QPushButton* b = AddButton(QString::fromLatin1(AName), ACaption, {460, y, 170, 28}, [this, AOnClick] {
            StopMusic();
            AOnClick();
        });
        y += 36;
        return b;
    };
    btnTestRecord = button("btnTestRecord", QStringLiteral("测试录音模块"), [this] { btnTestRecordClick(); });
    button("btnTestRecordScreen", QStringLiteral("测试录屏模块"), [this] { btnTestRecordScreenClick(); });
    button("btnRecordAdvice", QStringLiteral("录音设置问题"), [] {
        GetDialogProvider().ShowMessage(
            QStringList{QStringLiteral("==================="), QStringLiteral("录音设置问题"),
                        QStringLiteral("==================="),
                        QStringLiteral("1. 录音总是使用系统的默认录音设备."),
                        QStringLiteral("2. 默认录音设备可以在系统的声音设置当中(音频设备属性)设置."),
                        QStringLiteral("3. 要录制电脑内部播放的声音，应当优先选择“立体声混音”(监视器)一类的设备."),
                        QStringLiteral("4. 使用麦克风录音时，请注意周围环境安静，并避免音箱声音直接进入麦克风."),
                        QStringLiteral("5. 被禁用的录音设备需要先在声音设置当中启用."),
                        QStringLiteral("6. 也可以使用虚拟声卡."),
                        QStringLiteral("7. 可以用其他录音软件测试录音设备是否正常."),
                        QStringLiteral("8. 专门的录屏软件可能有其特殊的录音方式."),
                        QStringLiteral("9. 录音音量不宜过大或过小."),
                        QStringLiteral("10. 更多问题可以上网搜索."), QStringLiteral("===================")}
                .join(CrLf),
            QString());
        ShowFormCheckAudioFigure();
    });
    button("btnRecordScreenAdvice", QStringLiteral("录屏设置问题"), [] {
        GetDialogProvider().ShowMessage(
            QStringList{QStringLiteral("1. 录屏设置位于“播放录屏高级设置”当中."),
                        QStringLiteral("2. 设置应当适中：编码器推荐“Microsoft Video 1”，帧率不超过10，编码质量8."),
                        QStringLiteral("3. 设置不当时可以点击“恢复缺省”按钮."),
                        QStringLiteral("4. 也可以使用其他录屏软件或者视频编辑软件."),
                        QStringLiteral("5. 为手机制作视频时，可以选择竖向的录屏区域.")}
                .join(CrLf),
            QString());
    });
    button("btnAudioDevices", QStringLiteral("音频设备属性"),
           [] { TQkMyUtilsWindows::MyShellExec_SoundSettings(true); });
    button("btnSaveToFile", QStringLiteral("保存到NvxAV.txt"), [this] {
        // The box holds LF line ends, and the file is written with CRLF.
        const QString text = memDeviceList->toPlainText().replace(u'\n', CrLf);
        // The encoder puts the byte order mark in front of the first text it encodes, so a single
        // encode call gives the whole file its mark exactly once.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QString path = QDir(GetProgramFolder()).filePath(QStringLiteral("NvxAV.txt"));
        if (!WriteWholeFile(path, encoder.encode(text)))
            GetDialogProvider().ShowMessage(QStringLiteral("保存失败：\r\n") + QDir::toNativeSeparators(path), QString());
    });
    // This button does not use the helper above: the helper's click handler calls StopMusic, which
    // would release this very button. It works as a switch instead, driven by its checked state.
    sbtnPlayMusic = AddButton(QStringLiteral("sbtnPlayMusic"), QStringLiteral("播放音乐，以便进行录音测试"),
                              {460, y, 170, 28}, {});
    sbtnPlayMusic->setCheckable(true);
    connect(sbtnPlayMusic, &QPushButton::toggled, this, [this](bool bDown) {
        if (!bDown) {
            StopMusic();
            return;
        }
        // A start while music is already playing is ignored, so the start action is not entered a
        // second time from within itself.
        if (FbMusicPlaying || !FActions.TestRecord_PlayMusic_Start)
            return;
        // Has to be set before the call below. That call does not return while the music plays,
        // and a StopMusic arriving from a window event in the meantime stops the music only if the
        // flag is already true.
        FbMusicPlaying = true;
        // Returns once the music is stopped: it plays while window events run.
        FActions.TestRecord_PlayMusic_Start();
    });
}

// Covers a form destroyed without passing through done. After done it finds the flag cleared and
// does nothing more. The music button still exists here, since child widgets are deleted later, in
// the base class destructor.
TFormCheckMp3Mp4::~TFormCheckMp3Mp4() { StopMusic(); }

QString TFormCheckMp3Mp4::GetMemoText() const { return memDeviceList->toPlainText(); }

// Can be called at any time and repeatedly: the stop action runs only while the flag is set. The
// button is then released to match.
void TFormCheckMp3Mp4::StopMusic()
{
    if (FbMusicPlaying && FActions.TestRecord_PlayMusic_Stop)
        FActions.TestRecord_PlayMusic_Stop();
    FbMusicPlaying = false;
    if (sbtnPlayMusic && sbtnPlayMusic->isChecked()) {
        // Without the blocker, releasing the button would emit toggled, and its handler would call
        // StopMusic again from inside this call.
        const QSignalBlocker block(sbtnPlayMusic);
        sbtnPlayMusic->setChecked(false);
    }
}

// QDialog's accept and reject both end here, so the music is stopped before the window closes,
// whichever result is given.
void TFormCheckMp3Mp4::done(int AResult)
{
    StopMusic();
    TNvx4HMIForm::done(AResult);
}

// Both device names must be found before anything is played; a missing one ends the test with its
// own message. The level action then fills in peak and RMS, RecordLevel_GetVerdict turns them into
// words, and the result is shown together with the two device names.
void TFormCheckMp3Mp4::btnTestRecordClick()
{
    TQkDialogProvider& user = GetDialogProvider();
    const QString input = TNvxPSC::GetWaveInDeviceNameFromID(0);
    const QString output = TNvxPSC::GetWaveOUtDeviceNameFromID(0);
    if (input.isEmpty()) {
        user.ShowMessage(QStringLiteral("没有录音设备！"), QString());
        return;
    }
    if (output.isEmpty()) {
        user.ShowMessage(QStringLiteral("没有播放设备！"), QString());
        return;
    }
    user.ShowMessage(QStringLiteral("即将开始播放一小段音乐，并进行录音。请稍等几秒钟。"), QString());
    const QString caption = btnTestRecord->text();
    btnTestRecord->setText(QStringLiteral("正在测试..."));
    // The button stays disabled while the action runs, so a click during the test cannot start
    // another one. Its caption is kept aside and put back afterwards.
    btnTestRecord->setEnabled(false);
    float peak = 0;
    float rms = 0;
    if (FActions.TestRecordLevel_GetLevel)
        FActions.TestRecordLevel_GetLevel(peak, rms);
    btnTestRecord->setText(caption);
    btnTestRecord->setEnabled(true);
    user.ShowMessage(QStringList{QStringLiteral("已经播放了一小段音乐并录音，结果："), QString(),
                                 RecordLevel_GetVerdict(peak, rms), QString(), Hyphens,
                                 QStringLiteral("当前录音设备是: ") + input, QStringLiteral("当前播放设备是：") + output}
                         .join(CrLf),
                     QString());
}

void TFormCheckMp3Mp4::btnTestRecordScreenClick()
{
    const QString path = TNvxPSC::GetFFmpegPath();
    QStringList lines;
    // Success needs an existing regular file: an empty path, a missing file or a folder counts as
    // not found. The failure message still shows the path that was tried.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        lines << QStringLiteral("测试成功！找到了FFmpeg.exe:") << QDir::toNativeSeparators(path);
    else
        lines << QStringLiteral("测试失败！没有找到FFmpeg.exe:") << QDir::toNativeSeparators(path)
              << QStringLiteral("安装格式工厂或者EV录屏软件可以解决此问题.");
    // The codecs and the selected index follow whether or not FFmpeg was found. The list is
    // appended item by item, one codec to a line, and the index counts from 0 in that order.
    lines << QString() << QStringLiteral("Codec List:") << QStringLiteral("--------------")
          << TNvxPSC::GetVideoCodecList() << QString()
          << Format("SelectedCodec=%d", GetApplicationOptions().Play.AdvancedOptions.aRecord.VideoCodecIndex)
          << QStringLiteral("建议选择“Microsoft Video 1”编码器.");
    GetDialogProvider().ShowMessage(lines.join(CrLf), QString());
}

// ---------------------------------------------------------------------------

TFormCheckAudioFigure::TFormCheckAudioFigure()
    : TNvx4HMIForm(QStringLiteral("TFormCheckAudioFigure"), QStringLiteral("录音设置图解"), 420, 200)
{
    AddNote(QStringLiteral("memFigure"),
            {QStringLiteral("在系统的声音设置当中，选择“录制”(输入设备)一页，"),
             QStringLiteral("把要使用的录音设备设为默认设备，并调整好它的音量.")},
            {10, 10, 400, 120});
    AddButton(QStringLiteral("btnSetupRecordDevice"), QStringLiteral("设置录音设备"), {10, 150, 140, 28},
              [] { TQkMyUtilsWindows::MyShellExec_SoundSettings(true); });
}

// ---------------------------------------------------------------------------

bool ShowFormCheckMidiOutDevice(const TrecNvx4DiagnosticActions& AActions)
{
    TFormCheckMidioutDevice form(AActions);
    form.ShowModal();
    return true;
}

// The result is true however the window was closed, so it tells the caller nothing about the
// tests. The form lives on the stack, and its destructor runs before the return.
bool ShowFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& AActions)
{
    TFormCheckMp3Mp4 form(AActions);
    form.ShowModal();
    return true;
}

bool ShowFormCheckAudioFigure()
{
    TFormCheckAudioFigure form;
    form.ShowModal();
    return true;
}
