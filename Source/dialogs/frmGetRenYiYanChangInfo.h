#pragma once
// "模拟任意延长记号": the three numbers from which the play-mark builder
// computes the tempo change that lets a held note sound longer (a free
// fermata in playback): the tempo, the note's written beats and the beats
// to add. No check: a value that does not read takes its default.

#include "Nvx4.HMI.Form.h"

struct TrecRenYiYanChangInfo {
    // Beats per minute.
    float BPM = 120;
    // The held note's written length in beats.
    float OldDuration = 4.0f;
    // The beats it is held longer.
    float DeltaDuration = 2.0f;

    void SetToDefault() { *this = TrecRenYiYanChangInfo(); }
};

class TFormGetRenYiYanChangInfo : public TNvx4HMIForm {
public:
    TFormGetRenYiYanChangInfo();
    // The values with one decimal.
    void SetHMIFromInfo(const TrecRenYiYanChangInfo& AInfo);
    // The defaults, then each value that reads.
    void GetInfoFromHMI(TrecRenYiYanChangInfo& AInfo) const;

private:
    TQkLabeledEdit* ledBPM;
    TQkLabeledEdit* ledOldDuration;
    TQkLabeledEdit* ledDeltaDuration;
};

bool ShowFormGetRenYiYanChangInfo(TrecRenYiYanChangInfo& AInfo);
