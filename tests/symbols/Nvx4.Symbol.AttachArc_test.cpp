/*
 * Checks the attached arc by turning its record into a plain arc record and building a symbol from
 * each, so both must yield equal element counts and boxes. A record is filled by Initialize,
 * handed to a symbol by address, and drawn with Update(true) before elements or boxes are read.
 * The path function and the property accessors are tested without an Update.
 */
#include "Nvx4.Symbol.AttachArc.h"

#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float Eps = 1e-4f;

class AttachArcSymbolTest : public TSymbolDrawingTest {};

} // namespace

TEST_F(AttachArcSymbolTest, DrawsAsTheArcOfItsRecord)
{
    TrecNvx4SymbolAttachArc rec;
    rec.Initialize(lscsFull, 20, assEllipseFill, 0, false, aasArrow, true);
    const TrecNvx4SymbolArc arc = SymbolAttachArc_ToSymbolRecArc(rec);
    EXPECT_FLOAT_EQ(arc.ArcLength_Full, 20);
    EXPECT_EQ(arc.ABCInfo.ArrowStyle, aasArrow);
    float h = 0, t = 0;
    // Recomputes the height and thickness from the shape, the full length of 20 and the converted
    // record's own style index, so the conversion has to agree with the plain arc's formula.
    TNvx4SymbolArc::GetArcHeightAndThickness(assEllipseFill, 20, arc.NoteStyleIndex, h, t);
    EXPECT_NEAR(arc.FArcHeight, h, Eps);
    EXPECT_NEAR(arc.FArcThickness, t, Eps);

    // The same paths as an arc symbol of that record.
    TNvx4SymbolAttachArc symbol(&rec);
    symbol.Update(true);
    TNvx4SymbolArc plain(&arc);
    plain.Update(true);
    ASSERT_EQ(symbol.ElementsCount(), plain.ElementsCount());
    EXPECT_EQ(symbol.ElementsCount(), 2); // the band and the arrowhead
    EXPECT_EQ(symbol.GetBlackBox(), plain.GetBlackBox());
    EXPECT_EQ(symbol.GetBounds(), symbol.GetBlackBox());
}

TEST_F(AttachArcSymbolTest, TupletNumbersAndPieces)
{
    TrecNvx4SymbolAttachArc rec;
    rec.Initialize(lscsFull, 20, assEllipseFill, 3, false, aasNone, true);
    TNvx4SymbolAttachArc tuplet(&rec);
    tuplet.Update(true);
    EXPECT_EQ(tuplet.ElementsCount(), 3); // two halves and the number

    // Too short for its number: nothing.
    rec.SetLength(2);
    TNvx4SymbolAttachArc tooShort(&rec);
    tooShort.Update(true);
    EXPECT_EQ(tooShort.ElementsCount(), 0);

    // A piece with a tuplet number read from a text has no arc at all.
    rec.Initialize(lscsLeft, 10, assFlatFill, 0, false, aasNone, true);
    rec.TupletNumber = 3;
    EXPECT_TRUE(SymbolAttachArc_GetPathes(rec).empty());
    rec.TupletNumber = 0;
    EXPECT_EQ(SymbolAttachArc_GetPathes(rec).size(), 1u);
}

TEST_F(AttachArcSymbolTest, PropertiesAndOwnStyle)
{
    TrecNvx4SymbolAttachArc rec;
    rec.Initialize(lscsRight, 8, assEllipseStroke, 0, false, aasNone, false);
    TNvx4SymbolAttachArc symbol(&rec);
    EXPECT_TRUE(symbol.GetIsRight());
    // A right-hand piece asked for an elliptic stroke reports the flat one.
    EXPECT_EQ(symbol.GetShape(), assFlatStroke);
    EXPECT_FLOAT_EQ(symbol.GetLength(), 8);
    symbol.SetLength(9);
    // The piece spans half of the arc, so a length of 9 is stored as a full length of 18.
    EXPECT_FLOAT_EQ(symbol.SymbolRec.Length_Full, 18);
    symbol.SetOcupy({atotRight});
    // Asking for the right side has no effect here: up and down remain.
    EXPECT_EQ(symbol.GetOcupy(), TNvx4AttachmentsOcupyTypes({atotUp, atotDown}));
    symbol.SetMainStyle(4);
    symbol.SetSubStyle(nssGrace);
    // Neither style setter reaches the record, whose style index still equals a default one.
    EXPECT_EQ(symbol.SymbolRec.NoteStyleIndex, TrecNvx4NoteStyleIndex());
}
