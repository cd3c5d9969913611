// The verse editor, the play-mark builder and the paragraph dialog in the
// running program: real keys open them through the program's provider, the
// scripted runner answers, and the document changes as one undo step.

#include "../shell/MainWindowTestSupport.h"

#include "DialogTestSupport.h"
#include "Nvx4.Symbol.Return.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// Sends keys to the score panel and checks both the dialog they open and the text and model it
// leaves behind. Each test activates the window, queues an answer in Runner, presses the key and
// reads the document again. Runner.Log grows over a whole test, so its size shows that the key
// really opened a dialog. A last Ctrl+Z must restore the text taken just before the edit.
class LyricsAndPlayMarksEndToEndTest : public TMainWindowTest {
protected:
    // keyClick offers the key to Qt's shortcuts before the panel gets it, and those need an active
    // window, hence Activate at the start of each test.
    void PressKey(int AQtKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QTest::keyClick(Form->GetScorePanel(), static_cast<Qt::Key>(AQtKey), AModifiers);
    }

    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;
};

} // namespace

TEST_F(LyricsAndPlayMarksEndToEndTest, F8WritesTheVerseAndShiftCtrlTAddsThePlayMark)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1g |");
    Activate(Form.get());
    // The dialog is ended with Ctrl+Enter, as a plain Enter in the memo would only start a new
    // line.
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加歌词段落"));
        auto* memo = Child<QPlainTextEdit>(d, "memLyrics");
        memo->setFocus();
        TypeKeys(memo, QStringLiteral("我 们 的 歌"));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty()) << "the notes under the verse";
    }, TModalEnd::CtrlEnter);
    PressKey(Qt::Key_F8);
    EXPECT_EQ(Runner.Log.size(), 1);
    const QString text = Doc().GetLinesText();
    const qsizetype words = text.indexOf(QStringLiteral(".Words\r"));
    // With -1 the mid() below would take the whole text, and the verse could be found outside its
    // section.
    ASSERT_GE(words, 0) << text.toStdString();
    // The verse was typed with spaces between the syllables but is stored joined.
    EXPECT_TRUE(text.mid(words).contains(QStringLiteral("我们的歌"))) << text.toStdString();
    int32_t first = -1;
    for (int32_t k = 0; k < Model().Attach_GetCount() && first < 0; ++k)
        if (Model().Attach_IsLyric(k))
            first = k;
    ASSERT_GE(first, 0);
    EXPECT_EQ(Model().Lyric_GetPureLyricData(first).Text, QStringLiteral("我"));
    EXPECT_EQ(Model().Attach_GetBasicIndex(first), Model().Basic_FindNextNote_AtSameLine(0));

    // Taken anew with the verse in it, so the undo below must remove the play mark and leave the
    // verse.
    const QString before = Doc().GetLinesText();
    // The script's own click on btnOK0 closes the dialog, so the runner is told to add no ending.
    Runner.Then(QStringLiteral("TFormGetComplexPlaySymbolABCText"),
                [](QDialog& d) { Child<QPushButton>(d, "btnOK0")->click(); }, TModalEnd::None);
    PressKey(Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Runner.Log.size(), 2);
    const QString after = Doc().GetLinesText();
    const qsizetype attachments = after.indexOf(QStringLiteral(".Attachments\r"));
    ASSERT_GE(attachments, 0) << after.toStdString();
    EXPECT_TRUE(after.mid(attachments).contains(QStringLiteral("{cpo:PT=120,60,4}"))) << after.toStdString();

    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
}

TEST_F(LyricsAndPlayMarksEndToEndTest, AltEnterChangesTheParagraphOrGivesItAReturn)
{
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    const QString original = Doc().GetLinesText();
    Runner.Then(QStringLiteral("TNvx4FormEditReturn"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改段落属性"));
        Child<QCheckBox>(d, "cbNewPage")->click();
    });
    PressKey(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(Runner.Log.size(), 1);
    const QString changed = Doc().GetLinesText();
    EXPECT_NE(changed, original);
    bool bPageBreak = false;
    // The flag may sit in any return, so every basic symbol is looked at and those of other kinds
    // are passed over.
    for (int32_t i = 0; i < Model().Basic_GetCount(); ++i)
        if (const auto* ret = Symbol_As<TNvx4SymbolReturn>(Model().Basic_GetSymbol(i)))
            bPageBreak = bPageBreak || ret->SymbolRec.PrivateOptions.bPageBreak;
    EXPECT_TRUE(bPageBreak) << changed.toStdString();

    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
}
