/*
 * Measures strings, turns them into paths and draws them on Qt images or a PDF, then compares what
 * was drawn with what was measured. The drawing tests paint in millimetres on a white canvas,
 * release whatever is painting, and hold the bounding box of the ink against the measured box
 * converted to pixels. The later tests follow the text-only state of a path: which operations keep
 * or end it, and how it shows in a PDF, where strings must arrive as words and not as outlines.
 * The fixture supplies a font sized in millimetres together with its metrics.
 */
#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.FontEngine.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Text.h"

#include "GDIPlusTestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {

// 300 dots per inch over 25.4 mm per inch gives about 11.81 pixels per millimetre, the factor that
// turns a measured box into expected ink positions.
constexpr float Dpi = 300;
constexpr float PxPerMm = Dpi / 25.4f;

// GoogleTest builds a new fixture object for each test, so the font and its metrics are fetched
// again each time and no test sees another's values.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The font is 5 mm in size and its unit is the millimetre, so the metrics read from it
        // below can be compared directly with boxes measured on a millimetre graphics.
        Font = TQkGDIPlusFont::CreateFont(QStringLiteral("DejaVu Sans"), 5, 0, UnitMillimeter);
        TQkGDIPlusFont::GetFontMetrics(Font, Ascent, Descent, LineSpacing, PerUnit);
    }
    IGPFont Font;
    float Ascent = 0, Descent = 0, LineSpacing = 0, PerUnit = 0;
};

// Describes where an anchor should fall in the measured box. XShare is multiplied by the box
// width, and Row is an index into the array of heights that the test builds for each box.
struct TAnchorCase {
    TTextRectPos Pos;
    float XShare;  // where the reference point lies across the box
    int Row;       // 0 top, 1 middle, 2 bottom, 3 baseline, 4 descent line
};

const TAnchorCase AnchorCases[] = {
    {rpLeftTop, 0, 0},      {rpMiddleTop, 0.5f, 0},      {rpRightTop, 1, 0},
    {rpLeftMiddle, 0, 1},   {rpMiddleMiddle, 0.5f, 1},   {rpRightMiddle, 1, 1},
    {rpLeftBottom, 0, 2},   {rpMiddleBottom, 0.5f, 2},   {rpRightBottom, 1, 2},
    {rpLeftBaseline, 0, 3}, {rpMiddleBaseline, 0.5f, 3}, {rpRightBaseline, 1, 3},
    {rpLeftDescent, 0, 4},  {rpMiddleDescent, 0.5f, 4},  {rpRightDescent, 1, 4},
};

// Each anchor puts its point of the measured box on the reference point, and
// the glyphs drawn there stay inside that box: "H" stands on the baseline.
TEST_F(TextTest, FifteenAnchorsPlaceBoxAndGlyphs)
{
    // The centre of the 60 x 40 mm canvas, so the box has room on whichever side of the point an
    // anchor puts it.
    const TGPPointF ref(30, 20);
    for (const TAnchorCase& c : AnchorCases) {
        QImage image = MakeWhiteCanvas(static_cast<int>(60 * PxPerMm), static_cast<int>(40 * PxPerMm));
        IGPGraphics g = MakeMillimetreGraphics(image, Dpi);
        const TGPRectF box = TQkGDIPlusText::MeasureStringAtPos(g, QStringLiteral("HH"), Font, ref, c.Pos);
        ASSERT_GT(box.Width, 0);
        // The box is one line spacing high, not ascent plus descent, which is why the bottom row
        // and the descent row are separate cases.
        EXPECT_NEAR(box.Height, LineSpacing, 1e-4);
        EXPECT_NEAR(box.X + c.XShare * box.Width, ref.X, 1e-4) << int(c.Pos);
        // The order must match the Row numbers in TAnchorCase. With rpLeftBaseline, Row is 3, so
        // box.Y + Ascent has to equal 20.
        const float rowY[] = {box.Y, box.Y + box.Height / 2, box.GetBottom(), box.Y + Ascent,
                              box.Y + Ascent + Descent};
        EXPECT_NEAR(rowY[c.Row], ref.Y, 1e-4) << int(c.Pos);

        TQkGDIPlusPath::PathFill(g, TQkGDIPlusPath::CreateTextPath(g, Font, QStringLiteral("HH"), ref, c.Pos),
                                 aclBlack, true);
        // The graphics is released before the image's pixels are read.
        g.reset();
        const QRect ink = InkBounds(image);
        // One pixel of slack on each side allows for edges that fall between pixels.
        EXPECT_GE(ink.left(), box.X * PxPerMm - 1) << int(c.Pos);
        EXPECT_LE(ink.right(), box.GetRight() * PxPerMm + 1);
        EXPECT_GE(ink.top(), box.Y * PxPerMm - 1);
        EXPECT_LE(ink.bottom(), box.GetBottom() * PxPerMm + 1);
        // QRect::bottom() is the last inked row itself, so adding 1 gives the lower edge of the
        // ink. "H" has no descender, so that edge is the baseline.
        EXPECT_NEAR(ink.bottom() + 1, (box.Y + Ascent) * PxPerMm, 1.5) << "baseline " << int(c.Pos);
    }
}

