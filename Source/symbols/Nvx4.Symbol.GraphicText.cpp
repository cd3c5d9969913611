/*
 * Works out the rectangle and the outline path of graphic text elements: long rests and other
 * measure fillers, circled notes, scattered text, beat figures, free lines and curves, and framed
 * bar numbers. Elements described by comma separated text are split into ranges, read into values
 * and then drawn. The left middle of the rectangle goes to the given point, except that a bar
 * number stands on it by its bottom left. With bOnlyCalc the rectangle is still worked out while
 * the path stays null. Text that cannot be read as such an element gives false, a zero rectangle
 * and a null path.
 */
#include "Nvx4.Symbol.GraphicText.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.SpreadText.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// ---------------------------------------------------------------------------
// Shared helpers

// The answer of an element that draws nothing: the zero rectangle, no path.
bool NothingDrawn(TGPRectF& Rect, IGPGraphicsPath& Path)
{
    Rect = {};
    Path = nullptr;
    return false;
}

// Hands out a built path unless only measuring.
void GiveOut(IGPGraphicsPath APath, IGPGraphicsPath& Path, bool bOnlyCalc) { Path = bOnlyCalc ? nullptr : APath; }

// Moves the rectangle so that its left edge lies at Pt.X and its vertical
// centre at Pt.Y, and the path with it.
void PlaceLeftMiddle(const TGPPointF& Pt, TGPRectF& Rect, const IGPGraphicsPath& APath)
{
    // A rectangle at (2, 1) of 10 by 4 has its left middle at (2, 3), so Pt = (0, 0) gives a shift
    // of (-2, -3). A caller may pass a null path and still rely on the rectangle being moved.
    const TGPPointF delta{Pt.X - Rect.X, Pt.Y - (Rect.Y + Rect.Height / 2)};
    TQkGDIPlusPath::PathTranslate_WithBounds(APath, delta, Rect);
}

// The parts of AText between commas, brace groups kept whole, each trimmed
// (a blank part stays as an invalid range).
TRangeArray SplitAtCommas(const QString& AText)
{
    TRangeArray parts;
    ABC_SplitRange(AText, TQkRange::Create(0, static_cast<int32_t>(AText.size())), u',', true, true, parts);
    return parts;
}

bool PartToFloat(const QString& AText, const TQkRange& APart, float& AValue)
{
    int32_t end = -1;
    return APart.IsNonEmpty() && ABC_ParseFloat(AText, APart, AValue, end, true);
}

bool PartToInteger(const QString& AText, const TQkRange& APart, int32_t& AValue)
{
    int32_t end = -1;
    // The number has to reach the end of the part, so trailing characters make it unreadable.
    // AValue can already be written when this returns false, so a caller that goes on must reset
    // it.
    return APart.IsNonEmpty() && ABC_ParseInteger(AText, APart, AValue, end) && end == APart.GetEndIndex();
}

bool PartToBoolean(const QString& AText, const TQkRange& APart, bool& AValue)
{
    int32_t end = -1;
    return APart.IsNonEmpty() && ABC_ParseBoolean(AText, APart, AValue, end) && end == APart.GetEndIndex();
}

bool PartToMeter(const QString& AText, const TQkRange& APart, TrecNvx4Meter& AMeter)
{
    int32_t end = -1;
    return APart.IsNonEmpty() && ABC_ParseMeterValue(AText, APart, AMeter, end) && end == APart.GetEndIndex();
}

// AText in AFontUsage scaled uniformly so that its box is ABoxHeight tall,
// its anchor APtPos at Pt. false when the text has no box.
bool TextOfBoxHeight(TNvx4FontUsage AFontUsage, const QString& AText, const TGPPointF& Pt, TTextRectPos APtPos,
                     float ABoxHeight, TGPRectF& ABounds, IGPGraphicsPath& APath)
{
    TGPRectF natural;
    MusicFont_GetCachedTextPath_AtPos(AFontUsage, AText, Pt, APtPos, natural, true);
    // The negated comparison also catches a NaN height, before the division below.
    if (!(natural.Height > 0)) {
        ABounds = {};
        APath = nullptr;
        return false;
    }
    // A natural box 4 tall wanted at 6 gives a factor of 1.5. The text is then laid out anew with
    // that factor, so the anchor stays at Pt and ABounds is the scaled box.
    const float scale = ABoxHeight / natural.Height;
    APath = MusicFont_GetTextPath_AtPos_Scale(AFontUsage, AText, Pt, APtPos, scale, scale, ABounds, false);
    return true;
}

