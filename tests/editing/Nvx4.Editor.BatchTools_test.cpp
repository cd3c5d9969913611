// The bar numbers of selected lines in one step (Ctrl+B) and the batch
// window's operations on the marks of a selection, each checked on the
// document text it leaves and on its one undo step.

#include "Nvx4.Editor.h"

#include "BarNumberMarks.h"
#include "EditorTestSupport.h"
#include "Nvx4.ABC.SymbolText.h"

#include <gtest/gtest.h>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

// Builds an attached text in memory, tied by absolute index to one basic symbol. It reaches a
// document only when Doc writes it out. A negative Y offset places it above the symbol.
TItem TextOn(int32_t ABasic, const QString& AText_ABC, const TGPPointF& AOffset = {0, -2.0f})
{
    TItem item;
    item.SetToDefaultForText();
    item.Text.SetABCText(AText_ABC);
    item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(ABasic);
    item.Header.OffsetCoef = AOffset;
    return item;
}

// A voice and the marks hung on its symbols.
QString Doc(const char* AVoice, const std::vector<TItem>& AItems)
{
    // The section heading is written only when there are marks, and each mark follows on a line of
    // its own, with CR as the line break.
    QString text = VoiceDoc(AVoice);
    if (!AItems.empty())
        text += QStringLiteral("\r.Attachments");
    for (const TItem& item : AItems)
        text += u'\r' + item.ToABCText();
    return text;
}

struct TBatchScope : TEditorScope {
    explicit TBatchScope(const QString& AText) : TEditorScope(AText) {}
    void Press(uint16_t AKey, TShiftState AShift)
    {
        uint16_t key = AKey;
        Ed.FormKeyDown(key, AShift);
    }
    void SelectLines(int32_t AFirst, int32_t ALast)
    {
        // Create2 takes the first and the last index, while Create, used elsewhere in these tests,
        // takes a start and a count: Create(5, 3) covers 5 to 7.
        Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(
            Model().Line_GetFirstBasicIndex(AFirst), Model().Line_GetBasicIndexRange_NoReturn(ALast).GetEndIndex()));
    }
    // Tests compare this count before and after a command, so steps already in the buffer do not
    // matter.
    int32_t UndoSteps() const { return Ed.GetUndoRedoBuffer()->GetCount(); }
    // "number@measure" of each bar number, in attach order.
    QStringList BarNumbers()
    {
        return BarNumbersAt(Model(), [this](int32_t ABasic) { return Model().GetMeasureIndexFromBasicIndex(ABasic); });
    }
    // The attachments items of attached texts, in attach order.
    std::vector<TItem> Texts()
    {
        // Returns copies, so a list taken before an operation does not follow it; call this again
        // to see the new state. Marks that are not texts, such as glyphs, are left out.
        std::vector<TItem> items;
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k)
            if (const TrecNvx4AttachmentsItem* found = Model().Attachments_GetItemPtr_FromAttachIndex(k);
                found && Model().Attach_IsAttachText(k)) {
                items.emplace_back();
                found->CopyTo(items.back());
            }
        return items;
    }
};

// Twelve measures, four to a line, each of four notes and a barline. Line breaks count as symbols
// too, so the lines cover indexes 0 to 19, 21 to 40 and 42 to 61. Index 22 is thus in measure 4
// and index 45 in measure 8, counted from 0.
const char* const ThreeLines = "1 2 3 4 | 1 2 3 4 | 1 2 3 4 | 1 2 3 4 | $ 5 6 7 1 | 5 6 7 1 | 5 6 7 1 | 5 6 7 1 | $ "
                               "2 3 4 5 | 2 3 4 5 | 2 3 4 5 | 2 3 4 5 |";

// Fills in the kind of operation and the kinds of marks it may touch. Operations that need a
// value, such as a colour or a position, get it from the caller through Data afterwards.
TrecNvx5AttachmentsOperation Operation(TNvx5AttachmentsOperationType AType,
                                       std::initializer_list<TNvx5AttachmentsOperationObject> AObjects)
{
    TrecNvx5AttachmentsOperation operation;
    operation.AType = AType;
    for (TNvx5AttachmentsOperationObject object : AObjects)
        operation.Objects.Include(object);
    return operation;
}

} // namespace

