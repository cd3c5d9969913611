/*
 * Turns timer ticks into a musical position and calls the notify entries that the new position
 * concerns. A tick takes paused time off the clock, derives milliseconds from the last speed
 * change and measures from the last tempo or meter change, then compares the whole second,
 * measure, beat and sixteenth with those last seen. Procedures may call back into the metronome,
 * so an epoch counter reveals a moved clock, deleted entries stay in memory until the tick ends,
 * and a replaced global metronome is freed by its own tick. The clicks are ordinary entries of the
 * same list.
 */
#include "QkMetronome.h"

#include "MyUtils.Clock.h"
#include "MyUtils.Math.h"
#include "QkTimer.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// The 5 ms high-resolution timer, ticking on the GUI thread.
class THiTimerTickSource final : public IMetronomeTickSource {
public:
    THiTimerTickSource() : FTimer(nullptr, TMetronome::DefaultTimerInterval)
    {
        FTimer.SetTimerRes(1);
        FTimer.SetUseThread(false);
        FTimer.SetSynchronize(false);
        FTimer.SetThreadPriority(tpNormal);
        FTimer.SetOnTimer([this](TQkHiTimer*) {
            // The tick may free this source: run a copy.
            const std::function<void()> onTick = FOnTick;
            if (onTick)
                onTick();
        });
    }
    void SetOnTick(std::function<void()> AOnTick) override { FOnTick = std::move(AOnTick); }
    bool GetEnabled() const override { return FTimer.GetEnabled(); }
    void SetEnabled(bool AValue) override { FTimer.SetEnabled(AValue); }
    int32_t GetInterval() const override { return FTimer.GetInterval(); }
    void SetInterval(int32_t AValue) override { FTimer.SetInterval(AValue); }

private:
    std::function<void()> FOnTick;
    // Declared after FOnTick and therefore destroyed before it, so the procedure outlives the
    // timer that reads it.
    TQkHiTimer FTimer;
};

std::unique_ptr<IMetronomeTickSource> MakeHiTimerTickSource() { return std::make_unique<THiTimerTickSource>(); }

// A static inside a function is built on first use, so the factory is ready however early the
// first metronome is created.
TMetronomeTickSourceFactory& TickSourceFactory()
{
    static TMetronomeTickSourceFactory factory = MakeHiTimerTickSource;
    return factory;
}

std::unique_ptr<TMetronome>& GlobalMetronomeSlot()
{
    static std::unique_ptr<TMetronome> metronome;
    return metronome;
}

int64_t Now() { return Clock().NowMs(); }

} // namespace

TMetronomeTickSourceFactory SetMetronomeTickSourceFactory(TMetronomeTickSourceFactory AFactory)
{
    if (!AFactory)
        AFactory = MakeHiTimerTickSource;
    // The returned factory can be passed back in to restore the earlier state. Metronomes that
    // already exist keep the source they were built with.
    return std::exchange(TickSourceFactory(), std::move(AFactory));
}

// ---------------------------------------------------------------- life

TMetronome::TMetronome() : HighTimer(TickSourceFactory()())
{
    // The source is switched off before it gets its procedure, so no tick can reach a half-built
    // object.
    HighTimer->SetEnabled(false);
    HighTimer->SetInterval(FTimerInterval);
    HighTimer->SetOnTick([this] { Tick(); });
    ResetMetronomeStatus();
}

TMetronome::~TMetronome()
{
    // When the metronome frees itself at the end of a tick, this clears the very procedure that is
    // running, which is why the timer source calls a copy.
    HighTimer->SetOnTick(nullptr);
    HighTimer->SetEnabled(false);
}

// ---------------------------------------------------------------- musical state

void TMetronome::RebaseTempoAndTact()
{
    // Callers must run this before they store the new tempo or meter, because the measure is
    // worked out with the old ones. Example: 4/4 at 120 reaches measure 1.5 at 3000 ms, which
    // becomes the base; after a change to 60, 5000 ms gives 1.5 + 2000 * 0.00025 = 2.0.
    const float time = GetTimeEscaped(TickCount_NoPause);
    AtMeasureWhenLastTempoOrTactChange = GetMeasureEscaped(time);
    AtTimeWhenLastTempoOrTactChange = time;
}

