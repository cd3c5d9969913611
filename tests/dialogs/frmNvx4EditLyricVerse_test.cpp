// The lyric verse editor: its clean-up operations, the fields it shows and
// reads back, its checks and messages, its keys, and the preview under the
// score's notes.

#include "frmNvx4EditLyricVerse.h"

#include "DialogTestSupport.h"
#include "ModelTestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QSpinBox>

namespace {

using LyricVerseEditorTest = TDialogTest;

QPlainTextEdit* Memo(QDialog& AWindow) { return Child<QPlainTextEdit>(AWindow, "memLyrics"); }

// Barline, note and verse number are stored from zero and shown from one, so barline 2 and note 3
// must appear as 3 and 4. The tests that confirm, cancel or edit an existing verse start from this
// record.
TrecNvx4FormInfo_EditLyricVerse ChangedVerse()
{
    TrecNvx4FormInfo_EditLyricVerse info;
    info.SetToDefault();
    info.EditType = setChange;
    info.Value.VertInfo.Initialize(1, 1, true, true, 1.0f);
    info.Value.HorzLocation.InitializeToAbsLocate_BarlineAndNote(2, 3);
    info.Value.ExtraData.bOcupy = false;
    info.Value.ExtraData.FontUsage = fuLyricExtra1;
    info.Value.ExtraData.bAutoColor = false;
    info.Value.ExtraData.Color = 0xFFFF0000u;
    info.Value.bAutoRightLocate = true;
    // The text mixes the control marks (slash, braces, underscore) with the stored line break, a
    // carriage return. It holds no blanks, so the clean-up on OK has nothing to take out and an
    // unchanged round trip can be compared exactly.
    info.Value.ABCText_Lyrics = QStringLiteral("我们/的\r{歌_}");
    return info;
}

// Each field has its own expectation that does not stop the test, so one failed run names each
// field that differs. The horizontal location is compared through its text form. EditType lies
// outside this record, so callers check it themselves where it matters.
void ExpectSameVerse(const TrecNvx4LyricVerseInfo& A, const TrecNvx4LyricVerseInfo& B)
{
    EXPECT_EQ(A.VertInfo, B.VertInfo);
    EXPECT_EQ(A.HorzLocation.ToABCText(), B.HorzLocation.ToABCText());
    EXPECT_EQ(A.ExtraData, B.ExtraData);
    EXPECT_EQ(A.bAutoRightLocate, B.bAutoRightLocate);
    EXPECT_EQ(A.ABCText_Lyrics, B.ABCText_Lyrics);
}

// Operation is a plain function pointer taking one text, so an operation with a second parameter
// needs a wrapper that fixes it before it can stand in the table.
struct TTextCase {
    const char* Name;
    QString (*Operation)(const QString&);
    const char16_t* Text;
    const char16_t* Expected;
};

// With false the ideographic space U+3000 stays in the text; with true, as in the next wrapper, it
// is deleted like an ordinary blank.
QString RemoveBlanksKeepIdeographic(const QString& AText) { return LyricText_RemoveBlanks(AText, false); }
QString RemoveBlanksAll(const QString& AText) { return LyricText_RemoveBlanks(AText, true); }
// The flag picks the mark that is added: false gives the wide comma, true the ASCII comma.
QString PunctuateWide(const QString& AText) { return LyricText_AddLinePunctuation(AText, false); }
QString PunctuateAscii(const QString& AText) { return LyricText_AddLinePunctuation(AText, true); }

} // namespace

TEST(LyricTextOperations, CleanUpAsTheToolsSay)
{
    // Neighbouring rows show where a rule stops. In "we/are 我/们//" the slash after "we" turns into
    // a blank, while those after ideographs vanish. In "a //b" the slashes follow a blank and
    // leave no second one. A line that already ends in a mark gets no comma, an empty line stays
    // empty, and "\r\n" counts as one break.
    const TTextCase cases[] = {
        {"blanks between ideographs", RemoveBlanksKeepIdeographic, u"我 们 的", u"我们的"},
        {"English words keep theirs", RemoveBlanksKeepIdeographic, u"we are here", u"we are here"},
        {"braces keep theirs", RemoveBlanksKeepIdeographic, u"{我 们}", u"{我 们}"},
        {"leading, runs and after line breaks", RemoveBlanksKeepIdeographic, u"  a   b\r  c\u00a0d", u"a b\rc\u00a0d"},
        {"ideographic spaces kept", RemoveBlanksKeepIdeographic, u"我\u3000们", u"我\u3000们"},
        {"ideographic spaces deleted", RemoveBlanksAll, u"我\u3000 们", u"我们"},
        {"after a closed group", RemoveBlanksKeepIdeographic, u"{我}  们", u"{我} 们"},
        {"control characters", LyricText_RemoveAllControlChars, u"{(女)[我]}们_/的", u"(女)我们的"},
        {"slashes after letters become blanks", LyricText_RemoveSlashes, u"we/are 我/们//", u"we are 我们"},
        {"slashes after blanks go", LyricText_RemoveSlashes, u"a //b", u"a b"},
        {"wide commas", PunctuateWide, u"第一句\n第二句。\n\n第三句", u"第一句，\n第二句。\n\n第三句，"},
        {"ASCII commas", PunctuateAscii, u"one\r\ntwo?", u"one,\r\ntwo?"},
    };
    for (const TTextCase& c : cases) {
        // The rows share one expectation, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Operation(QString::fromUtf16(c.Text)), QString::fromUtf16(c.Expected));
    }
}

