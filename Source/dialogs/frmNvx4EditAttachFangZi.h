#pragma once
// The special-volta editor (TNvx4FormEditAttachFangZi): a volta bracket,
// or a dashed, straight or wavy line, drawn as an attachment, with its
// kind, inner text, length, offsets, alignment to the line's ends, sides
// and colour, and a preview of the mark alone at its natural size.

#include "Nvx4.HMI.AttachmentsForm.h"

class TQkRadioGroup;

class TNvx4FormEditAttachFangZi : public TNvx4HMIAttachmentsForm {
public:
    TNvx4FormEditAttachFangZi();

protected:
    bool Check(bool bShowMessage) override;
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override;
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override { AInfo.SetToDefaultForAddFangZi(); }
    void UpdatePreview() override;

private:
    // The four enabling rules, in order.
    void UpdateEnabled();

    QComboBox* cbbContinueStyle;
    TQkRadioGroup* rdgText;
    QComboBox* cbbOtherText;
    TQkLabeledEdit* ledLength;
    TQkUpDown* UpDownLength;
    QCheckBox* cbAutoAlign;
    QCheckBox* cbOcupy;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditAttachFangZi(TrecNvx4FormInfo_EditAttachments& AInfo);
