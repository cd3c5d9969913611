/*
 * Edits one accompaniment marker whose only editable value is the item of the radio group.
 * SetHMIFromInfo loads it and GetInfoFromHMI reads it back; the preview is built through
 * GetInfoFromHMI too, so it draws the same marker that the caller would receive.
 */
#include "frmNvx4EditAccompMarker.h"

#include "Nvx4.Symbol.Barline.h"

TNvx4FormEditAccompMarker::TNvx4FormEditAccompMarker()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditAccompMarker"), QStringLiteral("编辑伴奏记号"), 340, 170)
{
    rdgType = AddRadioGroup(QStringLiteral("rdgType"), QStringLiteral("类型"),
                            {QStringLiteral("伴奏开始"), QStringLiteral("伴奏结束")}, 1, QRect(12, 12, 150, 110));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(176, 18, 150, 104));
    const QRect remove(254, 134, 75, 25);
    AddOKCancelRemove(QRect(92, 134, 75, 25), QRect(173, 134, 75, 25), &remove);
    btnRemove->hide();
    rdgType->OnClick = [this] { UpdatePreview(); };
}

void TNvx4FormEditAccompMarker::SetHMIFromInfo(const TrecNvx4FormInfo_EditAccompMarker& AInfo)
{
    SetCaptionByEditType(
        {QStringLiteral("插入伴奏记号"), QStringLiteral("修改伴奏记号"), QStringLiteral("删除伴奏记号")});
    rdgType->SetItemIndex(AInfo.Value.aType);
    UpdatePreview();
}

void TNvx4FormEditAccompMarker::GetInfoFromHMI(TrecNvx4FormInfo_EditAccompMarker& AInfo) const
{
    AInfo.EditType = FEditType;
    // Reset first, choose second: the other way round the reset would wipe out the chosen type.
    AInfo.Value.SetToDefault();
    // Any item other than sctEnd, so also a group with nothing selected, gives sctStart.
    AInfo.Value.aType = rdgType->GetItemIndex() == sctEnd ? sctEnd : sctStart;
}

void TNvx4FormEditAccompMarker::UpdatePreview()
{
    TrecNvx4FormInfo_EditAccompMarker info;
    GetInfoFromHMI(info);
    TNvx4SymbolAccompMarker symbol(&info.Value);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormEditAccompMarker(TrecNvx4FormInfo_EditAccompMarker& AInfo)
{
    return HMI_ShowSymbolEditor<TNvx4FormEditAccompMarker>(AInfo);
}
