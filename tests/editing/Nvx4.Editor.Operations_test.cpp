/*
 * Runs editor operations on short voice texts and checks what each leaves behind: the text, the
 * caret, the typed-note counter, the dialog log and the undo buffer. A test builds a scope, sets
 * the mode and the caret, selection or highlight, and queues dialog answers before the call,
 * because the operation reads all of these while it runs. Refusals matter as much as successes, so
 * many tests compare the text before and after. The last test puts a range of edits through one
 * table that fixes their undo steps and recompiles.
 */
#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"
#include "Nvx4.Symbol.Note.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Types a quarter note at the caret as a digit key would. The result is false when the editor
// refuses the insertion, which some tests expect.
bool TypeDigit(TEditorScope& AScope, int ADigit)
{
    return AScope.Ed.Operation_InsertSymbol_SingleNote(ADigit, 0, 0, sd4th);
}

TEST(EditorOperationsTest, TypingNotesWithTheAutomaticBarlineEndToEnd)
{
    TEditorScope s;
    GetApplicationOptions().General.bAutoInsertBarline = true;
    const QString empty = s.Text();
    for (int digit = 1; digit <= 4; ++digit)
        ASSERT_TRUE(TypeDigit(s, digit));
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 4);
    // The automatic barline is considered only while the counter is 0. After four notes it stands
    // at 4, so it is reset here to let the fifth note bring a barline with it.
    s.Ed.SetTypedNoteCount(0);
    ASSERT_TRUE(TypeDigit(s, 5));
    EXPECT_EQ(s.Voice(), QStringLiteral("1234 | 5 $"));
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("1 2 3 4 | 5 $"));
    EXPECT_EQ(s.Model().Measure_GetCount(), 2);
    // A caret position is a symbol index plus a side, true being the right. Indices 0 to 3 are the
    // notes, 4 is the barline and 5 is the new note, so the caret stands just after it.
    EXPECT_TRUE(s.Ed.GetCaretPos().EqualWith({5, true}));
    // The counter went from 0 to 1: the note counts, the barline that came with it does not.
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 1);
    EXPECT_EQ(s.Ed.GetLastNoteInsertInfo().MidiNote, 67);  // 5 in C
    const QString typed = s.Text();

    // The note came with its barline: one step.
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Voice(), QStringLiteral("1234 $"));
    s.Ed.Operation_Redo();
    EXPECT_EQ(s.Text(), typed);
    // Five notes made five steps, the barline sharing the last one, so five undos reach the empty
    // score. The sixth below finds nothing to undo and must change nothing.
    for (int k = 0; k < 5; ++k)
        s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), empty);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), empty);
    EXPECT_FALSE(s.Ed.GetUndoRedoBuffer()->GetCanUndo());
}

TEST(EditorOperationsTest, ALineTooWideAfterANoteIsASecondUndoStep)
{
    // A layout width of 2 mm: a measure of one note is already too wide.
    TEditorScope s(ScoreDoc({".Options", "Paper = 20, 300, 9, 9, 10, 10", ".Voice", "1 1 1 1 $"}));
    GetApplicationOptions().General.bAutoInsertBarline = true;
    s.PutCaret(3, true);
    const QString before = s.Text();
    ASSERT_TRUE(TypeDigit(s, 5));
    // The extra $ is the line break made because the measure is too wide. It is a step of its own,
    // so the first undo removes only the break and the second removes the note with its barline.
    EXPECT_EQ(s.Voice(), QStringLiteral("1 1 1 1 | 5 $ $"));
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Voice(), QStringLiteral("1 1 1 1 | 5 $"));
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorOperationsTest, TheTypedNoteCounter)
{
    TEditorScope s(VoiceDoc("1 2 3 4"));
    GetApplicationOptions().General.bAutoInsertBarline = true;
    s.PutCaret(3, true);
    // The measure already holds four beats, so with a count of 0 the next note would bring a
    // barline; the 2 is what holds it back.
    s.Ed.SetTypedNoteCount(2);
    ASSERT_TRUE(TypeDigit(s, 1));
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 3);  // no barline while the count is not 0
    // A refused insertion (a selection) still counts.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    const QString text = s.Text();
    EXPECT_FALSE(TypeDigit(s, 2));
    EXPECT_EQ(s.Text(), text);
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 4);
    // Outside standard mode nothing is counted; barline insertions reset it.
    s.PutCaret(4, true);
    s.Ed.Operation_SetEditMode(emExtend);
    EXPECT_FALSE(TypeDigit(s, 2));
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 4);
    s.Ed.Operation_SetEditMode(emStandard);
    EXPECT_TRUE(s.Ed.Operation_InsertSymbol_Barline(blsDouble));
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 0);
    // A value other than 0, so that the 0 read below can come only from the duration command.
    s.Ed.SetTypedNoteCount(5);
    s.Ed.Operation_ChangeNote_SetDuration_Caret(sd8th);  // refused until its planner exists
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 0);
}

