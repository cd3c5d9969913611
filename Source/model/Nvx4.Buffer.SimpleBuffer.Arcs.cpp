// Arcs of the voice: slurs, ties and tuplet arcs written as start and end
// marks on notes. The marks are paired like brackets, each arc gets its
// depths, what its start mark says and whether it is a tie, every symbol
// learns whether arcs start, end or pass over it, and after the horizontal
// layout each arc becomes one arc symbol (two when it wraps to the next
// line), placed clear of what lies under it. Every pass is linear in the
// number of symbols and arcs: the pairing keeps a stack of open starts, and
// the arc symbols are made in the order of their ends, so that the arcs
// inside an arc are done before it and wait on a stack of their own.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Prefetch.h"
#include "Nvx4.Symbol.Arc.h"

#include <algorithm>
#include <cstdint>

namespace {

// A whole arc and each piece of a wrapped one are at least this long (mm).
constexpr float MinArcLength = 2.0f;
// How far an arc's ends stand off the notes' centres, in digit widths.
constexpr float ArcEndOffsetCoefX = 0.1f;
// The clearance between an arc's apex and what lies under it, in digit heights.
constexpr float ArcClearanceCoefY = 0.25f;

// A made arc waiting for the arc around it: its ends, the lines of its ends
// and what it and the arcs inside it reach on each of those lines.
struct TMadeArc {
    int32_t Start = 0;
    int32_t End = 0;
    int32_t LineStart = -1;
    int32_t LineEnd = -1;
    bool bHasSymbol = false;
    float Top_StartLine = 0;
    float Top_EndLine = 0;
    float AttachY_EndLine = 0;
};

// Takes in what a made arc on AInside's lines reaches.
void TakeInMadeArc(TrecNvx4ArcsInside& AInside, const TMadeArc& AArc, int32_t ALineStart, int32_t ALineEnd)
{
    AInside.bAny = true;
    if (!AArc.bHasSymbol)
        return;
    if (AArc.LineStart == ALineStart) {
        AInside.Top_StartLine = AInside.bAtStartLine ? std::min(AInside.Top_StartLine, AArc.Top_StartLine)
                                                     : AArc.Top_StartLine;
        AInside.bAtStartLine = true;
    }
    if (AArc.LineEnd == ALineEnd) {
        AInside.Top_EndLine = AInside.bAtEndLine ? std::min(AInside.Top_EndLine, AArc.Top_EndLine) : AArc.Top_EndLine;
        AInside.AttachY_EndLine =
            AInside.bAtEndLine ? std::min(AInside.AttachY_EndLine, AArc.AttachY_EndLine) : AArc.AttachY_EndLine;
        AInside.bAtEndLine = true;
    }
}

// The top of an entry's symbol where the entry puts it.
float EntryTop(const TrecNvx4AttachBufferItem& AEntry)
{
    return AEntry.AttachOffset.Y + AEntry.Symbol->GetBounds().GetTop();
}

} // namespace

// ===========================================================================
// Pairing and the arc info
// ===========================================================================

// Needs: the basic symbols with their arc marks. Writes: ArcRangeArray and
// ArcInfoArray, in the order of the arcs' ends (at one end, the nearer start
// first), which is the order the depths leave the array in.
void TNvx4SimpleBuffer::GetArcInfoArray()
{
    GetArcRangeArrayFromNoteABCAttachmentsInfo();
    ArcInfoArray_GetBasicIndexRange();
    ArcInfoArray_GetArcDepth();
    ArcInfoArray_GetTupletNumberAndVertOffsetCoef();
    ArcInfoArray_GetbTie();
    ArcInfoArray_IndexByStart();
}

// Each end mark closes the nearest start before its symbol that is still
// open; an end with none open is dropped. The open starts are a stack, so
// the pairing is linear, and arcs nest like brackets. The marks are read
// from the list of their carriers, not from the symbols.
void TNvx4SimpleBuffer::GetArcRangeArrayFromNoteABCAttachmentsInfo()
{
    struct TOpenStarts {
        int32_t Index;
        int32_t Count;
    };
    FLayout.ArcRangeArray.clear();
    FLayout.ArcIndexesByStart.clear();
    std::vector<TOpenStarts> open;
    for (const TrecArcMarkCarrier& marks : FStore.BasicArcMarkCarriers) {
        const int32_t i = marks.BasicIndex;
        for (int32_t k = 0; k < marks.Endings && !open.empty(); ++k) {
            FLayout.ArcRangeArray.push_back(TQkRange::Create2(open.back().Index, i));
            if (--open.back().Count == 0)
                open.pop_back();
        }
        if (marks.StartCount > 0)
            open.push_back({i, marks.StartCount});
    }
}

