#pragma once
// For the tests of the score model: document texts made of section lines,
// and a score compiled from a text the way a compile in the editor makes it
// (defaults of every global option, a music font, a measuring target),
// with every global put back afterwards.

#include "DrawingGlobalsScope.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// The header line and then ALines, joined with the CR separator.
inline QString ScoreDoc(std::initializer_list<const char*> ALines)
{
    QStringList lines{NvxABCFileHeaderLine()};
    for (const char* line : ALines)
        lines.append(QString::fromUtf8(line));
    return lines.join(u'\r');
}

// A document whose voice section holds AVoice.
inline QString VoiceDoc(const char* AVoice) { return ScoreDoc({".Voice", AVoice}); }

// The document buffer of a text and its model.
struct TCompiledScore {
    explicit TCompiledScore(const QString& AText, TNvx4SimpleBuffer::TRequestDocOptionsEvent AEvent = {})
        : Target(TGPGraphics::CreateForMeasuring(), true), Buffer(AText), Model(Buffer, std::move(AEvent))
    {
    }

    TDrawingGlobalsScope Globals;
    TNvx4DestGraphicsScope Target;
    TNvx4ABCBuffer Buffer;
    TNvx4SimpleBuffer Model;
};
