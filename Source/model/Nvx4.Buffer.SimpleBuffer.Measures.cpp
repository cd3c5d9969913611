// Durations, measures and songs: the duration of every basic symbol, its
// place in its measure and its full beats, the measures and songs of the
// voice, the meter in force, the accompaniment passages, and the play data
// of each song. The passes without a body here are filled by the play-data
// work; their place in the build is fixed.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Math.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Prefetch.h"

#include <algorithm>
#include <limits>

namespace {

// Beats, durations and positions agree within this many quarters.
constexpr float BeatEps = 0.01f;

// The duration of a note as written, without its tuplet.
float PlainDV(const TNvx4Symbol& ANote) { return Duration_GetDV(ANote.GetDuration()); }

int32_t UnderlineCount(const TNvx4Symbol& ANote)
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(&ANote);
    return note ? note->GetUnderlineCount() : 0;
}

// The meter of a pass that starts from AMeter: 4/4 when it is invalid.
TrecNvx4Meter ValidOr44(const TrecNvx4Meter& AMeter)
{
    return AMeter.IsValid() ? AMeter : TrecNvx4Meter::Create(4, 4);
}

// The symbol's duration ADuration, its place in its measure after ASum,
// which moves past it, and its full-beat flags by AMeter: written, nothing
// of ADV read.
void PlaceInMeasure(TrecNvx4CalcInfo_DV& ADV, float ADuration, float& ASum, const TrecNvx4Meter& AMeter)
{
    const float before = ASum;
    ASum += ADuration;
    ADV.DV = ADuration;
    ADV.DVSumWithinMeasure_Before = before;
    ADV.DVSumWithinMeasure_After = ASum;
    ADV.bAtFullBeat_Before = TNvx4SimpleBuffer::_IsAtFullBeatPos(AMeter, before);
    ADV.bAtFullBeat_After = TNvx4SimpleBuffer::_IsAtFullBeatPos(AMeter, ASum);
}

// The same for a symbol that has its duration.
void PlaceInMeasure(TrecNvx4CalcInfo_DV& ADV, float& ASum, const TrecNvx4Meter& AMeter)
{
    PlaceInMeasure(ADV, ADV.DV, ASum, AMeter);
}

// A tuplet of the voice as the duration pass collects it.
struct TTupletDV {
    TQkRange Range;
    int32_t TupletNumber = 0;
    // The written total length in units of the shortest note; 0 for none.
    int32_t Duration = 0;
    // The notes' plain length in units of the shortest note.
    int32_t UnitCount = 0;
};

} // namespace

// ===========================================================================
// Durations
// ===========================================================================

bool TNvx4SimpleBuffer::_IsAtFullBeatPos(const TrecNvx4Meter& AMeter, float ABeatPos)
{
    return ABeatPos >= 0 && IsMultipleOfEps(BeatEps, AMeter.GetDurationForDVGroup(), ABeatPos);
}

TNvx4UCDV TNvx4SimpleBuffer::GetUCDV(int32_t ABasicIndex) const
{
    const int32_t measure = GetMeasureIndexFromBasicIndex(ABasicIndex);
    return measure < 0 ? dvgiuc4th : FLayout.MeasureInfoArray[measure].Meter_Final.GetUCDV();
}

// Needs: the arcs of the voice (tuplets). Writes: CalcInfo.DV.DV of every
// symbol (Basic_GetDVs): a tuplet's notes share its written length, or take
// the tuplet table's value under 4/4; every other note its plain duration;
// the other kinds 0. The build writes the same values in its duration walk
// (Basic_UpdateArcPassesDVsAndMeasures).
void TNvx4SimpleBuffer::Basic_UpdateDV()
{
    const std::vector<float> dvs = Basic_GetDVs();
    for (int32_t i = 0; i < Basic_GetCount(); ++i)
        FStore.BasicBuffer[i]->CalcInfo.DV.DV = dvs[i];
}

std::vector<float> TNvx4SimpleBuffer::Basic_GetDVs() const
{
    std::vector<float> dvs(static_cast<size_t>(Basic_GetCount()), 0.0f);
    for (const TTupletNoteDV& note : GetTupletNoteDVs())
        dvs[note.BasicIndex] = note.DV;
    for (size_t i = 0; i < dvs.size(); ++i)
        if (dvs[i] == 0)
            dvs[i] = FStore.BasicPlainDVs[i];
    return dvs;
}

