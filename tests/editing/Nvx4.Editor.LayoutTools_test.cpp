// The part and system layout tools and the selection attribute commands
// through their dialogs: what each dialog is opened with, what OK does to
// the document, one undo step each.

#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"
#include "Nvx4.Symbol.Note.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Three parts of eight two-beat measures each; part p's measure m holds
// the digits p and m (measure 8: p and a rest).
QString ThreeParts()
{
    QStringList paragraphs;
    for (int p = 1; p <= 3; ++p) {
        QStringList measures;
        for (int m = 1; m <= 8; ++m)
            measures << QStringLiteral("%1 %2 |").arg(p).arg(m % 8);
        // The "$" ends the paragraph, so three parts give three paragraphs of 8 * 3 symbols and a
        // return.
        paragraphs << measures.join(u' ') + QStringLiteral(" $");
    }
    return VoiceDoc(paragraphs.join(u'\r').toUtf8().constData());
}

// The digits of the notes of each paragraph, a paragraph a string.
QStringList DigitsByParagraph(const TNvx4SimpleBuffer& AModel)
{
    // Takes the first pitch of each note, so a chord adds one digit and a rest adds 0. Paragraphs
    // without notes are skipped, which means that an index in the result need not be the
    // paragraph's number in the document.
    QStringList result;
    for (int32_t q = 0; q < AModel.GetParagraphsCount(); ++q) {
        QString digits;
        const TQkRange range = AModel.Paragraph_GetBasicIndexRange(q);
        // GetEndIndex is the last symbol of the paragraph, not one past it, hence the "<=".
        for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i)
            if (const auto* note = Symbol_As<TNvx4SymbolNote>(AModel.Basic_GetSymbol(i)))
                digits += QString::number(static_cast<int>(note->GetPitches().front().Digit));
        if (!digits.isEmpty())
            result << digits;
    }
    return result;
}

// The systems of AParts parts.
int32_t SystemsOfParts(const TNvx4SimpleBuffer& AModel, int32_t AParts)
{
    int32_t count = 0;
    // Compares the exact number of parts, so a system that came out with too many or too few is
    // not counted.
    for (int32_t k = 0; k < AModel.System_GetSystemLineCount(); ++k)
        count += AModel.System_GetLineInfoPtr(k)->GetPartsCount() == AParts ? 1 : 0;
    return count;
}

struct TLayoutToolsScope : TEditorScope {
    using TEditorScope::TEditorScope;
    // View is a member of this struct and is destroyed before Ed in the base, so the editor must
    // let go of it first. This does no harm when Press was not used.
    ~TLayoutToolsScope() { Ed.SetView(nullptr); }
    void SelectAll() { Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, Model().Basic_GetCount())); }
    // The key through the main window's key handler.
    void Press(uint16_t AKey, TShiftState AShift)
    {
        Ed.SetView(&View);
        // FormKeyDown changes the key it is given, so it gets a copy.
        uint16_t key = AKey;
        Ed.FormKeyDown(key, AShift);
    }
    int32_t UndoSteps() const { return Ed.GetUndoRedoBuffer()->GetCount(); }

    TTestEditorView View;
};

} // namespace

