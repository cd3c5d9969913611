// Drawing the laid-out pages: the page background, the title block, the
// sign marker, the display aids and indicators, and printing a page range
// to a PDF writer with everything it swaps put back.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "DrawnBoundsSupport.h"
#include "GDIPlusTestSupport.h"
#include "GoldenText.h"
#include "MyUtils.Format.h"
#include "ModelTestSupport.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Note.h"
#include "TempProgramFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A low resolution keeps the pictures small. One pixel is about 0.64 mm, so the regions checked
// below are several pixels wide.
constexpr float Dpi = 40;
// A canvas colour the scores do not use, so pixels that nothing was drawn on can be recognised.
constexpr TGPColor Green = 0xFF00FF00u;

// Millimetres to whole pixels, cut off and not rounded: 22 mm is 34.6 pixels and gives 34.
int Px(float AMm) { return static_cast<int>(AMm * Dpi / 25.4f); }

// A canvas of the paper's size in AFill at 40 DPI.
QImage PaperCanvas(QRgb AFill = 0xFFFFFFFFu)
{
    // One pixel is added in each direction because Px cuts off, so the pixel at the paper's right
    // and bottom edge still exists.
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    QImage image(Px(paper.Width) + 1, Px(paper.Height) + 1, QImage::Format_ARGB32);
    image.fill(AFill);
    return image;
}

// One page drawn as the page routine draws it, with the display aids when asked.
QImage DrawPage(TNvx4SimpleBuffer& AModel, int32_t APage, const TrecNvx4DrawOptions& AOptions, bool bAuxInfo = false,
                QRgb AFill = 0xFFFFFFFFu)
{
    QImage image = PaperCanvas(AFill);
    {
        // The block ends the drawing before the picture is returned. The target scope is declared
        // after the graphics it uses and is therefore released first.
        IGPGraphics g = MakeMillimetreGraphics(image, Dpi);
        TNvx4DestGraphicsScope target(g, true);
        AModel.Draw_AllSymbolsToPage_3(g, APage, AOptions);
        if (bAuxInfo)
            AModel.Draw_AuxInfo_3(TrecNvx4ViewContext(), g, APage);
    }
    return image;
}

TrecNvx4DrawOptions PlainOptions()
{
    TrecNvx4DrawOptions options;
    options.SetToDefault();
    return options;
}

// The pixels of a region (mm) that pass the test.
int CountPixels(const QImage& AImage, const TGPRectF& ARegion, const std::function<bool(QRgb)>& AIs)
{
    // The region is cut to the picture, so it may reach beyond the paper. Its right and bottom
    // edges are not counted.
    int count = 0;
    for (int y = std::max(Px(ARegion.Y), 0); y < std::min(Px(ARegion.GetBottom()), AImage.height()); ++y)
        for (int x = std::max(Px(ARegion.X), 0); x < std::min(Px(ARegion.GetRight()), AImage.width()); ++x)
            count += AIs(AImage.pixel(x, y)) ? 1 : 0;
    return count;
}

// The same count over the whole paper.
int CountPixels(const QImage& AImage, const std::function<bool(QRgb)>& AIs)
{
    return CountPixels(AImage, GetDocOptions().Param_Paper.GetPaperRect(), AIs);
}

// Accepts strong red without much of another colour. White fails on green and blue, black on red,
// and a pale red on white fails as well.
bool IsReddish(QRgb APixel) { return qRed(APixel) > 100 && qGreen(APixel) < 60 && qBlue(APixel) < 60; }
// Green and red may go up to 199, so the lighter edge pixels of a blue shape on white still count.
bool IsBluish(QRgb APixel) { return qBlue(APixel) > 200 && qRed(APixel) < 200 && qGreen(APixel) < 200; }

// Four pages, each ending with a page break but the last.
QString FourPages() { return VoiceDoc("1 2 $(False,0,1,True) 3 4 $(False,0,1,True) 5 6 $(False,0,1,True) 7 1"); }

// Draws an empty score on a green canvas: where the background is not filled, the green shows
// through. The switch bNotFillWhite concerns a white page colour and has no effect on grey.
TEST(SimpleBufferDrawingTest, TheBackgroundFillFollowsThePageColourAndTheWhiteSwitch)
{
    TCompiledScore score(VoiceDoc(""));
    struct TCase {
        const char* Name;
        TGPColor Page;
        bool bNotFillWhite;
        QRgb Expected;
    };
    const TCase cases[] = {
        {"white, not filled", 0xFFFFFFFFu, true, Green},
        {"white, filled", 0xFFFFFFFFu, false, 0xFFFFFFFFu},
        {"grey, filled despite the switch", 0xFFC0C0C0u, true, 0xFFC0C0C0u},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GetApplicationOptions().Page.Color.NonHighlightedMode_SetColor_BackGnd(c.Page);
        TrecNvx4DrawOptions options = PlainOptions();
        options.bFillBkGnd = true;
        options.bNotFillWhite = c.bNotFillWhite;
        const QImage image = DrawPage(score.Model, 0, options, false, Green);
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), c.Expected);
        // A pixel near the corner as well, to show that the fill covers the margins and not just
        // the middle.
        EXPECT_EQ(image.pixel(3, 3), c.Expected);
    }
    // Without the fill option nothing of the background is drawn.
    const QImage bare = DrawPage(score.Model, 0, PlainOptions(), false, Green);
    // The score is empty, so without the fill not a single pixel may change.
    EXPECT_EQ(CountPixels(bare, [](QRgb p) { return p != Green; }), 0);
}