// Numbering every line from 1 gives each line's first measure its own count: measures 0, 4 and 8
// become 01, 05 and 09. The old 7 in measure 0 and 9 in measure 4 must be gone, and the removal
// and the new numbers share one undo step.
TEST(EditorBatchToolsTest, CtrlBNumbersTheLineStartsAfterRemovingTheOldNumbers)
{
    TBatchScope s(Doc(ThreeLines, {TextOn(1, ABC_GetText_BarNumber(7, 1, 2)), TextOn(22, ABC_GetText_BarNumber(9, 1, 2))}));
    ASSERT_EQ(s.Model().Line_GetCount(), 3);
    s.SelectLines(0, 2);
    // Runs in place of the user while the dialog is open, and what it writes to the record is what
    // the command then uses.
    s.Dialogs.AddBarNumberUser = [](TrecNvx4FormInfo_AddBarNumber& AInfo) {
        AInfo.Mode.bEveryLine = true;
        AInfo.Mode.Start = 1;
        AInfo.Style.DigitCount = 2;
    };
    const int32_t steps = s.UndoSteps();
    const QString before = s.Text();
    s.Press('B', ssCtrl);
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Dialog AddBarNumber")});
    EXPECT_EQ(s.Dialogs.LastAddBarNumber.Mode.EveryCount, 5);  // opened at the defaults
    EXPECT_EQ(s.BarNumbers(), (QStringList{"01@0", "05@4", "09@8"}));
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
}

// A measure is numbered when a multiple of the interval, counted from the first measure, falls
// within its length, and it shows the start value plus its own offset. In the long rest case
// measure 1 covers offsets 1 to 4, contains 2 and shows 1 + 1 = 2. Measure 2 is offset 5 and gets
// nothing; measure 3 is offset 6 and shows 7. Zero is counted like any other number, so from -5
// the seventh measure is 1.
TEST(EditorBatchToolsTest, EveryCountNumbersCountLongRestsByTheirLength)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::vector<TItem> Items;
        int32_t Every;
        int32_t Start;
        int32_t Digits;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"every 2 from 1", "1 | 2 | 3 | 4 | $ 5 | 6 |", {}, 2, 1, 1, {"1@0", "3@2", "5@4"}},
        {"every 3 from -5, the sign kept", "1 | 2 | 3 | 4 | $ 5 | 6 | 7 |", {}, 3, -5, 2, {"-05@0", "-02@3", "01@6"}},
        // Measure 1 is a long rest of 4: it holds count 2, measure 3 starts at 6.
        {"a long rest", "1 | 2 | 3 | 4 |", {TextOn(2, QStringLiteral("{ims:0,10.0,4}"))}, 2, 1, 1, {"1@0", "2@1", "7@3"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBatchScope s(Doc(c.Voice, c.Items));
        s.SelectLines(0, s.Model().Line_GetCount() - 1);
        s.Dialogs.AddBarNumberUser = [&c](TrecNvx4FormInfo_AddBarNumber& AInfo) {
            AInfo.Mode.EveryCount = c.Every;
            AInfo.Mode.Start = c.Start;
            AInfo.Style.DigitCount = c.Digits;
        };
        ASSERT_TRUE(s.Ed.Operation_AddBarNumber_Selection_WithDialog());
        // The expected list is put in string order to match the list it is compared with. This
        // matters for the negative case, where "-02@3" sorts before "-05@0" although its measure
        // comes later.
        QStringList expected = c.Expected;
        expected.sort();
        EXPECT_EQ(s.BarNumbers(), expected);
    }
}

// Covers three ways to add no number: cancelling, asking for removal only, and calling the command
// with no selection. Removal takes the bar number but must spare the ordinary text hung in the
// same range.
TEST(EditorBatchToolsTest, TheRemoveAnswerOnlyRemovesAndCancelChangesNothing)
{
    TBatchScope s(Doc(ThreeLines, {TextOn(1, ABC_GetText_BarNumber(7, 1, 2)), TextOn(0, QStringLiteral("abc"))}));
    s.SelectLines(0, 2);
    const QString before = s.Text();
    // Refuses the first dialog only; the second call finds the queue empty and is accepted.
    s.Dialogs.Answers = {false};
    EXPECT_FALSE(s.Ed.Operation_AddBarNumber_Selection_WithDialog());
    EXPECT_EQ(s.Text(), before);
    s.Dialogs.AddBarNumberUser = [](TrecNvx4FormInfo_AddBarNumber& AInfo) {
        AInfo.SetToDefault();
        AInfo.Mode.EveryCount = TrecNvx4FormInfo_AddBarNumber::BarNumber_RemoveOnly;
    };
    ASSERT_TRUE(s.Ed.Operation_AddBarNumber_Selection_WithDialog());
    EXPECT_TRUE(s.BarNumbers().isEmpty());
    EXPECT_EQ(s.Texts().size(), 1u);  // the plain text stays
    // Without a selection the command explains itself and opens nothing.
    s.PutCaret(0, false);
    s.Dialogs.Calls.clear();
    EXPECT_FALSE(s.Ed.Operation_AddBarNumber_Selection_WithDialog());
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls.front().startsWith(QStringLiteral("Message: ")));
}

