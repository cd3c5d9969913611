// The main window follows the playing note: the melody driver's note-ons
// move the model's playing note and redraw the view (short notes off the
// eighth grid at most every 150 ms unless real-time updates are on), other
// notifications leave the score alone, and a whole play on manual ticks
// turns the view page by page. Also the play command's offer to keep a
// changed tempo, the play window's place, the missing-tempo question, and
// the small checks of the MIDI output and recording windows.
#include "MainWindowTestSupport.h"
#include "ManualMetronomeTicks.h"
#include "MyUtils.AudioCapture.h"
#include "MyUtils.Melody.h"
#include "MyUtils.Messages.h"
#include "Nvx4.Basic.OperationHints.h"
#include "Nvx4.Buffer.MelodyDriver.h"
#include "MyUtils.GDIPlusPaintBox.h"
#include "Nvx4.Shell.ProgramServices.h"
#include "RecordingMidiOut.h"

#include <QTimer>

namespace {

// The index of the ANth (from 0) note of the model.
int32_t NthNote(const TNvx4SimpleBuffer& AModel, int32_t AN)
{
    int32_t note = AModel.Basic_FindNextNote(0);
    for (int32_t i = 0; i < AN && note >= 0; ++i)
        note = AModel.Basic_FindNextNote(note + 1);
    return note;
}

// Pixels of the view's bitmap in pure indicator red.
int32_t RedPixels(TQkScorePanel& AView)
{
    const QImage* image = AView.GetPaintBox().MemBitmap.get();
    int32_t count = 0;
    for (int y = 0; image && y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            const QRgb p = image->pixel(x, y);
            count += qRed(p) > 200 && qGreen(p) < 40 && qBlue(p) < 40 ? 1 : 0;
        }
    return count;
}

class TMainWindowPlayingNoteTest : public TMainWindowTest {
protected:
    // The redraws that the note-on of APlayingNote causes.
    int64_t NoteOn(int32_t APlayingNote)
    {
        const int64_t before = Form->GetScorePanel()->GetDrawCount();
        Form->OnMyMsg_UpdateDisplay_WhenPlaying(mnkPlayingNote, APlayingNote);
        return Form->GetScorePanel()->GetDrawCount() - before;
    }
    // A document of AText in the program folder, opened at start.
    void StartOnText(const QString& AText)
    {
        const QString path = PathOf(QStringLiteral("song.nvxabc"));
        ASSERT_TRUE(ABCDocument_Save(path, AText));
        CommandLine = {path};
        Start();
    }
};

TEST_F(TMainWindowPlayingNoteTest, ShortNotesOffTheEighthGridRedrawAtMostEvery150Ms)
{
    // Sixteenths: notes 1 and 3 lie off the eighth grid, 0, 2 and 4 on it.
    StartOnDocument("1__ 2__ 3__ 4__ 5__ 6__ 7__ 1__ |");
    TFakeClockScope clock;
    const auto advance = [&](int64_t AMs) { clock.Clock().Advance(AMs); };
    const int32_t on0 = NthNote(Model(), 0), off1 = NthNote(Model(), 1), on2 = NthNote(Model(), 2),
                  off3 = NthNote(Model(), 3);
    ASSERT_FALSE(Model().Basic_At8thPos_Or_DVGreaterThan8th(off1));
    ASSERT_TRUE(Model().Basic_At8thPos_Or_DVGreaterThan8th(on2));

    GetApplicationOptions().Play.bRealTimeUpdateIndicator = false;
    EXPECT_EQ(NoteOn(on0), 1);
    EXPECT_EQ(Model().Play().BasicBufferIndexOfPlayingNote, on0);
    advance(50);
    EXPECT_EQ(NoteOn(off1), 0);
    EXPECT_EQ(Model().Play().BasicBufferIndexOfPlayingNote, off1) << "the note is stored even unseen";
    advance(50);
    EXPECT_EQ(NoteOn(off3), 0);
    advance(50);
    EXPECT_EQ(NoteOn(off1), 0) << "150 ms is not more than 150 ms";
    advance(1);
    EXPECT_EQ(NoteOn(off3), 1);
    advance(50);
    EXPECT_EQ(NoteOn(off1), 0);
    EXPECT_EQ(NoteOn(on2), 1) << "a note on the grid redraws at once";
    advance(100);
    EXPECT_EQ(NoteOn(off3), 0) << "and starts the 150 ms again";

    GetApplicationOptions().Play.bRealTimeUpdateIndicator = true;
    for (const int32_t note : {off1, off3, off1})
        EXPECT_EQ(NoteOn(note), 1);

    // None: redrawn without the indicator; not to be shown: nothing at all.
    EXPECT_EQ(NoteOn(-1), 1);
    EXPECT_EQ(Model().Play().BasicBufferIndexOfPlayingNote, -1);
    EXPECT_EQ(NoteOn(-2), 0);
    EXPECT_EQ(Model().Play().BasicBufferIndexOfPlayingNote, -2);
    // A dash beyond the seventh is stored and redrawn, but shows and moves nothing.
    const TGPPointF location = Form->GetScorePanel()->GetTransformInfo().Location;
    EXPECT_EQ(NoteOn(PlayingNoteIndex_Make(on0, 8)), 1);
    EXPECT_EQ(Form->GetScorePanel()->GetTransformInfo().Location, location);
}

TEST_F(TMainWindowPlayingNoteTest, OnlyNoteOnsReachTheScore)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    TQkScorePanel& view = *Form->GetScorePanel();
    const int32_t note = NthNote(Model(), 5);
    const int64_t draws = view.GetDrawCount();
    const TGPPointF location = view.GetTransformInfo().Location;
    // The end (no song plays), a transposition, a meter, a tempo.
    for (const intptr_t kind : {mnkEndPlay, mnkTranspose, mnkTact, mnkTempo})
        PostMessage(Form.get(), WM_MELODY_NOTIFY, kind, note);
    QCoreApplication::sendPostedEvents(Form.get());
    EXPECT_EQ(view.GetDrawCount(), draws);
    EXPECT_EQ(view.GetTransformInfo().Location, location);
    EXPECT_EQ(Model().Play().BasicBufferIndexOfPlayingNote, -1);
    // A note-on: only the low byte of wParam is the kind.
    PostMessage(Form.get(), WM_MELODY_NOTIFY, 0x300 | mnkPlayingNote, note);
    QCoreApplication::sendPostedEvents(Form.get());
    EXPECT_EQ(Model().Play().BasicBufferIndexOfPlayingNote, note);
    EXPECT_GT(view.GetDrawCount(), draws);
}

