// Draws the basic symbols of a score's voice into a PNG at 300 DPI, to look
// at how the symbols come out. Not part of the editor.
//
//   note_picture INPUT OUTPUT.png
//
// INPUT is a document file, or else the text of a voice such as
// "3/4 1 2 3 | 5_6_ [135]- |: {12}3_. 0 :|[1. ( 4 ) |] $". The symbols are
// set in rows: notes with the articulations their text carries above them,
// meters, barlines with the volta that opens at them (running to the next
// barline that can end it, or to the row's end), accompaniment markers,
// quoted texts ("{J=90}Allegro"), and returns, which end their row.
// Automatic beams join the underlines of neighbouring notes in the editor;
// they belong to the layout, so here every note draws its own underlines.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.BasicSymbols.h"
#include "Nvx4.Symbol.FangZi.h"
#include "Nvx4.Symbol.Meter.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Return.h"
#include "ScoreInput.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr float Dpi = 300;
constexpr float MarginMm = 8;
constexpr float RowWidthMm = 170;
constexpr float RowHeightMm = 20;
// From a row's top to its baseline.
constexpr float BaselineMm = 12;
constexpr float NoteGapMm = 0.8f;
// Room on both sides of a barline, a marker or a meter.
constexpr float BarlineGapMm = 1.5f;
constexpr float ArticulationGapMm = 0.6f;

// A volta opened at a barline, running to the next barline that can end it.
struct TVolta {
    int Row = 0;
    float X0 = 0;
    float X1 = 0;
    QString Text;
};

struct TPicture {
    std::vector<std::unique_ptr<TNvx4Symbol>> Symbols;
    std::vector<TVolta> Voltas;
    float Width = 0;
    int Rows = 1;
};

float RowBaseline(int ARow) { return MarginMm + static_cast<float>(ARow) * RowHeightMm + BaselineMm; }

// The options, styles and fonts of the document, as a compile sets them.
void ApplyDocument(TNvx4ABCBuffer& ABuffer)
{
    GetDocOptions().SetToDefault();
    ABuffer.UpdateOptions();
    GetDocOptions().bAutoBeam = false;
    RebuildPureNoteStyles();
    MusicFont_SetDefaultFontInfos();
    ABuffer.UpdateFonts();
}

// The marks of the note's text stacked above it.
void AddArticulations(const TNvx4Symbol& ANote, TPicture& APicture)
{
    float top = ANote.GetBoundsWithPos().GetTop();
    for (TNvx4Articulation mark : ANote.BasicInfo().ABCAttachmentsInfo.GetArticulationArray()) {
        TrecNvx4AttachBufferItem item;
        item.InitializeForArticulation(0, mark);
        const TGPRectF box = item.Symbol->GetBounds();
        item.Symbol->SetPos({ANote.GetPos().X, top - ArticulationGapMm - box.GetBottom()});
        top = item.Symbol->GetBoundsWithPos().GetTop();
        APicture.Symbols.push_back(std::move(item.Symbol));
    }
}

class TRowLayout {
public:
    explicit TRowLayout(TPicture& APicture) : FPicture(APicture) {}

    void Add(PNvx4Symbol ASymbol)
    {
        ASymbol->Update(true);
        const bool bNote = ASymbol->IsNote();
        const float gap = bNote ? NoteGapMm : BarlineGapMm;
        // Ink that sticks out of the layout bounds (a note's accidental) takes room too.
        const TGPRectF bounds = TGPRectF::Union(ASymbol->GetBounds(), ASymbol->GetBlackBox());
        const float advance = std::max(ASymbol->GetAW(), bounds.GetRight());
        if (FX > 0 && FX + (bNote ? 0 : gap) - bounds.X + advance > RowWidthMm)
            NewRow();
        if (!bNote && FX > 0)
            FX += gap;
        ASymbol->SetPos({MarginMm + FX - bounds.X, RowBaseline(FRow)});
        FX += -bounds.X + advance + gap;
        FPicture.Width = std::max(FPicture.Width, FX);
        FPicture.Rows = FRow + 1;
        if (bNote)
            AddArticulations(*ASymbol, FPicture);
        if (const auto* barline = Symbol_As<TNvx4SymbolBarline>(ASymbol.get()))
            AddBarline(*barline);
        const bool bReturn = ASymbol->IsReturn();
        FPicture.Symbols.push_back(std::move(ASymbol));
        if (bReturn)
            NewRow();
    }
    // A volta still open at the end runs to the last symbol.
    void Finish() { CloseVolta(MarginMm + FX); }

private:
    void NewRow()
    {
        CloseVolta(MarginMm + FX);
        ++FRow;
        FX = 0;
    }
    void CloseVolta(float AX)
    {
        if (FOpenVolta >= 0)
            FPicture.Voltas[static_cast<size_t>(FOpenVolta)].X1 = AX;
        FOpenVolta = -1;
    }
    // A barline may end the volta before it and may open one.
    void AddBarline(const TNvx4SymbolBarline& ABarline)
    {
        const float x = ABarline.GetPos().X;
        const TrecNvx4ABCFangZiInfo& volta = ABarline.BasicInfo().ABCAttachmentsInfo.FangZiInfo;
        if (ABarline.CanEndWithFangZi() || volta.bWithFangZi)
            CloseVolta(x);
        if (!volta.bWithFangZi)
            return;
        const float start = x + ABarline.GetFangZiOffsetCoefX0() * ABarline.GetDigitSize().Width;
        FOpenVolta = static_cast<int>(FPicture.Voltas.size());
        FPicture.Voltas.push_back({FRow, start, start, volta.FangeZiText});
    }

