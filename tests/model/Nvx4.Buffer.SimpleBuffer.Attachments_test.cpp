// The symbols the model makes of the .Attachments section's texts,
// brackets and extension items.

#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.AttachFangZi.h"

#include <gtest/gtest.h>

namespace {

// Absorbs float rounding when positions are compared after scaling by digit size.
constexpr float Eps = 2e-3f;

} // namespace

// Pins down which lines become symbols and how a measure and rank location and its offset are
// read. The backslashes are doubled in the source, so the document receives the characters \xf00c
// as text and the model has to interpret them itself.
TEST(SimpleBufferAttachmentsTest, EachItemLineBecomesASymbolOfItsKindOnItsNote)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3", ".Attachments",
                                   "Text@1,1(0,-2.5) = AttachText1, rit., {}, [U]",
                                   "FangZi@1,2(0,-2.89) = Full,20,2.",
                                   "Extend@1,3(1,-2) = {\\xf00c}",
                                   "Text@1,2(0,-2.5) AttachText1, no equal sign",
                                   "Text@1,9(0,-2.5) = AttachText1, no such note"}));
    const TNvx4SimpleBuffer& model = score.Model;
    // Five lines give three symbols: the one without an equal sign and the one naming a ninth note
    // in a three-note measure are dropped. The symbols that remain are numbered without gaps, so
    // Extend is 2 and the last Text line has no number.
    ASSERT_EQ(model.Attach_GetCount(), 3);

    EXPECT_TRUE(model.Attach_IsAttachText(0));
    EXPECT_EQ(model.Attach_GetBasicIndex(0), 0);
    EXPECT_TRUE(model.Attach_IsAttachFangZi(1));
    EXPECT_EQ(model.Attach_GetBasicIndex(1), 1);
    // The typed pointer is null when the symbol is of another class, so it is asserted before use.
    const auto* bracket = Symbol_As<TNvx4SymbolAttachFangZi>(model.Attach_GetSymbol(1));
    ASSERT_NE(bracket, nullptr);
    EXPECT_EQ(bracket->GetText(), QStringLiteral("2."));
    EXPECT_TRUE(model.Attach_IsAttachExtend(2));
    EXPECT_EQ(model.Attach_GetBasicIndex(2), 2);
    // The offset in digit sizes of the normal style.
    const TGPSizeF digit = GetNormalDigitSize();
    // The written pair (1,-2) becomes one digit width to the right and two digit heights up, since
    // Y grows downwards.
    EXPECT_NEAR(model.Attach_GetOffset(2).X, digit.Width, Eps);
    EXPECT_NEAR(model.Attach_GetOffset(2).Y, -2 * digit.Height, Eps);
    const auto* line = Symbol_As<TNvx4SymbolAttachExtend>(model.Attach_GetSymbol(2));
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->ElementsCount(), 0);
}

// Compares two scores that differ only in the last bracket of the item, so a difference in the
// note's bounds comes from that setting.
TEST(SimpleBufferAttachmentsTest, ATextClaimsRoomOnTheSidesItOccupies)
{
    // The same text, claiming the room above its note or not.
    TCompiledScore claiming(ScoreDoc({".Voice", "1 2", ".Attachments", "Text@1,1(0,-2.5) = AttachText1, rit., {}, [U]"}));
    TCompiledScore free(ScoreDoc({".Voice", "1 2", ".Attachments", "Text@1,1(0,-2.5) = AttachText1, rit., {}, []"}));
    // The room is recorded on the note, not on the attachment, so it is read from voice symbol 0.
    const TrecNvx4CalcInfo_BoundsInfo& claimed =
        claiming.Model.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.Bounds.Attachments;
    const TrecNvx4CalcInfo_BoundsInfo& unclaimed =
        free.Model.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.Bounds.Attachments;
    EXPECT_TRUE(unclaimed.Layout.IsEmptyArea());
    // This has to stop the test on failure, as the edges of an empty area mean nothing in the
    // comparisons below.
    ASSERT_FALSE(claimed.Layout.IsEmptyArea());
    // Up reaches the text's top; the other sides stay the note's.
    const TGPRectF text = claiming.Model.Attach_GetSymbol(0)->GetBounds();
    const TGPPointF offset = claiming.Model.Attach_GetOffset(0);
    const TGPRectF note = claiming.Model.Basic_GetSymbol(0)->CalcInfo.Bounds_Self.Layout;
    // The text's bounds are relative to its own place. Adding the attachment's offset brings them
    // into the note's coordinates, where the claimed area is kept.
    EXPECT_NEAR(claimed.Layout.Y, text.Y + offset.Y, Eps);
    EXPECT_NEAR(claimed.Layout.GetBottom(), note.GetBottom(), Eps);
    EXPECT_NEAR(claimed.Layout.X, note.X, Eps);
    // Claiming room changes the Layout rectangle alone; the Black one is the same with and without
    // it.
    EXPECT_EQ(unclaimed.Black, claimed.Black);
}