void TMetronome::SetTempo(float AValue)
{
    if (AValue == FTempo)
        return;
    RebaseTempoAndTact();
    FTempo = AValue;
}

void TMetronome::SetTact(const TTact& AValue)
{
    if (AValue.FenZi == FTact.FenZi && AValue.FenMu == FTact.FenMu)
        return;
    RebaseTempoAndTact();
    FTact = AValue;
}

void TMetronome::SetSpeedRatio(float AValue)
{
    // The time must be taken while the old ratio is still in force. With 1000 ms reached at ratio
    // 1, a change to 0.5 makes 1000 the base, and 400 ms later the time is 1200. The tempo base is
    // kept in musical time, so it needs no change here.
    AtTimeWhenLastSpeedRatioChange = GetTimeEscaped(TickCount_NoPause);
    AtTickWhenLastSpeedRatioChange = TickCount_NoPause;
    FSpeedRatio = AValue;
}

// ---------------------------------------------------------------- running

void TMetronome::SetStart(bool AValue)
{
    // Stopping a stopped clock does nothing, not even OnStop; starting a running one restarts it.
    if (!AValue && !FStart)
        return;
    // If this runs inside a tick, the changed epoch makes that tick skip its remaining entries and
    // leave the reset position alone.
    ++FPositionEpoch;
    HighTimer->SetEnabled(false);
    ResetMetronomeStatus();
    FStart = AValue;
    FirstTimer = AValue;
    if (AValue) {
        // Provisional: the first tick sets it again, so the wait for that tick does not count as
        // elapsed time.
        AtTickWhenStart = Now();
        // Called before the source is enabled, so the handler finishes before the first tick of
        // this start.
        if (FOnStart)
            FOnStart(this);
        HighTimer->SetEnabled(true);
    } else if (FOnStop) {
        FOnStop(this);
    }
}

void TMetronome::StartFrom(float aTempo, const TTact& aTact, float aTimeEscaped, float aMeasureEscaped)
{
    // Must come first, because starting resets the bases that are set below. The first tick then
    // moves the tick base to its own moment, so a clock started here begins at exactly
    // aTimeEscaped.
    if (!FStart)
        SetStart(true);
    ++FPositionEpoch;
    AtTimeWhenLastTempoOrTactChange = aTimeEscaped;
    AtMeasureWhenLastTempoOrTactChange = aMeasureEscaped;
    AtTimeWhenLastSpeedRatioChange = aTimeEscaped;
    AtTickWhenLastSpeedRatioChange = TickCount_NoPause;
    FTempo = aTempo;
    FTact = aTact;
    FTimeEscaped = aTimeEscaped;
    FMeasureEscaped = aMeasureEscaped;
    // Marks the position as already seen. Starting at 5000 ms and measure 2.5 in 4/4 stores second
    // 5, measure 2, beat 2 and sixteenth 0, so the next new beat comes at measure 2.75.
    LastNewSecond = static_cast<int32_t>(std::trunc(aTimeEscaped / 1000));
    LastNewMeasure = static_cast<int32_t>(std::trunc(aMeasureEscaped));
    GetBeatAnd16thBeatFromMeasureAndTact(aMeasureEscaped, aTact, LastNewBeat, LastNew16thBeat);
}

void TMetronome::EnableHighTimer() { HighTimer->SetEnabled(true); }

void TMetronome::DisableHighTimer() { HighTimer->SetEnabled(false); }

void TMetronome::SetTimerInterval(int32_t AValue)
{
    if (HighTimer->GetEnabled())
        return;
    FTimerInterval = AValue;
    HighTimer->SetInterval(AValue);
}

void TMetronome::ResetMetronomeStatus()
{
    FPause = false;
    FRealTimeEscaped = 0;
    // No position from 0 on equals -1, so the first tick after a start reports second, measure,
    // beat and sixteenth as new. Tempo, meter, speed ratio and the notify list survive a reset.
    LastNewSecond = LastNewMeasure = LastNewBeat = LastNew16thBeat = -1;
    FTimeEscaped = 0;
    FMeasureEscaped = 0;
    AtTimeWhenLastTempoOrTactChange = 0;
    AtMeasureWhenLastTempoOrTactChange = 0;
    AtTimeWhenLastSpeedRatioChange = 0;
    // "The last tick" is now, so a tempo set before the first tick rebases at 0.
    AtTickWhenLastSpeedRatioChange = TickCount_NoPause = Now();
}

