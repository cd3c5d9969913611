/*
 * Lets the user pick one of three lock modes by radio item and stores the item index, cast to the
 * mode type, in the record. The help button shows a text put together on demand from the constant
 * tables below; it neither reads nor changes the chosen mode.
 */
#include "frmNvx5SelectLyricLockMode.h"

#include "Nvx4.HMI.Common.h"

#include <vector>

namespace {

constexpr const char16_t* Rule = u"----------------------------";

// Each mode's heading and its points.
struct TModeHelp {
    // Both members point at string literals, which last for the whole program, so nothing here has
    // to be freed.
    const char16_t* Heading;
    std::vector<const char16_t*> Points;
};

const TModeHelp ModeHelps[] = {
    {u"在“自动锁定”模式下：",
     {u"a) 如果在歌词段落之间增删音符(无论是否选区操作)，那么就将后续歌词段落相应后移，确保不会错位。注意：如果光标位于段首歌词音符的左侧，那么依然认为是歌词段落之间.",
      u"b) 如果增删音符的位置处于某个歌词段落内部(无论是否选区操作)，那么该段歌词不会跟随移动(从而会出现错位)，但后续歌词段落依然跟随移动不会错位。",
      u"c) 这里所谓的“段落”，指的是NVX意义上的段落，而非音乐意义上的段落。注意：一个音乐意义上的段落通常包含了一个或者多个NVX意义上的段落。"}},
    {u"在“始终锁定”模式下：",
     {u"a) 当增删单个音符、小节线等符号时，后续的所有歌词都将会跟随移动，确保歌词不会错位。",
      u"b) 但是需要注意：以选区方式进行的增删操作依然会出现错位。"}},
    {u"在“始终不锁定”模式下：", {u"a) 无论进行何种增删音符的操作，都不会将后续歌词跟随移动，从而会出现错位。"}},
};

constexpr const char16_t* Closing[] = {
    u"另：其实，在不少情况下，需要的恰好是增删音符时后续歌词不会跟随移动。也就是说需要“错位”。",
    u"另：底部状态栏当中的“歌词锁定”区域显示了当前的锁定模式。双击此区域也可设置锁定模式。快捷键是Alt+F8。",
};

} // namespace

QString LyricLockMode_HelpText()
{
    QStringList paragraphs;
    for (const TModeHelp& help : ModeHelps) {
        // Rule, heading and rule are joined by single line breaks into one entry; as separate
        // entries the final join would put empty lines between them. The first mode thus gives 4
        // entries: its framed heading and 3 points.
        paragraphs << QString::fromUtf16(Rule) + u'\n' + QString::fromUtf16(help.Heading) + u'\n' +
                          QString::fromUtf16(Rule);
        for (const char16_t* point : help.Points)
            paragraphs << QString::fromUtf16(point);
    }
    paragraphs << HMI_LinesOf(Closing);
    return paragraphs.join(QStringLiteral("\n\n"));
}

TNvx5FormSelectLyricLockMode::TNvx5FormSelectLyricLockMode()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormSelectLyricLockMode"), QStringLiteral("设置歌词锁定模式"), 300, 150)
{
    // The captions must stay in the order of the TNvx4LyricLockMode values, since the item index
    // is used directly as the mode.
    rdgMode = AddRadioGroup(QStringLiteral("rdgMode"), QStringLiteral("歌词锁定模式"),
                            {QStringLiteral("自动锁定"), QStringLiteral("始终锁定"), QStringLiteral("始终不锁定")}, 1,
                            QRect(12, 8, 180, 100));
    AddButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), QRect(213, 12, 75, 25),
              [] { GetDialogProvider().ShowMessage(LyricLockMode_HelpText(), QString()); });
    AddOKCancelRemove(QRect(132, 116, 75, 25), QRect(213, 116, 75, 25), nullptr);
}

void TNvx5FormSelectLyricLockMode::SetHMIFromInfo(const TrecNvx4FormInfo_SelectLyricLockMode& AInfo)
{
    rdgMode->SetItemIndex(AInfo.Value);
}

void TNvx5FormSelectLyricLockMode::GetInfoFromHMI(TrecNvx4FormInfo_SelectLyricLockMode& AInfo) const
{
    const int item = rdgMode->GetItemIndex();
    // An index outside llmAuto to llmNo, as when nothing is chosen, is dropped before the cast,
    // and the record keeps its mode.
    if (item >= llmAuto && item <= llmNo)
        AInfo.Value = static_cast<TNvx4LyricLockMode>(item);
}

bool ShowFormSelectLyricLockMode(TrecNvx4FormInfo_SelectLyricLockMode& AInfo)
{
    return HMI_ShowForm<TNvx5FormSelectLyricLockMode>(AInfo);
}
