// The conducting figures of a range; see the header.

#include "Nvx4.Buffer.BeatDrawingPlanner.h"

#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <cmath>

namespace {

// The length of one unit in sixteenths; 0 for one unit per note.
int32_t UnitLength_16th(TBeatDrawingDivideType ADivide, const TrecBeatDrawingData& AData)
{
    switch (ADivide) {
    case bddtByNote: return 0;
    // The floor of 1 keeps a very short beat from giving 0, which the caller reads as one unit per
    // note.
    case bddtByHalfBeat: return std::max(AData.GetHalfBeatDV_16th(), 1);
    case bddtByOneBeat: return std::max(AData.GetBeatDV_16th(), 1);
    // The whole measure is FenZi beats long: a beat of 4 sixteenths with FenZi 3 gives 12, so
    // starts 0 to 11 share one unit.
    default: return std::max(AData.GetBeatDV_16th() * AData.Meter.FenZi, 1);
    }
}

int32_t QuartersTo16th(float AQuarters) { return static_cast<int32_t>(std::lround(AQuarters * 4.0f)); }

// The page distance from a unit's first note to the next unit's; the first
// note's width when the next unit is on another line or page, or absent.
float UnitWidth(const TNvx4SimpleBuffer& AModel, int32_t AFirst, int32_t ANext)
{
    const TrecNvx4PagePos first = AModel.Basic_GetPagePos(AFirst);
    if (AModel.Basic_CheckIndex(ANext) &&
        AModel.GetLineIndexFromBasicIndex(ANext) == AModel.GetLineIndexFromBasicIndex(AFirst)) {
        const TrecNvx4PagePos next = AModel.Basic_GetPagePos(ANext);
        // A next note that is not further right would give a zero or negative width, so that case
        // falls through to the first note's own width.
        if (next.PageIndex == first.PageIndex && next.PosAtPage.X > first.PosAtPage.X)
            return next.PosAtPage.X - first.PosAtPage.X;
    }
    const TNvx4Symbol* symbol = AModel.Basic_GetSymbol(AFirst);
    return symbol ? symbol->GetBoundsWithPos().Width : 0;
}

// The attachments item of one figure on its first note. A text stands
// centred on its note: the figure moves right by half its width so that it
// starts at the note's centre, or at the note's left edge when it is
// centred over the notes it covers.
TrecNvx4SectionItem_Attachments FigureItem(const TNvx4SimpleBuffer& AModel, const TrecBeatDrawingData& AData,
                                           const TrecBeatDrawingOperationInfo& AInfo, int32_t AFirst)
{
    const TNvx4Symbol* note = AModel.Basic_GetSymbol(AFirst);
    const float noteWidth = note ? note->GetBoundsWithPos().Width : 0;
    // With a figure 20 wide and a note 4 wide the offset is 10, or 8 when bCenterAlign is set.
    const float offsetX = AData.GetTotalWidth_mm() / 2 - (AInfo.bCenterAlign ? noteWidth / 2 : 0);
    // Half the height is added because the offset places the figure's middle: gap 2 and height 6
    // give -5, which leaves the gap free under its lower edge.
    const float offsetY = -(AInfo.GapY_mm + AData.Height_mm / 2);
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForText();
    item.Header.HorzLocation = AModel.GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(AFirst);
    item.Header.OffsetCoef = PointToDigitSizeCoef(TGPPointF(offsetX, offsetY));
    item.Text.SetABCTextFromEscapedText(ABC_GetText_BeatDrawing(AData));
    item.Text.FontUsage = fuAttachText1;
    item.Text.Ocupy = AInfo.bOcupy ? TNvx4AttachmentsOcupyTypes{atotUp} : TNvx4AttachmentsOcupyTypes{};
    item.Text.bAutoColor = false;
    item.Text.Color = AInfo.Color;
    return item;
}

} // namespace