void TNvx4SimpleBuffer::ArcInfoArray_GetBasicIndexRange()
{
    FLayout.ArcInfoArray.assign(FLayout.ArcRangeArray.size(), TrecNvx4ArcInfoItem());
    for (size_t k = 0; k < FLayout.ArcRangeArray.size(); ++k) {
        FLayout.ArcInfoArray[k].SetToDefault();
        FLayout.ArcInfoArray[k].BasicIndexRange = FLayout.ArcRangeArray[k];
    }
}

void TNvx4SimpleBuffer::ArcInfoArray_GetArcDepth()
{
    ArcInfoArray_GetArcDepth_Start();
    ArcInfoArray_GetArcDepth_End();
}

// The arcs come in the order of their ends, so those sharing a start come
// shortest first: each one's rank among them is its start depth.
void TNvx4SimpleBuffer::ArcInfoArray_GetArcDepth_Start()
{
    std::vector<int32_t> counts(static_cast<size_t>(Basic_GetCount()), 0);
    for (TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray)
        arc.Depth_Start = counts[arc.BasicIndexRange.StartIndex]++;
}

// The arcs sharing an end stand together, the nearest start (the shortest)
// first: each one's place in that run is its end depth.
void TNvx4SimpleBuffer::ArcInfoArray_GetArcDepth_End()
{
    for (size_t k = 0; k < FLayout.ArcInfoArray.size(); ++k) {
        const bool bRunGoesOn = k > 0 && FLayout.ArcInfoArray[k - 1].BasicIndexRange.GetEndIndex() ==
                                             FLayout.ArcInfoArray[k].BasicIndexRange.GetEndIndex();
        FLayout.ArcInfoArray[k].Depth_End = bRunGoesOn ? FLayout.ArcInfoArray[k - 1].Depth_End + 1 : 0;
    }
}

// Each arc takes what the start of its depth at its first symbol says.
void TNvx4SimpleBuffer::ArcInfoArray_GetTupletNumberAndVertOffsetCoef()
{
    const std::span<const TrecNvx4ABCArcStartingsInfoItem> allStarts = FStore.BasicArcStartings;
    for (TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray) {
        const TrecArcMarkCarrier& start = ArcMarkCarrierOf(arc.BasicIndexRange.StartIndex);
        ArcStartings_GetABCInfoFromDepth(allStarts.subspan(start.FirstStart, start.StartCount), arc.Depth_Start,
                                         arc.ABCInfo);
    }
}

const TNvx4SimpleBuffer::TrecArcMarkCarrier& TNvx4SimpleBuffer::ArcMarkCarrierOf(int32_t ABasicIndex) const
{
    return *std::partition_point(FStore.BasicArcMarkCarriers.begin(), FStore.BasicArcMarkCarriers.end(),
                                 [&](const TrecArcMarkCarrier& AMarks) { return AMarks.BasicIndex < ABasicIndex; });
}

// Notes of one pitch are compared from the carriers; chords in their records.
bool TNvx4SimpleBuffer::ArcEnds_PitchesMatch(const TrecArcMarkCarrier& AStart, const TrecArcMarkCarrier& AEnd) const
{
    if (!AStart.bNote || !AEnd.bNote)
        return false;
    if (!AStart.bSinglePitch || !AEnd.bSinglePitch)
        return Basic_PitchesIsSame(AStart.BasicIndex, AEnd.BasicIndex) ||
               PitchesIsSame_AccidentalWithinMeasure(AStart.BasicIndex, AEnd.BasicIndex);
    return AStart.Pitch == AEnd.Pitch || AStart.Pitch.IsSamePitchTo_AccidentalWithinMeasure(AEnd.Pitch);
}

// A tie joins at most two notes of one pitch and is no tuplet. The notes
// under each arc are counted from a running count, not one by one.
void TNvx4SimpleBuffer::ArcInfoArray_GetbTie()
{
    std::vector<int32_t> notesBefore(static_cast<size_t>(Basic_GetCount()) + 1, 0);
    for (int32_t i = 0; i < Basic_GetCount(); ++i)
        notesBefore[i + 1] = notesBefore[i] + (Basic_IsNote(i) ? 1 : 0);
    for (TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray) {
        const int32_t first = arc.BasicIndexRange.StartIndex;
        const int32_t last = arc.BasicIndexRange.GetEndIndex();
        const int32_t notes = notesBefore[last + 1] - notesBefore[first];
        arc.bTie = notes <= 2 && !arc.WithTuplet() && ArcEnds_PitchesMatch(ArcMarkCarrierOf(first), ArcMarkCarrierOf(last));
    }
}

