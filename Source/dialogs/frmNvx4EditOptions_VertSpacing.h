#pragma once
// The vertical-spacing dialog (TNvx4FormEditOptions_VertSpacing,
// "设置垂直定位(全局行距)"): the gaps between title block, score lines and
// lyric lines in digit heights, beside a diagram. The numbers live in
// labels ("%.2f"), change by up-downs and presets, and are read back from
// the labels; the lyric-to-score gap (shown twice) never shows 0.

#include "Nvx4.HMI.Form.h"

class QLabel;

class TNvx4FormEditOptions_VertSpacing : public TNvx4HMIForm {
public:
    TNvx4FormEditOptions_VertSpacing();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_VertSpacing& AInfo);
    // Starts from the current document's group and sets the four gaps.
    void GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_VertSpacing& AInfo) const;

private:
    void ShowValue(const TrecNvx4DocOptionsParam_VertSpacing& AValue);
    void StepLyricScore(bool bUp);

    QLabel* lblGapCoef_TitleBlock_Score;
    QLabel* lblGapCoef_Score_Lyric;
    QLabel* lblGapCoef_Lyric_Lyric;
    QLabel* lblGapCoef_Lyric_Score;
    QLabel* lblGapCoef_Lyric_Score2;
};

bool ShowFormEditOptions_VertSpacing(TrecNvx4FormInfo_EditOptions_VertSpacing& AInfo);
