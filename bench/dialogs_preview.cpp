// area: dialogs
// One preview redraw of a dialog as the user types: the standard-text
// editor's page preview of a text with 40 notes in it, and the note
// editor's preview of a 40-note text at scale 2 (filled again, as every
// change of a control fills it). Each must stay well under a frame (16 ms)
// so that typing in a dialog never lags. Likewise one redraw of the
// horizontal-spacing previews (both sample lines, the dialog's groups
// swapped into the document options and put back), so that its up-downs
// never lag.
#include "BenchMain.h"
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

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithGui<QApplication>(argc, argv); }
