#pragma once
// The paragraphs-to-systems dialog (TFormParagraphesToSystems,
// "分谱合成总谱（段落转换多声部）"): each selected paragraph is one part;
// the user picks how many measures a system line holds (at most a
// paragraph's measures) and whether lyrics go with their notes.

#include "Nvx4.HMI.Form.h"

class QCheckBox;
class QLabel;
class QSpinBox;

class TFormParagraphesToSystems : public TNvx4HMIForm {
public:
    TFormParagraphesToSystems();
    void SetHMIFromInfo(const TrecFormInfo_ParagraphesToSystems& AInfo);
    // Only the measures per line and the lyric flag are read back.
    void GetInfoFromHMI(TrecFormInfo_ParagraphesToSystems& AInfo) const;

protected:
    // OK takes the measures per line as typed, held to the spin edit's range.
    bool Check(bool bShowMessage) override;

private:
    QLabel* lblParts;
    QLabel* lblMeasures;
    QSpinBox* sedMeasureCountPerLine;
    QCheckBox* chkWithLyric;
};

bool ShowFormParagraphesToSystems(TrecFormInfo_ParagraphesToSystems& AInfo);
