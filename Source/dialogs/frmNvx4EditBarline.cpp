/*
 * Lets the user choose a barline style from a radio group and redraws the barline at each click.
 * SetHMIFromInfo keeps the whole incoming record in FValue; GetInfoFromHMI starts from that copy
 * and replaces the style alone, so the other fields pass through unchanged. The preview is built
 * from the same GetInfoFromHMI.
 */
#include "frmNvx4EditBarline.h"

#include "Nvx4.Basic.DisplayNames.h"
#include "Nvx4.Symbol.Barline.h"

TNvx4FormEditBarline::TNvx4FormEditBarline()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditBarline"), QStringLiteral("编辑小节线"), 400, 250)
{
    rdgStyle = AddRadioGroup(QStringLiteral("rdgStyle"), QString(), BarlineStyle_DisplayNames(), 2,
                             QRect(12, 12, 220, 190));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(244, 18, 144, 184));
    const QRect remove(314, 214, 75, 25);
    AddOKCancelRemove(QRect(152, 214, 75, 25), QRect(233, 214, 75, 25), &remove);
    btnRemove->hide();
    rdgStyle->OnClick = [this] { UpdatePreview(); };
}

void TNvx4FormEditBarline::SetHMIFromInfo(const TrecNvx4FormInfo_EditBarline& AInfo)
{
    SetCaptionByEditType({QStringLiteral("插入小节线"), QStringLiteral("修改小节线"), QStringLiteral("删除小节线")});
    FValue = AInfo.Value;
    // The item index and the enum value are used as one number here and in GetInfoFromHMI, so the
    // display names must keep the enum's order.
    rdgStyle->SetItemIndex(AInfo.Value.BarlineStyle);
    UpdatePreview();
}

void TNvx4FormEditBarline::GetInfoFromHMI(TrecNvx4FormInfo_EditBarline& AInfo) const
{
    AInfo.EditType = FEditType;
    AInfo.Value = FValue;
    // A negative index means no item is selected; the style from FValue then stays.
    if (rdgStyle->GetItemIndex() >= 0)
        AInfo.Value.BarlineStyle = static_cast<TNvx4BarlineStyle>(rdgStyle->GetItemIndex());
}

void TNvx4FormEditBarline::UpdatePreview()
{
    TrecNvx4FormInfo_EditBarline info;
    GetInfoFromHMI(info);
    TNvx4SymbolBarline symbol(&info.Value);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormEditBarline(TrecNvx4FormInfo_EditBarline& AInfo)
{
    return HMI_ShowSymbolEditor<TNvx4FormEditBarline>(AInfo);
}
