// Lyrics in the editing window, through the keys: typing and deleting notes
// under each lyric lock mode, the verse keys of standard mode, the lyric
// keys of extend mode and the verse dialog.

#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint16_t KeyF8 = VK_F1 + 7;

// A view that answers the prefix menu from a script and records its items.
class TLyricsView : public TTestEditorView {
public:
    int32_t PopupLyricPrefixMenu(const QStringList& AItems, int32_t) override
    {
        MenuItems = AItems;
        return static_cast<int32_t>(AItems.indexOf(MenuChoice));
    }
    void LyricLockModeChanged() override { ++LockModeChanges; }

    QString MenuChoice;
    QStringList MenuItems;
    int LockModeChanges = 0;
};

// An editor with a view whose keys go in through FormKeyDown.
struct TLyricKeysScope : TEditorScope {
    explicit TLyricKeysScope(const QString& AText) : TEditorScope(AText) { Ed.SetView(&View); }
    ~TLyricKeysScope() { Ed.SetView(nullptr); }
    uint16_t Press(uint16_t AKey, TShiftState AShift = 0)
    {
        Ed.FormKeyDown(AKey, AShift);
        return AKey;
    }
    // The caret at the document start, then ARight symbols on; with
    // ASelect more symbols selected.
    void CaretAfter(int32_t ARight, int32_t ASelect = 0)
    {
        Press(VK_HOME, ssCtrl);
        for (int32_t k = 0; k < ARight; ++k)
            Press(VK_RIGHT);
        for (int32_t k = 0; k < ASelect; ++k)
            Press(VK_RIGHT, ssShift);
    }
    void SetLockMode(TNvx4LyricLockMode AMode)
    {
        Dialogs.LyricLockModeAnswers.push_back(AMode);
        Press(KeyF8, ssAlt);
    }
    QString Words() const { return WordsOf(Text()); }
    QString Placed() { return PlacedSyllables(Model()); }

    TLyricsView View;
};

const char* const Melody = "1 2 3 4 | 5 6 7 1 $";
const char* const Verse = "W1@1,2:一 二 三";

} // namespace

// The verse 一 二 三 on notes 2, 3 and 4 of "1 2 3 4 | 5 6 7 1"; each edit
// through the keys, then Ctrl+Z back to the verse as it was.
TEST(EditorLyricsTest, TypingAndDeletingKeepTheVerseAsTheLockModeSays)
{
    struct TRow {
        const char* Name;
        std::function<void(TLyricKeysScope&)> Keys;
        // The syllables on their notes after the edit by mode: llmYes, llmAuto, llmNo.
        const char* Placed[3];
        // By mode: the lyrics section's text is left as it was.
        bool bWordsKept[3];
    };
    const auto type5 = [](int32_t ARight) {
        return [ARight](TLyricKeysScope& s) {
            s.CaretAfter(ARight);
            s.Press('5');
        };
    };
    const auto backspace = [](int32_t ARight) {
        return [ARight](TLyricKeysScope& s) {
            s.CaretAfter(ARight);
            s.Press(VK_BACK);
        };
    };
    const auto deleteSelection = [](int32_t ARight, int32_t ASelect) {
        return [ARight, ASelect](TLyricKeysScope& s) {
            s.CaretAfter(ARight, ASelect);
            s.Press(VK_DELETE);
        };
    };
    const TRow rows[] = {
        {"5 before note 2", type5(1), {"一2 二3 三4", "一2 二3 三4", "一5 二2 三3"}, {false, false, true}},
        {"5 between notes 2 and 3", type5(2), {"一2 二3 三4", "一2 二5 三3", "一2 二5 三3"}, {false, true, true}},
        {"Backspace after note 3", backspace(3), {"一2 三4", "一2 二4 三5", "一2 二4 三5"}, {false, true, true}},
        {"Backspace after note 1", backspace(1), {"一2 二3 三4", "一2 二3 三4", "一3 二4 三5"}, {false, false, true}},
        {"notes 3 to 5 deleted", deleteSelection(2, 4), {"一2", "一2 二6 三7", "一2 二6 三7"}, {false, true, true}},
        {"notes 2 to 4 deleted", deleteSelection(1, 3), {"", "", "一5 二6 三7"}, {false, false, true}},
    };
    const TNvx4LyricLockMode modes[] = {llmYes, llmAuto, llmNo};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m == 0 ? "llmYes" : m == 1 ? "llmAuto" : "llmNo");
        TLyricKeysScope s(WordsDoc(Melody, {Verse}));
        s.SetLockMode(modes[m]);
        ASSERT_EQ(GetReferences().LyricLockMode, modes[m]);
        EXPECT_EQ(s.View.LockModeChanges, 1);
        const QString original = s.Text();
        for (const TRow& row : rows) {
            SCOPED_TRACE(row.Name);
            row.Keys(s);
            EXPECT_EQ(s.Placed(), QString::fromUtf8(row.Placed[m]));
            EXPECT_EQ(s.Words() == QString::fromUtf8(Verse), row.bWordsKept[m]) << s.Words().toStdString();
            if (row.Placed[m][0] == '\0') {
                EXPECT_FALSE(s.Words().contains(u'W'));
            }
            s.Press('Z', ssCtrl);
            EXPECT_EQ(s.Text(), original);
        }
    }
}

