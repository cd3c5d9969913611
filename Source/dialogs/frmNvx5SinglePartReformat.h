#pragma once
// The single-part re-layout dialog (TFormNvx5SinglePartReformat, "单声部重排"):
// the measures per new line (2 to 32) for the selected single-part lines,
// whether their barlines are aligned and whether the last line is filled
// with hidden measures. The selected lines' measure count is shown only.

#include "Nvx4.HMI.Form.h"

class TFormNvx5SinglePartReformat : public TNvx4HMIForm {
public:
    TFormNvx5SinglePartReformat();
    void SetHMIFromInfo(const TrecNvx4FormInfo_SinglePartReformat& AInfo);
    // The spin edit and the two boxes; TotalMeasureCount stays.
    void GetInfoFromHMI(TrecNvx4FormInfo_SinglePartReformat& AInfo) const;

protected:
    // OK takes the count as typed, held to its range, before closing lets
    // the spin edit put back its last valid value.
    bool Check(bool bShowMessage) override;

private:
    QLabel* lblTotalMeasureCount;
    QSpinBox* sedMeasureCountPerLine;
    QCheckBox* cbScatterBarlines;
    QCheckBox* cbInsertRestMeasures;
};

bool ShowFormSinglePartReformat(TrecNvx4FormInfo_SinglePartReformat& AInfo);
