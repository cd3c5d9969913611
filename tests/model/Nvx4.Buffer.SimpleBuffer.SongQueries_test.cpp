// What play asks of a song: the tempo in force and the one it starts with,
// the change events at a note and the next key change, a pickup measure,
// the start of the final ritardando, the first rhythm mark, the part counts
// of its systems, and the change events made again by the play options.

#include "BracedScoreSupport.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(SongQueriesTest, TheTempoInForceAndTheTempoTheSongStartsWith)
{
    struct TRow {
        const char* Name;
        QString Doc;
        std::vector<std::pair<int32_t, float>> TempoAt; // basic index, tempo in force
        bool bInitTempo;
        float InitTempo;
    };
    const TRow rows[] = {
        {"no tempo anywhere", VoiceDoc("1 2"), {{0, 120}, {1, 120}, {-1, 120}}, false, 0},
        {"a tempo text before the first note", VoiceDoc("\"{J=90}\" 1 2"), {{1, 90}, {2, 90}}, true, 90},
        {"a tempo text after the first note", VoiceDoc("1 \"{J=90}\" 1"), {{0, 120}, {1, 120}, {2, 90}}, false, 0},
        {"the title block's", ScoreDoc({".Title", "Title = {歌}", "Expression = {J=100}", ".Voice", "1 2"}),
         {{1, 100}}, true, 100},
        {"a play mark on the first note",
         ScoreDoc({".Voice", "1 2", ".Attachments", "Text@@1(0.00,-2.50) = AttachText1, {cpo:PT=80}"}), {{1, 120}},
         true, 80},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TCompiledScore score(row.Doc);
        for (const auto& [at, tempo] : row.TempoAt)
            EXPECT_FLOAT_EQ(score.Model.Song_GetTempoFromBasicIndex(0, at), tempo) << "at " << at;
        float initTempo = -1;
        score.Model.InternalStatus.Selection.InitializeToEmpty(0, true);
        EXPECT_EQ(score.Model.Song_IncludeInitTempo(initTempo), row.bInitTempo);
        EXPECT_FLOAT_EQ(initTempo, row.InitTempo);
    }
    TCompiledScore score(VoiceDoc("1"));
    EXPECT_FLOAT_EQ(score.Model.Song_GetTempoFromBasicIndex(3, 0), 120) << "no such song";
}

