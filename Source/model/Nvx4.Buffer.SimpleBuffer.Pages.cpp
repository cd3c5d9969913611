// Pages: the layout driver, the paragraphs, the vertical extent and the
// baseline of every line, the move of each line to its margin, the cut of
// the one long column of lines into pages with their vertical
// justification; the title block at the top of page 0, the page symbols of
// the page section and the page title blocks that introduce a line.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Memo.h"
#include "Nvx4.TitleBlock.h"
#include "MyUtils.FineTimer.h"
#include "MyUtils.Prefetch.h"

#include <algorithm>

namespace {

// Each layout step leaves a mark on the compile's timer (the build marks it
// too), so that a measurement shows which step a large score waits on.
void MarkLayoutStep(const QString& AStep) { TQkFineTimer::Pause(0, AStep); }

// A line may end this much below the layout area and stay on its page (mm).
constexpr float PageOverflowEps = 0.5f;
// Moving the lines writes one cache line of each basic symbol and does
// little else: it asks for the symbols this many steps ahead, further than
// a walk that works on what it reads, so that many lines are on their way.
constexpr std::size_t MoveLinesPrefetchDistance = 32;
// A page title block introduces the first line whose baseline lies more
// than this below its middle (mm).
constexpr float PageTitleBlockAttachGap = 5.0f;

// The memo or title-block symbol of a page item and its page position.
PNvx4Symbol PageItem_CreateSymbol(const TrecNvx4SectiontItemWithParseInfo_Page& AItem, TrecNvx4PagePos& APagePos)
{
    const TrecNvx4SectionItem_Page& value = AItem.Value;
    APagePos = value.Header.Location;
    if (value.IsTitleBlock())
        return std::make_unique<TNvx4SymbolTitleBlock>(&value.TitleBlock);
    return std::make_unique<TNvx4SymbolMemo>(&value.Memo);
}

// The meter, key and tempo a page title block sets: those of its texts;
// invalid for another kind of page symbol.
TrecNvx5MeterAndKeyAndTempo PageTitleBlock_GetMeterAndKeyAndTempo(const TNvx4Symbol& ATitleBlock)
{
    if (const auto* block = Symbol_As<TNvx4SymbolTitleBlock>(&ATitleBlock))
        return block->GetMeterAndKeyAndTempo();
    TrecNvx5MeterAndKeyAndTempo value;
    value.SetToInvalid();
    return value;
}

} // namespace

// ===========================================================================
// The layout
// ===========================================================================

