/*
 * Builds the outline of a brace in one fixed pose, pointing right with its top at y = 0, and turns
 * the finished path to the wanted direction in a single step. GetPathes picks between a bracket
 * computed from a point table and a curly glyph taken from the music font, and adds the straight
 * lines before turning. All parts therefore have to share the unturned coordinates, x from 0 to
 * the width and y from 0 to the length.
 */
#include "Nvx4.Symbol.AttachBrace.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Basic.MusicFont.h"

#include <QTransform>

#include <array>

namespace {

// The top end of the square bracket in its design (x 0..3, the tip at
// x = 3), before the y values are stretched by 1.5.
struct TDesignPoint {
    float X, Y;
    uint8_t Type;
};
// The points run from the back along the outer curve to the tip, then along the inner curve to the
// back again. GetBracketPath walks them backwards for the other end, so a change here must keep
// BracketBottomEndTypes in step.
constexpr std::array<TDesignPoint, 9> BracketTopEnd{{
    {0, 0.7171f, PathPointTypeStart},
    {0.1076f, 0.7171f, PathPointTypeLine},
    {1.3909f, 0.7179f, PathPointTypeBezier},
    {2.3546f, 0.4788f, PathPointTypeBezier},
    {3, 0, PathPointTypeBezier},
    {3, 0.2032f, PathPointTypeLine},
    {2.6101f, 0.6021f, PathPointTypeBezier},
    {2.0124f, 0.9211f, PathPointTypeBezier},
    {1.2072f, 1.1594f, PathPointTypeBezier},
}};
constexpr float BracketDesignWidth = 3;
constexpr float BracketYStretch = 1.5f;
// The types of the bottom end's points, which run back through the top
// end's mirrored.
constexpr std::array<uint8_t, 9> BracketBottomEndTypes{
    PathPointTypeLine,   PathPointTypeBezier, PathPointTypeBezier, PathPointTypeBezier,
    PathPointTypeLine,   PathPointTypeBezier, PathPointTypeBezier, PathPointTypeBezier,
    PathPointTypeLine | PathPointTypeCloseSubpath};

// Relies on the last point being the lowest of the table: 1.1594 * 1.5 = 1.7391.
float DefaultBracketGap() { return BracketTopEnd.back().Y * BracketYStretch; }

// The curly brace glyph with its black box at (0, 0, AWidth, ALength).
IGPGraphicsPath CurlyBracePath(float AWidth, float ALength)
{
    TNvx4MusicFont* font = GMusicFont().get();
    PNvx4CoreFontSymbolInfoItem glyph = CoreFont_GetSymbolInfoPtr(QStringLiteral("HuaKuoHao"));
    if (!font || !glyph)
        return TGPGraphicsPath::Create();
    TGPRectF bounds;
    IGPGraphicsPath path = font->CreatePath_CoreFont_Char(DestGraphics_Get(), glyph, TGPSizeF(AWidth, ALength),
                                                          bounds, false);
    // A null path becomes an empty one, so the callers can transform it and add to it without a
    // check.
    path = path ? path->Clone() : TGPGraphicsPath::Create();
    TQkGDIPlusPath::PathTranslate(path, -bounds.X, -bounds.Y);
    return path;
}

// From the built form (pointing right) to the record's direction; the
// result lies in the record's bounds.
QTransform DirectionTransform(TNvx4AttachBraceDirection ADirection, float AWidth, float ALength)
{
    // With width 3 and length 20 the top tip (3, 0) goes to (0, 0) for left and up, and to (20, 3)
    // for down. A line above the top, at negative y, ends up left of x = 0 for up and right of x =
    // 20 for down.
    switch (ADirection) {
    case abdLeft: return QTransform(-1, 0, 0, 1, AWidth, 0);
    case abdUp: return QTransform(0, -1, 1, 0, 0, AWidth);
    case abdDown: return QTransform(0, 1, -1, 0, ALength, 0);
    default: return QTransform();
    }
}

} // namespace

TNvx4SymbolAttachBrace::TNvx4SymbolAttachBrace(const TrecNvx4SymbolAttachBrace* APSymbolRec)
{
    TrecNvx4SymbolAttachBrace rec;
    Create(APSymbolRec ? APSymbolRec : &rec);
}

