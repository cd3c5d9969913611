#pragma once
// The solfège names dialog (TFormAddDoReMi, "添加唱名"): where the names
// stand over the notes, their size and width-to-height ratio, the sides
// they keep free and their colour. "删除" asks only to remove the names
// there are.

#include "Nvx4.HMI.Form.h"

class TFormAddDoReMi : public TNvx4HMIForm {
public:
    TFormAddDoReMi();
    // The ratio shown is ScaleX / ScaleY.
    void SetHMIFromInfo(const TrecFormInfo_AddDoReMi& AInfo);
    // ScaleX is read back as the ratio times the size; a colour outside
    // the box keeps the record's.
    void GetInfoFromHMI(TrecFormInfo_AddDoReMi& AInfo) const;

private:
    TQkLabeledEdit* edtPosY;
    TQkLabeledEdit* edtSize;
    TQkLabeledEdit* edtRatio;
    QCheckBox* cbOcupyHorz;
    QCheckBox* cbOcupyVert;
    TQkColorBox* cbColor;
};

// true on OK (bDelete false) and on "删除" (bDelete true, the rest as given).
bool ShowFormAddDoReMi(TrecFormInfo_AddDoReMi& AInfo);
