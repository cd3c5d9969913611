// The planners of paragraph options. A paragraph's options (justification,
// indent, gap, page break ...) live in the return that closes it, so every
// change rewrites that return; the last paragraph of a document may end
// without one, and then gets a return of its own.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Return.h"

#include <algorithm>
#include <cmath>

namespace {

// The step of the gap after a paragraph and its bounds, as the gap dialog steps it.
constexpr float ParagraphGapStep = 0.05f;
// Used on both sides of zero, so a stepped gap stays within -10 to 10.
constexpr float ParagraphGapLimit = 10.0f;

// Each paragraph of a valid range with its own options changed by AChange,
// one paragraph at a time; one whose options stay as they are is left
// alone (a last paragraph without a return gets none).
template <typename TChange>
bool ChangeEachParagraph(const TNvx4SimpleBuffer& ABuffer, const TQkRange& AParagraphIndexRange, TChange AChange,
                         TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    // Cleared before the range check, so a refused call hands back an empty list and not the items
    // of an earlier call.
    TextReplaceItems.clear();
    if (!ABuffer.Paragraph_CheckIndex(AParagraphIndexRange))
        return false;
    for (int32_t p = AParagraphIndexRange.StartIndex; p <= AParagraphIndexRange.GetEndIndex(); ++p) {
        const TrecNvx4SymbolReturnPrivateOptions current = ABuffer.Paragraph_GetPrivateOptions(p);
        TrecNvx4SymbolReturnPrivateOptions options = current;
        AChange(options);
        // The whole record is compared after AChange, so a paragraph that already has the wanted
        // value adds no item. Without this test, a last paragraph with no return would be given
        // one even when nothing changes.
        if (options == current)
            continue;
        // The planner clears the list it is given, so each paragraph gets a list of its own;
        // passing TextReplaceItems straight on would drop the items of the paragraphs before it.
        TNvx4ABCTextReplaceItems items;
        if (ABuffer.CanChangeParagraphOptions_Range(TQkRange::Create(p, 1), options, items))
            ABCTextReplaceItems_AddItems(TextReplaceItems, items);
    }
    // True means that the range was valid, not that there is something to replace; callers that
    // need a real change also test the list for being empty.
    return true;
}

} // namespace

// The planner that the others end in. It gives every paragraph of the range the same complete set
// of options, so a caller that wants to change a single option has to go through
// ChangeEachParagraph, which starts from each paragraph's own set. Nothing is edited here: the
// text positions in the items refer to the text as it stands now.
bool TNvx4SimpleBuffer::CanChangeParagraphOptions_Range(const TQkRange& AParagraphIndexRange,
                                                        const TrecNvx4SymbolReturnPrivateOptions& NewValue,
                                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Paragraph_CheckIndex(AParagraphIndexRange))
        return false;
    for (int32_t p = AParagraphIndexRange.StartIndex; p <= AParagraphIndexRange.GetEndIndex(); ++p) {
        const int32_t last = Paragraph_GetLastBasicIndex(p);
        const TQkRange text = GetABCTextRangeFromBasicIndex(last, true);
        if (text.IsInvalidOrEmpty())
            continue;
        TrecNvx4ABCTextReplaceItem item;
        if (const auto* ret = Symbol_As<TNvx4SymbolReturn>(Basic_GetSymbol(last))) {
            // Working on a copy of the return's record keeps whatever else it holds; only the
            // options are exchanged before the text is written anew.
            TrecNvx4SymbolReturn record = ret->SymbolRec;
            record.PrivateOptions = NewValue;
            const QString newText = record.ToABCText(false);
            // A return whose text would come out the same needs no item, so the list can stay
            // empty although the result is true.
            if (FABCBuffer->GetABCText().mid(text.StartIndex, text.Length) == newText)
                continue;
            item.Initialize(text, newText);
        } else {
            // No return closes this paragraph, so one is inserted behind its last symbol by a
            // replacement of length 0. With that symbol's text at 40 and a length of 3, the end
            // index is 42 and the new return goes in at 43.
            TrecNvx4SymbolReturn record;
            record.PrivateOptions = NewValue;
            item.Initialize(TQkRange::Create(text.GetEndIndex() + 1, 0), record.ToABCText(true));
        }
        ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
    return true;
}

