#pragma once
// The in-line multi-part dialog (TFormLineMiddleMultiParts, "行间多声部"):
// whether the selected passage starts with one part and splits into
// several ("前单后多") or starts with several and joins into one ("前多后单"),
// each choice beside a small picture of the staff lines.

#include "Nvx4.HMI.Form.h"

class TFormLineMiddleMultiParts : public TNvx4HMIForm {
public:
    TFormLineMiddleMultiParts();
    // true selects "前多后单".
    void SetHMIFromInfo(const bool& bMultiPartsToSinglePart);
    void GetInfoFromHMI(bool& bMultiPartsToSinglePart) const;

private:
    TQkRadioGroup* rdgOrder;
};

bool ShowFormLineMiddleMultiParts(bool& bMultiPartsToSinglePart);
