// Checks: the rules check of the laid-out score. The online part (title
// flags, measure durations, lyric placement and overlap) runs at the end of
// every build so the view can mark faults while the user types; each of its
// passes is linear in the symbols it reads. The full check adds fourteen
// more passes, run only when a report or an export asks for them.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Format.h"
#include "MyUtils.Math.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Gives null for a missing symbol as well as for another type, so callers need one test and the
// cast is reached only for a note.
const TNvx4SymbolNote* NoteOf(const TNvx4Symbol* ASymbol)
{
    return ASymbol && ASymbol->GetSymbolType() == sbstNote ? static_cast<const TNvx4SymbolNote*>(ASymbol) : nullptr;
}

// The first MIDI note of a note; 128 (no note) when it has none.
int32_t FirstMidiNote(const TNvx4SymbolNote& ANote)
{
    bool drum = false;
    const TNvx4MidiNoteArray notes = ANote.GetMidiNotes(0, drum);
    return notes.empty() ? 128 : notes[0];
}

// A note the leap check compares: neither drum, rest nor chord.
bool IsPlainNote(const TNvx4SymbolNote* ANote) { return ANote && !ANote->IsDrum() && !ANote->IsRest() && !ANote->IsChord(); }

// All four values must differ by less than AEps; a difference of exactly AEps already makes the
// rectangles unequal.
bool SameRect(const TGPRectF& A, const TGPRectF& B, float AEps)
{
    return std::abs(A.X - B.X) < AEps && std::abs(A.Y - B.Y) < AEps && std::abs(A.Width - B.Width) < AEps &&
           std::abs(A.Height - B.Height) < AEps;
}

// How far ARect reaches out of ALayout on its worst side (0 inside).
float OutsideBy(const TGPRectF& ARect, const TGPRectF& ALayout)
{
    // The sides are not added up: a rectangle 2 beyond the left edge and 5 beyond the bottom gives
    // 5. The leading 0 keeps the result from going negative inside the layout.
    return std::max({0.0f, ALayout.X - ARect.X, ARect.GetRight() - ALayout.GetRight(), ALayout.Y - ARect.Y,
                     ARect.GetBottom() - ALayout.GetBottom()});
}

} // namespace

// ---------------------------------------------------------------------------
// Scores and descriptions of the items

int32_t TrecNvx4RulesCheckItem_LyricVerseSize::GetScore() const
{
    if (VerseCount < 2)
        return 0;
    // Ten points for each lyric that the average verse falls short of 20: 36 lyrics in 3 verses
    // average 12 and score 80, while an average of 20 or more scores 0.
    return static_cast<int32_t>(std::max<int64_t>(0, (20 - Round(static_cast<double>(LyricCount) / VerseCount)) * 10));
}

int32_t TrecNvx4RulesCheckItem_OutOfPageLayout::GetScore() const { return static_cast<int32_t>(Round(Extra)); }

int32_t TrecNvx4RulesCheckItem_Brace::GetScore() const
{
    // Cause 0 scores by the measured deviation, the other cause by a flat 10.
    return Cause == 0 ? static_cast<int32_t>(Round(Extra)) : 10;
}

QString TrecNvx4RulesCheckItem_Brace::GetDescription() const
{
    // An unknown cause yields an empty description. The index is shown counted from one.
    const char16_t* text = Cause == 0 ? u"连谱号位置长短不佳" : Cause == 1 ? u"不规范的连谱号" : nullptr;
    return text ? Format(u"%s. (%d) +%d", QString::fromUtf16(text), SymbolIndex + 1, GetScore()) : QString();
}

// The wide leap, cause 0, is only a warning and adds nothing; a rest with extension lines costs
// 10.
int32_t TrecNvx4RulesCheckItem_Note::GetScore() const { return Cause == 1 ? 10 : 0; }

QString TrecNvx4RulesCheckItem_Note::GetDescription() const
{
    const char16_t* text = Cause == 0 ? u"警告: 音程大跳超过8度" : Cause == 1 ? u"休止符不能带有增时线" : nullptr;
    return text ? Format(u"%s. (%d) +%d", QString::fromUtf16(text), SymbolIndex + 1, GetScore()) : QString();
}

int32_t TrecNvx4RulesCheckItem_Line::GetScore() const
{
    // Cause is a set of bits whose costs add up: 1 for a missing barline, 2 for a line not
    // justified, 4 for locked symbols. Cause 3 scores 30 and cause 7 scores 31.
    return ((Cause & 1) ? 20 : 0) + ((Cause & 2) ? 10 : 0) + ((Cause & 4) ? 1 : 0);
}

