#pragma once
// Two small choice dialogs of the inserted-symbol tools: the zither mark
// (TNvx5FormAddGuZhengSymbol, "添加古筝符号") and the use of hidden rest
// measures (TFormInsertRestMeasures, "插入隐藏的休止小节(填充-隐藏法)").

#include "Nvx4.HMI.Form.h"

class TNvx5FormAddGuZhengSymbol : public TNvx4HMIForm {
public:
    TNvx5FormAddGuZhengSymbol();
    // The mark's button; a value outside 1..5 selects "板前花" (0).
    void SetHMIFromInfo(uint8_t AValue);
    // The selected mark; 1 when none is selected.
    void GetInfoFromHMI(uint8_t& AValue) const;

private:
    TQkRadioGroup* rdgSymbol;
};

class TFormInsertRestMeasures : public TNvx4HMIForm {
public:
    TFormInsertRestMeasures();
    void SetHMIFromInfo(const TrecFormInfo_InsertRestMeasures& AInfo);
    void GetInfoFromHMI(TrecFormInfo_InsertRestMeasures& AInfo) const;

private:
    TQkRadioGroup* rdgUsage;
};

bool ShowFormAddGuZhengHuaZhiSymbol(uint8_t& AValue);
bool ShowFormInsertRestMeasures(TrecFormInfo_InsertRestMeasures& AInfo);
// The usages of hidden rest measures as the radio group shows them: each
// name padded with ideographic spaces to a common width, then its description.
QStringList InsertRestMeasures_UsageItems();
