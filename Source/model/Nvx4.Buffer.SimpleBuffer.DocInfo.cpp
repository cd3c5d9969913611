// TNvx4SimpleBuffer: the whole document's counts, the queries over songs,
// paragraphs, systems and parts that the page queries leave, the title
// section's readers, and the way from a symbol back to its parsed item.
// Nothing here throws: out of range the answers are -1, invalid ranges,
// empty lists, null, false or a record's default.

#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

// The counter of ADocInfo a symbol kind adds to; null for the kinds not counted.
int32_t* CounterOfKind(TNvx4DocInfo& ADocInfo, TNvx4SymbolType AType)
{
    switch (AType) {
    case sbstNote: return &ADocInfo.BasicSymbolCount_Note;
    case sbstBarline: return &ADocInfo.BasicSymbolCount_Barline;
    case sbstText: return &ADocInfo.BasicSymbolCount_Text;
    case sbstMeter: return &ADocInfo.BasicSymbolCount_Meter;
    case sbstAccompMarker: return &ADocInfo.BasicSymbolCount_AccompMarker;
    case sbstReturn: return &ADocInfo.BasicSymbolCount_Return;
    case sbstLyric: return &ADocInfo.AttachSymbolCount_Lyric;
    case sbstArc: return &ADocInfo.AttachSymbolCount_Arc;
    case sbstArticulation: return &ADocInfo.AttachSymbolCount_Articulation;
    case sbstFangZi: return &ADocInfo.AttachSymbolCount_FangZi;
    case sbstAttachArc: return &ADocInfo.AttachmentsSymbolCount_Arc;
    case sbstAttachFangZi: return &ADocInfo.AttachmentsSymbolCount_FangZi;
    case sbstAttachText: return &ADocInfo.AttachmentsSymbolCount_Text;
    case sbstAttachDynamic: return &ADocInfo.AttachmentsSymbolCount_Dynamic;
    case sbstAttachOften: return &ADocInfo.AttachmentsSymbolCount_Often;
    // The statistics show this field as the count of extend symbols.
    case sbstAttachExtend: return &ADocInfo.AttachmentsSymbolCount_Lyric;
    case sbstAttachBranch: return &ADocInfo.AttachmentsSymbolCount_Branch;
    case sbstAttachBrace: return &ADocInfo.AttachmentsSymbolCount_Brace;
    case sbstMemo: return &ADocInfo.PageSymbolCount_Memo;
    case sbstTitleBlock: return &ADocInfo.PageSymbolCount_TitleBlock;
    // A kind without a counter still enters the totals, because GetDocInfo takes those from the
    // buffer counts. The counts by kind therefore need not add up to SymbolCount_Total.
    default: return nullptr;
    }
}

// Adds one symbol to the record. The kind's counter and the attachments counter are tested
// independently, so one symbol can raise both, one of them or neither.
void CountKind(TNvx4DocInfo& ADocInfo, const TNvx4Symbol* ASymbol)
{
    // Buffer slots without a symbol stop here, which lets the loops of GetDocInfo pass their
    // pointers on untested.
    if (!ASymbol)
        return;
    // The pointer leads into ADocInfo itself, so the increment lands directly in the caller's
    // record.
    if (int32_t* counter = CounterOfKind(ADocInfo, ASymbol->GetSymbolType()))
        ++*counter;
    // Counted beside the kind, not instead of it: a symbol whose kind has no counter can still be
    // counted here.
    if (ASymbol->IsAttachments())
        ++ADocInfo.AttachSymbolCount_Attachments;
}

} // namespace

// ===========================================================================
// The document
// ===========================================================================

void TNvx4SimpleBuffer::GetDocInfo(TNvx4DocInfo& ADocInfo) const
{
    // The loops below only increment, so a record that was filled before must be reset first, or
    // its old counts would be added to the new ones.
    ADocInfo = TNvx4DocInfo();
    ADocInfo.PageCount = GetPagesCount();
    ADocInfo.LineCount = Line_GetCount();
    ADocInfo.MeasureCount = Measure_GetCount();
    ADocInfo.System_PartCount = GetMaxPartCount();
    ADocInfo.System_LineCount = GetSystemLineCount();
    ADocInfo.System_MeasureCount = GetSystemMeasureCount();
    ADocInfo.SymbolCount_Basic = Basic_GetCount();
    ADocInfo.SymbolCount_Attach = Attach_GetCount();
    ADocInfo.SymbolCount_Page = PageBuffer_GetCount();
    // Needs the three assignments above it: 200 basic, 50 attached and 3 page symbols give 253.
    ADocInfo.SymbolCount_Total = ADocInfo.SymbolCount_Basic + ADocInfo.SymbolCount_Attach + ADocInfo.SymbolCount_Page;
    for (const PNvx4Symbol& symbol : FStore.BasicBuffer)
        CountKind(ADocInfo, symbol.get());
    for (const TrecNvx4AttachBufferItem& item : FStore.AttachBuffer)
        CountKind(ADocInfo, item.Symbol.get());
    for (const PNvx4Symbol& symbol : FStore.PageBuffer)
        CountKind(ADocInfo, symbol.get());
}

