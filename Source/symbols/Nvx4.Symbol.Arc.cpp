/*
 * Turns an arc record into filled bands or stroked lines and adds them to the symbol as drawing
 * elements. The factories build a record, let Check make it consistent, store the height and
 * thickness in it and pass it to the constructor. Drawing reads those two fields without computing
 * them again, so they must be filled beforehand. CreateElements chooses between the broken tuplet
 * arc and the plain arc; both rest on a single line builder, which a lambda runs twice at shifted
 * positions to outline a band. End marks come last, on whole arcs only. The geometry builders are
 * static and work without a symbol.
 */
#include "Nvx4.Symbol.Arc.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.MusicFont.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// In millimetres. The floor is applied to the record and again in the height formulas, so a zero
// or negative length never reaches their square root or power.
constexpr float MinArcLength = 2.0f;
// Every flat arc turns its corners through this angle.
constexpr float FlatCornerAngle_deg = 60.0f;
// The tuplet arc's halves run this far of their way to the top.
constexpr float TupletHalfSweepFraction = 0.8f;
constexpr float TupletNumberItalicAngle_deg = 11.3f;
// The general digit 0 of meters and tuplets; digit n follows it at +n.
constexpr char16_t GeneralDigitRowName[] = u"通用数字-0";

float Degrees(double ARadians) { return static_cast<float>(ARadians * 180.0 / std::numbers::pi); }
float Radians(double ADegrees) { return static_cast<float>(ADegrees * std::numbers::pi / 180.0); }

// The elliptic line of an arc from S, Lf long and h high, drawn from its
// start over ASweepFraction of the whole sweep (1 ends at the end point).
// The ellipse's centre lies k x h below the end points; its axes make it
// pass through both of them with its top h above them.
IGPGraphicsPath EllipticLine(const TGPPointF& S, float Lf, float h, float k, float ASweepFraction)
{
    // Putting the end point (Lf/2, k*h from the centre) into the ellipse equation with ry = (k +
    // 1) * h gives this rx. With Lf = 20, h = 3 and k = 0.4, rx is 10 * 1.4 / sqrt(1.8), about
    // 10.43, ry is 4.2 and the centre lies 1.2 below the ends.
    const float rx = Lf / 2 * (k + 1) / std::sqrt(2 * k + 1);
    const float ry = (k + 1) * h;
    const TGPPointF centre(S.X + Lf / 2, S.Y + k * h);
    // The true angle at the centre between straight up and an end point, which is how GDI+
    // measures arc angles on an ellipse too. For Lf = 20, h = 3, k = 0.4 it is atan2(10, 1.2),
    // about 83.2 degrees.
    const float theta = Degrees(std::atan2(Lf / 2, k * h));
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    // GDI+ angles run clockwise from the x axis, so 270 is the top. The full sweep goes from 270 -
    // theta to 270 + theta, and a fraction of 0.5 would stop exactly at the apex.
    path->AddArc({centre.X - rx, centre.Y - ry, 2 * rx, 2 * ry}, 270 - theta, ASweepFraction * 2 * theta);
    return path;
}

// A band between the line of a shape at AOuterStart, h + dh high, and the
// same line at AInnerStart, h - dh high, reversed: closed with vertical
// end edges.
template <typename TLine>
IGPGraphicsPath Band(const TLine& ALine, const TGPPointF& AOuterStart, const TGPPointF& AInnerStart, float h,
                     float dh)
{
    // ALine must be callable with a start point and a height and return a new path, because this
    // one is extended in place and becomes the result.
    IGPGraphicsPath band = ALine(AOuterStart, h + dh);
    // The inner line is reversed so that the outline runs out along one line and back along the
    // other. Joined in the same direction, the two would be connected by diagonals across the
    // band.
    TQkGDIPlusPath::Path_ReverseAndAddAndClose(band, ALine(AInnerStart, h - dh), true);
    return band;
}

