// Systems: the lines of several parts joined by a brace. The document text
// knows no systems; they follow from the braces' places once the pages are
// laid out. A brace hung before a line's first note starts a system at that
// line when the first line it covers is that line; every non-empty line no
// brace takes in is a system of one part. System measure k of a system is
// measure k of each of its parts. Also the system queries, the ties that
// cross from one line of a part to the next, and where a brace goes when
// placed automatically.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachArc.h"
#include "Nvx4.Symbol.AttachBrace.h"
#include "Nvx4.Symbol.AttachExtend.h"

#include <algorithm>

namespace {

// A line's measures start counting from this when taking the smallest count.
constexpr int32_t NoMeasureCount = 9999;
// An automatic bracket is at least this tall (mm).
constexpr float MinBraceLength = 5.0f;
// An automatic brace stands this far left of the widest first symbol, in digit widths.
constexpr float BraceGapCoefX = 1.7f;
// Measure sums agree within this many quarters.
constexpr float DVSumEps = 0.01f;
// The core font's repeat-dots glyph, hung as an extension beside a brace.
constexpr char16_t RepeatDotsChar = 0xF02C;

// The running meter starts out default-constructed when neither a song start nor an earlier system
// supplies one. Replacing an invalid meter here lets the scan over the measures begin from a real
// value.
TrecNvx4Meter ValidOr44(const TrecNvx4Meter& AMeter)
{
    return AMeter.IsValid() ? AMeter : TrecNvx4Meter::Create(4, 4);
}

} // namespace

// ===========================================================================
// Braces
// ===========================================================================

bool TNvx4SimpleBuffer::System_GetBraceInfo(int32_t ABrace, int32_t& LineIndex_BraceStart,
                                             int32_t& LineIndex_BraceEnd, TNvx4AttachBraceStyle& BraceStyle) const
{
    // The outputs are reset before any test, so a caller that ignores a false result still reads
    // -1 for both lines.
    LineIndex_BraceStart = -1;
    LineIndex_BraceEnd = -1;
    BraceStyle = absZhiKuoHao;
    const auto* brace = Symbol_As<TNvx4SymbolAttachBrace>(Attach_GetSymbol(ABrace));
    const TQkRange lines = Page_GetLineIndexRange(GetPageIndexFromAttachIndex(ABrace));
    if (!brace || !Line_CheckIndex(lines))
        return false;
    const TGPRectF bounds = brace->GetBoundsWithPos();
    // The extra line rises above the bracket, and Y grows down the page. Subtracting its length
    // therefore moves the top up, so the parts beside the extra line count as covered too.
    const float top = bounds.GetTop() - brace->GetExtraLineLength();
    const float bottom = bounds.GetBottom();
    const float digitHeight = GetNormalDigitSize().Height;
    // The last line of the page is the fallback start when no base lies below the top. Otherwise
    // the first line whose base is strictly greater than the top wins, because the loop walks down
    // and stops there.
    LineIndex_BraceStart = lines.GetEndIndex();
    for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line) {
        if (Line_GetLineBaseY(line) > top) {
            LineIndex_BraceStart = line;
            break;
        }
    }
    // A start that falls on an empty line moves down by one line, but not past the end of the
    // page. System_FindBrace then compares this start with the line it was asked about, and that
    // line has to be non-empty.
    if (Line_IsEmpty(LineIndex_BraceStart) && LineIndex_BraceStart < lines.GetEndIndex())
        ++LineIndex_BraceStart;
    LineIndex_BraceEnd = lines.StartIndex;
    for (int32_t line = lines.GetEndIndex(); line >= lines.StartIndex; --line) {
        // Subtracting the digit height compares roughly the top of the digits with the brace's
        // bottom, so a brace that ends partway down the last line still takes it in. With a base
        // at 100, a digit height of 5 and a bottom at 96, 95 < 96 holds and the line is covered.
        if (Line_GetLineBaseY(line) - digitHeight < bottom) {
            LineIndex_BraceEnd = line;
            break;
        }
    }
    BraceStyle = brace->GetStyle();
    return true;
}

// Gives the brace that starts a system at this line, or -1 with ALineIndex_End also -1. It gathers
// candidates from the symbols up to the first note, keeps the tallest, and accepts it when
// System_GetBraceInfo places its start on this same line. An empty line or one without a note
// cannot start a system.
int32_t TNvx4SimpleBuffer::System_FindBrace(int32_t ALineIndex_From, int32_t& ALineIndex_End,
                                            TNvx4AttachBraceStyle& BraceStyle) const
{
    ALineIndex_End = -1;
    BraceStyle = absZhiKuoHao;
    // A cheap way out for scores without braces. System_FindSystem calls this for line after line,
    // so the symbol walk below is worth avoiding.
    if (FStore.AttachBracesLinkedCount == 0)
        return -1;
    const int32_t firstNote = Line_GetFirstNote(ALineIndex_From);
    if (Line_IsEmpty(ALineIndex_From) || firstNote < 0)
        return -1;
    // The tallest brace hung on the symbols up to the first note.
    int32_t found = -1;
    float height = 0;
    for (int32_t i = Line_GetFirstBasicIndex(ALineIndex_From); i <= firstNote; ++i) {
        for (int32_t attach : FStore.BasicBuffer[i]->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments) {
            if (!Attach_IsAttachBrace(attach))
                continue;
            const float h = FStore.AttachBuffer[attach].Symbol->GetBounds().Height;
            // The strict comparison keeps the first brace found when two are equally tall. The
            // test on found < 0 lets the first candidate in even if its height is 0.
            if (found < 0 || h > height) {
                found = attach;
                height = h;
            }
        }
    }
    int32_t start = -1;
    int32_t end = -1;
    TNvx4AttachBraceStyle style = absZhiKuoHao;
    // The start test is made for the tallest brace alone. If that one starts on another line, the
    // result is -1 and the shorter ones are not tried in its place.
    if (found < 0 || !System_GetBraceInfo(found, start, end, style) || start != ALineIndex_From)
        return -1;
    while (end > ALineIndex_From && Line_IsEmpty(end))
        --end;
    ALineIndex_End = end;
    BraceStyle = style;
    return found;
}

// Walks down from StartLineIndex, with negative values raised to 0, to the first line where
// System_FindBrace succeeds. The returned range includes both that line and the brace's last line.
// Lines passed over on the way belong to no brace, and System_GetLineRangeArray makes them
// single-part systems.
TQkRange TNvx4SimpleBuffer::System_FindSystem(int32_t StartLineIndex, int32_t& AttachBraceIndex) const
{
    AttachBraceIndex = -1;
    for (int32_t line = std::max(StartLineIndex, 0); line < Line_GetCount(); ++line) {
        int32_t end = -1;
        TNvx4AttachBraceStyle style = absZhiKuoHao;
        const int32_t brace = System_FindBrace(line, end, style);
        if (brace >= 0) {
            AttachBraceIndex = brace;
            return TQkRange::Create2(line, end);
        }
    }
    return TQkRange::Invalid();
}

// ===========================================================================
// The build steps
// ===========================================================================

