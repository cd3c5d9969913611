#include "Nvx4.Shell.Program.h"

#include "Nvx4.Basic.UnitStartup.h"
#include "Nvx4.Shell.ProgramServices.h"
#include "Nvx4.Symbol.AttachOften.h"
#include "frmNvx4Main.h"

#include <QApplication>

#include <memory>

int Shell_RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    UnitStartup_SetSymbolsStartup(&SymbolsStartup_Get());
    UnitStartup_RunAll();
    int result = 0;
    {
        TNvx4ProgramShellServices services;
        TNvx4ShellServicesScope servicesScope(services);
        auto form = std::make_unique<TFormNvx4Main>();
        if (form->FormCreate()) {
            form->show();
            result = QApplication::exec();
        }
    }
    UnitFinalization_RunAll();
    UnitStartup_SetSymbolsStartup(nullptr);
    return result;
}