QString TrecNvx4RulesCheckItem_Line::GetDescription() const
{
    // The table is indexed by the bit set itself, so the order of the texts must follow the bit
    // values; entry 5, for example, joins 1 and 4.
    static const char16_t* const Texts[] = {nullptr,
                                            u"行末无小节线",
                                            u"行末未对齐边界",
                                            u"行末未对齐且无小节线",
                                            u"警告：存在锁定的符号",
                                            u"行末无小节线且有锁定符号",
                                            u"行末未对齐且有锁定符号",
                                            u"行末未对齐/无小节线/有锁定"};
    if (Cause < 1 || Cause > 7)
        return QString();
    return Format(u"%s. (%d) +%d", QString::fromUtf16(Texts[Cause]), LineIndex + 1, GetScore());
}

// The cast drops the fraction: an Extra of 0.35 gives 3 and a score of 8.
int32_t TrecNvx4RulesCheckItem_FangZi::GetScore() const { return static_cast<int32_t>(Extra / 0.1f) + 5; }

// ---------------------------------------------------------------------------
// The check

void TNvx4SimpleBuffer::RulesCheck(bool bForOnlineCheck)
{
    RulesCheck_TitleBlock();
    RulesCheck_Measure_DVSum();
    RulesCheck_Lyric_VerseLocate();
    RulesCheck_Lyric_Overlap();
    // An online run renews only the four results above. The results of the other passes are not
    // cleared by it and must not be read as belonging to the current layout.
    if (bForOnlineCheck)
        return;
    RulesCheck_Lyric_VerseTooSmall();
    RulesCheck_OutOfPageLayout();
    RulesCheck_Barline();
    RulesCheck_Arc();
    RulesCheck_Brace();
    RulesCheck_Note();
    RulesCheck_SystemAlign();
    RulesCheck_Line();
    RulesCheck_AttachSymbolFullOverlay();
    RulesCheck_MeterChange();
    RulesCheck_TooFar();
    RulesCheck_FangZi();
    RulesCheck_AccompMarker();
    RulesCheck_PitchAccidental();
}

void TNvx4SimpleBuffer::RulesCheck_TitleBlock()
{
    TrecNvx4SimpleBufferRulesCheckResult& r = FRulesCheckResult;
    // The flags are cleared before the exit, so a score without a title block carries no title
    // errors over from an earlier run.
    r.RulesCheckResult_Error_TitleBlock_SongNameScatterAlign = false;
    r.RulesCheckResult_Error_TitleBlock_KeyAndMeters = false;
    r.RulesCheckResult_Error_TitleBlock_Tempo = false;
    if (!Layout().bWithTitleBlock)
        return;
    const TrecNvx4SectionTitleBuffer& title = FABCBuffer->Section_Title.Buffer;
    const std::vector<TGPRectF>& items = Layout().TitleItemsBoundsArray;
    // With fewer than two title items the width counts as 0, which is always under the limit as
    // long as the layout has a width, and the flag then rests on the title's own check.
    const float nameWidth = items.size() > 1 ? items[1].Width : 0;
    // Both conditions must hold: the title's check fails and the name takes up less than a quarter
    // of the layout width, for example under 45 for a width of 180.
    r.RulesCheckResult_Error_TitleBlock_SongNameScatterAlign =
        !title.CheckForSongNameScatterAlign() && nameWidth < 0.25f * GetDocOptions().GetLayoutWidth();
    r.RulesCheckResult_Error_TitleBlock_KeyAndMeters = !title.CheckForKeyAndMeters();
    r.RulesCheckResult_Error_TitleBlock_Tempo = !title.CheckForTempo();
}

void TNvx4SimpleBuffer::RulesCheck_Measure_DVSum()
{
    std::vector<int32_t>& found = FRulesCheckResult.RulesCheckResult_ErrorArray_MeasureDVSum;
    found.clear();
    for (int32_t m = 0; m < Measure_GetCount(); ++m) {
        // The reference is deliberately writable: the error type is stored in the measure's own
        // layout entry, and the result list receives just the indexes of the faulty measures.
        TrecNvx4MeasureInfoItem& measure = FLayout.MeasureInfoArray[m];
        measure.ErrorType = measure.GetErrorType(false);
        if (measure.ErrorType != detFine)
            found.push_back(m);
    }
}

