// The mouse in the score view without a window: presses, moves and
// releases as device points through a view geometry of 800 x 600 pixels,
// and what they do to the caret, the selection, the highlight, the view
// location and the document.

#include "Nvx4.Editor.Mouse.h"

#include "EditorTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Lyric.h"

#include <gtest/gtest.h>

namespace {

// A view that lays the pages out like the score view and records what the
// mouse asks of it.
class TMouseView : public TTestEditorView {
public:
    // The geometry that turns page millimetres into device pixels and back. The points the tests
    // press on and the editor's own view context both come from it, so they agree.
    TQkScorePanelGeometry Geometry;
    int32_t Compiles = 0;
    int32_t Menus = 0;
    TGPPointF Panned;
    TrecNvx4DragFeedback Feedback;

    // Client size and page count have to be set before any position is asked for, since the
    // conversions depend on them.
    void Show(int32_t APagesCount)
    {
        Geometry.SetClientSize(QSize(800, 600));
        Geometry.SetPageCount(APagesCount);
        Geometry.GetCalcInfo();
    }
    // Built from the geometry on each call, so nothing here keeps an outdated context.
    TrecNvx4ViewContext GetViewContext() override { return ViewContext_Create(Geometry); }
    void RedrawFinished() override { ++Compiles; }
    void PopupContextMenu(const TPoint&) override { ++Menus; }
    // Offsets add up, so a test can compare the whole pan with the distance the pointer went,
    // however many steps it took.
    void Pan(const TGPPointF& AOffset) override { Panned = Panned + AOffset; }
    // Just the latest feedback is kept; empty after a release means the drag's drawing was taken
    // away.
    void SetDragFeedback(const TrecNvx4DragFeedback& AFeedback) override { Feedback = AFeedback; }
    // The menus at the cursor: heading and items; the answer chosen.
    QStringList CursorMenus;
    // The index of the item to pick, set before the gesture; -1 stands for a menu closed without a
    // choice.
    int32_t CursorMenuChoice = -1;
    int32_t PopupMenuAtCursor(const QString& AHeading, const QStringList& AItems) override
    {
        // One string for each menu, such as "heading|first|second", so a test can check the
        // heading with startsWith and the number of menus with size.
        CursorMenus << AHeading + u'|' + AItems.join(u'|');
        return CursorMenuChoice;
    }
};

// Four notes; marks hung on the second: a general line 10 mm long (attach
// index 0) and a text (1); a memo on the page.
const char* const Marks[] = {".Voice", "1 2 3 4", ".Attachments", "Text@@2(0.00,-3.00) = AttachText1, {glh:0,10.0,,0,False}",
                             "Text@@2(0.00,-5.00) = AttachText1, rit.", ".Page",
                             "Memo@1,20,30 = 0, Memo1, AlignLeft, True, $FF000000, 一段话"};

struct TMouseScope : TEditorScope {
    explicit TMouseScope(const QString& AText = ScoreDoc({Marks[0], Marks[1], Marks[2], Marks[3], Marks[4], Marks[5],
                                                          Marks[6]}))
        : TEditorScope(AText)
    {
        // The order matters: the view is attached first, then given the model's page count, and
        // only then does the editor redraw against it.
        Ed.SetView(&View);
        View.Show(Model().GetPagesCount());
        Ed.Redraw(false);
        // Drops the compile made by setting up, so tests count from 0.
        View.Compiles = 0;
    }

    TMouseView View;
    // The editor lives in the base, which is built before this member, so the reference is good at
    // this point.
    TNvx4ScoreMouse Mouse{Ed};

    TrecNvx4ViewContext Context() { return View.GetViewContext(); }
    // Holds for the current layout only. After an edit that moves or resizes the mark, ask again
    // instead of reusing an old rectangle.
    TRect AttachRect(int32_t AAttach) { return Model().GetDeviceRectOfSymbol(Context(), {sbtAttach, AAttach}); }
    static TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
    TPoint BasicPt(int32_t ABasic) { return Model().GetDevicePosOfBasicSymbolRefPt(Context(), ABasic); }
    // Device pixels of AMm millimetres.
    int32_t Px(float AMm) { return View.Geometry.ViewPosToDevicePos({AMm, 0}).X - View.Geometry.ViewPosToDevicePos({0, 0}).X; }
    // The difference of two converted points, so the page's origin on the screen cancels out.
    // Pixels are whole numbers, so tests expect Mm of the pixels really moved, or allow a
    // tolerance, instead of the round millimetre value.
    float Mm(int32_t APx) { return View.Geometry.DevicePosToViewPos({APx, 0}).X - View.Geometry.DevicePosToViewPos({0, 0}).X; }
    // Returns a copy: a record fetched before an edit keeps the old values, so tests call this
    // again after each gesture.
    TrecNvx4SectionItem_Attachments Item(int32_t AAttach)
    {
        TrecNvx4SectionItem_Attachments record;
        Model().Attachments_GetItemPtr_FromAttachIndex(AAttach)->CopyTo(record);
        return record;
    }

