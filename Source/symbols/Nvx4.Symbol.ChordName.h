#pragma once
// Chord names (a root letter with its quality and stacked extensions,
// optionally framed), typeset wholly in the core music font: plain text goes
// through the core font's chord glyph range ("!" on U+F780 and the rest of
// ASCII after it), and a bracket group names a single glyph, a superscript,
// a subscript or a stacked pair:
//
//     [frame2]C[m][7,b9]    a rounded frame round C, superscript m, 7 over b9
//     [C]                   the glyph key C (U+F718)
//     [,9]                  a subscript 9
//
// The texts of voices and attachments draw their chord-name elements here.
// Sizes follow the normal digit height; millimetres, y down.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"

#include <QString>

#include <cstdint>

// The frame types of the keywords "[frame0]" .. "[frame5]"; "[frame]" is
// type 6, which draws no frame.
constexpr int32_t ChordNameFrameType_NoFrame = 6;

// The frame type of the keyword AText starts with (longest match, case
// ignored), the keyword removed from AText; -1 and AText unchanged without
// one.
int32_t ChordName_TakeFrameKeyword(QString& AText);
// The core glyph of a glyph key ("A".."G", "o1".."o7" or "O1".."O7",
// "R1".."R7", "r1".."r7"), or 0 for any other text.
char16_t ChordName_GetKeyGlyph(const QString& AKey);
// The core glyph AUnicode at AScale with its left end on the baseline at
// APt, appended to APath unless bOnlyCalc (a null APath gets a new path);
// returns the glyph's text box.
TGPRectF ChordName_AddCoreGlyph(IGPGraphicsPath& APath, char16_t AUnicode, const TGPPointF& APt, float AScale,
                                bool bOnlyCalc);
// The chord name AText at the pen position APt of a text layout (its left
// edge and middle line). ABounds is the name's box (the frame's, shrunk with
// it, for a framed name); the path is null when bOnlyCalc or when nothing can
// be measured.
IGPGraphicsPath TextElement_CreatePath_ChordName(const QString& AText, const TGPPointF& APt, TGPRectF& ABounds,
                                                 bool bOnlyCalc);
