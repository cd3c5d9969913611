// Aligning attached branches with the main voice: the page X of a beat in a
// main-voice measure, the spacing that stands every branch symbol over the
// beat it sounds on, the layout pass that applies it to the branches with
// automatic alignment, the planner that writes it into the text, and the
// beat under a page X where a branch is dropped.
//
// Every lookup of a beat reads the notes of its own measure only, so the
// pass stays linear in the score.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Symbol.AttachBranch.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <cmath>

namespace {

using TModel = TNvx4SimpleBuffer;

constexpr float Eps = 0.01f;
// The room between a symbol and what follows it, in millimetres.
constexpr float Gap_mm = 1.5f;

float DigitWidthOf(const TNvx4Symbol* ASymbol)
{
    const float width = ASymbol ? ASymbol->GetDigitSize().Width : 0.0f;
    return width > 0 ? width : 1.0f;
}

// One stretch of a note that beats are spread over: its start beat, its
// length, its width in digit widths and where it starts on the page.
struct TBeatSegment {
    float StartBeat = 0;
    float Length = 0;
    float Width = 0;
    float StartX = 0;
};

// A note without extension lines is one segment; one with lines is cut
// into one-beat segments, the last running on to the note's advance.
TBeatSegment SegmentOf(const TNvx4SymbolNote& ANote, float ANoteBeat, float ANoteX, float ABeat)
{
    const int32_t lines = ANote.GetRightlineCount();
    if (lines == 0)
        return {ANoteBeat, ANote.GetDV(), ANote.GetAWCoef(), ANoteX};
    int32_t k = 7;
    for (int32_t i = 0; i < 7; ++i)
        if (ABeat - ANoteBeat < static_cast<float>(i + 1) - Eps) {
            k = i;
            break;
        }
    TBeatSegment segment;
    segment.StartBeat = ANoteBeat + static_cast<float>(k);
    segment.Length = 1;
    segment.StartX = k == 0 ? ANoteX : ANoteX + ANote.GetRighlineOffsetX(k - 1);
    segment.Width = lines > k ? ANote.GetRightLineSpacingCoefArray()[static_cast<size_t>(k)]
                              : ANote.GetAWCoef() - ANote.GetRighlineOffsetCoefX(k - 1);
    return segment;
}

// How far into the segment the beat lies, in digit widths: spread evenly,
// with a gap at the beat-group boundary the segment reaches.
float OffsetWithinSegment(const TBeatSegment& ASegment, float ABeat, float AGroup)
{
    const float s = ASegment.StartBeat;
    const float d = ASegment.Length;
    const float e = ASegment.Width;
    if (std::fabs(ABeat - s) <= Eps || d <= 0)
        return 0;
    float boundary = (std::floor((s + Eps) / AGroup) + 1) * AGroup;
    if (boundary - s < 0.1f * AGroup)
        boundary += AGroup;
    if (s + d < boundary - Eps)
        return (ABeat - s) * e / d;
    const float gap = std::max(0.15f * e, 0.5f);
    const float t = (e - gap) / d;
    return boundary > ABeat + Eps ? t * (ABeat - s) : t * (boundary - s) + gap + t * (ABeat - boundary);
}

// The main-voice note whose start matches a branch symbol kind by kind and
// duration by duration, all along the branch.
bool SameRhythm(const TModel& AModel, const TrecNvx4AttachBranchData& AData, int32_t AMainFirst)
{
    if (AMainFirst < 0 || AMainFirst + AData.Basic_GetCount() > AModel.Basic_GetCount())
        return false;
    for (int32_t j = 0; j < AData.Basic_GetCount(); ++j) {
        const TNvx4Symbol* branch = AData.Basic_GetSymbol(j);
        const TNvx4Symbol* main = AModel.Basic_GetSymbol(AMainFirst + j);
        if (!branch || !main || branch->GetSymbolType() != main->GetSymbolType() ||
            branch->GetDuration() != main->GetDuration())
            return false;
    }
    return true;
}

} // namespace