    // A press, a single move and a release. The move's last argument marks it as a drag. The left
    // button is in the shift state for the press and the move and gone from it at the release.
    // Since there is just one move, places between the two points are never visited.
    void Drag(TPoint AFrom, TPoint ATo, TShiftState AShift = 0)
    {
        Mouse.OnScorePanelEvent_PaintBoxMouseDown(Qt::LeftButton, AShift | ssLeft, AFrom);
        Mouse.OnScorePanelEvent_PaintBoxMouseMove(AShift | ssLeft, ATo, true);
        Mouse.OnScorePanelEvent_PaintBoxMouseUp(Qt::LeftButton, AShift, ATo);
    }
    // A press and release that the view does not count as a drag.
    void Click(TPoint AAt, TShiftState AShift = 0)
    {
        Mouse.OnScorePanelEvent_PaintBoxMouseDown(Qt::LeftButton, AShift | ssLeft, AAt);
        Mouse.OnScorePanelEvent_PaintBoxMouseUp(Qt::LeftButton, AShift, AAt);
    }
};

} // namespace

TEST(ScoreMouseTest, TheRightButtonPansBeyondThreePixelsAndElseOpensTheMenu)
{
    struct TCase {
        int32_t Dx;
        bool bPans;
    };
    // Three pixels still count as a click and open the menu; four pan, in either direction.
    for (const TCase& c : {TCase{3, false}, TCase{4, true}, TCase{-4, true}}) {
        SCOPED_TRACE(c.Dx);
        TMouseScope s;
        const TPoint from{300, 200};
        s.Mouse.OnScorePanelEvent_PaintBoxMouseDown(Qt::RightButton, ssRight, from);
        // The drag flag is false here, so the right button's panning goes by the distance alone.
        s.Mouse.OnScorePanelEvent_PaintBoxMouseMove(ssRight, {from.X + c.Dx, from.Y}, false);
        EXPECT_EQ(s.Mouse.IsPanning(), c.bPans);
        s.Mouse.OnScorePanelEvent_PaintBoxMouseUp(Qt::RightButton, 0, {from.X + c.Dx, from.Y});
        EXPECT_EQ(s.View.Menus, c.bPans ? 0 : 1);
        // The view moves against the pointer, by the pointer's distance.
        EXPECT_NEAR(s.View.Panned.X, c.bPans ? -s.Mm(c.Dx) : 0, 1e-3f);
        EXPECT_EQ(s.View.Panned.Y, 0);
    }
}

TEST(ScoreMouseTest, AClickPlacesTheCaretAndADragSelects)
{
    TMouseScope s;
    // Just right of note 1 (index 0) puts the caret on its right.
    const TPoint rightOfFirst{s.BasicPt(0).X + 3, s.BasicPt(0).Y};
    // No move comes between press and release, so the caret is placed and the selection stays
    // empty.
    s.Click(rightOfFirst);
    EXPECT_TRUE(s.Ed.GetSelection().IsEmpty());
    EXPECT_EQ(s.Ed.GetCaretPos().BasicIndex, 0);
    EXPECT_TRUE(s.Ed.GetCaretPos().bRight);
    // A drag from left of note 2 to right of note 4 selects those three.
    s.Drag({s.BasicPt(1).X - 3, s.BasicPt(1).Y}, {s.BasicPt(3).X + 3, s.BasicPt(3).Y});
    const TQkRange range = s.Model().GetBasicIndexRangeFromSelection(false);
    // Indices count from 0: the 2, 3 and 4 are 1 to 3, so the start is 1 and the length 3.
    EXPECT_EQ(range.StartIndex, 1);
    EXPECT_EQ(range.Length, 3);
}