// The core-font glyph of AUnicode scaled uniformly so that its ink is
// AHeight tall, the ink's top-left corner at (0, 0); AInk is that ink box.
// Null when the glyph has no ink.
IGPGraphicsPath CoreGlyphOfHeight(char16_t AUnicode, float AHeight, TGPRectF& AInk)
{
    AInk = {};
    TGPRectF cell;
    const IGPGraphicsPath path =
        MusicFont_GetCachedTextPath_AtPos(fuCore, QString(QChar(AUnicode)), {0, 0}, rpLeftTop, cell, false);
    if (TQkGDIPlusPath::PathIsEmpty(path))
        return nullptr;
    const TGPRectF ink = path->GetBounds();
    if (!(ink.Height > 0))
        return nullptr;
    const float scale = AHeight / ink.Height;
    // Moving the ink to the origin before scaling keeps its corner at (0, 0), the fixed point of
    // the scaling. Ink 3 wide and 5 tall brought to a height of 10 is scaled by 2 and becomes 6
    // wide.
    TQkGDIPlusPath::PathTranslate(path, -ink.X, -ink.Y);
    TQkGDIPlusPath::PathScale(path, scale, scale);
    AInk = {0, 0, ink.Width * scale, AHeight};
    return path;
}

float DigitHeight() { return DigitHeightCoefToValue(1.0f); }

} // namespace

// ===========================================================================
// Inside-measure elements
// ===========================================================================

namespace {

// Each of the three drawing functions raises a shorter length to this value, so the returned width
// can exceed the one asked for.
constexpr float InsideMeasureMinLength = 5.0f;
constexpr char16_t InsideMeasureGlyph = 0xF008;

// The twelve corners of the rest: a bar of thickness ABar between two
// strokes of width AStroke and height AHeight, from x = A to A + L.
TGPPointFArray LongRestOutline(float A, float Y, float L, float AHeight, float ABar, float AStroke)
{
    // Halves, since the strokes are centred on the two ends and the bar on Y. A height of 4, a bar
    // of 1 and a stroke of 0.2 give w = 0.1, h = 2 and t = 0.5, so the strokes reach 0.1 past A
    // and A + L.
    const float w = AStroke / 2, h = AHeight / 2, t = ABar / 2;
    return {{A - w, Y - h},     {A + w, Y - h},     {A + w, Y - t},     {A + L - w, Y - t},
            {A + L - w, Y - h}, {A + L + w, Y - h}, {A + L + w, Y + h}, {A + L - w, Y + h},
            {A + L - w, Y + t}, {A + w, Y + t},     {A + w, Y + h},     {A - w, Y + h}};
}

// A centred sign: its rectangle spans the whole length and the sign's height.
void SignRect(float ALength, const TGPPointF& Pt, const TGPRectF& ASign, TGPRectF& Rect)
{
    Rect = {Pt.X, ASign.Y, ALength, ASign.Height};
}

} // namespace

bool TextElement_CreatePath_InsideMeasure(int32_t AType, float ALength, const QString& AText, const TGPPointF& Pt,
                                          TGPRectF& Rect, IGPGraphicsPath& Path, bool bOnlyCalc)
{
    // Only the long rest shows AText; the other two kinds ignore it, and an unknown type draws
    // nothing.
    switch (AType) {
    case 0:
        return TextElement_CreatePath_LongRest(ALength, AText, Pt, Rect, Path, bOnlyCalc);
    case 1:
        return TextElement_CreatePath_InsideMeasureSign(ALength, Pt, Rect, Path, bOnlyCalc);
    case 2:
        return TextElement_CreatePath_InsideMeasureGlyph(ALength, Pt, Rect, Path, bOnlyCalc);
    default:
        return NothingDrawn(Rect, Path);
    }
}

