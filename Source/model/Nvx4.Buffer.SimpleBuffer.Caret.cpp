// The caret and the selection of the score view, as plain indexes into the
// basic buffer: the selection stored in the editing session, its check
// after every recompile, the queries that name the caret's symbol, line,
// measure and page, the caret moves by the keyboard and where the caret is
// drawn. The model never moves the caret by itself: the editing window asks
// CanMoveCaret and stores the answer.
//
// The model keeps a caret on the right side of the symbol before it,
// except before the first symbol of a line, where it stands on that
// symbol's left side; an empty line is its return alone, its caret (return, left).

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"

namespace {

// Left and Right name the two sides of one symbol. Right(4) and Left(5) denote the same gap inside
// a line, but the code compares index and side, so the form matters.
TrecNvx4CaretPos_Index Left(int32_t AIndex) { return TrecNvx4CaretPos_Index::Create(AIndex, false); }
TrecNvx4CaretPos_Index Right(int32_t AIndex) { return TrecNvx4CaretPos_Index::Create(AIndex, true); }

TrecNvx4Selection EmptySelection(const TrecNvx4CaretPos_Index& ACaretPos)
{
    TrecNvx4Selection selection;
    selection.InitializeToEmpty(ACaretPos);
    return selection;
}

} // namespace

// ===========================================================================
// Stored state
// ===========================================================================

TrecNvx4Selection TNvx4SimpleBuffer::Selection_GetEmpty() const
{
    return EmptySelection(InternalStatus.Selection.GetCaretPos());
}

// Collapses to the tail of the selection rather than to the position Selection_GetEmpty uses.
TrecNvx4Selection TNvx4SimpleBuffer::Selection_GetNewSelectionForClear() const
{
    return EmptySelection(InternalStatus.Selection.GetCaretPosForTail());
}

// The new symbol is taken to sit directly after the caret's left position, so the caret ends on
// its right side: with left position 4 the result is Right(5).
TrecNvx4Selection TNvx4SimpleBuffer::Selection_GetNewSelectionAfterInsertSymbol() const
{
    return EmptySelection(Right(InternalStatus.Selection.GetCaretLeftPos() + 1));
}

// A range that fails the index check leaves the stored selection as it was, whereas
// GetSelectionForBasicIndexRange answers the same input with a default selection.
void TNvx4SimpleBuffer::Selection_SetFromBasicIndexRange(const TQkRange& ABasicIndexRange)
{
    if (Basic_CheckIndex(ABasicIndexRange))
        InternalStatus.Selection.InitializeFromBasicIndexRange(ABasicIndexRange);
}

TrecNvx4Selection TNvx4SimpleBuffer::GetSelectionForBasicIndexRange(const TQkRange& ABasicIndexRange) const
{
    TrecNvx4Selection selection;
    if (Basic_CheckIndex(ABasicIndexRange))
        selection.InitializeFromBasicIndexRange(ABasicIndexRange);
    else
        selection.SetToDefault();
    return selection;
}

// A final return is left out: ten symbols ending in a return give the range of the first nine, and
// without that return all ten are taken.
TrecNvx4Selection TNvx4SimpleBuffer::GetSelectionForAll() const
{
    const int32_t count = Basic_IsReturn(Basic_GetLast()) ? Basic_GetCount() - 1 : Basic_GetCount();
    return GetSelectionForBasicIndexRange(TQkRange::Create(0, count));
}

TrecNvx4Selection TNvx4SimpleBuffer::GetSelectionFromHighlight() const
{
    const TrecNvx4Highlight& highlight = InternalStatus.Highlight;
    if (highlight.IsEmpty())
        return Selection_GetEmpty();
    // Index 0 stays in force for a highlight that is neither a basic symbol nor an attachment, so
    // the caret then goes to the first symbol.
    int32_t index = 0;
    if (highlight.IsBasic())
        index = highlight.BasicIndex;
    else if (highlight.IsAttach())
        index = Attach_GetBasicIndex(highlight.AttachIndex);
    // The caret goes behind the symbol, except for a return, where it must stay on the left side.
    return EmptySelection(TrecNvx4CaretPos_Index::Create(index, !Basic_IsReturn(index)));
}

