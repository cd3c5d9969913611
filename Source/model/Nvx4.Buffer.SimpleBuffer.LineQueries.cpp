// Line and measure queries: counts and checks, conversions between basic,
// measure and line indexes, what a line or measure holds and where it lies,
// bar numbers and the meter in force at a place; and the few song,
// paragraph, page and system lookups these stand on. The layout calls the
// lookups of a basic index once per symbol, so they search the ordered
// ranges by halving. Nothing here throws: an index outside its array
// answers -1, an invalid range, 0, false or an empty rectangle.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Format.h"
#include "MyUtils.Math.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Symbol.AttachText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Durations agree within this many quarters.
constexpr float BeatEps = 0.01f;
// How near the layout's right edge a line must end to count as justified (mm).
constexpr float JustifyEps = 0.3f;
// An indent counts from this far from 0 (mm).
constexpr float IndentEps = 0.01f;

// The position in AItems (ordered, disjoint ranges) of the range holding
// AIndex; -1 when none does.
template <typename TItem, typename TGetRange>
int32_t IndexOfRangeHolding(const std::vector<TItem>& AItems, int32_t AIndex, TGetRange AGetRange)
{
    // The comparison finds the first range that starts after AIndex, so the one before it is the
    // only range that can hold the index. The getter's StartIndex values must therefore rise
    // through the array; the end of a range plays no part in the search.
    const auto after = std::upper_bound(AItems.begin(), AItems.end(), AIndex, [&](int32_t AValue, const TItem& AItem) {
        return AValue < AGetRange(AItem).StartIndex;
    });
    if (after == AItems.begin())
        return -1;
    const auto it = std::prev(after);
    // Ranges may leave gaps, so the candidate must still hold the index. With ranges 0..4 and
    // 6..9, index 5 stops the search at item 1, steps back to item 0, and answers -1 because 0..4
    // does not include 5.
    return AGetRange(*it).Include(AIndex) ? static_cast<int32_t>(it - AItems.begin()) : -1;
}

// A height of a line's record (page mm); 0 for an invalid line.
float LineGeometry(const TrecNvx4LineInfoItem* ALine, float (TrecNvx4LineInfoItem::*AGet)() const)
{
    // The getter comes in as a pointer to member, so the callers share one null test and differ in
    // the method they name.
    return ALine ? (ALine->*AGet)() : 0;
}

// How far a hinted lookup steps before it searches instead: a walk whose
// indexes move a few symbols at a time finds its line or measure within a
// step or two of the last one's; any other lookup costs a search more.
constexpr int32_t HintWalkLimit = 8;

// The lines and the measures start in order, so the search's answer is the
// last item starting at or before AIndex (the first item takes any index
// when bFirstTakesAny). Found by stepping from AFrom, back while AFrom's
// item starts after AIndex, then on while the next one starts by it; -1
// when the answer lies beyond the limit.
template <class TItem, class TRangeOf>
int32_t WalkToLastStartingBy(const std::vector<TItem>& AItems, int32_t AIndex, int32_t AFrom, TRangeOf ARangeOf,
                             bool bFirstTakesAny)
{
    const auto n = static_cast<int32_t>(AItems.size());
    // A hint outside the array, such as the -1 passed by callers that have none, fails here at
    // once and leaves the work to the caller's full search. An empty array ends here too, since no
    // hint is below 0 items.
    if (AFrom < 0 || AFrom >= n)
        return -1;
    // With bFirstTakesAny, item 0 passes whatever its start is, so the walk back always has a
    // place to stop. Without it, an index before item 0 belongs to no item and the walk back ends
    // in -1.
    auto startsBy = [&](int32_t AItem) {
        return (AItem == 0 && bFirstTakesAny) || ARangeOf(AItems[AItem]).StartIndex <= AIndex;
    };
    int32_t item = AFrom;
    // The limit is tested after the item has failed, so eight steps back are allowed and a ninth
    // is refused. From item 20 the walk can settle on item 12 but not on item 11.
    for (int32_t step = 0; !startsBy(item); ++step, --item)
        if (item == 0 || step == HintWalkLimit)
            return -1;
    // This loop has its own count of steps. It moves on while the next item also starts by AIndex,
    // so after a walk back it stops immediately: the item just left is already known to start too
    // late.
    for (int32_t step = 0; item + 1 < n && startsBy(item + 1); ++step, ++item)
        if (step == HintWalkLimit)
            return -1;
    return item;
}

} // namespace

// ===========================================================================
// Counts and checks
// ===========================================================================

bool TNvx4SimpleBuffer::Line_CheckIndex(int32_t ALineIndex) const { return ALineIndex >= 0 && ALineIndex < Line_GetCount(); }

// A non-empty range begins no later than it ends, so testing its last line against the count
// bounds the whole range. An empty or invalid range fails here, which lets callers loop from
// StartIndex to GetEndIndex() without a further test.
bool TNvx4SimpleBuffer::Line_CheckIndex(const TQkRange& ALineRange) const
{
    return ALineRange.IsNonEmpty() && Line_CheckIndex(ALineRange.GetEndIndex());
}

bool TNvx4SimpleBuffer::Measure_CheckIndex(int32_t AMeasureIndex) const
{
    return AMeasureIndex >= 0 && AMeasureIndex < Measure_GetCount();
}

// Works like the line version: the range must be non-empty and its last measure must exist.
bool TNvx4SimpleBuffer::Measure_CheckIndex(const TQkRange& AMeasureIndexRange) const
{
    return AMeasureIndexRange.IsNonEmpty() && Measure_CheckIndex(AMeasureIndexRange.GetEndIndex());
}

// Adds up the measures line by line, so in a system of several parts the measures of each part
// count separately. Two part lines of four measures each give 8, not 4.
int32_t TNvx4SimpleBuffer::GetMeasureCountFromLineRange(const TQkRange& ALineRange) const
{
    if (!Line_CheckIndex(ALineRange))
        return 0;
    int32_t count = 0;
    for (int32_t line = ALineRange.StartIndex; line <= ALineRange.GetEndIndex(); ++line)
        count += Line_GetMeasureCount(line);
    return count;
}

// ===========================================================================
// Index conversions
// ===========================================================================

// The line before the first line (from line 1 on) that starts after AIndex,
// or the last line: the lines start in order, so the search halves.
int32_t TNvx4SimpleBuffer::GetLineIndexFromBasicIndex(int32_t AIndex) const
{
    // The empty test has to come before the search, because the search starts one past the first
    // line and there is no such place in an empty array.
    if (!Basic_CheckIndex(AIndex) || FLayout.LineInfoArray.empty())
        return -1;
    const auto after = std::upper_bound(std::next(FLayout.LineInfoArray.begin()), FLayout.LineInfoArray.end(), AIndex,
                                        [](int32_t AValue, const TrecNvx4LineInfoItem& ALine) {
                                            return AValue < ALine.BasicIndexRange.StartIndex;
                                        });
    return static_cast<int32_t>(after - FLayout.LineInfoArray.begin()) - 1;
}

// Gives the same answer as the search without a hint, but tries a short walk from AHint first. The
// hint affects the cost alone: a stale or invalid one leads to the full search. A caller that goes
// through symbols in order can pass the line it got last.
int32_t TNvx4SimpleBuffer::GetLineIndexFromBasicIndex(int32_t AIndex, int32_t AHint) const
{
    if (!Basic_CheckIndex(AIndex))
        return -1;
    const int32_t line = WalkToLastStartingBy(
        FLayout.LineInfoArray, AIndex, AHint,
        [](const TrecNvx4LineInfoItem& ALine) { return ALine.BasicIndexRange; }, true);
    return line >= 0 ? line : GetLineIndexFromBasicIndex(AIndex);
}

