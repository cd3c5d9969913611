/*
 * Checks the small value types and free functions behind editing: zoom levels, brace styles, line
 * layout part names, attachment operations, stroke data and point arrays. Each test builds its own
 * values, so none depends on another having run. Many checks sit at edges, such as scales outside
 * the table, a null list, an empty point array or a zero grid.
 */
#include "Nvx4.Basic.EditRecords.h"

#include <gtest/gtest.h>

namespace {

constexpr float Eps = 1e-5f;

// ---------------------------------------------------------------------------
// Zoom steps

TEST(ViewScaleLevelTest, ZoomStepsFromAnyScale)
{
    struct TCase {
        float Scale;
        TNvx4ViewScaleLevel In;
        TNvx4ViewScaleLevel Out;
    };
    const TCase cases[] = {
        {1.0f, vslPercent150, vslPercent75},
        {1.02f, vslPercent150, vslPercent75}, // equal to 100% within 0.03
        {1.2f, vslPercent150, vslPercent100}, // between levels: the level above, then down
        {0.3f, vslPercent50, vslPercent25},
        {0.25f, vslPercent50, vslPercent25},
        {0.1f, vslPercent25, vslPercent25},   // below 25%: held there
        {5.0f, vslPercent500, vslPercent200},
        {7.0f, vslPercent500, vslPercent200}, // above 500%: held there
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Scale);
        EXPECT_EQ(ViewScaleLevel_ZoomIn(c.Scale), c.In);
        EXPECT_EQ(ViewScaleLevel_ZoomOut(c.Scale), c.Out);
    }
    EXPECT_FLOAT_EQ(ViewScaleLevel_ToScale(vslPercent150), 1.5f);
    EXPECT_FLOAT_EQ(ViewScaleLevel_ToScale(static_cast<TNvx4ViewScaleLevel>(9)), 1.0f);
}

// ---------------------------------------------------------------------------
// Brace styles

TEST(BraceStyleTest, HiddenVariantsMapToTheirShownForms)
{
    EXPECT_EQ(BraceStyle_ToShow(absHuaKuoHao3_Hide), absHuaKuoHao3);
    EXPECT_EQ(BraceStyle_ToShow(absHuaKuoHao2), absHuaKuoHao2);
    EXPECT_FALSE(BraceStyle_IsNotHuaKuoHao(absHuaKuoHao_Hide));
    EXPECT_TRUE(BraceStyle_IsNotHuaKuoHao(absZhiKuoHao_Hide));
    for (int i = 0; i < AttachBraceStyleCount; ++i) {
        const auto shown = static_cast<TNvx4AttachBraceStyle>(i);
        SCOPED_TRACE(i);
        TNvx4AttachBraceStyle style = shown;
        BraceStyle_ToHide(style);
        EXPECT_TRUE(BraceStyle_IsHide(style));
        // ToShow is applied to both sides so the check also holds when the loop value is itself a
        // hidden style.
        EXPECT_EQ(BraceStyle_ToShow(style), BraceStyle_ToShow(shown));
        EXPECT_EQ(BraceStyle_IsZhiKuoHao(style), BraceStyle_IsZhiKuoHao(shown));
        EXPECT_EQ(BraceStyle_IsHuaKuoHao3(style), BraceStyle_IsHuaKuoHao3(shown));
    }
}

// ---------------------------------------------------------------------------
// Small records

TEST(SystemLineLayoutParamsTest, PartNamesGoToAndFromAList)
{
    TNvx6SystemLineLayoutParams params;
    const QStringList names{QStringLiteral("女高"), QStringLiteral("男低")};
    params.SetPartNamesFromStrings(&names);
    QStringList back;
    params.SetStringsFromPartNames(&back);
    EXPECT_EQ(back, names);
    params.SetPartNamesFromStrings(nullptr);
    EXPECT_TRUE(params.PartNames.isEmpty());
    params.SetStringsFromPartNames(nullptr); // nothing to fill, no crash
}