// The notes of the tuplets: a tuplet arc that covers no note of the voice is
// passed over, so the tuplets after it still get their values.
std::vector<TNvx4SimpleBuffer::TTupletNoteDV> TNvx4SimpleBuffer::GetTupletNoteDVs() const
{
    std::vector<TTupletDV> tuplets;
    for (const TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray) {
        if (!arc.WithTuplet() || !Basic_CheckIndex(arc.BasicIndexRange))
            continue;
        float sum = 0;
        float shortest = std::numeric_limits<float>::max();
        for (int32_t i = arc.BasicIndexRange.StartIndex; i <= arc.BasicIndexRange.GetEndIndex(); ++i) {
            const TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
            if (!symbol.IsNote())
                continue;
            sum += PlainDV(symbol);
            shortest = std::min(shortest, PlainDV(symbol));
        }
        if (sum <= 0)
            continue;
        tuplets.push_back({arc.BasicIndexRange, arc.ABCInfo.TupletNumber, arc.ABCInfo.Duration,
                           static_cast<int32_t>(Round(sum / shortest))});
    }
    std::vector<TTupletNoteDV> notes;
    for (const TTupletDV& tuplet : tuplets) {
        for (int32_t i = tuplet.Range.StartIndex; i <= tuplet.Range.GetEndIndex(); ++i) {
            const TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
            if (!symbol.IsNote())
                continue;
            notes.push_back(
                {i, tuplet.Duration > 0
                        ? PlainDV(symbol) * static_cast<float>(tuplet.Duration) / static_cast<float>(tuplet.UnitCount)
                        : Tuplet_GetNoteDV(tuplet.TupletNumber, UnderlineCount(symbol), TrecNvx4Meter::Create(4, 4))});
        }
    }
    return notes;
}

// ===========================================================================
// Measures
// ===========================================================================

namespace {

// MeasureInfoArray as a walk over the symbols makes it. A barline with
// content closes its measure; one without opens the next; a return belongs
// to no measure.
class TMeasureWalk {
public:
    TMeasureWalk(std::vector<TrecNvx4MeasureInfoItem>& AMeasures, const TrecNvx4Meter& AMeter)
        : Measures(AMeasures), Meter(AMeter), Step(AMeter.GetDurationForDVGroup())
    {
        Measures.clear();
        Item.SetToDefault();
    }

    // The symbol's duration, its place in its measure and its full-beat
    // flags by the written meter.
    void Place(TrecNvx4CalcInfo_DV& ADV, float ADuration) { PlaceInMeasure(ADV, ADuration, DVSum, Meter); }
    // AOwnMeter gives the meter a meter or text symbol writes.
    template <class TOwnMeter>
    void Take(int32_t AIndex, TNvx4SymbolType AType, bool bLast, TOwnMeter AOwnMeter)
    {
        switch (AType) {
        case sbstBarline:
            if (bContent) {
                Close(AIndex);
                Start = AIndex + 1;
                bOneStep = true;
            } else {
                bContent = true;
            }
            break;
        case sbstReturn:
            if (bContent)
                Close(AIndex - 1);
            Start = AIndex + 1;
            bOneStep = true;
            break;
        case sbstMeter:
        case sbstText:
            TakeMeter(AOwnMeter());
            bContent = true;
            break;
        default:
            bContent = true;
            break;
        }
        if (bLast && bContent && AType != sbstReturn)
            Close(AIndex);
    }

private:
    void TakeMeter(const TrecNvx5MeterAndKeyAndTempo& AOwn)
    {
        if (!AOwn.MeterIsValid())
            return;
        Meter = AOwn.Meter;
        bOneStep = bOneStep && Meter.GetDurationForDVGroup() == Step;
        Step = Meter.GetDurationForDVGroup();
    }
    void Close(int32_t ALast)
    {
        Item.BasicIndexRange = TQkRange::Create2(Start, ALast);
        Item.Meterrr = Meter;
        Item.DVSum = DVSum;
        Item.FullBeatStep = bOneStep ? Step : 0;
        Measures.push_back(Item);
        DVSum = 0;
        bContent = false;
    }

    std::vector<TrecNvx4MeasureInfoItem>& Measures;
    TrecNvx4MeasureInfoItem Item;
    TrecNvx4Meter Meter;
    float Step;
    // Whether the flags of the symbols from Start on were all found by Step.
    bool bOneStep = true;
    float DVSum = 0;
    bool bContent = false;
    int32_t Start = 0;
};

} // namespace

