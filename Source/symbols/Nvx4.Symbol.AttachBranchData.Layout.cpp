// The layout of a compiled branch on its one line: advance widths
// (automatic, or from the alignment with the main voice), room for lyrics,
// positions, drawn arcs, the vertical offsets of the line and its lyrics,
// bounds, and the paths with the automatic beams and the melisma lines.
// Millimetres from the branch's origin; the digit of the document's normal
// note style measures the gaps given in digit widths and heights.

#include "Nvx4.Symbol.AttachBranchData.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Symbol.Arc.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.HorzSpacing.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.UnderlineConnect.h"

#include <algorithm>
#include <array>

namespace {

// In millimetres. A shortage of lyric room no larger than this counts as rounding and leaves the
// widths alone.
constexpr float ValueEps = 0.01f;

// The top an arc stands above at one of its ends: the note's digits, or
// the marks stacked over them.
float ArcEndTop(const TNvx4Symbol& ASymbol)
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(&ASymbol);
    // A note's basic bounds leave out the marks stacked over it, so they serve just for a note
    // without articulations; any other symbol is asked for the top with its marks.
    if (note && note->BasicInfo().AttachmentsInfo.AttachIndexArray.Articulations.empty())
        return note->GetBasicBounds().GetTop();
    return ASymbol.GetArticulationsTop();
}

// Copies of the paths, moved to APos: the symbol keeps its own.
void AddMovedPathes(TNvx4SymbolPathes& AResult, const TNvx4SymbolPathes& APathes, const TGPPointF& APos)
{
    for (const TrecNvx4SymbolPathItem& item : APathes) {
        if (TQkGDIPlusPath::PathIsEmpty(item.APath))
            continue;
        TrecNvx4SymbolPathItem moved = item;
        // The path is cloned before it is moved, because PathTranslate works on the path it is
        // handed and GetPathes may be called again for the same symbols.
        moved.APath = item.APath->Clone();
        TQkGDIPlusPath::PathTranslate(moved.APath, APos);
        AResult.push_back(std::move(moved));
    }
}

void AddRectanglesAsFill(TNvx4SymbolPathes& AResult, const std::vector<TGPRectF>& ARects, TGPFillMode AFillMode)
{
    // Without rectangles no item is added, so a branch without beams or melisma lines gets no
    // empty fill.
    if (ARects.empty())
        return;
    // All rectangles share one path, so the fill mode decides what happens where they overlap:
    // winding keeps the overlap filled, alternate leaves an area covered twice empty.
    IGPGraphicsPath path = TGPGraphicsPath::Create(AFillMode);
    for (const TGPRectF& rect : ARects)
        path->AddRectangle(rect);
    SymbolPathes_AddFill(AResult, path);
}

// One English lyric among the verses of the symbol is enough. ABasicIndex goes straight into
// Buf_Basic and must be valid.
bool HasEnglishLyric(const TrecNvx4AttachBranchData& AData, int32_t ABasicIndex)
{
    for (int32_t a : AData.Buf_Basic[ABasicIndex]->BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics) {
        const auto* lyric = Symbol_As<TNvx4SymbolLyric>(AData.Attach_GetSymbol(a));
        if (lyric && lyric->IsEnglishLyric())
            return true;
    }
    return false;
}

} // namespace

// ===========================================================================
// The layout steps
// ===========================================================================

