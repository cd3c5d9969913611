// The six notation option dialogs: each gives its group back unchanged,
// Cancel in every form leaves record and document options alone, the
// previews restore the global options, and the lists, steps, clamps and
// checks of each dialog.

#include "DialogTestSupport.h"
#include "Nvx4.Editor.SettingsItems.h"
#include "frmNvx4EditOptions_Notation.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include <type_traits>

namespace {

using NotationOptionsTest = TDialogTest;

// The options section's text of every group: equal texts, equal options.
QString OptionsText(const TrecNvx4DocOptions& AOptions)
{
    QStringList lines;
    // The loop runs over the whole range of item types up to their count, so a type added later is
    // compared without a change here.
    for (int type = 0; type < SectionOptionItemTypeCount; ++type)
        lines << OptionItem_FromDocOptions(static_cast<TNvx4SectionOptionItemType>(type), AOptions).ToABCText();
    return lines.join(u'\n');
}

// Opens the provider's dialog AShow on the group AField of AOptions and,
// on OK, writes the answer back into them.
template <typename TInfo, typename TGroup>
std::function<bool(TrecNvx4DocOptions&)> ShowVia(bool (TQkDialogProvider::*AShow)(TInfo&),
                                                 TGroup TrecNvx4DocOptions::*AField)
{
    // The two member pointers are captured by value, so the returned function can be kept in the
    // static table after this call has ended.
    return [AShow, AField](TrecNvx4DocOptions& AOptions) {
        // Some provider methods take the option group itself, others a form info with the group in
        // Value. The choice has to be made at compile time, because a group type passed directly
        // need not have a Value member.
        if constexpr (std::is_same_v<TInfo, TGroup>) {
            return (GetDialogProvider().*AShow)(AOptions.*AField);
        } else {
            TInfo info;
            info.Value = AOptions.*AField;
            const bool bOK = (GetDialogProvider().*AShow)(info);
            // The value is copied back whatever the dialog returned. A cancelled dialog that had
            // altered its record would therefore show up in the caller's options instead of being
            // masked here.
            AOptions.*AField = info.Value;
            return bOK;
        }
    };
}

// One row holds what the shared tests need for a dialog: the class name to wait for, the item type
// whose text is compared, a way to change the group and a way to open the form on it.
struct TNotationDialogCase {
    const char* FormClass;
    TNvx4SectionOptionItemType Type;
    // Makes the group differ from its defaults in every field, with values
    // the dialog shows exactly.
    std::function<void(TrecNvx4DocOptions&)> Change;
    std::function<bool(TrecNvx4DocOptions&)> Show;
};

const std::vector<TNotationDialogCase>& NotationDialogCases()
{
    // The table is built on the first call and shared by the tests. It is constant, so no test can
    // alter the rows another one uses.
    static const std::vector<TNotationDialogCase> cases = {
        {"TNvx4FormEditOptions_Arc", soitArc,
         [](TrecNvx4DocOptions& o) {
             o.Param_Arc.DefaultShape = assFlatStroke;
             o.Param_Arc.CaseForConvertToFlat = cfactfWrapOrOutterAndOverLength;
             // The dialog shows this length with one decimal and the gaps below with two. Values
             // with more decimals might not come back equal from an unchanged OK.
             o.Param_Arc.MaxLengthForConvertToFlat = 12.5f;
             o.Param_Arc.GapCoefY_Arc_Underlay = 0.65f;
             o.Param_Arc.GapCoefY_Arcs = -0.15f;
         },
         ShowVia(&TQkDialogProvider::ShowFormEditOptions_Arc, &TrecNvx4DocOptions::Param_Arc)},
        {"TNvx4FormEditOptions_Chord", soitChord,
         [](TrecNvx4DocOptions& o) {
             o.Param_Chord.NoteSubStyle = nssSmallSize;
             // One style value covers both the dashes and the dots of a chord, and the dialog
             // splits it over two radio groups.
             o.Param_Chord.SetChordRightDurationStyle(crdsLineCommonMiddle_DotCommonBottom);
             o.Param_Chord.NoteSpacing.bGapMode = true;
             o.Param_Chord.NoteSpacing.SpacingCoef_GapMode = 0.75f;
             // The two coefficients differ, so a dialog that mixed up the edits for gap and
             // non-gap mode would fail the round trip.
             o.Param_Chord.NoteSpacing.SpacingCoef_NonGapMode = 2.25f;
             o.Param_Chord.bEnableSamePitch = true;
         },
         ShowVia(&TQkDialogProvider::ShowFormEditOptions_Chord, &TrecNvx4DocOptions::Param_Chord)},
        {"TNvx4FormEditOptions_Accomp", soitAccomp,
         [](TrecNvx4DocOptions& o) {
             o.Param_Accomp.NoteSubStyle = nssZip;
             o.Param_Accomp.bAccompMarkerBreakUnderline = true;
         },
         ShowVia(&TQkDialogProvider::ShowFormEditOptions_Accomp, &TrecNvx4DocOptions::Param_Accomp)},
        {"TNvx4FormEditOptions_DrumPitchChar", soitDrumPitchChar,
         [](TrecNvx4DocOptions& o) {
             // X and Y differ in size and sign, so swapped or unsigned offsets would be noticed.
             // The core font's offsets below follow the same idea.
             o.Param_DrumPitchChar.ExternalFont_OffsetCoef = TGPPointF(0.25f, -0.35f);
             o.Param_DrumPitchChar.ExternalFont_ScaleX = 1.25f;
             o.Param_DrumPitchChar.CoreFont_OffsetCoef = TGPPointF(-0.5f, 0.1f);
             o.Param_DrumPitchChar.CoreFont_Scale = 2.75f;
         },
         ShowVia(&TQkDialogProvider::ShowFormEditOptions_DrumPitchChar, &TrecNvx4DocOptions::Param_DrumPitchChar)},
        {"TNvx4FormEditOptions_Lyric", soitLyric,
         [](TrecNvx4DocOptions& o) {
             o.Param_Lyric.bCompressBiaoDian = false;
             o.Param_Lyric.GapBetweenLyrics = 0.5f;
             o.Param_Lyric.GapBetweenEnglishLyrics = 2.5f;
             o.Param_Lyric.CompressType = lctCompressY;
         },
         ShowVia(&TQkDialogProvider::ShowFormEditOptions_Lyric, &TrecNvx4DocOptions::Param_Lyric)},
        {"TNvx4FormEditOptions_SpecialMeter", soitSpecialMeter,
         [](TrecNvx4DocOptions& o) { o.Param_SpecialMeter.bUCDVIs4thDotForMeter38 = false; },
         ShowVia(&TQkDialogProvider::ShowFormEditOptions_SpecialMeter, &TrecNvx4DocOptions::Param_SpecialMeter)},
    };
    return cases;
}

// Only the group the dialog edits is turned into text, so a failure prints that group and not the
// whole set of options.
QString GroupText(TNvx4SectionOptionItemType AType, const TrecNvx4DocOptions& AOptions)
{
    return OptionItem_FromDocOptions(AType, AOptions).ToABCText();
}

void ClickUpDown(QDialog& AWindow, const QString& AName, bool bUp)
{
    // A failed assertion returns from this helper alone, which is why it returns void. It keeps
    // the click below from using a null pointer, but the calling callback goes on.
    auto* upDown = AWindow.findChild<TQkUpDown*>(AName);
    ASSERT_NE(upDown, nullptr) << AName.toStdString();
    (bUp ? upDown->GetUpButton() : upDown->GetDownButton())->click();
}

QString LabelText(QDialog& AWindow, const char* AName) { return Child<QLabel>(AWindow, AName)->text(); }

// ---------------------------------------------------------------------------
// Every dialog

TEST_F(NotationOptionsTest, EveryDialogGivesItsGroupBackUnchangedAndItsPreviewRestoresTheOptions)
{
    for (const TNotationDialogCase& row : NotationDialogCases()) {
        SCOPED_TRACE(row.FormClass);
        // The change is made to a copy. The global options keep their values, so the two can be
        // told apart when the preview and the result are checked.
        TrecNvx4DocOptions options = GetDocOptions();
        row.Change(options);
        const QString expected = GroupText(row.Type, options);
        // Were the group equal to the defaults, a dialog that ignored its input and gave back
        // defaults would pass unseen.
        ASSERT_NE(expected, GroupText(row.Type, GetDocOptions())) << "the case must differ from the defaults";
        const QString global = OptionsText(GetDocOptions());
        Runner.Then(QString::fromLatin1(row.FormClass), [&](QDialog& d) {
            EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty()) << "the sample is drawn";
            // The preview has been drawn with the dialog's values by now. The global options must
            // already be back to their old state while the form is still open, not just after it
            // closes.
            EXPECT_EQ(OptionsText(GetDocOptions()), global);
        });
        EXPECT_TRUE(row.Show(options));
        EXPECT_EQ(GroupText(row.Type, options), expected);
        EXPECT_EQ(OptionsText(GetDocOptions()), global);
    }
}

