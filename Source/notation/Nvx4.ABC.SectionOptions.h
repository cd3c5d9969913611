#pragma once
// The .Options section: the document options that differ from their
// defaults, one option group per line, "name = value, value, ...". A line
// names one of twelve groups (digit, paper, horizontal spacing, gaps,
// vertical spacing, fitting, arcs, accompaniment, chords, drum characters,
// lyrics, the special meter) and overwrites that parameter group of the
// global document options when the compile applies it; groups not named
// keep their defaults. Also the writer of one such line.

#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.DocOptions.h"

#include <QString>

#include <cstdint>
#include <vector>

enum TNvx4SectionOptionItemType : uint8_t {
    soitDigit,
    soitPaper,
    soitHorzSpacing_AW,
    soitHorzSpacing_Gap,
    soitVertSpacing,
    soitFitFactor,
    soitArc,
    soitAccomp,
    soitChord,
    soitDrumPitchChar,
    soitLyric,
    soitSpecialMeter
};
constexpr int SectionOptionItemTypeCount = soitSpecialMeter + 1;

// One option group as the text writes it: its name and how many values a
// line may carry.
struct TrecNvx4SectionOptionItemTypeInfo {
    const char16_t* Name;
    int32_t MinValueCount;
    int32_t MaxValueCount;
};
// "Digit", "Paper", ..., "SpecialMeter" with their value counts, indexed by
// TNvx4SectionOptionItemType.
const TrecNvx4SectionOptionItemTypeInfo& SectionOptionItemType_GetInfo(TNvx4SectionOptionItemType AType);

// One option line. Only the parameter record that ItemType names is
// meaningful; the others stay at their defaults.
struct TrecNvx4ABCParseInfo_OptionItem {
    // pitOption; from the name to the last accepted value; one ttOpionName
    // token, then one ttOptionValue token per accepted value.
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TQkRange NameRange;
    // Every value of the line, trimmed (a blank value as (-1, 0)).
    TRangeArray ValueRanges;
    TNvx4SectionOptionItemType ItemType = soitDigit;
    TrecNvx4DocOptionsParam_Paper Param_Paper;
    TrecNvx4DocOptionsParam_Digit Param_Digit;
    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef Param_HorzSpacing_AW;
    TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef Param_HorzSpacing_Gap;
    TrecNvx4DocOptionsParam_VertSpacing Param_VertSpacing;
    TrecNvx4DocOptionsParam_FitFactor Param_FitFactor;
    TrecNvx4DocOptionsParam_Arc Param_Arc;
    TrecNvx4DocOptionsParam_Accomp Param_Accomp;
    TrecNvx4DocOptionsParam_Chord Param_Chord;
    TrecNvx4DocOptionsParam_DrumPitchChar Param_DrumPitchChar;
    TrecNvx4DocOptionsParam_Lyric Param_Lyric;
    TrecNvx4DocOptionsParam_SpecialMeter Param_SpecialMeter;

    // Header and name invalid, no value ranges.
    void SetToInvalid();
    void AddTokenItem(TNvx4ABCTokenType aType, const TQkRange& ARange);
    // The group's type and its parameter record at its defaults.
    void Initialize(TNvx4SectionOptionItemType AType);
    void Initialize_Digit() { Initialize(soitDigit); }
    void Initialize_Paper() { Initialize(soitPaper); }
    void Initialize_HorzSpacing_AW() { Initialize(soitHorzSpacing_AW); }
    void Initialize_HorzSpacing_Gap() { Initialize(soitHorzSpacing_Gap); }
    void Initialize_VertSpacing() { Initialize(soitVertSpacing); }
    void Initialize_FitFactor() { Initialize(soitFitFactor); }
    void Initialize_Arc() { Initialize(soitArc); }
    void Initialize_Accomp() { Initialize(soitAccomp); }
    void Initialize_Chord() { Initialize(soitChord); }
    void Initialize_DrumPitchChar() { Initialize(soitDrumPitchChar); }
    void Initialize_Lyric() { Initialize(soitLyric); }
    void Initialize_SpecialMeter() { Initialize(soitSpecialMeter); }
    // Copies the group's parameter record into its field of AOptions.
    void ApplyTo(TrecNvx4DocOptions& AOptions) const;
    // "Name = values"; empty when the group writes no values (a paper or
    // arc group at its defaults).
    QString ToABCText() const;
};

struct TrecNvx4ABCParseInfo_Section_Options : TrecNvx4ABCSectionRanges {
    std::vector<TrecNvx4ABCParseInfo_OptionItem> Buffer;

    void AddItem(const TrecNvx4ABCParseInfo_OptionItem& AItem) { Buffer.push_back(AItem); }
    bool BufferIsEmpty() const { return Buffer.empty(); }
    int32_t GetCount() const { return static_cast<int32_t>(Buffer.size()); }
    void Clear()
    {
        ClearRanges();
        Buffer.clear();
    }
};

// Reads one option line (its non-comment range). The line is accepted when
// its name is a group's name and at least one value follows "=", whether or
// not the values are good; a "FitFactor" line with fewer than four values is
// not. The group counts only when the line carries at least its minimum of
// values and every value read (up to its maximum) parses and lies in its
// range; then, unless bOnlyParse, it is copied into the global document
// options (a "Digit" group also rebuilds the note styles). EndIndex at the
// last accepted value, or at the name.
bool ABC_ParseOptionItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_OptionItem& Item,
                         bool bOnlyParse, int32_t& EndIndex);
