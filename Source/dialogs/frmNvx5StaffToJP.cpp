/*
 * Chooses a key signature and a fixed or movable reading for re-spelling notes that were entered
 * as if in C. Two helper functions map between a signed count of sharps and the row of the key
 * list. Any click on either group runs UpdatePreview, which reads the current choice into a copy
 * of the record and draws the seven digits before and after conversion. The mapping relies on the
 * order of the key list.
 */
#include "frmNvx5StaffToJP.h"

#include "MyUtils.Format.h"
#include "Nvx4.HMI.Common.h"

#include <QLabel>

namespace {

// Seven sharp rows come first (0 to 6), then seven flat rows (7 to 13). Both mapping functions
// count on this split.
constexpr int32_t KeyCountPerSide = 7;
constexpr float PreviewDigitGap = 3.5f;

const QStringList& KeyItems()
{
    // The order is fixed by the arithmetic below: a row moved here would pair its caption with
    // another key.
    static const QStringList items{
        QStringLiteral("1个升号(1=G)"),  QStringLiteral("2个升号(1=D)"),  QStringLiteral("3个升号(1=A)"),
        QStringLiteral("4个升号(1=E)"),  QStringLiteral("5个升号(1=B)"),  QStringLiteral("6个升号(1=#F)"),
        QStringLiteral("7个升号(1=#C)"), QStringLiteral("1个降号(1=F)"),  QStringLiteral("2个降号(1=bB)"),
        QStringLiteral("3个降号(1=bE)"), QStringLiteral("4个降号(1=bA)"), QStringLiteral("5个降号(1=bD)"),
        QStringLiteral("6个降号(1=bG)"), QStringLiteral("7个降号(1=bC)"),
    };
    return items;
}

// The seven plain digits, each re-spelled by AConvert, as a spaced preview line.
template <typename TConvert>
QString DigitsText(TConvert AConvert)
{
    QString text = QStringLiteral("\"{gap:0.50}\"{C:1.0} ");
    for (int digit = 1; digit <= 7; ++digit) {
        // A fresh pitch is made for each digit, so one conversion cannot carry over into the next.
        TrecNvx4Pitch pitch;
        pitch.Initialize_ToNormalPitch(digit, 0, 0);
        text += Format("%s{C:%.2f} ", AConvert(pitch).ToABCText(), PreviewDigitGap);
    }
    return text;
}

} // namespace

int32_t StaffToJP_ItemFromSharpCount(int32_t ASharpCount)
{
    if (ASharpCount >= 1 && ASharpCount <= KeyCountPerSide)
        return ASharpCount - 1;
    // Flats are negative counts: -3 gives 7 - 1 + 3 = 9, the row for three flats.
    if (ASharpCount <= -1 && ASharpCount >= -KeyCountPerSide)
        return KeyCountPerSide - 1 - ASharpCount;
    // A count of 0, or one beyond seven, has no row of its own and selects the first, which reads
    // back as one sharp.
    return 0;
}

int32_t StaffToJP_SharpCountFromItem(int32_t AItem)
{
    // Row 2 gives 3 sharps; row 9 gives 7 - 1 - 9 = -3, three flats. The row is not checked here,
    // so GetInfoFromHMI leaves out a negative one.
    return AItem < KeyCountPerSide ? AItem + 1 : KeyCountPerSide - 1 - AItem;
}

TFormNvx5StaffToJP::TFormNvx5StaffToJP()
    : TNvx4HMIForm(QStringLiteral("TFormNvx5StaffToJP"), QStringLiteral("线译简辅助工具"), 520, 330)
{
    rdgKey = AddRadioGroup(QStringLiteral("rdgKey"), QStringLiteral("线谱调号"), KeyItems(), 2, QRect(12, 8, 300, 200));
    rdgDoMode = AddRadioGroup(QStringLiteral("rdgDoMode"), QString(), {QStringLiteral("固定调"), QStringLiteral("首调")},
                              1, QRect(324, 8, 184, 70));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(324, 86, 75, 25), [this] { UpdatePreview(); });
    AddLabel(QStringLiteral("lblOld"), QStringLiteral("原唱名："), QRect(12, 218, 60, 22));
    imgOld = AddPreviewImage(QStringLiteral("imgOld"), QRect(74, 214, 434, 30));
    AddLabel(QStringLiteral("lblNew"), QStringLiteral("新唱名："), QRect(12, 252, 60, 22));
    imgNew = AddPreviewImage(QStringLiteral("imgNew"), QRect(74, 248, 434, 30));
    AddLabel(QStringLiteral("lblTip1"), QStringLiteral("先按照C调译谱，然后进入此对话框进行唱名调整。"),
             QRect(324, 120, 184, 40))->setWordWrap(true);
    AddLabel(QStringLiteral("lblTip2"), QStringLiteral("注意：如果没有选区，操作对象就是整个文档！"),
             QRect(324, 164, 184, 40))->setWordWrap(true);
    AddOKCancelRemove(QRect(352, 294, 75, 25), QRect(433, 294, 75, 25), nullptr);
    rdgKey->OnClick = [this] { UpdatePreview(); };
    rdgDoMode->OnClick = [this] { UpdatePreview(); };
}

void TFormNvx5StaffToJP::SetHMIFromInfo(const TrecFormInfo_StaffToJP& AInfo)
{
    // The whole record is kept so that a preview can start from it when a group has no choice.
    FInfo = AInfo;
    rdgKey->SetItemIndex(StaffToJP_ItemFromSharpCount(AInfo.SharpCount));
    rdgDoMode->SetItemIndex(AInfo.bConvertToShouDiao ? 1 : 0);
    // Drawn here explicitly so that the images are filled before the user clicks anything.
    UpdatePreview();
}

void TFormNvx5StaffToJP::GetInfoFromHMI(TrecFormInfo_StaffToJP& AInfo) const
{
    if (rdgKey->GetItemIndex() >= 0)
        AInfo.SharpCount = StaffToJP_SharpCountFromItem(rdgKey->GetItemIndex());
    if (rdgDoMode->GetItemIndex() >= 0)
        AInfo.bConvertToShouDiao = rdgDoMode->GetItemIndex() == 1;
}

void TFormNvx5StaffToJP::UpdatePreview()
{
    // Work is done on a copy, so trying out keys changes neither FInfo nor the caller's record.
    TrecFormInfo_StaffToJP info = FInfo;
    GetInfoFromHMI(info);
    // The old line passes the pitches through unchanged, so both lines come from the same builder
    // and differ in spelling alone.
    HMI_DrawABCTextToImage_Fit(imgOld->GetImage(), DigitsText([](const TrecNvx4Pitch& APitch) { return APitch; }),
                               QString(), nssNormal, false);
    HMI_DrawABCTextToImage_Fit(imgNew->GetImage(), DigitsText([&info](const TrecNvx4Pitch& APitch) {
                                   return APitch.StaffToJP(info.SharpCount, info.bConvertToShouDiao);
                               }),
                               QString(), nssNormal, false);
    // The drawing goes into the image behind the control, and the control is told afterwards.
    imgOld->Changed();
    imgNew->Changed();
}

bool ShowFormStaffToJP(TrecFormInfo_StaffToJP& AInfo) { return HMI_ShowForm<TFormNvx5StaffToJP>(AInfo); }