bool TextElement_CreatePath_LongRest(float ALength, const QString& AText, const TGPPointF& Pt, TGPRectF& Rect,
                                     IGPGraphicsPath& Path, bool bOnlyCalc)
{
    const float length = std::max(ALength, InsideMeasureMinLength);
    const float height = DigitHeight();
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddPolygon(LongRestOutline(Pt.X, Pt.Y, length, height, 0.25f * height, 0.05f * height));
    Rect = {Pt.X, Pt.Y - height / 2, length, height};
    if (!AText.isEmpty() && AText != QLatin1String("0")) {
        TGPRectF textBox;
        IGPGraphicsPath text;
        // The number's box stands with its bottom on the centre of the rest. With a digit height
        // of 4 the rest reaches 2 to either side of Pt.Y and the number is 6.4 tall, so the united
        // rectangle is 6.4 + 2 = 8.4 tall.
        if (TextOfBoxHeight(fuText, AText, RectF_GetCenter(Rect), rpMiddleBottom, 1.6f * height, textBox, text)) {
            TQkGDIPlusPath::PathAdd(path, text, false, true);
            Rect = TGPRectF::Union(Rect, textBox);
        }
    }
    GiveOut(path, Path, bOnlyCalc);
    return true;
}

bool TextElement_CreatePath_InsideMeasureSign(float ALength, const TGPPointF& Pt, TGPRectF& Rect,
                                              IGPGraphicsPath& Path, bool bOnlyCalc)
{
    const float length = std::max(ALength, InsideMeasureMinLength);
    TGPRectF sign;
    IGPGraphicsPath path;
    // The sign is centred on the clamped length: a length of 3 is raised to 5, which puts its
    // middle at Pt.X + 2.5.
    if (!TextOfBoxHeight(fuText, QStringLiteral(")0("), {Pt.X + length / 2, Pt.Y}, rpMiddleMiddle,
                         1.8f * DigitHeight(), sign, path))
        return NothingDrawn(Rect, Path);
    SignRect(length, Pt, sign, Rect);
    GiveOut(path, Path, bOnlyCalc);
    return true;
}

bool TextElement_CreatePath_InsideMeasureGlyph(float ALength, const TGPPointF& Pt, TGPRectF& Rect,
                                               IGPGraphicsPath& Path, bool bOnlyCalc)
{
    const float length = std::max(ALength, InsideMeasureMinLength);
    TGPRectF ink;
    const IGPGraphicsPath path = CoreGlyphOfHeight(InsideMeasureGlyph, 1.3f * DigitHeight(), ink);
    if (!path)
        return NothingDrawn(Rect, Path);
    const TGPPointF centre = RectF_GetCenter(ink);
    TQkGDIPlusPath::PathTranslate_WithBounds(path, {Pt.X + length / 2 - centre.X, Pt.Y - centre.Y}, ink);
    SignRect(length, Pt, ink, Rect);
    GiveOut(path, Path, bOnlyCalc);
    return true;
}

// ===========================================================================
// Note with circle
// ===========================================================================