TEST_F(LyricVerseEditorTest, ConfirmedUnchangedReturnsTheVerseFieldForField)
{
    // The dialog writes its answer into the record it is given, so an untouched copy is kept to
    // compare with.
    const TrecNvx4FormInfo_EditLyricVerse original = ChangedVerse();
    TrecNvx4FormInfo_EditLyricVerse info = original;
    // The step is queued before the dialog is opened, because the Show call returns its result
    // only once the dialog has closed. The checks on the fields therefore have to run inside this
    // callback.
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改歌词段落"));
        EXPECT_EQ(Child<QSpinBox>(d, "sedVerseNumber")->value(), 2);
        EXPECT_EQ(Child<QLineEdit>(d, "ledVertLocation")->text(), QStringLiteral("2.00"));
        EXPECT_EQ(Child<QSpinBox>(d, "sedBarlinePos")->value(), 3);
        EXPECT_EQ(Child<QSpinBox>(d, "sedNotePos")->value(), 4);
        // The memo shows the stored carriage return as a line feed. Comparing the record
        // afterwards proves that OK turns it back.
        EXPECT_EQ(Memo(d)->toPlainText(), QStringLiteral("我们/的\n{歌_}"));
    }, TModalEnd::CtrlEnter);
    // An empty range at 0 asks for no selection in the text.
    EXPECT_TRUE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
    EXPECT_EQ(info.EditType, setChange);
    ExpectSameVerse(info.Value, original.Value);
}

TEST_F(LyricVerseEditorTest, CancelEscAndTheCloseBoxLeaveTheVerse)
{
    // The record is rebuilt in each round, so a change that leaked through one way of closing
    // cannot hide or cause a failure in the next.
    for (const TModalEnd end : {TModalEnd::Esc, TModalEnd::CloseBox, TModalEnd::Button}) {
        const TrecNvx4FormInfo_EditLyricVerse original = ChangedVerse();
        TrecNvx4FormInfo_EditLyricVerse info = original;
        // The text and a number are both edited, so the check covers the memo as well as the spin
        // boxes. The number 5 would be stored as 4, which differs from the original 1.
        auto edit = [](QDialog& d) {
            Memo(d)->setPlainText(QStringLiteral("别的"));
            Child<QSpinBox>(d, "sedVerseNumber")->setValue(5);
        };
        // Ending by a button needs its caption as well, so this case goes through ThenButton
        // instead of being passed as the end.
        if (end == TModalEnd::Button)
            Runner.ThenButton(QStringLiteral("TNvx4FormEditLyricVerse"), edit, QStringLiteral("取消"));
        else
            Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), edit, end);
        EXPECT_FALSE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
        ExpectSameVerse(info.Value, original.Value);
    }
}

TEST_F(LyricVerseEditorTest, OKRemovesPaddingBlanksAndRemoveSetsTheEditType)
{
    TrecNvx4FormInfo_EditLyricVerse info = ChangedVerse();
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) {
        // The first line is empty and the second has blanks at both ends and between ideographs.
        // Confirming drops the empty line and those blanks, but keeps the ones between English
        // words and inside braces, and joins the lines with carriage returns.
        Memo(d)->setPlainText(QStringLiteral("\n 我 们 的 \nwe are here\n{我 们}"));
    }, TModalEnd::CtrlEnter);
    ASSERT_TRUE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
    EXPECT_EQ(info.Value.ABCText_Lyrics, QStringLiteral("我们的\rwe are here\r{我 们}"));

    // The second dialog opens on the record the first one confirmed. Without a callback nothing is
    // edited before the button is pressed.
    Runner.ThenButton(QStringLiteral("TNvx4FormEditLyricVerse"), nullptr, QStringLiteral("删除"));
    ASSERT_TRUE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
    // Removing also returns true, so a caller has to look at EditType to tell it from a confirmed
    // change.
    EXPECT_EQ(info.EditType, setRemove);
}

