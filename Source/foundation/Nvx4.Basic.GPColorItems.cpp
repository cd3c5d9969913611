/*
 * Holds the palette of named colours that a user can choose from. GPColorItems_Init copies a
 * constant table into one shared vector and, if asked, sorts it by hue and saturation with its own
 * quicksort. The other functions only read that vector, so they find an empty palette until
 * GPColorItems_Init has run. An index is a position in the current order, so the same index can
 * mean another colour depending on whether the palette was sorted.
 */
#include "Nvx4.Basic.GPColorItems.h"

#include "MyUtils.GDIPlus.Common.h"

#include <iterator>
#include <utility>
#include <vector>

namespace {

// Plain literals keep the table constexpr; GPColorItems_Init turns the names into QString.
struct TNamedColor {
    const char* Name;
    uint32_t ColorValue;
};

// Alphabetical, as the palette starts before it is sorted.
constexpr TNamedColor NamedColors[] = {
    {"AliceBlue", 0xFFF0F8FF}, {"AntiqueWhite", 0xFFFAEBD7}, {"Aqua", 0xFF00FFFF}, {"Aquamarine", 0xFF7FFFD4},
    {"Azure", 0xFFF0FFFF}, {"Beige", 0xFFF5F5DC}, {"Bisque", 0xFFFFE4C4}, {"Black", 0xFF000000},
    {"BlanchedAlmond", 0xFFFFEBCD}, {"Blue", 0xFF0000FF}, {"BlueViolet", 0xFF8A2BE2}, {"Brown", 0xFFA52A2A},
    {"BurlyWood", 0xFFDEB887}, {"CadetBlue", 0xFF5F9EA0}, {"Chartreuse", 0xFF7FFF00}, {"Chocolate", 0xFFD2691E},
    {"Coral", 0xFFFF7F50}, {"CornflowerBlue", 0xFF6495ED}, {"Cornsilk", 0xFFFFF8DC}, {"Crimson", 0xFFDC143C},
    {"Cyan", 0xFF00FFFF}, {"DarkBlue", 0xFF00008B}, {"DarkCyan", 0xFF008B8B}, {"DarkGoldenrod", 0xFFB8860B},
    {"DarkGray", 0xFFA9A9A9}, {"DarkGreen", 0xFF006400}, {"DarkKhaki", 0xFFBDB76B}, {"DarkMagenta", 0xFF8B008B},
    {"DarkOliveGreen", 0xFF556B2F}, {"DarkOrange", 0xFFFF8C00}, {"DarkOrchid", 0xFF9932CC}, {"DarkRed", 0xFF8B0000},
    {"DarkSalmon", 0xFFE9967A}, {"DarkSeaGreen", 0xFF8FBC8F}, {"DarkSlateBlue", 0xFF483D8B},
    {"DarkSlateGray", 0xFF2F4F4F}, {"DarkTurquoise", 0xFF00CED1}, {"DarkViolet", 0xFF9400D3},
    {"DeepPink", 0xFFFF1493}, {"DeepSkyBlue", 0xFF00BFFF}, {"DimGray", 0xFF696969}, {"DodgerBlue", 0xFF1E90FF},
    {"Firebrick", 0xFFB22222}, {"FloralWhite", 0xFFFFFAF0}, {"ForestGreen", 0xFF228B22}, {"Fuchsia", 0xFFFF00FF},
    {"Gainsboro", 0xFFDCDCDC}, {"GhostWhite", 0xFFF8F8FF}, {"Gold", 0xFFFFD700}, {"Goldenrod", 0xFFDAA520},
    {"Gray", 0xFF808080}, {"Green", 0xFF008000}, {"GreenYellow", 0xFFADFF2F}, {"Honeydew", 0xFFF0FFF0},
    {"HotPink", 0xFFFF69B4}, {"IndianRed", 0xFFCD5C5C}, {"Indigo", 0xFF4B0082}, {"Ivory", 0xFFFFFFF0},
    {"Khaki", 0xFFF0E68C}, {"Lavender", 0xFFE6E6FA}, {"LavenderBlush", 0xFFFFF0F5}, {"LawnGreen", 0xFF7CFC00},
    {"LemonChiffon", 0xFFFFFACD}, {"LightBlue", 0xFFADD8E6}, {"LightCoral", 0xFFF08080}, {"LightCyan", 0xFFE0FFFF},
    {"LightGoldenrodYellow", 0xFFFAFAD2}, {"LightGray", 0xFFD3D3D3}, {"LightGreen", 0xFF90EE90},
    {"LightPink", 0xFFFFB6C1}, {"LightSalmon", 0xFFFFA07A}, {"LightSeaGreen", 0xFF20B2AA},
    {"LightSkyBlue", 0xFF87CEFA}, {"LightSlateGray", 0xFF778899}, {"LightSteelBlue", 0xFFB0C4DE},
    {"LightYellow", 0xFFFFFFE0}, {"Lime", 0xFF00FF00}, {"LimeGreen", 0xFF32CD32}, {"Linen", 0xFFFAF0E6},
    {"Magenta", 0xFFFF00FF}, {"Maroon", 0xFF800000}, {"MediumAquamarine", 0xFF66CDAA}, {"MediumBlue", 0xFF0000CD},
    {"MediumOrchid", 0xFFBA55D3}, {"MediumPurple", 0xFF9370DB}, {"MediumSeaGreen", 0xFF3CB371},
    {"MediumSlateBlue", 0xFF7B68EE}, {"MediumSpringGreen", 0xFF00FA9A}, {"MediumTurquoise", 0xFF48D1CC},
    {"MediumVioletRed", 0xFFC71585}, {"MidnightBlue", 0xFF191970}, {"MintCream", 0xFFF5FFFA},
    {"MistyRose", 0xFFFFE4E1}, {"Moccasin", 0xFFFFE4B5}, {"NavajoWhite", 0xFFFFDEAD}, {"Navy", 0xFF000080},
    {"OldLace", 0xFFFDF5E6}, {"Olive", 0xFF808000}, {"OliveDrab", 0xFF6B8E23}, {"Orange", 0xFFFFA500},
    {"OrangeRed", 0xFFFF4500}, {"Orchid", 0xFFDA70D6}, {"PaleGoldenrod", 0xFFEEE8AA}, {"PaleGreen", 0xFF98FB98},
    {"PaleTurquoise", 0xFFAFEEEE}, {"PaleVioletRed", 0xFFDB7093}, {"PapayaWhip", 0xFFFFEFD5},
    {"PeachPuff", 0xFFFFDAB9}, {"Peru", 0xFFCD853F}, {"Pink", 0xFFFFC0CB}, {"Plum", 0xFFDDA0DD},
    {"PowderBlue", 0xFFB0E0E6}, {"Purple", 0xFF800080}, {"Red", 0xFFFF0000}, {"RosyBrown", 0xFFBC8F8F},
    {"RoyalBlue", 0xFF4169E1}, {"SaddleBrown", 0xFF8B4513}, {"Salmon", 0xFFFA8072}, {"SandyBrown", 0xFFF4A460},
    {"SeaGreen", 0xFF2E8B57}, {"SeaShell", 0xFFFFF5EE}, {"Sienna", 0xFFA0522D}, {"Silver", 0xFFC0C0C0},
    {"SkyBlue", 0xFF87CEEB}, {"SlateBlue", 0xFF6A5ACD}, {"SlateGray", 0xFF708090}, {"Snow", 0xFFFFFAFA},
    {"SpringGreen", 0xFF00FF7F}, {"SteelBlue", 0xFF4682B4}, {"Tan", 0xFFD2B48C}, {"Teal", 0xFF008080},
    {"Thistle", 0xFFD8BFD8}, {"Tomato", 0xFFFF6347}, {"Turquoise", 0xFF40E0D0}, {"Violet", 0xFFEE82EE},
    {"Wheat", 0xFFF5DEB3}, {"White", 0xFFFFFFFF}, {"WhiteSmoke", 0xFFF5F5F5}, {"Yellow", 0xFFFFFF00},
    {"YellowGreen", 0xFF9ACD32},
};
// Ties the table to the count in the header: adding or removing a colour without changing
// GPColorItemCount stops the build.
static_assert(std::size(NamedColors) == GPColorItemCount);

// The one palette all functions share, created empty on first use.
std::vector<TrecNvx5GPColorItem>& GPColorItems()
{
    static std::vector<TrecNvx5GPColorItem> items;
    return items;
}

// Splits off the three channels and ignores alpha: 0xFF6495ED gives 0x64, 0x95 and 0xED. The
// lightness is computed but dropped, so colours that differ only in it compare as equal.
void GetHueAndSaturation(TGPColor AColor, int32_t& h, int32_t& s)
{
    int32_t l = 0;
    TQkGDIPlusCommon::RGB2HSL((AColor >> 16) & 0xFF, (AColor >> 8) & 0xFF, AColor & 0xFF, h, s, l);
}

// Negative when A comes first, 0 for a tie. Saturation decides only between equal hues. Both
// values are small, so the subtraction cannot overflow. Aqua and Cyan have the same value and
// therefore always tie.
int32_t CompareByHueAndSaturation(const TrecNvx5GPColorItem& A, const TrecNvx5GPColorItem& B)
{
    int32_t ha = 0, sa = 0, hb = 0, sb = 0;
    GetHueAndSaturation(A.ColorValue, ha, sa);
    GetHueAndSaturation(B.ColorValue, hb, sb);
    return ha != hb ? ha - hb : sa - sb;
}

// A quicksort around the middle element. Colours of equal hue and saturation
// (the greys) end up in the order this exact algorithm leaves them, which is
// the palette order users know, so no library sort stands in for it.
void QuickSort(std::vector<TrecNvx5GPColorItem>& A, int32_t L, int32_t R)
{
    // Declared outside the loop because the closing condition reads it.
    int32_t i = L;
    do {
        i = L;
        int32_t j = R;
        // p is the position of the pivot and not a copy of it, so it has to follow when the pivot
        // is moved. For 0 to 139 it starts at 69.
        int32_t p = (L + R) / 2;
        do {
            // The strict comparison stops at elements equal to the pivot, the pivot included, so
            // the first scans cannot run out of the part.
            while (CompareByHueAndSaturation(A[i], A[p]) < 0)
                ++i;
            while (CompareByHueAndSaturation(A[j], A[p]) > 0)
                --j;
            if (i <= j) {
                // When both scans meet on one element there is nothing to swap, but i and j must
                // still step past each other to end the loop.
                if (i != j)
                    std::swap(A[i], A[j]);
                // The swap may have moved the pivot itself. With i = 2, j = 5 and p = 5 it now
                // stands at 2, so p becomes 2; otherwise the next scans would compare with a
                // different colour.
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // Here j is below i, and the left part runs from L to j. It is sorted by recursion, and a
        // part of one element needs no call.
        if (L < j)
            QuickSort(A, L, j);
        // The right part, from i to R, is handled by the next round of the outer loop instead of a
        // second recursion.
        L = i;
    } while (i < R);
}

} // namespace

// Only the name and the ", " between the parts are added here; the rest of the text comes from the
// two helpers.
QString TrecNvx5GPColorItem::GetInfoStr() const
{
    return Name + QStringLiteral(", ") + TQkGDIPlusCommon::GPColorToHexStr(ColorValue, false, true) +
           QStringLiteral(", ") + TQkGDIPlusCommon::GPColorToHSLStr(ColorValue);
}

void GPColorItems_Init(bool bSort)
{
    std::vector<TrecNvx5GPColorItem>& items = GPColorItems();
    // Emptying first makes a second call refill the palette instead of doubling it. It also ends
    // the life of the items, so pointers from GPColorItems_GetItem must not be kept across a call.
    items.clear();
    items.reserve(GPColorItemCount);
    for (const TNamedColor& c : NamedColors)
        items.push_back({QString::fromLatin1(c.Name), c.ColorValue});
    // QuickSort takes the index of the last item, not the count, hence the - 1.
    if (bSort && items.size() > 1)
        QuickSort(items, 0, static_cast<int32_t>(items.size()) - 1);
}

int32_t GPColorItems_GetCount() { return static_cast<int32_t>(GPColorItems().size()); }

// The pointer leads into the shared vector and is valid until the next GPColorItems_Init. The
// range test also covers the unfilled palette, where the count is 0.
const TrecNvx5GPColorItem* GPColorItems_GetItem(int32_t AIndex)
{
    return AIndex >= 0 && AIndex < GPColorItems_GetCount() ? &GPColorItems()[AIndex] : nullptr;
}

TGPColor GPColorItems_GetColor(int32_t AIndex)
{
    const TrecNvx5GPColorItem* item = GPColorItems_GetItem(AIndex);
    // The fallback covers every index without an item, so a caller can pass on a -1 from
    // GPColorItems_IndexOfColor.
    return item ? item->GetGpColor() : 0xFF000000;
}

// All 32 bits are compared, so 0x006495ED does not find CornflowerBlue. Some values have two
// names, such as Aqua and Cyan; the one standing first is found, which in the unsorted palette is
// Aqua at 2. The index of a chosen colour may therefore not come back from its value.
int32_t GPColorItems_IndexOfColor(TGPColor AColor)
{
    for (int32_t i = 0; i < GPColorItems_GetCount(); ++i)
        if (GPColorItems()[i].ColorValue == AColor)
            return i;
    return -1;
}
