// Editor: keyboard input. Every key of the score tab reaches FormKeyDown
// (the widgets forward it through the application's key filter, a tool
// window through MySendKey), which asks the key tables in a fixed order by
// tab, edit mode and highlight; a handled key is discarded, and in the
// score tab every key is discarded afterwards, so none reaches a control.
// Characters reach FormKeyPress, key releases FormKeyUp.

#include "Nvx4.Editor.h"

#include "MyUtils.Clock.h"
#include "Nvx4.Basic.NoteKeys.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Editor.KeyTables.h"

#include <QStringView>

#include <algorithm>
#include <vector>

namespace {

// Characters typed closer together than this in the score tab count once.
constexpr int64_t KeyPressThrottleMs = 100;
// Above this a character comes from an input method (Chinese, full width).
constexpr char16_t LastNarrowChar = 0x2FFF;
// The comment mark the comment key puts before a line of the text.
const QString CommentMark = QStringLiteral("//");

} // namespace

// ===========================================================================
// Posted messages
// ===========================================================================

// Receives the messages the key handler posts to the editor, so that what
// they open (the duration pop-ups) opens after the key was handled.
class TNvx4EditorMessageTarget : public QObject {
public:
    // Holds the editor by reference and is itself held by the editor's FMessageTarget, so it must
    // not be handed to an owner that could outlive the editor.
    explicit TNvx4EditorMessageTarget(Editor& AEditor) : FEditor(AEditor) {}
    bool event(QEvent* AEvent) override
    {
        // This type check is what makes the static_cast below valid. Other events go to QObject,
        // which needs them for its own work such as deferred deletion and timers.
        if (AEvent->type() != TQkPostedMessageEvent::EventType())
            return QObject::event(AEvent);
        const auto* message = static_cast<TQkPostedMessageEvent*>(AEvent);
        FEditor.OnMyMessage(message->Msg, message->WParam, message->LParam);
        return true;
    }

private:
    Editor& FEditor;
};

// Defers an operation until the current key has run its course: the message goes to the target
// object, whose event() hands it back to OnMyMessage. The target is created on the first post and
// then reused. Both parameters are sent as 0, so a message carries nothing but its code, and
// whatever it needs is read when it arrives.
void Editor::PostMyMessage(uint32_t AMsg)
{
    if (!FMessageTarget)
        FMessageTarget = std::make_unique<TNvx4EditorMessageTarget>(*this);
    PostMessage(FMessageTarget.get(), AMsg, 0, 0);
}

// Both parameters are ignored and an unknown code does nothing, so a new message posted through
// PostMyMessage needs its own branch here.
void Editor::OnMyMessage(uint32_t AMsg, intptr_t, intptr_t)
{
    if (AMsg == WM_MY_SETDURATION)
        OnMyMsg_SetDuration();
    else if (AMsg == WM_MY_SETDVGROUP)
        OnMyMsg_SetDVGroup();
}

void Editor::OnMyMsg_SetDuration()
{
    if (FView)
        FView->CreateAndPopupMenuForSetDuration_FromCaretOrSelection();
}

void Editor::OnMyMsg_SetDVGroup()
{
    // The option chooses between a menu and a direct toggle. With the menu chosen but no view,
    // nothing happens; it does not fall back to the toggle.
    if (GetApplicationOptions().General.bPopupMenuForDVGroupShortCutKey) {
        if (FView)
            FView->CreateAndPopupMenuForSetDVGroup_FromCaretOrSelection();
        return;
    }
    Operation_ToggleDVGroup_CaretOrSelction();
}

// ===========================================================================
// The key handlers
// ===========================================================================

bool Editor::IsTextTabShown() const { return FView && FView->IsTextTabShown(); }

