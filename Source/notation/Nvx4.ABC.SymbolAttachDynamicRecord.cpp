/*
 * Fills, measures, writes and reads the stored values of a hairpin. ToABCText and
 * ABC_Parse_AttachDynamic share one field order, from the length at index 0 to bAutoColor at index
 * 5, so a change to one has to be matched in the other. NoteStyleIndex is not written to the text,
 * yet its digit size is what the opening and the pen are measured from.
 */
#include "Nvx4.ABC.SymbolAttachDynamicRecord.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.ParamReader.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"

void TrecNvx4SymbolAttachDynamic::Initialize(float ALength, bool AbJianRuo, bool AbPartial, bool AbOcupy)
{
    *this = TrecNvx4SymbolAttachDynamic();
    Length = ALength;
    bJianRuo = AbJianRuo;
    bPartial = AbPartial;
    bOcupy = AbOcupy;
    Color = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
}

void TrecNvx4SymbolAttachDynamic::GetHeightAndThickness(float ALength, float& AHeight, float& AThickness) const
{
    (void)ALength;
    const float digitHeight = GetDigitSize().Height;
    // With a digit height of 4 the opening is 2, or 2.8 with the bigger hairpins, and the pen is
    // 0.28.
    AHeight = digitHeight * (GetApplicationOptions().General.bDynamicMoreBigger ? 0.7f : 0.5f);
    AThickness = digitHeight * 0.07f;
}

TGPRectF TrecNvx4SymbolAttachDynamic::GetBounds() const
{
    float height = 0, thickness = 0;
    GetHeightAndThickness(Length, height, thickness);
    // Centred on y = 0: an opening of 2 spans -1 to 1. The pen thickness is not added to the box.
    return TGPRectF(0, -height / 2, Length, height);
}

TGPColor TrecNvx4SymbolAttachDynamic::GetColor() const
{
    return bAutoColor ? GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd() : Color;
}

QString TrecNvx4SymbolAttachDynamic::ToABCText() const
{
    return Format("%.2f, %s, %s, %s, %s, %s", Length, Boolean_ToABCText(bJianRuo), Boolean_ToABCText(bPartial),
                  Boolean_ToABCText(bOcupy), Color_ToABCText(Color), Boolean_ToABCText(bAutoColor));
}

void TrecNvx4ABCParseInfo_AttachDynamic::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

bool ABC_Parse_AttachDynamic(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachDynamic& Info,
                             int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_Dynamic, Info, EndIndex,
                              [](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachDynamic& value) {
                                  if (p.Count() < 2 || !p.Number(0, value.Length) || !p.Boolean(1, value.bJianRuo))
                                      return false;
                                  // The results from here on are ignored, so "15.00, False" alone
                                  // is accepted.
                                  p.Boolean(2, value.bPartial);
                                  p.Boolean(3, value.bOcupy);
                                  p.Color(4, value.Color);
                                  p.Boolean(5, value.bAutoColor);
                                  return true;
                              });
}
