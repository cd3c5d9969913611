// The play window over the main window on the recording MIDI platform:
// Space plays and pauses, the position keys move only a running play, Enter
// plays from the caret, the speed keys stop at their limits, closing stops
// everything, the favourites file is cleaned and a bad one falls back to
// the default list, and Ctrl+P opens the window that drives a real play.
#include "../shell/MainWindowTestSupport.h"
#include "MyUtils.Melody.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Shell.ProgramServices.h"
#include "QkMetronome.h"
#include "RecordingMidiOut.h"
#include "ScriptedModalRunner.h"
#include "frmPlay.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

// Four quarters a measure at 120: two seconds a measure.
QByteArray Measures(int ACount)
{
    QByteArray voice;
    for (int i = 0; i < ACount; ++i)
        voice += "1 2 3 4 | ";
    return voice;
}

class TPlayWindowTest : public TMainWindowTest {
protected:
    TRecordingMidiPlatform Device;
    TNvx4ProgramShellServices Services{ShowFormPlay};
    TNvx4ShellServicesScope ServicesScope{Services};

    TPlayWindowTest()
    {
        GetApplicationOptions().Play.bUseDirectMusic = false;
        GetApplicationOptions().MakeBufferOptions.Metronome.bEnable = false;
        GetReferences().PlayWindowPos = {};
    }
    ~TPlayWindowTest() override
    {
        Window.reset();
        Form.reset();
    }

    // The main window on a song of AMeasures measures and the play window over it, shown.
    void OpenOn(int AMeasures)
    {
        StartOnDocument(Measures(AMeasures).constData());
        ASSERT_NE(GlobalMelody(), nullptr);
        Window = std::make_unique<TNvx4FormPlay>(*Form);
        Window->show();
    }
    void Press(int AQtKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QTest::keyClick(Window.get(), static_cast<Qt::Key>(AQtKey), AModifiers);
    }
    float Elapsed() const { return GlobalMelody()->GetMidiPlay()->GetCurrTimeEscapedWhenPlayOn_Single(); }
    // The basic index of the n-th note (from 0) of the document.
    int32_t NthNote(int32_t N)
    {
        for (int32_t i = 0; i < Model().Basic_GetCount(); ++i)
            if (Model().Basic_IsNote(i) && N-- == 0)
                return i;
        return -1;
    }

    // Nothing sounds on any channel, and every channel had its volume set
    // back as after a play.
    void ExpectSilencedAndReset() const
    {
        for (int ch = 0; ch < 16; ++ch) {
            SCOPED_TRACE(ch);
            for (int32_t note : MidiOutStatus().PlayingNotes[ch])
                EXPECT_LT(note, 0);
            bool bReset = false;
            for (const std::vector<uint8_t>& m : Device.ShortMessages())
                bReset |= m[0] == (0xB0 | ch) && m[1] == 7;
            EXPECT_TRUE(bReset);
        }
    }
    // The pitches of the note-ons sent, in order.
    std::vector<int32_t> NoteOnPitches() const
    {
        std::vector<int32_t> pitches;
        for (const std::vector<uint8_t>& m : Device.ShortMessages())
            if ((m[0] & 0xF0) == 0x90 && m[2] > 1)
                pitches.push_back(m[1]);
        return pitches;
    }

    std::unique_ptr<TNvx4FormPlay> Window;
};

TEST_F(TPlayWindowTest, SpacePlaysAndPausesAndAPausedPlayIgnoresTheJumps)
{
    OpenOn(4);
    Press(Qt::Key_Space);
    ASSERT_TRUE(Window->IsPlaying());
    EXPECT_FALSE(Window->IsPaused());
    EXPECT_TRUE(Window->findChild<QGroupBox*>(QStringLiteral("gbPos"))->isEnabled());
    EXPECT_FALSE(Window->findChild<QGroupBox*>(QStringLiteral("gbVoice"))->isEnabled());
    QTest::qWait(300);

    Press(Qt::Key_Space);
    EXPECT_TRUE(Window->IsPaused());
    EXPECT_FALSE(Window->findChild<QGroupBox*>(QStringLiteral("gbPos"))->isEnabled());
    const float before = Elapsed();
    Press(Qt::Key_Right);
    QTest::qWait(50);
    EXPECT_EQ(Elapsed(), before);

    // A third Space resumes, and Right moves on again.
    Press(Qt::Key_Space);
    EXPECT_FALSE(Window->IsPaused());
    Press(Qt::Key_Right);
    QTest::qWait(30);
    EXPECT_GE(Elapsed(), before + 900);
}

