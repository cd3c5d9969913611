#include "MyUtils.GDIPlus.FillCache.h"

#include "GDIPlusTestSupport.h"
#include "MyUtils.GDIPlus.Graphics.h"

#include <gtest/gtest.h>

#include <QPicture>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The cache switched on and empty for the test, and back as it was after.
class GDIPlusFillCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FbWasEnabled = TGPFillCache::SetEnabled(true);
        TGPFillCache::Clear();
    }
    void TearDown() override
    {
        TGPFillCache::Clear();
        TGPFillCache::SetEnabled(FbWasEnabled);
    }

    // A glyph outline ("5" in a text face, curves and lines) with its cell at AOrigin, in millimetres.
    static IGPGraphicsPath Glyph(const TGPPointF& AOrigin, float AEmSize = 4.0f)
    {
        IGPGraphicsPath path = TGPGraphicsPath::Create();
        path->AddString(QStringLiteral("5"), TGPFontFamily::FromInstalled(QStringLiteral("DejaVu Sans")),
                        FontStyleRegular, AEmSize, AOrigin, TGPStringFormat::GenericTypographic());
        return path;
    }

    struct TFill {
        TGPPointF Origin;
        TGPColor Color = aclBlack;
    };

    // Each fill drawn on a white canvas of 96 dpi at AZoom, with the cache on
    // or off; every fill is drawn twice, so the second draw of a cached shape
    // comes from its image.
    static QImage Draw(const std::vector<TFill>& AFills, bool bCached, float AZoom = 1.0f)
    {
        const bool bWas = TGPFillCache::SetEnabled(bCached);
        QImage image = MakeWhiteCanvas(400, 120);
        {
            IGPGraphics g = MakeMillimetreGraphics(image, 96, AZoom);
            for (int pass = 0; pass < 2; ++pass)
                for (const TFill& fill : AFills)
                    g->FillPath(TGPBrush::CreateSolid(fill.Color), Glyph(fill.Origin));
        }
        TGPFillCache::SetEnabled(bWas);
        return image;
    }

    static int MaxChannelDifference(const QImage& A, const QImage& B)
    {
        int worst = 0;
        for (int y = 0; y < A.height(); ++y)
            for (int x = 0; x < A.width(); ++x) {
                const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        return worst;
    }

    // The most a pixel changes when a shape moves by an eighth of a pixel
    // on each axis (a corner pixel loses both edges' slivers).
    static constexpr int QuarterPixelShift = 255 / 4 + 2;

    bool FbWasEnabled = true;
};

TEST_F(GDIPlusFillCacheTest, CachedFillsDrawTheSamePixels)
{
    // 96 dpi: 1 mm is 3.7795 px, so these origins fall at many sub-pixel positions.
    std::vector<TFill> fills;
    for (int i = 0; i < 12; ++i)
        fills.push_back({TGPPointF(2.0f + 8.3f * i, 5.0f + 0.37f * i)});
    const QImage direct = Draw(fills, false);
    const QImage cached = Draw(fills, true);
    EXPECT_GT(TGPFillCache::ImageCount(), 0);
    EXPECT_EQ(InkBounds(cached), InkBounds(direct));
    // Positions are kept to a quarter pixel: an edge pixel may differ by the
    // coverage of an eighth of a pixel each way, never more.
    EXPECT_LE(MaxChannelDifference(cached, direct), QuarterPixelShift);
}

TEST_F(GDIPlusFillCacheTest, AtQuarterPixelPositionsTheImageIsTheFillItself)
{
    // Glyphs in pixel units whose first point falls on quarter pixels.
    const IGPGraphicsPath source = Glyph(TGPPointF(0, 0), 30);
    const TGPPointF first = source->GetPathPoints()[0];
    auto drawAll = [&](bool bCached) {
        const bool bWas = TGPFillCache::SetEnabled(bCached);
        QImage image = MakeWhiteCanvas(400, 120);
        {
            IGPGraphics g = TGPGraphics::FromImage(&image);
            g->SetSmoothingMode(SmoothingModeAntiAlias);
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 0; i < 8; ++i) {
                    IGPGraphicsPath glyph = source->Clone();
                    glyph->Transform(QTransform::fromTranslate(20 + 40.25 * i - first.X, 40.5 + 0.25 * i - first.Y));
                    g->FillPath(TGPBrush::CreateSolid(aclBlack), glyph);
                }
        }
        TGPFillCache::SetEnabled(bWas);
        return image;
    };
    const QImage direct = drawAll(false);
    EXPECT_LE(MaxChannelDifference(drawAll(true), direct), 2);
    EXPECT_GT(TGPFillCache::ImageCount(), 0);
}

TEST_F(GDIPlusFillCacheTest, ColourAndScaleAreRespected)
{
    const TGPColor red = 0xFFFF0000u, blue = 0xFF0000FFu;
    const std::vector<TFill> fills = {{TGPPointF(5, 5), red}, {TGPPointF(5, 15), blue}, {TGPPointF(25, 5), blue}};
    const QImage cached = Draw(fills, true);
    EXPECT_LE(MaxChannelDifference(cached, Draw(fills, false)), QuarterPixelShift);
    // The blue shapes were not taken from the red one's image.
    const QImage second = Draw({{TGPPointF(5, 5), blue}}, true);
    const QRect ink = InkBounds(second, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60; });
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(InkBounds(second, [](QRgb p) { return qRed(p) > 200 && qBlue(p) < 60; }).isEmpty());

    // Twice the zoom: twice the glyph, as a direct fill draws it.
    const std::vector<TFill> one = {{TGPPointF(5, 5)}};
    const QRect small = InkBounds(Draw(one, true, 1.0f));
    const QRect large = InkBounds(Draw(one, true, 2.0f));
    EXPECT_EQ(large, InkBounds(Draw(one, false, 2.0f)));
    EXPECT_NEAR(large.height(), 2 * small.height(), 2);
}

TEST_F(GDIPlusFillCacheTest, OnlyPlainRasterFillsAreServed)
{
    const IGPGraphicsPath glyph = Glyph(TGPPointF(5, 5));
    struct TCase {
        const char* Name;
        std::function<void(QPainter&)> Setup;
        bool bServed;
    };
    const std::vector<TCase> cases = {
        {"scale and translation", [](QPainter& p) { p.setWorldTransform(QTransform(3, 0, 0, 3, 10.5, 7.25)); }, true},
        {"rotation", [](QPainter& p) { p.setWorldTransform(QTransform().rotate(30).scale(3, 3)); }, false},
        {"mirrored", [](QPainter& p) { p.setWorldTransform(QTransform::fromScale(-3, 3)); }, false},
        {"composition mode", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, false},
        {"opacity", [](QPainter& p) { p.setOpacity(0.5); }, false},
        {"far outside any surface",
         [](QPainter& p) { p.setWorldTransform(QTransform(3, 0, 0, 3, 1.0e12, 7.25)); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGPFillCache::Clear();
        QImage image = MakeWhiteCanvas(200, 200);
        QPainter painter(&image);
        c.Setup(painter);
        EXPECT_FALSE(TGPFillCache::Fill(painter, *glyph, aclBlack));  // first sight: filled directly
        EXPECT_EQ(TGPFillCache::Fill(painter, *glyph, aclBlack), c.bServed);
    }
    // A vector device keeps its curves.
    QPicture picture;
    QPainter painter(&picture);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(TGPFillCache::Fill(painter, *glyph, aclBlack));
}

} // namespace
