/*
 * Checks the colour and unit arithmetic that the drawing code builds on. Most tests are tables
 * that pair an input with its exact result; the HSL table also converts back to RGB. The gradient
 * test instead paints on an image and reads pixels, with the HSL functions supplying the expected
 * shade. Colours come in two layouts, ARGB and the framework's blue-green-red order without alpha,
 * so the byte order matters in each literal.
 */
#include "MyUtils.GDIPlus.Common.h"

#include "GDIPlusTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GDIPlusCommonTest, UnitRatiosTable)
{
    struct TCase {
        TGPUnit From, To;
        float Dpi, Expected;
    };
    // An inch is 72 points or 25.4 mm, so pixel to point at 96 dpi is 72 / 96 = 0.75. The
    // resolution matters just for pairs with pixels. The inch and document pairs here give 1, as
    // equal units do.
    const TCase cases[] = {
        {UnitPixel, UnitPoint, 96, 0.75f},         {UnitPixel, UnitMillimeter, 96, 25.4f / 96},
        {UnitPoint, UnitPixel, 300, 300.0f / 72},  {UnitPoint, UnitMillimeter, 96, 0.35277778f},
        {UnitMillimeter, UnitPixel, 300, 300 / 25.4f}, {UnitMillimeter, UnitPoint, 96, 2.8346457f},
        {UnitInch, UnitMillimeter, 96, 1},         {UnitMillimeter, UnitMillimeter, 96, 1},
        {UnitDocument, UnitPixel, 96, 1},
    };
    for (const TCase& c : cases)
        EXPECT_FLOAT_EQ(TQkGDIPlusCommon::GetUnitConverRatio(c.From, c.To, c.Dpi), c.Expected)
            << int(c.From) << "->" << int(c.To);
    EXPECT_NEAR(TQkGDIPlusCommon::MillimeterToPoint(25.4f), 72.0f, 1e-4);
    EXPECT_NEAR(TQkGDIPlusCommon::PointToMillimeter(12), 4.2333f, 1e-4);
}

TEST(GDIPlusCommonTest, FrameworkColourIsBgrWithoutAlpha)
{
    // Red 11 and blue 33 change places and the alpha 80 is lost, so the way back can only give an
    // opaque colour.
    EXPECT_EQ(TQkGDIPlusCommon::GPColorToVCLColor(0x80112233u), 0x00332211);
    EXPECT_EQ(TQkGDIPlusCommon::VCLColorToGPColor(0x00332211), 0xFF112233u);
    // A system-colour constant keeps its three low bytes as stored.
    EXPECT_EQ(TQkGDIPlusCommon::VCLColorToGPColor(static_cast<TColor>(0xFF00000F)), 0xFF0F0000u);
}