float TNvx4SimpleBuffer::GetPagePosXFromBeatPos(int32_t AMeasureIndex, float ABeatPos) const
{
    if (ABeatPos < 0 || !Measure_CheckIndex(AMeasureIndex))
        return 0;
    const TrecNvx4MeasureInfoItem& measure = FLayout.MeasureInfoArray[AMeasureIndex];
    const TQkRange range = measure.BasicIndexRange;
    const auto pageX = [this](int32_t AIndex) { return Basic_GetPagePos(AIndex).PosAtPage.X; };
    if (ABeatPos >= measure.DVSum - Eps) {
        for (int32_t i = range.GetEndIndex(); i >= range.StartIndex; --i)
            if (Basic_IsNote(i))
                return pageX(i) + Basic_GetSymbol(i)->GetAW();
        return 0;
    }
    int32_t chosen = -1;
    int32_t before = -1;
    for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
        if (!Basic_IsNote(i))
            continue;
        if (GetBeatPos(i) >= ABeatPos - Eps) {
            chosen = i;
            break;
        }
        before = i;
    }
    if (chosen < 0) {
        // Past every note's start: the last note.
        chosen = before;
        before = -1;
        for (int32_t i = chosen - 1; i >= range.StartIndex && before < 0; --i)
            if (Basic_IsNote(i))
                before = i;
    }
    if (chosen < 0)
        return 0;
    if (GetBeatPos(chosen) > ABeatPos + Eps && before >= 0)
        chosen = before;
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(chosen));
    if (!note)
        return 0;
    float group = measure.Meter_Final.GetDurationForDVGroup();
    if (group <= 0)
        group = 1;
    const TBeatSegment segment = SegmentOf(*note, GetBeatPos(chosen), pageX(chosen), ABeatPos);
    return segment.StartX + note->GetDigitSize().Width * OffsetWithinSegment(segment, ABeatPos, group);
}

