// The rules check: what the online and the full check find on small
// scores, the marks they leave in the score view, and the health-check
// report made of their items.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "BracedScoreSupport.h"
#include "GDIPlusTestSupport.h"
#include "ModelTestSupport.h"
#include "PlannerTestSupport.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <QImage>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// The model after the full check.
struct TFullyChecked : TCompiledScore {
    // Compiling has already run the online check; false asks for the full one, which replaces
    // those results with its own before a test reads them.
    explicit TFullyChecked(const QString& AText) : TCompiledScore(AText) { Model.RulesCheck(false); }
};

// Reduces the items to pairs of symbol index and cause, so that a whole list can be compared with
// its expected value at once, including its order and length.
std::vector<std::pair<int32_t, int32_t>> BarlineItems(const TNvx4SimpleBuffer& AModel)
{
    std::vector<std::pair<int32_t, int32_t>> items;
    for (const TrecNvx4RulesCheckItem_Barline& item : AModel.RulesCheckResult().RulesCheckResult_ErrorArray_Barline)
        items.emplace_back(item.SymbolIndex, item.Cause);
    return items;
}

std::vector<std::pair<int32_t, int32_t>> NoteItems(const TNvx4SimpleBuffer& AModel)
{
    std::vector<std::pair<int32_t, int32_t>> items;
    // Cause 0 is a leap and keeps its Extra, the semitones beyond an octave. Another cause is
    // folded to -1, which in the cases below is a rest with a dash.
    for (const TrecNvx4RulesCheckItem_Note& item : AModel.RulesCheckResult().RulesCheckResult_ErrorArray_Note)
        items.emplace_back(item.SymbolIndex, item.Cause == 0 ? item.Extra : -1);
    return items;
}

} // namespace

// ---------------------------------------------------------------------------
// The checks

TEST(RulesCheckTest, TheOnlineCheckOfEveryCompileListsMeasuresWhoseNotesMissTheirMeter)
{
    // 4/4: 4.5 quarters, 4 quarters, 5 quarters.
    TCompiledScore score(VoiceDoc("1 2 3 4 5_ | 1 2 3 4 | 1 2 3 4 5 |"));
    const TNvx4SimpleBuffer& m = score.Model;
    // No check is called here; the list comes from compiling alone. Measure 0 is half a quarter
    // too long because of the eighth 5_, and measure 2 a whole quarter.
    EXPECT_EQ(m.RulesCheckResult().RulesCheckResult_ErrorArray_MeasureDVSum, (std::vector<int32_t>{0, 2}));
    // The error type does not grow with the difference: half a quarter too much is the big error,
    // and a full quarter too much is the plain one.
    EXPECT_EQ(m.Layout().MeasureInfoArray[0].ErrorType, detBigError);
    EXPECT_EQ(m.Layout().MeasureInfoArray[1].ErrorType, detFine);
    EXPECT_EQ(m.Layout().MeasureInfoArray[2].ErrorType, detError);
    // The full-only checks have not run.
    EXPECT_TRUE(m.RulesCheckResult().RulesCheckResult_ErrorArray_Note.empty());
}

TEST(RulesCheckTest, ALyricOffTheNoteAutomaticPlacementGivesIsListed)
{
    // "b/" leaves note 2 out: "c" stands on 3 where placement after "b" gives 2.
    TCompiledScore score(WordsDoc("1 2 3 4 |", {"W1@1,1:a b/ c"}));
    const TNvx4SimpleBuffer& m = score.Model;
    // The list holds lyric indexes and not note indexes, so the lyric on note 3 of verse 0 is
    // looked up first. The ASSERT keeps a failed search from being compared as if it were an
    // index.
    const int32_t c = m.Lyric_Find(0, 3);
    ASSERT_GE(c, 0);
    EXPECT_EQ(m.RulesCheckResult().RulesCheckResult_ErrorArray_LyricLocate, std::vector<int32_t>{c});
    TCompiledScore placed(WordsDoc("1 2 3 4 |", {"W1@1,1:a b c"}));
    EXPECT_TRUE(placed.Model.RulesCheckResult().RulesCheckResult_ErrorArray_LyricLocate.empty());
}

