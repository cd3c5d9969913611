#pragma once
// For the tests of the MIDI event buffer and files: a small song that uses
// every kind of event a buffer holds (notes, a rest, drums, programs,
// controllers, two tempos, two meters, a key, a system-exclusive message and
// Chinese texts), and a read of a file image into a buffer.

#include "MidiFile.h"

#include <QByteArray>

inline void FillRichMidiSong(TMidiBuffer& ABuffer)
{
    TMidiBufferInitStatus init;
    std::array<int32_t, MidiChannelCount> voices;
    voices.fill(128); // keep the default
    voices[0] = 110;  // 二胡
    voices[1] = 40;   // violin
    std::array<int32_t, MidiChannelCount> volumes;
    volumes.fill(128);
    volumes[1] = 90;
    init.Initialize(2, TTact::Create(3, 4), 90, voices, volumes);
    ABuffer.InitBuffer(init);

    // Tempos and meters first, so that every later event is timed through them.
    ABuffer.AddTempo(6, 120);
    ABuffer.AddTact(6, TTact::Create(2, 4));
    TSysexEventType gmOn;
    gmOn.Data = QByteArray(reinterpret_cast<const char*>(SysEx_GMSystemOn.data()), SysEx_GMSystemOn.size());
    ABuffer.AddSysexEvent(gmOn);

    const uint8_t melody[] = {62, 64, 66, 67, 69, 71, 73, 74};
    for (int i = 0; i < 8; ++i)
        ABuffer.AddNote(i, 1, 0, melody[i], 100, i);
    ABuffer.AddNote(8, 1, 0, 1, 1, 8); // a rest
    ABuffer.AddNote(9, 0.5, 0, 74, 90, 9);
    const uint8_t chord[] = {50, 57, 62};
    ABuffer.AddNotes(0, 3, 1, chord, 70, -2);
    ABuffer.AddProgram(3, 1, 41);
    ABuffer.AddNotes(3, 3, 1, chord, 70, -2);
    ABuffer.AddController(2, 0, 10, 30);
    ABuffer.AddExpression(7, 0, 100);
    ABuffer.AddMidiEvent(ABuffer.GetAtUnitsFromAtTime4th(5), ABuffer.ConvertAtTime_4th_To_ms(5), 0xE0, 0, 80);
    for (int beat = 0; beat < 10; ++beat)
        ABuffer.AddNote(beat, 0.25, MidiPercussionChannel, beat % 3 == 0 ? 36 : 42, 80, -2);

    ABuffer.SongTitle = QStringLiteral("春江花月夜");
    ABuffer.CopyrightInfo = QStringLiteral("版权所有 2024");
    ABuffer.LumetoRemarkText = QStringLiteral("二胡独奏，速度自由");
    ABuffer.ChannelName[0] = QStringLiteral("旋律");
    ABuffer.ChannelName[1] = QStringLiteral("伴奏");
    ABuffer.Update();
}

// Reads ABytes into ABuffer through a reader; the error code.
inline int32_t ReadMidiBytes(const QByteArray& ABytes, TMidiBuffer& ABuffer, TMidiRead* AReader = nullptr)
{
    TMidiRead local;
    TMidiRead& reader = AReader ? *AReader : local;
    reader.MidiBuffer = &ABuffer;
    return reader.ReadMidiData(ABytes);
}
