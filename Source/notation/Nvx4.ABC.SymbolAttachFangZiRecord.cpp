/*
 * Fills an attached bracket's record and writes it as one comma-separated line. Type and continue
 * style are two fields here but share the first keyword of the text.
 */
#include "Nvx4.ABC.SymbolAttachFangZiRecord.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"

void TrecNvx4SymbolAttachFangZi::SetToDefault(TNvx4AttachFangZiType AFangZiType,
                                              TNvx4LineSymbolContinueStyle AContinueStyle, bool AbAutoAlign)
{
    *this = TrecNvx4SymbolAttachFangZi();
    // These follow the reset above, which restores the 30 mm length and the "1." text.
    FangZiType = AFangZiType;
    ContinueStyle = AContinueStyle;
    bAutoAlign = AbAutoAlign;
    Color = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
}

void TrecNvx4SymbolAttachFangZi::SetText(const QString& AText_ABC)
{
    // Cuts the stored form, so escapes count at their written length.
    Text_ABC = AText_ABC.left(AttachFangZi_MaxTextLength);
}

TGPColor TrecNvx4SymbolAttachFangZi::GetColor() const
{
    return bAutoColor ? GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd() : Color;
}

QString TrecNvx4SymbolAttachFangZi::ToABCText() const
{
    // Color is written even when bAutoColor is on, so a chosen colour is not lost.
    return Format("%s,%.2f,%s,%s,%s,%s,%s", ABC_FangZiKeyword(FangZiType, ContinueStyle), Length,
                  ABC_EscapeListField(Text_ABC, u','), Boolean_ToABCText(bOcupy), Boolean_ToABCText(bAutoAlign),
                  Color_ToABCText(Color), Boolean_ToABCText(bAutoColor));
}
