// The lyric verse model: which verses the lyrics section holds, where their
// lyrics hang, the steps between syllables, and verses written back as text.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The basic indexes the lyrics of a verse hang on.
std::vector<int32_t> NotesOfVerse(const TNvx4SimpleBuffer& AModel, int32_t AVerse)
{
    // A verse's entries lie side by side in the attachment array, so its range is walked by offset
    // and each entry is turned back into the note it hangs on. A range of length zero or less
    // gives an empty list.
    std::vector<int32_t> notes;
    const TQkRange attach = AModel.Lyric_GetAttachIndexRangeFromVerseBufferIndex(AVerse);
    for (int32_t k = 0; k < attach.Length; ++k)
        notes.push_back(AModel.Attach_GetBasicIndex(attach.StartIndex + k));
    return notes;
}

} // namespace

TEST(LyricVerseModelTest, ADocumentWithoutLyricsAnswersNothing)
{
    TCompiledScore score(VoiceDoc("1 2 3 $"));
    const TNvx4SimpleBuffer& m = score.Model;
    EXPECT_EQ(m.Lyric_GetVerseBufferCount(), 0);
    EXPECT_EQ(m.Lyric_GetSectionCalcInfoPtr()->TotalVerseCount, 0);
    // Create takes a start and a length, so this range covers the three notes 0 to 2 and leaves
    // out the return at 3; Create2, used further down, takes the first and last index, both
    // included.
    EXPECT_TRUE(m.Lyric_GetVerseArray(TQkRange::Create(0, 3), -1).empty());
    EXPECT_EQ(m.GetLyricVerseCountFromBasicIndexRange(TQkRange::Create(0, 3)), 0);
    EXPECT_EQ(m.Lyric_GetAttachIndexRange(), TQkRange::Invalid());
    EXPECT_EQ(m.Lyric_Find(0, 0), -1);
}

TEST(LyricVerseModelTest, VersesKnowTheirNotesNumbersAndNeighbours)
{
    // Basic indexes: 1 2 3 4 | 5 6 7 1 -> 0 1 2 3 (4) 5 6 7 8.
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 $", {"W1@1,2:一 二 三", "W3@2,1:a b/ c"}));
    const TNvx4SimpleBuffer& m = score.Model;
    ASSERT_EQ(m.Lyric_GetVerseBufferCount(), 2);
    EXPECT_EQ(NotesOfVerse(m, 0), (std::vector<int32_t>{1, 2, 3}));
    // The verse starts at measure 2, note 1, which is basic index 5. Syllable a hangs on 5 and b
    // on 6; the slash after b passes over 7, so c lands on 8.
    EXPECT_EQ(NotesOfVerse(m, 1), (std::vector<int32_t>{5, 6, 8}));
    EXPECT_EQ(m.Lyric_GetBasicIndexRangeFromVerseBufferIndex(1), TQkRange::Create2(5, 8));
    EXPECT_EQ(m.Lyric_GetBasicIndexOfVerseStart(1), 5);
    // Lyric_Find takes the verse's place in the buffer and a basic index, and answers an
    // attachment index. Note 2 carries the second syllable of verse 0, hence position 1 below.
    const int32_t second = m.Lyric_Find(0, 2);
    int32_t verse = -1, pos = -1;
    ASSERT_TRUE(m.Lyric_GetVerseIndexAndBufferPosFromAttachIndex(second, verse, pos));
    EXPECT_EQ(verse, 0);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(m.Lyric_GetPureLyricData(second).Text, QStringLiteral("二"));
    // Note 7 carries no syllable of this verse, so the neighbour searches step over it from 8 to 6
    // and back, while the exact search at 7 answers -1.
    EXPECT_EQ(m.Lyric_FindPrev(1, 8), m.Lyric_Find(1, 6));
    EXPECT_EQ(m.Lyric_FindNext(1, 6), m.Lyric_Find(1, 8));
    EXPECT_EQ(m.Lyric_Find(1, 7), -1);
    EXPECT_EQ(m.Lyric_GetFirstLyricAfterNote(1, 7), m.Lyric_Find(1, 8));
    EXPECT_EQ(m.Lyric_GetVerseArray_IncludeBasicIndex(2), std::vector<int32_t>{0});
    EXPECT_EQ(m.Lyric_GetVerseArrayFromStartNote(5), std::vector<int32_t>{1});
    // The start note must match exactly: note 6 lies inside the verse but does not open it.
    EXPECT_TRUE(m.Lyric_GetVerseArrayFromStartNote(6).empty());
    // The second argument is a zero-based verse number, not a buffer index: the verse written W3
    // has number 2 but buffer index 1. Passing -1, as in the next call, accepts every number.
    EXPECT_EQ(m.Lyric_GetVerseArray(TQkRange::Create2(0, 8), 2), std::vector<int32_t>{1});
    EXPECT_EQ(m.Lyric_GetVerseArray_AfterNote(4, -1), std::vector<int32_t>{1});
    EXPECT_EQ(m.Lyric_GetVerseArray_IncludedByBasicIndexRange(TQkRange::Create2(1, 3)), std::vector<int32_t>{0});
    EXPECT_EQ(m.SectionInfo_IndexOf_FromLyricVerseIndex(1), 0);
    // Verse numbers 0 and 2 over the score need three lyric lines.
    EXPECT_EQ(m.GetLyricVerseCountFromMeasureRange(TQkRange::Create2(0, 1)), 3);
    // The first measure holds only the verse numbered 0, so one line is enough there.
    EXPECT_EQ(m.GetLyricVerseCountFromMeasureRange(TQkRange::Create2(0, 0)), 1);
    EXPECT_EQ(m.Lyric_GetVerseNumberRange(), TQkRange::Create2(0, 2));
    EXPECT_EQ(m.Lyric_GetFirstLyric(0, 2), m.Lyric_Find(1, 5));
    // All lyric entries of both verses, and nothing else.
    const TQkRange lyricEntries = m.Lyric_GetAttachIndexRange();
    EXPECT_EQ(lyricEntries.Length, 6);
    // Comparing in both directions proves that the lyric entries form one unbroken block: an entry
    // of another kind inside the range fails just as a lyric outside it does.
    for (int32_t a = 0; a < m.Attach_GetCount(); ++a)
        EXPECT_EQ(lyricEntries.Include(a), m.Attach_IsLyric(a)) << a;
    int32_t verses = 0, lyrics = 0;
    m.Lyric_GetInfo(verses, lyrics);
    EXPECT_EQ(verses, 2);
    EXPECT_EQ(lyrics, 6);
}

