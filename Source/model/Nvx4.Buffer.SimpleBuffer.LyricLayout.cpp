// Lyric layout: two steps of the layout pass and the queries that tell
// where a verse sits. The spacing step widens the advance width before a
// note whose lyrics would come closer than the document's gap to the
// lyrics of the note before; the vertical step moves every lyric down to
// its line's first lyric line, and where a compound verse (one line sung to
// several verses) and the separate verses share a line, moves the compound
// part to the middle of the verse lines.

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Symbol.Prefetch.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Lyric.h"

#include <algorithm>

namespace {

// Two advance widths closer than this are the same (mm).
constexpr float AWEps = 0.01f;

} // namespace

// ===========================================================================
// How many verses start on and cover each basic symbol
// ===========================================================================

// The counts the split and join points of the compound verses are found
// with, taken for the whole voice in one walk over the verses.
struct TNvx4SimpleBuffer::TVerseCounts {
    // Verses whose first lyric hangs on each basic symbol.
    std::vector<int32_t> Starting;
    // Verses whose basic range holds each basic symbol.
    std::vector<int32_t> Covering;
};

TNvx4SimpleBuffer::TVerseCounts TNvx4SimpleBuffer::Lyric_GetVerseCounts() const
{
    TVerseCounts counts;
    counts.Starting.assign(static_cast<size_t>(Basic_GetCount()), 0);
    std::vector<int32_t> steps(static_cast<size_t>(Basic_GetCount()) + 1, 0);
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(v);
        if (basic.IsInvalidOrEmpty())
            continue;
        ++counts.Starting[basic.StartIndex];
        ++steps[basic.StartIndex];
        --steps[basic.GetEndIndex() + 1];
    }
    counts.Covering.assign(static_cast<size_t>(Basic_GetCount()), 0);
    int32_t covering = 0;
    for (int32_t i = 0; i < Basic_GetCount(); ++i)
        counts.Covering[i] = covering += steps[i];
    return counts;
}

// ===========================================================================
// Spacing
// ===========================================================================

bool TNvx4SimpleBuffer::_Lyric_CheckOcupy(int32_t ABasicIndexFrom_WithLyric, int32_t& ABasicIndexNext_WithLyric,
                                          float& Delta_AW) const
{
    Delta_AW = 0;
    ABasicIndexNext_WithLyric = -1;
    const TNvx4Symbol* first = Basic_GetSymbol(ABasicIndexFrom_WithLyric);
    if (!first || !first->WithLyric())
        return false;
    ABasicIndexNext_WithLyric = Lyric_FindBasicIndexWithLyric(ABasicIndexFrom_WithLyric + 1, false);
    const TNvx4Symbol* second = Basic_GetSymbol(ABasicIndexNext_WithLyric);
    if (!second)
        return false;
    const auto english = [this](const TNvx4Symbol& ANote) {
        for (int32_t lyric : ANote.BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics)
            if (const auto* symbol = Symbol_As<TNvx4SymbolLyric>(Attach_GetSymbol(lyric)); symbol && symbol->IsEnglishLyric())
                return true;
        return false;
    };
    Delta_AW = _Lyric_GetMissingAW(ABasicIndexFrom_WithLyric, ABasicIndexNext_WithLyric,
                                   english(*first) || english(*second));
    return Delta_AW > AWEps;
}

namespace {

// The gap the lyrics of two neighbouring lyric notes keep: the wider
// English one where either is English.
float LyricsGap(const TrecNvx4DocOptionsParam_Lyric& AOptions, bool bEnglish)
{
    return bEnglish ? std::max(AOptions.GapBetweenLyrics, AOptions.GapBetweenEnglishLyrics) : AOptions.GapBetweenLyrics;
}

// How far apart two lyric notes must stand for their lyrics to keep AGap
// between them.
float LyricsGapNeeded(const TNvx4Symbol& AFirst, const TNvx4Symbol& ASecond, float AGap)
{
    return AGap + AFirst.GetLyricBounds().GetRight() - ASecond.GetLyricBounds().GetLeft();
}

} // namespace

