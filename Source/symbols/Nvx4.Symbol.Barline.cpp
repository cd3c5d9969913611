/*
 * Draws barlines and accompaniment markers and measures them. For a barline, the digit size and
 * the document's height coefficients become a set of metrics, the style picks a list of line and
 * dot rectangles from them, and that one list gives both the bounds and the path, so the two stay
 * in step. The marker is one music font glyph, moved and, for an end marker, mirrored. Each class
 * builds bounds and elements through its static path function, and the two creators at the end of
 * each part turn a parsed voice record into a symbol or null.
 */
#include "Nvx4.Symbol.Barline.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <QVarLengthArray>

#include <array>

namespace {

// ---------------------------------------------------------------------------
// Barline geometry

// One line (a rectangle of full barline height) or one dot (the square
// holding it).
struct TBarlineShape {
    TGPRectF Rect;
    bool bDot = false;
};
using TBarlineShapes = QVarLengthArray<TBarlineShape, 6>;

// The measures of one barline, from the digit size of its note style and
// the document's barline height above and below the digit's baseline.
struct TBarlineMetrics {
    // Members are initialised in the order they are declared, and the measures below are computed
    // from W and H, so these two must stay first.
    float W, H;
    float Top, Height;
    float Thin, Thick, Gap, Dot, DotDistance;

