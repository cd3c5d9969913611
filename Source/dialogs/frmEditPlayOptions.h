#pragma once
// The play option dialogs: the play options ("设置播放参数", a copy of the
// make-buffer options with a row of controls per part) and the voice picker
// ("选择音色", the 128 General MIDI programs in 16 family columns with a
// keyboard picture to try them). Their test buttons and keys sound through
// the melody driver while the mouse button is held. GUI thread only.

#include "Nvx4.Basic.PlayOptions.h"
#include "Nvx4.HMI.Form.h"

#include <array>

class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;

// A volume or velocity stepped by 5: below 0 gives 0, 128 or more gives
// 127, anything else is rounded down to a multiple of 5.
int32_t PlayOptions_StepValue(int32_t AValue, bool bUp);

// ---------------------------------------------------------------------------
// Play options
// ---------------------------------------------------------------------------

class TNvx5FormPlayOptions : public TNvx4HMIForm {
public:
    static constexpr int32_t PartRowCount = 8;

    TNvx5FormPlayOptions();
    ~TNvx5FormPlayOptions() override;
    void SetHMIFromInfo(const TrecNvx5MakeBufferOptions& AOptions);
    void GetInfoFromHMI(TrecNvx5MakeBufferOptions& AOptions) const { AOptions = FOptions; }
    const TrecNvx5MakeBufferOptions& GetOptions() const { return FOptions; }

    // The controls of part row i, as a test reaches them.
    QComboBox* PartVoice(int32_t i) const { return PartsArray_ComboBox_PartVoice[i]; }
    QLineEdit* PartVolume(int32_t i) const { return PartsArray_Edit_PartVolume[i]; }
    TQkUpDown* PartVolumeUpDown(int32_t i) const { return PartsArray_UpDown_PartVolume[i]; }
    QCheckBox* PartSolo(int32_t i) const { return PartsArray_CheckBox_SoloPart[i]; }
    QPushButton* PartTest(int32_t i) const { return PartsArray_SpeedButton_TestVoice[i]; }

private:
    void CreatePartRows();
    void RefreshControls();
    void RefreshPartRows();
    void RefreshSolo();
    void SoloClick(int32_t APart, bool bChecked);
    void StepVelocity(uint8_t& AValue, QLabel* ALabel, bool bUp);
    void StepChannelVolume(int32_t AChannel, bool bUp);
    void PartVolumeEdited(int32_t APart);
    void TestVoice(int32_t AProgram, bool bDown);
    void ShowVoiceGroupMenu(int32_t ATag, QWidget* AButton);
    void ReadCheckBoxes();
    void EditMetronomeVoice();

    TrecNvx5MakeBufferOptions FOptions;
    bool FbFilling = false;
    int32_t FTagForSpeedButton = 0;
    QMenu* FPopupmenu_FavoriteVoices = nullptr;

    std::array<QCheckBox*, 9> FCheckBoxes{};
    QLabel* lblVelocityMelody = nullptr;
    QLabel* lblVelocityAccomp = nullptr;
    QLabel* lblVelocityMetronome = nullptr;
    QComboBox* cbbAccompVoice = nullptr;
    QLabel* lblVolumeAccomp = nullptr;
    QLabel* lblVolumeDual = nullptr;
    QLabel* lblVolumeMetronome = nullptr;
    QScrollArea* ScrollBox = nullptr;
    std::array<QLabel*, PartRowCount> PartsArray_Label_PartIndex{};
    std::array<QComboBox*, PartRowCount> PartsArray_ComboBox_PartVoice{};
    std::array<QPushButton*, PartRowCount> PartsArray_SpeedButton_FavoriteVoice{};
    std::array<QPushButton*, PartRowCount> PartsArray_SpeedButton_TestVoice{};
    std::array<QLineEdit*, PartRowCount> PartsArray_Edit_PartVolume{};
    std::array<TQkUpDown*, PartRowCount> PartsArray_UpDown_PartVolume{};
    std::array<QCheckBox*, PartRowCount> PartsArray_CheckBox_SoloPart{};
};

// Edits AOptions; on OK the edited record is copied back.
bool ShowFormEditPlayOptions(TrecNvx5MakeBufferOptions& AOptions);

// ---------------------------------------------------------------------------
// Voice picker
// ---------------------------------------------------------------------------

struct TrecFormInfo_SelectVoice {
    QString Title;
    // A General MIDI program 0..127.
    int32_t Voice = 0;
};

class TFormSelectVoice : public TNvx4HMIForm {
public:
    static constexpr int32_t WhiteKeyCount = 36;
    static constexpr int32_t WhiteKeyWidth = 16;
    static constexpr int32_t BlackKeyHeight = 70;
    static constexpr int32_t LowestNote = 36;

    TFormSelectVoice();
    void SetHMIFromInfo(const TrecFormInfo_SelectVoice& AInfo);
    void GetInfoFromHMI(TrecFormInfo_SelectVoice& AInfo) const;
    int32_t GetSelectedVoice() const { return FSelected; }
    QRadioButton* VoiceButton(int32_t AProgram) const { return RadioButtonArray[AProgram]; }
    // The note of the keyboard picture under APt; -1 outside the keys.
    static int32_t KeyNoteAt(const QPoint& APt);
    // A mouse press and release on the keyboard picture at APt.
    void KeyboardMouseDown(const QPoint& APt);
    void KeyboardMouseUp();
    int32_t GetKeyIndexOfPressed() const { return FKeyIndexOfPressed; }

private:
    void SelectVoice(int32_t AProgram);

    std::array<QRadioButton*, 128> RadioButtonArray{};
    QLabel* lblSelected = nullptr;
    QWidget* imgKeyboard = nullptr;
    int32_t FSelected = 0;
    int32_t FKeyIndexOfPressed = -1;
};

// The picker titled AInfo.Title; on OK AInfo.Voice is the chosen program.
bool ShowFormSelectVoice(TrecFormInfo_SelectVoice& AInfo);
