#pragma once
// The transposition dialog (TNvx4FormTranspose, "移调"): the offset in
// semitones, set directly or by the buttons that make the new key C, bE or
// bB from the present key; the present key (chosen in "原调是：") serves
// only the buttons, the new key's label and the two previews of the twelve
// notes before and after.

#include "Nvx4.HMI.Form.h"

class QLabel;
class QSpinBox;

// The note names of the pitch classes 0 to 11: "C", "bD(#C)" ... "B".
const QStringList& Transpose_NoteNames();

class TNvx4FormTranspose : public TNvx4HMIForm {
public:
    TNvx4FormTranspose();
    void SetHMIFromInfo(const TrecNvx4FormInfo_Transpose& AInfo);
    // The offset only.
    void GetInfoFromHMI(TrecNvx4FormInfo_Transpose& AInfo) const;
    // The offset that makes the new key the pitch class AKeyFromOld
    // semitones from the present key's (0 C, -3 bE, +2 bB).
    void SetOffsetForNewKey(int AKeyFromOld);

private:
    int GetOldKey() const;
    void UpdateLabelAndPreviews();

    QSpinBox* sedOffset;
    QComboBox* cbbOldKey;
    QLabel* lblNewKey;
    TQkPreviewImage* imgOld;
    TQkPreviewImage* imgNew;
};

bool ShowFormTranspose(TrecNvx4FormInfo_Transpose& AInfo);
