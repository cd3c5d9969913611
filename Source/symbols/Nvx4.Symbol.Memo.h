#pragma once
// The two symbols that stand freely on a page rather than in a voice: the
// memo (a text box of several lines in one font usage, aligned left, centred
// or right, optionally framed) and the title block placed as a page symbol
// (a copy of a song's title block laid out at any width). The model places
// them at their page positions; their geometry is relative to that
// position, the top-left of the text at (0, 0).
//
// The records and their text forms are in the notation
// (Nvx4.ABC.SymbolPageRecords). Millimetres, y down.

#include "Nvx4.ABC.SymbolPageRecords.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>

// The memo's text (escapes decoded) laid out in lines as fills, and with a
// frame the text's bounds as a stroke 0.2 mm wide; only ABounds with bOnlyCalc.
TNvx4SymbolPathes SymbolMemo_GetPathes(const TrecNvx4SymbolMemoPrivateOptions& AOptions, TGPRectF& ABounds,
                                       bool bOnlyCalc);
// The title buffer laid out from x = the application's title-block gap,
// LayoutWidth less twice that gap wide, every line's path as a fill;
// ABounds what the layout used (empty for an empty buffer).
TNvx4SymbolPathes SymbolTitleBlock_GetPathes(const TrecNvx4SymbolTitleBlock& ARec, TGPRectF& ABounds,
                                             bool bOnlyCalc);

class TNvx4SymbolMemo : public TNvx4SymbolOf<TrecNvx4SymbolMemo, sbstMemo> {
public:
    // Copies the record (a default memo for nullptr).
    explicit TNvx4SymbolMemo(const TrecNvx4SymbolMemo* APSymbolRec);
    ~TNvx4SymbolMemo() override;

protected:
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;
    bool RecordIsAutoColor() const override { return SymbolRec.PrivateOptions.bAutoColor; }
};
using PNvx4SymbolMemo = std::unique_ptr<TNvx4SymbolMemo>;

class TNvx4SymbolTitleBlock : public TNvx4SymbolOf<TrecNvx4SymbolTitleBlock, sbstTitleBlock> {
public:
    // Copies the record (a default title block for nullptr).
    explicit TNvx4SymbolTitleBlock(const TrecNvx4SymbolTitleBlock* APSymbolRec);
    ~TNvx4SymbolTitleBlock() override;

    // The meters, key and tempo its title buffer announces.
    TrecNvx5MeterAndKeyAndTempo GetMeterAndKeyAndTempo() const;

protected:
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;
};
using PNvx4SymbolTitleBlock = std::unique_ptr<TNvx4SymbolTitleBlock>;
