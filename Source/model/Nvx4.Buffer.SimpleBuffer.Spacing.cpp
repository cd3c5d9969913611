// Spacing: the bounds every basic symbol takes up with what hangs on it,
// the automatic advance widths of the voice, the width sums that the line
// breaker, the justification, the pages and the spacing planners share,
// and the placing of the symbols from left to right. The width sums are
// computed when asked, each linear in its range.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.HorzSpacing.h"
#include "Nvx4.Symbol.Prefetch.h"

#include <algorithm>

namespace {

// A lyric reaching left of a range widens its left end from this much on (mm).
constexpr float LyricOverhangEps = 0.01f;

// A symbol computes an own rectangle this small anew on every request (and
// a note then writes its total bounds as well).
bool OwnBoundsComputedOnRequest(const TGPRectF& ABounds)
{
    return ABounds.Width <= GPRectEpsilon || ABounds.Height <= GPRectEpsilon;
}

} // namespace

// ===========================================================================
// Bounds
// ===========================================================================

// Whether a lyric takes up width was decided when it was hung on its note
// (its bounds join the list only vertically when it does not), so the lists
// join here in both directions.
void TNvx4SimpleBuffer::Basic_UpdateBoundsTotal(int32_t AIndex, TLocateTotals& ATotals)
{
    TNvx4Symbol& symbol = *FStore.BasicBuffer[AIndex];
    symbol.Update_Bounds_Total(true);
    ATotals.BoundsTotal[AIndex] = symbol.CalcInfo.Bounds_Total;
    ATotals.ArcsTop[AIndex] = symbol.GetArcsTop();
}

// ===========================================================================
// Automatic advance widths
// ===========================================================================

float TNvx4SimpleBuffer::_AutoGetAWCoef(const TrecNvx4HorzSpacingInfoForGetAW& APHorzSpacingInfoForGetAW)
{
    return HorzSpacing_AutoGetAWCoef(APHorzSpacingInfoForGetAW);
}

// Needs: each basic symbol's own bounds, its attached symbols' lists, the
// durations and full-beat flags. Writes: every basic symbol's total bounds
// and coefficient, in one walk: a coefficient reads the total bounds and
// spacing facts of its symbol and of the next, so each symbol's are taken
// one step ahead, once. A locked coefficient is set again (which respaces a
// note's right lines) and never changed by the marker rules; a marker may
// change its predecessor's coefficient after that was set (which changes
// none of the facts).
void TNvx4SimpleBuffer::AutoSetAWCoef(TLocateTotals& ATotals)
{
    TrecNvx4HorzSpacingSymbolFacts facts;
    TrecNvx4HorzSpacingSymbolFacts next;
    // Symbol i with its facts and those of the next (none for the last).
    const auto space = [&](int32_t i, const TrecNvx4HorzSpacingSymbolFacts* ANext) {
        TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
        if (symbol.GetAWCoefIsLocked()) {
            symbol.SetAWCoef(symbol.GetAWCoef());
            return;
        }
        TrecNvx4HorzSpacingInfoForGetAW info;
        info.InitializeFromFacts(facts, ANext);
        HorzSpacing_AutoSetAWCoef(Basic_GetWritableSymbol(i - 1), symbol, Basic_GetWritableSymbol(i + 1), info);
    };
    // Step j takes symbol j's bounds and facts, then spaces symbol j - 1.
    const uint16_t parts = sptHead | sptLayoutFacts | sptRecordHead;
    Symbols_Walk(FStore.BasicBuffer, 0, FStore.BasicBuffer.size(), parts, [&](std::size_t AIndex) {
        const auto j = static_cast<int32_t>(AIndex);
        facts = next;
        Basic_UpdateBoundsTotal(j, ATotals);
        next.ReadFromSymbol(*FStore.BasicBuffer[AIndex]);
        if (j > 0)
            space(j - 1, &next);
    });
    if (Basic_GetCount() > 0) {
        facts = next;
        space(Basic_GetLast(), nullptr);
    }
}

// ===========================================================================
// Width sums
// ===========================================================================

float TNvx4SimpleBuffer::_GetAWCoefSum(const TQkRange& ABasicIndexRange) const
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return 0;
    float sum = 0;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i)
        sum += FStore.BasicBuffer[i]->GetAWCoef();
    return sum;
}

int32_t TNvx4SimpleBuffer::Lyric_FindBasicIndexWithLyric(const TQkRange& ABasicIndexRange, bool bBackward) const
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return -1;
    const int32_t first = ABasicIndexRange.StartIndex;
    const int32_t last = ABasicIndexRange.GetEndIndex();
    for (int32_t k = 0; k <= last - first; ++k) {
        const int32_t i = bBackward ? last - k : first + k;
        if (FStore.BasicBuffer[i]->WithLyric())
            return i;
    }
    return -1;
}

