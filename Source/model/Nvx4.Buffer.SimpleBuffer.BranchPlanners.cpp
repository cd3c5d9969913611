// Planners of attached branches (temporary voices): the edits made inside
// a branch, symbol by symbol at its edit position, the changes of the
// branch's item as a whole, and the planners that make a branch of a stretch
// of the main voice or turn one back into melody.
//
// A branch's compiled voice plans the edits inside it; its replacements
// count from the first character of the voice text, which stands one after
// the start of the voice token of the branch's .Attachments line, so each
// is moved there. Like every planner these change nothing and refuse with a
// silent false and empty outs.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "Nvx4.Symbol.Note.h"

#include <cmath>

namespace {

using TModel = TNvx4SimpleBuffer;

// A branch's compiled voice and where its text starts in the document.
struct TBranchVoice {
    // Both pointers are borrowed from the model: nothing here frees them, so a TBranchVoice is
    // meant to be used within one call and not kept. The symbol serves to find the token in the
    // document, the data to plan the edit.
    const TNvx4SymbolAttachBranch* Symbol = nullptr;
    const TrecNvx4AttachBranchData* Data = nullptr;
    int32_t TextStart = 0;
};

// Gathers what an edit inside a branch needs, or answers false. On false AVoice may already be
// partly filled, for example with both pointers but no TextStart, so callers must not read it
// then.
bool FindBranchVoice(const TModel& AModel, int32_t AAttachBranch, TBranchVoice& AVoice)
{
    // The index is checked first, so the type question is put just for an index that passed.
    if (!AModel.Attach_CheckIndex(AAttachBranch) || !AModel.Attach_IsAttachBranch(AAttachBranch))
        return false;
    AVoice.Symbol = Symbol_As<TNvx4SymbolAttachBranch>(AModel.Attach_GetSymbol(AAttachBranch));
    AVoice.Data = AModel.AttachBranch_GetDataPtr(AAttachBranch);
    if (!AVoice.Symbol || !AVoice.Data)
        return false;
    // The voice is looked up by symbol and token type in the document text as it stands now.
    // Without that token there is no place to move a replacement to, so the branch counts as not
    // editable even though its compiled data exists.
    const TQkRange token = AModel.GetABCTextRangeFromAttachmentsSymbolAndTokenType(AVoice.Symbol, ttAttachBranchVoice);
    if (!token.IsValid())
        return false;
    // With the voice token starting at 120 the text starts at 121, and a replacement the compiled
    // voice puts at 4 ends up at 125 in the document.
    AVoice.TextStart = token.StartIndex + 1;
    return true;
}

// These overloads let Plan be written once: the type of the caller's out parameter picks the
// version for one replacement or for a list.
void ClearOut(TrecNvx4ABCTextReplaceItem& AItem) { AItem.SetToInvalid(); }
void ClearOut(TNvx4ABCTextReplaceItems& AItems) { AItems.clear(); }
void MoveOut(TrecNvx4ABCTextReplaceItem& AItem, int32_t AOffset) { AItem.AdjustTextStartPos(AOffset); }
void MoveOut(TNvx4ABCTextReplaceItems& AItems, int32_t AOffset) { ABCTextReplaceItems_AdjustTextStartPos(AItems, AOffset); }

// Runs a planner of the branch's voice (answering one item or a list) and
// places its answer in the document.
template <typename TOut, typename F>
bool Plan(const TModel& AModel, int32_t AAttachBranch, TOut& AOut, F APlan)
{
    // Cleared before the lookup, so a refusal that comes before the planner has run also leaves
    // the caller with an empty answer.
    ClearOut(AOut);
    TBranchVoice voice;
    // The planner runs after the voice was found, which is why the lambdas may use their data
    // reference without a check of their own.
    if (!FindBranchVoice(AModel, AAttachBranch, voice) || !APlan(*voice.Data, AOut)) {
        // A planner may have written part of its answer before it refused, so the out is emptied a
        // second time. A caret position is not handled here: it belongs to the caller, which
        // captures it in its lambda and presets it to -1.
        ClearOut(AOut);
        return false;
    }
    // The shift happens once, for the whole answer. A lambda must therefore answer in positions of
    // the voice text; a replacement that already counts in document positions has to be added
    // after Plan returns, as CanEditAttachBranch_AdjustAWCoef_All does.
    MoveOut(AOut, voice.TextStart);
    return true;
}

// The note at an edit position (the symbol after it with bRight); -1 when
// the position holds no note.
int32_t NoteAt(const TrecNvx4AttachBranchData& AData, int32_t EditPos, bool bRight)
{
    // With bRight the next position is asked: EditPos 4 looks at the symbol belonging to position
    // 5. The index that comes back is filtered by Basic_IsNote alone, so a barline or a marker
    // there gives -1 as well.
    const int32_t index = AData.GetBasicIndexFromEditPos(EditPos + (bRight ? 1 : 0));
    return AData.Basic_IsNote(index) ? index : -1;
}

// The planners of a note's duration marks, which leave the caret on the
// note's first position.
using TNoteToggle = bool (TrecNvx4AttachBranchData::*)(int32_t, TrecNvx4ABCTextReplaceItem&) const;

// Shared by the dot, right line and underline toggles, which differ just in the member function
// passed as AToggle. That function gets the index of the note, not an edit position, and answers
// in voice text positions like the other planners.
bool ToggleNoteMark(const TModel& AModel, int32_t AAttachBranch, int32_t EditPos, bool bRight, TNoteToggle AToggle,
                    int32_t& NewEditPos, TrecNvx4ABCTextReplaceItem& AItem)
{
    NewEditPos = -1;
    return Plan(AModel, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // The step to the right is taken before the position is split, so the new caret is worked
        // out for the note that is really changed and not for the one left of it.
        const int32_t pos = EditPos + (bRight ? 1 : 0);
        TrecNvx4AttachBranchSymbolPos at;
        // A note with right lines covers several edit positions. The split gives the symbol's
        // index and how far into its right lines the position lies.
        AData.Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(pos, at);
        if (!AData.Basic_IsNote(at.NormalIndex) || !(AData.*AToggle)(at.NormalIndex, AOut))
            return false;
        // Position 7 on a note's right line index 2 gives 5. Going back to the start keeps the
        // caret on the note even when the toggle takes away the right line it stood on. It is set
        // after the toggle agreed, so a refusal leaves -1.
        NewEditPos = pos - at.RightlineIndex;
        return true;
    });
}

