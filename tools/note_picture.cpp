// Draws the notes of a score into a PNG at 300 DPI, to look at how the note
// symbols come out. Not part of the editor.
//
//   note_picture INPUT OUTPUT.png
//
// INPUT is a document file, or else the text of a voice such as
// "1 2 3 4 | 5_6_ [135]- | {12}3_. 0". The notes are set in rows with the
// articulations their text carries above them and barlines as thin strokes.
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
#include "Nvx4.Symbol.Note.h"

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
constexpr float BarlineGapMm = 1.5f;
constexpr float BarlineThicknessMm = 0.2f;
constexpr float ArticulationGapMm = 0.6f;

struct TBarline {
    float X;
    int Row;
};

struct TPicture {
    std::vector<std::unique_ptr<TNvx4Symbol>> Symbols;
    std::vector<TBarline> Barlines;
    float Width = 0;
    int Rows = 1;
};

float RowBaseline(int ARow) { return MarginMm + static_cast<float>(ARow) * RowHeightMm + BaselineMm; }

bool ReadScore(const QString& AInput, QString& AText)
{
    if (!QFileInfo(AInput).isFile()) {
        AText = NvxABCFileHeaderLine() + QStringLiteral("\r.Voice\rV:\r") + AInput;
        return true;
    }
    if (ABCDocument_Load(AInput, AText) != TNvx4DocumentReadStatus::Score) {
        std::fprintf(stderr, "%s: not a score document\n", qPrintable(AInput));
        return false;
    }
    return true;
}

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
void AddArticulations(TNvx4SymbolNote& ANote, TPicture& APicture)
{
    float top = ANote.GetBoundsWithPos().GetTop();
    for (TNvx4Articulation mark : ANote.ABCAttachmentsInfo.GetArticulationArray()) {
        TrecNvx4AttachBufferItem item;
        item.InitializeForArticulation(0, mark);
        const TGPRectF box = item.Symbol->GetBounds();
        item.Symbol->SetPos({ANote.GetPos().X, top - ArticulationGapMm - box.GetBottom()});
        top = item.Symbol->GetBoundsWithPos().GetTop();
        APicture.Symbols.push_back(std::move(item.Symbol));
    }
}

// The text between two symbols of the voice holds a barline (barlines are
// not read into symbols yet).
bool GapHoldsBarline(const QString& AText, int32_t AFrom, int32_t ATo)
{
    return AFrom <= ATo && AText.mid(AFrom, ATo - AFrom + 1).contains(u'|');
}

class TRowLayout {
public:
    explicit TRowLayout(TPicture& APicture) : FPicture(APicture) {}

    void AddBarline()
    {
        FPicture.Barlines.push_back({MarginMm + FX + BarlineGapMm, FRow});
        FX += 2 * BarlineGapMm;
    }
    void AddNote(PNvx4SymbolNote ANote)
    {
        ANote->Update(true);
        const TGPRectF bounds = ANote->GetBounds();
        const float advance = std::max(ANote->GetAW(), bounds.GetRight());
        if (FX > 0 && FX - bounds.X + advance > RowWidthMm) {
            ++FRow;
            FX = 0;
        }
        ANote->SetPos({MarginMm + FX - bounds.X, RowBaseline(FRow)});
        FX += -bounds.X + advance + NoteGapMm;
        FPicture.Width = std::max(FPicture.Width, FX);
        FPicture.Rows = FRow + 1;
        AddArticulations(*ANote, FPicture);
        FPicture.Symbols.push_back(std::move(ANote));
    }

private:
    TPicture& FPicture;
    float FX = 0;
    int FRow = 0;
};

TPicture LayOut(const TNvx4ABCBuffer& ABuffer)
{
    TPicture picture;
    TRowLayout layout(picture);
    const QString& text = ABuffer.GetABCText();
    int32_t after = -1;
    for (const PNvx4ABCParseInfo_BasicSymbol& record : ABuffer.Section_Voice.Buffer) {
        const TQkRange& range = record->Header.ABCTextRange;
        if (after >= 0 && GapHoldsBarline(text, after, range.StartIndex - 1))
            layout.AddBarline();
        after = range.GetEndIndex() + 1;
        if (record->Header.aType == pitNote)
            layout.AddNote(ABC_CreateSymbol_Note(static_cast<const TrecNvx4ABCParseInfo_Note&>(*record)));
    }
    const TQkRange lines = ABuffer.GetLineIndexRange_SectionVoice();
    if (after >= 0 && ABuffer.CheckLineIndex(lines.GetEndIndex()) &&
        GapHoldsBarline(text, after, ABuffer.LineRangeArray[lines.GetEndIndex()].GetEndIndex()))
        layout.AddBarline();
    return picture;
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
    const TrecNvx4DocOptions& options = GetDocOptions();
    const float H = GetNormalDigitSize().Height;
    for (const TBarline& barline : APicture.Barlines) {
        const float baseline = RowBaseline(barline.Row);
        const float top = baseline - options.BarlineHeightCoef_Top * H;
        const float bottom = baseline + options.BarlineHeightCoef_Bottom * H;
        TQkGDIPlusPath::PathFill_Rectangle(g, {barline.X - BarlineThicknessMm / 2, top, BarlineThicknessMm, bottom - top},
                                           aclBlack);
    }
    for (const std::unique_ptr<TNvx4Symbol>& symbol : APicture.Symbols)
        symbol->Draw(g, 1, 1);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Foundation_InstallOptionReaders(); // as the editor's start-up does
    if (argc != 3) {
        std::fprintf(stderr, "usage: note_picture INPUT OUTPUT.png\n"
                             "  INPUT: a document file, or the text of a voice\n");
        return 2;
    }
    QString text;
    if (!ReadScore(QString::fromLocal8Bit(argv[1]), text))
        return 1;
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    TNvx4ABCBuffer buffer(text);
    ApplyDocument(buffer);
    TNvx4DestGraphicsScope measuring(TGPGraphics::CreateForMeasuring(Dpi, Dpi), true);
    const TPicture picture = LayOut(buffer);
    if (picture.Symbols.empty()) {
        std::fprintf(stderr, "no notes to draw\n");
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
    std::printf("%d notes in %d rows -> %s\n", notes, picture.Rows, qPrintable(output));
    GMusicFont().reset();
    return 0;
}