TEST(SimpleBufferAttachmentsTest, ABracketOccupiesUpAndDown)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2", ".Attachments", "FangZi@1,1(0,-2.89) = Full,20,1.,True"}));
    const TrecNvx4CalcInfo_BoundsInfo& claimed =
        score.Model.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.Bounds.Attachments;
    const TGPRectF note = score.Model.Basic_GetSymbol(0)->CalcInfo.Bounds_Self.Layout;
    ASSERT_FALSE(claimed.Layout.IsEmptyArea());
    // A smaller Y is higher on the page, so the claimed area starts above the note's own top.
    EXPECT_LT(claimed.Layout.Y, note.Y);
    // Left and right stay the note's though the bracket runs on.
    EXPECT_NEAR(claimed.Layout.GetRight(), note.GetRight(), Eps);
}

// Checks which attachments count as lines and in which direction. Both the Text and the Extend
// kind can be lines, so the answer depends on the content of the item and not on its kind.
TEST(SimpleBufferAttachmentsTest, LineAttachmentsOfTheSection)
{
    struct TCase {
        const char* Line;
        bool bLine;
        bool bVert;
    };
    // The table pairs near-identical items: slv against slh turns a text's line from vertical to
    // horizontal, and Rotate90 does the reverse for the Extend line. A plain word and the \xf0d4
    // element are no lines and must report false for both answers.
    const TCase cases[] = {
        {"Text@1,1(0,-2.5) = AttachText1, {slv:10.0}", true, true},
        {"Text@1,1(0,-2.5) = AttachText1, {slh:10.0}", true, false},
        {"Text@1,1(0,-2.5) = AttachText1, word", false, false},
        {"Extend@1,1(0,-2.5) = {\\xf00c}", true, false},
        {"Extend@1,1(0,-2.5) = {\\xf00c}, {4.00, 1.00, False, False, Rotate90}", true, true},
        {"Extend@1,1(0,-2.5) = {\\xf0d4}", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        // The score is rebuilt for each case with one note and one item, so attachment 0 is the
        // item under test.
        TCompiledScore score(ScoreDoc({".Voice", "1", ".Attachments", c.Line}));
        ASSERT_EQ(score.Model.Attach_GetCount(), 1);
        // Starts at the opposite of the expected value, so the check below passes only if the call
        // writes the flag, including when the symbol is no line.
        bool bVert = !c.bVert;
        EXPECT_EQ(TNvx4SimpleBuffer::Attachments_IsLineSymbol(score.Model.Attach_GetSymbol(0), bVert), c.bLine);
        EXPECT_EQ(bVert, c.bVert);
    }
}

// The room a branch needs goes to the note it hangs on, here the second one, and not to the first
// note of the measure.
TEST(SimpleBufferAttachmentsTest, ABranchLineBecomesABranchThatOccupiesUpAndDown)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2", ".Attachments", "Branch@1,2(0,-2.7) = False, 4, 4, 0, {3 4}"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Attach_GetCount(), 1);
    EXPECT_TRUE(model.Attach_IsAttachBranch(0));
    EXPECT_EQ(model.Attach_GetBasicIndex(0), 1);
    const TrecNvx4CalcInfo_BoundsInfo& claimed =
        model.Basic_GetSymbol(1)->BasicInfo().AttachmentsInfo.Bounds.Attachments;
    // The note's own bounds serve as the baseline, since the claimed area has to reach above them
    // for the branch to have gained room.
    const TGPRectF note = model.Basic_GetSymbol(1)->CalcInfo.Bounds_Self.Layout;
    ASSERT_FALSE(claimed.Layout.IsEmptyArea());
    EXPECT_LT(claimed.Layout.Y, note.Y);
}

// Covers four more kinds in one score, one per note, and separates those that reserve room from
// those that are drawn without reserving it.
TEST(SimpleBufferAttachmentsTest, ArcsHairpinsOftenUsedMarksAndBracesHangOnTheirNotes)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 4", ".Attachments",
                                   "Arc@1,1(0,-1.6) = Full,0,10,0,0,True",
                                   "Dynamic@1,2(0.5,-2.5) = 15, True",
                                   "Often@1,3(-1,-0.8) = HuanQi, {}, [U]",
                                   "Brace@1,4(-1.5,-0.5) = ZhiKuoHao, Right, 15.0, []"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Attach_GetCount(), 4);
    EXPECT_TRUE(model.Attach_IsAttachArc(0));
    EXPECT_TRUE(model.Attach_IsAttachDynamic(1));
    EXPECT_TRUE(model.Attach_IsAttachOften(2));
    EXPECT_TRUE(model.Attach_IsAttachBrace(3));
    // Item i was written for note i + 1 of measure 1, so attachment index and voice index agree
    // and one number checks both.
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.Attach_GetBasicIndex(i), i);
        // A symbol without elements would pass the kind and position checks yet draw nothing.
        EXPECT_GT(model.Attach_GetSymbol(i)->ElementsCount(), 0);
    }
    // The arc occupies up and down, the breath mark up; the hairpin and the
    // brace claim nothing.
    const auto claimed = [&](int32_t ABasic) {
        return model.Basic_GetSymbol(ABasic)->BasicInfo().AttachmentsInfo.Bounds.Attachments.Layout;
    };
    EXPECT_FALSE(claimed(0).IsEmptyArea());
    EXPECT_TRUE(claimed(1).IsEmptyArea());
    EXPECT_FALSE(claimed(2).IsEmptyArea());
    EXPECT_TRUE(claimed(3).IsEmptyArea());
}
