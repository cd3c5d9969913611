/*
 * Checks how fonts are created, substituted, converted and measured, with DejaVu Sans as the
 * reference whose table values are known. The free-standing tests work on installed fonts, so they
 * need DejaVu Sans and the substitutes they name on the machine. The fixture tests load the same
 * font from a file into a collection of their own, which gives them a memory family to set against
 * the installed one. Set-up has to run in that order: read the bytes, add them, then take the
 * family from the collection by its index.
 */
#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.PrivateFontCollection.h"
#include "MyUtils.GDIPlus.Test.h"
#include "MyUtils.GDIPlus.Text.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Read by absolute path, not through font lookup: a machine without the file here fails the
// fixture tests in SetUp, even if the font is installed elsewhere.
const char* const DejaVuFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

QByteArray ReadDejaVu()
{
    QFile file(QString::fromLatin1(DejaVuFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each test, so a test starts with one font in the collection,
// at index 0, and may add to it without disturbing the next.
class PrivateFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray data = ReadDejaVu();
        // A fatal failure here keeps the test body from running, so a missing file shows up once
        // and not as a row of failures further on.
        ASSERT_FALSE(data.isEmpty()) << "the test font " << DejaVuFile << " is missing";
        Index = Collection.AddMemoryFont(data, QStringLiteral("DejaVuSans.ttf"));
        ASSERT_EQ(Index, 0);
        Family = Collection.GetFontInfoItem(Index).Family;
    }
    TQkGDIPlusPrivateFontCollection Collection;
    int32_t Index = -1;
    IGPFontFamily Family;
};

TEST(GDIPlusFontTest, MissingFamilyFallsBackToArialRegular)
{
    // The fallback drops the style along with the name but keeps size and unit: bold italic at 4.5
    // mm comes back as regular Arial at 4.5 mm.
    const IGPFont font = TQkGDIPlusFont::CreateFont(QStringLiteral("No Such Family 123"), 4.5f,
                                                    FontStyleBold | FontStyleItalic, UnitMillimeter);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetFamilyName(), "Arial");
    EXPECT_FLOAT_EQ(font->GetSize(), 4.5f);
    EXPECT_EQ(font->GetStyle(), FontStyleRegular);
    EXPECT_EQ(font->GetUnit(), UnitMillimeter);

    // A null family goes the same way as an unknown name.
    const IGPFont fromNil = TQkGDIPlusFont::CreateFont(IGPFontFamily(), 3, FontStyleBold, UnitPoint);
    ASSERT_TRUE(fromNil);
    EXPECT_EQ(fromNil->GetFamilyName(), "Arial");
    EXPECT_EQ(fromNil->GetUnit(), UnitPoint);

    const IGPFont installed = TQkGDIPlusFont::CreateFont(QStringLiteral("DejaVu Sans"), 4, FontStyleBold,
                                                         UnitMillimeter);
    EXPECT_EQ(installed->GetFamilyName(), "DejaVu Sans");
    EXPECT_EQ(installed->GetStyle(), FontStyleBold);
}

