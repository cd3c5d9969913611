// Drawing: the colour passes of the build, what the drawing of pages asks
// of the program around the model, the drawing of pages to the score view,
// to pictures and to printers, the display aids and the indicators, and the
// positions of new page symbols. What belongs to the score view (its page
// rectangles, visible areas, drawing target, caret and page picture) comes
// in the view context of each call.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Note.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

TNvx4SimpleBufferServices& Services()
{
    // Built on the first call, so code that runs during static initialisation can use it too. The
    // program shares this one set.
    static TNvx4SimpleBufferServices services;
    return services;
}

} // namespace

TNvx4SimpleBufferServices SimpleBuffer_SetServices(TNvx4SimpleBufferServices AServices)
{
    // Exchanges the two sets, so the return value is the former one. A caller can install services
    // for a while and pass the returned set back in to restore them.
    std::swap(Services(), AServices);
    return AServices;
}

const TNvx4SimpleBufferServices& SimpleBuffer_GetServices() { return Services(); }

QString SimpleBuffer_GetDocumentFileName()
{
    // The provider may be unset, and calling an empty one would fail; the document then has an
    // empty file name.
    const auto& provider = Services().GetDocumentFileName;
    return provider ? provider() : QString();
}

QString SimpleBuffer_GetPrintJobTitle(const QString& AFileName) { return QStringLiteral("Tonlet - ") + AFileName; }

namespace {

// Opaque colours, alpha in the top byte, then red, green and blue. The drawing code lowers the
// alpha where it wants them translucent: blue at alpha 128 is 0x800000FF.
constexpr TGPColor ColorGrey = 0xFF808080u;
constexpr TGPColor ColorBlue = 0xFF0000FFu;
constexpr TGPColor ColorRed = 0xFFFF0000u;
constexpr TGPColor ColorPurple = 0xFF800080u;
constexpr TGPColor ColorGreen = 0xFF008000u;

// Fills the text's path, its anchor point at APt; answers its bounds.
TGPRectF FillText(const IGPGraphics& g, const QString& AText, const TGPPointF& APt, TTextRectPos AAnchor,
                  TGPColor AColor, float AScale = 1)
{
    // Set by the path call and returned to the caller, which can place the next text by it, as the
    // line numbers do.
    TGPRectF bounds;
    const IGPGraphicsPath path =
        MusicFont_GetTextPath_AtPos_Scale(fuAuxInfo, AText, APt, AAnchor, AScale, AScale, bounds, false);
    // Without a path nothing is painted, but the bounds are still returned.
    if (path)
        TQkGDIPlusPath::PathFill(g, path, AColor, true);
    return bounds;
}

// The sign marker's picture file: as set, or in the program folder when relative.
QString SignMarkerFile(const QString& AFile)
{
    // An empty name stays empty instead of turning into the program folder's path, so
    // DrawSignMarker can tell that no picture is set.
    if (AFile.isEmpty() || QFileInfo(AFile).isAbsolute())
        return AFile;
    return ProgramFolder_GetFileName(AFile);
}

// What paper shows of the session: no highlight and no display aids (the
// return marks, the boxes of verse starts and of attachments, line numbers),
// both put back when the scope ends on any path.
class TPaperScope {
public:
    // Both copies are taken in the initialiser list, before the body clears the originals.
    explicit TPaperScope(TrecNvx4Highlight& AHighlight)
        : FHighlight(AHighlight), FSavedHighlight(AHighlight), FSavedAuxInfo(GetReferences().AuxInfo)
    {
        FHighlight.Clear();
        GetReferences().AuxInfo.SetVisibleToNone();
    }
    // Runs during stack unwinding as well, so an exception while drawing does not leave the screen
    // without its highlight and display aids.
    ~TPaperScope()
    {
        GetReferences().AuxInfo = FSavedAuxInfo;
        FHighlight = FSavedHighlight;
    }
    // A copy would put the saved state back a second time, possibly over newer changes.
    TPaperScope(const TPaperScope&) = delete;
    TPaperScope& operator=(const TPaperScope&) = delete;

private:
    // A reference to the caller's highlight, which therefore has to outlive the scope.
    TrecNvx4Highlight& FHighlight;
    TrecNvx4Highlight FSavedHighlight;
    TrecNvx4References_AuxInfo FSavedAuxInfo;
};

// The view's caret hidden while the scope lasts, shown again if it was.
class THiddenCaretScope {
public:
    explicit THiddenCaretScope(const std::function<bool(bool)>& AShowCaret) : FShowCaret(AShowCaret)
    {
        // The callback hides the caret and answers whether it was shown. With no callback set, the
        // flag stays false and the destructor makes no call.
        FCaretWasShown = FShowCaret && FShowCaret(false);
    }
    ~THiddenCaretScope()
    {
        if (FCaretWasShown)
            FShowCaret(true);
    }
    THiddenCaretScope(const THiddenCaretScope&) = delete;
    THiddenCaretScope& operator=(const THiddenCaretScope&) = delete;

private:
    // Held by reference: the function object, here that of the view context, must live longer than
    // the scope. A temporary passed in would be gone by the time the destructor runs.
    const std::function<bool(bool)>& FShowCaret;
    bool FCaretWasShown = false;
};

// What printing swaps for the job, put back when the scope ends on any path
// (the paper's state first, then the caret, then the drawing target): the
// drawing target, the caret of the view (hidden), and what paper shows.
struct TPrintSwapScope {
    TPrintSwapScope(const TrecNvx4ViewContext& AView, TrecNvx4Highlight& AHighlight)
        : Caret(AView.ShowCaret), Paper(AHighlight)
    {
    }