TEST(EditorLyricsTest, BackspaceOverATypedNoteCountsItBack)
{
    TLyricKeysScope s(VoiceDoc("1 | 2 $"));
    s.CaretAfter(3);
    s.Ed.SetTypedNoteCount(1);
    s.Press(VK_BACK);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 | $"));
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 0);
    s.Press(VK_BACK); // the barline
    s.Press(VK_BACK); // a note, the count already 0
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 0);
}

TEST(EditorLyricsTest, F8AddsAVerseFromTheCaretOrAsksFirst)
{
    TLyricKeysScope s(ScoreDoc({".Voice", "1 2 3 | 0 4 | $", ".Words"}));
    const QString original = s.Text();
    // After the line's last note and its barline: hint 23, nothing changes.
    s.CaretAfter(7);
    s.Press(KeyF8);
    EXPECT_EQ(s.Dialogs.Calls.back(), QStringLiteral("Hint %1: ").arg(int(ofhtAddLyricVerse_Invalid)));
    // From a rest: hint 25, and Cancel leaves the text as it was.
    s.CaretAfter(5);
    s.Dialogs.Answers.push_back(false);
    s.Press(KeyF8);
    EXPECT_EQ(s.Dialogs.Calls.back(), QStringLiteral("Hint %1: ").arg(int(ofhtAddLyricVerse_FromRestNote)));
    EXPECT_EQ(s.Text(), original);
    // From note 2 (left of the caret) with the dialog's text: the verse
    // numbered after the verses there, its steps from the notes (the rest is skipped).
    s.CaretAfter(2);
    s.Dialogs.LyricVerseTexts.push_back(QStringLiteral("一 二 三"));
    s.Press(KeyF8);
    EXPECT_EQ(s.Dialogs.LastEditLyricVerse.Value.HorzLocation.ToABCText(), QStringLiteral("@1,2"));
    EXPECT_EQ(s.Placed(), QStringLiteral("一2 二3 三4"));
    s.CaretAfter(2);
    s.Dialogs.LyricVerseTexts.push_back(QStringLiteral("a"));
    s.Press(KeyF8);
    EXPECT_EQ(s.Dialogs.LastEditLyricVerse.Value.VertInfo.VerseNumber, 1);
}

