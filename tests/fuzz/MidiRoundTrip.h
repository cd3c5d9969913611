#pragma once
// What the MIDI fuzz targets share: a buffer written as a file and read back
// (a file that does not read breaks the rule), and a list of events in the
// order a file holds them.

#include "FuzzTarget.h"
#include "MidiFile.h"

#include <QByteArray>

#include <algorithm>
#include <utility>
#include <vector>

// Writes AWritten and reads the file into ARead; the file.
inline QByteArray WriteAndRead(TMidiBuffer& AWritten, TMidiBuffer& ARead)
{
    const QByteArray file = TMidiWrite(&AWritten).WriteMidiData();
    TMidiRead reader;
    reader.MidiBuffer = &ARead;
    FUZZ_CHECK(reader.ReadMidiData(file) == MidiReadError_None, QStringLiteral("written file does not read"));
    return file;
}

// The list in the order of a file: by ticks, then other messages, note-offs,
// note-ons.
inline std::vector<TMidiEventType> InFileOrder(std::vector<TMidiEventType> AList)
{
    const auto rank = [](const TMidiEventType& e) { return e.IsNoteOn() ? 2 : e.IsNoteOff() ? 1 : 0; };
    std::ranges::stable_sort(AList, {}, [&](const TMidiEventType& e) { return std::pair(e.Units, rank(e)); });
    return AList;
}
