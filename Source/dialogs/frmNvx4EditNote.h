#pragma once
// The note editor (TNvx4FormEditNote): the note's score text shown as it is,
// rewritten by its pitch and duration controls from the pitch to the end of
// the duration only, so that arc starts, grace and articulation groups
// before the pitch and control options and arc ends after the duration
// stay. The controls act only on a plain note (a digit 0 to 7 or X, no
// chord); the preview draws the text at scale 2.

#include "Nvx4.Basic.Common.h"
#include "Nvx4.HMI.Form.h"

class QGroupBox;
class QLabel;
class QSpinBox;

class TNvx4FormEditNote : public TNvx4HMIForm {
public:
    TNvx4FormEditNote();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditNote& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditNote& AInfo) const;

private:
    // The pitch and duration the controls describe.
    TrecNvx4MusicPureNote GetPureNoteFromHMI() const;
    // The note text with its pitch and duration replaced by the controls'.
    void RewriteText();
    // The drum controls for "X", the accidental and octave for a digit.
    void UpdateEnabled();
    void UpdatePreview();

    QLabel* lblABCText;
    QGroupBox* gbPitch;
    QComboBox* cbbDigit;
    QComboBox* cbbAccidental;
    QSpinBox* sedOctave;
    QComboBox* cbbDuration;
    TQkLabeledEdit* ledDrumChar;
    QComboBox* cbbFont;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditNote(TrecNvx4FormInfo_EditNote& AInfo);
