// The highlight: the one symbol singled out besides the caret (a basic, an
// attached or a page symbol), kept as indexes in the editing session
// and shown by the highlighted flag of exactly that symbol; its kind
// questions, its keyboard steps, the last non-empty highlight that the
// session keeps across models, and the check standard mode runs before a
// redraw. Also the
// in-symbol editing of a highlighted attached branch or note with right
// lines: whether it still matches the highlight, its cursor moves and where
// the cursor is drawn.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Symbol.AttachBranch.h"

#include <algorithm>

namespace {

// Accepts null, so callers can pass the outcome of a lookup that found no symbol.
void SetFlag(TNvx4Symbol* ASymbol, bool AValue)
{
    if (ASymbol)
        ASymbol->SetHighlighted(AValue);
}

// The edit positions of an attached branch and the page X of its cursor
// after position APos (its left edge for -1). A branch compiles its voice
// when first asked, which changes no fact of the model; a symbol of
// another kind has no position.
TNvx4SymbolAttachBranch* AsBranch(const TNvx4Symbol& ASymbol)
{
    return Symbol_As<TNvx4SymbolAttachBranch>(const_cast<TNvx4Symbol*>(&ASymbol));
}

// The 0 for other kinds of symbol is what makes the Next and Prev steps refuse to move.
int32_t Branch_GetEditPosCount(const TNvx4Symbol& ABranch)
{
    TNvx4SymbolAttachBranch* branch = AsBranch(ABranch);
    return branch ? branch->GetBasicSymbolCount_WithRightline() : 0;
}

// A symbol that is not a branch gets the left edge of its bounds, whatever APos is.
float Branch_GetCursorX(const TNvx4Symbol& ABranch, int32_t APos)
{
    TNvx4SymbolAttachBranch* branch = AsBranch(ABranch);
    return branch ? branch->GetCursorX_FromEditPos(APos) : ABranch.GetBoundsWithPos().X;
}

} // namespace

// ===========================================================================
// Setting and clearing
// ===========================================================================

void TNvx4SimpleBuffer::Highlight_Set(const TrecNvx4Highlight& AHighlight)
{
    // Stores the highlight without checking its index, unlike the three setters below. The old
    // indexes are overwritten before their symbol's flag is taken back, which is why the full
    // sweep in Highlight_Update has to follow. The last non-empty record takes the new highlight
    // at once.
    InternalStatus.Highlight = AHighlight;
    Highlight_Update();
    LastNonEmtpyHighlight_Update(AHighlight);
}

// Basic_CheckIndex is evaluated before the old highlight is cleared. An invalid index leaves
// nothing highlighted, not the previous symbol.
void TNvx4SimpleBuffer::Highlight_SetToBasic(int32_t ABasicIndex)
{
    Highlight_SetToChecked(TrecNvx4Highlight::CreateBasic(ABasicIndex), Basic_CheckIndex(ABasicIndex));
}

void TNvx4SimpleBuffer::Highlight_SetToAttach(int32_t AAttachIndex)
{
    Highlight_SetToChecked(TrecNvx4Highlight::CreateAttach(AAttachIndex), Attach_CheckIndex(AAttachIndex));
}

void TNvx4SimpleBuffer::Highlight_SetToPage(int32_t APageSymbolIndex)
{
    Highlight_SetToChecked(TrecNvx4Highlight::CreatePage(APageSymbolIndex), PageBuffer_CheckIndex(APageSymbolIndex));
}

// Common path of the three setters. Clearing first records the outgoing highlight as the last
// non-empty one; the new one is recorded when it is cleared in turn. Going from basic 3 to basic 7
// therefore leaves 3 in the record for now.
void TNvx4SimpleBuffer::Highlight_SetToChecked(const TrecNvx4Highlight& AHighlight, bool bNamesASymbol)
{
    Highlight_Clear();
    if (!bNamesASymbol)
        return;
    InternalStatus.Highlight = AHighlight;
    Highlight_Update();
}

