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

#include <algorithm>
#include <array>

namespace {

constexpr float ValueEps = 0.01f;

// The top an arc stands above at one of its ends: the note's digits, or
// the marks stacked over them.
float ArcEndTop(const TNvx4Symbol& ASymbol)
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(&ASymbol);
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
        moved.APath = item.APath->Clone();
        TQkGDIPlusPath::PathTranslate(moved.APath, APos);
        AResult.push_back(std::move(moved));
    }
}

void AddRectanglesAsFill(TNvx4SymbolPathes& AResult, const std::vector<TGPRectF>& ARects, TGPFillMode AFillMode)
{
    if (ARects.empty())
        return;
    IGPGraphicsPath path = TGPGraphicsPath::Create(AFillMode);
    for (const TGPRectF& rect : ARects)
        path->AddRectangle(rect);
    SymbolPathes_AddFill(AResult, path);
}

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
    for (const PNvx4Symbol& symbol : Buf_Basic)
        symbol->Update_Bounds_Total(false);
    if (!bAutoAlign || AutoAlignInfo.IsEmpty())
        AutoSetAWCoef();
    else
        AutoSetAWCoefFromAutoAlignInfo();
    Lyric_CheckAllOcupy();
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
    for (int32_t i = 0; i < count; ++i) {
        const TrecNvx4SymbolControlOptions_AWCoef& entry = AutoAlignInfo.Symbols[i];
        TNvx4Symbol& symbol = *Buf_Basic[i];
        symbol.SetAWCoef(entry.AWCoef);
        // An entry without right-line spacing (its first value 0) leaves the
        // spacing the coefficient gave.
        if (auto* note = Symbol_As<TNvx4SymbolNote>(&symbol);
            note && note->WithRightline() && entry.RightLineSpacingCoefIsLocked()) {
            note->SymbolRec.MainNote.Options.RightLineSpacingCoefArray = entry.RightLineSpacingCoefArray;
            note->SetNeedUpdate(true);
        }
    }
}

void TrecNvx4AttachBranchData::Lyric_CheckAllOcupy()
{
    const TrecNvx4DocOptionsParam_Lyric& params = GetDocOptions().Param_Lyric;
    int32_t a = Lyric_FindBasicIndexWithLyric(0, true);
    while (a >= 0) {
        const int32_t b = Lyric_FindBasicIndexWithLyric(a + 1, true);
        if (b < 0)
            break;
        float gap = params.GapBetweenLyrics;
        if (HasEnglishLyric(*this, a) || HasEnglishLyric(*this, b))
            gap = std::max(gap, params.GapBetweenEnglishLyrics);
        const float need = gap + Buf_Basic[a]->GetLyricBounds().GetRight() - Buf_Basic[b]->GetLyricBounds().X;
        float have = 0;
        for (int32_t i = a; i < b; ++i)
            have += Buf_Basic[i]->GetAW();
        TNvx4Symbol& before = *Buf_Basic[b - 1];
        if (need - have > ValueEps && !before.GetAWCoefIsLocked())
            before.SetAW(before.GetAW() + need - have);
        a = b;
    }
}

void TrecNvx4AttachBranchData::UpdateAllBasicSymbolsHorzPosFromAW(const TGPPointF& AStartPt)
{
    float x = AStartPt.X;
    for (const PNvx4Symbol& symbol : Buf_Basic) {
        symbol->Update(false);
        symbol->CalcInfo.Bounds_Self.Black = symbol->GetBlackBox();
        symbol->CalcInfo.Bounds_Self.Layout = symbol->GetBounds();
        symbol->SetPos(TGPPointF(x, AStartPt.Y));
        x += symbol->GetAW();
    }
}

void TrecNvx4AttachBranchData::LineInfoArray_Get_VertOffset_BasicSymbolTopAndBottom()
{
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
    LineInfo.VertOffset_FirstLyricLine = DigitHeightCoefToValue(options.Param_VertSpacing.GapCoef_Score_Lyric);
    if (!options.bFirstLineLyricGapYIsRelToBaseline)
        LineInfo.VertOffset_FirstLyricLine += LineInfo.VertOffset_BasicSymbol_Bottom;
}

