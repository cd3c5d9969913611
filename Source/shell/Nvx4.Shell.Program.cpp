/*
 * Runs the program from application object to exit code, with teardown mirroring set-up. The
 * start-up objects are registered before UnitStartup_RunAll, and the finalisations wait until the
 * inner block has destroyed the window and the services.
 */
#include "Nvx4.Shell.Program.h"

#include "Nvx4.Application.h"
#include "Nvx4.Basic.UnitStartup.h"
#include "Nvx4.CrashGuard.h"
#include "Nvx4.SelectPitchMenu.h"
#include "Nvx4.Shell.ProgramServices.h"
#include "Nvx4.Symbol.AttachOften.h"
#include "frmNvx4Main.h"

#include <memory>

int Shell_RunProgram(int argc, char** argv, TNvx4PlayWindowShow APlayWindow,
                     const TNvx4ShellServicesMaker& AMakeServices)
{
    TNvx4Application app(argc, argv);
    CrashGuard_Install();
    UnitStartup_SetSymbolsStartup(&SymbolsStartup_Get());
    UnitStartup_SetEditingStartup(&EditingStartup_Get());
    UnitStartup_RunAll();
    int result = 0;
    {
        const std::unique_ptr<TNvx4ProgramShellServices> services =
            AMakeServices ? AMakeServices(std::move(APlayWindow))
                          : std::make_unique<TNvx4ProgramShellServices>(std::move(APlayWindow));
        TNvx4ShellServicesScope servicesScope(*services);
        // Declared last so that it is destroyed first, while the services are still installed; the
        // scope then restores the previous ones before they are freed.
        auto form = std::make_unique<TFormNvx4Main>();
        // When this answers false, the message loop is skipped and the exit code stays 0.
        if (form->FormCreate()) {
            form->show();
            result = QApplication::exec();
        }
    }
    CrashGuard_Uninstall();
    UnitFinalization_RunAll();
    UnitStartup_SetEditingStartup(nullptr);
    UnitStartup_SetSymbolsStartup(nullptr);
    return result;
}
