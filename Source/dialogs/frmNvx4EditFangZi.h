#pragma once
// The standard-volta editor (TNvx4FormEditFangZi): the volta's text (one of
// five common ones or any other; "(无)" meaning none), its extra vertical
// offset and how its two halves continue where a line breaks, with a
// picture of the chosen combination and a preview of the volta.

#include "Nvx4.HMI.Form.h"

#include <QImage>

// The twelve line-break pictures, 244 x 61 pixels each, stacked from top to
// bottom in the order left type, then right type (tile 4 x left + right).
const QImage& FangZi_LineBreakTiles();
constexpr int FangZiTileWidth = 244;
constexpr int FangZiTileHeight = 61;

class TNvx4FormEditFangZi : public TNvx4HMIForm {
public:
    TNvx4FormEditFangZi();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditFangZi& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditFangZi& AInfo) const;

private:
    void UpdateOtherTextEnabled();
    void UpdateLineBreakPicture();
    void UpdatePreview();

    TQkRadioGroup* rdgText;
    QComboBox* cbbOtherText;
    TQkLabeledEdit* ledExtraOffsetY;
    TQkUpDown* udExtraOffsetY;
    QComboBox* cbbContinueTypeLeft;
    QComboBox* cbbContinueTypeRight;
    TQkPreviewImage* imgLineBreak;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditFangZi(TrecNvx4FormInfo_EditFangZi& AInfo);