void TrecNvx4AttachBranchData::AdjustLyricsVertPos()
{
    const float offsetY = LineInfo.VertOffset_FirstLyricLine;
    for (const PNvx4Symbol& symbol : Buf_Attach)
        if (symbol->IsLyric())
            symbol->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx.Y += offsetY;
    for (const PNvx4Symbol& symbol : Buf_Basic)
        if (symbol->WithLyric())
            symbol->BasicInfo().AttachmentsInfo.Bounds.Lyrics.MyOffsetY(offsetY);
}

void TrecNvx4AttachBranchData::LineInfoArray_GetBounds_SingleLine()
{
    LineInfo.Bounds.SetToDefault();
    for (const PNvx4Symbol& symbol : Buf_Basic) {
        symbol->Update_Bounds_Total(false);
        TrecNvx4CalcInfo_BoundsInfo bounds = symbol->CalcInfo.Bounds_Total;
        bounds.MyOffset(symbol->GetPos());
        LineInfo.Bounds.MyUnion(bounds, false, false);
    }
    LineInfo.BaselineY = 0;
}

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
    const float startOffsetX = start.CalcInfo.Arc.Contains(aptEnd) ? dx : -dx;
    const float endOffsetX = end.CalcInfo.Arc.Contains(aptStart) ? -dx : dx;
    constexpr float MinArcLength = 2.0f;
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
    startY = std::min(startY, highest - clearance + height);
    // And the arcs nested inside it, drawn already.
    for (int32_t k : ArcInfoArray_WithinBasicIndexRange(AArcInfoItem.BasicIndexRange)) {
        const auto* inner = Symbol_As<TNvx4SymbolArc>(Attach_GetSymbol(ArcInfoArray[k].AttachIndex_Full));
        if (!inner)
            continue;
        const float innerY = inner->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx.Y;
        const float innerTop = innerY - inner->SymbolRec.FArcHeight;
        startY = std::min(startY, innerTop - clearance - thickness / 2 + height);
        endY = std::min(endY, innerY);
    }
    const float depthStep = DigitHeightCoefToValue(params.GapCoefY_Arcs);
    startY -= static_cast<float>(AArcInfoItem.Depth_Start) * depthStep;
    endY -= static_cast<float>(AArcInfoItem.Depth_End) * depthStep;
    float y = std::min(startY, endY);
    y += DigitHeightCoefToValue(AArcInfoItem.ABCInfo.ExtraVertOffsetCoef);
    ArcOffset = TGPPointF(startOffsetX, y);
}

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
    AArcInfoItem.AttachIndex_Full = Attach_AddItem(std::move(item));
}

// ===========================================================================
// Paths
// ===========================================================================

TNvx4SymbolPathes TrecNvx4AttachBranchData::GetPathes(TGPRectF& Bounds, bool bOnlyCalc)
{
    Bounds = LineInfo.Bounds.Layout;
    TNvx4SymbolPathes result;
    if (bOnlyCalc)
        return result;
    for (const PNvx4Symbol& symbol : Buf_Basic)
        AddMovedPathes(result, symbol->GetSymbolPathes(), symbol->GetPos());
    if (GetDocOptions().bAutoBeam)
        AddRectanglesAsFill(result, _UnderlineConnect_GetRectArray(LineInfo.BasicIndexRange), FillModeWinding);
    for (const PNvx4Symbol& symbol : Buf_Attach)
        if (!symbol->GetHided())
            AddMovedPathes(result, symbol->GetSymbolPathes(), symbol->GetPos());
    AddRectanglesAsFill(result, _UnderlineConnect_GetRectArray_Lyrics(LineInfo.BasicIndexRange), FillModeAlternate);
    return result;
}

// ===========================================================================
// Connected underlines of notes
// ===========================================================================

