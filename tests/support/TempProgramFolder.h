#pragma once
// Points the program folder to a fresh temporary folder for one test and puts
// the previous folder back afterwards.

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
