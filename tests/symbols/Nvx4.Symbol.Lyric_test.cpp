/*
 * Checks where a lyric syllable, its prefix, verse number and underlines are placed, how the
 * symbol draws them, and how long text measures are cached. Records built by Rec go to the static
 * functions of TNvx4SymbolLyric or into a symbol or attachment item, and the resulting rectangles
 * are compared with text measured in the same fonts on the same target. Document options, font
 * sizes and the path flag are global state that the tests write directly, so the fixture's set-up
 * and tear-down must surround each test.
 */
#include "Nvx4.Symbol.Lyric.h"

#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.Text.h"
#include "Nvx4.Basic.DocOptions.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tolerance in millimetres for lengths reached by different float arithmetic; results that must be
// identical use EXPECT_EQ instead.
constexpr float Eps = 1e-3f;

// Syllables laid out on a measuring target in millimetres from the default
// options and fonts, the prefix font made larger than the syllable's so that
// the two are told apart.
class LyricSymbolTest : public TSymbolDrawingTest {
protected:
    void SetUp() override
    {
        TSymbolDrawingTest::SetUp();
        // Set after the base set-up, so that this size stands whatever sizes that call leaves.
        MusicFont_SetFontSize(fuLyricPrefix, 5.0f);
    }
    void TearDown() override
    {
        TSymbolDrawingTest::TearDown();
        // The flag is global, so it is cleared here too in case a test leaves before its own
        // reset.
        Lyric_bPathWithUnderlines() = false;
    }

    // ACentred is a start and a length: {3, 2} on a text of five characters centres the last two
    // and leaves three as prefix.
    static TrecNvx4SymbolLyric Rec(const char* AText, TQkRange ACentred, TNvx4LyricUnderlineCounts ACounts = {})
    {
        TrecNvx4SymbolLyric rec;
        rec.SetToDefault();
        rec.Data.Text = QString::fromUtf8(AText);
        rec.Data.TextCenteredRange = ACentred;
        // Without given counts every character gets a zero, so the array is as long as the text.
        rec.Data.TextUnderlineCountArray =
            ACounts.empty() ? TNvx4LyricUnderlineCounts(rec.Data.Text.size(), 0) : ACounts;
        return rec;
    }
    static TGPRectF Measure(const char* AText, TNvx4FontUsage AUsage)
    {
        return TQkGDIPlusText::MeasureStringAtLT(DestGraphics_Get(), QString::fromUtf8(AText),
                                                 MusicFont_GetFont(AUsage), {0, 0});
    }
    // Distance from the top of a text box to its baseline. Two boxes share a baseline when their
    // tops differ by the difference of their ascents.
    static float Ascent(TNvx4FontUsage AUsage)
    {
        return TQkGDIPlusFont::GetFontMetrics_WinAscent(MusicFont_GetFont(AUsage));
    }
};

TEST_F(LyricSymbolTest, CentredPartStandsOnTheNotesCentre)
{
    // Alone, the syllable is centred on x = 0.
    const TrecNvx4SymbolLyric alone = Rec("ab", {0, 2});
    const TrecNvx4LyricLayout a = TNvx4SymbolLyric::GetLayoutRects(&alone);
    const float width = Measure("ab", fuLyric).Width;
    // A failed measure of zero width would let the centring checks below pass without proving
    // anything.
    ASSERT_GT(width, 0.5f);
    EXPECT_NEAR(a.Main.X, -width / 2, Eps);
    EXPECT_NEAR(a.Main.Width, width, Eps);
    // With no prefix and no verse number, nothing widens the bounds beyond the syllable.
    EXPECT_EQ(a.Bounds, a.Main);

    // With a postfix only the centred part is centred; the postfix runs on.
    const TrecNvx4SymbolLyric postfix = Rec("ab!!", {0, 2});
    const TrecNvx4LyricLayout p = TNvx4SymbolLyric::GetLayoutRects(&postfix);
    // Main now includes the postfix, yet its left edge still comes from the width of "ab" alone.
    EXPECT_NEAR(p.Main.X, -width / 2, Eps);
    EXPECT_NEAR(p.Main.Width, Measure("ab!!", fuLyric).Width, Eps);
    EXPECT_EQ(p.LyricText, "ab!!");
}