namespace {

constexpr float CircleThickness = 0.2f;
constexpr float HalfRingGap = 0.25f;
constexpr char16_t HalfRingLeft = 0xF00D;
constexpr char16_t HalfRingRight = 0xF00E;
constexpr float NoteWithCircleScale = 0.8f;

// The note of APitch in the default style: its joined paths, bounds and digit size.
struct TNoteForCircle {
    IGPGraphicsPath Path;
    TGPRectF Bounds;
    TGPSizeF DigitSize;
};

TNoteForCircle NoteForCircle(const TrecNvx4Pitch& APitch)
{
    TNoteForCircle note;
    const PNvx4SymbolNote symbol = SymbolNote_CreateFromPitch(APitch);
    SymbolPathes_Join(symbol->GetSymbolPathes(), note.Path);
    note.Bounds = symbol->GetBounds();
    note.DigitSize = symbol->GetDigitSize();
    return note;
}

// Form 0: an elliptic ring as wide as the digit's diagonal and as tall as
// the diagonal of digit width and note height.
void Circle_Ellipse(TNoteForCircle& ANote, TGPRectF& Rect)
{
    // A digit 3 wide and 4 tall gives a ring 5 wide. If the bounds of the note are 7.2 tall, the
    // ring is sqrt(9 + 51.84) = 7.8 tall.
    const float wd = ANote.DigitSize.Width;
    const float width = std::sqrt(wd * wd + ANote.DigitSize.Height * ANote.DigitSize.Height);
    const float height = std::sqrt(wd * wd + ANote.Bounds.Height * ANote.Bounds.Height);
    const TGPPointF centre = RectF_GetCenter(ANote.Bounds);
    Rect = {centre.X - width / 2, centre.Y - height / 2, width, height};
    TQkGDIPlusPath::PathAdd(ANote.Path, TQkGDIPlusPath::CreateEllispeWithThickness(Rect, CircleThickness), false,
                            true);
}

// Form 1: the note pressed to the digit height, in a circle as wide as the
// digit's diagonal.
void Circle_Round(TNoteForCircle& ANote, TGPRectF& Rect)
{
    // Rect keeps the empty value set by the caller, which then reports that nothing was drawn.
    if (!(ANote.Bounds.Height > 0))
        return;
    // A note 8 tall with a digit height of 4 is pressed to half. The path is scaled about the
    // origin, so the top edge has to be multiplied as well as the height; the width stays because
    // the horizontal factor is 1.
    const float press = ANote.DigitSize.Height / ANote.Bounds.Height;
    TQkGDIPlusPath::PathScale(ANote.Path, 1, press);
    ANote.Bounds.Y *= press;
    ANote.Bounds.Height *= press;
    const float diameter = std::hypot(ANote.DigitSize.Width, ANote.DigitSize.Height);
    const TGPPointF centre = RectF_GetCenter(ANote.Bounds);
    Rect = {centre.X - diameter / 2, centre.Y - diameter / 2, diameter, diameter};
    TQkGDIPlusPath::PathAdd(ANote.Path,
                            TQkGDIPlusPath::CreateCircleWithThickness(centre, diameter / 2, CircleThickness), false,
                            true);
}

// Form 2: half rings the digit height tall standing on y = 0, one on each side.
void Circle_HalfRings(TNoteForCircle& ANote, TGPRectF& Rect)
{
    const float height = ANote.DigitSize.Height;
    TGPRectF left, right;
    const IGPGraphicsPath leftPath = CoreGlyphOfHeight(HalfRingLeft, height, left);
    const IGPGraphicsPath rightPath = CoreGlyphOfHeight(HalfRingRight, height, right);
    // The glyph ink lies between y = 0 and y = height with its left edge at 0, so a shift by
    // -height stands it on y = 0. The left ring also goes back by its own width, so that it ends
    // 0.25 before the note.
    TQkGDIPlusPath::PathTranslate_WithBounds(leftPath, {ANote.Bounds.X - HalfRingGap - left.Width, -height}, left);
    TQkGDIPlusPath::PathTranslate_WithBounds(rightPath, {ANote.Bounds.GetRight() + HalfRingGap, -height}, right);
    TQkGDIPlusPath::PathAdd(ANote.Path, leftPath, false, true);
    TQkGDIPlusPath::PathAdd(ANote.Path, rightPath, false, true);
    Rect = TGPRectF::Union(TGPRectF::Union(ANote.Bounds, left), right);
}

} // namespace

bool TextElement_CreatePath_NoteWithCircle(const QString& AText, const TGPPointF& Pt, TGPRectF& Rect,
                                           IGPGraphicsPath& Path, bool bOnlyCalc)
{
    const TRangeArray parts = SplitAtCommas(AText);
    if (parts.empty() || !parts[0].IsNonEmpty())
        return NothingDrawn(Rect, Path);
    const TNvx4PitchArray pitches = Pitches_FromABCText(ABC_GetTextOfRange(AText, parts[0]));
    int32_t form = 0;
    // A missing or unreadable form counts as 0. The reset is needed because the reader can store a
    // number and still fail on what follows it. A readable form outside 0 to 2 draws nothing
    // instead.
    if (parts.size() >= 2 && !PartToInteger(AText, parts[1], form))
        form = 0;
    if (pitches.empty() || form < 0 || form > 2)
        return NothingDrawn(Rect, Path);

    TNoteForCircle note = NoteForCircle(pitches.front());
    Rect = {};
    if (form == 0)
        Circle_Ellipse(note, Rect);
    else if (form == 1)
        Circle_Round(note, Rect);
    else
        Circle_HalfRings(note, Rect);
    if (TQkGDIPlusPath::PathIsEmpty(note.Path) || Rect.IsEmptyArea())
        return NothingDrawn(Rect, Path);
    // Placing comes before scaling: Pt then lies on the left edge at mid height and stays there as
    // the fixed point. A 5 by 5 rectangle at x = 10 around y = 0 becomes 4 by 4, still at x = 10
    // around y = 0.
    PlaceLeftMiddle(Pt, Rect, note.Path);
    TQkGDIPlusPath::PathScaleAt_WithBounds(note.Path, NoteWithCircleScale, NoteWithCircleScale, Pt, Rect);
    GiveOut(note.Path, Path, bOnlyCalc);
    return true;
}

