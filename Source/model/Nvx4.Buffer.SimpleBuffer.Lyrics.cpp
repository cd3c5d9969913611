// Lyric verses: what the model answers about the verses of the lyrics
// section and the lyric symbols the build hung on the notes. A verse's
// lyrics stand in the attach buffer one after the other on notes of rising
// basic index, so the searches inside one verse are binary searches over its
// attach range. Also where the next syllable of a verse goes (the arcs,
// accompaniment passages and rests it skips) and the song a verse lies in.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Math.h"
#include "Nvx4.Symbol.Lyric.h"

#include <algorithm>

namespace {

// The lyric symbol's record; null for anything else.
const TNvx4SymbolLyric* AsLyric(const TNvx4Symbol* ASymbol) { return Symbol_As<TNvx4SymbolLyric>(ASymbol); }

// Two rectangles overlap in a band more than this high (mm): lyrics drawn over one another.
constexpr float OverlayMinHeight = 0.1f;

} // namespace

// ===========================================================================
// Access
// ===========================================================================

int32_t TNvx4SimpleBuffer::Lyric_GetVerseBufferCount() const { return FABCBuffer->Section_Lyrics.GetBufferItemCount(); }

// The -1 that the lookups below return for "no verse" fails this test, so their results can be
// passed on as an index without a check in between.
bool TNvx4SimpleBuffer::Lyric_CheckVerseBufferIndex(int32_t AVerseBufferIndex) const
{
    return AVerseBufferIndex >= 0 && AVerseBufferIndex < Lyric_GetVerseBufferCount();
}

// The pointer leads into the verse buffer itself, not to a copy, so it must not be kept across a
// change of that buffer. An index outside the buffer gives null, and callers have to test for it.
const TrecNvx4ABCParseInfo_Lyrics_Verse* TNvx4SimpleBuffer::Lyric_GetVerseBufferPtrFromVerseBufferIndex(
    int32_t AVerseBufferIndex) const
{
    return Lyric_CheckVerseBufferIndex(AVerseBufferIndex) ? &FABCBuffer->Section_Lyrics.VerseBuffer[AVerseBufferIndex]
                                                          : nullptr;
}

// Takes null, so the result of a verse lookup can be handed over unchecked. A verse passes only if
// it is valid, has a valid text range and is not empty; the checks run in that order, with the
// pointer first.
bool TNvx4SimpleBuffer::Lyric_CheckVerseInfo(const TrecNvx4ABCParseInfo_Lyrics_Verse* APVerseInfo)
{
    return APVerseInfo && APVerseInfo->IsValid() && APVerseInfo->ABCTextRange.IsValid() && !APVerseInfo->IsEmpty();
}

const TrecNvx4ABCSectionCalcInfo_Lyrics* TNvx4SimpleBuffer::Lyric_GetSectionCalcInfoPtr() const
{
    return &FABCBuffer->Section_Lyrics.CalcInfo;
}

int32_t TNvx4SimpleBuffer::Lyric_GetVerseBufferIndexFromAttachIndex(int32_t ALyric) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(ALyric);
    // The cast has to be tested first: it is null for anything but a lyric symbol, and the || then
    // stops before the symbol is read. The text type comes next, because the verse index is
    // meaningful only for a lyric that stems from the lyrics section.
    if (!AsLyric(symbol) || symbol->CalcInfo.SymbolABCTextInfo.aType != spwabtSectionLyrics)
        return -1;
    return symbol->CalcInfo.SymbolABCTextInfo.SectionLyrics_VerseBufferIndex();
}

// The verse index lookup serves as the check here. Once it gives 0 or more, the symbol is known to
// be a lyric from the lyrics section, so it can be read without testing it again.
int32_t TNvx4SimpleBuffer::Lyric_GetVerseBufferPosFromAttachIndex(int32_t ALyric) const
{
    if (Lyric_GetVerseBufferIndexFromAttachIndex(ALyric) < 0)
        return -1;
    return Attach_GetSymbol(ALyric)->CalcInfo.SymbolABCTextInfo.SectionLyrics_VerseBufferPos;
}

const TrecNvx4ABCParseInfo_Lyrics_Verse* TNvx4SimpleBuffer::Lyric_GetVerseBufferPtrFromAttachIndex(int32_t ALyric) const
{
    return Lyric_GetVerseBufferPtrFromVerseBufferIndex(Lyric_GetVerseBufferIndexFromAttachIndex(ALyric));
}

// Both outputs are written in either case, so after a false result one or both of them hold -1.
bool TNvx4SimpleBuffer::Lyric_GetVerseIndexAndBufferPosFromAttachIndex(int32_t ALyric, int32_t& VerseBufferIndex,
                                                                       int32_t& BufferPos) const
{
    VerseBufferIndex = Lyric_GetVerseBufferIndexFromAttachIndex(ALyric);
    BufferPos = Lyric_GetVerseBufferPosFromAttachIndex(ALyric);
    return VerseBufferIndex >= 0 && BufferPos >= 0;
}

