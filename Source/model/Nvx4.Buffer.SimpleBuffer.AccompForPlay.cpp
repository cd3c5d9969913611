// The accompaniment a song plays, and the attached branches that bound it.
//
// An accompaniment ("过门", an interlude) runs from a start marker "(" to an
// end marker ")". When the play option for branches is on, an attached
// branch played over a measure bounds one too: a branch that only opens
// ("(" first) plays over its measures and the accompaniment starts after
// them; a branch that only closes (")" last) ends the accompaniment the
// measures before it. A right-repeat barline also ends one. Play finds the
// ranges line by line over the first part of each system, an accompaniment
// open at a line's end going on in the next line unless a bracketed branch
// stands across the break.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <algorithm>

namespace {

// A branch lies above its basic symbol when its reference point is this
// much higher (mm).
constexpr float BranchAboveMm = 3.0f;

// The smaller of two candidates of which -1 is none.
int32_t FirstOf(int32_t A, int32_t B) { return A < 0 ? B : B < 0 ? A : std::min(A, B); }

// What bounds an accompaniment on a line besides its markers.
struct TLineAccompBounds {
    // The start after a start-only branch, the end before an end-only
    // branch (the last such branch of the line gives each), and the last
    // right-repeat barline; -1 when none.
    int32_t StartAfterBranch = -1;
    int32_t EndBeforeBranch = -1;
    int32_t LastRepeatEnd = -1;
};

bool PlaysBranches() { return GetApplicationOptions().MakeBufferOptions.bWithAttachBranch; }

TLineAccompBounds GetLineAccompBounds(const TNvx4SimpleBuffer& AModel, int32_t ALine)
{
    TLineAccompBounds bounds;
    const TQkRange line = AModel.Line_GetBasicIndexRange(ALine);
    if (!AModel.Basic_CheckIndex(line))
        return bounds;
    for (int32_t i = line.StartIndex; i <= line.GetEndIndex(); ++i) {
        const auto* barline = Symbol_As<TNvx4SymbolBarline>(AModel.Basic_GetSymbol(i));
        if (barline && barline->IsRightRepeat())
            bounds.LastRepeatEnd = i;
    }
    if (!PlaysBranches())
        return bounds;
    const TQkRange measures = AModel.Line_GetMeasureRange(ALine);
    for (int32_t m = measures.StartIndex; measures.IsNonEmpty() && m <= measures.GetEndIndex(); ++m) {
        const int32_t branch = AModel.GetAttachBranch_AttachToMeasure_ForPlay(m);
        if (branch < 0)
            continue;
        const int32_t count = AModel.AttachBranch_GetMeasureCount(branch);
        if (AModel.AttachBranch_LeftKuoHaoOnly(branch) && !AModel.MeasureEndsWithBarline_RepeatEnd(m + count - 1)) {
            const int32_t start = AModel.Measure_GetFirstBasicIndex(m + count);
            bounds.StartAfterBranch = line.Include(start) ? start : -1;
        }
        if (AModel.AttachBranch_RightKuoHaoOnly(branch))
            bounds.EndBeforeBranch = m - count >= 0 ? AModel.Measure_GetLastBasicIndex(m - count) : -1;
    }
    return bounds;
}

// The next start at or after from within the line whose bounds are ABounds.
int32_t FindAccompStart(const TNvx4SimpleBuffer& AModel, int32_t from, const TLineAccompBounds& ABounds)
{
    const int32_t marker = AModel.FindAccompMarker_WithinLine(from, false, true, false);
    return FirstOf(marker, ABounds.StartAfterBranch >= from ? ABounds.StartAfterBranch : -1);
}

// The next end at or after from within the line whose bounds are ABounds.
int32_t FindAccompEnd(const TNvx4SimpleBuffer& AModel, int32_t from, const TLineAccompBounds& ABounds)
{
    const int32_t marker = AModel.FindAccompMarker_WithinLine(from, false, false, true);
    const int32_t branch = ABounds.EndBeforeBranch >= from ? ABounds.EndBeforeBranch : -1;
    return FirstOf(FirstOf(marker, branch), ABounds.LastRepeatEnd >= from ? ABounds.LastRepeatEnd : -1);
}

// A measure m of the line has a branch for play of the kind AIsKind whose
// m + ASign x its measure count is the line's last (bToLineEnd) or first measure.
bool LineHasBranchReaching(const TNvx4SimpleBuffer& AModel, int32_t ALine,
                           bool (TNvx4SimpleBuffer::*AIsKind)(int32_t) const, int32_t ASign, bool bToLineEnd)
{
    const TQkRange measures = AModel.Line_GetMeasureRange(ALine);
    if (!measures.IsNonEmpty())
        return false;
    const int32_t target = bToLineEnd ? measures.GetEndIndex() : measures.StartIndex;
    for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m) {
        const int32_t branch = AModel.GetAttachBranch_AttachToMeasure_ForPlay(m);
        if (branch >= 0 && (AModel.*AIsKind)(branch) &&
            m + ASign * AModel.AttachBranch_GetMeasureCount(branch) == target)
            return true;
    }
    return false;
}

} // namespace

