/*
 * Tests the functions that turn a short written text into a graphic element: signs inside a
 * measure, circled notes, spread text, beat drawings, lines and curves, and framed bar numbers.
 * The TextElement_CreatePath functions take a pen point, return whether the text could be used,
 * and hand back a rectangle and a path. The tests set the rectangle, the room an element claims,
 * against the ink of the path, which may differ from it by part of a stroke. The fixture's members
 * hold the results of the latest call, so checks must follow the call they belong to.
 */
#include "Nvx4.Symbol.GraphicText.h"

#include "SymbolDrawingTest.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.SpreadText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float Eps = 1e-3f;

// Compares corner and size separately, so the right and bottom edges may be off by twice Eps. The
// checks are non-fatal and report from inside this helper, which is why loops that call it set a
// SCOPED_TRACE to name the failing case.
void ExpectRectNear(const TGPRectF& A, const TGPRectF& B)
{
    EXPECT_NEAR(A.X, B.X, Eps);
    EXPECT_NEAR(A.Y, B.Y, Eps);
    EXPECT_NEAR(A.Width, B.Width, Eps);
    EXPECT_NEAR(A.Height, B.Height, Eps);
}

// A positive tolerance lets the inner rectangle stick out by that much on each side; touching
// edges count as contained.
bool RectContains(const TGPRectF& AOuter, const TGPRectF& AInner, float ATolerance)
{
    return AInner.X >= AOuter.X - ATolerance && AInner.Y >= AOuter.Y - ATolerance &&
           AInner.GetRight() <= AOuter.GetRight() + ATolerance &&
           AInner.GetBottom() <= AOuter.GetBottom() + ATolerance;
}

// The smallest distance from APt to the flattened path.
float DistanceToPath(const IGPGraphicsPath& APath, const TGPPointF& APt)
{
    // Flatten rewrites a path in place, so it works on a clone and the caller's path keeps its
    // curves.
    const IGPGraphicsPath flat = APath->Clone();
    flat->Flatten(nullptr, 0.001f);
    float best = 1e9f;
    // Distances are taken to the vertices that flattening leaves, so a point counts as near only
    // when a vertex lies near it. A path without points returns the starting value 1e9, which
    // fails a closeness check.
    for (const TGPPointF& p : flat->GetPathPoints())
        best = std::min(best, PointF_DistanceTo(p, APt));
    return best;
}

// Graphic elements built on a measuring target in millimetres, from the
// default options, with the drawing globals put back afterwards.
class GraphicTextTest : public TSymbolDrawingTest {
protected:
    // Expected heights below are written as multiples of this value, so they follow the digit
    // height in force instead of fixing a number of millimetres.
    static float DigitHeight() { return DigitHeightCoefToValue(1.0f); }

    // Unequal coordinates away from the origin make a lost offset or a swapped axis show up in the
    // results.
    const TGPPointF P{10, 20};
    // Output arguments shared by the calls of one test. Googletest builds a new fixture for each
    // test, so nothing carries over from one test to the next.
    TGPRectF FRect;
    IGPGraphicsPath FPath;
};

// ---------------------------------------------------------------------------
// Inside-measure elements

TEST_F(GraphicTextTest, LongRestIsAtLeastFiveLongWithItsCountAbove)
{
    const float h = DigitHeight();
    // The length asked for is 3, below the minimum, so the rectangle comes out 5 wide. With the
    // count "0" it stays one digit height tall, centred on the pen's line.
    ASSERT_TRUE(TextElement_CreatePath_InsideMeasure(0, 3, "0", P, FRect, FPath, false));
    ExpectRectNear(FRect, {P.X, P.Y - h / 2, 5, h});
    // the strokes stand half a stroke width outside the rectangle
    ExpectRectNear(FPath->GetBounds(), {P.X - 0.025f * h, P.Y - h / 2, 5 + 0.05f * h, h});

    ASSERT_TRUE(TextElement_CreatePath_InsideMeasure(0, 3, "12", P, FRect, FPath, false));
    // "12" stands on the bar's centre, 1.6 digit heights tall
    EXPECT_NEAR(FRect.Y, P.Y - 1.6f * h, Eps);
    // Only the top moves when a count is shown: 1.6 digit heights above the pen and 0.5 below give
    // 2.1 in total.
    EXPECT_NEAR(FRect.GetBottom(), P.Y + h / 2, Eps);
    const TGPRectF ink = FPath->GetBounds();
    EXPECT_LT(ink.Y, P.Y - h / 2);
    EXPECT_NEAR(ink.X + ink.Width / 2, P.X + 2.5f, 0.1f);

    TGPRectF measured;
    IGPGraphicsPath none;
    // The last argument true asks for measuring only: the path stays null, yet the rectangle must
    // equal the one from the drawing call, or layout and drawing would disagree.
    ASSERT_TRUE(TextElement_CreatePath_InsideMeasure(0, 3, "12", P, measured, none, true));
    EXPECT_EQ(none, nullptr);
    ExpectRectNear(measured, FRect);
}

