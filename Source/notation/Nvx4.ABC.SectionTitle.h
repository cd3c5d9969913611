#pragma once
// The .Title section: the title items of the score.

#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"

#include <QString>

#include <vector>

struct TrecNvx4ABCParseInfo_TitleItem {
    TrecNvx4ABCParseInfo_SymbolHeader Header;

    void SetToInvalid() { Header.SetToInvalid(); }
};

struct TrecNvx4SectionTitleBuffer {
    std::vector<TrecNvx4ABCParseInfo_TitleItem> Items;

    void SetToDefault() { Items.clear(); }
};

struct TrecNvx4ABCParseInfo_Section_Title : TrecNvx4ABCSectionRanges {
    TNvx4ABCTokenInfoItems TokenItems;
    TrecNvx4SectionTitleBuffer Buffer;

    void AddItem(const TrecNvx4ABCParseInfo_TitleItem& AItem, const TNvx4ABCTokenInfoItems& ATokenItems)
    {
        Buffer.Items.push_back(AItem);
        TokenItems_AddItems(TokenItems, ATokenItems);
    }
    void SetToDefault()
    {
        ClearRanges();
        TokenItems.clear();
        Buffer.SetToDefault();
    }
};

// Reads one title line.
bool ABC_Parse_TitleItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_TitleItem& Item,
                         int32_t& EndIndex);