// Checks each lyric against its predecessor by asking where the next lyric after the previous note
// should go. The first lyric has no predecessor and is never reported by this pass.
bool TNvx4SimpleBuffer::_RulesCheck_Lyric_VerseLocate(int32_t AVerseIndex, std::vector<int32_t>& ErrorLyricArray) const
{
    const TQkRange lyrics = Lyric_GetAttachIndexRangeFromVerseBufferIndex(AVerseIndex);
    const size_t before = ErrorLyricArray.size();
    for (int32_t k = 1; k < lyrics.Length; ++k) {
        const int32_t previousNote = Attach_GetBasicIndex(lyrics.StartIndex + k - 1);
        const int32_t note = Attach_GetBasicIndex(lyrics.StartIndex + k);
        // A lyric without a resolved note can serve neither as the start nor as the target of a
        // comparison, so both pairs it belongs to are passed over.
        if (previousNote < 0 || note < 0)
            continue;
        int32_t skipped = 0;
        if (FindNextLyricPos(previousNote, true, true, true, skipped) != note)
            ErrorLyricArray.push_back(lyrics.StartIndex + k);
    }
    // The array collects findings over several verses, so the answer compares sizes instead of
    // testing whether the array is empty.
    return ErrorLyricArray.size() > before;
}

void TNvx4SimpleBuffer::RulesCheck_Lyric_VerseLocate()
{
    std::vector<int32_t>& found = FRulesCheckResult.RulesCheckResult_ErrorArray_LyricLocate;
    found.clear();
    // Only verse buffers whose number range begins at 0 are examined, and the verse pointer is
    // checked before its number range is asked for.
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v)
        if (Lyric_CheckVerseInfo(Lyric_GetVerseBufferPtrFromVerseBufferIndex(v)) &&
            Lyric_GetVerseNumberRangeFromVerseBufferIndex(v).StartIndex == 0)
            _RulesCheck_Lyric_VerseLocate(v, found);
}

std::vector<TrecNvx4RulesCheckItem_LyricOverlap> TNvx4SimpleBuffer::Lyric_GetOverlayInfoArray(int32_t VerseNumber) const
{
    std::vector<TrecNvx4RulesCheckItem_LyricOverlap> items;
    // Keeps the verse buffer index beside its range, because sorting destroys the original
    // positions and the findings must name the buffers.
    struct TVerse {
        int32_t Index;
        TQkRange Range;
    };
    std::vector<TVerse> verses;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v)
        if (Lyric_CheckVerseInfo(Lyric_GetVerseBufferPtrFromVerseBufferIndex(v)) &&
            Lyric_GetVerseNumberRangeFromVerseBufferIndex(v).Include(VerseNumber)) {
            const TQkRange range = Lyric_GetBasicIndexRangeFromVerseBufferIndex(v);
            if (range.IsValid() && range.Length > 0)
                verses.push_back({v, range});
        }
    // The order by start is what allows the inner loop to stop early. Verses with equal starts
    // keep their buffer order, so the findings come out the same on every run.
    std::stable_sort(verses.begin(), verses.end(),
                     [](const TVerse& A, const TVerse& B) { return A.Range.StartIndex < B.Range.StartIndex; });
    // Sorted by start: a later verse starting after this one ends meets
    // neither it nor any verse after it.
    for (size_t i = 0; i < verses.size(); ++i)
        for (size_t j = i + 1; j < verses.size(); ++j) {
            // Ranges include their end: a verse ending at 20 and another starting at 20 share that
            // symbol and do overlap.
            if (verses[j].Range.StartIndex > verses[i].Range.GetEndIndex())
                break;
            TrecNvx4RulesCheckItem_LyricOverlap item;
            item.VerseIndex1 = verses[i].Index;
            item.VerseIndex2 = verses[j].Index;
            // The later start and the earlier end bound the shared part: 0 to 20 and 15 to 30
            // overlap from 15 to 20.
            item.BasicIndexRange = TQkRange::Create2(
                verses[j].Range.StartIndex, std::min(verses[i].Range.GetEndIndex(), verses[j].Range.GetEndIndex()));
            items.push_back(item);
        }
    return items;
}

