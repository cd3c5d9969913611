// The planners of voltas and articulations, and the volta queries they
// stand on. A volta is written into the text of the barline where it
// starts ("[" + text + " " after the barline) and runs to the first measure
// after it whose closing barline can end one; an articulation is one entry
// of the articulation token of its note's own text. Braces hung on a basic
// symbol close the file: a curly brace beside a lyric, the grouped brackets
// of a system's parts, and the line and hidden style that let the overall
// bracket give way to them.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.AttachBrace.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.FangZi.h"

#include <algorithm>

namespace {

TrecNvx4ABCTextReplaceItem ReplaceItem(const TQkRange& ARange, const QString& ANewText)
{
    TrecNvx4ABCTextReplaceItem item;
    item.Initialize(ARange, ANewText);
    return item;
}

// A barline that can close a volta.
bool BarlineCanEndFangZi(const TNvx4Symbol* ASymbol)
{
    // A last symbol of another kind, such as a note in a measure that no barline closes, makes the
    // cast null and so answers false.
    const auto* barline = Symbol_As<TNvx4SymbolBarline>(ASymbol);
    return barline && barline->CanEndWithFangZi();
}

} // namespace

// ===========================================================================
// Volta queries
// ===========================================================================

int32_t TNvx4SimpleBuffer::FangZi_GetStartMeasureFromBasicIndex(int32_t ABasicIndex) const
{
    // A measure's closing barline belongs to that measure but opens the next one. If measure 3
    // ends on the given barline, the answer is 4; a note inside measure 3 gives 3.
    const int32_t measure = GetMeasureIndexFromBasicIndex(ABasicIndex);
    if (!Measure_CheckIndex(measure))
        return -1;
    const bool bRightBarline = Basic_IsBarline(ABasicIndex) && Measure_GetLastBasicIndex(measure) == ABasicIndex;
    const int32_t start = bRightBarline ? measure + 1 : measure;
    // The closing barline of the last measure has no measure after it, so the index checked here
    // is one too high and the result is -1.
    return Measure_CheckIndex(start) ? start : -1;
}

// Looks for the volta that ends right before the start measure and counts on from its text. With a
// volta over measures 4 and 5 that names verses 1 and 2, a start at 6 matches because 5 equals 6 -
// 1, and the result is 3. Without such a neighbour the count begins at 1, which is also the
// outcome for a start of -1.
int32_t TNvx4SimpleBuffer::FangZi_GetNewVerseNumber_FromStartMeasure(int32_t AStartMeasure_ForNewFangZi) const
{
    for (const TrecNvx4FangZiInfoItem& volta : FLayout.FangZiInfoArray) {
        if (volta.MeasureIndexRange.IsInvalidOrEmpty() ||
            volta.MeasureIndexRange.GetEndIndex() != AStartMeasure_ForNewFangZi - 1)
            continue;
        const std::vector<int32_t> verses = TrecNvx4SymbolFangZi::GetVerseArrayFromRealText(
            TrecNvx4SymbolFangZi::GetInfoFromABCText(volta.Text_ABC).RealText);
        // The empty test must come first: max_element of an empty list returns its end, which may
        // not be dereferenced. A neighbour whose text holds no verse number gives 1.
        return verses.empty() ? 1 : *std::max_element(verses.begin(), verses.end()) + 1;
    }
    return 1;
}

int32_t TNvx4SimpleBuffer::FangZi_GetNewVerseNumber_FromBasicIndex(int32_t ABasicIndex) const
{
    return FangZi_GetNewVerseNumber_FromStartMeasure(FangZi_GetStartMeasureFromBasicIndex(ABasicIndex));
}

int32_t TNvx4SimpleBuffer::FangZi_GetNewVerseNumber_FromCaret() const
{
    return FangZi_GetNewVerseNumber_FromBasicIndex(GetBasicIndexOfCaret());
}

bool TNvx4SimpleBuffer::FangZi_CanBeEndMeasure(int32_t AMeasure) const
{
    return Measure_CheckIndex(AMeasure) && BarlineCanEndFangZi(Basic_GetSymbol(Measure_GetLastBasicIndex(AMeasure)));
}