float TNvx4SimpleBuffer::_Lyric_GetMissingAW(int32_t AFirst, int32_t ASecond, bool bEnglish) const
{
    const float gap = LyricsGap(GetDocOptions().Param_Lyric, bEnglish);
    const float needed = LyricsGapNeeded(*Basic_GetSymbol(AFirst), *Basic_GetSymbol(ASecond), gap);
    float present = 0;
    for (int32_t i = AFirst; i < ASecond; ++i)
        present += Basic_GetSymbol(i)->GetAW();
    return needed - present;
}

namespace {

// The first basic symbol from AFrom on that carries lyrics; -1 when none.
int32_t NextWithLyrics(const std::vector<TrecNvx4SimpleBufferStore::TrecBasicLyricFacts>& AFacts, int32_t AFrom)
{
    const auto found = std::find_if(AFacts.begin() + std::min<std::size_t>(AFrom, AFacts.size()), AFacts.end(),
                                    [](const auto& AFact) { return AFact.Count > 0; });
    return found == AFacts.end() ? -1 : static_cast<int32_t>(found - AFacts.begin());
}

} // namespace

// Needs: the advance widths, the lyrics' bounds and the lyric facts of the
// store. Writes: the advance width of the symbol before each lyric note
// that comes too close to the lyric note before it (not a locked one);
// true when one was widened. One walk from the first lyric note to the
// last sums the advance widths between each two.
bool TNvx4SimpleBuffer::Lyric_CheckAllOcupy()
{
    const auto& facts = FStore.BasicLyricFacts;
    const int32_t first = NextWithLyrics(facts, 0);
    if (first < 0)
        return false;
    const auto last = std::find_if(facts.rbegin(), facts.rend(), [](const auto& AFact) { return AFact.Count > 0; });
    const std::size_t end = facts.rend() - last;
    const TrecNvx4DocOptionsParam_Lyric& options = GetDocOptions().Param_Lyric;
    bool bChanged = false;
    int32_t a = first;
    float present = 0;
    Symbols_Walk(FStore.BasicBuffer, static_cast<std::size_t>(first), end, sptHead | sptLyricFacts,
                 [&](std::size_t AIndex) {
                     const auto next = static_cast<int32_t>(AIndex);
                     if (next > a && facts[next].Count > 0) {
                         const float gap = LyricsGap(options, facts[a].bEnglish || facts[next].bEnglish);
                         const float delta =
                             LyricsGapNeeded(*FStore.BasicBuffer[a], *FStore.BasicBuffer[next], gap) - present;
                         TNvx4Symbol& before = *FStore.BasicBuffer[next - 1];
                         if (delta > AWEps && !before.GetAWCoefIsLocked()) {
                             before.SetAW(before.GetAW() + delta);
                             bChanged = true;
                         }
                         a = next;
                         present = 0;
                     }
                     present += FStore.BasicBuffer[next]->GetAW();
                 });
    return bChanged;
}

// ===========================================================================
// Vertical placement
// ===========================================================================

int32_t TNvx4SimpleBuffer::Lyric_FindBasicIndexPosForVerseSplit(int32_t ALineIndex, int32_t& CompoundVerseBufferIndex) const
{
    CompoundVerseBufferIndex = -1;
    if (!Line_CheckIndex(ALineIndex) || Lyric_GetSectionCalcInfoPtr()->CompoundVerseArray.empty())
        return -1;
    return _Lyric_FindSplit(ALineIndex, Lyric_GetVerseCounts(), CompoundVerseBufferIndex);
}

int32_t TNvx4SimpleBuffer::Lyric_FindBasicIndexPosForVerseCompound(int32_t ALineIndex,
                                                                  int32_t& CompoundVerseBufferIndex) const
{
    CompoundVerseBufferIndex = -1;
    if (!Line_CheckIndex(ALineIndex) || Lyric_GetSectionCalcInfoPtr()->CompoundVerseArray.empty())
        return -1;
    return _Lyric_FindJoin(ALineIndex, Lyric_GetVerseCounts(), CompoundVerseBufferIndex);
}