// The array is ordered by end, so a stable sort by start leaves the arcs
// sharing a start by ascending end.
void TNvx4SimpleBuffer::ArcInfoArray_IndexByStart()
{
    std::vector<int32_t>& byStart = FLayout.ArcIndexesByStart;
    byStart.resize(FLayout.ArcInfoArray.size());
    for (size_t k = 0; k < byStart.size(); ++k)
        byStart[k] = static_cast<int32_t>(k);
    std::stable_sort(byStart.begin(), byStart.end(), [this](int32_t A, int32_t B) {
        return FLayout.ArcInfoArray[A].BasicIndexRange.StartIndex < FLayout.ArcInfoArray[B].BasicIndexRange.StartIndex;
    });
}

void TNvx4SimpleBuffer::ArcInfoArray_Sort_AccordingStartIndex(std::vector<TrecNvx4ArcInfoItem>& AArcInfoArray)
{
    std::stable_sort(AArcInfoArray.begin(), AArcInfoArray.end(),
                     [](const TrecNvx4ArcInfoItem& A, const TrecNvx4ArcInfoItem& B) {
                         if (A.BasicIndexRange.StartIndex != B.BasicIndexRange.StartIndex)
                             return A.BasicIndexRange.StartIndex < B.BasicIndexRange.StartIndex;
                         return A.BasicIndexRange.GetEndIndex() < B.BasicIndexRange.GetEndIndex();
                     });
}

void TNvx4SimpleBuffer::ArcInfoArray_Sort_AccordingEndIndex(std::vector<TrecNvx4ArcInfoItem>& AArcInfoArray)
{
    std::stable_sort(AArcInfoArray.begin(), AArcInfoArray.end(),
                     [](const TrecNvx4ArcInfoItem& A, const TrecNvx4ArcInfoItem& B) {
                         if (A.BasicIndexRange.GetEndIndex() != B.BasicIndexRange.GetEndIndex())
                             return A.BasicIndexRange.GetEndIndex() < B.BasicIndexRange.GetEndIndex();
                         return A.BasicIndexRange.StartIndex > B.BasicIndexRange.StartIndex;
                     });
}

// Needs: ArcInfoArray. Pass is counted by a running sum of the arcs opened
// and closed, not arc by arc.
std::vector<TrecNvx4CalcInfo_Arc> TNvx4SimpleBuffer::GetArcPasses() const
{
    std::vector<TrecNvx4CalcInfo_Arc> passes(static_cast<size_t>(Basic_GetCount()));
    std::vector<int32_t> opened(static_cast<size_t>(Basic_GetCount()) + 1, 0);
    for (const TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray) {
        const int32_t first = arc.BasicIndexRange.StartIndex;
        const int32_t last = arc.BasicIndexRange.GetEndIndex();
        passes[first].Include(aptStart);
        passes[last].Include(aptEnd);
        if (last - first >= 2) {
            ++opened[first + 1];
            --opened[last];
        }
    }
    int32_t inside = 0;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        inside += opened[i];
        if (inside > 0)
            passes[i].Include(aptPass);
    }
    return passes;
}

// ===========================================================================
// Ties
// ===========================================================================

namespace {

using TArcInfoIterator = std::vector<TrecNvx4ArcInfoItem>::const_iterator;

// The arcs (ordered by their ends) that end within AEnds.
std::pair<TArcInfoIterator, TArcInfoIterator> ArcsEndingWithin(const std::vector<TrecNvx4ArcInfoItem>& AArcs,
                                                                 const TQkRange& AEnds)
{
    const auto endOf = [](const TrecNvx4ArcInfoItem& AArc) { return AArc.BasicIndexRange.GetEndIndex(); };
    const auto first = std::partition_point(AArcs.begin(), AArcs.end(),
                                            [&](const TrecNvx4ArcInfoItem& AArc) { return endOf(AArc) < AEnds.StartIndex; });
    const auto last = std::partition_point(first, AArcs.end(), [&](const TrecNvx4ArcInfoItem& AArc) {
        return endOf(AArc) <= AEnds.GetEndIndex();
    });
    return {first, last};
}

} // namespace

// A tie holds at most two notes, so one starting at a symbol ends before the
// third note counted from it: only the arcs ending in that stretch are
// looked at, found by binary search in the array ordered by ends.
bool TNvx4SimpleBuffer::FindTieArc_StandardArcOnly_Forward(int32_t TieArc_Start, int32_t MaxEndIndex,
                                                           int32_t& TieArc_End) const
{
    TieArc_End = -1;
    int32_t at = TieArc_Start;
    while (Basic_CheckIndex(at)) {
        int32_t notes = Basic_IsNote(at) ? 1 : 0;
        int32_t stretchEnd = at;
        for (int32_t i = at + 1; i <= std::min(MaxEndIndex, Basic_GetLast()); ++i) {
            if (Basic_IsNote(i) && ++notes > 2)
                break;
            stretchEnd = i;
        }
        int32_t next = -1;
        const auto [first, last] = ArcsEndingWithin(FLayout.ArcInfoArray, TQkRange::Create2(at + 1, stretchEnd));
        for (auto arc = first; arc != last && next < 0; ++arc)
            if (arc->bTie && arc->BasicIndexRange.StartIndex == at)
                next = arc->BasicIndexRange.GetEndIndex();
        if (next < 0)
            break;
        TieArc_End = next;
        at = next;
    }
    return TieArc_End >= 0;
}

