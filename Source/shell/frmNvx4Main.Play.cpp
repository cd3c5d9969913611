// The main window's part in playback: the play command with its offer to
// keep a changed tempo, the melody driver's notifications (the score
// follows the playing note), the editor's note preview through the driver,
// and the small checks of the MIDI output and recording windows.

#include "frmNvx4Main.h"

#include "MyUtils.AudioCapture.h"
#include "MyUtils.Format.h"
#include "MyUtils.Melody.Preview.h"
#include "MyUtils.Melody.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.MelodyDriver.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.ShellServices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <array>

namespace {

// Short notes off the eighth grid redraw the score at most this often,
// unless the options ask for every note.
constexpr int32_t PlayingNoteRedrawMs = 150;
// The test tune of the recording checks: its notes, each this long, and a
// pause of the same length after the last.
constexpr std::array<int32_t, 7> TestTuneNotes{60, 60, 67, 67, 69, 69, 67};
// One pass of PlayTestTune waits eight times this long, once for each of the seven notes and once
// more after the last: 8 x 400 ms = 3200 ms, plus the time the processed events take.
constexpr int32_t TestTuneNoteMs = 400;
constexpr int32_t TestTuneVelocity = 100;
constexpr char16_t TestRecordFileName[] = u"TestRec.wav";
// Used for the capture and for the written WAV alike; the two must agree, or the samples would be
// stored under a wrong rate.
constexpr int32_t TestRecordSampleRate = 22050;

} // namespace

// Connects the window with the melody driver in both directions: the driver's notifications come
// to this window, and the editor's note preview goes out through the preview services. Needs
// FEditor to exist already. Without a driver the first half is skipped and the preview services
// are still set.
void TFormNvx4Main::InstallPlaybackServices()
{
    if (TNvx4Melody* melody = GlobalMelody())
        melody->SetNotifyTarget(this);
    // The editor's other services stay as they are.
    TNvx4EditorServices services = FEditor->SetServices({});
    // The preview gets a function instead of a buffer pointer, so it asks for the current document
    // at each use and keeps no pointer to one that has since been replaced. The editor's services
    // have been taken out at this point and must be put back by the next call.
    NotePreview_SetEditorServices(services, [this]() -> const TNvx4SimpleBuffer* { return GetSimpleBuffer(); });
    FEditor->SetServices(std::move(services));
}

// Runs the play window and then either restores the main window at once or leaves that to
// StopPlaying, depending on whether a song is still playing. The result is false on every path, so
// it does not tell whether anything was played; IsPlaying does.
bool TFormNvx4Main::Operation_Play()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    // With a song still playing from an earlier call, the auxiliary info may already be hidden.
    // Recording its state again would then store "hidden" and lose what the user had before the
    // play, so this is done only for a fresh start.
    if (!FbPlayStarted) {
        FbAuxInfoShownBeforePlay = AuxInfoIsShowed();
        if (GetApplicationOptions().Play.bHideAuxInfoWhenPlay)
            Operation_SetAuxInfoVisibleToNone(true);
    }
    TrecFormInfo_Play info;
    ShellServices().PlayWindow_Run(*this, info);
    // The play window may leave a song playing; the window comes back when
    // it ends or is stopped.
    FbPlayStarted = model->Melody_IsPlaying();
    if (!FbPlayStarted)
        AfterPlay();
    // A speed changed while playing may become the song's own.
    if (info.bTempoRatioChanged &&
        GetDialogProvider().ShowOperationHint(ofhtChangeTempoWhenExitPlay, Format("%.0f", info.TempoWhenExitPlay)))
        Operation_EditTitleBlock_ChangeTempo(info.TempoWhenExitPlay);
    return false;
}

