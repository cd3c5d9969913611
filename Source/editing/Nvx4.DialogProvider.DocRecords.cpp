/*
 * Fills the spacing dialogs' values from the current document options or the built-in defaults,
 * then changes them by preset, zoom or single gap step; the document options are only read here.
 */
#include "Nvx4.DialogProvider.DocRecords.h"

void TrecNvx4FormInfo_EditOptions_HorzSpacing_Value::SetToDefault()
{
    AW = GetDocOptions().Param_HorzSpacing_AW;
    Gap = GetDocOptions().Param_HorzSpacing_Gap;
}

void TrecNvx4FormInfo_EditOptions_HorzSpacing_Value::SetToDefault_Init()
{
    AW.SetToDefault();
    Gap.SetToDefault();
}

void TrecNvx4FormInfo_EditOptions_HorzSpacing_Value::SetHorzSpacingFavoriteIndex(int32_t AIndex)
{
    if (AIndex < hsfVeryNarrow || AIndex > hsfSameGap)
        return;
    HorzSpacingFavorites_GetParams(static_cast<TNvx4HorzSpacingFavorites>(AIndex), AW, Gap);
}

void TrecNvx4FormInfo_EditOptions_HorzSpacing_Value::Scale(bool bNarrow, float AZoomFactor)
{
    // No unscaled copy is kept, so a second call starts from the groups as the first left them.
    HorzSpacingParams_Zoom(bNarrow, AW, Gap, AZoomFactor);
}

void TrecNvx4FormInfo_EditOptions_VertSpacing_Value::SetToDefault()
{
    VertSpacingParam = GetDocOptions().Param_VertSpacing;
}

float VertSpacing_StepLyricScoreGap(float AValue, bool bUp)
{
    // Compared at the label's two decimals, as the dialog reads it back.
    const float value = AValue + (bUp ? VertSpacingStep : -VertSpacingStep);
    constexpr float eps = 0.001f;
    // Stepping down from 0.05 gives about 0, which falls in this band, so the result is -0.05.
    if (!bUp && value > -VertSpacingStep + eps && value <= VertSpacingStep + eps)
        return -VertSpacingStep;
    // The mirror case: -0.05 stepped up gives about 0 and returns 0.05.
    if (bUp && value >= -VertSpacingStep - eps && value < VertSpacingStep - eps)
        return VertSpacingStep;
    return value;
}