int32_t TNvx4SimpleBuffer::GetLineIndexFromAttachIndex(int32_t AIndex) const
{
    return GetLineIndexFromBasicIndex(Attach_GetBasicIndex(AIndex));
}

// The hint of -1 makes the lookup below skip the walk and search at once.
int32_t TNvx4SimpleBuffer::GetLineIndexFromMeasureIndex(int32_t AMeasureIndex) const
{
    return GetLineIndexFromMeasureIndex(AMeasureIndex, -1);
}

// Finds the line by the measure's first symbol and then requires that line to include the
// measure's range, so a measure that is not held by the one line answers -1. Callers rely on this
// to index LineInfoArray with any result that is not negative.
int32_t TNvx4SimpleBuffer::GetLineIndexFromMeasureIndex(int32_t AMeasureIndex, int32_t AHint) const
{
    if (!Measure_CheckIndex(AMeasureIndex))
        return -1;
    const TQkRange& measure = FLayout.MeasureInfoArray[AMeasureIndex].BasicIndexRange;
    const int32_t line = GetLineIndexFromBasicIndex(measure.StartIndex, AHint);
    return line >= 0 && FLayout.LineInfoArray[line].BasicIndexRange.Include(measure) ? line : -1;
}

// Unlike the line lookup, this one can answer -1 for a valid symbol, because the measures need not
// cover every symbol. Callers must handle that case.
int32_t TNvx4SimpleBuffer::GetMeasureIndexFromBasicIndex(int32_t AIndex) const
{
    return IndexOfRangeHolding(FLayout.MeasureInfoArray, AIndex,
                               [](const TrecNvx4MeasureInfoItem& AItem) { return AItem.BasicIndexRange; });
}

int32_t TNvx4SimpleBuffer::GetMeasureIndexFromBasicIndex(int32_t AIndex, int32_t AHint) const
{
    // The final false keeps the first measure from taking symbols that lie before it. The walk
    // then fails for them and the search below gives the -1.
    const int32_t measure = WalkToLastStartingBy(
        FLayout.MeasureInfoArray, AIndex, AHint,
        [](const TrecNvx4MeasureInfoItem& AItem) { return AItem.BasicIndexRange; }, false);
    if (measure < 0)
        return GetMeasureIndexFromBasicIndex(AIndex);
    // The walk finds the last measure that starts by AIndex, which may already have ended before
    // it. This test gives the same -1 for such a gap as the search does.
    return FLayout.MeasureInfoArray[measure].BasicIndexRange.Include(AIndex) ? measure : -1;
}

TQkRange TNvx4SimpleBuffer::GetLineBasicIndexRangeFromBasicIndex(int32_t ABasicIndex) const
{
    return Line_GetBasicIndexRange(GetLineIndexFromBasicIndex(ABasicIndex));
}

// Looks up the lines of the two ends alone. That is enough because lines follow the order of the
// symbols, so whatever lies between the ends falls on the lines between.
TQkRange TNvx4SimpleBuffer::GetLineRangeFromBasicIndexRange(const TQkRange& ABasicIndexRange) const
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return TQkRange::Invalid();
    return TQkRange::Create2_IfFound(GetLineIndexFromBasicIndex(ABasicIndexRange.StartIndex),
                     GetLineIndexFromBasicIndex(ABasicIndexRange.GetEndIndex()));
}

TQkRange TNvx4SimpleBuffer::GetLineRangeFromMeasureIndexRange(const TQkRange& AMeasureIndexRange) const
{
    return Measure_CheckIndex(AMeasureIndexRange) ? MeasureRange_GetLineRange(AMeasureIndexRange) : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::GetLineRangeFromParagraphRange(const TQkRange& AParagraphRange) const
{
    if (!AParagraphRange.IsNonEmpty() || !Paragraph_CheckIndex(AParagraphRange.GetEndIndex()))
        return TQkRange::Invalid();
    // Paragraphs follow each other in line order, so the first line of the first one and the last
    // line of the last one span them all. Both are tested for emptiness before their ends are
    // read.
    const TQkRange& first = FLayout.ParagraphInfoArray[AParagraphRange.StartIndex].LineIndexRange;
    const TQkRange& last = FLayout.ParagraphInfoArray[AParagraphRange.GetEndIndex()].LineIndexRange;
    if (first.IsInvalidOrEmpty() || last.IsInvalidOrEmpty())
        return TQkRange::Invalid();
    return TQkRange::Create2_IfFound(first.StartIndex, last.GetEndIndex());
}

// Returns at either end are dropped before the measures are looked up, since a return may belong
// to no measure and would spoil the result. For symbols 4..9 with returns at 4 and 9, the lookups
// use 5 and 8. Returns in the middle do no harm, as just the two ends are looked up.
TQkRange TNvx4SimpleBuffer::GetMeasureRangeFromBasicIndexRange(const TQkRange& ABasicIndexRange) const
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return TQkRange::Invalid();
    int32_t first = ABasicIndexRange.StartIndex;
    int32_t last = ABasicIndexRange.GetEndIndex();
    while (first <= last && Basic_IsReturn(first))
        ++first;
    while (last >= first && Basic_IsReturn(last))
        --last;
    // The range held nothing but returns, so there is no symbol to name a measure by. The bounds
    // in both loops keep them from running past each other in that case.
    if (first > last)
        return TQkRange::Invalid();
    return TQkRange::Create2_IfFound(GetMeasureIndexFromBasicIndex(first), GetMeasureIndexFromBasicIndex(last));
}

TQkRange TNvx4SimpleBuffer::GetMeasureRangeFromLineIndexRange(const TQkRange& ALineIndexRange) const
{
    return GetMeasureRangeFromBasicIndexRange(GetBasicIndexRangeFromLineRange(ALineIndexRange));
}

// Joins the first symbol of the first line to the last symbol of the last line, so a return that
// closes the last line is part of the result.
TQkRange TNvx4SimpleBuffer::GetBasicIndexRangeFromLineRange(const TQkRange& ALineRange) const
{
    if (!Line_CheckIndex(ALineRange))
        return TQkRange::Invalid();
    return TQkRange::Create2(Line_GetBasicIndex_LineStart(ALineRange.StartIndex),
                             Line_GetBasicIndex_LineEnd(ALineRange.GetEndIndex()));
}

TQkRange TNvx4SimpleBuffer::GetBasicIndexRangeFromMeasureRange(const TQkRange& AMeasureRange) const
{
    if (!Measure_CheckIndex(AMeasureRange))
        return TQkRange::Invalid();
    return TQkRange::Create2_IfFound(Measure_GetFirstBasicIndex(AMeasureRange.StartIndex),
                     Measure_GetLastBasicIndex(AMeasureRange.GetEndIndex()));
}

// Makes no range check of its own; each end goes through a lookup that checks its index.
// GetLineRangeFromMeasureIndexRange adds the check of the whole range for callers that need it.
TQkRange TNvx4SimpleBuffer::MeasureRange_GetLineRange(const TQkRange& AMeasureRange) const
{
    return TQkRange::Create2_IfFound(GetLineIndexFromMeasureIndex(AMeasureRange.StartIndex),
                     GetLineIndexFromMeasureIndex(AMeasureRange.GetEndIndex()));
}