// Stopping the driver and restoring the window are two separate steps. A song that has ended by
// itself is no longer playing, yet FbPlayStarted is still set: AfterPlay then runs although the
// result is false, because the result only says whether a song had to be stopped.
bool TFormNvx4Main::StopPlaying()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const bool bWasPlaying = model && model->Melody_IsPlaying();
    if (bWasPlaying)
        model->Melody_SetPlayOn(false, 1.0f);
    if (FbPlayStarted) {
        // Cleared before AfterPlay, so that a StopPlaying reached from inside it would not restore
        // the window a second time.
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

// Puts back what the play changed in the window. It leaves FbPlayStarted alone: both callers,
// Operation_Play and StopPlaying, have it at false before they come here.
void TFormNvx4Main::AfterPlay()
{
    // The play button is let go.
    if (QAction* button = GetAction(QStringLiteral("tbtnPlay")))
        button->setChecked(false);
    if (FEditor)
        FEditor->SetCaretShow(true);
    // The indicator goes with the play.
    UpdatePlayingNote(-1);
    // Only shown or hidden was remembered, so "shown" comes back as the default set of auxiliary
    // info.
    if (FbAuxInfoShownBeforePlay)
        Operation_SetAuxInfoVisibleToDefault();
    else
        Operation_SetAuxInfoVisibleToNone(true);
}

void TFormNvx4Main::OnMyMsg_UpdateDisplay_WhenPlaying(intptr_t AWParam, intptr_t ALParam)
{
    // The kind of notification sits in the low byte of AWParam; higher bits are ignored here. For
    // a playing note, ALParam carries the index.
    if ((AWParam & 0xFF) != mnkPlayingNote)
        return;
    // A display that cannot follow must not stop the play.
    try {
        UpdatePlayingNote(static_cast<int32_t>(ALParam));
    } catch (...) {
    }
}

// Takes a playing-note index or one of two negative values: -1 goes on to a redraw without
// scrolling, so the indicator disappears, and -2 only stores the value and leaves the screen as it
// is.
void TFormNvx4Main::UpdatePlayingNote(int32_t PlayingNoteOfBasicBufferIndex)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !ScorePanel)
        return;
    // Stored before the early returns below, so a skipped redraw loses nothing: the next draw
    // shows the latest note.
    model->SetBasicBufferIndexOfPlayingNote(PlayingNoteOfBasicBufferIndex);
    if (PlayingNoteOfBasicBufferIndex == -2)
        return;
    // Negative values bypass the limit, otherwise the redraw that removes the indicator at the end
    // of a play could be dropped.
    if (PlayingNoteOfBasicBufferIndex >= 0 && !GetApplicationOptions().Play.bRealTimeUpdateIndicator) {
        // A note on the eighth grid, or longer than an eighth, is drawn whatever the timer says,
        // so the timer's answer is ignored in this branch. For other notes the answer decides. The
        // playing-note index has to be converted first, as the model's test expects a basic index.
        if (model->Basic_At8thPos_Or_DVGreaterThan8th(PlayingNoteIndex_GetBasicIndex(PlayingNoteOfBasicBufferIndex)))
            TQkMyUtilsWindows::IsOverTimeSinceLastCall(PlayingNoteRedrawMs, true);
        else if (!TQkMyUtilsWindows::IsOverTimeSinceLastCall(PlayingNoteRedrawMs, false))
            return;
    }
    TGPPointF offset;
    if (PlayingNoteOfBasicBufferIndex >= 0 && model->PlayingNote_ScrollToVisible(ScorePanel->GetViewContext(), offset))
        ScorePanel->SetTransformInfo_Location(ScorePanel->GetTransformInfo().Location + offset);
    ScorePanel->Draw();
    ScorePanel->UpdateScreen();
}

// Scrolls as UpdatePlayingNote does, but neither changes the stored playing note nor limits the
// redraws. The score is drawn even if no scrolling was needed.
void TFormNvx4Main::PlayingNote_ScrollToVisible_ForFirstNoteOfCaretSong()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !ScorePanel)
        return;
    TGPPointF offset;
    if (model->PlayingNote_ScrollToVisible_ForFirstNoteOfCaretSong(ScorePanel->GetViewContext(), offset))
        ScorePanel->SetTransformInfo_Location(ScorePanel->GetTransformInfo().Location + offset);
    ScorePanel->Draw();
    ScorePanel->UpdateScreen();
}

bool TFormNvx4Main::Operation_EditTitleBlock_ChangeTempo(float ANewInitTempo)
{
    return FEditor && FEditor->Operation_EditTitleBlock_ChangeTempo(ANewInitTempo);
}

QPoint TFormNvx4Main::GetInitPosOfPlayWindow(const QSize& APlayWindowSize) const
{
    // Centred horizontally on the main window, 20 pixels below its top. With x = 100, a width of
    // 1000 and a play window 400 wide, the left edge is 100 + 500 - 200 = 400.
    return {x() + width() / 2 - APlayWindowSize.width() / 2, y() + 20};
}

// Gives an empty array when there is no document or the symbol at AIndex is not a note; the note
// test comes first because the symbol is dereferenced right after it.
TNvx4MidiNoteArray TFormNvx4Main::GetMidiNotesFromBasicIndex(int32_t AIndex) const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !model->Basic_IsNote(AIndex))
        return {};
    return model->Basic_GetSymbol(AIndex)->BasicInfo().MidiNotes;
}

bool TFormNvx4Main::Operation_LoadFileAndPlay(const QString& AFileName, float ASpeedRatio)
{
    if (!Operation_OpenFile(AFileName))
        return false;
    // Fetched only after the file has been opened, so that the buffer played is the one of the new
    // document.
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model && model->MakeBufferAndPlay(GetApplicationOptions().MakeBufferOptions, true, ASpeedRatio, true);
}

TrecNvx4DiagnosticActions TFormNvx4Main::GetDiagnosticActions()
{
    // The functions hold this window's pointer, so they must not be called after the window is
    // gone.
    return {[this] { TestMidiFile(); },
            [this](float& Peak, float& Rms) { TestRecordLevel_GetLevel(Peak, Rms); },
            [this] { TestRecord_PlayMusic_Start(); }, [this] { TestRecord_PlayMusic_Stop(); }};
}

