// The messages the main window receives, one row per message: its number
// and its handler, or none where another way carries it (or, for the
// request to end the program at once, deliberately: any local process
// could end it without the save question). Dropped files and the clipboard
// slots of other running copies arrive as drop events and through the
// instance link instead of window messages; the duration and grouping keys
// post to the editor itself.

#include "frmNvx4Main.h"

#include "MyUtils.Melody.h"

#include <array>

namespace {

using TMessageHandler = void (*)(TFormNvx4Main& AForm, intptr_t AWParam, intptr_t ALParam);

struct TrecNvx4MainWindowMessage {
    uint32_t Msg;
    TMessageHandler Handler;
};

void MelodyNotify(TFormNvx4Main& AForm, intptr_t AWParam, intptr_t ALParam)
{
    // The end of the buffer: the play is over as after a stop.
    if (AWParam == mnkEndPlay)
        AForm.StopPlaying();
    else
        AForm.OnMyMsg_UpdateDisplay_WhenPlaying(AWParam, ALParam);
}

void HealthCheckupItemClicked(TFormNvx4Main& AForm, intptr_t AWParam, intptr_t ALParam)
{
    AForm.OnMyMsg_HealthCheckupItemClicked(AWParam, ALParam);
}

void AttachmentsToolButtonClick(TFormNvx4Main& AForm, intptr_t AWParam, intptr_t ALParam)
{
    AForm.MyWM_AttachmentsTool_ButtonClick(AWParam, ALParam);
}

void RecordedPlayEnded(TFormNvx4Main& AForm, intptr_t, intptr_t) { AForm.OnMyMsg_RecordedPlayEnded(); }

// The editor when it is in layout mode, the only mode the advance-width
// adjust window works in; null else.
Editor* LayoutModeEditor(TFormNvx4Main& AForm)
{
    Editor* editor = AForm.GetEditor();
    return editor && editor->EditMode_IsLayout() ? editor : nullptr;
}

// A button of the advance-width adjust window: 0 and 1 step the caret
// symbol's coefficient to the grid down and up, 2 and 3 the caret measure's
// width, locked coefficients ignored. 4 hides the window, which nothing
// here builds: there is no window and no flag to clear.
void AdjustAWMouse(TFormNvx4Main& AForm, intptr_t AWParam, intptr_t)
{
    Editor* editor = LayoutModeEditor(AForm);
    if (!editor)
        return;
    if (AWParam == 0 || AWParam == 1)
        editor->Operation_AdjustAWCoefToGrid_Caret(AWParam == 0, false);
    else if (AWParam == 2 || AWParam == 3)
        editor->Operation_AdjustMeasureWidthToGrid_Caret(AWParam == 2, true, false);
}

// A key typed in the advance-width adjust window goes on to the score.
void AdjustAWKey(TFormNvx4Main& AForm, intptr_t AWParam, intptr_t ALParam)
{
    const auto key = static_cast<uint16_t>(AWParam & 0xFFFF);
    if (Editor* editor = LayoutModeEditor(AForm); editor && key != 0)
        editor->MySendKey(key, static_cast<TShiftState>(ALParam & 0xFF));
}

// A window was hidden whose hiding asks nothing of the main window.
void Nothing(TFormNvx4Main&, intptr_t, intptr_t) {}

constexpr uint32_t U(uint32_t AOffset) { return WM_USER + AOffset; }

constexpr std::array<TrecNvx4MainWindowMessage, 36> MainWindowMessages{{
    {0x4A, nullptr},   // WM_COPYDATA: the instance link carries the slots
    {0x233, nullptr},  // WM_DROPFILES: drop events
    {U(91), nullptr},  // the request to end at once: not built
    {U(97), nullptr},  // the duration menu: posted to the editor
    {U(98), nullptr},  // the grouping key: posted to the editor
    {WM_MELODY_NOTIFY, MelodyNotify},
    {U(200), nullptr}, // float tool
    {U(201), nullptr},
    {U(202), nullptr},
    {U(203), nullptr},
    {U(204), nullptr},
    {U(205), nullptr},
    {U(206), nullptr},
    {U(207), nullptr},
    {U(208), nullptr},
    {U(210), nullptr},
    {U(211), nullptr},
    {U(212), nullptr},
    {U(213), nullptr},
    {U(299), nullptr},
    {U(300), AdjustAWMouse}, // advance-width adjust window
    {U(301), AdjustAWKey},
    {WM_MY_OPERATINGINSTRUCTIONFORMHIDE, Nothing},
    {WM_MY_QUICKSTARTFORMHIDE, Nothing},
    {U(400), nullptr}, // ocarina tool
    {U(401), nullptr},
    {U(420), nullptr}, // accordion tool
    {U(421), nullptr},
    {U(422), nullptr},
    {U(498), nullptr},
    {U(499), nullptr},
    {WM_MY_HEALTHCHECKUP_ITEMCLICKED, HealthCheckupItemClicked},
    {U(700), AttachmentsToolButtonClick}, // batch changes of attachments, sent
    {U(800), nullptr}, // font-size adjust window
    {U(900), nullptr}, // virtual keyboard
    {U(1000), RecordedPlayEnded},
}};

} // namespace

void TFormNvx4Main::customEvent(QEvent* AEvent)
{
    if (AEvent->type() != TQkPostedMessageEvent::EventType())
        return QMainWindow::customEvent(AEvent);
    const auto* message = static_cast<TQkPostedMessageEvent*>(AEvent);
    // The tool windows' rows (float tool, ocarina, accordion, font size,
    // virtual keyboard) are answered by their own table.
    if (OnMyMsg_ToolWindows(message->Msg, message->WParam, message->LParam))
        return;
    for (const TrecNvx4MainWindowMessage& row : MainWindowMessages)
        if (row.Msg == message->Msg) {
            if (row.Handler)
                row.Handler(*this, message->WParam, message->LParam);
            return;
        }
}

void TFormNvx4Main::MyWM_AttachmentsTool_ButtonClick(intptr_t AOperation, intptr_t /*ALParam*/)
{
    const auto* operation = reinterpret_cast<const TrecNvx5AttachmentsOperation*>(AOperation);
    if (!operation || !FEditor)
        return;
    if (operation->AType == aotCopyToClipboard)
        Operation_CopyCurrPageOrSelectionToWindowsClipboard(operation->SelectingArea);
    else
        FEditor->Operation_ProcessAttachments(*operation);
}
