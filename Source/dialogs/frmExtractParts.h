#pragma once
// The extract-part dialog (TFormExtractParts, "提取分谱"): which part of a
// score of 2..32 parts to keep, whether empty lines go too and whether the
// first part is kept beside it.

#include "Nvx4.HMI.Form.h"

class QCheckBox;

class TFormExtractParts : public TNvx4HMIForm {
public:
    TFormExtractParts();
    // "第%d声部" for every part with the first chosen; nothing for a count outside 2..32.
    void SetHMIFromInfo(const TrecFormInfo_ExtractParts& AInfo);
    void GetInfoFromHMI(TrecFormInfo_ExtractParts& AInfo) const;

private:
    QComboBox* cbbParts;
    QCheckBox* chkDeleteEmptyLine;
    QCheckBox* chkWithFirstPart;
};

bool ShowFormExtractParts(TrecFormInfo_ExtractParts& AInfo);
