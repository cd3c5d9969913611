// TNvx4SimpleBuffer: what lies under a point of the score view, where a
// click puts the caret or hangs a dragged attachment, and the conversions
// between view, page and device positions with the rectangles of symbols
// and of the selection, each in the view context its caller hands in. The
// hit test runs on every mouse move, so it reads only the attached symbols
// of the page under the point, listed per page once by the build. Nothing
// here throws: off the pages, without symbols or without a view the answers
// are -1, the default record or all zero.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.GDIPlus.Transform.h"
#include "Nvx4.Basic.DocOptions.h"

#include <cmath>

namespace {

// A rectangle holds a point up to 2 device pixels outside it: pixels of the
// view's drawing target, or of the measuring target without one (the
// tolerance of PtInRect_Tolerance2Px). An empty rectangle holds nothing.
class THitTolerance {
public:
    // The two pixels are converted once, under the transform the target has at this moment, so all
    // tests of one hit test share the same tolerance. If two pixels come to 0.5 world units, a
    // rectangle whose left edge is at 10 holds X = 9.5 but not 9.4.
    explicit THitTolerance(const TrecNvx4ViewContext& AView)
    {
        const IGPGraphics g = AView.Graphics ? AView.Graphics : DestGraphics_Get();
        // A negative width would shrink the rectangles instead of widening them, hence the abs.
        // Without any target the tolerance is 0 and only points inside or exactly on the edges
        // count.
        FTolerance = g ? std::abs(TQkGDIPlusTransform::DeviceToWorld_Width(g, 2)) : 0.0f;
    }

    bool Holds(const TGPRectF& ARect, const TGPPointF& APt) const
    {
        // The empty test has to come first: through the tolerance, a rectangle without area would
        // otherwise catch the points around its location.
        return !ARect.IsEmptyArea() && APt.X >= ARect.GetLeft() - FTolerance &&
               APt.X <= ARect.GetRight() + FTolerance && APt.Y >= ARect.GetTop() - FTolerance &&
               APt.Y <= ARect.GetBottom() + FTolerance;
    }

private:
    float FTolerance = 0;
};

} // namespace

// ===========================================================================
// The per-page attach lists
// ===========================================================================

// Needs: pages and the attached symbols. Writes: AttachIndexArrayOfPage,
// each entry on the page of its basic symbol (Attach_GetPageIndex), read
// from a list of the page of every basic index that one walk over the lines
// fills: a line holds the basic indexes from its start to the next line's
// (the first line from 0).
void TNvx4SimpleBuffer::Attach_UpdateIndexArrayOfPage()
{
    // Starts again with one empty list per page, so no index from an earlier build survives and
    // the outer size matches the page count that the hit test checks against.
    FLayout.AttachIndexArrayOfPage.assign(FLayout.PageRangeArray.size(), {});
    // -1 stays for a basic index that no line covers; an attached symbol on such an index goes
    // into no list.
    std::vector<int32_t> pageOfBasic(static_cast<size_t>(Basic_GetCount()), -1);
    for (int32_t line = 0; line < Line_GetCount(); ++line) {
        const int32_t from = line == 0 ? 0 : std::max(FLayout.LineInfoArray[line].BasicIndexRange.StartIndex, 0);
        // With three lines starting at 0, 5 and 9 and 12 basic symbols, the lines cover 0 to 4, 5
        // to 8 and 9 to 11. The last line has no successor to read, so it ends at the buffer's
        // end.
        const int32_t to = line == Line_GetCount() - 1 ? Basic_GetCount()
                                                        : FLayout.LineInfoArray[line + 1].BasicIndexRange.StartIndex;
        const int32_t page = GetPageIndexFromLineIndex(line);
        for (int32_t b = from; b < std::min(to, Basic_GetCount()); ++b)
            pageOfBasic[b] = page;
    }
    // Walking the attached symbols in ascending order leaves each page's list ascending too, which
    // is what makes the first of two equally small symbols the one with the lower index.
    for (int32_t i = 0; i < Attach_GetCount(); ++i) {
        const int32_t basic = FStore.AttachBuffer[i].SourceIndex;
        // The source index is checked before it is used as a subscript. A symbol with an invalid
        // source or page is left out, and the hit test cannot find it.
        const int32_t page = Basic_CheckIndex(basic) ? pageOfBasic[basic] : -1;
        if (page >= 0 && page < static_cast<int32_t>(FLayout.AttachIndexArrayOfPage.size()))
            FLayout.AttachIndexArrayOfPage[page].push_back(i);
    }
}