TEST(EditorLayoutToolsTest, ParagraphsBecomeSystemsOfTheChosenMeasuresInOneUndoStep)
{
    TLayoutToolsScope s(ThreeParts());
    const QString before = s.Text();
    s.SelectAll();
    // The lambda plays the user: it edits the dialog's values before OK is taken. Fields it leaves
    // alone keep what the editor proposed, here four measures per line.
    s.Dialogs.ParagraphesToSystemsUser = [](TrecFormInfo_ParagraphesToSystems& AInfo) { AInfo.bWithLyric = false; };
    ASSERT_TRUE(s.Ed.Operation_ParagraphsToSystems_WithDialog(false));
    EXPECT_EQ(s.Dialogs.LastParagraphesToSystems.ParagraphCount, 3);
    EXPECT_EQ(s.Dialogs.LastParagraphesToSystems.MeasureCountPerParagraph, 8);
    EXPECT_EQ(s.Dialogs.LastParagraphesToSystems.MeasureCountPerLine, 4);
    // Eight measures at four per line make two systems. The first holds measures 1 to 4 of parts
    // 1, 2 and 3, the second measures 5 to 8 in the same order, so "15161710" is part 1 from
    // measure 5 to the rest in measure 8.
    EXPECT_EQ(DigitsByParagraph(s.Model()),
              (QStringList{"11121314", "21222324", "31323334", "15161710", "25262720", "35363730"}));
    EXPECT_EQ(SystemsOfParts(s.Model(), 3), 2);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorLayoutToolsTest, ParagraphsToSystemsLeavesWhatTheUserCopied)
{
    TLayoutToolsScope s(ThreeParts());
    // Three symbols: the two notes of the first measure and its bar line.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 3));
    ASSERT_TRUE(s.Ed.Operation_ClipBoard_StandardMode_Copy());
    // A copy by value, because the slot in the model is compared with it after the operation has
    // run.
    const TrecNvx4ClipBoardData_StandardMode copied = s.Model().InternalStatus.ClipBoardData_StandardMode;
    s.SelectAll();
    s.Dialogs.ParagraphesToSystemsUser = [](TrecFormInfo_ParagraphesToSystems& AInfo) { AInfo.bWithLyric = false; };
    ASSERT_TRUE(s.Ed.Operation_ParagraphsToSystems_WithDialog(false));
    EXPECT_EQ(DigitsByParagraph(s.Model()),
              (QStringList{"11121314", "21222324", "31323334", "15161710", "25262720", "35363730"}));
    // The measures went from part to system without passing through the clipboard.
    const TrecNvx4ClipBoardData_StandardMode& slot = s.Model().InternalStatus.ClipBoardData_StandardMode;
    EXPECT_EQ(slot.ABCText_VoiceSection, copied.ABCText_VoiceSection);
    EXPECT_EQ(slot.BasicSymbolCount, copied.BasicSymbolCount);
    // A paste puts the user's copy back where the caret is.
    s.PutCaret(0, false);
    ASSERT_TRUE(s.Ed.Operation_Clipboard_Paste());
    // The pasted measure adds "11" in front of the first paragraph's "11121314".
    EXPECT_EQ(DigitsByParagraph(s.Model()).front(), QStringLiteral("1111121314"));
}

TEST(EditorLayoutToolsTest, ParagraphsToSystemsProposesAndChecksTheMeasuresPerLine)
{
    TLayoutToolsScope s(ThreeParts());
    const QString before = s.Text();
    s.SelectAll();
    // The paper's proposal, at most a paragraph's measures; too many per line is refused with a message.
    s.Dialogs.ParagraphesToSystemsUser = [](TrecFormInfo_ParagraphesToSystems& AInfo) {
        AInfo.MeasureCountPerLine = 9;
    };
    EXPECT_FALSE(s.Ed.Operation_ParagraphsToSystems_WithDialog(true));
    // The recorded info holds what the dialog was opened with, not the 9 the user entered. Each
    // paragraph has eight measures, so the proposal is capped there, and 9 is refused after the
    // dialog closes.
    EXPECT_EQ(s.Dialogs.LastParagraphesToSystems.MeasureCountPerLine,
              std::min(8, GetDocOptions().Param_Paper.AutoCalc_MeasureCountPerLine()));
    EXPECT_EQ(s.Dialogs.Calls,
              (QStringList{"Dialog ParagraphesToSystems", QString::fromUtf8("Message: 指定的每行小节数量太多！")}));
    EXPECT_EQ(s.Text(), before);
    // Cancel changes nothing.
    s.Dialogs.ParagraphesToSystemsUser = nullptr;
    // A scripted answer of false stands for Cancel.
    s.Dialogs.Answers = {false};
    EXPECT_FALSE(s.Ed.Operation_ParagraphsToSystems_WithDialog(false));
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorLayoutToolsTest, ParagraphsToSystemsCarriesLyricsWithTheirNotes)
{
    // The lyrics are addressed by measure and note, so the second line starts at measure 3, the
    // first of the second paragraph. Each syllable belongs to one note: a to d on 1 2 3 4 and e to
    // h on 5 6 7 1.
    TLayoutToolsScope s(WordsDoc("1 2 | 3 4 | $ 5 6 | 7 1 | $", {"W1@1,1:a b c d", "W1@3,1:e f g h"}));
    s.SelectAll();
    s.Dialogs.ParagraphesToSystemsUser = [](TrecFormInfo_ParagraphesToSystems& AInfo) {
        AInfo.MeasureCountPerLine = 1;
    };
    ASSERT_TRUE(s.Ed.Operation_ParagraphsToSystems_WithDialog(false));
    ASSERT_EQ(DigitsByParagraph(s.Model()), (QStringList{"12", "56", "34", "71"}));
    // Keyed by the note's index, so the map yields the syllables in score order, whatever order
    // the attachments are stored in.
    std::map<int32_t, QString> byNote;
    for (int32_t k = 0; k < s.Model().Attach_GetCount(); ++k)
        if (s.Model().Attach_IsLyric(k))
            byNote[s.Model().Attach_GetBasicIndex(k)] = s.Model().Lyric_GetPureLyricData(k).Text;
    QStringList syllables;
    for (const auto& [note, text] : byNote)
        syllables << text;
    // With one measure per line the parts alternate as 12, 56, 34, 71, and the syllables must
    // follow the same pairs: a b, e f, c d, g h.
    EXPECT_EQ(syllables, (QStringList{"a", "b", "e", "f", "c", "d", "g", "h"})) << s.Text().toStdString();
}

