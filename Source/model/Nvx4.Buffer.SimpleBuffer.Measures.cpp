// Durations, measures and songs: the duration of every basic symbol, its
// place in its measure and its full beats, the measures and songs of the
// voice, the meter in force, the accompaniment passages, and the play data
// of each song. The passes without a body here are filled by the measure
// and play-data work; their place in the build is fixed.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Symbol.Return.h"

namespace {

// A return whose paragraph options start a new song.
bool IsNewSectionReturn(const TNvx4Symbol& ASymbol)
{
    const auto* r = Symbol_As<TNvx4SymbolReturn>(&ASymbol);
    return r && r->IsNewSection();
}

} // namespace

// Needs: the arcs of the voice (tuplets). Writes: CalcInfo.DV.DV of every note.
void TNvx4SimpleBuffer::Basic_UpdateDV() {}

// Needs: the durations. Writes: MeasureInfoArray, each symbol's place in its
// measure and its full-beat flags.
void TNvx4SimpleBuffer::GetMeasureInfoArray() {}

// Needs: the basic symbols (not empty). Writes: SectionInfoArray, each song
// from its first symbol to the first return that starts a new song
// (inclusive) or to the last symbol.
void TNvx4SimpleBuffer::SectionInfo_Update_BasicIndexRange()
{
    SectionInfoArray.clear();
    int32_t start = 0;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        if (i < Basic_GetLast() && !IsNewSectionReturn(*BasicBuffer[i]))
            continue;
        TrecNvx4SectionInfoItem item;
        item.SetToDefault();
        item.BasicIndexRange = TQkRange::Create2(start, i);
        SectionInfoArray.push_back(item);
        start = i + 1;
    }
}

// Needs: the songs' basic ranges and the measures. Writes: each song's measure range.
void TNvx4SimpleBuffer::SectionInfo_Update_MeasureIndexRange() {}

// Needs: the songs and the accompaniment markers. Writes:
// AccompMarkerRangeArray and the sub style of the symbols inside.
void TNvx4SimpleBuffer::GetAccompMarkerRangeArray() {}

// Needs: the lines. Writes: each song's line range.
void TNvx4SimpleBuffer::SectionInfo_Update_LineIndexRange() {}

// Needs: the title block. Writes: each song's starting meter, key and tempo.
void TNvx4SimpleBuffer::SectionInfo_Update_InitMeterAndKeyAndTempo_FromTitleBlock() {}

// Needs: the systems. Writes: each song's system line and system measure ranges.
void TNvx4SimpleBuffer::SectionInfo_Update_SystemRange() {}

// Needs: the songs, lines, systems and page title blocks. Writes: each
// measure's Meter_Final.
void TNvx4SimpleBuffer::MeasureInfo_UpdateFinalMeter_AllSong() {}

// Needs: the final meters. Writes: the durations of tuplets under compound
// eighth meters and the sums of their measures.
void TNvx4SimpleBuffer::Basic_ModifyTupletDVWhenMeterFenMuIs8() {}

// Needs: the final meters. Writes: every symbol's full-beat flags.
void TNvx4SimpleBuffer::Process_ModifyAtFullBeat() {}

// Needs: the systems of multi-part songs. Writes: CalcInfo.DV.DVPosWithinSong.
void TNvx4SimpleBuffer::CalcInfo_UpdateDVPosWithinSong_AllSong() {}

// Needs: the songs and their meters, keys and tempos. Writes:
// EventArray_MeterAndKeyAndTempoChange, one list per song.
void TNvx4SimpleBuffer::EventArray_MeterAndKeyAndTempoChange_Update_AllSong() {}

// Needs: the keys in force. Writes: each note's CalcInfo.MidiNotes and CalcInfo.Key.
void TNvx4SimpleBuffer::UpdateMidiNotes_AllSong() {}