// The title is coloured red, so it can be told from the notes by its pixels.
TEST(SimpleBufferDrawingTest, TheTitleBlockIsDrawnOnTheFirstPageOnly)
{
    TCompiledScore score(ScoreDoc({".Title", "Title = {我的歌}", ".Voice", "1 2 $(False,0,1,True) 3 4"}));
    TNvx4SimpleBuffer& model = score.Model;
    ASSERT_TRUE(model.Layout().bWithTitleBlock);
    ASSERT_EQ(model.GetPagesCount(), 2);
    GetApplicationOptions().Page.Color.NonHighlightedMode_SetColor_TitleSongName(0xFFFF0000u);
    const QImage first = DrawPage(model, 0, PlainOptions());
    const QImage second = DrawPage(model, 1, PlainOptions());
    EXPECT_GT(CountPixels(first, IsReddish), 20);
    EXPECT_EQ(CountPixels(second, IsReddish), 0);
    // Both pages carry their notes.
    EXPECT_GT(CountPixels(second, IsInk), 20);
}

// Where the page's ink lies under each note of the first line: below its
// baseline, as wide as its digits.
std::vector<TGPRectF> InkUnderTheNotes(TNvx4SimpleBuffer& AModel)
{
    // The result has one entry per note and skips barlines and other symbols, so its index is the
    // note's place in the line and not its basic index. A rest and a chord each count as one note.
    std::vector<TGPRectF> ink;
    const TQkRange line = AModel.Line_GetBasicIndexRange(0);
    for (int32_t i = line.StartIndex; i <= line.GetEndIndex(); ++i) {
        const auto* note = Symbol_As<TNvx4SymbolNote>(AModel.Basic_GetSymbol(i));
        if (!note)
            continue;
        // The symbol's basic bounds are relative to its position, so they are moved there to get
        // page coordinates.
        const TGPRectF digits = RectF_OffsetByPoint(note->GetBasicBounds(), note->GetPos());
        // Starts 0.1 mm below the baseline to keep the digit itself out, and reaches 3 mm down,
        // which leaves room for two underlines.
        const TGPRectF below(digits.X, note->GetPos().Y + 0.1f, digits.Width, 3);
        ink.push_back(InkBoxMillimetres(
            [&](const IGPGraphics& g) { AModel.Draw_AllSymbolsToPage_3(g, 0, PlainOptions()); },
            below, 300));
    }
    return ink;
}

TEST(SimpleBufferDrawingTest, EveryUnderlinedNoteHasItsUnderlinesOnThePage)
{
    // Quarters, eighths, sixteenths, a dotted eighth, a chord, a rest.
    const QString doc = VoiceDoc("1 2_ 3_ 4__ 5__ 6__ 7__ | 1_. 2__ [135]_ 0_ 5 |");
    // The page with automatic beams, the default, and the notes drawing
    // their own underlines without them.
    std::vector<TGPRectF> beamed, own;
    {
        // Each score lives in its own block, so the first is gone before the second is compiled
        // with other document options.
        TCompiledScore score(doc);
        // The first score must really have automatic beams, or the two results would come from the
        // same way of drawing.
        ASSERT_TRUE(GetDocOptions().bAutoBeam);
        beamed = InkUnderTheNotes(score.Model);
    }
    {
        TCompiledScore score(doc, ChangeDocOptions([](TrecNvx4DocOptions& AOptions) { AOptions.bAutoBeam = false; }));
        own = InkUnderTheNotes(score.Model);
    }
    // One entry for each of the twelve notes in order. The first and the last are quarters and
    // have no underline. The rest "0_" and the chord "[135]_" have one.
    const bool underlined[] = {false, true, true, true, true, true, true, true, true, true, true, false};
    ASSERT_EQ(beamed.size(), std::size(underlined));
    ASSERT_EQ(own.size(), beamed.size());
    for (size_t i = 0; i < beamed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!beamed[i].IsEmptyArea(), underlined[i]);
        if (!underlined[i])
            continue;
        // Joined bars cover the note's own underlines, as deep as they are.
        EXPECT_LE(beamed[i].X, own[i].X + 0.1f);
        EXPECT_GE(beamed[i].GetRight(), own[i].GetRight() - 0.1f);
        EXPECT_NEAR(beamed[i].Y, own[i].Y, 0.1f);
        EXPECT_NEAR(beamed[i].GetBottom(), own[i].GetBottom(), 0.1f);
    }
    // Two underlines reach further down than one.
    EXPECT_GT(beamed[3].GetBottom(), beamed[1].GetBottom() + 0.3f);
}

