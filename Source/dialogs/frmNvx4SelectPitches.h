#pragma once
// The pitch dialog (TNvx4FormSelectPitches): pitches picked with 35 buttons
// (digits 1 to 7 in five octaves) or the note keys, for plain pitches, the
// grace notes before or after a note, or the pitches of a chord. Shift with
// a button or key gives a sharp, Ctrl a flat; without a modifier a button
// takes the accidental chosen in "升降记号", which then goes back to "无".
// Backspace clears the pitches; every key is the dialog's.

#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.HMI.Form.h"

class TNvx4FormSelectPitches : public TNvx4HMIForm {
public:
    TNvx4FormSelectPitches();
    void SetHMIFromInfo(const TrecNvx4FormInfo_SelectPitches& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_SelectPitches& AInfo) const;
    // The pitch of button AIndex (row by row from the highest octave)
    // clicked with AShift.
    void PitchButtonClicked(int AIndex, TShiftState AShift);
    void ClearPitches();

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void AddPitch(const TrecNvx4Pitch& APitch);
    void UpdatePreview();

    TrecNvx4FormInfo_SelectPitches FInfo;
    TQkRadioGroup* rdgAccidental;
    TQkPreviewImage* imgPreview;
    // The modifiers of the last mouse press on a pitch button.
    TShiftState FClickShift = 0;
};

bool ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches& AInfo);
