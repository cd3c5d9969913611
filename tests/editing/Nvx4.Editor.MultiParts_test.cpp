// The editor's layout commands for several parts, through their keys where
// they have one: the lines of a part group made one system, in-line
// multi-part passages, single-part re-layout and the whole-document restore.

#include "Nvx4.Editor.h"

#include "BracedScoreSupport.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The dialog log holds a message box as "Message: " plus its text, so this builds the complete
// entry that a test compares with Dialogs.Calls.
QString Message(const char* AText) { return QStringLiteral("Message: ") + QString::fromUtf8(AText); }

// Gives a test an editor that already has a view and an edit mode, layout unless another is
// passed. The second constructor wraps a bare voice line into a document and delegates to the
// first, so both go through the same set-up.
struct TPartsScope : TEditorScope {
    explicit TPartsScope(const QString& AText, TNvx4EditMode AMode = emLayout) : TEditorScope(AText)
    {
        Ed.SetView(&View);
        Ed.Operation_SetEditMode(AMode);
    }
    explicit TPartsScope(const char* AVoice, TNvx4EditMode AMode = emLayout) : TPartsScope(VoiceDoc(AVoice), AMode) {}
    // View is a member of this struct and is destroyed before the base that holds Ed, so the
    // editor has to let go of it here; otherwise Ed would be left with a dangling pointer.
    ~TPartsScope() { Ed.SetView(nullptr); }
    void Press(uint16_t AKey, TShiftState AShift = 0)
    {
        uint16_t key = AKey;
        Ed.FormKeyDown(key, AShift);
    }
    // Both indices are inclusive: Select(5, 8) takes four symbols and Select(1, 1) takes one.
    void Select(int32_t AFrom, int32_t ATo) { Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(AFrom, ATo)); }
    void SelectLines(int32_t AFirst, int32_t ALast)
    {
        Select(Model().Line_GetFirstBasicIndex(AFirst), Model().Line_GetBasicIndexRange_NoReturn(ALast).GetEndIndex());
    }
    int32_t UndoSteps() const { return Ed.GetUndoRedoBuffer()->GetCount(); }
    // The predicate comes in as a pointer to a const member function, so one loop serves different
    // attachment tests that share this signature.
    int32_t CountAttach(bool (TNvx4SimpleBuffer::*AIs)(int32_t) const)
    {
        int32_t n = 0;
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k)
            n += (Model().*AIs)(k) ? 1 : 0;
        return n;
    }
    int32_t CountPartNames()
    {
        int32_t n = 0;
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k) {
            QString name;
            n += Model().Attach_IsAttachText_PartName(k, name) ? 1 : 0;
        }
        return n;
    }

    TTestEditorView View;
};

const char* const OneToTwo = "1 2 3 4 | 5 6 7 1 | 2 3 4 5 | $ 1 2 3 4 | 5 6 7 1 | $";

} // namespace

TEST(EditorMultiPartsTest, AnInLinePassageNeedsPartLines)
{
    TPartsScope s("1 2 3 4 | 5 6 7 1 | $ 1 2 |");
    s.SelectLines(0, 0);
    const QString before = s.Text();
    EXPECT_FALSE(s.Ed.Operation_LineMiddleMultiParts_Selection_New(false));
    EXPECT_EQ(s.Dialogs.Calls, QStringList{Message("行间多声部错误：选区内容不合法.")});
    EXPECT_EQ(s.Text(), before);

    // The dialog opens from one part to several; Cancel changes nothing.
    s.Dialogs.Calls.clear();
    s.Dialogs.Answers = {false};
    EXPECT_FALSE(s.Ed.Operation_LineMiddleMultiParts_WithDialog());
    // An empty optional would not equal false, so this shows both that the dialog opened and the
    // value it opened with.
    EXPECT_EQ(s.Dialogs.LastLineMiddleMultiPartsInit, std::optional<bool>(false));
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorMultiPartsTest, AnInLinePassageCopiesHidesAndBracesInOneUndoStep)
{
    // Starts in standard mode because the copy below is a standard-mode command; the switch to
    // layout comes once the clipboard is filled.
    TPartsScope s(OneToTwo, emStandard);
    // What the user copied before (the second measure) must survive the command's own copying.
    s.Select(5, 8);
    ASSERT_TRUE(s.Ed.Operation_ClipBoard_StandardMode_Copy());
    // Taken by value: a reference would follow the clipboard, and the checks at the end would
    // compare it with itself.
    const TrecNvx4ClipBoardData_StandardMode copied = s.Model().InternalStatus.ClipBoardData_StandardMode;
    s.Ed.Operation_SetEditMode(emLayout);
    s.SelectLines(0, 1);
    const QString before = s.Text();
    const int32_t steps = s.UndoSteps();
    EXPECT_TRUE(s.Ed.Operation_LineMiddleMultiParts_Selection_New(false));
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    // The second part got the opening measure, hidden.
    ASSERT_GE(s.Model().Line_GetCount(), 2);
    // Two measures of its own plus the hidden one make three, as many as the first line has.
    EXPECT_EQ(s.Model().Line_GetMeasureCount(1), 3);
    const int32_t second = s.Model().Line_GetFirstBasicIndex(1);
    EXPECT_TRUE(s.Model().Basic_IsHided(second));
    // A hidden system brace and the bracket at the switch.
    EXPECT_EQ(s.CountAttach(&TNvx4SimpleBuffer::Attach_IsAttachBrace), 2);
    // The clipboard still holds the user's copy, not the opening measure.
    EXPECT_EQ(s.Model().InternalStatus.ClipBoardData_StandardMode.ABCText_VoiceSection, copied.ABCText_VoiceSection);
    EXPECT_EQ(s.Model().InternalStatus.ClipBoardData_StandardMode.BasicSymbolCount, copied.BasicSymbolCount);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
}