// The underline bars of notes and lyrics each line of each page fills, as text.
QString UnderlineBarsDump(TNvx4SimpleBuffer& AModel)
{
    // Coordinates are written with three decimals, so a dump shows changes down to a thousandth.
    // Bars of lyrics are marked with a word of their own, to tell them from bars of notes at the
    // same place.
    QString dump;
    for (int32_t page = 0; page < AModel.GetPagesCount(); ++page) {
        const TQkRange lines = AModel.Page_GetLineIndexRange(page);
        // The range is checked in the loop condition, so a page without lines adds nothing to the
        // dump.
        for (int32_t line = lines.StartIndex; lines.IsValid() && line <= lines.GetEndIndex(); ++line) {
            dump += Format("page %d line %d\n", page, line);
            const TQkRange range = AModel.Line_GetBasicIndexRange(line);
            for (const TGPRectF& bar : AModel._UnderlineConnect_GetRectArray_Notes(range))
                dump += Format("  (%.3f, %.3f, %.3f, %.3f)\n", bar.X, bar.Y, bar.Width, bar.Height);
            for (const TGPRectF& bar : AModel._UnderlineConnect_GetRectArray_Lyrics(range))
                dump += Format("  lyric (%.3f, %.3f, %.3f, %.3f)\n", bar.X, bar.Y, bar.Width, bar.Height);
        }
    }
    return dump;
}

// Golden dumps of the underline bars of the documents under
// tests/data/pages, each beside its document as NAME.dump.txt. To accept a
// deliberate change, run the test with TONLET_UPDATE_GOLDEN=1 and look at
// "git diff tests/data/pages".
TEST(SimpleBufferDrawingTest, TheUnderlineBarsOfEachPageAreAsTheirGoldenDump)
{
    const QDir folder(QStringLiteral(TONLET_TEST_DATA_DIR "/pages"));
    const QStringList documents = folder.entryList({QStringLiteral("*.nvxabc")}, QDir::Files, QDir::Name);
    // Without this check a wrong folder would let the test pass with no document compared.
    ASSERT_FALSE(documents.isEmpty());
    for (const QString& name : documents) {
        SCOPED_TRACE(name.toStdString());
        QString text;
        // A document that does not load as a score ends the test here, before any golden file is
        // written or compared.
        ASSERT_EQ(ABCDocument_Load(folder.filePath(name), text), TNvx4DocumentReadStatus::Score);
        TCompiledScore score(text);
        const QString dump = UnderlineBarsDump(score.Model);
        // The name is cut at its last dot: "a.b.nvxabc" gives "a.b.dump.txt".
        const QString dumpFile = folder.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".dump.txt"));
        // In update mode the dump is written and not compared, so such a run says nothing about
        // whether the bars are right.
        if (Golden_UpdateRequested()) {
            ASSERT_TRUE(Golden_Write(dumpFile, dump));
            continue;
        }
        const QString expected = QString::fromUtf8(Golden_ReadAll(dumpFile));
        // The message shows the first place where the dumps differ, because whole dumps are long
        // to read.
        EXPECT_EQ(dump, expected) << Golden_FirstDifference(expected, dump).toStdString();
    }
}