// Only the numbers on the selected lines go, in whatever order the
// attachments section lists them.
TEST(EditorBatchToolsTest, RemovingTakesOnlyTheNumbersOfTheSelectedLines)
{
    TBatchScope s(Doc(ThreeLines, {TextOn(45, ABC_GetText_BarNumber(9, 1, 2)), TextOn(22, ABC_GetText_BarNumber(5, 1, 2)),
                                   TextOn(1, ABC_GetText_BarNumber(1, 1, 2)), TextOn(6, ABC_GetText_BarNumber(2, 1, 2))}));
    ASSERT_EQ(s.Model().Line_GetCount(), 3);
    ASSERT_EQ(s.BarNumbers().size(), 4);
    s.SelectLines(0, 1);
    s.Dialogs.AddBarNumberUser = [](TrecNvx4FormInfo_AddBarNumber& AInfo) {
        AInfo.SetToDefault();
        AInfo.Mode.EveryCount = TrecNvx4FormInfo_AddBarNumber::BarNumber_RemoveOnly;
    };
    ASSERT_TRUE(s.Ed.Operation_AddBarNumber_Selection_WithDialog());
    EXPECT_EQ(s.BarNumbers(), QStringList{"09@8"});
}

// Each operation has to pass two filters, the ticked kinds and the selected range. The text on
// note 3 fails the second and must keep its place and its automatic colour throughout, while the
// glyph on note 1 is untouched until its own kind is ticked.
TEST(EditorBatchToolsTest, BatchOperationsChangeOnlyTheTickedKindsOfTheSelection)
{
    // Texts on notes 0 and 1 (selected) and 3 (not), a glyph on note 1.
    TItem glyph;
    glyph.InitializeToExtend(0xF250, 0, -2.0f, 1, 1, {});
    glyph.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(1);
    TBatchScope s(Doc("1 2 3 4 |", {TextOn(0, QStringLiteral("a")), TextOn(1, QStringLiteral("b")),
                                   TextOn(3, QStringLiteral("c")), glyph}));
    // Start 0 and count 2, so notes 0 and 1 are selected.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    const int32_t steps = s.UndoSteps();

    EXPECT_TRUE(s.Ed.Operation_ProcessAttachments(Operation(aotMoveUp, {aooAttachText})));
    EXPECT_TRUE(s.Ed.Operation_ProcessAttachments(Operation(aotMoveUp, {aooAttachText})));
    TrecNvx5AttachmentsOperation red = Operation(aotSetColor, {aooAttachText});
    red.Data.SetValue_Color(0xFFFF0000u);
    EXPECT_TRUE(s.Ed.Operation_ProcessAttachments(red));
    std::vector<TItem> texts = s.Texts();
    ASSERT_EQ(texts.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // Each move up takes 0.1 from Y, so two of them lead from -2.0 to -2.2.
        EXPECT_NEAR(texts[k].Header.OffsetCoef.Y, -2.2f, 1e-4);
        // Setting a colour must also switch the automatic colour off.
        EXPECT_FALSE(texts[k].Text.bAutoColor);
        EXPECT_EQ(texts[k].Text.Color, 0xFFFF0000u);
    }
    EXPECT_NEAR(texts[2].Header.OffsetCoef.Y, -2.0f, 1e-4);  // outside the selection
    EXPECT_TRUE(texts[2].Text.bAutoColor);
    // Two moves and one colour change make three steps: repeated operations of the same kind are
    // not merged.
    EXPECT_EQ(s.UndoSteps(), steps + 3);

    TrecNvx5AttachmentsOperation posY = Operation(aotSetPosY, {aooAttachExtend});
    posY.Data.SetValue_Single(-4.5f);
    EXPECT_TRUE(s.Ed.Operation_ProcessAttachments(posY));
    // Points into the model, so it is read before the next operation changes the marks.
    const TrecNvx4AttachmentsItem* moved = nullptr;
    for (int32_t k = 0; k < s.Model().Attach_GetCount(); ++k)
        if (s.Model().Attach_GetSymbolType(k) == sbstAttachExtend)
            moved = s.Model().Attachments_GetItemPtr_FromAttachIndex(k);
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->Header.OffsetCoef.Y, -4.5f);

    // A kind without items in the range changes nothing and is no step.
    const int32_t before = s.UndoSteps();
    EXPECT_FALSE(s.Ed.Operation_ProcessAttachments(Operation(aotDelete, {aooAttachDynamic})));
    EXPECT_EQ(s.UndoSteps(), before);
    // Takes the two selected texts and the glyph in a single step, which leaves the text on note
    // 3; one undo brings the texts back to three.
    EXPECT_TRUE(s.Ed.Operation_ProcessAttachments(Operation(aotDelete, {aooAttachText, aooAttachExtend})));
    EXPECT_EQ(s.Texts().size(), 1u);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Texts().size(), 3u);
}

