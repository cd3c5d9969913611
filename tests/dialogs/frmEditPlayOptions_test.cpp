// The play options and the voice picker on the recording MIDI platform:
// volumes step by five within 0..127, the solo follows the last box ticked,
// the test buttons sound while held, and the picker maps its keyboard
// picture's black-key edges and previews the program it shows.
#include "DialogTestSupport.h"
#include "MyUtils.Melody.h"
#include "RecordingMidiOut.h"
#include "frmEditPlayOptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

using TBytes = std::vector<uint8_t>;

class TPlayOptionDialogsTest : public TDialogTest {
protected:
    TRecordingMidiPlatform Device;

    TPlayOptionDialogsTest()
    {
        SetGlobalMelody(std::make_unique<TNvx4Melody>(false));
        GlobalMelody()->GetPreviewTimer().stop();
        Device.Log.clear();
    }
    ~TPlayOptionDialogsTest() override { SetGlobalMelody(nullptr); }

    bool Sent(const TBytes& AMessage) const
    {
        const auto messages = Device.ShortMessages();
        return std::find(messages.begin(), messages.end(), AMessage) != messages.end();
    }
    // A program change logged on AChannel to AProgram.
    bool ProgramSent(int AChannel, int AProgram) const
    {
        for (const TRecordedMidiMessage& m : Device.Log)
            if (m.Bytes.size() >= 2 && m.Bytes[0] == (0xC0 | AChannel) && m.Bytes[1] == AProgram)
                return true;
        return false;
    }
    // A note-off of ANote on AChannel, as either form of it.
    bool NoteOffSent(int AChannel, int ANote) const
    {
        for (const TBytes& m : Device.ShortMessages())
            if (m[1] == ANote && (m[0] == (0x80 | AChannel) || (m[0] == (0x90 | AChannel) && m[2] == 0)))
                return true;
        return false;
    }
};

TEST(PlayOptionsStepTest, StepsByFiveWithinTheMidiRange)
{
    struct TCase {
        int32_t Value;
        bool bUp;
        int32_t Expected;
    };
    for (const TCase& c : {TCase{100, false, 95}, TCase{3, false, 0}, TCase{125, true, 127}, TCase{127, false, 120},
                           TCase{127, true, 127}, TCase{-1, true, 0}, TCase{12, true, 15}}) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(PlayOptions_StepValue(c.Value, c.bUp), c.Expected);
    }
}

TEST_F(TPlayOptionDialogsTest, PartRowsEditVolumeSoloAndSoundTheirVoice)
{
    TrecNvx5MakeBufferOptions options;
    options.InitVolume.Values[0] = 100;
    TNvx5FormPlayOptions form;
    form.SetHMIFromInfo(options);
    EXPECT_EQ(form.PartVolume(0)->text(), QStringLiteral("100"));
    form.PartVolumeUpDown(0)->GetDownButton()->click();
    EXPECT_EQ(form.GetOptions().InitVolume.Values[0], 95);
    EXPECT_EQ(form.PartVolume(0)->text(), QStringLiteral("95"));
    // A typed volume is stored; one that is no number becomes -1.
    TypeInto(form.PartVolume(1), QStringLiteral("77"));
    EXPECT_EQ(form.GetOptions().InitVolume.Values[1], 77);
    TypeInto(form.PartVolume(1), QStringLiteral("x"));
    EXPECT_EQ(form.GetOptions().InitVolume.Values[1], -1);

    // The solo moves to the last box ticked, and unticking leaves none.
    form.PartSolo(1)->click();
    EXPECT_EQ(form.GetOptions().PartIndexOfSolo, 1);
    form.PartSolo(4)->click();
    EXPECT_EQ(form.GetOptions().PartIndexOfSolo, 4);
    EXPECT_FALSE(form.PartSolo(1)->isChecked());
    form.PartSolo(4)->click();
    EXPECT_EQ(form.GetOptions().PartIndexOfSolo, -1);

    // Row 3's test button sounds its voice on channel 15 while held.
    form.PartVoice(2)->setCurrentIndex(40);
    emit form.PartVoice(2)->activated(40);
    EXPECT_EQ(form.GetOptions().InitVoice.GetPartVoice(2), 40);
    Device.Log.clear();
    emit form.PartTest(2)->pressed();
    EXPECT_TRUE(ProgramSent(15, 40));
    EXPECT_TRUE(Sent({0x9F, 60, 100}));
    emit form.PartTest(2)->released();
    EXPECT_TRUE(NoteOffSent(15, 60));
}