// True means that the verse was found, not that the lyric's own record was. Callers that need the
// record must test APLyricInfo as well.
bool TNvx4SimpleBuffer::Lyric_GetDetailInfoFromAttachIndex(int32_t ALyric, int32_t& VerseBufferIndex,
                                                           int32_t& BufferPos,
                                                           const TrecNvx4ABCParseInfo_Lyrics_Verse*& APVerseInfo,
                                                           const TrecNvx4ABCParseInfo_Lyric*& APLyricInfo) const
{
    APVerseInfo = nullptr;
    APLyricInfo = nullptr;
    if (!Lyric_GetVerseIndexAndBufferPosFromAttachIndex(ALyric, VerseBufferIndex, BufferPos))
        return false;
    APVerseInfo = Lyric_GetVerseBufferPtrFromVerseBufferIndex(VerseBufferIndex);
    if (!APVerseInfo)
        return false;
    // A position past the end of the parsed lyrics leaves APLyricInfo null while the function
    // still returns true.
    if (BufferPos < static_cast<int32_t>(APVerseInfo->LyricsArray.size()))
        APLyricInfo = &APVerseInfo->LyricsArray[BufferPos];
    return true;
}

const TrecNvx4ABCParseInfo_Lyric* TNvx4SimpleBuffer::Lyric_GetParseInfoPtrFromAttachIndex(int32_t ALyric) const
{
    int32_t verse = -1, pos = -1;
    const TrecNvx4ABCParseInfo_Lyrics_Verse* info = nullptr;
    const TrecNvx4ABCParseInfo_Lyric* lyric = nullptr;
    // The result can be ignored: the call sets lyric to null before anything else and fills it
    // only when the record exists.
    Lyric_GetDetailInfoFromAttachIndex(ALyric, verse, pos, info, lyric);
    return lyric;
}

// Gives a copy, so the caller may keep it after the buffer changes. Where the pointer version
// answers null, this one answers a record set to invalid.
TrecNvx4ABCParseInfo_Lyric TNvx4SimpleBuffer::Lyric_GetParseInfoFromAttachIndex(int32_t ALyric) const
{
    if (const TrecNvx4ABCParseInfo_Lyric* lyric = Lyric_GetParseInfoPtrFromAttachIndex(ALyric))
        return *lyric;
    TrecNvx4ABCParseInfo_Lyric invalid;
    invalid.SetToInvalid();
    return invalid;
}

TrecNvx4SymbolPureLyricData TNvx4SimpleBuffer::Lyric_GetPureLyricData(int32_t ALyric) const
{
    const TNvx4SymbolLyric* lyric = AsLyric(Attach_GetSymbol(ALyric));
    // An attachment that is not a lyric gives a default-made record, so the caller cannot tell it
    // from a lyric that holds just the default values.
    return lyric ? lyric->SymbolRec.Data : TrecNvx4SymbolPureLyricData();
}

TrecNvx4SymbolPureLyricData TNvx4SimpleBuffer::Lyric_Highlight_GetPureLyricData() const
{
    return Lyric_GetPureLyricData(Highlight_GetAttachIndex());
}

// ===========================================================================
// Ranges
// ===========================================================================

TQkRange TNvx4SimpleBuffer::Lyric_GetAttachIndexRange() const
{
    // The compile makes the lyrics verse after verse, each verse's entries
    // one run, so all of them run from the first verse's first entry to the
    // last verse's last: read from the verses, not by walking every
    // attachment (the drawing asks once per line).
    int32_t first = -1;
    // Starting at -1 lets the first real range win the std::max below without a special case.
    int32_t last = -1;
    for (const TrecNvx4ABCParseInfo_Lyrics_Verse& verse : FABCBuffer->Section_Lyrics.VerseBuffer) {
        const TQkRange& range = verse.AttachIndexRange;
        // A verse that hung no lyrics on notes has no usable start or end, and taking its values
        // in would spoil the minimum and the maximum.
        if (range.IsInvalidOrEmpty())
            continue;
        // A negative first means that no range has been taken yet. With verses at 10..14 and
        // 15..20, first stays 10 and last goes from 14 to 20, so the answer is 10..20.
        first = first < 0 ? range.StartIndex : std::min(first, range.StartIndex);
        last = std::max(last, range.GetEndIndex());
    }
    return first >= 0 ? TQkRange::Create2(first, last) : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Lyric_GetAttachIndexRangeFromVerseBufferIndex(int32_t AVerseBufferIndex) const
{
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerseBufferIndex);
    return verse ? verse->AttachIndexRange : TQkRange::Invalid();
}

// Reads the notes of the first and the last lyric only, which is enough because basic indexes rise
// along a verse. The result is the span between them; notes inside it need not carry a lyric of
// this verse.
TQkRange TNvx4SimpleBuffer::Lyric_GetBasicIndexRangeFromVerseBufferIndex(int32_t AVerseBufferIndex) const
{
    const TQkRange attach = Lyric_GetAttachIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    if (attach.IsInvalidOrEmpty())
        return TQkRange::Invalid();
    return TQkRange::Create2_IfFound(Attach_GetBasicIndex(attach.StartIndex), Attach_GetBasicIndex(attach.GetEndIndex()));
}

// This is the start noted in the verse's parse record, not the note of its first attached lyric.
// The tests further down that compare a verse with basic indexes use the attached lyrics instead,
// so the two kinds of answer should not be mixed. An unusable verse gives -1.
int32_t TNvx4SimpleBuffer::Lyric_GetBasicIndexOfVerseStart(int32_t AVerseBufferIndex) const
{
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerseBufferIndex);
    return Lyric_CheckVerseInfo(verse) ? verse->FromBasicIndex : -1;
}

