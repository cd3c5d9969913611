// The queries of a compiled branch: its symbols, edit positions, measures,
// note values, lyrics and arcs, horizontal locations resolved against its
// measures, and the text ranges of its symbols in its voice text.

#include "Nvx4.Symbol.AttachBranchData.h"

#include "Nvx4.ABC.SymbolTextRanges.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>

namespace {

// The positions a symbol takes: a note one and one per right line.
int32_t EditPosCount(const TNvx4Symbol& ASymbol)
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(&ASymbol);
    // A note with two right lines takes three edit positions. Other symbols take one, so no symbol
    // is without a position, and the sums built on this count grow with each index.
    return note ? 1 + note->GetRightlineCount() : 1;
}

// The end of the first tie arc starting at the note (within ALimitIndex
// when that is 0 or more); -1 when there is none.
int32_t NextTiedNote(const std::vector<TrecNvx4ArcInfoItem>& AArcs, int32_t ANote, int32_t ALimitIndex)
{
    // The limit is part of the match, so a tie from the note that ends beyond it is passed over
    // and the search goes on with later arcs. Only ties count; other arcs from the same note are
    // ignored.
    for (const TrecNvx4ArcInfoItem& arc : AArcs)
        if (arc.bTie && arc.BasicIndexRange.StartIndex == ANote &&
            (ALimitIndex < 0 || arc.BasicIndexRange.GetEndIndex() <= ALimitIndex))
            return arc.BasicIndexRange.GetEndIndex();
    return -1;
}

// The empty range at APos.
TQkRange EmptyAt(int32_t APos) { return TQkRange::Create(APos, 0); }

} // namespace

// ===========================================================================
// Basic symbols
// ===========================================================================

int32_t TrecNvx4AttachBranchData::Basic_GetNoteCount() const
{
    return static_cast<int32_t>(
        std::count_if(Buf_Basic.begin(), Buf_Basic.end(), [](const PNvx4Symbol& s) { return s->IsNote(); }));
}

TNvx4Symbol* TrecNvx4AttachBranchData::Basic_GetSymbol(int32_t ABasicIndex) const
{
    // An index out of range gives null instead of an access past the buffer. The lookups below
    // rely on this when they pass on a -1 from a failed search. The buffer keeps ownership of the
    // symbol.
    return Basic_CheckIndex(ABasicIndex) ? Buf_Basic[ABasicIndex].get() : nullptr;
}

TNvx4SymbolType TrecNvx4AttachBranchData::Basic_GetSymbolType(int32_t ABasicIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    return symbol ? symbol->GetSymbolType() : sbstNone;
}

bool TrecNvx4AttachBranchData::Basic_IsDocEnd(int32_t ABasicIndex) const
{
    // With five symbols, 5 and everything above is the document end. An empty branch has no
    // document end, so the answer there is false for any index.
    return !IsEmpty_Basic() && ABasicIndex > Basic_GetLast();
}

bool TrecNvx4AttachBranchData::Basic_CheckIndex(int32_t ABasicIndex) const
{
    return ABasicIndex >= 0 && ABasicIndex < Basic_GetCount();
}

bool TrecNvx4AttachBranchData::Basic_CheckIndex(const TQkRange& ARange) const
{
    // Both ends must be real symbols; a range that is partly outside is refused as a whole, not
    // clipped.
    return ARange.IsValid() && Basic_CheckIndex(ARange.StartIndex) && Basic_CheckIndex(ARange.GetEndIndex());
}

int32_t TrecNvx4AttachBranchData::Basic_FindNextNote(int32_t ABasicIndex) const
{
    // The symbol at the start index counts too, so a caller looking for the note after a given one
    // must pass its index plus 1. A negative start is raised to 0 and searches the whole branch.
    for (int32_t i = std::max(ABasicIndex, 0); i < Basic_GetCount(); ++i)
        if (Buf_Basic[i]->IsNote())
            return i;
    return -1;
}

TGPPointF TrecNvx4AttachBranchData::Basic_GetSymbolPos(int32_t ABasicIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    return symbol ? symbol->GetPos() : TGPPointF();
}

// ===========================================================================
// Edit positions
// ===========================================================================

int32_t TrecNvx4AttachBranchData::Basic_GetSymbolCount_WithRightline() const
{
    int32_t count = 0;
    for (const PNvx4Symbol& symbol : Buf_Basic)
        count += EditPosCount(*symbol);
    return count;
}

