#pragma once
// What every dialog shares: the common set-up of a modal form, the numeric
// check of its labelled edits, pixels to millimetres, and the preview
// routines with which the dialogs draw symbols, score texts (as temporary
// voices), title items, paths, lyrics and texts into their preview images.
//
// Previews draw through the drawing layer in millimetres, black on white
// unless a colour is given, at 96 pixels per inch (the forms are laid out
// in pixels at 96 DPI). Each routine opens its own surface on the image or
// painter, makes it the current drawing target for the call, creates the
// symbols it needs and frees them before returning; it restores on every
// path the drawing target and the options it changes for one draw (the
// background colours of attachments and page symbols, the automatic beams).
// Placement by bounds measures first and then draws at the offset that puts
// the bounds where wanted, in whole pixels (halves dropped toward zero).
// A routine given an empty text, no symbol or empty bounds draws nothing.
// GUI thread only.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SectionTitle.h"
#include "Nvx4.ABC.SymbolLyricRecord.h"
#include "Nvx4.Basic.Types.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.AttachText.h"
#include "Nvx4.Symbol.Common.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <span>
#include <memory>
#include <vector>

class QDialog;
class QImage;
class QPainter;
class TQkLabeledEdit;

// The colours of the previews (ARGB).
constexpr TGPColor HMIColor_Symbol = 0xFF000000u;
constexpr TGPColor HMIColor_Frame = 0x60FF0000u;      // red, alpha 96
constexpr TGPColor HMIColor_CrossLine = 0x40808080u;  // grey, alpha 64
constexpr TGPColor HMIColor_Anchor = 0x80808080u;     // grey, alpha 128
constexpr TGPColor HMIColor_OffsetLine = 0x600000FFu; // blue, alpha 96

class TNvx4HMICommon {
public:
    TNvx4HMICommon() = delete;

    // The forms' pixels per inch.
    static constexpr float PixelsPerInch = 96.0f;

    // The set-up of every modal form: a dialog border, centred on the main
    // window when shown, the UI font "Tahoma" at 11 pixels (the CJK UI
    // font stands in for it), numbers in the C locale, and the form's keys
    // seen before its controls (the form base does that).
    static void GeneralSetupForCreatingModalForm(QDialog* AForm);
    // Whether every enabled edit holds a number ("." as decimal point);
    // stops at the first that does not. Disabled edits are skipped, whatever
    // they hold. AForm is not used.
    static bool CheckAllLabledEditsOfForm(QDialog* AForm, std::initializer_list<const TQkLabeledEdit*> LabeledEditArray);
    static float Pixel2mm(int32_t Length_Pixel) { return static_cast<float>(Length_Pixel) * 25.4f / PixelsPerInch; }
    // One character of a font usage's music font, its outline scaled by
    // AScale with its top-left at the pixel Pt_LT; Bounds its pixel
    // rectangle. Unless bOnlyCalc, a blue frame (alpha 64, 0.01 mm) round
    // the bounds and the character filled with AColor.
    static void DrawFontCharToBmp(TNvx4FontUsage AFontUsage, QImage& ABitmap, QChar AChar, const QPoint& Pt_LT,
                                  TGPColor AColor, float AScale, TRect& Bounds, bool bOnlyCalc);
};

// ---- Building blocks ----

// Draws the symbol at its position at the scale pair with the background
// colours of attachments and page symbols off for the draw.
void HMI_DrawSymbolPlain(const IGPGraphics& g, TNvx4Symbol& ASymbol, float AScaleX, float AScaleY);
// A temporary voice of the texts, in the sub style (forced only with
// bForceSubStyle) at AScale, coloured and updated; nullptr for a blank text.
std::unique_ptr<TNvx4SymbolAttachBranch> HMI_CreateABCTextSymbol(const QString& AABCText, const QString& ALyricText,
                                                                 bool bForceSubStyle, float AScale, TGPColor AColor,
                                                                 TNvx4NoteSubStyle ASubStyle);