TEST(SongQueriesTest, EventsAreFoundAtTheirNoteAndKeyChangesAfterOne)
{
    // Events at the notes 0 (1=C), 2 (1=D), 4 (tempo 90, still D) and 6 (1=E).
    TCompiledScore score(VoiceDoc("1 \"{1=D}\" 2 \"{J=90}\" 3 \"{1=E}\" 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Store().EventArray_MeterAndKeyAndTempoChange.at(0).size(), 4u);
    const std::vector<std::pair<int32_t, int32_t>> exact{{0, 0}, {2, 1}, {3, -1}, {4, 2}, {6, 3}, {7, -1}};
    for (const auto& [at, event] : exact)
        EXPECT_EQ(model.EventArray_MeterAndKeyAndTempoChange_Find_FromExactBasicIndex(0, at), event) << "at " << at;
    const std::vector<std::pair<int32_t, int32_t>> nextKey{{0, 1}, {1, 3}, {2, 3}, {3, -1}, {-1, -1}, {4, -1}};
    for (const auto& [from, event] : nextKey)
        EXPECT_EQ(model.EventArray_MeterAndKeyAndTempoChange_FindNext_KeySignature(0, from), event)
            << "from " << from;
    EXPECT_EQ(model.EventArray_MeterAndKeyAndTempoChange_Find_FromExactBasicIndex(1, 0), -1) << "no such song";
}

TEST(SongQueriesTest, APickupMeasureLacksWhatItsMeterWants)
{
    TCompiledScore score(VoiceDoc("1 | 1 2 3 4 | 5 - - - |"));
    const TNvx4SimpleBuffer& model = score.Model;
    const TrecNvx4Meter fourFour = TrecNvx4Meter::Create(4, 4);
    float rest = -1;
    EXPECT_TRUE(model.Song_IsPickupMeasure(0, 0, rest, fourFour));
    EXPECT_FLOAT_EQ(rest, 3);
    EXPECT_FALSE(model.Song_IsPickupMeasure(0, 1, rest, fourFour));
    EXPECT_FLOAT_EQ(rest, 0);
    EXPECT_EQ(model.Song_GetFirstMeasureHasNote(0), 0);
    EXPECT_EQ(model.Song_GetNoteCount(0), 6);
    EXPECT_EQ(model.Song_GetPartCountRange(0), TQkRange::Create2(1, 1));

    TCompiledScore empty(VoiceDoc("| |"));
    EXPECT_TRUE(empty.Model.Song_IsEmpty(0));
    EXPECT_EQ(empty.Model.Song_GetFirstMeasureHasNote(0), -1);
    EXPECT_FALSE(empty.Model.Song_IsFirstMeasureHasNote(0, 0));
    EXPECT_FALSE(empty.Model.Song_IsPickupMeasure(0, 0, rest, fourFour));
    EXPECT_EQ(empty.Model.Song_GetNoteOfJianManStart(0), -1);
}

TEST(SongQueriesTest, ASongOfSeveralPartsStartsInItsFirstSystemMeasure)
{
    TBracedScore score("1 2 | 3 4 |] $ 5 6 | 7 1 |] $ 2 3 $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
    const TNvx4SimpleBuffer& model = compiled.Model;
    ASSERT_TRUE(model.SectionInfo_SongIsMultiPart(0));
    const int32_t partOneFirst = model.GetMeasureIndexFromBasicIndex(7);
    ASSERT_EQ(model.GetPartIndexFromBasicIndex(7), 1);
    EXPECT_TRUE(model.Song_IsFirstMeasureHasNote(0, 0));
    EXPECT_TRUE(model.Song_IsFirstMeasureHasNote(0, partOneFirst)) << "the same system measure";
    EXPECT_FALSE(model.Song_IsFirstMeasureHasNote(0, partOneFirst + 1));
    EXPECT_EQ(model.Song_GetPartCountRange(0), TQkRange::Create2(1, 2));
}

TEST(SongQueriesTest, TheFinalRitardandoStartsOnlyOnTheLastLine)
{
    struct TRow {
        const char* Name;
        const char* Mark;
        int32_t Expected;
    };
    // Notes 0 and 1 on the first line, 3 and 4 on the last.
    const TRow rows[] = {
        {"rit. on a note of the last line", "Text@@4(0.00,-2.50) = AttachText1, rit.", 3},
        {"渐慢", "Text@@5(0.00,-2.50) = AttachText1, 渐慢", 4},
        {"the rit mark", "Often@@4(0,-2) = rit, {}, [U]", 3},
        {"rit. on an earlier line", "Text@@1(0.00,-2.50) = AttachText1, rit.", -1},
        {"another text", "Text@@4(0.00,-2.50) = AttachText1, a tempo", -1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TCompiledScore score(ScoreDoc({".Voice", "1 2 $ 3 4 $", ".Attachments", row.Mark}));
        ASSERT_EQ(score.Model.GetLineIndexFromBasicIndex(3), 1);
        EXPECT_EQ(score.Model.Song_GetNoteOfJianManStart(0), row.Expected);
    }
}

TEST(SongQueriesTest, TheFirstRhythmMarkOfTheFirstPass)
{
    struct TRow {
        const char* Name;
        const char* Mark;
        bool bRhythm;
        bool bAnyMark;
    };
    const TRow rows[] = {
        {"a default rhythm", "Text@@1(0.00,-2.50) = AttachText1, {cpo:PR=InitDefault,Popular1}", true, true},
        {"for the second pass only", "Text@@1(0.00,-2.50) = AttachText1, {cpo:PR2=InitDefault,Popular1}", false, true},
        {"on the second note", "Text@@2(0.00,-2.50) = AttachText1, {cpo:PR=InitDefault,Popular1}", false, true},
        {"no play mark", "Text@@1(0.00,-2.50) = AttachText1, a", false, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TCompiledScore score(ScoreDoc({".Voice", "1 2", ".Attachments", row.Mark}));
        const TrecComplexRhythm rhythm = score.Model.Song_GetInitComplexRhythm(0);
        EXPECT_EQ(rhythm.bValid, row.bRhythm);
        if (row.bRhythm) {
            EXPECT_EQ(rhythm.aType, crtInit_DefaultRhythm);
        }
        EXPECT_EQ(score.Model.Song_IncludeComplexPlaySymbol(0), row.bAnyMark);
    }
}

TEST(SongQueriesTest, PlayMakesTheCaretSongsEventsAgainByItsOptions)
{
    // The second measure lasts three quarters in 2/4: it plays in 3/4 (an
    // event at its first note, 4) while the option inserts meters.
    TCompiledScore score(VoiceDoc("2/4 1 2 | 3 4 5 | 1 2 |"));
    const auto eventPositions = [&] {
        std::vector<int32_t> positions;
        for (const TrecMeterAndKeyAndTempoChangeEventItem& event :
             score.Model.Store().EventArray_MeterAndKeyAndTempoChange.at(0))
            positions.push_back(event.Pos);
        return positions;
    };
    ASSERT_EQ(eventPositions(), (std::vector<int32_t>{1, 4}));
    GetApplicationOptions().MakeBufferOptions.bInsertMeter = false;
    score.Model.InternalStatus.Selection.InitializeToEmpty(2, true);
    TNvx4SimpleBufferTestAccess::EventArray_MeterAndKeyAndTempoChange_Update_ForCaretSong(score.Model);
    EXPECT_EQ(eventPositions(), (std::vector<int32_t>{1}));
}
