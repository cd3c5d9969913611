#pragma once
// The note-font dialog (TNvx4FormEditOptions_NoteFonts, "设置音符字体"): the
// face, height and width-to-height ratio of the note digits, previewed on a
// sample melody and a single digit drawn with the edited digit group.

#include "Nvx4.HMI.Form.h"

class TNvx4FormEditNoteFonts : public TNvx4HMIForm {
public:
    TNvx4FormEditNoteFonts();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditNoteFonts& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditNoteFonts& AInfo) const;
    // The samples drawn with the dialog's digit group in the global
    // document options and the note styles rebuilt from it; both are put
    // back on every path.
    void UpdatePreview();

protected:
    bool Check(bool bShowMessage) override;

private:
    void ShowValue(const TrecNvx4DocOptionsParam_Digit& AValue);

    QComboBox* cbbDigitFace;
    TQkLabeledEdit* ledDigitSize;
    TQkLabeledEdit* ledDigitWHRatio;
    TQkPreviewImage* imgPreview1;
    TQkPreviewImage* imgPreview2;
};

bool ShowFormEditOptions_NoteFonts(TrecNvx4FormInfo_EditNoteFonts& AInfo);
