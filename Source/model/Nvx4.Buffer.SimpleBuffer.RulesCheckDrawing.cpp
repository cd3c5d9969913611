// The rules check's marks in the score view: faulty symbols underlined or
// framed in the marker colour, bar numbers in the colour of their measure's
// duration check. Drawn only on the display (Draw_AuxInfo_3), never on a
// printed page.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>

namespace {

// Turns the stored rules check result into geometry in two ways. The Draw_ methods paint one line,
// page or measure at a time and pick the result entries that belong to it; the GetBounds methods
// take one entry and return its page index with a rectangle. Marks end in two helpers, a dashed
// frame and a filled underline, and the frame helper drops empty rectangles, so callers may pass
// them. The entries hold indices into the basic, attach or page buffer, so the stored result must
// belong to the current buffers and layout. All methods are const: the check itself is not run
// here.
const TrecNvx4References_AuxInfo& AuxInfo() { return GetReferences().AuxInfo; }

// The graphics is tested first, so without one the options are not read. Bar numbers do not pass
// through this gate, because they are drawn with the marks switched off too.
bool MarkersShown(const IGPGraphics& g) { return g && AuxInfo().bShowRulesCheckMarker; }

} // namespace

void TNvx4SimpleBuffer::_Draw_RulesCheckIndicator_Bounds(const IGPGraphics& g, const TGPRectF& Bounds,
                                                         float Delta) const
{
    // An empty rectangle means "nothing to mark here". It must be caught before the growing below,
    // which would turn a 0 by 0 rectangle with Delta 1 into a visible 2 by 2 frame.
    if (!g || Bounds.IsEmptyArea())
        return;
    // Delta is added on each side: a 10 by 4 rectangle with Delta 1 is framed at 12 by 6.
    TGPRectF grown = Bounds;
    grown.Inflate(Delta, Delta);
    TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(g, grown, AuxInfo().RulesCheckMarker_Color_ErrorFrame);
}