    // Members are destroyed in reverse order of declaration, which is what produces the order of
    // restoring given above. Rearranging these three changes it.
    TNvx4DestGraphicsScope Target{DestGraphics_Get()};
    THiddenCaretScope Caret;
    TPaperScope Paper;
};

// What a dialog's preview swaps, put back on every path: the drawing target,
// the display aids and the state of the preview's graphics.
class TPreviewSwapScope {
public:
    // Saves the graphics state straight away, so g must not be null; the caller tests it
    // beforehand. The current display aids are copied here, before the body replaces them.
    TPreviewSwapScope(const IGPGraphics& g, const TrecNvx4References_AuxInfo& AAuxInfo)
        : FGraphics(g), FState(g->Save()), FSavedAuxInfo(GetReferences().AuxInfo), FTarget(g)
    {
        GetReferences().AuxInfo = AAuxInfo;
    }
    // The body runs before the members are destroyed, so the display aids and the graphics state
    // are back before the drawing target is.
    ~TPreviewSwapScope()
    {
        GetReferences().AuxInfo = FSavedAuxInfo;
        FGraphics->Restore(FState);
    }
    TPreviewSwapScope(const TPreviewSwapScope&) = delete;
    TPreviewSwapScope& operator=(const TPreviewSwapScope&) = delete;

private:
    // A copy of the handle, not a reference, so that the destructor does not depend on the
    // caller's variable.
    IGPGraphics FGraphics;
    uint32_t FState;
    TrecNvx4References_AuxInfo FSavedAuxInfo;
    TNvx4DestGraphicsScope FTarget;
};

// Draws a symbol of the preview in one colour, unhighlighted.
void DrawInColor(const IGPGraphics& g, TNvx4Symbol& ASymbol, TGPColor AColor)
{
    // Colour and highlight are set before Update, so that Update and Draw both work with the new
    // values.
    ASymbol.SetColor(AColor);
    ASymbol.SetHighlighted(false);
    ASymbol.Update(false);
    ASymbol.Draw(g, 1, 1);
}

} // namespace

// ---------------------------------------------------------------------------
// Display and pages

TGPPointF TNvx4SimpleBuffer::PagePosToViewPos_Drawing(const TrecNvx4ViewContext& AView,
                                                     const TrecNvx4PagePos& APagePos) const
{
    // Callers below take the point (-1, -1) to mean that the position has no place in the view.
    TGPPointF pt;
    PageRects_PagePosToViewPos(AView.PageRectArray_View, APagePos, pt);
    return pt;
}

void TNvx4SimpleBuffer::Draw_AllSymbols_ToDisplay_3(const TrecNvx4ViewContext& AView)
{
    const IGPGraphics& g = AView.Graphics;
    if (!g)
        return;
    const TrecNvx4References_SongBarNumberView& songView = GetReferences().SongBarNumberView;
    const std::vector<TGPRectF>& pageRects = AView.PageRectArray_View;
    // Bounded by the document and by the view: with 5 pages and rectangles for 3 of them, 3 pages
    // are drawn, and pageRects[p] stays within its array.
    const int32_t pages = std::min<int32_t>(GetPagesCount(), static_cast<int32_t>(pageRects.size()));
    for (int32_t p = 0; p < pages; ++p) {
        // Skipped before the state is saved, so Save and Restore stay paired. Without geometry
        // there is nothing to ask, and the page is drawn.
        if (AView.Geometry && AView.Geometry->PageIsInvisible(p))
            continue;
        const uint32_t state = g->Save();
        // Moves the origin to the page's corner, so what follows can draw in page coordinates. The
        // Restore at the end of the pass undoes it; otherwise the offsets of successive pages
        // would add up.
        g->TranslateTransform(pageRects[p].X, pageRects[p].Y);
        TrecNvx4DrawOptions options;
        options.SetToDefault();
        Draw_AllSymbolsToPage_3(g, p, options);
        // Drawn after the symbols, so the display aids lie on top of them.
        Draw_AuxInfo_3(AView, g, p);
        if (songView.bShow) {
            // The numbers belong to the song the caret is in. If the caret is in no song, the
            // index is negative and the call returns without drawing.
            const int32_t song = SectionInfo_IndexOf_FromBasicIndex(InternalStatus.Selection.GetCaretEditPos());
            _Draw_SongBarlineNumber_FromSongIndex(song, songView.SystemMeasureRange, p, songView.bSmallStyle, g);
        }
        g->Restore(state);
    }
}

void TNvx4SimpleBuffer::Draw_AllSymbolsToPage_3(const IGPGraphics& g, int32_t APageIndex,
                                                const TrecNvx4DrawOptions& Options)
{
    if (!g || !Page_CheckIndex(APageIndex))
        return;
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const TrecNvx4ApplicationOptions_Page_Color& colors = GetApplicationOptions().Page.Color;
    if (Options.bFillBkGnd) {
        const TGPColor c = colors.GetColor_BackGnd();
        // Compares the three colour bytes and ignores the alpha, so 0xFFFFFFFF and 0x00FFFFFF both
        // count as white. White is left out when bNotFillWhite is set, for example to keep what is
        // already beneath.
        if (!((c & 0xFFFFFFu) == 0xFFFFFFu && Options.bNotFillWhite)) {
            const TGPRectF rect = paper.GetPaperRect();
            // The gradient needs both the highlighted display mode and its option; with either one
            // off the fill is plain.
            if (GetReferences().bHighlightedDisplayMode && colors.HighlightedMode_GetBackGndIsGradientFill())
                TQkGDIPlusCommon::FillRectWithGradient(g, rect, c);
            else
                TQkGDIPlusPath::PathFill_Rectangle(g, rect, c);
            TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(g, {rect.GetRight() - 0.1f, rect.GetBottom() - 0.1f, 0.1f, 0.1f},
                                                         c);
        }
        // Independent of whether the colour was filled, but inside the bFillBkGnd branch: a page
        // drawn without background gets no picture either.
        if (Options.ABkGndImage)
            g->DrawImage(Options.ABkGndImage, paper.GetPaperRect());
    }
    // The order from here on decides what covers what: page symbols lie lowest, then come the page
    // number, the title block and the lines.
    for (int32_t symbol : PageBuffer_GetAllPageSymbolsAtPage(APageIndex))
        Draw_PageSymbol_2(g, symbol);
    if (Options.bPageNumber)
        DrawPageNumber_3(g, APageIndex, false, false, false, QString());
    // The title block belongs to the first page; the paths used were laid out earlier and are
    // merely filled here.
    if (APageIndex == 0 && Layout().bWithTitleBlock)
        Draw_TitleBlock_2(g, colors.GetColor_TitleBlock_Title(), colors.GetColor_TitleBlock_Other());
    const TQkRange lines = Page_GetLineIndexRange(APageIndex);
    // Attached symbols are drawn after the basic symbols of their line, so they lie over them. An
    // invalid line range, as on a page without lines, runs no pass.
    for (int32_t line = lines.StartIndex; lines.IsValid() && line <= lines.GetEndIndex(); ++line) {
        Draw_Basic_2(g, line);
        Draw_Attach_2(g, line);
    }
    // The sign marker closes the score, so it goes on the last page, which in a one-page score is
    // also the first.
    if (APageIndex == GetPagesCount() - 1)
        DrawSignMarker(g, APageIndex);
}