TEST_F(TextTest, AnchorNeedsMatchingUnits)
{
    QImage image = MakeWhiteCanvas(10, 10);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    // The font is in millimetres but the page is in pixels, so the anchor cannot be applied and an
    // empty rectangle comes back. A null graphics gives the same result.
    g->SetPageUnit(UnitPixel);
    EXPECT_EQ(TQkGDIPlusText::MeasureStringAtPos(g, QStringLiteral("H"), Font, {5, 5}, rpLeftTop), TGPRectF());
    EXPECT_EQ(TQkGDIPlusText::MeasureStringAtPos(nullptr, QStringLiteral("H"), Font, {5, 5}, rpLeftTop), TGPRectF());
}

TEST_F(TextTest, WidthIgnoresTrailingBlanksAndIsResolutionFree)
{
    QImage a = MakeWhiteCanvas(10, 10), b = MakeWhiteCanvas(10, 10);
    IGPGraphics screen = MakeMillimetreGraphics(a, 96);
    // 600 DPI and zoom 3 against 96 DPI without zoom: the width is in world units, so neither may
    // change it.
    IGPGraphics printer = MakeMillimetreGraphics(b, 600, 3);
    const float w = TQkGDIPlusText::GetStringWidth(screen, QStringLiteral("Tonlet"), Font);
    EXPECT_GT(w, 10);
    EXPECT_FLOAT_EQ(TQkGDIPlusText::GetStringWidth(printer, QStringLiteral("Tonlet"), Font), w);
    EXPECT_FLOAT_EQ(TQkGDIPlusText::GetStringWidth(screen, QStringLiteral("Tonlet  "), Font), w);
    EXPECT_FLOAT_EQ(TQkGDIPlusText::GetStringWidth(screen, QString(), Font), 0);
}