TEST_F(NotationOptionsTest, CancelEscAndTheCloseBoxAfterEditsLeaveRecordAndOptionsAlone)
{
    const QString global = OptionsText(GetDocOptions());
    for (const TNotationDialogCase& row : NotationDialogCases()) {
        // Each of the six dialogs is closed in three ways, which makes 18 runs. The trace names
        // both the form and the way of closing.
        for (const TModalEnd end : {TModalEnd::Esc, TModalEnd::CloseBox, TModalEnd::Button}) {
            SCOPED_TRACE(std::string(row.FormClass) + " end " + std::to_string(static_cast<int>(end)));
            TrecNvx4DocOptions options = GetDocOptions();
            // The record is moved away from the defaults first, so that the default button in the
            // callback really changes what the dialog shows.
            row.Change(options);
            const QString before = GroupText(row.Type, options);
            const auto edit = [&](QDialog& d) {
                // One click resets the fields of the form, so it serves as the same edit for
                // dialogs with quite different controls. It also has the preview follow the new
                // values.
                ButtonByCaption(d, QStringLiteral("恢复缺省"))->click();
                EXPECT_EQ(OptionsText(GetDocOptions()), global);
            };
            if (end == TModalEnd::Button)
                Runner.ThenButton(QString::fromLatin1(row.FormClass), edit, QStringLiteral("取消"));
            else
                Runner.Then(QString::fromLatin1(row.FormClass), edit, end);
            EXPECT_FALSE(row.Show(options));
            // Show copies the record back even on Cancel, so this comparison sees what the dialog
            // did to it.
            EXPECT_EQ(GroupText(row.Type, options), before);
            EXPECT_EQ(OptionsText(GetDocOptions()), global);
        }
    }
}