// Turns a range of basic indexes into the run of this verse's lyrics standing on them, by two
// binary searches. With lyrics 20..23 on notes 4, 6, 9 and 12, the range 5..10 finds 21 as the
// first at or after 5 and 23 as the first at or after 11, so the answer is 21..22. If no lyric
// falls inside, the end comes out one before the start, so callers must test the result for being
// empty before they use it.
TQkRange TNvx4SimpleBuffer::_Lyric_GetAttachIndexRangeFromBasicIndexRange(int32_t AVerseBufferIndex,
                                                                         const TQkRange& ABasicIndexRange) const
{
    const TQkRange attach = Lyric_GetAttachIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    if (attach.IsInvalidOrEmpty() || !ABasicIndexRange.IsValid())
        return TQkRange::Invalid();
    // The verse's notes rise with its attach indexes.
    int32_t lo = attach.StartIndex, hi = attach.GetEndIndex() + 1;
    // A lower bound search over [ALo, AHi): it returns AHi when every note lies before ABasic. It
    // relies on the rising order of the notes and would give wrong answers over a range that
    // crosses into another verse.
    const auto firstAtOrAfter = [this](int32_t ALo, int32_t AHi, int32_t ABasic) {
        while (ALo < AHi) {
            const int32_t mid = ALo + (AHi - ALo) / 2;
            if (Attach_GetBasicIndex(mid) < ABasic)
                ALo = mid + 1;
            else
                AHi = mid;
        }
        return ALo;
    };
    const int32_t first = firstAtOrAfter(lo, hi, ABasicIndexRange.StartIndex);
    // The search for the end can begin at first, since nothing before it reaches even the start of
    // the range.
    const int32_t after = firstAtOrAfter(first, hi, ABasicIndexRange.GetEndIndex() + 1);
    return TQkRange::Create2_IfFound(first, after - 1);
}

// Gives the part of a verse that lies on one line in three measures: positions inside the verse,
// attach indexes and basic indexes. The three outputs are set together or not at all.
bool TNvx4SimpleBuffer::Lyric_GetRangeInfo_FromVerseBufferIndexAndLineIndex(int32_t AVerseBufferIndex,
                                                                            int32_t ALineIndex,
                                                                            TQkRange& Range_VerseBuffer,
                                                                            TQkRange& Range_AttachBuffer,
                                                                            TQkRange& Range_BasicBuffer) const
{
    // Cleared before any test, so that each early return leaves all three ranges invalid and no
    // old values of the caller survive.
    Range_VerseBuffer.SetToInvalid();
    Range_AttachBuffer.SetToInvalid();
    Range_BasicBuffer.SetToInvalid();
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerseBufferIndex);
    const TQkRange line = Line_GetBasicIndexRange(ALineIndex);
    if (!Lyric_CheckVerseInfo(verse) || line.IsInvalidOrEmpty())
        return false;
    const TQkRange attach = _Lyric_GetAttachIndexRangeFromBasicIndexRange(AVerseBufferIndex, line);
    if (attach.IsInvalidOrEmpty())
        return false;
    Range_AttachBuffer = attach;
    // A verse's entries are one run in the attach buffer, so the distance from its first attach
    // index is the position in the verse. For a verse at 40..59 and a line holding 45..49, this
    // gives start 5 and length 5.
    Range_VerseBuffer = TQkRange::Create(attach.StartIndex - verse->AttachIndexRange.StartIndex, attach.Length);
    // Taken from the lyrics found and not from the line, so the range ends at the outermost notes
    // with a lyric and can be narrower than the line.
    Range_BasicBuffer = TQkRange::Create2(Attach_GetBasicIndex(attach.StartIndex), Attach_GetBasicIndex(attach.GetEndIndex()));
    return true;
}

// ===========================================================================
// Text ranges
// ===========================================================================

TQkRange TNvx4SimpleBuffer::Lyric_GetABCTextRange_VerseIndex(int32_t AVerseBufferIndex) const
{
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerseBufferIndex);
    return verse ? verse->ABCTextRange : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Lyric_GetABCTextRange_VersePrefix(const TrecNvx4ABCParseInfo_Lyrics_Verse* APVerseInfo) const
{
    // Asks only for a valid verse, not for the stricter Lyric_CheckVerseInfo, so the prefix of a
    // verse without any lyrics can still be found.
    return APVerseInfo && APVerseInfo->IsValid() ? APVerseInfo->VersePrefix.Header.ABCTextRange : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::LyricVerse_GetABCTextRange_VersePrefix(int32_t AVerseBufferIndex) const
{
    return Lyric_GetABCTextRange_VersePrefix(Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerseBufferIndex));
}

TQkRange TNvx4SimpleBuffer::Lyric_GetABCTextRange_Text(int32_t ALyric) const
{
    const TrecNvx4ABCParseInfo_Lyric* lyric = Lyric_GetParseInfoPtrFromAttachIndex(ALyric);
    return lyric ? lyric->Text.Header.ABCTextRange : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Lyric_GetABCTextRange_All(int32_t ALyric) const
{
    return Attach_IsLyric(ALyric) ? GetABCTextRangeFromAttachIndex(ALyric, TGPPointF(0, 0)) : TQkRange::Invalid();
}

// ===========================================================================
// Verse numbers
// ===========================================================================

TQkRange TNvx4SimpleBuffer::Lyric_GetVerseNumberRangeFromVerseBufferIndex(int32_t AVerseBufferIndex) const
{
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerseBufferIndex);
    // The prefix is read only after the whole verse has passed the check; a null, invalid or empty
    // verse has no numbers and gives an invalid range.
    return Lyric_CheckVerseInfo(verse) ? verse->VersePrefix.Value.VertInfo.GetVerseNumberRange() : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Lyric_GetVerseNumberRangeFromAttachIndex(int32_t ALyric) const
{
    return Lyric_GetVerseNumberRangeFromVerseBufferIndex(Lyric_GetVerseBufferIndexFromAttachIndex(ALyric));
}

// Merges the numbers of the verses that start inside the given range into one range. As one range
// cannot hold a gap, verses numbered 1 and 3 give 1..3 even if no verse 2 starts there.
TQkRange TNvx4SimpleBuffer::Lyric_GetVerseNumberRange(const TQkRange& VerseStartBasicIndexRange) const
{
    TQkRange hull = TQkRange::Invalid();
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const int32_t start = Lyric_GetBasicIndexOfVerseStart(v);
        // A start of -1 marks an unusable verse and must be dropped before the range test.
        if (start >= 0 && VerseStartBasicIndexRange.Include(start))
            hull = TQkRange::Merge(hull, Lyric_GetVerseNumberRangeFromVerseBufferIndex(v));
    }
    return hull;
}

