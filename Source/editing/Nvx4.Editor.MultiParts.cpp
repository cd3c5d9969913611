// The editor's layout commands for several parts: the lines of a part group
// made one system (indent, brace, part names, beats aligned), an in-line
// multi-part passage, the re-layout of single-part lines to N measures a
// line, and the whole document brought back to plain single-part layout.
// These run several planned steps in a row, recompiling after each, and
// record one undo step for the whole where the command says so.

#include "Nvx4.Editor.h"

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

const char* const MsgLineMiddleMultiPartsInvalid = "行间多声部错误：选区内容不合法.";
const char* const MsgReformatSystemNeedsSelection =
    "此操作要求必须有选区，选中一个声部组内的各行。选区的开头不能是空行.";
const char* const MsgSelectionHasParts = "操作失败: 选区内不能有多声部";
const char* const MsgReturnHasAttachments = "操作失败: 选区行内至少有一个回车符号关联有附属符号.";
const char* const MsgMakeIntoSingleLineFailed = "选区内没有能压缩为单行的段落: 一行放不下这些小节.";
const char* const MsgSystemStepsFailed = "操作未能全部完成: 选区内各行不能全部按要求处理.";
// Operation_PowerRestore joins these entries with CR LF into one question, so each entry becomes
// one line of the box.
const char* const MsgPowerRestoreQuestion[] = {
    "此操作将会：",
    "---------------------------------",
    "(1) 删除所有的(多声部用途)连谱号、声部名称、贯通小节线;",
    "(2) 取消所有段落的缩进;",
    "(3) 将所有音符、小节线等基本符号解锁(恢复自动排版);",
    "(4) 不会删除其他符号;",
    "(5) 注意：无论是否有选区，此操作都是针对整个文档操作的！",
    "",
    "是否继续？",
};
const char* const CaptionQuestion = "询问";
// Room (mm) the indent leaves for the brace besides the widest part name.
constexpr float SystemIndentForBrace = 5.0f;
// The parts a system brace's extra line reaches over when one is asked
// for: the first, the bracket taking the others.
constexpr int32_t SystemBraceExtraLineParts = 1;

QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }

// One step of a command of several: applied and redrawn, no undo step of its own.
TrecNvx4EditOptions StepOptions()
{
    TrecNvx4EditOptions options;
    options.bNoUndoStep = true;
    return options;
}

} // namespace

// True only when RunEdit reports erApplied; every other result reads as false, so the caller
// decides whether false means failure or merely nothing to do. No undo step is recorded here: a
// command built from steps must call UndoRedo_AddItem itself or end with an edit that records one.
bool Editor::RunStep(const TNvx4EditPlanner& APlanner)
{
    return RunEdit(true, APlanner, StepOptions()) == erApplied;
}

// ===========================================================================
// The lines of a part group made one system
// ===========================================================================

