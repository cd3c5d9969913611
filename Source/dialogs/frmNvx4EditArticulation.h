#pragma once
// The articulation editor (TNvx4FormEditArticulation): the mark from a list
// of eight, its other fields kept; the only basic-symbol editor whose
// remove button shows (disabled when a mark is added). The preview draws
// the mark.

#include "Nvx4.HMI.Form.h"

class TNvx4FormEditArticulation : public TNvx4HMIForm {
public:
    TNvx4FormEditArticulation();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditArticulation& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditArticulation& AInfo) const;

private:
    void UpdatePreview();

    TrecNvx4SymbolArticulation FValue;
    TQkRadioGroup* rdgType;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditArticulation(TrecNvx4FormInfo_EditArticulation& AInfo);