// ===========================================================================
// Scatter text
// ===========================================================================

bool ScatterText_FromABCText(const QString& AText, float& AMinWidth, QStringList& ALines)
{
    AMinWidth = 0;
    ALines.clear();
    const TRangeArray parts = SplitAtCommas(AText);
    float width = 0;
    if (parts.size() < 2 || !PartToFloat(AText, parts[0], width))
        return false;
    AMinWidth = width;
    const QString lines = ABC_GetTextOfRange(AText, parts[1]);
    // Escapes are decoded after the split, so a ";" that comes out of an escape does not start a
    // new line. Blank lines are kept: "a;;b" gives three lines. Parts after the second are
    // ignored.
    for (const QString& line : lines.split(u';'))
        ALines.append(ABC_UnescapeText(line));
    return true;
}

bool TextElement_CreatePath_ScatterText(const QString& AText, const TGPPointF& Pt, TNvx4FontUsage AFontUsage,
                                        TGPRectF& Rect, IGPGraphicsPath& Path, bool bOnlyCalc)
{
    float minWidth = 0;
    QStringList lines;
    if (!ScatterText_FromABCText(AText, minWidth, lines))
        return NothingDrawn(Rect, Path);
    const IGPGraphicsPath path = TitleBlock_CreatePath_MultiLineText(lines, AFontUsage, minWidth, {0, 0}, Rect, bOnlyCalc);
    PlaceLeftMiddle(Pt, Rect, path);
    GiveOut(path, Path, bOnlyCalc);
    return true;
}

// ===========================================================================
// Beat drawing
// ===========================================================================

namespace {

// Meter, start position, height, width coefficient and the dashed flag. Each further part is one
// duration, so eight parts carry three durations.
constexpr int BeatDrawingFixedParts = 5;

// Adds APoints as a closed polygon when there are any.
void AddPolygonIfAny(const IGPGraphicsPath& APath, const TGPPointFArray& APoints)
{
    if (!APoints.empty())
        APath->AddPolygon(APoints);
}

void AddThreeBeatFigure(const TrecBeatDrawingData& AData, const IGPGraphicsPath& APath)
{
    float minX = 0, maxX = 0;
    AData.GetHorzInfo_ForThreeBeat(minX, maxX);
    // Brings the leftmost point to x = 0; a smallest x of -2 gives a shift of 2. The arrows are
    // computed in the same unshifted coordinates as the lines and need the same shift.
    const TGPPointF shift{-minX, 0};
    TGPPointFArray points = AData.GetAllPtPosArray_ForThreeBeat();
    TrecBeatDrawingData::PtsArray_Offset(points, shift);
    APath->AddLines(points);
    for (int32_t i = 0; i < AData.GetDurationCount(); ++i) {
        TGPPointFArray arrow = AData.GetArrowPtArrayFromDurationIndex(i);
        TrecBeatDrawingData::PtsArray_Offset(arrow, shift);
        AddPolygonIfAny(APath, arrow);
    }
}

void AddZigzagFigure(const TrecBeatDrawingData& AData, const IGPGraphicsPath& APath)
{
    const TGPPointFArray points = AData.GetAllPtPosArray_ForNonThreeBeat();
    APath->AddLines(points);
    if (AData.IsTuplet()) {
        // three arrows, one at the end of every side of the triangle
        for (size_t i = 0; i + 1 < points.size() && i < 3; ++i)
            AddPolygonIfAny(APath, TrecBeatDrawingData::GetArrowPtArrayFromTwoPoints(points[i], points[i + 1]));
        return;
    }
    for (int32_t i = 0; i < AData.GetDurationCount(); ++i)
        AddPolygonIfAny(APath, AData.GetArrowPtArrayFromDurationIndex(i));
}

} // namespace

