// The hand-spacing and paragraph operations of the editor, through their
// keys where they have one: guards, refusal texts, selections and undo steps.

#include "Nvx4.Editor.h"

#include "BracedScoreSupport.h"
#include "EditorTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

namespace {

// Builds the log entry of a refusal. Those are logged with "Failed: ", while notices such as a
// missing selection in other operations come with "Message: ", so the prefix is part of what a
// test checks.
QString Failed(const char* AText) { return QStringLiteral("Failed: ") + QString::fromUtf8(AText); }

// An editor with a view; keys go in through FormKeyDown.
struct TSpacingScope : TEditorScope {
    // Starts in layout mode unless told otherwise, since most spacing operations are tried there;
    // tests of standard mode pass emStandard.
    explicit TSpacingScope(const char* AVoice, TNvx4EditMode AMode = emLayout) : TEditorScope(VoiceDoc(AVoice))
    {
        Ed.SetView(&View);
        Ed.Operation_SetEditMode(AMode);
    }
    // View is a member and dies before the base scope that holds Ed, so the editor has to let go
    // of it here.
    ~TSpacingScope() { Ed.SetView(nullptr); }
    void Press(uint16_t AKey, TShiftState AShift = 0)
    {
        uint16_t key = AKey;
        Ed.FormKeyDown(key, AShift);
    }
    void Select(int32_t AFrom, int32_t ATo) { Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(AFrom, ATo)); }
    int32_t UndoSteps() const { return Ed.GetUndoRedoBuffer()->GetCount(); }

    TTestEditorView View;
};

} // namespace

TEST(EditorSpacingTest, GuardsAreSilentAndRefusalsShowTheirText)
{
    TSpacingScope standard("1 2 3 |", emStandard);
    // Outside layout mode the lock returns false without a word. The missing selection is reported
    // only once the mode is right, as the layout case below shows.
    EXPECT_FALSE(standard.Ed.Operation_LockAWCoef_Selected(false));
    EXPECT_TRUE(standard.Dialogs.Calls.isEmpty());

    TSpacingScope layout("1 2 3 |");
    EXPECT_FALSE(layout.Ed.Operation_LockAWCoef_Selected(false));
    EXPECT_EQ(layout.Dialogs.Calls, QStringList{Failed("欲锁定若干连续符号的符号间距(前进宽度), 必须首先有选区.")});
    layout.Select(0, 1);
    EXPECT_TRUE(layout.Ed.Operation_LockAWCoef_Selected(false));
    EXPECT_EQ(layout.Ed.GetSelection().IsEmpty(), true);
    // Locking writes each selected symbol's own advance coefficient behind it with three decimals.
    // The expected text takes the numbers from the model, so it does not depend on font metrics;
    // the 3 was not selected and gets no lock.
    EXPECT_EQ(layout.Voice(), QStringLiteral("1{C:%1} 2{C:%2} 3 |")
                                  .arg(layout.Model().Basic_GetAWCoef(0), 0, 'f', 3)
                                  .arg(layout.Model().Basic_GetAWCoef(1), 0, 'f', 3));
}

TEST(EditorSpacingTest, AJustifiedDocumentRefusesWidthChangesWithTheShortHint)
{
    TSpacingScope s("1 2 3 | $(True) 4 5 6 | $(True)");
    s.Ed.SetJustifyHorzAll(true);
    // The width change is refused with the short hint alone; the spacing call further down adds a
    // second paragraph that names the line-lock button.
    EXPECT_FALSE(s.Ed.Operation_AdjustLineWidth_Delta_Caret(false, true, false));
    EXPECT_EQ(s.Dialogs.Calls, QStringList{Failed("两端对齐时，无法进行此操作.")});

    // A dash gap with the line-lock button down as well says nothing; without it, why.
    s.Dialogs.Calls.clear();
    s.PutCaret(0, true);
    // The two calls that follow are identical and only this mode differs, so it alone decides
    // between silence and the long hint.
    s.Ed.SetKeepWidthMode(true);
    EXPECT_FALSE(s.Ed.Operation_AdjustRightlineSpacingCoef(nicaAWCoef_SetToNextGrid, 0, 0, false, false));
    EXPECT_TRUE(s.Dialogs.Calls.isEmpty());
    s.Ed.SetKeepWidthMode(false);
    EXPECT_FALSE(s.Ed.Operation_AdjustRightlineSpacingCoef(nicaAWCoef_SetToNextGrid, 0, 0, false, false));
    EXPECT_EQ(s.Dialogs.Calls, QStringList{Failed("两端对齐时，无法进行此操作.\r\n\r\n如果一定要两端对齐时操作，必须按下“行锁定”按钮。")});
}

