#pragma once
// The records of a left-button drag in the score view: what was pressed
// and where, what the drag has become (a rubber band, a move along any or
// one axis, a move that re-anchors, a copy, a stretch at one handle), where
// it stands now, and the feedback drawn over the score while it lasts.
// Plain data: the mouse handling (Nvx4.Editor.Mouse) writes them, the
// view only draws the feedback.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Symbol.Common.h"

#include <cstdint>

enum TNvx4DragStatus : uint8_t {
    dsNone,
    dsBefore,     // pressed, not yet dragging
    dsNoSymbol,   // dragging from empty space: the rubber band
    dsMoveAny,
    dsMoveLimit,  // along the dominant axis only
    dsMoveAny2,   // moves that also re-anchor
    dsMoveLimit2,
    dsResizeToLeft,
    dsResizeToRight,
    dsResizeToTop,
    dsResizeToBottom,
    dsDuplicateAny,
    dsDuplicateLimit
};

// Two device points: the anchor's reference point and the mark's.
struct TrecNvx4DragAttachLine {
    TPoint From;
    TPoint To;

    bool operator==(const TrecNvx4DragAttachLine&) const = default;
};

struct TrecNvx4DragInfo_MouseDown {
    TPoint MousePos;
    TrecNvx4SymbolBufferIndex SymbolBufferIndex;
    // The pressed symbol's device rectangle; empty for other symbols.
    TRect SymbolRect;
    int32_t BasicIndexAttachTo = -1;
    TrecNvx4DragAttachLine AttachLine;
};

struct TrecNvx4DragInfo_MouseMove {
    TPoint MousePos;
    int32_t BasicIndexAttachTo = -1;
    TRect SymbolRect;
    TrecNvx4DragAttachLine AttachLine;
    TrecNvx4SymbolResizeInfo ResizeInfo;
};

struct TrecNvx4DragInfo {
    TNvx4DragStatus Status = dsNone;
    TrecNvx4DragInfo_MouseDown MouseDown;
    TrecNvx4DragInfo_MouseMove MouseMove;

    // Status dsNone, points zero, indexes invalid, rectangles empty.
    void Clear() { *this = TrecNvx4DragInfo(); }
    bool IsMove() const { return Status >= dsMoveAny && Status <= dsMoveLimit2; }
    bool IsLimit() const { return Status == dsMoveLimit || Status == dsMoveLimit2 || Status == dsDuplicateLimit; }
    bool IsResize() const { return Status >= dsResizeToLeft && Status <= dsResizeToBottom; }
    bool IsDuplicate() const { return Status == dsDuplicateAny || Status == dsDuplicateLimit; }
    bool IsReanchoringMove() const { return Status == dsMoveAny2 || Status == dsMoveLimit2; }
};

// What the view draws over the score while a drag lasts (dashed, white on
// the score): a rectangle, a cross at its corner for a copy, and the line
// from the anchor to the mark. Gone with the next repaint of the score.
struct TrecNvx4DragFeedback {
    bool bRect = false;
    TRect Rect;
    bool bCross = false;
    bool bLine = false;
    TrecNvx4DragAttachLine Line;

    bool IsEmpty() const { return !bRect && !bLine; }
    bool operator==(const TrecNvx4DragFeedback&) const = default;
};

// The mouse cursor over the score view.
enum TNvx4MouseCursor : uint8_t { mcDefault, mcIBeam, mcSizeAll, mcHand };
