#pragma once
// The batch window (TFormProcessAttachmentsOfSelection, "批量修改选区符号"):
// the marks of the ticked kinds on the selected notes, or inside a rectangle
// dragged on a page, moved, placed, scaled, recoloured, aligned or deleted,
// one operation per button. Each button builds one operation record and
// sends it to the main window (WM_USER+700), which applies it before the
// send returns; the window stays open until "关闭", Enter or Esc.

#include "Nvx4.HMI.Form.h"

#include <array>

class TFormProcessAttachmentsOfSelection : public TNvx4HMIForm {
public:
    // AMainForm (borrowed, may be null) receives the operations.
    explicit TFormProcessAttachmentsOfSelection(QObject* AMainForm);
    void SetHMIFromInfo(const TrecFormInfo_ProcessAttachmentsOfSelection& AInfo);
    // Reads nothing back: the operations have been sent already.
    void GetInfoFromHMI(TrecFormInfo_ProcessAttachmentsOfSelection& AInfo) const;

    // The operation of a button, from the window's mode, area, ticked kinds and values.
    TrecNvx5AttachmentsOperation GetOperation(TNvx5AttachmentsOperationType AType) const;

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    // One button: the operation built and sent, or the message when no
    // kind is ticked (the copy needs none); a delete zeroes its kinds.
    void ButtonClick(TNvx5AttachmentsOperationType AType);
    void ShowCounts();
    void ShowHelp();

    QObject* FMainForm;
    std::array<int32_t, 5> FItemsCount{};
    TrecNvx5AttachmentsOperation FOperation;
    std::array<QCheckBox*, 5> FObjectBoxes{};
    TQkLabeledEdit* edtPosX;
    TQkLabeledEdit* edtPosY;
    TQkLabeledEdit* edtScale;
    TQkColorBox* cbColor;
    QComboBox* cbbVertAlign;
    QPushButton* btnCopyToClipboard;
};

// Shows the window on the counts and the operation's mode and area until it
// is closed; true.
bool ShowFormProcessAttachmentsOfSelection(TrecFormInfo_ProcessAttachmentsOfSelection& AInfo, QObject* AMainForm);