TEST_F(LyricVerseEditorTest, BlankTextsAndBadPositionsKeepTheDialogOpen)
{
    // A default record opens the dialog for adding a verse, which gives it another title, no use
    // for the remove button and a disabled start location.
    TrecNvx4FormInfo_EditLyricVerse info;
    info.SetToDefault();
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加歌词段落"));
        EXPECT_FALSE(Child<QPushButton>(d, "btnRemove")->isEnabled());
        EXPECT_FALSE(Child<QGroupBox>(d, "gbStartLocation")->isEnabled());
        // Blanks and a line break alone count as an empty text, so Ctrl+Enter leads to the message
        // and not to a result.
        Memo(d)->setPlainText(QStringLiteral("  \n "));
    }, TModalEnd::CtrlEnter);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    // The form is still the one opened before the message. Naming its class again queues the next
    // step on the same open window.
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) {
        Memo(d)->setPlainText(QStringLiteral("歌"));
        Child<QCheckBox>(d, "cbLockVertLocation")->click();
        EXPECT_EQ(Child<QLineEdit>(d, "ledVertLocation")->text(), QStringLiteral("1.0"));
        // The text is valid by now, so the letter in the position edit is the one thing left that
        // can refuse the OK.
        Child<QLineEdit>(d, "ledVertLocation")->setText(QStringLiteral("x"));
    }, TModalEnd::CtrlEnter);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    // Neither refusal closes the dialog. Esc has to end it, and that is why the call below returns
    // false.
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
    // A form that stays open is logged once; its messages follow it.
    ASSERT_EQ(Runner.Log.size(), 3) << Runner.Log.join(QStringLiteral(" | ")).toStdString();
    // A log entry has more text in front of the message, so only its end is compared.
    EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("正在添加歌词段落，歌词内容不能是空的。\n\n"
                                                      "如果您不想添加歌词段落，应当点击“取消”按钮。")))
        << Runner.Log[1].toStdString();
    EXPECT_TRUE(Runner.Log[2].endsWith(QStringLiteral("存在非法数值！")));

    // The same check words its message differently when an existing verse is changed: it points to
    // the remove button instead of Cancel.
    info = ChangedVerse();
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) { Memo(d)->clear(); }, TModalEnd::CtrlEnter);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
    // The log runs on from the first half, where it held entries 0 to 2. The second form is entry
    // 3 and its message entry 4.
    EXPECT_TRUE(Runner.Log[4].endsWith(QStringLiteral("正在修改歌词段落。歌词内容不能是空的。\n\n"
                                                      "如果您想删除歌词段落，应当点击“删除”按钮。")));
}

TEST_F(LyricVerseEditorTest, AVerseCountOtherThanOneIsWarnedAboutAndKept)
{
    TrecNvx4FormInfo_EditLyricVerse info = ChangedVerse();
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) {
        Child<QSpinBox>(d, "sedVerseCount")->setValue(2);
        // A new start number unlocks and takes the position with it.
        Child<QSpinBox>(d, "sedVerseNumber")->setValue(3);
        EXPECT_FALSE(Child<QCheckBox>(d, "cbLockVertLocation")->isChecked());
        EXPECT_EQ(Child<QLineEdit>(d, "ledVertLocation")->text(), QStringLiteral("3.0"));
    }, TModalEnd::CtrlEnter);
    // The warning does not stop the OK. After this box no further step for the form is queued, and
    // the call still returns true.
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    ASSERT_TRUE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
    EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("警告：“段落数量”参数不是1.\n\n此参数绝大多数时候都应当等于1。其余数值仅用于特殊场合！")));
    EXPECT_EQ(info.Value.VertInfo.VerseCount, 2);
    // The spin box was set to 3, which is stored as 2. The count is not shifted: 2 stays 2.
    EXPECT_EQ(info.Value.VertInfo.VerseNumber, 2);
    EXPECT_FALSE(info.Value.VertInfo.bLockVertLocation);
}

