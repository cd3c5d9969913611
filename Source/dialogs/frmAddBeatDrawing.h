#pragma once
// The conducting-figure dialog (TFormAddBeatDrawing, "添加划拍符号"): how
// far above the music and how tall the beat figures stand, their colour,
// whether rests are dashed, whether they keep their place free and centre
// on quarter notes, and how the music is divided into figures. "删除" asks
// only to remove the figures there are.

#include "Nvx4.HMI.Form.h"

class TFormAddBeatDrawing : public TNvx4HMIForm {
public:
    TFormAddBeatDrawing();
    void SetHMIFromInfo(const TrecFormInfo_AddBeatDrawing& AInfo);
    // A position or size that is no number reads as 3.0 or 4.5; a colour
    // outside the box keeps the record's.
    void GetInfoFromHMI(TrecFormInfo_AddBeatDrawing& AInfo) const;

private:
    TQkLabeledEdit* edtGapY;
    TQkLabeledEdit* edtHeight;
    QCheckBox* cbCenterAlign;
    QCheckBox* cbOcupy;
    QCheckBox* cbDashedRest;
    QComboBox* cbbDivideType;
    TQkColorBox* cbColor;
};

// true on OK (bDelete false) and on "删除" (bDelete true, the rest as given).
bool ShowFormAddBeatDrawing(TrecFormInfo_AddBeatDrawing& AInfo);
