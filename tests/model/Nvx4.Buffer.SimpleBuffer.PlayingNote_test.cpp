// The playing note in the view: where its indicator stands (at the note or
// at the dash the display reached, over the system's first eight lines or
// the solo part's line), the measure rectangle the view keeps in sight, the
// shift that brings it there, and the indicator's ink in each shape.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "BracedScoreSupport.h"
#include "DrawnBoundsSupport.h"
#include "GDIPlusTestSupport.h"
#include "ModelTestSupport.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.MelodyDriver.h"
#include "Nvx4.Component.ScorePanelGeometry.h"
#include "Nvx4.Symbol.Note.h"

#include <gtest/gtest.h>

namespace {

// 10 pixels a millimetre at scale 1.
constexpr float Dpi = 254;
constexpr float PxPerMm = 10;

// A view of AClientSize pixels whose top-left corner shows the first page's.
struct TPlayingNoteView {
    TQkScorePanelGeometry Geometry{Dpi, Dpi};

    explicit TPlayingNoteView(const TNvx4SimpleBuffer& AModel, QSize AClientSize = {800, 600})
    {
        Geometry.SetClientSize(AClientSize);
        Geometry.SetPageCount(AModel.GetPagesCount());
        Geometry.GetCalcInfo();
        Geometry.SetTransformInfo_Location(Geometry.GetPageRect(0).GetLocation());
    }
    TrecNvx4ViewContext Context(const IGPGraphics& g = nullptr) const { return ViewContext_Create(Geometry, g); }
    TGPPointF Page(int32_t APage) const { return Geometry.GetPageRect(APage).GetLocation(); }
};

// The index of the ANth (from 0) note of the score.
int32_t NthNote(const TNvx4SimpleBuffer& AModel, int32_t AN)
{
    int32_t note = AModel.Basic_FindNextNote(0);
    for (int32_t i = 0; i < AN && note >= 0; ++i)
        note = AModel.Basic_FindNextNote(note + 1);
    return note;
}

TEST(PlayingNoteTest, TheIndicatorStandsAtTheNoteOrAtTheDashTheDisplayReached)
{
    TCompiledScore score(VoiceDoc("1--- 2 | 3 4 |"));
    const TNvx4SimpleBuffer& model = score.Model;
    const TPlayingNoteView view(model);
    const int32_t note = NthNote(model, 0);
    const auto* symbol = Symbol_As<TNvx4SymbolNote>(model.Basic_GetSymbol(note));
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->GetRightlineCount(), 3);
    const float noteX = view.Page(0).X + model.Basic_GetPagePos(note).PosAtPage.X;
    const float marginY = DigitHeightCoefToValue(0.5f);

    struct TCase {
        int32_t Dash;
        float X;
    };
    for (const TCase c : {TCase{0, noteX}, TCase{1, noteX + symbol->GetRighlineOffsetX(0)},
                          TCase{2, noteX + symbol->GetRighlineOffsetX(1)}}) {
        SCOPED_TRACE(c.Dash);
        TrecNvx5PlayingNoteCalcInfo info;
        ASSERT_TRUE(model.PlayingNote_ScrollToVisible_CalcInfo(view.Context(), PlayingNoteIndex_Make(note, c.Dash), 1,
                                                               0.5f, info));
        EXPECT_EQ(info.PageIndex, 0);
        EXPECT_EQ(info.SongIndex, 0);
        EXPECT_FALSE(info.bIsMultiPartsLine);
        EXPECT_NEAR(info.IndicatorViewPos_Top_Part.X, c.X, 1e-4f);
        EXPECT_NEAR(info.IndicatorViewPos_Top_Part.Y, view.Page(0).Y + model.Line_GetTop(0) - marginY, 1e-4f);
        EXPECT_NEAR(info.IndicatorViewPos_Bottom_System.Y, view.Page(0).Y + model.Line_GetBottom(0) + marginY, 1e-4f);
        EXPECT_NEAR(info.PlayingLine_DigitCenterY, view.Page(0).Y + model.Line_GetDigitMiddle(0), 1e-4f);
    }
    EXPECT_GT(symbol->GetRighlineOffsetX(1), symbol->GetRighlineOffsetX(0));

