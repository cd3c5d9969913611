#pragma once
// The in-measure symbol dialog (TNvx4FormAddInsideMeasureSymbol,
// "转换成小节内部符号"): which mark replaces the caret's measure (a
// multi-measure rest, a free rest or a measure repeat) and its count,
// previewed as the special text the measure will carry.

#include "Nvx4.HMI.Form.h"

class TNvx4FormAddInsideMeasureSymbol : public TNvx4HMIForm {
public:
    TNvx4FormAddInsideMeasureSymbol();
    // The type, and the count from AText (4 when it is no number).
    void SetHMIFromInfo(const TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo) const;

private:
    void UpdatePreview();

    TQkRadioGroup* rdgSelectType;
    QSpinBox* sedCount;
    TQkPreviewImage* imgPreview;
};

bool ShowFormAddInsideMeasureSymbol(TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo);
