#pragma once
// The note-entry window (TNvx4FormSpeedEntryByPlay, "SpeedEntry"): the user
// plays a melody on the computer keyboard (the keypad and arrows as the
// right hand, on channel 0; the letter rows as the left hand, on channel 1)
// and taps the beat on the space bar; when recording stops, the recorder
// turns the performance into score text, which the window shows as text
// and as a picture and hands back when it closes with Esc or EXIT.
//
// Recording starts and stops by START, F12 or the main Enter; Esc and EXIT
// stop it and close; losing activation stops it. While the window is
// active the keyboard object takes every key; it is off whenever the window
// is not active, so no key is swallowed after it closes. Keys play on the
// global melody driver and are timed by the global metronome's clock; the
// metronome is made at the first start when missing. Without a metronome or
// a melody driver the piano keys neither sound nor record (the digit keys
// 2, 3, 4, 6 and 9 still choose the meter before recording). GUI thread
// only.

#include "MyUtils.LumetoKey.h"
#include "MyUtils.MidiRecorder.h"
#include "Nvx4.HMI.Form.h"

#include <memory>

class QCheckBox;
class QLabel;

// The meters the window offers, in the order of its "Meter" group.
const std::array<TrecNvx4Meter, 6>& SpeedEntry_Meters();

class TNvx4FormSpeedEntryByPlay : public TNvx4HMIForm {
public:
    // The piano voice's program and the other one.
    static constexpr int32_t PianoProgram = 0;
    static constexpr int32_t OtherProgram = 68;
    static constexpr int32_t NoteVelocity = 100;

    TNvx4FormSpeedEntryByPlay();
    ~TNvx4FormSpeedEntryByPlay() override;

    // The meter item of AInfo's meter (4/4 when it is none of the six), the
    // tap and grid items; AInfo's meter is the one handed in.
    void SetHMIFromInfo(const TrecNvx4Info_SpeedEntryByPlay& AInfo);
    // The chosen meter, tap and grid, and the shown text.
    void GetInfoFromHMI(TrecNvx4Info_SpeedEntryByPlay& AInfo) const;

    bool GetStart() const { return bStart; }
    bool GetLumetoKeyEnabled() const { return FLumetoKeyEnabled; }
    // On: the keyboard takes the keys, every pressed state cleared.
    void SetLumetoKeyEnabled(bool AValue);
    bool GetPianoVoice() const { return FbPianoVoice; }
    // Stores the flag and sets channel 0's program (0 on, 68 off).
    void SetPianoVoice(bool AValue);
    // Ignored while recording; tap mode silences the metronome's clicks.
    void SetRecordMode(TRecordMode AValue);
    TRecordMode GetRecordMode() const { return FRecordMode; }
    const TrecMidiRecordEventBuffer& GetRecorder() const { return FRecorder; }

    // Starts recording (the metronome made when missing).
    void Start();
    // Stops a recording: the end recorded, the text made and shown.
    void Stop();
    // The help of the window, as shown by Help.
    static QString HelpText();

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    void changeEvent(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    void OnSoundKeyDown(int32_t NoteIndex, uint16_t Key, bool bAtLeftKB);
    void OnSoundKeyUp(int32_t NoteIndex, uint16_t Key, bool bAtLeftKB);
    void OnOtherKey(uint16_t Key);
    // A piano key down or up: sounded with Sound (the Left arrow is a
    // rest, silent), recorded while recording; the right hand on channel 0,
    // the left on 1.
    void PlaySoundKey(bool bDown, int32_t NoteIndex, uint16_t Key, bool bAtLeftKB);
    void ToggleStart();
    void StopAndClose();
    // The start button's state set without running its click.
    void ShowStartButton(bool bDown);
    void SetChoicesEnabled(bool AValue);
    void ShowResult(const QString& AText);
    TrecNvx4Meter ChosenMeter() const;

    TrecNvx4Meter FInitMeter;
    bool bStart = false;
    // The recording started the metronome's clock, so stopping stops it.
    bool FbStartedClock = false;
    std::unique_ptr<TLumetoKey> MyLumetoKey;
    bool FLumetoKeyEnabled = false;
    bool FbPianoVoice = false;
    TRecordMode FRecordMode = TRecordMode::rmManualTap;
    TrecMidiRecordEventBuffer FRecorder;

    QPushButton* sbtnStart;
    QPushButton* btnExit;
    TQkRadioGroup* rdgMeter;
    TQkRadioGroup* rdgBeatsPerTap;
    TQkRadioGroup* rdgResolution;
    QCheckBox* cbSound;
    QLabel* lblABCText;
    TQkPreviewImage* imgPreview;
};

bool ShowFormSpeedEntryByPlay(TrecNvx4Info_SpeedEntryByPlay& AInfo);