// Sends the position to the page lookup of the buffer it refers to, since the same number means a
// different symbol in each of the three buffers. A position in none of them gives -1.
int32_t TNvx4SimpleBuffer::GetPageIndexFromSymbolBufferIndex(const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex) const
{
    if (ASymbolBufferIndex.IsBasic())
        return GetPageIndexFromBasicIndex(ASymbolBufferIndex.BufferInex);
    if (ASymbolBufferIndex.IsAttach())
        return GetPageIndexFromAttachIndex(ASymbolBufferIndex.BufferInex);
    if (ASymbolBufferIndex.IsPage())
        return GetPageIndexFromPageSymbolIndex(ASymbolBufferIndex.BufferInex);
    return -1;
}

// Goes by the buffer position stored in the symbol's CalcInfo, so the answer is as current as that
// position. Null gives -1.
int32_t TNvx4SimpleBuffer::GetPageIndexFromSymbol(const TNvx4Symbol* ASymbol) const
{
    return ASymbol ? GetPageIndexFromSymbolBufferIndex(ASymbol->CalcInfo.SymbolBufferIndex) : -1;
}

TNvx4SymbolHideLevel TNvx4SimpleBuffer::GetHideLevel_Selection() const
{
    return GetHideLevel_Range(Selection_GetBasicRange());
}

// ===========================================================================
// Paragraphs
// ===========================================================================

// A measure lies on one line, a line in one paragraph.
int32_t TNvx4SimpleBuffer::GetParagraphIndexFromMeasureIndex(int32_t AMeasureIndex) const
{
    return GetParagraphIndexFromLineIndex(GetLineIndexFromMeasureIndex(AMeasureIndex));
}

TQkRange TNvx4SimpleBuffer::_GetParaRangeFromSelection() const
{
    // An empty selection gives the invalid range, not the paragraph the caret stands in.
    if (Selection_IsEmpty())
        return TQkRange::Invalid();
    return GetParagraphIndexRangeFromBasicIndexRange(Selection_GetBasicRange());
}

int32_t TNvx4SimpleBuffer::Paragraph_GetReturnBasicIndex(int32_t ABasicIndex) const
{
    // The last symbol of a paragraph need not be a return, so it is tested before its index is
    // handed out; otherwise the answer is -1.
    const int32_t last = Paragraph_GetLastBasicIndexFromBasicIndex(ABasicIndex);
    return Basic_IsReturn(last) ? last : -1;
}

// The gap coefficients come in paragraph order, so entry i belongs to paragraph StartIndex + i: a
// range from 4 with length 3 gives the entries of 4, 5 and 6. A range that fails the check gives
// an empty list, not a partial one.
std::vector<float> TNvx4SimpleBuffer::GetParagrahGap_Range(const TQkRange& AParagraphIndexRange) const
{
    std::vector<float> gaps;
    if (!Paragraph_CheckIndex(AParagraphIndexRange))
        return gaps;
    for (int32_t p = AParagraphIndexRange.StartIndex; p <= AParagraphIndexRange.GetEndIndex(); ++p)
        gaps.push_back(Paragraph_GetParagraphGapCoef(p));
    return gaps;
}

std::vector<float> TNvx4SimpleBuffer::GetParagrahGap_FromSelection() const
{
    return GetParagrahGap_Range(GetParagraphRangeFromSelection());
}

// Collects the indices of the paragraphs that hold something, in ascending order. Empty ones leave
// no gap in the list, so a position in it is not an offset into the range: for paragraphs 2 to 5
// with 3 empty the list is 2, 4, 5.
std::vector<int32_t>
TNvx4SimpleBuffer::GetNonEmptyParagraphArrayFromParagraphRange(const TQkRange& AParagraphRange) const
{
    std::vector<int32_t> paragraphs;
    if (!Paragraph_CheckIndex(AParagraphRange))
        return paragraphs;
    for (int32_t p = AParagraphRange.StartIndex; p <= AParagraphRange.GetEndIndex(); ++p)
        if (!Paragraph_IsEmpty(p))
            paragraphs.push_back(p);
    return paragraphs;
}