void TNvx4SimpleBuffer::DrawSignMarker(const IGPGraphics& g, int32_t APageIndex) const
{
    const TrecNvx4ApplicationOptions_Page_SignMarker& marker = GetApplicationOptions().Page.SignMarker;
    const QString file = SignMarkerFile(marker.GetImageFile());
    // A marker that is switched off, not set or whose file is gone is left out silently, as is a
    // file that does not load as an image below.
    if (!marker.bEnable || file.isEmpty() || !QFileInfo::exists(file))
        return;
    const QImage image(file);
    if (image.isNull())
        return;
    // Turns dots per metre into dots per inch, 0.0254 metres to the inch: 3780 gives about 96. An
    // image that states no resolution counts as 96.
    const auto dpi = [](int ADotsPerMeter) { return ADotsPerMeter > 0 ? ADotsPerMeter * 0.0254f : 96.0f; };
    // Size in millimetres, 25.4 to the inch: 192 pixels at 96 dots per inch are 50.8, and a Scale
    // of 0.5 makes that 25.4. Width and height use their own resolutions, so images with oblong
    // pixels keep their shape.
    const float width = image.width() * 25.4f / dpi(image.dotsPerMeterX()) * marker.Scale;
    const float height = image.height() * 25.4f / dpi(image.dotsPerMeterY()) * marker.Scale;
    const TGPRectF layout = GetDocOptions().GetLayoutRect();
    const TQkRange lines = Page_GetLineIndexRange(APageIndex);
    // On a page without lines the marker is placed as if the lines ended at the top of the layout
    // area.
    const float linesBottom = lines.IsValid() && lines.Length > 0 ? Line_GetLineRect(lines.GetEndIndex()).GetBottom()
                                                                  : layout.Y;
    // These starting values serve the positions that neither switch names: left, and directly
    // below the last line. The Top positions thus mean the top of the free space, not of the page.
    float x = layout.X;
    float y = linesBottom;
    switch (marker.DrawPos) {
    case ssdpRightTop: case ssdpRightMiddle: case ssdpRightBottom: x = layout.GetRight() - width; break;
    // With a layout area from X 20, 170 wide, and a picture 50 wide, the middle gives 80, and the
    // right case above gives 190 - 50 = 140.
    case ssdpMiddleTop: case ssdpMiddleMiddle: case ssdpMiddleBottom: x = layout.X + (layout.Width - width) / 2; break;
    default: break;
    }
    switch (marker.DrawPos) {
    case ssdpRightMiddle: case ssdpMiddleMiddle: case ssdpLeftMiddle: y = (linesBottom + layout.GetBottom()) / 2; break;
    case ssdpRightBottom: case ssdpMiddleBottom: case ssdpLefBottom: y = layout.GetBottom() - height; break;
    default: break;
    }
    g->DrawImage(image, {x, y, width, height});
}

bool TNvx4SimpleBuffer::Draw_AllSymbols_ToPrinter(const TrecNvx4ViewContext& AView, const TQkRange& PageRange,
                                                  const QString& AFileName, QPagedPaintDevice& APrinter)
{
    Q_UNUSED(AFileName); // the caller names the job (SimpleBuffer_GetPrintJobTitle)
    // The range has to be valid as a whole; it is refused before the printer's settings are
    // touched.
    if (!Page_CheckIndex(PageRange))
        return false;
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    // Size and margins are set before the painter begins, because the first page starts there with
    // the settings then in force. ExactMatch keeps Qt from swapping the size for a similar
    // standard one.
    APrinter.setPageSize(QPageSize(QSizeF(paper.Width, paper.Height), QPageSize::Millimeter, QString(),
                                   QPageSize::ExactMatch));
    // No margins from the device: the layout already keeps its own distance from the paper's edge,
    // and device margins would shift it.
    APrinter.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&APrinter))
        return false;
    // Remembers a failure instead of returning at once, because the painter still has to be ended.
    bool bDrawn = true;
    {
        // The inner block ends before painter.end(), so the session's state is restored and the
        // graphics made from the painter is released while the painter is still active.
        TPrintSwapScope swapped(AView, InternalStatus.Highlight);
        const IGPGraphics g = TGPGraphics::FromPainter(&painter);
        // Comes after the scope was built, which by then holds the former target and can put it
        // back.
        DestGraphics_SetForDrawing(g);
        try {
            for (int32_t p = PageRange.StartIndex; p <= PageRange.GetEndIndex(); ++p) {
                // The painter opens the first page itself, so a new one is requested from the
                // second on: 3 pages make 2 requests. The exception goes no further than the
                // handler below, which ends the job.
                if (p > PageRange.StartIndex && !APrinter.newPage())
                    throw std::runtime_error("the printer refused a new page");
                const uint32_t state = g->Save();
                // The shift lies between Save and Restore, so it applies to each page once and
                // does not accumulate.
                if (GetApplicationOptions().General.bModifyOffsetWhenLocalPrint)
                    g->TranslateTransform(-5, -5);
                // The page picture is optional; without a provider an empty handle is passed and
                // no picture is drawn.
                Draw_PageAsPrinted(g, p, AView.GetPageBmp ? AView.GetPageBmp() : IGPBitmap());
                g->Restore(state);
            }
        } catch (...) {
            // Whatever was thrown ends the job and becomes the answer false; no exception leaves
            // the method. Pages already painted are not taken back.
            bDrawn = false;
        }
    }
    // The painter's end comes first on purpose: with the operands exchanged, a failed job would
    // skip it through short-circuit evaluation.
    return painter.end() && bDrawn;
}

