#pragma once
// The notation of a note of a voice: «#4gg_.», «[135]-», «{12}3_», «(5»,
// «{DunYin}1{C:0.5})». Arc starts, grace groups and articulation groups come
// first in any mix, then the pitch or chord, a duration directly after it,
// then control options and arc ends in any order. Also the readers of the
// values inside a note (pitch, pitch list, chord, duration, arc starts and
// ends, grace and articulation groups), of the pure note and note sub-style
// used inside texts, of the grace and chord text elements, and the splitting
// of a text into percussion characters.
//
// Every reader takes the document text and a range into it, answers success
// and EndIndex (the last character it consumed, -1 on failure), never throws
// and leaves its outputs at neutral values when it fails.

#include "MyUtils.Range.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolNoteRecord.h"
#include "Nvx4.ABC.SymbolRecords.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Basic.PureNote.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <cstdint>
#include <vector>

// ---- Parse-info record of a note ----

struct TrecNvx4ABCParseInfo_Note_ArcStartings {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TNvx4ABCArcStartingsInfoArray Value;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_Note_Articulations {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TNvx4ArticulationInfoArray Value;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_Note_Grace {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    // The grace pitches.
    TNvx4PitchArray Value;
    // Pitches after a ";" inside the group; kept here only.
    TNvx4PitchArray Value2;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_Note_Pitches {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    // One pitch, or the chord's pitches as written.
    TNvx4NotePitchArray Value;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_Note_Duration {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TNvx4Duration Value = sdNone;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_Note_ArcEndings {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    // The number of arcs that end at this note.
    int32_t Value = 0;

    void SetToInvalid();
};

// A note as read from a voice. A sub-record whose element was not written
// keeps an invalid header. The note header's tokens are those of the
// elements in reading order (for an element written twice, only the last).
struct TrecNvx4ABCParseInfo_Note : TrecNvx4ABCParseInfo_BasicSymbol {
    TrecNvx4ABCParseInfo_Note_ArcStartings ArcStartings;
    TrecNvx4ABCParseInfo_Note_Articulations Articulations;
    TrecNvx4ABCParseInfo_Note_Grace Grace;
    TrecNvx4ABCParseInfo_Note_Pitches Pitches;
    TrecNvx4ABCParseInfo_Note_Duration Duration;
    TrecNvx4ABCParseInfo_SymbolControlOptions ControlOptions;
    TrecNvx4ABCParseInfo_Note_ArcEndings ArcEndings;

    void SetToInvalid();
    bool IsValid() const { return Header.IsValid(); }
    // Names every field that can hold heap memory.
    bool HoldsHeapMemory() const override;
    // The note record of what was read: the duration, the pitches as a
    // chord sorted from the lowest up, the grace pitches (before the note,
    // sixteenths) and the control options. Value2 of the grace group is not used.
    void ToSymbolRecNote(TrecNvx4SymbolNote& Rec) const;
};

// ---- The pitch reader's working record ----

// What the pitch reader has met so far; a new one for each pitch.
struct TParseRec_Pitch {
    bool bWithAccidental = false;
    // +1 per "#", -1 per "b".
    int32_t Accidental = 0;
    bool bWithDigit = false;
    int32_t Digit = 0;
    bool bWithDrumDigit = false;
    bool bUseCoreFontForDrumChar = false;
    // U+0000 until a percussion character is read.
    QString DrumChar;
    bool bWithOctave = false;
    // +1 per "'" or "g", -1 per "," or "d".
    int32_t Octave = 0;

    TParseRec_Pitch();
    // A flat, sharp or natural by the net count; a percussion letter gives
    // DigitDrum (U+0000 is the cross notehead of the text font); the octave
    // is clamped to -3..3.
    TrecNvx4Pitch ToPitch() const;
};

// ---- Readers ----

bool ABC_Parse_Pitch(const QString& Text, const TQkRange& Range, TrecNvx4Pitch& Pitch, int32_t& EndIndex);
// Pitches one after another from the range start; true when at least one
// read. What follows the last pitch is left to the caller («1 3» gives 1).
bool ABC_Parse_Pitches(const QString& Text, const TQkRange& Range, TNvx4PitchArray& Pitches, int32_t& EndIndex);
// "[" pitches "]" at the range start; characters after the pitches inside
// the brackets are ignored. EndIndex at the "]".
bool ABC_Parse_Chord(const QString& Text, const TQkRange& Range, TNvx4PitchArray& Pitches, int32_t& EndIndex);
// Underlines and dots in any mix, or dashes alone; the counts are clamped.
bool ABC_Parse_Duration(const QString& Text, const TQkRange& Range, TNvx4Duration& Duration, int32_t& EndIndex);
// A pitch with an optional duration directly after it (sdNone without one).
// The pure note starts from its defaults; a duration read resets its options
// for that duration.
bool ABC_Parse_PureNote(const QString& Text, const TQkRange& Range, TrecNvx4PureNote& PureNote, int32_t& EndIndex);
// The same for the music note alone.
bool ABC_Parse_PureNote(const QString& Text, const TQkRange& Range, TrecNvx4MusicPureNote& PureNote,
                        int32_t& EndIndex);
// The inside of an arc-start group: "(" [tuplet [":" duration]] ["," coef ["," arrow]].
// EndIndex is the range end.
bool ABC_Parse_ArcStartInfo(const QString& Text, const TQkRange& Range, TrecNvx4ArcABCInfo& ABCInfo,
                            int32_t& EndIndex);
// A run of "(" and arc-start groups "{(...}" without blanks; depths counted
// from the note backwards.
bool ABC_Parse_NoteArcStartings(const QString& Text, const TQkRange& Range, TNvx4ABCArcStartingsInfoArray& Items,
                                int32_t& EndIndex);
// A run of ")"; Count is its length.
bool ABC_Parse_NoteArcEndings(const QString& Text, const TQkRange& Range, int32_t& Count, int32_t& EndIndex);
// The inside of a grace group: pitches, optionally ";" and more pitches
// (Pitches2). A content starting with ";" is no grace group.
bool ABC_Parse_GracePitches(const QString& Text, const TQkRange& Range, TNvx4PitchArray& Pitches,
                            TNvx4PitchArray& Pitches2);
// The inside of an articulation group: comma-separated keywords, any case,
// unknown ones ignored; true when one matched. EndIndex is the range end.
bool ABC_Parse_Articulations(const QString& Text, const TQkRange& Range, TNvx4ArticulationInfoArray& Items,
                             int32_t& EndIndex);

// The kinds of a brace group next to a note, tested in this order.
enum TNvx4NoteBraceGroupKind : uint8_t {
    nbgkUnmatched,
    nbgkEmpty,
    nbgkArcStart,
    nbgkGrace,
    nbgkArticulations,
    nbgkControlOptions,
    nbgkUnknown
};
// A range starting with "{": the kind of the group; EndIndex at its "}"
// (-1 when unmatched).
TNvx4NoteBraceGroupKind ABC_ClassifyNoteBraceGroup(const QString& Text, const TQkRange& Range, int32_t& EndIndex);

// One note at the range start. A note without a written duration keeps sdNone.
bool ABC_Parse_Note(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Note& Info, int32_t& EndIndex);
// The note as a basic symbol of a voice (the reader table of
// ABC_ParseBasicSymbol): a new record, its duration sd4th when none was
// written, or nullptr when no note reads.
PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Note(const QString& Text, const TQkRange& Range,
                                                        int32_t& EndIndex);

// The whole text read as one note (characters after it are not checked);
// a note without a written duration keeps sdNone.
bool ABC_TextToSymbolNote(const QString& Text, TrecNvx4SymbolNote& Note);

// The pitches of the whole text read as one note; empty when it is no note.
TNvx4PitchArray Pitches_FromABCText(const QString& Text);

// Splits a text into percussion characters: a brace group whose content is
// a text is one item, every other character (but the blank) one item; a
// surrogate pair stays one item. NormalizedText writes each item as a drum
// pitch followed by a blank («中 {ab}» gives «X中 X{ab} »).
bool ABC_ParseDrumPitches(const QString& Text, QStringList& Items, std::vector<TrecNvx4DrumPitch>& DrumPitches,
                          QString& NormalizedText);

// The note sub-style keyword at the range start, any case, followed by a
// blank or the range end.
bool ABC_ParseNoteSubStyle(const QString& Text, const TQkRange& Range, TNvx4NoteSubStyle& SubStyle,
                           int32_t& EndIndex);
// The grace element of a text: "qyy:" (before the note) or "hyy:" (after
// it), pitches, and ",true" for eighth grace notes. EndIndex at the last pitch.
bool ABC_ParseTextElement_Grace(const QString& Text, const TQkRange& Range, bool& bGraceIsRight, bool& bGraceIs8th,
                                TNvx4PitchArray& Pitches, int32_t& EndIndex);
// The chord element of a text: "[" pitches "]" ["," sub-style]. SubStyle
// starts as the document's chord sub style. EndIndex is the range end.
bool ABC_ParseTextElement_Chord(const QString& Text, const TQkRange& Range, TNvx4PitchArray& Pitches,
                                TNvx4NoteSubStyle& SubStyle, int32_t& EndIndex);