TEST(RulesCheckTest, TwoVersesOfOneNumberOverTheSameNotesOverlap)
{
    // The first W1 covers notes 0 to 3, and the second starts on the third note, index 2, and runs
    // into the next measure. They share notes 2 and 3, which is the range expected. W2 lies over
    // the same notes but has another number, so it makes no item.
    TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1 |", {"W1@1,1:a b c d", "W1@1,3:e f g h", "W2@1,1:i j"}));
    const auto& items = score.Model.RulesCheckResult().RulesCheckResult_ErrorArray_LyricOverlap;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].VerseIndex1, 0);
    EXPECT_EQ(items[0].VerseIndex2, 1);
    EXPECT_EQ(items[0].BasicIndexRange, TQkRange::Create2(2, 3));
    TCompiledScore apart(WordsDoc("1 2 3 4 | 5 6 7 1 |", {"W1@1,1:a b", "W1@2,1:e f"}));
    EXPECT_TRUE(apart.Model.RulesCheckResult().RulesCheckResult_ErrorArray_LyricOverlap.empty());
}

TEST(RulesCheckTest, BarlinesAtLineEndsInRowsAndSqueezedAreFaults)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::vector<std::pair<int32_t, int32_t>> Expected;
    };
    // The pairs give the barline's index and the cause: 0 for one that may not end a line, 1 for
    // two in a row and 2 for one squeezed by its locked width. For two in a row the first is
    // listed, and the second gets no item of its own.
    const TCase cases[] = {
        {"a repeat start last on its line", "1 2 |: $ 3 4", {{2, 0}}},
        {"a final barline last on its line", "1 2 |] $ 3 4", {}},
        {"two barlines in a row", "1 | | 2", {{1, 1}}},
        {"a barline locked at AW 0.05", "1 |{C:0.050} 2 | 3", {{1, 2}}},
    };
    for (const TCase& c : cases) {
        TFullyChecked score(VoiceDoc(c.Voice));
        EXPECT_EQ(BarlineItems(score.Model), c.Expected) << c.Name;
    }
}

TEST(RulesCheckTest, LeapsBeyondAnOctaveOnOneLineAndRestsWithDashes)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::vector<std::pair<int32_t, int32_t>> Expected;
    };
    // From 1 up to #1g are 13 semitones, one more than an octave, so note 0 is listed with 1. The
    // same pair across a return is left alone, because the leap is judged between neighbours on
    // one line.
    const TCase cases[] = {
        {"13 semitones", "1 #1g", {{0, 1}}},
        {"exactly an octave", "1 1g", {}},
        {"13 semitones across a line break", "1 $ #1g", {}},
        {"a rest with a dash", "1 0- 2", {{1, -1}}},
    };
    for (const TCase& c : cases) {
        TFullyChecked score(VoiceDoc(c.Voice));
        EXPECT_EQ(NoteItems(score.Model), c.Expected) << c.Name;
    }
}

TEST(RulesCheckTest, ASlurOverRepeatedPitchesWithoutATieIsTakenForATieMistake)
{
    // The slur covers two equal pitches in a row and no tie joins them, so it is listed once. In
    // the second score the inner arc ties the two fives, and the outer slur over the same notes is
    // accepted.
    TFullyChecked slur(VoiceDoc("(5 5 6) 1"));
    const auto& items = slur.Model.RulesCheckResult().RulesCheckResult_ErrorArray_Arc;
    ASSERT_EQ(items.size(), 1u);
    // The SymbolIndex of an arc item is an attach index, unlike the basic indexes in the barline
    // and note items.
    EXPECT_TRUE(slur.Model.Attach_IsArc(items[0].SymbolIndex));
    TFullyChecked tied(VoiceDoc("((5 5) 6) 1"));
    EXPECT_TRUE(tied.Model.RulesCheckResult().RulesCheckResult_ErrorArray_Arc.empty());
}

