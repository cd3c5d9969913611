/*
 * Turns a constant table of glyph rows into Qt-typed records and answers lookups by row, by short
 * name or by detail name. The records are built once, on the first lookup, and all lookups then
 * hand out references or pointers into that one shared array. Note digits bypass the table, since
 * their code points are computed from face and digit. The font bytes take a separate path: the
 * resource is registered, its path is formed, and the file is read through that path.
 */
#include "Nvx4.Basic.CoreFont.h"

#include "MyUtils.Windows.h"

#include <array>

namespace {

// Plain pointers and floats keep the table constant data, with no QString constructed before the
// first lookup. The rows are filled by position, so the field order here must match the column
// order of the table.
struct TCoreFontRow {
    const char16_t* ShortName;
    const char16_t* DetailName;
    // Not a unique key: BoYin2 and BoYin-Down both use 0x002B with slightly different boxes, so a
    // code point alone does not identify a row.
    char16_t Unicode;
    // BoxY is the top edge and the box hangs down from it. ScriptVert has Y 708 and H 716, so it
    // spans -8 to 708.
    float BoxX, BoxY, BoxW, BoxH;
    // An anchor in the same units as the box, not an offset from its corner. Digit0 has (200, 0),
    // the middle of the bottom edge of its 400 wide box. It may lie outside the box, as in Return
    // with X -50.
    float RefX, RefY;
};

// The catalogue. tools/make_core_font.py reads this table to size the glyphs
// of the font, so the boxes here and the outlines in the font cannot drift.
// Columns: ShortName, DetailName, code point, black box X, Y, W, H, RefPt X, Y.
// CORE-GLYPH-TABLE-BEGIN
const TCoreFontRow CoreFontRows[CoreFontSymbolInfoCount] = {
    {u"ScriptVert", u"ScriptVert", 0xF011, -1, 708, 73, 716, -1, 708},  // 0
    {u"ScriptHorz", u"ScriptHorz", 0xF012, 0, 87, 713, 73, 0, 87},  // 1
    {u"ScriptDot", u"ScriptDot", 0xF013, 80, 423, 33, 42, 80, 423},  // 2
    {u"Digit0", u"Face0_Digit0", 0x0030, 0, 500, 400, 500, 200, 0},  // 3
    {u"Natural", u"变音记号-还原", 0x0021, 0, 500, 200, 593, 200, 204},  // 4
    {u"DunYin", u"顿音(Staccato)", 0x0024, 0, 500, 226, 318, 113, 182},  // 5
    {u"ZhongYin", u"重音(Accent)", 0x0025, 0, 500, 345, 264, 172, 236},  // 6
    {u"BaoChiYin", u"保持音(Tenuto)", 0x0026, 0, 500, 400, 50, 200, 450},  // 7
    {u"YanYin", u"延音(任意延长)(Fermata)", 0x0027, 0, 500, 450, 271, 225, 229},  // 8
    {u"BoYin", u"波音(Mordent)", 0x0028, 0, 500, 450, 186, 225, 314},  // 9
    {u"DunYin2", u"顿音2(空心)", 0x002A, 0, 500, 226, 318, 113, 182},  // 10
    {u"BoYin2", u"波音2(下波音)", 0x002B, 0, 500, 451, 186, 226, 314},  // 11
    {u"ChanYin", u"颤音(tr)", 0x0029, -12, 500, 500, 266, 238, 234},  // 12
    {u"BoYin-Down", u"下波音", 0x002B, 0, 500, 450, 186, 225, 314},  // 13
    {u"左括号", u"左圆括号(AccompMarkerStart)", 0x002D, 0, 500, 111, 500, 56, 250},  // 14
    {u"通用数字-0", u"通用数字0(Meter以及Tuplet)", 0x0054, 0, 500, 400, 400, 0, 500},  // 15
    {u"通用数字2-0", u"通用数字2-0(序号、Tempo等)", 0x005E, 0, 500, 400, 500, 0, 500},  // 16
    {u"调号-C", u"调号-C", 0x0068, 0, 500, 500, 500, 0, 500},  // 17
    {u"调号-1=", u"调号-1=", 0xF0A0, 0, 500, 1100, 500, 0, 500},  // 18
    {u"速度-J=(4th)", u"速度-J=(4th)", 0x007E, 0, 500, 1100, 500, 0, 500},  // 19
    {u"速度-J=(8th)", u"速度-J=(8th)", 0x0020, 0, 500, 1200, 500, 0, 500},  // 20
    {u"速度-J=(4thDot)", u"速度-J=(4thDot)", 0x00B6, 0, 500, 1300, 500, 0, 500},  // 21
    {u"速度-J=(2th)", u"速度-J=(2th)", 0x00B7, 0, 500, 1100, 500, 0, 500},  // 22
    {u"速度-J=(2thDot)", u"速度-J=(2thDot)", 0x00B9, 0, 500, 1300, 500, 0, 500},  // 23
    {u"拍号-自由节拍", u"拍号-自由节拍", 0x006F, 0, 500, 400, 500, 0, 500},  // 24
    {u"换气", u"换气", 0x002C, 0, 345, 264, 345, 132, 0},  // 25
    {u"力度-ppp", u"力度-ppp", 0x0075, 0, 436, 1197, 438, 598, -2},  // 26
    {u"力度-pp", u"力度-pp", 0x0076, 0, 436, 821, 438, 410, -2},  // 27
    {u"力度-p", u"力度-p", 0x0077, 20, 436, 445, 438, 242, -2},  // 28
    {u"力度-mp", u"力度-mp", 0x0078, 0, 436, 800, 438, 400, -2},  // 29
    {u"力度-mf", u"力度-mf", 0x0079, 0, 583, 800, 585, 417, -2},  // 30
    {u"力度-f", u"力度-f", 0x007A, 22, 603, 473, 598, 258, 5},  // 31
    {u"力度-ff", u"力度-ff", 0x007B, 30, 593, 801, 585, 430, 8},  // 32
    {u"力度-fff", u"力度-fff", 0x007C, 0, 583, 1087, 585, 544, -2},  // 33
    {u"反复-DS", u"反复-DS", 0x0070, 8, 363, 907, 366, 462, -3},  // 34
    {u"反复-DC", u"反复-DC", 0x0071, 1, 366, 926, 369, 464, -3},  // 35
    {u"反复-Fine", u"反复-Fine", 0x0072, 23, 355, 993, 356, 520, -1},  // 36
    {u"反复-Coda", u"反复-Coda", 0x0073, 0, 630, 551, 630, 276, 0},  // 37
    {u"反复-Segno", u"反复-Segno", 0x0074, 0, 537, 356, 537, 200, 0},  // 38
    {u"左圆括号", u"左圆括号(AccompStart)", 0x00A8, 0, 700, 155, 700, 78, 0},  // 39
    {u"右圆括号", u"右圆括号(AccompEnd)", 0x00A9, 0, 700, 155, 700, 78, 0},  // 40
    {u"上滑音(箭头)", u"上滑音(箭头)", 0x00A2, 0, 500, 233, 500, 116, 0},  // 41
    {u"下滑音(箭头)", u"下滑音(箭头)", 0x00A3, 0, 500, 233, 500, 116, 0},  // 42
    {u"上滑音(波浪线)", u"上滑音(波浪线)", 0x00A4, 0, 500, 252, 500, 126, 0},  // 43
    {u"下滑音(波浪线)", u"下滑音(波浪线)", 0x00A5, 0, 500, 252, 500, 126, 0},  // 44
    {u"微升", u"微升(向上箭头)", 0x00A6, 0, 500, 150, 500, 75, 0},  // 45
    {u"微降", u"微降(向下箭头)", 0x00A7, 0, 500, 150, 500, 75, 0},  // 46
    {u"Return", u"回车(Return)", 0x002F, 0, 286, 266, 286, -50, 50},  // 47
    {u"Return_Section", u"回车(Return),新Section", 0x00B8, 0, 441, 441, 441, -50, 100},  // 48
    {u"HuaKuoHao", u"连谱号-花括号(Brace)", 0x00A0, 0, 859, 141, 1000, 0, 859},  // 49
    {u"ZhenYin", u"震音", 0x00AF, 0, 500, 280, 324, 0, 338},  // 50
    {u"Wave_Vert", u"竖波浪线", 0x00B0, 0, 500, 125, 476, 125, 500},  // 51
    {u"Line_Vert", u"竖线", 0x00B1, 0, 500, 35, 500, 35, 500},  // 52
    {u"Wave_Horz", u"横波浪线", 0x00B2, 0, 500, 476, 125, 0, 375},  // 53
    {u"Wave2_Horz", u"横波浪线2-锯齿状", 0xF070, 0, 500, 320, 115, 0, 385},  // 54
    {u"Wave3_Horz", u"横波浪线3-锯齿2", 0xF071, 0, 500, 360, 296, 0, 204},  // 55
    {u"Wave4_Horz", u"横波浪线4-正弦", 0xF072, 0, 500, 406, 326, 0, 174},  // 56
    {u"Wave5_Horz", u"横波浪线4-半圆", 0xF073, 0, 500, 316, 148, 0, 352},  // 57
    {u"Line_Horz", u"横线", 0x00B3, 0, 500, 400, 35, 0, 500},  // 58
    {u"ring", u"圆圈", 0x00B4, 0, 500, 180, 180, 90, 410},  // 59
    {u"Circle", u"圆点", 0x00B5, 0, 500, 125, 125, 62, 438},  // 60
    {u"rit.", u"rit(渐慢)", 0xF05E, -29, 646, 764, 508, 308, 397},  // 61
    {u"重复-DS1", u"重复-DS1", 0xF040, 8, 363, 1153, 366, 584, -3},  // 62
    {u"重复-DS2", u"重复-DS2", 0xF041, 8, 363, 1153, 366, 584, -3},  // 63
    {u"重复-Segno1", u"重复-Segno1", 0xF042, 0, 537, 714, 537, 328, 0},  // 64
    {u"重复-Segno2", u"重复-Segno2", 0xF043, 0, 537, 714, 537, 328, 0},  // 65
    {u"重复-DS3", u"重复-DS3", 0xF044, 8, 363, 1232, 373, 624, -10},  // 66
    {u"重复-DS12", u"重复-DS12", 0xF045, 8, 363, 1615, 366, 816, -3},  // 67
    {u"重复-DS13", u"重复-DS13", 0xF046, 8, 363, 1615, 366, 816, -3},  // 68
    {u"重复-DS23", u"重复-DS23", 0xF047, 8, 363, 1615, 366, 816, -3},  // 69
    {u"重复-Segno3", u"重复-Segno3", 0xF048, 0, 537, 714, 537, 328, 0},  // 70
    {u"重复-Segno12", u"重复-Segno12", 0xF049, 0, 537, 1123, 537, 562, 0},  // 71
    {u"重复-Segno13", u"重复-Segno13", 0xF04A, 0, 537, 1123, 537, 562, 0},  // 72
    {u"重复-Segno23", u"重复-Segno23", 0xF04B, 0, 537, 1123, 537, 562, 0},  // 73
};
// CORE-GLYPH-TABLE-END

const std::array<TrecNvx4CoreFontSymbolInfoItem, CoreFontSymbolInfoCount>& Catalogue()
{
    // A function-local static is initialised on first use, exactly once even when threads race for
    // it. The array is const and lives until program exit, which is what lets the lookups return
    // addresses that callers may keep.
    static const auto items = [] {
        std::array<TrecNvx4CoreFontSymbolInfoItem, CoreFontSymbolInfoCount> a;
        for (int32_t i = 0; i < CoreFontSymbolInfoCount; ++i) {
            const TCoreFontRow& r = CoreFontRows[i];
            // fromUtf16 without a length reads up to the terminating zero, which the u"" literals
            // supply. A table with fewer rows than CoreFontSymbolInfoCount would still compile,
            // leaving null names in the last entries.
            a[i].ShortName = QString::fromUtf16(r.ShortName);
            a[i].DetailName = QString::fromUtf16(r.DetailName);
            a[i].Unicode = r.Unicode;
            // Copied without flipping the axis, so the rectangle's Y stays the top edge with Y
            // growing upwards.
            a[i].BlackBox = TGPRectF(r.BoxX, r.BoxY, r.BoxW, r.BoxH);
            a[i].RefPt = TGPPointF(r.RefX, r.RefY);
        }
        return a;
    }();
    return items;
}

} // namespace

