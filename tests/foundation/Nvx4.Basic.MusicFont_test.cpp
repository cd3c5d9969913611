/*
 * Exercises TNvx4MusicFont from font assignment through glyph and text outlines to its two path
 * caches, then the free functions that work on the global instance. Most tests run on a fixture
 * with a new font object and a graphics in millimetres, so expected numbers are millimetres with y
 * growing downwards. Outlines are compared point by point with ones built without the cache, or by
 * the box of their ink. The placement provider, the global font and the document options are
 * process-wide, so the tests that replace them put them back on their last lines.
 */
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.DocOptions.h"

#include "GDIPlusTestSupport.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Test.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"
#include "OptionReadersScope.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <random>

namespace {

// Returns the catalogue's own row by reference, not a copy. The name must be one the catalogue
// has, because the result is dereferenced.
const TrecNvx4CoreFontSymbolInfoItem& Row(const char16_t* AShortName)
{
    const PNvx4CoreFontSymbolInfoItem row = CoreFont_GetSymbolInfoPtr(QString::fromUtf16(AShortName));
    // The ASSERT macros need a function that returns void, so an unknown name can only be recorded
    // here as a failure.
    EXPECT_NE(row, nullptr);
    return *row;
}

// Copies a catalogue row and changes only the code point, which combines the box and reference
// point of one row with the glyph of another. RowWithCode(u"Digit0", 0x0037) describes the glyph
// of 7 fitted by the box of Digit0. The copy leaves the catalogue unchanged.
TrecNvx4CoreFontSymbolInfoItem RowWithCode(const char16_t* AShortName, char16_t AUnicode)
{
    TrecNvx4CoreFontSymbolInfoItem row = Row(AShortName);
    row.Unicode = AUnicode;
    return row;
}

// The ink of a path: the box of its flattened outline (the control points of
// curves lie outside the ink). Flattening works to a fixed fraction of a
// unit, so the millimetre path is measured a thousand times enlarged.
TGPRectF Ink(const IGPGraphicsPath& APath)
{
    // A null path measures as an empty rectangle, so a comparison with a real box fails instead of
    // crashing.
    if (!APath)
        return {};
    constexpr qreal zoom = 1000;
    // The path is mapped by the transform before toFillPolygon turns its curves into lines, so a
    // digit 2.4 wide is flattened at a width of 2400. The division below brings the box back to
    // millimetres.
    const QRectF r = (APath->ToQPainterPath() * QTransform::fromScale(zoom, zoom)).toFillPolygon().boundingRect();
    return TGPRectF(QRectF(r.x() / zoom, r.y() / zoom, r.width() / zoom, r.height() / zoom));
}

// Demands identical points and point types, with no tolerance. The check of the point count keeps
// two empty paths from passing as equal. A failed ASSERT leaves only this helper, and the calling
// test goes on.
void ExpectSamePath(const IGPGraphicsPath& A, const IGPGraphicsPath& B)
{
    ASSERT_TRUE(A);
    ASSERT_TRUE(B);
    EXPECT_GT(A->GetPointCount(), 0);
    EXPECT_EQ(A->GetPathPoints(), B->GetPathPoints());
    EXPECT_EQ(A->GetPathTypes(), B->GetPathTypes());
}

// The framework builds a new fixture for each test, so the caches of Font start empty and every
// expected item count and index is counted from zero. Text usages have no font until a test calls
// SetTextFont.
class MusicFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        G = TGPGraphics::CreateForMeasuring();
        // Set before any path is built, because the font sizes and boxes in these tests are all
        // given in millimetres.
        G->SetPageUnit(UnitMillimeter);
    }

    // The core glyph at a code point placed by a row's box, built without the cache.
    IGPGraphicsPath Uncached(const TrecNvx4CoreFontSymbolInfoItem& ARow, const TGPSizeF& ASize)
    {
        TGPRectF bounds;
        float sx = 0, sy = 0;
        // The last argument false asks for the outline and not just its measurements. The bounds
        // and the two scale factors are outputs that the callers of this helper don't need.
        return Font.CreatePath_CoreFont_Char_NoCached(G, &ARow, ASize, bounds, sx, sy, false);
    }
    // Gives one usage a regular DejaVu Sans. Two usages set with the same size share one font
    // object, so tests that need different fonts pass different sizes.
    void SetTextFont(TNvx4FontUsage AUsage, float ASize = 3.5f)
    {
        Font.FontInfoArray_Set(AUsage, QStringLiteral("DejaVu Sans"), ASize, FontStyleRegular);
    }

    TNvx4MusicFont Font;
    IGPGraphics G;
};

// ---------------------------------------------------------------------------
// Fonts by usage
// ---------------------------------------------------------------------------

TEST_F(MusicFontTest, StartsWithOnlyThePrivateCoreFontAtSixMillimetres)
{
    const IGPFont core = Font.GetCoreFont();
    ASSERT_TRUE(core);
    EXPECT_EQ(core->GetFamilyName(), QStringLiteral("NvxCore"));
    EXPECT_TRUE(TQkGDIPlusTest::FontFamilyIsPrivate(core->GetFamily()));
    EXPECT_FLOAT_EQ(core->GetSize(), 6.0f);
    EXPECT_EQ(core->GetUnit(), UnitMillimeter);
    const TrecNvx4CachedFontInfoItem* info = Font.GetCoreFont_FontInfoPtr();
    // At 6 mm a design unit is 0.006 mm, that is 1000 units to the font size. The ascent checked
    // next follows from it: 500 x 0.006 = 3.0.
    EXPECT_NEAR(info->FontSizePerDesignUnit, 0.006f, 1e-6f);
    EXPECT_NEAR(info->WinAscent, 3.0f, 1e-4f);  // the cell top 500 units above y = 0
    EXPECT_TRUE(info->Check());

    const TrecNvx4FontInfos infos = Font.GetFontInfos();
    EXPECT_EQ(infos.Value[fuCore].FamilyName, QStringLiteral("NvxCore"));
    // With fuDefault itself unset there is nothing to fall back on, so the usages from fuDefault
    // onwards have no name, no size and no font.
    for (int u = fuDefault; u < FontUsageCount; ++u) {
        EXPECT_TRUE(infos.Value[u].FamilyName.isEmpty()) << u;
        EXPECT_EQ(infos.Value[u].Size, 0.0f);
        EXPECT_FALSE(Font.GetFont(TNvx4FontUsage(u)));
    }
    EXPECT_EQ(Font.GetFontSize(fuLyric), 0.0f);
}

TEST_F(MusicFontTest, UsagesWithoutAFontDrawWithTheDefaultFontButTheCoreNeverDoes)
{
    SetTextFont(fuDefault, 3.5f);
    EXPECT_EQ(Font.GetFont(fuLyric), Font.GetFont(fuDefault));
    // The fallback happens in GetFont and in the size lookup. The usage's own record stays
    // unassigned, which is how a caller can tell a borrowed font from one that was set.
    EXPECT_FALSE(Font.GetFontInfoPtr(fuLyric)->IsAssigned());
    EXPECT_FLOAT_EQ(Font.GetFontSize_Lyric(), 3.5f);

    // Clearing also drops the core font. The default font set afterwards must not stand in for it,
    // because its characters are not the music glyphs; digits and core text therefore give no path
    // at all.
    Font.FontInfoArray_Clear();
    EXPECT_FALSE(Font.GetCoreFont());
    SetTextFont(fuDefault);
    EXPECT_FALSE(Font.GetFont(fuCore));
    TGPRectF bounds;
    EXPECT_FALSE(Font.CreatePath_NoteDigit(G, Digit1, 0, {2.4f, 4}));
    EXPECT_FALSE(Font.GetTextPath_AtPos_NoCached(G, fuCore, QStringLiteral("1"), {0, 0}, rpLeftTop, bounds, false));
}

