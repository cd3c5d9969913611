#pragma once
// For the tests, fuzz seeds and benchmarks of the MIDI import: a song
// written as notes in quarter notes and made into a standard MIDI file of
// format 1 (480 ticks per quarter) with SmfBuilder: a conductor track with
// the tempo, the meter and the key (each only when set), then one track per
// channel that has notes or a name, named after it.
//
//   TSmfSong song;
//   song.Meter(3, 4).Key(2).Name(0, "Violin").Note(0, 62, 0, 1).Note(0, 64, 1, 2);
//   QByteArray file = song.File();

#include "SmfBuilder.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

class TSmfSong {
public:
    static constexpr int TicksPerQuarter = 480;

    TSmfSong& Tempo(double AQuarterPerMinute)
    {
        FTempo = AQuarterPerMinute;
        return *this;
    }
    // ADenominator a power of two.
    TSmfSong& Meter(int ANumerator, int ADenominator)
    {
        FMeter = {ANumerator, ADenominator};
        return *this;
    }
    // Sharps (positive) or flats, major.
    TSmfSong& Key(int ASharps)
    {
        FKey = ASharps;
        return *this;
    }
    TSmfSong& Name(int AChannel, const QString& AName)
    {
        FNames[AChannel] = AName;
        return *this;
    }
    // A note of channel 0..15, MIDI pitch, start and length in quarters.
    TSmfSong& Note(int AChannel, int APitch, double AStart, double ALength, int AVelocity = 100)
    {
        FNotes.push_back({AChannel, APitch, Ticks(AStart), Ticks(AStart + ALength), AVelocity});
        return *this;
    }
    // Notes of one length one after another from AStart.
    TSmfSong& Notes(int AChannel, std::initializer_list<int> APitches, double AStart, double ALength)
    {
        for (int pitch : APitches) {
            Note(AChannel, pitch, AStart, ALength);
            AStart += ALength;
        }
        return *this;
    }

    QByteArray File() const
    {
        std::vector<TSmfTrack> tracks;
        TSmfTrack& conductor = tracks.emplace_back();
        if (FTempo)
            conductor.Tempo(0, static_cast<uint32_t>(std::lround(60'000'000.0 / *FTempo)));
        if (FMeter) {
            const int power = static_cast<int>(std::lround(std::log2(FMeter->second)));
            const char bytes[] = {char(FMeter->first), char(power), 24, 8};
            conductor.Meta(0, 0x58, QByteArray(bytes, sizeof bytes));
        }
        if (FKey) {
            const char bytes[] = {char(*FKey), 0};
            conductor.Meta(0, 0x59, QByteArray(bytes, sizeof bytes));
        }
        conductor.End();
        for (int ch = 0; ch < 16; ++ch) {
            // (tick, 0 off / 1 on, pitch, velocity): offs before ons at one tick.
            std::vector<std::tuple<int64_t, int, int, int>> events;
            for (const TNote& n : FNotes)
                if (n.Channel == ch) {
                    events.emplace_back(n.On, 1, n.Pitch, n.Velocity);
                    events.emplace_back(n.Off, 0, n.Pitch, 64);
                }
            if (events.empty() && FNames[ch].isEmpty())
                continue;
            std::ranges::stable_sort(events);
            TSmfTrack& track = tracks.emplace_back();
            if (!FNames[ch].isEmpty())
                track.Text(0, 0x03, FNames[ch]);
            int64_t at = 0;
            for (const auto& [tick, on, pitch, velocity] : events) {
                track.Event(static_cast<uint64_t>(tick - at), {(on ? 0x90 : 0x80) | ch, pitch, velocity});
                at = tick;
            }
            track.End();
        }
        return SmfFile(1, TicksPerQuarter, tracks);
    }

private:
    struct TNote {
        int Channel;
        int Pitch;
        int64_t On;
        int64_t Off;
        int Velocity;
    };
    static int64_t Ticks(double AQuarters) { return std::llround(AQuarters * TicksPerQuarter); }

    std::optional<double> FTempo;
    std::optional<std::pair<int, int>> FMeter;
    std::optional<int> FKey;
    std::array<QString, 16> FNames;
    std::vector<TNote> FNotes;
};