TEST_F(GraphicTextTest, InsideMeasureSignsAreCentredInTheirLength)
{
    for (const int32_t type : {1, 2}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(TextElement_CreatePath_InsideMeasure(type, 20, "", P, FRect, FPath, false));
        EXPECT_NEAR(FRect.X, P.X, Eps);
        EXPECT_NEAR(FRect.Width, 20, Eps);
        EXPECT_NEAR(FRect.Y + FRect.Height / 2, P.Y, Eps);
        const TGPRectF ink = FPath->GetBounds();
        EXPECT_NEAR(ink.X + ink.Width / 2, P.X + 10, 0.2f);
        EXPECT_TRUE(RectContains(FRect, ink, 0.05f));
    }
    // Reads what the loop's last pass left in FRect, so type 2 has to stay last in the list above.
    EXPECT_NEAR(FRect.Height, 1.3f * DigitHeight(), Eps); // the glyph's ink, type 2

    // FPath still holds the sign of type 2 here, so the null check shows that an unknown type
    // clears the old outputs as well as returning false.
    EXPECT_FALSE(TextElement_CreatePath_InsideMeasure(3, 20, "", P, FRect, FPath, false));
    ExpectRectNear(FRect, {});
    EXPECT_EQ(FPath, nullptr);
}

// ---------------------------------------------------------------------------
// Note with circle

