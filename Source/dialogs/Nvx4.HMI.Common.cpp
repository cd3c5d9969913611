/*
 * Draws symbols, temporary voices made from ABC text, glyph paths and placement previews onto
 * painters and images for the dialogs. The common path opens a surface in millimetres, converts
 * the pixel point to it, measures the symbol's bounds, sets its position and draws it without
 * background colours. Text and branch records meet in PlaceOnCanvas, fitted images in
 * DrawCenteredInImage, and text and extended marks in DrawAttachPreview. Drawing touches shared
 * state, such as the drawing target, the beam option and the model's own symbols, so scope objects
 * put these back. Functions with bOnlyCalc report the bounds without drawing.
 */
#include "Nvx4.HMI.Common.h"

#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Text.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.TitleBlock.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

// A surface in millimetres on a painter at the forms' resolution, the
// current drawing target while it lives (both targets put back after).
class TPreviewSurface {
public:
    explicit TPreviewSurface(QPainter& ACanvas)
        : g(TGPGraphics::FromPainter(&ACanvas, TNvx4HMICommon::PixelsPerInch, TNvx4HMICommon::PixelsPerInch)),
          FTarget(g, true)
    {
    }
    // Goes through the current transform of g, so a point converted before a ScaleTransform is no
    // longer right after it: at a scale of 2 the same pixel lies at half the distance from the
    // origin.
    TGPPointF ToWorld(const QPoint& APt) const
    {
        return TQkGDIPlusTransform::DeviceToWorld_Point(g, static_cast<float>(APt.x()), static_cast<float>(APt.y()));
    }
    TRect ToDevice(const TGPRectF& AWorldRect) const { return TQkGDIPlusTransform::WorldToDevice_Rect_VCL(g, AWorldRect); }

    // Declared before FTarget because members are built in this order and FTarget takes g; on the
    // way out the target is put back before g is released.
    const IGPGraphics g;

private:
    TNvx4DestGraphicsScope FTarget;
};

// Sets the background colours of attachments and page symbols to none for
// its lifetime and puts them back on every path out.
class TBackColorsOffScope {
public:
    TBackColorsOffScope()
        : FAttachments(GetReferences().AuxInfo.AttachmentsSymbol_BackColor),
          FPage(GetReferences().AuxInfo.PageSymbol_BackColor)
    {
        // The initialiser list has already saved both values, so they can be cleared here.
        GetReferences().AuxInfo.AttachmentsSymbol_BackColor = 0;
        GetReferences().AuxInfo.PageSymbol_BackColor = 0;
    }
    ~TBackColorsOffScope()
    {
        GetReferences().AuxInfo.AttachmentsSymbol_BackColor = FAttachments;
        GetReferences().AuxInfo.PageSymbol_BackColor = FPage;
    }
    // Copying is forbidden, as the destructor of a copy would write the saved colours a second
    // time, perhaps over newer ones.
    TBackColorsOffScope(const TBackColorsOffScope&) = delete;
    TBackColorsOffScope& operator=(const TBackColorsOffScope&) = delete;

private:
    TGPColor FAttachments;
    TGPColor FPage;
};

// Draws a guide symbol (an anchor or its neighbour) at APos in grey, not
// highlighted and without automatic beams; its colour, highlight and
// position and the beam option are put back on every path out.
class TGuideSymbolScope {
public:
    // Only a reference to the symbol is kept, so the symbol must outlive the scope. The old values
    // are read here, before Draw changes them.
    TGuideSymbolScope(TNvx4Symbol& ASymbol)
        : FSymbol(ASymbol), FColor(ASymbol.GetColor()), FHighlighted(ASymbol.GetHighlighted()),
          FPos(ASymbol.GetPos()), FAutoBeam(GetDocOptions().bAutoBeam)
    {
        GetDocOptions().bAutoBeam = false;
    }
    ~TGuideSymbolScope()
    {
        FSymbol.SetColor(FColor);
        FSymbol.SetHighlighted(FHighlighted);
        FSymbol.SetPos(FPos);
        GetDocOptions().bAutoBeam = FAutoBeam;
    }
    TGuideSymbolScope(const TGuideSymbolScope&) = delete;
    TGuideSymbolScope& operator=(const TGuideSymbolScope&) = delete;
    void Draw(const IGPGraphics& g, const TGPPointF& APos)
    {
        FSymbol.SetHighlighted(false);
        FSymbol.SetColor(HMIColor_Anchor);
        FSymbol.SetPos(APos);
        // Updated after the changes above and while the constructor has the beam option switched
        // off, so the guide is prepared with these settings.
        FSymbol.Update(true);
        HMI_DrawSymbolPlain(g, FSymbol, 1, 1);
    }

private:
    TNvx4Symbol& FSymbol;
    TGPColor FColor;
    bool FHighlighted;
    TGPPointF FPos;
    bool FAutoBeam;
};

// What the given point means for the bounds: their top-left corner, their centre, or the middle of
// their left edge.
enum class TPlace { TopLeft, Center, VertCenter };

