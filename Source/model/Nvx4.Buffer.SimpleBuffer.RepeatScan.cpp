// The repeat signs of a song and its play order: the scan that places every
// sign changing the order of the measures on a system measure (only the
// first part of each system counts), the play order the solver makes of
// them, the lyric verses that decide how often an open repeat is played,
// and the colour pass that shows the signs while the custom play order is
// edited. Everything is computed anew from the model on every call.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Symbol.AttachFangZi.h"
#include "Nvx4.Symbol.AttachOften.h"
#include "Nvx4.Symbol.FangZi.h"

#include <algorithm>
#include <array>

namespace {

// The opaque magenta the signs are shown in.
constexpr TGPColor RepeatSymbolColor = 0xFFFF00FFu;

// The signs an often-used mark gives, and whether they belong to the end of
// a measure (D.C., D.S., Fine) or to its start (the segnos). The numbered
// D.S. for two passes (DS12, DS13, DS23) give none: the solver has no kind
// for them.
struct TOftenSigns {
    // The mark's type is the key of the row. A row can give two signs for one mark; rstNone fills
    // an unused slot, and AttachedMarks skips it.
    TNvx4AttachmentsGroupItemType_Often Type;
    std::array<TNvx5RepeatSymbolType, 2> Signs;
    bool bAtMeasureEnd;
};
// A segno for two passes fills both slots, so agitoRepeat_Segno12 puts rstSegno1 and rstSegno2 on
// the same measure. The coda mark has no row, because codas count in pairs and AttachedMarks
// collects them apart.
constexpr TOftenSigns OftenSignsTable[] = {
    {agitoRepeat_DC, {rstDC, rstNone}, true},
    {agitoRepeat_DS, {rstDS, rstNone}, true},
    {agitoRepeat_Fine, {rstFine, rstNone}, true},
    {agitoRepeat_DS1, {rstDS1, rstNone}, true},
    {agitoRepeat_DS2, {rstDS2, rstNone}, true},
    {agitoRepeat_DS3, {rstDS3, rstNone}, true},
    {agitoRepeat_Segno, {rstSegno, rstNone}, false},
    {agitoRepeat_Segno1, {rstSegno1, rstNone}, false},
    {agitoRepeat_Segno2, {rstSegno2, rstNone}, false},
    {agitoRepeat_Segno3, {rstSegno3, rstNone}, false},
    {agitoRepeat_Segno12, {rstSegno1, rstSegno2}, false},
    {agitoRepeat_Segno13, {rstSegno1, rstSegno3}, false},
    {agitoRepeat_Segno23, {rstSegno2, rstSegno3}, false},
};

// Null means that the mark has no row and so gives no sign here. The pointer leads into the
// constant table, so the caller has nothing to release.
const TOftenSigns* OftenSignsOf(TNvx4AttachmentsGroupItemType_Often AType)
{
    for (const TOftenSigns& row : OftenSignsTable)
        if (row.Type == AType)
            return &row;
    return nullptr;
}

// The reference keeps the buffer kind beside the index, since the same number can name a basic and
// an attached symbol. Process_HighlightRepeatSymbol relies on the kind to find the symbol again.
TrecNvx4SymbolBufferIndex BasicRef(int32_t ABasicIndex)
{
    TrecNvx4SymbolBufferIndex ref;
    ref.InitializeToBasic(ABasicIndex);
    return ref;
}

TrecNvx4SymbolBufferIndex AttachRef(int32_t AAttachIndex)
{
    TrecNvx4SymbolBufferIndex ref;
    ref.InitializeToAttach(AAttachIndex);
    return ref;
}

// The first and the last system measure of the range whose part-0 measure
// holds a note; invalid when none does.
TQkRange TrimToNotes(const TNvx4SimpleBuffer& AModel, const TQkRange& ASystemMeasureRange)
{
    // Part 0 stands for the whole system measure: a measure in which only another part has notes
    // counts as having none.
    const auto hasNote = [&](int32_t ASystemMeasure) {
        return AModel.Measure_HasNote(AModel.System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(ASystemMeasure, 0));
    };
    int32_t first = ASystemMeasureRange.StartIndex;
    while (first <= ASystemMeasureRange.GetEndIndex() && !hasNote(first))
        ++first;
    if (first > ASystemMeasureRange.GetEndIndex())
        return TQkRange::Invalid();
    int32_t last = ASystemMeasureRange.GetEndIndex();
    // Needs no lower bound, because the measure at first is known to hold a note and stops the
    // loop at the latest. For the range 0..5 with notes in 1 and 4 only, first stops at 1 and last
    // at 4, which gives 1..4.
    while (!hasNote(last))
        --last;
    return TQkRange::Create2(first, last);
}

// One scan of a range: the part-0 symbols B, the scanned range and the
// signs found so far.
class TRepeatScan {
public:
    // The model and the result are held by reference and must outlive the scan, while both ranges
    // are copied. Signs are appended to the caller's array as they are found.
    TRepeatScan(const TNvx4SimpleBuffer& AModel, const TQkRange& ASystemMeasureRange, const TQkRange& ABasicRange,
                TrecNvx5RepeatSymbolArray& AResult)
        : FModel(AModel), FRange(ASystemMeasureRange), FBasic(ABasicRange), FResult(AResult)
    {
    }

