// A whole song into the play buffer: where each note lands in the play
// order, ties, pickups, the ritardando, songs of several parts, and the
// switches that start and stop a play. Read off a recording driver.

#include "BracedScoreSupport.h"
#include "ModelTestSupport.h"
#include "RecordingMelodyDriver.h"

#include "Nvx4.Basic.AppOptions.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace {

// Each test compiles a short score, lets the model fill the play buffer through a recording
// driver, and compares the recorded calls, kept as text, with the expected ones. Options start
// from a quiet set without metronome, shortening or slur legato, so starts and lengths come out as
// plain counts of quarters, and a case then changes a single switch. The Make overloads lead from
// a document or a compiled model to the list of calls, and Starts cuts that list down where
// lengths and indexes don't matter. The last two tests leave the notes aside and look at the play
// switch, the check before a play, and a model that has no driver.
TrecNvx5MakeBufferOptions QuietOptions()
{
    TrecNvx5MakeBufferOptions options;
    options.Metronome.bEnable = false;
    options.bShortenDuration = false;
    options.bWithSlur = false;
    return options;
}

// The calls of making the caret song (the caret at the start).
QStringList Make(TNvx4SimpleBuffer& AModel, const TrecNvx5MakeBufferOptions& AOptions, const QString& APrefix)
{
    // The driver is not passed to the model: while it lives, the model finds it by itself, so it
    // has to be constructed before the call below.
    TRecordingMelodyDriver driver;
    // An ASSERT needs a void function, so a failure is only recorded here and the calls made so
    // far are still returned.
    EXPECT_TRUE(AModel.MakeBufferAndPlay(AOptions, true, 1, false));
    return driver.CallsStartingWith(APrefix);
}

QStringList Make(const QString& ADoc, const TrecNvx5MakeBufferOptions& AOptions, const QString& APrefix)
{
    TCompiledScore score(ADoc);
    return Make(score.Model, AOptions, APrefix);
}

// Part, notes and start of the sounding single notes of the calls, in order.
QStringList Starts(const QStringList& ACalls)
{
    QStringList starts;
    // Fields are split at blanks, so "AddNotes_PartIndex p0 [60] 3.00 1.00 #0" gives "p0 [60]
    // 3.00". A chord such as [60 64 67] has blanks of its own and would be cut inside its
    // brackets.
    for (const QString& call : ACalls)
        if (call.startsWith(u"AddNotes_PartIndex"))
            starts << call.section(u' ', 1, 3);
    return starts;
}

} // namespace