TEST_F(MusicFontTest, UsagesShareAFontOfTheSameFamilyStyleAndSizeWithinOneHundredth)
{
    // Measured against this 3.2, the sizes 3.205 and 3.199 lie within 0.01 and share its font
    // object, while 3.22 is 0.02 away and gets its own. Bold at exactly 3.2 is also separate,
    // because the style must match.
    SetTextFont(fuLyric, 3.2f);
    SetTextFont(fuText, 3.205f);
    SetTextFont(fuMemo1, 3.22f);
    Font.FontInfoArray_Set(fuMemo2, QStringLiteral("DejaVu Sans"), 3.2f, FontStyleBold);
    // The font can be given by family name, by family object or as a record; the three ways lead
    // to the same sharing.
    Font.FontInfoArray_Set(fuMemo3, Font.GetFontInfoPtr(fuLyric)->Family, 3.2f, FontStyleRegular);
    Font.FontInfoArray_Set(fuMemo4, TrecNvx4FontInfo{QStringLiteral("DejaVu Sans"), 3.199f, FontStyleRegular});

    const IGPFont lyric = Font.GetFont(fuLyric);
    ASSERT_TRUE(lyric);
    EXPECT_EQ(Font.GetFont(fuText), lyric);
    EXPECT_EQ(Font.GetFont(fuMemo3), lyric);
    EXPECT_EQ(Font.GetFont(fuMemo4), lyric);
    EXPECT_NE(Font.GetFont(fuMemo1), lyric);
    EXPECT_NE(Font.GetFont(fuMemo2), lyric);
    EXPECT_EQ(Font.GetFont(fuMemo2)->GetStyle(), FontStyleBold);

    EXPECT_EQ(Font.FontInfoArray_IndexOf(QStringLiteral("DejaVu Sans"), 3.2f, FontStyleRegular), int32_t(fuLyric));
    // Only fuMemo1 matches 3.22, as 3.2 and 3.205 lie 0.02 and 0.015 away. The search takes a
    // family object here and a name above.
    EXPECT_EQ(Font.FontInfoArray_IndexOf(lyric->GetFamily(), 3.22f, FontStyleRegular), int32_t(fuMemo1));
    EXPECT_EQ(Font.FontInfoArray_IndexOf(QStringLiteral("DejaVu Sans"), 9.0f, FontStyleRegular), -1);

    const TrecNvx4FontInfos infos = Font.GetFontInfos();
    // The collected infos give back the family, size and style of each usage, and a usage never
    // set has an empty family name.
    EXPECT_EQ(infos.Value[fuMemo2], (TrecNvx4FontInfo{QStringLiteral("DejaVu Sans"), 3.2f, FontStyleBold}));
    EXPECT_TRUE(infos.Value[fuTitle].FamilyName.isEmpty());
}

TEST_F(MusicFontTest, AStandInFontKeepsTheFamilyEachUsageAskedFor)
{
    // A missing family is drawn with the stand-in; a later usage asking for
    // the stand-in itself shares that font but must not inherit the missing
    // name, or it would be reported as missing too.
    Font.FontInfoArray_Set(fuTitle, QStringLiteral("No Such Family 7Q"), 3.5f, FontStyleRegular);
    // FamilyName is the family really in use and FamilyName_Init the one asked for. Check fails
    // here because the two differ.
    const TrecNvx4CachedFontInfoItem* title = Font.GetFontInfoPtr(fuTitle);
    ASSERT_TRUE(title->IsAssigned());
    const QString standIn = title->FamilyName;
    EXPECT_EQ(title->FamilyName_Init, QStringLiteral("No Such Family 7Q"));
    EXPECT_FALSE(title->Check());

    Font.FontInfoArray_Set(fuText, standIn, 3.5f, FontStyleRegular);
    // Both usages draw with one font object, yet each record has its own FamilyName_Init, so Check
    // passes for fuText and still fails for fuTitle.
    EXPECT_EQ(Font.GetFont(fuText), Font.GetFont(fuTitle));
    EXPECT_EQ(Font.GetFontInfoPtr(fuText)->FamilyName_Init, standIn);
    EXPECT_TRUE(Font.GetFontInfoPtr(fuText)->Check());
    EXPECT_FALSE(Font.GetFontInfoPtr(fuTitle)->Check());
}

// ---------------------------------------------------------------------------
// Core glyphs
// ---------------------------------------------------------------------------

// Every catalogue glyph, at a size of its own, has exactly the ink its black
// box predicts, with the reference point on the origin.
TEST_F(MusicFontTest, EveryCatalogueGlyphHasTheInkItsBlackBoxPredicts)
{
    // Millimetres per design unit at the core font's 6 mm size; a box 400 units wide is 2.4 mm
    // wide.
    const float k = 0.006f;
    for (int32_t i = 0; i < CoreFontSymbolInfoCount; ++i) {
        const TrecNvx4CoreFontSymbolInfoItem& row = CoreFont_GetSymbolInfoItem(i);
        // Runs through nine sizes from 0.8 to 1.2 as the rows go by. The height gets a further
        // factor of 1.1, so that mixing up the two scale factors would show.
        const float zoom = 0.8f + 0.05f * (i % 9);
        const TGPSizeF size(row.BlackBox.Width * k * zoom, row.BlackBox.Height * k * zoom * 1.1f);
        TGPRectF bounds;
        float sx = 0, sy = 0;
        const IGPGraphicsPath path = Font.CreatePath_CoreFont_Char_NoCached(G, &row, size, bounds, sx, sy, false);
        // Boxes and reference points are in design units with y upwards, and the page has y
        // downwards, hence the minus sign. Natural has its box top at 500 and its reference point
        // at 204, so before zooming its ink starts 296 x 0.006 = 1.776 mm above the origin.
        const TGPRectF predicted((row.BlackBox.X - row.RefPt.X) * k * zoom,
                                 -(row.BlackBox.Y - row.RefPt.Y) * k * zoom * 1.1f, size.Width, size.Height);
        ExpectRectNear(bounds, predicted, 1e-4f, row.ShortName);
        EXPECT_NEAR(sx, zoom, 1e-4f);
        EXPECT_NEAR(sy, zoom * 1.1f, 1e-4f);
        // The bounds were only calculated from the row; this measures the real outline against
        // them, with a wider tolerance because it is taken from the flattened curves.
        ExpectRectNear(Ink(path), bounds, 0.01f, row.ShortName);
    }
}