// Key is passed by reference and zeroing it is how a handler reports the key as consumed. The
// order matters: in-place editing comes before every table, the global table before the tab is
// known, and the mode tables last, for the score tab only.
void Editor::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // A zero key was consumed by an earlier handler. It would also equal KeyAny, so it is stopped
    // before any table is asked.
    if (Key == 0)
        return;
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (model && model->WithinSymbolEdit_GetEnable()) {
        // The in-place branch editor takes every key.
        if (FInPlaceKeyHandler)
            FInPlaceKeyHandler(Key, Shift);
        // Consumed even when no handler is installed, so that no table can run an operation while
        // the in-place edit is open.
        Key = 0;
        return;
    }
    if (KeyTable_Dispatch(KeyTable_Global(), *this, Key, Shift)) {
        Key = 0;
        return;
    }
    // Key is left as it is here, so the text control still receives whatever the global table did
    // not take.
    if (IsTextTabShown())
        return;
    // VK_F1 + 11 is F12. The modifiers must equal Shift and Ctrl exactly, so adding Alt makes the
    // key fall through to the mode tables.
    if (Key == VK_F1 + 11 && KeyShift_Modifiers(Shift) == (ssShift | ssCtrl)) {
        if (FView)
            FView->ToggleHighlightedMode();
        Key = 0;
        return;
    }
    switch (FEditMode) {
    case emStandard: KeyDown_StandardMode(Key, Shift); break;
    case emExtend: KeyDown_ExtendMode(Key, Shift); break;
    case emPage: KeyTable_Dispatch(KeyTable_Page(), *this, Key, Shift); break;
    case emLayout: KeyDown_LayoutMode(Key, Shift); break;
    }
    // The answers of the mode handlers are dropped on purpose: in the score tab an unhandled key
    // is consumed just like a handled one.
    Key = 0;
}

// Key is a copy, so the caller does not learn whether it was consumed.
void Editor::MySendKey(uint16_t Key, TShiftState Shift) { FormKeyDown(Key, Shift); }

// Swaps the handlers and returns the one that was installed before, so a caller can put it back
// when its own in-place edit ends.
Editor::TInPlaceKeyHandler Editor::SetInPlaceKeyHandler(TInPlaceKeyHandler AHandler)
{
    std::swap(FInPlaceKeyHandler, AHandler);
    return AHandler;
}

void Editor::FormKeyPress(QChar& Key)
{
    // Only the score tab throttles: in the text view every character an
    // input method commits at once must arrive.
    if (IsTextTabShown())
        return;
    const int64_t now = Clock().NowMs();
    const bool bTooSoon = now - FLastKeyPressTime < KeyPressThrottleMs;
    // Updated for suppressed characters too, so the gap is measured from the last character and
    // not from the last accepted one. With characters at 1000, 1050 and 1120 ms, the second and
    // third are both too soon (50 and 70 ms), and a burst from an input method gives one hint at
    // most.
    FLastKeyPressTime = now;
    if (!bTooSoon && EditMode_IsStandard() && Key.unicode() > LastNarrowChar)
        GetDialogProvider().ShowOperationHint(ofhtChineseCharEntered, QString(Key));
    // Cleared whether or not a hint was shown, so no typed character gets past the score tab.
    Key = QChar();
}

void Editor::FormKeyUp(uint16_t&, TShiftState)
{
    // A key released at once still lets its preview note sound its short hold.
    if (FServices.NotePreview_AllNotesOff)
        FServices.NotePreview_AllNotesOff(true);
}

bool Editor::KeyDown_StandardMode(uint16_t Key, TShiftState Shift)
{
    const TShiftState modifiers = KeyShift_Modifiers(Shift);
    if ((Key == 'I' || Key == 'O') && modifiers == 0) {
        if (Selection_IsEmpty() && GetSimpleBuffer() &&
            GetSimpleBuffer()->Basic_IsNote(GetSimpleBuffer()->GetCaretLeftPos()))
            FSession.QuickStatus = Key == 'I' ? gsGrace : gsChord;
        return true;
    }
    // The chain stops at the first step that handles the key, so its order is the priority: a key
    // taken by the caret or clipboard table is never seen as a note key.
    const bool bHandled = KeyTable_Dispatch(KeyTable_Standard_Caret(), *this, Key, Shift) ||
                          KeyTable_Dispatch(KeyTable_Standard_Clipboard(), *this, Key, Shift) ||
                          KeyDown_NoteKeys(Key, Shift) ||
                          KeyTable_Dispatch(KeyTable_Standard_TypedSymbol(), *this, Key, Shift) ||
                          KeyTable_Dispatch(KeyTable_Standard_Insert(), *this, Key, Shift) ||
                          KeyTable_Dispatch(KeyTable_Standard_Rest(), *this, Key, Shift);
    // Reset after the dispatch, because KeyDown_NoteKeys reads it. Whatever the key did, the
    // prefix lasts for this one key only.
    FSession.QuickStatus = qsNormal;
    return bHandled;
}

