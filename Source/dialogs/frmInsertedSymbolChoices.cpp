/*
 * Builds two dialogs that each offer one radio group, and converts between the selected button and
 * the caller's value. Button order is the value in both: the index in GuZhengMarks or in Usages
 * goes in and out as a plain number, so those tables must keep their order. The constructors fill
 * the groups from the tables, SetHMIFromInfo selects a button and GetInfoFromHMI reads it back.
 * The two ShowForm functions hand the form class and the caller's value to HMI_ShowForm.
 */
#include "frmInsertedSymbolChoices.h"

#include "Nvx4.HMI.Common.h"

#include <algorithm>
#include <array>

namespace {

// The zither marks by value.
constexpr std::array<const char16_t*, 6> GuZhengMarks{u"板前花", u"正板花", u"上箭头", u"下箭头", u"上波浪", u"下波浪"};
// Used by GetInfoFromHMI when the group reports no selection; as an index it means "正板花".
constexpr uint8_t GuZhengDefault = 1;

struct TrecUsage {
    const char16_t* Name;
    const char16_t* Description;
};
const char16_t FillAtLineEnd[] = u"在光标所在行的末尾插入适量休止小节并隐藏，使得该行的小节数量与上一行一样";
constexpr std::array<TrecUsage, 7> Usages{{
    {u"插入符号小节", u"在光标处插入一个休止小节并隐藏，之后可以在扩展模式下添加符号"},
    {u"对齐小节线", FillAtLineEnd},
    {u"调整撑满状态：一个小节", u"在光标所在行的末尾插入1个休止小节并隐藏，使得该行在两端对齐之后疏密适当"},
    {u"调整撑满状态：两个小节", u"在光标所在行的末尾插入2个休止小节并隐藏，使得该行在两端对齐之后疏密适当"},
    {u"调整撑满状态：三个小节", u"在光标所在行的末尾插入3个休止小节并隐藏，使得该行在两端对齐之后疏密适当"},
    {u"行间多声部：前单后多", u"在光标所在行的开头插入适量休止小节并隐藏，使得该行的小节数量与上一行一样"},
    {u"行间多声部：前多后单", FillAtLineEnd},
}};

constexpr std::array<const char16_t*, 2> RestMeasureTips{
    u"通过在适当位置插入适当数量的休止小节并隐藏起来，可以实现多种用途。此种方法叫做“填充-隐藏法”。",
    u"如果想手动实现，请注意隐藏功能的快捷键是：Ctrl+H以及Ctrl+Shift+H。"};

} // namespace

QStringList InsertRestMeasures_UsageItems()
{
    qsizetype width = 0;
    for (const TrecUsage& usage : Usages)
        width = std::max(width, QString::fromUtf16(usage.Name).size());
    QStringList items;
    for (const TrecUsage& usage : Usages) {
        const QString name = QString::fromUtf16(usage.Name);
        // The padding is measured from the longest name plus one, so even that name keeps one
        // space before its description. The longest has 11 characters, so "对齐小节线" with 5 gets 11 -
        // 5 + 1 = 7 spaces.
        items << name + QString(width - name.size() + 1, QChar(0x3000)) + QString::fromUtf16(usage.Description);
    }
    return items;
}

TNvx5FormAddGuZhengSymbol::TNvx5FormAddGuZhengSymbol()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormAddGuZhengSymbol"), QStringLiteral("添加古筝符号"), 300, 170)
{
    rdgSymbol = AddRadioGroup(QStringLiteral("rdgSymbol"), QString(), HMI_LinesOf(GuZhengMarks), 2, QRect(12, 8, 276, 116));
    AddOKCancelRemove(QRect(132, 136, 75, 25), QRect(213, 136, 75, 25), nullptr);
}

void TNvx5FormAddGuZhengSymbol::SetHMIFromInfo(uint8_t AValue)
{
    // The upper bound follows the table size, so a mark appended to GuZhengMarks is accepted here
    // without a change.
    rdgSymbol->SetItemIndex(AValue >= 1 && AValue < GuZhengMarks.size() ? AValue : 0);
}

void TNvx5FormAddGuZhengSymbol::GetInfoFromHMI(uint8_t& AValue) const
{
    const int index = rdgSymbol->GetItemIndex();
    AValue = index >= 0 ? static_cast<uint8_t>(index) : GuZhengDefault;
}

TFormInsertRestMeasures::TFormInsertRestMeasures()
    : TNvx4HMIForm(QStringLiteral("TFormInsertRestMeasures"), QStringLiteral("插入隐藏的休止小节(填充-隐藏法)"), 720, 330)
{
    rdgUsage = AddRadioGroup(QStringLiteral("rdgUsage"), QStringLiteral("选择用途"), InsertRestMeasures_UsageItems(), 1,
                             QRect(12, 8, 696, 220));
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(RestMeasureTips), QRect(12, 236, 696, 50));
    AddOKCancelRemove(QRect(552, 296, 75, 25), QRect(633, 296, 75, 25), nullptr);
}

void TFormInsertRestMeasures::SetHMIFromInfo(const TrecFormInfo_InsertRestMeasures& AInfo)
{
    rdgUsage->SetItemIndex(AInfo.Value);
}

void TFormInsertRestMeasures::GetInfoFromHMI(TrecFormInfo_InsertRestMeasures& AInfo) const
{
    AInfo.Value = rdgUsage->GetItemIndex();
}

bool ShowFormAddGuZhengHuaZhiSymbol(uint8_t& AValue) { return HMI_ShowForm<TNvx5FormAddGuZhengSymbol>(AValue); }

bool ShowFormInsertRestMeasures(TrecFormInfo_InsertRestMeasures& AInfo)
{
    return HMI_ShowForm<TFormInsertRestMeasures>(AInfo);
}