    // Top is negative because y grows downwards. The line runs from the top coefficient times H
    // above the baseline to the bottom coefficient times H below it, which is why Height is the
    // sum of both.
    explicit TBarlineMetrics(const TGPSizeF& ADigit)
        : W(ADigit.Width), H(ADigit.Height), Top(-GetDocOptions().BarlineHeightCoef_Top * ADigit.Height),
          Height((GetDocOptions().BarlineHeightCoef_Top + GetDocOptions().BarlineHeightCoef_Bottom) * ADigit.Height),
          Thin(0.1f * W), Thick(0.3f * W), Gap(0.15f * W), Dot(0.3f * W), DotDistance(0.65f * H)
    {
    }
    TBarlineShape Line(float ALeft, float AWidth) const { return {TGPRectF(ALeft, Top, AWidth, Height), false}; }
    // The thin line centred on ACenterX.
    TBarlineShape ThinLine(float ACenterX) const { return Line(ACenterX - Thin / 2, Thin); }
    // The thick line right of the thin line at x = 0.
    TBarlineShape ThickLine() const { return Line(Thin / 2 + Gap, Thick); }
    // The two repeat dots centred on ACenterX, symmetric about the digit's middle.
    void AddDots(float ACenterX, TBarlineShapes& AShapes) const
    {
        // The dot centres fall at -0.825 H and -0.175 H, whose mean is -0.5 H, the middle of a
        // digit standing on y = 0.
        const float upper = -(0.5f * H + DotDistance / 2);
        for (float y : {upper, upper + DotDistance})
            AShapes.push_back({TGPRectF(ACenterX - Dot / 2, y - Dot / 2, Dot, Dot), true});
    }
};

// The lines and dots of a style; empty for the dashed and invisible styles,
// which draw no full lines.
TBarlineShapes BarlineShapes(TNvx4BarlineStyle AStyle, const TBarlineMetrics& M)
{
    TBarlineShapes shapes;
    auto repeatEnd = [&] {
        shapes.push_back(M.ThinLine(0));
        shapes.push_back(M.ThickLine());
        M.AddDots(-0.5f * M.W, shapes);
    };
    switch (AStyle) {
    case blsNormal:
        shapes.push_back(M.ThinLine(0));
        break;
    case blsFinal:
        shapes.push_back(M.ThinLine(0));
        shapes.push_back(M.ThickLine());
        break;
    case blsDouble:
        shapes.push_back(M.ThinLine(0));
        // The second line is centred at 0.25 W, so its left edge at 0.2 W leaves exactly one Gap
        // after the first line's right edge at 0.05 W.
        shapes.push_back(M.ThinLine(M.Thin + M.Gap));
        break;
    case blsRepeatEnd:
        repeatEnd();
        break;
    case blsRepeatStart: {
        // The repeat end mirrored, then moved so that its thick line is
        // centred on x = 0.
        repeatEnd();
        // The shift is 0.05 + 0.15 + 0.15 = 0.35 W, the distance from x = 0 to the thick line's
        // centre before mirroring.
        const float shift = M.Thin / 2 + M.Gap + M.Thick / 2;
        for (TBarlineShape& shape : shapes)
            shape.Rect.X = -shape.Rect.GetRight() + shift;
        break;
    }
    case blsRepeatBoth: {
        repeatEnd();
        // Centre of the thin line that closes the sign, 0.1 + 0.3 + 0.3 = 0.7 W: its left edge at
        // 0.65 W is one Gap right of the thick line's end at 0.5 W. With the right dots at 1.2 W
        // the whole sign is symmetric about 0.35 W.
        const float secondThin = M.Thin + M.Thick + 2 * M.Gap;
        shapes.push_back(M.ThinLine(secondThin));
        M.AddDots(secondThin + 0.5f * M.W, shapes);
        break;
    }
    // The empty list tells CreatePath_Barline to fall back to the plain line's rectangle for the
    // bounds. A value outside the enumeration ends the same way, since no case matches it.
    case blsDashed:
    case blsInvisible:
        break;
    }
    return shapes;
}

// Four dashes down the thin line's place; with three gaps of two thirds of
// a dash they fill the barline's height.
void AddDashes(const TBarlineMetrics& M, const IGPGraphicsPath& APath)
{
    // Counted in dashes, the four start at 0, 5/3, 10/3 and 5, so the last one ends at 6, the full
    // height.
    const float dash = M.Height / 6;
    for (int i = 0; i < 4; ++i)
        APath->AddRectangle(TGPRectF(-M.Thin / 2, M.Top + i * (dash + dash / 1.5f), M.Thin, dash));
}

void AddShape(const TBarlineShape& AShape, bool bScript, const IGPGraphicsPath& APath)
{
    if (!bScript) {
        if (AShape.bDot)
            APath->AddEllipse(AShape.Rect);
        else
            APath->AddRectangle(AShape.Rect);
        return;
    }
    // Without a music font a hand-drawn shape is left out; there is no fallback to the plain
    // rectangle or ellipse.
    TNvx4MusicFont* font = GMusicFont().get();
    if (!font)
        return;
    const IGPGraphics g = DestGraphics_Get();
    // The false keeps each stroke a separate figure; connecting would join it by a line to the one
    // added before.
    APath->AddPath(AShape.bDot ? font->CreateScriptDot(g, AShape.Rect) : font->CreateScriptLine_Vert(g, AShape.Rect),
                   false);
}

// Where a volta bracket meets a barline, in digit widths: X0, X1, X2 by style.
constexpr std::array<std::array<float, 3>, BarlineStyleCount> FangZiOffsetCoefs = {{
    {0, -0.2f, 0.2f},     // blsNormal
    {0.2f, 0, 0.2f},      // blsRepeatStart
    {0.2f, -0.05f, 0.35f}, // blsRepeatEnd
    {0.2f, -0.05f, 0.35f}, // blsFinal
    {0.15f, 0, 0.25f},    // blsDouble
    {0, -0.2f, 0.2f},     // blsDashed
    {0.25f, 0, 0.5f},     // blsRepeatBoth
    {0, -0.2f, 0.2f},     // blsInvisible
}};

// ---------------------------------------------------------------------------
// Accompaniment marker

PNvx4CoreFontSymbolInfoItem AccompMarkerRow()
{
    // The name lookup runs on the first call only and its result is kept for the rest of the
    // program, whatever it was.
    static const PNvx4CoreFontSymbolInfoItem row =
        CoreFont_GetSymbolInfoPtr_ByDetailName(QStringLiteral("左圆括号(AccompMarkerStart)"));
    return row;
}

} // namespace

// ===========================================================================
// Barline
// ===========================================================================

TNvx4SymbolBarline::TNvx4SymbolBarline(const TrecNvx4SymbolBarline* APRec) { Create(APRec); }

TNvx4SymbolBarline::~TNvx4SymbolBarline() = default;