// Needs: every symbol of the three section steps. Writes: the spacing,
// lines, paragraphs, arcs, voltas, pages and the page positions of every
// symbol, in this order. Each basic symbol's total bounds are taken in the
// first walk and again only where what they join changes: where a line
// start takes in its lyrics' overhang, where a symbol's own bounds are
// updated, where an arc or volta is hung on it, and where its own bounds
// are computed on every request (an empty rectangle). So there is no
// whole-buffer bounds pass (GetAllSymbolBoundsInfo) before the spacing and
// before the line bounds: AutoSetAWCoef takes every symbol's total bounds
// one step ahead of its coefficient, and LineInfoArray_GetBounds_SingleLine
// takes them again for the symbols those walks could not keep current.
void TNvx4SimpleBuffer::LocateAllSymbols()
{
    TLocateTotals totals;
    totals.BoundsTotal.assign(static_cast<size_t>(Basic_GetCount()), TrecNvx4CalcInfo_BoundsInfo());
    totals.ArcsTop.assign(static_cast<size_t>(Basic_GetCount()), 0.0f);
    AutoSetAWCoef(totals);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-AutoSetAWCoef"));
    Lyric_CheckAllOcupy();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-Lyric_CheckAllOcupy"));
    // The indents and the justification of the paragraphs are the line
    // breaker's left ends and what it does with each line.
    GetParagraphRangeArray();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-GetParagraphRangeArray"));
    GetParagraphInfoArray();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-GetParagraphInfoArray"));
    std::vector<int32_t> boundsOnRequest;
    // Each basic symbol's position, in the row and then on its page: the
    // walks after the placing read it here rather than from the symbols.
    std::vector<TGPPointF> basicPositions;
    BreakJustifyAndPlaceLines(boundsOnRequest, basicPositions, totals);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-BreakJustifyAndPlaceLines"));
    LineInfoArray_GetBasicIndexRange();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-LineInfoArray_GetBasicIndexRange"));
    ParagraphInfoArray_GetLineIndexRange();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-ParagraphInfoArray_GetLineIndexRange"));
    CreateArcs(boundsOnRequest, basicPositions, totals);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-CreateArcs"));
    GetFangZiInfoArray(totals);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-GetFangZiInfoArray"));
    CreateFangZis(totals);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-CreateFangZis"));
    LineInfoArray_Get_VertOffset_FirstLyricLine();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-LineInfoArray_Get_VertOffset_FirstLyricLine"));
    AdjustLyricsVertPos(totals);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-AdjustLyricsVertPos"));
    LineInfoArray_GetBounds_SingleLine(boundsOnRequest, basicPositions, totals);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-LineInfoArray_GetBounds_SingleLine"));
    LineInfoArray_GetBaselineY();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-LineInfoArray_GetBaselineY"));
    std::vector<TLineMove> lineMoves;
    SingleLineToSinglePage(lineMoves);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-SingleLineToSinglePage"));
    GetPageRangeArray();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-GetPageRangeArray"));
    PageInfoArray_GetIndexRange();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-PageInfoArray_GetIndexRange"));
    SinglePageToMultiPage(lineMoves);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-SinglePageToMultiPage"));
    Basic_MoveLines(lineMoves, basicPositions);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-Basic_MoveLines"));
    ProcessAutoAlign_AttachBranches();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-ProcessAutoAlign_AttachBranches"));
    UpdateAllAttachSymbolsPos(basicPositions);
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-UpdateAllAttachSymbolsPos"));
    ProcessAutoAlign_WrappedAttachArcsAndFangZis();
    MarkLayoutStep(QStringLiteral("SimBuf.Locate-ProcessAutoAlign_WrappedAttachArcsAndFangZis"));
}

// ===========================================================================
// Paragraphs
// ===========================================================================

// Needs: the basic symbols. Writes: ParagraphRangeArray, each paragraph up
// to the first return at or after its start (inclusive) or to the last symbol.
void TNvx4SimpleBuffer::GetParagraphRangeArray()
{
    FLayout.ParagraphRangeArray.clear();
    int32_t start = 0;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        if (i < Basic_GetLast() && !Basic_IsReturn(i))
            continue;
        FLayout.ParagraphRangeArray.push_back(TQkRange::Create2(start, i));
        start = i + 1;
    }
}

// Needs: ParagraphRangeArray, the measures, the lines (before the lines
// are made, each paragraph's line range is invalid) and the store's
// returns. Writes: ParagraphInfoArray with the ranges and the options of
// each paragraph's closing return.
void TNvx4SimpleBuffer::GetParagraphInfoArray()
{
    FLayout.ParagraphInfoArray.clear();
    FLayout.ParagraphInfoArray.reserve(FLayout.ParagraphRangeArray.size());
    // The closing returns come in the order of the paragraphs.
    auto closing = FStore.BasicReturns.begin();
    for (const TQkRange& range : FLayout.ParagraphRangeArray) {
        TrecNvx4ParagraphInfoItem item;
        item.BasicIndexRange = range;
        item.MeasureIndexRange = GetMeasureRangeFromBasicIndexRange(range);
        item.LineIndexRange = GetLineRangeFromBasicIndexRange(range);
        while (closing != FStore.BasicReturns.end() && closing->BasicIndex < range.GetEndIndex())
            ++closing;
        const bool bClosedByReturn = closing != FStore.BasicReturns.end() && closing->BasicIndex == range.GetEndIndex();
        item.Options = bClosedByReturn ? closing->Options : TrecNvx4SymbolReturnPrivateOptions();
        FLayout.ParagraphInfoArray.push_back(item);
    }
}