std::vector<int32_t> TNvx4SimpleBuffer::GetNonEmptyParagraphArrayFromSelection() const
{
    return GetNonEmptyParagraphArrayFromParagraphRange(GetParagraphRangeFromSelection());
}

int32_t TNvx4SimpleBuffer::GetNonEmptyParagraphCountFromSelection() const
{
    // Counts by building the list, so the count cannot differ from what
    // GetNonEmptyParagraphArrayFromSelection returns.
    return static_cast<int32_t>(GetNonEmptyParagraphArrayFromSelection().size());
}

// ===========================================================================
// Songs
// ===========================================================================

TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::SectionInfo_Get_InitMeterAndKeyAndTempo_FromTitleBlock(
    int32_t ASongIndex) const
{
    const TrecNvx4SectionInfoItem* song = SectionInfo_GetItemPtr(ASongIndex);
    // Returned by value: changing the result does not change the song. An index without a song
    // gives a default record.
    return song ? song->InitMeterAndKeyAndTempo_FromTitleBlock : TrecNvx5MeterAndKeyAndTempo();
}

// Songs follow each other in the text: the song of a line (measure) is the
// song of its first symbol, when its own range takes the line in.
int32_t TNvx4SimpleBuffer::SectionInfo_IndexOf_FromLineIndex(int32_t ALineIndex) const
{
    const int32_t song = SectionInfo_IndexOf_FromBasicIndex(Line_GetFirstBasicIndex(ALineIndex));
    // The test for song >= 0 has to come first, because song is then used as an array index. The
    // range test rejects a line that the found song does not own.
    return song >= 0 && FLayout.SectionInfoArray[song].LineIndexRange.Include(ALineIndex) ? song : -1;
}

int32_t TNvx4SimpleBuffer::SectionInfo_IndexOf_FromMeasureIndex(int32_t AMeasureIndex) const
{
    const int32_t song = SectionInfo_IndexOf_FromBasicIndex(Measure_GetFirstBasicIndex(AMeasureIndex));
    // The same two steps as for lines, checked against the song's measure range.
    return song >= 0 && FLayout.SectionInfoArray[song].MeasureIndexRange.Include(AMeasureIndex) ? song : -1;
}

bool TNvx4SimpleBuffer::SectionInfo_SongIsSinglePart(int32_t ASongIndex) const
{
    // More than the negation of SectionInfo_SongIsMultiPart: an index without a song has to give
    // false here, and the negation alone could turn it into true.
    return SectionInfo_GetItemPtr(ASongIndex) && !SectionInfo_SongIsMultiPart(ASongIndex);
}

bool TNvx4SimpleBuffer::SectionInfo_Line_IsFirstNonEmptyLineOfSong(int32_t ALineIndex) const
{
    if (!Line_CheckIndex(ALineIndex) || Line_IsEmpty(ALineIndex))
        return false;
    const TQkRange lines = SectionInfo_IsSingleSong()
                               ? TQkRange::Create(0, Line_GetCount())
                               : SectionInfo_Get_LineIndexRange(SectionInfo_IndexOf_FromLineIndex(ALineIndex));
    return FindNoEmptyLine(lines.StartIndex, lines, false) == ALineIndex;
}

namespace {

// For each system of the song, the non-empty range ARangeOf of the line of
// part APartIndex.
template <typename TRangeOf>
TrecNvx5RangeArray PartRanges(const TNvx4SimpleBuffer& AModel, int32_t ASongIndex, int32_t APartIndex,
                              TRangeOf ARangeOf)
{
    // Walks the systems of the song once. Passing the range lookup in as ARangeOf lets the symbol
    // ranges and the measure ranges share the walk and its tests.
    TrecNvx5RangeArray result;
    const TQkRange systems = AModel.SectionInfo_Get_SystemLineIndexRange(ASongIndex);
    // The emptiness test is part of the loop condition, so a song without systems runs no pass and
    // the result stays empty.
    for (int32_t s = systems.StartIndex; systems.IsNonEmpty() && s <= systems.GetEndIndex(); ++s) {
        const TrecNvx4SystemLineInfoItem* system = AModel.System_GetLineInfoPtr(s);
        // A negative line means that this system has no such part, or that there is no system
        // record; ARangeOf is then not called.
        const int32_t line = system ? system->GetLineIndex(APartIndex) : -1;
        const TQkRange range = line >= 0 ? ARangeOf(line) : TQkRange::Invalid();
        // Systems without the part add nothing, so entry i of the result need not belong to the
        // i-th system of the song.
        if (range.IsNonEmpty())
            result.AddItem(range);
    }
    return result;
}

} // namespace