    // Repeat barlines, in basic-buffer order.
    void Barlines(const TQkRange& AMeasureRange)
    {
        // The highest barline taken so far. One barline can close a measure and open the next, and
        // must give its signs once: barline 12, taken as the right one of a measure, is passed
        // over as the left one of the next because 12 <= 12. Starting at -1 also drops a negative
        // index.
        int32_t lastTaken = -1;
        int32_t line = -1;
        bool bFirstPart = false;
        for (int32_t m = AMeasureRange.StartIndex; m <= AMeasureRange.GetEndIndex(); ++m) {
            const int32_t measureLine = FModel.GetLineIndexFromMeasureIndex(m, line);
            // Whether a line is the first part of its system is asked once per run of measures on
            // that line, since the answer holds for the whole line.
            if (measureLine != line) {
                line = measureLine;
                bFirstPart = FModel.IsFirstPartFromLineIndex(line);
            }
            if (!bFirstPart)
                continue;
            for (const int32_t barline : {FModel.Measure_GetLeftBarline(m), FModel.Measure_GetRightBarline(m)}) {
                if (barline <= lastTaken || !FBasic.Include(barline))
                    continue;
                lastTaken = barline;
                Barline(barline);
            }
        }
    }

    // Voltas of the voice: a start at their first measure, an end at their last.
    void Voltas()
    {
        for (const TrecNvx4FangZiInfoItem& item : FModel.Layout().FangZiInfoArray) {
            // A volta is taken or left as a whole, judged by the symbol its first piece hangs on.
            // For a wrapped volta that is the left piece.
            if (!Takes(FModel.Attach_GetBasicIndex(item.GetAttachIndex())))
                continue;
            const auto* symbol = Symbol_As<TNvx4SymbolFangZi>(FModel.Attach_GetSymbol(item.GetAttachIndex()));
            // A symbol of another class leaves the pass list empty but does not drop the volta;
            // its start and end are still added.
            std::vector<int32_t> passes = symbol ? symbol->GetVerseArray() : std::vector<int32_t>();
            const TQkRange& measures = item.MeasureIndexRange;
            // The layout already knows the measures under a volta of the voice, so both signs are
            // placed from that range and not from the drawn X, as attached voltas are. The passes
            // go with the start sign alone.
            FResult.AddItem(TrecNvx5RepeatSymbol::Create(FModel.System_GetSystemMeasureIndexFromMeasureIndex(measures.StartIndex),
                                                         rstFangZiStart, AttachRef(item.GetAttachIndex()),
                                                         std::move(passes)));
            // Refers to the right piece when the volta is wrapped, so that its two signs name both
            // drawn pieces and both get coloured. An unwrapped volta has the same index for start
            // and end.
            FResult.AddItem(TrecNvx5RepeatSymbol::Create(
                FModel.System_GetSystemMeasureIndexFromMeasureIndex(measures.GetEndIndex()), rstFangZiEnd,
                AttachRef(item.GetAttachIndex2())));
        }
    }