// Needs: ParagraphInfoArray and the lines. Writes: each paragraph's line
// range, which GetParagraphInfoArray gave before there were lines; the
// rest of a paragraph's record stays, as what it comes from (the measures,
// the returns' options) does not change when the lines are made.
void TNvx4SimpleBuffer::ParagraphInfoArray_GetLineIndexRange()
{
    for (TrecNvx4ParagraphInfoItem& item : FLayout.ParagraphInfoArray)
        item.LineIndexRange = GetLineRangeFromBasicIndexRange(item.BasicIndexRange);
}

// ===========================================================================
// Lines in the column
// ===========================================================================

// Needs: the lines' bottoms. Writes: each line's VertOffset_FirstLyricLine,
// the score-to-lyric gap below the baseline or below the lowest symbol.
void TNvx4SimpleBuffer::LineInfoArray_Get_VertOffset_FirstLyricLine()
{
    const TrecNvx4DocOptions& options = GetDocOptions();
    const float gap = DigitHeightCoefToValue(options.Param_VertSpacing.GapCoef_Score_Lyric);
    for (TrecNvx4LineInfoItem& line : FLayout.LineInfoArray)
        line.VertOffset_FirstLyricLine =
            gap + (options.bFirstLineLyricGapYIsRelToBaseline ? 0 : line.VertOffset_BasicSymbol_Bottom);
}

// Needs: the total bounds (ATotals) and the positions in the one
// long row (APositions): the walk reads no symbol; and the symbols of the
// lines whose own bounds are computed on every request (AOnRequest), whose
// own bounds may have written their total bounds behind the array's back.
// Writes: each line's bounds, the union of its symbols' total
// bounds where they stand; the total bounds again of the symbols outside
// any line and of those in AOnRequest, which may have written their total
// bounds without their lyrics' width.
void TNvx4SimpleBuffer::LineInfoArray_GetBounds_SingleLine(const std::vector<int32_t>& AOnRequest,
                                                           const std::vector<TGPPointF>& APositions,
                                                           TLocateTotals& ATotals)
{
    for (int32_t i : AOnRequest)
        Basic_UpdateBoundsTotal(i, ATotals);
    int32_t next = 0;
    for (TrecNvx4LineInfoItem& line : FLayout.LineInfoArray) {
        for (; next < line.BasicIndexRange.StartIndex; ++next)
            Basic_UpdateBoundsTotal(next, ATotals);
        line.Bounds.SetToDefault();
        for (int32_t i = line.BasicIndexRange.StartIndex; i <= line.BasicIndexRange.GetEndIndex(); ++i) {
            TrecNvx4CalcInfo_BoundsInfo bounds = ATotals.BoundsTotal[i];
            bounds.MyOffset(APositions[i]);
            line.Bounds.MyUnion(bounds, false, false);
        }
        next = std::max(next, line.BasicIndexRange.GetEndIndex() + 1);
    }
    for (; next < Basic_GetCount(); ++next)
        Basic_UpdateBoundsTotal(next, ATotals);
}

// Needs: the lines' bounds on Y = 0 and FirstLineTop_Min. Writes: each
// line's BaselineY in one endless column: the first line's top touches
// FirstLineTop_Min, each next one stands the lyric-to-score gap below the
// line before (half of it beside an empty line, times the paragraph's gap
// after a paragraph's end).
void TNvx4SimpleBuffer::LineInfoArray_GetBaselineY()
{
    const float gap = DigitHeightCoefToValue(GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score);
    for (int32_t i = 0; i < Line_GetCount(); ++i) {
        TrecNvx4LineInfoItem& line = FLayout.LineInfoArray[i];
        if (i == 0) {
            line.BaselineY = FLayout.FirstLineTop_Min - line.GetBoundsTop();
            continue;
        }
        const TrecNvx4LineInfoItem& before = FLayout.LineInfoArray[i - 1];
        float g = gap;
        if (line.IsEmpty() || before.IsEmpty())
            g = gap * 0.5f;
        else if (before.bWithReturn)
            g = gap * Line_GetParagraphGapCoef(i - 1);
        line.BaselineY = before.BaselineY + before.GetBoundsBottom() + g - line.GetBoundsTop();
    }
}

