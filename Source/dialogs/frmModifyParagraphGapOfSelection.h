#pragma once
// The paragraph-gap dialog (TFormModifyParagraphGapOfSelection,
// "修改选区行距"): one gap coefficient for every selected paragraph, shown
// beside the gaps they have now and the document's line gap.

#include "Nvx4.HMI.Form.h"

class QLabel;
class TQkLabeledEdit;

class TFormModifyParagraphGapOfSelection : public TNvx4HMIForm {
public:
    TFormModifyParagraphGapOfSelection();
    void SetHMIFromInfo(const TrecFormInfo_ModifyParagraphGapOfSelection& AInfo);
    // NewValue only; 1.0 when the edit holds no number.
    void GetInfoFromHMI(TrecFormInfo_ModifyParagraphGapOfSelection& AInfo) const;

private:
    TQkLabeledEdit* ledNewValue;
    QLabel* lblOldValues;
    QLabel* lblGlobal;
};

bool ShowFormModifyParagraphGapOfSelection(TrecFormInfo_ModifyParagraphGapOfSelection& AInfo);
