#pragma once
// The hide-level dialog (TNvx4FormEditHideLevel, "隐藏选区符号"): what of
// the selected notes is hidden (a radio group) and whether the other
// symbols are hidden too (a check box); the two give one hide level, shown
// on a sample line at every change.

#include "Nvx4.HMI.Form.h"

class QCheckBox;

// The level of the note choice (0..3) and the box; SymbolHideLevel_ToHMI
// answers false for a level the dialog cannot show.
TNvx4SymbolHideLevel SymbolHideLevel_FromHMI(int32_t ANoteItem, bool bHideOthers);
bool SymbolHideLevel_ToHMI(TNvx4SymbolHideLevel ALevel, int32_t& ANoteItem, bool& bHideOthers);

class TNvx4FormEditHideLevel : public TNvx4HMIForm {
public:
    TNvx4FormEditHideLevel();
    // A level outside the table leaves both controls as they are.
    void SetHMIFromInfo(const TrecNvx4FormInfo_HideLevel& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_HideLevel& AInfo) const;

private:
    void UpdatePreview();

    TQkRadioGroup* rdgNote;
    QCheckBox* chkHideOthers;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditHideLevelForSelection(TrecNvx4FormInfo_HideLevel& AInfo);