// The item of the branch's .Attachments line as the slots keep it, and the
// line's text range.
bool BranchLine(const TModel& AModel, int32_t AAttachBranch, TrecNvx4SectionItem_Attachments& AItem, TQkRange& ARange)
{
    // Unlike FindBranchVoice this needs neither the compiled voice nor its token, because the
    // caller replaces the line as a whole.
    if (!AModel.Attach_CheckIndex(AAttachBranch) || !AModel.Attach_IsAttachBranch(AAttachBranch))
        return false;
    const TrecNvx4AttachmentsItem* item = AModel.Attachments_GetItemPtr_FromAttachIndex(AAttachBranch);
    ARange = AModel.GetABCTextRangeFromAttachIndex(AAttachBranch, TGPPointF(0, 0));
    // ARange is already written when this refuses, while AItem is still untouched; both are to be
    // used just after a true answer.
    if (!item || !item->IsBranch() || ARange.IsInvalidOrEmpty())
        return false;
    // Reset first, so nothing of an earlier item in the caller's variable can survive the copy.
    AItem = TrecNvx4SectionItem_Attachments();
    item->CopyTo(AItem);
    return true;
}

// The branch's line rewritten after AChange edited a copy of its item.
template <typename F>
bool RewriteBranchLine(const TModel& AModel, int32_t AAttachBranch, TrecNvx4ABCTextReplaceItem& AItem, F AChange)
{
    // Cleared here because BranchLine can refuse before the item is initialized.
    AItem.SetToInvalid();
    TrecNvx4SectionItem_Attachments item;
    TQkRange range;
    if (!BranchLine(AModel, AAttachBranch, item, range))
        return false;
    // The change is made on a local copy of the item, which keeps the model as it is. AChange gets
    // the branch part and the header part together, so one rewrite can alter both.
    AChange(item.Branch, item.Header);
    // The whole line is replaced by the text of the changed item. Such a replacement covers the
    // voice token too, so it must not be put in one list with edits inside the same branch;
    // CanEditAttachBranch_SetAutoAlign replaces its single token for such cases.
    AItem.Initialize(range, item.ToABCText());
    return true;
}

} // namespace

// ===========================================================================
// Edits inside a branch
// ===========================================================================

