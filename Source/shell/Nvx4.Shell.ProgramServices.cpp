/*
 * Answers the main window's requests for sound: it sets or clears the global melody driver, and
 * starts or stops playing through the play window or directly on the document's buffer.
 */
#include "Nvx4.Shell.ProgramServices.h"

#include "MyUtils.Melody.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "frmNvx4Main.h"

#include <memory>

void TNvx4ProgramShellServices::Melody_Create(bool bUseDirectMusic)
{
    SetGlobalMelody(std::make_unique<TNvx4Melody>(bUseDirectMusic));
}

void TNvx4ProgramShellServices::Melody_Free() { SetGlobalMelody(nullptr); }

void TNvx4ProgramShellServices::PlayWindow_Run(TFormNvx4Main& AMainForm, TrecFormInfo_Play& AInfo)
{
    if (FPlayWindow) {
        FPlayWindow(AMainForm, AInfo);
        return;
    }
    // On this path AInfo is left as the caller filled it.
    TNvx4SimpleBuffer* model = AMainForm.GetSimpleBuffer();
    if (!model)
        return;
    if (model->Melody_IsPlaying())
        model->Melody_SetPlayOn(false, 1.0f);
    else
        model->MakeBufferAndPlay(GetApplicationOptions().MakeBufferOptions, true, 1.0f, true);
}

void TNvx4ProgramShellServices::MissingTempoWarning_Rearm() { GetReferences().bPlayWindow_NoInitTempoHintArmed = true; }