void TrecNvx4AttachBranchData::LocateAllSymbols()
{
    // The order of the steps matters. Widths are settled first, then widened for lyrics, and only
    // then summed into positions. Arcs read those positions; the lyric offset needs the lowest
    // symbol bottom; the line's bounds need the lyrics already shifted. Attached symbols come
    // last, since their offsets are complete only after the arcs are made and the lyrics moved.
    for (const PNvx4Symbol& symbol : Buf_Basic)
        symbol->Update_Bounds_Total(false);
    if (!bAutoAlign || AutoAlignInfo.IsEmpty())
        AutoSetAWCoef();
    else
        AutoSetAWCoefFromAutoAlignInfo();
    Lyric_CheckAllOcupy();
    // The line is reset to cover the whole branch before the steps below fill in its offsets and
    // bounds. GetPathes later takes its range for beams and melisma lines from here.
    LineInfo.SetToDefault();
    LineInfo.BasicIndexRange = TQkRange::Create(0, Basic_GetCount());
    LineInfo.MeasureIndexRange = TQkRange::Create(0, GetMeasureCount());
    UpdateAllBasicSymbolsHorzPosFromAW(TGPPointF(0, 0));
    CreateArcs();
    LineInfoArray_Get_VertOffset_BasicSymbolTopAndBottom();
    LineInfoArray_Get_VertOffset_FirstLyricLine();
    AdjustLyricsVertPos();
    LineInfoArray_GetBounds_SingleLine();
    UpdateAllAttachSymbolsPos();
}

// Gives each symbol that is not locked a coefficient that depends on its neighbours. These go as
// pointers because the first symbol has none before it and the last none after it.
void TrecNvx4AttachBranchData::AutoSetAWCoef()
{
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        TNvx4Symbol& symbol = *Buf_Basic[i];
        if (symbol.GetAWCoefIsLocked())
            continue;
        HorzSpacing_AutoSetAWCoef(Basic_GetSymbol(i - 1), symbol, Basic_GetSymbol(i + 1));
    }
}

float TrecNvx4AttachBranchData::_AutoGetAWCoef(const TrecNvx4HorzSpacingInfoForGetAW& AInfo)
{
    return HorzSpacing_AutoGetAWCoef(AInfo);
}

void TrecNvx4AttachBranchData::AutoSetAWCoefFromAutoAlignInfo()
{
    // The table never reaches past its 300 entries nor past the last symbol.
    const int32_t count = std::min(AutoAlignInfo.GetUsableCount(), Basic_GetCount());
    const TNvx4AutoAlignEntries& entries = AutoAlignInfo.Symbols;
    // Unlike AutoSetAWCoef, this also overwrites locked coefficients, since the alignment with the
    // main voice takes precedence. Symbols past the end of the table keep the coefficient they
    // have.
    for (int32_t i = 0; i < count; ++i) {
        const TrecNvx4SymbolControlOptions_AWCoef& entry = entries[static_cast<size_t>(i)];
        TNvx4Symbol& symbol = *Buf_Basic[i];
        symbol.SetAWCoef(entry.AWCoef);
        // An entry without right-line spacing (its first value 0) leaves the
        // spacing the coefficient gave.
        if (auto* note = Symbol_As<TNvx4SymbolNote>(&symbol);
            note && note->WithRightline() && entry.RightLineSpacingCoefIsLocked()) {
            note->SymbolRec.MainNote.Options.RightLineSpacingCoefArray = entry.RightLineSpacingCoefArray;
            // The spacing is written straight into the record, so the note has to be marked; the
            // later Update(false) could otherwise keep a layout made with the old spacing.
            note->SetNeedUpdate(true);
        }
    }
}

// Walks the pairs of neighbouring symbols that carry lyrics and widens the room between them where
// their texts would come closer than the gap. It changes widths only, so it has to run before the
// positions are summed.
void TrecNvx4AttachBranchData::Lyric_CheckAllOcupy()
{
    const TrecNvx4DocOptionsParam_Lyric& params = GetDocOptions().Param_Lyric;
    int32_t a = Lyric_FindBasicIndexWithLyric(0, true);
    while (a >= 0) {
        const int32_t b = Lyric_FindBasicIndexWithLyric(a + 1, true);
        if (b < 0)
            break;
        float gap = params.GapBetweenLyrics;
        // One English lyric on either side is enough for the wider gap, and the larger of the two
        // settings wins.
        if (HasEnglishLyric(*this, a) || HasEnglishLyric(*this, b))
            gap = std::max(gap, params.GapBetweenEnglishLyrics);
        // The distance needed between the two origins. With a gap of 1, a lyric reaching 3 to the
        // right of a and one starting 2 to the left of b, need is 1 + 3 + 2 = 6.
        const float need = gap + Buf_Basic[a]->GetLyricBounds().GetRight() - Buf_Basic[b]->GetLyricBounds().X;
        float have = 0;
        for (int32_t i = a; i < b; ++i)
            have += Buf_Basic[i]->GetAW();
        // The symbol just before b takes the whole shortage, so those between a and b keep their
        // distance from a. With need 6 and have 4.5 it grows by 1.5. A locked width is kept even
        // when the lyrics lack room.
        TNvx4Symbol& before = *Buf_Basic[b - 1];
        if (need - have > ValueEps && !before.GetAWCoefIsLocked())
            before.SetAW(before.GetAW() + need - have);
        a = b;
    }
}