    // The attachments section's voltas and marks, in section order, then the
    // pair of codas.
    void AttachedMarks()
    {
        const TQkRange section = FModel.Attach_GetAttachmentsSectionRange();
        std::vector<int32_t> codas;
        for (int32_t a = section.StartIndex; a <= section.GetEndIndex(); ++a) {
            if (!Takes(FModel.Attach_GetBasicIndex(a)))
                continue;
            const TNvx4Symbol* symbol = FModel.Attach_GetSymbol(a);
            if (const auto* volta = Symbol_As<TNvx4SymbolAttachFangZi>(symbol))
                AttachedVolta(a, *volta);
            else if (const auto* often = Symbol_As<TNvx4SymbolAttachOften>(symbol)) {
                // Codas are set aside until the whole section is read, because which two form the
                // pair depends on where they hang and not on the order of the section.
                if (often->GetType() == agitoRepeat_Coda)
                    codas.push_back(a);
                else if (const TOftenSigns* row = OftenSignsOf(often->GetType()))
                    for (const TNvx5RepeatSymbolType type : row->Signs)
                        if (type != rstNone)
                            AddAttach(a, type, row->bAtMeasureEnd);
            }
        }
        Codas(codas);
    }

    // Repeat dots at the start of a system: a repeat start at its first measure.
    void RepeatDots()
    {
        const TQkRange systems = FModel.System_GetSystemLineRangeFromSystemMeasureRange(FRange);
        for (int32_t s = systems.StartIndex; systems.IsNonEmpty() && s <= systems.GetEndIndex(); ++s) {
            if (!FModel.SystemLineIncludeRepeatDots(s))
                continue;
            const TrecNvx4SystemLineInfoItem* system = FModel.System_GetLineInfoPtr(s);
            // The sign has no symbol of its own, so it refers to the brace of the system, and that
            // is what the colour pass will tint.
            FResult.AddItem(TrecNvx5RepeatSymbol::Create(system->MeasureIndexRange_System.StartIndex, rstRepeatStart,
                                                         AttachRef(system->AttachIndex_Brace)));
        }
    }

private:
    // In B and on the first part of its system.
    bool Takes(int32_t ABasicIndex) const { return FBasic.Include(ABasicIndex) && FModel.IsFirstPartFromMBasicIndex(ABasicIndex); }

    void Barline(int32_t ABarline)
    {
        const auto* symbol = Symbol_As<TNvx4SymbolBarline>(FModel.Basic_GetSymbol(ABarline));
        if (!symbol)
            return;
        // A barline that repeats both ways gives two signs that refer to the same symbol but fall
        // on different measures. Standing between system measures 3 and 4 of one line, it gives a
        // repeat start at 4 and a repeat end at 3.
        const TNvx4BarlineStyle style = symbol->SymbolRec.BarlineStyle;
        if (style == blsRepeatStart || style == blsRepeatBoth)
            AddBasic(ABarline, rstRepeatStart, false);
        if (style == blsRepeatEnd || style == blsRepeatBoth)
            AddBasic(ABarline, rstRepeatEnd, true);
    }

    void AttachedVolta(int32_t AAttach, const TNvx4SymbolAttachFangZi& AVolta)
    {
        if (!AVolta.IsFangZiType())
            return;
        // A volta drawn in two pieces is two attachments here: the left one adds just the start,
        // the right one just the end, and one that is neither adds both. The passes travel with
        // the start.
        if (!AVolta.GetIsRight())
            AddAttach(AAttach, rstFangZiStart, false, AVolta.GetVerseArray());
        if (!AVolta.GetIsLeft())
            AddAttach(AAttach, rstFangZiEnd, true);
    }