TEST(SimpleBufferDrawingTest, TheSignMarkerIsDrawnOnTheLastPageOnly)
{
    // The marker's file is named relative to the program folder, so the test puts its picture into
    // a temporary one.
    TTempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ASSERT_TRUE(QDir(GetProgramFolder()).mkpath(QStringLiteral("image")));
    QImage sign(96, 48, QImage::Format_ARGB32); // 1 x 0.5 inch at 96 DPI
    sign.fill(0xFFFF0000u);
    // 3780 dots per metre is 96 DPI. The marker's size in millimetres follows from it: 96 pixels
    // are 25.4 mm and 48 pixels 12.7 mm.
    sign.setDotsPerMeterX(3780);
    sign.setDotsPerMeterY(3780);
    ASSERT_TRUE(sign.save(folder.FilePath(QStringLiteral("image/sign.png"))));

    TCompiledScore score(FourPages());
    ASSERT_EQ(score.Model.GetPagesCount(), 4);
    TrecNvx4ApplicationOptions_Page_SignMarker& marker = GetApplicationOptions().Page.SignMarker;
    marker.bEnable = true;
    marker.SetImageFile(QStringLiteral("image/sign.png"));
    marker.DrawPos = ssdpRightBottom;
    marker.Scale = 1;
    const TGPRectF layout = GetDocOptions().GetLayoutRect();
    // The marker's place: 25.4 x 12.7 mm in the layout's bottom right corner.
    const TGPRectF place(layout.GetRight() - 24, layout.GetBottom() - 11.5f, 22, 10);
    for (int32_t page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        const QImage image = DrawPage(score.Model, page, PlainOptions());
        const int red = CountPixels(image, place, IsReddish);
        // The region has 34 x 15 = 510 pixels, and more than nine tenths of them, 459, must be
        // red. On the other pages not one may be.
        if (page == 3)
            EXPECT_GT(red, Px(22) * Px(10) * 9 / 10) << "the marker fills its place";
        else
            EXPECT_EQ(red, 0);
    }
    // A missing file draws nothing.
    marker.SetImageFile(QStringLiteral("image/none.png"));
    EXPECT_EQ(CountPixels(DrawPage(score.Model, 3, PlainOptions()), IsReddish), 0);
}

TEST(SimpleBufferDrawingTest, LineNumbersAreDisplayAidsOfTheLeftMargin)
{
    TCompiledScore score(VoiceDoc("1 2 3 $ 4 5 6"));
    const float margin = GetDocOptions().Param_Paper.MarginLeft;
    // The strip ends 1 mm before the left margin, so ink of the notes at the margin does not
    // count.
    const TGPRectF leftMargin(0, 0, margin - 1, GetDocOptions().Param_Paper.Height);
    for (bool bLineNumbers : {false, true}) {
        SCOPED_TRACE(bLineNumbers);
        // All aids are switched off before the one under test is set, so ink in the margin can
        // come from the line numbers alone.
        GetReferences().AuxInfo.SetVisibleToNone();
        GetReferences().AuxInfo.LineNumber_bDraw = bLineNumbers;
        const QImage image = DrawPage(score.Model, 0, PlainOptions(), true);
        EXPECT_EQ(CountPixels(image, leftMargin, IsInk) > 0, bLineNumbers);
    }
}

TEST(SimpleBufferDrawingTest, ALockedCoefficientShowsABlueStarAboveTheSymbolsRightEdge)
{
    TCompiledScore score(VoiceDoc("1 2 3 4"));
    TNvx4SimpleBuffer& model = score.Model;
    // The model hands out its symbols as const, so the test locks the coefficient through the test
    // access class.
    TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(model, 1)->SetAWCoefIsLocked(true);
    QImage image = PaperCanvas();
    {
        IGPGraphics g = MakeMillimetreGraphics(image, Dpi);
        TNvx4DestGraphicsScope target(g, true);
        TrecNvx4ViewContext view;
        // The view has one page, placed at the origin. View coordinates are then the same as page
        // millimetres, and the symbols' bounds can be used directly.
        view.PageRectArray_View = {GetDocOptions().Param_Paper.GetPaperRect()};
        view.Graphics = g;
        model.DrawAWCoefLockedIndicator(view);
    }
    // A box 5 mm wide, centred on the symbol's right edge, from 6 mm to 0.5 mm above its top.
    const auto above = [&](int32_t AIndex) {
        const TGPRectF b = model.Basic_GetSymbol(AIndex)->GetBoundsWithPos();
        return TGPRectF(b.GetRight() - 2.5f, b.Y - 6, 5, 5.5f);
    };
    EXPECT_GT(CountPixels(image, above(1), IsBluish), 0);
    EXPECT_EQ(CountPixels(image, above(0), IsBluish), 0);
    // All blue pixels of the page lie in that one box, so no other symbol got a star.
    EXPECT_EQ(CountPixels(image, IsBluish), CountPixels(image, above(1), IsBluish));
}

// The pixels of a region (mm) where two pictures differ.
int DifferingPixels(const QImage& A, const QImage& B, const TGPRectF& ARegion)
{
    // Unlike CountPixels, this includes one more pixel at the right and bottom, so a difference on
    // the region's edge is not missed. The pictures must have the same size, because the limits
    // come from the first one.
    int count = 0;
    for (int y = std::max(Px(ARegion.Y), 0); y < std::min(Px(ARegion.GetBottom()) + 1, A.height()); ++y)
        for (int x = std::max(Px(ARegion.X), 0); x < std::min(Px(ARegion.GetRight()) + 1, A.width()); ++x)
            count += A.pixel(x, y) != B.pixel(x, y) ? 1 : 0;
    return count;
}

