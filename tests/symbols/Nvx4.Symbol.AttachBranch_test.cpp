/*
 * Exercises an attach branch at two levels: a record that keeps voice text, lyrics and options,
 * and a drawable symbol that holds its own copy of such a record. The record compiles its text
 * into a voice of basic and attached symbols when the data is first asked for, keeps that voice
 * until it is rebuilt or freed, and measures and draws from it. Many checks therefore compare
 * voice pointers as well as values, to tell a kept voice from one compiled anew. The auto-align
 * cases take a freshly compiled copy of the record as the reference for a voice laid out again in
 * place.
 */
#include "Nvx4.Symbol.AttachBranch.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Symbol.Note.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Tolerance for lengths that went through scaling, addition or a second layout. Where both sides
// should come from the same arithmetic, the tests compare exactly instead.
constexpr float Eps = 1e-3f;

// Branches laid out on a measuring target from the default options and fonts.
class AttachBranchTest : public TSymbolDrawingTest {
protected:
    // Sets the texts and compiles nothing, so a test can still set options on the returned record
    // before its first GetDataPtr builds the voice from them.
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
    // Starts as a non-empty rectangle so that the check below proves GetPathes clears the caller's
    // bounds even when there is nothing to draw. With a default rectangle, an untouched argument
    // would pass as well.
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
    // Compiles to four basic symbols: 1, 2, the barline and the half note. The dash lengthens the
    // 3 and does not count as a symbol of its own.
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
    // Index 4 lies inside the count that includes right lines, yet no basic symbol stands there.
    // Code that loops up to that count has to expect null.
    EXPECT_EQ(rec.GetBasicSymbol(4), nullptr);
    EXPECT_EQ(rec.GetBasicSymbolRefPt(2), data->Basic_GetSymbolPos(2));

    rec.SetABCText_Voice("5");
    // Passing true builds the voice from the present text, hence one symbol instead of four. The
    // pointer in data belongs to the earlier voice and is not used from here on.
    EXPECT_EQ(rec.GetDataPtr(true)->Basic_GetCount(), 1);
    rec.FreeDataPtr();
    // PeekDataPtr reports the voice without building one. GetDataPtr would compile it again here
    // and hide whether the free took effect.
    EXPECT_EQ(rec.PeekDataPtr(), nullptr);
}

TEST_F(AttachBranchTest, CopiesNeverShareTheCompiledVoice)
{
    // Held by pointer so that it can be destroyed halfway through the test while its copies live
    // on.
    auto original = std::make_unique<TrecNvx4SymbolAttachBranch>(Record("1 2 3"));
    ASSERT_NE(original->GetDataPtr(false), nullptr);

    TrecNvx4SymbolAttachBranch copy(*original);
    EXPECT_EQ(copy.PeekDataPtr(), nullptr);
    EXPECT_EQ(copy.GetABCText_Voice(), "1 2 3");

    TrecNvx4SymbolAttachBranch assigned = Record("5 6");
    ASSERT_NE(assigned.GetDataPtr(false), nullptr);
    // The target already has a compiled voice for "5 6". Assignment has to drop it, or the record
    // would pair the text "1 2 3" with a voice of two symbols.
    assigned = *original;
    EXPECT_EQ(assigned.PeekDataPtr(), nullptr);

    // Each builds and frees its own: destroying one leaves the others whole.
    ASSERT_NE(copy.GetDataPtr(false), nullptr);
    EXPECT_NE(copy.PeekDataPtr(), original->PeekDataPtr());
    original.reset();
    EXPECT_EQ(copy.GetDataPtr(false)->Basic_GetCount(), 3);
    EXPECT_EQ(assigned.GetDataPtr(false)->Basic_GetCount(), 3);

    // A move hands over the compiled voice itself, unlike a copy. The address is noted first
    // because copy is not to be relied on once it has been moved from.
    const TrecNvx4AttachBranchData* data = copy.PeekDataPtr();
    TrecNvx4SymbolAttachBranch moved(std::move(copy));
    EXPECT_EQ(moved.PeekDataPtr(), data);
    EXPECT_EQ(moved.GetDataPtr(false)->Basic_GetCount(), 3);
}

