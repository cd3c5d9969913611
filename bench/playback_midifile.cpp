// area: playback
// Reading standard MIDI files into an event buffer, Update included (goal:
// at most 20 ms a file): the files of the Debian packages
// planetblupi-music-midi and openttd-openmsx (found with "dpkg -L"; a
// missing package or file is skipped with a message), one by one for two
// typical songs and all together, and generated files of 20,000 and 200,000
// events, whose time per event must not grow with the size. Also the filling
// of a buffer of that size as the score fills it.
#include "MidiFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

QStringList InstalledMidiFiles(const QString& APackage)
{
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), APackage});
    if (!dpkg.waitForFinished() || dpkg.exitCode() != 0) {
        std::fprintf(stderr, "skipped: package %s is not installed\n", qPrintable(APackage));
        return {};
    }
    QStringList files;
    for (const QString& line : QString::fromUtf8(dpkg.readAllStandardOutput()).split(u'\n'))
        if (line.endsWith(QStringLiteral(".mid"), Qt::CaseInsensitive) && QFileInfo(line).isFile())
            files.append(line);
    return files;
}

// Reads ACount files an iteration, file i with ARead (its error code);
// reports milliseconds and channel events per file and nanoseconds per event.
void TimeReads(benchmark::State& state, qsizetype ACount,
               const std::function<int32_t(TMidiRead& AReader, qsizetype i)>& ARead)
{
    TMidiBuffer buffer;
    TMidiRead reader;
    reader.MidiBuffer = &buffer;
    int64_t events = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (qsizetype i = 0; i < ACount; ++i) {
            if (ARead(reader, i) != MidiReadError_None) {
                state.SkipWithError("a file does not read");
                return;
            }
            for (const auto& list : buffer.GetTrackEventList().ChannelEvent)
                events += static_cast<int64_t>(list.size());
        }
    }
    const double files = static_cast<double>(state.iterations()) * ACount;
    const auto ns = static_cast<double>(clock.nsecsElapsed());
    state.counters["ms_per_file"] = ns / 1e6 / files;
    state.counters["events_per_file"] = events / files;
    state.counters["ns_per_event"] = ns / events;
}

void ReadFiles(benchmark::State& state, const QStringList& AFiles)
{
    TimeReads(state, AFiles.size(), [&](TMidiRead& AReader, qsizetype i) { return AReader.ReadMidiFile(AFiles[i]); });
    state.counters["files"] = static_cast<double>(AFiles.size());
}

void RegisterFileBenchmarks()
{
    QStringList all;
    for (const QString& package : {QStringLiteral("planetblupi-music-midi"), QStringLiteral("openttd-openmsx")})
        all += InstalledMidiFiles(package);
    for (const QString& name : {QStringLiteral("music005.mid"), QStringLiteral("keep_on_rolling.mid")}) {
        const QStringList one = all.filter(QStringLiteral("/") + name);
        if (one.isEmpty()) {
            std::fprintf(stderr, "skipped: %s not found\n", qPrintable(name));
            continue;
        }
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("BM_ReadMidiFile/") + name),
                                     [one](benchmark::State& s) { ReadFiles(s, one); })
            ->Unit(benchmark::kMillisecond);
    }
    if (!all.isEmpty())
        benchmark::RegisterBenchmark("BM_ReadMidiFile/all_installed", [all](benchmark::State& s) { ReadFiles(s, all); })
            ->Unit(benchmark::kMillisecond);
}

// About AEvents channel events as the score adds them: notes of 8 channels
// in turn, a program and a controller now and then, a tempo change every 64
// notes; then Update.
void FillLikeAScore(TMidiBuffer& buffer, int64_t AEvents)
{
    const int64_t notes = AEvents / 2;
    for (int64_t i = 0; i < notes; ++i) {
        const double at = i * 0.25;
        const auto ch = static_cast<int32_t>(i % 8);
        if (i % 64 == 0)
            buffer.AddTempo(at, 90 + static_cast<float>(i % 50));
        if (i % 97 == 0)
            buffer.AddProgram(at, ch, static_cast<int32_t>(i % 128));
        if (i % 31 == 0)
            buffer.AddVolume(at, ch, static_cast<int32_t>(60 + i % 60));
        buffer.AddNote(at, 0.5, ch, 48 + static_cast<int32_t>(i % 36), 90, -1);
    }
    buffer.Update();
}

QByteArray GeneratedFile(int64_t AEvents)
{
    TMidiBuffer buffer;
    FillLikeAScore(buffer, AEvents);
    return TMidiWrite(&buffer).WriteMidiData();
}

// The same filling timed: the melody driver's path from the score.
void BM_FillBufferLikeAScore(benchmark::State& state)
{
    for (auto _ : state) {
        TMidiBuffer buffer;
        FillLikeAScore(buffer, state.range(0));
        benchmark::DoNotOptimize(buffer.GetTotalTime());
    }
}
BENCHMARK(BM_FillBufferLikeAScore)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_ReadGeneratedMidiData(benchmark::State& state)
{
    const QByteArray file = GeneratedFile(state.range(0));
    TimeReads(state, 1, [&](TMidiRead& AReader, qsizetype) { return AReader.ReadMidiData(file); });
}
BENCHMARK(BM_ReadGeneratedMidiData)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterFileBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
