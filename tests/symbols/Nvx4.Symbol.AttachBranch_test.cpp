#include "Nvx4.Symbol.AttachBranch.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Symbol.Note.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr float Eps = 1e-3f;

// Branches laid out on a measuring target from the default options and fonts.
class AttachBranchTest : public TSymbolDrawingTest {
protected:
    static TrecNvx4SymbolAttachBranch Record(const char* AVoice, const char* ALyrics = "")
    {
        TrecNvx4SymbolAttachBranch rec;
        rec.SetABCText_Voice(QString::fromUtf8(AVoice));
        rec.SetABCText_Lyrics(QString::fromUtf8(ALyrics));
        return rec;
    }
};

// ===========================================================================
// The record and its compiled voice
// ===========================================================================

TEST_F(AttachBranchTest, EmptyVoiceHasNoData)
{
    TrecNvx4SymbolAttachBranch rec = Record("");
    EXPECT_EQ(rec.GetDataPtr(false), nullptr);
    EXPECT_EQ(rec.GetDataPtr(true), nullptr);
    EXPECT_EQ(rec.GetBasicSymbol(0), nullptr);
    EXPECT_EQ(rec.GetBasicSymbolCount_WithRightline(), 0);
    EXPECT_EQ(rec.GetBasicSymbolRefPt(0), TGPPointF());
    TGPRectF bounds(1, 1, 1, 1);
    EXPECT_TRUE(rec.GetPathes(bounds, false).empty());
    EXPECT_EQ(bounds, TGPRectF());

    // Blanks compile to a voice without symbols.
    TrecNvx4SymbolAttachBranch blanks = Record("   ");
    ASSERT_NE(blanks.GetDataPtr(false), nullptr);
    EXPECT_TRUE(blanks.GetDataPtr(false)->IsEmpty_Basic());
}

TEST_F(AttachBranchTest, AVoiceTextHasSymbolsOnlyWhenItCompilesToOne)
{
    const struct {
        const char* Voice;
        bool bHasSymbols;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"abc", false},
        {"1", true},
        {"3_5_ 6_6__5__ | (6_3_) 2 | ", true},
        // The bracket pair the dialog's in-place button writes for a blank melody.
        {"(  )", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Voice);
        EXPECT_EQ(AttachBranch_ABCTextHasSymbols(QString::fromUtf8(c.Voice)), c.bHasSymbols);
    }
}

TEST_F(AttachBranchTest, DataIsBuiltOnDemandFromTheRecord)
{
    TrecNvx4SymbolAttachBranch rec = Record("1 2 | 3-", "W1:我 们 好");
    rec.InitMeter.Initialize(3, 4);
    rec.InitBeatPos_8thCount = 2;
    rec.PlayMode = abpmPlayAsCh2;
    rec.SetToZipStyle();
    TrecNvx4AttachBranchData* data = rec.GetDataPtr(false);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Basic_GetCount(), 4);
    EXPECT_EQ(data->InitMeter, TrecNvx4Meter::Create(3, 4));
    EXPECT_EQ(data->InitBeatPos_8thCount, 2);
    EXPECT_EQ(data->PlayMode, abpmPlayAsCh2);
    EXPECT_EQ(data->Basic_GetSymbol(0)->GetSubStyle(), nssZip);
    EXPECT_EQ(rec.GetDataPtr(false), data); // kept until asked to rebuild
    EXPECT_EQ(rec.GetBasicSymbolCount_WithRightline(), 5); // the half note has a right line
    EXPECT_EQ(rec.GetBasicSymbol(3), data->Basic_GetSymbol(3));
    EXPECT_EQ(rec.GetBasicSymbol(4), nullptr);
    EXPECT_EQ(rec.GetBasicSymbolRefPt(2), data->Basic_GetSymbolPos(2));

    rec.SetABCText_Voice("5");
    EXPECT_EQ(rec.GetDataPtr(true)->Basic_GetCount(), 1);
    rec.FreeDataPtr();
    EXPECT_EQ(rec.PeekDataPtr(), nullptr);
}

