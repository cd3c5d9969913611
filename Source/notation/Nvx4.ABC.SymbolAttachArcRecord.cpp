/*
 * Turns the value of a special arc into its parameter text and back, and keeps the fields that
 * depend on each other in step. Parsing hands ReadArcParams to ABC_ReadKindParams, and ToABCText
 * writes the same ten parameters in the same order. ContinueStyle steers the rest: it decides
 * which length field counts, so it has to be set before a length is stored or read.
 */
#include "Nvx4.ABC.SymbolAttachArcRecord.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ParamReader.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"

namespace {

// A right piece this short or shorter is not aligned automatically unless
// its item says so.
constexpr float ShortRightPieceLength = 8.0f;

// Keeps fill as fill and stroke as stroke while flattening; a shape that is already flat falls
// through unchanged.
TNvx4SymbolArcShape FlatFormOf(TNvx4SymbolArcShape AShape)
{
    switch (AShape) {
    case assEllipseFill: return assFlatFill;
    case assEllipseStroke: return assFlatStroke;
    default: return AShape;
    }
}

// The arc's parameters into its value (see ABC_Parse_AttachArc).
bool ReadArcParams(TNvx4ABCParamReader& p, TrecNvx4SymbolAttachArc& value)
{
    int32_t style = -1, shape = -1;
    if (p.Count() < 3 || !p.Keyword(0, ABC_ContinueStyleKeywords(), true, style, ttLineSymbolContinueStyle) ||
        !p.Integer(1, shape) || !p.Number(2, value.Length_Full))
        return false;
    // Assigned before the optional parameters are read, because the alignment default below asks
    // IsRight(). A later refusal leaves this field changed, so the value counts only when true is
    // returned.
    value.ContinueStyle = static_cast<TNvx4LineSymbolContinueStyle>(style);
    // A number outside the range does not refuse the arc; the shape already in the value stays.
    if (shape >= assEllipseFill && shape <= assFlatStroke)
        value.Shape = static_cast<TNvx4SymbolArcShape>(shape);
    // Present parameters 4, 5 and 7 must read.
    int32_t arrowStyle = value.ArrowStyle;
    if ((p.Count() > 3 && !p.Number(3, value.Length_LeftOrRight)) ||
        (p.Count() > 4 && !p.Integer(4, value.TupletNumber)))
        return false;
    p.Boolean(5, value.bOcupy);
    // arrowStyle starts as the value's own end mark, so an absent parameter writes the same mark
    // back below.
    if (p.Count() > 6 && (!p.Integer(6, arrowStyle) || arrowStyle < 0 || arrowStyle > 255))
        return false;
    value.ArrowStyle = static_cast<TNvx4ArcArrowStyle>(arrowStyle);
    // The default must come after both lengths are read and before parameter 8, which overrides
    // it. A right piece of 8.00 gives false, one of 8.01 gives true, and a left piece of 5.00
    // gives true.
    value.bAutoAlign = !(value.IsRight() && value.Length_LeftOrRight <= ShortRightPieceLength);
    p.Boolean(7, value.bAutoAlign);
    p.Color(8, value.Color);
    p.Boolean(9, value.bAutoColor);
    return true;
}

} // namespace

void TrecNvx4SymbolAttachArc::Initialize(TNvx4LineSymbolContinueStyle AContinueStyle, float ALength,
                                         TNvx4SymbolArcShape AShape, int32_t ATupletNumber, bool AbOcupy,
                                         TNvx4ArcArrowStyle AArrowStyle, bool AbAutoAlign)
{
    *this = TrecNvx4SymbolAttachArc();
    ContinueStyle = AContinueStyle;
    Shape = AShape;
    TupletNumber = ATupletNumber;
    Length_Full = ALength;
    Length_LeftOrRight = 0;
    // Relies on ContinueStyle being set above. A left piece of 6 with assEllipseStroke and tuplet
    // number 3 ends with lengths 6 and 12, assFlatStroke and tuplet number 0.
    if (!IsFull()) {
        SetLength(ALength);
        Shape = FlatFormOf(AShape);
        TupletNumber = 0;
    }
    bOcupy = AbOcupy;
    ArrowStyle = AArrowStyle;
    bAutoAlign = AbAutoAlign;
    // Kept as a starting colour for when bAutoColor is turned off; until then GetColor asks the
    // options afresh.
    Color = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
}

void TrecNvx4SymbolAttachArc::SetToDefault(TNvx4LineSymbolContinueStyle AContinueStyle, bool AbAutoAlign)
{
    // The 10 is a piece's own length, so for lscsLeft or lscsRight Length_Full becomes 20.
    Initialize(AContinueStyle, 10, assEllipseFill, 0, false, aasNone, true);
    Shape = GetDocOptions().Param_Arc.DefaultShape;
    bAutoAlign = AbAutoAlign;
}

void TrecNvx4SymbolAttachArc::SetLength(float NewLength)
{
    if (IsFull()) {
        Length_Full = NewLength;
        Length_LeftOrRight = NewLength;
    } else {
        Length_LeftOrRight = NewLength;
        Length_Full = 2 * NewLength;
    }
}

TGPColor TrecNvx4SymbolAttachArc::GetColor() const
{
    return bAutoColor ? GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd() : Color;
}

QString TrecNvx4SymbolAttachArc::ToABCText() const
{
    // The order must match the indexes in ReadArcParams. Lengths are rounded to two decimals, so
    // 7.126 comes back as 7.13.
    return Format("%s,%d,%.2f,%.2f,%d,%s,%d,%s,%s,%s", LineSymbolContinueStyle_ToABCText(ContinueStyle),
                  static_cast<int32_t>(Shape), Length_Full, Length_LeftOrRight, TupletNumber,
                  Boolean_ToABCText(bOcupy), static_cast<int32_t>(ArrowStyle), Boolean_ToABCText(bAutoAlign),
                  Color_ToABCText(Color), Boolean_ToABCText(bAutoColor));
}

void TrecNvx4ABCParseInfo_AttachArc::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault(lscsFull, true);
}

bool ABC_Parse_AttachArc(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachArc& Info,
                         int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_Arc, Info, EndIndex, ReadArcParams);
}
