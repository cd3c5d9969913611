#pragma once
// The question when a mark was dragged far from the symbol it hangs on
// (TNvx5FormQueryWhenDraggingAttachmentsTooFar, "警告：附属符号拖离关联符号太远！"):
// hang it on the nearest note (0), keep its anchor (1) or undo the move (2).
// Only "确定"; Enter is OK and Esc cancels.

#include "Nvx4.HMI.Form.h"

class TNvx5FormQueryWhenDraggingAttachmentsTooFar : public TNvx4HMIForm {
public:
    TNvx5FormQueryWhenDraggingAttachmentsTooFar();
    void SetHMIFromInfo(const TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo);
    void GetInfoFromHMI(TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo) const;

private:
    TQkRadioGroup* rdgWay;
};

bool ShowFormQueryWhenDraggingAttachmentsTooFar(TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo);
