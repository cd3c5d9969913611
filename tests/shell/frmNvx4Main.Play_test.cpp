// The main window with the program's shell services on the recording MIDI
// platform: typed notes sound in the part's stored voice until their hold
// has passed, the option silences them, and a machine whose output does not
// open is told once and edits on in silence. Ctrl+P plays the caret's song
// with all its parts on the real timer, Esc stops it with nothing left sounding.
#include "BracedScoreSupport.h"
#include "MainWindowTestSupport.h"
#include "MyUtils.Melody.h"
#include "Nvx4.Shell.ProgramServices.h"
#include "RecordingMidiOut.h"

#include "Nvx4.ABC.DocumentFile.h"

#include <QTest>

#include <array>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

class TMainWindowPlayTest : public TMainWindowTest {
protected:
    TRecordingMidiPlatform Device;
    TNvx4ProgramShellServices Services;
    TNvx4ShellServicesScope ServicesScope{Services};

    TMainWindowPlayTest()
    {
        GetApplicationOptions().Play.bUseDirectMusic = false;
        GetApplicationOptions().MakeBufferOptions.InitVoice.SetPartVoice(0, 19);
    }
    ~TMainWindowPlayTest() override { Form.reset(); }

    // A key pressed and at once released on the score view; the time of the release.
    int64_t TypeKey(int AQtKey)
    {
        QWidget* view = Form->GetScorePanel();
        const QString text = QString(QChar(AQtKey));
        QKeyEvent press(QEvent::KeyPress, AQtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, AQtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view, &release);
        return Clock().NowMs();
    }
    // A key with modifiers pressed on the score view.
    void PressKey(int AQtKey, Qt::KeyboardModifiers AModifiers)
    {
        QKeyEvent press(QEvent::KeyPress, AQtKey, AModifiers);
        QCoreApplication::sendEvent(Form->GetScorePanel(), &press);
        QKeyEvent release(QEvent::KeyRelease, AQtKey, AModifiers);
        QCoreApplication::sendEvent(Form->GetScorePanel(), &release);
    }
    // The note-ons sent, as (time, channel, note).
    std::vector<std::array<int64_t, 3>> NoteOns() const
    {
        std::vector<std::array<int64_t, 3>> ons;
        for (const TRecordedMidiMessage& m : Device.Log)
            if (m.Bytes.size() == 3 && (m.Bytes[0] & 0xF0) == 0x90 && m.Bytes[2] > 1)
                ons.push_back({m.AtMs, m.Bytes[0] & 0x0F, m.Bytes[1]});
        return ons;
    }
    // The time of the first message AMessage, -1 when none was sent.
    int64_t SentAt(const TBytes& AMessage) const
    {
        for (const TRecordedMidiMessage& m : Device.Log)
            if (m.Bytes == AMessage)
                return m.AtMs;
        return -1;
    }
};

TEST_F(TMainWindowPlayTest, TypedNotesSoundInTheStoredVoiceUntilTheirHoldHasPassed)
{
    Start();
    ASSERT_NE(GlobalMelody(), nullptr);
    ASSERT_EQ(GlobalMelodyDriver(), GlobalMelody());
    Device.Log.clear();
    for (const auto& [key, note] : {std::pair{Qt::Key_1, 60}, std::pair{Qt::Key_2, 62}}) {
        SCOPED_TRACE(note);
        const uint8_t n = static_cast<uint8_t>(note);
        const int64_t released = TypeKey(key);
        const int64_t on = SentAt({0x90, n, 100});
        ASSERT_GE(on, 0);
        EXPECT_EQ(SentAt({0x80, n, 64}), -1) << "the release comes before the hold has passed";
        ASSERT_TRUE(QTest::qWaitFor([&] { return SentAt({0x80, n, 64}) >= 0; }, 2000));
        EXPECT_GE(SentAt({0x80, n, 64}), released);
        // More than two preview ticks of 50 ms (a timer tick may come a
        // millisecond early).
        EXPECT_GE(SentAt({0x80, n, 64}) - on, 95);
    }
    EXPECT_EQ(Device.ShortMessages(), (std::vector<TBytes>{{0xC0, 19, 0},
                                                           {0x90, 60, 100},
                                                           {0x80, 60, 64},
                                                           {0xC0, 19, 0},
                                                           {0x90, 62, 100},
                                                           {0x80, 62, 64}}));
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("12")));

    GetApplicationOptions().Play.bSoundAfterInsertSingleNote = false;
    Device.Log.clear();
    TypeKey(Qt::Key_1);
    TypeKey(Qt::Key_2);
    QTest::qWait(200);
    EXPECT_TRUE(Device.Log.empty());
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("1212")));

    Form.reset();
    EXPECT_EQ(GlobalMelody(), nullptr);
    EXPECT_EQ(GlobalMelodyDriver(), nullptr);
}

