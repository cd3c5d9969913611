#include "Nvx4.Basic.TaoDi.h"

#include <array>

namespace {

// A fingering as rows of holes, "1" covered and "0" open, rows apart by a
// blank, from the lowest note up a semitone a row.
struct TrecTaoDiTable {
    int32_t LowestSemitone;
    const char* const* Rows;
    int32_t Count;
};

// 12 holes: left hand (index to little finger), right hand (index to little
// finger), left and right small holes, left and right thumbs. The low notes
// open the small holes, the middle ones the right then the left hand, the
// top the thumbs; a half step between two of these crosses one finger back.
constexpr const char* TwelveHoles[] = {
    "1111 1111 11 11", // A
    "1111 1111 10 11", // A#
    "1111 1111 01 11", // B
    "1111 1111 00 11", // C
    "1111 1110 01 11", // C#
    "1111 1110 00 11", // D
    "1111 1101 00 11", // D#
    "1111 1100 00 11", // E
    "1111 1000 00 11", // F
    "1111 0100 00 11", // F#
    "1111 0000 00 11", // G
    "1110 0001 00 11", // G#
    "1110 0000 00 11", // A
    "1101 0000 00 11", // A#
    "1100 0000 00 11", // B
    "1000 0000 00 11", // C
    "0100 0000 00 11", // C#
    "0000 0000 00 11", // D
    "0000 0000 00 10", // D#
    "0000 0000 00 01", // E
    "0000 0000 00 00", // F
};

// 6 holes: left hand (index, middle finger), right hand (index, middle
// finger), left and right thumbs. The four finger holes are of different
// sizes, open ones together raising the pitch by their sum (right middle 1,
// right index 2, left middle 4, left index 5 semitones); the thumbs add the
// top notes.
constexpr const char* SixHoles[] = {
    "11 11 11", // C
    "11 10 11", // C#
    "11 01 11", // D
    "11 00 11", // D#
    "10 11 11", // E
    "01 11 11", // F
    "01 10 11", // F#
    "01 01 11", // G
    "01 00 11", // G#
    "00 11 11", // A
    "00 10 11", // A#
    "00 01 11", // B
    "00 00 11", // C
    "00 01 10", // C#
    "00 00 10", // D
    "00 01 01", // D#
    "00 00 01", // E
};

constexpr std::array<TrecTaoDiTable, 2> Tables{{
    {-3, TwelveHoles, static_cast<int32_t>(std::size(TwelveHoles))},
    {0, SixHoles, static_cast<int32_t>(std::size(SixHoles))},
}};

// The semitones from C up to the digit 1, by fingering (tdfAuto aside).
constexpr int32_t FingerOffsets[] = {0, 0, 5, 7};

QStringList RowsOf(const char* AHoles)
{
    QStringList rows;
    QString row;
    for (const char* p = AHoles; *p; ++p) {
        if (*p == ' ') {
            rows.append(row);
            row.clear();
        } else {
            row.append(QChar(*p == '1' ? TaoDiHoleCovered : TaoDiHoleOpen));
        }
    }
    rows.append(row);
    return rows;
}

bool IsChartRow(const QString& ARow)
{
    if (ARow.isEmpty())
        return false;
    for (QChar c : ARow)
        if (c != QChar(TaoDiHoleCovered) && c != QChar(TaoDiHoleOpen))
            return false;
    return true;
}

} // namespace

int32_t TaoDi_FingerOffset(TNvx4TaoDiFinger AFinger, int32_t AKey12)
{
    if (AFinger == tdfAuto)
        return AKey12;
    return AFinger < std::size(FingerOffsets) ? FingerOffsets[AFinger] : 0;
}

bool TaoDi_GetChartRows(TNvx4TaoDiStyle AStyle, int32_t ASemitone, QStringList& ARows)
{
    ARows.clear();
    if (AStyle >= Tables.size())
        return false;
    const TrecTaoDiTable& table = Tables[AStyle];
    const int32_t row = ASemitone - table.LowestSemitone;
    if (row < 0 || row >= table.Count)
        return false;
    ARows = RowsOf(table.Rows[row]);
    return true;
}

bool TaoDi_IsChartRows(const QStringList& ARows)
{
    if (ARows.isEmpty())
        return false;
    for (const QString& row : ARows)
        if (!IsChartRow(row))
            return false;
    return true;
}
