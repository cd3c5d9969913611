// Planners that step the value a highlighted mark holds, one step a key
// press: the first character of a plain text, the pitch of a circled or a
// small note, a bar number (keeping its leading zeros), the octave marks of
// a chord name, the glyph of an extended symbol, the number of a tuplet
// arc, the name of a part; and the ocarina fingering marks of a range,
// added, recoloured, nudged or deleted. Each rewrites the mark's whole line
// through its kind's worker; a refusal is a silent false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Symbol.AttachArc.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Where a fingering chart hangs: centred over the note, high enough that
// its rows clear the note's octave dots, drawn at half the text size so a
// chart is about as wide as a digit.
const TGPPointF TaoDiChartOffsetCoef(0, -2.6f);
// Used for both Sx and Sy in TaoDi_GetChartItemText, so the chart shrinks without being stretched
// in either direction.
constexpr float TaoDiChartScale = 0.5f;

using TReplacement = std::pair<const char*, const char*>;

// The octave marks of a chord name, each replacement applied to the whole
// text in this order, so that every mark moves exactly one step and the
// ends (1 down, 7 up) stay.
constexpr std::array<TReplacement, 12> ChordNameDown{{{"[o2]", "[o1]"},
                                                      {"[o3]", "[o2]"},
                                                      {"[o4]", "[o3]"},
                                                      {"[o5]", "[o4]"},
                                                      {"[o6]", "[o5]"},
                                                      {"[o7]", "[o6]"},
                                                      {"[O2]", "[O1]"},
                                                      {"[O3]", "[O2]"},
                                                      {"[O4]", "[O3]"},
                                                      {"[O5]", "[O4]"},
                                                      {"[O6]", "[O5]"},
                                                      {"[O7]", "[O6]"}}};
// Runs from the highest octave to the lowest, the reverse of ChordNameDown. "[o5]" becomes "[o6]"
// at the second entry, after the "[o6]" entry has already run, so it stops there. In ascending
// order the same mark would be caught again by the next entry and climb to "[o7]".
constexpr std::array<TReplacement, 12> ChordNameUp{{{"[o6]", "[o7]"},
                                                    {"[o5]", "[o6]"},
                                                    {"[o4]", "[o5]"},
                                                    {"[o3]", "[o4]"},
                                                    {"[o2]", "[o3]"},
                                                    {"[o1]", "[o2]"},
                                                    {"[O6]", "[O7]"},
                                                    {"[O5]", "[O6]"},
                                                    {"[O4]", "[O5]"},
                                                    {"[O3]", "[O4]"},
                                                    {"[O2]", "[O3]"},
                                                    {"[O1]", "[O2]"}}};

// One scale degree down or up.
bool StepPitch(TrecNvx4Pitch& APitch, bool bDecrease)
{
    // The pitch is changed in place. The adjuster's false is passed straight on, and the callers
    // turn it into their own refusal, so a pitch that cannot take the step produces no
    // replacement.
    return bDecrease ? APitch.Adjust_Natural_1th_Down() : APitch.Adjust_Natural_1th_Up();
}

} // namespace

// ===========================================================================
// Attached texts
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeAttachTextTo(int32_t AAttachIndex, const QString& NewText_ABC,
                                              TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // Shared last step of the text steppers below. NewText_ABC must already be in ABC form: a
    // caller that holds plain text escapes it first, as the first-character stepper does, while
    // the others pass text they have built or taken as ABC text.
    const TrecNvx4AttachmentsItem* current = Attachments_GetItemPtr_FromAttachIndex(AAttachIndex);
    if (!current)
        return false;
    TrecNvx4SectionItem_Attachments item;
    // The edit is made on a copy, because a planner is const and must leave the document as it is.
    // Copying the whole item first also carries over everything that is not part of the text, such
    // as its header.
    current->CopyTo(item);
    item.Text.SetABCTextFromEscapedText(NewText_ABC);
    // The change goes through the same worker as any other text edit, which plans the replacement
    // for the mark named by AAttachIndex and has the last word on whether it is accepted.
    return CanEditAttachText(setChange, -1, AAttachIndex, item, TextReplaceItem);
}