TEST_F(AttachBranchTest, PathesRestoreTheChordSubStyleOnEveryPath)
{
    // A reference into the document options, so it shows whatever GetPathes leaves behind. Grace
    // differs from the zip style the record is drawn in, which makes a style that was not put back
    // visible.
    TNvx4NoteSubStyle& chordStyle = GetDocOptions().Param_Chord.NoteSubStyle;
    chordStyle = nssGrace;
    // The chord goes through real drawing, while the empty text has no voice to draw. Both ways
    // out of GetPathes must restore the option.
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
    // With a width of zero the doubled width would be zero too, and the comparisons below would
    // prove nothing.
    ASSERT_GT(plain.Width, 0);
    // Set after the first measurement and with no rebuild requested: the scale must reach the
    // bounds and paths all the same.
    rec.SetScale(2);
    TGPRectF bounds;
    const TNvx4SymbolPathes pathes = rec.GetPathes(bounds, false);
    EXPECT_NEAR(bounds.Width, 2 * plain.Width, Eps);
    EXPECT_NEAR(bounds.Height, 2 * plain.Height, Eps);
    ASSERT_FALSE(pathes.empty());
    IGPGraphicsPath joined;
    SymbolPathes_Join(pathes, joined);
    // A looser limit than for the bounds, since the drawn outlines need not fill the measured
    // width. With a plain width of 40 the bounds must come to 80, but the joined paths need only
    // exceed 60.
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
    // Kept as a number, not as a symbol pointer, because the update below replaces the layout it
    // was read from.
    const float before = rec.GetDataPtr(false)->Basic_GetSymbolPos(1).X;
    TrecNvx4AttachBranchAutoAlignInfo info;
    std::vector<TrecNvx4SymbolControlOptions_AWCoef> entries(1);
    // The single entry belongs to symbol 0. A larger coefficient there widens the space after it,
    // so the shift shows in the position of symbol 1.
    entries[0].AWCoef = 6;
    info.Initialize(entries);
    rec.UpdateAutoAlignInfo(info);
    EXPECT_EQ(rec.AutoAlignInfo.SymbolCount, 1);
    const float after = rec.PeekDataPtr()->Basic_GetSymbolPos(1).X;
    EXPECT_GT(after, before);
}

// A table of ACount entries, entry j with AWCoef ACoef + 0.5 j (and a
// right-line spacing for the entries ALockedLines names).
TrecNvx4AttachBranchAutoAlignInfo TableFor(int32_t ACount, float ACoef, std::initializer_list<int32_t> ALockedLines = {})
{
    // TableFor(3, 2.5f) gives the coefficients 2.5, 3 and 3.5. As they all differ, an entry
    // applied to the wrong symbol changes the layout.
    std::vector<TrecNvx4SymbolControlOptions_AWCoef> entries(static_cast<size_t>(ACount));
    for (int32_t j = 0; j < ACount; ++j)
        entries[static_cast<size_t>(j)].AWCoef = ACoef + 0.5f * static_cast<float>(j);
    // Each index must be below ACount, since the entries are reached without a range check.
    for (int32_t j : ALockedLines)
        entries[static_cast<size_t>(j)].RightLineSpacingCoefArray.fill(1.25f);
    TrecNvx4AttachBranchAutoAlignInfo info;
    info.Initialize(entries);
    return info;
}

void ExpectSameBounds(const TrecNvx4CalcInfo_BoundsInfo& AActual, const TrecNvx4CalcInfo_BoundsInfo& AExpected)
{
    EXPECT_EQ(AActual.Layout, AExpected.Layout);
    EXPECT_EQ(AActual.Black, AExpected.Black);
}

// Two symbols of one kind at the same place with the same bounds.
void ExpectSamePlace(const TNvx4Symbol& AActual, const TNvx4Symbol& AExpected)
{
    EXPECT_EQ(AActual.GetSymbolType(), AExpected.GetSymbolType());
    EXPECT_EQ(AActual.GetPos(), AExpected.GetPos());
    EXPECT_EQ(AActual.GetBounds(), AExpected.GetBounds());
}

