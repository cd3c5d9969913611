// The planners of attached branches on small scores with one branch: the
// edits inside it land in the branch's voice text within the document, the
// edit positions they answer, their refusals at home, the changes of the
// branch's item and the branches made from a selection.

#include "BranchTestSupport.h"
#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A score whose fourth note carries a branch of AVoice; the branch is attach index 0.
QString BranchDoc(const char* AVoice, const char* AMain = "1 2 3 4 | 5 6 7 1", bool bAutoAlign = false)
{
    // The flag and the voice are filled in by one arg call, so a percent sign in the voice text is
    // not taken for a placeholder. The UTF-8 bytes are kept in a named array because ScoreDoc is
    // handed a bare pointer into them.
    const QByteArray line = QStringLiteral("Branch@1,4(0,-2.7) = %1, 4, 4, 0, {%2}")
                                .arg(bAutoAlign ? QStringLiteral("True") : QStringLiteral("False"),
                                     QString::fromUtf8(AVoice))
                                .toUtf8();
    return ScoreDoc({".Voice", AMain, ".Attachments", line.constData()});
}

// The symbols of the first branch of a document.
QString BranchVoiceOf(const QString& AText)
{
    // Compiles the text again instead of searching it, so a comparison with the result also proves
    // that the edited document still compiles with its branch at attach index 0.
    TCompiledScore score(AText);
    return BranchSymbols(score.Model, 0);
}

TrecNvx4Pitch Pitch(int32_t ADigit, int32_t AOctave = 0)
{
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(ADigit, AOctave, 0);
    return pitch;
}

TrecNvx4MusicPureNote Note(int32_t ADigit, TNvx4Duration ADuration)
{
    TrecNvx4MusicPureNote note;
    note.Initialize(Pitch(ADigit), ADuration);
    return note;
}

using TModel = TNvx4SimpleBuffer;

// One in-branch plan: the branch voice it makes (nullptr: refused) and the
// edit position it answers (-99: not asked).
struct TBranchCase {
    const char* Name;
    const char* Voice;
    // Gets the compiled model and fills the replace items and the edit position. The cases pass
    // lambdas with auto parameters, which this signature fixes to the item list and an int32_t.
    std::function<bool(const TModel&, TNvx4ABCTextReplaceItems&, int32_t&)> Plan;
    const char* Expected;
    // The same -99 is the start value of the position in ExpectBranchCases, so a planner that
    // forgets to answer fails as soon as a case names a real position.
    int32_t ExpectedEditPos = -99;
};

// Runs a plan on a freshly compiled score for each case, applies it to the text and compares the
// branch voice after recompiling. An ASSERT that fails returns from this helper, so the cases
// after it in the list are not run.
void ExpectBranchCases(std::initializer_list<TBranchCase> ACases)
{
    for (const TBranchCase& c : ACases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(BranchDoc(c.Voice));
        ASSERT_TRUE(score.Model.Attach_IsAttachBranch(0));
        TNvx4ABCTextReplaceItems items;
        int32_t editPos = -99;
        const bool bAgreed = c.Plan(score.Model, items, editPos);
        ASSERT_EQ(bAgreed, c.Expected != nullptr);
        if (!bAgreed) {
            // A refused plan may leave the list empty or leave a first item without a valid range;
            // both mean that there is no edit to apply. The edit position is not looked at after a
            // refusal.
            EXPECT_TRUE(items.empty() || !items.front().TextRange.IsValid());
            continue;
        }
        EXPECT_EQ(BranchVoiceOf(ApplyPlan(score, items)), QString::fromUtf8(c.Expected));
        if (c.ExpectedEditPos != -99) {
            EXPECT_EQ(editPos, c.ExpectedEditPos);
        }
    }
}

// A planner of one item as a list.
template <typename F>
bool One(TNvx4ABCTextReplaceItems& AItems, F APlan)
{
    // Adapts the planners that fill a single item to the list ApplyPlan takes. The list is written
    // after agreement alone, so a refusal leaves it empty and meets the check in
    // ExpectBranchCases.
    TrecNvx4ABCTextReplaceItem item;
    if (!APlan(item))
        return false;
    AItems = {item};
    return true;
}

} // namespace

