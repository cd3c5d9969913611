#pragma once
// Complex play marks: short texts in the score that change how a stretch of
// a song is played on some of its passes through repeats. A mark is written
// "{cpo:P" + a type letter + an optional pass list + "=" + the data + "}":
//   "O" a custom play order of measures      «{cpo:PO=1-4,1-8}»
//   "R" a drum rhythm or one of its switches «{cpo:PR2=NewDefault,Popular3}»
//   "T" a tempo, optionally with a ramp      «{cpo:PT=120,60,4}»
//   "V" voice, volume, transposition, ...    «{cpo:PV13={V=钢琴,Y=90}}»
// This unit reads a mark into TrecComplexPlay, writes what the text forms
// need, holds the preset drum rhythms, and gives what playback takes from a
// mark: tempo points and drum note items. It sits with the notation because
// the text element reader of a text symbol reads marks too.

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.PlayOptions.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The kind of a mark; ComplexPlayType_None (4) for no kind.
enum TComplexPlayType : uint8_t { cptOrder, cptRhythm, cptTempo, cptVoiceVolumeTranspose };
constexpr TComplexPlayType ComplexPlayType_None = static_cast<TComplexPlayType>(4);

// The passes through repeats a mark applies on: one flag per pass 1..9
// (index 0..8). Indexes outside 0..8 are ignored.
struct TrecPassIndex {
    static constexpr int32_t PassCount = 9;
    std::array<bool, PassCount> Value{};

    // "" none, "0" or "-1" all passes, else every digit 1..9 sets its pass
    // and other characters are ignored ("13" passes 1 and 3, "10" pass 1).
    void FromABCText(const QString& AText);
    // "" for none, "-1" for all, else the pass numbers in increasing order.
    QString ToABCText() const;
    // ToABCText, but "" for all passes too.
    QString ToHMIText() const;
    void Add(int32_t APassIndex) { Initialize(APassIndex, true); }
    // Whether the 0-based pass is set; false outside 0..8.
    bool Include(int32_t APassIndex) const;
    void Initialize(int32_t aIndex, bool aValue);
    void InitializeAll(bool aValue) { Value.fill(aValue); }
    void InitializeToAny() { InitializeAll(true); }
    void InitializeToInvalid() { InitializeAll(false); }
    // All nine set.
    bool IsAny() const;
    // At least one set.
    bool IsValid() const;
    void SetToAny() { InitializeToAny(); }
    void SetToInvalid() { InitializeToInvalid(); }
    // The one pass set alone.
    void SetToSinglePass(int32_t APassIndex);
};

// A custom play order: ranges of system measures, 0-based.
struct TrecNvx5RepeatRangeArray {
    std::vector<TQkRange> RangeArray;

    // "a-b" items (1-based, joined by ",") and single measures "a"; any
    // other item and a range ending before it starts is skipped. A text
    // shorter than three characters gives nothing.
    void FromABCText(const QString& AText);
    // "{cpo:PO=1-4,9-12}"; a range that is not a real range is an empty item.
    QString ToABCText() const;
    // Appends only a non-empty range.
    void AddItem(const TQkRange& AItem);
    // Ignored out of bounds.
    void DeleteItem(int32_t AItemIndex);
    // An invalid range out of bounds.
    TQkRange GetItem(int32_t ItemIndex) const;
    // Ignored out of bounds.
    void SetItem(int32_t ItemIndex, const TQkRange& Value);
    int32_t GetItemsCount() const { return static_cast<int32_t>(RangeArray.size()); }
    // No non-empty range.
    bool IsInvalid() const;
    void SetToInvalid() { RangeArray.clear(); }
    // Joins every pair of neighbouring ranges where the second starts right
    // after the first ends, until no such pair is left («1-4,5-8» is 1-8).
    void TryMerge();
};

// A tempo change: from TempoStart to TempoEnd (quarters per minute) over
// TimeContinue seconds, starting TimeDelay seconds after the mark, then
// TempoFinal when it is not 0.
struct TrecComplexTempo {
    float TempoStart = 0;
    float TempoEnd = 0;
    float TimeContinue = 4;
    float TimeDelay = 0;
    float TempoFinal = 0;