bool BeatDrawing_FromABCText(const QString& AText, TrecBeatDrawingData& Data)
{
    Data.SetToDefault();
    const TRangeArray parts = SplitAtCommas(AText);
    // Parts are read into a separate record, so Data ends up either complete or at its defaults.
    TrecBeatDrawingData read;
    if (parts.size() < BeatDrawingFixedParts || !PartToMeter(AText, parts[0], read.Meter) ||
        !PartToInteger(AText, parts[1], read.StartBeatPos_16th) || !PartToFloat(AText, parts[2], read.Height_mm) ||
        !PartToFloat(AText, parts[3], read.WidthCoef_HalfBeat) || !PartToBoolean(AText, parts[4], read.bDashed))
        return false;
    for (size_t i = BeatDrawingFixedParts; i < parts.size(); ++i) {
        int32_t duration = 0;
        if (!PartToInteger(AText, parts[i], duration))
            return false;
        read.DurationArray_16th.push_back(duration);
    }
    Data = read;
    return true;
}

IGPGraphicsPath BeatDrawing_CreatePath(const TrecBeatDrawingData& Data)
{
    // BeatDrawing_FromABCText checks only that the parts can be read; whether the values make a
    // figure is decided here, and null means they do not.
    if (!Data.IsValid())
        return nullptr;
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    if (Data.IsThreeBeat()) {
        TrecBeatDrawingData fitted = Data;
        fitted.CheckDurationArray_ForThreeBeat();
        AddThreeBeatFigure(fitted, path);
    } else {
        AddZigzagFigure(Data, path);
    }
    return path;
}

bool TextElement_CreatePath_BeatDrawing(const QString& AText, const TGPPointF& Pt, TGPRectF& Rect,
                                        IGPGraphicsPath& Path, bool bOnlyCalc)
{
    TrecBeatDrawingData data;
    if (!BeatDrawing_FromABCText(AText, data))
        return NothingDrawn(Rect, Path);
    // The rectangle is that of the figure as drawn, fitted into its cycle.
    data.CheckDurationArray_ForThreeBeat();
    Rect = data.GetBounds();
    const IGPGraphicsPath path = bOnlyCalc ? nullptr : BeatDrawing_CreatePath(data);
    // The points lie around y = 0 while the rectangle's top is at 0: the
    // path moves down by half the height further, so that it fills the
    // rectangle.
    TQkGDIPlusPath::PathTranslate(path, 0, data.Height_mm / 2);
    // With a height of 6 the path now runs from 0 to 6 like the rectangle, so one shift places
    // both.
    PlaceLeftMiddle(Pt, Rect, path);
    GiveOut(path, Path, bOnlyCalc);
    return true;
}

// ===========================================================================
// Lines and curves
// ===========================================================================

namespace {

constexpr int LinesAndCurvesFlagCount = 6;
// Three points of two coordinates each, and the six flags.
constexpr int LinesAndCurvesMinParts = 12;

// The arrow head past the last point: a triangle 1.2 wide whose tip lies
// 1.25 beyond the point, along the last segment.
TGPPointFArray LinesAndCurves_Arrow(const TGPPointFArray& APoints)
{
    // Needs at least two points; LinesAndCurves_CreatePath returns before this call when there are
    // fewer.
    const TGPPointF last = APoints[APoints.size() - 1];
    const TGPPointF before = APoints[APoints.size() - 2];
    // The triangle is modelled with its tip towards positive y. A segment at 90 degrees therefore
    // needs no turn, and one at 0 degrees is turned by -90. The angle arrives in degrees and is
    // converted to radians for the rotation.
    const auto angle =
        static_cast<float>((PointF_AngleTo(before, last) - 90) * std::numbers::pi / 180);
    TGPPointFArray arrow{{-0.6f, -1.25f}, {0.6f, -1.25f}, {0, 1.25f}};
    for (TGPPointF& p : arrow) {
        PointF_RotateAround(p, {0, 0}, angle);
        p = p + last;
    }
    return arrow;
}

} // namespace

bool LinesAndCurves_FromABCText(const QString& AText, TrecLinesAndCurvesData& Data)
{
    Data.SetToDefault();
    const TRangeArray parts = SplitAtCommas(AText);
    if (parts.size() < LinesAndCurvesMinParts)
        return false;
    TrecLinesAndCurvesData read;
    // The flags are counted from the end because the number of points varies. Twelve parts put
    // them at index 6, behind three points.
    const size_t flags = parts.size() - LinesAndCurvesFlagCount;
    bool* const flagFields[LinesAndCurvesFlagCount] = {&read.bCurve, &read.bClosed, &read.bFill,
                                                       &read.bArrow, &read.bDashed, &read.bBezier};
    for (int i = 0; i < LinesAndCurvesFlagCount; ++i)
        if (!PartToBoolean(AText, parts[flags + static_cast<size_t>(i)], *flagFields[i]))
            return false;
    // Coordinates are taken in pairs up to the flags. The condition leaves a single one over
    // unread, so 13 parts, with the flags at index 7, also give three points.
    for (size_t i = 0; i + 1 < flags; i += 2) {
        TGPPointF p;
        if (!PartToFloat(AText, parts[i], p.X) || !PartToFloat(AText, parts[i + 1], p.Y))
            return false;
        read.Points.push_back(p);
    }
    Data = read;
    return true;
}