// Turns a basic index into the last edit position of that symbol. The position counts up to and
// including the symbol are summed, and 1 is taken off because positions start at 0. For a note
// with two right lines, then a barline, then a plain note, the indexes 0, 1 and 2 give 2, 3 and 4.
int32_t TrecNvx4AttachBranchData::Basic_GetIndexWithRightline_FromNormalIndex(int32_t ABasicIndex) const
{
    if (!Basic_CheckIndex(ABasicIndex))
        return -1;
    int32_t count = 0;
    for (int32_t i = 0; i <= ABasicIndex; ++i)
        count += EditPosCount(*Buf_Basic[i]);
    return count - 1;
}

// The inverse lookup: finds the symbol covering an edit position and the offset within it. The
// result is true on every path, so whether a symbol was found shows only in the output, which
// keeps its default value for a negative position or an empty branch.
bool TrecNvx4AttachBranchData::Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(
    int32_t AIndexWithRightline, TrecNvx4AttachBranchSymbolPos& ANormalIndexAndRightlineIndex) const
{
    ANormalIndexAndRightlineIndex = TrecNvx4AttachBranchSymbolPos();
    if (AIndexWithRightline < 0 || IsEmpty_Basic())
        return true;
    // The edit position at which the current symbol begins.
    int32_t first = 0;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        const int32_t count = EditPosCount(*Buf_Basic[i]);
        // The last symbol also takes every position beyond the end, so the loop returns before it
        // runs out. With a note with two right lines followed by a barline, position 1 gives {0,
        // 1} and position 3 gives {1, 0}, while position 10 gives {1, 7}: the offset is not
        // limited to the symbol's own count.
        if (AIndexWithRightline < first + count || i == Basic_GetLast()) {
            ANormalIndexAndRightlineIndex = {i, AIndexWithRightline - first};
            return true;
        }
        first += count;
    }
    return true;
}

int32_t TrecNvx4AttachBranchData::GetBasicIndexFromEditPos(int32_t AEditPos) const
{
    TrecNvx4AttachBranchSymbolPos pos;
    Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(AEditPos, pos);
    return pos.NormalIndex;
}

TNvx4Symbol* TrecNvx4AttachBranchData::GetSymbolFromEditPos(int32_t AEditPos) const
{
    return Basic_GetSymbol(GetBasicIndexFromEditPos(AEditPos));
}

int32_t TrecNvx4AttachBranchData::GetEditPos_First_OfSameSymbol(int32_t AEditPos) const
{
    const int32_t index = GetBasicIndexFromEditPos(AEditPos);
    if (index < 0)
        return -1;
    // Goes back from the symbol's last position by its count. A note with two right lines that
    // ends at position 2 starts at 2 - 3 + 1 = 0.
    return Basic_GetIndexWithRightline_FromNormalIndex(index) - EditPosCount(*Buf_Basic[index]) + 1;
}

int32_t TrecNvx4AttachBranchData::GetEditPos_End_OfSameSymbol(int32_t AEditPos) const
{
    // A position without a symbol needs no test here, because the conversion itself answers -1 for
    // an index out of range.
    return Basic_GetIndexWithRightline_FromNormalIndex(GetBasicIndexFromEditPos(AEditPos));
}

int32_t TrecNvx4AttachBranchData::EditPosToInsertPos(int32_t AEditPos) const
{
    // A marker rather than a real index. GetABCTextInsertPosFromBufferInsertPos takes an insert
    // position above the last basic index as the end of the branch.
    constexpr int32_t AtTheEnd = 9999;
    if (EditPosIsHome(AEditPos))
        return 0;
    if (EditPosIsEnd(AEditPos))
        return AtTheEnd;
    // Insertion goes behind the whole symbol, never between a note and its right lines. If the
    // note at index 0 has two right lines, an ordinary position on any of its three places gives
    // 1.
    return GetBasicIndexFromEditPos(AEditPos) + 1;
}

// ===========================================================================
// Attach symbols
// ===========================================================================

TNvx4Symbol* TrecNvx4AttachBranchData::Attach_GetSymbol(int32_t AAttachIndex) const
{
    return AAttachIndex >= 0 && AAttachIndex < Attach_GetCount() ? Buf_Attach[AAttachIndex].get() : nullptr;
}