// The marks have the same text and hang on notes of the same height, so aligning their edges or
// centres comes down to giving them one common offset, which the test can state as a number.
TEST(EditorBatchToolsTest, VerticalAlignmentMovesEachLinesMarksToOneEdge)
{
    TBatchScope s(Doc("1 2 3 4 |", {TextOn(0, QStringLiteral("x"), {0, -2.0f}), TextOn(1, QStringLiteral("x"), {0, -3.0f}),
                                   TextOn(2, QStringLiteral("x"), {0, -4.0f})}));
    struct TCase {
        int32_t Mode;
        float Expected;
    };
    // Equal texts on notes of one height: tops to the highest (-4), centres
    // to the mean (-3), bottoms to the lowest (-2).
    for (const TCase c : {TCase{0, -4.0f}, TCase{1, -3.0f}, TCase{2, -2.0f}}) {
        SCOPED_TRACE(c.Mode);
        // Undo gives back the selection of the snapshot before it: none.
        s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 3));
        TrecNvx5AttachmentsOperation align = Operation(aotVertAlign, {aooAttachText});
        align.Data.SetValue_Integer(c.Mode);
        ASSERT_TRUE(s.Ed.Operation_ProcessAttachments(align));
        for (const TItem& item : s.Texts())
            EXPECT_NEAR(item.Header.OffsetCoef.Y, c.Expected, 0.01f);
        // Restores the offsets -2, -3 and -4 for the next mode. Without it the centre case would
        // start from marks already level at -4 and their mean would be -4, not -3.
        s.Ed.Operation_Undo();
    }
}

// The command hides the notes of the caret's measure and hangs one text mark there with the chosen
// type and count. Both changes form a single undo step, so an undo cannot bring back the notes and
// leave the mark.
TEST(EditorBatchToolsTest, CtrlRHidesTheCaretMeasureUnderTheChosenMark)
{
    TBatchScope s(VoiceDoc("1 2 3 4 | 5 6 7 1 | 2 3 4 5 |"));
    // Indexes 5 to 8 are the notes of the second measure and 9 is its barline, so the caret is at
    // its second note.
    s.PutCaret(6, false);  // in the second measure
    s.Dialogs.InsideMeasureSymbolUser = [](TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo) {
        AInfo.AType = 2;
        AInfo.AText = QStringLiteral("3");
    };
    const int32_t steps = s.UndoSteps();
    s.Press('R', ssCtrl);
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Dialog AddInsideMeasureSymbol")});
    const std::vector<TItem> texts = s.Texts();
    ASSERT_EQ(texts.size(), 1u);
    // Starts at a value the dialog did not choose, so the check on 2 passes only if the call wrote
    // it.
    int32_t type = -1;
    float length = 0;
    QString count;
    ASSERT_TRUE(texts[0].Text.IsInsideMeasureSymbol(type, length, count));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(count, QStringLiteral("3"));
    // The barline is left out of the range, so the loop checks the four notes only.
    const TQkRange second = s.Model().Measure_GetBasicIndexRange_NoBarline(1);
    for (int32_t i = second.StartIndex; i <= second.GetEndIndex(); ++i)
        EXPECT_TRUE(s.Model().Basic_IsHided(i)) << i;
    EXPECT_FALSE(s.Model().Basic_IsHided(0));
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    // With a selection the command explains itself and opens nothing.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    s.Dialogs.Calls.clear();
    EXPECT_FALSE(s.Ed.Operation_ChangeMeasureToInsideMeasureSymbol_Caret_WithDialog());
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls.front().startsWith(QStringLiteral("Message: ")));
}