// Every symbol of two voices at the same place with the same facts.
void ExpectSameLayout(const TrecNvx4AttachBranchData& AActual, const TrecNvx4AttachBranchData& AExpected)
{
    // The loops below index both voices by the expected counts, so unequal counts must end the
    // comparison here. ASSERT leaves this function alone; the calling test goes on.
    ASSERT_EQ(AActual.Basic_GetCount(), AExpected.Basic_GetCount());
    ASSERT_EQ(AActual.Attach_GetCount(), AExpected.Attach_GetCount());
    ExpectSameBounds(AActual.LineInfo.Bounds, AExpected.LineInfo.Bounds);
    EXPECT_EQ(AActual.LineInfo.VertOffset_FirstLyricLine, AExpected.LineInfo.VertOffset_FirstLyricLine);
    for (int32_t i = 0; i < AExpected.Basic_GetCount(); ++i) {
        SCOPED_TRACE(i);
        const TNvx4Symbol& actual = *AActual.Basic_GetSymbol(i);
        const TNvx4Symbol& expected = *AExpected.Basic_GetSymbol(i);
        ExpectSamePlace(actual, expected);
        EXPECT_EQ(actual.GetAWCoef(), expected.GetAWCoef());
        EXPECT_EQ(actual.GetBlackBox(), expected.GetBlackBox());
        ExpectSameBounds(actual.CalcInfo.Bounds_Total, expected.CalcInfo.Bounds_Total);
        ExpectSameBounds(actual.GetAttachBoundsPtr()->Arcs, expected.GetAttachBoundsPtr()->Arcs);
        ExpectSameBounds(actual.GetAttachBoundsPtr()->Lyrics, expected.GetAttachBoundsPtr()->Lyrics);
        // The indexes tie a note to its arcs in the attachment list. A new layout has to keep
        // these links as well as the positions.
        EXPECT_EQ(actual.BasicInfo().AttachmentsInfo.AttachIndexArray.Arcs,
                  expected.BasicInfo().AttachmentsInfo.AttachIndexArray.Arcs);
    }
    for (int32_t a = 0; a < AExpected.Attach_GetCount(); ++a) {
        SCOPED_TRACE(a);
        ExpectSamePlace(*AActual.Attach_GetSymbol(a), *AExpected.Attach_GetSymbol(a));
        EXPECT_EQ(AActual.Attach_GetSymbol(a)->GetHideLevel(), AExpected.Attach_GetSymbol(a)->GetHideLevel());
    }
}

TEST_F(AttachBranchTest, AVoiceLaidOutAgainForATableIsTheVoiceCompiledWithIt)
{
    const struct {
        const char* Voice;
        const char* Lyrics;
        // Zero-based indexes of basic symbols: in "3_ 4_ 5 6 -" the 3 names the note 6.
        std::initializer_list<int32_t> LockedLines;
    } cases[] = {
        {"3_ 4_ 5 6 -", "", {}},
        {"3_ 4_ 5 6 -", "", {3}},
        // Arcs (one inside another, one over the barline), dots and a chord.
        {"((1 2) 3) | 5. [135]_ (6 | 7)", "", {}},
        // Lyrics on two lines, a mark and a hidden note.
        {"{DunYin}1 2 3{C:0,None} | 4 5", "la li lo lu le\nzwei", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Voice);
        TrecNvx4SymbolAttachBranch rec = Record(c.Voice, c.Lyrics);
        rec.bAutoAlign = true;
        // The first layout is made without a table. Its count then sizes the table, as one with
        // fewer entries than symbols is refused.
        const int32_t count = rec.GetDataPtr(false)->Basic_GetCount();
        const TrecNvx4AttachBranchAutoAlignInfo info = TableFor(count, 2.5f, c.LockedLines);
        const TrecNvx4AttachBranchData* laidOut = rec.PeekDataPtr();
        ASSERT_TRUE(rec.TakeAutoAlignInfoIntoVoice(info));
        EXPECT_EQ(rec.PeekDataPtr(), laidOut) << "the same voice, not compiled again";
        EXPECT_EQ(rec.AutoAlignInfo, info);

        // The copy takes over the texts, options and new table but no voice, so its GetDataPtr
        // compiles from scratch. That makes it an independent reference for the layout changed in
        // place.
        TrecNvx4SymbolAttachBranch compiled(rec);
        ExpectSameLayout(*rec.PeekDataPtr(), *compiled.GetDataPtr(false));
        EXPECT_EQ(rec.GetBoundsOfCompiledVoice(), compiled.GetBounds());
    }
}