TEST(EditorSpacingTest, F10JustifiesEveryParagraphThenNone)
{
    // A paragraph's justify flag and indent are written in the return that ends it: $(True) is
    // justified, a plain $ is neither justified nor indented. Here the first paragraph is
    // justified, the second is not and the third has no return yet.
    TSpacingScope s("1 2 | $(True) 3 4 | $ 5 6 |", emStandard);
    s.Select(0, 2);
    const int32_t steps = s.UndoSteps();
    // Function key codes are consecutive, so VK_F1 + 9 is F10: the number added is one less than
    // the key's own.
    s.Press(VK_F1 + 9);
    // A mixed state goes to justified throughout, though the selection covers only the first
    // paragraph. The last one gains a return to hold its flag.
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | $(True) 3 4 | $(True) 5 6 | $(True)"));
    EXPECT_TRUE(s.Ed.GetSelection().IsEmpty());
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    s.Press(VK_F1 + 9);
    // With every paragraph justified the same key turns them all off. The return added by the
    // first press stays, now plain.
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | $ 3 4 | $ 5 6 | $"));
    EXPECT_EQ(s.UndoSteps(), steps + 2);
    // Takes back the second press alone, which shows that the two presses are separate steps.
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | $(True) 3 4 | $(True) 5 6 | $(True)"));
}

TEST(EditorSpacingTest, BackspaceTakesTheIndentOfAnEmptyLineElseDeletes)
{
    for (const TNvx4EditMode mode : {emStandard, emLayout}) {
        SCOPED_TRACE(mode);
        TSpacingScope s("1 2 | $ $(False,10.00) 3 4 |", mode);
        // Symbol 4 is the second return, which is an empty line of its own with an indent of 10.
        // The caret before it is at that line's start, where Backspace clears the indent and
        // leaves the return at index 3 in place.
        s.PutCaret(4, false);
        s.Press(VK_BACK);
        EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | $ $ 3 4 |"));
    }
    TSpacingScope s("1 2 | $ 3 4 |", emStandard);
    // With a note on the left in a line that is not empty, Backspace deletes as usual: the 2 goes.
    s.PutCaret(1, true);
    s.Press(VK_BACK);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 | $ 3 4 |"));
}

TEST(EditorSpacingTest, LayoutKeysUnlockJustifyAndRemoveIndents)
{
    TSpacingScope s("1{C:2.000} 2 3 | 4 | $(False,10.00) 5 6 |");
    // Shift+F4: the last measure's gap takes the rest of the line.
    s.PutCaret(0, true);
    s.Press(VK_F1 + 3, ssShift);
    // The gap is what is left between the line's end and the margin; the tolerance allows for
    // rounding in the layout.
    EXPECT_NEAR(s.Model().Layout_GetLineGapX_Line(0), 0, 0.3f);
    // F3 over both lines: every lock and the indent gone.
    s.Select(0, 7);
    s.Press(VK_F1 + 2);
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 3 | 4 | $ 5 6 |"));

    TSpacingScope indent("1 2 | $(True,10.00) 3 |");
    indent.PutCaret(1, true);
    indent.Press('M', ssCtrl | ssAlt);
    // Only the indent goes; the justify flag in the same return has to survive.
    EXPECT_EQ(indent.Voice(), QStringLiteral("1 2 | $(True) 3 |"));
    // Alt+F3 wants a selection and says so.
    indent.Press(VK_F1 + 2, ssAlt);
    EXPECT_EQ(indent.Dialogs.Calls.size(), 1);
}

