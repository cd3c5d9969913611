// The lyric planners: syllables joined, deleted and moved, verses broken,
// moved when notes become a chord or grace notes, and kept on their notes
// when a range of notes is deleted under each lyric lock mode.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LyricPlannerTest, AJoinedSyllableGetsUnderlinesByTheDurationOfTheFirstNote)
{
    struct TCase {
        const char* Voice;
        int32_t Underlines;
    };
    // Each underscore on the first note adds an underline to the joined syllable: "1_" gives two
    // and "1__" three, while the dotted note gives one.
    for (const TCase& c : {TCase{"1_ 2 3 $", 2}, TCase{"1. 2 3 $", 1}, TCase{"1__ 2 3 $", 3}}) {
        SCOPED_TRACE(c.Voice);
        TCompiledScore score(WordsDoc(c.Voice, {"W1:一 二 三"}));
        const int32_t second = score.Model.Lyric_Find(0, 1);
        TrecNvx4ABCTextReplaceItem item;
        // The plan is asked for with the second syllable, which is joined to the one before it.
        // The planner only fills in a text replacement; the result exists once ApplyPlan's text
        // has been compiled again.
        ASSERT_TRUE(score.Model.Lyrics_CanMergeLyric(second, item));
        TCompiledScore merged(ApplyPlan(score, {item}));
        const TrecNvx4SymbolPureLyricData data = merged.Model.Lyric_GetPureLyricData(merged.Model.Lyric_Find(0, 0));
        EXPECT_EQ(data.Text, QStringLiteral("一二"));
        EXPECT_EQ(data.GetUnderlineMaxCount(), c.Underlines);
    }
    TCompiledScore score(WordsDoc("1 2 $", {"W1:一 二", "W2:三"}));
    TrecNvx4ABCTextReplaceItem item;
    // The first syllable of a verse has nothing before it to join. This holds for the second verse
    // too: the first verse's syllables do not count as its predecessors.
    EXPECT_FALSE(score.Model.Lyrics_CanMergeLyric(score.Model.Lyric_Find(0, 0), item));
    EXPECT_FALSE(score.Model.Lyrics_CanMergeLyric(score.Model.Lyric_Find(1, 0), item));
}

TEST(LyricPlannerTest, DeletingANoteTakesItsSyllableAndKeepsTheOthersOnTheirNotes)
{
    struct TCase {
        const char* Name;
        const char* Words;
        int32_t Deleted;
        const char* Expected;
    };
    // 1 2 3 4 | 5: basic indexes 0 1 2 3 (4) 5.
    const TCase cases[] = {
        {"the first syllable's note", "W1@1,2:一 二", 1, "W1@1,2:二"},
        {"the only syllable's note", "W1@1,2:一\rW2:x", 1, "W2:x"},
        {"a note inside the verse", "W1@1,2:一 二 三", 2, "W1@1,2:一 三"},
        {"a note without a syllable", "W1@1,2:一/ 二", 2, "W1@1,2:一 二"},
    };
    // In the first case 二 stands on index 2 and the verse starts at index 1. Once note 1 is gone,
    // 二's note moves down to index 1, so the start @1,2 is still right. In the last case the slash
    // steps over note 2 and has to disappear with it.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(WordsDoc("1 2 3 4 | 5 $", {c.Words}));
        TNvx4ABCTextReplaceItems items;
        // Only the words are compared, so the expected texts describe where the syllables belong
        // after the note has been deleted.
        ASSERT_TRUE(score.Model.Lyrics_CanDeleteLyric(0, c.Deleted, items));
        EXPECT_EQ(WordsOf(ApplyPlan(score, items)), QString::fromUtf8(c.Expected));
    }
}

