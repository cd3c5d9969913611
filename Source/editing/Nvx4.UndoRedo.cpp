/*
 * Keeps document snapshots in a ring of FMaxUndo slots. FHead is the next slot to write, FTail the
 * oldest snapshot or -1 when empty, and FUndoRedoOffset how many steps the user has gone back.
 * PutItem stores a state, while Undo and Redo move the offset and pass the chosen snapshot to the
 * handler.
 */
#include "Nvx4.UndoRedo.h"

#include <algorithm>

void TrecNvx4UndoRedoItem::Initialize(const QString& AABCText, const TrecNvx4Selection& ASelection,
                                      const TrecNvx4Highlight& AHighlight,
                                      const TrecNvx4WithinSymbolEditStatusInfo& AWithinSymbolEditStatusInfo)
{
    ABCText = AABCText;
    Selection = ASelection;
    Highlight = AHighlight;
    WithinSymbolEditStatusInfo = AWithinSymbolEditStatusInfo;
}

TNvx4UndoRedoBuffer::TNvx4UndoRedoBuffer(int32_t AMaxUndo, TNvx4UndoRedoEventHandler AUndoRedoEventHandler)
    : FMaxUndo(std::max<int32_t>(AMaxUndo, 1)),
      FBuf(static_cast<size_t>(FMaxUndo)),
      FUndoRedoEventHandler(std::move(AUndoRedoEventHandler))
{
    Clear();
}

void TNvx4UndoRedoBuffer::Clear()
{
    FHead = 0;
    FTail = -1;
    FUndoRedoOffset = 0;
}

int32_t TNvx4UndoRedoBuffer::GetCount() const
{
    if (FTail < 0)
        return 0;
    if (FTail < FHead)
        return FHead - FTail;
    // FHead equal to FTail means full here, as empty has already returned. With 5 slots, head 2
    // and tail 4 the count is 3.
    return FHead + FMaxUndo - FTail;
}

int32_t TNvx4UndoRedoBuffer::Wrap(int32_t ASlot) const
{
    const int32_t slot = ASlot % FMaxUndo;
    // In C++ -1 % 5 is -1, which becomes slot 4.
    return slot < 0 ? slot + FMaxUndo : slot;
}

void TNvx4UndoRedoBuffer::PutItem(const TrecNvx4UndoRedoItem* APItem)
{
    if (!APItem)
        return;
    const bool bWasEmpty = GetIsEmpty();
    // Stepping back over the undone snapshots discards the redo states: head 4 with offset 2
    // writes slot 2.
    FHead = Wrap(FHead - FUndoRedoOffset);
    FBuf[static_cast<size_t>(FHead)] = *APItem;
    if (bWasEmpty) {
        FTail = FHead;
        FHead = Wrap(FHead + 1);
    } else if (FTail == FHead) {
        // The slot just written held the oldest snapshot.
        FHead = Wrap(FHead + 1);
        FTail = Wrap(FTail + 1);
    } else {
        FHead = Wrap(FHead + 1);
    }
    FUndoRedoOffset = 0;
}

void TNvx4UndoRedoBuffer::Undo()
{
    if (!GetCanUndo() || !FUndoRedoEventHandler)
        return;
    // FHead - 1 holds the current state, so the one before it is at FHead - 2.
    const int32_t slot = Wrap(FHead - 2 - FUndoRedoOffset);
    ++FUndoRedoOffset;
    Raise(FBuf[static_cast<size_t>(slot)]);
}

void TNvx4UndoRedoBuffer::Redo()
{
    if (!GetCanRedo() || !FUndoRedoEventHandler)
        return;
    const int32_t slot = Wrap(FHead - FUndoRedoOffset);
    // Changed before Raise, because a handler that pushes or clears works with the offset.
    --FUndoRedoOffset;
    Raise(FBuf[static_cast<size_t>(slot)]);
}

void TNvx4UndoRedoBuffer::Raise(const TrecNvx4UndoRedoItem& AItem)
{
    // A copy: the handler may push or clear while it restores.
    const TrecNvx4UndoRedoItem item = AItem;
    FUndoRedoEventHandler(*this, &item);
}
