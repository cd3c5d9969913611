#pragma once
// The command line of the helper programs that take a score: the offscreen
// platform unless another is asked for, and the score of the first argument,
// a document file or else the text of a voice such as "1 2 3 4 | 5_6_ [135]-".

#include "Nvx4.ABC.DocumentFile.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>

// Before the application object: draw offscreen unless a platform is named.
inline void UseOffscreenPlatformUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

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

// For a program called with a score and one output: the score's text, or
// the usage (exit code 2) or a message (1) and false.
inline bool ReadScoreArguments(int argc, char** argv, const char* AUsage, QString& AText, int& AExitCode)
{
    if (argc != 3) {
        std::fprintf(stderr, "%s", AUsage);
        AExitCode = 2;
        return false;
    }
    AExitCode = 1;
    return ReadScoreInput(QString::fromLocal8Bit(argv[1]), AText);
}