TEST(ScoreMouseTest, AReleaseWithoutADragRecompilesOnceAndChangesNothing)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emExtend);
    // Changing the mode may redraw, so the count starts again here.
    s.View.Compiles = 0;
    const QString before = s.Text();
    // Together with the text check this shows that picking a mark leaves no empty undo step
    // behind.
    const int32_t undo = s.Ed.GetUndoRedoBuffer()->GetCount();
    s.Click(s.Centre(s.AttachRect(1)));
    EXPECT_EQ(s.View.Compiles, 1);
    EXPECT_EQ(s.Text(), before);
    EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount(), undo);
    // The click did take effect: the text mark is now highlighted.
    EXPECT_EQ(s.Ed.GetHighlight().AttachIndex, 1);
}

TEST(ScoreMouseTest, TheFirstQuarterOfALineMarkStretchesItAtThatEnd)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emExtend);
    const TRect line = s.AttachRect(0);
    // An eighth of the width in from the left end, which is inside the first quarter and so takes
    // hold of that end.
    const TPoint grip{line.Left + line.Width() / 8, (line.Top + line.Bottom) / 2};
    // Four millimetres to the left, as whole pixels.
    const int32_t dx = -s.Px(4);
    s.Drag(grip, {grip.X + dx, grip.Y});
    bool bVert = false;
    float length = 0;
    TNvx4GeneralLineType type;
    QString text;
    TNvx4FangZiTextPos pos;
    bool down = false;
    // Fills in all the line's properties, of which the length is wanted. It is asserted because
    // the length would stay 0 if the mark were no longer a general line.
    ASSERT_TRUE(s.Item(0).Text.IsGeneralLine(type, bVert, length, text, pos, down));
    // The left end is pulled outward while the right one stays, so 10 mm grow to about 14.
    EXPECT_NEAR(length, 10 + s.Mm(-dx), 0.06f);
    // Its centre moved half as far to the left.
    EXPECT_NEAR(DigitWidthCoefToValue(s.Item(0).Header.OffsetCoef.X), -s.Mm(-dx) / 2, 0.06f);
}

TEST(ScoreMouseTest, ShiftDragsAlongTheLargerAxisAndCtrlDragsACopyToAnotherNote)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emExtend);
    const TPoint text = s.Centre(s.AttachRect(1));
    // 10 pixels across against 4 down: the horizontal part is larger, so the vertical part is
    // dropped.
    s.Drag(text, {text.X + 10, text.Y + 4}, ssShift);
    // Still the -5 written in the document.
    EXPECT_NEAR(s.Item(1).Header.OffsetCoef.Y, -5, 1e-3f);
    // Offsets are stored in units of the digit width, so the value is converted before it is
    // compared with millimetres.
    EXPECT_NEAR(DigitWidthCoefToValue(s.Item(1).Header.OffsetCoef.X), s.Mm(10), 0.05f);

    // Ctrl: the copy hangs on note 4 with the original's offset.
    const TGPPointF offset = s.Item(1).Header.OffsetCoef;
    // The first drag moved the mark, so its centre is taken again.
    const TPoint moved = s.Centre(s.AttachRect(1));
    // The distance between the two notes. Dragging by exactly this puts the copy as far from note
    // 4 as the original is from note 2, and that is why both offsets must match.
    const int32_t toFourth = s.BasicPt(3).X - s.BasicPt(1).X;
    s.Drag(moved, {moved.X + toFourth, moved.Y}, ssCtrl);
    ASSERT_EQ(s.Model().Attach_GetCount(), 3);
    // The original keeps its index and its note; the copy comes after it as index 2.
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(1), 1);
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(2), 3);
    EXPECT_NEAR(s.Item(2).Header.OffsetCoef.X, offset.X, 1e-3f);
    EXPECT_NEAR(s.Item(2).Header.OffsetCoef.Y, offset.Y, 1e-3f);
    // The highlight passes to the copy, so further keys would act on that one.
    EXPECT_EQ(s.Ed.GetHighlight().AttachIndex, 2);
}

