#include "Nvx4.Shell.ProgramServices.h"

#include "MyUtils.Melody.h"

#include <memory>

void TNvx4ProgramShellServices::Melody_Create(bool bUseDirectMusic)
{
    SetGlobalMelody(std::make_unique<TNvx4Melody>(bUseDirectMusic));
}

void TNvx4ProgramShellServices::Melody_Free() { SetGlobalMelody(nullptr); }
