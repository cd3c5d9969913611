/*
 * Builds the fillable paths of lines, brackets and simple shapes, and works out their rectangles.
 * A builder settles the rectangle before it makes a path, so a call that only measures reports the
 * same bounds as one that draws. Waves are music-font glyphs repeated and stretched, brackets
 * combine the line builders with hooks and a text, and arcs come from a temporary symbol object.
 * The general line builder only picks one of the others by type and passes its arguments on.
 * Nothing is kept between calls: thicknesses follow from the digit size, so figures scale with the
 * note style.
 */
#include "Nvx4.Symbol.LineShape.h"

#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.Math.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Symbol.Arc.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The stroke thickness of every figure, in digit heights.
constexpr float StrokeCoef = 0.07f;
// Arrow heads are 10 strokes long; a hook hangs 10 strokes.
constexpr float HeadLengthStrokes = 10;
constexpr float HookLengthStrokes = 10;
// The gap either side of a bracket's text, in strokes.
constexpr float BracketTextGapStrokes = 6;
constexpr float BracketTextScale = 0.8f;

// A digit 4 high gives a stroke 0.28 thick; the builders call this value t and state heads, hooks
// and gaps as multiples of it.
float Stroke(const TGPSizeF& ADigitSize) { return StrokeCoef * ADigitSize.Height; }

// ABounds := ARect; the path (null when bOnlyCalc) that AAdd fills.
template <typename TAdd>
IGPGraphicsPath Figure(const TGPRectF& ARect, TGPRectF& ABounds, bool bOnlyCalc, TAdd AAdd)
{
    // The bounds are set before the early return, so measuring skips AAdd entirely. AAdd runs at
    // once inside this call, which is why the callers' lambdas can capture their locals by
    // reference. If it adds nothing, the result is an empty path, not null.
    ABounds = ARect;
    if (bOnlyCalc)
        return nullptr;
    IGPGraphicsPath path = TGPGraphicsPath::Create(FillModeAlternate);
    AAdd(*path);
    return path;
}

// The arrow head ending at (ARight, ACentreY), 10t long and AWidth wide.
void AddHead(TGPGraphicsPath& APath, float ARight, float ACentreY, float t, float AHalfWidth)
{
    // The tip lies exactly on ARight and the body extends backwards, so a caller passes the end of
    // its line and the head stays within the length. Rows of that caller's rectangle must allow 2
    // * AHalfWidth of height.
    APath.AddPolygon({{ARight - HeadLengthStrokes * t, ACentreY - AHalfWidth},
                      {ARight, ACentreY},
                      {ARight - HeadLengthStrokes * t, ACentreY + AHalfWidth}});
}

// ---- waves ----

struct TWaveGlyph {
    // The catalogue name by which CoreGlyph looks the glyph up, so it has to match a core font
    // entry exactly.
    const char16_t* ShortName;
    // Size factor handed to the font together with the digit size; it evens out nothing in length,
    // since HorzWave stretches the row anyway.
    float Scale;
};

// Wave types 0..4; 0 stands for every other type too.
constexpr std::array<TWaveGlyph, 5> WaveGlyphs = {{
    {u"Wave_Horz", 1.1f},
    {u"Wave2_Horz", 1.4f},
    {u"Wave3_Horz", 0.7f},
    {u"Wave4_Horz", 0.8f},
    {u"Wave5_Horz", 1.3f},
}};

const TWaveGlyph& WaveGlyphOfType(int32_t AWaveType)
{
    // The range is tested on the signed value before the cast, as a negative type would turn into
    // a huge index. Type 5 equals the array size and so falls back to entry 0, like -1.
    return AWaveType >= 1 && AWaveType < static_cast<int32_t>(WaveGlyphs.size())
               ? WaveGlyphs[static_cast<size_t>(AWaveType)]
               : WaveGlyphs[0];
}

// A core glyph of the catalogue sized against the digit, and its ink box.
IGPGraphicsPath CoreGlyph(const char16_t* AShortName, const TGPSizeF& ADigitSize, float AScale, TGPRectF& ABox,
                          bool bOnlyCalc)
{
    // Cleared first, so that a missing font or an unknown name leaves an empty box rather than the
    // caller's old values.
    ABox = TGPRectF();
    TNvx4MusicFont* font = GMusicFont().get();
    const PNvx4CoreFontSymbolInfoItem row = CoreFont_GetSymbolInfoPtr(QString::fromUtf16(AShortName));
    if (!font || !row)
        return nullptr;
    // The callers read ABox after a measuring call too, so it is handed on whatever bOnlyCalc
    // says.
    return font->CreatePath_CoreFont_Char(DestGraphics_Get(), row, ADigitSize, AScale, ABox, bOnlyCalc);
}