// ---------------------------------------------------------------- the tick

void TMetronome::Tick()
{
    // Drops a tick that arrives while another is still running, for instance when a procedure runs
    // an event loop, and one that arrives after a stop.
    if (FInTick || !FStart)
        return;
    FInTick = true;
    const int64_t now = Now();
    if (FirstTimer) {
        FirstTimer = false;
        TotalTickCount_Pause = 0;
        LastTickCount = AtTickWhenStart = AtTickWhenLastSpeedRatioChange = now;
        FPause = false;
    }
    FRealTimeEscaped = static_cast<int32_t>(now - AtTickWhenStart);
    // Paused time is added up tick by tick. With ticks at 100, 105, 110 and 115 and the middle two
    // paused, the total is 10 and the last tick counts as 105, so musical time moved by 5 ms. No
    // entry is called while paused, not even a real-time one; one that came due is called on the
    // first tick afterwards.
    if (FPause) {
        TotalTickCount_Pause += now - LastTickCount;
    } else {
        TickCount_NoPause = now - TotalTickCount_Pause;
        FTimeEscaped = GetTimeEscaped(TickCount_NoPause);
        FMeasureEscaped = GetMeasureEscaped(FTimeEscaped);
        const auto second = static_cast<int32_t>(std::trunc(FTimeEscaped / 1000));
        const auto measure = static_cast<int32_t>(std::trunc(FMeasureEscaped));
        int32_t beat = 0;
        int32_t sixteenth = 0;
        GetBeatAnd16thBeatFromMeasureAndTact(FMeasureEscaped, FTact, beat, sixteenth);
        // The values are stored only if no procedure moved the clock; otherwise they would
        // overwrite what SetStart or StartFrom has just set.
        if (CallNotifyEntries(NewEvents(second, measure, beat, sixteenth), beat)) {
            LastNewSecond = second;
            LastNewMeasure = measure;
            LastNewBeat = beat;
            LastNew16thBeat = sixteenth;
        }
    }
    LastTickCount = now;
    // Every call has returned by now, so no procedure is running out of an entry freed here.
    FDeletedInTick.clear();
    DropTrailingEmptySlots();
    FInTick = false;
    // Has to stay the last statement, since no member may be touched after it.
    if (FFreeAfterTick)
        delete this;
}

TMetronomeNotifyFilter TMetronome::NewEvents(int32_t ASecond, int32_t AMeasure, int32_t ABeat, int32_t A16th) const
{
    TMetronomeNotifyFilter events{mneNewTimer};
    // Tested for difference rather than for growth, so a jump backwards counts as new too.
    if (ASecond != LastNewSecond)
        events.Include(mneNewSecond);
    // A new measure implies a new beat even when the beat number stays the same: with one beat in
    // a measure it is 0 every time.
    if (AMeasure != LastNewMeasure) {
        events.Include(mneNewMeasure);
        events.Include(mneNewBeat);
    }
    if (ABeat != LastNewBeat)
        events.Include(mneNewBeat);
    if (A16th != LastNew16thBeat)
        events.Include(mneNew16thBeat);
    return events;
}

bool TMetronome::CallNotifyEntries(TMetronomeNotifyFilter AEvents, int32_t ABeat)
{
    const uint32_t epoch = FPositionEpoch;
    // Fixed before the first call, so entries that a procedure appends wait for the next tick.
    const auto count = static_cast<int32_t>(NotifyEventList.size());
    for (int32_t i = 0; i < count; ++i) {
        // Checked before each entry, so none is called with a position that an earlier procedure
        // has made out of date.
        if (epoch != FPositionEpoch || FFreeAfterTick)
            return false;
        // Entries deleted during the tick stay in memory until it ends.
        TMetronomeNotify* entry = NotifyEventList[i].get();
        // The slots hold pointers, so the entry stays where it is even if its procedure adds
        // others and the vector grows.
        if (entry && entry->NotifyProc)
            CallNotifyEntry(i, *entry, AEvents, ABeat);
    }
    return epoch == FPositionEpoch;
}