// ===========================================================================
// Accompaniment
// ===========================================================================

TRangeArray TNvx4SimpleBuffer::Song_GetAccompRangeArrayForPlay(int32_t ASongIndex) const
{
    TRangeArray ranges;
    const TQkRange systems = SectionInfo_Get_SystemLineIndexRange(ASongIndex);
    bool bStartsWithAccomp = false;
    for (int32_t system = systems.StartIndex; systems.IsNonEmpty() && system <= systems.GetEndIndex(); ++system) {
        const int32_t line = System_GetLineIndex(system, 0);
        bool bNext = false;
        AccompRangeArrayForPlay_ScanLine(line, bStartsWithAccomp, ranges, bNext);
        // A branch that opens at the line's end and one standing at the start
        // of the next line play across the break: no accompaniment goes on.
        if (bNext && system < systems.GetEndIndex() && PlaysBranches() && AttachBranchWithLeftKuoHaoIsAtLineEnd(line)) {
            const int32_t nextLine = System_GetLineIndex(system + 1, 0);
            if (AttachBranchWithoutKuoHaoIsAtLineStart(nextLine) || AttachBranchWithRightKuoHaoIsAtLineStart(nextLine))
                bNext = false;
        }
        bStartsWithAccomp = bNext;
    }
    return ranges;
}

bool TNvx4SimpleBuffer::AccompRangeArrayForPlay_ScanLine(int32_t ALine, bool bThisLineStartsWithAccomp,
                                                         TRangeArray& AccompRangeArrayForPlay,
                                                         bool& bNextLineStartsWithAccomp) const
{
    bNextLineStartsWithAccomp = false;
    const TQkRange line = Line_GetBasicIndexRange(ALine);
    if (!Basic_CheckIndex(line) || Line_GetMeasureCount(ALine) <= 0)
        return false;
    const TLineAccompBounds bounds = GetLineAccompBounds(*this, ALine);
    int32_t start = bThisLineStartsWithAccomp ? line.StartIndex : FindAccompStart(*this, line.StartIndex, bounds);
    while (start >= 0) {
        const int32_t end = FindAccompEnd(*this, start, bounds);
        if (end < 0) {
            AccompRangeArrayForPlay.push_back(TQkRange::Create2(start, line.GetEndIndex()));
            bNextLineStartsWithAccomp = true;
            break;
        }
        AccompRangeArrayForPlay.push_back(TQkRange::Create2(start, end));
        start = end < line.GetEndIndex() ? FindAccompStart(*this, end + 1, bounds) : -1;
    }
    return true;
}

