/*
 * Lets the user pick an articulation mark and returns the whole record with just its type changed.
 * SetHMIFromInfo keeps the incoming record in FValue, and GetInfoFromHMI starts from that copy and
 * puts the chosen type over it. The preview reads through the same path, so it follows each click.
 */
#include "frmNvx4EditArticulation.h"

#include "Nvx4.Symbol.Articulation.h"

TNvx4FormEditArticulation::TNvx4FormEditArticulation()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditArticulation"), QStringLiteral("编辑技法记号"), 420, 250)
{
    // The position in this list is cast straight to TNvx4Articulation, so the items must keep the
    // enum's order.
    rdgType = AddRadioGroup(QStringLiteral("rdgType"), QString(),
                            {QStringLiteral("顿音"), QStringLiteral("重音"), QStringLiteral("保持音"),
                             QStringLiteral("延音"), QStringLiteral("波音"), QStringLiteral("顿音2(空心)"),
                             QStringLiteral("波音2(下波音)"), QStringLiteral("颤音(tr)")},
                            2, QRect(12, 12, 240, 190));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(264, 18, 144, 184));
    const QRect remove(12, 214, 75, 25);
    AddOKCancelRemove(QRect(252, 214, 75, 25), QRect(333, 214, 75, 25), &remove);
    rdgType->OnClick = [this] { UpdatePreview(); };
}

void TNvx4FormEditArticulation::SetHMIFromInfo(const TrecNvx4FormInfo_EditArticulation& AInfo)
{
    SetCaptionByEditType(
        {QStringLiteral("添加技法记号"), QStringLiteral("修改技法记号"), QStringLiteral("删除技法记号")});
    // Stored before the preview is drawn, since GetInfoFromHMI takes all fields from FValue.
    FValue = AInfo.Value;
    rdgType->SetItemIndex(AInfo.Value.Articulation);
    UpdatePreview();
}

void TNvx4FormEditArticulation::GetInfoFromHMI(TrecNvx4FormInfo_EditArticulation& AInfo) const
{
    AInfo.EditType = FEditType;
    AInfo.Value = FValue;
    // With no button selected the index is -1, and the type held in FValue stands.
    if (rdgType->GetItemIndex() >= 0)
        AInfo.Value.Articulation = static_cast<TNvx4Articulation>(rdgType->GetItemIndex());
}

void TNvx4FormEditArticulation::UpdatePreview()
{
    TrecNvx4FormInfo_EditArticulation info;
    GetInfoFromHMI(info);
    // Scale has no control here; it comes from FValue, so the mark is built with its stored scale.
    TNvx4SymbolArticulation symbol(info.Value.Articulation, info.Value.Scale);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormEditArticulation(TrecNvx4FormInfo_EditArticulation& AInfo)
{
    return HMI_ShowSymbolEditor<TNvx4FormEditArticulation>(AInfo);
}