TEST(PlayBufferTest, NotesLandWhereTheOrderAndTheirTiesPutThem)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::function<void(TrecNvx5MakeBufferOptions&)> Change;
        QStringList Expected;
    };
    const auto none = [](TrecNvx5MakeBufferOptions&) {};
    // The number after # is the symbol's index, and barlines and meters count too: in "1 | 2" the
    // notes are #0 and #2. The pickup starts at 4 - 1 = 3. In the tie case the first note takes
    // both quarters, and the second, #4, leaves only a rest at 2.00.
    const TCase cases[] = {
        {"a one-quarter pickup in 4/4 starts at quarter 3", "1 | 2 3 4 5 |]", none,
         {"AddNotes_PartIndex p0 [60] 3.00 1.00 #0", "AddNotes_PartIndex p0 [62] 4.00 1.00 #2",
          "AddNotes_PartIndex p0 [64] 5.00 1.00 #3", "AddNotes_PartIndex p0 [65] 6.00 1.00 #4",
          "AddNotes_PartIndex p0 [67] 7.00 1.00 #5"}},
        {"a tie across a barline sounds once", "2/4 1 (2 | 2) 3 |]", none,
         {"AddNotes_PartIndex p0 [60] 0.00 1.00 #1", "AddNotes_PartIndex p0 [62] 1.00 2.00 #2",
          "AddRest_PartIndex p0 rest 2.00 1.00 #4", "AddNotes_PartIndex p0 [64] 3.00 1.00 #5"}},
        {"a repeat plays twice", "2/4 |: 1 2 :| 3 |]", none,
         {"AddNotes_PartIndex p0 [60] 0.00 1.00 #2", "AddNotes_PartIndex p0 [62] 1.00 1.00 #3",
          "AddNotes_PartIndex p0 [60] 2.00 1.00 #2", "AddNotes_PartIndex p0 [62] 3.00 1.00 #3",
          "AddNotes_PartIndex p0 [64] 4.00 1.00 #5"}},
        {"without repeats the song plays once", "2/4 |: 1 2 :| 3 |]",
         [](TrecNvx5MakeBufferOptions& o) { o.bWithRepeat = false; },
         {"AddNotes_PartIndex p0 [60] 0.00 1.00 #2", "AddNotes_PartIndex p0 [62] 1.00 1.00 #3",
          "AddNotes_PartIndex p0 [64] 2.00 1.00 #5"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx5MakeBufferOptions options = QuietOptions();
        c.Change(options);
        QStringList calls = Make(VoiceDoc(c.Voice), options, "Add");
        // The prefix "Add" also lets through calls such as AddTempo; only notes and rests are
        // compared, in the order they were made.
        calls = calls.filter(QRegularExpression("^Add(Notes_PartIndex|Rest_PartIndex)"));
        EXPECT_EQ(calls, c.Expected);
    }
}

TEST(PlayBufferTest, ACustomOrderPlaysOnlyWithPlayMarks)
{
    // Two measures; the custom order plays the second, then the first.
    const QString doc = ScoreDoc({".Voice", "2/4 1 2 | 3 4 |]", ".Attachments", "Text@@2(0.00,-2.50) = AttachText1, {cpo:PO=2,1}"});
    TrecNvx5MakeBufferOptions options = QuietOptions();
    EXPECT_EQ(Starts(Make(doc, options, "AddNotes")), (QStringList{"p0 [64] 0.00", "p0 [65] 1.00", "p0 [60] 2.00", "p0 [62] 3.00"}))
        << "custom order";
    // The document still carries its play order; with this switch off the mark is ignored and the
    // measures run 1, 2.
    options.bWithComplexPlay = false;
    EXPECT_EQ(Starts(Make(doc, options, "AddNotes")), (QStringList{"p0 [60] 0.00", "p0 [62] 1.00", "p0 [64] 2.00", "p0 [65] 3.00"}))
        << "derived order";
}

TEST(PlayBufferTest, TheRitardandoSlowsOnlyTheLastPassAndStopsAtFortyPercent)
{
    // A repeated song of two 4/4 measures with "rit." on its first note.
    const QString doc = ScoreDoc(
        {".Voice", "|: 1 2 3 4 | 5 6 7 1 :|]", ".Attachments", "Text@@2(0.00,-2.50) = AttachText1, rit."});
    const QStringList tempos = Make(doc, QuietOptions(), "AddTempo");
    // Stops the test here, since front() and back() must not be called on an empty list.
    ASSERT_FALSE(tempos.isEmpty());
    // The last pass starts at 8; the tempo falls by 8 % every half quarter
    // from there, and the eleventh step (below 40 %) is never taken.
    EXPECT_EQ(tempos.front(), "AddTempo 8.00 110.40");
    // Each step takes 8 % off the tempo before it, not off the first one: 120 x 0.92 = 110.40,
    // then x 0.92 = 101.57. The tenth gives 120 x 0.434 = 52.13 at 8 + 9 x 0.5 = 12.50; an
    // eleventh would give 47.95, just under 48.
    EXPECT_EQ(tempos.at(1), "AddTempo 8.50 101.57");
    EXPECT_EQ(tempos.size(), 10);
    EXPECT_EQ(tempos.back(), "AddTempo 12.50 52.13");
}

TEST(PlayBufferTest, PartsOfASystemPlayTogether)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        int32_t Lines;
        QStringList Expected;
    };
    // In the second case the next line starts at 2.00, while part 0 is still to play its third
    // quarter, so [60]'s part overlaps itself.
    const TCase cases[] = {
        {"the next line starts when the last part ends", "2/4 1 2 |] $ 3 4 5 |] $ 6 |] $", 2,
         {"p0 [60] 0.00", "p0 [62] 1.00", "p1 [64] 0.00", "p1 [65] 1.00", "p1 [67] 2.00", "p0 [69] 3.00"}},
        {"also when the last part is the shorter", "3/4 1 2 3 |] $ 4 5 |] $ 6 |] $", 2,
         {"p0 [60] 0.00", "p0 [62] 1.00", "p0 [64] 2.00", "p1 [65] 0.00", "p1 [67] 1.00", "p0 [69] 2.00"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBracedScore score(c.Voice);
        TCompiledScore compiled(score.Doc({score.Brace(0, 0, c.Lines - 1)}));
        ASSERT_TRUE(compiled.Model.SectionInfo_SongIsMultiPart(0));
        EXPECT_EQ(Starts(Make(compiled.Model, QuietOptions(), "AddNotes")), c.Expected);
    }
}

TEST(PlayBufferTest, PartsBeyondTheEighthAreSilent)
{
    TBracedScore score("1 |] $ 1 |] $ 1 |] $ 1 |] $ 1 |] $ 1 |] $ 1 |] $ 1 |] $ 1 |] $ 1 |] $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 9)}));
    const QStringList starts = Starts(Make(compiled.Model, QuietOptions(), "AddNotes"));
    EXPECT_EQ(starts.size(), 8);
    // Each part is a one-quarter pickup: everything starts at quarter 3.
    EXPECT_EQ(starts.back(), "p7 [60] 3.00");
}

TEST(PlayBufferTest, ATieIntoTheNextSystemSoundsOnce)
{
    // Part 1 ties its last note (2 quarters) over the line end into 2 tied
    // quarters of its next line. The first measure is a pickup of two quarters.
    TBracedScore score("1 2 | 3 4 |] $ 5 6 | (7 7) |] $ 1 2 | 3 4 |] $ (7 | 7) 6 5 |] $");
    // Numbers after @@ count from 1: Arc@@12 belongs to symbol 11, the last note of part 1's first
    // line, and Arc@@22 to symbol 21, the first of its next line.
    TCompiledScore compiled(
        score.Doc({score.Brace(0, 0, 1), score.Brace(2, 2, 3), "Arc@@12(0.00,-1.60) = Left,0,10.00,0.00,0,True",
                   "Arc@@22(0.00,-1.60) = Right,0,10.00,0.00,0,True"}));
    const QStringList notes = Make(compiled.Model, QuietOptions(), "AddNotes_PartIndex p1");
    // The tied note #10 lasts 2 + 2 = 4 quarters, from 4.00 to 8.00, where #24 follows; the notes
    // it absorbs, #11, #21 and #23, add no call of their own.
    EXPECT_EQ(notes, (QStringList{"AddNotes_PartIndex p1 [67] 2.00 1.00 #7", "AddNotes_PartIndex p1 [69] 3.00 1.00 #8",
                                  "AddNotes_PartIndex p1 [71] 4.00 4.00 #10", "AddNotes_PartIndex p1 [69] 8.00 1.00 #24",
                                  "AddNotes_PartIndex p1 [67] 9.00 1.00 #25"}));
}

TEST(PlayBufferTest, PlaySwitchesAndThePreCheck)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 |]"));
    TNvx4SimpleBuffer& model = score.Model;
    TRecordingMelodyDriver driver;
    EXPECT_FALSE(model.Melody_SetPlayOn(true, 1)) << "empty buffer";
    driver.bBufferIsEmpty = false;
    struct TCase {
        float Ratio;
        float Expected;
    };
    // The ratio is held between 0.5 and 2: 3.0 becomes 2.0, 0.2 becomes 0.5, and 1.5 passes
    // unchanged.
    for (const TCase c : {TCase{3.0f, 2.0f}, TCase{0.2f, 0.5f}, TCase{1.5f, 1.5f}}) {
        EXPECT_TRUE(model.Melody_SetPlayOn(true, c.Ratio));
        EXPECT_TRUE(model.Melody_IsPlaying());
        EXPECT_FLOAT_EQ(driver.SpeedRatio, c.Expected);
        EXPECT_FALSE(model.Melody_SetPlayOn(true, c.Ratio)) << "already on";
        // Each round has to switch off again, because switching on while already on returns false
        // and would fail the next round.
        EXPECT_TRUE(model.Melody_SetPlayOn(false, 1));
        EXPECT_FALSE(model.Melody_IsPlaying());
    }

    EXPECT_EQ(model.Melody_Check_BeforePlayMakeBuffer(), 0);
    TrecNvx5MakeBufferOptions& stored = GetApplicationOptions().MakeBufferOptions;
    // The options are shared by the whole application, so they are copied here and put back before
    // the next check; otherwise the low velocity would still be set when the song without notes is
    // tried.
    const TrecNvx5MakeBufferOptions before = stored;
    stored.VelocityForMelody = 30;
    EXPECT_EQ(model.Melody_Check_BeforePlayMakeBuffer(), 2);
    stored = before;
    TCompiledScore empty(VoiceDoc("|]"));
    EXPECT_EQ(empty.Model.Melody_Check_BeforePlayMakeBuffer(), 1);
}

TEST(PlayBufferTest, NothingIsMadeWithoutADriver)
{
    TCompiledScore score(VoiceDoc("1 2 |]"));
    // No recording driver is alive in this test, so even a song with notes is refused and play
    // stays off.
    EXPECT_FALSE(score.Model.MakeBufferAndPlay(QuietOptions(), true, 1, false));
    EXPECT_FALSE(score.Model.Melody_IsPlaying());
}
