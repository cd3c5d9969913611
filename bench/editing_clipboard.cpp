// area: editing
// Copy and paste in standard mode on the 100-page score of the layout
// benchmark: a run of 1,000 notes with their slurs, ties, voltas, marks and
// lyrics selected in the middle of the score is copied (extraction and arc
// cutting, no compile), and pasted with its lyrics at the caret (the plan,
// the replacement and the recompile of the whole document). The recompile
// alone stands beside them: the paste should cost one compile and little
// more, the copy next to nothing.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "OffscreenEditorView.h"

#include "Nvx4.DialogProvider.h"

namespace {

constexpr int Pages = 100;
constexpr int32_t FirstPage = Pages / 2;
constexpr int32_t CopiedNotes = 1000;

QString Score()
{
    int notes = 0;
    return LayoutScore::GenerateScore(Pages * LayoutScore::NotesPerPage, notes);
}

// Answers yes to pasting the lyrics; a refusal is remembered, never shown.
class TYesProvider final : public TQkMessageBoxDialogProvider {
public:
    bool MyYesNoBox(const QString&, const QString&) override { return true; }
    void ShowMessage(const QString& AText, const QString&) override { Refused = AText; }
    void ShowOperationFailedHint(const QString& AText) override { Refused = AText; }

    QString Refused;
};

// The basic indexes from the first symbol of the first page through its
// CopiedNotes-th note.
TQkRange CopiedRange(const TNvx4SimpleBuffer& AModel)
{
    const int32_t first = AModel.Layout().PageInfoArray.at(FirstPage).BasicIndexRange.StartIndex;
    int32_t notes = 0;
    int32_t last = first;
    for (; last < AModel.Basic_GetCount() && notes < CopiedNotes; ++last)
        notes += AModel.Basic_IsNote(last) ? 1 : 0;
    return TQkRange::Create2(first, last - 1);
}

void PutCaret(Editor& AEditor, int32_t ABasicIndex)
{
    TrecNvx4Selection caret;
    caret.InitializeToEmpty(ABasicIndex, true);
    AEditor.SetSelection(caret);
}

// Range 0: the copy; 1: the paste (its undo untimed); 2: the recompile alone;
// 3: the recompile of the pasted document with the repaint of the shown page
// that follows every edit (paste and undo untimed), the paste's own baseline.
void BM_CopyPaste1000Notes(benchmark::State& state)
{
    TYesProvider provider;
    TQkDialogProvider* previous = SetDialogProvider(&provider);
    WithTextInEditor(Score(), [&](Editor& editor, TOffscreenView& view) {
        view.ShowPage(FirstPage);
        const TQkRange copied = CopiedRange(*editor.GetSimpleBuffer());
        editor.SetSelectionFromBasicIndexRange(copied);
        if (!editor.Operation_Clipboard_Copy()) {
            state.SkipWithError("the copy was refused");
            return;
        }
        const int32_t pasteAt = copied.GetEndIndex();
        for (auto _ : state) {
            switch (state.range(0)) {
            case 0:
                editor.SetSelectionFromBasicIndexRange(copied);
                editor.Operation_Clipboard_Copy();
                break;
            case 1:
                state.PauseTiming();
                PutCaret(editor, pasteAt);
                state.ResumeTiming();
                if (!editor.Operation_Clipboard_Paste())
                    state.SkipWithError("the paste was refused");
                state.PauseTiming();
                editor.Operation_Undo();
                state.ResumeTiming();
                break;
            case 2: editor.SetCompiled(false); break;
            default:
                state.PauseTiming();
                PutCaret(editor, pasteAt);
                editor.Operation_Clipboard_Paste();
                state.ResumeTiming();
                editor.DoRedraw(false, false);
                state.PauseTiming();
                editor.Operation_Undo();
                state.ResumeTiming();
                break;
            }
        }
        state.counters["symbols"] = copied.Length;
        state.counters["pages"] = editor.GetSimpleBuffer()->GetPagesCount();
    });
    SetDialogProvider(previous);
    if (!provider.Refused.isEmpty())
        state.SkipWithError(provider.Refused.toStdString().c_str());
}

} // namespace

BENCHMARK(BM_CopyPaste1000Notes)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
