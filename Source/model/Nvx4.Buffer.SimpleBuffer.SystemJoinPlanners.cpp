// Planners of the barline joins and the system braces of multi-part
// systems. Each part of a system draws its own barlines; a join is one
// stroke (or the strokes and repeat dots of the barline's style) hung on the
// first part's barline, running from its top down to the last part's
// barline bottom, with the per-part barlines hidden behind it. The system
// brace is recomputed from the number of parts it spans. Removing joins and
// braces over a range of lines serves restoring lines to single parts.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachBrace.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.Barline.h"

#include <array>
#include <span>

namespace {

// One stroke of a join: where it stands right of the barline (in digit
// widths) and how wide it is drawn (1 thin, 3 thick).
struct TrecJoinStroke {
    float OffsetCoefX;
    float ScaleX;
};

// Style is the lookup key. StrokeCount tells how many of the three slots are filled; the others
// are zeroed, with a scale of 0, and must not be planned. The two flags ask for a column of repeat
// dots left or right of the barline, one pair in each part.
struct TrecJoinStyleRow {
    TNvx4BarlineStyle Style;
    std::array<TrecJoinStroke, 3> Strokes;
    int32_t StrokeCount;
    bool bDotsBefore;
    bool bDotsAfter;
};

// The strokes of each style that can be joined, in the order they are planned.
constexpr std::array<TrecJoinStyleRow, 6> JoinStyleRows{{
    {blsNormal, {{{0, 1.0f}}}, 1, false, false},
    {blsRepeatStart, {{{0, 3.0f}, {0.35f, 1.0f}}}, 2, false, true},
    {blsRepeatEnd, {{{0, 1.0f}, {0.35f, 3.0f}}}, 2, true, false},
    {blsFinal, {{{0, 1.0f}, {0.35f, 3.0f}}}, 2, false, false},
    {blsDouble, {{{0, 1.0f}, {0.25f, 1.0f}}}, 2, false, false},
    {blsRepeatBoth, {{{0, 1.0f}, {0.7f, 1.0f}, {0.35f, 3.0f}}}, 3, true, true},
}};

// Returns a pointer into the constant table, so it stays valid for the whole run. Null means the
// style has no row, and the join planner then refuses the measure.
const TrecJoinStyleRow* JoinStyleRowOf(TNvx4BarlineStyle AStyle)
{
    for (const TrecJoinStyleRow& row : JoinStyleRows)
        if (row.Style == AStyle)
            return &row;
    return nullptr;
}

// The same code is used to plan the dots and, in IsRepeatDots, to find them again. With a
// different value here, dots already stored in a document would no longer be recognised and
// joining again would leave them in place.
constexpr char16_t RepeatDotsGlyph = 0xF02C;
// The signs carry meaning: the join planner takes a negative x as the column before the barline
// and a positive one as the column after it, and checks the matching flag of the style row.
constexpr float RepeatDotsBeforeX = -0.5f;
constexpr float RepeatDotsAfterX = 1.2f;
// Height of the dots relative to the base of the part they belong to; the planner adds each part's
// distance from the first part to it.
constexpr float RepeatDotsOffsetCoefY = -0.9f;
// The dots stand 0.8 digit heights tall.
constexpr float RepeatDotsHeightCoef = 0.8f;
// Braces that open the lines stand left of this distance past the margin.
constexpr float LineStartBraceZone = 30.0f; // mm

// The height of the repeat-dots glyph as an extended symbol draws it
// before its scale; 0 when the core font lacks it.
float RepeatDotsGlyphHeight()
{
    // Required as an output argument, but not read; the height comes from the bounds of the path
    // itself.
    TGPRectF layout;
    const IGPGraphicsPath path =
        MusicFont_GetCachedTextPath_AtLT(fuCore, QString(QChar(RepeatDotsGlyph)), TGPPointF(0, 0), layout, false);
    return path ? path->GetBounds().Height : 0.0f;
}

// Matches only an extended symbol made of exactly one character, the dots glyph. A null or other
// kind of symbol makes the cast fail and gives false.
bool IsRepeatDots(const TNvx4SimpleBuffer& AModel, int32_t AAttach)
{
    const auto* extend = Symbol_As<TNvx4SymbolAttachExtend>(AModel.Attach_GetSymbol(AAttach));
    char16_t glyph = 0;
    return extend && extend->IsSingleChar(glyph) && glyph == RepeatDotsGlyph;
}

// Direction and length are fetched because the call demands them, then dropped: neither is
// compared with the length a join would have.
bool IsSolidLine(const TNvx4SimpleBuffer& AModel, int32_t AAttach)
{
    bool bVert = false;
    float length = 0;
    return AModel.Attach_IsAttachText_SolidLine(AAttach, bVert, length);
}

// The marks hung on the basic symbol.
std::span<const int32_t> AttachmentsOf(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex)
{
    // The returned span is a view of the symbol's own list and owns nothing, so it must not
    // outlive a change of the model. An absent symbol gives an empty span.
    const TNvx4Symbol* symbol = AModel.Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return {};
    const auto& list = symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments;
    return {list.data(), list.size()};
}

// Deletes every mark on the symbol that AIsOfKind picks; true when any.
bool DeleteMarksOn(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex,
                   bool (*AIsOfKind)(const TNvx4SimpleBuffer&, int32_t), TNvx4ABCTextReplaceItems& AItems)
{
    bool bAny = false;
    // Nothing is removed while looping: the model is const and deletions are only collected as
    // text replacements, so the attachment indices stay valid throughout. A mark whose deletion
    // can't be planned is passed over.
    for (int32_t attach : AttachmentsOf(AModel, ABasicIndex)) {
        TNvx4ABCTextReplaceItems deletion;
        if (AIsOfKind(AModel, attach) && AModel.CanDeleteAttachSymbol(attach, deletion)) {
            ABCTextReplaceItems_AddItems(AItems, deletion);
            bAny = true;
        }
    }
    return bAny;
}

// Picks both things a join hangs on the barline, so that a new join can clear a former one in a
// single pass.
bool IsSolidLineOrRepeatDots(const TNvx4SimpleBuffer& AModel, int32_t AAttach)
{
    return IsSolidLine(AModel, AAttach) || IsRepeatDots(AModel, AAttach);
}

// The barline closing the measure; -1 when it closes with something else.
int32_t ClosingBarline(const TNvx4SimpleBuffer& AModel, int32_t AMeasureIndex)
{
    const int32_t last = AModel.Measure_GetLastBasicIndex(AMeasureIndex);
    return AModel.Basic_IsBarline(last) ? last : -1;
}

// Plans the barline's hide level unless it has it already; true when planned.
bool SetBarlineHideLevel(const TNvx4SimpleBuffer& AModel, int32_t ABarline, TNvx4SymbolHideLevel AHideLevel,
                         TNvx4ABCTextReplaceItems& AItems)
{
    // False covers several cases: no symbol, no control options, the level already set, or a
    // change that can't be planned. Callers therefore can't take false as an error.
    const TNvx4Symbol* symbol = AModel.Basic_GetSymbol(ABarline);
    const TrecNvx4SymbolControlOptions* options = symbol ? symbol->GetControlOptionsPtr() : nullptr;
    TrecNvx4ABCTextReplaceItem item;
    if (!options || options->GetHideLevel() == AHideLevel || !AModel.CanChangeHideLevel(ABarline, AHideLevel, item))
        return false;
    ABCTextReplaceItems_Add(AItems, item);
    return true;
}

} // namespace

