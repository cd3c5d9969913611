#include "Nvx4.Shell.ProgramServices.h"

#include "MyUtils.Melody.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <memory>

void TNvx4ProgramShellServices::Melody_Create(bool bUseDirectMusic)
{
    SetGlobalMelody(std::make_unique<TNvx4Melody>(bUseDirectMusic));
}

void TNvx4ProgramShellServices::Melody_Free() { SetGlobalMelody(nullptr); }

void TNvx4ProgramShellServices::PlayWindow_Run(TNvx4SimpleBuffer& AModel, TrecFormInfo_Play& /*AInfo*/)
{
    if (AModel.Melody_IsPlaying())
        AModel.Melody_SetPlayOn(false, 1.0f);
    else
        AModel.MakeBufferAndPlay(GetApplicationOptions().MakeBufferOptions, true, 1.0f, true);
}