bool Editor::Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines(
    bool bProcessIndent, bool bProcessBrace, bool bProcessPartName, bool bProcessAlignLines,
    bool bShowMessageBeforeOperation, bool bShowMessageAfterOperation, bool bAddUndoItem,
    bool bNotRemoveBraceBeforeAdding, bool bHideBrace, const TNvx6SystemLineLayoutParams* ALayout)
{
    // This pointer serves the checks before the first step only. Each step recompiles the
    // document, so the planners below work on the model handed to them and read the selection's
    // lines from it afresh.
    const TModel* model = GetSimpleBuffer();
    if (!model || !EditMode_IsStandardOrLayout())
        return false;
    if (bShowMessageBeforeOperation) {
        const TNvx4AlignLinesErrorsInfo errors = model->CheckBeforeAlignLines_Selection(bProcessAlignLines);
        if (!errors.IsEmpty()) {
            ShowMessage(errors.GetErrorsMessage());
            return false;
        }
    }
    if (!bProcessIndent && !bProcessBrace && !bProcessPartName && !bProcessAlignLines)
        return false;
    // The indent is computed from FPartNameMaxWidth and the names come from FPartNameStrings, so
    // both have to be current before either step is planned.
    if (bProcessIndent || bProcessPartName)
        UpdatePartNameInfo();
    bool bAllDone = true;
    bool bChanged = false;
    // Runs one wanted step and keeps two separate tallies. An unwanted step touches neither, and a
    // refused step does not stop the later ones. For example, with the indent applied and the
    // brace refused, bChanged is true and bAllDone is false, so the caller gets false although the
    // document has changed.
    auto step = [&](bool bWanted, const TNvx4EditPlanner& APlanner) {
        if (!bWanted)
            return;
        const bool bDone = RunStep(APlanner);
        bChanged = bChanged || bDone;
        bAllDone = bAllDone && bDone;
    };
    // A widest part name of 12 gives an indent of 17. The width of the names counts even when
    // bProcessPartName is false.
    const float indent = FPartNameMaxWidth + SystemIndentForBrace;
    step(bProcessIndent, [indent](TModel& AModel, TPlan& APlan) {
        const TQkRange paragraphs = AModel.GetParagraphRangeFromLineRange(AModel.Selection_GetLineRange());
        return AModel.System_CanChangeParagraphOptions_Indent_Range(paragraphs, indent, APlan.Items);
    });
    // The old braces go first so that the new one does not join them. This step bypasses the
    // helper above: finding no brace to delete must not count as a failure, so only bChanged takes
    // its result.
    if (bProcessBrace && !bNotRemoveBraceBeforeAdding)
        bChanged = RunStep([](TModel& AModel, TPlan& APlan) {
            return AModel.DeleteAllBraces_LineRange(AModel.Selection_GetLineRange(), APlan.Items);
        }) || bChanged;
    // Without layout parameters the brace is of style absZhiKuoHao and has no extra line.
    const TNvx4AttachBraceStyle style = ALayout ? ALayout->BraceStyle : absZhiKuoHao;
    const int32_t extraParts = ALayout && ALayout->bWithExtraLine ? SystemBraceExtraLineParts : 0;
    step(bProcessBrace, [bHideBrace, style, extraParts](TModel& AModel, TPlan& APlan) {
        return AModel.System_CanAddSystemBrace_FromLineRange(AModel.Selection_GetLineRange(), bHideBrace,
                                                             APlan.SingleItem(), style, extraParts);
    });
    // A copy, so that names set from the layout parameters apply to this call only and
    // FPartNameStrings stays as it was.
    QStringList names = FPartNameStrings;
    if (ALayout)
        ALayout->SetStringsFromPartNames(&names);
    step(bProcessPartName, [names](TModel& AModel, TPlan& APlan) {
        return AModel.System_CanAddPartNames_FromLineRange(AModel.Selection_GetLineRange(), names, APlan.Items);
    });
    step(bProcessAlignLines, [](TModel& AModel, TPlan& APlan) {
        return AModel.AlignLines_CanAlignBeats_FromLineRange(AModel.Selection_GetLineRange(), APlan.Items);
    });
    if (!bAllDone && bShowMessageAfterOperation)
        ShowMessage(Text(MsgSystemStepsFailed));
    // Tied to bChanged and not to bAllDone: work applied before or after a refused step must still
    // be undoable, and it forms one undo step.
    if (bChanged && bAddUndoItem)
        UndoRedo_AddItem();
    return bAllDone;
}