TEST_F(MusicFontTest, AGlyphDrawnOffscreenCoversItsPredictedBox)
{
    constexpr float dpi = 600;
    // Pixels per millimetre, about 23.6. A digit 2.4 mm wide covers about 57 pixels, and the
    // tolerance of 1.5 pixels below is about 0.06 mm.
    const float px = dpi / 25.4f;
    // Glyphs are built around their reference point and reach into negative coordinates, so they
    // are moved here before filling. The canvas of 240 x 360 pixels is about 10.2 x 15.2 mm, which
    // leaves room on every side.
    const TGPPointF origin(5, 8);
    struct TCase {
        const char16_t* ShortName;
        TGPSizeF Size;
    };
    for (const TCase& c : {TCase{u"Digit0", {2.4f, 4.0f}}, TCase{u"YanYin", {3.0f, 1.8f}},
                           TCase{u"HuaKuoHao", {1.0f, 7.0f}}}) {
        QImage image = MakeWhiteCanvas(240, 360);
        IGPGraphics g = MakeMillimetreGraphics(image, dpi);
        TGPRectF bounds;
        const IGPGraphicsPath path = Font.CreatePath_CoreFont_Char(g, &Row(c.ShortName), c.Size, bounds, false);
        ASSERT_TRUE(path);
        TQkGDIPlusPath::PathTranslate(path, origin);
        TQkGDIPlusPath::PathFill(g, path, aclBlack, true);
        // Lets go of the graphics before the pixels are read, so that painting on the image has
        // ended.
        g.reset();
        const QRect ink = InkBounds(image);
        SCOPED_TRACE(QString::fromUtf16(c.ShortName).toStdString());
        EXPECT_NEAR(ink.left(), (origin.X + bounds.X) * px, 1.5);
        EXPECT_NEAR(ink.top(), (origin.Y + bounds.Y) * px, 1.5);
        // QRect::right() and bottom() name the last pixel inside the rectangle, so one is added to
        // compare with the outer edge of the box.
        EXPECT_NEAR(ink.right() + 1, (origin.X + bounds.GetRight()) * px, 1.5);
        EXPECT_NEAR(ink.bottom() + 1, (origin.Y + bounds.GetBottom()) * px, 1.5);
    }
}

TEST_F(MusicFontTest, GlyphCacheMatchesSizesWithinOneHundredthOfAMillimetre)
{
    const auto& row = Row(u"Natural");
    TGPRectF first, second, third;
    const IGPGraphicsPath a = Font.CreatePath_CoreFont_Char(G, &row, {2.0f, 2.0f}, first, false);
    // Each side is 0.005 off, which is a hit. A hit returns the bounds of the stored size and not
    // of the size asked for, so they are compared with a tolerance of 0.
    const IGPGraphicsPath b = Font.CreatePath_CoreFont_Char(G, &row, {2.005f, 1.995f}, second, false);
    EXPECT_EQ(Font.CachedCoreCharPathArray_GetItemCount(), 1);
    ExpectRectNear(second, first, 0);
    ExpectSamePath(b, a);

    // A difference of 0.02 in one side alone is already a miss, so both width and height count in
    // the key.
    Font.CreatePath_CoreFont_Char(G, &row, {2.02f, 2.0f}, third, false);
    Font.CreatePath_CoreFont_Char(G, &row, {2.0f, 2.02f}, third, false);
    EXPECT_EQ(Font.CachedCoreCharPathArray_GetItemCount(), 3);
    EXPECT_NEAR(third.Height, 2.02f, 1e-5f);
    // Indices follow the order of insertion: 0 is the first size, 1 the wider one and 2 the taller
    // one.
    EXPECT_EQ(Font.CachedCoreCharPathArray_IndexOf({row.Unicode, {2.0f, 2.02f}}), 2);
    EXPECT_EQ(Font.CachedCoreCharPathArray_IndexOf({row.Unicode, {2.5f, 2.0f}}), -1);

    // Measuring only still caches the whole glyph for the next caller.
    TGPRectF bounds;
    EXPECT_FALSE(Font.CreatePath_CoreFont_Char(G, &row, {3.0f, 3.0f}, bounds, true));
    EXPECT_NEAR(bounds.Width, 3.0f, 1e-5f);
    EXPECT_TRUE(Font.CreatePath_CoreFont_Char(G, &row, {3.0f, 3.0f}, bounds, false));
    EXPECT_EQ(Font.CachedCoreCharPathArray_GetItemCount(), 4);

    // Digit-relative sizing: the row's box x digit width / 400 units x scale.
    Font.CreatePath_CoreFont_Char(G, &row, TGPSizeF(2.4f, 4.0f), 1.5f, bounds, true);
    EXPECT_NEAR(bounds.Width, 200 * 2.4f / 400 * 1.5f, 1e-5f);
    // The height also follows the digit's width and not its height of 4.0, which keeps the glyph's
    // proportions: 593 x 2.4 / 400 x 1.5 = 5.337, beside a width of 1.8.
    EXPECT_NEAR(bounds.Height, 593 * 2.4f / 400 * 1.5f, 1e-5f);

    Font.CachedCoreCharPathArray_Clear();
    EXPECT_EQ(Font.CachedCoreCharPathArray_GetItemCount(), 0);
    EXPECT_EQ(Font.CachedCoreCharPathArray_IndexOf({row.Unicode, {2.0f, 2.0f}}), -1);
}

TEST_F(MusicFontTest, RowsSharingACodePointShareTheGlyphBuiltFirst)
{
    TGPRectF boYin2, boYinDown;
    Font.CreatePath_CoreFont_Char(G, &Row(u"BoYin2"), {2.7f, 1.1f}, boYin2, true);
    Font.CreatePath_CoreFont_Char(G, &Row(u"BoYin-Down"), {2.7f, 1.1f}, boYinDown, true);
    // The key holds the code point and size but not the row, so the second call is a hit and gets
    // the bounds of the first. The two rows would differ only slightly, -1.3530 against -1.3500,
    // hence the narrow tolerance below.
    EXPECT_EQ(Font.CachedCoreCharPathArray_GetItemCount(), 1);
    ExpectRectNear(boYinDown, boYin2, 0);
    // BoYin2's reference point (226 of 451 units) decides, not BoYin-Down's (225 of 450).
    EXPECT_NEAR(boYinDown.X, -226.0f / 451.0f * 2.7f, 1e-5f);
}

TEST_F(MusicFontTest, HandedOutPathsCanBeChangedWithoutChangingTheCache)
{
    SetTextFont(fuText);
    TGPRectF bounds;
    const IGPGraphicsPath glyph = Font.CreatePath_CoreFont_Char(G, &Row(u"Digit0"), {2.4f, 4}, bounds, false);
    const IGPGraphicsPath text =
        Font.GetCachedTextPath_AtPos(G, fuText, QStringLiteral("Allegro"), {1, 1}, rpLeftBaseline, bounds, false);
    ASSERT_TRUE(glyph && text);
    // The points are saved before the paths are changed. The second requests use the same keys and
    // so hit the cache, which must still hold these points.
    const auto glyphPoints = glyph->GetPathPoints();
    const auto textPoints = text->GetPathPoints();
    // The handles are const but the paths behind them are not, so these calls change the very
    // objects that were handed out.
    TQkGDIPlusPath::PathTranslate(glyph, 10, 10);
    TQkGDIPlusPath::PathScale(text, 3, 3);

    const IGPGraphicsPath glyph2 = Font.CreatePath_CoreFont_Char(G, &Row(u"Digit0"), {2.4f, 4}, bounds, false);
    const IGPGraphicsPath text2 =
        Font.GetCachedTextPath_AtPos(G, fuText, QStringLiteral("Allegro"), {1, 1}, rpLeftBaseline, bounds, false);
    EXPECT_EQ(glyph2->GetPathPoints(), glyphPoints);
    EXPECT_EQ(text2->GetPathPoints(), textPoints);
    // Each request hands out an object of its own, even on a hit; a shared one would carry the
    // changes of one caller to the next.
    EXPECT_NE(glyph2, glyph);
}

