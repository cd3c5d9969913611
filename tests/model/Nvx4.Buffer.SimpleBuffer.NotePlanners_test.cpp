/*
 * Runs the note-editing planners of TNvx4SimpleBuffer on short voice lines and compares the text
 * their plans produce with the text expected. A planner answers true and fills one or more replace
 * items, or answers false; the compiled score keeps its text either way, so several plans can be
 * tried on one score, each starting from the same line. TVoiceScore compiles the line, puts the
 * selection or caret into the model's InternalStatus and cuts the voice line out of the document
 * after a plan. Planners that rewrite a single token mostly run through the RunWorkerCases table,
 * while those for ranges, selections and the caret need the selection set before they are called.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// AOctave is relative to the unmarked octave: Pitch(5) is written "5", and Pitch(2, 1) is the 2
// one octave higher.
TrecNvx4Pitch Pitch(int32_t ADigit, int32_t AOctave = 0)
{
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(ADigit, AOctave, 0);
    return pitch;
}

using TRequestEvent = TNvx4SimpleBuffer::TRequestDocOptionsEvent;

// A score of one voice line whose selection runs from symbol AFrom to symbol
// ATo (a caret right of AFrom when they are equal and bCaret).
struct TVoiceScore : TCompiledScore {
    // AEvent goes straight to the compile step, so a test that needs other document options has to
    // pass it here; changing them afterwards is not offered.
    explicit TVoiceScore(const char* AVoice, TRequestEvent AEvent = {}) : TCompiledScore(VoiceDoc(AVoice), AEvent) {}
    // Both ends are inclusive basic indices, and barlines and rests count: in "1 0 | 2" the whole
    // line is 0 to 3.
    void Select(int32_t AFrom, int32_t ATo) { Model.Selection_SetFromBasicIndexRange(TQkRange::Create2(AFrom, ATo)); }
    // Leaves an empty selection, which the caret planners need and which makes the selection
    // planners refuse.
    void CaretAfter(int32_t AIndex) { Model.InternalStatus.Selection.InitializeToEmpty(AIndex, true); }
    // The voice line after the plan.
    QString Voice(const TNvx4ABCTextReplaceItems& AItems) const
    {
        // The applied document is one string with its lines separated by carriage returns. Section
        // numbers start at 0, so this takes the third line, where VoiceDoc's voice text stands; a
        // document laid out differently needs its own check on the full text.
        return ApplyPlan(*this, AItems).section(u'\r', 2, 2);
    }
    QString Voice(const TrecNvx4ABCTextReplaceItem& AItem) const { return Voice(TNvx4ABCTextReplaceItems{AItem}); }
};

// One worker answer: whether it agrees and, when it does, the voice line after it.
struct TWorkerCase {
    const char* Name;
    const char* Voice;
    // The index and arguments are fixed inside each lambda. The model comes in as const, so a plan
    // can only be reported through the item.
    std::function<bool(const TNvx4SimpleBuffer&, TrecNvx4ABCTextReplaceItem&)> Plan;
    bool bOk;
    // Read only when bOk is true; a refused case has no resulting line to compare.
    const char* Expected;
};

// Each case gets its own score and its own item, so no case depends on the one before it.
void RunWorkerCases(std::initializer_list<TWorkerCase> ACases)
{
    for (const TWorkerCase& c : ACases) {
        SCOPED_TRACE(c.Name);
        TVoiceScore score(c.Voice);
        TrecNvx4ABCTextReplaceItem item;
        // A wrong answer here returns from RunWorkerCases and skips the remaining cases of the
        // table, but the calling test goes on with whatever follows the call. SCOPED_TRACE names
        // the case that stopped it.
        ASSERT_EQ(c.Plan(score.Model, item), c.bOk);
        if (c.bOk) {
            EXPECT_EQ(score.Voice(item), QString::fromUtf8(c.Expected));
        } else {
            // A refusal must also leave the item unusable, so that a caller who ignores the answer
            // has no half-built replacement to apply.
            EXPECT_TRUE(item.IsInvalid());
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// One note's token

TEST(NotePlannerTest, WorkersRewriteOneTokenAndLeaveTheRest)
{
    // Indices count whole tokens: grace braces, articulation marks, underlines and control options
    // belong to their note, so in "{DunYin}1_ 2" index 0 is all of "{DunYin}1_" and index 1 is the
    // 2. Drum characters step by one code point: 中 is U+4E2D, the next is 丮 at U+4E2E and the
    // previous 丬 at U+4E2C. An edit that would leave the text as it was, such as pitch 5 on a 5,
    // counts as a refusal.
    RunWorkerCases({
        {"a pitch keeps duration and marks", "{DunYin}1_ 2", [](auto& m, auto& i) { return m.CanChangeNote_Pitch(0, Pitch(5), i); }, true,
         "{DunYin}5_ 2"},
        {"a chord written from pitches", "1 2", [](auto& m, auto& i) { return m.CanChangeNote_Pitches(1, {Pitch(1), Pitch(3)}, i); },
         true, "1 [13]"},
        {"no pitches is no note", "1 2", [](auto& m, auto& i) { return m.CanChangeNote_Pitches(1, {}, i); }, false, ""},
        {"a barline has no pitch", "1 | 2", [](auto& m, auto& i) { return m.CanChangeNote_Pitch(1, Pitch(5), i); }, false, ""},
        {"the same pitch is no edit", "5 2", [](auto& m, auto& i) { return m.CanChangeNote_Pitch(0, Pitch(5), i); }, false, ""},
        {"a sharp", "1_ 2", [](auto& m, auto& i) { return m.CanChangeNote_SetAccidental(0, ssSharp, i); }, true, "#1_ 2"},
        {"no accidental on a chord", "[13]", [](auto& m, auto& i) { return m.CanChangeNote_SetAccidental(0, ssSharp, i); }, false, ""},
        {"nor on a rest", "0", [](auto& m, auto& i) { return m.CanChangeNote_SetAccidental(0, ssSharp, i); }, false, ""},
        {"a duration added", "1 2", [](auto& m, auto& i) { return m.CanChangeNote_SetDuration(0, sd8th, i); }, true, "1_ 2"},
        {"a duration removed", "1-- 2", [](auto& m, auto& i) { return m.CanChangeNote_SetDuration(0, sd4th, i); }, true, "1 2"},
        {"grace pitches set", "1 2", [](auto& m, auto& i) { return m.CanSetPitchesOfLeftGrace(1, {Pitch(3), Pitch(4)}, i); }, true,
         "1 {34}2"},
        {"an empty grace set removes the braces", "{34}2", [](auto& m, auto& i) { return m.CanSetPitchesOfLeftGrace(0, {}, i); }, true,
         "2"},
        {"a note becomes a drum note", "1_", [](auto& m, auto& i) { return m.CanChangeNoteToDrum(0, QString::fromUtf8("中"), false, i); },
         true, "X中_"},
        {"the next drum character", "X中_", [](auto& m, auto& i) { return m.CanAdjustDrumChar(0, false, i); }, true, "X丮_"},
        {"the previous drum character", "X中_", [](auto& m, auto& i) { return m.CanAdjustDrumChar(0, true, i); }, true, "X丬_"},
        // The cross is character 0.
        {"a drum character at code 0 is not lowered", "X", [](auto& m, auto& i) { return m.CanAdjustDrumChar(0, true, i); }, false, ""},
        {"only drum notes step their character", "1", [](auto& m, auto& i) { return m.CanAdjustDrumChar(0, false, i); }, false, ""},
        {"a barline hidden", "1 | 2", [](auto& m, auto& i) { return m.CanChangeHideLevel(1, shlAll, i); }, true, "1 |{C:0,None} 2"},
        {"a locked note shown again keeps its lock", "1{C:0.500,None} 2", [](auto& m, auto& i) { return m.CanChangeHideLevel(0, shlNone, i); },
         true, "1{C:0.500} 2"},
        {"default control options leave no token", "1{C:0,None} 2",
         [](auto& m, auto& i) { return m.CanChangeControlOptions(0, TrecNvx4SymbolControlOptions(), i); }, true, "1 2"},
    });
}

// The move is all or nothing within one token: grace notes, chord members and the main pitch shift
// together. In the rewritten text a raised pitch carries g and a lowered one d, so "[13]" moved
// down reads "[1d3d]".
TEST(NotePlannerTest, OctavesMoveEveryPitchOrNone)
{
    RunWorkerCases({
        {"up, grace and marks between kept", "{12}{DunYin}3_ 0", [](auto& m, auto& i) { return m.CanChangeNote_Octave(0, false, i); },
         true, "{1g2g}{DunYin}3g_ 0"},
        {"down", "[13]", [](auto& m, auto& i) { return m.CanChangeNote_Octave(0, true, i); }, true, "[1d3d]"},
        // The grace note cannot rise: neither does the main pitch.
        {"a grace note at the top octave refuses the note", "{1'''}1", [](auto& m, auto& i) { return m.CanChangeNote_Octave(0, false, i); },
         false, ""},
        {"not a rest", "0", [](auto& m, auto& i) { return m.CanChangeNote_Octave(0, false, i); }, false, ""},
        {"not a drum note", "X中", [](auto& m, auto& i) { return m.CanChangeNote_Octave(0, false, i); }, false, ""},
    });
}

// The two toggles match differently. The grace toggle looks only at the last pitch: {12345671}
// already holds a 5 in the middle, yet 5 is treated as a ninth pitch and refused. The chord toggle
// finds a pitch anywhere, so 3 leaves "[135]" as "[15]". Both stop at eight pitches. Grace notes
// may be emptied, which drops their braces, but a note must keep its last pitch.
TEST(NotePlannerTest, GraceAndChordPitchesAddOrRemove)
{
    RunWorkerCases({
        {"a grace pitch appended", "{12}3", [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveGracePitch(0, Pitch(5), i); }, true,
         "{125}3"},
        {"the last grace pitch removed", "{12}3", [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveGracePitch(0, Pitch(2), i); },
         true, "{1}3"},
        {"the only grace pitch removed with its braces", "{2}3",
         [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveGracePitch(0, Pitch(2), i); }, true, "3"},
        {"a ninth grace pitch", "{12345671}3",
         [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveGracePitch(0, Pitch(5), i); }, false, ""},
        {"a chord pitch added", "1", [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveChordPitch(0, Pitch(3), i); }, true,
         "[13]"},
        {"a chord pitch removed", "[135]", [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveChordPitch(0, Pitch(3), i); },
         true, "[15]"},
        {"a ninth chord pitch", "[12345671']",
         [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveChordPitch(0, Pitch(2, 1), i); }, false, ""},
        {"removing a note's only pitch", "5", [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveChordPitch(0, Pitch(5), i); },
         false, ""},
        {"no chord on a drum note", "X中", [](auto& m, auto& i) { return m.CanChangeNote_AddOrRemoveChordPitch(0, Pitch(5), i); },
         false, ""},
    });
}

TEST(NotePlannerTest, AChordMayHoldAPitchTwiceWhenTheDocumentSaysSo)
{
    // With bEnableSamePitch set, the pitch that would otherwise be taken out of the chord is
    // appended instead, so 3 on "[135]" gives "[1353]" and not "[15]".
    TVoiceScore score("[135]", ChangeDocOptions([](TrecNvx4DocOptions& AOptions) {
                          AOptions.Param_Chord.bEnableSamePitch = true;
                      }));
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.CanChangeNote_AddOrRemoveChordPitch(0, Pitch(3), item));
    EXPECT_EQ(score.Voice(item), "[1353]");
}

TEST(NotePlannerTest, ArticulationToggleCycles)
{
    // The toggle replaces the one articulation a note has, and the step after ChanYin removes it.
    // DunYin2 is also removed rather than stepped on. With two articulations there is no single
    // place in the cycle to step from, so the planner refuses.
    RunWorkerCases({
        {"none", "1 2", [](auto& m, auto& i) { return m.CanChangeNote_ToggleArticulation(0, i); }, true, "{BoYin}1 2"},
        {"BoYin", "{BoYin}1 2", [](auto& m, auto& i) { return m.CanChangeNote_ToggleArticulation(0, i); }, true, "{ZhongYin}1 2"},
        {"YanYin", "{YanYin}1 2", [](auto& m, auto& i) { return m.CanChangeNote_ToggleArticulation(0, i); }, true, "{ChanYin}1 2"},
        {"after ChanYin it goes", "{ChanYin}1 2", [](auto& m, auto& i) { return m.CanChangeNote_ToggleArticulation(0, i); }, true,
         "1 2"},
        {"DunYin2 goes", "{DunYin2}1 2", [](auto& m, auto& i) { return m.CanChangeNote_ToggleArticulation(0, i); }, true, "1 2"},
        {"two articulations", "{DunYin,ZhongYin}1 2", [](auto& m, auto& i) { return m.CanChangeNote_ToggleArticulation(0, i); },
         false, ""},
        {"not a barline", "1 | 2", [](auto& m, auto& i) { return m.CanChangeNote_ToggleArticulation(1, i); }, false, ""},
    });
    // The note index is passed explicitly, yet a selection alone makes the toggle refuse, even one
    // that covers that note.
    TVoiceScore selected("1 2");
    selected.Select(0, 1);
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(selected.Model.CanChangeNote_ToggleArticulation(0, item));
}

TEST(NotePlannerTest, BarlineStyleCycleEndsAtNormal)
{
    struct TCase {
        const char* Voice;
        const char* Expected;
    } cases[] = {
        {"1 | 2", "1 |: 2"},
        {"1 :: 2", "1 :|: 2"},
        {"1 :|: 2", "1 | 2"},
        {"1 [|] 2", "1 | 2"},
    };
    // Index 1 is the barline in every line of the table. A style outside the stepping order, like
    // "[|]", falls back to the normal barline.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TVoiceScore score(c.Voice);
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(score.Model.CanToggleBarlineStyle(1, items));
        EXPECT_EQ(score.Voice(items), c.Expected);
    }
    TVoiceScore score("1 | 2");
    TNvx4ABCTextReplaceItems items;
    // Index 0 is a note, so there is no barline style to toggle.
    EXPECT_FALSE(score.Model.CanToggleBarlineStyle(0, items));
}

// ---------------------------------------------------------------------------
// Ranges, selections and the caret

TEST(NotePlannerTest, RangesSkipWhatTheWorkerRefuses)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        // Selected before Plan runs. The range planners take their own range inside the lambda,
        // while the CaretOrSelection and Selection planners depend on these two values.
        int32_t From, To;
        std::function<bool(const TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&)> Plan;
        bool bOk;
        const char* Expected;
    };
    // A range plan succeeds if at least one symbol can be changed, and unsuitable symbols keep
    // their text. A range reaching outside the line is refused as a whole: 0 to 5 on two symbols
    // changes neither. Toggling underlines first compares the durations: two eighths both become
    // sixteenths, whereas an eighth beside a sixteenth brings both back to quarters. Setting two
    // underlines replaces the duration completely, so the dot of "2." goes too.
    const TCase cases[] = {
        {"rests and barlines keep their text", "1 0 | 2", 0, 3,
         [](auto& m, auto& i) { return m.CanChangeNote_Pitch_Range(TQkRange::Create2(0, 3), Pitch(5), i); }, true, "5 0 | 5"},
        {"nothing suitable", "0 | 0", 0, 2,
         [](auto& m, auto& i) { return m.CanChangeNote_Pitch_Range(TQkRange::Create2(0, 2), Pitch(5), i); }, false, ""},
        {"a range past the end", "1 2", 0, 1,
         [](auto& m, auto& i) { return m.CanChangeNote_Pitch_Range(TQkRange::Create2(0, 5), Pitch(5), i); }, false, ""},
        // The first plain note is sharp: every note gets the flat after it.
        {"accidental toggle over sharps and flats", "0 [13] #1 b2 3 | 4", 0, 6,
         [](auto& m, auto& i) { return m.CanChangeNote_ToggleAccidental_CaretOrSelection(i); }, true, "0 [13] b1 b2 b3 | b4"},
        {"durations pass barlines", "1 | 2_", 0, 2,
         [](auto& m, auto& i) { return m.CanChangeNote_SetDuration_CaretOrSelection(sd2th, i); }, true, "1- | 2-"},
        {"two underlines on every note", "1 2. |", 0, 2,
         [](auto& m, auto& i) { return m.CanSetUnderline_Range(TQkRange::Create2(0, 2), 2, i); }, true, "1__ 2__ |"},
        {"a common eighth toggles to sixteenths", "1_ 2_", 0, 1,
         [](auto& m, auto& i) { return m.CanToggleUnderline_Range(TQkRange::Create2(0, 1), i); }, true, "1__ 2__"},
        {"mixed durations toggle to quarters", "1_ 2__ |", 0, 2,
         [](auto& m, auto& i) { return m.CanToggleUnderline_Range(TQkRange::Create2(0, 2), i); }, true, "1 2 |"},
        {"hide levels", "1 | 2{C:0,None}", 0, 2,
         [](auto& m, auto& i) { return m.CanChangeHideLevel_Range(TQkRange::Create2(0, 2), shlNote, i); }, true,
         "1{C:0,Other} |{C:0,Other} 2{C:0,Other}"},
        {"octaves of a selection", "1 0 2", 0, 2,
         [](auto& m, auto& i) { return m.CanChangeNote_Octave_Selection(true, i); }, true, "1d 0 2d"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVoiceScore score(c.Voice);
        score.Select(c.From, c.To);
        TNvx4ABCTextReplaceItems items;
        ASSERT_EQ(c.Plan(score.Model, items), c.bOk);
        if (c.bOk) {
            EXPECT_EQ(score.Voice(items), QString::fromUtf8(c.Expected));
        } else {
            // A refused range must not leave items for the symbols it had already visited.
            EXPECT_TRUE(items.empty());
        }
    }
}

TEST(NotePlannerTest, SelectionVariantsAnswerTheirNewSelection)
{
    // The planners write the selection to adopt into the local variable; the model's own selection
    // changes only through CaretAfter and Select.
    TVoiceScore score("1 2 3");
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    score.CaretAfter(1);
    EXPECT_FALSE(score.Model.CanChangeNote_Pitch_Selection(Pitch(5), items, selection)); // nothing selected
    EXPECT_FALSE(score.Model.CanToggleUnderline_Selection(items, selection));
    EXPECT_FALSE(score.Model.CanChangeNote_Octave_Selection(false, items));

    score.Select(0, 1);
    ASSERT_TRUE(score.Model.CanChangeNote_Pitch_Selection(Pitch(5), items, selection));
    EXPECT_EQ(score.Voice(items), "5 5 3");
    EXPECT_TRUE(selection.IsEmpty());
    // The caret lands behind the last changed symbol: the range ended at index 1, so the position
    // to its right is 2.
    EXPECT_EQ(selection.GetCaretRightPos(), 2);
    ASSERT_TRUE(score.Model.CanToggleUnderline_Selection(items, selection));
    // Unlike the pitch change, the toggle answers with the same range still selected.
    EXPECT_EQ(selection.GetBasicIndexRange(), TQkRange::Create2(0, 1));
    // The model still has 0 to 1 selected and the text "1 2 3", so neither earlier plan shows in
    // this result.
    ASSERT_TRUE(score.Model.CanSetUnderline_CaretOrSelection(1, items, selection));
    EXPECT_EQ(score.Voice(items), "1_ 2_ 3");
    EXPECT_TRUE(selection.IsEmpty());
}

TEST(NotePlannerTest, CaretVariantsWorkOnTheNoteLeftOfTheCaret)
{
    TVoiceScore score("1 2_ 3");
    score.CaretAfter(1);
    // A reference to the live model: the highlight and selection set further down through score
    // are seen by the calls made through it.
    const TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4ABCTextReplaceItem item;
    // The caret stands right of index 1, so each plan rewrites "2_". None is stored in the score,
    // which is why the added grace note is absent from the chord result that follows.
    ASSERT_TRUE(model.CanChangeNote_AddOrRemoveGracePitch_Caret(Pitch(5), item));
    EXPECT_EQ(score.Voice(item), "1 {5}2_ 3");
    ASSERT_TRUE(model.CanChangeNote_AddOrRemoveChordPitch_Caret(Pitch(5), item));
    EXPECT_EQ(score.Voice(item), "1 [25]_ 3");
    ASSERT_TRUE(model.CanChangeNote_Octave_Caret(false, item));
    EXPECT_EQ(score.Voice(item), "1 2g_ 3");
    ASSERT_TRUE(model.CanChangeNote_SetDuration_Caret(sd2th, item));
    EXPECT_EQ(score.Voice(item), "1 2- 3");
    ASSERT_TRUE(model.CanChangeNote_ToggleArticulation_Caret(item));
    EXPECT_EQ(score.Voice(item), "1 {BoYin}2_ 3");
    ASSERT_TRUE(model.CanChangeNote_ToggleUnderline_Caret(item));
    EXPECT_EQ(score.Voice(item), "1 2__ 3");

    // A highlight stops the grace key, a selection the chord key.
    score.Model.InternalStatus.Highlight.InitializeToBasic(0);
    EXPECT_FALSE(model.CanChangeNote_AddOrRemoveGracePitch_Caret(Pitch(5), item));
    EXPECT_FALSE(model.CanChangeNote_SetDuration_Caret(sd2th, item));
    // Cleared first, so that the refusals below come from the selection alone.
    score.Model.InternalStatus.Highlight.Clear();
    score.Select(0, 1);
    EXPECT_FALSE(model.CanChangeNote_AddOrRemoveChordPitch_Caret(Pitch(5), item));
    EXPECT_FALSE(model.CanChangeNote_AddOrRemoveGracePitch_Caret(Pitch(5), item));
    EXPECT_FALSE(model.CanChangeNote_Octave_Caret(false, item));
}

TEST(NotePlannerTest, RestoringTheStyleShowsSymbolsAndDeletesBranchesOnTheLine)
{
    // The two branches share their anchor and differ in the second offset value, 0 against -2.7,
    // and in their notes, which lets the text checks tell them apart.
    TCompiledScore score(ScoreDoc({".Voice", "1{C:0,None} 2 | 3", ".Attachments", "Branch@1,2(0,0) = False, 4, 4, 0, {3 4}",
                                   "Branch@1,2(0,-2.7) = False, 4, 4, 0, {5 6}"}));
    score.Model.Selection_SetFromBasicIndexRange(TQkRange::Create2(0, 3));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    ASSERT_TRUE(score.Model.CanRestoreStyleAndColor_FromSelection(items, selection));
    const QString text = ApplyPlan(score, items);
    // The carriage returns on both sides make this match the entire voice line, so a leftover
    // control option would fail it.
    EXPECT_TRUE(text.contains(QStringLiteral("\r1 2 | 3\r")));
    EXPECT_FALSE(text.contains(QStringLiteral("{3 4}")));
    EXPECT_TRUE(text.contains(QStringLiteral("{5 6}"))); // above the line: kept
    EXPECT_TRUE(selection.IsEmpty());

    TCompiledScore plain(VoiceDoc("1 2"));
    plain.Model.Selection_SetFromBasicIndexRange(TQkRange::Create2(0, 1));
    EXPECT_FALSE(plain.Model.CanRestoreStyleAndColor_FromSelection(items, selection)); // nothing to restore
}
