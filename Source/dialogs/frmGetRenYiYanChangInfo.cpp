/*
 * Three boxes carry the tempo, the written beats and the added beats between a
 * TrecRenYiYanChangInfo and the user. ShowFormGetRenYiYanChangInfo hands the record to
 * HMI_ShowForm, which works with the form through SetHMIFromInfo and GetInfoFromHMI. No
 * calculation happens here; the numbers go back to the caller as typed.
 */
#include "frmGetRenYiYanChangInfo.h"

#include "MyUtils.VCL.h"

TFormGetRenYiYanChangInfo::TFormGetRenYiYanChangInfo()
    : TNvx4HMIForm(QStringLiteral("TFormGetRenYiYanChangInfo"), QStringLiteral("模拟任意延长记号"), 360, 230)
{
    AddNote(QStringLiteral("memPicture"),
            {QStringLiteral("上图当中，假设想让2延长2拍，那么："), QStringLiteral("速度=80，原始拍数=1，延长拍数=2")},
            QRect(12, 8, 336, 44));
    ledBPM = AddLabeledEdit(QStringLiteral("ledBPM"), QStringLiteral("速度："), QRect(110, 64, 100, 22));
    ledOldDuration =
        AddLabeledEdit(QStringLiteral("ledOldDuration"), QStringLiteral("原始拍数："), QRect(110, 96, 100, 22));
    ledDeltaDuration =
        AddLabeledEdit(QStringLiteral("ledDeltaDuration"), QStringLiteral("延长拍数："), QRect(110, 128, 100, 22));
    AddOKCancelRemove(QRect(192, 190, 75, 25), QRect(273, 190, 75, 25), nullptr);
}

void TFormGetRenYiYanChangInfo::SetHMIFromInfo(const TrecRenYiYanChangInfo& AInfo)
{
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledBPM, AInfo.BPM, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledOldDuration, AInfo.OldDuration, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledDeltaDuration, AInfo.DeltaDuration, 1);
}

void TFormGetRenYiYanChangInfo::GetInfoFromHMI(TrecRenYiYanChangInfo& AInfo) const
{
    // The reset has to come first: each read below passes the field's present value as its
    // fallback, so a box holding "abc" for the tempo gives 120 and not the caller's earlier tempo.
    AInfo.SetToDefault();
    AInfo.BPM = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledBPM, AInfo.BPM);
    AInfo.OldDuration = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledOldDuration, AInfo.OldDuration);
    AInfo.DeltaDuration = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledDeltaDuration, AInfo.DeltaDuration);
}

bool ShowFormGetRenYiYanChangInfo(TrecRenYiYanChangInfo& AInfo)
{
    return HMI_ShowForm<TFormGetRenYiYanChangInfo>(AInfo);
}
