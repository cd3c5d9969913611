// area: playback
// Fuzz target: a MIDI event buffer filled the way the melody driver fills
// it, written as a file and read back. The input is a list of calls of
// seven bytes each: the call (notes, tempos, meters, keys, programs,
// controllers, channel names), a position in eighths of a quarter note (two
// bytes), then four bytes of values. After the buffer's Update, the file
// read back holds the same events at the same ticks with the same bytes, its
// note-ons at the times the buffer gives them, and the channels' names; a
// second write of what was read gives the same bytes.
#include "MidiRoundTrip.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using TEvents = std::vector<TMidiEventType>;

constexpr size_t CallSize = 7;

enum TCall : uint8_t { cNote, cTempo, cTact, cTranspose, cProgram, cController, cChannelName, cCallCount };

void Fill(TMidiBuffer& ABuffer, const uint8_t* AData, size_t ASize)
{
    for (size_t at = 0; at + CallSize <= ASize; at += CallSize) {
        const uint8_t* p = AData + at;
        const double time = (p[1] | (p[2] << 8)) / 8.0;
        const int32_t ch = p[3] % MidiChannelCount;
        switch (static_cast<TCall>(p[0] % cCallCount)) {
        case cNote: ABuffer.AddNote(time, p[4] / 8.0, ch, p[5] & 0x7F, p[6] & 0x7F, -1); break;
        case cTempo: ABuffer.AddTempo(time, 20.0f + p[4] + p[5] / 256.0f); break;
        case cTact: ABuffer.AddTact(time, TTact::Create(1 + p[4] % 12, 1 << (p[5] % 4))); break;
        case cTranspose: ABuffer.AddTranspose(time, p[4] % 12 - 5); break;
        case cProgram: ABuffer.AddProgram(time, ch, p[4] & 0x7F); break;
        case cController: ABuffer.AddController(time, ch, p[4] & 0x7F, p[5] & 0x7F); break;
        case cChannelName: ABuffer.ChannelName[ch] = QStringLiteral("声部%1").arg(p[4]); break;
        case cCallCount: break;
        }
    }
}

void CheckSameEvents(const TEvents& AWritten, const TEvents& ARead, const QString& AList)
{
    const TEvents a = InFileOrder(AWritten);
    const TEvents b = InFileOrder(ARead);
    FUZZ_CHECK(a.size() == b.size(), AList + QStringLiteral(": event count %1, read %2").arg(a.size()).arg(b.size()));
    for (size_t i = 0; i < a.size(); ++i) {
        FUZZ_CHECK(a[i].Units == b[i].Units, AList + QStringLiteral(": ticks of event %1").arg(i));
        FUZZ_CHECK(std::equal(a[i].Data.begin(), a[i].Data.begin() + 3, b[i].Data.begin()),
                   AList + QStringLiteral(": bytes of event %1").arg(i));
        // Times are single precision: a few units in the last place apart.
        const float tolerance = std::max(0.5f, std::fabs(a[i].time) * 1e-5f);
        FUZZ_CHECK(!a[i].IsNoteOn() || std::fabs(a[i].time - b[i].time) <= tolerance,
                   AList + QStringLiteral(": note-on %1 at %2 ms, read at %3 ms").arg(i).arg(a[i].time).arg(b[i].time));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    TMidiBuffer song;
    Fill(song, AData, ASize);
    song.Update();
    TMidiBuffer back;
    const QByteArray file = WriteAndRead(song, back);
    const TTrackEventListType& a = song.GetTrackEventList();
    const TTrackEventListType& b = back.GetTrackEventList();
    CheckSameEvents(a.MetaEvent, b.MetaEvent, QStringLiteral("meta"));
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        CheckSameEvents(a.ChannelEvent[ch], b.ChannelEvent[ch], QStringLiteral("channel %1").arg(ch));
        FUZZ_CHECK(back.ChannelName[ch] == song.ChannelName[ch], QStringLiteral("name of channel %1").arg(ch));
    }
    FUZZ_CHECK(TMidiWrite(&back).WriteMidiData() == file, QStringLiteral("second write differs"));
    return 0;
}
