#pragma once
// The program run: the application object, the start-up of every unit with
// the parts of the areas that have one installed, the main window created
// and shown, the message loop, and the finalisations after the window is
// gone. A refused program folder ends the run after its messages.

#include "Nvx4.Shell.ProgramServices.h"

#include <functional>
#include <memory>

// Makes the run's shell services around the play window (the higher areas
// give the windows they build); empty: the shell's own.
using TNvx4ShellServicesMaker =
    std::function<std::unique_ptr<TNvx4ProgramShellServices>(TNvx4PlayWindowShow APlayWindow)>;

// Runs the program with APlayWindow as its play window; answers the
// process's exit code.
int Shell_RunProgram(int argc, char** argv, TNvx4PlayWindowShow APlayWindow = {},
                     const TNvx4ShellServicesMaker& AMakeServices = {});