TEST(RulesCheckTest, VoltaBracketsOfOneLineMustShareTheirTop)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 $ 5 6 7 1"));
    TNvx4SimpleBuffer& m = score.Model;
    // Three brackets on line 0 with tops 10.0, 10.2, 10.4 mm, one alone on line 1.
    for (const auto& [basic, top] : std::vector<std::pair<int32_t, float>>{{0, 10.0f}, {1, 10.2f}, {2, 10.4f}, {5, 3}})
        TNvx4SimpleBufferTestAccess::Attach_AddItem(m, BoxEntry<sbstFangZi>(basic, -1, {0, top, 5, 2}, {0, 0}));
    // The brackets were put in after compiling, so the check has to run again to see them.
    m.RulesCheck(false);
    const auto& items = m.RulesCheckResult().RulesCheckResult_ErrorArray_FangZi;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].LineIndex, 0);
    EXPECT_NEAR(items[0].Extra, 0.4f, 1e-4f);
}

TEST(RulesCheckTest, ShortVerseLinesCostPointsInASinglePartScore)
{
    struct TCase {
        int32_t Verses, Lyrics, Score;
    };
    // The points fit 10 for each lyric by which the average line falls short of 20, and a single
    // line is free. 40 lyrics in 10 lines average 4, which is 16 short and costs 160. 39 in 2
    // lines average 19.5, count as 20 and cost nothing; 37 average 18.5, count as 18 and cost 20.
    for (const TCase& c : {TCase{10, 40, 160}, TCase{1, 4, 0}, TCase{4, 100, 0}, TCase{2, 39, 0}, TCase{2, 37, 20}}) {
        TrecNvx4RulesCheckItem_LyricVerseSize size{c.Verses, c.Lyrics};
        EXPECT_EQ(size.GetScore(), c.Score) << c.Verses << " lines of " << c.Lyrics;
    }
    TFullyChecked score(WordsDoc("1 2 3 4 | 5 6 7 1 |", {"W1@1,1:a b c d", "W2@1,1:e f"}));
    // Six lyrics in two lines average 3, which is 17 short of 20 and gives 170 by the same rule.
    EXPECT_EQ(score.Model.RulesCheckResult().RulesCheckResult_Error_Lyric_VerseSizeSocre, 170);
}

TEST(RulesCheckTest, PartsOfASystemMustMeetOnTheBeats)
{
    const QString text = ScoreDoc({".Voice", "1_ 2_ 3 4 5 |] $", "3_ 4_ 5 6 7 |] $", ".Attachments",
                                   "Brace@@1(-1.50,-0.50) = ZhiKuoHao, Right, 40.0, []"});
    // The two shifts lie on either side of the tolerance: 0.3 is reported and 0.1 is not. The
    // score is compiled anew for each, so the second shift is not added to the first.
    for (const auto& [shift, bListed] : {std::pair{0.3f, true}, std::pair{0.1f, false}}) {
        TCompiledScore score(text);
        TNvx4SimpleBuffer& m = score.Model;
        // The brace has to join the two lines into one system, since parts are compared within a
        // system; otherwise the empty list below would prove nothing.
        ASSERT_EQ(m.System_GetSystemLineCount(), 1);
        m.RulesCheck(false);
        // The parts meet before the note is moved, so an item found later comes from the shift
        // alone.
        EXPECT_TRUE(m.RulesCheckResult().RulesCheckResult_ErrorArray_SystemAlign.empty());
        // The second part's note on the second eighth moves right.
        const int32_t second = m.Line_GetFirstBasicIndex(1) + 1;
        TNvx4Symbol* note = TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(m, second);
        // Moves the drawn note without touching the text. Compiling again would lay the note out
        // afresh and lose the shift, so just the check is repeated, and its new list replaces the
        // old one.
        note->SetPos({note->GetPos().X + shift, note->GetPos().Y});
        m.RulesCheck(false);
        EXPECT_EQ(m.RulesCheckResult().RulesCheckResult_ErrorArray_SystemAlign.size(), bListed ? 1u : 0u) << shift;
    }
}

