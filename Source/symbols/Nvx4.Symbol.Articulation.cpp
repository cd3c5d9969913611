#include "Nvx4.Symbol.Articulation.h"

#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Symbol.Note.h"

#include <memory>

namespace {

// The catalogue rows of the marks follow the articulations' order.
constexpr int32_t FirstArticulationRow = 5;

PNvx4CoreFontSymbolInfoItem MarkRow(TNvx4Articulation AArticulation)
{
    return &CoreFont_GetSymbolInfoItem(FirstArticulationRow + AArticulation);
}

} // namespace

void TrecNvx4SymbolArticulation::Initialize(TNvx4Articulation AArticulation, float AScale)
{
    SetToDefault();
    Articulation = AArticulation;
    Scale = AScale;
}

TNvx4SymbolArticulation::TNvx4SymbolArticulation(TNvx4Articulation AArticulation, float AScale)
{
    TrecNvx4SymbolArticulation rec;
    rec.Initialize(AArticulation, AScale);
    Create(&rec);
}

TNvx4SymbolArticulation::~TNvx4SymbolArticulation() = default;

// The black box of the element CreateElements makes, read from the font's
// glyph cache: laying out a mark builds no path (it is built when the mark is
// first drawn). A symbol's black box unites its elements' boxes alike.
void TNvx4SymbolArticulation::CalcBounds(TGPRectF& ABounds)
{
    ABounds = TGPRectF();
    TNvx4MusicFont* font = GMusicFont().get();
    if (!font || SymbolRec.Articulation >= ArticulationCount)
        return;
    IGPGraphics g = DestGraphics_Get();
    if (!g)
        g = TGPGraphics::CreateForMeasuring();
    RectF_AddRect(ABounds,
                  font->CoreFont_CharPathBlackBox(g, MarkRow(SymbolRec.Articulation), SymbolRec.GetDigitSize(),
                                                  SymbolRec.Scale),
                  false, false);
}

void TNvx4SymbolArticulation::CreateElements()
{
    IGPGraphicsPath path;
    TNvx4MusicFont* font = GMusicFont().get();
    if (font && SymbolRec.Articulation < ArticulationCount) {
        TGPRectF bounds;
        path = font->CreatePath_CoreFont_Char(DestGraphics_Get(), MarkRow(SymbolRec.Articulation),
                                              SymbolRec.GetDigitSize(), SymbolRec.Scale, bounds, false);
    }
    // The font hands out a copy of its glyph: the element keeps it.
    AddElement(TNvx4SymbolElementFillPath::Create_Adopting(std::move(path)));
}

// Declared with the attachment-buffer item; built here with its symbol.
void TrecNvx4AttachBufferItem::InitializeForArticulation(int32_t ASourceIndex, TNvx4Articulation AArticulation)
{
    Initialize(ASourceIndex);
    Symbol = std::make_unique<TNvx4SymbolArticulation>(AArticulation,
                                                        GetDocOptions().GetArticulationScale(AArticulation));
    Symbol->UpdateColorAndStyleToDefault();
    Symbol->Update(true);
}

void Articulations_CreateStackedOnNote(const TNvx4SymbolNote& ANote, int32_t ANoteIndex, float AGap,
                                       const std::function<void(TrecNvx4AttachBufferItem&&)>& AAdd)
{
    float offsetY = ANote.GetBasicBounds().GetTop();
    float height = 0;
    for (const TrecNvx4ArticulationInfoItem& mark : ANote.BasicInfo().ABCAttachmentsInfo.Articulations) {
        TrecNvx4AttachBufferItem item;
        item.InitializeForArticulation(ANoteIndex, mark.Articulation);
        offsetY = AGap + offsetY - height;
        height = item.Symbol->GetBounds().Height;
        item.AttachOffset = {0, offsetY};
        AAdd(std::move(item));
    }
}
