// Planners that add the marks the palettes, tool windows and menus hang on
// a note or barline: free texts, drawn and wave lines, bar numbers that go
// on from the user's own numbering, long-rest bars over a measure, glyphs of
// the core music font (also standing in for a hidden note), the chord-type
// glyph of an accordion chord, and where a new play mark goes. Each fills an
// attachments item with its kind's defaults and plans it through the kind's
// worker or appends it directly; a refusal is a silent false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Format.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.AttachText.h"
#include "Nvx4.Symbol.Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The marks of the attachments section hung on a basic symbol, in list order.
const TNvx4AttachIndexList& AttachmentsOf(const TNvx4Symbol& ASymbol)
{
    // The reference points into the symbol's own list, so it must not be kept past the symbol's
    // lifetime or across an edit of its attachments.
    return ASymbol.BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments;
}

// A text item holding a tagged element text: the element stays an element
// (the real-text initialiser would escape its braces and show the tag).
TrecNvx4SectionItem_Attachments ElementTextItem(const QString& AText_ABC, float OffsetCoefX, float OffsetCoefY)
{
    TrecNvx4SectionItem_Attachments item;
    // The initialiser runs with an empty text and supplies the other fields; the tagged text is
    // set after it. In the opposite order the initialiser would replace the element text with the
    // empty one.
    item.InitializeToText(QString(), fuAttachText1, OffsetCoefX, OffsetCoefY, 1, 1, {});
    item.Text.SetABCTextFromEscapedText(AText_ABC);
    return item;
}

// The item appended to the attachments section, hung on ABasicIndex (a
// note or barline by its measure and rank, any other symbol by its index).
bool AppendItemAt(const TNvx4SimpleBuffer& AModel, TrecNvx4SectionItem_Attachments& AItem, int32_t ABasicIndex,
                  TrecNvx4ABCTextReplaceItem& TextReplaceItem)
{
    // The location is worked out here and not by the callers, so an item copied from another mark
    // also gets its new host. With an invalid location the add is skipped and TextReplaceItem is
    // not written, which is why callers set it to invalid before they come here.
    AItem.Header.HorzLocation = AModel.GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(ABasicIndex);
    return AItem.Header.HorzLocation.IsValid() && AModel.GetABCBuffer().SectionAttachments_AddItem(AItem, TextReplaceItem);
}

// The accordion chord types and their glyphs.
struct TrecChordTypeGlyph {
    // One row pairs the character that names a chord type with its glyph code in the core font.
    char16_t ChordType;
    char16_t Glyph;
};
// The digit 7 and the character 七 are separate chord types with separate glyphs, 0xF252 and
// 0xF253, so they must not be folded into one row.
constexpr std::array<TrecChordTypeGlyph, 4> ChordTypeGlyphs{
    {{u'大', 0xF250}, {u'小', 0xF251}, {u'7', 0xF252}, {u'七', 0xF253}}};
// This character has no row in the table, so ChordTypeGlyph gives 0 for it just as for an unknown
// one. Code that treats it specially must compare with it before looking up a glyph.
constexpr char16_t ChordTypeNone = u'无';

// The glyph of a chord type; 0 for any other character.
char16_t ChordTypeGlyph(QChar AChordType)
{
    for (const TrecChordTypeGlyph& row : ChordTypeGlyphs)
        if (row.ChordType == AChordType.unicode())
            return row.Glyph;
    // Since 0 means "no such type" to the callers, no row of the table may use 0 as its glyph.
    return 0;
}

// The in-measure text: a line symbol of kind AType (0 a long rest) with its length and text.
QString LongRestText(int32_t AType, float ALength, const QString& AText)
{
    // The length is rounded to one decimal: type 0, length 42.36 and text 4 give {ims:0,42.4,4}.
    return Format("{%s%d,%.1f,%s}", QStringLiteral("ims:"), AType, ALength, AText);
}

