#pragma once
// "设置导出midi参数": which make-buffer options a MIDI export uses — those of
// playing, those of a score (no repeats, ornaments, metronome ...), or
// custom ones edited in the play options window. GUI thread only.

#include "Nvx4.Basic.PlayOptions.h"
#include "Nvx4.HMI.Form.h"

class QRadioButton;

class TFormSetupMakeBufferOptionsBeforeExportMidi : public TNvx4HMIForm {
public:
    TFormSetupMakeBufferOptionsBeforeExportMidi();
    // Both copies from AOptions; "侧重播放" stays selected.
    void SetHMIFromInfo(const TrecNvx5MakeBufferOptions& AOptions);
    void GetInfoFromHMI(TrecNvx5MakeBufferOptions& AOptions) const { AOptions = FOptions; }
    const TrecNvx5MakeBufferOptions& GetOptions() const { return FOptions; }

private:
    void RadioClick();
    void EditDetails();

    TrecNvx5MakeBufferOptions FOptions;
    TrecNvx5MakeBufferOptions FBackupOptionsForPlaying;
    QRadioButton* rbSameWithPlay = nullptr;
    QRadioButton* rbForMakingScore = nullptr;
    QRadioButton* rbCustom = nullptr;
    QPushButton* btnDetail = nullptr;
};

// On OK AOptions holds the options chosen for the export.
bool ShowFormSetupMakeBufferOptionsBeforeExportMidi(TrecNvx5MakeBufferOptions& AOptions);
