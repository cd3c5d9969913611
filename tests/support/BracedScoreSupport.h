#pragma once
// For the tests of systems: a voice of several layout lines with square
// brackets hung on its lines, each bracket as long as the lines it should
// cover are high in the voice compiled without brackets.

#include "ModelTestSupport.h"

#include "Nvx4.Basic.DocOptions.h"

#include <QString>
#include <QStringList>

#include <vector>

// A voice of one layout line per return: "1 2 | $ 3 4 | $ ...".
struct TBracedScore {
    // The voice compiled without braces, for the heights of its lines.
    QString Voice;
    std::vector<float> Baselines;
    std::vector<int32_t> LineStarts;
    float DigitHeight = 0;

    explicit TBracedScore(const char* AVoice) : Voice(QString::fromUtf8(AVoice))
    {
        TCompiledScore plain(ScoreDoc({".Voice", AVoice}));
        for (int32_t line = 0; line < plain.Model.Line_GetCount(); ++line) {
            Baselines.push_back(plain.Model.Line_GetLineBaseY(line));
            LineStarts.push_back(plain.Model.Line_GetFirstBasicIndex(line));
        }
        DigitHeight = GetNormalDigitSize().Height;
    }

    // A square bracket hung on the first symbol of line AHungOn that reaches
    // from line AFrom to line ATo (their baselines half a digit inside), ALonger mm longer.
    QString Brace(int32_t AHungOn, int32_t AFrom, int32_t ATo, float ALonger = 0) const
    {
        const float top = Baselines[AFrom] - DigitHeight / 2;
        const float length = Baselines[ATo] + DigitHeight / 2 - top + ALonger;
        const float coefY = (top - Baselines[AHungOn]) / DigitHeight;
        return QStringLiteral("Brace@@%1(-1.50,%2) = ZhiKuoHao, Right, %3, []")
            .arg(LineStarts[AHungOn] + 1)
            .arg(QString::number(coefY, 'f', 2), QString::number(length, 'f', 1));
    }

    // The document: the voice, then an attachments section of ABraces (and
    // any other items a test hangs on the voice).
    QString Doc(const QStringList& ABraces) const
    {
        QStringList lines{NvxABCFileHeaderLine(), QStringLiteral(".Voice"), Voice, QStringLiteral(".Attachments")};
        lines += ABraces;
        return lines.join(u'\r');
    }
};