// Each origin is the start plus the widths of all symbols before it: widths 5, 3 and 4 from 0 give
// 0, 5 and 8. The symbol is updated before its width is read, so that a changed record counts.
void TrecNvx4AttachBranchData::UpdateAllBasicSymbolsHorzPosFromAW(const TGPPointF& AStartPt)
{
    float x = AStartPt.X;
    for (const PNvx4Symbol& symbol : Buf_Basic) {
        symbol->Update(false);
        symbol->CalcInfo.Bounds_Self = Symbol_GetLayoutBoundsInfo(*symbol);
        symbol->SetPos(TGPPointF(x, AStartPt.Y));
        x += symbol->GetAW();
    }
}

void TrecNvx4AttachBranchData::LineInfoArray_Get_VertOffset_BasicSymbolTopAndBottom()
{
    // Both start at the baseline, so top is never below it and bottom never above it, and an empty
    // branch gives 0 for both. Y grows downwards: symbols spanning -4 to 1.5 and -6 to 0 give -6
    // and 1.5.
    float top = 0;
    float bottom = 0;
    for (const PNvx4Symbol& symbol : Buf_Basic) {
        const TGPRectF bounds = symbol->GetBounds();
        top = std::min(top, bounds.GetTop());
        bottom = std::max(bottom, bounds.GetBottom());
    }
    LineInfo.VertOffset_BasicSymbol_Top = top;
    LineInfo.VertOffset_BasicSymbol_Bottom = bottom;
}

void TrecNvx4AttachBranchData::LineInfoArray_Get_VertOffset_FirstLyricLine()
{
    const TrecNvx4DocOptions& options = GetDocOptions();
    // The gap counts from the baseline or from the lowest symbol bottom, depending on the option.
    // With a gap of 2 and a bottom of 1.5 the lyrics start at 2 or at 3.5, so the bottom must be
    // known by now.
    LineInfo.VertOffset_FirstLyricLine = DigitHeightCoefToValue(options.Param_VertSpacing.GapCoef_Score_Lyric);
    if (!options.bFirstLineLyricGapYIsRelToBaseline)
        LineInfo.VertOffset_FirstLyricLine += LineInfo.VertOffset_BasicSymbol_Bottom;
}

void TrecNvx4AttachBranchData::AdjustLyricsVertPos()
{
    // The offset is added to what is there, not set, so each call moves the lyrics further down;
    // one layout may call this once. Adding it also keeps the distances between verses.
    const float offsetY = LineInfo.VertOffset_FirstLyricLine;
    for (const PNvx4Symbol& symbol : Buf_Attach)
        if (symbol->IsLyric())
            symbol->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx.Y += offsetY;
    // The lyric bounds kept with the basic symbol move by the same amount; otherwise the line's
    // bounds, united from the basic symbols next, would miss where the lyrics are drawn.
    for (const PNvx4Symbol& symbol : Buf_Basic)
        if (symbol->WithLyric())
            symbol->BasicInfo().AttachmentsInfo.Bounds.Lyrics.MyOffsetY(offsetY);
}

