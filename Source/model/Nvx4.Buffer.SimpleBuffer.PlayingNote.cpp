// The playing note in the view: where the indicator of the note that sounds
// stands (its system and part lines at the note's X, or at one of its
// extension dashes), the playing measure's rectangle that the view keeps in
// sight, and the indicator itself in the shape, width and colour of the play
// options. The view is handed in; the model only answers where and how far.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Buffer.MelodyDriver.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>

namespace {

// The display walks along at most seven extension dashes of a note.
constexpr int32_t MaxPlayingDash = 7;
// Systems of more lines show the indicator over their first eight.
constexpr int32_t MaxIndicatorLines = 8;
// A measure wider than this share of the visible width is followed from the note on.
constexpr float WideMeasureShare = 0.8f;
// The margins (digit widths and heights) the view keeps around the playing measure.
constexpr float ScrollMarginCoefX = 2;
constexpr float ScrollMarginCoefY = 2;
// The margins of the indicator around the lines.
constexpr float IndicatorMarginCoefX = 1;
constexpr float IndicatorMarginCoefY = 0.5f;

// The view rectangle of a page rectangle; empty off AView's pages.
TGPRectF PageRectToView(const TrecNvx4ViewContext& AView, int32_t APageIndex, const TGPRectF& ARect)
{
    if (APageIndex < 0 || APageIndex >= static_cast<int32_t>(AView.PageRectArray_View.size()))
        return {};
    const TGPRectF& page = AView.PageRectArray_View[APageIndex];
    return {page.X + ARect.X, page.Y + ARect.Y, ARect.Width, ARect.Height};
}

// ARect cut to AClip; empty when they do not meet.
TGPRectF Clipped(const TGPRectF& ARect, const TGPRectF& AClip)
{
    TGPRectF result;
    return TGPRectF::Intersect(result, ARect, AClip) ? result : TGPRectF();
}

} // namespace