TEST_F(TPlayWindowTest, EndJumpsTenSecondsBeforeTheEndOnlyWhenThatIsNotBeforeTheStart)
{
    // 8 s: no jump; 30 s: to 20 s.
    OpenOn(4);
    Press(Qt::Key_Space);
    QTest::qWait(50);
    Press(Qt::Key_End);
    QTest::qWait(50);
    EXPECT_LT(Elapsed(), 1000);
    Press(Qt::Key_Escape);
    ASSERT_FALSE(Window->IsPlaying());

    WriteDoc(PathOf(QStringLiteral("long.nvxabc")), Measures(15).constData());
    ASSERT_TRUE(Form->Operation_OpenFile(PathOf(QStringLiteral("long.nvxabc"))));
    Window = std::make_unique<TNvx4FormPlay>(*Form);
    Window->show();
    Press(Qt::Key_Space);
    QTest::qWait(50);
    Press(Qt::Key_End);
    QTest::qWait(50);
    const float total = GlobalMelody()->GetMidiBuffer().GetTotalTime();
    EXPECT_NEAR(total, 30000, 100);
    EXPECT_GE(Elapsed(), total - 10000);
    EXPECT_LT(Elapsed(), total - 9000);
    // Home goes back to the start, Down moves on by ten seconds.
    Press(Qt::Key_Home);
    QTest::qWait(30);
    EXPECT_LT(Elapsed(), 500);
    Press(Qt::Key_Down);
    QTest::qWait(30);
    EXPECT_GE(Elapsed(), 10000);
    const QString pos = Window->findChild<QLabel*>(QStringLiteral("lblPos"))->text();
    EXPECT_TRUE(pos.startsWith(QStringLiteral("位置：")) && pos.endsWith(QStringLiteral(" / 29.9秒"))) << pos.toStdString();
}

TEST_F(TPlayWindowTest, EnterRestartsFromTheCaretNoteFiveMillisecondsEarly)
{
    OpenOn(4);
    Press(Qt::Key_Space);
    QTest::qWait(100);
    // The fifth quarter starts at 2 s.
    Form->LocateCaret(NthNote(4));
    Press(Qt::Key_Return);
    EXPECT_TRUE(Window->IsPlaying());
    EXPECT_FLOAT_EQ(Window->GetPlayFromCaretTarget(), 1995.0f);
    // The player starts on its own thread: on a busy machine its first
    // position may come later than a fixed wait.
    QTRY_VERIFY_WITH_TIMEOUT(Elapsed() >= 1995, 5000);
    EXPECT_LT(Elapsed(), 2500);
}