TEST_F(AttachBranchTest, CopiesNeverShareTheCompiledVoice)
{
    auto original = std::make_unique<TrecNvx4SymbolAttachBranch>(Record("1 2 3"));
    ASSERT_NE(original->GetDataPtr(false), nullptr);

    TrecNvx4SymbolAttachBranch copy(*original);
    EXPECT_EQ(copy.PeekDataPtr(), nullptr);
    EXPECT_EQ(copy.GetABCText_Voice(), "1 2 3");

    TrecNvx4SymbolAttachBranch assigned = Record("5 6");
    ASSERT_NE(assigned.GetDataPtr(false), nullptr);
    assigned = *original;
    EXPECT_EQ(assigned.PeekDataPtr(), nullptr);

    // Each builds and frees its own: destroying one leaves the others whole.
    ASSERT_NE(copy.GetDataPtr(false), nullptr);
    EXPECT_NE(copy.PeekDataPtr(), original->PeekDataPtr());
    original.reset();
    EXPECT_EQ(copy.GetDataPtr(false)->Basic_GetCount(), 3);
    EXPECT_EQ(assigned.GetDataPtr(false)->Basic_GetCount(), 3);

    const TrecNvx4AttachBranchData* data = copy.PeekDataPtr();
    TrecNvx4SymbolAttachBranch moved(std::move(copy));
    EXPECT_EQ(moved.PeekDataPtr(), data);
    EXPECT_EQ(moved.GetDataPtr(false)->Basic_GetCount(), 3);
}

TEST_F(AttachBranchTest, PathesRestoreTheChordSubStyleOnEveryPath)
{
    TNvx4NoteSubStyle& chordStyle = GetDocOptions().Param_Chord.NoteSubStyle;
    chordStyle = nssGrace;
    for (const char* voice : {"[135] 2", ""}) {
        SCOPED_TRACE(voice);
        TrecNvx4SymbolAttachBranch rec = Record(voice);
        rec.SetToZipStyle();
        TGPRectF bounds;
        rec.GetPathes(bounds, false);
        EXPECT_EQ(chordStyle, nssGrace);
    }
}

TEST_F(AttachBranchTest, TransformScalesTheBoundsAndThePathes)
{
    TrecNvx4SymbolAttachBranch rec = Record("1 2 3");
    const TGPRectF plain = rec.GetBounds();
    ASSERT_GT(plain.Width, 0);
    rec.SetScale(2);
    TGPRectF bounds;
    const TNvx4SymbolPathes pathes = rec.GetPathes(bounds, false);
    EXPECT_NEAR(bounds.Width, 2 * plain.Width, Eps);
    EXPECT_NEAR(bounds.Height, 2 * plain.Height, Eps);
    ASSERT_FALSE(pathes.empty());
    IGPGraphicsPath joined;
    SymbolPathes_Join(pathes, joined);
    EXPECT_GT(joined->GetBounds().Width, 1.5f * plain.Width);

    // Measured zipped; the record stays zipped.
    TrecNvx4SymbolAttachBranch zipped = Record("1 2 3");
    EXPECT_GT(zipped.GetBoundsOfAfterZip().Width, 0);
    EXPECT_TRUE(zipped.GetZipStyle());
    EXPECT_EQ(zipped.PeekDataPtr()->Basic_GetSymbol(0)->GetSubStyle(), nssZip);
}

TEST_F(AttachBranchTest, AutoAlignInfoRebuildsTheVoice)
{
    TrecNvx4SymbolAttachBranch rec = Record("1 2 3");
    rec.bAutoAlign = true;
    const float before = rec.GetDataPtr(false)->Basic_GetSymbolPos(1).X;
    TrecNvx4AttachBranchAutoAlignInfo info;
    std::vector<TrecNvx4SymbolControlOptions_AWCoef> entries(1);
    entries[0].AWCoef = 6;
    info.Initialize(entries);
    rec.UpdateAutoAlignInfo(info);
    EXPECT_EQ(rec.AutoAlignInfo.SymbolCount, 1);
    const float after = rec.PeekDataPtr()->Basic_GetSymbolPos(1).X;
    EXPECT_GT(after, before);
}

// ===========================================================================
// The symbol
// ===========================================================================