void TMetronome::CallNotifyEntry(int32_t AIndex, TMetronomeNotify& AEntry, TMetronomeNotifyFilter AEvents,
                                 int32_t ABeat)
{
    bool deleteIt = false;
    // At most one rule applies to an entry in a tick, and the order decides which. An entry
    // waiting for a beat or measure that is not this one returns at once, without trying the rules
    // below.
    if (AEvents.Contains(mneNewBeat) && AEntry.EventFilter.Contains(mneAtBeat)) {
        if (ABeat != AEntry.Value)
            return;
        CallProc(AEntry, {mneAtBeat}, deleteIt);
        // Overrides the procedure's own answer: an entry waiting for a beat or measure fires once.
        deleteIt = true;
    } else if (AEvents.Contains(mneNewMeasure) && AEntry.EventFilter.Contains(mneAtMeasure)) {
        // Just after a measure begins, rounding gives its number: 4.002 becomes 4.
        if (Round(FMeasureEscaped) != AEntry.Value)
            return;
        CallProc(AEntry, {mneAtMeasure}, deleteIt);
        deleteIt = true;
    } else if (AEntry.EventFilter.Contains(mneNewRealTime)) {
        // With Value 100 and the last call at 2000, the entry is due on the first tick at 2100 or
        // later. The absolute difference also lets an entry come due when a restart has set real
        // time back below its mark; the 64-bit subtraction cannot overflow.
        if (std::abs(static_cast<int64_t>(FRealTimeEscaped) - AEntry.AtTimeWhenLastNotify) < AEntry.Value)
            return;
        // Takes the time of this tick, not the time due, so a call at 2103 makes the next one due
        // at 2203.
        AEntry.AtTimeWhenLastNotify = FRealTimeEscaped;
        CallProc(AEntry, {mneNewRealTime}, deleteIt);
        deleteIt = deleteIt || !AEntry.PeriodFlag;
    } else {
        // The procedure is told only of the events that it asked for and that happened in this
        // tick.
        const TMetronomeNotifyFilter events = AEntry.EventFilter & AEvents;
        if (events.IsEmpty())
            return;
        CallProc(AEntry, events, deleteIt);
        deleteIt = deleteIt || !AEntry.PeriodFlag;
    }
    // The procedure may have emptied the slot already; then this answers false.
    if (deleteIt)
        DeleteNotify(AIndex);
}

void TMetronome::CallProc(TMetronomeNotify& AEntry, TMetronomeNotifyFilter AEvents, bool& ADelete)
{
    // Cleared before the call, so a procedure that leaves it alone keeps a periodic entry in the
    // list.
    ADelete = false;
    AEntry.NotifyProc(this, AEvents, FTimeEscaped, FMeasureEscaped, FTact, 0, 0, ADelete);
}

// ---------------------------------------------------------------- notify list

bool TMetronome::AddNotify(TMetronomeNotify AEntry)
{
    // Cut before the comparison, so two names that agree in their first 60 characters are the same
    // key.
    AEntry.Name.truncate(TMetronomeNotify::MaxNameLength);
    if (IndexOfNotify(AEntry.Name) >= 0)
        return false;
    // Appended even when an empty slot exists, so a slot number that a running tick holds cannot
    // come to mean another entry.
    NotifyEventList.push_back(std::make_unique<TMetronomeNotify>(std::move(AEntry)));
    ++FLiveNotifyCount;
    return true;
}

bool TMetronome::AddNotify_Period_Normal(const QString& Name, TMetronomeNotifyFilter NotifyFilter,
                                         TMetronomeNotifyProc NotifyProc)
{
    TMetronomeNotify entry;
    entry.Name = Name;
    entry.PeriodFlag = true;
    entry.EventFilter = NotifyFilter;
    entry.NotifyProc = std::move(NotifyProc);
    return AddNotify(std::move(entry));
}

bool TMetronome::AddNotify_OneShot_RealTime(const QString& Name, int32_t TimeValue, TMetronomeNotifyProc NotifyProc)
{
    TMetronomeNotify entry;
    entry.Name = Name;
    entry.PeriodFlag = false;
    entry.EventFilter = {mneNewRealTime};
    entry.NotifyProc = std::move(NotifyProc);
    entry.Value = TimeValue;
    // The wait counts from the real time of the last tick: added at 1200 with TimeValue 100, the
    // entry is called on the first tick at 1300 or later.
    entry.AtTimeWhenLastNotify = FRealTimeEscaped;
    return AddNotify(std::move(entry));
}