TEST(RulesCheckTest, MarksFarFromTheirNotesAndOutsideTheLayoutAreListed)
{
    TCompiledScore score(VoiceDoc("1 2 3 4"));
    TNvx4SimpleBuffer& m = score.Model;
    const TrecNvx4PagePos note = m.Basic_GetPagePos(1);
    const float x = note.PosAtPage.X;
    const float y = note.PosAtPage.Y;
    // Boxes whose nearest edge lies 14.9 and 15.0 mm right of note 1's
    // point (the second a hair further, so that x + 15 - x stays 15 in floats).
    TNvx4SimpleBufferTestAccess::Attach_AddItem(m, BoxEntry<sbstArticulation>(1, -1, {x + 14.9f, y, 2, 2}, {0, 0}));
    // This is attach index 1, and 0 is the box at 14.9. The first item found has index 1, so the
    // nearer box was passed over and the limit lies between the two.
    TNvx4SimpleBufferTestAccess::Attach_AddItem(m, BoxEntry<sbstArticulation>(1, -1, {x + 15.001f, y, 2, 2}, {0, 0}));
    // A box 3 mm above the paper's layout rectangle.
    const TGPRectF layout = GetDocOptions().GetLayoutRect();
    // The box is 2 high, so its lower edge is 3 above the layout, but the Extra checked below is
    // 5: the distance is taken from the edge that reaches out furthest.
    TNvx4SimpleBufferTestAccess::Attach_AddItem(m, BoxEntry<sbstArticulation>(1, -1, {x, layout.Y - 5, 2, 2}, {0, 0}));
    m.RulesCheck(false);
    const auto& far = m.RulesCheckResult().RulesCheckResult_ErrorArray_TooFar;
    // The number of items is left open, because the box above the layout may also be far from its
    // note. Just the first item is looked at.
    ASSERT_FALSE(far.empty());
    EXPECT_EQ(far[0].AttachIndex, 1);
    EXPECT_NEAR(far[0].Distance, 15.0f, 2e-3f);
    const auto& outside = m.RulesCheckResult().RulesCheckResult_ErrorArray_OutOfPageLayout_AttachSymbol;
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].SymbolIndex, 2);
    EXPECT_NEAR(outside[0].Extra, 5.0f, 1e-3f);
}

TEST(RulesCheckTest, LineEndsAccidentalsAndUnmatchedAccompanimentMarkers)
{
    TFullyChecked score(VoiceDoc("1 #3 2 |"));
    const TNvx4SimpleBuffer& m = score.Model;
    // The #3 at index 1 sounds as a 4, and it is the one note listed.
    ASSERT_EQ(m.RulesCheckResult().RulesCheckResult_ErrorArray_PitchAccidental.size(), 1u);
    EXPECT_EQ(m.RulesCheckResult().RulesCheckResult_ErrorArray_PitchAccidental[0].SymbolIndex, 1);
    // The last line is neither justified nor ended with anything but a barline.
    const auto& lines = m.RulesCheckResult().RulesCheckResult_ErrorArray_Line;
    ASSERT_EQ(lines.size(), 1u);
    // Cause 2 is a last line that ends on a barline, while cause 3 in the next score is one that
    // ends on a note with no barline at all.
    EXPECT_EQ(lines[0].Cause, 2);
    TFullyChecked open(VoiceDoc("1 2"));
    ASSERT_EQ(open.Model.RulesCheckResult().RulesCheckResult_ErrorArray_Line.size(), 1u);
    EXPECT_EQ(open.Model.RulesCheckResult().RulesCheckResult_ErrorArray_Line[0].Cause, 3);
}