// Chooses the setter by the kind of buffer the index belongs to; an index of no kind clears the
// highlight.
void TNvx4SimpleBuffer::Highlight_SetFromSymbolBufferIndex(const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex)
{
    if (ASymbolBufferIndex.IsBasic())
        Highlight_SetToBasic(ASymbolBufferIndex.BufferInex);
    else if (ASymbolBufferIndex.IsAttach())
        Highlight_SetToAttach(ASymbolBufferIndex.BufferInex);
    else if (ASymbolBufferIndex.IsPage())
        Highlight_SetToPage(ASymbolBufferIndex.BufferInex);
    else
        Highlight_Clear();
}

// The record must be taken first, because the three calls after it set the indexes to -1.
void TNvx4SimpleBuffer::Highlight_Clear()
{
    LastNonEmtpyHighlight_Update(InternalStatus.Highlight);
    Highlight_Clear_Basic();
    Highlight_Clear_Attach();
    Highlight_Clear_Page();
}

// The flag goes before the index, since the index is the only way to find the symbol again.
void TNvx4SimpleBuffer::Highlight_Clear_Basic()
{
    SetFlag(Basic_GetWritableSymbol(InternalStatus.Highlight.BasicIndex), false);
    InternalStatus.Highlight.BasicIndex = -1;
}

void TNvx4SimpleBuffer::Highlight_Clear_Attach()
{
    SetFlag(Attach_GetWritableSymbol(InternalStatus.Highlight.AttachIndex), false);
    InternalStatus.Highlight.AttachIndex = -1;
}

void TNvx4SimpleBuffer::Highlight_Clear_Page()
{
    // The page buffer is subscripted directly here, so the index is checked first; -1 would read
    // outside the buffer.
    const int32_t index = InternalStatus.Highlight.PageSymbolIndex;
    if (PageBuffer_CheckIndex(index))
        SetFlag(Store().PageBuffer[index].get(), false);
    InternalStatus.Highlight.PageSymbolIndex = -1;
}

// Rebuilds the flags from the indexes: every symbol in the three buffers is switched off, then the
// highlighted one on. This also removes flags left by an index that was overwritten, at the price
// of a pass over the whole score.
void TNvx4SimpleBuffer::Highlight_Update()
{
    for (const PNvx4Symbol& symbol : Store().BasicBuffer)
        SetFlag(symbol.get(), false);
    for (const TrecNvx4AttachBufferItem& item : Store().AttachBuffer)
        SetFlag(item.Symbol.get(), false);
    for (const PNvx4Symbol& symbol : Store().PageBuffer)
        SetFlag(symbol.get(), false);
    // With an empty highlight the lookup gives null and all flags stay off.
    SetFlag(Highlight_GetSymbol(), true);
}

// ===========================================================================
// Queries
// ===========================================================================

bool TNvx4SimpleBuffer::Highlight_IsAttach() const
{
    // Asks the symbol itself rather than the stored index, so an index without a symbol behind it
    // answers false.
    const TNvx4Symbol* symbol = Highlight_GetSymbol();
    return symbol && symbol->IsAttach();
}

bool TNvx4SimpleBuffer::Highlight_IsAttachments() const
{
    const TNvx4Symbol* symbol = Highlight_GetSymbol();
    return symbol && symbol->IsAttachments();
}

// Forwards to the writable overload so that both share one lookup.
const TNvx4Symbol* TNvx4SimpleBuffer::Highlight_GetSymbol() const
{
    return const_cast<TNvx4SimpleBuffer*>(this)->Highlight_GetSymbol();
}

// Tests the kinds in the order basic, attached, page, and returns null when none applies. The page
// index is checked here because that buffer is subscripted directly.
TNvx4Symbol* TNvx4SimpleBuffer::Highlight_GetSymbol()
{
    const TrecNvx4Highlight& highlight = InternalStatus.Highlight;
    if (highlight.IsBasic())
        return Basic_GetWritableSymbol(highlight.BasicIndex);
    if (highlight.IsAttach())
        return Attach_GetWritableSymbol(highlight.AttachIndex);
    if (highlight.IsPage() && PageBuffer_CheckIndex(highlight.PageSymbolIndex))
        return Store().PageBuffer[highlight.PageSymbolIndex].get();
    return nullptr;
}

TNvx4SymbolType TNvx4SimpleBuffer::Highlight_GetSymbolType() const
{
    const TNvx4Symbol* symbol = Highlight_GetSymbol();
    return symbol ? symbol->GetSymbolType() : sbstNone;
}