// The smallest bar length, in the same unit as symbol bounds, so that a very narrow range still
// gets a visible bar.
constexpr float LongRestMinLength = 5.0f;
// The offset coefficients here count in digit sizes, not in drawing units, and a negative Y lies
// above the host symbol.
constexpr float LongRestOffsetCoefY = -0.5f;
const TGPPointF BarNumberOffsetCoef(0, -2.0f);
const TGPPointF ChordTypeOffsetCoef(0.8f, -2.2f);
const TGPPointF FirstPlayMarkOffsetCoef(0, -1.5f);
const TGPPointF NextPlayMarkStep(0.4f, -0.5f);

} // namespace

// ===========================================================================
// Texts and lines
// ===========================================================================

bool TNvx4SimpleBuffer::CanAddAttachText_FromBasic(int32_t ABasicIndex, const QString& ABCText,
                                                   const TGPPointF& AttachPosCoef, bool bMirror, float RotateAngle,
                                                   TNvx4FontUsage FontUsage, TNvx4AttachmentsOcupyTypes Ocupy,
                                                   float ScaleX, float ScaleY, bool bAutoColor,
                                                   TGPColor ColorValueForNonAuto,
                                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    // The result is made invalid before any test, so each early return leaves the caller with an
    // invalid item and not a stale one. The other planners in this group start in the same way.
    TextReplaceItem.SetToInvalid();
    if (!Basic_CheckIndex(ABasicIndex))
        return false;
    TrecNvx4SectionItem_Attachments item;
    // The defaults must come first, because the assignments below replace only some of the fields
    // and the rest keep what is set here.
    item.SetToDefaultForText();
    item.Header.OffsetCoef = AttachPosCoef;
    item.Text.SetABCTextFromEscapedText(ABCText);
    item.Text.FontUsage = FontUsage;
    item.Text.Ocupy = Ocupy;
    // The colour is stored even when automatic colouring is on; the flag and the value travel
    // separately.
    item.Text.bAutoColor = bAutoColor;
    item.Text.Color = ColorValueForNonAuto;
    item.Text.Transform.Sx = ScaleX;
    item.Text.Transform.Sy = ScaleY;
    item.Text.Transform.bMirror = bMirror;
    item.Text.Transform.Rotate.Initialize(rtAny, RotateAngle);
    // Appended as it is: a text that draws nothing is accepted here.
    return AppendItemAt(*this, item, ABasicIndex, TextReplaceItem);
}

// The line is stored as a text attachment: its kind, length, label and label position are encoded
// into an element text, while the rotation and the offset live in the item. CanEditAttachText then
// plans the addition and may refuse it, unlike the direct append used for free texts.
bool TNvx4SimpleBuffer::GeneralLineSymbol_CanAdd_BasicIndex(int32_t ABasicIndex, TNvx4GeneralLineType AType,
                                                            float ALength, const QString& AText,
                                                            TNvx4FangZiTextPos ATextPos, bool AbFangZiIsDown,
                                                            float ARotateAngle, float OffsetCoefX, float OffsetCoefY,
                                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Basic_GetSymbol(ABasicIndex))
        return false;
    const QString text =
        TrecNvx4SymbolAttachText::GetABCTextOfGeneralLine(AType, false, ALength, AText, ATextPos, AbFangZiIsDown);
    TrecNvx4SectionItem_Attachments item = ElementTextItem(text, OffsetCoefX, OffsetCoefY);
    item.Text.Transform.FromRotateAngle(ARotateAngle);
    // When adding, the host is given by its basic index and the attachment index is -1, as no mark
    // exists yet. Changing or removing a mark passes them the other way round, as
    // CanChangeShouFengQinChordType does.
    return CanEditAttachText(setAdd, ABasicIndex, -1, item, TextReplaceItem);
}

