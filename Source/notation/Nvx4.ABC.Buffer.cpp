/*
 * Turns the text of a score document into typed records, section by section, and answers queries
 * and clean-up requests on the result. The constructor does the parsing: it adjusts the line
 * breaks, finds line and comment ranges, gives each line a type, derives the lines of each section
 * and then scans the sections by those types. Attachments differ, as their items are parsed while
 * the lines are typed. Ranges are positions in FABCText, so edits are handed out as replacement
 * items and the text stays as it is. The static functions at the end build documents from plain
 * lists of lines.
 */
#include "Nvx4.ABC.Buffer.h"

#include "MyUtils.FineTimer.h"
#include "MyUtils.Windows.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.ABC.Keywords.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Voice section record

void TrecNvx4ABCParseInfo_Section_Voice::AddItem(PNvx4ABCParseInfo_BasicSymbol AItem)
{
    // Null records and those without a valid header are dropped here, so later code can
    // dereference what is in Buffer.
    if (AItem && AItem->Header.IsValid()) {
        // The count is taken before the push, when it equals the index the record is about to get:
        // with 5 records present, the new one is noted as 5. After the push it would point one too
        // far.
        if (!ParseRecord_Settle(*AItem))
            RecordsToDestroy.push_back(GetCount());
        Buffer.push_back(std::move(AItem));
    }
}

void TrecNvx4ABCParseInfo_Section_Voice::Clear()
{
    ClearRanges();
    PrefixRange.SetToInvalid();
    FreeRecords();
}

// RecordsToDestroy holds indexes into Buffer, so the two are handled together. Indexes left over
// from one scan would point at unrelated records of the next.
void TrecNvx4ABCParseInfo_Section_Voice::FreeRecords()
{
    ParseRecords_Free(Buffer, RecordsToDestroy);
    RecordsToDestroy.clear();
}

// ---------------------------------------------------------------------------
// Scanning

namespace {

constexpr int FineTimerIndex = 0;

// The start type of each section's name line, in TNvx4ABCSectionType order.
constexpr TNvx4ABCLineType SectionStartTypes[ABCSectionTypeCount] = {
    altSectionOptions_Start, altSectionFonts_Start,       altSectionTitle_Start, altSectionVoice_Start,
    altSectionLyrics_Start,  altSectionAttachments_Start, altSectionPage_Start};

// The unknown start type is included although SectionStartTypes has no entry for it. A name line
// that is not recognised therefore still ends the section before it, but its lines go to none of
// the known sections.
bool IsSectionStartType(TNvx4ABCLineType AType)
{
    switch (AType) {
    case altSectionOptions_Start:
    case altSectionFonts_Start:
    case altSectionTitle_Start:
    case altSectionVoice_Start:
    case altSectionLyrics_Start:
    case altSectionAttachments_Start:
    case altSectionPage_Start:
    case altSectionUnknown_Start:
        return true;
    default:
        return false;
    }
}

// An option line read without storing its values.
bool ReadOptionItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_OptionItem& Item,
                    int32_t& EndIndex)
{
    return ABC_ParseOptionItem(Text, Range, Item, true, EndIndex);
}

// Whether the segment reads as one item of the reader's kind; the item is not kept.
template <typename TItem, typename TReadItem>
bool ReadsAsItem(const QString& Text, const TQkRange& ASegment, TReadItem AReadItem)
{
    // Where the item ends is dropped along with the item, so text behind it does not change the
    // answer.
    TItem item;
    int32_t end = -1;
    return AReadItem(Text, ASegment, item, end);
}

bool IsVoicePrefixAt(const QString& Text, const TQkRange& ASegment)
{
    // The length is tested first, so a segment shorter than two characters is not indexed.
    return ASegment.Length >= 2 && (Text[ASegment.StartIndex] == u'V' || Text[ASegment.StartIndex] == u'v') &&
           Text[ASegment.StartIndex + 1] == u':';
}

} // namespace

// The order matters. Ranges are positions in the adjusted text, so the line breaks are settled
// before anything is measured. Scan_OverAll supplies the line types and section ranges that the
// section scans below go by, and it also reads the attachments that ScanSection_Attachments merely
// sorts out.
TNvx4ABCBuffer::TNvx4ABCBuffer(const QString& AABCText, THeapSlabReserve* ASlabReserve)
    : FSlabReserve(ASlabReserve), FRecordPool(ASlabReserve)
{
    TQkFineTimer::Pause_Enter(FineTimerIndex, QStringLiteral("Enter-ABCBuffer.Create"));
    FABCText = ABC_AdjustLineBreak(AABCText);
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("ABC_AdjustLineBreak"));
    Scan_OverAll();
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("ABCBuffer.Scan_OverAll"));
    ScanSection_Options();
    ScanSection_Fonts();
    ScanSection_Title();
    ScanSection_Voice();
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("ABCBuffer.ScanVoice"));
    ScanSection_Lyrics();
    ScanSection_Attachments();
    ScanSection_Page();
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("ABCBuffer.ScanOver"));
    TQkFineTimer::Pause_Exit(FineTimerIndex, QStringLiteral("Exit-ABCBuffer.Create"));
}

