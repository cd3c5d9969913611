// Voltas of the voice: which measures they cover, their pieces over a line
// end, their neighbours, and their symbols.

#include "ModelTestSupport.h"

#include "Nvx4.Symbol.AttachArc.h"
#include "Nvx4.Symbol.AttachFangZi.h"
#include "Nvx4.Symbol.FangZi.h"

#include <gtest/gtest.h>

// The compiler's volta list is reduced to measure ranges and compared as a whole, so a surplus
// volta, a lacking one or a different order fails as well as a wrong range.
TEST(SimpleBufferVoltasTest, AVoltaRunsFromItsMarkedBarlineToABarlineThatCanEndIt)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::vector<TQkRange> Measures;
    };
    // Ranges are a start and a length, and an empty list means that no volta comes about. In "1
    // |[1. 2 $ 3 | 4 :| 5" the measures are 0 "1", 1 "2", 2 "3" and 3 "4". Measure 2 has no
    // opening barline but does not stop the volta, which closes at the end of measure 3: start 1,
    // length 3. In the row with two marks the first volta is dropped, and only measure 2 remains.
    const TCase cases[] = {
        {"one measure", "1 |[1. 2 :| 3 |]", {TQkRange::Create(1, 1)}},
        {"two measures", "1 |[1. 2 | 3 :| 4 |]", {TQkRange::Create(1, 2)}},
        {"two endings", "1 |[1. 2 :|[2. 3 |]", {TQkRange::Create(1, 1), TQkRange::Create(2, 1)}},
        {"never closed by a suitable barline", "1 |[1. 2 | 3 |", {}},
        {"a second mark before a closing barline opens anew", "1 |[1. 2 |[2. 3 :| 4", {TQkRange::Create(2, 1)}},
        // After a return without a barline a measure has no opening barline:
        // it neither opens nor closes a volta.
        {"a measure without an opening barline", "1 |[1. 2 $ 3 :| 4", {}},
        {"closed after a measure without an opening barline", "1 |[1. 2 $ 3 | 4 :| 5", {TQkRange::Create(1, 3)}},
        // A volta begun on a barline that ends a line starts at the next line's first measure.
        {"begun at a line end", "1 2 |[1. $ 3 4 :| 5 |]", {TQkRange::Create(1, 1)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        std::vector<TQkRange> measures;
        for (const TrecNvx4FangZiInfoItem& item : score.Model.Layout().FangZiInfoArray)
            measures.push_back(item.MeasureIndexRange);
        EXPECT_EQ(measures, c.Measures);
    }
}

// The mark sits on the barline at index 2, before the return at 3, but its measure lies wholly on
// the second line. The volta is therefore not wrapped: it has one full symbol, attached to the
// note at index 4, and covers 4 to 6, up to and including the ":|".
TEST(SimpleBufferVoltasTest, AVoltaAtALineStartBeginsOverItsFirstNote)
{
    TCompiledScore score(VoiceDoc("1 2 |[1. $ 3 4 :| 5 |]"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Layout().FangZiInfoArray.size(), 1u);
    const TrecNvx4FangZiInfoItem& item = model.Layout().FangZiInfoArray[0];
    EXPECT_FALSE(item.bWrap);
    EXPECT_TRUE(item.bFangZiStartIsAtLineStart);
    const int32_t three = model.Line_GetFirstBasicIndex(1);
    EXPECT_EQ(item.BasicIndexRange_Full, TQkRange::Create2(three, three + 2));
    const auto* symbol = Symbol_As<TNvx4SymbolFangZi>(model.Attach_GetSymbol(item.AttachIndex_Full));
    // The cast gives null for a symbol of another type, so this has to hold before the symbol is
    // used.
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->GetIsFull());
    EXPECT_EQ(model.Attach_GetBasicIndex(item.AttachIndex_Full), three);
    EXPECT_EQ(model.GetFangZiText(item.AttachIndex_Full), QStringLiteral("1."));
    // It stands above the barlines of its line.
    EXPECT_LT(symbol->GetBoundsWithPos().GetBottom(), model.Line_GetBarlineTop(1));
}

TEST(SimpleBufferVoltasTest, EndingsThatMeetAtABarlineKnowTheirNeighbour)
{
    TCompiledScore score(VoiceDoc("1 |[1. 2 :|[2. 3 |] 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Layout().FangZiInfoArray.size(), 2u);
    // The ":|" between the measures is both the end of the first volta and the start of the
    // second. Just the two flags facing that barline are set; the outer ends have no neighbour.
    EXPECT_FALSE(model.Layout().FangZiInfoArray[0].bFangZiStartWithOtherFangZiEndAtThisLine);
    EXPECT_TRUE(model.Layout().FangZiInfoArray[0].bFangZiEndWithOtherFangZiStartAtThisLine);
    EXPECT_TRUE(model.Layout().FangZiInfoArray[1].bFangZiStartWithOtherFangZiEndAtThisLine);
    EXPECT_FALSE(model.Layout().FangZiInfoArray[1].bFangZiEndWithOtherFangZiStartAtThisLine);
    // Both at one height.
    EXPECT_FLOAT_EQ(model.Attach_GetPagePos(model.Layout().FangZiInfoArray[0].AttachIndex_Full).PosAtPage.Y,
                    model.Attach_GetPagePos(model.Layout().FangZiInfoArray[1].AttachIndex_Full).PosAtPage.Y);
}

// Basic indexes: 1 is the marked barline, 4 the last note of the first line, 5 the return, 6 the
// first note of the second line and 7 the ":|". The left piece ends at 4 and the right one starts
// at 6, so the return belongs to neither.
TEST(SimpleBufferVoltasTest, AVoltaOverALineEndIsALeftPieceWithItsTextAndARightPiece)
{
    TCompiledScore score(VoiceDoc("1 |[2. 2 | 3 $ 4 :| 5 |]"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Layout().FangZiInfoArray.size(), 1u);
    const TrecNvx4FangZiInfoItem& item = model.Layout().FangZiInfoArray[0];
    EXPECT_TRUE(item.bWrap);
    // A wrapped volta has no full symbol; its two pieces are reached through the left and right
    // indexes.
    EXPECT_EQ(item.AttachIndex_Full, -1);
    EXPECT_EQ(item.BasicIndexRange_Left.GetEndIndex(), model.Line_GetLastBasicIndexExcludeReturn(0));
    EXPECT_EQ(item.BasicIndexRange_Right.StartIndex, model.Line_GetFirstBasicIndex(1));
    const auto* left = Symbol_As<TNvx4SymbolFangZi>(model.Attach_GetSymbol(item.AttachIndex_Left));
    const auto* right = Symbol_As<TNvx4SymbolFangZi>(model.Attach_GetSymbol(item.AttachIndex_Right));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->GetIsLeft());
    EXPECT_TRUE(right->GetIsRight());
    // The right piece names the left one's text through its header.
    EXPECT_EQ(model.GetAttachIndexOfFangZiLeftHeader(item.AttachIndex_Right), item.AttachIndex_Left);
    EXPECT_EQ(model.GetFangZiText(item.AttachIndex_Right), QStringLiteral("2."));
    // An index of -1 gives an empty text, so a caller may pass the index of a piece that does not
    // exist.
    EXPECT_EQ(model.GetFangZiText(-1), QString());
    // The right piece ends at the volta's last symbol on the second line.
    EXPECT_EQ(model.Attach_GetBasicIndex(item.AttachIndex_Right), item.BasicIndexRange_Full.GetEndIndex());
    // Y grows downwards: the right piece lies below the base of the first line, that is, on the
    // second.
    EXPECT_GT(right->GetBoundsWithPos().GetTop(), model.Line_GetLineBaseY(0));
}

TEST(SimpleBufferVoltasTest, WrappedHalvesOfAttachedArcsAndVoltasReachTheirLineEnds)
{
    // 0:1 1:2 2:| 3:$ 4:3 5:4 6:|
    TCompiledScore score(ScoreDoc({".Voice", "1 2 | $ 3 4 |", ".Attachments",
                                   "Arc@@2(0.00,-2.00) = Left,0,4.00,2.00,0,False,0,True,$FF000000,True",
                                   "Arc@@6(0.00,-2.00) = Right,0,4.00,2.00,0,False,0,True,$FF000000,True",
                                   "Arc@@5(0.00,-2.00) = Left,0,4.00,2.00,0,False,0,False,$FF000000,True"}));
    const TNvx4SimpleBuffer& model = score.Model;
    std::vector<const TNvx4SymbolAttachArc*> arcs;
    for (int32_t a = 0; a < model.Attach_GetCount(); ++a)
        if (const auto* arc = Symbol_As<TNvx4SymbolAttachArc>(model.Attach_GetSymbol(a)))
            arcs.push_back(arc);
    // The arcs are collected in buffer order, and the checks below expect the order of the
    // attachment lines.
    ASSERT_EQ(arcs.size(), 3u);
    // A left half grows rightwards from its position to the right edge of its line, a right half
    // leftwards to the left edge. Both lengths thus follow from the layout and not from the 2.00
    // written in the attachment, which the third arc, with False as its eighth value, keeps.
    EXPECT_NEAR(arcs[0]->GetLength(), model.Layout_GetLineRight(0) - arcs[0]->GetPos().X, 0.001f);
    EXPECT_NEAR(arcs[1]->GetLength(), arcs[1]->GetPos().X - model.Layout_GetLineLeft(1), 0.001f);
    // A half not aligned automatically keeps its length.
    EXPECT_NEAR(arcs[2]->GetLength(), 2.0f, 0.001f);
}

TEST(SimpleBufferVoltasTest, WrappedHalvesOfAttachedVoltasAfterMarksAndLyricsReachTheirLineEnds)
{
    // 0:1 1:2 2:| 3:$ 4:3 5:4 6:|; the note's marks and the lyrics come
    // before the attachments in the attach buffer, the arcs of the voice after.
    TCompiledScore score(ScoreDoc({".Voice", "({DunYin}1 2) | $ 3 4 |", ".Words", "W1@@1:a b",
                                   ".Attachments", "FangZi@@2(0,-2.89) = Left,30,1.,True",
                                   "FangZi@@6(0,-2.89) = Right,30,1."}));
    const TNvx4SimpleBuffer& model = score.Model;
    std::vector<const TNvx4SymbolAttachFangZi*> halves;
    for (int32_t a = 0; a < model.Attach_GetCount(); ++a)
        if (const auto* half = Symbol_As<TNvx4SymbolAttachFangZi>(model.Attach_GetSymbol(a))) {
            // These two checks make sure the case is the intended one: with other symbols before
            // and after the halves, a half's place among the attachments differs from its attach
            // index, and mixing up the two would show in the lengths.
            EXPECT_GT(a, 0);
            EXPECT_LT(a, model.Attach_GetLast());
            halves.push_back(half);
        }
    ASSERT_EQ(halves.size(), 2u);
    ASSERT_TRUE(halves[0]->GetIsLeft());
    EXPECT_NEAR(halves[0]->GetLength(), model.Layout_GetLineRight(0) - halves[0]->GetPos().X, 0.001f);
    // The right half's text leaves out the closing True that the left one has, and it is still
    // stretched to the start of its line.
    EXPECT_NEAR(halves[1]->GetLength(), halves[1]->GetPos().X - model.Layout_GetLineLeft(1), 0.001f);
}
