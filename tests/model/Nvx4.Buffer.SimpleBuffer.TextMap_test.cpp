/*
 * Checks how laid-out symbols, attached marks and page items are traced back to the document text
 * they were compiled from. Each test but the one on pitch and duration lists compiles a short
 * document into a TCompiledScore, asks its Model for ranges or positions, and compares them
 * through TextOf, which cuts the range out of the document, or PosOf, which finds the expected
 * place by searching. Symbol indexes in the expectations count notes, barlines, texts, meters and
 * returns alike, from 0. Later tests go the other way and check text written from runs or pitches,
 * and the replace items planned for wrapping lines.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The document text of a range; "<n>" for an empty range at n, "-" for the invalid range.
QString TextOf(const TNvx4SimpleBuffer& AModel, const TQkRange& ARange)
{
    // Validity is asked first, so an invalid range prints "-" whatever start and length it
    // carries.
    if (!ARange.IsValid())
        return QStringLiteral("-");
    // An empty range would cut out "" at each position, so its start is printed instead and a
    // wrong insert position shows up in the comparison.
    if (ARange.Length == 0)
        return QStringLiteral("<%1>").arg(ARange.StartIndex);
    return AModel.GetABCText(ARange);
}

// The position of the first AText in the model's document.
int32_t PosOf(const TNvx4SimpleBuffer& AModel, const char* AText)
{
    // Gives the first match, or -1 when the text is absent. Callers therefore search with a
    // neighbouring character where one digit could match too early, and add the offset back, as in
    // " 4" plus 1.
    return static_cast<int32_t>(AModel.GetABCBuffer().GetABCText().indexOf(QString::fromUtf8(AText)));
}

TEST(SimpleBufferTextMapTest, BasicSymbolsMapToTheirOwnCharactersByKind)
{
    // 0: note  1: barline  2: text  3: meter  4: return  5: note
    TCompiledScore score(VoiceDoc("{DunYin}1_{C:1.5} |{C:2} \"abc\" 2/4 $ (5"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Basic_GetCount(), 6);
    // Own is the symbol without the marks around it, Whole is the full stretch that belongs to it.
    // Which marks count as own depends on the kind: a note keeps its {C:1.5}, a barline does not
    // keep its {C:2}, and the slur mark in "(5" is outside the note's own "5".
    struct TCase {
        int32_t Index;
        const char* Own;
        const char* Whole;
    };
    const TCase cases[] = {
        {0, "{DunYin}1_{C:1.5}", "{DunYin}1_{C:1.5}"}, {1, "|", "|{C:2}"}, {2, "\"abc\"", "\"abc\""},
        {3, "2/4", "2/4"},                             {4, "$", "$"},      {5, "5", "(5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(TextOf(model, model.GetABCTextRangeFromBasicIndex(c.Index, false)), c.Own);
        EXPECT_EQ(TextOf(model, model.GetABCTextRangeFromBasicIndex(c.Index, true)), c.Whole);
        // The false here does not narrow the result to the own characters as it does for the range
        // query: index 1 gives "|{C:2}", not "|".
        EXPECT_EQ(model.GetABCTextFromBasicIndex(c.Index, false), c.Whole);
    }
    // A negative index is refused, while index 6, equal to the symbol count, is still accepted
    // below as the place after the last symbol.
    EXPECT_FALSE(model.GetABCTextRangeFromBasicIndex(-1, true).IsValid());
    // The document end is the insert position after the last symbol.
    const int32_t end = PosOf(model, "(5") + 2;
    EXPECT_EQ(TextOf(model, model.GetABCTextRangeFromBasicIndex(6, true)), QStringLiteral("<%1>").arg(end));
    EXPECT_EQ(model._GetABCTextInsertPosFromBufferInsertPos(6), end);
    EXPECT_EQ(model._GetABCTextInsertPosFromBufferInsertPos(1), PosOf(model, "|"));
    // The insert position of note 5 lies before its "(", not between the mark and the digit, so
    // text inserted there does not split the slur start from its note.
    EXPECT_EQ(model.GetABCTextInsertPosFromBasicIndex(5), PosOf(model, "(5"));
    // Create2 takes the first and the last index, both included, while Create takes a start and a
    // length. Create2(1, 3) thus covers the barline, the text and the meter, with the spaces
    // between them kept.
    EXPECT_EQ(TextOf(model, model.GetABCTextRangeFromBasicIndexRange(TQkRange::Create2(1, 3))),
              "|{C:2} \"abc\" 2/4");
    // A run of zero symbols gives the invalid range, not an empty range at symbol 1.
    EXPECT_FALSE(model.GetABCTextRangeFromBasicIndexRange(TQkRange::Create(1, 0)).IsValid());
}

TEST(SimpleBufferTextMapTest, AnEmptyVoiceMapsToTheSectionsInsertPosition)
{
    TCompiledScore score(ScoreDoc({".Voice", "", ".Words"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_TRUE(model.Basic_IsEmpty());
    const TQkRange range = model.GetABCTextRangeFromBasicIndex(0, false);
    EXPECT_EQ(range.Length, 0);
    // ".Voice" has six characters and the line break after it one, so 6 + 1 = 7 leads to the start
    // of the empty line.
    EXPECT_EQ(range.StartIndex, PosOf(model, ".Voice") + 7);
    // The two queries differ on an empty voice: the range query still names a place, the insert
    // position is -1. A caller has to handle the -1 before using it as an offset.
    EXPECT_EQ(model._GetABCTextInsertPosFromBufferInsertPos(0), -1);
}

TEST(SimpleBufferTextMapTest, NotePartsGiveWhereAMissingPartIsWritten)
{
    // 0: with grace, articulations missing  1: bare  2: with everything
    TCompiledScore score(VoiceDoc("{12}3_ 4 ({DunYin}{5}6-{C:1})"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Basic_GetCount(), 3);
    const int32_t grace = PosOf(model, "{12}");
    const int32_t bare = PosOf(model, " 4") + 1;
    // Builds the form TextOf prints for an empty range, so a missing part is checked by the
    // position where it would be written.
    const auto at = [](int32_t APos) { return QStringLiteral("<%1>").arg(APos); };
    struct TCase {
        const char* Name;
        TQkRange Range;
        QString Expected;
    };
    // Note 2 shows the written order: slur start, articulations, grace, pitches, duration, control
    // options, slur end. A missing part gets an empty range at its place in that order. For note 0
    // the articulations go before "{12}", and the control options after "{12}3_", which is 4 + 2 =
    // 6 characters on.
    const TCase cases[] = {
        {"articulations at the grace", model.GetABCTextRangeForNote_Articulations(0), at(grace)},
        {"articulations at the pitches", model.GetABCTextRangeForNote_Articulations(1), at(bare)},
        {"grace at the pitches", model.GetABCTextRangeForNote_Grace(1), at(bare)},
        {"duration after the pitches", model.GetABCTextRangeForNote_Duration(1), at(bare + 1)},
        {"control options after the duration", model.GetABCTextRangeForNote_ControlOptions(0), at(grace + 6)},
        {"arc starts at the start", model.GetABCTextRangeForNote_ArcStartings(1), at(bare)},
        {"arc ends after the end", model.GetABCTextRangeForNote_ArcEndings(1), at(bare + 1)},
        {"pitches", model.GetABCTextRangeForNote_Pitches(2), "6"},
        {"pitches and duration", model.GetABCTextRangeForNote_PitchesAndDuration(2), "6-"},
        {"grace", model.GetABCTextRangeForNote_Grace(2), "{5}"},
        {"articulations", model.GetABCTextRangeForNote_Articulations(2), "{DunYin}"},
        {"control options", model.GetABCTextRangeForNote_ControlOptions(2), "{C:1}"},
        {"arc starts", model.GetABCTextRangeForNote_ArcStartings(2), "("},
        {"arc ends", model.GetABCTextRangeForNote_ArcEndings(2), ")"},
        {"no note", model.GetABCTextRangeForNote_Pitches(3), "-"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TextOf(model, c.Range), c.Expected);
    }
}

TEST(SimpleBufferTextMapTest, ControlOptionsOfOtherKindsGoAfterTheirOwnText)
{
    TCompiledScore score(VoiceDoc("1 | 2 |{C:1} \"x\""));
    const TNvx4SimpleBuffer& model = score.Model;
    // The first "|" is symbol 1, the barline without control options. Symbol 3 is the one that
    // carries {C:1}.
    const int32_t barline = PosOf(model, "|");
    EXPECT_EQ(TextOf(model, model.GetABCTextRangeForBarline_ControlOptions(1)),
              QStringLiteral("<%1>").arg(barline + 1));
    EXPECT_EQ(TextOf(model, model.GetABCTextRangeForBarline_ControlOptions(3)), "{C:1}");
    // Symbol 0 is a note, so the barline query answers with the invalid range and not with the
    // note's own control options.
    EXPECT_EQ(TextOf(model, model.GetABCTextRangeForBarline_ControlOptions(0)), "-");
    // The query by symbol handles other kinds as well: the text "x" is three characters long with
    // its quotes, so its missing options go 3 after its start.
    EXPECT_EQ(TextOf(model, model.GetABCTextRangeForAllSymbol_ControlOptions(model.Basic_GetSymbol(4))),
              QStringLiteral("<%1>").arg(PosOf(model, "\"x\"") + 3));
    EXPECT_EQ(TextOf(model, model.GetABCTextRangeForAllSymbol_ControlOptions(model.Basic_GetSymbol(3))), "{C:1}");
}

TEST(SimpleBufferTextMapTest, RunsWithoutReturnsAreWrittenLineByLine)
{
    TCompiledScore score(VoiceDoc("1 2 $ 3{C:1.5} $ 4 5"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Line_GetCount(), 3);
    // Symbols 0 to 6, with the two returns at 2 and 4.
    const TQkRange all = TQkRange::Create2(0, model.Basic_GetLast());
    EXPECT_EQ(model.GetABCTextFromBasicIndexRange(all, false, false), "1 2 $ 3{C:1.5} $ 4 5");
    // With the first flag set the text is put together anew: the returns drop out and a space goes
    // before each symbol, hence the leading one. Without the flag the document's text comes back
    // as written.
    EXPECT_EQ(model.GetABCTextFromBasicIndexRange(all, true, false), " 1 2 3{C:1.5} 4 5");
    // The last flag also replaces the control options, so {C:1.5} becomes {C:0}, while notes
    // without options get none.
    EXPECT_EQ(model.GetABCTextFromBasicIndexRange(all, true, true), " 1 2 3{C:0} 4 5");
    // Cut to the run on its first and last line.
    EXPECT_EQ(model.GetABCTextFromBasicIndexRange(TQkRange::Create2(1, 5), true, false), " 2 3{C:1.5} 4");
    EXPECT_EQ(model.GetABCTextFromBasicIndexRange(TQkRange::Invalid(), true, false), "");
}

TEST(SimpleBufferTextMapTest, NotesAreWrittenFromPitchesAndDurations)
{
    TrecNvx4Pitch one, two;
    one.Initialize_ToNormalPitch(1, 0, 0);
    two.Initialize_ToNormalPitch(2, 0, 0);
    // A pitch array is what sounds at one note, so p1 and p2 are single notes and the array of two
    // becomes a chord, written in brackets.
    const TNvx4PitchArray p1{one}, p2{two}, chord{one, two};
    struct TCase {
        const char* Name;
        std::vector<TNvx4PitchArray> Pitches;
        TNvx4DurationArray Durations;
        bool bTuplet;
        const char* Expected;
    };
    // The durations show as suffixes: none for a quarter, "_" for an eighth, "__" for a sixteenth,
    // "-" for a half. The number in the tuplet mark is not simply the note count: two notes give
    // {(3} with the quarter first and {(2} with the eighth first. An empty pitch list drops that
    // note, while lists of unequal length give no text at all.
    const TCase cases[] = {
        {"quarter and eighth", {p1, p2}, {sd4th, sd8th}, true, "{(3}12_)"},
        {"eighth and quarter", {p1, p2}, {sd8th, sd4th}, true, "{(2}1_2)"},
        {"three eighths", {p1, p2, p1}, {sd8th, sd8th, sd8th}, true, "{(3}1_2_1_)"},
        {"five sixteenths", {p1, p1, p1, p1, p1}, {sd16th, sd16th, sd16th, sd16th, sd16th}, true,
         "{(5}1__1__1__1__1__)"},
        {"a chord, no tuplet", {chord, p2}, {sd4th, sd2th}, false, "[12]2-"},
        {"an empty pitch list writes nothing", {{}, p2}, {sd4th, sd4th}, false, "2"},
        {"arrays of different lengths", {p1}, {sd4th, sd4th}, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TNvx4SimpleBuffer::GetABCTextFromPitchesArrayAndDurationArray(c.Pitches, c.Durations, c.bTuplet),
                  c.Expected);
    }
}

TEST(SimpleBufferTextMapTest, SlursMapToTheMarkOnTheSideClicked)
{
    TCompiledScore score(VoiceDoc("(1 2) 3"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Layout().ArcInfoArray.size(), 1u);
    // A slur drawn in one piece is found through its full index; a slur broken over two lines has
    // a left and a right piece instead.
    const int32_t slur = model.Layout().ArcInfoArray[0].AttachIndex_Full;
    const TGPRectF bounds = model.Attach_GetSymbol(slur)->GetBoundsWithPos();
    // The click lies 0.1 inside the edge, so it is still on the slur. The left side should lead to
    // "(" and the right side to ")".
    const TQkRange left = model.GetABCTextRangeFromAttachIndex(slur, {bounds.X + 0.1f, bounds.Y});
    const TQkRange right = model.GetABCTextRangeFromAttachIndex(slur, {bounds.X + bounds.Width - 0.1f, bounds.Y});
    EXPECT_EQ(left, TQkRange::Create(PosOf(model, "(1"), 1));
    EXPECT_EQ(right, TQkRange::Create(PosOf(model, "2)") + 1, 1));

    TQkRange start, end;
    EXPECT_TRUE(model.GetABCTextRangeForArc_FromArcBasicIndexRange(0, 1, start, end));
    EXPECT_EQ(start, left);
    EXPECT_EQ(end, right);
    // The ends are given in order, first note then last. The swapped pair is refused, and the
    // start range filled by the call before is made invalid again.
    EXPECT_FALSE(model.GetABCTextRangeForArc_FromArcBasicIndexRange(1, 0, start, end));
    EXPECT_FALSE(start.IsValid());
    // Note 2 exists but no slur ends there, so a pair of valid indexes is not enough.
    EXPECT_FALSE(model.GetABCTextRangeForArc_FromArcBasicIndexRange(0, 2, start, end));
    // Deleting the first note takes the ")" of its slur along; deleting both leaves nothing behind.
    EXPECT_EQ(model._GetABCTextRangeArrayFromBasicIndexRange_WithArcAnotherEnds(TQkRange::Create(0, 1)),
              (TRangeArray{TQkRange::Create(PosOf(model, "(1"), 2), right}));
    // With both notes gone the pieces join into the one range "(1 2)", five characters, so the ")"
    // is not listed a second time.
    EXPECT_EQ(model._GetABCTextRangeArrayFromBasicIndexRange_WithArcAnotherEnds(TQkRange::Create(0, 2)),
              (TRangeArray{TQkRange::Create(PosOf(model, "(1"), 5)}));
}

TEST(SimpleBufferTextMapTest, ThePiecesOfABrokenSlurMapToTheMarkOfTheirOwnNote)
{
    TCompiledScore score(VoiceDoc("1 (2 $ 3) 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Layout().ArcInfoArray.size(), 1u);
    const TrecNvx4ArcInfoItem& arc = model.Layout().ArcInfoArray[0];
    ASSERT_TRUE(arc.bWrap);
    // Wherever the piece is clicked.
    for (int32_t piece : {arc.AttachIndex_Left, arc.AttachIndex_Right}) {
        const TGPRectF bounds = model.Attach_GetSymbol(piece)->GetBoundsWithPos();
        // Both ends of each piece are tried because the side clicked must not matter here, unlike
        // for a whole slur: the left piece stands for "(" and the right piece for ")" throughout.
        for (float x : {bounds.GetLeft() + 0.1f, bounds.GetRight() - 0.1f})
            EXPECT_EQ(model.GetABCTextRangeFromAttachIndex(piece, {x, bounds.Y}),
                      piece == arc.AttachIndex_Left ? TQkRange::Create(PosOf(model, "(2"), 1)
                                                    : TQkRange::Create(PosOf(model, "3)") + 1, 1));
    }
}

TEST(SimpleBufferTextMapTest, ANoteBetweenTwoSlursGivesThreeRangesLastFirst)
{
    TCompiledScore score(VoiceDoc("(1 (2) 3)"));
    const TNvx4SimpleBuffer& model = score.Model;
    // The ")" after 2 closes the slur from 1 and the "(" before 2 opens the one to 3. Removing
    // note 2 therefore takes one mark from each neighbour, and working from the last range to the
    // first keeps the earlier positions valid.
    ASSERT_EQ(model.Layout().ArcInfoArray.size(), 2u);
    EXPECT_EQ(model.GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(1),
              (TRangeArray{TQkRange::Create(PosOf(model, " 3)") + 2, 1), TQkRange::Create(PosOf(model, "(2)"), 3),
                           TQkRange::Create(PosOf(model, "(1"), 1)}));
}

TEST(SimpleBufferTextMapTest, WrapMakesEveryLaidOutLineOneTextLine)
{
    TCompiledScore score(VoiceDoc("1 2 $ 3\r4 $ 5"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Line_GetCount(), 3);
    // The question is about line breaks in the text, not returns in the music. The "$" at index 2
    // has more text after it on its line, while the 3 at index 3 stands right before the CR.
    EXPECT_FALSE(model.FormatABCText_SymbolABCTextIsAtABCLineEnd(0));
    EXPECT_FALSE(model.FormatABCText_SymbolABCTextIsAtABCLineEnd(2));
    EXPECT_TRUE(model.FormatABCText_SymbolABCTextIsAtABCLineEnd(3));
    EXPECT_TRUE(model.FormatABCText_SymbolABCTextIsAtABCLineEnd(model.Basic_GetLast()));
    EXPECT_FALSE(model.FormatABCText_SymbolABCTextIsAtABCLineEnd(-1));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(model.FormatABCText_SectionVoice_Wrap(items));
    // The CR inside the second line goes; the first and second lines get one after them.
    ASSERT_EQ(items.size(), 3u);
    const QString text = model.GetABCBuffer().GetABCText();
    const int32_t firstReturn = PosOf(model, "$");
    // The search restarts one past the first return; from the same position it would find that
    // return again.
    const int32_t secondReturn = static_cast<int32_t>(text.indexOf(u'$', firstReturn + 1));
    TrecNvx4ABCTextReplaceItem afterFirst, inside, afterSecond;
    afterFirst.InitializeForInsert(firstReturn + 1, QStringLiteral("\r"));
    // The match "\r4" only locates the CR; the length of 1 keeps the 4 out of the deletion.
    inside.InitializeForDelete(TQkRange::Create(PosOf(model, "\r4"), 1));
    afterSecond.InitializeForInsert(secondReturn + 1, QStringLiteral("\r"));
    // The items come in document order and their positions refer to the unchanged text. Three
    // lines need two breaks, so nothing is added after the last one.
    EXPECT_EQ(items, (TNvx4ABCTextReplaceItems{afterFirst, inside, afterSecond}));
}

TEST(SimpleBufferTextMapTest, TheSelectionAndTheHighlightMapToTheirText)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2_ | 3", ".Words", "W1@@1:la",
                                   ".Page", "Memo@1,10,20 = 0, Memo1, AlignLeft, True, $FF000000, x"}));
    TNvx4SimpleBuffer& model = score.Model;
    // A caret alone: where a symbol typed at it goes (after the note left of it).
    model.Selection_Set(model.GetSelectionForBasicIndexRange(TQkRange::Create(0, 1)));
    // Clearing leaves a caret behind, here to the right of note 0 where the selected range ended.
    model.Selection_Clear();
    EXPECT_EQ(model.GetABCTextInsertPosFromCaretRightPos(), PosOf(model, "2_"));
    EXPECT_EQ(TextOf(model, model.Selection_GetABCTextRange()), QStringLiteral("<%1>").arg(PosOf(model, "2_")));
    model.Selection_SetFromBasicIndexRange(TQkRange::Create2(1, 2));
    EXPECT_EQ(TextOf(model, model.Selection_GetABCTextRange()), "2_ |");

    struct TCase {
        const char* Name;
        TrecNvx4Highlight Highlight;
        const char* Expected;
    };
    // Basic, attach and page items are counted separately, so the lyric and the memo both have
    // index 0. A default highlight points at nothing and gives the invalid range.
    const TCase cases[] = {
        {"a note's own characters", TrecNvx4Highlight::CreateBasic(1), "2_"},
        {"a lyric", TrecNvx4Highlight::CreateAttach(0), "la"},
        {"a memo", TrecNvx4Highlight::CreatePage(0), "Memo@1,10,20 = 0, Memo1, AlignLeft, True, $FF000000, x"},
        {"nothing", TrecNvx4Highlight(), "-"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        model.Highlight_Set(c.Highlight);
        EXPECT_EQ(TextOf(model, model.Highlight_GetABCTextRange()), c.Expected);
        // Clears the highlight so that the next case starts without the previous one.
        model.Highlight_Clear();
    }
}

} // namespace