bool TNvx4SimpleBuffer::PlayingNote_ScrollToVisible_CalcInfo(const TrecNvx4ViewContext& AView, int32_t APlayingNote,
                                                             float ExtraCoefX, float ExtraCoefY,
                                                             TrecNvx5PlayingNoteCalcInfo& CalcInfo) const
{
    CalcInfo = TrecNvx5PlayingNoteCalcInfo();
    if (APlayingNote < 0 || PlayingNoteIndex_GetDash(APlayingNote) > MaxPlayingDash)
        return false;
    const int32_t index = PlayingNoteIndex_GetBasicIndex(APlayingNote);
    const int32_t dash = PlayingNoteIndex_GetDash(APlayingNote);
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(index));
    const TrecNvx4PagePos at = Basic_GetPagePos(index);
    if (!note || !at.IsValid() || at.PageIndex >= static_cast<int32_t>(AView.PageRectArray_View.size()))
        return false;
    const int32_t line = GetLineIndexFromBasicIndex(index);
    const int32_t song = SectionInfo_IndexOf_FromLineIndex(line);
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(System_GetSystemLineIndexFromLineIndex(line));
    if (line < 0 || song < 0 || !system || !Line_CheckIndex(system->LineIndexRange))
        return false;
    const int32_t page = at.PageIndex;
    const float marginX = Single_DigitWidthCoefToValue(ExtraCoefX);
    const float marginY = DigitHeightCoefToValue(ExtraCoefY);

    // The note's X, or that of the dash the display has reached.
    float x = at.PosAtPage.X;
    if (dash >= 1 && note->GetRightlineCount() > 0)
        x += note->GetRighlineOffsetX(dash - 1);

    // The system's lines and the part lines in play, at most eight.
    const TQkRange systemLines =
        TQkRange::Create(system->LineIndexRange.StartIndex, std::min(system->LineIndexRange.Length, MaxIndicatorLines));
    TQkRange partLines = systemLines;
    const int32_t solo = GetApplicationOptions().MakeBufferOptions.PartIndexOfSolo;
    if (solo >= 0 && solo < system->LineIndexRange.Length)
        partLines = TQkRange::Create(system->LineIndexRange.StartIndex + solo, 1);
    CalcInfo.SongIndex = song;
    CalcInfo.bIsMultiPartsLine = system->LineIndexRange.Length > 1;

    const auto pagePos = [page, x](float AY) { return TrecNvx4PagePos::Create(page, {x, AY}); };
    const auto viewPos = [&](const TrecNvx4PagePos& APos) { return PagePosToViewPos_Drawing(AView, APos); };
    const float systemTop = Line_GetTop(systemLines.StartIndex) - marginY;
    const float systemBottom = Line_GetBottom(systemLines.GetEndIndex()) + marginY;
    const float partTop = Line_GetTop(partLines.StartIndex) - marginY;
    const float partBottom = Line_GetBottom(partLines.GetEndIndex()) + marginY;
    CalcInfo.IndicatorPagePos_Top_System = pagePos(systemTop);
    CalcInfo.IndicatorPagePos_Bottom_System = pagePos(systemBottom);
    CalcInfo.IndicatorPagePos_Top_Part = pagePos(partTop);
    CalcInfo.IndicatorPagePos_Bottom_Part = pagePos(partBottom);
    CalcInfo.IndicatorViewPos_Top_System = viewPos(CalcInfo.IndicatorPagePos_Top_System);
    CalcInfo.IndicatorViewPos_Bottom_System = viewPos(CalcInfo.IndicatorPagePos_Bottom_System);
    CalcInfo.IndicatorViewPos_Top_Part = viewPos(CalcInfo.IndicatorPagePos_Top_Part);
    CalcInfo.IndicatorViewPos_Bottom_Part = viewPos(CalcInfo.IndicatorPagePos_Bottom_Part);
    const float pageTopInView = viewPos(pagePos(0)).Y;
    CalcInfo.PlayingLine_BarlineTop = pageTopInView + Line_GetBarlineTop(partLines.StartIndex);
    CalcInfo.PlayingLine_BarlineBottom = pageTopInView + Line_GetBarlineBottom(partLines.StartIndex);
    CalcInfo.PlayingLine_DigitCenterY = pageTopInView + Line_GetDigitMiddle(partLines.StartIndex);

    // The playing measure from its first symbol (the left margin for the
    // line's first measure) to its last; a measure too wide for the view is
    // followed from the note on, half a view at a time.
    const int32_t measure = GetMeasureIndexFromBasicIndex(index);
    const TQkRange symbols = Measure_GetBasicIndexRange(measure);
    const TrecNvx4RectAtPage first = Basic_GetSymbolBounds_RectAtPage(symbols.StartIndex);
    const TrecNvx4RectAtPage last = Basic_GetSymbolBounds_RectAtPage(symbols.GetEndIndex());
    float left = at.PosAtPage.X - marginX;
    if (Line_GetMeasureRange(line).StartIndex == measure)
        left = GetDocOptions().Param_Paper.MarginLeft - marginX;
    else if (first.PageIndex >= 0)
        left = first.Rect.X - marginX;
    float right = (last.PageIndex >= 0 ? last.Rect.GetRight() : at.PosAtPage.X) + marginX;
    const float visibleWidth = AView.ScoreArea.IsEmptyArea() ? AView.ViewPortArea.Width : AView.ScoreArea.Width;
    if (right - left - visibleWidth * WideMeasureShare > 0) {
        left = at.PosAtPage.X;
        right = left + visibleWidth / 2;
    }
    const TGPRectF scrollPage = TQkScorePanelGeometry::GetScrollPageRect_Page();
    const auto measureRect = [&](float ATop, float ABottom) {
        return PageRectToView(AView, page, Clipped({left, ATop, right - left, ABottom - ATop}, scrollPage));
    };
    CalcInfo.PlayingMeasureViewRect_System = measureRect(systemTop, systemBottom);
    CalcInfo.PlayingMeasureViewRect_Part = measureRect(partTop, partBottom);
    CalcInfo.PageIndex = page;
    return true;
}

