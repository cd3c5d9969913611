/*
 * Checks that the compiled-in core font and the symbol catalogue describing it agree with each
 * other. The font tests share one raw font, loaded once for the suite, and reach outlines through
 * a code point to glyph index lookup. Outline boxes are turned to y-up design units so that they
 * can be compared directly with the catalogue's black boxes, mostly within one unit. The catalogue
 * tests at the end need no font: they pin row positions, names, lookups and the code points
 * computed for note digits.
 */
#include "Nvx4.Basic.CoreFont.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// The committed core font at 1000 pixels per em, so one pixel is one design
// unit. QRawFont never falls back to another font: a missing glyph is missing.
class CoreFontFileTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests share the same font object and
    // must only read it.
    static void SetUpTestSuite()
    {
        FontData = new QByteArray(CoreFont_LoadFontData());
        // Hinting would shift outline points to the pixel grid, and the box comparisons below
        // tolerate only one unit.
        Font = new QRawFont(*FontData, 1000, QFont::PreferNoHinting);
    }
    static void TearDownTestSuite()
    {
        delete Font;
        delete FontData;
    }

    // Returns 0 both for an empty lookup result and for a code point the font lacks, since glyph 0
    // is the missing-glyph entry. Going through fromUcs4 also lets code points above U+FFFF work,
    // as they become surrogate pairs.
    static quint32 GlyphIndex(char32_t ACode)
    {
        const QList<quint32> idx = Font->glyphIndexesForString(QString::fromUcs4(&ACode, 1));
        return idx.isEmpty() ? 0 : idx.first();
    }
    // The ink box in design units with y growing upwards.
    static QRectF InkBox(char32_t ACode)
    {
        // Flattened outline: its box is the ink box, whatever the curves' control points do.
        const QRectF r = Font->pathForGlyph(GlyphIndex(ACode)).toFillPolygon().boundingRect();
        // The flip swaps the meaning of the edges: in the result top() is the lower ink edge and
        // bottom() the upper one. A glyph from y = -500 to 0 in Qt's y-down outline becomes top()
        // = 0 and bottom() = 500.
        return QRectF(r.left(), -r.bottom(), r.width(), r.height());
    }
    // Needs an outline as well as a glyph index, so a mapped but empty glyph, such as an ordinary
    // space, counts as not visible.
    static bool HasVisibleGlyph(char32_t ACode)
    {
        const quint32 g = GlyphIndex(ACode);
        return g != 0 && !Font->pathForGlyph(g).isEmpty();
    }
    // Font tables are big-endian whatever the host is. There is no bounds check, so callers must
    // first make sure that the table holds AOffset + 2 bytes.
    static int Int16At(const QByteArray& ATable, int AOffset)
    {
        return qFromBigEndian<qint16>(ATable.constData() + AOffset);
    }

    static QByteArray* FontData;
    static QRawFont* Font;
};

QByteArray* CoreFontFileTest::FontData = nullptr;
QRawFont* CoreFontFileTest::Font = nullptr;

// Both ends are inclusive; a single code point has First equal to Last.
struct TRun {
    char32_t First;
    char32_t Last;
};

