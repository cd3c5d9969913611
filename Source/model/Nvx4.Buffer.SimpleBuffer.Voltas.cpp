// Voltas of the voice (the brackets over the measures of one ending of a
// repeat), written as a mark on the barline where they begin: the info item
// of each volta from the measures' barlines, the pieces it is drawn in when
// it crosses a line end, the height of the voltas of one line above its
// arcs, and their symbols. Also the attached voltas and arcs of the
// attachments section whose wrapped halves are stretched to their lines'
// ends once every position is final. Every pass is linear: voltas never
// overlap, so each line is visited with the voltas on it in order.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachArc.h"
#include "Nvx4.Symbol.AttachFangZi.h"
#include "Nvx4.Symbol.Barline.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace {

// One piece of a volta on one line, for the pass that sets their heights.
struct TFangZiPiece {
    int32_t Item = 0;
    int32_t Line = 0;
    // lscsFull, lscsLeft or lscsRight.
    TNvx4LineSymbolContinueStyle Part = lscsFull;
    TQkRange Range;
};

const TNvx4SymbolBarline* AsBarline(const TNvx4Symbol* ASymbol) { return Symbol_As<TNvx4SymbolBarline>(ASymbol); }

// Where a volta piece starts on its first symbol (page X): the left edge of
// its bounds, or on a barline the barline's volta offset, the second one
// when another volta ends there.
float PieceStartX(const TNvx4Symbol& AFirst, bool bOtherEndsHere, float ADigitWidth)
{
    const TNvx4SymbolBarline* barline = AsBarline(&AFirst);
    if (!barline)
        return AFirst.GetBoundsWithPos().GetLeft();
    const float coef = bOtherEndsHere ? barline->GetFangZiOffsetCoefX2() : barline->GetFangZiOffsetCoefX0();
    return AFirst.GetPos().X + coef * ADigitWidth;
}

// Where it ends on its last symbol: the right edge, or on a barline its
// volta offset, the first variant when another volta starts there.
float PieceEndX(const TNvx4Symbol& ALast, bool bOtherStartsHere, float ADigitWidth)
{
    const TNvx4SymbolBarline* barline = AsBarline(&ALast);
    if (!barline)
        return ALast.GetBoundsWithPos().GetRight();
    const float coef = bOtherStartsHere ? barline->GetFangZiOffsetCoefX1() : barline->GetFangZiOffsetCoefX0();
    return ALast.GetPos().X + coef * ADigitWidth;
}

} // namespace

// ===========================================================================
// Volta items
// ===========================================================================

int32_t TNvx4SimpleBuffer::_LeftFangZi_GetEndPos(int32_t MeasureStart, int32_t ALine,
                                                 TNvx4FangZiContinueType_Left AContinueType) const
{
    const int32_t lineLast = Line_GetLastBasicIndexExcludeReturn(ALine);
    if (lineLast < 0)
        return -1;
    int32_t measure = -1;
    if (AContinueType == fzctlOneMeasure)
        measure = MeasureStart;
    else if (AContinueType == fzctlTwoMeasure)
        measure = MeasureStart + 1;
    if (measure < 0 || GetLineIndexFromMeasureIndex(measure, ALine) != ALine ||
        FLayout.LineInfoArray[ALine].MeasureIndexRange.GetEndIndex() == measure)
        return lineLast;
    return Measure_GetLastBasicIndex(measure);
}

int32_t TNvx4SimpleBuffer::_RightFangZi_GetStartPos(int32_t MeasureEnd, int32_t ALine,
                                                    TNvx4FangZiContinueType_Right AContinueType) const
{
    if (AContinueType == fzctrNone)
        return -1;
    const int32_t lineFirst = Line_IsEmpty(ALine) ? -1 : Line_GetFirstBasicIndex(ALine);
    if (lineFirst < 0)
        return -1;
    int32_t measure = -1;
    if (AContinueType == fzctrOneMeasure)
        measure = MeasureEnd;
    else if (AContinueType == fzctrTwoMeasure)
        measure = MeasureEnd - 1;
    if (measure < 0 || GetLineIndexFromMeasureIndex(measure, ALine) != ALine ||
        FLayout.LineInfoArray[ALine].MeasureIndexRange.StartIndex == measure)
        return lineFirst;
    return Measure_GetFirstBasicIndex(measure);
}