// A horizontal wave of type AWaveType, ALength long, with its top-left at
// APt. AHeight is its height, also when measuring.
IGPGraphicsPath HorzWave(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength, int32_t AWaveType,
                         float& AHeight, bool bOnlyCalc)
{
    const TWaveGlyph& wave = WaveGlyphOfType(AWaveType);
    TGPRectF box;
    const IGPGraphicsPath glyph = CoreGlyph(wave.ShortName, ADigitSize, wave.Scale, box, bOnlyCalc);
    // Set ahead of the checks below, because callers need the height even when no path results, as
    // when measuring or when the length is used up.
    AHeight = box.Height;
    // Written as !(x > 0) so that a NaN width or length is turned away as well as zero and
    // negative ones; the width is a divisor below.
    if (bOnlyCalc || TQkGDIPlusPath::PathIsEmpty(glyph) || !(box.Width > 0) || !(ALength > 0))
        return nullptr;
    // The nearest whole number of glyphs keeps the later stretching small. A length of 10 with a
    // glyph 3 wide gives 3 copies, 9 long, stretched by 10/9; a length of 1 would round to 0 and
    // is raised to one copy, squeezed to a third.
    const int64_t n = std::max<int64_t>(Round(ALength / box.Width), 1);
    IGPGraphicsPath row = TGPGraphicsPath::Create(FillModeAlternate);
    for (int64_t i = 0; i < n; ++i) {
        // PathTranslate changes the path it is given, so each repeat works on its own clone.
        // Taking off box.X and box.Y brings the ink to the origin, and steps of box.Width make
        // neighbouring copies meet without a gap.
        const IGPGraphicsPath copy = glyph->Clone();
        TQkGDIPlusPath::PathTranslate(copy, static_cast<float>(i) * box.Width - box.X, -box.Y);
        row->AddPath(copy, false);
    }
    // Done while the row still starts at x = 0; after the move to APt the scaling would act on the
    // position too. The vertical factor is 1, so AHeight stays right.
    TQkGDIPlusPath::PathScale(row, ALength / (static_cast<float>(n) * box.Width), 1);
    TQkGDIPlusPath::PathTranslate(row, APt);
    return row;
}

// ---- brackets ----

// One part of a bracket's line, its top at ATop.
IGPGraphicsPath BracketLinePart(const TGPSizeF& ADigitSize, float AX0, float AX1, float ATop, bool bDashed)
{
    TGPRectF unused;
    // A text with its gaps can take up all the room on one side; that part of the line is then
    // left out instead of getting a negative length.
    if (!(AX1 > AX0))
        return nullptr;
    return bDashed ? LineShape_CreatePath_DashedLine(ADigitSize, {AX0, ATop}, AX1 - AX0, false, unused, false)
                   : LineShape_CreatePath_SolidLine(ADigitSize, {AX0, ATop}, AX1 - AX0, false, false, false, unused,
                                                    false);
}

// Gives the left edge of the text, not its centre. With APt.X = 0, a length of 40 and a text 8
// wide the results are 0 for start, 6 for left, 16 for the middle default, 26 for right and 32 for
// end.
float BracketTextLeft(const TGPPointF& APt, float ALength, float ATextWidth, TNvx4FangZiTextPos ATextPos)
{
    switch (ATextPos) {
    case fztpStart:
        return APt.X;
    case fztpLeft:
        return APt.X + 0.25f * ALength - ATextWidth / 2;
    case fztpRight:
        return APt.X + 0.75f * ALength - ATextWidth / 2;
    case fztpEnd:
        return APt.X + ALength - ATextWidth;
    default:
        return APt.X + 0.5f * ALength - ATextWidth / 2;
    }
}