TEST_F(TPlayWindowTest, TheSpeedStopsAtItsLimitsAndShowsTheTempoItGives)
{
    OpenOn(15);
    // Stopped: no metronome runs, so nothing changes.
    Press(Qt::Key_PageDown);
    EXPECT_FLOAT_EQ(Window->GetSpeedRatio(), 1.0f);
    Press(Qt::Key_Space);
    for (int i = 0; i < 20; ++i)
        Press(Qt::Key_PageDown);
    EXPECT_FLOAT_EQ(Window->GetSpeedRatio(), 0.3f);
    EXPECT_FLOAT_EQ(GlobalMetronome()->GetSpeedRatio(), 0.3f);
    EXPECT_EQ(Window->findChild<QLabel*>(QStringLiteral("lblSpeedRatio"))->text(), QStringLiteral("0.30 "));
    EXPECT_EQ(Window->findChild<QLabel*>(QStringLiteral("lblBPM"))->text(), QStringLiteral("36.0"));
    Press(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(Window->GetSpeedRatio(), 0.31f);
    for (int i = 0; i < 40; ++i)
        Press(Qt::Key_PageUp);
    EXPECT_FLOAT_EQ(Window->GetSpeedRatio(), 2.0f);

    // Leaving reports the changed ratio and the tempo it gave.
    Window->close();
    TrecFormInfo_Play info;
    Window->FillExitInfo(info);
    EXPECT_TRUE(info.bTempoRatioChanged);
    EXPECT_FLOAT_EQ(info.TempoWhenExitPlay, 240.0f);
}

TEST_F(TPlayWindowTest, ClosingWhilePlayingStopsAndSilencesEveryChannel)
{
    OpenOn(4);
    Press(Qt::Key_Space);
    QTest::qWait(200);
    Device.Log.clear();
    Window->close();
    EXPECT_FALSE(Form->IsPlaying());
    ExpectSilencedAndReset();
}

TEST_F(TPlayWindowTest, VoiceAndMetronomeChoicesAreStoredAndSavedAtOnce)
{
    OpenOn(4);
    auto* melody = Window->findChild<QComboBox*>(QStringLiteral("cbbMelodyVoice"));
    ASSERT_NE(melody, nullptr);
    ASSERT_EQ(melody->count(), VoiceGroup2Count + 1);
    melody->setCurrentIndex(2);
    emit melody->activated(2);
    EXPECT_EQ(GetApplicationOptions().MakeBufferOptions.InitVoice.GetVoiceGroup2_Melody_SingleChannel(), 2);
    auto* metronome = Window->findChild<QComboBox*>(QStringLiteral("cbbMetronome"));
    metronome->setCurrentIndex(2);
    emit metronome->activated(2);
    EXPECT_TRUE(GetApplicationOptions().MakeBufferOptions.Metronome.bEnable);
    EXPECT_TRUE(GetApplicationOptions().MakeBufferOptions.Metronome.bUseJazzForMetronome);
    EXPECT_FALSE(Window->IsBufferMade());
    // The options file holds the choices.
    TrecNvx4ApplicationOptions stored;
    stored.LoadFromFile();
    EXPECT_EQ(stored.MakeBufferOptions.InitVoice.GetVoiceGroup2_Melody_SingleChannel(), 2);
    EXPECT_TRUE(stored.MakeBufferOptions.Metronome.bUseJazzForMetronome);
    // Recording is not offered.
    EXPECT_FALSE(Window->findChild<QCheckBox*>(QStringLiteral("cbExportMp3Mp4"))->isEnabled());
}

// ---- Favourites ----

void WriteUtf16(const QString& APath, const QString& AText)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xFE", 2);
    file.write(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
}

TEST_F(TPlayWindowTest, TheFavouritesLoseDeletedFilesAndCaseDuplicatesAndAreRewritten)
{
    OpenOn(1);
    const QString a = PathOf(QStringLiteral("B.nvxabc"));
    const QString lowerA = PathOf(QStringLiteral("b.nvxabc"));
    WriteDoc(a, "1");
    WriteDoc(lowerA, "1");
    const QString text = PathOf(QStringLiteral("gone.nvxabc")) + "\r\n" + a + "\r\n" + lowerA + "\r\n" +
                         PathOf(QStringLiteral("a.txt")) + "\r\n";
    WriteUtf16(PathOf(QStringLiteral("FavortieSongs.txt")), text);
    EXPECT_EQ(FavoriteSongs_Load(), QStringList{a});

    // Adding the open song through the menu rewrites the cleaned list.
    QMenu* menu = Window->BuildFavoriteSongsMenu();
    ASSERT_GE(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions().at(4)->text(), QDir::toNativeSeparators(a));
    menu->actions().at(0)->trigger();
    const QByteArray bytes = ReadBytes(PathOf(QStringLiteral("FavortieSongs.txt")));
    const QString expected = a + "\r\n" + Form->GetFileNameOpened() + "\r\n";
    EXPECT_EQ(bytes, QByteArray("\xFF\xFE", 2) +
                         QByteArray(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2));
    // Deleting it takes it out again.
    Window->BuildFavoriteSongsMenu()->actions().at(1)->trigger();
    EXPECT_EQ(FavoriteSongs_Load(), QStringList{a});
}

TEST_F(TPlayWindowTest, AFavouritesFileThatCannotBeReadGivesTheDefaultList)
{
    OpenOn(1);
    // A demo song of the default list exists.
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("demo"))));
    const QString demo = DemoSongs_GetFileNameByName(QStringLiteral("铃儿响叮当"));
    ASSERT_FALSE(demo.isEmpty());
    WriteDoc(demo, "1");
    // A folder of the file's name cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("FavortieSongs.txt"))));
    EXPECT_EQ(FavoriteSongs_Load(), QStringList{demo});
    QMenu* menu = Window->BuildFavoriteSongsMenu();
    EXPECT_EQ(menu->actions().last()->text(), QDir::toNativeSeparators(demo));
}

// ---- Ctrl+P ----

TEST_F(TPlayWindowTest, CtrlPOpensTheWindowThatPlaysFollowsAndStopsTheSong)
{
    StartOnDocument(Measures(4).constData());
    Activate(Form.get());
    std::vector<int32_t> pitches;
    QString firstPos;
    TScriptedModalRunner runner;
    runner
        .Then(QStringLiteral("TNvx4FormPlay"),
              [&](QDialog& AWindow) {
                  Child<QToolButton>(AWindow, "sbtnPlay")->click();
                  auto* pos = Child<QLabel>(AWindow, "lblPos");
                  QTest::qWait(400);
                  firstPos = pos->text();
                  QTest::qWait(2600);
                  EXPECT_NE(pos->text(), firstPos);
                  pitches = NoteOnPitches();
                  Device.Log.clear();
              },
              TModalEnd::Esc)
        .Then(QStringLiteral("TNvx4FormPlay"), [](QDialog&) {}, TModalEnd::Esc);
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(Form->IsPlaying());
    // Three seconds of quarters at 120: the song's notes in order.
    ASSERT_GE(pitches.size(), 5u);
    const std::vector<int32_t> song{60, 62, 64, 65, 60, 62, 64};
    EXPECT_TRUE(std::equal(pitches.begin(), pitches.begin() + 5, song.begin()));
    ExpectSilencedAndReset();
}

} // namespace