bool TNvx4SimpleBuffer::GetBranchAlignBranchInfo(int32_t AAttachBranch,
                                                 TrecNvx4AttachBranchAutoAlignInfo& BranchAlignInfo,
                                                 const TrecNvx4AttachBranchData*& APBranchData,
                                                 float& NewOffsetCoefX) const
{
    BranchAlignInfo.SetToDefault();
    APBranchData = nullptr;
    NewOffsetCoefX = 0;
    const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetSymbol(AAttachBranch));
    const TrecNvx4AttachBranchData* data = branch ? AttachBranch_GetDataPtr(AAttachBranch) : nullptr;
    const int32_t anchor = branch ? Attach_GetBasicIndex(AAttachBranch) : -1;
    const int32_t firstMeasure = GetMeasureIndexFromBasicIndex(anchor);
    if (!data || firstMeasure < 0)
        return false;
    const int32_t p = data->Basic_GetFirstNote();
    const int32_t count = data->Basic_GetCount();
    // The table has room for so many symbols; a longer branch is left as it
    // is rather than written past the table.
    if (p < 0 || count > TrecNvx4AttachBranchAutoAlignInfo::MaxSymbolCount)
        return false;
    const TQkRange measureRange = FLayout.MeasureInfoArray[firstMeasure].BasicIndexRange;
    int32_t r = -1;
    for (int32_t i = anchor; i <= measureRange.GetEndIndex() && r < 0; ++i)
        if (Basic_IsNote(i))
            r = i;
    if (r < 0 || static_cast<int32_t>(std::nearbyint(GetBeatPos(r) * 2)) != branch->SymbolRec.InitBeatPos_8thCount)
        return false;
    const bool bSameRhythm = SameRhythm(*this, *data, r - p);

    // The page X each branch symbol from the first note on should stand at.
    std::vector<float> target(static_cast<size_t>(count), 0.0f);
    std::vector<int32_t> measureOf(static_cast<size_t>(count), firstMeasure);
    int32_t m = firstMeasure;
    for (int32_t j = p; j < count; ++j) {
        const TNvx4Symbol* symbol = data->Basic_GetSymbol(j);
        measureOf[j] = m;
        if (symbol->IsBarline()) {
            target[j] = Measure_CheckIndex(m)
                            ? Basic_GetPagePos(FLayout.MeasureInfoArray[m].BasicIndexRange.GetEndIndex()).PosAtPage.X
                            : target[j - 1] + data->Basic_GetSymbol(j - 1)->GetRightWidth() + Gap_mm;
            ++m;
            continue;
        }
        if (symbol->GetSymbolType() == sbstNote) {
            target[j] = GetPagePosXFromBeatPos(m, data->GetBeatPos_Before(j));
            continue;
        }
        const auto* prevNote = j > p ? Symbol_As<TNvx4SymbolNote>(data->Basic_GetSymbol(j - 1)) : nullptr;
        if (prevNote && prevNote->GetRightlineCount() > 0)
            target[j] = GetPagePosXFromBeatPos(m, data->GetBeatPos_Before(j - 1) +
                                                      static_cast<float>(prevNote->GetRightlineCount())) +
                        DigitWidthOf(prevNote) / 2 + Gap_mm;
        else if (j > p)
            target[j] = target[j - 1] + data->Basic_GetSymbol(j - 1)->GetRightWidth() + Gap_mm;
        else
            target[j] = GetPagePosXFromBeatPos(m, data->GetBeatPos_Before(j));
    }
    // An accompaniment start marker stands just left of what it opens.
    for (int32_t j = count - 1; j >= p; --j) {
        const auto* marker = Symbol_As<TNvx4SymbolAccompMarker>(data->Basic_GetSymbol(j));
        if (!marker || !marker->IsStart())
            continue;
        if (j + 1 < count)
            target[j] = target[j + 1] - data->Basic_GetSymbol(j + 1)->GetLeftWidth() - Gap_mm;
        else if (j > p)
            target[j] = target[j - 1] + data->Basic_GetSymbol(j - 1)->GetRightWidth() + Gap_mm;
        else
            target[j] = 1000;
    }

    std::vector<TrecNvx4SymbolControlOptions_AWCoef> records(static_cast<size_t>(count));
    for (int32_t j = 0; j < count; ++j) {
        const TNvx4Symbol* symbol = data->Basic_GetSymbol(j);
        const float width = DigitWidthOf(symbol);
        TrecNvx4SymbolControlOptions_AWCoef& record = records[j];
        if (j < p) {
            record.AWCoef = symbol->GetAWCoef();
        } else if (j + 1 < count) {
            record.AWCoef = (target[j + 1] - target[j]) / width;
        } else {
            const auto* note = Symbol_As<TNvx4SymbolNote>(symbol);
            const float rightEnd = !note || note->GetRightDotCount() > 0 ? target[j] + symbol->GetAW() : 1000.0f;
            record.AWCoef = (rightEnd - target[j]) / width;
        }
        if (bSameRhythm)
            record.AWCoef = Basic_GetSymbol(r - p + j)->GetAW() / width;
        const auto* note = j >= p ? Symbol_As<TNvx4SymbolNote>(symbol) : nullptr;
        const int32_t lines = note ? std::min<int32_t>(note->GetRightlineCount(), 7) : 0;
        const float beat = data->GetBeatPos_Before(j);
        for (int32_t k = 0; k < lines; ++k)
            record.RightLineSpacingCoefArray[static_cast<size_t>(k)] =
                (GetPagePosXFromBeatPos(measureOf[j], beat + static_cast<float>(k + 1)) -
                 GetPagePosXFromBeatPos(measureOf[j], beat + static_cast<float>(k))) /
                width;
    }

    float startX = 0;
    if (bSameRhythm) {
        startX = Basic_GetPagePos(r - p).PosAtPage.X;
    } else {
        startX = target[p];
        for (int32_t j = 0; j < p; ++j)
            startX -= records[j].AWCoef * DigitWidthOf(data->Basic_GetSymbol(j));
    }
    NewOffsetCoefX = (startX - Basic_GetPagePos(anchor).PosAtPage.X) / DigitWidthOf(Basic_GetSymbol(anchor));
    BranchAlignInfo.Initialize(records);
    APBranchData = data;
    return true;
}

bool TNvx4SimpleBuffer::CanAlignBranch(int32_t AAttachBranch, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TrecNvx4AttachBranchAutoAlignInfo info;
    const TrecNvx4AttachBranchData* data = nullptr;
    float offsetCoefX = 0;
    if (!GetBranchAlignBranchInfo(AAttachBranch, info, data, offsetCoefX))
        return false;
    const TQkRange token =
        GetABCTextRangeFromAttachmentsSymbolAndTokenType(Attach_GetSymbol(AAttachBranch), ttAttachBranchVoice);
    if (!token.IsValid())
        return false;
    for (int32_t i = 0; i < info.GetUsableCount(); ++i) {
        const auto* note = Symbol_As<TNvx4SymbolNote>(data->Basic_GetSymbol(i));
        const TrecNvx4SymbolControlOptions_AWCoef& record = info.Symbols[static_cast<size_t>(i)];
        TrecNvx4ABCTextReplaceItem item;
        const bool bPlanned = note && note->GetLockRightlineSpacingCoef()
                                  ? data->CanChangeAWCoefAndRightlineSpacingCoef(i, record.AWCoef,
                                                                                 record.RightLineSpacingCoefArray, item)
                                  : data->CanChangeAWCoef(i, record.AWCoef, item);
        // A symbol already at its place needs no item.
        if (bPlanned)
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    ABCTextReplaceItems_AdjustTextStartPos(TextReplaceItems, token.StartIndex + 1);
    TNvx5AttachmentsOperationObjectSet branches;
    branches.Include(aooAttachBranch);
    TrecNvx4ABCTextReplaceItem offset;
    if (CanChangeAttachmentsOffsetCoefX(AAttachBranch, branches, offsetCoefX, false, offset))
        ABCTextReplaceItems_Add(TextReplaceItems, offset);
    return true;
}

bool TNvx4SimpleBuffer::CanAlignBranch_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                 TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    if (!Highlight_IsAttachBranch() || !CanAlignBranch(Highlight_GetAttachIndex(), TextReplaceItems))
        return false;
    NewHighlight.Clear();
    return true;
}

