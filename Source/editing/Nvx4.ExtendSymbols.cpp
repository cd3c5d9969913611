/*
 * Builds and serves the twelve symbol groups held by Groups(). The Init functions hand fixed
 * code-point runs to AddRuns, which adds one item per code point through the first
 * ExtendSymbolGroup_AddItem; that overload composes the hint and passes the finished item to the
 * second, which appends it. GetItems and GetCaption then read by group index. Appending does not
 * look for duplicates, so filling a group again needs ClearAll first.
 */
#include "Nvx4.ExtendSymbols.h"

#include <initializer_list>
#include <utility>

namespace {

using TGroups = std::array<TNvx4ExtendSymbolGroupItems, ExtendSymbolGroupCount>;

// The groups of the run, filled once at start-up.
TGroups& Groups()
{
    // Built on the first call, so the array exists however early in the program's start a caller
    // asks for it.
    static TGroups groups;
    return groups;
}

// Indexed by TNvx4ExtendSymbolGroupID: the order must follow the enum, and nothing checks that it
// does.
const char16_t* const GroupCaptions[ExtendSymbolGroupCount] = {
    u"通用1", u"通用2", u"通用3", u"音符1", u"音符2", u"序号", u"字母", u"图形", u"民乐1", u"民乐2", u"线谱", u"其他"};

using TRun = std::pair<char16_t, char16_t>;

// Appends the code points of each run, first to last inclusive, in order.
void AddRuns(TNvx4ExtendSymbolGroupID AGroupID, std::initializer_list<TRun> ARuns)
{
    // The counter is wider than char16_t so that a run ending at 0xFFFF would still stop; a 16-bit
    // counter would wrap to 0 and never pass the bound.
    for (const TRun& run : ARuns)
        for (char32_t c = run.first; c <= run.second; ++c)
            TNvx4ExtendSymbols::ExtendSymbolGroup_AddItem(AGroupID, static_cast<char16_t>(c), QString());
}

} // namespace

void TNvx4ExtendSymbols::ExtendSymbolGroupInit_General1()
{
    AddRuns(esgiGeneral1, {{0xF000, 0xF010}, {0xF020, 0xF02C}, {0xF030, 0xF03E}, {0xF040, 0xF04D}});
}
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_General2()
{
    AddRuns(esgiGeneral2, {{0xF050, 0xF05E}, {0xF060, 0xF06F}, {0xF080, 0xF096}});
}
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_General3()
{
    AddRuns(esgiGeneral3, {{0xF0B0, 0xF0BD}, {0xF0C0, 0xF0CF}, {0xF0D0, 0xF0E6}});
}
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_Note1()
{
    // The order of the runs is the order of the items, so they must not be sorted: 0xF240 and
    // 0xF241 come between 0xF147 and 0xF148. 0xF13E is left out.
    AddRuns(esgiNote1, {{0xF0F0, 0xF0FE},
                        {0xF100, 0xF11F},
                        {0xF120, 0xF12D},
                        {0xF130, 0xF13D},
                        {0xF13F, 0xF147},
                        {0xF240, 0xF241},
                        {0xF148, 0xF14E},
                        {0xF250, 0xF253}});
}
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_Note2() { AddRuns(esgiNote2, {{0xF580, 0xF5A2}}); }
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_Number() { AddRuns(esgiNumber, {{0xF150, 0xF181}, {0xF182, 0xF187}}); }
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_ASCII() { AddRuns(esgiASCII, {{0xF190, 0xF1EB}}); }
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_Figure() { AddRuns(esgiFigure, {{0xF200, 0xF22A}}); }
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_FolkSong1()
{
    AddRuns(esgiFolkSong1, {{0xF300, 0xF31B}, {0xF341, 0xF349}, {0xF500, 0xF53E}});
}
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_FolkSong2() { AddRuns(esgiFolkSong2, {{0xF480, 0xF4D7}}); }
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_Staff() { AddRuns(esgiStaff, {{0xF600, 0xF6DB}}); }
void TNvx4ExtendSymbols::ExtendSymbolGroupInit_Other() { AddRuns(esgiOther, {{0xF5C0, 0xF5F9}}); }

void TNvx4ExtendSymbols::ExtendSymbolGroup_AddItem(TNvx4ExtendSymbolGroupID AGroupID, char16_t AUnicode,
                                                   const QString& AHint)
{
    TrecNvx4ExtendSymbolGroupItem item;
    const uint32_t code = AUnicode;
    // With an empty hint, 0xF0B0 gives " Unicode = xf0b0(61616)" here, leading blank included.
    item.Initialize(AUnicode, QStringLiteral("%1 Unicode = x%2(%3)")
                                  .arg(AHint)
                                  .arg(code, 4, 16, QLatin1Char('0'))
                                  .arg(code, 5, 10, QLatin1Char('0')));
    // The hexadecimal digits are upper case, the "x" before them is not.
    const qsizetype x = item.Hint.lastIndexOf(QLatin1Char('x'));
    // The search from the end finds the format's own x even when AHint contains one, and a 16-bit
    // code fills exactly four digits.
    item.Hint.replace(x + 1, 4, item.Hint.mid(x + 1, 4).toUpper());
    ExtendSymbolGroup_AddItem(AGroupID, item);
}

void TNvx4ExtendSymbols::ExtendSymbolGroup_AddItem(TNvx4ExtendSymbolGroupID AGroupID,
                                                   const TrecNvx4ExtendSymbolGroupItem& AItem)
{
    if (AGroupID < ExtendSymbolGroupCount)
        Groups()[AGroupID].push_back(AItem);
}

const TNvx4ExtendSymbolGroupItems& TNvx4ExtendSymbols::GetItems(int32_t AGroupID)
{
    // Static because the returned reference must outlive the call.
    static const TNvx4ExtendSymbolGroupItems none;
    return AGroupID >= 0 && AGroupID < ExtendSymbolGroupCount ? Groups()[AGroupID] : none;
}

QString TNvx4ExtendSymbols::GetCaption(int32_t AGroupID)
{
    return AGroupID >= 0 && AGroupID < ExtendSymbolGroupCount ? QString::fromUtf16(GroupCaptions[AGroupID])
                                                              : QString();
}

void TNvx4ExtendSymbols::ClearAll()
{
    for (TNvx4ExtendSymbolGroupItems& items : Groups())
        items.clear();
}
