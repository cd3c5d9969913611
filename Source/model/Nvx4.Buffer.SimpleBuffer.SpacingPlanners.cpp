// The planners of hand spacing: a symbol's advance-width coefficient
// locked, unlocked, stepped, snapped to the spacing grid or scaled, lines
// and measures stretched to a width, and the gaps before a note's right
// dot and its extension dashes. Every change is the symbol's control
// options written anew; the layout then places the symbols by the locked
// values. Each planner reads the positions and widths of the current
// layout, so a plan describes where the symbols are now.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Math.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Prefetch.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest locked coefficient an action leaves (0 would mean automatic).
constexpr float MinAWCoef = 0.01f;
// The smallest gap before a right dot, and before an extension dash.
constexpr float MinRightDotSpacingCoef = 0.5f;
// Both floors hold for the gap itself; the note's width is then adjusted by the change that is
// left after clamping, not by the step that was asked for.
constexpr float MinRightlineSpacingCoef = 1.0f;
// A measure's movable part is scaled by no less and no more than these.
constexpr float MinMeasureFactor = 0.1f;
// A factor outside the two limits makes the measure's plan fail; it is not clamped to them. A
// measure 40 wide with 10 fixed has 30 to scale, so it can go from about 13 (30 * 0.1 + 10) to
// about 310 (30 * 10 + 10).
constexpr float MaxMeasureFactor = 10.0f;
// A barline locked under this width is drawn over its neighbour.
constexpr float OverlapBarlineAWCoef = 0.1f;
// Widths closer than this count as equal; grid positions are found within it.
constexpr float WidthEps = 0.01f;

// Widening a symbol moves what follows it and not the symbol itself, so these actions take their
// delta at the position after the changed symbol or block, and are refused where the line has no
// symbol there.
bool IsGridAction(TNvx4InlineChangeAction_AWCoef AAction)
{
    return AAction == nicaAWCoef_SetToNextGrid || AAction == nicaAWCoef_SetToPrevGrid;
}

// The steps take their delta at the changed symbol itself, or at a block's first symbol, so they
// also work at the end of a line.
bool IsStepAction(TNvx4InlineChangeAction_AWCoef AAction)
{
    return AAction == nicaAWCoef_Increase_Small || AAction == nicaAWCoef_Increase_Large ||
           AAction == nicaAWCoef_Decrease_Small || AAction == nicaAWCoef_Decrease_Large;
}

} // namespace

// ===========================================================================
// One coefficient and a block of them
// ===========================================================================

float TNvx4SimpleBuffer::_GetDelta_ForInlineChangeAction_AWCoef(int32_t ABasicIndex,
                                                                TNvx4InlineChangeAction_AWCoef AAction) const
{
    // An index without a symbol is measured from X 0 instead of failing, so a caller that needs a
    // real position has to check the index first. The result is in digit widths, like the
    // coefficients it is added to.
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    return InlineChangeAction_AWCoef_GetDelta(AAction, symbol ? symbol->GetPos().X : 0);
}

// Turns any action into one absolute coefficient and writes it into a copy of the symbol's control
// options. The method is const: the outcome is the replace item alone, and it is the point where
// the block, line and measure planners end up for each symbol they resize.
bool TNvx4SimpleBuffer::CanChangeAWCoef(int32_t ABasicIndex, TNvx4InlineChangeAction_AWCoef AAction, float Value,
                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // Set before the first check, so that every refusal below leaves an item the caller can
    // recognise as unusable.
    TextReplaceItem.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    // The width is stored in the control options, so a symbol that has none cannot carry a locked
    // one.
    if (!symbol || !symbol->GetControlOptionsPtr())
        return false;
    // This is the width the symbol has now, so a step, zoom or delta on an automatic symbol starts
    // from where it stands.
    const float current = symbol->GetAWCoef();
    float value = 0;
    switch (AAction) {
    case nicaAWCoef_Unlock:
        value = 0;
        break;
    case nicaAWCoef_SetToValue:
        value = Value;
        break;
    case nicaAWCoef_SetToNextGrid:
    case nicaAWCoef_SetToPrevGrid:
        // The following symbol lands on the grid; the last of a line has none.
        if (Line_GetLastBasicIndex(GetLineIndexFromBasicIndex(ABasicIndex)) == ABasicIndex)
            return false;
        // The delta says how far the next symbol is from its grid position; adding it to this
        // symbol's width moves the next one there. With a coefficient of 1.5 and a delta of 0.25
        // this symbol becomes 1.75.
        value = current + _GetDelta_ForInlineChangeAction_AWCoef(ABasicIndex + 1, AAction);
        break;
    case nicaAWCoef_Zoom:
        value = Value * current;
        break;
    case nicaAWCoef_Delta:
        value = Value + current;
        break;
    default:
        // The steps share this branch; an action not handled anywhere in the switch is refused
        // here.
        if (!IsStepAction(AAction))
            return false;
        value = current + _GetDelta_ForInlineChangeAction_AWCoef(ABasicIndex, AAction);
        break;
    }
    // Since 0 stands for automatic, every action but unlock stops at 0.01. A delta of -2 on a
    // coefficient of 1.5 gives -0.5 and is written as 0.01, and setting the value 0 locks the
    // symbol at 0.01 instead of unlocking it.
    if (AAction != nicaAWCoef_Unlock)
        value = std::max(value, MinAWCoef);
    // Working on a copy carries the symbol's other options into the new text and leaves the symbol
    // in the buffer untouched.
    TrecNvx4SymbolControlOptions options = *symbol->GetControlOptionsPtr();
    options.AWCoef.ChangeAWCoef(value);
    return CanChangeControlOptions(ABasicIndex, options, TextReplaceItem);
}