// ===========================================================================
// Hit tests
// ===========================================================================

TrecNvx4BufferPos TNvx4SimpleBuffer::ViewPosToBufferPos(const TrecNvx4ViewContext& AView,
                                                        const TGPPointF& AViewPos) const
{
    TrecNvx4BufferPos result;
    if (AView.PageRectArray_View.empty())
        return result;
    const THitTolerance hit(AView);
    // From here on everything is compared in page coordinates, because the layout and the symbol
    // bounds are kept relative to their page.
    const TrecNvx4PagePos pagePos = ViewPosToPagePos(AView, AViewPos);
    if (!pagePos.IsValid())
        return result;
    const int32_t page = pagePos.PageIndex;
    const TGPPointF pt = pagePos.PosAtPage;
    result.PageIndex = page;
    result.PosAtPage = pt;

    // Only the first page can carry the title block. A hit here does not end the search, so the
    // record can name a title item together with a line or symbol below the same point.
    if (page == 0 && Layout().bWithTitleBlock && hit.Holds(Layout().TitleBlockBounds, pt)) {
        result.bAtTitleBlock = true;
        for (int32_t k = 0; k < static_cast<int32_t>(Layout().TitleItemsBoundsArray.size()); ++k)
            if (hit.Holds(Layout().TitleItemsBoundsArray[k], pt)) {
                result.TitleItemIndex = k;
                break;
            }
    }
    // Without basic symbols there are no lines to search, but the page, the position and any title
    // hit found so far are still returned.
    if (Basic_IsEmpty())
        return result;

    // The tolerance can make neighbouring line rectangles overlap; the loop stops at the first
    // hit, so the line with the lower index wins.
    const TQkRange lines = Page_GetLineIndexRange(page);
    for (int32_t line = lines.StartIndex; lines.IsNonEmpty() && line <= lines.GetEndIndex(); ++line)
        if (hit.Holds(Line_GetLineRect(line), pt)) {
            result.LineIndex = line;
            break;
        }
    // This also runs when no line was hit, so the loop depends on Basic_CheckIndex accepting the
    // range. Basic symbols are searched in the hit line alone: one whose bounds reach outside its
    // line's rectangle is not found out there.
    const TQkRange symbols = Line_GetBasicIndexRange(result.LineIndex);
    for (int32_t i = symbols.StartIndex; Basic_CheckIndex(symbols) && i <= symbols.GetEndIndex(); ++i)
        if (hit.Holds(Store().BasicBuffer[i]->GetBoundsWithPos(), pt)) {
            result.BasicIndex = i;
            result.ABCTextRange_Basic = GetABCTextRangeFromBasicIndex(i, false);
            break;
        }

    // The smallest attached symbol wins; of equal ones the first.
    if (page < static_cast<int32_t>(Layout().AttachIndexArrayOfPage.size())) {
        // Starting value for the search of the minimum; only a smaller area can replace it. If
        // areas 40, 12 and 12 all hold the point, the second symbol is kept, since the third is
        // not strictly smaller.
        float smallest = 999999.0f;
        for (const int32_t i : Layout().AttachIndexArrayOfPage[page]) {
            const TNvx4Symbol* symbol = Attach_GetSymbol(i);
            // A missing symbol gets a default rectangle, which leaves the decision to the empty
            // test in Holds instead of needing a branch here.
            const TGPRectF bounds = symbol ? symbol->GetBoundsWithPos() : TGPRectF();
            const float area = bounds.Width * bounds.Height;
            if (hit.Holds(bounds, pt) && area < smallest) {
                smallest = area;
                result.AttachIndex = i;
            }
        }
        // The text range is looked up once, for the final winner, and not for each candidate that
        // was smallest for a while.
        if (result.AttachIndex >= 0)
            result.ABCTextRange_Attach = GetABCTextRangeFromAttachIndex(result.AttachIndex, pt);
    }

    // Page symbols are tested independently of the results above, so basic, attached and page
    // indexes can all be set at once and the caller decides which one counts.
    for (const int32_t i : PageBuffer_GetAllPageSymbolsAtPage(page))
        if (hit.Holds(Store().PageBuffer[i]->GetBoundsWithPos(), pt)) {
            result.PageSymbolIndex = i;
            result.ABCTextRange_Page = GetABCTextRangeFromPageSymbolIndex(i);
            break;
        }
    return result;
}

