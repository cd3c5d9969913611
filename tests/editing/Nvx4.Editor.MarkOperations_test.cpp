/*
 * Drives the editor's marks (slurs, tuplets, voltas, articulations) through key presses and direct
 * operation calls on small scores, and checks the text that results. A scope attaches a plain test
 * view to the editor and passes keys to FormKeyDown. A test sets a caret, selection or highlight,
 * runs the key or operation, then compares the voice text, the basic symbols or the recorded
 * dialog calls. Each step starts from the text, caret and edit mode the step before it left, so
 * steps within a test can't be reordered freely.
 */
#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t KeyF4 = VK_F1 + 3;
constexpr uint16_t KeyF6 = VK_F1 + 5;

// An editor with a view; keys go in through FormKeyDown.
struct TMarksScope : TEditorScope {
    explicit TMarksScope(const QString& AText = TNvx4ABCBuffer::CreateEmptyDoc()) : TEditorScope(AText)
    {
        Ed.SetView(&View);
    }
    // The view is a member of this struct and so is destroyed before the base's editor, which must
    // let go of it first.
    ~TMarksScope() { Ed.SetView(nullptr); }
    void Press(uint16_t AKey, TShiftState AShift = 0) { Ed.FormKeyDown(AKey, AShift); }
    // The attach index of the symbol drawn for the model's arc AArc; -1.
    int32_t ArcSymbol(int32_t AArc) { return Model().ArcInfoArray_GetAttachIndexFromItemIndex(AArc); }

    TTestEditorView View;
};

QString Lines(std::initializer_list<const char*> ALines)
{
    QStringList lines;
    for (const char* line : ALines)
        lines << QString::fromUtf8(line);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

TEST(EditorMarksTest, SlurTypedExtendedMarkedAndRetypedByKeysThenUndone)
{
    TMarksScope s;
    for (const char key : {'1', '2', '3', '4'})
        s.Press(static_cast<uint16_t>(key));
    // Taken after the four notes are typed, so the undo check below covers the mark edits alone.
    const QString typed = s.Text();
    s.PutCaret(0, true);
    s.Press(KeyF4);
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("(1 2) 3 4 $"));
    // With the caret unmoved, a second F4 lengthens the slur by one note instead of starting
    // another.
    s.Press(KeyF4);
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("(1 2 3) 4 $"));
    s.PutCaret(2, true);
    s.Press('1', ssShift);
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("(1 2 {BoYin}3) 4 $"));
    s.Ed.Operation_SetEditMode(emExtend);
    const int32_t arc = s.ArcSymbol(0);
    ASSERT_GE(arc, 0);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(arc));
    // In extend mode the digit acts on the highlighted arc and turns the slur into a triplet; no
    // note is typed.
    s.Press('3');
    EXPECT_TRUE(s.Voice().contains(QStringLiteral("{(3}1")));
    // Four edits, four undo steps.
    for (int k = 0; k < 4; ++k)
        s.Press('Z', ssCtrl);
    // Switching the mode and setting the highlight take no undo step; if they did, four undos
    // would stop short of this text.
    EXPECT_EQ(s.Text(), typed);
}

TEST(EditorMarksTest, ArcsAreDeletedAtTheCaretOrAllButTheTuplets)
{
    TMarksScope s(VoiceDoc("(1 (2 3) 4) {(3}5_ 6_ 7_)"));
    // Right of note 2, inside both slurs: the key removes the inner one and leaves the outer.
    s.PutCaret(1, true);
    s.Press(VK_OEM_2, ssShift);
    EXPECT_EQ(s.Voice(), QStringLiteral("(1 2 3 4) {(3}5_ 6_ 7_)"));
    EXPECT_TRUE(s.Ed.Operation_DeleteArc_All());
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 3 4 {(3}5_ 6_ 7_)"));
    // With just the tuplet left there is nothing to delete, and the result says so.
    EXPECT_FALSE(s.Ed.Operation_DeleteArc_All());
}