// Needs: the arcs of the voice (with the tuplets). Writes BasicArcPasses
// (GetArcPasses) and each symbol's copy, CalcInfo.Arc; each symbol's
// duration (Basic_GetDVs); and MeasureInfoArray (range, written meter,
// duration sum and full-beat step of each measure) with each symbol's place
// in its measure and its full-beat flags by the written meter. Durations,
// kinds and arc facts come from arrays; of a symbol the walk only writes
// these fields, which share a cache line, and reads nothing but the meter of
// a meter or text symbol.
void TNvx4SimpleBuffer::Basic_UpdateArcPassesDVsAndMeasures()
{
    FLayout.BasicArcPasses = GetArcPasses();
    const std::vector<TrecNvx4CalcInfo_Arc>& passes = FLayout.BasicArcPasses;
    const std::vector<float> dvs = Basic_GetDVs();
    TMeasureWalk measures(FLayout.MeasureInfoArray, ValidOr44(GetFirstMeterFromTitleBlock()));
    Symbols_Walk(FStore.BasicBuffer, 0, FStore.BasicBuffer.size(), sptDurationFacts, [&](std::size_t AIndex) {
        const auto i = static_cast<int32_t>(AIndex);
        TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
        TrecNvx4SymbolCalcInfo& info = symbol.CalcInfo;
        info.Arc = passes[i];
        measures.Place(info.DV, dvs[i]);
        measures.Take(i, Basic_GetSymbolType(i), i == Basic_GetLast(),
                      [&symbol] { return Basic_GetOwnMeterAndKeyAndTempo(symbol); });
    });
}

void TNvx4SimpleBuffer::Measure_UpdateDVSum(int32_t AMeasureIndex, const TrecNvx4Meter& AMeter)
{
    TrecNvx4MeasureInfoItem& measure = FLayout.MeasureInfoArray[AMeasureIndex];
    float sum = 0;
    for (int32_t i = measure.BasicIndexRange.StartIndex; i <= measure.BasicIndexRange.GetEndIndex(); ++i)
        PlaceInMeasure(FStore.BasicBuffer[i]->CalcInfo.DV, sum, AMeter);
    measure.DVSum = sum;
    measure.FullBeatStep = AMeter.GetDurationForDVGroup();
}

// ===========================================================================
// Songs
// ===========================================================================

// Needs: the basic symbols and the store's returns. Writes:
// SectionInfoArray, each song from its first symbol to the first return
// that starts a new song (inclusive) or to the last symbol.
void TNvx4SimpleBuffer::SectionInfo_Update_BasicIndexRange()
{
    FLayout.SectionInfoArray.clear();
    if (Basic_IsEmpty())
        return;
    int32_t start = 0;
    const auto addSong = [&](int32_t ALast) {
        TrecNvx4SectionInfoItem item;
        item.SetToDefault();
        item.BasicIndexRange = TQkRange::Create2(start, ALast);
        FLayout.SectionInfoArray.push_back(item);
        start = ALast + 1;
    };
    for (const TrecNvx4SimpleBufferStore::TrecBasicReturn& r : FStore.BasicReturns)
        if (r.Options.bNewSection && r.BasicIndex < Basic_GetLast())
            addSong(r.BasicIndex);
    addSong(Basic_GetLast());
}

// Needs: the songs' basic ranges and the measures. Writes: each song's measure range.
void TNvx4SimpleBuffer::SectionInfo_Update_MeasureIndexRange()
{
    for (TrecNvx4SectionInfoItem& song : FLayout.SectionInfoArray)
        song.MeasureIndexRange = GetMeasureRangeFromBasicIndexRange(song.BasicIndexRange);
}

// Needs: the lines. Writes: each song's line range.
void TNvx4SimpleBuffer::SectionInfo_Update_LineIndexRange()
{
    for (TrecNvx4SectionInfoItem& song : FLayout.SectionInfoArray)
        song.LineIndexRange = GetLineRangeFromBasicIndexRange(song.BasicIndexRange);
}

// Needs: the systems. Writes: each song's system line and system measure ranges.
void TNvx4SimpleBuffer::SectionInfo_Update_SystemRange()
{
    for (TrecNvx4SectionInfoItem& song : FLayout.SectionInfoArray) {
        song.SystemLineIndexRange = System_GetSystemLineRangeFromLineIndexRange(song.LineIndexRange);
        song.SystemMeasureIndexRange = System_GetSystemMeasureRangeFromMeasureRange(song.MeasureIndexRange);
    }
}

// Needs: the title block. Writes: each song's starting meter, key and
// tempo: the first song starts with the title block's, every later one with
// the defaults (4/4, the default key, 120).
void TNvx4SimpleBuffer::SectionInfo_Update_InitMeterAndKeyAndTempo_FromTitleBlock()
{
    for (size_t k = 0; k < FLayout.SectionInfoArray.size(); ++k)
        FLayout.SectionInfoArray[k].InitMeterAndKeyAndTempo_FromTitleBlock = Song_GetInitMeterAndKeyAndTempo(k == 0);
}

TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::Song_GetInitMeterAndKeyAndTempo(bool bFirstSong) const
{
    TrecNvx5MeterAndKeyAndTempo value;
    value.SetToInvalid();
    if (bFirstSong && FLayout.bWithTitleBlock)
        value = GetMeterAndKeyAndTempo_FromTitleBlock();
    value.Check();
    return value;
}

// ===========================================================================
// Accompaniment passages
// ===========================================================================

// Needs: the songs and the accompaniment markers. Writes:
// AccompMarkerRangeArray, each from a start marker (the last of several)
// to the next end marker of its song, and the sub style of the symbols inside.
void TNvx4SimpleBuffer::GetAccompMarkerRangeArray()
{
    FLayout.AccompMarkerRangeArray.clear();
    for (const TrecNvx4SectionInfoItem& song : FLayout.SectionInfoArray) {
        if (!Basic_CheckIndex(song.BasicIndexRange))
            continue;
        int32_t start = -1;
        for (int32_t i = song.BasicIndexRange.StartIndex; i <= song.BasicIndexRange.GetEndIndex(); ++i) {
            if (Basic_IsAccompMarker_Start(i)) {
                start = i;
            } else if (Basic_IsAccompMarker_End(i) && start >= 0) {
                FLayout.AccompMarkerRangeArray.push_back(TQkRange::Create2(start, i));
                start = -1;
            }
        }
    }
    for (const TQkRange& range : FLayout.AccompMarkerRangeArray)
        Basic_SetAccompSubStyle(range);
}

// The symbols were built and measured in their own style; a symbol whose
// style changes is built again, so that its own bounds are those it is
// drawn with.
void TNvx4SimpleBuffer::Basic_SetAccompSubStyle(const TQkRange& ARange)
{
    const TNvx4NoteSubStyle subStyle = GetDocOptions().Param_Accomp.NoteSubStyle;
    for (int32_t i = ARange.StartIndex; i <= ARange.GetEndIndex(); ++i) {
        TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
        if (symbol.GetSubStyle() == subStyle)
            continue;
        symbol.SetSubStyle(subStyle);
        symbol.Update(false);
        symbol.CalcInfo.Bounds_Self = Symbol_GetLayoutBoundsInfo(symbol);
    }
}

// ===========================================================================
// Final meters and full beats
// ===========================================================================

// Needs: the songs, lines, systems and page title blocks. Writes: each
// measure's Meter_Final.
void TNvx4SimpleBuffer::MeasureInfo_UpdateFinalMeter_AllSong()
{
    for (int32_t song = 0; song < SectionInfo_GetCount(); ++song)
        MeasureInfo_UpdateFinalMeter_FromSongIndex(song);
}

// The running meter starts as the song's and goes through its lines: an
// empty line introduced by a page title block restarts it, every measure of
// a single part (or of the first part of a system) takes the meter found in
// it, and the other parts of a system take the first part's meters.
void TNvx4SimpleBuffer::MeasureInfo_UpdateFinalMeter_FromSongIndex(int32_t ASongIndex)
{
    const TrecNvx4SectionInfoItem& song = FLayout.SectionInfoArray[ASongIndex];
    if (!Line_CheckIndex(song.LineIndexRange))
        return;
    TrecNvx4Meter running = song.InitMeterAndKeyAndTempo_FromTitleBlock.Meter;
    for (int32_t line = song.LineIndexRange.StartIndex; line <= song.LineIndexRange.GetEndIndex(); ++line) {
        const TQkRange measures = Line_GetMeasureRange(line);
        if (measures.IsInvalidOrEmpty()) {
            TrecNvx5MeterAndKeyAndTempo value;
            if (Line_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(line, value) && value.MeterIsValid())
                running = value.Meter;
            continue;
        }
        const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(System_GetSystemLineIndexFromLineIndex(line));
        const int32_t firstPartLine = system && system->IsMultiParts() ? system->GetLineIndex(0) : line;
        if (firstPartLine == line) {
            for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m) {
                running = GetMeterFromMeasureIndex_ByScan(running, m);
                FLayout.MeasureInfoArray[m].Meter_Final = running;
            }
            continue;
        }
        const TQkRange firstPart = Line_GetMeasureRange(firstPartLine);
        for (int32_t k = 0; k < measures.Length; ++k) {
            TrecNvx4MeasureInfoItem& measure = FLayout.MeasureInfoArray[measures.StartIndex + k];
            if (k < firstPart.Length && measure.BasicIndexRange.IsNonEmpty())
                measure.Meter_Final = FLayout.MeasureInfoArray[firstPart.StartIndex + k].Meter_Final;
        }
    }
}

