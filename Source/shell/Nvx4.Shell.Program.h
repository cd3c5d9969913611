#pragma once
// The program run: the application object, the start-up of every unit with
// the parts of the areas that have one installed, the main window created
// and shown, the message loop, and the finalisations after the window is
// gone. A refused program folder ends the run after its messages.

// Runs the program; answers the process's exit code.
int Shell_RunProgram(int argc, char** argv);