int32_t TNvx4SimpleBuffer::FindAccompMarker_WithinLine(int32_t from, bool bBackward, bool bFindStart,
                                                       bool bFindEnd) const
{
    const TQkRange line = Line_GetBasicIndexRange(GetLineIndexFromBasicIndex(from));
    if (!Basic_CheckIndex(line))
        return -1;
    const int32_t step = bBackward ? -1 : 1;
    for (int32_t i = from; line.Include(i); i += step)
        if ((bFindStart && Basic_IsAccompMarker_Start(i)) || (bFindEnd && Basic_IsAccompMarker_End(i)))
            return i;
    return -1;
}

int32_t TNvx4SimpleBuffer::FindAccompStart_WithinLine(int32_t from) const
{
    return FindAccompStart(*this, from, GetLineAccompBounds(*this, GetLineIndexFromBasicIndex(from)));
}

int32_t TNvx4SimpleBuffer::FindAccompEnd_WithinLine(int32_t from) const
{
    return FindAccompEnd(*this, from, GetLineAccompBounds(*this, GetLineIndexFromBasicIndex(from)));
}

bool TNvx4SimpleBuffer::MeasureEndsWithBarline_RepeatEnd(int32_t AMeasure) const
{
    if (!Measure_CheckIndex(AMeasure))
        return false;
    const auto* barline = Symbol_As<TNvx4SymbolBarline>(Basic_GetSymbol(Measure_GetLastBasicIndex(AMeasure)));
    return barline && barline->IsRightRepeat();
}

// ===========================================================================
// Attached branches
// ===========================================================================

const TrecNvx4AttachBranchData* TNvx4SimpleBuffer::AttachBranch_GetDataPtr(int32_t AAttachBranch) const
{
    const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetSymbol(AAttachBranch));
    return branch ? branch->SymbolRec.PeekDataPtr() : nullptr;
}

int32_t TNvx4SimpleBuffer::AttachBranch_GetMeasureCount(int32_t AAttachBranch) const
{
    const TrecNvx4AttachBranchData* data = AttachBranch_GetDataPtr(AAttachBranch);
    return data ? data->GetMeasureCount() : 0;
}

int32_t TNvx4SimpleBuffer::AttachBranch_GetAttachedPartIndex(int32_t AAttachBranch) const
{
    return Attach_IsAttachBranch(AAttachBranch) ? GetPartIndexFromBasicIndex(Attach_GetBasicIndex(AAttachBranch))
                                                : -1;
}

bool TNvx4SimpleBuffer::AttachBranch_StartsWithKuoHao(int32_t AAttachBranch) const
{
    const TrecNvx4AttachBranchData* data = AttachBranch_GetDataPtr(AAttachBranch);
    return data && data->StartsWithKuoHao();
}

bool TNvx4SimpleBuffer::AttachBranch_EndsWithKuoHao(int32_t AAttachBranch) const
{
    const TrecNvx4AttachBranchData* data = AttachBranch_GetDataPtr(AAttachBranch);
    return data && data->EndsWithKuoHao();
}

bool TNvx4SimpleBuffer::AttachBranch_LeftKuoHaoOnly(int32_t AAttachBranch) const
{
    return AttachBranch_StartsWithKuoHao(AAttachBranch) && !AttachBranch_EndsWithKuoHao(AAttachBranch);
}

bool TNvx4SimpleBuffer::AttachBranch_RightKuoHaoOnly(int32_t AAttachBranch) const
{
    return !AttachBranch_StartsWithKuoHao(AAttachBranch) && AttachBranch_EndsWithKuoHao(AAttachBranch);
}

bool TNvx4SimpleBuffer::AttachBranch_NoKuoHao(int32_t AAttachBranch) const
{
    return AttachBranch_GetDataPtr(AAttachBranch) && !AttachBranch_StartsWithKuoHao(AAttachBranch) &&
           !AttachBranch_EndsWithKuoHao(AAttachBranch);
}

