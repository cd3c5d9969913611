#pragma once
// The page set-up dialog (TNvx4FormEditOptions_SetupPaper, "页面设置"): a
// standard paper (A4, B5, A3) in either orientation or a custom size, and
// the four margins, all in whole millimetres. The main window's paper
// command and the new-document dialog open it.

#include "Nvx4.HMI.Form.h"

class TNvx4FormSetupPaper : public TNvx4HMIForm {
public:
    TNvx4FormSetupPaper();
    void SetHMIFromInfo(const TNvx4FormEditOptions_SetupPaper& AInfo);
    void GetInfoFromHMI(TNvx4FormEditOptions_SetupPaper& AInfo) const;

protected:
    // Six numbers and a paper that checks; else "存在非法数值！".
    bool Check(bool bShowMessage) override;

private:
    void ShowPaper(const TrecNvx4DocOptionsParam_Paper& APaper);
    // The chosen standard size written into the size edits, and the
    // enabled states of the size and orientation groups.
    void PaperOrOrientationClicked();
    void UpdateEnabled();
    void StepMargin(TQkLabeledEdit* AEdit, bool bUp);

    TQkRadioGroup* rdgPaper;
    TQkRadioGroup* rdgOrientation;
    QGroupBox* gbPaperSize;
    TQkLabeledEdit* ledPaperWidth;
    TQkLabeledEdit* ledPaperHeight;
    TQkLabeledEdit* ledMarginLeft;
    TQkLabeledEdit* ledMarginRight;
    TQkLabeledEdit* ledMarginTop;
    TQkLabeledEdit* ledMarginBottom;
};

bool ShowFormSetupPaper(TNvx4FormEditOptions_SetupPaper& AInfo);