TEST_F(MusicFontTest, WithoutAGraphicsNothingIsBuilt)
{
    // Starts with a box that isn't empty, so that the test notices if a refused call leaves the
    // caller's bounds as they were. It is filled again before the text call for the same reason.
    TGPRectF bounds(1, 1, 1, 1);
    EXPECT_FALSE(Font.CreatePath_CoreFont_Char(nullptr, &Row(u"Digit0"), {2, 2}, bounds, false));
    ExpectRectNear(bounds, {}, 0);
    bounds = {1, 1, 1, 1};
    EXPECT_FALSE(Font.GetCachedTextPath_AtPos(nullptr, fuCore, QStringLiteral("1"), {0, 0}, rpLeftTop, bounds, false));
    ExpectRectNear(bounds, {}, 0);
    EXPECT_FALSE(Font.CreatePath_NoteDigit(nullptr, Digit1, 0, {2, 2}));
    // A refused call must not leave an entry behind, or a later call with a real graphics would
    // find the empty result.
    EXPECT_EQ(Font.CachedCoreCharPathArray_GetItemCount(), 0);
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), 0);
}

// ---------------------------------------------------------------------------
// Note glyphs
// ---------------------------------------------------------------------------

TEST_F(MusicFontTest, NoteDigitsComeFromTheirFacesCodePointsAndFitTheDigitSize)
{
    // A face selects a set of digit glyphs and the digit selects one within it. Unicode is the
    // code point expected for the pair.
    struct TCase {
        int32_t Face;
        TNvx4Digit Digit;
        char16_t Unicode;
    };
    const TGPSizeF size(2.4f, 4.0f);
    for (const TCase& c : {TCase{0, Digit0, 0x0030}, TCase{0, Digit7, 0x0037}, TCase{2, Digit7, 0x0049},
                           TCase{3, Digit1, 0x004C}, TCase{4, Digit1, 0x2601}, TCase{5, Digit3, 0x260C},
                           TCase{7, DigitDrum, 0x2623}}) {
        SCOPED_TRACE(int(c.Unicode));
        // A value the call does not leave here, so that the 1 found afterwards shows that this
        // very call wrote it.
        DebugInfo()[3] = -1;
        const int32_t before = GetTickCount32();
        const IGPGraphicsPath path = Font.CreatePath_NoteDigit(G, c.Digit, c.Face, size);
        // The box of Digit0 fits the glyphs of all these faces: face 2 with Digit7 must be the
        // glyph at 0x0049, scaled and placed as if it were Digit0.
        ExpectSamePath(path, Uncached(RowWithCode(u"Digit0", c.Unicode), size));
        EXPECT_EQ(DebugInfo()[3], 1);
        EXPECT_GE(DebugInfo()[2] - before, 0);
        // Every face keeps inside the digit cell, centred on x = 0 and standing on y = 0.
        const TGPRectF ink = Ink(path);
        // The cell is 2.4 wide about x = 0, so ink may run from -1.2 to 1.2, and from 4.0 above
        // the baseline down to it.
        EXPECT_GE(ink.X, -1.2f - 0.01f);
        EXPECT_LE(ink.GetRight(), 1.2f + 0.01f);
        EXPECT_GE(ink.Y, -4.0f - 0.01f);
        EXPECT_LE(ink.GetBottom(), 0.01f);
    }
    // Digit0 is fitted by its own box and therefore fills the cell exactly, where the other glyphs
    // need only stay inside it.
    ExpectRectNear(Ink(Font.CreatePath_NoteDigit(G, Digit0, 0, size)), {-1.2f, -4.0f, 2.4f, 4.0f}, 0.01f);
    // Faces and digits without glyphs draw nothing rather than a glyph of
    // another face.
    EXPECT_FALSE(Font.CreatePath_NoteDigit(G, Digit1, 8, size));
    EXPECT_FALSE(Font.CreatePath_NoteDigit(G, Digit1, -1, size));
    EXPECT_FALSE(Font.CreatePath_NoteDigit(G, DigitHide, 0, size));
    EXPECT_FALSE(Font.CreatePath_NoteDigit(G, DigitUnkown, 3, size));
}

TEST_F(MusicFontTest, DrumDigitWithoutACharacterIsTheCrossOfFaceZero)
{
    const TGPSizeF size(2.4f, 4.0f);
    const IGPGraphicsPath cross = Uncached(RowWithCode(u"Digit0", CoreFontUnicode_DrumPlaceholder), size);
    TrecNvx4DrumPitch none;
    // An empty text makes the drum pitch invalid. This case and a null pitch must give the same
    // cross, so that a drum note without a character still shows something.
    none.Initiallize(QString(), false);
    ASSERT_FALSE(none.IsValid());
    ExpectSamePath(Font.CreatePath_NoteDigit_Drum(G, &none, size), cross);
    ExpectSamePath(Font.CreatePath_NoteDigit_Drum(G, nullptr, size), cross);
}

TEST_F(MusicFontTest, DrumCharactersOfATextFontFollowTheDigitSizeAndPlacement)
{
    SetTextFont(fuDrumPitch);
    TrecNvx4DrumPitch drum;
    drum.Initiallize(QStringLiteral("K"), false);
    ASSERT_TRUE(drum.IsValid());
    TGPRectF bounds;
    // The unscaled character with the middle of its baseline on the origin; the expected boxes
    // below are derived from this one.
    const TGPRectF plain = Ink(Font.GetTextPath_AtPos_NoCached(G, fuDrumPitch, QStringLiteral("K"), {0, 0},
                                                               rpMiddleBaseline, bounds, false));
    ASSERT_GT(plain.Width, 0);

    TrecNvx4DrumCharPlacement placement;
    // Without an offset, and with a normal digit equal to the size asked for, nothing moves or
    // scales, so the result must equal the plain text.
    placement.ExternalFont_OffsetCoef = {0, 0};
    placement.NormalStyleDigitSize = {2.4f, 4.0f};
    ExpectRectNear(Ink(Font.CreatePath_NoteDigit_Drum(G, &drum, {2.4f, 4.0f}, placement)), plain, 1e-3f);

    // Twice the normal width, ScaleX 1.5: three times as wide about x = 0.
    placement.ExternalFont_ScaleX = 1.5f;
    const TGPRectF wide = Ink(Font.CreatePath_NoteDigit_Drum(G, &drum, {4.8f, 4.0f}, placement));
    ExpectRectNear(wide, {plain.X * 3, plain.Y, plain.Width * 3, plain.Height}, 2e-3f);

    // The offset is in digit sizes, applied before scaling; a digit of the
    // new document's normal size (the default placement's) is not scaled.
    placement = TrecNvx4DrumCharPlacement();
    // The default offset is -0.1 of the digit's height, so a digit 3.0 high moves its character up
    // by 0.3.
    const TGPRectF moved = Ink(Font.CreatePath_NoteDigit_Drum(G, &drum, {2.4f, 3.0f}, placement));
    ExpectRectNear(moved, {plain.X, plain.Y - 0.3f, plain.Width, plain.Height}, 1e-3f);
}

