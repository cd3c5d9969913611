// The note-entry window played with real key events on a fake clock: the
// metronome ticks by hand, the melody driver sends to the recording MIDI
// output. A melody tapped and played comes back as text; what sounds on
// which channel; the meter keys and the meter prefix; stopping by losing
// activation; and no key is taken once the window is gone.
#include "../shell/MainWindowTestSupport.h"

#include "DialogTestSupport.h"
#include "ManualMetronomeTicks.h"
#include "MyUtils.Melody.h"
#include "RecordingMidiOut.h"
#include "frmSpeedEntryByPlay.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTest>

namespace {

using TBytes = std::vector<uint8_t>;

// The metronome ticking by hand on a fake clock and the melody driver on
// the recording MIDI output, for the scope's life.
struct TPlayingScope {
    TManualMetronomeScope Clock;
    TRecordingMidiPlatform Device;

    TPlayingScope()
    {
        SetGlobalMelody(std::make_unique<TNvx4Melody>(false));
        GlobalMelody()->GetPreviewTimer().stop();
    }
    ~TPlayingScope() { SetGlobalMelody(nullptr); }

    // The note-on and program messages sent, in order.
    TBytes NoteOnsAndPrograms() const
    {
        TBytes bytes;
        for (const TBytes& m : Device.ShortMessages())
            if ((m[0] & 0xF0) == 0xC0 || ((m[0] & 0xF0) == 0x90 && m[2] > 0))
                bytes.insert(bytes.end(), m.begin(), m.end());
        return bytes;
    }
    // Four beats 500 ms apart, each tapped on the space bar, with keypad 1,
    // 2 and 3 held for a quarter of a second on the first three.
    void PlayFourBeats(QWidget& AWindow)
    {
        const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
        for (int beat = 0; beat < 4; ++beat) {
            QTest::keyClick(&AWindow, Qt::Key_Space);
            if (beat < 3)
                QTest::keyPress(&AWindow, keys[beat], Qt::KeypadModifier);
            Clock.Run(250);
            if (beat < 3)
                QTest::keyRelease(&AWindow, keys[beat], Qt::KeypadModifier);
            Clock.Run(250);
        }
    }
};

// The window active, so its keyboard takes the keys.
void ActivateEntry(QDialog& ADialog)
{
    ADialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ADialog, 1000));
}

class SpeedEntryByPlayTest : public TDialogTest {
protected:
    TPlayingScope Playing;
    TManualMetronomeScope& Clock = Playing.Clock;
    TRecordingMidiPlatform& Device = Playing.Device;

    static void Activate(QDialog& ADialog) { ActivateEntry(ADialog); }
    void PlayFourBeats(QDialog& ADialog) { Playing.PlayFourBeats(ADialog); }
    TBytes NoteOnsAndPrograms() const { return Playing.NoteOnsAndPrograms(); }
};

TEST_F(SpeedEntryByPlayTest, ATappedMelodyComesBackAsTextAndSoundsOnlyWithSound)
{
    TrecNvx4Info_SpeedEntryByPlay info;
    info.SetToDefault();
    Runner.Then(QStringLiteral("TNvx4FormSpeedEntryByPlay"), [this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("SpeedEntry"));
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgMeter")->GetItemIndex(), 2);
        Activate(d);
        Device.Log.clear();
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_TRUE(Child<QPushButton>(d, "sbtnStart")->isChecked());
        EXPECT_FALSE(Child<QPushButton>(d, "btnExit")->isEnabled());
        PlayFourBeats(d);
        QTest::keyClick(&d, Qt::Key_Q);  // the left hand, never in the text
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(Child<QPushButton>(d, "sbtnStart")->isChecked());
        EXPECT_TRUE(Child<QPushButton>(d, "btnExit")->isEnabled());
        EXPECT_EQ(Child<QLabel>(d, "lblABCText")->text(), QStringLiteral("1  2  3-  |  "));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        EXPECT_TRUE(NoteOnsAndPrograms().empty());

        // With Sound the right hand plays on channel 0, the left on 1; Tab
        // switches between the piano and the other voice.
        Child<QCheckBox>(d, "cbSound")->setChecked(true);
        QTest::keyClick(&d, Qt::Key_Tab);
        QTest::keyClick(&d, Qt::Key_5, Qt::KeypadModifier);
        QTest::keyClick(&d, Qt::Key_Z);
        QTest::keyClick(&d, Qt::Key_Left);  // a rest: silent
        QTest::keyClick(&d, Qt::Key_Tab);
        EXPECT_EQ(NoteOnsAndPrograms(), (TBytes{0xC0, 0, 0, 0x90, 67, 100, 0x91, 36, 100, 0xC0, 68, 0}));
    }, TModalEnd::Esc);
    EXPECT_TRUE(GetDialogProvider().ShowFormSpeedEntryByPlay(info));
    EXPECT_EQ(info.ABCText, QStringLiteral("1  2  3-  |  "));
    EXPECT_EQ(info.Meter, TrecNvx4Meter::Create(4, 4));
}

TEST_F(SpeedEntryByPlayTest, NothingPlayedGivesNoTextAndAnOddMeterOpensAs44)
{
    TrecNvx4Info_SpeedEntryByPlay info;
    info.Meter = TrecNvx4Meter::Create(5, 4);
    info.bHalfBeatPerTap = true;
    info.Resoluation = TResolutionMode::rm16th;
    Runner.ThenButton(QStringLiteral("TNvx4FormSpeedEntryByPlay"), [](QDialog& d) {
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgMeter")->GetItemIndex(), 2);
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgBeatsPerTap")->GetItemIndex(), 1);
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgResolution")->GetItemIndex(), 2);
        Activate(d);
        QTest::keyClick(&d, Qt::Key_Return);
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_TRUE(Child<QLabel>(d, "lblABCText")->text().isEmpty());
    }, QStringLiteral("EXIT"));
    EXPECT_TRUE(GetDialogProvider().ShowFormSpeedEntryByPlay(info));
    EXPECT_TRUE(info.ABCText.isEmpty());
    EXPECT_EQ(info.Meter, TrecNvx4Meter::Create(4, 4));
    EXPECT_TRUE(info.bHalfBeatPerTap);
    EXPECT_EQ(info.Resoluation, TResolutionMode::rm16th);
}