TEST(EditorLayoutToolsTest, LinesBecomeSystemsOfThePartsCountWithTheChosenBrace)
{
    TLayoutToolsScope s(VoiceDoc("1 2 | $ 3 4 | $ 5 6 | $ 7 1 | $"));
    const QString before = s.Text();
    s.SelectAll();
    s.Dialogs.ReformatSystemLinesUser = [](TrecFormInfo_ReformatSystemLines& AInfo) {
        // Four selected paragraphs at two parts each give two systems, so the brace text is
        // expected twice below. The dialog itself opens with 4, which would make one system of all
        // the paragraphs.
        AInfo.Value.PartsCount = 2;
        AInfo.Value.BraceStyle = absHuaKuoHao2;
        AInfo.Value.bWithSolidLine = true;
    };
    ASSERT_TRUE(s.Ed.Operation_ReformatSystemLine_Multi_FromSeletion_WithDialog());
    EXPECT_EQ(s.Dialogs.LastReformatSystemLines.NonEmptyParagraphCountOfSelection, 4);
    EXPECT_EQ(s.Dialogs.LastReformatSystemLines.Value.PartsCount, 4);
    EXPECT_EQ(s.Dialogs.LastReformatSystemLines.Value.BraceStyle,
              GetApplicationOptions().System.DefaultBraceStyle);
    EXPECT_EQ(s.Text().count(QStringLiteral("= HuaKuoHao2, Right")), 2) << s.Text().toStdString();
    EXPECT_GE(s.Text().count(QStringLiteral("{slv:")), 2);
    EXPECT_EQ(SystemsOfParts(s.Model(), 2), 2);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
    // Without a selection: the message, no dialog.
    s.Dialogs.Calls.clear();
    s.PutCaret(0, false);
    EXPECT_FALSE(s.Ed.Operation_ReformatSystemLine_Multi_FromSeletion_WithDialog());
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QString::fromUtf8("Message: 此操作要求必须有选区(抹黑音符).")});
}

