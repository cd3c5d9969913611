// Aligning attached branches with the main voice: the page X of a beat,
// the spacing and offset that stand a branch's notes over the main notes
// that sound with them, the layout pass of auto-aligned branches and the
// align planner, on small scores with one branch.

#include "ModelTestSupport.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Allowed gap between a branch note and its main note on the page. Values read straight from the
// model use the tighter 1e-3 instead.
constexpr float Eps = 0.05f;

// AMain with a branch of AVoice at location ALocation ("1,2": measure 1,
// note 2) starting on eighth ABeat8.
QString AlignDoc(const char* AMain, const char* ALocation, int32_t ABeat8, const char* AVoice, bool bAutoAlign = true)
{
    // The call with two arguments fills %1 and %2 together; each later call fills the lowest
    // marker left, so ABeat8 goes to %3 and AVoice to %4. Changing the order of the calls would
    // swap beat and notes.
    const QByteArray line = QStringLiteral("Branch@%1(0,-2.7) = %2, 4, 4, %3, {%4}")
                                .arg(QString::fromUtf8(ALocation), bAutoAlign ? QStringLiteral("True") : QStringLiteral("False"))
                                .arg(ABeat8)
                                .arg(QString::fromUtf8(AVoice))
                                .toUtf8();
    return ScoreDoc({".Voice", AMain, ".Attachments", line.constData()});
}

// Page coordinates are the common ground: a branch symbol's own position is relative to its branch
// and cannot be compared with a voice symbol's directly.
float MainX(const TNvx4SimpleBuffer& AModel, int32_t ABasic) { return AModel.Basic_GetPagePos(ABasic).PosAtPage.X; }

// Page X of branch symbol j as laid out: the branch's place plus the
// symbol's place within it.
float BranchX(const TNvx4SimpleBuffer& AModel, int32_t j)
{
    // The scores here hold a single attachment, so index 0 is the branch.
    const TrecNvx4AttachBranchData* data = AModel.AttachBranch_GetDataPtr(0);
    // Without branch data the result is a value far off the page, which makes a nearness check
    // fail instead of crashing on a null pointer.
    return data ? AModel.Attach_GetPagePos(0).PosAtPage.X + data->Basic_GetSymbolPos(j).X : -1000;
}

} // namespace

// With equal rhythms, branch note j pairs with main note j, so the computed spacing and the
// laid-out result can be checked index by index.
TEST(BranchAlignTest, ABranchRepeatingTheMainRhythmCopiesItsSpacing)
{
    TCompiledScore score(AlignDoc("1 2 3 4 | 5 6 7 1", "1,1", 0, "3 4 5 6"));
    const TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4AttachBranchAutoAlignInfo info;
    const TrecNvx4AttachBranchData* data = nullptr;
    float offsetX = 0;
    ASSERT_TRUE(model.GetBranchAlignBranchInfo(0, info, data, offsetX));
    // Stops the test before the loop reads entries that were not filled in.
    ASSERT_EQ(info.SymbolCount, 4);
    for (int32_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const float branchDigit = data->Basic_GetSymbol(j)->GetDigitSize().Width;
        // AWCoef is a multiple of the branch's own digit width. Multiplied out, it must equal the
        // advance of the main note, although the branch may use another digit size.
        EXPECT_NEAR(info.Symbols[j].AWCoef * branchDigit, model.Basic_GetSymbol(j)->GetAW(), 1e-3f);
        EXPECT_NEAR(BranchX(model, j), MainX(model, j), Eps) << "the pass put the note over its main note";
    }
    // The branch starts on the note it hangs on, so it needs no sideways shift.
    EXPECT_NEAR(offsetX, 0, 1e-3f);
}

TEST(BranchAlignTest, ABranchAlignsOnlyWhereTheMainVoiceHasANoteOnItsStartBeat)
{
    TrecNvx4AttachBranchAutoAlignInfo info;
    const TrecNvx4AttachBranchData* data = nullptr;
    float offsetX = 0;
    // The main voice opens with two eighths, so its second note starts on eighth 1, exactly where
    // the branch begins.
    TCompiledScore withNote(AlignDoc("1_ 2_ 3 4 5", "1,2", 1, "6_ 7_ 1"));
    EXPECT_TRUE(withNote.Model.GetBranchAlignBranchInfo(0, info, data, offsetX));
    // Quarters start on eighths 0, 2, 4 and 6, so nothing in the main voice sounds at eighth 1.
    // The info from the successful call is reused to show that a refusal resets its count to 0.
    TCompiledScore withoutNote(AlignDoc("1 2 3 4", "1,1", 1, "6_ 7_ 1"));
    EXPECT_FALSE(withoutNote.Model.GetBranchAlignBranchInfo(0, info, data, offsetX));
    EXPECT_EQ(info.SymbolCount, 0);
}

// The barline takes an index in both voices: main notes are 0 to 3 and 5 to 8, branch notes 0, 1,
// 3, 4 and 5. The branch begins at eighth 4, the third quarter, so its note 0 pairs with main note
// 2.
TEST(BranchAlignTest, ABranchOverABarlineGoesOnInTheNextMeasure)
{
    // Eighths in the branch against quarters in the main voice.
    TCompiledScore score(AlignDoc("1 2 3 4 | 5 6 7 1", "1,3", 4, "3 4 | 5_ 6_ 7"));
    const TNvx4SimpleBuffer& model = score.Model;
    EXPECT_NEAR(BranchX(model, 0), MainX(model, 2), Eps);
    EXPECT_NEAR(BranchX(model, 1), MainX(model, 3), Eps);
    EXPECT_NEAR(BranchX(model, 3), MainX(model, 5), Eps) << "the first note after the barline";
    EXPECT_NEAR(BranchX(model, 5), MainX(model, 6), Eps) << "beat 1 of the second measure";
    // Branch note 4 sounds half a beat into measure 2, where the main voice has no note, so it
    // must fall between main notes 5 and 6.
    EXPECT_GT(BranchX(model, 4), MainX(model, 5));
    EXPECT_LT(BranchX(model, 4), MainX(model, 6));
}