// The first note of the line on which all N verses start; the compound
// verse before it (the last one of the list with lyrics there) is moved.
int32_t TNvx4SimpleBuffer::_Lyric_FindSplit(int32_t ALineIndex, const TVerseCounts& ACounts,
                                            int32_t& CompoundVerseBufferIndex) const
{
    CompoundVerseBufferIndex = -1;
    const TrecNvx4ABCSectionCalcInfo_Lyrics& info = *Lyric_GetSectionCalcInfoPtr();
    const TQkRange line = Line_GetBasicIndexRange(ALineIndex);
    if (line.IsInvalidOrEmpty())
        return -1;
    int32_t s = -1;
    for (int32_t i = line.StartIndex; i <= line.GetEndIndex() && s < 0; ++i)
        if (Basic_IsNote(i) && ACounts.Starting[i] == info.TotalVerseCount)
            s = i;
    if (s <= line.StartIndex)
        return -1;
    const TQkRange before = TQkRange::Create2(line.StartIndex, s - 1);
    for (auto v = info.CompoundVerseArray.rbegin(); v != info.CompoundVerseArray.rend(); ++v) {
        TQkRange positions, attach, basic;
        if (Lyric_GetRangeInfo_FromVerseBufferIndexAndLineIndex(*v, ALineIndex, positions, attach, basic) &&
            basic.IntersectsWith(before)) {
            CompoundVerseBufferIndex = *v;
            return s;
        }
    }
    return -1;
}

// After the last symbol of the line covered by all N verses, the first
// compound verse of the list with lyrics there is moved from its first
// symbol after that point.
int32_t TNvx4SimpleBuffer::_Lyric_FindJoin(int32_t ALineIndex, const TVerseCounts& ACounts,
                                           int32_t& CompoundVerseBufferIndex) const
{
    CompoundVerseBufferIndex = -1;
    const TrecNvx4ABCSectionCalcInfo_Lyrics& info = *Lyric_GetSectionCalcInfoPtr();
    const TQkRange line = Line_GetBasicIndexRange(ALineIndex);
    if (line.IsInvalidOrEmpty())
        return -1;
    int32_t t = -1;
    for (int32_t i = line.GetEndIndex(); i >= line.StartIndex && t < 0; --i)
        if (ACounts.Covering[i] == info.TotalVerseCount)
            t = i;
    if (t < 0 || t >= line.GetEndIndex())
        return -1;
    const TQkRange after = TQkRange::Create2(t + 1, line.GetEndIndex());
    for (int32_t v : info.CompoundVerseArray) {
        TQkRange positions, attach, basic;
        if (!Lyric_GetRangeInfo_FromVerseBufferIndexAndLineIndex(v, ALineIndex, positions, attach, basic))
            continue;
        const TQkRange meet = TQkRange::Intersect(basic, after);
        if (meet.IsNonEmpty()) {
            CompoundVerseBufferIndex = v;
            return meet.StartIndex;
        }
    }
    return -1;
}

namespace {

// Where a compound verse moved on a line stands: in the middle of the N
// verse lines below the line's first lyric line (mm below the baseline).
float RelocatedCompoundVertPos(const TrecNvx4LineInfoItem& ALine, int32_t ATotalVerseCount)
{
    const float spacing = GetDocOptions().GetLyricTextLineTotalSpacing();
    return spacing * static_cast<float>(ATotalVerseCount - 1) / 2 + ALine.VertOffset_FirstLyricLine;
}

} // namespace

bool TNvx4SimpleBuffer::Lyric_GetCompoundVerseRelocate_Line_CompoundToSplit(int32_t ALineIndex,
                                                                           float& NewVertLocation) const
{
    NewVertLocation = 0;
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    if (!line || line->LyricVerseBufferIndex_RelocatedCompoundVerse_CompoundToSplit < 0)
        return false;
    NewVertLocation = RelocatedCompoundVertPos(*line, Lyric_GetSectionCalcInfoPtr()->TotalVerseCount);
    return true;
}

