/*
 * Builds the meter symbol as one filled path: two numbers above and below a line, or a single
 * glyph for the free meter. CreatePath_Meter does the geometry for measuring and drawing alike,
 * first around y = 0, then shifted so that the middle lies at half the digit height above the
 * baseline. SymbolMeter_GetBounds takes its bounds; SymbolMeter_GetPathes takes its path and
 * applies the application's scale on top.
 */
#include "Nvx4.Symbol.Meter.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"

namespace {

PNvx4CoreFontSymbolInfoItem MeterDigitRow()
{
    // Looked up once, at the first call; the pointer is kept from then on, so the row must stay at
    // its address.
    static const PNvx4CoreFontSymbolInfoItem row = CoreFont_GetSymbolInfoPtr(QStringLiteral("通用数字-0"));
    return row;
}

PNvx4CoreFontSymbolInfoItem FreeMeterRow()
{
    static const PNvx4CoreFontSymbolInfoItem row = CoreFont_GetSymbolInfoPtr(QStringLiteral("拍号-自由节拍"));
    return row;
}

// Draws one meter number (0..99) of digits of size ADigitBox: one digit
// centred on x = 0, two digits side by side meeting at x = 0, their tops at ATop.
void AddMeterNumber(TNvx4MusicFont& AFont, const IGPGraphics& g, int32_t ANumber, const TGPSizeF& ADigitBox,
                    float ATop, IGPGraphicsPath& APath)
{
    auto addDigit = [&](int32_t ADigit, float ALeft) {
        TGPRectF bounds;
        TQkGDIPlusPath::PathAdd(APath,
                                AFont.CreatePath_CoreFont_CharAt(g, MeterDigitRow(), ADigit, ADigitBox,
                                                                 TGPPointF(ALeft, ATop), bounds, false),
                                false, true);
    };
    if (ANumber < 10) {
        addDigit(ANumber, -ADigitBox.Width / 2);
    } else {
        addDigit(ANumber / 10, -ADigitBox.Width);
        addDigit(ANumber % 10, 0);
    }
}

// Keeps AddMeterNumber to two digits: 100 would ask it for a digit 10, and a negative number would
// be passed on as a digit itself.
bool IsMeterNumber(int32_t ANumber) { return ANumber >= 0 && ANumber <= 99; }

} // namespace

void TNvx4SymbolMeter::CreatePath_Meter(const TrecNvx4SymbolMeter* APSymbolRec, TGPRectF& Bounds, float& CenterY,
                                        IGPGraphicsPath& Path, bool bOnlyCalc)
{
    Path = bOnlyCalc ? nullptr : TGPGraphicsPath::Create();
    Bounds = TGPRectF();
    TNvx4MusicFont* font = GMusicFont().get();
    // This return leaves CenterY unwritten, so callers set it beforehand; Path is then empty when
    // drawing and null when only measuring.
    if (!APSymbolRec || !font || !IsMeterNumber(APSymbolRec->Meter.FenZi) || !IsMeterNumber(APSymbolRec->Meter.FenMu))
        return;
    const IGPGraphics g = DestGraphics_Get();
    const float DW = APSymbolRec->GetDigitSize().Width;
    const float DH = APSymbolRec->GetDigitSize().Height;
    const float scale = APSymbolRec->Scale;

    if (APSymbolRec->Meter.IsFreeBeat()) {
        const TGPSizeF box(1.5f * DW * scale, 1.5f * DH * scale);
        IGPGraphicsPath glyph =
            font->CreatePath_CoreFont_CharAt(g, FreeMeterRow(), 0, box, TGPPointF(0, 0), Bounds, bOnlyCalc);
        // Centres the glyph on -DH / 2: with DH = 4 and a glyph 6 high whose top is at 0, the
        // shift is -5, and it spans -5 to 1 around -2.
        TQkGDIPlusPath::PathTranslate_WithBounds(glyph, TGPPointF(0, -(DH / 2 + Bounds.Height / 2)), Bounds);
        TQkGDIPlusPath::PathAdd(Path, glyph, false, true);
        CenterY = -DH / 2;
        return;
    }

    // With DH = 4 and scale 1 the digits are 2.8 high and the gap is 0.8, so the upper number
    // spans -3.6 to -0.8 and the lower 0.8 to 3.6. The gap does not follow Scale.
    const TGPSizeF box(DW * scale, 0.7f * DH * scale);
    const float gap = 0.2f * DH;
    const float lineHeight = APSymbolRec->NoteStyleIndex.GetStylePtr()->GetUnderLineHeight();
    const float width = (APSymbolRec->Meter.FenZi >= 10 ? 2.0f : 1.5f) * box.Width;
    if (!bOnlyCalc) {
        Path->AddRectangle(TGPRectF(-width / 2, -lineHeight / 2, width, lineHeight));
        AddMeterNumber(*font, g, APSymbolRec->Meter.FenZi, box, -(box.Height + gap), Path);
        AddMeterNumber(*font, g, APSymbolRec->Meter.FenMu, box, gap, Path);
        // Even-odd filling leaves the enclosed parts of digits open, but areas that overlap would
        // cancel out, so digits and line have to stay apart.
        Path->SetFillMode(FillModeAlternate);
    }
    Bounds = TGPRectF(-width / 2, -(box.Height + gap), width, 2 * (box.Height + gap));
    // The line's left end to x = 0, the line onto the middle of the digit height.
    TQkGDIPlusPath::PathTranslate_WithBounds(Path, TGPPointF(width / 2, -DH / 2), Bounds);
    CenterY = -DH / 2;
}

TNvx4SymbolMeter::TNvx4SymbolMeter(const TrecNvx4SymbolMeter* APRec) { Create(APRec); }

TNvx4SymbolMeter::~TNvx4SymbolMeter() = default;

void TNvx4SymbolMeter::CalcBounds(TGPRectF& ABounds) { ABounds = SymbolMeter_GetBounds(SymbolRec); }

void TNvx4SymbolMeter::CreateElements() { AddElementsFromSymbolPathes(SymbolMeter_GetPathes(SymbolRec)); }

TGPRectF SymbolMeter_GetBounds(const TrecNvx4SymbolMeter& ARec)
{
    TGPRectF bounds;
    float centerY = 0;
    IGPGraphicsPath path;
    TNvx4SymbolMeter::CreatePath_Meter(&ARec, bounds, centerY, path, true);
    return bounds;
}

TNvx4SymbolPathes SymbolMeter_GetPathes(const TrecNvx4SymbolMeter& ARec)
{
    TGPRectF bounds;
    float centerY = 0;
    IGPGraphicsPath path;
    TNvx4SymbolMeter::CreatePath_Meter(&ARec, bounds, centerY, path, false);
    const float scale = GetApplicationOptions().General.ScaleForKeyAndMeter;
    // Scaling about (0, centerY) keeps the line's left end and the vertical middle in place while
    // the meter grows or shrinks.
    TQkGDIPlusPath::PathScaleAt(path, scale, scale, TGPPointF(0, centerY));
    TNvx4SymbolPathes items;
    SymbolPathes_InitFill(path, items);
    return items;
}

PNvx4SymbolMeter ABC_CreateSymbol_Meter(const TrecNvx4ABCParseInfo_Meter& Info)
{
    if (!Info.Header.IsValid() || Info.Header.aType != pitMeter)
        return nullptr;
    TrecNvx4SymbolMeter rec = Info.Value;
    // Replaces whatever scale the parsed value carries, so a symbol made from the text starts at
    // its plain size.
    rec.Scale = 1.0f;
    return std::make_unique<TNvx4SymbolMeter>(&rec);
}
