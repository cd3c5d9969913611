/*
 * Holds the keyword lists, the keyword readers and the value writers against each other. The lists
 * are indexed by enum value, so their order is part of the contract, and several loops write a
 * value and parse it back to prove that both sides agree. A reader takes a text and a range,
 * returns whether it matched and hands the value back through a reference, in many cases with the
 * index of the last character taken. Case rules differ between readers, so each is tested for its
 * own. No state is shared between the tests.
 */
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(ABCKeywordsTest, ListsMatchTheirEnumerations)
{
    // A size check finds a missing or extra entry, but not two that changed places; the single
    // entries compared below guard the order.
    EXPECT_EQ(ABC_FontUsageKeywords().size(), FontUsageCount);
    EXPECT_EQ(ABC_FontUsageDisplayNames().size(), FontUsageCount);
    EXPECT_EQ(ABC_FontUsageKeywords()[fuFangZiText], "FangZi");
    EXPECT_EQ(ABC_FontUsageDisplayNames()[fuWaterMark], QString::fromUtf8("水印"));
    EXPECT_EQ(ABC_ArticulationKeywords().size(), ArticulationCount);
    EXPECT_EQ(ABC_OftenKeywords().size(), AttachmentsOftenCount);
    EXPECT_EQ(ABC_OftenKeywords()[agitoArticulation_YanYin], "RenYiYanChang");
    EXPECT_EQ(ABC_OftenKeywords()[agitoGlideDown_Arrow], "GlideDown-Arc");
    EXPECT_EQ(ABC_OftenKeywords()[agitoRepeat_Segno23], "Segno23");
    EXPECT_EQ(ABC_SectionNames()[astWords], ".Words");
    // For afztFangZi the continue style decides the keyword, so type and style are looked up
    // together.
    EXPECT_EQ(ABC_FangZiKeyword(afztFangZi, lscsRight), "Right");
    EXPECT_EQ(ABC_FangZiKeyword(afztWaveLine, lscsFull), "WaveLine");
}

TEST(ABCKeywordsTest, FontUsageReader)
{
    TNvx4FontUsage usage = fuCore;
    EXPECT_TRUE(ABC_ParseFontUsage("lyric x", TQkRange::Create(0, 7), usage));
    EXPECT_EQ(usage, fuLyric);
    // A keyword has to be followed by a blank or the end: "lyric x" is read as fuLyric, "LyricX"
    // is refused and resets the usage to fuDefault.
    EXPECT_FALSE(ABC_ParseFontUsage("LyricX", TQkRange::Create(0, 6), usage));
    EXPECT_EQ(usage, fuDefault);
    // "Lyric" is also a prefix of this text; the longer keyword has to win.
    EXPECT_TRUE(ABC_ParseFontUsage("LyricPrefix", TQkRange::Create(0, 11), usage));
    EXPECT_EQ(usage, fuLyricPrefix);
    // every keyword reads back as its usage
    for (int u = 0; u < FontUsageCount; ++u) {
        const QString text = FontUsage_ToABCText(static_cast<TNvx4FontUsage>(u));
        ASSERT_TRUE(ABC_ParseFontUsage(text, Whole(text), usage)) << text.toStdString();
        EXPECT_EQ(usage, u);
    }
}

TEST(ABCKeywordsTest, AListByFirstCharMatchesAsTheWholeList)
{
    // Prefixes of each other, two first letters in both cases, one keyword
    // beyond ASCII (compared with every text) and a text whose case folding
    // reaches ASCII (the Kelvin sign folds to "k").
    const QStringList keywords{"Sub", "SubTitle", "SubTitle2", "sUBTITLE2", "Kai", "\u00C4rger", "K"};
    const TNvx4KeywordsByFirstChar index(keywords);
    const QString texts[] = {"SubTitle2", "subtitle2 x", "SubTitle", "SubTitle22", "sub", "Su", "kai",
                             "\u212Aai", "\u00E4rger", "\u00C4rger x", "K x", "", "Title", "5"};
    // The second range cuts two characters off, but never goes below 1. "SubTitle22" is cut to 8
    // and leaves "SubTitle", while the empty text gets a range longer than itself, on which both
    // searches must agree too.
    for (const QString& text : texts)
        for (const TQkRange range : {Whole(text), TQkRange::Create(0, std::max<int32_t>(text.size() - 2, 1))})
            for (const bool bNeedBlankAfter : {false, true}) {
                SCOPED_TRACE(text.toStdString() + " " + std::to_string(range.Length) + " " +
                             std::to_string(bNeedBlankAfter));
                int32_t whole = -1, wholeEnd = -1, byFirst = -1, byFirstEnd = -1;
                // The plain search over the whole list is the reference; no expected positions are
                // written down here.
                const bool bWhole =
                    ABC_MatchLongestKeyword(text, range, keywords, true, bNeedBlankAfter, whole, wholeEnd);
                EXPECT_EQ(index.MatchLongest(text, range, bNeedBlankAfter, byFirst, byFirstEnd), bWhole);
                // Compared whether or not anything matched, so a failed search has to leave the
                // same values as well.
                EXPECT_EQ(byFirst, whole);
                EXPECT_EQ(byFirstEnd, wholeEnd);
            }
}

TEST(ABCKeywordsTest, VoltaAndContinueStylesTakeTheEarliestKeyword)
{
    TNvx4AttachFangZiType type = afztFangZi;
    TNvx4LineSymbolContinueStyle style = lscsFull;
    int32_t end = -1;
    for (int k = 0; k < ABC_FangZiKeywords().size(); ++k) {
        const QString kw = ABC_FangZiKeywords()[k];
        // One keyword carries both type and style, so both are needed to get the same keyword
        // back.
        ASSERT_TRUE(ABC_ParseFangZiTypeAndStyle(kw, Whole(kw), type, style, end));
        EXPECT_EQ(ABC_FangZiKeyword(type, style), kw);
        EXPECT_EQ(end, kw.size() - 1);
    }
    ASSERT_TRUE(ABC_ParseContinueStyle("Left", TQkRange::Create(0, 4), style, end));
    EXPECT_EQ(style, lscsLeft);
    EXPECT_FALSE(ABC_ParseContinueStyle("Middle", TQkRange::Create(0, 6), style, end));
}

