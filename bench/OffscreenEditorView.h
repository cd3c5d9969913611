#pragma once
// The score view without a widget, for the editing benchmarks: a paint box
// of 1280 x 900 pixels over the page grid, drawn the way the score view
// draws its foreground, answering the view context the mouse hit-tests with.

#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlusPaintBox.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Component.ScorePanelGeometry.h"
#include "Nvx4.Editor.h"

#include <memory>

class TOffscreenView : public INvx4EditorView {
public:
    explicit TOffscreenView(Editor& AEditor) : FEditor(AEditor), FPaintBox(QSize(1280, 900))
    {
        FPaintBox.SetClientSize(QSize(1280, 900));
        FGeometry.SetClientSize(QSize(1280, 900));
    }
    bool IsTextTabShown() const override { return false; }
    int32_t GetPagesCount() const override { return FGeometry.GetCalcInfoRec().PageCount; }
    void SetPagesCount(int32_t APagesCount) override
    {
        FGeometry.SetPageCount(APagesCount);
        FGeometry.GetCalcInfo();
    }
    bool CalcViewLocationForCaretVisible(const TrecNvx4CaretPos_PtAndSize& ACaret,
                                         TGPPointF& NewViewLocation) const override
    {
        return FGeometry._ScrollToCaretVisible_Calc(ACaret, NewViewLocation);
    }
    void SetViewLocation(const TGPPointF& ALocation) override { FGeometry.SetTransformInfo_Location(ALocation); }
    void Repaint() override
    {
        TNvx4SimpleBuffer* model = FEditor.GetSimpleBuffer();
        const IGPGraphics& g = FPaintBox.MemBitmapGraphics;
        if (!model || !g)
            return;
        FGeometry.GetCalcInfo();
        FGeometry.ApplyTransform(g);
        g->Clear(0xFF808080u);
        for (const TGPRectF& page : FGeometry.GetCalcInfoRec().PageRectArray)
            if (page.IntersectsWith(FGeometry.GetWorldRect_PaintBox()))
                TQkGDIPlusPath::PathFill_Rectangle(g, page, 0xFFFFFFFFu);
        DestGraphics_SetForDrawing(g);
        model->Draw_AllSymbols_ToDisplay_3(ViewContext_Create(FGeometry, g));
    }
    void SetCaret(const TrecNvx4CaretPos_PtAndSize&, bool bShow) override { FbCaretShown = bShow; }
    bool GetCaretShowing() const override { return FbCaretShown; }
    void PaperSizeChanged() override {}
    TrecNvx4ViewContext GetViewContext() override
    {
        FGeometry.GetCalcInfo();
        return ViewContext_Create(FGeometry, FPaintBox.MemBitmapGraphics);
    }

    const QImage& GetImage() const { return *FPaintBox.MemBitmap; }
    // Scrolls the view to the top left corner of page APage.
    void ShowPage(int32_t APage)
    {
        const TGPRectF page = FGeometry.GetCalcInfoRec().PageRectArray.at(static_cast<size_t>(APage));
        FGeometry.SetTransformInfo_Location({page.X, page.Y});
    }

private:
    Editor& FEditor;
    TQkGDIPlusPaintBox FPaintBox;
    TQkScorePanelGeometry FGeometry;
    bool FbCaretShown = false;
};

// Runs ABody(editor, view) on an editor holding AText, its view attached,
// the music font and a measuring target in place.
template <typename TBody>
void WithTextInEditor(const QString& AText, TBody ABody)
{
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    MusicFont_SetDefaultFontInfos();
    {
        TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
        Editor editor;
        TOffscreenView view(editor);
        editor.SetView(&view);
        editor.CreateNewDoc_FromABCText(AText);
        ABody(editor, view);
        editor.SetView(nullptr);
    }
    GMusicFont().reset();
}