TrecNvx4BufferPos TNvx4SimpleBuffer::DevicePosToBufferPos(const TrecNvx4ViewContext& AView,
                                                          const TPoint& ADevicePos) const
{
    if (!AView.Geometry)
        return TrecNvx4BufferPos();
    return ViewPosToBufferPos(AView, AView.Geometry->DevicePosToViewPos(ADevicePos));
}

int32_t TNvx4SimpleBuffer::GetBasicIndexUnderCursor(const TrecNvx4ViewContext& AView) const
{
    if (!AView.CursorPos_Device)
        return -1;
    const int32_t basic = DevicePosToBufferPos(AView, *AView.CursorPos_Device).BasicIndex;
    // A symbol under the cursor counts only if it belongs to the song the caret is in; over
    // another song the answer is -1, as over empty space.
    return basic >= 0 && Song_AtSameSong(basic, GetCaretEditPos()) ? basic : -1;
}

bool TNvx4SimpleBuffer::Song_AtSameSong(int32_t BasicIndexA, int32_t BasicIndexB) const
{
    // Songs are told apart by their section info index alone, so two basic indexes with the same
    // lookup result count as one song.
    return SectionInfo_IndexOf_FromBasicIndex(BasicIndexA) == SectionInfo_IndexOf_FromBasicIndex(BasicIndexB);
}

// ===========================================================================
// Lines and symbols near a point
// ===========================================================================

int32_t TNvx4SimpleBuffer::GetLineIndexFromPagePos(const TrecNvx4PagePos& APagePos, bool bUseTwoLinesCenterAsBorder,
                                                   bool bNoEmptyLine) const
{
    // The range is fetched before APagePos is checked, so Page_GetLineIndexRange is also called
    // with the page index of an invalid position.
    const TQkRange lines = Page_GetLineIndexRange(APagePos.PageIndex);
    if (!APagePos.IsValid() || Basic_IsEmpty() || !Line_CheckIndex(lines))
        return -1;
    const float y = APagePos.PosAtPage.Y;
    const int32_t first = lines.StartIndex;
    const int32_t last = lines.GetEndIndex();
    // Between two lines: their digit middles' mean, or the middle of the
    // gap from the upper line's bottom to the lower one's top (AInner), or
    // of the two lines' outer edges.
    auto border = [&](int32_t AUpper, int32_t ALower, bool AInner) {
        // For an upper line from 100 to 140 and a lower one from 160 to 240, with digit middles at
        // 120 and 200, the border is 160 by digit middles, 150 by the gap and 170 by the outer
        // edges.
        if (bUseTwoLinesCenterAsBorder)
            return (Line_GetDigitMiddle(AUpper) + Line_GetDigitMiddle(ALower)) / 2;
        return AInner ? (Line_GetTop(ALower) + Line_GetBottom(AUpper)) / 2
                      : (Line_GetTop(AUpper) + Line_GetBottom(ALower)) / 2;
    };
    // The last line is the answer unless a test below finds an earlier one: it serves points under
    // its base line as well as points past all borders.
    int32_t line = last;
    // A page with a single line takes every height, and anything above the first base line belongs
    // to the first line, so a point in the margins still gets a line.
    if (first == last || y < Line_GetLineBaseY(first))
        line = first;
    else if (y <= Line_GetLineBaseY(last))
        for (int32_t k = first + 1; k <= last; ++k)
            if (y < border(k - 1, k, true)) {
                line = k - 1;
                break;
            }
    if (!bNoEmptyLine || !Line_IsEmpty(line))
        return line;
    // The line found is empty, so the nearest lines with content are looked for in both
    // directions, within this page only.
    const int32_t upper = FindNoEmptyLine(line, lines, true);
    const int32_t lower = FindNoEmptyLine(line, lines, false);
    // With content on one side only, that side wins whatever the distance. If neither side has
    // any, lower is returned and is itself negative, which tells the caller there is no line.
    if (upper < 0 || lower < 0)
        return upper < 0 ? lower : upper;
    // At least one empty line lies between these two, so the border is the middle of the whole
    // block they span, not of a gap between neighbours.
    return y < border(upper, lower, false) ? upper : lower;
}