TEST_F(LyricVerseEditorTest, TheKeysCleanPasteWrapAndCopy)
{
    TrecNvx4FormInfo_EditLyricVerse info = ChangedVerse();
    // ChangedVerse sets this flag, so it is cleared first. The true value at the end must then
    // come from the keys.
    info.Value.bAutoRightLocate = false;
    // The clipboard is filled before the dialog opens because F4 takes its text from there.
    QGuiApplication::clipboard()->setText(QStringLiteral("第一句\n第二句。"));
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) {
        QPlainTextEdit* memo = Memo(d);
        memo->setFocus();
        // F4 replaces the whole text with the clipboard's and adds the missing punctuation on the
        // way. The first line gains a wide comma, the second already ends in a full stop. The
        // result also goes back to the clipboard.
        QTest::keyClick(memo, Qt::Key_F4);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("第一句，\n第二句。"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("第一句，\n第二句。"));
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(0);
        // Keeping the anchor at 0 while the position moves to 3 selects the first three
        // characters, which Ctrl+F3 then wraps in braces and brackets.
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        QTest::keyClick(memo, Qt::Key_F3, Qt::ControlModifier);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("{[第一句]}，\n第二句。"));
        QTest::keyClick(memo, Qt::Key_F9);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("第一句，\n第二句。"));
        QTest::keyClick(memo, Qt::Key_F1);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("第一句，\n第二句。"));
        EXPECT_TRUE(Child<QCheckBox>(d, "cbAutoRightLocate")->isChecked());
        // Plain Enter is a new line, Ctrl+Enter confirms.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("第一句，\n第二句。\n"));
        // The added line break is taken out again, so the confirmed text below is the one the keys
        // produced.
        QTest::keyClick(memo, Qt::Key_Backspace);
    }, TModalEnd::CtrlEnter);
    ASSERT_TRUE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
    EXPECT_EQ(info.Value.ABCText_Lyrics, QStringLiteral("第一句，\r第二句。"));
    EXPECT_TRUE(info.Value.bAutoRightLocate);
}

TEST_F(LyricVerseEditorTest, TheRangeIsSelectedAndTheFontAndColourAreReadBack)
{
    TrecNvx4FormInfo_EditLyricVerse info = ChangedVerse();
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [](QDialog& d) {
        // The range 2, 2 means start 2 and length 2. In the text 我们/的 the characters at 2 and 3
        // are the slash and 的.
        EXPECT_EQ(Memo(d)->textCursor().selectedText(), QStringLiteral("/的"));
        QMenu* fonts = Child<QMenu>(d, "PopupMenu_Font");
        fonts->actions()[3]->trigger();  // "歌词附加2"
        // The record opened with the first extra font, entry 2. Choosing entry 3 must clear that
        // mark, so the menu behaves as a single choice.
        EXPECT_FALSE(fonts->actions()[2]->isChecked());
        // Entry 0 stands for the automatic colour, so picking it has to turn on the flag that
        // ChangedVerse had switched off.
        Child<QComboBox>(d, "ColorBox")->setCurrentIndex(0);
    }, TModalEnd::CtrlEnter);
    ASSERT_TRUE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(2, 2)));
    EXPECT_EQ(info.Value.ExtraData.FontUsage, fuLyricExtra2);
    EXPECT_TRUE(info.Value.ExtraData.bAutoColor);
}

TEST_F(LyricVerseEditorTest, ThePreviewLaysTheVerseUnderTheScoreNotes)
{
    // The form info keeps just a pointer to this score's model, so the score has to outlive the
    // dialog.
    const TCompiledScore score(WordsDoc("1 2 3 4 | 5 6 7 1g |", {}));
    TrecNvx4FormInfo_EditLyricVerse info;
    info.SetToDefault();
    info.Value.HorzLocation.InitializeToAbsLocate_BarlineAndNote(0, 0);
    info.ScoreModel = &score.Model;
    // Both rectangles live outside the callback, which fills them by reference, so they can be
    // compared after the dialog has closed.
    QRect withVerse;
    QRect withoutVerse;
    Runner.Then(QStringLiteral("TNvx4FormEditLyricVerse"), [&](QDialog& d) {
        // The notes alone are measured before any text is set. The second measurement can then
        // differ only through the syllables.
        withoutVerse = InkBounds(PreviewOf(d));
        Memo(d)->setPlainText(QStringLiteral("我们的歌"));
        withVerse = InkBounds(PreviewOf(d));
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)));
    EXPECT_FALSE(withoutVerse.isEmpty()) << "the notes are drawn";
    // Vertical positions grow downwards in a QRect, so a larger bottom means that ink was added
    // below the notes.
    EXPECT_GT(withVerse.bottom(), withoutVerse.bottom()) << "the syllables lie under them";
}