// ===========================================================================
// Lines
// ===========================================================================

const TrecNvx4LineInfoItem* TNvx4SimpleBuffer::Line_GetLineInfoItemPtr(int32_t ALineIndex) const
{
    return Line_CheckIndex(ALineIndex) ? &FLayout.LineInfoArray[ALineIndex] : nullptr;
}

// The basis of the other line lookups by symbol. It includes the closing return; the _NoReturn
// version below leaves it out.
TQkRange TNvx4SimpleBuffer::Line_GetBasicIndexRange(int32_t ALineIndex) const
{
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    return line ? line->BasicIndexRange : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Line_GetBasicIndexRange_NoReturn(int32_t ALineIndex) const
{
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    return line ? line->GetBasicIndexRangeExcludeReturn() : TQkRange::Invalid();
}

int32_t TNvx4SimpleBuffer::Line_GetFirstBasicIndex(int32_t ALineIndex) const
{
    const TQkRange range = Line_GetBasicIndexRange(ALineIndex);
    return range.IsNonEmpty() ? range.StartIndex : -1;
}

int32_t TNvx4SimpleBuffer::Line_GetLastBasicIndex(int32_t ALineIndex) const
{
    const TQkRange range = Line_GetBasicIndexRange(ALineIndex);
    return range.IsNonEmpty() ? range.GetEndIndex() : -1;
}

// Gives 0 where Line_GetFirstBasicIndex gives -1, so the result can't tell a missing line from one
// that starts at symbol 0. Use the other method when that difference matters.
int32_t TNvx4SimpleBuffer::Line_GetBasicIndex_LineStart(int32_t ALineIndex) const
{
    return std::max(Line_GetFirstBasicIndex(ALineIndex), 0);
}

int32_t TNvx4SimpleBuffer::Line_GetBasicIndex_LineEnd(int32_t ALineIndex) const
{
    return std::max(Line_GetLastBasicIndex(ALineIndex), 0);
}

// The last symbol before the return. The tests for a closing barline and for justification start
// from it, because on the plain last index they would meet the return instead of the music.
int32_t TNvx4SimpleBuffer::Line_GetLastBasicIndexExcludeReturn(int32_t ALineIndex) const
{
    const TQkRange range = Line_GetBasicIndexRange_NoReturn(ALineIndex);
    return range.IsNonEmpty() ? range.GetEndIndex() : -1;
}

int32_t TNvx4SimpleBuffer::Line_GetFirstNote(int32_t ALineIndex) const
{
    return Basic_FindFirstNote(Line_GetBasicIndexRange(ALineIndex));
}

int32_t TNvx4SimpleBuffer::Line_GetLastNote(int32_t ALineIndex) const
{
    return Basic_FindLastNote(Line_GetBasicIndexRange(ALineIndex));
}

const TNvx4Symbol* TNvx4SimpleBuffer::Line_GetSymbol_LineStart(int32_t ALineIndex) const
{
    return Basic_GetSymbol(Line_GetFirstBasicIndex(ALineIndex));
}

TQkRange TNvx4SimpleBuffer::Line_GetMeasureRange(int32_t ALineIndex) const
{
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    return line ? line->MeasureIndexRange : TQkRange::Invalid();
}

// A line without measures has an empty or invalid range, whose Length is not used; it counts as 0
// so that sums over lines stay right.
int32_t TNvx4SimpleBuffer::Line_GetMeasureCount(int32_t ALineIndex) const
{
    const TQkRange range = Line_GetMeasureRange(ALineIndex);
    return range.IsNonEmpty() ? range.Length : 0;
}

float TNvx4SimpleBuffer::Line_GetLineBaseY(int32_t ALineIndex) const
{
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    return line ? line->BaselineY : 0;
}

float TNvx4SimpleBuffer::Line_GetTop(int32_t ALineIndex) const
{
    return LineGeometry(Line_GetLineInfoItemPtr(ALineIndex), &TrecNvx4LineInfoItem::GetBoundsTop);
}

float TNvx4SimpleBuffer::Line_GetBottom(int32_t ALineIndex) const
{
    return LineGeometry(Line_GetLineInfoItemPtr(ALineIndex), &TrecNvx4LineInfoItem::GetBoundsBottom);
}

float TNvx4SimpleBuffer::Line_GetDigitMiddle(int32_t ALineIndex) const
{
    return LineGeometry(Line_GetLineInfoItemPtr(ALineIndex), &TrecNvx4LineInfoItem::GetDigitMiddle);
}

float TNvx4SimpleBuffer::Line_GetBarlineTop(int32_t ALineIndex) const
{
    return LineGeometry(Line_GetLineInfoItemPtr(ALineIndex), &TrecNvx4LineInfoItem::GetBarlineTop);
}

float TNvx4SimpleBuffer::Line_GetBarlineBottom(int32_t ALineIndex) const
{
    return LineGeometry(Line_GetLineInfoItemPtr(ALineIndex), &TrecNvx4LineInfoItem::GetBarlineBottom);
}

TGPRectF TNvx4SimpleBuffer::Line_GetLineRect(int32_t ALineIndex) const
{
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    return line ? line->Bounds.Layout : TGPRectF();
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::Line_GetSymbolBounds_RectAtPage(int32_t ALineIndex) const
{
    TrecNvx4RectAtPage rect;
    const int32_t page = GetPageIndexFromLineIndex(ALineIndex);
    // A page is found for valid lines alone, so this one test also covers the index into
    // LineInfoArray. Otherwise the rectangle is returned as constructed, with no page set.
    if (page >= 0)
        rect.Initialize(page, FLayout.LineInfoArray[ALineIndex].Bounds.Layout);
    return rect;
}

// The flag is not needed here, because Line_IsWithIndent sets the value to exactly 0 whenever it
// answers false.
float TNvx4SimpleBuffer::Line_GetIndent(int32_t ALineIndex) const
{
    float indent = 0;
    Line_IsWithIndent(ALineIndex, indent);
    return indent;
}

// The space that the indent leaves beside the first symbol: the indent less that symbol's left
// width. An indent of 8 mm with a left width of 3 mm gives 5. The result is negative when the
// width is larger than the indent, and callers must allow for that.
float TNvx4SimpleBuffer::Line_GetIndentGap(int32_t ALineIndex) const
{
    float indent = 0;
    if (!Line_IsWithIndent(ALineIndex, indent))
        return 0;
    const TNvx4Symbol* first = Line_GetSymbol_LineStart(ALineIndex);
    return indent - (first ? first->GetLeftWidth() : 0);
}

// Measures where the paragraph really starts on the page, while Line_GetIndent gives the value set
// in its options. The answer belongs to the paragraph, so each of its lines gets the same one.
float TNvx4SimpleBuffer::Line_GetRealIndentValue(int32_t ALineIndex) const
{
    return Paragraph_GetRealIndentValue(GetParagraphIndexFromLineIndex(ALineIndex));
}

float TNvx4SimpleBuffer::Line_GetParagraphGapCoef(int32_t ALineIndex) const
{
    const int32_t paragraph = GetParagraphIndexFromLineIndex(ALineIndex);
    return Paragraph_CheckIndex(paragraph) ? FLayout.ParagraphInfoArray[paragraph].Options.ParagraphGapCoef : 0;
}

// A line outside any paragraph gets the flag of default-constructed options, so the fallback
// follows whatever default that type sets.
bool TNvx4SimpleBuffer::Line_GetJustifyHorz(int32_t ALineIndex) const
{
    return Paragraph_GetPrivateOptions(GetParagraphIndexFromLineIndex(ALineIndex)).bJustifyHorz;
}

bool TNvx4SimpleBuffer::Line_GetAuxInfo(int32_t ALineIndex, TrecNvx4LineAuxInfo& ALineAuxInfo) const
{
    // The record is reset first, so a caller that passes a used one gets default values, not old
    // flags, when the index is invalid.
    ALineAuxInfo = TrecNvx4LineAuxInfo();
    if (!Line_CheckIndex(ALineIndex))
        return false;
    float indent = 0;
    TrecNvx4LineAuxInfo& info = ALineAuxInfo;
    info.bIsEmpty = Line_IsEmpty(ALineIndex);
    info.bWithReturn = Line_IsWithReturn(ALineIndex);
    info.bDVError = Line_IsWithDVError(ALineIndex);
    info.bWithIndent = Line_IsWithIndent(ALineIndex, indent);
    info.bNoBarline = Line_IsNotEndsWithBarline(ALineIndex);
    info.bWithAWLockedSymbol = Line_IsWithLockedSymbol(ALineIndex);
    info.bAllSymbolsAWLocked = Line_IsAllSymbolsLocked(ALineIndex);
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(System_GetSystemLineIndexFromLineIndex(ALineIndex));
    info.bIsMultiParts = system && system->IsMultiParts();
    // This call fills two fields: the result goes to bJustify, and bLastBarlineNoJustify is
    // written through the reference. That field has to stay a plain bool, since a bit-field can't
    // be bound to a bool&.
    info.bJustify = Line_IsJustify(ALineIndex, info.bLastBarlineNoJustify);
    return true;
}

int32_t TNvx4SimpleBuffer::Line_FindNextNonEmptyLine(int32_t ALineIndex_From, bool bSamePage) const
{
    if (!Line_CheckIndex(ALineIndex_From))
        return -1;
    const int32_t last = bSamePage ? Page_GetLineIndexRange(GetPageIndexFromLineIndex(ALineIndex_From)).GetEndIndex()
                                   : Line_GetCount() - 1;
    for (int32_t line = ALineIndex_From + 1; line <= last; ++line)
        if (!Line_IsEmpty(line))
            return line;
    return -1;
}

int32_t TNvx4SimpleBuffer::Line_FindPrevNonEmptyLine(int32_t ALineIndex_From, bool bSamePage) const
{
    if (!Line_CheckIndex(ALineIndex_From))
        return -1;
    int32_t first = 0;
    if (bSamePage) {
        const TQkRange page = Page_GetLineIndexRange(GetPageIndexFromLineIndex(ALineIndex_From));
        // Without a page there is no first line to stop at, so the search gives up before using
        // the range.
        if (page.IsInvalidOrEmpty())
            return -1;
        first = page.StartIndex;
    }
    for (int32_t line = ALineIndex_From; line >= first; --line)
        if (!Line_IsEmpty(line))
            return line;
    return -1;
}

int32_t TNvx4SimpleBuffer::Line_GetLastNonEmptyLine() const
{
    for (int32_t line = Line_GetCount() - 1; line >= 0; --line)
        if (!Line_IsEmpty(line))
            return line;
    return -1;
}

// Trims empty lines from both ends of the range and keeps those in the middle. To leave out the
// middle ones as well, use GetNonEmptyLineArrayFromLineIndexRange, which lists the lines one by
// one.
TQkRange TNvx4SimpleBuffer::Line_RemoveEmptyLine(const TQkRange& LineRange) const
{
    // The first search also tells whether the range has any line to keep. Once it succeeds, the
    // search from the other end has at least that line to find, so its result is not tested.
    const int32_t first = FindNoEmptyLine(LineRange.StartIndex, LineRange, false);
    if (first < 0)
        return TQkRange::Invalid();
    return TQkRange::Create2(first, FindNoEmptyLine(LineRange.GetEndIndex(), LineRange, true));
}

std::vector<int32_t> TNvx4SimpleBuffer::GetNonEmptyLineArrayFromLineIndexRange(const TQkRange& ALineIndexRange) const
{
    std::vector<int32_t> lines;
    if (!Line_CheckIndex(ALineIndexRange))
        return lines;
    for (int32_t line = ALineIndexRange.StartIndex; line <= ALineIndexRange.GetEndIndex(); ++line)
        if (!Line_IsEmpty(line))
            lines.push_back(line);
    return lines;
}

TQkRange TNvx4SimpleBuffer::GetNonEmptyLineRangeFromLineIndexRange(const TQkRange& ALineIndexRange) const
{
    return Line_RemoveEmptyLine(ALineIndexRange);
}

// An empty line belongs to no system, so it shows its own number alone.
QString TNvx4SimpleBuffer::GetLineNumberOfLine(int32_t ALineIndex) const
{
    if (!Line_CheckIndex(ALineIndex))
        return QString();
    const int32_t system = System_GetSystemLineIndexFromLineIndex(ALineIndex);
    // The number in brackets is that of the system, added when some system in the buffer has
    // several parts. Line index 4 in system index 1 shows as "5(2)", and as plain "5" when every
    // system has one part.
    if (system >= 0 && IsMultiParts())
        return Format("%d(%d)", ALineIndex + 1, system + 1);
    return Format("%d", ALineIndex + 1);
}

float TNvx4SimpleBuffer::GetTotalDuration_FromLine(int32_t Line) const
{
    return GetTotalDuration(Line_GetBasicIndexRange(Line));
}

// ===========================================================================
// Line predicates
// ===========================================================================

bool TNvx4SimpleBuffer::Line_IsEmpty(int32_t ALineIndex) const
{
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(ALineIndex);
    // A missing line counts as empty, so loops that look for non-empty lines pass over it. Code
    // that must tell the two apart has to check the index first.
    return !line || line->IsEmpty();
}

// The count is tested first because Line_IsEmpty answers true for a missing line; without the test
// a buffer with no lines would claim an empty last one.
bool TNvx4SimpleBuffer::Line_LastLineIsEmpty() const { return Line_GetCount() > 0 && Line_IsEmpty(Line_GetCount() - 1); }

bool TNvx4SimpleBuffer::Line_IsWithReturn(int32_t ALineIndex) const
{
    return Basic_IsReturn(Line_GetLastBasicIndex(ALineIndex));
}

bool TNvx4SimpleBuffer::Line_HasNote(int32_t ALineIndex) const { return Line_GetFirstNote(ALineIndex) >= 0; }

bool TNvx4SimpleBuffer::Line_EndWithBarline(int32_t ALineIndex) const
{
    return Basic_IsBarline(Line_GetLastBasicIndexExcludeReturn(ALineIndex));
}

// Not the opposite of Line_EndWithBarline: an empty line answers false to both, and a line that
// ends in a text is accepted as properly ended here although it has no barline.
bool TNvx4SimpleBuffer::Line_IsNotEndsWithBarline(int32_t ALineIndex) const
{
    if (Line_IsEmpty(ALineIndex))
        return false;
    const int32_t last = Line_GetLastBasicIndexExcludeReturn(ALineIndex);
    return !Basic_IsBarline(last) && !Basic_IsText(last);
}

// The indent belongs to the paragraph, so this answers the same for each of its lines, not just
// the first.
bool TNvx4SimpleBuffer::Line_IsWithIndent(int32_t ALineIndex, float& IndentValue) const
{
    if (Line_CheckIndex(ALineIndex) && Paragraph_IsWithIndent(GetParagraphIndexFromLineIndex(ALineIndex), IndentValue))
        return true;
    // Paragraph_IsWithIndent may have left a value below its limit, such as 0.005. Clearing it
    // keeps the value and the false answer in agreement, which Line_GetIndent depends on.
    IndentValue = 0;
    return false;
}

bool TNvx4SimpleBuffer::Line_IsParagraphEnd(int32_t ALineIndex) const
{
    // The index check is needed for the comparison too: for line -1 the paragraph lookup and the
    // last-line lookup both give -1, which would equal the index and answer true.
    return Line_CheckIndex(ALineIndex) &&
           Paragraph_GetLastLineIndex(GetParagraphIndexFromLineIndex(ALineIndex)) == ALineIndex;
}

bool TNvx4SimpleBuffer::Line_IsWithDVError(int32_t ALineIndex) const
{
    const TQkRange measures = Line_GetMeasureRange(ALineIndex);
    if (measures.IsInvalidOrEmpty())
        return false;
    for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m)
        if (Measure_IsWithDVError(m))
            return true;
    return false;
}

// The return is left out of the test, so a lock on it doesn't count as a locked symbol of the
// line.
bool TNvx4SimpleBuffer::Line_IsWithLockedSymbol(int32_t ALineIndex) const
{
    const TQkRange range = Line_GetBasicIndexRange_NoReturn(ALineIndex);
    if (!Basic_CheckIndex(range))
        return false;
    for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i)
        if (FStore.BasicBuffer[i]->GetAWCoefIsLocked())
            return true;
    return false;
}