TEST(EditorOperationsTest, DigitEightTypesTheCrossInTheTextFont)
{
    TEditorScope s;
    ASSERT_TRUE(TypeDigit(s, 8));
    const TNvx4Symbol* note = s.Model().Basic_GetSymbol(0);
    ASSERT_NE(note, nullptr);
    // Asserted before the cast below, which relies on the symbol really being a note.
    ASSERT_TRUE(note->IsNote());
    const TrecNvx4Pitch& pitch = Symbol_As<TNvx4SymbolNote>(note)->GetMainNotePitch();
    EXPECT_TRUE(pitch.IsDrum());
    EXPECT_EQ(pitch.DrumPitch.DrumChar, TrecNvx4DrumPitch::CrossChar());
    EXPECT_FALSE(pitch.DrumPitch.bUseCoreFont);
}

TEST(EditorOperationsTest, AReturnInsideAMeasureAsksFirst)
{
    struct TCase {
        const char* Name;
        TrecNvx4CaretPos_Index Caret;
        bool bAnswer;
        bool bAsked;
        bool bInserted;
    };
    // In "1 2 | 3 4" the caret {0, true} stands between 1 and 2, {2, true} just after the barline
    // and {0, false} before the first note. The last two cases queue the answer no and still
    // insert, which shows that the question was never put.
    const TCase cases[] = {
        {"inside a measure, declined", {0, true}, false, true, false},
        {"inside a measure, confirmed", {0, true}, true, true, true},
        {"after a barline", {2, true}, false, false, true},
        {"at the line start", {0, false}, false, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditorScope s(VoiceDoc("1 2 | 3 4"));
        s.Ed.SetCaretPos(c.Caret);
        s.Dialogs.Answers = {c.bAnswer};
        const QString text = s.Text();
        EXPECT_EQ(s.Ed.Operation_InsertSymbol_Return(), c.bInserted);
        // The emptiness check comes first because Calls[0] needs an entry, and in two of the cases
        // nothing is logged.
        EXPECT_EQ(!s.Dialogs.Calls.isEmpty() && s.Dialogs.Calls[0].startsWith(QStringLiteral("Hint 15")), c.bAsked);
        EXPECT_EQ(s.Text() != text, c.bInserted);
    }
}

TEST(EditorOperationsTest, EditingSymbolsInExtendModeClearsTheHighlight)
{
    TEditorScope s(VoiceDoc("1 2 | 3 4 | 2/4 5 6"));
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(2));
    TrecNvx4SymbolBarline barline;
    barline.Initialize(blsDouble);
    // The index -1 names no symbol, so the edit goes to the highlighted one, here the barline at
    // index 2. The highlight is cleared once the edit is done.
    ASSERT_TRUE(s.Ed.Operation_EditSymbol_Barline(setChange, -1, 0, barline, false));
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 || 3 4 | 2/4 5 6"));
    EXPECT_TRUE(s.Ed.GetHighlight().IsEmpty());

    // Changing the barline replaced one symbol by one, so the indices have not moved: the second
    // barline is at 5 and the 2/4 at 6.
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(6));
    ASSERT_TRUE(s.Model().Highlight_IsMeter());
    TrecNvx4SymbolMeter meter;
    meter.Initialize(TrecNvx4Meter::Create(3, 4), 1.0f);
    ASSERT_TRUE(s.Ed.Operation_EditSymbol_Meter(setChange, -1, meter, false));
    EXPECT_TRUE(s.Voice().contains(QStringLiteral("3/4")));
    EXPECT_TRUE(s.Ed.GetHighlight().IsEmpty());

    // Adding a meter is for standard mode only.
    s.Ed.Operation_SetEditMode(emLayout);
    const QString text = s.Text();
    EXPECT_FALSE(s.Ed.Operation_EditSymbol_Meter(setAdd, -1, meter, false));
    EXPECT_EQ(s.Text(), text);
}