// Needs: the baselines. Writes: the bounds of each line moved to its
// baseline and to the left margin, and that move of its symbols in AMoves:
// an indented paragraph's line has its first symbol's reference point at
// the margin plus the indent, any other line its left edge on the margin.
void TNvx4SimpleBuffer::SingleLineToSinglePage(std::vector<TLineMove>& AMoves)
{
    const float margin = GetDocOptions().Param_Paper.MarginLeft;
    AMoves.assign(FLayout.LineInfoArray.size(), TLineMove());
    for (int32_t i = 0; i < Line_GetCount(); ++i) {
        TrecNvx4LineInfoItem& line = FLayout.LineInfoArray[i];
        const TGPPointF offset(margin + Line_GetIndentGap(i) - line.Bounds.Layout.GetLeft(), line.BaselineY);
        AMoves[i].ToColumn = offset;
        line.Bounds.MyOffset(offset);
    }
}

// Each move is its own addition, as when the lines' symbols were moved
// once for the column and once for the page. The moves start from
// APositions (each basic symbol's position in the one row) and leave each
// symbol's final position there as well: the symbols are only written,
// each asked for ahead to be written.
void TNvx4SimpleBuffer::Basic_MoveLines(const std::vector<TLineMove>& AMoves, std::vector<TGPPointF>& APositions)
{
    const auto prefetch = [this](int32_t ABasicIndex) {
        const std::size_t ahead = static_cast<std::size_t>(ABasicIndex) + MoveLinesPrefetchDistance;
        if (ahead < FStore.BasicBuffer.size())
            Memory_PrefetchForWrite(&FStore.BasicBuffer[ahead]->GetPos());
    };
    for (int32_t i = 0; i < Line_GetCount(); ++i) {
        const TQkRange range = FLayout.LineInfoArray[i].BasicIndexRange;
        if (!Basic_CheckIndex(range))
            continue;
        const TLineMove& move = AMoves[i];
        const TGPPointF down(0, move.Down);
        for (int32_t b = range.StartIndex; b <= range.GetEndIndex(); ++b) {
            TGPPointF pos = PointF_Add(APositions[b], move.ToColumn);
            if (move.bDown)
                pos = PointF_Add(pos, down);
            prefetch(b);
            FStore.BasicBuffer[b]->SetPos(pos);
            APositions[b] = pos;
        }
    }
}

// ===========================================================================
// Pages
// ===========================================================================

// Needs: the lines in the column. Writes: PageRangeArray. A page takes
// lines until one ends more than 0.5 mm below the layout area (it starts
// the next page unless it stands alone), a paragraph with a page break
// ends, or the lines run out.
void TNvx4SimpleBuffer::GetPageRangeArray()
{
    FLayout.PageRangeArray.clear();
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const float height = paper.GetLayoutHeight();
    float top = paper.GetLayoutTop();
    int32_t first = 0;
    for (int32_t i = 0; i < Line_GetCount(); ++i) {
        const bool bOverflow = FLayout.LineInfoArray[i].GetBoundsBottom() - top > height + PageOverflowEps;
        const bool bBreak = Line_IsParagraphEnd(i) && Paragraph_GetPageBreak(GetParagraphIndexFromLineIndex(i));
        if (!bOverflow && !bBreak && i < Line_GetCount() - 1)
            continue;
        const int32_t last = bOverflow && i > first ? i - 1 : i;
        FLayout.PageRangeArray.push_back(TQkRange::Create2(first, last));
        first = last + 1;
        if (first < Line_GetCount())
            top = FLayout.LineInfoArray[first].GetBoundsTop();
        i = last;
    }
}

