/*
 * Queues file writes as jobs that own copies of their arguments and let no exception out into the
 * pool's thread. AutoSave_WriteCopy picks the name, then makes sure the folder exists, then saves
 * and prunes. WriteCopy drops the path it answers, so a failed background copy goes unreported.
 */
#include "Nvx4.AutoSaveWorker.h"

#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.Folders.h"

QString AutoSave_WriteCopy(const QString& ADocFileName, const QString& AText, bool bPrune)
{
    try {
        const QString copy = AutoSave_GetNextBackupFileName(ADocFileName);
        if (copy.isEmpty())
            return {};
        if (!AutoSaveFolder_Exists() && !AutoSaveFolder_Create())
            return {};
        const bool bWritten = ABCDocument_Save(copy, AText);
        // Pruning also follows a failed save; the answer depends on bWritten alone.
        if (bPrune)
            AutoSave_DeleteFrom(AutoSaveKeepCount);
        return bWritten ? copy : QString();
    } catch (...) {
        return {};
    }
}

TNvx4AutoSaveWorker::TNvx4AutoSaveWorker()
{
    // One thread: the jobs run one after another in the order queued.
    FPool.setMaxThreadCount(1);
}

TNvx4AutoSaveWorker::~TNvx4AutoSaveWorker() { WaitForDone(); }

void TNvx4AutoSaveWorker::WriteCopy(const QString& ADocFileName, const QString& AText)
{
    // Captured by value, since the caller's strings may be gone when the job runs.
    FPool.start([ADocFileName, AText] { AutoSave_WriteCopy(ADocFileName, AText, true); });
}

void TNvx4AutoSaveWorker::SaveUsage(const TrecNvx4UsageInfo& ASnapshot, const QString& AFileName)
{
    FPool.start([ASnapshot, AFileName] {
        try {
            UsageInfo_SaveSnapshotToFile(ASnapshot, AFileName);
        } catch (...) {
            // The usage record is a courtesy; its file is written next minute.
        }
    });
}

void TNvx4AutoSaveWorker::WaitForDone() { FPool.waitForDone(); }