TEST_F(MusicFontTest, DrumCharactersOfTheCoreFontAreScaledThenMoved)
{
    TrecNvx4DrumPitch drum;
    // True takes the character from the core font; the tests that pass false draw it with the font
    // of fuDrumPitch.
    drum.Initiallize(QStringLiteral("5"), true);
    TGPRectF bounds;
    const TGPRectF plain = Ink(
        Font.GetTextPath_AtPos_NoCached(G, fuCore, QStringLiteral("5"), {0, 0}, rpMiddleBaseline, bounds, false));
    ASSERT_GT(plain.Width, 0);
    TrecNvx4DrumCharPlacement placement;
    placement.CoreFont_Scale = 0.5f;
    placement.CoreFont_OffsetCoef = {0.5f, -0.25f};
    // The offset is 0.5 x 2.0 = 1.0 to the right and 0.25 x 4.0 = 1.0 upwards. It is not halved by
    // the scale of 0.5, which shows that the move comes last. The digit size affects only the
    // offset here, not the size of the glyph.
    const TGPRectF ink = Ink(Font.CreatePath_NoteDigit_Drum(G, &drum, {2.0f, 4.0f}, placement));
    ExpectRectNear(ink, {plain.X * 0.5f + 1.0f, plain.Y * 0.5f - 1.0f, plain.Width * 0.5f, plain.Height * 0.5f},
                   1e-3f);
}

// A provider for the test below. It changes one value of the defaults, so that a character drawn
// through it comes out twice as wide.
TrecNvx4DrumCharPlacement WideDrumPlacement()
{
    TrecNvx4DrumCharPlacement p;
    p.ExternalFont_ScaleX = 2.0f;
    return p;
}

TEST_F(MusicFontTest, DrumPlacementComesFromTheProviderOrTheNewDocumentDefaults)
{
    // Without a provider (the document options install one) the defaults of a new document apply.
    const TNvx4DrumCharPlacementProvider installed = TNvx4MusicFont::SetDrumCharPlacementProvider(nullptr);
    const TrecNvx4DrumCharPlacement d = TNvx4MusicFont::GetDrumCharPlacement();
    EXPECT_EQ(d.ExternalFont_OffsetCoef, TGPPointF(0, -0.1f));
    EXPECT_EQ(d.ExternalFont_ScaleX, 1.0f);
    EXPECT_EQ(d.CoreFont_OffsetCoef, TGPPointF(0, 0));
    EXPECT_EQ(d.CoreFont_Scale, 1.0f);
    // The normal digit is that of a new document.
    TrecNvx4DocOptions newDocument;
    newDocument.SetToDefault();
    EXPECT_EQ(d.NormalStyleDigitSize, newDocument.GetNormalStyleDigitSize());

    SetTextFont(fuDrumPitch);
    TrecNvx4DrumPitch drum;
    drum.Initiallize(QStringLiteral("K"), false);
    // No placement is passed here, so it is looked up when the call is made. The same call after
    // the provider is changed gives the wider character.
    const TGPRectF normal = Ink(Font.CreatePath_NoteDigit_Drum(G, &drum, {2.4f, 4.0f}));
    TNvx4MusicFont::SetDrumCharPlacementProvider(&WideDrumPlacement);
    const TGPRectF wide = Ink(Font.CreatePath_NoteDigit_Drum(G, &drum, {2.4f, 4.0f}));
    TNvx4MusicFont::SetDrumCharPlacementProvider(nullptr);
    EXPECT_NEAR(wide.Width, normal.Width * 2, 2e-3f);
    EXPECT_EQ(TNvx4MusicFont::GetDrumCharPlacement().ExternalFont_ScaleX, 1.0f);
    // The provider is static and outlives this test's font, so the one found at the start has to
    // go back for later tests.
    TNvx4MusicFont::SetDrumCharPlacementProvider(installed);
}

TEST_F(MusicFontTest, AccidentalsUseTheNaturalRowsBoxWithTheirOwnGlyph)
{
    EXPECT_FALSE(Font.CreatePath_Accidental(G, ssNone, 1.2f, 3.5f));
    struct TCase {
        TNvx4Accidental Accidental;
        char16_t Unicode;
    };
    // The scale comes from the natural's box for all three signs, so the sharp and the flat need
    // not fill 1.2 x 3.5 themselves. For the natural, the ink starts 296 / 593 x 3.5 = 1.747 above
    // the reference point.
    for (const TCase& c : {TCase{ssNatural, 0x0021}, TCase{ssSharp, 0x0022}, TCase{ssFlat, 0x0023}})
        ExpectSamePath(Font.CreatePath_Accidental(G, c.Accidental, 1.2f, 3.5f),
                       Uncached(RowWithCode(u"Natural", c.Unicode), {1.2f, 3.5f}));
    // The natural's ink is its box: right edge on the reference point.
    ExpectRectNear(Ink(Font.CreatePath_Accidental(G, ssNatural, 1.2f, 3.5f)),
                   {-1.2f, -(500 - 204) / 593.0f * 3.5f, 1.2f, 3.5f}, 0.01f);
}

TEST_F(MusicFontTest, ScriptStrokesFillTheirBounds)
{
    // Each stroke has its own position, width and height, so that an exchanged axis would show.
    // Unlike the glyphs above, these shapes are placed at the given rectangle and not around the
    // origin.
    const TGPRectF vert(3, 1, 0.3f, 4), horz(1, 6, 5, 0.35f), dot(7, 7, 0.4f, 0.5f);
    ExpectRectNear(Ink(Font.CreateScriptLine_Vert(G, vert)), vert, 0.01f, QStringLiteral("vert"));
    ExpectRectNear(Ink(Font.CreateScriptLine_Horz(G, horz)), horz, 0.01f, QStringLiteral("horz"));
    ExpectRectNear(Ink(Font.CreateScriptDot(G, dot)), dot, 0.01f, QStringLiteral("dot"));
}

// ---------------------------------------------------------------------------
// Mapped core text and missing glyphs
// ---------------------------------------------------------------------------

TEST_F(MusicFontTest, MappedCoreTextMovesCharactersOntoTheGlyphRange)
{
    // The offset is counted from '!', the first printable character after the space: 'A' is 0x41 -
    // 0x21 = 0x20 further on, which gives 0xF7A0.
    EXPECT_EQ(TNvx4MusicFont::CoreFont_MapChar(u'A', 0xF780), char16_t(0xF7A0));
    EXPECT_EQ(TNvx4MusicFont::CoreFont_MapChar(u'!', 0xF780), char16_t(0xF780));
    EXPECT_EQ(TNvx4MusicFont::CoreFont_MapChar(u'~', 0xF780), char16_t(0xF7DD));
    // Past the 16-bit range nothing is drawn; wrapping round would reach digits.
    EXPECT_EQ(TNvx4MusicFont::CoreFont_MapChar(0x08D1, 0xF780), char16_t(0xFFFF));

    TGPRectF mappedBounds, directBounds;
    const IGPGraphicsPath mapped = Font.CoreFont_GetTextPath_AtPos_Scale_String(
        G, QStringLiteral("A!"), {2, 3}, rpLeftBaseline, 1.5f, 0.8f, mappedBounds, 0xF780, false);
    const IGPGraphicsPath direct =
        Font.GetTextPath_AtPos_Scale(G, fuCore, QString::fromUtf16(u"\uF7A0\uF780"), {2, 3}, rpLeftBaseline,
                                     1.5f, 0.8f, directBounds, false);
    // The mapped string must give exactly the path of the same text already written with the
    // mapped code points, scaling and anchor included.
    ExpectSamePath(mapped, direct);
    ExpectRectNear(mappedBounds, directBounds, 0);

    // Here 0x08D1 - 0x21 + 0xF780 is 0x10030. Cut to 16 bits it would be 0x0030, the digit 0; it
    // becomes 0xFFFF instead, and the path stays empty.
    const IGPGraphicsPath wrapped = Font.CoreFont_GetTextPath_AtPos_Scale_String(
        G, QString(QChar(0x08D1)), {0, 0}, rpLeftBaseline, 1, 1, mappedBounds, 0xF780, false);
    EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(wrapped));
}