void TNvx4SimpleBuffer::Draw_PageAsPrinted(const IGPGraphics& g, int32_t APageIndex, const IGPBitmap& ABkGndImage,
                                           bool bTransparent)
{
    // Needed for callers other than printing. Within a print job it nests: it saves the already
    // cleared state and puts that back, and the outer scope then restores the session's.
    TPaperScope paper(InternalStatus.Highlight);
    TrecNvx4DrawOptions options;
    options.SetToDefault();
    // Transparent means no background fill, which in Draw_AllSymbolsToPage_3 also leaves out the
    // picture given in ABkGndImage.
    options.bFillBkGnd = !bTransparent;
    options.ABkGndImage = ABkGndImage;
    Draw_AllSymbolsToPage_3(g, APageIndex, options);
}

// ---------------------------------------------------------------------------
// Parts of a page

void TNvx4SimpleBuffer::Draw_Underlines_2(const IGPGraphics& g, const std::vector<TGPRectF>& AUnderlineRectArray,
                                          TGPColor AColor) const
{
    if (!g || AUnderlineRectArray.empty())
        return;
    // Gathers the rectangles in one path, so a single fill paints them together.
    const IGPGraphicsPath path = TGPGraphicsPath::Create();
    for (const TGPRectF& rect : AUnderlineRectArray)
        path->AddRectangle(rect);
    TQkGDIPlusPath::PathFill(g, path, AColor, true);
}

void TNvx4SimpleBuffer::Draw_Attach_2(const IGPGraphics& g, int32_t ALineIndex)
{
    Draw_Attach_2(g, Line_GetBasicIndexRange(ALineIndex));
}

void TNvx4SimpleBuffer::Draw_Attach_2(const IGPGraphics& g, const TQkRange& ABasicIndexRange)
{
    if (!g || !Basic_CheckIndex(ABasicIndexRange))
        return;
    // Complex play symbols are left out when the options treat them as a display aid and hidden
    // symbols are not being shown; both conditions have to hold.
    const bool skipPlayMarks = GetApplicationOptions().Play.bComplexPlaySymbolAsAuxInfo &&
                               !GetReferences().AuxInfo.bShowHidedSymbol;
    // Three layers are drawn: the ordinary symbols at once, then the joined underlines, then the
    // overlay symbols collected here in the order they were met.
    std::vector<TNvx4Symbol*> overlays;
    std::optional<TGPColor> firstColor;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        for (int32_t k : GetAttachIndexArray(i)) {
            TNvx4Symbol* symbol = Attach_GetWritableSymbol(k);
            if (!symbol || (skipPlayMarks && symbol->IsComplexPlaySymbol()))
                continue;
            if (symbol->IsOverlaySymbol()) {
                overlays.push_back(symbol);
                continue;
            }
            symbol->Update(false);
            symbol->Draw(g, 1, 1);
            // The underlines take the colour of the first ordinary symbol drawn, read after its
            // Update. A range with overlay symbols alone leaves this empty, and then no underlines
            // are drawn.
            if (!firstColor)
                firstColor = symbol->GetColor();
        }
    }
    // Joined lyric underlines lie under the overlay texts.
    if (firstColor)
        Draw_Underlines_2(g, _UnderlineConnect_GetRectArray_Lyrics(ABasicIndexRange), *firstColor);
    for (TNvx4Symbol* symbol : overlays) {
        symbol->Update(false);
        symbol->Draw(g, 1, 1);
    }
}

void TNvx4SimpleBuffer::Draw_PageSymbol_2(const IGPGraphics& g, int32_t APageSymbolIndex)
{
    // An index in range is not enough, because the slot itself may hold no symbol.
    if (!g || !PageBuffer_CheckIndex(APageSymbolIndex) || !Store().PageBuffer[APageSymbolIndex])
        return;
    Store().PageBuffer[APageSymbolIndex]->Update(false);
    Store().PageBuffer[APageSymbolIndex]->Draw(g, 1, 1);
}

void TNvx4SimpleBuffer::Draw_TitleBlock_2(const IGPGraphics& g, TGPColor AColor_Title, TGPColor AColor_Other) const
{
    if (!g)
        return;
    // Loops by index because the position of the group picks the colour: group 1 gets the title's
    // colour, the others share the second one.
    for (size_t group = 0; group < Layout().TitleBlockPathes.size(); ++group)
        for (const IGPGraphicsPath& path : Layout().TitleBlockPathes[group])
            if (path)
                TQkGDIPlusPath::PathFill(g, path, group == 1 ? AColor_Title : AColor_Other, true);
}

