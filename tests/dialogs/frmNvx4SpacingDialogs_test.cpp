// The horizontal-spacing, vertical-spacing and fit dialogs: numbers in
// labels, stepped and read back at their decimals, presets, and previews
// that leave the document options as they were.

#include "DialogTestSupport.h"
#include "Nvx4.Editor.SettingsItems.h"
#include "frmNvx4EditOptions_HorzSpacing.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace {

using SpacingDialogsTest = TDialogTest;

// Reads the text as the user sees it, so a comparison covers the rounding and the number of
// decimals as well as the value. The result of Child is used at once, so AName must be the object
// name of a label in the window.
QString LabelText(QDialog& AWindow, const char* AName) { return Child<QLabel>(AWindow, AName)->text(); }

// Steps a value through the control's own buttons, so the limits and the label update of the
// dialog are exercised and not bypassed. ATimes is the number of separate clicks; each one can be
// held at a limit.
void ClickUpDown(QDialog& AWindow, const char* AName, bool bUp, int ATimes = 1)
{
    auto* upDown = Child<TQkUpDown>(AWindow, AName);
    for (int i = 0; i < ATimes; ++i)
        (bUp ? upDown->GetUpButton() : upDown->GetDownButton())->click();
}

// The options section's text of every group: equal texts, equal options.
QString OptionsText(const TrecNvx4DocOptions& AOptions)
{
    QStringList lines;
    // The cast needs the group types to run from 0 without gaps. A group added before
    // SectionOptionItemTypeCount is picked up here without a change.
    for (int type = 0; type < SectionOptionItemTypeCount; ++type) {
        lines << OptionItem_FromDocOptions(static_cast<TNvx4SectionOptionItemType>(type), AOptions).ToABCText();
    }
    return lines.join(u'\n');
}

// A record whose every number has at most three decimals.
TrecNvx4FormInfo_EditOptions_HorzSpacing ExactHorzSpacing()
{
    TrecNvx4FormInfo_EditOptions_HorzSpacing info;
    // Defaults first, so that the fields not named below hold known values and not whatever the
    // record started with.
    info.Value.SetToDefault_Init();
    info.Value.AW.bUseAWCoefTable = true;
    info.Value.AW.RefDuration = sd8th;
    // The table rises from 1.0 to 100.0, which the check on OK accepts. Its first and last entries
    // also sit on the limits that the stepping test pushes against.
    info.Value.AW.AWCoefTable = {1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 100.0f};
    // Three decimals are what the labels show. A fourth one would be rounded away on the way back,
    // and the comparison with zero tolerance would fail.
    info.Value.Gap.Note_Other = 0.125f;
    info.Value.Gap.bCompactAccompMarkerGapX = true;
    return info;
}

// Compares two records field by field; flags and the reference duration must be equal, numbers may
// differ by ATolerance. The default of 0 asks for exactly the same number, and callers pass more
// only when values went through rounding or scaling. A field added to the record has to be added
// here, or its loss goes unnoticed.
void ExpectSameHorzSpacing(const TrecNvx4FormInfo_EditOptions_HorzSpacing_Value& A,
                           const TrecNvx4FormInfo_EditOptions_HorzSpacing_Value& B, float ATolerance = 0)
{
    EXPECT_EQ(A.AW.bUseAWCoefTable, B.AW.bUseAWCoefTable);
    EXPECT_EQ(A.AW.RefDuration, B.AW.RefDuration);
    EXPECT_NEAR(A.AW.RefAWCoef, B.AW.RefAWCoef, ATolerance);
    EXPECT_NEAR(A.AW.PowerFactor, B.AW.PowerFactor, ATolerance);
    // The size of A's table also bounds the reads from B's. The index in the message tells which
    // entry differs.
    for (size_t i = 0; i < A.AW.AWCoefTable.size(); ++i)
        EXPECT_NEAR(A.AW.AWCoefTable[i], B.AW.AWCoefTable[i], ATolerance) << i;
    EXPECT_NEAR(A.Gap.Note_Note, B.Gap.Note_Note, ATolerance);
    EXPECT_NEAR(A.Gap.Note_Note_FullBeat, B.Gap.Note_Note_FullBeat, ATolerance);
    EXPECT_NEAR(A.Gap.Note_Note_NonFullBeat_To4th, B.Gap.Note_Note_NonFullBeat_To4th, ATolerance);
    EXPECT_NEAR(A.Gap.Note_Barline, B.Gap.Note_Barline, ATolerance);
    EXPECT_NEAR(A.Gap.Note_Other, B.Gap.Note_Other, ATolerance);
    EXPECT_EQ(A.Gap.bNoteBarlineGapIsFixed, B.Gap.bNoteBarlineGapIsFixed);
    EXPECT_EQ(A.Gap.bCompactGraceAndAccidentalGapX, B.Gap.bCompactGraceAndAccidentalGapX);
    EXPECT_EQ(A.Gap.bCompactAccompMarkerGapX, B.Gap.bCompactAccompMarkerGapX);
}