// The measures a barline with a volta mark opens, in order, with the
// barline: a measure's own left barline opens it, else the barline closing
// the measure before (the first measure is opened by none). The marks come
// in order: each one's measure is walked to from the one before.
std::vector<std::pair<int32_t, int32_t>> TNvx4SimpleBuffer::FangZi_GetOpenedMeasures() const
{
    std::vector<std::pair<int32_t, int32_t>> opened;
    opened.reserve(FStore.BasicFangZiMarkCarriers.size());
    int32_t from = 0;
    for (const int32_t barline : FStore.BasicFangZiMarkCarriers) {
        const int32_t m = GetMeasureIndexFromBasicIndex(barline, from);
        if (m < 0)
            continue;
        from = m;
        if (m >= 1 && Measure_GetLeftBarline(m) == barline)
            opened.emplace_back(m, barline);
        if (m + 1 < Measure_GetCount() && Measure_GetRightBarline(m) == barline && Measure_GetLeftBarline(m + 1) < 0)
            opened.emplace_back(m + 1, barline);
    }
    return opened;
}

// Needs: the lines, the measures, the volta marks of the barlines and the
// arc symbols (their tops in ATotals). Writes: FangZiInfoArray. The
// voltas come in order and never overlap: their measures and lines are
// walked to from the previous volta's.
void TNvx4SimpleBuffer::GetFangZiInfoArray(const TLocateTotals& ATotals)
{
    FLayout.FangZiInfoArray.clear();
    // 1. A volta opens at a barline with a volta mark and closes at the
    // first barline from there on that may end one, unless another mark
    // opens a volta first; a measure without an opening barline neither
    // opens nor closes one. Only the barlines with a mark and those after
    // them up to a closing one are read.
    const auto withOpening = [this](int32_t AMeasure) {
        return Measure_GetLeftBarline(AMeasure) >= 0 || Measure_GetRightBarline(AMeasure - 1) >= 0;
    };
    const std::vector<std::pair<int32_t, int32_t>> opened = FangZi_GetOpenedMeasures();
    FLayout.FangZiInfoArray.reserve(opened.size());
    for (size_t k = 0; k < opened.size(); ++k) {
        const auto [first, barline] = opened[k];
        const int32_t before = k + 1 < opened.size() ? opened[k + 1].first : Measure_GetCount();
        for (int32_t m = first; m < before; ++m) {
            if (m > first && !withOpening(m))
                continue;
            // The kept symbol types tell a barline: its kind is not read.
            const int32_t right = Measure_GetRightBarline(m);
            if (right < 0 ||
                !static_cast<const TNvx4SymbolBarline*>(FStore.BasicBuffer[right].get())->CanEndWithFangZi())
                continue;
            TrecNvx4FangZiInfoItem item;
            item.MeasureIndexRange = TQkRange::Create2(first, m);
            item.Text_ABC = FStore.BasicBuffer[barline]->BasicInfo().ABCAttachmentsInfo.FangZiInfo.FangeZiText;
            FLayout.FangZiInfoArray.push_back(std::move(item));
            break;
        }
    }
    // 2. Ranges, and the pieces of a volta over a line end.
    int32_t firstLine = 0;
    for (TrecNvx4FangZiInfoItem& item : FLayout.FangZiInfoArray) {
        const int32_t first = item.MeasureIndexRange.StartIndex;
        const int32_t last = item.MeasureIndexRange.GetEndIndex();
        const int32_t lineFirst = GetLineIndexFromMeasureIndex(first, firstLine);
        const int32_t lineLast = GetLineIndexFromMeasureIndex(last, std::max(lineFirst, firstLine));
        firstLine = std::max(lineFirst, firstLine);
        item.bWrap = lineFirst != lineLast;
        item.bFangZiStartIsAtLineStart =
            lineFirst >= 0 && FLayout.LineInfoArray[lineFirst].MeasureIndexRange.StartIndex == first;
        item.bFangZiEndIsAtLineEnd =
            lineLast >= 0 && FLayout.LineInfoArray[lineLast].MeasureIndexRange.GetEndIndex() == last;
        const int32_t start =
            item.bFangZiStartIsAtLineStart ? Measure_GetFirstBasicIndex(first) : Measure_GetLastBasicIndex(first - 1);
        item.BasicIndexRange_Full = TQkRange::Create2(start, Measure_GetLastBasicIndex(last));
        item.BasicIndexRange_Left.SetToInvalid();
        item.BasicIndexRange_Right.SetToInvalid();
        if (!item.bWrap)
            continue;
        const TrecNvx4FangZiTextInfo info = TrecNvx4SymbolFangZi::GetInfoFromABCText(item.Text_ABC);
        const int32_t leftEnd = _LeftFangZi_GetEndPos(first, lineFirst, info.ContinueType_Left);
        if (leftEnd >= start)
            item.BasicIndexRange_Left = TQkRange::Create2(start, leftEnd);
        const int32_t rightStart = _RightFangZi_GetStartPos(last, lineLast, info.ContinueType_Right);
        if (rightStart >= 0 && rightStart <= item.BasicIndexRange_Full.GetEndIndex())
            item.BasicIndexRange_Right = TQkRange::Create2(rightStart, item.BasicIndexRange_Full.GetEndIndex());
    }
    // 3. The pieces line by line: one height over the arcs of all of them,
    // and whether each meets a neighbour.
    std::vector<TFangZiPiece> pieces;
    // A wrapped volta has two pieces.
    pieces.reserve(2 * FLayout.FangZiInfoArray.size());
    int32_t startLine = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(FLayout.FangZiInfoArray.size()); ++k) {
        const TrecNvx4FangZiInfoItem& item = FLayout.FangZiInfoArray[k];
        const int32_t lineStart = GetLineIndexFromBasicIndex(item.BasicIndexRange_Full.StartIndex, startLine);
        startLine = std::max(lineStart, startLine);
        if (!item.bWrap) {
            pieces.push_back({k, lineStart, lscsFull, item.BasicIndexRange_Full});
            continue;
        }
        if (item.BasicIndexRange_Left.IsNonEmpty())
            pieces.push_back({k, lineStart, lscsLeft, item.BasicIndexRange_Left});
        if (item.BasicIndexRange_Right.IsNonEmpty())
            pieces.push_back({k, GetLineIndexFromBasicIndex(item.BasicIndexRange_Right.StartIndex, startLine),
                              lscsRight, item.BasicIndexRange_Right});
    }
    // Without any attached volta, no symbol's list is read.
    const bool bAnyAttachedVoltas = FStore.AttachFangZisLinkedCount > 0;
    // The highest top over the arcs of a piece's symbols, at most 0.
    const auto arcsTop = [&](const TQkRange& ARange) {
        float top = 0;
        if (Basic_CheckIndex(ARange))
            for (int32_t i = ARange.StartIndex; i <= ARange.GetEndIndex(); ++i)
                top = std::min(top, ATotals.ArcsTop[i]);
        return top;
    };
    for (size_t from = 0; from < pieces.size();) {
        size_t to = from;
        float top = 0;
        while (to < pieces.size() && pieces[to].Line == pieces[from].Line) {
            top = std::min(top, arcsTop(pieces[to].Range));
            ++to;
        }
        for (size_t p = from; p < to; ++p) {
            const TFangZiPiece& piece = pieces[p];
            TrecNvx4FangZiInfoItem& item = FLayout.FangZiInfoArray[piece.Item];
            const bool bPrevMeets = p > from && pieces[p - 1].Range.GetEndIndex() == piece.Range.StartIndex;
            const bool bNextMeets = p + 1 < to && pieces[p + 1].Range.StartIndex == piece.Range.GetEndIndex();
            if (piece.Part != lscsRight) {
                item.bFangZiStartWithOtherFangZiEndAtThisLine =
                    bPrevMeets || (bAnyAttachedVoltas && !GetAttachFangZiArray_EndsWith(piece.Range.StartIndex).empty());
                (piece.Part == lscsFull ? item.ArcsTopAtLine_Full : item.ArcsTopAtLine_Left) = top;
            }
            if (piece.Part != lscsLeft) {
                item.bFangZiEndWithOtherFangZiStartAtThisLine =
                    bNextMeets || (bAnyAttachedVoltas && !GetAttachFangZiArray_StartsWith(piece.Range.GetEndIndex()).empty());
                (piece.Part == lscsFull ? item.ArcsTopAtLine_Full : item.ArcsTopAtLine_Right) = top;
            }
        }
        from = to;
    }
}