// bNoReturn acts twice: it makes the line search skip empty lines, and it moves an answer that
// falls on a return back to the symbol before it.
int32_t TNvx4SimpleBuffer::PagePosToBasicIndex(const TrecNvx4PagePos& APagePos, bool bUseTwoLinesCenterAsBorder,
                                               bool bUseTwoSymbolCenterAsBorder, bool bNoReturn) const
{
    const int32_t line = GetLineIndexFromPagePos(APagePos, bUseTwoLinesCenterAsBorder, bNoReturn);
    const int32_t index = GetBasicIndexFromPosXAndLineIndex(APagePos.PosAtPage.X, line, bUseTwoSymbolCenterAsBorder);
    // On a line holding 10 to 14 with the return at 14, the answer 14 becomes 13. A return alone
    // on its line keeps its index, because the symbol before it is on another line. The index > 0
    // test keeps index - 1 inside the buffer.
    if (bNoReturn && index > 0 && Basic_IsReturn(index) && Line_IsAtSameLine_FromBasicIndex(index - 1, index))
        return index - 1;
    return index;
}

int32_t TNvx4SimpleBuffer::DevicePosToBasicIndex(const TrecNvx4ViewContext& AView, const TPoint& ADevicePos,
                                                 bool bUseTwoLinesCenterAsBorder, bool bUseTwoSymbolCenterAsBorder) const
{
    if (!AView.Geometry)
        return -1;
    return PagePosToBasicIndex(AView.Geometry->DevicePosToPagePos(ADevicePos), bUseTwoLinesCenterAsBorder,
                               bUseTwoSymbolCenterAsBorder, true);
}

