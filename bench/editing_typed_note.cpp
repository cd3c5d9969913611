// area: playback
// One typed note through the editor, as a key press runs it: the planner,
// the replacement applied to the text, the full recompile of the document
// and the repaint of the pages the view shows into an offscreen image, with
// the undo snapshot, then the key's release. The score has four pages of
// 4/4 measures; the caret stands in the middle of the second page. Each
// note is taken back by an undo outside the timing, so every iteration
// types into the same score. The first argument 1 previews the note as the
// program does it: through the melody driver on the MIDI output's built-in
// synthesizer (rendering only, so no sound card is needed). The second is
// the verses: with four under the locked lyric mode the note also rewrites
// the steps of every verse it is typed into.
#include "BenchMain.h"
#include "MyUtils.Melody.Preview.h"
#include "MyUtils.Melody.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.AppOptions.h"
#include "OffscreenEditorView.h"
#include "SoftSynthSetupScope.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace {

constexpr int NotesPerPage = 400;
constexpr int Pages = 4;

const char* const Measures[] = {"1 2 3 4 |", "5_6_ 5 3 2 |", "1 - 2 3 |", "3_2_ 1 6, 5, |"};

// The score with AVerses verses of a syllable a note.
QString GenerateScore(int AVerses)
{
    QStringList lines{NvxABCFileHeaderLine(), ".Title", "Title = 测试", ".Voice"};
    QString line;
    for (int m = 0; m < Pages * NotesPerPage / 4; ++m) {
        line += QString::fromUtf8(Measures[m % 4]) + u' ';
        if (m % 8 == 7) {
            lines.append(line);
            line.clear();
        }
    }
    lines.append(line + QStringLiteral("$"));
    if (AVerses > 0)
        lines.append(QStringLiteral(".Words"));
    const QString syllables = QStringLiteral("春眠不觉晓处闻啼鸟夜来风雨声花落知多少");
    for (int v = 0; v < AVerses; ++v) {
        QString verse = QStringLiteral("W%1:").arg(v + 1);
        for (int i = 0; i < Pages * NotesPerPage; ++i)
            verse += syllables[(i + 5 * v) % syllables.size()] + u' ';
        lines.append(verse);
    }
    return lines.join(u'\r');
}

// Runs ABody(editor, view) on an editor holding the generated score.
template <typename TBody>
void WithScoreInEditor(TBody ABody, int AVerses = 0)
{
    WithTextInEditor(GenerateScore(AVerses), ABody);
}

// The note preview of the program installed into AEditor for the scope's life.
class TNotePreviewScope {
public:
    explicit TNotePreviewScope(Editor& AEditor) : FEditor(AEditor)
    {
        SetGlobalMelody(std::make_unique<TNvx4Melody>(false));
        TNvx4EditorServices services;
        NotePreview_SetEditorServices(services, [&AEditor]() -> const TNvx4SimpleBuffer* {
            return AEditor.GetSimpleBuffer();
        });
        FEditor.SetServices(std::move(services));
    }
    ~TNotePreviewScope()
    {
        FEditor.SetServices({});
        SetGlobalMelody(nullptr);
    }

private:
    TSoftSynthSetupScope FRenderOnly;
    Editor& FEditor;
};

// The arguments are the preview (0 or 1) and the verses.
void BM_TypeOneNote(benchmark::State& state)
{
    const int verses = static_cast<int>(state.range(1));
    const TNvx4LyricLockMode savedMode = GetReferences().LyricLockMode;
    GetReferences().LyricLockMode = llmYes;
    WithScoreInEditor([&](Editor& editor, TOffscreenView& view) {
        std::optional<TNotePreviewScope> preview;
        if (state.range(0) == 1)
            preview.emplace(editor);
        // The middle of the second page.
        const TQkRange page = editor.GetSimpleBuffer()->Layout().PageInfoArray.at(1).BasicIndexRange;
        const int32_t caret = page.StartIndex + page.Length / 2;
        TrecNvx4Pitch pitch;
        pitch.Initialize_ToNormalPitch(5, 0, 0);
        for (auto _ : state) {
            state.PauseTiming();
            editor.SetCaretPos(TrecNvx4CaretPos_Index::Create(caret, true));
            state.ResumeTiming();
            if (!editor.Operation_InsertSymbol_SingleNote(pitch, sd4th))
                state.SkipWithError("the note was refused");
            uint16_t key = '5';
            editor.FormKeyUp(key, 0);
            state.PauseTiming();
            editor.Operation_Undo();
            state.ResumeTiming();
        }
        // The preview's note still sounds after the last release: its hold is not over.
        state.counters["sounding"] = MidiOutStatus().PlayingNoteCount(0);
        state.counters["pages"] = editor.GetSimpleBuffer()->GetPagesCount();
        state.counters["symbols"] = editor.GetSimpleBuffer()->Basic_GetCount();
        state.counters["lyrics"] = editor.GetSimpleBuffer()->Attach_GetCount();
        benchmark::DoNotOptimize(view.GetImage().constBits());
    }, verses);
    GetReferences().LyricLockMode = savedMode;
}

// The two halves of a typed note apart: the recompile of the unchanged
// text alone (range 0), the repaint of the view alone (range 1).
void BM_TypedNoteParts(benchmark::State& state)
{
    WithScoreInEditor([&](Editor& editor, TOffscreenView& view) {
        const bool bCompile = state.range(0) == 0;
        for (auto _ : state) {
            if (bCompile)
                editor.SetCompiled(false);
            else
                view.Repaint();
        }
    });
}

} // namespace

BENCHMARK(BM_TypeOneNote)->Args({0, 0})->Args({1, 0})->Args({0, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedNoteParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithGui(argc, argv); }