TEST(EditorSpacingTest, SystemsToParagraphsNeedTwoSystemsOfEqualParts)
{
    // Six lines, numbered 0 to 5, to be braced into two systems.
    const TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $ 1 2 | $ 3 4 | $ 5 6 | $");
    struct TCase {
        const char* Name;
        int32_t SecondSystemEnd;
        bool bValid;
        int32_t Parts;
    } cases[] = {{"three and three parts", 5, true, 3}, {"three and two parts", 4, false, -1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditorScope s(score.Doc({score.Brace(0, 0, 2), score.Brace(3, 3, c.SecondSystemEnd)}));
        s.Ed.SetSelectionFromBasicIndexRange(
            TQkRange::Create2(0, s.Model().Line_GetLastBasicIndex(c.SecondSystemEnd)));
        TrecInfoForSystemsToParagraphes info;
        EXPECT_EQ(s.Ed.Operation_SystemsToParagraphes_GetInfo(true, info), c.bValid);
        // Filled in for the refused case as well: two systems are counted, and only PartsCount
        // turns to -1 because there is no common number.
        EXPECT_EQ(info.SystemLineCount, 2);
        EXPECT_EQ(info.PartsCount, c.Parts);
        EXPECT_EQ(s.Dialogs.Calls.size(), c.bValid ? 0 : 1);
    }

    // Without a selection the message comes whatever bShowMessage says.
    TEditorScope empty(score.Doc({}));
    TrecInfoForSystemsToParagraphes info;
    EXPECT_FALSE(empty.Ed.Operation_SystemsToParagraphes_GetInfo(false, info));
    EXPECT_EQ(empty.Dialogs.Calls, QStringList{QStringLiteral("Message: 此操作要求必须有选区(抹黑音符).")});
}

TEST(EditorSpacingTest, TheTitleBlockTakesANewFirstKey)
{
    TEditorScope s(ScoreDoc({".Title", "Title = 老歌", "KeyAndMeters = {1=C,2/4}", "", ".Voice", "1 2 3 4 $"}));
    const int32_t steps = s.Ed.GetUndoRedoBuffer()->GetCount();
    // Key 2 comes out as 1=D. Only the key part of the entry is replaced, so the 2/4 after it has
    // to stay.
    ASSERT_TRUE(s.Ed.Operation_EditTitleBlock_ChangeKey(2));
    EXPECT_TRUE(s.Text().contains(QStringLiteral("KeyAndMeters = {1=D,2/4}"))) << qPrintable(s.Text());
    EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount(), steps + 1);
}

TEST(EditorSpacingTest, TheStatisticsWindowShowsTheModelsCounts)
{
    TEditorScope s(VoiceDoc("1 2 | 3 4 | $ 5 6 |"));
    ASSERT_TRUE(s.Ed.Operation_ShowDocInfo());
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Dialog DocInfo")});
    // The second line counts although no return ends it.
    EXPECT_EQ(s.Dialogs.LastDocInfo.LineCount, 2);
    EXPECT_EQ(s.Dialogs.LastDocInfo.BasicSymbolCount_Note, 6);
}

TEST(EditorSpacingTest, TheBatchWindowOpensOnTheSelectedSymbolsOnly)
{
    TEditorScope s(VoiceDoc("1 2 3 4 |"));
    EXPECT_FALSE(s.Ed.Operation_ProcessAttachmentsOfSelectionMode());
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls.front().startsWith(QStringLiteral("Message: ")));
    s.Dialogs.Calls.clear();
    // Create takes a start and a count, unlike Create2 with its two ends: this selects two
    // symbols, the 1 and the 2.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    EXPECT_TRUE(s.Ed.Operation_ProcessAttachmentsOfSelectionMode());
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Dialog ProcessAttachmentsOfSelection")});
    EXPECT_FALSE(s.Dialogs.LastProcessAttachments.Operation.bSelectingAreaMode);
}

