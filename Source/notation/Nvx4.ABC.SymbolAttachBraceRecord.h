#pragma once
// What the .Attachments section stores for a brace: a square bracket or a
// curly brace grouping the parts of a system or several lines, its length
// along them, the side its ends point to, the sides on which it takes room,
// and for the bracket styles with a thick line a line reaching above the
// top end:
//
//     ZhiKuoHao, Right, 15.0, []
//     HuaKuoHao2, Left, 30.0, [L], 5.00
//
// Each style has a hidden variant that keeps its place but is not shown.
// The drawing is one layer up (Nvx4.Symbol.AttachBrace).

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

// The side towards which the bracket's ends point.
enum TNvx4AttachBraceDirection : uint8_t { abdUp, abdDown, abdLeft, abdRight };

struct TrecNvx4SymbolAttachBrace {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TrecNvx4SymbolControlOptions ControlOptions;
    TNvx4AttachmentsOcupyTypes Ocupy;
    float BracketLength = 15.0f; // mm
    TNvx4AttachBraceStyle Style = absZhiKuoHao;
    TNvx4AttachBraceDirection Direction = abdRight;
    float Length_ExtraLine = 0; // mm

    // A square bracket 15 mm long pointing right, no room taken, no extra line.
    void SetToDefault() { *this = TrecNvx4SymbolAttachBrace(); }
    // The defaults with those four values.
    void Initialize(float ALength, TNvx4AttachBraceStyle AStyle, TNvx4AttachBraceDirection ADirection,
                    float AExtraLineLength);

    // The width across the lines for the style and digit size, with the
    // thick line's width (0.1 normal digit widths) and its distance from the
    // bracket's back.
    static float GetWidthFromLengthAndDigitSize(TNvx4AttachBraceStyle AStyle, const TGPSizeF& ADigitSize,
                                                float& AThicklineWidth, float& AThicklineOffsetX);
    float GetWidth() const;
    float GetThickLineOffsetX() const;
    // Length_ExtraLine, except 0 for the plain curly brace (shown or hidden).
    float GetExtraLineLength() const;
    bool HasExtraline() const { return GetExtraLineLength() > 0; }
    float GetTotalLength() const { return BracketLength + GetExtraLineLength(); }
    bool IsHide() const;
    // (0, 0, width, length) pointing left or right, (0, 0, length, width)
    // pointing up or down; the extra line is not included.
    TGPRectF GetBounds() const;
    // "%s, %s, %.1f, %s": style, direction, length and the sides "[UDLR]";
    // then ", %.2f" with the extra line's length when it is not about 0.
    QString ToABCText() const;
};

struct TrecNvx4ABCParseInfo_AttachBrace {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolAttachBrace Value;

    void SetToInvalid();
};

// The longest style (or direction) keyword at the range start, any case;
// EndIndex at its last character. false for a bad range or no keyword.
bool ABC_ParseAttachBraceStyle(const QString& Text, const TQkRange& Range, TNvx4AttachBraceStyle& AStyle,
                               int32_t& EndIndex);
bool ABC_ParseAttachBraceDirection(const QString& Text, const TQkRange& Range, TNvx4AttachBraceDirection& ADirection,
                                   int32_t& EndIndex);

// The parameters of a brace: style, direction, length and sides (all
// required), then the extra line's length (a negative one stored as 0).
// EndIndex at the last parameter read.
bool ABC_Parse_AttachBrace(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachBrace& Info,
                           int32_t& EndIndex);