TEST_F(NotationOptionsTest, TheDefaultButtonShowsTheBuiltInDefaultsNotTheDocuments)
{
    // The document's own groups differ from the built-in defaults.
    TrecNvx4DocOptions& global = GetDocOptions();
    // Here the document's own options are changed through the reference, not a copy, so they too
    // differ from the built-in values.
    for (const TNotationDialogCase& row : NotationDialogCases())
        row.Change(global);
    // A freshly constructed record holds the built-in defaults and takes nothing from the
    // document.
    const TrecNvx4DocOptions builtIn;
    for (const TNotationDialogCase& row : NotationDialogCases()) {
        SCOPED_TRACE(row.FormClass);
        // The dialog opens on the document's values. If the button restored the document's
        // options, the group would stay as it is and miss the built-in text below.
        TrecNvx4DocOptions options = global;
        Runner.Then(QString::fromLatin1(row.FormClass),
                    [](QDialog& d) { ButtonByCaption(d, QStringLiteral("恢复缺省"))->click(); });
        EXPECT_TRUE(row.Show(options));
        EXPECT_EQ(GroupText(row.Type, options), GroupText(row.Type, builtIn));
    }
}

// One click of an up-down from a value shown in its label.
struct TStepCase {
    const char* FormClass;
    const char* Label;
    std::function<void(TrecNvx4DocOptions&)> Start;
    bool bUp;
    const char* Expected;
};