TEST_F(TMainWindowPlayTest, AnOutputThatDoesNotOpenIsToldOnceAndTheEditorTypesOnInSilence)
{
    Device.OpenResult = MMSYSERR_ALLOCATED;
    WriteOptionsFile();
    ASSERT_TRUE(Create());
    EXPECT_EQ(User.Calls.filter(QStringLiteral("MIDI设备被占用.")).size(), 1);
    Form->show();
    Form->FormActivate();
    Device.Log.clear();
    TypeKey(Qt::Key_5);
    QTest::qWait(200);
    EXPECT_TRUE(Device.Log.empty());
    EXPECT_TRUE(Doc().GetLinesText().contains(u'5'));
    EXPECT_EQ(User.Calls.filter(QStringLiteral("MIDI设备被占用.")).size(), 1);
}

TEST_F(TMainWindowPlayTest, CtrlPPlaysEveryPartOfTheSongAndEscStopsIt)
{
    // Two parts of one system, quarters at 120 (500 ms each): part 0 plays
    // 1 2 3 4 5 6, part 1 plays 5 under each pair.
    TBracedScore score("3/4 1 2 3 | 4 5 6 |] $ 5- 5 | 5- 5 |] $");
    const QString path = PathOf(QStringLiteral("parts.nvxabc"));
    ASSERT_TRUE(ABCDocument_Save(path, score.Doc({score.Brace(0, 0, 1)})));
    GetApplicationOptions().MakeBufferOptions.Metronome.bEnable = false;
    GetApplicationOptions().Play.bHideAuxInfoWhenPlay = true;
    CommandLine = {path};
    Start();
    ASSERT_TRUE(Model().SectionInfo_SongIsMultiPart(0));
    Form->Operation_SetAuxInfoVisibleToDefault();
    Device.Log.clear();

    PressKey(Qt::Key_P, Qt::ControlModifier);
    const int64_t started = Clock().NowMs();
    EXPECT_TRUE(Form->IsPlaying());
    EXPECT_FALSE(Form->AuxInfoIsShowed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return NoteOns().size() >= 6; }, 5000));
    // Part 0 on channel 0, part 1 on channel 1, each on its beat counted from
    // the first note: within the 5 ms tick and the time the GUI thread takes
    // (generous for sanitizers). The song starts soon after the key, how
    // soon depending on the load of the machine: a loaded sanitizer build
    // has taken over 400 ms, while a start a second late is a fault.
    const std::vector<std::array<int64_t, 3>> ons = NoteOns();
    EXPECT_LT(ons[0][0] - started, 1000);
    const std::vector<std::array<int64_t, 2>> expected{{0, 0}, {0, 1}, {500, 0}, {1000, 0}, {1000, 1}, {1500, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ons[i][1], expected[i][1]);
        EXPECT_NEAR(double(ons[i][0] - ons[0][0]), double(expected[i][0]), 80.0);
    }

    PressKey(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(Form->IsPlaying());
    EXPECT_TRUE(Form->AuxInfoIsShowed());
    // Nothing is left sounding: every note switched on was switched off.
    int32_t sounding = 0;
    for (const TRecordedMidiMessage& m : Device.Log)
        if (m.Bytes.size() == 3 && (m.Bytes[0] & 0xE0) == 0x80 && m.Bytes[2] > 1)
            sounding += (m.Bytes[0] & 0xF0) == 0x90 ? 1 : -1;
    EXPECT_LE(sounding, 0);
    Device.Log.clear();
    QTest::qWait(600);
    EXPECT_TRUE(NoteOns().empty());

    // Ctrl+F9 plays too, a second play command stops the song, and the
    // context menu's item plays.
    PressKey(Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(Form->IsPlaying());
    PressKey(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(Form->IsPlaying());
    EXPECT_TRUE(Form->AuxInfoIsShowed());
    QAction* item = Form->findChild<QAction*>(QStringLiteral("mnuPopStandard_Play"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(Form->IsPlaying());
    // The toolbar's play button stops it again and is let go.
    QAction* button = Form->findChild<QAction*>(QStringLiteral("tbtnPlay"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    EXPECT_FALSE(Form->IsPlaying());
    EXPECT_FALSE(button->isChecked());
    item->trigger();
    ASSERT_TRUE(Form->IsPlaying());
    // The end of the song brings the window back by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->IsPlaying(); }, 8000));
    QTest::qWait(50);
    EXPECT_TRUE(Form->AuxInfoIsShowed());
}

} // namespace

namespace {

TEST_F(TMainWindowPlayTest, TheToolsMenuOpensTheChecksWithTheMainWindowsTests)
{
    Start();
    for (const char* name : {"mnuCheckMidiOutDevice", "mnuCheckRecording"}) {
        SCOPED_TRACE(name);
        QAction* item = Form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        User.Calls.clear();
        item->trigger();
        ASSERT_EQ(User.Calls.size(), 1);
        EXPECT_TRUE(User.Calls[0].startsWith(QStringLiteral("Dialog CheckM")));
        // The window's "open MIDI file" button reaches the main window's test.
        ASSERT_TRUE(User.LastDiagnosticActions.TestMidiFile);
        User.LastDiagnosticActions.TestMidiFile();
        EXPECT_TRUE(User.Calls.last().contains(QStringLiteral("文件不存在：")));
    }
}

} // namespace