TEST_F(TextTest, CharacterRangeBounds)
{
    QImage image = MakeWhiteCanvas(10, 10);
    IGPGraphics g = MakeMillimetreGraphics(image, 96);
    // Ranges count from zero: a is 0, b is 1, the dash is 2 and c is 3. The range (3, 1) is
    // therefore the last character.
    const QString text = QStringLiteral("ab\u2014c");
    const TGPRectF last = TQkGDIPlusText::MeasureStringRange(g, text, Font, {10, 20}, TQkRange::Create(3, 1));
    EXPECT_GT(last.Width, 0);
    // The right edge of the last character is the origin's 10 plus the full string width, taken
    // here with U+6211 standing in the dash's place.
    EXPECT_NEAR(last.GetRight(), 10 + TQkGDIPlusText::GetStringWidth(g, QStringLiteral("ab\u6211c"), Font), 1e-3);
    EXPECT_FLOAT_EQ(last.Y, 20);
    // Positions 3 and 4 are asked for, but the string ends at 3. The range is refused as a whole
    // and not clipped; a zero length and an empty string give the same empty rectangle.
    EXPECT_EQ(TQkGDIPlusText::MeasureStringRange(g, text, Font, {10, 20}, TQkRange::Create(3, 2)), TGPRectF());
    EXPECT_EQ(TQkGDIPlusText::MeasureStringRange(g, text, Font, {10, 20}, TQkRange::Create(1, 0)), TGPRectF());
    EXPECT_EQ(TQkGDIPlusText::MeasureStringRange(g, QString(), Font, {10, 20}, TQkRange::Create(0, 1)), TGPRectF());

    // The em dash is measured as wide as U+6211.
    const TGPRectF dash = TQkGDIPlusText::MeasureStringRange(g, text, Font, {0, 0}, TQkRange::Create(2, 1));
    const TGPRectF wo =
        TQkGDIPlusText::MeasureStringRange(g, QStringLiteral("ab\u6211c"), Font, {0, 0}, TQkRange::Create(2, 1));
    EXPECT_FLOAT_EQ(dash.Width, wo.Width);
}

TEST_F(TextTest, DrawnTextStaysInItsMeasuredBox)
{
    QImage image = MakeWhiteCanvas(static_cast<int>(80 * PxPerMm), static_cast<int>(20 * PxPerMm));
    IGPGraphics g = MakeMillimetreGraphics(image, Dpi);
    const TGPRectF box = TQkGDIPlusText::MeasureStringAtLT(g, QStringLiteral("Hello, jianpu"), Font, {5, 5});
    TQkGDIPlusText::DrawStringAtLT(g, QStringLiteral("Hello, jianpu"), Font, {5, 5}, aclBlack);
    // As above, the drawing must be finished before the ink is measured.
    g.reset();
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 5 * PxPerMm - 1);
    EXPECT_LE(ink.right(), box.GetRight() * PxPerMm + 1);
    EXPECT_GE(ink.top(), 5 * PxPerMm - 1);
    EXPECT_LE(ink.bottom(), box.GetBottom() * PxPerMm + 1);
    // Staying inside the box would also hold for a string drawn too small or cut short, so the ink
    // must fill over nine tenths of the width. The rest leaves room for the blank margins of the
    // outer glyphs.
    EXPECT_GT(ink.width(), 0.9 * box.Width * PxPerMm);
}

TEST_F(TextTest, GdiSwitchTakesTheSameRoute)
{
    QImage image = MakeWhiteCanvas(10, 10);
    IGPGraphics g = MakeMillimetreGraphics(image, 96);
    const TGPRectF plain = TQkGDIPlusText::MeasureStringAtLT(g, QStringLiteral("Song"), Font, {1, 2});
    const TGPRectF plainPath =
        TQkGDIPlusPath::CreateTextPath_AtLT(Font, QStringLiteral("Song"), {1, 2})->GetBounds();
    // The switch outlives this test, so it is set back to false before the comparisons and later
    // tests start from the same state.
    GUseGDIWhenCreateTextPath() = true;
    const TGPRectF viaSwitch = TQkGDIPlusText::MeasureStringAtLT(g, QStringLiteral("Song"), Font, {1, 2});
    const TGPRectF switchPath =
        TQkGDIPlusPath::CreateTextPath_AtLT(Font, QStringLiteral("Song"), {1, 2})->GetBounds();
    GUseGDIWhenCreateTextPath() = false;
    EXPECT_EQ(viaSwitch, plain);
    EXPECT_EQ(switchPath, plainPath);
}

