// The simple set-ups of the title block: the texts their records make and
// the dialogs that fill the records.

#include "frmNvx4EditTitleBlock_SimpleSetup.h"

#include "DialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QToolButton>

#include <functional>

namespace {

using SimpleSetupTest = TDialogTest;

// The lists are searched by the text shown in the combo boxes, so a case can name "bE" rather than
// a bare position. indexOf gives -1 for a name that is not in the list, the same value an unused
// extra meter has, so a misspelt name would set up a different case instead of stopping the test.
int KeyIndex(const char* AKey) { return static_cast<int>(SimpleSetup_KeyList().indexOf(QString::fromLatin1(AKey))); }
int MeterIndex(const char* AMeter)
{
    return static_cast<int>(SimpleSetup_MeterList().indexOf(QString::fromLatin1(AMeter)));
}

TEST(SimpleSetupRecordsTest, ToABCText)
{
    using TKeyAndMeters = TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters;
    using TExpression = TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression;
    // Text is a function, not a finished string, so each record is built and converted inside the
    // loop at the end, where a mismatch is reported with the case's name.
    struct TCase {
        const char* Name;
        std::function<QString()> Text;
        const char16_t* Expected;
    };
    // Starts from the defaults and lets the case change only what it is about. The inner lambda
    // copies ASet because the parameter is gone by the time the loop calls Text.
    const auto keyAndMeters = [](std::function<void(TKeyAndMeters&)> ASet) {
        return [ASet] {
            TKeyAndMeters info;
            info.SetToDefault();
            ASet(info);
            QString text;
            info.ToABCText(text);
            return text;
        };
    };
    // Copying by value is enough here: the two pointers refer to string literals, which live as
    // long as the program.
    const auto expression = [](const char* ATempo, int ABeatUnit, const char16_t* AExpression) {
        return [=] {
            TExpression info;
            info.SetToDefault();
            info.sTempo = QString::fromLatin1(ATempo);
            info.BeatUnit = ABeatUnit;
            info.sExpression = QString::fromUtf16(AExpression);
            QString text;
            info.ToABCText(text);
            return text;
        };
    };
    // The expected texts show the rules: a bracketed extra key closes the key's braces first and
    // gives the meters braces of their own, while an unbracketed one is joined with 或. "110" is
    // written as 110.0, "abc" drops the tempo and leaves the expression alone, and beat unit 7
    // falls back to the plain J. Setting only Meter to 15 empties the whole text, key included.
    const TCase cases[] = {
        {"defaults", keyAndMeters([](TKeyAndMeters&) {}), u"{1=C,4/4}"},
        {"extra key in brackets, extra meter 1", keyAndMeters([](TKeyAndMeters& i) {
             i.Key = KeyIndex("bE");
             i.ExtraKey = KeyIndex("F");
             i.bUseKuoHaoForExtraKey = true;
             i.ExtraMeter1 = MeterIndex("3/4");
         }),
         u"{1=bE} ( {F} )  {4/4,3/4}"},
        {"alternative key, both extra meters", keyAndMeters([](TKeyAndMeters& i) {
             i.ExtraKey = KeyIndex("D");
             i.ExtraMeter1 = MeterIndex("2/4");
             i.ExtraMeter2 = MeterIndex("3/4");
         }),
         u"{1=C} 或 {D}  {4/4,2/4,3/4}"},
        {"extra meter 2 only", keyAndMeters([](TKeyAndMeters& i) { i.ExtraMeter2 = MeterIndex("2/4"); }),
         u"{1=C,4/4,2/4}"},
        {"no meter", keyAndMeters([](TKeyAndMeters& i) { i.Meter = 15; }), u""},
        {"tempo", expression("110", 0, u""), u"{J=110.0}"},
        {"tempo and expression", expression("96.5", 2, u"稍快"), u"{J.=96.5}  稍快"},
        {"no tempo", expression("abc", 1, u"中速"), u"中速"},
        {"beat unit out of range", expression("60", 7, u""), u"{J=60.0}"},
        {"lyricist without composer",
         [] {
             TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy info;
             info.sWordsBy = QStringLiteral("张三");
             // A single blank counts as no composer, and without one the whole text is empty,
             // although a lyricist is given.
             info.sMusicBy = QStringLiteral(" ");
             QString text;
             info.ToABCText(text);
             return text;
         },
         u""},
        {"free lines, right-aligned",
         [] {
             TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2 info;
             // The lines are joined by a backslash and the letter n, two characters, not by a real
             // line break. The surrounding braces come from bRightAlign; the same lines without it
             // are written bare.
             info.sText = QStringList{QStringLiteral("作词：甲"), QStringLiteral("作曲：乙")};
             info.bRightAlign = true;
             QString text;
             info.ToABCText(text);
             return text;
         },
         u"{作词：甲\\n作曲：乙}"},
        {"letter-spaced title",
         [] {
             TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title info;
             info.sTitle = QStringLiteral("十五的月亮");
             // The flag alone adds the braces; the title's own characters stay as they are.
             info.bScatterAlign = true;
             QString text;
             info.ToABCText(text);
             return text;
         },
         u"{十五的月亮}"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Text(), QString::fromUtf16(c.Expected)) << c.Name;
}

TEST_F(SimpleSetupTest, KeyAndMetersFromTheLists)
{
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters info;
    info.SetToDefault();
    // The step is queued before the dialog is shown because the show call returns only after the
    // dialog has closed; the checks and clicks run in between.
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("简易设定调号拍号"));
        // Unticked extras show their first choices, disabled.
        EXPECT_EQ(Child<QComboBox>(d, "cbbExtraKey")->currentText(), QStringLiteral("C"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbExtraMeter2")->currentText(), QStringLiteral("4/4"));
        EXPECT_FALSE(Child<QComboBox>(d, "cbbExtraKey")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(d, "chkUseKuoHao")->isEnabled());
        // Kept for the comparison at the end of the step, which proves that the preview is redrawn
        // after the choices change.
        const QImage before = PreviewOf(d);
        EXPECT_FALSE(InkBounds(before).isEmpty());
        Child<QComboBox>(d, "cbbKey")->setCurrentIndex(KeyIndex("bE"));
        // This tick has to come before the click on chkUseKuoHao: that box is disabled until an
        // extra key is wanted, and click() does nothing on a disabled button.
        Child<QCheckBox>(d, "chkExtraKey")->click();
        EXPECT_TRUE(Child<QCheckBox>(d, "chkUseKuoHao")->isEnabled());
        Child<QComboBox>(d, "cbbExtraKey")->setCurrentIndex(KeyIndex("F"));
        Child<QCheckBox>(d, "chkUseKuoHao")->click();
        Child<QCheckBox>(d, "chkExtraMeter1")->click();
        Child<QComboBox>(d, "cbbExtraMeter1")->setCurrentIndex(MeterIndex("3/4"));
        EXPECT_NE(PreviewOf(d), before);
    });
    ASSERT_TRUE(ShowFormEditTitleBlock_SimpleSetup_KeyAndMeters(info));
    QString text;
    info.ToABCText(text);
    EXPECT_EQ(text, QStringLiteral("{1=bE} ( {F} )  {4/4,3/4}"));
    // The box showed 4/4 all along, but its tick was not set, so the record gets -1 and not the
    // index of the visible choice.
    EXPECT_EQ(info.ExtraMeter2, -1);
}

TEST_F(SimpleSetupTest, TempoStepsAndSamples)
{
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression info;
    info.SetToDefault();
    // The flag selects the caption for a tempo change; the second half of the test shows the other
    // caption after SetToDefault.
    info.bForTempoChange = true;
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_Expression"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加速度表情"));
        auto* upDown = Child<TQkUpDown>(d, "udTempo");
        // Two steps up and one down leave one net step up, which covers both directions with a
        // single expected value.
        upDown->GetUpButton()->click();
        upDown->GetUpButton()->click();
        upDown->GetDownButton()->click();
        EXPECT_EQ(Child<QLineEdit>(d, "ledTempo")->text(), QStringLiteral("125"));
        // Beat unit 1 is written as J_ in the text, so the result below is {J_=125.0} followed by
        // two blanks and the expression.
        Child<QComboBox>(d, "cbbBeatUnit")->setCurrentIndex(1);
        Child<QComboBox>(d, "cbbExpression")->setEditText(QStringLiteral("稍快"));
    });
    ASSERT_TRUE(ShowFormEditTitleBlock_SimpleSetup_Expression(info));
    QString text;
    info.ToABCText(text);
    EXPECT_EQ(text, QStringLiteral("{J_=125.0}  稍快"));

    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_Expression"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("简易设定速度表情"));
        QTest::mouseClick(ButtonByCaption(d, QStringLiteral("示范填写")), Qt::LeftButton);
    });
    // Resets the flag, the tempo and the expression of the first round, so that what comes back is
    // the demonstration's own filling. The step queued above runs only at the next show call,
    // after this reset.
    info.SetToDefault();
    ASSERT_TRUE(ShowFormEditTitleBlock_SimpleSetup_Expression(info));
    // The string still holds the first round's text; the exact comparison below also shows that
    // ToABCText replaces it rather than appending.
    info.ToABCText(text);
    EXPECT_EQ(text, QStringLiteral("{J=110.0}  欢快地"));
}