TEST_F(NotationOptionsTest, StepsStopAtTheirLimitsWithinTheTolerance)
{
    // Rows at a limit expect the value to stay, and rows with room show the size of a step: the
    // arc length goes from 20 to 21.0, the arc gap from -5 to -5.05 and the external scale from 1
    // to 0.95.
    const std::vector<TStepCase> cases = {
        {"TNvx4FormEditOptions_Arc", "lblMaxLengthForConvertToFlat",
         [](auto& o) { o.Param_Arc.MaxLengthForConvertToFlat = 1; }, false, "1.0"},
        {"TNvx4FormEditOptions_Arc", "lblMaxLengthForConvertToFlat",
         [](auto& o) { o.Param_Arc.MaxLengthForConvertToFlat = 20; }, true, "21.0"},
        // No limits for the gaps.
        {"TNvx4FormEditOptions_Arc", "lblGapCoefY_Arcs", [](auto& o) { o.Param_Arc.GapCoefY_Arcs = -5; }, false,
         "-5.05"},
        {"TNvx4FormEditOptions_Lyric", "lblGapBetweenLyrics", [](auto& o) { o.Param_Lyric.GapBetweenLyrics = 3; },
         true, "3.0"},
        {"TNvx4FormEditOptions_Lyric", "lblGapBetweenEnglishLyrics",
         [](auto& o) { o.Param_Lyric.GapBetweenEnglishLyrics = -1; }, false, "-1.0"},
        // Within the tolerance a step to just past the limit is kept.
        {"TNvx4FormEditOptions_Lyric", "lblGapBetweenLyrics", [](auto& o) { o.Param_Lyric.GapBetweenLyrics = 2.9f; },
         true, "3.0"},
        {"TNvx4FormEditOptions_DrumPitchChar", "lblCoreScale",
         [](auto& o) { o.Param_DrumPitchChar.CoreFont_Scale = 3; }, true, "3.00"},
        {"TNvx4FormEditOptions_DrumPitchChar", "lblCoreScale",
         [](auto& o) { o.Param_DrumPitchChar.CoreFont_Scale = 0.2f; }, false, "0.20"},
        {"TNvx4FormEditOptions_DrumPitchChar", "lblExternalOffsetY",
         [](auto& o) { o.Param_DrumPitchChar.ExternalFont_OffsetCoef.Y = -0.5f; }, false, "-0.50"},
        {"TNvx4FormEditOptions_DrumPitchChar", "lblCoreOffsetX",
         [](auto& o) { o.Param_DrumPitchChar.CoreFont_OffsetCoef.X = 0.5f; }, true, "0.50"},
        {"TNvx4FormEditOptions_DrumPitchChar", "lblExternalScaleX",
         [](auto& o) { o.Param_DrumPitchChar.ExternalFont_ScaleX = 1.5f; }, true, "1.50"},
        {"TNvx4FormEditOptions_DrumPitchChar", "lblExternalScaleX",
         [](auto& o) { o.Param_DrumPitchChar.ExternalFont_ScaleX = 1; }, false, "0.95"},
    };
    for (const TStepCase& step : cases) {
        SCOPED_TRACE(std::string(step.FormClass) + " " + step.Label);
        const auto& rows = NotationDialogCases();
        // A step names only its form. The matching dialog row supplies the function that opens it,
        // so the two tables must spell the class names alike.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const TNotationDialogCase& ARow) {
            return std::string(ARow.FormClass) == step.FormClass;
        });
        // The iterator is used below to open the dialog, so a class name without a row has to end
        // the test here.
        ASSERT_NE(row, rows.end());
        TrecNvx4DocOptions options = GetDocOptions();
        // Only the field under test is set. The rest of the group keeps the document's values.
        step.Start(options);
        Runner.Then(QString::fromLatin1(step.FormClass), [&](QDialog& d) {
            // Taking off the first three characters turns "lblCoreScale" into "CoreScale", which
            // gives the up-down name "UpDownCoreScale".
            ClickUpDown(d, QStringLiteral("UpDown") + QString::fromLatin1(step.Label).mid(3), step.bUp);
            EXPECT_EQ(LabelText(d, step.Label), QString::fromLatin1(step.Expected));
        }, TModalEnd::Esc);
        // The label was checked while the form was open, so Esc is enough to end it and the result
        // is false.
        EXPECT_FALSE(row->Show(options));
    }
}

