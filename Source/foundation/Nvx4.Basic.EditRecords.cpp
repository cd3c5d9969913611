/*
 * Steps the view scale between fixed zoom levels, maps brace styles to and from their hidden
 * variants, turns part names into text and back, and transforms the point arrays of free drawings.
 * Nothing here keeps state between calls: each function works on its arguments or its own record.
 * Both zoom steps first look for a level that matches the scale and otherwise take the next level
 * at or above it. The brace functions rest on the order of the style enumeration, and centring a
 * drawing is built from its bounds and an offset.
 */
#include "Nvx4.Basic.EditRecords.h"

#include "MyUtils.Math.h"
#include "MyUtils.Windows.h"

#include <algorithm>
#include <array>

// ---------------------------------------------------------------------------
// Zoom levels

namespace {

// Indexed by the level's enumeration value, so order and count must follow the enumeration. The
// search for the first level at or above a scale also needs the values ascending.
constexpr std::array<float, ViewScaleLevelCount> ViewScales{0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 5.0f};

// The first level whose scale differs from AScale by less than 0.03.
bool ViewScaleLevel_FindEqual(float AScale, TNvx4ViewScaleLevel& ALevel)
{
    for (int level = 0; level < ViewScaleLevelCount; ++level) {
        if (SameValueEps(0.03f, ViewScales[level], AScale)) {
            ALevel = static_cast<TNvx4ViewScaleLevel>(level);
            return true;
        }
    }
    return false;
}

// The smallest level whose scale is at least AScale (within 0.01), held to 25%..500%.
TNvx4ViewScaleLevel ViewScaleLevel_AtOrAbove(float AScale)
{
    if (GreaterOrEqualEps(0.01f, ViewScales[vslPercent25], AScale))
        return vslPercent25;
    // With both ends settled here, the loop below only has to place a scale between two levels:
    // 0.6 passes 0.25 and 0.5 and stops at 0.75.
    if (LessOrEqualEps(0.01f, ViewScales[vslPercent500], AScale))
        return vslPercent500;
    for (int level = 0; level < ViewScaleLevelCount; ++level)
        if (GreaterOrEqualEps(0.01f, ViewScales[level], AScale))
            return static_cast<TNvx4ViewScaleLevel>(level);
    return vslPercent500;
}

} // namespace

float ViewScaleLevel_ToScale(TNvx4ViewScaleLevel ALevel)
{
    return ALevel < ViewScaleLevelCount ? ViewScales[ALevel] : 1.0f;
}

TNvx4ViewScaleLevel ViewScaleLevel_ZoomIn(float AScale)
{
    TNvx4ViewScaleLevel level = vslPercent100;
    // A scale between levels moves up to the next one, 0.6 to 75%. The match comes first so that
    // 0.98 counts as 100% and steps to 150%, not by a hair to 100%.
    if (!ViewScaleLevel_FindEqual(AScale, level))
        return ViewScaleLevel_AtOrAbove(AScale);
    return level == vslPercent500 ? level : static_cast<TNvx4ViewScaleLevel>(level + 1);
}

TNvx4ViewScaleLevel ViewScaleLevel_ZoomOut(float AScale)
{
    TNvx4ViewScaleLevel level = vslPercent100;
    // Between levels this picks the level above, and the shared step down below then lands under
    // the scale: 0.6 gives 75%, then 50%. A near match such as 1.02 counts as 100% and goes to
    // 75%.
    if (!ViewScaleLevel_FindEqual(AScale, level))
        level = ViewScaleLevel_AtOrAbove(AScale);
    return level == vslPercent25 ? level : static_cast<TNvx4ViewScaleLevel>(level - 1);
}

// ---------------------------------------------------------------------------
// Brace styles

namespace {

// Each hidden variant stands this many places after its shown form.
constexpr int BraceStyleHideOffset = absZhiKuoHao_Hide - absZhiKuoHao;

} // namespace

bool BraceStyle_IsZhiKuoHao(TNvx4AttachBraceStyle AStyle)
{
    return AStyle == absZhiKuoHao || AStyle == absZhiKuoHao_Hide;
}

bool BraceStyle_IsHuaKuoHao2(TNvx4AttachBraceStyle AStyle)
{
    return AStyle == absHuaKuoHao2 || AStyle == absHuaKuoHao2_Hide;
}

bool BraceStyle_IsHuaKuoHao3(TNvx4AttachBraceStyle AStyle)
{
    return AStyle == absHuaKuoHao3 || AStyle == absHuaKuoHao3_Hide;
}