bool TMetronome::DeleteNotify(int32_t NotifyIndex)
{
    if (NotifyIndex < 0 || NotifyIndex >= static_cast<int32_t>(NotifyEventList.size()) ||
        !NotifyEventList[NotifyIndex])
        return false;
    std::unique_ptr<TMetronomeNotify> entry = std::move(NotifyEventList[NotifyIndex]);
    // Its procedure may be the one running, so the entry is kept until the tick ends; outside a
    // tick it is freed on return.
    if (FInTick)
        FDeletedInTick.push_back(std::move(entry));
    --FLiveNotifyCount;
    // Deleting the last entry also resets the position and fires OnStop through SetStart.
    if (FLiveNotifyCount == 0 && FStart)
        SetStart(false);
    return true;
}

bool TMetronome::DeleteNotify(const QString& NotifyName)
{
    const int32_t index = IndexOfNotify(NotifyName);
    return index >= 0 && DeleteNotify(index);
}

int32_t TMetronome::IndexOfNotify(const QString& NotifyName) const
{
    // Cut as AddNotify cuts, so a long name still finds its entry.
    const QString name = NotifyName.left(TMetronomeNotify::MaxNameLength);
    for (size_t i = 0; i < NotifyEventList.size(); ++i)
        if (NotifyEventList[i] && NotifyEventList[i]->Name == name)
            return static_cast<int32_t>(i);
    return -1;
}

void TMetronome::DropTrailingEmptySlots()
{
    // An empty slot between live ones stays until the entries after it are gone.
    while (!NotifyEventList.empty() && !NotifyEventList.back())
        NotifyEventList.pop_back();
}

// ---------------------------------------------------------------- formulas

float TMetronome::GetTimeEscaped(int64_t CurrTickCount) const
{
    // Subtracting the integers before the conversion keeps the milliseconds that a float would
    // lose on a large tick count. At ratio 1.5 and base time 1000, 2000 ticks give 4000.
    return static_cast<float>(CurrTickCount - AtTickWhenLastSpeedRatioChange) * FSpeedRatio +
           AtTimeWhenLastSpeedRatioChange;
}

float TMetronome::GetMeasureEscaped(float aCurrTimeEscaped) const
{
    return GetCurrMeasuresFromLastTempoAndTactStatus(AtTimeWhenLastTempoOrTactChange,
                                                     AtMeasureWhenLastTempoOrTactChange, FTempo, FTact,
                                                     aCurrTimeEscaped);
}

int32_t TMetronome::GetBeatNumFromMeasure(float aMeasure) const
{
    int32_t beat = 0;
    int32_t sixteenth = 0;
    GetBeatAnd16thBeatFromMeasureAndTact(aMeasure, FTact, beat, sixteenth);
    return beat;
}

float TMetronome::GetMeasuresPerMsFromTempoAndTact(float Tempo, const TTact& Tact)
{
    return Tact.GetMeasuresPerMs(Tempo);
}

float TMetronome::GetCurrMeasuresFromLastTempoAndTactStatus(float aLastTime, float aLastMeasure, float Tempo,
                                                            const TTact& Tact, float aCurrTime)
{
    // Example: 3/4 at 90 gives 90 / 60000 / 3 = 0.0005 measures per ms, so from measure 2 at 4000
    // ms the clock reaches measure 3 at 6000 ms.
    return GetMeasuresPerMsFromTempoAndTact(Tempo, Tact) * (aCurrTime - aLastTime) + aLastMeasure;
}

void TMetronome::GetBeatAnd16thBeatFromMeasureAndTact(float aMeasure, const TTact& aTact, int32_t& aBeat,
                                                      int32_t& a16thBeat)
{
    // Measure 2.65 with four beats gives 2.6, so beat 2; 2.6 * 4 = 10.4 gives 10, and 10 % 4 is
    // sixteenth 2. The second result is a quarter of a beat, whatever note value the beat has.
    const float beats = Frac(aMeasure) * static_cast<float>(aTact.FenZi);
    aBeat = static_cast<int32_t>(std::trunc(beats));
    a16thBeat = static_cast<int32_t>(std::trunc(beats * 4)) % 4;
}

