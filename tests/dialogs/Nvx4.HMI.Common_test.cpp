// The preview routines of the dialogs: where they place what they draw in
// an image, and what they leave as they found it.

#include "Nvx4.HMI.Common.h"

#include "DialogTestSupport.h"
#include "Nvx4.Basic.AppOptions.h"

#include <QPainter>

namespace {

// A symbol of fixed bounds that fills them.
struct TRectRecord {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TGPRectF Rect;
};

class TRectSymbol : public TNvx4SymbolOf<TRectRecord, sbstMemo> {
public:
    explicit TRectSymbol(const TGPRectF& ARect)
    {
        TRectRecord record;
        record.Rect = ARect;
        Create(&record);
    }

protected:
    void CalcBounds(TGPRectF& ABounds) override { ABounds = SymbolRec.Rect; }
    void CreateElements() override
    {
        const IGPGraphicsPath path = TGPGraphicsPath::Create();
        path->AddRectangle(SymbolRec.Rect);
        AddElement_FillPath(path);
    }
};

// The bounding box of the pixels with much red and little green.
QRect RedBounds(const QImage& AImage)
{
    QRect bounds;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) {
            const QRgb p = AImage.pixel(x, y);
            if (qRed(p) > qGreen(p) + 40)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

using HMICommonTest = TDialogTest;

TEST_F(HMICommonTest, AWideSymbolIsFittedByItsWidthAndCentredBothWays)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    TRectSymbol symbol(TGPRectF(-3, -7, 40, 10));
    symbol.Update(false);
    symbol.SetColor(0xFF0000FFu);
    HMI_DrawSymbolToImage(image, &symbol, true, 0.9f, true);
    // 90 of the 100 pixels wide, a quarter of that high, in the middle.
    const QRect frame = RedBounds(image);
    EXPECT_NEAR(frame.left(), 5, 1);
    EXPECT_NEAR(frame.right(), 94, 1);
    EXPECT_NEAR(frame.top(), 39, 1);
    EXPECT_NEAR(frame.bottom(), 61, 1);
    EXPECT_EQ(InkBounds(image), frame);  // the symbol fills its frame

    // Unfitted at scale 1: 40 x 10 mm are about 151 x 38 pixels, centred.
    HMI_DrawSymbolToImage(image, &symbol, false, 0.9f, false);
    const QRect ink = InkBounds(image);
    EXPECT_EQ(ink.width(), 100);
    EXPECT_NEAR(ink.height(), 38, 1);
    EXPECT_NEAR(ink.center().y(), 50, 1);
}

TEST_F(HMICommonTest, ScoreTextsStartWhereTheirPlacementSays)
{
    QImage image(300, 60, QImage::Format_ARGB32_Premultiplied);
    HMI_DrawABCTextToImage(image, QStringLiteral("1 2 3"), QString(), 1.0f, true, nssNormal, false);
    const QRect left = InkBounds(image);
    EXPECT_NEAR(left.left(), 5, 1);
    EXPECT_NEAR(left.center().y(), 30, 1);

    HMI_DrawABCTextToImage(image, QStringLiteral("1 2 3"), QString(), 1.0f, false, nssNormal, false);
    const QRect centred = InkBounds(image);
    EXPECT_NEAR(centred.center().x(), 150, 2);
    EXPECT_NEAR(centred.width(), left.width(), 1);

    TrecNvx4SymbolAttachBranch record;
    record.Initialize(QStringLiteral("1 2 3"), QString(), nssNormal, 1.0f);
    HMI_DrawBranchRecordToImage(image, record, true);
    EXPECT_NEAR(InkBounds(image).left(), 0, 1);

    // Fitted: the text's bounds take 0.9 of the height (the narrower ratio).
    HMI_DrawABCTextToImage_Fit(image, QStringLiteral("1 2 3"), QString(), nssNormal, false);
    const QRect fitted = InkBounds(image);
    EXPECT_GT(fitted.height(), 2 * left.height());
    EXPECT_LE(fitted.height(), 54);
    EXPECT_NEAR(fitted.center().x(), 150, 2);

    // A blank text leaves the image white.
    HMI_DrawABCTextToImage(image, QStringLiteral("  "), QString(), 1.0f, false, nssNormal, false);
    EXPECT_TRUE(InkBounds(image).isEmpty());
}

TEST_F(HMICommonTest, APreviewPutsBackTheBackgroundColoursAndTheDrawingTarget)
{
    TrecNvx4References_AuxInfo& aux = GetReferences().AuxInfo;
    aux.AttachmentsSymbol_BackColor = 0x20A52A2Au;
    aux.PageSymbol_BackColor = 0x2000FF00u;
    const IGPGraphics before = DestGraphics_Get();
    QImage image(200, 80, QImage::Format_ARGB32_Premultiplied);
    TrecNvx4SymbolAttachText record;
    record.InitializeToNormalText(QStringLiteral("rit."), fuAttachText1, {});
    TNvx4SymbolAttachText text(&record);
    text.Update(false);
    HMI_DrawSymbolToImage(image, &text, true, 0.9f, false);
    EXPECT_FALSE(InkBounds(image).isEmpty());
    // Drawn without the attachment background: no greenish or reddish tint.
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(aux.AttachmentsSymbol_BackColor, 0x20A52A2Au);
    EXPECT_EQ(aux.PageSymbol_BackColor, 0x2000FF00u);
    EXPECT_EQ(DestGraphics_Get(), before);

    // A placement preview lends the anchor its grey and gives it back.
    QPainter painter(&image);
    TRectSymbol anchor(TGPRectF(-1, -2, 2, 4));
    anchor.Update(false);
    anchor.SetColor(0xFF123456u);
    anchor.SetPos(TGPPointF(7, 8));
    GetDocOptions().bAutoBeam = true;
    TRect bounds;
    EXPECT_TRUE(HMI_DrawAttachTextPreview(painter, record, true, false, 1.0f, true, bounds, {}, &anchor,
                                          TGPPointF(0, -2), QPoint(100, 40)));
    EXPECT_EQ(anchor.GetColor(), 0xFF123456u);
    EXPECT_EQ(anchor.GetPos(), TGPPointF(7, 8));
    EXPECT_TRUE(GetDocOptions().bAutoBeam);
    EXPECT_LT(bounds.Bottom, 40);  // two digit heights above the centre
}

TEST_F(HMICommonTest, TheOtherPlacementsPutTheirDrawingWhereTheySay)
{
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    // A title item fitted and framed in the middle.
    HMI_DrawTitleItemToImage(image, tbitTitle, QStringLiteral("歌名"), 0.9f, HMIColor_Symbol, true, true);
    EXPECT_NEAR(InkBounds(image).center().x(), 100, 2);
    EXPECT_NEAR(InkBounds(image).center().y(), 50, 2);
    HMI_DrawTitleItemToImage(image, tbitTitle, QStringLiteral(" "), 0.9f, HMIColor_Symbol, true, true);
    EXPECT_TRUE(InkBounds(image).isEmpty());

    // A sample with a symbol above its second note: the union is centred.
    TRectSymbol mark(TGPRectF(-1, -1, 2, 2));
    mark.Update(false);
    HMI_DrawABCTextWithAnchorToImage_Center(image, QStringLiteral("| 3_5_ 6 |"), 1, &mark, TGPPointF(0, -3), 1, 1);
    const QRect both = InkBounds(image);
    EXPECT_NEAR(both.center().x(), 100, 2);
    EXPECT_NEAR(both.center().y(), 50, 2);

    // A symbol centred 2 pixels left of the middle of a bitmap.
    image.fill(Qt::white);
    TRect bounds;
    EXPECT_TRUE(HMI_DrawSymbolToBitmap_Centered(image, &mark, HMIColor_Symbol, false, bounds, 2.0f));
    EXPECT_NEAR(bounds.Left + bounds.Width() / 2.0, 98, 0.5);
    EXPECT_NEAR(InkBounds(image).center().x(), 98, 1);

    // A text's layout box and a character's outline start at the point given.
    image.fill(Qt::white);
    QPainter painter(&image);
    const IGPFont font = GMusicFont()->GetFont(fuText);
    EXPECT_TRUE(HMI_DrawFontTextToCanvas(painter, font, QStringLiteral("Ab"), true, bounds, HMIColor_Symbol,
                                         QPoint(30, 20)));
    EXPECT_EQ(QPoint(bounds.Left, bounds.Top), QPoint(30, 20));
    painter.end();
    TNvx4HMICommon::DrawFontCharToBmp(fuText, image, QChar(u'A'), QPoint(60, 40), HMIColor_Symbol, 1.0f, bounds,
                                      false);
    EXPECT_NEAR(bounds.Left, 60, 1);
    EXPECT_NEAR(bounds.Top, 40, 1);
    EXPECT_FALSE(InkBounds(image).isEmpty());
}

} // namespace