// Tells whether a new volta may cover exactly these measures. Measure 0 is refused as a start, in
// line with the layout pass, where no barline opens a volta at the first measure.
bool TNvx4SimpleBuffer::FangZi_CanAdd_FromMeasureRange(const TQkRange& AMeasureRange) const
{
    if (AMeasureRange.IsInvalidOrEmpty() || !Measure_CheckIndex(AMeasureRange) || AMeasureRange.StartIndex == 0)
        return false;
    const int32_t last = AMeasureRange.GetEndIndex();
    if (!FangZi_CanBeEndMeasure(last))
        return false;
    // The layout closes a volta at the first barline able to end one, so an earlier candidate
    // inside the range would cut it short. For measures 2 to 5, a closing barline at the end of 3
    // that can end a volta makes the range impossible.
    for (int32_t m = AMeasureRange.StartIndex; m < last; ++m)
        if (FangZi_CanBeEndMeasure(m))
            return false;
    // Voltas must not overlap, since the layout walks them in order and relies on it. Sharing a
    // single measure is enough to refuse.
    if (FangZiInfoArray_GetItemIndex_IntersectsWithMeasureRange(AMeasureRange) >= 0)
        return false;
    const int32_t firstLine = GetLineIndexFromMeasureIndex(AMeasureRange.StartIndex);
    const int32_t lastLine = GetLineIndexFromMeasureIndex(last);
    // A volta on one line is accepted whatever its system holds; the part count matters only once
    // it crosses a line end.
    if (firstLine == lastLine)
        return true;
    // A volta broken over lines cannot be drawn over a system of several parts.
    for (int32_t line = firstLine; line <= lastLine; ++line)
        if (!Line_IsEmpty(line) && System_IsMultiParts_FromLineIndex(line))
            return false;
    return true;
}

// Past the first measure that can end a volta no longer range can take one.
bool TNvx4SimpleBuffer::FangZi_CanAdd_FromStartMeasure(int32_t AStartMeasure, int32_t& AEndMeasure) const
{
    // Set before the search so that a caller sees -1 after every failure, not an end measure left
    // from an earlier call.
    AEndMeasure = -1;
    // The clamp only keeps the scan from stopping at once on a negative index; the range tested
    // below is still built from the start as given.
    for (int32_t m = std::max(AStartMeasure, 0); Measure_CheckIndex(m); ++m) {
        if (!FangZi_CanBeEndMeasure(m))
            continue;
        // One test settles it, because a longer range would hold this measure inside it and be
        // refused for that. If measures 4 and 7 can end a volta and the start is 2, only 2 to 4 is
        // tried; 2 to 7 would fail on 4.
        if (!FangZi_CanAdd_FromMeasureRange(TQkRange::Create2(AStartMeasure, m)))
            return false;
        AEndMeasure = m;
        return true;
    }
    return false;
}

// Returns the first volta that shares a measure with the range, or -1. Index 0 is a hit, so
// callers must compare with zero and not treat the result as a truth value.
int32_t TNvx4SimpleBuffer::FangZiInfoArray_GetItemIndex_IntersectsWithMeasureRange(const TQkRange& AMeasureRange) const
{
    for (size_t k = 0; k < FLayout.FangZiInfoArray.size(); ++k)
        if (FLayout.FangZiInfoArray[k].MeasureIndexRange.IntersectsWith(AMeasureRange))
            return static_cast<int32_t>(k);
    return -1;
}

// Finds the barline whose text will carry the mark. A barline at the head of the measure itself
// wins over the one closing the measure before, which is the same preference the layout has when
// it reads the marks back. A mismatch between the two would open the volta at another measure.
int32_t TNvx4SimpleBuffer::FangZi_GetBarlineOfAttachTo(int32_t AStartMeasure) const
{
    if (!Measure_CheckIndex(AStartMeasure))
        return -1;
    const int32_t first = Measure_GetFirstBasicIndex(AStartMeasure);
    if (Basic_IsBarline(first))
        return first;
    // Measure 0 has no predecessor, so its index stays -1 here and both branches of the return
    // then give -1.
    const int32_t before = Measure_CheckIndex(AStartMeasure - 1) ? Measure_GetLastBasicIndex(AStartMeasure - 1) : -1;
    return Basic_IsBarline(before) ? before : -1;
}

// ===========================================================================
// Volta planners
// ===========================================================================