TEST(ScoreMouseTest, AMarkDraggedFarAsksFirstAndOffThePaperIsRefused)
{
    struct TCase {
        const char* Name;
        TShiftState Shift;
        // Millimetres down the page, so -200 goes upward past the paper's edge.
        int32_t Dy_mm;
        bool bAsked;
        bool bMoved;
    };
    const TCase cases[] = {
        {"far, keeping its note", 0, 60, true, true},
        {"far with Ctrl+Alt: no question", ssCtrl | ssAlt, 60, false, true},
        {"off the paper", ssCtrl | ssAlt, -200, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMouseScope s;
        s.Ed.Operation_SetEditMode(emExtend);
        const QString before = s.Text();
        const TPoint text = s.Centre(s.AttachRect(1));
        s.Drag(text, {text.X, text.Y + s.Px(c.Dy_mm)}, c.Shift);
        // No answer is queued, so the question counts as accepted where it is asked. With Ctrl+Alt
        // it must not appear at all.
        EXPECT_EQ(s.Dialogs.Calls.contains("Dialog QueryWhenDraggingAttachmentsTooFar"), c.bAsked);
        EXPECT_EQ(s.Text() != before, c.bMoved);
        // However far the mark went, it still hangs on note 2: distance alone doesn't attach it to
        // another note.
        EXPECT_EQ(s.Model().Attach_GetBasicIndex(1), 1);
        if (!c.bMoved) {
            EXPECT_TRUE(s.Dialogs.Calls.contains("Message: 不允许跨页拖动符号！除非相应的改变关联位置。"));
        }
    }
}

TEST(ScoreMouseTest, APageSymbolFollowsTheDragInPageMode)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emPage);
    const TPoint memo = s.Centre(s.Model().GetDeviceRectOfSymbol(s.Context(), {sbtPage, 0}));
    const TGPPointF before = s.Model().PageBuffer_GetPageLocation(0).PosAtPage;
    // Ten millimetres to the right, with no vertical movement.
    s.Drag(memo, {memo.X + s.Px(10), memo.Y});
    EXPECT_EQ(s.Ed.GetHighlight().PageSymbolIndex, 0);
    // Page positions are in millimetres, so 10 can be added directly; the tolerance covers the
    // rounding to pixels.
    EXPECT_NEAR(s.Model().PageBuffer_GetPageLocation(0).PosAtPage.X, before.X + 10, 0.3f);
    EXPECT_NEAR(s.Model().PageBuffer_GetPageLocation(0).PosAtPage.Y, before.Y, 0.3f);
    // A Ctrl drag leaves it and puts a copy there.
    s.Drag(s.Centre(s.Model().GetDeviceRectOfSymbol(s.Context(), {sbtPage, 0})), {memo.X, memo.Y + s.Px(20)}, ssCtrl);
    EXPECT_EQ(s.Model().PageBuffer_GetCount(), 2);
    // As with marks, the copy becomes the highlighted one.
    EXPECT_EQ(s.Ed.GetHighlight().PageSymbolIndex, 1);
}

TEST(ScoreMouseTest, ARubberBandOpensTheBatchWindowWithTheMarksCounted)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emExtend);
    const TRect line = s.AttachRect(0);
    const TRect text = s.AttachRect(1);
    // Starts 5 pixels outside both marks, on empty paper, so that a band opens instead of a mark
    // being dragged. The min and max are there because either mark may reach further to the side.
    s.Drag({std::min(line.Left, text.Left) - 5, text.Top - 5}, {std::max(line.Right, text.Right) + 5, line.Bottom + 5});
    ASSERT_TRUE(s.Dialogs.Calls.contains("Dialog ProcessAttachmentsOfSelection"));
    // The general line is stored as a text attachment as well, so both marks fall under this kind.
    EXPECT_EQ(s.Dialogs.LastProcessAttachments.ItemsCount[aooAttachText], 2);
    EXPECT_TRUE(s.View.Feedback.IsEmpty()) << "the band goes with the release";
}

TEST(ScoreMouseTest, CtrlClickOnANoteHangsTheHighlightedMarkThere)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emExtend);
    const TPoint text = s.Centre(s.AttachRect(1));
    // A plain click first, to highlight the mark that the Ctrl click will move.
    s.Click(text);
    // Remembered to show that the mark changes its note but not its place on the page: its offset
    // has to make up for the distance between notes 2 and 4.
    const TGPRectF before = s.Model().Attach_GetSymbolBounds_RectAtPage(1).Rect;
    s.Click(s.BasicPt(3), ssCtrl);
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(1), 3);
    EXPECT_NEAR(s.Model().Attach_GetSymbolBounds_RectAtPage(1).Rect.X, before.X, 0.05f);
}