TEST_F(TextTest, WrappedTextWithLineSpacing)
{
    QImage image = MakeWhiteCanvas(10, 10);
    IGPGraphics g = MakeMillimetreGraphics(image, 96);
    TGPRectF bounds;
    // From one line to the next the text moves down 1.5 line spacings, while the last line adds
    // just its ascent and descent to the height.
    const float step = 1.5f * LineSpacing;
    const float textHeight = Ascent + Descent;

    // The two line breaks in a row leave an empty middle line that still takes its step. Three
    // lines thus make two steps plus one text height.
    IGPGraphicsPath path = TQkGDIPlusPath::CreateTextPath_MultiLines_WithLineSpacing(
        g, Font, QStringLiteral("ab\r\n\r\ncd"), {3, 4}, 100, StringAlignmentNear, bounds, false, 1.5f);
    ASSERT_TRUE(path);
    EXPECT_FLOAT_EQ(bounds.X, 3);
    EXPECT_FLOAT_EQ(bounds.Y, 4);
    EXPECT_NEAR(bounds.Height, 2 * step + textHeight, 1e-4);
    // The third line's glyphs lie two steps down.
    EXPECT_GT(path->GetBounds().GetBottom(), 4 + 2 * step);

    // A line wider than the layout is cut into parts that fit.
    TQkGDIPlusPath::CreateTextPath_MultiLines_WithLineSpacing(g, Font, QStringLiteral("abcdefghijklmnop"), {0, 0},
                                                              20, StringAlignmentCenter, bounds, true, 1.5f);
    // The bounds report the full layout width of 20. A height of at least one step plus a text
    // height shows that the string was cut into two lines or more.
    EXPECT_FLOAT_EQ(bounds.Width, 20);
    EXPECT_GT(bounds.Height, step + textHeight - 1e-3);

    // Coefficient 1 is GDI+'s own wrapping: several lines of line spacing.
    IGPGraphicsPath wrapped = TQkGDIPlusPath::CreateTextPath_MultiLines_WithLineSpacing(
        g, Font, QStringLiteral("one two three four five six"), {0, 0}, 25, StringAlignmentNear, bounds, false, 1);
    EXPECT_LE(bounds.Width, 25);
    // The height must be a whole number of line spacings, so the quotient is compared with its own
    // rounded value.
    EXPECT_NEAR(bounds.Height / LineSpacing, std::round(bounds.Height / LineSpacing), 1e-3);
    EXPECT_GE(bounds.Height / LineSpacing, 2);

    // An empty string yields a null path. The bounds still hold the previous call's values here,
    // so the check below also shows that they are reset.
    EXPECT_FALSE(TQkGDIPlusPath::CreateTextPath_MultiLines_WithLineSpacing(g, Font, QString(), {0, 0}, 25,
                                                                           StringAlignmentNear, bounds, false, 2));
    EXPECT_EQ(bounds, TGPRectF());
}

TEST_F(TextTest, DrawOnAFrameworkCanvasInItsFont)
{
    QImage image = MakeWhiteCanvas(200, 60);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    painter.setFont(font);
    const QTransform before = painter.worldTransform();
    // No font is passed: the string takes the one set on the painter. The painter's transform must
    // be the same afterwards, since the caller goes on drawing with it.
    TQkGDIPlusText::DrawStringAtLT_FromVcl(&painter, aclBlack, QStringLiteral("Tonlet"), {20, 10});
    EXPECT_EQ(painter.worldTransform(), before);
    painter.end();
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    // "Tonlet" has no descenders, so the ink height below is that of its tall letters: 16 x 0.73
    // is about 11.7 pixels, give or take 3.
    EXPECT_NEAR(ink.left(), 20, 3);
    EXPECT_GE(ink.top(), 10);
    // 12 points is 16 pixels at 96 DPI: the capitals are about 11 pixels high.
    EXPECT_NEAR(ink.height(), 16 * 0.73, 3);
}

