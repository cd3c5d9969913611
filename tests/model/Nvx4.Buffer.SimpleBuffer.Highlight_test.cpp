/*
 * Checks which symbol of a small score is highlighted, how the highlight moves and is remembered,
 * and how an attached branch is edited in place. The fixture lays out one voice with three
 * attachments; a test sets the highlight on its model, queries it and reads the flags of the
 * symbols themselves. The editing state lies in the model's internal status beside the highlight
 * and holds only while both name the same symbol, so tests set both before asking. The last tests
 * add a view geometry and compare the cursor and the painted pixels with page bounds converted to
 * device pixels.
 */
#include "GDIPlusTestSupport.h"
#include "ModelTestSupport.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TrecNvx4Highlight Basic(int32_t AIndex) { return TrecNvx4Highlight::CreateBasic(AIndex); }
TrecNvx4Highlight Attach(int32_t AIndex) { return TrecNvx4Highlight::CreateAttach(AIndex); }

// Turns a highlight into text, so that one comparison covers both its kind and its index and a
// failure is readable: Attach(2) gives "attach 2", an empty highlight "none".
std::string Name(const TrecNvx4Highlight& AHighlight)
{
    if (AHighlight.IsBasic())
        return "basic " + std::to_string(AHighlight.BasicIndex);
    if (AHighlight.IsAttach())
        return "attach " + std::to_string(AHighlight.AttachIndex);
    if (AHighlight.IsPage())
        return "page " + std::to_string(AHighlight.PageSymbolIndex);
    return "none";
}

// The voice « 1 2 3 $ 4»: note 1 (basic 1) carries attach texts 0 and 1,
// note 4 (basic 4) the attached branch « 1 2 3», attach 2.
class HighlightTest : public ::testing::Test {
protected:
    // The attachments get their indexes from the order in which they are added, and the tests rely
    // on 0, 1 and 2. The layout runs last so that it covers the attachments too; the cursor tests
    // need the branch's bounds.
    HighlightTest() : FScore(VoiceDoc("1 2 3 $ 4")), FModel(FScore.Model)
    {
        TNvx4SimpleBufferTestAccess::Attach_AddItem(FModel, AttachTextEntry(1, "a", {0, 0}));
        // The second text equals the first in content and offset, so only the index tells the two
        // apart.
        TNvx4SimpleBufferTestAccess::Attach_AddItem(FModel, AttachTextEntry(1, "a", {0, 0}));
        TrecNvx4AttachBufferItem branch;
        branch.Symbol = std::make_unique<TNvx4SymbolAttachBranch>(QStringLiteral("1 2 3"), QString());
        branch.SourceIndex = 4;
        // The entry owns its symbol through a unique pointer and therefore has to be moved into
        // the buffer.
        TNvx4SimpleBufferTestAccess::Attach_AddItem(FModel, std::move(branch));
        LayOutAtReturns(FModel);
    }

    // The symbols with the highlighted flag, in buffer order.
    std::string Flagged() const
    {
        std::string names;
        for (int32_t i = 0; i < FModel.Basic_GetCount(); ++i)
            if (FModel.Basic_GetSymbol(i)->GetHighlighted())
                names += "basic " + std::to_string(i) + ";";
        for (int32_t i = 0; i < FModel.Attach_GetCount(); ++i)
            if (FModel.Attach_GetSymbol(i)->GetHighlighted())
                names += "attach " + std::to_string(i) + ";";
        return names;
    }

    // Must stay declared before FModel: members are initialised in the order of declaration, and
    // FModel is bound to this score's Model.
    TCompiledScore FScore;
    TNvx4SimpleBuffer& FModel;
};

