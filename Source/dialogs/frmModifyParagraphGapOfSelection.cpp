/*
 * Edits one new gap value for the selected paragraphs while showing the present gaps as read-only
 * text. SetHMIFromInfo fills the edit and both labels from the record; GetInfoFromHMI writes back
 * the new value alone, so the old gaps and the global gap stay as the caller set them. The up-down
 * and the default button work on the edit's text, which is the only place where the dialog holds
 * the value.
 */
#include "frmModifyParagraphGapOfSelection.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"

#include <QLabel>

namespace {

constexpr float DefaultGap = 1.0f;
constexpr float GapStep = 0.05f;
constexpr float MinGap = -10.0f;
constexpr float MaxGap = 10.0f;
constexpr int32_t GapDecimals = 2;

} // namespace

TFormModifyParagraphGapOfSelection::TFormModifyParagraphGapOfSelection()
    : TNvx4HMIForm(QStringLiteral("TFormModifyParagraphGapOfSelection"), QStringLiteral("修改选区行距"), 380, 170)
{
    lblOldValues = AddLabel(QStringLiteral("lblOldValues"), QString(), QRect(12, 10, 356, 40));
    lblOldValues->setWordWrap(true);
    lblGlobal = AddLabel(QStringLiteral("lblGlobal"), QString(), QRect(12, 54, 356, 20));
    ledNewValue = AddLabeledEdit(QStringLiteral("ledNewValue"), QStringLiteral("新的段后间距："), QRect(110, 86, 70, 22));
    TQkUpDown* upDown = AddUpDown(QStringLiteral("udNewValue"), QRect(180, 86, 16, 22));
    upDown->OnClick = [this](bool bUp) {
        // The step stays positive and the direction goes in the inverted flag: from 1.00 an up
        // click gives 1.05.
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(ledNewValue, GapStep, GapDecimals, !bUp, MinGap, MaxGap);
    };
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("设成缺省"), QRect(206, 84, 75, 25),
              [this] { TQkMyUtilsVCL::LabeledEdit_SetValue(ledNewValue, DefaultGap, GapDecimals); });
    AddOKCancelRemove(QRect(212, 134, 75, 25), QRect(293, 134, 75, 25), nullptr);
}

void TFormModifyParagraphGapOfSelection::SetHMIFromInfo(const TrecFormInfo_ModifyParagraphGapOfSelection& AInfo)
{
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledNewValue, AInfo.NewValue, GapDecimals);
    QString old = QStringLiteral("目前选区内部各个段落的段后间距为：");
    // Each gap is followed by a comma and a space, so 1 and 1.25 read "1.00, 1.25, "; an empty
    // array leaves the caption alone.
    for (float value : AInfo.OldValueArray)
        old += Format("%.2f, ", value);
    lblOldValues->setText(old);
    lblGlobal->setText(Format("目前的全局行距为：%.2f", AInfo.GlobalParagraphGap));
}

void TFormModifyParagraphGapOfSelection::GetInfoFromHMI(TrecFormInfo_ModifyParagraphGapOfSelection& AInfo) const
{
    AInfo.NewValue = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledNewValue, DefaultGap);
}

bool ShowFormModifyParagraphGapOfSelection(TrecFormInfo_ModifyParagraphGapOfSelection& AInfo)
{
    return HMI_ShowForm<TFormModifyParagraphGapOfSelection>(AInfo);
}