// A temporary voice made from a record: marked as standing in a branch
// (with the record's forced sub style), coloured and updated.
std::unique_ptr<TNvx4SymbolAttachBranch> CreateBranchSymbol(TrecNvx4SymbolAttachBranch&& ARecord, TGPColor AColor)
{
    // Read before the next line moves the record away.
    const bool bForceSubStyle = ARecord.bForceUseSubStyle;
    auto symbol = std::make_unique<TNvx4SymbolAttachBranch>(std::move(ARecord));
    symbol->bWithinAttachBranch = true;
    symbol->bWithinAttachBranchAndForceSubStyle = bForceSubStyle;
    symbol->SetColor(AColor);
    // Comes after the flags and the colour, so the update runs with all of them in place.
    symbol->Update(false);
    return symbol;
}

// The temporary voice of the texts drawn (unless bOnlyCalc) with its origin
// on APt, or with bBoundsAtPoint its bounds' top-left; ABounds there.
bool DrawABCTextAt(const IGPGraphics& g, const QString& AABCText, const QString& ALyricText, bool bForceSubStyle,
                   bool bOnlyCalc, TGPRectF& ABounds, TGPColor AColor, const TGPPointF& APt, float AScale,
                   TNvx4NoteSubStyle ASubStyle, bool bBoundsAtPoint)
{
    // Cleared first, so a blank text answers false together with empty bounds.
    ABounds = TGPRectF();
    // Set before the symbol is created, as g has to be the drawing target while the symbol is
    // updated and measured too.
    const TNvx4DestGraphicsScope target(g);
    const auto symbol = HMI_CreateABCTextSymbol(AABCText, ALyricText, bForceSubStyle, AScale, AColor, ASubStyle);
    if (!symbol)
        return false;
    const TGPRectF bounds = symbol->GetBounds();
    // A symbol's bounds need not begin at its origin. With bounds starting at (-1, -4) and APt at
    // (10, 10) the position becomes (11, 14), which brings the top-left corner of the bounds to
    // (10, 10).
    const TGPPointF pos = bBoundsAtPoint ? APt - bounds.GetLocation() : APt;
    ABounds = RectF_OffsetByPoint(bounds, pos);
    if (!bOnlyCalc) {
        symbol->SetPos(pos);
        HMI_DrawSymbolPlain(g, *symbol, 1, 1);
    }
    return true;
}

// Places ASymbol on the surface's canvas by its bounds at APt as APlace
// says (the measured pixel bounds moved in whole pixels) and draws it unless
// bOnlyCalc.
bool PlaceOnCanvas(const TPreviewSurface& ASurface, TNvx4Symbol* ASymbol, const QPoint& APt, TPlace APlace,
                   bool bOnlyCalc, TRect& ABounds)
{
    ABounds = TRect();
    // A null symbol is what HMI_CreateABCTextSymbol answers for a blank text, so the callers can
    // pass its result on untested.
    if (!ASymbol)
        return false;
    const TGPRectF bounds = ASymbol->GetBounds();
    // The size in pixels is taken with the top-left corner placed at APt; the switch on APlace
    // below needs just its width and height.
    const TRect measured =
        ASurface.ToDevice(RectF_OffsetByPoint(bounds, ASurface.ToWorld(APt) - bounds.GetLocation()));
    QPoint target = APt;
    // Integer division keeps the target on a whole pixel: a symbol of 41 by 20 pixels centred at
    // (100, 50) gets its top-left corner at (80, 40).
    if (APlace == TPlace::Center)
        target -= QPoint(measured.Width() / 2, measured.Height() / 2);
    else if (APlace == TPlace::VertCenter)
        target -= QPoint(0, measured.Height() / 2);
    const TGPPointF pos = ASurface.ToWorld(target) - bounds.GetLocation();
    // Converted again for the final position, so the answer describes where the symbol really
    // lands and not the first measuring place.
    ABounds = ASurface.ToDevice(RectF_OffsetByPoint(bounds, pos));
    if (!bOnlyCalc) {
        ASymbol->SetPos(pos);
        HMI_DrawSymbolPlain(ASurface.g, *ASymbol, 1, 1);
    }
    return true;
}

bool DrawABCTextOnCanvas(const QString& AABCText, const QString& ALyricText, bool bForceSubStyle, bool bOnlyCalc,
                         TRect& ABounds, TGPColor AColor, const QPoint& APt, QPainter& ACanvas, float AScale,
                         TNvx4NoteSubStyle ASubStyle, TPlace APlace)
{
    // Must exist before the symbol is created: it is the current drawing target while the symbol
    // is updated and measured.
    const TPreviewSurface surface(ACanvas);
    const auto symbol = HMI_CreateABCTextSymbol(AABCText, ALyricText, bForceSubStyle, AScale, AColor, ASubStyle);
    return PlaceOnCanvas(surface, symbol.get(), APt, APlace, bOnlyCalc, ABounds);
}