// The arcs ending at a symbol stand together, the latest start first.
bool TNvx4SimpleBuffer::FindTieArc_StandardArcOnly_Backward(int32_t TieArc_End, int32_t MinStartIndex,
                                                            int32_t& TieArc_Start) const
{
    TieArc_Start = -1;
    int32_t at = TieArc_End;
    while (at >= 0) {
        int32_t next = -1;
        const auto [first, last] = ArcsEndingWithin(FLayout.ArcInfoArray, TQkRange::Create(at, 1));
        for (auto arc = first; arc != last && next < 0; ++arc) {
            const int32_t start = arc->BasicIndexRange.StartIndex;
            if (arc->bTie && start >= MinStartIndex && start < at)
                next = start;
        }
        if (next < 0)
            break;
        TieArc_Start = next;
        at = next;
    }
    return TieArc_Start >= 0;
}

bool TNvx4SimpleBuffer::FindTieArc_WithAttachArc_Forward(int32_t TieArc_Start, int32_t AMaxNoteForTieEnd,
                                                         TrecNvx5TieArcInfoForMultiParts& TieArcInfoForMultiParts) const
{
    TieArcInfoForMultiParts.SetToInvalid();
    if (!Basic_IsNote(TieArc_Start))
        return false;
    const int32_t line = GetLineIndexFromBasicIndex(TieArc_Start);
    int32_t systemLine = -1;
    int32_t part = -1;
    if (!System_GetLineInfoFromLineIndex(line, systemLine, part) || part < 0)
        return false;
    const int32_t lineEnd = Line_GetLastBasicIndexExcludeReturn(line);
    if (lineEnd < AMaxNoteForTieEnd) {
        TrecNvx5TieArcInfoForMultiParts crossing;
        if (HasCrossLineTieArc_FromLineIndex1AndLineIndex2(line, System_GetLineIndex(systemLine + 1, part), crossing)) {
            crossing.ModifyByMaxValue(AMaxNoteForTieEnd);
            if (crossing.GetFirstNote() == TieArc_Start) {
                TieArcInfoForMultiParts = crossing;
                return true;
            }
        }
    }
    // A tie within the line never reaches past the line, nor past the limit.
    int32_t end = -1;
    if (!FindTieArc_StandardArcOnly_Forward(TieArc_Start, std::min(AMaxNoteForTieEnd, lineEnd), end))
        return false;
    TieArcInfoForMultiParts.BasicIndexRange1 = TQkRange::Create2(TieArc_Start, end);
    return true;
}

// ===========================================================================
// Arc queries
// ===========================================================================

namespace {

using TArcIndexIterator = std::vector<int32_t>::const_iterator;

// The arcs (indexes ordered by start) that start within AStarts.
std::pair<TArcIndexIterator, TArcIndexIterator> ArcsStartingWithin(const std::vector<TrecNvx4ArcInfoItem>& AArcs,
                                                                   const std::vector<int32_t>& AByStart,
                                                                   const TQkRange& AStarts)
{
    const auto startOf = [&](int32_t AArc) { return AArcs[AArc].BasicIndexRange.StartIndex; };
    const auto first = std::partition_point(AByStart.begin(), AByStart.end(),
                                            [&](int32_t AArc) { return startOf(AArc) < AStarts.StartIndex; });
    const auto last = std::partition_point(first, AByStart.end(),
                                           [&](int32_t AArc) { return startOf(AArc) <= AStarts.GetEndIndex(); });
    return {first, last};
}

} // namespace

int32_t TNvx4SimpleBuffer::ArcInfoArray_BasicIndexOf(int32_t BasicIndex1, int32_t BasicIndex2) const
{
    return ArcInfoArray_BasicIndexOf(TQkRange::Create2(std::min(BasicIndex1, BasicIndex2),
                                                       std::max(BasicIndex1, BasicIndex2)));
}