void TNvx4SymbolBarline::SetStyle(TNvx4BarlineStyle AValue)
{
    SymbolRec.BarlineStyle = AValue;
    SetNeedUpdate(true);
}

// A style outside the enumeration meets a volta as a plain barline.
static const std::array<float, 3>& FangZiOffsetCoefsOf(TNvx4BarlineStyle AStyle)
{
    // The style's numeric value is the row index, so the table's rows must keep the order of the
    // enumeration.
    return FangZiOffsetCoefs[AStyle < BarlineStyleCount ? AStyle : blsNormal];
}

float TNvx4SymbolBarline::GetFangZiOffsetCoefX0() const { return FangZiOffsetCoefsOf(GetStyle())[0]; }
float TNvx4SymbolBarline::GetFangZiOffsetCoefX1() const { return FangZiOffsetCoefsOf(GetStyle())[1]; }
float TNvx4SymbolBarline::GetFangZiOffsetCoefX2() const { return FangZiOffsetCoefsOf(GetStyle())[2]; }

bool TNvx4SymbolBarline::CanEndWithFangZi() const
{
    switch (GetStyle()) {
    case blsRepeatEnd:
    case blsFinal:
    case blsDouble:
    case blsRepeatBoth:
        return true;
    case blsRepeatStart:
        // The option is read on every call, so a changed setting takes effect without rebuilding
        // the symbol.
        return GetApplicationOptions().General.bFangZiCanEndsWithMoreTypeBarline;
    default:
        return false;
    }
}

IGPGraphicsPath TNvx4SymbolBarline::CreatePath_Barline(const TrecNvx4SymbolBarline* APSymbolRec, TGPRectF& Bounds,
                                                       bool bOnlyCalc, bool bScript)
{
    // Bounds are reset before the record is checked, so a null record yields an empty rectangle
    // and not the caller's old value.
    Bounds = TGPRectF();
    if (!APSymbolRec)
        return nullptr;
    const TBarlineMetrics metrics(APSymbolRec->GetDigitSize());
    const TNvx4BarlineStyle style = APSymbolRec->BarlineStyle;
    const TBarlineShapes shapes = BarlineShapes(style, metrics);
    // Dashed and invisible barlines still take up the room of a plain line, 0.1 W wide and of full
    // height.
    if (shapes.isEmpty())
        Bounds = metrics.ThinLine(0).Rect;
    for (const TBarlineShape& shape : shapes)
        RectF_AddRect(Bounds, shape.Rect, false, false);
    // Bounds are complete at this point, so callers that only measure stop before any path is
    // made. An invisible barline keeps its bounds but gets no path.
    if (bOnlyCalc || style == blsInvisible)
        return nullptr;
    // Alternate filling would leave overlapping areas blank. The plain lines and dots of every
    // style lie clear of each other, so each is filled whole; new shapes must keep apart too.
    IGPGraphicsPath path = TGPGraphicsPath::Create(FillModeAlternate);
    if (style == blsDashed)
        AddDashes(metrics, path);
    for (const TBarlineShape& shape : shapes)
        AddShape(shape, bScript, path);
    path->SetFillMode(FillModeAlternate);
    return path;
}

// The bounds come from the shape rectangles alone, so passing false for bScript gives the same
// result as true.
void TNvx4SymbolBarline::CalcBounds(TGPRectF& ABounds) { CreatePath_Barline(&SymbolRec, ABounds, true, false); }

void TNvx4SymbolBarline::CreateElements()
{
    TGPRectF bounds;
    // For the invisible style this path is null, and it is passed on to the element as it is.
    IGPGraphicsPath path =
        CreatePath_Barline(&SymbolRec, bounds, false, GetDocOptions().Param_MainDigit.IsScript());
    AddElement(TNvx4SymbolElementFillPath::Create_Adopting(std::move(path)));
}