// The text is measured first, as its height sets the level of the line and its width the break in
// it. Line parts and hooks are then collected in one path, turned over together if bDown, and the
// text is added last.
IGPGraphicsPath Bracket(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength, const QString& AText,
                        TNvx4FangZiTextPos ATextPos, bool bLeftHook, bool bRightHook, bool bDown, bool bDashed,
                        TGPRectF& ABounds, bool bOnlyCalc)
{
    const float t = Stroke(ADigitSize);
    const float hook = HookLengthStrokes * t;
    QString text = AText;
    // The marker is cut off before measuring, so the break is as wide as the text that is held
    // back. A text of only "H:" becomes empty and is treated as no text, giving an unbroken line.
    const bool bHiddenText = text.startsWith(QStringLiteral("H:"));
    if (bHiddenText)
        text.remove(0, 2);
    const bool bText = !text.isEmpty();

    TGPRectF textBox;
    if (bText)
        MusicFont_GetTextPath_AtPos_Scale(fuText, text, APt, rpLeftTop, BracketTextScale, BracketTextScale, textBox,
                                          true);
    // The top of the line lies at half the text's height, so the line runs through the middle of
    // the text. Without a text it lies at APt.Y.
    const float lineTop = bText ? APt.Y + textBox.Height / 2 : APt.Y;
    // Room for a hook is counted even when neither hook is wanted, so the bounds do not depend on
    // the hook flags. With a digit 4 high a hook is 2.8 long, and a text 3 high gives a height of
    // 1.5 + 2.8 = 4.3.
    ABounds = TGPRectF(APt.X, APt.Y, ALength, (bText ? textBox.Height / 2 : 0) + hook);
    if (bOnlyCalc)
        return nullptr;

    IGPGraphicsPath lines = TGPGraphicsPath::Create(FillModeAlternate);
    const float right = APt.X + ALength;
    const float textLeft = bText ? BracketTextLeft(APt, ALength, textBox.Width, ATextPos) : right;
    const float gap = BracketTextGapStrokes * t;
    // A line without a text is one part over the full length. Building it as two parts would start
    // the dash pattern twice.
    if (!bText) {
        TQkGDIPlusPath::PathAdd(lines, BracketLinePart(ADigitSize, APt.X, right, lineTop, bDashed), false, true);
    } else {
        // A text at the start has no line before it and one at the end has none after it; the
        // other positions get both parts, each kept a gap of 6 strokes away from the text.
        if (ATextPos != fztpStart)
            TQkGDIPlusPath::PathAdd(lines, BracketLinePart(ADigitSize, APt.X, textLeft - gap, lineTop, bDashed),
                                    false, true);
        if (ATextPos != fztpEnd)
            TQkGDIPlusPath::PathAdd(
                lines, BracketLinePart(ADigitSize, textLeft + textBox.Width + gap, right, lineTop, bDashed), false,
                true);
    }
    // The hook's centre line is set half a stroke inwards, here and at the right end, so that its
    // outer edge is flush with the end of the line.
    if (bLeftHook)
        TQkGDIPlusPath::PathAdd(lines, TQkGDIPlusPath::CreateLineWithThickness({APt.X + t / 2, lineTop}, hook, t, true),
                                false, true);
    if (bRightHook)
        TQkGDIPlusPath::PathAdd(lines, TQkGDIPlusPath::CreateLineWithThickness({right - t / 2, lineTop}, hook, t, true),
                                false, true);
    // Mirrors lines and hooks only, so this has to come before the text is added, or the text
    // would be turned over too. With a text the axis is the line's own level, which keeps the line
    // beside the text while the hooks point up. Without one it is the middle of the bounds: for a
    // hook of 2.8 the line moves from the top edge to the bottom edge and the figure stays in its
    // rectangle.
    if (bDown) {
        const float axis = bText ? lineTop : APt.Y + ABounds.Height / 2;
        TQkGDIPlusPath::PathScaleAt(lines, 1, -1, {0, axis});
    }
    // A hidden text has already shaped the line and the bounds above; only its glyphs are skipped
    // here.
    if (bText && !bHiddenText) {
        TGPRectF shown;
        TQkGDIPlusPath::PathAdd(lines,
                                MusicFont_GetTextPath_AtPos_Scale(fuText, text, {textLeft, APt.Y}, rpLeftTop,
                                                                  BracketTextScale, BracketTextScale, shown, false),
                                false, true);
    }
    return lines;
}

} // namespace

// ===========================================================================
// Lines
// ===========================================================================