TEST(RulesCheckTest, TitleItemsWrittenOutsideTheirBracesAreFlagged)
{
    struct TCase {
        const char* Name;
        const char* Title;
        const char* KeyAndMeters;
        const char* Expression;
        bool bName, bKey, bTempo;
    };
    // The three flags are independent and mean that the value stands without braces. The long name
    // is plain too but stays unflagged because of its width, so bName is false there for another
    // reason than in the braced case.
    const TCase cases[] = {
        {"all plain", "Title = 我的歌", "KeyAndMeters = 1=C", "Expression = J=90", true, true, true},
        {"all braced", "Title = {我的歌}", "KeyAndMeters = {1=C}", "Expression = {J=90}", false, false, false},
        // A name as wide as a quarter of the layout reads as a title without spacing.
        {"a long plain name", "Title = 我的歌我的歌我的歌我的歌我的歌", "KeyAndMeters = {1=C}", "Expression = {J=90}",
         false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Compiling is enough to set the title flags; no full check is asked for.
        TCompiledScore score(ScoreDoc({".Title", c.Title, c.KeyAndMeters, c.Expression, ".Voice", "1 2 3 4 |"}));
        const TNvx4SimpleBuffer& m = score.Model;
        const TrecNvx4SimpleBufferRulesCheckResult& r = m.RulesCheckResult();
        EXPECT_EQ(r.RulesCheckResult_Error_TitleBlock_SongNameScatterAlign, c.bName);
        EXPECT_EQ(r.RulesCheckResult_Error_TitleBlock_KeyAndMeters, c.bKey);
        EXPECT_EQ(r.RulesCheckResult_Error_TitleBlock_Tempo, c.bTempo);
        // A clicked flag shows its title item on page 0; a flag not set shows nothing.
        const TrecNvx4RectAtPage tempo = m.RulesCheck_GetBounds_RectAtPage_FromErrorID(rcreTitleBlock_Tempo, 0);
        // A flag has no list behind it, so index 0 stands for the flag itself. An unset flag
        // answers page -1, the sign for nothing to show.
        EXPECT_EQ(tempo.PageIndex, c.bTempo ? 0 : -1);
        if (c.bTempo) {
            EXPECT_EQ(tempo.Rect, m.Layout().TitleItemsBoundsArray[6]);
        }
    }
    // Without a title section there is no expression to judge, so the missing braces are not held
    // against it.
    TCompiledScore untitled(VoiceDoc("1 2 3 4 |"));
    EXPECT_FALSE(untitled.Model.RulesCheckResult().RulesCheckResult_Error_TitleBlock_Tempo);
}

TEST(RulesCheckTest, BracesOffTheirAutomaticPlaceAndStraightBracketMarksAreListed)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 |");
    // A straight bracket drawn as a mark instead of a system brace.
    const QString straight = QStringLiteral("Extend@@5(-0.5,0) = {\\xf0d4}");
    TrecNvx4BracePosInfo now, automatic;
    {
        // Compiled once to learn where automatic placement puts the brace, and then thrown away.
        // The offset and the length found here are the base for the brackets in the cases.
        TCompiledScore first(score.Doc({score.Brace(0, 0, 1)}));
        ASSERT_TRUE(first.Model.GetBracePosInfo_FromBrace(0, now, automatic));
    }
    // A bracket where automatic placement puts it, and one ALonger mm longer.
    const auto bracket = [&automatic](float ALonger) {
        // The offset is written with two decimals and the length with one, so even the bracket
        // meant to fit exactly may be a hair off. The check has to tolerate that.
        return QStringLiteral("Brace@@1(-1.50,%1) = ZhiKuoHao, Right, %2, []")
            .arg(QString::number(automatic.OffsetCoef.Y, 'f', 2),
                 QString::number(automatic.Bottom - automatic.Top + ALonger, 'f', 1));
    };
    struct TCase {
        float Longer;
        std::vector<std::tuple<int32_t, int32_t, int32_t>> Expected;  // attach index, cause, points
    };
    // The bracket is attach index 0 and the straight mark index 1, in the order of the text. 0.4
    // more length is tolerated, while 3.0 adds an item of cause 0 worth 3 points. The straight
    // mark costs 10 points in each case, wherever the bracket ends.
    const TCase cases[] = {
        {0.0f, {{1, 1, 10}}},
        {0.4f, {{1, 1, 10}}},
        {3.0f, {{0, 0, 3}, {1, 1, 10}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Longer);
        TFullyChecked checked(score.Doc({bracket(c.Longer), straight}));
        const TNvx4SimpleBuffer& m = checked.Model;
        // Makes sure that the bracket was taken as the brace of the system, since otherwise its
        // place would not be checked and the first two cases would pass for the wrong reason.
        ASSERT_EQ(m.Layout().SystemLineInfoArray[0].AttachIndex_Brace, 0);
        ASSERT_TRUE(m.Attach_IsAttachExtend(1));
        std::vector<std::tuple<int32_t, int32_t, int32_t>> items;
        for (const TrecNvx4RulesCheckItem_Brace& item : m.RulesCheckResult().RulesCheckResult_ErrorArray_Brace)
            items.emplace_back(item.SymbolIndex, item.Cause, item.GetScore());
        EXPECT_EQ(items, c.Expected);
        // Report index 0 is the first item of the list, so it shows the straight mark in the first
        // two cases and the bracket in the third.
        EXPECT_EQ(m.RulesCheck_GetBounds_RectAtPage_FromErrorID(rcreBracePos, 0).Rect,
                  m.Attach_GetSymbolBounds_RectAtPage(std::get<0>(c.Expected[0])).Rect);
    }
}

TEST(RulesCheckTest, MarksLyingOnEachOtherAreListedInPairs)
{
    struct TCase {
        const char* Name;
        const char* SecondOffset;
        bool bListed;
    };
    // The first text stands at 0.00 and just the horizontal offset of the second varies. A
    // difference of 0.005 still counts as the same place, and 0.50 does not.
    const TCase cases[] = {
        {"the same place", "0.00,-2.50", true},
        {"a hair apart", "0.005,-2.50", true},
        {"half a digit apart", "0.50,-2.50", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString second = QStringLiteral("Text@@2(%1) = AttachText1, rit.").arg(QString::fromUtf8(c.SecondOffset));
        QString text = WordsDoc("1 2 3 4 |", {"W1@1,1:a b c d"});
        // The attachments are added behind the words as a section of their own, with \r between
        // the lines as in the document text.
        text += QStringLiteral("\r.Attachments\rText@@2(0.00,-2.50) = AttachText1, rit.\r") + second;
        TFullyChecked score(text);
        const TNvx4SimpleBuffer& m = score.Model;
        const auto& items = m.RulesCheckResult().RulesCheckResult_ErrorArray_AttachSymbolFullOverlay;
        // Two marks on each other make one item and not one from each side. Which of them is named
        // first is left open.
        ASSERT_EQ(items.size(), c.bListed ? 1u : 0u);
        if (!c.bListed)
            continue;
        EXPECT_TRUE(m.Attach_IsAttachText(items[0].AttachIndex1));
        EXPECT_TRUE(m.Attach_IsAttachText(items[0].AttachIndex2));
        EXPECT_NE(items[0].AttachIndex1, items[0].AttachIndex2);
    }
}

TEST(RulesCheckTest, AccompanimentMarkersWithoutTheirPartnerAreListed)
{
    struct TCase {
        const char* Voice;
        std::vector<int32_t> Expected;
    };
    // A parenthesis standing alone between spaces is a marker with its own basic index, unlike the
    // slur written "(5 5 6)". In the second case the closed pair takes 0 and 3, and the start left
    // open is 5. In the last case the end at 4 belongs to the nearer start at 2, which leaves 0
    // alone.
    const TCase cases[] = {
        {"( 1 2 ) 3 4 |", {}},
        {"( 1 2 ) 3 ( 4 |", {5}},
        {"1 ) 2 3 4 |", {1}},
        // A second start before the end leaves the first without a partner.
        {"( 1 ( 2 ) 3 |", {0}},
    };
    for (const TCase& c : cases) {
        TFullyChecked score(VoiceDoc(c.Voice));
        std::vector<int32_t> found;
        for (const auto& item : score.Model.RulesCheckResult().RulesCheckResult_ErrorArray_AccompMarker)
            found.push_back(item.SymbolIndex);
        EXPECT_EQ(found, c.Expected) << c.Voice;
    }
}

TEST(RulesCheckTest, PageSymbolsReachingOutOfTheLayoutAreListedWithTheDistance)
{
    const TGPRectF layout = GetDocOptions().GetLayoutRect();
    QString text = ScoreDoc({".Voice", "1 2 3 4 |", ".Page"});
    // The first memo starts 10 inside the left edge of the layout and the second 8 outside it, so
    // just index 1 is expected, with a distance of about 8.
    for (const float x : {layout.X + 10, layout.X - 8})
        text += QStringLiteral("\rMemo@1,%1,%2 = 0, Memo1, AlignLeft, True, $FF000000, 一段话")
                    .arg(x, 0, 'f', 2)
                    .arg(layout.Y + 30, 0, 'f', 2);
    TFullyChecked score(text);
    const TNvx4SimpleBuffer& m = score.Model;
    // Both memos must have been read; if the outer one had been dropped, the list would be empty
    // for that reason.
    ASSERT_EQ(m.PageBuffer_GetCount(), 2);
    const auto& items = m.RulesCheckResult().RulesCheckResult_ErrorArray_OutOfPageLayout_PageSymbol;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].SymbolIndex, 1);
    EXPECT_NEAR(items[0].Extra, 8.0f, 0.5f);
    EXPECT_EQ(m.RulesCheck_GetBounds_RectAtPage_FromErrorID(rcreOutOfPageLayout_PageSymbol, 0).Rect,
              m.Page_GetSymbolBounds_RectAtPage(1).Rect);
}