// Needs: the final meters. Writes: the durations of the notes of tuplets
// without a written length under compound eighth meters (6/8, 9/8 ...), and
// the places, beats and sum of the measure where each such tuplet starts.
void TNvx4SimpleBuffer::Basic_ModifyTupletDVWhenMeterFenMuIs8()
{
    for (const TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray) {
        if (!arc.WithTuplet() || arc.ABCInfo.Duration > 0 || !Basic_CheckIndex(arc.BasicIndexRange))
            continue;
        const int32_t start = arc.BasicIndexRange.StartIndex;
        const TrecNvx4Meter meter = GetFinalMeterFromBasicIndex(start, false);
        if (!meter.FenMuIs8AndFenZiIs3Times())
            continue;
        for (int32_t i = start; i <= arc.BasicIndexRange.GetEndIndex(); ++i) {
            TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
            if (!symbol.IsNote())
                continue;
            // A tuplet the table has no value for keeps the plain durations it got.
            const float dv = Tuplet_GetNoteDV(arc.ABCInfo.TupletNumber, UnderlineCount(symbol), meter);
            if (dv > 0)
                symbol.CalcInfo.DV.DV = dv;
        }
        const int32_t measure = GetMeasureIndexFromBasicIndex(start);
        if (measure >= 0)
            Measure_UpdateDVSum(measure, meter);
    }
}

// Needs: the final meters. Writes: the full-beat flags of every symbol of
// every measure by its final meter (4/4 when that is invalid), and the
// measure's step. The flags depend on the meter's beat alone: a measure
// whose flags were found by that beat keeps them.
void TNvx4SimpleBuffer::Process_ModifyAtFullBeat()
{
    for (TrecNvx4MeasureInfoItem& measure : FLayout.MeasureInfoArray) {
        const TrecNvx4Meter meter = ValidOr44(measure.Meter_Final);
        if (!Basic_CheckIndex(measure.BasicIndexRange) || measure.FullBeatStep == meter.GetDurationForDVGroup())
            continue;
        measure.FullBeatStep = meter.GetDurationForDVGroup();
        for (int32_t i = measure.BasicIndexRange.StartIndex; i <= measure.BasicIndexRange.GetEndIndex(); ++i) {
            TrecNvx4CalcInfo_DV& dv = FStore.BasicBuffer[i]->CalcInfo.DV;
            dv.bAtFullBeat_Before = _IsAtFullBeatPos(meter, dv.DVSumWithinMeasure_Before);
            dv.bAtFullBeat_After = _IsAtFullBeatPos(meter, dv.DVSumWithinMeasure_After);
        }
    }
}

// ===========================================================================
// Positions within a song of several parts
// ===========================================================================

// Needs: the systems of multi-part songs. Writes: CalcInfo.DV.DVPosWithinSong.
void TNvx4SimpleBuffer::CalcInfo_UpdateDVPosWithinSong_AllSong()
{
    for (int32_t song = 0; song < SectionInfo_GetCount(); ++song)
        CalcInfo_UpdateDVPosWithinSong_FromSongIndex(song);
}

// Every part of a system starts at the same place in the song, which moves
// on by the length of the system's first part.
void TNvx4SimpleBuffer::CalcInfo_UpdateDVPosWithinSong_FromSongIndex(int32_t ASongIndex)
{
    if (!SectionInfo_SongIsMultiPart(ASongIndex))
        return;
    const TQkRange systems = FLayout.SectionInfoArray[ASongIndex].SystemLineIndexRange;
    float songPos = 0;
    for (int32_t s = systems.StartIndex; s <= systems.GetEndIndex(); ++s) {
        const TrecNvx4SystemLineInfoItem* system = System_GetLineInfoPtr(s);
        if (!system)
            continue;
        for (int32_t part = system->GetPartsCount() - 1; part >= 0; --part) {
            const TQkRange range = Line_GetBasicIndexRange(system->GetLineIndex(part));
            if (!Basic_CheckIndex(range))
                continue;
            float partPos = 0;
            for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
                TrecNvx4CalcInfo_DV& dv = FStore.BasicBuffer[i]->CalcInfo.DV;
                dv.DVPosWithinSong = songPos + partPos;
                partPos += dv.DV;
            }
            if (part == 0)
                songPos += partPos;
        }
    }
}
