/*
 * Compiles short text scores and checks what the resulting buffer answers about notes, attached
 * symbols, accompaniments, meter and key changes, measures and lines. Symbols are addressed by
 * their place in the voice counted from 0, where barlines, returns and parentheses take an index
 * like notes do, so editing a voice string shifts the expected numbers. Attached symbols have a
 * separate index of their own. Tests that change the model after compiling go through a test
 * access class and then ask the same queries again. The last tests compare the fast lookups, with
 * and without a hint, against a plain search or scan.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Note searches

TEST(SimpleBufferQueryTest, NoteSearchesCountNotesFromTheStart)
{
    // 0:1  1:|  2:2  3:3  4:$  5:4
    TCompiledScore score(VoiceDoc("1 | 2 3 $ 4"));
    // The queries read the compiled score through a reference, so score has to stay in scope for
    // as long as model is used.
    const TNvx4SimpleBuffer& model = score.Model;
    struct TCase {
        const char* Name;
        // The call is stored and not run here, so that it happens inside the trace scope of the
        // loop below. The lambdas capture model and middle by reference, and both outlive the
        // table.
        std::function<int32_t()> Query;
        int32_t Expected;
    };
    // Create2 takes the first and the last index, both inclusive: middle holds the barline, the
    // notes at 2 and 3, and the return, but neither the first nor the last note.
    const TQkRange middle = TQkRange::Create2(1, 4);
    // The second argument of Basic_FindNote says how many notes to go on from the first hit, and
    // its sign gives the direction. From 5 with -2 the notes met are 5, 3 and 2, so the answer is
    // 2; from 3 with 2 they are 3 and 5 and then none, so it is -1. A start outside the buffer is
    // not clamped: the previous note from 6 is -1 and not 5.
    const TCase cases[] = {
        {"next note from a barline", [&] { return model.Basic_FindNextNote(1); }, 2},
        {"next note from a note is itself", [&] { return model.Basic_FindNextNote(2); }, 2},
        {"previous note from a return", [&] { return model.Basic_FindPrevNote(4); }, 3},
        {"previous note past the end", [&] { return model.Basic_FindPrevNote(6); }, -1},
        {"first note at or after", [&] { return model.Basic_FindNote(1, 0); }, 2},
        {"third note at or after", [&] { return model.Basic_FindNote(0, 2); }, 3},
        {"second note at or before, the start a note", [&] { return model.Basic_FindNote(3, -1); }, 2},
        {"second note at or before a return", [&] { return model.Basic_FindNote(4, -1); }, 2},
        {"third note at or before", [&] { return model.Basic_FindNote(5, -2); }, 2},
        {"no second note before the first", [&] { return model.Basic_FindNote(1, -1); }, -1},
        {"past the last note", [&] { return model.Basic_FindNote(3, 2); }, -1},
        {"from -1", [&] { return model.Basic_FindNote(-1, 0); }, -1},
        {"first note of a range", [&] { return model.Basic_FindFirstNote(middle); }, 2},
        {"last note of a range", [&] { return model.Basic_FindLastNote(middle); }, 3},
        {"no note in a range", [&] { return model.Basic_FindFirstNote(TQkRange::Create2(4, 4)); }, -1},
        {"backwards within a range", [&] { return model.FindNote(4, middle, true); }, 3},
        {"a start outside the range", [&] { return model.FindNote(0, middle, false); }, -1},
        {"not past the range", [&] { return model.FindNote(4, middle, false); }, -1},
    };
    for (const TCase& c : cases) {
        // Names the row in a failure message, as the expectation itself shows just two numbers.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Query(), c.Expected);
    }
}

TEST(SimpleBufferQueryTest, NoteOffsetsCountTheNotesBetweenTwoPlaces)
{
    TCompiledScore score(VoiceDoc("1 | 2 3"));
    const TNvx4SimpleBuffer& model = score.Model;
    // Counted are the notes after the start up to and including the end: from 0 to 3 these are the
    // notes at 2 and 3. Swapping the places gives the same count with a minus sign.
    EXPECT_EQ(model.Basic_GetNoteOffset(0, 3), 2);
    EXPECT_EQ(model.Basic_GetNoteOffset(3, 0), -2);
    // The start is a barline here, and the one note counted is the end itself.
    EXPECT_EQ(model.Basic_GetNoteOffset(1, 2), 1);
    EXPECT_EQ(model.Basic_GetNoteOffset(2, 2), 0);
    // Places outside the buffer count the notes inside it.
    EXPECT_EQ(model.Basic_GetNoteOffset(-5, 10), 3);
}

TEST(SimpleBufferQueryTest, NotesAreRankedWithinTheirMeasures)
{
    // 0:1  1:2  2:|  3:3  4:$  5:(  6:4
    TCompiledScore score(VoiceDoc("1 2 | 3 $ ( 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    // Symbols that are no notes rank -1. The 4 at index 6 ranks 0 again although no barline stands
    // between it and the 3, since the return at 4 ends the measure as well; the parenthesis at 5
    // takes no rank from it.
    const int32_t ranks[] = {0, 1, -1, 0, -1, -1, 0};
    const bool firsts[] = {true, false, false, true, false, false, true};
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.Basic_GetNoteIndexAtMeasure(i), ranks[i]);
        EXPECT_EQ(model.IsFirstNoteWithinMeasure(i), firsts[i]);
    }
}

// ---------------------------------------------------------------------------
// Whole ranges of notes

TEST(SimpleBufferQueryTest, RangesOfNotesAndTheirDurations)
{
    // 0:1  1:2  2:[13]  3:4_  4:|  5:#1  6:1
    TCompiledScore score(VoiceDoc("1 2 [13] 4_ | #1 1"));
    const TNvx4SimpleBuffer& model = score.Model;
    // Starts with a value that neither of the next two calls gives, so a call that leaves it
    // unwritten shows up.
    TNvx4Duration duration = sd8th;
    EXPECT_TRUE(model._AllIsNoteAndSameDuration(TQkRange::Create2(0, 2), duration));
    EXPECT_EQ(duration, sd4th);
    // The quarter notes and the shorter 4_ do not agree. The answer is still true, because it
    // speaks for the notes alone; a caller has to look at the duration for sdNone to learn that
    // they differ.
    EXPECT_TRUE(model._AllIsNoteAndSameDuration(TQkRange::Create2(1, 3), duration));
    EXPECT_EQ(duration, sdNone);
    EXPECT_FALSE(model._AllIsNote(TQkRange::Create2(3, 4)));
    // An empty range inside the buffer holds nothing but notes; one past it does not count.
    EXPECT_TRUE(model._AllIsNote(TQkRange::Create(7, 0)));
    EXPECT_FALSE(model._AllIsNote(TQkRange::Create(6, 2)));
    EXPECT_FALSE(model._AllIsNote(TQkRange::Invalid()));

    TNvx4PitchArray pitches;
    EXPECT_TRUE(model._AllIsNormalSingleNoteAndSameDuraiton(TQkRange::Create2(0, 1), false, duration, pitches));
    EXPECT_EQ(duration, sd4th);
    // Asserted and not just expected, because the next line indexes the array.
    ASSERT_EQ(pitches.size(), 2u);
    EXPECT_EQ(pitches[1].Digit, Digit2);
    // A chord is no single note.
    EXPECT_FALSE(model._AllIsNormalSingleNoteAndSameDuraiton(TQkRange::Create2(1, 2), false, duration, pitches));

    // The chord counts as one note and the barline as none: [13], 4_, #1 and 1 make 4. Their
    // durations in quarters are 1 + 0.5 + 1 + 1 = 3.5.
    EXPECT_EQ(model.GetNoteCount(TQkRange::Create2(2, 6)), 4);
    EXPECT_NEAR(model.GetTotalDuration(TQkRange::Create2(2, 6)), 3.5f, 1e-4f);
    // A range reaching past the last symbol at 6 is refused as a whole and not clipped, otherwise
    // this would be 4 again.
    EXPECT_EQ(model.GetNoteCount(TQkRange::Create2(2, 9)), 0);

    // A sharp carried on in the measure makes a plain 1 the same pitch, not the other way.
    EXPECT_TRUE(model.PitchesIsSame_AccidentalWithinMeasure(5, 6));
    EXPECT_FALSE(model.PitchesIsSame_AccidentalWithinMeasure(6, 5));
    // This comparison does not carry the sharp over, so #1 and the plain 1 after it differ in
    // either use of the measure.
    EXPECT_FALSE(model.Basic_PitchesIsSame(5, 6));
    // Both are a plain 1 as written, in different measures. The barline at 4 has no pitch to
    // compare and so equals nothing.
    EXPECT_TRUE(model.PitchesIsEqual(0, 6));
    EXPECT_FALSE(model.PitchesIsEqual(0, 4));
}

// ---------------------------------------------------------------------------
// Attached symbols

TEST(SimpleBufferQueryTest, AttachedSymbolsAreListedInAttachOrder)
{
    TCompiledScore score(ScoreDoc({".Voice", "{DunYin,ZhongYin}1 2 |", ".Words", "W1@@1:a b", "W2@@1:c"}));
    const TNvx4SimpleBuffer& model = score.Model;
    // 0, 1: the articulations of note 0; 2, 3: verse 1 on notes 0 and 1; 4: verse 2 on note 0.
    ASSERT_EQ(model.Attach_GetCount(), 5);
    // The attachments of one note need not be neighbours: all of verse 1 is stored before verse 2,
    // so index 3, which belongs to note 1, falls between the two lyrics of note 0.
    EXPECT_EQ(model.GetAttachIndexArray(0), (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(model.GetAttachIndexArray(1), std::vector<int32_t>{3});
    // The voice has three symbols, so 3 is one past the end and gives an empty list.
    EXPECT_TRUE(model.GetAttachIndexArray(3).empty());
    const std::vector<const TNvx4Symbol*> lyrics = model.Attach_GetAttachmentsArray(0, sbstLyric);
    EXPECT_EQ(lyrics, (std::vector<const TNvx4Symbol*>{model.Attach_GetSymbol(2), model.Attach_GetSymbol(4)}));
    // With sbstNone the list is not filtered by kind: two articulations and two lyrics.
    EXPECT_EQ(model.Attach_GetAttachmentsArray(0, sbstNone).size(), 4u);
    EXPECT_TRUE(model.Basic_HasAttahcemnts(1));
    EXPECT_FALSE(model.Basic_HasAttahcemnts(2));

    EXPECT_EQ(model.Attach_GetBasicSymbol(3), model.Basic_GetSymbol(1));
    EXPECT_EQ(model.Attach_GetBasicSymbol2(3), nullptr);
    EXPECT_TRUE(model.Attach_IsArticulation(1));
    EXPECT_TRUE(model.Attach_IsLyric(4));
    // Attachments in this sense are a third kind beside articulations and lyrics, so a lyric is
    // not one of them. This score has none, which is why the last one is -1 further down.
    EXPECT_FALSE(model.Attach_IsAttachments(4));
    EXPECT_EQ(model.Attach_GetLastArticulation(), 1);
    EXPECT_EQ(model.Attach_GetLastLyric(), 4);
    EXPECT_EQ(model.Attach_GetLastAttachments(), -1);
    EXPECT_TRUE(model.Basic_IsWithArticulation(0, mfsaZhongYin));
    EXPECT_FALSE(model.Basic_IsWithArticulation(0, mfsaYanYin));
    // Articulations are looked up on the note itself: DunYin sits on note 0 and does not show on
    // note 1.
    EXPECT_FALSE(model.Basic_IsWithArticulation(1, mfsaDunYin));
}

TEST(SimpleBufferQueryTest, NewAttachmentsGoAfterTheLatestKindThereIs)
{
    struct TCase {
        const char* Name;
        QString Text;
        int32_t Expected;
    };
    // Attached symbols are kept in the order articulations, lyrics, attachments, and the new place
    // is one past the last of the latest kind present. In the third row the articulation takes 0
    // and the two lyrics 1 and 2, which gives 3.
    const TCase cases[] = {
        {"nothing attached", VoiceDoc("1 2"), 0},
        {"articulations only", VoiceDoc("{DunYin}1 {ZhongYin}2"), 2},
        {"lyrics and no attachments", ScoreDoc({".Voice", "{DunYin}1 2", ".Words", "W1@@1:a b"}), 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(c.Text);
        EXPECT_EQ(score.Model.Attach_GetNewPosForAddAttachments(), c.Expected);
    }
    TCompiledScore score(ScoreDoc({".Voice", "1 2", ".Words", "W1@@1:a b"}));
    TNvx4SimpleBuffer& model = score.Model;
    // The two lyrics take 0 and 1, so the text lands at 2. Once an attachment exists, the next one
    // goes behind it, at 3.
    ASSERT_EQ(TNvx4SimpleBufferTestAccess::Attach_AddItem(model, AttachTextEntry(0, "x", {})), 2);
    EXPECT_EQ(model.Attach_GetLastAttachments(), 2);
    EXPECT_EQ(model.Attach_GetNewPosForAddAttachments(), 3);
}

TEST(SimpleBufferQueryTest, LineAttachmentsLieOrStand)
{
    struct TCase {
        const char* Name;
        std::unique_ptr<TNvx4Symbol> Symbol;
        bool bLine;
        bool bVert;
    };
    // All rows share one box that is much taller than wide, so the direction reported can only
    // come from the kind of symbol and not from its bounds.
    const TGPRectF tall{0, 0, 1, 10};
    TCase cases[] = {
        {"attach arc", std::make_unique<TTestBoxSymbol<sbstAttachArc>>(tall), true, false},
        {"attach volta", std::make_unique<TTestBoxSymbol<sbstAttachFangZi>>(tall), true, false},
        {"hairpin", std::make_unique<TTestBoxSymbol<sbstAttachDynamic>>(tall), true, false},
        {"branch", std::make_unique<TTestBoxSymbol<sbstAttachBranch>>(tall), true, false},
        {"brace", std::make_unique<TTestBoxSymbol<sbstAttachBrace>>(tall), true, true},
        {"slur of the voice", std::make_unique<TTestBoxSymbol<sbstArc>>(tall), false, false},
        {"null", nullptr, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts as the opposite of the expected value, so the call has to write it in each row,
        // also where it returns false or gets a null symbol.
        bool bVert = !c.bVert;
        EXPECT_EQ(TNvx4SimpleBuffer::Attachments_IsLineSymbol(c.Symbol.get(), bVert), c.bLine);
        EXPECT_EQ(bVert, c.bVert);
    }
}

// ---------------------------------------------------------------------------
// Accompaniment

TEST(SimpleBufferQueryTest, AnAccompanimentStartsAtItsFirstNote)
{
    // 0:1  1:(  2:2  3:3  4:)  5:4
    TCompiledScore score(VoiceDoc("1 ( 2 3 ) 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    int32_t end = 0;
    // Both the opening parenthesis and the first note behind it count as the start, and end
    // receives the index of the closing parenthesis. The second note inside does not count.
    EXPECT_TRUE(model.Basic_IsAccompStart(2, end));
    EXPECT_EQ(end, 4);
    EXPECT_TRUE(model.Basic_IsAccompStart(1, end));
    EXPECT_FALSE(model.Basic_IsAccompStart(3, end));
    // A false answer resets end to -1, so the 4 from the calls before does not linger.
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(model.Basic_IsAccompStart(5, end));
    EXPECT_TRUE(model.Basic_IsAccompMarker_Start(1));
    EXPECT_TRUE(model.Basic_IsAccompMarker_End(4));
    EXPECT_FALSE(model.Basic_IsAccompMarker_End(1));
}

// ---------------------------------------------------------------------------
// Meter, key and tempo changes

TEST(SimpleBufferQueryTest, APageTitleBlockAtASymbolWinsOverTheSymbolsOwnMeter)
{
    // The meter takes no index of its own: it belongs to the note 1 at index 0, and the barline is
    // at 1.
    TCompiledScore score(VoiceDoc("3/4 1 | 2"));
    TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4Meter meter;
    EXPECT_TRUE(model.Basic_WithMeterChange(0, meter));
    EXPECT_EQ(meter, TrecNvx4Meter::Create(3, 4));
    TrecNvx4KeySignature key;
    EXPECT_FALSE(model.Basic_WithKeyChange(0, key));
    EXPECT_FALSE(key.IsValid());
    // The 3/4 read above is still in meter. A false answer has to wipe it, so that a caller
    // reusing the variable does not carry on an old meter.
    EXPECT_FALSE(model.Basic_WithMeterChange(1, meter));
    EXPECT_FALSE(meter.IsValid());

    TrecNvx5MeterAndKeyAndTempo titleBlock;
    titleBlock.SetToDefault();
    // Differs from the 3/4 of the symbol, so the answer tells which of the two sources was read.
    // The key stays as SetToDefault left it, and the combined query below still has to report a
    // valid one.
    titleBlock.Meter = TrecNvx4Meter::Create(6, 8);
    titleBlock.Tempo = 90;
    PlacePageTitleBlock(model, 0, titleBlock);

    EXPECT_TRUE(model.Basic_WithMeterChange(0, meter));
    EXPECT_EQ(meter, TrecNvx4Meter::Create(6, 8));
    float tempo = 0;
    EXPECT_TRUE(model.Basic_WithTempoChange(0, tempo));
    EXPECT_FLOAT_EQ(tempo, 90);
    TrecNvx5MeterAndKeyAndTempo all;
    EXPECT_TRUE(model.Basic_WithMeterAndKeyAndTempoChange(0, all));
    EXPECT_TRUE(all.KeyIsValid());
    // The note at 2 has neither a meter of its own nor a title block, and -1 is no symbol at all.
    EXPECT_FALSE(model.Basic_WithMeterAndKeyAndTempoChange(2, all));
    EXPECT_FALSE(model.Basic_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(-1, all));
}

// The compile reads kinds and changes from lists of its own; once it is
// done the queries answer for the model as it is then.
TEST(SimpleBufferQueryTest, AfterTheCompileKindsAndChangesComeFromTheModelAsItIs)
{
    TCompiledScore score(VoiceDoc("1 2 | 3"));
    TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4KeySignature key;
    // Asked once before the change, so that an answer remembered from this call would make the
    // check after the insertion fail.
    EXPECT_FALSE(model.Basic_WithKeyChange(1, key));
    ASSERT_GE(TNvx4SimpleBufferTestAccess::Attach_AddItem(model, AttachTextEntry(1, "{1=D}", {})), 0);
    ASSERT_TRUE(model.Basic_WithKeyChange(1, key));
    // D lies two semitones above C.
    EXPECT_EQ(key.ToKey12(), 2);

    ASSERT_EQ(model.Basic_FindNextNote(0), 0);
    // The note becomes a barline in place and the count of symbols stays the same. The search from
    // 0, which found the note itself a moment ago, now has to go on to 1.
    TNvx4SimpleBufferTestAccess::Basic_ReplaceSymbol(model, 0,
                                                     std::make_unique<TTestBoxSymbol<sbstBarline>>(TGPRectF(0, 0, 1, 1)));
    EXPECT_TRUE(model.Basic_IsBarline(0));
    EXPECT_EQ(model.Basic_FindNextNote(0), 1);
}

// ---------------------------------------------------------------------------
// Out of range

TEST(SimpleBufferQueryTest, QueriesOutsideTheBuffersAnswerTheirDefaults)
{
    TCompiledScore score(VoiceDoc("1 ( 2 ) | $"));
    const TNvx4SimpleBuffer& model = score.Model;
    const int32_t count = model.Basic_GetCount();
    // The nearest wrong index on either side. The same two values serve the attachment, measure
    // and line queries too, because this voice of six symbols has no attachments and fewer
    // measures and lines than symbols.
    for (const int32_t i : {-1, count}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.Basic_GetSymbol(i), nullptr);
        EXPECT_EQ(model.Basic_GetCalcInfoPtr(i), nullptr);
        EXPECT_EQ(model.Basic_GetDV(i), 0);
        EXPECT_EQ(model.Basic_GetDVPosWithinSong(i), 0);
        EXPECT_EQ(model.Basic_GetAWCoef(i), 0);
        EXPECT_FALSE(model.Basic_GetPagePos(i).IsValid());
        EXPECT_FALSE(model.Basic_GetSymbolBounds_RectAtPage(i).IsValid());
        EXPECT_FALSE(model.Basic_IsNote(i) || model.Basic_IsNote_Rest(i) || model.Basic_IsChord(i) ||
                     model.Basic_IsHided(i) || model.Basic_IsAccompMarker_Start(i) || model.Basic_IsLineStart(i));
        EXPECT_EQ(model.Basic_GetNoteIndexAtMeasure(i), -1);
        EXPECT_TRUE(model.GetAttachIndexArray(i).empty());
        EXPECT_EQ(model.GetMeasureIndexFromBasicIndex(i), -1);
        EXPECT_EQ(model.GetLineIndexFromBasicIndex(i), -1);
        EXPECT_EQ(model.GetPageIndexFromBasicIndex(i), -1);
        EXPECT_EQ(model.SectionInfo_IndexOf_FromBasicIndex(i), -1);
        // Not every default is zero or -1: the unit falls back to a fixed value, and the page of
        // an attached symbol further down to page 0.
        EXPECT_EQ(model.GetUCDV(i), dvgiuc4th);
        EXPECT_EQ(model.Attach_GetSymbol(i), nullptr);
        EXPECT_EQ(model.Attach_GetBasicIndex(i), -1);
        EXPECT_EQ(model.Attach_GetPagePos(i).PageIndex, 0);
        EXPECT_FALSE(model.Attach_IsLyric(i));
        EXPECT_EQ(model.Measure_GetFirstBasicIndex(i), -1);
        EXPECT_EQ(model.Measure_GetBasicIndexRange(i), TQkRange::Invalid());
        EXPECT_EQ(model.Measure_GetMeter(i), TrecNvx4Meter::Create(0, 0));
        EXPECT_EQ(model.Measure_GetExtraDV(i, TrecNvx4Meter::Create(4, 4)), 0);
        EXPECT_EQ(model.GetBarNumberOfMeasure(i), QString());
        EXPECT_EQ(model.Line_GetFirstBasicIndex(i), -1);
        // Start and end of an unknown line are 0, which is also a valid symbol index, while the
        // query above gives -1. A caller of these two has to check the line index first.
        EXPECT_EQ(model.Line_GetBasicIndex_LineStart(i), 0);
        EXPECT_EQ(model.Line_GetBasicIndex_LineEnd(i), 0);
        EXPECT_TRUE(model.Line_IsEmpty(i));
        EXPECT_EQ(model.Line_GetLineInfoItemPtr(i), nullptr);
        EXPECT_EQ(model.GetLineNumberOfLine(i), QString());
        TrecNvx4LineAuxInfo aux;
        EXPECT_FALSE(model.Line_GetAuxInfo(i, aux));
    }
    // The end of the document is exactly one past the last symbol; neither the last symbol nor -1
    // will do.
    EXPECT_TRUE(model.Basic_IsDocEnd(count));
    EXPECT_FALSE(model.Basic_IsDocEnd(count - 1));
    EXPECT_FALSE(model.Basic_IsDocEnd(-1));
    EXPECT_EQ(model.GetNoteCount(TQkRange::Invalid()), 0);
    EXPECT_EQ(model.Basic_GetArcsTop(TQkRange::Create(count, 1)), 0);
    // The whole voice lies on page 0.
    const TrecNvx4RectAtPage all = model.Basic_GetSymbolBounds_RectAtPage_Range(TQkRange::Create(0, count));
    EXPECT_TRUE(all.IsValid());
    EXPECT_EQ(all.PageIndex, 0);
    // One symbol too many makes the whole rectangle invalid; the range is not cut down to what
    // exists.
    EXPECT_FALSE(model.Basic_GetSymbolBounds_RectAtPage_Range(TQkRange::Create(0, count + 1)).IsValid());
    EXPECT_EQ(model.GetBarNumberOfMeasure(0), QStringLiteral("1"));

    // A voice without symbols has no document end at all, so even 0 is answered with false.
    TCompiledScore empty(VoiceDoc(""));
    for (const int32_t i : {-1, 0, 1})
        EXPECT_FALSE(empty.Model.Basic_IsDocEnd(i));
    EXPECT_EQ(empty.Model.Attach_GetNewPosForAddAttachments(), 0);
}

// ---------------------------------------------------------------------------
// Lookups by halving

// A hinted measure lookup searches a few measures around its hint: a voice
// of many measures, returns between some (symbols outside every measure),
// and hints near the measure, at the edge of that reach and far from it.
// Hints far before or after the answer, more lines and measures away than
// a hinted lookup walks, still give the search's answer.
TEST(SimpleBufferQueryTest, HintedLookupsAnswerAsTheSearch)
{
    // Every third group ends with a return in place of a barline: 13 returns and 27 barlines over
    // 40 groups.
    std::string voice;
    for (int m = 0; m < 40; ++m)
        voice += m % 3 == 2 ? "1 2 $ " : "1 2 | ";
    TCompiledScore score(ScoreDoc({".Voice", voice.c_str()}));
    const TNvx4SimpleBuffer& model = score.Model;
    // The two assertions guard the test itself: with fewer measures or lines no hint could be far
    // enough from the answer to leave the reach of the hinted walk.
    ASSERT_GE(model.Measure_GetCount(), 30);
    ASSERT_GE(model.Line_GetCount(), 12);
    // Runs from -1 up to and including the count, so indices outside the buffer are looked up with
    // hints as well and still have to give -1.
    for (int32_t i = -1; i <= model.Basic_GetCount(); ++i) {
        SCOPED_TRACE(i);
        // The lookup without a hint sets the standard here; the next test checks that one against
        // a scan.
        const int32_t measure = model.GetMeasureIndexFromBasicIndex(i);
        for (int32_t hint = -12; hint <= model.Measure_GetCount() + 12; ++hint)
            EXPECT_EQ(model.GetMeasureIndexFromBasicIndex(i, hint), measure) << "hint " << hint;
        const int32_t line = model.GetLineIndexFromBasicIndex(i);
        for (int32_t hint = -12; hint <= model.Line_GetCount() + 12; ++hint)
            EXPECT_EQ(model.GetLineIndexFromBasicIndex(i, hint), line) << "hint " << hint;
    }
    // No trace scope is open in this loop, so the message carries the measure as well as the hint.
    for (int32_t m = -1; m <= model.Measure_GetCount(); ++m)
        for (int32_t hint = -12; hint <= model.Line_GetCount() + 12; ++hint)
            EXPECT_EQ(model.GetLineIndexFromMeasureIndex(m, hint), model.GetLineIndexFromMeasureIndex(m))
                << "measure " << m << " hint " << hint;
}

TEST(SimpleBufferQueryTest, LookupsByHalvingAnswerAsAScanWould)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2 | 3 $ $ 4 | 5 6 | 7 $ 1 | 2", ".Words", "W1@@1:a b c d e f g h"}));
    const TNvx4SimpleBuffer& model = score.Model;
    // One line ends at each return (the second return alone is an empty line).
    ASSERT_EQ(model.Line_GetCount(), 4);
    // The returns are at 4, 5 and 12, so the lines are 0 to 4, 5 alone, 6 to 12 and 13 to 15.
    const int32_t lines = model.Line_GetCount();
    for (int32_t i = -1; i <= model.Basic_GetCount(); ++i) {
        SCOPED_TRACE(i);
        // The line before the first line from line 1 on that starts after i, else the last line.
        int32_t line = -1;
        if (model.Basic_CheckIndex(i)) {
            line = lines - 1;
            for (int32_t k = 1; k < lines; ++k)
                if (model.Layout().LineInfoArray[k].BasicIndexRange.StartIndex > i) {
                    line = k - 1;
                    break;
                }
        }
        EXPECT_EQ(model.GetLineIndexFromBasicIndex(i), line);
        // A hint before the answer, after it or outside the lines changes nothing.
        for (int32_t hint = -2; hint <= lines + 1; ++hint)
            EXPECT_EQ(model.GetLineIndexFromBasicIndex(i, hint), line) << "hint " << hint;
        // The first measure whose range holds i.
        int32_t measure = -1;
        // Stops at the first hit. A return lies in no measure, so for i = 5 the loop ends without
        // one and -1 is expected.
        for (int32_t m = 0; m < model.Measure_GetCount() && measure < 0; ++m)
            if (model.Layout().MeasureInfoArray[m].BasicIndexRange.Include(i))
                measure = m;
        EXPECT_EQ(model.GetMeasureIndexFromBasicIndex(i), measure);
        for (int32_t hint = -2; hint <= model.Measure_GetCount() + 1; ++hint)
            EXPECT_EQ(model.GetMeasureIndexFromBasicIndex(i, hint), measure) << "hint " << hint;
    }
    for (int32_t a = 0; a < model.Attach_GetCount(); ++a) {
        SCOPED_TRACE(a);
        // An attached symbol lies on the line of the basic symbol it hangs on.
        EXPECT_EQ(model.GetLineIndexFromAttachIndex(a), model.GetLineIndexFromBasicIndex(model.Attach_GetBasicIndex(a)));
    }
    for (int32_t m = 0; m < model.Measure_GetCount(); ++m) {
        SCOPED_TRACE(m);
        const int32_t line = model.GetLineIndexFromMeasureIndex(m);
        // Asserted because line is used as an array index next.
        ASSERT_GE(line, 0);
        // The line has to hold the measure from its first to its last symbol, not merely its
        // start.
        EXPECT_TRUE(model.Layout().LineInfoArray[line].BasicIndexRange.Include(
            model.Layout().MeasureInfoArray[m].BasicIndexRange));
    }
    EXPECT_EQ(model.GetLineIndexFromAttachIndex(-1), -1);
}

} // namespace