bool BraceStyle_IsNotHuaKuoHao(TNvx4AttachBraceStyle AStyle)
{
    return BraceStyle_IsZhiKuoHao(AStyle) || BraceStyle_IsHuaKuoHao2(AStyle) || BraceStyle_IsHuaKuoHao3(AStyle);
}

bool BraceStyle_IsHide(TNvx4AttachBraceStyle AStyle)
{
    // A range test, so the hidden variants must stay contiguous in the enumeration, from
    // absZhiKuoHao_Hide to absHuaKuoHao3_Hide.
    return AStyle >= absZhiKuoHao_Hide && AStyle <= absHuaKuoHao3_Hide;
}

void BraceStyle_ToHide(TNvx4AttachBraceStyle& AStyle)
{
    // Shown styles must all precede the first hidden one. The test keeps a second call from adding
    // the offset again and leaving the range of hidden styles.
    if (AStyle < absZhiKuoHao_Hide)
        AStyle = static_cast<TNvx4AttachBraceStyle>(AStyle + BraceStyleHideOffset);
}

TNvx4AttachBraceStyle BraceStyle_ToShow(TNvx4AttachBraceStyle AStyle)
{
    return BraceStyle_IsHide(AStyle) ? static_cast<TNvx4AttachBraceStyle>(AStyle - BraceStyleHideOffset) : AStyle;
}

// ---------------------------------------------------------------------------
// Reformatting system lines

void TNvx6SystemLineLayoutParams::SetPartNamesFromStrings(const QStringList* AStrings)
{
    // Cleared before the null test, so a missing list also discards the old names.
    PartNames.clear();
    if (!AStrings)
        return;
    for (const QString& line : *AStrings)
        PartNames += line + QStringLiteral("\r\n");
}

void TNvx6SystemLineLayoutParams::SetStringsFromPartNames(QStringList* AStrings) const
{
    if (AStrings)
        *AStrings = TextLines_Split(PartNames);
}

// ---------------------------------------------------------------------------
// Batch operations on attached symbols

void TrecNvx5AttachmentsOperation::InitializeForSelectingAreaMode(const TrecNvx4RectAtPage& ASelectingArea)
{
    // The reset replaces the whole record, so it has to come before the two assignments. Objects,
    // AType and Data also return to their defaults, so a caller sets them after this call.
    SetToDefault();
    bSelectingAreaMode = true;
    SelectingArea = ASelectingArea;
}

// ---------------------------------------------------------------------------
// Point arrays

TGPRectF PointFArray_GetBounds(const TGPPointFArray& APoints)
{
    // The starting extremes suit coordinates within -9999..9999; a drawing wholly beyond them
    // would get wrong bounds. The points (2, 3) and (6, 1) give (2, 1, 4, 2).
    float minX = 9999, minY = 9999, maxX = -9999, maxY = -9999;
    for (const TGPPointF& p : APoints) {
        minX = std::min(minX, p.X);
        minY = std::min(minY, p.Y);
        maxX = std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void PointFArray_Offset(TGPPointFArray& APoints, const TGPPointF& AOffset)
{
    for (TGPPointF& p : APoints)
        p = p + AOffset;
}

// Scales about the origin (0, 0), not about the drawing's own centre, so a drawing that lies
// elsewhere also shifts. Centring it first keeps it in place.
void PointFArray_Scale(TGPPointFArray& APoints, float ScaleX, float ScaleY)
{
    for (TGPPointF& p : APoints)
        p = {p.X * ScaleX, p.Y * ScaleY};
}

void PointFArray_Reverse(TGPPointFArray& APoints) { std::reverse(APoints.begin(), APoints.end()); }

void PointFArray_Center(TGPPointFArray& APoints)
{
    if (APoints.empty())
        return;
    // The centre is that of the bounds, not the mean of the points, and is taken once before any
    // point moves. For (2, 3) and (6, 1) it is (4, 2), which leaves (-2, 1) and (2, -1).
    const TGPPointF centre = RectF_GetCenter(PointFArray_GetBounds(APoints));
    PointFArray_Offset(APoints, {-centre.X, -centre.Y});
}

void PointFArray_AdjustToGrid(TGPPointFArray& APoints, float AStep)
{
    if (AStep <= 0)
        return; // no grid to snap to
    // X and Y snap separately to a grid through (0, 0). Points that land on the same grid position
    // are kept, so the number of points does not change.
    for (TGPPointF& p : APoints)
        p = {NearestGridEps(0.01f, AStep, p.X), NearestGridEps(0.01f, AStep, p.Y)};
}