void TNvx4SimpleBuffer::DrawPageNumber_3(const IGPGraphics& g, int32_t APageIndex, bool bForAuxInfo, bool bForPdf,
                                         bool bForPreview, const QString& PageNumberTextForPreview) const
{
    Q_UNUSED(bForPdf);
    if (!g || !Page_CheckIndex(APageIndex))
        return;
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const TrecNvx4ApplicationOptions_Page& page = GetApplicationOptions().Page;
    TGPColor color = page.Color.GetColor_PageNumber();
    QString text;
    // The text has three sources, and the preview comes before the display aid when both flags are
    // set.
    if (bForPreview) {
        text = PageNumberTextForPreview;
    } else if (bForAuxInfo) {
        // Page indices count from 0, the text from 1: index 2 of 5 pages gives "___ 3 / 5 ___".
        text = QStringLiteral("___ %1 / %2 ___").arg(APageIndex + 1).arg(GetPagesCount());
        // An alpha of 64 out of 255 is about a quarter opaque, which keeps the display aid fainter
        // than a real page number.
        color = GPColor_SetAlpha(color, 64);
    } else {
        // The title is one of the values put into the head and foot text; an empty one is replaced
        // by a fixed word, so its place does not stay blank.
        QString title = FABCBuffer->Section_Title.Buffer.GetTitleText(false, false);
        if (title.isEmpty())
            title = QStringLiteral("无名");
        // Passes the file name without its folder, and the page index counted from 0.
        text = TrecNvx4ApplicationOptions_Page_HeadAndFoot::GetRealTextFromInitText(
            page.HeadAndFoot.GetText(), GetPagesCount(), APageIndex,
            QFileInfo(SimpleBuffer_GetDocumentFileName()).fileName(), title);
    }
    // The preview draws at the origin of its own graphics. On a page the text is centred
    // horizontally with its baseline halfway up the bottom margin: a height of 297 and a margin of
    // 20 give 287.
    if (bForPreview)
        FillText(g, text, {0, 0}, rpLeftTop, color);
    else
        FillText(g, text, {paper.Width / 2, paper.Height - paper.MarginBottom / 2}, rpMiddleBaseline, color);
}

void TNvx4SimpleBuffer::Draw_AuxInfo_3(const TrecNvx4ViewContext& AView, const IGPGraphics& g, int32_t APageIndex)
{
    if (!g || !Page_CheckIndex(APageIndex))
        return;
    const TrecNvx4References_AuxInfo& aux = GetReferences().AuxInfo;
    // Left out when the head and foot text is enabled, because DrawPageNumber_3 puts both at the
    // same point.
    if (aux.PageNumber_bDraw && !GetApplicationOptions().Page.HeadAndFoot.bEnable)
        DrawPageNumber_3(g, APageIndex, true, false, false, QString());
    if (APageIndex == 0 && Layout().bWithTitleBlock) {
        Draw_RulesCheckIndicator_TitleBlock_SongNameScatterAlign(g);
        Draw_RulesCheckIndicator_TitleBlock_KeyAndMeters(g);
        Draw_RulesCheckIndicator_TitleBlock_Tempo(g);
    }
    const TQkRange lines = Page_GetLineIndexRange(APageIndex);
    const std::vector<TGPRectF>& pageRects = AView.PageRectArray_View;
    // A page without a rectangle in the view counts as lying at the origin, so the lines below are
    // not shifted.
    const TGPRectF page = APageIndex < static_cast<int32_t>(pageRects.size()) ? pageRects[APageIndex] : TGPRectF();
    for (int32_t line = lines.StartIndex; lines.IsValid() && line <= lines.GetEndIndex(); ++line) {
        // Without a view (a picture of the page) every line counts as shown.
        if (!AView.ScoreArea.IsEmptyArea()) {
            // Line rectangles are in page coordinates and the score area in view coordinates, so
            // the page's offset is added before comparing: a line at Y 40 on a page at Y 300 is
            // tested at 340. Lines out of sight are skipped with all their checks.
            TGPRectF rect = Line_GetLineRect(line);
            rect.Offset(page.X, page.Y);
            if (!rect.IntersectsWith(AView.ScoreArea))
                continue;
        }
        Draw_BarNumberAndLineNumber(g, line, aux.BarNumber_bDraw, aux.LineNumber_bDraw);
        Draw_RulesCheckIndicator_Lyric_Locate(g, line);
        Draw_RulesCheckIndicator_Lyric_Overlap(g, line);
        Draw_RulesCheckIndicator_AttachBrace(g, line);
        Draw_RulesCheckIndicator_Barline(g, line);
        Draw_RulesCheckIndicator_OutOfPage_AttachSymbol(g, line);
        Draw_RulesCheckIndicator_Arc(g, line);
    }
    // These two work on the page as a whole, so they stay outside the loop and are not subject to
    // its visibility test.
    Draw_RulesCheckIndicator_OutOfPage_PageSymbol(g, APageIndex);
    Draw_HealthCheckupIndicator(g, APageIndex);
}

void TNvx4SimpleBuffer::Draw_BarNumberAndLineNumber(const IGPGraphics& g, int32_t ALineIndex, bool bBarNumber,
                                                    bool bLineNumber) const
{
    if (!g || (!bBarNumber && !bLineNumber) || Basic_IsEmpty() || !Line_CheckIndex(ALineIndex))
        return;
    if (bBarNumber) {
        const TQkRange measures = Line_GetMeasureRange(ALineIndex);
        for (int32_t m = measures.StartIndex; measures.IsValid() && m <= measures.GetEndIndex(); ++m)
            Draw_RulesCheckIndicator_BarNumber(g, m);
    }
    if (!bLineNumber)
        return;
    const TGPColor grey = GPColor_SetAlpha(ColorGrey, 128);
    const TGPColor blue = GPColor_SetAlpha(ColorBlue, 128);
    // Starts at the paper's left edge, half a digit's height above the base line, which is the
    // middle of a digit standing on it.
    TGPPointF pt(0, Line_GetLineBaseY(ALineIndex) - GetNormalDigitSize().Height / 2);
    // Writes one piece and moves the starting point to its right edge, so the pieces follow one
    // another without fixed columns. A text without an area leaves the point where it was.
    const auto next = [&](const QString& AText, TGPColor AColor) {
        const TGPRectF bounds = FillText(g, AText, pt, rpLeftMiddle, AColor);
        if (!bounds.IsEmptyArea())
            pt.X = bounds.GetRight();
    };
    next(GetLineNumberOfLine(ALineIndex), grey);
    TrecNvx4LineAuxInfo info;
    Line_GetAuxInfo(ALineIndex, info);
    // The return mark also tells the alignment: grey when the line is justified, blue when it is
    // not.
    if (!info.bIsEmpty && info.bWithReturn)
        next(QStringLiteral("B"), Line_GetJustifyHorz(ALineIndex) ? grey : blue);
    if (info.bWithIndent)
        next(QStringLiteral("I"), blue);
    // With a single song the label would say nothing, so it appears from two songs on. It counts
    // from 1: song index 0 is S1.
    if (SectionInfo_GetCount() > 1) {
        const int32_t song = SectionInfo_IndexOf_FromBasicIndex(Line_GetFirstBasicIndex(ALineIndex));
        next(QStringLiteral("S%1").arg(song + 1), grey);
    }
}