// A note opens a unit when its measure or its key differs from those of the last note kept;
// otherwise its duration joins the unit at the back. With beats of 4 sixteenths, notes starting at
// 0, 2 and 4 get the keys 0, 0 and 1, hence two units. A note belongs wholly to the unit it starts
// in, even when it sounds past that unit's end.
std::vector<TrecBeatDrawingUnit> SimpleBuffer_GetBeatDrawingUnits(const TNvx4SimpleBuffer& AModel,
                                                                  const TQkRange& ABasicIndexRange,
                                                                  TBeatDrawingDivideType ADivide)
{
    std::vector<TrecBeatDrawingUnit> units;
    int32_t lastKey = -1;
    int32_t lastMeasure = -1;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        const TNvx4Symbol* symbol = AModel.Basic_GetSymbol(i);
        const int32_t duration = QuartersTo16th(AModel.Basic_GetDV(i));
        // A skipped symbol leaves lastKey and lastMeasure as they are, so a hidden note between
        // two shown ones does not split their unit.
        if (!symbol || symbol->GetSymbolType() != sbstNote || duration <= 0 || AModel.Basic_IsHided(i))
            continue;
        const int32_t measure = AModel.GetMeasureIndexFromBasicIndex(i);
        TrecBeatDrawingData shape;
        shape.Meter = AModel.Measure_GetFinalMeter(measure);
        if (shape.Meter.FenZi <= 0 || shape.Meter.FenMu <= 0)
            continue; // a free meter has no beats to draw
        // Counted from the start of the measure, not of the range, so a range that begins inside a
        // beat still breaks at the real beat borders.
        const int32_t start = QuartersTo16th(AModel.Basic_GetDVSumWithinMeasure_Before(i));
        const int32_t unit = UnitLength_16th(ADivide, shape);
        const int32_t key = unit > 0 ? start / unit : i;
        // The measure is compared too, because the keys start again from 0 in each one.
        if (units.empty() || measure != lastMeasure || key != lastKey) {
            // The first note's own start, not the unit's border: a range entered at sixteenth 2 of
            // a four-sixteenth beat stores 2.
            shape.StartBeatPos_16th = start;
            // True is only the starting value for the test below; the first note that is not a
            // rest turns it false for good.
            shape.bDashed = true;
            units.push_back({shape, i});
        }
        TrecBeatDrawingData& current = units.back().Data;
        current.DurationArray_16th.push_back(std::min(duration, 99));
        current.bDashed = current.bDashed && static_cast<const TNvx4SymbolNote*>(symbol)->IsRest();
        lastKey = key;
        lastMeasure = measure;
    }
    return units;
}

bool SimpleBuffer_CanAddBeatDrawing_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                          const TrecBeatDrawingOperationInfo& AInfo, bool bOnlyRemove,
                                          TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    // Emptied before the range is checked, so a refused range also leaves no old items with the
    // caller.
    TextReplaceItems.clear();
    if (!AModel.Basic_CheckIndex(ABasicIndexRange))
        return false;
    AModel.PlanRemoveAttachments_Range(ABasicIndexRange, [&AModel](int32_t AAttach) {
        TrecBeatDrawingData data;
        return AModel.Attach_IsAttachText_BeatDrawing(AAttach, data);
    }, TextReplaceItems);
    if (bOnlyRemove)
        return !TextReplaceItems.empty();
    const std::vector<TrecBeatDrawingUnit> units = SimpleBuffer_GetBeatDrawingUnits(AModel, ABasicIndexRange,
                                                                                    AInfo.DivideType);
    QStringList added;
    for (size_t u = 0; u < units.size(); ++u) {
        TrecBeatDrawingData data = units[u].Data;
        data.Height_mm = AInfo.Height_mm;
        data.bDashed = data.bDashed && AInfo.bUseDashedStyleForRest;
        if (data.IsThreeBeat())
            data.CheckDurationArray_ForThreeBeat();
        if (!data.IsValid())
            continue;
        // The following unit sets the width even if it is itself dropped later as invalid.
        const int32_t next = u + 1 < units.size() ? units[u + 1].First : -1;
        const float width = UnitWidth(AModel, units[u].First, next);
        // Must come before FigureItem, which reads the total width for its offset; a width of 0
        // leaves the figure's length as it was.
        if (width > 0)
            data.AdjustLength(width);
        TrecNvx4SectionItem_Attachments item = FigureItem(AModel, data, AInfo, units[u].First);
        if (item.Header.HorzLocation.IsValid())
            added << item.ToABCText();
    }
    // Added to the list that already holds the removals, so a range that yields no figure still
    // answers true when old ones go.
    AModel.PlanAppendAttachments(added, TextReplaceItems);
    return !TextReplaceItems.empty();
}