// The band of elliptic arcs and flat pieces: T/4 above and below the line's ends,
// so that it is T thick at the top and T/2 at the ends.
template <typename TLine>
IGPGraphicsPath TaperedBand(const TLine& ALine, const TGPPointF& S, float h, float T)
{
    // Start and height shift together. The outer line peaks at S.Y - T/4 - (h + T/4) = S.Y - h -
    // T/2, the inner one at S.Y - h + T/2, which leaves T at the top while the starts are only T/2
    // apart.
    return Band(ALine, {S.X, S.Y - T / 4}, {S.X, S.Y + T / 4}, h, T / 4);
}

// The circle of a flat arc's corners: its radius and the horizontal run of
// one corner.
struct TFlatCorner {
    float R = 0;
    float s = 0;
    explicit TFlatCorner(float h)
    {
        // A corner climbs h while turning through the angle, so h = R * (1 - cos a). At 60 degrees
        // this gives R = 2h and s = about 1.73h, so a taller arc needs proportionally longer
        // corners.
        const float a = Radians(FlatCornerAngle_deg);
        R = h / (1 - std::cos(a));
        s = R * std::sin(a);
    }
    // The square of the corner's circle for a line starting at S.
    TGPRectF Square(const TGPPointF& S, float h) const { return {S.X - (R - s), S.Y - h, 2 * R, 2 * R}; }
};

// The left corner of a flat line: from S up to the top.
void AddLeftCorner(TGPGraphicsPath& APath, const TFlatCorner& ACorner, const TGPPointF& S, float h)
{
    // The sweep starts at 210 degrees, which on this circle is exactly S, and ends at 270, the
    // top, where the tangent is horizontal. A straight line can therefore follow without a kink.
    APath.AddArc(ACorner.Square(S, h), 270 - FlatCornerAngle_deg, FlatCornerAngle_deg);
}

// AThickness is the pen width and matters only for a stroke; a filled path already has its
// thickness in its outline.
TNvx4SymbolPathes OneItem(const IGPGraphicsPath& APath, bool bFill, float AThickness)
{
    TNvx4SymbolPathes items;
    if (bFill)
        SymbolPathes_AddFill(items, APath);
    else
        SymbolPathes_AddStroke_Solid(items, APath, AThickness);
    return items;
}

// The arc's length in normal digit widths, to the power 1/4: the end marks
// grow with it.
float EndMarkGrowth(float ArcLength_Full)
{
    // The fourth root keeps marks on long arcs moderate: an arc of 16 digit widths gets a factor
    // of 2, one of 81 a factor of 3. The clamp to 0 matters because a fractional power of a
    // negative number is not a number.
    return std::pow(std::max(ValueToDigitWidthCoef(ArcLength_Full), 0.0f), 0.25f);
}

} // namespace

// ===========================================================================
// The record
// ===========================================================================

void TrecNvx4SymbolArc::SetToDefault()
{
    *this = TrecNvx4SymbolArc();
    // The field initialisers name a fixed shape; the document's option replaces it here, so the
    // result depends on the current document options.
    Style.Shape = GetDocOptions().Param_Arc.DefaultShape;
}

// Running this again changes nothing more, so the drawing methods can call it each time. It leaves
// FArcHeight and FArcThickness alone, so a change of shape or length here does not update them.
void TrecNvx4SymbolArc::Check()
{
    if (!IsFull()) {
        // Filled stays filled and stroked stays stroked; only the outline kind changes. Pieces
        // have flat builders only.
        if (Style.Shape == assEllipseFill)
            Style.Shape = assFlatFill;
        else if (Style.Shape == assEllipseStroke)
            Style.Shape = assFlatStroke;
        ABCInfo.TupletNumber = 0;
        ABCInfo.ArrowStyle = aasNone;
        ArcLength_LeftOrRight = std::max(ArcLength_LeftOrRight, MinArcLength);
        // This overwrites the length of the arc the piece was cut from: a piece of 10 gets 20 even
        // if the whole arc is 60. Code that needs the real whole length has to keep it separately,
        // as CreatePiece does.
        ArcLength_Full = 2 * ArcLength_LeftOrRight;
    } else {
        ArcLength_Full = std::max(ArcLength_Full, MinArcLength);
        ArcLength_LeftOrRight = 0;
    }
}