TQkRange TNvx4SimpleBuffer::Lyric_GetVerseNumberRange() const
{
    return Basic_IsEmpty() ? TQkRange::Invalid() : Lyric_GetVerseNumberRange(TQkRange::Create(0, Basic_GetCount()));
}

// ===========================================================================
// Verse lists
// ===========================================================================

namespace {

// Whether a verse-number range carries AVerseNumber (any for a negative one).
bool CarriesVerseNumber(const TQkRange& ANumbers, int32_t AVerseNumber)
{
    return AVerseNumber < 0 || ANumbers.Include(AVerseNumber);
}

} // namespace

// Lists the verses that touch the range and carry the number, ordered by where they start.
// Touching is enough: a verse that begins before the range and runs into it is included. A
// negative VerseNumber takes verses of every number.
std::vector<int32_t> TNvx4SimpleBuffer::Lyric_GetVerseArray(const TQkRange& BasicIndexRange, int32_t VerseNumber) const
{
    std::vector<int32_t> verses;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v)
        if (Lyric_VerseIntersectsWithBasicIndexRange(v, BasicIndexRange) &&
            CarriesVerseNumber(Lyric_GetVerseNumberRangeFromVerseBufferIndex(v), VerseNumber))
            verses.push_back(v);
    // The sort is stable so that verses starting on the same note, such as stacked verses 1 and 2,
    // keep their order from the buffer.
    std::stable_sort(verses.begin(), verses.end(), [this](int32_t A, int32_t B) {
        return Lyric_GetBasicIndexOfVerseStart(A) < Lyric_GetBasicIndexOfVerseStart(B);
    });
    return verses;
}

// Works from the lyrics hanging on the note instead of going through all verses, so the answer
// follows the order of the note's own lyric list.
std::vector<int32_t> TNvx4SimpleBuffer::Lyric_GetVerseArrayFromStartNote(int32_t ANoteForLyricsStarts) const
{
    std::vector<int32_t> verses;
    if (!Basic_IsNote(ANoteForLyricsStarts))
        return verses;
    for (int32_t lyric : Basic_GetSymbol(ANoteForLyricsStarts)->BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics) {
        const int32_t v = Lyric_GetVerseBufferIndexFromAttachIndex(lyric);
        // Position 0 is what makes the note a start: a lyric further on in its verse only passes
        // through this note and is left out.
        if (v >= 0 && Lyric_GetVerseBufferPosFromAttachIndex(lyric) == 0 &&
            Lyric_GetVerseBufferPtrFromVerseBufferIndex(v)->IsValid())
            verses.push_back(v);
    }
    return verses;
}

int32_t TNvx4SimpleBuffer::Lyric_GetVerseCountFromStartNote(int32_t ANoteForLyricsStarts) const
{
    return static_cast<int32_t>(Lyric_GetVerseArrayFromStartNote(ANoteForLyricsStarts).size());
}

// A verse starting on ANote_After itself counts, unlike in Lyric_VerseIsAfterBasicIndex, where the
// start has to be strictly greater. The list stays in buffer order and is not sorted by start.
std::vector<int32_t> TNvx4SimpleBuffer::Lyric_GetVerseArray_AfterNote(int32_t ANote_After, int32_t VerseNumber) const
{
    std::vector<int32_t> verses;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(v);
        if (basic.IsValid() && basic.StartIndex >= ANote_After &&
            CarriesVerseNumber(Lyric_GetVerseNumberRangeFromVerseBufferIndex(v), VerseNumber))
            verses.push_back(v);
    }
    return verses;
}

// Asks whether the index lies within the verse's span, so a verse is listed even if it has no
// syllable on that very note. Lyric_Find tells whether there is one.
std::vector<int32_t> TNvx4SimpleBuffer::Lyric_GetVerseArray_IncludeBasicIndex(int32_t ABasicIndex) const
{
    std::vector<int32_t> verses;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v)
        if (Lyric_VerseIsIncludeBasicIndex(v, ABasicIndex))
            verses.push_back(v);
    return verses;
}

int32_t TNvx4SimpleBuffer::Lyric_GetVerseCount_IncludeBasicIndex(int32_t ABasicIndex) const
{
    return static_cast<int32_t>(Lyric_GetVerseArray_IncludeBasicIndex(ABasicIndex).size());
}

// Takes only verses that lie wholly inside the range, where Lyric_GetVerseArray also takes those
// that merely overlap it.
std::vector<int32_t> TNvx4SimpleBuffer::Lyric_GetVerseArray_IncludedByBasicIndexRange(const TQkRange& ABasicIndexRange) const
{
    std::vector<int32_t> verses;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v)
        if (Lyric_BasicIndexRangeIsIncludeVerse(ABasicIndexRange, v))
            verses.push_back(v);
    return verses;
}

