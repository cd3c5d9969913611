#pragma once
// What a MIDI import is asked to do: the options of the conversion into
// score text (which channels, the shortest note and rest, chords, key
// correction, accidentals), where the text goes (a new document of one of
// three papers, or the start, end or caret of the open one), and the record
// the import dialog fills from the file's channel summary and reads back.
// Plain records: the conversion lives with playback, the dialog with the
// dialogs, and both read these.

#include "MyUtils.EnumSet.h"
#include "Nvx4.Basic.Common.h"

#include <QString>

#include <array>
#include <cstdint>

// A set of MIDI channels 0..15; empty means every channel, written with a
// header line and a label line before each channel.
using TMidiChannels = TEnumSet<int32_t, uint16_t>;

// Every channel but the percussion channel (10, index 9).
inline TMidiChannels MidiChannels_AllButDrums()
{
    TMidiChannels channels;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (ch != MidiPercussionChannel)
            channels.Include(ch);
    return channels;
}

struct TrecOptionsForGetABCTextFromMidiFile {
    TMidiChannels chs{0};
    // Kept for the record's layout; nothing switches it on.
    bool bMakeDataFile = false;
    // The grid of note starts and ends, in quarter notes.
    float QuantizeRes = 0.25f;
    // Rests shorter than this (quarters) go into the note before them.
    float RestRes = 0.5f;
    // Only the first note of each chord is kept.
    bool bNoChord = false;
    // A file without a key gets the key its notes suggest.
    bool bGuessKey = true;
    TAccidentalModeForMidiImport AccidentalMode = ammiAuto;

    // Channel 0 only, 0.25, 0.5, chords kept, key guessed, ammiAuto.
    void SetToDefault() { *this = TrecOptionsForGetABCTextFromMidiFile(); }
};

enum TInsertModeForImportMidi : uint8_t {
    imimNewNormalDoc,
    imimNewLargeDoc_Vert,
    imimNewLargeDoc_Horz,
    imimInsertToStartOfCurrentDoc,
    imimInsertToEndOfCurrentDoc,
    imimInsertToCaretOfCurrentDoc
};

enum TChannelSelectModeForImportMidi : uint8_t { csmimAll, csmimMaxFour, csmimSingle };

// The import dialog's record: filled from the file before it shows, read
// back on OK.
struct TrecFormInfo_ImportMidiFile {
    std::array<int32_t, MidiChannelCount> ChannelNoteCountArray{};
    std::array<QString, MidiChannelCount> ChannelNameArray;
    QString MidiFileName;
    TInsertModeForImportMidi InsertPos = imimNewNormalDoc;
    TChannelSelectModeForImportMidi ChannelMode = csmimMaxFour;
    TrecOptionsForGetABCTextFromMidiFile OptionsForGetABCText;

    // No file, a new A4 document, the four fullest channels, no counts or
    // names, the default options.
    void SetToDefault() { *this = TrecFormInfo_ImportMidiFile(); }
    // A new document made of more than one channel: its channels are
    // paragraphs to join into a score afterwards.
    bool IsNeedQueryIfParagraphesToSystems() const
    {
        return InsertPos <= imimNewLargeDoc_Horz && ChannelMode != csmimSingle;
    }
};