// ---------------------------------------------------------------------------
// Arcs

TEST_F(NotationOptionsTest, ArcCasesNotOfferedShowNeverAndAreSavedAsNever)
{
    // One value is a named case that the list does not offer, the other a raw number put in by a
    // cast. Both must be treated alike.
    for (const uint8_t stored : {uint8_t(cfactfWrap), uint8_t(200)}) {
        SCOPED_TRACE(stored);
        TrecNvx4FormInfo_EditOptions_Arc info;
        info.Value.CaseForConvertToFlat = static_cast<TNvx4CaseForArcConvertToFlat>(stored);
        Runner.Then(QStringLiteral("TNvx4FormEditOptions_Arc"), [](QDialog& d) {
            auto* cases = Child<QComboBox>(d, "cbbCaseForConvertToFlat");
            EXPECT_EQ(cases->currentText(), QStringLiteral("从不"));
            EXPECT_EQ(cases->count(), 9);
        });
        // Opening and confirming is enough to change the record: the dialog saves the entry it
        // shows, not the stored value it could not show.
        EXPECT_TRUE(ShowFormEditOptions_Arc(info));
        EXPECT_EQ(info.Value.CaseForConvertToFlat, cfactfNever);
    }
}

TEST_F(NotationOptionsTest, TheArcThresholdIsEnabledOnlyForTheCasesInvolvingLength)
{
    // The captions containing 超长 are the ones that involve the length, five of the nine. The
    // threshold follows the choice even where the length is combined with another condition.
    const struct {
        const char16_t* Case;
        bool bEnabled;
    } cases[] = {{u"从不", false},         {u"跨小节", false},       {u"超长", true},
                 {u"跨小节且超长", true},  {u"跨小节或超长", true},  {u"外层", false},
                 {u"外层或者跨小节", false}, {u"外层或者跨小节或者超长", true}, {u"外层且超长", true}};
    TrecNvx4FormInfo_EditOptions_Arc info;
    // The start value is one without a length, so the first check covers the state set while the
    // form is being filled, before the user picks anything.
    info.Value.CaseForConvertToFlat = cfactfNever;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_Arc"), [&](QDialog& d) {
        // Filled with "从不", the threshold opens disabled.
        EXPECT_FALSE(Child<QLabel>(d, "lblMaxLengthForConvertToFlat")->isEnabled());
        auto* box = Child<QComboBox>(d, "cbbCaseForConvertToFlat");
        for (const auto& row : cases) {
            SCOPED_TRACE(QString::fromUtf16(row.Case).toStdString());
            // The entry is found by its caption, so the test does not depend on the order of the
            // list.
            box->setCurrentIndex(box->findText(QString::fromUtf16(row.Case)));
            // The value, its up-down and its caption have to switch together, so all three are
            // checked after each choice.
            for (const char* name : {"lblMaxLengthForConvertToFlat", "UpDownMaxLengthForConvertToFlat",
                                     "lblMaxLengthForConvertToFlatCaption"})
                EXPECT_EQ(Child<QWidget>(d, name)->isEnabled(), row.bEnabled) << name;
        }
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditOptions_Arc(info));
}

