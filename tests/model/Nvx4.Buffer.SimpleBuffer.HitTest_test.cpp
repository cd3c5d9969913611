// What a click on the score finds: the symbols under a point, the line and
// the symbol nearest to it, the caret it puts, where a dragged attachment
// hangs, and the conversions and rectangles through the view.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The view puts two pages side by side with a 10 mm gap.
constexpr float PageGap = 10;

// The first title item that shows (the empty ones hold no point); -1 when none.
int32_t FirstTitleItem(const TNvx4SimpleBuffer& AModel)
{
    // Empty items are skipped but still counted, so the result is an index into the whole array
    // and can be compared directly with the TitleItemIndex of a hit. With items 0 and 1 empty and
    // item 2 shown, the answer is 2.
    const std::vector<TGPRectF>& items = AModel.Layout().TitleItemsBoundsArray;
    for (int32_t k = 0; k < static_cast<int32_t>(items.size()); ++k)
        if (!items[k].IsEmptyArea())
            return k;
    return -1;
}

// Both score setups write this into their page section. One test reads the text back through a hit
// and expects it to begin with Memo@1, so a change to that prefix has to be made there as well.
QString Memo() { return QStringLiteral("Memo@1,150,250 = 0, Memo1, AlignLeft, True, $FF000000, 一段话"); }

// The voice: line 0 « 1 2 3 $» (basic 0..3), line 1 the empty « $» (4),
// line 2 « 4 5 $» whose return opens a new song (5..7), line 3 « 6» (8);
// a title block and a memo on page 0.
class HitTestTest : public ::testing::Test {
protected:
    // The temporary byte array behind constData() lives until the whole initialiser has been
    // evaluated, which is long enough for ScoreDoc to read it. Storing the pointer for later use
    // would leave it dangling.
    HitTestTest()
        : FScore(ScoreDoc({".Title", "Title = {我的歌}", ".Voice", "1 2 3 $ $ 4 5 $(False,0,1,False,False,True)",
                           "6", ".Page", Memo().toUtf8().constData()})),
          FModel(FScore.Model)
    {
        // Page sizes go in unscaled, so a view point on page 0 equals its page point, and one on
        // page 1 lies paper.Width + 10 further right. The score itself fills page 0 only; page 1
        // exists just in the view, which lets a test click on a page without content.
        const TGPRectF paper = GetDocOptions().Param_Paper.GetPaperRect();
        FView.PageRectArray_View = {TGPRectF(0, 0, paper.Width, paper.Height),
                                    TGPRectF(paper.Width + PageGap, 0, paper.Width, paper.Height)};
    }

    // The view point of a point on page APage.
    TGPPointF View(int32_t APage, const TGPPointF& APt) const
    {
        // Going through the model's own conversion means that a test which hits this point and
        // compares PosAtPage also checks that the two directions undo each other.
        return FModel.PagePosToViewPos(FView, TrecNvx4PagePos::Create(APage, APt));
    }
    static TGPPointF Centre(const TGPRectF& ARect) { return {ARect.X + ARect.Width / 2, ARect.Y + ARect.Height / 2}; }
    TGPPointF BasicCentre(int32_t AIndex) const { return Centre(FModel.Basic_GetSymbol(AIndex)->GetBoundsWithPos()); }
    // Page 0 can be fixed because the whole score fits on it. The height is the base line of
    // ALine, so only AX, in page millimetres, varies between the cases that use this.
    TrecNvx4PagePos OnLine(int32_t ALine, float AX) const
    {
        return TrecNvx4PagePos::Create(0, {AX, FModel.Line_GetLineBaseY(ALine)});
    }
    // This is the symbol's reference point, not the left edge of its bounds. Offsets such as
    // RefX(3) + 5 in the tests are measured from here.
    float RefX(int32_t AIndex) const { return FModel.Basic_GetSymbol(AIndex)->GetPos().X; }

