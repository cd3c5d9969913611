/*
 * Sets how a single part is laid out again: measures per line, barline alignment and filling up
 * with hidden measures. The record fills the controls, Check settles the typed number on OK, and
 * GetInfoFromHMI reads three fields back. HMI_ShowForm runs the form on the caller's record.
 */
#include "frmNvx5SinglePartReformat.h"

#include "MyUtils.VCL.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

TFormNvx5SinglePartReformat::TFormNvx5SinglePartReformat()
    : TNvx4HMIForm(QStringLiteral("TFormNvx5SinglePartReformat"), QStringLiteral("单声部重排"), 300, 170)
{
    // The label starts empty because its text holds a number that arrives with SetHMIFromInfo.
    lblTotalMeasureCount = AddLabel(QStringLiteral("lblTotalMeasureCount"), QString(), QRect(12, 12, 276, 22));
    AddLabel(QStringLiteral("lblMeasureCountPerLine"), QStringLiteral("每行小节数量："), QRect(12, 44, 100, 22));
    sedMeasureCountPerLine = AddSpinEdit(QStringLiteral("sedMeasureCountPerLine"), 2, 32, QRect(116, 44, 60, 22));
    cbScatterBarlines = AddCheckBox(QStringLiteral("cbScatterBarlines"), QStringLiteral("对齐小节线"), QRect(12, 76, 276, 22));
    cbInsertRestMeasures = AddCheckBox(QStringLiteral("cbInsertRestMeasures"),
                                       QStringLiteral("必要时在末尾补充隐藏小节"), QRect(12, 102, 276, 22));
    AddOKCancelRemove(QRect(132, 136, 75, 25), QRect(213, 136, 75, 25), nullptr);
}

void TFormNvx5SinglePartReformat::SetHMIFromInfo(const TrecNvx4FormInfo_SinglePartReformat& AInfo)
{
    TQkMyUtilsVCL::Label_SetText(lblTotalMeasureCount,
                                 QStringLiteral("目前选区行内总共有%1个小节").arg(AInfo.TotalMeasureCount));
    // The spin edit was created with the range 2 to 32, which bounds what can be shown and read
    // back here.
    TQkMyUtilsVCL::SpinEdit_SetValue(sedMeasureCountPerLine, AInfo.MeasureCountPerLine);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbScatterBarlines, AInfo.bAlignBarlines);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbInsertRestMeasures, AInfo.bFillWithHidedRestMeasures);
}

bool TFormNvx5SinglePartReformat::Check(bool bShowMessage)
{
    // The typed text must become the value before the base class check, and before GetInfoFromHMI
    // reads value(); otherwise a number still being typed could be missed.
    HMI_SpinEdit_TakeTypedValue(*sedMeasureCountPerLine);
    return TNvx4HMIForm::Check(bShowMessage);
}

void TFormNvx5SinglePartReformat::GetInfoFromHMI(TrecNvx4FormInfo_SinglePartReformat& AInfo) const
{
    // The total measure count is for display, so it is not written to the record.
    AInfo.MeasureCountPerLine = sedMeasureCountPerLine->value();
    AInfo.bAlignBarlines = cbScatterBarlines->isChecked();
    AInfo.bFillWithHidedRestMeasures = cbInsertRestMeasures->isChecked();
}

bool ShowFormSinglePartReformat(TrecNvx4FormInfo_SinglePartReformat& AInfo)
{
    return HMI_ShowForm<TFormNvx5SinglePartReformat>(AInfo);
}
