#pragma once
// The fit dialog (TNvx4FormEditOptions_FitFactor, "设置撑满算法"): how far
// lines may be stretched to the layout width and pages to its height, and
// whether the last line (page) is. The factors live in labels ("%.2f"),
// stepped by 0.1 within 1 .. 5; each check box shows the negation of its
// flag, and the page one cannot be changed.

#include "Nvx4.HMI.Form.h"

class QCheckBox;
class QLabel;

class TNvx4FormEditOptions_FitFactor : public TNvx4HMIForm {
public:
    TNvx4FormEditOptions_FitFactor();
    void SetHMIFromInfo(const TrecNvx4DocOptionsParam_FitFactor& AValue);
    // Starts from the current document's group.
    void GetInfoFromHMI(TrecNvx4DocOptionsParam_FitFactor& AValue) const;

private:
    QLabel* lblMaxFitCoefX;
    QLabel* lblMaxFitCoefY;
    QCheckBox* cbNoFitWidthForLastLine;
    QCheckBox* cbNoFitHeightForLastPage;
};

bool ShowFormEditOptions_FitFactor(TrecNvx4DocOptionsParam_FitFactor& AValue);