// ---------------------------------------------------------------- clicks

void TMetronome::SetMetronomeOn(bool AValue)
{
    if (AValue == FMetronomeOn)
        return;
    FMetronomeOn = AValue;
    if (AValue) {
        ClickNotesOff();
        // Added before the clock starts, so the first beat already clicks.
        AddNotify_Period_Normal(ClickNoteOnName, {mneNewBeat, mneNewSecond},
                                [this](TMetronome*, TMetronomeNotifyFilter AEvents, float ATime, float AMeasure,
                                       const TTact&, int32_t, int32_t, bool& ADelete) {
                                    ADelete = false;
                                    OnClickNotify(AEvents, ATime, AMeasure);
                                });
        if (!FStart)
            SetStart(true);
    } else {
        // If no other entry is left, deleting these stops the clock as well.
        DeleteNotify(QString::fromLatin1(ClickNoteOnName));
        DeleteNotify(QString::fromLatin1(ClickNoteOffName));
        // Needed because the entry that would have ended a sounding click has just been deleted.
        ClickNotesOff();
    }
}

void TMetronome::OnClickNotify(TMetronomeNotifyFilter AEvents, float ATime, float AMeasure)
{
    const int32_t beat = GetBeatNumFromMeasure(AMeasure);
    if (AEvents.Contains(mneNewBeat)) {
        const TMetronomeNoteParam& p = MetronomeNoteParam;
        const bool first = beat == 0;
        // The note-off below captures this number, so it ends the note that was started even if
        // MetronomeNoteParam changes meanwhile.
        const int32_t note = first ? p.FirstNote_NoteIndex : p.OtherNote_NoteIndex;
        ClickNoteOn(note, first ? p.FirstNote_Velocity : p.OtherNote_Velocity);
        // A note-off still waiting is kept; no second one is added.
        AddNotify_OneShot_RealTime(ClickNoteOffName, first ? p.FirstNote_Duration : p.OtherNote_Duration,
                                   [this, note](TMetronome*, TMetronomeNotifyFilter, float, float, const TTact&,
                                                int32_t, int32_t, bool& ADelete) {
                                       ADelete = false;
                                       ClickNoteOff(note);
                                   });
    }
    // Runs for a new second without a beat too, as the click entry asks for both events. The
    // measure is cut to a whole number while the second is rounded: 1999.7 ms is passed on as 2.
    if (OnNewBeatAndNewSecondProc)
        OnNewBeatAndNewSecondProc(this, AEvents, static_cast<int32_t>(std::trunc(AMeasure)), beat,
                                  static_cast<int32_t>(Round(ATime / 1000)));
}

void TMetronome::ClickNoteOn(int32_t ANote, int32_t AVelocity)
{
    // FNoSound starts as true, so clicks stay silent until SetNoSound(false) is called and a
    // procedure is set.
    if (!FNoSound && Proc_MetronomeNoteOn)
        Proc_MetronomeNoteOn(MetronomeNoteParam.Channel, ANote, AVelocity);
}

void TMetronome::ClickNoteOff(int32_t ANote)
{
    if (!FNoSound && Proc_MetronomeNoteOff)
        Proc_MetronomeNoteOff(MetronomeNoteParam.Channel, ANote);
}

void TMetronome::ClickNotesOff()
{
    ClickNoteOff(MetronomeNoteParam.FirstNote_NoteIndex);
    ClickNoteOff(MetronomeNoteParam.OtherNote_NoteIndex);
}

// ---------------------------------------------------------------- the global one

TMetronome* GlobalMetronome() { return GlobalMetronomeSlot().get(); }

void SetGlobalMetronome(std::unique_ptr<TMetronome> ANew)
{
    // The new metronome is installed before the old one is freed, so GlobalMetronome() does not
    // return one that is being destroyed.
    std::unique_ptr<TMetronome> old = std::exchange(GlobalMetronomeSlot(), std::move(ANew));
    if (old && old->FInTick) {
        // Its tick frees it when it returns.
        old->DisableHighTimer();
        // Together with the release below this hands ownership to the running Tick, which deletes
        // the object as its last act.
        old->FFreeAfterTick = true;
        old.release();
    }
}