TEST(LyricPlannerTest, BreakingAVerseStartsALineAtTheSyllable)
{
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 $", {"W1(True)@1,1:一 二 三 四 五 六"}));
    TrecNvx4ABCTextReplaceItem item;
    // A break at the verse's first syllable would leave an empty line before it, so it is refused.
    EXPECT_FALSE(score.Model.CanBreakLyricVerse(0, 0, item));
    ASSERT_TRUE(score.Model.CanBreakLyricVerse(0, 2, item));
    // Basic index 2 is the third note of the first measure, hence the new start @1,3. The new line
    // does not repeat the (True) of the first.
    EXPECT_EQ(WordsOf(ApplyPlan(score, {item})), QStringLiteral("W1(True)@1,1:一 二 \rW1@1,3: 三 四 五 六"));
    // Every verse broken at its first syllable of each measure keeps its syllables where they were.
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.CanBreakLyricVerseEveryMeasure_Range(TQkRange::Create2(0, 1), items));
    const QString broken = ApplyPlan(score, items);
    // The first measure's first syllable also starts the verse, so no break is made there. The
    // only new line begins with 五 at the second measure.
    EXPECT_EQ(WordsOf(broken), QStringLiteral("W1(True)@1,1:一 二 三 四 \rW1@2,1: 五 六"));
    // The barline takes basic index 4, which is why the syllables jump from 3 to 5.
    EXPECT_EQ(LyricsOnNotes(broken), QStringLiteral("一@0 二@1 三@2 四@3 五@5 六@6"));
}

TEST(LyricPlannerTest, NotesBecomingAChordOrGraceNotesMoveTheLaterVerses)
{
    TCompiledScore score(WordsDoc("1 2 3 4 5 6 $", {"W1:一", "W2@1,5:二"}));
    for (const bool bChord : {true, false}) {
        TNvx4ABCTextReplaceItems items;
        // The range holds three notes, indexes 1 to 3. As a chord they become one symbol, so the
        // later verse moves back by two, from @1,5 to @1,3. As grace notes they leave no symbol of
        // their own and it moves by three, to @1,2. The verse before the range stays.
        ASSERT_TRUE(score.Model.ProcessLyric_WhenConvertRangeToGraceOrChord(TQkRange::Create2(1, 3), bChord, items));
        EXPECT_EQ(WordsOf(ApplyPlan(score, items)), bChord ? QStringLiteral("W1:一\rW2@1,3:二") : QStringLiteral("W1:一\rW2@1,2:二"));
    }
    TCompiledScore barline(WordsDoc("1 2 | 3 4 $", {"W1@1,3:一"}));
    TNvx4ABCTextReplaceItems items;
    // Indexes 1 to 3 now include the barline at index 2, and a range across measures is refused.
    EXPECT_FALSE(barline.Model.ProcessLyric_WhenConvertRangeToGraceOrChord(TQkRange::Create2(1, 3), true, items));
}

TEST(LyricPlannerTest, AWordLosingItsStepKeepsABlankFromTheNext)
{
    struct TCase {
        const char* Words;
        const char* Expected;
    };
    // The slash is removed in each case. Only a word ending in a letter gets a second blank; after
    // a hyphen, a comma or a Chinese character a single one is enough.
    const TCase cases[] = {{"W1:we/ go", "W1:we  go"}, {"W1:we-/ go", "W1:we- go"}, {"W1:we,/ go", "W1:we, go"},
                           {"W1:一/ 二", "W1:一 二"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Words);
        TCompiledScore score(WordsDoc("1 2 3 $", {c.Words}));
        TrecNvx4HorzLocation none;
        // A skip count of zero means that the next syllable goes on the very next note, so the
        // step has to be deleted from the text.
        none.InitializeToSkipNoteCount(0);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(score.Model.Lyrics_CanChangeLyricRightLocation(score.Model.Lyric_Find(0, 0), none, item));
        EXPECT_EQ(WordsOf(ApplyPlan(score, {item})), QString::fromUtf8(c.Expected));
    }
    // A syllable without a step gets one right after it.
    TCompiledScore score(WordsDoc("1 2 3 $", {"W1:一 二"}));
    TrecNvx4HorzLocation skip;
    // Skipping one note is written as one slash directly behind the syllable, before the blank.
    skip.InitializeToSkipNoteCount(1);
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.Lyrics_CanChangeLyricRightLocation(score.Model.Lyric_Find(0, 0), skip, item));
    EXPECT_EQ(WordsOf(ApplyPlan(score, {item})), QStringLiteral("W1:一/ 二"));
}