std::vector<int32_t> TNvx4SimpleBuffer::Lyric_GetCompoundVerseArray() const
{
    std::vector<int32_t> verses;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(v);
        if (Lyric_CheckVerseInfo(verse) && verse->IsCompound())
            verses.push_back(v);
    }
    // Ordered by start as in Lyric_GetVerseArray, with equal starts left in buffer order.
    std::stable_sort(verses.begin(), verses.end(), [this](int32_t A, int32_t B) {
        return Lyric_GetBasicIndexOfVerseStart(A) < Lyric_GetBasicIndexOfVerseStart(B);
    });
    return verses;
}

// ===========================================================================
// A verse against basic indexes
// ===========================================================================

bool TNvx4SimpleBuffer::Lyric_VerseIsAfterBasicIndex(int32_t AVerseBufferIndex, int32_t ABasicIndex) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    // A verse without attached lyrics has no span and gives false. It is therefore neither before,
    // after nor around an index, and a false here does not mean that the verse lies before it.
    return basic.IsValid() && basic.StartIndex > ABasicIndex;
}

bool TNvx4SimpleBuffer::Lyric_VerseIsAfterBasicIndexRange(int32_t AVerseBufferIndex,
                                                         const TQkRange& ABasicIndexRange) const
{
    // To be after a range is to be after its last index, so the verse may start directly behind
    // it. The range has to be non-empty for that end to mean anything.
    return Lyric_VerseIsAfterBasicIndex(AVerseBufferIndex, ABasicIndexRange.GetEndIndex());
}

bool TNvx4SimpleBuffer::Lyric_VerseIsBeforeBasicIndex(int32_t AVerseBufferIndex, int32_t ABasicIndex) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    return basic.IsValid() && basic.GetEndIndex() < ABasicIndex;
}

bool TNvx4SimpleBuffer::Lyric_VerseIsBeforeBasicIndexRange(int32_t AVerseBufferIndex,
                                                          const TQkRange& ABasicIndexRange) const
{
    // The mirror case: the verse has to end before the first index of the range.
    return Lyric_VerseIsBeforeBasicIndex(AVerseBufferIndex, ABasicIndexRange.StartIndex);
}

bool TNvx4SimpleBuffer::Lyric_VerseIsIncludeBasicIndex(int32_t AVerseBufferIndex, int32_t ABasicIndex) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    return basic.IsValid() && basic.Include(ABasicIndex);
}

bool TNvx4SimpleBuffer::Lyric_VerseIsIncludeBasicIndexRange(int32_t AVerseBufferIndex,
                                                           const TQkRange& ABasicIndexRange) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    // The emptiness of the asked range is tested on its own, so that an empty range is never
    // reported as included.
    return basic.IsValid() && ABasicIndexRange.IsNonEmpty() && basic.Include(ABasicIndexRange);
}

bool TNvx4SimpleBuffer::Lyric_VerseIsStartFromBasicIndex(int32_t AVerseBufferIndex, int32_t ABasicIndex) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    return basic.IsValid() && basic.StartIndex == ABasicIndex;
}

bool TNvx4SimpleBuffer::Lyric_VerseIntersectsWithBasicIndexRange(int32_t AVerseBufferIndex,
                                                                 const TQkRange& ABasicIndexRange) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    return basic.IsValid() && basic.IntersectsWith(ABasicIndexRange);
}

// The reverse of Lyric_VerseIsIncludeBasicIndexRange: here the range has to hold the verse, so
// swapping the two changes the answer unless both spans are equal.
bool TNvx4SimpleBuffer::Lyric_BasicIndexRangeIsIncludeVerse(const TQkRange& ABasicIndexRange,
                                                           int32_t AVerseBufferIndex) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    return basic.IsValid() && ABasicIndexRange.IsNonEmpty() && ABasicIndexRange.Include(basic);
}

bool TNvx4SimpleBuffer::Lyric_IsVerseStart_FromAttachIndex(int32_t ALyric, int32_t& VerseBufferIndex) const
{
    int32_t pos = -1;
    if (!Lyric_GetVerseIndexAndBufferPosFromAttachIndex(ALyric, VerseBufferIndex, pos) || pos != 0) {
        // The lookup may have found a real verse with the lyric further inside it. The index is
        // taken back to -1 so that the output names a verse only when the result is true.
        VerseBufferIndex = -1;
        return false;
    }
    return true;
}

// ===========================================================================
// Finding lyrics and notes
// ===========================================================================

int32_t TNvx4SimpleBuffer::Lyric_Find(int32_t AVerseBufferIndex, int32_t ANote) const
{
    // Searches a range of one note. If the verse has nothing on that note the result is empty, and
    // -1 is returned instead of a neighbouring lyric.
    const TQkRange within = _Lyric_GetAttachIndexRangeFromBasicIndexRange(AVerseBufferIndex, TQkRange::Create(ANote, 1));
    return within.IsNonEmpty() ? within.StartIndex : -1;
}

int32_t TNvx4SimpleBuffer::Lyric_FindPrev(int32_t AVerseBufferIndex, int32_t ANote) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    // With ANote at or before the verse's first note nothing can precede it, and the range built
    // below would run backwards. For a verse on 4..12, note 4 stops here and note 5 searches 4..4.
    // A note beyond the verse finds its last lyric.
    if (basic.IsInvalidOrEmpty() || ANote <= basic.StartIndex)
        return -1;
    const TQkRange before =
        _Lyric_GetAttachIndexRangeFromBasicIndexRange(AVerseBufferIndex, TQkRange::Create2(basic.StartIndex, ANote - 1));
    return before.IsNonEmpty() ? before.GetEndIndex() : -1;
}