// Each step feeds on the ones before it: the non-comment ranges need both the lines and the
// comments, the line types need the non-comment ranges, and the section ranges need the line
// types.
void TNvx4ABCBuffer::Scan_OverAll()
{
    ABC_Scan_GetLineRanges(FABCText, true, LineRangeArray);
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("GetLineRangeArray"));
    ABC_Scan_GetCommentRangeArray(FABCText, CommentRangeArray);
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("GetCommentRangeArray"));
    ABC_Scan_GetNonCommentRanges(LineRangeArray, CommentRangeArray, FABCText, NonCommentRangesArrayArray);
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("GetNonCommentRangeArray"));
    GetAllLinesType();
    ComputeSectionLineRanges();
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("GetLineType"));
}

QString TNvx4ABCBuffer::GetABCTextFromRange(const TQkRange& ARange) const
{
    return ABC_GetTextOfNonEmptyRange(FABCText, ARange);
}

QString TNvx4ABCBuffer::GetABCTextOfLine(int32_t ALineIndex) const
{
    return CheckLineIndex(ALineIndex) ? GetABCTextFromRange(LineRangeArray[ALineIndex]) : QString();
}

int32_t TNvx4ABCBuffer::GetLineIndexFromPos(int32_t APos) const
{
    int32_t row = -1, col = 0;
    GetRowColFromPos(APos, row, col);
    return row;
}

bool TNvx4ABCBuffer::GetRowColFromPos(int32_t APos, int32_t& Row, int32_t& Col) const
{
    const bool bEndsWithCR = !FABCText.isEmpty() && FABCText.back() == u'\r';
    return ABC_Scan_PosToLineIndex(LineRangeArray, APos, bEndsWithCR, Row, Col);
}

// The first stretch of the line outside comments, or an invalid range when the line does not exist
// or has none. Items and prefixes are read from this stretch alone, so an item cut in two by a
// comment is read only up to the comment.
TQkRange TNvx4ABCBuffer::FirstSegment(int32_t ALineIndex) const
{
    if (!CheckLineIndex(ALineIndex) || NonCommentRangesArrayArray[ALineIndex].empty())
        return TQkRange::Invalid();
    return NonCommentRangesArrayArray[ALineIndex].front();
}

bool TNvx4ABCBuffer::LineWithCommnet(int32_t LineIndex) const
{
    if (!CheckLineIndex(LineIndex))
        return false;
    const TQkRange& line = LineRangeArray[LineIndex];
    // Comments are in text order: only those that start before the line end can touch it.
    const auto it = std::lower_bound(CommentRangeArray.begin(), CommentRangeArray.end(), line.StartIndex,
                                     [](const TQkRange& c, int32_t start) { return c.GetEndIndex() < start; });
    // The search skips comments that end before the line starts: with comments at 5 to 9 and 20 to
    // 30 and a line at 12 to 25, it lands on the second. If that one starts behind the line, the
    // later ones do too, so one test is enough. A comment running over several lines counts for
    // each line it touches.
    return it != CommentRangeArray.end() && it->IntersectsWith(line);
}

bool TNvx4ABCBuffer::LineWithNonCommnet(int32_t LineIndex) const
{
    if (!CheckLineIndex(LineIndex))
        return false;
    // Segments of blanks do not count, so a line with a comment and some spaces has no text of its
    // own.
    for (const auto& segment : NonCommentRangesArrayArray[LineIndex])
        if (segment.IsNonEmpty() && !ABC_RangeIsBlank(FABCText, segment))
            return true;
    return false;
}

bool TNvx4ABCBuffer::LineIsOptionItem(int32_t ALineIndex) const
{
    return ReadsAsItem<TrecNvx4ABCParseInfo_OptionItem>(FABCText, FirstSegment(ALineIndex), ReadOptionItem);
}

bool TNvx4ABCBuffer::LineIsFontItem(int32_t ALineIndex) const
{
    return ReadsAsItem<TrecNvx4ABCParseInfo_FontInfo>(FABCText, FirstSegment(ALineIndex), ABC_Parse_FontItem);
}

bool TNvx4ABCBuffer::LineIsTitleItem(int32_t ALineIndex) const
{
    return ReadsAsItem<TrecNvx4ABCParseInfo_TitleItem>(FABCText, FirstSegment(ALineIndex), ABC_Parse_TitleItem);
}

// GetAllLinesType does not ask this question; it uses ReadAttachmentsLine, which answers it and
// keeps the item in one go.
bool TNvx4ABCBuffer::LineIsAttachmentsItem(int32_t ALineIndex) const
{
    using TRead = bool (*)(const QString&, const TQkRange&, TrecNvx4AttachmentsItemWithParseInfo&, int32_t&);
    // The cast fixes one signature, so the template argument can be deduced even where the
    // function's name is overloaded.
    return ReadsAsItem<TrecNvx4AttachmentsItemWithParseInfo>(FABCText, FirstSegment(ALineIndex),
                                                             static_cast<TRead>(ABC_Parse_AttachmentsItem));
}

bool TNvx4ABCBuffer::LineIsPageItem(int32_t ALineIndex) const
{
    return ReadsAsItem<TrecNvx4SectiontItemWithParseInfo_Page>(FABCText, FirstSegment(ALineIndex), ABC_Parse_PageItem);
}

bool TNvx4ABCBuffer::WithPrefix_Voice(int32_t ALineIndex) const
{
    const TQkRange segment = FirstSegment(ALineIndex);
    // Within the voice section the prefix must fill the whole segment: "V:" counts, while "V:C"
    // stays an ordinary line of symbols. GetLineTypeFromPrefix, used for lines before any section,
    // accepts both.
    return segment.Length == 2 && IsVoicePrefixAt(FABCText, segment);
}

