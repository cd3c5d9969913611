// The play-mark builder: the exact text each page builds from its fields,
// the fallbacks of fields that do not read, the voice page's refusal, and
// Enter returning the text built last.

#include "frmGetComplexPlaySymbolABCText.h"

#include "DialogTestSupport.h"
#include "MyUtils.Format.h"
#include "Nvx4.ABC.ComplexPlay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

namespace {

using PlayMarkBuilderTest = TDialogTest;

using TFields = std::vector<std::pair<const char*, QString>>;

// Opens the builder, sets the fields (line edits by text, lists by index
// written as "#n", check boxes by "1"), goes to page APage and presses the
// OK of ATarget; the text returned ("" when the builder did not close with OK).
QString Built(TScriptedModalRunner& ARunner, int APage, int ATarget, const TFields& AFields)
{
    // Queues the script before the dialog opens; it runs inside the Show call below, while the
    // captured references are still valid. TModalEnd::None leaves the closing to the OK button
    // that the script clicks.
    ARunner.Then(QStringLiteral("TFormGetComplexPlaySymbolABCText"), [&](QDialog& d) {
        for (const auto& [name, value] : AFields) {
            // The kind of control found under the name decides how the value is read: "1" ticks a
            // check box, "#7" selects list entry 7 once mid(1) has cut the "#", and other names
            // are taken as line edits.
            if (auto* check = d.findChild<QCheckBox*>(QString::fromLatin1(name)))
                check->setChecked(value == QStringLiteral("1"));
            else if (auto* list = d.findChild<QComboBox*>(QString::fromLatin1(name)))
                list->setCurrentIndex(value.mid(1).toInt());
            else
                Child<QLineEdit>(d, name)->setText(value);
        }
        Child<QTabWidget>(d, "PageControl")->setCurrentIndex(APage);
        // A page can hold several OK buttons, so the button is named by the target number, as in
        // btnOK3, and not by the page.
        Child<QPushButton>(d, Format("btnOK%d", ATarget).toLatin1().constData())->click();
    }, TModalEnd::None);
    TrecFormInfo_GetComplexPlaySymbolABCText info;
    info.SetToDefault();
    // A dialog that does not end with OK gives "<cancel>", which keeps it apart from the rhythm
    // case whose correct text is empty.
    return GetDialogProvider().ShowFormGetComplexPlaySymbolABCText(info) ? info.ABCText : QStringLiteral("<cancel>");
}

} // namespace

