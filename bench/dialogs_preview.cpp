// area: dialogs
// One preview redraw of a dialog as the user types: the standard-text
// editor's page preview of a text with 40 notes in it, and the note
// editor's preview of a 40-note text at scale 2 (filled again, as every
// change of a control fills it). Each must stay well under a frame (16 ms)
// so that typing in a dialog never lags. Likewise one redraw of the
// horizontal-spacing previews (both sample lines, the dialog's groups
// swapped into the document options and put back), so that its up-downs
// never lag. And one preview of the lyric verse editor, which lays the verse
// under the notes of the layout benchmark's score from a start in the
// middle of it: it reads two lines of the score, so it must take about the
// same time on 1, 10 and 100 pages.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "frmNvx4EditLyricVerse.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "PreviewInk.h"
#include "frmNvx4EditNote.h"
#include "frmNvx4EditOptions_HorzSpacing.h"
#include "frmNvx4EditText.h"

#include <QApplication>
#include <QPushButton>

#include <memory>

namespace {

// 40 notes of eighths and quarters with a few octave marks.
QString FortyNotes(const QString& ASeparator)
{
    static const char* const Notes[] = {"1_", "2_", "3", "5g", "6_", "5_", "3d", "2"};
    QStringList notes;
    for (int i = 0; i < 40; ++i)
        notes << QString::fromLatin1(Notes[i % 8]);
    return notes.join(ASeparator);
}

// The document defaults, a music font and a measuring target, as the
// program has them, for the time of one benchmark.
class TBenchGlobals {
public:
    TBenchGlobals()
    {
        Foundation_InstallOptionReaders();
        GetDocOptions().SetToDefault();
        GetApplicationOptions().SetToDefault();
        RebuildPureNoteStyles();
        GMusicFont() = std::make_unique<TNvx4MusicFont>();
        MusicFont_SetDefaultFontInfos();
        FTarget = std::make_unique<TNvx4DestGraphicsScope>(TGPGraphics::CreateForMeasuring(), true);
    }
    ~TBenchGlobals()
    {
        FTarget.reset();
        GMusicFont().reset();
    }
    TBenchGlobals(const TBenchGlobals&) = delete;
    TBenchGlobals& operator=(const TBenchGlobals&) = delete;

private:
    std::unique_ptr<TNvx4DestGraphicsScope> FTarget;
};

void BM_TextEditorPreview(benchmark::State& state)
{
    const TBenchGlobals globals;
    TNvx4FormEditText form;
    TrecNvx4FormInfo_EditText info;
    info.SetToDefault();
    info.Text_ABC = QStringLiteral("前奏{") + FortyNotes(QStringLiteral("\\s")) + QStringLiteral("}略");
    info.ForPreview_ABCText_Left = QStringLiteral("1 2 3 4 |");
    form.SetHMIFromInfo(info);
    if (InkPixels(form) < 200) {
        state.SkipWithError("the text preview is empty");
        return;
    }
    for (auto _ : state)
        form.UpdatePreview();
}
BENCHMARK(BM_TextEditorPreview)->Unit(benchmark::kMillisecond);

void BM_NoteEditorPreview(benchmark::State& state)
{
    const TBenchGlobals globals;
    TNvx4FormEditNote form;
    TrecNvx4FormInfo_EditNote info;
    info.Value.ABCText = FortyNotes(QStringLiteral(" "));
    form.SetHMIFromInfo(info);
    if (InkPixels(form) < 200) {
        state.SkipWithError("the note preview is empty");
        return;
    }
    for (auto _ : state)
        form.SetHMIFromInfo(info);
}
BENCHMARK(BM_NoteEditorPreview)->Unit(benchmark::kMillisecond);

void BM_HorzSpacingPreview(benchmark::State& state)
{
    const TBenchGlobals globals;
    TNvx4FormEditOptions_HorzSpacing form;
    TrecNvx4FormInfo_EditOptions_HorzSpacing info;
    info.Value.SetHorzSpacingFavoriteIndex(hsfVeryWidely);
    form.SetHMIFromInfo(info);
    if (InkPixels(form, QStringLiteral("imgPreview1")) < 200 || InkPixels(form, QStringLiteral("imgPreview2")) < 200) {
        state.SkipWithError("a spacing preview is empty");
        return;
    }
    for (auto _ : state)
        form.UpdatePreview();
}
BENCHMARK(BM_HorzSpacingPreview)->Unit(benchmark::kMillisecond);

void BM_LyricVerseEditorPreview(benchmark::State& state)
{
    const TBenchGlobals globals;
    int notes = 0;
    TNvx4ABCBuffer buffer(LayoutScore::GenerateScore(static_cast<int>(state.range(0)) * LayoutScore::NotesPerPage, notes));
    const TNvx4SimpleBuffer model(buffer);
    TrecNvx4FormInfo_EditLyricVerse info;
    info.SetToDefault();
    info.EditType = setChange;
    // A start in the middle of the score.
    const int32_t measure = notes / 13;
    info.Value.HorzLocation.InitializeToAbsLocate_BarlineAndNote(measure, 0);
    info.Value.ABCText_Lyrics = QStringLiteral("春眠不觉晓处处闻啼鸟夜来风雨声花落知多少");
    TNvx4FormEditLyricVerse form(&model, TQkRange::Create(0, 0));
    form.SetEditType(setChange);
    form.SetHMIFromInfo(info);
    if (InkPixels(form) < 200) {
        state.SkipWithError("the verse preview is empty");
        return;
    }
    QPushButton* preview = form.findChild<QPushButton*>(QStringLiteral("btnPreview"));
    for (auto _ : state)
        preview->click();
    state.counters["pages"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LyricVerseEditorPreview)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithGui<QApplication>(argc, argv); }
