// area: dialogs
// One redraw of an attachment editor's preview. The system-brace editor
// draws the page of its anchor around the edited brace and reads back the
// part lines it covers: on the layout benchmark's score (about 400 notes a
// page) with a brace on the first note, it must stay under 30 ms and about
// the same at 10 and at 100 pages, since only the anchor's page is drawn.
// The special-text editor draws the text among the marks of its note: one
// redraw must stay well under a frame (16 ms) so that typing never lags.
#include "BenchMain.h"
#include "LayoutScore.h"
#include "MeasuringFont.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"
#include "PreviewInk.h"
#include "frmNvx4EditAttachBrace.h"
#include "frmNvx4EditAttachText.h"

#include <QApplication>

namespace {

// The layout score of APages pages with a brace on its first note.
QString ScoreWithBrace(int APages)
{
    int notes = 0;
    TrecNvx4SectionItem_Attachments brace;
    brace.SetToDefaultForBrace();
    return LayoutScore::GenerateScore(APages * LayoutScore::NotesPerPage, notes) + QStringLiteral("\r.Attachments\r") +
           brace.ToABCText() + u'\r';
}

// The first attached symbol of the kind; -1.
int32_t FirstAttachOf(const TNvx4SimpleBuffer& AModel, TNvx4SymbolType AKind)
{
    for (int32_t k = 0; k < AModel.Attach_GetCount(); ++k)
        if (AModel.Attach_GetSymbolType(k) == AKind)
            return k;
    return -1;
}

void BM_BracePagePreview(benchmark::State& state)
{
    const TMeasuringFontScope font;
    TNvx4ABCBuffer buffer(ScoreWithBrace(static_cast<int>(state.range(0))));
    TNvx4SimpleBuffer model(buffer);
    const int32_t brace = FirstAttachOf(model, sbstAttachBrace);
    if (brace < 0) {
        state.SkipWithError("the score has no brace");
        return;
    }
    const TQkDialogModelScope handed(GetDialogProvider(), &model);
    TrecNvx4FormInfo_EditAttachments info;
    info.EditType = setChange;
    model.Attachments_GetItemPtr_FromAttachIndex(brace)->CopyTo(info.Value);
    info.AttachTo = model.Attach_GetBasicIndex(brace);
    info.AttachIndexToChange = brace;
    TNvx4FormEditAttachBrace form;
    form.SetEditType(setChange);
    form.SetHMIFromInfo(info);
    if (InkPixels(form, QStringLiteral("imgPreview2")) < 200) {
        state.SkipWithError("the page preview is empty");
        return;
    }
    TNvx4HMIAttachmentsForm& preview = form;
    for (auto _ : state)
        preview.UpdatePreview();
    state.counters["pages"] = model.GetPagesCount();
}
BENCHMARK(BM_BracePagePreview)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_AttachTextPreview(benchmark::State& state)
{
    const TMeasuringFontScope font;
    TNvx4ABCBuffer buffer(ScoreWithBrace(1));
    TNvx4SimpleBuffer model(buffer);
    const TQkDialogModelScope handed(GetDialogProvider(), &model);
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddText();
    info.Value.Text.SetABCTextFromEscapedText(QStringLiteral("{J=90}Allegro ma non troppo"));
    info.AttachTo = 4;
    TNvx4FormEditAttachText form;
    form.SetHMIFromInfo(info);
    if (InkPixels(form, QStringLiteral("imgPreview")) < 200) {
        state.SkipWithError("the text preview is empty");
        return;
    }
    TNvx4HMIAttachmentsForm& preview = form;
    for (auto _ : state)
        preview.UpdatePreview();
}
BENCHMARK(BM_AttachTextPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithGui<QApplication>(argc, argv); }