// ---------------------------------------------------------------------------
// Horizontal spacing

TEST_F(SpacingDialogsTest, HorzSpacingOpensCollapsedAndGivesItsRecordBackUnchanged)
{
    TrecNvx4FormInfo_EditOptions_HorzSpacing info = ExactHorzSpacing();
    // Taken before the show and compared after OK: the previews work with the dialog's values, but
    // the document's own options must not change.
    const QString options = OptionsText(GetDocOptions());
    // The step is queued before the show, because the show call returns only after the dialog has
    // ended and its answer is known.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"), [](QDialog& d) {
        auto* expand = ButtonByCaption(d, QStringLiteral("展开>>"));
        // A failed ASSERT leaves only this lambda, which is enough to keep the clicks below from
        // using a null button.
        ASSERT_NE(expand, nullptr);
        const int collapsed = d.height();
        // QRect::bottom() is the last row inside the box, so 1 is added to get past it, then a
        // margin of 5. A box with top 10 and height 100 has bottom 109 and asks for a height of
        // 115.
        EXPECT_EQ(collapsed, Child<QGroupBox>(d, "gbRemark")->geometry().bottom() + 1 + 5);
        expand->click();
        EXPECT_EQ(expand->text(), QStringLiteral("折叠<<"));
        // Expanded, the window ends below gbAW instead, by the same margin.
        EXPECT_EQ(d.height(), Child<QGroupBox>(d, "gbAW")->geometry().bottom() + 1 + 5);
        EXPECT_EQ(LabelText(d, "lblAWCoefTable1"), QStringLiteral("1.250"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbRefDuration")->currentText(), QStringLiteral("8分音符"));
        // The sample uses the coefficient table, so the table's group is enabled and the group of
        // the formula's parameters is not.
        EXPECT_TRUE(Child<QGroupBox>(d, "gbTable")->isEnabled());
        EXPECT_FALSE(Child<QGroupBox>(d, "gbParams")->isEnabled());
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview1")).isEmpty());
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview2")).isEmpty());
    });
    // The show writes into info through a reference, so the values to compare with are copied
    // first.
    const TrecNvx4FormInfo_EditOptions_HorzSpacing before = info;
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_HorzSpacing(info));
    ExpectSameHorzSpacing(info.Value, before.Value);
    EXPECT_EQ(OptionsText(GetDocOptions()), options);
}

TEST_F(SpacingDialogsTest, HorzSpacingStepsStayInTheirRangesAndTheScaleButtonsUndoEachOther)
{
    TrecNvx4FormInfo_EditOptions_HorzSpacing info = ExactHorzSpacing();
    const QString options = OptionsText(GetDocOptions());
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"), [&options](QDialog& d) {
        // Entry 0 starts at 1.0, its lower limit, and entry 7 at 100.0, its upper one; a step
        // outward must leave both labels as they are.
        ClickUpDown(d, "UpDownAWCoefTable0", false);
        EXPECT_EQ(LabelText(d, "lblAWCoefTable0"), QStringLiteral("1.000"));
        ClickUpDown(d, "UpDownAWCoefTable7", true);
        EXPECT_EQ(LabelText(d, "lblAWCoefTable7"), QStringLiteral("100.000"));
        // Four steps down from 0.125 must end on 0.000, not on a negative gap.
        ClickUpDown(d, "UpDownGap_Note_Other", false, 4);
        EXPECT_EQ(LabelText(d, "lblGap_Note_Other"), QStringLiteral("0.000"));
        ClickUpDown(d, "UpDownGap_Note_Note", true, 2);
        EXPECT_EQ(LabelText(d, "lblGap_Note_Note"), QStringLiteral("0.100"));
        // Checked while the dialog is still open, after the steps have changed its values: a
        // preview that borrowed the document options and put them back only on closing would be
        // caught here.
        EXPECT_EQ(OptionsText(GetDocOptions()), options);
    }, TModalEnd::Esc);
    const TrecNvx4FormInfo_EditOptions_HorzSpacing before = info;
    EXPECT_FALSE(GetDialogProvider().ShowFormEditOptions_HorzSpacing(info));
    ExpectSameHorzSpacing(info.Value, before.Value);

    // 增大间距 then 减小间距: back within the labels' decimals.
    info.SetToDefault();
    info.Value.SetToDefault_Init();
    const TrecNvx4FormInfo_EditOptions_HorzSpacing start = info;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"), [](QDialog& d) {
        // Kept to prove that the first button changes something. Without that check, two buttons
        // that did nothing would pass as undoing each other.
        const QString refWidth = LabelText(d, "lblRefAWCoef");
        ButtonByCaption(d, QStringLiteral("增大间距"))->click();
        EXPECT_NE(LabelText(d, "lblRefAWCoef"), refWidth);
        ButtonByCaption(d, QStringLiteral("减小间距"))->click();
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_HorzSpacing(info));
    // The scaled numbers are rounded to the three decimals shown, so one unit of the last decimal
    // is allowed here where the other tests allow nothing.
    ExpectSameHorzSpacing(info.Value, start.Value, 0.001f);
    EXPECT_EQ(OptionsText(GetDocOptions()), options);
}