// The temporary voice with its bounds' top-left on the world point APt;
// ABounds its world bounds there. Draws unless bOnlyCalc; false when no
// voice was made.
bool HMI_DrawABCTextAtPoint(const IGPGraphics& g, const QString& AABCText, const QString& ALyricText,
                            bool bForceSubStyle, bool bOnlyCalc, TGPRectF& ABounds, TGPColor AColor,
                            const TGPPointF& APt, float AScale, TNvx4NoteSubStyle ASubStyle);
// The same with the voice's origin on APt.
bool HMI_DrawABCTextAtOrigin(const IGPGraphics& g, const QString& AABCText, const QString& ALyricText,
                             bool bForceSubStyle, bool bOnlyCalc, TGPRectF& ABounds, TGPColor AColor,
                             const TGPPointF& APt, float AScale, TNvx4NoteSubStyle ASubStyle);

// ---- Images: cleared white, then drawn ----

// The symbol centred in the image, fitted (the smaller ratio of image to
// bounds times AFactor) when bFit, else at scale 1; with bFrame its bounds
// in a dashed red frame. The symbol keeps the position it was drawn at.
void HMI_DrawSymbolToImage(QImage& AImage, TNvx4Symbol* ASymbol, bool bFit, float AFactor, bool bFrame);
// A score text in black at AScale, centred, or with bLeftAligned from x 5
// and vertically centred.
void HMI_DrawABCTextToImage(QImage& AImage, const QString& AABCText, const QString& ALyricText, float AScale,
                            bool bLeftAligned, TNvx4NoteSubStyle ASubStyle, bool bForceSubStyle);
// A score text centred and fitted with the factor 0.9.
void HMI_DrawABCTextToImage_Fit(QImage& AImage, const QString& AABCText, const QString& ALyricText,
                                TNvx4NoteSubStyle ASubStyle, bool bForceSubStyle);
// A temporary-voice record centred, or with bLeftAligned from x 0.
void HMI_DrawBranchRecordToImage(QImage& AImage, const TrecNvx4SymbolAttachBranch& ARecord, bool bLeftAligned);
// One title-block item (nothing for a blank text), placed as a path.
void HMI_DrawTitleItemToImage(QImage& AImage, TNvx4SectionTitleItemType AItemType, const QString& AText,
                              float AFactor, TGPColor AColor, bool bFrame, bool bFit);
// A path (its bounds given) filled, placed as HMI_DrawSymbolToImage places a symbol.
void HMI_FillPathToImage(QImage& AImage, const IGPGraphicsPath& APath, const TGPRectF& APathBounds, float AFactor,
                         TGPColor AColor, bool bFrame, bool bFit);
// A sample score text with its origin at the image's centre line and one
// extra symbol at the reference point of the sample's basic symbol
// ABasicIndex plus AOffsetCoef digit sizes, drawn at the zoom pair; the
// union of both centred in the image.
void HMI_DrawABCTextWithAnchorToImage_Center(QImage& AImage, const QString& ASampleABCText, int32_t ABasicIndex,
                                             TNvx4Symbol* AExtraSymbol, const TGPPointF& AOffsetCoef, float AZoomX,
                                             float AZoomY);

// ---- Canvases (painters) and bitmaps: drawn over what is there ----

// A score text with its bounds' top-left at the pixel APt (_Center: centred
// on it; _VertCenter: left edge on it, vertically centred); ABounds its
// pixel rectangle; false when no voice was made.
bool HMI_DrawABCTextToCanvas(const QString& AABCText, const QString& ALyricText, bool bForceSubStyle, bool bOnlyCalc,
                             TRect& ABounds, TGPColor AColor, const QPoint& APt, QPainter& ACanvas, float AScale,
                             TNvx4NoteSubStyle ASubStyle);
bool HMI_DrawABCTextToCanvas_Center(const QString& AABCText, const QString& ALyricText, bool bForceSubStyle,
                                    bool bOnlyCalc, TRect& ABounds, TGPColor AColor, const QPoint& APt,
                                    QPainter& ACanvas, float AScale, TNvx4NoteSubStyle ASubStyle);
bool HMI_DrawABCTextToCanvas_VertCenter(const QString& AABCText, const QString& ALyricText, bool bForceSubStyle,
                                        bool bOnlyCalc, TRect& ABounds, TGPColor AColor, const QPoint& APt,
                                        QPainter& ACanvas, float AScale, TNvx4NoteSubStyle ASubStyle);