TrecNvx5RangeArray TNvx4SimpleBuffer::SectionInfo_GetBasicIndexRangeArray_FromPartIndex(int32_t ASongIndex,
                                                                                       int32_t APartIndex) const
{
    // The ranges are kept apart and not joined, because the lines of other parts lie between them
    // in the symbol order.
    return PartRanges(*this, ASongIndex, APartIndex,
                      [this](int32_t ALine) { return Line_GetBasicIndexRange(ALine); });
}

TrecNvx5RangeArray TNvx4SimpleBuffer::SectionInfo_GetMeasureRangeArray_FromPartIndex(int32_t ASongIndex,
                                                                                    int32_t APartIndex) const
{
    // Asked for part 1 of a song with three systems, the second of which has one part, this gives
    // two ranges: those of the first and third system.
    return PartRanges(*this, ASongIndex, APartIndex, [this](int32_t ALine) { return Line_GetMeasureRange(ALine); });
}

// ===========================================================================
// Systems and parts
// ===========================================================================

int32_t TNvx4SimpleBuffer::GetSystemMeasureCount() const
{
    int32_t count = 0;
    // Each system adds one number whatever its count of parts: systems with 4 and 3 measures give
    // 7, with one part or with four. Without systems the count is 0.
    for (const TrecNvx4SystemLineInfoItem& system : FLayout.SystemLineInfoArray)
        count += system.MaxMeasureCount_Line;
    return count;
}

// A line in no system stands alone: it is its own first part.
bool TNvx4SimpleBuffer::IsFirstPartFromLineIndex(int32_t ALineIndex) const
{
    if (!Line_CheckIndex(ALineIndex))
        return false;
    const int32_t systemIndex = System_GetSystemLineIndexFromLineIndex(ALineIndex);
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(systemIndex);
    return !system || system->LineIndexRange.StartIndex == ALineIndex;
}

bool TNvx4SimpleBuffer::IsFirstPartFromMBasicIndex(int32_t ABasicIndex) const
{
    return IsFirstPartFromLineIndex(GetLineIndexFromBasicIndex(ABasicIndex));
}

bool TNvx4SimpleBuffer::IsSinglePartFromMeasureIndex(int32_t AMeasureIndex) const
{
    return IsSinglePartFromLineIndex(GetLineIndexFromMeasureIndex(AMeasureIndex));
}

bool TNvx4SimpleBuffer::IsSinglePartFromSystemMeasureIndex(int32_t ASystemMeasureIndex) const
{
    // The measure of part 0 stands for the whole system measure.
    return IsSinglePartFromMeasureIndex(System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(ASystemMeasureIndex, 0));
}

// True when no measure of the range belongs to a system of several parts; the first one that does
// ends the loop. An empty range gives false, although no measure in it fails.
bool TNvx4SimpleBuffer::IsSinglePartFromSystemMeasureRange(const TQkRange& ASystemMeasureRange) const
{
    if (!ASystemMeasureRange.IsNonEmpty())
        return false;
    for (int32_t m = ASystemMeasureRange.StartIndex; m <= ASystemMeasureRange.GetEndIndex(); ++m)
        if (!IsSinglePartFromSystemMeasureIndex(m))
            return false;
    return true;
}

bool TNvx4SimpleBuffer::IsHidedRestMeasure(int32_t AMeasureIndex) const
{
    const TQkRange symbols = Measure_GetBasicIndexRange(AMeasureIndex);
    // Without this test a measure that has no symbols would pass the loop unexamined and count as
    // a hidden rest.
    if (!Basic_CheckIndex(symbols))
        return false;
    // Two things disqualify the measure: a symbol that is shown, and a hidden note that is not a
    // rest. Hidden symbols that are not notes pass, so a measure of hidden symbols without a
    // single note also gives true.
    for (int32_t i = symbols.StartIndex; i <= symbols.GetEndIndex(); ++i)
        if (!Basic_IsHided(i) || (Basic_IsNote(i) && !Basic_IsNote_Rest(i)))
            return false;
    return true;
}

bool TNvx4SimpleBuffer::IsHidedRestSystemMeasure(int32_t ASystemMeasureIndex) const
{
    const int32_t parts = System_GetPartsCount_FromSystemMeasureIndex(ASystemMeasureIndex);
    // One part with something to show is enough to keep the system measure from counting as
    // hidden.
    for (int32_t part = 0; part < parts; ++part)
        if (!IsHidedRestMeasure(System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(ASystemMeasureIndex, part)))
            return false;
    // With no parts the loop does not run, and this keeps an unknown system measure from being
    // reported as hidden.
    return parts > 0;
}