bool TNvx4SimpleBuffer::Lyric_GetCompoundVerseRelocate_Line_SplitToCompound(int32_t ALineIndex,
                                                                           float& NewVertLocation) const
{
    NewVertLocation = 0;
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    if (!line || line->LyricVerseBufferIndex_RelocatedCompoundVerse_SplitToCompound < 0)
        return false;
    NewVertLocation = RelocatedCompoundVertPos(*line, Lyric_GetSectionCalcInfoPtr()->TotalVerseCount);
    return true;
}

// A compound verse moved on the line stands on the middle verse line, which
// a planner may take as the place to lock it at.
float TNvx4SimpleBuffer::Lyric_GetActualVerseVertLocation(int32_t AVerseBufferIndex, int32_t ALineIndex) const
{
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerseBufferIndex);
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    if (!Lyric_CheckVerseInfo(verse) || !line)
        return 0;
    if (line->LyricVerseBufferIndex_RelocatedCompoundVerse_CompoundToSplit == AVerseBufferIndex ||
        line->LyricVerseBufferIndex_RelocatedCompoundVerse_SplitToCompound == AVerseBufferIndex)
        return static_cast<float>(Lyric_GetSectionCalcInfoPtr()->TotalVerseCount - 1) / 2;
    return verse->VersePrefix.Value.GetRealVertLocation();
}

float TNvx4SimpleBuffer::Lyric_GetActualVertLocationFromLyric(int32_t ALyric) const
{
    const int32_t line = GetLineIndexFromAttachIndex(ALyric);
    if (!Attach_IsLyric(ALyric) || line < 0)
        return 0;
    return Lyric_GetActualVerseVertLocation(Lyric_GetVerseBufferIndexFromAttachIndex(ALyric), line);
}

// Moves the note's lyrics (all of them, or its one lyric) and their
// bounds down by ADown, and takes its total bounds again. The lyric
// symbols' copies of their offsets follow when all are moved.
void TNvx4SimpleBuffer::Lyric_MoveDown(int32_t ABasicIndex, float ADown, TLocateTotals& ATotals)
{
    TNvx4Symbol& note = *FStore.BasicBuffer[ABasicIndex];
    TrecNvx4CalcInfo_AttachmentsInfo& lists = note.BasicInfo().AttachmentsInfo;
    for (int32_t lyric : lists.AttachIndexArray.Lyrics)
        FStore.AttachBuffer[lyric].AttachOffset.Y += ADown;
    lists.Bounds.Lyrics.MyOffsetY(ADown);
    Basic_UpdateBoundsTotal(ABasicIndex, ATotals);
}

namespace {

// Gives each lyric symbol of AVerses its entry's attach offset, which the
// symbol keeps a copy of: verse by verse, in the order the lyrics were
// made, where the note by note order of the moves reaches them far apart.
void CopyLyricOffsetsToSymbols(const std::vector<TrecNvx4ABCParseInfo_Lyrics_Verse>& AVerses,
                               std::vector<TrecNvx4AttachBufferItem>& AEntries)
{
    for (const TrecNvx4ABCParseInfo_Lyrics_Verse& verse : AVerses) {
        const TQkRange range = verse.AttachIndexRange;
        if (range.IsInvalidOrEmpty())
            continue;
        AttachSymbols_WalkLinks(AEntries, static_cast<std::size_t>(range.StartIndex),
                                static_cast<std::size_t>(range.GetEndIndex()) + 1,
                                [](TrecNvx4AttachBufferItem& AEntry) {
                                    if (AEntry.Symbol)
                                        AEntry.Symbol->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx =
                                            AEntry.AttachOffset;
                                });
    }
}

} // namespace

