// Joined underlines of the main voice and its lyrics, and the colours of
// the coloured display mode.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Note.h"
#include "PageImageSupport.h"

#include <gtest/gtest.h>

namespace {

// The groups of a line as "first-last" (or "first") basic indexes.
QString GroupsText(const std::vector<TQkRange>& AGroups)
{
    // The end index is inclusive: a group of length 4 at 0 prints as "0-3", one of length 1 at 4
    // as "4". Joined they read "0-3 4", so one string comparison checks the number, order and
    // bounds of the groups.
    QStringList texts;
    for (const TQkRange& group : AGroups)
        texts << (group.Length == 1 ? QString::number(group.StartIndex)
                                    : QStringLiteral("%1-%2").arg(group.StartIndex).arg(group.GetEndIndex()));
    return texts.join(u' ');
}

// The flag is captured by value because the returned callback outlives this call and its argument.
TNvx4SimpleBuffer::TRequestDocOptionsEvent MarkersBreak(bool bBreak)
{
    return ChangeDocOptions(
        [bBreak](TrecNvx4DocOptions& AOptions) { AOptions.Param_Accomp.bAccompMarkerBreakUnderline = bBreak; });
}

} // namespace

// Each case is compiled as its own score, and the same range, the whole first line, goes to both
// functions: one returns the groups as index ranges, the other the bars as rectangles. They are
// checked separately because a group can hold bars at several levels.
TEST(SimpleBufferUnderlinesTest, NotesJoinWithinABeatAsTheirTypesAndMarkersSay)
{
    // Basic indexes count markers as well as notes: in "1_ ( 2_ )" the bracket is 1 and the second
    // note 2, hence "0-2". Bars adds up the levels: in the first row notes 0 to 3 give one bar at
    // level 0 and one at level 1, and the eighth gives the third. A quarter has no underline, so
    // the 3 of "1_ 2__ 3" is in no group.
    struct TCase {
        const char* Voice;
        bool bMarkersBreak;
        const char* Groups;
        size_t Bars;
    } cases[] = {
        // Four sixteenths make one beat; the eighth after them stands alone.
        {"1__ 2__ 3__ 4__ 5_", false, "0-3 4", 3},
        // Level 0 over both, level 1 under the sixteenth alone.
        {"1_ 2__ 3", false, "0-1", 2},
        // The second eighth ends the beat: joined only when told to.
        {"1_ 2_ 3_ 4_", false, "0-1 2-3", 2},
        {"1_ 2_{C:0,All,Connect} 3_ 4_", false, "0-3", 1},
        {"1_{C:0,All,Unconnect} 2_", false, "0 1", 2},
        // An accompaniment marker between two eighths.
        {"1_ ( 2_ )", false, "0-2", 1},
        {"1_ ( 2_ )", true, "0 2", 2},
        // A note whose underlines are hidden is joined to nothing.
        {"1_ 2_{C:0,None,Auto} 3_ 4_", false, "0 2-3", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        SCOPED_TRACE(c.bMarkersBreak);
        TCompiledScore score(VoiceDoc(c.Voice), MarkersBreak(c.bMarkersBreak));
        TNvx4SimpleBuffer& model = score.Model;
        const TQkRange line = model.Line_GetBasicIndexRange(0);
        const std::vector<TGPRectF> bars = model._UnderlineConnect_GetRectArray_Notes(line);
        EXPECT_EQ(GroupsText(model._UnderlineConnect_GetInfoArray_Notes(line)), QString::fromUtf8(c.Groups));
        EXPECT_EQ(bars.size(), c.Bars);
    }
}

TEST(SimpleBufferUnderlinesTest, ABarRunsFromTheFirstJoinedNoteToTheLast)
{
    TCompiledScore score(VoiceDoc("1__ 2__ 3__ 4__ 5_"));
    TNvx4SimpleBuffer& model = score.Model;
    const std::vector<TGPRectF> bars = model._UnderlineConnect_GetRectArray_Notes(model.Line_GetBasicIndexRange(0));
    // Bars 0, 1 and 2 are indexed below, so a wrong count must stop the test here. The order
    // matters too: the beat's level 0, its level 1, then the eighth.
    ASSERT_EQ(bars.size(), 3u);
    for (int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        const TGPRectF& bar = bars[static_cast<size_t>(level)];
        EXPECT_NEAR(bar.X, NoteUnderline(model, 0, level).X, 0.01f);
        EXPECT_NEAR(bar.GetRight(), NoteUnderline(model, 3, level).GetRight(), 0.01f);
        EXPECT_NEAR(bar.Y, NoteUnderline(model, 0, level).Y, 0.01f);
    }
    // The eighth keeps its own bar, apart from the beat before it.
    EXPECT_GT(bars[2].X, bars[0].GetRight() + 0.1f);
    // A range cut after the second note ends the bar there.
    const std::vector<TGPRectF> cut = model._UnderlineConnect_GetRectArray_Notes(TQkRange::Create(0, 2));
    // Create takes a start and a length, so the range holds basic indexes 0 and 1 and ends in
    // mid-beat: the bar must stop at note 1 although notes 2 and 3 would continue it.
    ASSERT_FALSE(cut.empty());
    EXPECT_NEAR(cut[0].GetRight(), NoteUnderline(model, 1, 0).GetRight(), 0.01f);
}

TEST(SimpleBufferUnderlinesTest, ThePageShowsOneUnbrokenBarPerBeat)
{
    TCompiledScore score(VoiceDoc("1__ 2__ 3__ 4__ 5__ 6__ 7__ 1__"));
    TNvx4SimpleBuffer& model = score.Model;
    const QImage page = DrawFirstPage(model);
    for (int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        const TGPRectF first = NoteUnderline(model, 0, level);
        const TGPRectF fourth = NoteUnderline(model, 3, level);
        const TGPRectF fifth = NoteUnderline(model, 4, level);
        const float y = first.Y + first.Height / 2;
        // The row runs through the middle of the bar and is pulled in by 0.05 at each end, which
        // keeps partly covered edge pixels out. Equal counts mean there is no blank pixel from the
        // first note to the fourth.
        const auto [beatInk, beatAll] = InkAlongRow(page, y, first.X + 0.05f, fourth.GetRight() - 0.05f);
        EXPECT_EQ(beatInk, beatAll);
        ASSERT_GT(fifth.X - fourth.GetRight(), 0.2f);
        const auto [gapInk, gapAll] = InkAlongRow(page, y, fourth.GetRight() + 0.15f, fifth.X - 0.15f);
        EXPECT_EQ(gapInk, 0) << gapAll;
    }
}

TEST(SimpleBufferUnderlinesTest, LyricUnderlinesJoinOverSyllablesOfOneBeat)
{
    // Rects counts the lines under the syllables, where "_" gives a syllable its line. In the last
    // row 我 stands alone, 二 has none, and 们 and 好 share one: two rects, although the four notes
    // form a single beat.
    struct TCase {
        const char* Voice;
        const char* Words;
        size_t Rects;
    } cases[] = {
        {"1_ 2_ 3 4", "W1(True)@1,1:{我_} {们_} 三 四", 1},
        // Under quarters each line is shorter than its note.
        {"1 2 3 4", "W1(True)@1,1:{我_} {们_} 三 四", 2},
        // A syllable without a line breaks the run.
        {"1__ 2__ 3__ 4__", "W1(True)@1,1:{我_} 二 {们_} {好_}", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TCompiledScore score(WordsDoc(c.Voice, {c.Words}));
        TNvx4SimpleBuffer& model = score.Model;
        const std::vector<TGPRectF> rects = model._UnderlineConnect_GetRectArray_Lyrics(model.Line_GetBasicIndexRange(0));
        EXPECT_EQ(rects.size(), c.Rects);
    }
    // The joined line reaches over the second syllable.
    TCompiledScore score(WordsDoc("1_ 2_ 3 4", {"W1(True)@1,1:{我_} {们_} 三 四"}));
    TNvx4SimpleBuffer& model = score.Model;
    const std::vector<TGPRectF> rects = model._UnderlineConnect_GetRectArray_Lyrics(model.Line_GetBasicIndexRange(0));
    ASSERT_EQ(rects.size(), 1u);
    // Lyrics are addressed by attach index, not basic index: the start of this range is 我, the
    // next index 们. Y grows down the page, so a larger Y puts the line beneath the syllable.
    const TQkRange lyrics = model.Lyric_GetAttachIndexRange();
    EXPECT_GT(rects[0].GetRight(), model.Attach_GetSymbol(lyrics.StartIndex + 1)->GetPos().X);
    EXPECT_GT(rects[0].Y, model.Attach_GetSymbol(lyrics.StartIndex)->GetPos().Y);
}

// ---------------------------------------------------------------------------
// Coloured display mode

namespace {

// The flag is set on what GetReferences returns; the buffer handed in is not used.
TNvx4SimpleBuffer::TRequestDocOptionsEvent ColourMode()
{
    return [](TNvx4SimpleBuffer&) { GetReferences().bHighlightedDisplayMode = true; };
}

const TrecNvx4ApplicationOptions_Page_Color& PageColors() { return GetApplicationOptions().Page.Color; }

} // namespace

TEST(SimpleBufferHighlightedModeTest, EachPartOfASystemHasItsColour)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 4 | 5 6 7 1g |] $", "3 4 5 6 | 7 1g 2g 3g |] $", ".Attachments",
                                   "Brace@@1(-1.50,-0.50) = ZhiKuoHao, Right, 40.0, []"}),
                         ColourMode());
    const TNvx4SimpleBuffer& model = score.Model;
    // The two voice lines form one system of two parts. The colour lookups below pass 2 as the
    // number of parts, so they would ask for the wrong colours if this count differed.
    ASSERT_EQ(model.System_GetPartsCount_FromSystemLineIndex(0), 2);
    for (int32_t line : {0, 1}) {
        SCOPED_TRACE(line);
        const TGPColor part = PageColors().HighlightedMode_GetColor_MultiPart(2, line);
        const TQkRange range = model.Line_GetBasicIndexRange(line);
        for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
            const TNvx4Symbol* symbol = model.Basic_GetSymbol(i);
            if (symbol->IsNote()) {
                EXPECT_EQ(symbol->GetColor(), part) << i;
            }
            if (symbol->IsBarline()) {
                EXPECT_EQ(symbol->GetColor(), PageColors().HighlightedMode_GetColor_Barline()) << i;
            }
        }
    }
    // If both parts had one colour, the loop above would pass even with the parts mixed up.
    EXPECT_NE(PageColors().HighlightedMode_GetColor_MultiPart(2, 0), PageColors().HighlightedMode_GetColor_MultiPart(2, 1));
    // Records that the loop met a brace; without it a score that lost its brace would pass
    // unchecked.
    bool bBrace = false;
    for (int32_t k = 0; k < model.Attach_GetCount(); ++k)
        if (model.Attach_IsAttachBrace(k)) {
            bBrace = true;
            EXPECT_EQ(model.Attach_GetSymbol(k)->GetColor(), PageColors().HighlightedMode_GetColor_Brace());
        }
    EXPECT_TRUE(bBrace);
    // On the page, the digits of each part carry its colour.
    const QImage page = DrawFirstPage(score.Model);
    for (int32_t line : {0, 1}) {
        SCOPED_TRACE(line);
        const TGPColor part = PageColors().HighlightedMode_GetColor_MultiPart(2, line);
        const TNvx4Symbol* note = model.Basic_GetSymbol(model.Line_GetBasicIndexRange(line).StartIndex);
        const TGPRectF box = note->GetBoundsWithPos();
        // Pixels must match the colour exactly, so blended ones at the edges of a digit do not
        // count. That is why a minimum number of matches is asked for and not a share of the box.
        int inPartColour = 0;
        for (int y = Px(box.Y); y <= Px(box.GetBottom()); ++y)
            for (int x = Px(box.X); x <= Px(box.GetRight()); ++x)
                inPartColour += page.pixel(x, y) == part ? 1 : 0;
        EXPECT_GT(inPartColour, 20);
    }
}

