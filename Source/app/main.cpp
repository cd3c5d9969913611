// The program entry: everything happens in the shell's program run.
#include "Nvx4.Shell.Program.h"

int main(int argc, char** argv) { return Shell_RunProgram(argc, argv); }