// A block is treated as one width, the sum of its coefficients. Grid and step actions become a
// delta, a delta becomes a new sum, and a new sum becomes a zoom factor applied to each symbol, so
// the symbols keep their proportions. Coefficients 1, 2 and 1 with a delta of 1 go from 4 to 5, a
// zoom of 1.25, and end as 1.25, 2.5 and 1.25.
bool TNvx4SimpleBuffer::CanChangeAWCoef_Range(const TQkRange& ABasicIndexRange, TNvx4InlineChangeAction_AWCoef AAction,
                                              float Value, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    if (AAction == nicaAWCoef_SetToValue)
        return CanChangeAWCoef_Range_SetValue(ABasicIndexRange, Value, TextReplaceItems);
    if (AAction == nicaAWCoef_Zoom)
        return CanChangeAWCoef_Range_Zoom(ABasicIndexRange, Value, TextReplaceItems);
    if (AAction == nicaAWCoef_Delta)
        return CanChangeAWCoef_Range_Delta(ABasicIndexRange, Value, TextReplaceItems);
    if (IsGridAction(AAction)) {
        // What has to land on the grid is the symbol after the block, so the delta is taken at
        // last + 1 and a block that reaches the end of its line is refused.
        const int32_t last = ABasicIndexRange.GetEndIndex();
        if (Line_GetLastBasicIndex(GetLineIndexFromBasicIndex(last)) == last)
            return false;
        return CanChangeAWCoef_Range_Delta(
            ABasicIndexRange, _GetDelta_ForInlineChangeAction_AWCoef(last + 1, AAction), TextReplaceItems);
    }
    // A step is measured once, at the first symbol, and spread over the whole block; it is not
    // repeated for every symbol.
    if (IsStepAction(AAction))
        return CanChangeAWCoef_Range_Delta(
            ABasicIndexRange, _GetDelta_ForInlineChangeAction_AWCoef(ABasicIndexRange.StartIndex, AAction),
            TextReplaceItems);
    // Unlocking ends here too, as it has no meaning for a sum of widths; CanUnlockAWCoef_Range
    // does it symbol by symbol.
    return false;
}