// Returns whether the stored selection was usable as it was found. With bCorrect false nothing is
// written; with true a bad selection is replaced, and the caret is then normalized even when the
// selection was good.
bool TNvx4SimpleBuffer::Selection_Check(bool bCorrect)
{
    TrecNvx4Selection& selection = InternalStatus.Selection;
    bool bGood = true;
    TrecNvx4Selection repaired;
    // The default is the repair for an empty buffer, a negative caret and a bad range. Only a
    // caret past the end gets a closer replacement, the right side of the last symbol.
    repaired.SetToDefault();
    if (Basic_IsEmpty()) {
        bGood = false;
    } else if (selection.IsEmpty()) {
        const int32_t caret = selection.GetCaretEditPos();
        if (caret > Basic_GetLast()) {
            bGood = false;
            repaired.InitializeToEmpty(Right(Basic_GetLast()));
        } else if (caret < 0) {
            bGood = false;
        }
    } else if (!Basic_CheckIndex(selection.GetBasicIndexRange())) {
        bGood = false;
    }
    if (!bCorrect)
        return bGood;
    // The repair has to come before the step below, because Right(last) may itself stand behind a
    // final return and is then turned into Left(last).
    if (!bGood)
        selection = repaired;
    // A caret never stands after a return: it goes to the next line's start
    // (before the final return at the very end).
    const TrecNvx4CaretPos_Index anchor = selection.CaretPos_Start;
    // With a return at 7 and more text behind it, Right(7) becomes Left(8); if 7 is the last
    // symbol it becomes Left(7). The result reported to the caller does not change through this
    // move.
    if (selection.IsEmpty() && anchor.bRight && Basic_IsReturn(anchor.BasicIndex))
        selection.InitializeToEmpty(Left(Basic_IsLast(anchor.BasicIndex) ? Basic_GetLast() : anchor.BasicIndex + 1));
    return bGood;
}

// ===========================================================================
// Caret queries
// ===========================================================================

int32_t TNvx4SimpleBuffer::GetCaretEditPos() const
{
    // The document end is a position behind the last symbol. It is mapped onto that symbol so that
    // the queries below, which look up a symbol, line or measure, get an index they can use.
    const int32_t caret = InternalStatus.Selection.GetCaretEditPos();
    return Basic_IsDocEnd(caret) ? Basic_GetLast() : caret;
}

int32_t TNvx4SimpleBuffer::GetBasicIndexOfCaretOrSelectionStart() const
{
    return Selection_IsEmpty() ? GetCaretEditPos() : Selection_GetBasicRange().StartIndex;
}

// A non-empty selection has no single caret symbol, so it gives null; callers must test for that.
const TNvx4Symbol* TNvx4SimpleBuffer::GetSymbolOfCaret() const
{
    return Selection_IsEmpty() ? Basic_GetSymbol(GetCaretEditPos()) : nullptr;
}

// The side counts as well as the index: on the right side of a line's first symbol the caret has
// already left the line start.
bool TNvx4SimpleBuffer::CaretPos_IsLineStart() const
{
    return Basic_IsLineStart(GetCaretEditPos()) && !InternalStatus.Selection.CaretPos_End.bRight;
}

// Needs the right side of the line's last symbol. The caret of an empty line stands on the left of
// its return and so does not count as a line end here.
bool TNvx4SimpleBuffer::CaretPos_IsLineEnd() const
{
    return Basic_IsLineEnd(GetCaretEditPos()) && InternalStatus.Selection.CaretPos_End.bRight;
}

// The line index is checked before the two line queries use it. The indent value is fetched only
// because Line_IsWithIndent demands an output; the answer is its return value.
bool TNvx4SimpleBuffer::CaretIsEmptyLineAndWithIndent() const
{
    const int32_t line = GetLineIndexOfCaret();
    float indent = 0;
    return Selection_IsEmpty() && Highlight_IsEmpty() && Line_CheckIndex(line) && Line_IsEmpty(line) &&
           Line_IsWithIndent(line, indent);
}

