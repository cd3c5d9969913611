#pragma once
// The paragraph-indent dialog (TFormSetParagraphIndent, "设定选区段落缩进"):
// one indent in millimetres for every selected paragraph (the caret's
// without a selection), opened with the caret paragraph's indent; its
// arrows step it by the spacing grid.

#include "Nvx4.HMI.Form.h"

class TQkLabeledEdit;

class TFormSetParagraphIndent : public TNvx4HMIForm {
public:
    TFormSetParagraphIndent();
    void SetHMIFromInfo(const TrecFormInfo_SetParagraphIndent& AInfo);
    // IndentValue only, held to 0 .. 100 mm; the opened indent when the
    // edit holds no number.
    void GetInfoFromHMI(TrecFormInfo_SetParagraphIndent& AInfo) const;

private:
    TQkLabeledEdit* ledIndent;
    float FGridStep = 1.0f;
};

bool ShowFormSetParagraphIndent(TrecFormInfo_SetParagraphIndent& AInfo);
