#pragma once
// The modulation mark dialog (TNvx4FormAddKeyChange, "添加转调标记"): the
// new key of seventeen, the word "转 " and an optional pivot remark naming
// the degree a note had in the old key and has in the new one; the mark's
// special text is previewed, framed and fitted, at every change.

#include "Nvx4.HMI.Form.h"

class QCheckBox;

class TNvx4FormAddKeyChange : public TNvx4HMIForm {
public:
    TNvx4FormAddKeyChange();
    void SetHMIFromInfo(const TrecNvx4FormInfo_AddKeyChange& AInfo);
    // The record reset to its defaults, then the five choices.
    void GetInfoFromHMI(TrecNvx4FormInfo_AddKeyChange& AInfo) const;
    void UpdatePreview();

private:
    QComboBox* cbbNewKey;
    QCheckBox* cbIncludeZhuan;
    QCheckBox* cbIncludeNoteRemark;
    QComboBox* cbbPrevNote;
    QComboBox* cbbNextNote;
    TQkPreviewImage* imgPreview;
};

bool ShowFormAddKeyChange(TrecNvx4FormInfo_AddKeyChange& AInfo);
