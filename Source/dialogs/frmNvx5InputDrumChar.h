#pragma once
// The external drum-character dialog (TFormNvx5InputDrumChar, "输入外部锣鼓经字符"):
// one gong-and-drum character or chord name, typed or chosen.

#include "Nvx4.HMI.Form.h"

class TFormNvx5InputDrumChar : public TNvx4HMIForm {
public:
    TFormNvx5InputDrumChar();
    void SetHMIFromInfo(const TrecFormInfo_InputDrumChar& AInfo);
    // The text with every blank removed (empty when nothing is left).
    void GetInfoFromHMI(TrecFormInfo_InputDrumChar& AInfo) const;

private:
    QComboBox* cbbValue;
};

bool ShowFormInputDrumChar(TrecFormInfo_InputDrumChar& AInfo);