TEST(ScoreMouseTest, ALyricDraggedToAnotherNoteMovesItsVerseFromThere)
{
    struct TCase {
        const char* Name;
        int32_t ToNote;
        TShiftState Shift;
        const char* Words; // the syllables on the four notes (a merged one "a b")
    };
    const TCase cases[] = {
        {"onto its own note", 1, 0, "a b c -"},
        {"one note on", 2, 0, "a - b c"},
        {"Shift onto the previous syllable's note merges", 0, ssShift, "a b c - -"},
        {"Shift onto a later note", 2, ssShift, "a b c -"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMouseScope s(ScoreDoc({".Voice", "1 2 3 4", ".Words", "W1@@1:a b c"}));
        s.Ed.Operation_SetEditMode(emExtend);
        // The syllable b, attach index 1, which stands on the second note.
        const TPoint b = s.Centre(s.AttachRect(1));
        // 0 for its own note and negative for the first one, so the target is reached by a purely
        // horizontal drag.
        const int32_t dx = s.BasicPt(c.ToNote).X - s.BasicPt(1).X;
        s.Drag(b, {b.X + dx, b.Y}, c.Shift);
        QStringList words;
        for (int32_t note = 0; note < 4; ++note) {
            // Stands for a note without a syllable.
            QString word = QStringLiteral("-");
            for (int32_t i = 0; i < s.Model().Attach_GetCount(); ++i)
                if (s.Model().Attach_IsLyric(i) && s.Model().Attach_GetBasicIndex(i) == note)
                    word = Symbol_As<TNvx4SymbolLyric>(s.Model().Attach_GetSymbol(i))->SymbolRec.Data.Text;
            words << word;
        }
        // A merged syllable contains a space itself: "a b c - -" is four entries, "a b", "c", "-"
        // and "-".
        EXPECT_EQ(words.join(u' '), QString::fromUtf8(c.Words));
    }
}

// ---------------------------------------------------------------------------
// The keys that nudge what is highlighted

TEST(ScoreMouseTest, ArrowsNudgeAHighlightedMarkByTheModifiersTable)
{
    struct TCase {
        const char* Name;
        TNvx4EditMode Mode;
        int32_t Attach;
        uint16_t Key;
        TShiftState Shift;
        // Picks out the one property a row is about, so rows on offset, scale, angle and length
        // share the same check.
        std::function<float(const TrecNvx4SectionItem_Attachments&)> Value;
        float Expected;
    };
    const auto x = [](const TrecNvx4SectionItem_Attachments& I) { return I.Header.OffsetCoef.X; };
    const auto y = [](const TrecNvx4SectionItem_Attachments& I) { return I.Header.OffsetCoef.Y; };
    const auto sx = [](const TrecNvx4SectionItem_Attachments& I) { return I.Text.Transform.Sx; };
    // Turned into 1 or 0 so it fits the float comparison.
    const auto mirror = [](const TrecNvx4SectionItem_Attachments& I) { return I.Text.Transform.bMirror ? 1.0f : 0.0f; };
    const auto angle = [](const TrecNvx4SectionItem_Attachments& I) { return I.Text.Transform.Rotate.ToAngle(); };
    const auto length = [](const TrecNvx4SectionItem_Attachments& I) { return LineTextLength(I); };
    // What a row expects is the start value with one key step added. The text begins at offset (0,
    // -5), so Shift+up gives -6, because up is negative, and its scale of 1 becomes 1.1. The line
    // begins at 10 mm and grows by 0.2 digit widths in extend mode, while in layout mode the same
    // key leaves its length at 10. Alt+right turns by 15 degrees in extend mode and by 90 in
    // layout mode.
    const TCase cases[] = {
        {"extend, right", emExtend, 1, VK_RIGHT, 0, x, 0.1f},
        {"extend, Shift+up", emExtend, 1, VK_UP, ssShift, y, -6},
        {"extend, Ctrl+right on a text", emExtend, 1, VK_RIGHT, ssCtrl, sx, 1.1f},
        {"extend, Ctrl+right on a line", emExtend, 0, VK_RIGHT, ssCtrl, length, 10 + DigitWidthCoefToValue(0.2f)},
        {"extend, Alt+right", emExtend, 1, VK_RIGHT, ssAlt, angle, 15},
        {"layout, Alt+left mirrors", emLayout, 1, VK_LEFT, ssAlt, mirror, 1},
        {"layout, Alt+right", emLayout, 1, VK_RIGHT, ssAlt, angle, 90},
        {"layout, Ctrl+right on a line sizes", emLayout, 0, VK_RIGHT, ssCtrl, length, 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMouseScope s;
        s.Ed.Operation_SetEditMode(c.Mode);
        s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(c.Attach));
        uint16_t key = c.Key;
        s.Ed.FormKeyDown(key, c.Shift);
        EXPECT_NEAR(c.Value(s.Item(c.Attach)), c.Expected, 0.05f);
        // The edit must not lose the highlight, or a second key press would have nothing to act
        // on.
        EXPECT_EQ(s.Ed.GetHighlight().AttachIndex, c.Attach);
    }
}

TEST(ScoreMouseTest, PageModeKeysCycleAndMoveThePageSymbols)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emPage);
    uint16_t key = VK_TAB;
    // With nothing highlighted, Tab goes to the first page symbol.
    s.Ed.FormKeyDown(key, 0);
    ASSERT_EQ(s.Ed.GetHighlight().PageSymbolIndex, 0);
    const float x = s.Model().PageBuffer_GetPageLocation(0).PosAtPage.X;
    key = VK_RIGHT;
    s.Ed.FormKeyDown(key, ssShift);
    // One Shift step on the page is 2.5 mm.
    EXPECT_NEAR(s.Model().PageBuffer_GetPageLocation(0).PosAtPage.X, x + 2.5f, 1e-3f);

    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const float width = s.Model().PageBuffer_GetSymbol(0)->GetBounds().Width;
    // The left edge expected for each alignment. Near and far go by the layout margins, the centre
    // by the full paper width; for far, the symbol's own width is taken off so that its right edge
    // meets the margin.
    const std::pair<TNvx4TextAlignType, float> aligns[] = {
        {matNear, paper.GetLayoutLeft()}, {matCenter, (paper.Width - width) / 2}, {matFar, paper.GetLayoutRight() - width}};
    for (const auto& [align, left] : aligns) {
        // The target is absolute, so it doesn't matter where the alignment before left the symbol.
        ASSERT_TRUE(s.Ed.Operation_ChangePageSymbolHorzPos_Highlight(align));
        EXPECT_NEAR(s.Model().PageBuffer_GetPageLocation(0).PosAtPage.X, left, 0.01f);
    }
}