IGPGraphicsPath LineShape_CreatePath_SolidLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                               bool bVert, bool bSingleSide, bool bArrow, TGPRectF& ABounds,
                                               bool bOnlyCalc)
{
    const float t = Stroke(ADigitSize);
    const float X = APt.X, Y = APt.Y, L = ALength;
    if (!bArrow) {
        // The vertical bar takes its thickness from the digit's width and the horizontal one from
        // the stroke, so the two differ in general. Only this branch without an arrow looks at
        // bVert.
        const TGPRectF bar = bVert ? TGPRectF(X, Y, 0.1f * ADigitSize.Width, L) : TGPRectF(X, Y, L, t);
        return Figure(bar, ABounds, bOnlyCalc, [&](TGPGraphicsPath& APath) { APath.AddRectangle(bar); });
    }
    if (!bSingleSide) {
        // A bar t thick in the middle of a head 5t wide.
        return Figure({X, Y, L, 5 * t}, ABounds, bOnlyCalc, [&](TGPGraphicsPath& APath) {
            // m is the middle of the bar and neck the x where the head begins. For a digit 4 high
            // the figure is 1.4 high and the head takes the last 2.8 of the length; bar and head
            // are one polygon, so no seam shows between them.
            const float m = Y + 2.5f * t, neck = X + L - HeadLengthStrokes * t;
            APath.AddPolygon({{X, m - t / 2},
                              {neck, m - t / 2},
                              {neck, Y},
                              {X + L, m},
                              {neck, Y + 5 * t},
                              {neck, m + t / 2},
                              {X, m + t / 2}});
        });
    }
    // A bar along the bottom with one barb rising back towards the start.
    return Figure({X, Y, L, 4.25f * t}, ABounds, bOnlyCalc, [&](TGPGraphicsPath& APath) {
        // B is the bottom of the bar and R its end. The barb leaves the bar's top between R - 9t
        // and R and narrows to a width of t at the top edge, between R - 15t and R - 14t, rising
        // 3.25t above the bar.
        const float B = Y + 4.25f * t, R = X + L;
        APath.AddPolygon({{X, B - t}, {R - 9 * t, B - t}, {R - 15 * t, Y}, {R - 14 * t, Y}, {R, B - t}, {R, B}, {X, B}});
    });
}

IGPGraphicsPath LineShape_CreatePath_DashedLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                bool bArrow, TGPRectF& ABounds, bool bOnlyCalc)
{
    const float t = Stroke(ADigitSize);
    const float L = ALength;
    // With an arrow the height is that of the head, twice its half width of 3t, and the dashes run
    // along the middle; without one it is just the stroke. The bounds therefore depend on bArrow
    // but not on the number of dashes.
    const TGPRectF rect(APt.X, APt.Y, L, bArrow ? 6 * t : t);
    const float cy = rect.Y + rect.Height / 2;
    const float d = 0.6f * ADigitSize.Width;
    return Figure(rect, ABounds, bOnlyCalc, [&](TGPGraphicsPath& APath) {
        // Both values are divisors or lengths below. The path stays empty for such input, while
        // the bounds have already been set.
        if (!(d > 0) || !(L > 0))
            return;
        // The gap left when ACount dashes share the length, with one gap fewer than dashes. ACount
        // must be at least 2, or the division is by zero; the maxima with 2 below ensure that. A
        // negative gap means the dashes overlap.
        const auto gapOf = [&](int64_t ACount) { return (L - static_cast<float>(ACount) * d) / (ACount - 1); };
        // First guess, aiming at gaps of 0.7 of a dash: n dashes and n - 1 such gaps fill L when n
        // = (L / d + 0.7) / 1.7. For L = 10 and d = 1 that is 6.29, raised to 7, with gaps of 0.5.
        const int64_t k = std::max<int64_t>(static_cast<int64_t>(std::ceil((L / d + 0.7f) / 1.7f)), 2);
        const float ratio = gapOf(k) / d;
        // Corrects the guess when its gaps look too tight or too wide against a dash. For L = 3
        // and d = 1 the guess is 3 dashes with no gap at all, so one is dropped and two dashes
        // stand 1 apart. For L = 10 the ratio of 0.5 is kept.
        const int64_t n = std::max<int64_t>(ratio < 0.4f ? k - 1 : ratio <= 1 ? k : k + 1, 2);
        const float g = gapOf(n);
        for (int64_t i = 0; i < n; ++i) {
            // A line shorter than two dashes has them overlapping: they stay
            // within its length.
            const float x0 = std::max(APt.X + static_cast<float>(i) * (d + g), APt.X);
            const float x1 = std::min(x0 + d, APt.X + L);
            if (x1 > x0)
                APath.AddRectangle({x0, cy - t / 2, x1 - x0, t});
        }
        if (bArrow)
            AddHead(APath, APt.X + L, cy, t, 3 * t);
    });
}