int32_t TNvx4SimpleBuffer::GetMeasureIndexOfCaret() const
{
    // If a barline in the middle of a line belongs to measure 3, a caret on it reports 4. At the
    // line's first symbol, or when 3 is the line's last measure, the answer stays 3.
    const int32_t caret = GetCaretEditPos();
    const int32_t measure = GetMeasureIndexFromBasicIndex(caret);
    // A barline inside a line opens the next measure.
    if (measure >= 0 && Basic_IsBarline(caret) && !Basic_IsLineStart(caret) && !IsLastMeasureOfLine(measure))
        return measure + 1;
    return measure;
}

// The search may run on into the next section, so a note found there is refused: the result is -1
// unless the note lies in the same section as the caret.
int32_t TNvx4SimpleBuffer::GetFirstNoteFromCaret() const
{
    const int32_t note = Basic_FindNextNote(GetCaretEditPos());
    return note >= 0 && SectionInfo_IndexOf_FromBasicIndex(note) == GetSongOfCaret() ? note : -1;
}

void TNvx4SimpleBuffer::GetRawColumnIndexWithCaret(int32_t& Raw, int32_t& Column) const
{
    // Both outputs are zeroed first, so an empty buffer or an unresolved line gives 0, 0 instead
    // of leaving the caller's values in place.
    Raw = 0;
    Column = 0;
    if (Basic_IsEmpty())
        return;
    const int32_t caret = GetCaretEditPos();
    const int32_t line = GetLineIndexOfCaret();
    const TQkRange pageLines = Page_GetLineIndexRange(GetPageIndexOfCaret());
    if (line >= 0 && pageLines.IsValid())
        Raw = line - pageLines.StartIndex;
    if (line >= 0)
        Column = caret - Line_GetFirstBasicIndex(line);
}

// Without a selection the flag chooses between the whole document and the single symbol at the
// caret.
TQkRange TNvx4SimpleBuffer::GetBasicIndexRangeFromSelection(bool bAllDocWhenNoSelection) const
{
    if (!Selection_IsEmpty())
        return Selection_GetBasicRange();
    return bAllDocWhenNoSelection ? TQkRange::Create(0, Basic_GetCount()) : TQkRange::Create(GetCaretEditPos(), 1);
}

TQkRange TNvx4SimpleBuffer::Selection_GetLineRange() const
{
    if (!Selection_IsEmpty())
        return GetLineRangeFromBasicIndexRange(Selection_GetBasicRange());
    const int32_t line = GetLineIndexOfCaret();
    return line >= 0 ? TQkRange::Create(line, 1) : TQkRange::Invalid();
}

TQkRange TNvx4SimpleBuffer::Selection_GetMeasureRange(bool bAllDocWhenNoSelection) const
{
    TQkRange range = GetBasicIndexRangeFromSelection(bAllDocWhenNoSelection);
    // A leading barline counts with the measure before it and would draw that measure in. Start 10
    // with length 5 becomes start 11 with length 4; a range of just one barline becomes empty and
    // yields Invalid.
    if (range.IsNonEmpty() && Basic_IsBarline(range.StartIndex))
        range = TQkRange::Create(range.StartIndex + 1, range.Length - 1);
    return range.IsInvalidOrEmpty() ? TQkRange::Invalid() : GetMeasureRangeFromBasicIndexRange(range);
}

// ===========================================================================
// Caret moves
// ===========================================================================