int32_t TNvx4SimpleBuffer::ArcInfoArray_BasicIndexOf(const TQkRange& BasicIndexRange) const
{
    if (BasicIndexRange.IsInvalidOrEmpty())
        return -1;
    const std::vector<TrecNvx4ArcInfoItem>& arcs = FLayout.ArcInfoArray;
    const auto [first, last] = ArcsEndingWithin(arcs, TQkRange::Create(BasicIndexRange.GetEndIndex(), 1));
    for (auto arc = first; arc != last; ++arc)
        if (arc->BasicIndexRange == BasicIndexRange)
            return static_cast<int32_t>(arc - arcs.begin());
    return -1;
}

// A crossing arc either starts before the new one and ends strictly inside
// it, or starts strictly inside and ends after it: only the arcs ending, and
// those starting, strictly inside are looked at.
bool TNvx4SimpleBuffer::ArcInfoArray_CanAddArc(int32_t BasicIndex1, int32_t BasicIndex2) const
{
    if (BasicIndex1 < 0 || BasicIndex2 < 0 || BasicIndex1 == BasicIndex2 ||
        ArcInfoArray_BasicIndexOf(BasicIndex1, BasicIndex2) >= 0)
        return false;
    const int32_t s = std::min(BasicIndex1, BasicIndex2);
    const int32_t e = std::max(BasicIndex1, BasicIndex2);
    if (e - s < 2)
        return true;
    const TQkRange inside = TQkRange::Create2(s + 1, e - 1);
    const auto [endFirst, endLast] = ArcsEndingWithin(FLayout.ArcInfoArray, inside);
    for (auto arc = endFirst; arc != endLast; ++arc)
        if (arc->BasicIndexRange.StartIndex < s)
            return false;
    const auto [startFirst, startLast] = ArcsStartingWithin(FLayout.ArcInfoArray, FLayout.ArcIndexesByStart, inside);
    for (auto arc = startFirst; arc != startLast; ++arc)
        if (FLayout.ArcInfoArray[*arc].BasicIndexRange.GetEndIndex() > e)
            return false;
    return true;
}

std::vector<int32_t> TNvx4SimpleBuffer::ArcInfoArray_GetArcsPassBy(int32_t ABasicIndexOfPassby) const
{
    std::vector<int32_t> result;
    if (!Basic_CheckIndex(ABasicIndexOfPassby))
        return result;
    // Arcs ending after the index, by end; those starting at or before it pass by.
    const std::vector<TrecNvx4ArcInfoItem>& arcs = FLayout.ArcInfoArray;
    const auto [first, last] = ArcsEndingWithin(arcs, TQkRange::Create2(ABasicIndexOfPassby + 1, Basic_GetLast()));
    for (auto arc = first; arc != last; ++arc)
        if (arc->BasicIndexRange.StartIndex <= ABasicIndexOfPassby)
            result.push_back(static_cast<int32_t>(arc - arcs.begin()));
    return result;
}

std::vector<int32_t> TNvx4SimpleBuffer::ArcInfoArray_GetArcArray_StartsFrom(int32_t ABasicIndex) const
{
    const std::span<const int32_t> arcs = ArcInfoArray_ArcsStartingAt(ABasicIndex);
    return std::vector<int32_t>(arcs.begin(), arcs.end());
}

std::span<const int32_t> TNvx4SimpleBuffer::ArcInfoArray_ArcsStartingAt(int32_t ABasicIndex) const
{
    const auto [first, last] =
        ArcsStartingWithin(FLayout.ArcInfoArray, FLayout.ArcIndexesByStart, TQkRange::Create(ABasicIndex, 1));
    return {first, last};
}

// The arcs sharing an end stand by descending start: read backwards.
std::vector<int32_t> TNvx4SimpleBuffer::ArcInfoArray_GetArcArray_EndsFrom(int32_t ABasicIndex) const
{
    std::vector<int32_t> result;
    const std::vector<TrecNvx4ArcInfoItem>& arcs = FLayout.ArcInfoArray;
    const auto [first, last] = ArcsEndingWithin(arcs, TQkRange::Create(ABasicIndex, 1));
    for (auto arc = last; arc != first;)
        result.push_back(static_cast<int32_t>(--arc - arcs.begin()));
    return result;
}

int32_t TNvx4SimpleBuffer::GetArcCountStartsFrom(int32_t from) const
{
    return static_cast<int32_t>(ArcInfoArray_ArcsStartingAt(from).size());
}

int32_t TNvx4SimpleBuffer::GetArcCountEndsFrom(int32_t from) const
{
    const auto [first, last] = ArcsEndingWithin(FLayout.ArcInfoArray, TQkRange::Create(from, 1));
    return static_cast<int32_t>(last - first);
}

int32_t TNvx4SimpleBuffer::ArcInfoArray_GetAttachIndexFromItemIndex(int32_t AItemIndex) const
{
    if (AItemIndex < 0 || AItemIndex >= static_cast<int32_t>(FLayout.ArcInfoArray.size()))
        return -1;
    return FLayout.ArcInfoArray[AItemIndex].GetAttachIndex();
}