// Bad input is treated page by page. An unreadable start tempo is replaced alone by 110, but a
// duration of 0 discards the whole tempo, so even a valid 90 becomes 120,60,4. A ramp with a bad
// start, end or time turns into J127/127/4.0 as a whole. A volume outside 0 to 127 only leaves its
// channel out: 128 and -1 vanish, while 0 and 127 are written.
TEST_F(PlayMarkBuilderTest, EachPageWritesItsExactText)
{
    using T = TFormGetComplexPlaySymbolABCText;
    const struct {
        const char* Name;
        int Page;
        int Target;
        // Only fields that differ from the form's starting values are listed, so {} means pressing
        // OK at once. List entries count from 0 and programs from 1: "#2" gives V2=3 and "#124"
        // gives V9=125.
        TFields Fields;
        const char16_t* Expected;
    } cases[] = {
        {"tempo at the form values", T::cpTempo, T::ctTempo, {}, u"{cpo:PT=120,60,4}"},
        {"tempo with delay and restore", T::cpTempo, T::ctTempo,
         {{"ledTempoStartBPM", "100"}, {"ledTempoEndBPM", "60"}, {"ledTempoContinueTime", "3.5"},
          {"ledTempoDelayTime", "0.5"}, {"ledTempoOldBPM", "120"}},
         u"{cpo:PT=100,60,3.5,0.5,120}"},
        {"an unreadable start takes 110", T::cpTempo, T::ctTempo, {{"ledTempoStartBPM", "x"}}, u"{cpo:PT=110,60,4}"},
        {"an invalid tempo falls back whole", T::cpTempo, T::ctTempo,
         {{"ledTempoStartBPM", "90"}, {"ledTempoContinueTime", "0"}}, u"{cpo:PT=120,60,4}"},
        {"transpose all parts", T::cpTranspose, T::ctTranspose, {}, u"{cpo:PV={K=0}}"},
        {"transpose the drums", T::cpTranspose, T::ctTranspose, {{"cbbTransposePart", "#7"}, {"ledTransposeValue", "-2"}},
         u"{cpo:PV={K10=-2}}"},
        {"volumes at the form values", T::cpVolume, T::ctVolume, {},
         u"{cpo:PV={Y1=100,Y2=100,Y3=100,Y4=100,Y9=100,Y10=100,Y11=100}}"},
        {"volumes all -1", T::cpVolume, T::ctVolume,
         {{"ledVolumePart1", "-1"}, {"ledVolumePart2", "-1"}, {"ledVolumePart3", "-1"}, {"ledVolumePart4", "-1"},
          {"ledVolumePartAccomp", "-1"}, {"ledVolumePartDrum", "-1"}, {"ledVolumePartDualVoice", "-1"}},
         u"{cpo:PV={}}"},
        {"a volume out of range drops its channel", T::cpVolume, T::ctVolume,
         {{"ledVolumePart1", "128"}, {"ledVolumePart2", "0"}, {"ledVolumePart3", "-1"}, {"ledVolumePart4", "-1"},
          {"ledVolumePartAccomp", "-1"}, {"ledVolumePartDrum", "-1"}, {"ledVolumePartDualVoice", "127"}},
         u"{cpo:PV={Y2=0,Y11=127}}"},
        {"only the second part, third program", T::cpVoice, T::ctVoice, {{"cbVoicePart2", "1"}, {"cbbVoicePart2", "#2"}},
         u"{cpo:PV={V2=3}}"},
        {"melody with the first program", T::cpVoice, T::ctVoice, {{"cbVoiceMelody", "1"}}, u"{cpo:PV={V1=1,E=O0+D0}}"},
        {"melody and accompaniment with an effect", T::cpVoice, T::ctVoice,
         {{"cbVoiceMelody", "1"}, {"cbVoiceAccomp", "1"}, {"cbbVoiceAccomp", "#124"}, {"cbbOctave", "#4"}},
         u"{cpo:PV={V1=1,V9=125,E=OU+D}}"},
        {"ramp at the form values", T::cpEffect, T::ctEffect, {}, u"{cpo:PV={E=J127/30/4.0}}"},
        {"ramp start 200 falls back", T::cpEffect, T::ctEffect, {{"ledEffectStartValue", "200"}},
         u"{cpo:PV={E=J127/127/4.0}}"},
        {"ramp of a negative end falls back", T::cpEffect, T::ctEffect, {{"ledEffectEndValue", "-1"}},
         u"{cpo:PV={E=J127/127/4.0}}"},
        {"ramp too long falls back", T::cpEffect, T::ctEffect, {{"ledEffectContinueTime", "12.5"}},
         u"{cpo:PV={E=J127/127/4.0}}"},
        {"initial rhythm", T::cpRhythm, T::ctRhythmInit, {}, u"{cpo:PR=InitDefault,Metronome1}"},
        {"initial rhythm none", T::cpRhythm, T::ctRhythmInit, {{"cbbMetronomeInit", "#0"}}, u"{cpo:PR=InitNone}"},
        {"new default rhythm", T::cpRhythm, T::ctRhythmNew, {{"cbbMetronomeNew", "#64"}}, u"{cpo:PR=NewDefault,Popular48}"},
        {"new default none is empty", T::cpRhythm, T::ctRhythmNew, {{"cbbMetronomeNew", "#0"}}, u""},
        {"fill-in none", T::cpRhythm, T::ctRhythmFillIn, {}, u"{cpo:PR=FillIn,None}"},
        {"fill-in 15", T::cpRhythm, T::ctRhythmFillIn, {{"cbbMetronomeFillIn", "#15"}}, u"{cpo:PR=FillIn,FillIn15}"},
        {"expression", T::cpOthers, T::ctExpression, {}, u"{cpo:PV={B=127}}"},
        {"controller", T::cpOthers, T::ctController, {}, u"{cpo:PV={C1=1/64}}"},
        {"controller of unreadable values", T::cpOthers, T::ctController,
         {{"cbbOtherControllerPart", "#6"}, {"ledOtherControllerID", "7"}, {"ledOtherControllerValue", "y"}},
         u"{cpo:PV={C11=7/0}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case opens a dialog of its own, so no field set by one case reaches the next.
        EXPECT_EQ(Built(Runner, c.Page, c.Target, c.Fields), QString::fromUtf16(c.Expected));
    }
}

// One builder stays open through three scripted steps: it builds a text and is refused on the
// voice page, the message box is answered, and Enter then closes it. A second builder is left with
// Esc.
TEST_F(PlayMarkBuilderTest, TheVoicePageRefusesWithoutATickAndEnterReturnsTheLastBuilt)
{
    Runner.Then(QStringLiteral("TFormGetComplexPlaySymbolABCText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加播放记号"));
        auto* pages = Child<QTabWidget>(d, "PageControl");
        EXPECT_EQ(pages->count(), 8);
        EXPECT_EQ(pages->currentIndex(), 0);
        pages->setCurrentIndex(TFormGetComplexPlaySymbolABCText::cpTranspose);
        // The update button writes the text into the page's line edit and leaves the dialog open.
        // This is the text that Enter has to return later.
        Child<QPushButton>(d, "btnUpdate1")->click();
        EXPECT_EQ(Child<QLineEdit>(d, "ledABCText1")->text(), QStringLiteral("{cpo:PV={K=0}}"));
        pages->setCurrentIndex(TFormGetComplexPlaySymbolABCText::cpVoice);
        // No part has been ticked, so this OK brings up the message box instead of closing the
        // builder.
        Child<QPushButton>(d, "btnOK3")->click();
    }, TModalEnd::None);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TFormGetComplexPlaySymbolABCText"), [](QDialog& d) {
        EXPECT_TRUE(d.isVisible()) << "the refusal keeps it open";
        // Changes the field without building again. Were Enter to build, the result would read K=5
        // and not the K=0 made earlier.
        Child<QLineEdit>(d, "ledTransposeValue")->setText(QStringLiteral("5"));
    }, TModalEnd::Enter);
    TrecFormInfo_GetComplexPlaySymbolABCText info;
    info.ABCText = QStringLiteral("old");
    ASSERT_TRUE(GetDialogProvider().ShowFormGetComplexPlaySymbolABCText(info));
    EXPECT_EQ(info.ABCText, QStringLiteral("{cpo:PV={K=0}}")) << "Enter builds nothing";
    // Entry 0 of the log is the builder and entry 1 the message box, whose text must end with the
    // reason for the refusal.
    EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("未勾选任何声部！")));

    // Set back to a known text, so that an Esc which still wrote a result would show.
    info.ABCText = QStringLiteral("old");
    Runner.Then(QStringLiteral("TFormGetComplexPlaySymbolABCText"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormGetComplexPlaySymbolABCText(info));
    EXPECT_EQ(info.ABCText, QStringLiteral("old"));
}

