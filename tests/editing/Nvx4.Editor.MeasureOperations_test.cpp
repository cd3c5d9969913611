// The operations on grace notes, measures, lines and page breaks: their
// mode guards, their dialogs, whether they scroll, and their keys.

#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A view that counts the moves that bring the caret into sight.
class TScrollCountingView : public TTestEditorView {
public:
    // Returning true with a location lets the editor go on to SetViewLocation, where the move is
    // counted; the point itself doesn't matter.
    bool CalcViewLocationForCaretVisible(const TrecNvx4CaretPos_PtAndSize&, TGPPointF& ALocation) const override
    {
        ALocation = {0, 0};
        return true;
    }
    void SetViewLocation(const TGPPointF&) override { ++Scrolls; }

    int Scrolls = 0;
};

struct TViewScope : TEditorScope {
    explicit TViewScope(const QString& AText) : TEditorScope(AText) { Ed.SetView(&View); }
    // The view is destroyed before the base's editor, so it is detached here.
    ~TViewScope() { Ed.SetView(nullptr); }
    void Press(uint16_t AKey, TShiftState AShift) { Ed.FormKeyDown(AKey, AShift); }

    TScrollCountingView View;
};

// The number of measures of each line of the model.
QString MeasuresPerLine(TNvx4SimpleBuffer& AModel)
{
    // Two lines with two measures each give "2 2".
    QStringList counts;
    for (int32_t line = 0; line < AModel.Line_GetCount(); ++line)
        counts << QString::number(AModel.Line_GetMeasureRange(line).Length);
    return counts.join(u' ');
}

} // namespace

TEST(EditorMeasureOperationsTest, TextGoesToTheEndOfTheDocumentInStandardModeOnly)
{
    TEditorScope s(VoiceDoc(""));
    ASSERT_EQ(s.Model().Basic_GetCount(), 0);
    ASSERT_TRUE(s.Ed.Operation_InsertABCTextToEndOfDoc(QStringLiteral("1 2 3")));
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("1 2 3"));
    // The text comes without a leading space and still becomes a symbol of its own, not a part of
    // the 3.
    ASSERT_TRUE(s.Ed.Operation_InsertABCTextToEndOfDoc(QStringLiteral("4")));
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("1 2 3 4"));
    ASSERT_TRUE(s.Ed.Operation_InsertABCTextToStartOfDoc(QStringLiteral("5")));
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("5 1 2 3 4"));
    const QString text = s.Text();
    // In each of the other three modes both insertions must return false and leave the text alone.
    for (TNvx4EditMode mode : {emExtend, emPage, emLayout}) {
        SCOPED_TRACE(mode);
        s.Ed.Operation_SetEditMode(mode);
        EXPECT_FALSE(s.Ed.Operation_InsertABCTextToEndOfDoc(QStringLiteral("6")));
        EXPECT_FALSE(s.Ed.Operation_InsertABCTextToCaretPos(QStringLiteral("6")));
        EXPECT_EQ(s.Text(), text);
    }
}

TEST(EditorMeasureOperationsTest, DeletingTheCaretLinesReturnScrollsToTheCaret)
{
    TViewScope s(VoiceDoc("1 2 | $ 3 4 | $ 5 6 |"));
    s.PutCaret(1, true);
    // Scrolling caused by placing the caret is left out of the count.
    s.View.Scrolls = 0;
    ASSERT_TRUE(s.Ed.Operation_DeleteReturnOfCaretLine());
    // The caret is in the first line, so the first "$" goes and the second stays.
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | 3 4 | $ 5 6 |"));
    EXPECT_EQ(s.View.Scrolls, 1);
    // A page break keeps the view where it is.
    s.View.Scrolls = 0;
    ASSERT_TRUE(s.Ed.Operation_InsertPageBreak(false, false));
    EXPECT_EQ(s.View.Scrolls, 0);
    // Layout mode deletes returns too; one undo step each.
    s.Ed.Operation_SetEditMode(emLayout);
    s.PutCaret(1, true);
    // Taken after the page break went in, so the single undo below must bring back the text with
    // the break still there.
    const QString before = s.Text();
    ASSERT_TRUE(s.Ed.Operation_DeleteReturnOfCaretLine());
    EXPECT_NE(s.Text(), before);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorMeasureOperationsTest, APageBreakIsAskedForInStandardAndLayoutModeOnly)
{
    TEditorScope s(VoiceDoc("1 2 | $ 3 4 | $"));
    s.PutCaret(1, true);
    const QString text = s.Text();
    s.Ed.Operation_SetEditMode(emPage);
    // Page mode answers no even when merely asked.
    EXPECT_FALSE(s.Ed.Operation_InsertPageBreak(true, true));
    s.Ed.Operation_SetEditMode(emLayout);
    // With the second argument true the operation just answers whether it could run; the text
    // check that follows holds it to that.
    const bool bVerdict = s.Ed.Operation_InsertPageBreak(true, true);
    EXPECT_EQ(s.Text(), text);
    // The same call with false does the work, and its result must agree with the answer given
    // before. The edit happens inside this comparison, so the text checks have to stay on their
    // own sides of it.
    EXPECT_EQ(bVerdict, s.Ed.Operation_InsertPageBreak(true, false));
    EXPECT_TRUE(bVerdict);
    EXPECT_NE(s.Text(), text);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), text);
}