// Needs: PageRangeArray. Writes: PageInfoArray with each page's line,
// measure and basic ranges.
void TNvx4SimpleBuffer::PageInfoArray_GetIndexRange()
{
    FLayout.PageInfoArray.assign(FLayout.PageRangeArray.size(), TrecNvx4PageInfoItem());
    for (size_t p = 0; p < FLayout.PageRangeArray.size(); ++p) {
        TrecNvx4PageInfoItem& page = FLayout.PageInfoArray[p];
        page.LineIndexRange = FLayout.PageRangeArray[p];
        page.MeasureIndexRange = GetMeasureRangeFromLineIndexRange(page.LineIndexRange);
        page.BasicIndexRange = GetBasicIndexRangeFromLineRange(page.LineIndexRange);
    }
}

void TNvx4SimpleBuffer::Line_OffsetY(int32_t ALineIndex, float AOffsetY, TLineMove& AMove)
{
    AMove.Down = AOffsetY;
    AMove.bDown = true;
    FLayout.LineInfoArray[ALineIndex].BaselineY += AOffsetY;
    FLayout.LineInfoArray[ALineIndex].Bounds.MyOffsetY(AOffsetY);
}

// Needs: the pages' line ranges. Writes: every line moved onto its page
// (its symbols' move in AMoves): the lines of a later page up to the top of
// the layout area, and, where the page's last whole paragraph asks for it,
// the lines spread down over the free height (at most
// MaxFactorForFitHeight of what they use). On page 0 a title block lets its
// first line move down as well.
void TNvx4SimpleBuffer::SinglePageToMultiPage(std::vector<TLineMove>& AMoves)
{
    const TrecNvx4DocOptions& options = GetDocOptions();
    const TrecNvx4DocOptionsParam_Paper& paper = options.Param_Paper;
    for (int32_t p = 0; p < static_cast<int32_t>(FLayout.PageRangeArray.size()); ++p) {
        const int32_t f = FLayout.PageRangeArray[p].StartIndex;
        const int32_t l = FLayout.PageRangeArray[p].GetEndIndex();
        const int32_t n = l - f + 1;
        const bool bJustify = Paragraph_GetJustifyVert(Page_GetLastParagraph(p, true));
        const float used = FLayout.LineInfoArray[l].GetBoundsBottom() - FLayout.LineInfoArray[f].GetBoundsTop();
        const float avail = p == 0 ? paper.GetLayoutBottom() - FLayout.FirstLineTop_Min : paper.GetLayoutHeight();
        const float extra = std::min((options.Param_FitFactor.MaxFactorForFitHeight - 1) * used, avail - used);
        if (p == 0) {
            if (n == 1 || !bJustify)
                continue;
            const int32_t moving = FLayout.bWithTitleBlock ? n : n - 1;
            const float step = extra / static_cast<float>(moving);
            for (int32_t k = 1; k <= moving; ++k)
                Line_OffsetY(l - moving + k, static_cast<float>(k) * step, AMoves[l - moving + k]);
            continue;
        }
        const float shift = paper.GetLayoutTop() - FLayout.LineInfoArray[f].GetBoundsTop();
        const float step = n > 1 && bJustify ? extra / static_cast<float>(n - 1) : 0;
        for (int32_t k = 0; k < n; ++k)
            Line_OffsetY(f + k, shift + static_cast<float>(k) * step, AMoves[f + k]);
    }
    GetPageInfoArray();
}

// Needs: the lines on their pages. Writes: each page's bounds, the union
// of its lines' bounds.
void TNvx4SimpleBuffer::GetPageInfoArray()
{
    for (TrecNvx4PageInfoItem& page : FLayout.PageInfoArray) {
        page.Bounds.SetToDefault();
        for (int32_t line = page.LineIndexRange.StartIndex; line <= page.LineIndexRange.GetEndIndex(); ++line)
            page.Bounds.MyUnion(FLayout.LineInfoArray[line].Bounds, false, false);
    }
}

