#pragma once
// The playback clock. Every 5 ms tick turns the time of the program's clock
// into musical time: milliseconds scaled by a speed ratio, measures from the
// tempo and meter in force, the beat and the sixteenth. Then it calls the
// named entries of its notify list: the event player's "PlayTimer" on every
// tick, its own click entry on every beat, one-shot timers. Tempo, meter
// and speed changes keep the position continuous; a pause freezes musical
// time while real time goes on.
//
// Entries keep their slot for life: deleting one leaves an empty slot, so a
// procedure may delete itself or any other entry, stop the clock or start
// it again during a tick. A tick walks the slots that existed when it
// began, so an entry added during a tick is first called on the next one.
//
// The ticks come from a tick source: the 5 ms high-resolution timer, or
// whatever the installed factory makes (tests fire theirs by hand). One
// global metronome exists at a time; it is never freed inside its own tick.
// Everything runs on the GUI thread.

#include "MidiGloable.h"
#include "MyUtils.EnumSet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// ---------------------------------------------------------------- tick source

// What makes a metronome tick.
class IMetronomeTickSource {
public:
    virtual ~IMetronomeTickSource() = default;
    // The procedure every tick calls; it may free the source.
    virtual void SetOnTick(std::function<void()> AOnTick) = 0;
    virtual bool GetEnabled() const = 0;
    // Ticks come only while enabled.
    virtual void SetEnabled(bool AValue) = 0;
    virtual int32_t GetInterval() const = 0;
    // Milliseconds between ticks.
    virtual void SetInterval(int32_t AValue) = 0;
};

using TMetronomeTickSourceFactory = std::function<std::unique_ptr<IMetronomeTickSource>()>;

// Installs the maker of the tick source of every metronome created from now
// on (an empty one puts the high-resolution timer back) and returns the one
// installed before.
TMetronomeTickSourceFactory SetMetronomeTickSourceFactory(TMetronomeTickSourceFactory AFactory);

// ---------------------------------------------------------------- notify list

enum TMetronomeNotifyEvent : uint8_t {
    mneNewTimer,
    mneNewMeasure,
    mneNewBeat,
    mneNew16thBeat,
    mneNewSecond,
    mneNewTime,
    mneNewRealTime,
    mneAtMeasure,
    mneAtBeat
};

// A set of TMetronomeNotifyEvent.
using TMetronomeNotifyFilter = TEnumSet<TMetronomeNotifyEvent, uint16_t>;

class TMetronome;

// One call of a notify entry: the events of this tick that concern it, and
// the time, measure and meter of the tick. Param1 and Param2 are always 0.
// DeleteThisNotify comes in false; set it to remove the entry afterwards.
using TMetronomeNotifyProc =
    std::function<void(TMetronome* Sender, TMetronomeNotifyFilter EventType, float TimeEscaped, float MeasureEscaped,
                       const TTact& Tact, int32_t Param1, int32_t Param2, bool& DeleteThisNotify)>;

// One entry of the notify list.
struct TMetronomeNotify {
    static constexpr int32_t MaxNameLength = 60;

    QString Name;             // the entry's key, at most MaxNameLength characters
    bool PeriodFlag = false;  // stays after firing
    TMetronomeNotifyFilter EventFilter;
    TMetronomeNotifyProc NotifyProc;
    int32_t Value = 0;                // the beat, measure or interval (ms) waited for
    int32_t AtTimeWhenLastNotify = 0; // real time (ms) of its last call
};

// ---------------------------------------------------------------- clicks

// The notes of the clicks: the first on the first beat of each measure, the
// other on the other beats; durations in milliseconds.
struct TMetronomeNoteParam {
    int32_t Channel = 9;
    int32_t FirstNote_NoteIndex = 77;
    int32_t FirstNote_Velocity = 127;
    int32_t FirstNote_Duration = 100;
    int32_t OtherNote_NoteIndex = 76;
    int32_t OtherNote_Velocity = 127;
    int32_t OtherNote_Duration = 100;

    void SetToDefault() { *this = TMetronomeNoteParam(); }
};

using TProc_MetronomeNoteOn = std::function<void(int32_t ch, int32_t Note, int32_t Vel)>;
using TProc_MetronomeNoteOff = std::function<void(int32_t ch, int32_t Note)>;
// Called on every call of the click entry: its events, the whole measure,
// the beat and the rounded second of the tick.
using TOnNewBeatAndNewSecondProc = std::function<void(TMetronome* Sender, TMetronomeNotifyFilter EventType,
                                                      int32_t NewMeasure, int32_t NewBeat, int32_t NewSecond)>;

