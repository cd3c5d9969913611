// area: playback
// Fuzz target: the standard MIDI file reader. Any input reads without a
// crash or sanitizer report, to an error code (1 or 4) and an empty buffer,
// or to a buffer whose queries answer. A file that reads also writes and
// reads back with the same notes, meta and system-exclusive events; a second
// round gives the same events and the same bytes throughout.
//
// (Only the second round is compared event for event: the buffer orders by
// milliseconds, which are single precision; far into a song, events some
// ticks apart can share one millisecond value and then go by kind, notes
// last, and the merges of the first read can leave other events than the
// read of the written file.)
#include "MidiRoundTrip.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using TEvents = std::vector<TMidiEventType>;

size_t EventCount(const TMidiBuffer& ABuffer)
{
    const TTrackEventListType& lists = ABuffer.GetTrackEventList();
    size_t count = lists.MetaEvent.size() + lists.SysexEvent.size();
    for (const TEvents& list : lists.ChannelEvent)
        count += list.size();
    return count;
}

void CheckSameEvents(const TEvents& AFirst, const TEvents& ASecond, const QString& AList,
                     bool bOnlyNoteOns = false)
{
    TEvents a = InFileOrder(AFirst);
    TEvents b = InFileOrder(ASecond);
    if (bOnlyNoteOns) {
        std::erase_if(a, [](const TMidiEventType& e) { return !e.IsNoteOn(); });
        std::erase_if(b, [](const TMidiEventType& e) { return !e.IsNoteOn(); });
    }
    FUZZ_CHECK(a.size() == b.size(), AList + QStringLiteral(": event count"));
    for (size_t i = 0; i < a.size(); ++i) {
        FUZZ_CHECK(a[i].Units == b[i].Units, AList + QStringLiteral(": ticks of event %1").arg(i));
        FUZZ_CHECK(std::equal(a[i].Data.begin(), a[i].Data.begin() + 3, b[i].Data.begin()),
                   AList + QStringLiteral(": bytes of event %1").arg(i));
    }
}

// Writes ABuffer, reads the file into AResult and compares the events
// (of the channels only the note-ons when asked); the file.
QByteArray WriteAndReadBack(TMidiBuffer& ABuffer, TMidiBuffer& AResult, bool bOnlyNoteOns)
{
    const QByteArray file = WriteAndRead(ABuffer, AResult);
    const TTrackEventListType& a = ABuffer.GetTrackEventList();
    const TTrackEventListType& b = AResult.GetTrackEventList();
    CheckSameEvents(a.MetaEvent, b.MetaEvent, QStringLiteral("meta"));
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        CheckSameEvents(a.ChannelEvent[ch], b.ChannelEvent[ch], QStringLiteral("channel %1").arg(ch), bOnlyNoteOns);
    FUZZ_CHECK(a.SysexEvent.size() == b.SysexEvent.size(), QStringLiteral("sysex count"));
    for (size_t i = 0; i < a.SysexEvent.size(); ++i)
        FUZZ_CHECK(a.SysexEvent[i].Data == b.SysexEvent[i].Data && a.SysexEvent[i].Units == b.SysexEvent[i].Units,
                   QStringLiteral("sysex %1").arg(i));
    return file;
}

void ExerciseQueries(TMidiBuffer& ABuffer)
{
    const float total = ABuffer.GetTotalTime();
    FUZZ_CHECK(std::isfinite(total) && std::isfinite(ABuffer.GetTotalMeasure()), QStringLiteral("summary"));
    TUsefulChannelStatus_AllChannel status;
    ABuffer.GetUsefulChannelStatusAtTime_AllChannel(total / 2, status);
    TEventIndexAtTime index;
    ABuffer.GetEventIndexAtTime(total / 2, index);
    TTempoAndTactAndKeyInfo info;
    ABuffer.GetTempoAndTactAndKeyInfoAtTime(total / 2, info);
    const int32_t guess = ABuffer.GuessTranspose_AllChannel();
    FUZZ_CHECK(guess >= -3 && guess <= 8, QStringLiteral("key guess %1").arg(guess));
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        ABuffer.GetChannelNoteCount(ch);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    // The input's own bytes, not a copy: a read past their end is seen.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    TMidiBuffer first;
    TMidiRead reader;
    reader.MidiBuffer = &first;
    const int32_t error = reader.ReadMidiData(bytes);
    FUZZ_CHECK(error == MidiReadError_None || error == MidiReadError_BadFile || error == MidiReadError_NoStatus,
               QStringLiteral("error %1").arg(error));
    if (error != MidiReadError_None) {
        FUZZ_CHECK(EventCount(first) == 0 && first.FullEmpty, QStringLiteral("events left after error"));
        return 0;
    }
    ExerciseQueries(first);

    TMidiBuffer second, third;
    WriteAndReadBack(first, second, true);
    const QByteArray file = WriteAndReadBack(second, third, false);
    FUZZ_CHECK(TMidiWrite(&third).WriteMidiData() == file, QStringLiteral("third write differs"));

    // A count-in on what was read: it moves every event and adds clicks.
    first.AddPrepareBeat(1, 77, 76, 100);
    return 0;
}