bool TNvx4ABCBuffer::WithPrefix_Lyrics(int32_t ALineIndex) const
{
    return ReadsAsItem<TrecNvx4LyricVersePrefix_WithParseInfo>(FABCText, FirstSegment(ALineIndex),
                                                              ABC_Parse_LyricVersePrefix);
}

// A name line holds a dot followed by letters or digits and nothing else outside comments: ".ab1"
// qualifies, "." and ".a b" do not. SectionNameRange is set for names that are not known as well,
// and stays invalid for lines that are no name line.
TNvx4ABCLineType TNvx4ABCBuffer::GetLineTypeFromSectionName(int32_t ALineIndex, TQkRange& SectionNameRange) const
{
    SectionNameRange.SetToInvalid();
    if (LineIsEmpyOrComment(ALineIndex))
        return altEmptyOrComment;
    const auto& segments = NonCommentRangesArrayArray[ALineIndex];
    // The early return above must have caught the lines without segments, since front() on an
    // empty list is undefined.
    const TQkRange segment = segments.front();
    // The name must be the only text outside comments on its line.
    for (size_t k = 1; k < segments.size(); ++k)
        if (segments[k].IsNonEmpty())
            return altSectionNone;
    if (!segment.IsNonEmpty() || FABCText[segment.StartIndex] != u'.' || segment.Length < 2 ||
        !ABC_RangeIsLetterOrDigit(FABCText, TQkRange::Create(segment.StartIndex + 1, segment.Length - 1)))
        return altSectionNone;
    SectionNameRange = segment;
    // The position in the name list picks the entry of SectionStartTypes, so both must keep the
    // order of TNvx4ABCSectionType.
    const QStringList& names = ABC_SectionNames();
    for (int i = 0; i < ABCSectionTypeCount; ++i)
        if (ABC_SameTextAtRange(FABCText, segment, names[i]))
            return SectionStartTypes[i];
    return altSectionUnknown_Start;
}

TNvx4LinePrefixType TNvx4ABCBuffer::GetLineTypeFromPrefix(int32_t ALineIndex, TQkRange& PrefixRange) const
{
    PrefixRange.SetToInvalid();
    const TQkRange segment = FirstSegment(ALineIndex);
    if (!segment.IsNonEmpty())
        return nlptNone;
    if (IsVoicePrefixAt(FABCText, segment)) {
        // The range covers just the two characters of the prefix, whatever follows on the line.
        PrefixRange = TQkRange::Create(segment.StartIndex, 2);
        return nlptVoice;
    }
    TrecNvx4LyricVersePrefix_WithParseInfo prefix;
    int32_t end = -1;
    if (ABC_Parse_LyricVersePrefix(FABCText, segment, prefix, end)) {
        PrefixRange = TQkRange::Create2(segment.StartIndex, end);
        return nlptLyrics;
    }
    return nlptNone;
}

TNvx4ABCLineType TNvx4ABCBuffer::GetLineTypeFromLinePrefixType(TNvx4LinePrefixType APrefixType)
{
    switch (APrefixType) {
    case nlptVoice: return altSectionNone_PrefixVoice_Start;
    case nlptLyrics: return altSectionNone_LyricsPrefix_Start;
    default: return altSectionNone_PrefixNone;
    }
}

TNvx4ABCLineType TNvx4ABCBuffer::GetLineType(int32_t ALineIndex) const
{
    return CheckLineIndex(ALineIndex) ? LineTypeArray[ALineIndex] : altEmptyOrComment;
}

// Works in two passes over the lines. The first settles which section a line stands in; the second
// refines the continue lines into items and prefix lines by trying to read them. A line that does
// not read as an item keeps its continue type and is passed over by the item scans.
void TNvx4ABCBuffer::GetAllLinesType()
{
    const int32_t count = GetABCLinesCount();
    LineTypeArray.assign(count, altEmptyOrComment);
    // Attachment items are stored by the second pass below, so they are emptied here and not in
    // ScanSection_Attachments.
    Section_Attachments.Buffer.clear();
    FAttachmentsItemsRead.clear();

    // 1. Name lines, blank lines, and ordinary lines as continue lines of the
    //    section they stand in.
    TNvx4ABCLineType current = altSectionNone;
    for (int32_t i = 0; i < count; ++i) {
        TQkRange nameRange;
        const TNvx4ABCLineType t = GetLineTypeFromSectionName(i, nameRange);
        if (IsSectionStartType(t)) {
            current = t;
            LineTypeArray[i] = t;
        } else if (t == altSectionNone && current != altSectionNone) {
            // Relies on the enum listing each section's continue type directly after its start
            // type. A value put between the two would give such lines the wrong type without any
            // error. Blank and comment lines do not come here and keep altEmptyOrComment.
            LineTypeArray[i] = static_cast<TNvx4ABCLineType>(current + 1);
        } else {
            LineTypeArray[i] = t;
        }
    }
    // Has to stand between the passes: it counts the continue lines, which the first pass assigns
    // and the second turns into items.
    ReserveAttachmentsItems();

    // 2.-4. Item lines and prefix lines.
    bool bVoicePrefixSeen = false;
    // These flags are not reset at a name line. Once a prefix has been met, the later lines
    // without one count as its continuation.
    bool bLyricsPrefixSeen = false;
    for (int32_t i = 0; i < count; ++i) {
        // A reference, so the assignments in the cases below change LineTypeArray itself.
        TNvx4ABCLineType& t = LineTypeArray[i];
        switch (t) {
        case altSectionOptions_Continue:
            if (LineIsOptionItem(i))
                t = altSectionOptions_Item;
            break;
        case altSectionFonts_Continue:
            if (LineIsFontItem(i))
                t = altSectionFonts_Item;
            break;
        case altSectionTitle_Continue:
            if (LineIsTitleItem(i))
                t = altSectionTitle_Item;
            break;
        case altSectionAttachments_Continue:
            if (ReadAttachmentsLine(i))
                t = altSectionAttachments_Item;
            break;
        case altSectionPage_Continue:
            if (LineIsPageItem(i))
                t = altSectionPage_Item;
            break;
        case altSectionVoice_Continue:
            if (WithPrefix_Voice(i)) {
                t = altSectionVoice_Prefix_Start;
                bVoicePrefixSeen = true;
            } else if (bVoicePrefixSeen) {
                t = altSectionVoice_Prefix_Continue;
            }
            break;
        case altSectionLyrics_Continue:
            if (WithPrefix_Lyrics(i)) {
                t = altSectionLyrics_Prefix_Start;
                bLyricsPrefixSeen = true;
            } else if (bLyricsPrefixSeen) {
                t = altSectionLyrics_Prefix_Continue;
            }
            break;
        case altSectionNone: {
            // 5. Lines before any section.
            TQkRange prefixRange;
            // Such a line is typed by its own prefix alone; what the lines above it had plays no
            // part.
            t = GetLineTypeFromLinePrefixType(GetLineTypeFromPrefix(i, prefixRange));
            break;
        }
        default:
            break;
        }
    }
}

