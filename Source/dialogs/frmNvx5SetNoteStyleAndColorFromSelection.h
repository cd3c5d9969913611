#pragma once
// The note size and colour dialog (TNvx5FormSetNoteStyleAndColorFromSelection,
// "局部修改音符大小和颜色"): a sub style to force on the selected notes
// ("自动" forces none) and a colour ("Auto" the ink colour); "还原" asks
// for the notes' own style and colour back.

#include "Nvx4.HMI.Form.h"

class TNvx5FormSetNoteStyleAndColorFromSelection : public TNvx4HMIForm {
public:
    TNvx5FormSetNoteStyleAndColorFromSelection();
    void SetHMIFromInfo(const TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo);
    void GetInfoFromHMI(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo) const;

private:
    QComboBox* cbbStyle;
    TQkColorBox* cbColor;
};

// Answers true for "确定" and for "还原" (with bRestore set), the controls read back
// in both cases; false when cancelled.
bool ShowFormSetNoteStyleAndColorFromSelection(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo);
