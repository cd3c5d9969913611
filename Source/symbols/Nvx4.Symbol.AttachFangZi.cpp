/*
 * Chooses the figure for a bracket record and returns it as paths with its rectangle. A volta is
 * delegated to the volta symbol's own builder through a temporary record, which also serves to
 * read the pass numbers; the other kinds become one filled line shape. Measuring and drawing share
 * this one function and both write FBounds, which the symbol keeps between calls.
 */
#include "Nvx4.Symbol.AttachFangZi.h"

#include "Nvx4.Symbol.FangZi.h"
#include "Nvx4.Symbol.LineShape.h"

namespace {

TrecNvx4SymbolFangZi VoltaOf(const TrecNvx4SymbolAttachFangZi& ARec)
{
    TrecNvx4SymbolFangZi volta;
    volta.Initialize(ARec.ContinueStyle, ARec.Length, 0, ARec.Text_ABC);
    return volta;
}

} // namespace

TNvx4SymbolPathes SymbolAttachFangZi_CreatePathes(const TrecNvx4SymbolAttachFangZi& ARec, TGPRectF& ABounds,
                                                  bool bOnlyCalc)
{
    // Returns early because the volta brings its own path items and does not use the digit size
    // taken below.
    if (ARec.FangZiType == afztFangZi)
        return TNvx4SymbolFangZi::CreatePath_FangZi(VoltaOf(ARec), ABounds, bOnlyCalc);
    const TGPSizeF digit = ARec.GetDigitSize();
    const TGPPointF origin(0, 0);
    IGPGraphicsPath path;
    switch (ARec.FangZiType) {
    case afztRepeatNoCount:
        path = LineShape_CreatePath_RepeatNoCount(digit, origin, ARec.Length, ABounds, bOnlyCalc);
        break;
    case afztDashedLine:
        path = LineShape_CreatePath_DashedLine(digit, origin, ARec.Length, false, ABounds, bOnlyCalc);
        break;
    case afztLine:
        path = LineShape_CreatePath_SolidLine(digit, origin, ARec.Length, false, false, false, ABounds, bOnlyCalc);
        break;
    // Catches every kind not named above, so a newly added kind is drawn as a wave until it gets
    // its own case.
    default:
        path = LineShape_CreatePath_WaveLine(digit, origin, ARec.Length, 0, false, false, false, false, ABounds,
                                             bOnlyCalc);
        break;
    }
    TNvx4SymbolPathes items;
    SymbolPathes_AddFill(items, path);
    return items;
}

std::vector<int32_t> SymbolAttachFangZi_GetVerseArray(const TrecNvx4SymbolAttachFangZi& ARec)
{
    return VoltaOf(ARec).GetVerseArray();
}

TNvx4SymbolAttachFangZi::TNvx4SymbolAttachFangZi(const TrecNvx4SymbolAttachFangZi* APRec)
{
    if (!APRec)
        SymbolRec.SetToDefault(afztFangZi, lscsFull, true);
    Create(APRec);
}

TNvx4SymbolAttachFangZi::~TNvx4SymbolAttachFangZi() = default;

TNvx4AttachmentsOcupyTypes TNvx4SymbolAttachFangZi::GetOcupy() const
{
    return SymbolRec.bOcupy ? TNvx4AttachmentsOcupyTypes{atotUp, atotDown} : TNvx4AttachmentsOcupyTypes();
}

void TNvx4SymbolAttachFangZi::CalcBounds(TGPRectF& ABounds)
{
    // Measures only while FBounds has no area. CreateElements fills it as a by-product of drawing,
    // so a later request reuses the drawn figure's rectangle.
    if (FBounds.IsEmptyArea())
        SymbolAttachFangZi_CreatePathes(SymbolRec, FBounds, true);
    ABounds = FBounds;
}

void TNvx4SymbolAttachFangZi::CreateElements()
{
    AddElementsFromSymbolPathes(SymbolAttachFangZi_CreatePathes(SymbolRec, FBounds, false));
}
