// Compiles a score into its laid-out model and shows what the model holds,
// to look at the build. Not part of the editor.
//
//   score_pages [--aids] DOCUMENT OUTDIR
//
// DOCUMENT is a document file, or else the text of a voice such as
// "1 2 {DunYin}3 4". Prints the timing marks of the compile and the number
// of symbols of each kind, and draws every laid-out page at 300 DPI
// (page-1.png, page-2.png ...) as printing draws it: the title block, the
// page's own symbols (page title blocks, memos), its basic symbols and what
// hangs on them, and none of the editing aids. With --aids the pages are
// drawn as the score view shows them, with the display aids at their
// defaults: return marks, the boxes of verse starts and of the attachments
// section's items, page and line numbers. Symbols on no page go to
// unplaced.png: the basic symbols side by side in text order, each with
// its attached symbols at their offsets, then the page symbols.

#include "MyUtils.FineTimer.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "ScoreInput.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr float Dpi = 150;
constexpr float PageDpi = 300;
constexpr float MarginMm = 8;
constexpr float RowWidthMm = 180;
constexpr float GapMm = 2;

int Pixels(float AMm, float ADpi = Dpi) { return static_cast<int>(RoundHalfUp(AMm * ADpi / 25.4f)); }

// A white picture of that size in millimetres and a graphics drawing on it in millimetres.
struct TPicture {
    QImage Image;
    IGPGraphics Graphics;

    TPicture(float AWidthMm, float AHeightMm, float ADpi = Dpi)
        : Image(Pixels(AWidthMm, ADpi), Pixels(AHeightMm, ADpi), QImage::Format_ARGB32)
    {
        Image.fill(Qt::white);
        Image.setDotsPerMeterX(Pixels(1000, ADpi));
        Image.setDotsPerMeterY(Image.dotsPerMeterX());
        Graphics = TGPGraphics::FromImage(&Image, ADpi, ADpi);
        Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        TQkGDIPlusTransform::SetPageTransform(Graphics, UnitMillimeter, 1.0f);
    }
};

// Draws the symbol with its reference point at AAt instead of its position.
void DrawAt(const IGPGraphics& g, const TNvx4Symbol& ASymbol, const TGPPointF& AAt)
{
    const uint32_t state = g->Save();
    g->TranslateTransform(AAt.X - ASymbol.GetPos().X, AAt.Y - ASymbol.GetPos().Y);
    ASymbol.Draw(g, 1, 1);
    g->Restore(state);
}

// ---------------------------------------------------------------------------
// What the compile made

void PrintTimings()
{
    std::printf("Timing of the compile:\n");
    for (const QString& line : TQkFineTimer::GetResults(0))
        std::printf("  %s\n", qPrintable(line));
}

void CountKind(std::map<QString, int>& ACounts, const TNvx4Symbol* ASymbol)
{
    const QString name = Symbol_GetDisplayName(ASymbol);
    ++ACounts[name.isEmpty() ? QStringLiteral("?") : name];
}

void PrintCounts(const char* ABuffer, int32_t ACount, const std::map<QString, int>& ACounts)
{
    std::printf("%s symbols: %d\n", ABuffer, ACount);
    for (const auto& [name, count] : ACounts)
        std::printf("  %s: %d\n", qPrintable(name), count);
}

void PrintSymbolCounts(const TNvx4SimpleBuffer& AModel)
{
    std::map<QString, int> basic, attach, page;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i)
        CountKind(basic, AModel.Basic_GetSymbol(i));
    for (int32_t i = 0; i < AModel.Attach_GetCount(); ++i)
        CountKind(attach, AModel.Attach_GetSymbol(i));
    for (int32_t i = 0; i < AModel.PageBuffer_GetCount(); ++i)
        CountKind(page, AModel.PageBuffer_GetSymbol(i));
    PrintCounts("Basic", AModel.Basic_GetCount(), basic);
    PrintCounts("Attached", AModel.Attach_GetCount(), attach);
    PrintCounts("Page", AModel.PageBuffer_GetCount(), page);
    const TrecNvx4SimpleBufferLayout& layout = AModel.Layout();
    std::printf("Songs %zu, measures %zu, lines %zu, pages %zu, title block %s\n", layout.SectionInfoArray.size(),
                layout.MeasureInfoArray.size(), layout.LineInfoArray.size(), layout.PageInfoArray.size(),
                layout.bWithTitleBlock ? "yes" : "no");
}

// ---------------------------------------------------------------------------
// Laid-out pages

// The attached symbols of each basic symbol.
std::vector<std::vector<int32_t>> AttachedByBasic(const TNvx4SimpleBuffer& AModel)
{
    std::vector<std::vector<int32_t>> result(AModel.Basic_GetCount());
    for (int32_t k = 0; k < AModel.Attach_GetCount(); ++k)
        result[AModel.Attach_GetBasicIndex(k)].push_back(k);
    return result;
}

bool SavePicture(const TPicture& APicture, const QString& AFileName)
{
    if (APicture.Image.save(AFileName, "PNG")) {
        std::printf("-> %s\n", qPrintable(AFileName));
        return true;
    }
    std::fprintf(stderr, "%s: cannot write\n", qPrintable(AFileName));
    return false;
}

// Page APage as the score view shows it, with its display aids.
void DrawPageWithAids(TNvx4SimpleBuffer& AModel, const IGPGraphics& g, int32_t APage)
{
    TrecNvx4DrawOptions options;
    options.SetToDefault();
    options.bFillBkGnd = true;
    AModel.Draw_AllSymbolsToPage_3(g, APage, options);
    AModel.Draw_AuxInfo_3(TrecNvx4ViewContext(), g, APage);
}