int32_t TNvx4SimpleBuffer::GetBasicIndexFromPagePos_NoteOnly(const TrecNvx4PagePos& APagePos) const
{
    const TQkRange lines = Page_GetLineIndexRange(APagePos.PageIndex);
    if (!APagePos.IsValid() || Basic_IsEmpty() || !Line_CheckIndex(lines))
        return -1;
    const TGPPointF pt = APagePos.PosAtPage;
    // The line: the first line with notes whose digit middle lies below
    // the point, or the one before it when the point is nearer to that.
    int32_t line = -1;
    // Each pass either moves this past a line with notes that lies at or above the point, or
    // settles the line and leaves the loop.
    int32_t from = lines.StartIndex;
    for (;;) {
        const int32_t next = FindLineWithNote(from, lines, false);
        if (next < 0) {
            // No line with notes remains below, so the last one above is taken. On a page without
            // notes, from still stands at the start, the backward search begins one before the
            // range, and a negative result ends the method with -1.
            line = FindLineWithNote(from - 1, lines, true);
            break;
        }
        if (Line_GetDigitMiddle(next) <= pt.Y) {
            from = next + 1;
            continue;
        }
        const int32_t prev = FindLineWithNote(next - 1, lines, true);
        // With digit middles at 100, 200 and 300 and the point at 210, next is the third line. If
        // the second ends at 220 and the third begins at 280, the border is 250 and the second
        // line is chosen.
        line = prev >= 0 && pt.Y < (Line_GetTop(next) + Line_GetBottom(prev)) / 2 ? prev : next;
        break;
    }
    if (line < 0)
        return -1;
    // The note: the first one right of the point, or the one before it
    // when the point lies nearer to that.
    const TQkRange symbols = Line_GetBasicIndexRange(line);
    // Distances are measured between reference positions, not between the edges of the bounds.
    auto x = [this](int32_t AIndex) { return Store().BasicBuffer[AIndex]->GetPos().X; };
    int32_t prevNote = -1;
    // The step asks for note + 1 only while that is still inside the line; after the last symbol
    // it yields -1 and ends the loop.
    for (int32_t note = FindNote(symbols.StartIndex, symbols, false); note >= 0;
         note = note < symbols.GetEndIndex() ? FindNote(note + 1, symbols, false) : -1) {
        // With notes at 10 and 30 the border is 20: a point at 18 gives the first note, one at 20
        // the second. Left of all notes there is no previous one, so the first note is returned.
        if (x(note) > pt.X)
            return prevNote >= 0 && pt.X < (x(prevNote) + x(note)) / 2 ? prevNote : note;
        prevNote = note;
    }
    // Reached when no note lies right of the point: the answer is the line's last note, or -1 if
    // the line has none.
    return prevNote;
}

int32_t TNvx4SimpleBuffer::DevicePosToBasicIndex_NoteOnly(const TrecNvx4ViewContext& AView,
                                                          const TPoint& ADevicePos) const
{
    return AView.Geometry ? GetBasicIndexFromPagePos_NoteOnly(AView.Geometry->DevicePosToPagePos(ADevicePos)) : -1;
}

// The flag in the result tells the side of the symbol: false puts the caret before it, true after
// it. The tests run from left to right along the line, so each one relies on the earlier ones
// having failed.
TrecNvx4CaretPos_Index TNvx4SimpleBuffer::PagePosToCaretPos(const TrecNvx4PagePos& APagePos) const
{
    // This is also the ordinary caret position before symbol 0, so a caller cannot tell a failed
    // lookup from a hit at the very start.
    const TrecNvx4CaretPos_Index none = TrecNvx4CaretPos_Index::Create(0, false);
    if (Basic_IsEmpty() || !Page_CheckIndex(APagePos.PageIndex))
        return none;
    // Empty lines are allowed here, unlike in the searches for a symbol, so that a click can put
    // the caret on one.
    const int32_t line = GetLineIndexFromPagePos(APagePos, false, false);
    if (line < 0)
        return none;
    const float x = APagePos.PosAtPage.X;
    const int32_t first = Line_GetFirstBasicIndex(line);
    const int32_t last = Line_GetLastBasicIndex(line);
    if (x < Store().BasicBuffer[first]->GetPos().X)
        return TrecNvx4CaretPos_Index::Create(first, false);
    if (x <= Store().BasicBuffer[last]->GetPos().X)
        return TrecNvx4CaretPos_Index::Create(PagePosToBasicIndex(APagePos, false, false, true), true);
    // This has to be tested before the return: stepping to last - 1 on a line of one symbol would
    // put the caret on the line above.
    if (Line_IsEmpty(line))
        return TrecNvx4CaretPos_Index::Create(last, false);
    // The caret stays in front of the return. For a line from 20 to 25 ending in a return at 25,
    // it goes after 24.
    if (Line_IsWithReturn(line))
        return TrecNvx4CaretPos_Index::Create(last - 1, true);
    return TrecNvx4CaretPos_Index::Create(last, true);
}

// ===========================================================================
// Where a dragged attachment hangs
// ===========================================================================