IGPGraphicsPath LineShape_CreatePath_DottedLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                TGPRectF& ABounds, bool bOnlyCalc)
{
    // A dot is two strokes across, and the figure is exactly one dot high.
    const float e = 0.14f * ADigitSize.Height;
    const float L = ALength;
    return Figure({APt.X, APt.Y, L, e}, ABounds, bOnlyCalc, [&](TGPGraphicsPath& APath) {
        const float spacing = 0.5f * ADigitSize.Width;
        // One dot more than there are intervals. With L = 10 and a digit 2 wide the spacing is 1,
        // giving 11 dots. The least number of 2 also keeps dots - 1 from being zero in the step.
        int64_t dots = spacing > 0 && L > 0 ? Round(L / spacing) + 1 : 2;
        if (dots < 2)
            dots = 2;
        // Distance between the left edges of neighbouring dots. One dot width is taken off L
        // first, so that the last dot ends at L instead of starting there: 11 dots 0.56 wide over
        // 10 stand 0.944 apart.
        const float step = std::max((L - e) / static_cast<float>(dots - 1), 0.0f);
        for (int64_t i = 0; i < dots; ++i)
            APath.AddEllipse(APt.X + static_cast<float>(i) * step, APt.Y, e, e);
    });
}

IGPGraphicsPath LineShape_CreatePath_RepeatNoCount(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                   TGPRectF& ABounds, bool bOnlyCalc)
{
    const float W = ADigitSize.Width, H = ADigitSize.Height, L = ALength;
    const float t = Stroke(ADigitSize);
    const float D = 0.5f * H, c = 0.6f * H;
    // From the top: half a ring, half a stroke for the ring's outer edge, then c from the ring
    // centres down to the feet of the corner strokes. For a digit 4 high that is 1 + 0.14 + 2.4 =
    // 3.54.
    const float Hr = D / 2 + c + t / 2;
    return Figure({APt.X, APt.Y, L + t, Hr}, ABounds, bOnlyCalc, [&](TGPGraphicsPath& APath) {
        // Distance between the ring centres. It grows with the square root of the length, so long
        // signs do not push the rings far apart: for W = 2 a length of 20 gives 5. Small values
        // below 2W and large ones above 5W are cut to 0.7; a length of 5 gives 2.5 and then 1.75.
        // A value cut by the first test cannot reach the second.
        float r = W > 0 && L > 0 ? std::sqrt(L / W / 10) * 2.5f * W : 0;
        if (r < 2 * W)
            r *= 0.7f;
        if (r > 5 * W)
            r *= 0.7f;
        // x0 is the centre of the left ring; the pair is centred in the full width L + t. cy is
        // the common height of the rings and of the level strokes beside them.
        const float x0 = (L + t - r) / 2, cy = Hr - c;
        const auto at = [&](float x, float y) { return TGPPointF(APt.X + x, APt.Y + y); };
        // An L-shaped stroke: the leg stands at the outer end and the level part runs at ring
        // height up to the left ring. The last polygon is its mirror image, standing between L and
        // L + t, which is why the bounds are a stroke wider than L.
        APath.AddPolygon({at(0, Hr), at(t, Hr), at(t, cy + t / 2), at(x0 - D / 2, cy + t / 2), at(x0 - D / 2, cy - t / 2),
                          at(0, cy - t / 2)});
        APath.AddPath(TQkGDIPlusPath::CreateCircleWithThickness(at(x0, cy), D / 2, t), false);
        APath.AddPath(TQkGDIPlusPath::CreateCircleWithThickness(at(x0 + r, cy), D / 2, t), false);
        APath.AddPolygon({at(L + t, Hr), at(L, Hr), at(L, cy + t / 2), at(x0 + r + D / 2, cy + t / 2),
                          at(x0 + r + D / 2, cy - t / 2), at(L + t, cy - t / 2)});
    });
}

IGPGraphicsPath LineShape_CreatePath_DaKuoHao(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                              TGPRectF& ABounds, bool bOnlyCalc)
{
    const float H = ADigitSize.Height, L = ALength;
    const float q = 0.035f * H, r = H / 2;
    return Figure({APt.X, APt.Y, L, H}, ABounds, bOnlyCalc, [&](TGPGraphicsPath& APath) {
        // The H by H box of a circle of radius H / 2 around (cx, cy), the form in which AddArc
        // takes its circle.
        const auto square = [&](float cx, float cy) { return TGPRectF(APt.X + cx - r, APt.Y + cy - r, H, H); };
        // The centre line: the left half up to its tip, then, apart by the
        // gap q, the right half (each arc joined by a straight part).
        const IGPGraphicsPath line = TGPGraphicsPath::Create();
        // Angles count clockwise from the right, as y points down. This arc climbs from the lower
        // left corner to mid height, and the next turns up to the tip at the top; AddArc joins the
        // two by a straight line. With L = 40 and H = 4 the tips lie at x = 19.93 and 20.07.
        line->AddArc(square(r, H), 180, 90);
        line->AddArc(square(L / 2 - q / 2 - r, 0), 90, -90);
        // Without a new figure, AddArc would join the two tips by a line across the gap.
        line->StartFigure();
        line->AddArc(square(L / 2 + q / 2 + r, 0), 180, -90);
        line->AddArc(square(L - r, H), 270, 90);
        // Turns the open centre line into the outline of a stroke, as the returned path is meant
        // to be filled and not stroked.
        TQkGDIPlusPath::PathWiden_Solid(line, Stroke(ADigitSize));
        APath.AddPath(line, false);
    });
}

