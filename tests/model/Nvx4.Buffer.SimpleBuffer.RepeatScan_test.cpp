// The repeat signs of compiled songs and the play orders they give. Most
// measures hold three notes and a barline, so that a mark hung on a
// measure's first note belongs to its start and one on its last note to its
// end; "@@n" hangs an attachment on basic index n - 1.

#include "BracedScoreSupport.h"
#include "ModelTestSupport.h"
#include "PlayOrderTestSupport.h"

#include "Nvx4.Basic.AppOptions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using TSigns = std::vector<std::pair<int32_t, TNvx5RepeatSymbolType>>;

// The song's signs, sorted.
TSigns SortedSigns(const TNvx4SimpleBuffer& AModel, int32_t ASong = 0)
{
    TrecNvx5RepeatSymbolArray array = AModel.Song_ScanRepeatSymbol(ASong);
    array.Sort();
    TSigns signs;
    for (const TrecNvx5RepeatSymbol& s : array.Value)
        signs.emplace_back(s.SystemMeasure, s.AType);
    return signs;
}

TRanges PlayOrder(const QString& ADoc, int32_t ASong = 0)
{
    TCompiledScore score(ADoc);
    return RangesOf(score.Model.Song_GetRepeatRangeArray(ASong));
}

// Four measures of "1 2 3 |": the first notes are basic indexes 0, 4, 8, 12.
constexpr const char* FourBars = "1 2 3 | 1 2 3 | 1 2 3 | 1 2 3 |";
constexpr const char* FiveBars = "1 2 3 | 1 2 3 | 1 2 3 | 1 2 3 | 1 2 3 |";

} // namespace