// ===========================================================================
// Arc symbols
// ===========================================================================

// An arc reads of the symbols at its ends and under it their positions,
// whether arcs start or end there and their tops with their articulations.
// Read from the symbols, they would cost a few cache lines each, for each
// arc: they are kept in arrays, filled before the first arc hangs on a
// symbol, and only the symbol an arc hangs on is read.
struct TNvx4SimpleBuffer::TArcRow {
    // Each basic symbol's position in the row.
    const std::vector<TGPPointF>& Positions;
    // Each basic symbol's top with its articulations, or 0 when lower.
    std::vector<float> Tops;
    // The measure of the last arc's start, where the next one's is looked for.
    int32_t MeasureHint = 0;
};

// The kept tops over the arcs are the tops with the articulations, as no
// arc hangs on a symbol yet, but for the symbols whose own bounds are
// computed on every request, which may have written them since.
void TNvx4SimpleBuffer::ArcRow_Fill(TArcRow& ARow, const std::vector<int32_t>& AOnRequest,
                                    const TLocateTotals& ATotals) const
{
    ARow.Tops = ATotals.ArcsTop;
    for (const int32_t i : AOnRequest)
        ARow.Tops[i] = std::min(FStore.BasicBuffer[i]->GetArticulationsTop(), 0.0f);
}

// The top of an arc's end with its articulations: the kept top when above
// the baseline, which it then is, else the symbol's own.
float TNvx4SimpleBuffer::ArcRow_EndTop(const TArcRow& ARow, int32_t AIndex) const
{
    const float kept = ARow.Tops[AIndex];
    return kept < 0 ? kept : FStore.BasicBuffer[AIndex]->GetArticulationsTop();
}

bool TNvx4SimpleBuffer::_CalcArcBasicInfo(TrecNvx4ArcInfoItem& AArcInfoItem, const TrecNvx4ArcsInside& AInside,
                                          TArcRow& ARow, bool& bWrap, TNvx4SymbolArcShape& ArcShape,
                                          TGPPointF& ArcOffset_Start, TGPPointF& ArcOffset_End,
                                          float& ArcLength_Full) const
{
    const int32_t s = AArcInfoItem.BasicIndexRange.StartIndex;
    const int32_t e = AArcInfoItem.BasicIndexRange.GetEndIndex();
    bWrap = AArcInfoItem.LineIndex_Start != AArcInfoItem.LineIndex_End;
    if (AArcInfoItem.LineIndex_Start < 0 || AArcInfoItem.LineIndex_End < 0)
        return false;
    const TNvx4Symbol& first = *FStore.BasicBuffer[s];
    const TGPSizeF digit = GetNormalDigitSize();
    const TrecNvx4DocOptionsParam_Arc& options = GetDocOptions().Param_Arc;

    // Where two arcs meet at a note, each keeps to its own side of it.
    const std::vector<TrecNvx4CalcInfo_Arc>& passes = FLayout.BasicArcPasses;
    ArcOffset_Start.X = (passes[s].Contains(aptEnd) ? 1 : -1) * ArcEndOffsetCoefX * digit.Width;
    ArcOffset_End.X = (passes[e].Contains(aptStart) ? -1 : 1) * ArcEndOffsetCoefX * digit.Width;
    ArcLength_Full =
        std::max(MinArcLength, (ARow.Positions[e].X + ArcOffset_End.X) - (ARow.Positions[s].X + ArcOffset_Start.X));

    // Measures are disjoint: the end lies in the start's measure or not in it.
    const int32_t measure = GetMeasureIndexFromBasicIndex(s, ARow.MeasureHint);
    if (measure >= 0)
        ARow.MeasureHint = measure;
    const bool bOverMeasure = measure >= 0 ? !FLayout.MeasureInfoArray[measure].BasicIndexRange.Include(e)
                                           : GetMeasureIndexFromBasicIndex(e) >= 0;
    ArcShape = options.GetArcShape(bWrap, bOverMeasure, AInside.bAny, AArcInfoItem.WithTuplet(), ArcLength_Full);
    float height = 0;
    float thickness = 0;
    TNvx4SymbolArc::GetArcHeightAndThickness(ArcShape, ArcLength_Full, first.GetNoteStyleIndex(), height, thickness);

    const float gap = options.GapCoefY_Arc_Underlay * digit.Height;
    const float clearance = ArcClearanceCoefY * digit.Height;
    float yStart = ArcRow_EndTop(ARow, s) - gap;
    float yEnd = ArcRow_EndTop(ARow, e) - gap;
    // The symbols under each end's stretch of its line: the whole arc, or
    // the rest of the start line and the beginning of the end line.
    const int32_t underStartLast = bWrap ? Line_GetLastBasicIndexExcludeReturn(AArcInfoItem.LineIndex_Start) : e - 1;
    const int32_t underEndFirst = bWrap ? Line_GetFirstBasicIndex(AArcInfoItem.LineIndex_End) : s + 1;
    const TQkRange underStart = TQkRange::Create2(s + 1, underStartLast);
    const TQkRange underEnd = TQkRange::Create2(underEndFirst, e - 1);
    auto symbolsTop = [&ARow](const TQkRange& ARange) {
        float top = 0;
        for (int32_t i = ARange.StartIndex; i <= ARange.GetEndIndex(); ++i)
            top = std::min(top, ARow.Tops[i]);
        return top;
    };
    if (underStart.IsNonEmpty())
        yStart = std::min(yStart, symbolsTop(underStart) - clearance + height);
    if (underEnd.IsNonEmpty())
        yEnd = std::min(yEnd, symbolsTop(underEnd) - clearance + height);
    const float overInner = -clearance + height + thickness / 2;
    if (!bWrap) {
        if (AInside.bAtStartLine) {
            yStart = std::min(yStart, AInside.Top_StartLine + overInner);
            yEnd = std::min(yEnd, AInside.Top_StartLine + overInner);
        }
    } else {
        if (AInside.bAtStartLine)
            yStart = std::min(yStart, AInside.Top_StartLine + overInner);
        if (AInside.bAtEndLine)
            yEnd = std::min({yEnd, AInside.Top_EndLine + overInner, AInside.AttachY_EndLine});
    }

    yStart -= options.GapCoefY_Arcs * static_cast<float>(AArcInfoItem.Depth_Start) * digit.Height;
    yEnd -= options.GapCoefY_Arcs * static_cast<float>(AArcInfoItem.Depth_End) * digit.Height;
    if (!bWrap)
        yStart = yEnd = std::min(yStart, yEnd);
    if (AArcInfoItem.IsForceVertLocation())
        yStart = yEnd = yStart + AArcInfoItem.ABCInfo.ExtraVertOffsetCoef * first.GetDigitSize().Height;
    ArcOffset_Start.Y = yStart;
    ArcOffset_End.Y = yEnd;
    return true;
}