TEST_F(LyricSymbolTest, CompressedPunctuationCountsHalf)
{
    // The saving expected for the full stop is also taken from this mark, so the test relies on
    // both being equally wide in the lyric font.
    const float comma = Measure("，", fuLyric).Width;
    ASSERT_GT(comma, 0.5f);
    for (const char* text : {"我，", "我。", "我,"}) {
        SCOPED_TRACE(text);
        const TrecNvx4SymbolLyric rec = Rec(text, {0, 1});
        // One record serves both measurements, because the option is read when the layout is
        // calculated, not when the record is built.
        GetDocOptions().Param_Lyric.bCompressBiaoDian = false;
        const TGPRectF off = TNvx4SymbolLyric::GetLayoutRects(&rec).Main;
        GetDocOptions().Param_Lyric.bCompressBiaoDian = true;
        const TGPRectF on = TNvx4SymbolLyric::GetLayoutRects(&rec).Main;
        // Only the full-width marks shrink; the ASCII comma keeps its width, so its expected
        // saving is 0.
        const bool bCompressed = QString::fromUtf8(text).back() != u',';
        const float saved = bCompressed ? Measure("，", fuLyric).Width / 2 : 0;
        // If the mark were 4 mm wide, Main would lose 2 mm and its centre would move left by 1 mm,
        // with the left edge unchanged.
        EXPECT_NEAR(off.Width - on.Width, saved, Eps);
        // The centred character stays where it was: the centre moves by a quarter.
        EXPECT_NEAR(on.X, off.X, Eps);
    }
}

TEST_F(LyricSymbolTest, ScaleAndThePartsBeforeTheSyllable)
{
    // The centred range starts at 3, so the three characters before it form the prefix and Main
    // begins at "ab".
    TrecNvx4SymbolLyric rec = Rec("（女)ab", {3, 2});
    rec.VerseNumberText = "2.";
    const TrecNvx4LyricLayout plain = TNvx4SymbolLyric::GetLayoutRects(&rec);
    // A prefix of more than an opening mark is drawn in the prefix font,
    // the verse number left of it; baselines agree.
    EXPECT_NEAR(plain.Prefix.Width, Measure("（女)", fuLyricPrefix).Width, Eps);
    EXPECT_NEAR(plain.Prefix.GetRight(), plain.Main.X, Eps);
    // The syllable's top is at y = 0. With ascents of 3 and 4, for instance, the prefix would
    // start at -1 for both baselines to meet at 3.
    EXPECT_NEAR(plain.Prefix.Y, Ascent(fuLyric) - Ascent(fuLyricPrefix), Eps);
    EXPECT_NEAR(plain.VerseNumber.Width, Measure("2.", fuLyricVerseIndex).Width, Eps);
    EXPECT_NEAR(plain.VerseNumber.GetRight(), plain.Prefix.X, Eps);
    EXPECT_NEAR(plain.Bounds.X, plain.VerseNumber.X, Eps);

    // A scale this close to 1 counts as 1, hence the exact comparison: applying it would widen
    // Main by half a percent.
    rec.ExtraData.Scale = 1.005f; // within 0.01 of 1
    EXPECT_EQ(TNvx4SymbolLyric::GetLayoutRects(&rec).Main, plain.Main);

    // The scale acts on the syllable only. The prefix keeps its size and moves up, because the
    // syllable's baseline now lies at 0.8 of its ascent.
    rec.ExtraData.Scale = 0.8f;
    const TrecNvx4LyricLayout small = TNvx4SymbolLyric::GetLayoutRects(&rec);
    EXPECT_NEAR(small.Main.Width, 0.8f * plain.Main.Width, Eps);
    EXPECT_NEAR(small.Main.Height, 0.8f * plain.Main.Height, Eps);
    EXPECT_NEAR(small.Main.X, -small.Main.Width / 2, Eps);
    EXPECT_NEAR(small.Prefix.Width, plain.Prefix.Width, Eps);
    EXPECT_NEAR(small.Prefix.Y, 0.8f * Ascent(fuLyric) - Ascent(fuLyricPrefix), Eps);

    // A single opening bracket is drawn in the syllable's own font.
    const TrecNvx4SymbolLyric bracket = Rec("（ab", {1, 2});
    EXPECT_NEAR(TNvx4SymbolLyric::GetLayoutRects(&bracket).Prefix.Width, Measure("（", fuLyric).Width, Eps);
    const TrecNvx4SymbolLyric mark = Rec("*ab", {1, 2});
    // A lone character that is no bracket goes to the prefix font; the width shows which font was
    // used, since the sizes differ.
    EXPECT_NEAR(TNvx4SymbolLyric::GetLayoutRects(&mark).Prefix.Width, Measure("*", fuLyricPrefix).Width, Eps);
}