int32_t TrecNvx4AttachBranchData::Attach_GetBasicIndex(int32_t AAttachIndex) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(AAttachIndex);
    // SourceIndex is an index into the basic symbols, not into the attach buffer. It is only
    // stored data here; Attach_GetBasicSymbol has it range checked by Basic_GetSymbol.
    return symbol ? symbol->CalcInfo.InfoWhenAsAttachSymbol.SourceIndex : -1;
}

TNvx4Symbol* TrecNvx4AttachBranchData::Attach_GetBasicSymbol(int32_t AAttachIndex) const
{
    return Basic_GetSymbol(Attach_GetBasicIndex(AAttachIndex));
}

bool TrecNvx4AttachBranchData::Attach_IsLyric(int32_t AAttachIndex) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(AAttachIndex);
    return symbol && symbol->IsLyric();
}

// ===========================================================================
// Measures and note values
// ===========================================================================

int32_t TrecNvx4AttachBranchData::GetMeasureIndexFromBasicIndex(int32_t ABasicIndex) const
{
    // The measures follow each other in basic order.
    const auto it = std::upper_bound(MeasureInfoArray.begin(), MeasureInfoArray.end(), ABasicIndex,
                                     [](int32_t AIndex, const TrecNvx4MeasureInfoItem& AMeasure) {
                                         // The search finds the first measure that starts after
                                         // the index, so the measure that may hold it is the one
                                         // before. This works only while the measures are sorted
                                         // by start index.
                                         return AIndex < AMeasure.BasicIndexRange.StartIndex;
                                     });
    // The begin test has to come first, since there is nothing before the first measure; it also
    // covers an empty array. The second test rejects an index behind its candidate's end: with
    // measures 0 to 4 and 5 to 9, index 5 gives measure 1 and index 12 gives -1.
    if (it == MeasureInfoArray.begin() || !std::prev(it)->BasicIndexRange.Include(ABasicIndex))
        return -1;
    return static_cast<int32_t>(std::prev(it) - MeasureInfoArray.begin());
}

float TrecNvx4AttachBranchData::GetBeatPos_Before(int32_t ABasicIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    // A bad index gives 0 as well, which a caller cannot tell from a symbol with nothing before it
    // in its measure.
    return symbol ? symbol->CalcInfo.DV.DVSumWithinMeasure_Before : 0;
}

float TrecNvx4AttachBranchData::GetTotalDuration(const TQkRange& ARange) const
{
    // A range reaching outside the branch gives 0, not the sum of the part inside.
    if (!Basic_CheckIndex(ARange))
        return 0;
    float sum = 0;
    for (int32_t i = ARange.StartIndex; i <= ARange.GetEndIndex(); ++i)
        if (Buf_Basic[i]->IsNote())
            sum += Buf_Basic[i]->GetDV();
    return sum;
}

// Follows the chain of ties from a note, adding up the values, and returns the index of the last
// note reached. For notes at 3, 5 and 6 with values 1, 0.5 and 0.25, tied in a row, it returns 6
// and sets ADV to 1.75. An untied note returns its own index and value; anything else returns -1
// with ADV 0.
int32_t TrecNvx4AttachBranchData::GetNoteDurationWithTie(int32_t ABasicIndex, float& ADV) const
{
    ADV = 0;
    if (!Basic_IsNote(ABasicIndex))
        return -1;
    int32_t current = ABasicIndex;
    ADV = Buf_Basic[current]->GetDV();
    // Ties run forwards only, so the walk ends.
    for (int32_t next = NextTiedNote(ArcInfoArray, current, -1); next > current;
         next = NextTiedNote(ArcInfoArray, current, -1)) {
        current = next;
        ADV += Buf_Basic[current]->GetDV();
    }
    return current;
}

float TrecNvx4AttachBranchData::GetPosX_FirstNote() const { return Basic_GetSymbolPos(Basic_GetFirstNote()).X; }

