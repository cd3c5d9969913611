#pragma once
// The .Page section: memos and title blocks standing freely on a page.

#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"

#include <QString>

#include <vector>

struct TrecNvx4SectiontItemWithParseInfo_Page {
    TrecNvx4ABCParseInfo_SymbolHeader ParseInfo;
    // The page and the position on it where the item stands; page -1 until
    // the item's header is read.
    TrecNvx4PagePos Location{-1, {0, 0}};

    void SetToInvalid()
    {
        ParseInfo.SetToInvalid();
        Location.SetToInvalid();
    }
};

struct TrecNvx4ABCParseInfo_Section_Page : TrecNvx4ABCSectionRanges {
    std::vector<TrecNvx4SectiontItemWithParseInfo_Page> Buffer;

    void AddItem(const TrecNvx4SectiontItemWithParseInfo_Page& AItem) { Buffer.push_back(AItem); }
    int32_t GetCount() const { return static_cast<int32_t>(Buffer.size()); }
    void Clear()
    {
        ClearRanges();
        Buffer.clear();
    }
};

// Reads one page line.
bool ABC_Parse_PageItem(const QString& Text, const TQkRange& Range, TrecNvx4SectiontItemWithParseInfo_Page& Item,
                        int32_t& EndIndex);