// ===========================================================================
// Volta symbols
// ===========================================================================

void TNvx4SimpleBuffer::_CreateAttachItemFromFangZiInfoItem(int32_t FangZiInfoItemIndex,
                                                            TrecNvx4AttachBufferItem& AAttachBufferItem_Full,
                                                            TrecNvx4AttachBufferItem& AAttachBufferItem_Left,
                                                            TrecNvx4AttachBufferItem& AAttachBufferItem_Right) const
{
    AAttachBufferItem_Full.Initialize(-1);
    AAttachBufferItem_Left.Initialize(-1);
    AAttachBufferItem_Right.Initialize(-1);
    if (FangZiInfoItemIndex < 0 || FangZiInfoItemIndex >= static_cast<int32_t>(FLayout.FangZiInfoArray.size()))
        return;
    const TrecNvx4FangZiInfoItem& item = FLayout.FangZiInfoArray[FangZiInfoItemIndex];
    const TQkRange full = item.BasicIndexRange_Full;
    if (!Basic_CheckIndex(full))
        return;
    const TrecNvx4FangZiTextInfo info = TrecNvx4SymbolFangZi::GetInfoFromABCText(item.Text_ABC);
    const TrecNvx4DocOptions& options = GetDocOptions();
    const TGPSizeF digit = GetNormalDigitSize();
    const float overBarline = -(options.BarlineHeightCoef_Top * digit.Height +
                                options.FangZiGapCoefY_Barline * digit.Height + TNvx4SymbolFangZi::GetFangZiHeight());
    auto offsetY = [&](float AArcsTop) {
        return info.ExtraYOffset * digit.Height +
               std::min(overBarline, AArcsTop - options.FangZiGapCoefY_Arc * digit.Height);
    };
    const TNvx4Symbol& first = *FStore.BasicBuffer[full.StartIndex];
    const TNvx4Symbol& last = *FStore.BasicBuffer[full.GetEndIndex()];
    const float startX = PieceStartX(first, item.bFangZiStartWithOtherFangZiEndAtThisLine, digit.Width);
    if (!item.bWrap) {
        const float endX = PieceEndX(last, item.bFangZiEndWithOtherFangZiStartAtThisLine, digit.Width);
        AAttachBufferItem_Full.Initialize2_Full(full.StartIndex, full.GetEndIndex());
        AAttachBufferItem_Full.AttachOffset = {startX - first.GetPos().X, offsetY(item.ArcsTopAtLine_Full)};
        AAttachBufferItem_Full.Symbol = TNvx4SymbolFangZi::Create_Full(endX - startX, info.RealText, 0);
    } else {
        const TNvx4Symbol* leftLast = Basic_GetSymbol(item.BasicIndexRange_Left.GetEndIndex());
        if (item.BasicIndexRange_Left.IsNonEmpty() && leftLast) {
            const float endX = PieceEndX(*leftLast, false, digit.Width);
            AAttachBufferItem_Left.Initialize2_Left(full.StartIndex, item.BasicIndexRange_Left.GetEndIndex());
            AAttachBufferItem_Left.AttachOffset = {startX - first.GetPos().X, offsetY(item.ArcsTopAtLine_Left)};
            AAttachBufferItem_Left.Symbol = TNvx4SymbolFangZi::Create_Left(endX - startX, info.RealText, 0);
        }
        // The right piece hangs on the volta's last symbol with its end
        // there, and names the first symbol as its header.
        AAttachBufferItem_Right.Initialize2_Right(full.StartIndex, full.GetEndIndex());
        const TNvx4Symbol* rightFirst = Basic_GetSymbol(item.BasicIndexRange_Right.StartIndex);
        if (item.BasicIndexRange_Right.IsNonEmpty() && rightFirst) {
            const float rightStartX = PieceStartX(*rightFirst, false, digit.Width);
            const float endX = PieceEndX(last, item.bFangZiEndWithOtherFangZiStartAtThisLine, digit.Width);
            AAttachBufferItem_Right.AttachOffset = {endX - last.GetPos().X, offsetY(item.ArcsTopAtLine_Right)};
            AAttachBufferItem_Right.Symbol = TNvx4SymbolFangZi::Create_Right(endX - rightStartX, 0);
        }
    }
    for (TrecNvx4AttachBufferItem* entry : {&AAttachBufferItem_Full, &AAttachBufferItem_Left, &AAttachBufferItem_Right}) {
        if (!entry->Symbol)
            continue;
        entry->Symbol->UpdateColorAndStyleToDefault();
        entry->Symbol->Update(true);
    }
}