// Wraps the plain command for documents with justified paragraphs: justification is switched off,
// the plain command runs, and justification is switched on again. Without justified paragraphs it
// simply forwards to the plain command.
bool Editor::Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2(
    bool bProcessIndent, bool bProcessBrace, bool bProcessPartName, bool bProcessAlignLines,
    bool bShowMessageBeforeOperation, bool bShowMessageAfterOperation, bool bAddUndoItem,
    bool bNotRemoveBraceBeforeAdding, bool bHideBrace, const TNvx6SystemLineLayoutParams* ALayout)
{
    const TModel* model = GetSimpleBuffer();
    if (!model)
        return false;
    if (bShowMessageBeforeOperation) {
        // Checked here, before the justification is touched, so that a refusal leaves the document
        // unchanged. The mask clears just the justification error; if another error is set beside
        // it, that one survives and still stops the command. The plain command repeats the full
        // check later, when the paragraphs are no longer justified.
        TNvx4AlignLinesErrorsInfo errors = model->CheckBeforeAlignLines_Selection(bProcessAlignLines);
        // A justified document is unjustified around the work below.
        errors.Types.Bits &= static_cast<decltype(errors.Types.Bits)>(~TNvx4AlignLinesErrors{alrJustifyHorz}.Bits);
        if (!errors.IsEmpty()) {
            ShowMessage(errors.GetErrorsMessage());
            return false;
        }
    }
    auto plain = [&](bool bStepUndo) {
        return Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines(
            bProcessIndent, bProcessBrace, bProcessPartName, bProcessAlignLines, bShowMessageBeforeOperation,
            bShowMessageAfterOperation, bStepUndo, bNotRemoveBraceBeforeAdding, bHideBrace, ALayout);
    };
    if (!AllParagraphIsJustifyHorz(false))
        return plain(bAddUndoItem);
    // Neither this step nor the plain run after it may record an undo step, because the restoring
    // call below has to close the whole sequence as one.
    Operation_SetParagraphJustifyHorz_All(false, false, false, false);
    const bool bDone = plain(false);
    // Justification is restored whether or not the plain command succeeded. The restoring call
    // records the undo step when it applies; when it returns false, the step is added by hand, so
    // the work in between can still be undone.
    if (!Operation_SetParagraphJustifyHorz_All(true, false, bAddUndoItem, false) && bAddUndoItem)
        UndoRedo_AddItem();
    return bDone;
}

// Joins the lines of the selected paragraphs first, then sets the indent, replaces the braces,
// aligns the beats and, if asked, adds part names. The result of the joining step is dropped, so
// success is judged by the second call alone. No messages are shown and no undo step is recorded;
// both are left to the caller.
bool Editor::ReformatSelectedParagraphsIntoSystem(bool bWithPartName)
{
    RunStep([](TModel& AModel, TPlan& APlan) {
        return AModel.Layout_CanMakeIntoParagraphToSingleLine_FromParagraphRange(AModel.GetParagraphRangeFromSelection(),
                                                                                 APlan.Items);
    });
    return Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2(
        true, true, bWithPartName, true, false, false, false, false, false);
}