void TNvx4SimpleBuffer::RulesCheck_Lyric_Overlap()
{
    std::vector<TrecNvx4RulesCheckItem_LyricOverlap>& found = FRulesCheckResult.RulesCheckResult_ErrorArray_LyricOverlap;
    found.clear();
    if (Lyric_GetVerseBufferCount() < 2)
        return;
    // Verses collide only within the same verse number, so each number gets its own pass. Two
    // buffers that share two numbers and overlap are listed once for each number.
    const TQkRange numbers = Lyric_GetVerseNumberRange();
    for (int32_t v = numbers.StartIndex; numbers.IsValid() && v <= numbers.GetEndIndex(); ++v) {
        const std::vector<TrecNvx4RulesCheckItem_LyricOverlap> items = Lyric_GetOverlayInfoArray(v);
        found.insert(found.end(), items.begin(), items.end());
    }
}

// ---------------------------------------------------------------------------
// The full-only checks

void TNvx4SimpleBuffer::RulesCheck_Lyric_VerseTooSmall()
{
    TrecNvx4RulesCheckItem_LyricVerseSize& size = FRulesCheckResult.RulesCheckResult_Error_Lyric_VerseSize;
    // The old size and score are reset before the exit, so a score with more than one part ends
    // with 0 here.
    size = TrecNvx4RulesCheckItem_LyricVerseSize();
    FRulesCheckResult.RulesCheckResult_Error_Lyric_VerseSizeSocre = 0;
    if (GetMaxPartCount() > 1)
        return;
    Lyric_GetInfo(size.VerseCount, size.LyricCount);
    FRulesCheckResult.RulesCheckResult_Error_Lyric_VerseSizeSocre = size.GetScore();
}

void TNvx4SimpleBuffer::RulesCheck_OutOfPageLayout()
{
    auto& attachItems = FRulesCheckResult.RulesCheckResult_ErrorArray_OutOfPageLayout_AttachSymbol;
    auto& pageItems = FRulesCheckResult.RulesCheckResult_ErrorArray_OutOfPageLayout_PageSymbol;
    attachItems.clear();
    pageItems.clear();
    const TGPRectF layout = GetDocOptions().GetLayoutRect();
    const auto check = [&](const TrecNvx4RectAtPage& ABounds, int32_t AIndex, auto& AItems) {
        // A negative page means that there are no bounds to compare.
        if (ABounds.PageIndex < 0)
            return;
        const float extra = OutsideBy(ABounds.Rect, layout);
        // Up to half a unit beyond the layout is tolerated; the overhang is stored and later
        // rounded to the score.
        if (extra > 0.5f)
            AItems.push_back({AIndex, extra});
    };
    // Lyrics and arcs are left out of this test; the other attachments and the page symbols go
    // through the same check into separate lists.
    for (int32_t a = 0; a < Attach_GetCount(); ++a)
        if (!Attach_IsLyric(a) && !Attach_IsArc(a))
            check(Attach_GetSymbolBounds_RectAtPage(a), a, attachItems);
    for (int32_t p = 0; p < PageBuffer_GetCount(); ++p)
        check(Page_GetSymbolBounds_RectAtPage(p), p, pageItems);
}

void TNvx4SimpleBuffer::RulesCheck_Barline()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_Barline;
    found.clear();
    for (int32_t line = 0; line < Line_GetCount(); ++line) {
        const TQkRange range = Line_GetBasicIndexRange_NoReturn(line);
        for (int32_t a = range.StartIndex; range.IsValid() && a <= range.GetEndIndex(); ++a) {
            if (!Basic_IsBarline(a))
                continue;
            // The range excludes the return, so this means the last visible symbol of the line. It
            // also keeps the look at a + 1 below within the line.
            const bool last = a == range.GetEndIndex();
            const auto* barline = static_cast<const TNvx4SymbolBarline*>(Basic_GetSymbol(a));
            // Each barline gets at most one cause, tested in this order: 0 for a repeat start
            // closing the line, 1 for another barline directly behind it, 2 for a width
            // coefficient under 0.1. Three barlines in a row give two findings of cause 1.
            if (barline->GetStyle() == blsRepeatStart && last)
                found.push_back({a, 0});
            else if (!last && Basic_IsBarline(a + 1))
                found.push_back({a, 1});
            else if (!last && Basic_GetAWCoef(a) < 0.1f)
                found.push_back({a, 2});
        }
    }
}

