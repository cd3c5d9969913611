// area: playback
// The MIDI import, from the file's bytes to the score text (reading, the
// cleaning steps, measures, note groups, the writer), every channel: the
// largest file of the Debian package planetblupi-music-midi (music009.mid,
// 192 KB; skipped with a message when it is missing) and generated songs of
// 20,000 and 40,000 notes on 8 channels (eighths, quarters, triplets,
// dotted notes, chords, rests). Twice the notes must take about twice the
// time: no step rescans a channel for each item.
#include "MidiImport.h"
#include "SmfSong.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// ANotes notes spread over 8 channels, one after another in each.
QByteArray GeneratedSong(int64_t ANotes)
{
    // Lengths in twelfths of a quarter: eighth, eighth, quarter, three
    // triplet eighths, dotted quarter, eighth, sixteenths, a half.
    static constexpr int Lengths[] = {6, 6, 12, 4, 4, 4, 18, 6, 3, 3, 3, 3, 24};
    TSmfSong song;
    song.Tempo(96).Meter(4, 4).Key(1);
    for (int ch = 0; ch < 8; ++ch) {
        double at = 0;
        for (int64_t k = ch; k < ANotes; k += 8) {
            const double length = Lengths[k / 8 % std::size(Lengths)] / 12.0;
            const int pitch = 55 + static_cast<int>(k * 7 % 24);
            // Every fourth note of channel 1 is the top of a chord; every
            // ninth note of the others comes after a rest.
            if (ch == 1 && k % 4 == 1 && k + 8 < ANotes) {
                song.Note(ch, pitch - 4, at, length);
                k += 8;
            } else if (k % 9 == 0) {
                at += 0.5;
            }
            song.Note(ch, pitch, at, length);
            at += length;
        }
    }
    return song.File();
}

void Import(benchmark::State& state, const QByteArray& AFile)
{
    TrecOptionsForGetABCTextFromMidiFile options;
    options.chs = {};
    int64_t notes = 0;
    qsizetype textSize = 0;
    for (auto _ : state) {
        TMidiBuffer buffer;
        TMidiRead reader;
        reader.MidiBuffer = &buffer;
        if (reader.ReadMidiData(AFile) != MidiReadError_None) {
            state.SkipWithError("the file does not read");
            return;
        }
        notes = 0;
        for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
            notes += buffer.GetChannelNoteCount(ch);
        const QString text = GetABCTextFromMidiBuffer(buffer, options, QStringLiteral("bench.mid"));
        textSize = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["text_chars"] = static_cast<double>(textSize);
    state.counters["time_per_note"] =
        benchmark::Counter(static_cast<double>(notes), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_ImportGeneratedSong(benchmark::State& state) { Import(state, GeneratedSong(state.range(0))); }
BENCHMARK(BM_ImportGeneratedSong)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void RegisterLargestPackagedFile()
{
    const QString name = QStringLiteral("/usr/share/planetblupi/music/music009.mid");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "skipped: %s is missing (package planetblupi-music-midi)\n", qPrintable(name));
        return;
    }
    const QByteArray bytes = file.readAll();
    benchmark::RegisterBenchmark("BM_ImportMusic009", [bytes](benchmark::State& state) { Import(state, bytes); })
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    RegisterLargestPackagedFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