TEST_F(GraphicTextTest, NoteWithCircleForms)
{
    // a high 5: the octave dot makes the note taller than its digit
    ASSERT_TRUE(TextElement_CreatePath_NoteWithCircle("5g", P, FRect, FPath, false));
    EXPECT_GT(FRect.Height, FRect.Width + 0.1f);
    // A copy is needed because the next call overwrites FRect.
    const TGPRectF ellipse = FRect;

    ASSERT_TRUE(TextElement_CreatePath_NoteWithCircle("5g,1", P, FRect, FPath, false));
    EXPECT_NEAR(FRect.Width, FRect.Height, Eps);
    EXPECT_LT(FRect.Height, ellipse.Height);

    // "5,2" must stay last: the comparison of width and height after the loop reads the rectangle
    // of that form.
    for (const char* text : {"5g", "5g,1", "5,2"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(TextElement_CreatePath_NoteWithCircle(text, P, FRect, FPath, false));
        // left edge at the pen, centred on the middle line, at 0.8 scale about the pen
        EXPECT_NEAR(FRect.X, P.X, Eps);
        EXPECT_NEAR(FRect.Y + FRect.Height / 2, P.Y, Eps);
        EXPECT_TRUE(RectContains(FRect, FPath->GetBounds(), 0.1f));
    }
    // the half rings stand beside the digit, so the figure is wider than tall
    EXPECT_GT(FRect.Width, FRect.Height);

    // The suffixes 1 and 2 are accepted above, while 3 and -1 lie just outside that range and are
    // refused. The first pass starts with the rectangle of "5,2" in FRect, so a failure that left
    // it untouched would be noticed.
    for (const char* bad : {"", "%", "5,3", "5,-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(TextElement_CreatePath_NoteWithCircle(bad, P, FRect, FPath, false));
        ExpectRectNear(FRect, {});
    }
}

// ---------------------------------------------------------------------------
// Scatter text

TEST_F(GraphicTextTest, ScatterTextSpreadsItsLinesToOneWidth)
{
    float width = 0;
    QStringList lines;
    // The number before the comma is the common width, and semicolons separate the lines. Both
    // parts are required: a bare "30" has no lines, and "x" is no width.
    ASSERT_TRUE(ScatterText_FromABCText("30,ab;c;def", width, lines));
    EXPECT_FLOAT_EQ(width, 30);
    EXPECT_EQ(lines, (QStringList{"ab", "c", "def"}));
    EXPECT_FALSE(ScatterText_FromABCText("30", width, lines));
    EXPECT_FALSE(ScatterText_FromABCText("x,ab", width, lines));

    ASSERT_TRUE(TextElement_CreatePath_ScatterText("30,ab;c;def", P, fuText, FRect, FPath, false));
    const float spacing = MusicFont_GetFontInfoPtr(fuText)->LineSpacing;
    EXPECT_NEAR(FRect.Width, 30, Eps);
    // Three lines lie two line spacings apart from first to last, and the height of a line comes
    // on top, so the total must exceed two spacings.
    EXPECT_GT(FRect.Height, 2 * spacing);
    EXPECT_NEAR(FRect.X, P.X, Eps);
    EXPECT_NEAR(FRect.Y + FRect.Height / 2, P.Y, Eps);
    // "ab" and "def" reach across the width; "c" alone stays at the left
    EXPECT_GT(FPath->GetBounds().GetRight(), P.X + 28);

    EXPECT_FALSE(TextElement_CreatePath_ScatterText("30", P, fuText, FRect, FPath, false));
}

TEST_F(GraphicTextTest, SpreadLinesFillTheirWidth)
{
    TGPRectF box;
    // The box takes the asked width exactly, while the ink may stop a little short of it, so the
    // ink is only required to come within 1 of either end.
    IGPGraphicsPath path = SpreadText_CreatePath_Line(fuText, "ab", {0, 0}, 20, box, false);
    EXPECT_NEAR(box.Width, 20, Eps);
    EXPECT_LT(path->GetBounds().X, 1);
    EXPECT_GT(path->GetBounds().GetRight(), 19);
    // a single character is drawn as it is
    TGPRectF natural;
    // Gives the natural box of "a". There is no gap to widen in a single character, so the asked
    // width of 20 has no effect on the result.
    MusicFont_GetCachedTextPath_AtPos(fuText, "a", {0, 0}, rpLeftTop, natural, true);
    path = SpreadText_CreatePath_Line(fuText, "a", {0, 0}, 20, box, false);
    ExpectRectNear(box, natural);

    // a block is as wide as its widest line, and no narrower than asked
    TGPRectF wide;
    MusicFont_GetCachedTextPath_AtPos(fuText, "abcdefgh", {0, 0}, rpLeftTop, wide, true);
    // The asked width of 1 is less than the longest line needs, so that line decides. Two lines
    // make the height one line spacing plus one line's height.
    TitleBlock_CreatePath_MultiLineText({"abcdefgh", "ab"}, fuText, 1, {0, 0}, box, true);
    EXPECT_NEAR(box.Width, wide.Width, Eps);
    EXPECT_NEAR(box.Height, MusicFont_GetFontInfoPtr(fuText)->LineSpacing + wide.Height, Eps);
    // Now the asked width decides, which holds as long as "abcdefgh" is narrower than 50 in this
    // font.
    TitleBlock_CreatePath_MultiLineText({"abcdefgh", "ab"}, fuText, 50, {0, 0}, box, true);
    EXPECT_NEAR(box.Width, 50, Eps);
}

// ---------------------------------------------------------------------------
// Beat drawing

TEST_F(GraphicTextTest, BeatDrawingReadsItsWrittenForm)
{
    TrecBeatDrawingData data;
    // The fields are meter, start, height, half-beat width coefficient, dashed flag and then the
    // durations in sixteenths. The comma at the end adds no further duration.
    ASSERT_TRUE(BeatDrawing_FromABCText("2/4,0,4.50,0.65,False,4,4,", data));
    EXPECT_EQ(data.Meter, TrecNvx4Meter::Create(2, 4));
    EXPECT_FLOAT_EQ(data.Height_mm, 4.5f);
    EXPECT_FLOAT_EQ(data.WidthCoef_HalfBeat, 0.65f);
    EXPECT_FALSE(data.bDashed);
    EXPECT_EQ(data.DurationArray_16th, (std::vector<int32_t>{4, 4}));

    // Each text breaks one rule: no duration at all, a duration that is no number, a bad meter, a
    // fractional start, and a flag that is neither True nor False.
    for (const char* bad : {"2/4,0,4.5,0.65", "2/4,0,4.5,0.65,False,4,x", "2/x,0,4.5,0.65,False,4",
                            "2/4,0.5,4.5,0.65,False,4", "2/4,0,4.5,0.65,maybe,4"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BeatDrawing_FromABCText(bad, data));
        // The good text above left {4, 4} in data, so an empty array shows that a failed reading
        // discards earlier values.
        EXPECT_TRUE(data.DurationArray_16th.empty());
        EXPECT_FALSE(TextElement_CreatePath_BeatDrawing(bad, P, FRect, FPath, false));
        ExpectRectNear(FRect, {});
    }
}

TEST_F(GraphicTextTest, BeatDrawingInkFillsItsRectangle)
{
    for (const char* text : {"2/4,0,4.5,0.65,False,4,4", "3/4,14,4.5,0.65,True,8,8", "2/4,0,4.5,0.65,False,3,3,3"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(TextElement_CreatePath_BeatDrawing(text, P, FRect, FPath, false));
        EXPECT_NEAR(FRect.X, P.X, Eps);
        // The height of 4.5 is centred on the pen's line, so the top is 4.5 / 2 = 2.25 above it.
        EXPECT_NEAR(FRect.Y, P.Y - 2.25f, Eps);
        EXPECT_NEAR(FRect.Height, 4.5f, Eps);
        // the polyline lies in the rectangle; arrow heads may reach a little past it
        const IGPGraphicsPath line = TQkGDIPlusPath::GetSubPath(FPath, 0);
        // Relies on the polyline being the path's first figure. The arrows come after it and would
        // break the strict limit.
        EXPECT_TRUE(RectContains(FRect, line->GetBounds(), Eps));
        EXPECT_NEAR(line->GetBounds().Height, 4.5f, Eps);
    }
    // a 3/4 figure from 14 over 8 and 8 is fitted into one cycle: start 2, then 8 and 2
    ASSERT_TRUE(TextElement_CreatePath_BeatDrawing("3/4,14,4.5,0.65,False,8,8", P, FRect, FPath, false));
    // A 3/4 cycle has 12 sixteenths. Start 14 wraps to 14 - 12 = 2, the first 8 runs to 10, and
    // only 2 of the second 8 are left, so there are still two durations and two arrows.
    EXPECT_EQ(FPath->GetFigureCount(), 3); // the polyline and two arrows

    // a tuplet: the triangle and three arrows
    ASSERT_TRUE(TextElement_CreatePath_BeatDrawing("2/4,0,4.5,0.65,False,3,3,3", P, FRect, FPath, false));
    EXPECT_EQ(FPath->GetFigureCount(), 4);
    // One step is height times coefficient, 4.5 * 0.65 = 2.925, and the triangle takes two of
    // them, 5.85.
    EXPECT_NEAR(FRect.Width, 2 * 4.5f * 0.65f, Eps);

    // data that reads but is not valid keeps its rectangle and draws nothing
    ASSERT_TRUE(TextElement_CreatePath_BeatDrawing("2/4,0,30,0.65,False,4", P, FRect, FPath, false));
    // A true result therefore only says that the text was readable; a caller that needs ink must
    // also test for an empty path.
    EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(FPath));
}

// ---------------------------------------------------------------------------
// Lines and curves

TEST_F(GraphicTextTest, LinesAndCurvesNeedTwelveParts)
{
    TrecLinesAndCurvesData data;
    // Five coordinates and six flags. Twelve parts are the least: three points, which need six
    // coordinates, and the six flags.
    const char* eleven = "0,0,1,1,2,True,False,False,False,False,False";
    EXPECT_FALSE(LinesAndCurves_FromABCText(eleven, data));
    EXPECT_FALSE(TextElement_CreatePath_LinesAndCurves(eleven, P, FRect, FPath, false));
    ExpectRectNear(FRect, {});

    // Thirteen parts: the last six are flags, and the seven numbers before them give (0,0), (1,1)
    // and (2,0) with 7 left without a partner. The first flag is the curve and the fourth the
    // arrow.
    ASSERT_TRUE(LinesAndCurves_FromABCText("0,0,1,1,2,0,7,True,False,False,True,False,False", data));
    ASSERT_EQ(data.Points.size(), 3u); // the seventh coordinate is left over
    EXPECT_EQ(data.Points[2], TGPPointF(2, 0));
    EXPECT_TRUE(data.bCurve);
    EXPECT_TRUE(data.bArrow);
    // One unreadable coordinate fails the whole text, and the three points of the previous reading
    // are dropped.
    EXPECT_FALSE(LinesAndCurves_FromABCText("0,0,1,x,2,0,True,False,False,True,False,False", data));
    EXPECT_TRUE(data.Points.empty());
}

TEST_F(GraphicTextTest, CardinalCurvePassesThroughItsPoints)
{
    TrecLinesAndCurvesData data;
    data.Points = {{0, 0}, {5, -4}, {10, 0}};
    data.bCurve = true;
    const IGPGraphicsPath path = LinesAndCurves_CreatePath(data);
    for (const TGPPointF& p : data.Points)
        EXPECT_LT(DistanceToPath(path, p), 0.01f);
    // a curve, not the polyline: the middle of the first chord is off it
    EXPECT_GT(DistanceToPath(path, {2.5f, -2}), 0.1f);
    // The same points are reused with only the closing changed, so the joined curve must still run
    // through the first and last point.
    data.bClosed = true;
    const IGPGraphicsPath closed = LinesAndCurves_CreatePath(data);
    for (const TGPPointF& p : data.Points)
        EXPECT_LT(DistanceToPath(closed, p), 0.01f);
}

TEST_F(GraphicTextTest, ArrowTipLiesPastTheLastPoint)
{
    TrecLinesAndCurvesData data;
    data.Points = {{0, 0}, {5, 0}, {10, 0}};
    data.bArrow = true;
    IGPGraphicsPath path = LinesAndCurves_CreatePath(data);
    EXPECT_EQ(path->GetFigureCount(), 2);
    // The head reaches 1.25 past the last point, 10 + 1.25 = 11.25. A level line has no height of
    // its own, so the 1.2 comes from the head, 0.6 to either side.
    ExpectRectNear(path->GetBounds(), {0, -0.6f, 11.25f, 1.2f});

    data.bClosed = true; // a closed drawing has no arrow
    path = LinesAndCurves_CreatePath(data);
    EXPECT_EQ(path->GetFigureCount(), 1);
}

TEST_F(GraphicTextTest, LinesAndCurvesArePlacedByTheirPoints)
{
    // The points (2,2), (6,2), (6,5) span 4 by 3. Their own offset drops out: the box starts at
    // the pen's X and is centred on its Y, 1.5 above and below.
    ASSERT_TRUE(TextElement_CreatePath_LinesAndCurves("2,2,6,2,6,5,False,True,False,False,False,False", P, FRect,
                                                      FPath, false));
    ExpectRectNear(FRect, {P.X, P.Y - 1.5f, 4, 3});
    ExpectRectNear(FPath->GetBounds(), FRect);
}

// ---------------------------------------------------------------------------
// Framed bar numbers

TEST_F(GraphicTextTest, BarNumberTextStandsOnTheMiddleLine)
{
    TGPRectF text;
    // The number stands 0.7 inside the rectangle, and the same margin on the right gives the 1.4
    // added to the text's width below.
    MusicFont_GetCachedTextPath_AtPos(fuText, "12", {P.X + 0.7f, P.Y}, rpLeftBottom, text, true);
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("12", 0, fuText, P, FRect, FPath, false));
    ExpectRectNear(FRect, {P.X, text.Y, text.Width + 1.4f, text.Height});
    EXPECT_NEAR(FRect.GetBottom(), P.Y, Eps);

    // type 18 draws "(12)" and no frame
    TGPRectF bracketed;
    MusicFont_GetCachedTextPath_AtPos(fuText, "(12)", {P.X + 0.7f, P.Y}, rpLeftBottom, bracketed, true);
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("12", 18, fuText, P, FRect, FPath, false));
    EXPECT_NEAR(FRect.Width, bracketed.Width + 1.4f, Eps);
    EXPECT_TRUE(RectContains(FRect, FPath->GetBounds(), Eps));

    TGPRectF measured;
    IGPGraphicsPath none;
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("12", 18, fuText, P, measured, none, true));
    EXPECT_EQ(none, nullptr);
    ExpectRectNear(measured, FRect);
}

