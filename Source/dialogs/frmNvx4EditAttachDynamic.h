#pragma once
// The hairpin editor (TNvx4FormEditAttachDynamic): a crescendo or
// diminuendo, whole or the part continuing from the previous line, with
// its length, offsets, sides and colour, and a fitted preview.

#include "Nvx4.HMI.AttachmentsForm.h"

class TNvx4FormEditAttachDynamic : public TNvx4HMIAttachmentsForm {
public:
    TNvx4FormEditAttachDynamic();

protected:
    bool Check(bool bShowMessage) override;
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override;
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override { AInfo.SetToDefaultForAddDynamic(); }
    void UpdatePreview() override;

private:
    TQkLabeledEdit* ledLength;
    QCheckBox* cbJianRuo;
    QCheckBox* cbPartial;
    QCheckBox* cbOcupy;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditAttachDynamic(TrecNvx4FormInfo_EditAttachments& AInfo);