TEST(RulesCheckTest, AnOverlapOverALineBreakIsMarkedOnEachLine)
{
    // The first verse covers notes 0 to 3 and goes on with e and f on 6 and 7, behind the barline
    // and the return. The second starts on note 2 and has y and z on the same 6 and 7. It is one
    // overlap, but it lies on two lines.
    TCompiledScore score(WordsDoc("1 2 3 4 | $ 5 6 7 1 |", {"W1@1,1:a b c d e f", "W1@1,3:w x y z"}));
    const TNvx4SimpleBuffer& m = score.Model;
    ASSERT_EQ(m.Line_GetCount(), 2);
    const auto& items = m.RulesCheckResult().RulesCheckResult_ErrorArray_LyricOverlap;
    ASSERT_EQ(items.size(), 1u);
    const std::vector<TrecNvx4RectAtPage> rects = m._RulesCheck_LyricOverlap_GetTotalBounds_All(items[0]);
    // A single rectangle around the overlap would also cover the lyrics between the two lines that
    // have no part in it, so there must be one piece for each line.
    ASSERT_EQ(rects.size(), 2u);
    // Each piece lies on its own line: between the first and the last lyric there.
    for (int32_t line : {0, 1}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(rects[line].PageIndex, 0);
        EXPECT_FALSE(rects[line].Rect.IsEmptyArea());
        const TGPRectF lineRect = m.Line_GetLineRect(line);
        EXPECT_GE(rects[line].Rect.Y, lineRect.Y);
        EXPECT_LE(rects[line].Rect.GetBottom(), lineRect.GetBottom() + 0.01f);
    }
    // A clicked overlap shows its first piece.
    EXPECT_EQ(m.RulesCheck_GetBounds_RectAtPage_FromErrorID(rcreLyricOverlap, 0).Rect, rects[0].Rect);
}

