#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Types a quarter note of ADigit at the caret the way an operation does:
// plan, apply, store the selection, redraw, undo step.
bool TypeNote(TEditorScope& AScope, int ADigit)
{
    TrecNvx4MusicPureNote note;
    note.Initialize(TrecNvx4Pitch(), sd4th);
    note.SetPitch(ADigit, 0, 0);
    TrecNvx4EditOptions options;
    options.bScrollToCaretVisible = true;
    return AScope.Ed.RunEdit(
               true,
               [&note](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
                   bool bBarline = false;
                   return AModel.CanInsertSymbol_PureNote_Caret(&note, APlan.Items, APlan.Selection(), bBarline);
               },
               options) == erApplied;
}

TEST(EditorTest, ANewDocumentHasOneSnapshotAndNothingToUndo)
{
    TEditorScope s;
    ASSERT_NE(s.Ed.GetSimpleBuffer(), nullptr);
    EXPECT_FALSE(s.Ed.GetModified());
    EXPECT_TRUE(s.Ed.EditMode_IsStandard());
    EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount(), 1);
    const QString text = s.Text();
    EXPECT_TRUE(s.Ed.Operation_Undo());
    EXPECT_EQ(s.Text(), text);
    EXPECT_TRUE(s.Ed.GetCaretShow());
}

TEST(EditorTest, EditsAreUndoneAndRedoneWithTheirCaret)
{
    TEditorScope s;
    ASSERT_TRUE(TypeNote(s, 1));
    ASSERT_TRUE(TypeNote(s, 2));
    EXPECT_EQ(s.Voice(), QStringLiteral("12 $"));
    EXPECT_EQ(s.Ed.GetCaretPos().GetRightPos(), 2);
    EXPECT_TRUE(s.Ed.GetModified());

    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Voice(), QStringLiteral("1 $"));
    EXPECT_EQ(s.Ed.GetCaretPos().GetRightPos(), 1);
    EXPECT_TRUE(s.Ed.GetModified());
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Voice(), QStringLiteral("$"));
    // Back at the text as opened, the document is not modified.
    EXPECT_FALSE(s.Ed.GetModified());
    s.Ed.Operation_Redo();
    s.Ed.Operation_Redo();
    EXPECT_EQ(s.Voice(), QStringLiteral("12 $"));
    EXPECT_TRUE(s.Ed.GetModified());
    EXPECT_EQ(s.Ed.GetCaretPos().GetRightPos(), 2);

    // Undo, then a new edit: nothing left to redo.
    s.Ed.Operation_Undo();
    ASSERT_TRUE(TypeNote(s, 5));
    const QString text = s.Text();
    s.Ed.Operation_Redo();
    EXPECT_EQ(s.Text(), text);
    EXPECT_EQ(s.Voice(), QStringLiteral("15 $"));
}

TEST(EditorTest, UndoInPageOrLayoutModeRestoresOnlyTheText)
{
    for (TNvx4EditMode mode : {emPage, emLayout}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TEditorScope s;
        ASSERT_TRUE(TypeNote(s, 1));
        ASSERT_TRUE(TypeNote(s, 2));
        s.Ed.Operation_SetEditMode(mode);
        s.PutCaret(0, false);
        s.Ed.Operation_Undo();
        EXPECT_EQ(s.Voice(), QStringLiteral("1 $"));
        EXPECT_EQ(s.Ed.GetCaretPos().GetRightPos(), 0);  // not the snapshot's 1
    }
}

