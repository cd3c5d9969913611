/*
 * Lays out a key and its meters as one row. Each item is built at the origin, shifted right to a
 * running x and joined to the shared path and bounds. The finished row is then moved to Pos and
 * scaled there.
 */
#include "Nvx4.Symbol.KeyAndMeters.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.KeySignature.h"
#include "Nvx4.Symbol.Meter.h"

namespace {

// Appends APart moved right by AX, unites its moved box into ABounds and
// moves AX past it and a digit width.
void AddItem(IGPGraphicsPath& APart, TGPRectF ABox, float ADigitWidth, float& AX, IGPGraphicsPath& APath,
             TGPRectF& ABounds)
{
    TQkGDIPlusPath::PathTranslate_WithBounds(APart, TGPPointF(AX, 0), ABox);
    TQkGDIPlusPath::PathAdd(APath, APart, false, true);
    RectF_AddRect(ABounds, ABox, false, false);
    // The added digit width only places the next item and is not in ABounds: a 10 wide box at
    // digit width 2 puts the next one at 12.
    AX += ABox.Width + ADigitWidth;
}

} // namespace

void KeyAndMeters_CreatePath(const TrecNvx4KeyAndMeters& AKeyAndMeters, const TGPPointF& Pos, TGPRectF& Bounds,
                             IGPGraphicsPath& Path, bool bOnlyCalc)
{
    Path = bOnlyCalc ? nullptr : TGPGraphicsPath::Create();
    Bounds = TGPRectF();
    const TGPSizeF digit = GetNormalDigitSize();
    float x = 0;
    // Needs a value beforehand, because KeySignature_CreatePath leaves it untouched when it
    // refuses the main key.
    float centerY = -digit.Height / 2;
    if (AKeyAndMeters.Key.IsValid()) {
        TrecNvx4SymbolKeySignature key;
        key.Initialize(AKeyAndMeters.Key, 1.0f);
        TGPRectF box;
        IGPGraphicsPath part;
        KeySignature_CreatePath(key, box, centerY, part, bOnlyCalc);
        AddItem(part, box, digit.Width, x, Path, Bounds);
    }
    for (const TrecNvx4Meter& meter : AKeyAndMeters.Meters) {
        TrecNvx4SymbolMeter rec;
        rec.Initialize(meter, 1.0f);
        TGPRectF box;
        IGPGraphicsPath part;
        TNvx4SymbolMeter::CreatePath_Meter(&rec, box, centerY, part, bOnlyCalc);
        AddItem(part, box, digit.Width, x, Path, Bounds);
    }
    // Moving must precede scaling: Pos is the fixed point of the scaling, so a centre line already
    // on Pos.Y stays there.
    TQkGDIPlusPath::PathTranslate_WithBounds(Path, TGPPointF(Pos.X, Pos.Y - centerY), Bounds);
    const float scale = GetApplicationOptions().General.ScaleForKeyAndMeter;
    TQkGDIPlusPath::PathScaleAt_WithBounds(Path, scale, scale, Pos, Bounds);
}
