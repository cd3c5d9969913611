// The find-key-and-tempo window driven by the scripted runner: the hit test
// of the keyboard picture, note names, the degree keys F1..F7 naming the key
// of the last note clicked, taps on a fake clock, the sounded preview notes
// and the two buttons that write into the title at once.

#include "DialogTestSupport.h"
#include "FakeClock.h"
#include "MyUtils.Melody.h"
#include "RecordingMidiOut.h"
#include "frmNvx4CalcKeyAndTempo.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

namespace {

using TForm = TNvx4FormCalcKeyAndTempo;

class CalcKeyAndTempoTest : public TDialogTest {
protected:
    CalcKeyAndTempoTest()
    {
        SetGlobalMelody(std::make_unique<TNvx4Melody>(false));
        GlobalMelody()->GetPreviewTimer().stop();
    }
    ~CalcKeyAndTempoTest() override { SetGlobalMelody(nullptr); }

    // The note-on messages sent: note and velocity on their channel.
    std::vector<std::vector<uint8_t>> NoteOns() const
    {
        std::vector<std::vector<uint8_t>> ons;
        for (const std::vector<uint8_t>& m : Device.ShortMessages())
            if ((m[0] & 0xF0) == 0x90 && m[2] > 0)
                ons.push_back(m);
        return ons;
    }

    TFakeClockScope FakeClock;
    TRecordingMidiPlatform Device;
    // What the insert buttons were asked to write.
    std::vector<int32_t> Keys;
    std::vector<float> Tempos;

    TrecNvx4FormInfo_CalcKeyAndTempo Info()
    {
        TrecNvx4FormInfo_CalcKeyAndTempo info;
        info.OnChangeKey = [this](int32_t AKey) { Keys.push_back(AKey); return true; };
        info.OnChangeTempo = [this](float ATempo) { Tempos.push_back(ATempo); return true; };
        return info;
    }
    // Runs AAction on the live window, which then closes with OK.
    bool Show(const std::function<void(TForm&)>& AAction)
    {
        TrecNvx4FormInfo_CalcKeyAndTempo info = Info();
        Runner.ThenButton(QStringLiteral("TNvx4FormCalcKeyAndTempo"),
                          [&AAction](QDialog& d) { AAction(static_cast<TForm&>(d)); }, QStringLiteral("确定"));
        return GetDialogProvider().ShowFormCalcKeyAndTempo(info);
    }
    void Tap(TForm& AForm, int64_t AAfterMs)
    {
        FakeClock.Clock().Advance(AAfterMs);
        AForm.TapTempo();
    }
};

QString LabelOf(QDialog& AWindow, const char* AName) { return Child<QLabel>(AWindow, AName)->text(); }

void ClickKey(TForm& AForm, int32_t AKeyIndex)
{
    // The middle of a white key's lower half.
    static const int32_t whiteOf[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    const int32_t white = (AKeyIndex / 12) * 7 + whiteOf[AKeyIndex % 12];
    const QPoint pt(white * TForm::WhiteKeyWidth + 12, 90);
    auto* keyboard = Child<TQkPreviewImage>(AForm, "imgKeyboard");
    QTest::mousePress(keyboard, Qt::LeftButton, {}, pt);
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, pt);
}

} // namespace