bool Editor::KeyDown_NoteKeys(uint16_t Key, TShiftState Shift)
{
    TrecNvx4Pitch pitch;
    GetPitchFromNoteKey(Key, KeyShift_Modifiers(Shift), pitch);
    // A selection comes first: if its pitch can be changed, nothing is inserted and QuickStatus is
    // not consulted. When the operation refuses, the same pitch goes on to the caret operations
    // below.
    if (pitch.IsValid() && Operation_ChangeNote_Pitch_Selection(pitch))
        return true;
    // Inserts with all three pitch numbers 0, and regardless of a pending grace or chord prefix.
    if ((Key == '0' || Key == 'K') && KeyShift_Modifiers(Shift) == 0) {
        Operation_InsertSymbol_SingleNote(0, 0, 0, sd4th);
        return true;
    }
    if (!pitch.IsValid())
        return false;
    switch (FSession.QuickStatus) {
    case gsGrace: Operation_ChangeNote_AddOrRemoveGracePitch(pitch); break;
    case gsChord: Operation_ChangeNote_AddOrRemoveChordPitch(pitch); break;
    default: Operation_InsertSymbol_SingleNote(pitch, sd4th); break;
    }
    // Handled even if the operation refused, so a note key does not drop through to the later
    // tables.
    return true;
}

// Goes from general to specific. The last table is also asked for a basic or empty highlight when
// the basic table did not handle the key.
bool Editor::KeyDown_ExtendMode(uint16_t Key, TShiftState Shift)
{
    if (KeyTable_Dispatch(KeyTable_Extend_Any(), *this, Key, Shift))
        return true;
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // A missing model counts as no highlight; the test order also keeps the null pointer from
    // being used.
    const bool bBasicOrNone = !model || model->Highlight_IsEmpty() || model->Highlight_IsBasic();
    if (bBasicOrNone && KeyTable_Dispatch(KeyTable_Extend_Basic(), *this, Key, Shift))
        return true;
    return KeyTable_Dispatch(KeyTable_Extend_ByHighlight(), *this, Key, Shift);
}

// With a highlight its table is the only one asked, so the caret and indent keys do not work until
// the highlight is cleared.
bool Editor::KeyDown_LayoutMode(uint16_t Key, TShiftState Shift)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (model && !model->Highlight_IsEmpty())
        return KeyTable_Dispatch(KeyTable_Layout_Highlight(), *this, Key, Shift);
    return KeyTable_Dispatch(KeyTable_Layout_Caret(), *this, Key, Shift) ||
           KeyTable_Dispatch(KeyTable_Layout_Rest(), *this, Key, Shift);
}

// ===========================================================================
// What the key rows run
// ===========================================================================

bool Editor::Key_MoveCaret(TNvx4MoveDirection ADirection, bool bExtend)
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4CaretPos_Index NewPos;
    // The planner fills NewPos only for the caller to apply. A refusal returns false and leaves
    // caret and selection untouched, which lets a khWhenDone row pass the key on.
    if (!model || !model->CanMoveCaret(GetCaretPos(), ADirection, NewPos))
        return false;
    SetupCaretPos(NewPos, true, bExtend);
    return true;
}

