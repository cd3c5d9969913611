// Page and paragraph queries: checks, the paragraphs of a page, of a range
// and of the selection, the ranges and options of one paragraph, and the
// rectangles the lines of a range, a page or a song take up on their pages
// and in the view. Nothing here throws: an index outside its array
// answers -1, an invalid range, 0, false (or the option's default) or an
// empty rectangle.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>

namespace {

// AMore added to AResult (an empty AMore changes nothing).
void Unite(TGPRectF& AResult, const TGPRectF& AMore) { RectF_AddRect(AResult, AMore, false, false); }

} // namespace

// ===========================================================================
// Checks
// ===========================================================================

bool TNvx4SimpleBuffer::Page_CheckIndex(int32_t APageIndex) const
{
    return APageIndex >= 0 && APageIndex < GetPagesCount();
}

bool TNvx4SimpleBuffer::Page_CheckIndex(const TQkRange& APageRange) const
{
    // An empty range fails the check, so a caller that gets true has at least one page to work on.
    return APageRange.IsNonEmpty() && Page_CheckIndex(APageRange.GetEndIndex());
}

bool TNvx4SimpleBuffer::Paragraph_CheckIndex(const TQkRange& AParagraphRange) const
{
    return AParagraphRange.IsNonEmpty() && Paragraph_CheckIndex(AParagraphRange.GetEndIndex());
}

// ===========================================================================
// Paragraphs of a page, a range, the selection
// ===========================================================================

TQkRange TNvx4SimpleBuffer::Page_GetParagraphIndexRange(int32_t APageIndex, bool bFullParagraph) const
{
    // The paragraphs are derived from the page's lines: those holding the first and the last line
    // bound the range, and a page without valid lines has none.
    const TQkRange lines = Page_GetLineIndexRange(APageIndex);
    if (!Line_CheckIndex(lines))
        return TQkRange::Invalid();
    int32_t first = GetParagraphIndexFromLineIndex(lines.StartIndex);
    int32_t last = GetParagraphIndexFromLineIndex(lines.GetEndIndex());
    if (first < 0 || last < 0)
        return TQkRange::Invalid();
    if (bFullParagraph && Paragraph_GetFirstLineIndex(first) < lines.StartIndex)
        ++first;
    // The same at the bottom, for a paragraph running on to the next page. Both bounds can move
    // past each other: if paragraph 3 alone covers the page and overhangs both ends, first becomes
    // 4 and last becomes 2.
    if (bFullParagraph && Paragraph_GetLastLineIndex(last) > lines.GetEndIndex())
        --last;
    return TQkRange::Create2_IfFound(first, last);
}

int32_t TNvx4SimpleBuffer::Page_GetLastParagraph(int32_t APageIndex, bool bFullParagraph) const
{
    // With bFullParagraph set, a paragraph that continues on the next page is passed over, so the
    // answer may be the one before it, or -1 if no full paragraph is left.
    const TQkRange paragraphs = Page_GetParagraphIndexRange(APageIndex, bFullParagraph);
    return paragraphs.IsNonEmpty() ? paragraphs.GetEndIndex() : -1;
}

TQkRange TNvx4SimpleBuffer::GetParagraphIndexRangeFromBasicIndexRange(const TQkRange& ABasicIndexRange) const
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return TQkRange::Invalid();
    // Only the two ends are looked up; the paragraphs between them follow from the order of the
    // indices.
    return TQkRange::Create2_IfFound(GetParagraphIndexFromBasicIndex(ABasicIndexRange.StartIndex),
                       GetParagraphIndexFromBasicIndex(ABasicIndexRange.GetEndIndex()));
}

TQkRange TNvx4SimpleBuffer::GetParagraphIndexRangeFromLineIndexRange(const TQkRange& ALineIndexRange) const
{
    if (!Line_CheckIndex(ALineIndexRange))
        return TQkRange::Invalid();
    return TQkRange::Create2_IfFound(GetParagraphIndexFromLineIndex(ALineIndexRange.StartIndex),
                       GetParagraphIndexFromLineIndex(ALineIndexRange.GetEndIndex()));
}

