#pragma once
// The background writer of the auto-save copies and of the usage record.
// The GUI thread decides what to write (the text it has taken, the
// document's name, a snapshot of the usage record) and hands it over; one
// worker thread runs the jobs one at a time in the order they came, so two
// copies are never written at once and a copy's number is chosen only when
// the copies before it are on disk. A job reads nothing but its arguments
// and the auto-save folder; it never touches a control or the model.
// Every error of a job is swallowed: a missing copy must never disturb the
// user's work.

#include "Nvx4.Basic.UsageInfo.h"

#include <QString>
#include <QThreadPool>

#include <cstdint>

// The copies kept in the auto-save folder, whichever documents they belong to.
inline constexpr int32_t AutoSaveKeepCount = 30;

// Writes AText as the next numbered copy of the document ADocFileName
// (creating the auto-save folder when it is missing) and, with bPrune,
// keeps the AutoSaveKeepCount newest copies. The copy is complete or absent:
// it is written to a temporary file first. Answers the copy's path, empty
// when nothing was written. Safe on any thread.
QString AutoSave_WriteCopy(const QString& ADocFileName, const QString& AText, bool bPrune);

class TNvx4AutoSaveWorker {
public:
    TNvx4AutoSaveWorker();
    // Waits for the jobs still queued.
    ~TNvx4AutoSaveWorker();
    TNvx4AutoSaveWorker(const TNvx4AutoSaveWorker&) = delete;
    TNvx4AutoSaveWorker& operator=(const TNvx4AutoSaveWorker&) = delete;

    // Queues AutoSave_WriteCopy(ADocFileName, AText, true).
    void WriteCopy(const QString& ADocFileName, const QString& AText);
    // Queues the save of a usage snapshot as the file AFileName.
    void SaveUsage(const TrecNvx4UsageInfo& ASnapshot, const QString& AFileName);
    // Returns once every queued job has run.
    void WaitForDone();

private:
    QThreadPool FPool;
};