// Needs: each line's first lyric line and basic range, the lyric facts of
// the store, the lyric symbols with their attach offsets in lyric lines.
// Writes: each lyric's attach offset (its entry's, then its symbol's copy)
// moved down by its line's first lyric line, or where a compound verse is
// moved to the middle of the verse lines by that place; the lines' fields
// naming such a verse; the notes' lyric and total bounds.
void TNvx4SimpleBuffer::AdjustLyricsVertPos(TLocateTotals& ATotals)
{
    const TrecNvx4ABCSectionCalcInfo_Lyrics& info = *Lyric_GetSectionCalcInfoPtr();
    const bool bCompound = !info.CompoundVerseArray.empty();
    const TVerseCounts counts = bCompound ? Lyric_GetVerseCounts() : TVerseCounts();
    const auto locked = [this](int32_t AVerse) {
        return Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerse)->VersePrefix.Value.VertInfo.bLockVertLocation;
    };
    for (int32_t l = 0; l < Line_GetCount(); ++l) {
        TrecNvx4LineInfoItem& line = FLayout.LineInfoArray[l];
        line.LyricVerseBufferIndex_RelocatedCompoundVerse_CompoundToSplit = -1;
        line.LyricVerseBufferIndex_RelocatedCompoundVerse_SplitToCompound = -1;
        const TQkRange range = line.BasicIndexRange;
        if (range.IsInvalidOrEmpty())
            continue;
        int32_t c1 = -1, c2 = -1;
        const int32_t b = bCompound ? _Lyric_FindSplit(l, counts, c1) : -1;
        bool bBefore = b >= 0 && !locked(c1);
        if (bBefore)
            for (int32_t v : Lyric_GetVerseArrayFromStartNote(b))
                bBefore = bBefore && !locked(v);
        if (bBefore)
            line.LyricVerseBufferIndex_RelocatedCompoundVerse_CompoundToSplit = c1;
        const int32_t d = bCompound ? _Lyric_FindJoin(l, counts, c2) : -1;
        const bool bAfter = d >= 0 && !locked(c2);
        if (bAfter)
            line.LyricVerseBufferIndex_RelocatedCompoundVerse_SplitToCompound = c2;
        float y1 = 0, y2 = 0;
        Lyric_GetCompoundVerseRelocate_Line_CompoundToSplit(l, y1);
        Lyric_GetCompoundVerseRelocate_Line_SplitToCompound(l, y2);
        const int32_t beforeFrom = bBefore ? std::max(range.StartIndex, Lyric_GetBasicIndexOfVerseStart(c1)) : 0;
        const int32_t afterTo =
            bAfter ? std::min(Lyric_GetBasicIndexRangeFromVerseBufferIndex(c2).GetEndIndex(), range.GetEndIndex()) : 0;
        const float v0 = line.VertOffset_FirstLyricLine;
        // Moving a note's lyrics reads its kind, its lyric list and all its
        // bounds (its total ones are taken again), none of its other lists.
        const uint16_t parts = sptHead | sptLayoutFacts | sptLyricFacts;
        Symbols_Walk(FStore.BasicBuffer, static_cast<size_t>(range.StartIndex),
                     static_cast<size_t>(range.GetEndIndex()) + 1, parts, [&](std::size_t AIndex) {
            const auto i = static_cast<int32_t>(AIndex);
            const int32_t lyrics = FStore.BasicLyricFacts[AIndex].Count;
            if (lyrics == 0)
                return;
            // A note of a moved part that carries other verses' lyrics too
            // keeps all of them on the first lyric line.
            const bool bAlone = lyrics == 1;
            if (bBefore && bAlone && i >= beforeFrom && i < b)
                Lyric_MoveDown(i, y1, ATotals);
            else if (bAfter && bAlone && i >= d && i <= afterTo)
                Lyric_MoveDown(i, y2, ATotals);
            else
                Lyric_MoveDown(i, v0, ATotals);
        });
    }
    CopyLyricOffsetsToSymbols(FABCBuffer->Section_Lyrics.VerseBuffer, FStore.AttachBuffer);
}