bool TNvx4SimpleBuffer::_CreateAttachItemFromArcInfoItem(TrecNvx4ArcInfoItem& AArcInfoItem,
                                                         const TrecNvx4ArcsInside& AInside, TArcRow& ARow, bool& bWrap,
                                                         TrecNvx4AttachBufferItem& AAttachItem_Full,
                                                         TrecNvx4AttachBufferItem& AAttachItem_Left,
                                                         TrecNvx4AttachBufferItem& AAttachItem_Right) const
{
    const int32_t s = AArcInfoItem.BasicIndexRange.StartIndex;
    const int32_t e = AArcInfoItem.BasicIndexRange.GetEndIndex();
    AAttachItem_Full.Initialize(-1);
    AAttachItem_Left.Initialize(-1);
    AAttachItem_Right.Initialize(-1);
    TNvx4SymbolArcShape shape = assEllipseFill;
    TGPPointF offsetStart;
    TGPPointF offsetEnd;
    float length = 0;
    if (!_CalcArcBasicInfo(AArcInfoItem, AInside, ARow, bWrap, shape, offsetStart, offsetEnd, length))
        return false;
    const float coef = AArcInfoItem.ABCInfo.ExtraVertOffsetCoef;
    if (!bWrap) {
        AAttachItem_Full.Initialize2_Full(s, e);
        AAttachItem_Full.AttachOffset = offsetStart;
        AAttachItem_Full.Symbol = TNvx4SymbolArc::Create_Full(length, AArcInfoItem.ABCInfo, shape);
    } else {
        const TNvx4Symbol* lineEnd = Basic_GetSymbol(Line_GetLastBasicIndexExcludeReturn(AArcInfoItem.LineIndex_Start));
        const TNvx4Symbol* lineStart = Basic_GetSymbol(Line_GetFirstBasicIndex(AArcInfoItem.LineIndex_End));
        const float startX = ARow.Positions[s].X + offsetStart.X;
        const float endX = ARow.Positions[e].X + offsetEnd.X;
        const float left = std::max(MinArcLength, (lineEnd ? lineEnd->GetBoundsWithPos().GetRight() : startX) - startX);
        const float right = std::max(MinArcLength, endX - (lineStart ? lineStart->GetBoundsWithPos().GetLeft() : endX));
        AAttachItem_Left.Initialize2_Left(s, e);
        AAttachItem_Left.AttachOffset = offsetStart;
        AAttachItem_Left.Symbol = TNvx4SymbolArc::Create_Left(length, left, coef, shape);
        AAttachItem_Right.Initialize2_Right(s, e);
        AAttachItem_Right.AttachOffset = offsetEnd;
        AAttachItem_Right.Symbol = TNvx4SymbolArc::Create_Right(length, right, coef, shape);
    }
    for (TrecNvx4AttachBufferItem* entry : {&AAttachItem_Full, &AAttachItem_Left, &AAttachItem_Right}) {
        if (!entry->Symbol)
            continue;
        entry->Symbol->UpdateColorAndStyleToDefault();
        entry->Symbol->Update(true);
    }
    return true;
}