TEST(LyricVerseModelTest, AVerseOfTheFirstVersesFromTheSongStartIsCompound)
{
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 $", {"W1-3:一 二", "W2-3@1,3:三 四", "W1@2,1:五"}));
    const TNvx4SimpleBuffer& m = score.Model;
    // Only the first verse qualifies. The second also spans several numbers, but it begins with
    // number 2 and on the third note; the third carries a single number.
    EXPECT_EQ(m.Lyric_GetCompoundVerseArray(), std::vector<int32_t>{0});
    EXPECT_EQ(m.Lyric_GetSectionCalcInfoPtr()->CompoundVerseArray, std::vector<int32_t>{0});
    EXPECT_EQ(m.Lyric_GetSectionCalcInfoPtr()->TotalVerseCount, 4);
}

TEST(LyricVerseModelTest, StepsBetweenNotesCountNotesAndBarlines)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5 6 7 1 $"));
    const TNvx4SimpleBuffer& m = score.Model;
    EXPECT_EQ(m.Lyrics_GetSkipNoteCount(0, 1), 0);
    // Results below zero are not counts: the same note gives -1, and a target before the start
    // gives -2 however far back it lies, here three notes.
    EXPECT_EQ(m.Lyrics_GetSkipNoteCount(0, 0), -1);
    EXPECT_EQ(m.Lyrics_GetSkipNoteCount(3, 0), -2);
    struct TCase {
        int32_t From, To, Barlines, Notes;
        bool bOk;
    };
    // Notes are counted only after the last barline crossed. From 1 to 7 the barline at 4 is
    // passed and then notes 5 and 6, giving one barline and two notes; notes 2 and 3 before it do
    // not count. A target that is the start itself or a barline, as in 3 to 4, is refused.
    for (const TCase& c : {TCase{0, 2, 0, 1, true}, TCase{3, 5, 1, 0, true}, TCase{1, 7, 1, 2, true},
                           TCase{2, 2, -1, -1, false}, TCase{3, 4, -1, -1, false}}) {
        // Starting from 0 shows that a refused call writes -1 into both results itself.
        int32_t barlines = 0, notes = 0;
        EXPECT_EQ(m.Lyrics_GetRightLocation(c.From, c.To, barlines, notes), c.bOk) << c.From << ".." << c.To;
        EXPECT_EQ(barlines, c.Barlines);
        EXPECT_EQ(notes, c.Notes);
    }
}

