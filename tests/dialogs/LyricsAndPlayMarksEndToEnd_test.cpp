// The verse editor, the play-mark builder and the paragraph dialog in the
// running program: real keys open them through the program's provider, the
// scripted runner answers, and the document changes as one undo step.

#include "../shell/MainWindowTestSupport.h"

#include "DialogTestSupport.h"
#include "Nvx4.Symbol.Return.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

class LyricsAndPlayMarksEndToEndTest : public TMainWindowTest {
protected:
    void PressKey(int AQtKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QTest::keyClick(Form->GetScorePanel(), static_cast<Qt::Key>(AQtKey), AModifiers);
    }

    // The row "添加临时声部(ABC代码)…" of the temporary voices' drop-down.
    QAction* AddVoiceRow() const
    {
        for (QAction* item : Form->findChild<QMenu*>(QStringLiteral("DropdownMenu_AttachBranch"))->actions())
            if (item->text().startsWith(QStringLiteral("添加临时声部(ABC代码)…")))
                return item;
        return nullptr;
    }

    // The attach index of the document's first temporary voice; -1 for none.
    int32_t FirstAttachBranch()
    {
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k)
            if (Model().Attach_IsAttachBranch(k))
                return k;
        return -1;
    }

    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;
};

} // namespace

TEST_F(LyricsAndPlayMarksEndToEndTest, F8WritesTheVerseAndShiftCtrlTAddsThePlayMark)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1g |");
    Activate(Form.get());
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
    ASSERT_GE(words, 0) << text.toStdString();
    EXPECT_TRUE(text.mid(words).contains(QStringLiteral("我们的歌"))) << text.toStdString();
    int32_t first = -1;
    for (int32_t k = 0; k < Model().Attach_GetCount() && first < 0; ++k)
        if (Model().Attach_IsLyric(k))
            first = k;
    ASSERT_GE(first, 0);
    EXPECT_EQ(Model().Lyric_GetPureLyricData(first).Text, QStringLiteral("我"));
    EXPECT_EQ(Model().Attach_GetBasicIndex(first), Model().Basic_FindNextNote_AtSameLine(0));

    const QString before = Doc().GetLinesText();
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
    for (int32_t i = 0; i < Model().Basic_GetCount(); ++i)
        if (const auto* ret = Symbol_As<TNvx4SymbolReturn>(Model().Basic_GetSymbol(i)))
            bPageBreak = bPageBreak || ret->SymbolRec.PrivateOptions.bPageBreak;
    EXPECT_TRUE(bPageBreak) << changed.toStdString();

    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
}

TEST_F(LyricsAndPlayMarksEndToEndTest, TheVoiceRowAddsATemporaryVoiceToTheCaretNoteAndCtrlZTakesItBack)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1g |");
    Activate(Form.get());
    const QString before = Doc().GetLinesText();
    QAction* row = AddVoiceRow();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isEnabled());
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachBranch"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加临时声部"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbInitMeter")->currentText(), QStringLiteral("4/4"));
        TypeInto(Child<TQkLabeledEdit>(d, "ledABCText_Voice"), QStringLiteral("5_6_ 7"));
        TypeInto(Child<TQkLabeledEdit>(d, "ledABCText_Lyrics"), QStringLiteral("/啦"));
    });
    row->trigger();
    EXPECT_EQ(Runner.Log.size(), 2);
    const QString after = Doc().GetLinesText();
    const qsizetype attachments = after.indexOf(QStringLiteral(".Attachments\r"));
    ASSERT_GE(attachments, 0) << after.toStdString();
    EXPECT_TRUE(after.mid(attachments).contains(QStringLiteral("5_6_ 7"))) << after.toStdString();
    const int32_t branch = FirstAttachBranch();
    ASSERT_GE(branch, 0);
    EXPECT_EQ(Model().Attach_GetBasicIndex(branch), Model().Basic_FindNextNote_AtSameLine(0));
    EXPECT_EQ(Model().Attachments_GetItemPtr_FromAttachIndex(branch)->GetBranch().GetABCText_Lyrics(),
              QStringLiteral("\u3000啦"));

    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);

    // In extend mode the context menu's row hangs it on the highlighted note.
    Form->GetEditor()->Operation_SetEditMode(emExtend);
    Form->GetEditor()->SetHighlight(TrecNvx4Highlight::CreateBasic(5));
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachBranch"), [](QDialog& d) {
        TypeInto(Child<TQkLabeledEdit>(d, "ledABCText_Voice"), QStringLiteral("1 2"));
    });
    QAction* item = Form->GetAction(QStringLiteral("mnuPopExtend_AddAttachBranch"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(Runner.Log.size(), 4);
    ASSERT_TRUE(Form->GetEditor()->GetHighlight().IsAttach());
    const int32_t added = Form->GetEditor()->GetHighlight().AttachIndex;
    EXPECT_TRUE(Model().Attach_IsAttachBranch(added));
    EXPECT_EQ(Model().Attach_GetBasicIndex(added), 5);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
}

TEST_F(LyricsAndPlayMarksEndToEndTest, EditInPlaceHandsANewVoiceToTheInPlaceEditor)
{
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), nullptr);
    Runner.ThenButton(QStringLiteral("TNvx4FormEditAttachBranch"), nullptr, QStringLiteral("在线编辑"));
    Runner.Then(QStringLiteral("TNvx4FormWithinSymbolEdit_AttachBranch"), [this](QDialog& d) {
        EXPECT_TRUE(Model().WithinSymbolEdit_GetEnable());
        QTest::keyClick(&d, Qt::Key_5);
        QCoreApplication::processEvents();
    }, TModalEnd::Esc);
    QAction* row = AddVoiceRow();
    ASSERT_NE(row, nullptr);
    row->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Runner.Log.size(), 3);
    EXPECT_FALSE(Model().WithinSymbolEdit_GetEnable());
    const int32_t branch = FirstAttachBranch();
    ASSERT_GE(branch, 0);
    const QString voice = Model().Attachments_GetItemPtr_FromAttachIndex(branch)->GetBranch().GetABCText_Voice();
    EXPECT_TRUE(voice.contains(u'5')) << voice.toStdString();
}
