#pragma once
// The temporary-voice bracket dialog (TNvx5FormSetupAccompMarkerForAttachBranch,
// "设置临时声部两端括号"): a bracket at each end of the voice, each of which
// may be hidden; a side's hide box is usable only with its bracket, and
// every click on the bracket box clears it. Only "确定"; Esc cancels.

#include "Nvx4.HMI.Form.h"

class QCheckBox;

class TNvx5FormSetupAccompMarkerForAttachBranch : public TNvx4HMIForm {
public:
    TNvx5FormSetupAccompMarkerForAttachBranch();
    void SetHMIFromInfo(const TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& AInfo);
    void GetInfoFromHMI(TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& AInfo) const;

private:
    void UpdateEnabled();

    QCheckBox* chkWithLeft;
    QCheckBox* chkLeftIsHide;
    QCheckBox* chkWithRight;
    QCheckBox* chkRightIsHide;
};

bool ShowFormSetupAccompMarkerForAttachBranch(TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& AInfo);