bool DrawBranchRecordOnCanvas(const TrecNvx4SymbolAttachBranch& ARecord, QPainter& ACanvas, const QPoint& APt,
                              bool bOnlyCalc, TRect& ABounds, TGPColor AColor, TPlace APlace)
{
    const TPreviewSurface surface(ACanvas);
    // The explicit copy leaves the caller's record intact, since CreateBranchSymbol moves from its
    // argument.
    const auto symbol = CreateBranchSymbol(TrecNvx4SymbolAttachBranch(ARecord), AColor);
    return PlaceOnCanvas(surface, symbol.get(), APt, APlace, bOnlyCalc, ABounds);
}

// The smaller ratio of the image's size to the bounds' size times AFactor
// (both in millimetres); 1 without bFit.
float FitScale(bool bFit, float AFactor, float AImageWidth, float AImageHeight, const TGPRectF& ABounds)
{
    if (!bFit)
        return 1.0f;
    // The smaller ratio keeps both sides inside: an image of 40 by 20 with bounds of 10 by 10 and
    // a factor of 0.9 gives min(4, 2) * 0.9 = 1.8.
    return std::min(AImageWidth / ABounds.Width, AImageHeight / ABounds.Height) * AFactor;
}

// A surface in millimetres on the image, scaled by the fit of the bounds
// AGetBounds answers there, and the rectangle of the bounds' size centred
// in it (in the scaled units); with bFrame that rectangle dashed in red.
// Calls ADraw with the surface and the offset that moves the bounds onto
// the rectangle. Nothing for empty bounds.
template <typename TGetBounds, typename TDraw>
void DrawCenteredInImage(QImage& AImage, bool bFit, float AFactor, bool bFrame, TGetBounds AGetBounds, TDraw ADraw)
{
    QPainter painter(&AImage);
    const TPreviewSurface surface(painter);
    // The bounds come from a callable and not as a value, so a symbol is measured after the
    // surface has become the drawing target.
    const TGPRectF bounds = AGetBounds();
    // Leaving here also keeps FitScale from dividing by a width or height of zero.
    if (bounds.IsEmptyArea())
        return;
    const float width = TNvx4HMICommon::Pixel2mm(AImage.width());
    const float height = TNvx4HMICommon::Pixel2mm(AImage.height());
    const float scale = FitScale(bFit, AFactor, width, height, bounds);
    surface.g->ScaleTransform(scale, scale);
    // After the scaling the image measures width / scale units. An image 40 mm wide at scale 2 is
    // 20 units wide, so bounds of 10 units start at (20 - 10) / 2 = 5.
    const TGPRectF frame((width / scale - bounds.Width) / 2, (height / scale - bounds.Height) / 2, bounds.Width,
                         bounds.Height);
    if (bFrame)
        TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(surface.g, frame, HMIColor_Frame);
    // The offset is a distance and not a place: it allows for bounds that do not begin at the
    // origin, so ADraw can use it directly as the position.
    ADraw(surface, frame.GetLocation() - bounds.GetLocation());
}

// The symbol at C (the device point) of an attach preview; see HMI_DrawAttachTextPreview.
template <typename TSymbol, typename TRecord>
bool DrawAttachPreview(QPainter& ACanvas, const TRecord& ARecord, bool bRelative, bool bOnlyCalc, float AScale,
                       bool bAuxLines, TRect& ABounds, const std::vector<TNvx4Symbol*>& ANeighbours,
                       TNvx4Symbol* AAnchor, const TGPPointF& AOffsetCoef, const QPoint& APt)
{
    TPreviewSurface surface(ACanvas);
    surface.g->ScaleTransform(AScale, AScale);
    TSymbol symbol(&ARecord);
    symbol.Update(true);
    const TGPRectF bounds = symbol.GetBounds();
    // Converted after the scale is set, so the mark stays at the pixel APt at every zoom.
    const TGPPointF center = surface.ToWorld(APt);
    // The coefficients are turned into lengths by the digit size and added in the scaled space, so
    // the offset on the screen grows with the zoom as the mark does.
    const TGPPointF pos = bRelative ? center + DigitSizeCoefToPoint(AOffsetCoef) : center;
    ABounds = surface.ToDevice(RectF_OffsetByPoint(bounds, pos));
    if (bOnlyCalc)
        return true;
    if (bAuxLines) {
        if (bRelative) {
            TQkGDIPlusDrawing::DrawCrossDashedLine(surface.g, center, HMIColor_CrossLine);
            if (AAnchor) {
                // Neighbours keep their distance to the anchor, whatever place both have in the
                // score. An anchor at (50, 80) and a neighbour at (52, 74) put the neighbour at
                // center + (2, -6).
                const TGPPointF anchorPos = AAnchor->GetPos();
                // The scope is a temporary that ends with its statement, so one guide symbol has
                // its own state back before the next is touched.
                for (TNvx4Symbol* neighbour : ANeighbours)
                    if (neighbour)
                        TGuideSymbolScope(*neighbour).Draw(surface.g, center + (neighbour->GetPos() - anchorPos));
                // The anchor is drawn after its neighbours and so lies above them where they
                // overlap.
                TGuideSymbolScope(*AAnchor).Draw(surface.g, center);
            }
            TQkGDIPlusDrawing::DrawDashedLine(surface.g, center, pos, HMIColor_OffsetLine);
        } else {
            TQkGDIPlusDrawing::DrawCrossDashedLine(surface.g, pos, HMIColor_CrossLine);
        }
        TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(surface.g, RectF_OffsetByPoint(bounds, pos), HMIColor_Frame);
    }
    // The mark itself is drawn last, on top of the guides, and in the preview colour whatever
    // colour the record holds.
    symbol.SetPos(pos);
    symbol.SetColor(HMIColor_Symbol);
    HMI_DrawSymbolPlain(surface.g, symbol, 1, 1);
    return true;
}

} // namespace

