#pragma once
// The zoom-durations dialog (TNvx4FormZoomDuration, "调整时值"): every
// duration of the selection doubled ("扩大一倍，变成：") or halved
// ("缩小一倍，变成："), each choice showing a sample before and after.

#include "Nvx4.HMI.Form.h"

class QRadioButton;

class TNvx4FormZoomDuration : public TNvx4HMIForm {
public:
    TNvx4FormZoomDuration();
    void SetHMIFromInfo(bool bDecrease);
    // true when halving is chosen.
    void GetInfoFromHMI(bool& bDecrease) const;

private:
    QRadioButton* rbIncrease;
    QRadioButton* rbDecrease;
};

bool ShowFormZoomDuration(bool& bDecrease);