TEST(EditorMeasureOperationsTest, TheRestMeasuresDialogRefusesASelectionAndRunsTheChosenUse)
{
    const QString doc = VoiceDoc("1 2 | 3 4 | $ 5 6 | $");
    {
        TEditorScope s(doc);
        // A start and a length: the first two notes.
        s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
        EXPECT_FALSE(s.Ed.Operation_InsertRestMeasures_WithDialog());
        EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Message: 此操作不能有选区.")});
        // The hidden-rest operations themselves refuse silently.
        EXPECT_FALSE(s.Ed.Operation_InsertHidedRestMeasure_FromCaret());
        EXPECT_FALSE(s.Ed.Operation_InsertHidedRestMeasure_ToLineEnd_Caret(1));
        EXPECT_FALSE(s.Ed.Operation_InsertHidedRestMeasures_LetSameMeasureCountWithLastLine_FromCaret(true));
        // Still the one message from the dialog operation, so the three calls above added none.
        EXPECT_EQ(s.Dialogs.Calls.size(), 1);
        EXPECT_EQ(s.Text(), doc);
    }
    {
        // "行间多声部：前单后多": the caret line filled up from its start.
        TEditorScope s(doc);
        // Index 7 is the 5, the first note of the second line: the first line takes indices 0 to
        // 6, its "$" included.
        s.PutCaret(7, true);
        s.Dialogs.RestMeasuresChoice = 5;
        ASSERT_TRUE(s.Ed.Operation_InsertRestMeasures_WithDialog());
        EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Dialog InsertRestMeasures")});
        // The second line had one measure against two in the first, so one rest measure is added.
        EXPECT_EQ(MeasuresPerLine(s.Model()), QStringLiteral("2 2"));
        // The line now begins with a hidden symbol, which shows the measure was put in front of
        // the 5 and not after it.
        EXPECT_TRUE(s.Model().Basic_GetSymbol(s.Model().Line_GetFirstBasicIndex(1))->GetHided());
    }
    {
        // Cancel, and a use outside the table, change nothing.
        TEditorScope s(doc);
        s.Dialogs.Answers = {false};
        EXPECT_FALSE(s.Ed.Operation_InsertRestMeasures_WithDialog());
        // The single queued answer is used up by now, so this dialog is accepted and it is the
        // choice 7 that gets refused.
        s.Dialogs.RestMeasuresChoice = 7;
        EXPECT_FALSE(s.Ed.Operation_InsertRestMeasures_WithDialog());
        EXPECT_EQ(s.Text(), doc);
    }
}