// ===========================================================================
// TNvx4HMICommon

void TNvx4HMICommon::GeneralSetupForCreatingModalForm(QDialog* AForm)
{
    if (!AForm)
        return;
    // "Tahoma" stands for the UI font of the forms; the CJK UI font takes
    // its place wherever no Tahoma is installed.
    static const bool bSubstituted = [] {
        // Being the initialiser of a static variable, this runs once for the process, however many
        // forms are set up.
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei"));
        return true;
    }();
    Q_UNUSED(bSubstituted);
    // Qt hides a widget that is already visible when its flags change, so this setup belongs
    // before the form is shown.
    AForm->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    // A pixel size and not a point size, so the text keeps its proportion to controls placed at
    // fixed pixel positions.
    font.setPixelSize(11);
    AForm->setFont(font);
    // The C locale makes the form's controls use a decimal point whatever the system's regional
    // settings are.
    AForm->setLocale(QLocale::c());
}

// Tests the listed edits in order and stops at the first text that does not convert. The converted
// value is dropped; just the success of the conversion counts.
bool TNvx4HMICommon::CheckAllLabledEditsOfForm(QDialog*, std::initializer_list<const TQkLabeledEdit*> LabeledEditArray)
{
    double value = 0;
    // Null and disabled edits are passed over, so a control that is switched off cannot fail the
    // check, whatever text it holds.
    for (const TQkLabeledEdit* edit : LabeledEditArray)
        if (edit && edit->isEnabled() && !StrToFloatC(edit->text(), value))
            return false;
    return true;
}

void TNvx4HMICommon::DrawFontCharToBmp(TNvx4FontUsage AFontUsage, QImage& ABitmap, QChar AChar, const QPoint& Pt_LT,
                                       TGPColor AColor, float AScale, TRect& Bounds, bool bOnlyCalc)
{
    QPainter painter(&ABitmap);
    TPreviewSurface surface(painter);
    TGPRectF bounds;
    const IGPGraphicsPath path =
        MusicFont_GetTextPath_AtPos_NoCached(AFontUsage, QString(AChar), TGPPointF(0, 0), rpLeftTop, bounds, false);
    const TGPPointF world = surface.ToWorld(Pt_LT);
    const IGPMatrix matrix = TGPMatrix::Create();
    // Appending makes the scale act first and the move second. With a scale of 2 and a target of
    // (5, 5) the point (1, 1) goes to (7, 7); in the other order the target itself would be
    // scaled.
    matrix->Scale(AScale, AScale, MatrixOrderAppend);
    matrix->Translate(world.X, world.Y, MatrixOrderAppend);
    bounds = TQkGDIPlusPath::GetNewBoundsAfterTransform(bounds, matrix);
    Bounds = surface.ToDevice(bounds);
    // Bounds is already filled here, both for a measuring run and for a character that has no
    // outline.
    if (bOnlyCalc || TQkGDIPlusPath::PathIsEmpty(path))
        return;
    TQkGDIPlusPath::PathTransform(path, matrix);
    // The frame goes below the glyph at about a quarter of full opacity (64 of 255), so the
    // character stays readable.
    TQkGDIPlusPath::PathStroke_Rectangle(surface.g, bounds, GPColor_SetAlpha(0xFF0000FFu, 64),
                                         TQkGDIPlusDrawing::HairPenWidth);
    TQkGDIPlusPath::PathFill(surface.g, path, AColor, true);
}

// ===========================================================================
// Building blocks

void HMI_DrawSymbolPlain(const IGPGraphics& g, TNvx4Symbol& ASymbol, float AScaleX, float AScaleY)
{
    // Has to live until Draw has returned; the colours meant for the score would otherwise fill
    // the background of a preview.
    const TBackColorsOffScope backColorsOff;
    ASymbol.Draw(g, AScaleX, AScaleY);
}

std::unique_ptr<TNvx4SymbolAttachBranch> HMI_CreateABCTextSymbol(const QString& AABCText, const QString& ALyricText,
                                                                 bool bForceSubStyle, float AScale, TGPColor AColor,
                                                                 TNvx4NoteSubStyle ASubStyle)
{
    // Blank text yields null and no empty symbol, so a caller that uses the result directly must
    // test it first.
    if (ABC_IsBlankText(AABCText))
        return nullptr;
    TrecNvx4SymbolAttachBranch record;
    record.Initialize(AABCText, ALyricText, ASubStyle, AScale);
    record.bForceUseSubStyle = bForceSubStyle;
    return CreateBranchSymbol(std::move(record), AColor);
}

