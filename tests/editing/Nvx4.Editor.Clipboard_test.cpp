// Copy, cut, paste and delete through the editor in each edit mode: what
// reaches the document, the undo ring, the user and the other running
// copies; the keys of the commands; the continuous paste of extend mode.

#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TClipboardView : public TTestEditorView {
public:
    void ContinuePastesModeChanged(bool bOn) override { bTicked = bOn; }
    bool bTicked = false;
};

// An editor with a view whose copies are recorded instead of sent.
struct TClipboardScope : TEditorScope {
    explicit TClipboardScope(const QString& AText) : TEditorScope(AText)
    {
        Ed.SetView(&View);
        TNvx4EditorServices services;
        services.SendClipboardToOtherCopies = [this](const QByteArray& AFrame) { Sent.push_back(ClipBoardFrame_GetID(AFrame)); };
        Ed.SetServices(std::move(services));
    }
    ~TClipboardScope() { Ed.SetView(nullptr); }
    uint16_t Press(uint16_t AKey, TShiftState AShift = 0)
    {
        Ed.FormKeyDown(AKey, AShift);
        return AKey;
    }
    bool CanUndo() const { return Ed.GetUndoRedoBuffer()->GetCanUndo(); }

    TClipboardView View;
    // The slot id of every frame sent (a std::vector: Qt's empty lists
    // compare through a null pointer, which the sanitizer reports).
    std::vector<int32_t> Sent;
};

const char* const MarkLine = "Text@@1(0.00,-2.50) = AttachText1, a";

// 1 2 3 with one verse and a mark on note 1.
QString MarkedDoc()
{
    return WordsDoc("1 2 3 $", {"W1:一 二 三"}) + QStringLiteral("\r.Attachments\r") + QString::fromUtf8(MarkLine);
}

} // namespace

TEST(EditorClipboardTest, CopyAndPasteByKeysAndUndo)
{
    TClipboardScope s(WordsDoc("1 2 3 $", {"W1:一 二"}));
    const QString original = s.Text();
    // Nothing selected: the two-line message, nothing copied or sent.
    s.Press('C', ssCtrl);
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_EQ(s.Dialogs.Calls.front(), QStringLiteral("Failed: 欲在标准模式下复制(拷贝)若干连续符号, 需要先选中这些符号.\n"
                                                      "在标准模式下鼠标拖动可形成选区."));
    EXPECT_TRUE(s.Ed.GetSession().ClipBoardData_StandardMode.IsEmpty());
    EXPECT_TRUE(s.Sent.empty());

    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    EXPECT_EQ(s.Press('C', ssCtrl), 0);
    EXPECT_EQ(s.Sent, std::vector<int32_t>{cbidStandardMode});
    EXPECT_EQ(s.Text(), original);
    EXPECT_FALSE(s.CanUndo());
    EXPECT_TRUE(s.Ed.GetSelection().IsEmpty());

    s.PutCaret(2, true);
    s.Dialogs.Answers.push_back(true);
    EXPECT_EQ(s.Press('V', ssCtrl), 0);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 3 1 2 $"));
    EXPECT_TRUE(s.Ed.GetCaretPos().EqualWith({4, true}));
    EXPECT_EQ(s.Text().count(QStringLiteral("一 二")), 2);
    s.Press('Z', ssCtrl);
    EXPECT_EQ(s.Text(), original);
    // A paste is sent nowhere.
    EXPECT_EQ(s.Sent.size(), 1);
}

