/*
 * Turns two page records, a memo and a title block, into paths with bounds. One free function per
 * record does the whole layout: CalcBounds runs it with bOnlyCalc true and keeps the bounds,
 * CreateElements runs it with false and keeps the paths. Each run lays the record out afresh, so
 * measuring and drawing agree only while fonts and options stay the same between the two.
 */
#include "Nvx4.Symbol.Memo.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.TitleBlock.h"

namespace {

constexpr float MemoFramePenWidth = 0.2f;

TGPStringAlignment AlignOf(TNvx4TextAlignType AAlign)
{
    switch (AAlign) {
    case matCenter: return StringAlignmentCenter;
    case matFar: return StringAlignmentFar;
    default: return StringAlignmentNear;
    }
}

} // namespace

TNvx4SymbolPathes SymbolMemo_GetPathes(const TrecNvx4SymbolMemoPrivateOptions& AOptions, TGPRectF& ABounds,
                                       bool bOnlyCalc)
{
    // Reset first, so that a missing music font leaves a zero rectangle along with the empty list.
    ABounds = TGPRectF();
    TNvx4SymbolPathes items;
    TNvx4MusicFont* font = GMusicFont().get();
    if (!font)
        return items;
    // Needed in both modes because it fills ABounds, hence its place before the bOnlyCalc return;
    // the frame below is drawn from the same bounds.
    const IGPGraphicsPath text = TQkGDIPlusPath::CreateTextPath_MultiLines_WithLineSpacing(
        DestGraphics_Get(), font->GetFont(AOptions.FontUsage), ABC_UnescapeText(AOptions.ABCText), TGPPointF(0, 0),
        AOptions.LayoutWidth, AlignOf(AOptions.Align), ABounds, bOnlyCalc, AOptions.LineSpacingCoef);
    if (bOnlyCalc)
        return items;
    SymbolPathes_AddFill(items, text);
    // The frame follows ABounds as the text left it; the pen width is not added to the bounds
    // reported.
    if (AOptions.bWithFrame)
        SymbolPathes_AddStroke_Solid(items, TQkGDIPlusPath::CreateRect(ABounds), MemoFramePenWidth);
    return items;
}

TNvx4SymbolPathes SymbolTitleBlock_GetPathes(const TrecNvx4SymbolTitleBlock& ARec, TGPRectF& ABounds, bool bOnlyCalc)
{
    const float gap = GetApplicationOptions().General.GapForTitleBlock;
    // A LayoutWidth of 100 with a gap of 5 gives an area from x = 5 to x = 95, 90 wide.
    const TGPRectF layout(gap, 0, ARec.LayoutWidth - 2 * gap, 0);
    TNvx4TitleBlockLinePaths paths;
    TNvx4TitleBlockItemRects rects;
    TitleBlock_Layout(layout, ARec.TitleBuffer, ABounds, paths, bOnlyCalc, rects);
    TNvx4SymbolPathes items;
    if (bOnlyCalc)
        return items;
    for (const IGPGraphicsPath& path : paths)
        if (path)
            SymbolPathes_AddFill(items, path);
    return items;
}

// ---------------------------------------------------------------------------

TNvx4SymbolMemo::TNvx4SymbolMemo(const TrecNvx4SymbolMemo* APSymbolRec)
{
    // This default is a local, so Create has to copy what it is given; a kept pointer would dangle
    // after the constructor.
    TrecNvx4SymbolMemo rec;
    rec.SetToDefault();
    Create(APSymbolRec ? APSymbolRec : &rec);
}

TNvx4SymbolMemo::~TNvx4SymbolMemo() = default;

void TNvx4SymbolMemo::CalcBounds(TGPRectF& ABounds) { SymbolMemo_GetPathes(SymbolRec.PrivateOptions, ABounds, true); }

void TNvx4SymbolMemo::CreateElements()
{
    TGPRectF bounds;
    AddElementsFromSymbolPathes(SymbolMemo_GetPathes(SymbolRec.PrivateOptions, bounds, false));
}

TNvx4SymbolTitleBlock::TNvx4SymbolTitleBlock(const TrecNvx4SymbolTitleBlock* APSymbolRec)
{
    TrecNvx4SymbolTitleBlock rec;
    rec.SetToDefault();
    Create(APSymbolRec ? APSymbolRec : &rec);
}

TNvx4SymbolTitleBlock::~TNvx4SymbolTitleBlock() = default;

TrecNvx5MeterAndKeyAndTempo TNvx4SymbolTitleBlock::GetMeterAndKeyAndTempo() const
{
    return SymbolRec.TitleBuffer.GetMeterAndKeyAndTempo();
}

void TNvx4SymbolTitleBlock::CalcBounds(TGPRectF& ABounds) { SymbolTitleBlock_GetPathes(SymbolRec, ABounds, true); }

void TNvx4SymbolTitleBlock::CreateElements()
{
    TGPRectF bounds;
    AddElementsFromSymbolPathes(SymbolTitleBlock_GetPathes(SymbolRec, bounds, false));
}