TEST(SimpleBufferHighlightedModeTest, AnAccompanimentPassageWinsOverTheMelodyColours)
{
    const QString doc = WordsDoc("1_ 2_ ( 3_ 4_ ) 5 |", {"W1(True)@1,1:一 二 三 四 五"});
    TCompiledScore score(doc, ColourMode());
    TNvx4SimpleBuffer& model = score.Model;
    const TGPColor accomp = PageColors().HighlightedMode_GetColor_SinglePart_AccompMelody();
    const TGPColor melody = PageColors().HighlightedMode_GetColor_Melody();
    ASSERT_NE(accomp, melody);
    // Indexes 0 and 1 are the first two notes, 2 the opening bracket, 3 and 4 the notes inside, 5
    // the closing bracket and 6 the last note: the brackets take the passage's colour too.
    const TGPColor expected[] = {melody, melody, accomp, accomp, accomp, accomp, melody};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(model.Basic_GetSymbol(i)->GetColor(), expected[i]) << i;
    EXPECT_EQ(model.Basic_GetSymbol(7)->GetColor(), PageColors().HighlightedMode_GetColor_Barline());
    // The passage's lyrics take its colour; the others, of the first verse, the lyric colour.
    const TQkRange lyrics = model.Lyric_GetAttachIndexRange();
    // Syllables skip the brackets: 三, at offset 2, belongs to the note with basic index 3, the
    // first of the passage.
    EXPECT_EQ(model.Attach_GetSymbol(lyrics.StartIndex + 2)->GetColor(), accomp);
    EXPECT_EQ(model.Attach_GetSymbol(lyrics.StartIndex)->GetColor(), PageColors().HighlightedMode_GetColor(setLyric));
    // Without the mode nothing is recoloured.
    TCompiledScore plain(doc);
    EXPECT_EQ(plain.Model.Basic_GetSymbol(2)->GetColor(), PageColors().NonHighlightedMode_GetColor_ForeGnd());
}