    // Nothing to show: a dash beyond the seventh, a barline, the values that
    // move no display, a note without a view.
    int32_t barline = note;
    while (!model.Basic_IsBarline(barline))
        ++barline;
    for (const int32_t value : {PlayingNoteIndex_Make(note, 8), barline, -1, -2}) {
        SCOPED_TRACE(value);
        TrecNvx5PlayingNoteCalcInfo info;
        EXPECT_FALSE(model.PlayingNote_ScrollToVisible_CalcInfo(view.Context(), value, 1, 0.5f, info));
        EXPECT_EQ(info.PageIndex, -1);
    }
    TrecNvx5PlayingNoteCalcInfo info;
    EXPECT_FALSE(model.PlayingNote_ScrollToVisible_CalcInfo(TrecNvx4ViewContext(), note, 1, 0.5f, info));
}

TEST(PlayingNoteTest, ASystemShowsItsFirstEightLinesAndASoloPartOnlyItsOwn)
{
    TBracedScore score("1 |] $ 2 |] $ 3 |] $ 4 |] $ 5 |] $ 6 |] $ 7 |] $ 1 |] $ 2 |] $ 3 |] $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 9)}));
    const TNvx4SimpleBuffer& model = compiled.Model;
    ASSERT_TRUE(model.SectionInfo_SongIsMultiPart(0));
    const TPlayingNoteView view(model, {800, 1200});
    const float top = view.Page(0).Y;
    const float margin = DigitHeightCoefToValue(0.5f);
    const int32_t note = NthNote(model, 0);

    TrecNvx5PlayingNoteCalcInfo info;
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible_CalcInfo(view.Context(), note, 1, 0.5f, info));
    EXPECT_TRUE(info.bIsMultiPartsLine);
    EXPECT_NEAR(info.IndicatorViewPos_Top_System.Y, top + model.Line_GetTop(0) - margin, 1e-4f);
    EXPECT_NEAR(info.IndicatorViewPos_Bottom_System.Y, top + model.Line_GetBottom(7) + margin, 1e-4f);
    EXPECT_LT(model.Line_GetBottom(7), model.Line_GetTop(8));
    EXPECT_NEAR(info.IndicatorViewPos_Bottom_Part.Y, info.IndicatorViewPos_Bottom_System.Y, 1e-4f);

    // The solo part, present in the system: its line alone; the system stays.
    GetApplicationOptions().MakeBufferOptions.PartIndexOfSolo = 1;
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible_CalcInfo(view.Context(), note, 1, 0.5f, info));
    EXPECT_NEAR(info.IndicatorViewPos_Top_Part.Y, top + model.Line_GetTop(1) - margin, 1e-4f);
    EXPECT_NEAR(info.IndicatorViewPos_Bottom_Part.Y, top + model.Line_GetBottom(1) + margin, 1e-4f);
    EXPECT_NEAR(info.PlayingLine_BarlineTop, top + model.Line_GetBarlineTop(1), 1e-4f);
    EXPECT_NEAR(info.PlayingMeasureViewRect_Part.Y, info.IndicatorViewPos_Top_Part.Y, 1e-3f);
    EXPECT_NEAR(info.PlayingMeasureViewRect_Part.GetBottom(), info.IndicatorViewPos_Bottom_Part.Y, 1e-3f);
    EXPECT_NEAR(info.IndicatorViewPos_Bottom_System.Y, top + model.Line_GetBottom(7) + margin, 1e-4f);
    // A solo part the system does not have leaves all its lines in play.
    GetApplicationOptions().MakeBufferOptions.PartIndexOfSolo = 12;
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible_CalcInfo(view.Context(), note, 1, 0.5f, info));
    EXPECT_NEAR(info.IndicatorViewPos_Top_Part.Y, top + model.Line_GetTop(0) - margin, 1e-4f);
}

