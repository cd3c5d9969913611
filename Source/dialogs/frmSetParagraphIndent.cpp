/*
 * Shows one paragraph indent, steps it with the arrows inside 0 to 100 mm, and holds a typed value
 * to the same range when it is read back.
 */
#include "frmSetParagraphIndent.h"

#include "MyUtils.VCL.h"

#include <algorithm>
#include <cmath>

namespace {

// An indent wider than this leaves no room on any paper the options offer.
constexpr float MaxIndent = 100.0f;
constexpr int32_t IndentDecimals = 1;

} // namespace

TFormSetParagraphIndent::TFormSetParagraphIndent()
    : TNvx4HMIForm(QStringLiteral("TFormSetParagraphIndent"), QStringLiteral("设定选区段落缩进"), 300, 110)
{
    ledIndent = AddLabeledEdit(QStringLiteral("ledIndent"), QStringLiteral("缩进(mm)："), QRect(100, 20, 70, 22));
    TQkUpDown* upDown = AddUpDown(QStringLiteral("udIndent"), QRect(170, 20, 16, 22));
    upDown->OnClick = [this](bool bUp) {
        // FGridStep is read at the click, so the step that SetHMIFromInfo stores after
        // construction is the one used.
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(ledIndent, FGridStep, IndentDecimals, !bUp, 0.0f, MaxIndent);
    };
    AddOKCancelRemove(QRect(132, 72, 75, 25), QRect(213, 72, 75, 25), nullptr);
}

void TFormSetParagraphIndent::SetHMIFromInfo(const TrecFormInfo_SetParagraphIndent& AInfo)
{
    // A step of zero or less would leave the arrows dead or reversed, so 1 mm takes its place.
    FGridStep = AInfo.GridStep > 0 ? AInfo.GridStep : 1.0f;
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledIndent, AInfo.IndentValue, IndentDecimals);
}

void TFormSetParagraphIndent::GetInfoFromHMI(TrecFormInfo_SetParagraphIndent& AInfo) const
{
    // The fallback is the value already in AInfo, so the caller must pass the record the window
    // was opened with, not a blank one.
    const float value = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledIndent, AInfo.IndentValue);
    // NaN would pass through clamp unchanged, so a non-finite value leaves the record as it was.
    // Otherwise 250 becomes 100 and -3 becomes 0.
    if (std::isfinite(value))
        AInfo.IndentValue = std::clamp(value, 0.0f, MaxIndent);
}

bool ShowFormSetParagraphIndent(TrecFormInfo_SetParagraphIndent& AInfo)
{
    return HMI_ShowForm<TFormSetParagraphIndent>(AInfo);
}