    TPicture& FPicture;
    float FX = 0;
    int FRow = 0;
    int FOpenVolta = -1;
};

TPicture LayOut(const TNvx4ABCBuffer& ABuffer)
{
    TPicture picture;
    TRowLayout layout(picture);
    for (const PNvx4ABCParseInfo_BasicSymbol& record : ABuffer.Section_Voice.Buffer)
        if (PNvx4Symbol symbol = ABC_CreateSymbol_BasicSymbol(*record))
            layout.Add(std::move(symbol));
    layout.Finish();
    return picture;
}

// The volta symbol above the barlines of its row.
void DrawVolta(const IGPGraphics& g, const TVolta& AVolta)
{
    const float H = GetNormalDigitSize().Height;
    const float top = RowBaseline(AVolta.Row) - (GetDocOptions().BarlineHeightCoef_Top + GetDocOptions().FangZiGapCoefY_Barline) * H;
    auto volta = TNvx4SymbolFangZi::Create_Full(std::max(AVolta.X1 - AVolta.X0, H), AVolta.Text, 0);
    volta->UpdateColorAndStyleToDefault();
    volta->Update(true);
    volta->SetPos({AVolta.X0, top - volta->GetBounds().Height});
    volta->Draw(g, 1, 1);
}

QImage Draw(const TPicture& APicture)
{
    const float widthMm = 2 * MarginMm + APicture.Width;
    const float heightMm = 2 * MarginMm + static_cast<float>(APicture.Rows) * RowHeightMm - RowHeightMm / 2;
    const auto pixels = [](float AMm) { return static_cast<int>(RoundHalfUp(AMm * Dpi / 25.4f)); };
    QImage image(pixels(widthMm), pixels(heightMm), QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(pixels(1000));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    IGPGraphics g = TGPGraphics::FromImage(&image, Dpi, Dpi);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    TQkGDIPlusTransform::SetPageTransform(g, UnitMillimeter, 1.0f);
    for (const TVolta& volta : APicture.Voltas)
        DrawVolta(g, volta);
    for (const std::unique_ptr<TNvx4Symbol>& symbol : APicture.Symbols)
        symbol->Draw(g, 1, 1);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatformUnlessAsked();
    QGuiApplication app(argc, argv);
    Foundation_InstallOptionReaders(); // as the editor's start-up does
    QString text;
    int exitCode = 0;
    if (!ReadScoreArguments(argc, argv,
                            "usage: note_picture INPUT OUTPUT.png\n"
                            "  INPUT: a document file, or the text of a voice\n",
                            text, exitCode))
        return exitCode;
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    TNvx4ABCBuffer buffer(text);
    ApplyDocument(buffer);
    TNvx4DestGraphicsScope measuring(TGPGraphics::CreateForMeasuring(Dpi, Dpi), true);
    const TPicture picture = LayOut(buffer);
    if (picture.Symbols.empty()) {
        std::fprintf(stderr, "no symbols to draw\n");
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (!Draw(picture).save(output, "PNG")) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(output));
        return 1;
    }
    int32_t notes = 0;
    for (const auto& symbol : picture.Symbols)
        notes += symbol->IsNote();
    std::printf("%d symbols (%d notes) in %d rows -> %s\n", static_cast<int>(picture.Symbols.size()), notes,
                picture.Rows, qPrintable(output));
    GMusicFont().reset();
    return 0;
}