TEST(EditorLayoutToolsTest, TheGapDialogSetsTheGapAfterEachSelectedParagraph)
{
    TLayoutToolsScope s(VoiceDoc("1 2 | $ 3 4 | $ 5 6 | $"));
    const QString before = s.Text();
    // Symbols 0 to 5 end at the 4 of the second paragraph, before its bar line. A paragraph
    // selected in part still counts, so two gaps change and the third stays at 1.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 6));
    s.Dialogs.ModifyParagraphGapUser = [](TrecFormInfo_ModifyParagraphGapOfSelection& AInfo) {
        AInfo.NewValue = 1.5f;
    };
    ASSERT_TRUE(s.Ed.Operation_AdjustParagraphGap_Selection_WithDialog());
    EXPECT_EQ(s.Dialogs.LastModifyParagraphGap.OldValueArray, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(s.Dialogs.LastModifyParagraphGap.GlobalParagraphGap,
                    GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score);
    EXPECT_FLOAT_EQ(s.Model().Paragraph_GetParagraphGapCoef(0), 1.5f);
    EXPECT_FLOAT_EQ(s.Model().Paragraph_GetParagraphGapCoef(1), 1.5f);
    EXPECT_FLOAT_EQ(s.Model().Paragraph_GetParagraphGapCoef(2), 1.0f);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorLayoutToolsTest, ShiftBracketsStepTheGapAfterTheCaretsParagraphOrOpenTheDialogOnASelection)
{
    // One key press on one document. The gap moves by 0.05 per press, and a gap of 1.00 is written
    // as a plain "$", so stepping down from 1.05 removes the parentheses. Index 4 is the first
    // note of the second paragraph.
    struct TCase {
        const char* Name;
        const char* Voice;
        int32_t Caret;
        uint16_t Key;
        const char* After; // nullptr: refused, nothing changes
    };
    const TCase cases[] = {
        {"smaller", "1 2 | $ 3 4 | $", 0, VK_OEM_4, "1 2 | $(False,0.00,0.95) 3 4 | $"},
        {"larger, the second paragraph", "1 2 | $ 3 4 | $", 4, VK_OEM_6, "1 2 | $ 3 4 | $(False,0.00,1.05)"},
        // a last paragraph without a return gets one
        {"larger, no return", "1 2 |", 0, VK_OEM_6, "1 2 | $(False,0.00,1.05)"},
        {"back to the default", "1 2 | $(False,0.00,1.05)", 0, VK_OEM_4, "1 2 | $"},
        {"held at the top", "1 2 | $(False,0.00,10.00)", 0, VK_OEM_6, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLayoutToolsScope s(VoiceDoc(c.Voice));
        s.Ed.Operation_SetEditMode(emLayout);
        s.PutCaret(c.Caret, false);
        const QString before = s.Voice();
        // Steps are compared with the count taken here. A successful press must add exactly one,
        // and a refused one, as at 10.00, none.
        const int32_t steps = s.UndoSteps();
        s.Press(c.Key, ssShift);
        EXPECT_EQ(s.Voice(), c.After ? QString::fromUtf8(c.After) : before);
        EXPECT_EQ(s.UndoSteps(), steps + (c.After ? 1 : 0));
        EXPECT_TRUE(s.Dialogs.Calls.isEmpty());
    }
    // With a selection the key opens the gap dialog on the selected paragraphs.
    TLayoutToolsScope s(VoiceDoc("1 2 | $ 3 4 | $(False,0.00,2.00)"));
    s.Ed.Operation_SetEditMode(emLayout);
    // Five symbols reach the first note of the second paragraph, so both paragraphs take part.
    // Their old gaps differ, 1 and 2, but the dialog sets one value for both.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 5));
    s.Dialogs.ModifyParagraphGapUser = [](TrecFormInfo_ModifyParagraphGapOfSelection& AInfo) {
        AInfo.NewValue = 1.5f;
    };
    s.Press(VK_OEM_6, ssShift);
    EXPECT_EQ(s.Dialogs.LastModifyParagraphGap.OldValueArray, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 | $(False,0.00,1.50) 3 4 | $(False,0.00,1.50)"));
}

TEST(EditorLayoutToolsTest, StaffToNumberedRespellsTheSelectionOrTheWholeDocument)
{
    // Movable do in G: each digit as the foundation re-spells it.
    const auto inG = [](int ADigit) {
        // The expected text is built from the pitch class's own conversion with one sharp. The
        // test therefore checks that the editor applies it to the right notes, not the conversion
        // itself.
        TrecNvx4Pitch pitch;
        pitch.Initialize_ToNormalPitch(ADigit, 0, 0);
        return pitch.StaffToJP(1, true).ToABCText();
    };
    struct TCase {
        const char* Name;
        int32_t Selected; // symbols selected from the first; 0: none
        bool bShouDiao;
        QString Voice;
    };
    // One sharp means G major. Fixed do keeps the digits and writes the sharp, so the 4 becomes #4
    // as a grace note, in the chord and alone. In the second case the selection is the first note,
    // which takes its grace note along, while the chord and the last 4 stay as they were.
    const TCase cases[] = {
        // fixed do in G: every F gets its sharp, graces and chords included
        {"whole document, G, fixed do", 0, false, QStringLiteral("{#4}1 [#46] | #4 $")},
        {"the first note, G, movable do", 1, true, QStringLiteral("{%1}%2 [46] | 4 $").arg(inG(4), inG(1))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLayoutToolsScope s(VoiceDoc("{4}1 [46] | 4 $"));
        const QString before = s.Text();
        // Without a selection the operation takes the whole document, so a count of 0 must leave
        // the selection unset.
        if (c.Selected > 0)
            s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, c.Selected));
        s.Dialogs.StaffToJPUser = [&c](TrecFormInfo_StaffToJP& AInfo) {
            AInfo.SharpCount = 1;
            AInfo.bConvertToShouDiao = c.bShouDiao;
        };
        ASSERT_TRUE(s.Ed.Operation_StaffToJP_Selection_WithDialog());
        EXPECT_EQ(s.Voice(), c.Voice);
        s.Ed.Operation_Undo();
        EXPECT_EQ(s.Text(), before);
    }
    // Only in standard mode.
    TLayoutToolsScope s(VoiceDoc("1 |"));
    // Outside standard mode the operation stops with a message before any dialog opens, so the
    // message is the one recorded call.
    s.Ed.Operation_SetEditMode(emLayout);
    EXPECT_FALSE(s.Ed.Operation_StaffToJP_Selection_WithDialog());
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QString::fromUtf8("Message: 此操作要求必须在标准模式下进行.")});
}