const TrecNvx4CoreFontSymbolInfoItem& CoreFont_GetSymbolInfoItem(int32_t ARow)
{
    // The caller must guarantee 0 to 73. The assertion disappears in builds that disable Q_ASSERT,
    // and the array index below is not checked.
    Q_ASSERT(ARow >= 0 && ARow < CoreFontSymbolInfoCount);
    return Catalogue()[ARow];
}

// Scans linearly with an exact, case-sensitive comparison, so "Natural" gives 4 and "natural"
// gives -1. If a name were repeated, the first row would win.
int32_t CoreFont_IndexOfShortName(const QString& AShortName)
{
    for (int32_t i = 0; i < CoreFontSymbolInfoCount; ++i)
        if (Catalogue()[i].ShortName == AShortName)
            return i;
    return -1;
}

PNvx4CoreFontSymbolInfoItem CoreFont_GetSymbolInfoPtr(const QString& AShortName)
{
    const int32_t i = CoreFont_IndexOfShortName(AShortName);
    // The -1 must be caught before indexing. The pointer refers to the shared array, so callers
    // must not delete it.
    return i < 0 ? nullptr : &Catalogue()[i];
}

PNvx4CoreFontSymbolInfoItem CoreFont_GetSymbolInfoPtr_ByDetailName(const QString& ADetailName)
{
    // Iterating by reference matters here: with a copy, the returned address would die with the
    // loop.
    for (const auto& item : Catalogue())
        if (item.DetailName == ADetailName)
            return &item;
    return nullptr;
}