TEST(LyricVerseModelTest, TheNextSyllableSkipsTiesPassagesAndRests)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        int32_t From, Expected, Skipped;
    };
    const TCase cases[] = {
        {"the next note", "1 2 3 $", 0, 1, 0},
        {"a tied note", "(1 1) 2 $", 0, 2, 1},
        {"a slur over three notes", "(1 2 3) 4 $", 0, 3, 2},
        {"a run of rests", "1 0 0 2 $", 0, 3, 2},
        {"not from a barline", "1 | 2 $", 1, -1, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        // The odd start value makes sure that a skip count of 0 was written by the call, also when
        // the search answers -1.
        int32_t skipped = -9;
        EXPECT_EQ(score.Model.FindNextLyricPos(c.From, true, true, true, skipped), c.Expected);
        EXPECT_EQ(skipped, c.Skipped);
    }
    // A cleared flag skips that skip.
    TCompiledScore tied(VoiceDoc("(1 1) 0 2 $"));
    int32_t skipped = 0;
    // The indexes are 0 and 1 for the tied notes, 2 for the rest and 3 for the last note. Clearing
    // the first flag stops the search at the tied note, clearing the second stops it at the rest,
    // and with all flags set it reaches 3.
    EXPECT_EQ(tied.Model.FindNextLyricPos(0, false, true, true, skipped), 1);
    EXPECT_EQ(tied.Model.FindNextLyricPos(0, true, false, true, skipped), 2);
    EXPECT_EQ(tied.Model.FindNextLyricPos(0, true, true, true, skipped), 3);
}

TEST(LyricVerseModelTest, AVerseNumberOnARunOfNotesIsWrittenAsAVerseLine)
{
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 $", {"W1@1,3:一 二/ 三", "W2@1,1:x"}));
    const TNvx4SimpleBuffer& m = score.Model;
    const TQkRange range = TQkRange::Create2(0, 8);
    EXPECT_EQ(m.Lyric_GetABCText_FromBasicIndexRange(range, 0, true, false, u'/'),
              QStringLiteral("W1@1,3(False,Lyric,1.00):一二/三"));
    // Without the prefix, the text must say where the verse starts within the range: the first
    // syllable hangs on note 2, so two slashes stand for the notes 0 and 1.
    EXPECT_EQ(m.Lyric_GetABCText_FromBasicIndexRange(range, 0, false, true, u'/'), QStringLiteral("//一二/三"));
    // No verse carries number 3, so the text is empty even though both options are on.
    EXPECT_EQ(m.Lyric_GetABCText_FromBasicIndexRange(range, 3, true, true, u'/'), QString());
}

TEST(LyricVerseModelTest, AVerseWithAutomaticStepsDropsItsPlaceHolders)
{
    TCompiledScore score(VoiceDoc("(1 1) 2 0 3 | 4 $"));
    TrecNvx4LyricVerseInfo info;
    info.SetToDefault();
    // With automatic steps the slash typed in the text below is dropped. Those in the result come
    // from the voice: the first syllable on 0 passes the tied note to 2, the second passes the
    // rest to 4, and the third goes over the barline to 6.
    info.bAutoRightLocate = true;
    info.ABCText_Lyrics = QStringLiteral("  一 / 二 三 四  ");
    const TrecNvx4ABCParseInfo_Lyrics_Verse verse = score.Model.Lyric_MakeVerseParseInfo(info);
    ASSERT_TRUE(verse.IsValid());
    std::vector<TQkRange> ranges;
    // The tie is skipped after 一, the rest after 二, the barline counts nothing.
    EXPECT_EQ(verse.ToABCText_Lyrics(ranges), QStringLiteral("一/二/三四"));
    // Spaces and a carriage return leave no syllable, and a verse without syllables is not valid.
    info.ABCText_Lyrics = QStringLiteral(" \r ");
    EXPECT_FALSE(score.Model.Lyric_MakeVerseParseInfo(info).IsValid());
}

// ---------------------------------------------------------------------------
// Lyric layout