void TNvx4SimpleBuffer::_Draw_SongBarlineNumber_FromSongIndex(int32_t ASongIndex,
                                                              const TQkRange& SelectedMSystemeasureRange_WithSong,
                                                              int32_t APageIndex, bool bSmallStyle,
                                                              const IGPGraphics& g) const
{
    if (!g || ASongIndex < 0 || ASongIndex >= SectionInfo_GetCount())
        return;
    const TQkRange measures = Layout().SectionInfoArray[ASongIndex].MeasureIndexRange;
    if (!Measure_CheckIndex(measures))
        return;
    // Numbered by system measures within the song. The parts of a system
    // follow one another, so the first measure met of a system measure is
    // that of part 0; a score without systems numbers its measures.
    const int32_t firstSystem = System_GetSystemMeasureIndexFromMeasureIndex(measures.StartIndex);
    int32_t lastDrawn = -1;
    for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m) {
        const int32_t system = System_GetSystemMeasureIndexFromMeasureIndex(m);
        // Counted from the song's first system measure: if that is 10, system measure 12 gives 2.
        // Without systems the distance from the song's first measure is used.
        const int32_t number = firstSystem >= 0 && system >= 0 ? system - firstSystem : m - measures.StartIndex;
        // In a system of two parts with 4 measures, part 0 gives 0 to 3 and part 1 gives 0 to 3
        // again; the repeats are not above lastDrawn and drop out. The next system goes on with 4.
        if (number <= lastDrawn)
            continue;
        lastDrawn = number;
        // The number shown counts from 1, but the selected range is compared with the number
        // counted from 0 within the song.
        _Draw_SongBarlineNumber_FromMeasureIndex(m, number + 1, g, APageIndex, bSmallStyle,
                                                 SelectedMSystemeasureRange_WithSong.Include(number));
    }
}

void TNvx4SimpleBuffer::_Draw_SongBarlineNumber_FromMeasureIndex(int32_t AMeasureIndex, int32_t ANumber,
                                                                 const IGPGraphics& g, int32_t APageIndex,
                                                                 bool bSmallStyle, bool bSelected) const
{
    const int32_t line = GetLineIndexFromMeasureIndex(AMeasureIndex);
    // The caller passes the measures of the whole song; this test picks out those on the page
    // being drawn.
    if (!g || line < 0 || GetPageIndexFromLineIndex(line) != APageIndex)
        return;
    const TQkRange range = GetBasicIndexRangeFromMeasureRange(TQkRange::Create(AMeasureIndex, 1));
    const TNvx4Symbol* first = Basic_GetSymbol(range.StartIndex);
    const TNvx4Symbol* last = Basic_GetSymbol(range.GetEndIndex());
    // Both ends are needed for the measure's width; if either is missing, no number is drawn.
    if (!first || !last)
        return;
    const float left = first->GetBoundsWithPos().X;
    const float right = last->GetBoundsWithPos().GetRight();
    // Centred between the left edge of the first symbol and the right edge of the last, at the
    // height of the barline's top.
    const TGPPointF at((left + right) / 2, Line_GetBarlineTop(line));
    const TGPColor color = bSelected ? GPColor_SetAlpha(ColorRed, 192) : GPColor_SetAlpha(ColorBlue, 128);
    TGPRectF bounds;
    const QString text = QString::number(ANumber);
    // A first run at scale 1 that paints nothing and serves to measure the text, so the final
    // scale can be worked out.
    MusicFont_GetTextPath_AtPos_Scale(fuAuxInfo, text, at, rpMiddleMiddle, 1, 1, bounds, true);
    // The height is the divisor below, so a text without height must end here.
    if (bounds.Height <= 0)
        return;
    // Makes the number three digits high whatever size the font gives: with a digit height of 4
    // and measured bounds of 3, the scale is 3 * 4 / 3 = 4, or 2.8 in the small style.
    const float scale = 3 * GetNormalDigitSize().Height * (bSmallStyle ? 0.7f : 1.0f) / bounds.Height;
    FillText(g, text, at, rpMiddleMiddle, color, scale);
}

// ---------------------------------------------------------------------------
// Preview of the attachment dialogs

