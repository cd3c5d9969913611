/*
 * Turns a font line of the score text into an item, and later puts the collected items into the
 * program's music font. Parsing touches only the item and the end index, so a line can be read
 * without changing any font. Applying works on the shared music font: usages without an item get
 * their default, then the items are set in order and each result is read back to find families
 * that were not granted.
 */
#include "Nvx4.ABC.SectionFonts.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.MusicFont.h"

#include <array>

void TrecNvx4ABCParseInfo_FontInfo::SetToInvalid()
{
    Header.SetToInvalid();
    FontInfo.SetToInvalid();
    FontUsage = fuDefault;
}

QString TrecNvx4ABCParseInfo_FontInfo::ToABCText() const
{
    return Format("%s = %s", FontUsage_ToABCText(FontUsage), FontInfo.ToABCText(false));
}

bool ABC_Parse_FontItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_FontInfo& Item,
                        int32_t& EndIndex)
{
    Item.SetToInvalid();
    EndIndex = -1;
    TQkRange nameRange;
    TRangeArray values;
    int32_t end = -1;
    if (!ABC_ParseNameAndValues(Text, Range, u'=', u',', true, true, nameRange, values, end) || values.size() < 2)
        return false;
    TNvx4FontUsage usage = fuDefault;
    // The keyword must fill the whole name: a name that merely begins with one differs in length
    // and is refused.
    if (!ABC_ParseFontUsage(Text, nameRange, usage) || nameRange.Length != ABC_FontUsageKeywords()[usage].size())
        return false;
    const QString family = ABC_GetTextOfRange(Text, values[0]);
    if (family.isEmpty())
        return false;
    float size = 0;
    int32_t sizeEnd = -1;
    if (!ABC_ParseFloat(Text, values[1], size, sizeEnd, true) || size <= 0)
        return false;
    uint8_t style = FontStyleRegular;
    int32_t styleEnd = -1;
    // The style is the one optional value, so a failed read falls back to regular, overwriting
    // whatever that read left in the variable.
    if (values.size() >= 3 && !ABC_ParseFontStyle(Text, values[2], style, styleEnd))
        style = FontStyleRegular;

    // Item is filled only once every check has passed; an earlier return leaves it invalid and
    // EndIndex at -1.
    Item.FontUsage = usage;
    Item.FontInfo.Initialize(family, size, style);
    Item.Header.aType = pitFontInfo;
    Item.Header.ABCTextRange = TQkRange::Create2(nameRange.StartIndex, end);
    TokenItems_Add(Item.Header.TokenItems, ttFontUsage, nameRange);
    // In "usage = Arial, 5, B, x" the first three values get tokens; the fourth is accepted but
    // has no effect.
    for (size_t k = 0; k < values.size() && k < 3; ++k)
        if (values[k].IsNonEmpty())
            TokenItems_Add(Item.Header.TokenItems, ttFontInfo_Param, values[k]);
    EndIndex = end;
    return true;
}

void ABC_ApplyFontItems(const TrecNvx4ABCParseInfo_Section_Fonts& ASection,
                        std::vector<TrecNvx4FontCheckInfoItem>& AFontsCheckInfoArray)
{
    // Cleared before the music font is tested, so an early return leaves no entries from a
    // previous call.
    AFontsCheckInfoArray.clear();
    TNvx4MusicFont* musicFont = GMusicFont().get();
    if (!musicFont)
        return;
    // A usage the document names goes straight to its font: passing through
    // the default would change its font twice and drop what was measured
    // with it on every compile.
    std::array<bool, FontUsageCount> named{};
    for (const TrecNvx4ABCParseInfo_FontInfo& item : ASection.Buffer)
        named[item.FontUsage] = true;
    TrecNvx4FontInfos defaults;
    defaults.SetToDefault_Init();
    for (int usage = fuDefault; usage < FontUsageCount; ++usage)
        if (!named[usage])
            musicFont->FontInfoArray_Set(static_cast<TNvx4FontUsage>(usage), defaults.Value[usage]);
    // When two items name the same usage, the later one wins, and each can add its own entry to
    // the check list.
    for (const TrecNvx4ABCParseInfo_FontInfo& item : ASection.Buffer) {
        // Every glyph of the score comes from the core font: a document
        // cannot replace it.
        if (item.FontUsage == fuCore)
            continue;
        TrecNvx4FontInfo info = item.FontInfo;
        info.CheckFamilyName();
        musicFont->FontInfoArray_Set(item.FontUsage, info);
        // Read back after the set, since the comparison needs the family the music font now holds,
        // not the one requested.
        const QString& given = musicFont->GetFontInfoPtr(item.FontUsage)->FamilyName;
        if (given.compare(info.FamilyName, Qt::CaseInsensitive) != 0)
            AFontsCheckInfoArray.push_back({item.FontUsage, info.FamilyName});
    }
}
