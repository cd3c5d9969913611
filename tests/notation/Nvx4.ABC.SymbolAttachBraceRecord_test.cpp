/*
 * Checks the attached-brace record: its measurements, its bounds and its text form. The
 * measurements come from a static function that needs only a style and a digit size, while total
 * length and bounds depend on the style and direction stored in the record. Texts go through the
 * fixture's Read, and the round trips compare the rewritten text with the first one.
 */
#include "Nvx4.ABC.SymbolAttachBraceRecord.h"

#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

class AttachBraceRecordTest : public ::testing::Test {
protected:
    bool Read(const QString& AParams, TrecNvx4SymbolAttachBrace& AValue)
    {
        TrecNvx4ABCParseInfo_AttachBrace info;
        int32_t end = -1;
        const bool bRead = ABC_Parse_AttachBrace(AParams, ItemParams(AParams), info, end);
        // Copied on failure too, so the returned flag decides whether the value means anything.
        AValue = info.Value;
        return bRead;
    }

    TDrawingGlobalsScope FGlobals;
};

} // namespace

TEST_F(AttachBraceRecordTest, WidthsAndThickLinesOfTheStyles)
{
    const TGPSizeF D(3, 4);
    const float thick = 0.1f * GetNormalDigitSize().Width;
    // The offsets come to 1.56, 1.95, 1.95, 1.56 and 1.95 for the digit size 3 by 4. The hidden
    // form of a style has to measure the same as the visible one.
    struct Case {
        TNvx4AttachBraceStyle Style;
        float Width, OffsetX;
    } cases[] = {
        {absZhiKuoHao, 2.4f, 0.65f * 2.4f},
        {absHuaKuoHao, 1.5f, 1.3f},
        {absHuaKuoHao2, 1.5f, 1.3f * 1.5f},
        {absHuaKuoHao3, 0.99f, 0.99f * 52 / 33},
        {absHuaKuoHao2_Hide, 1.5f, 1.3f * 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        float w = 0, x = 0;
        // The width is the return value. The thick line goes to the first output and the offset to
        // the second, and the thick line is the same for all five styles.
        EXPECT_NEAR(TrecNvx4SymbolAttachBrace::GetWidthFromLengthAndDigitSize(c.Style, D, w, x), c.Width, 1e-5f);
        EXPECT_NEAR(x, c.OffsetX, 1e-5f);
        EXPECT_NEAR(w, thick, 1e-6f);
    }
}

TEST_F(AttachBraceRecordTest, ExtraLineAndBounds)
{
    TrecNvx4SymbolAttachBrace rec;
    // The extra line of 5 is passed in, but this style has none, so it counts as 0 and the total
    // stays 20.
    rec.Initialize(20, absHuaKuoHao_Hide, abdUp, 5);
    EXPECT_FLOAT_EQ(rec.GetExtraLineLength(), 0);
    EXPECT_FLOAT_EQ(rec.GetTotalLength(), 20);
    EXPECT_TRUE(rec.IsHide());
    EXPECT_EQ(rec.GetBounds(), TGPRectF(0, 0, 20, rec.GetWidth()));
    // Changing the style alone brings the extra line into play: 20 + 5 = 25. The bounds still use
    // 20, now as the height, because a left brace stands upright.
    rec.Style = absHuaKuoHao2;
    rec.Direction = abdLeft;
    EXPECT_TRUE(rec.HasExtraline());
    EXPECT_FLOAT_EQ(rec.GetTotalLength(), 25);
    EXPECT_EQ(rec.GetBounds(), TGPRectF(0, 0, rec.GetWidth(), 20));
}

TEST_F(AttachBraceRecordTest, WritesAndReadsBack)
{
    TrecNvx4SymbolAttachBrace rec;
    EXPECT_EQ(rec.ToABCText(), "ZhiKuoHao, Right, 15.0, []");
    TrecNvx4SymbolAttachBrace back;
    ASSERT_TRUE(Read(rec.ToABCText(), back));
    EXPECT_EQ(back.ToABCText(), rec.ToABCText());

    rec.Initialize(30.3f, absHuaKuoHao3_Hide, abdDown, 4.5f);
    // The sides are given as left, up but written in a fixed order as UL. The extra line appears
    // as a fifth field here, while the default record above leaves it out.
    rec.Ocupy = {atotLeft, atotUp};
    EXPECT_EQ(rec.ToABCText(), "HuaKuoHao3_Hide, Down, 30.3, [UL], 4.50");
    ASSERT_TRUE(Read(rec.ToABCText(), back));
    EXPECT_EQ(back.ToABCText(), rec.ToABCText());
}

TEST_F(AttachBraceRecordTest, ParameterRules)
{
    // Keywords read in any case, and HuaKuoHao2_Hide must not stop at the shorter HuaKuoHao2. The
    // fourth parameter, the sides, is required even when it is an empty pair of brackets.
    struct Case {
        const char* Text;
        bool bRead;
        TNvx4AttachBraceStyle Style;
        float ExtraLine;
    } cases[] = {
        {"huakuohao2, left, 10, [L]", true, absHuaKuoHao2, 0},
        {"HuaKuoHao2_Hide, Up, 10, []", true, absHuaKuoHao2_Hide, 0},
        // A negative extra line is stored as 0.
        {"ZhiKuoHao, Right, 10, [], -3", true, absZhiKuoHao, 0},
        {"ZhiKuoHao, Right, 10, [], 2.5", true, absZhiKuoHao, 2.5f},
        {"ZhiKuoHao, Right, 10", false, absZhiKuoHao, 0},
        {"ZhiKuoHao, Sideways, 10, []", false, absZhiKuoHao, 0},
        {"Bracket, Right, 10, []", false, absZhiKuoHao, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4SymbolAttachBrace rec;
        EXPECT_EQ(Read(c.Text, rec), c.bRead);
        if (!c.bRead)
            continue;
        EXPECT_EQ(rec.Style, c.Style);
        EXPECT_FLOAT_EQ(rec.Length_ExtraLine, c.ExtraLine);
    }
    TNvx4AttachBraceDirection direction = abdUp;
    int32_t end = -1;
    const QString text = "Rightwards";
    EXPECT_TRUE(ABC_ParseAttachBraceDirection(text, Whole(text), direction, end));
    EXPECT_EQ(direction, abdRight);
    // The end is the index of the last character used: "Right" covers 0 to 4. The trailing "wards"
    // does not make the direction parser fail.
    EXPECT_EQ(end, 4);
    // An invalid range stands for a missing parameter and must be refused.
    EXPECT_FALSE(ABC_ParseAttachBraceDirection(text, TQkRange::Invalid(), direction, end));
}