TEST(AttachmentsOperationTest, AreaModeStartsFromTheDefaults)
{
    TrecNvx5AttachmentsOperation op;
    // Both fields are first moved off the defaults, so the checks below prove that entering area
    // mode resets them.
    op.Objects.Include(aooAttachBranch);
    op.AType = aotDelete;
    TrecNvx4RectAtPage area;
    area.Initialize(1, {2, 3, 10, 10});
    op.InitializeForSelectingAreaMode(area);
    EXPECT_TRUE(op.bSelectingAreaMode);
    EXPECT_EQ(op.SelectingArea.PageIndex, 1);
    EXPECT_TRUE(op.Objects.IsEmpty());
    EXPECT_EQ(op.AType, aotSetColor);
    op.InitializeForSelectionMode();
    EXPECT_FALSE(op.bSelectingAreaMode);
    EXPECT_FALSE(op.SelectingArea.IsValid());

    // One 32-bit value read three ways.
    op.Data.SetValue_Single(1.5f);
    EXPECT_FLOAT_EQ(op.Data.GetValue_Single(), 1.5f);
    // 1.5 is 1.1 in binary: exponent bits 127 give 0x3F800000 and the top fraction bit adds
    // 0x00400000.
    EXPECT_EQ(op.Data.GetValue_Color(), 0x3FC00000u);
}

TEST(LinesAndCurvesDataTest, ArrowOnlyOnOpenStrokes)
{
    TrecLinesAndCurvesData data;
    data.bArrow = true;
    EXPECT_TRUE(data.WithArrow());
    data.bFill = true;
    EXPECT_FALSE(data.WithArrow());
    EXPECT_FALSE(data.IsStroke());
    // bArrow stays true throughout; clearing bFill leaves bClosed as the only flag that can
    // suppress the arrow.
    data.bFill = false;
    data.bClosed = true;
    EXPECT_FALSE(data.WithArrow());
}

// ---------------------------------------------------------------------------
// Point arrays

TEST(PointFArrayTest, BoundsOfOneAndOfNoPoints)
{
    const TGPRectF one = PointFArray_GetBounds({{3, 4}});
    EXPECT_EQ(one.X, 3);
    EXPECT_EQ(one.Y, 4);
    EXPECT_EQ(one.Width, 0);
    EXPECT_EQ(one.Height, 0);
    // The numbers fit a minimum that starts at 9999 and a maximum at -9999 with no point to move
    // them: -9999 - 9999 = -19998. Callers must expect a negative width for an empty array.
    const TGPRectF none = PointFArray_GetBounds({});
    EXPECT_EQ(none.X, 9999);
    EXPECT_EQ(none.Width, -19998);
}

TEST(PointFArrayTest, GridCentreMirrorAndReverse)
{
    TGPPointFArray points{{1.26f, 1.24f}, {-0.5f, 3.0f}};
    // 1.26 / 0.5 = 2.52 rounds to 3 steps, giving 1.5; 1.24 / 0.5 = 2.48 rounds to 2, giving 1.0.
    PointFArray_AdjustToGrid(points, 0.5f);
    EXPECT_NEAR(points[0].X, 1.5f, Eps);
    EXPECT_NEAR(points[0].Y, 1.0f, Eps);
    TGPPointFArray unchanged = points;
    PointFArray_AdjustToGrid(unchanged, 0); // no grid: no change and no division by zero
    EXPECT_EQ(unchanged, points);

    // The points are now (1.5, 1) and (-0.5, 3), with their box centred on (0.5, 2). Centring
    // makes them (1, -1) and (-1, 1), scaling (-1, -2) and (1, 2), and the reversal puts (-1, -2)
    // last.
    PointFArray_Center(points);
    const TGPRectF centred = PointFArray_GetBounds(points);
    EXPECT_NEAR(centred.X + centred.Width / 2, 0, Eps);
    EXPECT_NEAR(centred.Y + centred.Height / 2, 0, Eps);

    PointFArray_Scale(points, -1, 2);
    PointFArray_Reverse(points);
    EXPECT_NEAR(points[1].X, -1.0f, Eps); // the first point, mirrored, now last
    EXPECT_NEAR(points[1].Y, -2.0f, Eps);
}

} // namespace