    // Hangs a box symbol of kind AType on ABasic covering ABox (page mm) and
    // lists it on its page as the build would.
    template <TNvx4SymbolType AType = sbstArc>
    int32_t HangBox(int32_t ABasic, const TGPRectF& ABox)
    {
        // The size and the place are stored apart: the box sits at the origin and SetPos moves it.
        // An ABox of (10, 20, 6, 6) becomes the box (0, 0, 6, 6) at position (10, 20), and its
        // bounds with position cover ABox again. Putting the location into both would shift the
        // symbol twice.
        const TGPRectF box(0, 0, ABox.Width, ABox.Height);
        const int32_t index = TNvx4SimpleBufferTestAccess::Attach_AddItem(FModel, BoxEntry<AType>(ABasic, -1, box, {}));
        TNvx4SimpleBufferTestAccess::Attach_GetWritableSymbol(FModel, index)->SetPos(ABox.GetLocation());
        // The lists are rebuilt on every call, so boxes hung one after another are all found. The
        // returned index counts attached symbols and is unrelated to ABasic.
        FModel.Attach_UpdateIndexArrayOfPage();
        return index;
    }

    // Shows the score in AView of 800 x 600 pixels; its context is the one
    // the questions get from now on.
    void ShowIn(TQkScorePanelGeometry& AView)
    {
        // The order matters: the client size and the page count go in first, then the geometry is
        // calculated, and only then is the context taken from it. The new context replaces the
        // two-page one from the constructor, so View() gives other points afterwards. The caller
        // keeps AView alive for as long as it asks questions through FView.
        AView.SetClientSize(QSize(800, 600));
        AView.SetPageCount(FModel.GetPagesCount());
        AView.GetCalcInfo();
        FView = ViewContext_Create(AView);
    }

    // FScore has to stay declared before FModel, because members are built in declaration order
    // and the reference is bound to the model inside FScore.
    TCompiledScore FScore;
    TNvx4SimpleBuffer& FModel;
    // Two pages side by side, without a geometry for device points.
    TrecNvx4ViewContext FView;
};

// The other tests use bare indices, so this one pins the layout they rest on: 4 + 1 + 3 + 1 = 9
// symbols on 4 lines. When the fixture text changes and several tests fail together, look here
// first.
TEST_F(HitTestTest, FixtureHasItsLinesSongsAndPage)
{
    ASSERT_EQ(FModel.Basic_GetCount(), 9);
    ASSERT_EQ(FModel.Line_GetCount(), 4);
    EXPECT_TRUE(FModel.Line_IsEmpty(1));
    EXPECT_EQ(FModel.SectionInfo_GetCount(), 2);
    EXPECT_EQ(FModel.Layout().PageRangeArray.size(), 1u);
    EXPECT_TRUE(FModel.PageBuffer_IsMemo(0));
    EXPECT_FALSE(FModel.Layout().TitleItemsBoundsArray.empty());
}

// ---------------------------------------------------------------------------
// The hit test

