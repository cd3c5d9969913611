// What the player reads of a song of several parts: every part of a system
// starts at the same place in the song, keys change where the first part
// changes them, and a tie crosses a line end into the same part's line of
// the next system. Also the texts that change key and tempo.

#include "BracedScoreSupport.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each note's song position and MIDI notes, by basic index (non-notes left out).
struct TPlayedNote {
    int32_t BasicIndex;
    float SongPos;
    TNvx4MidiNoteArray MidiNotes;

    bool operator==(const TPlayedNote&) const = default;
};

void PrintTo(const TPlayedNote& ANote, std::ostream* AStream)
{
    *AStream << "{" << ANote.BasicIndex << " at " << ANote.SongPos << ":";
    for (uint8_t note : ANote.MidiNotes)
        *AStream << " " << int(note);
    *AStream << "}";
}

std::vector<TPlayedNote> PlayedNotes(const TNvx4SimpleBuffer& AModel)
{
    std::vector<TPlayedNote> notes;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i)
        if (AModel.Basic_IsNote(i))
            notes.push_back({i, AModel.Basic_GetDVPosWithinSong(i), AModel.Basic_GetSymbol(i)->BasicInfo().MidiNotes});
    return notes;
}

std::vector<int32_t> EventPositions(const TNvx4SimpleBuffer& AModel)
{
    std::vector<int32_t> positions;
    for (const TrecMeterAndKeyAndTempoChangeEventItem& event :
         AModel.Store().EventArray_MeterAndKeyAndTempoChange.at(0))
        positions.push_back(event.Pos);
    return positions;
}

} // namespace

// ---------------------------------------------------------------------------
// Song positions, change events and MIDI notes

TEST(MultiPartPlayDataTest, PartsStartTogetherAndTakeTheKeysOfTheFirstPart)
{
    // A system of two parts in 2/4, the second one longer, then a line of
    // its own. Basic indexes: part 0 is 0..7 (the meter at 0), part 1 8..15,
    // the last line 16..18. Part 0 changes to D at 4; part 1's change to G at
    // 11 is not played.
    TBracedScore score("2/4 1 2 | 1 2 |] $ 3 4 | 3 4 5 |] $ 5 6 $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1), "Text@@5(0.00,-2.50) = AttachText1, {1=D}",
                                       "Text@@12(0.00,-2.50) = AttachText1, {1=G}"}));
    const TNvx4SimpleBuffer& model = compiled.Model;
    ASSERT_EQ(model.System_GetSystemLineCount(), 2);
    ASSERT_TRUE(model.SectionInfo_SongIsMultiPart(0));
    TrecNvx4KeySignature key;
    ASSERT_TRUE(model.Basic_WithKeyChange(11, key));

    // One event at the first note, one where part 0 changes the key.
    EXPECT_EQ(EventPositions(model), (std::vector<int32_t>{1, 4}));
    // Part 1's first measure sounds before part 0's key change, in C; its
    // second measure after it, in D (3 as 66, not as in G). The next system
    // starts after part 0, however long part 1 is.
    EXPECT_EQ(PlayedNotes(model), (std::vector<TPlayedNote>{
                                      {1, 0, {60}}, {2, 1, {62}}, {4, 2, {62}}, {5, 3, {64}},
                                      {8, 0, {64}}, {9, 1, {65}}, {11, 2, {66}}, {12, 3, {67}}, {13, 4, {69}},
                                      {16, 4, {69}}, {17, 5, {71}},
                                  }));
}

TEST(PlayDataTest, TextsInTheVoiceAndAttachedTextsChangeKeyAndTempo)
{
    struct TCase {
        const char* Name;
        QString Doc;
        uint8_t SecondNote;
        float Tempo;
    };
    const TCase cases[] = {
        {"a text of the voice", VoiceDoc("1 \"{1=F}{J=90}\" 1 $"), 65, 90},
        {"an attached text", ScoreDoc({".Voice", "1 1 $", ".Attachments", "Text@@2(0.00,-2.50) = AttachText1, {1=F}"}),
         65, 120},
        {"a key without \"1=\" is no key", ScoreDoc({".Voice", "1 1 $", ".Attachments",
                                                      "Text@@2(0.00,-2.50) = AttachText1, {F,2/4}{J=90}"}),
         60, 90},
        {"an attached text after a bar number on the same note",
         ScoreDoc({".Voice", "1 1 $", ".Attachments", "Text@@2(0.00,-2.00) = AttachText1, {bny:2,0}",
                   "Text@@2(0.00,-2.50) = AttachText1, {1=F}"}),
         65, 120},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(c.Doc);
        const std::vector<TPlayedNote> notes = PlayedNotes(score.Model);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[1].MidiNotes, TNvx4MidiNoteArray{c.SecondNote});
        const TNvx4MeterAndKeyAndTempoChangeEventArray& events =
            score.Model.Store().EventArray_MeterAndKeyAndTempoChange.at(0);
        EXPECT_FLOAT_EQ(events.back().Value.Tempo, c.Tempo);
    }
}

