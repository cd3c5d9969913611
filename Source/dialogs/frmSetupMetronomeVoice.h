#pragma once
// The metronome and gong-and-drum voices ("设置自动节拍和锣鼓经"): the click
// notes, the jazz kit's notes and the drum characters of the play options,
// with presets, buttons that sound a list's note while held, and a whole
// test that runs the melody driver's metronome test on the values shown.
// GUI thread only.

#include "Nvx4.Basic.PlayOptions.h"
#include "Nvx4.HMI.Form.h"

#include <array>

class QMenu;
class QPlainTextEdit;

// The edited block: the metronome data followed by the drum settings.
struct TrecNvx5FormInfo_SetupMetronomeVoice {
    TrecNvx5MakeBufferOptions_MetronomeData Metronome;
    TrecNvx5MakeBufferOptions_DrumChar Drums;
};

class TNvx5FormSetupMetronomeVoice : public TNvx4HMIForm {
public:
    // The lists in their order on the form; the first two are the click's,
    // the next three the kit's.
    enum TVoiceList : int32_t { vlFirst, vlOther, vlBass, vlSnare, vlHiHat, vlDefault, VoiceListCount };
    static constexpr int32_t PresetCount = 8;

    TNvx5FormSetupMetronomeVoice();
    ~TNvx5FormSetupMetronomeVoice() override;
    void SetHMIFromInfo(const TrecNvx5FormInfo_SetupMetronomeVoice& AInfo);
    // The defaults, then every list with a selection and the memo's items.
    void GetInfoFromHMI(TrecNvx5FormInfo_SetupMetronomeVoice& AInfo) const;

    QComboBox* VoiceList(int32_t AList) const { return FLists[AList]; }
    QPushButton* TestButton(int32_t AList) const { return FTestButtons[AList]; }
    QPushButton* WholeTestButton(bool bKit) const { return FWholeTestButtons[bKit]; }
    QMenu* PresetMenu(bool bKit) const { return FPresetMenus[bKit]; }
    QPlainTextEdit* DrumCharMemo() const { return memDrumChars; }
    bool IsTestRunning() const { return FRunningTest >= 0; }

    void done(int AResult) override;

private:
    static bool IsKitList(int32_t AList) { return AList >= vlBass && AList <= vlHiHat; }
    void ShowInfo(const TrecNvx5FormInfo_SetupMetronomeVoice& AInfo);
    void ApplyPreset(bool bKit, int32_t AType);
    void ListChanged(int32_t AList);
    // The values shown handed to the test, in click or kit mode.
    void PublishCurrent(bool bKit) const;
    void WholeTestClick(bool bKit);
    void StopTest();
    void SoundListNote(int32_t AList, bool bDown);
    void SoundCaretLine(bool bDown);

    std::array<QComboBox*, VoiceListCount> FLists{};
    std::array<QPushButton*, VoiceListCount> FTestButtons{};
    std::array<QPushButton*, 2> FWholeTestButtons{};
    std::array<QMenu*, 2> FPresetMenus{};
    QPlainTextEdit* memDrumChars = nullptr;
    // The notes the caret line's test button sounds while held.
    std::vector<uint8_t> FCaretLineNotes;
    // -1 none, 0 the click's test, 1 the kit's.
    int32_t FRunningTest = -1;
};

// Edits ABlock; on OK the block is read back from the controls.
bool ShowFormSetupMetronomeVoice(TrecNvx5FormInfo_SetupMetronomeVoice& ABlock);