TEST_F(GraphicTextTest, BarNumberCircleIsRound)
{
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("1", 5, fuText, P, FRect, FPath, false));
    EXPECT_NEAR(FRect.Width, FRect.Height, Eps); // a narrow number widens to a square
    const TGPRectF ink = FPath->GetBounds();
    EXPECT_NEAR(ink.Width, ink.Height, 0.01f);
    // Half of the 0.2 thickness lies outside the rectangle on each side, so the ink is 0.1 + 0.1
    // wider.
    EXPECT_NEAR(ink.Width, FRect.Height + 0.2f, 0.01f); // the ring is 0.2 thick about the rectangle
}

TEST_F(GraphicTextTest, FilledFrameCutsTheTextOut)
{
    TGPRectF box;
    const IGPGraphicsPath text =
        MusicFont_GetCachedTextPath_AtPos(fuText, "1", {P.X + 0.7f, P.Y}, rpLeftBottom, box, false);
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("1", 14, fuText, P, FRect, FPath, false));
    // a point of the digit's ink is a hole in the filled frame; the margin is filled
    const TGPRectF ink = text->GetBounds();
    bool bFoundInk = false;
    // Walks along the digit's middle height in steps of 0.02 to the first point covered by ink,
    // since the box of a glyph also holds blank places. That one point is enough to test the hole.
    for (float x = ink.X; x <= ink.GetRight() && !bFoundInk; x += 0.02f) {
        const TGPPointF pt{x, ink.Y + ink.Height / 2};
        if (text->IsVisible(pt)) {
            bFoundInk = true;
            EXPECT_FALSE(FPath->IsVisible(pt));
        }
    }
    // Without this check a walk that met no ink would pass without having tested the hole.
    EXPECT_TRUE(bFoundInk);
    // 0.3 from the left edge lies within the 0.7 margin, before the number begins.
    EXPECT_TRUE(FPath->IsVisible({FRect.X + 0.3f, FRect.Y + FRect.Height / 2}));
}