TEST_F(SimpleSetupTest, FreeLinesTakeEnterAsANewLine)
{
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2 info;
    info.SetToDefault();
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2"), [](QDialog& d) {
        auto* memo = Child<QPlainTextEdit>(d, "memText");
        memo->setFocus();
        TypeKeys(memo, QStringLiteral("作词：甲"));
        // Return must reach the memo as a line break and not press the default button, hence the
        // check that the dialog is still visible and the Ctrl+Enter that ends it.
        QTest::keyClick(memo, Qt::Key_Return);
        TypeKeys(memo, QStringLiteral("作曲：乙"));
        EXPECT_TRUE(d.isVisible());
    }, TModalEnd::CtrlEnter);
    ASSERT_TRUE(ShowFormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2(info));
    QString text;
    info.ToABCText(text);
    EXPECT_EQ(text, QStringLiteral("作词：甲\\n作曲：乙"));

    // An empty memo gives no lines, whatever the alignment box says.
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2"), [](QDialog& d) {
        Child<QPlainTextEdit>(d, "memText")->clear();
    }, TModalEnd::CtrlEnter);
    // The record still carries the two lines of the first round, so the memo has to be cleared in
    // the step. The flag is set here so that finding it false afterwards proves the dialog reset
    // it.
    info.bRightAlign = true;
    ASSERT_TRUE(ShowFormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2(info));
    EXPECT_TRUE(info.sText.isEmpty());
    EXPECT_FALSE(info.bRightAlign);
}

} // namespace