bool TNvx4SimpleBuffer::CanMoveCaret(const TrecNvx4CaretPos_Index& CurrCaretPos, TNvx4MoveDirection MoveDirection,
                                     TrecNvx4CaretPos_Index& NewCaretPos)
{
    // Every move but up and down ends a run of vertical moves.
    const auto ResetPreferredPosX = [this] { InternalStatus.CaretPreferredPosX = -1.0f; };
    // On an empty buffer NewCaretPos is not written, so the caller may use it only after a true
    // result.
    if (Basic_IsEmpty())
        return false;
    const int32_t last = Basic_GetLast();
    // An index outside the buffer is first pulled back to its nearest end. The moves below can
    // then count on an index from 0 to last, and mdNone returns exactly this corrected position.
    NewCaretPos = CurrCaretPos;
    if (CurrCaretPos.BasicIndex > last)
        NewCaretPos = Right(last);
    else if (CurrCaretPos.BasicIndex < 0)
        NewCaretPos = Left(0);
    const int32_t i = NewCaretPos.BasicIndex;
    const bool bRight = NewCaretPos.bRight;
    const int32_t line = GetLineIndexFromBasicIndex(i);

    switch (MoveDirection) {
    case mdNone:
        return true;
    case mdLeft:
        ResetPreferredPosX();
        // At a line start the caret first drops from the right to the left side, and only from
        // there goes to the previous line. With a return at 9 and the line starting at 10,
        // Left(10) goes to Right(8), or to Left(9) if the previous line is empty.
        if (i == 0)
            NewCaretPos = Left(0);
        else if (!Basic_IsLineStart(i))
            NewCaretPos = Right(i - 1);
        else if (bRight)
            NewCaretPos = Left(i);
        else if (!Basic_IsReturn(i - 1))
            NewCaretPos = Right(i - 1);
        else
            NewCaretPos = Line_IsEmpty(line - 1) ? Left(i - 1) : Right(i - 2);
        return true;
    case mdRight:
        ResetPreferredPosX();
        // At the last symbol the move still reports true. A final return keeps the caret where it
        // is, since nothing may stand behind it; another symbol gives its right side.
        if (i == last) {
            if (!Basic_IsReturn(i))
                NewCaretPos = Right(last);
        } else if (Basic_IsLineEnd(i)) {
            // From a return, or from the right side of a line's last symbol, the next place is the
            // start of the following line; from the left side the caret first crosses the symbol.
            NewCaretPos = Basic_IsReturn(i) || bRight ? Left(i + 1) : Right(i);
        } else if (!bRight) {
            NewCaretPos = Right(i);
        } else if (Basic_IsReturn(i + 1)) {
            // The return is jumped over, as a caret behind it is not allowed: with a return at 9,
            // Right(8) goes to Left(10). If the return ends the buffer, the caret stays at
            // Right(8).
            NewCaretPos = i + 1 < last ? Left(i + 2) : Right(i);
        } else {
            NewCaretPos = Right(i + 1);
        }
        return true;
    case mdUp:
        if (line <= 0)
            return false;
        // Vertical moves alone leave the preferred column unreset, so the column survives from one
        // up or down to the next.
        return CanMoveCaret_Vert(i, line - 1, NewCaretPos);
    case mdDown:
        if (line < 0 || line >= Line_GetCount() - 1)
            return false;
        return CanMoveCaret_Vert(i, line + 1, NewCaretPos);
    case mdNextMeasure:
    case mdPrevMeasure: {
        const int32_t measure = GetMeasureIndexFromBasicIndex(i);
        if (measure < 0)
            return false;
        ResetPreferredPosX();
        const int32_t target = MoveDirection == mdNextMeasure ? measure + 1 : measure - 1;
        // A target before the first or after the last measure leaves the caret in place but still
        // returns true. A valid one puts it on the right side of the measure's first symbol.
        if (Measure_CheckIndex(target))
            NewCaretPos = Right(Measure_GetFirstBasicIndex(target));
        return true;
    }
    case mdNextPage:
    case mdPrevPage: {
        ResetPreferredPosX();
        const int32_t page = GetPageIndexFromLineIndex(line);
        const int32_t target = MoveDirection == mdNextPage ? page + 1 : page - 1;
        const int32_t first = Line_GetFirstBasicIndex(Page_GetLineIndexRange(target).StartIndex);
        // The target page number is not checked beforehand; a negative first symbol tells that
        // there is nowhere to go, and the caret then stays while the move reports true.
        if (page >= 0 && first >= 0)
            NewCaretPos = Right(first);
        return true;
    }
    case mdLineStart:
        if (line < 0)
            return false;
        ResetPreferredPosX();
        NewCaretPos = Left(Line_GetFirstBasicIndex(line));
        return true;
    case mdLineEnd: {
        if (line < 0)
            return false;
        ResetPreferredPosX();
        const int32_t end = Line_GetLastBasicIndex(line);
        // The caret must stop before the return: with a return at 9 the line end is Right(8), and
        // for a line holding only that return it is Left(9).
        if (!Line_IsWithReturn(line))
            NewCaretPos = Right(end);
        else
            NewCaretPos = Line_IsEmpty(line) ? Left(end) : Right(end - 1);
        return true;
    }
    case mdDocStart:
        ResetPreferredPosX();
        NewCaretPos = Left(0);
        return true;
    case mdDocEnd:
        ResetPreferredPosX();
        if (!Basic_IsReturn(last))
            NewCaretPos = Right(last);
        else
            NewCaretPos = Line_LastLineIsEmpty() ? Left(last) : Right(last - 1);
        return true;
    }
    return false;
}