void TrecNvx4AttachBranchData::LineInfoArray_GetBounds_SingleLine()
{
    LineInfo.Bounds.SetToDefault();
    for (const PNvx4Symbol& symbol : Buf_Basic) {
        // The totals were made at the start of the layout, before the lyrics moved, and have to be
        // made again. They are relative to the symbol, so a copy is shifted to its position and
        // the symbol's own stay as they are.
        symbol->Update_Bounds_Total(false);
        TrecNvx4CalcInfo_BoundsInfo bounds = symbol->CalcInfo.Bounds_Total;
        bounds.MyOffset(symbol->GetPos());
        LineInfo.Bounds.MyUnion(bounds, false, false);
    }
    LineInfo.BaselineY = 0;
}

// An attached symbol stands at its basic symbol's position plus its own offset: a source at X 12
// with an offset of -0.5 and -6 gives 11.5 and -6. The arcs made by CreateArcs are placed here as
// well.
void TrecNvx4AttachBranchData::UpdateAllAttachSymbolsPos()
{
    for (const PNvx4Symbol& symbol : Buf_Attach) {
        const TrecNvx4CalcInfo_WhenAsAttachSymbol& link = symbol->CalcInfo.InfoWhenAsAttachSymbol;
        const TGPPointF base = Basic_GetSymbolPos(link.SourceIndex);
        symbol->SetPos(TGPPointF(base.X + link.AttachPosxxx.X, base.Y + link.AttachPosxxx.Y));
    }
}

// ===========================================================================
// Drawn arcs
// ===========================================================================

void TrecNvx4AttachBranchData::CreateArcs()
{
    // In end order, so that every arc nested in another is drawn before it.
    for (TrecNvx4ArcInfoItem& arc : ArcInfoArray)
        _CreateAttachItemFromArcInfoItem(arc);
}

// Finds the arc's length from the positions of its two ends, the shape from the length, the height
// from the shape, and last the offset from the start symbol. A smaller Y is higher, so each
// std::min below can only lift the arc. Positions and the nested arcs must exist already.
void TrecNvx4AttachBranchData::_CalcArcBasicInfo(const TrecNvx4ArcInfoItem& AArcInfoItem, TNvx4SymbolArcShape& ArcShape,
                                                 TGPPointF& ArcOffset, float& ArcLength_Full) const
{
    const TrecNvx4DocOptions& options = GetDocOptions();
    const TrecNvx4DocOptionsParam_Arc& params = options.Param_Arc;
    const int32_t s = AArcInfoItem.BasicIndexRange.StartIndex;
    const int32_t e = AArcInfoItem.BasicIndexRange.GetEndIndex();
    const TNvx4Symbol& start = *Buf_Basic[s];
    const TNvx4Symbol& end = *Buf_Basic[e];

    // Two arcs meeting at a note share it: each keeps to its own side.
    const float dx = DigitWidthCoefToValue(0.1f);
    // With dx 0.2, a start note at 10 that also ends another arc gives a left end at 10.2; an end
    // note at 20 where no arc starts gives 20.2, and the length is 10.
    const float startOffsetX = start.CalcInfo.Arc.Contains(aptEnd) ? dx : -dx;
    const float endOffsetX = end.CalcInfo.Arc.Contains(aptStart) ? -dx : dx;
    constexpr float MinArcLength = 2.0f;
    // Ends that stand very close, or that the offsets push past each other, still give an arc of 2
    // mm.
    ArcLength_Full = std::max(MinArcLength, (end.GetPos().X + endOffsetX) - (start.GetPos().X + startOffsetX));
    const bool bOverMeasure = GetMeasureIndexFromBasicIndex(s) != GetMeasureIndexFromBasicIndex(e);
    ArcShape = params.GetArcShape(false, bOverMeasure, false, AArcInfoItem.WithTuplet(), ArcLength_Full);
    float height = 0;
    float thickness = 0;
    TNvx4SymbolArc::GetArcHeightAndThickness(
        ArcShape, ArcLength_Full,
        TrecNvx4NoteStyleIndex::Create(options.NoteMainStyle_Default, options.NoteSubStyle_Default), height, thickness);

    const float gap = DigitHeightCoefToValue(params.GapCoefY_Arc_Underlay);
    const float clearance = DigitHeightCoefToValue(0.25f);
    float startY = ArcEndTop(start) - gap;
    float endY = ArcEndTop(end) - gap;
    // The apex clears the symbols under the arc and the baseline.
    float highest = 0;
    for (int32_t i = s + 1; i < e; ++i)
        highest = std::min(highest, Buf_Basic[i]->GetArticulationsTop());
    // The apex lies one arc height above the ends, so the limit for the ends is the limit for the
    // apex plus the height. With a highest symbol top of -8, clearance 0.5 and height 3, the ends
    // may be no lower than -5.5, which puts the apex at -8.5.
    startY = std::min(startY, highest - clearance + height);
    // And the arcs nested inside it, drawn already.
    for (int32_t k : ArcInfoArray_WithinBasicIndexRange(AArcInfoItem.BasicIndexRange)) {
        const auto* inner = Symbol_As<TNvx4SymbolArc>(Attach_GetSymbol(ArcInfoArray[k].AttachIndex_Full));
        if (!inner)
            continue;
        const float innerY = inner->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx.Y;
        // The stored Y of an arc is that of its ends, so its top is one height further up. Here -6
        // with height 2 gives -8; with clearance 0.5, thickness 0.4 and an outer height of 3 the
        // outer ends are held to -5.7, and endY below also keeps them no lower than -6.
        const float innerTop = innerY - inner->SymbolRec.FArcHeight;
        startY = std::min(startY, innerTop - clearance - thickness / 2 + height);
        endY = std::min(endY, innerY);
    }
    // Each level of depth lifts the arc by one more step: depth 2 with a step of 0.4 means 0.8
    // higher.
    const float depthStep = DigitHeightCoefToValue(params.GapCoefY_Arcs);
    startY -= static_cast<float>(AArcInfoItem.Depth_Start) * depthStep;
    endY -= static_cast<float>(AArcInfoItem.Depth_End) * depthStep;
    // Both ends share one Y, the higher of the two, since the arc is drawn level. The extra offset
    // from the text comes on top, a positive one moving the arc down.
    float y = std::min(startY, endY);
    y += DigitHeightCoefToValue(AArcInfoItem.ABCInfo.ExtraVertOffsetCoef);
    ArcOffset = TGPPointF(startOffsetX, y);
}

