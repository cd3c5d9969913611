// Lines: the arcs and ties written in the voice, the breaking of the voice
// into lines of whole measures, their justification to the layout width,
// the placing of what hangs across line ends, and the systems that join the
// lines of several parts. The passes without a body here are filled by
// the arcs, voltas, branches and systems; their place in the build is fixed.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Prefetch.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace {

// A run of measures may overflow the layout width by this much (mm).
constexpr float LineOverflowEps = 0.3f;
// Factors and widths agree within this much.
constexpr float FactorEps = 0.01f;

} // namespace

// ===========================================================================
// Line breaking
// ===========================================================================

void TNvx4SimpleBuffer::AddLine(const TQkRange& AMeasureIndexRange, const TQkRange& ABasicIndexRange,
                                bool bWithReturn, TLocateTotals& ATotals)
{
    TrecNvx4LineInfoItem line;
    line.MeasureIndexRange = AMeasureIndexRange;
    line.BasicIndexRange = ABasicIndexRange;
    line.bWithReturn = bWithReturn;
    FLayout.LineRangeArray.push_back(AMeasureIndexRange);
    FLayout.LineInfoArray.push_back(line);
    if (AMeasureIndexRange.IsNonEmpty())
        TakeInLyricOverhang(ABasicIndexRange, ATotals);
}

// Needs: the measures, the advance widths and the paragraphs' indents.
// Writes: LineRangeArray and LineInfoArray (ranges and bWithReturn). A run
// of measures grows while it fits the layout width (within 0.3 mm); the
// measure that makes it overflow starts the next line, unless it stands
// alone, and a return right after a line closes it. A return with no run
// before it is an empty line of its own. Each line's first symbol takes in
// the room its lyrics need before it. Every symbol lands in one line (a
// return belongs to no measure and every other symbol to one), so the lines
// cover the voice without gaps. AOnLine runs on each line as soon as it is
// appended: breaking a line reads only the symbols of its own run, so what
// AOnLine does to the lines before leaves the breaking as it was.
void TNvx4SimpleBuffer::GetLineRangeArray(const std::function<void(int32_t ALineIndex)>& AOnLine,
                                          TLocateTotals& ATotals)
{
    FLayout.LineRangeArray.clear();
    FLayout.LineInfoArray.clear();
    const float width = GetDocOptions().GetLayoutWidth();
    const int32_t lastMeasure = Measure_GetCount() - 1;
    TQkRange run = TQkRange::Invalid();
    // The advance widths of the run's symbols from its first on, each asked
    // of its symbol once however often the growing run is measured; the sum
    // runs in _GetTotalWidth_Range's order, so that it measures the same.
    std::vector<float> runAWs;
    const auto runWidth = [&]() {
        const TQkRange basic = GetBasicIndexRangeFromMeasureRange(run);
        if (!Basic_CheckIndex(basic))
            return 0.0f;
        // The breaker is the first of a line's steps to reach a symbol and
        // reads its advance width, in its head, which placing reads next.
        // Only the head: on a long score the lines of the records that
        // justifying reads for a few symbols cost more than they save.
        Symbols_Walk(FStore.BasicBuffer, static_cast<size_t>(basic.StartIndex) + runAWs.size(),
                     static_cast<size_t>(basic.GetEndIndex()), sptHead,
                     [&](std::size_t i) { runAWs.push_back(FStore.BasicBuffer[i]->GetAW()); });
        float total = _GetLeftWidthPlusRightWidth_Range(basic);
        for (int32_t k = 0; k < basic.Length - 1; ++k)
            total += runAWs[static_cast<size_t>(k)];
        return total;
    };
    int32_t b = 0;
    // The measure after the last one found: the walk goes from measure to measure.
    int32_t nextMeasure = 0;
    while (b <= Basic_GetLast()) {
        if (Basic_IsReturn(b)) {
            if (run.IsNonEmpty())
                AddLine(run, TQkRange::Create2(Measure_GetFirstBasicIndex(run.StartIndex), b), true, ATotals);
            else
                AddLine(TQkRange::Invalid(), TQkRange::Create(b, 1), true, ATotals);
            AOnLine(Line_GetCount() - 1);
            run = TQkRange::Invalid();
            ++b;
            continue;
        }
        const int32_t m = GetMeasureIndexFromBasicIndex(b, nextMeasure);
        if (m < 0) {
            ++b;
            continue;
        }
        nextMeasure = m + 1;
        if (run.IsNonEmpty()) {
            run.SetEndIndex(m);
        } else {
            run = TQkRange::Create(m, 1);
            runAWs.clear();
        }
        const bool bOverflow = runWidth() - width > LineOverflowEps;
        if (!bOverflow && m < lastMeasure) {
            b = Measure_GetLastBasicIndex(m) + 1;
            continue;
        }
        if (bOverflow && run.Length > 1)
            run.Length -= 1;
        nextMeasure = run.GetEndIndex() + 1;
        TQkRange basic = GetBasicIndexRangeFromMeasureRange(run);
        const bool bReturn = Basic_IsReturn(basic.GetEndIndex() + 1);
        if (bReturn)
            basic.Length += 1;
        AddLine(run, basic, bReturn, ATotals);
        AOnLine(Line_GetCount() - 1);
        b = basic.GetEndIndex() + 1;
        run = TQkRange::Invalid();
    }
}

// The line breaker fills the basic ranges already; the step keeps its place.
void TNvx4SimpleBuffer::LineInfoArray_GetBasicIndexRange() {}