bool TNvx4SimpleBuffer::Line_IsAllSymbolsLocked(int32_t ALineIndex) const
{
    const TQkRange range = Line_GetBasicIndexRange_NoReturn(ALineIndex);
    if (!Basic_CheckIndex(range))
        return false;
    for (int32_t i = range.StartIndex; i < range.GetEndIndex(); ++i)
        if (!FStore.BasicBuffer[i]->GetAWCoefIsLocked())
            return false;
    return true;
}

// Compares the right edge of the last symbol before the return with the layout's right edge, in
// either direction. The return value uses the symbol's total right position, and
// bLastBarlineNoJustify uses its own. With the edge at 190, a barline whose own right is 188 and
// total right is 190 gives true and sets the flag as well.
bool TNvx4SimpleBuffer::Line_IsJustify(int32_t ALineIndex, bool& bLastBarlineNoJustify) const
{
    bLastBarlineNoJustify = false;
    const TNvx4Symbol* last = Basic_GetSymbol(Line_GetLastBasicIndexExcludeReturn(ALineIndex));
    if (!last)
        return false;
    const float layoutRight = GetDocOptions().Param_Paper.GetLayoutRight();
    bLastBarlineNoJustify = last->IsBarline() && std::fabs(last->GetRightPos_Self() - layoutRight) > JustifyEps;
    return std::fabs(last->GetRightPos_Total() - layoutRight) <= JustifyEps;
}

