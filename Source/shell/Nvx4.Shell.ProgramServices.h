#pragma once
// The shell services of the running program: what the main window asks of
// the parts of the program outside its own window, answered by those parts
// as they are built (the melody driver so far; the others keep the
// do-nothing answers of INvx4ShellServices). Shell_RunProgram installs one
// for the run, before the main window is made and until it is gone.
// GUI thread only.

#include "Nvx4.ShellServices.h"

class TNvx4ProgramShellServices : public INvx4ShellServices {
public:
    // Makes the melody driver (through DirectMusic or the MIDI output) and
    // installs it as the one driver; a machine without sound is told why.
    void Melody_Create(bool bUseDirectMusic) override;
    // Frees the driver; nothing plays afterwards.
    void Melody_Free() override;
};

// Installs AServices for its lifetime and puts the services before back.
class TNvx4ShellServicesScope {
public:
    explicit TNvx4ShellServicesScope(INvx4ShellServices& AServices) : FPrevious(ShellServices_Set(&AServices)) {}
    ~TNvx4ShellServicesScope() { ShellServices_Set(FPrevious); }
    TNvx4ShellServicesScope(const TNvx4ShellServicesScope&) = delete;
    TNvx4ShellServicesScope& operator=(const TNvx4ShellServicesScope&) = delete;

private:
    INvx4ShellServices* FPrevious;
};
