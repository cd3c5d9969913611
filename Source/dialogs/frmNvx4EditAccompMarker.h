#pragma once
// The accompaniment-marker editor (TNvx4FormEditAccompMarker): the start or
// the end of an accompaniment passage; the marker's other fields are reset
// to their defaults. The preview draws the marker.

#include "Nvx4.HMI.Form.h"

class TNvx4FormEditAccompMarker : public TNvx4HMIForm {
public:
    TNvx4FormEditAccompMarker();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditAccompMarker& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditAccompMarker& AInfo) const;

private:
    void UpdatePreview();

    TQkRadioGroup* rdgType;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditAccompMarker(TrecNvx4FormInfo_EditAccompMarker& AInfo);