TQkRange TNvx4SimpleBuffer::GetParagraphIndexRangeFromSelection() const
{
    const TrecNvx4Selection& selection = InternalStatus.Selection;
    // An empty selection holds no symbols to look up, so the paragraph of the caret stands in for
    // it as a range of one.
    if (selection.IsEmpty())
        return TQkRange::Create2_IfFound(GetParagraphIndexOfCaret(), GetParagraphIndexOfCaret());
    return GetParagraphIndexRangeFromBasicIndexRange(selection.GetBasicIndexRange());
}

// A caret past the last symbol stands in the last paragraph.
int32_t TNvx4SimpleBuffer::GetParagraphIndexOfCaret() const
{
    // The caret is a position between symbols and can be one greater than the last index. With
    // last index 49, a caret at 50 is looked up as 49.
    return GetParagraphIndexFromBasicIndex(std::min(InternalStatus.Selection.GetCaretEditPos(), Basic_GetLast()));
}

// ===========================================================================
// One paragraph
// ===========================================================================

TQkRange TNvx4SimpleBuffer::Paragraph_GetBasicIndexRange(int32_t AParagraphIndex) const
{
    // The range is copied out of the layout's paragraph array, so a copy kept by the caller
    // doesn't follow later changes to the layout.
    return Paragraph_CheckIndex(AParagraphIndex) ? FLayout.ParagraphInfoArray[AParagraphIndex].BasicIndexRange
                                                 : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Paragraph_GetMeasureIndexRange(int32_t AParagraphIndex) const
{
    return Paragraph_CheckIndex(AParagraphIndex) ? FLayout.ParagraphInfoArray[AParagraphIndex].MeasureIndexRange
                                                 : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Paragraph_GetLineIndexRange(int32_t AParagraphIndex) const
{
    return Paragraph_CheckIndex(AParagraphIndex) ? FLayout.ParagraphInfoArray[AParagraphIndex].LineIndexRange
                                                 : TQkRange::Invalid();
}

int32_t TNvx4SimpleBuffer::Paragraph_GetFirstBasicIndex(int32_t AParagraphIndex) const
{
    const TQkRange range = Paragraph_GetBasicIndexRange(AParagraphIndex);
    // An invalid paragraph and one with an empty range both answer -1, so callers can't tell the
    // two apart.
    return range.IsNonEmpty() ? range.StartIndex : -1;
}

int32_t TNvx4SimpleBuffer::Paragraph_GetLastBasicIndex(int32_t AParagraphIndex) const
{
    const TQkRange range = Paragraph_GetBasicIndexRange(AParagraphIndex);
    return range.IsNonEmpty() ? range.GetEndIndex() : -1;
}

int32_t TNvx4SimpleBuffer::Paragraph_GetFirstLineIndex(int32_t AParagraphIndex) const
{
    const TQkRange range = Paragraph_GetLineIndexRange(AParagraphIndex);
    return range.IsNonEmpty() ? range.StartIndex : -1;
}

int32_t TNvx4SimpleBuffer::Paragraph_GetLastBasicIndexFromBasicIndex(int32_t ABasicIndex) const
{
    // A failed lookup needs no test of its own: the -1 it gives is an invalid paragraph index, and
    // that again ends in -1.
    return Paragraph_GetLastBasicIndex(GetParagraphIndexFromBasicIndex(ABasicIndex));
}

int32_t TNvx4SimpleBuffer::Paragraph_GetLineCount(int32_t AParagraphIndex) const
{
    const TQkRange range = Paragraph_GetLineIndexRange(AParagraphIndex);
    return range.IsNonEmpty() ? range.Length : 0;
}

int32_t TNvx4SimpleBuffer::Paragraph_GetMeasureCount(int32_t AParagraphIndex) const
{
    const TQkRange range = Paragraph_GetMeasureIndexRange(AParagraphIndex);
    return range.IsNonEmpty() ? range.Length : 0;
}

bool TNvx4SimpleBuffer::Paragraph_GetJustifyHorz(int32_t AParagraphIndex) const
{
    // This option, like the page break below, is read from the paragraph's private options and not
    // from the Options kept in the layout's paragraph array.
    return Paragraph_GetPrivateOptions(AParagraphIndex).bJustifyHorz;
}

bool TNvx4SimpleBuffer::Paragraph_GetPageBreak(int32_t AParagraphIndex) const
{
    return Paragraph_GetPrivateOptions(AParagraphIndex).bPageBreak;
}

float TNvx4SimpleBuffer::Paragraph_GetIndentValue(int32_t AParagraphIndex) const
{
    // The indent comes from the layout's paragraph array, and a bad index gives 0, the same as a
    // paragraph without indent.
    return Paragraph_CheckIndex(AParagraphIndex) ? FLayout.ParagraphInfoArray[AParagraphIndex].Options.IndentValue : 0;
}

float TNvx4SimpleBuffer::Paragraph_GetParagraphGapCoef(int32_t AParagraphIndex) const
{
    // Reads the gap held in the layout's Options. Paragraph_GetGapCoef below reads the field of
    // the same name from the private options, so the two are separate sources and one should not
    // be swapped for the other unchecked.
    return Paragraph_CheckIndex(AParagraphIndex) ? FLayout.ParagraphInfoArray[AParagraphIndex].Options.ParagraphGapCoef
                                                 : 0;
}

float TNvx4SimpleBuffer::Paragraph_GetGapCoef(int32_t AParagraphIndex) const
{
    return Paragraph_GetPrivateOptions(AParagraphIndex).ParagraphGapCoef;
}

bool TNvx4SimpleBuffer::Paragraph_GetJustifyVert(int32_t AParagraphIndex) const
{
    const TrecNvx4SymbolReturnPrivateOptions options = Paragraph_GetPrivateOptions(AParagraphIndex);
    // Vertical justification takes effect only together with a page break. A paragraph with
    // bJustifyVert set but no break answers false here, although the flag itself stays set.
    return options.bJustifyVert && options.bPageBreak;
}

bool TNvx4SimpleBuffer::Paragraph_IsEmpty(int32_t AParagraphIndex) const
{
    const TQkRange range = Paragraph_GetBasicIndexRange(AParagraphIndex);
    // A paragraph holding nothing but its return is empty too: a range of length 1 counts when
    // that one symbol is a return, but not when it is anything else. A paragraph that doesn't
    // exist also answers true.
    return !range.IsNonEmpty() || (range.Length == 1 && Basic_IsReturn(range.StartIndex));
}

bool TNvx4SimpleBuffer::ParagraphIsJustifyHorzFromMeasureIndex(int32_t AMeasureIndex) const
{
    // The measure is traced to its paragraph through its first symbol, so that symbol alone
    // decides.
    return Paragraph_GetJustifyHorz(GetParagraphIndexFromBasicIndex(Measure_GetFirstBasicIndex(AMeasureIndex)));
}

// ===========================================================================
// Lines and their rectangles
// ===========================================================================

bool TNvx4SimpleBuffer::Range_AtSameLine(const TQkRange& ABasicIndexRange) const
{
    // The range is checked first, so an invalid one answers false and never reaches the line
    // comparison.
    return Basic_CheckIndex(ABasicIndexRange) && Line_IsAtSameLine_FromBasicIndexRange(ABasicIndexRange);
}

float TNvx4SimpleBuffer::LineInfoArray_Get_VertOffset(int32_t LineIndex, int32_t VerseNumber) const
{
    const TrecNvx4LineInfoItem* line = Line_GetLineInfoItemPtr(LineIndex);
    // A line that doesn't exist gives 0, which reads the same as a verse without offset.
    // VerseNumber is handed on unchecked.
    return line ? line->GetLyricOffsetY(VerseNumber) : 0;
}

float TNvx4SimpleBuffer::LineRange_GetMaxLeftWidth(const TQkRange& ALineRange) const
{
    if (!Line_CheckIndex(ALineRange))
        return 0;
    // Starting at 0 means the result is never negative. Lines without a start symbol add nothing:
    // left widths of 3, none and 5 give 5.
    float width = 0;
    for (int32_t line = ALineRange.StartIndex; line <= ALineRange.GetEndIndex(); ++line)
        if (const TNvx4Symbol* first = Line_GetSymbol_LineStart(line))
            width = std::max(width, first->GetLeftWidth());
    return width;
}

// Each line counts from the left margin to at least the layout's right
// edge, so that ragged lines give one even block.
TGPRectF TNvx4SimpleBuffer::GetTotalLineRectFromLineRange(const TQkRange& ALineRange, float ExtraCoefX,
                                                          float ExtraCoefY, bool bIgnoreNoNoteLine,
                                                          bool bIgnoreHeaderEmtpyLine,
                                                          bool bIgnoreTailerEmtpyLine) const
{
    TGPRectF result;
    if (!Line_CheckIndex(ALineRange))
        return result;
    int32_t first = ALineRange.StartIndex;
    int32_t last = ALineRange.GetEndIndex();
    // Only empty lines at the ends are trimmed; one between two filled lines stays in the block.
    // The test against last stops the search when all lines are empty, and the loop below then
    // doesn't run and the result stays empty.
    while (bIgnoreHeaderEmtpyLine && first <= last && Line_IsEmpty(first))
        ++first;
    while (bIgnoreTailerEmtpyLine && last >= first && Line_IsEmpty(last))
        --last;
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const TGPSizeF digit = GetNormalDigitSize();
    // All lines are clipped against the same paper rectangle in page coordinates, so the range
    // should lie on one page. GetTotalLineRect_FromPageIndexAndSongIndex sees to that by cutting
    // it to the page first.
    for (int32_t line = first; line <= last; ++line) {
        if (bIgnoreNoNoteLine && !Line_HasNote(line))
            continue;
        const TGPRectF bounds = Line_GetLineRect(line);
        // With a layout from 20 to 190, a line ending at 150 is widened to 190 and gives a width
        // of 170, while one ending at 200 keeps its overhang and gives 180. The line's own left
        // edge is not used.
        const float right = std::max(bounds.GetRight(), paper.GetLayoutRight());
        TGPRectF rect(paper.GetLayoutLeft(), bounds.GetTop(), right - paper.GetLayoutLeft(), bounds.Height);
        // The margins are given in digit sizes, so they grow with the notation: a coefficient of
        // 0.5 with digits 8 wide is 4 units.
        rect.Inflate(ExtraCoefX * digit.Width, ExtraCoefY * digit.Height);
        TGPRectF clipped;
        // Clipping comes after the margin is added, so the margin can't carry the block over the
        // paper's edge. A line that doesn't meet the paper adds nothing.
        if (TGPRectF::Intersect(clipped, rect, paper.GetPaperRect()))
            Unite(result, clipped);
    }
    return result;
}

// The song's lines on the page; above the first song's first line stands
// the title block, which the rectangle takes in.
TGPRectF TNvx4SimpleBuffer::GetTotalLineRect_FromPageIndexAndSongIndex(int32_t APageIndex, int32_t ASongIndex,
                                                                       float ExtraCoefX, float ExtraCoefY,
                                                                       bool bIgnoreNoNoteLine,
                                                                       bool bIgnoreHeaderEmtpyLine,
                                                                       bool bIgnoreTailerEmtpyLine) const
{
    if (ASongIndex < 0 || ASongIndex >= SectionInfo_GetCount())
        return TGPRectF();
    const TQkRange songLines = FLayout.SectionInfoArray[ASongIndex].LineIndexRange;
    const TQkRange lines = TQkRange::Intersect(Page_GetLineIndexRange(APageIndex), songLines);
    TGPRectF rect = GetTotalLineRectFromLineRange(lines, ExtraCoefX, ExtraCoefY, bIgnoreNoNoteLine,
                                                  bIgnoreHeaderEmtpyLine, bIgnoreTailerEmtpyLine);
    // The title block belongs only to the page that holds the first line of song 0; later pages of
    // that song keep their plain rectangle.
    const bool bUnderTitle =
        ASongIndex == 0 && FLayout.bWithTitleBlock && songLines.IsNonEmpty() && lines.Include(songLines.StartIndex);
    // If every line was ignored, the rectangle stays empty and is not stretched over the title
    // alone.
    if (bUnderTitle && !rect.IsEmptyArea()) {
        const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
        const float right = std::max(rect.GetRight(), paper.GetLayoutRight());
        const float top = std::min(rect.GetTop(), paper.GetLayoutTop());
        // The top is raised while the bottom edge stays put, so the height has to be worked out
        // anew: a block from 80 to 200 under a layout top of 20 becomes 180 high.
        rect = TGPRectF(rect.X, top, right - rect.X, rect.GetBottom() - top);
        TGPRectF::Intersect(rect, rect, GetDocOptions().Param_Paper.GetPaperRect());
    }
    return rect;
}

TGPRectF TNvx4SimpleBuffer::GetTotalLineRect_FromPageIndexAndSongIndex_View(
    const TrecNvx4ViewContext& AView, int32_t APageIndex, int32_t ASongIndex, float ExtraCoefX, float ExtraCoefY,
    bool bIgnoreNoNoteLine, bool bIgnoreHeaderEmtpyLine, bool bIgnoreTailerEmtpyLine) const
{
    TGPRectF rect = GetTotalLineRect_FromPageIndexAndSongIndex(APageIndex, ASongIndex, ExtraCoefX, ExtraCoefY,
                                                               bIgnoreNoNoteLine, bIgnoreHeaderEmtpyLine,
                                                               bIgnoreTailerEmtpyLine);
    const std::vector<TGPRectF>& pageRects = AView.PageRectArray_View;
    TGPPointF topLeft;
    PageRects_PagePosToViewPos(pageRects, TrecNvx4PagePos::Create(APageIndex, rect.GetLocation()), topLeft);
    // An empty block is answered with a default rectangle, so that its converted corner isn't
    // mistaken for a real place in the view. A page with no rectangle in the view is treated the
    // same way.
    if (rect.IsEmptyArea() || APageIndex < 0 || APageIndex >= static_cast<int32_t>(pageRects.size()))
        return TGPRectF();
    // Only the corner is converted and the size goes over unchanged, so page and view must use the
    // same scale here.
    return TGPRectF(topLeft, rect.GetSize());
}

TGPRectF TNvx4SimpleBuffer::GetTotalLineRect_ForAllPage_View(const TrecNvx4ViewContext& AView, int32_t ASongIndex,
                                                             float ExtraCoefX, float ExtraCoefY, bool bIgnoreNoNoteLine,
                                                             bool bIgnoreHeaderEmtpyLine,
                                                             bool bIgnoreTailerEmtpyLine) const
{
    TGPRectF result;
    if (ASongIndex < 0 || ASongIndex >= SectionInfo_GetCount())
        return result;
    const TQkRange lines = FLayout.SectionInfoArray[ASongIndex].LineIndexRange;
    if (!Line_CheckIndex(lines))
        return result;
    // The first and last line of the song give the pages it runs over, and each of them in between
    // is asked for its own part.
    const int32_t firstPage = GetPageIndexFromLineIndex(lines.StartIndex);
    const int32_t lastPage = GetPageIndexFromLineIndex(lines.GetEndIndex());
    // Uniting pages works here because the parts are already in view coordinates, where each page
    // has its own place. A first page of -1 is raised to 0; a last page of -1 ends the loop before
    // it starts.
    for (int32_t page = std::max(firstPage, 0); page <= lastPage; ++page)
        Unite(result, GetTotalLineRect_FromPageIndexAndSongIndex_View(AView, page, ASongIndex, ExtraCoefX, ExtraCoefY,
                                                                      bIgnoreNoNoteLine, bIgnoreHeaderEmtpyLine,
                                                                      bIgnoreTailerEmtpyLine));
    return result;
}

// ===========================================================================
// Pages, songs, parts and hiding
// ===========================================================================

int32_t TNvx4SimpleBuffer::GetPageIndexFromAttachIndex(int32_t AAttachIndex) const
{
    // An attachment has no page of its own: it lies on the page of the symbol it is attached to.
    return GetPageIndexFromBasicIndex(Attach_GetBasicIndex(AAttachIndex));
}

int32_t TNvx4SimpleBuffer::GetPageIndexFromMeasureIndex(int32_t AMeasureIndex) const
{
    return GetPageIndexFromLineIndex(GetLineIndexFromMeasureIndex(AMeasureIndex));
}

int32_t TNvx4SimpleBuffer::GetPageIndexFromPageSymbolIndex(int32_t APageSymbolIndex) const
{
    // Page symbols store their page directly, so unlike attachments they don't depend on lines or
    // symbols.
    return PageBuffer_CheckIndex(APageSymbolIndex) ? PageBuffer_GetPageIndex(APageSymbolIndex) : -1;
}

bool TNvx4SimpleBuffer::IsSamePage(int32_t ALineIndex1, int32_t ALineIndex2) const
{
    if (!Line_CheckIndex(ALineIndex1) || !Line_CheckIndex(ALineIndex2))
        return false;
    const int32_t page = GetPageIndexFromLineIndex(ALineIndex1);
    // Without the test for page >= 0, two lines that both have no page would compare as -1 and -1
    // and count as being on the same page.
    return page >= 0 && page == GetPageIndexFromLineIndex(ALineIndex2);
}

bool TNvx4SimpleBuffer::IsSamePage(const TQkRange& ALineRange) const
{
    // Comparing the two ends is enough as long as lines follow the order of the pages.
    return ALineRange.IsNonEmpty() && IsSamePage(ALineRange.StartIndex, ALineRange.GetEndIndex());
}

const TrecNvx4SectionInfoItem* TNvx4SimpleBuffer::SectionInfo_GetItemPtr(int32_t ASongIndex) const
{
    // The pointer leads into the layout's own array, so use it at once and don't keep it across a
    // change of the layout.
    return ASongIndex >= 0 && ASongIndex < SectionInfo_GetCount() ? &FLayout.SectionInfoArray[ASongIndex] : nullptr;
}

namespace {

// The pointer to member chooses which range of the song is read, so the five getters below share
// one null test.
TQkRange SongRange(const TrecNvx4SectionInfoItem* ASong, TQkRange TrecNvx4SectionInfoItem::*ARange)
{
    return ASong ? ASong->*ARange : TQkRange::Invalid();
}

} // namespace

TQkRange TNvx4SimpleBuffer::SectionInfo_Get_BasicIndexRange(int32_t ASongIndex) const
{
    return SongRange(SectionInfo_GetItemPtr(ASongIndex), &TrecNvx4SectionInfoItem::BasicIndexRange);
}

TQkRange TNvx4SimpleBuffer::SectionInfo_Get_MeasureIndexRange(int32_t ASongIndex) const
{
    return SongRange(SectionInfo_GetItemPtr(ASongIndex), &TrecNvx4SectionInfoItem::MeasureIndexRange);
}

TQkRange TNvx4SimpleBuffer::SectionInfo_Get_LineIndexRange(int32_t ASongIndex) const
{
    return SongRange(SectionInfo_GetItemPtr(ASongIndex), &TrecNvx4SectionInfoItem::LineIndexRange);
}

TQkRange TNvx4SimpleBuffer::SectionInfo_Get_SystemMeasureIndexRange(int32_t ASongIndex) const
{
    return SongRange(SectionInfo_GetItemPtr(ASongIndex), &TrecNvx4SectionInfoItem::SystemMeasureIndexRange);
}

TQkRange TNvx4SimpleBuffer::SectionInfo_Get_SystemLineIndexRange(int32_t ASongIndex) const
{
    return SongRange(SectionInfo_GetItemPtr(ASongIndex), &TrecNvx4SectionInfoItem::SystemLineIndexRange);
}

TQkRange TNvx4SimpleBuffer::GetBasicIndexRangeOfSongFromBasicIndex(int32_t ABasicIndex) const
{
    // The song is found from the symbol first; if there is none, the invalid song index turns into
    // an invalid range.
    return SectionInfo_Get_BasicIndexRange(SectionInfo_IndexOf_FromBasicIndex(ABasicIndex));
}

bool TNvx4SimpleBuffer::IsSinglePartFromLineIndex(int32_t ALineIndex) const
{
    // An empty line answers false, not true, so callers that go over several lines have to skip
    // empty ones themselves.
    if (!Line_CheckIndex(ALineIndex) || Line_IsEmpty(ALineIndex))
        return false;
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(System_GetSystemLineIndexFromLineIndex(ALineIndex));
    // A line without a system counts as a single part, as does a system with one part or none.
    return !system || system->GetPartsCount() <= 1;
}

bool TNvx4SimpleBuffer::IsSinglePartFromLineRange(const TQkRange& ALineRange) const
{
    // An invalid range answers true here, since it holds no line with several parts.
    if (!Line_CheckIndex(ALineRange))
        return true;
    // Empty lines are skipped because the test for one line would answer false for them and spoil
    // the range. A range of nothing but empty lines is therefore true.
    for (int32_t line = ALineRange.StartIndex; line <= ALineRange.GetEndIndex(); ++line)
        if (!Line_IsEmpty(line) && !IsSinglePartFromLineIndex(line))
            return false;
    return true;
}

bool TNvx4SimpleBuffer::IsSinglePartFromPargraphRange(const TQkRange& AParagraphRange) const
{
    const TQkRange lines = Paragraph_CheckIndex(AParagraphRange) ? GetLineRangeFromParagraphRange(AParagraphRange)
                                                                 : TQkRange::Invalid();
    // The line range is checked again here because IsSinglePartFromLineRange would answer true for
    // an invalid one, while a paragraph range without lines must answer false.
    return Line_CheckIndex(lines) && IsSinglePartFromLineRange(lines);
}

TNvx4SymbolHideLevel TNvx4SimpleBuffer::GetHideLevel(int32_t ABasicIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    return symbol ? symbol->GetHideLevel() : shlNone;
}

TNvx4SymbolHideLevel TNvx4SimpleBuffer::GetHideLevel_Range(const TQkRange& ABasicIndexRange) const
{
    // shlNone has three meanings for a caller: the range is invalid, its symbols are not hidden,
    // or their levels differ.
    if (!Basic_CheckIndex(ABasicIndexRange))
        return shlNone;
    // The first symbol sets the level and the rest must match it; the first one that differs ends
    // the search. A range of one symbol simply gives that symbol's level.
    const TNvx4SymbolHideLevel level = GetHideLevel(ABasicIndexRange.StartIndex);
    for (int32_t k = ABasicIndexRange.StartIndex + 1; k <= ABasicIndexRange.GetEndIndex(); ++k)
        if (GetHideLevel(k) != level)
            return shlNone;
    return level;
}
