#pragma once
// Ocarina fingering charts. A chart is a little picture of the instrument's
// holes, one row of marks per group of holes: "●" a covered hole, "○" an
// open one. The score keeps it as an attached text holding one scatter text
// whose lines are the rows, for example
//
//     {sct:0.0,●●●●;●●●●;●●;●●}
//
// so it is drawn like any scatter text and reads back as a chart only when
// every row holds nothing but hole marks.
//
// The instruments are ocarinas in C. A pitch is counted in semitones above
// the instrument's C (the digit 1 of the middle octave with fingering C);
// the fingering moves the score's digits onto the instrument: "全按做1 (C)"
// reads 1 as C, "全按做5 (F)" reads 1 as F (so 5 below it is C), "全按做4
// (G)" reads 1 as G, and the automatic fingering reads 1 as the tonic of
// the song's key.

#include <QString>
#include <QStringList>

#include <cstdint>

// The hole count, in the order of the tool's radio items "12孔", "6孔".
enum TNvx4TaoDiStyle : uint8_t { tds12Holes, tds6Holes };
// The fingering, in the order of the tool's radio items "自动识别",
// "全按做1 (C)", "全按做5 (F)", "全按做4 (G)".
enum TNvx4TaoDiFinger : uint8_t { tdfAuto, tdfC1, tdfF5, tdfG4 };

inline constexpr char16_t TaoDiHoleCovered = u'●';
inline constexpr char16_t TaoDiHoleOpen = u'○';

// The semitones from the instrument's C up to the digit 1 under AFinger;
// tdfAuto takes the key (0 C .. 11 B) the song starts in.
int32_t TaoDi_FingerOffset(TNvx4TaoDiFinger AFinger, int32_t AKey12);

// The rows of the chart that sounds ASemitone semitones above the
// instrument's C; false (rows cleared) outside the instrument's range.
// 12 holes: A below C up to F an octave and a fourth above it, rows: left
// hand, right hand, the two small holes, the thumbs. 6 holes: C up to E a
// tenth above it, rows: left hand, right hand, the thumbs.
bool TaoDi_GetChartRows(TNvx4TaoDiStyle AStyle, int32_t ASemitone, QStringList& ARows);

// true for rows that are a chart: at least one, none empty, nothing but
// hole marks.
bool TaoDi_IsChartRows(const QStringList& ARows);