bool HMI_DrawABCTextAtPoint(const IGPGraphics& g, const QString& AABCText, const QString& ALyricText,
                            bool bForceSubStyle, bool bOnlyCalc, TGPRectF& ABounds, TGPColor AColor,
                            const TGPPointF& APt, float AScale, TNvx4NoteSubStyle ASubStyle)
{
    // The final true puts the top-left corner of the bounds on APt. HMI_DrawABCTextAtOrigin passes
    // false and puts the symbol's origin there, so its bounds may reach above or left of the
    // point.
    return DrawABCTextAt(g, AABCText, ALyricText, bForceSubStyle, bOnlyCalc, ABounds, AColor, APt, AScale, ASubStyle,
                         true);
}

bool HMI_DrawABCTextAtOrigin(const IGPGraphics& g, const QString& AABCText, const QString& ALyricText,
                             bool bForceSubStyle, bool bOnlyCalc, TGPRectF& ABounds, TGPColor AColor,
                             const TGPPointF& APt, float AScale, TNvx4NoteSubStyle ASubStyle)
{
    return DrawABCTextAt(g, AABCText, ALyricText, bForceSubStyle, bOnlyCalc, ABounds, AColor, APt, AScale, ASubStyle,
                         false);
}

// ===========================================================================
// Images

void HMI_DrawSymbolToImage(QImage& AImage, TNvx4Symbol* ASymbol, bool bFit, float AFactor, bool bFrame)
{
    if (AImage.isNull())
        return;
    // Whitened before the symbol is tested, so a null symbol leaves a blank image and not the
    // previous preview.
    AImage.fill(Qt::white);
    if (!ASymbol)
        return;
    DrawCenteredInImage(
        AImage, bFit, AFactor, bFrame, [&] { return ASymbol->GetBounds(); },
        [&](const TPreviewSurface& s, const TGPPointF& AOffset) {
            // The position is not put back: the caller's symbol stays where this drawing placed
            // it.
            ASymbol->SetPos(AOffset);
            HMI_DrawSymbolPlain(s.g, *ASymbol, 1, 1);
        });
}

// Draws over what the bitmap already holds, so a caller can prepare a background;
// HMI_DrawABCTextToImage is the variant that whitens first.
void HMI_DrawABCTextToBitmap(QImage& ABitmap, const QString& AABCText, const QString& ALyricText, float AScale,
                             bool bLeftAligned, TNvx4NoteSubStyle ASubStyle, bool bForceSubStyle)
{
    if (ABitmap.isNull())
        return;
    QPainter painter(&ABitmap);
    TRect bounds;
    // Left-aligned text starts 5 pixels from the edge and is centred in height; otherwise it is
    // centred both ways.
    if (bLeftAligned)
        HMI_DrawABCTextToCanvas_VertCenter(AABCText, ALyricText, bForceSubStyle, false, bounds, HMIColor_Symbol,
                                           QPoint(5, ABitmap.height() / 2), painter, AScale, ASubStyle);
    else
        HMI_DrawABCTextToCanvas_Center(AABCText, ALyricText, bForceSubStyle, false, bounds, HMIColor_Symbol,
                                       QPoint(ABitmap.width() / 2, ABitmap.height() / 2), painter, AScale, ASubStyle);
}

void HMI_DrawABCTextToImage(QImage& AImage, const QString& AABCText, const QString& ALyricText, float AScale,
                            bool bLeftAligned, TNvx4NoteSubStyle ASubStyle, bool bForceSubStyle)
{
    AImage.fill(Qt::white);
    HMI_DrawABCTextToBitmap(AImage, AABCText, ALyricText, AScale, bLeftAligned, ASubStyle, bForceSubStyle);
}

void HMI_DrawABCTextToImage_Fit(QImage& AImage, const QString& AABCText, const QString& ALyricText,
                                TNvx4NoteSubStyle ASubStyle, bool bForceSubStyle)
{
    if (AImage.isNull())
        return;
    AImage.fill(Qt::white);
    TRect bounds;
    {
        // Measures the text in pixels at scale 1. The painter must end with this block, because Qt
        // allows one active painter on an image and HMI_DrawABCTextToBitmap opens its own.
        QPainter painter(&AImage);
        if (!HMI_DrawABCTextToCanvas(AABCText, ALyricText, bForceSubStyle, true, bounds, HMIColor_Symbol,
                                     QPoint(0, 0), painter, 1.0f, ASubStyle) ||
            bounds.Width() <= 0 || bounds.Height() <= 0)
            return;
    }
    // The 0.9 leaves a margin. Text of 100 by 50 pixels in an image of 200 by 60 gives 0.9 *
    // min(2, 1.2) = 1.08, limited by the height.
    const float scale = 0.9f * std::min(static_cast<float>(AImage.width()) / static_cast<float>(bounds.Width()),
                                        static_cast<float>(AImage.height()) / static_cast<float>(bounds.Height()));
    HMI_DrawABCTextToBitmap(AImage, AABCText, ALyricText, scale, false, ASubStyle, bForceSubStyle);
}