TEST_F(TPlayOptionDialogsTest, OkCopiesTheEditedOptionsBackAndCancelLeavesThem)
{
    TrecNvx5MakeBufferOptions options;
    Runner.Then(QStringLiteral("TNvx5FormPlayOptions"), [](QDialog& AForm) {
        Child<QCheckBox>(AForm, "cbWithRepeat")->click();
    });
    ASSERT_TRUE(ShowFormEditPlayOptions(options));
    EXPECT_FALSE(options.bWithRepeat);
    Runner.Then(
        QStringLiteral("TNvx5FormPlayOptions"), [](QDialog& AForm) { Child<QCheckBox>(AForm, "cbWithRepeat")->click(); },
        TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditPlayOptions(options));
    EXPECT_FALSE(options.bWithRepeat);
}

TEST_F(TPlayOptionDialogsTest, TheVoicePickerShowsAndPreviewsAValidProgram)
{
    TFormSelectVoice form;
    form.SetHMIFromInfo({QString(), 200});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("选择音色"));
    EXPECT_EQ(form.GetSelectedVoice(), 0);
    EXPECT_TRUE(form.VoiceButton(0)->isChecked());
    EXPECT_TRUE(ProgramSent(0, 0));
    EXPECT_FALSE(form.VoiceButton(120)->isEnabled());
    EXPECT_TRUE(form.VoiceButton(119)->isEnabled());

    // Choosing a program previews it on channel 0 and OK hands it back.
    Device.Log.clear();
    TrecFormInfo_SelectVoice info{QStringLiteral("选择旋律音色"), 5};
    Runner.Then(QStringLiteral("TFormSelectVoice"), [](QDialog& AForm) {
        EXPECT_EQ(AForm.windowTitle(), QStringLiteral("选择旋律音色"));
        static_cast<TFormSelectVoice&>(AForm).VoiceButton(24)->click();
    });
    ASSERT_TRUE(ShowFormSelectVoice(info));
    EXPECT_EQ(info.Voice, 24);
    EXPECT_TRUE(ProgramSent(0, 24));
}

TEST_F(TPlayOptionDialogsTest, TheKeyboardPictureGivesBlackKeysTheirEdgesOfTheWhiteKeys)
{
    // White key w spans x 16w .. 16w + 15; C is key 0 (note 36), E key 2.
    struct TCase {
        QPoint Pt;
        int32_t Note;
    };
    for (const TCase& c : {TCase{{2 * 16 + 1, 10}, 39},   // E's left edge: D sharp
                           TCase{{2 * 16 + 14, 10}, 40},  // E's right edge: no black key above E
                           TCase{{0 * 16 + 1, 10}, 36},   // C's left edge: nothing below the lowest key
                           TCase{{1 * 16 + 13, 10}, 39},  // D's right edge: D sharp
                           TCase{{2 * 16 + 1, 80}, 40},   // below the black keys: the white key
                           TCase{{35 * 16 + 14, 10}, 96}, // the last C: no key above it
                           TCase{{36 * 16, 10}, -1}}) {
        SCOPED_TRACE(c.Pt.x());
        EXPECT_EQ(TFormSelectVoice::KeyNoteAt(c.Pt), c.Note);
    }
    TFormSelectVoice form;
    form.SetHMIFromInfo({QString(), 0});
    Device.Log.clear();
    form.KeyboardMouseDown({2 * 16 + 1, 10});
    EXPECT_TRUE(Sent({0x90, 39, 100}));
    EXPECT_EQ(form.GetKeyIndexOfPressed(), 39);
    form.KeyboardMouseUp();
    EXPECT_TRUE(NoteOffSent(0, 39));
    EXPECT_EQ(form.GetKeyIndexOfPressed(), -1);
}

} // namespace