void TNvx4SimpleBuffer::ForPreview_DrawBackgroundAndSymbol(
    const IGPGraphics& g, const TGPPointF& Translate, float Scale, TNvx4Symbol* AttachSymbolToEdit, int32_t AttachTo,
    int32_t AttachIndex, TGPColor Color_HidedSymbol, TGPColor Color_BackGround, TGPColor Color_AttachSymbol,
    TGPColor Color_AttachToSymbol, const TrecNvx4References_AuxInfo& AuxInfo, bool bDrawAttachLine)
{
    const int32_t page = GetPageIndexFromBasicIndex(AttachTo);
    const TQkRange lines = Page_GetLineIndexRange(page);
    // Has to precede the scope object, which uses g at once. It also guarantees that AttachTo is a
    // valid index for the dashed line at the end.
    if (!g || !Basic_CheckIndex(AttachTo) || !lines.IsValid() || lines.Length <= 0)
        return;
    TPreviewSwapScope swapped(g, AuxInfo);
    // Scaling is set before the shift, so Translate is in page units and grows with the scale: X
    // 10 with a shift of 5 and a scale of 2 lands at 30.
    g->ScaleTransform(Scale, Scale);
    g->TranslateTransform(Translate.X, Translate.Y);
    for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line) {
        const TQkRange range = Line_GetBasicIndexRange(line);
        for (int32_t i = range.StartIndex; range.IsValid() && i <= range.GetEndIndex(); ++i) {
            TNvx4Symbol* symbol = Basic_GetWritableSymbol(i);
            if (!symbol)
                continue;
            // The symbol being attached to keeps its own colour even when it is hidden; the hidden
            // colour is for the others.
            DrawInColor(g, *symbol,
                        i == AttachTo ? Color_AttachToSymbol
                                      : (symbol->GetHided() ? Color_HidedSymbol : Color_BackGround));
        }
        // The joined underlines of notes are drawn here when automatic beaming is on; those of the
        // lyrics below do not depend on that option.
        if (GetDocOptions().bAutoBeam)
            Draw_Underlines_2(g, _UnderlineConnect_GetRectArray_Notes(range), Color_BackGround);
        for (int32_t i = range.StartIndex; range.IsValid() && i <= range.GetEndIndex(); ++i)
            for (int32_t k : GetAttachIndexArray(i)) {
                TNvx4Symbol* symbol = Attach_GetWritableSymbol(k);
                // The stored symbol at AttachIndex is left out, because AttachSymbolToEdit is
                // drawn in its stead and both would show. An index that matches nothing, such as
                // -1, leaves none out.
                if (symbol && k != AttachIndex)
                    DrawInColor(g, *symbol, symbol->GetHided() ? Color_HidedSymbol : Color_BackGround);
            }
        Draw_Underlines_2(g, _UnderlineConnect_GetRectArray_Lyrics(range), Color_BackGround);
    }
    if (!AttachSymbolToEdit)
        return;
    // Drawn last, so the symbol being edited lies above the rest of the page.
    DrawInColor(g, *AttachSymbolToEdit, Color_AttachSymbol);
    if (bDrawAttachLine)
        TQkGDIPlusDrawing::DrawDashedLine(g, AttachSymbolToEdit->GetPos(), Basic_GetSymbol(AttachTo)->GetPos(),
                                          GPColor_SetAlpha(ColorRed, 96));
}

// ---------------------------------------------------------------------------
// Indicators (view coordinates)

void TNvx4SimpleBuffer::DrawAWCoefLockedIndicator(const TrecNvx4ViewContext& AView) const
{
    const IGPGraphics& g = AView.Graphics;
    if (!g)
        return;
    const TGPColor blue = GPColor_SetAlpha(ColorBlue, 128);
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        const TNvx4Symbol* symbol = Basic_GetSymbol(i);
        if (!symbol)
            break;
        if (!symbol->GetAWCoefIsLocked())
            continue;
        const TGPRectF bounds = symbol->GetBoundsWithPos();
        // The asterisk is anchored 1 unit above the symbol's top right corner; the position is
        // worked out on the page and then converted to the view.
        const TGPPointF at = PagePosToViewPos_Drawing(
            AView, TrecNvx4PagePos::Create(GetPageIndexFromBasicIndex(i), {bounds.GetRight(), bounds.Y - 1}));
        if (at != TGPPointF(-1, -1))
            FillText(g, QStringLiteral("*"), at, rpMiddleBottom, blue);
    }
}

void TNvx4SimpleBuffer::DrawHighlightSymbolIndicator(const TrecNvx4ViewContext& AView) const
{
    const IGPGraphics& g = AView.Graphics;
    const int32_t attach = InternalStatus.Highlight.AttachIndex;
    // The highlight may refer to another kind of symbol or to an attached one that no longer
    // exists; in both cases there is no line to draw.
    if (!g || !InternalStatus.Highlight.IsAttach() || !Attach_GetSymbol(attach))
        return;
    // The line runs from the basic symbol that carries the attachment to the attachment itself;
    // each end is converted on its own because they are looked up separately.
    const TGPPointF from = PagePosToViewPos_Drawing(AView, Basic_GetPagePos(Attach_GetBasicIndex(attach)));
    const TGPPointF to = PagePosToViewPos_Drawing(AView, Attach_GetPagePos(attach));
    TQkGDIPlusDrawing::DrawDashedLine(g, from, to, GPColor_SetAlpha(ColorPurple, 128));
}

void TNvx4SimpleBuffer::DrawPageBreakMarker(const TrecNvx4ViewContext& AView) const
{
    const IGPGraphics& g = AView.Graphics;
    if (!g)
        return;
    const float width = GetDocOptions().Param_Paper.Width;
    for (int32_t p = 0; p < static_cast<int32_t>(Layout().PageRangeArray.size()); ++p) {
        // Only the last line of a page can stand before a page break, so the other lines are not
        // examined.
        const TQkRange lines = Page_GetLineIndexRange(p);
        if (!lines.IsValid() || lines.Length <= 0)
            continue;
        const int32_t last = lines.GetEndIndex();
        // The page must end with the end of a paragraph, and that paragraph must ask for a break.
        // A page that is simply full gets no marker.
        if (!Line_IsWithReturn(last) || !Paragraph_GetPageBreak(GetParagraphIndexFromLineIndex(last)))
            continue;
        const float y = Line_GetLineRect(last).GetBottom();
        const TGPPointF a = PagePosToViewPos_Drawing(AView, TrecNvx4PagePos::Create(p, {0, y}));
        const TGPPointF b = PagePosToViewPos_Drawing(AView, TrecNvx4PagePos::Create(p, {width, y}));
        // Both ends lie on the same page at the same height, so testing the first one is enough.
        if (a != TGPPointF(-1, -1))
            TQkGDIPlusDrawing::DrawDashedLine(g, a, b, GPColor_SetAlpha(ColorPurple, 128));
    }
}

