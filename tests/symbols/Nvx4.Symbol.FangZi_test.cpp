/*
 * Checks a volta symbol in two halves: its compact text form, and the pathes drawn from its
 * record. The text tests run an info record through the writer and the reader, separately and then
 * as a round trip, and also turn the real text into verse numbers. The symbol tests start from a
 * record or a Create function, then compare the line points, bounds and text position with values
 * derived from the digit size and the default height. An application option switches between the
 * standard and the old style, so the tests for the old look set it before asking for parameters or
 * pathes.
 */
#include "Nvx4.Symbol.FangZi.h"

#include "SymbolDrawingTest.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TextScan.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tolerance for lengths that come out of font measurements. Coordinates that should pass through
// unchanged are compared exactly instead.
constexpr float Eps = 1e-3f;

TrecNvx4FangZiTextInfo Info(const QString& AText, float AOffset, TNvx4FangZiContinueType_Left ALeft,
                            TNvx4FangZiContinueType_Right ARight)
{
    TrecNvx4FangZiTextInfo info;
    info.RealText = AText;
    info.ExtraYOffset = AOffset;
    info.ContinueType_Left = ALeft;
    info.ContinueType_Right = ARight;
    return info;
}

// ---------------------------------------------------------------------------
// The text form
// ---------------------------------------------------------------------------