TEST_F(SpacingDialogsTest, HorzSpacingChecksItsTableEvenWhenItIsNotUsed)
{
    TrecNvx4FormInfo_EditOptions_HorzSpacing info = ExactHorzSpacing();
    info.Value.AW.bUseAWCoefTable = false;
    // Entry 3 is 2.0, so 1.75 breaks the rising order. The table is switched off above, and OK
    // must still refuse it.
    info.Value.AW.AWCoefTable[4] = 1.75f;  // below the entry before it
    // The duration box has no item for this value and shows the sixteenth in its place.
    info.Value.AW.RefDuration = sd2th;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"), [](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "cbbRefDuration")->currentText(), QStringLiteral("16分音符"));
        EXPECT_FALSE(Child<QGroupBox>(d, "gbTable")->isEnabled());
    });
    // One show uses up all three queued steps in this order: OK is refused, the message box is
    // closed, and the dialog, still open, gets its second step.
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"), [](QDialog& d) {
        // "很松" replaces the table; OK then passes.
        Child<TQkRadioGroup>(d, "rdgFavorites")->GetButton(hsfVeryWidely)->click();
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_HorzSpacing(info));
    // Entry 0 of the log is the dialog and entry 1 the message box. Only the end is compared, as
    // the entry has more text before the bar.
    EXPECT_TRUE(Runner.Log.at(1).endsWith(
        QStringLiteral("| 前进宽度表格的数值设定不合理！要求每项数值>=1.0, 并且逐步递增.")));
    TrecNvx4FormInfo_EditOptions_HorzSpacing_Value preset;
    preset.SetHorzSpacingFavoriteIndex(hsfVeryWidely);
    // The preset comes back through labels with three decimals, which moves a value by up to
    // 0.0005; the rest of the tolerance is for float error.
    ExpectSameHorzSpacing(info.Value, preset, 0.0006f);

    // The half note shown as the sixteenth is saved as the sixteenth.
    info.Value.AW.RefDuration = sd2th;
    // The record still holds the preset's valid table from the show above, so OK passes at once
    // and no message box step is queued.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"), nullptr);
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_HorzSpacing(info));
    EXPECT_EQ(info.Value.AW.RefDuration, sd16th);
}

// ---------------------------------------------------------------------------
// Vertical spacing and fit

