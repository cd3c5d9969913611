// The planners that write one basic symbol into the voice text: the core
// that adds, changes or removes a symbol's text, typing a note at the caret
// (with the automatic barline when the measure before it is full), and
// inserting barlines, meters, texts, accompaniment markers, returns and
// page breaks, with the add, change and remove planners of those kinds.
//
// Every planner here follows the planners' contract: outs cleared first,
// the voice replacement first, then the attachments section's re-anchoring,
// then the lyrics', and a refusal is a silent false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Symbol.Meter.h"
#include "Nvx4.Symbol.Return.h"
#include "Nvx4.Symbol.Text.h"

#include <cmath>

namespace {

// Measure lengths and duration sums agree within this many quarters.
constexpr float DVEps = 0.01f;
// A barline inserted past this column of its text line starts a new line.
constexpr int32_t MaxBarlineColumn = 80;
// What follows a barline or a return that breaks its text line.
const QString LineBreakAndIndent = QStringLiteral("\r  ");
// The barline an automatic barline writes around a typed note or marker.
const QString AutoBarlineText = QStringLiteral(" | ");

// SymbolText with one blank behind unless it ends with one.
QString WithTrailingBlank(const QString& SymbolText)
{
    // An empty text also comes back as one blank.
    return SymbolText.endsWith(u' ') ? SymbolText : SymbolText + u' ';
}

TrecNvx4ABCTextReplaceItem InsertItem(int32_t APos, const QString& AText)
{
    TrecNvx4ABCTextReplaceItem item;
    item.InitializeForInsert(APos, AText);
    return item;
}

TrecNvx4ABCTextReplaceItem ReplaceItem(const TQkRange& ARange, const QString& AText)
{
    // For an invalid range the item is returned without being initialised. CanEditNote detects
    // that case by finding its list empty after the add.
    TrecNvx4ABCTextReplaceItem item;
    if (ARange.IsValid())
        item.Initialize(ARange, AText);
    return item;
}

// A location "@@n" one symbol further on; false for any other text.
bool ShiftBasicIndexLocation(QString& AText)
{
    int32_t index = 0;
    // The number must be all that follows the two signs: "@@12" becomes "@@13". On false the text
    // is left unchanged, so the caller may try it on items that are not locations.
    if (!AText.startsWith(QStringLiteral("@@")) || !ABC_TextToInteger(AText.mid(2), index))
        return false;
    AText = Format("@@%d", index + 1);
    return true;
}

// The caret's selection moved to just after AOffset symbols typed at it.
TrecNvx4Selection SelectionAfterTyping(const TrecNvx4Selection& ASelection, int32_t AOffset)
{
    TrecNvx4Selection selection = ASelection;
    selection.AdjustCaretPos(AOffset);
    return selection;
}

// The symbol AInsert plans at the caret's right position, when nothing is
// selected or highlighted: the caret one symbol on, the lyrics kept aligned.
template <typename TInsert>
bool InsertAtCaret(const TNvx4SimpleBuffer& ABuffer, TInsert AInsert, TNvx4ABCTextReplaceItems& TextReplaceItems,
                   TrecNvx4Selection& NewSelection)
{
    TextReplaceItems.clear();
    const TrecNvx4SimpleBufferInternalStatus& status = ABuffer.InternalStatus;
    // Stricter than the note and marker planners, which test the selection alone: a highlighted
    // symbol blocks this one too.
    if (!status.IsEmpty_SelectionAndHighlight())
        return false;
    const int32_t InsertPos = status.Selection.GetCaretRightPos();
    if (!AInsert(InsertPos, TextReplaceItems))
        return false;
    NewSelection = SelectionAfterTyping(status.Selection, 1);
    // Lyrics come last because the list must run voice, attachments, lyrics, and AInsert has
    // already put in the first two. The 0 is for symbols that are not notes; a typed note passes
    // 1.
    ABuffer.Lyrics_CanKeepAligned(InsertPos, 0, TextReplaceItems);
    return true;
}

// The text of a symbol of one kind: a change or removal needs a symbol of
// that kind at ABasicIndex; blanks around the text only for an addition.
template <typename TRecord>
bool EditSymbolOfKind(const TNvx4SimpleBuffer& ABuffer, TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                      TNvx4SymbolType AKind, const TRecord& ARecord, TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    TextReplaceItems.clear();
    // An addition skips the kind test because its index is a place to insert at, and the symbol
    // now there may be of any kind.
    if (AEditType != setAdd && ABuffer.Basic_GetSymbolType(ABasicIndex) != AKind)
        return false;
    return ABuffer._CanEditSymbol(AEditType, ABasicIndex, ARecord.ToABCText(AEditType == setAdd), TextReplaceItems);
}

} // namespace

