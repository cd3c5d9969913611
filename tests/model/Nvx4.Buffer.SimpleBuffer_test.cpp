/*
 * Compiles small score texts into TNvx4SimpleBuffer models and checks what comes out: basic
 * symbols, the symbols attached to them, page items, layout figures and lookups. Most tests hand a
 * text to TCompiledScore, which exposes the parsed document as Buffer and the result as Model; its
 * optional callback runs during the build, before the voice is turned into symbols, and is where a
 * test changes document options. Tests that care about lifetimes build the TNvx4ABCBuffer and the
 * model themselves, inside drawing scopes. Some tests add attached symbols to a finished model
 * through TNvx4SimpleBufferTestAccess. Document options, application options, the fine timer, the
 * current duration-group table and the installed services are reached through global functions, so
 * the order of changing them and building a model matters.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "MyUtils.FineTimer.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Note.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Absolute tolerance for lengths that a test works out with its own float sums, which may round
// differently from the sums in the layout.
constexpr float Eps = 1e-4f;

// ---------------------------------------------------------------------------
// What an empty document builds

TEST(SimpleBufferBuildTest, VoiceWithoutSymbolsBuildsAnEmptyModel)
{
    TCompiledScore score(ScoreDoc({".Voice", ".Words", "W1:", ".Attachments", ".Page"}));
    const TNvx4SimpleBuffer& model = score.Model;
    // Emptiness alone proves little, because a failed build also leaves an empty model. This flag
    // tells the two cases apart.
    EXPECT_FALSE(model.GetBuildFailed());
    EXPECT_TRUE(model.Basic_IsEmpty());
    EXPECT_TRUE(model.IsEmpty_Attach());
    EXPECT_EQ(model.PageBuffer_GetCount(), 0);
    EXPECT_TRUE(model.Layout().SectionInfoArray.empty());
    EXPECT_TRUE(model.Layout().MeasureInfoArray.empty());
    EXPECT_TRUE(model.Layout().LineInfoArray.empty());
    EXPECT_TRUE(model.Layout().PageInfoArray.empty());
    // No title texts: the first line may start at the top margin.
    EXPECT_FALSE(model.Layout().bWithTitleBlock);
    EXPECT_FLOAT_EQ(model.Layout().FirstLineTop_Min, GetDocOptions().Param_Paper.MarginTop);
    EXPECT_EQ(model.Play().BasicBufferIndexOfPlayingNote, -1);
    EXPECT_TRUE(model.InternalStatus.IsEmpty_SelectionAndHighlight());
}

TEST(SimpleBufferBuildTest, FixedTitleHeightPlacesTheFirstLineWithoutATitle)
{
    // The height has to be set in the callback, since the layout has already used the options once
    // the constructor returns. The fixed 30 counts even though there is no title text, so
    // bWithTitleBlock stays false while the first line still moves down by 30 plus the gap.
    TCompiledScore score(VoiceDoc("1 2"), [](TNvx4SimpleBuffer&) { GetDocOptions().TitleBlock_HeightForLayout = 30; });
    const TrecNvx4DocOptions& options = GetDocOptions();
    EXPECT_FALSE(score.Model.Layout().bWithTitleBlock);
    EXPECT_NEAR(score.Model.Layout().FirstLineTop_Min,
                options.Param_Paper.MarginTop + 30 +
                    options.Param_VertSpacing.GapCoef_TitleBlock_Score * GetNormalDigitSize().Height,
                Eps);
}

// ---------------------------------------------------------------------------
// Basic symbols and their articulations

TEST(SimpleBufferBuildTest, VoiceRecordsBecomeBasicSymbolsThatKnowWhereTheyCameFrom)
{
    // Three records give three symbols: the bracketed chord counts as one note symbol, not as
    // three.
    TCompiledScore score(VoiceDoc("1 2_ [135]"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Basic_GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TNvx4Symbol* symbol = model.Basic_GetSymbol(i);
        ASSERT_TRUE(symbol);
        EXPECT_TRUE(symbol->IsNote());
        EXPECT_FALSE(symbol->GetNeedUpdate());
        EXPECT_TRUE(symbol->CalcInfo.SymbolBufferIndex.IsBasic());
        // With nothing but voice records in the document, the position in the model and the
        // position in the voice section are the same number, so a symbol can be traced back to its
        // text by index.
        EXPECT_EQ(symbol->CalcInfo.SymbolBufferIndex.BufferInex, i);
        EXPECT_EQ(symbol->CalcInfo.SymbolABCTextInfo.aType, spwabtSectionVoice);
        EXPECT_EQ(symbol->CalcInfo.SymbolABCTextInfo.SectionVoice_BufferIndex(), i);
        EXPECT_EQ(symbol->CalcInfo.Bounds_Self.Layout, symbol->GetBounds());
        // The layout measures without paths: both rectangles are the
        // layout bounds, and the ink drawn later stays inside them.
        EXPECT_FALSE(symbol->GetElementsBuilt());
        EXPECT_EQ(symbol->CalcInfo.Bounds_Self.Black, symbol->GetBounds());
        // Asking for the black box builds the paths, so this has to stay after the check that they
        // are not built yet.
        EXPECT_TRUE(symbol->GetBounds().Contains(symbol->GetBlackBox()));
        // The layout's first step took in the total bounds.
        EXPECT_EQ(symbol->CalcInfo.Bounds_Total.Layout, symbol->GetBounds());
        // The index stored in a symbol must lead back to that same object, not to an equal one.
        EXPECT_EQ(model.GetSymbolFromSymbolBufferIndex(symbol->CalcInfo.SymbolBufferIndex), symbol);
    }
    // The voice is one song.
    ASSERT_EQ(model.SectionInfo_GetCount(), 1);
    // Create takes a start and a length, so (0, 3) covers basic indexes 0 to 2 and index 3 below
    // is already outside. Create2, used further down, takes a start and an inclusive end.
    EXPECT_EQ(model.Layout().SectionInfoArray[0].BasicIndexRange, TQkRange::Create(0, 3));
    EXPECT_EQ(model.SectionInfo_IndexOf_FromBasicIndex(2), 0);
    EXPECT_EQ(model.SectionInfo_IndexOf_FromBasicIndex(3), -1);
    // Lookups outside the buffer answer with a null pointer, sbstNone or -1, so callers can test
    // the result instead of checking the range first.
    EXPECT_EQ(model.Basic_GetSymbol(3), nullptr);
    EXPECT_EQ(model.Basic_GetSymbolType(-1), sbstNone);
}

// The paths wait until a symbol is drawn; built later, even when the target
// of the compile has gone, they are the paths an eager build makes.
TEST(SimpleBufferBuildTest, PathsBuiltWhenFirstNeededMatchThoseBuiltAtOnce)
{
    // Declared first so that it is destroyed last. The late model is declared after the document
    // buffer it was built from, and therefore goes before it.
    TDrawingGlobalsScope globals;
    const QString text = VoiceDoc("1 #2_ [135] | {DunYin}5. 3/4 0 :|");
    std::vector<TGPRectF> eager;
    std::unique_ptr<TNvx4ABCBuffer> buffer;
    std::unique_ptr<TNvx4SimpleBuffer> late;
    {
        // The drawing target lives only in this inner block. Both models are built while it
        // exists, but only the first has its black boxes read here, which forces its paths to be
        // built.
        TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
        buffer = std::make_unique<TNvx4ABCBuffer>(text);
        TNvx4SimpleBuffer model(*buffer);
        for (int32_t i = 0; i < model.Basic_GetCount(); ++i)
            eager.push_back(model.Basic_GetSymbol(i)->GetBlackBox());
        late = std::make_unique<TNvx4SimpleBuffer>(*buffer);
    }
    // Without this check the loop could pass with a target still in place and would prove nothing
    // about building paths late.
    ASSERT_FALSE(DestGraphics_Get());
    ASSERT_EQ(late->Basic_GetCount(), static_cast<int32_t>(eager.size()));
    for (int32_t i = 0; i < late->Basic_GetCount(); ++i) {
        SCOPED_TRACE(i);
        const TNvx4Symbol& symbol = *late->Basic_GetSymbol(i);
        EXPECT_FALSE(symbol.GetElementsBuilt());
        // This call is what triggers the building, so the flag must be false on the line before it
        // and true on the line after it. Swapping the checks would break the test.
        EXPECT_EQ(symbol.GetBlackBox(), eager[static_cast<size_t>(i)]);
        EXPECT_TRUE(symbol.GetElementsBuilt());
        EXPECT_GT(symbol.ElementsCount(), 0);
    }
}

TEST(SimpleBufferBuildTest, NewEmptyDocumentHoldsOneReturn)
{
    TCompiledScore score(VoiceDoc("$"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Basic_GetCount(), 1);
    const TNvx4Symbol* symbol = model.Basic_GetSymbol(0);
    EXPECT_TRUE(symbol->IsReturn());
    EXPECT_EQ(symbol->CalcInfo.SymbolBufferIndex.BufferInex, 0);
    EXPECT_EQ(symbol->CalcInfo.SymbolABCTextInfo.aType, spwabtSectionVoice);
    EXPECT_EQ(symbol->CalcInfo.SymbolABCTextInfo.SectionVoice_BufferIndex(), 0);
    // A return takes up a fixed height above the baseline in the layout.
    EXPECT_NEAR(symbol->CalcInfo.Bounds_Total.Layout.Height, 0.8f * GetNormalDigitSize().Height, Eps);
    ASSERT_EQ(model.SectionInfo_GetCount(), 1);
    EXPECT_EQ(model.Layout().SectionInfoArray[0].BasicIndexRange, TQkRange::Create(0, 1));
}

TEST(SimpleBufferBuildTest, EveryBasicKindOfTheVoiceBecomesItsSymbol)
{
    // Eight tokens give eight symbols. Each parenthesis becomes an accompaniment marker of its
    // own, so the pair around the 2 sits at indexes 3 and 5 with the note at 4.
    TCompiledScore score(VoiceDoc("3/4 1 | ( 2 ) $ 5"));
    const TNvx4SimpleBuffer& model = score.Model;
    const TNvx4SymbolType kinds[] = {sbstMeter,        sbstNote, sbstBarline, sbstAccompMarker,
                                     sbstNote,         sbstAccompMarker, sbstReturn, sbstNote};
    ASSERT_EQ(model.Basic_GetCount(), static_cast<int32_t>(std::size(kinds)));
    for (int32_t i = 0; i < model.Basic_GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.Basic_GetSymbolType(i), kinds[i]);
        EXPECT_EQ(model.Basic_GetSymbol(i)->CalcInfo.SymbolABCTextInfo.SectionVoice_BufferIndex(), i);
        EXPECT_FALSE(model.Basic_GetSymbol(i)->GetNeedUpdate());
    }
    // A plain return does not start a new song.
    EXPECT_EQ(model.SectionInfo_GetCount(), 1);
}

TEST(SimpleBufferBuildTest, ReturnsThatStartANewSongCutTheVoiceIntoSongs)
{
    // The voice lines join into one run of indexes: notes 0 and 1, the cutting return at 2, notes
    // 3 and 4, a plain return at 5 and a note at 6. The cutting return belongs to the song it
    // ends, so the songs are 0 to 2 and 3 to 6.
    TCompiledScore score(ScoreDoc({".Voice", "1 2 $(False,0,1,False,False,True)", "3 4 $", "5",
                                   ".Words", "W1@@2:a b c d", "W2@@4:e f"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Basic_GetCount(), 7);
    ASSERT_EQ(model.SectionInfo_GetCount(), 2);
    EXPECT_EQ(model.Layout().SectionInfoArray[0].BasicIndexRange, TQkRange::Create2(0, 2));
    EXPECT_EQ(model.Layout().SectionInfoArray[1].BasicIndexRange, TQkRange::Create2(3, 6));
    EXPECT_EQ(model.SectionInfo_IndexOf_FromBasicIndex(2), 0);
    EXPECT_EQ(model.SectionInfo_IndexOf_FromBasicIndex(6), 1);
    // A verse ends where its song ends; one starting in the second song goes on.
    const auto& verses = score.Buffer.Section_Lyrics.VerseBuffer;
    // W1 starts at @@2, which is basic index 1. Its "a" lands there and "b c d" would have to
    // cross the return at 2, so they are dropped and the verse owns one attached symbol. W2 starts
    // at basic index 3 and owns attached symbols 1 and 2.
    EXPECT_EQ(verses[0].AttachIndexRange, TQkRange::Create(0, 1));
    EXPECT_EQ(verses[1].AttachIndexRange, TQkRange::Create(1, 2));
    EXPECT_EQ(model.Attach_GetBasicIndex(1), 3);
    EXPECT_EQ(model.Attach_GetBasicIndex(2), 4);
}

TEST(SimpleBufferBuildTest, ArticulationsStackUpwardsFromTheNotesDigits)
{
    TCompiledScore score(VoiceDoc("2 {DunYin,ZhongYin,YanYin}1"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Attach_GetCount(), 3);
    const auto* note = Symbol_As<TNvx4SymbolNote>(model.Basic_GetSymbol(1));
    ASSERT_TRUE(note);
    const TrecNvx4CalcInfo_AttachmentsInfo& attachments = note->BasicInfo().AttachmentsInfo;
    EXPECT_EQ(attachments.AttachIndexArray.Articulations, (std::vector<int32_t>{0, 1, 2}));

    const float gap = GetDocOptions().ArticulationPosCoefY * GetNormalDigitSize().Height;
    // Same order as in the text, because attached symbols are numbered in the order the marks are
    // written and the first one sits nearest the digit.
    const TNvx4Articulation marks[] = {mfsaDunYin, mfsaZhongYin, mfsaYanYin};
    // Y grows downwards, so going up means subtracting heights. The first mark is measured from
    // the top of the note's basic bounds, not from the baseline.
    float expected = gap + note->GetBasicBounds().Y;
    TGPRectF layout;
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto* mark = Symbol_As<TNvx4SymbolArticulation>(model.Attach_GetSymbol(k));
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->GetArticulation(), marks[k]);
        EXPECT_EQ(model.Attach_GetBasicIndex(k), 1);
        // An articulation hangs on a single note, so it has no second basic index, unlike an arc.
        EXPECT_EQ(model.Attach_GetBasicIndex2(k), -1);
        EXPECT_NEAR(model.Attach_GetOffset(k).Y, expected, Eps);
        EXPECT_EQ(mark->CalcInfo.InfoWhenAsAttachSymbol.SourceIndex, 1);
        EXPECT_EQ(mark->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx.Y, model.Attach_GetOffset(k).Y);
        // Each one starts at the previous one's top, one gap higher.
        expected = gap + expected - mark->GetBounds().Height;
        // Collects the union of the marks' bounds, each moved to its offset. The note keeps this
        // same union for its articulations, and it is compared after the loop.
        RectF_AddRect(layout, RectF_OffsetByPoint(mark->GetBounds(), model.Attach_GetOffset(k)), false, false);
    }
    EXPECT_TRUE(RectF_SameWith(attachments.Bounds.Articulations.Layout, layout, Eps));
    // The note before carries none.
    EXPECT_TRUE(model.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.AttachIndexArray.Articulations.empty());
}

TEST(SimpleBufferBuildTest, HiddenNoteHidesItsArticulationsButNotItsLyrics)
{
    // Five attached symbols are expected: two marks on the hidden note, one mark on the second
    // note, and the syllables "a" and "b" on basic indexes 0 and 1.
    TCompiledScore score(ScoreDoc({".Voice", "{DunYin,ZhongYin}1{C:0,None} {DunYin}2", ".Words", "W1@@1:a b"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Basic_GetCount(), 2);
    ASSERT_TRUE(model.Basic_GetSymbol(0)->GetHided());
    ASSERT_EQ(model.Attach_GetCount(), 5);
    for (int32_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // The syllable "a" also hangs on basic index 0, so the index alone is not enough. Only the
        // two articulations there may be hidden.
        const bool bOnHiddenNote = model.Attach_GetBasicIndex(k) == 0 && model.Attach_GetSymbol(k)->IsArticulation();
        EXPECT_EQ(model.Attach_GetSymbol(k)->GetHideLevel(), bOnHiddenNote ? shlAll : shlNone);
        EXPECT_EQ(model.Attach_GetSymbol(k)->GetHided(), bOnHiddenNote);
    }
}

// ---------------------------------------------------------------------------
// Options, the request event and failure

TEST(SimpleBufferBuildTest, RequestEventAdjustsTheOptionsBeforeTheVoiceIsBuilt)
{
    const TNvx4SimpleBuffer* sender = nullptr;
    TCompiledScore score(VoiceDoc("{DunYin}1"), [&](TNvx4SimpleBuffer& AModel) {
        sender = &AModel;
        GetDocOptions().ArticulationPosCoefY = -2.0f;
    });
    // The callback sees the very object that ends up in score.Model. A pointer kept from the event
    // stays good only because the model is built in place and not copied or moved afterwards.
    EXPECT_EQ(sender, &score.Model);
    const auto* note = Symbol_As<TNvx4SymbolNote>(score.Model.Basic_GetSymbol(0));
    ASSERT_TRUE(note);
    // An offset that follows the new coefficient proves the event comes before the articulations
    // are placed.
    EXPECT_NEAR(score.Model.Attach_GetOffset(0).Y, -2.0f * GetNormalDigitSize().Height + note->GetBasicBounds().Y, Eps);
}

TEST(SimpleBufferBuildTest, AFailingStepLeavesAnEmptyModel)
{
    const QString text = VoiceDoc("1 2 3");
    // The exception does not leave the constructor. The build catches it and reports it through
    // GetBuildFailed, so code that creates a model has to look at that flag and cannot rely on a
    // throw.
    TCompiledScore score(text, [](TNvx4SimpleBuffer&) { throw std::runtime_error("options"); });
    EXPECT_TRUE(score.Model.GetBuildFailed());
    EXPECT_TRUE(score.Model.Basic_IsEmpty());
    EXPECT_TRUE(score.Model.Layout().SectionInfoArray.empty());
    // The borrowed document buffer is untouched.
    EXPECT_EQ(score.Buffer.GetABCText(), text);
    EXPECT_EQ(score.Buffer.Section_Voice.GetCount(), 3);
}

// ---------------------------------------------------------------------------
// Lyric verses

TEST(SimpleBufferBuildTest, VersesStartWhereTheirLocationAndThePreviousVerseSay)
{
    // W1 asks for position 9 of six notes and gets none. W3 puts c on 0 and d on 1; the slash
    // after d skips note 2, so e lands on 3. W4 counts on from 3, and its own slash skips 4, so g
    // lands on 5.
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 4 5 6", ".Words", "W1@@9:a", "W2/:b", "W3(True)@@1:c d/ e",
                                   "W4/:g"}));
    const TNvx4SimpleBuffer& model = score.Model;
    const TrecNvx4ABCParseInfo_Section_Lyrics& lyrics = score.Buffer.Section_Lyrics;
    ASSERT_EQ(lyrics.GetBufferItemCount(), 4);
    struct TCase {
        const char* Verse;
        int32_t FromBasicIndex;
        std::vector<int32_t> Notes;
    };
    // A verse on no note makes nothing; the next verse then has no note to
    // count from, so its relative location resolves to nothing either; an
    // absolute location still resolves (@@1 is basic index 0). Each syllable
    // moves on by its skip marks, and a relative verse counts from the note
    // where the verse before it ended.
    const TCase cases[] = {{"@@9", -1, {}}, {"relative", -1, {}}, {"@@1", 0, {0, 1, 3}}, {"after it", 5, {5}}};
    // Offsets go by verse number, not by the verses that made syllables: W4 stands three spacings
    // down although W1 and W2 are empty. All six notes are measured against the first line.
    const float lineSpacing = GetDocOptions().GetLyricTextLineTotalSpacing();
    for (int32_t v = 0; v < 4; ++v) {
        SCOPED_TRACE(cases[v].Verse);
        const TrecNvx4ABCParseInfo_Lyrics_Verse& verse = lyrics.VerseBuffer[v];
        EXPECT_EQ(verse.FromBasicIndex, cases[v].FromBasicIndex);
        std::vector<int32_t> notes;
        for (int32_t k = verse.AttachIndexRange.StartIndex; k <= verse.AttachIndexRange.GetEndIndex(); ++k) {
            SCOPED_TRACE(k);
            const auto* lyric = Symbol_As<TNvx4SymbolLyric>(model.Attach_GetSymbol(k));
            ASSERT_TRUE(lyric);
            const int32_t item = k - verse.AttachIndexRange.StartIndex;
            notes.push_back(model.Attach_GetBasicIndex(k));
            EXPECT_EQ(lyric->CalcInfo.SymbolBufferIndex.BufferInex, k);
            EXPECT_EQ(lyric->CalcInfo.SymbolABCTextInfo.aType, spwabtSectionLyrics);
            EXPECT_EQ(lyric->CalcInfo.SymbolABCTextInfo.SectionLyrics_VerseBufferIndex(), v);
            // This position counts syllables inside the verse, while v and k number the verse and
            // the attached symbol. For "g" they are 0, 3 and 3.
            EXPECT_EQ(lyric->CalcInfo.SymbolABCTextInfo.SectionLyrics_VerseBufferPos, item);
            EXPECT_EQ(lyric->CalcInfo.bIsLyricVerseStart, item == 0);
            // Its verse lines below its line's first lyric line.
            EXPECT_NEAR(model.Attach_GetOffset(k).Y,
                        static_cast<float>(v) * lineSpacing + model.Layout().LineInfoArray[0].VertOffset_FirstLyricLine,
                        Eps);
            // The verse number stands before the first syllable alone.
            EXPECT_EQ(lyric->SymbolRec.VerseNumberText, v == 2 && item == 0 ? QStringLiteral("3.") : QString());
        }
        EXPECT_EQ(notes, cases[v].Notes);
        // A verse that placed no syllable keeps an invalid range, so code walking a verse's
        // attached symbols has to expect that.
        EXPECT_EQ(verse.AttachIndexRange.IsValid(), !cases[v].Notes.empty());
    }
    // Attached symbols run on across verses, and the empty verses use up no numbers: c, d, e and g
    // are 0 to 3, so the note under d lists 1.
    EXPECT_EQ(model.Basic_GetSymbol(1)->BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics, std::vector<int32_t>{1});
    // The total includes the two verses that made no syllables.
    EXPECT_EQ(lyrics.CalcInfo.TotalVerseCount, 4);
}

TEST(SimpleBufferBuildTest, ALongVerseEndsWhereItsSongOrTheScoreEnds)
{
    // Two songs: notes 0 to 13 and a return that starts the next song, then
    // notes 15 to 23.
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 4 5 6 7 1 2 3 4 5 6 7 $(False,0,1,False,False,True)",
                                   "1 2 3 4 5 6 7 1 2", ".Words", "W1@@1:a b c/ d e f g h i j k l m n o p",
                                   "W2@@17:a b c d e f g h i j k l"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.SectionInfo_GetCount(), 2);
    const auto& verses = score.Buffer.Section_Lyrics.VerseBuffer;
    ASSERT_EQ(verses.size(), 2u);
    // The first verse skips note 3 and stops before the next song; the
    // second runs out of notes.
    const std::vector<int32_t> expected[] = {{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                                             {16, 17, 18, 19, 20, 21, 22, 23}};
    for (int32_t v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        std::vector<int32_t> notes;
        const TQkRange& range = verses[v].AttachIndexRange;
        // IsValid is tested inside the loop condition, so a verse without syllables gives an empty
        // list here and fails the comparison below instead of reading a symbol that is not there.
        for (int32_t k = range.StartIndex; range.IsValid() && k <= range.GetEndIndex(); ++k) {
            notes.push_back(model.Attach_GetBasicIndex(k));
            const auto* lyric = Symbol_As<TNvx4SymbolLyric>(model.Attach_GetSymbol(k));
            ASSERT_TRUE(lyric);
            // A skipped note leaves no hole in the positions: d is position 3 of W1 although it
            // stands on note 4.
            EXPECT_EQ(lyric->CalcInfo.SymbolABCTextInfo.SectionLyrics_VerseBufferPos, k - range.StartIndex);
        }
        EXPECT_EQ(notes, expected[v]);
    }
}

TEST(SimpleBufferBuildTest, AVersesSettingsReachItsSyllables)
{
    // The compress type is set in the callback because syllables take it over while the model is
    // being built. A change made after construction would come too late for them.
    TCompiledScore score(ScoreDoc({".Voice", "1 2", ".Words", "W1@@1(False,Lyric,0.80,$FF0000FF,False):a b"}),
                         [](TNvx4SimpleBuffer&) { GetDocOptions().Param_Lyric.CompressType = lctCompressX; });
    ASSERT_EQ(score.Model.Attach_GetCount(), 2);
    for (int32_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const auto* lyric = Symbol_As<TNvx4SymbolLyric>(score.Model.Attach_GetSymbol(k));
        ASSERT_TRUE(lyric);
        EXPECT_FALSE(lyric->GetIsOcupy());
        EXPECT_FLOAT_EQ(lyric->SymbolRec.ExtraData.Scale, 0.8f);
        // A colour written in the verse switches the automatic colour off, and the check below
        // then sees that colour unchanged.
        EXPECT_FALSE(lyric->SymbolRec.ExtraData.bAutoColor);
        EXPECT_EQ(lyric->GetColor(), 0xFF0000FFu);
        // The verse names no compress type: the document's, as this compile read it.
        EXPECT_EQ(lyric->SymbolRec.ExtraData.CompressType, lctCompressX);
    }
}

TEST(SimpleBufferQueryTest, LyricsHangOnNotesOnly)
{
    TCompiledScore score(VoiceDoc("1 2"));
    TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4SymbolLyric record;
    record.SetToDefault();
    record.Data.Text = QStringLiteral("啊");
    // With two notes, 2 is the first index past the end. The call returns the new attached index,
    // or -1 when it refuses.
    EXPECT_EQ(TNvx4SimpleBufferTestAccess::Lyric_Add(model, 2, 0, &record), -1);
    EXPECT_EQ(TNvx4SimpleBufferTestAccess::Lyric_Add(model, 0, 0, nullptr), -1);
    TrecNvx4SymbolLyric empty;
    empty.SetToDefault();
    // The note index is valid here and a record exists, so the missing text is the only reason
    // left to refuse. The same defaults with a text are accepted further down.
    EXPECT_EQ(TNvx4SimpleBufferTestAccess::Lyric_Add(model, 0, 0, &empty), -1);
    // A refused call must leave nothing behind, otherwise the index 0 expected from the accepted
    // call below would shift.
    EXPECT_TRUE(model.IsEmpty_Attach());
    // A lyric that does not take up width adds its height to its note, not its width.
    record.ExtraData.bOcupy = false;
    // The second 1 is the verse index. It moves the lyric one line spacing down, which is the
    // amount added to Y in the last check.
    ASSERT_EQ(TNvx4SimpleBufferTestAccess::Lyric_Add(model, 1, 1, &record), 0);
    const TrecNvx4CalcInfo_BoundsInfo& bounds = model.Basic_GetSymbol(1)->BasicInfo().AttachmentsInfo.Bounds.Lyrics;
    const TGPRectF lyric = model.Attach_GetSymbol(0)->GetBounds();
    EXPECT_LT(bounds.Layout.Width, 0.1f);
    EXPECT_NEAR(bounds.Layout.Height, lyric.Height, Eps);
    EXPECT_NEAR(bounds.Layout.Y, lyric.Y + GetDocOptions().GetLyricTextLineTotalSpacing(), Eps);
}

// ---------------------------------------------------------------------------
// Timing marks

// The names of a timer's report in order.
QStringList MarkNames(const QStringList& AResults)
{
    QStringList names;
    // Starts at 1 because the report's first entry is not a mark. From each other entry only the
    // text before the first equals sign is kept and trimmed, so changing figures do not disturb
    // the comparison.
    for (int i = 1; i < AResults.size(); ++i)
        names.append(AResults[i].trimmed().section(u'=', 0, 0).trimmed());
    return names;
}

// Runs timer 0 for the length of a scope. Stopping in the destructor keeps the timer from running
// on into later tests when the scope is left early.
struct TFineTimerRun {
    TFineTimerRun() { TQkFineTimer::Start(0); }
    ~TFineTimerRun() { TQkFineTimer::Stop(0); }
};

TEST(SimpleBufferBuildTest, TimingMarksFollowTheBuildOrder)
{
    // The marks are compared as one full ordered list, so adding, removing or moving a timing mark
    // in the build means changing head or tail as well.
    const QStringList head{"Enter-SimBuf.Create",           "Enter-SimBuf.Process",
                           "SimBuf.Process-SectionsFonts",   "SimBuf.Process-SectionsOptions",
                           "SimBuf.Process-SectionTitle",    "Enter-SimBuf.ProcesSectionVoice",
                           "Enter-SimBuf.CreateAndAddBasicSymbols"};
    const QStringList tail{"SimBuf.Process-SectionsVoice",    "SimBuf.Process-SectionsLyric",
                           "SimBuf.Process-SectionsAttachments", "SimBuf.Process-SectionsPage",
                           "SimBuf.Process-LocateAllSymbols", "SimBuf.Process-Other",
                           "SimBuf.Process-RulesCheck",       "Exit-SimBuf.Process",             "Exit-SimBuf.Create",
                           "Enter-SimBuf.Destroy",            "SimBuf.Basic_Clear",
                           "SimBuf.Attach_Clear",             "SimBuf.Page_Clear",
                           "Exit-SimBuf.Destroy"};
    struct TCase {
        const char* Voice;
        QStringList Expected;
    };
    // A voice without symbols ends its step before its exit mark.
    const TCase cases[] = {{"1 2", head + QStringList{"Exit-SimBuf.ProcesSectionVoice"} + tail}, {"", head + tail}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        TDrawingGlobalsScope globals;
        TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
        TNvx4ABCBuffer buffer(VoiceDoc(c.Voice));
        {
            // The model sits in a scope inside the timer's, so its destructor marks are recorded
            // before the timer stops. The report is read only after that.
            TFineTimerRun run;
            { TNvx4SimpleBuffer model(buffer); }
        }
        // The layout's own steps stand together right before its end mark.
        QStringList names = MarkNames(TQkFineTimer::GetResults(0));
        const qsizetype layoutEnd = names.indexOf(QStringLiteral("SimBuf.Process-LocateAllSymbols"));
        const qsizetype layoutStart = names.indexOf(QStringLiteral("SimBuf.Locate-AutoSetAWCoef"));
        // indexOf gives -1 for a missing mark. Stopping here keeps the indexing and the removal
        // below from working with a bad position.
        ASSERT_GE(layoutStart, 0);
        ASSERT_GT(layoutEnd, layoutStart);
        EXPECT_EQ(names[layoutEnd - 1], QStringLiteral("SimBuf.Locate-ProcessAutoAlign_WrappedAttachArcsAndFangZis"));
        for (qsizetype i = layoutStart; i < layoutEnd; ++i)
            EXPECT_TRUE(names[i].startsWith(QStringLiteral("SimBuf.Locate-"))) << names[i].toStdString();
        // Cuts out the layout's own steps but leaves its end mark, which belongs to tail. The
        // steps inside the layout may therefore change, apart from the last one and the shared
        // prefix, without touching the expected lists.
        names.remove(layoutStart, layoutEnd - layoutStart);
        EXPECT_EQ(names, c.Expected);
    }
}

// ---------------------------------------------------------------------------
// The duration-group table

TEST(SimpleBufferBuildTest, AnOlderModelNeverTakesTheNewerOnesGroupTable)
{
    TDrawingGlobalsScope globals;
    TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
    TNvx4ABCBuffer buffer(VoiceDoc("1 2"));
    auto older = std::make_unique<TNvx4SimpleBuffer>(buffer);
    // Changed between the two constructions on purpose: each model makes its table from the option
    // as it stands at that moment, so the older one keeps the old value while the newer one
    // follows the change.
    GetApplicationOptions().General.KeyDefine.bUseOldToggleDVGroupOrder = true;
    auto newer = std::make_unique<TNvx4SimpleBuffer>(buffer);
    EXPECT_FALSE(older->GetDVGroupItems().GetOldToggleOrder());
    EXPECT_TRUE(newer->GetDVGroupItems().GetOldToggleOrder());
    EXPECT_FALSE(newer->GetDVGroupItems().GetIncludeSingleNoteItems());

    // The compile builds the new model before it frees the old one.
    older.reset();
    // After the older model has gone, the current table must still be the newer model's. If a
    // dying model cleared the current table without checking that it was its own, this would be
    // null.
    const std::shared_ptr<const TNvx4DVGroupItems> current = DVGroupItems_GetCurrent();
    ASSERT_TRUE(current);
    EXPECT_EQ(current.get(), &newer->GetDVGroupItems());
    int32_t often = 0;
    EXPECT_FALSE(current->FindItems(dvgiuc4th, 2, often).empty());
    EXPECT_GE(newer->GetDVGroupItems().IndexOf(dvgiuc4th, {sd8th, sd8th}), 0);

    // The local pointer to the table is still held here, yet there is no current table any more:
    // it is withdrawn together with the model it belongs to.
    newer.reset();
    EXPECT_FALSE(DVGroupItems_GetCurrent());
}

// ---------------------------------------------------------------------------
// Locations and attached symbols

TEST(SimpleBufferQueryTest, LocationsNameBasicSymbols)
{
    // Indexes for the cases below: notes at 0 and 1, the barline at 2, notes at 3, 4 and 5.
    TCompiledScore score(VoiceDoc("1 2 | 3 4 5"));
    const TNvx4SimpleBuffer& model = score.Model;
    struct TCase {
        const char* Name;
        TrecNvx4HorzLocation Location;
        int32_t From;
        int32_t Expected;
    };
    const auto basic = [](int32_t i) {
        TrecNvx4HorzLocation l;
        l.InitializeToAbsLocate_BasicIndex(i);
        return l;
    };
    // The first number is the barlines to pass and the second the notes to skip. All cases here
    // pass no barline, and a barline met on the way is not counted as a note.
    const auto relative = [](int32_t barlines, int32_t notes) {
        TrecNvx4HorzLocation l;
        l.InitializeToRelLocate_BarlineAndNote(barlines, notes);
        return l;
    };
    TrecNvx4HorzLocation none;
    none.SetToInvalid();
    // An absolute index needs no starting point, so -1 is fine as From, while a relative location
    // without one resolves to -1. One skip from note 0 passes note 1 and gives 3; one skip from
    // the barline at 2 passes notes 3 and 4 and gives 5.
    const TCase cases[] = {
        {"basic index", basic(2), -1, 2},
        {"basic index past the end", basic(6), 0, -1},
        {"next note after a note", relative(0, 0), 1, 3},
        // From a note, one note skipped after it.
        {"one note skipped", relative(0, 1), 0, 3},
        {"past the last note", relative(0, 0), 5, -1},
        // From a symbol that is no note, the first note at or after it; with
        // notes to skip, that note counts as the first of them.
        {"next note after a barline", relative(0, 0), 2, 3},
        {"one note skipped after a barline", relative(0, 1), 2, 5},
        {"relative without a start", relative(0, 0), -1, -1},
        {"no location", none, 0, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(model.GetBasicIndexFromHorzLocation(c.Location, c.From), c.Expected);
    }
}

TEST(SimpleBufferQueryTest, AttachedSymbolsJoinTheirBasicSymbolsLists)
{
    TCompiledScore score(VoiceDoc("1 2 3"));
    TNvx4SimpleBuffer& model = score.Model;
    // Moved by the offset, the box covers x 1 to 11 and y -3 to -2. The right-end sliver therefore
    // starts at 10.9 and the left-end one at 1.
    const TGPRectF box{0, -2, 10, 1};
    const TGPPointF offset{1, -1};

    // An arc whose other end lies before its note gives that note a sliver
    // of 0.1 mm at the arc's right end; one that goes on, at its left end.
    ASSERT_EQ(TNvx4SimpleBufferTestAccess::Attach_AddItem(model, BoxEntry<sbstArc>(2, 0, box, offset)), 0);
    ASSERT_EQ(TNvx4SimpleBufferTestAccess::Attach_AddItem(model, BoxEntry<sbstArc>(1, 2, box, offset)), 1);
    const TrecNvx4CalcInfo_AttachmentsInfo& back = model.Basic_GetSymbol(2)->BasicInfo().AttachmentsInfo;
    const TrecNvx4CalcInfo_AttachmentsInfo& on = model.Basic_GetSymbol(1)->BasicInfo().AttachmentsInfo;
    EXPECT_EQ(back.AttachIndexArray.Arcs, std::vector<int32_t>{0});
    EXPECT_TRUE(RectF_SameWith(back.Bounds.Arcs.Layout, {10.9f, -3, 0.1f, 1}, Eps));
    // The ink is recorded at full width even though the layout rectangle is only the sliver.
    // Spacing between notes so ignores the length of an arc, while its drawn extent stays known.
    EXPECT_TRUE(RectF_SameWith(back.Bounds.Arcs.Black, {1, -3, 10, 1}, Eps));
    EXPECT_TRUE(RectF_SameWith(on.Bounds.Arcs.Layout, {1, -3, 0.1f, 1}, Eps));
    EXPECT_EQ(model.Attach_GetSymbol(0)->CalcInfo.InfoWhenAsAttachSymbol.SourceIndex2, 0);

    // An attachments-section kind adds its ink and claims no room of its own.
    // A filled 10 x 1 mm frame, centred on its origin.
    ASSERT_EQ(
        TNvx4SimpleBufferTestAccess::Attach_AddItem(model, AttachTextEntry(0, "{rct:10.0,1.0,False,True}", offset)), 2);
    const TrecNvx4CalcInfo_AttachmentsInfo& texts = model.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo;
    EXPECT_EQ(texts.AttachIndexArray.Attachments, std::vector<int32_t>{2});
    TGPRectF ink = model.Attach_GetSymbol(2)->GetBlackBox();
    // The width is only checked roughly. The exact comparison below uses the measured ink, moved
    // by the offset.
    EXPECT_NEAR(ink.Width, 10, 0.2);
    ink.Offset(offset.X, offset.Y);
    EXPECT_TRUE(RectF_SameWith(texts.Bounds.Attachments.Black, ink, Eps));
    EXPECT_TRUE(texts.Bounds.Attachments.Layout.IsEmptyArea());

    // Refused: no such basic symbol, no symbol; the entry keeps its symbol.
    TrecNvx4AttachBufferItem outside = BoxEntry<sbstArc>(3, -1, box, offset);
    // std::move is only a cast, and the entry is taken over only on success. After a refusal the
    // caller still owns the symbol, which the next check relies on.
    EXPECT_EQ(TNvx4SimpleBufferTestAccess::Attach_AddItem(model, std::move(outside)), -1);
    EXPECT_TRUE(outside.Symbol);
    TrecNvx4AttachBufferItem empty;
    // A valid basic index leaves the missing symbol as the only reason for the refusal.
    empty.SourceIndex = 0;
    EXPECT_EQ(TNvx4SimpleBufferTestAccess::Attach_AddItem(model, std::move(empty)), -1);
    EXPECT_EQ(model.Attach_GetCount(), 3);
    EXPECT_EQ(model.Attach_GetSymbol(3), nullptr);
    EXPECT_EQ(model.Attach_GetBasicIndex(-1), -1);
}

TEST(SimpleBufferQueryTest, KindNamesForTheUser)
{
    struct TCase {
        TNvx4SymbolType Type;
        const char* Name;
    };
    // Kinds without a name for the user give an empty string, so callers have to be ready for one.
    const TCase cases[] = {
        {sbstNote, "音符"},           {sbstReturn, "段落标记(回车)"}, {sbstAttachBranch, "临时声部"},
        {sbstTitleBlock, "特殊标题"}, {sbstNone, ""},                 {sbstKeySignature, ""},
        {sbstAttachLyric, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SymbolType_GetDisplayName(c.Type), QString::fromUtf8(c.Name));
    }
    EXPECT_EQ(Symbol_GetDisplayName(nullptr), QString());
    // The overload for a symbol goes by the symbol's type, so a plain test box of that type is
    // enough; a null symbol gives an empty name.
    TTestBoxSymbol<sbstAttachDynamic> hairpin({0, 0, 1, 1});
    EXPECT_EQ(Symbol_GetDisplayName(&hairpin), QStringLiteral("渐强渐弱"));
}

TEST(SimpleBufferServicesTest, FileNameServiceIsEmptyUntilInstalled)
{
    EXPECT_EQ(SimpleBuffer_GetDocumentFileName(), QString());
    TNvx4SimpleBufferServices services;
    services.GetDocumentFileName = [] { return QStringLiteral("曲.nvxabc"); };
    // Installing returns the set that was there before. The services outlive the test, so the old
    // set is put back at the end; the checks between are EXPECTs, which do not return early and
    // skip that step.
    const TNvx4SimpleBufferServices previous = SimpleBuffer_SetServices(services);
    EXPECT_EQ(SimpleBuffer_GetDocumentFileName(), QStringLiteral("曲.nvxabc"));
    EXPECT_FALSE(previous.GetDocumentFileName);
    SimpleBuffer_SetServices(previous);
    EXPECT_EQ(SimpleBuffer_GetDocumentFileName(), QString());
}

} // namespace

TEST(SimpleBufferBuildTest, PageItemsBecomeMemosAndTitleBlocksAtTheirPositions)
{
    // Items are numbered in the order of their lines, not by the first number after the @, so the
    // memo written with 2 is item 0 and the title block written with 1 is item 1. The two numbers
    // after it are the position.
    const TCompiledScore score(ScoreDoc(
        {".Voice", "1 2 $", ".Page", "Memo@2,10,20 = 0, Memo1, AlignLeft, True, $FF000000, 一段话",
         "TitleBlock@1,5,6 = 150, {}, {歌}, {}, {}, {}, {}, {}, 0, 0, 16, 20, 16, 16, 20, $FF000000, True"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.PageBuffer_GetCount(), 2);
    ASSERT_TRUE(model.PageBuffer_IsMemo(0));
    EXPECT_TRUE(model.PageBuffer_IsTitleBlock(1));
    const TNvx4Symbol* memo = model.PageBuffer_GetSymbol(0);
    EXPECT_EQ(memo->GetPos(), TGPPointF(10, 20));
    EXPECT_EQ(memo->ElementsCount(), 2); // the text and its frame
    EXPECT_EQ(memo->CalcInfo.SymbolABCTextInfo.SectionPage_BufferIndex(), 0);
    EXPECT_EQ(model.PageBuffer_GetSymbol(1)->GetPos(), TGPPointF(5, 6));
    EXPECT_GT(model.PageBuffer_GetSymbol(1)->ElementsCount(), 0);
}
