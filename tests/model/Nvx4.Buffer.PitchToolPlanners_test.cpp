// The selection tools' planners on real voices: beam groups counted in
// eighths from the first note, durations doubled and halved among the 21,
// accidentals respelled without touching graces, drum characters written
// note by note exactly as the dialog's preview shows them.
#include "Nvx4.Buffer.PitchToolPlanners.h"

#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The voice line of a one-voice score after the range planner ran over
// every basic symbol; AVoice itself when the planner refused.
QString AfterPlan(const char* AVoice,
                  const std::function<bool(const TNvx4SimpleBuffer&, const TQkRange&, TNvx4ABCTextReplaceItems&)>& APlan,
                  bool& bAgreed)
{
    // TQkRange::Create takes a start and a count here, so the planner sees the whole voice,
    // barlines included. What it agreed to and what it wrote are kept apart: the items are applied
    // below even after a refusal.
    TCompiledScore score(VoiceDoc(AVoice));
    TNvx4ABCTextReplaceItems items;
    bAgreed = APlan(score.Model, TQkRange::Create(0, score.Model.Basic_GetCount()), items);
    // The text is split at carriage returns and counted from 0, so field 2 is the third line,
    // where the voice stands under the header and the section name.
    return ApplyPlan(score, items).section(u'\r', 2, 2);
}

// One voice, one planner and what must come of it. Expected is read when bAgreed is true; a
// refused case is compared with Voice itself, so its Expected can stay empty.
struct TPlanCase {
    const char* Name;
    const char* Voice;
    std::function<bool(const TNvx4SimpleBuffer&, const TQkRange&, TNvx4ABCTextReplaceItems&)> Plan;
    bool bAgreed;
    const char* Expected;
};

void RunPlanCases(std::initializer_list<TPlanCase> ACases)
{
    for (const TPlanCase& c : ACases) {
        SCOPED_TRACE(c.Name);
        bool bAgreed = false;
        const QString voice = AfterPlan(c.Voice, c.Plan, bAgreed);
        EXPECT_EQ(bAgreed, c.bAgreed);
        // After a refusal the voice must come back unchanged, so a planner that returns false but
        // leaves items behind fails here.
        EXPECT_EQ(voice, QString::fromUtf8(c.bAgreed ? c.Expected : c.Voice));
    }
}

auto Groups(std::vector<int32_t> AGroups)
{
    // The groups are captured by value because the closure outlives this call: it is stored in a
    // TPlanCase and run later.
    return [AGroups](const TNvx4SimpleBuffer& AModel, const TQkRange& ARange, TNvx4ABCTextReplaceItems& AItems) {
        return SimpleBuffer_CanSetUnderlineGroup_Range(AModel, ARange, AGroups, AItems);
    };
}

auto Zoom(bool bDecrease)
{
    return [bDecrease](const TNvx4SimpleBuffer& AModel, const TQkRange& ARange, TNvx4ABCTextReplaceItems& AItems) {
        return SimpleBuffer_CanZoomDuration_Range(AModel, ARange, bDecrease, AItems);
    };
}

auto Respell(TNvx4RewriteAccidentDataItemType AAll)
{
    return [AAll](const TNvx4SimpleBuffer& AModel, const TQkRange& ARange, TNvx4ABCTextReplaceItems& AItems) {
        TrecNvx4RewriteAccidentAttr attr;
        attr.Mode = rmCustom;
        // The same choice goes into every entry of the custom table, so the result doesn't depend
        // on which accidental an entry stands for.
        attr.Data.fill(AAll);
        return SimpleBuffer_CanRewriteAccident_Range(AModel, ARange, attr, AItems);
    };
}

auto Drum(const char* AChars)
{
    // Just the pointer is captured, so the characters must outlive the closure. The callers pass
    // string literals, which do.
    return [AChars](const TNvx4SimpleBuffer& AModel, const TQkRange& ARange, TNvx4ABCTextReplaceItems& AItems) {
        return SimpleBuffer_CanConvertNoteToDrum_Range(AModel, ARange, QString::fromUtf8(AChars), AItems);
    };
}

} // namespace