TEST(EditorOperationsTest, InsertingSymbolsAtTheCaret)
{
    TEditorScope s(VoiceDoc("1 2 3 4"));
    s.PutCaret(1, true);
    ASSERT_TRUE(s.Ed.Operation_InsertSymbol_Meter(TrecNvx4Meter::Create(3, 4)));
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 3/4 3 4"));
    // The caret moves past each inserted symbol, so the meter lands at index 2, the marker at 3
    // and the text at 4 without placing the caret again.
    EXPECT_TRUE(s.Ed.GetCaretPos().EqualWith({2, true}));
    ASSERT_TRUE(s.Ed.Operation_InsertSymbol_AccompMarker(false));
    EXPECT_EQ(s.Model().Basic_GetSymbolType(3), sbstAccompMarker);
    // The text dialog opens only where a text can go, and inserts on OK.
    s.Dialogs.Answers = {true};
    s.Dialogs.EditTextAnswer = QStringLiteral("rit.");
    ASSERT_TRUE(s.Ed.Operation_InsertText_WithDialog());
    EXPECT_TRUE(s.Dialogs.Calls.contains(QStringLiteral("Dialog EditText")));
    EXPECT_FALSE(s.Dialogs.LastEditText.ForPreview_ABCText_Left.isEmpty());
    EXPECT_EQ(s.Model().Basic_GetSymbolType(4), sbstText);
    // The buffer holds one entry before any edit, so three insertions make four.
    EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount(), 4);
}

TEST(EditorOperationsTest, DurationGroupTextsFollowTheCaretAndKeepTheirPatternsOnlyWhenAsked)
{
    TEditorScope s(VoiceDoc("1_ 2_ 3"));
    s.PutCaret(1, true);
    // With two notes typed and the caret after the second, the group under way is "1_2_", which
    // the offered texts must contain.
    s.Ed.SetTypedNoteCount(2);
    const QString texts = s.Ed.GetABCTextArrayForDVGroup(false).join(u' ');
    EXPECT_TRUE(texts.contains(QStringLiteral("1_2_"))) << texts.toStdString();
    EXPECT_TRUE(s.Ed.GetDVGroupItems().empty());
    const QStringList kept = s.Ed.GetABCTextArrayForDVGroup(true);
    // With true the patterns are kept, one for each text returned; with false the list stays
    // empty, as checked above.
    EXPECT_EQ(static_cast<size_t>(kept.size()), s.Ed.GetDVGroupItems().size());
    EXPECT_FALSE(kept.isEmpty());
}

TEST(EditorOperationsTest, PastingAsksAboutLyricsOnlyWhenTheClipboardHasThem)
{
    TEditorScope s(VoiceDoc("1 2 3"));
    s.PutCaret(2, true);
    EXPECT_FALSE(s.Ed.Operation_ClipBoard_StandardMode_Paste());
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls[0].startsWith(QStringLiteral("Failed: ")));

    // Emptied because the next check looks at Calls[0], which would otherwise still be the failure
    // message.
    s.Dialogs.Calls.clear();
    // One blank lyrics entry is enough to bring up the question. It has to be the first thing
    // logged, and the result of the paste itself is left unchecked.
    s.Model().InternalStatus.ClipBoardData_StandardMode.LyricsInfoArray.push_back({});
    s.Ed.Operation_ClipBoard_StandardMode_Paste();
    ASSERT_FALSE(s.Dialogs.Calls.isEmpty());
    EXPECT_TRUE(s.Dialogs.Calls[0].startsWith(QStringLiteral("YesNo: ")));
}

TEST(EditorOperationsTest, GuardedOperationsSayWhyTheyRefuse)
{
    TEditorScope s(VoiceDoc("1 2 3"));
    // All three commands below belong to standard mode. Each must return false and log its own
    // message, in the order of the calls.
    s.Ed.Operation_SetEditMode(emExtend);
    EXPECT_FALSE(s.Ed.Operation_ChangeNote_SetDuration_Caret(sd8th));
    EXPECT_FALSE(s.Ed.Operation_Transpose_Selection_WithDialog_Semitone());
    EXPECT_FALSE(s.Ed.Operation_SetSytleAndColor_Selection_WithDialog());
    EXPECT_EQ(s.Dialogs.Calls,
              QStringList({QString::fromUtf8("Message: 必须在标准模式下操作."),
                           QString::fromUtf8("Message: 此操作要求必须在标准模式下进行."),
                           QString::fromUtf8("Message: 此操作要求必须在标准模式下进行.")}));
    // In standard mode the left-grace dialog needs a note left of the caret.
    s.Dialogs.Calls.clear();
    s.Ed.Operation_SetEditMode(emStandard);
    // Before the first symbol there is nothing to the left of the caret, so the mode is right but
    // the note is missing.
    s.PutCaret(0, false);
    EXPECT_FALSE(s.Ed.Operation_SetPitchesOfLeftGrace_Caret_WithDialog());
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls[0].contains(QString::fromUtf8("光标左侧不是音符.")));
    // A highlight moves in extend mode only, without an undo step.
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(1));
    ASSERT_TRUE(s.Ed.Operation_MoveHighlight_BasicSymbol(false));
    EXPECT_EQ(s.Ed.GetHighlight().BasicIndex, 2);
    // The count is still the single entry the buffer starts with, so neither the refusals nor the
    // highlight move added a step.
    EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount(), 1);
}