// ---------------------------------------------------------------------------
// Chords and accompaniment

TEST_F(NotationOptionsTest, AChordEditHoldingTextBlocksTheUpDownsAndOK)
{
    TrecNvx4FormInfo_EditOptions_Chord info;
    info.SetToDefault();
    const QString before = GroupText(soitChord, GetDocOptions());
    // The bad text stands in one edit and the click goes to the up-down of the other. The whole
    // form is checked before a step, so this click must be refused too.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_Chord"), [](QDialog& d) {
        TypeInto(Child<QLineEdit>(d, "ledSpacingCoef_GapMode"), QStringLiteral("x"));
        ClickUpDown(d, QStringLiteral("UpDownSpacingCoef_NonGapMode"), true);
    }, TModalEnd::None);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_Chord"), [](QDialog& d) {
        // The other coefficient still shows 1.70, so the refused click did not move it.
        EXPECT_EQ(Child<QLineEdit>(d, "ledSpacingCoef_NonGapMode")->text(), QStringLiteral("1.70"));
        // The focus leaves the bad edit before the form is confirmed. The OK must still be
        // refused, wherever the focus is.
        Child<QLineEdit>(d, "ledSpacingCoef_NonGapMode")->setFocus();
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    // The dialog stays open after the failed OK.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_Chord"), [](QDialog& d) {
        // With a number in place again the arrow works, and one click takes 0.6 to 0.65. The OK
        // that follows is accepted.
        TypeInto(Child<QLineEdit>(d, "ledSpacingCoef_GapMode"), QStringLiteral("0.6"));
        ClickUpDown(d, QStringLiteral("UpDownSpacingCoef_GapMode"), true);
        EXPECT_EQ(Child<QLineEdit>(d, "ledSpacingCoef_GapMode")->text(), QStringLiteral("0.65"));
    });
    EXPECT_TRUE(ShowFormEditOptions_Chord(info));
    // Exactly two refusals are expected, one from the up-down and one from the first OK. The bar
    // in the filter ties the match to the start of the message text.
    EXPECT_EQ(Runner.Log.filter(QStringLiteral("| 存在非法数值！")).size(), 2);
    EXPECT_FLOAT_EQ(info.Value.NoteSpacing.SpacingCoef_GapMode, 0.65f);
    EXPECT_EQ(GroupText(soitChord, GetDocOptions()), before);
}