// An up or down move from symbol AIndex onto line ATargetLine: an empty line
// takes the caret at its return; a caret at the start of a non-empty line
// stays at line starts; otherwise the caret keeps the preferred column, so
// a run of moves across short and empty lines comes back to its column.
bool TNvx4SimpleBuffer::CanMoveCaret_Vert(int32_t AIndex, int32_t ATargetLine, TrecNvx4CaretPos_Index& NewCaretPos)
{
    float& preferredX = InternalStatus.CaretPreferredPosX;
    // The column is taken once, when a run of vertical moves begins, and a negative value means
    // none is stored. Taking it anew on each move would lose the original column as soon as the
    // run crossed a short line.
    const auto takePreferredX = [&] {
        if (preferredX < 0)
            preferredX = Basic_GetSymbol(AIndex)->GetPos().X;
    };
    const int32_t first = Line_GetFirstBasicIndex(ATargetLine);
    if (Line_IsEmpty(ATargetLine)) {
        // The column is stored even though this line cannot use it, because the next move of the
        // run will need it.
        takePreferredX();
        NewCaretPos = Left(first);
        return true;
    }
    // The line-start test that follows reads the stored selection, not AIndex, so it fits the move
    // only if the caller started from the stored caret.
    const TQkRange range = Line_GetBasicIndexRange_NoReturn(ATargetLine);
    // A caret at the start of a line keeps to line starts; one on an empty
    // line (its only place) keeps the column of the run instead.
    if (CaretPos_IsLineStart() && !Line_IsEmpty(GetLineIndexOfCaret())) {
        NewCaretPos = Left(first);
        return true;
    }
    takePreferredX();
    // Looks for the first symbol beyond the column and stops behind the one before it. With
    // symbols at X 10, 30, 50 and 70 and a column of 50, the symbol at 70 ends the search and the
    // caret goes to the right of the one at 50. The 0.01 absorbs rounding between equal columns.
    for (int32_t k = range.StartIndex; k <= range.GetEndIndex(); ++k) {
        if (Basic_GetSymbol(k)->GetPos().X <= preferredX + 0.01f)
            continue;
        // If even the line's first symbol lies beyond the column, there is no earlier symbol on
        // this line and the caret takes its left side.
        NewCaretPos = k == range.StartIndex || Basic_IsReturn(k) ? Left(k) : Right(k - 1);
        return true;
    }
    // The line is shorter than the column: the caret goes behind its last symbol, still before the
    // return, and the stored column remains for the next move.
    NewCaretPos = Right(range.GetEndIndex());
    return true;
}

// ===========================================================================
// Drawing the caret and dragging the selection
// ===========================================================================

