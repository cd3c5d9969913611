/*
 * Lets the user choose the face, size and proportions of the note digits and shows the result at
 * once. The controls hold the value: ShowValue writes a digit group into them and GetInfoFromHMI
 * reads it back. Because the drawing code takes the digit group from the global document options,
 * UpdatePreview lends the edited group to them while it draws.
 */
#include "frmNvx4EditNoteFonts.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.HMI.Common.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr float Step = 0.05f;
// This size and the ratio below are passed as the defaults when the two edit fields are read as
// numbers.
constexpr float DefaultSize = 3.0f;
constexpr float DefaultWHRatio = 0.8f;

} // namespace

TNvx4FormEditNoteFonts::TNvx4FormEditNoteFonts()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditOptions_NoteFonts"), QStringLiteral("设置音符字体"), 520, 260)
{
    AddLabel(QStringLiteral("lblDigitFace"), QStringLiteral("字体："), QRect(12, 12, 60, 22));
    cbbDigitFace = AddComboBox(QStringLiteral("cbbDigitFace"),
                               {QStringLiteral("标准"), QStringLiteral("典雅"), QStringLiteral("端庄"),
                                QStringLiteral("手写"), QStringLiteral("其他1"), QStringLiteral("其他2"),
                                QStringLiteral("其他3"), QStringLiteral("其他4")},
                               QRect(74, 12, 100, 22));
    ledDigitSize = AddLabeledEdit(QStringLiteral("ledDigitSize"), QStringLiteral("大小："), QRect(74, 44, 60, 22));
    ledDigitWHRatio =
        AddLabeledEdit(QStringLiteral("ledDigitWHRatio"), QStringLiteral("宽高比："), QRect(74, 74, 60, 22));
    // The limits of the up-down buttons: 1 to 12 for the size, 0.5 to 1.5 for the ratio.
    const struct {
        const char* Name;
        TQkLabeledEdit* Edit;
        float Min;
        float Max;
    } steps[] = {{"UpDownDigitSize", ledDigitSize, 1, 12}, {"UpDownDigitWHRatio", ledDigitWHRatio, 0.5f, 1.5f}};
    for (const auto& step : steps) {
        TQkUpDown* upDown = AddUpDown(QString::fromLatin1(step.Name), QRect(136, step.Edit->y(), 30, 22));
        // The entry is captured by value, because the table is local to the constructor and the
        // handler runs long after it has gone.
        upDown->OnClick = [this, step](bool bUp) {
            TQkMyUtilsVCL::LabeledEdit_AdjustValue(step.Edit, Step, 2, !bUp, step.Min, step.Max);
            UpdatePreview();
        };
    }
    imgPreview1 = AddPreviewImage(QStringLiteral("imgPreview1"), QRect(190, 12, 318, 100));
    imgPreview2 = AddPreviewImage(QStringLiteral("imgPreview2"), QRect(190, 120, 100, 100));
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(12, 226, 90, 25), [this] {
        // A freshly constructed digit group supplies the default values, and ShowValue also
        // redraws the samples.
        TrecNvx4DocOptionsParam_Digit defaults;
        ShowValue(defaults);
    });
    AddOKCancelRemove(QRect(352, 226, 75, 25), QRect(433, 226, 75, 25), nullptr);
    connect(cbbDigitFace, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    // textEdited reports typing only and not text set by code, which is why ShowValue and the
    // up-down handler call UpdatePreview themselves.
    for (TQkLabeledEdit* edit : {ledDigitSize, ledDigitWHRatio})
        connect(edit, &QLineEdit::textEdited, this, [this] { UpdatePreview(); });
}

void TNvx4FormEditNoteFonts::SetHMIFromInfo(const TrecNvx4FormInfo_EditNoteFonts& AInfo) { ShowValue(AInfo.Value); }

void TNvx4FormEditNoteFonts::ShowValue(const TrecNvx4DocOptionsParam_Digit& AValue)
{
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbDigitFace, AValue.Face);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledDigitSize, AValue.Height, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledDigitWHRatio, AValue.WHRatio, 2);
    UpdatePreview();
}

void TNvx4FormEditNoteFonts::GetInfoFromHMI(TrecNvx4FormInfo_EditNoteFonts& AInfo) const
{
    // The clamp turns a missing selection, -1, into the first face and keeps the cast within the
    // enum.
    AInfo.Value.Face = static_cast<TNvx4DigitFace>(std::clamp(cbbDigitFace->currentIndex(), 0, int(dfOther4)));
    AInfo.Value.Height = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledDigitSize, DefaultSize);
    AInfo.Value.WHRatio = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledDigitWHRatio, DefaultWHRatio);
}

bool TNvx4FormEditNoteFonts::Check(bool bShowMessage) { return CheckNumbers(bShowMessage, {ledDigitSize, ledDigitWHRatio}); }

void TNvx4FormEditNoteFonts::UpdatePreview()
{
    TrecNvx4FormInfo_EditNoteFonts info;
    GetInfoFromHMI(info);
    TrecNvx4DocOptions& options = GetDocOptions();
    const TrecNvx4DocOptionsParam_Digit saved = options.Param_MainDigit;
    // The guard is armed before the options change. It rebuilds the styles after putting the old
    // group back, because otherwise they would still follow the previewed one. It refers to the
    // saved copy, so that copy must be declared first.
    const auto restore = qScopeGuard([&] {
        options.Param_MainDigit = saved;
        RebuildPureNoteStyles();
    });
    options.Param_MainDigit = info.Value;
    // The rebuild must follow the assignment above and precede the drawing, or the samples would
    // show the styles of the old group.
    RebuildPureNoteStyles();
    HMI_DrawABCTextToImage_Fit(imgPreview1->GetImage(), QStringLiteral("1dd._2d__ 3__4g__5gg__6gg__ 7-"), QString(),
                               nssNormal, false);
    HMI_DrawABCTextToImage_Fit(imgPreview2->GetImage(), QStringLiteral("3"), QString(), nssNormal, false);
    imgPreview1->Changed();
    imgPreview2->Changed();
}

bool ShowFormEditOptions_NoteFonts(TrecNvx4FormInfo_EditNoteFonts& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditNoteFonts>(AInfo);
}
