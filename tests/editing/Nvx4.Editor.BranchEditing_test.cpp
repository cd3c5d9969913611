// In-place editing of an attached branch driven through the editor's own
// key handler and the tool window's messages, read back from the branch's
// voice in the document text and the branch cursor; undo included.

#include "Nvx4.Editor.h"

#include "BranchTestSupport.h"
#include "EditorTestSupport.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <gtest/gtest.h>

namespace {

// A branch of AVoice on the fourth note (attach index 0), edited in place
// from extend mode.
struct TBranchScope : TEditorScope {
    // The voice and the align flag are spliced into a Branch line of the document text. The
    // pointer from constData() belongs to a temporary byte array that lives only until the base
    // initializer ends, so ScoreDoc has to build its text within that same expression.
    explicit TBranchScope(const char* AVoice, bool bAutoAlign = false)
        : TEditorScope(ScoreDoc({".Voice", "1 2 3 4 | 5 6 7 1", ".Attachments",
                                 (QStringLiteral("Branch@1,4(0,-2.7) = %1, 4, 4, 0, {%2}")
                                      .arg(bAutoAlign ? QStringLiteral("True") : QStringLiteral("False"),
                                           QString::fromUtf8(AVoice))
                                      .toUtf8()
                                      .constData())}))
    {
        Ed.SetView(&View);
        Press(VK_F1);
    }
    // View is a member of this struct and is destroyed before the base that holds Ed, so the
    // editor must let go of its pointer here.
    ~TBranchScope() { Ed.SetView(nullptr); }
    // FormKeyDown can write to the key it is given, zeroing one it has handled. AKey is a copy, so
    // that result is dropped here.
    void Press(uint16_t AKey, TShiftState AShift = 0) { Ed.FormKeyDown(AKey, AShift); }
    // Each character is sent as an unshifted virtual key code. Letters must be upper case, because
    // lower case letters have the codes of other keys.
    void Type(const char* AKeys)
    {
        for (const char* c = AKeys; *c; ++c)
            Press(static_cast<uint16_t>(*c));
    }
    // In-place editing on, the cursor at home.
    void Enter()
    {
        // ASSERT_TRUE needs a void function and leaves only this one on failure, so the calling
        // test runs on with editing off.
        ASSERT_TRUE(Ed.WithinSymbolEdit_EnableForAttachBranch(0));
        Press(VK_HOME);
    }
    QString Branch() { return BranchSymbols(Model(), 0); }
    bool Editing() { return Model().WithinSymbolEdit_GetEnable(); }
    // The index of the symbol the cursor stands behind: 0 at the end of a branch with one note,
    // and also 0 after one step right from home.
    int32_t Cursor() { return Model().InternalStatus.WithinSymbolEditStatusInfo.WithinSymbolPos_Branch; }

    TTestEditorView View;
};

} // namespace