// Measures and beats both count from 0, and beats start afresh in each measure. A position inside
// a long note lies between that note and the next one.
TEST(BranchAlignTest, BeatsMapToPageXWithinTheirMeasure)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5- 6 7"));
    const TNvx4SimpleBuffer& model = score.Model;
    EXPECT_NEAR(model.GetPagePosXFromBeatPos(0, 0), MainX(model, 0), 1e-3f);
    EXPECT_NEAR(model.GetPagePosXFromBeatPos(0, 2), MainX(model, 2), 1e-3f);
    // Four quarters fill beats 0 to 4, so beat 4 is the end of the measure: the last note's place
    // plus its advance.
    EXPECT_NEAR(model.GetPagePosXFromBeatPos(0, 4), MainX(model, 3) + model.Basic_GetSymbol(3)->GetAW(), 1e-3f)
        << "the measure's sum: past its last note";
    // A half note is cut at its extension line: beat 1 is the line's place.
    const float line = model.GetPagePosXFromBeatPos(1, 1);
    EXPECT_GT(line, MainX(model, 5));
    EXPECT_LT(line, MainX(model, 6));
    // Beat 0.5 falls in the first half of the half note, before its extension line.
    const float half = model.GetPagePosXFromBeatPos(1, 0.5f);
    EXPECT_GT(half, MainX(model, 5));
    EXPECT_LT(half, line);
    // A negative beat and a measure the score does not have both give 0, which a caller cannot
    // tell from a real position at 0.
    EXPECT_EQ(model.GetPagePosXFromBeatPos(0, -1), 0);
    EXPECT_EQ(model.GetPagePosXFromBeatPos(9, 0), 0);
}

TEST(BranchAlignTest, TheAlignPlannerWritesTheSpacingIntoTheText)
{
    // Auto-align is off, so the layout pass leaves the branch alone and the alignment found below
    // must come from the planner's text.
    TCompiledScore score(AlignDoc("1 2 3 4 | 5 6 7 1", "1,1", 0, "3 4 5 6", false));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.CanAlignBranch(0, items));
    // Compiles the edited text as a new score, which proves that the spacing survives being
    // written out and read back.
    TCompiledScore aligned(ApplyPlan(score, items));
    const TNvx4SimpleBuffer& model = aligned.Model;
    ASSERT_TRUE(model.Attach_IsAttachBranch(0));
    for (int32_t j = 0; j < 4; ++j)
        EXPECT_NEAR(BranchX(model, j), MainX(model, j), 0.1f) << j;

    // This branch holds a barline and no note, so there is nothing to line up and no plan is made.
    TCompiledScore noNote(AlignDoc("1 2 3 4", "1,1", 0, "|", false));
    EXPECT_FALSE(noNote.Model.CanAlignBranch(0, items));
}

// The branch starts with the main voice's first note, so its start beat is no reason to refuse. A
// branch of 320 notes is turned down as a whole, not aligned for its first part.
TEST(BranchAlignTest, ABranchLongerThanTheTableIsLeftUnaligned)
{
    QByteArray voice;
    for (int32_t i = 0; i < 320; ++i)
        voice += "1_ ";
    TCompiledScore score(AlignDoc("1 2 3 4", "1,1", 0, voice.constData()));
    TrecNvx4AttachBranchAutoAlignInfo info;
    const TrecNvx4AttachBranchData* data = nullptr;
    float offsetX = 0;
    EXPECT_FALSE(score.Model.GetBranchAlignBranchInfo(0, info, data, offsetX));
}

// Turns a page X into the note to hang on and the beat within that note's measure.
TEST(BranchAlignTest, ADroppedBranchFindsItsNoteAndBeat)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5 6 7 1"));
    const TNvx4SimpleBuffer& model = score.Model;
    // Both outputs start at -1, which is no valid answer, so a value left unwritten would show.
    int32_t attachTo = -1;
    float beat = -1;
    // Just right of the second note the beat is slightly above 1, hence the tolerance. The clamped
    // cases below give exactly 0.
    ASSERT_TRUE(model.GetBeatPosWithinMeasureFromPosX(0, MainX(model, 1) + 0.01f, attachTo, beat));
    EXPECT_EQ(attachTo, 1);
    EXPECT_NEAR(beat, 1, 0.05f);
    ASSERT_TRUE(model.GetBeatPosWithinMeasureFromPosX(0, MainX(model, 0) - 5, attachTo, beat));
    EXPECT_EQ(attachTo, 0) << "left of the first note";
    EXPECT_EQ(beat, 0);
    // The barline is symbol 4 and the next note is 5. The beat restarts at 0 there and does not
    // run on to 4, because it belongs to the measure of the note returned.
    ASSERT_TRUE(model.GetBeatPosWithinMeasureFromPosX(0, MainX(model, 4) + 0.01f, attachTo, beat));
    EXPECT_EQ(attachTo, 5) << "on a barline: the next measure's first note";
    EXPECT_EQ(beat, 0);
    EXPECT_FALSE(model.GetBeatPosWithinMeasureFromPosX(5, 10, attachTo, beat));
}
