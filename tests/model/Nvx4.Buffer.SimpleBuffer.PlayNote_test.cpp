// What one note becomes in the play buffer: the driver calls of its grace
// notes, articulations, ornaments, dashes and legato, read off a recording
// driver as (call, part, notes, start, length, playing-note index).

#include "ModelTestSupport.h"
#include "RecordingMelodyDriver.h"

#include "Nvx4.Basic.AppOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Options with nothing besides the note: no metronome pattern.
TrecNvx5MakeBufferOptions QuietOptions()
{
    // Shortening and slur keep their defaults, and the expected numbers rely on that: the plain
    // chord of the mordent case lasts 0.88, not 1.00.
    TrecNvx5MakeBufferOptions options;
    options.Metronome.bEnable = false;
    return options;
}

// The note and rest calls of rendering the song's first note at time 0.
QStringList RenderFirstNote(const QString& ADoc, const TrecNvx5MakeBufferOptions& AOptions, int32_t APart = 0)
{
    TCompiledScore score(ADoc);
    TRecordingMelodyDriver driver;
    float end = -1;
    // The search includes the index it starts from, and a rest counts as a note here: the song "0"
    // is rendered as symbol #0.
    const int32_t note = score.Model.Basic_FindNextNote(0);
    // Calls the step for a single note directly, with start time 0 and without building a play
    // order. It has to return true even where the note yields no calls, as for a part silenced by
    // a solo.
    EXPECT_TRUE(score.Model._Melody_MakeBuffer_ForNote(APart, note, false, false, 0, end, -1, AOptions));
    QStringList calls;
    // "AddNote" is also the beginning of AddNotes, AddNotes_PartIndex and
    // AddNote_PartIndex_ForGrace, so this one test catches every form in which a note may sound.
    for (const QString& call : driver.Calls)
        if (call.startsWith(u"AddNote") || call.startsWith(u"AddRest"))
            calls << call;
    return calls;
}

} // namespace

TEST(PlayNoteTest, GraceNotesArticulationsAndOrnamentsTakeTheirShareOfTheNote)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::function<void(TrecNvx5MakeBufferOptions&)> Change;
        QStringList Expected;
    };
    // Switches off shortening and legato, so that the shares of grace notes and ornaments add up
    // exactly to the note's length.
    const auto plain = [](TrecNvx5MakeBufferOptions& o) {
        o.bShortenDuration = false;
        o.bWithSlur = false;
    };
    const auto none = [](TrecNvx5MakeBufferOptions&) {};
    // Lengths are quarters with two decimals, so 0.125 reads 0.13. Six grace notes take 6 x 0.125
    // = 0.75 and leave 2 - 0.75 = 1.25. Shortening takes an eighth of the whole quarter, not of
    // what a grace note leaves: 0.75 - 0.125 = 0.625, shown as 0.63. A trill steps by 0.16 and its
    // last note takes the remaining 1 - 0.64 = 0.36; 0.17 is a step with a legato overlap of 0.01.
    // Only the trill's first note carries the symbol's index; the others carry -2, which moves no
    // display.
    const TCase cases[] = {
        {"one grace note on a quarter", "{1}3", plain,
         {"AddNote_PartIndex_ForGrace p0 60 0.00 0.25 #0", "AddNotes_PartIndex p0 [64] 0.25 0.75 #0"}},
        {"shortened by an eighth of the note, grace legato", "{1}3", none,
         {"AddNote_PartIndex_ForGrace p0 60 0.00 0.26 #0", "AddNotes_PartIndex p0 [64] 0.25 0.63 #0"}},
        {"six grace notes on a half step by eighths of a quarter", "{123456}1-", plain,
         {"AddNote_PartIndex_ForGrace p0 60 0.00 0.13 #0", "AddNote_PartIndex_ForGrace p0 62 0.13 0.13 #0",
          "AddNote_PartIndex_ForGrace p0 64 0.25 0.13 #0", "AddNote_PartIndex_ForGrace p0 65 0.38 0.13 #0",
          "AddNote_PartIndex_ForGrace p0 67 0.50 0.13 #0", "AddNote_PartIndex_ForGrace p0 69 0.63 0.13 #0",
          "AddNotes_PartIndex p0 [60] 0.75 1.25 #0", "AddRest_PartIndex p0 rest 1.00 1.00 #16777216"}},
        {"ten grace notes do not fit a half", "{1234567123}1-", plain,
         {"AddNotes_PartIndex p0 [60] 0.00 2.00 #0", "AddRest_PartIndex p0 rest 1.00 1.00 #16777216"}},
        {"staccato quarter", "{DunYin}1", none, {"AddNotes_PartIndex p0 [60] 0.00 0.50 #0"}},
        {"staccato of 1.5 quarters", "{DunYin}1.", none, {"AddNotes_PartIndex p0 [60] 0.00 0.75 #0"}},
        {"staccato whole note keeps its length", "{DunYin}1---", none,
         {"AddNotes_PartIndex p0 [60] 0.00 4.00 #0", "AddRest_PartIndex p0 rest 1.00 1.00 #16777216",
          "AddRest_PartIndex p0 rest 2.00 1.00 #33554432", "AddRest_PartIndex p0 rest 3.00 1.00 #50331648"}},
        {"accent raises the velocity to at most 127", "{ZhongYin}1", none, {"AddNotes 0.00 0.50 ch0 [60] v127 #0"}},
        {"trill on a quarter at 120", "{ChanYin}1", none,
         {"AddNote_PartIndex p0 60 0.00 0.17 #0", "AddNote_PartIndex p0 62 0.16 0.17 #-2",
          "AddNote_PartIndex p0 60 0.32 0.17 #-2", "AddNote_PartIndex p0 62 0.48 0.17 #-2",
          "AddNote_PartIndex p0 60 0.64 0.36 #-2"}},
        {"trill on 3 goes up a semitone", "{ChanYin}3", plain,
         {"AddNote_PartIndex p0 64 0.00 0.16 #0", "AddNote_PartIndex p0 65 0.16 0.16 #-2",
          "AddNote_PartIndex p0 64 0.32 0.16 #-2", "AddNote_PartIndex p0 65 0.48 0.16 #-2",
          "AddNote_PartIndex p0 64 0.64 0.36 #-2"}},
        {"mordent", "{BoYin}1", plain,
         {"AddNote_PartIndex p0 60 0.00 0.16 #0", "AddNote_PartIndex p0 62 0.16 0.16 #0",
          "AddNote_PartIndex p0 60 0.32 0.68 #0"}},
        {"mordent on a chord plays the chord, shortened", "{BoYin}[135]", none,
         {"AddNotes_PartIndex p0 [60 64 67] 0.00 0.88 #0"}},
        {"without ornaments: no shortening, no legato", "{ChanYin}1", [](TrecNvx5MakeBufferOptions& o) {
             // Shortening is still on by default here, yet the note keeps its full 1.00, so this
             // switch turns off more than the trill.
             o.bWithZhuangShiYin = false;
         },
         {"AddNotes_PartIndex p0 [60] 0.00 1.00 #0"}},
        {"two dashes walk the display", "1--", plain,
         {"AddNotes_PartIndex p0 [60] 0.00 3.00 #0", "AddRest_PartIndex p0 rest 1.00 1.00 #16777216",
          "AddRest_PartIndex p0 rest 2.00 1.00 #33554432"}},
        {"a rest only moves the display", "0", none, {"AddRest_PartIndex p0 rest 0.00 1.00 #0"}},
        {"solo part 2 in a single-part song", "{ChanYin}1--", [](TrecNvx5MakeBufferOptions& o) {
             // The note is rendered as part 0, so it is silent, and the rests that would walk the
             // display along its dashes are left out too.
             o.PartIndexOfSolo = 2;
         },
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx5MakeBufferOptions options = QuietOptions();
        c.Change(options);
        EXPECT_EQ(RenderFirstNote(VoiceDoc(c.Voice), options), c.Expected);
    }
}