// One option swaps the roles of Tab and Space. With it set, Tab posts the DVGroup message and
// Space only resets the typed note count; without it, Space posts the DVGroup message and Tab the
// duration one. Num Lock means DVGroup either way.
void Editor::Key_DurationKeys(uint16_t AKey)
{
    const bool bTabIsDVGroup = GetApplicationOptions().General.KeyDefine.bToggleDVGroupIsTAB;
    const uint16_t dvGroupKey = bTabIsDVGroup ? VK_TAB : VK_SPACE;
    if (AKey == VK_NUMLOCK || AKey == dvGroupKey)
        PostMyMessage(WM_MY_SETDVGROUP);
    else if (AKey == VK_TAB)
        PostMyMessage(WM_MY_SETDURATION);
    else
        SetTypedNoteCount(0);
}

bool Editor::Key_LeftOrRightGrace(bool bRight)
{
    if (Selection_IsEmpty())
        return bRight ? Operation_SetPitchesOfRightGrace_Caret_WithDialog()
                      : Operation_SetPitchesOfLeftGrace_Caret_WithDialog();
    // Converting a selection into grace notes comes with the grace-conversion planners.
    return false;
}

void Editor::NotePreview_AllNotesOff(bool bForce)
{
    if (FServices.NotePreview_AllNotesOff)
        FServices.NotePreview_AllNotesOff(bForce);
}

void Editor::Key_Escape()
{
    if (FView) {
        FView->ShowAllToolbarsWhenMainToolbarHidden();
        FView->StopPlaying();
    }
    Operation_ContinuePastesMode_Exit();
    if (FServices.NotePreview_AllNotesOff)
        FServices.NotePreview_AllNotesOff(false);
}

bool Editor::Key_SwitchTab()
{
    if (FView)
        FView->SwitchScoreAndTextTab();
    // Done even without a view, so the row's key is not passed on.
    return true;
}

bool Editor::Key_ToggleCommentOfSelectedLines()
{
    const TQkRange selection = FRichEdit.GetSelection();
    const QString& text = FRichEdit.GetLinesText();
    // The lines the text view's selection touches, commented or uncommented
    // in the text as it stands; the redraw leaves the text view plain.
    TrecNvx4EditOptions options;
    options.bKeepTextColouring = true;
    return EditResult_Done(RunEdit(
        selection.IsValid(),
        [&](TNvx4SimpleBuffer&, TrecNvx4EditPlan& APlan) {
            std::vector<int32_t> starts;
            // Steps back to the start of the line holding the selection start. For "ab\rcd" and a
            // start of 4, the search from 3 finds the break at 2, giving 3. Zero is handled apart
            // because lastIndexOf takes -1 as "from the end" and would find the wrong line.
            int32_t start = selection.StartIndex > 0 ? text.lastIndexOf(u'\r', selection.StartIndex - 1) + 1 : 0;
            const int32_t last = std::max(selection.StartIndex, selection.GetEndIndex());
            // A line starting exactly at the end index is included, and so is an empty last line,
            // whose start equals the text size.
            while (start >= 0 && start <= last && start <= text.size()) {
                starts.push_back(start);
                const int32_t next = text.indexOf(u'\r', start);
                start = next < 0 ? -1 : next + 1;
            }
            // The mark is removed only if every touched line begins with it. In a mixed selection
            // each line gets one more mark, commented ones included, so the next toggle restores
            // the mixture exactly.
            bool bAllCommented = !starts.empty();
            for (const int32_t s : starts)
                bAllCommented = bAllCommented && QStringView(text).mid(s).startsWith(CommentMark);
            for (const int32_t s : starts) {
                TrecNvx4ABCTextReplaceItem item;
                if (bAllCommented)
                    item.Initialize(TQkRange::Create(s, CommentMark.size()), QString());
                else
                    item.InitializeForInsert(s, CommentMark);
                // All positions refer to the unedited text; they are not shifted for the marks
                // added or removed in earlier lines.
                ABCTextReplaceItems_Add(APlan.Items, item);
            }
            return !APlan.Items.empty();
        },
        options));
}

// ===========================================================================
// Operations of the key handler
// ===========================================================================

