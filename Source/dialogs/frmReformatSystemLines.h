#pragma once
// The multi-part layout dialog (TFormReformatSystemLines, "多声部"): how
// many lines make a system, their part names, the brace before them with
// its optional extra line, and whether barlines run through the system.
// Enter in the part-name memo starts a new line; Ctrl+Enter confirms.

#include "Nvx4.HMI.Form.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

class TFormReformatSystemLines : public TNvx4HMIForm {
public:
    TFormReformatSystemLines();
    // A stored brace style outside the four shown ones shows as "直括号".
    void SetHMIFromInfo(const TrecFormInfo_ReformatSystemLines& AInfo);
    void GetInfoFromHMI(TrecFormInfo_ReformatSystemLines& AInfo) const;

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    // OK takes the part count as typed, held to 2..32.
    bool Check(bool bShowMessage) override;

private:
    // The chosen brace, 20 mm long (8 mm more with "出头线"), in the preview.
    void UpdateBracePreview();

    QLabel* lblInfo;
    QSpinBox* sedPartsCount;
    QCheckBox* chkWithPartNames;
    QPlainTextEdit* memPartNames;
    QComboBox* cbbBraceStyle;
    QCheckBox* chkWithExtraLine;
    QCheckBox* chkWithSolidLine;
    TQkPreviewImage* imgBrace;
    int32_t FNonEmptyParagraphCount = 0;
};

bool ShowFormReformatSystemLines(TrecFormInfo_ReformatSystemLines& AInfo);