char16_t CoreFont_GetNoteDigitUnicode(int32_t AFace, int32_t ADigit)
{
    // A face or digit outside the font's sets must draw nothing rather than
    // reach a glyph of another face.
    if (AFace < 0 || AFace >= CoreFontDigitFaceCount || ADigit < 0 || ADigit >= CoreFontDigitsPerFace)
        return 0;
    // Faces 0 to 3 fill 0x30 to 0x53 without gaps. Continuing the same formula for face 4 would
    // start at 0x54, which the table already gives to 通用数字-0, hence the second block.
    if (AFace < 4)
        return static_cast<char16_t>(CoreFontUnicode_Digit0_Face0 + CoreFontDigitsPerFace * AFace + ADigit);
    // Faces are renumbered from 4 so that the block starts at its base. Face 5, digit 2 gives
    // 0x2600 + 9 * 1 + 2 = 0x260B.
    return static_cast<char16_t>(CoreFontUnicode_Digit0_Other1 + CoreFontDigitsPerFace * (AFace - 4) + ADigit);
}

// The resource is compiled into a static library; naming its initialiser here
// makes the linker keep it in every program that reads the font.
void CoreFont_RegisterResource()
{
    // The static initialiser runs the registration once, so repeated calls cost next to nothing.
    // Q_INIT_RESOURCE must not be used inside a namespace, so this function has to stay outside
    // the anonymous one above.
    static const bool done = [] {
        Q_INIT_RESOURCE(CoreFontResources);
        return true;
    }();
    (void)done;
}

QString CoreFont_ResourcePath()
{
    // Registering here means that whoever obtains the path can open it without a separate call.
    CoreFont_RegisterResource();
    return QStringLiteral(":/") + QString::fromUtf16(CoreFontResourceName);
}

// Nothing is cached: each call reads the whole font again, so a caller that needs the bytes
// repeatedly should keep them.
QByteArray CoreFont_LoadFontData()
{
    QByteArray bytes;
    ReadWholeFile(CoreFont_ResourcePath(), bytes);
    return bytes;
}
