#pragma once
// The temporary-voice editor (TNvx4FormEditAttachBranch, "编辑临时声部"):
// a short extra voice hung on a note, edited as its melody and lyric texts
// in the score notation, its starting meter and beat, offsets and scales,
// note style, lyric font, colour, occupied sides, play mode and passes,
// with a preview of the voice alone.
//
// Besides OK the dialog closes with "在线编辑": OK without a check, and
// the answer's bWithinSymbolEdit asks the caller to go on editing the voice
// in the score. A lyric's leading "/" marks (each skips one note) are kept
// as ideographic spaces in the record, so that the lyric reader does not
// take them for separators, and shown as "/" again.

#include "Nvx4.HMI.AttachmentsForm.h"

class QLineEdit;
class QMenu;
class QSpinBox;

class TNvx4FormEditAttachBranch : public TNvx4HMIAttachmentsForm {
public:
    TNvx4FormEditAttachBranch();

    // OK: the check with its messages; the in-place flag cleared.
    void btnOKClick() override;
    void UpdatePreview() override;

protected:
    // The offsets are numbers, then the melody yields a symbol.
    bool Check(bool bShowMessage) override;
    void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) override;
    // Also writes the in-place flag into bWithinSymbolEdit.
    void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const override;
    void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const override { AInfo.SetToDefaultForAddBranch(); }

private:
    // Closes with OK, no check, for editing in the score; a blank melody
    // becomes an empty bracket pair first so that the voice has a symbol.
    void WithinSymbolEditClick();
    // The sample melody and lyric, then the preview.
    void FillSample();
    // The horizontal offset follows the main voice while auto-aligned.
    void UpdateOffsetXEnabled();
    // An offset arrow: only while both offsets are numbers, no message.
    void StepOffset(TQkLabeledEdit* AEdit, bool bUp);
    // A scale arrow: the new value only when it is at least 0.1.
    static void StepScale(TQkLabeledEdit* AEdit, bool bUp);
    // The pass menu of "...": each item writes its text into edPass.
    QMenu* CreatePassMenu();
    void ShowHelp() const;

    TQkLabeledEdit* ledABCText_Voice;
    TQkLabeledEdit* ledABCText_Lyrics;
    QComboBox* cbbInitMeter;
    QSpinBox* sedInitBeatPos_8thCount;
    TQkUpDown* UpDownOffsetX = nullptr;
    TQkLabeledEdit* ledScaleX;
    TQkLabeledEdit* ledScaleY;
    QComboBox* cbbSubStyleToForceUse;
    QComboBox* cbbLyricFont;
    QCheckBox* cbAutoAlign;
    QCheckBox* cbOcupy;
    QCheckBox* cbHide;
    QComboBox* cbbPlayMode;
    QLineEdit* edPass;
    QMenu* PopupMenu_Pass;
    TQkPreviewImage* imgPreview;
    // The scales the record had: a scale edit that holds no number keeps it.
    float FOldScaleX = 1;
    float FOldScaleY = 1;
    // Set by "在线编辑", cleared by OK and the remove button.
    bool FbWithinSymbolEdit = false;
};

bool ShowFormEditAttachBranch(TrecNvx4FormInfo_EditAttachments& AInfo);