// Finds one run of lines per section: from its name line to the line before the next name line of
// another kind, or to the end of the text. A section whose name does not occur gets an invalid
// range.
void TNvx4ABCBuffer::ComputeSectionLineRanges()
{
    const int32_t count = GetABCLinesCount();
    for (int s = 0; s < ABCSectionTypeCount; ++s) {
        TQkRange range = TQkRange::Invalid();
        enum { Before, Open, Closed } state = Before;
        for (int32_t i = 0; i < count; ++i) {
            const TNvx4ABCLineType t = LineTypeArray[i];
            if (!IsSectionStartType(t))
                continue;
            if (t == SectionStartTypes[s]) {
                if (state != Closed) {
                    range = TQkRange::Create(i, 1);
                    state = Open;
                }
            } else if (state == Open) {
                range.SetEndIndex(i - 1);
                state = Closed;
            }
        }
        if (state == Open)
            range.SetEndIndex(count - 1);
        FSectionLineRanges[s] = range;
    }
}

TQkRange TNvx4ABCBuffer::GetSectionLineIndexRange(TNvx4ABCSectionType Section) const
{
    return FSectionLineRanges[Section];
}

// The span of what the scans read, from the section's name to its last item. Comments and blank
// lines after that item lie outside it, unlike in the line range.
TQkRange TNvx4ABCBuffer::GetSectionABCTextRange(TNvx4ABCSectionType Section) const
{
    switch (Section) {
    case astOptions: return Section_Options.ABCTextRange_All;
    case astFonts: return Section_Fonts.ABCTextRange_All;
    case astTitle: return Section_Title.ABCTextRange_All;
    case astVoice: return Section_Voice.ABCTextRange_All;
    case astWords: return Section_Lyrics.ABCTextRange_All;
    case astAttachments: return Section_Attachments.ABCTextRange_All;
    case astPage: return Section_Page.ABCTextRange_All;
    }
    return TQkRange::Invalid();
}

// Names that are not known do not count, since SectionStartTypes leaves them out. A text whose one
// name line is unknown is still treated as a text without sections.
bool TNvx4ABCBuffer::NoKeyWord() const
{
    for (auto t : LineTypeArray)
        for (auto start : SectionStartTypes)
            if (t == start)
                return false;
    return true;
}

int32_t TNvx4ABCBuffer::GetLastNonEmptyLine_Section(TNvx4ABCSectionType Section) const
{
    const TQkRange range = GetSectionLineIndexRange(Section);
    if (range.IsInvalidOrEmpty())
        return -1;
    for (int32_t i = range.GetEndIndex(); i >= range.StartIndex; --i)
        if (LineIsNonEmpy(i))
            return i;
    return -1;
}

// The shared walk over a section's lines: AReadItem parses the first segment of an item line and
// AAddItem stores the result in ARecord. The items are parsed a second time here, because the line
// typing threw its own away; attachments avoid this by passing a reader that just looks up the
// stored end.
template <typename TItem, typename TSection, typename TReadItem, typename TAddItem>
void TNvx4ABCBuffer::ScanItemSection(TNvx4ABCSectionType ASection, TNvx4ABCLineType AItemType, TSection& ARecord,
                                     TReadItem AReadItem, TAddItem AAddItem)
{
    const TQkRange lines = GetSectionLineIndexRange(ASection);
    ARecord.ABCTextRange_Line = lines;
    if (lines.IsInvalidOrEmpty())
        return;
    for (int32_t i = lines.StartIndex; i <= lines.GetEndIndex(); ++i) {
        const TNvx4ABCLineType t = LineTypeArray[i];
        if (t == SectionStartTypes[ASection]) {
            TQkRange nameRange;
            GetLineTypeFromSectionName(i, nameRange);
            ARecord.ABCTextRange_SectionName = nameRange;
            // The range starts anew at the name and grows with the items read after it. A
            // section's line range holds its name line first and no second one, so nothing
            // gathered before is lost.
            ARecord.ABCTextRange_All = nameRange;
        } else if (t == AItemType) {
            const TQkRange segment = FirstSegment(i);
            TItem item;
            int32_t end = -1;
            if (AReadItem(FABCText, segment, item, end)) {
                AAddItem(item); // may move the item away
                // Runs to where the reader stopped, not to the end of the segment, so unread text
                // behind an item stays outside.
                ARecord.ExtendAll(TQkRange::Create2(segment.StartIndex, end));
            }
        }
    }
}