// Indent, brace and alignment are separate changes to the score, yet they must land in a single
// undo step, so one Undo has to give back the exact text.
TEST(EditorMultiPartsTest, TheSystemCommandIndentsBracesNamesAndAligns)
{
    TPartsScope s("1 2 3 4 | 5 6 6 7 | $ 1_ 2_ 3 4 5 | 6 7_ 1_ 2 3 | $");
    s.SelectLines(0, 1);
    const int32_t steps = s.UndoSteps();
    const QString before = s.Text();
    ASSERT_TRUE(s.Ed.Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines(
        true, true, false, true, true, true, true, false, false));
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    EXPECT_GT(s.Model().Line_GetRealIndentValue(0), 0);
    EXPECT_EQ(s.CountAttach(&TNvx4SimpleBuffer::Attach_IsAttachBrace), 1);
    // The fourth beat of the second measure: the 7 of line 0 and the 2 of line 1.
    const float x0 = s.Model().Basic_GetSymbol(8)->GetPos().X;
    const float x1 = s.Model().Basic_GetSymbol(11 + 10)->GetPos().X;
    EXPECT_NEAR(x0, x1, 0.2f);
    EXPECT_TRUE(s.Dialogs.Calls.isEmpty()) << s.Dialogs.Calls.join(u'\n').toStdString();
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);

    // Lines that cannot be aligned: the check's message, nothing done.
    TPartsScope bad("1 2 3 4 | $ 1 2 | $");
    bad.SelectLines(0, 1);
    EXPECT_FALSE(bad.Ed.Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines(
        false, false, false, true, true, true, true, false, false));
    EXPECT_EQ(bad.Dialogs.Calls.size(), 1);
}

TEST(EditorMultiPartsTest, ShiftCtrlDWantsASelection)
{
    // The third argument decides whether the refusal is explained: the result is false both times,
    // but the log holds one entry or none.
    for (const bool bShow : {true, false}) {
        SCOPED_TRACE(bShow);
        TPartsScope s("1 2 3 4 | $ 5 6 7 1 | $");
        s.PutCaret(0, false);
        EXPECT_FALSE(s.Ed.Operation_ReformatSystemLine_Selection(false, false, bShow, true));
        EXPECT_EQ(s.Dialogs.Calls.size(), bShow ? 1 : 0);
    }
    TPartsScope s("1 2 3 4 | $ 5 6 7 1 | $");
    s.PutCaret(0, false);
    s.Press('D', ssShift | ssCtrl);
    EXPECT_EQ(s.Dialogs.Calls,
              QStringList{Message("此操作要求必须有选区，选中一个声部组内的各行。选区的开头不能是空行.")});
}

