// The main window's part in playback: it receives the melody driver's
// notifications and lets the editor's note preview sound through the driver.

#include "frmNvx4Main.h"

#include "MyUtils.Melody.Preview.h"
#include "MyUtils.Melody.h"

void TFormNvx4Main::InstallPlaybackServices()
{
    if (TNvx4Melody* melody = GlobalMelody())
        melody->SetNotifyTarget(this);
    // The editor's other services stay as they are.
    TNvx4EditorServices services = FEditor->SetServices({});
    NotePreview_SetEditorServices(services, [this]() -> const TNvx4SimpleBuffer* { return GetSimpleBuffer(); });
    FEditor->SetServices(std::move(services));
}
