/*
 * Checks the calls that plan an edit of the score as replacements in its text. A case compiles a
 * score, sets the caret, selection, highlight or typed-note count in its internal status, and asks
 * the model for a plan. The plan is then applied to the score's text and compared with the whole
 * expected document. The model keeps its original state, so several plans can be asked of one
 * score and each starts from the same text. Caret planners also return the selection to set
 * afterwards, whose indices count the symbols of the new text, not of the model that was asked.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The note is written as its bare digit, so Quarter(1) appears in the expected texts as 1. Four of
// them fill a measure in the scores below that name no meter, which is what the automatic barline
// waits for.
TrecNvx4MusicPureNote Quarter(int32_t ADigit)
{
    TrecNvx4MusicPureNote note;
    note.Pitch.Initialize_ToNormalPitch(ADigit, 0, 0);
    note.Duration = sd4th;
    return note;
}

// A score whose caret stands at (ABasicIndex, bRight).
struct TCaretScore : TCompiledScore {
    // The base class compiles the text first and the caret is set on the finished model. A caret
    // is an empty selection with a side: (3, true) stands right of the fourth symbol, (0, false)
    // before the first.
    TCaretScore(const QString& AText, int32_t ABasicIndex, bool bRight) : TCompiledScore(AText)
    {
        Model.InternalStatus.Selection.InitializeToEmpty(ABasicIndex, bRight);
    }
};

// ---------------------------------------------------------------------------
// Typing a note at the caret

TEST(InsertPlannerTest, TypedNoteIsWrittenWhereTheCaretStands)
{
    struct TCase {
        const char* Name;
        QString Text;
        int32_t CaretIndex;
        bool bCaretRight;
        // Above zero, the caret follows notes typed in a row, and the automatic barline is held
        // back even when the measure is full.
        int32_t TypedNoteCount;
        QString Expected;
        bool bBarline;
        int32_t NewCaretIndex; // on the right side
    };
    // The compared texts end their lines with a bare \r, so the \r\n of a new document is reduced
    // to that first. Otherwise the pattern below would not be found.
    const QString emptyDoc = TNvx4ABCBuffer::CreateEmptyDoc().replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    QString emptyDocTyped = emptyDoc;
    // Expected text of the last case: the return keeps one blank on each side of the new note. If
    // the pattern stopped matching, the expected text would equal the input and the case would
    // fail, not pass unnoticed.
    emptyDocTyped.replace(QStringLiteral("\r $ \r"), QStringLiteral("\r 1 $ \r"));
    // With the caret right of the fourth note, the barline becomes symbol 4 and the note symbol 5,
    // so the new caret is 5. Without a barline the note itself is symbol 4. The meter 0/4 and an
    // existing barline are symbols too, which is why those cases start at caret 4 and end at 5.
    const TCase cases[] = {
        {"a voice section without symbols gets a voice line", ScoreDoc({".Voice", ".Words"}), 0, false, 0,
         ScoreDoc({".Voice", "1 $", ".Words"}), false, 0},
        {"a full measure gets a barline before the note", VoiceDoc("1 2 3 4 $"), 3, true, 0, VoiceDoc("1 2 3 4 | 1 $"),
         true, 5},
        {"not after a note typed in a row", VoiceDoc("1 2 3 4 $"), 3, true, 1, VoiceDoc("1 2 3 41 $"), false, 4},
        {"not in a measure of a free meter", VoiceDoc("0/4 1 2 3 4 $"), 4, true, 0, VoiceDoc("0/4 1 2 3 41 $"),
         false, 5},
        {"not right after a barline", VoiceDoc("1 2 3 4 | $"), 4, true, 0, VoiceDoc("1 2 3 4 | 1 $"), false, 5},
        {"not in a measure that is not full", VoiceDoc("1 2 3 4_ $"), 3, true, 0, VoiceDoc("1 2 3 4_1 $"), false, 4},
        {"joined to the note after it", VoiceDoc("5 $"), 0, false, 0, VoiceDoc("15 $"), false, 0},
        {"a new document: one blank before its return", emptyDoc, 0, false, 0, emptyDocTyped, false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCaretScore score(c.Text, c.CaretIndex, c.bCaretRight);
        GetApplicationOptions().General.bAutoInsertBarline = true;
        score.Model.InternalStatus.TypedNoteCount = c.TypedNoteCount;
        const TrecNvx4MusicPureNote note = Quarter(1);
        TNvx4ABCTextReplaceItems items;
        TrecNvx4Selection selection;
        // Started as true so that the cases expecting false show that the planner writes the flag
        // itself.
        bool bBarline = true;
        ASSERT_TRUE(score.Model.CanInsertSymbol_PureNote_Caret(&note, items, selection, bBarline));
        // Even when a barline comes along with the note, both go into one replacement, because
        // they stand at the same place in the text.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(ApplyPlan(score, items).toStdString(), c.Expected.toStdString());
        EXPECT_EQ(bBarline, c.bBarline);
        EXPECT_TRUE(selection.IsEmpty());
        // The caret ends right of the new note, so the next typed note follows it. In the joined
        // case 1 goes before 5 as symbol 0 and the caret stands between the two.
        EXPECT_EQ(selection.GetCaretPos().BasicIndex, c.NewCaretIndex);
        EXPECT_TRUE(selection.GetCaretPos().bRight);
    }
}

TEST(InsertPlannerTest, TypedNoteWithItsBarlineMovesTheMarksBehindByTwo)
{
    // The numbers after @@ count symbols from 1: Text@@4 hangs on the fourth note and Text@@5 on
    // the return. The barline and the note go in between, so the return moves from 5 to 7 and its
    // mark must follow, while the mark on the fourth note stays.
    TCaretScore score(ScoreDoc({".Voice", "1 2 3 4 $", ".Attachments", "Text@@4(0.00,-2.50) = AttachText1, a",
                                "Text@@5(0.00,-2.50) = AttachText1, b"}),
                      3, true);
    // The marks have to hang on the model before the plan is asked for, since the plan renumbers
    // their lines along with the voice.
    HangAttachmentsItems(score);
    GetApplicationOptions().General.bAutoInsertBarline = true;
    score.Model.InternalStatus.TypedNoteCount = 0;
    const TrecNvx4MusicPureNote note = Quarter(5);
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    bool bBarline = false;
    ASSERT_TRUE(score.Model.CanInsertSymbol_PureNote_Caret(&note, items, selection, bBarline));
    // The voice and the attachment lines are changed by separate items of one plan over the same
    // text, so their ranges must not meet.
    EXPECT_FALSE(ABCTextReplaceItems_Overlap(items));
    const QString text = ApplyPlan(score, items);
    EXPECT_EQ(text, ScoreDoc({".Voice", "1 2 3 4 | 5 $", ".Attachments", "Text@@4(0.00,-2.50) = AttachText1, a",
                              "Text@@7(0.00,-2.50) = AttachText1, b"}));

    // The new model has the barline and the note where the selection says.
    TCompiledScore next(text);
    // The planned text is compiled again to prove that the returned caret fits it: the barline is
    // symbol 4, the note 5, and right of the caret comes the return.
    EXPECT_TRUE(next.Model.Basic_IsBarline(4));
    EXPECT_TRUE(next.Model.Basic_IsNote(selection.GetCaretPos().BasicIndex));
    EXPECT_TRUE(selection.GetCaretPos().bRight);
    EXPECT_TRUE(next.Model.Basic_IsReturn(selection.GetCaretRightPos()));
}

TEST(InsertPlannerTest, AutomaticBarlineNeedsItsOption)
{
    // The score and caret are those of the full measure above, but the option is not turned on
    // here, so the note joins the one before it as 45 and no barline is reported.
    TCaretScore score(VoiceDoc("1 2 3 4 $"), 3, true);
    score.Model.InternalStatus.TypedNoteCount = 0;
    const TrecNvx4MusicPureNote note = Quarter(5);
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    bool bBarline = true;
    ASSERT_TRUE(score.Model.CanInsertSymbol_PureNote_Caret(&note, items, selection, bBarline));
    EXPECT_FALSE(bBarline);
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("1 2 3 45 $"));
}

TEST(InsertPlannerTest, TypingIsRefusedOverASelection)
{
    // The range starts at 0 and holds two symbols, so there is a real selection and no plain caret
    // to type at.
    TCompiledScore score(VoiceDoc("1 2 3 $"));
    score.Model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create(0, 2));
    const TrecNvx4MusicPureNote note = Quarter(5);
    // The outputs start out filled, with one item and a true flag, so the checks below show that a
    // refusal empties them and leaves nothing of an earlier plan behind.
    TNvx4ABCTextReplaceItems items{TrecNvx4ABCTextReplaceItem()};
    TrecNvx4Selection selection;
    bool bBarline = true;
    EXPECT_FALSE(score.Model.CanInsertSymbol_PureNote_Caret(&note, items, selection, bBarline));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(bBarline);
}

// ---------------------------------------------------------------------------
// Other symbols at the caret

TEST(InsertPlannerTest, SymbolsTypedAtTheCaret)
{
    using TPlan = std::function<bool(const TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&, TrecNvx4Selection&)>;
    // Plan wraps one planner with its own arguments, so that planners with different parameters
    // can share the loop. NewCaret is counted in the symbols of the planned text.
    struct TCase {
        const char* Name;
        const char* Voice;
        int32_t CaretIndex;
        bool bCaretRight;
        TPlan Plan;
        const char* Expected;
        TrecNvx4CaretPos_Index NewCaret;
    };
    // Inserted symbols bring their own blanks: " | " placed before the 2 of "1 2 $" gives two
    // blanks after the 1. A text joins the note instead and goes right behind it, so its double
    // blank comes after it. A return put before the caret moves the note from 0 to 1 and the caret
    // goes with it. Replacing or toggling a barline leaves the count of symbols, and so the caret,
    // unchanged.
    const TCase cases[] = {
        {"a padded barline before a note: inserted as it is", "1 2 $", 0, true,
         [](auto& m, auto& i, auto& s) { return m.CanInsertSymbol_Barline_Caret(blsNormal, i, s); }, "1  | 2 $", {1, true}},
        {"a barline before a barline at a line start gets a blank", "1 2\r| 3 $", 1, true,
         [](auto& m, auto& i, auto& s) { return m.CanInsertSymbol_Barline_Caret(blsFinal, i, s); }, "1 2\r |] | 3 $",
         {2, true}},
        {"a meter", "1 2 $", 0, true,
         [](auto& m, auto& i, auto& s) { return m.CanInsertSymbol_Meter_Caret(TrecNvx4Meter{3, 4}, i, s); },
         "1  3/4 2 $", {1, true}},
        {"a text after a note: joined to it", "1 2 $", 1, true,
         [](auto& m, auto& i, auto& s) { return m.CanInsertSymbol_Text_Caret(QStringLiteral("rit."), i, s); },
         "1 2 \"rit.\"  $", {2, true}},
        {"a start marker", "1 2 $", 0, true,
         [](auto& m, auto& i, auto& s) { return m.CanInsertSymbol_AccompMarker_Caret(false, i, s); }, "1  ( 2 $",
         {1, true}},
        {"a return before a note: the caret on the note", "1 2 $", 0, false,
         [](auto& m, auto& i, auto& s) { return m.CanInsertSymbol_Return_Caret(i, s); }, " $ \r1 2 $", {1, false}},
        {"a return typed at the end after a note: the caret stays", "1 2", 1, true,
         [](auto& m, auto& i, auto& s) { return m.CanInsertSymbol_Return_Caret(i, s); }, "1 2\r $ \r\r", {1, true}},
        {"a page break", "1 2 $", 1, false,
         [](auto& m, auto& i, auto& s) { return m.CanInsertSymbol_PageBreak_Caret(true, i, s); },
         "1  $(False,0.00,1.00,True,True) \r2 $", {2, false}},
        {"a barline replaced in its style", "1 | 2 $", 1, false,
         [](auto& m, auto& i, auto& s) { return m.CanInsertOrReplaceBarline_Style_Caret(blsDouble, i, s); },
         "1 || 2 $", {1, false}},
        {"the barline left of the caret toggled", "1 | 2 $", 1, true,
         [](auto& m, auto& i, auto& s) { return m.CanInsertOrToggleBarline_Style_Caret(i, s); }, "1 |: 2 $",
         {1, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCaretScore score(VoiceDoc(c.Voice), c.CaretIndex, c.bCaretRight);
        TNvx4ABCTextReplaceItems items;
        TrecNvx4Selection selection;
        ASSERT_TRUE(c.Plan(score.Model, items, selection));
        EXPECT_EQ(ApplyPlan(score, items), VoiceDoc(c.Expected));
        EXPECT_TRUE(selection.IsEmpty());
        EXPECT_TRUE(selection.GetCaretPos().EqualWith(c.NewCaret))
            << selection.GetCaretPos().BasicIndex << " " << selection.GetCaretPos().bRight;
    }
}

TEST(InsertPlannerTest, CaretPlannersThatRequireNoHighlightRefuseOne)
{
    TCaretScore score(VoiceDoc("1 2 $"), 0, true);
    // The caret itself is a valid place for all the symbols tried here; the highlight on note 2
    // alone makes the planners refuse.
    score.Model.InternalStatus.Highlight.InitializeToBasic(1);
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    EXPECT_FALSE(score.Model.CanInsertSymbol_Barline_Caret(blsNormal, items, selection));
    EXPECT_FALSE(score.Model.CanInsertSymbol_Meter_Caret(TrecNvx4Meter{3, 4}, items, selection));
    EXPECT_FALSE(score.Model.CanInsertSymbol_Return_Caret(items, selection));
    // A highlight does not stop a typed note.
    const TrecNvx4MusicPureNote note = Quarter(1);
    bool bBarline = false;
    EXPECT_TRUE(score.Model.CanInsertSymbol_PureNote_Caret(&note, items, selection, bBarline));
}

TEST(InsertPlannerTest, MeterAtTheCaretIsNeverChanged)
{
    // The caret stands directly before the meter, symbol 0. Both the meter already there and a
    // different one are refused, and the item stays invalid, so it can't be applied by mistake.
    TCaretScore score(VoiceDoc("3/4 1 2 $"), 0, false);
    TrecNvx4ABCTextReplaceItem item;
    for (const TrecNvx4Meter& meter : {TrecNvx4Meter{3, 4}, TrecNvx4Meter{6, 8}}) {
        EXPECT_FALSE(score.Model.CanChangeMeter_Caret(meter, item));
        EXPECT_TRUE(item.IsInvalid());
    }
}

TEST(InsertPlannerTest, BarlineTypedPastColumn80StartsANewLine)
{
    // The two lengths sit on either side of the limit: with 80 notes before it the barline stays
    // on its line, with 81 a line break is added after it.
    for (int32_t column : {80, 81}) {
        SCOPED_TRACE(column);
        // «111...1 $»: the barline goes right after the last note.
        const QString notes(column, u'1');
        // The symbols count from 0, so the last of the notes is column - 1 and the caret stands
        // right of it, before the blank and the return.
        TCaretScore score(VoiceDoc((notes + QStringLiteral(" $")).toUtf8().constData()), column - 1, true);
        TNvx4ABCTextReplaceItems items;
        TrecNvx4Selection selection;
        ASSERT_TRUE(score.Model.CanInsertSymbol_Barline_Caret(blsNormal, items, selection));
        ASSERT_FALSE(items.empty());
        // Only the replacement text differs between the two lengths. The break comes after the
        // barline, so the barline still closes the long line and just what follows moves to the
        // next one.
        EXPECT_EQ(items.front().NewText, column > 80 ? QStringLiteral(" | \r  ") : QStringLiteral(" | "));
    }
}

TEST(InsertPlannerTest, AccompanimentMarkerWithAutomaticBarlineMovesMarksTwoSymbols)
{
    // The caret stands after the fourth note, where the measure is full. The mark hangs on the
    // fifth symbol, the note 5.
    TCaretScore score(ScoreDoc({".Voice", "1 2 3 4 5 $", ".Attachments", "Text@@5(0.00,-2.50) = AttachText1, rit."}),
                      3, true);
    HangAttachmentsItems(score);
    GetApplicationOptions().General.bAutoInsertBarline = true;
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    ASSERT_TRUE(score.Model.CanInsertSymbol_AccompMarker_Caret(true, items, selection));
    // The end marker goes before the automatic barline, so it stays in the measure that it closes.
    // Marker and barline are two new symbols, which moves the mark from 5 to 7.
    EXPECT_EQ(ApplyPlan(score, items),
              ScoreDoc({".Voice", "1 2 3 4  )  | 5 $", ".Attachments", "Text@@7(0.00,-2.50) = AttachText1, rit."}));
    // In the new text the marker is symbol 4 and the barline 5, so the caret is put at the
    // barline, past both.
    EXPECT_EQ(selection.GetCaretPos().BasicIndex, 5);
}

// ---------------------------------------------------------------------------
// Single symbols: add, change, remove

TEST(InsertPlannerTest, SingleSymbolsAreChangedAndRemovedOnlyWhereTheirKindStands)
{
    // The symbols are 0 the meter, 1 the note, 2 the barline, 3 the text and 4 the return. The
    // plans below are all made against this text, so no change carries over from one to the next.
    TCompiledScore score(VoiceDoc("3/4 1 | \"a\" $"));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4SymbolMeter meter;
    meter.Initialize(TrecNvx4Meter{6, 8}, 1.0f);
    // Symbol 1 is a note, so the meter planner refuses it before any text is planned.
    EXPECT_FALSE(score.Model.CanEditSymbol_Meter(setChange, 1, meter, items));
    ASSERT_TRUE(score.Model.CanEditSymbol_Meter(setChange, 0, meter, items));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("6/8 1 | \"a\" $"));

    TrecNvx4SymbolText text;
    text.Initialize(QStringLiteral("b"));
    // Removing checks the kind of symbol and not its content: a barline at 2 is refused, while the
    // text at 3 is removed although it reads a and the value passed reads b.
    EXPECT_FALSE(score.Model.CanEditSymbol_Text(setRemove, 2, text, items));
    ASSERT_TRUE(score.Model.CanEditSymbol_Text(setRemove, 3, text, items));
    // Only the symbol's own text goes; the blanks on both sides remain and make the double blank.
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("3/4 1 |  $"));

    // The plain return has no arguments yet, so forcing a page break writes them out in brackets
    // behind the $.
    ASSERT_TRUE(score.Model.CanEditSymbol_Return_ForcePageBreak(4, items));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("3/4 1 | \"a\" $(False,0.00,1.00,True)"));

    // One note can be changed only into one note; a replacement text with two is refused.
    EXPECT_FALSE(score.Model.CanEditNote(setChange, 1, QStringLiteral("1 2"), items));
    ASSERT_TRUE(score.Model.CanEditNote(setChange, 1, QStringLiteral("5_"), items));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("3/4 5_ | \"a\" $"));
    // An index of -1 is refused even for adding.
    EXPECT_FALSE(score.Model._CanEditSymbol(setAdd, -1, QStringLiteral("1"), items));
}

TEST(InsertPlannerTest, BarlineChangeTakesOnlyTheNamedElements)
{
    TCompiledScore score(VoiceDoc("1 |[1. 2 $"));
    TrecNvx4SymbolBarline value;
    value.Initialize(blsRepeatEnd);
    TNvx4ABCTextReplaceItems items;
    // The mask has one bit per element of a barline. With only the style bit set, the style comes
    // from value and the ending [1. is kept.
    ASSERT_TRUE(score.Model.CanEditSymbol_Barline(setChange, 1, value, 1u << seetbBarlineStyle, items));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("1 :|[1. 2 $"));
    // A mask of 0 names no single element and the whole barline is taken from value. That value
    // has no ending, so [1. disappears.
    ASSERT_TRUE(score.Model.CanEditSymbol_Barline(setChange, 1, value, 0, items));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("1 :| 2 $"));
    EXPECT_FALSE(score.Model.CanEditSymbol_Barline(setChange, 0, value, 0, items));
}

TEST(InsertPlannerTest, ReturnIfOverWidthOnlyForAnOverWideLine)
{
    for (bool bOverWide : {false, true}) {
        SCOPED_TRACE(bOverWide);
        TCaretScore score(VoiceDoc("1 2 $"), 1, true);
        // The width is judged on a laid-out line, so when the compile gave none, lines are set at
        // the returns first.
        if (score.Model.Layout().LineInfoArray.empty())
            SetLinesAtReturns(score.Model);
        // The last note put beyond the layout's right edge, or well inside it.
        const float right = GetDocOptions().Param_Paper.GetLayoutRight();
        TNvx4Symbol* last = TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(score.Model, 1);
        // The position is written straight into the symbol, which makes the line too wide or not
        // whatever the real layout was: 5 mm past the right edge or 50 mm inside it.
        last->SetPos(TGPPointF(bOverWide ? right + 5 : right - 50, 0));
        TNvx4ABCTextReplaceItems items;
        TrecNvx4Selection selection;
        // When the line is too wide, a return goes in at the caret, between the 2 and the old
        // return, which then stands alone on the next line. Otherwise the call returns false and
        // plans nothing.
        EXPECT_EQ(score.Model.CanInsertReturnIfOverWidth(items, selection), bOverWide);
        if (bOverWide)
            EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("1 2 $ \r $"));
        else
            EXPECT_TRUE(items.empty());
    }
}

TEST(InsertPlannerTest, SymbolPlannersAtAnIndex)
{
    using TPlan = std::function<bool(const TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&)>;
    struct TCase {
        const char* Name;
        TPlan Plan;
        const char* Expected; // null: refused
    };
    // The lambdas below hold these two by reference, so they must be declared before the cases and
    // stay alive until the loop ends. Adding puts the new symbol before the given index, while
    // changing and removing need a symbol of the right kind at it.
    TrecNvx4SymbolReturn ret;
    TrecNvx4SymbolAccompMarker end;
    end.aType = sctEnd;
    // 0:1 1:( 2:2 3:) 4:$
    const TCase cases[] = {
        {"raw text before a symbol", [](auto& m, auto& i) { return m.CanInsertABCText_FromBasicIndex(2, "x", i); },
         "1 (  x 2 ) $"},
        {"a return added after a note: joined to it, a line break after it", [&](auto& m, auto& i) { return m.CanEditSymbol_Return(setAdd, 1, ret, i); },
         "1 $ \r   ( 2 ) $"},
        {"a marker changed", [&](auto& m, auto& i) { return m.CanEditSymbol_AccompMarker(setChange, 1, end, i); },
         "1 ) 2 ) $"},
        {"a marker removed", [&](auto& m, auto& i) { return m.CanEditSymbol_AccompMarker(setRemove, 3, end, i); },
         "1 ( 2  $"},
        {"no marker there", [&](auto& m, auto& i) { return m.CanEditSymbol_AccompMarker(setRemove, 2, end, i); },
         nullptr},
        {"no return there", [&](auto& m, auto& i) { return m.CanEditSymbol_Return(setChange, 3, ret, i); }, nullptr},
        {"a note added", [](auto& m, auto& i) { return m.CanEditNote(setAdd, 2, "5_", i); }, "1 ( 5_2 ) $"},
        {"a note removed", [](auto& m, auto& i) { return m.CanEditNote(setRemove, 2, "5", i); }, "1 (  ) $"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc("1 ( 2 ) $"));
        TNvx4ABCTextReplaceItems items;
        // A null Expected means that the planner must return false, and then the items have to be
        // empty as well.
        ASSERT_EQ(c.Plan(score.Model, items), c.Expected != nullptr);
        if (c.Expected)
            EXPECT_EQ(ApplyPlan(score, items), VoiceDoc(c.Expected));
        else
            EXPECT_TRUE(items.empty());
    }
}

TEST(InsertPlannerTest, HighlightedMeterIsChangedAndTheHighlightCleared)
{
    TCompiledScore score(VoiceDoc("3/4 1 $"));
    TrecNvx4SymbolMeter meter;
    meter.Initialize(TrecNvx4Meter{2, 4}, 1.0f);
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Highlight highlight;
    // The planner takes its target from the highlight. Symbol 1 is the note, so there is no meter
    // to change and it refuses.
    score.Model.InternalStatus.Highlight.InitializeToBasic(1);
    EXPECT_FALSE(score.Model.CanEditSymbol_Meter_Highlight(setChange, meter, items, highlight));
    score.Model.InternalStatus.Highlight.InitializeToBasic(0);
    // The output starts on symbol 0, so finding it empty afterwards proves that the planner
    // cleared it.
    highlight.InitializeToBasic(0);
    ASSERT_TRUE(score.Model.CanEditSymbol_Meter_Highlight(setChange, meter, items, highlight));
    EXPECT_EQ(ApplyPlan(score, items), VoiceDoc("2/4 1 $"));
    EXPECT_TRUE(highlight.IsEmpty());
}

} // namespace