// ===========================================================================
// Joining the barlines of a system
// ===========================================================================

bool TNvx4SimpleBuffer::System_CanAddSolidLineToBarline_FromMeasureIndex(int32_t AMeasureIndex,
                                                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    // AMeasureIndex may belong to whichever part of the system; only its system and its place
    // within the system's line are used. The same place in part 0 then gives the barline that
    // carries the join, so asking from the second part plans the same join as asking from the
    // first.
    int32_t system = -1, part = -1, all = -1, within = -1;
    if (!Measure_CheckIndex(AMeasureIndex) || !System_GetSystemInfoFromMeasureIndex(AMeasureIndex, system, part, all, within))
        return false;
    const int32_t parts = System_GetPartsCount_FromSystemLineIndex(system);
    if (parts < 2)
        return false;
    const int32_t barline = ClosingBarline(*this, System_GetMeasureIndexFromSystemInfo(system, 0, within));
    const auto* symbol = Symbol_As<TNvx4SymbolBarline>(Basic_GetSymbol(barline));
    // A measure that closes without a barline, or with a style missing from the table, ends here
    // with no join.
    const TrecJoinStyleRow* row = symbol ? JoinStyleRowOf(symbol->GetStyle()) : nullptr;
    if (!row)
        return false;
    const int32_t firstLine = System_GetLineIndex(system, 0);
    // Page y grows downwards, so this is the last part's bottom minus the first part's top. With a
    // top at 40 and a bottom at 95 the stroke is 55 long and also crosses the space between the
    // parts.
    const float length = Line_GetBarlineBottom(System_GetLineIndex(system, parts - 1)) - Line_GetBarlineTop(firstLine);
    const TrecNvx4HorzLocation location = GetAbsHorzLocationFromBasicIndex_BarlineAndNote(barline);
    if (!location.IsValid())
        return false;
    // Edits gather in a local list and are handed over only at the end. A failure halfway thus
    // leaves the caller with an empty list, not with strokes that lack their dots.
    TNvx4ABCTextReplaceItems items;
    for (int32_t k = 0; k < row->StrokeCount; ++k) {
        TrecNvx4SectionItem_Attachments stroke;
        stroke.SetToDefaultForText();
        stroke.Header.HorzLocation = location;
        // From the barline's top down.
        stroke.Header.OffsetCoef = TGPPointF(row->Strokes[k].OffsetCoefX, -GetDocOptions().BarlineHeightCoef_Top);
        // Stretches the line horizontally only, which sets its thickness: a final barline gets one
        // stroke at scale 1 and a second at scale 3, both with the same length.
        stroke.Text.Transform.Sx = row->Strokes[k].ScaleX;
        stroke.Text.SetABCTextToSolidLine(true, length);
        stroke.Text.Ocupy = {};
        TrecNvx4ABCTextReplaceItem item;
        if (!GetABCBuffer().SectionAttachments_AddItem(stroke, item))
            return false;
        ABCTextReplaceItems_Add(items, item);
    }
    if (row->bDotsBefore || row->bDotsAfter) {
        // A missing glyph would scale by a division by zero: no join then.
        const float glyphHeight = RepeatDotsGlyphHeight();
        if (glyphHeight <= 0)
            return false;
        // Scales the glyph to the wanted height whatever its size in the font. With a digit height
        // of 4 and a glyph height of 2, the scale is 0.8 * 4 / 2 = 1.6.
        const float scale = RepeatDotsHeightCoef * symbol->GetDigitSize().Height / glyphHeight;
        const float firstBase = Line_GetLineBaseY(firstLine);
        for (float x : {RepeatDotsBeforeX, RepeatDotsAfterX}) {
            if ((x < 0 && !row->bDotsBefore) || (x > 0 && !row->bDotsAfter))
                continue;
            for (int32_t p = 0; p < parts; ++p) {
                // The offset is counted from the first part, because the dots of all parts hang on
                // its barline. The first part has distance 0 and gets -0.9; a part whose base lies
                // 5 digit heights lower gets 4.1.
                const float y =
                    RepeatDotsOffsetCoefY + ValueToDigitHeightCoef(Line_GetLineBaseY(System_GetLineIndex(system, p)) - firstBase);
                TrecNvx4SectionItem_Attachments dots;
                dots.InitializeToExtend(RepeatDotsGlyph, x, y, scale, scale, {});
                TrecNvx4ABCTextReplaceItem item;
                // Anchoring each pair to the first part's barline, not to its own part's, is what
                // lets the cleanup below find them all on one symbol.
                if (!CanEditAttachExtend(setAdd, barline, -1, dots, item))
                    return false;
                ABCTextReplaceItems_Add(items, item);
            }
        }
    }
    // The strokes stand in for every part's barline, the first part's too.
    for (int32_t p = 0; p < parts; ++p) {
        // Each part is looked up on its own, as its measure may close with something other than a
        // barline; such a part is skipped. The result of the hiding is ignored, since a barline
        // already hidden is no failure.
        const int32_t partBarline = ClosingBarline(*this, System_GetMeasureIndexFromSystemInfo(system, p, within));
        if (partBarline >= 0)
            SetBarlineHideLevel(*this, partBarline, shlAll, items);
    }
    // Joining again replaces the earlier join.
    DeleteMarksOn(*this, barline, &IsSolidLineOrRepeatDots, items);
    TextReplaceItems = std::move(items);
    return true;
}