int32_t TrecNvx4AttachBranchData::_UnderlineConnect_NextIndex(int32_t ABasicIndex, const TQkRange& ARange) const
{
    const bool bMarkerBreaks = GetDocOptions().Param_Accomp.bAccompMarkerBreakUnderline;
    int32_t next = ABasicIndex + 1;
    while (!bMarkerBreaks && ARange.Include(next) && Buf_Basic[next]->IsAccompMarker())
        ++next;
    return ARange.Include(next) ? next : -1;
}

void TrecNvx4AttachBranchData::_UnderlineConnect_Update(const TQkRange& ARange)
{
    if (!Basic_CheckIndex(ARange))
        return;
    for (int32_t i = ARange.StartIndex; i <= ARange.GetEndIndex(); ++i) {
        auto* note = Symbol_As<TNvx4SymbolNote>(Buf_Basic[i].get());
        if (!note)
            continue;
        switch (note->GetUnderlineConnectType()) {
        case ulctAlwaysConnect:
            note->SetUnderlineConnectStatus(true);
            continue;
        case ulctAlwaysUnconnect:
            note->SetUnderlineConnectStatus(false);
            continue;
        default:
            break;
        }
        note->SetUnderlineConnectStatus(false);
        if (!note->WithUnderline() || SymbolHideLevel_HidesNote(note->GetHideLevel()) ||
            note->CalcInfo.DV.bAtFullBeat_After)
            continue;
        const auto* next = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(_UnderlineConnect_NextIndex(i, ARange)));
        if (next && next->WithUnderline() && !SymbolHideLevel_HidesNote(next->GetHideLevel()))
            note->SetUnderlineConnectStatus(true);
    }
}

std::vector<std::vector<int32_t>> TrecNvx4AttachBranchData::_UnderlineConnect_GetInfoArray(const TQkRange& ARange) const
{
    std::vector<std::vector<int32_t>> runs;
    if (!Basic_CheckIndex(ARange))
        return runs;
    auto connected = [this](int32_t AIndex) {
        const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(AIndex));
        return note && note->GetUnderlineConnectStatus();
    };
    int32_t i = ARange.StartIndex;
    while (i <= ARange.GetEndIndex()) {
        const TNvx4Symbol& symbol = *Buf_Basic[i];
        if (!symbol.IsNote() || !symbol.WithUnderline() || symbol.GetHided()) {
            ++i;
            continue;
        }
        // The run goes on over connected notes; the first symbol that is not
        // one ends it, and belongs to it when it is a note.
        std::vector<int32_t>& run = runs.emplace_back(1, i);
        int32_t last = i;
        while (connected(last)) {
            const int32_t next = _UnderlineConnect_NextIndex(last, ARange);
            if (next < 0 || !Buf_Basic[next]->IsNote())
                break;
            run.push_back(next);
            last = next;
        }
        i = last + 1;
    }
    return runs;
}

std::vector<TGPRectF> TrecNvx4AttachBranchData::_UnderlineConnect_GetRectArray(const TQkRange& ARange)
{
    _UnderlineConnect_Update(ARange);
    std::vector<TGPRectF> rects;
    for (const std::vector<int32_t>& run : _UnderlineConnect_GetInfoArray(ARange)) {
        std::vector<const TNvx4SymbolNote*> notes;
        for (int32_t index : run)
            notes.push_back(Symbol_As<TNvx4SymbolNote>(Buf_Basic[index].get()));
        SymbolNote_AddUnderlineBarsOfRun(notes, rects);
    }
    return rects;
}

// ===========================================================================
// Connected melisma lines of lyrics
// ===========================================================================

