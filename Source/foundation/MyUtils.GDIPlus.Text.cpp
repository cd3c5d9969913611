/*
 * Measures and draws text with one shared format, so that boxes and drawn text match.
 * MeasureStringAtLT picks the measuring route; the width and the anchored box are both derived
 * from its result. Anchored placement measures with the top-left on the reference point, then
 * shifts the box by a share of its width and a row offset from the anchor table. Canvas drawing
 * wraps the painter in a graphics and joins the ordinary drawing route.
 */
#include "MyUtils.GDIPlus.Text.h"

#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Test.h"

namespace {

enum class TAnchorRow : uint8_t { Top, Middle, Bottom, Baseline, Descent };

struct TAnchor {
    float WidthFactor;  // share of the box width left of the reference point
    TAnchorRow Row;
};

// Indexed by TTextRectPos.
constexpr TAnchor Anchors[] = {
    {0.0f, TAnchorRow::Top},      {0.5f, TAnchorRow::Top},      {1.0f, TAnchorRow::Top},
    {0.0f, TAnchorRow::Middle},   {0.5f, TAnchorRow::Middle},   {1.0f, TAnchorRow::Middle},
    {0.0f, TAnchorRow::Bottom},   {0.5f, TAnchorRow::Bottom},   {1.0f, TAnchorRow::Bottom},
    {0.0f, TAnchorRow::Baseline}, {0.5f, TAnchorRow::Baseline}, {1.0f, TAnchorRow::Baseline},
    {0.0f, TAnchorRow::Descent},  {0.5f, TAnchorRow::Descent},  {1.0f, TAnchorRow::Descent},
};
// The table is indexed directly by the enum value, so a new anchor needs its row at the same
// position. This checks the number of rows, not their order.
static_assert(std::size(Anchors) == rpRightDescent + 1);

// Y grows downwards, so the result is zero or negative and lifts the box until the chosen row
// meets the reference point. With height 10, ascent 7 and descent 2: middle -5, bottom -10,
// baseline -7, descent -9.
float AnchorDy(TAnchorRow ARow, float AHeight, float AAscent, float ADescent)
{
    switch (ARow) {
    case TAnchorRow::Middle:
        return -AHeight / 2;
    case TAnchorRow::Bottom:
        return -AHeight;
    case TAnchorRow::Baseline:
        return -AAscent;
    case TAnchorRow::Descent:
        return -(AAscent + ADescent);
    default:
        return 0;
    }
}

} // namespace

const IGPStringFormat& TQkGDIPlusText::StringFormatGenericTypographic()
{
    static const IGPStringFormat format = TGPStringFormat::GenericTypographic();
    return format;
}

void TQkGDIPlusText::DrawStringAtLT(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                                    const TGPPointF& Pt_LT, TGPColor Color, bool bDrawBounds)
{
    if (!g || !Font)
        return;
    g->DrawString(Text, Font, Pt_LT, StringFormatGenericTypographic(), TGPBrush::CreateSolid(Color));
    if (!bDrawBounds)
        return;
    const TGPRectF box = MeasureStringAtLT(g, Text, Font, Pt_LT);
    TQkGDIPlusTest::DrawTestRectangle(g, box);
    float ascent = 0, descent = 0, spacing = 0, perUnit = 0;
    TQkGDIPlusFont::GetFontMetrics(Font, ascent, descent, spacing, perUnit);
    // Both heights count from the top of the box: the baseline lies one ascent down, the descent
    // line a further descent below. The lines stick out 5 units on either side of the frame.
    for (float y : {Pt_LT.Y + ascent, Pt_LT.Y + ascent + descent})
        TQkGDIPlusTest::DrawTestLine(g, {box.X - 5, y}, {box.GetRight() + 5, y});
}

TGPRectF TQkGDIPlusText::MeasureStringAtLT(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                                           const TGPPointF& Pt_LT)
{
    if (!g || !Font)
        return {};
    // A private font stays on the graphics route even when the switch is set.
    if (GUseGDIWhenCreateTextPath() && !TQkGDIPlusTest::FontIsPrivate(Font))
        return TQkGDIPlusTest::MeasureStringAtLT_ByGDI(g, Text, Font, Pt_LT);
    return g->MeasureString(Text, Font, Pt_LT, StringFormatGenericTypographic());
}

TGPRectF TQkGDIPlusText::MeasureStringAtPos(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                                            const TGPPointF& RefPt, TTextRectPos RefPtPos,
                                            const IGPFontFamily& AFontFamily)
{
    // Box size and font metrics are combined below, so they need a common unit. The last test
    // keeps the lookup from running past the end of Anchors.
    if (!g || !Font || g->GetPageUnit() != Font->GetUnit() || RefPtPos > rpRightDescent)
        return {};
    float ascent = 0, descent = 0, spacing = 0, perUnit = 0;
    TQkGDIPlusFont::GetFontMetrics(Font, ascent, descent, spacing, perUnit, AFontFamily);
    TGPRectF box = MeasureStringAtLT(g, Text, Font, RefPt);
    const TAnchor& anchor = Anchors[RefPtPos];
    // For a box 20 wide, a centre anchor moves it 10 to the left and a right anchor 20.
    box.Offset(-anchor.WidthFactor * box.Width, AnchorDy(anchor.Row, box.Height, ascent, descent));
    return box;
}

TGPRectF TQkGDIPlusText::MeasureStringRange(const IGPGraphics& g, const QString& Text, const IGPFont& Font,
                                            const TGPPointF& Pt_LT, const TQkRange& TextRange)
{
    // The end index is inclusive: in a text of five characters the highest one accepted is 4.
    if (!g || !Font || Text.isEmpty() || !TextRange.IsNonEmpty() || TextRange.GetEndIndex() >= Text.size())
        return {};
    QString copy = Text;
    // One character replaces one character, so the indices in TextRange still point at the same
    // places.
    copy.replace(QChar(0x2014), QChar(0x6211));
    // The range is stored in the format, so it goes into a clone; set on the shared format it
    // would stay there for other callers.
    const IGPStringFormat format = StringFormatGenericTypographic()->Clone();
    format->SetMeasurableCharacterRanges({{TextRange.StartIndex, TextRange.Length}});
    const std::vector<TGPRectF> regions =
        g->MeasureCharacterRanges(copy, Font, {Pt_LT.X, Pt_LT.Y, 10000, 10000}, format);
    return regions.empty() ? TGPRectF() : regions.front();
}

float TQkGDIPlusText::GetStringWidth(const IGPGraphics& g, const QString& Text, const IGPFont& Font)
{
    // The width does not depend on the position, so the origin will do. A null graphics or font
    // gives 0.
    return MeasureStringAtLT(g, Text, Font, {0, 0}).Width;
}

void TQkGDIPlusText::DrawStringAtLT_FromVcl(QPainter* ACanvas, TGPColor AColor, const QString& Text,
                                            const TPoint& Pt_LT)
{
    if (!ACanvas)
        return;
    const IGPFont font = TQkGDIPlusFont::CreateGDIPLusFontFromGDIFont(ACanvas->font());
    const IGPGraphics g = TGPGraphics::FromPainter(ACanvas);
    if (!g)
        return;
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    g->SetTextRenderingHint(TextRenderingHintAntiAlias);
    DrawStringAtLT(g, Text, font, {static_cast<float>(Pt_LT.X), static_cast<float>(Pt_LT.Y)}, AColor, false);
}