    // "start" alone, or "start,end[,continue[,delay[,final]]]"; values that
    // cannot be read after the second keep their not-set value.
    void FromABCText(const QString& AText);
    // "%.4g,%.4g,%.4g" for a normal tempo, else all five values.
    QString ToABCText() const;
    // A slowing down to half the tempo over 4 s.
    void InitToJianMan(float InitTempo);
    // The constant tempo Value.
    void InitToSimpleTempo(float Value);
    void SetToDefault() { InitToJianMan(120); }
    // Not set: 0, 0, 4, 0, 0.
    void SetToInvalid() { *this = TrecComplexTempo(); }
    bool IsInvalid() const;
    // No delay and no final tempo.
    bool IsNormalTempo() const { return TimeDelay == 0 && TempoFinal == 0; }
    float GetTotalTime() const { return TimeDelay + TimeContinue; }
    // The tempo at times from the mark (seconds), about every Interval
    // seconds along a geometric ramp, then the final tempo. Empty for an
    // invalid record. An interval of zero or less (or one too fine to be
    // sampled) takes the ramp in one step, so the points always end.
    void GetTempoArray(float Interval, std::vector<float>& AtTimeArray, std::vector<float>& TempoArray) const;
};

// Voice, volume, expression, extra transposition, effect and controller
// codes of a voice mark.
struct TrecComplexVoiceVolumeTranspose {
    TrecNvx5Voice Voice;
    TrecNvx5Volume Volume;
    TrecNvx5Expression Expression;
    TrecNvx5ExtraTranspose Transpose;
    TrecNvx5Effect Effect;
    TrecNvx5Controller Controller;

    // A brace group of play codes joined by ","; each code goes to the first
    // record (voice, volume, transposition, effect, expression, controller)
    // it makes valid, codes that none takes are ignored.
    void FromABCText(const QString& AText);
    // None of the six records set.
    bool IsInvalid() const;
    void SetToInvalid() { *this = TrecComplexVoiceVolumeTranspose(); }
};

// What a rhythm mark does, with the keyword written in its data.
enum TComplexRhythmType : uint8_t {
    crtInit_HMI,           // "InitHMI"
    crtInit_NoRhythm,      // "InitNone"
    crtInit_DefaultRhythm, // "InitDefault"
    crtNewDefaultRhythm,   // "NewDefault"
    crtFillInRhythm,       // "FillIn"
    crtInsertCrash         // "InsertCrash"
};
constexpr int32_t ComplexRhythmTypeCount = crtInsertCrash + 1;
const std::array<QString, ComplexRhythmTypeCount>& ComplexRhythmTypeKeywords();

// One step of a drum pattern: the drums struck together and how long.
struct TrecComplexRhythmDataItem {
    // MIDI drum notes; the one note 0 is a rest.
    std::vector<uint8_t> Notes;
    float Duration_4th = 0;

    // «(大鼓+镲)_.»: drum names in parentheses joined by "+", then the
    // length: n dashes give n + 1 quarters, else 1 quarter halved by each
    // "_" and made half as long again by each ".". Names that name no drum
    // are left out.
    void FromABCText(const QString& AText);
    // The drums of a "+"-joined name list with the length given.
    void InitializeFromShortNameWithPlus(const QString& ShortNameWithPlus, float ADuration_4th);
    // No notes, or a length that is not positive.
    bool IsInvalid() const { return Notes.empty() || !(Duration_4th > 0); }
    bool IsRest() const { return Notes.size() == 1 && Notes.front() == 0; }
    void SetToInvalid() { *this = TrecComplexRhythmDataItem(); }
};

// A drum pattern: a metronome record (simple mode) or a list of steps.
struct TrecComplexRhythmDataItems {
    bool bSimpleMode = false;
    TrecNvx5MakeBufferOptions_MetronomeData Data_SimpleMode;
    std::vector<TrecComplexRhythmDataItem> Data_NormalMode;

