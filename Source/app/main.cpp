// The program entry: the dialogs area's provider gives every dialog of the
// editing window and the shell its window; everything else happens in the
// shell's program run.
#include "Nvx4.HMI.DialogProvider.h"
#include "Nvx4.Shell.Program.h"

int main(int argc, char** argv)
{
    const TNvx4HMIDialogProviderScope dialogs;
    return Shell_RunProgram(argc, argv);
}