bool Editor::Operation_ReformatSystemLine_Selection(bool bWithPartName, bool bProcessSelectionOverPage,
                                                    bool bShowMessage, bool bAddUndoItem)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !EditMode_IsStandardOrLayout())
        return false;
    if (model->Selection_IsEmpty()) {
        if (bShowMessage)
            ShowMessage(Text(MsgReformatSystemNeedsSelection));
        return false;
    }
    // The text is kept to tell at the end whether anything changed, since the page break may be
    // inserted even when the reformatting itself then fails.
    const QString before = FRichEdit.GetABCText();
    TNvx4AlignParagraphErrorsInfo errors;
    if (!model->CheckBeforeAlignParagraphes_FromSelection(errors)) {
        // A page break is tried only if crossing a page is the sole error, because the comparison
        // is with the exact set: one more error beside it refuses the command. The index must be
        // above 0, since the break goes on the paragraph before it.
        const bool bPageBreakHelps = errors.Types == TNvx4AlignParaErrors{aprNotSamePage} &&
                                     bProcessSelectionOverPage && errors.FirstParagraphIndexOfPageBreak > 0;
        if (!bPageBreakHelps) {
            if (bShowMessage)
                ShowMessage(errors.GetErrorsMessage());
            return false;
        }
        // The selected paragraphs start a page of their own.
        const int32_t paragraph = errors.FirstParagraphIndexOfPageBreak - 1;
        // With FirstParagraphIndexOfPageBreak at 3, the break is put on the last basic symbol of
        // paragraph 2, so that paragraph 3 opens the new page.
        RunStep([paragraph](TModel& AModel, TPlan& APlan) {
            return AModel.CanEditSymbol_Return_ForcePageBreak(AModel.Paragraph_GetLastBasicIndex(paragraph),
                                                              APlan.Items);
        });
    }
    // The page-break step compiled a new model.
    const TQkRange kept = GetSimpleBuffer()->Selection_GetBasicRange();
    const bool bDone = ReformatSelectedParagraphsIntoSystem(bWithPartName);
    // The steps may have moved the selection; after a failure it is put back to the range read
    // after the page break, whose indexes fit the text as it stood then.
    if (!bDone && GetSimpleBuffer())
        SetSelectionFromBasicIndexRange(kept);
    if (bAddUndoItem && FRichEdit.GetABCText() != before)
        UndoRedo_AddItem();
    return bDone;
}

// ===========================================================================
// In-line multi-part passages
// ===========================================================================

bool Editor::Operation_LineMiddleMultiParts_WithDialog()
{
    if (!CheckSelectionNotEmpty_StandardOrLayoutMode())
        return false;
    bool bMultiPartsToSinglePart = false;
    if (GetDialogProvider().ShowFormLineMiddleMultiParts(bMultiPartsToSinglePart))
        Operation_LineMiddleMultiParts_Selection_New(bMultiPartsToSinglePart);
    return false;
}

// Turns the selected lines into an in-line multi-part passage in a fixed order: copy the passage
// to the paste positions, hide ranges, join lines, align beats, add a hidden system brace and
// finally the middle brace. The line and paragraph ranges are taken before the first edit and
// reused afterwards, so the order of the steps cannot be changed freely.
bool Editor::Operation_LineMiddleMultiParts_Selection_New(bool bMultiPartsToSinglePart)
{
    if (!CheckSelectionNotEmpty_StandardOrLayoutMode())
        return false;
    TModel* model = GetSimpleBuffer();
    const TQkRange lineRange = model->Selection_GetLineRange();
    const TQkRange paragraphRange = model->GetParagraphRangeFromSelection();
    const std::vector<int32_t> partLines = model->GetNonEmptyLineArrayFromLineIndexRange(lineRange);
    TQkRange copy;
    std::vector<TQkRange> hides;
    std::vector<int32_t> pastes;
    int32_t braceAttachTo = -1;
    // Fills copy, hides, pastes and braceAttachTo from the model as it is before any edit. They
    // are applied later without being recomputed, so a new step placed among the existing ones
    // must not shift the positions they hold.
    if (!model->LineMiddleMultiParts_Check(partLines, bMultiPartsToSinglePart, copy, hides, pastes, braceAttachTo)) {
        ShowMessage(Text(MsgLineMiddleMultiPartsInvalid));
        return false;
    }
    for (int32_t pos : pastes)
        RunStep([copy, pos](TModel& AModel, TPlan& APlan) {
            return AModel._CopyBasicIndexRangeToPos(copy, pos, true, APlan.Items);
        });
    Operation_LyricVersePrefix_NormalizeHorzLocation(true, false);
    RunStep([hides](TModel& AModel, TPlan& APlan) {
        return AModel.LineMiddleMultiParts_CanHideRangeArray(hides, APlan.Items);
    });
    RunStep([paragraphRange](TModel& AModel, TPlan& APlan) {
        return AModel.Layout_CanMakeIntoParagraphToSingleLine_FromParagraphRange(paragraphRange, APlan.Items);
    });
    // The steps above recompiled the document, so the earlier pointer must not be used any more.
    // Empty lines are trimmed from the original line range to find the lines that form the system.
    model = GetSimpleBuffer();
    const TQkRange nonEmpty = model ? model->GetNonEmptyLineRangeFromLineIndexRange(lineRange) : TQkRange();
    if (nonEmpty.IsInvalidOrEmpty() || nonEmpty.Length <= 1)
        return false;
    // Runs from the first basic symbol of the first line to the last symbol before the return of
    // the last line. If these are 40 and 95, the selection covers 40 to 95, both included.
    const TQkRange system = TQkRange::Create2(model->Line_GetFirstBasicIndex(nonEmpty.StartIndex),
                                              model->Line_GetBasicIndexRange_NoReturn(nonEmpty.GetEndIndex()).GetEndIndex());
    SetSelectionFromBasicIndexRange(system);
    // Aligns only. The call works on the lines of the selection, which is why the selection is set
    // just before it and again before the brace call. A failure here still records an undo step
    // for the copies and hidings already applied.
    if (!Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2(
            false, false, false, true, false, false, false, true, false)) {
        UndoRedo_AddItem();
        return false;
    }
    SetSelectionFromBasicIndexRange(system);
    // Adds a brace that is hidden, and keeps the braces already there instead of deleting them
    // first.
    if (!Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2(
            false, true, false, false, false, false, false, true, true)) {
        UndoRedo_AddItem();
        return false;
    }
    // This edit runs without StepOptions, unlike the steps before it, so the undo step for the
    // whole command is recorded here.
    return EditResult_Done(RunEdit(true, [=](TModel& AModel, TPlan& APlan) {
        return AModel.LineMiddleMultiParts_CanAddMiddleBrace(braceAttachTo, nonEmpty, bMultiPartsToSinglePart,
                                                             APlan.SingleItem());
    }));
}