// A string's path remembers its strings while nothing else joins it, also
// through clones, transforms and paths that take it over.
TEST_F(TextTest, AStringPathStaysTextUntilOtherFiguresJoinIt)
{
    const IGPGraphicsPath text = TQkGDIPlusPath::CreateTextPath_AtLT(Font, QStringLiteral("HH"), {1, 2});
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->IsTextOnly());
    // The copy is transformed, not the original, because text is used again further down at its
    // first position.
    const IGPGraphicsPath moved = text->Clone();
    moved->Transform(QTransform::fromTranslate(5, 0));
    EXPECT_TRUE(moved->IsTextOnly());

    const IGPGraphicsPath taken = TGPGraphicsPath::Create();
    taken->AddPath(text, false);
    taken->AddPath(moved, false);
    EXPECT_TRUE(taken->IsTextOnly());
    // Each entry changes a path in a way that ends its text-only state. Name appears in the
    // failure message to tell which change it was.
    const struct {
        const char* Name;
        std::function<void(TGPGraphicsPath&)> Change;
    } endings[] = {
        {"a line", [](TGPGraphicsPath& P) { P.AddLine(0, 0, 3, 3); }},
        {"a reversal", [](TGPGraphicsPath& P) { P.Reverse(); }},
        {"a widening", [](TGPGraphicsPath& P) { P.Widen(TGPPen::Create(aclBlack, 0.1f)); }},
    };
    for (const auto& e : endings) {
        // Every change gets a fresh clone, so one ending cannot hide the result of the next. The
        // check after the loop shows that the source kept its state.
        const IGPGraphicsPath path = taken->Clone();
        e.Change(*path);
        EXPECT_FALSE(path->IsTextOnly()) << e.Name;
    }
    EXPECT_TRUE(taken->IsTextOnly());

    // A note's digit joined with its underline: the digit stays text, the
    // underline stays an outline of its own.
    const IGPGraphicsPath note = TGPGraphicsPath::Create();
    // Here the plain figure comes first and the text joins it, the reverse of the line case above.
    note->AddRectangle({0, 0, 4, 0.3f});
    note->AddPath(text, false);
    EXPECT_TRUE(note->HasText());
    EXPECT_FALSE(note->IsTextOnly());
    const IGPGraphicsPath rest = note->WithoutText();
    // The four points are the rectangle's corners, so the glyphs are gone. A path made of nothing
    // but text is left with no points.
    EXPECT_EQ(rest->GetPointCount(), 4);
    EXPECT_EQ(rest->GetBounds().Width, 4);
    EXPECT_EQ(text->WithoutText()->GetPointCount(), 0);

    // With the underline style the string's path is not text only, even though the caller added
    // nothing to it.
    const IGPFont underlined = TQkGDIPlusFont::CreateFont(QStringLiteral("DejaVu Sans"), 5, FontStyleUnderline,
                                                          UnitMillimeter);
    EXPECT_FALSE(TQkGDIPlusPath::CreateTextPath_AtLT(underlined, QStringLiteral("HH"), {1, 2})->IsTextOnly());
}

