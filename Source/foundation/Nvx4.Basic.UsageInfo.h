#pragma once
// The usage record ("NvxUsageInfo.cfg" in the program folder, 16 bytes: the
// first start as a date-time, the minutes of use and the notes entered) with
// the score and level shown on the start window, and the run marker
// "NvxLog.txt": an empty UTF-16 file that exists while the program runs, so
// that a marker found at start-up tells of a run that did not end normally.
//
// The record lives on the main thread. Once a minute the shell counts a
// minute, takes a snapshot and its file name on the main thread, and hands
// both to a worker thread that saves them; the save reads nothing but its
// arguments, so it never sees the main thread's fields half-changed.

#include "Nvx4.Basic.RawImage.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

inline constexpr char UsageInfoFileName[] = "NvxUsageInfo.cfg";
inline constexpr char LogFileName[] = "NvxLog.txt";

// A date-time as days since 30 December 1899 (the fraction is the time of
// day), local time.
double DateTime_ToDays(const QDateTime& ADateTime);
// The invalid date-time for days that are no number or lie outside
// 30 December 1899 .. 31 December 9999.
QDateTime DateTime_FromDays(double ADays);

struct TrecNvx4UsageInfo {
    static constexpr int32_t ImageSize = 16;

    double FirstStart = 0; // days, see DateTime_ToDays
    int32_t Minutes = 0;
    int32_t NotesEntered = 0;

    // First start now, both counters 0.
    void SetToDefault();
    // Minutes + notes - round(0.05 x idle minutes), idle being the whole days
    // since the first start in minutes less the minutes of use (0 when
    // negative); limited to the Integer range.
    int32_t GetScore(const QDateTime& ANow) const;
    // Score div 500.
    int32_t GetLevel(const QDateTime& ANow) const;
    // Reading keeps a first start within 1899 .. 9999 (else now) and the
    // counters at 0 or more.
    void ImageTransfer(const TNvx4RawImageIO& io);
};

// The usage record of this run (main thread only).
TrecNvx4UsageInfo& GetUsageInfo();
// "NvxUsageInfo.cfg" of the program folder; empty while it is not set.
QString UsageInfo_GetFileName();
// A fresh record, then the file when it is exactly 16 bytes long.
void UsageInfo_LoadFromFile();
// Saves the record now (main thread).
bool UsageInfo_SaveToFile();
// A copy of the record for a save on another thread.
TrecNvx4UsageInfo UsageInfo_GetSnapshot();
// Writes a snapshot as the whole file AFileName; the old file is replaced only
// once the new one is complete. Safe on any thread.
bool UsageInfo_SaveSnapshotToFile(const TrecNvx4UsageInfo& ASnapshot, const QString& AFileName);
// Both counters stop at the largest Integer.
void UsageInfo_IncMinutes();
void UsageInfo_IncNotesEntered();
int32_t UsageInfo_GetScore();
int32_t UsageInfo_GetLevel();
// "LV%d".
QString UsageInfo_GetLevelText();

// The run marker in the program folder; nothing happens while it is not set.
// Writes the empty marker (a UTF-16 byte-order mark alone).
bool Log_Clear();
// Deletes it at a normal close.
bool Log_Delete();
bool Log_Exists();