TEST(SimpleBufferHighlightedModeTest, UnderlinesStopAtThePassageEndsInTheColourMode)
{
    // The marker does not break underlines: only the colour mode cuts there.
    for (bool bColour : {false, true}) {
        SCOPED_TRACE(bColour);
        TCompiledScore score(VoiceDoc("1_ ( 2_ 3 ) |"), [bColour](TNvx4SimpleBuffer&) {
            GetDocOptions().Param_Accomp.bAccompMarkerBreakUnderline = false;
            GetReferences().bHighlightedDisplayMode = bColour;
        });
        TNvx4SimpleBuffer& model = score.Model;
        const QImage page = DrawFirstPage(model);
        const TGPRectF first = NoteUnderline(model, 0, 0);
        const TGPRectF second = NoteUnderline(model, 2, 0);
        // The strip starts 0.15 after the first note's own line and ends 0.15 before the second's,
        // so it measures the joint and not the notes' lines. The second note has index 2 because
        // the bracket takes 1.
        const auto [ink, all] =
            InkAlongRow(page, first.Y + first.Height / 2, first.GetRight() + 0.15f, second.X - 0.15f);
        if (bColour) {
            EXPECT_EQ(ink, 0);
        } else {
            EXPECT_EQ(ink, all);
        }
    }
}