bool TNvx4SimpleBuffer::PlayingNote_ScrollToVisible(const TrecNvx4ViewContext& AView, TGPPointF& ScrollOffset) const
{
    ScrollOffset = {0, 0};
    TrecNvx5PlayingNoteCalcInfo info;
    if (!AView.Geometry || !PlayingNote_ScrollToVisible_CalcInfo(AView, Play().BasicBufferIndexOfPlayingNote,
                                                                 ScrollMarginCoefX, ScrollMarginCoefY, info))
        return false;
    // Scrolling stays within the song's lines on the note's page (which lie
    // within its lines over all pages), so the view turns page by page as
    // the song goes on.
    const TGPRectF bounds = GetTotalLineRect_FromPageIndexAndSongIndex_View(AView, info.PageIndex, info.SongIndex, 0,
                                                                            0, false, false, false);
    const TGPRectF viewPort = AView.ScoreArea.IsEmptyArea() ? AView.ViewPortArea : AView.ScoreArea;
    return TQkScorePanelGeometry::_ScrollToVisible_Calc(info.PlayingMeasureViewRect_System, viewPort, bounds,
                                                        GetApplicationOptions().Play.bLetIndicatorMiddleWhenPlay,
                                                        ScrollOffset);
}

int32_t TNvx4SimpleBuffer::PlayingNote_GetFirstNoteOfCaretSong() const
{
    TrecNvx4Melody_PlayInfo_AboutSong_InitParams params;
    const int32_t song = GetSongOfCaret();
    return song >= 0 && _Melody_MakeBuffer_UpdateInitParams(song, params) ? params.FirstNote : -1;
}

bool TNvx4SimpleBuffer::PlayingNote_ScrollToVisible_ForFirstNoteOfCaretSong(const TrecNvx4ViewContext& AView,
                                                                           TGPPointF& ScrollOffset)
{
    ScrollOffset = {0, 0};
    const int32_t first = PlayingNote_GetFirstNoteOfCaretSong();
    if (first < 0)
        return false;
    SetBasicBufferIndexOfPlayingNote(first);
    const bool moved = PlayingNote_ScrollToVisible(AView, ScrollOffset);
    SetBasicBufferIndexOfPlayingNote(-1);
    return moved;
}

void TNvx4SimpleBuffer::DrawPlayingNoteIndicator(const TrecNvx4ViewContext& AView) const
{
    // Recording shows the mouse cursor instead of the indicator.
    const TrecApplicationOptions_PlayAdvancedOptions& options = GetApplicationOptions().Play.AdvancedOptions;
    TrecNvx5PlayingNoteCalcInfo info;
    if (!AView.Graphics || options.aRecord.bEnabledCursor || Play().BasicBufferIndexOfPlayingNote < 0 ||
        !PlayingNote_ScrollToVisible_CalcInfo(AView, Play().BasicBufferIndexOfPlayingNote, IndicatorMarginCoefX,
                                              IndicatorMarginCoefY, info))
        return;
    const TrecApplicationOptions_PlayIndicator& indicator = options.Indicator;
    const float width = Single_DigitWidthCoefToValue(indicator.GetWidth());
    const float x = info.IndicatorViewPos_Top_Part.X;
    const float partTop = info.IndicatorViewPos_Top_Part.Y;
    const float partBottom = info.IndicatorViewPos_Bottom_Part.Y;
    IGPGraphicsPath path;
    switch (indicator.Shape) {
    case pisLineShort:
        path = info.bIsMultiPartsLine
                   ? TQkGDIPlusPath::CreateRoundedLine_Vert(x, partTop, partBottom, width)
                   : TQkGDIPlusPath::CreateRoundedLine_Vert(x, info.PlayingLine_BarlineTop,
                                                            info.PlayingLine_BarlineBottom, width);
        break;
    case pisArrowUp:
        path = TQkGDIPlusPath::CreateArrow_Down_FromMiddleBottom({x, info.PlayingLine_BarlineTop}, width);
        break;
    case pisArrowDown:
        path = TQkGDIPlusPath::CreateArrow_Up_FromMiddleTop({x, info.PlayingLine_BarlineBottom}, width);
        break;
    case pisCircle: path = TQkGDIPlusPath::CreateCircle({x, info.PlayingLine_DigitCenterY}, width); break;
    default: path = TQkGDIPlusPath::CreateRoundedLine_Vert(x, partTop, partBottom, width); break;
    }
    TQkGDIPlusPath::PathFill(AView.Graphics, path, indicator.Color, true);
}