TEST(BranchPlannersTest, EditsAtHomeInsertBeforeTheFirstSymbolOrAreRefused)
{
    // The first two arguments are the attach index of the branch and the symbol index inside it,
    // where -1 is home, before the first symbol. A note inserted there becomes symbol 0, which is
    // the position answered. Edits that need a symbol to act on are refused, while transposing
    // takes home as the whole branch: by 1, "3 4 5" gives "4 5 6", and at symbol 1 it gives "3 5
    // 5".
    ExpectBranchCases({
        {"a note inserted at home", "3 4 5",
         [](const TModel& M, auto& I, int32_t& P) {
             return One(I, [&](auto& A) { return M.CanEditAttachBranch_InsertSymbol_PureNote(0, -1, Note(6, sd4th), P, A); });
         },
         "6 3 4 5", 0},
        {"octave at home", "3 4 5",
         [](const TModel& M, auto& I, int32_t&) { return One(I, [&](auto& A) { return M.CanEditAttachBranch_ChangeOctave(0, -1, false, A); }); },
         nullptr},
        {"accidental at home", "3 4 5",
         [](const TModel& M, auto& I, int32_t&) { return One(I, [&](auto& A) { return M.CanEditAttachBranch_ToggleAccidental(0, -1, A); }); },
         nullptr},
        {"duration at home", "3 4 5",
         [](const TModel& M, auto& I, int32_t& P) {
             return One(I, [&](auto& A) { return M.CanEditAttachBranch_SetDuration(0, -1, sd2th, P, A); });
         },
         nullptr},
        {"grace at home", "3 4 5",
         [](const TModel& M, auto& I, int32_t&) {
             return One(I, [&](auto& A) { return M.CanEditAttachBranch_AddOrRemoveGracePitch(0, -1, Pitch(1), A); });
         },
         nullptr},
        {"arc at home", "3 4 5", [](const TModel& M, auto& I, int32_t&) { return M.CanEditAttachBranch_AddArc(0, -1, I); },
         nullptr},
        {"tuplet at home", "3 4 5",
         [](const TModel& M, auto& I, int32_t&) { return M.CanEditAttachBranch_Add3TupletArc(0, -1, I); }, nullptr},
        {"transposing at home moves the whole branch", "3 4 5",
         [](const TModel& M, auto& I, int32_t&) { return M.CanEditAttachBranch_Transpose(0, -1, 1, false, false, I); },
         "4 5 6"},
        {"transposing one note", "3 4 5",
         [](const TModel& M, auto& I, int32_t&) { return M.CanEditAttachBranch_Transpose(0, 1, 1, false, false, I); },
         "3 5 5"},
        {"no branch at the index", "3 4 5",
         [](const TModel& M, auto& I, int32_t&) { return M.CanEditAttachBranch_Transpose(1, -1, 1, false, false, I); },
         nullptr},
    });
}

TEST(BranchPlannersTest, EditPositionsFollowBarlinesAndExtensionLines)
{
    // Barlines and extension lines count as symbols, so in "3 | 4" the barline is 1 and the 4 is
    // 2. Toggling at 1 rewrites the barline in place and the position stays 1.
    ExpectBranchCases({
        {"a barline toggled where one stands keeps the cursor on it", "3 | 4",
         [](const TModel& M, auto& I, int32_t& P) {
             return One(I, [&](auto& A) { return M.CanEditAttachBranch_InsertSymbol_Barline(0, 1, P, A); });
         },
         "3 |: 4", 1},
        {"a barline inserted moves the cursor onto it", "3 4",
         [](const TModel& M, auto& I, int32_t& P) {
             // The insertion goes behind symbol 0, so the new barline takes index 1 and pushes the
             // 4 to index 2.
             return One(I, [&](auto& A) { return M.CanEditAttachBranch_InsertSymbol_Barline(0, 0, P, A); });
         },
         "3 | 4", 1},
        {"a half note's cursor on its extension line", "3 4",
         [](const TModel& M, auto& I, int32_t& P) {
             // Lengthening the 3 to a half note writes "3-", two symbols. The position answered is
             // the line at 1, the end of the note, and not the digit at 0.
             return One(I, [&](auto& A) { return M.CanEditAttachBranch_SetDuration(0, 0, sd2th, P, A); });
         },
         "3- 4", 1},
        {"an inserted half note counts its line, not dots", "3 4",
         [](const TModel& M, auto& I, int32_t& P) {
             // The 5 lands at index 1 and its line at 2, so the position is 2. Answering 1 would
             // leave the cursor between the note and its own extension line.
             return One(I, [&](auto& A) { return M.CanEditAttachBranch_InsertSymbol_PureNote(0, 0, Note(5, sd2th), P, A); });
         },
         "3 5- 4", 2},
        {"a right line toggled from the line puts the cursor on its note", "3- 4",
         [](const TModel& M, auto& I, int32_t& P) {
             // The plan starts from the line at index 1 but lengthens the note that owns it, and
             // the answer goes back to that note at 0.
             return One(I, [&](auto& A) { return M.CanEditAttachBranch_ToggleRightline(0, 1, false, P, A); });
         },
         "3-- 4", 0},
    });
}