// The play window as a test answers it.
class TAnsweringPlayWindow : public INvx4ShellServices {
public:
    TrecFormInfo_Play Answer;
    void PlayWindow_Run(TFormNvx4Main&, TrecFormInfo_Play& AInfo) override { AInfo = Answer; }
};

TEST_F(TMainWindowPlayingNoteTest, AChangedSpeedIsOfferedAsTheSongsTempo)
{
    TAnsweringPlayWindow playWindow;
    TNvx4ShellServicesScope services(playWindow);
    StartOnText(ScoreDoc({".Title", "Title = 老歌", "Expression = 稍快", "", ".Voice", "1 2 3 4 $"}));
    const auto expression = [&] { return Model().GetABCBuffer().Section_Title.Buffer.ABCTextArray[tbitExpression]; };
    const auto undoSteps = [&] { return Form->GetEditor()->GetUndoRedoBuffer()->GetCount(); };
    const QString before = Doc().GetLinesText();
    const int32_t steps = undoSteps();

    // The speed kept: no question.
    Form->Operation_Play();
    EXPECT_TRUE(User.Calls.isEmpty());

    // 100 at 1.5: 150 offered, declined.
    playWindow.Answer = {true, 150.0f};
    User.Answers = {false};
    Form->Operation_Play();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Hint 36: 150")});
    EXPECT_EQ(Doc().GetLinesText(), before);
    OperationHintData_Build(ofhtChangeTempoWhenExitPlay, QStringLiteral("150"));
    EXPECT_TRUE(OperationHintData_GetPtr(ofhtChangeTempoWhenExitPlay)->strHint.contains(QStringLiteral("BPM=150")));

    // Accepted: put in front, one undo step.
    User.Answers = {true};
    Form->Operation_Play();
    EXPECT_EQ(expression(), QStringLiteral("{J=150}稍快"));
    EXPECT_EQ(undoSteps(), steps + 1);
    float tempo = 0;
    EXPECT_TRUE(Model().Song_IncludeInitTempo(0, tempo));
    EXPECT_FLOAT_EQ(tempo, 150);
    // Again: the leading tempo is replaced, the text rounded.
    playWindow.Answer = {true, 89.6f};
    User.Answers = {true};
    Form->Operation_Play();
    EXPECT_EQ(expression(), QStringLiteral("{J=90}稍快"));
    Form->GetEditor()->Operation_Undo();
    EXPECT_EQ(expression(), QStringLiteral("{J=150}稍快"));
}