// ---------------------------------------------------------------- the clock

class TMetronome {
public:
    using TNotifyEvent = std::function<void(TMetronome* Sender)>;

    static constexpr int32_t DefaultTimerInterval = 5;
    static constexpr const char* ClickNoteOnName = "Metronome_NoteOn";
    static constexpr const char* ClickNoteOffName = "Metronome_NoteOff";

    // Stopped, 4/4 at 120, speed ratio 1, silent clicks off, an empty notify
    // list, the tick source of the installed factory at 5 ms, disabled.
    TMetronome();
    // Frees the tick source and every entry; fires nothing.
    ~TMetronome();
    TMetronome(const TMetronome&) = delete;
    TMetronome& operator=(const TMetronome&) = delete;

    // ---- musical state ----
    float GetTempo() const { return FTempo; }
    // A different tempo first makes the position at the last tick the base,
    // so measures go on without a jump at the new speed.
    void SetTempo(float AValue);
    const TTact& GetTact() const { return FTact; }
    // A different meter rebases as the tempo does.
    void SetTact(const TTact& AValue);
    float GetSpeedRatio() const { return FSpeedRatio; }
    // The time at the last tick becomes the base of the new ratio.
    void SetSpeedRatio(float AValue);
    // Tempo x speed ratio.
    float GetRealTempo() const { return FTempo * FSpeedRatio; }

    // ---- running ----
    bool GetStart() const { return FStart; }
    // true: (re)starts from 0 and fires OnStart; the timer runs. false, when
    // started: stops, resets the position, fires OnStop; the timer stays off
    // until the next start.
    void SetStart(bool AValue);
    bool GetPause() const { return FPause; }
    // While set, musical time stands still and real time goes on.
    void SetPause(bool AValue) { FPause = AValue; }
    // Continues from a musical position: the tempo and meter given, time and
    // measure as given at the last tick; no "new" event fires for the
    // position itself. A stopped clock starts first.
    void StartFrom(float aTempo, const TTact& aTact, float aTimeEscaped, float aMeasureEscaped);
    // Switch the tick source without touching any state.
    void EnableHighTimer();
    void DisableHighTimer();
    int32_t GetTimerInterval() const { return FTimerInterval; }
    // Changes the interval only while the timer is off; ignored otherwise.
    void SetTimerInterval(int32_t AValue);
    // Pause off, real time 0, no second, measure, beat or sixteenth seen
    // yet, time, measure and every base 0 from now on.
    void ResetMetronomeStatus();

    float GetTimeEscaped() const { return FTimeEscaped; }
    int32_t GetRealTimeEscaped() const { return FRealTimeEscaped; }
    float GetMeasureEscaped() const { return FMeasureEscaped; }
    void SetOnStart(TNotifyEvent AValue) { FOnStart = std::move(AValue); }
    void SetOnStop(TNotifyEvent AValue) { FOnStop = std::move(AValue); }

    // ---- clicks ----
    bool GetMetronomeOn() const { return FMetronomeOn; }
    // On: both click notes off, the click entry added, the clock started if
    // it was not. Off: the click entries deleted, both click notes off.
    void SetMetronomeOn(bool AValue);
    bool GetNoSound() const { return FNoSound; }
    // While set, the click procedures are not called.
    void SetNoSound(bool AValue) { FNoSound = AValue; }
    TProc_MetronomeNoteOn Proc_MetronomeNoteOn;
    TProc_MetronomeNoteOff Proc_MetronomeNoteOff;
    TOnNewBeatAndNewSecondProc OnNewBeatAndNewSecondProc;
    TMetronomeNoteParam MetronomeNoteParam;

    // ---- notify list ----
    // false when an entry of that name exists; else appends a periodic entry.
    bool AddNotify_Period_Normal(const QString& Name, TMetronomeNotifyFilter NotifyFilter,
                                 TMetronomeNotifyProc NotifyProc);
    // false when an entry of that name exists; else appends an entry called
    // once when the real time has moved TimeValue ms from now.
    bool AddNotify_OneShot_RealTime(const QString& Name, int32_t TimeValue, TMetronomeNotifyProc NotifyProc);
    // Empties the slot; false for a bad index or an empty slot. When no
    // entry remains, a started clock stops.
    bool DeleteNotify(int32_t NotifyIndex);
    // Deletes the first entry of that name; whether one existed.
    bool DeleteNotify(const QString& NotifyName);
    // The slot of the entry of that name; -1 when none.
    int32_t IndexOfNotify(const QString& NotifyName) const;

