// TNvx4SimpleBuffer: the document text of symbols. Every edit is a
// replacement of document text, so every planner asks here which
// characters a symbol (or one part of it) came from and where a missing
// part goes.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SymbolTextRanges.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>

namespace {

// An insert position is a range of length zero: nothing is replaced, and new text goes in before
// that character. A negative position means there is no such place and becomes an invalid range,
// so callers need only one check. For example, EmptyAt(12) starts at 12 with length 0, while
// EmptyAt(-1) is invalid.
TQkRange EmptyAt(int32_t APos) { return APos < 0 ? TQkRange::Invalid() : TQkRange::Create(APos, 0); }

// The parse header of a voice symbol's item; null for any other symbol or
// an item outside the section.
const TrecNvx4ABCParseInfo_SymbolHeader* VoiceHeader(const TNvx4ABCBuffer& ABuffer, const TNvx4Symbol* ASymbol)
{
    // The section type is tested before the index is read, because the accessor below is the one
    // for voice items.
    if (!ASymbol || ASymbol->CalcInfo.SymbolABCTextInfo.aType != spwabtSectionVoice)
        return nullptr;
    const int32_t item = ASymbol->CalcInfo.SymbolABCTextInfo.SectionVoice_BufferIndex();
    const auto& buffer = ABuffer.Section_Voice.Buffer;
    // Voice items are held through pointers, so a slot within bounds can still be null and counts
    // as a missing item.
    if (item < 0 || item >= static_cast<int32_t>(buffer.size()) || !buffer[item])
        return nullptr;
    // The pointer leads into the buffer's own item, so it must not be kept across a change that
    // replaces or removes that item.
    return &buffer[item]->Header;
}

// The parse header of an attachments-section symbol's line; null otherwise.
const TrecNvx4ABCParseInfo_SymbolHeader* AttachmentsHeader(const TNvx4ABCBuffer& ABuffer,
                                                           const TNvx4Symbol* ASymbol)
{
    if (!ASymbol || !ASymbol->CalcInfo.SymbolABCTextInfo.IsAttachments())
        return nullptr;
    const int32_t item = ASymbol->CalcInfo.SymbolABCTextInfo.SectionAttachments_BufferIndex();
    const auto& buffer = ABuffer.Section_Attachments.Buffer;
    // Lines are stored by value here, unlike voice items, so the bounds check is enough. The
    // returned pointer goes stale when the buffer grows or shrinks.
    if (item < 0 || item >= static_cast<int32_t>(buffer.size()))
        return nullptr;
    return &buffer[item].ParseInfo;
}

// The parse header of a lyric symbol's item (syllable and skip marks).
const TrecNvx4ABCParseInfo_SymbolHeader* LyricHeader(const TNvx4ABCBuffer& ABuffer, const TNvx4Symbol* ASymbol)
{
    if (!ASymbol || ASymbol->CalcInfo.SymbolABCTextInfo.aType != spwabtSectionLyrics)
        return nullptr;
    const TrecNvx4CalcInfo_SymboABCTextInfo& info = ASymbol->CalcInfo.SymbolABCTextInfo;
    const auto& verses = ABuffer.Section_Lyrics.VerseBuffer;
    // A lyric item is found in two steps, first the verse and then the position within that verse,
    // and each index is checked against its own array.
    const int32_t verse = info.SectionLyrics_VerseBufferIndex();
    if (verse < 0 || verse >= static_cast<int32_t>(verses.size()))
        return nullptr;
    const auto& items = verses[verse].LyricsArray;
    const int32_t item = info.SectionLyrics_VerseBufferPos;
    if (item < 0 || item >= static_cast<int32_t>(items.size()))
        return nullptr;
    return &items[item].Header;
}

bool IsAttachmentsKind(TNvx4SymbolType AType)
{
    // The first test relies on the order of the enum: a value placed between sbstAttachText and
    // sbstAttachBranch becomes an attachment kind as well. sbstAttachBrace is named separately to
    // bring it in without widening that run.
    return (AType >= sbstAttachText && AType <= sbstAttachBranch) || AType == sbstAttachBrace;
}

} // namespace