TEST(EditorTest, TheCaretIsKeptInsideTheDocument)
{
    TEditorScope s(VoiceDoc("1 2 3"));
    struct TCase {
        const char* Name;
        TrecNvx4CaretPos_Index Pos;
        TrecNvx4CaretPos_Index Expected;
    };
    const TCase cases[] = {
        {"inside", {1, true}, {1, true}},
        {"past the end", {7, false}, {2, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        s.Ed.SetCaretPos(c.Pos);
        EXPECT_TRUE(s.Ed.GetCaretPos().EqualWith(c.Expected));
        EXPECT_TRUE(s.Ed.GetSelection().IsEmpty());
    }
    TEditorScope empty(VoiceDoc(""));
    empty.Ed.SetCaretPos({3, true});
    EXPECT_TRUE(empty.Ed.GetCaretPos().EqualWith({0, false}));
}

TEST(EditorTest, GuardsTestTheModeAndWhatIsSelected)
{
    TEditorScope s(VoiceDoc("1 2 3"));
    int32_t index = -1;
    // Standard mode, caret after the first note.
    s.PutCaret(0, true);
    EXPECT_TRUE(s.Ed.CheckCaretWithoutSelection());
    EXPECT_TRUE(s.Ed.CheckCaretOrHighlightedBasic(index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(s.Ed.CheckSelectionNotEmpty_StandardMode(false));
    EXPECT_TRUE(s.Dialogs.Calls.isEmpty());
    EXPECT_FALSE(s.Ed.CheckSelectionNotEmpty_StandardMode());
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls[0].contains(QString::fromUtf8("所以必须先有选区")));
    // A selection.
    s.Dialogs.Calls.clear();
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    EXPECT_TRUE(s.Ed.CheckSelectionNotEmpty_StandardOrLayoutMode());
    EXPECT_FALSE(s.Ed.CheckCaretWithoutSelection());
    EXPECT_FALSE(s.Ed.CheckCaretOrHighlightedBasic(index));
    EXPECT_EQ(index, -1);
    ASSERT_EQ(s.Dialogs.Calls.size(), 2);
    EXPECT_TRUE(s.Dialogs.Calls[0].contains(QString::fromUtf8("所以，不能有选区存在, 也就是必须有光标在闪烁.")));
    EXPECT_EQ(s.Dialogs.Calls[1], QString::fromUtf8("Message: 此操作的操作对象是光标左侧的音符，所以不能有选区存在."));
    // Extend mode with a highlighted note.
    s.Dialogs.Calls.clear();
    s.Ed.Operation_SetEditMode(emExtend);
    EXPECT_FALSE(s.Ed.CheckHighlightIsNote(false));
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(1));
    EXPECT_TRUE(s.Ed.CheckHighlightIsNote());
    EXPECT_TRUE(s.Ed.CheckHighlightIsBasicSymbol(index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(s.Ed.CheckCaretOrHighlightedBasic(index));
    EXPECT_FALSE(s.Ed.CheckHighlightIsChord());
    EXPECT_FALSE(s.Ed.CheckHighlightIsAttach());
    EXPECT_FALSE(s.Ed.CheckHighlightIsLyric());
    EXPECT_EQ(s.Dialogs.Calls.size(), 3);
    // Outside extend mode the three highlight-kind guards say nothing.
    s.Dialogs.Calls.clear();
    s.Ed.Operation_SetEditMode(emPage);
    EXPECT_FALSE(s.Ed.CheckHighlightIsNote());
    EXPECT_FALSE(s.Ed.CheckHighlightIsLyric());
    EXPECT_FALSE(s.Ed.CheckHighlightIsChord());
    EXPECT_TRUE(s.Dialogs.Calls.isEmpty());
}

TEST(EditorTest, GlobalLineGapWarnsBelowAQuarter)
{
    TEditorScope s;
    struct TCase {
        float Gap;
        bool bPass;
        bool bMessage;
    };
    const TCase cases[] = {{0.1f, false, true}, {0.2f, true, true}, {-0.3f, true, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Gap);
        s.Dialogs.Calls.clear();
        GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score = c.Gap;
        EXPECT_EQ(s.Ed.CheckGlobalLineGap(true), c.bPass);
        ASSERT_EQ(s.Dialogs.Calls.size(), c.bMessage ? 1 : 0);
        if (c.bMessage) {
            EXPECT_TRUE(s.Dialogs.Calls[0].contains(QStringLiteral("(%1)").arg(c.Gap, 0, 'f', 2)));
        }
    }
}

// ---------------------------------------------------------------------------
// The edit session

TEST(EditorSessionTest, EveryModelOfAnEditorNamesItsSessionAndACompileCopiesNothing)
{
    TEditorScope s(VoiceDoc("1 2 3 $ 4 5 6"));
    const TNvx4SimpleBuffer* first = s.Ed.GetSimpleBuffer();
    EXPECT_EQ(&first->InternalStatus, &s.Ed.GetSession());
    s.PutCaret(2, true);
    s.Ed.GetSession().ClipBoardData_ExtendMode.Initialize(QStringLiteral("Text@@1:x"));
    // A note more shows that the redraw built a new model: the new one may
    // take the old one's freed memory, so its address tells nothing.
    const int32_t symbols = first->Basic_GetCount();
    TQkABCSynRichEdit& edit = s.Ed.GetRichEdit();
    edit.ReplaceText(TrecNvx4ABCTextReplaceItem{TQkRange::Create(edit.GetLinesText().size(), 0), QStringLiteral(" 7")});
    s.Ed.Redraw(false);
    ASSERT_EQ(s.Model().Basic_GetCount(), symbols + 1);
    // The new model reads the session itself: what the editor stores after
    // the compile is what the model answers, with nothing to carry over.
    EXPECT_EQ(&s.Model().InternalStatus, &s.Ed.GetSession());
    EXPECT_EQ(s.Model().GetCaretEditPos(), 2);
    EXPECT_EQ(s.Model().InternalStatus.ClipBoardData_ExtendMode.ABCText, QStringLiteral("Text@@1:x"));
    s.Ed.GetSession().Selection.InitializeToEmpty(5, true);
    EXPECT_EQ(s.Model().GetCaretEditPos(), 5);
    // A model built without an editor has a session of its own.
    TCompiledScore alone(VoiceDoc("1"));
    EXPECT_NE(&alone.Model.InternalStatus, &s.Ed.GetSession());
    EXPECT_EQ(alone.Model.InternalStatus.TypedNoteCount, 0);
}

TEST(EditorSessionTest, TwoEditorsShareNoColumnHighlightOrTypedCount)
{
    TEditorScope a(VoiceDoc("1 2 3 4 $ 5 6 7 1"));
    TEditorScope b(VoiceDoc("1 2 3 4 $ 5 6 7 1"));
    // A run of up and down moves in one keeps its column there only.
    a.PutCaret(1, true);
    ASSERT_TRUE(a.Ed.Key_MoveCaret(mdDown, false));
    EXPECT_FLOAT_EQ(a.Ed.GetSession().CaretPreferredPosX, a.Model().Basic_GetSymbol(1)->GetPos().X);
    EXPECT_EQ(b.Ed.GetSession().CaretPreferredPosX, -1.0f);
    // A highlight cleared in one is the other's last highlight no more.
    a.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(2));
    a.Model().Highlight_Clear();
    EXPECT_EQ(a.Model().LastNonEmtpyHighlight_Get().BasicIndex, 2);
    EXPECT_EQ(b.Model().LastNonEmtpyHighlight_Get().BasicIndex, 0);
    // Each editor's planners read its own count: the full measure gets the
    // automatic barline only where no note was typed in a row.
    GetApplicationOptions().General.bAutoInsertBarline = true;
    a.PutCaret(3, true);
    b.PutCaret(3, true);
    a.Ed.SetTypedNoteCount(0);
    b.Ed.SetTypedNoteCount(2);
    ASSERT_TRUE(a.Ed.Operation_InsertSymbol_SingleNote(5, 0, 0, sd4th));
    ASSERT_TRUE(b.Ed.Operation_InsertSymbol_SingleNote(5, 0, 0, sd4th));
    EXPECT_EQ(a.Voice(), QStringLiteral("1 2 3 4 | 5 $ 5 6 7 1"));
    EXPECT_EQ(b.Voice(), QStringLiteral("1 2 3 45 $ 5 6 7 1"));
    EXPECT_EQ(a.Ed.GetTypedNoteCount(), 1);
    EXPECT_EQ(b.Ed.GetTypedNoteCount(), 3);
}

TEST(EditorTest, ThePlannersReadTheEditorsTypedNoteCount)
{
    TEditorScope s;
    s.Ed.SetTypedNoteCount(3);
    EXPECT_EQ(s.Model().InternalStatus.TypedNoteCount, 3);
}

// A view that records what the editor asks of it.
class TRecordingView : public INvx4EditorView {
public:
    bool IsTextTabShown() const override { return bTextTab; }
    int32_t GetPagesCount() const override { return PagesCount; }
    void SetPagesCount(int32_t APagesCount) override { PagesCount = APagesCount; }
    bool CalcViewLocationForCaretVisible(const TrecNvx4CaretPos_PtAndSize&, TGPPointF& NewViewLocation) const override
    {
        NewViewLocation = TGPPointF(1, 2);
        return bCaretOutOfSight;
    }
    void SetViewLocation(const TGPPointF&) override { ++Moves; }
    void Repaint() override { ++Repaints; }
    void SetCaret(const TrecNvx4CaretPos_PtAndSize& ACaret, bool bShow) override
    {
        Caret = ACaret;
        bCaretShown = bShow;
    }
    bool GetCaretShowing() const override { return bCaretShown; }
    void PaperSizeChanged() override { ++PaperChanges; }

    bool bTextTab = false;
    bool bCaretOutOfSight = true;
    int32_t PagesCount = 0;
    int Moves = 0;
    int Repaints = 0;
    int PaperChanges = 0;
    bool bCaretShown = false;
    TrecNvx4CaretPos_PtAndSize Caret;
};

TEST(EditorTest, RedrawsReachTheView)
{
    TRecordingView view;
    TEditorScope s;
    s.Ed.SetView(&view);
    s.Ed.Redraw(true);
    EXPECT_EQ(view.PagesCount, 1);
    EXPECT_EQ(view.PaperChanges, 1);
    EXPECT_EQ(view.Moves, 1);
    EXPECT_EQ(view.Repaints, 1);
    EXPECT_TRUE(view.bCaretShown);
    EXPECT_GT(view.Caret.Height, 0.0f);
    EXPECT_FALSE(s.Ed.GetCompiled());
    // No scrolling asked, the same paper: only a repaint. The text tab colours the text.
    view.bTextTab = true;
    s.Ed.Redraw(false);
    EXPECT_EQ(view.PaperChanges, 1);
    EXPECT_EQ(view.Moves, 1);
    EXPECT_EQ(view.Repaints, 2);
    EXPECT_TRUE(s.Ed.GetCompiled());
    // In extend mode the caret is hidden.
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.Redraw_Fast(false);
    EXPECT_FALSE(view.bCaretShown);
    EXPECT_FALSE(s.Ed.SetCaretShow(true));
    s.Ed.SetView(nullptr);
}

} // namespace