TEST(LyricLayoutTest, LyricNotesTooCloseWidenTheSymbolBeforeTheSecondUnlessItIsLocked)
{
    for (const bool bLocked : {false, true}) {
        SCOPED_TRACE(bLocked ? "locked" : "free");
        TCompiledScore score(WordsDoc("1 | 2 $", {"W1:一 二"}));
        TNvx4SimpleBuffer& m = score.Model;
        int32_t next = -1;
        float delta = 0;
        // This first call only measures: delta is the width the pair lacks, negative when there is
        // room to spare.
        m._Lyric_CheckOcupy(0, next, delta);
        ASSERT_EQ(next, 2);
        // The symbols between the two lyric notes leave 0.5 mm too little.
        TNvx4Symbol* note = TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(m, 0);
        TNvx4Symbol* barline = TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(m, 1);
        // The widths now present plus what is lacking give the width the pair needs. With widths 5
        // and 2 and a delta of -1 that is 6; the note becomes 4, the barline 1.5, and the sum of
        // 5.5 is short by 0.5.
        const float needed = delta + note->GetAW() + barline->GetAW();
        note->SetAW(needed - barline->GetAW());
        // The barline must shrink after the note's width was worked out from it, otherwise the
        // shortage would cancel out.
        barline->SetAW(barline->GetAW() - 0.5f);
        barline->SetAWCoefIsLocked(bLocked);
        ASSERT_TRUE(m._Lyric_CheckOcupy(0, next, delta));
        EXPECT_NEAR(delta, 0.5f, 1e-3f);
        const float before = barline->GetAW();
        // The answer tells whether a symbol was widened. Only the barline directly before the
        // second lyric note is a candidate, so locking it leaves the shortage in place.
        EXPECT_EQ(TNvx4SimpleBufferTestAccess::Lyric_CheckAllOcupy(m), !bLocked);
        EXPECT_NEAR(barline->GetAW(), before + (bLocked ? 0 : 0.5f), 1e-3f);
        // A locked barline still lacks the room, so the repeated check is made only in the free
        // case.
        EXPECT_FALSE(bLocked ? false : m._Lyric_CheckOcupy(0, next, delta));
    }
}

TEST(LyricLayoutTest, TheSpacingKeepsTheEnglishGapWhereEitherLyricOfAPairIsEnglish)
{
    // Eighth notes leave long words too little room: the compile widens the
    // symbols between each pair of lyric notes to the document's gap, the
    // wider English one where either lyric is English. Afterwards no pair
    // lacks room by the check that reads the lyric symbols themselves.
    for (const char* words :
         {"W1:一 二 三 四", "W1:wonderful wonderful wonderful wonderful", "W1:一 wonderful 三 四"}) {
        SCOPED_TRACE(words);
        TCompiledScore score(WordsDoc("1_ 2_ 3_ 4_ $", {words}));
        const TNvx4SimpleBuffer& m = score.Model;
        int32_t pairs = 0;
        // Each check also hands back the next lyric note, which drives the walk; a negative index
        // ends it.
        for (int32_t a = m.Lyric_FindBasicIndexWithLyric(0, false), next = -1; a >= 0; a = next, ++pairs) {
            float delta = 0;
            EXPECT_FALSE(m._Lyric_CheckOcupy(a, next, delta)) << a;
            EXPECT_LE(delta, 0.01f) << a;
        }
        // The count includes the last lyric note, which has no partner, so four notes give four
        // rounds. It also keeps the loop from passing without having checked anything.
        EXPECT_EQ(pairs, 4);
    }
}