// Needs: FangZiInfoArray. Writes: the volta symbols (full, or left then
// right) and their attach indexes in the items.
void TNvx4SimpleBuffer::CreateFangZis(TLocateTotals& ATotals)
{
    for (int32_t k = 0; k < static_cast<int32_t>(FLayout.FangZiInfoArray.size()); ++k) {
        TrecNvx4AttachBufferItem full, left, right;
        _CreateAttachItemFromFangZiInfoItem(k, full, left, right);
        TrecNvx4FangZiInfoItem& item = FLayout.FangZiInfoArray[k];
        if (item.bWrap) {
            item.AttachIndex_Left = left.Symbol ? Attach_AddLayoutItem(std::move(left), ATotals) : -1;
            item.AttachIndex_Right = right.Symbol ? Attach_AddLayoutItem(std::move(right), ATotals) : -1;
        } else {
            item.AttachIndex_Full = full.Symbol ? Attach_AddLayoutItem(std::move(full), ATotals) : -1;
        }
    }
}

// ===========================================================================
// Queries of voltas
// ===========================================================================

namespace {

// The attached voltas hung on the symbol that are (bRight) or are not right pieces.
std::vector<int32_t> AttachFangZisAt(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex, bool bRight)
{
    std::vector<int32_t> result;
    const TNvx4Symbol* basic = AModel.Basic_GetSymbol(ABasicIndex);
    if (!basic)
        return result;
    for (int32_t attach : basic->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments) {
        const auto* fangZi = Symbol_As<TNvx4SymbolAttachFangZi>(AModel.Attach_GetSymbol(attach));
        if (fangZi && fangZi->GetIsRight() == bRight)
            result.push_back(attach);
    }
    return result;
}

} // namespace