TEST_F(HighlightTest, ExactlyTheHighlightedSymbolIsFlagged)
{
    FModel.Highlight_Set(Basic(2));
    EXPECT_EQ(Flagged(), "basic 2;");
    EXPECT_TRUE(FModel.Highlight_IsNote());
    EXPECT_EQ(FModel.Highlight_GetSymbolType(), sbstNote);
    // Going from a basic symbol to an attachment must also take the flag off basic 2, although it
    // lies in the other buffer.
    FModel.Highlight_Set(Attach(1));
    EXPECT_EQ(Flagged(), "attach 1;");
    EXPECT_TRUE(FModel.Highlight_IsAttach());
    EXPECT_TRUE(FModel.Highlight_IsAttachText());
    EXPECT_FALSE(FModel.Highlight_IsAttachBranch());
    // The two queries differ for an attachment: the first answers with the note it hangs on, basic
    // 1, the second only with a highlighted basic symbol, so here -1.
    EXPECT_EQ(FModel.GetBasicIndexOfHighlight(), 1);
    EXPECT_EQ(FModel.Highlight_GetBasicIndex(), -1);

    FModel.Highlight_SetToBasic(40);  // names nothing: cleared
    EXPECT_TRUE(FModel.Highlight_IsEmpty());
    EXPECT_EQ(Flagged(), "");
    EXPECT_EQ(FModel.Highlight_GetSymbol(), nullptr);
    EXPECT_EQ(FModel.Highlight_GetSymbolType(), sbstNone);

    FModel.Highlight_Set(Basic(40));  // stored unchecked; every query answers none
    EXPECT_FALSE(FModel.Highlight_IsNote());
    EXPECT_EQ(FModel.Highlight_GetSymbol(), nullptr);
    EXPECT_EQ(Flagged(), "");
}

TEST_F(HighlightTest, TheLastNonEmptyHighlightOutlivesClearing)
{
    // Before anything has been highlighted the remembered highlight is basic 0, not an empty one.
    EXPECT_EQ(Name(FModel.LastNonEmtpyHighlight_Get()), "basic 0");
    FModel.Highlight_Set(Attach(2));
    FModel.Highlight_Clear();
    EXPECT_TRUE(FModel.Highlight_IsEmpty());
    EXPECT_EQ(Name(FModel.LastNonEmtpyHighlight_Get()), "attach 2");
    // Page and empty highlights leave it.
    FModel.Highlight_Set(TrecNvx4Highlight::CreatePage(0));
    FModel.Highlight_Clear();
    EXPECT_EQ(Name(FModel.LastNonEmtpyHighlight_Get()), "attach 2");
}

TEST_F(HighlightTest, TogglingCyclesThroughANoteAndWhatHangsOnIt)
{
    TrecNvx4Highlight next;
    ASSERT_TRUE(FModel.CanToggleHighlight_BasicAndAttach(false, next));  // nothing yet: the start of a run
    EXPECT_EQ(Name(next), "basic 0");
    // The comma operator sets the highlight before the query runs. The extra parentheses make the
    // whole expression a single macro argument.
    EXPECT_FALSE((FModel.Highlight_Set(next), FModel.CanToggleHighlight_BasicAndAttach(false, next)));  // nothing hangs on 0

    // Both runs start at note 1 and return to it after its two texts, forward over attach 0 then
    // 1, backward over 1 then 0.
    const struct {
        bool bBackward;
        const char* Expected[3];
    } runs[] = {{false, {"attach 0", "attach 1", "basic 1"}}, {true, {"attach 1", "attach 0", "basic 1"}}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.bBackward ? "backward" : "forward");
        FModel.Highlight_Set(Basic(1));
        for (const char* expected : run.Expected) {
            ASSERT_TRUE(FModel.CanToggleHighlight_BasicAndAttach(run.bBackward, next));
            EXPECT_EQ(Name(next), expected);
            // The next query starts from the current highlight, so the answer is set before the
            // loop goes on.
            FModel.Highlight_Set(next);
        }
    }
}

TEST_F(HighlightTest, StepsToTheNeighboursLeftAndRightOnly)
{
    struct TCase {
        int32_t From;
        TNvx4MoveDirection Direction;
        const char* Expected;  // nullptr: refused
    };
    // Basic 0 and basic 4 are the two ends of the voice, where a further step is refused. From the
    // middle, up and document end are refused too, so those refusals come from the direction and
    // not from the place.
    const TCase cases[] = {{0, mdLeft, nullptr}, {0, mdRight, "basic 1"}, {4, mdRight, nullptr},
                           {4, mdLeft, "basic 3"}, {2, mdUp, nullptr},    {2, mdDocEnd, nullptr}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " " + std::to_string(c.Direction));
        FModel.Highlight_Set(Basic(c.From));
        // Attach 9 does not exist and serves as a marker: a refused move must leave the output
        // untouched, so the name is still "attach 9" afterwards.
        TrecNvx4Highlight next = Attach(9);
        EXPECT_EQ(FModel.CanMoveHighlight_BasicSymbol(c.Direction, next), c.Expected != nullptr);
        EXPECT_EQ(Name(next), c.Expected ? c.Expected : "attach 9");
    }
    // A highlighted attachment has no step to the right either, although the note it hangs on has
    // a right neighbour.
    FModel.Highlight_Set(Attach(0));
    TrecNvx4Highlight next;
    EXPECT_FALSE(FModel.CanMoveHighlight_BasicSymbol(mdRight, next));
}