    // ---- formulas (single precision) ----
    // Musical time (ms) at a tick count without pauses.
    float GetTimeEscaped(int64_t CurrTickCount) const;
    // Measures at a musical time, from the last tempo or meter change.
    float GetMeasureEscaped(float aCurrTimeEscaped) const;
    // The beat (0-based) within the measure, in the current meter.
    int32_t GetBeatNumFromMeasure(float aMeasure) const;
    // Tempo / 60000 / quarters per measure; 0 for a meter of 0 quarters.
    static float GetMeasuresPerMsFromTempoAndTact(float Tempo, const TTact& Tact);
    // The measure at aCurrTime when aLastMeasure was reached at aLastTime at
    // this tempo and meter.
    static float GetCurrMeasuresFromLastTempoAndTactStatus(float aLastTime, float aLastMeasure, float Tempo,
                                                           const TTact& Tact, float aCurrTime);
    // The beat and the sixteenth within the beat at aMeasure.
    static void GetBeatAnd16thBeatFromMeasureAndTact(float aMeasure, const TTact& aTact, int32_t& aBeat,
                                                     int32_t& a16thBeat);

private:
    friend void SetGlobalMetronome(std::unique_ptr<TMetronome> ANew);

    // One tick of the source.
    void Tick();
    // Calls the entries of the slots that existed when the tick began;
    // false when a call stopped, restarted or repositioned the clock.
    bool CallNotifyEntries(TMetronomeNotifyFilter AEvents, int32_t ABeat);
    // Applies the first matching rule to the entry in slot AIndex.
    void CallNotifyEntry(int32_t AIndex, TMetronomeNotify& AEntry, TMetronomeNotifyFilter AEvents, int32_t ABeat);
    void CallProc(TMetronomeNotify& AEntry, TMetronomeNotifyFilter AEvents, bool& ADelete);
    // The event set of a tick at this second, measure, beat and sixteenth.
    TMetronomeNotifyFilter NewEvents(int32_t ASecond, int32_t AMeasure, int32_t ABeat, int32_t A16th) const;
    // Makes the time and measure at the last tick the base of the tempo and
    // meter.
    void RebaseTempoAndTact();
    bool AddNotify(TMetronomeNotify AEntry);
    // Empty slots at the end go; only between ticks, so no slot a tick
    // knows of moves.
    void DropTrailingEmptySlots();
    // The click entry's procedure.
    void OnClickNotify(TMetronomeNotifyFilter AEvents, float ATime, float AMeasure);
    void ClickNoteOn(int32_t ANote, int32_t AVelocity);
    void ClickNoteOff(int32_t ANote);
    void ClickNotesOff();

    bool FirstTimer = false;
    int64_t LastTickCount = 0;
    int64_t TotalTickCount_Pause = 0;
    int64_t TickCount_NoPause = 0;
    int64_t AtTickWhenStart = 0;
    std::vector<std::unique_ptr<TMetronomeNotify>> NotifyEventList;
    int32_t LastNewSecond = -1;
    int32_t LastNewMeasure = -1;
    int32_t LastNewBeat = -1;
    int32_t LastNew16thBeat = -1;
    int64_t AtTickWhenLastSpeedRatioChange = 0;
    float AtTimeWhenLastSpeedRatioChange = 0;
    std::unique_ptr<IMetronomeTickSource> HighTimer;
    float AtTimeWhenLastTempoOrTactChange = 0;
    float AtMeasureWhenLastTempoOrTactChange = 0;
    bool FStart = false;
    TTact FTact;
    float FTempo = 120;
    float FMeasureEscaped = 0;
    float FTimeEscaped = 0;
    int32_t FRealTimeEscaped = 0;
    int32_t FTimerInterval = DefaultTimerInterval;
    float FSpeedRatio = 1;
    bool FMetronomeOn = false;
    TNotifyEvent FOnStop;
    TNotifyEvent FOnStart;
    bool FNoSound = true;
    bool FPause = false;

    int32_t FLiveNotifyCount = 0;
    // Counts starts, stops and repositionings, so a tick sees one made by a
    // procedure it called.
    uint32_t FPositionEpoch = 0;
    bool FInTick = false;
    // Set when the global metronome was replaced during this one's tick.
    bool FFreeAfterTick = false;
    // Entries deleted during a tick, freed when it ends (one may be running).
    std::vector<std::unique_ptr<TMetronomeNotify>> FDeletedInTick;
};

// ---------------------------------------------------------------- the global one

// The metronome in use; nullptr when none.
TMetronome* GlobalMetronome();
// Installs ANew (nullptr for none) and frees the metronome before: at once,
// or at the end of its tick when it is inside one.
void SetGlobalMetronome(std::unique_ptr<TMetronome> ANew);