TEST_F(MusicFontTest, ScaledTextPathIsTheMeasuredTextScaledAboutItsAnchor)
{
    SetTextFont(fuExpression);
    // The anchor lies away from the origin on purpose. Scaling about the origin would carry x = 10
    // to 20, while scaling about the anchor leaves it in place.
    const TGPPointF pt(10, 20);
    TGPRectF plainBounds, scaledBounds;
    const IGPGraphicsPath plain = Font.GetTextPath_AtPos_NoCached(G, fuExpression, QStringLiteral("rit."), pt,
                                                                  rpMiddleBaseline, plainBounds, false);
    const IGPGraphicsPath scaled = Font.GetTextPath_AtPos_Scale(G, fuExpression, QStringLiteral("rit."), pt,
                                                                rpMiddleBaseline, 2, 0.5f, scaledBounds, false);
    ExpectRectNear(scaledBounds, TQkGDIPlusTransform::Rect_ScaleAt(plainBounds, pt, 2, 0.5f), 1e-4f);
    // The real ink must scale like the bounds. Its tolerance is wider because both boxes are
    // measured from flattened outlines.
    ExpectRectNear(Ink(scaled), TQkGDIPlusTransform::Rect_ScaleAt(Ink(plain), pt, 2, 0.5f), 1e-3f);
}

TEST_F(MusicFontTest, AGlyphTheCoreFontLacksStaysMissing)
{
    EXPECT_TRUE(Font.CodePointExsitsForCoreFont(0x0030));
    EXPECT_TRUE(Font.CodePointExsitsForCoreFont(0xF7A0));
    EXPECT_FALSE(Font.CodePointExsitsForCoreFont(0x4E2D));  // 中

    // Installed families borrow glyphs from fallback fonts; the core font never does.
    TGPRectF bounds;
    const IGPGraphicsPath core =
        Font.GetTextPath_AtPos_NoCached(G, fuCore, QStringLiteral("中"), {0, 0}, rpLeftTop, bounds, false);
    EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(core));
    // Takes the same character through the glyph route. The box of Digit0 is a valid one, so the
    // size can be worked out and only the outline is lacking.
    const TrecNvx4CoreFontSymbolInfoItem lacking = RowWithCode(u"Digit0", 0x4E2D);
    const IGPGraphicsPath glyph = Font.CreatePath_CoreFont_Char(G, &lacking, {2.4f, 4}, bounds, false);
    EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(glyph));
}

// ---------------------------------------------------------------------------
// Text-path cache
// ---------------------------------------------------------------------------

TEST_F(MusicFontTest, TextPathCacheMatchesUsageTextAnchorAndPointWithinOneHundredth)
{
    SetTextFont(fuDefault);
    const QString text = QStringLiteral("Andante");
    TGPRectF bounds, uncached;
    Font.GetCachedTextPath_AtPos(G, fuDefault, text, {1, 1}, rpLeftTop, bounds, false);
    // Measuring without the cache must give exactly the bounds that building through the cache
    // gave, so the two ways can be mixed freely.
    Font.GetTextPath_AtPos_NoCached(G, fuDefault, text, {1, 1}, rpLeftTop, uncached, true);
    ExpectRectNear(bounds, uncached, 0);
    EXPECT_GT(bounds.Width, 0);

    TGPRectF again;
    // The point is 0.005 off in both directions, which is a hit. With the measure-only flag the
    // call returns no path even though the cache holds one, and the bounds are those of the stored
    // point.
    EXPECT_FALSE(Font.GetCachedTextPath_AtPos(G, fuDefault, text, {1.005f, 0.995f}, rpLeftTop, again, true));
    ExpectRectNear(again, bounds, 0);
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), 1);

    struct TCase {
        TNvx4FontUsage Usage;
        QString Text;
        TGPPointF Pt;
        TTextRectPos Pos;
    };
    // Each case differs from the stored key in one part: the point by 0.02, the case of a letter,
    // the anchor, or the usage. fuLyric draws with the default font here but still gets an entry
    // of its own.
    const std::vector<TCase> misses{{fuDefault, text, {1.02f, 1}, rpLeftTop},
                                    {fuDefault, QStringLiteral("andante"), {1, 1}, rpLeftTop},
                                    {fuDefault, text, {1, 1}, rpLeftBaseline},
                                    {fuLyric, text, {1, 1}, rpLeftTop}};
    for (const TCase& c : misses)
        Font.GetCachedTextPath_AtPos(G, c.Usage, c.Text, c.Pt, c.Pos, again, true);
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), 5);
    // The point is 0.009 away and still matches; index 4 is the last of the four misses added
    // after the first entry.
    EXPECT_EQ(Font.CachedTextPathArray_IndexOf({fuLyric, text, {1.009f, 1}, rpLeftTop}), 4);
}

TEST_F(MusicFontTest, SettingOrClearingAUsageDropsOnlyItsTextPaths)
{
    SetTextFont(fuLyric, 3.2f);
    SetTextFont(fuText, 3.5f);
    TGPRectF bounds;
    // Entries of the two usages alternate, lyric at 0, 2 and 4 and text at 1, 3 and 5, so that
    // clearing one usage has to close gaps between the others.
    for (int i = 0; i < 3; ++i) {
        Font.GetCachedTextPath_AtPos(G, fuLyric, QStringLiteral("la"), {float(i), 0}, rpLeftTop, bounds, true);
        Font.GetCachedTextPath_AtPos(G, fuText, QStringLiteral("text"), {float(i), 0}, rpLeftTop, bounds, true);
    }
    Font.CachedTextPathArray_Clear(fuLyric);
    ASSERT_EQ(Font.CachedTextPathArray_GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The text entries keep their order and move from 1, 3 and 5 to 0, 1 and 2; lookups must
        // give the new indices.
        EXPECT_EQ(Font.CachedTextPathArray_IndexOf({fuText, QStringLiteral("text"), {float(i), 0}, rpLeftTop}), i);
        EXPECT_EQ(Font.CachedTextPathArray_IndexOf({fuLyric, QStringLiteral("la"), {float(i), 0}, rpLeftTop}), -1);
    }

    // A new font makes the old outlines wrong: they go with it.
    Font.GetCachedTextPath_AtPos(G, fuLyric, QStringLiteral("la"), {0, 0}, rpLeftTop, bounds, true);
    // Drops the three text entries and leaves the lyric entry just added, which moves from index 3
    // to 0.
    SetTextFont(fuText, 5.0f);
    ASSERT_EQ(Font.CachedTextPathArray_GetItemCount(), 1);
    EXPECT_EQ(Font.CachedTextPathArray_IndexOf({fuLyric, QStringLiteral("la"), {0, 0}, rpLeftTop}), 0);
    Font.CachedTextPathArray_ClearAll();
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), 0);
}