TEST_F(HighlightTest, StandardModeDropsAHighlightUnlessEditingInside)
{
    FModel.Highlight_Set(Basic(2));
    // With false as the first argument the highlight survives the call; with true it is cleared
    // together with the symbol's flag. Both calls return true.
    EXPECT_TRUE(FModel.CheckCaretAndHighlight(false, false));
    EXPECT_FALSE(FModel.Highlight_IsEmpty());
    EXPECT_TRUE(FModel.CheckCaretAndHighlight(true, false));
    EXPECT_TRUE(FModel.Highlight_IsEmpty());
    EXPECT_EQ(Flagged(), "");

    // Now the editing state names the highlighted branch, attach 2, so the same call returns false
    // and keeps the highlight.
    FModel.Highlight_Set(Attach(2));
    FModel.InternalStatus.WithinSymbolEditStatusInfo.bEnable = true;
    FModel.InternalStatus.WithinSymbolEditStatusInfo.BufferIndex_Branch = 2;
    EXPECT_FALSE(FModel.CheckCaretAndHighlight(true, false));
    EXPECT_EQ(Name(FModel.Highlight_Get()), "attach 2");

    // Nothing highlighted: true only when the view shows no caret.
    FModel.InternalStatus.WithinSymbolEditStatusInfo.SetToDefault();
    FModel.Highlight_Clear();
    EXPECT_FALSE(FModel.CheckCaretAndHighlight(true, false));  // no view
    EXPECT_TRUE(FModel.CheckCaretAndHighlight(true, true));    // the view's caret is off
}

TEST(WithinSymbolEditTest, CursorStepsStayInsideTheEditPositions)
{
    // The steps are functions of a position and a count, without a model. With a count of 4 the
    // positions run from 0 to 3, and -1 is the place before the first.
    struct TCase {
        const char* Name;
        int32_t (*Step)(int32_t, int32_t);
        int32_t From;
        int32_t Expected;
    };
    // Positions out of range are brought back in before or by the step: next from -5 gives 0 and
    // not -4, and prev from 9 gives 2, as if it had started at 3.
    const TCase cases[] = {
        {"next from before the first", TNvx4SimpleBuffer::WithinSymbolEdit_NextPos, -1, 0},
        {"next from further before", TNvx4SimpleBuffer::WithinSymbolEdit_NextPos, -5, 0},
        {"next", TNvx4SimpleBuffer::WithinSymbolEdit_NextPos, 1, 2},
        {"next at the end stays", TNvx4SimpleBuffer::WithinSymbolEdit_NextPos, 3, 3},
        {"prev", TNvx4SimpleBuffer::WithinSymbolEdit_PrevPos, 2, 1},
        {"prev at -1 stays", TNvx4SimpleBuffer::WithinSymbolEdit_PrevPos, -1, -1},
        {"prev beyond the end", TNvx4SimpleBuffer::WithinSymbolEdit_PrevPos, 9, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Step(c.From, 4), c.Expected);
    }
}