TEST(GDIPlusFontTest, WindowsFamiliesAreDrawnWithTheFontsTheSetUpInstalls)
{
    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    struct TRow {
        const char16_t* Name;
        QString Substitute;
    };
    // The lower-case row shows that substitutes are found without regard to case, and the last row
    // that a name may stand for itself.
    for (const TRow& row : {TRow{u"Arial", QStringLiteral("Liberation Sans")},
                            TRow{u"times new roman", QStringLiteral("Liberation Serif")},
                            TRow{u"Courier New", QStringLiteral("Liberation Mono")}, TRow{u"宋体", cjk},
                            TRow{u"楷体_GB2312", cjk}, TRow{u"微软雅黑", cjk},
                            TRow{u"DejaVu Sans", QStringLiteral("DejaVu Sans")}}) {
        const QString name = QString::fromUtf16(row.Name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(FontFamily_Substitute(name), row.Substitute);
        EXPECT_TRUE(TGPFontFamily::IsInstalled(name));
        const IGPFontFamily family = TGPFontFamily::FromInstalled(name);
        const IGPFontFamily substitute = TGPFontFamily::FromInstalled(row.Substitute);
        EXPECT_EQ(family->GetFamilyName(), name) << "the document's name stays";
        // Measured as the installed font, whatever else the machine offers.
        const double em = family->GetDesignMetrics(0).UnitsPerEm;
        // Design values are divided by their own family's units per em, because the two families
        // need not share an em size.
        const double substituteEm = substitute->GetDesignMetrics(0).UnitsPerEm;
        EXPECT_EQ(family->GetDesignMetrics(0).WinAscent / em, substitute->GetDesignMetrics(0).WinAscent / substituteEm);
        EXPECT_NEAR(family->GetAdvance(0, u"Tonlet 2024") / em, substitute->GetAdvance(0, u"Tonlet 2024") / substituteEm,
                    1e-6);
    }
    // A character the Latin font lacks comes from the CJK font.
    const IGPFontFamily arial = TGPFontFamily::FromInstalled(QStringLiteral("Arial"));
    const IGPFontFamily hei = TGPFontFamily::FromInstalled(cjk);
    EXPECT_NEAR(arial->GetAdvance(0, u"春") / arial->GetDesignMetrics(0).UnitsPerEm,
                hei->GetAdvance(0, u"春") / hei->GetDesignMetrics(0).UnitsPerEm, 1e-6);
}

TEST(GDIPlusFontTest, PointsAndMillimetresConvertBothWays)
{
    // 4.2333 mm x 72 / 25.4 is 11.9999 points, so this also shows that the whole point size is
    // reached by rounding; cutting off would give 11.
    const IGPFont mm = TQkGDIPlusFont::CreateFont(QStringLiteral("DejaVu Sans"), 4.2333f,
                                                  FontStyleBold | FontStyleUnderline, UnitMillimeter);
    const std::optional<QFont> framework = TQkGDIPlusFont::CreateGDIFontFromGDIPlusFont(mm);
    ASSERT_TRUE(framework.has_value());
    EXPECT_EQ(framework->pointSize(), 12);
    EXPECT_EQ(framework->family(), "DejaVu Sans");
    EXPECT_TRUE(framework->bold());
    EXPECT_TRUE(framework->underline());
    EXPECT_FALSE(framework->italic());
    EXPECT_FALSE(TQkGDIPlusFont::CreateGDIFontFromGDIPlusFont(nullptr).has_value());

    QFont twelve(QStringLiteral("DejaVu Sans"));
    twelve.setPointSize(12);
    twelve.setItalic(true);
    const IGPFont back = TQkGDIPlusFont::CreateGDIPLusFontFromGDIFont(twelve);
    // 12 points x 25.4 / 72 is 4.2333 mm, the size the first half started from.
    EXPECT_NEAR(back->GetSize(), 4.2333f, 1e-3);
    EXPECT_EQ(back->GetUnit(), UnitMillimeter);
    EXPECT_EQ(back->GetStyle(), FontStyleItalic);

    EXPECT_EQ(TQkGDIPlusFont::GetGPFontStyleFromVCLFontStyles(fsBold | fsStrikeOut),
              FontStyleBold | FontStyleStrikeout);
    // Just the four low bits stand for styles; higher ones are masked off, so 0xFF becomes 0x0F.
    EXPECT_EQ(TQkGDIPlusFont::GetVCLFontStylesFromGPFontStyle(0xFF), 0x0F);
}

TEST(GDIPlusFontTest, MetricsComeFromTheFontTables)
{
    // DejaVu Sans: 2048 units per em, cell ascent 1901, descent 483, no gap.
    const IGPFont font = TQkGDIPlusFont::CreateFont(QStringLiteral("DejaVu Sans"), 5, 0, UnitMillimeter);
    int32_t upem = 0, ascent = 0, descent = 0, spacing = 0;
    ASSERT_TRUE(TQkGDIPlusFont::GetFontMetrics(font->GetFamily(), 0, upem, ascent, descent, spacing));
    EXPECT_EQ(upem, 2048);
    EXPECT_EQ(ascent, 1901);
    EXPECT_EQ(descent, 483);
    // Line spacing is ascent plus descent plus gap: 1901 + 483 + 0 = 2384.
    EXPECT_EQ(spacing, 2384);

    float a = 0, d = 0, ls = 0, perUnit = 0;
    ASSERT_TRUE(TQkGDIPlusFont::GetFontMetrics(font, a, d, ls, perUnit));
    // The font overload scales table values to the font's size: one design unit is 5 / 2048 =
    // 0.00244 mm, which makes the ascent 4.64 mm and the descent 1.18 mm.
    EXPECT_FLOAT_EQ(perUnit, 5.0f / 2048);
    EXPECT_FLOAT_EQ(a, 5.0f * 1901 / 2048);
    EXPECT_FLOAT_EQ(d, 5.0f * 483 / 2048);
    EXPECT_FLOAT_EQ(TQkGDIPlusFont::GetFontMetrics_WinAscent(font), a);
    EXPECT_FLOAT_EQ(TQkGDIPlusFont::GetFontMetrics_WinDescent(nullptr), 0);
    EXPECT_FALSE(TQkGDIPlusFont::GetFontMetrics(IGPFontFamily(), 0, upem, ascent, descent, spacing));
}

TEST(GDIPlusFontTest, BlankHasNoGlyph)
{
    const IGPFont font = TQkGDIPlusFont::CreateFont(QStringLiteral("DejaVu Sans"), 5, 0, UnitMillimeter);
    EXPECT_TRUE(TQkGDIPlusFont::CodePointExists(font, u'A'));
    // A blank counts as absent because it has no outline to draw, so a caller cannot use this call
    // to tell a blank from a character the font lacks.
    EXPECT_FALSE(TQkGDIPlusFont::CodePointExists(font, u' '));
    EXPECT_FALSE(TQkGDIPlusFont::CodePointExists(nullptr, u'A'));
}

TEST(GDIPlusFontTest, PrivateFamiliesByExactName)
{
    EXPECT_TRUE(TQkGDIPlusTest::FontFamilyIsPrivate(QStringLiteral("NvxCore")));
    EXPECT_TRUE(TQkGDIPlusTest::FontFamilyIsPrivate(QStringLiteral("NVX_TaoDi")));
    EXPECT_FALSE(TQkGDIPlusTest::FontFamilyIsPrivate(QStringLiteral("nvxcore")));
    // One letter in the wrong case is enough to miss: the comparison is exact.
    EXPECT_FALSE(TQkGDIPlusTest::FontFamilyIsPrivate(QStringLiteral("NVX_Taodi")));
    EXPECT_FALSE(TQkGDIPlusTest::FontFamilyIsPrivate(IGPFontFamily()));
}

TEST_F(PrivateFontTest, LoadsFromMemoryWithItsMetrics)
{
    EXPECT_EQ(Collection.GetFontCount(), 1);
    const TQkGDIPlusPrivateFontInfoItem item = Collection.GetFontInfoItem(0);
    EXPECT_EQ(item.FileName, "DejaVuSans.ttf");
    EXPECT_EQ(item.FamilyName, "DejaVu Sans");
    ASSERT_TRUE(item.Family);
    EXPECT_TRUE(item.Family->IsMemoryFont());
    EXPECT_EQ(item.Family->GetEmHeight(0), 2048);
    EXPECT_EQ(item.Family->GetCellAscent(0), 1901);
    EXPECT_EQ(item.Family->GetCellDescent(0), 483);

    // One index below and one past the only font. Both give an item with empty fields, so callers
    // have to test Family before using it.
    for (int32_t bad : {-1, 1}) {
        const TQkGDIPlusPrivateFontInfoItem empty = Collection.GetFontInfoItem(bad);
        EXPECT_TRUE(empty.FileName.isEmpty());
        EXPECT_TRUE(empty.FamilyName.isEmpty());
        EXPECT_FALSE(empty.Family);
    }
}

TEST_F(PrivateFontTest, BadSourcesAddNothing)
{
    EXPECT_EQ(Collection.AddResouceFile(QStringLiteral("NoSuchResource")), -1);
    EXPECT_EQ(Collection.AddResouceFile(QString()), -1);
    EXPECT_EQ(Collection.AddMemoryFont(QByteArray("not a font"), QStringLiteral("x")), -1);
    // The count is still that of the font added in SetUp: a failed add leaves no entry behind.
    EXPECT_EQ(Collection.GetFontCount(), 1);
}

// A memory font never borrows glyphs: a character it lacks has no outline,
// while the installed family of the same name draws it from a fallback.
TEST_F(PrivateFontTest, MissingGlyphIsReallyMissing)
{
    const IGPFont memory = TQkGDIPlusFont::CreateFont(Family, 5, 0, UnitMillimeter);
    EXPECT_TRUE(TQkGDIPlusFont::CodePointExists(memory, u'A'));
    EXPECT_FALSE(TQkGDIPlusFont::CodePointExists(memory, u' '));
    EXPECT_FALSE(TQkGDIPlusFont::CodePointExists(memory, u'\x4E2D'));
    EXPECT_FALSE(TQkGDIPlusFont::CodePointExists(memory, u'\xF780'));

    // A style the face does not have is not synthesised: the font falls back.
    const IGPFont bold = TQkGDIPlusFont::CreateFont(Family, 5, FontStyleBold, UnitMillimeter);
    EXPECT_EQ(bold->GetFamilyName(), "Arial");
    EXPECT_FALSE(bold->GetFamily()->IsMemoryFont());
}

// The memory route and the installed route of the same font lay text out
// alike: same advances, glyphs standing on the same baseline.
TEST_F(PrivateFontTest, MemoryAndInstalledRoutesAgree)
{
    // Both fonts are made from a family, not from a name, since a name would lead to the memory
    // family in both cases and the test would compare a font with itself.
    const IGPFont memory = TGPFont::Create(Family, 6, 0, UnitMillimeter);
    const IGPFont installed =
        TGPFont::Create(TGPFontFamily::FromInstalled(QStringLiteral("DejaVu Sans")), 6, 0, UnitMillimeter);
    const IGPGraphics g = TGPGraphics::CreateForMeasuring();
    g->SetPageUnit(UnitMillimeter);
    const QString text = QStringLiteral("Tonlet 1=C");
    EXPECT_NEAR(TQkGDIPlusText::GetStringWidth(g, text, memory), TQkGDIPlusText::GetStringWidth(g, text, installed),
                1e-3);
    const TGPRectF a = TQkGDIPlusPath::CreateTextPath_AtLT(memory, text, {2, 3})->GetBounds();
    const TGPRectF b = TQkGDIPlusPath::CreateTextPath_AtLT(installed, text, {2, 3})->GetBounds();
    EXPECT_NEAR(a.X, b.X, 1e-3);
    EXPECT_NEAR(a.GetRight(), b.GetRight(), 1e-3);
    EXPECT_NEAR(a.GetBottom(), b.GetBottom(), 1e-3);
    // "H" stands on the baseline: the cell top lies one cell ascent above it.
    const TGPRectF h = TQkGDIPlusPath::CreateTextPath_AtLT(memory, QStringLiteral("H"), {0, 0})->GetBounds();
    // The bottom of the H is 6 x 1901 / 2048 = 5.57 mm below the cell top.
    EXPECT_NEAR(h.GetBottom(), 6.0f * 1901 / 2048, 1e-3);
}

TEST_F(PrivateFontTest, NameLookupPrefersMemoryFamilyCaseSensitively)
{
    EXPECT_EQ(TGPFontFamily::FindMemoryFamily(QStringLiteral("DejaVu Sans")), Family);
    EXPECT_FALSE(TGPFontFamily::FindMemoryFamily(QStringLiteral("dejavu sans")));
    // DejaVu Sans is available both ways here; creation by name has to settle on the loaded one.
    const IGPFont byName = TQkGDIPlusFont::CreateFont(QStringLiteral("DejaVu Sans"), 5, 0, UnitMillimeter);
    EXPECT_EQ(byName->GetFamily(), Family);
}

} // namespace
