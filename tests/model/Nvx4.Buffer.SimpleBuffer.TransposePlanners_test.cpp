/*
 * Checks the MIDI notes that a compile gives to each symbol, and the planners that rewrite notes:
 * transposing, respelling, turning runs into grace notes and regrouping durations. Most tests
 * follow one path: compile a short voice, set the selection or typed note count in the model's
 * InternalStatus where the planner reads it, let it fill the replace items, then compare the
 * document that ApplyPlan returns. Planners do not change the score themselves, so a second step
 * that builds on the first has to be planned on a newly compiled score. Refused plans return
 * false, and several tests check that the item list is then empty.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The MIDI notes the compile gave each basic symbol, one entry per symbol.
std::vector<TNvx4MidiNoteArray> MidiNotes(const TNvx4SimpleBuffer& AModel)
{
    // Symbols without sound keep their place as empty entries, so an entry's index is the symbol's
    // index. A rest is not empty: it carries a single 0.
    std::vector<TNvx4MidiNoteArray> notes;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i)
        notes.push_back(AModel.Basic_GetSymbol(i)->BasicInfo().MidiNotes);
    return notes;
}

// The durations of a model's notes in order.
TNvx4DurationArray Durations(const TNvx4SimpleBuffer& AModel)
{
    TNvx4DurationArray durations;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i)
        if (AModel.Basic_IsNote(i))
            durations.push_back(AModel.Basic_GetSymbol(i)->GetDuration());
    return durations;
}

// ---------------------------------------------------------------------------
// MIDI notes of a compile

TEST(PlayDataTest, NotesCarryTheirMidiNotesAndAccidentalsWithinAMeasure)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::vector<TNvx4MidiNoteArray> Expected;
    };
    // With 1 = 60, #4 is 65 + 1 = 66. The sign holds for the same pitch up to the barline, also
    // inside a chord, where [46] sounds 66 and 69. "#b" is the natural sign and brings 65 back.
    // Octaves are separate: after b7 = 70, 7g is the unaltered 83 and the next 7 is 70 again.
    const TCase cases[] = {
        {"a sharp holds to the barline", "#4 4 | 4 $", {{66}, {66}, {}, {65}, {}}},
        {"a natural sign ends it", "#4 #b4 4 $", {{66}, {65}, {65}, {}}},
        {"another octave keeps its own pitch", "b7 7g 7 $", {{70}, {83}, {70}, {}}},
        {"a chord and a rest", "[135] 0 $", {{60, 64, 67}, {0}, {}}},
        {"a chord keeps it too", "#4 [46] 4 $", {{66}, {66, 69}, {66}, {}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        EXPECT_EQ(MidiNotes(score.Model), c.Expected);
        EXPECT_EQ(score.Model.Basic_GetKey(0), 0);
    }
}

TEST(PlayDataTest, TheTitleBlocksKeyTransposesTheMidiNotes)
{
    TCompiledScore score(ScoreDoc({".Title", "KeyAndMeters = {1=D,4/4}", ".Voice", "1 3 $"}));
    EXPECT_EQ(MidiNotes(score.Model), (std::vector<TNvx4MidiNoteArray>{{62}, {66}, {}}));
    // The key is the distance of 1 from C in semitones: 2 for D, and 0 in the test above, where no
    // key is given.
    EXPECT_EQ(score.Model.Basic_GetKey(1), 2);

    // A semitone up from 3 in D is spelled as 4 of that key.
    TNvx4ABCTextReplaceItems items;
    // The 3 sounds 66 in this key and 67 after the step, which is the plain 4 of D, so no
    // accidental appears.
    ASSERT_TRUE(score.Model.CanTranspose_Semitone_Range(TQkRange::Create(1, 1), 1, true, items));
    EXPECT_EQ(ApplyPlan(score, items), ScoreDoc({".Title", "KeyAndMeters = {1=D,4/4}", ".Voice", "1 4 $"}));
}

TEST(PlayDataTest, EverySongHasItsFirstEventAtItsFirstNote)
{
    TCompiledScore score(VoiceDoc("| 1 2 $"));
    // The outer array has one entry per song, and this voice is a single song.
    ASSERT_EQ(score.Model.Store().EventArray_MeterAndKeyAndTempoChange.size(), 1u);
    const TNvx4MeterAndKeyAndTempoChangeEventArray& events =
        score.Model.Store().EventArray_MeterAndKeyAndTempoChange[0];
    ASSERT_EQ(events.size(), 1u);
    // Pos is a symbol index. The barline at 0 comes before the music, so the event sits on the
    // first note at 1.
    EXPECT_EQ(events[0].Pos, 1);
    EXPECT_TRUE(events[0].Value.KeyIsValid());

    std::vector<TNvx4PitchArray> pitches;
    TNvx4DurationArray durations;
    // The range starts at the barline, which is passed over: two notes give two durations.
    ASSERT_TRUE(score.Model.GetPitchesAndDuration_Range(TQkRange::Create(0, 3), pitches, durations));
    EXPECT_EQ(durations, (TNvx4DurationArray{sd4th, sd4th}));
    // A range holding the barline alone has no notes to return, and the call reports failure.
    EXPECT_FALSE(score.Model.GetPitchesAndDuration_Range(TQkRange::Create(0, 1), pitches, durations));
}

TEST(PlayDataTest, AMeasureOfAnotherLengthPlaysInTheMeterItHas)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | 1 2 3 | 5 6 7 1 $"));
    const TNvx4MeterAndKeyAndTempoChangeEventArray& events =
        score.Model.Store().EventArray_MeterAndKeyAndTempoChange.at(0);
    ASSERT_EQ(events.size(), 2u);
    // The first measure takes symbols 0 to 3 and its barline 4, so the short measure starts at 5.
    // Its three quarters make the 3/4 expected below.
    EXPECT_EQ(events[1].Pos, 5);
    EXPECT_EQ(events[1].Value.Meter, (TrecNvx4Meter{3, 4}));
}

// ---------------------------------------------------------------------------
// Transposition

TEST(TransposePlannerTest, SemitonesAreSpelledInTheKey)
{
    TCompiledScore score(VoiceDoc("3 4 {5}6 0 | $"));
    TNvx4ABCTextReplaceItems items;
    // 3 to 4 is already a semitone, so the first note needs no sign, while 4 becomes #4. The grace
    // note moves together with its main note in the same item, which makes three items for three
    // notes.
    ASSERT_TRUE(score.Model.CanTranspose_Semitone_Range(TQkRange::Create(0, 5), 1, true, items));
    EXPECT_EQ(items.size(), 3u); // the rest and the barline are skipped
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("4 #4 {#5}#6 0 | $"));
}

TEST(TransposePlannerTest, StaffToNumberedRewritesOnlyTheNotesItRespells)
{
    // G major, fixed do: every F gets its sharp; a grace alone is enough.
    TCompiledScore score(VoiceDoc("{4}1 5 [14] 0 | $"));
    TNvx4ABCTextReplaceItems items;
    // The key is passed by its number of sharps: 1 for G major here, 2 for D major below. Notes
    // that already fit the key get no item, so the plan touches nothing more than it must.
    ASSERT_TRUE(score.Model.CanStaffToJP_Range(TQkRange::Create(0, 5), 1, false, items));
    EXPECT_EQ(items.size(), 2u); // 5, the rest and the barline stay
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("{#4}1 5 [1#4] 0 | $"));
    // Already spelled for D major: nothing to write.
    TCompiledScore spelled(VoiceDoc("{#1}2 #2 [3#4] | $"));
    EXPECT_FALSE(spelled.Model.CanStaffToJP_Range(TQkRange::Create(0, 4), 2, false, items));
    // The list still held the two items planned above, so this also shows that a refused call
    // clears it.
    EXPECT_TRUE(items.empty());
}

TEST(TransposePlannerTest, AChordMovesOnlyWhenEveryPitchStaysInRange)
{
    TCompiledScore score(VoiceDoc("[17ggg] [13] 5 $"));
    TNvx4ABCTextReplaceItems items;
    // The 2 counts scale steps, not semitones: 1 goes to 3, 3 to 5 and 5 to 7. In the first chord
    // 7ggg would leave the range, so its 1 stays as well and the chord is not torn apart.
    ASSERT_TRUE(score.Model.CanTranspose_Range(TQkRange::Create(0, 3), 2, false, items));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("[17ggg] [35] 7 $"));
    // With that chord alone in the range there is nothing to write, so the call fails and empties
    // the list.
    EXPECT_FALSE(score.Model.CanTranspose_Range(TQkRange::Create(0, 1), 2, false, items));
    EXPECT_TRUE(items.empty());
}

TEST(TransposePlannerTest, ACarriedAccidentalGetsANaturalSign)
{
    TCompiledScore score(VoiceDoc("#4 3 $"));
    const TQkRange range = TQkRange::Create(1, 1);
    // Taken before the change as the reference: the later comparison expects each sounding note to
    // be this value plus the shift.
    const std::vector<TNvx4MidiNoteArray> before = score.Model.ForTranspose_GetMidiNotesArray_Range(range);
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.CanTranspose_Semitone_Range(range, 1, true, items));
    TCompiledScore transposed(ApplyPlan(score, items));
    EXPECT_EQ(transposed.Buffer.GetABCText(), VoiceDoc("#4 4 $"));
    // The 4 would sound sharp: a natural sign is written.
    const std::vector<TNvx4MidiNoteArray> after = transposed.Model.ForTranspose_GetMidiNotesArray_Range(range);
    // The 3 sounded 64, so 65 is expected, but the #4 before it makes the new 4 sound 66. The 0 is
    // a position in the arrays, not a symbol index.
    EXPECT_EQ(TNvx4SimpleBuffer::ForTranspose_CompareMidiNotesArray(before, after, 1), std::vector<int32_t>{0});
    // The range start turns array position 0 back into symbol 1. The plan is made on the
    // transposed score, because its positions have to fit the text that already contains the new
    // 4.
    ASSERT_TRUE(transposed.Model.ForTranspose_ModifyAccidental(before, after, 1, range.StartIndex, items));
    TCompiledScore corrected(ApplyPlan(transposed, items));
    EXPECT_EQ(corrected.Buffer.GetABCText(), VoiceDoc("#4 #b4 $"));
    EXPECT_EQ(corrected.Model.ForTranspose_GetMidiNotesArray_Range(range), (std::vector<TNvx4MidiNoteArray>{{65}}));

    // Equal notes and a shift of 0 leave nothing to correct, which is reported as failure to plan.
    EXPECT_FALSE(score.Model.ForTranspose_ModifyAccidental(before, before, 0, 1, items));
    // Arrays of different length give an empty list too, so an empty list alone does not prove
    // that the notes agree.
    EXPECT_TRUE(TNvx4SimpleBuffer::ForTranspose_CompareMidiNotesArray(before, {}, 1).empty());
}

// ---------------------------------------------------------------------------
// Grace notes

TEST(TransposePlannerTest, RunsOfNotesBecomeGraceNotes)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        TrecNvx4Selection Selection;
        bool bOk;
        const char* Expected;
    };
    TrecNvx4Selection caret;
    // A caret to the right of note 0 acts on that note, in contrast to the selections, which name
    // the run to convert.
    caret.InitializeToEmpty(0, true);
    auto selected = [](int32_t AStart, int32_t ALength) {
        TrecNvx4Selection selection;
        selection.InitializeFromBasicIndexRange(TQkRange::Create(AStart, ALength));
        return selection;
    };
    // The run becomes the grace of the note after it, so notes 0 to 7 go in front of the 2 at
    // index 8. The space that followed the last of them stays, hence the leading one in the
    // expected text. Eight notes are the most accepted, they must share one duration, and a note
    // has to follow directly.
    const TCase cases[] = {
        {"a caret: its note's grace notes removed", "{12}3 4 $", caret, true, "3 4 $"},
        {"eight notes before a note", "1 2 3 4 5 6 7 1 2 3 $", selected(0, 8), true, " {12345671}2 3 $"},
        {"nine notes are refused", "1 2 3 4 5 6 7 1 2 3 $", selected(0, 9), false, ""},
        {"a run followed by a barline is refused", "1 2 | 3 $", selected(0, 2), false, ""},
        {"notes of different durations are refused", "1_ 2 3 $", selected(0, 2), false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        // The planner takes no range argument; it reads the selection from the model's status.
        score.Model.InternalStatus.Selection = c.Selection;
        TNvx4ABCTextReplaceItems items;
        TrecNvx4Selection selection;
        ASSERT_EQ(score.Model.CanConvertRangeToGrace_Selection(items, selection), c.bOk);
        if (c.bOk) {
            EXPECT_EQ(ApplyPlan(score, items), VoiceDoc(c.Expected));
        }
    }
}

TEST(TransposePlannerTest, RightGraceNotesBecomeAnAttachedText)
{
    TCompiledScore score(VoiceDoc("5 1 2 3 $"));
    score.Model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create(1, 2));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    ASSERT_TRUE(score.Model.CanConvertSelectionToRightGrace(items, selection));
    // The plan takes notes out of the voice and also writes an attached text. The items must not
    // overlap, or applying one would spoil the positions of another.
    EXPECT_FALSE(ABCTextReplaceItems_Overlap(items));
    const QString text = ApplyPlan(score, items);
    EXPECT_TRUE(text.contains(QStringLiteral("{hyy:12}"))) << text.toStdString();
    TCompiledScore next(text);
    // Of the five symbols the selected 1 and 2 are gone; 5, 3 and the return remain.
    EXPECT_EQ(next.Model.Basic_GetCount(), 3);
    // The caret is placed to the right of the 5, the note that received the grace notes.
    EXPECT_EQ(selection.GetCaretPos().BasicIndex, 0);
    EXPECT_TRUE(selection.GetCaretPos().bRight);

    score.Model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create(0, 2));
    EXPECT_FALSE(score.Model.CanConvertSelectionToRightGrace(items, selection)); // no note before it
}

// ---------------------------------------------------------------------------
// Duration groups

TEST(DVGroupPlannerTest, AFullMeasureWithOneNoteTypedGetsTheAutomaticBarlineAlone)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 $"));
    // The caret stands after the fourth quarter, where the measure is full.
    score.Model.InternalStatus.Selection.InitializeToEmpty(3, true);
    GetApplicationOptions().General.bAutoInsertBarline = true;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    bool bBarline = false;
    {
        // With the option on, a full measure and one typed note, the call adds a barline instead
        // of regrouping durations, and says so through bBarline.
        score.Model.InternalStatus.TypedNoteCount = 1;
        ASSERT_TRUE(score.Model.CanToggleDVGroup_Caret(items, selection, bBarline));
        EXPECT_TRUE(bBarline);
        // The barline is put in with a space of its own in front of the one already there, so two
        // spaces stand before the return.
        EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("1 2 3 4 |  $"));
        EXPECT_EQ(selection.GetCaretPos().BasicIndex, 4);
    }
    score.Model.InternalStatus.TypedNoteCount = 0;
    EXPECT_FALSE(score.Model.CanToggleDVGroup_Caret(items, selection, bBarline)); // four quarters form no group
    // The flag is set back by the failing call, so a true from an earlier call does not linger.
    EXPECT_FALSE(bBarline);
}

TEST(DVGroupPlannerTest, TogglingWritesTheNextPatternsDurations)
{
    TCompiledScore score(VoiceDoc("1_ 2_ $"));
    score.Model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create(0, 2));
    const TNvx4DVGroupItems& table = score.Model.GetDVGroupItems();
    int32_t oldIndex = -1;
    int32_t newIndex = -1;
    // The test asks the table itself which pattern follows two eighths, so it does not depend on
    // the order of the patterns.
    ASSERT_TRUE(table.Toggle(dvgiuc4th, {sd8th, sd8th}, true, true, oldIndex, newIndex));
    const TrecNvx4DVGroupItem next = table.GetItem(newIndex);
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    // A tuplet as the next pattern is refused by the selection planner, so success is expected
    // only for a plain one.
    ASSERT_EQ(score.Model.CanToggleDVGroup_Selection(items, selection), !next.bTuplet);
    if (!next.bTuplet) {
        TCompiledScore toggled(ApplyPlan(score, items));
        EXPECT_EQ(Durations(toggled.Model), next.ToDurationArray());
    }
}

TEST(DVGroupPlannerTest, SettingAPatternNeedsItsNoteCount)
{
    TCompiledScore score(VoiceDoc("1_ 2_ $"));
    score.Model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create(0, 2));
    const TNvx4DVGroupItems& table = score.Model.GetDVGroupItems();
    int32_t often = 0;
    // Any four-note pattern will do here; it must be refused because just two notes are selected.
    const std::vector<int32_t> fours = table.FindItems(dvgiuc4th, 4, often);
    ASSERT_FALSE(fours.empty());
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    EXPECT_FALSE(score.Model.CanSetDVGroup_CaretOrSelection(table.GetItem(fours.front()), items, selection));

    TrecNvx4DVGroupItem dotted;
    // The two last figures are lengths in the 1/16 unit: 3 and 1 sixteenths fill a quarter. They
    // are written as a dotted eighth, "_.", and a sixteenth, "__".
    ASSERT_TRUE(dotted.FromString(QStringLiteral("4th,2Notes,1/16,ExtraNo,TupletNo,Prt0,3,1")));
    ASSERT_TRUE(score.Model.CanSetDVGroup_CaretOrSelection(dotted, items, selection));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("1_. 2__ $"));

    TrecNvx4DVGroupItem tuplet;
    ASSERT_TRUE(tuplet.FromString(QStringLiteral("4th,2Notes,1/16,ExtraNo,TupletYes,Prt0,2,2")));
    // The number of notes fits this time, so the refusal comes from the tuplet alone.
    EXPECT_FALSE(score.Model.CanSetDVGroup_CaretOrSelection(tuplet, items, selection));
}

TEST(DVGroupPlannerTest, RunsOfNotesFoundFromACaret)
{
    TCompiledScore score(VoiceDoc("1 2_ 3_ 4 $"));
    score.Model.InternalStatus.TypedNoteCount = 0;
    // The two eighths make a pattern; the quarter after them alone does not.
    EXPECT_EQ(score.Model.GetNoteRangeForDVGroup_from(2, false, false), TQkRange::Create(1, 2));
    // The index names the note to look back from: from 2 both eighths are found, from 3 the
    // quarter stops the search.
    EXPECT_FALSE(score.Model.GetNoteRangeForDVGroup_from(3, false, false).IsValid());
    EXPECT_FALSE(score.Model.GetNoteRangeForDVGroup_from(4, false, false).IsValid());

    // Unit and index start with values that cannot be the right answer, so the checks below show
    // that the call has filled them in.
    TNvx4UCDV unit = dvgiuc8th;
    TNvx4DurationArray durations;
    std::vector<TNvx4PitchArray> pitches;
    std::vector<int32_t> offered;
    int32_t index = -2;
    ASSERT_TRUE(score.Model.GetDVGroupInfo_Range(TQkRange::Create(1, 2), false, false, unit, durations, pitches,
                                                 offered, index));
    // The unit is worked out from the notes: two eighths add up to a quarter.
    EXPECT_EQ(unit, dvgiuc4th);
    EXPECT_EQ(pitches.size(), 2u);
    ASSERT_GE(index, 0);
    // index is a position in the offered list, and the entry found there is the index into the
    // pattern table. Using index on the table directly would pick another pattern.
    EXPECT_TRUE(score.Model.GetDVGroupItems().GetItem(offered[index]).SameWith(dvgiuc4th, durations));
    EXPECT_FALSE(score.Model.GetDVGroupInfo_Range(TQkRange::Create(1, 4), false, false, unit, durations, pitches,
                                                  offered, index)); // the return is no note
}

TEST(DVGroupPlannerTest, TextsOfferedForRegroupingTheSelectedNotes)
{
    TCompiledScore score(VoiceDoc("1_ 2_ 3 $"));
    score.Model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create(0, 2));
    std::vector<int32_t> patterns;
    const QStringList texts = score.Model.GetABCTextArrayForDVGroup_CaretOrSelection(false, true, patterns);
    ASSERT_FALSE(texts.isEmpty());
    // Both lists run in parallel: entry k of patterns is the table index of the pattern that text
    // k is written in.
    ASSERT_EQ(static_cast<size_t>(texts.size()), patterns.size());
    const TNvx4DVGroupItems& table = score.Model.GetDVGroupItems();
    bool bOffersTheWrittenFigure = false;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        SCOPED_TRACE(texts[k].toStdString());
        const TrecNvx4DVGroupItem pattern = table.GetItem(patterns[static_cast<size_t>(k)]);
        EXPECT_EQ(pattern.GetNoteCount(), 2);
        // Every text writes the two selected pitches, in order.
        EXPECT_LT(texts[k].indexOf(u'1'), texts[k].indexOf(u'2'));
        // A tuplet text starts with its mark, so the form of the text has to agree with the
        // pattern's flag.
        EXPECT_EQ(texts[k].startsWith(QStringLiteral("{(")), pattern.bTuplet);
        // Remembers whether the figure already in the document is among the texts, since its
        // position in the list is not fixed.
        bOffersTheWrittenFigure = bOffersTheWrittenFigure || texts[k] == QStringLiteral("1_2_");
    }
    EXPECT_TRUE(bOffersTheWrittenFigure) << texts.join(u' ').toStdString();

    // A selection that reaches the return is no run of notes: nothing offered.
    score.Model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create(1, 3));
    EXPECT_TRUE(score.Model.GetABCTextArrayForDVGroup_CaretOrSelection(false, true, patterns).isEmpty());
    // The pattern list is emptied along with the texts, so the two stay the same length after a
    // refusal.
    EXPECT_TRUE(patterns.empty());
}

// ---------------------------------------------------------------------------
// Preview texts

TEST(TransposePlannerTest, PreviewTextsOfTemporaryBranches)
{
    // The preview functions are static and no TCompiledScore is created here, so the compile
    // globals are held by this object until the test ends.
    TCompileGlobalsScope globals;
    const QString tuplet = TNvx4SimpleBuffer::ABCText_AddTupletArc_ForPreview(QStringLiteral("1 2 3"), 1, 3);
    EXPECT_TRUE(tuplet.contains(QStringLiteral("{(3}"))) << tuplet.toStdString();
    // Three underscores mean three eighths, one for each note of the tuplet.
    EXPECT_EQ(tuplet.count(u'_'), 3) << tuplet.toStdString();
    // An empty text stays empty and does not become a tuplet without notes.
    EXPECT_EQ(TNvx4SimpleBuffer::ABCText_AddTupletArc_ForPreview(QString(), 1, 3), QString());

    const QString drums = TNvx4SimpleBuffer::ABCText_ConvertNoteToDrum_ForPreview(QStringLiteral("1 2 3"), 1, "XX");
    // The conversion starts at index 1, so the first note has to remain as it was.
    EXPECT_TRUE(drums.startsWith(u'1')) << drums.toStdString();
    EXPECT_NE(drums, QStringLiteral("1 2 3"));
    // Index 5 is past the three notes, and the text comes back unchanged.
    EXPECT_EQ(TNvx4SimpleBuffer::ABCText_ConvertNoteToDrum_ForPreview(QStringLiteral("1 2 3"), 5, "XX"),
              QStringLiteral("1 2 3"));
}

} // namespace
