/*
 * Asks for a text that splits the parts under a brace into groups. The text shown is the one the
 * caller remembers, or a proposal from a table indexed by part count. Check builds a record from
 * the form and lets the record judge itself, so the part count has to travel with the text. After
 * OK the text goes to both the record and the remembered string.
 */
#include "frmNvx5SetupGroupedBraces.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"

#include <array>

namespace {

// The proposals for 3 to 20 parts, in order.
constexpr std::array<const char16_t*, 18> DefaultTexts{
    u"12",   u"13",   u"23",   u"213",  u"223",   u"224",   u"234",   u"1234",  u"2234",
    u"2334", u"2344", u"2345", u"12345", u"34225", u"34235", u"34335", u"34345", u"44219",
};
// The table starts at this count, so its 18 entries end at 20 parts; adding entries at the front
// means changing this number too.
constexpr int32_t FirstDefaultPartCount = 3;

constexpr const char16_t* Tips[] = {
    u"本功能将高亮的连谱号隐藏起来，并且在",
    u"其内部添加分组连谱号(还添加了竖线)。",
    u"",
    u"例如：312 表示分成三组，依次是3个、1个、2个声部，都用直括号；",
    u"2H4 表示前2个声部用花括号，后4个声部用直括号；",
    u"32E4 表示3个声部用直括号，然后2个声部不加括号，最后4个声部用直括号。",
    u"",
    u"通常，各组声部数量之和应当等于高亮连谱号所含的声部数量。",
};

} // namespace

QString GroupedBraces_DefaultText(int32_t ATotalPartCount)
{
    // For 6 parts the index is 3, which holds "213", and 2 + 1 + 3 is 6 again. For 2 parts it is
    // -1 and for 21 it is 18, both outside the table.
    const int32_t index = ATotalPartCount - FirstDefaultPartCount;
    if (index < 0 || index >= static_cast<int32_t>(DefaultTexts.size()))
        return {};
    return QString::fromUtf16(DefaultTexts[index]);
}

TFormNvx5SetupGroupedBraces::TFormNvx5SetupGroupedBraces()
    : TNvx4HMIForm(QStringLiteral("TFormNvx5SetupGroupedBraces"), QStringLiteral("设置分组连谱号"), 430, 250)
{
    edtBracesInfo = AddLabeledEdit(QStringLiteral("edtBracesInfo"), QStringLiteral("分组设置(比如：213，或者：2H1E3)"),
                                   QRect(212, 14, 206, 22));
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(Tips), QRect(12, 48, 406, 150));
    AddOKCancelRemove(QRect(262, 212, 75, 25), QRect(343, 212, 75, 25), nullptr);
}

void TFormNvx5SetupGroupedBraces::SetHMIFromInfo(const TrecNvx5FormInfo_SetupGroupedBraces& AInfo,
                                                  QString& ARemembered)
{
    // The proposal is written into the caller's string, so it stays there even if the dialog is
    // cancelled.
    if (ARemembered.isEmpty())
        ARemembered = GroupedBraces_DefaultText(AInfo.TotalPartCount);
    edtBracesInfo->setText(ARemembered);
    // The form has no control for the count; it is kept because Check starts from a fresh record
    // and needs it for IsValid.
    FTotalPartCount = AInfo.TotalPartCount;
}

void TFormNvx5SetupGroupedBraces::GetInfoFromHMI(TrecNvx5FormInfo_SetupGroupedBraces& AInfo) const
{
    AInfo.TotalPartCount = FTotalPartCount;
    AInfo.sBracesInfo = edtBracesInfo->text();
}

bool TFormNvx5SetupGroupedBraces::Check(bool bShowMessage)
{
    // A local record is tested, so the caller's one is untouched while the user is still
    // correcting the text.
    TrecNvx5FormInfo_SetupGroupedBraces info;
    GetInfoFromHMI(info);
    if (info.IsValid())
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("数据填写有误！"), QString());
    return false;
}

bool ShowFormSetupGroupedBraces(TrecNvx5FormInfo_SetupGroupedBraces& AInfo, QString& ARemembered)
{
    TFormNvx5SetupGroupedBraces form;
    form.SetHMIFromInfo(AInfo, ARemembered);
    if (form.ShowModal() != mrOk)
        return false;
    form.GetInfoFromHMI(AInfo);
    ARemembered = AInfo.sBracesInfo;
    return true;
}
