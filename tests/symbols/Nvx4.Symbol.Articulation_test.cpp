/*
 * Checks the size, style handling and layout bounds of articulation marks. Expected sizes come
 * from the core font's table: a glyph's design box is scaled by the same factor that turns the
 * design digit 0 into the digit of the default style. The tests update a symbol, read its bounds
 * and compare them with this size and with the ink box of its elements, whose path is built later
 * than the bounds. The last test follows a mark into an attachment item, where the scale comes
 * from the document options.
 */
#include "Nvx4.Symbol.Articulation.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float Eps = 1e-3f;

class ArticulationSymbolTest : public TSymbolDrawingTest {
protected:
    // The size the mark's glyph has at scale 1 next to the digit of the
    // default style: its design box in the proportion of the design digit 0.
    static TGPSizeF DesignSize(TNvx4Articulation AArticulation)
    {
        // The marks occupy consecutive table entries from index 5 on, in the order of the
        // enumeration; reordering either one would pair marks with the wrong glyphs.
        const TGPRectF box = CoreFont_GetSymbolInfoItem(5 + AArticulation).BlackBox;
        // One factor serves both directions, so the glyph keeps its proportions. If the design
        // digit were 500 wide and the style's digit 2, k would be 0.004 and a glyph 250 wide would
        // come out 1 wide.
        const float k = TrecNvx4NoteStyleIndex().GetDigitSize().Width /
                        CoreFont_GetSymbolInfoPtr(QStringLiteral("Digit0"))->BlackBox.Width;
        return {box.Width * k, box.Height * k};
    }
};

TEST_F(ArticulationSymbolTest, MarkStandsToItsDigitAsInTheFontsDesign)
{
    for (int a = 0; a < ArticulationCount; ++a) {
        SCOPED_TRACE(a);
        const auto mark = TNvx4Articulation(a);
        const TGPSizeF design = DesignSize(mark);
        for (float scale : {1.0f, 0.5f}) {
            TNvx4SymbolArticulation symbol(mark, scale);
            symbol.Update(true);
            EXPECT_EQ(symbol.GetSymbolType(), sbstArticulation);
            EXPECT_EQ(symbol.GetArticulation(), mark);
            ASSERT_EQ(symbol.ElementsCount(), 1);
            // The bounds are the ink.
            const TGPRectF bounds = symbol.GetBounds();
            // Compared without tolerance: the bounds must equal the ink box, not just come close
            // to it.
            EXPECT_EQ(bounds, symbol.GetBlackBox());
            EXPECT_NEAR(bounds.Width, design.Width * scale, Eps);
            EXPECT_NEAR(bounds.Height, design.Height * scale, Eps);
        }
    }
    // Two marks at the same place have the bounds of their own glyphs.
    TNvx4SymbolArticulation staccato(mfsaDunYin, 1), fermata(mfsaYanYin, 1);
    staccato.Update(true);
    fermata.Update(true);
    // Position, scale and style are the same for both, so the glyph alone can make the bounds
    // differ.
    EXPECT_NE(staccato.GetBounds(), fermata.GetBounds());
}