// Every compile applies the document's fonts again: a usage given the font
// it already has keeps its outlines, whether the font is set again or
// shared from another usage.
TEST_F(MusicFontTest, AUsageThatKeepsItsFontKeepsItsTextPaths)
{
    SetTextFont(fuDefault, 3.0f);
    SetTextFont(fuText, 3.5f);
    TGPRectF bounds;
    Font.GetCachedTextPath_AtPos(G, fuText, QStringLiteral("text"), {0, 0}, rpLeftTop, bounds, true);
    // fuMemo1 has no font of its own and draws with the default font, so its entry must also
    // survive when the default is set again to the same size.
    Font.GetCachedTextPath_AtPos(G, fuMemo1, QStringLiteral("memo"), {0, 0}, rpLeftTop, bounds, true);
    const IGPFont text = Font.GetFont(fuText);

    SetTextFont(fuText, 3.5f);
    SetTextFont(fuDefault, 3.0f);
    SetTextFont(fuLyric, 3.5f); // shares fuText's font: only fuLyric changes
    // Compares the handles, so the font object itself must have stayed and not been replaced by an
    // equal one.
    EXPECT_EQ(Font.GetFont(fuText), text);
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), 2);
    EXPECT_EQ(Font.CachedTextPathArray_IndexOf({fuText, QStringLiteral("text"), {0, 0}, rpLeftTop}), 0);
    EXPECT_EQ(Font.CachedTextPathArray_IndexOf({fuMemo1, QStringLiteral("memo"), {0, 0}, rpLeftTop}), 1);
}

// Kept across compiles, the cache is still bounded: it starts afresh when full.
TEST_F(MusicFontTest, TheTextPathCacheStartsAfreshWhenFull)
{
    SetTextFont(fuText, 3.5f);
    TGPRectF bounds;
    // Each number becomes a different text and so a key of its own. Measuring is enough, because
    // it also adds an entry.
    const auto measure = [&](int32_t AIndex) {
        Font.GetCachedTextPath_AtPos(G, fuText, QString::number(AIndex), {0, 0}, rpLeftTop, bounds, true);
    };
    for (int32_t i = 0; i < TNvx4MusicFont::CachedTextPathLimit; ++i)
        measure(i);
    ASSERT_EQ(Font.CachedTextPathArray_GetItemCount(), TNvx4MusicFont::CachedTextPathLimit);
    measure(0); // a hit adds nothing
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), TNvx4MusicFont::CachedTextPathLimit);
    // A text not used so far. The full cache is emptied before it is added, so it ends up alone at
    // index 0.
    measure(-1);
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), 1);
    EXPECT_EQ(Font.CachedTextPathArray_IndexOf({fuText, QStringLiteral("-1"), {0, 0}, rpLeftTop}), 0);
}

TEST_F(MusicFontTest, ANewDefaultFontDropsThePathsOfUsagesThatFallBackOnIt)
{
    SetTextFont(fuDefault, 3.0f);
    SetTextFont(fuText, 3.5f);
    TGPRectF small, large;
    Font.GetCachedTextPath_AtPos(G, fuMemo1, QStringLiteral("memo"), {0, 0}, rpLeftTop, small, true);
    Font.GetCachedTextPath_AtPos(G, fuText, QStringLiteral("text"), {0, 0}, rpLeftTop, small, true);
    Font.GetCachedTextPath_AtPos(G, fuCore, QStringLiteral("1"), {0, 0}, rpLeftTop, small, true);
    // Repeats the first request, because the two calls in between have overwritten small; the
    // height compared below must be that of the memo text.
    Font.GetCachedTextPath_AtPos(G, fuMemo1, QStringLiteral("memo"), {0, 0}, rpLeftTop, small, true);

    SetTextFont(fuDefault, 6.0f);
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), 2);  // fuText and fuCore keep theirs
    Font.GetCachedTextPath_AtPos(G, fuMemo1, QStringLiteral("memo"), {0, 0}, rpLeftTop, large, true);
    // The default font went from 3.0 to 6.0, so the height doubles. An outline kept from the old
    // font would still have the small height.
    EXPECT_NEAR(large.Height, small.Height * 2, 1e-3f);

    // Takes away every font, the core font included, so the entries of fuText and fuCore go too.
    Font.FontInfoArray_Clear();
    EXPECT_EQ(Font.CachedTextPathArray_GetItemCount(), 0);
}

// The caches are indexed; the answer must stay that of a scan from the first
// item under the tolerance rule, also for keys straddling cell edges and zero.
TEST_F(MusicFontTest, CacheLookupsAgreeWithAScanFromTheFirstItem)
{
    SetTextFont(fuDefault);
    // A fixed seed gives the same keys in every run, so a failure can be repeated and the round
    // number printed with it stays meaningful.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-12, 12);
    std::uniform_int_distribution<int> pick(0, 1);

    std::vector<TNvx4MusicFont::TrecCachedCoreCharPathItem_Key> glyphKeys;
    std::vector<TNvx4MusicFont::TrecCachedTextPathItem_Key> textKeys;
    // The plain scan that the index must agree with. Order matters because one key can match
    // several entries: with 0 and 0.016 stored, 0.008 is within 0.01 of both, and the entry stored
    // first must win.
    const auto firstGlyph = [&](const TNvx4MusicFont::TrecCachedCoreCharPathItem_Key& k) {
        for (size_t i = 0; i < glyphKeys.size(); ++i)
            if (glyphKeys[i].Unicode == k.Unicode &&
                SameValueEps(0.01f, glyphKeys[i].BlackBoxSize.Width, k.BlackBoxSize.Width) &&
                SameValueEps(0.01f, glyphKeys[i].BlackBoxSize.Height, k.BlackBoxSize.Height))
                return int32_t(i);
        return -1;
    };
    // The same scan for text: usage, text and anchor must be equal, and only the two coordinates
    // have a tolerance.
    const auto firstText = [&](const TNvx4MusicFont::TrecCachedTextPathItem_Key& k) {
        for (size_t i = 0; i < textKeys.size(); ++i)
            if (textKeys[i].FontUsage == k.FontUsage && textKeys[i].Text == k.Text && textKeys[i].PtPos == k.PtPos &&
                SameValueEps(0.01f, textKeys[i].Pt.X, k.Pt.X) && SameValueEps(0.01f, textKeys[i].Pt.Y, k.Pt.Y))
                return int32_t(i);
        return -1;
    };

    const auto& digit0 = Row(u"Digit0");
    TrecNvx4CoreFontSymbolInfoItem digit1 = RowWithCode(u"Digit0", 0x31);
    TGPRectF bounds;
    for (int n = 0; n < 400; ++n) {
        // Widths lie closely around 2.0 and heights around zero, negative ones included. Two steps
        // of 0.0037 are 0.0074 and match, three are 0.0111 and don't, so hits and misses both come
        // up often.
        const TGPSizeF size(2.0f + 0.0037f * step(random), 0.0043f * step(random));
        const auto& row = pick(random) ? digit0 : digit1;
        const TNvx4MusicFont::TrecCachedCoreCharPathItem_Key gk{row.Unicode, size};
        const int32_t expected = firstGlyph(gk);
        // Looked up before the path is made, because making it adds a new key and the answer could
        // no longer be -1.
        ASSERT_EQ(Font.CachedCoreCharPathArray_IndexOf(gk), expected) << n;
        Font.CreatePath_CoreFont_Char(G, &row, size, bounds, true);
        // The list grows only on a miss, as the cache must; the counts compared next would differ
        // if the cache added an entry on a hit.
        if (expected < 0)
            glyphKeys.push_back(gk);
        ASSERT_EQ(Font.CachedCoreCharPathArray_GetItemCount(), int32_t(glyphKeys.size()));

        // Here x lies around zero and y around 5.0. One step of 0.0051 matches and two, 0.0102,
        // don't.
        const TNvx4MusicFont::TrecCachedTextPathItem_Key tk{
            fuDefault, pick(random) ? QStringLiteral("a") : QStringLiteral("b"),
            {0.0049f * step(random), 5.0f + 0.0051f * step(random)}, pick(random) ? rpLeftTop : rpMiddleMiddle};
        const int32_t expectedText = firstText(tk);
        ASSERT_EQ(Font.CachedTextPathArray_IndexOf(tk), expectedText) << n;
        Font.GetCachedTextPath_AtPos(G, tk.FontUsage, tk.Text, tk.Pt, tk.PtPos, bounds, true);
        if (expectedText < 0)
            textKeys.push_back(tk);
        // The list has no upper limit, so this comparison holds only while the number of different
        // text keys stays within CachedTextPathLimit.
        ASSERT_EQ(Font.CachedTextPathArray_GetItemCount(), int32_t(textKeys.size()));
    }
    // Both caches saw hits and misses.
    EXPECT_GT(glyphKeys.size(), 20u);
    // There are 400 rounds, so fewer than 300 stored keys mean that more than 100 rounds were
    // hits.
    EXPECT_LT(glyphKeys.size(), 300u);
    EXPECT_GT(textKeys.size(), 20u);
    EXPECT_LT(textKeys.size(), 300u);
}