    // Of all coda marks (by the symbol they hang on), the first two open and
    // close the section the pass after a jump skips; one alone says nothing.
    void Codas(std::vector<int32_t>& ACodas)
    {
        // Sorted by the symbol they hang on, since the section need not follow the music; the
        // stable sort keeps section order for two marks on one symbol. Codas hanging on 40, 12 and
        // 25 make a pair of 12 and 25, and the one on 40 is ignored.
        std::stable_sort(ACodas.begin(), ACodas.end(), [&](int32_t A, int32_t B) {
            return FModel.Attach_GetBasicIndex(A) < FModel.Attach_GetBasicIndex(B);
        });
        if (ACodas.size() < 2)
            return;
        // The first coda is placed as a measure start and the second as a measure end, so the
        // skipped section runs from the start of one measure to the end of the other.
        const int32_t start = FModel.GetSystemMeasureIndexForRepeatSymbol_FromAttachIndex(ACodas[0], false, FRange);
        const int32_t end = FModel.GetSystemMeasureIndexForRepeatSymbol_FromAttachIndex(ACodas[1], true, FRange);
        // The second test also catches an end of -1, because start is at least 0 by then. Without
        // a proper pair neither sign is added, so a coda start does not appear without its end.
        if (start < 0 || end < start)
            return;
        FResult.AddItem(TrecNvx5RepeatSymbol::Create(start, rstCodaStart, AttachRef(ACodas[0])));
        FResult.AddItem(TrecNvx5RepeatSymbol::Create(end, rstCodaEnd, AttachRef(ACodas[1])));
    }

    void AddBasic(int32_t ABasicIndex, TNvx5RepeatSymbolType AType, bool bAtMeasureEnd)
    {
        FResult.AddItem(TrecNvx5RepeatSymbol::Create(
            FModel.GetSystemMeasureIndexForRepeatSymbol_FromBasicIndex(ABasicIndex, bAtMeasureEnd, FRange), AType,
            BasicRef(ABasicIndex)));
    }

    // The passes matter for volta starts; other signs leave the list empty. The vector is taken by
    // value and moved on into the sign.
    void AddAttach(int32_t AAttach, TNvx5RepeatSymbolType AType, bool bAtMeasureEnd, std::vector<int32_t> APasses = {})
    {
        FResult.AddItem(TrecNvx5RepeatSymbol::Create(
            FModel.GetSystemMeasureIndexForRepeatSymbol_FromAttachIndex(AAttach, bAtMeasureEnd, FRange), AType,
            AttachRef(AAttach), std::move(APasses)));
    }

    // FBasic decides which symbols are looked at, while FRange limits how far a sign may be moved
    // across a line end. Neither is the range trimmed to the notes, which is kept in the result.
    const TNvx4SimpleBuffer& FModel;
    TQkRange FRange;
    TQkRange FBasic;
    TrecNvx5RepeatSymbolArray& FResult;
};

} // namespace

// ===========================================================================
// Placing a sign
// ===========================================================================

int32_t TNvx4SimpleBuffer::GetMeasureIndexForRepeatSymbol_FromX(int32_t ALineIndex, float PosX,
                                                               bool bThisSymbolIsAtMeasureEnd,
                                                               bool& bSymbolAtMeasureEndButPosXAtLineStart,
                                                               bool& bSymbolAtMeasureStartButPosXAtLineEnd) const
{
    // Cleared before the first return, so the caller reads defined flags even when the answer is
    // -1.
    bSymbolAtMeasureEndButPosXAtLineStart = false;
    bSymbolAtMeasureStartButPosXAtLineEnd = false;
    if (!Line_CheckIndex(ALineIndex) || Line_IsEmpty(ALineIndex))
        return -1;
    const TQkRange measures = Line_GetMeasureRange(ALineIndex);
    // The middle of a measure, from the left edge of its first symbol to the right edge of its
    // last: edges at 20 and 60 give 40. Comparing with the middle tolerates a sign drawn somewhat
    // beyond the barline it belongs to.
    const auto middle = [&](int32_t AMeasure) {
        const TNvx4Symbol* first = Basic_GetSymbol(Measure_GetFirstBasicIndex(AMeasure));
        const TNvx4Symbol* last = Basic_GetSymbol(Measure_GetLastBasicIndex(AMeasure));
        if (!first || !last)
            return 0.0f;
        return (first->GetBoundsWithPos().GetLeft() + last->GetBoundsWithPos().GetRight()) / 2;
    };
    // Take a line whose measures have their middles at 30, 70 and 110. An end sign with its right
    // edge at 75 belongs to the second measure, and one at 25 gets the first measure with its flag
    // raised. A start sign with its left edge at 75 belongs to the third measure, and one at 120
    // gets the last measure with the other flag raised.
    if (bThisSymbolIsAtMeasureEnd) {
        // The last measure whose middle lies left of the sign's right edge.
        for (int32_t m = measures.GetEndIndex(); m >= measures.StartIndex; --m)
            if (middle(m) < PosX)
                return m;
        bSymbolAtMeasureEndButPosXAtLineStart = true;
        return measures.StartIndex;
    }
    // The first measure whose middle lies right of the sign's left edge.
    for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m)
        if (middle(m) > PosX)
            return m;
    bSymbolAtMeasureStartButPosXAtLineEnd = true;
    return measures.GetEndIndex();
}