// ===========================================================================
// The core
// ===========================================================================

bool TNvx4SimpleBuffer::_CanEditSymbol(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, const QString& SymbolText,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (ABasicIndex < 0)
        return false;
    TNvx4ABCTextReplaceItems anchors;
    // A change and a removal share this path: a removal is the symbol's range replaced by an empty
    // text. The index must name an existing symbol, whereas an addition also accepts the
    // document's end.
    if (AEditType != setAdd) {
        if (!Basic_CheckIndex(ABasicIndex))
            return false;
        const TQkRange range = GetABCTextRangeFromBasicIndex(ABasicIndex, true);
        if (range.IsInvalidOrEmpty())
            return false;
        ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(range, AEditType == setChange ? SymbolText : QString()));
        // Only a removal alters the indexes of the symbols behind it. A change keeps their number,
        // so anchors stays empty and nothing needs re-anchoring.
        if (AEditType == setRemove)
            Attachments_CanDeleteBasicSymbol(ABasicIndex, 1, anchors);
        ABCTextReplaceItems_AddItems(TextReplaceItems, anchors);
        return true;
    }

    TrecNvx4ABCTextReplaceItem item;
    // At the document's end there is no symbol to insert in front of, so the voice section itself
    // works out where the text is appended.
    if (Basic_IsEmpty() || Basic_IsDocEnd(ABasicIndex)) {
        item = FABCBuffer->SectionVoice_AppendSymbol(SymbolText);
    } else {
        const int32_t P = _GetABCTextInsertPosFromBufferInsertPos(ABasicIndex);
        if (P < 0)
            return false;
        if (Basic_IsNote(ABasicIndex)) {
            // Joined to the note after it.
            item = InsertItem(P, SymbolText);
        } else if (ABasicIndex == 0) {
            // The blank keeps the first symbol's text apart from the symbol that used to be first.
            item = InsertItem(P, SymbolText + u' ');
        } else {
            // E belongs to the symbol before the insert position and P to the position itself.
            // Comparing their rows shows whether a line break lies between them, which decides the
            // side the new text attaches to.
            const int32_t E = GetABCTextRangeFromBasicIndex(ABasicIndex - 1, true).GetEndIndex();
            int32_t rowP = -1, rowE = -1, col = 0;
            FABCBuffer->GetRowColFromPos(P, rowP, col);
            FABCBuffer->GetRowColFromPos(E, rowE, col);
            if (rowP < 0 || rowE < 0)
                return false;
            // Take a note, a blank and a barline on one row: a note inserted between them goes
            // directly behind the first note, and the old blank still parts it from the barline.
            // When the note before ends another row, the text goes to P and so starts the later
            // row.
            if (rowP == rowE && Basic_IsNote(ABasicIndex - 1))
                item = InsertItem(E + 1, SymbolText); // joined to the note before it
            else
                item = InsertItem(P, WithTrailingBlank(SymbolText));
        }
    }
    // The symbol's own text must be the first item. Callers in this file extend or take it through
    // front() and treat what follows as re-anchoring.
    ABCTextReplaceItems_Add(TextReplaceItems, item);
    Attachments_CanInsertBasicSymbol(ABasicIndex, 1, anchors);
    ABCTextReplaceItems_AddItems(TextReplaceItems, anchors);
    return true;
}

// ===========================================================================
// Notes
// ===========================================================================

bool TNvx4SimpleBuffer::CanInsertSymbol_PureNote(int32_t InsertPos, const TrecNvx4MusicPureNote* APPureNote,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // The null test has to come first, because the note is dereferenced to build its text.
    return APPureNote && _CanEditSymbol(setAdd, InsertPos, MusicPureNote_ToABCText(*APPureNote), TextReplaceItems);
}