// How far the range's first lyric sticks out before the range's start:
// minus its left edge less the advance widths of the symbols before its
// note; 0 without a lyric.
float TNvx4SimpleBuffer::_GetLyricOverhang_Range(const TQkRange& ABasicIndexRange) const
{
    const int32_t withLyric = Lyric_FindBasicIndexWithLyric(ABasicIndexRange, false);
    if (withLyric < 0)
        return 0;
    float before = 0;
    for (int32_t i = ABasicIndexRange.StartIndex; i < withLyric; ++i)
        before += FStore.BasicBuffer[i]->GetAW();
    return -FStore.BasicBuffer[withLyric]->GetLyricBounds().GetLeft() - before;
}

float TNvx4SimpleBuffer::_GetLeftWidthPlusRightWidth_Range(const TQkRange& ABasicIndexRange) const
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return 0;
    const float right = FStore.BasicBuffer[ABasicIndexRange.GetEndIndex()]->GetRightWidth();
    float indent = 0;
    if (Paragraph_IsWithIndent(GetParagraphIndexFromBasicIndex(ABasicIndexRange.StartIndex), indent))
        return indent + right;
    const float leftWidth = FStore.BasicBuffer[ABasicIndexRange.StartIndex]->GetLeftWidth();
    const float overhang = _GetLyricOverhang_Range(ABasicIndexRange);
    return (overhang - leftWidth > LyricOverhangEps ? overhang : leftWidth) + right;
}

// The first symbol's bounds reach out to the overhang, so that its left
// width (and the line's left edge) says so from now on.
void TNvx4SimpleBuffer::TakeInLyricOverhang(const TQkRange& ABasicIndexRange, TLocateTotals& ATotals)
{
    float indent = 0;
    if (!Basic_CheckIndex(ABasicIndexRange) ||
        Paragraph_IsWithIndent(GetParagraphIndexFromBasicIndex(ABasicIndexRange.StartIndex), indent))
        return;
    TNvx4Symbol& first = *FStore.BasicBuffer[ABasicIndexRange.StartIndex];
    const float extra = _GetLyricOverhang_Range(ABasicIndexRange) - first.GetLeftWidth();
    if (extra <= LyricOverhangEps)
        return;
    first.CalcInfo.ExtraBoundsForLyric_Left += extra;
    Basic_UpdateBoundsTotal(ABasicIndexRange.StartIndex, ATotals);
}

float TNvx4SimpleBuffer::_GetTotalWidth_Range(const TQkRange& ABasicIndexRange) const
{
    float fixed = 0;
    return _GetTotalAndFixedWidth_Range(ABasicIndexRange, true, fixed);
}

float TNvx4SimpleBuffer::_GetTotalAndFixedWidth_Range(const TQkRange& ABasicIndexRange, bool bIgnoreLockedAW,
                                                      float& AFixedWidth) const
{
    AFixedWidth = 0;
    if (!Basic_CheckIndex(ABasicIndexRange))
        return 0;
    float width = _GetLeftWidthPlusRightWidth_Range(ABasicIndexRange);
    AFixedWidth = width;
    for (int32_t i = ABasicIndexRange.StartIndex; i < ABasicIndexRange.GetEndIndex(); ++i) {
        const TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
        const float aw = symbol.GetAW();
        width += aw;
        if (!bIgnoreLockedAW && symbol.GetAWCoefIsLocked())
            AFixedWidth += aw;
    }
    return width;
}

float TNvx4SimpleBuffer::_GetTotalWidthFromMeasureIndexRange(const TQkRange& AMeasureIndexRange) const
{
    return _GetTotalWidth_Range(GetBasicIndexRangeFromMeasureRange(AMeasureIndexRange));
}

float TNvx4SimpleBuffer::_GetTotalFixedWidth_Range(const TQkRange& ABasicIndexRange, bool bIgnoreLockedAW) const
{
    float fixed = 0;
    _GetTotalAndFixedWidth_Range(ABasicIndexRange, bIgnoreLockedAW, fixed);
    return fixed;
}

float TNvx4SimpleBuffer::Layout_GetTotalWidth(int32_t ALineIndex) const
{
    return _GetTotalWidth_Range(Line_GetBasicIndexRange_NoReturn(ALineIndex));
}

float TNvx4SimpleBuffer::Layout_GetFixedWidth(int32_t ALineIndex) const
{
    return _GetTotalFixedWidth_Range(Line_GetBasicIndexRange_NoReturn(ALineIndex),
                                     GetDocOptions().HorzSpacing_IgnoreLockedAWCoef);
}

float TNvx4SimpleBuffer::Layout_GetLineGapX_Measure(int32_t MeasureIndex) const
{
    const TNvx4Symbol* last = Basic_GetSymbol(Measure_GetLastBasicIndex(MeasureIndex));
    return last ? GetDocOptions().Param_Paper.GetLayoutRight() - last->GetRightPos_Total() : 0;
}