TEST(BranchPlannersTest, SpacingIsRefusedOnAnAutoAlignedBranchAndTheWidthSwitchesAlignmentOff)
{
    // Both scores hold the same voice and get the same spacing call, so the refusal here and the
    // agreement at the end differ by the auto-align flag alone.
    TCompiledScore aligned(BranchDoc("3 4 5", "1 2 3 4 | 5 6 7 1", true));
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(aligned.Model.CanEditAttachBranch_AdjustSymbolSpacing(0, 0, nicaAWCoef_SetToNextGrid, 0, item));
    TNvx4ABCTextReplaceItems items;
    // The width may be changed on an aligned branch, but the plan has to turn the flag off in the
    // same edit; the recompiled score shows that it did.
    ASSERT_TRUE(aligned.Model.CanEditAttachBranch_AdjustAWCoef_All(0, 1, items));
    TCompiledScore wider(ApplyPlan(aligned, items));
    EXPECT_FALSE(wider.Model.CanEditAttachBranch_GetAutoAlign(0));

    TCompiledScore free(BranchDoc("3 4 5"));
    EXPECT_TRUE(free.Model.CanEditAttachBranch_AdjustSymbolSpacing(0, 0, nicaAWCoef_SetToNextGrid, 0, item));
}

TEST(BranchPlannersTest, ItemLevelChangesRewriteTheBranchLine)
{
    // The planners are called on a const model and answer text edits, so the plans below all start
    // from the same unchanged score and can reuse one item. Applying one of them does not carry
    // over into the next.
    TCompiledScore score(BranchDoc("3 4 5"));
    const TModel& model = score.Model;
    TrecNvx4ABCTextReplaceItem item;
    // Setting the value that is already there is refused rather than answered with an edit that
    // changes nothing. The toggle has no such case and agrees.
    EXPECT_FALSE(model.CanEditAttachBranch_SetAutoAlign(0, false, item)) << "already off";
    ASSERT_TRUE(model.CanEditAttachBranch_ToggleAutoAlign(0, item));
    EXPECT_TRUE(TCompiledScore(ApplyPlan(score, {item})).Model.CanEditAttachBranch_GetAutoAlign(0));

    ASSERT_TRUE(model.CanEditAttachBranch_ToggleSubStyleToForceUse_BetweenAutoAndZip(0, item));
    TCompiledScore zipped(ApplyPlan(score, {item}));
    // Both variables start at values other than the expected ones, so the checks fail if the
    // getter agrees without writing them.
    bool bForced = false;
    TNvx4NoteSubStyle style = nssNormal;
    ASSERT_TRUE(zipped.Model.CanEditAttachBranch_GetSubStyleToForceUse(0, bForced, style));
    EXPECT_TRUE(bForced);
    EXPECT_EQ(style, nssZip);
    EXPECT_EQ(BranchVoiceOf(zipped.Buffer.GetABCText()), QStringLiteral("3 4 5")) << "the voice survives the rewrite";

    EXPECT_FALSE(model.CanEditAttachBranch_ToggleStyle(1, item)) << "no such branch";
}

TEST(BranchPlannersTest, ASelectionBecomesABranchOnItsFirstNote)
{
    // The basic indexes are 0 to 3 for the notes and the chord, 4 for the barline, 5 and 6 for the
    // next notes, 7 for the return and 8 and 9 for the last two. The range of 4 from 5 therefore
    // crosses the return, and the range of 1 from 4 holds nothing but the barline.
    TCompiledScore score(VoiceDoc("1 2 [135] 4 | 5 6 $ 7 1"));
    const TModel& model = score.Model;
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(model.CanConvertSelection_ToAttachBranch_Range(TQkRange::Create(5, 4), -3, {atotUp}, false, item))
        << "two lines";
    EXPECT_FALSE(model.CanConvertSelection_ToAttachBranch_Range(TQkRange::Create(4, 1), -3, {atotUp}, false, item))
        << "no note";
    // Covers symbols 1 to 3, "2 [135] 4". The branch hangs on index 1, the first note of the
    // range, and the flag before the item comes back as its auto-align setting.
    ASSERT_TRUE(model.CanConvertSelection_ToAttachBranch_Range(TQkRange::Create(1, 3), -3, {atotUp}, true, item));
    TCompiledScore converted(ApplyPlan(score, {item}));
    ASSERT_TRUE(converted.Model.Attach_IsAttachBranch(0));
    EXPECT_EQ(converted.Model.Attach_GetBasicIndex(0), 1);
    EXPECT_TRUE(converted.Model.CanEditAttachBranch_GetAutoAlign(0));
    EXPECT_EQ(BranchVoiceOf(converted.Buffer.GetABCText()), QStringLiteral("2 [135] 4"));

    TNvx4ABCTextReplaceItems items;
    // Symbol 0 is a single digit and has no second pitch to split off. Symbol 2 is the chord
    // [135], and its plan needs two separate text edits.
    EXPECT_FALSE(model.CanHideAndAddAttachBranch(0, items)) << "one pitch";
    EXPECT_TRUE(model.CanHideAndAddAttachBranch(2, items));
    EXPECT_EQ(items.size(), 2u);
}