TEST_F(CalcKeyAndTempoTest, TheHitTestFollowsItsEightRules)
{
    struct TCase {
        int X, Y, Index;
    };
    const TCase cases[] = {
        {20, 50, 1},  {20, 80, 0},  {30, 50, 2},  {18, 50, 0},   {19, 50, 1},  {27, 69, 1},  {27, 70, 2},
        {60, 50, 4},  {50, 50, 3},  {92, 50, 6},  {110, 50, 7},  {100, 50, 6}, {140, 50, 10}, {122, 50, 8},
        {160, 50, 11}, {148, 50, 10}, {150, 50, 11}, {168 + 20, 50, 13}, {-1, 50, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TForm::KeyIndexFromPoint(c.X, c.Y), c.Index) << c.X << "," << c.Y;
}

TEST_F(CalcKeyAndTempoTest, NoteNamesTakeTheirOctaveGroup)
{
    EXPECT_EQ(TForm::GetNoteName(60), QStringLiteral("C (小字一组)"));
    EXPECT_EQ(TForm::GetNoteName(55), QStringLiteral("G (小字组)"));
    EXPECT_EQ(TForm::GetNoteName(1), QStringLiteral("bD(#C) (大字三组)"));
    EXPECT_EQ(TForm::GetNoteName(96), QStringLiteral("C ()"));
    EXPECT_EQ(TForm::GetNoteName(128), QString());
    EXPECT_EQ(TForm::GetNoteName(-1), QString());
}

TEST_F(CalcKeyAndTempoTest, FourTapsHalfASecondApartAre120)
{
    EXPECT_TRUE(Show([this](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("测调和测速"));
        EXPECT_EQ(LabelOf(f, "lblTempo"), QStringLiteral("速度(拍/分): ---"));
        Tap(f, 0);
        EXPECT_EQ(LabelOf(f, "lblTempo"), QStringLiteral("速度(拍/分)：---"));
        for (int i = 0; i < 3; ++i)
            Tap(f, 500);
        EXPECT_EQ(LabelOf(f, "lblTempo"), QStringLiteral("速度(拍/分)：120.0"));
        EXPECT_EQ(f.GetTempoAverage(), 120.0f);
    }));
}

TEST_F(CalcKeyAndTempoTest, TapsTooCloseOrTooFarRestartTheSeries)
{
    for (const int64_t gap : {200, 2000, 150, 5000}) {
        SCOPED_TRACE(gap);
        EXPECT_TRUE(Show([this, gap](TForm& f) {
            Tap(f, 0);
            Tap(f, 500);
            Tap(f, 500);
            EXPECT_EQ(LabelOf(f, "lblTempo"), QStringLiteral("速度(拍/分)：120.0"));
            Tap(f, gap);
            EXPECT_EQ(LabelOf(f, "lblTempo"), QStringLiteral("速度(拍/分)：---"));
            EXPECT_EQ(f.GetTempoAverage(), 0.0f);
            // The series starts again at that tap.
            Tap(f, 400);
            EXPECT_EQ(LabelOf(f, "lblTempo"), QStringLiteral("速度(拍/分)：150.0"));
        }));
    }
    // Uneven taps: the mean interval of the series in whole milliseconds.
    EXPECT_TRUE(Show([this](TForm& f) {
        Tap(f, 0);
        Tap(f, 500);
        Tap(f, 700);  // 1.4 times the last: not smoothed, still in the series
        EXPECT_EQ(LabelOf(f, "lblTempo"), QStringLiteral("速度(拍/分)：100.0"));
    }));
}

TEST_F(CalcKeyAndTempoTest, DegreeKeysNameTheKeyOfTheLastClickedNote)
{
    struct TCase {
        int32_t KeyIndex;
        int32_t Degree;
        int32_t Transpose;
        const char* Label;
    };
    const TCase cases[] = {
        // G as 5 is C major: the position stays 0, no change to show.
        {7, 5, 0, "移调：0(C)"},
        {7, 1, 7, "移调：7 --> G"},
        {4, 3, 0, "移调：0(C)"},
        {2, 1, 2, "移调：2 --> D"},
        // C as 2 is the key of bB, ten semitones up (the keyboard's notes are never below 0).
        {0, 2, 10, "移调：10 --> bB(#A)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_TRUE(Show([&c](TForm& f) {
            ClickKey(f, c.KeyIndex);
            f.NameDegree(c.Degree);
            EXPECT_EQ(f.GetTranspose(), c.Transpose);
            EXPECT_EQ(Child<QSlider>(f, "trkTranspose")->value(), c.Transpose);
            EXPECT_EQ(LabelOf(f, "lblTranspose"), QString::fromUtf8(c.Label));
        }));
    }
    // Nothing before a note was clicked.
    EXPECT_TRUE(Show([](TForm& f) {
        f.NameDegree(1);
        EXPECT_EQ(f.GetTranspose(), 0);
        EXPECT_EQ(LabelOf(f, "lblTranspose"), QStringLiteral("移调：0(C)"));
    }));
}