void TNvx4ABCBuffer::ScanSection_Options()
{
    Section_Options.Clear();
    ScanItemSection<TrecNvx4ABCParseInfo_OptionItem>(
        astOptions, altSectionOptions_Item, Section_Options, ReadOptionItem,
        [this](const auto& item) { Section_Options.AddItem(item); });
}

void TNvx4ABCBuffer::ScanSection_Fonts()
{
    Section_Fonts.Clear();
    ScanItemSection<TrecNvx4ABCParseInfo_FontInfo>(astFonts, altSectionFonts_Item, Section_Fonts, ABC_Parse_FontItem,
                                                   [this](const auto& item) { Section_Fonts.AddItem(item); });
}

void TNvx4ABCBuffer::ScanSection_Title()
{
    Section_Title.SetToDefault();
    ScanItemSection<TrecNvx4ABCParseInfo_TitleItem>(
        astTitle, altSectionTitle_Item, Section_Title, ABC_Parse_TitleItem,
        [this](const auto& item) { Section_Title.AddItem(item.Value, item.TokenItems); });
}

// Room for an item on every line of the attachments section: the items
// are read in their place, and a score may hang thousands of them.
void TNvx4ABCBuffer::ReserveAttachmentsItems()
{
    const auto lines = static_cast<size_t>(
        std::count(LineTypeArray.begin(), LineTypeArray.end(), altSectionAttachments_Continue));
    Section_Attachments.Buffer.reserve(lines);
    FAttachmentsItemsRead.reserve(lines);
}

// The item is parsed directly in its slot in the buffer, and the slot is taken back when the line
// does not read. The two arrays must stay in step: entry k of FAttachmentsItemsRead gives the line
// and end of item k.
bool TNvx4ABCBuffer::ReadAttachmentsLine(int32_t ALineIndex)
{
    auto& items = Section_Attachments.Buffer;
    int32_t end = -1;
    if (!ABC_Parse_AttachmentsItem(FABCText, FirstSegment(ALineIndex), items.emplace_back(), end)) {
        items.pop_back();
        return false;
    }
    FAttachmentsItemsRead.push_back({ALineIndex, end});
    return true;
}

void TNvx4ABCBuffer::ScanSection_Attachments()
{
    // The line types read the items in line order; those of the section's
    // lines lie together, and the others (of a second section of the name)
    // are dropped.
    Section_Attachments.ClearRanges();
    // The ranges alone were cleared above. Emptying the whole section here would lose the items
    // that were read with the line types.
    const TQkRange lines = GetSectionLineIndexRange(astAttachments);
    const auto& read = FAttachmentsItemsRead;
    const size_t first = static_cast<size_t>(
        std::partition_point(read.begin(), read.end(),
                             [&](const TAttachmentsItemRead& AItem) { return AItem.Line < lines.StartIndex; }) -
        read.begin());
    size_t next = first;
    // Stands in for a reader: ScanItemSection calls it once per item line in line order, which is
    // the order of the recorded ends, so next moves along with it. Afterwards next is one past the
    // section's last item, 4 in the example above.
    const auto takeEnd = [&](const QString&, const TQkRange&, int32_t&, int32_t& AEnd) {
        AEnd = read[next++].End;
        return true;
    };
    // The item type is a mere placeholder and adding does nothing, as the items are already in the
    // buffer. What the walk contributes is the name range and the extent of the section.
    ScanItemSection<int32_t>(astAttachments, altSectionAttachments_Item, Section_Attachments, takeEnd,
                             [](int32_t&) {});
    auto& items = Section_Attachments.Buffer;
    // The tail goes first: removing the front would shift the items and make next point too far.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(next), items.end());
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first));
    // Swapping with an empty vector gives the memory back, which clear() alone would not do.
    std::vector<TAttachmentsItemRead>().swap(FAttachmentsItemsRead);
}

void TNvx4ABCBuffer::ScanSection_Page()
{
    Section_Page.Clear();
    ScanItemSection<TrecNvx4SectiontItemWithParseInfo_Page>(
        astPage, altSectionPage_Item, Section_Page, ABC_Parse_PageItem,
        [this](const auto& item) { Section_Page.AddItem(item); });
}

// Splits the segment at blanks and then takes symbols off the front of each token until it is used
// up, so symbols written without a blank between them become separate records. In a token at 10 to
// 14 whose first symbol ends at 11, the next read starts at 12.
void TNvx4ABCBuffer::ScanVoiceSegment(const TQkRange& ASegment, TRangeArray& ATokens)
{
    ABC_SplitRangeByBlanks(FABCText, ASegment, true, ATokens);
    for (const TQkRange& token : ATokens) {
        int32_t pos = token.StartIndex;
        while (pos <= token.GetEndIndex()) {
            int32_t end = -1;
            PNvx4ABCParseInfo_BasicSymbol record =
                ABC_ParseBasicSymbol(FABCText, TQkRange::Create2(pos, token.GetEndIndex()), end);
            // An end before pos would keep the loop from advancing. Since end starts at -1, a
            // reader that does not set it also stops here. The next token is still read.
            if (!record || end < pos)
                break; // the rest of the token reads as nothing
            // Done before the record is moved into the section, and with the positions, so nothing
            // is taken from the record afterwards.
            Section_Voice.ExtendAll(TQkRange::Create2(pos, end));
            Section_Voice.AddItem(std::move(record));
            pos = end + 1;
        }
    }
}