// Plans the note on its own first, then decides whether a barline goes in front of it, and only
// then plans the attachments and lyrics, since their shifts depend on how many symbols are
// inserted.
bool TNvx4SimpleBuffer::CanInsertSymbol_PureNote_Caret(const TrecNvx4MusicPureNote* APPureNote,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                       TrecNvx4Selection& NewSelection, bool& bBarlineInsertted) const
{
    TextReplaceItems.clear();
    bBarlineInsertted = false;
    if (!InternalStatus.IsEmpty_Selection())
        return false;
    const TrecNvx4Selection& selection = InternalStatus.Selection;
    const int32_t InsertPos = selection.GetCaretRightPos();
    TNvx4ABCTextReplaceItems planned;
    if (!CanInsertSymbol_PureNote(InsertPos, APPureNote, planned) || planned.empty())
        return false;
    // Only the note's text is kept: the attachments move again below, by
    // two symbols when a barline comes with the note.
    TrecNvx4ABCTextReplaceItem note = planned.front();
    TNvx4ABCTextReplaceItems unused;
    TrecNvx4Selection unusedSelection;
    // CanAutoInsertBarline_Caret serves purely as a question here, and its plan is thrown away.
    // Only the first note of a typing run, with TypedNoteCount still 0, can bring a barline.
    if (GetApplicationOptions().General.bAutoInsertBarline && InternalStatus.TypedNoteCount == 0 &&
        CanAutoInsertBarline_Caret(unused, unusedSelection)) {
        // Barline and note become one insertion at one position: a note text "C" turns into " |
        // C". Two separate insertions would meet at the same place in the text, and their order
        // would matter.
        note.NewText = AutoBarlineText + note.NewText;
        bBarlineInsertted = true;
    }
    const int32_t inserted = bBarlineInsertted ? 2 : 1;
    NewSelection = SelectionAfterTyping(selection, inserted);
    ABCTextReplaceItems_Add(TextReplaceItems, note);
    TNvx4ABCTextReplaceItems dependent;
    // The attachments move by every symbol inserted, barline included: one at symbol 7 behind the
    // caret belongs at 9 when both go in. The lyrics below are told of one note in either case.
    Attachments_CanInsertBasicSymbol(InsertPos, inserted, dependent);
    ABCTextReplaceItems_AddItems(TextReplaceItems, dependent);
    Lyrics_CanKeepAligned(InsertPos, 1, TextReplaceItems);
    return true;
}

bool TNvx4SimpleBuffer::CanAutoInsertBarline_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (Basic_IsEmpty() || !InternalStatus.IsEmpty_Selection())
        return false;
    const TrecNvx4Selection& selection = InternalStatus.Selection;
    // The measure is judged by the symbol left of the caret, the last one before the place where
    // the barline would go.
    const int32_t S = selection.GetCaretLeftPos();
    // Fails at the very start, where nothing stands to the left, and after an existing barline, so
    // that no second one is put beside it.
    if (!Basic_CheckIndex(S) || Basic_IsBarline(S))
        return false;
    const int32_t M = GetMeasureIndexFromBasicIndex(S);
    if (M < 0)
        return false;
    const float L = Measure_GetMeter(M).GetFullDV();
    // A measure length of about zero gives nothing to fill and is refused. Otherwise the sum up to
    // and including S must equal the length: with 4 quarters, a sum of 4.0 passes, while 3.0 and
    // an overfull 4.5 are both refused.
    if (std::fabs(L) < DVEps || std::fabs(Basic_GetCalcInfoPtr(S)->DV.DVSumWithinMeasure_After - L) >= DVEps)
        return false;
    if (!CanInsertSymbol_Barline(selection.GetCaretRightPos(), blsNormal, TextReplaceItems))
        return false;
    NewSelection = SelectionAfterTyping(selection, 1);
    return true;
}