void TNvx4SimpleBuffer::_Draw_RulesCheckInicator_FromSymbol(const IGPGraphics& g, const TNvx4Symbol* ASymbol,
                                                            bool bFrame) const
{
    // A null symbol draws nothing, so the callers hand over the result of an index lookup without
    // testing it.
    if (!g || !ASymbol)
        return;
    const TGPRectF bounds = ASymbol->GetBoundsWithPos();
    if (bFrame) {
        _Draw_RulesCheckIndicator_Bounds(g, bounds, 1);
        return;
    }
    // The underline is at least 3 wide, so that thin symbols stay visible. A symbol from 10 to
    // 10.4 has its centre at 10.2 and is underlined from 8.7 to 11.7; one from 10 to 16 keeps its
    // own edges.
    const float centre = bounds.X + bounds.Width / 2;
    const float left = std::min(bounds.X, centre - 1.5f);
    const float right = std::max(bounds.GetRight(), centre + 1.5f);
    // The bar is 0.5 thick and centred 1 below the symbol: with a bottom edge of 20 it fills 20.75
    // to 21.25.
    const float y = bounds.GetBottom() + 1;
    TQkGDIPlusPath::PathFill_Rectangle(g, TGPRectF(left, y - 0.25f, right - left, 0.5f),
                                       AuxInfo().RulesCheckMarker_Color_ErrorFrame);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_Barline(const IGPGraphics& g, int32_t ALineIndex) const
{
    if (!MarkersShown(g))
        return;
    // The whole list is scanned for each line drawn, and an entry's line is looked up from its
    // symbol each time. SymbolIndex counts in the basic buffer here, so it goes to the line lookup
    // directly.
    for (const TrecNvx4RulesCheckItem_Barline& item : FRulesCheckResult.RulesCheckResult_ErrorArray_Barline)
        if (GetLineIndexFromBasicIndex(item.SymbolIndex) == ALineIndex)
            _Draw_RulesCheckInicator_FromSymbol(g, Basic_GetSymbol(item.SymbolIndex), false);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_AttachBrace(const IGPGraphics& g, int32_t ALineIndex) const
{
    if (!MarkersShown(g))
        return;
    // SymbolIndex counts in the attach buffer here. An attached symbol has no line of its own, so
    // the line is that of the basic symbol it hangs on.
    for (const TrecNvx4RulesCheckItem_Brace& item : FRulesCheckResult.RulesCheckResult_ErrorArray_Brace)
        if (GetLineIndexFromBasicIndex(Attach_GetBasicIndex(item.SymbolIndex)) == ALineIndex)
            _Draw_RulesCheckInicator_FromSymbol(g, Attach_GetSymbol(item.SymbolIndex), true);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_Lyric_Locate(const IGPGraphics& g, int32_t ALineIndex) const
{
    if (!MarkersShown(g))
        return;
    // This list holds bare attach indices, not records.
    for (int32_t lyric : FRulesCheckResult.RulesCheckResult_ErrorArray_LyricLocate)
        if (GetLineIndexFromBasicIndex(Attach_GetBasicIndex(lyric)) == ALineIndex)
            _Draw_RulesCheckInicator_FromSymbol(g, Attach_GetSymbol(lyric), false);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_Lyric_Overlap(const IGPGraphics& g, int32_t ALineIndex) const
{
    if (!MarkersShown(g))
        return;
    // No line test is needed: the bounds method clips each overlap to this line and gives an empty
    // rectangle for one that misses it, which the frame helper skips. An overlap that runs over a
    // line break gets a frame on each line where it has lyrics.
    for (const TrecNvx4RulesCheckItem_LyricOverlap& item : FRulesCheckResult.RulesCheckResult_ErrorArray_LyricOverlap)
        _Draw_RulesCheckIndicator_Bounds(g, _RulesCheck_LyricOverlap_GetTotalBounds_AtLine(ALineIndex, item), 0);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_OutOfPage_AttachSymbol(const IGPGraphics& g, int32_t ALineIndex) const
{
    if (!MarkersShown(g))
        return;
    // The symbol is drawn with the line of its basic symbol, wherever its own bounds lie.
    for (const TrecNvx4RulesCheckItem_OutOfPageLayout& item :
         FRulesCheckResult.RulesCheckResult_ErrorArray_OutOfPageLayout_AttachSymbol)
        if (GetLineIndexFromBasicIndex(Attach_GetBasicIndex(item.SymbolIndex)) == ALineIndex)
            _Draw_RulesCheckInicator_FromSymbol(g, Attach_GetSymbol(item.SymbolIndex), true);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_Arc(const IGPGraphics& g, int32_t ALineIndex) const
{
    if (!MarkersShown(g))
        return;
    // An arc is framed once, with the line of the basic symbol it is attached to.
    for (const TrecNvx4RulesCheckItem_Arc& item : FRulesCheckResult.RulesCheckResult_ErrorArray_Arc)
        if (GetLineIndexFromBasicIndex(Attach_GetBasicIndex(item.SymbolIndex)) == ALineIndex)
            _Draw_RulesCheckInicator_FromSymbol(g, Attach_GetSymbol(item.SymbolIndex), true);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_OutOfPage_PageSymbol(const IGPGraphics& g, int32_t APageIndex) const
{
    if (!MarkersShown(g))
        return;
    // The same record type as for attached symbols, but SymbolIndex counts in the page buffer.
    // These symbols are chosen by page, not by line.
    for (const TrecNvx4RulesCheckItem_OutOfPageLayout& item :
         FRulesCheckResult.RulesCheckResult_ErrorArray_OutOfPageLayout_PageSymbol)
        if (PageBuffer_GetPageIndex(item.SymbolIndex) == APageIndex)
            _Draw_RulesCheckInicator_FromSymbol(g, PageBuffer_GetSymbol(item.SymbolIndex), true);
}

namespace {

// The title item's rectangle grown 1 mm, when its flag is set and the model has a title block.
void DrawTitleItemMark(const TNvx4SimpleBuffer& AModel, const IGPGraphics& g, bool AFlag, size_t AItem)
{
    const std::vector<TGPRectF>& items = AModel.Layout().TitleItemsBoundsArray;
    // The item numbers are fixed by the callers, so the size test covers a layout that holds fewer
    // title items.
    if (MarkersShown(g) && AFlag && AModel.Layout().bWithTitleBlock && AItem < items.size())
        AModel._Draw_RulesCheckIndicator_Bounds(g, items[AItem], 1);
}

} // namespace

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_TitleBlock_SongNameScatterAlign(const IGPGraphics& g) const
{
    // The item numbers 1, 4 and 6 used by these three methods must stay equal to those in
    // RulesCheck_GetBounds_RectAtPage_FromErrorID, or the mark and the shown rectangle would part.
    DrawTitleItemMark(*this, g, FRulesCheckResult.RulesCheckResult_Error_TitleBlock_SongNameScatterAlign, 1);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_TitleBlock_KeyAndMeters(const IGPGraphics& g) const
{
    DrawTitleItemMark(*this, g, FRulesCheckResult.RulesCheckResult_Error_TitleBlock_KeyAndMeters, 4);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_TitleBlock_Tempo(const IGPGraphics& g) const
{
    DrawTitleItemMark(*this, g, FRulesCheckResult.RulesCheckResult_Error_TitleBlock_Tempo, 6);
}

void TNvx4SimpleBuffer::Draw_RulesCheckIndicator_BarNumber(const IGPGraphics& g, int32_t AMeasureIndex) const
{
    // The marker option is not asked here: it decides only on the frame at the end, not on the
    // number.
    if (!g || !Measure_CheckIndex(AMeasureIndex))
        return;
    const TrecNvx4MeasureInfoItem& measure = Layout().MeasureInfoArray[AMeasureIndex];
    const TNvx4Symbol* first = Basic_GetSymbol(measure.BasicIndexRange.StartIndex);
    if (!first)
        return;
    const TrecNvx4References_AuxInfo& aux = AuxInfo();
    // Everything that is neither detFine nor detMaybe takes the irregular colour, detBigError
    // included.
    const TGPColor color = measure.ErrorType == detFine    ? aux.BarNumber_Color_Normal
                           : measure.ErrorType == detMaybe ? aux.BarNumber_Color_Warning
                                                           : aux.BarNumber_Color_Irregular;
    const TGPPointF offset = DigitSizeCoefToPoint(aux.BarNumber_OffsetCoef);
    // The number is placed relative to the measure's first symbol, with this point as its left
    // bottom reference.
    const TGPPointF at(first->GetPos().X + offset.X, first->GetPos().Y + offset.Y);
    TGPRectF bounds;
    const IGPGraphicsPath path = MusicFont_GetTextPath_AtPos_Scale(fuAuxInfo, GetBarNumberOfMeasure(AMeasureIndex), at,
                                                                   rpLeftBottom, 1, 1, bounds, false);
    // Without a path only the number is left out; the frame below does not depend on it.
    if (path)
        TQkGDIPlusPath::PathFill(g, path, color, true);
    // Only detBigError is framed, around all symbols of the measure. Other irregular results show
    // by the number's colour alone.
    if (aux.bShowRulesCheckMarker && measure.ErrorType == detBigError)
        _Draw_RulesCheckIndicator_Bounds(g, Basic_GetSymbolBounds_RectAtPage_Range(measure.BasicIndexRange).Rect, 1);
}

// ---------------------------------------------------------------------------
// Where a lyric overlap lies

TGPRectF TNvx4SimpleBuffer::_RulesCheck_LyricOverlap_GetTotalBounds_AtLine(
    int32_t ALineIndex, const TrecNvx4RulesCheckItem_LyricOverlap& AItem) const
{
    const TQkRange line = Line_GetBasicIndexRange(ALineIndex);
    if (!line.IsValid() || !AItem.BasicIndexRange.IsValid())
        return TGPRectF();
    const int32_t from = std::max(line.StartIndex, AItem.BasicIndexRange.StartIndex);
    const int32_t to = std::min(line.GetEndIndex(), AItem.BasicIndexRange.GetEndIndex());
    if (from > to)
        return TGPRectF();
    // The first verse with a lyric in the clipped range supplies the rectangle. VerseIndex2 is a
    // fallback and is not united with VerseIndex1.
    for (int32_t verse : {AItem.VerseIndex1, AItem.VerseIndex2}) {
        const TQkRange lyrics = _Lyric_GetAttachIndexRangeFromBasicIndexRange(verse, TQkRange::Create2(from, to));
        if (!lyrics.IsValid() || lyrics.Length <= 0)
            continue;
        // The first and last lyric are enough to span the piece; with a single lyric both are the
        // same one. Only the rectangle is returned, the page is added by the method below.
        return TGPRectF::Union(Attach_GetSymbolBounds_RectAtPage(lyrics.StartIndex).Rect,
                               Attach_GetSymbolBounds_RectAtPage(lyrics.GetEndIndex()).Rect);
    }
    return TGPRectF();
}

std::vector<TrecNvx4RectAtPage> TNvx4SimpleBuffer::_RulesCheck_LyricOverlap_GetTotalBounds_All(
    const TrecNvx4RulesCheckItem_LyricOverlap& AItem) const
{
    std::vector<TrecNvx4RectAtPage> rects;
    if (!AItem.BasicIndexRange.IsValid())
        return rects;
    const int32_t first = GetLineIndexFromBasicIndex(AItem.BasicIndexRange.StartIndex);
    const int32_t last = GetLineIndexFromBasicIndex(AItem.BasicIndexRange.GetEndIndex());
    for (int32_t line = first; line >= 0 && line <= last; ++line) {
        const int32_t page = GetPageIndexFromLineIndex(line);
        // A line without a page ends the walk; the pieces gathered so far are still returned.
        if (page < 0)
            break;
        // A line where neither verse has a lyric still gets its entry, with an empty rectangle.
        TrecNvx4RectAtPage rect;
        rect.Initialize(page, _RulesCheck_LyricOverlap_GetTotalBounds_AtLine(line, AItem));
        rects.push_back(rect);
    }
    return rects;
}

// ---------------------------------------------------------------------------
// Where one item lies, for the window that shows a clicked report line

namespace {

// AWhere of item AIndex of AItems; invalid without that item.
template <typename TItem, typename TWhere>
TrecNvx4RectAtPage ItemRect(const std::vector<TItem>& AItems, int32_t AIndex, TWhere AWhere)
{
    // Both branches must have one type, so AWhere has to return a TrecNvx4RectAtPage. The size is
    // cast to signed to compare with AIndex, whose negative values are caught first.
    return AIndex >= 0 && AIndex < static_cast<int32_t>(AItems.size()) ? AWhere(AItems[AIndex]) : TrecNvx4RectAtPage();
}

} // namespace

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_AccompMarker(int32_t AItemIndex) const
{
    return ItemRect(FRulesCheckResult.RulesCheckResult_ErrorArray_AccompMarker, AItemIndex,
                    [this](const auto& AItem) { return Basic_GetSymbolBounds_RectAtPage(AItem.SymbolIndex); });
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_PitchAccidental(int32_t AItemIndex) const
{
    return ItemRect(FRulesCheckResult.RulesCheckResult_ErrorArray_PitchAccidental, AItemIndex,
                    [this](const auto& AItem) { return Basic_GetSymbolBounds_RectAtPage(AItem.SymbolIndex); });
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_Barline(int32_t AItemIndex) const
{
    return ItemRect(FRulesCheckResult.RulesCheckResult_ErrorArray_Barline, AItemIndex, [this](const auto& AItem) {
        const int32_t barline = AItem.SymbolIndex;
        // Create takes a start and a length, unlike Create2, which takes a start and an end. With
        // Cause 1 and barlines at 12 and 13 the range is 12 with length 2, so both are shown;
        // otherwise only the barline itself is.
        return Basic_GetSymbolBounds_RectAtPage_Range(
            TQkRange::Create(barline, AItem.Cause == 1 && Basic_IsBarline(barline + 1) ? 2 : 1));
    });
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_Note(int32_t AItemIndex) const
{
    return ItemRect(FRulesCheckResult.RulesCheckResult_ErrorArray_Note, AItemIndex, [this](const auto& AItem) {
        const int32_t note = AItem.SymbolIndex;
        // Cause 0 concerns the note together with its successor. The search starts at note + 1 so
        // that the note does not find itself: note 20 with the next at 23 gives 20 to 23, with all
        // that stands between. Without a next note on the line the rectangle covers note 20 alone.
        const int32_t next = AItem.Cause == 0 ? Basic_FindNextNote_AtSameLine(note + 1) : -1;
        return Basic_GetSymbolBounds_RectAtPage_Range(TQkRange::Create2(note, next >= 0 ? next : note));
    });
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_AttachSymbolFullOverlay(int32_t AItemIndex) const
{
    // The rectangle is that of AttachIndex1 alone.
    return ItemRect(FRulesCheckResult.RulesCheckResult_ErrorArray_AttachSymbolFullOverlay, AItemIndex,
                    [this](const auto& AItem) { return Attach_GetSymbolBounds_RectAtPage(AItem.AttachIndex1); });
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_TooFar(int32_t AItemIndex) const
{
    return ItemRect(FRulesCheckResult.RulesCheckResult_ErrorArray_TooFar, AItemIndex,
                    [this](const auto& AItem) { return Attach_GetSymbolBounds_RectAtPage(AItem.AttachIndex); });
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::RulesCheck_LineRectAtPage(int32_t ALineIndex) const
{
    TrecNvx4RectAtPage rect;
    const int32_t page = GetPageIndexFromLineIndex(ALineIndex);
    // A line without a page keeps the default record, which callers see as invalid.
    if (page >= 0)
        rect.Initialize(page, Line_GetLineRect(ALineIndex));
    return rect;
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_FangZi(int32_t AItemIndex) const
{
    return ItemRect(FRulesCheckResult.RulesCheckResult_ErrorArray_FangZi, AItemIndex,
                    [this](const auto& AItem) { return RulesCheck_LineRectAtPage(AItem.LineIndex); });
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_Line(int32_t AItemIndex) const
{
    return ItemRect(FRulesCheckResult.RulesCheckResult_ErrorArray_Line, AItemIndex,
                    [this](const auto& AItem) { return RulesCheck_LineRectAtPage(AItem.LineIndex); });
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::_RulesCheck_GetBounds_RectAtPage_SystemAlign(int32_t AItemIndex) const
{
    const auto& items = FRulesCheckResult.RulesCheckResult_ErrorArray_SystemAlign;
    const TNvx4SystemLineInfoArray& systems = Layout().SystemLineInfoArray;
    if (AItemIndex < 0 || AItemIndex >= static_cast<int32_t>(items.size()))
        return TrecNvx4RectAtPage();
    // The entry leads to a second index, which is checked against the current layout as well. A
    // system without non-empty lines is turned away here because front() below needs an element.
    const int32_t system = items[AItemIndex].SystemLineIndex;
    if (system < 0 || system >= static_cast<int32_t>(systems.size()) || systems[system].NonEmptyLineArray.empty())
        return TrecNvx4RectAtPage();
    // The page comes from the first non-empty line and stands for the whole system. The loop then
    // only widens the rectangle; uniting the first line with itself changes nothing.
    TrecNvx4RectAtPage rect = RulesCheck_LineRectAtPage(systems[system].NonEmptyLineArray.front());
    for (int32_t line : systems[system].NonEmptyLineArray)
        rect.Rect = TGPRectF::Union(rect.Rect, Line_GetLineRect(line));
    return rect;
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::RulesCheck_GetBounds_RectAtPage_FromErrorID(
    TNvx4RulesCheckResult_ErrorID AErrorID, int32_t AItemIndex) const
{
    const TrecNvx4SimpleBufferRulesCheckResult& r = FRulesCheckResult;
    // A title error is a single flag, not a list, so any AItemIndex from 0 on means the same item.
    // The title block lies on page 0.
    const auto titleItem = [this, AItemIndex](bool bFlag, size_t AItem) {
        TrecNvx4RectAtPage rect;
        const std::vector<TGPRectF>& items = Layout().TitleItemsBoundsArray;
        if (bFlag && AItemIndex >= 0 && AItem < items.size())
            rect.Initialize(0, items[AItem]);
        return rect;
    };
    // For lists of bare attach indices; symbolOf serves the record types whose SymbolIndex counts
    // in the attach buffer.
    const auto attachment = [this](int32_t AAttachIndex) { return Attach_GetSymbolBounds_RectAtPage(AAttachIndex); };
    const auto symbolOf = [this](const auto& AItem) { return Attach_GetSymbolBounds_RectAtPage(AItem.SymbolIndex); };
    TrecNvx4RectAtPage rect;
    switch (AErrorID) {
    case rcreTitleBlock_SongNameScatterAlign:
        rect = titleItem(r.RulesCheckResult_Error_TitleBlock_SongNameScatterAlign, 1);
        break;
    case rcreTitleBlock_KeyAndMeters: rect = titleItem(r.RulesCheckResult_Error_TitleBlock_KeyAndMeters, 4); break;
    case rcreTitleBlock_Tempo: rect = titleItem(r.RulesCheckResult_Error_TitleBlock_Tempo, 6); break;
    case rcreMeasureDVSum:
        // The list holds measure indices, and the rectangle covers the whole measure.
        rect = ItemRect(r.RulesCheckResult_ErrorArray_MeasureDVSum, AItemIndex, [this](int32_t AMeasure) {
            return Basic_GetSymbolBounds_RectAtPage_Range(Measure_GetBasicIndexRange(AMeasure));
        });
        break;
    case rcreLyricLocate: rect = ItemRect(r.RulesCheckResult_ErrorArray_LyricLocate, AItemIndex, attachment); break;
    case rcreLyricOverlap:
        rect = ItemRect(r.RulesCheckResult_ErrorArray_LyricOverlap, AItemIndex, [this](const auto& AItem) {
            const std::vector<TrecNvx4RectAtPage> pieces = _RulesCheck_LyricOverlap_GetTotalBounds_All(AItem);
            return pieces.empty() ? TrecNvx4RectAtPage() : pieces.front();
        });
        break;
    case rcreOutOfPageLayout_AttachSymbol:
        rect = ItemRect(r.RulesCheckResult_ErrorArray_OutOfPageLayout_AttachSymbol, AItemIndex, symbolOf);
        break;
    case rcreOutOfPageLayout_PageSymbol:
        // symbolOf cannot serve here, since it would look up the page buffer index in the attach
        // buffer.
        rect = ItemRect(r.RulesCheckResult_ErrorArray_OutOfPageLayout_PageSymbol, AItemIndex,
                        [this](const auto& AItem) { return Page_GetSymbolBounds_RectAtPage(AItem.SymbolIndex); });
        break;
    case rcreBarline: rect = _RulesCheck_GetBounds_RectAtPage_Barline(AItemIndex); break;
    case rcreArc: rect = ItemRect(r.RulesCheckResult_ErrorArray_Arc, AItemIndex, symbolOf); break;
    case rcreBracePos: rect = ItemRect(r.RulesCheckResult_ErrorArray_Brace, AItemIndex, symbolOf); break;
    // Interval errors are kept in the note list.
    case rcreInterval: rect = _RulesCheck_GetBounds_RectAtPage_Note(AItemIndex); break;
    case rcreSystemAlign: rect = _RulesCheck_GetBounds_RectAtPage_SystemAlign(AItemIndex); break;
    case rcreLine: rect = _RulesCheck_GetBounds_RectAtPage_Line(AItemIndex); break;
    case rcreAttachSymbolFullOverlay:
        rect = _RulesCheck_GetBounds_RectAtPage_AttachSymbolFullOverlay(AItemIndex);
        break;
    case rcreTooFar: rect = _RulesCheck_GetBounds_RectAtPage_TooFar(AItemIndex); break;
    case rcreFangZi: rect = _RulesCheck_GetBounds_RectAtPage_FangZi(AItemIndex); break;
    case rcreAccompMarker: rect = _RulesCheck_GetBounds_RectAtPage_AccompMarker(AItemIndex); break;
    case rcrePitchAccidental: rect = _RulesCheck_GetBounds_RectAtPage_PitchAccidental(AItemIndex); break;
    default: break;
    }
    // Every result without a page leaves as the default record, whatever rectangle it held, so a
    // caller has to test PageIndex only.
    return rect.PageIndex >= 0 ? rect : TrecNvx4RectAtPage();
}