std::vector<TGPRectF> TrecNvx4AttachBranchData::_UnderlineConnect_GetRectArray_Lyrics(const TQkRange& ARange) const
{
    std::vector<TGPRectF> rects;
    const TQkRange lyrics = Lyric_GetAttachIndexRange();
    if (!lyrics.IsValid() || !Basic_CheckIndex(ARange))
        return rects;
    auto lyricAt = [this](int32_t AAttachIndex) { return Symbol_As<TNvx4SymbolLyric>(Attach_GetSymbol(AAttachIndex)); };

    // One chain: the segments of its lyrics counted across it, each level's
    // segments joined where their characters follow each other.
    auto emitChain = [&](const std::vector<int32_t>& AChain) {
        if (AChain.empty())
            return;
        TNvx4LyricUnderlineConnectRangeInfoArray joined;
        std::vector<int32_t> lastOfLevel;
        int32_t charOffset = 0;
        for (int32_t a : AChain) {
            const TNvx4SymbolLyric& lyric = *lyricAt(a);
            for (TrecNvx4LyricUnderlineConnectRangeInfoItem segment :
                 TNvx4SymbolLyric::Underline_GeConnectRangeInfoArray(&lyric.SymbolRec)) {
                segment.CharIndexRange.StartIndex += charOffset;
                segment.X_Left += lyric.GetPos().X;
                segment.X_Right += lyric.GetPos().X;
                const size_t level = static_cast<size_t>(std::max(segment.Deepth, 0));
                if (lastOfLevel.size() <= level)
                    lastOfLevel.resize(level + 1, -1);
                const int32_t previous = lastOfLevel[level];
                if (previous >= 0 &&
                    joined[previous].CharIndexRange.GetEndIndex() + 1 == segment.CharIndexRange.StartIndex) {
                    joined[previous].CharIndexRange.SetEndIndex(segment.CharIndexRange.GetEndIndex());
                    joined[previous].X_Right = segment.X_Right;
                    continue;
                }
                lastOfLevel[level] = static_cast<int32_t>(joined.size());
                joined.push_back(segment);
            }
            charOffset += lyric.SymbolRec.GetLyricTextCharCount();
        }
        const TNvx4SymbolLyric& first = *lyricAt(AChain.front());
        float top = 0;
        float height = 0;
        float gap = 0;
        TNvx4SymbolLyric::Underline_GetCommonParams(&first.SymbolRec, top, height, gap);
        for (const TGPRectF& rect :
             TNvx4SymbolLyric::Underline_GetRectArray2(joined, top + first.GetPos().Y, height, gap))
            rects.push_back(rect);
    };

    std::vector<int32_t> chain;
    int32_t chainVerse = -1;
    auto closeChain = [&]() {
        emitChain(chain);
        chain.clear();
    };
    for (int32_t a = lyrics.StartIndex; a <= lyrics.GetEndIndex(); ++a) {
        const TNvx4SymbolLyric* lyric = lyricAt(a);
        const int32_t noteIndex = Attach_GetBasicIndex(a);
        const TrecNvx4SymbolLyric* rec = &lyric->SymbolRec;
        const int32_t verse = Lyric_GetVerseBufferIndexFromAttachIndex(a);
        if (!ARange.Include(noteIndex) || !rec->IsWithUnderline()) {
            closeChain();
            continue;
        }
        // A lyric of another verse, or one whose first character has no
        // line, starts a chain of its own.
        if (verse != chainVerse || !TNvx4SymbolLyric::Underline_FirstCharIsWithUnderline(rec))
            closeChain();
        chain.push_back(a);
        chainVerse = verse;
        const TNvx4Symbol& note = *Buf_Basic[noteIndex];
        const TNvx4Symbol* nextNote = a < lyrics.GetEndIndex() ? Attach_GetBasicSymbol(a + 1) : nullptr;
        const bool bEndsHere = !TNvx4SymbolLyric::Underline_LastCharIsWithUnderline(rec) ||
                               note.CalcInfo.DV.bAtFullBeat_After ||
                               (nextNote && nextNote->CalcInfo.DV.bAtFullBeat_Before) ||
                               TNvx4SymbolLyric::Underline_GetTotalDuration(rec) < note.GetDV() - ValueEps;
        if (bEndsHere)
            closeChain();
    }
    closeChain();
    return rects;
}