// A page as pictures hand it out: drawn as printed, whatever the screen shows.
QImage DrawPageAsPrinted(TNvx4SimpleBuffer& AModel, int32_t APage)
{
    // Starts on green like the screen pictures it is compared with, so that the two can be equal
    // in each pixel.
    QImage image = PaperCanvas(Green);
    {
        IGPGraphics g = MakeMillimetreGraphics(image, Dpi);
        TNvx4DestGraphicsScope target(g, true);
        AModel.Draw_PageAsPrinted(g, APage);
    }
    return image;
}

TEST(SimpleBufferDrawingTest, APageDrawnAsPrintedCarriesNoneOfTheEditingAids)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 $ 4 5 6", ".Words", "W1(True)@1,1:a b c d e f", ".Attachments",
                                   "Often@1,1(0.00,-1.70) = Force-mp, {}"}));
    TNvx4SimpleBuffer& model = score.Model;
    // Where the screen shows an aid: the return mark, the box of the
    // verse's first lyric, the background of the attachments' item.
    std::vector<std::pair<const char*, TGPRectF>> aids;
    // Symbol 3 is the return behind the first three notes.
    aids.emplace_back("return mark", model.Basic_GetSymbol(3)->GetBoundsWithPos());
    for (int32_t k = 0; k < model.Attach_GetCount(); ++k) {
        const TNvx4Symbol* symbol = model.Attach_GetSymbol(k);
        // Takes the places from the laid-out symbols, so the test does not depend on exact
        // positions.
        if (symbol->CalcInfo.bIsLyricVerseStart)
            aids.emplace_back("verse start", symbol->GetBoundsWithPos());
        else if (symbol->IsAttachments())
            aids.emplace_back("attachment background", symbol->GetBoundsWithPos());
    }
    // One of each kind. If the verse start or the attachment were not found, its place would
    // silently not be compared.
    ASSERT_EQ(aids.size(), 3u);
    GetReferences().AuxInfo.SetVisibleToDefault();
    // A highlight is set too, because a printed page must not show it and must leave it in place.
    model.InternalStatus.Highlight.InitializeToBasic(1);
    TrecNvx4DrawOptions filled = PlainOptions();
    filled.bFillBkGnd = true;
    const QImage screen = DrawPage(model, 0, filled, false, Green);
    const QImage printed = DrawPageAsPrinted(model, 0);
    for (const auto& [name, place] : aids)
        EXPECT_GT(DifferingPixels(screen, printed, place), 0) << name;
    // What it swapped is back.
    EXPECT_TRUE(GetReferences().AuxInfo.bShowReturn);
    EXPECT_TRUE(GetReferences().AuxInfo.LyricVerseStart_bShow);
    EXPECT_TRUE(GetReferences().AuxInfo.AttachmentsSymbol_bShow);
    EXPECT_EQ(model.InternalStatus.Highlight.BasicIndex, 1);
    // The printed page is the page with every aid switched off.
    GetReferences().AuxInfo.SetVisibleToNone();
    model.InternalStatus.Highlight.Clear();
    // Compares whole pictures, so any aid left on the printed page would show, also outside the
    // three places above.
    EXPECT_TRUE(DrawPage(model, 0, filled, false, Green) == printed);
}