TEST_F(HighlightTest, InSymbolEditingHoldsOnlyWhileItMatchesTheHighlight)
{
    // A reference into the model, so what the test writes here is what the model reads, and the
    // cursor moves below can be read back from it.
    TrecNvx4WithinSymbolEditStatusInfo& info = FModel.InternalStatus.WithinSymbolEditStatusInfo;
    info.bEnable = true;
    info.BufferIndex_Branch = 2;
    // The state names attach 2 while note 1 is highlighted. Editing is then not valid: there is no
    // symbol to edit and cursor moves are refused.
    FModel.Highlight_Set(Basic(1));  // another symbol
    EXPECT_FALSE(FModel.WithinSymbolEdit_IsValid());
    EXPECT_EQ(FModel.WithinSymbolEdit_GetSymbol(), nullptr);
    EXPECT_FALSE(FModel.WithinSymbolEdit_MovePos_Home());

    FModel.Highlight_Set(Attach(2));
    EXPECT_TRUE(FModel.WithinSymbolEdit_IsValid());
    EXPECT_EQ(FModel.WithinSymbolEdit_GetSymbol(), FModel.Attach_GetSymbol(2));
    FModel.WithinSymbolEdit_UpdataSymbolStatus(true);
    EXPECT_TRUE(FModel.Attach_GetSymbol(2)->bWithinSymbolEditStatus);
    // The cursor moves over the branch's three positions and stays inside them.
    const struct {
        bool (*Move)(TNvx4SimpleBuffer&);
        int32_t Expected;
    } moves[] = {{[](TNvx4SimpleBuffer& m) { return m.WithinSymbolEdit_MovePos_Home(); }, -1},
                 {[](TNvx4SimpleBuffer& m) { return m.WithinSymbolEdit_MovePos_Prev(); }, -1},
                 {[](TNvx4SimpleBuffer& m) { return m.WithinSymbolEdit_MovePos_Next(); }, 0},
                 {[](TNvx4SimpleBuffer& m) { return m.WithinSymbolEdit_MovePos_End(); }, 2},
                 {[](TNvx4SimpleBuffer& m) { return m.WithinSymbolEdit_MovePos_Next(); }, 2},
                 {[](TNvx4SimpleBuffer& m) { return m.WithinSymbolEdit_MovePos_Prev(); }, 1}};
    for (const auto& move : moves) {
        EXPECT_TRUE(move.Move(FModel));
        EXPECT_EQ(info.WithinSymbolPos_Branch, move.Expected);
    }

    // A note state needs the note to have right lines.
    info.BufferIndex_Branch = -1;
    info.BufferIndex_NoteWithRighline = 1;
    FModel.Highlight_Set(Basic(1));
    EXPECT_FALSE(FModel.WithinSymbolEdit_IsValid());

    // Disabling ends everything together: the enable flag, the highlight and the status flag that
    // was set on the branch earlier in this test.
    FModel.Highlight_Set(Attach(2));
    EXPECT_TRUE(FModel.WithinSymbolEdit_Disable());
    EXPECT_FALSE(info.bEnable);
    EXPECT_TRUE(FModel.Highlight_IsEmpty());
    EXPECT_FALSE(FModel.Attach_GetSymbol(2)->bWithinSymbolEditStatus);
}

TEST_F(HighlightTest, TheBranchCursorIsDrawnThroughTheViewGeometry)
{
    TrecNvx4WithinSymbolEditStatusInfo& info = FModel.InternalStatus.WithinSymbolEditStatusInfo;
    info.bEnable = true;
    info.BufferIndex_Branch = 2;
    info.WithinSymbolPos_Branch = -1;
    FModel.Highlight_Set(Attach(2));
    // State and highlight match here, so the null rectangle is due to the empty view context
    // alone.
    EXPECT_TRUE(FModel.WithinSymbolEdit_GetCursorRect_View(TrecNvx4ViewContext()).isNull());  // no view

    // A view that shows page mm at 10 pixels each: 254 dots per inch at
    // scale 1, page 0 at the view's origin.
    TQkScorePanelGeometry geometry(254, 254);
    geometry.SetClientSize(QSize(800, 600));
    geometry.SetPageCount(1);
    geometry.GetCalcInfo();
    geometry.SetTransformInfo_Location(geometry.GetPageRect(0).GetLocation());
    const TrecNvx4ViewContext view = ViewContext_Create(geometry);
    // A page rectangle on the view's device pixels.
    const auto device = [&geometry](const TrecNvx4RectAtPage& ARect) {
        return geometry.PageRectToDeviceRect(ARect).ToQRect();
    };
    const TrecNvx4RectAtPage bounds = FModel.Attach_GetSymbolBounds_RectAtPage(2);
    ASSERT_TRUE(bounds.IsValid());
    // Confirms the scale before any pixel offset is compared: a left edge at 30 mm must land at
    // pixel 300, give or take one for rounding.
    ASSERT_NEAR(device(bounds).left(), bounds.Rect.X * 10, 1);
    // At position -1 the cursor stands before the branch: one pixel wide, 2 pixels left of its
    // bounds and 5 pixels beyond them at top and bottom. Bounds starting at pixel 300 put it at
    // 298.
    const QRect cursor = FModel.WithinSymbolEdit_GetCursorRect_View(view);
    EXPECT_EQ(cursor.width(), 1);
    EXPECT_EQ(cursor.left(), device(bounds).left() - 2);
    EXPECT_EQ(cursor.top(), device(bounds).top() - 5);
    EXPECT_EQ(cursor.bottom(), device(bounds).bottom() + 5);

    // After a position: 2 pixels right of that position's right edge.
    info.WithinSymbolPos_Branch = 0;
    const QRect after = FModel.WithinSymbolEdit_GetCursorRect_View(view);
    auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(TNvx4SimpleBufferTestAccess::Attach_GetWritableSymbol(FModel, 2));
    // The cursor X is in page units like the bounds. It is wrapped in a 1 by 1 rectangle below
    // just to pass through the same conversion, and only the left edge of that is compared.
    const float x = branch->GetCursorX_FromEditPos(0);
    EXPECT_GT(x, bounds.Rect.X);
    TrecNvx4RectAtPage position;
    position.Initialize(bounds.PageIndex, TGPRectF(x, bounds.Rect.Y, 1, 1));
    EXPECT_EQ(after.left(), device(position).left() + 2);
}

} // namespace