TEST_F(TMainWindowPlayingNoteTest, WindowPlaceTempoWarningAndNotesOfASymbol)
{
    StartOnDocument("");
    Form->move(100, 50);
    Form->resize(1200, 700);
    EXPECT_EQ(Form->GetInitPosOfPlayWindow({400, 300}), QPoint(500, 70));
    EXPECT_FALSE(Form->NeedWarningIfNoInitTempo()) << "a song without notes";

    struct TCase {
        const char* Name;
        QString Text;
        bool bWarn;
    };
    const TCase cases[] = {
        {"notes without a tempo", VoiceDoc("1 2 | 3 4 |"), true},
        {"a tempo in the title", ScoreDoc({".Title", "Expression = {J=96}", "", ".Voice", "1 2 | 3 4 |"}), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = PathOf(QStringLiteral("t.nvxabc"));
        ASSERT_TRUE(ABCDocument_Save(path, c.Text));
        ASSERT_TRUE(Form->LoadFile(path, QString(), false, false));
        EXPECT_EQ(Form->NeedWarningIfNoInitTempo(), c.bWarn);
    }
    EXPECT_EQ(Form->GetMidiNotesFromBasicIndex(NthNote(Model(), 2)), TNvx4MidiNoteArray{64});
    int32_t barline = 0;
    while (!Model().Basic_IsBarline(barline))
        ++barline;
    EXPECT_TRUE(Form->GetMidiNotesFromBasicIndex(barline).empty());
    EXPECT_TRUE(Form->GetMidiNotesFromBasicIndex(-1).empty());
}

TEST_F(TMainWindowPlayingNoteTest, TheMidiCheckOpensTheDemoFileOrSaysItIsMissing)
{
    Start();
    const QString path = PathOf(QStringLiteral("demo/export/") + QString::fromUtf16(DemoExportMidiFileName));
    Form->TestMidiFile();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 文件不存在：\r\n") + QDir::toNativeSeparators(path)});
    EXPECT_TRUE(Form->OpenedDocuments.isEmpty());

    User.Calls.clear();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Form->TestMidiFile();
    EXPECT_TRUE(User.Calls.isEmpty());
    EXPECT_EQ(Form->OpenedDocuments, QStringList{path});
}

class TMainWindowPlayTestTuneTest : public TMainWindowPlayingNoteTest {
protected:
    TRecordingMidiPlatform Device;
    TNvx4ProgramShellServices Services;
    TNvx4ShellServicesScope ServicesScope{Services};

    TMainWindowPlayTestTuneTest() { GetApplicationOptions().Play.bUseDirectMusic = false; }
    ~TMainWindowPlayTestTuneTest() override { Form.reset(); }

    // The notes switched on, in order.
    std::vector<int32_t> NotesOn() const
    {
        std::vector<int32_t> notes;
        for (const TRecordedMidiMessage& m : Device.Log)
            if (m.Bytes.size() == 3 && m.Bytes[0] == 0x90 && m.Bytes[2] > 0)
                notes.push_back(m.Bytes[1]);
        return notes;
    }
};

TEST_F(TMainWindowPlayTestTuneTest, TheRecordingChecksPlayTheTestTuneAndMeasureWhatWasRecorded)
{
    Start();
    ASSERT_NE(GlobalMelody(), nullptr);
    const QString wave = PathOf(QStringLiteral("TestRec.wav"));
    float peak = -1;
    float rms = -1;

    // The tune again and again until the stop, which the window's events bring.
    Device.Log.clear();
    QTimer::singleShot(1000, Form.get(), [this] { Form->TestRecord_PlayMusic_Stop(); });
    Form->TestRecord_PlayMusic_Start();
    EXPECT_FALSE(Form->GetTestRecord_PlayingMusic());
    EXPECT_EQ(NotesOn(), (std::vector<int32_t>{60, 60, 67}));

    TQkAudioCapture probe;
    if (!probe.Start(22050)) {
        // No capture device: nothing recorded, nothing played.
        Device.Log.clear();
        Form->TestRecordLevel_GetLevel(peak, rms);
        EXPECT_EQ(peak, 0);
        EXPECT_EQ(rms, 0);
        EXPECT_FALSE(QFileInfo::exists(wave));
        EXPECT_TRUE(NotesOn().empty());
        GTEST_SKIP() << "no capture device: the recording itself is not checked";
    }
    probe.Stop();
    Device.Log.clear();
    Form->TestRecordLevel_GetLevel(peak, rms);
    EXPECT_EQ(NotesOn(), (std::vector<int32_t>{60, 60, 67, 67, 69, 69, 67}));
    EXPECT_TRUE(QFileInfo::exists(wave));
    EXPECT_GE(peak, rms);
}

TEST_F(TMainWindowPlayingNoteTest, TheRecordingCheckWithoutTheMelodyDriverAnswersNothing)
{
    Start();
    ASSERT_EQ(GlobalMelody(), nullptr);
    float peak = -1;
    float rms = -1;
    Form->TestRecordLevel_GetLevel(peak, rms);
    EXPECT_EQ(peak, 0);
    EXPECT_EQ(rms, 0);
    Form->TestRecord_PlayMusic_Start();
    EXPECT_FALSE(Form->GetTestRecord_PlayingMusic());
}

class TMainWindowFollowPlayTest : public TMainWindowPlayingNoteTest {
protected:
    TManualMetronomeScope Ticks;
    TRecordingMidiPlatform Device;
    TNvx4ProgramShellServices Services;
    TNvx4ShellServicesScope ServicesScope{Services};

    TMainWindowFollowPlayTest()
    {
        GetApplicationOptions().Play.bUseDirectMusic = false;
        GetApplicationOptions().MakeBufferOptions.Metronome.bEnable = false;
        GetApplicationOptions().Play.AdvancedOptions.Indicator.Color = MakeGPColor(255, 0xFF, 0, 0);
    }
    ~TMainWindowFollowPlayTest() override { Form.reset(); }

    // One tick of the playback clock, and the notifications it posted delivered.
    bool TickUntil(const std::function<bool()>& APredicate)
    {
        return Ticks.RunUntil([&] {
            QCoreApplication::sendPostedEvents(Form.get());
            return APredicate();
        });
    }
};

TEST_F(TMainWindowFollowPlayTest, ThePlayingNoteIsFollowedPageByPageToTheEnd)
{
    // Quarter-note lines of one measure, enough for three pages.
    QString voice = QStringLiteral("1/4 ");
    for (int i = 0; i < 90; ++i)
        voice += QStringLiteral("%1 | $ ").arg(i % 7 + 1);
    StartOnText(VoiceDoc(voice.toUtf8().constData()));
    ASSERT_GE(Model().GetPagesCount(), 3);
    TQkScorePanel& view = *Form->GetScorePanel();
    int32_t firstOfPage3 = Model().Basic_FindNextNote(0);
    while (firstOfPage3 >= 0 && Model().GetPageIndexFromBasicIndex(firstOfPage3) < 2)
        firstOfPage3 = Model().Basic_FindNextNote(firstOfPage3 + 1);
    ASSERT_GE(firstOfPage3, 0);
    const TGPRectF page3 = view.GetGeometry().GetPageRect(2);
    ASSERT_FALSE(page3.IntersectsWith(view.GetGeometry().GetWorldRect_PaintBox()));

    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_P, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view, &release);
    ASSERT_TRUE(Form->IsPlaying());
    const auto playing = [&] { return PlayingNoteIndex_GetBasicIndex(Model().Play().BasicBufferIndexOfPlayingNote); };
    ASSERT_TRUE(TickUntil([&] { return playing() >= firstOfPage3; }));
    EXPECT_EQ(playing(), firstOfPage3);
    // The view shows page 3 and the sounding note's measure on it (its
    // lines; the margin above them may lie beyond the song's lines, where
    // the view does not go).
    const TGPRectF shown = view.GetGeometry().GetWorldRect_PaintBox();
    EXPECT_TRUE(page3.IntersectsWith(shown));
    TrecNvx5PlayingNoteCalcInfo info;
    ASSERT_TRUE(Model().PlayingNote_ScrollToVisible_CalcInfo(view.GetViewContext(), playing(), 2, 0, info));
    const TrecRectSidesVisible sides = TQkScorePanelGeometry::RectIsVisible2(info.PlayingMeasureViewRect_System, shown);
    EXPECT_TRUE(sides.bLeft && sides.bRight && sides.bTop && sides.bBottom);
    EXPECT_GT(RedPixels(view), 0);

    ASSERT_TRUE(TickUntil([&] { return !Form->IsPlaying(); }));
    QCoreApplication::sendPostedEvents(Form.get());
    EXPECT_EQ(Model().Play().BasicBufferIndexOfPlayingNote, -1);
    EXPECT_EQ(RedPixels(view), 0);

    // Back to the caret song's first note, as a play from the start begins.
    Form->PlayingNote_ScrollToVisible_ForFirstNoteOfCaretSong();
    const TGPRectF page1 = view.GetGeometry().GetPageRect(0);
    EXPECT_TRUE(page1.IntersectsWith(view.GetGeometry().GetWorldRect_PaintBox()));
    EXPECT_EQ(Model().Play().BasicBufferIndexOfPlayingNote, -1);
    EXPECT_EQ(RedPixels(view), 0);
}

} // namespace
