/*
 * Records time-stamped marks in a few fixed timers and turns them into a text report. Start clears
 * one timer and stamps slot 0, each Pause fills the next slot with its type and nesting depth, and
 * Stop pairs exits with enters and builds the lines that GetResults returns. One running flag is
 * shared by the timers, and Pause and Stop do nothing while it is off.
 */
#include "MyUtils.FineTimer.h"

#include "MyUtils.Format.h"

#include <array>
#include <chrono>

namespace {

constexpr int SlotCount = TQkFineTimer::MaxMarks + 2; // slot 0 is the start; the last is never filled

struct TimerState {
    std::array<TQkFineTimerItem, SlotCount> Items;
    int32_t Count = 0;
    QStringList Results;
};

bool GRunning = false;
int64_t GFrequency = 1'000'000'000; // steady clock in nanoseconds
std::array<TimerState, TQkFineTimer::TimerCount> GTimers;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ValidIndex(int TimerIndex) { return TimerIndex >= 0 && TimerIndex < TQkFineTimer::TimerCount; }

// The difference is divided as a double, so fractions survive: 2,500,000 ns / 1e9 x 1000 = 2.5 ms.
float ElapsedMs(const TQkFineTimerItem& AFrom, const TQkFineTimerItem& ATo)
{
    return static_cast<float>(static_cast<double>(ATo.AtTime - AFrom.AtTime) / GFrequency * 1000.0);
}

// Gives each exit the depth of its enter, repeating until nothing pairs.
void PairExits(TimerState& t, int n)
{
    bool bPaired = true;
    while (bPaired) {
        bPaired = false;
        // The scan ends at each new pair and starts again from the front, so earlier exits are
        // settled before later ones.
        for (int r = 1; r < n && !bPaired; ++r) {
            TQkFineTimerItem& exitItem = t.Items[r];
            if (!exitItem.TypeIsExit() || exitItem.CalcInfo_bDeepthIsProcessed)
                continue;
            // Searching backwards finds the nearest open enter, as with brackets. For enter A,
            // enter B, exit, exit, Pause stored the depths 1, 2, 1, 0; pairing turns the exits
            // into 2 and 1.
            for (int k = r - 1; k >= 0; --k) {
                TQkFineTimerItem& enterItem = t.Items[k];
                if (enterItem.TypeIsEnter() && !enterItem.CalcInfo_bDeepthIsProcessed) {
                    exitItem.CalcInfo_Deepth = enterItem.CalcInfo_Deepth;
                    exitItem.CalcInfo_bDeepthIsProcessed = true;
                    enterItem.CalcInfo_bDeepthIsProcessed = true;
                    bPaired = true;
                    break;
                }
            }
        }
    }
}

void BuildReport(TimerState& t)
{
    // Slots in use, the start included. Count keeps growing past MaxMarks, so 300 marks give
    // min(301, 256) = 256.
    const int n = std::min(t.Count + 1, SlotCount - 1);
    if (n >= 2)
        PairExits(t, n);
    t.Results.clear();
    // Runs from Start to the last stored mark, not to Stop; without marks it is 0.00.
    t.Results.append(Format("TotalTime=%.2fms, ", ElapsedMs(t.Items[0], t.Items[n - 1])));
    for (int r = 1; r < n; ++r) {
        TQkFineTimerItem& item = t.Items[r];
        const QString label = item.ID.isEmpty() ? Format("%d#", r) : item.ID;
        // An exit without an enter can have a negative depth, which gets no indent.
        const QString indent(item.CalcInfo_Deepth > 0 ? 2 * item.CalcInfo_Deepth : 0, u' ');
        if (item.TypeIsNormal())
            item.CalcInfo_Result = indent + label + Format("=%.2fms, ", ElapsedMs(t.Items[r - 1], item));
        else
            item.CalcInfo_Result = indent + label;
        t.Results.append(item.CalcInfo_Result);
        if (!item.TypeIsExit())
            continue;
        for (int k = r - 1; k >= 0; --k) {
            TQkFineTimerItem& enterItem = t.Items[k];
            if (enterItem.TypeIsEnter() && enterItem.CalcInfo_Deepth == item.CalcInfo_Deepth) {
                enterItem.CalcInfo_Result += Format("=%.2fms, ", ElapsedMs(enterItem, item));
                if (k < t.Results.size())
                    t.Results[k] = enterItem.CalcInfo_Result;
                break;
            }
        }
    }
}

} // namespace

void TQkFineTimer::Start(int TimerIndex)
{
    if (!ValidIndex(TimerIndex))
        return;
    GRunning = true;
    TimerState& t = GTimers[TimerIndex];
    t.Results.clear();
    for (int i = 0; i < SlotCount - 1; ++i)
        t.Items[i].SetToDefault();
    t.Count = 0;
    // Stamped last, so that clearing the slots is not measured.
    t.Items[0].AtTime = Now();
}

void TQkFineTimer::Pause(int TimerIndex, const QString& AHint, TQkFineTimerItemType AType)
{
    if (!GRunning || !ValidIndex(TimerIndex))
        return;
    TimerState& t = GTimers[TimerIndex];
    // Counts marks beyond the limit too, so GetMarkCount can exceed the number stored.
    ++t.Count;
    if (t.Count > MaxMarks)
        return;
    TQkFineTimerItem& item = t.Items[t.Count];
    const int32_t prevDepth = t.Items[t.Count - 1].CalcInfo_Deepth;
    item.aType = AType;
    item.AtTime = Now();
    item.ID = AHint;
    item.CalcInfo_Deepth = AType == titEnter ? prevDepth + 1 : AType == titExit ? prevDepth - 1 : prevDepth;
}

void TQkFineTimer::Stop(int TimerIndex)
{
    if (!GRunning || !ValidIndex(TimerIndex))
        return;
    GRunning = false;
    BuildReport(GTimers[TimerIndex]);
}

bool TQkFineTimer::IsRunning() { return GRunning; }

const QStringList& TQkFineTimer::GetResults(int TimerIndex)
{
    static const QStringList empty;
    return ValidIndex(TimerIndex) ? GTimers[TimerIndex].Results : empty;
}

int32_t TQkFineTimer::GetMarkCount(int TimerIndex)
{
    return ValidIndex(TimerIndex) ? GTimers[TimerIndex].Count : 0;
}