void TrecNvx4AttachBranchData::GetWidthInfo(float& Width_Total, float& Width_Left, float& Width_Middle,
                                            float& Width_Right) const
{
    Width_Total = Width_Left = Width_Middle = Width_Right = 0;
    if (IsEmpty_Basic())
        return;
    const TNvx4Symbol& first = *Buf_Basic.front();
    const TNvx4Symbol& last = *Buf_Basic.back();
    // The middle part runs between the positions of the outer symbols, so their outward widths are
    // added on both sides. With the first at x 10 and left width 4, and the last at x 110 and
    // right width 6, the total is 4 + 100 + 6 = 110. A single symbol has a middle width of 0.
    Width_Left = first.GetLeftWidth();
    Width_Middle = last.GetPos().X - first.GetPos().X;
    Width_Right = last.GetRightWidth();
    Width_Total = Width_Left + Width_Middle + Width_Right;
}

void TrecNvx4AttachBranchData::ForCheck_GetInfo(float& APosX_FirstNote, float& ADVSum_FirstMeasure,
                                                bool& bFirstMeasureEndsWithBarline) const
{
    APosX_FirstNote = GetPosX_FirstNote();
    ADVSum_FirstMeasure = 0;
    bFirstMeasureEndsWithBarline = false;
    for (const PNvx4Symbol& symbol : Buf_Basic) {
        // A barline before any note value has been summed opens the measure and does not end it,
        // so a leading barline is passed over. If no closing barline follows, the sum covers all
        // notes of the branch and the flag stays false.
        if (symbol->IsBarline() && ADVSum_FirstMeasure > 0) {
            bFirstMeasureEndsWithBarline = true;
            return;
        }
        if (symbol->IsNote())
            ADVSum_FirstMeasure += symbol->GetDV();
    }
}

void TrecNvx4AttachBranchData::GetInfo_AccompMarkerOfTwoSides(bool& bWithLeft, bool& bLeftIsHide, bool& bWithRight,
                                                              bool& bRightIsHide) const
{
    bWithLeft = bLeftIsHide = bWithRight = bRightIsHide = false;
    if (IsEmpty_Basic())
        return;
    // Only the outermost symbols are examined. A barline outside the marker hides it from this
    // query, whereas StartsWithKuoHao and EndsWithKuoHao step over one.
    const auto* left = Symbol_As<TNvx4SymbolAccompMarker>(Buf_Basic.front().get());
    const auto* right = Symbol_As<TNvx4SymbolAccompMarker>(Buf_Basic.back().get());
    // The marker must face the right way: an end marker at the front does not count. The hide
    // flags depend on these results, so they are never set for a side without a marker.
    bWithLeft = left && left->IsStart();
    bLeftIsHide = bWithLeft && SymbolHideLevel_HidesOtherBasicSymbol(left->GetHideLevel());
    bWithRight = right && right->IsEnd();
    bRightIsHide = bWithRight && SymbolHideLevel_HidesOtherBasicSymbol(right->GetHideLevel());
}

bool TrecNvx4AttachBranchData::StartsWithKuoHao() const
{
    // One barline at the front may stand before the marker. In an empty branch the symbol lookup
    // gives null and the answer is false.
    const int32_t first = Basic_IsBarline(0) ? 1 : 0;
    const auto* marker = Symbol_As<TNvx4SymbolAccompMarker>(Basic_GetSymbol(first));
    return marker && marker->IsStart();
}

bool TrecNvx4AttachBranchData::EndsWithKuoHao() const
{
    // The same from the back. If a barline is the only symbol, this becomes -1, which the lookup
    // turns into null.
    const int32_t last = Basic_IsBarline(Basic_GetLast()) ? Basic_GetLast() - 1 : Basic_GetLast();
    const auto* marker = Symbol_As<TNvx4SymbolAccompMarker>(Basic_GetSymbol(last));
    return marker && marker->IsEnd();
}

// ===========================================================================
// Lyrics
// ===========================================================================

TQkRange TrecNvx4AttachBranchData::Lyric_GetAttachIndexRange() const
{
    // Only the first unbroken run of lyrics is returned. If lyrics stand at attach indexes 1, 2
    // and 4, the range is 1 to 2.
    int32_t first = 0;
    while (first < Attach_GetCount() && !Attach_IsLyric(first))
        ++first;
    if (first == Attach_GetCount())
        return TQkRange::Invalid();
    int32_t last = first;
    // This needs no bound of its own, as Attach_IsLyric is false past the end of the buffer.
    while (Attach_IsLyric(last + 1))
        ++last;
    return TQkRange::Create2(first, last);
}