// A branch has a single line, so the arc is made in one piece and never wraps. If either end lies
// outside the buffer, no symbol is made for it.
void TrecNvx4AttachBranchData::_CreateAttachItemFromArcInfoItem(TrecNvx4ArcInfoItem& AArcInfoItem)
{
    const int32_t s = AArcInfoItem.BasicIndexRange.StartIndex;
    const int32_t e = AArcInfoItem.BasicIndexRange.GetEndIndex();
    AArcInfoItem.bWrap = false;
    if (!Basic_CheckIndex(s) || !Basic_CheckIndex(e))
        return;
    TNvx4SymbolArcShape shape = assEllipseFill;
    TGPPointF offset;
    float length = 0;
    _CalcArcBasicInfo(AArcInfoItem, shape, offset, length);
    PNvx4Symbol arc = TNvx4SymbolArc::Create_Full(length, AArcInfoItem.ABCInfo, shape);
    arc->UpdateColorAndStyleToDefault();
    arc->Update(true);
    TrecNvx4AttachBufferItem item;
    item.Initialize2_Full(s, e);
    item.AttachOffset = offset;
    item.Symbol = std::move(arc);
    // The index is kept because _CalcArcBasicInfo of an enclosing arc finds this symbol through it
    // to read its height and Y.
    AArcInfoItem.AttachIndex_Full = Attach_AddItem(std::move(item));
}

// ===========================================================================
// Paths
// ===========================================================================