// The barline's volta part set to NewText_ABC.
bool TNvx4SimpleBuffer::FangZi_PlanOnBarline(int32_t ABarline, const QString& NewText_ABC,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const auto* barline = Symbol_As<TNvx4SymbolBarline>(Basic_GetSymbol(ABarline));
    // Callers hand over an index without checking that a barline stands there, so this test is
    // what turns a missing barline into a refusal.
    if (!barline)
        return false;
    // The record is copied because planning must leave the buffer's own symbol as it is; only the
    // text replacements carry the change.
    TrecNvx4SymbolBarline record = barline->SymbolRec;
    record.FangZi.Initialize(NewText_ABC);
    record.FangZi.Check();
    // The mask has the volta bit alone, which marks that part of the record as the one being
    // changed. The edit is a change even when a volta is being added, because the barline already
    // exists.
    return CanEditSymbol_Barline(setChange, ABarline, record, 1u << seetbFangZi, TextReplaceItems);
}

// Two separate routes share this entry. A change or removal works from the attached symbol AFangZi
// and ignores MeasureRange; an addition works from MeasureRange and ignores AFangZi. The list is
// cleared first, so a refusal leaves no replacements from an earlier plan.
bool TNvx4SimpleBuffer::CanEditFangZi_MeasureRange(TNvx4SymbolEditType AEditType, const TQkRange& MeasureRange,
                                                   int32_t AFangZi, const QString& NewText_ABC,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   bool bRemoveDuplicateWhenAdd) const
{
    TextReplaceItems.clear();
    if (AEditType != setAdd) {
        if (!Attach_IsFangZi(AFangZi))
            return false;
        const TQkRange range = GetABCTextRangeFromAttachIndex(AFangZi, TGPPointF(0, 0));
        if (range.IsInvalidOrEmpty())
            return false;
        // The blank that ends a volta's text may lie outside its range: it is
        // written only when missing, so that a change never doubles it.
        const QString& text = FABCBuffer->GetABCText();
        const int32_t after = range.StartIndex + range.Length;
        // Say the range starts at 10 with length 3 and covers "[1.". If position 13 holds a blank,
        // the change to verse 2 writes "[2." and keeps that blank; if a note follows at once, it
        // writes "[2. ". The size test covers a volta at the very end of the text.
        const bool bBlankFollows = after < text.size() && text[after] == u' ';
        const QString newText = u'[' + NewText_ABC + (bBlankFollows ? QString() : QStringLiteral(" "));
        // A removal replaces the range with nothing, so the text prepared for a change is dropped.
        ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(range, AEditType == setChange ? newText : QString()));
        return true;
    }
    if (MeasureRange.IsInvalidOrEmpty() || !Measure_CheckIndex(MeasureRange) || MeasureRange.StartIndex == 0 ||
        !FangZi_CanBeEndMeasure(MeasureRange.GetEndIndex()))
        return false;
    for (const TrecNvx4FangZiInfoItem& volta : FLayout.FangZiInfoArray) {
        // The exact match has to be tested before the overlap below, because an identical range
        // also intersects and would be refused. With the flag set, adding the same volta again
        // becomes its removal and NewText_ABC goes unused; without the flag, the overlap test
        // refuses it.
        if (volta.MeasureIndexRange == MeasureRange && bRemoveDuplicateWhenAdd) {
            const TQkRange range = GetABCTextRangeFromAttachIndex(volta.GetAttachIndex(), TGPPointF(0, 0));
            if (range.IsInvalidOrEmpty())
                return false;
            ABCTextReplaceItems_Add(TextReplaceItems, ReplaceItem(range, QString()));
            return true;
        }
        if (volta.MeasureIndexRange.IntersectsWith(MeasureRange))
            return false;
    }
    const int32_t first = Measure_GetFirstBasicIndex(MeasureRange.StartIndex);
    // Start measure 0 was refused above, so the measure before exists. Whether its last symbol
    // really is a barline is left to FangZi_PlanOnBarline.
    const int32_t barline = Basic_IsBarline(first) ? first : Measure_GetLastBasicIndex(MeasureRange.StartIndex - 1);
    return FangZi_PlanOnBarline(barline, NewText_ABC, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAddFangZi_FromMeasureRange(const TQkRange& AMeasureRange, const QString& NewText_ABC,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return FangZi_CanAdd_FromMeasureRange(AMeasureRange) &&
           FangZi_PlanOnBarline(FangZi_GetBarlineOfAttachTo(AMeasureRange.StartIndex), NewText_ABC, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAddFangZi_FromStartMeasure(int32_t AStartMeasure, const TrecNvx4FangZiTextInfo& Info,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    int32_t end = -1;
    // The order of the operands matters: the first call fills in the end measure that the second
    // one reads. The barlines alone decide where the volta ends.
    return FangZi_CanAdd_FromStartMeasure(AStartMeasure, end) &&
           CanAddFangZi_FromMeasureRange(TQkRange::Create2(AStartMeasure, end),
                                         TrecNvx4SymbolFangZi::GetABCTextFromInfo(Info), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAddFangZi_FromBasicIndex(int32_t ABasicIndex, const TrecNvx4FangZiTextInfo& Info,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // From here the index is turned into a start measure, then an end measure, then the barline to
    // edit, and a failure at any step ends the plan.
    return Basic_CheckIndex(ABasicIndex) &&
           CanAddFangZi_FromStartMeasure(FangZi_GetStartMeasureFromBasicIndex(ABasicIndex), Info, TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAddFangZi_FromCaret(const TrecNvx4FangZiTextInfo& Info,
                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return CanAddFangZi_FromBasicIndex(GetBasicIndexOfCaret(), Info, TextReplaceItems);
}

namespace {

TrecNvx4FangZiTextInfo VerseInfo(int32_t AVerse)
{
    TrecNvx4FangZiTextInfo info;
    // The defaults go in first, since setting them after the text could overwrite it. Verse 2 then
    // gives the text "2.".
    info.SetToDefault();
    info.RealText = QStringLiteral("%1.").arg(AVerse);
    return info;
}

} // namespace

bool TNvx4SimpleBuffer::CanAddFangZi_FromCaret_AutoVerseNumber(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    return CanAddFangZi_FromCaret(VerseInfo(FangZi_GetNewVerseNumber_FromCaret()), TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanAddFangZi_FromSelection(const TrecNvx4FangZiTextInfo& Info,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    const TQkRange measures = Selection_GetMeasureRange(false);
    // Only the first selected measure counts. If measures 2 and 3 are selected and the first
    // barline able to end a volta closes measure 5, the volta covers 2 to 5.
    if (Selection_IsEmpty() || measures.IsInvalidOrEmpty() ||
        !CanAddFangZi_FromStartMeasure(measures.StartIndex, Info, TextReplaceItems))
        return false;
    // Written on success only, so after a refusal the caller's selection still holds what it had.
    NewSelection = Selection_GetEmpty();
    return true;
}

bool TNvx4SimpleBuffer::CanAddFangZi_FromSelection_AutoVerseNumber(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                   TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    const TQkRange measures = Selection_GetMeasureRange(false);
    if (measures.IsInvalidOrEmpty())
        return false;
    // The number is taken from the same start measure that the called method works out again from
    // the selection, so text and position agree. The test for an empty selection is left to that
    // method.
    return CanAddFangZi_FromSelection(VerseInfo(FangZi_GetNewVerseNumber_FromStartMeasure(measures.StartIndex)),
                                      TextReplaceItems, NewSelection);
}

bool TNvx4SimpleBuffer::CanChangeOrRemoveFangZi_Highlight(TNvx4SymbolEditType AEditType, const QString& NewText_ABC,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                          TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    // The range is a filler that change and removal do not read. It also shuts out setAdd, because
    // a range starting at measure 0 is refused there.
    if (Highlight_IsEmpty() || !CanEditFangZi_MeasureRange(AEditType, TQkRange::Create(0, 0), Highlight_GetAttachIndex(),
                                                           NewText_ABC, TextReplaceItems, false))
        return false;
    NewHighlight.Clear();
    return true;
}

// ===========================================================================
// Articulations
// ===========================================================================

bool TNvx4SimpleBuffer::CanEditArticulation(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachIndex,
                                            TNvx4Articulation NewValue, TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                            bool bRemoveDuplicateWhenAdd) const
{
    // Works on the note's whole list of marks: it copies the list, adds, swaps or erases one
    // entry, and rewrites the complete token from the result. Marks not being edited therefore
    // survive only because they are in the copied list.
    TextReplaceItem.SetToInvalid();
    int32_t note = ABasicIndex;
    // For an addition the search below looks for the new value itself, to detect a duplicate. For
    // a change or removal this is replaced by the value of the existing mark.
    TNvx4Articulation current = NewValue;
    if (AEditType != setAdd) {
        const auto* mark = Symbol_As<TNvx4SymbolArticulation>(Attach_GetSymbol(AAttachIndex));
        if (!mark || !Attach_IsArticulation(AAttachIndex))
            return false;
        // The note comes from the mark it hangs on, so ABasicIndex is ignored here and callers may
        // pass -1.
        note = Attach_GetBasicIndex(AAttachIndex);
        current = mark->GetArticulation();
    }
    if (!Basic_IsNote(note))
        return false;
    std::vector<TNvx4Articulation> marks = Basic_GetSymbol(note)->BasicInfo().ABCAttachmentsInfo.GetArticulationArray();
    const auto found = std::find(marks.begin(), marks.end(), current);
    switch (AEditType) {
    case setAdd:
        // A rest takes only the fermata.
        if (Basic_IsNote_Rest(note) && NewValue != mfsaYanYin)
            return false;
        // An addition has three outcomes: a missing mark is appended, a present one is erased when
        // duplicates are to be removed, and otherwise the edit is refused with nothing planned.
        if (found == marks.end())
            marks.push_back(NewValue);
        else if (bRemoveDuplicateWhenAdd)
            marks.erase(found);
        else
            return false;
        break;
    case setChange:
        if (found == marks.end())
            return false;
        *found = NewValue;
        break;
    case setRemove:
        // The mark was found through its symbol, but it can be erased only if its value also
        // stands in the note's own list.
        if (found == marks.end())
            return false;
        marks.erase(found);
        break;
    }
    // Only validity is asked, not length: a note without marks has no token text yet, and an empty
    // range must pass for its first mark to be inserted.
    const TQkRange token = GetABCTextRangeForNote_Articulations(note);
    if (!token.IsValid())
        return false;
    TextReplaceItem = ReplaceItem(token, Articulations_ToABCText(marks));
    return true;
}

bool TNvx4SimpleBuffer::CanAddArticulation_Caret(TNvx4Articulation NewValue, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // Removal of duplicates is off, so repeating a mark that the note already has is refused and
    // does not take it away.
    return Selection_IsEmpty() && Highlight_IsEmpty() &&
           CanEditArticulation(setAdd, GetCaretEditPos(), -1, NewValue, TextReplaceItem, false);
}

bool TNvx4SimpleBuffer::CanAddArticulation_Highlight(TNvx4Articulation NewValue,
                                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return Highlight_IsNote() &&
           CanEditArticulation(setAdd, Highlight_GetBasicIndex(), -1, NewValue, TextReplaceItem, false);
}

bool TNvx4SimpleBuffer::CanAddArticulation_Range(const TQkRange& ABasicIndexRange, TNvx4Articulation NewValue,
                                                 bool bRemoveDuplicateWhenAdd,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Highlight_IsEmpty())
        return false;
    return PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, TrecNvx4ABCTextReplaceItem& AItem) {
        // Each index is judged alone. With removal of duplicates on, a mixed range swaps over: if
        // the first note has the mark and the second does not, the first loses it and the second
        // gains it.
        return CanEditArticulation(setAdd, i, -1, NewValue, AItem, bRemoveDuplicateWhenAdd);
    });
}

bool TNvx4SimpleBuffer::CanAddArticulation_CaretOrSelection(TNvx4Articulation NewValue, bool bRemoveDuplicateWhenAdd,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return Highlight_IsEmpty() &&
           CanAddArticulation_Range(GetBasicIndexRangeFromSelection(false), NewValue, bRemoveDuplicateWhenAdd,
                                    TextReplaceItems);
}

bool TNvx4SimpleBuffer::CanChangeOrRemoveArticulation_Highlight(TNvx4SymbolEditType AEditType, TNvx4Articulation NewValue,
                                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // setAdd is shut out because it would use the basic index, which is -1 here; the other two
    // edits find their note through the highlighted mark.
    return AEditType != setAdd && Highlight_IsArticulation() &&
           CanEditArticulation(AEditType, -1, Highlight_GetAttachIndex(), NewValue, TextReplaceItem, false);
}

// ===========================================================================
// System braces
// ===========================================================================

bool TNvx4SimpleBuffer::BraceIsSystemBrace_FromGlyph(int32_t ABrace, TrecNvx5BraceBasicInfo& BasicInfo,
                                                     TrecNvx5BraceLineInfo& LineInfo) const
{
    // The second call fills both records and the tests after it read them, so this order must
    // stay. Callers may rely on the records only when the result is true.
    return Attach_IsAttachBrace(ABrace) && GetBraceBasicInfoAndLineInfo(ABrace, BasicInfo, LineInfo) &&
           BasicInfo.IsSystemBrace() && LineInfo.IsSystemBrace();
}

// Matches the line of the system's first part only, so asking with the line of a lower part does
// not find the brace that spans it. The first match in attachment order wins, and -1 means none.
int32_t TNvx4SimpleBuffer::FindSystemBraceAtLine(int32_t ALine) const
{
    for (int32_t k = 0; k < Attach_GetCount(); ++k) {
        if (!Attach_IsAttachBrace(k))
            continue;
        TrecNvx5BraceBasicInfo basic;
        TrecNvx5BraceLineInfo lines;
        if (BraceIsSystemBrace_FromGlyph(k, basic, lines) && lines.GetLine_FirstPart() == ALine)
            return k;
    }
    return -1;
}

// ===========================================================================
// Braces hung on a basic symbol
// ===========================================================================

namespace {

constexpr float HuaKuoHaoLength = 7.0f; // mm
// Offsets count in digit widths and digit heights, not millimetres. The X signs put the brace with
// direction right to the left of its symbol and the other one to the right.
const TGPPointF HuaKuoHaoOffsetCoef_Right(-1.4f, 1.25f);
const TGPPointF HuaKuoHaoOffsetCoef_Left(0.9f, 1.25f);
// The joining line of grouped brackets stops short of the overall
// bracket's ends; a lone joining line runs from the middle beyond them.
constexpr float GroupedVertLineShortening = 9.0f; // mm
constexpr float VertLineOverhang = 15.0f;         // mm

} // namespace

bool TNvx4SimpleBuffer::CanAddAttachBrace_HuaKuoHao(int32_t ABasicIndex, bool bDirectionIsLeft,
                                                    TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Basic_CheckIndex(ABasicIndex))
        return false;
    TrecNvx4SectionItem_Attachments item;
    // Defaults first, then the fields that differ; calling this later would undo them.
    item.SetToDefaultForBrace();
    item.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(ABasicIndex);
    // The item is stored by its horizontal location and not by the basic index, so a symbol
    // without a valid location cannot carry a brace.
    if (!item.Header.HorzLocation.IsValid())
        return false;
    item.Header.OffsetCoef = bDirectionIsLeft ? HuaKuoHaoOffsetCoef_Left : HuaKuoHaoOffsetCoef_Right;
    item.Brace.Initialize(HuaKuoHaoLength, absHuaKuoHao, bDirectionIsLeft ? abdLeft : abdRight, 0);
    return GetABCBuffer().SectionAttachments_AddItem(item, TextReplaceItem);
}

// Hangs one group's bracket on the symbol that carries the overall bracket, with the same X
// offset, while its length and height come from the lines of the group.
bool TNvx4SimpleBuffer::CanAddAttachBrace_LineRange_ForGroupedBrace(const TQkRange& ALineRange, int32_t AttachTo,
                                                                    float OffsetCoefX, bool bIsHuaKao,
                                                                    TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4Symbol* anchor = Basic_GetSymbol(AttachTo);
    if (!anchor)
        return false;
    const TNvx4AttachBraceStyle style = bIsHuaKao ? absHuaKuoHao3 : absZhiKuoHao;
    TrecNvx4BracePosInfo placement;
    if (!GetBracePosInfo_ForAutoPlacement_FromLineRange(ALineRange, 0, style, placement))
        return false;
    // Needed for its page position. If it lies 30 mm lower than the anchor and a digit is 5 mm
    // high, the Y coefficient grows by 6, which brings the bracket down to its own lines.
    const TNvx4Symbol* first = Basic_GetSymbol(placement.FirstBasicIndex);
    const TrecNvx4HorzLocation location = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(AttachTo);
    if (!first || !location.IsValid())
        return false;
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForBrace();
    item.Header.InitializeToBrace(location);
    item.Header.OffsetCoef.X = OffsetCoefX;
    // The placement is measured from the lines' first symbol, the item from its anchor.
    item.Header.OffsetCoef.Y =
        placement.OffsetCoef.Y + ValueToDigitHeightCoef(first->GetPos().Y - anchor->GetPos().Y);
    item.Brace.Initialize(placement.GetTotalLength(), style, abdRight, 0);
    return GetABCBuffer().SectionAttachments_AddItem(item, TextReplaceItem);
}

// Plans one bracket for each group that can be placed, then the joining line, then the hiding of
// the overall bracket. Everything is measured from that bracket as it stands, since nothing is
// applied to the text while planning.
bool TNvx4SimpleBuffer::CanAddAGroupedBraces(int32_t ATotalBrace, const TNvx5GroupedBraceItemArray& GroupedBraceItemArray,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Attach_IsAttachBrace(ATotalBrace))
        return false;
    const int32_t attachTo = Attach_GetBasicIndex(ATotalBrace);
    const float offsetCoefX = Attach_GetOffsetCoef(ATotalBrace).X;
    const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(System_GetSystemLineIndexFromBrace(ATotalBrace));
    if (!system)
        return false;
    bool bAdded = false;
    for (const TNvx5GroupedBraceItem& group : GroupedBraceItemArray) {
        const TQkRange lines = system->GetLineRangeFromPartRange(group.PartRange);
        TrecNvx4ABCTextReplaceItem item;
        // A group that covers no lines or cannot be placed is passed over and the others go on.
        // With three groups of which one has no lines, two brackets are planned.
        if (lines.IsNonEmpty() &&
            CanAddAttachBrace_LineRange_ForGroupedBrace(lines, attachTo, offsetCoefX, group.bIsHuaKao, item)) {
            ABCTextReplaceItems_Add(TextReplaceItems, item);
            bAdded = true;
        }
    }
    // Without a single new bracket the overall one must stay visible, so the plan stops before the
    // steps that hide it; the list is still empty here.
    if (!bAdded)
        return false;
    TrecNvx4ABCTextReplaceItem item;
    // The joining line and the hiding are extras: if either cannot be planned, the brackets
    // already in the list still count as success.
    if (CanAddVertLineToBrace(ATotalBrace, true, item))
        ABCTextReplaceItems_Add(TextReplaceItems, item);
    // The item can be used again because CanHideAttachBrace resets it before anything else.
    if (CanHideAttachBrace(ATotalBrace, item))
        ABCTextReplaceItems_Add(TextReplaceItems, item);
    return true;
}

bool TNvx4SimpleBuffer::CanAddAGroupedBraces_Highlight(const TNvx5GroupedBraceItemArray& GroupedBraceItemArray,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                       TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    if (Highlight_IsEmpty() || !CanAddAGroupedBraces(Highlight_GetAttachIndex(), GroupedBraceItemArray, TextReplaceItems))
        return false;
    NewHighlight.Clear();
    return true;
}

bool TNvx4SimpleBuffer::CanAddVertLineToBrace(int32_t ABrace, bool bForGroupedBrace,
                                              TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const auto* brace = Symbol_As<TNvx4SymbolAttachBrace>(Attach_GetSymbol(ABrace));
    if (!brace)
        return false;
    const float height = brace->GetBoundsWithPos().Height;
    TGPPointF offset = Attach_GetOffsetCoef(ABrace);
    // Shifts the line sideways from the brace's own offset onto its thick stroke, converting the
    // distance to digit widths because the offset is kept in that unit.
    offset.X += ValueToDigitWidthCoef(brace->SymbolRec.GetThickLineOffsetX());
    float length = 0;
    if (bForGroupedBrace) {
        // The line starts level with the anchor symbol, whatever vertical offset the brace has. A
        // bracket 60 mm high gets a line of 60 - 9 = 51 mm.
        offset.Y = 0;
        length = height - GroupedVertLineShortening;
    } else {
        // For a brace 60 mm high the line starts 30 mm down and is 30 + 15 = 45 mm long, so it
        // ends at 75 mm, 15 mm past the brace's lower end.
        offset.Y += ValueToDigitHeightCoef(height * 0.5f);
        length = height * 0.5f + VertLineOverhang;
    }
    // A bracket shorter than the shortening leaves no line to draw.
    return length > 0 && CanAddVerLline(Attach_GetBasicIndex(ABrace), offset, length, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanHideAttachBrace(int32_t ABrace, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4AttachmentsItem* found =
        Attach_IsAttachBrace(ABrace) ? Attachments_GetItemPtr_FromAttachIndex(ABrace) : nullptr;
    if (!found || !found->IsBrace())
        return false;
    TrecNvx4SectionItem_Attachments item;
    // Copying the whole item keeps location, offsets and length, so the style is the only thing
    // that changes, and the buffer's own item is left untouched.
    found->CopyTo(item);
    BraceStyle_ToHide(item.Brace.Style);
    return CanEditAttachBrace(setChange, -1, ABrace, item, TextReplaceItem);
}