void TNvx4SimpleBuffer::RulesCheck_Arc()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_Arc;
    found.clear();
    const std::vector<TrecNvx4ArcInfoItem>& arcs = Layout().ArcInfoArray;
    // Holds the exact start and end of every valid arc, ties and tuplets included, so that the
    // search below can ask in one lookup whether a pair of notes has an arc of its own.
    std::unordered_set<int64_t> spans;
    // The start fills the upper 32 bits and the end the lower. Without the unsigned cast a
    // negative end would spread its sign over the start.
    const auto key = [](int32_t A, int32_t B) { return (static_cast<int64_t>(A) << 32) | static_cast<uint32_t>(B); };
    for (const TrecNvx4ArcInfoItem& arc : arcs)
        if (arc.BasicIndexRange.IsValid())
            spans.insert(key(arc.BasicIndexRange.StartIndex, arc.BasicIndexRange.GetEndIndex()));
    for (const TrecNvx4ArcInfoItem& arc : arcs) {
        const TQkRange range = arc.BasicIndexRange;
        // Tuplet arcs and ties are not examined themselves, yet they remain in the span set and
        // can satisfy another arc.
        if (!Basic_CheckIndex(range) || arc.WithTuplet() || arc.bTie)
            continue;
        for (int32_t a = range.StartIndex; a < range.GetEndIndex(); ++a) {
            if (!Basic_IsNote(a))
                continue;
            // Compares neighbouring notes and ignores other symbols between them; once the next
            // note lies beyond the arc, no further pair can fit.
            const int32_t b = Basic_FindNextNote(a + 1);
            if (b < 0 || b > range.GetEndIndex())
                break;
            // For an arc over notes 3, 4 and 5 where 4 and 5 have the same pitch, an arc from
            // exactly 4 to 5 must exist. An arc that itself covers just such a pair is in the set
            // and passes.
            if (!Basic_IsNote_Rest(a) && Basic_PitchesIsSame(a, b) && !spans.contains(key(a, b))) {
                found.push_back({arc.GetAttachIndex(), 0});
                // One missing inner arc is enough; an arc is reported once however many pairs it
                // fails on.
                break;
            }
        }
    }
}

void TNvx4SimpleBuffer::RulesCheck_Brace()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_Brace;
    found.clear();
    for (const TrecNvx4SystemLineInfoItem& system : Layout().SystemLineInfoArray) {
        TrecNvx4BracePosInfo now, automatic;
        if (system.AttachIndex_Brace < 0 || !GetBracePosInfo_FromBrace(system.AttachIndex_Brace, now, automatic))
            continue;
        TrecNvx4RulesCheckItem_Brace item;
        item.SymbolIndex = system.AttachIndex_Brace;
        // The worst of the three deviations from the automatic position counts, not their sum.
        item.Extra = std::max({std::abs(now.Top - automatic.Top), std::abs(now.Bottom - automatic.Bottom),
                               std::abs(now.GetExtraLineBottom() - automatic.GetExtraLineBottom())});
        // The rounded score decides, so a deviation of 0.3 that rounds to 0 is not reported.
        if (item.GetScore() > 0)
            found.push_back(item);
    }
    // The second cause does not depend on position or size: each attachment of this brace kind is
    // listed with cause 1.
    for (int32_t a = 0; a < Attach_GetCount(); ++a)
        if (Attach_IsAttachExtend(a) &&
            static_cast<const TNvx4SymbolAttachExtend*>(Attach_GetSymbol(a))->IsBrace_ZhiKuoHao())
            found.push_back({a, 0, 1});
}

void TNvx4SimpleBuffer::RulesCheck_Note()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_Note;
    found.clear();
    for (int32_t line = 0; line < Line_GetCount(); ++line) {
        const TQkRange range = Line_GetBasicIndexRange_NoReturn(line);
        // Starts afresh on every line, so the last note of one line is not compared with the first
        // of the next.
        int32_t previous = -1;
        for (int32_t a = range.StartIndex; range.IsValid() && a <= range.GetEndIndex(); ++a) {
            const TNvx4SymbolNote* note = NoteOf(Basic_GetSymbol(a));
            // Skipped symbols leave the previous note in place; two plain notes with a rest, chord
            // or barline between them are still compared.
            if (!IsPlainNote(note))
                continue;
            if (previous >= 0) {
                const int32_t from = FirstMidiNote(*NoteOf(Basic_GetSymbol(previous)));
                const int32_t to = FirstMidiNote(*note);
                // A full octave of 12 semitones is allowed: from 60 to 74 is 14 and is stored as
                // an excess of 2 on the earlier note. The limit of 128 drops notes without a
                // pitch.
                if (from < 128 && to < 128 && std::abs(to - from) > 12)
                    found.push_back({previous, std::abs(to - from) - 12, 0});
            }
            previous = a;
        }
    }
    // This second pass runs over the whole buffer, since a rest with extension lines is wrong
    // regardless of its neighbours.
    for (int32_t a = 0; a < Basic_GetCount(); ++a) {
        const TNvx4SymbolNote* note = NoteOf(Basic_GetSymbol(a));
        if (note && note->IsRest() && note->GetRightlineCount() > 0)
            found.push_back({a, 0, 1});
    }
}

