#pragma once
// "歌声合成辅助": the sung names of the scale degrees and whether grace
// notes and mordents count, for a singing-synthesis program. Its
// generating buttons stay disabled while the MIDI file, the lyrics and the
// sung names they would make cannot be produced here; the areas below them
// copy whatever they hold. GUI thread only.

#include "Nvx4.Basic.Folders.h"
#include "Nvx4.HMI.Form.h"

class QPlainTextEdit;

class TFormXStudioTools : public TNvx4HMIForm {
public:
    TFormXStudioTools();
    void SetHMIFromInfo(const TrecExtractSingNameAndLyricsForXStudio& AInfo);
    // The flag, and the names when the combo holds 7 characters or more.
    void GetInfoFromHMI(TrecExtractSingNameAndLyricsForXStudio& AInfo) const;

private:
    QCheckBox* cbWithZhuangShiYin = nullptr;
    QComboBox* cbbSingNames = nullptr;
    QPlainTextEdit* memLyrics = nullptr;
    QPlainTextEdit* memSingNames = nullptr;
};

bool ShowFormXStudioTools(TrecExtractSingNameAndLyricsForXStudio& AInfo);