int32_t TrecNvx4AttachBranchData::Lyric_GetVerseBufferIndexFromAttachIndex(int32_t AAttachIndex) const
{
    // This test also checks the index range, so it must come before the direct buffer access
    // below.
    if (!Attach_IsLyric(AAttachIndex))
        return -1;
    return Buf_Attach[AAttachIndex]->CalcInfo.SymbolABCTextInfo.SectionLyrics_VerseBufferIndex();
}

int32_t TrecNvx4AttachBranchData::Lyric_FindBasicIndexWithLyric(int32_t AFromIndex, bool bForward) const
{
    const int32_t step = bForward ? 1 : -1;
    // The starting symbol is tested too; to move on from a symbol that has a lyric, pass its
    // neighbour. The index check stops the walk at either end of the branch.
    for (int32_t i = AFromIndex; Basic_CheckIndex(i); i += step)
        if (Buf_Basic[i]->WithLyric())
            return i;
    return -1;
}

// ===========================================================================
// Arcs
// ===========================================================================

int32_t TrecNvx4AttachBranchData::ArcInfoArray_BasicIndexOf(int32_t AStartIndex, int32_t AEndIndex) const
{
    TQkRange range;
    range.Initialize2_Any(AStartIndex, AEndIndex);
    // Both ends must agree. An arc from 2 to 5 is not found when asking for 2 to 7. The result is
    // an index into ArcInfoArray, despite the basic indexes given.
    for (int32_t k = 0; k < static_cast<int32_t>(ArcInfoArray.size()); ++k)
        if (ArcInfoArray[k].BasicIndexRange == range)
            return k;
    return -1;
}

bool TrecNvx4AttachBranchData::ArcInfoArray_CanAddArc(int32_t AStartIndex, int32_t AEndIndex) const
{
    // An arc needs two different existing symbols, and the same pair cannot carry a second arc.
    if (!Basic_CheckIndex(AStartIndex) || !Basic_CheckIndex(AEndIndex) || AStartIndex == AEndIndex ||
        ArcInfoArray_BasicIndexOf(AStartIndex, AEndIndex) >= 0)
        return false;
    TQkRange range;
    range.Initialize2_Any(AStartIndex, AEndIndex);
    // A single existing arc for which IsRealIntersect holds is enough to refuse the new one.
    return std::none_of(ArcInfoArray.begin(), ArcInfoArray.end(), [&](const TrecNvx4ArcInfoItem& arc) {
        return TQkRange::IsRealIntersect(arc.BasicIndexRange, range);
    });
}

std::vector<int32_t> TrecNvx4AttachBranchData::ArcInfoArray_GetArcArray_StartsFrom(int32_t ABasicIndex) const
{
    std::vector<int32_t> result;
    // The results are positions in ArcInfoArray, so they hold only until that array changes.
    for (int32_t k = 0; k < static_cast<int32_t>(ArcInfoArray.size()); ++k)
        if (ArcInfoArray[k].BasicIndexRange.StartIndex == ABasicIndex)
            result.push_back(k);
    // The array is sorted by end index, so these are too.
    return result;
}

std::vector<int32_t> TrecNvx4AttachBranchData::ArcInfoArray_WithinBasicIndexRange(const TQkRange& ARange) const
{
    std::vector<int32_t> result;
    if (ARange.IsInvalidOrEmpty())
        return result;
    for (int32_t k = 0; k < static_cast<int32_t>(ArcInfoArray.size()); ++k) {
        const TQkRange& range = ArcInfoArray[k].BasicIndexRange;
        // An arc equal to the range itself is left out, so passing an arc's own range gives the
        // arcs inside it without the arc. For 2 to 8, an arc 2 to 5 is listed and an arc 2 to 8 is
        // not.
        if (ARange.Include(range) && range != ARange)
            result.push_back(k);
    }
    return result;
}

// Walks the tie chain as GetNoteDurationWithTie does, but stops before a tie that ends beyond
// ALimitIndex; a negative limit means none. With ties 3 to 5 and 5 to 8, starting at 3 with limit
// 6 gives 5, and without a limit 8. When no tie is followed, the result is false and ALastIndex is
// the starting index.
bool TrecNvx4AttachBranchData::FindTieArc(int32_t ABasicIndex, int32_t ALimitIndex, int32_t& ALastIndex) const
{
    ALastIndex = ABasicIndex;
    bool bFound = false;
    for (int32_t next = NextTiedNote(ArcInfoArray, ALastIndex, ALimitIndex); next > ALastIndex;
         next = NextTiedNote(ArcInfoArray, ALastIndex, ALimitIndex)) {
        ALastIndex = next;
        bFound = true;
    }
    return bFound;
}