// ===========================================================================
// Single-part lines re-laid
// ===========================================================================

bool Editor::Operation_MakeIntoPagraphToSingleLine_SelectedLines(bool /*bShowMessage*/, bool bAddUndoItem)
{
    // A single edit needs no separate UndoRedo_AddItem: RunEdit records the step itself unless the
    // caller, such as Operation_SinglePartReformat, asks it not to and adds its own later.
    TrecNvx4EditOptions options;
    options.bNoUndoStep = !bAddUndoItem;
    return EditResult_Done(RunEdit(
        EditMode_IsStandardOrLayout(),
        [](TModel& AModel, TPlan& APlan) {
            return AModel.Layout_CanMakeIntoParagraphToSingleLine_FromParagraphRange(
                AModel.GetParagraphRangeFromSelection(), APlan.Items);
        },
        options));
}

bool Editor::Operation_AdjustMeasureCount_MakeInto_Caret_NewMethod(bool /*bNormalMode*/)
{
    return MoveMeasureAtCaretLine(&TModel::Layout_CanPullMeasureIn);
}

bool Editor::Operation_AdjustMeasureCount_MakeOut_Caret_NewMethod(bool /*bNormalMode*/)
{
    return MoveMeasureAtCaretLine(&TModel::Layout_CanMakeOut_NewMethod);
}

// Shared body of the two commands above; the member pointer chooses whether a measure is pulled
// into the caret's line or pushed out of it. Layout mode only. A refused move returns false before
// an undo step is recorded.
bool Editor::MoveMeasureAtCaretLine(TMeasureMovePlanner APlanner)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !EditMode_IsLayout())
        return false;
    // Read before the move, so that the respacing below covers the line the command was given for.
    const int32_t line = model->GetLineIndexOfCaret();
    // Set by the planner through the reference captured below; it is read only after the move has
    // been applied.
    bool bMovedReturn = false;
    if (!RunStep([line, APlanner, &bMovedReturn](TModel& AModel, TPlan& APlan) {
            return (AModel.*APlanner)(line, APlan.Items, bMovedReturn);
        }))
        return false;
    // A measure moved across a return brings its locked widths along: the
    // two lines are spaced afresh.
    if (bMovedReturn)
        RunStep([line](TModel& AModel, TPlan& APlan) {
            const int32_t next = AModel.Line_FindNextNonEmptyLine(line, false);
            return next >= 0 && AModel.CanUnlockAWCoef_LineRange(TQkRange::Create2(line, next), APlan.Items);
        });
    UndoRedo_AddItem();
    return true;
}

