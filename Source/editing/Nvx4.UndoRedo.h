#pragma once
// Undo and redo by whole-document snapshots. After every applied edit the
// editor pushes the compiled text with the selection, the highlight and the
// in-symbol editing state; undo and redo move back and forth inside a ring
// of fixed capacity and hand the snapshot to restore to the owner's
// handler. The snapshot of the state shown is always stored, so a ring
// holding n snapshots allows n - 1 undo steps. A new snapshot drops every
// snapshot after the one shown (no redo after a new edit).

#include "Nvx4.Basic.Common.h"
#include "Nvx4.Buffer.SimpleBuffer.Records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// One snapshot of the document and its editing state.
struct TrecNvx4UndoRedoItem {
    QString ABCText;
    TrecNvx4Selection Selection;
    TrecNvx4Highlight Highlight;
    TrecNvx4WithinSymbolEditStatusInfo WithinSymbolEditStatusInfo;

    // Copies the four values.
    void Initialize(const QString& AABCText, const TrecNvx4Selection& ASelection, const TrecNvx4Highlight& AHighlight,
                    const TrecNvx4WithinSymbolEditStatusInfo& AWithinSymbolEditStatusInfo);
};

class TNvx4UndoRedoBuffer;
// Receives the snapshot to restore (valid during the call only).
using TNvx4UndoRedoEventHandler =
    std::function<void(TNvx4UndoRedoBuffer& Sender, const TrecNvx4UndoRedoItem* APUndoRedoItem)>;

class TNvx4UndoRedoBuffer {
public:
    // A ring of AMaxUndo slots (at least 1), empty.
    TNvx4UndoRedoBuffer(int32_t AMaxUndo, TNvx4UndoRedoEventHandler AUndoRedoEventHandler);

    // Empties the ring (the slots keep their texts until overwritten).
    void Clear();
    // Stores a snapshot as the newest, after dropping those after the one
    // shown; a full ring loses its oldest.
    void PutItem(const TrecNvx4UndoRedoItem* APItem);
    // Hands the snapshot one step back (forward) to the handler; nothing
    // when it cannot or no handler is set.
    void Undo();
    void Redo();

    int32_t GetCount() const;
    bool GetIsEmpty() const { return GetCount() == 0; }
    bool GetIsFull() const { return GetCount() >= FMaxUndo; }
    bool GetCanUndo() const { return FUndoRedoOffset + 1 < GetCount(); }
    bool GetCanRedo() const { return FUndoRedoOffset > 0; }
    int32_t GetMaxUndo() const { return FMaxUndo; }

private:
    // The slot index wrapped into 0 .. FMaxUndo - 1.
    int32_t Wrap(int32_t ASlot) const;
    void Raise(const TrecNvx4UndoRedoItem& AItem);

    int32_t FMaxUndo;
    int32_t FHead = 0;
    int32_t FTail = -1;
    int32_t FUndoRedoOffset = 0;
    std::vector<TrecNvx4UndoRedoItem> FBuf;
    TNvx4UndoRedoEventHandler FUndoRedoEventHandler;
};