bool TrecNvx4AttachBranchData::PitchesIsEqual(int32_t ABasicIndex1, int32_t ABasicIndex2) const
{
    const auto* a = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex1));
    const auto* b = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex2));
    // Both symbols must be notes; two other symbols are never equal here, nor is an index out of
    // range.
    return a && b && Pitches_IsEqual_View(a->SymbolRec.GetPitchesView(), b->SymbolRec.GetPitchesView());
}

// ===========================================================================
// Locations and text ranges
// ===========================================================================

int32_t TrecNvx4AttachBranchData::GetBasicIndexFromHorzLocation(const TrecNvx4HorzLocation& ALocation,
                                                                int32_t AFromIndex) const
{
    // Note number ANoteCount (from 0) counting from AStart on.
    auto noteFrom = [this](int32_t AStart, int32_t ANoteCount) {
        // A count of 0 gives the first note at or after the start. With notes at 4, 6 and 7, start
        // 5 and count 1 give 7. The search is bounded by the branch, not by a measure, and gives
        // -1 when the notes run out.
        int32_t note = Basic_FindNextNote(AStart);
        for (int32_t k = 0; k < ANoteCount && note >= 0; ++k)
            note = Basic_FindNextNote(note + 1);
        return note;
    };
    auto measureRange = [this](int32_t AMeasure) {
        return AMeasure >= 0 && AMeasure < GetMeasureCount() ? MeasureInfoArray[AMeasure].BasicIndexRange
                                                             : TQkRange::Invalid();
    };
    switch (ALocation.aType) {
    case hltAbsLocate_Barline: {
        const TQkRange measure = measureRange(ALocation.GetAbsLocate_Barline_MeasurePos());
        if (!measure.IsValid())
            return -1;
        // The right side takes the measure's last symbol, whatever it is. The left side has a
        // result only if the measure begins with a barline.
        if (!ALocation.GetAbsLocate_Barline_bLeft())
            return measure.GetEndIndex();
        return Basic_IsBarline(measure.StartIndex) ? measure.StartIndex : -1;
    }
    case hltAbsLocate_BarlineAndNote: {
        const TQkRange measure = measureRange(ALocation.GetAbsLocate_BarlineAndNote_BarlinePos());
        if (!measure.IsValid())
            return -1;
        // A note number larger than the measure holds runs on into the measures behind it.
        return noteFrom(measure.StartIndex, ALocation.GetAbsLocate_BarlineAndNote_NotePos());
    }
    case hltAbsLocate_BasicIndex: {
        const int32_t index = ALocation.GetAbsLocate_BasicIndex_BasicIndex();
        return Basic_CheckIndex(index) ? index : -1;
    }
    case hltRelLocate_BarlineAndNote: {
        const int32_t barlines = ALocation.GetRelLocate_BarlineAndNote_BarlinesCount();
        const int32_t notes = ALocation.GetRelLocate_BarlineAndNote_NotesCount();
        // Barlines are counted in measures from the one holding AFromIndex, and the notes then
        // from the start of the target measure. From within measure 2, one barline and note 0 give
        // the first note at or after the start of measure 3.
        if (barlines > 0) {
            const int32_t measure = GetMeasureIndexFromBasicIndex(AFromIndex);
            if (measure < 0)
                return -1;
            const TQkRange target = measureRange(measure + barlines);
            return target.IsValid() ? noteFrom(target.StartIndex, notes) : -1;
        }
        // Starting on a note, the search must begin one further, or it would find the starting
        // note again.
        if (notes == 0)
            return Basic_FindNextNote(Basic_IsNote(AFromIndex) ? AFromIndex + 1 : AFromIndex);
        const int32_t first = Basic_FindNextNote(AFromIndex);
        return first < 0 ? -1 : noteFrom(first + 1, notes);
    }
    default:
        return -1;
    }
}

