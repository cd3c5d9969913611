// The metronome-voice dialog on the recording MIDI platform: its presets
// show the preset notes, its test buttons sound while held, the whole test
// sounds a list changed while it runs and stops promptly, and the play
// options take over its notes but not their own switches.
#include "DialogTestSupport.h"
#include "MidiGloable.h"
#include "MyUtils.Format.h"
#include "MyUtils.Melody.h"
#include "RecordingMidiOut.h"
#include "frmEditPlayOptions.h"
#include "frmSetupMetronomeVoice.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

using TBytes = std::vector<uint8_t>;
using TForm = TNvx5FormSetupMetronomeVoice;

// Plays the metronome-voice dialog against a recording MIDI device and judges it by the messages
// sent. The fixture installs a fresh global melody for each test, and the dialog's sounds go
// through it into Device, whose log the helpers read back. Voice lists are indexed by the MIDI
// note byte, while their labels and the custom drum text count from one, so index 76 reads "77:".
// Three tests drive the form directly; the last one scripts it as a modal dialog through Runner.
class TMetronomeVoiceTest : public TDialogTest {
protected:
    // As a member it is built before the constructor installs the melody and outlives the
    // destructor's removal of it, so the melody has this device for its whole life.
    TRecordingMidiPlatform Device;

    TMetronomeVoiceTest()
    {
        SetGlobalMelody(std::make_unique<TNvx4Melody>(false));
        GlobalMelody()->GetPreviewTimer().stop();
        // Cleared last, so that messages sent while the melody was being set up don't count as a
        // test's own.
        Device.Log.clear();
    }
    ~TMetronomeVoiceTest() override { SetGlobalMelody(nullptr); }

    // The notes struck on the percussion channel, in order.
    std::vector<int> DrumNotesOn() const
    {
        // Status 0x99 is note-on for the percussion channel. A note-on with velocity 0 means
        // note-off in MIDI, so it is left out here and accepted as a release in DrumNoteOffSent.
        std::vector<int> notes;
        for (const TBytes& m : Device.ShortMessages())
            if (m.size() == 3 && m[0] == 0x99 && m[2] > 0)
                notes.push_back(m[1]);
        return notes;
    }
    bool DrumNoteOffSent(int ANote) const
    {
        for (const TBytes& m : Device.ShortMessages())
            if (m[1] == ANote && (m[0] == 0x89 || (m[0] == 0x99 && m[2] == 0)))
                return true;
        return false;
    }
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to make the change look like a real pick.
    static void Choose(QComboBox* AList, int AIndex)
    {
        AList->setCurrentIndex(AIndex);
        emit AList->activated(AIndex);
    }
    static std::array<int, TForm::VoiceListCount> Shown(const TForm& AForm)
    {
        std::array<int, TForm::VoiceListCount> shown{};
        for (int i = 0; i < TForm::VoiceListCount; ++i)
            shown[i] = AForm.VoiceList(i)->currentIndex();
        return shown;
    }
};

TEST_F(TMetronomeVoiceTest, PresetsShowTheirNotesAndTheDefaultsComeBack)
{
    TForm form;
    form.SetHMIFromInfo({});
    EXPECT_EQ(form.VoiceList(TForm::vlFirst)->itemText(76), Format("77:%s", GetGMDrumName(76, false)));
    for (int k = 0; k < TForm::PresetCount; ++k) {
        SCOPED_TRACE(k);
        // The expected notes come from the same preset functions the data types offer, so this
        // checks that the dialog shows and returns them, not which notes a preset holds.
        TrecNvx5MakeBufferOptions_MetronomeData click;
        click.SetToSimpleMetronomeType(k);
        TrecNvx5MakeBufferOptions_MetronomeData kit;
        kit.SetToJazzType(k);
        ASSERT_EQ(form.PresetMenu(false)->actions().size(), TForm::PresetCount);
        EXPECT_EQ(form.PresetMenu(false)->actions()[k]->text(), Format("方案%d", k + 1));
        form.PresetMenu(false)->actions()[k]->trigger();
        form.PresetMenu(true)->actions()[k]->trigger();
        // In list order: first beat, other beats, bass, snare, hi-hat, default. The presets leave
        // the default voice alone, so it stays at 65 throughout.
        const std::array<int, TForm::VoiceListCount> expected{
            click.Note_First, click.Note_Other, kit.Jazz_Note_Bass, kit.Jazz_Note_Snare, kit.Jazz_Note_HiHat, 65};
        EXPECT_EQ(Shown(form), expected);
        TrecNvx5FormInfo_SetupMetronomeVoice info;
        form.GetInfoFromHMI(info);
        EXPECT_EQ(info.Metronome.Note_First, click.Note_First);
        EXPECT_EQ(info.Metronome.Jazz_Note_HiHat, kit.Jazz_Note_HiHat);
    }
    // The lists still show the last preset here, and the button has to bring back the values of a
    // freshly constructed record.
    Child<QPushButton>(form, "btnDefault")->click();
    const TrecNvx5MakeBufferOptions_MetronomeData defaults;
    EXPECT_EQ(form.VoiceList(TForm::vlFirst)->currentIndex(), defaults.Note_First);
    EXPECT_EQ(form.VoiceList(TForm::vlBass)->currentIndex(), defaults.Jazz_Note_Bass);
}