// Moves the first UTF-16 code unit of a plain text by one and leaves the rest alone: "A1" (code
// 65) becomes "B1" going up and "@1" going down.
bool TNvx4SimpleBuffer::CanChangeAttachText_NormalText_ChangeFirstChar(int32_t AAttachIndex, bool bDecrease,
                                                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // Set before any check, so every early return below hands back an invalid item and a caller
    // cannot pick up a replacement left from an earlier plan. The other single-item planners open
    // the same way.
    TextReplaceItem.SetToInvalid();
    QString text;
    // The empty check must come before text[0] is touched, since an empty text has no first
    // character to step.
    if (!Attach_IsAttachText_NormalText(AAttachIndex, text) || text.isEmpty())
        return false;
    text[0] = QChar(static_cast<char16_t>(text[0].unicode() + (bDecrease ? -1 : 1)));
    // The text was read in plain form and the stepped character may be one that has a meaning in
    // ABC text, so it is escaped again before it goes to CanChangeAttachTextTo.
    return CanChangeAttachTextTo(AAttachIndex, ABC_EscapeText(text, false), TextReplaceItem);
}

// Takes the mark's text apart at its commas into a pitch and a number, steps the pitch, and writes
// both back as a new circled-note text. The number goes through unchanged.
bool TNvx4SimpleBuffer::CanChangeAttachText_NoteWithCircle(int32_t AAttachIndex, bool bDecrease,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    QString text;
    if (!Attach_IsAttachText_NoteWithCircle(AAttachIndex, text))
        return false;
    TRangeArray parts;
    ABC_SplitRange(text, TQkRange::Create(0, text.length()), u',', true, true, parts);
    // The first part must hold the pitch. Without it there is nothing to step, whereas a missing
    // second part is accepted and handled below.
    if (parts.empty() || !parts[0].IsValid())
        return false;
    // The parser returns an array, but just its first pitch is used further down; the empty check
    // is what makes front() valid there.
    const TNvx4PitchArray pitches = Pitches_FromABCText(ABC_GetTextOfRange(text, parts[0]));
    if (pitches.empty())
        return false;
    // A circled note written with a pitch only gets the number 0.
    int32_t number = 0;
    // Three cases end with 0: no second part, an invalid one, and one that does not read as an
    // integer. The explicit reset covers the last case, so the result does not depend on what a
    // failed conversion left in number.
    if (parts.size() > 1 && parts[1].IsValid() && !ABC_TextToInteger(ABC_GetTextOfRange(text, parts[1]), number))
        number = 0;
    TrecNvx4Pitch pitch = pitches.front();
    if (!StepPitch(pitch, bDecrease))
        return false;
    // The text is rebuilt from nothing rather than patched, so its form does not depend on how the
    // old one was written. A stepped pitch that writes as 6 with number 3 gives "{nwc:6,3}".
    return CanChangeAttachTextTo(AAttachIndex, Format("{%s%s,%d}", QStringLiteral("nwc:"), pitch.ToABCText(), number),
                                 TextReplaceItem);
}

// Just the Pitch member of the parsed note is changed. The whole note is then written out again,
// so its other members reach the new text as they were read.
bool TNvx4SimpleBuffer::CanChangeAttachText_PureNote(int32_t AAttachIndex, bool bDecrease,
                                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    TrecNvx4MusicPureNote note;
    // The order matters: StepPitch works on the note that the kind check has just filled in, and
    // the short circuit keeps it from running on a default note when the mark is of another kind.
    if (!Attach_IsAttachText_PureNote(AAttachIndex, note) || !StepPitch(note.Pitch, bDecrease))
        return false;
    return CanChangeAttachTextTo(AAttachIndex, TNvx4SymbolText::GetABCText_PureNote(note), TextReplaceItem);
}

// Reads the number and its frame type from the mark, steps the value by one and writes it back
// with the same frame type, so the frame is kept.
bool TNvx4SimpleBuffer::CanChangeAttachText_BarNumber(int32_t AAttachIndex, bool bDecrease,
                                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    QString text;
    int32_t frameType = 0;
    int32_t value = 0;
    // A bar number mark whose text does not convert to an integer is refused, since there is no
    // value to step.
    if (!Attach_IsAttachText_BarNumber(AAttachIndex, text, frameType) || !ABC_TextToInteger(text, value))
        return false;
    // The old text's width, at least two digits: leading zeros are kept.
    const int32_t digits = std::max<int32_t>(static_cast<int32_t>(text.length()), 2);
    // The width is passed on with the value. "007" going up asks for 8 in three digits, "9" going
    // up asks for 10 in two, and "5" going up asks for 6 in two because of the minimum.
    const QString number = TNvx4SymbolText::GetABCText_BarNumber(value + (bDecrease ? -1 : 1), frameType, digits);
    return CanChangeAttachTextTo(AAttachIndex, number, TextReplaceItem);
}