TEST_F(SpeedEntryByPlayTest, ADigitKeyChoosesTheMeterAndAnotherMeterLeadsTheText)
{
    TrecNvx4Info_SpeedEntryByPlay info;
    info.SetToDefault();
    Runner.Then(QStringLiteral("TNvx4FormSpeedEntryByPlay"), [this](QDialog& d) {
        Activate(d);
        QTest::keyClick(&d, Qt::Key_3);
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgMeter")->GetItemIndex(), 1);
        QTest::keyClick(&d, Qt::Key_F12);
        PlayFourBeats(d);
        QTest::keyClick(&d, Qt::Key_F12);
    }, TModalEnd::Esc);
    EXPECT_TRUE(GetDialogProvider().ShowFormSpeedEntryByPlay(info));
    EXPECT_EQ(info.ABCText, QStringLiteral(" 3/4 1  2  (3  |  3)  "));
    EXPECT_EQ(info.Meter, TrecNvx4Meter::Create(3, 4));
}

TEST_F(SpeedEntryByPlayTest, LosingActivationStopsTheRecordingAndNoKeyIsTakenAfterTheWindowCloses)
{
    QLineEdit other;
    TrecNvx4Info_SpeedEntryByPlay info;
    info.SetToDefault();
    Runner.Then(QStringLiteral("TNvx4FormSpeedEntryByPlay"), [this, &other](QDialog& d) {
        Activate(d);
        QTest::keyClick(&d, Qt::Key_Return);
        PlayFourBeats(d);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 1000));
        EXPECT_FALSE(Child<QPushButton>(d, "sbtnStart")->isChecked());
        EXPECT_EQ(Child<QLabel>(d, "lblABCText")->text(), QStringLiteral("1  2  3-  |  "));
        QTest::keyClick(&other, Qt::Key_A);
        EXPECT_EQ(other.text(), QStringLiteral("a"));
        Activate(d);
    }, TModalEnd::CloseBox);
    EXPECT_FALSE(GetDialogProvider().ShowFormSpeedEntryByPlay(info));
    EXPECT_TRUE(info.ABCText.isEmpty());
    QTest::keyClick(&other, Qt::Key_B);
    EXPECT_EQ(other.text(), QStringLiteral("ab"));
}

TEST_F(SpeedEntryByPlayTest, HelpEndsWithTheSoundLine)
{
    Runner
        .Then(QStringLiteral("TNvx4FormSpeedEntryByPlay"),
              [](QDialog& d) {
                  Child<QPushButton>(d, "sbtnHelp")->click();
                  d.done(mrCancel);
              },
              TModalEnd::None)
        .Then(QStringLiteral("MessageBox"), nullptr);
    TrecNvx4Info_SpeedEntryByPlay info;
    EXPECT_FALSE(GetDialogProvider().ShowFormSpeedEntryByPlay(info));
    ASSERT_EQ(Runner.Log.size(), 2);
    EXPECT_TRUE(Runner.Log[1].contains(QStringLiteral("| SpeedEntry功能简要说明：\n1. ")));
    EXPECT_TRUE(Runner.Log[1].endsWith(
        QStringLiteral("\n8. 默认是无声的！勾选“Sound”即可发音(注意：发音有延迟，将会严重影响演奏).")));
}

// ---------------------------------------------------------------- in the program

class SpeedEntryEndToEndTest : public TMainWindowTest {
protected:
    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;
    TPlayingScope Playing;
};

TEST_F(SpeedEntryEndToEndTest, APlayedMelodyIsInsertedAtTheCaretAsOneEdit)
{
    StartOnDocument("1 2 3 4 |");
    Form->LocateCaret(4);
    const QString original = Doc().GetLinesText();
    QAction* item = Form->GetAction(QStringLiteral("mnuSpeedEntry"));

    // Enter twice without playing: nothing.
    Runner.Then(QStringLiteral("TNvx4FormSpeedEntryByPlay"), [](QDialog& d) {
        ActivateEntry(d);
        Child<TQkRadioGroup>(d, "rdgResolution")->GetButton(2)->click();
        QTest::keyClick(&d, Qt::Key_Return);
        QTest::keyClick(&d, Qt::Key_Return);
    }, TModalEnd::Esc);
    item->trigger();
    EXPECT_EQ(Doc().GetLinesText(), original);

    // The grid chosen last time comes back.
    Runner.Then(QStringLiteral("TNvx4FormSpeedEntryByPlay"), [this](QDialog& d) {
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgResolution")->GetItemIndex(), 2);
        Child<TQkRadioGroup>(d, "rdgResolution")->GetButton(0)->click();
        ActivateEntry(d);
        QTest::keyClick(&d, Qt::Key_Return);
        Playing.PlayFourBeats(d);
        QTest::keyClick(&d, Qt::Key_Return);
    }, TModalEnd::Esc);
    item->trigger();
    const QString played = Doc().GetLinesText();
    EXPECT_TRUE(played.contains(QStringLiteral("| 1  2  3-  |"))) << played.toStdString();

    Form->GetEditor()->Operation_Undo();
    EXPECT_EQ(Doc().GetLinesText(), original);
}

} // namespace