TEST(GDIPlusCommonTest, HexTexts)
{
    // The first flag adds the alpha digits, the second the prefix, which names the parts that
    // follow.
    EXPECT_EQ(TQkGDIPlusCommon::GPColorToHexStr(0xFF808080u, true, true), "ARGB=$FF808080");
    EXPECT_EQ(TQkGDIPlusCommon::GPColorToHexStr(0xFF808080u, false, false), "808080");
    EXPECT_EQ(TQkGDIPlusCommon::GPColorToHexStr(0x0A0B0C0Du, true, false), "0A0B0C0D");
    EXPECT_EQ(TQkGDIPlusCommon::GPColorToHexStr(0xFF00ABCDu, false, true), "RGB=$00ABCD");

    struct TCase {
        const char* Text;
        TGPColor Expected;
    };
    // An alpha of zero is read as opaque, which lets six-digit texts work: 808080 becomes
    // FF808080, but 00FF0000 cannot express full transparency. Texts that are not hex or have more
    // than eight digits give opaque black.
    const TCase cases[] = {
        {"808080", 0xFF808080u}, {"80FF0000", 0x80FF0000u}, {"00FF0000", 0xFFFF0000u}, {"ff", 0xFF0000FFu},
        {"xyz", 0xFF000000u},    {"", 0xFF000000u},         {"123456789", 0xFF000000u}, {"-1", 0xFF000000u},
        {"FFFFFFFF", 0xFFFFFFFFu},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TQkGDIPlusCommon::HexStrToGPColor(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
}

TEST(GDIPlusCommonTest, HslOnScale240)
{
    struct TCase {
        int r, g, b, h, s, l;
    };
    // Hue, saturation and lightness run on 240 steps: 128 / 255 x 240 is about 120. Greys have no
    // hue of their own and get 160.
    const TCase cases[] = {
        {128, 128, 128, 160, 0, 120}, {255, 0, 0, 0, 240, 120}, {0, 255, 0, 80, 240, 120},
        {0, 0, 255, 160, 240, 120},   {255, 255, 255, 160, 0, 240}, {0, 0, 0, 160, 0, 0},
    };
    for (const TCase& c : cases) {
        int h = -1, s = -1, l = -1;
        TQkGDIPlusCommon::RGB2HSL(c.r, c.g, c.b, h, s, l);
        EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(l, c.l);
        int r = -1, g = -1, b = -1;
        TQkGDIPlusCommon::HSL2RGB(h, s, l, r, g, b);
        // Whole steps lose a little: lightness 120 stands for 127.5, so 128 may come back one off.
        EXPECT_NEAR(r, c.r, 1);
        EXPECT_NEAR(g, c.g, 1);
        EXPECT_NEAR(b, c.b, 1);
    }
    EXPECT_EQ(TQkGDIPlusCommon::GPColorToHSLStr(0xFFFF0000u), "HSL=000,240,120");
    EXPECT_EQ(TQkGDIPlusCommon::GPColorToHSLStr(0xFF808080u), "HSL=160,000,120");
}

TEST(GDIPlusCommonTest, AlphaBlendPerChannel)
{
    // The last argument is the share of the first colour: 1 returns it unchanged, 0 gives the
    // second. Alpha is blended like the other channels.
    EXPECT_EQ(TQkGDIPlusCommon::AlphaBlend_GPColor(0xFF102030u, 0x00000000u, 1), 0xFF102030u);
    EXPECT_EQ(TQkGDIPlusCommon::AlphaBlend_GPColor(0xFF102030u, 0x00000000u, 0), 0x00000000u);
    // 0.5 x 255 = 127.5 rounds to even; 0.5 x 0x10 = 8.
    EXPECT_EQ(TQkGDIPlusCommon::AlphaBlend_GPColor(0xFF102030u, 0x00000000u, 0.5f), 0x80081018u);
}

TEST(GDIPlusCommonTest, GradientIsLighterAtTheTop)
{
    QImage image = MakeWhiteCanvas(40, 100);
    IGPGraphics g = TGPGraphics::FromImage(&image);
    TQkGDIPlusCommon::FillRectWithGradient(g, {0, 0, 40, 100}, 0xFF4060A0u);
    // Lets go of the graphics object so that the drawing is finished before pixels are read.
    g.reset();
    const int top = qGray(image.pixel(20, 1));
    const int bottom = qGray(image.pixel(20, 98));
    EXPECT_GT(top, bottom);
    // The ends are the shades 10 lighter and 20 darker on the 240 scale.
    int h = 0, s = 0, l = 0;
    TQkGDIPlusCommon::RGB2HSL(0x40, 0x60, 0xA0, h, s, l);
    int r = 0, gg = 0, b = 0;
    TQkGDIPlusCommon::HSL2RGB(h, s, l - 20, r, gg, b);
    // The last row lies just short of the gradient's end, hence the tolerance of 4.
    EXPECT_NEAR(qBlue(image.pixel(20, 99)), b, 4);
    EXPECT_EQ(qAlpha(image.pixel(20, 50)), 255);
}

} // namespace