bool TNvx4SimpleBuffer::CanEditNote(TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                                    const QString& NewValue_ABCText, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TrecNvx4ABCParseInfo_Note parsed;
    int32_t end = -1;
    const TQkRange whole = TQkRange::Create(0, static_cast<int32_t>(NewValue_ABCText.size()));
    // The text must be exactly one note: parsing has to succeed and stop at the very end, so
    // anything left behind the note is refused. This runs before the edit type is looked at, so it
    // holds for a removal too.
    if (!ABC_Parse_Note(NewValue_ABCText, whole, parsed, end) || end != whole.GetEndIndex())
        return false;
    switch (AEditType) {
    case setAdd: {
        const int32_t pos = GetABCTextInsertPosFromBasicIndex(ABasicIndex);
        if (pos < 0)
            return false;
        ABCTextReplaceItems_Add(TextReplaceItems, InsertItem(pos, NewValue_ABCText));
        return true;
    }
    case setChange:
        if (!Basic_IsNote(ABasicIndex))
            return false;
        ABCTextReplaceItems_Add(TextReplaceItems,
                                ReplaceItem(GetABCTextRangeFromBasicIndex(ABasicIndex, true), NewValue_ABCText));
        // An unusable text range leaves the list empty, and that is reported as a refusal.
        return !TextReplaceItems.empty();
    case setRemove:
        return CanDeleteBasicSymbol(ABasicIndex, TextReplaceItems);
    }
    return false;
}

// ===========================================================================
// Barlines
// ===========================================================================

bool TNvx4SimpleBuffer::CanEditSymbol_Barline(TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                                              const TrecNvx4SymbolBarline& Value,
                                              TNvx4SymbolElementEditTypes_Barline SymbolElementEditType,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (ABasicIndex < 0)
        return false;
    // SymbolElementEditType is a set of bits, one per element. With 0 the whole of Value is
    // written; otherwise the present barline is the base and only the named elements are taken
    // from Value. An addition has no present barline and ignores the bits.
    TrecNvx4SymbolBarline record = Value;
    if (AEditType != setAdd) {
        // The cast doubles as the kind test: an index without a barline gives null and the edit is
        // refused.
        const auto* barline = Symbol_As<TNvx4SymbolBarline>(Basic_GetSymbol(ABasicIndex));
        if (!barline)
            return false;
        if (SymbolElementEditType != 0) {
            record = barline->SymbolRec;
            auto named = [&](TNvx4SymbolElementEditType_Barline AType) { return (SymbolElementEditType >> AType) & 1u; };
            if (named(seetbBarlineStyle))
                record.BarlineStyle = Value.BarlineStyle;
            if (named(seetbControlOptions))
                record.ControlOptions = Value.ControlOptions;
            if (named(seetbFangZi))
                record.FangZi = Value.FangZi;
        }
    }
    if (!_CanEditSymbol(AEditType, ABasicIndex, record.ToABCText(AEditType == setAdd), TextReplaceItems))
        return false;
    if (AEditType == setAdd && !TextReplaceItems.empty()) {
        // Voice lines stay short: a barline typed far right ends its line.
        int32_t row = -1, col = 0;
        // The column is where the barline's text begins, before it is inserted. At column 80 the
        // line goes on; at 81 the break and the two blanks of indent are added behind the barline,
        // so what follows starts the next text line.
        if (FABCBuffer->GetRowColFromPos(TextReplaceItems.front().TextRange.StartIndex, row, col) &&
            col > MaxBarlineColumn)
            TextReplaceItems.front().NewText += LineBreakAndIndent;
    }
    return true;
}