TEST_F(TMetronomeVoiceTest, TestButtonsSoundOnThePercussionChannelWhileHeld)
{
    TForm form;
    form.SetHMIFromInfo({});
    struct TCase {
        int List;
        int Note;
    };
    for (const TCase& c : {TCase{TForm::vlFirst, 77}, TCase{TForm::vlSnare, 38}, TCase{TForm::vlDefault, 65}}) {
        SCOPED_TRACE(c.List);
        Device.Log.clear();
        emit form.TestButton(c.List)->pressed();
        EXPECT_EQ(DrumNotesOn(), std::vector<int>{c.Note});
        emit form.TestButton(c.List)->released();
        EXPECT_TRUE(DrumNoteOffSent(c.Note));
    }
    // The caret line's custom item sounds all its notes; a line that is no
    // item sounds nothing.
    form.DrumCharMemo()->setPlainText(QStringLiteral("动=36+43\nnot an item"));
    Device.Log.clear();
    QPushButton* caretTest = Child<QPushButton>(form, "btnTestCaretLine");
    emit caretTest->pressed();
    EXPECT_EQ(DrumNotesOn(), (std::vector<int>{35, 42}));
    emit caretTest->released();
    EXPECT_TRUE(DrumNoteOffSent(35));
    EXPECT_TRUE(DrumNoteOffSent(42));
    form.DrumCharMemo()->moveCursor(QTextCursor::End);
    Device.Log.clear();
    emit caretTest->pressed();
    emit caretTest->released();
    EXPECT_TRUE(DrumNotesOn().empty());
}

TEST_F(TMetronomeVoiceTest, TheWholeTestSoundsAListChangedWhileItRunsAndStopsPromptly)
{
    // The worker waits in step 0's first sleep until the list has changed;
    // later sleeps are real ones.
    std::atomic<int> sleeps{0};
    std::atomic<bool> bGateOpen{false};
    // Call 1 blocks until the gate opens, calls 2 to 10 return at once to hurry through the steps,
    // and later ones really sleep. The hook refers to this test's locals, so the worker must have
    // ended before they go out of scope.
    GlobalMelody()->TestMetronome_SetSleep([&](int32_t AMs) {
        if (++sleeps == 1) {
            while (!bGateOpen)
                std::this_thread::yield();
            return;
        }
        if (sleeps > 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(AMs));
    });
    TForm form;
    form.SetHMIFromInfo({});
    form.WholeTestButton(true)->click();
    // Starting the second whole test takes over from the first: only the button clicked last shows
    // the running text.
    form.WholeTestButton(false)->click();
    EXPECT_EQ(form.WholeTestButton(false)->text(), QStringLiteral("正在测试..."));
    EXPECT_EQ(form.WholeTestButton(true)->text(), QStringLiteral("整体测试"));
    ASSERT_TRUE(form.IsTestRunning());
    const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // The ten-second limit keeps a worker that never reaches its sleep from hanging the test.
    while (sleeps < 1 && started.elapsed() < 10000)
        std::this_thread::yield();
    // The worker is held in step 0 now, so the first note was chosen from the old lists and step 2
    // must pick up 59.
    Choose(form.VoiceList(TForm::vlOther), 59);
    bGateOpen = true;
    // Waits for call 12, by which time the sleeps are real, so the stop below is timed against a
    // worker that is truly waiting.
    while (sleeps <= 11 && started.elapsed() < 10000)
        std::this_thread::yield();
    QElapsedTimer stopping;
    stopping.start();
    form.WholeTestButton(false)->click();
    EXPECT_LT(stopping.elapsed(), 100);
    EXPECT_FALSE(GlobalMelody()->TestMetronome_IsRunning());
    EXPECT_FALSE(form.IsTestRunning());
    EXPECT_EQ(form.WholeTestButton(false)->text(), QStringLiteral("整体测试"));
    // Delivers events still queued for this thread before the log is read.
    QCoreApplication::sendPostedEvents();
    const std::vector<int> struck = DrumNotesOn();
    ASSERT_GE(struck.size(), 2u);
    EXPECT_EQ(struck[0], 77);
    EXPECT_EQ(struck[1], 59) << "step 2 sounds the other beats' new note";
}

