#pragma once
// The respelling dialog (TNvx4FormSetupRewriteAccidentalAttr, "改写升降记号"):
// for each of the five pairs of enharmonic spellings (#1 / b2 ... #6 / b7)
// whether to keep it, write the sharp or write the flat.

#include "Nvx4.HMI.Form.h"

#include <array>

class TNvx4FormSetupRewriteAccidentalAttr : public TNvx4HMIForm {
public:
    TNvx4FormSetupRewriteAccidentalAttr();
    void SetHMIFromInfo(const TrecNvx4RewriteAccidentAttr& AInfo);
    // The mode rmCustom and the five choices.
    void GetInfoFromHMI(TrecNvx4RewriteAccidentAttr& AInfo) const;

private:
    std::array<TQkRadioGroup*, 5> rdgPairs{};
};

bool ShowFormSetupRewriteAccidentalAttr(TrecNvx4RewriteAccidentAttr& AInfo);