TEST(EditorMarksTest, F6AddsAVoltaNumberedAfterTheOneBeforeOrSaysWhyNot)
{
    TMarksScope s(VoiceDoc("1 |[1. 2 :| 3 |]"));
    // Symbols count from 0 and the volta takes no number, so index 3 is the repeat barline ":|".
    s.PutCaret(3, true);
    s.Press(KeyF6);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 |[1. 2 :|[2. 3 |]"));

    TMarksScope first(VoiceDoc("1 :| 2 |]"));
    first.PutCaret(0, true);
    first.Press(KeyF6);
    EXPECT_EQ(first.Voice(), QStringLiteral("1 :| 2 |]"));
    EXPECT_EQ(first.Dialogs.Calls.value(0),
              QStringLiteral("Message: ") +
                  Lines({"从光标处添加标准房子失败！原因可能是：", "(1) 光标所在小节为第一个小节.",
                         "(2) 后续小节当中没有找到可以用作标准房子结束的小节线.", "(3) 多声部谱当中，不允许标准房子跨行.",
                         "(4) 不允许和已有的标准房子重复或者交叉.", "", "还可以从选区添加标准房子，或者使用特殊房子."}));

    first.Dialogs.Calls.clear();
    // Create2 takes the first and last index, both included; Create takes a start and a length.
    first.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(0, 1));
    first.Press(KeyF6);
    ASSERT_EQ(first.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(first.Dialogs.Calls[0].startsWith(QStringLiteral("Message: 从选区添加标准房子失败！原因可能是：\r\n")));
    EXPECT_TRUE(first.Dialogs.Calls[0].endsWith(QStringLiteral("\r\n\r\n如有特殊需要，可使用特殊房子.")));
}

TEST(EditorMarksTest, AHighlightedVoltaMovesUpAndStaysHighlighted)
{
    TMarksScope s(VoiceDoc("1 |[1. 2 :| 3 |]"));
    s.Ed.Operation_SetEditMode(emExtend);
    const int32_t volta = s.Model().Layout().FangZiInfoArray[0].GetAttachIndex();
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(volta));
    s.Press(VK_UP);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 |[1.+A-0.10 2 :| 3 |]"));
    EXPECT_EQ(s.Model().Highlight_GetAttachIndex(), volta);
}

TEST(EditorMarksTest, EditByTypeOfArcsAndArticulations)
{
    TMarksScope s(VoiceDoc("(1 2) {DunYin}3"));
    TrecNvx4ArcABCInfo tuplet;
    tuplet.TupletNumber = 2;
    // In standard mode the double-clicked arc is edited directly.
    EXPECT_TRUE(s.Ed.Operation_EditArc(setChange, s.ArcSymbol(0), tuplet, false));
    EXPECT_EQ(s.Voice(), QStringLiteral("{(2}1 2) {DunYin}3"));
    // An arc added by type is refused with the hint.
    EXPECT_FALSE(s.Ed.Operation_EditArc(setAdd, s.ArcSymbol(0), tuplet, false));
    EXPECT_EQ(s.Dialogs.Calls.value(0), QStringLiteral("Failed: 无法编辑折行的弧线(折行的弧线不允许有连音)!"));

    s.PutCaret(1, true);
    EXPECT_TRUE(s.Ed.Operation_EditArticulation(setAdd, -1, mfsaZhongYin, false));
    EXPECT_EQ(s.Voice(), QStringLiteral("{(2}1 {ZhongYin}2) {DunYin}3"));
    int32_t staccato = -1;
    // Attach indices shift when marks are added, so the DunYin on note 3 (basic index 2) is looked
    // up afresh.
    for (int32_t k = 0; k < s.Model().Attach_GetCount(); ++k)
        if (s.Model().Attach_IsArticulation(k) && s.Model().Attach_GetBasicIndex(k) == 2)
            staccato = k;
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(staccato));
    EXPECT_TRUE(s.Ed.Operation_EditArticulation(setRemove, -1, mfsaDunYin, false));
    EXPECT_EQ(s.Voice(), QStringLiteral("{(2}1 {ZhongYin}2) 3"));
    // The highlight held the removed mark's attach index, so it has to go with the mark.
    EXPECT_TRUE(s.Model().Highlight_IsEmpty());
}

TEST(EditorMarksTest, TheTupletDialogWritesItsNumberAndUnderlinesAsOneStep)
{
    TMarksScope s(VoiceDoc("1 2 3 4"));
    const QString before = s.Text();
    // Indices 0 to 2 are three notes, hence the 3 the dialog proposes.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(0, 2));
    s.Dialogs.AddTupletArcUser = [](TrecNvx4FormInfo_AddTupletArc& AInfo) {
        EXPECT_EQ(AInfo.TupletNumber, 3);
        EXPECT_EQ(AInfo.UnderlineCount, 0);
        AInfo.UnderlineCount = 1;
    };
    s.Dialogs.Answers = {true};
    s.Press(KeyF4, ssShift);
    EXPECT_EQ(s.Voice(), QStringLiteral("{(3}1_ 2_ 3_) 4"));
    // One undo takes back both the tuplet number and the underlines.
    s.Press('Z', ssCtrl);
    EXPECT_EQ(s.Text(), before);

    // Cancel changes nothing.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(0, 2));
    s.Dialogs.Answers = {false};
    s.Press(KeyF4, ssShift);
    EXPECT_EQ(s.Text(), before);
}
