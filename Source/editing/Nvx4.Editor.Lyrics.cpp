// The editing operations on lyric verses and lyrics: adding a verse from
// the caret or a highlighted note through the verse dialog, breaking and
// joining verse lines, joining syllables, moving verses up and down on a
// line, the punctuation and prefix of a lyric, walking between syllables,
// the lyric lock mode; and deleting in standard mode (Delete, Backspace),
// whose planners keep the lyrics on their notes as that mode says. Each
// edit is one pass of the ritual (RunEdit).

#include "Nvx4.Editor.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.DialogProvider.h"

namespace {

const char* const MsgAddVerseNeedsNote = "扩展模式下，要想添加歌词段落，必须先点击段首歌词对应的音符.";
const char* const MsgMergeVersesFailed = "合并歌词段落: 操作失败.";
const char* const MsgMergeVersesDone = "合并歌词段落: 操作成功.";

// The prefixes the prefix menu always offers, before the document's own.
const char* const BuiltInPrefixes[] = {"(男)", "(女)", "(合)", "(齐)", "(独)", "(伴)"};
// The chosen menu entry is recognised by comparing its text with this and the next string, so the
// two must differ from each other and from every prefix offered beside them.
const char* const MenuRemovePrefix = "删除前缀";
const char* const MenuSetPrefix = "设置前缀...";

// Decodes the literals as UTF-8 whatever the system locale, so the Chinese texts above must stay
// UTF-8 in the source.
QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// Default options except for the calculate-only flag. With it set, the same planner that makes an
// edit can first be asked whether the edit is possible, as DoEditLyricVerse does before it opens
// its dialog.
TrecNvx4EditOptions OnlyCalc(bool bOnlyCalc)
{
    TrecNvx4EditOptions options;
    options.bOnlyCalc = bOnlyCalc;
    return options;
}

} // namespace

// ===========================================================================
// Verses
// ===========================================================================

bool Editor::Operation_AddLyricVerse(int32_t AFrom, const QString& AInitLyric)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // AFrom must be the index of a note, since both the verse's horizontal place and its proposed
    // number are worked out from it.
    if (!model || !model->Basic_IsNote(AFrom))
        return false;
    TrecNvx4FormInfo_EditLyricVerse info;
    info.SetToDefault();
    info.Value.ABCText_Lyrics = AInitLyric;
    info.Value.HorzLocation = model->GetAbsHorzLocationFromBasicIndex_BarlineAndNote(AFrom);
    // The number of verses already counted at this note is what the dialog starts with: with two
    // there, it opens on 2.
    info.Value.VertInfo.VerseNumber = model->Lyric_GetVerseCount_IncludeBasicIndex(AFrom);
    info.Value.bAutoRightLocate = true;
    info.ScoreModel = model;
    // The place is tested first, so a note without a valid horizontal location opens no dialog.
    // The empty range means that no text starts out selected.
    if (!info.Value.HorzLocation.IsValid() || !GetDialogProvider().ShowFormEditLyricVerse(info, TQkRange::Create(0, 0)))
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        return AModel.CanAddLyricsVerse(AFrom, info.Value, false, APlan.SingleItem());
    }));
}

// Picks the starting note by mode, then hands over to Operation_AddLyricVerse with an empty text.
// Standard mode searches forward from the caret, extended mode takes the highlighted note, and
// other modes are refused without a message.
bool Editor::Operation_AddLyricVerse_CaretOrHighlight_WithDialog()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    int32_t note = -1;
    if (EditMode_IsStandard()) {
        // The search stays on the caret's own line, so a caret behind the last note gives a
        // negative index and the hint instead of a verse on the next line.
        note = model->Basic_FindNextNote_AtSameLine(model->GetCaretEditPos());
        if (note < 0) {
            GetDialogProvider().ShowOperationHint(ofhtAddLyricVerse_Invalid, QString());
            return false;
        }
    } else if (EditMode_IsExtend()) {
        if (!model->Highlight_IsNote()) {
            ShowMessage(Text(MsgAddVerseNeedsNote));
            return false;
        }
        note = model->Highlight_GetBasicIndex();
    } else {
        return false;
    }
    // A rest is allowed as the start, but only after the hint returns true; for a sounding note
    // the hint is not shown at all.
    if (model->Basic_IsNote_Rest(note) && !GetDialogProvider().ShowOperationHint(ofhtAddLyricVerse_FromRestNote, QString()))
        return false;
    return Operation_AddLyricVerse(note, QString());
}