TNvx4SymbolPathes TrecNvx4AttachBranchData::GetPathes(TGPRectF& Bounds, bool bOnlyCalc)
{
    // The bounds come from the last layout, so LocateAllSymbols must have run. With bOnlyCalc the
    // caller gets these and no paths.
    Bounds = LineInfo.Bounds.Layout;
    TNvx4SymbolPathes result;
    if (bOnlyCalc)
        return result;
    for (const PNvx4Symbol& symbol : Buf_Basic)
        AddMovedPathes(result, symbol->GetSymbolPathes(), symbol->GetPos());
    // Beams meet and overlap where underlines join; the winding mode keeps those places filled.
    if (GetDocOptions().bAutoBeam)
        AddRectanglesAsFill(result, _UnderlineConnect_GetRectArray(LineInfo.BasicIndexRange), FillModeWinding);
    // A hidden attachment is left out here, while each basic symbol decides through its own paths
    // what it shows.
    for (const PNvx4Symbol& symbol : Buf_Attach)
        if (!symbol->GetHided())
            AddMovedPathes(result, symbol->GetSymbolPathes(), symbol->GetPos());
    AddRectanglesAsFill(result, _UnderlineConnect_GetRectArray_Lyrics(LineInfo.BasicIndexRange), FillModeAlternate);
    return result;
}

// ===========================================================================
// Connected underlines of notes and lyrics
// ===========================================================================

namespace {

// The branch's buffers as the underline joining reads them.
class TBranchUnderlineVoice final : public INvx4UnderlineVoice {
public:
    // Holds just a reference to the branch, so it must not outlive it. The calls below make it as
    // a temporary for a single call.
    explicit TBranchUnderlineVoice(const TrecNvx4AttachBranchData& AData) : FData(AData) {}
    TNvx4Symbol* UnderlineVoice_Basic(int32_t AIndex) const override { return FData.Basic_GetSymbol(AIndex); }
    TQkRange UnderlineVoice_LyricRange() const override { return FData.Lyric_GetAttachIndexRange(); }
    TNvx4SymbolLyric* UnderlineVoice_Lyric(int32_t AAttachIndex) const override
    {
        return Symbol_As<TNvx4SymbolLyric>(FData.Attach_GetSymbol(AAttachIndex));
    }
    int32_t UnderlineVoice_LyricNote(int32_t AAttachIndex) const override
    {
        return FData.Attach_GetBasicIndex(AAttachIndex);
    }
    int32_t UnderlineVoice_LyricVerse(int32_t AAttachIndex) const override
    {
        return FData.Lyric_GetVerseBufferIndexFromAttachIndex(AAttachIndex);
    }

private:
    const TrecNvx4AttachBranchData& FData;
};

// The update and the reading of the joined ranges both ask here, so that they split underlines at
// markers by the same rule.
bool MarkersBreakUnderlines() { return GetDocOptions().Param_Accomp.bAccompMarkerBreakUnderline; }

} // namespace

void TrecNvx4AttachBranchData::_UnderlineConnect_Update(const TQkRange& ARange)
{
    if (Basic_CheckIndex(ARange))
        UnderlineConnect_Update(TBranchUnderlineVoice(*this), ARange, MarkersBreakUnderlines());
}

std::vector<TQkRange> TrecNvx4AttachBranchData::_UnderlineConnect_GetInfoArray(const TQkRange& ARange) const
{
    if (!Basic_CheckIndex(ARange))
        return {};
    return UnderlineConnect_GetInfoArray(TBranchUnderlineVoice(*this), ARange, MarkersBreakUnderlines());
}

// The update comes first, so that the ranges read on the next line reflect the symbols as they are
// now. It changes the symbols, which is why this method is not const while the one for lyrics is.
std::vector<TGPRectF> TrecNvx4AttachBranchData::_UnderlineConnect_GetRectArray(const TQkRange& ARange)
{
    _UnderlineConnect_Update(ARange);
    return UnderlineConnect_GetRectArray_Notes(TBranchUnderlineVoice(*this), _UnderlineConnect_GetInfoArray(ARange));
}

std::vector<TGPRectF> TrecNvx4AttachBranchData::_UnderlineConnect_GetRectArray_Lyrics(const TQkRange& ARange) const
{
    if (!Basic_CheckIndex(ARange))
        return {};
    return UnderlineConnect_GetRectArray_Lyrics(TBranchUnderlineVoice(*this), ARange);
}
