// The operation hints through the program's provider: one decision by the
// stored show mode and this run's shown flags, and the hint window.

#include "frmNvx4OperationHint.h"

#include "DialogTestSupport.h"

#include <QPlainTextEdit>

namespace {

using OperationHintTest = TDialogTest;

// A hint whose stored mode is ohosmNever is answered from its own default, and that default
// differs by hint: false for ofhtLongTimeNoSave, true for ofhtCheckIfModifiedWhenExport. Both are
// asked because one alone could not tell a per-hint default from a fixed answer.
TEST_F(OperationHintTest, AHintSetToNeverAnswersItsDefaultWithoutAWindow)
{
    auto& modes = GetApplicationOptions().OperationHintShowModeArray;
    modes[ofhtLongTimeNoSave] = ohosmNever;
    modes[ofhtCheckIfModifiedWhenExport] = ohosmNever;
    EXPECT_FALSE(GetDialogProvider().ShowOperationHint(ofhtLongTimeNoSave, QString()));
    EXPECT_TRUE(GetDialogProvider().ShowOperationHint(ofhtCheckIfModifiedWhenExport, QString()));
    // An empty log proves that the answers came without a modal window, since each window met by
    // the runner adds an entry.
    EXPECT_TRUE(Runner.Log.isEmpty());
}

TEST_F(OperationHintTest, AHintShownOnceIsShownOnceInEachRunAndStaysOnce)
{
    GetApplicationOptions().OperationHintShowModeArray[ofhtChineseCharEntered] = ohosmOnce;
    // The step has to be queued before the call: the window is modal, so ShowOperationHint returns
    // only after the step has run and closed it.
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), [](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "cbbShowMode")->currentText(), QStringLiteral("仅此一次"));
        EXPECT_TRUE(Child<QPlainTextEdit>(d, "memHint")->toPlainText().contains(QStringLiteral("字符\"中\"")));
    }, TModalEnd::Esc);
    // Leaving by Esc answers false, the opposite of this hint's default true, so the next call can
    // show which of the two is given.
    EXPECT_FALSE(GetDialogProvider().ShowOperationHint(ofhtChineseCharEntered, QStringLiteral("中")));
    // The rest of the run: the default answer, whatever the first answer was.
    EXPECT_TRUE(GetDialogProvider().ShowOperationHint(ofhtChineseCharEntered, QStringLiteral("中")));
    EXPECT_EQ(Runner.Log.size(), 1);
    // A new run shows it again.
    OperationHintShownArray().fill(false);
    // The flags of all hints were reset, which stands for a program start; the stored mode was
    // left alone. With ohosmOnce and no flag set the window opens again, and a step without an
    // action just confirms it.
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), nullptr);
    EXPECT_TRUE(GetDialogProvider().ShowOperationHint(ofhtChineseCharEntered, QStringLiteral("中")));
    EXPECT_EQ(Runner.Log.size(), 2);
    // Having been shown does not turn ohosmOnce into ohosmNever in the options; only the flag of
    // the run holds the window back.
    EXPECT_EQ(GetApplicationOptions().OperationHintShowModeArray[ofhtChineseCharEntered], ohosmOnce);
}

TEST_F(OperationHintTest, TheWindowShowsTheHintsButtonsAndStoresTheModeChosen)
{
    struct TCase {
        TNvx4OperationHintType Type;
        const char* CallerText;
        const char* Shown;  // a caption of a shown button
        const char* Hidden;
        TModalEnd End;
        const char* Button;
        bool bAnswer;
    };
    // Each row covers another set of buttons and another way out. Button is filled only where End
    // is TModalEnd::Button; Enter gives true and the close box false.
    const TCase cases[] = {
        {ofhtPrint_Before, "", "是", "确定", TModalEnd::Button, "否", false},
        {ofhtBigDoc, "", "确定", "是", TModalEnd::Enter, "", true},
        {ofhtChangeTempoWhenExitPlay, "150", "否", "取消", TModalEnd::Button, "是", true},
        {ofhtAudioInputDeviceWaringWhenMp3Mp4, "X", "确定", "否", TModalEnd::CloseBox, "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Type));
        // The step is built by hand because the way of ending and the caption come from the row.
        // It may hold c by reference, as it runs within the same pass of the loop.
        const TModalStep step{QStringLiteral("TNvx4FormOperationHint"),
                              [&c](QDialog& d) {
                                  EXPECT_EQ(d.windowTitle(), QStringLiteral("操作提示"));
                                  EXPECT_NE(ButtonByCaption(d, QString::fromUtf8(c.Shown)), nullptr);
                                  EXPECT_EQ(ButtonByCaption(d, QString::fromUtf8(c.Hidden)), nullptr);
                              },
                              c.End, QString::fromUtf8(c.Button)};
        Runner.Steps.push_back(step);
        EXPECT_EQ(GetDialogProvider().ShowOperationHint(c.Type, QString::fromUtf8(c.CallerText)), c.bAnswer);
    }
    // The caller's text is worked into the shared hint data and stays there after the window
    // closes. "150" is set into a longer text as BPM=150, while "X" becomes the whole hint.
    EXPECT_TRUE(OperationHintData_GetPtr(ofhtChangeTempoWhenExitPlay)->strHint.contains(QStringLiteral("BPM=150")));
    EXPECT_EQ(OperationHintData_GetPtr(ofhtAudioInputDeviceWaringWhenMp3Mp4)->strHint, QStringLiteral("X"));

    // A forced hint's mode cannot change; another's changes as the list is left.
    GetApplicationOptions().OperationHintShowModeArray[ofhtAfterExtractPart] = ohosmForce;
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), [](QDialog& d) {
        EXPECT_FALSE(Child<QComboBox>(d, "cbbShowMode")->isEnabled());
    }, TModalEnd::CloseBox);
    EXPECT_FALSE(GetDialogProvider().ShowOperationHint(ofhtAfterExtractPart, QStringLiteral("2")));
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), [](QDialog& d) {
        // The list index equals the mode's enumerator. The choice is stored even though the window
        // is then left by Esc, so the answer below is false and the mode still becomes ohosmNever.
        Child<QComboBox>(d, "cbbShowMode")->setCurrentIndex(ohosmNever);
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowOperationHint(ofhtPrint_Before, QString()));
    EXPECT_EQ(GetApplicationOptions().OperationHintShowModeArray[ofhtPrint_Before], ohosmNever);
    EXPECT_TRUE(GetDialogProvider().ShowOperationHint(ofhtPrint_Before, QString()));  // now unshown
}

} // namespace
