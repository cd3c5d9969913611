#pragma once
// The window of an operation hint (TNvx4FormOperationHint, "操作提示"): the
// hint's text, its show mode to choose from ("始终显示", "仅此一次",
// "不再显示", "永远显示"; fixed for a forced hint) and the hint's buttons.
// "是" and "确定" answer OK, "否", "取消", Esc and the close box Cancel.

#include "Nvx4.Basic.OperationHints.h"
#include "Nvx4.HMI.Form.h"

class QComboBox;
class QPlainTextEdit;

class TNvx4FormOperationHint : public TNvx4HMIForm {
public:
    // The window of hint AType showing AData (its stored mode AMode).
    TNvx4FormOperationHint(TNvx4OperationHintType AType, const TrecNvx4OperationHintData& AData,
                           TNvx4OperationHintOption_ShowMode AMode);
    // The mode the list shows when the window closes; AMode unchanged when
    // the list is fixed or shows none.
    TNvx4OperationHintOption_ShowMode GetChosenShowMode(TNvx4OperationHintOption_ShowMode AMode) const;

private:
    void PlaceButtons(TNvx4OperationHintOption_Buttons AButtons);

    QPlainTextEdit* memHint;
    QComboBox* cbbShowMode;
    QPushButton* btnYes;
    QPushButton* btnNo;
};

// Shows hint AType (its entry built already) in its window and stores the
// mode chosen in the list in the application options; true for "是" or "确定".
bool ShowFormOperationHint(TNvx4OperationHintType AType, const TrecNvx4OperationHintData& AData);
