#pragma once
// Program-wide timing marks. Code on the compile, build and draw paths places
// named marks; they are recorded only while a measurement runs (Start..Stop),
// otherwise a mark returns at once. Main thread only.

#include <QString>
#include <QStringList>

#include <cstdint>

enum TQkFineTimerItemType : uint8_t { titNormal, titEnter, titExit };

struct TQkFineTimerItem {
    TQkFineTimerItemType aType = titNormal;
    int64_t AtTime = 0;
    QString ID;
    QString CalcInfo_Result;
    int32_t CalcInfo_Deepth = 0;
    bool CalcInfo_bDeepthIsProcessed = false;

    void SetToDefault() { *this = TQkFineTimerItem(); }
    bool TypeIsNormal() const { return aType == titNormal; }
    bool TypeIsEnter() const { return aType == titEnter; }
    bool TypeIsExit() const { return aType == titExit; }
};

class TQkFineTimer {
public:
    static constexpr int TimerCount = 4;
    static constexpr int MaxMarks = 255;

    static void Start(int TimerIndex);
    static void Pause(int TimerIndex, const QString& AHint, TQkFineTimerItemType AType = titNormal);
    static void Pause_Enter(int TimerIndex, const QString& AHint) { Pause(TimerIndex, AHint, titEnter); }
    static void Pause_Exit(int TimerIndex, const QString& AHint) { Pause(TimerIndex, AHint, titExit); }
    static void Stop(int TimerIndex);

    static bool IsRunning();
    // The report of the last Stop of this timer (empty before any).
    static const QStringList& GetResults(int TimerIndex);
    static int32_t GetMarkCount(int TimerIndex);
};