// Gives -1 when another kind or nothing is highlighted, so callers can pass the result straight to
// an index check.
int32_t TNvx4SimpleBuffer::Highlight_GetBasicIndex() const
{
    return InternalStatus.Highlight.IsBasic() ? InternalStatus.Highlight.BasicIndex : -1;
}

int32_t TNvx4SimpleBuffer::Highlight_GetAttachIndex() const
{
    return InternalStatus.Highlight.IsAttach() ? InternalStatus.Highlight.AttachIndex : -1;
}

// Finds the place in the basic buffer the highlight belongs to: its own index, or that of the
// symbol an attached one hangs on. Page symbols have none and give -1.
int32_t TNvx4SimpleBuffer::GetBasicIndexOfHighlight() const
{
    if (InternalStatus.Highlight.IsBasic())
        return InternalStatus.Highlight.BasicIndex;
    if (InternalStatus.Highlight.IsAttach())
        return Attach_GetBasicIndex(InternalStatus.Highlight.AttachIndex);
    return -1;
}

// Just builds the value; the session's highlight is unchanged until the caller sets it.
TrecNvx4Highlight TNvx4SimpleBuffer::GetNewHighlightForAddAttachments() const
{
    return TrecNvx4Highlight::CreateAttach(Attach_GetNewPosForAddAttachments());
}

TrecNvx4Highlight TNvx4SimpleBuffer::GetNewHighlightForAddPageSymbol() const
{
    return TrecNvx4Highlight::CreatePage(PageBuffer_GetNewPosForAddSymbol());
}

// AIsKind is a member function pointer taking an attach index. The left operand keeps it from
// being called when no attached symbol is highlighted.
bool TNvx4SimpleBuffer::Highlight_IsAttachOf(bool (TNvx4SimpleBuffer::*AIsKind)(int32_t) const) const
{
    return Highlight_IsAttach() && (this->*AIsKind)(Highlight_GetAttachIndex());
}

// ===========================================================================
// Stepping and checking
// ===========================================================================

bool TNvx4SimpleBuffer::CanMoveHighlight_BasicSymbol(TNvx4MoveDirection MoveDirection,
                                                     TrecNvx4Highlight& NewHighlight) const
{
    // Any highlight that is not basic yields -1 here and is refused by the index check. When the
    // method returns false, NewHighlight is left as the caller had it.
    const int32_t index = Highlight_GetBasicIndex();
    if (!Basic_CheckIndex(index))
        return false;
    // Steps stop at both ends of the buffer instead of wrapping round.
    if (MoveDirection == mdLeft && index > 0) {
        NewHighlight = TrecNvx4Highlight::CreateBasic(index - 1);
        return true;
    }
    if (MoveDirection == mdRight && index < Basic_GetLast()) {
        NewHighlight = TrecNvx4Highlight::CreateBasic(index + 1);
        return true;
    }
    return false;
}

// Proposes the next highlight without setting it. If basic symbol 4 carries attached symbols 7 and
// 9, forward steps go 4, 7, 9, 4 and backward steps 4, 9, 7, 4.
bool TNvx4SimpleBuffer::CanToggleHighlight_BasicAndAttach(bool bBackward, TrecNvx4Highlight& NewHighlight) const
{
    // With nothing highlighted the recorded highlight is proposed. The answer is true even when
    // nothing was recorded, and NewHighlight is then the default one.
    if (Highlight_IsEmpty()) {
        NewHighlight = LastNonEmtpyHighlight_Get();
        return true;
    }
    // From here on a false result leaves the current highlight in NewHighlight.
    NewHighlight = InternalStatus.Highlight;
    if (Highlight_IsBasic()) {
        const std::vector<int32_t> attached = GetAttachIndexArray(Highlight_GetBasicIndex());
        if (attached.empty())
            return false;
        // Entering from the basic symbol starts at the end that suits the direction, the last
        // attached symbol when going backward.
        NewHighlight = TrecNvx4Highlight::CreateAttach(bBackward ? attached.back() : attached.front());
        return true;
    }
    if (!Highlight_IsAttach())
        return false;
    // The symbol it hangs on and everything hung there form one cycle.
    const int32_t basic = Attach_GetBasicIndex(Highlight_GetAttachIndex());
    const std::vector<int32_t> attached = GetAttachIndexArray(basic);
    if (attached.empty())
        return false;
    // Beat drawings are stepped through one after another across the score.
    TrecBeatDrawingData beats;
    // The search starts at the neighbouring basic symbol in the chosen direction. If it finds
    // none, the ordinary cycle below takes over. The call needs beats as an output, but its
    // contents are not used here.
    if (Attach_IsAttachText_BeatDrawing(Highlight_GetAttachIndex(), beats)) {
        const int32_t next = FindBeatDrawingSymbol(bBackward ? basic - 1 : basic + 1, bBackward);
        if (next >= 0) {
            NewHighlight = TrecNvx4Highlight::CreateAttach(next);
            return true;
        }
    }
    const auto at = std::find(attached.begin(), attached.end(), Highlight_GetAttachIndex());
    if (at == attached.end())
        return false;
    // The cycle returns to the basic symbol from the first attached one going backward and from
    // the last going forward. Settling this first keeps the prev and next below from stepping
    // outside the list.
    const bool bBackToBasic = bBackward ? at == attached.begin() : std::next(at) == attached.end();
    if (bBackToBasic)
        NewHighlight = TrecNvx4Highlight::CreateBasic(basic);
    else
        NewHighlight = TrecNvx4Highlight::CreateAttach(bBackward ? *std::prev(at) : *std::next(at));
    return true;
}

