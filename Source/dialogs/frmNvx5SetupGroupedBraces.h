#pragma once
// The grouped-brace dialog (TFormNvx5SetupGroupedBraces, "设置分组连谱号"):
// the grouping text for the parts under a highlighted system brace. The
// text of the last OK is remembered by the caller for the rest of the run;
// before any, the dialog proposes a grouping that suits the part count.

#include "Nvx4.HMI.Form.h"

// The proposed grouping for 3..20 parts ("213" for 6); empty for other counts.
QString GroupedBraces_DefaultText(int32_t ATotalPartCount);

class TFormNvx5SetupGroupedBraces : public TNvx4HMIForm {
public:
    TFormNvx5SetupGroupedBraces();
    // Shows ARemembered, which first becomes the proposed text when empty.
    void SetHMIFromInfo(const TrecNvx5FormInfo_SetupGroupedBraces& AInfo, QString& ARemembered);
    void GetInfoFromHMI(TrecNvx5FormInfo_SetupGroupedBraces& AInfo) const;

protected:
    // The grouping read from the edit must be valid, else "数据填写有误！".
    bool Check(bool bShowMessage) override;

private:
    TQkLabeledEdit* edtBracesInfo;
    int32_t FTotalPartCount = 0;
};

// On OK the record holds the edit's text, which ARemembered keeps too.
bool ShowFormSetupGroupedBraces(TrecNvx5FormInfo_SetupGroupedBraces& AInfo, QString& ARemembered);