bool Editor::Operation_MakeIntoSingleLine_Selection(bool bShowMessage, bool bAddUndoItem)
{
    if (!GetSimpleBuffer() || !CheckSelectionNotEmpty_StandardOrLayoutMode(bShowMessage))
        return false;
    const TQkRange paragraphs = GetSimpleBuffer()->GetParagraphRangeFromSelection();
    // RunStep stands to the left of || in the loop so that it runs for each paragraph; with the
    // operands swapped, the first success would skip the rest. The range was read before the first
    // step, so the loop relies on paragraph indexes staying the same while lines are joined.
    bool bChanged = false;
    // A paragraph whose lines one line cannot take stays as it is.
    for (int32_t p = paragraphs.StartIndex; p <= paragraphs.GetEndIndex(); ++p)
        bChanged = RunStep([p](TModel& AModel, TPlan& APlan) {
                       return AModel.Layout_CanMakeParagraphIntoOneLine(p, APlan.Items);
                   }) ||
                   bChanged;
    if (!bChanged && bShowMessage)
        ShowMessage(Text(MsgMakeIntoSingleLineFailed));
    if (bChanged && bAddUndoItem)
        UndoRedo_AddItem();
    return bChanged;
}

bool Editor::Operation_AlignLines(bool /*bUseNewMethod*/, bool bOnlyCalc)
{
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    // The mode and selection test is passed to RunEdit instead of returning early, so a refusal
    // comes back through EditResult_Done like other outcomes.
    return EditResult_Done(RunEdit(
        EditMode_IsStandardOrLayout() && !Selection_IsEmpty(),
        [](TModel& AModel, TPlan& APlan) {
            return AModel.AlignLines_CanAlignBeats_FromLineRange(AModel.Selection_GetLineRange(), APlan.Items);
        },
        options));
}

// Gate for the single-part reformat, which deletes the returns of the selected lines. It changes
// nothing. The two flags let a caller silence the empty-selection message separately from the
// other two.
bool Editor::CheckSinglePartLinesOfSelection(bool bShowMessage, bool bShowSelectionMessage) const
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !CheckSelectionNotEmpty_StandardOrLayoutMode(bShowSelectionMessage))
        return false;
    const TQkRange lines = model->Selection_GetLineRange();
    if (!model->IsSinglePartFromLineRange(lines)) {
        if (bShowMessage)
            ShowMessage(Text(MsgSelectionHasParts));
        return false;
    }
    // A trial run: the deletions are planned into a local list that is thrown away, and only the
    // flag for symbols attached to a return is used.
    TNvx4ABCTextReplaceItems items;
    bool bHasAttachmentsAttachToReturn = false;
    int32_t count = 0;
    TQkRange basic;
    model->CanDeleteReturns_FromLineRange(lines, false, items, bHasAttachmentsAttachToReturn, count, basic);
    if (bHasAttachmentsAttachToReturn) {
        if (bShowMessage)
            ShowMessage(Text(MsgReturnHasAttachments));
        return false;
    }
    return true;
}

bool Editor::Operation_SinglePartReformat_WithDialog()
{
    if (!CheckSinglePartLinesOfSelection(true, true))
        return false;
    TrecNvx4FormInfo_SinglePartReformat info;
    // The measure count of the selected lines is filled in before the dialog opens, so the dialog
    // has it to work with. The operation runs only if the dialog is accepted.
    info.TotalMeasureCount = GetSimpleBuffer()->GetMeasureCountFromLineRange(GetSimpleBuffer()->Selection_GetLineRange());
    return GetDialogProvider().ShowFormSinglePartReformat(info) && Operation_SinglePartReformat(info, true, true);
}

