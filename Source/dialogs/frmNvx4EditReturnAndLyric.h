#pragma once
// Two small editors of one symbol of the voice each: the paragraph mark
// (TNvx4FormEditReturn, the forced line break that also carries the
// paragraph's justification, indent, gap after it, page and section
// breaks) and the single lyric syllable (TNvx4FormEditLyric: its text, a
// prefix such as a singer mark, how many characters are centred under the
// note and how many melisma lines follow), previewed under its note.

#include "Nvx4.HMI.Form.h"

class QCheckBox;
class QSpinBox;
class TNvx4Symbol;

class TNvx4FormEditReturn : public TNvx4HMIForm {
public:
    TNvx4FormEditReturn();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditReturn& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditReturn& AInfo) const;

protected:
    bool Check(bool bShowMessage) override;

private:
    void UpdateEnabled();
    void RestoreDefaults();

    QCheckBox* cbJustifyHorz;
    TQkLabeledEdit* ledIndent;
    TQkLabeledEdit* ledParagraphGapCoef;
    QCheckBox* cbNewPage;
    QCheckBox* cbJustifyVert;
    QCheckBox* cbNewSection;
};

class TNvx4FormEditLyric : public TNvx4HMIForm {
public:
    // ABasicSymbol (borrowed, may be null): the note the preview stands the syllable under.
    explicit TNvx4FormEditLyric(const TNvx4Symbol* ABasicSymbol);
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditLyric& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditLyric& AInfo) const;

protected:
    bool Check(bool bShowMessage) override;

private:
    void LimitCenteredCount();
    void UpdatePreview();

    const TNvx4Symbol* FBasicSymbol;
    TQkLabeledEdit* ledLyricText;
    QComboBox* cbbPrefixText;
    QSpinBox* sedCenteredCharCount;
    QSpinBox* sedUnderlineCount;
    QCheckBox* cbZoom;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditReturn(TrecNvx4FormInfo_EditReturn& AInfo);
bool ShowFormEditLyric(TrecNvx4FormInfo_EditLyric& AInfo, const TNvx4Symbol* ABasicSymbol);
