/*
 * Checks the attached-arc record on its own and through its text form. Tests set up a record by
 * hand, or pass a parameter text through the fixture's Read, which splits it with ItemParams and
 * runs the arc parser. The round trip writes a record, reads the text into a second record and
 * compares the two texts, so a field lost on either side shows up.
 */
#include "Nvx4.ABC.SymbolAttachArcRecord.h"

#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

class AttachArcRecordTest : public ::testing::Test {
protected:
    bool Read(const QString& AParams, TrecNvx4SymbolAttachArc& AValue)
    {
        TrecNvx4ABCParseInfo_AttachArc info;
        int32_t end = -1;
        const bool bRead = ABC_Parse_AttachArc(AParams, ItemParams(AParams), info, end);
        // The value is copied out even when the parser refuses the text, so callers must look at
        // the returned flag before they rely on the record.
        AValue = info.Value;
        return bRead;
    }

    TDrawingGlobalsScope FGlobals;
};

} // namespace

TEST_F(AttachArcRecordTest, APieceIsFlatWithoutTupletAndHalfItsWhole)
{
    TrecNvx4SymbolAttachArc rec;
    // A left piece ignores the ellipse shape and the tuplet 3 passed here. Its length 12 counts as
    // one half, so the full length becomes 24.
    rec.Initialize(lscsLeft, 12, assEllipseStroke, 3, true, aasDot, false);
    EXPECT_FLOAT_EQ(rec.Length_LeftOrRight, 12);
    EXPECT_FLOAT_EQ(rec.Length_Full, 24);
    EXPECT_EQ(rec.Shape, assFlatStroke);
    EXPECT_EQ(rec.TupletNumber, 0);
    EXPECT_TRUE(rec.bOcupy);
    EXPECT_FALSE(rec.bAutoAlign);
    EXPECT_FLOAT_EQ(rec.GetLength(), 12);
    // The change applies to the piece, and the full length follows it: 12 + 3 = 15, doubled to 30.
    rec.AdjustLength(3);
    EXPECT_FLOAT_EQ(rec.Length_Full, 30);

    rec.Initialize(lscsFull, 12, assEllipseStroke, 3, false, aasNone, true);
    EXPECT_FLOAT_EQ(rec.Length_LeftOrRight, 0);
    EXPECT_EQ(rec.TupletNumber, 3);
    rec.SetLength(15);
    // The comparison stops at the dollar sign, so it does not depend on the colour.
    EXPECT_TRUE(rec.ToABCText().startsWith("Full,1,15.00,15.00,3,False,0,True,$")) << rec.ToABCText().toStdString();
}

TEST_F(AttachArcRecordTest, DefaultTakesTheDocumentsShapeAndReadsBack)
{
    // SetToDefault takes its shape from this option, so the option has to be set before the call.
    GetDocOptions().Param_Arc.DefaultShape = assFlatFill;
    TrecNvx4SymbolAttachArc rec;
    rec.SetToDefault(lscsRight, false);
    EXPECT_EQ(rec.Shape, assFlatFill);
    EXPECT_FALSE(rec.bAutoAlign);
    rec.Color = 0xFF123456;
    rec.bAutoColor = false;
    rec.ArrowStyle = aasArrowAndDot;
    const QString text = rec.ToABCText();
    EXPECT_EQ(text, "Right,2,20.00,10.00,0,False,3,False,$FF123456,False");
    TrecNvx4SymbolAttachArc back;
    ASSERT_TRUE(Read(text, back));
    EXPECT_EQ(back.ToABCText(), text);
}

TEST_F(AttachArcRecordTest, ParameterRules)
{
    // For a right piece the fourth parameter decides the alignment: 8.0 is still too short and 9.0
    // is enough. An eighth parameter of True wins even at 5.0, and a left piece of 5.0 stays
    // aligned.
    struct Case {
        const char* Text;
        bool bRead;
        bool bAutoAlign;
        TNvx4SymbolArcShape Shape;
    } cases[] = {
        {"Full, 1, 10", true, true, assEllipseStroke},
        // A shape outside 0..3 keeps the default.
        {"Full, 7, 10", true, true, assEllipseFill},
        {"Full, x, 10", false, true, assEllipseFill},
        {"Full, 1", false, true, assEllipseFill},
        // A fifth parameter that is no integer refuses the line.
        {"Full, 0, 10, 0, x", false, true, assEllipseFill},
        {"Full, 0, 10, x", false, true, assEllipseFill},
        {"Full, 0, 10, 0, 3, False, x", false, true, assEllipseFill},
        // Without an eighth parameter a short right piece is not aligned.
        {"Right, 2, 10, 5.0, 0", true, false, assFlatFill},
        {"Right, 2, 10, 8.0, 0", true, false, assFlatFill},
        {"Right, 2, 10, 9.0, 0", true, true, assFlatFill},
        {"Right, 2, 10, 5.0, 0, False, 0, True", true, true, assFlatFill},
        {"Left, 2, 10, 5.0, 0", true, true, assFlatFill},
        {"Middle, 2, 10", false, true, assEllipseFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4SymbolAttachArc rec;
        EXPECT_EQ(Read(c.Text, rec), c.bRead);
        // For refused texts the alignment and shape columns are only fillers and are not compared.
        if (!c.bRead)
            continue;
        EXPECT_EQ(rec.bAutoAlign, c.bAutoAlign);
        EXPECT_EQ(rec.Shape, c.Shape);
    }
}