TEST_F(AttachBranchTest, CreateFromTextsMakesLineBreaksBlanks)
{
    TNvx4SymbolAttachBranch branch("1 2\r3\n4", "");
    EXPECT_EQ(branch.GetABCText(), "1 2 3 4");
    EXPECT_EQ(branch.GetSymbolType(), sbstAttachBranch);
    EXPECT_TRUE(branch.SymbolRec.bForceUseSubStyle);
    EXPECT_EQ(branch.SymbolRec.SubStyleToForceUse, nssNormal);
    EXPECT_FLOAT_EQ(branch.SymbolRec.Transform.Sx, 1);
    EXPECT_TRUE(branch.bWithinAttachBranch);
    EXPECT_TRUE(branch.bWithinAttachBranchAndForceSubStyle);
    EXPECT_EQ(branch.GetDataPtr(false)->Basic_GetCount(), 4);
    branch.Update(true);
    EXPECT_GT(branch.ElementsCount(), 0);
    EXPECT_GT(branch.GetBounds().Width, 0);
}

TEST_F(AttachBranchTest, SymbolCopiesTheRecordValue)
{
    TrecNvx4SymbolAttachBranch rec = Record("1 2");
    rec.bAutoAlign = true;
    rec.bHide = true;
    rec.Color = 0xFF00FF00;
    rec.bAutoColor = false;
    ASSERT_NE(rec.GetDataPtr(false), nullptr);
    TNvx4SymbolAttachBranch branch(&rec);
    EXPECT_EQ(branch.GetABCText(), "1 2");
    EXPECT_TRUE(branch.GetAutoAlign());
    EXPECT_TRUE(branch.GetSymbolIsHided());
    EXPECT_TRUE(branch.GetHided());
    EXPECT_EQ(branch.GetColor(), 0xFF00FF00u);
    EXPECT_FALSE(branch.IsAutoColor());
    EXPECT_NE(branch.GetDataPtr(false), rec.PeekDataPtr());
    EXPECT_EQ(branch.GetOcupy(), (TNvx4AttachmentsOcupyTypes{atotUp, atotDown}));
}

TEST_F(AttachBranchTest, StylesGivenToTheSymbolChangeNothing)
{
    TNvx4SymbolAttachBranch branch("1 2 3", "");
    branch.Update(true);
    const TGPRectF before = branch.GetBlackBox();
    branch.SetSubStyle(nssSmallSize);
    branch.SetMainStyle(3);
    branch.SetNoteStyleIndex(TrecNvx4NoteStyleIndex::Create(2, nssGrace));
    branch.Update(true);
    EXPECT_EQ(branch.SymbolRec.SubStyleToForceUse, nssNormal);
    EXPECT_EQ(branch.SymbolRec.NoteStyleIndex, TrecNvx4NoteStyleIndex());
    const TGPRectF after = branch.GetBlackBox();
    EXPECT_NEAR(after.Width, before.Width, Eps);
    EXPECT_NEAR(after.Height, before.Height, Eps);
}

TEST_F(AttachBranchTest, CursorStandsAtTheEdgesOfEditPositions)
{
    TNvx4SymbolAttachBranch branch("1 2- |", "");
    branch.SetPos({10, 20});
    branch.Update(true);
    // Home: the left edge of the branch.
    EXPECT_NEAR(branch.GetCursorX_FromEditPos(-1), branch.GetBoundsWithPos().X, Eps);

    TrecNvx4AttachBranchData& data = *branch.GetDataPtr(false);
    const auto* half = Symbol_As<TNvx4SymbolNote>(data.Basic_GetSymbol(1));
    ASSERT_NE(half, nullptr);
    // Position 1 is the half note's digits, 2 its right line.
    EXPECT_NEAR(branch.GetCursorX_FromEditPos(1), 10 + half->GetPos().X + half->GetBasicBounds().GetRight(), Eps);
    EXPECT_NEAR(branch.GetCursorX_FromEditPos(2), 10 + half->GetPos().X + half->GetRightlineRect(0).GetRight(), Eps);
    // Past the last position: the right edge of the last symbol.
    const TNvx4Symbol* barline = data.Basic_GetSymbol(2);
    const float lastRight = 10 + barline->GetBoundsWithPos().GetRight();
    EXPECT_NEAR(branch.GetCursorX_FromEditPos(3), lastRight, Eps);
    EXPECT_NEAR(branch.GetCursorX_FromEditPos(9), lastRight, Eps);
    EXPECT_EQ(branch.GetBasicSymbolCount_WithRightline(), 4);
}

} // namespace