bool TNvx4SimpleBuffer::CanChangeAWCoef_Range_Delta(const TQkRange& ABasicIndexRange, float Value,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // The delta belongs to the block as a whole: a longer block gives each of its symbols a
    // smaller share.
    return CanChangeAWCoef_Range_SetValue(ABasicIndexRange, _GetAWCoefSum(ABasicIndexRange) + Value, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanChangeAWCoef_Range_SetValue(const TQkRange& ABasicIndexRange, float Value,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The check on the sum also keeps the division below away from zero. Symbols that the zoom
    // would bring under 0.01 are held there by CanChangeAWCoef, so a strongly narrowed block can
    // end wider than the value asked for.
    const float sum = _GetAWCoefSum(ABasicIndexRange);
    // A block without width cannot be scaled to one.
    if (sum < MinAWCoef)
        return false;
    return CanChangeAWCoef_Range_Zoom(ABasicIndexRange, Value / sum, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanChangeAWCoef_Range_Zoom(const TQkRange& ABasicIndexRange, float ZoomFactor,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // The factor multiplies the current coefficient of each symbol, locked or not, and the result
    // is written as a locked value.
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, auto& AItem) {
        return CanChangeAWCoef(i, nicaAWCoef_Zoom, ZoomFactor, AItem);
    });
}

TQkRange TNvx4SimpleBuffer::_ChangeAWCoef_GetBasicIndexRangeFromLine(int32_t ALineIndex) const
{
    TQkRange range = Line_GetBasicIndexRange_NoReturn(ALineIndex);
    // The width of a closing barline does not space the notes of the line, so it stays out of the
    // sum and out of the scaling. A line that holds nothing but one barline gives an empty range.
    if (range.IsNonEmpty() && Basic_IsBarline(range.GetEndIndex()))
        --range.Length;
    return range;
}

bool TNvx4SimpleBuffer::CanChangeAWCoef_Line(int32_t ALineIndex, TNvx4InlineChangeAction_AWCoef AAction, float Value,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Because the closing barline is cut off, it is the symbol that follows the block, and a grid
    // action on the line brings that barline to the grid. A value or delta likewise counts the
    // coefficients without it.
    return CanChangeAWCoef_Range(_ChangeAWCoef_GetBasicIndexRangeFromLine(ALineIndex), AAction, Value,
                                 TextReplaceItems);
}

// ===========================================================================
// Stretching lines and measures
// ===========================================================================

bool TNvx4SimpleBuffer::Layout_AdjustAW(const TQkRange& BasicIndexRange, float Factor, bool bIgnoreLockedAWCoef,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Writes the current width times the factor as a fixed value for each symbol. The factor has
    // to be worked out by the caller with the same bIgnoreLockedAWCoef, or the part it takes as
    // movable will not be the part that is scaled here.
    return PlanEachIndex(BasicIndexRange, TextReplaceItems, [&](int32_t i, auto& AItem) {
        const TNvx4Symbol& symbol = *Basic_GetSymbol(i);
        // A locked symbol is passed over when locks are respected; its width is what the callers
        // count as fixed.
        if (!bIgnoreLockedAWCoef && symbol.GetAWCoefIsLocked())
            return false;
        return CanChangeAWCoef(i, nicaAWCoef_SetToValue, symbol.GetAWCoef() * Factor, AItem);
    });
}

// Scales the movable widths so that fixed and movable part together fill the layout width. With a
// layout width of 180, a total of 150 and 30 of it fixed, the factor is (180 - 30) / (150 - 30) =
// 1.25: the movable 120 becomes 150, and 150 + 30 is 180.
bool TNvx4SimpleBuffer::CanAdjustAllSymbolPosAtLineToJustifyLine_Line(int32_t LineIndex, bool bIgnoreLockedAWCoef,
                                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(LineIndex) || Line_IsEmpty(LineIndex) || Line_GetJustifyHorz(LineIndex))
        return false;
    const TQkRange range = Line_GetBasicIndexRange_NoReturn(LineIndex);
    // The fixed part is what the scaling leaves alone: locked widths count
    // only when the scaling keeps them.
    float fixed = 0;
    const float total = _GetTotalAndFixedWidth_Range(range, bIgnoreLockedAWCoef, fixed);
    // When everything is fixed there is nothing to stretch, and the division below would be by
    // zero or nearly so.
    if (total - fixed < WidthEps)
        return false;
    // There is no limit on this factor as there is for a measure; the floor in CanChangeAWCoef is
    // what stops symbols from shrinking to nothing.
    const float factor = (GetDocOptions().GetLayoutWidth() - fixed) / (total - fixed);
    return Layout_AdjustAW(range, factor, bIgnoreLockedAWCoef, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAdjustAllSymbolPosAtLineToJustifyLine_Caret(bool bIgnoreLockedAWCoef,
                                                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The tests run left to right, so with a selection or highlight the line is not planned at all
    // and the list stays empty.
    return InternalStatus.IsEmpty_SelectionAndHighlight() &&
           CanAdjustAllSymbolPosAtLineToJustifyLine_Line(GetLineIndexOfCaret(), bIgnoreLockedAWCoef, TextReplaceItems);
}

// Puts the whole gap of the line into one symbol, the one before the last symbol of the last
// measure, so that last symbol moves to the line's end while everything up to the widened symbol
// stays where it is.
bool TNvx4SimpleBuffer::CanAdjustLastSymbolPosAtLineToJustifyLine(int32_t LineIndex,
                                                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Line_CheckIndex(LineIndex) || Line_IsEmpty(LineIndex) || Line_GetJustifyHorz(LineIndex))
        return false;
    const TQkRange measure = Measure_GetBasicIndexRange(Line_GetMeasureRange(LineIndex).GetEndIndex());
    // With a single symbol in the measure there is none before it inside the measure to widen.
    if (measure.Length <= 1)
        return false;
    const int32_t before = measure.GetEndIndex() - 1;
    const TNvx4Symbol& symbol = *Basic_GetSymbol(before);
    // The digit width turns a width into a coefficient, so a symbol without one cannot be
    // converted and is refused before the division.
    const float digitWidth = symbol.GetDigitSize().Width;
    if (digitWidth <= 0)
        return false;
    // Width and gap are added as lengths and then divided into a coefficient. A symbol 6 wide with
    // a gap of 9 and a digit width of 3 gets (6 + 9) / 3 = 5, up from 2.
    return CanChangeAWCoef(before, nicaAWCoef_SetToValue,
                           (symbol.GetAW() + Layout_GetLineGapX_Line(LineIndex)) / digitWidth, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanAdjustLastSymbolPosAtLineToJustifyLine_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return InternalStatus.IsEmpty_SelectionAndHighlight() &&
           CanAdjustLastSymbolPosAtLineToJustifyLine(GetLineIndexOfCaret(), TextReplaceItem);
}

// Delta is a length, not a coefficient, and is shared by all the measures of the range together.
// The range has to lie on one line, outside a justified paragraph.
bool TNvx4SimpleBuffer::CanAdjustMeasureWidth_Range(const TQkRange& MeasureRange, float Delta, bool bIgnoreLockedAWCoef,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Measure_CheckIndex(MeasureRange) || !MeasureRangeIsAtSameLine(MeasureRange) ||
        ParagraphIsJustifyHorzFromMeasureIndex(MeasureRange.StartIndex))
        return false;
    return _CanSetMeasureWidth_Range(MeasureRange,
                                     Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(MeasureRange) + Delta,
                                     bIgnoreLockedAWCoef, TextReplaceItems);
}

// Finds the factor that brings the movable part to what the new width leaves beside the fixed
// part. A width of 40 with 10 fixed, set to 55, gives (55 - 10) / (40 - 10) = 1.5. The plan is
// refused, not approximated, when the width cannot be reached within the limits.
bool TNvx4SimpleBuffer::_CanSetMeasureWidth_Range(const TQkRange& MeasureRange, float NewWidth,
                                                  bool bIgnoreLockedAWCoef,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TQkRange symbols = GetBasicIndexRangeFromMeasureRange(MeasureRange);
    // The last symbol is left out of the scaling below, so a single symbol would leave no gap
    // inside the measure to change.
    if (symbols.Length <= 1)
        return false;
    const float width = Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(MeasureRange);
    const float fixed = Layout_GetMeasureFixedWidth_NoLeftWidthAndRightWidth(MeasureRange, bIgnoreLockedAWCoef);
    // The first test refuses measures with nothing movable, the second a target that the fixed
    // part alone would fill. Together they keep both sides of the fraction above zero.
    if (fixed >= width - WidthEps || fixed >= NewWidth - WidthEps)
        return false;
    const float factor = (NewWidth - fixed) / (width - fixed);
    if (factor < MinMeasureFactor || factor > MaxMeasureFactor)
        return false;
    // The gaps inside the measures, and the one leading into them.
    TQkRange scaled = TQkRange::Create2(symbols.StartIndex, symbols.GetEndIndex() - 1);
    // The width of the symbol before the measure is the gap up to its first symbol; at the start
    // of a line no such symbol is on the line. Since the measure's own last symbol is left to the
    // next measure, neighbouring measures planned one after the other do not claim the same symbol
    // twice.
    if (!MeasureRange_AtLineStart(MeasureRange))
        scaled = TQkRange::Create2(scaled.StartIndex - 1, scaled.GetEndIndex());
    return Layout_AdjustAW(scaled, factor, bIgnoreLockedAWCoef, TextReplaceItems);
}

// Every measure of the line takes the line's mean measure width, so the
// line keeps its width and lines of one width with as many measures (the
// lines of a justified paragraph) have their barlines one above the other.
// Locks are overridden: the command is about the whole line, and the widths
// it writes are locked, so a justified line keeps the width it had. A
// measure that cannot take the width (a factor beyond the limits) leaves the
// whole line as it was rather than half-aligned.
bool TNvx4SimpleBuffer::CanScatterBarlines_KeepWidth_Line(int32_t LineIndex,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(LineIndex) || Line_IsEmpty(LineIndex))
        return false;
    const TQkRange measures = Line_GetMeasureRange(LineIndex);
    // A single measure already has the mean width.
    if (measures.Length < 2)
        return false;
    // The mean is taken before anything is planned, and the plans do not alter the layout, so
    // every measure is compared with the same target. Widths of 30, 50 and 40 give a target of 40:
    // the first grows, the second shrinks and the third is skipped.
    float total = 0;
    for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m)
        total += Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(TQkRange::Create(m, 1));
    const float target = total / static_cast<float>(measures.Length);
    for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m) {
        const TQkRange measure = TQkRange::Create(m, 1);
        // A measure already at the target gets no items, so its symbols keep the automatic or
        // locked state they have.
        if (std::abs(Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(measure) - target) < WidthEps)
            continue;
        // The planner clears the list it is given, so each measure needs its own; handing over
        // TextReplaceItems would drop the items of the measures before it.
        TNvx4ABCTextReplaceItems items;
        if (!_CanSetMeasureWidth_Range(measure, target, true, items)) {
            TextReplaceItems.clear();
            return false;
        }
        ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    // The answer is true even when all the measures had the mean width and the list is empty.
    return true;
}