TEST_F(GraphicTextTest, DashedFrameIsBroken)
{
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("{20,4}", 6, fuText, P, FRect, FPath, false));
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("{20,4}", 0, fuText, P, FRect, FPath, false));
    // The solid frame of the same size is the baseline; dashes must add more than four figures to
    // it.
    const int32_t solidFigures = FPath->GetFigureCount();
    ASSERT_TRUE(TextElement_CreatePath_BarNumber("{20,4}", 6, fuText, P, FRect, FPath, false));
    EXPECT_GT(FPath->GetFigureCount(), solidFigures + 4);
}

TEST_F(GraphicTextTest, EmptyFrameStandsOnTheMiddleLine)
{
    TGPSizeF size;
    // A frame size needs both braces and two numbers, and a zero side is refused.
    EXPECT_TRUE(BarNumber_ParseFrameSize("{8,4}", size));
    EXPECT_FALSE(BarNumber_ParseFrameSize("{8,0}", size));
    EXPECT_FALSE(BarNumber_ParseFrameSize("{8}", size));
    EXPECT_FALSE(BarNumber_ParseFrameSize("8,4", size));

    ASSERT_TRUE(TextElement_CreatePath_BarNumber("{8,4}", 0, fuText, P, FRect, FPath, false));
    ExpectRectNear(FRect, {P.X, P.Y - 4, 8, 4});
    // The line is 0.2 thick and centred on the edge, so 0.1 shows on every side: 8 + 0.2 by 4 +
    // 0.2.
    ExpectRectNear(FPath->GetBounds(), {P.X - 0.1f, P.Y - 4.1f, 8.2f, 4.2f});
}

} // namespace