TEST(EditorLyricsTest, VersesAreBrokenEveryMeasureAndJoinedAgain)
{
    TLyricKeysScope s(WordsDoc("1 2 | 3 4 | 5 $", {"W1:一 二 三 四 五"}));
    s.Press('A', ssCtrl);
    s.Press(KeyF8, ssShift | ssAlt);
    EXPECT_EQ(s.Words(), QStringLiteral("W1:一 二 \rW1@2,1: 三 四 \rW1@3,1: 五"));
    EXPECT_EQ(s.Placed(), QStringLiteral("一1 二2 三3 四4 五5"));
    s.CaretAfter(0);
    s.Press(KeyF8, ssShift | ssCtrl);
    EXPECT_EQ(s.Dialogs.Calls.back(), QStringLiteral("Message: 合并歌词段落: 操作成功."));
    EXPECT_EQ(s.Placed(), QStringLiteral("一1 二2 三3 四4 五5"));
    EXPECT_EQ(s.Words().count(u'W'), 1);
    s.Press(KeyF8, ssShift | ssCtrl);
    EXPECT_EQ(s.Dialogs.Calls.back(), QStringLiteral("Message: 合并歌词段落: 操作失败."));
}

TEST(EditorLyricsTest, TheLyricKeysOfExtendModeWorkOnTheHighlightedSyllable)
{
    TLyricKeysScope s(WordsDoc("1_ 2 3 4 | 5 $", {"W1:一 二 三 四"}));
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(s.Model().Lyric_Find(0, 0)));
    const auto highlighted = [&s] {
        return s.Model().Lyric_GetPureLyricData(s.Model().Highlight_GetAttachIndex()).Text;
    };
    s.Press(VK_RIGHT);
    EXPECT_EQ(highlighted(), QStringLiteral("二"));
    s.Press(VK_END);
    EXPECT_EQ(highlighted(), QStringLiteral("四"));
    s.Press(VK_HOME);
    s.Press(VK_RIGHT);
    // Punctuation after the syllable, then joined with the one before.
    s.Press('1');
    EXPECT_EQ(highlighted(), QStringLiteral("二，"));
    s.Press(VK_LEFT, ssShift);
    EXPECT_EQ(highlighted(), QStringLiteral("一二，"));
    // Broken at the syllable after it.
    s.Press(VK_RIGHT);
    s.Press(VK_RIGHT, ssAlt);
    // (The joined syllable took one note: 三 stands on the second.)
    EXPECT_TRUE(s.Words().contains(QStringLiteral("\rW1@1,2: 三")));
    EXPECT_FALSE(s.Model().Highlight_IsLyric());
    // Moved down a line, and its prefix chosen from the menu.
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(s.Model().Lyric_Find(0, 0)));
    s.Press(VK_DOWN, ssAlt);
    EXPECT_TRUE(s.Words().startsWith(QStringLiteral("W1(False,True,1.5)@1,1:")));
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(s.Model().Lyric_Find(0, 0)));
    s.View.MenuChoice = QStringLiteral("(女)");
    s.Press('Q');
    EXPECT_EQ(s.View.MenuItems.mid(0, 6).join(u' '), QStringLiteral("(男) (女) (合) (齐) (独) (伴)"));
    EXPECT_EQ(highlighted(), QStringLiteral("(女)一二，"));
    // The single-lyric dialog, then the verse dialog with the syllable selected.
    TrecNvx4FormInfo_EditLyric lyric;
    lyric.Value.Text = QStringLiteral("甲");
    s.Dialogs.EditLyricAnswers.push_back(lyric);
    s.Press(KeyF8, ssShift);
    EXPECT_EQ(highlighted(), QStringLiteral("甲"));
    s.Dialogs.LyricVerseTexts.push_back(QStringLiteral("乙"));
    s.Press(KeyF8);
    EXPECT_EQ(s.Dialogs.LastEditLyricVerse.Value.ABCText_Lyrics, QStringLiteral("甲"));
    EXPECT_EQ(s.Dialogs.LastEditLyricVerseRange, TQkRange::Create(0, 1));
    EXPECT_TRUE(s.Words().startsWith(QStringLiteral("W1(False,True,1.5)@1,1:\r乙")));
}
