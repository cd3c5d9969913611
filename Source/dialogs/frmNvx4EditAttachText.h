#pragma once
// The special-text editor (TNvx4FormEditAttachText, "编辑特殊文字"): one
// attached text with its font, transform, sides, colour and hide flag, the
// text menu (the catalogue, auto-correct, the system's character tools)
// and a preview of the text among the marks of its note.

#include "Nvx4.HMI.AttachPlacementForm.h"

class QSpinBox;
class TQkButtonedEdit;

// A text as an attachments line stores it: when commas outside brace
// groups split it into two parts or more, every comma (those inside brace
// groups too) becomes "\00044"; a lone "," becomes "\00044"; any other
// text is returned unchanged.
QString AttachText_EscapeCommas(const QString& AText);
// The stored text as the editor shows it: every "\00044" a comma again.
QString AttachText_ShowCommas(const QString& AText);

class TNvx4FormEditAttachText : public TNvx4HMIAttachPlacementForm {
public:
    TNvx4FormEditAttachText();

protected:
    bool Check(bool bShowMessage) override;
    // Enter and Esc only without modifiers; F1 the catalogue (Shift+F1 the
    // help); F2 auto-correct.
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override;
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override { AInfo.SetToDefaultForAddText(); }
    void DrawMark(QPainter& ACanvas, const TrecNvx4FormInfo_EditAttachments& AInfo, bool bRelative, float AScale,
                  bool bAuxLines, const std::vector<TNvx4Symbol*>& ANeighbours, TNvx4Symbol* AAnchor,
                  const QPoint& APt) override;

private:
    void SetABCTextFromCatalogue();
    void AutoCorrect();

    TQkButtonedEdit* btnedText;
    QComboBox* cbbFontUsage;
    QCheckBox* cbHide;
    QSpinBox* sedHorzLocation_MeasurePos;
    QSpinBox* sedHorzLocation_NotePos;
};

bool ShowFormEditAttachText(TrecNvx4FormInfo_EditAttachments& AInfo);
