#pragma once
// The find-key-and-tempo window (TNvx4FormCalcKeyAndTempo, "测调和测速"):
// an on-screen piano of 29 white keys, played with the mouse or with the
// computer keyboard as a piano (sounding through the melody driver's
// preview notes, transposed by the track bar), which names the sounded
// note; F1..F7 say which scale degree the last note sounded with the mouse
// is, and the transposition that makes it so is taken as the key. Taps on
// Space or on the speed button measure a tempo. "设置调号" and "设置速度"
// write key and tempo into the title at once, the window staying open.
//
// The keyboard object takes the keys only while the window is active and
// is freed with the window. Taps read the program's clock. GUI thread only.

#include "MyUtils.LumetoKey.h"
#include "Nvx4.HMI.Form.h"

#include <memory>
#include <optional>

class QLabel;
class QSlider;

class TNvx4FormCalcKeyAndTempo : public TNvx4HMIForm {
public:
    static constexpr int32_t WhiteKeyWidth = 24;
    static constexpr int32_t BlackKeyHeight = 70;
    // The note of key index 0 before transposition.
    static constexpr int32_t FirstKeyNote = 48;
    static constexpr int32_t NoteVelocity = 100;

    TNvx4FormCalcKeyAndTempo();
    ~TNvx4FormCalcKeyAndTempo() override;

    // Only draws the keyboard: the window neither reads nor writes the record.
    void SetHMIFromInfo(const TrecNvx4FormInfo_CalcKeyAndTempo& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_CalcKeyAndTempo& /*AInfo*/) const {}

    // The key index under a pixel of the picture; -1 left of it.
    static int32_t KeyIndexFromPoint(int32_t X, int32_t Y);
    // "C (小字一组)"; the group name empty from MIDI 96 on; empty outside 0..127.
    static QString GetNoteName(int32_t AMidiNote);
    static QString HelpText();

    // A tap of the beat (Space or the speed button).
    void TapTempo();
    // F1..F7: the last note sounded with the mouse is degree ADegree (1..7).
    void NameDegree(int32_t ADegree);
    void ResetTranspose();
    void SetKey();
    void SetTempo();
    int32_t GetTranspose() const { return FTranspose; }
    float GetTempoAverage() const { return FTempo_Average; }
    bool GetLumetoKeyEnabled() const { return FLumetoKeyEnabled; }
    // On: the keyboard takes the keys, every pressed state cleared.
    void SetLumetoKeyEnabled(bool AValue);
    void KeyboardMouseDown(const QPoint& APt);
    void KeyboardMouseUp(const QPoint& APt);

protected:
    void changeEvent(QEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    void DrawKeyboard();
    void SoundKey(int32_t AKeyIndex, bool bOn);
    void ShowKeyMark(int32_t AKeyIndex, bool bDown);
    void ShowNoteName(int32_t AKeyIndex, bool bDown);
    void PressKey(int32_t AKeyIndex, bool bDown);
    void OnSoundKeyDown(int32_t NoteIndex, bool bAtLeftKB, int32_t KeyIndex);
    void OnOtherKey(uint16_t Key);
    void UpdateHMI_Transpose();

    TrecNvx4FormInfo_CalcKeyAndTempo FInfo;
    // Tick count of the last tap; none before the first, which always
    // starts a series.
    std::optional<int64_t> FAtTickCount_Prev;
    int64_t FAtTickCount_Start = 0;
    int32_t FTapCount = 0;
    int32_t Ftime_TickCount_Prev = 0;
    int32_t FTranspose = 0;
    float FTempo_Instant = 0;
    float FTempo_Average = 0;
    std::optional<int32_t> FSoundingNoteIndex_ByMouse;
    std::unique_ptr<TLumetoKey> MyLumetoKey;
    bool FLumetoKeyEnabled = false;

    TQkPreviewImage* imgKeyboard;
    QLabel* lblNoteName;
    QLabel* lblTranspose;
    QSlider* trkTranspose;
    QPushButton* sbtnClickMe;
    QLabel* lblTempo;
};

bool ShowFormCalcKeyAndTempo(TrecNvx4FormInfo_CalcKeyAndTempo& AInfo);