TEST(EditorMultiPartsTest, ShiftF8ReLaysSinglePartLines)
{
    // Ten measures over five lines, re-laid 4 a line with the last filled.
    TPartsScope s("1 2 3 4 | 1 2 3 4 | $ 1 2 3 4 | 1 2 3 4 | $ 1 2 3 4 | 1 2 3 4 | $ 1 2 3 4 | 1 2 3 4 | $ "
                  "1 2 3 4 | 1 2 3 4 | $");
    s.SelectLines(0, 4);
    // Plays the user: the callback changes the form's fields, and the command then works with 4
    // measures a line and filling switched on.
    s.Dialogs.SinglePartReformatUser = [](TrecNvx4FormInfo_SinglePartReformat& AInfo) {
        AInfo.MeasureCountPerLine = 4;
        AInfo.bFillWithHidedRestMeasures = true;
    };
    const int32_t steps = s.UndoSteps();
    const QString before = s.Text();
    // Function key codes are consecutive, so VK_F1 + 7 is F8.
    s.Press(VK_F1 + 7, ssShift);
    EXPECT_EQ(s.Dialogs.LastSinglePartReformat.TotalMeasureCount, 10);
    EXPECT_EQ(s.Dialogs.LastSinglePartReformat.MeasureCountPerLine, 4);
    std::vector<int32_t> counts;
    // Empty lines are skipped so that only lines with music are compared. Ten measures at 4 a line
    // give 4, 4 and 2, and two filling measures bring the last line to 4.
    for (int32_t line = 0; line < s.Model().Line_GetCount(); ++line)
        if (!s.Model().Line_IsEmpty(line))
            counts.push_back(s.Model().Line_GetMeasureCount(line));
    EXPECT_EQ(counts, (std::vector<int32_t>{4, 4, 4}));
    const TQkRange last = s.Model().Line_GetMeasureRange(2);
    int32_t hidden = 0;
    for (int32_t m = last.StartIndex; m <= last.GetEndIndex(); ++m)
        hidden += s.Model().Basic_IsHided(s.Model().Measure_GetBasicIndexRange(m).StartIndex) ? 1 : 0;
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorMultiPartsTest, SinglePartReLayoutRefusesSeveralParts)
{
    const TBracedScore score("1 2 | $ 3 4 | $");
    // The brace ties the two lines together as parts; lines without one, as in the Shift+F8 test,
    // count as successive lines of a single part.
    TPartsScope s(score.Doc({score.Brace(0, 0, 1)}));
    s.SelectLines(0, 1);
    const QString before = s.Text();
    EXPECT_FALSE(s.Ed.Operation_SinglePartReformat_WithDialog());
    EXPECT_EQ(s.Dialogs.Calls, QStringList{Message("操作失败: 选区内不能有多声部")});
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorMultiPartsTest, PowerRestoreAsksThenRestoresTheWholeDocument)
{
    const TBracedScore score("1{C:2.000} 2 | $(False,10.00) 3 4 | $(False,10.00)");
    TPartsScope no(score.Doc({score.Brace(0, 0, 1)}));
    no.Dialogs.Answers = {false};
    const QString kept = no.Text();
    EXPECT_FALSE(no.Ed.Operation_PowerRestore());
    EXPECT_EQ(no.Text(), kept);
    ASSERT_EQ(no.Dialogs.Captions, QStringList{QStringLiteral("询问")});
    EXPECT_TRUE(no.Dialogs.Calls.front().contains(QStringLiteral("\r\n---------------------------------\r\n")));

    TPartsScope yes(score.Doc({score.Brace(0, 0, 1), QStringLiteral("Text@1,1(0,-2.5) = AttachText1, rit., {}, [U]")}));
    yes.Select(1, 1);
    const TrecNvx4Selection selection = yes.Ed.GetSelection();
    const int32_t steps = yes.UndoSteps();
    // Counts attachments of every kind, the brace included. One fewer afterwards, with no brace
    // left, means the "rit." text survived the restore.
    const int32_t texts = yes.Model().Attach_GetCount();
    EXPECT_TRUE(yes.Ed.Operation_PowerRestore());
    EXPECT_EQ(yes.UndoSteps(), steps + 1);
    EXPECT_EQ(yes.CountAttach(&TNvx4SimpleBuffer::Attach_IsAttachBrace), 0);
    EXPECT_EQ(yes.Model().Attach_GetCount(), texts - 1);
    EXPECT_FALSE(yes.Model().Line_IsWithLockedSymbol(0));
    EXPECT_FLOAT_EQ(yes.Model().Paragraph_GetIndentValue(1), 0);
    // The restore rewrites the document, so the selection has to be put back; its range of symbols
    // is what is compared.
    EXPECT_EQ(yes.Ed.GetSelection().GetBasicIndexRange(), selection.GetBasicIndexRange());
}

TEST(EditorMultiPartsTest, AligningATemporaryVoiceWantsLayoutModeAndAHighlightedVoice)
{
    TPartsScope standard("1 2 3 4 | $", emStandard);
    EXPECT_FALSE(standard.Ed.Operation_AlignBranch_Highlight(false));
    TPartsScope layout("1 2 3 4 | $");
    const QString before = layout.Text();
    // The mode is right this time, but nothing is highlighted. This refusal is silent: no message
    // is logged and the text stays as it was.
    EXPECT_FALSE(layout.Ed.Operation_AlignBranch_Highlight(false));
    EXPECT_EQ(layout.Text(), before);
    EXPECT_TRUE(layout.Dialogs.Calls.isEmpty());
}
