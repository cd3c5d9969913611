#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.SectionFonts.h"
#include "Nvx4.Basic.MusicFont.h"

#include "TempProgramFolder.h"

#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The fonts of a document go into the program's music font; the program
// folder has no "defaultfont.txt", so the built-in defaults apply.
class UpdateFontsTest : public ::testing::Test {
protected:
    void SetUp() override { GMusicFont() = std::make_unique<TNvx4MusicFont>(); }
    void TearDown() override { GMusicFont().reset(); }

    static const TrecNvx4CachedFontInfoItem& Info(TNvx4FontUsage AUsage)
    {
        return *GMusicFont()->GetFontInfoPtr(AUsage);
    }

    TTempProgramFolder Folder;
};

TEST_F(UpdateFontsTest, SetsTheUsagesOfTheFontsSectionAndReportsMissingFamilies)
{
    TNvx4MusicFont& font = *GMusicFont();
    font.FontInfoArray_Set(fuMemo1, QStringLiteral("DejaVu Sans"), 9.0f, FontStyleRegular);

    TNvx4ABCBuffer buffer(Doc({
        ".Fonts",
        "Lyric = DejaVu Sans, 5.5, [B]",
        "Title = No Such Family 7Q, 6.00",
        "Text = dejavu sans, 4.00",   // the same family in other letters is no loss
        "Core = DejaVu Sans, 3.00",   // the core font is not the document's to change
        "SubTitle = 仿宋_GB2312, 4.00",
        ".Voice",
        "1 2 3",
    }));
    ASSERT_EQ(buffer.Section_Fonts.GetCount(), 5);
    buffer.UpdateFonts();

    const IGPFont lyric = font.GetFont(fuLyric);
    ASSERT_TRUE(lyric);
    EXPECT_EQ(Info(fuLyric).FamilyName, QStringLiteral("DejaVu Sans"));
    EXPECT_FLOAT_EQ(lyric->GetSize(), 5.5f);
    EXPECT_EQ(lyric->GetStyle(), FontStyleBold);
    EXPECT_FLOAT_EQ(font.GetFontSize(fuText), 4.0f);
    EXPECT_FLOAT_EQ(font.GetFontSize(fuTitle), 6.0f);
    EXPECT_EQ(Info(fuTitle).FamilyName_Init, QStringLiteral("No Such Family 7Q"));
    // The old family names of the Song style are read as today's.
    EXPECT_EQ(Info(fuSubTitle).FamilyName_Init, GetFangSongFamilyName());

    EXPECT_EQ(font.GetCoreFont()->GetFamilyName(), QStringLiteral("NvxCore"));
    EXPECT_FLOAT_EQ(font.GetFontSize(fuCore), 6.0f);

    // Usages the document does not name are back at their defaults.
    EXPECT_EQ(Info(fuMemo1).FamilyName_Init, QStringLiteral("微软雅黑"));
    EXPECT_FLOAT_EQ(font.GetFontSize(fuMemo1), 3.0f);

    // Only the document's own fonts are reported, under the name asked for.
    bool bTitleReported = false;
    for (const TrecNvx4FontCheckInfoItem& item : buffer.FontsCheckInfoArray) {
        EXPECT_TRUE(item.FontUsage == fuTitle || item.FontUsage == fuSubTitle) << int(item.FontUsage);
        if (item.FontUsage == fuTitle) {
            bTitleReported = true;
            EXPECT_EQ(item.FamilyName, QStringLiteral("No Such Family 7Q"));
        } else {
            EXPECT_EQ(item.FamilyName, GetFangSongFamilyName());
        }
    }
    EXPECT_TRUE(bTitleReported);

    // The next document without fonts puts every usage back and reports nothing.
    TNvx4ABCBuffer plain(Doc({".Voice", "1 2 3"}));
    plain.UpdateFonts();
    EXPECT_TRUE(plain.FontsCheckInfoArray.empty());
    EXPECT_FLOAT_EQ(font.GetFontSize(fuLyric), 3.2f);
    EXPECT_EQ(Info(fuTitle).FamilyName_Init, QStringLiteral("微软雅黑"));
}

TEST_F(UpdateFontsTest, SettingAFontDropsTheTextPathsOfItsUsage)
{
    TNvx4MusicFont& font = *GMusicFont();
    IGPGraphics g = TGPGraphics::CreateForMeasuring();
    g->SetPageUnit(UnitMillimeter);
    TNvx4ABCBuffer buffer(Doc({".Fonts", "Lyric = DejaVu Sans, 5.5", ".Voice", "1"}));
    buffer.UpdateFonts();
    TGPRectF small, large;
    font.GetCachedTextPath_AtPos(g, fuLyric, QStringLiteral("la"), {0, 0}, rpLeftTop, small, true);

    TNvx4ABCBuffer larger(Doc({".Fonts", "Lyric = DejaVu Sans, 11", ".Voice", "1"}));
    larger.UpdateFonts();
    font.GetCachedTextPath_AtPos(g, fuLyric, QStringLiteral("la"), {0, 0}, rpLeftTop, large, true);
    EXPECT_NEAR(large.Height, small.Height * 2, 1e-3f);
}

// Every compile scans its document again: fonts that stay as they were keep
// what the last compile measured with them.
TEST_F(UpdateFontsTest, ApplyingTheSameFontsAgainKeepsTheTextPaths)
{
    TNvx4MusicFont& font = *GMusicFont();
    IGPGraphics g = TGPGraphics::CreateForMeasuring();
    g->SetPageUnit(UnitMillimeter);
    TNvx4ABCBuffer plain(Doc({".Voice", "1"}));
    plain.UpdateFonts();
    TGPRectF bounds;
    font.GetCachedTextPath_AtPos(g, fuText, QStringLiteral("text"), {0, 0}, rpLeftTop, bounds, true);

    TNvx4ABCBuffer again(Doc({".Voice", "1 2"}));
    again.UpdateFonts();
    EXPECT_EQ(font.CachedTextPathArray_GetItemCount(), 1);

    // A font of the document's own: set once, not through the default.
    const auto ownFont = [] { return Doc({".Fonts", "Text = DejaVu Sans, 11", ".Voice", "1"}); };
    TNvx4ABCBuffer larger(ownFont());
    larger.UpdateFonts();
    EXPECT_EQ(font.CachedTextPathArray_GetItemCount(), 0);
    font.GetCachedTextPath_AtPos(g, fuText, QStringLiteral("text"), {0, 0}, rpLeftTop, bounds, true);
    TNvx4ABCBuffer largerAgain(ownFont());
    largerAgain.UpdateFonts();
    EXPECT_EQ(font.CachedTextPathArray_GetItemCount(), 1);
    EXPECT_FLOAT_EQ(font.GetFontSize(fuText), 11.0f);
}

TEST(UpdateFontsWithoutMusicFontTest, ChangesAndReportsNothing)
{
    ASSERT_FALSE(GMusicFont());
    TNvx4ABCBuffer buffer(Doc({".Fonts", "Title = No Such Family 7Q, 6.00"}));
    buffer.UpdateFonts();
    EXPECT_TRUE(buffer.FontsCheckInfoArray.empty());
}

} // namespace
