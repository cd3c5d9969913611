#pragma once
// The beam-group dialog of special meters (TFormNvx4SetUnderlineGroup,
// "设置特殊拍子的减时线连接"): fifteen groupings of eighth notes ("5/8
// (3+2)", "全3 (4thDot)" ...); each choice previews four eighths and six
// sixteenths connected as the grouping connects them.

#include "Nvx4.HMI.Form.h"

class TFormNvx4SetUnderlineGroup : public TNvx4HMIForm {
public:
    TFormNvx4SetUnderlineGroup();
    // The pattern of the record's groups (UnderlineGroup_FindIndex); none
    // checked when no pattern matches.
    void SetHMIFromInfo(const TrecNvx4FormInfo_SetUnderlineGroup& AInfo);
    // The groups of the checked pattern; empty when none is checked.
    void GetInfoFromHMI(TrecNvx4FormInfo_SetUnderlineGroup& AInfo) const;
    // The preview text of pattern AIndex between "| " and " |".
    static QString PreviewText(int32_t AIndex);

private:
    void UpdatePreview();

    TQkRadioGroup* rdgMeter;
    TQkPreviewImage* imgPreview;
};

bool ShowFormSetUnderlineGroup(TrecNvx4FormInfo_SetUnderlineGroup& AInfo);