// Steps forward only and wraps within one page: with symbols 2 and 5 the order is 2, 5, 2. A page
// with a single symbol proposes that same symbol and still returns true.
bool TNvx4SimpleBuffer::CanToggleHighlight_PageSymbol(TrecNvx4Highlight& NewHighlight) const
{
    NewHighlight = InternalStatus.Highlight;
    if (Highlight_IsEmpty()) {
        // The page chosen in page mode wins; a negative value there means falling back to the page
        // of the caret.
        const int32_t page = InternalStatus.CurrPageIndexForPageMode >= 0 ? InternalStatus.CurrPageIndexForPageMode
                                                                         : GetPageIndexOfCaret();
        const std::vector<int32_t> symbols = PageBuffer_GetAllPageSymbolsAtPage(page);
        if (symbols.empty())
            return false;
        NewHighlight = TrecNvx4Highlight::CreatePage(symbols.front());
        return true;
    }
    if (!Highlight_IsPage())
        return false;
    const int32_t current = Highlight_GetPageSymbolIndex();
    // The list comes from the highlighted symbol's own page, not from the caret's, so the cycle
    // does not leave that page.
    const std::vector<int32_t> symbols = PageBuffer_GetAllPageSymbolsAtPage(PageBuffer_GetPageIndex(current));
    const auto at = std::find(symbols.begin(), symbols.end(), current);
    if (at == symbols.end())
        return false;
    NewHighlight = TrecNvx4Highlight::CreatePage(std::next(at) == symbols.end() ? symbols.front() : *std::next(at));
    return true;
}

// Rebuilds a highlight from the recorded index and its kind. A negative index gives the default
// highlight.
TrecNvx4Highlight TNvx4SimpleBuffer::LastNonEmtpyHighlight_Get() const
{
    const TrecNvx4LastNonEmptyHighlight& last = InternalStatus.LastNonEmptyHighlight;
    TrecNvx4Highlight highlight;
    if (last.Index >= 0)
        highlight = last.bAttach ? TrecNvx4Highlight::CreateAttach(last.Index) : TrecNvx4Highlight::CreateBasic(last.Index);
    return highlight;
}

// An empty or page highlight changes nothing. That lets Highlight_Clear run twice in a row without
// losing the record.
void TNvx4SimpleBuffer::LastNonEmtpyHighlight_Update(const TrecNvx4Highlight& AHighlight)
{
    if (AHighlight.IsBasic())
        InternalStatus.LastNonEmptyHighlight = {AHighlight.BasicIndex, false};
    else if (AHighlight.IsAttach())
        InternalStatus.LastNonEmptyHighlight = {AHighlight.AttachIndex, true};
}