TEST(LyricPlannerTest, DeletingARangeKeepsVersesOnTheirNotesAsTheLockModeSays)
{
    struct TCase {
        const char* Name;
        TNvx4LyricLockMode Mode;
        const char* Words;
        TQkRange Range;
        const char* Expected; // syllable@note after the deletion
    };
    // 1 2 3 4 5 6 7: basic indexes 0 .. 6.
    const TCase cases[] = {
        {"the middle of a verse", llmYes, "W1@1,2:一 二 三 四", TQkRange::Create2(2, 3), "一@1 四@2"},
        {"the middle of a verse, a gap kept", llmYes, "W1@1,2:一 二 三 四/ 五", TQkRange::Create2(2, 3), "一@1 四@2 五@4"},
        {"the start of a verse", llmYes, "W1@1,3:二 三 四", TQkRange::Create2(1, 2), "三@1 四@2"},
        {"a verse after the range", llmYes, "W1@1,5:五", TQkRange::Create2(0, 1), "五@2"},
        {"a whole verse", llmAuto, "W1@1,2:一 二\rW2@1,7:七", TQkRange::Create2(1, 2), "七@4"},
        {"the middle of a verse", llmAuto, "W1@1,2:一 二 三 四", TQkRange::Create2(2, 3), "一@1 二@2 三@3 四@4"},
        {"a verse after the range", llmNo, "W1@1,5:五", TQkRange::Create2(0, 1), "五@4"},
    };
    // With llmYes the syllables in the range go and the others follow their notes: deleting 2 to 3
    // moves 四 from 4 to 2. With llmAuto a verse only partly in the range keeps its syllables,
    // which close up onto the remaining notes, while one wholly inside goes. With llmNo the
    // written start stays, so 五 remains at index 4 on another note.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(WordsDoc("1 2 3 4 5 6 7 $", {c.Words}));
        // The mode is a shared setting and not part of the score, so each case must set it before
        // the planners run.
        GetReferences().LyricLockMode = c.Mode;
        TNvx4ABCTextReplaceItems items;
        score.Model.CanDeleteBasicSymbol_Range(c.Range, items);
        // Both planners write into the same items: the first plans the removal of the notes, the
        // second the lyric changes. The shift is negative, -2 for the range 2 to 3, because later
        // notes move towards the start.
        score.Model.Lyrics_CanKeepAligned_DeleteRange(c.Range, -c.Range.Length, items);
        EXPECT_EQ(LyricsOnNotes(ApplyPlan(score, items)), QString::fromUtf8(c.Expected));
    }
}

// ---------------------------------------------------------------------------
// Vertical placement and navigation

TEST(LyricVertPlannerTest, LockingAPartOfAVerseGivesItALineOfItsOwn)
{
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 $", {"W1:一 二 三 四"}));
    TNvx4ABCTextReplaceItems items;
    // The whole verse on its start line: only the prefix changes.
    ASSERT_TRUE(score.Model.CanAdjustLyricVerseVertPos_WithinOneLine(0, 0, 2.0f, items, true));
    // The position written is the verse number plus the offset: 1 + 2.0 gives 3.0.
    EXPECT_EQ(WordsOf(ApplyPlan(score, items)), QStringLiteral("W1(False,True,3.0)@1,1:一 二 三 四"));
    // Its middle syllables: a line before and a line after them.
    ASSERT_TRUE(score.Model.CanChangeLyricVerseVertLocationOfPartial(0, TQkRange::Create2(1, 2), 2.0f, items));
    const QString partial = ApplyPlan(score, items);
    // Only the middle line carries the lock. The parts before and after it stay automatic, and
    // each new line needs its own start because it no longer follows on from the previous
    // syllable.
    EXPECT_EQ(WordsOf(partial), QStringLiteral("W1:一 \rW1(False,True,3.0)@1,2: 二 三 \rW1@1,4: 四"));
    EXPECT_EQ(LyricsOnNotes(partial), QStringLiteral("一@0 二@1 三@2 四@3"));
    // Moved from where it stands.
    ASSERT_TRUE(score.Model.CanAdjustLyricVerseVertPos_WithinOneLine(score.Model.Lyric_Find(0, 1), 0.5f, items, false));
    // The score itself was never changed by the earlier plans, so the verse still stands at 1 and
    // 0.5 more gives 1.5.
    EXPECT_EQ(WordsOf(ApplyPlan(score, items)), QStringLiteral("W1(False,True,1.5)@1,1:一 二 三 四"));
}

