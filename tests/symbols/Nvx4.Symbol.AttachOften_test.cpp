/*
 * Checks the marks that are drawn as one filled glyph. A mark type becomes a record, and the
 * record goes either into a symbol, which is updated before its bounds and ink are read, or
 * straight to the static path builder, which writes the bounds to an out parameter. Comparing
 * these routes shows that bounds, ink and path agree. The last test covers the table of marks
 * filled at startup.
 */
#include "Nvx4.Symbol.AttachOften.h"

#include "SymbolDrawingTest.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float Eps = 1e-3f;

class AttachOftenSymbolTest : public TSymbolDrawingTest {
protected:
    // Initialize sets more than the type: the accompaniment bracket, for one, comes out with a
    // horizontal scale of 1.3.
    static TrecNvx4SymbolAttachOften Mark(TNvx4AttachmentsGroupItemType_Often AType)
    {
        TrecNvx4SymbolAttachOften rec;
        rec.Initialize(AType);
        return rec;
    }

};

} // namespace

TEST_F(AttachOftenSymbolTest, EveryMarkDrawsOneFillWithinItsBounds)
{
    // Casting the index runs through the types from 0 up to the count, so the enum has to stay
    // without gaps for this loop.
    for (int i = 0; i < AttachmentsOftenCount; ++i) {
        SCOPED_TRACE(i);
        const TrecNvx4SymbolAttachOften rec = Mark(TNvx4AttachmentsGroupItemType_Often(i));
        TNvx4SymbolAttachOften symbol(&rec);
        symbol.Update(true);
        ASSERT_EQ(symbol.ElementsCount(), 1);
        const TGPRectF bounds = symbol.GetBounds(), ink = symbol.GetBlackBox();
        EXPECT_GT(bounds.Width, 0);
        // The font's ink matches its catalogue boxes to within a hundredth.
        EXPECT_NEAR(ink.X, bounds.X, 0.01f);
        EXPECT_NEAR(ink.GetRight(), bounds.GetRight(), 0.01f);
    }
}

TEST_F(AttachOftenSymbolTest, TheTransformScalesTheGlyph)
{
    // The accompaniment bracket stands 1.3 times as wide as its glyph.
    TrecNvx4SymbolAttachOften plain = Mark(agitoAccompStart);
    // Undoes the widening that Initialize gave this mark, which leaves the bare glyph to measure
    // against.
    plain.Transform.Sx = 1;
    TGPRectF plainBounds, wideBounds;
    TNvx4SymbolAttachOften::CreatePathces_Often(plain.GetDigitSize(), plain, plainBounds, true);
    const TrecNvx4SymbolAttachOften wide = Mark(agitoAccompStart);
    TNvx4SymbolAttachOften::CreatePathces_Often(wide.GetDigitSize(), wide, wideBounds, true);
    EXPECT_NEAR(wideBounds.Width, 1.3f * plainBounds.Width, Eps);
    EXPECT_NEAR(wideBounds.Height, plainBounds.Height, Eps);

    // The bounds computed alone are those of the drawn path.
    TGPRectF drawnBounds;
    // With false as the last argument the builder returns the path as well as the bounds; the
    // calls above pass true and use the bounds alone.
    const TNvx4SymbolPathes items =
        TNvx4SymbolAttachOften::CreatePathces_Often(wide.GetDigitSize(), wide, drawnBounds, false);
    ASSERT_EQ(items.size(), 1u);
    const TGPRectF pathBounds = items[0].APath->GetBounds();
    EXPECT_NEAR(pathBounds.Width, wideBounds.Width, Eps);
    EXPECT_NEAR(pathBounds.X, wideBounds.X, Eps);
}

TEST_F(AttachOftenSymbolTest, LinesGiveTheirLengthAndTheMarkKeepsItsStyle)
{
    const TrecNvx4SymbolAttachOften vert = Mark(agitoLineVert), wave = Mark(agitoWaveVert);
    TNvx4SymbolAttachOften line(&vert), waveLine(&wave);
    line.Update(true);
    waveLine.Update(true);
    bool bVert = false;
    // Starts at a value no line can have, so a length that was not written would show.
    float length = -1;
    EXPECT_TRUE(line.IsLineSymbol(bVert, length));
    EXPECT_TRUE(bVert);
    EXPECT_NEAR(length, line.GetBounds().Height, Eps);
    // A wavy line does not count as a line here. The length still holds the value from the call
    // before, so the zero below proves that a refusal resets it.
    EXPECT_FALSE(waveLine.IsLineSymbol(bVert, length));
    EXPECT_EQ(length, 0);

    // The setter leaves the record's style index at its default, and the mark keeps its type.
    line.SetNoteStyleIndex(TrecNvx4NoteStyleIndex::Create(2, nssGrace));
    EXPECT_EQ(line.SymbolRec.NoteStyleIndex, TrecNvx4NoteStyleIndex());
    EXPECT_EQ(line.GetType(), agitoLineVert);
}

TEST_F(AttachOftenSymbolTest, TheStartupFillsTheTable)
{
    SymbolsStartup_Get().OftenUsedMarks_Init();
    // One known mark stands for the whole table; a null pointer would mean that it was not
    // entered.
    EXPECT_NE(TNvx4AttachmentsGroupItemArray_Often::GetItemPtr(agitoRit), nullptr);
}