// The same score is drawn three times: with the rule marks, without them, and as printed.
TEST(SimpleBufferDrawingTest, RuleFaultsAreMarkedOnTheScreenAndNeverOnAPrintedPage)
{
    // Measure 0 holds 4.5 quarters; "c" stands on note 3 where placement gives note 2.
    TCompiledScore score(WordsDoc("1 2 3 4 5_ | 1 2 3 4 |", {"W1@1,1:a b/ c"}));
    TNvx4SimpleBuffer& model = score.Model;
    const int32_t c = model.Lyric_Find(0, 3);
    // The rules check must report exactly this lyric. Otherwise the red looked for below could
    // belong to another one.
    ASSERT_EQ(model.RulesCheckResult().RulesCheckResult_ErrorArray_LyricLocate, std::vector<int32_t>{c});
    const TGPRectF lyric = model.Attach_GetSymbol(c)->GetBoundsWithPos();
    // A strip 1 mm high that starts 0.5 mm below the lyric and is 1 mm wider on each side.
    const TGPRectF underline(lyric.X - 1, lyric.GetBottom() + 0.5f, lyric.Width + 2, 1);
    // A bar number's bottom left lies at its measure's first symbol moved by the number's offset.
    const auto numberPlace = [&](int32_t AMeasure) {
        const int32_t first = model.Layout().MeasureInfoArray[AMeasure].BasicIndexRange.StartIndex;
        const TGPPointF at = model.Basic_GetSymbol(first)->GetPos() +
                             DigitSizeCoefToPoint(GetReferences().AuxInfo.BarNumber_OffsetCoef);
        return TGPRectF(at.X - 1, at.Y - 3, 4, 4);
    };
    // Nearly equal red and blue, and darker than the white page: a number without a mark.
    const auto isGrey = [](QRgb P) { return qRed(P) < 230 && std::abs(qRed(P) - qBlue(P)) < 20 && qGreen(P) < 230; };
    // The marks are half transparent: red tints on the white page.
    const auto IsReddish = [](QRgb P) { return qRed(P) > 200 && qRed(P) - qGreen(P) > 50 && qRed(P) - qBlue(P) > 50; };
    GetReferences().AuxInfo.SetVisibleToNone();
    GetReferences().AuxInfo.bShowRulesCheckMarker = true;
    GetReferences().AuxInfo.BarNumber_bDraw = true;
    const QImage marked = DrawPage(model, 0, PlainOptions(), true);
    EXPECT_GT(CountPixels(marked, underline, IsReddish), 0);
    // Measure 0 is too long, so its number is red. Measure 1 holds four quarters and keeps a grey
    // number, which also shows that the place is calculated correctly.
    EXPECT_GT(CountPixels(marked, numberPlace(0), IsReddish), 0);
    EXPECT_EQ(CountPixels(marked, numberPlace(1), IsReddish), 0);
    EXPECT_GT(CountPixels(marked, numberPlace(1), isGrey), 0);
    // Without the marker flag the lyric is not underlined; the numbers keep their colours.
    GetReferences().AuxInfo.bShowRulesCheckMarker = false;
    const QImage unmarked = DrawPage(model, 0, PlainOptions(), true);
    EXPECT_EQ(CountPixels(unmarked, underline, IsReddish), 0);
    EXPECT_GT(CountPixels(unmarked, numberPlace(0), IsReddish), 0);
    // The flag is on again, so the missing marks on the printed page come from the way it is drawn
    // and not from the flag.
    GetReferences().AuxInfo.bShowRulesCheckMarker = true;
    const QImage printed = DrawPageAsPrinted(model, 0);
    EXPECT_EQ(CountPixels(printed, underline, IsReddish), 0);
    EXPECT_EQ(CountPixels(printed, numberPlace(0), IsReddish), 0);
}

// What the view saw and answered while a page range printed.
struct TPrintWatch {
    // The two flags for the time of printing start as true, the value the test rejects. They pass
    // only if the callback really ran and saw the aids switched off.
    bool bCaretShown = true;
    int PageBitmapRequests = 0;
    bool bLineNumbersWhilePrinting = true;
    bool bHighlightWhilePrinting = true;
    // The view printing is asked for.
    TrecNvx4ViewContext View;

    explicit TPrintWatch(TNvx4SimpleBuffer& AModel)
    {
        // Returns the state before the call, so the caller can restore it later.
        View.ShowCaret = [this](bool bShow) {
            const bool was = bCaretShown;
            bCaretShown = bShow;
            return was;
        };
        // Called while a page prints, which makes it the place to look at the settings in force at
        // that moment. It returns no bitmap, and the pages must come out all the same.
        View.GetPageBmp = [this, &AModel]() -> IGPBitmap {
            ++PageBitmapRequests;
            bLineNumbersWhilePrinting = GetReferences().AuxInfo.LineNumber_bDraw;
            bHighlightWhilePrinting = !AModel.InternalStatus.Highlight.IsEmpty();
            return nullptr;
        };
    }
};

// The first pattern also matches the "/Type /Pages" entry of the page tree, so those are taken off
// again: two pages and one tree entry give 3 - 1 = 2.
int PdfPageCount(const QByteArray& APdf)
{
    return static_cast<int>(APdf.count("/Type /Page") - APdf.count("/Type /Pages"));
}

TEST(SimpleBufferDrawingTest, PagesTwoToThreeGoToTwoPdfPagesWithoutDisplayAids)
{
    TCompiledScore score(FourPages());
    TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.GetPagesCount(), 4);
    // All aids and a highlight are switched on beforehand, so the test can see them go off for
    // printing and come back.
    GetReferences().AuxInfo.SetVisibleToAll();
    model.InternalStatus.Highlight.InitializeToBasic(1);
    TPrintWatch watch(model);

    QBuffer pdf;
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    {
        // The writer lives in its own block, so that it has finished the document before the
        // buffer is read.
        QPdfWriter writer(&pdf);
        writer.setResolution(72);
        writer.setTitle(SimpleBuffer_GetPrintJobTitle(QStringLiteral("歌.nvxabc")));
        // Page indexes count from zero: start 1 and count 2 are the second and the third page.
        EXPECT_TRUE(
            model.Draw_AllSymbols_ToPrinter(watch.View, TQkRange::Create(1, 2), QStringLiteral("歌.nvxabc"), writer));
        // The writer was not given a page size here. Printing has to set it from the document's
        // paper.
        const QSizeF size = writer.pageLayout().pageSize().size(QPageSize::Millimeter);
        EXPECT_NEAR(size.width(), GetDocOptions().Param_Paper.Width, 0.5);
        EXPECT_NEAR(size.height(), GetDocOptions().Param_Paper.Height, 0.5);
    }
    EXPECT_EQ(PdfPageCount(pdf.data()), 2);
    // One request for each printed page.
    EXPECT_EQ(watch.PageBitmapRequests, 2);
    EXPECT_FALSE(watch.bLineNumbersWhilePrinting);
    EXPECT_FALSE(watch.bHighlightWhilePrinting);
    // Everything swapped is back.
    EXPECT_TRUE(watch.bCaretShown);
    EXPECT_TRUE(GetReferences().AuxInfo.LineNumber_bDraw);
    EXPECT_EQ(model.InternalStatus.Highlight.BasicIndex, 1);
    // A range outside the pages prints nothing.
    QBuffer none;
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    QPdfWriter writer(&none);
    // Start 3 and count 2 ask for pages 3 and 4, but the last page is 3. The whole range is
    // refused and not cut to the part that exists.
    EXPECT_FALSE(model.Draw_AllSymbols_ToPrinter(watch.View, TQkRange::Create(3, 2), QString(), writer));
}