void HMI_DrawBranchRecordToBitmap(QImage& ABitmap, const TrecNvx4SymbolAttachBranch& ARecord, bool bLeftAligned)
{
    if (ABitmap.isNull())
        return;
    QPainter painter(&ABitmap);
    TRect bounds;
    // Unlike the text variant this one starts at x 0, without a margin on the left.
    if (bLeftAligned)
        HMI_DrawBranchRecordToCanvas_VertCenter(ARecord, painter, QPoint(0, ABitmap.height() / 2), false, bounds,
                                                HMIColor_Symbol);
    else
        HMI_DrawBranchRecordToCanvas_Center(ARecord, painter, QPoint(ABitmap.width() / 2, ABitmap.height() / 2),
                                            false, bounds, HMIColor_Symbol);
}

void HMI_DrawBranchRecordToImage(QImage& AImage, const TrecNvx4SymbolAttachBranch& ARecord, bool bLeftAligned)
{
    AImage.fill(Qt::white);
    HMI_DrawBranchRecordToBitmap(AImage, ARecord, bLeftAligned);
}

void HMI_FillPathToImage(QImage& AImage, const IGPGraphicsPath& APath, const TGPRectF& APathBounds, float AFactor,
                         TGPColor AColor, bool bFrame, bool bFit)
{
    if (AImage.isNull())
        return;
    AImage.fill(Qt::white);
    if (TQkGDIPlusPath::PathIsEmpty(APath))
        return;
    DrawCenteredInImage(
        AImage, bFit, AFactor, bFrame, [&] { return APathBounds; },
        [&](const TPreviewSurface& s, const TGPPointF& AOffset) {
            // PathTranslate changes a path in place, so a clone is moved and the caller's path
            // stays where it was.
            const IGPGraphicsPath path = APath->Clone();
            TQkGDIPlusPath::PathTranslate(path, AOffset);
            TQkGDIPlusPath::PathFill(s.g, path, AColor, true);
        });
}

void HMI_DrawTitleItemToImage(QImage& AImage, TNvx4SectionTitleItemType AItemType, const QString& AText,
                              float AFactor, TGPColor AColor, bool bFrame, bool bFit)
{
    if (AImage.isNull())
        return;
    AImage.fill(Qt::white);
    if (ABC_IsBlankText(AText))
        return;
    IGPGraphicsPath path;
    TGPRectF bounds;
    {
        // Nothing is painted in this block: the surface is there to be the drawing target while
        // the path is built and measured. The block ends the painter before HMI_FillPathToImage
        // opens another on the same image.
        QPainter painter(&AImage);
        const TPreviewSurface measuring(painter);
        TitleBlock_CreatePath_Item(AItemType, AText, TGPPointF(0, 0), path, false, bounds);
    }
    HMI_FillPathToImage(AImage, path, bounds, AFactor, AColor, bFrame, bFit);
}

// Draws a sample text and an extra symbol placed relative to one of its basic symbols, both moved
// by one shift that centres their united bounds in the image.
void HMI_DrawABCTextWithAnchorToImage_Center(QImage& AImage, const QString& ASampleABCText, int32_t ABasicIndex,
                                             TNvx4Symbol* AExtraSymbol, const TGPPointF& AOffsetCoef, float AZoomX,
                                             float AZoomY)
{
    if (AImage.isNull())
        return;
    AImage.fill(Qt::white);
    QPainter painter(&AImage);
    TPreviewSurface surface(painter);
    const auto sample = HMI_CreateABCTextSymbol(ASampleABCText, QString(), false, 1.0f, HMIColor_Symbol, nssNormal);
    if (!sample)
        return;
    TGPRectF united = sample->GetBounds();
    // Taken before the sample is moved. The shift computed below is added to both symbols, so the
    // distance between them stays as it is here.
    const TGPPointF extraPos = sample->GetBasicSymbolRefPt(ABasicIndex) + DigitSizeCoefToPoint(AOffsetCoef);
    // The extra symbol's bounds are scaled about its own position, in step with the zoom factors
    // it is drawn with below; unscaled bounds would put the pair off centre.
    if (AExtraSymbol)
        united = TGPRectF::Union(united, TQkGDIPlusTransform::Rect_ScaleAt(
                                             RectF_OffsetByPoint(AExtraSymbol->GetBounds(), extraPos), extraPos,
                                             AZoomX, AZoomY));
    const TRect measured = surface.ToDevice(united);
    // Subtracting Left and Top allows for bounds that do not start at zero. In an image 200 wide,
    // bounds 100 wide with Left at -10 give an offset of 50 + 10 = 60, so they begin at pixel 50.
    const QPoint offset((AImage.width() - measured.Width()) / 2 - measured.Left,
                        (AImage.height() - measured.Height()) / 2 - measured.Top);
    // The difference of two converted points turns a pixel distance into millimetres, free of any
    // origin the transform may have.
    const TGPPointF shift = surface.ToWorld(offset) - surface.ToWorld(QPoint(0, 0));
    sample->SetPos(shift);
    HMI_DrawSymbolPlain(surface.g, *sample, 1, 1);
    if (!AExtraSymbol)
        return;
    const TGPColor color = AExtraSymbol->GetColor();
    AExtraSymbol->SetColor(HMIColor_Symbol);
    AExtraSymbol->SetPos(extraPos + shift);
    HMI_DrawSymbolPlain(surface.g, *AExtraSymbol, AZoomX, AZoomY);
    // The caller's symbol gets its own colour back, while the position set for this drawing
    // remains.
    AExtraSymbol->SetColor(color);
}