// The same measurement as in Line_IsJustify, but one-sided: with the layout's edge at 190, a line
// ending at 190.2 is still within the tolerance and one ending at 190.5 is over.
bool TNvx4SimpleBuffer::Line_IsOverWidth(int32_t ALineIndex) const
{
    const TNvx4Symbol* last = Basic_GetSymbol(Line_GetLastBasicIndexExcludeReturn(ALineIndex));
    return last && last->GetRightPos_Total() - GetDocOptions().Param_Paper.GetLayoutRight() > JustifyEps;
}

bool TNvx4SimpleBuffer::Line_IsAtSameLine_FromBasicIndex(int32_t ABasicIndex1, int32_t ABasicIndex2) const
{
    const int32_t line = GetLineIndexFromBasicIndex(ABasicIndex1);
    // Two indexes without a line would both give -1 and compare equal, so the first must have
    // found one.
    return line >= 0 && line == GetLineIndexFromBasicIndex(ABasicIndex2);
}

bool TNvx4SimpleBuffer::Line_IsAtSameLine_FromBasicIndexRange(const TQkRange& ABasicIndexRange) const
{
    return ABasicIndexRange.IsNonEmpty() &&
           Line_IsAtSameLine_FromBasicIndex(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex());
}

// The answer comes from the line's own measure range, so it is false for a measure that
// GetLineIndexFromMeasureIndex can't place on a single line.
bool TNvx4SimpleBuffer::IsFirstMeasureOfLine(int32_t AMeasure) const
{
    const int32_t line = GetLineIndexFromMeasureIndex(AMeasure);
    return line >= 0 && FLayout.LineInfoArray[line].MeasureIndexRange.StartIndex == AMeasure;
}

bool TNvx4SimpleBuffer::IsLastMeasureOfLine(int32_t AMeasure) const
{
    const int32_t line = GetLineIndexFromMeasureIndex(AMeasure);
    return line >= 0 && FLayout.LineInfoArray[line].MeasureIndexRange.GetEndIndex() == AMeasure;
}

// ===========================================================================
// Measures
// ===========================================================================

