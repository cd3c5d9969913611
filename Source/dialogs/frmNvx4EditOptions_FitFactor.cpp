/*
 * Edits the two limits for stretching lines and pages, together with the choice for the last line
 * and the last page. The labels and check boxes are the only store of the edited values. The
 * up-down buttons read a label, step the number and write it back, and GetInfoFromHMI takes the
 * result from the same labels.
 */
#include "frmNvx4EditOptions_FitFactor.h"

#include "MyUtils.VCL.h"

#include <QCheckBox>
#include <QLabel>

namespace {

constexpr float Step = 0.1f;
constexpr float MinFactor = 1;
constexpr float MaxFactor = 5;
// Lets a sum such as 4.9 + 0.1 miss the limit by a rounding error without being treated as outside
// it.
constexpr float Tolerance = 0.01f;

float LabelValue(const QLabel* ALabel) { return TQkMyUtilsVCL::Label_GetValue_Single(ALabel, MinFactor); }
void ShowLabelValue(QLabel* ALabel, float AValue) { TQkMyUtilsVCL::Label_SetValue(ALabel, AValue, 2); }

// Moves the factor by one step and holds it in the range. From 1.00 a step down gives 0.90, which
// is below 0.99 and becomes 1 again.
void StepFactor(QLabel* ALabel, bool bUp)
{
    float value = LabelValue(ALabel) + (bUp ? Step : -Step);
    if (value < MinFactor - Tolerance)
        value = MinFactor;
    if (value > MaxFactor + Tolerance)
        value = MaxFactor;
    ShowLabelValue(ALabel, value);
}

} // namespace

TNvx4FormEditOptions_FitFactor::TNvx4FormEditOptions_FitFactor()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditOptions_FitFactor"), QStringLiteral("设置撑满算法"), 360, 200)
{
    // Builds the same block for both directions and hands the new label and check box back through
    // the pointers, so the members are set once it returns.
    const auto group = [this](const char* AName, const char16_t* ACaption, int AY, const char* ALabelName,
                              QLabel** ALabel, const char* ABoxName, QCheckBox** ABox, const char16_t* ABoxCaption) {
        QGroupBox* box = AddGroupBox(QString::fromLatin1(AName), QString::fromUtf16(ACaption), QRect(8, AY, 230, 76));
        AddLabel(QString::fromLatin1(ABoxName) + QStringLiteral("Caption"), QStringLiteral("最大拉伸系数："),
                 QRect(10, 20, 100, 22), box);
        *ALabel = AddLabel(QString::fromLatin1(ALabelName), QString(), QRect(112, 20, 50, 22), box);
        // Dropping the two letters "gb" turns "gbHorz" into the name "UpDownHorz".
        TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDown") + QString::fromLatin1(AName).mid(2), QRect(164, 20, 30, 22), box);
        // The label pointer itself is copied into the handler, as the parameter ALabel no longer
        // exists when a button is clicked.
        upDown->OnClick = [label = *ALabel](bool bUp) { StepFactor(label, bUp); };
        *ABox = AddCheckBox(QString::fromLatin1(ABoxName), QString::fromUtf16(ABoxCaption), QRect(10, 48, 200, 20), box);
    };
    group("gbHorz", u"水平方向", 8, "lblMaxFitCoefX", &lblMaxFitCoefX, "cbNoFitWidthForLastLine",
          &cbNoFitWidthForLastLine, u"最后一行不撑满");
    group("gbVert", u"垂直方向", 92, "lblMaxFitCoefY", &lblMaxFitCoefY, "cbNoFitHeightForLastPage",
          &cbNoFitHeightForLastPage, u"最后一页不撑满");
    // The box cannot be clicked, yet it still shows the flag and is read back, so the value passes
    // through the dialog unchanged.
    cbNoFitHeightForLastPage->setEnabled(false);
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(250, 14, 100, 25), [this] {
        TrecNvx4DocOptionsParam_FitFactor defaults;
        SetHMIFromInfo(defaults);
    });
    AddOKCancelRemove(QRect(250, 136, 100, 25), QRect(250, 166, 100, 25), nullptr);
}

void TNvx4FormEditOptions_FitFactor::SetHMIFromInfo(const TrecNvx4DocOptionsParam_FitFactor& AValue)
{
    ShowLabelValue(lblMaxFitCoefX, AValue.MaxFactorForFitWidth);
    ShowLabelValue(lblMaxFitCoefY, AValue.MaxFactorForFitHeight);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbNoFitWidthForLastLine, !AValue.bFitWidthForLastLine);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbNoFitHeightForLastPage, !AValue.bFitHeightForLastPage);
}

void TNvx4FormEditOptions_FitFactor::GetInfoFromHMI(TrecNvx4DocOptionsParam_FitFactor& AValue) const
{
    // Whatever the assignments below do not set keeps the value of the current document.
    AValue = GetDocOptions().Param_FitFactor;
    AValue.MaxFactorForFitWidth = LabelValue(lblMaxFitCoefX);
    AValue.MaxFactorForFitHeight = LabelValue(lblMaxFitCoefY);
    AValue.bFitWidthForLastLine = !cbNoFitWidthForLastLine->isChecked();
    AValue.bFitHeightForLastPage = !cbNoFitHeightForLastPage->isChecked();
}

bool ShowFormEditOptions_FitFactor(TrecNvx4DocOptionsParam_FitFactor& AValue)
{
    return HMI_ShowForm<TNvx4FormEditOptions_FitFactor>(AValue);
}