TEST(ABCKeywordsTest, TempoMarks)
{
    // The characters between J and "=" choose the type: "2." gives tit2thDot and "_" gives tit8th.
    // 9 and 1000 are just outside the accepted tempos, 999 is the highest.
    struct Case {
        QString Text;
        bool bOk;
        float Tempo;
        TNvx4TempoIsType Type;
    } cases[] = {{"J=120", true, 120, tit4th},   {"J2.=60", true, 60, tit2thDot}, {"j_=72.5", true, 72.5f, tit8th},
                 {"J=9", false, 0, tit4th},      {"J=1000", false, 0, tit4th},    {"J.=", false, 0, tit4th},
                 {"J2=999", true, 999, tit2th}};
    for (const auto& c : cases) {
        float tempo = -1;
        TNvx4TempoIsType type = tit2th;
        int32_t end = -1;
        EXPECT_EQ(ABC_ParseTempo(c.Text, Whole(c.Text), tempo, type, end), c.bOk) << c.Text.toStdString();
        // After a failed read the outputs are not checked, so Tempo and Type in those rows are
        // only fillers.
        if (c.bOk) {
            EXPECT_FLOAT_EQ(tempo, c.Tempo);
            EXPECT_EQ(type, c.Type);
            EXPECT_EQ(end, c.Text.size() - 1);
        }
    }
}

TEST(ABCKeywordsTest, LineSpacingCoefAndTags)
{
    float coef = 0;
    int32_t end = -1;
    EXPECT_TRUE(ABC_ParseLineSpacingCoef("LineSpacingCoef1.25", TQkRange::Create(0, 19), coef, end));
    EXPECT_FLOAT_EQ(coef, 1.25f);
    // This keyword is case-sensitive, unlike the font usages and the tags below, and a failed read
    // sets the coefficient to 1.
    EXPECT_FALSE(ABC_ParseLineSpacingCoef("linespacingcoef1.25", TQkRange::Create(0, 19), coef, end));
    EXPECT_FLOAT_EQ(coef, 1.0f);

    TNvx4TextElementTag tag = tetGap;
    EXPECT_TRUE(ABC_MatchTextElementTag("gap:2.5", TQkRange::Create(0, 7), tag));
    EXPECT_EQ(tag, tetGap);
    EXPECT_TRUE(ABC_MatchTextElementTag("HPF:x", TQkRange::Create(0, 5), tag));
    EXPECT_EQ(tag, tetBeatDrawing);
    EXPECT_FALSE(ABC_MatchTextElementTag("bny:", TQkRange::Create(0, 4), tag)); // needs a character after the tag
    EXPECT_FALSE(ABC_MatchTextElementTag("xyz:1", TQkRange::Create(0, 5), tag));
}

TEST(ABCValueWritersTest, WritersReadBack)
{
    EXPECT_EQ(Boolean_ToABCText(true), "True");
    EXPECT_EQ(Color_ToABCText(0xFF000080u), "$FF000080");
    EXPECT_EQ(DirectionFlags_ToABCText({atotUp, atotRight}), "[UR]");
    EXPECT_EQ(DirectionFlags_ToABCText({}), "[]");
    // Every set of sides reads back as itself.
    for (uint8_t bits = 0; bits < 16; ++bits) {
        const TNvx4AttachmentsOcupyTypes sides = TNvx4AttachmentsOcupyTypes::FromBits(bits);
        const QString text = DirectionFlags_ToABCText(sides);
        TNvx4AttachmentsOcupyTypes back;
        int32_t end = -1;
        ASSERT_TRUE(ABC_ParseDirectionSet(text, TQkRange::Create(0, static_cast<int32_t>(text.size())), back, end));
        EXPECT_EQ(back, sides) << text.toStdString();
    }
    EXPECT_EQ(FontStyle_ToABCText(FontStyleBold | FontStyleStrikeout), "[BS]");
    EXPECT_EQ(PointF_ToABCText({1.5f, -2}), "(1.50,-2.00)");
    EXPECT_EQ(Articulation_ToABCText(mfsaDunYin), "{DunYin}");
    EXPECT_EQ(Articulations_ToABCText({mfsaDunYin, mfsaChanYin}), "{DunYin,ChanYin}");
    // An empty set of articulations gives no text, where an empty set of directions still gives
    // "[]".
    EXPECT_EQ(Articulations_ToABCText({}), "");

    for (uint8_t style = 0; style < 16; ++style) {
        const QString text = FontStyle_ToABCText(style);
        // 0xFF is no value of this loop, so a reader that leaves its output untouched is caught.
        uint8_t back = 0xFF;
        int32_t end = -1;
        ASSERT_TRUE(ABC_ParseFontStyle(text, Whole(text), back, end));
        EXPECT_EQ(back, style);
    }
    // Zero has to keep its leading digits, and 0x80FF7F01 has four different bytes, so that
    // swapped channels would show.
    for (uint32_t color : {0xFF000000u, 0x00000000u, 0x80FF7F01u, 0xFFFFFFFFu}) {
        const QString text = Color_ToABCText(color);
        uint32_t back = 0;
        int32_t end = -1;
        ASSERT_TRUE(ABC_ParseColor(text, Whole(text), back, end));
        EXPECT_EQ(back, color);
    }
}

} // namespace
