// The lyric commands of the main window offscreen: the lock-mode key and
// its status field, the deletion keys, and the rows of the standard and
// extend context menus, each through the real key or menu item; the
// prefix menu pops up as a real menu.

#include "MainWindowTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <string>

namespace {

class TLyricWindowTest : public TMainWindowTest {
protected:
    // Starts on a document of AVoice with the lyrics lines AWords.
    void StartOnWords(const char* AVoice, const char* AWords)
    {
        ASSERT_TRUE(ABCDocument_Save(PathOf(QStringLiteral("a.nvxabc")), WordsDoc(AVoice, {AWords})));
        CommandLine = {PathOf(QStringLiteral("a.nvxabc"))};
        Start();
        Activate(Form.get());
    }
    // The enabled item of a context menu by its name, triggered.
    void Run(const char* AName)
    {
        QAction* item = Form->GetAction(QString::fromLatin1(AName));
        ASSERT_NE(item, nullptr) << AName;
        ASSERT_TRUE(item->isEnabled()) << AName;
        item->trigger();
    }
    void Key(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QTest::keyClick(Form->GetScorePanel(), static_cast<Qt::Key>(AKey), AModifiers);
    }
    std::string Words() { return WordsOf(Doc().GetLinesText()).toStdString(); }
    std::string Placed() { return PlacedSyllables(Model()).toStdString(); }
    // The highlight on the first lyric whose syllable is AText.
    void HighlightSyllable(const char* AText)
    {
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k)
            if (Model().Attach_IsLyric(k) && Model().Lyric_GetPureLyricData(k).Text == QString::fromUtf8(AText)) {
                Form->GetEditor()->SetHighlight(TrecNvx4Highlight::CreateAttach(k));
                return;
            }
        ADD_FAILURE() << "no syllable " << AText;
    }
    std::string HighlightedLyric()
    {
        return Model().Highlight_IsLyric()
                   ? Model().Lyric_GetPureLyricData(Model().Highlight_GetAttachIndex()).Text.toStdString()
                   : std::string();
    }
};

TEST_F(TLyricWindowTest, StandardModeLockModeDeletionAndVerseRows)
{
    StartOnWords("1 2 3 4 | 5 6 7 1 $", "W1@1,2:一 二 三");
    // Alt+F8: the lock mode by the dialog, shown in the status bar.
    User.LyricLockModeAnswers = {llmYes};
    Key(Qt::Key_F8, Qt::AltModifier);
    EXPECT_EQ(Form->GetStatusBarText(1), QStringLiteral("歌词始终锁定"));

    // 删除 of the context menu deletes the selected note with its syllable;
    // the Delete key the note right of the caret, Backspace the one left.
    const QString original = Doc().GetLinesText();
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Run("mnuPopStandard_Delete");
    EXPECT_EQ(Placed(), "一2 三4");
    Key(Qt::Key_Delete);
    EXPECT_EQ(Placed(), "一2");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Words().find('W'), std::string::npos) << Words();
    for (int k = 0; k < 3; ++k)
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);

    // 添加歌词… from the caret's note, then 清理 > 合并歌词段落 over the song.
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    User.LyricVerseTexts = {QStringLiteral("甲 乙")};
    Run("mnuPopStandard_AddLyricVerse");
    EXPECT_EQ(Words().find("W2@1,2:"), Words().find("\r") + 1) << Words();
    EXPECT_EQ(Placed(), "一2 二3 三4 甲2 乙3");
    Key(Qt::Key_Home, Qt::ControlModifier);
    Run("mnuPopStandard_MergeAllLyricVerses");
    EXPECT_EQ(User.Calls.back(), QStringLiteral("Message: 合并歌词段落: 操作失败."));
}

TEST_F(TLyricWindowTest, TheRowsOfTheHighlightedLyricAndNote)
{
    StartOnWords("1 2 3 4 | 5 6 $", "W1:一 二 三 四");
    Form->Operation_SetEditMode(emExtend);
    HighlightSyllable("二");
    Run("mnuPopExtend_BiaoDian1");
    EXPECT_EQ(HighlightedLyric(), "二，");
    Run("mnuPopExtend_BiaoDian0");
    EXPECT_EQ(HighlightedLyric(), "二");
    Run("mnuPopExtend_MergeLyric");
    EXPECT_EQ(HighlightedLyric(), "一二");

    // The prefix menu pops up at the lyric; its choice goes on the syllable.
    QStringList offered;
    QTimer::singleShot(0, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* item : menu->actions())
            offered << item->text();
        for (QAction* item : menu->actions())
            if (item->text() == QStringLiteral("(合)"))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    Run("mnuPopExtend_AddPrefix");
    EXPECT_EQ(offered.mid(0, 6).join(u' '), QStringLiteral("(男) (女) (合) (齐) (独) (伴)"));
    EXPECT_EQ(offered.mid(6), (QStringList{QString(), QStringLiteral("删除前缀"), QString(), QStringLiteral("设置前缀...")}));
    EXPECT_EQ(HighlightedLyric(), "(合)一二");

    // The single-lyric and verse dialogs.
    TrecNvx4FormInfo_EditLyric lyric;
    lyric.Value.Text = QStringLiteral("甲");
    User.EditLyricAnswers = {lyric};
    Run("mnuPopExtend_EditLyric");
    EXPECT_EQ(HighlightedLyric(), "甲");
    User.LyricVerseTexts = {QStringLiteral("甲 丙 丁")};
    Run("mnuPopExtend_EditLyricVerse");
    EXPECT_EQ(Placed(), "甲1 丙2 丁3");

    // The verse line moved down by half a line, back up by a tenth, then
    // broken at its second syllable.
    HighlightSyllable("甲");
    Run("mnuPopExtend_LyricLineDownCoarse");
    Run("mnuPopExtend_LyricLineUpFine");
    EXPECT_EQ(Words().find("W1(False,True,1.4)"), 0u) << Words();
    Run("mnuPopExtend_LyricLineUpCoarse");
    Run("mnuPopExtend_LyricLineDownFine");
    EXPECT_EQ(Words().find("W1(False,True,1.0)"), 0u) << Words();
    HighlightSyllable("丙");
    Run("mnuPopExtend_BreakLyricVerse");
    const std::string broken = Words();
    EXPECT_EQ(std::count(broken.begin(), broken.end(), 'W'), 2) << broken;

    // A second verse from the highlighted note.
    Form->GetEditor()->SetHighlight(TrecNvx4Highlight::CreateBasic(0));
    User.LyricVerseTexts = {QStringLiteral("a b")};
    Run("mnuPopExtend_AddLyricVerse");
    EXPECT_NE(Words().find("W2@1,1:"), std::string::npos) << Words();
    EXPECT_EQ(Placed(), "甲1 丙2 丁3 a1 b2");
    // The second verse's line to its automatic place.
    HighlightSyllable("a");
    Run("mnuPopExtend_LyricLineForAuto");
    EXPECT_NE(Words().find("W2(False,True,"), std::string::npos) << Words();
}

} // namespace