// A temporary voice hung on a copied note is pasted with the run: a second
// voice on the pasted note, its notes unchanged, drawn and aligned like the
// first; the one after the caret moves on with its note.
TEST(EditorClipboardTest, ATemporaryVoiceInTheCopiedRunIsPastedOnItsNote)
{
    // 0:1 1:2 2:| 3:3 4:4 5:| 6:5 7:$; voices on note 2 and on note 5.
    TClipboardScope s(VoiceDoc("1 2 | 3 4 | 5 $") +
                      QStringLiteral("\r.Attachments\rBranch@@2(0.00,-2.70) = False, 4, 4, 0, {6 7}"
                                     "\rBranch@@7(0.00,-2.70) = False, 4, 4, 0, {1 2}"));
    const QString original = s.Text();
    const auto branches = [&s] {
        QStringList found;
        for (int32_t k = 0; k < s.Model().Attach_GetCount(); ++k)
            if (s.Model().Attach_IsAttachBranch(k)) {
                const TNvx4Symbol* branch = s.Model().Attach_GetSymbol(k);
                EXPECT_GT(branch->GetBoundsWithPos().Width, 0) << k;
                // The anchor, then the voice's notes as the line writes them.
                const QString line = s.Model().Attachments_GetItemPtr_FromAttachIndex(k)->ToABCText();
                const qsizetype open = line.indexOf(u'{');
                found << QString::number(s.Model().Attach_GetBasicIndex(k)) + line.mid(open, line.indexOf(u'}') - open + 1);
            }
        found.sort();
        return found.join(u' ');
    };
    ASSERT_EQ(branches(), QStringLiteral("1{6 7} 6{1 2}"));

    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 3));
    s.Press('C', ssCtrl);
    s.PutCaret(5, true);
    s.Press('V', ssCtrl);
    // 0:1 1:2 2:| 3:3 4:4 5:| 6:1 7:2 8:| 9:5 10:$
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | 3 4 | 1 2 | 5 $"));
    EXPECT_EQ(branches(), QStringLiteral("1{6 7} 7{6 7} 9{1 2}"));
    s.Press('Z', ssCtrl);
    EXPECT_EQ(s.Text(), original);
}

TEST(EditorClipboardTest, ACutDeletesTheRunInOneUndoStepAndIsNotSent)
{
    TClipboardScope s(VoiceDoc("1 2 3 $"));
    const QString original = s.Text();
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(1, 2));
    EXPECT_EQ(s.Press('X', ssCtrl), 0);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 $"));
    EXPECT_EQ(s.Ed.GetSession().ClipBoardData_StandardMode.ABCText_VoiceSection, QStringLiteral("2 3"));
    EXPECT_TRUE(s.Sent.empty());
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), original);
}

TEST(EditorClipboardTest, ExtendModeCopiesByWhatIsHighlighted)
{
    TClipboardScope s(MarkedDoc());
    s.Ed.Operation_SetEditMode(emExtend);
    TNvx4SimpleBuffer& model = s.Model();
    const int32_t mark = model.Attachments_GetAttachIndexFromAttachmentsIndex(0);
    const int32_t lyric = model.Lyric_Find(0, 1);
    ASSERT_GE(mark, 0);
    ASSERT_GE(lyric, 0);
    struct TCase {
        const char* Name;
        TrecNvx4Highlight Highlight;
        std::vector<int32_t> Sent;
        QStringList Calls;
    };
    const TCase cases[] = {
        {"a note: all its marks, slot 3", TrecNvx4Highlight::CreateBasic(0), {cbidExtendMode_AttachmentsOfSingleBasicSymbol}, {}},
        {"a mark: slot 1", TrecNvx4Highlight::CreateAttach(mark), {cbidExtendMode}, {}},
        {"a lyric: refused with its message", TrecNvx4Highlight::CreateAttach(lyric), {}, {QStringLiteral("Failed: 不能复制和剪切歌词.")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        s.Sent.clear();
        s.Dialogs.Calls.clear();
        s.Ed.SetHighlight(c.Highlight);
        // Asking changes nothing.
        const TrecNvx4EditSession before = s.Ed.GetSession();
        s.Ed.Operation_ClipBoard_ExtendMode_Copy(true);
        EXPECT_EQ(s.Ed.GetSession().ClipBoardData_ExtendMode.ABCText, before.ClipBoardData_ExtendMode.ABCText);
        EXPECT_EQ(s.Ed.GetSession().ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol.Items.size(),
                  before.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol.Items.size());
        s.Dialogs.Calls.clear();
        EXPECT_EQ(s.Ed.Operation_Clipboard_Copy(), !c.Sent.empty());
        EXPECT_EQ(s.Sent, c.Sent);
        EXPECT_EQ(s.Dialogs.Calls, c.Calls);
    }
    EXPECT_EQ(s.Ed.GetSession().ClipBoardData_ExtendMode.ABCText, QString::fromUtf8(MarkLine));
    EXPECT_EQ(s.Ed.GetSession().ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol.Items.size(), 1u);
    EXPECT_FALSE(s.CanUndo());
}

TEST(EditorClipboardTest, ContinuousPastePastesTheCopiedMarkOnEachClickedNote)
{
    TClipboardScope s(MarkedDoc());
    // Alt+R works in extend mode only.
    s.Press('R', ssAlt);
    EXPECT_FALSE(s.Ed.GetContinuePastesMode());
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(s.Model().Attachments_GetAttachIndexFromAttachmentsIndex(0)));
    ASSERT_TRUE(s.Ed.Operation_ClipBoard_ExtendMode_Copy(false));
    s.Press('R', ssAlt);
    EXPECT_TRUE(s.Ed.GetContinuePastesMode());
    EXPECT_TRUE(s.View.bTicked);

    // A highlighted mark takes nothing; each highlighted note takes the mark.
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(s.Model().Attachments_GetAttachIndexFromAttachmentsIndex(0)));
    EXPECT_FALSE(s.Ed.ContinuePastesMode_PasteAtHighlight());
    for (const int32_t note : {1, 2}) {
        s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(note));
        EXPECT_TRUE(s.Ed.ContinuePastesMode_PasteAtHighlight());
    }
    EXPECT_EQ(s.Model().Attachments_GetCount(), 3);

    // Esc ends it; so does every change of mode.
    s.Press(VK_ESCAPE);
    EXPECT_FALSE(s.Ed.GetContinuePastesMode());
    s.Press('R', ssAlt);
    s.Ed.Operation_SetEditMode(emPage);
    s.Ed.Operation_SetEditMode(emExtend);
    EXPECT_FALSE(s.Ed.GetContinuePastesMode());
    EXPECT_FALSE(s.View.bTicked);
}