// Needs: the pages laid out. Writes: the advance widths of the attached
// branches that align with the voice, and their offsets from their notes.
void TNvx4SimpleBuffer::ProcessAutoAlign_AttachBranches()
{
    // Only the attachments section makes branches.
    const TQkRange section = Attach_GetAttachmentsSectionRange();
    if (section.Length == 0)
        return;
    const TNvx4ParseRecordPool::TScope branchVoices(FBranchVoicePool);
    for (int32_t k = section.StartIndex; k <= section.GetEndIndex(); ++k) {
        if (!Attach_IsAttachBranch(k))
            continue;
        auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetWritableSymbol(k));
        if (!branch || !branch->GetAutoAlign())
            continue;
        TrecNvx4AttachBranchAutoAlignInfo info;
        const TrecNvx4AttachBranchData* data = nullptr;
        float offsetCoefX = 0;
        if (!GetBranchAlignBranchInfo(k, info, data, offsetCoefX))
            continue;
        // The voice the branch compiled when it was made is laid out again
        // with the table: the same texts would read the same symbols.
        branch->UpdateWithAutoAlignInfo(info);
        FStore.AttachBuffer[static_cast<size_t>(k)].AttachOffset.X =
            DigitWidthOf(Basic_GetSymbol(Attach_GetBasicIndex(k))) * offsetCoefX;
    }
}

bool TNvx4SimpleBuffer::GetBeatPosWithinMeasureFromPosX(int32_t ALineIndex, float PosX, int32_t& AttachTo,
                                                        float& BeatPos) const
{
    AttachTo = -1;
    BeatPos = 0;
    if (!Line_CheckIndex(ALineIndex))
        return false;
    TQkRange range = FLayout.LineInfoArray[ALineIndex].BasicIndexRange;
    if (range.Length > 0 && Basic_IsReturn(range.GetEndIndex()))
        --range.Length;
    if (range.Length <= 0)
        return false;
    const int32_t first = range.StartIndex;
    const int32_t last = range.GetEndIndex();
    const auto pageX = [this](int32_t AIndex) { return Basic_GetPagePos(AIndex).PosAtPage.X; };
    if (Basic_IsBarline(last) && PosX > pageX(last))
        return false;
    int32_t firstNote = -1;
    int32_t lastNote = -1;
    for (int32_t i = first; i <= last; ++i)
        if (Basic_IsNote(i)) {
            lastNote = i;
            if (firstNote < 0)
                firstNote = i;
        }
    if (firstNote < 0)
        return false;
    // The next note after a barline, even the line's last symbol, is where
    // the measure after it starts.
    const auto nextNoteAfter = [&](int32_t AIndex) {
        for (int32_t i = AIndex + 1; i <= last; ++i)
            if (Basic_IsNote(i))
                return i;
        return -1;
    };
    for (int32_t i = lastNote; i >= firstNote; --i) {
        if (pageX(i) > PosX)
            continue;
        if (const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(i))) {
            AttachTo = i;
            BeatPos = GetBeatPos(i) + note->GetDVOffsetFromPosOffset(PosX - pageX(i));
            return true;
        }
        if (Basic_IsBarline(i)) {
            AttachTo = nextNoteAfter(i);
            return AttachTo >= 0;
        }
        for (int32_t k = i - 1; k >= first; --k) {
            if (Basic_IsNote(k)) {
                AttachTo = k;
                BeatPos = Basic_GetSymbol(k)->CalcInfo.DV.DVSumWithinMeasure_After;
                return true;
            }
            if (Basic_IsBarline(k)) {
                AttachTo = nextNoteAfter(i);
                return AttachTo >= 0;
            }
        }
        return false;
    }
    AttachTo = firstNote;
    return true;
}