TEST(ScoreMouseTest, ShiftCtrlKeysMoveAndRemoveTheMarksOfAHighlightedNote)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emExtend);
    // The note is highlighted, not a mark; both marks hang on it, so one key reaches both.
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(1));
    uint16_t key = VK_UP;
    s.Ed.FormKeyDown(key, ssShift | ssCtrl);
    // Asked from the editor's own table, so the test follows if the step size is changed.
    const float step = InlineChangeAction_AWCoef_GetDelta(nicaAWCoef_Increase_Large, 0);
    // Up makes the offset smaller: both marks lose the same step, from -3 and from -5.
    EXPECT_NEAR(s.Item(0).Header.OffsetCoef.Y, -3 - step, 1e-3f);
    EXPECT_NEAR(s.Item(1).Header.OffsetCoef.Y, -5 - step, 1e-3f);
    // The note is not highlighted again, so this also relies on the highlight having outlived the
    // move.
    key = VK_DELETE;
    s.Ed.FormKeyDown(key, ssShift | ssCtrl);
    EXPECT_EQ(s.Model().Attach_GetCount(), 0);
}

TEST(ScoreMouseTest, ANoteClickedOrReachedByTheDragIsPreviewedAndTheReleaseEndsIt)
{
    TMouseScope s;
    QStringList calls;
    TNvx4EditorServices services;
    // Writes the calls down in order, with " held" added when the flag is set, so a whole gesture
    // compares as one list.
    services.NotePreview_PlayBasicSymbol = [&calls](int32_t ABasic, bool bHold) {
        calls << QStringLiteral("play %1%2").arg(ABasic).arg(bHold ? " held" : "");
    };
    services.NotePreview_AllNotesOff = [&calls](bool bHold) { calls << QStringLiteral("off%1").arg(bHold ? " held" : ""); };
    s.Ed.SetServices(services);

    // Standard mode: the clicked note, then the notes the drag reaches.
    s.Click(s.BasicPt(1));
    EXPECT_EQ(calls, QStringList({"play 1 held", "off held"}));
    calls.clear();
    s.Drag(s.BasicPt(0), s.BasicPt(2));
    // The drag's single move lands on index 2, so the note at index 1, which lies between, is not
    // played.
    EXPECT_EQ(calls, QStringList({"play 0 held", "play 2 held", "off held"}));
    // Empty paper sounds nothing; extend mode sounds a highlighted note, not a mark.
    calls.clear();
    s.Click({s.BasicPt(3).X + 200, s.BasicPt(3).Y + 200});
    s.Ed.Operation_SetEditMode(emExtend);
    s.Click(s.Centre(s.AttachRect(1)));
    // One entry for each of the two releases: the notes are switched off even when none was
    // sounded.
    EXPECT_EQ(calls, QStringList({"off held", "off held"}));
    calls.clear();
    s.Click(s.BasicPt(3));
    EXPECT_EQ(calls, QStringList({"play 3 held", "off held"}));
    // The callbacks hold a reference to the local list, which is destroyed before the scope, so
    // they are taken off the editor first.
    s.Ed.SetServices({});
}