bool TNvx4SimpleBuffer::CanScatterBarlines_KeepWidth_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                   TrecNvx4Selection& NewSelection) const
{
    // Each line is aligned to its own mean, so selected lines of different widths or measure
    // counts do not end with the same barline positions. Lines that needed no change add no items,
    // and if that holds for all of them the command answers false.
    return _PlanEachSelectedLine(TextReplaceItems, NewSelection, [this](int32_t ALine, auto& AItems) {
        return CanScatterBarlines_KeepWidth_Line(ALine, AItems);
    });
}

bool TNvx4SimpleBuffer::CanJustifySelectedLines_AdjustAllSymbol(bool bIgnoreLockedAWCoef,
                                                                TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                TrecNvx4Selection& NewSelection) const
{
    // The justified, empty or fully fixed lines of the selection are refused one by one, which
    // does not stop the others.
    return _PlanEachSelectedLine(TextReplaceItems, NewSelection, [&](int32_t ALine, auto& AItems) {
        return CanAdjustAllSymbolPosAtLineToJustifyLine_Line(ALine, bIgnoreLockedAWCoef, AItems);
    });
}

// Moves the symbol after the caret's symbol onto the grid by changing the width of the caret's
// symbol. With bKeepWidth the moved symbol gives up the same amount, so that what follows it stays
// in place.
bool TNvx4SimpleBuffer::CanAdjustAWCoefToGrid_Caret(bool bDecrease, bool bKeepWidth,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t index = GetCaretEditPos();
    if (!InternalStatus.IsEmpty_SelectionAndHighlight() || !Basic_CheckIndex(index) ||
        Line_GetJustifyHorz(GetLineIndexFromBasicIndex(index)))
        return false;
    const TNvx4InlineChangeAction_AWCoef action = bDecrease ? nicaAWCoef_SetToPrevGrid : nicaAWCoef_SetToNextGrid;
    TrecNvx4ABCTextReplaceItem item;
    if (!CanChangeAWCoef(index, action, 0, item))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, item);
    const int32_t next = index + 1;
    // The change above succeeded, so index is not the last symbol of its line and next is on the
    // same line. When next is the last one, nothing behind it has to be held in place and its
    // width is left alone.
    if (bKeepWidth && Line_GetLastBasicIndex(GetLineIndexFromBasicIndex(index)) != next) {
        TrecNvx4ABCTextReplaceItem giveBack;
        // The delta is asked for with the same index and action that CanChangeAWCoef used above,
        // which makes the two amounts equal and opposite: coefficients 1.5 and 2 with a delta of
        // 0.25 become 1.75 and 1.75. If the second change is refused, the first still stands.
        if (CanChangeAWCoef(next, nicaAWCoef_Delta, -_GetDelta_ForInlineChangeAction_AWCoef(next, action), giveBack))
            ABCTextReplaceItems_Add(TextReplaceItems, giveBack);
    }
    return true;
}

// Moves the end of the caret's measure to the grid by scaling the measure, where
// CanAdjustAWCoefToGrid_Caret widens one symbol.
bool TNvx4SimpleBuffer::CanAdjustMeasureWidthToGrid_Caret(bool bDecrease, bool bIgnoreLockedAWCoef, bool bKeepWidth,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t measure = GetMeasureIndexOfCaret();
    if (!InternalStatus.IsEmpty_SelectionAndHighlight() || !Measure_CheckIndex(measure))
        return false;
    // The position of the measure's last symbol decides the step, since that is the symbol meant
    // to land on the grid.
    const TNvx4Symbol* barline = Basic_GetSymbol(Measure_GetBasicIndexRange(measure).GetEndIndex());
    if (!barline)
        return false;
    // The step comes in digit widths, as advance-width coefficients go; a measure is measured in mm.
    const float delta = DigitWidthCoefToValue(InlineChangeAction_AWCoef_GetDelta(
        bDecrease ? nicaAWCoef_SetToPrevGrid : nicaAWCoef_SetToNextGrid, barline->GetPos().X));
    // A step too small to count would write items that lock the symbols without moving anything
    // visibly, so it is refused.
    if (std::abs(delta) < WidthEps ||
        !CanAdjustMeasureWidth_Range(TQkRange::Create(measure, 1), delta, bIgnoreLockedAWCoef, TextReplaceItems))
        return false;
    const TQkRange next = TQkRange::Create(measure + 1, 1);
    // The width can be given back only by a measure that exists and stands on the same line; a
    // measure on the next line has no effect on this one's length.
    if (bKeepWidth && Measure_CheckIndex(next) && MeasureRangeIsAtSameLine(TQkRange::Create(measure, 2))) {
        TNvx4ABCTextReplaceItems giveBack;
        // The opposite delta goes to the next measure, into a list of its own because the planner
        // clears what it is given. The next measure may refuse, for instance when its factor
        // leaves the limits; the first measure's change is kept all the same.
        if (CanAdjustMeasureWidth_Range(next, -delta, bIgnoreLockedAWCoef, giveBack))
            ABCTextReplaceItems_AddItems(TextReplaceItems, giveBack);
    }
    return true;
}