TEST(BranchEditingTest, KeysAtHomeInsertNotesByKeyboardRowAndRefuseNoteEdits)
{
    struct TCase {
        const char* Name;
        uint16_t Key;
        TShiftState Shift;
        // The start voice "3 4 5" here means the key must change nothing.
        const char* Expected;
    } cases[] = {
        {"Up", VK_UP, 0, "3 4 5"},
        {"F7", VK_F1 + 6, 0, "3 4 5"},
        {"Ctrl+H", 'H', ssCtrl, "3 4 5"},
        {"Ctrl+Z in the main window", 'Z', ssCtrl, "3 4 5"},
        {"A: middle 1", 'A', 0, "1 3 4 5"},
        {"Q: high 1", 'Q', 0, "1g 3 4 5"},
        {"X: low 2", 'X', 0, "2d 3 4 5"},
        {"0: a rest", '0', 0, "0 3 4 5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh document for each case, so that no key acts on what an earlier one inserted.
        TBranchScope scope("3 4 5");
        scope.Enter();
        scope.Press(c.Key, c.Shift);
        EXPECT_EQ(scope.Branch(), QString::fromUtf8(c.Expected));
        EXPECT_TRUE(scope.Editing());
        // Refused keys are dropped silently, without a message to the user.
        EXPECT_TRUE(scope.Dialogs.Calls.isEmpty());
    }
    // X with a modifier is the rhythm note X, whatever the modifier.
    TBranchScope shifted("3 4 5");
    shifted.Enter();
    shifted.Press('X', ssShift);
    TBranchScope ctrl("3 4 5");
    ctrl.Enter();
    ctrl.Press('X', ssCtrl);
    EXPECT_EQ(shifted.Branch(), ctrl.Branch());
    EXPECT_NE(shifted.Branch(), QStringLiteral("3 4 5"));
    // A plain X would have put "2d" in front, so a leading 2 would mean the modifier was ignored.
    EXPECT_FALSE(shifted.Branch().startsWith(u'2'));
}

TEST(BranchEditingTest, F4ExtendsTheArcWhereAddingIsRefused)
{
    TBranchScope scope("(3 4) 5");
    scope.Enter();
    // One step right from home puts the cursor behind the 3, inside the arc over 3 and 4. F4 then
    // moves the arc's end on to the 5.
    scope.Press(VK_RIGHT);
    ASSERT_EQ(scope.Cursor(), 0);
    scope.Press(VK_F1 + 3);
    EXPECT_EQ(scope.Branch(), QStringLiteral("(3 4 5)"));
}

TEST(BranchEditingTest, SpaceOnAnAutoAlignedBranchOnlyExplains)
{
    TBranchScope scope("3 4 5", true);
    scope.Enter();
    scope.Press(VK_RIGHT);
    // Taken after the cursor move, so the comparison covers the space key alone.
    const QString before = scope.Text();
    scope.Press(VK_SPACE);
    EXPECT_EQ(scope.Text(), before);
    ASSERT_EQ(scope.Dialogs.Calls.size(), 1);
    EXPECT_EQ(scope.Dialogs.Calls.front(),
              QStringLiteral("Message: 此临时声部的“自动对齐主声部”属性已被勾选，无法调整间隔.\n\n"
                             "请点击“切换对齐”按钮，然后再调整间隔。"));
}

TEST(BranchEditingTest, TypingBackspaceAndEscapeEndToEnd)
{
    TBranchScope scope("3");
    // Enter() is not used because it presses Home, and this test needs the cursor where enabling
    // leaves it. The typed notes therefore follow the 3.
    ASSERT_TRUE(scope.Ed.WithinSymbolEdit_EnableForAttachBranch(0));
    EXPECT_EQ(scope.Cursor(), 0) << "the cursor starts at the branch's end";
    scope.Type("ASD");
    EXPECT_EQ(scope.Branch(), QStringLiteral("3 1 2 3"));
    scope.Press(VK_BACK);
    EXPECT_EQ(scope.Branch(), QStringLiteral("3 1 2"));
    scope.Press(VK_ESCAPE);
    EXPECT_FALSE(scope.Editing());
    // Out of in-place editing, Ctrl+Z undoes again.
    scope.Press('Z', ssCtrl);
    // Only the backspace is taken back, so it is an undo step apart from the typing before it.
    EXPECT_EQ(scope.Branch(), QStringLiteral("3 1 2 3"));
}

TEST(BranchEditingTest, UndoGivesBackTheTextAndCursorBeforeTheEdit)
{
    TBranchScope scope("3 4");
    scope.Enter();
    scope.Type("AS");
    ASSERT_EQ(scope.Branch(), QStringLiteral("1 2 3 4"));
    ASSERT_EQ(scope.Cursor(), 1);
    // Tag 36 undoes one step. A and S were separate steps, so only the 2 goes and the cursor falls
    // from 1 to 0, behind the remaining 1.
    scope.Ed.WithinSymbolEdit_AttachBranch_ToolButtonClick(36, 0);
    EXPECT_EQ(scope.Branch(), QStringLiteral("1 3 4"));
    EXPECT_EQ(scope.Cursor(), 0);
    EXPECT_TRUE(scope.Editing());
    // The tool window's Ctrl+Z never leaves in-place editing either: the
    // step back to before editing is redone at once.
    scope.Ed.WithinSymbolEdit_AttachBranch_ToolKeyDown('Z', ssCtrl);
    EXPECT_TRUE(scope.Editing());
}

TEST(BranchEditingTest, ToolButtonsByTagAndShiftState)
{
    struct TCase {
        const char* Name;
        int32_t Tag;
        TShiftState Shift;
        const char* Expected;
    } cases[] = {
        {"high 1", 0, 0, "3 4 1g"},
        {"low 7", 20, 0, "3 4 7d"},
        {"a rest", 21, 0, "3 4 0"},
        {"a barline", 23, 0, "3 4 |"},
        {"a note with Shift+Ctrl", 7, ssShift | ssCtrl, "3 4"},
        {"an unknown tag", 58, 0, "3 4"},
        {"octave up", 37, 0, "3 4g"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBranchScope scope("3 4");
        // Without Home the cursor stays behind the 4, so inserted symbols land at the end and
        // octave up changes the 4 to "4g".
        ASSERT_TRUE(scope.Ed.WithinSymbolEdit_EnableForAttachBranch(0));
        scope.Ed.WithinSymbolEdit_AttachBranch_ToolButtonClick(c.Tag, c.Shift);
        EXPECT_EQ(scope.Branch(), QString::fromUtf8(c.Expected));
    }
    // Closing the window ends in-place editing; then buttons are dropped.
    TBranchScope scope("3 4");
    ASSERT_TRUE(scope.Ed.WithinSymbolEdit_EnableForAttachBranch(0));
    scope.Ed.WithinSymbolEdit_AttachBranch_ToolClose();
    EXPECT_FALSE(scope.Editing());
    // Tag 0 adds "1g" while editing is on, as the first case shows, so an unchanged branch proves
    // the click was dropped.
    scope.Ed.WithinSymbolEdit_AttachBranch_ToolButtonClick(0, 0);
    EXPECT_EQ(scope.Branch(), QStringLiteral("3 4"));
}

// Ctrl+D on a highlighted branch reads where its first note stands against
// the main voice and writes the start that place gives; a branch already
// right is only reported.
TEST(BranchEditingTest, CtrlDCorrectsTheStartOfABranchFromWhereItsFirstNoteStands)
{
    struct TCase {
        const char* Name;
        const char* Line;
        // The start is the last number before the brace and counts half beats. On note 1 nothing
        // stands before the branch, giving 0; on note 3 two beats do, giving 4. The position is
        // expected with two decimals because the corrected line is written out anew.
        const char* Expected; // the branch line after the check, "" unchanged
        const char* Message;
    } cases[] = {
        {"start stated wrongly", "Branch@1,1(0,-2.7) = False, 4, 4, 2, {3 4}", "(0.00,-2.70) = False, 4, 4, 0, {3 4}",
         "对该临时声部进行了检测，已发现可疑问题并予以修正。"},
        {"on the third note", "Branch@1,3(0,-2.7) = False, 4, 4, 0, {3 4}", "(0.00,-2.70) = False, 4, 4, 4, {3 4}",
         "对该临时声部进行了检测，已发现可疑问题并予以修正。"},
        {"already right", "Branch@1,3(0,-2.7) = False, 4, 4, 4, {3 4}", "", "对该临时声部进行了检测，没有发现可疑问题。"},
        {"first measure not in halves", "Branch@1,1(0,-2.7) = False, 4, 4, 0, {3__ 4}", "",
         "对该临时声部进行了检测，检测失败(无结果)。"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditorScope s(ScoreDoc({".Voice", "1 2 3 4 | 5 6 7 1", ".Attachments", c.Line}));
        s.Ed.Operation_SetEditMode(emExtend);
        s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(0));
        const QString before = s.Text();
        // The key needs a variable of its own because the handler takes it by reference.
        uint16_t key = 'D';
        s.Ed.FormKeyDown(key, ssCtrl);
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(s.Dialogs.Calls.isEmpty());
        EXPECT_TRUE(s.Dialogs.Calls.back().contains(QString::fromUtf8(c.Message))) << s.Dialogs.Calls.back().toStdString();
        // With no correction expected the whole text must stay as it was, and the undo check below
        // is skipped as there is no edit to take back.
        if (*c.Expected == 0) {
            EXPECT_EQ(s.Text(), before);
            continue;
        }
        EXPECT_TRUE(s.Text().contains(QString::fromUtf8(c.Expected))) << s.Text().toStdString();
        s.Ed.Operation_Undo();
        EXPECT_EQ(s.Text(), before) << "one undo step";
    }
}
