// The program entry: the dialogs area's provider gives every dialog of the
// editing window and the shell its window, and its preview routine draws
// the notation of the shell's drawn menus; everything else happens in the
// shell's program run, whose play command opens the play window.
#include "Nvx4.Component.PopupMenu_SetDuration.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.HMI.DialogProvider.h"
#include "Nvx4.Shell.Program.h"
#include "Nvx4.ToolWindowsServices.h"
#include "frmPlay.h"

int main(int argc, char** argv)
{
    const TNvx4HMIDialogProviderScope dialogs;
    PopupMenu_SetABCTextPreviewDrawer([](QPainter& ACanvas, const QString& AABCText, const QPoint& APt) {
        TRect bounds;
        HMI_DrawABCTextToCanvas_VertCenter(AABCText, QString(), false, false, bounds, 0xFF000000, APt, ACanvas,
                                           HMI_GetPreviewScale(), nssNormal);
    });
    return Shell_RunProgram(argc, argv, ShowFormPlay, [](TNvx4PlayWindowShow APlayWindow) {
        return std::make_unique<TNvx4ToolWindowsShellServices>(std::move(APlayWindow));
    });
}
