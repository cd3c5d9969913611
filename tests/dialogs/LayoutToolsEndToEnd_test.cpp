// The grouped-brace dialog and the note size and colour dialog in the
// running program: a key or a menu row opens them, the scripted runner
// answers, and the document changes as one undo step.

#include "../shell/MainWindowTestSupport.h"

#include "BracedScoreSupport.h"
#include "DialogTestSupport.h"

#include <QKeyEvent>
#include <QToolButton>

namespace {

// Runs the grouped-brace, note size and colour, paragraph gap and indent dialogs in the started
// main window. A test saves a score, starts the program on it, queues an answer in Runner, then
// sends a key, clicks a button or triggers an action. The answer has to be queued first, because
// the dialog opens and closes inside that call. An answer with no end named confirms the dialog.
// The text taken before the edit is the yardstick: one Ctrl+Z must bring it back exactly.
class LayoutToolsEndToEndTest : public TMainWindowTest {
protected:
    // sendEvent delivers at once to the score panel, whatever has the focus, so a dialog opened by
    // the press is already answered when the release is sent.
    void PressKey(int AQtKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QWidget* view = Form->GetScorePanel();
        QKeyEvent press(QEvent::KeyPress, AQtKey, AModifiers);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, AQtKey, AModifiers);
        QCoreApplication::sendEvent(view, &release);
    }
    // The file has to exist and its path has to be in CommandLine before Start, since the program
    // opens the score as a file named at launch.
    void StartOnText(const QString& AText)
    {
        const QString path = PathOf(QStringLiteral("song.nvxabc"));
        ASSERT_TRUE(ABCDocument_Save(path, AText));
        CommandLine = {path};
        Start();
    }
    void SelectAll()
    {
        Form->GetEditor()->SetSelectionFromBasicIndexRange(TQkRange::Create(0, Model().Basic_GetCount()));
    }
    // A disabled QAction ignores trigger(), so its state is asserted first; otherwise the failure
    // would only show later as a dialog that never came.
    void Trigger(const char* AName)
    {
        QAction* item = Form->GetAction(QString::fromLatin1(AName));
        ASSERT_NE(item, nullptr) << AName;
        ASSERT_TRUE(item->isEnabled()) << AName;
        item->trigger();
    }

    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;
};

TEST_F(LayoutToolsEndToEndTest, HGroupsTheHighlightedBraceOfSixPartsAndCtrlZTakesItBack)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $ 7 1 | $ 2 3 | $ 4 5 | $");
    StartOnText(score.Doc({score.Brace(0, 0, 5)}));
    const QString original = Doc().GetLinesText();
    Form->GetEditor()->Operation_SetEditMode(emExtend);
    // The key acts on the highlighted attachment, and index 0 is the brace over parts 0 to 5 that
    // the document was built with.
    Form->GetEditor()->SetHighlight(TrecNvx4Highlight::CreateAttach(0));
    Runner.Then(QStringLiteral("TFormNvx5SetupGroupedBraces"), [](QDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, "edtBracesInfo")->text(), QStringLiteral("213"));
        // The typed groups keep the sizes of the opening 213, and 2 + 1 + 3 covers the six parts;
        // the letters change the kind of brace.
        TypeInto(Child<QLineEdit>(d, "edtBracesInfo"), QStringLiteral("2H1E3"));
    });
    PressKey(Qt::Key_H);
    const QString text = Doc().GetLinesText();
    EXPECT_EQ(text.count(QStringLiteral("= ZhiKuoHao_Hide, ")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("= HuaKuoHao3, ")), 1);
    // The comma and space after the name keep this count from also matching ZhiKuoHao_Hide.
    EXPECT_EQ(text.count(QStringLiteral("= ZhiKuoHao, ")), 1);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
}

