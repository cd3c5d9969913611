/*
 * Draws one core font glyph sized by a digit and put through the record's transform. Bounds and
 * elements come from the same static function, called with the record's own digit size, so the
 * measured box and the drawn glyph go through the same matrix. The end of the code supplies the
 * start-up object that fills the table of marks.
 */
#include "Nvx4.Symbol.AttachOften.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

TNvx4SymbolAttachOften::TNvx4SymbolAttachOften(const TrecNvx4SymbolAttachOften* APSymbolRec)
{
    TrecNvx4SymbolAttachOften rec;
    rec.SetToDefault();
    Create(APSymbolRec ? APSymbolRec : &rec);
}

TNvx4SymbolAttachOften::~TNvx4SymbolAttachOften() = default;

TNvx4SymbolPathes TNvx4SymbolAttachOften::CreatePathces_Often(const TGPSizeF& ADigitSize,
                                                              const TrecNvx4SymbolAttachOften& ARec, TGPRectF& ABounds,
                                                              bool bOnlyCalc)
{
    ABounds = TGPRectF();
    TNvx4SymbolPathes items;
    TNvx4MusicFont* font = GMusicFont().get();
    PNvx4CoreFontSymbolInfoItem glyph = ARec.GetFontInfoPtr();
    // Without a font or a table entry the caller gets no items and the empty bounds set above.
    if (!font || !glyph)
        return items;
    TGPRectF glyphBounds;
    IGPGraphicsPath path =
        font->CreatePath_CoreFont_Char(DestGraphics_Get(), glyph, ADigitSize, 1.0f, glyphBounds, bOnlyCalc);
    const IGPMatrix matrix = TGPMatrix::FromQTransform(ARec.Transform.GetMatrix());
    ABounds = TQkGDIPlusPath::GetNewBoundsAfterTransform(glyphBounds, matrix);
    if (bOnlyCalc || !path)
        return items;
    // The transform changes a path in place, so it is applied to a clone and the path handed out
    // by the font stays as it was.
    path = path->Clone();
    TQkGDIPlusPath::PathTransform(path, matrix);
    SymbolPathes_AddFill(items, path);
    return items;
}

bool TNvx4SymbolAttachOften::IsLineSymbol(bool& bVert, float& ALength) const
{
    // Zeroed first, so a mark that is not a line reports 0. The length is read from the symbol's
    // bounds and so includes the record's transform.
    ALength = 0;
    if (!SymbolRec.IsLineSymbol(bVert))
        return false;
    const TGPRectF bounds = GetBounds();
    ALength = bVert ? bounds.Height : bounds.Width;
    return true;
}

void TNvx4SymbolAttachOften::CalcBounds(TGPRectF& ABounds)
{
    CreatePathces_Often(SymbolRec.GetDigitSize(), SymbolRec, ABounds, true);
}

void TNvx4SymbolAttachOften::CreateElements()
{
    TGPRectF bounds;
    AddElementsFromSymbolPathes(CreatePathces_Often(SymbolRec.GetDigitSize(), SymbolRec, bounds, false));
}

namespace {

class TSymbolsStartup : public INvx4SymbolsStartup {
public:
    void OftenUsedMarks_Init() override { TNvx4AttachmentsGroupItemArray_Often::Init(); }
};

} // namespace

INvx4SymbolsStartup& SymbolsStartup_Get()
{
    // One instance for the whole program, constructed on the first call, so the returned reference
    // stays valid between calls.
    static TSymbolsStartup startup;
    return startup;
}