TEST_F(HighlightTest, EditingInPlaceFramesTheBranchAndShowsTheCursorBar)
{
    TrecNvx4WithinSymbolEditStatusInfo& info = FModel.InternalStatus.WithinSymbolEditStatusInfo;
    info.bEnable = true;
    info.BufferIndex_Branch = 2;
    info.WithinSymbolPos_Branch = 0;
    FModel.Highlight_Set(Attach(2));
    // 10 device pixels a millimetre, page 0 20 mm right of and below the
    // device origin (the branch reaches above its line).
    TQkScorePanelGeometry geometry(254, 254);
    geometry.SetClientSize(QSize(800, 600));
    geometry.SetPageCount(1);
    geometry.GetCalcInfo();
    // Subtracting 20 from both coordinates moves the visible origin up and to the left of the
    // page, so the page's corner appears at pixel 200, 200.
    const TGPPointF at = geometry.GetPageRect(0).GetLocation() - TGPPointF(20, 20);
    geometry.SetTransformInfo_Location(at);
    // Paints on a new white image at each call, so a second drawing cannot show remains of the
    // first.
    const auto draw = [&] {
        QImage image(2300, 1500, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        IGPGraphics g = MakeMillimetreGraphics(image, 254);
        // The painting must be shifted by the same amount as the geometry, or the pixels would not
        // lie where PageRectToDeviceRect puts them.
        g->TranslateTransform(-at.X, -at.Y);
        FModel.DrawWithinSymbolEditStatusIndicator(ViewContext_Create(geometry, g));
        // The graphics draws on the local image, so it is released before that image is returned.
        g.reset();
        return image;
    };
    // The colour tests accept a range of shades, so smoothed edges still count and the exact pen
    // colour does not matter.
    const auto isBlue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 120; };
    const auto isGreen = [](QRgb c) { return qGreen(c) > 90 && qRed(c) < 90 && qBlue(c) < 90; };
    const QImage image = draw();
    const QRect frame = geometry.PageRectToDeviceRect(FModel.Attach_GetSymbolBounds_RectAtPage(2)).ToQRect().adjusted(-5, -5, 5, 5);
    // Keeps the pixel reads along the frame inside the image; a frame partly outside would make
    // them invalid.
    ASSERT_TRUE(image.rect().contains(frame));
    int blueOnFrame = 0;
    // Counts the columns that are blue in the frame's top row or the one below it, which allows
    // for a line that falls one pixel lower. Dashes leave gaps, so some blue columns are enough.
    for (int x = frame.left(); x <= frame.right(); ++x)
        blueOnFrame += isBlue(image.pixel(x, frame.top())) || isBlue(image.pixel(x, frame.top() + 1)) ? 1 : 0;
    EXPECT_GT(blueOnFrame, 0) << "the dashed frame 5 pixels outside the branch";
    // The rectangle is asked for without a graphics, yet from the same geometry, so it gives the
    // place where the bar was painted.
    const QRect cursor = FModel.WithinSymbolEdit_GetCursorRect_View(ViewContext_Create(geometry));
    EXPECT_TRUE(isGreen(image.pixel(cursor.left(), cursor.center().y()))) << "the bar at the cursor";
    EXPECT_FALSE(isGreen(image.pixel(cursor.left() + 3, cursor.center().y()))) << "one pixel wide";

    // Only the enable flag changes; highlight, branch index and position stay as they were. A
    // white top row thus shows that this flag alone stops the drawing.
    info.bEnable = false;
    const QImage off = draw();
    for (int x = frame.left(); x <= frame.right(); ++x)
        ASSERT_EQ(off.pixel(x, frame.top()), 0xFFFFFFFFu) << "nothing while not editing";
}