int32_t TNvx4SimpleBuffer::Lyric_FindNext(int32_t AVerseBufferIndex, int32_t ANote) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    // The same guard at the other end: from the last note on there is no next lyric, and ANote + 1
    // would pass the end of the range. A note ahead of the verse finds its first lyric.
    if (basic.IsInvalidOrEmpty() || ANote >= basic.GetEndIndex())
        return -1;
    const TQkRange after =
        _Lyric_GetAttachIndexRangeFromBasicIndexRange(AVerseBufferIndex, TQkRange::Create2(ANote + 1, basic.GetEndIndex()));
    return after.IsNonEmpty() ? after.StartIndex : -1;
}

// Searches from AFrom to the beginning or to the end of the score. AFrom is part of the range in
// both directions, so a caller that wants the next hit after a note has to step past that note
// first.
int32_t TNvx4SimpleBuffer::Lyric_FindBasicIndexWithLyric(int32_t AFrom, bool bBackward) const
{
    if (!Basic_CheckIndex(AFrom))
        return -1;
    return Lyric_FindBasicIndexWithLyric(bBackward ? TQkRange::Create2(0, AFrom) : TQkRange::Create2(AFrom, Basic_GetLast()),
                                         bBackward);
}

// Unlike Lyric_FindNext, a lyric on the starting note itself counts. With lyrics on 6 and 9, from
// 6 gives the one on 6, while Lyric_FindNext gives the one on 9.
int32_t TNvx4SimpleBuffer::Lyric_GetFirstLyricAfterNote(int32_t AVerseBufferIndex, int32_t from) const
{
    const TQkRange basic = Lyric_GetBasicIndexRangeFromVerseBufferIndex(AVerseBufferIndex);
    if (basic.IsInvalidOrEmpty() || from > basic.GetEndIndex())
        return -1;
    // The start is raised to the verse's first note, so a position anywhere before the verse gives
    // its first lyric.
    const TQkRange after = _Lyric_GetAttachIndexRangeFromBasicIndexRange(
        AVerseBufferIndex, TQkRange::Create2(std::max(from, basic.StartIndex), basic.GetEndIndex()));
    return after.IsNonEmpty() ? after.StartIndex : -1;
}

int32_t TNvx4SimpleBuffer::Lyric_GetFirstLyric(int32_t ALineIndex, int32_t AVerseNumber) const
{
    const TQkRange line = Line_GetBasicIndexRange_NoReturn(ALineIndex);
    if (line.IsInvalidOrEmpty())
        return -1;
    // The numbers have to match exactly, not just include the wanted one: a verse that carries
    // 1..2 is not found when asking for 1.
    const TQkRange wanted = TQkRange::Create(AVerseNumber, 1);
    // Goes by note first and by the note's lyric list second, so the answer is the leftmost match
    // on the line, whichever verse in the buffer it belongs to.
    for (int32_t i = line.StartIndex; i <= line.GetEndIndex(); ++i) {
        if (!Basic_GetSymbol(i)->WithLyric())
            continue;
        for (int32_t lyric : Basic_GetSymbol(i)->BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics)
            if (Lyric_GetVerseNumberRangeFromAttachIndex(lyric) == wanted)
                return lyric;
    }
    return -1;
}

// The notes strictly between the two, got by taking both end notes off the count. With two
// neighbouring notes the count is 2 and the result 0. The same note twice gives -1, and -2 is kept
// for a reversed pair, so negative results must not be used as a count.
int32_t TNvx4SimpleBuffer::Lyrics_GetSkipNoteCount(int32_t Note_From, int32_t Note_To) const
{
    if (Note_To < Note_From)
        return -2;
    return CountNotes(Note_From, Note_To) - 2;
}

// Describes the way from one note to a later one as barlines to cross and notes to pass. Both
// outputs are -1 on failure, which covers an index that is not a note, a target that is not later,
// and a note without a measure or a rank in it.
bool TNvx4SimpleBuffer::Lyrics_GetRightLocation(int32_t From_, int32_t To_, int32_t& BarlineCount, int32_t& NoteCount) const
{
    BarlineCount = -1;
    NoteCount = -1;
    if (!Basic_IsNote(From_) || !Basic_IsNote(To_) || From_ >= To_)
        return false;
    const int32_t measureFrom = GetMeasureIndexFromBasicIndex(From_);
    const int32_t measureTo = GetMeasureIndexFromBasicIndex(To_);
    const int32_t rankFrom = Basic_GetNoteIndexAtMeasure(From_);
    const int32_t rankTo = Basic_GetNoteIndexAtMeasure(To_);
    if (measureFrom < 0 || measureTo < 0 || rankFrom < 0 || rankTo < 0)
        return false;
    BarlineCount = measureTo - measureFrom;
    // Within one measure these are the notes between the two: ranks 1 and 4 give 2. Across
    // barlines the count starts anew in the target measure, so its rank alone is used: two
    // measures on at rank 3 gives 2 barlines and 3 notes.
    NoteCount = BarlineCount == 0 ? rankTo - rankFrom - 1 : rankTo;
    return true;
}

int32_t TNvx4SimpleBuffer::Lyric_GetBasicIndexForAddNewVerse() const
{
    // The caret decides only when nothing is highlighted or selected, and then the next note has
    // to be on the caret's line. In the other cases only a highlighted note will do; a selection
    // without one gives -1.
    if (Highlight_IsEmpty() && Selection_IsEmpty())
        return Basic_FindNextNote_AtSameLine(GetCaretEditPos());
    return Highlight_IsNote() ? Highlight_GetBasicIndex() : -1;
}

