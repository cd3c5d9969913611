// area: editing
// The mouse on the 100-page score of the layout benchmark, as the score view
// hands it over: a left click (press and release with no drag) on a note in
// the middle of the score, which places the caret and recompiles the whole
// document; the recompile alone beside it; and one move of a mark being
// dragged in extend mode (a lyric, whose drop moves it to another note) (hit test and feedback, no compile), which must
// stay well under the time between two mouse events.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "Nvx4.Editor.Mouse.h"
#include "OffscreenEditorView.h"

namespace {

constexpr int Pages = 100;
constexpr int32_t ShownPage = Pages / 2;

QString Score()
{
    int notes = 0;
    return LayoutScore::GenerateScore(Pages * LayoutScore::NotesPerPage, notes);
}

// The first basic symbol of the shown page and the first lyric on it.
int32_t FirstBasicOfShownPage(Editor& AEditor)
{
    return AEditor.GetSimpleBuffer()->Layout().PageInfoArray.at(ShownPage).BasicIndexRange.StartIndex;
}

int32_t FirstMarkOfShownPage(Editor& AEditor)
{
    const TNvx4SimpleBuffer& model = *AEditor.GetSimpleBuffer();
    for (int32_t i = 0; i < model.Attach_GetCount(); ++i)
        if (model.Attach_GetPageIndex(i) == ShownPage && model.Attach_IsLyric(i))
            return i;
    return -1;
}

// Range 0: the click; range 1: the recompile alone.
void BM_ClickWithoutDrag(benchmark::State& state)
{
    WithTextInEditor(Score(), [&](Editor& editor, TOffscreenView& view) {
        view.ShowPage(ShownPage);
        TNvx4ScoreMouse mouse(editor);
        const int32_t basic = FirstBasicOfShownPage(editor) + 3;
        const TPoint at = editor.GetSimpleBuffer()->GetDevicePosOfBasicSymbolRefPt(view.GetViewContext(), basic);
        const bool bClick = state.range(0) == 0;
        for (auto _ : state) {
            if (bClick) {
                mouse.OnScorePanelEvent_PaintBoxMouseDown(Qt::LeftButton, {}, at);
                mouse.OnScorePanelEvent_PaintBoxMouseUp(Qt::LeftButton, {}, at);
            } else {
                editor.SetCompiled(false);
            }
        }
        state.counters["pages"] = editor.GetSimpleBuffer()->GetPagesCount();
        state.counters["caret"] = editor.GetCaretPos().BasicIndex;
    });
}

// One move of a dragged lyric, back and forth by 12 pixels.
void BM_DragMove(benchmark::State& state)
{
    WithTextInEditor(Score(), [&](Editor& editor, TOffscreenView& view) {
        view.ShowPage(ShownPage);
        editor.Operation_SetEditMode(emExtend);
        TNvx4ScoreMouse mouse(editor);
        const int32_t mark = FirstMarkOfShownPage(editor);
        const TRect r = editor.GetSimpleBuffer()->GetDeviceRectOfSymbol(view.GetViewContext(), {sbtAttach, mark});
        const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        mouse.OnScorePanelEvent_PaintBoxMouseDown(Qt::LeftButton, {}, at);
        int step = 0;
        for (auto _ : state) {
            const int dx = (++step % 2) ? 12 : 0;
            mouse.OnScorePanelEvent_PaintBoxMouseMove({}, {at.X + dx, at.Y + 6}, true);
        }
        if (mouse.GetDragInfo().Status != dsMoveAny)
            state.SkipWithError("the press did not start a move of the mark");
        state.counters["mark"] = mark;
    });
}

} // namespace

BENCHMARK(BM_ClickWithoutDrag)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