bool TNvx4SimpleBuffer::_RulesCheck_SystemAlign_FromMeasureArrayOfSystemAndBeatPos(const std::vector<int32_t>& AMeasureArray,
                                                                                   float ABeatPos) const
{
    bool haveReference = false;
    float reference = 0;
    for (int32_t m : AMeasureArray) {
        const TQkRange range = GetBasicIndexRangeFromMeasureRange(TQkRange::Create(m, 1));
        for (int32_t a = range.StartIndex; range.IsValid() && a <= range.GetEndIndex(); ++a) {
            // The beat position is the sum of durations before the note within its measure,
            // compared with a small margin because the sums are floating point.
            if (!Basic_IsNote(a) || std::abs(Basic_GetDVSumWithinMeasure_Before(a) - ABeatPos) > 0.01f)
                continue;
            const float x = Basic_GetPagePos(a).PosAtPage.X;
            // The first measure with a note at this beat sets the reference, and later ones must
            // lie within 0.2 of it. A measure without a note there has no say.
            if (!haveReference) {
                haveReference = true;
                reference = x;
            } else if (std::abs(x - reference) > 0.2f) {
                return false;
            }
            // Ends the search in this measure only: the first note at the beat stands for it, and
            // the outer loop goes on with the next measure.
            break;
        }
    }
    return true;
}

bool TNvx4SimpleBuffer::_RulesCheck_SystemAlign_FromMeasureArrayOfSystem(const std::vector<int32_t>& AMeasureArray) const
{
    if (AMeasureArray.empty())
        return true;
    // The length of the first measure sets the number of beats tested for all parts: a sum of 4
    // gives positions 0 to 3.5 in steps of 0.5. The 0.01 keeps a rounding excess from adding a
    // test at the measure's very end.
    const float sum = Measure_GetDVSum(AMeasureArray.front());
    for (float p = 0; sum > p + 0.01f; p += 0.5f)
        if (!_RulesCheck_SystemAlign_FromMeasureArrayOfSystemAndBeatPos(AMeasureArray, p))
            return false;
    return true;
}

void TNvx4SimpleBuffer::RulesCheck_SystemAlign()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_SystemAlign;
    found.clear();
    const TNvx4SystemLineInfoArray& systems = Layout().SystemLineInfoArray;
    for (int32_t s = 0; s < static_cast<int32_t>(systems.size()); ++s) {
        if (!systems[s].IsMultiParts())
            continue;
        for (int32_t m = 0; m < systems[s].MinMeasureCount_Line; ++m)
            if (!_RulesCheck_SystemAlign_FromMeasureArrayOfSystem(System_GetMeasureArray(s, m))) {
                // One misaligned measure marks the whole system with a fixed 10, and the rest of
                // the system is not examined.
                found.push_back({s, 10.0f, 0});
                break;
            }
    }
}

void TNvx4SimpleBuffer::RulesCheck_Line()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_Line;
    found.clear();
    for (int32_t line = 0; line < Line_GetCount(); ++line) {
        TrecNvx4LineAuxInfo info;
        // Lines without any note, as well as empty ones, need neither a closing barline nor
        // justification.
        if (!Line_GetAuxInfo(line, info) || info.bIsEmpty || GetNoteCount(Line_GetBasicIndexRange(line)) == 0)
            continue;
        // The bits collected here are the ones TrecNvx4RulesCheckItem_Line scores and describes; a
        // line gets one finding that carries them all.
        int32_t cause = 0;
        if (info.bNoBarline)
            cause |= 1;
        if (!info.bJustify || info.bLastBarlineNoJustify)
            cause |= 2;
        // Locked symbols are not held against a line of a multi-part system.
        if (info.bWithAWLockedSymbol && !info.bIsMultiParts)
            cause |= 4;
        if (cause != 0)
            found.push_back({line, 0, cause});
    }
}

