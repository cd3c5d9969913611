#pragma once
// The standard-arc editor (TNvx4FormEditArc): the tuplet number and total
// duration an arc's start writes, an extra vertical offset stored only
// while "强制垂直定位" is ticked, and the arc's end style. The preview draws
// a 30 mm arc of these values.

#include "Nvx4.HMI.Form.h"

class QCheckBox;
class QSpinBox;

class TNvx4FormEditArc : public TNvx4HMIForm {
public:
    TNvx4FormEditArc();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditArc& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditArc& AInfo) const;

protected:
    bool Check(bool bShowMessage) override;

private:
    void UpdateEnabled();
    void UpdatePreview();

    QSpinBox* sedTupletNumber;
    QSpinBox* sedDuration;
    QCheckBox* cbForceVertLocation;
    TQkLabeledEdit* ledVertOffsetCoef;
    TQkUpDown* udVertOffsetCoef;
    QComboBox* cbbArrowStyle;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditArc(TrecNvx4FormInfo_EditArc& AInfo);
