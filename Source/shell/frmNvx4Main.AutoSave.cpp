// The main window's protection of the user's work: the general timer's
// periodic auto-save copies and usage minutes, the copies after each load
// and save, and the reminders to save.
//
// The GUI thread decides: it takes the text and its digest, compares the
// digest with the last copy's and counts the ticks; the worker only writes.

#include "frmNvx4Main.h"

#include "MyUtils.MD5.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.ShellServices.h"

namespace {

// A periodic copy is attempted when the auto-save count reaches a multiple of this.
constexpr int32_t AutoSaveTickPeriod = 199;
// A usage minute is counted every this many ticks.
constexpr int32_t UsageMinuteTicks = 60;
constexpr int32_t BigDocumentPageCount = 10;

} // namespace

void TFormNvx4Main::tmrGeneralTimer()
{
    ++TimerCount;
    UpdateFormCaption();
    ++TimerCount_ForAutoSave;
    const bool bPlaying = IsPlaying();
    if (TimerCount_ForAutoSave % AutoSaveTickPeriod == 0 && !bPlaying)
        AutoSave();
    if (TimerCount % UsageMinuteTicks == 0 && !bPlaying && FAutoSaveWorker) {
        UsageInfo_IncMinutes();
        const QString fileName = UsageInfo_GetFileName();
        if (!fileName.isEmpty())
            FAutoSaveWorker->SaveUsage(UsageInfo_GetSnapshot(), fileName);
    }
    WarningWhenLongTimeNoSave();
}

void TFormNvx4Main::AutoSave()
{
    if (!ABCSynRichEdit || !FAutoSaveWorker)
        return;
    const QString name = AutoGetFileName(QLatin1String(NvxabcFileExt));
    // No program folder, no copies (and the count runs on).
    if (AutoSaveFolder().isEmpty() || !IsNvxabcFile(name))
        return;
    if (AutoSaveFolder_Exists() || AutoSaveFolder_Create()) {
        // The digest of the very text the copy holds (the compiled text may
        // lag one edit behind it).
        const QString text = ABCSynRichEdit->GetLinesText();
        const QString digest = MD5_StringToHex(text);
        if (digest != LastAutoSaveMD5) {
            LastAutoSaveMD5 = digest;
            FAutoSaveWorker->WriteCopy(name, text);
        }
    }
    TimerCount_ForAutoSave = 1;
}

void TFormNvx4Main::AutoSave_WaitForDone()
{
    if (FAutoSaveWorker)
        FAutoSaveWorker->WaitForDone();
}

void TFormNvx4Main::WarningWhenLongTimeNoSave()
{
    if (!ABCSynRichEdit || !ABCSynRichEdit->TimeTooLong_SinceLastModified() || !isActiveWindow())
        return;
    // Stopped before the hint: it comes once until the text is saved and
    // changed again, and a tick during the hint does not ask again.
    ABCSynRichEdit->ResetLastModifiedTimer();
    if (GetDialogProvider().ShowOperationHint(ofhtLongTimeNoSave, QString()))
        Operation_SaveFile();
}

void TFormNvx4Main::WarningWhenSaveBigDoc()
{
    if (const TNvx4SimpleBuffer* model = GetSimpleBuffer(); model && model->GetPagesCount() > BigDocumentPageCount)
        GetDialogProvider().ShowOperationHint(ofhtBigDoc, QString());
}