TEST(FangZiTextTest, WriterKeepsDefaultsShortAndLettersTheTypes)
{
    struct TRow {
        TrecNvx4FangZiTextInfo Info;
        const char* Text;
    };
    // The letter codes both types together. The rows fit 4 * left + right counted from A, with
    // left as line end, one measure, two measures and right as line start, one, two, none: one
    // measure with none gives 4 + 3 = 7, so H. The suffix is dropped only when types and offset
    // are all default; otherwise letter and offset both appear, as in +A0.25 and +L0.00. Spaces in
    // the text are removed.
    const TRow rows[] = {
        {Info("1. 2.", 0, fzctlLineEnd, fzctrLineStart), "1.2."},
        {Info("1.", 1.5f, fzctlOneMeasure, fzctrNone), "1.+H1.50"},
        {Info("2.", -0.75f, fzctlLineEnd, fzctrTwoMeasure), "2.+C-0.75"},
        {Info("3.", 0, fzctlTwoMeasure, fzctrNone), "3.+L0.00"},
        {Info("Ⅱ.", 0.25f, fzctlLineEnd, fzctrLineStart), "Ⅱ.+A0.25"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(TrecNvx4SymbolFangZi::GetABCTextFromInfo(row.Info), QString::fromUtf8(row.Text));
    }
}

TEST(FangZiTextTest, ReaderTakesTheTextBeforeThePlusAndWhatReadsAfterIt)
{
    struct TRow {
        const char* Text;
        TrecNvx4FangZiTextInfo Info;
    };
    // Letter and offset are each optional after the plus, and a missing part keeps its default:
    // line end, line start and 0. An unknown letter such as Z also gives the defaults, and an
    // empty text before the plus is accepted.
    const TRow rows[] = {
        {"2.+C-0.75", Info("2.", -0.75f, fzctlLineEnd, fzctrTwoMeasure)},
        {"2.+Z", Info("2.", 0, fzctlLineEnd, fzctrLineStart)},
        {"1.", Info("1.", 0, fzctlLineEnd, fzctrLineStart)},
        {"1.+H", Info("1.", 0, fzctlOneMeasure, fzctrNone)},
        {"1.+1.25", Info("1.", 1.25f, fzctlLineEnd, fzctrLineStart)},
        // A rest that does not read keeps the types already read.
        {"1.+Gx", Info("1.", 0, fzctlOneMeasure, fzctrTwoMeasure)},
        {"+B2", Info("", 2, fzctlLineEnd, fzctrOneMeasure)},
        {"", Info("", 0, fzctlLineEnd, fzctrLineStart)},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(TrecNvx4SymbolFangZi::GetInfoFromABCText(QString::fromUtf8(row.Text)), row.Info);
    }
}

TEST(FangZiTextTest, WhatIsWrittenReadsBack)
{
    // Two of the texts contain a plus themselves. "a+b" has only defaults and so gets no suffix; a
    // raw plus there would make the reader cut the text down to "a", so the writer has to escape
    // it.
    for (const TrecNvx4FangZiTextInfo& info :
         {Info("1.", 1.5f, fzctlOneMeasure, fzctrNone), Info("2.", -0.75f, fzctlTwoMeasure, fzctrLineStart),
          Info("1.2.", 0, fzctlLineEnd, fzctrLineStart), Info("1+2.", 0.5f, fzctlLineEnd, fzctrOneMeasure),
          Info("a+b", 0, fzctlLineEnd, fzctrLineStart)}) {
        SCOPED_TRACE(info.RealText.toStdString());
        const QString text = TrecNvx4SymbolFangZi::GetABCTextFromInfo(info);
        const TrecNvx4FangZiTextInfo back = TrecNvx4SymbolFangZi::GetInfoFromABCText(text);
        // The reader hands the text back still escaped, so it is decoded here before the
        // comparison.
        EXPECT_EQ(ABC_UnescapeText(back.RealText), info.RealText);
        // Offsets are written with two decimals, so only values that fit in two decimals, like
        // these, survive the round trip.
        EXPECT_FLOAT_EQ(back.ExtraYOffset, info.ExtraYOffset);
        EXPECT_EQ(back.ContinueType_Left, info.ContinueType_Left);
        EXPECT_EQ(back.ContinueType_Right, info.ContinueType_Right);
    }
}

TEST(FangZiTextTest, VerseNumbersOfTheRealText)
{
    struct TRow {
        const char* Text;
        std::vector<int32_t> Verses;
    };
    // Numbers come back in ascending order with duplicates kept, and a dash gives an inclusive
    // range. A descending range, or a dot before the dash, gives an empty list. Roman numerals
    // count up to three, as plain letters or as single characters.
    const TRow rows[] = {
        {"1.", {1}},
        {"1.2.", {1, 2}},
        {"2.1", {1, 2}},
        {"3.1.2.", {1, 2, 3}},
        {"1.1.", {1, 1}},
        {"1-3", {1, 2, 3}},
        {"3-1", {}},
        {"1.-3", {}},
        {"I.", {1}},
        {"Ⅰ.", {1}},
        {"II.", {2}},
        {"Ⅱ.", {2}},
        {"III.", {3}},
        {"Ⅲ.", {3}},
        {"IV.", {}},
        {"", {}},
        {"Fine", {}},
        // A range of a thousand million numbers is no verse list.
        {"1-1000000000", {}},
        {"1-1000", std::vector<int32_t>(1000)},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        std::vector<int32_t> expected = row.Verses;
        // A size of 1000 marks the long range row, whose zeros are replaced by 1 to 1000 here.
        if (expected.size() == 1000)
            for (int32_t i = 0; i < 1000; ++i)
                expected[static_cast<size_t>(i)] = i + 1;
        EXPECT_EQ(TrecNvx4SymbolFangZi::GetVerseArrayFromRealText(QString::fromUtf8(row.Text)), expected);
    }
    // A volta reads its verses from its text form, escapes decoded.
    TrecNvx4SymbolFangZi rec;
    // The suffix has to be split off first, or the digits of 0.50 would be read along with the
    // verses.
    rec.Text_ABC = QStringLiteral("1.2.+C0.50");
    EXPECT_EQ(rec.GetVerseArray(), (std::vector<int32_t>{1, 2}));
    // The doubled backslash leaves the escape itself in the string; code point 2161 is the Roman
    // numeral two.
    rec.Text_ABC = QStringLiteral("\\x2161.");
    EXPECT_EQ(rec.GetVerseArray(), (std::vector<int32_t>{2}));
}

// ---------------------------------------------------------------------------
// The symbol
// ---------------------------------------------------------------------------

class FangZiSymbolTest : public TSymbolDrawingTest {
protected:
    static std::vector<TGPPointF> LinePoints(const TrecNvx4SymbolPathItem& AItem)
    {
        return AItem.APath->GetPathPoints();
    }
};

TEST_F(FangZiSymbolTest, ParamsTakeTheNormalDigitAndTheDefaultHeight)
{
    const float H = TNvx4SymbolFangZi::GetFangZiHeight();
    EXPECT_NEAR(H, 0.8f * MusicFont_GetFontInfoPtr(fuFangZiText)->LineSpacing, Eps);
    EXPECT_GT(H, 0);

    TrecNvx4SymbolFangZi rec;
    // A height of 0.005 counts as unset and yields the default H, while the 3 further down is
    // kept.
    rec.Initialize(lscsFull, 25, 0.005f, QStringLiteral("1."));
    float thickness = 0, height = 0;
    TGPPointF textOffset;
    TGPRectF bounds;
    rec.GetFangZiParams(thickness, textOffset, height, bounds);
    EXPECT_NEAR(thickness, 0.07f * GetNormalDigitSize().Height, Eps);
    EXPECT_EQ(textOffset, TGPPointF(GetNormalDigitSize().Width, 0));
    EXPECT_FLOAT_EQ(height, H);
    EXPECT_EQ(bounds, TGPRectF(0, 0, 25, H));

    // A right piece ends at x = 0 and extends to the left, so width 25 gives bounds from -25 to 0.
    rec.Initialize(lscsRight, 25, 3, QString());
    rec.GetFangZiParams(thickness, textOffset, height, bounds);
    EXPECT_FLOAT_EQ(height, 3);
    EXPECT_EQ(bounds, TGPRectF(-25, 0, 25, 3));

    // The old style centres the text "1" on the height.
    GetApplicationOptions().General.bFangZiUseOldStyle = true;
    rec.GetFangZiParams(thickness, textOffset, height, bounds);
    TGPRectF one;
    MusicFont_GetCachedTextPath_AtLT(fuFangZiText, QStringLiteral("1"), {0, 0}, one, true);
    // 1.5 is half the height of 3. The record's own text is empty here, so the offset depends on
    // the measured "1" alone.
    EXPECT_NEAR(textOffset.Y, 1.5f - one.Height / 2, Eps);
    EXPECT_FLOAT_EQ(textOffset.X, GetNormalDigitSize().Width);
}

TEST_F(FangZiSymbolTest, StandardStyleHangsStrokesFromTheLine)
{
    const float H = TNvx4SymbolFangZi::GetFangZiHeight();
    struct TRow {
        std::unique_ptr<TNvx4SymbolFangZi> Symbol;
        bool bText;
        std::vector<TGPPointF> Line;
    };
    // Points are listed in drawing order with y growing downwards, so each hook runs between the
    // line at 0 and H. The left piece has no hook at its right end and the right piece none at its
    // left. Height 0 again selects H.
    TRow rows[] = {
        {TNvx4SymbolFangZi::Create_Full(30, QStringLiteral("1.2."), 0), true, {{0, H}, {0, 0}, {30, 0}, {30, H}}},
        {TNvx4SymbolFangZi::Create_Left(20, QStringLiteral("2."), 0), true, {{0, H}, {0, 0}, {20, 0}}},
        {TNvx4SymbolFangZi::Create_Right(15, 0), false, {{-15, 0}, {0, 0}, {0, H}}},
    };
    for (TRow& row : rows) {
        TNvx4SymbolFangZi& symbol = *row.Symbol;
        SCOPED_TRACE(symbol.SymbolRec.ContinueStyle);
        symbol.Update(true);
        EXPECT_EQ(symbol.GetSymbolType(), sbstFangZi);
        const TNvx4SymbolPathes items = symbol.GetSymbolPathes();
        // Text comes first and the line last. The assert stops the test before back() could run on
        // an empty list.
        ASSERT_EQ(items.size(), row.bText ? 2u : 1u);
        const TrecNvx4SymbolPathItem& line = items.back();
        EXPECT_TRUE(line.IsStroke());
        EXPECT_NEAR(line.PenWidth, 0.07f * GetNormalDigitSize().Height, Eps);
        EXPECT_EQ(LinePoints(line), row.Line);
        TGPRectF expected;
        // With true as the last argument no pathes are returned but the bounds are still filled
        // in, which gives an independent value for the symbol's own bounds.
        EXPECT_TRUE(TNvx4SymbolFangZi::CreatePath_FangZi(symbol.SymbolRec, expected, true).empty());
        EXPECT_EQ(symbol.GetBounds(), expected);
        if (row.bText) {
            // The text starts one digit width in, at the top.
            TGPRectF ink;
            symbol.ReadElement(0).GetBlackBox(ink);
            EXPECT_GE(ink.X, GetNormalDigitSize().Width - Eps);
            EXPECT_GE(ink.Y, -Eps);
        }
    }
    // A right piece has no text even when one is given.
    TrecNvx4SymbolFangZi rec;
    rec.Initialize(lscsRight, 10, 0, QStringLiteral("1."));
    TGPRectF bounds;
    EXPECT_EQ(TNvx4SymbolFangZi::CreatePath_FangZi(rec, bounds, false).size(), 1u);
    EXPECT_EQ(bounds, TGPRectF(-10, 0, 10, TNvx4SymbolFangZi::GetFangZiHeight()));
}

TEST_F(FangZiSymbolTest, OldStyleBreaksTheMiddleLineAroundTheText)
{
    GetApplicationOptions().General.bFangZiUseOldStyle = true;
    const float H = TNvx4SymbolFangZi::GetFangZiHeight();
    const float Wn = GetNormalDigitSize().Width;
    TrecNvx4SymbolFangZi full;
    full.Initialize(lscsFull, 30, 0, QStringLiteral("1."));
    TGPRectF bounds;
    const TNvx4SymbolPathes items = TNvx4SymbolFangZi::CreatePath_FangZi(full, bounds, false);
    // The order is text, line before the text, line after it.
    ASSERT_EQ(items.size(), 3u);
    TGPRectF text;
    text = items[0].APath->GetBounds();
    const std::vector<TGPPointF> before = LinePoints(items[1]), after = LinePoints(items[2]);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0], TGPPointF(0, H));
    EXPECT_EQ(before[1], TGPPointF(0, H / 2));
    // The first part stops 0.8 short of the text's left offset, which is one digit width.
    EXPECT_NEAR(before[2].X, Wn - 0.8f, Eps);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_GT(after[0].X, text.GetRight());
    EXPECT_EQ(after[2], TGPPointF(30, H));
    // The text stands about the middle line.
    EXPECT_NEAR(text.Y + text.Height / 2, H / 2, 0.2f * H);

    TrecNvx4SymbolFangZi right;
    right.Initialize(lscsRight, 12, 0, QString());
    const TNvx4SymbolPathes rightItems = TNvx4SymbolFangZi::CreatePath_FangZi(right, bounds, false);
    ASSERT_EQ(rightItems.size(), 1u);
    // Without text there is no gap, so a single stroke runs along H / 2 and its hook is only half
    // as long as in the standard style.
    EXPECT_EQ(LinePoints(rightItems[0]), (std::vector<TGPPointF>{{-12, H / 2}, {0, H / 2}, {0, H}}));
}

TEST_F(FangZiSymbolTest, HeaderIsTheEndOfARightPiece)
{
    auto full = TNvx4SymbolFangZi::Create_Full(30, QStringLiteral("1."), 0);
    auto right = TNvx4SymbolFangZi::Create_Right(10, 0);
    // The two indexes differ so that the result shows which one was used: the full piece answers
    // with SourceIndex, the right piece with SourceIndex2.
    for (TNvx4SymbolFangZi* symbol : {full.get(), right.get()}) {
        symbol->CalcInfo.InfoWhenAsAttachSymbol.SourceIndex = 4;
        symbol->CalcInfo.InfoWhenAsAttachSymbol.SourceIndex2 = 9;
    }
    EXPECT_EQ(full->GetHeaderBasicIndex(), 4);
    EXPECT_EQ(right->GetHeaderBasicIndex(), 9);
    EXPECT_TRUE(right->GetIsRight());
    EXPECT_TRUE(right->GetText().isEmpty());
    EXPECT_EQ(full->GetVerseArray(), std::vector<int32_t>{1});
}

} // namespace