// Every code point that the program draws from the core font.
const std::vector<TRun>& RequiredRuns()
{
    // Runs may overlap. U+F008, for example, is listed alone and again inside F000..F010, so if it
    // were missing it would be reported twice.
    static const std::vector<TRun> runs = {
        {0x0020, 0x002D}, {0x002F, 0x007C}, {0x007E, 0x007E}, // catalogue, digits of faces 0..3, letters
        {0x00A0, 0x00A0}, {0x00A2, 0x00A9}, {0x00AF, 0x00B9},
        {0x2600, 0x2623},                                     // digits of faces 4..7
        {0xF008, 0xF008}, {0xF00C, 0xF00E}, {0xF011, 0xF013}, {0xF02C, 0xF02C},
        {0xF040, 0xF04B}, {0xF05E, 0xF05E}, {0xF062, 0xF063}, {0xF070, 0xF073},
        {0xF0A0, 0xF0A6},                                     // "1=" .. "7="
        {0xF0D4, 0xF0D4}, {0xF148, 0xF14E}, {0xF20B, 0xF20B}, {0xF20D, 0xF20D},
        {0xF250, 0xF253}, {0xF523, 0xF523},
        {0xF70D, 0xF72A},                                     // chord-name keys
        {0xF780, 0xF7DD},                                     // chord text range "!" .. "~"
        // the extend-symbol palette runs
        {0xF000, 0xF010}, {0xF020, 0xF02C}, {0xF030, 0xF03E}, {0xF040, 0xF04D},
        {0xF050, 0xF05E}, {0xF060, 0xF06F}, {0xF080, 0xF096},
        {0xF0B0, 0xF0BD}, {0xF0C0, 0xF0CF}, {0xF0D0, 0xF0E6},
        {0xF0F0, 0xF0FE}, {0xF100, 0xF11F}, {0xF120, 0xF12D}, {0xF130, 0xF13D}, {0xF13F, 0xF147},
        {0xF240, 0xF241}, {0xF580, 0xF5A2}, {0xF150, 0xF181}, {0xF182, 0xF187}, {0xF190, 0xF1EB},
        {0xF200, 0xF22A}, {0xF300, 0xF31B}, {0xF341, 0xF349}, {0xF500, 0xF53E}, {0xF480, 0xF4D7},
        {0xF600, 0xF6DB}, {0xF5C0, 0xF5F9},
    };
    return runs;
}

TEST_F(CoreFontFileTest, LoadsFromTheCompiledInResourceWithItsMetrics)
{
    ASSERT_FALSE(FontData->isEmpty());
    ASSERT_TRUE(Font->isValid());
    EXPECT_EQ(Font->unitsPerEm(), 1000);
    EXPECT_NEAR(Font->ascent(), 500, 0.5);

    // The cell top must lie 500 units above y = 0 whichever table a
    // renderer reads.
    const QByteArray hhea = Font->fontTable("hhea");
    const QByteArray os2 = Font->fontTable("OS/2");
    // These sizes guard the raw reads below; the furthest one takes bytes 74 and 75 of OS/2.
    // ASSERT stops the test before a short table could be read past its end.
    ASSERT_GE(hhea.size(), 36);
    ASSERT_GE(os2.size(), 78);
    EXPECT_EQ(Int16At(hhea, 4), 500);                                         // ascender
    EXPECT_EQ(Int16At(os2, 68), 500);                                         // sTypoAscender
    // This field is unsigned in the table, hence the direct read instead of Int16At.
    EXPECT_EQ(qFromBigEndian<quint16>(os2.constData() + 74), 500);            // usWinAscent
}

TEST_F(CoreFontFileTest, HasAVisibleGlyphAtEveryRequiredCodePoint)
{
    // Gaps are collected first and reported one by one, so a single run lists all of them instead
    // of stopping at the first.
    std::vector<char32_t> missing;
    for (const TRun& run : RequiredRuns())
        for (char32_t c = run.First; c <= run.Last; ++c)
            if (!HasVisibleGlyph(c))
                missing.push_back(c);
    // Catalogue rows are checked by their own code points, so a new row is covered even when
    // RequiredRuns does not mention it.
    for (int32_t i = 0; i < CoreFontSymbolInfoCount; ++i)
        if (!HasVisibleGlyph(CoreFont_GetSymbolInfoItem(i).Unicode))
            missing.push_back(CoreFont_GetSymbolInfoItem(i).Unicode);
    for (char32_t c : missing)
        ADD_FAILURE() << "no glyph at U+" << std::hex << std::uppercase << static_cast<uint32_t>(c);
    // The two blanks of Latin-1 are glyphs of their own here, not spaces.
    EXPECT_TRUE(HasVisibleGlyph(0x0020));
    EXPECT_TRUE(HasVisibleGlyph(0x00A0));
    // Code points outside the font stay missing (no fallback).
    EXPECT_EQ(GlyphIndex(0x4E2D), 0u);
}

