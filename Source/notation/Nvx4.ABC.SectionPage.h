#pragma once
// The .Page section: the symbols that stand freely on a page, one a line:
// the kind keyword directly followed by the page position, "=", then the
// symbol's parameters separated by commas:
//
//     Memo@1,20.00,30.00 = 0.0, Memo1, AlignLeft, False, $FF000000, True, LineSpacingCoef1.00, 一段话
//     TitleBlock@2,15.00,10.00 = 180.0, {}, {我的歌}, {}, {}, {}, {}, {}, 0.0, 0.0, 16.0, 20.0, 16.0, 16.0, 20.0, $FF000000, True
//
// The page number is counted from 1 in the text and from 0 in the records.
// This unit holds the item record, the line, header, position and the two
// parameter readers, the writers and the section record of the document
// buffer; the symbols' records are in Nvx4.ABC.SymbolPageRecords.

#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolPageRecords.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.TextScan.h"

#include <QString>
#include <QStringList>

#include <vector>

// The kinds of page items ("Memo", "TitleBlock").
enum TNvx4SectionPageItemType : uint8_t { spitMemo, spitTitleBlock };

// The kind keywords, indexed by TNvx4SectionPageItemType.
const QStringList& ABC_SectionPageItemKeywords();

struct TrecNvx4SectionItem_Page_Header {
    TNvx4SectionPageItemType aType = spitMemo;
    TrecNvx4PagePos Location;

    void InitializeToMemo(const TrecNvx4PagePos& ALocation);
    void InitializeToTitleBlock(const TrecNvx4PagePos& ALocation);
    // A memo on the first page at (0, 0).
    void SetToDefaultForMemo() { InitializeToMemo(TrecNvx4PagePos()); }
    // The keyword and the position "@%d,%.2f,%.2f".
    QString ToABCText() const;
};

// One line of the section: the header and the record of its kind (only
// the one the header names means anything).
struct TrecNvx4SectionItem_Page {
    TrecNvx4SectionItem_Page_Header Header;
    TrecNvx4SymbolMemo Memo;
    TrecNvx4SymbolTitleBlock TitleBlock;

    bool IsMemo() const { return Header.aType == spitMemo; }
    bool IsTitleBlock() const { return Header.aType == spitTitleBlock; }
    // A default memo at the default position.
    void SetToDefaultForMemo();
    // "%s = %s" of the header and the symbol's text.
    QString ToABCText() const;
};

struct TrecNvx4SectiontItemWithParseInfo_Page {
    TrecNvx4SectionItem_Page Value;
    TrecNvx4ABCParseInfo_SymbolHeader ParseInfo;

    // The parse header invalid, a default memo.
    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_Memo {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolMemo Value;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_TitleBlock {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolTitleBlock Value;

    void SetToInvalid();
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

// One page line: the header before the first "=", then at least one
// parameter for the kind's reader. false for a line without "=" or
// parameters, a header that does not read or parameters the kind's reader
// refuses; Item keeps a default memo then. EndIndex at the reader's end.
bool ABC_Parse_PageItem(const QString& Text, const TQkRange& Range, TrecNvx4SectiontItemWithParseInfo_Page& Item,
                        int32_t& EndIndex);
// The kind keyword (any case, the longest) directly followed by a page
// position that fills the rest of the range. Appends the header, name and
// position tokens.
bool ABC_Parse_PageItemHeader(const QString& Text, const TQkRange& Range, TrecNvx4SectionItem_Page_Header& Header,
                              int32_t& EndIndex, TNvx4ABCTokenInfoItems& TokenItems);
// "@" page "," x "," y filling the range, at least six characters; the page
// counted from 1 (a page below 1 does not read) is stored from 0.
bool ABC_Parse_PageLocation(const QString& Text, const TQkRange& Range, TrecNvx4PagePos& Location,
                            int32_t& EndIndex);
// Width, font usage, alignment, frame and colour (all required), then
// optionally bAutoColor and "LineSpacingCoef" with a number, then the text
// to the end of the line, commas included; a blank text refuses the memo.
bool ABC_Parse_Memo(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_Memo& Info,
                    int32_t& EndIndex);
// Width, the seven title texts (one pair of braces removed, cut to 300
// characters), the seven line positions and the colour (all required), then
// bAutoColor (false when absent).
bool ABC_Parse_TitleBlock(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_TitleBlock& Info,
                          int32_t& EndIndex);
