#pragma once
// The program run: the application object, the start-up of every unit with
// the parts of the areas that have one installed, the main window created
// and shown, the message loop, and the finalisations after the window is
// gone. A refused program folder ends the run after its messages.

#include "Nvx4.Shell.ProgramServices.h"

// Runs the program with APlayWindow as its play window; answers the
// process's exit code.
int Shell_RunProgram(int argc, char** argv, TNvx4PlayWindowShow APlayWindow = {});