// A basic symbol whose drawing fails.
class TThrowingSymbol : public TNvx4SymbolOf<TrecTestBox, sbstBarline> {
public:
    TThrowingSymbol()
    {
        // 2 wide and 3 high, standing on y = 0. Valid bounds let the symbol take its place in the
        // model like others.
        SymbolRec.Box = {0, -3, 2, 3};
        Create(nullptr);
        Update(true);
    }

protected:
    void CalcBounds(TGPRectF& ABounds) override { ABounds = SymbolRec.Box; }
    // Throws when the drawing elements are made, not in the constructor. Update must therefore not
    // lead here, or the symbol could not be created at all.
    void CreateElements() override { throw std::runtime_error("drawing failed"); }
};

// Printing catches the exception and reports it as false. The caret, the highlight, the aids and
// the drawing target must still come back, as after a normal run.
TEST(SimpleBufferDrawingTest, DrawingThatThrowsWhilePrintingLeavesEverythingAsBefore)
{
    TCompiledScore score(VoiceDoc("1 2 3"));
    TNvx4SimpleBuffer& model = score.Model;
    // Symbol 0 stands on page 0, the page printed below, so the exception comes in the middle of
    // printing.
    TNvx4SimpleBufferTestAccess::Basic_ReplaceSymbol(model, 0, std::make_unique<TThrowingSymbol>());
    GetReferences().AuxInfo.SetVisibleToAll();
    model.InternalStatus.Highlight.InitializeToAttach(0);
    // The target in force before printing. Printing sets its own, so the same one must be current
    // again at the end.
    const IGPGraphics target = DestGraphics_Get();
    ASSERT_TRUE(target);
    TPrintWatch watch(model);

    QBuffer pdf;
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    QPdfWriter writer(&pdf);
    writer.setResolution(72);
    EXPECT_FALSE(model.Draw_AllSymbols_ToPrinter(watch.View, TQkRange::Create(0, 1), QString(), writer));
    EXPECT_TRUE(watch.bCaretShown);
    EXPECT_EQ(model.InternalStatus.Highlight.AttachIndex, 0);
    EXPECT_TRUE(GetReferences().AuxInfo.LineNumber_bDraw);
    EXPECT_TRUE(GetReferences().AuxInfo.PageNumber_bDraw);
    EXPECT_EQ(DestGraphics_Get(), target);
}

} // namespace