TNvx4SymbolAttachBrace::~TNvx4SymbolAttachBrace() = default;

IGPGraphicsPath TNvx4SymbolAttachBrace::GetBracketPath(float ABracketLength, float ABracketWidth,
                                                       float AThicklineOffsetX, float AThicklineWidth,
                                                       float AExtractLineLength, float& GapBetweenBarlineAndTop)
{
    const float L = ABracketLength;
    // Only x is scaled to the wanted width. The y values keep their fixed stretch, so a longer
    // bracket gets a longer back and the same curved ends.
    const float sx = ABracketWidth / BracketDesignWidth;
    std::vector<TGPPointF> points;
    std::vector<uint8_t> types;
    for (const TDesignPoint& p : BracketTopEnd) {
        points.emplace_back(p.X * sx, p.Y * BracketYStretch);
        types.push_back(p.Type);
    }
    for (size_t i = 0; i < BracketTopEnd.size(); ++i) {
        const TDesignPoint& p = BracketTopEnd[BracketTopEnd.size() - 1 - i];
        // Mirrored about the middle of the length: with L = 20 the first point of this end lies at
        // 20 - 1.7391 = 18.2609, straight below the last point of the top end.
        points.emplace_back(p.X * sx, L - p.Y * BracketYStretch);
        types.push_back(BracketBottomEndTypes[i]);
    }
    IGPGraphicsPath path = TGPGraphicsPath::Create(points, types, FillModeAlternate);
    GapBetweenBarlineAndTop = DefaultBracketGap();
    const float gap = GapBetweenBarlineAndTop;
    const float lineX = AThicklineOffsetX - AThicklineWidth / 2;
    // Leaves the gap free at both ends: L = 20 gives a height of 20 - 3.4782 = 16.5218.
    path->AddRectangle(TGPRectF(lineX, gap, AThicklineWidth, L - 2 * gap));
    if (AExtractLineLength > 0)
        path->AddRectangle(TGPRectF(lineX, -AExtractLineLength, AThicklineWidth, AExtractLineLength));
    return path;
}

float TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(bool bStyleIsZhiKuoHao)
{
    return bStyleIsZhiKuoHao ? DefaultBracketGap() : 0;
}

TNvx4SymbolPathes TNvx4SymbolAttachBrace::GetPathes(const TrecNvx4SymbolAttachBrace& ARec,
                                                    float& GapBetweenBarlineAndTop)
{
    // Set here because only the square bracket writes it again.
    GapBetweenBarlineAndTop = 0;
    float thickWidth = 0, offsetX = 0;
    const float width = TrecNvx4SymbolAttachBrace::GetWidthFromLengthAndDigitSize(
        ARec.Style, ARec.NoteStyleIndex.GetDigitSize(), thickWidth, offsetX);
    const float L = ARec.BracketLength;
    IGPGraphicsPath path;
    const TNvx4AttachBraceStyle shown = BraceStyle_ToShow(ARec.Style);
    if (shown == absZhiKuoHao) {
        path = GetBracketPath(L, width, offsetX, thickWidth, ARec.GetExtraLineLength(), GapBetweenBarlineAndTop);
    } else {
        path = CurlyBracePath(width, L);
        // One rectangle serves as the thick line and its extension: a length of 20 with an extra
        // line of 5 starts at y = -5 and is 25 high.
        if (shown != absHuaKuoHao)
            path->AddRectangle(TGPRectF(offsetX - thickWidth / 2, -ARec.Length_ExtraLine, thickWidth,
                                        L + ARec.Length_ExtraLine));
    }
    // Turned only after the lines are added, so that they turn together with the outline.
    path->Transform(DirectionTransform(ARec.Direction, width, L));
    TNvx4SymbolPathes items;
    SymbolPathes_AddFill(items, path);
    return items;
}

void TNvx4SymbolAttachBrace::CreateElements()
{
    float gap = 0;
    AddElementsFromSymbolPathes(GetPathes(SymbolRec, gap));
}