bool Editor::Operation_BreakHighlightLyricVerse(bool bOnlyCalc)
{
    // The planner fills one text replacement and also the highlight to be left afterwards. The
    // caret version below passes the whole item list instead, because a selection may need several
    // replacements, and sets a selection rather than a highlight.
    return EditResult_Done(RunEdit(
        EditMode_IsExtend(),
        [](TModel& AModel, TPlan& APlan) {
            return AModel.CanBreakLyricVerse_Highlight(APlan.SingleItem(), APlan.Highlight());
        },
        OnlyCalc(bOnlyCalc)));
}

bool Editor::Operation_BreakLyricVerse_SelectionOrCaret()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanBreakLyricVerse_FromCaretOrSelection(APlan.Selection(), APlan.Items);
    }));
}

bool Editor::Operation_BreakLyricVerseEveryMeasure_SelectionOrCaret()
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanBreakLyricVerseEveryMeasure_SelectionOrCaret(APlan.Selection(), APlan.Items);
    }));
}

bool Editor::Operation_MergeAllLyricVerses()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    // A selection limits the merge to its own symbols. Without one, the range becomes that of the
    // whole section around the caret, and a caret outside any section ends the command before
    // either message is shown.
    TQkRange range = model->Selection_GetBasicRange();
    if (model->Selection_IsEmpty()) {
        const int32_t song = model->SectionInfo_IndexOf_FromBasicIndex(model->GetCaretEditPos());
        if (song < 0)
            return false;
        range = model->SectionInfo_Get_BasicIndexRange(song);
    }
    const bool bDone = EditResult_Done(RunEdit(true, [range](TModel& AModel, TPlan& APlan) {
        return AModel.CanMergeAllVerses_Range(APlan.Items, range);
    }));
    ShowMessage(Text(bDone ? MsgMergeVersesDone : MsgMergeVersesFailed));
    return bDone;
}

bool Editor::Operation_MergeLyric_Highlight()
{
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [](TModel& AModel, TPlan& APlan) {
        return AModel.Lyrics_CanMergeLyric_Highlight(APlan.SingleItem(), APlan.Highlight());
    }));
}

bool Editor::Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight()
{
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [](TModel& AModel, TPlan& APlan) {
        return AModel.CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight(APlan.Items);
    }));
}

bool Editor::Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(float Delta_VertPos)
{
    // The distance is captured by value and passed to the planner unchanged; its sign and limits
    // are left to the planner.
    return EditResult_Done(RunEdit(EditMode_IsExtend(), [Delta_VertPos](TModel& AModel, TPlan& APlan) {
        return AModel.CanMoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(Delta_VertPos, APlan.Items);
    }));
}

bool Editor::Operation_LyricVersePrefix_NormalizeHorzLocation(bool bBarlineAndNote, bool bAddUndoItem)
{
    // As a command of its own this can record an undo step. JoinParagraphsIntoSystems calls it
    // with bAddUndoItem false, because it is one step among many there and a single undo item is
    // added at the end for the whole.
    TrecNvx4EditOptions options;
    options.bNoUndoStep = !bAddUndoItem;
    return EditResult_Done(RunEdit(
        true,
        [bBarlineAndNote](TModel& AModel, TPlan& APlan) {
            return AModel.LyricVersePrefix_NormalizeHorzLocation(bBarlineAndNote, APlan.Items);
        },
        options));
}

