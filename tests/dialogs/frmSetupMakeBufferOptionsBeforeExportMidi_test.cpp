// The MIDI export's parameters window through the program's provider: each
// choice hands back the options it names, the detail button edits only the
// custom choice, and Cancel leaves the options as they were.
#include "DialogTestSupport.h"
#include "Nvx4.Basic.RawImage.h"
#include "frmSetupMakeBufferOptionsBeforeExportMidi.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// Opens the options window through the dialog provider and compares option records before and
// after. Each script is queued on Runner before the window is shown, because the provider's call
// comes back only once the window has closed. PlayOptions gives both tests the same starting
// record, and the call's result tells an accepted window from a cancelled one.
class TExportMidiOptionsTest : public TDialogTest {
protected:
    static TrecNvx5MakeBufferOptions PlayOptions()
    {
        TrecNvx5MakeBufferOptions options;
        options.VelocityForMelody = 80;
        options.Metronome.bWithPrepareBeat = true;
        return options;
    }
};

TEST_F(TExportMidiOptionsTest, EachChoiceHandsBackTheOptionsItNames)
{
    const TrecNvx5MakeBufferOptions play = PlayOptions();
    // Derived from the same start, so the score record differs from the play one only by what
    // SetupSomeParamsForMakeScore changes.
    TrecNvx5MakeBufferOptions score = play;
    score.SetupSomeParamsForMakeScore();
    struct TCase {
        const char* Name;
        std::function<void(QDialog&)> Choose;
        bool bDetailEnabled;
        TrecNvx5MakeBufferOptions Expected;
    };
    const auto click = [](const char* ARadio) {
        return [ARadio](QDialog& AForm) { Child<QRadioButton>(AForm, ARadio)->click(); };
    };
    // The returned step holds its own copies of A and B, because the functions passed in by the
    // table are temporaries that are gone before a dialog opens.
    const auto chain = [](std::function<void(QDialog&)> A, std::function<void(QDialog&)> B) {
        return [A, B](QDialog& AForm) {
            A(AForm);
            B(AForm);
        };
    };
    const TCase cases[] = {
        {"as created", [](QDialog&) {}, false, play},
        {"for the score", click("rbForMakingScore"), false, score},
        {"score, then back to playing", chain(click("rbForMakingScore"), click("rbSameWithPlay")), false, play},
        {"custom after the score keeps the score's", chain(click("rbForMakingScore"), click("rbCustom")), true, score},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx5MakeBufferOptions options = play;
        // Starts as the opposite of the expected value, so a script that never ran fails the check
        // below.
        bool bDetailEnabled = !c.bDetailEnabled;
        Runner.Then(QStringLiteral("TFormSetupMakeBufferOptionsBeforeExportMidi"), [&](QDialog& AForm) {
            EXPECT_EQ(AForm.windowTitle(), QStringLiteral("设置导出midi参数"));
            EXPECT_TRUE(Child<QRadioButton>(AForm, "rbSameWithPlay")->isChecked());
            c.Choose(AForm);
            bDetailEnabled = Child<QPushButton>(AForm, "btnDetail")->isEnabled();
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormSetupMakeBufferOptionsBeforeExportMidi(options));
        EXPECT_EQ(bDetailEnabled, c.bDetailEnabled);
        // Comparing the raw images covers the whole record, so an option changed by mistake fails
        // here even though no check names it.
        EXPECT_EQ(RawImage_FromRecord(options), RawImage_FromRecord(c.Expected));
    }
}

// The second script runs inside the first one's click on the detail button, which opens the nested
// dialog. The single click on the repeat box turns it off, and the melody velocity of 80 must come
// through both dialogs untouched.
TEST_F(TExportMidiOptionsTest, TheDetailButtonEditsTheCustomOptionsAndCancelKeepsThem)
{
    TrecNvx5MakeBufferOptions options = PlayOptions();
    Runner
        .Then(QStringLiteral("TFormSetupMakeBufferOptionsBeforeExportMidi"),
              [](QDialog& AForm) {
                  Child<QRadioButton>(AForm, "rbCustom")->click();
                  Child<QPushButton>(AForm, "btnDetail")->click();
              })
        .Then(QStringLiteral("TNvx5FormPlayOptions"),
              [](QDialog& AForm) { Child<QCheckBox>(AForm, "cbWithRepeat")->click(); });
    ASSERT_TRUE(GetDialogProvider().ShowFormSetupMakeBufferOptionsBeforeExportMidi(options));
    EXPECT_FALSE(options.bWithRepeat);
    EXPECT_EQ(options.VelocityForMelody, 80);

    const TrecNvx5MakeBufferOptions before = options;
    Runner.Then(
        QStringLiteral("TFormSetupMakeBufferOptionsBeforeExportMidi"),
        [](QDialog& AForm) { Child<QRadioButton>(AForm, "rbForMakingScore")->click(); }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormSetupMakeBufferOptionsBeforeExportMidi(options));
    EXPECT_EQ(RawImage_FromRecord(options), RawImage_FromRecord(before));
}

} // namespace