// The same for a temporary-voice record.
bool HMI_DrawBranchRecordToCanvas(const TrecNvx4SymbolAttachBranch& ARecord, QPainter& ACanvas, const QPoint& APt,
                                  bool bOnlyCalc, TRect& ABounds, TGPColor AColor);
bool HMI_DrawBranchRecordToCanvas_Center(const TrecNvx4SymbolAttachBranch& ARecord, QPainter& ACanvas,
                                         const QPoint& APt, bool bOnlyCalc, TRect& ABounds, TGPColor AColor);
bool HMI_DrawBranchRecordToCanvas_VertCenter(const TrecNvx4SymbolAttachBranch& ARecord, QPainter& ACanvas,
                                             const QPoint& APt, bool bOnlyCalc, TRect& ABounds, TGPColor AColor);
// HMI_DrawABCTextToImage and HMI_DrawBranchRecordToImage without clearing.
void HMI_DrawABCTextToBitmap(QImage& ABitmap, const QString& AABCText, const QString& ALyricText, float AScale,
                             bool bLeftAligned, TNvx4NoteSubStyle ASubStyle, bool bForceSubStyle);
void HMI_DrawBranchRecordToBitmap(QImage& ABitmap, const TrecNvx4SymbolAttachBranch& ARecord, bool bLeftAligned);
// The symbol centred in the bitmap, 2 pixels left of centre, in AColor at AScale.
bool HMI_DrawSymbolToBitmap_Centered(QImage& ABitmap, TNvx4Symbol* ASymbol, TGPColor AColor, bool bOnlyCalc,
                                     TRect& ABounds, float AScale);
// A text in a font with its layout box's top-left at the pixel APt.
bool HMI_DrawFontTextToCanvas(QPainter& ACanvas, const IGPFont& AFont, const QString& AText, bool bOnlyCalc,
                              TRect& ABounds, TGPColor AColor, const QPoint& APt);

// ---- Placement previews with auxiliary lines ----

// A special text (or extended symbol) at the pixel APt (its centre C) at
// AScale: with bRelative at C plus AOffsetCoef digit sizes, else at C. With
// bAuxLines also the guides: with bRelative a grey dashed cross through C,
// the anchor and its neighbours in grey there and a blue line to the
// symbol; without, a grey cross through the symbol; then a red frame round
// it. ABounds its pixel rectangle; false when no symbol was made.
bool HMI_DrawAttachTextPreview(QPainter& ACanvas, const TrecNvx4SymbolAttachText& ARecord, bool bRelative,
                               bool bOnlyCalc, float AScale, bool bAuxLines, TRect& ABounds,
                               const std::vector<TNvx4Symbol*>& ANeighbours, TNvx4Symbol* AAnchor,
                               const TGPPointF& AOffsetCoef, const QPoint& APt);
bool HMI_DrawAttachExtendPreview(QPainter& ACanvas, const TrecNvx4SymbolAttachExtend& ARecord, bool bRelative,
                                 bool bOnlyCalc, float AScale, bool bAuxLines, TRect& ABounds,
                                 const std::vector<TNvx4Symbol*>& ANeighbours, TNvx4Symbol* AAnchor,
                                 const TGPPointF& AOffsetCoef, const QPoint& APt);
// A lyric syllable with its underlines at C; with bAuxLines the anchor note
// half a digit height above C, a grey cross through C and a red frame.
bool HMI_DrawLyricPreview(QPainter& ACanvas, const TrecNvx4SymbolLyric& ARecord, bool bOnlyCalc, float AScale,
                          bool bAuxLines, TRect& ABounds, TNvx4Symbol* AAnchor, const QPoint& APt);

// The scale of note previews: the default digit width (3.0 x 0.8) over the
// document's main digit width, so that previews show digits at their
// default size.
float HMI_GetPreviewScale();

// The texts of a table of lines (help texts, tips), one QString each.
QStringList HMI_LinesOf(std::span<const char16_t* const> ALines);