std::vector<int32_t> TNvx4SimpleBuffer::Lyric_GetOverlayLyricArray(int32_t ALyric) const
{
    std::vector<int32_t> overlay;
    const TNvx4Symbol* note = Attach_GetBasicSymbol(ALyric);
    // The bounds compared below are positions on a page, so a lyric that has not been put on one
    // has no overlaps to report.
    if (!Attach_IsLyric(ALyric) || !note || Attach_GetPageIndex(ALyric) < 0)
        return overlay;
    const TGPRectF bounds = Attach_GetSymbol(ALyric)->GetBoundsWithPos();
    for (int32_t lyric : note->BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics) {
        const TGPRectF other = Attach_GetSymbol(lyric)->GetBoundsWithPos();
        const float top = std::max(bounds.Y, other.Y);
        const float bottom = std::min(bounds.GetBottom(), other.GetBottom());
        // True when there is a gap between the two horizontally. The comparison is strict, so
        // rectangles whose sides just touch are not counted as side by side.
        const bool bSideBySide = std::min(bounds.GetRight(), other.GetRight()) < std::max(bounds.X, other.X);
        // ALyric is always taken, even if its own rectangle is too flat to pass the height test.
        // The result therefore has one entry when nothing overlaps, and two or more mean a real
        // overlay.
        if (lyric == ALyric || (bottom - top > OverlayMinHeight && !bSideBySide))
            overlay.push_back(lyric);
    }
    if (overlay.size() >= 2)
        std::stable_sort(overlay.begin(), overlay.end(), [this](int32_t A, int32_t B) {
            // Puts lyrics of verses with fewer entries first; verses of equal length keep the
            // order of the note's list.
            return Lyric_GetAttachIndexRangeFromVerseBufferIndex(Lyric_GetVerseBufferIndexFromAttachIndex(A)).Length <
                   Lyric_GetAttachIndexRangeFromVerseBufferIndex(Lyric_GetVerseBufferIndexFromAttachIndex(B)).Length;
        });
    return overlay;
}

// ===========================================================================
// Counts
// ===========================================================================

void TNvx4SimpleBuffer::Lyric_GetInfo(int32_t& VerseCount, int32_t& LyricCount) const
{
    VerseCount = 0;
    LyricCount = 0;
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v) {
        const TQkRange attach = Lyric_GetAttachIndexRangeFromVerseBufferIndex(v);
        // Verses without attached lyrics are left out of both counts, so VerseCount can be lower
        // than Lyric_GetVerseBufferCount.
        if (attach.IsInvalidOrEmpty())
            continue;
        ++VerseCount;
        LyricCount += attach.Length;
    }
}

int32_t TNvx4SimpleBuffer::GetLyricVerseCountFromBasicIndexRange(const TQkRange& BasicIndexRange) const
{
    if (BasicIndexRange.IsInvalidOrEmpty())
        return 0;
    // Counts verse numbers, not verses in the buffer: two verses one after the other that are both
    // numbered 1 count as 1. As the numbers are merged into one range, 1 and 3 without a 2 count
    // as 3.
    TQkRange hull = TQkRange::Invalid();
    for (int32_t v = 0; v < Lyric_GetVerseBufferCount(); ++v)
        if (Lyric_VerseIntersectsWithBasicIndexRange(v, BasicIndexRange))
            hull = TQkRange::Merge(hull, Lyric_GetVerseNumberRangeFromVerseBufferIndex(v));
    return hull.IsValid() ? hull.Length : 0;
}

int32_t TNvx4SimpleBuffer::GetLyricVerseCountFromMeasureRange(const TQkRange& AMeasureRange) const
{
    return GetLyricVerseCountFromBasicIndexRange(GetBasicIndexRangeFromMeasureRange(AMeasureRange));
}

int32_t TNvx4SimpleBuffer::GetLyricVerseCountFromSystemMeasureRange(const TQkRange& ASystemMeasureRange) const
{
    if (ASystemMeasureRange.IsInvalidOrEmpty())
        return 0;
    // System measures must first be turned into measures of the buffer, and how this is done
    // depends on whether the range has one part or several.
    const TQkRange measures = IsSinglePartFromSystemMeasureRange(ASystemMeasureRange)
                                  ? System_GetMeasureRangeFromSystemMeasureRange_ForSinglePart(ASystemMeasureRange)
                                  : System_GetMeasureRangeFromSystemMeasureRange_ForMultiPart(ASystemMeasureRange);
    return GetLyricVerseCountFromMeasureRange(measures);
}

// ===========================================================================
// Where lyrics go
// ===========================================================================

int32_t TNvx4SimpleBuffer::SectionInfo_IndexOf_FromLyricVerseIndex(int32_t ALyricVerseIndex) const
{
    const TQkRange verse = Lyric_GetBasicIndexRangeFromVerseBufferIndex(ALyricVerseIndex);
    if (verse.IsInvalidOrEmpty())
        return -1;
    for (int32_t song = 0; song < SectionInfo_GetCount(); ++song)
        if (SectionInfo_Get_BasicIndexRange(song).Include(verse))
            return song;
    return -1;
}