IGPGraphicsPath LineShape_CreatePath_HorzWave(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                              int32_t AWaveType, TGPRectF& ABounds, bool bOnlyCalc)
{
    float h = 0;
    IGPGraphicsPath path = HorzWave(ADigitSize, APt, ALength, AWaveType, h, bOnlyCalc);
    // The width is ALength itself, since the row of glyphs is stretched to it. The height comes
    // from the glyph's box and is valid also when path is null.
    ABounds = TGPRectF(APt.X, APt.Y, ALength, h);
    return path;
}

IGPGraphicsPath LineShape_CreatePath_WaveLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                              int32_t AWaveType, bool bRing, bool bTr, bool bArrow, bool bVert,
                                              TGPRectF& ABounds, bool bOnlyCalc)
{
    const float t = Stroke(ADigitSize);
    const float L = ALength;
    const float ringDiameter = 6.5f * t;
    float hw = 0;
    // A measuring call just for the height, which depends on the type and the digit but not on the
    // length. It must come before hh, which positions all the parts.
    HorzWave(ADigitSize, {}, L, AWaveType, hw, true);
    TGPRectF trBox;
    IGPGraphicsPath tr = bTr ? CoreGlyph(u"ChanYin", ADigitSize, 1.1f, trBox, bOnlyCalc) : nullptr;

    // The figure is as high as its tallest part, with 6t for the arrow head. Ring and tr both
    // count here, though with both flags set only the ring is drawn below.
    float hh = hw;
    if (bRing)
        hh = std::max(hh, ringDiameter);
    if (bTr)
        hh = std::max(hh, trBox.Height);
    if (bArrow)
        hh = std::max(hh, 6 * t);
    // The vertical figure is the horizontal one turned, so its width is hh and its height the
    // length.
    ABounds = bVert ? TGPRectF(APt.X, APt.Y, hh, L) : TGPRectF(APt.X, APt.Y, L, hh);
    if (bOnlyCalc)
        return nullptr;

    // Built horizontally from the origin, then placed.
    IGPGraphicsPath path = TGPGraphicsPath::Create(FillModeAlternate);
    // Middle line shared by the wave and the arrow head. With the tr glyph it is set 0.05 of the
    // digit's height lower.
    const float cy = hh / 2 + (bTr ? 0.05f * ADigitSize.Height : 0);
    float leftReserve = 0, rightReserve = 0;
    if (bRing) {
        // The ring's ink is 6.5t across, so that it stays in the height.
        path->AddPath(TQkGDIPlusPath::CreateCircleWithThickness({ringDiameter / 2, ringDiameter / 2},
                                                                (ringDiameter - t) / 2, t),
                      false);
        // The gap of 0.4 after the ornament is a fixed distance that does not grow with the digit,
        // as is the 0.3 before the arrow head.
        leftReserve = ringDiameter + 0.4f;
    } else if (bTr) {
        // Shifts the glyph's ink to the top-left of the figure, so that leftReserve can be counted
        // from its width alone.
        TQkGDIPlusPath::PathTranslate(tr, -trBox.X, -trBox.Y);
        TQkGDIPlusPath::PathAdd(path, tr, false, true);
        leftReserve = trBox.Width + 0.4f;
    }
    if (bArrow) {
        AddHead(*path, L, cy, t, 3 * t);
        rightReserve = HeadLengthStrokes * t + 0.3f;
    }
    float unused = 0;
    // The wave fills what the ornaments leave. For a digit 4 high, a ring reserves 1.82 + 0.4 and
    // an arrow 2.8 + 0.3, so a length of 30 leaves 24.68 for the wave. If nothing is left,
    // HorzWave gives null and only the ornaments remain.
    TQkGDIPlusPath::PathAdd(path,
                            HorzWave(ADigitSize, {leftReserve, cy - hw / 2}, L - leftReserve - rightReserve,
                                     AWaveType, unused, false),
                            false, true);
    if (bVert) {
        // Turned a quarter clockwise: the start at the top.
        TQkGDIPlusPath::PathRotate(path, 90);
        // The quarter turn about the origin sends (x, y) to (-y, x), so the figure lies between
        // -hh and 0; moving it by hh brings its left edge back to 0.
        TQkGDIPlusPath::PathTranslate(path, hh, 0);
    }
    // The move to APt comes last, as the turn above is about the origin and would swing an already
    // placed figure away.
    TQkGDIPlusPath::PathTranslate(path, APt);
    return path;
}