void TNvx4ABCBuffer::ScanSection_Voice()
{
    Section_Voice.Clear();
    const TQkRange lines = GetLineIndexRange_SectionVoice();
    Section_Voice.ABCTextRange_Line = lines;
    if (lines.IsInvalidOrEmpty())
        return;
    // Held for the whole loop, in which ABC_ParseBasicSymbol makes the records.
    TNvx4ParseRecordPool::TScope pool(FRecordPool);
    TRangeArray tokens; // one array for every segment: it keeps its room
    for (int32_t i = lines.StartIndex; i <= lines.GetEndIndex(); ++i) {
        switch (LineTypeArray[i]) {
        case altSectionVoice_Start: {
            TQkRange nameRange;
            GetLineTypeFromSectionName(i, nameRange);
            Section_Voice.ABCTextRange_SectionName = nameRange;
            Section_Voice.ExtendAll(nameRange);
            break;
        }
        // Notes where the prefix stands and then falls through, because symbols may follow it on
        // the same line. With several prefix lines, PrefixRange ends up at the last of them.
        case altSectionVoice_Prefix_Start:
        case altSectionNone_PrefixVoice_Start: {
            TQkRange prefixRange;
            GetLineTypeFromPrefix(i, prefixRange);
            Section_Voice.PrefixRange = prefixRange;
            Section_Voice.ExtendAll(prefixRange);
            [[fallthrough]];
        }
        case altSectionVoice_Continue:
        case altSectionVoice_Prefix_Continue:
        case altSectionNone_PrefixVoice_Continue:
        case altSectionNone_PrefixNone:
            // Goes through all segments of the line, unlike the item sections: symbols on both
            // sides of a comment count.
            for (const TQkRange& segment : NonCommentRangesArrayArray[i])
                if (segment.IsNonEmpty())
                    ScanVoiceSegment(segment, tokens);
            break;
        default:
            break;
        }
    }
}

void TNvx4ABCBuffer::ScanSection_Lyrics()
{
    const TNvx4LyricSyllableMemoScope syllableMemo; // the recurring syllables read once
    Section_Lyrics.Clear();
    Section_Lyrics.ABCTextRange_Line = GetLineIndexRange_SectionLyrics();
    auto& verses = Section_Lyrics.VerseBuffer;
    int32_t lastLyricLine = -1;
    // Where the last lyric read stands: lyrics are only ever added to the
    // last verse, so this is the section's last lyric.
    size_t lastVerse = 0;
    size_t lastItem = 0;
    bool bFirstLyricsLine = true;
    // Goes over the whole text by line type instead of over the section's line range, so that
    // verses with a prefix in a text without section names are found as well.
    const int32_t count = GetABCLinesCount();
    for (int32_t i = 0; i < count; ++i) {
        const TNvx4ABCLineType t = LineTypeArray[i];
        if (t == altSectionLyrics_Start) {
            TQkRange nameRange;
            GetLineTypeFromSectionName(i, nameRange);
            Section_Lyrics.ABCTextRange_SectionName = nameRange;
            Section_Lyrics.ABCTextRange_All = nameRange;
            continue;
        }
        const bool bPrefixLine = t == altSectionLyrics_Prefix_Start || t == altSectionNone_LyricsPrefix_Start;
        if (!bPrefixLine && t != altSectionLyrics_Continue && t != altSectionLyrics_Prefix_Continue &&
            t != altSectionNone_LyricsPrefix_Continue)
            continue;
        if (bFirstLyricsLine) {
            bFirstLyricsLine = false;
            // Lyrics that begin without a prefix get a default verse, with an empty range at the
            // start of the line because no prefix text exists. This happens at the first lyrics
            // line only; later lines add to the verse that is open.
            if (t == altSectionLyrics_Continue) {
                TrecNvx4LyricVersePrefix_WithParseInfo prefix;
                prefix.SetToDefaultForLyrics(TQkRange::Create(LineRangeArray[i].StartIndex, 0));
                Section_Lyrics.AddVerse(prefix, TQkRange::Invalid());
            }
        }
        const auto& segments = NonCommentRangesArrayArray[i];
        for (size_t k = 0; k < segments.size(); ++k) {
            TQkRange segment = segments[k];
            if (!segment.IsNonEmpty())
                continue;
            // A prefix can stand only at the start of a line, so later segments go straight to the
            // open verse.
            if (k == 0 && bPrefixLine) {
                TrecNvx4LyricVersePrefix_WithParseInfo prefix;
                int32_t end = -1;
                if (ABC_Parse_LyricVersePrefix(FABCText, segment, prefix, end)) {
                    Section_Lyrics.AddVerse(prefix, prefix.Header.ABCTextRange);
                    Section_Lyrics.ExtendAll(prefix.Header.ABCTextRange);
                    // What follows the prefix on the line is lyrics: with a segment at 30 to 45
                    // and a prefix ending at 33, reading goes on with 34 to 45 less its outer
                    // blanks. If nothing is left, the verse stays open for the segments and lines
                    // to come.
                    segment = end < segment.GetEndIndex() ? ABC_TrimRange(FABCText, TQkRange::Create2(end + 1, segment.GetEndIndex()))
                                                      : TQkRange::Invalid();
                    if (!segment.IsNonEmpty())
                        continue;
                }
            }
            const bool bNewVerse = verses.empty(); // lyrics before any verse open one
            if (bNewVerse) {
                TrecNvx4LyricVersePrefix_WithParseInfo prefix;
                prefix.SetToDefaultForLyrics(TQkRange::Create(segment.StartIndex, 0));
                Section_Lyrics.AddVerse(prefix, TQkRange::Invalid());
            }
            TrecNvx4ABCParseInfo_Lyrics_Verse& verse = verses.back();
            // The size before appending is the index of the first new lyric, from which the range
            // read is worked out below.
            const size_t first = verse.LyricsArray.size();
            if (!verse.AppendToLyricsArray(FABCText, segment)) {
                // Takes back the verse that was opened just for this segment, so that text without
                // a lyric leaves no empty verse behind.
                if (bNewVerse)
                    verses.pop_back();
                continue;
            }
            if (lastLyricLine >= 0 && lastLyricLine != i)
                verses[lastVerse].LyricsArray[lastItem].Text.bLineBreak = true;
            lastLyricLine = i;
            lastVerse = verses.size() - 1;
            // Needs AppendToLyricsArray to have added at least one lyric when it answers true;
            // with none, this index and the accesses below would be out of range.
            lastItem = verse.LyricsArray.size() - 1;
            const TQkRange read = TQkRange::Create2(verse.LyricsArray[first].Header.ABCTextRange.StartIndex,
                                                    verse.LyricsArray.back().Header.ABCTextRange.GetEndIndex());
            verse.ABCTextRange.MyMerge(read);
            Section_Lyrics.ExtendAll(read);
        }
    }
}