// Stricter than the index version: the given measure itself must close with a barline, where the
// other looks only at the first part's measure.
bool TNvx4SimpleBuffer::System_CanAddSolidLineToBarline_FromMeasure(int32_t AMeasureIndex,
                                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return Measure_CheckIndex(AMeasureIndex) && ClosingBarline(*this, AMeasureIndex) >= 0 &&
           System_CanAddSolidLineToBarline_FromMeasureIndex(AMeasureIndex, TextReplaceItems);
}

bool TNvx4SimpleBuffer::System_CanAddSolidLineToBarline_FromSystemLineIndex(int32_t ASystemLineIndex,
                                                                            bool bOnlyForLineEnd,
                                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!System_IsMultiParts(ASystemLineIndex))
        return false;
    const TQkRange measures = Line_GetMeasureRange(System_GetLineIndex(ASystemLineIndex, 0));
    if (!measures.IsNonEmpty())
        return false;
    // The first part's measures stand for the whole system. If they are 4 to 7, the line-end
    // option joins only 7, otherwise 4, 5, 6 and 7 are tried.
    const int32_t first = bOnlyForLineEnd ? measures.GetEndIndex() : measures.StartIndex;
    bool bAny = false;
    for (int32_t m = first; m <= measures.GetEndIndex(); ++m) {
        // A fresh list for each measure is needed because the callee clears its output. A measure
        // that can't be joined is skipped without spoiling the others, and one success is enough
        // to return true.
        TNvx4ABCTextReplaceItems items;
        if (System_CanAddSolidLineToBarline_FromMeasure(m, items)) {
            ABCTextReplaceItems_AddItems(TextReplaceItems, items);
            bAny = true;
        }
    }
    return bAny;
}