// The name read by the kind check is not used further. The replacements run over the item's full
// ABC text, so whatever else that text holds besides the octave marks is kept as it stands.
bool TNvx4SimpleBuffer::CanChangeAttachText_ChordName(int32_t AAttachIndex, bool bDecrease,
                                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    QString name;
    const TrecNvx4AttachmentsItem* current = Attachments_GetItemPtr_FromAttachIndex(AAttachIndex);
    if (!current || !Attach_IsAttachText_ChordName(AAttachIndex, name))
        return false;
    QString text = current->GetText().GetABCText();
    // Both tables have the same array type, which lets the conditional pick one by reference
    // without a copy. They must therefore keep the same number of entries: adding one to a single
    // table no longer compiles.
    for (const TReplacement& step : bDecrease ? ChordNameDown : ChordNameUp)
        text.replace(QLatin1String(step.first), QLatin1String(step.second));
    return CanChangeAttachTextTo(AAttachIndex, text, TextReplaceItem);
}

// Works on an extended symbol, not on a text, so it goes through CanEditAttachExtend and leaves
// the choice of the neighbouring glyph to the Extend record.
bool TNvx4SimpleBuffer::CanEditAttachExtend_ChangeFirstChar(int32_t AAttachExtend, bool bPrevChar,
                                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The kind is checked before the item is fetched, so a mark of another kind and a missing item
    // both end up as null and share one refusal.
    const TrecNvx4AttachmentsItem* current =
        Attach_IsAttachExtend(AAttachExtend) ? Attachments_GetItemPtr_FromAttachIndex(AAttachExtend) : nullptr;
    if (!current)
        return false;
    TrecNvx4SectionItem_Attachments item;
    current->CopyTo(item);
    // The glyph is stepped on the copied item. A false means that there is no step to take in that
    // direction, and no replacement is planned.
    if (!(bPrevChar ? item.Extend.EditFirstChar_Prev() : item.Extend.EditFirstChar_Next()))
        return false;
    return CanEditAttachExtend(setChange, -1, AAttachExtend, item, TextReplaceItem);
}