void TNvx4ABCBuffer::UpdateFonts()
{
    FontsCheckInfoArray.clear();
    ABC_ApplyFontItems(Section_Fonts, FontsCheckInfoArray);
}

// Reads the option lines again, this time with storing switched on. The constructor's scan reads
// them without effect, so parsing a text does not change the options until this is called.
void TNvx4ABCBuffer::UpdateOptions() const
{
    const int32_t count = GetABCLinesCount();
    for (int32_t i = 0; i < count; ++i) {
        if (LineTypeArray[i] != altSectionOptions_Item)
            continue;
        TrecNvx4ABCParseInfo_OptionItem item;
        int32_t end = -1;
        ABC_ParseOptionItem(FABCText, FirstSegment(i), item, false, end);
    }
}

// Serves the voice and attachments sections; for a type other than astVoice the name tested is
// that of the attachments. A text of bare symbols has no name line and gives false.
bool TNvx4ABCBuffer::RemoveBlankLinesOfSection(TNvx4ABCSectionType ASection,
                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TQkRange lines = GetSectionLineIndexRange(ASection);
    const TQkRange name = ASection == astVoice ? Section_Voice.ABCTextRange_SectionName
                                               : Section_Attachments.ABCTextRange_SectionName;
    if (name.IsInvalidOrEmpty() || lines.Length <= 1)
        return false;
    for (int32_t i = lines.StartIndex + 1; i < lines.GetEndIndex(); ++i) {
        const TQkRange& line = LineRangeArray[i]; // includes its CR
        if (ABC_IsBlankRange(FABCText, line)) {
            TrecNvx4ABCTextReplaceItem item;
            item.InitializeForDelete(line);
            ABCTextReplaceItems_Add(TextReplaceItems, item);
        }
    }
    return !TextReplaceItems.empty();
}

bool TNvx4ABCBuffer::FormatSectionVoice_RemoveBlankLines(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return RemoveBlankLinesOfSection(astVoice, TextReplaceItems);
}

bool TNvx4ABCBuffer::FormatSectionAttachments_RemoveBlankLines(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return RemoveBlankLinesOfSection(astAttachments, TextReplaceItems);
}

// The answer of the other overload is dropped; a caller sees a failure by the item being invalid.
TrecNvx4ABCTextReplaceItem TNvx4ABCBuffer::SectionVoice_AppendSymbol(const QString& ASymbolText) const
{
    TrecNvx4ABCTextReplaceItem item;
    SectionVoice_AppendSymbol(ASymbolText, item);
    return item;
}

bool TNvx4ABCBuffer::FormatSectionVoice_RemoveComment(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TQkRange all = Section_Voice.ABCTextRange_All;
    if (all.IsInvalidOrEmpty())
        return false;
    for (const TQkRange& comment : CommentRangeArray) {
        // Only comments that lie wholly between the section's name and its last symbol are
        // removed. One that follows the last symbol is outside this range and stays.
        if (all.Include(comment)) {
            TrecNvx4ABCTextReplaceItem item;
            item.InitializeForDelete(comment);
            ABCTextReplaceItems_Add(TextReplaceItems, item);
        }
    }
    return !TextReplaceItems.empty();
}

// ---------------------------------------------------------------------------
// New documents and templates