TEST(EditorClipboardTest, DeleteInExtendPageAndLayoutMode)
{
    TClipboardScope s(ScoreDoc({".Voice", "1 2 $", "3 $", ".Page", "Memo@1,20,30 = 0, Memo1, AlignLeft, True, $FF000000, 一段话",
                                ".Attachments", MarkLine}));
    // Extend mode: the highlighted mark.
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(s.Model().Attachments_GetAttachIndexFromAttachmentsIndex(0)));
    EXPECT_EQ(s.Press(VK_DELETE), 0);
    EXPECT_FALSE(s.Text().contains(QString::fromUtf8(MarkLine)));

    // Page mode: copying changes neither text nor undo ring; Delete removes the page symbol.
    s.Ed.Operation_SetEditMode(emPage);
    int32_t memo = -1;
    for (int32_t i = 0; i < s.Model().PageBuffer_GetCount(); ++i)
        if (s.Model().PageBuffer_IsMemo(i))
            memo = i;
    ASSERT_GE(memo, 0);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreatePage(memo));
    const QString withMemo = s.Text();
    const bool bCouldUndo = s.CanUndo();
    ASSERT_TRUE(s.Ed.Operation_Clipboard_Copy());
    EXPECT_EQ(s.Text(), withMemo);
    EXPECT_EQ(s.CanUndo(), bCouldUndo);
    EXPECT_EQ(s.Sent.back(), cbidPageMode);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreatePage(memo));
    EXPECT_EQ(s.Press(VK_DELETE), 0);
    EXPECT_FALSE(s.Text().contains(QStringLiteral("Memo@")));

    // Layout mode: only a return goes.
    s.Ed.Operation_SetEditMode(emLayout);
    s.Ed.SetHighlight(TrecNvx4Highlight());
    s.PutCaret(0, false);
    const QString beforeNote = s.Text();
    s.Dialogs.Calls.clear();
    s.Press(VK_DELETE);
    EXPECT_EQ(s.Text(), beforeNote);
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls.front().startsWith(QStringLiteral("Failed: 排版模式下能够删除的符号只有")));
    s.PutCaret(1, true);  // before the first line's return
    s.Press(VK_DELETE);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 3 $"));
}

TEST(EditorClipboardTest, AFrameFromAnotherCopyFillsItsSlotAndNothingElse)
{
    TClipboardScope from(VoiceDoc("1 2 3 $"));
    from.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    ASSERT_TRUE(from.Ed.Operation_ClipBoard_StandardMode_Copy());
    QByteArray frame;
    from.Ed.GetSession().ClipBoardData_StandardMode.ToMemeoryStream(frame);

    TClipboardScope to(VoiceDoc("5 $"));
    const QString text = to.Text();
    QByteArray foreign = frame;
    foreign[8] = 7;  // an unknown slot id
    to.Ed.MyCopyDataMsg(foreign);
    EXPECT_TRUE(to.Ed.GetSession().ClipBoardData_StandardMode.IsEmpty());
    to.Ed.MyCopyDataMsg(frame);
    EXPECT_EQ(to.Ed.GetSession().ClipBoardData_StandardMode.ABCText_VoiceSection, QStringLiteral("1 2"));
    EXPECT_EQ(to.Text(), text);
    EXPECT_FALSE(to.CanUndo());
}
