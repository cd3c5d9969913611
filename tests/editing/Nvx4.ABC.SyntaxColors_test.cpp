/*
 * Checks the colouring of a score text: a small document is put into a buffer, ABC_GetSyntaxStyles
 * returns a list of styles for it, and a table of samples looks up the style at chosen offsets. A
 * style is then turned into its colour and font through ABCTextStyle_GetInfo.
 */
#include "Nvx4.ABC.SyntaxColors.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ABCSyntaxColorsTest, EachPartOfTheTextTakesTheColourOfItsKind)
{
    const QString text = ScoreDoc({".Options", "Paper = 220, 300", ".Voice", "1 2 | 3 $ /* a comment */", ".Words",
                                   "W1@@1:春 风"});
    TCompileGlobalsScope globals;
    TNvx4ABCBuffer buffer(text);
    const std::vector<TNvx4ABCTextStyle> styles = ABC_GetSyntaxStyles(buffer, true);
    // One style per UTF-16 unit of the text, so an offset in the text is also an index into the
    // styles.
    ASSERT_EQ(styles.size(), static_cast<size_t>(text.size()));
    struct TCase {
        const char* Name;
        QString Find;
        int32_t Offset;  // within the found text
        TNvx4ABCTextStyle Expected;
    };
    const TCase cases[] = {
        {"section name", QStringLiteral(".Voice"), 1, atsSectionName},
        {"option name", QStringLiteral("Paper"), 0, atsFuchsia},
        {"option value", QStringLiteral("220"), 0, atsBlue},
        {"note pitch", QStringLiteral("2 |"), 0, atsBlueBold},
        {"barline", QStringLiteral("| 3"), 0, atsFuchsia},
        {"return", QStringLiteral("$"), 0, atsMaroonBold},
        {"comment", QStringLiteral("/* a comment */"), 5, atsComment},
        {"blank between symbols", QStringLiteral("2 |"), 1, atsSilver},
        {"lyric", QStringLiteral("春"), 0, atsGreen},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first match counts, so a sample must be long enough to be found in the right place:
        // a lone "2" would stop at or before the option value 220, while "2 |" reaches the note.
        const qsizetype at = text.indexOf(c.Find);
        ASSERT_GE(at, 0);
        EXPECT_EQ(styles[at + c.Offset], c.Expected);
    }
    // Without the silver first step, uncoloured text keeps the default.
    EXPECT_EQ(ABC_GetSyntaxStyles(buffer, false)[text.indexOf(QStringLiteral("2 |")) + 1], atsDefault);
    EXPECT_EQ(ABCTextStyle_GetInfo(atsSkyBlueBold).Color, QColor(0xA6, 0xCA, 0xF0));
    EXPECT_TRUE(ABCTextStyle_GetInfo(atsComment).bItalic);
}

} // namespace