void TNvx4SimpleBuffer::RulesCheck_AttachSymbolFullOverlay()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_AttachSymbolFullOverlay;
    found.clear();
    for (int32_t b = 0; b < Basic_GetCount(); ++b) {
        if (!Basic_HasAttahcemnts(b))
            continue;
        std::vector<int32_t> marks = GetAttachIndexArray(b);
        // Lyrics are removed before the comparison. Only marks on the same basic symbol are
        // compared with each other, and three identical marks yield three pairs.
        std::erase_if(marks, [this](int32_t A) { return Attach_IsLyric(A); });
        for (size_t i = 0; i < marks.size(); ++i)
            for (size_t j = i + 1; j < marks.size(); ++j)
                if (SameRect(Attach_GetSymbolBounds_RectAtPage(marks[i]).Rect,
                             Attach_GetSymbolBounds_RectAtPage(marks[j]).Rect, 0.1f))
                    found.push_back({marks[i], marks[j]});
    }
}

void TNvx4SimpleBuffer::RulesCheck_MeterChange() { FRulesCheckResult.RulesCheckResult_ErrorArray_MeterChange.clear(); }

void TNvx4SimpleBuffer::RulesCheck_TooFar()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_TooFar;
    found.clear();
    for (int32_t a = 0; a < Attach_GetCount(); ++a) {
        TrecNvx4RulesCheckItem_TooFar item;
        // The zero offset tests the attachment where it now stands; the same function can judge a
        // shifted position through that parameter.
        if (RulesCheck_TooFar_SingleSymbol(a, TGPPointF(0, 0), item))
            found.push_back(item);
    }
}

void TNvx4SimpleBuffer::RulesCheck_FangZi()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_FangZi;
    found.clear();
    // Y grows downwards, so the highest top is the smallest Y. Count tells whether the two values
    // have been set yet.
    struct TTops {
        int32_t Count = 0;
        float Highest = 0;
        float Lowest = 0;
    };
    std::vector<TTops> lines(Line_GetCount());
    for (int32_t a = 0; a < Attach_GetCount(); ++a) {
        if (!Attach_IsFangZi(a) && !Attach_IsAttachFangZi(a))
            continue;
        const int32_t line = GetLineIndexFromBasicIndex(Attach_GetBasicIndex(a));
        if (line < 0 || line >= static_cast<int32_t>(lines.size()))
            continue;
        const float top = Attach_GetSymbolBounds_RectAtPage(a).Rect.Y;
        TTops& tops = lines[line];
        // The first item must replace the initial zeros; taking the minimum with 0 would keep
        // Highest at 0 for any positive Y.
        tops.Highest = tops.Count == 0 ? top : std::min(tops.Highest, top);
        tops.Lowest = tops.Count == 0 ? top : std::max(tops.Lowest, top);
        ++tops.Count;
    }
    for (int32_t line = 0; line < static_cast<int32_t>(lines.size()); ++line) {
        // Tops at 40.0 and 40.5 on one line differ by 0.5 and are reported. A single item has
        // nothing to line up with.
        const float extra = lines[line].Lowest - lines[line].Highest;
        if (lines[line].Count >= 2 && extra > 0.3f)
            found.push_back({line, extra, 0});
    }
}

void TNvx4SimpleBuffer::RulesCheck_AccompMarker()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_AccompMarker;
    found.clear();
    // The matched passages come in text order without overlapping: one walk
    // over them beside the symbols.
    const TRangeArray& matched = Layout().AccompMarkerRangeArray;
    // Is not reset for each symbol: symbol indexes only rise, so a passage that has ended before
    // one marker cannot contain a later one.
    size_t passage = 0;
    for (int32_t a = 0; a < Basic_GetCount(); ++a) {
        if (!Basic_IsAccompMarker(a))
            continue;
        while (passage < matched.size() && matched[passage].GetEndIndex() < a)
            ++passage;
        // With passages 5 to 9 and 20 to 24, a marker at 12 passes over the first and is not
        // inside the second, so it is unmatched. Running out of passages means the same for each
        // marker that follows.
        if (passage == matched.size() || !matched[passage].Include(a))
            found.push_back({a});
    }
}

void TNvx4SimpleBuffer::RulesCheck_PitchAccidental()
{
    auto& found = FRulesCheckResult.RulesCheckResult_ErrorArray_PitchAccidental;
    found.clear();
    for (int32_t a = 0; a < Basic_GetCount(); ++a) {
        const TNvx4SymbolNote* note = NoteOf(Basic_GetSymbol(a));
        if (note && Pitches_IncludeSharp3(note->GetPitches()))
            found.push_back({a});
    }
}

