#pragma once
// The meter editor (TNvx4FormEditMeter): a meter picked from the twenty of
// the meter list or typed as numerator and denominator (the list then
// shows the meter when it is one of its items). The meter comes back with
// the record's other fields at their defaults; the preview draws it.

#include "Nvx4.HMI.Form.h"

class QSpinBox;

class TNvx4FormEditMeter : public TNvx4HMIForm {
public:
    TNvx4FormEditMeter();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditMeter& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditMeter& AInfo) const;

private:
    void SetSpinEdits(const TrecNvx4Meter& AMeter);
    void SelectListItemOfSpinEdits();
    void UpdatePreview();

    TQkRadioGroup* rdgMeters;
    QSpinBox* speFenZi;
    QSpinBox* speFenMu;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditMeter(TrecNvx4FormInfo_EditMeter& AInfo);