TEST(PlayingNoteTest, TheMeasureInSightRunsFromItsFirstSymbolOrFromTheNoteWhenTooWide)
{
    TCompiledScore score(VoiceDoc("1 2 | 3 4 5 6 7 1 2 3 4 5 6 7 1 2 3 4 |"));
    const TNvx4SimpleBuffer& model = score.Model;
    const float marginX = Single_DigitWidthCoefToValue(2);
    const float marginLeft = GetDocOptions().Param_Paper.MarginLeft;
    const TGPRectF scrollPage = TQkScorePanelGeometry::GetScrollPageRect_Page();

    // A wide view: the line's first measure from the left margin, the
    // second from its first symbol to its closing barline.
    const TPlayingNoteView wide(model, {2200, 800});
    TrecNvx5PlayingNoteCalcInfo info;
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible_CalcInfo(wide.Context(), NthNote(model, 1), 2, 2, info));
    EXPECT_NEAR(info.PlayingMeasureViewRect_System.X, wide.Page(0).X + std::max(marginLeft - marginX, scrollPage.X),
                1e-3f);
    const int32_t third = NthNote(model, 2);
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible_CalcInfo(wide.Context(), third, 2, 2, info));
    const TrecNvx4RectAtPage first = model.Basic_GetSymbolBounds_RectAtPage(third);
    EXPECT_NEAR(info.PlayingMeasureViewRect_System.X, wide.Page(0).X + first.Rect.X - marginX, 1e-3f);
    int32_t barline = third;
    while (!model.Basic_IsBarline(barline))
        ++barline;
    const float right = model.Basic_GetSymbolBounds_RectAtPage(barline).Rect.GetRight() + marginX;
    EXPECT_NEAR(info.PlayingMeasureViewRect_System.GetRight(), wide.Page(0).X + std::min(right, scrollPage.GetRight()),
                1e-3f);

    // A view 40 mm wide: from the note on, half the visible width.
    const TPlayingNoteView narrow(model, {400 + 16, 800});
    const int32_t fifth = NthNote(model, 4);
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible_CalcInfo(narrow.Context(), fifth, 2, 2, info));
    const float visible = narrow.Context().ScoreArea.Width;
    ASSERT_LT(visible * 0.8f, right - first.Rect.X);
    EXPECT_NEAR(info.PlayingMeasureViewRect_System.X,
                narrow.Page(0).X + model.Basic_GetPagePos(fifth).PosAtPage.X, 1e-3f);
    EXPECT_NEAR(info.PlayingMeasureViewRect_System.Width, visible / 2, 1e-3f);
}

TEST(PlayingNoteTest, TheViewMovesOnlyToBringTheMeasureIntoSight)
{
    TCompiledScore score(VoiceDoc("1 2 | 3 4 5 6 | 7 1 2 3 | 4 5 6 7 | 1 2 3 4 |"));
    TNvx4SimpleBuffer& model = score.Model;
    // 60 mm wide, 120 mm high: the line's start shows, its end does not.
    TPlayingNoteView view(model, {600, 1200});
    TGPPointF offset;
    // Nothing plays: nothing moves.
    EXPECT_FALSE(model.PlayingNote_ScrollToVisible(view.Context(), offset));
    // The first note shows already.
    model.SetBasicBufferIndexOfPlayingNote(NthNote(model, 0));
    EXPECT_FALSE(model.PlayingNote_ScrollToVisible(view.Context(), offset));
    // A note beyond the right edge: the view moves right, and once moved
    // the measure shows whole.
    const int32_t last = NthNote(model, 17);
    model.SetBasicBufferIndexOfPlayingNote(last);
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible(view.Context(), offset));
    EXPECT_GT(offset.X, 0);
    view.Geometry.SetTransformInfo_Location(view.Geometry.GetTransformInfo().Location + offset);
    TrecNvx5PlayingNoteCalcInfo info;
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible_CalcInfo(view.Context(), last, 2, 2, info));
    const TrecRectSidesVisible sides =
        TQkScorePanelGeometry::RectIsVisible2(info.PlayingMeasureViewRect_System, view.Context().ScoreArea);
    EXPECT_TRUE(sides.bLeft && sides.bRight);
    EXPECT_FALSE(model.PlayingNote_ScrollToVisible(view.Context(), offset));

    // The first note of the caret song, shown and not left playing.
    ASSERT_TRUE(model.PlayingNote_ScrollToVisible_ForFirstNoteOfCaretSong(view.Context(), offset));
    EXPECT_LT(offset.X, 0);
    EXPECT_EQ(model.PlayingNote_GetFirstNoteOfCaretSong(), NthNote(model, 0));
    EXPECT_EQ(model.Play().BasicBufferIndexOfPlayingNote, -1);
}