bool Editor::Operation_EditLyricVerse(TNvx4SymbolEditType AEditType, int32_t ALyricVerseBufferIndex,
                                      const TrecNvx4LyricVerseInfo& NewValue, bool bOnlyCalc)
{
    // The mode is read once, before the edit, and decides which planner runs: the highlight one in
    // extended mode, the caret one in standard mode. Both get the same verse index and new value,
    // and any other mode fails the condition given to RunEdit.
    const bool bExtend = EditMode_IsExtend();
    return EditResult_Done(RunEdit(
        bExtend || EditMode_IsStandard(),
        [&](TModel& AModel, TPlan& APlan) {
            TrecNvx4ABCTextReplaceItem& item = APlan.SingleItem();
            const bool bAgreed =
                bExtend ? AModel.CanEditLyricVerse_Highlight(AEditType, ALyricVerseBufferIndex, NewValue, item)
                        : AModel.CanEditLyricVerse_Caret(AEditType, ALyricVerseBufferIndex, NewValue, item);
            // The returned highlight is not filled in here; for a removal, asking the plan for it
            // is all that is done. Changes and additions leave the plan's highlight alone.
            if (AEditType == setRemove)
                APlan.Highlight();
            return bAgreed;
        },
        OnlyCalc(bOnlyCalc)));
}

// Goes from one syllable to its whole verse: finds the verse and the syllable's position in it,
// tries the edit without making it, fills the dialog from the parsed verse, and then applies what
// the dialog returns.
bool Editor::DoEditLyricVerse(int32_t ALyric)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    int32_t verse = -1, pos = -1;
    if (!model || !model->Lyric_GetVerseIndexAndBufferPosFromAttachIndex(ALyric, verse, pos))
        return false;
    // A trial change with default values, calculated only. If the planner refuses it, the user is
    // not asked to fill in a dialog whose result could not be used.
    TrecNvx4LyricVerseInfo probe;
    probe.SetToDefault();
    if (!Operation_EditLyricVerse(setChange, verse, probe, true))
        return false;
    const TrecNvx4ABCParseInfo_Lyrics_Verse& parsed = *model->Lyric_GetVerseBufferPtrFromVerseBufferIndex(verse);
    TrecNvx4FormInfo_EditLyricVerse info;
    info.SetToDefault();
    info.EditType = setChange;
    info.Value.VertInfo = parsed.VersePrefix.Value.VertInfo;
    info.Value.HorzLocation = model->GetAbsHorzLocationFromBasicIndex_BarlineAndNote(model->Lyric_GetBasicIndexOfVerseStart(verse));
    info.Value.ExtraData = parsed.VersePrefix.Value.ExtraInfo;
    info.Value.bAutoRightLocate = false;
    if (!info.Value.HorzLocation.IsValid())
        return false;
    std::vector<TQkRange> ranges;
    QString& text = info.Value.ABCText_Lyrics;
    // Besides the text, this fills one range per syllable, telling where it stands in that text.
    // The ranges are measured before the line breaks are cut off below, so the last may reach past
    // the shortened text.
    text = parsed.ToABCText_Lyrics(ranges);
    // The line break after the verse's last syllable belongs to the lines after it.
    while (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.chop(1);
    // The dialog opens with the clicked syllable selected, and a position without a range selects
    // nothing. The length is then cut to the remaining text, end indexes being inclusive: with 3
    // characters left, a range starting at 2 with length 2 ends at 3, is limited to 2, and gets
    // length 2 - 2 + 1 = 1. A range lying wholly behind the text would come out negative and
    // becomes 0.
    TQkRange selected = pos < static_cast<int32_t>(ranges.size()) ? ranges[pos] : TQkRange::Create(0, 0);
    selected.Length = std::max(0, std::min(selected.GetEndIndex(), static_cast<int32_t>(text.size()) - 1) -
                                      selected.StartIndex + 1);
    info.ScoreModel = model;
    if (!GetDialogProvider().ShowFormEditLyricVerse(info, selected))
        return false;
    // The edit type comes back from the dialog along with the value, so what was opened as a
    // change can end as another kind of edit.
    return Operation_EditLyricVerse(info.EditType, verse, info.Value, false);
}

bool Editor::EditHighlight_LyricVerse()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // The check must stay on the left: the attachment index is used as a lyric's index, which
    // holds only while the highlight is on a lyric.
    return CheckHighlightIsLyric() && DoEditLyricVerse(model->Highlight_GetAttachIndex());
}