TEST_F(CoreFontFileTest, EveryCatalogueGlyphFillsItsBlackBox)
{
    for (int32_t i = 0; i < CoreFontSymbolInfoCount; ++i) {
        const TrecNvx4CoreFontSymbolInfoItem& item = CoreFont_GetSymbolInfoItem(i);
        const QRectF ink = InkBox(item.Unicode);
        // Y is the top edge and the box extends downwards from it: Y = 500 with Height = 500 would
        // mean ink from 0 to 500.
        const TGPRectF& bb = item.BlackBox;
        SCOPED_TRACE(item.ShortName.toStdString());
        EXPECT_NEAR(ink.left(), bb.X, 1.0);
        EXPECT_NEAR(ink.right(), bb.X + bb.Width, 1.0);
        EXPECT_NEAR(ink.bottom(), bb.Y, 1.0);              // top (y up)
        EXPECT_NEAR(ink.top(), bb.Y - bb.Height, 1.0);     // bottom
    }
}

TEST_F(CoreFontFileTest, DigitsOfEveryFaceStandInTheDigitCell)
{
    std::vector<QPainterPath> twos;
    for (int32_t face = 0; face < CoreFontDigitFaceCount; ++face) {
        // The limits start reversed, so the first digit replaces both.
        double bottom = 1e9, top = -1e9;
        for (int32_t d = 0; d < CoreFontDigitsPerFace; ++d) {
            const char16_t c = CoreFont_GetNoteDigitUnicode(face, d);
            SCOPED_TRACE(testing::Message() << "face " << face << " digit " << d);
            ASSERT_TRUE(HasVisibleGlyph(c));
            const QRectF ink = InkBox(c);
            EXPECT_GE(ink.left(), -1.0);
            EXPECT_LE(ink.right(), 401.0);
            EXPECT_GE(ink.top(), -1.0);
            EXPECT_LE(ink.bottom(), 501.0);
            // A single digit may begin up to 40 units above the baseline, but the lowest and
            // highest ink of the whole face must reach 0 and 500 within one unit.
            EXPECT_LT(ink.top(), 40.0) << "a digit stands on the baseline";
            bottom = std::min(bottom, ink.top());
            top = std::max(top, ink.bottom());
        }
        EXPECT_NEAR(bottom, 0.0, 1.0);
        EXPECT_NEAR(top, 500.0, 1.0);
        twos.push_back(Font->pathForGlyph(GlyphIndex(CoreFont_GetNoteDigitUnicode(face, 2))));
    }
    // Starting b at a + 1 compares each pair once and no face with itself. The digit 2 stands for
    // its face, so two faces with the same outline for it fail here.
    for (size_t a = 0; a < twos.size(); ++a)
        for (size_t b = a + 1; b < twos.size(); ++b)
            EXPECT_FALSE(twos[a] == twos[b]) << "faces " << a << " and " << b << " look the same";
}

TEST_F(CoreFontFileTest, AccidentalsFitTheNaturalBox)
{
    const TGPRectF& bb = CoreFont_GetSymbolInfoPtr("Natural")->BlackBox;
    for (char16_t c : {CoreFontUnicode_Natural, CoreFontUnicode_Sharp, CoreFontUnicode_Flat}) {
        const QRectF ink = InkBox(c);
        EXPECT_GE(ink.left(), bb.X - 1);
        EXPECT_LE(ink.right(), bb.X + bb.Width + 1);
        EXPECT_LE(ink.bottom(), bb.Y + 1);
        EXPECT_GE(ink.top(), bb.Y - bb.Height - 1);
        // The limits above would also accept a tiny glyph; this one makes each accidental nearly
        // fill the height of the box.
        EXPECT_GT(ink.height(), 0.9 * bb.Height);
    }
}

