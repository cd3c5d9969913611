/*
 * Gives the page memo and the title block their defaults, their effective colour and their text
 * form. Both take the foreground colour from the application options through one helper: resetting
 * copies it into Color, while GetColor asks for it anew as long as bAutoColor is set.
 */
#include "Nvx4.ABC.SymbolPageRecords.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"

namespace {

TGPColor PageForeColor() { return GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd(); }

} // namespace

const QStringList& ABC_TextAlignKeywords()
{
    static const QStringList list{"AlignLeft", "AlignCenter", "AlignRight"};
    return list;
}

void TrecNvx4SymbolMemoPrivateOptions::SetToDefault()
{
    *this = TrecNvx4SymbolMemoPrivateOptions();
    Color = PageForeColor();
}

TGPColor TrecNvx4SymbolMemoPrivateOptions::GetColor() const { return bAutoColor ? PageForeColor() : Color; }

QString TrecNvx4SymbolMemoPrivateOptions::ToABCText() const
{
    // An alignment outside the keyword list makes value() yield an empty string, so the line still
    // has its eight fields.
    return Format("%.1f, %s, %s, %s, %s, %s, %s, %s", LayoutWidth, FontUsage_ToABCText(FontUsage),
                  ABC_TextAlignKeywords().value(Align), Boolean_ToABCText(bWithFrame), Color_ToABCText(Color),
                  Boolean_ToABCText(bAutoColor), Format("LineSpacingCoef%.2f", LineSpacingCoef), ABCText);
}

void TrecNvx4SymbolMemo::SetToDefault()
{
    NoteStyleIndex = TrecNvx4NoteStyleIndex();
    PrivateOptions.SetToDefault();
}

void TrecNvx4SymbolTitleBlock::SetToDefault()
{
    *this = TrecNvx4SymbolTitleBlock();
    LayoutWidth = GetDocOptions().GetLayoutWidth();
    Color = PageForeColor();
}

TGPColor TrecNvx4SymbolTitleBlock::GetColor() const { return bAutoColor ? PageForeColor() : Color; }

QString TrecNvx4SymbolTitleBlock::ToABCText() const
{
    // Color is written, not GetColor(): the stored colour goes out even while bAutoColor overrides
    // it.
    return Format("%.1f, %s, %s, %s", LayoutWidth, TitleBuffer.ToABCText_SingleLine(false), Color_ToABCText(Color),
                  Boolean_ToABCText(bAutoColor));
}