// ===========================================================================
// Canvases and bitmaps

bool HMI_DrawABCTextToCanvas(const QString& AABCText, const QString& ALyricText, bool bForceSubStyle, bool bOnlyCalc,
                             TRect& ABounds, TGPColor AColor, const QPoint& APt, QPainter& ACanvas, float AScale,
                             TNvx4NoteSubStyle ASubStyle)
{
    return DrawABCTextOnCanvas(AABCText, ALyricText, bForceSubStyle, bOnlyCalc, ABounds, AColor, APt, ACanvas, AScale,
                               ASubStyle, TPlace::TopLeft);
}

bool HMI_DrawABCTextToCanvas_Center(const QString& AABCText, const QString& ALyricText, bool bForceSubStyle,
                                    bool bOnlyCalc, TRect& ABounds, TGPColor AColor, const QPoint& APt,
                                    QPainter& ACanvas, float AScale, TNvx4NoteSubStyle ASubStyle)
{
    return DrawABCTextOnCanvas(AABCText, ALyricText, bForceSubStyle, bOnlyCalc, ABounds, AColor, APt, ACanvas, AScale,
                               ASubStyle, TPlace::Center);
}

bool HMI_DrawABCTextToCanvas_VertCenter(const QString& AABCText, const QString& ALyricText, bool bForceSubStyle,
                                        bool bOnlyCalc, TRect& ABounds, TGPColor AColor, const QPoint& APt,
                                        QPainter& ACanvas, float AScale, TNvx4NoteSubStyle ASubStyle)
{
    return DrawABCTextOnCanvas(AABCText, ALyricText, bForceSubStyle, bOnlyCalc, ABounds, AColor, APt, ACanvas, AScale,
                               ASubStyle, TPlace::VertCenter);
}

bool HMI_DrawBranchRecordToCanvas(const TrecNvx4SymbolAttachBranch& ARecord, QPainter& ACanvas, const QPoint& APt,
                                  bool bOnlyCalc, TRect& ABounds, TGPColor AColor)
{
    return DrawBranchRecordOnCanvas(ARecord, ACanvas, APt, bOnlyCalc, ABounds, AColor, TPlace::TopLeft);
}

bool HMI_DrawBranchRecordToCanvas_Center(const TrecNvx4SymbolAttachBranch& ARecord, QPainter& ACanvas,
                                         const QPoint& APt, bool bOnlyCalc, TRect& ABounds, TGPColor AColor)
{
    return DrawBranchRecordOnCanvas(ARecord, ACanvas, APt, bOnlyCalc, ABounds, AColor, TPlace::Center);
}

bool HMI_DrawBranchRecordToCanvas_VertCenter(const TrecNvx4SymbolAttachBranch& ARecord, QPainter& ACanvas,
                                             const QPoint& APt, bool bOnlyCalc, TRect& ABounds, TGPColor AColor)
{
    return DrawBranchRecordOnCanvas(ARecord, ACanvas, APt, bOnlyCalc, ABounds, AColor, TPlace::VertCenter);
}

// Centres the symbol in the bitmap at the given scale and lends it AColor for the one drawing. The
// bitmap is not cleared, and with bOnlyCalc the symbol stays untouched.
bool HMI_DrawSymbolToBitmap_Centered(QImage& ABitmap, TNvx4Symbol* ASymbol, TGPColor AColor, bool bOnlyCalc,
                                     TRect& ABounds, float AScale)
{
    ABounds = TRect();
    if (ABitmap.isNull() || !ASymbol)
        return false;
    QPainter painter(&ABitmap);
    TPreviewSurface surface(painter);
    surface.g->ScaleTransform(AScale, AScale);
    const TGPRectF bounds = ASymbol->GetBounds();
    // Measured after the scale is set, so the pixel size already contains AScale.
    const TRect measured = surface.ToDevice(bounds);
    // The symbol stands 2 pixels left of the exact middle: 40 pixels in a bitmap of 100, with Left
    // at 0, start at 28 and not at 30.
    const QPoint offset((ABitmap.width() - measured.Width()) / 2 - measured.Left - 2,
                        (ABitmap.height() - measured.Height()) / 2 - measured.Top);
    const TGPPointF pos = surface.ToWorld(offset) - surface.ToWorld(QPoint(0, 0));
    ABounds = surface.ToDevice(RectF_OffsetByPoint(bounds, pos));
    if (bOnlyCalc)
        return true;
    const TGPColor color = ASymbol->GetColor();
    ASymbol->SetColor(AColor);
    ASymbol->SetPos(pos);
    HMI_DrawSymbolPlain(surface.g, *ASymbol, 1, 1);
    // The colour was lent for the drawing and is put back; the position is not.
    ASymbol->SetColor(color);
    return true;
}