TEST_F(NotationOptionsTest, EveryChordRightDurationStyleRoundTripsThroughTheTwoRadioGroups)
{
    // Items: "共用-中部", "共用-底部", "不共用".
    const struct {
        TNvx4ChordRightDurationStyle Style;
        int LineItem;
        int DotItem;
    } cases[] = {{crdsLineNoCommon_DotNoCommon, 2, 2},         {crdsLineCommonMiddle_DotNoCommon, 0, 2},
                 {crdsLineCommonBottom_DotNoCommon, 1, 2},     {crdsLineNoCommon_DotCommonMiddle, 2, 0},
                 {crdsLineCommonMiddle_DotCommonMiddle, 0, 0}, {crdsLineCommonBottom_DotCommonMiddle, 1, 0},
                 {crdsLineNoCommon_DotCommonBottom, 2, 1},     {crdsLineCommonMiddle_DotCommonBottom, 0, 1},
                 {crdsLineCommonBottom_DotCommonBottom, 1, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.Style));
        TrecNvx4FormInfo_EditOptions_Chord info;
        info.Value.SetChordRightDurationStyle(row.Style);
        // The items are checked while the form is open and the style after OK, so a wrong split
        // cannot be hidden by an equally wrong joining.
        Runner.Then(QStringLiteral("TNvx4FormEditOptions_Chord"), [&](QDialog& d) {
            EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgLineStyle")->GetItemIndex(), row.LineItem);
            EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgDotStyle")->GetItemIndex(), row.DotItem);
        });
        EXPECT_TRUE(ShowFormEditOptions_Chord(info));
        EXPECT_EQ(info.Value.GetChordRightDurationStyle(), row.Style);
    }
    // Picked by the user: dashes common at the bottom, dots not common.
    TrecNvx4FormInfo_EditOptions_Chord info;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_Chord"), [](QDialog& d) {
        // Both groups are clicked, so the result does not depend on the style a new record starts
        // with.
        Child<TQkRadioGroup>(d, "rdgLineStyle")->GetButton(1)->click();
        Child<TQkRadioGroup>(d, "rdgDotStyle")->GetButton(2)->click();
    });
    EXPECT_TRUE(ShowFormEditOptions_Chord(info));
    EXPECT_EQ(info.Value.GetChordRightDurationStyle(), crdsLineCommonBottom_DotNoCommon);
}

TEST_F(NotationOptionsTest, ANoteStyleAboveSmallSizeShowsNoItemAndReadsBackAsTheGroupsOwn)
{
    // These two styles have no radio button in either dialog, so the group must open with index
    // -1, which means that nothing is selected.
    TrecNvx4FormInfo_EditOptions_Chord chord;
    chord.Value.NoteSubStyle = nssGrace;
    TrecNvx4DocOptionsParam_Accomp accomp;
    accomp.NoteSubStyle = nssItalicZip;
    // Both forms use the same object name for this radio group, so one callback serves them.
    const auto noItem = [](QDialog& d) { EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgNoteStyle")->GetItemIndex(), -1); };
    // Both steps are queued at once and are used up in order, so the chord dialog must be opened
    // before the accompaniment dialog.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_Chord"), noItem);
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_Accomp"), noItem);
    EXPECT_TRUE(ShowFormEditOptions_Chord(chord));
    EXPECT_TRUE(ShowFormEditOptions_Accomp(accomp));
    // With nothing selected, OK does not keep the old style but falls back to a fixed one, and the
    // two dialogs differ in it: small chord notes become nssZip, accompaniment notes nssNormal.
    EXPECT_EQ(chord.Value.NoteSubStyle, nssZip);
    EXPECT_EQ(accomp.NoteSubStyle, nssNormal);
}

TEST_F(NotationOptionsTest, TheSpecialMeterDialogTakesEnterAndEscWhileCancelHasTheFocus)
{
    TrecNvx4FormInfo_EditOptions_SpecialMeter info;
    // The box starts checked, so the click in the callback unchecks it and the two endings can be
    // told apart by the flag.
    info.Value.bUCDVIs4thDotForMeter38 = true;
    const auto focusCancel = [](QDialog& d) {
        Child<QCheckBox>(d, "cbUCDVIs4thDotForMeter38")->click();
        // A focused button would normally react to Enter itself. Putting the focus on Cancel shows
        // that the form handles the key first and still confirms.
        ButtonByCaption(d, QStringLiteral("取消"))->setFocus();
    };
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_SpecialMeter"), focusCancel, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditOptions_SpecialMeter(info));
    // Esc must leave the flag true. The second run also relies on this, since its click has to
    // turn true into false.
    EXPECT_TRUE(info.Value.bUCDVIs4thDotForMeter38);
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_SpecialMeter"), focusCancel, TModalEnd::Enter);
    EXPECT_TRUE(ShowFormEditOptions_SpecialMeter(info));
    EXPECT_FALSE(info.Value.bUCDVIs4thDotForMeter38);
}

} // namespace