// ---------------------------------------------------------------------------
// Attachments too far from their notes

bool TNvx4SimpleBuffer::_RulesCheck_TooFar_BetweenBasicAndAttach(int32_t ABasicIndex, int32_t AAttachIndex,
                                                                 const TGPPointF& OffsetCoef_Delta,
                                                                 float& Distance) const
{
    constexpr float TooFar = 15.0f;
    // Set at once, so the caller finds 0 when no distance can be measured.
    Distance = 0;
    const TrecNvx4PagePos point = Basic_GetPagePos(ABasicIndex);
    const TrecNvx4RectAtPage bounds = Attach_GetSymbolBounds_RectAtPage(AAttachIndex);
    if (!Basic_CheckIndex(ABasicIndex) || !point.IsValid() || bounds.PageIndex < 0)
        return false;
    // The offset comes in units of the digit size and must be turned into page units before it can
    // shift the bounds.
    const TGPPointF delta = DigitSizeCoefToPoint(OffsetCoef_Delta);
    const TGPRectF r(bounds.Rect.X + delta.X, bounds.Rect.Y + delta.Y, bounds.Rect.Width, bounds.Rect.Height);
    // Measures to the nearest edge of the rectangle, and an axis on which the point lies within
    // the rectangle adds 0. Gaps of 5 and 12 make a distance of 13, which passes; 9 and 12 make
    // 15, which is already too far.
    const float dx = std::max({r.X - point.PosAtPage.X, 0.0f, point.PosAtPage.X - (r.X + r.Width)});
    const float dy = std::max({r.Y - point.PosAtPage.Y, 0.0f, point.PosAtPage.Y - (r.Y + r.Height)});
    Distance = std::sqrt(dx * dx + dy * dy);
    return Distance >= TooFar;
}

bool TNvx4SimpleBuffer::RulesCheck_TooFar_SingleSymbol(int32_t AAttachIndex, const TGPPointF& OffsetCoef_Delta,
                                                       TrecNvx4RulesCheckItem_TooFar& AItem) const
{
    // The item is reset first and filled only when the result is true. Lyrics and invalid indexes
    // are never too far.
    AItem = TrecNvx4RulesCheckItem_TooFar();
    if (!Attach_CheckIndex(AAttachIndex) || Attach_IsLyric(AAttachIndex))
        return false;
    float distance = 0;
    if (!_RulesCheck_TooFar_BetweenBasicAndAttach(Attach_GetBasicIndex(AAttachIndex), AAttachIndex, OffsetCoef_Delta,
                                                  distance))
        return false;
    AItem.AttachIndex = AAttachIndex;
    AItem.Distance = distance;
    return true;
}

// Counts the attachments that are too far and gathers text replacements for those that can be tied
// to a better symbol. The result tells whether any was too far, even when no replacement was
// found.
bool TNvx4SimpleBuffer::CheckAllAttachments_TooFar_2(const TrecNvx4ViewContext& AView, int32_t& ItemsCount_TooFar,
                                                      int32_t& ItemsCount_Checked,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    ItemsCount_TooFar = 0;
    ItemsCount_Checked = 0;
    TextReplaceItems.clear();
    for (int32_t a = 0; a < Attach_GetCount(); ++a) {
        TrecNvx4RulesCheckItem_TooFar item;
        if (!Attach_IsAttachments(a) || !RulesCheck_TooFar_SingleSymbol(a, TGPPointF(0, 0), item))
            continue;
        ++ItemsCount_TooFar;
        int32_t anchor = -1;
        TrecNvx4ABCTextReplaceItem replace;
        float distance = 0;
        // The order matters: the anchor is set by the first call and measured by the second. A new
        // anchor that would still be too far away is not offered.
        if (!CanChangeAttachTo_ToBestBasicSymbol(AView, a, false, TGPPointF(), anchor, replace) ||
            _RulesCheck_TooFar_BetweenBasicAndAttach(anchor, a, TGPPointF(0, 0), distance))
            continue;
        ABCTextReplaceItems_Add(TextReplaceItems, replace);
        // Despite its name this counts the attachments for which a replacement was added, so it
        // never exceeds ItemsCount_TooFar.
        ++ItemsCount_Checked;
    }
    return ItemsCount_TooFar > 0;
}