TEST(PitchToolPlannerTest, BeamGroupsEndWhereTheirEighthsAreFull)
{
    // The planner keeps a running sum of eighths and writes Unconnect on a note whose end falls
    // exactly on a group's end. With 3+2 the sums are 1, 2, 3, 4, 5, so notes 3 and 5 close. The
    // dotted quarter covers 0 to 3 and passes the end at 2 without stopping there, so it stays
    // Connect; the eighth after it ends at 4 and closes.
    RunPlanCases({
        {"3+2 on five eighths", "1_ 2_ 3_ 4_ 5_", Groups({3, 2}), true,
         "1_{C:0,All,Connect} 2_{C:0,All,Connect} 3_{C:0,All,Unconnect} 4_{C:0,All,Connect} "
         "5_{C:0,All,Unconnect}"},
        // A quarter fills two eighths; the groups repeat.
        {"2s repeat over a quarter", "1 2_ 3_ 4_", Groups({2}), true,
         "1{C:0,All,Unconnect} 2_{C:0,All,Connect} 3_{C:0,All,Unconnect} 4_{C:0,All,Connect}"},
        // A note that runs over a group's end is not at it.
        {"a dotted quarter across 2+2", "1. 2_", Groups({2, 2}), true,
         "1.{C:0,All,Connect} 2_{C:0,All,Unconnect}"},
        {"an empty array sets every note back to auto", "1_{C:0,All,Connect} 2_{C:0,All,Unconnect} 3_",
         Groups({}), true, "1_ 2_ 3_"},
        {"nothing to set back", "1_ 2_", Groups({}), false, ""},
        {"a group of no eighths is refused", "1_ 2_", Groups({2, 0}), false, ""},
        {"barlines are left alone", "1_ 2_ | 3_ 4_", Groups({1}), true,
         "1_{C:0,All,Unconnect} 2_{C:0,All,Unconnect} | 3_{C:0,All,Unconnect} 4_{C:0,All,Unconnect}"},
    });
}

TEST(PitchToolPlannerTest, ZoomTakesTheDurationOfTwiceOrHalfTheLength)
{
    // Doubling a dotted eighth, 0.75 beat, gives 1.5 beats, which is written as a dotted quarter,
    // "1."; a whole note with three dashes grows from 4 beats to 8 and so takes seven. A 64th has
    // no shorter form: alone it makes the planner refuse, beside other notes it is passed over.
    RunPlanCases({
        {"dotted eighth and whole doubled", "1_. 2---", Zoom(false), true, "1. 2-------"},
        {"halved", "2 3_", Zoom(true), true, "2_ 3__"},
        {"a 64th alone cannot be halved", "1____", Zoom(true), false, ""},
        {"the rest change without the 64th", "1____ 2", Zoom(true), true, "1____ 2_"},
        {"rests and drum notes too", "0 X", Zoom(false), true, "0- X-"},
        {"a whole note doubled takes seven dashes", "1---", Zoom(false), true, "1-------"},
    });
}

TEST(PitchToolPlannerTest, RespellingChangesMainAndChordPitchesOnly)
{
    // #1 and b2 are the same key, as are #4 and b5, so the sound stays and the spelling moves; the
    // underline of #4_ is kept. A plan that would change nothing is reported as a refusal.
    RunPlanCases({
        {"sharps become flats", "#1 #4_ 5", Respell(aditFlat), true, "b2 b5_ 5"},
        {"graces are kept", "{#1}#1", Respell(aditFlat), true, "{#1}b2"},
        {"nothing to respell", "1 2 3", Respell(aditFlat), false, ""},
        {"no change asked", "#1", Respell(aditNoChange), false, ""},
    });
}

TEST(PitchToolPlannerTest, DrumCharactersGoToTheNotesInOrder)
{
    // Characters are dealt out to notes from the left. In "仓/0台" 仓 goes to 1, the slash uses up 2_
    // without changing it, 0 turns 3 into a rest, and 台 goes to 4, which keeps its dash. A barline
    // uses up no character, so the next note gets the next one.
    RunPlanCases({
        {"skip, rest and characters, durations kept", "1 2_ 3 4-", Drum("仓/0台"), true, "X仓 2_ 0 X台-"},
        {"surplus characters are ignored", "1 2", Drum("仓台乙"), true, "X仓 X台"},
        {"surplus notes stay", "1 2 3", Drum("仓"), true, "X仓 2 3"},
        {"barlines take no character", "1 | 2", Drum("仓台"), true, "X仓 | X台"},
        {"X is the cross", "1", Drum("X"), true, "X"},
        {"nothing to convert", "1", Drum(""), false, ""},
    });
}

TEST(PitchToolPlannerTest, TheConversionEqualsTheDialogsPreview)
{
    for (const char* chars : {"仓/0台", "X0X", "{Am}/台", "仓台乙台0X"}) {
        SCOPED_TRACE(chars);
        // The voice mixes a plain note, underlined notes, a sharp, a chord and a dash, so both
        // conversions must treat these forms alike.
        const char* voice = "1 2_ 3_ #4 [15] 6-";
        bool bAgreed = false;
        const QString converted = AfterPlan(voice, Drum(chars), bAgreed);
        EXPECT_TRUE(bAgreed);
        EXPECT_EQ(converted, TNvx4SimpleBuffer::ABCText_ConvertNoteToDrum_ForPreview(QString::fromUtf8(voice), 0,
                                                                                      QString::fromUtf8(chars)));
    }
}

TEST(PitchToolPlannerTest, InsertedDrumCharactersAreQuarterNotes)
{
    // A character becomes X plus itself, while 0 and X stand alone as rest and cross. A space
    // follows each piece, the last one too, so more notes can be appended directly.
    EXPECT_EQ(DrumString_ToQuarterNotesText(QString::fromUtf8("仓0X台")),
              QString::fromUtf8("X仓 0 X X台 "));
    EXPECT_EQ(DrumString_ToQuarterNotesText(QString()), QString());
}
