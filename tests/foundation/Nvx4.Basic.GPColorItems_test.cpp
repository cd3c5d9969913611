/*
 * Checks the shared colour table through its free functions: the complete order after
 * GPColorItems_Init(true), then index, colour and text lookups after GPColorItems_Init(false).
 * Both tests call Init first, because the table is program-wide state and its order decides what
 * an index means. The second test ends by sorting again, so it leaves the sorted order behind for
 * whatever runs next in the process.
 */
#include "Nvx4.Basic.GPColorItems.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(GPColorItemsTest, SortedPaletteRunsByHueThenSaturation)
{
    GPColorItems_Init(true);
    ASSERT_EQ(GPColorItems_GetCount(), GPColorItemCount);
    // The whole order, greys included: the palette users know.
    const QStringList expected = QStringLiteral(
        "RosyBrown IndianRed Brown Firebrick LightCoral DarkRed Red Snow Maroon Salmon MistyRose Tomato DarkSalmon "
        "OrangeRed Coral LightSalmon Sienna SeaShell Chocolate SaddleBrown SandyBrown PeachPuff Peru Linen Bisque "
        "DarkOrange Tan BurlyWood AntiqueWhite NavajoWhite BlanchedAlmond Moccasin PapayaWhip Wheat OldLace Orange "
        "FloralWhite DarkGoldenrod Goldenrod Cornsilk Gold PaleGoldenrod Khaki LemonChiffon DarkKhaki Beige "
        "LightGoldenrodYellow Ivory Yellow LightYellow Olive OliveDrab YellowGreen DarkOliveGreen GreenYellow "
        "Chartreuse LawnGreen DarkSeaGreen ForestGreen LimeGreen LightGreen PaleGreen Lime DarkGreen Green Honeydew "
        "MediumSeaGreen SeaGreen MintCream SpringGreen MediumSpringGreen MediumAquamarine Aquamarine Turquoise "
        "LightSeaGreen MediumTurquoise DarkSlateGray PaleTurquoise LightCyan Azure Teal DarkCyan Aqua Cyan "
        "CadetBlue DarkTurquoise PowderBlue LightBlue DeepSkyBlue SkyBlue LightSkyBlue SteelBlue AliceBlue "
        "SlateGray LightSlateGray DodgerBlue LightSteelBlue CornflowerBlue RoyalBlue WhiteSmoke DimGray DarkGray "
        "LightGray Black Gainsboro Gray White Silver MidnightBlue Lavender Blue DarkBlue Navy GhostWhite MediumBlue "
        "DarkSlateBlue SlateBlue MediumSlateBlue MediumPurple BlueViolet Indigo DarkOrchid DarkViolet MediumOrchid "
        "Thistle Plum Violet Fuchsia Magenta Purple DarkMagenta Orchid MediumVioletRed DeepPink HotPink "
        "PaleVioletRed LavenderBlush Crimson Pink LightPink").split(u' ');
    // Stops before the loop if list and table differ in length, since expected[i] is read up to
    // GPColorItemCount.
    ASSERT_EQ(expected.size(), GPColorItemCount);
    for (int32_t i = 0; i < GPColorItemCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GPColorItems_GetItem(i)->Name, expected[i]);
    }
}

TEST(GPColorItemsTest, LookupsAndInfoText)
{
    GPColorItems_Init(false);
    EXPECT_EQ(GPColorItems_GetItem(0)->Name, QStringLiteral("AliceBlue"));
    EXPECT_EQ(GPColorItems_GetColor(0), 0xFFF0F8FFu);
    // An index on either side of the range, -1 or GPColorItemCount, gives opaque black as a
    // colour, while the item lookup gives null.
    EXPECT_EQ(GPColorItems_GetColor(-1), 0xFF000000u);
    EXPECT_EQ(GPColorItems_GetColor(GPColorItemCount), 0xFF000000u);
    EXPECT_EQ(GPColorItems_GetItem(GPColorItemCount), nullptr);
    // Aqua and Cyan share a value: the first one is found.
    EXPECT_EQ(GPColorItems_GetItem(GPColorItems_IndexOfColor(0xFF00FFFF))->Name, QStringLiteral("Aqua"));
    EXPECT_EQ(GPColorItems_IndexOfColor(0xFF123456), -1);
    const int32_t red = GPColorItems_IndexOfColor(0xFFFF0000);
    // Pure red has hue 0, full saturation and half lightness, so 240 and 120 show a scale on which
    // 240 is full; hue is padded to three digits.
    EXPECT_EQ(GPColorItems_GetItem(red)->GetInfoStr(), QStringLiteral("Red, RGB=$FF0000, HSL=000,240,120"));
    GPColorItems_Init(true);
}

} // namespace