TEST(MusicFontGlobalTest, TheProgramInstanceIsCreatedAndFreedThroughItsAccessor)
{
    // The accessor gives a reference to the owning pointer, so creating and freeing go through it.
    // The test needs the pointer empty at its start, which means that no earlier test may leave an
    // instance behind.
    EXPECT_FALSE(GMusicFont());
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    EXPECT_TRUE(GMusicFont()->GetCoreFont());
    GMusicFont().reset();
    EXPECT_FALSE(GMusicFont());
}

TEST(DebugInfoTest, WritesSixIntegers)
{
    TIntArray6 info{1, -2, 3, 4, 5, 6};
    EXPECT_EQ(IntArray6_ToText(info), QStringLiteral("1,-2,3,4,5,6"));
}

} // namespace

namespace {

// The document options reach the one music font through their wrappers and
// place the drum characters by their own parameters.
TEST(MusicFontThroughDocOptionsTest, WrappersForwardToTheGlobalFont)
{
    EXPECT_FLOAT_EQ(MusicFont_GetFontSize(fuLyric), 0.0f); // no music font: nothing, no crash
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    // A usage without a font of its own answers with the default font's record.
    TrecNvx4FontInfo defaultFont;
    defaultFont.Initialize(QStringLiteral("DejaVu Sans"), 3.5f, FontStyleRegular);
    MusicFont_SetFontInfo(fuDefault, defaultFont);
    ASSERT_TRUE(MusicFont_GetFontInfoPtr(fuMemo4));
    // This wrapper falls back to the record of fuDefault, whereas GetFontInfoPtr of the class
    // returns the usage's own unassigned record.
    EXPECT_EQ(MusicFont_GetFontInfoPtr(fuMemo4), MusicFont_GetFontInfoPtr(fuDefault));
    EXPECT_TRUE(MusicFont_GetFontFamily(fuMemo4));
    EXPECT_NE(MusicFont_GetFontInfoPtr(fuCore), MusicFont_GetFontInfoPtr(fuDefault));

    MusicFont_SetDefaultFontInfos();
    EXPECT_GT(MusicFont_GetFontSize(fuTitle), 0.0f);

    TrecNvx4FontInfo info;
    info.Initialize(QStringLiteral("DejaVu Sans"), 5.0f, FontStyleBold);
    MusicFont_SetFontInfo(fuLyric, info);
    EXPECT_FLOAT_EQ(MusicFont_GetFontSize(fuLyric), 5.0f);
    ASSERT_TRUE(MusicFont_GetFontInfoPtr(fuLyric));
    EXPECT_GT(GetDocOptions().GetLyricTextLineSpacing(), 0.0f);
    MusicFont_SetFontSize(fuLyric, 6.0f);
    EXPECT_FLOAT_EQ(MusicFont_GetFontSize(fuLyric), 6.0f);

    QImage image(200, 200, QImage::Format_ARGB32);
    // The cached text wrapper below takes no graphics argument; the scope supplies one on this
    // image. The image is declared first and so outlives the scope.
    TNvx4DestGraphicsScope scope(TGPGraphics::FromImage(&image, 96, 96), true);
    TGPRectF bounds;
    const IGPGraphicsPath path = MusicFont_GetCachedTextPath_AtLT(fuLyric, QStringLiteral("Ab"), {10, 20}, bounds, false);
    ASSERT_TRUE(path);
    EXPECT_NEAR(bounds.X, 10.0f, 0.01f);
    EXPECT_NEAR(bounds.Y, 20.0f, 0.01f);
    EXPECT_GT(bounds.Width, 0.0f);

    // Leaves no global font behind. MusicFontGlobalTest and the first line of this test both
    // expect to find none.
    GMusicFont().reset();
}

TEST(MusicFontThroughDocOptionsTest, DrumCharactersFollowTheDocumentOptions)
{
    TOptionReadersScope readers;
    TrecNvx4DocOptions& options = GetDocOptions();
    // The options are one shared object, so the whole of it is copied and then put back on the
    // last line.
    const TrecNvx4DocOptions saved = options;
    options.Param_DrumPitchChar.CoreFont_Scale = 1.5f;
    options.Param_MainDigit.Height = 5.0f;
    // The installed provider reads the options at the time of the call, so both changes must show
    // at once. Neither value is the default, so an answer made from the defaults would fail.
    const TrecNvx4DrumCharPlacement p = TNvx4MusicFont::GetDrumCharPlacement();
    EXPECT_FLOAT_EQ(p.CoreFont_Scale, 1.5f);
    EXPECT_FLOAT_EQ(p.NormalStyleDigitSize.Height, 5.0f);
    options = saved;
}

} // namespace

namespace {

TEST(CoreFontAttachmentsItemTest, DefaultsKeepTheGlyphAndOccupyUpAndDown)
{
    TrecNvx4CoreFontAttachmentsSymbolInfoItem item;
    item.ShortName = QStringLiteral("DunYin");
    item.DetailName = QStringLiteral("顿音");
    item.FontInfo = CoreFont_GetSymbolInfoPtr(QStringLiteral("DunYin"));
    item.OffsetCoef = TGPPointF(0.5f, -1);
    item.Transform.Initialize_Scale(2);
    // The fields are filled with values other than their defaults, so that a field the reset
    // forgets would be noticed.
    item.Ocupy = {atotLeft};
    item.SetToDefault();
    EXPECT_TRUE(item.ShortName.isEmpty());
    EXPECT_TRUE(item.DetailName.isEmpty());
    // The link to the glyph is the one field that the reset must leave alone.
    EXPECT_EQ(item.FontInfo, CoreFont_GetSymbolInfoPtr(QStringLiteral("DunYin")));
    EXPECT_EQ(item.OffsetCoef, TGPPointF(0, 0));
    EXPECT_TRUE(item.Transform.IsDefault());
    EXPECT_TRUE(item.Ocupy.Contains(atotUp));
    EXPECT_TRUE(item.Ocupy.Contains(atotDown));
    EXPECT_FALSE(item.Ocupy.Contains(atotLeft));
    EXPECT_FALSE(item.Ocupy.Contains(atotRight));
    // Up and down take the bits 1 and 2, together 3; comparing the whole value also rules out any
    // other flag.
    EXPECT_EQ(item.Ocupy.Bits, 1 | 2);
}

} // namespace