TEST_F(TMetronomeVoiceTest, ClosingStopsTheTestAndThePlayOptionsTakeOverOnlyTheNotes)
{
    GlobalMelody()->TestMetronome_SetSleep(
        [](int32_t AMs) { std::this_thread::sleep_for(std::chrono::milliseconds(AMs)); });
    TrecNvx5MakeBufferOptions options;
    // Both switches are turned on beforehand so that the checks after OK can tell whether the
    // voice dialog overwrote them.
    options.Metronome.bUseJazzForMetronome = true;
    options.Metronome.bWithPrepareBeat = true;
    Runner.Then(QStringLiteral("TNvx5FormPlayOptions"),
                [](QDialog& AForm) { Child<QPushButton>(AForm, "btnMetronomeVoice")->click(); })
        .Then(
            QStringLiteral("TNvx5FormSetupMetronomeVoice"),
            [](QDialog& AForm) {
                // The runner hands over a plain QDialog; the cast reaches the form's own accessors
                // and relies on the class name matched above.
                auto& form = static_cast<TForm&>(AForm);
                form.PresetMenu(false)->actions()[3]->trigger();
                // Replaces the whole custom list, so after OK the new character gives byte 35 (36
                // less one) and 动 gives no voices.
                form.DrumCharMemo()->setPlainText(QStringLiteral("咚=36"));
                form.WholeTestButton(true)->click();
                ASSERT_TRUE(GlobalMelody()->TestMetronome_IsRunning());
            },
            TModalEnd::CtrlEnter);
    ASSERT_TRUE(ShowFormEditPlayOptions(options));
    EXPECT_FALSE(GlobalMelody()->TestMetronome_IsRunning()) << "OK stopped the test";
    TrecNvx5MakeBufferOptions_MetronomeData preset;
    preset.SetToSimpleMetronomeType(3);
    EXPECT_EQ(options.Metronome.Note_First, preset.Note_First);
    EXPECT_EQ(options.Metronome.Note_Other, preset.Note_Other);
    EXPECT_TRUE(options.Metronome.bUseJazzForMetronome);
    EXPECT_TRUE(options.Metronome.bWithPrepareBeat);
    EXPECT_EQ(options.Drums.CustomDrumCharItems.GetVoicesFromChars(QStringLiteral("咚")), TBytes{35});
    EXPECT_TRUE(options.Drums.CustomDrumCharItems.GetVoicesFromChars(QStringLiteral("动")).empty());

    // Esc closes the dialog with the test stopped and the options unchanged.
    const TrecNvx5MakeBufferOptions before = options;
    // The test is left running on purpose, so that Esc itself has to stop it.
    Runner.Then(
        QStringLiteral("TNvx5FormSetupMetronomeVoice"),
        [](QDialog& AForm) { static_cast<TForm&>(AForm).WholeTestButton(false)->click(); }, TModalEnd::Esc);
    TrecNvx5FormInfo_SetupMetronomeVoice block{options.Metronome, options.Drums};
    EXPECT_FALSE(ShowFormSetupMetronomeVoice(block));
    EXPECT_FALSE(GlobalMelody()->TestMetronome_IsRunning());
    EXPECT_EQ(block.Metronome.Note_First, before.Metronome.Note_First);
}

} // namespace
