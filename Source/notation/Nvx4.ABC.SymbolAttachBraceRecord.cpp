/*
 * Measures a brace and converts it to and from its parameter text. GetWidthFromLengthAndDigitSize
 * is the one source of the proportions; GetWidth, GetThickLineOffsetX and, through GetWidth,
 * GetBounds draw on it. Styles and directions are written by using the enumerator as an index into
 * a keyword list and read by casting the index back, so each list must stay in the order of its
 * enumeration.
 */
#include "Nvx4.ABC.SymbolAttachBraceRecord.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ParamReader.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.EditRecords.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by the style and direction parsers. On failure AValue keeps its old content, and a bad
// range leaves EndIndex at -1.
template <typename TEnum>
bool ParseKeyword(const QString& Text, const TQkRange& Range, const QStringList& AKeywords, TEnum& AValue,
                  int32_t& EndIndex)
{
    int32_t index = -1;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || !ABC_MatchLongestKeyword(Text, Range, AKeywords, true, false, index, EndIndex))
        return false;
    AValue = static_cast<TEnum>(index);
    return true;
}

} // namespace

void TrecNvx4SymbolAttachBrace::Initialize(float ALength, TNvx4AttachBraceStyle AStyle,
                                           TNvx4AttachBraceDirection ADirection, float AExtraLineLength)
{
    // Resets the fields that are not passed in as well: note style, control options and occupied
    // sides.
    SetToDefault();
    BracketLength = ALength;
    Style = AStyle;
    Direction = ADirection;
    Length_ExtraLine = AExtraLineLength;
}

float TrecNvx4SymbolAttachBrace::GetWidthFromLengthAndDigitSize(TNvx4AttachBraceStyle AStyle,
                                                               const TGPSizeF& ADigitSize, float& AThicklineWidth,
                                                               float& AThicklineOffsetX)
{
    // Based on the normal digit size and not on ADigitSize, so the thick line stays equally thick
    // when the note style changes the digits.
    AThicklineWidth = 0.1f * GetNormalDigitSize().Width;
    float width = 0;
    // Switching on the shown style gives a hidden brace the same measurements as its visible
    // counterpart, so hiding does not shift the layout.
    switch (BraceStyle_ToShow(AStyle)) {
    case absZhiKuoHao:
        // With a digit width of 4 the width is 3.2 and the offset 0.65 * 3.2 = 2.08.
        width = 0.8f * ADigitSize.Width;
        AThicklineOffsetX = 0.65f * width;
        break;
    case absHuaKuoHao:
        width = 0.5f * ADigitSize.Width;
        AThicklineOffsetX = 1.3f;
        break;
    case absHuaKuoHao2:
        // With a digit width of 4 the width is 2 and the offset 2.6, so the thick line lies beyond
        // the width.
        width = 0.5f * ADigitSize.Width;
        AThicklineOffsetX = 1.3f * width;
        break;
    default:
        width = 0.33f * ADigitSize.Width;
        // The factors combine to 0.33 * 52 / 33 = 0.52 digit widths, the same distance as 0.8 *
        // 0.65 for absZhiKuoHao.
        AThicklineOffsetX = width * 52 / 33;
        break;
    }
    return width;
}

float TrecNvx4SymbolAttachBrace::GetWidth() const
{
    float thickWidth = 0, offsetX = 0;
    return GetWidthFromLengthAndDigitSize(Style, NoteStyleIndex.GetDigitSize(), thickWidth, offsetX);
}

float TrecNvx4SymbolAttachBrace::GetThickLineOffsetX() const
{
    float thickWidth = 0, offsetX = 0;
    GetWidthFromLengthAndDigitSize(Style, NoteStyleIndex.GetDigitSize(), thickWidth, offsetX);
    return offsetX;
}

float TrecNvx4SymbolAttachBrace::GetExtraLineLength() const
{
    // The stored length is only ignored here, not cleared, so it counts again once the style
    // changes. HasExtraline and GetTotalLength follow this result.
    return BraceStyle_ToShow(Style) == absHuaKuoHao ? 0 : Length_ExtraLine;
}

bool TrecNvx4SymbolAttachBrace::IsHide() const { return BraceStyle_IsHide(Style); }

TGPRectF TrecNvx4SymbolAttachBrace::GetBounds() const
{
    const float width = GetWidth();
    // The length runs vertically for left and right and horizontally for up and down: length 15
    // and width 3.2 give 3.2 by 15 or 15 by 3.2.
    return Direction == abdLeft || Direction == abdRight ? TGPRectF(0, 0, width, BracketLength)
                                                         : TGPRectF(0, 0, BracketLength, width);
}

QString TrecNvx4SymbolAttachBrace::ToABCText() const
{
    // QStringList::value yields an empty string for an index outside the list instead of failing.
    // The bracket length keeps one decimal, so 15.26 is written as 15.3.
    const QString base = Format("%s, %s, %.1f, %s", ABC_BraceStyleKeywords().value(Style),
                                ABC_BraceDirectionKeywords().value(Direction), BracketLength,
                                DirectionFlags_ToABCText(Ocupy));
    // Tests and writes the field itself, not GetExtraLineLength(), so a plain curly brace also
    // keeps its stored length in the text.
    if (std::fabs(Length_ExtraLine) < 0.01f)
        return base;
    return base + Format(", %.2f", Length_ExtraLine);
}

void TrecNvx4ABCParseInfo_AttachBrace::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

bool ABC_ParseAttachBraceStyle(const QString& Text, const TQkRange& Range, TNvx4AttachBraceStyle& AStyle,
                               int32_t& EndIndex)
{
    return ParseKeyword(Text, Range, ABC_BraceStyleKeywords(), AStyle, EndIndex);
}

bool ABC_ParseAttachBraceDirection(const QString& Text, const TQkRange& Range, TNvx4AttachBraceDirection& ADirection,
                                   int32_t& EndIndex)
{
    return ParseKeyword(Text, Range, ABC_BraceDirectionKeywords(), ADirection, EndIndex);
}

bool ABC_Parse_AttachBrace(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachBrace& Info,
                           int32_t& EndIndex)
{
    return ABC_ReadKindParams(
        Text, Params, pitSectionItem_Attachments_Brace, Info, EndIndex,
        [](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachBrace& value) {
            // The keywords are read into integers and cast only once all four required parameters
            // have been read, so a refusal leaves Style and Direction untouched.
            int32_t style = -1, direction = -1;
            if (p.Count() < 4 || !p.Keyword(0, ABC_BraceStyleKeywords(), false, style, ttGeneral) ||
                !p.Keyword(1, ABC_BraceDirectionKeywords(), false, direction, ttGeneral) ||
                !p.Number(2, value.BracketLength) || !p.Ocupy(3, value.Ocupy))
                return false;
            value.Style = static_cast<TNvx4AttachBraceStyle>(style);
            value.Direction = static_cast<TNvx4AttachBraceDirection>(direction);
            // Optional: failing to read it does not refuse the brace. A stored -2.00 becomes 0,
            // which HasExtraline reports as no line.
            if (p.Number(4, value.Length_ExtraLine))
                value.Length_ExtraLine = std::max(value.Length_ExtraLine, 0.0f);
            return true;
        });
}