int32_t TNvx4SimpleBuffer::AAttachments_GetBestAttachTo_FromPagePos(int32_t AAttachments,
                                                                    const TrecNvx4PagePos& NewRefPt) const
{
    if (!Attach_CheckIndex(AAttachments))
        return -1;
    // A branch is hung on notes only; other attachments can go to any basic symbol except the
    // return of a line that has other symbols.
    if (Attach_IsAttachBranch(AAttachments))
        return GetBasicIndexFromPagePos_NoteOnly(NewRefPt);
    return PagePosToBasicIndex(NewRefPt, false, true, true);
}

int32_t TNvx4SimpleBuffer::AAttachments_GetBestAttachTo_FromPosCoef(const TrecNvx4ViewContext& AView,
                                                                    int32_t AAttachments, const TGPPointF& NewPosCoef,
                                                                    TrecNvx4PagePos& NewPagePos) const
{
    // Set first, so that every early exit leaves the output invalid; it is filled only together
    // with a valid index.
    NewPagePos.SetToInvalid();
    const TrecNvx4PagePos from = Basic_GetPagePos(Attach_GetBasicIndex(AAttachments));
    // The page must be among the pages of this view, because its position there is needed to
    // convert the starting point.
    const bool bOnAViewPage =
        from.IsValid() && from.PageIndex < static_cast<int32_t>(AView.PageRectArray_View.size());
    if (!Attach_CheckIndex(AAttachments) || !bOnAViewPage)
        return -1;
    // The offset is given in digit sizes from the symbol the attachment hangs on now. It is added
    // in view coordinates, where the pages lie side by side in one plane, so a drag can end on a
    // different page from the one it started on.
    const TrecNvx4PagePos to =
        ViewPosToPagePos(AView, PagePosToViewPos(AView, from) + DigitSizeCoefToPoint(NewPosCoef));
    const int32_t result = to.IsValid() ? AAttachments_GetBestAttachTo_FromPagePos(AAttachments, to) : -1;
    if (result >= 0)
        NewPagePos = to;
    return result;
}

// ===========================================================================
// Conversions
// ===========================================================================

TrecNvx4PagePos TNvx4SimpleBuffer::ViewPosToPagePos(const TrecNvx4ViewContext& AView, const TGPPointF& AViewPos) const
{
    TrecNvx4PagePos result;
    PageRects_ViewPosToPagePos(AView.PageRectArray_View, AViewPos, result);
    return result;
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::DeviceRectToPageRect_ForSelectingArea(const TrecNvx4ViewContext& AView,
                                                                           const TRect& DeviceRect) const
{
    TrecNvx4RectAtPage result;
    if (!AView.Geometry)
        return result;
    // The centre alone decides the page. An area reaching over two pages is assigned to the one
    // under its centre and is not clipped, so the result can stick out of that page.
    const TPoint centre{(DeviceRect.Left + DeviceRect.Right) / 2, (DeviceRect.Top + DeviceRect.Bottom) / 2};
    const TrecNvx4PagePos page = ViewPosToPagePos(AView, AView.Geometry->DevicePosToViewPos(centre));
    if (!page.IsValid())
        return result;
    TGPRectF rect = AView.Geometry->DeviceRectToViewRect(DeviceRect);
    const TGPPointF origin = AView.PageRectArray_View[page.PageIndex].GetLocation();
    // View and page coordinates differ only by the page's origin. With the origin at (20, 500), a
    // view rectangle at (50, 530) becomes (30, 30) on the page, with its size unchanged.
    rect.Offset(-origin.X, -origin.Y);
    result.Initialize(page.PageIndex, rect);
    return result;
}

TRect TNvx4SimpleBuffer::GetDeviceRectOfSymbol(const TrecNvx4ViewContext& AView,
                                               const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex) const
{
    const TNvx4Symbol* symbol = GetSymbolFromSymbolBufferIndex(ASymbolBufferIndex);
    const int32_t page = GetPageIndexFromSymbolBufferIndex(ASymbolBufferIndex);
    // The all-zero rectangle stands for no answer; symbol, page and geometry are each needed for
    // the conversion below.
    if (!symbol || page < 0 || !AView.Geometry)
        return {};
    TrecNvx4RectAtPage rect;
    rect.Initialize(page, symbol->GetBoundsWithPos());
    return AView.Geometry->PageRectToDeviceRect(rect);
}

TPoint TNvx4SimpleBuffer::GetDevicePosOfBasicSymbolRefPt(const TrecNvx4ViewContext& AView, int32_t ABasicIndex) const
{
    const TrecNvx4PagePos pos = Basic_GetPagePos(ABasicIndex);
    return pos.IsValid() && AView.Geometry ? AView.Geometry->PagePosToDevicePos(pos) : TPoint();
}

TPoint TNvx4SimpleBuffer::GetDevicePosOfAttachSymbolRefPt(const TrecNvx4ViewContext& AView, int32_t AAttachIndex) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(AAttachIndex);
    const int32_t page = GetPageIndexFromAttachIndex(AAttachIndex);
    if (!symbol || page < 0 || !AView.Geometry)
        return {};
    return AView.Geometry->PagePosToDevicePos(TrecNvx4PagePos::Create(page, symbol->GetPos()));
}