TEST_F(ArticulationSymbolTest, StyleChangesResizeTheMark)
{
    TNvx4SymbolArticulation symbol(mfsaZhongYin, 1);
    symbol.SetSubStyle(nssGrace);
    EXPECT_EQ(symbol.SymbolRec.NoteStyleIndex.SubStyle, nssGrace);
    // Passing false must be enough here: the style was changed before, and the new size has to
    // show without a forced update.
    symbol.Update(false);
    const float graceWidth = GetPureNoteStylePtr_FromStyles(0, nssGrace)->GetDigitWidth();
    // The default size is multiplied by the ratio of the two digit widths, so a grace digit half
    // as wide would halve the mark.
    EXPECT_NEAR(symbol.GetBounds().Width,
                DesignSize(mfsaZhongYin).Width * graceWidth / TrecNvx4NoteStyleIndex().GetDigitSize().Width, Eps);
    symbol.SetNoteStyleIndex(TrecNvx4NoteStyleIndex::Create(2, nssZip));
    // This setter replaces main style and sub style together, while SetMainStyle below changes one
    // of them. Both are checked in the record, so no update is needed.
    EXPECT_EQ(symbol.SymbolRec.NoteStyleIndex, TrecNvx4NoteStyleIndex::Create(2, nssZip));
    symbol.SetMainStyle(5);
    EXPECT_EQ(symbol.SymbolRec.NoteStyleIndex.MainStyle, 5);

    // A mark outside the enumeration draws nothing.
    TNvx4SymbolArticulation unknown(TNvx4Articulation(ArticulationCount), 1);
    unknown.Update(true);
    // ArticulationCount is the first value past the last mark. The symbol still has its one
    // element, but with an empty box, so element counts don't reveal an unknown mark.
    EXPECT_EQ(unknown.ElementsCount(), 1);
    EXPECT_TRUE(unknown.GetBlackBox().IsEmptyArea());
}

TEST_F(ArticulationSymbolTest, LayoutBoundsNeedNoPathAndMatchTheInkDrawnLater)
{
    struct Case {
        const char* Name;
        TNvx4NoteSubStyle SubStyle;
        float Scale;
        bool bWithTarget;
    };
    const Case cases[] = {
        {"normal", nssNormal, 1.0f, true},
        {"grace, half size", nssGrace, 0.5f, true},
        {"no drawing target", nssNormal, 1.25f, false},
    };
    for (const Case& c : cases) {
        // Once released, the target stays gone for the rest of the test, so the case without one
        // has to come last.
        if (!c.bWithTarget)
            FTarget.reset();
        for (int a = 0; a < ArticulationCount; ++a) {
            SCOPED_TRACE(testing::Message() << c.Name << ", mark " << a);
            TNvx4SymbolArticulation symbol(TNvx4Articulation(a), c.Scale);
            symbol.SetSubStyle(c.SubStyle);
            symbol.Update(true);
            const TGPRectF bounds = symbol.GetBounds();
            // The order matters: reading the bounds must leave the elements unbuilt, whereas
            // GetBlackBox below builds them. Asking for the ink first would make this check fail.
            EXPECT_FALSE(symbol.GetElementsBuilt());
            EXPECT_FALSE(bounds.IsEmptyArea());
            // Exactly the ink of the path built when the mark is drawn.
            EXPECT_EQ(bounds, symbol.GetBlackBox());
            EXPECT_TRUE(symbol.GetElementsBuilt());
        }
    }
}

TEST_F(ArticulationSymbolTest, AttachmentItemTakesTheDocumentsScale)
{
    // Has to be set before the item is initialised, which reads the scale from the options at that
    // moment.
    GetDocOptions().ArticulationScales[mfsaBoYin] = 1.5f;
    TrecNvx4AttachBufferItem item;
    // A non-zero offset is stored first so that the later comparison with (0, 0) shows that
    // initialising resets it.
    item.AttachOffset = {3, 4};
    item.InitializeForArticulation(7, mfsaBoYin);
    EXPECT_EQ(item.SourceIndex, 7);
    EXPECT_EQ(item.SourceIndex2, -1);
    EXPECT_EQ(item.AttachOffset, TGPPointF(0, 0));
    ASSERT_EQ(item.GetSymbolType(), sbstArticulation);
    const auto& symbol = *Symbol_As<TNvx4SymbolArticulation>(item.Symbol.get());
    EXPECT_FLOAT_EQ(symbol.SymbolRec.Scale, 1.5f);
    // Initialising has already updated the symbol, so its bounds can be read without a further
    // call.
    EXPECT_FALSE(item.Symbol->GetNeedUpdate());
    EXPECT_NEAR(item.Symbol->GetBounds().Width, DesignSize(mfsaBoYin).Width * 1.5f, Eps);
    EXPECT_EQ(item.Symbol->GetColor(), GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd());
}

} // namespace