// Joins the selected lines into one, breaks them again after MeasureCountPerLine measures and, as
// asked, pads the last line with hidden rests and aligns the barlines. It repeats the check
// because it can be called without the dialog.
bool Editor::Operation_SinglePartReformat(const TrecNvx4FormInfo_SinglePartReformat& Info, bool bShowMessage,
                                          bool bAddUndoItem)
{
    if (!CheckSinglePartLinesOfSelection(bShowMessage, bShowMessage))
        return false;
    // Widened to whole lines. This range follows the music through the steps: the planners capture
    // it by reference and adjust it for the symbols they delete or insert, since indexes from
    // before an edit no longer fit after it.
    TQkRange kept = GetSimpleBuffer()->GetBasicIndexRangeFromLineRange(GetSimpleBuffer()->Selection_GetLineRange());
    bool bChanged = Operation_UnlockAWCoefAndRemoveIndent_SelectedLines(false);
    // The selected lines become one line.
    bChanged = RunStep([&kept](TModel& AModel, TPlan& APlan) {
        bool bAttached = false;
        int32_t count = 0;
        TQkRange basic;
        const bool bOk = AModel.CanDeleteReturns_FromLineRange(AModel.GetLineRangeFromBasicIndexRange(kept), false,
                                                               APlan.Items, bAttached, count, basic);
        if (bOk && basic.IsValid())
            kept = basic;
        // An empty plan counts as no change, which keeps bChanged, and with it the undo step, for
        // real edits.
        return bOk && !APlan.Items.empty();
    }) || bChanged;
    bChanged = RunStep([&kept, &Info](TModel& AModel, TPlan& APlan) {
        int32_t inserted = 0;
        if (!AModel.CanInsertReturnsToFitMeasureCount_FromBasicIndexRange(kept, Info.MeasureCountPerLine, APlan.Items,
                                                                          inserted) ||
            APlan.Items.empty())
            return false;
        // Inserted returns are basic symbols too. With a length of 60 and two returns inserted it
        // becomes 62; otherwise the range would stop short of the last symbols.
        kept.Length += inserted;
        return true;
    }) || bChanged;
    if (Info.bFillWithHidedRestMeasures)
        bChanged = RunStep([&kept, &Info](TModel& AModel, TPlan& APlan) {
            int32_t inserted = 0;
            // Only the last line is padded, as the lines before it were just broken at the full
            // count. The range is not lengthened by the rests; what follows uses it to find
            // paragraphs and lines.
            const TQkRange lines = AModel.GetLineRangeFromBasicIndexRange(kept);
            return AModel.CanInsertRestMeasuresToFitMeasureCount_FromLineIndex(
                       lines.GetEndIndex(), Info.MeasureCountPerLine, APlan.Items, inserted) &&
                   !APlan.Items.empty();
        }) || bChanged;
    // The commands below work on the selection, not on a range passed in, so it must be set first.
    SetSelectionFromBasicIndexRange(kept);
    const bool bJoined = Operation_MakeIntoPagraphToSingleLine_SelectedLines(false, false);
    bool bAligned = false;
    if (Info.bAlignBarlines) {
        // A short last line keeps its natural measure widths.
        const TModel* model = GetSimpleBuffer();
        TQkRange lines = model->GetLineRangeFromBasicIndexRange(kept);
        // With 14 measures at 4 a line, the lines hold 4, 4, 4 and 2; as 2 is less than 4, the
        // range shrinks from 4 lines to 3. A last line padded to 4 stays in, and so does a short
        // line that is the only one.
        if (lines.Length > 1 && model->Line_GetMeasureRange(lines.GetEndIndex()).Length < Info.MeasureCountPerLine) {
            lines.Length -= 1;
            kept = model->GetBasicIndexRangeFromLineRange(lines);
        }
        SetSelectionFromBasicIndexRange(kept);
        bAligned = Operation_ScatterBarlines_KeepWidth_SelectedLines(bShowMessage, false);
    }
    // One change among the steps is enough for success and for the single undo step.
    const bool bDone = bJoined || bAligned || bChanged;
    if (bDone && bAddUndoItem)
        UndoRedo_AddItem();
    return bDone;
}