TEST_F(SpacingDialogsTest, TheLyricToScoreGapNeverShowsNothing)
{
    // A step is 0.05, but the result may not be 0. Down from 0.05 gives -0.05, and down from 0.10
    // gives -0.05 as well, passing over both 0.05 and 0. Upward from the negative side mirrors
    // this. Away from zero the step is plain: 0.20 goes to 0.15, and 2.0 goes on to 2.05.
    const struct {
        float Start;
        bool bUp;
        float Expected;
    } steps[] = {{0.05f, false, -0.05f}, {-0.05f, true, 0.05f}, {0.10f, false, -0.05f}, {-0.10f, true, 0.05f},
                 {0.20f, false, 0.15f},  {-0.20f, true, -0.15f}, {2.0f, true, 2.05f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Start);
        EXPECT_NEAR(VertSpacing_StepLyricScoreGap(step.Start, step.bUp), step.Expected, 1e-5);
    }

    TrecNvx4FormInfo_EditOptions_VertSpacing info;
    info.Value.VertSpacingParam.GapCoef_Lyric_Score = 0.05f;
    info.Value.VertSpacingParam.GapCoef_Score_Lyric = 0.25f;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_VertSpacing"), [](QDialog& d) {
        EXPECT_EQ(LabelText(d, "lblGapCoef_Score_Lyric"), QStringLiteral("0.25"));
        // The gap is shown in two places. A click on the second control must update both labels,
        // or the dialog would show two values for one field.
        ClickUpDown(d, "UpDownGapCoef_Lyric_Score2", false);
        EXPECT_EQ(LabelText(d, "lblGapCoef_Lyric_Score"), QStringLiteral("-0.05"));
        EXPECT_EQ(LabelText(d, "lblGapCoef_Lyric_Score2"), QStringLiteral("-0.05"));
        // Thirty clicks cross zero and end at -0.50. With steps of 0.05 that is 1.5 below a start
        // of 1.00.
        ClickUpDown(d, "UpDownGapCoef_TitleBlock_Score", false, 30);  // no limit
        EXPECT_EQ(LabelText(d, "lblGapCoef_TitleBlock_Score"), QStringLiteral("-0.50"));
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_VertSpacing(info));
    EXPECT_FLOAT_EQ(info.Value.VertSpacingParam.GapCoef_Lyric_Score, -0.05f);
    EXPECT_FLOAT_EQ(info.Value.VertSpacingParam.GapCoef_TitleBlock_Score, -0.5f);
    // This gap was not stepped, so it checks that OK does not disturb a field the user left alone.
    EXPECT_FLOAT_EQ(info.Value.VertSpacingParam.GapCoef_Score_Lyric, 0.25f);

    // The presets, then Cancel: the record stays.
    const TrecNvx4FormInfo_EditOptions_VertSpacing before = info;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_VertSpacing"), [](QDialog& d) {
        ButtonByCaption(d, QStringLiteral("紧凑风格"))->click();
        EXPECT_EQ(LabelText(d, "lblGapCoef_TitleBlock_Score"), QStringLiteral("0.20"));
        ButtonByCaption(d, QStringLiteral("恢复缺省"))->click();
        // Both presets ran, so the dialog now holds 2.00 where the record holds -0.05; closing by
        // the box must throw the 2.00 away.
        EXPECT_EQ(LabelText(d, "lblGapCoef_Lyric_Score2"), QStringLiteral("2.00"));
    }, TModalEnd::CloseBox);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditOptions_VertSpacing(info));
    EXPECT_EQ(info.Value.VertSpacingParam.GapCoef_Lyric_Score, before.Value.VertSpacingParam.GapCoef_Lyric_Score);
}

TEST_F(SpacingDialogsTest, FitFactorsStayWithinOneToFiveAndTheBoxesShowTheNegation)
{
    TrecNvx4DocOptionsParam_FitFactor value;
    // The two factors start on opposite ends of the range, 5 and 1, so that a single click outward
    // tests each limit.
    value.MaxFactorForFitWidth = 5.0f;
    value.MaxFactorForFitHeight = 1.0f;
    value.bFitWidthForLastLine = false;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_FitFactor"), [](QDialog& d) {
        ClickUpDown(d, "UpDownHorz", true);
        EXPECT_EQ(LabelText(d, "lblMaxFitCoefX"), QStringLiteral("5.00"));
        ClickUpDown(d, "UpDownVert", false);
        EXPECT_EQ(LabelText(d, "lblMaxFitCoefY"), QStringLiteral("1.00"));
        // Three steps of 0.1 from 1.00 give the 1.3 expected after OK.
        ClickUpDown(d, "UpDownVert", true, 3);
        // The box says "no fit", the record says "fit": false in the record shows as checked. The
        // click below unchecks it and the record comes back true.
        EXPECT_TRUE(Child<QCheckBox>(d, "cbNoFitWidthForLastLine")->isChecked());
        // The box for the last page cannot be clicked, and its field comes back true at the end.
        EXPECT_FALSE(Child<QCheckBox>(d, "cbNoFitHeightForLastPage")->isEnabled());
        Child<QCheckBox>(d, "cbNoFitWidthForLastLine")->click();
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_FitFactor(value));
    EXPECT_FLOAT_EQ(value.MaxFactorForFitWidth, 5.0f);
    EXPECT_FLOAT_EQ(value.MaxFactorForFitHeight, 1.3f);
    EXPECT_TRUE(value.bFitWidthForLastLine);
    EXPECT_TRUE(value.bFitHeightForLastPage);
}

} // namespace