bool TNvx4SimpleBuffer::CanInsertSymbol_Barline(int32_t InsertPos, TNvx4BarlineStyle Style,
                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TrecNvx4SymbolBarline record;
    record.Initialize(Style);
    // The mask of 0 has no effect here, as it is read only for changes and removals.
    return CanEditSymbol_Barline(setAdd, InsertPos, record, 0, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertSymbol_Barline_Caret(TNvx4BarlineStyle Style,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection& NewSelection) const
{
    return InsertAtCaret(
        *this, [&](int32_t InsertPos, auto& AItems) { return CanInsertSymbol_Barline(InsertPos, Style, AItems); },
        TextReplaceItems, NewSelection);
}

// With a barline at the caret's edit position only its style is replaced; anywhere else a new
// barline is inserted. The insertion also requires that nothing is highlighted, which the
// replacement does not.
bool TNvx4SimpleBuffer::CanInsertOrReplaceBarline_Style_Caret(TNvx4BarlineStyle Style,
                                                              TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                              TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (!InternalStatus.IsEmpty_Selection())
        return false;
    const int32_t editPos = InternalStatus.Selection.GetCaretEditPos();
    if (!Basic_IsBarline(editPos))
        return CanInsertSymbol_Barline_Caret(Style, TextReplaceItems, NewSelection);
    TrecNvx4SymbolBarline record;
    record.Initialize(Style);
    // Naming the style alone keeps the barline's control options and FangZi, although record holds
    // fresh values for them.
    if (!CanEditSymbol_Barline(setChange, editPos, record, 1u << seetbBarlineStyle, TextReplaceItems))
        return false;
    // A replacement keeps the number of symbols, so the caret stays valid where it is.
    NewSelection = InternalStatus.Selection;
    return true;
}

bool TNvx4SimpleBuffer::CanInsertOrToggleBarline_Style_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                             TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (!InternalStatus.IsEmpty_Selection())
        return false;
    const TrecNvx4CaretPos_Index caret = InternalStatus.Selection.GetCaretPos();
    // On the left side of a line's first symbol, the symbol before the caret belongs to the line
    // above. A barline there is not beside the caret, so a new one is inserted instead of that one
    // being toggled.
    const bool bAtLineStart = Basic_IsLineStart(caret.BasicIndex) && !caret.bRight;
    const int32_t left = InternalStatus.Selection.GetCaretLeftPos();
    if (!Basic_IsBarline(left) || bAtLineStart)
        return CanInsertSymbol_Barline_Caret(blsNormal, TextReplaceItems, NewSelection);
    if (!CanToggleBarlineStyle(left, TextReplaceItems))
        return false;
    NewSelection = InternalStatus.Selection;
    return true;
}

bool TNvx4SimpleBuffer::CanToggleBarlineStyle(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const auto* barline = Symbol_As<TNvx4SymbolBarline>(Basic_GetSymbol(ABasicIndex));
    if (!barline)
        return false;
    TrecNvx4SymbolBarline record;
    // Only the style in this record counts, because the mask passed below takes the other elements
    // from the barline as it stands.
    record.Initialize(BarlineStyle_Toggle(barline->SymbolRec.BarlineStyle));
    return CanEditSymbol_Barline(setChange, ABasicIndex, record, 1u << seetbBarlineStyle, TextReplaceItems);
}

// ===========================================================================
// Meters, texts and accompaniment markers
// ===========================================================================

bool TNvx4SimpleBuffer::CanEditSymbol_Meter(TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                                            const TrecNvx4SymbolMeter& NewValue,
                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return EditSymbolOfKind(*this, AEditType, ABasicIndex, sbstMeter, NewValue, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanEditSymbol_Meter_Highlight(TNvx4SymbolEditType AEditType,
                                                      const TrecNvx4SymbolMeter& NewValue,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    const int32_t meter = InternalStatus.Highlight.BasicIndex;
    if (!Basic_IsMeter(meter) || !CanEditSymbol_Meter(AEditType, meter, NewValue, TextReplaceItems))
        return false;
    // Cleared for a change as well as a removal, and only once the plan has succeeded; on refusal
    // NewHighlight is left as the caller passed it.
    NewHighlight.Clear();
    return true;
}

bool TNvx4SimpleBuffer::CanInsertSymbol_Meter(int32_t InsertPos, const TrecNvx4Meter& Meter,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TrecNvx4SymbolMeter record;
    record.Initialize(Meter, 1.0f);
    return CanEditSymbol_Meter(setAdd, InsertPos, record, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertSymbol_Meter_Caret(const TrecNvx4Meter& Meter,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                    TrecNvx4Selection& NewSelection) const
{
    return InsertAtCaret(
        *this, [&](int32_t InsertPos, auto& AItems) { return CanInsertSymbol_Meter(InsertPos, Meter, AItems); },
        TextReplaceItems, NewSelection);
}

bool TNvx4SimpleBuffer::CanChangeMeter_Caret(const TrecNvx4Meter&, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

bool TNvx4SimpleBuffer::CanEditSymbol_Text(TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                                           const TrecNvx4SymbolText& NewValue,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return EditSymbolOfKind(*this, AEditType, ABasicIndex, sbstText, NewValue, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertSymbol_Text(int32_t InsertPos, const QString& Text_ABC,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TrecNvx4SymbolText record;
    record.Initialize(Text_ABC);
    return CanEditSymbol_Text(setAdd, InsertPos, record, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertSymbol_Text_Caret(const QString& Text_ABC, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   TrecNvx4Selection& NewSelection) const
{
    return InsertAtCaret(
        *this, [&](int32_t InsertPos, auto& AItems) { return CanInsertSymbol_Text(InsertPos, Text_ABC, AItems); },
        TextReplaceItems, NewSelection);
}

bool TNvx4SimpleBuffer::CanEditSymbol_AccompMarker(TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                                                   const TrecNvx4SymbolAccompMarker& Value,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return EditSymbolOfKind(*this, AEditType, ABasicIndex, sbstAccompMarker, Value, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertSymbol_AccompMarker(int32_t InsertPos, bool bEnd,
                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TrecNvx4SymbolAccompMarker record;
    record.aType = bEnd ? sctEnd : sctStart;
    return CanEditSymbol_AccompMarker(setAdd, InsertPos, record, TextReplaceItems);
}

// Follows the typed note's pattern, but keeps the attachment items already planned and corrects
// them when a barline joins in. Unlike the note, it does not look at TypedNoteCount.
bool TNvx4SimpleBuffer::CanInsertSymbol_AccompMarker_Caret(bool bEnd, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                           TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    if (!InternalStatus.IsEmpty_Selection())
        return false;
    const int32_t InsertPos = InternalStatus.Selection.GetCaretRightPos();
    TNvx4ABCTextReplaceItems planned;
    // The empty test protects the use of front() further down.
    if (!CanInsertSymbol_AccompMarker(InsertPos, bEnd, planned) || planned.empty())
        return false;
    TNvx4ABCTextReplaceItems unused;
    TrecNvx4Selection unusedSelection;
    int32_t inserted = 1;
    if (GetApplicationOptions().General.bAutoInsertBarline && CanAutoInsertBarline_Caret(unused, unusedSelection)) {
        // The barline closes the measure after an end marker, before a start marker.
        QString& marker = planned.front().NewText;
        // The marker's side of the barline follows its role: an end marker stays inside the full
        // measure, and a start marker opens the next one. Either way it is one insertion carrying
        // two symbols.
        marker = bEnd ? marker + AutoBarlineText : AutoBarlineText + marker;
        // The attachments behind move by the barline too.
        for (size_t k = 1; k < planned.size(); ++k)
            ShiftBasicIndexLocation(planned[k].NewText);
        // This count moves the caret past both symbols. The loop above starts at 1 because item 0
        // is the voice text; a location planned as "@@12" for the marker alone becomes "@@13".
        inserted = 2;
    }
    NewSelection = SelectionAfterTyping(InternalStatus.Selection, inserted);
    ABCTextReplaceItems_AddItems(TextReplaceItems, planned);
    Lyrics_CanKeepAligned(InsertPos, 0, TextReplaceItems);
    return true;
}

// ===========================================================================
// Returns and page breaks
// ===========================================================================

bool TNvx4SimpleBuffer::CanEditSymbol_Return(TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                                             const TrecNvx4SymbolReturn& Value,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    if (!EditSymbolOfKind(*this, AEditType, ABasicIndex, sbstReturn, Value, TextReplaceItems))
        return false;
    // Only an added return breaks its text line. A changed one already stands in the text with
    // whatever follows it, and a second break would pile up there.
    if (AEditType == setAdd && !TextReplaceItems.empty())
        TextReplaceItems.front().NewText += LineBreakAndIndent;
    return true;
}

bool TNvx4SimpleBuffer::CanEditSymbol_Return_ForcePageBreak(int32_t ABasicIndex,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const auto* symbol = Symbol_As<TNvx4SymbolReturn>(Basic_GetSymbol(ABasicIndex));
    if (!symbol)
        return false;
    // Starting from a copy of the present record keeps its other options. The flag is only ever
    // set here, so running it on a return that already breaks the page keeps it so.
    TrecNvx4SymbolReturn record = symbol->SymbolRec;
    record.PrivateOptions.bPageBreak = true;
    return CanEditSymbol_Return(setChange, ABasicIndex, record, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanInsertSymbol_Return(int32_t InsertPos, const TrecNvx4SymbolReturnPrivateOptions& Options,
                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TrecNvx4SymbolReturn record;
    record.PrivateOptions = Options;
    // Calls the core directly and not CanEditSymbol_Return, which would add its own break with
    // indent. The text gets the bare line break appended below and no blanks after it.
    if (!_CanEditSymbol(setAdd, InsertPos, record.ToABCText(true), TextReplaceItems))
        return false;
    if (!TextReplaceItems.empty())
        TextReplaceItems.front().NewText += u'\r';
    return true;
}

// The return or page break at the caret with Options over the caret
// paragraph's justification and indent, and the caret after it.
static bool CanInsertReturnAtCaret(const TNvx4SimpleBuffer& ABuffer, TrecNvx4SymbolReturnPrivateOptions AOptions,
                                   TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection,
                                   int32_t& InsertPos)
{
    TextReplaceItems.clear();
    const TrecNvx4SimpleBufferInternalStatus& status = ABuffer.InternalStatus;
    if (!status.IsEmpty_SelectionAndHighlight())
        return false;
    // The paragraph is found from the line at the caret's edit position. Its horizontal
    // justification and indent overwrite those in AOptions, so the split-off paragraph keeps the
    // look; the page break and vertical justification stay as the caller set them.
    const int32_t paragraph =
        ABuffer.GetParagraphIndexFromLineIndex(ABuffer.GetLineIndexFromBasicIndex(status.Selection.GetCaretEditPos()));
    const TrecNvx4SymbolReturnPrivateOptions current = ABuffer.Paragraph_GetPrivateOptions(paragraph);
    AOptions.bJustifyHorz = current.bJustifyHorz;
    AOptions.IndentValue = current.IndentValue;
    // Handed back so that the caller can align the lyrics at the same position without working it
    // out again.
    InsertPos = status.Selection.GetCaretRightPos();
    if (!ABuffer.CanInsertSymbol_Return(InsertPos, AOptions, TextReplaceItems))
        return false;
    // The tests see the buffer before the insertion. In an empty buffer the selection goes to its
    // default. With a symbol behind the caret, or a return as the last symbol, the caret goes to
    // the start of the new line: a return put in at 5 leaves it at 6.
    if (ABuffer.Basic_IsEmpty())
        NewSelection.SetToDefault();
    else if (!ABuffer.Basic_IsDocEnd(InsertPos) || ABuffer.Basic_IsReturn(ABuffer.Basic_GetLast()))
        NewSelection.InitializeToEmpty(InsertPos + 1, false);
    else
        NewSelection = status.Selection; // typed after the last symbol: the caret stays
    return true;
}

bool TNvx4SimpleBuffer::CanInsertSymbol_Return_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                     TrecNvx4Selection& NewSelection) const
{
    int32_t InsertPos = -1;
    if (!CanInsertReturnAtCaret(*this, TrecNvx4SymbolReturnPrivateOptions(), TextReplaceItems, NewSelection, InsertPos))
        return false;
    // Must follow the planning call, since that call clears the list and sets InsertPos. It passes
    // 0 because a return adds no note.
    Lyrics_CanKeepAligned(InsertPos, 0, TextReplaceItems);
    return true;
}

bool TNvx4SimpleBuffer::CanInsertSymbol_PageBreak_Caret(bool NewValue_bJustifyVert,
                                                        TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        TrecNvx4Selection& NewSelection) const
{
    TrecNvx4SymbolReturnPrivateOptions options;
    // These two options survive the shared helper; horizontal justification and indent need no
    // value here, as the helper fills them in from the caret's paragraph.
    options.bPageBreak = true;
    options.bJustifyVert = NewValue_bJustifyVert;
    int32_t InsertPos = -1;
    return CanInsertReturnAtCaret(*this, options, TextReplaceItems, NewSelection, InsertPos);
}

bool TNvx4SimpleBuffer::CanInsertReturnIfOverWidth(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // The width test is on the line holding the caret's edit position, so an overlong line
    // elsewhere does not trigger a return.
    if (!Line_IsOverWidth(GetLineIndexFromBasicIndex(InternalStatus.Selection.GetCaretEditPos())))
        return false;
    return CanInsertSymbol_Return_Caret(TextReplaceItems, NewSelection);
}

// ===========================================================================
// Raw voice text
// ===========================================================================

bool TNvx4SimpleBuffer::CanInsertABCText_FromBasicIndex(int32_t InsertPos, const QString& ABCText,
                                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    // The text goes in as given, without being parsed. The blank on either side keeps it from
    // running together with the symbols next to it.
    TextReplaceItems.clear();
    ABCTextReplaceItems_Add(TextReplaceItems,
                            InsertItem(GetABCTextInsertPosFromBasicIndex(InsertPos), u' ' + ABCText + u' '));
    return true;
}