TEST(BranchPlannersTest, HiddenSymbolsStayHiddenUnlessForcedToShow)
{
    TCompiledScore score(VoiceDoc("1 2{C:0,None} 3"));
    const TModel& model = score.Model;
    TrecNvx4Meter meter;
    int32_t beat = -1;
    // The meter found here is handed on to the conversions below. The second note of the voice
    // answers 2, so the beat position is not its zero-based index 1.
    model.GetInitMeterAndInitBeatPosForAddAttachBranch_FromBasicIndex(1, meter, beat);
    EXPECT_EQ(beat, 2);
    for (const bool bShow : {false, true}) {
        SCOPED_TRACE(bShow);
        TrecNvx4ABCTextReplaceItem item;
        // Converts all three notes, with bShow as the last flag before the item. Without it the
        // None of the middle note is copied into the branch voice; with it All is written in its
        // place, and the two checks on the text exclude each other.
        ASSERT_TRUE(model.CanConvertRange_ToAttachBranch(TQkRange::Create(0, 3), 0, {0, -3}, meter, 0, {atotUp}, false,
                                                         false, nssNormal, 0xFF000000, true, false, false, bShow, item));
        const QString voice = BranchVoiceOf(ApplyPlan(score, {item}));
        EXPECT_EQ(voice.contains(QStringLiteral(",None}")), !bShow) << voice.toStdString();
        EXPECT_EQ(voice.contains(QStringLiteral(",All}")), bShow) << voice.toStdString();
    }
}

TEST(BranchPlannersTest, AVoiceTooLongForABranchIsRefusedNotCut)
{
    QByteArray voice;
    // Makes 2600 notes in 5200 characters. The plan over the whole voice must fail as a whole,
    // since a shortened branch would lose notes without telling the caller.
    for (int32_t i = 0; i < 1300; ++i)
        voice += "1 2 ";
    TCompiledScore score(VoiceDoc(voice.constData()));
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(score.Model.CanConvertRange_ToAttachBranch(TQkRange::Create(0, score.Model.Basic_GetCount()), 0, {0, -3},
                                                            TrecNvx4Meter::Create(4, 4), 0, {atotUp}, false, false,
                                                            nssNormal, 0xFF000000, true, false, false, false, item));
}

TEST(BranchPlannersTest, ABranchBecomesMelodyAtTheVoiceEnd)
{
    TCompiledScore score(BranchDoc("3 4 5", "1 2 3 4"));
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.CanConvertAttachBranchToMelody(0, item));
    TCompiledScore melody(ApplyPlan(score, {item}));
    // Four notes of the voice and three from the branch make 7. The branch is copied, not moved,
    // so it is still attach index 0 afterwards.
    EXPECT_EQ(melody.Model.GetNoteCount(TQkRange::Create(0, melody.Model.Basic_GetCount())), 7);
    EXPECT_TRUE(melody.Model.Attach_IsAttachBranch(0)) << "the branch stays";
    EXPECT_FALSE(score.Model.CanConvertAttachBranchToMelody(1, item));
}

TEST(BranchPlannersTest, AHandleStretchesTheBranchAndTheLeftOneMovesIt)
{
    TCompiledScore score(BranchDoc("3 4 5"));
    // Width and offset are read before any plan, because both handles are planned from the same
    // original score and compared with these values.
    const float width = score.Model.Attach_GetSymbol(0)->GetBounds().Width;
    const float offsetX = score.Model.Attach_GetOffsetCoef(0).X;
    TNvx4ABCTextReplaceItems items;
    EXPECT_FALSE(score.Model.CanResizeAttachmentsSymbol(0, {srtToTop, 3}, items));
    for (const TNvx4SymbolResizeType handle : {srtToRight, srtToLeft}) {
        SCOPED_TRACE(handle);
        ASSERT_TRUE(score.Model.CanResizeAttachmentsSymbol(0, {handle, 3}, items));
        TCompiledScore wider(ApplyPlan(score, items));
        EXPECT_NEAR(wider.Model.Attach_GetSymbol(0)->GetBounds().Width, width + 3, 0.3f);
        // Either handle widens the branch by 3. The left one must also shift the start by the same
        // distance, or the right edge would move instead; the offset is kept in digit widths, so
        // the 3 is converted before it is subtracted.
        EXPECT_NEAR(wider.Model.Attach_GetOffsetCoef(0).X,
                    offsetX - (handle == srtToLeft ? ValueToDigitWidthCoef(3) : 0), 0.02f);
    }
}