TQkRange TNvx4SimpleBuffer::Measure_GetBasicIndexRange(int32_t AMeasureIndex) const
{
    return Measure_CheckIndex(AMeasureIndex) ? FLayout.MeasureInfoArray[AMeasureIndex].BasicIndexRange
                                             : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Measure_GetBasicIndexRange_NoBarline(int32_t AMeasureIndex) const
{
    // This is a copy, so shortening it leaves the stored measure as it was. An opening barline is
    // kept unless it is the measure's only symbol, in which case it is also the last one and is
    // taken off.
    TQkRange range = Measure_GetBasicIndexRange(AMeasureIndex);
    if (range.IsNonEmpty() && Basic_IsBarline(range.GetEndIndex()))
        range.Length -= 1;
    // The range is tested again because a measure made of a single barline has just become empty,
    // and its StartIndex no longer names a symbol of the measure.
    if (range.IsNonEmpty() && Basic_IsReturn(range.StartIndex))
        range.Inflate(1, 0);
    return range;
}

int32_t TNvx4SimpleBuffer::Measure_GetFirstBasicIndex(int32_t AMeasureIndex) const
{
    const TQkRange range = Measure_GetBasicIndexRange(AMeasureIndex);
    return range.IsNonEmpty() ? range.StartIndex : -1;
}

int32_t TNvx4SimpleBuffer::Measure_GetLastBasicIndex(int32_t AMeasureIndex) const
{
    const TQkRange range = Measure_GetBasicIndexRange(AMeasureIndex);
    return range.IsNonEmpty() ? range.GetEndIndex() : -1;
}

int32_t TNvx4SimpleBuffer::Measure_GetFirstNote(int32_t AMeasureIndex) const
{
    return Basic_FindFirstNote(Measure_GetBasicIndexRange(AMeasureIndex));
}

// A measure that consists of one barline gives the same index here and from
// Measure_GetRightBarline, so a caller that handles both sides may meet one symbol twice.
int32_t TNvx4SimpleBuffer::Measure_GetLeftBarline(int32_t AMeasureIndex) const
{
    const int32_t first = Measure_GetFirstBasicIndex(AMeasureIndex);
    return Basic_IsBarline(first) ? first : -1;
}

int32_t TNvx4SimpleBuffer::Measure_GetRightBarline(int32_t AMeasureIndex) const
{
    const int32_t last = Measure_GetLastBasicIndex(AMeasureIndex);
    return Basic_IsBarline(last) ? last : -1;
}

float TNvx4SimpleBuffer::Measure_GetDVSum(int32_t AMeasureIndex) const
{
    return Measure_CheckIndex(AMeasureIndex) ? FLayout.MeasureInfoArray[AMeasureIndex].DVSum : 0;
}

// An unknown measure answers 0/0, not a usual meter, so callers can tell that nothing was found.
// GetFinalMeterFromBasicIndex makes the other choice and falls back to 4/4.
TrecNvx4Meter TNvx4SimpleBuffer::Measure_GetMeter(int32_t AMeasureIndex) const
{
    return Measure_CheckIndex(AMeasureIndex) ? FLayout.MeasureInfoArray[AMeasureIndex].Meterrr
                                             : TrecNvx4Meter::Create(0, 0);
}

TrecNvx4Meter TNvx4SimpleBuffer::Measure_GetFinalMeter(int32_t AMeasureIndex) const
{
    return Measure_CheckIndex(AMeasureIndex) ? FLayout.MeasureInfoArray[AMeasureIndex].Meter_Final
                                             : TrecNvx4Meter::Create(0, 0);
}

// A free meter has no length to miss, like an unknown one.
float TNvx4SimpleBuffer::Measure_GetExtraDV(int32_t AMeasureIndex, const TrecNvx4Meter& AMeterShouldBe) const
{
    const float sum = Measure_GetDVSum(AMeasureIndex);
    // A measure with no duration has nothing to compare. Without this exit an empty 4/4 measure
    // would be reported as four quarters short.
    if (IsZeroEps(BeatEps, sum))
        return 0;
    // A valid AMeterShouldBe takes precedence; callers that want the measure's own meter pass 0/0,
    // as Measure_IsPickupMeasure does.
    const TrecNvx4Meter meter = AMeterShouldBe.IsValid() ? AMeterShouldBe : Measure_GetFinalMeter(AMeasureIndex);
    if (!meter.IsValidAndNonFreeBeat())
        return 0;
    // Positive when the measure is too long and negative when it is too short: in 4/4, a sum of
    // 4.5 quarters gives 0.5 and a sum of 3 gives -1.
    return sum - meter.GetFullDV();
}

TGPRectF TNvx4SimpleBuffer::Measure_GetBounds_Note(int32_t AMeasureIndex) const
{
    const TQkRange range = Measure_GetBasicIndexRange(AMeasureIndex);
    const int32_t first = Basic_FindFirstNote(range);
    const int32_t last = Basic_FindLastNote(range);
    TGPRectF bounds;
    // Bounds are positions on a page, so joining notes of two pages would give a rectangle that
    // lies on neither. The second note needs no test of its own: when there is a first note there
    // is a last one.
    if (first < 0 || GetPageIndexFromBasicIndex(first) != GetPageIndexFromBasicIndex(last))
        return bounds;
    // Takes every symbol between the first and the last note, so a barline or other sign standing
    // between them widens the rectangle too. What lies before the first note or after the last one
    // is left out.
    for (int32_t i = first; i <= last; ++i)
        RectF_AddRect(bounds, FStore.BasicBuffer[i]->GetBoundsWithPos(), false, false);
    return bounds;
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::Measure_GetBounds_Note_RectAtPage(int32_t AMeasureIndex) const
{
    TrecNvx4RectAtPage rect;
    const TGPRectF bounds = Measure_GetBounds_Note(AMeasureIndex);
    const int32_t page = GetPageIndexFromBasicIndex(Measure_GetFirstBasicIndex(AMeasureIndex));
    if (!bounds.IsEmptyArea() && page >= 0)
        rect.Initialize(page, bounds);
    return rect;
}

bool TNvx4SimpleBuffer::Measure_HasNote(int32_t AMeasureIndex) const { return Measure_GetFirstNote(AMeasureIndex) >= 0; }

bool TNvx4SimpleBuffer::Measure_IsWithDVError(int32_t AMeasureIndex) const
{
    return Measure_CheckIndex(AMeasureIndex) && FLayout.MeasureInfoArray[AMeasureIndex].bWithDVError(false);
}

// A song that opens with a measure shorter than its meter, followed by
// further measures, starts with an upbeat.
bool TNvx4SimpleBuffer::Measure_IsPickupMeasure(int32_t AMeasureIndex) const
{
    const int32_t song = SectionInfo_IndexOf_FromBasicIndex(Measure_GetFirstBasicIndex(AMeasureIndex));
    if (song < 0)
        return false;
    const TQkRange& measures = FLayout.SectionInfoArray[song].MeasureIndexRange;
    // For a first measure with one quarter in 4/4 the extra duration is 1 - 4 = -3, which is below
    // -0.01, so it is an upbeat. A first measure without any duration has an extra of 0 and is not
    // one, and neither is a measure that is the song's only one.
    return measures.StartIndex == AMeasureIndex && measures.Length > 1 &&
           Measure_GetExtraDV(AMeasureIndex, TrecNvx4Meter::Create(0, 0)) < -BeatEps;
}

// Compares the lines of the first and last measure. Since lines keep the order of the measures,
// equal ends mean that the measures between are on that line as well.
bool TNvx4SimpleBuffer::MeasureRangeIsAtSameLine(const TQkRange& AMeasureRange) const
{
    if (!Measure_CheckIndex(AMeasureRange))
        return false;
    const int32_t line = GetLineIndexFromMeasureIndex(AMeasureRange.StartIndex);
    return line >= 0 && line == GetLineIndexFromMeasureIndex(AMeasureRange.GetEndIndex());
}

bool TNvx4SimpleBuffer::MeasureRange_AtSameLine(const TQkRange& AMeasureRange) const
{
    const TQkRange lines = MeasureRange_GetLineRange(AMeasureRange);
    return lines.IsValid() && lines.Length == 1;
}

bool TNvx4SimpleBuffer::MeasureRange_AtLineStart(const TQkRange& AMeasureRange) const
{
    return Measure_CheckIndex(AMeasureRange) && IsFirstMeasureOfLine(AMeasureRange.StartIndex);
}

// ===========================================================================
// Bar numbers and meters
// ===========================================================================

QString TNvx4SimpleBuffer::GetBarNumberOfMeasure(int32_t AMeasureIndex) const
{
    if (!Measure_CheckIndex(AMeasureIndex))
        return QString();
    // A measure that has no place in a system has no entry in the long-rest numbering, so it shows
    // its own position in the buffer.
    if (System_GetSystemMeasureIndexFromMeasureIndex(AMeasureIndex) < 0)
        return Format("%d", AMeasureIndex + 1);
    // The number counts every measure a long rest before it stands for.
    const int32_t number = GetBarNumberWithLongRestFromMeasureIndex(AMeasureIndex) + 1;
    // With several parts, the measure's position in the buffer comes first and the number that the
    // parts share follows in brackets. Measure index 9 with five measures counted before it shows
    // as "10(6)"; with single parts throughout it shows as "6".
    return IsMultiParts() ? Format("%d(%d)", AMeasureIndex + 1, number) : Format("%d", number);
}

// Looks through the texts attached to the measure's symbols and stops at the first that is a long
// rest bar. RestCount is 0 whenever the answer is false and at least 1 when it is true, so it can
// be added to a count directly.
bool TNvx4SimpleBuffer::Measure_IsLongRest(int32_t AMeasure, int32_t& RestCount) const
{
    RestCount = 0;
    if (!Measure_CheckIndex(AMeasure))
        return false;
    const TQkRange& range = FLayout.MeasureInfoArray[AMeasure].BasicIndexRange;
    for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
        const TNvx4Symbol* symbol = Basic_GetSymbol(i);
        if (!symbol)
            continue;
        for (int32_t attach : symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments) {
            const auto* text = Attach_GetAttachText(attach);
            QString count;
            if (!text || !text->IsLongRestBar(count))
                continue;
            // The bar's number is its measure count; a bar without one stands for one measure.
            int32_t value = 0;
            // A count that can't be read, or one of 0 or less, becomes 1, so the measure still
            // moves the numbering on. A text of "8" gives 8; an empty one gives 1.
            RestCount = ABC_TextToInteger(count.trimmed(), value) && value > 0 ? value : 1;
            return true;
        }
    }
    return false;
}

int32_t TNvx4SimpleBuffer::GetMeasureCount_WithLongRest(const TQkRange& ASystemMeasureRange) const
{
    // Entry k is the number of measures counted before system measure k, so a difference of two
    // entries gives the measures between them. If system measure 1 is a long rest of 8, the array
    // may run 0, 1, 9, 10; the range 1..2 then gives 10 - 1 = 9.
    const std::vector<int32_t>& numbers = FLayout.BarNumberArray_WithLongRest;
    // One entry more than system measures: a range past them is invalid.
    if (!ASystemMeasureRange.IsValid() || ASystemMeasureRange.Length <= 0 ||
        ASystemMeasureRange.GetEndIndex() + 1 >= static_cast<int32_t>(numbers.size()))
        return 0;
    return numbers[ASystemMeasureRange.GetEndIndex() + 1] - numbers[ASystemMeasureRange.StartIndex];
}

// Gives the measures counted before this one, starting from 0; GetBarNumberOfMeasure adds the 1
// for display. Only a measure index outside the array answers -1.
int32_t TNvx4SimpleBuffer::GetBarNumberWithLongRestFromMeasureIndex(int32_t AMeasure) const
{
    if (!Measure_CheckIndex(AMeasure))
        return -1;
    const int32_t systemMeasure = System_GetSystemMeasureIndexFromMeasureIndex(AMeasure);
    const std::vector<int32_t>& numbers = FLayout.BarNumberArray_WithLongRest;
    // Both the first system measure and a measure without a system give 0 here. A caller that must
    // tell them apart has to ask for the system measure first, as GetBarNumberOfMeasure does.
    return systemMeasure > 0 && systemMeasure < static_cast<int32_t>(numbers.size()) ? numbers[systemMeasure] : 0;
}

// Answers the final meter of the measure that holds the symbol. A symbol outside any measure gives
// 4/4, unless the caller asks for the backward search, which takes the meter of the music before
// it.
TrecNvx4Meter TNvx4SimpleBuffer::GetFinalMeterFromBasicIndex(int32_t ABasicIndex, bool bBackwardSearchWhenReturn) const
{
    const int32_t measure = GetMeasureIndexFromBasicIndex(ABasicIndex);
    if (measure >= 0)
        return FLayout.MeasureInfoArray[measure].Meter_Final;
    if (bBackwardSearchWhenReturn && ABasicIndex >= 0) {
        // Starting no later than the last symbol lets an index past the end of the buffer work as
        // well. With returns at 7 and 8, a request for 8 passes over 7 and takes the measure of
        // symbol 6.
        for (int32_t i = std::min(ABasicIndex - 1, Basic_GetLast()); i >= 0; --i) {
            if (Basic_IsReturn(i))
                continue;
            // The nearest symbol that is not a return settles the answer. If it lies in no measure
            // either, the result is 0/0 and the search goes no further back.
            return Measure_GetFinalMeter(GetMeasureIndexFromBasicIndex(i));
        }
    }
    return TrecNvx4Meter::Create(4, 4);
}

TrecNvx4Meter TNvx4SimpleBuffer::GetMeterFromMeasureIndex_ByScan(const TrecNvx4Meter& InitMeter,
                                                                 int32_t AMeasureIndex) const
{
    TrecNvx4Meter meter = InitMeter;
    if (!Measure_CheckIndex(AMeasureIndex))
        return meter;
    const TQkRange& range = FLayout.MeasureInfoArray[AMeasureIndex].BasicIndexRange;
    // The scan starts one symbol early because a meter change can sit on the barline that closes
    // the measure before, and it then applies to this one.
    const int32_t before = range.StartIndex - 1;
    const int32_t last = range.GetEndIndex();
    for (int32_t i = Basic_FindNextChange(before, last); i >= 0; i = Basic_FindNextChange(i + 1, last)) {
        TrecNvx4Meter change;
        if (!Basic_WithMeterChange(i, change))
            continue;
        // A change on a barline belongs to the measure after it. For a measure 20..27 with 3/4 on
        // the barline at 19 and 2/4 on the closing barline at 27, the answer is 3/4. If the
        // measure opens a line, the change at 19 is not taken and InitMeter stands until a change
        // inside the measure. Of several changes that count, the last wins.
        if (i == before ? !IsFirstMeasureOfLine(AMeasureIndex) && Basic_IsBarline(i)
                        : !(i == last && Basic_IsBarline(i)))
            meter = change;
    }
    return meter;
}

// ===========================================================================
// Songs, paragraphs, pages and systems
// ===========================================================================

int32_t TNvx4SimpleBuffer::SectionInfo_IndexOf_FromBasicIndex(int32_t ABasicIndex) const
{
    return IndexOfRangeHolding(FLayout.SectionInfoArray, ABasicIndex,
                               [](const TrecNvx4SectionInfoItem& AItem) { return AItem.BasicIndexRange; });
}

bool TNvx4SimpleBuffer::SectionInfo_SongIsMultiPart(int32_t ASongIndex) const
{
    if (ASongIndex < 0 || ASongIndex >= SectionInfo_GetCount())
        return false;
    const TQkRange& systems = FLayout.SectionInfoArray[ASongIndex].SystemLineIndexRange;
    // The emptiness test is part of the loop's condition, so a song without systems runs no pass
    // and answers false.
    for (int32_t s = systems.StartIndex; systems.IsNonEmpty() && s <= systems.GetEndIndex(); ++s) {
        const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(s);
        if (system && system->IsMultiParts())
            return true;
    }
    return false;
}

bool TNvx4SimpleBuffer::Paragraph_CheckIndex(int32_t AParagraphIndex) const
{
    return AParagraphIndex >= 0 && AParagraphIndex < static_cast<int32_t>(FLayout.ParagraphInfoArray.size());
}

// The line is checked before the search, so an index past the last line can't match a paragraph
// range.
int32_t TNvx4SimpleBuffer::GetParagraphIndexFromLineIndex(int32_t ALineIndex) const
{
    if (!Line_CheckIndex(ALineIndex))
        return -1;
    return IndexOfRangeHolding(FLayout.ParagraphInfoArray, ALineIndex,
                               [](const TrecNvx4ParagraphInfoItem& AItem) { return AItem.LineIndexRange; });
}

int32_t TNvx4SimpleBuffer::GetParagraphIndexFromBasicIndex(int32_t ABasicIndex) const
{
    return IndexOfRangeHolding(FLayout.ParagraphInfoArray, ABasicIndex,
                               [](const TrecNvx4ParagraphInfoItem& AItem) { return AItem.BasicIndexRange; });
}

TrecNvx4SymbolReturnPrivateOptions TNvx4SimpleBuffer::Paragraph_GetPrivateOptions(int32_t AParagraphIndex) const
{
    return Paragraph_CheckIndex(AParagraphIndex) ? FLayout.ParagraphInfoArray[AParagraphIndex].Options
                                                 : TrecNvx4SymbolReturnPrivateOptions();
}

// Always writes Indent, including values too small to count, so a caller must look at the answer
// before using it. The size is compared without its sign, which makes a negative indent count as
// well.
bool TNvx4SimpleBuffer::Paragraph_IsWithIndent(int32_t AParagraphIndex, float& Indent) const
{
    Indent =
        Paragraph_CheckIndex(AParagraphIndex) ? FLayout.ParagraphInfoArray[AParagraphIndex].Options.IndentValue : 0;
    return std::fabs(Indent) >= IndentEps;
}

float TNvx4SimpleBuffer::Paragraph_GetRealIndentValue(int32_t AParagraphIndex) const
{
    if (!Paragraph_CheckIndex(AParagraphIndex))
        return 0;
    // The position is taken from the paragraph's first symbol as laid out, so the result is
    // meaningful once positions are set, and it can be negative when the symbol stands left of the
    // margin.
    const TNvx4Symbol* first = Basic_GetSymbol(FLayout.ParagraphInfoArray[AParagraphIndex].BasicIndexRange.StartIndex);
    return first ? first->GetPos().X - GetDocOptions().Param_Paper.MarginLeft : 0;
}

int32_t TNvx4SimpleBuffer::Paragraph_GetLastLineIndex(int32_t AParagraphIndex) const
{
    if (!Paragraph_CheckIndex(AParagraphIndex))
        return -1;
    const TQkRange& lines = FLayout.ParagraphInfoArray[AParagraphIndex].LineIndexRange;
    return lines.IsNonEmpty() ? lines.GetEndIndex() : -1;
}

TQkRange TNvx4SimpleBuffer::Page_GetLineIndexRange(int32_t APageIndex) const
{
    if (APageIndex < 0 || APageIndex >= static_cast<int32_t>(FLayout.PageRangeArray.size()))
        return TQkRange::Invalid();
    return FLayout.PageRangeArray[APageIndex];
}

int32_t TNvx4SimpleBuffer::GetPageIndexFromLineIndex(int32_t ALineIndex) const
{
    if (!Line_CheckIndex(ALineIndex))
        return -1;
    // A page's entry is itself a range of line indexes, so the getter hands the item back
    // unchanged.
    return IndexOfRangeHolding(FLayout.PageRangeArray, ALineIndex, [](const TQkRange& ARange) { return ARange; });
}

// Goes from symbol to line to page. A failed line lookup gives -1, which the page lookup turns
// into -1 again, so no test is needed between the two.
int32_t TNvx4SimpleBuffer::GetPageIndexFromBasicIndex(int32_t ABasicIndex) const
{
    return GetPageIndexFromLineIndex(GetLineIndexFromBasicIndex(ABasicIndex));
}

// True as soon as one system anywhere in the buffer has several parts; SectionInfo_SongIsMultiPart
// asks the same of a single song. It scans the systems on each call, so a loop should keep the
// answer.
bool TNvx4SimpleBuffer::IsMultiParts() const
{
    return std::any_of(FLayout.SystemLineInfoArray.begin(), FLayout.SystemLineInfoArray.end(),
                       [](const TrecNvx4SystemLineInfoItem& ASystem) { return ASystem.IsMultiParts(); });
}

int32_t TNvx4SimpleBuffer::System_GetSystemLineIndexFromLineIndex(int32_t ALineIndex) const
{
    if (!Line_CheckIndex(ALineIndex))
        return -1;
    return IndexOfRangeHolding(FLayout.SystemLineInfoArray, ALineIndex,
                               [](const TrecNvx4SystemLineInfoItem& AItem) { return AItem.LineIndexRange; });
}

// The pointer leads into the layout's own array, so it must not be kept across a change to that
// array.
const TrecNvx4SystemLineInfoItem* TNvx4SimpleBuffer::System_GetLineInfoPtr(int32_t ASystemLineIndex) const
{
    if (ASystemLineIndex < 0 || ASystemLineIndex >= static_cast<int32_t>(FLayout.SystemLineInfoArray.size()))
        return nullptr;
    return &FLayout.SystemLineInfoArray[ASystemLineIndex];
}

// System measure k of a system is measure k of each of its parts.
int32_t TNvx4SimpleBuffer::System_GetSystemMeasureIndexFromMeasureIndex(int32_t AMeasureIndex) const
{
    const int32_t line = GetLineIndexFromMeasureIndex(AMeasureIndex);
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(System_GetSystemLineIndexFromLineIndex(line));
    // A measure without a line gives line -1, which finds no system and ends here, before line is
    // used as an index below.
    if (!system || system->GetPartIndex(line) < 0)
        return -1;
    // The measure's offset within its line is its offset within the system. If a system has
    // measures 4..7 and its two part lines hold measures 8..11 and 12..15, then measures 9 and 13
    // both have offset 1 and both give 5.
    const int32_t offset = AMeasureIndex - FLayout.LineInfoArray[line].MeasureIndexRange.StartIndex;
    // A part line may hold more measures than the system counts. The surplus has no system
    // measure, and without this test it would be given one that belongs to the next system.
    if (offset < 0 || offset >= system->MeasureIndexRange_System.Length)
        return -1;
    return system->MeasureIndexRange_System.StartIndex + offset;
}

TQkRange TNvx4SimpleBuffer::System_GetSystemLineRangeFromLineIndexRange(const TQkRange& ALineIndexRange) const
{
    if (!Line_CheckIndex(ALineIndexRange))
        return TQkRange::Invalid();
    int32_t first = -1;
    for (int32_t line = ALineIndexRange.StartIndex; first < 0 && line <= ALineIndexRange.GetEndIndex(); ++line)
        first = System_GetSystemLineIndexFromLineIndex(line);
    int32_t last = -1;
    for (int32_t line = ALineIndexRange.GetEndIndex(); last < 0 && line >= ALineIndexRange.StartIndex; --line)
        last = System_GetSystemLineIndexFromLineIndex(line);
    return TQkRange::Create2_IfFound(first, last);
}

TQkRange TNvx4SimpleBuffer::System_GetSystemMeasureRangeFromMeasureRange(const TQkRange& AMeasureRange) const
{
    if (!Measure_CheckIndex(AMeasureRange))
        return TQkRange::Invalid();
    return TQkRange::Create2_IfFound(System_GetSystemMeasureIndexFromMeasureIndex(AMeasureRange.StartIndex),
                     System_GetSystemMeasureIndexFromMeasureIndex(AMeasureRange.GetEndIndex()));
}
