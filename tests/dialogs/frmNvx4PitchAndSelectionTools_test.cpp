// The pitch, tuplet, transposition and note colour dialogs.

#include "DialogTestSupport.h"
#include "Nvx4.Basic.AppOptions.h"

#include <QLabel>
#include <QSpinBox>

namespace {

using PitchAndSelectionToolsTest = TDialogTest;

// Builds a pitch in one expression; the arguments are digit, octave and accidental, in that order.
TrecNvx4Pitch Pitch(int ADigit, int AOctave, int AAccidental)
{
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    return pitch;
}

// The button of digit ADigit in the row of octave 0.
QPushButton* PitchButton(QDialog& AWindow, int ADigit)
{
    // Buttons are numbered from 0 in rows of seven, and octave 0 is the third row, hence 2 * 7.
    // Digit 4 gives 14 + 3 = 17. By the same count btnPitch0 is digit 1 two octaves lower. The
    // result is null if the window has no such button.
    return AWindow.findChild<QPushButton*>(QStringLiteral("btnPitch%1").arg(2 * 7 + ADigit - 1));
}

// With no pitches in the record, chord mode falls back on the main pitch, both in the preview and
// in the answer, so OK without a choice yields one pitch and not an empty chord.
TEST_F(PitchAndSelectionToolsTest, ChordModeWithoutPitchesAnswersTheMainPitch)
{
    TrecNvx4FormInfo_SelectPitches info;
    info.Mode = spmChord;
    info.MainPitch = Pitch(5, 0, 0);
    Runner.Then(QStringLiteral("TNvx4FormSelectPitches"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置和弦音"));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());  // the main pitch alone
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormSelectPitches(info));
    ASSERT_EQ(info.NewPitches.size(), 1u);
    EXPECT_EQ(info.NewPitches[0].ToABCText(), QStringLiteral("5"));
}

TEST_F(PitchAndSelectionToolsTest, ButtonsAndKeysGiveTheirPitchesWithTheChosenAccidental)
{
    TrecNvx4FormInfo_SelectPitches info;
    info.Mode = spmLeftGrace;
    info.MainPitch = Pitch(1, 0, 0);
    Runner.Then(QStringLiteral("TNvx4FormSelectPitches"), [](QDialog& d) {
        auto* accidental = Child<TQkRadioGroup>(d, "rdgAccidental");
        accidental->GetButton(3)->click();  // "还原"
        // Shift makes this one pitch sharp whatever the group says, and it does not use up the
        // chosen accidental.
        QTest::mouseClick(PitchButton(d, 4), Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(accidental->GetItemIndex(), 3);  // untouched by Shift
        // A plain click takes the chosen natural, and the choice then falls back to none, so it
        // holds for one pitch only.
        QTest::mouseClick(PitchButton(d, 4), Qt::LeftButton);
        EXPECT_EQ(accidental->GetItemIndex(), 0);  // back to "无"
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnPitch0")), Qt::LeftButton,
                          Qt::ControlModifier);
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormSelectPitches(info));
    QStringList texts;
    for (const TrecNvx4Pitch& pitch : info.NewPitches)
        texts << pitch.ToABCText();
    // The pitches come in the order of the clicks: the Shift click gives #4, the plain click with
    // the natural gives #b4, and the Ctrl click on the lowest row gives b1gg. The main pitch 1 is
    // not among them.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("#4"), QStringLiteral("#b4"), QStringLiteral("b1gg")}));

    // Backspace clears; a note key adds its pitch, sharp with Shift.
    info.NewPitches.clear();
    Runner.Then(QStringLiteral("TNvx4FormSelectPitches"), [](QDialog& d) {
        QTest::mouseClick(PitchButton(d, 2), Qt::LeftButton);
        // The key goes to the window itself, not to a button. It drops the 2 entered before, so
        // only the pitch of the following key is left in the answer.
        QTest::keyClick(&d, Qt::Key_Backspace);
        QTest::keyClick(&d, Qt::Key_3, Qt::ShiftModifier);
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormSelectPitches(info));
    ASSERT_EQ(info.NewPitches.size(), 1u);
    EXPECT_EQ(info.NewPitches[0].Digit, Digit3);
    EXPECT_EQ(info.NewPitches[0].Accidental, ssSharp);
}

TEST_F(PitchAndSelectionToolsTest, TheKeyButtonsOfTheTranspositionSetTheOffset)
{
    struct TCase {
        int OldKey;
        const char* Button;
        int Offset;
        const char* NewKey;
    };
    // The rows fit an offset of the old key minus the new one in semitones above C, brought into a
    // near octave: from 2 to C is 2, to bE is 2 - 3 = -1, to bB is 2 - 10 = -8, which becomes 4,
    // and from 9 to C is 9, which becomes -3.
    const TCase cases[] = {
        {2, "C", 2, "1=C"}, {2, "bE", -1, "1=bE(#D)"}, {2, "bB", 4, "1=bB(#A)"}, {9, "C", -3, "1=C"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        TrecNvx4FormInfo_Transpose info;
        info.OldKey = c.OldKey;
        // Two steps serve the single call below: the first presses the key button, the second
        // finds the window with the new key in place, checks it and confirms. Their order matters,
        // as the label is read after the press.
        Runner.ThenButton(QStringLiteral("TNvx4FormTranspose"), nullptr, QString::fromUtf8(c.Button));
        Runner.Then(QStringLiteral("TNvx4FormTranspose"), [&c](QDialog& d) {
            EXPECT_EQ(Child<QLabel>(d, "lblNewKey")->text(), QString::fromUtf8(c.NewKey));
            EXPECT_FALSE(InkBounds(PreviewOf(d, "imgNew")).isEmpty());
        });
        EXPECT_TRUE(GetDialogProvider().ShowFormTranspose(info));
        EXPECT_EQ(info.Offset, c.Offset);
        EXPECT_EQ(info.OldKey, c.OldKey);
    }
}

TEST_F(PitchAndSelectionToolsTest, TheTupletShowsItsTotalDurationAndAnswersOnlyItsCounts)
{
    TrecNvx4FormInfo_AddTupletArc info;
    info.ABCText = QStringLiteral("1_ 2_ 3_");
    info.UnderlineCount = 1;
    info.TupletNumber = 3;
    Runner.Then(QStringLiteral("TNvx4FormAddTupletArc"), [](QDialog& d) {
        // Three notes of one underline take the time of two: 2 x 0.5 = 1.00 quarter.
        EXPECT_EQ(Child<QLabel>(d, "lblTotalDuration")->text(), QStringLiteral("1.00"));
        EXPECT_EQ(Child<QLabel>(d, "lblMeter")->text(), QStringLiteral("4/4"));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        Child<QSpinBox>(d, "sedTupletNumber")->setValue(5);
        Child<QSpinBox>(d, "sedUnderlineCount")->setValue(2);
        // Five notes with two underlines take the time of four: 4 x 0.25 = 1.00, the same total as
        // before by another way.
        EXPECT_EQ(Child<QLabel>(d, "lblTotalDuration")->text(), QStringLiteral("1.00"));  // five sixteenths
        // A spin box holds a value set from code within its range, so 33 ends as its maximum 32.
        Child<QSpinBox>(d, "sedTupletNumber")->setValue(33);  // beyond the spin edit
        EXPECT_EQ(Child<QSpinBox>(d, "sedTupletNumber")->value(), 32);
        Child<QSpinBox>(d, "sedTupletNumber")->setValue(3);
        // Back at three notes, now with two underlines, the total is 2 x 0.25 = 0.50; the count of
        // underlines was kept while the number changed.
        EXPECT_EQ(Child<QLabel>(d, "lblTotalDuration")->text(), QStringLiteral("0.50"));
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormAddTupletArc(info));
    EXPECT_EQ(info.TupletNumber, 3);
    EXPECT_EQ(info.UnderlineCount, 2);
    // The text handed in serves the dialog only and comes back empty, so a caller that still needs
    // it must keep its own copy.
    EXPECT_TRUE(info.ABCText.isEmpty());
}

TEST_F(PitchAndSelectionToolsTest, AColourOutsideTheBoxComesBackAsTheInkColour)
{
    const TGPColor ink = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
    TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection info;
    info.bAutoColor = false;
    info.Color = 0xFF123456u;
    info.bForceUseSubStyle = true;
    info.SubStyleToForceUse = nssGrace;
    Runner.Then(QStringLiteral("TNvx5FormSetNoteStyleAndColorFromSelection"), [](QDialog& d) {
        // The colour matches no entry of the box, so nothing is selected. On OK that counts as
        // automatic colour, and the record's own colour is replaced by the ink colour.
        EXPECT_EQ(Child<QComboBox>(d, "cbColor")->currentIndex(), -1);
        EXPECT_EQ(Child<QComboBox>(d, "cbbStyle")->currentText(), QStringLiteral("倚音"));
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormSetNoteStyleAndColorFromSelection(info));
    EXPECT_TRUE(info.bAutoColor);
    EXPECT_EQ(info.Color, ink);
    EXPECT_FALSE(info.bRestore);

    // The first pass left the record on automatic with the ink colour, so both fields are set
    // again for the second.
    info.bAutoColor = false;
    info.Color = 0xFFFF0000u;
    // "还原" closes the window with a true result and sets bRestore. The colour fields keep what the
    // caller gave, so bRestore has to be looked at to tell this from a plain OK.
    Runner.ThenButton(QStringLiteral("TNvx5FormSetNoteStyleAndColorFromSelection"), [](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "cbColor")->currentText(), QStringLiteral("Red"));
    }, QStringLiteral("还原"));
    EXPECT_TRUE(GetDialogProvider().ShowFormSetNoteStyleAndColorFromSelection(info));
    EXPECT_TRUE(info.bRestore);
    EXPECT_FALSE(info.bAutoColor);
    EXPECT_EQ(info.Color, 0xFFFF0000u);
}

} // namespace