TEST(EditorLayoutToolsTest, StyleAndColourHideEachLineUnderATemporaryVoiceThatRestoreTakesAway)
{
    TLayoutToolsScope s(VoiceDoc("1 2 3 4 | $ 5 6 7 1 | $"));
    const QString before = s.Text();
    s.SelectAll();
    s.Dialogs.SetNoteStyleAndColorUser = [](TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo) {
        AInfo.bForceUseSubStyle = true;
        AInfo.SubStyleToForceUse = nssZip;
        AInfo.bAutoColor = false;
        // The top byte is the alpha value and the rest is red, green and blue, which is why the
        // text is searched for FF0000 below.
        AInfo.Color = 0xFFFF0000u;
    };
    ASSERT_TRUE(s.Ed.Operation_SetSytleAndColor_Selection_WithDialog());
    int32_t branches = 0;
    for (int32_t k = 0; k < s.Model().Attach_GetCount(); ++k)
        branches += s.Model().Attach_IsAttachBranch(k) ? 1 : 0;
    // One temporary voice for each of the two selected lines, not one for the whole selection.
    EXPECT_EQ(branches, 2);
    for (int32_t i = 0; i < s.Model().Basic_GetCount(); ++i) {
        // Bar lines and returns are skipped: the check requires the full hide level of notes.
        if (s.Model().Basic_IsNote(i)) {
            EXPECT_EQ(s.Model().GetHideLevel(i), shlAll) << i;
        }
    }
    EXPECT_TRUE(s.Text().contains(QStringLiteral("Zip"))) << s.Text().toStdString();
    EXPECT_TRUE(s.Text().contains(QStringLiteral("FF0000"))) << s.Text().toStdString();
    // One undo step; then "还原" on the same selection.
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
    // Redo brings the temporary voices back, so the restore has something to take away.
    s.Ed.Operation_Redo();
    s.SelectAll();
    s.Dialogs.SetNoteStyleAndColorUser = [](TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo) {
        AInfo.bRestore = true;
    };
    ASSERT_TRUE(s.Ed.Operation_SetSytleAndColor_Selection_WithDialog());
    // Restoring must give back the original text exactly, with no trace of the voices or hide
    // levels. Standard strings make the two texts readable when the comparison fails.
    EXPECT_EQ(s.Text().toStdString(), before.toStdString());
}

TEST(EditorLayoutToolsTest, StyleAndColourWithoutASelectionTakesTheCaretsLine)
{
    TLayoutToolsScope s(VoiceDoc("1 2 | $ 3 4 | $"));
    // Symbols 0 to 3 are the first line with its return, so index 4 puts the caret on the first
    // note of the second line.
    s.PutCaret(4, false);
    // Calls the operation directly with its values, without the dialog, and with no selection set.
    ASSERT_TRUE(s.Ed.Operation_SetSytleAndColor_Selection(false, nssNormal, true, 0xFF000000u));
    // "1 2 | $" stays; "3 4" of the caret's line is hidden under the voice.
    EXPECT_EQ(s.Model().GetHideLevel(0), shlNone) << s.Text().toStdString();
    EXPECT_EQ(s.Model().GetHideLevel(4), shlAll) << s.Text().toStdString();
    EXPECT_EQ(s.Model().GetHideLevel(5), shlAll);
}
