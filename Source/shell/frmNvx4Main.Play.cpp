// The main window's part in playback: the play command, the melody driver's
// notifications, and the editor's note preview through the driver.

#include "frmNvx4Main.h"

#include "MyUtils.Melody.Preview.h"
#include "MyUtils.Melody.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.ShellServices.h"

void TFormNvx4Main::InstallPlaybackServices()
{
    if (TNvx4Melody* melody = GlobalMelody())
        melody->SetNotifyTarget(this);
    // The editor's other services stay as they are.
    TNvx4EditorServices services = FEditor->SetServices({});
    NotePreview_SetEditorServices(services, [this]() -> const TNvx4SimpleBuffer* { return GetSimpleBuffer(); });
    FEditor->SetServices(std::move(services));
}

bool TFormNvx4Main::Operation_Play()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    if (!FbPlayStarted) {
        FbAuxInfoShownBeforePlay = AuxInfoIsShowed();
        if (GetApplicationOptions().Play.bHideAuxInfoWhenPlay)
            Operation_SetAuxInfoVisibleToNone(true);
    }
    TrecFormInfo_Play info;
    ShellServices().PlayWindow_Run(*model, info);
    // The play window may leave a song playing; the window comes back when
    // it ends or is stopped.
    FbPlayStarted = model->Melody_IsPlaying();
    if (!FbPlayStarted)
        AfterPlay();
    return false;
}

bool TFormNvx4Main::StopPlaying()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const bool bWasPlaying = model && model->Melody_IsPlaying();
    if (bWasPlaying)
        model->Melody_SetPlayOn(false, 1.0f);
    if (FbPlayStarted) {
        FbPlayStarted = false;
        AfterPlay();
    }
    return bWasPlaying;
}

bool TFormNvx4Main::IsPlaying() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model && model->Melody_IsPlaying();
}

void TFormNvx4Main::AfterPlay()
{
    // The play button is let go.
    if (QAction* button = GetAction(QStringLiteral("tbtnPlay")))
        button->setChecked(false);
    if (FEditor)
        FEditor->SetCaretShow(true);
    if (FbAuxInfoShownBeforePlay)
        Operation_SetAuxInfoVisibleToDefault();
    else
        Operation_SetAuxInfoVisibleToNone(true);
}

void TFormNvx4Main::customEvent(QEvent* AEvent)
{
    if (AEvent->type() != TQkPostedMessageEvent::EventType())
        return QMainWindow::customEvent(AEvent);
    const auto* message = static_cast<TQkPostedMessageEvent*>(AEvent);
    // The end of the buffer: the play is over as after a stop.
    if (message->Msg == WM_MELODY_NOTIFY && message->WParam == mnkEndPlay)
        StopPlaying();
}