TEST_F(CalcKeyAndTempoTest, ClickedKeysSoundTransposedAndShowTheirName)
{
    EXPECT_TRUE(Show([](TForm& f) {
        Child<QSlider>(f, "trkTranspose")->setValue(2);
        auto* keyboard = Child<TQkPreviewImage>(f, "imgKeyboard");
        const QImage before = keyboard->GetImage();
        QTest::mousePress(keyboard, Qt::LeftButton, {}, QPoint(20, 50));  // C#
        EXPECT_EQ(LabelOf(f, "lblNoteName"), QStringLiteral("音名：bE(#D) (小字组)"));
        EXPECT_EQ(keyboard->GetImage().pixel(24, 30) & 0xFFFFFF, 0xFFFF00u);  // the yellow mark
        QTest::mouseRelease(keyboard, Qt::LeftButton, {}, QPoint(20, 50));
        EXPECT_EQ(LabelOf(f, "lblNoteName"), QStringLiteral("音名：---"));
        EXPECT_EQ(keyboard->GetImage(), before);
    }));
    ASSERT_EQ(NoteOns().size(), 1u);
    EXPECT_EQ(NoteOns()[0], (std::vector<uint8_t>{0x90, 1 + 2 + 48, 100}));
}

TEST_F(CalcKeyAndTempoTest, TheInsertButtonsWriteAtOnceAndATempoOfNoneWritesNothing)
{
    EXPECT_TRUE(Show([this](TForm& f) {
        ButtonByCaption(f, QStringLiteral("设置速度"))->click();
        EXPECT_TRUE(Tempos.empty());
        ClickKey(f, 7);
        f.NameDegree(1);
        ButtonByCaption(f, QStringLiteral("设置调号"))->click();
        EXPECT_EQ(Keys, std::vector<int32_t>{7});
        Tap(f, 0);
        Tap(f, 500);
        ButtonByCaption(f, QStringLiteral("设置速度"))->click();
        EXPECT_EQ(Tempos, std::vector<float>{120.0f});
        ButtonByCaption(f, QStringLiteral("复归移调"))->click();
        EXPECT_EQ(f.GetTranspose(), 0);
    }));
}

TEST_F(CalcKeyAndTempoTest, TheKeyboardObjectLivesOnlyWhileTheWindowIsActive)
{
    TrecNvx4FormInfo_CalcKeyAndTempo info = Info();
    Runner.Then(QStringLiteral("TNvx4FormCalcKeyAndTempo"), [](QDialog& d) {
        auto& f = static_cast<TForm&>(d);
        EXPECT_FALSE(f.GetLumetoKeyEnabled());
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 1000));
        EXPECT_TRUE(f.GetLumetoKeyEnabled());
        // The arrows step the transposition; the main Enter closes with OK.
        QTest::keyClick(&d, Qt::Key_Up);
        QTest::keyClick(&d, Qt::Key_Up);
        QTest::keyClick(&d, Qt::Key_Left);
        EXPECT_EQ(f.GetTranspose(), 1);
        QTest::keyClick(&d, Qt::Key_F8);
        EXPECT_EQ(f.GetTranspose(), 0);
        QTest::keyClick(&d, Qt::Key_Return);
    }, TModalEnd::None);
    EXPECT_TRUE(GetDialogProvider().ShowFormCalcKeyAndTempo(info));
    // Gone with the window: keys reach the windows again.
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 1000));
    QTest::keyClick(&other, Qt::Key_A);
    EXPECT_EQ(other.text(), QStringLiteral("a"));
}