TEST(RulesCheckTest, AClickedReportLineShowsItsItemOrNothing)
{
    TFullyChecked score(VoiceDoc("1 #3 2 4 | 1 2 3 4 5 |"));
    const TNvx4SimpleBuffer& m = score.Model;
    // The first measure holds four quarters and the second five, so the list has the one entry 1
    // and report index 0 stands for measure 1.
    ASSERT_EQ(m.RulesCheckResult().RulesCheckResult_ErrorArray_MeasureDVSum, std::vector<int32_t>{1});
    struct TCase {
        TNvx4RulesCheckResult_ErrorID ID;
        int32_t Index;
        TrecNvx4RectAtPage Expected;
    };
    // The first two IDs have an item at index 0. The others show nothing: an index beyond the list
    // or below it, no ID, an ID whose check found nothing or has no single place, and a title flag
    // that is not set. They answer a default rectangle instead of reading outside an array.
    const TCase cases[] = {
        {rcrePitchAccidental, 0, m.Basic_GetSymbolBounds_RectAtPage(1)},
        {rcreMeasureDVSum, 0, m.Basic_GetSymbolBounds_RectAtPage_Range(m.Measure_GetBasicIndexRange(1))},
        {rcrePitchAccidental, 1, TrecNvx4RectAtPage()},
        {rcrePitchAccidental, -1, TrecNvx4RectAtPage()},
        {rcreNone, 0, TrecNvx4RectAtPage()},
        {rcreLyircVerseTooSmall, 0, TrecNvx4RectAtPage()},
        {rcreMeterChange, 0, TrecNvx4RectAtPage()},
        {rcreTitleBlock_Tempo, 0, TrecNvx4RectAtPage()},
    };
    for (const TCase& c : cases) {
        const TrecNvx4RectAtPage rect = m.RulesCheck_GetBounds_RectAtPage_FromErrorID(c.ID, c.Index);
        EXPECT_EQ(rect.PageIndex, c.Expected.PageIndex) << c.ID << " " << c.Index;
        EXPECT_EQ(rect.Rect, c.Expected.Rect) << c.ID << " " << c.Index;
    }
}