TQkRange TrecNvx4AttachBranchData::GetABCTextRangeFromBasicIndex(int32_t ABasicIndex, bool bWhole) const
{
    // This has to precede the index check, which would reject the document end. The empty range
    // behind the whole voice text gives a place to put the caret or new text.
    if (Basic_IsDocEnd(ABasicIndex))
        return EmptyAt(static_cast<int32_t>(ABCText_Voice.size()));
    if (!Basic_CheckIndex(ABasicIndex))
        return TQkRange::Invalid();
    // The voice buffer is read with the basic index, so its items must stay in step with
    // Buf_Basic, one for one and in the same order.
    const TrecNvx4ABCParseInfo_SymbolHeader& header = ABCBuf_Voice[ABasicIndex]->Header;
    if (bWhole)
        return header.ABCTextRange;
    // The narrower range is preferred, with the whole range as fallback when the symbol has none
    // of its own.
    const TQkRange own = ABCSymbol_GetSymbolRange(header);
    return own.IsValid() ? own : header.ABCTextRange;
}

TQkRange TrecNvx4AttachBranchData::GetABCTextRangeFromBasicIndex_Token(int32_t ABasicIndex,
                                                                       TNvx4ABCTokenType ATokenType) const
{
    // The document end has no tokens, so it gives an invalid range here, unlike in
    // GetABCTextRangeFromBasicIndex.
    if (!Basic_CheckIndex(ABasicIndex))
        return TQkRange::Invalid();
    return ABCSymbol_GetTokenRangeOrInsertPos(ABCBuf_Voice[ABasicIndex]->Header, ATokenType);
}

TRangeArray TrecNvx4AttachBranchData::GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(int32_t ABasicIndex) const
{
    if (!Basic_CheckIndex(ABasicIndex))
        return {};
    return ABCArcs_GetRangesWithOtherEnds(
        GetABCTextRangeFromBasicIndex(ABasicIndex, true), ArcInfoArray, ABasicIndex,
        [this](const TrecNvx4ArcInfoItem& AArc, bool bEnd) {
            // The two ends of an arc are read from different places: the closing mark from the
            // token range of the end note in the voice buffer, the opening mark from the
            // attachments of the start symbol. The depth picks the arc's own mark where several
            // arcs meet at one note.
            if (bEnd)
                return ABCArcEndings_GetMarkRange(
                    ABCSymbol_GetTokenRange(ABCBuf_Voice[AArc.BasicIndexRange.GetEndIndex()]->Header,
                                            ttNote_ArcEndings),
                    AArc.Depth_End);
            return ABCArcStartings_GetMarkRange(
                Buf_Basic[AArc.BasicIndexRange.StartIndex]->BasicInfo().ABCAttachmentsInfo.ArcInfo.ArcStartings,
                AArc.Depth_Start);
        });
}

int32_t TrecNvx4AttachBranchData::GetABCTextInsertPosFromBufferInsertPos(int32_t AInsertPos) const
{
    if (IsEmpty_Basic())
        return -1;
    // Behind the last symbol means directly after its text, which may lie before the end of the
    // voice text. If that text covers 10 to 14, the result is 15. The large marker from
    // EditPosToInsertPos ends up here too, so this test must come before the buffer is indexed.
    if (AInsertPos > Basic_GetLast())
        return ABCBuf_Voice[Basic_GetLast()]->Header.ABCTextRange.GetEndIndex() + 1;
    // Insertion goes in front of the symbol now at that index; a negative position counts as the
    // front of the branch.
    return ABCBuf_Voice[std::max(AInsertPos, 0)]->Header.ABCTextRange.StartIndex;
}

TrecNvx4ABCTextReplaceItem TrecNvx4AttachBranchData::SectionVoice_AppendSymbol(const QString& AText) const
{
    TrecNvx4ABCTextReplaceItem item;
    // An empty branch has no symbol to follow, so the text goes to the end of the voice text
    // without a separator. Otherwise the symbol count, one past the last index, selects the place
    // behind the last symbol, and a space keeps the new text apart from it. The text itself is not
    // changed here; the returned item only describes the insertion.
    if (IsEmpty_Basic())
        item.InitializeForInsert(static_cast<int32_t>(ABCText_Voice.size()), AText);
    else
        item.InitializeForInsert(GetABCTextInsertPosFromBufferInsertPos(Basic_GetCount()), QStringLiteral(" ") + AText);
    return item;
}
