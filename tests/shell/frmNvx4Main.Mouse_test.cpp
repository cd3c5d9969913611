// The mouse on the real main window, offscreen: clicks and drags in the
// score view as the window system delivers them, with the keys that follow.

#include "MainWindowTestSupport.h"

#include "Nvx4.Basic.DocOptions.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// A move with the left button held and the modifiers (QTest's moves carry none).
void DragMove(QWidget* AViewport, const QPoint& AAt, Qt::KeyboardModifiers AModifiers)
{
    // A move names no button as its cause, so the left button goes in the held state alone. The
    // global position is mapped from the same point, so both coordinates describe one place.
    QMouseEvent move(QEvent::MouseMove, AAt, AViewport->mapToGlobal(AAt), Qt::NoButton, Qt::LeftButton, AModifiers);
    QCoreApplication::sendEvent(AViewport, &move);
}

// Press, halfway move, end move, release, all with the same modifiers. From x 100 to x 120 the
// view sees 100, 110, 120, then the release at 120.
void Drag(QWidget* AViewport, const QPoint& AFrom, const QPoint& ATo, Qt::KeyboardModifiers AModifiers = {})
{
    QTest::mousePress(AViewport, Qt::LeftButton, AModifiers, AFrom);
    DragMove(AViewport, (AFrom + ATo) / 2, AModifiers);
    DragMove(AViewport, ATo, AModifiers);
    QTest::mouseRelease(AViewport, Qt::LeftButton, AModifiers, ATo);
}

} // namespace

class TMainWindowMouseTest : public TMainWindowTest {
protected:
    QWidget* Viewport() { return Form->GetScorePanel()->viewport(); }
    // Fetched anew at each call, so a position worked out after a scroll or zoom uses the current
    // view.
    TrecNvx4ViewContext Context() { return Form->GetScorePanel()->GetViewContext(); }
    // The offset is in device pixels from the symbol's reference point: a negative value lands
    // left of the symbol, a positive one right of it.
    QPoint BasicPt(int32_t ABasic, int32_t dx = 0)
    {
        const TPoint p = Model().GetDevicePosOfBasicSymbolRefPt(Context(), ABasic);
        return {p.X + dx, p.Y};
    }
    QPoint AttachCentre(int32_t AAttach)
    {
        const TRect r = Model().GetDeviceRectOfSymbol(Context(), {sbtAttach, AAttach});
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    QString Text() { return Doc().GetLinesText(); }
};

TEST_F(TMainWindowMouseTest, AClickPlacesTheCaretForTypingAndADragSelects)
{
    StartOnDocument("1 2 3 4");
    Activate(Form.get());
    const QString before = Text();
    // Between the first two notes, then a 5 typed there.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, BasicPt(0, 3));
    // Mouse events go to the viewport, keys to the score panel itself.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_5);
    EXPECT_EQ(Model().GetABCTextFromBasicIndex(1, true).trimmed(), QStringLiteral("5"));
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), before);

    // From before note 2 to after note 4: exactly those three.
    Drag(Viewport(), BasicPt(1, -3), BasicPt(3, 3));
    // Basic indexes count from 0, so notes 2, 3 and 4 are 1, 2 and 3: start 1, length 3.
    const TQkRange range = Model().GetBasicIndexRangeFromSelection(false);
    EXPECT_EQ(range.StartIndex, 1);
    EXPECT_EQ(range.Length, 3);
}

TEST_F(TMainWindowMouseTest, AMarkDraggedAndNudgedComesBackStepByStep)
{
    // The mark starts with offsets 0.00 and -4.00, which the checks after the drag are measured
    // against.
    StartOnDocument("1 2 3 4\r.Attachments\rText@@2(0.00,-4.00) = AttachText1, rit.");
    Activate(Form.get());
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_F1);
    ASSERT_EQ(Form->GetEditMode(), emExtend);
    // The marks of the document as loaded are measured already: the first
    // click finds the text.
    ASSERT_GT(Model().Attach_GetSymbolBounds_RectAtPage(0).Rect.Width, 0);
    const QString original = Text();
    const QPoint text = AttachCentre(0);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, text);
    // The click has to have picked the mark, or the drag below would test something else.
    ASSERT_EQ(Form->GetEditor()->GetHighlight().AttachIndex, 0);

    // Shift: along the larger axis only.
    Drag(Viewport(), text, text + QPoint(20, 3), Qt::ShiftModifier);
    const QString dragged = Text();
    ASSERT_NE(dragged, original);
    // The drag is 20 across and 3 down, so the 3 is dropped and Y keeps its -4.
    EXPECT_NEAR(Model().Attachments_GetItemPtr_FromAttachIndex(0)->Header.OffsetCoef.Y, -4, 1e-3f);
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Right, Qt::ShiftModifier);
    // The mark started at X 0, so X is now the drag plus the nudge. Subtracting the view position
    // of device x 0 from that of 20 leaves the pure width of the drag, turned into digit widths;
    // the arrow key adds 1.0.
    EXPECT_NEAR(Model().Attachments_GetItemPtr_FromAttachIndex(0)->Header.OffsetCoef.X,
                ValueToDigitWidthCoef(Form->GetScorePanel()->GetGeometry().DevicePosToViewPos({20, 0}).X -
                                      Form->GetScorePanel()->GetGeometry().DevicePosToViewPos({0, 0}).X) +
                    1.0f,
                0.02f);

    // The nudge and the drag are separate undo steps, so the first Ctrl+Z has to stop at the
    // dragged text.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), dragged);
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), original);
}

TEST_F(TMainWindowMouseTest, TheRightButtonPansTheViewInsteadOfOpeningTheMenu)
{
    StartOnDocument("1 2 3 4");
    Activate(Form.get());
    const TGPPointF before = Form->GetScorePanel()->GetTransformInfo().Location;
    const QPoint at(300, 300);
    QTest::mousePress(Viewport(), Qt::RightButton, {}, at);
    // Built by hand because DragMove reports the left button as held. The pointer goes 40 pixels
    // up, so the vertical location is the one compared.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(0, -40), Viewport()->mapToGlobal(at + QPoint(0, -40)), Qt::NoButton,
                     Qt::RightButton, {});
    QCoreApplication::sendEvent(Viewport(), &move);
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, at + QPoint(0, -40));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(Form->GetScorePanel()->GetTransformInfo().Location.Y, before.Y);
}
