#pragma once
// The barline editor (TNvx4FormEditBarline): the barline's style from a
// list of eight, its other fields kept; the preview draws the barline.

#include "Nvx4.HMI.Form.h"

class TNvx4FormEditBarline : public TNvx4HMIForm {
public:
    TNvx4FormEditBarline();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditBarline& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditBarline& AInfo) const;

private:
    void UpdatePreview();

    TrecNvx4SymbolBarline FValue;
    TQkRadioGroup* rdgStyle;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditBarline(TrecNvx4FormInfo_EditBarline& AInfo);
