// The main window with the program's shell services on the recording MIDI
// platform: typed notes sound in the part's stored voice until their hold
// has passed, the option silences them, and a machine whose output does not
// open is told once and edits on in silence.
#include "MainWindowTestSupport.h"
#include "MyUtils.Melody.h"
#include "Nvx4.Shell.ProgramServices.h"
#include "RecordingMidiOut.h"

#include <QTest>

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

} // namespace