// ===========================================================================
// Temporary voices and the whole document back to single-part layout
// ===========================================================================

bool Editor::Operation_AlignBranch_Highlight(bool bOnlyCalc)
{
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    // Layout mode only. The planner writes a highlight into the plan besides the text items, so
    // both belong to the same edit.
    return EditResult_Done(RunEdit(
        EditMode_IsLayout(),
        [](TModel& AModel, TPlan& APlan) { return AModel.CanAlignBranch_Highlight(APlan.Items, APlan.Highlight()); },
        options));
}

// Strips braces, part names, joined barlines, locked widths and indents from the selected lines.
// Each planner reads the line range from the model of its own step, and a kind that is absent does
// not stop the others. True if at least one step changed something.
bool Editor::Operation_System_RestoreToSinglePart_SelectedLines_NewMethod(bool /*bShowMessage*/, bool bAddUndoItem)
{
    if (!GetSimpleBuffer() || !EditMode_IsStandardOrLayout())
        return false;
    // Each kind in its own step: a join's barlines and their spacing are
    // written in one token, so the two cannot be planned together.
    const TNvx4EditPlanner steps[] = {
        [](TModel& AModel, TPlan& APlan) {
            return AModel.DeleteAllBraces_LineRange(AModel.Selection_GetLineRange(), APlan.Items);
        },
        [](TModel& AModel, TPlan& APlan) {
            return AModel.System_CanDeletePartNames_FromLineRange(AModel.Selection_GetLineRange(), APlan.Items);
        },
        [](TModel& AModel, TPlan& APlan) {
            return AModel.DeleteAllSolidLines_LineRange(AModel.Selection_GetLineRange(), APlan.Items);
        },
        [](TModel& AModel, TPlan& APlan) {
            return AModel.CanUnlockAWCoefAndRemoveIndent_LineRange(AModel.Selection_GetLineRange(), APlan.Items);
        },
    };
    bool bChanged = false;
    for (const TNvx4EditPlanner& step : steps)
        bChanged = RunStep(step) || bChanged;
    if (bChanged && bAddUndoItem)
        UndoRedo_AddItem();
    return bChanged;
}

// Applies the single-part restore to the whole document after a confirmation, whatever is
// selected. True means the user agreed, even if there was nothing to change.
bool Editor::Operation_PowerRestore()
{
    QStringList lines;
    for (const char* line : MsgPowerRestoreQuestion)
        lines << Text(line);
    if (!GetSimpleBuffer() || !GetDialogProvider().MyYesNoBox(lines.join(QStringLiteral("\r\n")), Text(CaptionQuestion)))
        return false;
    // Saved because the restore works on selected lines and the whole document has to be selected
    // for it; the user's selection is put back afterwards.
    const TrecNvx4Selection kept = GetSimpleBuffer()->Selection_Get();
    TrecNvx4Selection whole;
    whole.Initialize(TrecNvx4CaretPos_Index::Create(0, false),
                     TrecNvx4CaretPos_Index::Create(GetSimpleBuffer()->Basic_GetLast(), false));
    SetSelection(whole);
    // Records the undo step itself, and only if something changed.
    Operation_System_RestoreToSinglePart_SelectedLines_NewMethod(false, true);
    SetSelection(kept);
    return true;
}