bool DrawPages(TNvx4SimpleBuffer& AModel, const QDir& AOutDir, bool bWithAids)
{
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    for (int32_t p = 0; p < AModel.GetPagesCount(); ++p) {
        TPicture picture(paper.Width, paper.Height, PageDpi);
        {
            TNvx4DestGraphicsScope target(picture.Graphics, true);
            if (bWithAids)
                DrawPageWithAids(AModel, picture.Graphics, p);
            else
                AModel.Draw_PageAsPrinted(picture.Graphics, p);
        }
        if (!SavePicture(picture, AOutDir.filePath(QStringLiteral("page-%1.png").arg(p + 1))))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Symbols on no page

struct TPlaced {
    const TNvx4Symbol* Symbol;
    // Where its reference point goes.
    TGPPointF At;
};

// Symbols set side by side in rows of the picture, each with the room of
// the bounds it is given.
class TRowSetter {
public:
    explicit TRowSetter(std::vector<TPlaced>& APlaced) : FPlaced(APlaced) {}

    void Add(const TNvx4Symbol* ASymbol, const TGPRectF& ARoom)
    {
        if (!FRow.empty() && FWidth + ARoom.Width > RowWidthMm)
            CloseRow();
        FRow.push_back({ASymbol, ARoom});
        FWidth += ARoom.Width + GapMm;
    }
    void CloseRow()
    {
        float above = 0, below = 0;
        for (const TItem& item : FRow) {
            above = std::max(above, -item.Room.GetTop());
            below = std::max(below, item.Room.GetBottom());
        }
        float x = MarginMm;
        for (const TItem& item : FRow) {
            FPlaced.push_back({item.Symbol, {x - item.Room.X, FTop + above}});
            x += item.Room.Width + GapMm;
        }
        if (!FRow.empty())
            FTop += above + below + GapMm;
        FRow.clear();
        FWidth = 0;
    }
    float GetBottom() const { return FTop; }

private:
    struct TItem {
        const TNvx4Symbol* Symbol;
        TGPRectF Room;
    };
    std::vector<TPlaced>& FPlaced;
    std::vector<TItem> FRow;
    float FWidth = 0;
    float FTop = MarginMm;
};

// The basic symbols in text order with the room of their total bounds,
// what hangs on each at its attach offset, then the page symbols.
std::vector<TPlaced> PlaceUnplaced(const TNvx4SimpleBuffer& AModel, float& AHeight)
{
    std::vector<TPlaced> placed;
    TRowSetter rows(placed);
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i) {
        const TNvx4Symbol* symbol = AModel.Basic_GetSymbol(i);
        rows.Add(symbol, symbol->CalcInfo.Bounds_Total.Layout);
    }
    rows.CloseRow();
    const auto attached = AttachedByBasic(AModel);
    const size_t basicCount = placed.size();
    for (size_t b = 0; b < basicCount; ++b)
        for (int32_t k : attached[b])
            placed.push_back({AModel.Attach_GetSymbol(k), PointF_Add(placed[b].At, AModel.Attach_GetOffset(k))});
    for (const PNvx4Symbol& symbol : AModel.Store().PageBuffer)
        rows.Add(symbol.get(), symbol->GetBounds());
    rows.CloseRow();
    AHeight = rows.GetBottom() + MarginMm;
    return placed;
}

bool DrawUnplaced(const TNvx4SimpleBuffer& AModel, const QDir& AOutDir)
{
    float height = 0;
    const std::vector<TPlaced> placed = PlaceUnplaced(AModel, height);
    TPicture picture(RowWidthMm + 2 * MarginMm, height);
    for (const TPlaced& p : placed)
        DrawAt(picture.Graphics, *p.Symbol, p.At);
    return SavePicture(picture, AOutDir.filePath(QStringLiteral("unplaced.png")));
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatformUnlessAsked();
    QGuiApplication app(argc, argv);
    // The switch goes first; the score and the folder follow as without it.
    const bool bWithAids = argc > 1 && std::strcmp(argv[1], "--aids") == 0;
    std::vector<char*> args(argv, argv + argc);
    if (bWithAids)
        args.erase(args.begin() + 1);
    QString text;
    int exitCode = 0;
    if (!ReadScoreArguments(static_cast<int>(args.size()), args.data(),
                            "usage: score_pages [--aids] DOCUMENT OUTDIR\n"
                            "  DOCUMENT: a document file, or the text of a voice\n"
                            "  --aids: draw the editing aids the score view shows\n",
                            text, exitCode))
        return exitCode;
    const QDir outDir(QString::fromLocal8Bit(args[2]));
    if (!QDir().mkpath(outDir.path())) {
        std::fprintf(stderr, "%s: cannot make the folder\n", args[2]);
        return 1;
    }
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    MusicFont_SetDefaultFontInfos();
    int result = 0;
    {
        TNvx4DestGraphicsScope measuring(TGPGraphics::CreateForMeasuring(Dpi, Dpi), true);
        TQkFineTimer::Start(0);
        TNvx4ABCBuffer buffer(text);
        TNvx4SimpleBuffer model(buffer);
        TQkFineTimer::Stop(0);
        PrintTimings();
        PrintSymbolCounts(model);
        if (model.GetBuildFailed())
            std::printf("The build failed: the model is empty.\n");
        const bool bDrawn =
            model.Layout().PageInfoArray.empty() ? DrawUnplaced(model, outDir) : DrawPages(model, outDir, bWithAids);
        result = bDrawn ? 0 : 1;
    }
    GMusicFont().reset();
    return result;
}
