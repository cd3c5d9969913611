#pragma once
// The .Fonts section: one font item per line,
// "usage = family, size[, [BIUS]]", the size in millimetres.

#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <vector>

struct TrecNvx4ABCParseInfo_FontInfo {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4FontInfo FontInfo;
    TNvx4FontUsage FontUsage = fuDefault;

    void SetToInvalid();
    // "%s = %s" of the usage keyword and the font text.
    QString ToABCText() const;
};

// A font usage whose requested family is not available here.
struct TrecNvx4FontCheckInfoItem {
    TNvx4FontUsage FontUsage = fuDefault;
    QString FamilyName;
};

struct TrecNvx4ABCParseInfo_Section_Fonts : TrecNvx4ABCSectionRanges {
    std::vector<TrecNvx4ABCParseInfo_FontInfo> Buffer;

    void AddItem(const TrecNvx4ABCParseInfo_FontInfo& AItem) { Buffer.push_back(AItem); }
    void Clear()
    {
        ClearRanges();
        Buffer.clear();
    }
    int32_t GetCount() const { return static_cast<int32_t>(Buffer.size()); }
    bool BufferIsEmpty() const { return Buffer.empty(); }
};

// Reads one font line. A line with only one field after "=", an empty
// family, or a size that does not read or is not above 0 is no font item; a
// style that does not read is ignored.
bool ABC_Parse_FontItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_FontInfo& Item,
                        int32_t& EndIndex);

// Sets the fonts of the usages in the program's music font from the items
// (every usage but fuCore back to its default first) and records the usages
// whose family is not available. Items naming fuCore are ignored. Nothing
// happens while there is no music font.
void ABC_ApplyFontItems(const TrecNvx4ABCParseInfo_Section_Fonts& ASection,
                        std::vector<TrecNvx4FontCheckInfoItem>& AFontsCheckInfoArray);
