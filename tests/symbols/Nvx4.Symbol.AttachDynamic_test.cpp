/*
 * Checks the hairpin symbol at three levels: the opening and pen thickness a record works out from
 * the digit height, the stroked lines built from a given length, opening and pen, and the symbol
 * made from a record. The path builder is static and takes plain numbers, so its test needs no
 * record. One test changes an application option, which is why the fixture holds a globals scope
 * for the length of each test.
 */
#include "Nvx4.Symbol.AttachDynamic.h"

#include "DrawingGlobalsScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float Eps = 1e-4f;

class AttachDynamicSymbolTest : public ::testing::Test {
protected:
    TDrawingGlobalsScope FGlobals;
};

std::vector<TGPPointF> Points(const TrecNvx4SymbolPathItem& AItem) { return AItem.APath->GetPathPoints(); }

} // namespace

TEST_F(AttachDynamicSymbolTest, OpeningAndPenFollowTheDigitHeight)
{
    TrecNvx4SymbolAttachDynamic rec;
    rec.SetToDefault();
    const float digitHeight = rec.GetDigitSize().Height;
    float h = 0, t = 0;
    rec.GetHeightAndThickness(rec.Length, h, t);
    EXPECT_NEAR(h, 0.5f * digitHeight, Eps);
    EXPECT_NEAR(t, 0.07f * digitHeight, Eps);
    // The box starts at x = 0 and is centred on y = 0, so its top is half the opening above the
    // origin.
    EXPECT_EQ(rec.GetBounds(), TGPRectF(0, -h / 2, 15, h));

    // The record is not set up again after this, so the option has to be read at the call. It
    // widens the opening from 0.5 to 0.7 digit heights and leaves the pen alone.
    GetApplicationOptions().General.bDynamicMoreBigger = true;
    rec.GetHeightAndThickness(rec.Length, h, t);
    EXPECT_NEAR(h, 0.7f * digitHeight, Eps);
    EXPECT_NEAR(t, 0.07f * digitHeight, Eps);
}

TEST_F(AttachDynamicSymbolTest, WholeHairpinsCloseToAPointPartialOnesStayOpen)
{
    const float L = 10, h = 2, t = 0.3f;
    struct Case {
        const char* Name;
        bool bJianRuo, bPartial;
        // One inner list per path. A whole hairpin is a single line of three points, a partial one
        // two separate lines: with h = 2 they stand at y = -1 and 1 at the wide end, -0.5 and 0.5
        // at the narrow end.
        std::vector<std::vector<TGPPointF>> Lines;
    } cases[] = {
        {"crescendo", false, false, {{{L, -h / 2}, {0, 0}, {L, h / 2}}}},
        {"diminuendo", true, false, {{{0, -h / 2}, {L, 0}, {0, h / 2}}}},
        {"partial crescendo", false, true, {{{L, -h / 2}, {0, -h / 4}}, {{L, h / 2}, {0, h / 4}}}},
        {"partial diminuendo", true, true, {{{L, -h / 4}, {0, -h / 2}}, {{L, h / 4}, {0, h / 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TNvx4SymbolPathes items = TNvx4SymbolAttachDynamic::CreatePathces_Dynamic(c.bJianRuo, c.bPartial, L, h, t);
        // Fatal on a mismatch, because the loop uses the same index for both lists.
        ASSERT_EQ(items.size(), c.Lines.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(items[i].IsStroke());
            EXPECT_FALSE(items[i].IsDashed());
            EXPECT_FLOAT_EQ(items[i].PenWidth, t);
            EXPECT_EQ(Points(items[i]), c.Lines[i]);
        }
    }
}

TEST_F(AttachDynamicSymbolTest, SymbolDrawsItsRecordAndKeepsItsOwnStyle)
{
    TrecNvx4SymbolAttachDynamic rec;
    rec.Initialize(20, true, true, false);
    TNvx4SymbolAttachDynamic symbol(&rec);
    symbol.Update(true);
    EXPECT_EQ(symbol.GetSymbolType(), sbstAttachDynamic);
    EXPECT_EQ(symbol.ElementsCount(), 2);
    EXPECT_TRUE(symbol.GetIsRight());
    EXPECT_EQ(symbol.GetBounds(), rec.GetBounds());

    // Any side makes it occupy up and down.
    symbol.SetOcupy({atotLeft});
    EXPECT_EQ(symbol.GetOcupy(), TNvx4AttachmentsOcupyTypes({atotUp, atotDown}));
    symbol.SetOcupy({});
    EXPECT_TRUE(symbol.GetOcupy().IsEmpty());

    // Neither setter may reach the record, whose style index stays the default one.
    symbol.SetNoteStyleIndex(TrecNvx4NoteStyleIndex::Create(3, nssGrace));
    symbol.SetSubStyle(nssZip);
    EXPECT_EQ(symbol.SymbolRec.NoteStyleIndex, TrecNvx4NoteStyleIndex());
}