bool Editor::Operation_SelectAll()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !EditMode_IsStandardOrLayout())
        return false;
    SetSelection(model->GetSelectionForAll());
    Redraw_Fast(false);
    return true;
}

namespace {

// The highlight a toggle planner answered, stored with a fast redraw unless bOnlyCalc.
bool SetToggledHighlight(Editor& AEditor, bool bCan, const TrecNvx4Highlight& NewHighlight, bool bOnlyCalc)
{
    // With bOnlyCalc this answers only whether the toggle is possible and changes nothing, as
    // needed for enabling a command.
    if (!bCan || bOnlyCalc)
        return bCan;
    AEditor.SetHighlight(NewHighlight);
    AEditor.Redraw_Fast(false);
    return true;
}

} // namespace

bool Editor::Operation_ToggleHighlight_ExtendMode(bool bBackward, bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4Highlight NewHighlight;
    // NewHighlight is filled while the arguments are evaluated. That works because the helper
    // takes it by reference; taken by value, it could be copied before the planner has run.
    return SetToggledHighlight(*this,
                               model && EditMode_IsExtend() &&
                                   model->CanToggleHighlight_BasicAndAttach(bBackward, NewHighlight),
                               NewHighlight, bOnlyCalc);
}

bool Editor::Operation_ToggleHighlight_PageMode(bool bOnlyCalc)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    TrecNvx4Highlight NewHighlight;
    return SetToggledHighlight(*this, model && EditMode_IsPage() && model->CanToggleHighlight_PageSymbol(NewHighlight),
                               NewHighlight, bOnlyCalc);
}

bool Editor::Operation_SetHighlightToNextNote()
{
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || model->Highlight_IsLyric())
        return false;
    // A negative index means there is no basic symbol to start from, so nothing changes.
    const int32_t from = model->GetBasicIndexOfHighlight();
    if (from < 0)
        return false;
    const int32_t next = model->Basic_FindNextNote(from + 1);
    TrecNvx4Highlight highlight;
    // After the last note the highlight stays as default-built and is stored that way, and the
    // operation still counts as done.
    if (next >= 0)
        highlight.InitializeToBasic(next);
    SetHighlight(highlight);
    Redraw_Fast(false);
    return true;
}

bool Editor::Operation_ToggleEditMode_StandardAndExtend()
{
    // From page or layout mode this leads to standard mode, not to extend mode.
    Operation_SetEditMode(EditMode_IsStandard() ? emExtend : emStandard);
    return true;
}

bool Editor::Operation_ToggleEditMode()
{
    // Cycles through the modes and wraps after emLayout. This relies on the enum counting up from
    // 0 without gaps and on emLayout staying its last value.
    Operation_SetEditMode(static_cast<TNvx4EditMode>((FEditMode + 1) % (emLayout + 1)));
    return true;
}

bool Editor::Operation_ChangeNote_AddOrRemoveGracePitch(int ADigit, int AOctave, int AAccidental)
{
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    return Operation_ChangeNote_AddOrRemoveGracePitch(pitch);
}

bool Editor::Operation_ChangeNote_AddOrRemoveGracePitch(const TrecNvx4Pitch& APitch)
{
    return EditResult_Done(RunEdit(EditMode_IsStandard(), [&APitch](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        return AModel.CanChangeNote_AddOrRemoveGracePitch_Caret(APitch, APlan.SingleItem());
    }));
}

bool Editor::Operation_ChangeNote_AddOrRemoveChordPitch(const TrecNvx4Pitch& APitch)
{
    const TNvx4EditResult result = RunEdit(true, [&APitch](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        return AModel.CanChangeNote_AddOrRemoveChordPitch_Caret(APitch, APlan.SingleItem());
    });
    // The preview plays after the edit, so it sounds the changed chord, and only when the edit was
    // applied.
    if (result == erApplied && FServices.NotePreview_PlayCaretNote)
        FServices.NotePreview_PlayCaretNote();
    return EditResult_Done(result);
}