TEST_F(LyricSymbolTest, UnderlineLevelsAndSegments)
{
    const TrecNvx4PureNoteStyle* style = TrecNvx4NoteStyleIndex().GetStylePtr();
    // Level n covers the characters with more than n underlines. Counts {2, 2, 1} give level 0
    // over characters 0 to 2 and level 1 over 0 to 1.
    const TrecNvx4SymbolLyric rec = Rec("abc", {0, 3}, {2, 2, 1});
    const TrecNvx4LyricUnderlineBuffer buffer = TNvx4SymbolLyric::Underline_GetBuffer(&rec);
    ASSERT_EQ(buffer.Items.size(), 3u);
    const auto ranges = buffer.ToUnderlineConnectRangeInfoArray();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].Deepth, 0);
    // Create2 takes the first and last index, while Create, used further down, takes a start and a
    // length.
    EXPECT_EQ(ranges[0].CharIndexRange, TQkRange::Create2(0, 2));
    EXPECT_NEAR(ranges[0].X_Left, buffer.Items[0].CharRect.GetLeft(), Eps);
    EXPECT_NEAR(ranges[0].X_Right, buffer.Items[2].CharRect.GetRight(), Eps);
    EXPECT_EQ(ranges[1].Deepth, 1);
    EXPECT_EQ(ranges[1].CharIndexRange, TQkRange::Create2(0, 1));
    EXPECT_NEAR(ranges[1].X_Right, buffer.Items[1].CharRect.GetRight(), Eps);

    // Under the text, one style gap per level.
    const auto rects = TNvx4SymbolLyric::Underline_GetRectArray(&rec);
    ASSERT_EQ(rects.size(), 2u);
    const float top = TNvx4SymbolLyric::GetLayoutRects(&rec).Main.GetBottom();
    EXPECT_NEAR(rects[0].Y, top, Eps);
    EXPECT_NEAR(rects[0].Height, style->GetUnderLineHeight(), Eps);
    EXPECT_NEAR(rects[1].Y - rects[0].Y, style->GetUnderLinesGap(), Eps);
    // The wider tolerance lets the line start slightly off the left edge of the text box.
    EXPECT_NEAR(rects[0].X, -TNvx4SymbolLyric::GetLayoutRects(&rec).Main.Width / 2, 0.1f);

    // The zero in the middle breaks level 0 into two ranges of one character each, both at depth
    // 0.
    const TrecNvx4SymbolLyric gaps = Rec("abc", {0, 3}, {1, 0, 1});
    const auto split = TNvx4SymbolLyric::Underline_GeConnectRangeInfoArray(&gaps);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].CharIndexRange, TQkRange::Create(0, 1));
    EXPECT_EQ(split[1].CharIndexRange, TQkRange::Create(2, 1));
    EXPECT_EQ(split[1].Deepth, 0);
}