void TNvx4SimpleBuffer::DrawWithinSymbolEditStatusIndicator(const TrecNvx4ViewContext& AView) const
{
    const IGPGraphics& g = AView.Graphics;
    const TrecNvx4WithinSymbolEditStatusInfo& info = InternalStatus.WithinSymbolEditStatusInfo;
    // The frame is drawn while a branch is being edited within its symbol; the geometry is
    // required because the conversions below go through it.
    if (!g || !AView.Geometry || !info.bEnable || !info.IsBranch() || !WithinSymbolEdit_GetSymbol())
        return;
    const TrecNvx4RectAtPage bounds = Attach_GetSymbolBounds_RectAtPage(info.BufferIndex_Branch);
    if (bounds.PageIndex < 0)
        return;
    // The branch framed 5 pixels outside its bounds, whatever the zoom.
    TRect frame = AView.Geometry->PageRectToDeviceRect(bounds);
    // Widened after the conversion to device pixels, which makes the 5 independent of the zoom:
    // edges at 100 and 200 become 95 and 205.
    frame = TRect::FromQRect(frame.ToQRect().adjusted(-5, -5, 5, 5));
    TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(g, AView.Geometry->DeviceRectToViewRect(frame), ColorBlue);
    const QRect cursor = WithinSymbolEdit_GetCursorRect_View(AView);
    // A null rectangle means that there is no cursor to show. Otherwise its left edge is drawn as
    // a bar 1 unit wide over the cursor's full height.
    if (!cursor.isNull())
        TQkGDIPlusDrawing::FillRect_DeviceUnit(
            g, TGPRectF(static_cast<float>(cursor.left()), static_cast<float>(cursor.top()), 1,
                        static_cast<float>(cursor.height())),
            ColorGreen);
}

// ---------------------------------------------------------------------------
// New page-symbol positions

TrecNvx4PagePos TNvx4SimpleBuffer::GetNewPagePos_ForPageSymbol(const TrecNvx4ViewContext& AView,
                                                               const TRect& DeviceRect) const
{
    TrecNvx4PagePos result;
    // Invalid from the start, so without geometry the caller gets a position it can recognise as
    // unusable.
    result.SetToInvalid();
    const TQkScorePanelGeometry* view = AView.Geometry;
    if (!view)
        return result;
    const TPoint centre{(DeviceRect.Left + DeviceRect.Right) / 2, (DeviceRect.Top + DeviceRect.Bottom) / 2};
    // The centre decides which page the symbol goes to, so a rectangle reaching over a page's edge
    // is assigned to the page that holds its middle.
    result = view->DevicePosToPagePos(centre);
    // With the centre off the pages, the top left corner is tried; its position is returned as it
    // is and may be invalid too.
    if (!result.IsValid())
        return view->DevicePosToPagePos({DeviceRect.Left, DeviceRect.Top});
    // Half the rectangle's size in page units, taken as the distance between two device points so
    // that the zoom is allowed for.
    const TGPPointF half = view->GetViewOffsetFromTwoDevicePts(
        TGPPointF(0, 0), TGPPointF(DeviceRect.Width() / 2.0f, DeviceRect.Height() / 2.0f));
    // Goes back from the centre to the top left corner: a centre at (80, 60) and a half size of
    // (25, 10) give (55, 50). The page stays that of the centre, so the corner may lie outside it.
    result.PosAtPage = result.PosAtPage - half;
    return result;
}

TGPPointF TNvx4SimpleBuffer::PageMode_GetNewSymbolPos(const TrecNvx4ViewContext& AView) const
{
    int32_t page = InternalStatus.CurrPageIndexForPageMode;
    // No page has been chosen for page mode, so the caret's page is used.
    if (page < 0)
        page = GetPageIndexFromBasicIndex(InternalStatus.Selection.GetCaretEditPos());
    if (!AView.Geometry || !Page_CheckIndex(page))
        return {0, 0};
    const TGPRectF rect = AView.Geometry->GetPageRect(page);
    TGPRectF visible;
    // If no part of the page is in sight, the new symbol goes to the page's origin.
    if (!TGPRectF::Intersect(visible, rect, AView.ScoreArea))
        return {0, 0};
    // The middle of the visible part, converted to page coordinates: a page at X 100, visible from
    // 150 over a width of 80, gives 190 - 100 = 90.
    return {visible.X + visible.Width / 2 - rect.X, visible.Y + visible.Height / 2 - rect.Y};
}

TrecNvx4PagePos TNvx4SimpleBuffer::PageMode_GetPagePosOfScoreCenter(const TrecNvx4ViewContext& AView) const
{
    const TGPRectF& area = AView.ScoreArea;
    const TGPPointF centre(area.X + area.Width / 2, area.Y + area.Height / 2);
    if (const TQkScorePanelGeometry* view = AView.Geometry) {
        TrecNvx4PagePos pos = view->ViewPosToPagePos(centre);
        if (pos.IsValid())
            return pos;
        const TrecNvx4References& refs = GetReferences();
        // The centre may fall into the gap between two pages. Moving it back by one gap, to the
        // left and up, can bring it onto the page before.
        pos = view->ViewPosToPagePos({centre.X - refs.PageGapX, centre.Y - refs.PageGapY});
        if (pos.IsValid())
            return pos;
    }
    // The last resort when there is no geometry or neither point hits a page: the middle of the
    // first page's paper, so the answer is a definite position in every case.
    return TrecNvx4PagePos::Create(0, GetDocOptions().Param_Paper.GetPaperCenterPt());
}