// ===========================================================================
// Title block
// ===========================================================================

// Needs: the document options and the title section. Writes: the title
// block's paths (one group per title line) and bounds, the bounds of each
// item, bWithTitleBlock and FirstLineTop_Min.
void TNvx4SimpleBuffer::CreateTitleBlock()
{
    TGPRectF used;
    TNvx4TitleBlockLinePaths paths;
    TNvx4TitleBlockItemRects items;
    const TrecNvx4DocOptions& options = GetDocOptions();
    TitleBlock_Layout(options.GetLayoutRectForTitleBlock(), FABCBuffer->Section_Title.Buffer, used, paths, false,
                      items);
    FLayout.TitleBlockBounds = used;
    FLayout.TitleItemsBoundsArray.assign(items.begin(), items.end());
    FLayout.TitleBlockPathes.clear();
    for (IGPGraphicsPath& path : paths)
        FLayout.TitleBlockPathes.push_back(path ? std::vector<IGPGraphicsPath>{std::move(path)}
                                                : std::vector<IGPGraphicsPath>{});
    FLayout.bWithTitleBlock = !FLayout.TitleBlockBounds.IsEmptyArea();

    const float top = options.Param_Paper.MarginTop;
    const float gap = DigitHeightCoefToValue(options.Param_VertSpacing.GapCoef_TitleBlock_Score);
    float height = options.TitleBlock_HeightForLayout;
    float below = gap;
    if (height == 0) {
        height = FLayout.bWithTitleBlock ? FLayout.TitleBlockBounds.GetBottom() - top : 0;
        below = FLayout.bWithTitleBlock ? gap : 0;
    }
    FLayout.FirstLineTop_Min = top + height + below;
}

// The title section's meters, key and tempo: its first meter (the default
// meter without one) and its first key and tempo.
TrecNvx4Meter TNvx4SimpleBuffer::GetFirstMeterFromTitleBlock() const { return FABCBuffer->Section_Title.GetFirstMeter(); }

TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::GetMeterAndKeyAndTempo_FromTitleBlock() const
{
    return FABCBuffer->Section_Title.GetMeterAndKeyAndTempo();
}

// ===========================================================================
// Page symbols
// ===========================================================================

// Needs: the page section. Writes: the page buffer, each symbol at its page
// position with its buffer index and text origin.
void TNvx4SimpleBuffer::PageBuffer_CreateAll()
{
    const auto& items = FABCBuffer->Section_Page.Buffer;
    for (int32_t k = 0; k < static_cast<int32_t>(items.size()); ++k) {
        TrecNvx4PagePos pagePos;
        PNvx4Symbol symbol = PageItem_CreateSymbol(items[k], pagePos);
        if (!symbol)
            continue;
        symbol->Update(true);
        symbol->SetPos(pagePos.PosAtPage);
        TNvx4Symbol& added = *symbol;
        const int32_t index = PageBuffer_AddItem(std::move(symbol));
        added.CalcInfo.SymbolBufferIndex.InitializeToPage(index);
        added.CalcInfo.SymbolABCTextInfo.InitializeForPage(k);
    }
}

int32_t TNvx4SimpleBuffer::PageBuffer_AddItem(PNvx4Symbol AItem)
{
    FStore.PageBuffer.push_back(std::move(AItem));
    return PageBuffer_GetLast();
}

void TNvx4SimpleBuffer::PageBuffer_Clear() { FStore.PageBuffer.clear(); }

bool TNvx4SimpleBuffer::PageBuffer_CheckIndex(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < PageBuffer_GetCount();
}

const TNvx4Symbol* TNvx4SimpleBuffer::PageBuffer_GetSymbol(int32_t AIndex) const
{
    return PageBuffer_CheckIndex(AIndex) ? FStore.PageBuffer[AIndex].get() : nullptr;
}

