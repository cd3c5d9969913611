#pragma once
// The extended-symbol editor (TNvx4FormEditAttachExtend, "编辑扩展符号"):
// one attached glyph list of the music font with its transform, sides and
// colour; its code is chosen only through the symbol picker, and a
// preview shows it among the marks of its note.

#include "Nvx4.HMI.AttachPlacementForm.h"

class TNvx4FormEditAttachExtend : public TNvx4HMIAttachPlacementForm {
public:
    TNvx4FormEditAttachExtend();

protected:
    bool Check(bool bShowMessage) override;
    // Enter and Esc whatever the modifiers; F1 the picker (Shift+F1 the help).
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override;
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override { AInfo.SetToDefaultForAddExtend(); }
    void DrawMark(QPainter& ACanvas, const TrecNvx4FormInfo_EditAttachments& AInfo, bool bRelative, float AScale,
                  bool bAuxLines, const std::vector<TNvx4Symbol*>& ANeighbours, TNvx4Symbol* AAnchor,
                  const QPoint& APt) override;

private:
    void SelectSymbol();

    TQkLabeledEdit* ledABCText;
};

bool ShowFormEditAttachExtend(TrecNvx4FormInfo_EditAttachments& AInfo);