namespace {

// The measure of a sign drawn as ASymbol on line ALine.
int32_t MeasureOfSymbol(const TNvx4SimpleBuffer& AModel, const TNvx4Symbol* ASymbol, int32_t ALine,
                        bool bThisSymbolIsAtMeasureEnd, bool& bAtEndButLineStart, bool& bAtStartButLineEnd)
{
    // Repeated here because the return below leaves before the call that would clear them.
    bAtEndButLineStart = false;
    bAtStartButLineEnd = false;
    if (!ASymbol || ALine < 0)
        return -1;
    const TGPRectF bounds = ASymbol->GetBoundsWithPos();
    // An end sign is measured by its right edge and a start sign by its left edge, the edge that
    // faces the measure boundary it marks.
    return AModel.GetMeasureIndexForRepeatSymbol_FromX(ALine, bThisSymbolIsAtMeasureEnd ? bounds.GetRight() : bounds.GetLeft(),
                                                       bThisSymbolIsAtMeasureEnd, bAtEndButLineStart, bAtStartButLineEnd);
}

// The system measure of the measure; across the line end where the sign
// stands beyond the line's first or last measure and the range goes on.
int32_t SystemMeasureOfSign(const TNvx4SimpleBuffer& AModel, int32_t AMeasure, bool bAtEndButLineStart,
                            bool bAtStartButLineEnd, const TQkRange& ASystemMeasureRange)
{
    if (AMeasure < 0)
        return -1;
    const int32_t systemMeasure = AModel.System_GetSystemMeasureIndexFromMeasureIndex(AMeasure);
    if (systemMeasure < 0)
        return -1;
    // An end sign at the very start of a line closes the measure before it. If the line opens with
    // system measure 8, the sign goes to 7 when the range holds 7, and otherwise stays on 8. The
    // start sign at a line's end is the mirror case, moving one measure on.
    if (bAtEndButLineStart && ASystemMeasureRange.Include(systemMeasure - 1))
        return systemMeasure - 1;
    if (bAtStartButLineEnd && ASystemMeasureRange.Include(systemMeasure + 1))
        return systemMeasure + 1;
    return systemMeasure;
}

} // namespace

int32_t TNvx4SimpleBuffer::GetMeasureIndexForRepeatSymbol_FromBasicIndex(int32_t ABasicIndex,
                                                                        bool bThisSymbolIsAtMeasureEnd,
                                                                        bool& bSymbolAtMeasureEndButPosXAtLineStart,
                                                                        bool& bSymbolAtMeasureStartButPosXAtLineEnd) const
{
    // Differs from the attach version below in the buffer that the symbol and its line are looked
    // up in; the placing itself is shared, so both kinds of sign follow the same rule.
    return MeasureOfSymbol(*this, Basic_GetSymbol(ABasicIndex), GetLineIndexFromBasicIndex(ABasicIndex),
                           bThisSymbolIsAtMeasureEnd, bSymbolAtMeasureEndButPosXAtLineStart,
                           bSymbolAtMeasureStartButPosXAtLineEnd);
}