TEST_F(CoreFontFileTest, ConsecutiveGlyphRowsShareTheirRowsCell)
{
    // "row + n" glyphs are drawn with the row's black box: they must not
    // stick out of it.
    struct TRowRun {
        const char* ShortName;
        int Count;
    };
    // Count includes the row's own glyph, so a count of 10 covers offsets 0 to 9. The names go
    // through fromUtf8 because they contain non-ASCII characters.
    for (const TRowRun& r : {TRowRun{"通用数字-0", 10}, TRowRun{"通用数字2-0", 10}, TRowRun{"调号-C", 7}}) {
        const TrecNvx4CoreFontSymbolInfoItem* row = CoreFont_GetSymbolInfoPtr(QString::fromUtf8(r.ShortName));
        ASSERT_NE(row, nullptr);
        for (int n = 0; n < r.Count; ++n) {
            const QRectF ink = InkBox(row->Unicode + n);
            SCOPED_TRACE(testing::Message() << r.ShortName << " + " << n);
            // Only overshoot is an error here; a glyph narrower or lower than the row's box
            // passes, unlike in the exact check of catalogue rows.
            EXPECT_GE(ink.left(), row->BlackBox.X - 1);
            EXPECT_LE(ink.right(), row->BlackBox.X + row->BlackBox.Width + 1);
            EXPECT_LE(ink.bottom(), row->BlackBox.Y + 1);
            EXPECT_GE(ink.top(), row->BlackBox.Y - row->BlackBox.Height - 1);
        }
    }
}

TEST(CoreFontCatalogueTest, RowsAreFoundByTheirNames)
{
    // Fixed indexes pin the order of the rows: inserting a row ahead of one of these shifts it and
    // fails the test.
    EXPECT_EQ(CoreFont_GetSymbolInfoItem(0).ShortName, "ScriptVert");
    EXPECT_EQ(CoreFont_GetSymbolInfoItem(73).ShortName, QString::fromUtf8("重复-Segno23"));
    EXPECT_EQ(CoreFont_IndexOfShortName("Digit0"), 3);
    EXPECT_EQ(CoreFont_IndexOfShortName("NoSuchGlyph"), -1);
    EXPECT_EQ(CoreFont_GetSymbolInfoPtr("NoSuchGlyph"), nullptr);

    const auto* brace = CoreFont_GetSymbolInfoPtr("HuaKuoHao");
    ASSERT_NE(brace, nullptr);
    // The brace sits on the no-break space's code point, which is why U+00A0 must have visible ink
    // in the font test.
    EXPECT_EQ(brace->Unicode, 0x00A0);
    EXPECT_EQ(brace->BlackBox.Height, 1000);
    EXPECT_EQ(brace->RefPt.Y, 859);

    const auto* wave = CoreFont_GetSymbolInfoPtr_ByDetailName(QString::fromUtf8("横波浪线"));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->ShortName, "Wave_Horz");
    // The two lower mordents share one glyph.
    EXPECT_EQ(CoreFont_GetSymbolInfoPtr("BoYin2")->Unicode, CoreFont_GetSymbolInfoPtr("BoYin-Down")->Unicode);

    // The set drops duplicates, so its size matches the row count only if no two rows share a
    // short name. A lookup by name could otherwise reach just one of them.
    std::set<QString> names;
    for (int32_t i = 0; i < CoreFontSymbolInfoCount; ++i)
        names.insert(CoreFont_GetSymbolInfoItem(i).ShortName);
    EXPECT_EQ(names.size(), static_cast<size_t>(CoreFontSymbolInfoCount));
}

TEST(CoreFontCatalogueTest, NoteDigitCodePointsFollowTheFaces)
{
    struct TCase {
        int Face, Digit;
        char16_t Unicode;
    };
    // Nine digits per face follow each other. Faces 0 to 3 start at 0x30: face 2, digit 7 is 0x30
    // + 2 * 9 + 7 = 0x49. Faces 4 to 7 start again at 0x2600: face 5, digit 3 is 0x2600 + 9 + 3 =
    // 0x260C.
    for (const TCase& c : {TCase{0, 0, 0x0030}, TCase{0, 8, 0x0038}, TCase{2, 7, 0x0049}, TCase{3, 8, 0x0053},
                           TCase{4, 0, 0x2600}, TCase{5, 3, 0x260C}, TCase{7, 8, 0x2623},
                           // outside the faces or the digits: nothing, never another face's glyph
                           TCase{8, 0, 0}, TCase{-1, 1, 0}, TCase{0, 9, 0}, TCase{3, -1, 0}})
        EXPECT_EQ(CoreFont_GetNoteDigitUnicode(c.Face, c.Digit), c.Unicode) << c.Face << "/" << c.Digit;
    EXPECT_EQ(CoreFontUnicode_DrumPlaceholder, CoreFont_GetNoteDigitUnicode(0, 8));
}

} // namespace
