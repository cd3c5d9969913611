/*
 * Checks the attached-dynamic record and its parameter reader. A record is written as length,
 * three flags, colour and automatic-colour flag, and the reader needs only the first two of these.
 * Besides the value, the reader reports where it stopped, and the tests follow that position as
 * closely as the fields.
 */
#include "Nvx4.ABC.SymbolAttachDynamicRecord.h"

#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

class AttachDynamicRecordTest : public ::testing::Test {
protected:
    // The parameters read; Read false when the reader refuses them.
    bool Read(const QString& AParams, TrecNvx4SymbolAttachDynamic& AValue, int32_t& AEnd)
    {
        TrecNvx4ABCParseInfo_AttachDynamic info;
        const bool bRead = ABC_Parse_AttachDynamic(AParams, ItemParams(AParams), info, AEnd);
        AValue = info.Value;
        return bRead;
    }

    TDrawingGlobalsScope FGlobals;
};

} // namespace

TEST_F(AttachDynamicRecordTest, DefaultIsAWholeCrescendoWrittenWithAllItsFields)
{
    TrecNvx4SymbolAttachDynamic rec;
    rec.SetToDefault();
    // The default colour comes from the page options, so the expected text is built from the same
    // source and not spelled out.
    const TGPColor fore = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
    EXPECT_EQ(rec.Color, fore);
    EXPECT_EQ(rec.ToABCText(), "15.00, False, False, False, " + Color_ToABCText(fore) + ", True");

    // The float nearest to 12.345 lies slightly above it, so two decimals give 12.35.
    rec.Initialize(12.345f, true, true, true);
    rec.Color = 0xFF112233;
    rec.bAutoColor = false;
    EXPECT_EQ(rec.ToABCText(), "12.35, True, True, True, $FF112233, False");
    EXPECT_EQ(rec.GetColor(), TGPColor(0xFF112233));
}

TEST_F(AttachDynamicRecordTest, WhatIsWrittenReadsBack)
{
    TrecNvx4SymbolAttachDynamic rec;
    rec.Initialize(20, true, false, true);
    rec.Color = 0x80FF0000;
    rec.bAutoColor = false;
    const QString text = rec.ToABCText();
    TrecNvx4SymbolAttachDynamic back;
    int32_t end = -1;
    ASSERT_TRUE(Read(text, back, end));
    // The end is the index of the last character read, not one past it.
    EXPECT_EQ(end, text.size() - 1);
    EXPECT_EQ(back.ToABCText(), text);
}

TEST_F(AttachDynamicRecordTest, ParametersBeyondTheTwoRequiredAreOptional)
{
    // In "10, 1, maybe, 1" the bad third parameter is skipped and the fourth is still read, so the
    // end is index 14. When nothing readable follows "maybe", the end falls back to the "1" at
    // index 4.
    struct Case {
        const char* Text;
        bool bRead;
        bool bJianRuo, bPartial, bOcupy;
        int32_t End; // -1 when it does not read
    } cases[] = {
        {"15, true", true, true, false, false, 7},
        {"15, 0, 1", true, false, true, false, 7},
        // Not a Boolean: bPartial keeps its default, the end stays at "1".
        {"10, 1, maybe, 1", true, true, false, true, 14},
        {"10, 1, maybe", true, true, false, false, 4},
        {"15", false, false, false, false, -1},
        {"15, nope", false, false, false, false, -1},
        {"long, true", false, false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4SymbolAttachDynamic rec;
        // Starting at -2 shows that the reader itself sets the end to -1 when it refuses a text.
        int32_t end = -2;
        EXPECT_EQ(Read(c.Text, rec, end), c.bRead);
        EXPECT_EQ(end, c.End);
        if (!c.bRead)
            continue;
        EXPECT_EQ(rec.bJianRuo, c.bJianRuo);
        EXPECT_EQ(rec.bPartial, c.bPartial);
        EXPECT_EQ(rec.bOcupy, c.bOcupy);
        // None of these texts carries a colour, so the automatic colour must keep its default.
        EXPECT_TRUE(rec.bAutoColor);
    }
}