void TrecNvx4SymbolArc::GetArcHeightAndThicknessFromArcLength()
{
    // Check has to come first, since it may change both the shape and the length that the next
    // call reads.
    Check();
    TNvx4SymbolArc::GetArcHeightAndThickness(Style.Shape, ArcLength_Full, NoteStyleIndex, FArcHeight, FArcThickness);
}

// ===========================================================================
// Geometry
// ===========================================================================

void TNvx4SymbolArc::GetArcHeightAndThickness(TNvx4SymbolArcShape ArcShape, float ArcLength_Full,
                                              const TrecNvx4NoteStyleIndex& NoteStyleIndex, float& ArcHeight,
                                              float& Thickness)
{
    // The static method is also called with lengths that have not gone through Check, hence its
    // own floor.
    const float L = std::max(ArcLength_Full, MinArcLength);
    const float H = NoteStyleIndex.GetDigitSize().Height;
    switch (ArcShape) {
    case assEllipseFill:
        // The height grows with the square root of the length, so an arc four times as long is
        // twice as high. With L = 16 and H = 4 the height is 0.28 * 4 * 2 = 2.24.
        ArcHeight = 0.28f * std::sqrt(L) * std::sqrt(H);
        Thickness = 0.1f * H;
        break;
    case assEllipseStroke:
        ArcHeight = 0.28f * std::sqrt(L) * std::sqrt(H);
        Thickness = 0.07f * H;
        break;
    default:
        // Flat arcs hardly grow with length: doubling L adds about 9 percent. With L = 16 and H =
        // 4 the height is 0.32 * 4 * 1.414, about 1.81. Any shape that is not elliptic lands here.
        ArcHeight = 0.32f * H * std::pow(L, 0.125f);
        Thickness = 0.07f * H;
        break;
    }
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_Arc_Ellispe_Hair_Full(const TGPPointF& StartPt, float ArcLength,
                                                                 float ArcHeight, float ShapeFactor)
{
    return EllipticLine(StartPt, ArcLength, ArcHeight, ShapeFactor, 1);
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_Arc_Ellispe_Hair_LeftHalf_UseForTuplet(const TGPPointF& StartPt,
                                                                                  float ArcLength, float ArcHeight,
                                                                                  float ShapeFactor)
{
    // EllipticLine counts its fraction over the whole sweep, whose top is at one half, so 0.8 of
    // the way to the top is 0.4 of the sweep.
    return EllipticLine(StartPt, ArcLength, ArcHeight, ShapeFactor, TupletHalfSweepFraction / 2);
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_Arc_Flat_Hair_Full(const TGPPointF& StartPt, float ArcLength,
                                                              float ArcHeight)
{
    const float h = ArcHeight;
    const TFlatCorner corner(h);
    // The length left for the straight top once both corners have taken their run. With h = 1 the
    // corners need about 3.46, so a length of 10 leaves 6.54 and a length of 3 takes the
    // single-circle branch below.
    const float m = ArcLength - 2 * corner.s;
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    if (m >= 0) {
        // Corner, straight top of length m (the join of the two arcs), corner.
        AddLeftCorner(*path, corner, StartPt, h);
        // Moving the left circle by m puts its centre one corner run before the end point, so the
        // second arc comes down exactly on StartPt.X + ArcLength.
        TGPRectF right = corner.Square(StartPt, h);
        right.Offset(m, 0);
        path->AddArc(right, 270, FlatCornerAngle_deg);
        return path;
    }
    // Too short for two corners: the circle through both ends and the apex.
    const float d = h + ArcLength * ArcLength / (4 * h);
    const TGPRectF square(StartPt.X + (ArcLength - d) / 2, StartPt.Y - h, d, d);
    // The angle of the start point seen from the circle's centre. In the example it is
    // atan2(-0.625, -1.5), about -157.4, which becomes 202.6 after adding 360.
    float start = Degrees(std::atan2(h - d / 2, -ArcLength / 2));
    if (start < 0)
        start += 360;
    // Symmetry about the top gives the sweep: from 202.6 it is 2 * 67.4 = 134.8 degrees. When h
    // exceeds half the length, the start angle is below 180 and the sweep passes a half circle.
    path->AddArc(square, start, 2 * (270 - start));
    return path;
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_Arc_Flat_Hair_Left(const TGPPointF& StartPt, float APieceLength,
                                                              float ArcHeight)
{
    const TFlatCorner corner(ArcHeight);
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    AddLeftCorner(*path, corner, StartPt, ArcHeight);
    // A piece shorter than its corner ends with the corner: a line back
    // over the curve would fold the band.
    const TGPPointF top = path->GetLastPoint();
    // With h = 1 the corner ends about 1.73 from the start, so a piece of 5 gets a straight run of
    // about 3.27, while a piece of 1 is still drawn 1.73 long.
    const float endX = StartPt.X + APieceLength;
    if (endX > top.X)
        path->AddLine(top, {endX, top.Y});
    return path;
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_Arc_Ellispe_Full_NoTuplet(const TGPPointF& StartPt, float ArcLength,
                                                                     float ArcHeight, float Thickness,
                                                                     float ShapeFactor, bool bFill)
{
    // The height is a parameter because TaperedBand asks for the same length at two different
    // heights; capturing ArcHeight instead would give both edges the same curve.
    const auto line = [&](const TGPPointF& S, float h) {
        return CreatePath_Arc_Ellispe_Hair_Full(S, ArcLength, h, ShapeFactor);
    };
    // A stroke shape returns the open centre line. Thickness is not used here; the caller supplies
    // it as pen width.
    if (!bFill)
        return line(StartPt, ArcHeight);
    return TaperedBand(line, StartPt, ArcHeight, Thickness);
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_Arc_Flat_Full_NoTuplet(const TGPPointF& StartPt, float ArcLength,
                                                                  float ArcHeight, float Thickness, bool bFill)
{
    const auto line = [&](const TGPPointF& S, float h) { return CreatePath_Arc_Flat_Hair_Full(S, ArcLength, h); };
    if (!bFill)
        return line(StartPt, ArcHeight);
    // The same line twice, T apart vertically.
    return Band(line, {StartPt.X, StartPt.Y - Thickness / 2}, {StartPt.X, StartPt.Y + Thickness / 2}, ArcHeight, 0);
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_Arc_Flat_Left_NoTuplet(const TGPPointF& StartPt, float APieceLength,
                                                                  float ArcHeight, float Thickness, bool bFill)
{
    const auto line = [&](const TGPPointF& S, float h) { return CreatePath_Arc_Flat_Hair_Left(S, APieceLength, h); };
    if (!bFill)
        return line(StartPt, ArcHeight);
    // The taper is only at the note end. At the cut end the piece is at its full height, where the
    // band is T thick, so the two pieces of one arc break off with equal thickness.
    return TaperedBand(line, StartPt, ArcHeight, Thickness);
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_Arc_Flat_Right_NoTuplet(const TGPPointF& EndPt, float APieceLength,
                                                                   float ArcHeight, float Thickness, bool bFill)
{
    // The left piece is built starting at EndPt and running to the right, then flipped in place,
    // so its tapered end stays at EndPt and the cut end points left.
    IGPGraphicsPath path = CreatePath_Arc_Flat_Left_NoTuplet(EndPt, APieceLength, ArcHeight, Thickness, bFill);
    TQkGDIPlusPath::PathMirrorY(path, EndPt.X);
    return path;
}

// FArcHeight and FArcThickness must already be set; they are used as they stand. The piece tests
// come first, so the elliptic branch is reached only by whole arcs.
TNvx4SymbolPathes TNvx4SymbolArc::CreatePathes_Arc_NoTuplet(const TrecNvx4SymbolArc& ARec)
{
    const TGPPointF origin(0, 0);
    const float h = ARec.FArcHeight, T = ARec.FArcThickness;
    const bool bFill = ARec.IsFill();
    IGPGraphicsPath path;
    if (ARec.IsLeft())
        path = CreatePath_Arc_Flat_Left_NoTuplet(origin, ARec.ArcLength_LeftOrRight, h, T, bFill);
    else if (ARec.IsRight())
        path = CreatePath_Arc_Flat_Right_NoTuplet(origin, ARec.ArcLength_LeftOrRight, h, T, bFill);
    else if (ARec.IsEllipse())
        path = CreatePath_Arc_Ellispe_Full_NoTuplet(origin, ARec.ArcLength_Full, h, T, ArcEllipseShapeFactor, bFill);
    else
        path = CreatePath_Arc_Flat_Full_NoTuplet(origin, ARec.ArcLength_Full, h, T, bFill);
    return OneItem(path, bFill, T);
}

TNvx4SymbolPathes TNvx4SymbolArc::CreatePathes_Arc_Ellispe_Full_WithTuplet(const TrecNvx4SymbolArc& ARec,
                                                                           const TGPPointF& StartPt,
                                                                           const TGPSizeF& ADigitSizeForTupletNumber,
                                                                           float ShapeFactor)
{
    const TGPSizeF& D = ADigitSizeForTupletNumber;
    const int32_t n = ARec.ABCInfo.TupletNumber;
    const float Lf = ARec.ArcLength_Full, h = ARec.FArcHeight, T = ARec.FArcThickness;
    const float numberWidth = n >= 10 ? 2 * D.Width : D.Width;
    // The number and a margin of 0.3 digit widths on each side are taken out, and the rest is
    // shared by the halves. With Lf = 20 and D.Width = 1.2, a 3 leaves (20 - 1.2 - 0.72) / 2 =
    // 9.04 per half and a 12 leaves 8.44.
    const float halfLength = (Lf - numberWidth - 0.6f * D.Width) / 2;
    // A one-digit number needs an arc of at least 1.6 digit widths and a two-digit one 2.6. Below
    // that the caller gets an empty list, without even the number.
    if (halfLength < 0)
        return {};

    const auto half = [&](const TGPPointF& S, float AHeight) {
        // Each half is the beginning of a shorter complete arc of length 2 * halfLength with the
        // full height h. It stops before that arc's apex, which widens the gap around the number a
        // little more.
        return CreatePath_Arc_Ellispe_Hair_LeftHalf_UseForTuplet(S, 2 * halfLength, AHeight, ShapeFactor);
    };
    const bool bFill = ARec.IsFill();
    const IGPGraphicsPath left = bFill ? TaperedBand(half, StartPt, h, T) : half(StartPt, h);
    // Mirroring changes a path in place, so the right half needs its own copy; otherwise the left
    // half would move as well.
    const IGPGraphicsPath right = left->Clone();
    TQkGDIPlusPath::PathMirrorY(right, StartPt.X + Lf / 2);

    TNvx4SymbolPathes items = OneItem(left, bFill, T);
    const TNvx4SymbolPathes rightItems = OneItem(right, bFill, T);
    items.insert(items.end(), rightItems.begin(), rightItems.end());
    TGPRectF numberBounds;
    // The number is centred on the arc's middle, and its vertical centre lies at the height of the
    // apex, so it fills the gap in the line.
    SymbolPathes_AddFill(items, CreatePath_TupletNumber({StartPt.X + Lf / 2 - numberWidth / 2,
                                                         StartPt.Y - h - D.Height / 2},
                                                        n, D, true, numberBounds));
    return items;
}

IGPGraphicsPath TNvx4SymbolArc::CreatePath_TupletNumber(const TGPPointF& Pt_LT, int32_t TupletNumber,
                                                        const TGPSizeF& ADigitSizeForTupletNumber,
                                                        bool bTupletNumberIsItalic, TGPRectF& ABounds)
{
    // Cleared before the checks so that the early return leaves no stale box with the caller.
    ABounds = TGPRectF();
    const TGPSizeF& D = ADigitSizeForTupletNumber;
    TNvx4MusicFont* font = GMusicFont().get();
    const PNvx4CoreFontSymbolInfoItem zero = CoreFont_GetSymbolInfoPtr(QString::fromUtf16(GeneralDigitRowName));
    if (TupletNumber < 1 || TupletNumber > 99 || !font || !zero)
        return nullptr;

    const bool bTwoDigits = TupletNumber >= 10;
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    const auto addDigit = [&](int32_t ADigit, float AX) {
        // The digit takes the placement of the digit 0's row: its black box
        // is D with the top-left at the reference point.
        TrecNvx4CoreFontSymbolInfoItem row = *zero;
        // The row is a copy, so the font's own entry for 0 keeps its code. The digits must follow
        // each other in the font: a 7 is the code of 0 plus 7.
        row.Unicode = static_cast<char16_t>(zero->Unicode + ADigit);
        TGPRectF bounds;
        IGPGraphicsPath glyph = font->CreatePath_CoreFont_Char(DestGraphics_Get(), &row, D, bounds, false);
        TQkGDIPlusPath::PathTranslate(glyph, AX, Pt_LT.Y);
        TQkGDIPlusPath::PathAdd(path, glyph, false, true);
    };
    if (bTwoDigits) {
        addDigit(TupletNumber / 10, Pt_LT.X);
        // The second digit starts exactly one digit width further on, with no extra gap, which
        // matches the two widths reserved for the number by the tuplet arc.
        addDigit(TupletNumber % 10, Pt_LT.X + D.Width);
    } else {
        addDigit(TupletNumber, Pt_LT.X);
    }
    if (bTupletNumberIsItalic) {
        const float middle = Pt_LT.Y + D.Height / 2;
        // The digits are moved so that their middle lies on y = 0 before the shear and moved back
        // afterwards. This keeps the middle in place while the top leans one way and the bottom
        // the other; the slant is about a fifth of the height.
        TQkGDIPlusPath::PathTranslate(path, 0, -middle);
        TQkGDIPlusPath::PathItalic(path, TupletNumberItalicAngle_deg);
        TQkGDIPlusPath::PathTranslate(path, 0, middle);
    }
    // This is the upright box of the digits; the overhang from the slant is not included.
    ABounds = TGPRectF(Pt_LT.X, Pt_LT.Y, bTwoDigits ? 2 * D.Width : D.Width, D.Height);
    return path;
}

IGPGraphicsPath TNvx4SymbolArc::_CreateArrow(const TGPPointF& APt_Tip, float ASize, float ADirection_deg,
                                             bool bFourSide)
{
    // A point ALength behind the tip, seen against the given direction. With y growing down, a
    // positive angle points down to the right.
    const auto back = [&](float ALength, float AAngle_deg) {
        const float a = Radians(AAngle_deg);
        return TGPPointF(APt_Tip.X - ALength * std::cos(a), APt_Tip.Y - ALength * std::sin(a));
    };
    const TGPPointF P1 = back(ASize, ADirection_deg + 22);
    const TGPPointF P2 = back(ASize, ADirection_deg - 22);
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    // The sides open 22 degrees to each side of the axis. The fourth point lies on the axis 0.6 of
    // the size behind the tip, while the rear corners reach back about 0.93, and that difference
    // forms the notch.
    if (bFourSide)
        path->AddPolygon({P1, APt_Tip, P2, back(0.6f * ASize, ADirection_deg)});
    else
        path->AddPolygon({P1, APt_Tip, P2});
    return path;
}

IGPGraphicsPath TNvx4SymbolArc::_CreateArrowPath_Fill(const TGPPointF& StartPt, float ArcLength_Full, bool bFourSide)
{
    // The arc's length in digit widths flattens the arrow: a longer arc comes down less steeply
    // relative to its length. At 16 widths the head is 1.8 * 2 = 3.6 mm long and points 35 - 16 =
    // 19 degrees downwards.
    const float c = ValueToDigitWidthCoef(ArcLength_Full);
    return _CreateArrow({StartPt.X + ArcLength_Full, StartPt.Y}, 1.8f * EndMarkGrowth(ArcLength_Full), 35 - c,
                        bFourSide);
}

IGPGraphicsPath TNvx4SymbolArc::_CreateDot(const TGPPointF& StartPt, float ArcLength_Full, float ArcHeight)
{
    const float diameter = 0.4f * EndMarkGrowth(ArcLength_Full) * GetNormalDigitSize().Width;
    // Unlike the arrow and the short line, the dot sits at the apex, halfway along the arc, which
    // is why it needs the height.
    return TQkGDIPlusPath::CreateCircle({StartPt.X + ArcLength_Full / 2, StartPt.Y - ArcHeight}, diameter);
}

IGPGraphicsPath TNvx4SymbolArc::_CreateHorzLine(const TGPPointF& StartPt, float ArcLength_Full)
{
    const float length = 1.5f * EndMarkGrowth(ArcLength_Full);
    const float thickness = 0.06f * GetNormalDigitSize().Height;
    // The line runs back from the end point and finishes exactly there, centred vertically on it.
    // For an arc of 16 digit widths it is 3 mm long.
    return TQkGDIPlusPath::CreateRect(
        {StartPt.X + ArcLength_Full - length, StartPt.Y - thickness / 2, length, thickness});
}

// ===========================================================================
// The symbol
// ===========================================================================

namespace {

// A record of the defaults with that piece and shape.
TrecNvx4SymbolArc ArcRecord(TNvx4LineSymbolContinueStyle AContinue, TNvx4SymbolArcShape AShape)
{
    TrecNvx4SymbolArc rec;
    rec.SetToDefault();
    rec.Style.Shape = AShape;
    rec.Style.Continue = AContinue;
    rec.ArcRotateAngle_deg = 0;
    return rec;
}

// AArcLength_Full is used only for the height and thickness and is not stored; the record keeps
// twice the piece length instead.
PNvx4SymbolArc CreatePiece(TNvx4LineSymbolContinueStyle AContinue, float AArcLength_Full, float APieceLength,
                           float AVertOffsetCoef, TNvx4SymbolArcShape AShape)
{
    TrecNvx4SymbolArc rec = ArcRecord(AContinue, AShape);
    rec.ArcLength_LeftOrRight = APieceLength;
    rec.ABCInfo.ExtraVertOffsetCoef = AVertOffsetCoef;
    rec.Check();
    // Comes after Check so that an elliptic shape has already turned flat, and uses the argument
    // rather than the record's field. For a whole arc of 60 with a piece of 10 the field holds 20,
    // which would make the two pieces differ in height.
    TNvx4SymbolArc::GetArcHeightAndThickness(rec.Style.Shape, AArcLength_Full, rec.NoteStyleIndex, rec.FArcHeight,
                                             rec.FArcThickness);
    return std::make_unique<TNvx4SymbolArc>(&rec);
}

} // namespace

TNvx4SymbolArc::TNvx4SymbolArc(const TrecNvx4SymbolArc* APRec)
{
    // Without a record the symbol gets the document's default shape, which the field initialisers
    // alone would not give.
    if (!APRec)
        SymbolRec.SetToDefault();
    Create(APRec);
}

TNvx4SymbolArc::~TNvx4SymbolArc() = default;

PNvx4SymbolArc TNvx4SymbolArc::Create_Full(float AArcLength_Full, const TrecNvx4ArcABCInfo& AABCInfo,
                                           TNvx4SymbolArcShape AShapeStyle)
{
    TrecNvx4SymbolArc rec = ArcRecord(lscsFull, AShapeStyle);
    rec.ArcLength_Full = AArcLength_Full;
    rec.ABCInfo = AABCInfo;
    // Must follow the assignments of length and info, since it corrects the length and derives the
    // height from it. As the record is a whole arc, its tuplet number and arrow style are kept.
    rec.GetArcHeightAndThicknessFromArcLength();
    return std::make_unique<TNvx4SymbolArc>(&rec);
}

PNvx4SymbolArc TNvx4SymbolArc::Create_Left(float AArcLength_Full, float AArcLength_Left, float AVertOffsetCoef,
                                           TNvx4SymbolArcShape AShapeStyle)
{
    return CreatePiece(lscsLeft, AArcLength_Full, AArcLength_Left, AVertOffsetCoef, AShapeStyle);
}

PNvx4SymbolArc TNvx4SymbolArc::Create_Right(float AArcLength_Full, float AArcLength_LeftOrRight,
                                            float AVertOffsetCoef, TNvx4SymbolArcShape AShapeStyle)
{
    return CreatePiece(lscsRight, AArcLength_Full, AArcLength_LeftOrRight, AVertOffsetCoef, AShapeStyle);
}

void TNvx4SymbolArc::CalcBounds(TGPRectF& ABounds)
{
    SymbolRec.Check();
    if (SymbolRec.WithTuplet()) {
        // The broken arc and its number have no simple formula for their extent, so the box is
        // taken from what is drawn.
        ABounds = GetBlackBox();
        return;
    }
    const float h = SymbolRec.FArcHeight, T = SymbolRec.FArcThickness;
    const float length = SymbolRec.GetDrawnLength();
    // A right piece lies left of its reference point, so its box starts at -length. The top
    // includes half the thickness: with h = 3 and T = 0.5 it is at -3.25.
    ABounds = TGPRectF(SymbolRec.IsRight() ? -length : 0, -h - T / 2, length, h + T / 2);
}

void TNvx4SymbolArc::CreateElements()
{
    SymbolRec.Check();
    if (SymbolRec.WithTuplet()) {
        // Tuplet digits are scaled down from the note's digit width: for a width of 2 they are 1.2
        // by 1.44.
        const float W = SymbolRec.GetDigitSize().Width;
        AddElementsFromSymbolPathes(
            CreatePathes_Arc_Ellispe_Full_WithTuplet(SymbolRec, {0, 0}, {0.6f * W, 0.72f * W}, ArcEllipseShapeFactor));
    } else {
        AddElementsFromSymbolPathes(CreatePathes_Arc_NoTuplet(SymbolRec));
    }
    // Pieces stop here because the mark belongs to the whole arc; the positions below are computed
    // from ArcLength_Full, which for a piece is only twice its own length.
    if (!SymbolRec.IsFull())
        return;
    const TGPPointF origin(0, 0);
    const float Lf = SymbolRec.ArcLength_Full;
    switch (SymbolRec.ABCInfo.ArrowStyle) {
    case aasArrow:
        AddElement_FillPath(_CreateArrowPath_Fill(origin, Lf, true));
        break;
    case aasDot:
        AddElement_FillPath(_CreateDot(origin, Lf, SymbolRec.FArcHeight));
        break;
    case aasArrowAndDot:
        AddElement_FillPath(_CreateArrowPath_Fill(origin, Lf, true));
        AddElement_FillPath(_CreateDot(origin, Lf, SymbolRec.FArcHeight));
        break;
    case aasHorzLine:
        AddElement_FillPath(_CreateHorzLine(origin, Lf));
        break;
    default:
        // No mark, the hidden style, or a style the text names but the
        // enumeration lacks: the arc alone.
        break;
    }
}

// Returning false leaves bHided untouched, so the caller's value stands; only the hidden arrow
// style sets it.
bool TNvx4SymbolArc::RecordHasOwnHided(bool& bHided) const
{
    if (!SymbolRec.ArrowStyleIsHide())
        return false;
    bHided = true;
    return true;
}