// A view that counts the recompiles the editor asks for: each redraw with a
// compile ends in RedrawFinished.
class TCompileCountingView : public TTestEditorView {
public:
    void RedrawFinished() override { ++Recompiles; }

    int Recompiles = 0;
};

TEST(EditorOperationsTest, EveryEditRunsTheRitualWithOneUndoStep)
{
    // Run performs the edit and returns its result, which must equal bDone. UndoSteps and
    // Recompiles are what that one run adds. The result and the steps are independent: the case
    // that only asks returns true and adds nothing.
    struct TCase {
        const char* Name;
        std::function<bool(TEditorScope&)> Run;
        bool bDone;
        int UndoSteps;
        int Recompiles;
    };
    const TCase cases[] = {
        {"a barline", [](TEditorScope& s) { return s.Ed.Operation_InsertSymbol_Barline(blsNormal); }, true, 1, 1},
        {"a text symbol at the caret",
         [](TEditorScope& s) { return s.Ed.Operation_EditSymbol_Text(setAdd, -1, QStringLiteral("\"a\""), false); },
         true, 1, 1},
        {"the transposition and its naturals, one step after two compiles",
         [](TEditorScope& s) {
             // The dialog is confirmed in advance. Transposing and then tidying the naturals
             // compiles twice, yet both must share one undo step.
             s.Dialogs.Answers = {true};
             s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
             return s.Ed.Operation_Transpose_Selection_WithDialog_Semitone();
         },
         true, 1, 2},
        {"the comment mark of the text's lines",
         [](TEditorScope& s) {
             // The text view is owned here, so it lives until the toggle and the check have run
             // and is then deleted.
             const std::unique_ptr<QPlainTextEdit> text(s.Ed.GetRichEdit().CreateView(nullptr));
             const int32_t voice = s.Text().indexOf(QStringLiteral("1_ 2"));
             s.Ed.GetRichEdit().SetSelection(TQkRange::Create(voice, 1));
             // The \r in front of the slashes shows that the mark went to the very start of the
             // line.
             return s.Ed.Key_ToggleCommentOfSelectedLines() && s.Text().contains(QStringLiteral("\r//1_ 2"));
         },
         true, 1, 1},
        {"a grace pitch at the caret",
         [](TEditorScope& s) { return s.Ed.Operation_ChangeNote_AddOrRemoveGracePitch(3, 0, 0); }, true, 1, 1},
        {"a planner's refusal",
         [](TEditorScope& s) {
             s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
             return s.Ed.Operation_ChangeNote_ToggleUnderline_Caret(false);
         },
         false, 0, 0},
        {"only asking", [](TEditorScope& s) { return s.Ed.Operation_ToggleUnderline_CaretOrSelection(true); }, true,
         0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditorScope s(VoiceDoc("1_ 2 3 4"));
        TCompileCountingView view;
        s.Ed.SetView(&view);
        s.PutCaret(1, true);
        // Taken after the set-up because the buffer is not empty to begin with; only the
        // difference is compared.
        const int32_t steps = s.Ed.GetUndoRedoBuffer()->GetCount();
        const QString text = s.Text();
        EXPECT_EQ(c.Run(s), c.bDone);
        EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount() - steps, c.UndoSteps);
        EXPECT_EQ(view.Recompiles, c.Recompiles);
        if (c.UndoSteps == 0) {
            EXPECT_EQ(s.Text(), text);
        }
        // The view is declared after the scope and so is destroyed first; detaching it keeps the
        // editor from holding a dead pointer.
        s.Ed.SetView(nullptr);
    }
}

} // namespace