// ===========================================================================
// Brackets and general lines
// ===========================================================================

IGPGraphicsPath LineShape_CreatePath_DashedBracket(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                   const QString& AText, TNvx4FangZiTextPos ATextPos, bool bLeftHook,
                                                   bool bRightHook, bool bDown, TGPRectF& ABounds, bool bOnlyCalc)
{
    return Bracket(ADigitSize, APt, ALength, AText, ATextPos, bLeftHook, bRightHook, bDown, true, ABounds,
                   bOnlyCalc);
}

IGPGraphicsPath LineShape_CreatePath_SolidBracket(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                  const QString& AText, TNvx4FangZiTextPos ATextPos, bool bLeftHook,
                                                  bool bRightHook, bool bDown, TGPRectF& ABounds, bool bOnlyCalc)
{
    return Bracket(ADigitSize, APt, ALength, AText, ATextPos, bLeftHook, bRightHook, bDown, false, ABounds,
                   bOnlyCalc);
}

IGPGraphicsPath LineShape_CreatePath_GeneralLine(const TGPSizeF& ADigitSize, const TGPPointF& APt, float ALength,
                                                 TNvx4GeneralLineType AType, bool bVert, bool bDown,
                                                 TNvx4FangZiTextPos ATextPos, const QString& AText, bool bLeftHook,
                                                 bool bRightHook, TGPRectF& ABounds, bool bOnlyCalc)
{
    const TGPSizeF& D = ADigitSize;
    // Both helpers fill in the arguments that are the same for a whole group of types, so that the
    // cases below show only what differs.
    const auto wave = [&](int32_t AWaveType, bool bRing, bool bTr, bool bArrow) {
        return LineShape_CreatePath_WaveLine(D, APt, ALength, AWaveType, bRing, bTr, bArrow, bVert, ABounds,
                                             bOnlyCalc);
    };
    const auto bracket = [&](bool bDashed) {
        return Bracket(D, APt, ALength, AText, ATextPos, bLeftHook, bRightHook, bDown, bDashed, ABounds, bOnlyCalc);
    };
    switch (AType) {
    case gltSolidLine:
        return LineShape_CreatePath_SolidLine(D, APt, ALength, bVert, false, false, ABounds, bOnlyCalc);
    case gltDashedLine:
        return LineShape_CreatePath_DashedLine(D, APt, ALength, false, ABounds, bOnlyCalc);
    case gltDottedLine:
        return LineShape_CreatePath_DottedLine(D, APt, ALength, ABounds, bOnlyCalc);
    case gltWaveline:
        return wave(0, false, false, false);
    case gltSolidLine_Arrow:
        return LineShape_CreatePath_SolidLine(D, APt, ALength, false, false, true, ABounds, bOnlyCalc);
    case gltDashedLine_Arrow:
        return LineShape_CreatePath_DashedLine(D, APt, ALength, true, ABounds, bOnlyCalc);
    case gltWaveline_Arrow:
        return wave(0, false, false, true);
    case gltSolidLine_Arrow_SingleSide:
        return LineShape_CreatePath_SolidLine(D, APt, ALength, false, true, true, ABounds, bOnlyCalc);
    case gltWaveline_tr:
        return wave(0, false, true, false);
    case gltWaveline_Circle:
        return wave(0, true, false, false);
    // The three dashed types are drawn alike, and so are the three solid ones: which hooks appear
    // is decided by bLeftHook and bRightHook, not by the type.
    case gltDashedFangZi_Full:
    case gltDashedFangZi_Left:
    case gltDashedFangZi_Right:
        return bracket(true);
    case gltSolidFangZi_Full:
    case gltSolidFangZi_Left:
    case gltSolidFangZi_Right:
        return bracket(false);
    case gltRepeatNoCount:
        return LineShape_CreatePath_RepeatNoCount(D, APt, ALength, ABounds, bOnlyCalc);
    case gltDaKuoHao:
        return LineShape_CreatePath_DaKuoHao(D, APt, ALength, ABounds, bOnlyCalc);
    case gltWaveline2:
    case gltWaveline3:
    case gltWaveline4:
    case gltWaveline5:
        // Maps the four types to wave types 1 to 4, from gltWaveline2 for 1 to gltWaveline5 for 4.
        // This relies on the four enumerators following one another in this order.
        return wave(1 + (AType - gltWaveline2), false, false, false);
    }
    // Reached only by a value that none of the cases lists, since each case returns. The caller
    // then gets an empty rectangle instead of leftover bounds.
    ABounds = TGPRectF();
    return nullptr;
}