IGPGraphicsPath LinesAndCurves_CreatePath(const TrecLinesAndCurvesData& Data)
{
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    if (Data.Points.size() < 2)
        return path;
    // The Bezier flag counts only together with the curve flag. GDI+ uses four points for the
    // first Bezier curve and three for each one after it, so seven points make two curves.
    if (Data.bCurve && Data.bBezier) {
        path->AddBeziers(Data.Points);
        // Closing the Bezier chain joins its ends with a straight line, whereas AddClosedCurve
        // below bends smoothly through the joint.
        if (Data.bClosed)
            path->CloseFigure();
    } else if (Data.bCurve && Data.bClosed) {
        path->AddClosedCurve(Data.Points);
    } else if (Data.bCurve) {
        path->AddCurve(Data.Points);
    } else if (Data.bClosed) {
        path->AddPolygon(Data.Points);
    } else {
        path->AddLines(Data.Points);
    }
    if (Data.WithArrow())
        path->AddPolygon(LinesAndCurves_Arrow(Data.Points));
    return path;
}

bool TextElement_CreatePath_LinesAndCurves(const QString& AText, const TGPPointF& Pt, TGPRectF& Rect,
                                           IGPGraphicsPath& Path, bool bOnlyCalc)
{
    TrecLinesAndCurvesData data;
    if (!LinesAndCurves_FromABCText(AText, data))
        return NothingDrawn(Rect, Path);
    Rect = PointFArray_GetBounds(data.Points);
    const TGPRectF unplaced = Rect;
    // Only the rectangle is placed here. The distance it moved is then applied to the points, so
    // the path is built in its final place. A rectangle going from (2, 1) to (0, -2) moves the
    // points by (-2, -3).
    PlaceLeftMiddle(Pt, Rect, nullptr);
    PointFArray_Offset(data.Points, Rect.GetLocation() - unplaced.GetLocation());
    Path = bOnlyCalc ? nullptr : LinesAndCurves_CreatePath(data);
    return true;
}

// ===========================================================================
// Framed bar numbers
// ===========================================================================

namespace {

constexpr float BarNumberMargin = 0.7f;
constexpr float BarNumberFrameThickness = 0.2f;
constexpr float BarNumberDash = 1.2f;
constexpr float BarNumberGap = 0.9f;

// 0..5 solid frames, 6..11 dashed, 12..17 filled, 18 round and 19 square
// brackets round the text; anything else the text alone.
enum class TBarNumberFrameKind : uint8_t { Solid, Dashed, Filled, None };

TBarNumberFrameKind BarNumberFrameKind(int32_t AFrameType)
{
    if (AFrameType >= 0 && AFrameType <= 5)
        return TBarNumberFrameKind::Solid;
    if (AFrameType >= 6 && AFrameType <= 11)
        return TBarNumberFrameKind::Dashed;
    if (AFrameType >= 12 && AFrameType <= 17)
        return TBarNumberFrameKind::Filled;
    return TBarNumberFrameKind::None;
}

// The outline of the frame type about ARect: 0 rectangle, 1..3 rounded, 4
// ellipse, 5 circle (type 6 and 12 onwards the same shapes).
IGPGraphicsPath BarNumberFrame(const TGPRectF& ARect, int32_t AFrameType)
{
    // Dashed and filled types are brought back to the shape numbers 0 to 5 by subtracting 6 or 12:
    // type 8 is the dashed form of shape 2 and type 14 the filled one.
    switch (BarNumberFrameKind(AFrameType)) {
    case TBarNumberFrameKind::Solid:
        return TQkGDIPlusPath::CreateRoundedRectWithThickness(ARect, BarNumberFrameThickness, AFrameType);
    case TBarNumberFrameKind::Dashed: {
        // This outline has no thickness of its own; widening turns it into dashes 1.2 long and 0.2
        // thick with gaps of 0.9.
        const IGPGraphicsPath outline = TQkGDIPlusPath::CreateRoundedRectWithoutThickness(ARect, AFrameType - 6);
        TQkGDIPlusPath::PathWiden_Dashed(outline, BarNumberFrameThickness, DestGraphics_Get(), BarNumberDash,
                                         BarNumberGap);
        return outline;
    }
    case TBarNumberFrameKind::Filled:
        return TQkGDIPlusPath::CreateRoundedRectWithoutThickness(ARect, AFrameType - 12);
    case TBarNumberFrameKind::None:
        break;
    }
    return nullptr;
}

QString BarNumberShownText(const QString& AText, int32_t AFrameType)
{
    // Types 18 and 19 change only the text, so "12" is shown as "(12)" or "[12]";
    // BarNumberFrameKind reports no frame for them.
    if (AFrameType == 18)
        return QStringLiteral("(%1)").arg(AText);
    if (AFrameType == 19)
        return QStringLiteral("[%1]").arg(AText);
    return AText;
}

// The circle frames are never narrower than tall.
void WidenToSquareForCircle(TGPRectF& ARect, int32_t AFrameType)
{
    if ((AFrameType == 5 || AFrameType == 11) && ARect.Width < ARect.Height) {
        // Grows equally to both sides, so the text stays centred. A rectangle 2 wide and 4 tall
        // starts 1 further left and becomes 4 wide.
        ARect.X -= (ARect.Height - ARect.Width) / 2;
        ARect.Width = ARect.Height;
    }
}

} // namespace