// ===========================================================================
// Lyrics
// ===========================================================================

bool Editor::Operation_EditLyric(TNvx4SymbolEditType AEditType, int32_t ALyricForDblClick,
                                 const TrecNvx4SymbolPureLyricData& NewValue, bool bOnlyCalc)
{
    // A lyric index given in standard mode is edited directly. Otherwise the highlight decides and
    // the index is ignored, so callers such as EditHighlight_Lyric can pass the index in either
    // mode.
    const bool bDirect = EditMode_IsStandard() && ALyricForDblClick >= 0;
    return EditResult_Done(RunEdit(
        AEditType != setAdd,
        [&](TModel& AModel, TPlan& APlan) {
            TrecNvx4ABCTextReplaceItem& item = APlan.SingleItem();
            // With additions already refused by the condition above, whatever is not a change is
            // handled as a deletion from here on.
            if (AEditType == setChange)
                return bDirect ? AModel.CanChangePureLyric(ALyricForDblClick, NewValue, item)
                               : AModel.CanChangePureLyric_Highlight(NewValue, item, APlan.Highlight());
            if (bDirect)
                return AModel.CanDeleteLyric_FromLyric(ALyricForDblClick, item);
            // The next syllable takes the highlight where it follows; else its note.
            const int32_t lyric = AModel.Highlight_GetAttachIndex();
            if (!AModel.Highlight_IsLyric() || !AModel.CanDeleteLyric_FromLyric(lyric, item))
                return false;
            // If lyric 7 is deleted and attachment 8 is also a lyric, the plan's highlight is left
            // untouched; if not, it is set to the note that 7 belongs to, so that it does not rest
            // on something that is no lyric.
            if (!AModel.Attach_IsLyric(lyric + 1))
                APlan.Highlight().InitializeToBasic(AModel.Attach_GetBasicIndex(lyric));
            return true;
        },
        OnlyCalc(bOnlyCalc)));
}

bool Editor::EditHighlight_Lyric()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!CheckHighlightIsLyric())
        return false;
    const int32_t lyric = model->Highlight_GetAttachIndex();
    TrecNvx4FormInfo_EditLyric info;
    info.SetToDefault();
    // The dialog starts from the lyric's present data and its note's symbol is passed along; the
    // type it returns chooses between changing and deleting in Operation_EditLyric.
    info.Value = model->Lyric_GetPureLyricData(lyric);
    if (!GetDialogProvider().ShowFormEditLyric(info, model->Attach_GetBasicSymbol(lyric)))
        return false;
    return Operation_EditLyric(info.EditType, lyric, info.Value, false);
}

bool Editor::Operation_Lyric_AddBiaoDian_Highlight(int32_t ABiaoDianType)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!CheckHighlightIsLyric())
        return false;
    const int32_t lyric = model->Highlight_GetAttachIndex();
    // Works on a copy of the lyric's data, so the score changes only through Operation_EditLyric.
    // If the mark cannot be added, the copy is dropped and no edit is run.
    TrecNvx4SymbolPureLyricData data = model->Lyric_GetPureLyricData(lyric);
    data.CheckCenteredRange();
    if (!data.AddBiaoDian(ABiaoDianType, false))
        return false;
    return Operation_EditLyric(setChange, lyric, data, false);
}