// ===========================================================================
// Basic symbols
// ===========================================================================

TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromBasicIndex(int32_t ABasicIndex, bool bAll) const
{
    if (ABasicIndex < 0)
        return TQkRange::Invalid();
    // This comes before the document-end test because an empty section has its own insert
    // position. Any non-negative index gets it, so the first symbol can be inserted at index 0.
    if (Basic_IsEmpty())
        return EmptyAt(FABCBuffer->SectionVoice_GetInsertPosWhenBufferIsEmtpy());
    // The document end is a legal index for inserting but has no symbol to look up, so it gets an
    // empty range at the last insert position.
    if (Basic_IsDocEnd(ABasicIndex))
        return EmptyAt(FABCBuffer->SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy());
    const TrecNvx4ABCParseInfo_SymbolHeader* header = VoiceHeader(*FABCBuffer, Basic_GetSymbol(ABasicIndex));
    if (!header)
        return TQkRange::Invalid();
    // With bAll the answer is the item's whole text, otherwise the narrower range that
    // ABCSymbol_GetSymbolRange picks from the same header.
    return bAll ? header->ABCTextRange : ABCSymbol_GetSymbolRange(*header);
}

// Only the two end symbols are looked up, which relies on symbols standing in the text in index
// order. If the first covers 10 to 14 and the last 20 to 25, the result is 10 to 25, including
// whatever lies between them. If either end has no text range, the whole answer is invalid.
TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromBasicIndexRange(const TQkRange& ABasicIndexRange) const
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return TQkRange::Invalid();
    const TQkRange first = GetABCTextRangeFromBasicIndex(ABasicIndexRange.StartIndex, true);
    const TQkRange last = GetABCTextRangeFromBasicIndex(ABasicIndexRange.GetEndIndex(), true);
    if (!first.IsValid() || !last.IsValid())
        return TQkRange::Invalid();
    return TQkRange::Create2(first.StartIndex, last.GetEndIndex());
}

// Works from the symbol itself, so unlike the index version it has no answer for an empty document
// or the document end. A null symbol or one from another section gives an invalid range.
TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromBasicSymbol(const TNvx4Symbol* ASymbol) const
{
    const TrecNvx4ABCParseInfo_SymbolHeader* header = VoiceHeader(*FABCBuffer, ASymbol);
    return header ? header->ABCTextRange : TQkRange::Invalid();
}

// Asks for an existing part only. The note getters below go through NotePart instead, which can
// also answer with the place for a missing part.
TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromBasicSymbolAndTokenType(const TNvx4Symbol* ABasicSymbol,
                                                                       TNvx4ABCTokenType ATokenType) const
{
    const TrecNvx4ABCParseInfo_SymbolHeader* header = VoiceHeader(*FABCBuffer, ABasicSymbol);
    return header ? ABCSymbol_GetTokenRange(*header, ATokenType) : TQkRange::Invalid();
}

namespace {

// A part of a note or its insert position; invalid for any other symbol.
TQkRange NotePart(const TNvx4ABCBuffer& ABuffer, const TNvx4Symbol* ASymbol, TNvx4ABCTokenType AType)
{
    if (!ASymbol || ASymbol->GetSymbolType() != sbstNote)
        return TQkRange::Invalid();
    const TrecNvx4ABCParseInfo_SymbolHeader* header = VoiceHeader(ABuffer, ASymbol);
    // A valid result may be empty, so callers that need real text must test Length and not just
    // IsValid.
    return header ? ABCSymbol_GetTokenRangeOrInsertPos(*header, AType) : TQkRange::Invalid();
}

} // namespace

// Turns an empty answer into an invalid one, so a valid range from here holds at least one
// character of pitch text.
TQkRange TNvx4SimpleBuffer::GetABCTextRangeForNote_Pitches(int32_t ABasicIndex) const
{
    const TQkRange pitches = NotePart(*FABCBuffer, Basic_GetSymbol(ABasicIndex), ttNote_Pitches);
    return pitches.Length > 0 ? pitches : TQkRange::Invalid();
}