float TNvx4SimpleBuffer::Layout_GetLineGapX_Line(int32_t LineIndex) const
{
    const TQkRange measures = Line_GetMeasureRange(LineIndex);
    return measures.IsNonEmpty() ? Layout_GetLineGapX_Measure(measures.GetEndIndex()) : 0;
}

float TNvx4SimpleBuffer::Layout_GetLineRight(int32_t LineIndex) const
{
    return GetDocOptions().Param_Paper.GetLayoutRight() - Layout_GetLineGapX_Line(LineIndex);
}

float TNvx4SimpleBuffer::Layout_GetLineLeft(int32_t LineIndex) const { return Line_GetLineRect(LineIndex).GetLeft(); }

float TNvx4SimpleBuffer::Layout_GetMeasureFixedWidth_NoLeftWidthAndRightWidth(const TQkRange& MeasureRange,
                                                                              bool bIgnoreLockedAWCoef) const
{
    if (bIgnoreLockedAWCoef || !MeasureRangeIsAtSameLine(MeasureRange))
        return 0;
    const TQkRange range = GetBasicIndexRangeFromMeasureRange(MeasureRange);
    const int32_t from = MeasureRange_AtLineStart(MeasureRange) ? range.StartIndex : range.StartIndex - 1;
    float width = 0;
    for (int32_t i = std::max(from, 0); i < range.GetEndIndex(); ++i)
        if (FStore.BasicBuffer[i]->GetAWCoefIsLocked())
            width += FStore.BasicBuffer[i]->GetAW();
    return width;
}

float TNvx4SimpleBuffer::Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(const TQkRange& MeasureRange) const
{
    if (!MeasureRangeIsAtSameLine(MeasureRange))
        return 0;
    const TQkRange range = GetBasicIndexRangeFromMeasureRange(MeasureRange);
    const int32_t from = MeasureRange_AtLineStart(MeasureRange) ? range.StartIndex : range.StartIndex - 1;
    const TNvx4Symbol* start = Basic_GetSymbol(from);
    return start ? FStore.BasicBuffer[range.GetEndIndex()]->GetPos().X - start->GetPos().X : 0;
}

// ===========================================================================
// Placing
// ===========================================================================

// Needs: the advance widths of the symbols up to line ALineIndex's end (or
// of all, for -1) and that line. Writes, from the pen on: the own and total
// bounds of every basic symbol whose record changed since they were
// computed (their paths follow when they are drawn), its position in the
// one row (the pen moves on by its advance width, and keeps it), and the line's
// VertOffset_BasicSymbol_Top (at most 0) and _Bottom (at least 0) from its
// symbols' own bounds; the pages move each line to its place. AOnRequest
// gets the line's symbols whose own bounds are computed on every request.
void TNvx4SimpleBuffer::Basic_UpdateSymbolsAndHorzPosFromAW(TRowPen& APen, int32_t ALineIndex,
                                                            std::vector<int32_t>& AOnRequest, TLocateTotals& ATotals)
{
    TrecNvx4LineInfoItem* line = ALineIndex >= 0 ? &FLayout.LineInfoArray[ALineIndex] : nullptr;
    const int32_t last = line ? line->BasicIndexRange.GetEndIndex() : Basic_GetLast();
    if (line) {
        line->VertOffset_BasicSymbol_Top = 0;
        line->VertOffset_BasicSymbol_Bottom = 0;
    }
    for (; APen.Next <= last; ++APen.Next) {
        const int32_t i = APen.Next;
        TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
        if (symbol.GetNeedUpdate()) {
            symbol.Update(false);
            Basic_UpdateBoundsTotal(i, ATotals);
        }
        symbol.SetPos(APen.Pos);
        APen.Positions.push_back(APen.Pos);
        APen.Pos.X += symbol.GetAW();
        if (!line || i < line->BasicIndexRange.StartIndex)
            continue;
        const TGPRectF bounds = symbol.GetBounds();
        if (OwnBoundsComputedOnRequest(bounds))
            AOnRequest.push_back(i);
        line->VertOffset_BasicSymbol_Top = std::min(line->VertOffset_BasicSymbol_Top, bounds.GetTop());
        line->VertOffset_BasicSymbol_Bottom = std::max(line->VertOffset_BasicSymbol_Bottom, bounds.GetBottom());
    }
}

// Needs: the basic symbols' page positions in ABasicPositions. Writes: each
// attached symbol's position, at its basic symbol's position and its attach
// offset. The walk reads no basic symbol: only the entries, and it writes
// one cache line of each attached symbol.
void TNvx4SimpleBuffer::UpdateAllAttachSymbolsPos(const std::vector<TGPPointF>& ABasicPositions)
{
    for (const TrecNvx4AttachBufferItem& entry : FStore.AttachBuffer)
        if (entry.Symbol && Basic_CheckIndex(entry.SourceIndex))
            entry.Symbol->SetPos(PointF_Add(ABasicPositions[entry.SourceIndex], entry.AttachOffset));
}
