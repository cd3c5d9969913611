#pragma once
// The extended-symbol picker ("选择扩展符号", or "简易添加扩展符号" for the
// main window's simple add): one glyph of the core music font chosen from
// the tabbed palette of the twelve extend-symbol groups, shown as its
// escaped code and drawn in a preview. It touches no score.

#include "Nvx4.HMI.Form.h"

class QLineEdit;
class TNvx4PageControlCoreSymbol;

class TNvx4FormGetABCTextOfAttachExtend : public TNvx4HMIForm {
public:
    TNvx4FormGetABCTextOfAttachExtend();
    void SetHMIFromInfo(const TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo);
    // The internal-usage defaults with the code box's text.
    void GetInfoFromHMI(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo) const;

    TNvx4PageControlCoreSymbol* GetPalette() const { return FPalette; }
    QLineEdit* GetCodeBox() const { return ledFinalText; }
    TQkPreviewImage* GetPreview() const { return imgPreview; }

private:
    // A palette button: its glyph written "\xHHHH" into the code box.
    void SymbolClicked(char16_t AUnicode);
    // White, or the glyph of the code box in black fitted into the picture.
    void UpdatePreview();

    QGroupBox* gbNote = nullptr;
    TNvx4PageControlCoreSymbol* FPalette = nullptr;
    QLineEdit* ledFinalText = nullptr;
    TQkPreviewImage* imgPreview = nullptr;
};

bool ShowFormEditAttachExtend_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo);