bool HMI_DrawFontTextToCanvas(QPainter& ACanvas, const IGPFont& AFont, const QString& AText, bool bOnlyCalc,
                              TRect& ABounds, TGPColor AColor, const QPoint& APt)
{
    ABounds = TRect();
    if (!AFont)
        return false;
    TPreviewSurface surface(ACanvas);
    const TGPPointF world = surface.ToWorld(APt);
    // Measured from the same top-left point the drawing below uses, so a measuring run and a
    // drawing run report the same bounds.
    ABounds = surface.ToDevice(TQkGDIPlusText::MeasureStringAtLT(surface.g, AText, AFont, world));
    if (!bOnlyCalc)
        TQkGDIPlusText::DrawStringAtLT(surface.g, AText, AFont, world, AColor);
    return true;
}

// ===========================================================================
// Placement previews

bool HMI_DrawAttachTextPreview(QPainter& ACanvas, const TrecNvx4SymbolAttachText& ARecord, bool bRelative,
                               bool bOnlyCalc, float AScale, bool bAuxLines, TRect& ABounds,
                               const std::vector<TNvx4Symbol*>& ANeighbours, TNvx4Symbol* AAnchor,
                               const TGPPointF& AOffsetCoef, const QPoint& APt)
{
    return DrawAttachPreview<TNvx4SymbolAttachText>(ACanvas, ARecord, bRelative, bOnlyCalc, AScale, bAuxLines,
                                                    ABounds, ANeighbours, AAnchor, AOffsetCoef, APt);
}

bool HMI_DrawAttachExtendPreview(QPainter& ACanvas, const TrecNvx4SymbolAttachExtend& ARecord, bool bRelative,
                                 bool bOnlyCalc, float AScale, bool bAuxLines, TRect& ABounds,
                                 const std::vector<TNvx4Symbol*>& ANeighbours, TNvx4Symbol* AAnchor,
                                 const TGPPointF& AOffsetCoef, const QPoint& APt)
{
    return DrawAttachPreview<TNvx4SymbolAttachExtend>(ACanvas, ARecord, bRelative, bOnlyCalc, AScale, bAuxLines,
                                                      ABounds, ANeighbours, AAnchor, AOffsetCoef, APt);
}

bool HMI_DrawLyricPreview(QPainter& ACanvas, const TrecNvx4SymbolLyric& ARecord, bool bOnlyCalc, float AScale,
                          bool bAuxLines, TRect& ABounds, TNvx4Symbol* AAnchor, const QPoint& APt)
{
    TPreviewSurface surface(ACanvas);
    surface.g->ScaleTransform(AScale, AScale);
    TNvx4SymbolLyric symbol(&ARecord);
    symbol.Update(true);
    TGPRectF bounds = symbol.GetBounds();
    // The underlines are added to the symbol as filled paths after its bounds were read, so the
    // bounds have to be widened by hand or the frame would cut them off.
    for (const TGPRectF& underline : TNvx4SymbolLyric::Underline_GetRectArray(&ARecord)) {
        const IGPGraphicsPath path = TGPGraphicsPath::Create();
        path->AddRectangle(underline);
        symbol.AddElement_FillPath(path);
        bounds = TGPRectF::Union(bounds, underline);
    }
    const TGPPointF center = surface.ToWorld(APt);
    ABounds = surface.ToDevice(RectF_OffsetByPoint(bounds, center));
    if (bOnlyCalc)
        return true;
    if (bAuxLines) {
        // The anchor is placed half a digit height above the lyric's point, as y grows downwards;
        // it is drawn before the cross and the frame, which stay visible over it.
        if (AAnchor)
            TGuideSymbolScope(*AAnchor).Draw(surface.g, center - TGPPointF(0, DigitHeightCoefToValue(0.5f)));
        TQkGDIPlusDrawing::DrawCrossDashedLine(surface.g, center, HMIColor_CrossLine);
        TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(surface.g, RectF_OffsetByPoint(bounds, center), HMIColor_Frame);
    }
    // No colour is set here, unlike in DrawAttachPreview, so the lyric is drawn in the colour it
    // was created with.
    symbol.SetPos(center);
    HMI_DrawSymbolPlain(surface.g, symbol, 1, 1);
    return true;
}

float HMI_GetPreviewScale()
{
    const float width = GetDocOptions().Param_MainDigit.GetWidth();
    // A wider main digit gives a smaller scale, so the notation keeps about the same size in
    // previews: a width of 2.4 gives 1 and a width of 4.8 gives 0.5. A width that is not positive
    // falls back to 1 and avoids the division.
    return width > 0 ? 3.0f * 0.8f / width : 1.0f;
}

QStringList HMI_LinesOf(std::span<const char16_t* const> ALines)
{
    QStringList lines;
    // Each entry must end with a null character, since fromUtf16 is given no length.
    for (const char16_t* line : ALines)
        lines << QString::fromUtf16(line);
    return lines;
}