// Needs: the lines on their pages, the attached braces placed, the songs'
// line ranges and first meters. Writes: SystemLineRangeArray,
// SystemLineInfoArray and the measures' system meters.
void TNvx4SimpleBuffer::Process_System()
{
    // The order matters. The line infos are built from the line ranges, the measure meters are
    // copied out of the line infos, and the bar numbers need each system's measure range and its
    // first part. Changing one step without running the later ones again leaves the layout arrays
    // out of step with each other.
    System_GetLineRangeArray();
    System_GetLineInfoArray();
    System_GetMeasureInfoArray_Meter();
    System_GetBarNumberArray_WithLongRest();
}

// Builds running totals, so entry n is the number of bars that come before system measure n, and
// the array is one longer than the number of system measures. For three measures where the second
// is a rest of 4 bars, the array becomes 0, 1, 5, 6. The first part of each system decides the
// count.
void TNvx4SimpleBuffer::System_GetBarNumberArray_WithLongRest()
{
    // Long rests are rare: when none was hung on a symbol, every measure
    // counts 1 and no symbol is visited.
    const bool bAnyLongRest = FStore.LongRestsLinkedCount > 0;
    std::vector<int32_t>& numbers = FLayout.BarNumberArray_WithLongRest;
    numbers.assign(1, 0);
    for (size_t s = 0; s < FLayout.SystemLineInfoArray.size(); ++s) {
        const int32_t count = FLayout.SystemLineInfoArray[s].MeasureIndexRange_System.Length;
        for (int32_t k = 0; k < count; ++k) {
            int32_t rests = 1;
            // Measure_IsLongRest hands the number of bars back through rests. When it says no,
            // rests is set back to 1, so the count does not depend on what the call left in it.
            if (bAnyLongRest &&
                !Measure_IsLongRest(System_GetMeasureIndexFromSystemInfo(static_cast<int32_t>(s), 0, k), rests))
                rests = 1;
            numbers.push_back(numbers.back() + rests);
        }
    }
}

// Each search goes on after the system it found, so every line is looked at once.
void TNvx4SimpleBuffer::System_GetLineRangeArray()
{
    FLayout.SystemLineRangeArray.clear();
    int32_t line = 0;
    while (line < Line_GetCount()) {
        int32_t brace = -1;
        const TQkRange system = System_FindSystem(line, brace);
        const int32_t singlesEnd = system.IsNonEmpty() ? system.StartIndex : Line_GetCount();
        for (; line < singlesEnd; ++line)
            if (!Line_IsEmpty(line))
                FLayout.SystemLineRangeArray.push_back(TQkRange::Create(line, 1));
        if (!system.IsNonEmpty())
            break;
        FLayout.SystemLineRangeArray.push_back(system);
        line = system.GetEndIndex() + 1;
    }
}

// Fills one item per system range, in order, because two values are carried from item to item: the
// start of the system measure numbering and the running meter. An item therefore depends on the
// ones before it and cannot be rebuilt alone.
void TNvx4SimpleBuffer::System_GetLineInfoArray()
{
    FLayout.SystemLineInfoArray.assign(FLayout.SystemLineRangeArray.size(), TrecNvx4SystemLineInfoItem());
    int32_t systemMeasureStart = 0;
    for (size_t s = 0; s < FLayout.SystemLineRangeArray.size(); ++s) {
        TrecNvx4SystemLineInfoItem& item = FLayout.SystemLineInfoArray[s];
        const TQkRange lines = FLayout.SystemLineRangeArray[s];
        item.LineIndexRange = lines;
        int32_t end = -1;
        TNvx4AttachBraceStyle style = absZhiKuoHao;
        // The range array does not keep the brace, so it is looked up again from the system's
        // first line. A system of one unbraced line gets -1 here.
        item.AttachIndex_Brace = System_FindBrace(lines.StartIndex, end, style);
        int32_t maxCount = 0;
        int32_t minCount = NoMeasureCount;
        for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line) {
            const int32_t count = Line_GetMeasureCount(line);
            // Lines without measures are kept out of both extremes. Otherwise an empty line
            // between two parts would pull the smallest count down to 0.
            if (count > 0) {
                maxCount = std::max(maxCount, count);
                minCount = std::min(minCount, count);
            }
            if (!Line_IsEmpty(line))
                item.NonEmptyLineArray.push_back(line);
        }
        item.MaxMeasureCount_Line = maxCount;
        // When no line had a measure, minCount still holds its starting value, which must not
        // reach the item as a count.
        item.MinMeasureCount_Line = maxCount == 0 ? 0 : minCount;
        // A system is as long as its longest part. Parts of 4 and 3 measures give a system range
        // of 4 starting at 0, and the next system starts at 4. The starts thus never decrease,
        // which the binary search in System_GetSystemLineIndexFromSystemMeasureIndex relies on.
        item.MeasureIndexRange_System = TQkRange::Create(systemMeasureStart, maxCount);
        systemMeasureStart += maxCount;
        item.MeasureIndexRange_Normal = GetMeasureRangeFromLineIndexRange(lines);
        // A system without content keeps an empty meter array.
        // System_GetMeasureInfoFromMeasureIndex allows for that by comparing the position with the
        // array's size.
        if (item.NonEmptyLineArray.empty())
            continue;
        // The meters of the system measures run on from the system before,
        // or start with the song's meter at the song's first line.
        const int32_t firstLine = item.NonEmptyLineArray.front();
        const int32_t song = SectionInfo_IndexOf_FromBasicIndex(Line_GetFirstBasicIndex(firstLine));
        const TrecNvx4SectionInfoItem* songItem = SectionInfo_GetItemPtr(song);
        // Both sides are compared as non-empty lines, so empty lines before a song's first notes
        // do not hide its start. A wrong answer here would let the meter of the previous song run
        // on into this one.
        const bool bSongStart =
            songItem && GetNonEmptyLineRangeFromLineIndexRange(songItem->LineIndexRange).StartIndex == firstLine;
        TrecNvx4Meter running;
        if (bSongStart)
            running = songItem->InitMeterAndKeyAndTempo_FromTitleBlock.Meter;
        else if (s > 0)
            running = FLayout.SystemLineInfoArray[s - 1].GetMeterForLastMeasure();
        running = ValidOr44(running);
        const TQkRange partZero = Line_GetMeasureRange(firstLine);
        item.MeasureMeterArray.reserve(static_cast<size_t>(maxCount));
        for (int32_t k = 0; k < maxCount; ++k) {
            // The meters are read from the first non-empty part alone. Where that part is shorter
            // than the system, the last meter is repeated: with 3 measures in the part and 4 in
            // the system, the fourth takes the meter of the third. MeasureMeterArray so gets
            // exactly maxCount entries.
            if (k < partZero.Length)
                running = GetMeterFromMeasureIndex_ByScan(running, partZero.StartIndex + k);
            item.MeasureMeterArray.push_back(running);
        }
    }
}

