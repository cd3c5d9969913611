#pragma once
// Points the program folder to a fresh temporary folder, or to a fixed one,
// for one test and puts the previous folder back afterwards.

#include "Nvx4.Basic.Common.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

class TTempProgramFolder {
public:
    TTempProgramFolder() : FSaved(GetProgramFolder()) { SetProgramFolder(FDir.path()); }
    ~TTempProgramFolder() { SetProgramFolder(FSaved); }
    TTempProgramFolder(const TTempProgramFolder&) = delete;
    TTempProgramFolder& operator=(const TTempProgramFolder&) = delete;

    bool IsValid() const { return FDir.isValid(); }
    QString FilePath(const QString& AName) const { return GetProgramFolder() + AName; }
    // Writes ABytes as the whole file AName in the folder.
    bool WriteFile(const QString& AName, const QByteArray& ABytes) const
    {
        QFile f(FilePath(AName));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(ABytes) == ABytes.size();
    }

private:
    QString FSaved;
    QTemporaryDir FDir;
};

// The program folder set to a fixed path for the life of the scope, so that
// what a test reads from it does not depend on where the test runs.
class TFixedProgramFolder {
public:
    explicit TFixedProgramFolder(const QString& AFolder) : FSaved(GetProgramFolder()) { SetProgramFolder(AFolder); }
    ~TFixedProgramFolder() { SetProgramFolder(FSaved); }
    TFixedProgramFolder(const TFixedProgramFolder&) = delete;
    TFixedProgramFolder& operator=(const TFixedProgramFolder&) = delete;

private:
    QString FSaved;
};
