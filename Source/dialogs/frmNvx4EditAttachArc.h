#pragma once
// The special-arc editor (TNvx4FormEditAttachArc): a whole arc or its left
// or right half, with its shape, length, tuplet number, end marks,
// alignment to the line's ends, sides, offsets and colour, and a fitted
// preview of the arc alone. A half arc is flat, without tuplet number or
// end marks.

#include "Nvx4.HMI.AttachmentsForm.h"

class QLabel;
class QSpinBox;
class TQkRadioGroup;

class TNvx4FormEditAttachArc : public TNvx4HMIAttachmentsForm {
public:
    TNvx4FormEditAttachArc();

protected:
    bool Check(bool bShowMessage) override;
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override;
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override { AInfo.SetToDefaultForAddArc(); }
    void UpdatePreview() override;

private:
    bool IsWhole() const { return rdgContinueStyle->GetItemIndex() <= 0; }
    // The user picked a type: a half arc flat and without tuplet or marks.
    void ContinueStyleClick();
    void UpdateLengthEnabled();

    TQkRadioGroup* rdgContinueStyle;
    TQkRadioGroup* rdgShape;
    TQkLabeledEdit* ledLength;
    TQkUpDown* UpDownLength;
    QLabel* lblTupletNumber;
    QSpinBox* sedTupletNumber;
    QGroupBox* gbArrowStyle;
    QComboBox* cbbArrowStyle;
    QCheckBox* cbAutoAlign;
    QCheckBox* cbOcupy;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditAttachArc(TrecNvx4FormInfo_EditAttachments& AInfo);