// ---------------------------------------------------------------------------
// Double clicks
// ---------------------------------------------------------------------------

TEST(ScoreMouseTest, ADoubleClickedTextMarkIsEditedInItsDialogAsOneUndoStep)
{
    TMouseScope s;
    // Plays the user's part while the dialog is open: the new text goes into the record the dialog
    // was given.
    s.Dialogs.EditAttachmentsUser = [](TrecNvx4FormInfo_EditAttachments& AInfo) {
        AInfo.Value.Text.SetABCText(QStringLiteral("a tempo"));
    };
    const QString before = s.Text();
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(0, s.Centre(s.AttachRect(1)));
    ASSERT_EQ(s.Dialogs.Calls, QStringList{"Dialog EditAttachText"});
    // The mark's index and the index of its note are both 1 here; they count different things.
    EXPECT_EQ(s.Dialogs.LastEditAttachments.AttachIndexToChange, 1);
    EXPECT_EQ(s.Dialogs.LastEditAttachments.AttachTo, 1);
    EXPECT_EQ(s.Item(1).Text.GetABCText(), QStringLiteral("a tempo"));
    ASSERT_TRUE(s.Ed.Operation_Undo());
    // A single undo must be enough, so the dialog's change is one step.
    EXPECT_EQ(s.Text(), before);
    // Cancelled, nothing changes.
    s.Dialogs.Answers = {false};
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(0, s.Centre(s.AttachRect(1)));
    EXPECT_EQ(s.Text(), before);
}

TEST(ScoreMouseTest, ADoubleClickedNoteOpensItsDialogWithShiftElseANewVerse)
{
    TMouseScope s;
    const TPoint note = s.Centre(s.Model().GetDeviceRectOfSymbol(s.Context(), {sbtBasic, 2}));
    // Both dialogs are cancelled, so the score stays as it is and the second double click still
    // finds the note at the same point.
    s.Dialogs.Answers = {false, false};
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(ssShift, note);
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(0, note);
    EXPECT_EQ(s.Dialogs.Calls, (QStringList{"Dialog EditNote", "Dialog EditLyricVerse"}));
    // Index 2 is the note 3. The text is trimmed, so blanks around it don't matter.
    EXPECT_EQ(s.Dialogs.LastEditNote.Value.ABCText.trimmed(), QStringLiteral("3"));
    // Empty space below the music, outside the title block: nothing.
    s.Dialogs.Calls.clear();
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(0, {note.X, note.Y + s.Px(100)});
    EXPECT_TRUE(s.Dialogs.Calls.isEmpty());
}