// Finds the brace's system and hands over to the system version; a negative system index means
// there is nothing to join.
bool TNvx4SimpleBuffer::System_CanAddSolidLineToBarline_FromBrace(int32_t ABrace, bool bOnlyForLineEnd,
                                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const int32_t system = System_GetSystemLineIndexFromBrace(ABrace);
    return system >= 0 && System_CanAddSolidLineToBarline_FromSystemLineIndex(system, bOnlyForLineEnd, TextReplaceItems);
}

bool TNvx4SimpleBuffer::System_CanAddSolidLineToBarline_FromBrace_Highlight(bool bOnlyForLineEnd,
                                                                            TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                            TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItems.clear();
    if (Highlight_IsEmpty() ||
        !System_CanAddSolidLineToBarline_FromBrace(Highlight_GetAttachIndex(), bOnlyForLineEnd, TextReplaceItems))
        return false;
    // Reached only once the edits are planned; on failure the caller's highlight is left as it
    // was.
    NewHighlight.Clear();
    return true;
}

// ===========================================================================
// Removing joins and braces over lines
// ===========================================================================

bool TNvx4SimpleBuffer::DeleteAllSolidLines_LineRange(const TQkRange& ALineRange,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(ALineRange))
        return false;
    bool bAny = false;
    for (int32_t s = 0; s < System_GetSystemLineCount(); ++s) {
        const int32_t firstLine = System_GetLineIndex(s, 0);
        if (firstLine < 0 || firstLine > ALineRange.GetEndIndex())
            break;
        if (firstLine < ALineRange.StartIndex)
            continue;
        const TQkRange measures = Line_GetMeasureRange(firstLine);
        if (!measures.IsNonEmpty())
            break;
        // Joins hang on the first part's barlines, so only that part's measures are searched. The
        // |= matters: unlike ||, it still runs the call once bAny is true.
        for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m)
            bAny |= DeleteMarksOn(*this, Measure_GetLastBasicIndex(m), &IsSolidLine, TextReplaceItems);
        // Undoes the hiding in each part, whether or not a stroke was found on the measure.
        // Barlines hidden for another reason are shown again as well.
        const int32_t parts = System_GetPartsCount_FromSystemLineIndex(s);
        const int32_t count = System_GetFirstPartMeasureCount(s);
        for (int32_t p = 0; p < parts; ++p)
            for (int32_t k = 0; k < count; ++k) {
                const int32_t barline = ClosingBarline(*this, System_GetMeasureIndexFromSystemInfo(s, p, k));
                if (barline >= 0)
                    bAny |= SetBarlineHideLevel(*this, barline, shlNone, TextReplaceItems);
            }
    }
    return bAny;
}

bool TNvx4SimpleBuffer::DeleteAllBraces_LineRange(const TQkRange& ALineRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(ALineRange))
        return false;
    // Only the brace's x position tells a line-start brace from one further into the music. With a
    // left margin of 15 the limit is 45, and braces at or beyond it stay.
    const float zoneRight = GetDocOptions().Param_Paper.MarginLeft + LineStartBraceZone;
    bool bAny = false;
    for (int32_t k = 0; k < Attach_GetCount(); ++k) {
        const TNvx4Symbol* brace = Attach_IsAttachBrace(k) ? Attach_GetSymbol(k) : nullptr;
        TNvx4ABCTextReplaceItems deletion;
        if (brace && brace->GetPos().X < zoneRight && ALineRange.Include(GetLineIndexFromAttachIndex(k)) &&
            CanDeleteAttachSymbol(k, deletion)) {
            ABCTextReplaceItems_AddItems(TextReplaceItems, deletion);
            bAny = true;
        }
    }
    return bAny;
}