// The steppers of the highlighted mark.
bool TNvx4SimpleBuffer::CanStepHighlightedMark(TNvx4MarkStepper AStepper, bool bDecrease,
                                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // AStepper is a pointer to a const member function with the signature shared by the steppers
    // above. Each of them checks the kind of mark itself, so a key pressed on a highlighted mark
    // of another kind is refused there and not here.
    TextReplaceItem.SetToInvalid();
    // The highlight is tested first, so the stepper is not called with an index when nothing is
    // highlighted.
    return !Highlight_IsEmpty() && (this->*AStepper)(Highlight_GetAttachIndex(), bDecrease, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeAttachText_NormalText_ChangeFirstChar_Highlight(
    bool bDecrease, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanStepHighlightedMark(&TNvx4SimpleBuffer::CanChangeAttachText_NormalText_ChangeFirstChar, bDecrease,
                                  TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeAttachText_NoteWithCircle_Highlight(bool bDecrease,
                                                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanStepHighlightedMark(&TNvx4SimpleBuffer::CanChangeAttachText_NoteWithCircle, bDecrease, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeAttachText_PureNote_Highlight(bool bDecrease,
                                                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanStepHighlightedMark(&TNvx4SimpleBuffer::CanChangeAttachText_PureNote, bDecrease, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeAttachText_BarNumber_Highlight(bool bDecrease,
                                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanStepHighlightedMark(&TNvx4SimpleBuffer::CanChangeAttachText_BarNumber, bDecrease, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanChangeAttachText_ChordName_Highlight(bool bDecrease,
                                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanStepHighlightedMark(&TNvx4SimpleBuffer::CanChangeAttachText_ChordName, bDecrease, TextReplaceItem);
}

// bPrevChar takes the place of bDecrease in the shared signature: true means the previous glyph,
// as it means one step down in the other steppers.
bool TNvx4SimpleBuffer::CanEditAttachExtend_ChangeFirstChar_Highlight(bool bPrevChar,
                                                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return CanStepHighlightedMark(&TNvx4SimpleBuffer::CanEditAttachExtend_ChangeFirstChar, bPrevChar, TextReplaceItem);
}

// ===========================================================================
// Tuplet numbers and part names
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeAttachArc_TupletNumber(int32_t AAttachArc, int32_t Value,
                                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // An arc split over two lines carries no number.
    const auto* arc = Symbol_As<TNvx4SymbolAttachArc>(Attach_GetSymbol(AAttachArc));
    // A symbol that is not an arc gives a null arc and with it a null current. The single test of
    // current on the next line therefore also guards the call through arc.
    const TrecNvx4AttachmentsItem* current = arc ? Attachments_GetItemPtr_FromAttachIndex(AAttachArc) : nullptr;
    if (!current || !arc->GetIsFull())
        return false;
    TrecNvx4SectionItem_Attachments item;
    current->CopyTo(item);
    // Unlike the steppers above, the number is set to the given Value and not moved by one. No
    // range is checked here; accepting or refusing it is left to CanEditAttachArc.
    item.Arc.TupletNumber = Value;
    return CanEditAttachArc(setChange, -1, AAttachArc, item, TextReplaceItem);
}

// Needs a highlighted arc and no selection. NewHighlight is written on success alone and repeats
// the current highlight, so the arc stays highlighted and another number can be given straight
// away.
bool TNvx4SimpleBuffer::CanChangeAttachArc_TupletNumber_Highlight(int32_t Value,
                                                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                                  TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItem.SetToInvalid();
    if (!Selection_IsEmpty() || Highlight_IsEmpty() ||
        !CanChangeAttachArc_TupletNumber(Highlight_GetAttachIndex(), Value, TextReplaceItem))
        return false;
    NewHighlight = InternalStatus.Highlight;
    return true;
}

bool TNvx4SimpleBuffer::System_CanChangePartName(int32_t APartName, const QString& NewPartName,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    QString current;
    const TrecNvx4AttachmentsItem* mark = Attachments_GetItemPtr_FromAttachIndex(APartName);
    // An empty name is refused, so a part name cannot be blanked through this planner. The old
    // name is fetched because the kind check returns it; its value is not used.
    if (NewPartName.isEmpty() || !mark || !Attach_IsAttachText_PartName(APartName, current))
        return false;
    TrecNvx4SectionItem_Attachments item;
    mark->CopyTo(item);
    // The name is taken as the user typed it and converted to ABC text here. CanChangeAttachTextTo
    // expects text that is already converted, which is why this planner does not go through it.
    item.Text.SetABCTextFromRealText(NewPartName);
    return CanEditAttachText(setChange, -1, APartName, item, TextReplaceItem);
}

bool TNvx4SimpleBuffer::System_CanChangePartName_Highlight(const QString& NewPartName,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    QString current;
    return Attach_IsAttachText_PartName(Highlight_GetAttachIndex(), current) &&
           System_CanChangePartName(Highlight_GetAttachIndex(), NewPartName, TextReplaceItem);
}

// ===========================================================================
// Ocarina fingering marks
// ===========================================================================

bool TNvx4SimpleBuffer::CanChangeTaoDiColor_FromBasicIndex(int32_t ABasicIndex, TGPColor NewColor,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return false;
    // Ends at the first fingering mark that accepts the colour, because the out parameter holds a
    // single replacement. A mark that refuses is passed over and the next one is tried.
    for (int32_t attach : symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments)
        if (Attach_IsAttachText_TaoDi(attach) && CanChangeColor_AttachText(attach, NewColor, TextReplaceItem))
            return true;
    return false;
}

bool TNvx4SimpleBuffer::CanChangeTaoDi_FromBasicIndex(int32_t ABasicIndex, TNvx4InlineChangeAction AAction,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return false;
    for (int32_t attach : symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments) {
        // A fresh item for each attachment, so an attempt that is refused leaves nothing behind in
        // the list. As with the colour, the first mark that accepts the action ends the search.
        TrecNvx4ABCTextReplaceItem item;
        if (Attach_IsAttachText_TaoDi(attach) && CanInlineEditAttachments(attach, satitText, AAction, item)) {
            ABCTextReplaceItems_Add(TextReplaceItems, item);
            return true;
        }
    }
    return false;
}

// Deletes all fingering marks of the symbol that can be deleted, where the colour and change
// planners stop at one. One mark that cannot be deleted does not hold back the others.
bool TNvx4SimpleBuffer::CanDeleteTaoDi_FromBasicIndex(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return false;
    for (int32_t attach : symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments) {
        // Each deletion is planned into its own list and appended, so the deletions already
        // gathered for earlier marks are kept.
        TNvx4ABCTextReplaceItems items;
        if (Attach_IsAttachText_TaoDi(attach) && CanDeleteAttachSymbol(attach, items))
            TextReplaceItems.insert(TextReplaceItems.end(), items.begin(), items.end());
    }
    return !TextReplaceItems.empty();
}

// Runs a planner over each symbol of the range and gathers what it plans. Symbols that refuse are
// skipped: a range that starts at 3 with length 3 visits 3, 4 and 5, and if just 4 has a mark the
// result is true with the replacements of 4.
bool TNvx4SimpleBuffer::TaoDi_CanPlanRange(const TQkRange& ABasicIndexRange, const TNvx4TaoDiPlanner& APlanner,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    bool bAny = false;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        // The planner must get its own list. CanChangeTaoDi_FromBasicIndex and
        // CanDeleteTaoDi_FromBasicIndex clear the list they are given, so passing TextReplaceItems
        // directly would throw away the plans of the earlier symbols.
        TNvx4ABCTextReplaceItems items;
        if (APlanner(i, items)) {
            TextReplaceItems.insert(TextReplaceItems.end(), items.begin(), items.end());
            bAny = true;
        }
    }
    return bAny;
}

// NewSelection is filled in while the range is being found, before any planning, so it may have
// been written even when the result is false.
bool TNvx4SimpleBuffer::TaoDi_CanPlanSelection(const TNvx4TaoDiPlanner& APlanner,
                                               TNvx4ABCTextReplaceItems& TextReplaceItems,
                                               TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    TQkRange range;
    return TaoDi_GetSelectionRange(range, NewSelection) && TaoDi_CanPlanRange(range, APlanner, TextReplaceItems);
}

bool TNvx4SimpleBuffer::TaoDi_GetSelectionRange(TQkRange& ARange, TrecNvx4Selection& NewSelection) const
{
    if (!Highlight_IsEmpty())
        return false;
    NewSelection = InternalStatus.Selection;
    // The argument is the same switch that CanTranspose_CaretOrSelection passes as
    // bAllDocWhenNoSelection: with nothing selected, the fingering commands cover the whole
    // document.
    ARange = GetBasicIndexRangeFromSelection(true);
    return true;
}

bool TNvx4SimpleBuffer::CanChangeTaoDiColor_FromRange(const TQkRange& ABasicIndexRange, TGPColor NewColor,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return TaoDi_CanPlanRange(ABasicIndexRange, TaoDiColorPlanner(NewColor), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanChangeTaoDiColor_FromSelection(TGPColor NewColor, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                          TrecNvx4Selection& NewSelection) const
{
    return TaoDi_CanPlanSelection(TaoDiColorPlanner(NewColor), TextReplaceItems, NewSelection);
}

bool TNvx4SimpleBuffer::CanChangeTaoDi_FromRange(const TQkRange& ABasicIndexRange, TNvx4InlineChangeAction AAction,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return TaoDi_CanPlanRange(ABasicIndexRange, TaoDiChangePlanner(AAction), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanChangeTaoDi_FromSelection(TNvx4InlineChangeAction AAction,
                                                     TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                     TrecNvx4Selection& NewSelection) const
{
    return TaoDi_CanPlanSelection(TaoDiChangePlanner(AAction), TextReplaceItems, NewSelection);
}

bool TNvx4SimpleBuffer::CanDeleteTaoDi_FromRange(const TQkRange& ABasicIndexRange,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return TaoDi_CanPlanRange(ABasicIndexRange, TaoDiDeletePlanner(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanDeleteTaoDi_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                     TrecNvx4Selection& NewSelection) const
{
    return TaoDi_CanPlanSelection(TaoDiDeletePlanner(), TextReplaceItems, NewSelection);
}

// The three planner factories capture this, so a planner may not outlive the buffer. This one also
// wraps the single replacement of the colour planner into a list, which the other two do not need
// because their workers fill a list themselves.
TNvx4SimpleBuffer::TNvx4TaoDiPlanner TNvx4SimpleBuffer::TaoDiColorPlanner(TGPColor NewColor) const
{
    return [this, NewColor](int32_t ABasicIndex, TNvx4ABCTextReplaceItems& AItems) {
        TrecNvx4ABCTextReplaceItem item;
        if (!CanChangeTaoDiColor_FromBasicIndex(ABasicIndex, NewColor, item))
            return false;
        ABCTextReplaceItems_Add(AItems, item);
        return true;
    };
}

TNvx4SimpleBuffer::TNvx4TaoDiPlanner TNvx4SimpleBuffer::TaoDiChangePlanner(TNvx4InlineChangeAction AAction) const
{
    return [this, AAction](int32_t ABasicIndex, TNvx4ABCTextReplaceItems& AItems) {
        return CanChangeTaoDi_FromBasicIndex(ABasicIndex, AAction, AItems);
    };
}

TNvx4SimpleBuffer::TNvx4TaoDiPlanner TNvx4SimpleBuffer::TaoDiDeletePlanner() const
{
    return [this](int32_t ABasicIndex, TNvx4ABCTextReplaceItems& AItems) {
        return CanDeleteTaoDi_FromBasicIndex(ABasicIndex, AItems);
    };
}

// Used before a chart is added, so that a symbol which already has a fingering mark does not get a
// second one.
bool TNvx4SimpleBuffer::Basic_WithTaoDi(int32_t ABasicIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return false;
    const auto& attachments = symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments;
    return std::any_of(attachments.begin(), attachments.end(),
                       [this](int32_t attach) { return Attach_IsAttachText_TaoDi(attach); });
}

bool TNvx4SimpleBuffer::TaoDi_GetChartItemText(int32_t ABasicIndex, TNvx4TaoDiStyle AStyle, int32_t AFingerOffset,
                                               QString& AItemText) const
{
    AItemText.clear();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex));
    // Rests, drum characters and anything else whose pitch is not a digit 1 to 7 have no
    // fingering, and a note that already has a chart is left out. Running the add command twice
    // therefore does not stack charts.
    if (!note || !note->SymbolRec.MainNote.MusicNote.Pitch.Is1to7() || Basic_WithTaoDi(ABasicIndex))
        return false;
    // The chart is looked up by distance from MIDI note 60: a pitch at 64 with a finger offset of
    // 2 gives 64 - 60 + 2 = 6. The document's key comes in through AFingerOffset, which
    // CanAddTaoDi_FromSelection derives from GetInitKey().
    const int32_t semitone = note->SymbolRec.MainNote.MusicNote.Pitch.ToMidiNote(0) - 60 + AFingerOffset;
    QStringList rows;
    // A style may have no chart for this semitone; the note then gets no mark and the others of
    // the selection are still served.
    if (!TaoDi_GetChartRows(AStyle, semitone, rows))
        return false;
    TrecNvx4SectionItem_Attachments item;
    // The defaults come first because the lines below overwrite some of them; called later, this
    // would undo the offset, location and scale.
    item.SetToDefaultForText();
    item.Header.OffsetCoef = TaoDiChartOffsetCoef;
    item.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(ABasicIndex);
    item.Text.SetABCTextToScatterText(0, rows);
    item.Text.Transform.Sx = TaoDiChartScale;
    item.Text.Transform.Sy = TaoDiChartScale;
    // Without a valid location the mark could not be tied to its note, so no text is handed out.
    if (!item.Header.HorzLocation.IsValid())
        return false;
    AItemText = item.ToABCText();
    return true;
}

bool TNvx4SimpleBuffer::CanAddTaoDi_FromSelection(TNvx4TaoDiStyle AStyle, TNvx4TaoDiFinger AFinger,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                  TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    TQkRange range;
    if (!TaoDi_GetSelectionRange(range, NewSelection) || !Basic_CheckIndex(range))
        return false;
    // Worked out once from the document's initial key and used for each note of the range, so a
    // key change further on does not alter the charts.
    const int32_t offset = TaoDi_FingerOffset(AFinger, GetInitKey());
    QStringList lines;
    for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
        QString line;
        if (TaoDi_GetChartItemText(i, AStyle, offset, line))
            lines.append(line);
    }
    TrecNvx4ABCTextReplaceItem item;
    // The charts are joined into one text and added as a single replacement. Planned one by one,
    // each insert would be worked out against the same unchanged document. When no note yields a
    // chart the command is refused.
    if (lines.isEmpty() || !GetABCBuffer().SectionAttachments_AddItemText(lines.join(u'\r'), item))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, item);
    return true;
}