bool Editor::Operation_Lyric_AddPrefix_Highlight()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!CheckHighlightIsLyric())
        return false;
    QStringList prefixes;
    for (const char* prefix : BuiltInPrefixes)
        prefixes << Text(prefix);
    // Adds the prefixes already used in the document, in order of first appearance and each once.
    // Attachments that are not lyrics give an empty prefix and are passed over.
    for (int32_t k = 0; k < model->Attach_GetCount(); ++k) {
        const QString prefix = model->Attach_IsLyric(k) ? model->Lyric_GetPureLyricData(k).GetPrefixText() : QString();
        if (!prefix.isEmpty() && !prefixes.contains(prefix))
            prefixes << prefix;
    }
    // The empty strings divide the menu into groups. With no prefixes from the document, the
    // built-in ones are 0 to 5, the removal is 7 and the setting 9, with gaps at 6 and 8.
    const QStringList items = prefixes + QStringList{QString(), Text(MenuRemovePrefix), QString(), Text(MenuSetPrefix)};
    const int32_t lyric = model->Highlight_GetAttachIndex();
    const int32_t chosen = FView ? FView->PopupLyricPrefixMenu(items, lyric) : -1;
    // Covers a menu closed without a choice, no view to show it (-1), an index outside the list,
    // and the empty dividers.
    if (chosen < 0 || chosen >= items.size() || items[chosen].isEmpty())
        return false;
    if (items[chosen] == Text(MenuSetPrefix)) {
        EditHighlight_Lyric();
        return false;
    }
    TrecNvx4SymbolPureLyricData data = model->Lyric_GetPureLyricData(lyric);
    // Removing is the same edit as setting, with an empty prefix; the rest of the lyric's data is
    // kept as it was read.
    data.SetPrefixText(items[chosen] == Text(MenuRemovePrefix) ? QString() : items[chosen]);
    Operation_EditLyric(setChange, lyric, data, false);
    return false;
}

bool Editor::Operation_SelectLyricForEdit(TNvx4MoveDirection ADirection)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4Highlight highlight;
    if (!model || !model->CanSelectLyricToEdit_Highlight(ADirection, highlight))
        return false;
    // Only the highlight moves and the text stays the same, so this sets it directly and redraws
    // instead of going through RunEdit.
    SetHighlight(highlight);
    Redraw_Fast(false);
    return true;
}

bool Editor::Operation_SelectLyricLockMode_WithDialog()
{
    TrecNvx4FormInfo_SelectLyricLockMode info;
    info.Value = GetReferences().LyricLockMode;
    if (!GetDialogProvider().ShowFormSelectLyricLockMode(info))
        return false;
    // The mode lives in the shared preferences, not in the document, and no undo step is recorded
    // for it. TLyricLockModeScope replaces and restores this same value, so it must not be kept
    // elsewhere as a second copy. The view is told only after the new value is in place.
    GetReferences().LyricLockMode = info.Value;
    if (FView)
        FView->LyricLockModeChanged();
    return true;
}

// ===========================================================================
// Deleting in standard mode
// ===========================================================================

bool Editor::Operation_Delete_StandardMode(bool bForBackspace)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!EditMode_IsStandard() || !model)
        return false;
    // The selection is tried first. Only when that edit does nothing does the command go on to the
    // symbol at the caret, so one key press never does both.
    if (EditResult_Done(RunEdit(true, [](TModel& AModel, TPlan& APlan) {
            return AModel.CanDeleteBasicSymbol_Selection(APlan.Items, APlan.Selection());
        })))
        return true;
    // Must be read before the edit, because afterwards the caret and the text around it are no
    // longer the ones the key was pressed on.
    const bool bNoteAtCaret = model->Basic_IsNote(model->GetCaretEditPos());
    TrecNvx4EditOptions options;
    options.bScrollToCaretVisible = true;
    if (!EditResult_Done(RunEdit(
            true,
            [bForBackspace](TModel& AModel, TPlan& APlan) {
                return AModel.CanDeleteBasicSymbol_Caret(bForBackspace, APlan.Items, APlan.Selection());
            },
            options)))
        return false;
    // Keeps the session's count of typed notes in step with Backspace: only a successful caret
    // deletion with a note there takes one off, and never below 0. Delete and the removal of a
    // selection leave the count alone.
    if (bForBackspace && bNoteAtCaret)
        FSession.TypedNoteCount = std::max(0, FSession.TypedNoteCount - 1);
    return true;
}

bool Editor::Operation_RemoveParagraphIndentForEmptyLine_Or_Backapce()
{
    // The order matters: on an empty line with an indent, the first key press takes away only the
    // indent, and a symbol is deleted only when there was no indent to remove.
    return Operation_RemoveParagraphIndentForEmptyLine() || Operation_Delete_StandardMode(true);
}
