#pragma once
// The extended-symbol picker ("选择扩展符号", or "简易添加扩展符号" for the
// simple add command, which also shows a tip): the music font's extended
// symbols on tabbed palettes; a click writes the character's code as
// "\x" and four upper-case hexadecimal digits and shows the glyph fitted
// in the preview. The dialog does not touch the score.

#include "Nvx4.HMI.Form.h"

class TNvx4PageControlCoreSymbol;

class TNvx4FormEditAttachExtend_GetABCText : public TNvx4HMIForm {
public:
    TNvx4FormEditAttachExtend_GetABCText();
    // The caption and tip by usage, the page, the code and its preview.
    void SetHMIFromInfo(const TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo);
    // The internal-usage defaults with the code box's text.
    void GetInfoFromHMI(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo) const;
    // What a click on the palette button of AUnicode does.
    void SymbolButtonClick(char16_t AUnicode);

private:
    void UpdatePreview();

    QGroupBox* gbTip;
    TNvx4PageControlCoreSymbol* FPageControl;
    TQkLabeledEdit* ledFinalText;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditAttachExtend_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo);