namespace {

// Files get CR LF after every line, the last included, whereas the buffer works with CR alone; its
// constructor adjusts the breaks when such a text is loaded.
QString JoinFileLines(const QStringList& ALines)
{
    QString text;
    for (const QString& line : ALines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The new document: the header line, two blank lines, then each section's
// name, its lines and two blank lines.
QString NewDocument(const QStringList& ATitleLines, const QStringList& AVoiceLines)
{
    const QStringList& names = ABC_SectionNames();
    QStringList lines{NvxABCFileHeaderLine(), QString(), QString()};
    // Counts through the enum from first to last, so its values must be consecutive and in the
    // order of the name list.
    for (int section = astOptions; section <= astPage; ++section) {
        lines << names[section];
        if (section == astTitle)
            lines << ATitleLines;
        else if (section == astVoice)
            lines << AVoiceLines;
        lines << QString() << QString();
    }
    return JoinFileLines(lines);
}

} // namespace

QString TNvx4ABCBuffer::CreateEmptyDoc()
{
    QStringList titleLines;
    TrecNvx4SectionTitleItem item;
    // Writes one line per title text type, each with an empty text, so the new document already
    // has a line for each of them.
    for (int32_t i = 0; i < SectionTitleTextItemCount; ++i) {
        item.InitializeToText(static_cast<TNvx4SectionTitleItemType>(i), QString());
        titleLines << item.ToABCText();
    }
    return NewDocument(titleLines, {QStringLiteral(" $ ")});
}

QString TNvx4ABCBuffer::CreateNewDoc_FromTitleSectionAndVoiceSction(const QString& ABCText_Section_Title,
                                                                    const QString& ABCText_Section_Voice)
{
    // Each text goes in as a single entry of the list. Line breaks inside it stay as they are, and
    // a CR LF follows it.
    return NewDocument({ABCText_Section_Title}, {ABCText_Section_Voice, QStringLiteral(" $ ")});
}

QString TNvx4ABCBuffer::CreateEmptyDocFromTemplateFile(const QString& ATemplateFile)
{
    QStringList lines;
    // A template that cannot be read gives the built-in empty document instead of an error.
    if (!ReadTextList(ATemplateFile, lines))
        return CreateEmptyDoc();
    ClearSectionsForMakeTemplate(lines);
    return JoinFileLines(lines);
}

// Options and fonts are not in this list, so a document made from a template keeps what the
// template sets there. A section the lines do not have is skipped, not added.
void TNvx4ABCBuffer::ClearSectionsForMakeTemplate(QStringList& ABCText_Lines)
{
    for (TNvx4ABCSectionType section : {astTitle, astVoice, astWords, astAttachments, astPage})
        ClearSection(ABCText_Lines, section);
}

bool TNvx4ABCBuffer::ClearSection(QStringList& ABCText_Lines, TNvx4ABCSectionType SectionType)
{
    const TQkRange range = GetSectionLineRange(ABCText_Lines, SectionType);
    if (range.IsInvalidOrEmpty())
        return false;
    // Has to be fetched before the removal, which takes the line away when the title is the
    // section being cleared.
    const QString linePos = GetTextOfTitleLinePos(ABCText_Lines);
    ABCText_Lines.remove(range.StartIndex, range.Length);
    QStringList cleared{ABC_SectionNames()[SectionType]};
    if (SectionType == astTitle && !linePos.isEmpty())
        cleared << linePos;
    else if (SectionType == astVoice)
        cleared << QStringLiteral(" $");
    // Name, kept line and blanks replace the old lines at the same place: a page section of 7
    // lines shrinks to 3, and what follows moves up by 4.
    cleared << QString() << QString();
    for (qsizetype i = 0; i < cleared.size(); ++i)
        ABCText_Lines.insert(range.StartIndex + i, cleared[i]);
    return true;
}

TQkRange TNvx4ABCBuffer::GetSectionLineRange(const QStringList& ABCText_Lines, TNvx4ABCSectionType Section)
{
    const QString& wanted = ABC_SectionNames()[Section];
    const auto count = static_cast<int32_t>(ABCText_Lines.size());
    int32_t first = 0;
    while (first < count && GetSectionName(ABCText_Lines[first]).compare(wanted, Qt::CaseInsensitive) != 0)
        ++first;
    // Callers rely on this form: the length of 0 makes the range count as empty, and the start of
    // -1 keeps GetTextOfTitleLinePos out of its loop.
    if (first == count)
        return TQkRange::Create(-1, 0);
    int32_t last = first + 1;
    while (last < count && GetSectionName(ABCText_Lines[last]).isEmpty())
        ++last;
    return TQkRange::Create(first, last - first);
}

QString TNvx4ABCBuffer::GetSectionName(const QString& ABCText_Line)
{
    if (ABCText_Line.size() <= 4 || ABCText_Line[0] != u'.')
        return QString();
    qsizetype end = 1;
    while (end < ABCText_Line.size() && ABCText_Line[end].isLetterOrNumber())
        ++end;
    return ABCText_Line.left(end);
}

QString TNvx4ABCBuffer::GetTextOfTitleLinePos(const QStringList& ABCText_Lines)
{
    const TQkRange range = GetSectionLineRange(ABCText_Lines, astTitle);
    // The first match within the title section is returned whole. The search is case-sensitive,
    // unlike that for section names.
    for (int32_t i = range.StartIndex; i >= 0 && i < range.StartIndex + range.Length; ++i)
        if (ABCText_Lines[i].contains(QStringLiteral("LinePos")))
            return ABCText_Lines[i];
    return QString();
}
