#pragma once
// The system-brace editor (TNvx4FormEditAttachBrace): a square bracket or
// curly brace at the start of a system, with its style (shown or hidden),
// side, lengths, offsets and occupied sides, and a preview of the page
// around it. The preview reports how many part lines the bracket covers;
// "修正长短和位置" computes position and lengths from those counts.

#include "Nvx4.HMI.AttachmentsForm.h"

class QSpinBox;
class TQkRadioGroup;

class TNvx4FormEditAttachBrace : public TNvx4HMIAttachmentsForm {
public:
    TNvx4FormEditAttachBrace();

protected:
    // The offsets and lengths are numbers and the bracket is longer than 4.
    bool Check(bool bShowMessage) override;
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override;
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override { AInfo.SetToDefaultForAddBrace(); }
    void UpdatePreview() override;

private:
    // The style's extra line: editable for every style but "花括号".
    void UpdateExtraLineEnabled();
    // A length arrow: the new value only when it is at least AMin.
    void StepLength(TQkLabeledEdit* AEdit, bool bUp, float AMin);
    // Position and lengths from the part counts of the spin edits.
    void CorrectLengthAndPos();

    TQkRadioGroup* rdgStyle;
    QCheckBox* cbHide;
    TQkRadioGroup* rdgDirection;
    TQkLabeledEdit* ledBracketLength;
    TQkLabeledEdit* ledExtraLineLength;
    TQkUpDown* UpDownExtraLineLength;
    QCheckBox* cbOcupy;
    QSpinBox* sedTotalPartsCount;
    QSpinBox* sedExtralinePartsCount;
    QCheckBox* cbZoom;
    QCheckBox* cbAuxLines;
    TQkPreviewImage* imgPreview2;
};

bool ShowFormEditAttachBrace(TrecNvx4FormInfo_EditAttachments& AInfo);