PNvx4SymbolBarline ABC_CreateSymbol_Barline(const TrecNvx4ABCParseInfo_Barline& Info)
{
    // Info.Value is used only once the record is known to be valid and of the barline kind;
    // otherwise the caller gets null and must expect it.
    if (!Info.IsValid() || Info.Header.aType != pitBarline)
        return nullptr;
    auto symbol = std::make_unique<TNvx4SymbolBarline>(&Info.Value);
    const TrecNvx4BarlineAttachments_FangZi& fangZi = Info.Value.FangZi;
    // The volta's flag and text are also put into the symbol's attachment info, apart from the
    // copy of the record the symbol holds.
    symbol->BasicInfo().ABCAttachmentsInfo.FangZiInfo.Initialize(fangZi.bWithFangZi, fangZi.FangZiText);
    return symbol;
}

// ===========================================================================
// Accompaniment marker
// ===========================================================================

TNvx4SymbolAccompMarker::TNvx4SymbolAccompMarker(const TrecNvx4SymbolAccompMarker* APRec) { Create(APRec); }

TNvx4SymbolAccompMarker::~TNvx4SymbolAccompMarker() = default;

void TNvx4SymbolAccompMarker::CreatePath_AccompMarker(const TrecNvx4SymbolAccompMarker* APSymbolRec,
                                                      TGPRectF& Bounds, IGPGraphicsPath& Path, bool bOnlyCalc)
{
    Bounds = TGPRectF();
    Path = nullptr;
    TNvx4MusicFont* font = GMusicFont().get();
    // With no record or no music font the caller gets empty bounds and a null path.
    if (!APSymbolRec || !font)
        return;
    const TGPSizeF digit = APSymbolRec->GetDigitSize();
    const TGPSizeF box(0.5f * digit.Width * APSymbolRec->Scale, 1.4f * digit.Height * APSymbolRec->Scale);
    Path = font->CreatePath_CoreFont_Char(DestGraphics_Get(), AccompMarkerRow(), box, Bounds, bOnlyCalc);
    // The glyph is moved up half a digit, bounds included, even when only measuring. At scale 1 a
    // box 1.4 H high centred on y = 0 then reaches from -1.2 H to 0.2 H.
    TQkGDIPlusPath::PathTranslate_WithBounds(Path, TGPPointF(0, -digit.Height / 2), Bounds);
    // Only the path is mirrored. The bounds stay valid because the glyph is centred on x = 0; an
    // off-centre glyph would need them mirrored as well.
    if (APSymbolRec->aType == sctEnd)
        TQkGDIPlusPath::PathMirrorY(Path, 0);
}

void TNvx4SymbolAccompMarker::CalcBounds(TGPRectF& ABounds) { ABounds = SymbolAccompMarker_GetBounds(SymbolRec); }

// Bounds and elements both go through the free functions below, so the symbol and code that holds
// only a record get the same geometry.
void TNvx4SymbolAccompMarker::CreateElements() { AddElementsFromSymbolPathes(SymbolAccompMarker_GetPathes(SymbolRec)); }

TNvx4SymbolPathes SymbolAccompMarker_GetPathes(const TrecNvx4SymbolAccompMarker& ARec)
{
    TGPRectF bounds;
    IGPGraphicsPath path;
    TNvx4SymbolAccompMarker::CreatePath_AccompMarker(&ARec, bounds, path, false);
    TNvx4SymbolPathes items;
    SymbolPathes_AddFill(items, path);
    return items;
}

TGPRectF SymbolAccompMarker_GetBounds(const TrecNvx4SymbolAccompMarker& ARec)
{
    TGPRectF bounds;
    IGPGraphicsPath path;
    TNvx4SymbolAccompMarker::CreatePath_AccompMarker(&ARec, bounds, path, true);
    return bounds;
}

PNvx4SymbolAccompMarker ABC_CreateSymbol_AccompMarker(const TrecNvx4ABCParseInfo_AccompMarker& Info)
{
    if (!Info.IsValid() || Info.Header.aType != pitAccompMarker)
        return nullptr;
    TrecNvx4SymbolAccompMarker rec = Info.Value;
    // The parsed record is const, so a copy is changed; whatever scale it carried is replaced by
    // 1.
    rec.Scale = 1.0f;
    return std::make_unique<TNvx4SymbolAccompMarker>(&rec);
}
