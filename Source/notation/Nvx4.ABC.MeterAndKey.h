#pragma once
// The notation of a time signature (3/4, 12/8{C:1.200}), a key (1=bE, #F)
// and a key with meters (1=C,2/4,3/4), read back into values and parse-info
// records. A meter is also a basic symbol of a voice; its record is kept
// here, below the symbol classes, so that the voice scan can hand it on.
// Also the meter, key and tempo that a text or a title announces together.

#include "MyUtils.Range.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

// Meter, key and tempo in force at a symbol, or announced by a text or a title.
struct TrecNvx5MeterAndKeyAndTempo {
    TrecNvx4Meter Meter;
    TrecNvx4KeySignature Key;
    float Tempo = 120.0f; // 0 or less: not set

    // 4/4, the default key, 120.
    void SetToDefault();
    // 0/0, no key, tempo 0.
    void SetToInvalid();
    bool MeterIsValid() const { return Meter.IsValid(); }
    bool KeyIsValid() const { return Key.IsValid(); }
    bool TempoIsValid() const { return Tempo > 0; }
    // Each invalid part becomes its default.
    void Check();
    // Each valid part of Another replaces this one's.
    void Merge(const TrecNvx5MeterAndKeyAndTempo& Another);
    // Equal meters and keys, tempos within 0.01.
    bool SameWith(const TrecNvx5MeterAndKeyAndTempo& Another) const;
};

// The record of a meter symbol of a voice.
struct TrecNvx4SymbolMeter {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    float Scale = 1.0f;
    TrecNvx4Meter Meter;
    TrecNvx4SymbolControlOptions ControlOptions;

    void SetToDefault() { *this = TrecNvx4SymbolMeter(); }
    void Initialize(const TrecNvx4Meter& AMeter, float AScale);
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    // "3/4" or "3/4{C:1.200}"; with bPadWithSpace one blank before and one after.
    QString ToABCText(bool bPadWithSpace) const;
    bool operator==(const TrecNvx4SymbolMeter&) const = default;
};

struct TrecNvx4ABCParseInfo_Meter : TrecNvx4ABCParseInfo_BasicSymbol {
    TrecNvx4SymbolMeter Value;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_KeySignature {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4KeySignature KeySignature;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_KeyAndMeters {
    TQkRange ABCTextRange;
    TNvx4ABCTokenInfoItems TokenItems;
    TrecNvx4KeyAndMeters KeyAndMeters;

    void SetToInvalid();
};

// A meter "a/b" at the range start, both numbers 0..99 with nothing between
// them, optionally followed directly by a control-options group. Text after
// it is left unread. EndIndex at the last character read.
bool ABC_ParseMeter(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Meter& Info, int32_t& EndIndex);
// The meter alone; the invalid meter 0/0 when none reads.
bool ABC_ParseMeterValue(const QString& Text, const TQkRange& Range, TrecNvx4Meter& Meter, int32_t& EndIndex);
// A key at the range start: [digit "="] [ "#" | "b" ] letter A..G; EndIndex at the letter.
bool ABC_ParseKeySignature(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_KeySignature& Info,
                           int32_t& EndIndex);
// A key and meters separated by ",", optionally in one brace group: a key or
// meters alone, or the key first. Reading stops at the first part that is
// not a meter; true when a key or a meter was read.
bool ABC_ParseKeyAndMeters(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_KeyAndMeters& Info,
                           int32_t& EndIndex);

// The meter as a basic symbol of a voice (the reader table of
// ABC_ParseBasicSymbol): a new record, or nullptr when no meter reads.
PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Meter(const QString& Text, const TQkRange& Range,
                                                         int32_t& EndIndex);

// Appends all meters of AOthers in order.
void DynArray_AddMeters(TNvx4MeterArray& AMeters, const TNvx4MeterArray& AOthers);