TEST_F(LyricSymbolTest, UnderlineFactsOfASyllable)
{
    // Closing punctuation after the syllable is not underlined.
    const TrecNvx4SymbolLyric comma = Rec("我，", {0, 1}, {1, 1});
    const TrecNvx4LyricUnderlineBuffer buffer = TNvx4SymbolLyric::Underline_GetBuffer(&comma);
    // The mark keeps its item, so items still match characters by index; only its count drops from
    // 1 to 0.
    ASSERT_EQ(buffer.Items.size(), 2u);
    EXPECT_EQ(buffer.Items[1].UnderlineCount, 0);
    EXPECT_TRUE(TNvx4SymbolLyric::Underline_FirstCharIsWithUnderline(&comma));
    EXPECT_FALSE(TNvx4SymbolLyric::Underline_LastCharIsWithUnderline(&comma));
    // A further syllable outside the centred range is no punctuation, so it keeps its underline.
    const TrecNvx4SymbolLyric melisma = Rec("我们", {0, 1}, {0, 1});
    EXPECT_TRUE(TNvx4SymbolLyric::Underline_LastCharIsWithUnderline(&melisma));
    EXPECT_FALSE(TNvx4SymbolLyric::Underline_FirstCharIsWithUnderline(&melisma));
    // One underline makes half a quarter, 0.5. Counting the mark's underline as well would give 1.
    EXPECT_FLOAT_EQ(TNvx4SymbolLyric::Underline_GetTotalDuration(&comma), 0.5f);

    const TrecNvx4SymbolLyric none = Rec("我", {0, 1});
    // When all counts are zero the buffer is empty, rather than holding items with count 0, and
    // the total duration is 0.
    EXPECT_TRUE(TNvx4SymbolLyric::Underline_GetBuffer(&none).Items.empty());
    EXPECT_TRUE(TNvx4SymbolLyric::Underline_GeConnectRangeInfoArray(&none).empty());
    EXPECT_TRUE(TNvx4SymbolLyric::Underline_GetRectArray(&none).empty());
    EXPECT_EQ(TNvx4SymbolLyric::Underline_GetTotalDuration(&none), 0.0f);
    EXPECT_FALSE(TNvx4SymbolLyric::Underline_FirstCharIsWithUnderline(&none));

    // Starting at 1 shows that the call writes its outputs: left alone, they would add up to 3.
    float top = 1, height = 1, gap = 1;
    const TrecNvx4SymbolLyric invalid = Rec("", {0, 1});
    TNvx4SymbolLyric::Underline_GetCommonParams(&invalid, top, height, gap);
    EXPECT_EQ(top + height + gap, 0.0f);
}

TEST_F(LyricSymbolTest, SymbolPathCompressionAndColour)
{
    TrecNvx4SymbolLyric rec = Rec("ab", {0, 2}, {1, 1});
    rec.ExtraData.bAutoColor = false;
    rec.ExtraData.Color = 0xFF00FF00u;
    TNvx4SymbolLyric symbol(&rec);
    symbol.Update(true);
    EXPECT_EQ(symbol.GetSymbolType(), sbstLyric);
    EXPECT_TRUE(symbol.IsLyric());
    EXPECT_EQ(symbol.GetColor(), 0xFF00FF00u);
    EXPECT_FALSE(symbol.IsAutoColor());
    EXPECT_TRUE(symbol.GetIsOcupy());
    ASSERT_EQ(symbol.ElementsCount(), 1);
    const TGPRectF bounds = symbol.GetBounds();
    const TGPRectF ink = symbol.GetBlackBox();
    EXPECT_FALSE(ink.IsEmptyArea());
    // Glyph ink may reach a little past the layout box, so up to 0.3 is allowed.
    EXPECT_TRUE(RectF_ContainsRect(bounds, ink, 0.3f));

    // Compressed sideways about x = 0; the underlines keep the plain extents.
    rec.ExtraData.CompressType = lctCompressX;
    TNvx4SymbolLyric narrow(&rec);
    narrow.Update(true);
    // Left edge and width shrink by the same factor, which keeps the centre at 0: a box from -5 to
    // 5 becomes -4 to 4.
    EXPECT_NEAR(narrow.GetBounds().Width, 0.8f * bounds.Width, Eps);
    EXPECT_NEAR(narrow.GetBounds().X, 0.8f * bounds.X, Eps);
    EXPECT_NEAR(narrow.GetBlackBox().Width, 0.8f * ink.Width, 0.05f);
    EXPECT_EQ(TNvx4SymbolLyric::Underline_GetRectArray(&narrow.SymbolRec),
              TNvx4SymbolLyric::Underline_GetRectArray(&symbol.SymbolRec));

    // The preview's path holds the underlines as well.
    TGPRectF layout;
    // Switched on for this one call and off again before the assertion, which could otherwise end
    // the test with the flag still set.
    Lyric_bPathWithUnderlines() = true;
    const IGPGraphicsPath withLines = TNvx4SymbolLyric::CreatePath_Lyric(&symbol.SymbolRec, layout, false);
    Lyric_bPathWithUnderlines() = false;
    ASSERT_TRUE(withLines);
    const TGPRectF underline = TNvx4SymbolLyric::Underline_GetRectArray(&symbol.SymbolRec).front();
    // The underline lies below the text, so the path reaches this bottom only if it contains the
    // line.
    EXPECT_NEAR(withLines->GetBounds().GetBottom(), underline.GetBottom(), Eps);
    // A true last argument asks for the layout alone, so no path is returned.
    EXPECT_EQ(TNvx4SymbolLyric::CreatePath_Lyric(&symbol.SymbolRec, layout, true), nullptr);
    EXPECT_EQ(layout, bounds);
}