TEST(PlayNoteTest, LegatoUnderASlurButNotIntoTheSamePitch)
{
    TCompiledScore score(VoiceDoc("(1 2 2)"));
    TRecordingMelodyDriver driver;
    const TrecNvx5MakeBufferOptions options = QuietOptions();
    EXPECT_TRUE(score.Model._CanSlur(score.Model.Basic_FindNextNote(0)));
    // The + 1 is needed to get past the first note, since the search would otherwise return the
    // same index again.
    const int32_t second = score.Model.Basic_FindNextNote(score.Model.Basic_FindNextNote(0) + 1);
    // The slur goes on to the third note, but that has the same pitch, and a legato overlap would
    // run the two together.
    EXPECT_FALSE(score.Model._CanSlur(second));
    float end = 0;
    ASSERT_TRUE(score.Model._Melody_MakeBuffer_ForNote(0, second, false, false, 1, end, -1, options));
    // The end is the note's full time, 1 + 1 = 2, although it sounds for only 0.88; the next
    // note's start is not pulled forward by shortening.
    EXPECT_FLOAT_EQ(end, 2);
    EXPECT_EQ(driver.CallsStartingWith("AddNotes_PartIndex"), QStringList{"AddNotes_PartIndex p0 [62] 1.00 0.88 #1"});
}

TEST(PlayNoteTest, PlayingNoteValueKeepsIndexesPastSixteenBits)
{
    struct TCase {
        int32_t Index;
        int32_t Dash;
    };
    // The dash sits above the lower 24 bits: dash 1 of symbol 0 is 16777216, as in the rests
    // expected above. The last case fills all index bits, and 7 x 16777216 + 16777215 = 134217727
    // still fits an int32_t.
    for (const TCase c : {TCase{0, 0}, TCase{70000, 3}, TCase{(1 << 24) - 1, 7}}) {
        const int32_t value = PlayingNoteIndex_Make(c.Index, c.Dash);
        EXPECT_EQ(PlayingNoteIndex_GetBasicIndex(value), c.Index);
        EXPECT_EQ(PlayingNoteIndex_GetDash(value), c.Dash);
    }
    // Negative values are markers, not packed pairs, and must pass through whole: masking -2 to 24
    // bits would give index 16777214.
    EXPECT_EQ(PlayingNoteIndex_GetBasicIndex(-2), -2);
    EXPECT_EQ(PlayingNoteIndex_GetDash(-1), 0);
}