int32_t TNvx4SimpleBuffer::GetMeasureIndexForRepeatSymbol_FromAttachIndex(int32_t AAttachIndex,
                                                                         bool bThisSymbolIsAtMeasureEnd,
                                                                         bool& bSymbolAtMeasureEndButPosXAtLineStart,
                                                                         bool& bSymbolAtMeasureStartButPosXAtLineEnd) const
{
    return MeasureOfSymbol(*this, Attach_GetSymbol(AAttachIndex), GetLineIndexFromAttachIndex(AAttachIndex),
                           bThisSymbolIsAtMeasureEnd, bSymbolAtMeasureEndButPosXAtLineStart,
                           bSymbolAtMeasureStartButPosXAtLineEnd);
}

int32_t TNvx4SimpleBuffer::GetSystemMeasureIndexForRepeatSymbol_FromBasicIndex(int32_t ABasicIndex,
                                                                              bool bThisSymbolIsAtMeasureEnd,
                                                                              const TQkRange& ASystemMeasureRange) const
{
    bool bAtEndButLineStart = false;
    bool bAtStartButLineEnd = false;
    const int32_t measure = GetMeasureIndexForRepeatSymbol_FromBasicIndex(ABasicIndex, bThisSymbolIsAtMeasureEnd,
                                                                         bAtEndButLineStart, bAtStartButLineEnd);
    // The two flags end here: they are turned into a step across the line end, and callers see
    // just the final system measure or -1.
    return SystemMeasureOfSign(*this, measure, bAtEndButLineStart, bAtStartButLineEnd, ASystemMeasureRange);
}

int32_t TNvx4SimpleBuffer::GetSystemMeasureIndexForRepeatSymbol_FromAttachIndex(int32_t AAttachIndex,
                                                                               bool bThisSymbolIsAtMeasureEnd,
                                                                               const TQkRange& ASystemMeasureRange) const
{
    bool bAtEndButLineStart = false;
    bool bAtStartButLineEnd = false;
    const int32_t measure = GetMeasureIndexForRepeatSymbol_FromAttachIndex(AAttachIndex, bThisSymbolIsAtMeasureEnd,
                                                                          bAtEndButLineStart, bAtStartButLineEnd);
    return SystemMeasureOfSign(*this, measure, bAtEndButLineStart, bAtStartButLineEnd, ASystemMeasureRange);
}

// ===========================================================================
// The scan
// ===========================================================================

TrecNvx5RepeatSymbolArray TNvx4SimpleBuffer::ScanRepeatSymbol_Range(const TQkRange& SystemMeasureRange) const
{
    TrecNvx5RepeatSymbolArray result;
    if (SystemMeasureRange.IsInvalidOrEmpty())
        return result;
    const TQkRange measures = System_GetMeasureRangeFromSystemMeasureRange_ForSinglePart(SystemMeasureRange);
    const TQkRange basics = GetBasicIndexRangeFromMeasureRange(measures);
    if (measures.IsInvalidOrEmpty() || basics.IsInvalidOrEmpty())
        return result;
    // The result carries the range trimmed to the notes, but the scan below runs over the full
    // one, so a sign on a noteless first or last measure is still found.
    result.SystemMeasureRange = TrimToNotes(*this, SystemMeasureRange);
    if (result.SystemMeasureRange.IsInvalidOrEmpty())
        return result;
    // The four passes append one after the other, so the signs come out grouped by kind and not in
    // the order of the measures. A caller that needs them in playing order must sort them, as
    // Song_GetRepeatRangeArray does.
    TRepeatScan scan(*this, SystemMeasureRange, basics, result);
    scan.Barlines(measures);
    scan.Voltas();
    scan.AttachedMarks();
    scan.RepeatDots();
    return result;
}

TQkRange TNvx4SimpleBuffer::Song_GetSystemMeasureIndexRange_RemovelastHidedRestMeasure(int32_t ASongIndex) const
{
    TQkRange range = SectionInfo_Get_SystemMeasureIndexRange(ASongIndex);
    // Stops at length 1, so a song made up of hidden rests keeps its first measure. With system
    // measures 0..5 and hidden rests in 4 and 5, the length falls from 6 to 4 and the range
    // becomes 0..3.
    while (range.Length > 1 && IsHidedRestSystemMeasure(range.GetEndIndex()))
        --range.Length;
    return range;
}