TNvx4SymbolType TNvx4SimpleBuffer::PageBuffer_GetSymbolType(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = PageBuffer_GetSymbol(AIndex);
    return symbol ? symbol->GetSymbolType() : sbstNone;
}

TrecNvx4PagePos TNvx4SimpleBuffer::PageBuffer_GetPageLocation(int32_t AIndex) const
{
    TrecNvx4PagePos location;
    location.SetToInvalid();
    const TNvx4Symbol* symbol = PageBuffer_GetSymbol(AIndex);
    if (!symbol || symbol->CalcInfo.SymbolABCTextInfo.aType != spwabtSectionPage)
        return location;
    const int32_t item = symbol->CalcInfo.SymbolABCTextInfo.SectionPage_BufferIndex();
    const auto& items = FABCBuffer->Section_Page.Buffer;
    return item >= 0 && item < static_cast<int32_t>(items.size()) ? items[item].Value.Header.Location : location;
}

std::vector<int32_t> TNvx4SimpleBuffer::PageBuffer_GetAllPageSymbolsAtPage(int32_t APageIndex) const
{
    std::vector<int32_t> result;
    if (!Page_CheckIndex(APageIndex))
        return result;
    for (int32_t i = 0; i < PageBuffer_GetCount(); ++i)
        if (PageBuffer_GetPageIndex(i) == APageIndex)
            result.push_back(i);
    return result;
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::Page_GetSymbolBounds_RectAtPage(int32_t AIndex) const
{
    TrecNvx4RectAtPage rect;
    const int32_t page = PageBuffer_GetPageIndex(AIndex);
    if (page >= 0)
        rect.Initialize(page, FStore.PageBuffer[AIndex]->GetBoundsWithPos());
    return rect;
}

// ===========================================================================
// Page title blocks
// ===========================================================================

// Only the first line far enough below the block is looked at: a block
// over music introduces nothing.
int32_t TNvx4SimpleBuffer::GetAttachPosForPageTitleBlock(int32_t APageTitleBlock) const
{
    if (!PageBuffer_IsTitleBlock(APageTitleBlock))
        return -1;
    const TQkRange lines = Page_GetLineIndexRange(PageBuffer_GetPageIndex(APageTitleBlock));
    if (!Line_CheckIndex(lines))
        return -1;
    const TGPRectF bounds = FStore.PageBuffer[APageTitleBlock]->GetBoundsWithPos();
    const float middle = bounds.GetTop() + bounds.Height / 2;
    for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line) {
        if (Line_GetLineBaseY(line) - middle <= PageTitleBlockAttachGap)
            continue;
        const int32_t first = Line_GetFirstBasicIndex(line);
        return Basic_IsReturn(first) ? first : -1;
    }
    return -1;
}

std::vector<TrecNvx5PageTitleBlockInfoItem_WithAttachPos> TNvx4SimpleBuffer::GetPageTitleBlockInfoArray_WithAttachPos() const
{
    std::vector<TrecNvx5PageTitleBlockInfoItem_WithAttachPos> result;
    for (int32_t i = 0; i < PageBuffer_GetCount(); ++i) {
        const int32_t attach = GetAttachPosForPageTitleBlock(i);
        if (attach < 0)
            continue;
        TrecNvx5PageTitleBlockInfoItem_WithAttachPos item;
        item.PageBufferIndex = i;
        item.AttachPos_BasicIndex = attach;
        item.AttachPos_LineIndex = GetLineIndexFromBasicIndex(attach);
        item.MeterAndKeyAndTempo = PageTitleBlock_GetMeterAndKeyAndTempo(*FStore.PageBuffer[i]);
        result.push_back(item);
    }
    return result;
}

// Needs: the pages laid out and the page symbols placed. Writes: the page
// title blocks that introduce a line, with the meter, key and tempo they set.
void TNvx4SimpleBuffer::Update_PageTitleBlockInfoArray_WithAttachPos()
{
    FLayout.PageTitleBlockInfoArray_WithAttachPos = GetPageTitleBlockInfoArray_WithAttachPos();
}