// With a caret the length typed in the dialog is used. With a selection the length is measured
// from the left edge of the first symbol to the right edge of the last, and the 33 that the
// scripted user still enters is ignored.
TEST(EditorBatchToolsTest, CtrlLPutsTheLineOnTheCaretNoteOrAcrossTheSelection)
{
    TBatchScope s(VoiceDoc("1 2 3 4 | 5 6 7 1 |"));
    s.Dialogs.GeneralLineUser = [](TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo) {
        AInfo.AType = gltWaveline;
        AInfo.ALength = 33;
    };
    s.PutCaret(2, false);
    s.Press('L', ssCtrl);
    std::vector<TItem> texts = s.Texts();
    ASSERT_EQ(texts.size(), 1u);
    // Only the type and the length, written with one decimal, are compared; the fields after them
    // are left open.
    EXPECT_TRUE(texts[0].Text.GetABCText().startsWith(QStringLiteral("{glh:3,33.0,")))
        << qPrintable(texts[0].Text.GetABCText());
    // Across notes 5..7 of one line: the length is their width.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(5, 3));
    // Both rectangles are copied before the command runs, so the expected width comes from the
    // layout the command itself sees.
    const TGPRectF first = s.Model().Basic_GetSymbol(5)->GetBoundsWithPos();
    const TGPRectF last = s.Model().Basic_GetSymbol(7)->GetBoundsWithPos();
    ASSERT_TRUE(s.Ed.Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog());
    texts = s.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[1].Text.GetABCText().startsWith(
        QStringLiteral("{glh:3,%1,").arg(last.GetRight() - first.X, 0, 'f', 1)))
        << qPrintable(texts[1].Text.GetABCText());
}

// The notes 1, 2 and 3 get do, re and mi, and the rest at index 2 gets no name. The old "mi" on
// note 1 has to be replaced by "re" and not joined by it, while the unrelated text on note 0
// survives both adding and deleting.
TEST(EditorBatchToolsTest, SolfegeNamesGoOverShownNotesAndReplaceTheOldOnes)
{
    // A rest and an old name on note 1.
    TBatchScope s(Doc("1 2 0 3 |", {TextOn(1, QStringLiteral("mi")), TextOn(0, QStringLiteral("text"))}));
    // Reads the model afresh on each call and lists the names as "name@symbol index" in string
    // order, so mi@3 comes before re@1. The unrelated text is skipped by its content.
    const auto names = [&s] {
        QStringList found;
        for (int32_t k = 0; k < s.Model().Attach_GetCount(); ++k) {
            QString text;
            if (s.Model().Attach_IsAttachText_NormalText(k, text) && text != QStringLiteral("text"))
                found << QStringLiteral("%1@%2").arg(text).arg(s.Model().Attach_GetBasicIndex(k));
        }
        found.sort();
        return found;
    };
    const int32_t steps = s.UndoSteps();
    ASSERT_TRUE(s.Ed.Operation_AddDoReMi_WithDialog());  // no selection: the whole document
    EXPECT_EQ(names(), (QStringList{"do@0", "mi@3", "re@1"}));
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    const std::vector<TItem> texts = s.Texts();
    ASSERT_FALSE(texts.empty());
    // The last text is one of the new names, so it shows the default style: opaque green, two
    // units above the note.
    EXPECT_EQ(texts.back().Text.Color, 0xFF008000u);
    EXPECT_FLOAT_EQ(texts.back().Header.OffsetCoef.Y, -2.0f);

    // With the delete choice the command removes the names and adds none.
    s.Dialogs.DoReMiUser = [](TrecFormInfo_AddDoReMi& AInfo) { AInfo.bDelete = true; };
    ASSERT_TRUE(s.Ed.Operation_AddDoReMi_WithDialog());
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(s.Texts().size(), 1u);  // the other text stays
}