TEST(PlayingNoteTest, EachShapeInksItsRegionInTheIndicatorColourAndNothingElse)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5 6 7 1 |"));
    TNvx4SimpleBuffer& model = score.Model;
    const TPlayingNoteView view(model, {2200, 1000});
    const int32_t note = NthNote(model, 2);
    model.SetBasicBufferIndexOfPlayingNote(note);
    TrecApplicationOptions_PlayAdvancedOptions& options = GetApplicationOptions().Play.AdvancedOptions;
    options.Indicator.Color = MakeGPColor(255, 0xFF, 0, 0);
    options.Indicator.WidthType = piwtNormal;
    const float x = model.Basic_GetPagePos(note).PosAtPage.X;
    const float digit = Single_DigitWidthCoefToValue(1);
    const float partTop = model.Line_GetTop(0) - DigitHeightCoefToValue(0.5f);
    const float partBottom = model.Line_GetBottom(0) + DigitHeightCoefToValue(0.5f);
    const float barTop = model.Line_GetBarlineTop(0);
    const float barBottom = model.Line_GetBarlineBottom(0);
    const float middle = model.Line_GetDigitMiddle(0);

    // The ink of the indicator in page millimetres (the view shows the page
    // from its top-left corner).
    const auto draw = [&]() {
        QImage image = MakeWhiteCanvas(2200, 1000);
        const IGPGraphics g = TGPGraphics::FromImage(&image, Dpi, Dpi);
        view.Geometry.ApplyTransform(g);
        g->SetSmoothingMode(SmoothingModeNone);
        model.DrawPlayingNoteIndicator(view.Context(g));
        return image;
    };
    const auto isRed = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    const auto inkBox = [&](const QImage& AImage) {
        const QRect px = InkBounds(AImage, isRed);
        return px.isEmpty() ? TGPRectF()
                            : TGPRectF(px.x() / PxPerMm, px.y() / PxPerMm, px.width() / PxPerMm,
                                       px.height() / PxPerMm);
    };
    struct TCase {
        TPlayIndicatorShape Shape;
        float Width; // digit widths
        TGPRectF Region;
    };
    const float line = 1.0f * digit;
    const float figure = 1.5f * digit;
    const TCase cases[] = {
        {pisLineLong, line, {x - line / 2, partTop - line / 2, line, partBottom - partTop + line}},
        {pisLineShort, line, {x - line / 2, barTop - line / 2, line, barBottom - barTop + line}},
        {pisArrowUp, figure, {x - figure / 2, barTop - figure, figure, figure}},
        {pisArrowDown, figure, {x - figure / 2, barBottom, figure, figure}},
        {pisCircle, figure, {x - figure / 2, middle - figure / 2, figure, figure}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Shape));
        options.Indicator.Shape = c.Shape;
        const TGPRectF ink = inkBox(draw());
        ASSERT_FALSE(ink.IsEmptyArea());
        EXPECT_TRUE(RectLiesWithin(ink, c.Region, 0.25f)) << ink.X << "," << ink.Y << " " << ink.Width << "x"
                                                           << ink.Height;
        // Most of the region is inked.
        EXPECT_GT(ink.Width * ink.Height, c.Region.Width * c.Region.Height * 0.6f);
    }
    // The long bar reaches beyond the barline; the short one does not.
    EXPECT_LT(partTop, barTop);

    options.aRecord.bEnabledCursor = true;
    EXPECT_TRUE(inkBox(draw()).IsEmptyArea());
    options.aRecord.bEnabledCursor = false;
    model.SetBasicBufferIndexOfPlayingNote(-1);
    EXPECT_TRUE(inkBox(draw()).IsEmptyArea());
}

} // namespace
