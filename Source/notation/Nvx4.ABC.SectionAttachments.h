#pragma once
// The .Attachments section: one attachment item per line.

#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"

#include <QString>

#include <vector>

struct TrecNvx4SectiontItemWithParseInfo_Attachments {
    TrecNvx4ABCParseInfo_SymbolHeader ParseInfo;

    void SetToInvalid() { ParseInfo.SetToInvalid(); }
};

struct TrecNvx4ABCParseInfo_Section_Attachments : TrecNvx4ABCSectionRanges {
    std::vector<TrecNvx4SectiontItemWithParseInfo_Attachments> Buffer;

    void AddItem(const TrecNvx4SectiontItemWithParseInfo_Attachments& AItem) { Buffer.push_back(AItem); }
    int32_t GetCount() const { return static_cast<int32_t>(Buffer.size()); }
    void Clear()
    {
        ClearRanges();
        Buffer.clear();
    }
};

// Reads one attachment line.
bool ABC_Parse_AttachmentsItem(const QString& Text, const TQkRange& Range,
                               TrecNvx4SectiontItemWithParseInfo_Attachments& Item, int32_t& EndIndex);