bool TNvx4SimpleBuffer::CanEditAttachBranch_InsertSymbol_PureNote(int32_t AAttachBranch, int32_t EditPos,
                                                                  const TrecNvx4MusicPureNote& APPureNote,
                                                                  int32_t& NewEditPos,
                                                                  TrecNvx4ABCTextReplaceItem& AItem) const
{
    // Preset because Plan may refuse before the lambda runs, and then nothing else would write the
    // caret.
    NewEditPos = -1;
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // The caret goes onto the note's last right line: edit positions
        // count right lines, not dots.
        return AData.CanInsertSymbol_PureNote(EditPos, APPureNote, NewEditPos, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_InsertSymbol_Barline(int32_t AAttachBranch, int32_t EditPos,
                                                                 int32_t& NewEditPos,
                                                                 TrecNvx4ABCTextReplaceItem& AItem) const
{
    NewEditPos = -1;
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        bool bToggled = false;
        // Edit positions count right lines and insert positions do not name the same places, so
        // the caret is converted before the planner is asked. The planner itself decides between
        // inserting a barline and toggling one, and reports which in bToggled.
        if (!AData.CanInsertOrToggleBarline(AData.EditPosToInsertPos(EditPos), bToggled, AOut))
            return false;
        // The position is read from the voice as it was before the edit. If the symbol at the
        // caret ends at 6, a toggled barline leaves the caret at 6, as no symbol was added, and an
        // inserted one moves it past the new symbol to 7.
        NewEditPos = AData.GetEditPos_End_OfSameSymbol(EditPos) + (bToggled ? 0 : 1);
        return true;
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_InsertSymbol_AccompMarker(int32_t AAttachBranch, int32_t EditPos,
                                                                      bool bRight, int32_t& NewEditPos,
                                                                      TrecNvx4ABCTextReplaceItem& AItem) const
{
    NewEditPos = -1;
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        if (!AData.CanInsertSymbol_AccompMarker(AData.EditPosToInsertPos(EditPos), bRight, AOut))
            return false;
        // A marker is inserted here and not toggled, so the caret goes one past the end of the
        // symbol it stood on, which also carries it over that symbol's remaining right lines.
        NewEditPos = AData.GetEditPos_End_OfSameSymbol(EditPos) + 1;
        return true;
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_DeleteBasicSymbol(int32_t AAttachBranch, int32_t EditPos,
                                                              bool bForBackspace, int32_t& NewEditPos,
                                                              TNvx4ABCTextReplaceItems& AItems) const
{
    NewEditPos = -1;
    return Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // The branch data works out the caret together with the replacements, since what is
        // deleted depends on bForBackspace and on where in the symbol EditPos lies. The caret it
        // gives counts within the branch and needs no shift, unlike the text positions.
        return AData.CanDeleteBasicSymbol_FromEditPos(EditPos, bForBackspace, NewEditPos, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_SetDuration(int32_t AAttachBranch, int32_t EditPos,
                                                        TNvx4Duration NewDuration, int32_t& NewEditPos,
                                                        TrecNvx4ABCTextReplaceItem& AItem) const
{
    NewEditPos = -1;
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // The home position stands before the first symbol and has no note of its own, so it is
        // refused before an index is asked for.
        if (AData.EditPosIsHome(EditPos) ||
            !AData.CanChangeNote_SetDuration(AData.GetBasicIndexFromEditPos(EditPos), NewDuration, AOut))
            return false;
        // The new duration decides how many right lines follow the note, so the caret is counted
        // from the note's first position and not from the old caret. With the first position at 5,
        // a duration with two right lines gives 7 and one with none gives 5.
        NewEditPos = AData.GetEditPos_First_OfSameSymbol(EditPos) + Duration_GetRightlineCount(NewDuration);
        return true;
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleDuration(int32_t AAttachBranch, int32_t EditPos, bool bPrev,
                                                           bool bDetail, int32_t& NewEditPos,
                                                           TrecNvx4ABCTextReplaceItem& AItem) const
{
    NewEditPos = -1;
    // Both outs are cleared here because a refusal to read the duration returns before
    // CanEditAttachBranch_SetDuration would clear them.
    AItem.SetToInvalid();
    TNvx4Duration duration{};
    if (!CanEditAttachBranch_GetDuration(AAttachBranch, EditPos, duration))
        return false;
    // The step is made on the local copy of the duration. The change then goes through the
    // ordinary setter, so toggling and setting agree on the caret and on what is refused.
    Duration_Toggle(duration, bPrev, bDetail);
    return CanEditAttachBranch_SetDuration(AAttachBranch, EditPos, duration, NewEditPos, AItem);
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ChangeOctave(int32_t AAttachBranch, int32_t EditPos, bool bDecrease,
                                                         TrecNvx4ABCTextReplaceItem& AItem) const
{
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // The home test stands first and short-circuits, so the planner is not asked about a
        // position without a note. No caret is answered; the caller keeps its own.
        return !AData.EditPosIsHome(EditPos) && AData.CanChangeNote_Octave_FromEditPos(EditPos, bDecrease, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleAccidental(int32_t AAttachBranch, int32_t EditPos,
                                                             TrecNvx4ABCTextReplaceItem& AItem) const
{
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        return !AData.EditPosIsHome(EditPos) && AData.CanChangeNote_ToggleAccidental_FromEditPos(EditPos, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_AddOrRemoveChordPitch(int32_t AAttachBranch, int32_t EditPos,
                                                                  const TrecNvx4Pitch& APitch,
                                                                  TrecNvx4ABCTextReplaceItem& AItem) const
{
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // The home position is not filtered here, unlike for grace pitches below: the branch
        // data's planner gets it and its answer stands.
        return AData.CanChangeNote_AddOrRemoveChordPitch_FromEditPos(EditPos, APitch, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_AddOrRemoveGracePitch(int32_t AAttachBranch, int32_t EditPos,
                                                                  const TrecNvx4Pitch& APitch,
                                                                  TrecNvx4ABCTextReplaceItem& AItem) const
{
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // One call both adds and removes: whether APitch is put into the grace notes or taken out
        // is decided by the branch data, so the caller need not look first.
        return !AData.EditPosIsHome(EditPos) &&
               AData.CanChangeNote_AddOrRemoveGracePitch_FromEditPos(EditPos, APitch, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_AddArc(int32_t AAttachBranch, int32_t EditPos,
                                                   TNvx4ABCTextReplaceItems& AItems) const
{
    // The answer is a list here. Plan empties it as a whole on refusal and shifts its replacements
    // by the same offset, so they keep their distances from one another.
    return Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        return !AData.EditPosIsHome(EditPos) && AData.CanAddArc_FromEditPos(EditPos, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_Add3TupletArc(int32_t AAttachBranch, int32_t EditPos,
                                                          TNvx4ABCTextReplaceItems& AItems) const
{
    return Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        return !AData.EditPosIsHome(EditPos) && AData.CanAdd3TupletArc_FromEditPos(EditPos, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ExtendArc(int32_t AAttachBranch, int32_t EditPos,
                                                      TNvx4ABCTextReplaceItems& AItems) const
{
    return Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        return !AData.EditPosIsHome(EditPos) && AData.CanExtendArc_FromEditPos(EditPos, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleArticulation(int32_t AAttachBranch, int32_t EditPos,
                                                               bool bEditPosIsRight,
                                                               TrecNvx4ABCTextReplaceItem& AItem) const
{
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        const int32_t note = NoteAt(AData, EditPos, bEditPosIsRight);
        // A negative index from NoteAt ends the expression before the planner is called, so a
        // barline or marker at the position refuses the edit.
        return note >= 0 && AData.CanChangeNote_ToggleArticulation(note, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleHideLevel(int32_t AAttachBranch, int32_t EditPos,
                                                            bool bEditPosIsRight,
                                                            TrecNvx4ABCTextReplaceItem& AItem) const
{
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // NoteAt is not used because a hide level is not limited to notes: what counts is that the
        // index is one of the voice's symbols.
        const int32_t index = AData.GetBasicIndexFromEditPos(EditPos + (bEditPosIsRight ? 1 : 0));
        return AData.Basic_CheckIndex(index) && AData.CanToggleHideLevel(index, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleRightDot(int32_t AAttachBranch, int32_t EditPos,
                                                           bool bEditPosIsRight, int32_t& NewEditPos,
                                                           TrecNvx4ABCTextReplaceItem& AItem) const
{
    return ToggleNoteMark(*this, AAttachBranch, EditPos, bEditPosIsRight,
                          &TrecNvx4AttachBranchData::CanChangeNote_ToggleRightDot, NewEditPos, AItem);
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleRightline(int32_t AAttachBranch, int32_t EditPos,
                                                            bool bEditPosIsRight, int32_t& NewEditPos,
                                                            TrecNvx4ABCTextReplaceItem& AItem) const
{
    return ToggleNoteMark(*this, AAttachBranch, EditPos, bEditPosIsRight,
                          &TrecNvx4AttachBranchData::CanChangeNote_ToggleRightline, NewEditPos, AItem);
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleUnderline(int32_t AAttachBranch, int32_t EditPos,
                                                            bool bEditPosIsRight, int32_t& NewEditPos,
                                                            TrecNvx4ABCTextReplaceItem& AItem) const
{
    return ToggleNoteMark(*this, AAttachBranch, EditPos, bEditPosIsRight,
                          &TrecNvx4AttachBranchData::CanChangeNote_ToggleUnderline, NewEditPos, AItem);
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_Transpose(int32_t AAttachBranch, int32_t EditPos, int32_t Offset,
                                                      bool bSemitone, bool bEditPosIsRight,
                                                      TNvx4ABCTextReplaceItems& AItems) const
{
    return Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // At home the transposition covers the whole branch, from index 0 over the full count.
        // This is tested before bEditPosIsRight is looked at, so at home that flag does not narrow
        // the edit to the first note.
        if (AData.EditPosIsHome(EditPos))
            return AData.CanTranspose_Range(TQkRange::Create(0, AData.Basic_GetCount()), Offset, bSemitone, AOut);
        const int32_t note = NoteAt(AData, EditPos, bEditPosIsRight);
        TrecNvx4ABCTextReplaceItem item;
        if (note < 0 || !AData.CanTranspose(note, Offset, bSemitone, item))
            return false;
        // The single replacement is wrapped into a list of one, so callers get the same kind of
        // answer for one note as for the whole branch.
        AOut.assign(1, item);
        return true;
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_AdjustSymbolSpacing(int32_t AAttachBranch, int32_t EditPos,
                                                                TNvx4InlineChangeAction_AWCoef AAction,
                                                                float NewValue_AWCoef,
                                                                TrecNvx4ABCTextReplaceItem& AItem) const
{
    // The auto-align refusal below returns before Plan, so the item has to be emptied here.
    AItem.SetToInvalid();
    // While auto-align is on, the branch takes its spacing from the main voice, so a spacing set
    // by hand is refused until it is switched off.
    if (CanEditAttachBranch_GetAutoAlign(AAttachBranch))
        return false;
    return Plan(*this, AAttachBranch, AItem, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        TrecNvx4AttachBranchSymbolPos at;
        AData.Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(EditPos, at);
        if (!AData.Basic_CheckIndex(at.NormalIndex))
            return false;
        const auto* note = Symbol_As<TNvx4SymbolNote>(AData.Basic_GetSymbol(at.NormalIndex));
        // A note with right lines has a spacing for each part, so the right line index from the
        // split position picks the one to change. Other symbols, and notes without right lines,
        // have the one coefficient changed below.
        if (note && note->GetRightlineCount() > 0)
            return AData.CanAdjustRightlineSpacingCoef(AAction, at.NormalIndex, at.RightlineIndex, NewValue_AWCoef,
                                                       AOut);
        return AData.CanChangeAWCoef(at.NormalIndex, AAction, NewValue_AWCoef, AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_AdjustAWCoef_All(int32_t AAttachBranch, float Delta_mm,
                                                             TNvx4ABCTextReplaceItems& AItems) const
{
    if (!Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
            return AData.CanAdjustAWCoef_All(Delta_mm, AOut);
        }))
        return false;
    // A branch given its own width no longer follows the main voice.
    TrecNvx4ABCTextReplaceItem off;
    // This replacement already counts in document positions, so it is added after Plan has shifted
    // the others. A false answer, as when auto-align is already off, is no failure: the width
    // changes stand and the result stays true. Since just the auto-align token is replaced, it
    // does not overlap the edits in the voice.
    if (CanEditAttachBranch_SetAutoAlign(AAttachBranch, false, off))
        ABCTextReplaceItems_Add(AItems, off);
    return true;
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_UnlockAll(int32_t AAttachBranch, TNvx4ABCTextReplaceItems& AItems) const
{
    return Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        return AData.CanUnlockAWCoef_All(AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleAllBarlineHideLevel(int32_t AAttachBranch,
                                                                      TNvx4ABCTextReplaceItems& AItems) const
{
    return Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        return AData.CanToggleAllBarlineHideLevel(AOut);
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_SetupAccompMarkerOfTwoSides(int32_t AAttachBranch, bool bWithLeft,
                                                                        bool bLeftIsHide, bool bWithRight,
                                                                        bool bRightIsHide,
                                                                        TNvx4ABCTextReplaceItems& AItems) const
{
    return Plan(*this, AAttachBranch, AItems, [&](const TrecNvx4AttachBranchData& AData, auto& AOut) {
        // Which markers are present and hidden now can be read with
        // GetAttachBranchInfo_AccompMarkerOfTwoSides, which takes its flags in the same order.
        return AData.CanSetupAccompMarkerOfTwoSides(bWithLeft, bLeftIsHide, bWithRight, bRightIsHide, AOut);
    });
}

// ===========================================================================
// Queries
// ===========================================================================

bool TNvx4SimpleBuffer::CanEditAttachBranch_GetDuration(int32_t AAttachBranch, int32_t EditPos,
                                                        TNvx4Duration& Value) const
{
    TBranchVoice voice;
    // Going through FindBranchVoice ties the query to editing: a branch whose voice token cannot
    // be found gives no duration either. The text start is not needed, as nothing is placed in the
    // document. Value keeps the caller's content on a refusal.
    if (EditPos < 0 || !FindBranchVoice(*this, AAttachBranch, voice))
        return false;
    const auto* note = Symbol_As<TNvx4SymbolNote>(voice.Data->GetSymbolFromEditPos(EditPos));
    if (!note)
        return false;
    Value = note->GetDuration();
    return true;
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_GetPitches(int32_t AAttachBranch, int32_t EditPos,
                                                       TNvx4PitchArray& Value) const
{
    // Emptied at the start, unlike the duration above, so on false the caller holds no pitches
    // from an earlier call.
    Value.clear();
    TBranchVoice voice;
    if (EditPos < 0 || !FindBranchVoice(*this, AAttachBranch, voice))
        return false;
    const auto* note = Symbol_As<TNvx4SymbolNote>(voice.Data->GetSymbolFromEditPos(EditPos));
    if (!note)
        return false;
    Value = note->GetPitches();
    return true;
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_GetAutoAlign(int32_t AAttachBranch) const
{
    const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetSymbol(AAttachBranch));
    // False has two meanings here: a branch with auto-align off, or no branch at all. A caller
    // that must tell them apart checks the type first, as CanEditAttachBranch_ToggleAutoAlign
    // does.
    return branch && branch->GetAutoAlign();
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_GetSubStyleToForceUse(int32_t AAttachBranch, bool& bForceUseSubStyle,
                                                                  TNvx4NoteSubStyle& SubStyleToForceUse) const
{
    const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetSymbol(AAttachBranch));
    if (!branch)
        return false;
    // Both values are written just for a real branch; on false they keep what the caller put
    // there.
    bForceUseSubStyle = branch->SymbolRec.bForceUseSubStyle;
    SubStyleToForceUse = branch->SymbolRec.SubStyleToForceUse;
    return true;
}

bool TNvx4SimpleBuffer::GetAttachBranchInfo_AccompMarkerOfTwoSides(int32_t AAttachBranch, bool& bWithLeft,
                                                                   bool& bLeftIsHide, bool& bWithRight,
                                                                   bool& bRightIsHide) const
{
    // Cleared before the data is looked up, so a false answer reads as no markers on either side.
    bWithLeft = bLeftIsHide = bWithRight = bRightIsHide = false;
    const TrecNvx4AttachBranchData* data = AttachBranch_GetDataPtr(AAttachBranch);
    if (!data)
        return false;
    data->GetInfo_AccompMarkerOfTwoSides(bWithLeft, bLeftIsHide, bWithRight, bRightIsHide);
    return true;
}

float TNvx4SimpleBuffer::GetBeatPos(int32_t ABasicIndex) const
{
    // An index out of range gives 0, the same as the first beat of a measure, so a caller that
    // cares must check the index itself. The unit is the quarter: one and a half beats into the
    // measure is 1.5.
    return Basic_CheckIndex(ABasicIndex) ? Basic_GetDVSumWithinMeasure_Before(ABasicIndex) : 0.0f;
}

// ===========================================================================
// The item as a whole
// ===========================================================================

bool TNvx4SimpleBuffer::CanEditAttachBranch_SetAutoAlign(int32_t AAttachBranch, bool NewValue,
                                                         TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetSymbol(AAttachBranch));
    // Setting the value it already has is refused, so no replacement is planned that would leave
    // the text the same.
    if (!branch || branch->GetAutoAlign() == NewValue)
        return false;
    // Just the one token is replaced and not the line, which lets this edit stand in one list with
    // edits of the same branch's voice.
    const TQkRange token = GetABCTextRangeFromAttachmentsSymbolAndTokenType(branch, ttAttachBranchAutoAlign);
    if (!token.IsValid())
        return false;
    AItem.Initialize(token, NewValue ? QStringLiteral("True") : QStringLiteral("False"));
    return true;
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleAutoAlign(int32_t AAttachBranch,
                                                            TrecNvx4ABCTextReplaceItem& AItem) const
{
    AItem.SetToInvalid();
    // The type test is needed because the getter answers false for something that is no branch,
    // which would otherwise read as a request to switch auto-align on.
    return Attach_IsAttachBranch(AAttachBranch) &&
           CanEditAttachBranch_SetAutoAlign(AAttachBranch, !CanEditAttachBranch_GetAutoAlign(AAttachBranch), AItem);
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleStyle(int32_t AAttachBranch, TrecNvx4ABCTextReplaceItem& AItem) const
{
    return RewriteBranchLine(*this, AAttachBranch, AItem,
                             [](TrecNvx4SymbolAttachBranchValue& ABranch, auto&) { ABranch.ToggleStyle(); });
}

// The branch's first note is taken to stand where it sounds: the main
// voice's beat under it tells which note the branch belongs to, where in
// the measure it starts and in which meter.
bool TNvx4SimpleBuffer::AttachBranch_Check(int32_t AAttachBranch, TrecNvx5AttachBranchCheckResult& CheckResult,
                                           TrecNvx4ABCTextReplaceItem& AItem) const
{
    // A true result means the check could be made, not that the branch is right: what differs
    // stands in CheckResult, and AItem holds the correction if there is one. False means the place
    // of the branch could not be judged.
    AItem.SetToInvalid();
    CheckResult = TrecNvx5AttachBranchCheckResult();
    const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetSymbol(AAttachBranch));
    // The three values hang on branch: without it data is null and anchor is -1. The test below
    // asks for data first, so branch is not dereferenced when it is null.
    const TrecNvx4AttachBranchData* data = branch ? AttachBranch_GetDataPtr(AAttachBranch) : nullptr;
    const int32_t anchor = branch ? Attach_GetBasicIndex(AAttachBranch) : -1;
    const int32_t line = GetLineIndexFromBasicIndex(anchor);
    if (!data || !branch->SymbolRec.InitMeter.IsValid() || GetMeasureIndexFromBasicIndex(anchor) < 0 || line < 0)
        return false;

    float firstNoteX = 0;
    float firstMeasureSum = 0;
    bool bFirstMeasureEndsWithBarline = false;
    data->ForCheck_GetInfo(firstNoteX, firstMeasureSum, bFirstMeasureEndsWithBarline);
    // The sum is in quarters, so doubling counts eighths, and the start of a branch is kept in
    // whole eighths. A sum of 1.5 gives 3 and passes; 0.25 gives 0.5 and is refused. The 0.01
    // allows for rounding in the added floats.
    const float halves = firstMeasureSum * 2;
    if (firstNoteX < 0 || firstMeasureSum == 0 || std::fabs(halves - std::nearbyint(halves)) > 0.01f)
        return false;

    // The first note's position counts from the branch, so the branch's own position on the page
    // is added before the main voice is searched. The search gives both the symbol found there and
    // its beat.
    const float branchX = Attach_GetPagePos(AAttachBranch).PosAtPage.X;
    int32_t attachTo = -1;
    float beatPos = 0;
    if (!GetBeatPosWithinMeasureFromPosX(line, branchX + firstNoteX, attachTo, beatPos))
        return false;
    // Halves round to even, as every eighth count of the branches does.
    int32_t eighths = static_cast<int32_t>(std::nearbyint(beatPos * 2));
    // The count above turns a beat of 0.75 into 1.5 and then 2, and a beat of 1.25 into 2.5 and
    // also 2. The meter is taken at the symbol just found and not at the old anchor, which may lie
    // in another measure.
    const TrecNvx4Meter meter = GetFinalMeterFromBasicIndex(attachTo, false);
    if (!meter.IsValid())
        return false;
    if (bFirstMeasureEndsWithBarline) {
        // A branch whose first measure is closed starts as far before that
        // barline as the measure holds.
        eighths = static_cast<int32_t>(std::nearbyint((meter.GetFullDV() - firstMeasureSum) * 2));
        // In a measure of 4 quarters, a closed first measure of 1.5 starts at (4 - 1.5) * 2 = 5
        // eighths. One that holds 5 would start at -2, before the measure begins, and is refused.
        if (eighths < 0)
            return false;
    }
    // The symbol at the branch's left edge is preferred as anchor, but just when it lies in the
    // same measure as the one found under the first note. The meter and the start in the measure,
    // both worked out above, therefore still hold for it.
    const int32_t atBranchX = GetBasicIndexFromPosXAndLineIndex(branchX, line, true);
    if (Basic_CheckIndex(atBranchX) && GetMeasureIndexFromBasicIndex(atBranchX) == GetMeasureIndexFromBasicIndex(attachTo))
        attachTo = atBranchX;

    CheckResult.AttachTo_NewValue = attachTo;
    CheckResult.AttachTo_bNeedCorrect = attachTo != anchor;
    // The single value keeps the beat measured under the first note, even where the eighth count
    // was taken from the closed measure instead. The comparison below and the rewritten line use
    // the eighth count.
    CheckResult.InitBeatPos_NewValue_Single = beatPos;
    CheckResult.InitBeatPos_NewValue_8th = eighths;
    CheckResult.InitBeatPos_bNeedCorrect = eighths != branch->SymbolRec.InitBeatPos_8thCount;
    CheckResult.InitMeter_NewValue = meter;
    CheckResult.InitMeter_bNeedCorrect = meter != branch->SymbolRec.InitMeter;
    // Nothing differs, so the check succeeds with an empty AItem.
    if (!CheckResult.NeedsCorrection())
        return true;

    TrecNvx4SectionItem_Attachments item;
    TQkRange range;
    if (BranchLine(*this, AAttachBranch, item, range)) {
        // The new place is written as an absolute location at the symbol's index, so anchor, meter
        // and starting beat are corrected in one rewrite of the line and cannot disagree.
        item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(attachTo);
        item.Branch.InitMeter = meter;
        item.Branch.InitBeatPos_8thCount = eighths;
        // The index of the branch names the line to change, and -1 stands where adding would give
        // a symbol to attach to. The result is not looked at: the findings in CheckResult count
        // even if no line was planned, so a caller tests AItem before using it.
        CanEditAttachBranch(setChange, -1, AAttachBranch, item, AItem);
    }
    return true;
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ChangeSubStyleToForceUse(int32_t AAttachBranch,
                                                                     bool NewValue_bForceUseSubStyle,
                                                                     TNvx4NoteSubStyle NewValue_SubStyleToForceUse,
                                                                     TrecNvx4ABCTextReplaceItem& AItem) const
{
    return RewriteBranchLine(*this, AAttachBranch, AItem, [&](TrecNvx4SymbolAttachBranchValue& ABranch, auto&) {
        // The switch and the style are written together, so the line cannot carry a new style
        // under an old switch.
        ABranch.bForceUseSubStyle = NewValue_bForceUseSubStyle;
        ABranch.SubStyleToForceUse = NewValue_SubStyleToForceUse;
    });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_ToggleSubStyleToForceUse_BetweenAutoAndZip(
    int32_t AAttachBranch, TrecNvx4ABCTextReplaceItem& AItem) const
{
    bool bForced = false;
    TNvx4NoteSubStyle style = nssNormal;
    if (!CanEditAttachBranch_GetSubStyleToForceUse(AAttachBranch, bForced, style)) {
        // The planner that would clear the item is not reached on this path.
        AItem.SetToInvalid();
        return false;
    }
    // What counts is whether a style is forced, not which one. A branch forced to a style other
    // than nssZip therefore goes back to automatic first, and the next toggle takes it to nssZip.
    return bForced ? CanEditAttachBranch_ChangeSubStyleToForceUse(AAttachBranch, false, nssNormal, AItem)
                   : CanEditAttachBranch_ChangeSubStyleToForceUse(AAttachBranch, true, nssZip, AItem);
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_SetOffsetCoefAndChangeSubStyleToForceUse(
    int32_t AAttachBranch, const TGPPointF& NewOffsetCoef, TNvx4NoteSubStyle NewSubStyleToForceUse,
    TrecNvx4ABCTextReplaceItem& AItem) const
{
    return RewriteBranchLine(*this, AAttachBranch, AItem,
                             [&](TrecNvx4SymbolAttachBranchValue& ABranch, TrecNvx4SectionItem_Attachments_Header& AHeader) {
                                 // The offset belongs to the header and the style to the branch.
                                 // Both go into one rewrite because two would each replace the
                                 // same line, and the second would bring back the old value of the
                                 // first.
                                 AHeader.OffsetCoef = NewOffsetCoef;
                                 ABranch.bForceUseSubStyle = true;
                                 ABranch.SubStyleToForceUse = NewSubStyleToForceUse;
                             });
}

bool TNvx4SimpleBuffer::CanEditAttachBranch_AdjustLengthAndPos(int32_t AAttachBranch, float LengthDelta_mm,
                                                               float PosDelta_mm,
                                                               TNvx4ABCTextReplaceItems& AItems) const
{
    // This planner empties the list before it fills it, so the list holds just this call's edits.
    // It may also switch auto-align off.
    if (!CanEditAttachBranch_AdjustAWCoef_All(AAttachBranch, LengthDelta_mm, AItems))
        return false;
    // Without a move the offset is not planned at all, so a plain change of length does not depend
    // on whether the branch can be moved.
    if (PosDelta_mm != 0) {
        TrecNvx4ABCTextReplaceItem move;
        if (!Attachments_CanChangeOffsetCoef(AAttachBranch, TGPPointF(ValueToDigitWidthCoef(PosDelta_mm), 0), move)) {
            // Width and position go together: when the move is refused, the width changes planned
            // above are dropped too, so the caller does not get half an edit.
            AItems.clear();
            return false;
        }
        ABCTextReplaceItems_Add(AItems, move);
    }
    return true;
}

// ===========================================================================
// Made from and made into melody
// ===========================================================================

void TNvx4SimpleBuffer::GetInitMeterAndInitBeatPosForAddAttachBranch_FromBasicIndex(
    int32_t ABasicIndex, TrecNvx4Meter& AInitMeter, int32_t& AInitBeatPos_8thCount) const
{
    // An invalid meter is how the caller learns that nothing was found; the 0 in the beat does not
    // tell, as it is also the start of a measure.
    AInitMeter.SetToInvalid();
    AInitBeatPos_8thCount = 0;
    const int32_t measure = Basic_IsNote(ABasicIndex) ? GetMeasureIndexFromBasicIndex(ABasicIndex) : -1;
    if (measure < 0)
        return;
    // The measure's final meter is taken, the one in force there. The starting beat follows as
    // eighths: 1.5 quarters give 3, and 0.25 quarters give 0.5, which becomes 0.
    AInitMeter = Measure_GetFinalMeter(measure);
    // The beat in quarters counted in eighths, halves to the even neighbour.
    AInitBeatPos_8thCount = static_cast<int32_t>(std::nearbyint(GetBeatPos(ABasicIndex) * 2));
}

void TNvx4SimpleBuffer::GetInitMeterAndInitBeatPosForAddAttachBranch(TrecNvx4Meter& AInitMeter,
                                                                     int32_t& AInitBeatPos_8thCount) const
{
    // With nothing highlighted the caret's position serves as the index, otherwise the highlighted
    // note. A highlight of something else leaves -1, which the call below turns into an invalid
    // meter and a beat of 0.
    int32_t index = -1;
    if (Highlight_IsEmpty())
        index = GetCaretEditPos();
    else if (Highlight_IsBasic() && Basic_IsNote(Highlight_GetBasicIndex()))
        index = Highlight_GetBasicIndex();
    GetInitMeterAndInitBeatPosForAddAttachBranch_FromBasicIndex(index, AInitMeter, AInitBeatPos_8thCount);
}

bool TNvx4SimpleBuffer::CanConvertRange_ToAttachBranch(
    const TQkRange& ABasicIndexRange, int32_t ASourceIndex, const TGPPointF& OffsetCoef, const TrecNvx4Meter& InitMeter,
    int32_t InitBeatPos_8thCount, TNvx4AttachmentsOcupyTypes Ocupy, bool bAutoAlign, bool bForceUseSubStyle,
    TNvx4NoteSubStyle SubStyleToForceUse, TGPColor Color, bool bAutoColor, bool bAddHidedAccompMarkerStart_AtStart,
    bool bAddHidedAccompMarkerEnd_AtEnd, bool bForceHideLevelToDisplayAll,
    TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The range says what is copied and ASourceIndex what the branch is attached to. They are
    // checked apart, and the source may also be a barline; nothing here asks that it lies within
    // the range.
    if (!ABasicIndexRange.IsValid() || !Basic_CheckIndex(ABasicIndexRange) ||
        !(Basic_IsNote(ASourceIndex) || Basic_IsBarline(ASourceIndex)))
        return false;
    TrecNvx4SectionItem_Attachments item;
    // The defaults come first, so a field without a parameter here keeps a defined value, and the
    // assignments below override the rest.
    item.SetToDefaultForBranch();
    item.Header.OffsetCoef = OffsetCoef;
    TrecNvx4SymbolAttachBranchValue& branch = item.Branch;
    branch.InitMeter = InitMeter;
    branch.InitBeatPos_8thCount = InitBeatPos_8thCount;
    branch.Ocupy = Ocupy;
    branch.bAutoAlign = bAutoAlign;
    branch.bForceUseSubStyle = bForceUseSubStyle;
    branch.SubStyleToForceUse = SubStyleToForceUse;
    branch.Color = Color;
    branch.bAutoColor = bAutoColor;

    QString voice = _ExtractClipBoardDataFromBasicIndexRange(ABasicIndexRange).ABCText_VoiceSection;
    voice.remove(u'\r');
    // This works on plain text and changes each hide level written this way in the copied voice.
    // It must come before the markers are added below, because they carry the same ending and have
    // to stay hidden.
    if (bForceHideLevelToDisplayAll)
        voice.replace(QStringLiteral(",None}"), QStringLiteral(",All}"));
    // The blanks around the marker keep it apart from the text that follows; the closing one below
    // is set off in the same way.
    if (bAddHidedAccompMarkerStart_AtStart)
        voice.prepend(QStringLiteral(" ({C:0,None} "));
    if (bAddHidedAccompMarkerEnd_AtEnd)
        voice.append(QStringLiteral(" ){C:0,None} "));
    // A branch keeps only so much text: a longer voice would lose symbols.
    if (!TrecNvx4SymbolAttachBranchValue::ABCTextFits(voice))
        return false;
    // The length was tested on the voice with both markers in it, so text that would just fit by
    // itself can be refused because of them.
    branch.SetABCText_Voice(voice);
    branch.SetABCText_Lyrics(QString());
    // The source index says where to attach, and -1 stands for the branch index because there is
    // no branch yet, the reverse of the call in AttachBranch_Check.
    return CanEditAttachBranch(setAdd, ASourceIndex, -1, item, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanConvertSelection_ToAttachBranch_Range(const TQkRange& ABasicIndexRange, float OffsetCoefY,
                                                                 TNvx4AttachmentsOcupyTypes Ocupy, bool bAutoAlign,
                                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanConvertLineRange_ToAttachBranch(ABasicIndexRange, OffsetCoefY, Ocupy, bAutoAlign, false, nssNormal,
                                              0xFF000000, true, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanConvertLineRange_ToAttachBranch(const TQkRange& ABasicIndexRange, float OffsetCoefY,
                                                           TNvx4AttachmentsOcupyTypes Ocupy, bool bAutoAlign,
                                                           bool bForceUseSubStyle, TNvx4NoteSubStyle SubStyleToForceUse,
                                                           TGPColor Color, bool bAutoColor,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The range must be valid before its indices are checked, and it must lie on one line of the
    // score.
    if (!ABasicIndexRange.IsValid() || !Basic_CheckIndex(ABasicIndexRange) ||
        !Line_IsAtSameLine_FromBasicIndexRange(ABasicIndexRange))
        return false;
    int32_t anchor = -1;
    // The loop ends at the first note: in a range with a barline at 10 and notes from 11 on, the
    // anchor is 11. The range itself is not shortened, so the barline is still copied.
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex() && anchor < 0; ++i)
        if (Basic_IsNote(i))
            anchor = i;
    // Meter and starting beat are read from a note, so a range with none is refused.
    if (anchor < 0)
        return false;
    TrecNvx4Meter meter;
    int32_t beat = 0;
    GetInitMeterAndInitBeatPosForAddAttachBranch_FromBasicIndex(anchor, meter, beat);
    // The three flags at the end are off: no hidden markers are added, and hide levels are copied
    // as they stand.
    return CanConvertRange_ToAttachBranch(ABasicIndexRange, anchor, TGPPointF(0, OffsetCoefY), meter, beat, Ocupy,
                                          bAutoAlign, bForceUseSubStyle, SubStyleToForceUse, Color, bAutoColor, false,
                                          false, false, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanHideAndAddAttachBranch(int32_t ANote, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ANote));
    if (!note || !note->IsChord())
        return false;
    TrecNvx4ABCTextReplaceItem hide;
    TrecNvx4ABCTextReplaceItem branch;
    // Half the note's height is turned into digit heights and then lessened by half a digit
    // height. A chord four digit heights tall gives 2 - 0.5 = 1.5.
    const float offsetY = ValueToDigitHeightCoef(note->GetBounds().Height / 2) - 0.5f;
    // Both plans read the model as it is now. The branch therefore copies the chord with its
    // present hide level and not the one the first replacement gives it.
    if (!CanChangeHideLevel(ANote, shlAll, hide) ||
        !CanConvertSelection_ToAttachBranch_Range(TQkRange::Create(ANote, 1), offsetY, {atotUp, atotDown}, false,
                                                  branch))
        return false;
    // The list is filled after both succeeded, so the chord is not hidden without its branch being
    // made. Both replacements count in the text before either is applied.
    TextReplaceItems = {hide, branch};
    return true;
}

bool TNvx4SimpleBuffer::CanHideAndAddAttachBranch_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                            TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    if (!Highlight_IsBasic() || !CanHideAndAddAttachBranch(Highlight_GetBasicIndex(), TextReplaceItems))
        return false;
    // The highlight is changed just on success; after a refusal it is what the caller passed in.
    NewHighlight.Clear();
    return true;
}

bool TNvx4SimpleBuffer::CanConvertAttachBranchToMelody(int32_t ABranch, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetSymbol(ABranch));
    // The count is one past the last index, so this asks for the place behind the last symbol of
    // the main voice. Without a branch the answer is -1, which also keeps the code below from
    // using a null pointer.
    const int32_t at = branch ? GetABCTextInsertPosFromBasicIndex(Basic_GetCount()) : -1;
    if (at < 0)
        return false;
    // A range of length 0 replaces nothing, so the text is inserted. The branch's own line is not
    // part of the plan: the branch stays where it is and its voice is copied.
    TextReplaceItem.Initialize(TQkRange::Create(at, 0),
                               QStringLiteral(" $ ") + branch->GetABCText() + QStringLiteral(" $ $ "));
    return true;
}

bool TNvx4SimpleBuffer::CanConvertAttachBranchToMelodyOfSecondVerse(int32_t AAttachBranch,
                                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Attach_GetSymbol(AAttachBranch));
    const int32_t line = branch ? GetLineIndexFromAttachIndex(AAttachBranch) : -1;
    // Verses count from 0, so 1 is the second verse. The line must already have lyrics there,
    // since the melody is placed by moving that verse and the later ones down.
    if (line < 0 || Lyric_GetFirstLyric(line, 1) < 0)
        return false;
    // Measured on a copy: the squeezed bounds force the style on the record.
    TrecNvx4SymbolAttachBranch squeezed(branch->SymbolRec);
    const TGPRectF bounds = squeezed.GetBoundsOfAfterZip();
    const float vert = LineInfoArray_Get_VertOffset(line, 0);
    const TrecNvx4DocOptions& options = GetDocOptions();
    // The position is counted from the line's own offset. With a lyric spacing of 2, an offset of
    // 10 and squeezed bounds 6 high it is 2 + 10 + 0.5 + 6 = 18.5. The planner below wants the
    // distance from the line in lyric lines: with a total spacing of 5 that is 8.5 / 5 = 1.7.
    const float pos = options.GetLyricTextLineSpacing() + vert + 0.5f + bounds.Height;
    if (!CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto(
            line, 1, (pos - vert) / options.GetLyricTextLineTotalSpacing(), TextReplaceItems))
        return false;
    // The present offset is the starting point so that X is kept. Y is set so that the bottom of
    // the squeezed bounds comes to the computed position: a bottom at 1.5 and a position of 18.5
    // give 17, converted to digit heights.
    TGPPointF offset = Attach_GetOffsetCoef(AAttachBranch);
    offset.Y = ValueToDigitHeightCoef(pos - bounds.GetBottom());
    TrecNvx4ABCTextReplaceItem place;
    // The style is forced to nssZip in the same rewrite, because the offset was measured on the
    // squeezed bounds and would not fit the branch in another style.
    if (!CanEditAttachBranch_SetOffsetCoefAndChangeSubStyleToForceUse(AAttachBranch, offset, nssZip, place)) {
        // The lyric moves are already in the list; without the branch to fill the space they are
        // dropped.
        TextReplaceItems.clear();
        return false;
    }
    ABCTextReplaceItems_Add(TextReplaceItems, place);
    return true;
}

bool TNvx4SimpleBuffer::CanConvertAttachBranchToMelodyOfSecondVerse_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                              TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    // The highlight type is tested before its attach index is read. As in the chord version, the
    // highlight is cleared just after the plan succeeded.
    if (!Highlight_IsAttachBranch() ||
        !CanConvertAttachBranchToMelodyOfSecondVerse(Highlight_GetAttachIndex(), TextReplaceItems))
        return false;
    NewHighlight.Clear();
    return true;
}