TEST(LyricVertPlannerTest, MovingVersesFromANumberOnTouchesThatNumberAndTheHigherOnes)
{
    TCompiledScore score(WordsDoc("1 2 $", {"W17:a", "W19:b", "W20:c"}));
    TNvx4ABCTextReplaceItems items;
    // No verse has the number 18, so it acts as a lower bound: 19 and 20 move by half a line and
    // 17 keeps its text.
    ASSERT_TRUE(score.Model.CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine(0, 18, 0.5f, items));
    EXPECT_EQ(WordsOf(ApplyPlan(score, items)),
              QStringLiteral("W17:a\rW19(False,True,19.5)@1,1:b\rW20(False,True,20.5)@1,1:c"));
}

TEST(LyricVertPlannerTest, AutomaticPlacesAreForTheSecondAndThirdVerseOnly)
{
    TCompiledScore score(WordsDoc("1 2 $", {"W1:a", "W2:b", "W3:c", "W4:d"}));
    const TNvx4SimpleBuffer& m = score.Model;
    TNvx4ABCTextReplaceItems items;
    // The first and the fourth verse are refused as starting points.
    EXPECT_FALSE(m.CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_FromLyric(m.Lyric_Find(0, 0), 0,
                                                                                                   true, items));
    EXPECT_FALSE(m.CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_FromLyric(m.Lyric_Find(3, 0), 0,
                                                                                                   true, items));
    // Started from the second verse, the plan moves every later one by the same 1.3 lines, from 2,
    // 3 and 4 to 3.3, 4.3 and 5.3. The fourth verse is carried along although it cannot start such
    // a move itself.
    ASSERT_TRUE(m.CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_FromLyric(m.Lyric_Find(1, 0), 0,
                                                                                                  true, items));
    EXPECT_EQ(WordsOf(ApplyPlan(score, items)), QStringLiteral("W1:a\rW2(False,True,3.3)@1,1:b\rW3(False,True,4.3)@1,1:c\r"
                                                             "W4(False,True,5.3)@1,1:d"));
}

TEST(LyricVertPlannerTest, NavigationWalksTheVerseAndThePage)
{
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 $", {"W1:一 二 三 四 五 六 七 八", "W2@2,4:x"}));
    const TNvx4SimpleBuffer& m = score.Model;
    const int32_t first = m.Lyric_Find(0, 0);
    // The eighth syllable has basic index 8, not 7, because the barline at index 4 is counted. The
    // second verse's only syllable stands on the same note.
    const int32_t last = m.Lyric_Find(0, 8);
    const int32_t x = m.Lyric_Find(1, 8);
    // The two must be far apart sideways, or moving down from the first syllable could reach x and
    // the refusal expected below would not hold.
    ASSERT_GT(m.Attach_GetSymbol(x)->GetPos().X - m.Attach_GetSymbol(first)->GetPos().X, 10.0f);
    struct TCase {
        int32_t From;
        TNvx4MoveDirection Direction;
        int32_t Expected; // -1: refused
    };
    // Left, right, line start and document end stay within the verse: the document end leads to
    // the first verse's last syllable and not to x, and left from x is refused. Up and down change
    // the verse, but only to a syllable near the same horizontal place.
    const TCase cases[] = {
        {first, mdLeft, -1},   {first, mdRight, first + 1}, {first, mdDocEnd, last}, {last, mdLineStart, first},
        {first, mdDown, -1},   {x, mdUp, last},             {last, mdDown, x},       {x, mdLeft, -1},
    };
    for (const TCase& c : cases) {
        // Starts at -1 so that a refused move can be seen to leave no target behind.
        int32_t found = -1;
        EXPECT_EQ(m._SelectLyricToEdit2(c.From, c.Direction, found), c.Expected >= 0) << c.From << " " << c.Direction;
        EXPECT_EQ(found, c.Expected) << c.From << " " << c.Direction;
    }
}
