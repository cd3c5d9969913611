#pragma once
// The font-size window "调整字体大小": shows the current note, lyric and
// title font sizes in millimetres (the document's main digit height, the
// music font's lyric and title sizes); Enter or Esc closes it, "半透明"
// makes it half transparent. GUI thread only.

#include "Nvx4.HMI.Form.h"

class QCheckBox;
class QLabel;

class TFormNvx5AdjustFontSize : public TNvx4HMIForm {
public:
    TFormNvx5AdjustFontSize();

    // The three labels from the document options and the music font.
    void UpdateHMI();
    QLabel* GetNoteSizeLabel() const { return lblNoteSize; }
    QLabel* GetLyricSizeLabel() const { return lblLyricSize; }
    QLabel* GetTitleSizeLabel() const { return lblTitleSize; }
    QCheckBox* GetSemiTransparentBox() const { return cbSemiTransparent; }

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    QLabel* lblNoteSize = nullptr;
    QLabel* lblLyricSize = nullptr;
    QLabel* lblTitleSize = nullptr;
    QCheckBox* cbSemiTransparent = nullptr;
};

// Shows the window modally until it is closed.
void ShowFormAdjustFontSize();