TEST_F(LyricSymbolTest, AttachmentItemHangsALyric)
{
    // The symbol's main style is expected to follow this option; nothing else in the test sets it
    // to 2.
    GetDocOptions().NoteMainStyle_Default = 2;
    TrecNvx4SymbolLyric rec = Rec("我", {0, 1});
    rec.ExtraData.bAutoColor = false;
    rec.ExtraData.Color = 0xFF0000FFu;
    TrecNvx4AttachBufferItem item;
    item.InitializeForLyric(7, 12.5f, &rec);
    EXPECT_EQ(item.SourceIndex, 7);
    EXPECT_EQ(item.SourceIndex2, -1);
    EXPECT_EQ(item.AttachOffset, (TGPPointF{0, 12.5f}));
    ASSERT_EQ(item.GetSymbolType(), sbstLyric);
    const auto* lyric = Symbol_As<TNvx4SymbolLyric>(item.Symbol.get());
    ASSERT_NE(lyric, nullptr);
    EXPECT_EQ(lyric->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(lyric->SymbolRec.NoteStyleIndex.MainStyle, 2);
    // The item has already updated the symbol, so its user need not do so before drawing.
    EXPECT_FALSE(lyric->GetNeedUpdate());
    EXPECT_EQ(lyric->SymbolRec.Data, rec.Data);

    // Reusing the item with a null record drops the lyric it held and leaves it without a symbol.
    item.InitializeForLyric(3, 0, nullptr);
    EXPECT_EQ(item.GetSymbolType(), sbstNone);
}

} // namespace

// Within a measure cache a syllable is measured once, so a font changed
// meanwhile is not seen; the next cache, and a scope inside, start empty.
TEST_F(LyricSymbolTest, MeasureCacheHoldsForItsScopeOnly)
{
    const TrecNvx4SymbolLyric rec = Rec("ab", {0, 2});
    const TGPRectF before = TNvx4SymbolLyric::GetLayoutRects(&rec).Main;
    TGPRectF larger;
    {
        const TNvx4LyricMeasureCacheScope cache;
        // This call fills the cache and must come before the font change; otherwise the larger
        // size would be the one kept.
        EXPECT_EQ(TNvx4SymbolLyric::GetLayoutRects(&rec).Main, before);
        MusicFont_SetFontSize(fuLyric, 2 * MusicFont_GetFontSize(fuLyric));
        EXPECT_EQ(TNvx4SymbolLyric::GetLayoutRects(&rec).Main, before);
        {
            const TNvx4LyricMeasureCacheScope inner;
            // The inner scope does not see the outer one's entries, so it measures with the
            // doubled font.
            larger = TNvx4SymbolLyric::GetLayoutRects(&rec).Main;
            EXPECT_GT(larger.Width, 1.5f * before.Width);
        }
        // Ending the inner scope brings the outer cache back, with its measure from before the
        // change.
        EXPECT_EQ(TNvx4SymbolLyric::GetLayoutRects(&rec).Main, before);
    }
    EXPECT_EQ(TNvx4SymbolLyric::GetLayoutRects(&rec).Main, larger);
    // Lives until the end of the test; being empty, it takes up the doubled font at its first
    // measure.
    const TNvx4LyricMeasureCacheScope next;
    EXPECT_EQ(TNvx4SymbolLyric::GetLayoutRects(&rec).Main, larger);
}