TEST(LyricLayoutTest, ACompoundVerseBeforeTheSeparateVersesStandsOnTheMiddleVerseLine)
{
    struct TCase {
        const char* Name;
        const char* CompoundPrefix;
        float CompoundLines; // below the first lyric line
    };
    const TCase cases[] = {{"moved", "W1-3:", 1.0f}, {"locked where it is", "W1-3(False,True,1)@1,1:", 0.0f}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString compound = QString::fromUtf8(c.CompoundPrefix) + QStringLiteral("一 二 三 四");
        // The byte array behind constData lives until the end of this whole declaration, so the
        // pointer is still valid while WordsDoc reads it.
        TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 $", {compound.toUtf8().constData(), "W1@2,1:a b",
                                                               "W2@2,1:c d", "W3@2,1:e f"}));
        const TNvx4SimpleBuffer& m = score.Model;
        ASSERT_EQ(m.Line_GetCount(), 1);
        const float v0 = m.Layout().LineInfoArray[0].VertOffset_FirstLyricLine;
        const float s = GetDocOptions().GetLyricTextLineTotalSpacing();
        int32_t verse = -1;
        // The split is reported at the first note of the separate verses, together with the buffer
        // index of the compound verse before it. The search for the opposite change, separate
        // verses joining, finds nothing.
        EXPECT_EQ(m.Lyric_FindBasicIndexPosForVerseSplit(0, verse), 5);
        EXPECT_EQ(verse, 0);
        EXPECT_EQ(m.Lyric_FindBasicIndexPosForVerseCompound(0, verse), -1);
        for (int32_t note : {0, 3})
            EXPECT_NEAR(m.Attach_GetOffset(m.Lyric_Find(0, note)).Y, v0 + c.CompoundLines * s, 1e-3f);
        // The compound verse has buffer index 0, so separate verse v stands on line v - 1.
        for (int32_t v = 1; v <= 3; ++v)
            EXPECT_NEAR(m.Attach_GetOffset(m.Lyric_Find(v, 5)).Y, v0 + (v - 1) * s, 1e-3f);
        // The place it is moved to is a verse line a planner may lock it at.
        EXPECT_FLOAT_EQ(m.Lyric_GetActualVerseVertLocation(0, 0), c.CompoundLines);
        EXPECT_FLOAT_EQ(m.Lyric_GetActualVerseVertLocation(3, 0), 2.0f);
    }
}

TEST(LyricLayoutTest, VersesJoiningIntoACompoundVerseMoveItsPartAfterTheJoin)
{
    // Notes are counted on across the barline: the fifth note from measure 1 is the first of
    // measure 2, basic index 5. The compound verse comes last and so has buffer index 3.
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 $", {"W1:a b", "W2:c d", "W3:e f", "W1-3@1,5:一 二 三"}));
    const TNvx4SimpleBuffer& m = score.Model;
    const float v0 = m.Layout().LineInfoArray[0].VertOffset_FirstLyricLine;
    const float s = GetDocOptions().GetLyricTextLineTotalSpacing();
    int32_t verse = -1;
    EXPECT_EQ(m.Lyric_FindBasicIndexPosForVerseCompound(0, verse), 5);
    EXPECT_EQ(verse, 3);
    float y = 0;
    ASSERT_TRUE(m.Lyric_GetCompoundVerseRelocate_Line_SplitToCompound(0, y));
    EXPECT_NEAR(y, v0 + s, 1e-3f);
    // Note 7 carries the last syllable of the compound verse, which shows that the move reaches
    // the whole part and not just the note at the join.
    EXPECT_NEAR(m.Attach_GetOffset(m.Lyric_Find(3, 7)).Y, v0 + s, 1e-3f);
    EXPECT_NEAR(m.Attach_GetOffset(m.Lyric_Find(2, 1)).Y, v0 + 2 * s, 1e-3f);
}

TEST(LyricLayoutTest, EveryLyricSymbolKeepsTheOffsetOfItsEntryAfterTheMoves)
{
    // Each lyric is moved to its verse's line (the compound one to the
    // middle line after the join); the symbol's copy of the offset follows.
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 $", {"W1:a b", "W2:c d", "W3:e f", "W1-3@1,5:一 二 三"}));
    const TNvx4SimpleBuffer& m = score.Model;
    int32_t lyrics = 0;
    for (int32_t k = 0; k < m.Attach_GetCount(); ++k) {
        if (!m.Attach_IsLyric(k))
            continue;
        SCOPED_TRACE(k);
        ++lyrics;
        const TGPPointF copy = m.Attach_GetSymbol(k)->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx;
        // Without this check, an entry and a copy both left at zero would pass the comparison
        // below.
        EXPECT_GT(m.Attach_GetOffset(k).Y, 0);
        // Exact equality is intended: the symbol holds a copy of the same value, not one computed
        // a second time.
        EXPECT_EQ(copy.X, m.Attach_GetOffset(k).X);
        EXPECT_EQ(copy.Y, m.Attach_GetOffset(k).Y);
    }
    // Three verses of two syllables and one of three make nine, so no lyric slipped past the
    // filter.
    EXPECT_EQ(lyrics, 9);
}