// Follows arcs from note to note and returns the last note reached, or -1 if none starts at from.
// With arcs 5..8 and 8..11 a search from 5 gives 11, since the second arc starts where the first
// one ends.
int32_t TNvx4SimpleBuffer::_SkipArcs(int32_t from) const
{
    int32_t at = from;
    int32_t farthest = -1;
    // The arcs starting at a note, found through their index by start: a
    // walk over the arcs ending after it would make the whole search of a
    // score's lyric positions quadratic.
    const std::vector<TrecNvx4ArcInfoItem>& arcs = FLayout.ArcInfoArray;
    while (Basic_IsNote(at) && FLayout.BasicArcPasses[static_cast<size_t>(at)].Contains(aptStart)) {
        int32_t end = -1;
        // Of several arcs starting here the one reaching farthest counts. Arcs with a tuplet are
        // passed over and do not move the position.
        for (const int32_t arc : ArcInfoArray_ArcsStartingAt(at))
            if (!arcs[arc].WithTuplet())
                end = std::max(end, arcs[arc].BasicIndexRange.GetEndIndex());
        // Covers a note where only tuplet arcs start, which leaves end at -1, and makes sure that
        // each round moves forward, so the loop has to finish.
        if (end <= at)
            break;
        farthest = end;
        at = end;
    }
    return farthest;
}

// Looks at the note after from, not at from itself: a passage is skipped only when it begins
// directly behind the current position. The answer is the passage's end as Basic_IsAccompStart
// reports it, or -1.
int32_t TNvx4SimpleBuffer::_SkipAccomp(int32_t from) const
{
    const int32_t next = Basic_FindNextNote(from + 1);
    int32_t end = -1;
    if (next < 0 || !Basic_IsAccompStart(next, end))
        return -1;
    return end;
}

// Walks over the rests that directly follow from and returns the last of them, or -1 if the next
// note is not a rest.
int32_t TNvx4SimpleBuffer::_SkipRest(int32_t from) const
{
    int32_t last = -1;
    for (int32_t note = Basic_FindNextNote(from + 1); Basic_IsNote_Rest(note); note = Basic_FindNextNote(note + 1)) {
        // Set before the test below, so a rest that starts an arc or a passage is still skipped
        // itself. FindNextLyricPos then goes on from that rest and can follow its arcs.
        last = note;
        int32_t accompEnd = -1;
        // A rest that starts arcs or a passage ends the run after itself.
        if (FLayout.BasicArcPasses[static_cast<size_t>(note)].Contains(aptStart) || Basic_IsAccompStart(note, accompEnd))
            break;
    }
    return last > from ? last : -1;
}

// Finds the note for the next syllable after from. Each round moves to the last note to be
// skipped, and the note after the final position is the answer. If every index from 3 to 8 is a
// note, with an arc 3..5 and rests on 6 and 7, the position goes from 3 to 5 to 7, the answer is 8
// and NoteCountToSkip is 4.
int32_t TNvx4SimpleBuffer::FindNextLyricPos(int32_t from, bool bSkipArc, bool bSkipRest, bool bSkipAccomp,
                                            int32_t& NoteCountToSkip) const
{
    NoteCountToSkip = 0;
    if (!Basic_IsNote(from))
        return -1;
    int32_t a = from;
    // One skip can lead to another, such as an arc ending before a rest, so all kinds are tried
    // again after each move. Arcs come first, then passages, then rests, and a later kind is tried
    // only if the earlier ones found nothing.
    for (;;) {
        int32_t next = bSkipArc ? _SkipArcs(a) : -1;
        if (next < 0 && bSkipAccomp)
            next = _SkipAccomp(a);
        if (next < 0 && bSkipRest)
            next = _SkipRest(a);
        // Ends the loop both when nothing was skipped, with next at -1, and when a skip would not
        // move forward.
        if (next <= a)
            break;
        a = next;
    }
    const int32_t answer = Basic_FindNextNote(a + 1);
    // Without a following note the answer is -1 and the count keeps the 0 set at the start.
    if (answer >= 0)
        NoteCountToSkip = Lyrics_GetSkipNoteCount(from, answer);
    return answer;
}

// Goes back from a note to the nearest one that begins on a full beat, from itself included, and
// reports how many notes back it is, the meter there and its place in the measure in eighths.
int32_t TNvx4SimpleBuffer::FindFullBeatNote_ForAttachBranchPreview(int32_t from, int32_t& NoteOffset_FullBeat,
                                                                   TrecNvx4Meter& InitMeter_FullBeat,
                                                                   int32_t& InitBeatPos_8thCount_FullBeat) const
{
    NoteOffset_FullBeat = -1;
    InitMeter_FullBeat = TrecNvx4Meter::Create(4, 4);
    InitBeatPos_8thCount_FullBeat = 0;
    if (!Basic_CheckIndex(from))
        return -1;
    // From anything but a note the search goes forward to the next note instead. The offset is 0,
    // and the meter and beat position keep their defaults of 4/4 and 0.
    if (!Basic_IsNote(from)) {
        NoteOffset_FullBeat = 0;
        return Basic_FindNextNote(from);
    }
    int32_t count = 0;
    // The count rises with each note stepped back, so it is 0 if from itself is on a full beat and
    // 2 if the second note before it is.
    for (int32_t note = from; note >= 0; note = Basic_FindPrevNote(note - 1), ++count) {
        if (!Basic_GetCalcInfoPtr(note)->DV.bAtFullBeat_Before)
            continue;
        NoteOffset_FullBeat = count;
        // Doubling turns the durations summed up before the note into the count of eighths: 1.5
        // gives 3. Rounding comes before the cast because the cast alone would cut 2.9999 down to
        // 2.
        InitBeatPos_8thCount_FullBeat = static_cast<int32_t>(Round(Basic_GetDVSumWithinMeasure_Before(note) * 2.0));
        InitMeter_FullBeat = GetFinalMeterFromBasicIndex(note, false);
        return note;
    }
    // No note back to the beginning is on a full beat. The offset is still -1, and the other
    // outputs hold their defaults and not values found in the score.
    return -1;
}