// A vertical line has an element text of its own, so no rotation is set here, whereas the upright
// wave line is a general line turned by -90 degrees.
bool TNvx4SimpleBuffer::CanAddVerLline(int32_t ABasicIndex, const TGPPointF& OffsetCoef, float ALength,
                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Basic_GetSymbol(ABasicIndex))
        return false;
    const TrecNvx4SectionItem_Attachments item =
        ElementTextItem(TrecNvx4SymbolAttachText::GetABCTextOfVertLine(ALength), OffsetCoef.X, OffsetCoef.Y);
    return CanEditAttachText(setAdd, ABasicIndex, -1, item, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanAddVertWaveline(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The note test comes before the fetch, so barlines and other symbols end up as a null pointer
    // and are refused together with a missing symbol.
    const TNvx4Symbol* note = Basic_IsNote(ABasicIndex) ? Basic_GetSymbol(ABasicIndex) : nullptr;
    if (!note)
        return false;
    // These bounds are taken without the note's position, because the offsets derived from them
    // are relative to the note.
    const TGPRectF bounds = note->GetBounds();
    const TGPSizeF digit = note->GetDigitSize();
    // Both digit sizes are divisors below, so a note without a usable size is refused.
    // Horizontally, a left edge at -6 with a digit width of 12 gives -0.5 - 0.5 = -1.0, half a
    // digit left of the note's edge.
    if (digit.Width <= 0 || digit.Height <= 0)
        return false;
    // An arpeggio sign: a wave turned upright just left of the note, as tall as it.
    const float offsetX = bounds.X / digit.Width - 0.5f;
    // Half of the top edge, in digit heights: a top at -24 with a digit height of 16 gives -0.75.
    const float offsetY = bounds.Y * 0.5f / digit.Height;
    // The note's height is passed as the line's length, since the turn by -90 degrees makes that
    // length run vertically.
    return GeneralLineSymbol_CanAdd_BasicIndex(ABasicIndex, gltWaveline, bounds.Height, QString(), fztpMiddle, false,
                                               -90, offsetX, offsetY, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanAddVertWaveline_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                     TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItem.SetToInvalid();
    if (Highlight_IsEmpty() || Highlight_GetBasicIndex() < 0 ||
        !CanAddVertWaveline(Highlight_GetBasicIndex(), TextReplaceItem))
        return false;
    // The new highlight is written only after the plan has succeeded; on a refusal the caller's
    // value stays as it was.
    NewHighlight = GetNewHighlightForAddAttachments();
    return true;
}

// ===========================================================================
// Bar numbers
// ===========================================================================

bool TNvx4SimpleBuffer::FindEarlierBarNumber(int32_t ABasicIndex, int32_t& AAttachIndex, int32_t& AValue,
                                             int32_t& AFrameType) const
{
    // The search walks backwards from the symbol just before ABasicIndex, so a bar number on the
    // symbol itself is not found. The minimum keeps an index past the end within the list, and an
    // index of 0 or less skips the loop and gives false.
    for (int32_t i = std::min(ABasicIndex, Basic_GetCount()) - 1; i >= 0; --i) {
        const TNvx4Symbol* symbol = Basic_GetSymbol(i);
        if (!symbol)
            continue;
        for (int32_t attach : AttachmentsOf(*symbol)) {
            QString text;
            // Both tests must hold: a bar number mark whose text is not a number, such as a
            // letter, is passed over and the search goes on. The outputs may be touched by such a
            // candidate, so they mean something only when true is returned. Within one symbol the
            // first match in list order wins.
            if (Attach_IsAttachText_BarNumber(attach, text, AFrameType) && ABC_TextToInteger(text, AValue)) {
                AAttachIndex = attach;
                return true;
            }
        }
    }
    return false;
}

bool TNvx4SimpleBuffer::CanAddBarNumber_FromBasicIndex(int32_t ABasicIndex,
                                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // Two indices are needed: the system measure index for measuring the distance to an earlier
    // bar number, and the plain measure index for the default numbering.
    const int32_t systemMeasure = System_GetSystemMeasureIndexFromBasicIndex(ABasicIndex);
    const int32_t measure = GetMeasureIndexFromBasicIndex(ABasicIndex);
    if (systemMeasure < 0 || measure < 0)
        return false;
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForText();
    item.Header.OffsetCoef = BarNumberOffsetCoef;
    // This text is the fallback, used when no earlier bar number can be read as a number;
    // otherwise it is replaced below.
    item.Text.InitializeToBarNumber(GetBarNumberWithLongRestFromMeasureIndex(measure) + 1, 1, {});
    // Go on from the nearest earlier bar number that reads as a number,
    // counting the measures between, long rests by their length.
    int32_t attach = -1;
    int32_t value = 0;
    int32_t frameType = 0;
    if (FindEarlierBarNumber(ABasicIndex, attach, value, frameType)) {
        // Copying the earlier mark lets the new one take over its look and offset instead of the
        // defaults. Its location is copied too, but AppendItemAt sets that again for the new host.
        if (const TrecNvx4AttachmentsItem* earlier = Attachments_GetItemPtr_FromAttachIndex(attach))
            earlier->CopyTo(item);
        const int32_t from = System_GetSystemMeasureIndexFromBasicIndex(Attach_GetBasicIndex(attach));
        // The range runs from the earlier mark's measure up to the one before the new mark. With
        // 10 on measure 4 and a new mark on measure 7, measures 4 to 6 count 3 and the new number
        // is 13; if measure 5 is a long rest of 4, they count 6 and it is 16.
        const int32_t between = GetMeasureCount_WithLongRest(TQkRange::Create2(from, systemMeasure - 1));
        // The text must be set after the copy, which would otherwise leave the earlier number in
        // place. The frame type found with that number is carried on.
        item.Text.SetABCTextFromEscapedText(TNvx4SymbolText::GetABCText_BarNumber(value + between, frameType, 2));
    }
    return AppendItemAt(*this, item, ABasicIndex, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanAddBarNumber_FromMeasure(int32_t MeasureIndex,
                                                    TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Measure_CheckIndex(MeasureIndex))
        return false;
    // The first note is the preferred host; a measure without notes falls back to its first symbol
    // of any kind.
    int32_t anchor = Measure_GetFirstNote(MeasureIndex);
    if (anchor < 0)
        anchor = Measure_GetFirstBasicIndex(MeasureIndex);
    return CanAddBarNumber_FromBasicIndex(anchor, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanAddBarNumber_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // A selection blocks the action, and the measure is looked up only when there is none.
    // CanAddBarNumber_FromMeasure checks the index it is given.
    return Selection_IsEmpty() && CanAddBarNumber_FromMeasure(GetMeasureIndexOfCaret(), TextReplaceItem);
}

// ===========================================================================
// Long-rest bars
// ===========================================================================

bool TNvx4SimpleBuffer::LongRest_CanAdd_NewMethod_2(int32_t ABasicIndex, float ALength, const QString& AText,
                                                    float OffsetCoefX, float OffsetCoefY,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t AType) const
{
    TextReplaceItems.clear();
    if (!Basic_GetSymbol(ABasicIndex))
        return false;
    TrecNvx4ABCTextReplaceItem added;
    // A local item receives the plan, so TextReplaceItems stays empty when the worker refuses.
    if (!CanEditAttachText(setAdd, ABasicIndex, -1, ElementTextItem(LongRestText(AType, ALength, AText), OffsetCoefX, OffsetCoefY),
                           added))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, added);
    return true;
}

bool TNvx4SimpleBuffer::LongRest_CanAdd_Range_2(const TQkRange& ABasicIndexRange, const QString& AText,
                                                TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t AType) const
{
    TextReplaceItems.clear();
    // The bar's length is a horizontal distance between two symbols, which has a meaning only when
    // both stand on the same line.
    if (!Basic_CheckIndex(ABasicIndexRange) || !Range_AtSameLine(ABasicIndexRange))
        return false;
    const TNvx4Symbol* first = Basic_GetSymbol(ABasicIndexRange.StartIndex);
    const TNvx4Symbol* last = Basic_GetSymbol(ABasicIndexRange.GetEndIndex());
    if (!first || !last)
        return false;
    // Positions are included here, because edges of two different symbols are compared. The bar
    // spans from the left edge of the first symbol to the right edge of the last.
    const float left = first->GetBoundsWithPos().X;
    const float right = last->GetBoundsWithPos().GetRight();
    const float mid = (left + right) / 2;
    // The bar hangs on the symbol nearest its middle, the first on ties.
    int32_t anchor = ABasicIndexRange.StartIndex;
    float nearest = std::fabs(first->GetPos().X - mid);
    // With edges at 100 and 180 the middle is 140; symbols at 100, 130 and 160 are 40, 10 and 20
    // away, so the second becomes the anchor. The strict comparison below is what keeps the
    // earlier symbol on a tie.
    for (int32_t i = ABasicIndexRange.StartIndex + 1; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        const float distance = std::fabs(Basic_GetSymbol(i)->GetPos().X - mid);
        if (distance < nearest) {
            nearest = distance;
            anchor = i;
        }
    }
    // The anchor is seldom exactly in the middle, so the remaining distance goes into the offset,
    // converted to digit widths. In the example above it is 140 - 130 = 10 units.
    const float offsetX = ValueToDigitWidthCoef(mid - Basic_GetSymbol(anchor)->GetPos().X);
    const float length = std::max(right - left, LongRestMinLength);
    // This call clears TextReplaceItems before filling it, so it has to run before the hiding
    // items are added.
    if (!LongRest_CanAdd_NewMethod_2(anchor, length, AText, offsetX, LongRestOffsetCoefY, TextReplaceItems, AType))
        return false;
    // The measure's own symbols are hidden under the bar.
    TNvx4ABCTextReplaceItems hide;
    // Hiding is optional: if it cannot be planned, the bar alone is still a successful result.
    if (CanChangeHideLevel_Range(ABasicIndexRange, shlAll, hide))
        TextReplaceItems.insert(TextReplaceItems.end(), hide.begin(), hide.end());
    return true;
}

bool TNvx4SimpleBuffer::LongRest_CanAdd_BasicIndex(int32_t ABasicIndex, const QString& AText,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t AType) const
{
    TextReplaceItems.clear();
    const int32_t measure = GetMeasureIndexFromBasicIndex(ABasicIndex);
    // The barline is left out of the range, so it neither widens the bar nor gets hidden with the
    // measure's content.
    return measure >= 0 &&
           LongRest_CanAdd_Range_2(Measure_GetBasicIndexRange_NoBarline(measure), AText, TextReplaceItems, AType);
}

bool TNvx4SimpleBuffer::LongRest_CanAdd_CaretOrSelection(const QString& AText, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                         TrecNvx4Selection& NewSelection) const
{
    TextReplaceItems.clear();
    // A highlighted mark excludes this action; it works only from a caret or a selection.
    if (!Highlight_IsEmpty())
        return false;
    if (Selection_IsEmpty()) {
        // NewSelection is set before the planner has answered, so callers may use it only when the
        // method returns true. At a caret the current selection is kept.
        NewSelection = InternalStatus.Selection;
        // AType is not passed here or in the selection case below, so the default from the
        // declaration applies.
        return LongRest_CanAdd_BasicIndex(GetCaretEditPos(), AText, TextReplaceItems);
    }
    // The selected symbols are the ones that the plan hides, and the selection is replaced by an
    // empty one.
    NewSelection = Selection_GetEmpty();
    return LongRest_CanAdd_Range_2(GetBasicIndexRangeFromSelection(false), AText, TextReplaceItems);
}

// ===========================================================================
// Glyphs of the core font
// ===========================================================================

bool TNvx4SimpleBuffer::CanAddAttachExtendSymbol(int32_t ABasicIndex, char16_t AUnicode, float OffsetCoefX,
                                                 float OffsetCoefY, float AScaleX, float AScaleY,
                                                 TNvx4AttachmentsOcupyTypes AOcupy, float RotateAngle,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Basic_CheckIndex(ABasicIndex))
        return false;
    TrecNvx4SectionItem_Attachments item;
    item.InitializeToExtend(AUnicode, OffsetCoefX, OffsetCoefY, AScaleX, AScaleY, AOcupy);
    item.Extend.Transform.Rotate.FromAngle(RotateAngle);
    // The glyph goes through the worker for extend marks, which can refuse it;
    // CanAddAttachExtend_FromSymbolRec appends its record without that step.
    return CanEditAttachExtend(setAdd, ABasicIndex, -1, item, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanAddAttachExtend_FromSymbolRec(const TrecNvx4SymbolAttachExtend& SymbolRec, int32_t AttachTo,
                                                         const TGPPointF& AttachPosCoef,
                                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    if (!Basic_CheckIndex(AttachTo))
        return false;
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForExtend();
    item.Header.OffsetCoef = AttachPosCoef;
    // The record replaces the whole Extend part, so the defaults set above survive only outside
    // it.
    item.Extend = SymbolRec;
    return AppendItemAt(*this, item, AttachTo, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanHideAndAddExtendSymbol(int32_t BasicIndex, char16_t AUnicode, float OffsetCoefX,
                                                  float OffsetCoefY, float AScaleX, float AScaleY,
                                                  TNvx4AttachmentsOcupyTypes AOcupy,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_GetSymbol(BasicIndex))
        return false;
    // A hidden note keeps its duration, so the glyph takes its place in time.
    TrecNvx4ABCTextReplaceItem hide;
    // Hiding is the condition for everything else: if it is refused, no glyph is planned either.
    // Symbols other than notes are hidden completely.
    if (!CanChangeHideLevel(BasicIndex, Basic_IsNote(BasicIndex) ? shlDurationExclude : shlAll, hide))
        return false;
    ABCTextReplaceItems_Add(TextReplaceItems, hide);
    TrecNvx4ABCTextReplaceItem glyph;
    // The glyph does not decide the result. If it is refused, the list holds just the hiding item
    // and the method still returns true.
    if (CanAddAttachExtendSymbol(BasicIndex, AUnicode, OffsetCoefX, OffsetCoefY, AScaleX, AScaleY, AOcupy, 0, glyph))
        ABCTextReplaceItems_Add(TextReplaceItems, glyph);
    return true;
}

bool TNvx4SimpleBuffer::CanHideAndAddExtendSymbol_Highlight(char16_t AUnicode, float OffsetCoefX, float OffsetCoefY,
                                                            float AScaleX, float AScaleY,
                                                            TNvx4AttachmentsOcupyTypes AOcupy,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                            TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    if (!CanHideAndAddExtendSymbol(Highlight_GetBasicIndex(), AUnicode, OffsetCoefX, OffsetCoefY, AScaleX, AScaleY,
                                   AOcupy, TextReplaceItems))
        return false;
    // As with the wave line, the highlight is replaced only once the plan exists.
    NewHighlight = GetNewHighlightForAddAttachments();
    return true;
}

// ===========================================================================
// Accordion chord types
// ===========================================================================

int32_t TNvx4SimpleBuffer::FindAttachIndexOfShouFengQinChordType(int32_t AttachTo) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(AttachTo);
    if (!symbol)
        return -1;
    for (int32_t attach : AttachmentsOf(*symbol)) {
        QChar chordType;
        // The cast gives null for attachments of other kinds, so texts and lines are skipped
        // before the chord type is asked for. The character is only an output that the test
        // requires; the caller gets the index of the first match.
        const auto* extend = Symbol_As<TNvx4SymbolAttachExtend>(Attach_GetSymbol(attach));
        if (extend && extend->IsShouFengQinChordType(chordType))
            return attach;
    }
    return -1;
}

TrecNvx4SymbolAttachExtend TNvx4SimpleBuffer::GetSymbolRecFromShouFengQinChordType(QChar ChordType)
{
    TrecNvx4SymbolAttachExtend value;
    value.SetToDefault();
    const char16_t glyph = ChordTypeGlyph(ChordType);
    // A character without a glyph leaves the record at its defaults.
    if (glyph == 0)
        return value;
    // One scale serves both axes, so the glyph keeps its proportions: a normal digit height of 24
    // gives 8.
    const float scale = GetNormalDigitSize().Height / 3.0f;
    value.Initialize(glyph, scale, scale, {});
    return value;
}

bool TNvx4SimpleBuffer::CanAddShouFengQinChordType(int32_t AttachTo, QChar ChordType,
                                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // "None" means that there is nothing to add, so it is refused here; removing a mark is the job
    // of CanChangeShouFengQinChordType.
    if (!Basic_CheckIndex(AttachTo) || ChordType == QChar(ChordTypeNone))
        return false;
    return CanAddAttachExtend_FromSymbolRec(GetSymbolRecFromShouFengQinChordType(ChordType), AttachTo,
                                            ChordTypeOffsetCoef, TextReplaceItem);
}

// Handles adding, removing and changing in one call, depending on whether the chord already has a
// type mark and on the new type. Without a mark a real type is added and "none" is refused; with a
// mark "none" removes it and another type swaps its glyph.
bool TNvx4SimpleBuffer::CanChangeShouFengQinChordType(int32_t AttachTo, QChar NewChordType,
                                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The level is an output that the chord test demands; it is not used afterwards.
    int32_t chordLevel = 0;
    if (!Basic_CheckIndex(AttachTo) || !Basic_IsShouFengQinChord(AttachTo, chordLevel))
        return false;
    const int32_t mark = FindAttachIndexOfShouFengQinChordType(AttachTo);
    if (mark < 0)
        return NewChordType != QChar(ChordTypeNone) && CanAddShouFengQinChordType(AttachTo, NewChordType, TextReplaceItem);
    const TrecNvx4AttachmentsItem* current = Attachments_GetItemPtr_FromAttachIndex(mark);
    if (!current)
        return false;
    TrecNvx4SectionItem_Attachments item;
    // The edit works on a copy of the current mark, so its offset, scale and other settings carry
    // over and the stored item is not altered while planning.
    current->CopyTo(item);
    // This test has to come before the glyph lookup, which returns 0 for "none" and would turn a
    // removal into a refusal.
    if (NewChordType == QChar(ChordTypeNone))
        return CanEditAttachExtend(setRemove, -1, mark, item, TextReplaceItem);
    const char16_t glyph = ChordTypeGlyph(NewChordType);
    // An unknown character is refused, so the existing mark keeps its glyph.
    if (glyph == 0)
        return false;
    item.Extend.SetUnicode(glyph);
    return CanEditAttachExtend(setChange, -1, mark, item, TextReplaceItem);
}

// ===========================================================================
// Play marks
// ===========================================================================

TGPPointF TNvx4SimpleBuffer::GetNewAttachPosCoefForAddComplexPlaySymbol(int32_t ABasicIndex) const
{
    const std::vector<TrecComplexPlayInfoItem> marks = Basic_GetComplexPlayArray(ABasicIndex, true, cptOrder);
    if (marks.empty())
        return FirstPlayMarkOffsetCoef;
    // A new mark goes up and to the right of the highest one; marks within
    // 0.01 of each other in height keep their list order.
    TGPPointF top = Attach_GetOffsetCoef(marks.front().AttachIndex);
    // The loop starts from the first mark and moves on only for a clearly higher one, with smaller
    // Y being higher. For Y values -1.5, -2.0 and -2.005 the second mark wins: -2.0 is below
    // -1.51, but -2.005 is not below -2.01.
    for (const TrecComplexPlayInfoItem& mark : marks) {
        const TGPPointF offset = Attach_GetOffsetCoef(mark.AttachIndex);
        if (offset.Y < top.Y - 0.01f)
            top = offset;
    }
    // Marks added one after another form a staircase: the first at (0, -1.5), the next at (0.4,
    // -2.0), then (0.8, -2.5).
    return TGPPointF(top.X + NextPlayMarkStep.X, top.Y + NextPlayMarkStep.Y);
}