std::vector<int32_t> TNvx4SimpleBuffer::GetAttachFangZiArray_EndsWith(int32_t ABasicIndex) const
{
    return AttachFangZisAt(*this, ABasicIndex, true);
}

std::vector<int32_t> TNvx4SimpleBuffer::GetAttachFangZiArray_StartsWith(int32_t ABasicIndex) const
{
    return AttachFangZisAt(*this, ABasicIndex, false);
}

int32_t TNvx4SimpleBuffer::GetAttachIndexOfFangZiLeftHeader(int32_t AFangZi) const
{
    const auto* fangZi = Symbol_As<TNvx4SymbolFangZi>(Attach_GetSymbol(AFangZi));
    if (!fangZi)
        return -1;
    if (!fangZi->GetIsRight())
        return AFangZi;
    const TNvx4Symbol* header = Basic_GetSymbol(fangZi->GetHeaderBasicIndex());
    if (!header)
        return -1;
    for (int32_t attach : header->BasicInfo().AttachmentsInfo.AttachIndexArray.FangZis)
        if (const auto* left = Symbol_As<TNvx4SymbolFangZi>(Attach_GetSymbol(attach)); left && left->GetIsLeft())
            return attach;
    return -1;
}

QString TNvx4SimpleBuffer::GetFangZiText(int32_t AFangZi) const
{
    const auto* header = Symbol_As<TNvx4SymbolFangZi>(Attach_GetSymbol(GetAttachIndexOfFangZiLeftHeader(AFangZi)));
    return header ? header->GetText() : QString();
}

// ===========================================================================
// Wrapped halves of attached arcs and voltas
// ===========================================================================

namespace {

// Stretches the entry's symbol when it is an automatically aligned half of
// the kind TKind to its line's end: a left half to the line's right end, a
// right half from its left end; whole symbols are left alone. false when
// the symbol is of another kind.
template <typename TKind>
bool StretchWrappedHalf(const TNvx4SimpleBuffer& AModel, TNvx4Symbol* ASymbol, int32_t AAttachIndex)
{
    auto* half = Symbol_As<TKind>(ASymbol);
    if (!half)
        return false;
    if (!half->GetAutoAlign() || (!half->GetIsLeft() && !half->GetIsRight()))
        return true;
    const int32_t line = AModel.GetLineIndexFromAttachIndex(AAttachIndex);
    const float x = half->GetPos().X;
    half->SetLength(half->GetIsLeft() ? AModel.Layout_GetLineRight(line) - x : x - AModel.Layout_GetLineLeft(line));
    half->Update(true);
    return true;
}

} // namespace

// Needs: every position final. Writes: the lengths of the automatically
// aligned halves of attached arcs and voltas, which only the attachments
// section makes.
void TNvx4SimpleBuffer::ProcessAutoAlign_WrappedAttachArcsAndFangZis()
{
    const TQkRange range = Attach_GetAttachmentsSectionRange();
    for (int32_t a = range.StartIndex; a <= range.GetEndIndex(); ++a)
        if (!StretchWrappedHalf<TNvx4SymbolAttachArc>(*this, Attach_GetWritableSymbol(a), a))
            StretchWrappedHalf<TNvx4SymbolAttachFangZi>(*this, Attach_GetWritableSymbol(a), a);
}
