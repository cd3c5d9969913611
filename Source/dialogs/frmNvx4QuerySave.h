#pragma once
// The question about a modified document (TNvx4FormQuerySave, "警告"):
// "保存" answers mrYes (also Enter), "不保存" mrNo, "取消" mrCancel (also
// Esc and the close box).

#include "Nvx4.HMI.Form.h"

class TNvx4FormQuerySave : public TNvx4HMIForm {
public:
    TNvx4FormQuerySave();

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
};

TNvx4ModalResult ShowFormQuerySave();