TEST_F(HitTestTest, APointFindsEverythingUnderIt)
{
    // A mark over note « 2» (basic 1); two equal marks and a larger one over note « 5» (basic 6).
    const TGPPointF two = BasicCentre(1);
    // The mark reaches 3 mm from the note's centre on each side, so the centre lies in both the
    // note and the mark, and one hit has to report the two together.
    const int32_t overTwo = HangBox(1, TGPRectF(two.X - 3, two.Y - 3, 6, 6));
    const TGPPointF five = BasicCentre(6);
    // Around note « 5» the large mark reaches 4 mm from the centre and the small ones 1 mm. The
    // centre is therefore inside three marks, while a point 3.5 mm off in both directions is
    // inside the large one alone.
    const int32_t large = HangBox(6, TGPRectF(five.X - 4, five.Y - 4, 8, 8));
    const int32_t small1 = HangBox(6, TGPRectF(five.X - 1, five.Y - 1, 2, 2));
    const int32_t small2 = HangBox(6, TGPRectF(five.X - 1, five.Y - 1, 2, 2));
    // The two small marks are equal in size and place, so only their index tells them apart. This
    // makes sure that small1 is the earlier one, as the expected answer assumes.
    ASSERT_LT(small1, small2);
    const int32_t item = FirstTitleItem(FModel);
    ASSERT_GE(item, 0);
    const TGPPointF titleItem = Centre(FModel.Layout().TitleItemsBoundsArray[item]);
    const TGPPointF memo = Centre(FModel.PageBuffer_GetSymbol(0)->GetBoundsWithPos());
    const TGPRectF paper = GetDocOptions().Param_Paper.GetPaperRect();
    // An index of -1 means that nothing of that kind lies under the point. Every case fills in all
    // the kinds, so an unexpected extra hit fails as well as a missing one.
    struct TCase {
        const char* Name;
        TGPPointF ViewPos;
        int32_t Page, Line, Basic, Attach, PageSymbol;
        bool bTitle;
        int32_t TitleItem;
    };
    // The line is expected only together with a basic symbol: the point on the larger mark alone
    // gives Line -1 although an attachment is hit. The last point lies 5 mm into the 10 mm gap, so
    // it belongs to neither page.
    const TCase cases[] = {
        {"note with a mark", View(0, two), 0, 0, 1, overTwo, -1, false, -1},
        {"the smallest mark, the first of equals", View(0, five), 0, 2, 6, small1, -1, false, -1},
        {"the larger mark alone", View(0, {five.X + 3.5f, five.Y + 3.5f}), 0, -1, -1, large, -1, false, -1},
        {"title item on page 0", View(0, titleItem), 0, -1, -1, -1, -1, true, item},
        {"the same point on page 1", View(1, titleItem), 1, -1, -1, -1, -1, false, -1},
        {"memo", View(0, memo), 0, -1, -1, -1, 0, false, -1},
        {"between the pages", {paper.Width + PageGap / 2, 100}, -1, -1, -1, -1, -1, false, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TrecNvx4BufferPos pos = FModel.ViewPosToBufferPos(FView, c.ViewPos);
        EXPECT_EQ(pos.PageIndex, c.Page);
        EXPECT_EQ(pos.LineIndex, c.Line);
        EXPECT_EQ(pos.BasicIndex, c.Basic);
        EXPECT_EQ(pos.AttachIndex, c.Attach);
        EXPECT_EQ(pos.PageSymbolIndex, c.PageSymbol);
        EXPECT_EQ(pos.bAtTitleBlock, c.bTitle);
        EXPECT_EQ(pos.TitleItemIndex, c.TitleItem);
        // The hit test leaves the measure index at -1, even over a note, so callers can't read a
        // measure from its result.
        EXPECT_EQ(pos.MeasureIndex, -1);
        // A text range is valid exactly when its symbol was hit, which lets a caller test the
        // range instead of the index.
        EXPECT_EQ(pos.ABCTextRange_Basic.IsValid(), c.Basic >= 0);
        EXPECT_EQ(pos.ABCTextRange_Page.IsValid(), c.PageSymbol >= 0);
        // Off the pages the position is (-1, -1) and not (0, 0), which would be the corner of a
        // real page.
        if (c.Page < 0) {
            EXPECT_EQ(pos.PosAtPage, TGPPointF(-1, -1));
        }
    }
    // The range covers the symbol's own source text without the blanks around it, hence "2" and
    // not " 2 ".
    EXPECT_EQ(FModel.GetABCText(FModel.ViewPosToBufferPos(FView, View(0, two)).ABCTextRange_Basic), "2");
    EXPECT_TRUE(
        FModel.GetABCText(FModel.ViewPosToBufferPos(FView, View(0, memo)).ABCTextRange_Page).startsWith("Memo@1"));
    EXPECT_EQ(FModel.ViewPosToBufferPos(FView, View(0, two)).PosAtPage, two);
}

TEST_F(HitTestTest, EachPageListsItsOwnAttachedSymbols)
{
    // The first and the last note share the single page, so both marks end up in its list. The
    // entries are attachment indices in ascending order, {0, 1}, and not the basic indices 0 and
    // 8.
    HangBox(0, TGPRectF(0, 0, 1, 1));
    HangBox(8, TGPRectF(0, 0, 1, 1));
    ASSERT_EQ(FModel.Layout().AttachIndexArrayOfPage.size(), 1u);
    EXPECT_EQ(FModel.Layout().AttachIndexArrayOfPage[0], (std::vector<int32_t>{0, 1}));
    // A fresh compile lists what it hung.
    TCompiledScore lyrics(ScoreDoc({".Voice", "1 2 3", ".Words", "W1@@1:a b c"}));
    // Three syllables under three notes make three attachments, listed without a call to
    // Attach_UpdateIndexArrayOfPage.
    EXPECT_EQ(lyrics.Model.Layout().AttachIndexArrayOfPage, (std::vector<std::vector<int32_t>>{{0, 1, 2}}));
}

TEST(HitTestEmptyTest, WithoutBasicSymbolsOnlyThePageAndTheTitleAnswer)
{
    TCompiledScore score(
        ScoreDoc({".Title", "Title = {我的歌}", ".Voice", "", ".Page", Memo().toUtf8().constData()}));
    TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4ViewContext view;
    // A default context has no page rectangles, so no point can be placed on a page.
    EXPECT_EQ(model.ViewPosToBufferPos(view, {10, 10}).PageIndex, -1) << "no page rectangles";
    // The single page sits at the view's origin at its own size, so page points can be passed as
    // view points unchanged below.
    view.PageRectArray_View = {GetDocOptions().Param_Paper.GetPaperRect()};
    const TGPRectF memo = model.PageBuffer_GetSymbol(0)->GetBoundsWithPos();
    const TGPPointF overMemo(memo.X + memo.Width / 2, memo.Y + memo.Height / 2);
    const TrecNvx4BufferPos pos = model.ViewPosToBufferPos(view, overMemo);
    EXPECT_EQ(pos.PageIndex, 0);
    EXPECT_EQ(pos.PosAtPage, overMemo);
    // The point lies on the memo, yet no page symbol is reported: without basic symbols the answer
    // stops at the page, the position and the title block.
    EXPECT_EQ(pos.PageSymbolIndex, -1);
    EXPECT_EQ(pos.LineIndex, -1);
    EXPECT_EQ(pos.BasicIndex, -1);
    const int32_t item = FirstTitleItem(model);
    ASSERT_GE(item, 0);
    const TGPRectF bounds = model.Layout().TitleItemsBoundsArray[item];
    const TrecNvx4BufferPos title =
        model.ViewPosToBufferPos(view, {bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2});
    EXPECT_TRUE(title.bAtTitleBlock);
    EXPECT_EQ(title.TitleItemIndex, item);
}

// ---------------------------------------------------------------------------
// Lines, symbols and carets near a point

TEST_F(HitTestTest, AClickRightOfALinePutsTheCaretBeforeItsReturn)
{
    // A caret is a symbol index and a side: (2, true) stands right of symbol 2, (4, false) left of
    // symbol 4.
    struct TCase {
        const char* Name;
        TrecNvx4PagePos Pos;
        int32_t Basic;
        bool bRight;
    };
    const TCase cases[] = {
        {"left of the first symbol", OnLine(0, RefX(0) - 5), 0, false},
        {"just right of note 2", OnLine(0, RefX(1) + 0.5f), 1, true},
        {"right of a line ending with a return", OnLine(0, RefX(3) + 20), 2, true},
        {"right of an empty line", OnLine(1, RefX(4) + 20), 4, false},
        {"right of the last line", OnLine(3, RefX(8) + 20), 8, true},
        {"a page the score lacks", TrecNvx4PagePos::Create(3, {50, 50}), 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TrecNvx4CaretPos_Index caret = FModel.PagePosToCaretPos(c.Pos);
        EXPECT_EQ(caret.BasicIndex, c.Basic);
        EXPECT_EQ(caret.bRight, c.bRight);
    }
}

TEST_F(HitTestTest, AnEmptyLineGivesWayToTheNearerOfItsNeighbours)
{
    // Upper half and lower half of the empty line 1.
    const float top = FModel.Line_GetTop(1) + 0.1f;
    // Both points lie 0.1 mm inside the line's edges, so the empty line itself is the plain answer
    // and its two neighbours are clearly unequal in distance.
    const float bottom = FModel.Line_GetBottom(1) - 0.1f;
    for (const bool bCentres : {false, true}) {
        SCOPED_TRACE(bCentres);
        EXPECT_EQ(FModel.GetLineIndexFromPagePos(TrecNvx4PagePos::Create(0, {50, top}), bCentres, false), 1);
        EXPECT_EQ(FModel.GetLineIndexFromPagePos(TrecNvx4PagePos::Create(0, {50, top}), bCentres, true), 0);
        EXPECT_EQ(FModel.GetLineIndexFromPagePos(TrecNvx4PagePos::Create(0, {50, bottom}), bCentres, true), 2);
    }
    // Above the first line and below the last one the search settles on the nearest line, 0 or 3.
    // Only a page index of -1 gives no line.
    EXPECT_EQ(FModel.GetLineIndexFromPagePos(TrecNvx4PagePos::Create(0, {50, 0}), false, false), 0);
    EXPECT_EQ(FModel.GetLineIndexFromPagePos(TrecNvx4PagePos::Create(0, {50, 290}), false, false), 3);
    EXPECT_EQ(FModel.GetLineIndexFromPagePos(TrecNvx4PagePos::Create(-1, {50, 50}), false, false), -1);
    // An insertion click never answers a return that closes symbols of its line.
    EXPECT_EQ(FModel.PagePosToBasicIndex(OnLine(0, RefX(3) + 5), false, false, false), 3);
    // The same point as before with the last flag set: the answer moves from the return, 3, to the
    // note before it, 2.
    EXPECT_EQ(FModel.PagePosToBasicIndex(OnLine(0, RefX(3) + 5), false, false, true), 2);
    EXPECT_EQ(FModel.PagePosToBasicIndex(OnLine(1, RefX(4) + 5), false, false, false), 4);
}

TEST_F(HitTestTest, TheNearestNoteOfTheNearestLineWithNotes)
{
    // Half a millimetre either side of the midpoint is enough to tip the choice from one note to
    // the other.
    const float between = (RefX(0) + RefX(1)) / 2;
    struct TCase {
        const char* Name;
        TrecNvx4PagePos Pos;
        int32_t Note;
    };
    const TCase cases[] = {
        {"nearer the first note", OnLine(0, between - 0.5f), 0},
        {"nearer the second", OnLine(0, between + 0.5f), 1},
        {"right of every note", OnLine(0, 200), 2},
        {"above the first line", TrecNvx4PagePos::Create(0, {between - 0.5f, 0}), 0},
        {"the empty line's upper half", TrecNvx4PagePos::Create(0, {RefX(5), FModel.Line_GetTop(1) + 0.1f}), 0},
        {"below the last line", TrecNvx4PagePos::Create(0, {0, 290}), 8},
        {"no page", TrecNvx4PagePos::Create(-1, {0, 0}), -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FModel.GetBasicIndexFromPagePos_NoteOnly(c.Pos), c.Note);
    }
}

TEST_F(HitTestTest, ADraggedAttachmentHangsNearItsNewPoint)
{
    const int32_t text = HangBox(0, TGPRectF(0, 0, 1, 1));
    TrecNvx4AttachBufferItem branch;
    branch.Symbol = std::make_unique<TNvx4SymbolAttachBranch>(QStringLiteral("1 2"), QString());
    branch.SourceIndex = 0;
    // The buffer takes over the symbol through the move, so branch must not be used after this.
    // The page lists are not rebuilt here, as the questions below name the item by its index.
    const int32_t branchIndex = TNvx4SimpleBufferTestAccess::Attach_AddItem(FModel, std::move(branch));
    // Right of the return of line 0: a text hangs on the note before it.
    EXPECT_EQ(FModel.AAttachments_GetBestAttachTo_FromPagePos(text, OnLine(0, RefX(3) + 5)), 2);
    EXPECT_EQ(FModel.AAttachments_GetBestAttachTo_FromPagePos(branchIndex, OnLine(0, RefX(3) + 5)), 2);
    // Left of line 2 a branch hangs on its first note.
    EXPECT_EQ(FModel.AAttachments_GetBestAttachTo_FromPagePos(branchIndex, OnLine(2, RefX(5) - 5)), 5);
    // An attachment index of -1 names no item, so there is nothing to hang and the answer is -1.
    EXPECT_EQ(FModel.AAttachments_GetBestAttachTo_FromPagePos(-1, OnLine(0, 0)), -1);

    TrecNvx4PagePos to;
    // The offset is given in digit widths and counted from where the item hangs now. With notes 6
    // mm apart and a digit 2 mm wide, x would be 3, which carries the item from note 0 onto the
    // reference point of note 1. Dividing and multiplying back in floats is why the check allows
    // 1e-3.
    const float x = (RefX(1) - RefX(0)) / GetNormalDigitSize().Width;
    EXPECT_EQ(FModel.AAttachments_GetBestAttachTo_FromPosCoef(FView, text, {x, 0}, to), 1);
    EXPECT_EQ(to.PageIndex, 0);
    EXPECT_NEAR(to.PosAtPage.X, RefX(1), 1e-3);
    // Off every page: nothing, and no point.
    EXPECT_EQ(FModel.AAttachments_GetBestAttachTo_FromPosCoef(FView, text, {0, -1000}, to), -1);
    // The variable still held the good point of the call before, so this shows that a miss also
    // resets it.
    EXPECT_FALSE(to.IsValid());
}

// ---------------------------------------------------------------------------
// Through the view

TEST_F(HitTestTest, DevicePointsAndRectanglesGoThroughTheViewGeometry)
{
    // The fixture's context has page rectangles but no geometry, so device questions answer with
    // no page and an empty rectangle.
    EXPECT_EQ(FModel.DevicePosToBufferPos(FView, {10, 10}).PageIndex, -1) << "no view";
    EXPECT_EQ(FModel.GetDeviceRectOfSymbol(FView, {sbtBasic, 1}), TRect());

    TQkScorePanelGeometry view;
    ShowIn(view);

    const TPoint refPt = FModel.GetDevicePosOfBasicSymbolRefPt(FView, 1);
    EXPECT_EQ(refPt, view.PagePosToDevicePos(FModel.Basic_GetPagePos(1)));
    // The centre of the bounds is used and not the reference point, because a hit needs a point
    // inside the symbol.
    const TrecNvx4BufferPos pos =
        FModel.DevicePosToBufferPos(FView, view.PagePosToDevicePos(TrecNvx4PagePos::Create(0, BasicCentre(1))));
    EXPECT_EQ(pos.BasicIndex, 1);
    EXPECT_EQ(pos.DevicePos, QPoint(0, 0)) << "left for the caller";
    const TRect rect = FModel.GetDeviceRectOfSymbol(FView, {sbtBasic, 1});
    EXPECT_GT(rect.Width(), 0);
    EXPECT_TRUE(rect.Left <= refPt.X && refPt.X <= rect.Right);
    EXPECT_EQ(FModel.GetDeviceRectOfSymbol(FView, {sbtPage, 0}),
              view.PageRectToDeviceRect(FModel.Page_GetSymbolBounds_RectAtPage(0)));
    // No attachment is hung in this test, so index 0 is out of range and gives the empty
    // rectangle.
    EXPECT_EQ(FModel.GetDeviceRectOfSymbol(FView, {sbtAttach, 0}), TRect());
    const TPoint rightOfTwo = view.PagePosToDevicePos(OnLine(0, RefX(1) + 1));
    EXPECT_EQ(FModel.DevicePosToBasicIndex(FView, rightOfTwo, false, false), 1);
    EXPECT_EQ(FModel.DevicePosToBasicIndex_NoteOnly(FView, rightOfTwo), 1);

    // A selecting area goes back onto its page at its size.
    const TrecNvx4RectAtPage area = FModel.DeviceRectToPageRect_ForSelectingArea(FView, rect);
    const TGPRectF bounds = FModel.Basic_GetSymbol(1)->GetBoundsWithPos();
    // One device pixel in page millimetres: an inch is 25.4 mm, so at 96 dpi and scale 1 it is
    // about 0.26 mm. Device rectangles hold whole pixels, so an edge may come back that far from
    // where it started.
    const float pixel = 25.4f / view.GetDpiX() / view.GetViewScale();
    EXPECT_EQ(area.PageIndex, 0);
    EXPECT_NEAR(area.Rect.X, bounds.X, pixel);
    EXPECT_NEAR(area.Rect.GetRight(), bounds.GetRight(), pixel);
    EXPECT_EQ(FModel.DeviceRectToPageRect_ForSelectingArea(FView, {-500, -500, -400, -400}).PageIndex, -1);
}

TEST_F(HitTestTest, TheCursorFindsANoteOfTheCaretsSongOnly)
{
    EXPECT_EQ(FModel.GetBasicIndexUnderCursor(FView), -1) << "no cursor";
    TQkScorePanelGeometry view;
    ShowIn(view);
    // The paint box lies 100 pixels right of the screen's origin; the view
    // hands the cursor on in its device pixels.
    FView.ScreenOrigin = {100, 0};
    // The added 100 turns a device point into a screen point, and ScreenPosToDevicePos takes it
    // off again: device 40 is screen 140 and becomes 40. The lambda changes FView itself, so each
    // call moves the cursor for the questions after it.
    auto over = [&](int32_t ABasic) {
        const TPoint device = view.PagePosToDevicePos(TrecNvx4PagePos::Create(0, BasicCentre(ABasic)));
        FView.CursorPos_Device = FView.ScreenPosToDevicePos({device.X + 100, device.Y});
    };
    over(1);
    EXPECT_EQ(FModel.GetBasicIndexUnderCursor(FView), 1);
    // Symbol 8 follows the return at 7 that opens the second song, while the caret still stands in
    // the first one.
    over(8);
    EXPECT_EQ(FModel.GetBasicIndexUnderCursor(FView), -1) << "the next song";
    // Selecting symbol 8 takes the caret into the second song, and the same cursor position now
    // finds the note.
    FModel.Selection_Set(FModel.GetSelectionForBasicIndexRange(TQkRange::Create(8, 1)));
    EXPECT_EQ(FModel.GetBasicIndexUnderCursor(FView), 8);
    // Indices outside 0..8 are accepted and answer true, although 0 and 8 lie in different songs.
    EXPECT_TRUE(FModel.Song_AtSameSong(-1, 99));
    EXPECT_FALSE(FModel.Song_AtSameSong(0, 8));
}

TEST_F(HitTestTest, ASelectionGivesOneRectanglePerLineAtCaretHeight)
{
    EXPECT_TRUE(FModel.GetSelectionRectArray().empty());
    FModel.Selection_SetFromBasicIndexRange(TQkRange::Create2(1, 5));
    const std::vector<TrecNvx4RectAtPage> rects = FModel.GetSelectionRectArray();
    ASSERT_EQ(rects.size(), 3u);
    TrecNvx4CaretPos_PtAndSize start, end, lineEnd;
    FModel.ConvertCaretInfo_IndexToPosAndSize(TrecNvx4CaretPos_Index::Create(1, false), start);
    FModel.ConvertCaretInfo_IndexToPosAndSize(TrecNvx4CaretPos_Index::Create(3, true), lineEnd);
    FModel.ConvertCaretInfo_IndexToPosAndSize(TrecNvx4CaretPos_Index::Create(5, true), end);
    EXPECT_EQ(rects[0].PageIndex, 0);
    // The edges come from carets and not from symbol bounds: the first rectangle runs from the
    // caret left of 1 to the caret right of the return at 3, and the last ends at the caret right
    // of 5.
    EXPECT_EQ(rects[0].Rect.GetLocation(), start.PtLT.PosAtPage);
    EXPECT_FLOAT_EQ(rects[0].Rect.GetRight(), lineEnd.PtLT.PosAtPage.X);
    EXPECT_FLOAT_EQ(rects[2].Rect.GetRight(), end.PtLT.PosAtPage.X);
    for (const TrecNvx4RectAtPage& rect : rects)
        EXPECT_FLOAT_EQ(rect.Rect.Height, start.Height);
}

} // namespace
