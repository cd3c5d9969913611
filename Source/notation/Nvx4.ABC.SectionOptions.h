#pragma once
// The .Options section: one option group per line, "name = value, value".

#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"

#include <QString>

#include <vector>

struct TrecNvx4ABCParseInfo_OptionItem {
    TrecNvx4ABCParseInfo_SymbolHeader Header;

    void SetToInvalid() { Header.SetToInvalid(); }
};

struct TrecNvx4ABCParseInfo_Section_Options : TrecNvx4ABCSectionRanges {
    std::vector<TrecNvx4ABCParseInfo_OptionItem> Buffer;

    void AddItem(const TrecNvx4ABCParseInfo_OptionItem& AItem) { Buffer.push_back(AItem); }
    bool BufferIsEmpty() const { return Buffer.empty(); }
    int32_t GetCount() const { return static_cast<int32_t>(Buffer.size()); }
    void Clear()
    {
        ClearRanges();
        Buffer.clear();
    }
};

// Reads one option line. With bApply the values are stored into the global
// document options; without it the line is only parsed.
bool ABC_Parse_OptionItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_OptionItem& Item,
                          int32_t& EndIndex, bool bApply);