TrecNvx5RepeatSymbolArray TNvx4SimpleBuffer::Song_ScanRepeatSymbol(int32_t ASongIndex) const
{
    // A song without a note gives no signs, which makes Song_GetRepeatRangeArray fall back to
    // playing it straight through.
    if (Song_GetFirstNote(ASongIndex) < 0)
        return {};
    const TQkRange range = Song_GetSystemMeasureIndexRange_RemovelastHidedRestMeasure(ASongIndex);
    return range.IsNonEmpty() ? ScanRepeatSymbol_Range(range) : TrecNvx5RepeatSymbolArray();
}

// ===========================================================================
// The play order
// ===========================================================================

TrecNvx5RepeatRangeArray TNvx4SimpleBuffer::Song_GetRepeatRangeArray(int32_t ASongIndex) const
{
    TrecNvx5RepeatRangeArray order;
    TrecNvx5RepeatSymbolArray signs = Song_ScanRepeatSymbol(ASongIndex);
    TrecNvx5RepeatPieceArray pieces;
    if (!signs.IsInvalid()) {
        signs.Sort();
        signs.Check();
        pieces = signs.GetRepeatPieces();
    }
    // Without usable pieces the song is played once from start to end. This range is the full one
    // of the section, so it includes the hidden rest measures at the end that the scan left out.
    if (pieces.IsInvalid()) {
        order.AddItem(SectionInfo_Get_SystemMeasureIndexRange(ASongIndex));
        return order;
    }
    for (const TrecNvx5RepeatPiece& piece : pieces.Value) {
        if (piece.IsInvalid())
            continue;
        int32_t times = piece.PassCount;
        // A count of 0 or less leaves the number of passes open, and the lyrics under the piece
        // decide: three verses play it three times, while one verse or none plays it twice.
        if (times <= 0) {
            const int32_t verses = GetLyricVerseCountFromSystemMeasureRange(piece.SystemMeasureRange);
            times = verses > 1 ? verses : 2;
        }
        // Each pass is written out as a range of its own: the piece 0..3 with three passes adds
        // 0..3 three times.
        for (int32_t k = 0; k < times; ++k)
            order.AddItem(piece.SystemMeasureRange);
    }
    order.TryMerge();
    return order;
}

bool TNvx4SimpleBuffer::Melody_MakeBuffer_GetRepeatInfo_New(int32_t ASongIndex,
                                                           TrecNvx5RepeatRangeArray& ARepeatMeasureRangeArray) const
{
    // Emptied first because the loop appends, and ranges from an earlier call would otherwise stay
    // in front. Looping over the member directly keeps the returned temporary alive until the loop
    // ends.
    ARepeatMeasureRangeArray.SetToInvalid();
    for (const TQkRange& range : Song_GetRepeatRangeArray(ASongIndex).RangeArray)
        ARepeatMeasureRangeArray.AddItem(range);
    return !ARepeatMeasureRangeArray.IsInvalid();
}

// ===========================================================================
// Showing the signs
// ===========================================================================

// Needs: the layout and the systems, the caret's song. Writes: the colour
// of the symbol carrying each repeat sign of the caret's song, while the
// bar-number overlay asks for them to be emphasised.
void TNvx4SimpleBuffer::Process_HighlightRepeatSymbol()
{
    if (!GetReferences().SongBarNumberView.bHighlightRepeatSymbols)
        return;
    const TrecNvx5RepeatSymbolArray signs = Song_ScanRepeatSymbol(GetSongOfCaret());
    for (const TrecNvx5RepeatSymbol& sign : signs.Value) {
        // The kind of the reference picks the buffer; one of neither kind gives null and is passed
        // over. Several signs can share a symbol, as on a barline that repeats both ways, and then
        // the same colour is simply set again.
        TNvx4Symbol* symbol = sign.SymbolIndex.IsBasic()    ? Basic_GetWritableSymbol(sign.SymbolIndex.BufferInex)
                              : sign.SymbolIndex.IsAttach() ? Attach_GetWritableSymbol(sign.SymbolIndex.BufferInex)
                                                            : nullptr;
        if (symbol)
            symbol->SetColor(RepeatSymbolColor);
    }
}