namespace {

TEST(SimpleBufferPageSymbolPositionTest, ANewPageSymbolIsCentredOnItsDeviceBox)
{
    TCompiledScore score(VoiceDoc("1 2 3"));
    TNvx4SimpleBuffer& model = score.Model;
    // Without a view: nowhere for a box, the paper's centre for the score's centre.
    EXPECT_FALSE(model.GetNewPagePos_ForPageSymbol(TrecNvx4ViewContext(), {10, 10, 50, 30}).IsValid());
    const TrecNvx4PagePos fallback = model.PageMode_GetPagePosOfScoreCenter(TrecNvx4ViewContext());
    EXPECT_EQ(fallback.PageIndex, 0);
    EXPECT_EQ(fallback.PosAtPage, GetDocOptions().Param_Paper.GetPaperCenterPt());

    TQkScorePanelGeometry view(96, 96);
    view.SetClientSize(QSize(1000, 800));
    view.SetPageCount(model.GetPagesCount());
    view.GetCalcInfo();
    // A view that knows its geometry but shows no score area yet.
    TrecNvx4ViewContext context;
    context.Geometry = &view;
    const float pxPerMm = 96 / 25.4f;
    const TGPRectF page = view.GetPageRect(0);
    // The device point that shows the place 50 mm right of and 80 mm below the page's corner.
    const TPoint at = view.ViewPosToDevicePos({page.X + 50, page.Y + 80});
    // A box of 80 x 40 pixels around that point. Its centre decides the page, and the position
    // returned is its top-left corner.
    const TrecNvx4PagePos pos =
        model.GetNewPagePos_ForPageSymbol(context, {at.X - 40, at.Y - 20, at.X + 40, at.Y + 20});
    EXPECT_EQ(pos.PageIndex, 0);
    // At 3.78 pixels per millimetre, 40 pixels are 10.6 mm and 20 pixels 5.3 mm, so the corner
    // lies at about (39.4, 74.7). The tolerance of 0.3 mm allows for one pixel of rounding, 0.26
    // mm.
    EXPECT_NEAR(pos.PosAtPage.X, 50 - 40 / pxPerMm, 0.3f);
    EXPECT_NEAR(pos.PosAtPage.Y, 80 - 20 / pxPerMm, 0.3f);
    // A box whose centre lies beside the pages keeps its top-left corner's page position.
    const TrecNvx4PagePos beside = model.GetNewPagePos_ForPageSymbol(context, {0, 0, 4, 4});
    EXPECT_EQ(beside.PageIndex, view.DevicePosToPagePos({0, 0}).PageIndex);
    // The score's centre on the page under it.
    context.ScoreArea = view.GetWorldRect_PaintBox();
    const TrecNvx4PagePos centre = model.PageMode_GetPagePosOfScoreCenter(context);
    EXPECT_EQ(centre.PageIndex, 0);
    // The middle of the score area is in view coordinates. Taking off the page's left edge gives
    // the position on the page.
    EXPECT_NEAR(centre.PosAtPage.X, context.ScoreArea.X + context.ScoreArea.Width / 2 - page.X, 1e-3f);
}

} // namespace

namespace {

TEST(SimpleBufferPreviewTest, ThePreviewColoursTheAnchorAndPutsBackWhatItSwaps)
{
    TCompiledScore score(VoiceDoc("1 2 3"));
    TNvx4SimpleBuffer& model = score.Model;
    GetReferences().AuxInfo.SetVisibleToAll();
    // The preview gets its own set of aids, all off, while the program's are all on. The test can
    // then see whether the program's set is put back.
    TrecNvx4References_AuxInfo previewAux;
    previewAux.SetVisibleToNone();
    const IGPGraphics target = DestGraphics_Get();

    QImage image = PaperCanvas();
    {
        IGPGraphics g = MakeMillimetreGraphics(image, Dpi);
        // Symbol 1 is the anchor. It must come out in the last colour, red, and the other notes in
        // green.
        model.ForPreview_DrawBackgroundAndSymbol(g, {0, 0}, 1, nullptr, 1, -1, 0xFF808080u, Green, 0xFF0000FFu,
                                                 0xFFFF0000u, previewAux, false);
        EXPECT_TRUE(g->GetTransform()->IsIdentity());
    }
    const auto at = [&](int32_t AIndex) {
        TGPRectF b = model.Basic_GetSymbol(AIndex)->GetBoundsWithPos();
        // Half a millimetre more on each side, so the glyph's edge pixels lie inside.
        b.Inflate(0.5f, 0.5f);
        return b;
    };
    EXPECT_GT(CountPixels(image, at(1), IsReddish), 0);
    EXPECT_EQ(CountPixels(image, at(0), IsReddish), 0);
    // Accepts green and its darker edge pixels. White fails because its red is too high.
    EXPECT_GT(CountPixels(image, at(0), [](QRgb p) { return qGreen(p) > 150 && qRed(p) < 100; }), 0);
    EXPECT_TRUE(GetReferences().AuxInfo.LineNumber_bDraw);
    EXPECT_EQ(DestGraphics_Get(), target);

    // Drawing that throws leaves the same state behind.
    TNvx4SimpleBufferTestAccess::Basic_ReplaceSymbol(model, 0, std::make_unique<TThrowingSymbol>());
    IGPGraphics g = MakeMillimetreGraphics(image, Dpi);
    // The offset {3, 4} and the factor 2 make sure that a transform left behind would show, which
    // {0, 0} and 1 would not. Unlike printing, the preview passes the exception on to its caller.
    EXPECT_THROW(model.ForPreview_DrawBackgroundAndSymbol(g, {3, 4}, 2, nullptr, 1, -1, 0, 0, 0, 0, previewAux, true),
                 std::runtime_error);
    EXPECT_TRUE(g->GetTransform()->IsIdentity());
    EXPECT_TRUE(GetReferences().AuxInfo.LineNumber_bDraw);
    EXPECT_EQ(DestGraphics_Get(), target);
}

} // namespace
