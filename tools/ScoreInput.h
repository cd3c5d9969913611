#pragma once
// The score a helper program is given on its command line: a document file,
// or else the text of a voice such as "1 2 3 4 | 5_6_ [135]-".

#include "Nvx4.ABC.DocumentFile.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>

// The document text of AInput; false (with a message) for a file that is no score.
inline bool ReadScoreInput(const QString& AInput, QString& AText)
{
    if (!QFileInfo(AInput).isFile()) {
        AText = NvxABCFileHeaderLine() + QStringLiteral("\r.Voice\rV:\r") + AInput;
        return true;
    }
    if (ABCDocument_Load(AInput, AText) != TNvx4DocumentReadStatus::Score) {
        std::fprintf(stderr, "%s: not a score document\n", qPrintable(AInput));
        return false;
    }
    return true;
}