TEST(ScoreMouseTest, LyricsDrawnOverEachOtherAreChosenFromAMenu)
{
    struct TCase {
        const char* Name;
        // The lines of the lyrics section. Two verses that both start at 1,1 lie on top of each
        // other.
        std::vector<const char*> Words;
        int32_t Choice;
        int32_t Menus;
        bool bVerseDialog;
    };
    const std::vector<TCase> cases{
        {"one lyric", {"W1@1,1:a b"}, -1, 0, true},
        {"two drawn over each other, one chosen", {"W1@1,1:a b", "W1@1,1:c d"}, 1, 1, true},
        {"two, none chosen", {"W1@1,1:a b", "W1@1,1:c d"}, -1, 1, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList lines{NvxABCFileHeaderLine(), ".Voice", "1 2 3 4", ".Words"};
        for (const char* w : c.Words)
            lines << QString::fromUtf8(w);
        TMouseScope s(lines.join(u'\r'));
        s.View.CursorMenuChoice = c.Choice;
        // The verse dialog is cancelled; what counts is whether it opened.
        s.Dialogs.Answers = {false};
        // Index 0 is the first syllable, where a verse drawn over it is hit by the same point.
        s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(0, s.Centre(s.AttachRect(0)));
        // Asserted, because front() below needs an entry.
        ASSERT_EQ(s.View.CursorMenus.size(), c.Menus);
        if (c.Menus > 0) {
            EXPECT_TRUE(s.View.CursorMenus.front().startsWith(QStringLiteral("请选择重叠的歌词段落：|")));
        }
        // When the menu is closed without a choice, no verse is edited, not even the first.
        EXPECT_EQ(s.Dialogs.Calls.contains("Dialog EditLyricVerse"), c.bVerseDialog);
    }
}

TEST(ScoreMouseTest, InPageModeEnterOnAHighlightedMemoOpensItsEditor)
{
    TMouseScope s;
    s.Ed.Operation_SetEditMode(emPage);
    s.Click(s.Centre(s.Model().GetDeviceRectOfSymbol(s.Context(), {sbtPage, 0})));
    ASSERT_EQ(s.Ed.GetHighlight().PageSymbolIndex, 0);
    // The editor's way to ask for deletion: the record comes back with its edit type set to
    // remove.
    s.Dialogs.EditPageSymbolUser = [](TrecNvx4FormInfo_EditPageSymbol& AInfo) { AInfo.EditType = setRemove; };
    uint16_t key = VK_RETURN;
    s.Ed.FormKeyDown(key, 0);
    EXPECT_EQ(s.Dialogs.Calls, QStringList{"Dialog EditMemo"});
    EXPECT_EQ(s.Model().PageBuffer_GetCount(), 0);
    // The memo is gone, so its index must not stay highlighted.
    EXPECT_TRUE(s.Ed.GetHighlight().IsEmpty());
}

TEST(ScoreMouseTest, ATemporaryVoiceStretchesFromItsRightHandleAndItsModifierDoubleClicksRunItsCommands)
{
    TMouseScope s(ScoreDoc({".Voice", "1 2 3 4", ".Attachments", "Branch@1,1(0,-3) = False, 4, 4, 0, {3 4 5}"}));
    s.Ed.Operation_SetEditMode(emExtend);
    ASSERT_TRUE(s.Model().Attach_IsAttachBranch(0));
    // The width before the drag, in millimetres, to compare with after it.
    const float width = s.Model().Attach_GetSymbol(0)->GetBounds().Width;
    const TRect branch = s.AttachRect(0);
    // An eighth of the width in from the right end, the mirror image of the grip used for a line's
    // left end.
    const TPoint grip{branch.Right - branch.Width() / 8, (branch.Top + branch.Bottom) / 2};
    s.Drag(grip, {grip.X + s.Px(4), grip.Y});
    EXPECT_NEAR(s.Model().Attach_GetSymbol(0)->GetBounds().Width, width + 4, 0.4f);

    // Taken after the stretch, which moved the middle of the symbol.
    const TPoint centre = s.Centre(s.AttachRect(0));
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(ssCtrl, centre);
    EXPECT_TRUE(s.Item(0).Branch.bAutoAlign) << "Ctrl: alignment toggled";
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(ssAlt, centre);
    EXPECT_TRUE(s.Item(0).Branch.GetZipStyle()) << "Alt: the style stepped";
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(ssShift | ssCtrl, centre);
    // Asserted, because back() on an empty list is not allowed.
    ASSERT_FALSE(s.Dialogs.Calls.isEmpty());
    EXPECT_TRUE(s.Dialogs.Calls.back().startsWith(QStringLiteral("Message: 已经将临时声部的内容音符复制")));
    // The centre is worked out again, since alignment and style were changed in the meantime and
    // may have altered the symbol's rectangle.
    s.Mouse.OnScorePanelEvent_PaintBoxMouseDblClick(ssShift, s.Centre(s.AttachRect(0)));
    EXPECT_TRUE(s.Model().WithinSymbolEdit_GetEnable()) << "Shift: edited in place";
    // The temporary voice stays highlighted while it is edited in place.
    EXPECT_EQ(s.Model().Highlight_GetAttachIndex(), 0);
}