TEST_F(AttachBranchTest, ATableShortOfTheVoiceOrAnUnalignedVoiceIsCompiledAgain)
{
    TrecNvx4SymbolAttachBranch rec = Record("1 2 3");
    rec.bAutoAlign = true;
    ASSERT_NE(rec.GetDataPtr(false), nullptr);
    const TrecNvx4AttachBranchData* compiled = rec.PeekDataPtr();
    // Symbols past the table would keep the last layout's spacing.
    EXPECT_FALSE(rec.TakeAutoAlignInfoIntoVoice(TableFor(2, 3)));
    EXPECT_EQ(rec.AutoAlignInfo.SymbolCount, 2) << "the table is taken";
    EXPECT_EQ(rec.PeekDataPtr(), compiled) << "and the voice left as it was";

    TrecNvx4SymbolAttachBranch unaligned = Record("1 2 3");
    ASSERT_NE(unaligned.GetDataPtr(false), nullptr);
    // The table covers all three notes, so the refusal comes from auto-align being off.
    EXPECT_FALSE(unaligned.TakeAutoAlignInfoIntoVoice(TableFor(3, 3)));

    TrecNvx4SymbolAttachBranch none = Record("1 2 3");
    none.bAutoAlign = true;
    EXPECT_FALSE(none.TakeAutoAlignInfoIntoVoice(TableFor(3, 3))) << "no voice compiled yet";
    // Measures just a voice that already exists and does not compile one, hence the empty
    // rectangle.
    EXPECT_EQ(none.GetBoundsOfCompiledVoice(), TGPRectF());

    // The symbol compiles such a voice again with the table.
    TNvx4SymbolAttachBranch branch(&rec);
    branch.SetAutoAlign(true);
    branch.Update(true);
    // Two entries, 6 and 6.5, for three notes: too short to be laid out in place, which forces the
    // symbol to compile the voice again.
    const TrecNvx4AttachBranchAutoAlignInfo wide = TableFor(2, 6);
    branch.UpdateWithAutoAlignInfo(wide);
    TrecNvx4SymbolAttachBranch expected(branch.SymbolRec);
    EXPECT_EQ(branch.GetBounds(), expected.GetBounds());
    EXPECT_EQ(branch.SymbolRec.AutoAlignInfo, wide);
}

TEST_F(AttachBranchTest, TheSymbolUpdatedWithATableTakesTheBoundsOfItsVoiceLaidOutAgain)
{
    TNvx4SymbolAttachBranch branch("1_ 2_ (3 4) 5 -", "");
    branch.SetAutoAlign(true);
    branch.Update(true);
    const TrecNvx4AttachBranchData* voice = branch.SymbolRec.PeekDataPtr();
    // One entry for each basic symbol, so the voice can be laid out in place and its address must
    // stay the same.
    const TrecNvx4AttachBranchAutoAlignInfo info = TableFor(voice->Basic_GetCount(), 3);
    branch.UpdateWithAutoAlignInfo(info);
    EXPECT_EQ(branch.SymbolRec.PeekDataPtr(), voice);
    TrecNvx4SymbolAttachBranch expected(branch.SymbolRec);
    EXPECT_EQ(branch.GetBounds(), expected.GetBounds());
    EXPECT_FALSE(branch.GetElementsBuilt()) << "the paths wait until drawn";
    // Has to follow the check above: asking for the count makes the elements available without
    // another Update.
    EXPECT_GT(branch.ElementsCount(), 0);
}

// ===========================================================================
// The symbol
// ===========================================================================

TEST_F(AttachBranchTest, CreateFromTextsMakesLineBreaksBlanks)
{
    // A carriage return and a line feed each become one blank, so the voice stays on one line with
    // its four notes apart.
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
    // Compiled beforehand so that the pointer comparison below can reveal a voice shared between
    // the record and the symbol.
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
    // The record forces its own sub style, so these setters must leave it alone. The forced update
    // afterwards gives a wrongly stored style the chance to show in the size.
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
    // Positions inside the voice are relative to the branch, which is why the expected cursor
    // places below add 10.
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
    // The positions run from 0 to 3: the note 1, the half note's digit, its right line and the
    // barline. So 3 is the barline itself, and 9 is held to the same edge.
    EXPECT_NEAR(branch.GetCursorX_FromEditPos(3), lastRight, Eps);
    EXPECT_NEAR(branch.GetCursorX_FromEditPos(9), lastRight, Eps);
    EXPECT_EQ(branch.GetBasicSymbolCount_WithRightline(), 4);
}

} // namespace