// ---------------------------------------------------------------------------
// Ties over the line end of a part

namespace {

// Two systems of two parts. Part 1 ends its first line with a tie (10 to 11)
// that goes on, as the halves of an attached arc, to the tie that begins its
// line in the next system (21 over the barline to 23).
const char* const TiedParts = "1 2 | 3 4 |] $ 5 6 | (7 7) |] $ 1 2 | 3 4 |] $ (7 | 7) 6 5 |] $";
const char* const LeftHalf = "Arc@@12(0.00,-1.60) = Left,0,10.00,0.00,0,True";
const char* const RightHalf = "Arc@@22(0.00,-1.60) = Right,0,10.00,0.00,0,True";

} // namespace

TEST(MultiPartPlayDataTest, ATieGoesOnInTheSamePartOfTheNextSystem)
{
    TBracedScore score(TiedParts);
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1), score.Brace(2, 2, 3), LeftHalf, RightHalf}));
    const TNvx4SimpleBuffer& model = compiled.Model;
    ASSERT_EQ(model.System_GetSystemLineCount(), 2);
    ASSERT_EQ(model.System_GetLineIndex(1, 1), 3);

    TrecNvx5TieArcInfoForMultiParts tie;
    ASSERT_TRUE(model.HasCrossLineTieArc_FromLineIndex1AndLineIndex2(1, 3, tie));
    EXPECT_EQ(tie.BasicIndexRange1, TQkRange::Create2(10, 11));
    EXPECT_EQ(tie.BasicIndexRange2, TQkRange::Create2(21, 23));
    EXPECT_FLOAT_EQ(model.TieArcInfoForMultiParts_GetDuration1(tie), 2);
    EXPECT_FLOAT_EQ(model.TieArcInfoForMultiParts_GetTotalDuration(tie), 4);
    EXPECT_FALSE(model.HasCrossLineTieArc_FromLineIndex1AndLineIndex2(0, 2, tie));

    struct TCase {
        const char* Name;
        int32_t Start;
        int32_t MaxNote;
        bool bFound;
        TQkRange Range1;
        TQkRange Range2;
    };
    const TQkRange none = TQkRange::Invalid();
    const TCase cases[] = {
        {"from the tie's first note, room to the next system", 10, 26, true, TQkRange::Create2(10, 11),
         TQkRange::Create2(21, 23)},
        {"a limit inside the next line cuts the second half", 10, 21, true, TQkRange::Create2(10, 11),
         TQkRange::Create2(21, 21)},
        {"a limit on this line keeps the tie on the line", 10, 11, true, TQkRange::Create2(10, 11), none},
        {"the line's last note starts no tie of its own", 11, 26, false, none, none},
        {"a tie within the last system's line", 21, 26, true, TQkRange::Create2(21, 23), none},
        {"part 0 has no tie", 4, 26, false, none, none},
        {"a barline is no note", 9, 26, false, none, none},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(model.FindTieArc_WithAttachArc_Forward(c.Start, c.MaxNote, tie), c.bFound);
        EXPECT_EQ(tie.BasicIndexRange1, c.Range1);
        EXPECT_EQ(tie.BasicIndexRange2, c.Range2);
    }
}

TEST(MultiPartPlayDataTest, ATieStaysOnItsLineWithoutBothHalves)
{
    TBracedScore score(TiedParts);
    for (const char* half : {LeftHalf, RightHalf}) {
        SCOPED_TRACE(half);
        TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1), score.Brace(2, 2, 3), half}));
        TrecNvx5TieArcInfoForMultiParts tie;
        ASSERT_TRUE(compiled.Model.FindTieArc_WithAttachArc_Forward(10, 26, tie));
        EXPECT_EQ(tie.BasicIndexRange1, TQkRange::Create2(10, 11));
        EXPECT_FALSE(tie.BasicIndexRange2.IsValid());
        EXPECT_FLOAT_EQ(compiled.Model.TieArcInfoForMultiParts_GetTotalDuration(tie), 2);
    }
}