TEST(EditorSpacingTest, TheLayoutMenuKeysAlignJustifyAndMoveMeasures)
{
    // F8 wants a selection; with one, each line's measures even out in one undo step.
    TSpacingScope s("1 2 3 4 | 5_ 6_ 7_ 1_ 2_ 3_ 4_ 5_ | 6 - - - | 7 1 2 3 | $ 1");
    s.PutCaret(0, false);
    s.Press(VK_F1 + 7);
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls[0].startsWith(QStringLiteral("Message: 此操作是针对选区进行的")));
    // Counted after the refused press, so the difference below belongs to the F8 that had a
    // selection.
    const int32_t steps = s.UndoSteps();
    s.Select(0, s.Model().Line_GetLastBasicIndex(0));
    s.Press(VK_F1 + 7);
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    const TQkRange measures = s.Model().Line_GetMeasureRange(0);
    // The measures hold quarters, eighths and one long note, so their natural widths differ. Each
    // later one is compared with the first of the line, without its left and right margins.
    for (int32_t m = measures.StartIndex + 1; m <= measures.GetEndIndex(); ++m)
        EXPECT_NEAR(s.Model().Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(TQkRange::Create(m, 1)),
                    s.Model().Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(TQkRange::Create(measures.StartIndex, 1)),
                    0.1f);

    // F4 stretches the selected line to the margin.
    s.Select(0, s.Model().Line_GetLastBasicIndex(0));
    s.Press(VK_F1 + 3);
    EXPECT_NEAR(s.Model().Layout_GetLineGapX_Line(0), 0, 0.3f);

    // Shift+F2 gives the caret line's last measure to the next line, F2 takes it back.
    TSpacingScope lines("1 2 | 3 4 | $ 5 6 | $");
    lines.PutCaret(0, false);
    lines.Press(VK_F1 + 1, ssShift);
    EXPECT_EQ(lines.Voice(), QStringLiteral("1 2 | $ 3 4 | 5 6 | $"));
    lines.PutCaret(0, false);
    lines.Press(VK_F1 + 1);
    EXPECT_EQ(lines.Model().Line_GetMeasureCount(0), 2);
    // Goes back to the state after Shift+F2 and no further, so each key made a step of its own.
    lines.Ed.Operation_Undo();
    EXPECT_EQ(lines.Voice(), QStringLiteral("1 2 | $ 3 4 | 5 6 | $"));

    // Ctrl+M and Ctrl+Shift+M step the caret paragraph's indent by the grid.
    TSpacingScope indent("1 2 | $ 3 4 | $");
    indent.PutCaret(0, false);
    indent.Press('M', ssCtrl);
    // The indent grew from nothing to one grid step, read from GetAWGridStep so that a different
    // grid does not break the test.
    EXPECT_EQ(indent.Voice(),
              QStringLiteral("1 2 | $(False,%1) 3 4 | $").arg(GetAWGridStep(), 0, 'f', 2));
    indent.PutCaret(0, false);
    indent.Press('M', ssCtrl | ssShift);
    // Back at zero the return is written plain, with no (False,0.00) left over.
    EXPECT_EQ(indent.Voice(), QStringLiteral("1 2 | $ 3 4 | $"));
}

TEST(EditorSpacingTest, AltF2MakesEachSelectedParagraphOneLine)
{
    // Measures added until the paragraph wraps once.
    QString voice;
    // The bound ends the search if the paragraph never wraps: at ten characters a measure it
    // allows 200. The ASSERT below then reports it.
    while (voice.size() < 2000) {
        voice += QStringLiteral("1 2 3 4 | ");
        // The closing return goes only into the probe, so voice can still grow. Stopping at the
        // first length that takes two lines leaves a paragraph just one measure too long, which
        // squeezing can cure.
        TSpacingScope probe(qPrintable(voice + u'$'));
        if (probe.Model().Paragraph_GetLineCount(0) == 2)
            break;
    }
    TSpacingScope s(qPrintable(voice + u'$'));
    ASSERT_EQ(s.Model().Paragraph_GetLineCount(0), 2);
    // Four symbols are enough, since the key works on the whole paragraph that the selection
    // touches.
    s.Select(0, 3);
    const int32_t steps = s.UndoSteps();
    s.Press(VK_F1 + 1, ssAlt);
    EXPECT_EQ(s.Model().Paragraph_GetLineCount(0), 1);
    EXPECT_EQ(s.UndoSteps(), steps + 1);

    // Four times as much cannot be squeezed into one line: refused with its
    // message, and nothing changed.
    TSpacingScope many(qPrintable(voice.repeated(4) + u'$'));
    many.Select(0, 3);
    const QString before = many.Voice();
    many.Press(VK_F1 + 1, ssAlt);
    EXPECT_EQ(many.Voice(), before);
    EXPECT_EQ(many.Dialogs.Calls, QStringList{QStringLiteral("Message: 选区内没有能压缩为单行的段落: 一行放不下这些小节.")});
}

TEST(EditorSpacingTest, AltBracketsStepTheGlobalSpacingsTheToolbarNames)
{
    TSpacingScope s("1 2 3 | 4 5 6 |");
    // The options are global, so the value is copied before the keys change it.
    const float lyricGap = GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score;
    const struct {
        uint16_t Key;
        TShiftState Shift;
    } keys[] = {{VK_OEM_4, ssAlt}, {VK_OEM_6, ssAlt}, {VK_OEM_6, ssAlt | ssShift}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Key);
        const QString before = s.Text();
        const int32_t steps = s.UndoSteps();
        s.Press(k.Key, k.Shift);
        // The whole text is compared because these keys change settings of the document, not the
        // notes.
        EXPECT_NE(s.Text(), before);
        EXPECT_EQ(s.UndoSteps(), steps + 1);
    }
    // Checked once after the three presses: together they have to leave the lyric gap larger than
    // at the start.
    EXPECT_GT(GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score, lyricGap);
}
