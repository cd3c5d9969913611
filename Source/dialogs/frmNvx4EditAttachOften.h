#pragma once
// The common-mark editor (TNvx4FormEditAttachOften): one of the forty-nine
// ready-made marks with its scales, sides, offsets and colour, and a
// fitted preview. Picking a mark loads its default offsets, scales and
// sides; opening a mark shows its stored values.

#include "Nvx4.HMI.AttachmentsForm.h"

class TNvx4FormEditAttachOften : public TNvx4HMIAttachmentsForm {
public:
    TNvx4FormEditAttachOften();

protected:
    bool Check(bool bShowMessage) override;
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override;
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void UpdatePreview() override;

private:
    // The picked mark's defaults into the controls.
    void TypeClick();

    QComboBox* cbbType;
    TQkLabeledEdit* ledScaleX;
    TQkLabeledEdit* ledScaleY;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditAttachOften(TrecNvx4FormInfo_EditAttachments& AInfo);
