#pragma once
// The export-image format dialog (TFormSelectFormatAndResForExportImage,
// "选择导出图像的格式和分辨率"): the picture format, the resolution (four
// fixed ones or a custom DPI of 72..1200) and the page's resulting size in
// pixels. The page size travels through unchanged.

#include "Nvx4.HMI.Form.h"

class QLabel;
class TQkLabeledEdit;

// "像素大小：%d x %d" of the record's page at its DPI, each side rounded.
QString SelectFormatAndRes_PixelSizeText(const TrecNvx5ResInfo& AResInfo);

class TFormSelectFormatAndResForExportImage : public TNvx4HMIForm {
public:
    TFormSelectFormatAndResForExportImage();
    void SetHMIFromInfo(const TrecNvx4FormInfo_SelectFormatAndRes& AInfo);
    // Format and resolution from the radio groups, the custom DPI from its
    // edit (0 when it is no number) held in 72..1200, the page size unchanged.
    void GetInfoFromHMI(TrecNvx4FormInfo_SelectFormatAndRes& AInfo) const;

protected:
    // A resolution must be chosen.
    bool Check(bool bShowMessage) override;

private:
    void ResolutionChanged();

    TGPSizeF FPageSize;
    TQkRadioGroup* rdgFileFormat;
    TQkRadioGroup* rdgResolution;
    TQkLabeledEdit* ledCustomDPI;
    QLabel* lblPixelSize;
};

bool ShowFormSelectFormatAndResForExportImage(TrecNvx4FormInfo_SelectFormatAndRes& AInfo);