int32_t TNvx4SimpleBuffer::Attach_AddLayoutItem(TrecNvx4AttachBufferItem&& AItem, TLocateTotals& ATotals)
{
    TNvx4Symbol* symbol = AItem.Symbol.get();
    const int32_t index = Attach_AddItem(std::move(AItem));
    if (symbol && index >= 0) {
        symbol->CalcInfo.SymbolBufferIndex.InitializeToAttach(index);
        // The basic symbol is at hand now; nothing reads its total bounds
        // before the last layout entry is added to it.
        Basic_UpdateBoundsTotal(FStore.AttachBuffer[index].SourceIndex, ATotals);
    }
    return index;
}

// Needs: the symbols placed in one row, the lines, the measures and
// ArcInfoArray. Writes: one arc symbol per arc (a left and a right one when
// it wraps), each arc's lines, bWrap and attach indexes. The arcs come in
// the order of their ends, so the arcs inside one are made before it: they
// wait on a stack until the arc around them takes them off and clears them.
void TNvx4SimpleBuffer::CreateArcs(const std::vector<int32_t>& AOnRequest, const std::vector<TGPPointF>& APositions,
                                   TLocateTotals& ATotals)
{
    TArcRow row{APositions, {}};
    ArcRow_Fill(row, AOnRequest, ATotals);
    std::vector<TMadeArc> made;
    int32_t lineHint = 0;
    const auto lineOf = [&](int32_t AIndex) {
        const int32_t line = GetLineIndexFromBasicIndex(AIndex, lineHint);
        if (line >= 0)
            lineHint = line;
        return line;
    };
    // Each arc reads the style, attach lists and total bounds of the symbol it starts on.
    const auto startSymbol = [this](const TrecNvx4ArcInfoItem& AArc) {
        return Basic_GetSymbol(AArc.BasicIndexRange.StartIndex);
    };
    const uint16_t startParts = sptHead | sptLayoutFacts | sptAttachLists;
    Symbols_WalkItems(FLayout.ArcInfoArray, startSymbol, startParts, [&](TrecNvx4ArcInfoItem& arc) {
        TMadeArc self;
        self.Start = arc.BasicIndexRange.StartIndex;
        self.End = arc.BasicIndexRange.GetEndIndex();
        self.LineEnd = lineOf(self.End);
        self.LineStart = lineOf(self.Start);
        arc.LineIndex_Start = self.LineStart;
        arc.LineIndex_End = self.LineEnd;
        TrecNvx4ArcsInside inside;
        while (!made.empty() && made.back().Start >= self.Start) {
            TakeInMadeArc(inside, made.back(), self.LineStart, self.LineEnd);
            made.pop_back();
        }
        TrecNvx4AttachBufferItem full, left, right;
        bool bWrap = false;
        if (_CreateAttachItemFromArcInfoItem(arc, inside, row, bWrap, full, left, right)) {
            arc.bWrap = bWrap;
            self.bHasSymbol = true;
            if (!bWrap) {
                self.Top_StartLine = self.Top_EndLine = EntryTop(full);
                self.AttachY_EndLine = full.AttachOffset.Y;
                arc.AttachIndex_Full = Attach_AddLayoutItem(std::move(full), ATotals);
            } else {
                self.Top_StartLine = EntryTop(left);
                self.Top_EndLine = EntryTop(right);
                self.AttachY_EndLine = right.AttachOffset.Y;
                arc.AttachIndex_Left = Attach_AddLayoutItem(std::move(left), ATotals);
                arc.AttachIndex_Right = Attach_AddLayoutItem(std::move(right), ATotals);
            }
            // What lies inside on this arc's lines stays under it for the arcs around.
            if (inside.bAtStartLine)
                self.Top_StartLine = std::min(self.Top_StartLine, inside.Top_StartLine);
            if (inside.bAtEndLine) {
                self.Top_EndLine = std::min(self.Top_EndLine, inside.Top_EndLine);
                self.AttachY_EndLine = std::min(self.AttachY_EndLine, inside.AttachY_EndLine);
            }
        }
        made.push_back(self);
    });
}