// ===========================================================================
// Recomputing a system brace
// ===========================================================================

bool TNvx4SimpleBuffer::SystemBrace_CanUpdate_FromPartsCount(int32_t ABrace, float NewOffsetCoefX,
                                                             int32_t NewPartsCount_Total, int32_t NewPartsCount_Extraline,
                                                             TNvx4AttachBraceStyle NewStyle, bool NewbDirectionIsLeft,
                                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    // The extra-line parts are counted within the total, so at least one part must remain for the
    // brace itself. A total of 3 allows 0 to 2 extra, and a total of 0 is refused.
    if (!Attach_IsAttachBrace(ABrace) || NewPartsCount_Total < 0 || NewPartsCount_Extraline < 0 ||
        NewPartsCount_Extraline >= NewPartsCount_Total)
        return false;
    // The brace keeps the symbol it hangs on; that symbol's line is the top of the new span.
    const int32_t anchor = Attach_GetBasicIndex(ABrace);
    const int32_t firstLine = GetLineIndexFromBasicIndex(anchor);
    const int32_t lastLine = _FindNextNonEmpty_WithOffset(firstLine, NewPartsCount_Total);
    if (firstLine < 0 || lastLine < 0)
        return false;
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForBrace();
    float offsetCoefY = 0;
    // Fills in the brace record and the vertical offset from the line span. The horizontal offset
    // is the caller's and goes into the header unchanged.
    if (!SystemBrace_GetSymbolRecAndOffsetCoefY(TQkRange::Create2(firstLine, lastLine), anchor, NewOffsetCoefX,
                                                NewPartsCount_Extraline, NewStyle, NewbDirectionIsLeft, item.Brace,
                                                offsetCoefY))
        return false;
    item.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BasicIndex(anchor);
    item.Header.OffsetCoef = TGPPointF(NewOffsetCoefX, offsetCoefY);
    // A change names the existing brace and passes -1 for the basic symbol, the reverse of adding,
    // where the symbol is given and the attachment is -1.
    return CanEditAttachBrace(setChange, -1, ABrace, item, TextReplaceItem);
}

// Reads the brace's present extent from its drawn glyph, then recomputes it. A total above 0 or an
// extra count of 0 or more replaces the present value; otherwise the present value is kept. Only a
// negative total also looks for a line newly under the brace, so 0 keeps the count as it is.
bool TNvx4SimpleBuffer::SystemBrace_CanUpdatePosYAndLength_Auto(int32_t ABrace, int32_t NewTotalPartsCount,
                                                                int32_t NewExtralinePartsCount,
                                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    TrecNvx5BraceBasicInfo basic;
    TrecNvx5BraceLineInfo lines;
    if (!BraceIsSystemBrace_FromGlyph(ABrace, basic, lines))
        return false;
    int32_t total = NewTotalPartsCount > 0 ? NewTotalPartsCount : lines.GetPartsCount_Total();
    const int32_t extra = NewExtralinePartsCount >= 0 ? NewExtralinePartsCount : lines.GetPartsCount_Extraline();
    if (NewTotalPartsCount < 0) {
        // A line added under the brace since it was drawn starts above its bottom.
        const int32_t next = Line_FindNextNonEmptyLine(lines.GetLine_LastPart(), true);
        // With a brace bottom at 95 and the next line's barline top at 80, a brace of 2 parts
        // grows to 3. A line with a system brace of its own is not taken over, and one call adds
        // one line at most.
        if (next >= 0 && Line_GetBarlineTop(next) <= basic.GetBottom() && FindSystemBraceAtLine(next) < 0)
            ++total;
    }
    return SystemBrace_CanUpdate_FromPartsCount(ABrace, basic.OffsetCoef.X, total, extra, basic.SymbolRec.Style,
                                                basic.IsDirectionLeft(), TextReplaceItem);
}

// Passing -1 for both counts keeps the extra-line parts and lets the total grow by a line found
// under the brace.
bool TNvx4SimpleBuffer::System_CanUpdateLengthAndPos_ForBrace(int32_t ABrace, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    return SystemBrace_CanUpdatePosYAndLength_Auto(ABrace, -1, -1, TextReplaceItem);
}

bool TNvx4SimpleBuffer::System_CanUpdateLengthAndPos_ForBrace_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                                        TrecNvx4Highlight& NewHighlight) const
{
    TextReplaceItem.SetToInvalid();
    if (Highlight_IsEmpty() || !System_CanUpdateLengthAndPos_ForBrace(Highlight_GetAttachIndex(), TextReplaceItem))
        return false;
    NewHighlight.Clear();
    return true;
}
