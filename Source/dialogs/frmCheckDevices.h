#pragma once
// The diagnostic windows of the tools menu: the check of silent playback
// (the MIDI outputs listed), the recording check (the devices, inputs and
// tools listed, a recording level test and test music) and the recording
// illustration that opens the desktop's sound settings. The main window's
// test operations reach them as actions. GUI thread only.

#include "Nvx4.DialogProvider.h"
#include "Nvx4.HMI.Form.h"

class QPlainTextEdit;

// The verdict on a test recording's RMS level, with the peak and RMS:
// below 0.002 silent, below 0.02 low, up to 0.2 normal, above that loud.
QString RecordLevel_GetVerdict(float APeak, float ARms);
// The text of the silent-playback check: the engine, the MIDI outputs and the advice.
QString CheckMidiOut_GetMemoText(bool bUseDirectMusic, const QStringList& ADevices);
// The text of the recording check: codec, devices, tools and mixer.
QString CheckMp3Mp4_GetMemoText();

class TFormCheckMidioutDevice : public TNvx4HMIForm {
public:
    explicit TFormCheckMidioutDevice(const TrecNvx4DiagnosticActions& AActions);
    QString GetMemoText() const;

private:
    QPlainTextEdit* memDeviceList = nullptr;
};

class TFormCheckMp3Mp4 : public TNvx4HMIForm {
public:
    explicit TFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& AActions);
    ~TFormCheckMp3Mp4() override;
    QString GetMemoText() const;
    // "测试录音模块": the devices checked, the test recording made and judged.
    void btnTestRecordClick();
    // "测试录屏模块": where FFmpeg is, in one message.
    void btnTestRecordScreenClick();

protected:
    void done(int AResult) override;

private:
    void StopMusic();

    TrecNvx4DiagnosticActions FActions;
    QPlainTextEdit* memDeviceList = nullptr;
    QPushButton* btnTestRecord = nullptr;
    QPushButton* sbtnPlayMusic = nullptr;
    bool FbMusicPlaying = false;
};

class TFormCheckAudioFigure : public TNvx4HMIForm {
public:
    TFormCheckAudioFigure();
};

bool ShowFormCheckMidiOutDevice(const TrecNvx4DiagnosticActions& AActions);
bool ShowFormCheckMp3Mp4(const TrecNvx4DiagnosticActions& AActions);
bool ShowFormCheckAudioFigure();