bool TNvx4SimpleBuffer::AttachBranch_AboveBasicSymbol(int32_t AAttachBranch) const
{
    if (!Attach_IsAttachBranch(AAttachBranch))
        return false;
    return Attach_GetPagePos(AAttachBranch).PosAtPage.Y + BranchAboveMm <
           Basic_GetPagePos(Attach_GetBasicIndex(AAttachBranch)).PosAtPage.Y;
}

int32_t TNvx4SimpleBuffer::AttachBranch_GetMeasureOfAttachTo(int32_t AAttachBranch) const
{
    if (!Attach_IsAttachBranch(AAttachBranch))
        return -1;
    const int32_t basic = Attach_GetBasicIndex(AAttachBranch);
    const int32_t measure = GetMeasureIndexFromBasicIndex(basic);
    if (measure < 0 || Measure_GetLastBasicIndex(measure) != basic)
        return measure;
    // Hung on the measure's last symbol but standing right of it: it plays over the next measure.
    const bool bLastOfLine = Line_GetMeasureRange(GetLineIndexFromMeasureIndex(measure)).GetEndIndex() == measure;
    const float symbolRight = Basic_GetSymbolBounds_RectAtPage(basic).Rect.GetRight();
    const float branchLeft = Attach_GetSymbolBounds_RectAtPage(AAttachBranch).Rect.X;
    return !bLastOfLine && symbolRight <= branchLeft ? measure + 1 : measure;
}

std::vector<int32_t> TNvx4SimpleBuffer::GetAttachBranches_AttachToMeasure(int32_t AMeasure,
                                                                          bool bIncludeOtherParts) const
{
    std::vector<int32_t> branches;
    const int32_t systemMeasure = System_GetSystemMeasureIndexFromMeasureIndex(AMeasure);
    if (systemMeasure < 0)
        return branches;
    const std::vector<int32_t> measures =
        bIncludeOtherParts ? System_GetMeasureArray_FromSystemMeasure(systemMeasure) : std::vector<int32_t>{AMeasure};
    for (int32_t m : measures) {
        // A branch of the measure hangs on one of its symbols, or on the
        // last symbol of the measure before, standing right of it.
        const TQkRange range = Measure_GetBasicIndexRange(m);
        if (!Basic_CheckIndex(range))
            continue;
        const int32_t first = range.StartIndex > 0 ? range.StartIndex - 1 : range.StartIndex;
        for (int32_t i = first; i <= range.GetEndIndex(); ++i)
            for (int32_t attach : Basic_GetSymbol(i)->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments)
                if (Attach_IsAttachBranch(attach) && AttachBranch_GetMeasureOfAttachTo(attach) == m)
                    branches.push_back(attach);
    }
    std::sort(branches.begin(), branches.end());
    return branches;
}

int32_t TNvx4SimpleBuffer::GetAttachBranch_AttachToMeasure_ForPlay(int32_t AMeasure) const
{
    const std::vector<int32_t> branches = GetAttachBranches_AttachToMeasure(AMeasure, false);
    return branches.size() == 1 && AttachBranch_AboveBasicSymbol(branches.front()) ? branches.front() : -1;
}

bool TNvx4SimpleBuffer::AttachBranchWithLeftKuoHaoIsAtLineEnd(int32_t ALine) const
{
    return LineHasBranchReaching(*this, ALine, &TNvx4SimpleBuffer::AttachBranch_LeftKuoHaoOnly, +1, true);
}

bool TNvx4SimpleBuffer::AttachBranchWithoutKuoHaoIsAtLineStart(int32_t ALine) const
{
    return LineHasBranchReaching(*this, ALine, &TNvx4SimpleBuffer::AttachBranch_NoKuoHao, -1, false);
}

bool TNvx4SimpleBuffer::AttachBranchWithRightKuoHaoIsAtLineStart(int32_t ALine) const
{
    return LineHasBranchReaching(*this, ALine, &TNvx4SimpleBuffer::AttachBranch_RightKuoHaoOnly, -1, false);
}
