/*
 * Turns a return record into its glyph path and its box. Both come from SymbolReturn_GetPathes,
 * which the symbol reaches in measuring mode from CalcBounds and in drawing mode from
 * CreateElements, so one size calculation serves the two.
 */
#include "Nvx4.Symbol.Return.h"

#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

namespace {

constexpr float ReturnGlyphCoef = 1.3f;
constexpr float NewSectionGlyphScale = 1.5f;

PNvx4CoreFontSymbolInfoItem ReturnRow(bool bNewSection)
{
    // Both rows are looked up by name on the first call and then kept for the rest of the run,
    // whatever that first lookup gave.
    static const PNvx4CoreFontSymbolInfoItem plain =
        CoreFont_GetSymbolInfoPtr_ByDetailName(QStringLiteral("回车(Return)"));
    static const PNvx4CoreFontSymbolInfoItem section =
        CoreFont_GetSymbolInfoPtr_ByDetailName(QStringLiteral("回车(Return),新Section"));
    return bNewSection ? section : plain;
}

} // namespace

TNvx4SymbolPathes SymbolReturn_GetPathes(const TrecNvx4SymbolReturn& ARec, TGPRectF& Bounds, bool bOnlyCalc)
{
    // Cleared first, so that without a music font the caller gets an empty box together with the
    // empty item list.
    Bounds = TGPRectF();
    TNvx4SymbolPathes items;
    TNvx4MusicFont* font = GMusicFont().get();
    if (!font)
        return items;
    const bool bNewSection = ARec.PrivateOptions.bNewSection;
    // A plain return is drawn at 1.3 digit sizes, a new section at 1.3 * 1.5 = 1.95.
    const float coef = ReturnGlyphCoef * (bNewSection ? NewSectionGlyphScale : 1.0f);
    const TGPSizeF digit = ARec.GetDigitSize();
    IGPGraphicsPath path = font->CreatePath_CoreFont_Char(DestGraphics_Get(), ReturnRow(bNewSection),
                                                          TGPSizeF(coef * digit.Width, coef * digit.Height), Bounds,
                                                          bOnlyCalc);
    SymbolPathes_AddFill(items, path);
    return items;
}

TGPRectF SymbolReturn_GetBounds(const TrecNvx4SymbolReturn& ARec)
{
    TGPRectF bounds;
    SymbolReturn_GetPathes(ARec, bounds, true);
    return bounds;
}

TNvx4SymbolReturn::TNvx4SymbolReturn(const TrecNvx4SymbolReturn* APRec) { Create(APRec); }

TNvx4SymbolReturn::~TNvx4SymbolReturn() = default;

void TNvx4SymbolReturn::CalcBounds(TGPRectF& ABounds) { ABounds = SymbolReturn_GetBounds(SymbolRec); }

void TNvx4SymbolReturn::CreateElements()
{
    TGPRectF bounds;
    AddElementsFromSymbolPathes(SymbolReturn_GetPathes(SymbolRec, bounds, false));
}

PNvx4SymbolReturn ABC_CreateSymbol_Return(const TrecNvx4ABCParseInfo_Return& Info)
{
    if (!Info.IsValid() || Info.Header.aType != pitReturn)
        return nullptr;
    return std::make_unique<TNvx4SymbolReturn>(&Info.Value);
}