bool TFormNvx4Main::IncludeComplexPlaySymbolForCurrentSong() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model && model->Song_IncludeComplexPlaySymbol(model->GetSongOfCaret());
}

// True only for a song that could be played but sets no tempo of its own. No document, no song at
// the caret, or a song whose play parameters cannot be made all give false. The tempo variable is
// just a place for the call to write to.
bool TFormNvx4Main::NeedWarningIfNoInitTempo() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    const int32_t song = model->GetSongOfCaret();
    TrecNvx4Melody_PlayInfo_AboutSong_InitParams params;
    if (song < 0 || !model->_Melody_MakeBuffer_UpdateInitParams(song, params))
        return false;
    float tempo = 0;
    return !model->Song_IncludeInitTempo(song, tempo);
}

int32_t TFormNvx4Main::GetNonEmptyParagraphCountFromSelection() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    return model ? model->GetNonEmptyParagraphCountFromSelection() : 0;
}

void TFormNvx4Main::TestMidiFile()
{
    const QString path =
        QDir(GetProgramFolder()).filePath(QStringLiteral("demo/export/") + QString::fromUtf16(DemoExportMidiFileName));
    if (!QFileInfo::exists(path)) {
        GetDialogProvider().ShowMessage(QStringLiteral("文件不存在：\r\n") + QDir::toNativeSeparators(path), QString());
        return;
    }
    ShellOpenDocument(path);
}

// Plays one pass of the test tune. AContinue is asked before each note and not during one, so a
// stop takes effect when the current note is over. The waits process window events, which is how a
// button can be pressed meanwhile.
void TFormNvx4Main::PlayTestTune(const std::function<bool()>& AContinue)
{
    TNvx4Melody* melody = GlobalMelody();
    for (size_t i = 0; melody && i < TestTuneNotes.size() && AContinue(); ++i) {
        melody->tmpMidiNoteOn(TestTuneNotes[i], 0, 0, TestTuneVelocity, 0);
        TQkMyUtilsWindows::MyDelayWithApplicationProcessMessage(TestTuneNoteMs);
        // The last note stays on through both waits, 800 ms in all, because its note-off is sent
        // after them.
        if (i + 1 == TestTuneNotes.size())
            TQkMyUtilsWindows::MyDelayWithApplicationProcessMessage(TestTuneNoteMs);
        // The window events above may have freed the driver.
        melody = GlobalMelody();
        // Sent even if the user has stopped the tune during the wait, so no note is left sounding.
        if (melody)
            melody->tmpMidiNoteOff(TestTuneNotes[i], 0);
    }
}

// Records the test tune, writes it to a file and measures that file. Both levels are set to 0
// first, so a missing driver or a failed step leaves 0 and 0 for the caller.
void TFormNvx4Main::TestRecordLevel_GetLevel(float& Peak, float& Rms)
{
    Peak = 0;
    Rms = 0;
    if (!GlobalMelody())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = QDir(GetProgramFolder()).filePath(QString::fromUtf16(TestRecordFileName));
    QFile::remove(path);
    TQkAudioCapture capture;
    if (capture.Start(TestRecordSampleRate)) {
        // AContinue serves as a regular hook here: it polls the capture before each of the seven
        // notes and always lets the tune go on.
        PlayTestTune([&capture] {
            capture.Poll();
            return true;
        });
        // Evaluated from left to right: the file is written only after the capture has stopped
        // successfully, and measured only if the writing worked.
        if (capture.Stop() && Wave_WriteMono16(path, TestRecordSampleRate, capture.GetSamples()))
            Wave_GetPeakAndRms(path, Peak, Rms);
    }
    QApplication::restoreOverrideCursor();
}

// Does not return until the flag is cleared or the driver is gone. TestRecord_PlayMusic_Stop can
// be reached because PlayTestTune processes events while it waits.
void TFormNvx4Main::TestRecord_PlayMusic_Start()
{
    if (!GlobalMelody())
        return;
    bTestRecord_PlayingMusic = true;
    while (bTestRecord_PlayingMusic && GlobalMelody())
        PlayTestTune([this] { return bTestRecord_PlayingMusic; });
}

void TFormNvx4Main::OnMyMsg_RecordedPlayEnded()
{
    if (QAction* button = GetAction(QStringLiteral("tbtnPlay")))
        button->setChecked(false);
    // Clicks that queued up on the toolbars while the recording ended are
    // swallowed instead of starting something new.
    const TNvx4EditMode mode = GetEditMode();
    // The mode is read once beforehand, so the bars disabled here are the same ones enabled again
    // below, even if an event processed in between changes the mode.
    Operation_SetToolBarEnable(mode, false);
    // This must run while the toolbars are disabled: the waiting clicks are delivered now and find
    // buttons that do not react. Enabling the bars first would let them through.
    QCoreApplication::processEvents();
    QThread::msleep(100);
    Operation_SetToolBarEnable(mode, true);
    const QString problems = FLastScrCamInfo.CheckError();
    if (!problems.isEmpty())
        GetDialogProvider().ShowMessage(problems, QString());
}