    TrecComplexRhythmDataItems() { SetToInvalid(); }
    // A metronome code; or "Popular1".."Popular100" / "FillIn1".."FillIn100"
    // (presets exist for 1..48 and 1..15); or a brace group of steps joined
    // by "," of which the valid ones are kept.
    void FromABCText(const QString& AText);
    void SetToInvalid();
    // Simple mode: the metronome is invalid; normal mode: no steps.
    bool IsInvalid() const;
    void NormalMode_AddItem(const TrecComplexRhythmDataItem& AItem);
    void NormalMode_AddItem(const QString& ShortNameWithPlus, float ADuration_4th);
    // The preset AType (0-based) of the popular rhythms; none for another type.
    void NormalMode_SetToPopularType(int32_t AType);
    // The preset AType (0-based) of the fill-ins; none for another type.
    void NormalMode_SetToFillInType(int32_t AType);
    // One pass of the pattern as MIDI items (a rest as note 1, velocity 1);
    // empty for an invalid pattern or meter, or MaxDuration <= 0.
    TrecMidiDataBufferItems GetMidiBufferItems(const TrecNvx4Meter& AMeter, float MaxDuration, uint8_t Vel) const;
};

struct TrecComplexRhythm {
    bool bValid = false;
    TComplexRhythmType aType = crtInit_HMI;
    TrecComplexRhythmDataItems RhythmData;

    // A rhythm keyword (exact), then optionally a pattern, joined by ",".
    void FromABCText(const QString& AText);
    void SetToInvalid() { *this = TrecComplexRhythm(); }
    bool IsInvalid() const { return !bValid; }
    // A valid set-up switch: InitHMI, InitNone or InitDefault.
    bool IsInitParam() const;
    bool IsInsertCrash() const { return bValid && aType == crtInsertCrash; }
    bool IsNewDefaultAndFillIn() const { return bValid && (aType == crtNewDefaultRhythm || aType == crtFillInRhythm); }
    // A valid kind that carries a pattern: InitDefault, NewDefault, FillIn.
    bool WithRhythmData() const;
    // The pattern's items for a valid kind with a pattern; else empty.
    TrecMidiDataBufferItems GetMidiBufferItems(const TrecNvx4Meter& AMeter, float MaxDuration, uint8_t Vel) const;
};

// One complex play mark; only the member of its type is meaningful.
struct TrecComplexPlay {
    TrecPassIndex recPassIndex;
    TComplexPlayType aType = ComplexPlayType_None;
    TrecNvx5RepeatRangeArray Order;
    TrecComplexTempo Tempo;
    TrecComplexVoiceVolumeTranspose VoiceVolumeTranspose;
    TrecComplexRhythm Rhythm;

    // Reads a whole mark «{cpo:P...}»; blanks are ignored and "，" reads as
    // ",". A text that is no mark leaves the record invalid.
    void FromABCText(const QString& ABCText);
    // The label shown for the mark: "PO", "PR", "PT" or "PV" with the pass
    // list ("PT13"); empty without a type.
    QString ToHMIText() const;
    // No passes, no type, nothing set.
    void SetToInvalid() { *this = TrecComplexPlay(); }
    // No pass, no type, or the data of its type invalid.
    bool IsInvalid() const;
    bool PassIndexIsInvalid() const { return !recPassIndex.IsValid(); }
    // The mark applies on the 0-based pass.
    bool CheckPassIndex(int32_t APassIndex) const { return recPassIndex.Include(APassIndex); }
    bool IsValidAndIsOrder() const { return IsValidAndIs(cptOrder); }
    bool IsValidAndIsRhythm() const { return IsValidAndIs(cptRhythm); }
    bool IsValidAndIsTempo() const { return IsValidAndIs(cptTempo); }
    bool IsValidAndIsVoiceVolumeTranspose() const { return IsValidAndIs(cptVoiceVolumeTranspose); }

private:
    bool IsValidAndIs(TComplexPlayType AType) const { return aType == AType && !IsInvalid(); }
};

// The size and kind of an overlay element of a text symbol.
struct TrecOverlaySymbolParams {
    TGPSizeF ASize{20, 10};
    bool bFullOverlay = false;

    void SetToDefault() { *this = TrecOverlaySymbolParams(); }
};

// The complex-play element of a text: the element text (inside its braces,
// «cpo:PT=90») read as the mark «{cpo:PT=90}». Fails, with the record
// invalid, when the mark is invalid. EndIndex is the range end.
bool ABC_ParseTextElement_ComplexPlay(const QString& Text, const TQkRange& Range, TrecComplexPlay& ComplexPlay,
                                      int32_t& EndIndex);