TEST(SimpleBufferRepeatScanTest, SignsArePlacedOnTheSystemMeasuresTheyBelongTo)
{
    struct TCase {
        const char* Name;
        QString Doc;
        TSigns Signs;
    };
    const TCase cases[] = {
        {"a repeat-both barline ends one measure and starts the next", VoiceDoc("1 2 3 :|: 4 5 6 |"),
         {{0, rstRepeatEnd}, {1, rstRepeatStart}}},
        {"voltas of the voice start and end with their measures", VoiceDoc("|: 1 |[1. 2 :|[2. 3 |]"),
         {{0, rstRepeatStart}, {1, rstRepeatEnd}, {1, rstFangZiStart}, {1, rstFangZiEnd}, {2, rstFangZiStart},
          {2, rstFangZiEnd}}},
        // Line 1 starts at basic index 9.
        {"a D.C. left of a line's first measure ends the line before",
         ScoreDoc({".Voice", "1 2 3 | 1 2 3 | $ 1 2 3 | 1 2 3 |", ".Attachments", "Often@@10(-2,0) = Repeat-DC, {}"}),
         {{1, rstDC}}},
        {"on the first line it stays on the first measure",
         ScoreDoc({".Voice", "1 2 3 | 1 2 3 | $ 1 2 3 | 1 2 3 |", ".Attachments", "Often@@1(-2,0) = Repeat-DC, {}"}),
         {{0, rstDC}}},
        {"a segno right of a line's last measure starts the next line",
         ScoreDoc({".Voice", "1 2 3 | 1 2 3 | $ 1 2 3 | 1 2 3 |", ".Attachments", "Often@@7(1,0) = Repeat-Segno, {}"}),
         {{2, rstSegno}}},
        {"an attached volta", ScoreDoc({".Voice", FourBars, ".Attachments", "FangZi@@5(0,-2.89) = Full,20,1."}),
         {{1, rstFangZiStart}, {1, rstFangZiEnd}}},
        {"D.S. and segno marks for two passes",
         ScoreDoc({".Voice", FourBars, ".Attachments", "Often@@5(0,0) = Segno12, {}", "Often@@15(0,0) = DS12, {}",
                   "Often@@11(0,0) = DS2, {}"}),
         {{1, rstSegno1}, {1, rstSegno2}, {2, rstDS2}}},
        {"one coda mark says nothing", ScoreDoc({".Voice", FourBars, ".Attachments", "Often@@5(0,0) = Repeat-Coda, {}"}),
         {}},
        {"of three coda marks the first two make the pair",
         ScoreDoc({".Voice", FourBars, ".Attachments", "Often@@15(0,0) = Repeat-Coda, {}",
                   "Often@@5(0,0) = Repeat-Coda, {}", "Often@@11(0,0) = Repeat-Coda, {}"}),
         {{1, rstCodaStart}, {2, rstCodaEnd}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(c.Doc);
        EXPECT_EQ(SortedSigns(score.Model), c.Signs);
    }
}

TEST(SimpleBufferRepeatScanTest, OnlyTheFirstPartOfASystemIsScanned)
{
    // The first part is line 0 (basic 0..4), the second line 1 (basic 5..8); repeat dots
    // on the brace's symbol start the system.
    TBracedScore braced("1 2 3 | $ 1 2 3 :|");
    TCompiledScore score(braced.Doc({braced.Brace(0, 0, 1), QStringLiteral("Often@@3(0,0) = Repeat-DC, {}"),
                                     QStringLiteral("Often@@8(0,0) = Repeat-Fine, {}"),
                                     QStringLiteral("Extend@@1(-0.5,0) = {\\xf02c}")}));
    ASSERT_EQ(score.Model.System_GetPartsCount_FromSystemLineIndex(0), 2);
    EXPECT_EQ(SortedSigns(score.Model), (TSigns{{0, rstDC}, {0, rstRepeatStart}}));
}

TEST(SimpleBufferRepeatScanTest, TheScannedRangeRunsFromTheFirstToTheLastMeasureWithANote)
{
    // The text's measure holds no note; the hidden rest measure at the end is left out.
    TCompiledScore score(VoiceDoc("\"abc\" | 1 | 2 :| 3 | 0{C:0,None} |{C:0,None}"));
    const TrecNvx5RepeatSymbolArray signs = score.Model.Song_ScanRepeatSymbol(0);
    EXPECT_EQ(signs.SystemMeasureRange, TQkRange::Create2(1, 3));
    TCompiledScore empty(VoiceDoc("\"abc\" |"));
    EXPECT_TRUE(empty.Model.Song_ScanRepeatSymbol(0).IsInvalid());
    EXPECT_TRUE(score.Model.Song_ScanRepeatSymbol(5).IsInvalid());
}

TEST(SimpleBufferRepeatScanTest, TheSongIsPlayedInTheOrderItsSignsSay)
{
    struct TCase {
        const char* Name;
        QString Doc;
        TRanges Order;
    };
    const TCase cases[] = {
        {"|: A :| with three verses under A",
         ScoreDoc({".Voice", "|: 1 2 :|", ".Words", "W1@@2:a b", "W2@@2:c d", "W3@@2:e f"}),
         {{0, 0}, {0, 0}, {0, 0}}},
        {"|: A :| with one verse", ScoreDoc({".Voice", "|: 1 2 :|", ".Words", "W1@@2:a b"}), {{0, 0}, {0, 0}}},
        {"|: A [1. B :| [2. C | D: D is an unnumbered ending", VoiceDoc("|: 1 |[1. 2 :|[2. 3 |] 4 |]"),
         {{0, 1}, {0, 0}, {2, 3}}},
        {"|: A [1. B :| C D: the added final volta is the second", VoiceDoc("|: 1 |[1. 2 :| 3 | 4 |"),
         {{0, 1}, {0, 0}, {2, 3}}},
        {"|: A [1.2. B :| [3. C", VoiceDoc("|: 1 |[1.2. 2 :|[3. 3 |]"), {{0, 1}, {0, 1}, {0, 0}, {2, 2}}},
        {"voltas 1., 2., 1., 2. nest", VoiceDoc("|: 1 |[1. 2 :|[2. 3 ||[1. 4 :|[2. 5 |]"),
         {{0, 1}, {0, 0}, {2, 3}, {2, 2}, {4, 4}}},
        {"Fine in m3, D.C. in m4",
         ScoreDoc({".Voice", FourBars, ".Attachments", "Often@@11(0,0) = Repeat-Fine, {}",
                   "Often@@15(0,0) = Repeat-DC, {}"}),
         {{0, 3}, {0, 2}}},
        {"segno in m2, D.S. in m4",
         ScoreDoc({".Voice", FourBars, ".Attachments", "Often@@5(0,0) = Repeat-Segno, {}",
                   "Often@@15(0,0) = Repeat-DS, {}"}),
         {{0, 3}, {1, 3}}},
        {"D.C. in the last measure of a song with voltas",
         ScoreDoc({".Voice", "|: 1 2 3 |[1. 1 2 3 :|[2. 1 2 3 |]", ".Attachments", "Often@@12(0,0) = Repeat-DC, {}"}),
         {{0, 1}, {0, 0}, {2, 2}, {0, 1}, {0, 0}, {2, 2}}},
        {"D.C. with two coda marks inside the jump",
         ScoreDoc({".Voice", FiveBars, ".Attachments", "Often@@5(0,0) = Repeat-Coda, {}",
                   "Often@@11(0,0) = Repeat-Coda, {}", "Often@@19(0,0) = Repeat-DC, {}"}),
         {{0, 4}, {0, 0}, {3, 4}}},
        {"D.S. without segno after |: A :|",
         ScoreDoc({".Voice", "|: 1 2 3 :| 1 2 3 | 1 2 3 |", ".Attachments", "Often@@12(0,0) = Repeat-DS, {}"}),
         {{0, 0}, {0, 2}}},
        {"a repeat end without start, the first measure empty", VoiceDoc("\"abc\" | 1 | 2 :| 3 |"),
         {{1, 2}, {1, 3}}},
        {"no signs", VoiceDoc("1 | 2 | 3 |"), {{0, 2}}},
        {"a second repeat end after a closed repeat plays once", VoiceDoc("|: 1 :| 2 :| 3 |"),
         {{0, 0}, {0, 2}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PlayOrder(c.Doc), c.Order);
    }
}

TEST(SimpleBufferRepeatScanTest, EverySongHasItsOwnOrderInDocumentMeasures)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 | 2 | $(False,0,1,False,False,True)", "|: 3 | 4 :| 5 |"}));
    ASSERT_EQ(score.Model.SectionInfo_GetCount(), 2);
    EXPECT_EQ(RangesOf(score.Model.Song_GetRepeatRangeArray(0)), (TRanges{{0, 1}}));
    EXPECT_EQ(RangesOf(score.Model.Song_GetRepeatRangeArray(1)), (TRanges{{2, 3}, {2, 4}}));
    TrecNvx5RepeatRangeArray played;
    EXPECT_TRUE(score.Model.Melody_MakeBuffer_GetRepeatInfo_New(1, played));
    EXPECT_EQ(RangesOf(played), (TRanges{{2, 3}, {2, 4}}));
    EXPECT_FALSE(score.Model.Melody_MakeBuffer_GetRepeatInfo_New(7, played));
    EXPECT_TRUE(played.RangeArray.empty());
}

TEST(SimpleBufferRepeatScanTest, TheVersesUnderMeasuresAreThoseWithASyllableThere)
{
    // Verse 1 on measures 0 and 1, verse 2 on measure 2 alone, verse 3 from
    // measure 1 to the end.
    TCompiledScore score(ScoreDoc({".Voice", "1 2 | 3 4 | 5 6 | 7 8 |", ".Words", "W1@@1:a b c d", "W2@@7:e f",
                                   "W3@@4:g h i j k l"}));
    const TNvx4SimpleBuffer& model = score.Model;
    struct TCase {
        TQkRange Range;
        int32_t Verses;
    };
    const TCase cases[] = {{TQkRange::Create2(0, 0), 1}, {TQkRange::Create2(0, 3), 3}, {TQkRange::Create2(2, 2), 2},
                           {TQkRange::Create2(3, 3), 1}, {TQkRange::Invalid(), 0}, {TQkRange::Create2(9, 9), 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Range.StartIndex);
        EXPECT_EQ(model.GetLyricVerseCountFromSystemMeasureRange(c.Range), c.Verses);
    }
}

TEST(SimpleBufferRepeatScanTest, TheEmphasisColoursTheSymbolOfEachSignOfTheCaretSong)
{
    TCompileGlobalsScope globals;
    TrecNvx4References_SongBarNumberView& view = GetReferences().SongBarNumberView;
    const TrecNvx4References_SongBarNumberView saved = view;
    const QString doc = ScoreDoc({".Voice", "|: 1 2 3 :| 1 2 3 |", ".Attachments", "Often@@8(0,0) = Repeat-DC, {}",
                                  "Often@@6(0,0) = HuanQi, {}"});
    const auto colours = [&](bool bEmphasis) {
        view.bHighlightRepeatSymbols = bEmphasis;
        TNvx4ABCBuffer buffer(doc);
        TNvx4SimpleBuffer model(buffer);
        const auto colour = [&](const TNvx4Symbol* ASymbol) { return ASymbol ? ASymbol->GetColor() : 0u; };
        // The two barlines, the D.C. and the breath mark.
        return std::vector<TGPColor>{colour(model.Basic_GetSymbol(0)), colour(model.Basic_GetSymbol(4)),
                                     colour(model.Attach_GetSymbol(0)), colour(model.Attach_GetSymbol(1)),
                                     colour(model.Basic_GetSymbol(5))};
    };
    const std::vector<TGPColor> plain = colours(false);
    const std::vector<TGPColor> emphasised = colours(true);
    view = saved;
    const TGPColor magenta = 0xFFFF00FFu;
    EXPECT_EQ(emphasised, (std::vector<TGPColor>{magenta, magenta, magenta, plain[3], plain[4]}));
    EXPECT_NE(plain[0], magenta);
}