TEST(RulesCheckTest, AClickedItemShowsWhereItLies)
{
    // The symbols are 1 at 0, the barlines at 1 and 2, and then 1, #1g and 3 at 3 to 5. From 3 to
    // 4 are 13 semitones; the step down from #1g to 3 is smaller than an octave, so the note list
    // has one item.
    TFullyChecked score(VoiceDoc("1 | | 1 #1g 3"));
    const TNvx4SimpleBuffer& m = score.Model;
    ASSERT_EQ(BarlineItems(m), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    // Two barlines in a row: both of them.
    EXPECT_EQ(m._RulesCheck_GetBounds_RectAtPage_Barline(0).Rect,
              m.Basic_GetSymbolBounds_RectAtPage_Range(TQkRange::Create(1, 2)).Rect);
    // A leap: from its note to the next note.
    ASSERT_EQ(NoteItems(m), (std::vector<std::pair<int32_t, int32_t>>{{3, 1}}));
    // The number passed is the position in the list and not the symbol index: item 0 names note 3,
    // and the rectangle covers notes 3 and 4. Position 1 lies behind the list and gives page -1.
    EXPECT_EQ(m._RulesCheck_GetBounds_RectAtPage_Note(0).Rect,
              m.Basic_GetSymbolBounds_RectAtPage_Range(TQkRange::Create(3, 2)).Rect);
    EXPECT_EQ(m._RulesCheck_GetBounds_RectAtPage_Note(1).PageIndex, -1);
}

TEST(RulesCheckTest, MarksTooFarFromTheirNotesAreReanchoredToTheNearestNote)
{
    // A text hung on note 0 but standing over note 7, far to the right.
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 4 5 6 7 1g 2g 3g 4g 5g", ".Attachments",
                                   "Text@@1(30.00,-2.50) = AttachText1, rit."}));
    const TNvx4SimpleBuffer& m = score.Model;
    TrecNvx4RulesCheckItem_TooFar item;
    // Confirms that the mark counts as too far before the repair, so the same call after it shows
    // what the plan changed.
    ASSERT_TRUE(m.RulesCheck_TooFar_SingleSymbol(0, {0, 0}, item));
    TrecNvx4ViewContext view;
    // The repair works with the page rectangles of the view and is given one page here, the paper
    // itself.
    view.PageRectArray_View = {GetDocOptions().Param_Paper.GetPaperRect()};
    int32_t found = 0, fixed = 0;
    TNvx4ABCTextReplaceItems items;
    // Counts the marks that are too far and those it can move, and plans the edits. Found and
    // fixed are both 1, so the mark did not stay behind for want of a nearer note.
    ASSERT_TRUE(m.CheckAllAttachments_TooFar_2(view, found, fixed, items));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(fixed, 1);
    TCompiledScore next(ApplyPlan(score, items));
    // The new anchor is a later note than 0; which one is not fixed here, as long as the mark is
    // no longer too far from it.
    EXPECT_GT(next.Model.Attach_GetBasicIndex(0), 0);
    EXPECT_FALSE(next.Model.RulesCheck_TooFar_SingleSymbol(0, {0, 0}, item));
    // A second run on the repaired score finds nothing to do and refuses, so the repair does not
    // move a mark back and forth.
    EXPECT_FALSE(next.Model.CheckAllAttachments_TooFar_2(view, found, fixed, items));
}