bool TNvx4SimpleBuffer::CanChangeParagraphOptions_Selection(const TrecNvx4SymbolReturnPrivateOptions& NewValue,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                            TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // The highlight test comes first and stops the planning early. NewSelection is written only
    // after both tests pass, so a caller must not read it when the result is false.
    if (!InternalStatus.IsEmpty_Highlight() ||
        !CanChangeParagraphOptions_Range(Selection_GetParagraphRange(), NewValue, TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

bool TNvx4SimpleBuffer::CanChangeParagraphOptions_JustifyHorz_Range(const TQkRange& AParagraphIndexRange,
                                                                    bool NewValue,
                                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // Only this one option is set, so paragraphs that differ in indent, gap or page break keep
    // those differences.
    return ChangeEachParagraph(
        *this, AParagraphIndexRange,
        [&](TrecNvx4SymbolReturnPrivateOptions& AOptions) { AOptions.bJustifyHorz = NewValue; }, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanChangeParagraphOptions_JustifyHorz_Selection(bool NewValue,
                                                                        TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                        TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (!InternalStatus.IsEmpty_Highlight() ||
        !CanChangeParagraphOptions_JustifyHorz_Range(Selection_GetParagraphRange(), NewValue, TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

bool TNvx4SimpleBuffer::System_CanChangeParagraphOptions_Indent_Range(const TQkRange& AParagraphIndexRange,
                                                                      float NewValue,
                                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // NewValue goes in as it is given; its range is up to the caller.
    return ChangeEachParagraph(
        *this, AParagraphIndexRange,
        [&](TrecNvx4SymbolReturnPrivateOptions& AOptions) { AOptions.IndentValue = NewValue; }, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanChangeParagraphOptions_GapCoef_Range(const TQkRange& AParagraphIndexRange,
                                                                float NewValue,
                                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return ChangeEachParagraph(
        *this, AParagraphIndexRange,
        [&](TrecNvx4SymbolReturnPrivateOptions& AOptions) { AOptions.ParagraphGapCoef = NewValue; }, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAdjustParagraphGap_Caret(bool bDecrease, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // This planner works on the caret's paragraph alone and refuses when anything is selected.
    if (!InternalStatus.IsEmpty_Highlight() || !Selection_IsEmpty())
        return false;
    const int32_t paragraph = GetParagraphIndexOfCaret();
    if (!Paragraph_CheckIndex(paragraph))
        return false;
    // One step from the paragraph's present gap: 1.0 becomes 1.05, or 0.95 when decreasing.
    const float gap = Paragraph_GetParagraphGapCoef(paragraph) + (bDecrease ? -ParagraphGapStep : ParagraphGapStep);
    // A step past the limit is cut back, so 9.98 goes to 10 and not 10.03. At 10 a further
    // increase leaves the options equal, no item is made, and the emptiness test turns the result
    // to false.
    return CanChangeParagraphOptions_GapCoef_Range(TQkRange::Create(paragraph, 1),
                                                   std::clamp(gap, -ParagraphGapLimit, ParagraphGapLimit),
                                                   TextReplaceItems) &&
           !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::CanRemoveParagraphIndent_Range(const TQkRange& AParagraphIndexRange,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return System_CanChangeParagraphOptions_Indent_Range(AParagraphIndexRange, 0, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanRemoveParagraphIndent_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                           TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (!InternalStatus.IsEmpty_Highlight() ||
        !CanRemoveParagraphIndent_Range(Selection_GetParagraphRange(), TextReplaceItems))
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}

bool TNvx4SimpleBuffer::CanAdjustParagraphIndent_Grid(bool bDecrease, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    const float step = bDecrease ? -GetAWGridStep() : GetAWGridStep();
    // A grid step of zero could move nothing and is refused at once. Decreasing stops at the
    // margin: an indent of 3 with a step of 5 becomes 0, not -2.
    return step != 0 && ChangeIndentOfCaretOrSelection(
                            [step](float AIndent) { return std::max(0.0f, AIndent + step); }, TextReplaceItems,
                            NewSelection);
}

bool TNvx4SimpleBuffer::CanSetParagraphIndent_Selection(float NewValue, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // The finite test keeps infinity and NaN out of the document's text. The function ignores the
    // old indent, so all paragraphs concerned end up with the same one.
    return std::isfinite(NewValue) && NewValue >= 0 &&
           ChangeIndentOfCaretOrSelection([NewValue](float) { return NewValue; }, TextReplaceItems, NewSelection);
}

// Shared by the grid step and the fixed value: ANewIndent maps a paragraph's old indent to its new
// one.
bool TNvx4SimpleBuffer::ChangeIndentOfCaretOrSelection(const std::function<float(float)>& ANewIndent,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                       TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (!InternalStatus.IsEmpty_Highlight())
        return false;
    // Without a selection the caret's paragraph stands in as a range of one; ChangeEachParagraph
    // checks the range in either case.
    const TQkRange paragraphs = Selection_IsEmpty()
                                    ? TQkRange::Create(GetParagraphIndexOfCaret(), 1)
                                    : Selection_GetParagraphRange();
    // ANewIndent is called with each paragraph's own indent, so a step keeps their differences: 0
    // and 10 moved by 5 give 5 and 15. Unlike the justification planner for a selection, this one
    // also fails when no paragraph would change.
    if (!ChangeEachParagraph(
            *this, paragraphs,
            [&ANewIndent](TrecNvx4SymbolReturnPrivateOptions& AOptions) {
                AOptions.IndentValue = ANewIndent(AOptions.IndentValue);
            },
            TextReplaceItems) ||
        TextReplaceItems.empty())
        return false;
    NewSelection = Selection_GetNewSelectionForClear();
    return true;
}
