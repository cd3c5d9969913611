#pragma once
// Golden texts: a test writes what it drew or built as text and compares it
// with the text committed beside its fixture. With TONLET_UPDATE_GOLDEN set
// the test writes its text there instead; "git diff" then shows the change,
// to be looked at and committed with the change that made it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>

// Whether the tests are asked to write their golden texts.
inline bool Golden_UpdateRequested() { return qEnvironmentVariableIsSet("TONLET_UPDATE_GOLDEN"); }

// The file's bytes; empty when it cannot be read.
inline QByteArray Golden_ReadAll(const QString& AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes AText as UTF-8; false when the file cannot be written.
inline bool Golden_Write(const QString& AFileName, const QString& AText)
{
    QFile file(AFileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(AText.toUtf8()) >= 0;
}

// The first line where two texts differ, both sides shown; empty when equal.
inline QString Golden_FirstDifference(const QString& AExpected, const QString& AActual)
{
    const QStringList expected = AExpected.split(u'\n');
    const QStringList actual = AActual.split(u'\n');
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        if (expected.value(i) != actual.value(i))
            return QStringLiteral("line %1\n  expected: %2\n  actual:   %3")
                .arg(i + 1)
                .arg(expected.value(i), actual.value(i));
    return {};
}