TRect TNvx4SimpleBuffer::GetSymbolRect_Screen(const TrecNvx4ViewContext& AView, const TNvx4Symbol* ASymbol) const
{
    const int32_t page = GetPageIndexFromSymbol(ASymbol);
    if (page < 0 || !AView.Geometry)
        return {};
    // The page test above comes before this read of ASymbol, so a symbol without a page is never
    // asked for its bounds.
    const TGPRectF bounds = ASymbol->GetBoundsWithPos();
    auto screen = [&](const TGPPointF& APt) {
        return AView.DevicePosToScreenPos(AView.Geometry->PagePosToDevicePos(TrecNvx4PagePos::Create(page, APt)));
    };
    // The corners are converted one by one, through device to screen positions, and the result
    // holds the four edges, not a width and height.
    const TPoint topLeft = screen(bounds.GetLocation());
    const TPoint bottomRight = screen(TGPPointF(bounds.GetRight(), bounds.GetBottom()));
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

std::vector<TrecNvx4RectAtPage> TNvx4SimpleBuffer::GetSelectionRectArray() const
{
    std::vector<TrecNvx4RectAtPage> result;
    const TQkRange selected = Selection_GetBasicRange();
    if (Selection_IsEmpty() || !Basic_CheckIndex(selected))
        return result;
    const int32_t firstLine = GetLineIndexFromBasicIndex(selected.StartIndex);
    const int32_t lastLine = GetLineIndexFromBasicIndex(selected.GetEndIndex());
    for (int32_t line = firstLine; firstLine >= 0 && line <= lastLine; ++line) {
        const int32_t start = line == firstLine ? selected.StartIndex : Line_GetFirstBasicIndex(line);
        const int32_t end = line == lastLine ? selected.GetEndIndex() : Line_GetLastBasicIndex(line);
        TrecNvx4CaretPos_PtAndSize left, right;
        // The edges come from caret positions, not symbol bounds: before the first symbol and
        // after the last. The rectangle therefore begins and ends where the caret would stand, and
        // takes its top and height from the left caret.
        ConvertCaretInfo_IndexToPosAndSize(TrecNvx4CaretPos_Index::Create(start, false), left);
        ConvertCaretInfo_IndexToPosAndSize(TrecNvx4CaretPos_Index::Create(end, true), right);
        const TGPPointF topLeft = left.PtLT.PosAtPage;
        TrecNvx4RectAtPage rect;
        // The page is looked up for each line, so a selection running over a page break gives
        // rectangles on both pages.
        rect.Initialize(GetPageIndexFromLineIndex(line),
                        TGPRectF(topLeft.X, topLeft.Y, right.PtLT.PosAtPage.X - topLeft.X, left.Height));
        result.push_back(rect);
    }
    return result;
}
