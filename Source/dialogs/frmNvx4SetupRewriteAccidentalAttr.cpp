/*
 * Lays out one radio group for each pair of enharmonic spellings and moves the choices between
 * those groups and the Data array of the record. The pair index ties Pairs, rdgPairs and
 * AInfo.Data together, and a group's item index is the number stored there as an enum value.
 */
#include "frmNvx4SetupRewriteAccidentalAttr.h"

#include <algorithm>

namespace {

// The two spellings of each pair: the sharp, then the flat.
struct TSpellingPair {
    const char* Sharp;
    const char* Flat;
};
constexpr std::array<TSpellingPair, 5> Pairs{{{"#1", "b2"}, {"#2", "b3"}, {"#4", "b5"}, {"#5", "b6"}, {"#6", "b7"}}};
constexpr int32_t PairWidth = 96;

} // namespace

TNvx4FormSetupRewriteAccidentalAttr::TNvx4FormSetupRewriteAccidentalAttr()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormSetupRewriteAccidentalAttr"), QStringLiteral("改写升降记号"), 512, 250)
{
    for (size_t i = 0; i < Pairs.size(); ++i) {
        const QString sharp = QString::fromLatin1(Pairs[i].Sharp);
        const QString flat = QString::fromLatin1(Pairs[i].Flat);
        // The item order is the stored value: 0 leaves the pair alone, 1 takes the sharp and 2 the
        // flat, so a new order here would change what Data means.
        rdgPairs[i] = AddRadioGroup(QStringLiteral("rdgPair%1").arg(i), sharp + QStringLiteral(" / ") + flat,
                                    {QStringLiteral("不变"), sharp, flat}, 1,
                                    QRect(12 + static_cast<int>(i) * (PairWidth + 4), 12, PairWidth, 100));
    }
    AddNote(QStringLiteral("memTips"),
            {QStringLiteral("无选区时针对整个文档操作！"),
             QStringLiteral("只修改主旋律音符(包括和弦音)，不修改倚音和临时声部。")},
            QRect(12, 122, 488, 70));
    AddOKCancelRemove(QRect(344, 214, 75, 25), QRect(425, 214, 75, 25), nullptr);
}

void TNvx4FormSetupRewriteAccidentalAttr::SetHMIFromInfo(const TrecNvx4RewriteAccidentAttr& AInfo)
{
    for (size_t i = 0; i < rdgPairs.size(); ++i)
        rdgPairs[i]->SetItemIndex(AInfo.Data[i]);
}

void TNvx4FormSetupRewriteAccidentalAttr::GetInfoFromHMI(TrecNvx4RewriteAccidentAttr& AInfo) const
{
    AInfo.Mode = rmCustom;
    // A negative item index, as for a group with no choice made, becomes 0, which leaves that pair
    // unchanged.
    for (size_t i = 0; i < rdgPairs.size(); ++i)
        AInfo.Data[i] = static_cast<TNvx4RewriteAccidentDataItemType>(std::max(rdgPairs[i]->GetItemIndex(), 0));
}

bool ShowFormSetupRewriteAccidentalAttr(TrecNvx4RewriteAccidentAttr& AInfo)
{
    return HMI_ShowForm<TNvx4FormSetupRewriteAccidentalAttr>(AInfo);
}