// Drawn as text, a string covers the pixels its outline covers, for the
// installed Latin font and the CJK font alike: the glyphs stand on the
// same baseline at the same size.
TEST_F(TextTest, TextDrawnAsTextLandsOnItsOutline)
{
    // Counts a pixel as ink below mid-grey, so faint smoothed edges do not widen the box. The box
    // starts out empty and stays so on a blank image, which the assertion below relies on.
    const auto inkBox = [](const QImage& AImage) {
        QRect box;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if (qGray(AImage.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    for (const QString& family : {QStringLiteral("DejaVu Sans"), FontFamily_CJKFallback()}) {
        SCOPED_TRACE(family.toStdString());
        // The capital fixes the top of the Latin part and the g reaches below the baseline, so a
        // shift or a wrong size shows at the edges of the ink.
        const QString text = QStringLiteral("Hg两只");
        const TGPTextLayout layout = LayoutText(text, TGPFontFamily::FromInstalled(family), FontStyleRegular, 6,
                                                TGPRectF(3, 4, 0, 0), nullptr);
        ASSERT_TRUE(layout.CanDrawAsText());
        QImage asText(400, 200, QImage::Format_RGB32), outline(400, 200, QImage::Format_RGB32);
        for (QImage* image : {&asText, &outline})
            image->fill(Qt::white);
        {
            // The scale is about 2.95 pixels per unit, which makes size 6 about 17.7 pixels high.
            // Both images use the same scale, and each painter ends with its block before the
            // pixels are read.
            QPainter painter(&asText);
            painter.setTransform(QTransform::fromScale(PxPerMm / 4, PxPerMm / 4));
            painter.setPen(Qt::black);
            ASSERT_TRUE(layout.DrawAsText(painter, text));
        }
        {
            QPainter painter(&outline);
            painter.setTransform(QTransform::fromScale(PxPerMm / 4, PxPerMm / 4));
            painter.fillPath(layout.ToPath(text), Qt::black);
        }
        const QRect drawn = inkBox(asText), outlined = inkBox(outline);
        ASSERT_FALSE(outlined.isEmpty());
        // Text drawing and path filling may smooth edges differently, so the boxes need to agree
        // within 2 pixels and not exactly.
        EXPECT_NEAR(drawn.top(), outlined.top(), 2);
        EXPECT_NEAR(drawn.bottom(), outlined.bottom(), 2);
        EXPECT_NEAR(drawn.left(), outlined.left(), 2);
        EXPECT_NEAR(drawn.right(), outlined.right(), 2);
    }
}

// On a PDF the strings are text in an embedded font: a reader finds the
// words, and the glyphs of four hundred copies are written once.
TEST_F(TextTest, APdfGetsTheStringsAsTextInAnEmbeddedFont)
{
    // The directory and the PDF in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("text.pdf"));
    {
        // The block ends the painter and then the writer, which completes the file before the
        // reader opens it.
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainter painter(&writer);
        // The resolution given here matches the writer's 300, so a millimetre on the graphics is a
        // millimetre on the page.
        IGPGraphics g = TGPGraphics::FromPainter(&painter, 300, 300);
        g->SetPageUnit(UnitMillimeter);
        IGPGraphicsPath word = TQkGDIPlusPath::CreateTextPath_AtLT(Font, QStringLiteral("Tonlet"), {10, 10});
        // A rule under the word, as a note's underline: it must not turn
        // the word back into outlines.
        word->AddRectangle({10, 16, 15, 0.3f});
        // A pen and a brush that the words do not use, so a colour left behind by the text drawing
        // would be noticed.
        painter.setPen(QPen(Qt::green, 2));
        painter.setBrush(Qt::yellow);
        const QTransform transform = painter.worldTransform();
        for (int i = 0; i < 400; ++i) {
            const IGPGraphicsPath copy = word->Clone();
            // Lays the copies out in 10 columns 19 mm apart and 40 rows 6.5 mm apart. The last
            // one, i = 399, moves by 171 and 253.5 mm, so its word starts at 181 mm across and
            // 263.5 mm down, still on the A4 page.
            copy->Transform(QTransform::fromTranslate((i % 10) * 19, (i / 10) * 6.5));
            TQkGDIPlusPath::PathFill(g, copy, i % 2 ? aclBlack : aclRed, true);
        }
        // The text's colour and placement do not leak into what is drawn next.
        EXPECT_EQ(painter.pen(), QPen(Qt::green, 2));
        EXPECT_EQ(painter.brush(), QBrush(Qt::yellow));
        EXPECT_EQ(painter.worldTransform(), transform);
    }
    QProcess reader;
    // Needs the pdftotext program on the machine; without it the wait fails and so does the test.
    // The dash sends the extracted text to standard output.
    reader.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    // A word counts only if it is extracted in one piece, so all 400 copies, black and red, must
    // be real text.
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).count(QStringLiteral("Tonlet")), 400);
    // Outlines of six glyphs four hundred times take several hundred kilobytes.
    EXPECT_LT(QFileInfo(file).size(), 60 * 1024);
}

} // namespace