void TNvx4SimpleBuffer::ConvertCaretInfo_IndexToPosAndSize(const TrecNvx4CaretPos_Index& ACaretInfo_Index,
                                                           TrecNvx4CaretPos_PtAndSize& ACaretInfo_PosAndSize) const
{
    const TrecNvx4DocOptions& options = GetDocOptions();
    const float digitHeight = GetNormalDigitSize().Height;
    // The height is set before the early exits and so is filled in every case. PtLT keeps the
    // caller's value when no symbol belongs to the index.
    ACaretInfo_PosAndSize.Height = (options.BarlineHeightCoef_Top + options.BarlineHeightCoef_Bottom) * digitHeight;
    if (Basic_IsEmpty()) {
        // With no symbol to measure from, the caret is shown on page 0 at the left margin and the
        // top of the first line.
        ACaretInfo_PosAndSize.PtLT =
            TrecNvx4PagePos::Create(0, TGPPointF(options.Param_Paper.MarginLeft, Layout().FirstLineTop_Min));
        return;
    }
    TrecNvx4CaretPos_Index caret = ACaretInfo_Index;
    if (Basic_IsDocEnd(caret.BasicIndex))
        caret = Right(Basic_GetLast());
    const TNvx4Symbol* symbol = Basic_GetSymbol(caret.BasicIndex);
    if (!symbol)
        return;
    const TGPRectF bounds = symbol->GetBoundsWithPos();
    const float x = caret.bRight ? bounds.GetRight() + 0.5f : bounds.X;
    // The height is measured from the symbol's reference point, not from its bounds, so that tall
    // and low symbols with the same reference Y show the caret at the same height.
    const float y = symbol->GetPos().Y - options.BarlineHeightCoef_Top * digitHeight;
    ACaretInfo_PosAndSize.PtLT = TrecNvx4PagePos::Create(GetPageIndexFromBasicIndex(caret.BasicIndex), TGPPointF(x, y));
}

bool TNvx4SimpleBuffer::DraggingSelctionBecomeAttachBranch_IsGood() const
{
    if (Selection_IsEmpty())
        return false;
    TQkRange range = Selection_GetBasicRange();
    if (!Line_IsAtSameLine_FromBasicIndexRange(range))
        return false;
    // The line break itself is not part of what is dragged: a range from 3 to 9 with a return at 9
    // shrinks to 3 to 8, which must still contain a note.
    if (Basic_IsReturn(range.GetEndIndex()))
        range.Length -= 1;
    return range.IsNonEmpty() && GetNoteCount(range) > 0;
}

// The selection's first rectangle in device pixels, as the view draws it
// (an empty rectangle for an empty selection or without a view).
TRect TNvx4SimpleBuffer::GetSelectionRect_Device(const TrecNvx4ViewContext& AView) const
{
    const std::vector<TrecNvx4RectAtPage> rects = GetSelectionRectArray();
    if (rects.empty() || !AView.Geometry)
        return {};
    return AView.Geometry->PageRectToDeviceRect(rects.front());
}

bool TNvx4SimpleBuffer::DraggingSelctionBecomeAttachBranch_GetSelectionInfo(const TrecNvx4ViewContext& AView,
                                                                          QRect& Bounds_Deivce,
                                                                          QPoint& FirstSymbolRefPt_Device) const
{
    // Both outputs are emptied first. A true result without a view geometry therefore comes with
    // an empty rectangle and a zero point.
    Bounds_Deivce = QRect();
    FirstSymbolRefPt_Device = QPoint();
    if (!DraggingSelctionBecomeAttachBranch_IsGood())
        return false;
    if (!AView.Geometry)
        return true;
    Bounds_Deivce = GetSelectionRect_Device(AView).ToQRect();
    const TPoint first = AView.Geometry->PagePosToDevicePos(Basic_GetPagePos(Selection_GetBasicRange().StartIndex));
    FirstSymbolRefPt_Device = QPoint(first.X, first.Y);
    return true;
}

bool TNvx4SimpleBuffer::DraggingSelctionBecomeAttachBranch_PtInSelection(const TrecNvx4ViewContext& AView,
                                                                       const QPoint& Pt) const
{
    const TRect r = GetSelectionRect_Device(AView);
    // Right and bottom edges lie outside: for Left 10 and Right 20, x from 10 to 19 hits. The size
    // test rejects the empty rectangle returned when there is no selection or view.
    return r.Width() > 0 && r.Height() > 0 && Pt.x() >= r.Left && Pt.x() < r.Right && Pt.y() >= r.Top &&
           Pt.y() < r.Bottom;
}
