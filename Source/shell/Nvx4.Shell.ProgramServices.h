#pragma once
// The shell services of the running program: what the main window asks of
// the parts of the program outside its own window, answered by those parts
// as they are built (the melody driver and the play command so far; the others keep the
// do-nothing answers of INvx4ShellServices). Shell_RunProgram installs one
// for the run, before the main window is made and until it is gone.
// GUI thread only.

#include "Nvx4.ShellServices.h"

#include <functional>

// The play window of the dialogs area: shown modally over the main window,
// it fills AInfo when it closes.
using TNvx4PlayWindowShow = std::function<void(TFormNvx4Main& AMainForm, TrecFormInfo_Play& AInfo)>;

class TNvx4ProgramShellServices : public INvx4ShellServices {
public:
    // APlayWindow empty: the play command plays without a window.
    explicit TNvx4ProgramShellServices(TNvx4PlayWindowShow APlayWindow = {}) : FPlayWindow(std::move(APlayWindow)) {}
    // Makes the melody driver (through DirectMusic or the MIDI output) and
    // installs it as the one driver; a machine without sound is told why.
    void Melody_Create(bool bUseDirectMusic) override;
    // Frees the driver; nothing plays afterwards.
    void Melody_Free() override;
    // The play window when one was given. Without it the caret song plays
    // from its start with the stored play options at ratio 1.0, and the
    // call returns at once; while a song plays, the call stops it.
    void PlayWindow_Run(TFormNvx4Main& AMainForm, TrecFormInfo_Play& AInfo) override;
    // A loaded document may warn once more about its missing initial tempo.
    void MissingTempoWarning_Rearm() override;

private:
    TNvx4PlayWindowShow FPlayWindow;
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