bool BarNumber_ParseFrameSize(const QString& AText, TGPSizeF& ASize)
{
    ASize = {};
    const QString text = AText.trimmed();
    if (!text.startsWith(u'{') || !text.endsWith(u'}'))
        return false;
    TRangeArray parts;
    // The range leaves out the two braces: "{8,5}" has five characters, and indexes 1 to 3 cover
    // "8,5".
    ABC_SplitRange(text, TQkRange::Create2(1, static_cast<int32_t>(text.size()) - 2), u',', false, true, parts);
    TGPSizeF size;
    if (parts.size() != 2 || !PartToFloat(text, parts[0], size.Width) || !PartToFloat(text, parts[1], size.Height) ||
        !(size.Width > 0) || !(size.Height > 0))
        return false;
    ASize = size;
    return true;
}

bool TextElement_CreatePath_BarNumber(const QString& AText, int32_t AFrameType, TNvx4FontUsage AFontUsage,
                                      const TGPPointF& Pt, TGPRectF& Rect, IGPGraphicsPath& Path, bool bOnlyCalc)
{
    Path = nullptr;
    TGPSizeF emptyFrame;
    IGPGraphicsPath text;
    // A size in braces asks for an empty frame of that size; other texts, including a size that is
    // not above zero, are drawn as a number.
    if (BarNumber_ParseFrameSize(AText, emptyFrame)) {
        Rect = {Pt.X, Pt.Y - emptyFrame.Height, emptyFrame.Width, emptyFrame.Height};
    } else {
        // The text starts 0.7 right of Pt.X and the rectangle then grows by 0.7 on each side,
        // which brings its left edge back to Pt.X. A text 4 wide thus gets a rectangle 5.4 wide,
        // before any widening for a circle.
        text = MusicFont_GetCachedTextPath_AtPos(AFontUsage, BarNumberShownText(AText, AFrameType),
                                                 {Pt.X + BarNumberMargin, Pt.Y}, rpLeftBottom, Rect, bOnlyCalc);
        Rect.Inflate(BarNumberMargin, 0);
        WidenToSquareForCircle(Rect, AFrameType);
    }
    if (bOnlyCalc)
        return true;
    // Types without a frame give null here and start from an empty path, to which the text is then
    // added.
    IGPGraphicsPath path = BarNumberFrame(Rect, AFrameType);
    if (!path)
        path = TGPGraphicsPath::Create();
    if (BarNumberFrameKind(AFrameType) == TBarNumberFrameKind::Filled)
        TQkGDIPlusPath::Path_ReverseAndAddAndClose(path, text, false); // the text cut out of the frame
    else
        TQkGDIPlusPath::PathAdd(path, text, false, true);
    Path = path;
    return true;
}