// The selected lines each planned on their own; lines the planner refuses
// are left as they are, and the answer is whether any line changes.
bool TNvx4SimpleBuffer::_PlanEachSelectedLine(
    TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection,
    const std::function<bool(int32_t, TNvx4ABCTextReplaceItems&)>& APlanLine) const
{
    TextReplaceItems.clear();
    const TQkRange lines = Selection_GetLineRange();
    if (!InternalStatus.IsEmpty_Highlight() || !Line_CheckIndex(lines))
        return false;
    for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line) {
        // The planners clear their output, so every line fills a fresh list that is then appended.
        TNvx4ABCTextReplaceItems items;
        if (APlanLine(line, items))
            ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    // An empty result counts as failure, and NewSelection is then left as the caller passed it.
    if (TextReplaceItems.empty())
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

bool TNvx4SimpleBuffer::CanAdjustMeasureWidth_Selection(float Delta, bool bIgnoreLockedAWCoef,
                                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // Delta is the change of the selected measures together, not of each one.
    return InternalStatus.IsEmpty_Highlight() &&
           CanAdjustMeasureWidth_Range(Selection_GetMeasureRange(false), Delta, bIgnoreLockedAWCoef, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAdjustMeasuresWidthToJustifyLine_Range(const TQkRange& MeasureRange,
                                                                  bool bIgnoreLockedAWCoef,
                                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Measure_CheckIndex(MeasureRange) || !MeasureRangeIsAtSameLine(MeasureRange))
        return false;
    const int32_t line = GetLineIndexFromMeasureIndex(MeasureRange.StartIndex);
    // The whole gap of the line goes into the given measures and the others keep their widths.
    // With a gap of 12, two selected measures of 30 and 50 grow from 80 to 92 together, provided
    // the factor stays within the limits.
    return CanAdjustMeasureWidth_Range(MeasureRange, Layout_GetLineGapX_Line(line), bIgnoreLockedAWCoef,
                                       TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAdjustMeasuresWidthToJustifyLine_Selection(bool bIgnoreLockedAWCoef,
                                                                      TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                      TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // The new selection is set after the plan has succeeded, so a refusal leaves it unchanged.
    if (!InternalStatus.IsEmpty_Highlight() ||
        !CanAdjustMeasuresWidthToJustifyLine_Range(Selection_GetMeasureRange(false), bIgnoreLockedAWCoef,
                                                   TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

// Delta counts digit widths, as the coefficients do, unlike the length that the measure planners
// take. Each line gets the full delta, spread over its symbols in proportion to their widths.
bool TNvx4SimpleBuffer::CanAdjustLineWidth_Range_Delta(const TQkRange& LineIndexRange, float Delta,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(LineIndexRange))
        return false;
    for (int32_t line = LineIndexRange.StartIndex; line <= LineIndexRange.GetEndIndex(); ++line) {
        // The loop ends at the first justified line: items of the lines before it are kept, and
        // the lines after it are not planned.
        if (Line_GetJustifyHorz(line))
            break;
        TNvx4ABCTextReplaceItems items;
        if (CanChangeAWCoef_Line(line, nicaAWCoef_Delta, Delta, items))
            ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanAdjustLineWidth_Caret(float Delta, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // A range of one line, so a justified caret line leaves the list empty and the answer is
    // false.
    return InternalStatus.IsEmpty_SelectionAndHighlight() &&
           CanAdjustLineWidth_Range_Delta(TQkRange::Create(GetLineIndexOfCaret(), 1), Delta, TextReplaceItems);
}

// ===========================================================================
// Locking and unlocking
// ===========================================================================

bool TNvx4SimpleBuffer::CanLockAWCoef(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol || !symbol->GetControlOptionsPtr())
        return false;
    TrecNvx4SymbolControlOptions options = *symbol->GetControlOptionsPtr();
    // The value written is the width the symbol already has, so locking fixes the spacing without
    // moving anything.
    options.AWCoef.InitializeToLock(symbol->GetAWCoef());
    return CanChangeControlOptions(ABasicIndex, options, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanLockAWCoef_Range(const TQkRange& ABasicIndexRange,
                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // The planner's own answer is dropped on purpose of the return below: a valid range succeeds
    // even when all its symbols were locked already and no item is needed.
    PlanEachIndex(ABasicIndexRange, TextReplaceItems,
                  [&](int32_t i, auto& AItem) { return CanLockAWCoef(i, AItem); });
    return Basic_CheckIndex(ABasicIndexRange);
}

bool TNvx4SimpleBuffer::CanLockAWCoef_Line(int32_t LineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(LineIndex) || Line_IsEmpty(LineIndex))
        return false;
    // The last symbol's width only reaches the return: it stays automatic.
    const TQkRange range = Line_GetBasicIndexRange_NoReturn(LineIndex);
    // With one symbol there is nothing to lock, which is a success with an empty list and not a
    // refusal.
    if (range.Length <= 1)
        return true;
    return CanLockAWCoef_Range(TQkRange::Create(range.StartIndex, range.Length - 1), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanLockAWCoef_LineRange(const TQkRange& ALineIndexRange,
                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(ALineIndexRange))
        return false;
    bool bAny = false;
    for (int32_t line = ALineIndexRange.StartIndex; line <= ALineIndexRange.GetEndIndex(); ++line) {
        TNvx4ABCTextReplaceItems items;
        // Empty lines are refused and skipped. One line that can be planned is enough for success,
        // even if its list turned out empty.
        if (CanLockAWCoef_Line(line, items)) {
            bAny = true;
            ABCTextReplaceItems_AddItems(TextReplaceItems, items);
        }
    }
    return bAny;
}

bool TNvx4SimpleBuffer::CanLockAWCoef_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                    TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // The lines touched by the selection are locked whole, however much of each is selected, and
    // the last symbol of each stays as it is.
    if (!InternalStatus.IsEmpty_Highlight() || !CanLockAWCoef_LineRange(Selection_GetLineRange(), TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

bool TNvx4SimpleBuffer::CanLockAWCoef_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // Here exactly the selected symbols are locked, including one at the end of a line, which the
    // line version leaves out.
    if (!InternalStatus.IsEmpty_Highlight() || Selection_IsEmpty() ||
        !CanLockAWCoef_Range(Selection_GetBasicRange(), TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

// The items of one line, appended to AItems: every symbol locked so that it
// ends on the grid line (step AStep, above 0) nearest to its end.
void TNvx4SimpleBuffer::_LockLineToGrid(int32_t LineIndex, float AStep, TNvx4ABCTextReplaceItems& AItems) const
{
    // An empty line adds nothing. The list is appended to and not cleared, which lets the caller
    // run several lines into one list.
    const TQkRange range = Line_GetBasicIndexRange(LineIndex);
    if (range.IsInvalidOrEmpty())
        return;
    // From here on x is the place where the current symbol will start once those before it are
    // snapped, not where the layout has it now.
    float x = Basic_GetSymbol(range.StartIndex)->GetPos().X;
    TrecNvx4ABCTextReplaceItem item;
    const auto from = static_cast<std::size_t>(range.StartIndex);
    const auto to = static_cast<std::size_t>(range.GetEndIndex()) + 1;
    // The symbols have to be visited in rising order, because each start depends on the snapped
    // end of the one before. The end of the walk is exclusive, hence the 1 added to the last
    // index.
    Symbols_Walk(FStore.BasicBuffer, from, to, sptHead | sptTextPlace | sptControlOptions, [&](std::size_t AIndex) {
        const auto i = static_cast<int32_t>(AIndex);
        const TNvx4Symbol& symbol = *Basic_GetSymbol(i);
        const float digitWidth = symbol.GetDigitSize().Width;
        // The end is measured from the snapped start, so each symbol is rounded afresh and the
        // rounding does not pile up along the line. With grid lines at 10, 15 and 20, a symbol at
        // 10 with width 4 ends at 15; the next, with width 1, rounds back to 15 and so takes 20 by
        // the rule below.
        float snapped = NearestGridEps(WidthEps, AStep, x + symbol.GetAW());
        // A width under half a step would snap to nothing and so unlock the
        // symbol: it takes the next grid line instead.
        if (snapped - x < WidthEps)
            snapped = NextGridEps(WidthEps, AStep, x);
        if (digitWidth > 0) {
            TrecNvx4SymbolControlOptions options = *symbol.GetControlOptionsPtr();
            options.AWCoef.InitializeToLock((snapped - x) / digitWidth);
            // A plan can succeed and still leave no valid item, as when the symbol needs no
            // change; such an item is not appended.
            if (CanChangeControlOptions(i, options, item) && !item.IsInvalid())
                AItems.push_back(std::move(item));
        }
        x = snapped;
    });
}

bool TNvx4SimpleBuffer::CanLockAWCoefToGrid_Line(int32_t LineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(LineIndex) || Line_GetJustifyHorz(LineIndex))
        return false;
    // A step of 0 or less means there is no grid to snap to, and _LockLineToGrid needs a step
    // above 0.
    const float step = GetAWGridStep();
    if (step <= 0)
        return false;
    _LockLineToGrid(LineIndex, step, TextReplaceItems);
    return true;
}

bool TNvx4SimpleBuffer::CanLockAWCoefToGrid_CaretLine(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t line = GetLineIndexOfCaret();
    // The empty line is refused here because CanLockAWCoefToGrid_Line does not test for it and
    // would answer true with no items.
    return InternalStatus.IsEmpty_SelectionAndHighlight() && !Line_IsEmpty(line) &&
           CanLockAWCoefToGrid_Line(line, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanLockAWCoefToGrid_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                          TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    const TQkRange lines = Selection_GetLineRange();
    if (!InternalStatus.IsEmpty_Highlight() || !Line_CheckIndex(lines))
        return false;
    // One justified line refuses the whole selection, before any item is written; this differs
    // from _PlanEachSelectedLine, which skips the lines that cannot be planned.
    for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line)
        if (Line_GetJustifyHorz(line))
            return false;
    // One item at most per symbol of the lines, written into the answer directly.
    const float step = GetAWGridStep();
    if (step > 0) {
        // The two ranges serve the reservation alone. If either is not valid the items are still
        // planned, and the list grows as it goes.
        const TQkRange first = Line_GetBasicIndexRange(lines.StartIndex);
        const TQkRange last = Line_GetBasicIndexRange(lines.GetEndIndex());
        if (first.IsValid() && last.IsValid() && last.GetEndIndex() >= first.StartIndex)
            TextReplaceItems.reserve(static_cast<size_t>(last.GetEndIndex() - first.StartIndex + 1));
        // _LockLineToGrid appends, so the lines share one list without the temporary lists used by
        // the planners that clear theirs.
        for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line)
            _LockLineToGrid(line, step, TextReplaceItems);
    }
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

// The counterpart of CanLockAWCoef: the symbol goes back to the width the layout chooses, so it
// and the symbols after it may move.
bool TNvx4SimpleBuffer::CanUnlockAWCoef(int32_t ABasicIndex, bool bUnlockRightlineSpacing,
                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol || !symbol->GetControlOptionsPtr())
        return false;
    TrecNvx4SymbolControlOptions options = *symbol->GetControlOptionsPtr();
    // The width and the gaps before dots and dashes are released separately. With
    // bUnlockRightlineSpacing false, the call for the gaps is left out.
    options.AWCoef.InitializeToAuto();
    if (bUnlockRightlineSpacing)
        options.AWCoef.UnlockRightLineSpacing();
    return CanChangeControlOptions(ABasicIndex, options, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanUnlockAWCoef_Range(const TQkRange& ABasicIndexRange,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // The range version passes true, so hand-set dot and dash gaps are released together with the
    // widths. As in CanLockAWCoef_Range, the answer tells whether the range was valid, not whether
    // anything changed.
    PlanEachIndex(ABasicIndexRange, TextReplaceItems,
                  [&](int32_t i, auto& AItem) { return CanUnlockAWCoef(i, true, AItem); });
    return Basic_CheckIndex(ABasicIndexRange);
}

bool TNvx4SimpleBuffer::CanUnlockAWCoef_LineRange(const TQkRange& ALineIndexRange,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return Line_CheckIndex(ALineIndexRange) &&
           CanUnlockAWCoef_Range(GetBasicIndexRangeFromLineRange(ALineIndexRange), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanUnlockAWCoef_CaretLine(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t line = GetLineIndexOfCaret();
    return InternalStatus.IsEmpty_SelectionAndHighlight() && !Line_IsEmpty(line) &&
           CanUnlockAWCoef_LineRange(TQkRange::Create(line, 1), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanUnlockAWCoef_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection& NewSelection) const
{
    // The lines are unlocked whole, even where the selection covers part of them.
    if (!CanUnlockAWCoef_LineRange(Selection_GetLineRange(), TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

bool TNvx4SimpleBuffer::CanUnlockAWCoef_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                  TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (Selection_IsEmpty() || !CanUnlockAWCoef_Range(Selection_GetBasicRange(), TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

bool TNvx4SimpleBuffer::CanUnlockAWCoefAndRemoveIndent_LineRange(const TQkRange& ALineIndexRange,
                                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(ALineIndexRange))
        return false;
    TNvx4ABCTextReplaceItems indents;
    // The indents are removed for the whole paragraphs that the lines belong to, so the change can
    // reach beyond the given lines.
    CanRemoveParagraphIndent_Range(GetParagraphIndexRangeFromLineIndexRange(ALineIndexRange), indents);
    TNvx4ABCTextReplaceItems unlocks;
    // CanUnlockAWCoef_LineRange clears its list, so it must not be given the one that holds the
    // indents. The answers of both planners are ignored, because one of them having nothing to do
    // does not spoil the other.
    CanUnlockAWCoef_LineRange(ALineIndexRange, unlocks);
    ABCTextReplaceItems_AddItems(TextReplaceItems, indents);
    ABCTextReplaceItems_AddItems(TextReplaceItems, unlocks);
    // Success means that at least one of the two produced an item.
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanUnlockAWCoefAndRemoveIndent_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                     TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (!InternalStatus.IsEmpty_Highlight() ||
        !CanUnlockAWCoefAndRemoveIndent_LineRange(Selection_GetLineRange(), TextReplaceItems))
        return false;
    // The selection is dropped here, where the plain unlock commands take the one from
    // Selection_GetNewSelectionForClear.
    NewSelection = Selection_GetEmpty();
    return true;
}

bool TNvx4SimpleBuffer::Layout_UnlockBarlineAW_WhenOverlap_Range(const TQkRange& ABasicIndexRange,
                                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // The kinds are read from the store's one array, so that only the
    // barlines' symbols are visited.
    const std::vector<TNvx4SymbolType>& types = FStore.BasicSymbolTypes;
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, auto& AItem) {
        // The kinds array is indexed by the same basic index as the symbols.
        if (types[i] != sbstBarline)
            return false;
        const TrecNvx4SymbolControlOptions* options = Basic_GetSymbol(i)->GetControlOptionsPtr();
        // The small margin keeps a barline locked at 0.1 itself from being caught by float
        // rounding: 0.09 is unlocked, 0.1 is not. A barline held at the 0.01 floor by a strong
        // narrowing is caught too. Automatic barlines fail the lock test and are left alone.
        return options && options->AWCoefIsLocked() && options->AWCoef.AWCoef < OverlapBarlineAWCoef - 1e-4f &&
               CanUnlockAWCoef(i, true, AItem);
    });
}

bool TNvx4SimpleBuffer::Layout_UnlockBarlineAW_WhenOverlap_CaretOrSelection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                            TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // Without a selection the command covers the whole buffer, not just the caret's line.
    const TQkRange range = Selection_IsEmpty() ? TQkRange::Create(0, Basic_GetCount()) : Selection_GetBasicRange();
    if (!InternalStatus.IsEmpty_Highlight() || !Layout_UnlockBarlineAW_WhenOverlap_Range(range, TextReplaceItems))
        return false;
    NewSelection = Selection_GetEmpty();
    return true;
}

// ===========================================================================
// Right dots and extension dashes
// ===========================================================================

bool TNvx4SimpleBuffer::CanAdjustRightDotSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, int32_t ABasicIndex,
                                                     float /*NewSpacing*/, bool bKeepWidth,
                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Changes the gap before the first right dot by the action's delta and either keeps the note's
    // width or lets it grow by the same amount. Both values go into one set of options, so the
    // note gets a single item.
    TextReplaceItems.clear();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex));
    if (!note || note->GetRightDotCount() == 0 || !note->GetControlOptionsPtr())
        return false;
    TrecNvx4SymbolControlOptions options = *note->GetControlOptionsPtr();
    TRightLineSpacingCoefArray spacing = note->GetRightLineSpacingCoefArray();
    // A locked spacing is the one written; otherwise the one the layout chose.
    const float before = options.AWCoefIsLocked() && options.RightLineSpacingCoefIsLocked()
                             ? options.AWCoef.RightLineSpacingCoefArray[0]
                             : spacing[0];
    // The delta is taken at the dot's own position, the note's X plus the offset of its first
    // mark, so a grid action brings the dot to the grid and not the note.
    float after = before + InlineChangeAction_AWCoef_GetDelta(AAction, note->GetPos().X + note->GetRighlineOffsetX(0));
    if (AAction != nicaAWCoef_Unlock)
        after = std::max(after, MinRightDotSpacingCoef);
    // The first entry is changed alone; the remaining gaps are written as they are laid out now.
    spacing[0] = after;
    options.AWCoef.RightLineSpacingCoefArray = spacing;
    // The width grows by after - before, not by the raw delta, so that a clamped gap takes no more
    // from the note than it gave up itself. A gap of 0.6 with a delta of -0.25 stops at 0.5, and a
    // width of 2 becomes 1.9. With bKeepWidth the present width is written instead and the next
    // symbol stays put.
    options.AWCoef.AWCoef = bKeepWidth ? note->GetAWCoef() : after - before + note->GetAWCoef();
    TrecNvx4ABCTextReplaceItem item;
    if (!CanChangeControlOptions(ABasicIndex, options, item))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, item);
    // In a justified line the others keep their places.
    const int32_t line = GetLineIndexFromBasicIndex(ABasicIndex);
    if (Line_GetJustifyHorz(line)) {
        const TQkRange range = Line_GetBasicIndexRange(line);
        for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
            TrecNvx4ABCTextReplaceItem lock;
            // The note itself is skipped because its item was added above; locking it here would
            // add a second one with its old options.
            if (i != ABasicIndex && CanLockAWCoef(i, lock))
                ABCTextReplaceItems_Add(TextReplaceItems, lock);
        }
    }
    return true;
}

bool TNvx4SimpleBuffer::CanAdjustRightDotSpacingCoef_Caret(TNvx4InlineChangeAction_AWCoef AAction, float NewValue,
                                                           bool bKeepWidth,
                                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t note = GetCaretEditPos();
    // Justified lines are refused at this entry, so the locking of the other symbols in
    // CanAdjustRightDotSpacingCoef is not reached from here.
    return InternalStatus.IsEmpty_SelectionAndHighlight() && !Line_GetJustifyHorz(GetLineIndexFromBasicIndex(note)) &&
           CanAdjustRightDotSpacingCoef(AAction, note, NewValue, bKeepWidth, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAdjustRightlineSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, int32_t ABasicIndex,
                                                      int32_t ARightlineIndex, float /*NewSpacing*/, bool bKeepWidth,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Changes the gap before one extension dash or, for an index past the last dash, the gap
    // behind it. A negative dash index and a symbol that is on no line are refused before any
    // array is read.
    TextReplaceItems.clear();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex));
    const int32_t line = GetLineIndexFromBasicIndex(ABasicIndex);
    if (!note || note->GetRightlineCount() == 0 || !note->GetControlOptionsPtr() || line < 0 || ARightlineIndex < 0)
        return false;
    const int32_t count = note->GetRightlineCount();
    TrecNvx4SymbolControlOptions options = *note->GetControlOptionsPtr();
    TRightLineSpacingCoefArray spacing = note->GetRightLineSpacingCoefArray();
    const float current = note->GetAWCoef();
    if (ARightlineIndex >= count) {
        // The gap after the last dash: only the note's width changes.
        if (bKeepWidth)
            return false;
        // The delta is taken at the following symbol, which is the one that moves. The floor keeps
        // one digit width behind the start of the last dash: with that dash at offset 2.5, a width
        // of 4 and a delta of -1 end at 3.5 and not at 3.
        options.AWCoef.AWCoef = std::max(current + _GetDelta_ForInlineChangeAction_AWCoef(ABasicIndex + 1, AAction),
                                         1 + note->GetRighlineOffsetCoefX(count - 1));
    } else {
        const float before = spacing[ARightlineIndex];
        // Measured at the dash, so a grid action places this dash on the grid.
        const float delta = InlineChangeAction_AWCoef_GetDelta(
            AAction, note->GetPos().X + note->GetRighlineOffsetX(ARightlineIndex));
        const float after = std::max(before + delta, MinRightlineSpacingCoef);
        spacing[ARightlineIndex] = after;
        if (bKeepWidth) {
            // The next dash gives back what this one took, so the note keeps its width.
            if (ARightlineIndex + 1 < count)
                spacing[ARightlineIndex + 1] -= delta;
            // The width is written even though it does not change, so the note ends up locked at
            // it. For the last dash no later gap gives way, and the space behind it changes
            // instead.
            options.AWCoef.AWCoef = current;
        } else {
            // As with the dot, the clamped change counts: a gap of 1.5 with a delta of -1 stops at
            // 1, so a width of 4 becomes 3.5.
            options.AWCoef.AWCoef = after - before + current;
        }
    }
    options.AWCoef.RightLineSpacingCoefArray = spacing;
    TrecNvx4ABCTextReplaceItem item;
    if (!CanChangeControlOptions(ABasicIndex, options, item))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, item);
    // The locking is needed in a justified line alone; elsewhere the other symbols do not depend
    // on this note's options while its width is kept.
    if (bKeepWidth && Line_GetJustifyHorz(line)) {
        // The others are locked where they stand (a symbol already locked
        // there needs no item), so that the justification moves nothing.
        TQkRange others = Line_GetBasicIndexRange_NoReturn(line);
        // The closing barline is not locked, unlike in CanAdjustRightDotSpacingCoef, which locks
        // the others up to the end of the line.
        if (others.IsNonEmpty() && Basic_IsBarline(others.GetEndIndex()))
            --others.Length;
        // Taking the barline away can leave the range empty, so it is tested again before its end
        // index is used.
        for (int32_t i = others.StartIndex; others.IsNonEmpty() && i <= others.GetEndIndex(); ++i) {
            TrecNvx4ABCTextReplaceItem lock;
            if (i != ABasicIndex && CanLockAWCoef(i, lock))
                ABCTextReplaceItems_Add(TextReplaceItems, lock);
        }
    }
    return true;
}

bool TNvx4SimpleBuffer::CanAdjustRightlineSpacingCoef_Caret(TNvx4InlineChangeAction_AWCoef AAction,
                                                            int32_t ARightlineIndex, float NewValue, bool bKeepWidth,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t note = GetCaretEditPos();
    // A justified line is accepted when the width is kept, because the other symbols are then
    // locked in place. Without bKeepWidth the note's width would change and the justification
    // would move the rest, so it is refused.
    if (!InternalStatus.IsEmpty_SelectionAndHighlight() ||
        (!bKeepWidth && Line_GetJustifyHorz(GetLineIndexFromBasicIndex(note))))
        return false;
    return CanAdjustRightlineSpacingCoef(AAction, note, ARightlineIndex, NewValue, bKeepWidth, TextReplaceItems);
}
