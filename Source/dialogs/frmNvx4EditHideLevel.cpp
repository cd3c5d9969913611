/*
 * Combines a note choice and a check box into one hide level, using a single table for both
 * directions. SymbolHideLevel_FromHMI indexes the table and SymbolHideLevel_ToHMI searches it, so
 * a level added there works both ways. Every click or toggle reads the level back, puts its ABC
 * keyword into a sample line and redraws it.
 */
#include "frmNvx4EditHideLevel.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.HMI.Common.h"

#include <QCheckBox>

#include <array>

namespace {

// Rows: the note choices; columns: the box clear, the box ticked.
constexpr std::array<std::array<TNvx4SymbolHideLevel, 2>, 4> HideLevelTable{{
    {shlNone, shlOther},
    {shlNote, shlAll},
    {shlDurationExclude, shlDurationExclude2},
    {shlDigitOnly, shlDigitOnly2},
}};

// Holds nine %s, all filled with the same keyword; UpdatePreview has to pass exactly as many
// arguments.
constexpr const char16_t* SampleFormat = u"2/4{C:0,%s} {2g}3g-{C:0,%s} (#4d_.{C:0,%s}5d__{C:0,%s}) |{C:0,%s} "
                                         u"{dunyin}1{C:0,%s}(2_{C:0,%s}3_{C:0,%s}) |{C:0,%s}";

constexpr const char16_t* Tips[] = {
    u"不隐藏          快捷键是Alt+Shift+,",
    u"全部隐藏      快捷键是Alt+Shift+.",
    u"仅保留时值  快捷键是Alt+Shift+/",
};

} // namespace

TNvx4SymbolHideLevel SymbolHideLevel_FromHMI(int32_t ANoteItem, bool bHideOthers)
{
    // An index outside the table, such as -1 for no selection, counts as row 0. Row 2 with the box
    // ticked gives shlDurationExclude2.
    if (ANoteItem < 0 || ANoteItem >= static_cast<int32_t>(HideLevelTable.size()))
        ANoteItem = 0;
    return HideLevelTable[ANoteItem][bHideOthers ? 1 : 0];
}

// Writes the two outputs on a match and leaves them untouched when it returns false.
bool SymbolHideLevel_ToHMI(TNvx4SymbolHideLevel ALevel, int32_t& ANoteItem, bool& bHideOthers)
{
    for (size_t row = 0; row < HideLevelTable.size(); ++row)
        for (size_t column = 0; column < 2; ++column)
            if (HideLevelTable[row][column] == ALevel) {
                ANoteItem = static_cast<int32_t>(row);
                bHideOthers = column == 1;
                return true;
            }
    return false;
}

TNvx4FormEditHideLevel::TNvx4FormEditHideLevel()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditHideLevel"), QStringLiteral("隐藏选区符号"), 460, 260)
{
    // The item order is the row order of HideLevelTable; moving a caption without its row would
    // store the wrong level.
    rdgNote = AddRadioGroup(QStringLiteral("rdgNote"), QStringLiteral("音符"),
                            {QStringLiteral("不隐藏"), QStringLiteral("隐藏全部"), QStringLiteral("仅保留时值"),
                             QStringLiteral("仅隐藏唱名")},
                            1, QRect(12, 8, 140, 120));
    chkHideOthers = AddCheckBox(QStringLiteral("chkHideOthers"), QStringLiteral("隐藏其他符号"), QRect(12, 136, 140, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(164, 14, 284, 144));
    const QStringList tips = HMI_LinesOf(Tips);
    for (int i = 0; i < tips.size(); ++i)
        AddLabel(QStringLiteral("lblTip%1").arg(i + 1), tips[i], QRect(12, 168 + i * 18, 300, 18));
    AddOKCancelRemove(QRect(292, 224, 75, 25), QRect(373, 224, 75, 25), nullptr);
    rdgNote->OnClick = [this] { UpdatePreview(); };
    QObject::connect(chkHideOthers, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
}

void TNvx4FormEditHideLevel::SetHMIFromInfo(const TrecNvx4FormInfo_HideLevel& AInfo)
{
    int32_t item = 0;
    bool bHideOthers = false;
    if (SymbolHideLevel_ToHMI(AInfo.Value, item, bHideOthers)) {
        rdgNote->SetItemIndex(item);
        chkHideOthers->setChecked(bHideOthers);
    }
    // Runs for a level outside the table too; the sample then shows what the controls currently
    // say.
    UpdatePreview();
}

void TNvx4FormEditHideLevel::GetInfoFromHMI(TrecNvx4FormInfo_HideLevel& AInfo) const
{
    // Writes the level and leaves the record's other fields as the caller set them.
    AInfo.Value = SymbolHideLevel_FromHMI(rdgNote->GetItemIndex(), chkHideOthers->isChecked());
}

void TNvx4FormEditHideLevel::UpdatePreview()
{
    TrecNvx4FormInfo_HideLevel info;
    GetInfoFromHMI(info);
    // The sample goes through the ABC keyword of the level, so it is drawn from notation text
    // rather than from a flag on finished symbols.
    const QString keyword = SymbolHideLevel_ToABCText(info.Value);
    const QString text = Format(QString::fromUtf16(SampleFormat), keyword, keyword, keyword, keyword, keyword, keyword,
                                keyword, keyword, keyword);
    HMI_DrawABCTextToImage(imgPreview->GetImage(), text, QStringLiteral("这里是歌词"), 1.0f, false, nssNormal, false);
    imgPreview->Changed();
}

bool ShowFormEditHideLevelForSelection(TrecNvx4FormInfo_HideLevel& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditHideLevel>(AInfo);
}