// ===========================================================================
// The title section
// ===========================================================================

QString TNvx4SimpleBuffer::GetTitleText(bool bRemoveSpace, bool bRemoveDaKuoHao) const
{
    return FABCBuffer->Section_Title.Buffer.GetTitleText(bRemoveSpace, bRemoveDaKuoHao);
}

TNvx4MeterArray TNvx4SimpleBuffer::GetMetersFromTitleBlock() const { return FABCBuffer->Section_Title.GetMeters(); }

void TNvx4SimpleBuffer::GetMelodyInfo_FromTitleBlock(TrecNvx4Meter& InitMeter, int32_t& InitKey,
                                                     float& InitTempo) const
{
    FABCBuffer->Section_Title.GetMelodyInfo(InitMeter, InitKey, InitTempo);
}

int32_t TNvx4SimpleBuffer::GetInitKey() const
{
    // The reader fills three values at once; the meter and the tempo are fetched because its
    // signature asks for them and are then dropped.
    TrecNvx4Meter meter;
    int32_t key = 0;
    float tempo = 0;
    GetMelodyInfo_FromTitleBlock(meter, key, tempo);
    return key;
}

// ===========================================================================
// Parsed items of attached and page symbols
// ===========================================================================

const TrecNvx4AttachmentsItemWithParseInfo*
TNvx4SimpleBuffer::Attachments_GetPtr_FromAttachIndex(int32_t AAttachIndex) const
{
    // Two numberings meet here: the attach index counts the symbols of the attach buffer, the
    // attachments index the parsed items. The first has to be translated before the item can be
    // looked up.
    return Attachments_GetPtr_FromAttachmentsIndex(Attachments_GetAttachmentsIndexFromAttachIndex(AAttachIndex));
}

const TrecNvx4AttachmentsItem*
TNvx4SimpleBuffer::Attachments_GetItemPtr_FromAttachIndex(int32_t AAttachIndex) const
{
    const auto* item = Attachments_GetPtr_FromAttachIndex(AAttachIndex);
    // Points into the stored item and is no copy, so it must not be kept across a change of the
    // items.
    return item ? &item->Value : nullptr;
}

const TrecNvx4AttachmentsItem*
TNvx4SimpleBuffer::Attachments_GetItemPtr_FromAttachmentsIndex(int32_t AAttachmentsIndex) const
{
    const auto* item = Attachments_GetPtr_FromAttachmentsIndex(AAttachmentsIndex);
    return item ? &item->Value : nullptr;
}

// Despite its name, AAttachments is taken as an attach index. Value is written on both paths: on
// false it holds a default header and nothing of what the caller had in it.
bool TNvx4SimpleBuffer::GetAttachmentsHeader(int32_t AAttachments, TrecNvx4SectionItem_Attachments_Header& Value) const
{
    const TrecNvx4AttachmentsItem* item = Attachments_GetItemPtr_FromAttachIndex(AAttachments);
    Value = item ? item->Header : TrecNvx4SectionItem_Attachments_Header();
    return item != nullptr;
}

const TrecNvx4SectiontItemWithParseInfo_Page*
TNvx4SimpleBuffer::GetSectionItemPtr_Page_WithParseInfo(int32_t APageSymbolIndex) const
{
    const TNvx4Symbol* symbol = PageBuffer_GetSymbol(APageSymbolIndex);
    // The type is tested before the position is read, because SectionPage_BufferIndex is meant for
    // symbols whose text lies in the page section.
    if (!symbol || symbol->CalcInfo.SymbolABCTextInfo.aType != spwabtSectionPage)
        return nullptr;
    const int32_t item = symbol->CalcInfo.SymbolABCTextInfo.SectionPage_BufferIndex();
    const auto& buffer = FABCBuffer->Section_Page.Buffer;
    // The position stored in the symbol is checked against the present size of the buffer. The
    // answer points into that vector, so it becomes invalid when the vector reallocates.
    return item >= 0 && item < static_cast<int32_t>(buffer.size()) ? &buffer[item] : nullptr;
}

const TrecNvx4SectionItem_Page* TNvx4SimpleBuffer::GetSectionItemPtr_Page(int32_t APageSymbolIndex) const
{
    const auto* item = GetSectionItemPtr_Page_WithParseInfo(APageSymbolIndex);
    return item ? &item->Value : nullptr;
}