TEST(EditorMeasureOperationsTest, TheInsertDialogsInsertAtTheCaretOrNothingOnCancel)
{
    struct TCase {
        const char* Name;
        // A member pointer lets one loop run all four operations. The call needs the brackets in
        // (s.Ed.*c.Run)(), because a call binds tighter than .* does.
        bool (Editor::*Run)();
        const char* Dialog;
    } cases[] = {
        {"barline", &Editor::Operation_InsertBarline_WithDialog, "Dialog EditBarline"},
        {"accompaniment marker", &Editor::Operation_InsertAccompMarker_WithDialog, "Dialog EditAccompMarker"},
        {"return", &Editor::Operation_InsertReturn_WithDialog, "Dialog EditReturn"},
        {"note", &Editor::Operation_InsertNote_WithDialog, "Dialog EditNote"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditorScope s(VoiceDoc("1 2 3 4"));
        s.PutCaret(1, true);
        const QString text = s.Text();
        // One Cancel is queued: the first run takes it, and the second finds the queue empty and
        // counts as OK.
        s.Dialogs.Answers = {false};
        EXPECT_FALSE((s.Ed.*c.Run)());
        EXPECT_EQ(s.Text(), text);
        EXPECT_TRUE((s.Ed.*c.Run)());
        // Four notes and the one inserted symbol.
        EXPECT_EQ(s.Model().Basic_GetCount(), 5);
        EXPECT_EQ(s.Dialogs.Calls, (QStringList{QString::fromLatin1(c.Dialog), QString::fromLatin1(c.Dialog)}));
    }
    // The note dialog opens on an added note "1"; its OK text is what is typed in.
    TEditorScope s(VoiceDoc("1 2 3 4"));
    s.PutCaret(1, true);
    s.Dialogs.EditNoteAnswer = QStringLiteral("6_");
    ASSERT_TRUE(s.Ed.Operation_InsertNote_WithDialog());
    EXPECT_EQ(s.Dialogs.LastEditNote.EditType, setAdd);
    EXPECT_EQ(s.Dialogs.LastEditNote.Value.ABCText, QStringLiteral("1"));
    // The dialog's text goes in as it stands, with no space added, yet "6_3" is read as two
    // symbols, which the count of 5 confirms.
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 6_3 4"));
    EXPECT_EQ(s.Model().Basic_GetCount(), 5);
}

TEST(EditorMeasureOperationsTest, MetersConvertBetweenTwoFourAndFourFour)
{
    TEditorScope s(VoiceDoc("1 2 3 4 | 5 6 7 1 |"));
    ASSERT_EQ(s.Model().Measure_GetCount(), 2);
    // Nothing has been selected here, and both measures are split all the same: 2 become 4.
    ASSERT_TRUE(s.Ed.Operation_ChangeMeter_44To24_Selection());
    EXPECT_EQ(s.Model().Measure_GetCount(), 4);
    // The split added barlines, so the symbol count is read again to select the whole score.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, s.Model().Basic_GetCount()));
    ASSERT_TRUE(s.Ed.Operation_ChangeMeter_24To44_Selection());
    EXPECT_EQ(s.Model().Measure_GetCount(), 2);
    s.Ed.Operation_SetEditMode(emExtend);
    EXPECT_FALSE(s.Ed.Operation_ChangeMeter_44To24_Selection());
}

TEST(EditorMeasureOperationsTest, SelectedLinesAreDeletedAndASelectionBecomesGraceNotes)
{
    TEditorScope s(VoiceDoc("1 2 | $ 3 4 | $ 5 6 |"));
    // Without a selection the operation refuses and shows a message.
    EXPECT_FALSE(s.Ed.Operation_DeleteLines_Selection());
    EXPECT_EQ(s.Dialogs.Calls.size(), 1);  // the guard's message
    // One selected symbol, the 3, is enough to have its whole line deleted.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(4, 1));
    ASSERT_TRUE(s.Ed.Operation_DeleteLines_Selection());
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | $ 5 6 |"));

    TEditorScope g(VoiceDoc("1 2 3 4"));
    g.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(1, 2));
    ASSERT_TRUE(g.Ed.Operation_ConvertSelectionToLeftGrace());
    // Grace notes aren't counted: of the four notes, 2 and 3 have become grace notes, which leaves
    // 1 and 4.
    EXPECT_EQ(g.Model().GetNoteCount(TQkRange::Create(0, g.Model().Basic_GetCount())), 2);
}

TEST(EditorMeasureOperationsTest, TheKeysReachTheOperations)
{
    TViewScope s(VoiceDoc("1 2 | $ 3 4 | $ 5 6 |"));
    s.PutCaret(1, true);
    const QString text = s.Text();
    s.Press(VK_RETURN, ssCtrl);
    const QString broken = s.Text();
    EXPECT_NE(broken, text);
    s.Press('Z', ssCtrl);
    EXPECT_EQ(s.Text(), text);
    // The caret is set again so the next key doesn't depend on where the undo left it.
    s.PutCaret(1, true);
    // Ctrl+Y deletes the return of the caret's line here; it is not a redo.
    s.Press('Y', ssCtrl);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | 3 4 | $ 5 6 |"));
    s.Press('I', ssCtrl);
    // Queued after Ctrl+I, so the barline dialog is accepted and the Cancel goes to the rest
    // measures dialog.
    s.Dialogs.Answers = {false};
    s.Press('R', ssAlt);
    EXPECT_EQ(s.Dialogs.Calls,
              (QStringList{QStringLiteral("Dialog EditBarline"), QStringLiteral("Dialog InsertRestMeasures")}));
}