// Needs: the measures, the advance widths, the paragraphs' ranges and
// options. Writes: the lines, each justified, its symbols placed in the one
// row and its vertical extent found as soon as it is broken, in one walk:
// a line's symbols are still in the cache for its later steps, where a
// walk over the whole score per step would fetch them from memory each
// time. AOnRequest as Basic_UpdateSymbolsAndHorzPosFromAW says; APositions
// gets each basic symbol's position in the row.
void TNvx4SimpleBuffer::BreakJustifyAndPlaceLines(std::vector<int32_t>& AOnRequest, std::vector<TGPPointF>& APositions,
                                                  TLocateTotals& ATotals)
{
    AOnRequest.clear();
    const float width = GetDocOptions().GetLayoutWidth();
    TRowPen pen;
    pen.Positions.reserve(static_cast<size_t>(Basic_GetCount()));
    GetLineRangeArray(
        [&](int32_t ALineIndex) {
            AdjustAWCoefToFitLayoutWidth(ALineIndex, width);
            Basic_UpdateSymbolsAndHorzPosFromAW(pen, ALineIndex, AOnRequest, ATotals);
        },
        ATotals);
    Basic_UpdateSymbolsAndHorzPosFromAW(pen, -1, AOnRequest, ATotals);
    APositions = std::move(pen.Positions);
}

// ===========================================================================
// Justification
// ===========================================================================

// Needs: the line and its paragraph's options (from the paragraphs' basic
// ranges: a line lies in one paragraph). Writes: the line's coefficients and
// ZoomFactor when its paragraph is justified horizontally. The line that
// holds the last measure is the document's last non-empty line: no measure,
// and so no non-empty line, comes after it.
void TNvx4SimpleBuffer::AdjustAWCoefToFitLayoutWidth(int32_t ALineIndex, float AWidth)
{
    const TrecNvx4LineInfoItem& line = FLayout.LineInfoArray[ALineIndex];
    if (!Paragraph_GetJustifyHorz(GetParagraphIndexFromBasicIndex(line.BasicIndexRange.StartIndex)))
        return;
    const bool bLastNonEmpty = !line.IsEmpty() && line.MeasureIndexRange.GetEndIndex() == Measure_GetCount() - 1;
    AdjustLineToFitWidth(ALineIndex, AWidth, bLastNonEmpty);
}

// The fixed width F holds the locked widths (unless locks are ignored) and
// the two ends, so that the stretched line measures AWidth within rounding.
// A line with nothing to stretch (every symbol but the last locked) is left
// as it is rather than divided by nothing.
void TNvx4SimpleBuffer::AdjustLineToFitWidth(int32_t ALineIndex, float AWidth, bool bLastNonEmptyLine)
{
    TrecNvx4LineInfoItem& line = FLayout.LineInfoArray[ALineIndex];
    line.ZoomFactor = 1.0f;
    const TQkRange range = line.GetBasicIndexRangeExcludeReturn();
    if (!Basic_CheckIndex(range))
        return;
    if (range.Length == 1) {
        TNvx4Symbol& symbol = *FStore.BasicBuffer[range.StartIndex];
        symbol.SetAW(AWidth - symbol.GetLeftWidth());
        return;
    }
    const TrecNvx4DocOptions& options = GetDocOptions();
    const bool bIgnoreLocked = options.HorzSpacing_IgnoreLockedAWCoef;
    float fixed = 0;
    const float total = _GetTotalAndFixedWidth_Range(range, bIgnoreLocked, fixed);
    if (total - fixed < FactorEps)
        return;
    const float zoom = (AWidth - fixed) / (total - fixed);
    if (zoom > options.Param_FitFactor.MaxFactorForFitWidth - FactorEps)
        return;
    // The document's last line keeps its natural width unless asked, but is
    // squeezed when it does not fit.
    if (bLastNonEmptyLine && !options.Param_FitFactor.bFitWidthForLastLine && zoom >= 1)
        return;
    line.ZoomFactor = zoom;
    for (int32_t i = range.StartIndex; i < range.GetEndIndex(); ++i)
        if (bIgnoreLocked || !FStore.BasicBuffer[i]->GetAWCoefIsLocked())
            FStore.BasicBuffer[i]->ZoomAWCoef(zoom);
}

// ===========================================================================
// Queries of the justification
// ===========================================================================

std::vector<int32_t> TNvx4SimpleBuffer::AlignLines_GetLinesFromLineRange(const TQkRange& ALineRange) const
{
    return GetNonEmptyLineArrayFromLineIndexRange(ALineRange);
}

bool TNvx4SimpleBuffer::AllParagraphJustifyHorzIsFalse() const
{
    return std::none_of(FLayout.ParagraphInfoArray.begin(), FLayout.ParagraphInfoArray.end(),
                        [](const TrecNvx4ParagraphInfoItem& AItem) { return AItem.Options.bJustifyHorz; });
}

bool TNvx4SimpleBuffer::AllParagraphJustifyHorzIsTrue(bool bSelectionOnly) const
{
    TQkRange paragraphs = TQkRange::Create(0, GetParagraphsCount());
    if (bSelectionOnly)
        paragraphs = GetParagraphIndexRangeFromSelection();
    if (!Paragraph_CheckIndex(paragraphs))
        return true;
    for (int32_t p = paragraphs.StartIndex; p <= paragraphs.GetEndIndex(); ++p)
        if (!FLayout.ParagraphInfoArray[p].Options.bJustifyHorz)
            return false;
    return true;
}