TEST(PlayMarkBuilder, AFermataSlowsTheLastHalfBeat)
{
    // The delay of 0.5 and the slow part of 0.5 add up to the length 1. The slow part runs at 16
    // from start to end, a fifth of 80, and the tempo then returns to 80.
    const TrecComplexTempo tempo = ComplexTempo_FromFermata(80, 1, 2);
    EXPECT_EQ(Format("%.1f,%.1f,%.1f,%.1f,%.1f", tempo.TimeDelay, tempo.TimeContinue, tempo.TempoStart, tempo.TempoEnd,
                     tempo.TempoFinal),
              QStringLiteral("0.5,0.5,16.0,16.0,80.0"));
    // A length of 0.25 is shorter than the half beat: 0.25 - 0.5 would be -0.25, so the delay
    // stops at 0.
    EXPECT_FLOAT_EQ(ComplexTempo_FromFermata(120, 0.25f, 1).TimeDelay, 0.0f) << "never a negative delay";
}

TEST(PlayMarkBuilder, RhythmNamesTranslateToKeywords)
{
    // The number in the name is carried over to the keyword. Names without a keyword give an empty
    // string: 流行48 is still known, 流行49 is not, and 无 has none.
    const struct {
        const char16_t* Name;
        const char* Keyword;
    } cases[] = {{u"节拍器8", "Metronome8"}, {u"爵士1", "Jazz1"}, {u"流行48", "Popular48"},
                 {u"加花15", "FillIn15"},    {u"无", ""},           {u"流行49", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ComplexPlay_RhythmKeyword(QString::fromUtf16(c.Name)), QLatin1String(c.Keyword));
}