// A note without a written duration can yield an empty range here, so the caller below looks at
// the length before merging.
TQkRange TNvx4SimpleBuffer::GetABCTextRangeForNote_Duration(int32_t ABasicIndex) const
{
    return NotePart(*FABCBuffer, Basic_GetSymbol(ABasicIndex), ttNote_Duration);
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeForNote_PitchesAndDuration(int32_t ABasicIndex) const
{
    const TQkRange pitches = GetABCTextRangeForNote_Pitches(ABasicIndex);
    const TQkRange duration = GetABCTextRangeForNote_Duration(ABasicIndex);
    if (!pitches.IsValid())
        return TQkRange::Invalid();
    // An empty duration is only a place in the text and must not stretch the result. Pitches at 5
    // to 6 with a duration at 7 to 8 give 5 to 8; with an empty duration the result stays 5 to 6.
    return duration.Length > 0 ? TQkRange::Merge(pitches, duration) : pitches;
}

// This getter and the next four pass on NotePart's answer unchanged, so a valid range of length
// zero says where the missing part goes.
TQkRange TNvx4SimpleBuffer::GetABCTextRangeForNote_Grace(int32_t ABasicIndex) const
{
    return NotePart(*FABCBuffer, Basic_GetSymbol(ABasicIndex), ttNote_Grace);
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeForNote_Articulations(int32_t ABasicIndex) const
{
    return NotePart(*FABCBuffer, Basic_GetSymbol(ABasicIndex), ttNote_Articulations);
}

// Covers the note's starting marks as one part. The mark of a single arc is picked out by depth in
// ArcMarks.
TQkRange TNvx4SimpleBuffer::GetABCTextRangeForNote_ArcStartings(int32_t ABasicIndex) const
{
    return NotePart(*FABCBuffer, Basic_GetSymbol(ABasicIndex), ttNote_ArcStartings);
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeForNote_ArcEndings(int32_t ABasicIndex) const
{
    return NotePart(*FABCBuffer, Basic_GetSymbol(ABasicIndex), ttNote_ArcEndings);
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeForNote_ControlOptions(int32_t ABasicIndex) const
{
    return NotePart(*FABCBuffer, Basic_GetSymbol(ABasicIndex), ttControlOptions);
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeForBarline_ControlOptions(int32_t ABasicIndex) const
{
    if (!Basic_IsBarline(ABasicIndex))
        return TQkRange::Invalid();
    const TrecNvx4ABCParseInfo_SymbolHeader* header = VoiceHeader(*FABCBuffer, Basic_GetSymbol(ABasicIndex));
    if (!header)
        return TQkRange::Invalid();
    // Options already in the text win, so an edit replaces them instead of adding a second set.
    if (const TQkRange options = ABCSymbol_GetTokenRange(*header, ttControlOptions); options.IsValid())
        return options;
    const TQkRange barline = ABCSymbol_GetTokenRange(*header, ttBarline_Pure_Barline);
    // Without options, the place is right behind the bar line token and not behind the whole item,
    // which may hold further parts. A token at 30 to 31 gives an empty range at 32.
    return barline.IsValid() ? EmptyAt(barline.GetEndIndex() + 1) : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeForAllSymbol_ControlOptions(const TNvx4Symbol* ASymbol) const
{
    if (!ASymbol)
        return TQkRange::Invalid();
    if (ASymbol->GetSymbolType() == sbstNote)
        return NotePart(*FABCBuffer, ASymbol, ttControlOptions);
    // The bar line version takes an index, so the symbol's own stored buffer index is passed and
    // has to be current.
    if (ASymbol->GetSymbolType() == sbstBarline)
        return GetABCTextRangeForBarline_ControlOptions(ASymbol->CalcInfo.SymbolBufferIndex.BufferInex);
    const TrecNvx4ABCParseInfo_SymbolHeader* header = VoiceHeader(*FABCBuffer, ASymbol);
    if (!header)
        return TQkRange::Invalid();
    if (const TQkRange options = ABCSymbol_GetTokenRange(*header, ttControlOptions); options.IsValid())
        return options;
    // Other symbols take new options after their whole text: an item at 40 to 44 gives an insert
    // position at 45.
    return EmptyAt(header->ABCTextRange.GetEndIndex() + 1);
}

// ===========================================================================
// Attached and page symbols
// ===========================================================================

TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromAttachIndex(int32_t AAttachIndex, const TGPPointF& Pos_Page) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(AAttachIndex);
    const int32_t basic = Attach_GetBasicIndex(AAttachIndex);
    // The attachment must also hang on a valid basic symbol, since several kinds below have their
    // text inside that symbol's item.
    if (!symbol || !Basic_CheckIndex(basic))
        return TQkRange::Invalid();
    const TNvx4SymbolType type = symbol->GetSymbolType();
    // An arc has two separate marks in the text, so one of them must be chosen. Both are fetched
    // first, and the arc has no answer unless both exist.
    if (type == sbstArc) {
        TQkRange start, end;
        if (!GetABCTextRangeForArc_FromArcAttachIndex(AAttachIndex, start, end))
            return TQkRange::Invalid();
        // For an arc with bWrap set, the piece itself decides: the left piece stands for the start
        // mark and the right piece for the end mark, wherever Pos_Page lies.
        for (const TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray) {
            if (arc.AttachIndex_Left == AAttachIndex && arc.bWrap)
                return start;
            if (arc.AttachIndex_Right == AAttachIndex && arc.bWrap)
                return end;
        }
        // An arc in one piece is split at its middle. With X at 100 and a width of 40, a position
        // at 119 gives the start mark and one at 120 the end mark.
        const TGPRectF bounds = symbol->GetBoundsWithPos();
        return Pos_Page.X < bounds.X + bounds.Width / 2 ? start : end;
    }
    if (type == sbstLyric) {
        const TrecNvx4ABCParseInfo_SymbolHeader* header = LyricHeader(*FABCBuffer, symbol);
        return header ? header->ABCTextRange : TQkRange::Invalid();
    }
    // The answer is the whole articulations part of the note, not the single articulation asked
    // about.
    if (type == sbstArticulation)
        return GetABCTextRangeFromBasicSymbolAndTokenType(Basic_GetSymbol(basic), ttNote_Articulations);
    if (type == sbstFangZi) {
        int32_t barline = basic;
        if (!Basic_IsBarline(barline)) {
            // The bracket opens a measure without a barline of its own: its
            // mark stands on the last symbol of the measure before.
            const int32_t measure = GetMeasureIndexFromBasicIndex(basic);
            // The first measure has none before it, so the index becomes -1.
            barline = measure > 0 ? Measure_GetLastBasicIndex(measure - 1) : -1;
        }
        return GetABCTextRangeFromBasicSymbolAndTokenType(Basic_GetSymbol(barline), ttBarline_FangZi);
    }
    if (IsAttachmentsKind(type)) {
        const TrecNvx4ABCParseInfo_SymbolHeader* header = AttachmentsHeader(*FABCBuffer, symbol);
        return header ? header->ABCTextRange : TQkRange::Invalid();
    }
    return TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromAttachmentsSymbolAndTokenType(const TNvx4Symbol* AAttachmentsSymbol,
                                                                             TNvx4ABCTokenType ATokenType) const
{
    // The symbol's type is checked here and its text section in AttachmentsHeader; both must fit.
    if (!AAttachmentsSymbol || !IsAttachmentsKind(AAttachmentsSymbol->GetSymbolType()))
        return TQkRange::Invalid();
    const TrecNvx4ABCParseInfo_SymbolHeader* header = AttachmentsHeader(*FABCBuffer, AAttachmentsSymbol);
    return header ? ABCSymbol_GetTokenRange(*header, ATokenType) : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromPageSymbolIndex(int32_t APageSymbolIndex) const
{
    const TrecNvx4SectiontItemWithParseInfo_Page* item = GetSectionItemPtr_Page_WithParseInfo(APageSymbolIndex);
    return item ? item->ParseInfo.ABCTextRange : TQkRange::Invalid();
}

// ===========================================================================
// Arcs
// ===========================================================================

namespace {

// The marks of an arc from note AFirst to note ASecond; both invalid when
// either is missing.
bool ArcMarks(const TNvx4ABCBuffer& ABuffer, const TNvx4Symbol* AFirst, const TNvx4Symbol* ASecond,
              const TrecNvx4ArcInfoItem& AArc, TQkRange& AStart, TQkRange& AEnd)
{
    // The outputs are cleared first so that a failure leaves no old range behind. Some callers
    // ignore the return value and read only the outputs.
    AStart = TQkRange::Invalid();
    AEnd = TQkRange::Invalid();
    const TrecNvx4ABCParseInfo_SymbolHeader* first = VoiceHeader(ABuffer, AFirst);
    const TrecNvx4ABCParseInfo_SymbolHeader* second = VoiceHeader(ABuffer, ASecond);
    if (!first || !second)
        return false;
    // The two ends are found differently: the start mark from the parsed starting marks kept on
    // the first note, the end mark from the second note's ending part in the text. Each uses its
    // own depth, because arcs can nest differently at the two notes.
    const TQkRange start =
        ABCArcStartings_GetMarkRange(AFirst->BasicInfo().ABCAttachmentsInfo.ArcInfo.ArcStartings, AArc.Depth_Start);
    const TQkRange end =
        ABCArcEndings_GetMarkRange(ABCSymbol_GetTokenRange(*second, ttNote_ArcEndings), AArc.Depth_End);
    // The marks are handed out as a pair or not at all, so that an edit can't change one end and
    // leave the other without its partner.
    if (!start.IsValid() || !end.IsValid())
        return false;
    AStart = start;
    AEnd = end;
    return true;
}

} // namespace

bool TNvx4SimpleBuffer::GetABCTextRangeForArc_FromArcAttachIndex(int32_t AAttachIndex, TQkRange& ABCTextRange_ArcStart,
                                                                 TQkRange& ABCTextRange_ArcEnd) const
{
    ABCTextRange_ArcStart = TQkRange::Invalid();
    ABCTextRange_ArcEnd = TQkRange::Invalid();
    if (!Attach_IsArc(AAttachIndex))
        return false;
    for (const TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray) {
        // One arc can be known by up to three attach indexes, the full arc or its left and right
        // pieces, and each leads to the same pair of marks. The first matching entry settles the
        // answer.
        if (arc.AttachIndex_Full != AAttachIndex && arc.AttachIndex_Left != AAttachIndex &&
            arc.AttachIndex_Right != AAttachIndex)
            continue;
        return ArcMarks(*FABCBuffer, Basic_GetSymbol(arc.BasicIndexRange.StartIndex),
                        Basic_GetSymbol(arc.BasicIndexRange.GetEndIndex()), arc, ABCTextRange_ArcStart,
                        ABCTextRange_ArcEnd);
    }
    return false;
}

bool TNvx4SimpleBuffer::GetABCTextRangeForArc_FromArcBasicIndexRange(int32_t ABasicIndex_ArcStart,
                                                                     int32_t ABasicIndex_ArcEnd,
                                                                     TQkRange& ABCTextRange_ArcStart,
                                                                     TQkRange& ABCTextRange_ArcEnd) const
{
    ABCTextRange_ArcStart = TQkRange::Invalid();
    ABCTextRange_ArcEnd = TQkRange::Invalid();
    // The start must lie strictly before the end, so a single note or a reversed pair is refused
    // before the lookup.
    if (ABasicIndex_ArcStart < 0 || ABasicIndex_ArcStart >= ABasicIndex_ArcEnd)
        return false;
    const int32_t arc = ArcInfoArray_BasicIndexOf(TQkRange::Create2(ABasicIndex_ArcStart, ABasicIndex_ArcEnd));
    // The test on arc comes first because a pair of notes with no arc between them gives a
    // negative index, which must not reach the array.
    return arc >= 0 && ArcMarks(*FABCBuffer, Basic_GetSymbol(ABasicIndex_ArcStart), Basic_GetSymbol(ABasicIndex_ArcEnd),
                                FLayout.ArcInfoArray[arc], ABCTextRange_ArcStart, ABCTextRange_ArcEnd);
}

TRangeArray TNvx4SimpleBuffer::GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(int32_t ABasicIndex) const
{
    if (!Basic_CheckIndex(ABasicIndex))
        return {};
    // Success is not checked here: ArcMarks leaves both ranges invalid on failure, and an invalid
    // range is then what gets passed on.
    const auto otherEnd = [this](const TrecNvx4ArcInfoItem& AArc, bool bEnd) {
        TQkRange start, end;
        ArcMarks(*FABCBuffer, Basic_GetSymbol(AArc.BasicIndexRange.StartIndex),
                 Basic_GetSymbol(AArc.BasicIndexRange.GetEndIndex()), AArc, start, end);
        return bEnd ? end : start;
    };
    return ABCArcs_GetRangesWithOtherEnds(GetABCTextRangeFromBasicIndex(ABasicIndex, true), FLayout.ArcInfoArray,
                                          ABasicIndex, otherEnd);
}

TRangeArray
TNvx4SimpleBuffer::_GetABCTextRangeArrayFromBasicIndexRange_WithArcAnotherEnds(const TQkRange& ABasicIndexRange) const
{
    TRangeArray result;
    if (!Basic_CheckIndex(ABasicIndexRange))
        return result;
    result.push_back(GetABCTextRangeFromBasicIndexRange(ABasicIndexRange));
    // Passing false asks for the marks outside the range. Together with the range itself they
    // cover both ends of the arcs that cross its border. These marks follow in the order of the
    // arc array, which need not be text order.
    const TRangeArray outside = _GetABCTextRangeArrayOfArcMarks_CrossingBasicIndexRange(ABasicIndexRange, false);
    result.insert(result.end(), outside.begin(), outside.end());
    return result;
}

TRangeArray TNvx4SimpleBuffer::_GetABCTextRangeArrayOfArcMarks_CrossingBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                                                        bool bInsideMarks) const
{
    TRangeArray result;
    if (!Basic_CheckIndex(ABasicIndexRange))
        return result;
    for (const TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray) {
        const bool startInside = ABasicIndexRange.Include(arc.BasicIndexRange.StartIndex);
        const bool endInside = ABasicIndexRange.Include(arc.BasicIndexRange.GetEndIndex());
        // An arc with both ends inside or both outside doesn't cross the border, so it has no
        // partner to report.
        if (startInside == endInside)
            continue;
        TQkRange start, end;
        // The comparison picks the end on the requested side. For symbols 4 to 7 and an arc from 6
        // to 9, the start is inside: bInsideMarks true gives the start mark at 6, false the end
        // mark at 9. Arcs whose marks can't be found are left out.
        if (ArcMarks(*FABCBuffer, Basic_GetSymbol(arc.BasicIndexRange.StartIndex),
                     Basic_GetSymbol(arc.BasicIndexRange.GetEndIndex()), arc, start, end))
            result.push_back(startInside == bInsideMarks ? start : end);
    }
    return result;
}

// ===========================================================================
// Insert positions and texts
// ===========================================================================

int32_t TNvx4SimpleBuffer::GetABCTextInsertPosFromBasicIndex(int32_t ABasicIndex) const
{
    // This also serves the document end and an empty document, where the range is empty and its
    // start is the insert position.
    return GetABCTextRangeFromBasicIndex(ABasicIndex, true).StartIndex;
}

int32_t TNvx4SimpleBuffer::GetABCTextInsertPosFromCaretRightPos() const
{
    return GetABCTextInsertPosFromBasicIndex(GetCaretRightPos());
}

TQkRange TNvx4SimpleBuffer::Selection_GetABCTextRange() const
{
    // Without a selection the answer is an empty range at the caret, so the same replacement of
    // text works as a plain insertion.
    if (Selection_IsEmpty())
        return EmptyAt(GetABCTextInsertPosFromCaretRightPos());
    return GetABCTextRangeFromBasicIndexRange(Selection_GetBasicRange());
}

TQkRange TNvx4SimpleBuffer::Highlight_GetABCTextRange() const
{
    const TrecNvx4Highlight& highlight = InternalStatus.Highlight;
    // Passing false keeps to the narrower symbol range, where most other callers here ask for the
    // whole item.
    if (highlight.IsBasic())
        return GetABCTextRangeFromBasicIndex(highlight.BasicIndex, false);
    // No pointer position is known here, so the page origin stands in. It matters only for an arc
    // in one piece, which gives its start mark when its middle lies to the right of 0.
    if (highlight.IsAttach())
        return GetABCTextRangeFromAttachIndex(highlight.AttachIndex, TGPPointF(0, 0));
    if (highlight.IsPage())
        return GetABCTextRangeFromPageSymbolIndex(highlight.PageSymbolIndex);
    return TQkRange::Invalid();
}

int32_t TNvx4SimpleBuffer::_GetABCTextInsertPosFromBufferInsertPos(int32_t ABufferInsertPos) const
{
    // Unlike GetABCTextInsertPosFromBasicIndex, this gives -1 for an empty document instead of a
    // place in the empty section.
    if (Basic_IsEmpty() || ABufferInsertPos < 0)
        return -1;
    // The document end is taken as the character right after the last symbol's text, not the
    // section's own last insert position. A last symbol at 50 to 53 gives 54.
    if (Basic_IsDocEnd(ABufferInsertPos)) {
        const TQkRange last = GetABCTextRangeFromBasicIndex(Basic_GetLast(), true);
        return last.IsValid() ? last.GetEndIndex() + 1 : -1;
    }
    const TQkRange range = GetABCTextRangeFromBasicIndex(ABufferInsertPos, true);
    return range.IsValid() ? range.StartIndex : -1;
}

QString TNvx4SimpleBuffer::GetABCText(const TQkRange& ATextRange) const
{
    return FABCBuffer->GetABCTextFromRange(ATextRange);
}

// The flag has no influence: the text is always that of the whole item. An index that gives only
// an insert position, such as the document end, yields an empty string.
QString TNvx4SimpleBuffer::GetABCTextFromBasicIndex(int32_t ABasicIndex, bool /*bAll*/) const
{
    const TQkRange range = GetABCTextRangeFromBasicIndex(ABasicIndex, true);
    return range.Length > 0 ? GetABCText(range) : QString();
}

QString TNvx4SimpleBuffer::GetABCTextFromBasicIndexRange(const TQkRange& ABasicIndexRange, bool bRemoveReturnSymbol,
                                                         bool bUnlock) const
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return QString();
    // The plain case copies one stretch of text, with any line breaks in it.
    if (!bRemoveReturnSymbol)
        return GetABCText(GetABCTextRangeFromBasicIndexRange(ABasicIndexRange));
    QString text;
    const TQkRange lines = GetLineRangeFromBasicIndexRange(ABasicIndexRange);
    for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line) {
        // Cutting each line to the requested symbols drops the return at its end. If symbol 9 is
        // the return of the first line, a request for 7 to 12 is read as 7 to 8 and 10 to 12.
        const TQkRange own = TQkRange::Intersect(Line_GetBasicIndexRange_NoReturn(line), ABasicIndexRange);
        if (own.IsInvalidOrEmpty())
            continue;
        // The space stops the last symbol of one line from running into the first of the next. It
        // is added before each part, so the result starts with a space.
        text += u' ';
        text += GetABCText(GetABCTextRangeFromBasicIndexRange(own));
    }
    if (bUnlock)
        text = ABC_ResetControlOptionsAWCoef(text);
    // Breaks can also stand inside a line's text, between or within items. They become spaces and
    // are not removed, so the text on either side stays apart.
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString TNvx4SimpleBuffer::GetABCTextFromPitchesArrayAndDurationArray(const std::vector<TNvx4PitchArray>& APitchesArray,
                                                                      const TNvx4DurationArray& ADurationArray,
                                                                      bool bTuplet)
{
    // The two arrays run in parallel, one duration for each group of pitches, so a different
    // length means there is no usable input.
    if (APitchesArray.empty() || APitchesArray.size() != ADurationArray.size())
        return QString();
    QString notes;
    for (size_t k = 0; k < APitchesArray.size(); ++k) {
        // An entry without pitches writes nothing at all, not even its duration.
        if (APitchesArray[k].empty())
            continue;
        notes += ChordPitches_ToABCText(APitchesArray[k]) + Duration_ToABCText(ADurationArray[k]);
    }
    if (!bTuplet)
        return notes;
    // A quarter and an eighth fill three eighths: a triplet of two notes.
    const bool quarterEighth = ADurationArray.size() == 2 && ADurationArray[0] == sd4th && ADurationArray[1] == sd8th;
    const int32_t number = quarterEighth ? 3 : static_cast<int32_t>(ADurationArray.size());
    // The number is filled in before the notes are joined on, so their text is never searched for
    // a place marker. A quarter and an eighth give "{(3}", the two notes and ")"; three equal
    // durations also give 3, from the count.
    return QStringLiteral("{(%1}").arg(number) + notes + QStringLiteral(")");
}

// ===========================================================================
// Reformatting the voice text
// ===========================================================================

bool TNvx4SimpleBuffer::FormatABCText_SymbolABCTextIsAtABCLineEnd(int32_t ABasicIndex) const
{
    if (!Basic_CheckIndex(ABasicIndex))
        return false;
    // The last symbol has no successor to compare with, so it counts as standing at a line end.
    if (Basic_IsLast(ABasicIndex))
        return true;
    // A break is detected by comparing the text lines on which this symbol and the next one start.
    // The index after this one exists because the last symbol was handled above.
    const int32_t here = FABCBuffer->GetLineIndexFromPos(GetABCTextRangeFromBasicIndex(ABasicIndex, true).StartIndex);
    const int32_t next =
        FABCBuffer->GetLineIndexFromPos(GetABCTextRangeFromBasicIndex(ABasicIndex + 1, true).StartIndex);
    // If either position can't be placed on a text line, the answer is no, even though the two
    // values may differ.
    return here >= 0 && next >= 0 && here != next;
}

bool TNvx4SimpleBuffer::FormatABCText_SectionVoice_Wrap(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // All items are computed against the same unedited text, so their positions don't allow for
    // each other's shifts. The list is cleared first, and the return value says whether there is
    // anything to change.
    TextReplaceItems.clear();
    const QString& text = FABCBuffer->GetABCText();
    for (int32_t line = 0; line < Line_GetCount(); ++line) {
        const TQkRange symbols = Line_GetBasicIndexRange(line);
        if (symbols.IsInvalidOrEmpty())
            continue;
        const TQkRange range = GetABCTextRangeFromBasicIndexRange(symbols);
        if (!range.IsValid())
            continue;
        // Each break inside a line's text is deleted on its own, so the line ends up on a single
        // text line. A break between this line's last symbol and the next line lies outside the
        // range and stays.
        for (int32_t pos = range.StartIndex; pos <= range.GetEndIndex(); ++pos)
            if (text[pos] == u'\r') {
                TrecNvx4ABCTextReplaceItem item;
                item.InitializeForDelete(TQkRange::Create(pos, 1));
                TextReplaceItems.push_back(item);
            }
        // A break is added only where a layout line ends without one, and not after the last line.
        // For text at 0 to 39 with the next symbol on the same text line, it goes in at 40.
        if (line < Line_GetCount() - 1 && !FormatABCText_SymbolABCTextIsAtABCLineEnd(symbols.GetEndIndex())) {
            TrecNvx4ABCTextReplaceItem item;
            item.InitializeForInsert(range.GetEndIndex() + 1, QStringLiteral("\r"));
            TextReplaceItems.push_back(item);
        }
    }
    return !TextReplaceItems.empty();
}