// ===========================================================================
// Shapes
// ===========================================================================

namespace {

// Adds the size check to Figure and hands AAdd the rectangle to fill, so rectangle and ellipse
// differ only in the one call they make.
template <typename TAdd>
IGPGraphicsPath Shape(const TGPPointF& APt, float AWidth, float AHeight, TGPRectF& ABounds, bool bOnlyCalc,
                      TAdd AAdd)
{
    // A NaN side fails these tests as well. The bounds lose their position too, so an empty shape
    // does not report a point at APt.
    if (!(AWidth > 0) || !(AHeight > 0)) {
        ABounds = TGPRectF();
        return nullptr;
    }
    const TGPRectF rect(APt.X, APt.Y, AWidth, AHeight);
    return Figure(rect, ABounds, bOnlyCalc, [&](TGPGraphicsPath& APath) { AAdd(APath, rect); });
}

// Splits one style number into the two settings the arc symbol takes, the form of the band and the
// mark at its end.
struct TArcStyle {
    TNvx4SymbolArcShape Shape;
    TNvx4ArcArrowStyle EndMark;
};

// Arc styles 0..9; 0 stands for every other style too.
constexpr std::array<TArcStyle, 10> ArcStyles = {{
    {assEllipseFill, aasNone},
    {assEllipseFill, aasArrow},
    {assEllipseFill, aasDot},
    {assEllipseFill, aasArrowAndDot},
    {assEllipseFill, aasHorzLine},
    {assFlatFill, aasNone},
    {assFlatFill, aasArrow},
    {assFlatFill, aasDot},
    {assFlatFill, aasArrowAndDot},
    {assFlatFill, aasHorzLine},
}};

} // namespace

IGPGraphicsPath LineShape_CreatePath_Rectangle(const TGPPointF& APt, float AWidth, float AHeight, TGPRectF& ABounds,
                                               bool bOnlyCalc)
{
    return Shape(APt, AWidth, AHeight, ABounds, bOnlyCalc,
                 [](TGPGraphicsPath& APath, const TGPRectF& ARect) { APath.AddRectangle(ARect); });
}

IGPGraphicsPath LineShape_CreatePath_Ellipse(const TGPPointF& APt, float AWidth, float AHeight, TGPRectF& ABounds,
                                             bool bOnlyCalc)
{
    return Shape(APt, AWidth, AHeight, ABounds, bOnlyCalc,
                 [](TGPGraphicsPath& APath, const TGPRectF& ARect) { APath.AddEllipse(ARect); });
}

IGPGraphicsPath LineShape_CreatePath_Arc(const TGPPointF& APt, float ALength, int32_t AStyle, TGPRectF& ABounds,
                                         bool bOnlyCalc)
{
    // Cleared first so that the early return for a length not above 0 leaves empty bounds.
    ABounds = TGPRectF();
    if (!(ALength > 0))
        return nullptr;
    // Checked as a signed number before the cast, so -1 and 10 both end at entry 0.
    const TArcStyle& style =
        AStyle >= 0 && AStyle < static_cast<int32_t>(ArcStyles.size()) ? ArcStyles[static_cast<size_t>(AStyle)] : ArcStyles[0];
    TrecNvx4ArcABCInfo info;
    info.ArrowStyle = style.EndMark;
    const PNvx4SymbolArc arc = TNvx4SymbolArc::Create_Full(ALength, info, style.Shape);
    // The arc has to be updated before its bounds and paths are read from it.
    arc->Update(true);
    ABounds = arc->GetBounds();
    // The arc is built without knowing APt, so bounds and path are each moved by it; the two
    // shifts must stay the same for measuring and drawing to agree.
    ABounds.Offset(APt.X, APt.Y);
    if (bOnlyCalc)
        return nullptr;
    IGPGraphicsPath path;
    // The arc hands out several paths, which are gathered into the single one that the callers of
    // this builder expect.
    SymbolPathes_Join(arc->GetSymbolPathes(), path);
    TQkGDIPlusPath::PathTranslate(path, APt);
    return path;
}