// true when a symbol is highlighted, or when nothing is selected and the
// score view shows no caret; false while in-symbol editing is on. So in
// standard mode a highlight lasts to the next redraw only while in-symbol
// editing keeps it.
bool TNvx4SimpleBuffer::CheckCaretAndHighlight(bool bCorrect, bool bViewCaretIsOff)
{
    // In-symbol editing depends on the highlight, so it is neither reported nor cleared while
    // editing is on.
    if (WithinSymbolEdit_GetEnable())
        return false;
    // Computed before the clearing, so the caller learns what was found rather than what is left.
    const bool bResult = !Highlight_IsEmpty() || (Selection_IsEmpty() && bViewCaretIsOff);
    if (bCorrect && bResult)
        Highlight_Clear();
    return bResult;
}

// ===========================================================================
// In-symbol editing
// ===========================================================================

bool TNvx4SimpleBuffer::WithinSymbolEdit_IsValid() const
{
    // The editing status and the highlight are stored separately and can drift apart, so editing
    // counts as valid only while both name the same symbol.
    const TrecNvx4WithinSymbolEditStatusInfo& info = InternalStatus.WithinSymbolEditStatusInfo;
    if (!info.bEnable || Highlight_IsEmpty())
        return false;
    if (info.IsBranch())
        return Highlight_IsAttachBranch() && Highlight_GetAttachIndex() == info.BufferIndex_Branch;
    // The order of the operands matters: the symbol is dereferenced last, after the highlight is
    // known to be a note at this very index. A note that has lost its right lines ends the
    // validity.
    if (info.IsNote())
        return Highlight_IsNote() && Highlight_GetBasicIndex() == info.BufferIndex_NoteWithRighline &&
               Basic_GetSymbol(info.BufferIndex_NoteWithRighline)->WithRightline();
    return false;
}

// Returns null as soon as the status no longer fits the highlight, so callers get both checks with
// one null test.
const TNvx4Symbol* TNvx4SimpleBuffer::WithinSymbolEdit_GetSymbol() const
{
    return WithinSymbolEdit_IsValid() ? Highlight_GetSymbol() : nullptr;
}

bool TNvx4SimpleBuffer::WithinSymbolEdit_Disable()
{
    InternalStatus.WithinSymbolEditStatusInfo.SetToDefault();
    // The symbol is reached through the highlight, so its status must be reset before the
    // highlight is emptied below. That emptying bypasses Highlight_Clear and leaves the last
    // non-empty record as it is.
    if (TNvx4Symbol* symbol = Highlight_GetSymbol())
        symbol->bWithinSymbolEditStatus = false;
    InternalStatus.Highlight.Clear();
    return true;
}

// The model build calls this last, the editing window after every in-branch
// edit and every undo step.
void TNvx4SimpleBuffer::WithinSymbolEdit_UpdataSymbolStatus(bool Value)
{
    // Writes to whichever symbol is highlighted, without asking whether the editing status matches
    // it.
    if (TNvx4Symbol* symbol = Highlight_GetSymbol())
        symbol->bWithinSymbolEditStatus = Value;
}

// Stores the position unchecked; keeping it in range is up to the caller. -1 stands before the
// first position, and count - 1 is the last one.
bool TNvx4SimpleBuffer::WithinSymbolEdit_MovePos(int32_t ANewEditPos)
{
    InternalStatus.WithinSymbolEditStatusInfo.WithinSymbolPos_Branch = ANewEditPos;
    return true;
}

// Gives 0 for a note being edited and for a status that no longer matches the highlight.
int32_t TNvx4SimpleBuffer::WithinSymbolEdit_GetBranchEditPosCount() const
{
    const TNvx4Symbol* branch = WithinSymbolEdit_GetSymbol();
    return branch && WithinSymbolEdit_IsBranch() ? Branch_GetEditPosCount(*branch) : 0;
}

// With 5 positions, -1 goes to 0, 3 to 4, and 4 stays at 4. Any negative position counts as the
// start.
int32_t TNvx4SimpleBuffer::WithinSymbolEdit_NextPos(int32_t APos, int32_t ACount)
{
    const int32_t next = APos < 0 ? 0 : APos + 1;
    return std::clamp(next, -1, ACount - 1);
}