void TNvx4SimpleBuffer::System_GetMeasureInfoArray_Meter()
{
    const TNvx4MeterArray titleMeters = FABCBuffer->Section_Title.GetMeters();
    // This walks the normal measures rather than the system ones, so measure k of every part
    // receives the same system meter, even where a part's own line shows no meter change. The
    // title's meters are the same list for each measure.
    for (int32_t m = 0; m < Measure_GetCount(); ++m) {
        int32_t all = -1;
        int32_t within = -1;
        TrecNvx4Meter meter;
        if (!System_GetMeasureInfoFromMeasureIndex(m, all, meter, within))
            meter = TrecNvx4Meter::Create(4, 4);
        FLayout.MeasureInfoArray[m].Meter_System = meter;
        FLayout.MeasureInfoArray[m].Meters_System = titleMeters;
    }
}

// ===========================================================================
// System queries
// ===========================================================================

bool TNvx4SimpleBuffer::System_CheckLineIndex(int32_t ASystemLineIndex) const
{
    return ASystemLineIndex >= 0 && ASystemLineIndex < System_GetSystemLineCount();
}

bool TNvx4SimpleBuffer::System_CheckSystemLineRange(const TQkRange& ASystemLineRange) const
{
    return ASystemLineRange.IsNonEmpty() && System_CheckLineIndex(ASystemLineRange.GetEndIndex());
}