TEST_F(LayoutToolsEndToEndTest, TheSizeAndColourOfTwoLinesComeAndGoThroughTheToolsMenu)
{
    StartOnText(VoiceDoc("1 2 3 4 | $ 5 6 7 1 | $"));
    const QString original = Doc().GetLinesText();
    SelectAll();
    Runner.Then(QStringLiteral("TNvx5FormSetNoteStyleAndColorFromSelection"), [](QDialog& d) {
        Child<QComboBox>(d, "cbbStyle")->setCurrentText(QStringLiteral("缩小"));
        auto* colors = Child<QComboBox>(d, "cbColor");
        colors->setCurrentIndex(colors->findText(QStringLiteral("Blue")));
        // findText gives -1 for a missing name, so this catches a list without Blue as well as a
        // choice stuck on item 0.
        ASSERT_GT(colors->currentIndex(), 0);
    });
    Trigger("mnuSetStyleAndColor");
    const QString styled = Doc().GetLinesText();
    // Eight notes are selected, yet the style is expected twice: once for each line, not once for
    // each note.
    EXPECT_EQ(styled.count(QStringLiteral("SmallSize")), 2) << styled.toStdString();
    EXPECT_NE(styled, original);
    SelectAll();
    // The way back here is the dialog's own button, not undo, and it needs no edit before it is
    // pressed.
    Runner.ThenButton(QStringLiteral("TNvx5FormSetNoteStyleAndColorFromSelection"), nullptr, QStringLiteral("还原"));
    Trigger("mnuSetStyleAndColor");
    EXPECT_EQ(Doc().GetLinesText().toStdString(), original.toStdString());
}

TEST_F(LayoutToolsEndToEndTest, TheGapButtonsStepTheCaretsParagraphAndOpenTheGapDialogOnASelection)
{
    StartOnText(VoiceDoc("1 2 | $ 3 4 | $"));
    const QString original = Doc().GetLinesText();
    Form->GetEditor()->Operation_SetEditMode(emLayout);
    auto* more = Form->findChild<QToolButton*>(QStringLiteral("tbtnParagraphGapMore"));
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->isEnabled());
    // Nothing is queued in Runner, so without a selection the button has to act directly, with no
    // dialog.
    more->click();
    EXPECT_FLOAT_EQ(Model().Paragraph_GetParagraphGapCoef(0), 1.05f);
    Form->findChild<QToolButton*>(QStringLiteral("tbtnParagraphGapLess"))->click();
    EXPECT_EQ(Doc().GetLinesText(), original);
    // A selection: the dialog, its value for both paragraphs.
    SelectAll();
    Runner.Then(QStringLiteral("TFormModifyParagraphGapOfSelection"),
                [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledNewValue"), QStringLiteral("1.50")); });
    more->click();
    EXPECT_FLOAT_EQ(Model().Paragraph_GetParagraphGapCoef(0), 1.5f);
    EXPECT_FLOAT_EQ(Model().Paragraph_GetParagraphGapCoef(1), 1.5f);
    // Both paragraphs must return with one undo; written as two steps, one of them would still be
    // at 1.5.
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
}

TEST_F(LayoutToolsEndToEndTest, AltMSetsTheIndentOfTheSelectedParagraphsInOneStepAndCancelChangesNothing)
{
    StartOnText(VoiceDoc("1 2 | $(False,2.50) 3 4 | $ 5 6 | $"));
    const QString original = Doc().GetLinesText();
    Form->GetEditor()->Operation_SetEditMode(emLayout);
    // The dialog opens with the caret paragraph's indent; Cancel leaves the text.
    Form->LocateCaret(0);
    Runner.Then(
        QStringLiteral("TFormSetParagraphIndent"),
        [](QDialog& d) { EXPECT_EQ(Child<QLineEdit>(d, "ledIndent")->text(), QStringLiteral("2.5")); },
        TModalEnd::Esc);
    PressKey(Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
    // The first two paragraphs selected: both take the typed indent.
    Form->GetEditor()->SetSelectionFromBasicIndexRange(TQkRange::Create(0, 5));
    Runner.Then(QStringLiteral("TFormSetParagraphIndent"),
                [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledIndent"), QStringLiteral("12")); });
    PressKey(Qt::Key_M, Qt::AltModifier);
    EXPECT_FLOAT_EQ(Model().Paragraph_GetIndentValue(0), 12.0f);
    EXPECT_FLOAT_EQ(Model().Paragraph_GetIndentValue(1), 12.0f);
    EXPECT_FLOAT_EQ(Model().Paragraph_GetIndentValue(2), 0.0f);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
    // The layout menu's row opens the same dialog.
    Form->LocateCaret(5);
    Runner.Then(QStringLiteral("TFormSetParagraphIndent"),
                [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledIndent"), QStringLiteral("4")); });
    Trigger("mnuPopLayout_SetIndent");
    EXPECT_FLOAT_EQ(Model().Paragraph_GetIndentValue(1), 4.0f);
    // The caret at 5 stands in the second paragraph, so only that one takes 4 and the first keeps
    // the 2.50 of its return.
    EXPECT_FLOAT_EQ(Model().Paragraph_GetIndentValue(0), 2.5f);
}

} // namespace