int32_t TNvx4SimpleBuffer::WithinSymbolEdit_PrevPos(int32_t APos, int32_t ACount)
{
    // A position beyond the end is treated as the last one. With 5 positions, 9 goes to 3 just as
    // 4 does, and 0 goes to -1.
    const int32_t prev = APos > ACount - 1 ? ACount - 2 : APos - 1;
    // std::clamp requires the upper bound not to be below the lower one; the max keeps that true
    // even for a negative count.
    return std::clamp(prev, -1, std::max(ACount - 1, -1));
}

// Shared path of the four cursor moves: checks the state, fetches the count and lets AStep compute
// the new position. True means the step was carried out, even if the cursor was already at the end
// and did not move.
bool TNvx4SimpleBuffer::WithinSymbolEdit_StepPos(int32_t (*AStep)(int32_t, int32_t), bool bNeedPositions)
{
    const TrecNvx4WithinSymbolEditStatusInfo& info = InternalStatus.WithinSymbolEditStatusInfo;
    // Only the branch position is moved here, so editing a note is refused.
    if (!info.bEnable || !info.IsBranch() || !WithinSymbolEdit_GetSymbol())
        return false;
    const int32_t count = WithinSymbolEdit_GetBranchEditPosCount();
    if (bNeedPositions && count <= 0)
        return false;
    return WithinSymbolEdit_MovePos(AStep(info.WithinSymbolPos_Branch, count));
}

// Passes false, so the cursor can be put at the start even in a branch without positions.
bool TNvx4SimpleBuffer::WithinSymbolEdit_MovePos_Home()
{
    return WithinSymbolEdit_StepPos([](int32_t, int32_t) { return -1; }, false);
}

// In a branch without positions this gives 0 - 1 = -1, the same place as Home.
bool TNvx4SimpleBuffer::WithinSymbolEdit_MovePos_End()
{
    return WithinSymbolEdit_StepPos([](int32_t, int32_t ACount) { return ACount - 1; }, false);
}

bool TNvx4SimpleBuffer::WithinSymbolEdit_MovePos_Next() { return WithinSymbolEdit_StepPos(WithinSymbolEdit_NextPos, true); }

bool TNvx4SimpleBuffer::WithinSymbolEdit_MovePos_Prev() { return WithinSymbolEdit_StepPos(WithinSymbolEdit_PrevPos, true); }

// The branch's bounds in device pixels grown by 5 on every side; the cursor
// one pixel wide, 2 pixels left of the branch's left edge before its first
// position and 2 pixels right of its position otherwise.
QRect TNvx4SimpleBuffer::WithinSymbolEdit_GetCursorRect_View(const TrecNvx4ViewContext& AView) const
{
    const TrecNvx4WithinSymbolEditStatusInfo& info = InternalStatus.WithinSymbolEditStatusInfo;
    const TNvx4Symbol* branch = WithinSymbolEdit_GetSymbol();
    // An empty rectangle is the answer whenever there is no cursor to show.
    if (!branch || !info.IsBranch() || !AView.Geometry)
        return QRect();
    // The stored index can be used directly, since the valid status above has matched it with the
    // highlight.
    const TrecNvx4RectAtPage bounds = Attach_GetSymbolBounds_RectAtPage(info.BufferIndex_Branch);
    if (bounds.PageIndex < 0)
        return QRect();
    const auto toDevice = [&AView](const TrecNvx4RectAtPage& ARect) {
        return AView.Geometry->PageRectToDeviceRect(ARect).ToQRect();
    };
    // The margin is added after the conversion, so it stays 5 device pixels at any zoom.
    const QRect symbolRect = toDevice(bounds).adjusted(-5, -5, 5, 5);
    const int32_t pos = info.WithinSymbolPos_Branch;
    TrecNvx4RectAtPage cursorAt;
    // Only the left edge of this small rectangle is used. Sending it through the same conversion
    // as the bounds puts both in the same device coordinates.
    cursorAt.Initialize(bounds.PageIndex, TGPRectF(Branch_GetCursorX(*branch, pos), bounds.Rect.Y, 1, 1));
    // If the branch starts at device pixel 100, the cursor before the first position is at 98; a
    // position that ends at 120 puts it at 122.
    const int32_t x = toDevice(cursorAt).left() + (pos < 0 ? -2 : 2);
    // A QRect built from two points includes both corners, so equal x values give a width of one
    // pixel.
    return QRect(QPoint(x, symbolRect.top()), QPoint(x, symbolRect.bottom()));
}