// A missing system item becomes an invalid range here, and -1 or 0 in the neighbouring queries.
// Callers can therefore pass on a failed lookup without testing it first, as the chained queries
// below do.
TQkRange TNvx4SimpleBuffer::System_GetLineIndexRange(int32_t ASystemLineIndex) const
{
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(ASystemLineIndex);
    return system ? system->LineIndexRange : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::System_GetSystemMeasureRangeFromSystemLineIndex(int32_t ASystemLineIndex) const
{
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(ASystemLineIndex);
    return system ? system->MeasureIndexRange_System : TQkRange::Invalid();
}

int32_t TNvx4SimpleBuffer::System_GetLineIndex(int32_t ASystemLineIndex, int32_t APartIndex) const
{
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(ASystemLineIndex);
    return system ? system->GetLineIndex(APartIndex) : -1;
}

TQkRange TNvx4SimpleBuffer::System_GetBasicIndexRange(int32_t ASystemLineIndex, int32_t APartIndex) const
{
    const int32_t line = System_GetLineIndex(ASystemLineIndex, APartIndex);
    return line >= 0 ? Line_GetBasicIndexRange(line) : TQkRange::Invalid();
}

int32_t TNvx4SimpleBuffer::System_GetPartsCount_FromSystemLineIndex(int32_t ASystemLineIndex) const
{
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(ASystemLineIndex);
    return system ? system->GetPartsCount() : 0;
}

int32_t TNvx4SimpleBuffer::System_GetPartsCount_FromSystemMeasureIndex(int32_t ASystemMeasureIndex) const
{
    return System_GetPartsCount_FromSystemLineIndex(System_GetSystemLineIndexFromSystemMeasureIndex(ASystemMeasureIndex));
}

int32_t TNvx4SimpleBuffer::System_GetMaxMeasureCount(int32_t ASystemLineIndex) const
{
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(ASystemLineIndex);
    return system ? system->MaxMeasureCount_Line : 0;
}

// This can be less than System_GetMaxMeasureCount, since the first part may be shorter than the
// longest one. With parts of 3 and 4 measures it gives 3 where the maximum is 4.
int32_t TNvx4SimpleBuffer::System_GetFirstPartMeasureCount(int32_t ASystemLineIndex) const
{
    const int32_t line = System_GetLineIndex(ASystemLineIndex, 0);
    return line >= 0 ? Line_GetMeasureCount(line) : 0;
}

bool TNvx4SimpleBuffer::System_IsMultiParts(int32_t ASystemLineIndex) const
{
    return System_GetPartsCount_FromSystemLineIndex(ASystemLineIndex) > 1;
}

// Not the opposite of System_IsMultiParts: for a system index that is not found the parts count is
// 0, and both answer false.
bool TNvx4SimpleBuffer::System_IsSinglePart(int32_t ASystemLineIndex) const
{
    return System_GetPartsCount_FromSystemLineIndex(ASystemLineIndex) == 1;
}

bool TNvx4SimpleBuffer::System_IsMultiParts_FromLineIndex(int32_t ALineIndex) const
{
    return System_IsMultiParts(System_GetSystemLineIndexFromLineIndex(ALineIndex));
}

bool TNvx4SimpleBuffer::System_IsMultiParts_FromBasicIndex(int32_t ABasicIndex) const
{
    return System_IsMultiParts_FromLineIndex(GetLineIndexFromBasicIndex(ABasicIndex));
}

// The result is a range of part counts, not of indexes: StartIndex holds the smallest count and
// GetEndIndex() the largest. Systems of 1, 3 and 2 parts give 1 to 3. The callers below read the
// largest count from its end.
TQkRange TNvx4SimpleBuffer::System_GetPartCountRange_FromSystemLineRange(const TQkRange& ASystemLineRange) const
{
    if (!System_CheckSystemLineRange(ASystemLineRange))
        return TQkRange::Invalid();
    int32_t smallest = FLayout.SystemLineInfoArray[ASystemLineRange.StartIndex].GetPartsCount();
    int32_t largest = smallest;
    for (int32_t s = ASystemLineRange.StartIndex + 1; s <= ASystemLineRange.GetEndIndex(); ++s) {
        smallest = std::min(smallest, FLayout.SystemLineInfoArray[s].GetPartsCount());
        largest = std::max(largest, FLayout.SystemLineInfoArray[s].GetPartsCount());
    }
    return TQkRange::Create2(smallest, largest);
}

// One system with several parts is enough, since the largest count decides. Counts of 1 and 3 give
// true here and false in System_IsSinglePart_FromSystemLineRange. An invalid range gives false in
// both.
bool TNvx4SimpleBuffer::System_IsMultiPart_FromSystemLineRange(const TQkRange& ASystemLineRange) const
{
    const TQkRange counts = System_GetPartCountRange_FromSystemLineRange(ASystemLineRange);
    return counts.IsValid() && counts.GetEndIndex() > 1;
}

bool TNvx4SimpleBuffer::System_IsSinglePart_FromSystemLineRange(const TQkRange& ASystemLineRange) const
{
    const TQkRange counts = System_GetPartCountRange_FromSystemLineRange(ASystemLineRange);
    return counts.IsValid() && counts.GetEndIndex() == 1;
}

int32_t TNvx4SimpleBuffer::System_GetMaxPartsCount_FromSystemLineRange(const TQkRange& ASystemLineRange) const
{
    const TQkRange counts = System_GetPartCountRange_FromSystemLineRange(ASystemLineRange);
    return counts.IsValid() ? counts.GetEndIndex() : 0;
}

// Gives the largest parts count among the systems that the lines belong to, not the number of
// lines. Two systems of two parts each give 2, although they fill four lines.
int32_t TNvx4SimpleBuffer::GetPartsCountFormLineRange(const TQkRange& ALineRange) const
{
    return System_GetMaxPartsCount_FromSystemLineRange(System_GetSystemLineRangeFromLineIndexRange(ALineRange));
}

int32_t TNvx4SimpleBuffer::GetMaxPartCount() const
{
    return System_GetMaxPartsCount_FromSystemLineRange(TQkRange::Create(0, System_GetSystemLineCount()));
}

bool TNvx4SimpleBuffer::System_GetLineInfoFromLineIndex(int32_t ALineIndex, int32_t& LineIndexOfAllSystem,
                                                        int32_t& LineIndexOfThisSystem) const
{
    LineIndexOfAllSystem = System_GetSystemLineIndexFromLineIndex(ALineIndex);
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(LineIndexOfAllSystem);
    LineIndexOfThisSystem = system ? system->GetPartIndex(ALineIndex) : -1;
    return system != nullptr;
}

int32_t TNvx4SimpleBuffer::GetPartIndexFromLineIndex(int32_t ALineIndex) const
{
    int32_t system = -1;
    int32_t part = -1;
    // The result can be ignored because part is set to -1 when the line belongs to no system.
    System_GetLineInfoFromLineIndex(ALineIndex, system, part);
    return part;
}

int32_t TNvx4SimpleBuffer::GetPartIndexFromBasicIndex(int32_t ABasicIndex) const
{
    return GetPartIndexFromLineIndex(GetLineIndexFromBasicIndex(ABasicIndex));
}

int32_t TNvx4SimpleBuffer::System_GetSystemLineIndexFromMeasureIndex(int32_t AMeasureIndex) const
{
    return System_GetSystemLineIndexFromLineIndex(GetLineIndexFromMeasureIndex(AMeasureIndex));
}

// Finds the first system that starts after the measure and steps back one. With system starts 0, 4
// and 7, measure 5 gives the system starting at 4. The Include test at the end is still needed: a
// measure past the end of the last system also lands on that system and must give -1.
int32_t TNvx4SimpleBuffer::System_GetSystemLineIndexFromSystemMeasureIndex(int32_t ASystemMeasureIndex) const
{
    if (ASystemMeasureIndex < 0)
        return -1;
    const TNvx4SystemLineInfoArray& systems = FLayout.SystemLineInfoArray;
    const auto after = std::upper_bound(systems.begin(), systems.end(), ASystemMeasureIndex,
                                        [](int32_t AValue, const TrecNvx4SystemLineInfoItem& AItem) {
                                            return AValue < AItem.MeasureIndexRange_System.StartIndex;
                                        });
    // A system without measures starts where the next one does, so the last
    // system starting at or before the measure is the only one that can hold it.
    if (after == FLayout.SystemLineInfoArray.begin())
        return -1;
    const auto it = std::prev(after);
    return it->MeasureIndexRange_System.Include(ASystemMeasureIndex) ? static_cast<int32_t>(it - systems.begin()) : -1;
}

// A system's brace hangs on its first line, so only that line's system can have it.
int32_t TNvx4SimpleBuffer::System_GetSystemLineIndexFromBrace(int32_t ABrace) const
{
    if (ABrace < 0)
        return -1;
    const int32_t s = System_GetSystemLineIndexFromLineIndex(GetLineIndexFromAttachIndex(ABrace));
    // The comparison also turns away a brace that hangs on the system's line without being the one
    // chosen for it, such as a shorter brace beside the tallest. Such a brace has no system of its
    // own.
    return s >= 0 && FLayout.SystemLineInfoArray[s].AttachIndex_Brace == ABrace ? s : -1;
}

TQkRange TNvx4SimpleBuffer::System_GetSystemLineRangeFromSystemMeasureRange(const TQkRange& ASystemMeasureRange) const
{
    if (!ASystemMeasureRange.IsNonEmpty())
        return TQkRange::Invalid();
    const int32_t first = System_GetSystemLineIndexFromSystemMeasureIndex(ASystemMeasureRange.StartIndex);
    const int32_t last = System_GetSystemLineIndexFromSystemMeasureIndex(ASystemMeasureRange.GetEndIndex());
    return TQkRange::Create2_IfFound(first, last);
}

// Turns a normal measure into its place in the system numbering, both over the whole document and
// within its system, with the system meter. System measure 9 in a system that starts at 7 has
// position 2. On failure the position is -1 and the meter 4/4, so Meter is usable either way.
bool TNvx4SimpleBuffer::System_GetMeasureInfoFromMeasureIndex(int32_t AMeasureIndex, int32_t& MeasureIndexOfAllSystem,
                                                              TrecNvx4Meter& Meter,
                                                              int32_t& MeasureIndexOfThisSystem) const
{
    MeasureIndexOfAllSystem = System_GetSystemMeasureIndexFromMeasureIndex(AMeasureIndex);
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(System_GetSystemLineIndexFromMeasureIndex(AMeasureIndex));
    if (MeasureIndexOfAllSystem < 0 || !system) {
        MeasureIndexOfThisSystem = -1;
        Meter = TrecNvx4Meter::Create(4, 4);
        return false;
    }
    MeasureIndexOfThisSystem = MeasureIndexOfAllSystem - system->MeasureIndexRange_System.StartIndex;
    // The position is tested against the array's size because the meter array is left empty for a
    // system without non-empty lines.
    Meter = MeasureIndexOfThisSystem < static_cast<int32_t>(system->MeasureMeterArray.size())
                ? system->MeasureMeterArray[MeasureIndexOfThisSystem]
                : TrecNvx4Meter::Create(4, 4);
    return true;
}

int32_t TNvx4SimpleBuffer::System_GetSystemMeasureIndexFromBasicIndex(int32_t ABasicIndex) const
{
    return System_GetSystemMeasureIndexFromMeasureIndex(GetMeasureIndexFromBasicIndex(ABasicIndex));
}

bool TNvx4SimpleBuffer::System_GetSystemInfoFromMeasureIndex(int32_t AMeasureIndex, int32_t& SystemLineIndex,
                                                             int32_t& PartIndex, int32_t& SystemMeasureIndex_All,
                                                             int32_t& SystemMeasureIndex_WithinSystem) const
{
    int32_t line = GetLineIndexFromMeasureIndex(AMeasureIndex);
    SystemLineIndex = System_GetSystemLineIndexFromLineIndex(line);
    PartIndex = GetPartIndexFromLineIndex(line);
    TrecNvx4Meter meter;
    const bool bFound =
        System_GetMeasureInfoFromMeasureIndex(AMeasureIndex, SystemMeasureIndex_All, meter, SystemMeasureIndex_WithinSystem);
    // On failure both system measure indexes are cleared, but SystemLineIndex and PartIndex keep
    // what was found from the line. A caller may read those two after a false result.
    if (!bFound || System_GetMaxMeasureCount(SystemLineIndex) <= 0) {
        SystemMeasureIndex_All = -1;
        SystemMeasureIndex_WithinSystem = -1;
        return false;
    }
    return true;
}

// A part shorter than its system has no measure at the later positions and gives -1 there. With 3
// measures in the part, position 3 gives -1 even if another part has a fourth. Callers must expect
// this for positions that are valid in the system.
int32_t TNvx4SimpleBuffer::System_GetMeasureIndexFromSystemInfo(int32_t ASystemLineIndex, int32_t APartIndex,
                                                                int32_t ASystemMeasureIndex_WithinSystem) const
{
    const TQkRange measures = Line_GetMeasureRange(System_GetLineIndex(ASystemLineIndex, APartIndex));
    if (!measures.IsNonEmpty() || ASystemMeasureIndex_WithinSystem < 0 || ASystemMeasureIndex_WithinSystem >= measures.Length)
        return -1;
    return measures.StartIndex + ASystemMeasureIndex_WithinSystem;
}

int32_t TNvx4SimpleBuffer::System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(int32_t ASystemMeasureIndex_All,
                                                                                    int32_t APartIndex) const
{
    const int32_t s = System_GetSystemLineIndexFromSystemMeasureIndex(ASystemMeasureIndex_All);
    if (s < 0)
        return -1;
    // The document-wide index becomes a position within the system by subtracting the system's
    // start, which is what makes measure k of one part line up with measure k of another.
    return System_GetMeasureIndexFromSystemInfo(
        s, APartIndex, ASystemMeasureIndex_All - FLayout.SystemLineInfoArray[s].MeasureIndexRange_System.StartIndex);
}

// Collects the measures that sound together at one position, from the first part down. Parts too
// short for the position are left out, so an index into the result is not necessarily a part
// index.
std::vector<int32_t> TNvx4SimpleBuffer::System_GetMeasureArray(int32_t ASystemLineIndex,
                                                               int32_t ASystemMeasureIndex_WithinSystem) const
{
    std::vector<int32_t> result;
    for (int32_t part = 0; part < System_GetPartsCount_FromSystemLineIndex(ASystemLineIndex); ++part) {
        const int32_t measure = System_GetMeasureIndexFromSystemInfo(ASystemLineIndex, part, ASystemMeasureIndex_WithinSystem);
        if (measure >= 0)
            result.push_back(measure);
    }
    return result;
}

std::vector<int32_t> TNvx4SimpleBuffer::System_GetMeasureArray_FromSystemMeasure(int32_t ASystemMeasureIndex_All) const
{
    const int32_t s = System_GetSystemLineIndexFromSystemMeasureIndex(ASystemMeasureIndex_All);
    if (s < 0)
        return {};
    return System_GetMeasureArray(
        s, ASystemMeasureIndex_All - FLayout.SystemLineInfoArray[s].MeasureIndexRange_System.StartIndex);
}

// Looks up the two ends separately within one part. When the measures span several systems of more
// than one part, the normal measures between the ends include those of other parts, because normal
// measures are numbered line after line.
TQkRange TNvx4SimpleBuffer::System_GetMeasureIndexRangeFromSystemMeasureIndexRangeAndPartIndex(
    const TQkRange& ASystemMeasureRange, int32_t APartIndex) const
{
    if (!ASystemMeasureRange.IsNonEmpty())
        return TQkRange::Invalid();
    const int32_t first = System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(ASystemMeasureRange.StartIndex, APartIndex);
    const int32_t last =
        System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(ASystemMeasureRange.GetEndIndex(), APartIndex);
    return TQkRange::Create2_IfFound(first, last);
}

TQkRange TNvx4SimpleBuffer::System_GetMeasureRangeFromSystemMeasureRange_ForSinglePart(
    const TQkRange& ASystemMeasureRange) const
{
    return System_GetMeasureIndexRangeFromSystemMeasureIndexRangeAndPartIndex(ASystemMeasureRange, 0);
}

// Runs from the first part at the first position to the last part at the last position. For one
// system of two parts with 4 measures each, system measures 0 to 3 give normal measures 0 to 7.
// For positions 1 to 2 it gives 1 to 6, which also takes in measure 3 of the first part and
// measure 4, the start of the second. The range matches the positions exactly when they cover
// whole systems.
TQkRange TNvx4SimpleBuffer::System_GetMeasureRangeFromSystemMeasureRange_ForMultiPart(
    const TQkRange& ASystemMeasureRange) const
{
    if (!ASystemMeasureRange.IsNonEmpty())
        return TQkRange::Invalid();
    const int32_t lastSystemMeasure = ASystemMeasureRange.GetEndIndex();
    const int32_t lastPart = System_GetPartsCount_FromSystemMeasureIndex(lastSystemMeasure) - 1;
    const int32_t first = System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(ASystemMeasureRange.StartIndex, 0);
    const int32_t last = System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(lastSystemMeasure, lastPart);
    return TQkRange::Create2_IfFound(first, last);
}

// The first part answers for the whole system. If it has no measure at this position the answer is
// false, here and in SystemMeasure_IsAtLineEnd.
bool TNvx4SimpleBuffer::SystemMeasure_IsAtLineStart(int32_t ASystemMeasureIndex_All) const
{
    const int32_t measure = System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(ASystemMeasureIndex_All, 0);
    return measure >= 0 && Measure_IsAtLineStart(measure);
}

bool TNvx4SimpleBuffer::SystemMeasure_IsAtLineEnd(int32_t ASystemMeasureIndex_All) const
{
    const int32_t measure = System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(ASystemMeasureIndex_All, 0);
    return measure >= 0 && Measure_IsAtLineEnd(measure);
}

bool TNvx4SimpleBuffer::SystemLineIncludeRepeatDots(int32_t ASystemLine) const
{
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(ASystemLine);
    const TNvx4Symbol* carrier = system ? Attach_GetBasicSymbol(system->AttachIndex_Brace) : nullptr;
    if (!carrier)
        return false;
    // The dots are not stored with the brace. They are a separate attachment on the same symbol
    // that carries it, so the search covers that symbol's attachments. IsSingleChar fills glyph,
    // which is compared only after it succeeds.
    for (int32_t attach : carrier->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments) {
        const auto* extend = Symbol_As<TNvx4SymbolAttachExtend>(Attach_GetSymbol(attach));
        char16_t glyph = 0;
        if (extend && extend->IsSingleChar(glyph) && glyph == RepeatDotsChar)
            return true;
    }
    return false;
}

// ===========================================================================
// Ties across the line end of a part
// ===========================================================================

namespace {

// An attached arc of the wanted half hung on the symbol.
bool HasAttachArcHalf(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex, bool bLeft)
{
    const TNvx4Symbol* symbol = AModel.Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return false;
    for (int32_t attach : symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments)
        if (const auto* arc = Symbol_As<TNvx4SymbolAttachArc>(AModel.Attach_GetSymbol(attach)))
            if (bLeft ? arc->GetIsLeft() : arc->GetIsRight())
                return true;
    return false;
}

} // namespace

// LineLastNote is written whether or not an arc is found, so the caller gets the note in both
// cases. The left half of a split tie hangs on the last note of the upper line, and its right half
// on the first note of the line below.
bool TNvx4SimpleBuffer::HasLeftSemiSideArc_AtLineLastNote(int32_t ALineIndex, int32_t& LineLastNote) const
{
    LineLastNote = Line_GetLastNote(ALineIndex);
    return HasAttachArcHalf(*this, LineLastNote, true);
}

bool TNvx4SimpleBuffer::HasRightSemiSideArc_AtLineFirstNote(int32_t ALineIndex, int32_t& LineFirstNote) const
{
    LineFirstNote = Line_GetFirstNote(ALineIndex);
    return HasAttachArcHalf(*this, LineFirstNote, false);
}

bool TNvx4SimpleBuffer::HasCrossLineTieSemiSideArc(int32_t ALineIndex1, int32_t ALineIndex2, int32_t& Line1LastNote,
                                                   int32_t& Line2FirstNote) const
{
    // Both checks run before their results are joined. Putting the calls straight into the &&
    // would skip the second one when the first fails, and Line2FirstNote would stay unset.
    const bool bLeft = HasLeftSemiSideArc_AtLineLastNote(ALineIndex1, Line1LastNote);
    const bool bRight = HasRightSemiSideArc_AtLineFirstNote(ALineIndex2, Line2FirstNote);
    return bLeft && bRight;
}

// Joins the split tie with the ordinary ties that lead up to it and away from it. If the last note
// 20 of the first line is tied back to 18, BasicIndexRange1 is 18 to 20, and the second line is
// handled likewise going forward. The limits passed to the searches are the line's own first and
// last symbols.
bool TNvx4SimpleBuffer::HasCrossLineTieArc_FromLineIndex1AndLineIndex2(int32_t ALineIndex1, int32_t ALineIndex2,
                                                                       TrecNvx5TieArcInfoForMultiParts& TieArcInfo) const
{
    TieArcInfo.SetToInvalid();
    int32_t last1 = -1;
    int32_t first2 = -1;
    if (!HasCrossLineTieSemiSideArc(ALineIndex1, ALineIndex2, last1, first2))
        return false;
    int32_t start = -1;
    // Without an ordinary tie before it, the note at the line end stands alone and the range holds
    // just that symbol. Setting start again also replaces whatever the failed search left there.
    if (!FindTieArc_StandardArcOnly_Backward(last1, Line_GetFirstBasicIndex(ALineIndex1), start))
        start = last1;
    int32_t end = -1;
    if (!FindTieArc_StandardArcOnly_Forward(first2, Line_GetLastBasicIndex(ALineIndex2), end))
        end = first2;
    TieArcInfo.BasicIndexRange1 = TQkRange::Create2(start, last1);
    TieArcInfo.BasicIndexRange2 = TQkRange::Create2(first2, end);
    return true;
}

float TNvx4SimpleBuffer::TieArcInfoForMultiParts_GetDuration1(const TrecNvx5TieArcInfoForMultiParts& ATieArcInfo) const
{
    return ATieArcInfo.BasicIndexRange1.IsInvalidOrEmpty() ? 0 : GetTotalDuration(ATieArcInfo.BasicIndexRange1);
}

float TNvx4SimpleBuffer::TieArcInfoForMultiParts_GetTotalDuration(
    const TrecNvx5TieArcInfoForMultiParts& ATieArcInfo) const
{
    const float first = TieArcInfoForMultiParts_GetDuration1(ATieArcInfo);
    // The second range counts only after a first part of some length. If the first range is empty
    // or lasts 0, the total is 0 whatever the second one holds.
    if (first == 0 || ATieArcInfo.BasicIndexRange2.IsInvalidOrEmpty())
        return first;
    return first + GetTotalDuration(ATieArcInfo.BasicIndexRange2);
}

// ===========================================================================
// Paragraphs to a system
// ===========================================================================

// true when the paragraphs could become the parts of one system: at least
// two non-empty ones, all single-part, none empty unless allowed, of one
// measure count with equal measure sums at each position, each ending with
// a barline, and their first symbols of one kind.
bool TNvx4SimpleBuffer::ParagraphesToSystems_Check(const TQkRange& AParagraphRange, bool bAllowEmptyParagraph,
                                                   std::vector<int32_t>& NonEmptyParagraphArray,
                                                   int32_t& MeasureCountOfFirstParagraph) const
{
    // Both outputs are filled as the checks proceed. After a false result the array may hold some
    // or all of the non-empty paragraphs, and the measure count may already be set, so neither
    // output proves that the check passed.
    NonEmptyParagraphArray.clear();
    MeasureCountOfFirstParagraph = 0;
    if (!Paragraph_CheckIndex(AParagraphRange) || !IsSinglePartFromPargraphRange(AParagraphRange))
        return false;
    for (int32_t p = AParagraphRange.StartIndex; p <= AParagraphRange.GetEndIndex(); ++p) {
        if (!Paragraph_IsEmpty(p))
            NonEmptyParagraphArray.push_back(p);
        else if (!bAllowEmptyParagraph)
            return false;
    }
    if (NonEmptyParagraphArray.size() < 2)
        return false;
    const int32_t first = NonEmptyParagraphArray.front();
    MeasureCountOfFirstParagraph = Paragraph_GetMeasureCount(first);
    const TQkRange firstMeasures = Paragraph_GetMeasureIndexRange(first);
    const TNvx4SymbolType firstKind = Basic_GetSymbolType(Paragraph_GetFirstBasicIndex(first));
    // The first paragraph goes through the loop as well. Its comparisons with itself pass
    // trivially, but its closing barline has to be tested like the others.
    for (int32_t p : NonEmptyParagraphArray) {
        if (Paragraph_GetMeasureCount(p) != MeasureCountOfFirstParagraph || !Line_EndWithBarline(Paragraph_GetLastLineIndex(p)) ||
            Basic_GetSymbolType(Paragraph_GetFirstBasicIndex(p)) != firstKind)
            return false;
        const TQkRange measures = Paragraph_GetMeasureIndexRange(p);
        // Equal measure counts were established above, so position k exists in both paragraphs.
        // Sums of 4.0 and 4.005 quarters pass, as rounding may cause such a difference, while 4.0
        // against 3.5 fails.
        for (int32_t k = 0; k < MeasureCountOfFirstParagraph; ++k)
            if (std::fabs(Measure_GetDVSum(measures.StartIndex + k) - Measure_GetDVSum(firstMeasures.StartIndex + k)) >=
                DVSumEps)
                return false;
    }
    return true;
}

// ===========================================================================
// Where a brace goes
// ===========================================================================

bool TNvx4SimpleBuffer::GetBracePosY_ForAutoPlacement(int32_t ALineIndex, TNvx4AttachBraceStyle BraceStyle,
                                                      float& BraceTopPos, float& BraceBottomPos) const
{
    BraceTopPos = 0;
    BraceBottomPos = 0;
    if (!Line_CheckIndex(ALineIndex))
        return false;
    // Styles for which BraceStyle_IsZhiKuoHao holds reach beyond the barlines by the gap at both
    // ends, and other styles end level with them. The gap is subtracted at the top and added at
    // the bottom because Y grows downwards.
    const float gap = BraceStyle_IsZhiKuoHao(BraceStyle) ? TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(true) : 0;
    BraceTopPos = Line_GetBarlineTop(ALineIndex) - gap;
    BraceBottomPos = Line_GetBarlineBottom(ALineIndex) + gap;
    return true;
}

// Works out where a brace over these lines would be placed, with the first PartCount_ForExtraLine
// parts beside the extra line and the rest beside the bracket. At least one part must remain for
// the bracket. The lines must share a page, since heights on different pages cannot be compared.
bool TNvx4SimpleBuffer::GetBracePosInfo_ForAutoPlacement_FromLineRange(const TQkRange& ALineRange,
                                                                       int32_t PartCount_ForExtraLine,
                                                                       TNvx4AttachBraceStyle BraceStyle,
                                                                       TrecNvx4BracePosInfo& APosInfo_ForAutoPlacement) const
{
    APosInfo_ForAutoPlacement.SetToDefault();
    const TQkRange lines = Line_RemoveEmptyLine(ALineRange);
    if (!Line_CheckIndex(lines) || lines.Length <= PartCount_ForExtraLine || !IsSamePage(lines))
        return false;
    const std::vector<int32_t> parts = GetNonEmptyLineArrayFromLineIndexRange(lines);
    const int32_t extraParts = std::max(PartCount_ForExtraLine, 0);
    if (static_cast<int32_t>(parts.size()) <= extraParts)
        return false;
    const TGPSizeF digit = GetNormalDigitSize();
    const int32_t firstSymbol = Line_GetFirstBasicIndex(lines.StartIndex);
    APosInfo_ForAutoPlacement.FirstBasicIndex = firstSymbol;
    // Offsets are kept in digit sizes from the first symbol, so they follow the size of the font.
    // The minus sign moves the brace to the left. With a widest left part of 6 and a digit width
    // of 3, the offset is -(2 + 1.7) = -3.7.
    APosInfo_ForAutoPlacement.OffsetCoef.X = -(LineRange_GetMaxLeftWidth(lines) / digit.Width + BraceGapCoefX);
    float top = 0;
    float bottom = 0;
    float ignored = 0;
    // The bracket starts at the first part after those beside the extra line and ends at the last
    // part. With 4 parts, one of them beside the extra line, it runs from parts[1] to parts[3].
    // The side of each call that is not needed goes into ignored.
    GetBracePosY_ForAutoPlacement(parts[extraParts], BraceStyle, top, ignored);
    GetBracePosY_ForAutoPlacement(parts.back(), BraceStyle, ignored, bottom);
    const float symbolY = FStore.BasicBuffer[firstSymbol]->GetPos().Y;
    APosInfo_ForAutoPlacement.OffsetCoef.Y = (top - symbolY) / digit.Height;
    // Top is the top of the whole brace. With an extra line it lies at the first part's barline
    // without the gap, and ExtraLineLength below is the distance from there to the bracket's top.
    // OffsetCoef.Y was taken from the bracket's own top instead.
    APosInfo_ForAutoPlacement.Top = extraParts > 0 ? Line_GetBarlineTop(parts.front()) : top;
    // The minimum height is measured from Top, so the extra line counts towards it. A bottom that
    // lies nearer is pushed down.
    APosInfo_ForAutoPlacement.Bottom = std::max(bottom, APosInfo_ForAutoPlacement.Top + MinBraceLength);
    APosInfo_ForAutoPlacement.ExtraLineLength = extraParts > 0 ? top - APosInfo_ForAutoPlacement.Top : 0;
    return true;
}

// Reports a brace's present place beside the automatic one, so that the two can be compared. It
// needs a brace that owns a system, because the system's lines are the input for the automatic
// place. Otherwise both outputs stay at their defaults.
bool TNvx4SimpleBuffer::GetBracePosInfo_FromBrace(int32_t ABrace, TrecNvx4BracePosInfo& APosInfo_Now,
                                                  TrecNvx4BracePosInfo& APosInfo_ForAutoPlacement) const
{
    APosInfo_Now.SetToDefault();
    APosInfo_ForAutoPlacement.SetToDefault();
    TrecNvx5BraceBasicInfo basic;
    const int32_t system = System_GetSystemLineIndexFromBrace(ABrace);
    if (!GetBraceBasicInfo(ABrace, basic) || system < 0)
        return false;
    APosInfo_Now.Top = basic.Top;
    APosInfo_Now.Bottom = basic.GetBottom();
    APosInfo_Now.ExtraLineLength = basic.GetExtraLineLength();
    APosInfo_Now.FirstBasicIndex = basic.AttachTo;
    APosInfo_Now.OffsetCoef = basic.OffsetCoef;
    // The parts above the bracket's top stand under the extra line.
    int32_t extraParts = 0;
    if (basic.HasExtraLine())
        for (int32_t line : FLayout.SystemLineInfoArray[system].NonEmptyLineArray) {
            // The lines are stored from top to bottom, so the first base below the bracket's top
            // ends the count. With bases at 50, 80 and 110 and the bracket's top at 70, one part
            // stands beside the extra line.
            if (Line_GetLineBaseY(line) > basic.GetBracketTop())
                break;
            ++extraParts;
        }
    return GetBracePosInfo_ForAutoPlacement_FromLineRange(FLayout.SystemLineInfoArray[system].LineIndexRange,
                                                          extraParts, basic.SymbolRec.Style, APosInfo_ForAutoPlacement);
}

// ===========================================================================
// A brace's lines from its heights, and its heights from lines
// ===========================================================================

namespace {

// The non-empty lines of the page from the one at ATopY to the one before
// the line at ABracketTopY stand under the extra line, from there to the
// line at ABottomY under the bracket. false when no line lies at the top
// or at the bottom.
bool BraceLinesFromHeights(const TNvx4SimpleBuffer& AModel, int32_t APageIndex, float ATopY, float ABracketTopY,
                           float ABottomY, TrecNvx5BraceLineInfo& ALineInfo)
{
    ALineInfo.SetToDefault();
    const int32_t top = AModel._GetBraceLineIndexFromBraceTop(APageIndex, ATopY);
    const int32_t bottom = AModel._GetBraceLineIndexFromBraceBottom(APageIndex, ABottomY);
    if (top < 0 || bottom < top)
        return false;
    // When no line reaches the bracket's top, bracketFirst is put one past the bottom line, and
    // every line found goes to the extra line. Leaving it at -1 would send them all to the bracket
    // instead.
    int32_t bracketFirst = AModel._GetBraceLineIndexFromBraceTop(APageIndex, ABracketTopY);
    if (bracketFirst < 0)
        bracketFirst = bottom + 1;
    for (int32_t line : AModel.GetNonEmptyLineArrayFromLineIndexRange(TQkRange::Create2(top, bottom)))
        (line < bracketFirst ? ALineInfo.LineArray_ExtraLine : ALineInfo.LineArray_Bracket).push_back(line);
    return true;
}

} // namespace

bool TNvx4SimpleBuffer::GetBraceBasicInfo(int32_t ABrace, TrecNvx5BraceBasicInfo& BraceInfo) const
{
    BraceInfo.SetToDefault();
    const auto* brace = Symbol_As<TNvx4SymbolAttachBrace>(Attach_GetSymbol(ABrace));
    if (!brace)
        return false;
    BraceInfo.AttachTo = Attach_GetBasicIndex(ABrace);
    BraceInfo.OffsetCoef = Attach_GetOffsetCoef(ABrace);
    BraceInfo.BracketBounds = brace->GetBoundsWithPos();
    BraceInfo.SymbolRec = brace->SymbolRec;
    // Top is worked out last because the getters it calls answer from the record filled in above.
    // It is the top of the whole brace, extra line included, while the bracket's bounds leave that
    // line out.
    BraceInfo.Top = BraceInfo.GetBracketTop() - BraceInfo.GetExtraLineLength();
    return true;
}

bool TNvx4SimpleBuffer::GetBraceBasicInfoAndLineInfo(int32_t ABrace, TrecNvx5BraceBasicInfo& BasicInfo,
                                                     TrecNvx5BraceLineInfo& LineInfo) const
{
    LineInfo.SetToDefault();
    if (!GetBraceBasicInfo(ABrace, BasicInfo))
        return false;
    // The page is taken from the symbol that carries the brace. The heights passed are barline
    // heights rather than the brace's outer edges, because the line searches compare them with
    // barlines.
    return BraceLinesFromHeights(*this, GetPageIndexFromBasicIndex(BasicInfo.AttachTo), BasicInfo.GetBarlineTop(),
                                 BasicInfo.GetBracketTopBarlineTop(), BasicInfo.GetBarlineBottom(), LineInfo);
}

bool TNvx4SimpleBuffer::SystemBrace_GetYInfoFromLineInfo(const TQkRange& LineRange, int32_t PartsCount_Extraline,
                                                         bool bStyleIsZhiKuoHao, float& Y_BracketTop,
                                                         float& Length_Extraline, float& Length_Bracket) const
{
    Y_BracketTop = 0;
    Length_Extraline = 0;
    Length_Bracket = 0;
    // The first and last lines have to be non-empty because the barlines of exactly these two
    // lines set the outer ends of the brace. Empty lines between them do no harm, as the parts are
    // counted from the non-empty ones.
    if (!Line_CheckIndex(LineRange) || !IsSamePage(LineRange) || Line_IsEmpty(LineRange.StartIndex) ||
        Line_IsEmpty(LineRange.GetEndIndex()) || PartsCount_Extraline < 0)
        return false;
    const std::vector<int32_t> parts = GetNonEmptyLineArrayFromLineIndexRange(LineRange);
    if (PartsCount_Extraline >= static_cast<int32_t>(parts.size()))
        return false;
    const float gap = TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(bStyleIsZhiKuoHao);
    Y_BracketTop = Line_GetBarlineTop(parts[PartsCount_Extraline]) - gap;
    Length_Bracket = Line_GetBarlineBottom(LineRange.GetEndIndex()) + gap - Y_BracketTop;
    Length_Extraline = Y_BracketTop - (Line_GetBarlineTop(LineRange.StartIndex) - gap);
    return true;
}

// OffsetCoefX is not needed here: the brace item carries it beside the record.
bool TNvx4SimpleBuffer::SystemBrace_GetSymbolRecAndOffsetCoefY(const TQkRange& LineRange, int32_t AttachTo,
                                                               float /*OffsetCoefX*/, int32_t PartsCount_Extraline,
                                                               TNvx4AttachBraceStyle Style, bool bDirectionIsLeft,
                                                               TrecNvx4SymbolAttachBrace& BraceSymbolRec,
                                                               float& OffsetCoefY) const
{
    BraceSymbolRec.SetToDefault();
    OffsetCoefY = 0;
    float bracketTop = 0;
    float extraLength = 0;
    float bracketLength = 0;
    // The brace has to hang on the first of its lines, which is where the system search expects
    // it. This test also comes before AttachTo is used to index BasicBuffer below.
    if (!SystemBrace_GetYInfoFromLineInfo(LineRange, PartsCount_Extraline, BraceStyle_IsZhiKuoHao(Style), bracketTop,
                                          extraLength, bracketLength) ||
        GetLineIndexFromBasicIndex(AttachTo) != LineRange.StartIndex)
        return false;
    BraceSymbolRec.Initialize(bracketLength, Style, bDirectionIsLeft ? abdLeft : abdRight, extraLength);
    // The offset leads from the carrying symbol to the bracket's top, not to the top of the extra
    // line. For a bracket top at 68, a symbol at 50 and a digit height of 6, it is 3.
    OffsetCoefY = (bracketTop - FStore.BasicBuffer[AttachTo]->GetPos().Y) / GetNormalDigitSize().Height;
    return true;
}

bool TNvx4SimpleBuffer::SystemBrace_GetLineInfoFromYInfo(int32_t PageIndex, float Length_Bracket,
                                                         float Length_Extraline, float Y_BracketTop,
                                                         bool bStyleIsZhiKuoHao, int32_t& PartsCount_Total,
                                                         int32_t& PartsCount_Extraline) const
{
    PartsCount_Total = 0;
    PartsCount_Extraline = 0;
    const float gap = TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(bStyleIsZhiKuoHao);
    // Goes the opposite way from SystemBrace_GetYInfoFromLineInfo. A bracket top of 68, a length
    // of 44, an extra line of 30 and a gap of 2 give a top of 38, a bracket barline of 70 and a
    // bottom of 110. Lines with barlines at 40 to 50, 70 to 80 and 100 to 110 then count as 3
    // parts, one beside the extra line.
    const float top = Length_Extraline > 0 ? Y_BracketTop - Length_Extraline : Y_BracketTop + gap;
    TrecNvx5BraceLineInfo lines;
    if (!BraceLinesFromHeights(*this, PageIndex, top, Y_BracketTop + gap, Y_BracketTop + Length_Bracket - gap, lines))
        return false;
    PartsCount_Total = lines.GetPartsCount_Total();
    PartsCount_Extraline = lines.GetPartsCount_Extraline();
    return true;
}

int32_t TNvx4SimpleBuffer::_GetBraceLineIndexFromBraceTop(int32_t PageIndex, float Y_BraceTop) const
{
    const TQkRange lines = Page_GetLineIndexRange(PageIndex);
    // Takes the first non-empty line whose barline ends at or below the given height, so a brace
    // top that falls within a barline still finds that line. The range is tested in the loop
    // condition, so a page without valid lines gives -1.
    for (int32_t line = lines.StartIndex; Line_CheckIndex(lines) && line <= lines.GetEndIndex(); ++line)
        if (!Line_IsEmpty(line) && Line_GetBarlineBottom(line) >= Y_BraceTop)
            return line;
    return -1;
}

int32_t TNvx4SimpleBuffer::_GetBraceLineIndexFromBraceBottom(int32_t PageIndex, float Y_BraceBottom) const
{
    const TQkRange lines = Page_GetLineIndexRange(PageIndex);
    int32_t previous = -1;
    for (int32_t line = lines.StartIndex; Line_CheckIndex(lines) && line <= lines.GetEndIndex(); ++line) {
        if (Line_IsEmpty(line))
            continue;
        // A line whose barline begins exactly at the brace's bottom is no longer covered, so the
        // line before it is returned. If that happens at the first non-empty line, previous is
        // still -1, which BraceLinesFromHeights treats as no match.
        if (Line_GetBarlineTop(line) >= Y_BraceBottom)
            return previous;
        previous = line;
    }
    return previous;
}
