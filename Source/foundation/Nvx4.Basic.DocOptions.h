#pragma once
// The document options: the layout and drawing parameters of one score
// (paper and margins, note digits, size coefficients of accidentals, dots,
// grace and chord notes, horizontal and vertical spacing, fitting, arcs,
// accompaniment, drum characters, lyrics, the 3/8 meter rule), held in one
// global record. Before every compile it is reset to its defaults, the
// document's options section overwrites it and the note styles are rebuilt.
//
// With them the small services that go along: the current drawing target
// that path builders measure against, conversions between millimetres and
// multiples of the normal digit size, the font operations by usage that
// forward to the music font, the length of a tuplet note, the horizontal
// spacing presets and the template files.
//
// Lengths are millimetres on the page. A field ending in "Coef" is a
// multiple of the normal digit size: X of its width, Y of its height.

#include "MyUtils.GDIPlus.FontEngine.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.Types.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

enum TNvx4PaperSize : uint8_t { psA4, psA3, psB5, psOther };

enum TNvx4ChordRightDurationStyle : uint8_t {
    crdsLineNoCommon_DotNoCommon,
    crdsLineCommonMiddle_DotNoCommon,
    crdsLineCommonBottom_DotNoCommon,
    crdsLineNoCommon_DotCommonMiddle,
    crdsLineCommonMiddle_DotCommonMiddle,
    crdsLineCommonBottom_DotCommonMiddle,
    crdsLineNoCommon_DotCommonBottom,
    crdsLineCommonMiddle_DotCommonBottom,
    crdsLineCommonBottom_DotCommonBottom
};

enum TNvx4HorzSpacingFavorites : uint8_t {
    hsfVeryNarrow,
    hsfNarrow,
    hsfNormal,
    hsfWidely,
    hsfVeryWidely,
    hsfLinear,
    hsfSameGap
};

enum TNvx4SymbolArcShape : uint8_t { assEllipseFill, assEllipseStroke, assFlatFill, assFlatStroke };

// When an ellipse arc is drawn flat instead (a wrapped arc always is).
enum TNvx4CaseForArcConvertToFlat : uint8_t {
    cfactfNever,
    cfactfWrap,
    cfactfWrapOrOverMeasure,
    cfactfWrapOrOverLength,
    cfactfWrapOrOverMeasureAndOverLength,
    cfactfWrapOrOverMeasureOrOverLength,
    cfactfWrapOrOutter,
    cfactfWrapOrOutterOrOverMeasure,
    cfactfWrapOrOutterOrOverMeasureOrOrOverLength,
    cfactfWrapOrOutterAndOverLength
};

enum TNvx4LyricCompressType : uint8_t { lctNormal, lctCompressX, lctCompressY };

// ---------------------------------------------------------------------------
// Parameter records (each constructed at its defaults)
// ---------------------------------------------------------------------------

struct TrecNvx4DocOptionsParam_Paper {
    float Width, Height, MarginLeft, MarginRight, MarginTop, MarginBottom;

    TrecNvx4DocOptionsParam_Paper() { SetToDefault(); }
    // A4 portrait, margins 20.
    void SetToDefault();
    void Initialize(float AWidth, float AHeight, float AMarginLeft, float AMarginRight, float AMarginTop,
                    float AMarginBottom);
    void InitializeForImportMidi_Normal();
    void InitializeForImportMidi_LargeHorz();
    void InitializeForImportMidi_LargeVert();
    // Every field and the layout width and height greater than 0.
    bool Check() const;
    TGPSizeF GetSize() const { return {Width, Height}; }
    TGPRectF GetPaperRect() const { return {0, 0, Width, Height}; }
    TGPPointF GetPaperCenterPt() const { return {Width / 2, Height / 2}; }
    float GetLayoutLeft() const { return MarginLeft; }
    float GetLayoutTop() const { return MarginTop; }
    float GetLayoutRight() const { return Width - MarginRight; }
    float GetLayoutBottom() const { return Height - MarginBottom; }
    float GetLayoutWidth() const { return GetLayoutRight() - GetLayoutLeft(); }
    float GetLayoutHeight() const { return GetLayoutBottom() - GetLayoutTop(); }
    TGPRectF GetLayoutRect() const { return {GetLayoutLeft(), GetLayoutTop(), GetLayoutWidth(), GetLayoutHeight()}; }
    TGPPointF GetLayoutCenter() const;
    int32_t AutoCalc_MeasureCountPerLine() const;
    // A4, B5 and A3 in either orientation within 0.01 mm, else psOther.
    void GetPaperSizeAndOrientation(TNvx4PaperSize& PaperSize, bool& bOrientationIsLandscape) const;
    // Exact comparisons with the defaults.
    bool IsDefault_All() const;
    bool IsDefault_AfterHeight() const;
    bool IsDefault_Width() const;
    bool IsDefault_Height() const;
    bool IsDefault_MarginLeft() const;
    bool IsDefault_MarginRight() const;
    bool IsDefault_MarginTop() const;
    bool IsDefault_MarginBottom() const;
};

struct TrecNvx4DocOptionsParam_Digit {
    TNvx4DigitFace Face;
    float Height;
    float WHRatio;

    TrecNvx4DocOptionsParam_Digit() { SetToDefault(); }
    void SetToDefault();
    float GetWidth() const { return Height * WHRatio; }
    // The hand-written script digits.
    bool IsScript() const { return Face == dfFace3; }
};

// The advance width of a note as a multiple of the digit width, by duration.
struct TrecNvx4DocOptionsParam_HorzSpacing_AWCoef {
    static constexpr int TableCount = 8;
    // The durations of the table entries: sd16th .. sd1th.
    static constexpr std::array<float, TableCount> TableDVs = {0.25f, 0.5f, 0.75f, 1, 1.5f, 2, 3, 4};

    bool bUseAWCoefTable;
    TNvx4Duration RefDuration;
    float RefAWCoef;
    float PowerFactor;
    std::array<float, TableCount> AWCoefTable;

    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef() { SetToDefault(); }
    void SetToDefault();
    float GetAWCoef(float ADV) const;
    float GetAWCoef_FromParams(float ADV) const;
    float GetAWCoef_FromTable(float ADV) const;
    void AutoUpdateAWCoefTable();
    // Every entry at least 1 and none smaller than the one before.
    bool CheckAWCoefTable() const;
    bool IsFullLinear() const;
    // Widens by ZoomFactor (narrows when bNarrow); a factor <= 0 changes nothing.
    void AdjustScale(bool bNarrow, float ZoomFactor);
    void AdjustForParam(float ZoomFactor);
    void AdjustForTable(float ZoomFactor);
};

// Least gaps in digit widths.
struct TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef {
    float Note_Note;
    float Note_Note_FullBeat;
    float Note_Note_NonFullBeat_To4th;
    float Note_Barline;
    float Note_Other;
    bool bNoteBarlineGapIsFixed;
    bool bCompactGraceAndAccidentalGapX;
    bool bCompactAccompMarkerGapX;

    TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef() { SetToDefault(); }
    void SetToDefault();
    void Scale(float AFactor);
    // A factor <= 0 changes nothing.
    void AdjustScale(bool bNarrow, float ZoomFactor);
};

// Vertical gaps in digit heights.
struct TrecNvx4DocOptionsParam_VertSpacing {
    float GapCoef_TitleBlock_Score;
    float GapCoef_Score_Lyric;
    float GapCoef_Lyric_Lyric;
    float GapCoef_Lyric_Score;

    TrecNvx4DocOptionsParam_VertSpacing() { SetToDefault(); }
    void SetToDefault();
    void SetToCompactStyle();
};

struct TrecNvx4DocOptionsParam_FitFactor {
    float MaxFactorForFitWidth;
    bool bFitWidthForLastLine;
    float MaxFactorForFitHeight;
    bool bFitHeightForLastPage;

    TrecNvx4DocOptionsParam_FitFactor() { SetToDefault(); }
    void SetToDefault();
};

struct TrecNvx4DocOptionsParam_Arc {
    TNvx4SymbolArcShape DefaultShape;
    TNvx4CaseForArcConvertToFlat CaseForConvertToFlat;
    float MaxLengthForConvertToFlat;
    float GapCoefY_Arc_Underlay;
    float GapCoefY_Arcs;

    TrecNvx4DocOptionsParam_Arc() { SetToDefault(); }
    void SetToDefault();
    // The shape to draw an arc with: a flat default as it is; an ellipse
    // turns flat (keeping fill or stroke) when wrapped or as the case says.
    TNvx4SymbolArcShape GetArcShape(bool bWrap, bool bOverMeasure, bool bHasInnerArcs, bool bTuplet,
                                    float AArcLength_Full) const;
    // Singles within 0.01, enumerations exactly.
    bool IsDefault_All() const;
    bool IsDefault_After_DefaultShape() const;
    bool IsDefault_After_MaxLengthForConvertToFlat() const;
    bool IsDefault_DefaultShape() const;
    bool IsDefault_CaseForConvertToFlat() const;
    bool IsDefault_MaxLengthForConvertToFlat() const;
    bool IsDefault_GapCoefY_Arc_Underlay() const;
    bool IsDefault_GapCoefY_Arcs() const;
};

struct TrecNvx4DocOptionsParam_Accomp {
    TNvx4NoteSubStyle NoteSubStyle;
    bool bAccompMarkerBreakUnderline;

    TrecNvx4DocOptionsParam_Accomp() { SetToDefault(); }
    void SetToDefault();
};

struct TrecNvx4DocOptionsParam_Chord_NoteSpacing {
    bool bGapMode;
    float SpacingCoef_GapMode;
    float SpacingCoef_NonGapMode;

    TrecNvx4DocOptionsParam_Chord_NoteSpacing() { SetToDefault(); }
    void SetToDefault();
    // "False, 0.40, 1.70"
    QString ToABCText() const;
};

struct TrecNvx4DocOptionsParam_Chord {
    TNvx4NoteSubStyle NoteSubStyle;
    // With CommonRightDurationPosYCoef the stored form of the right-duration style.
    bool bUseCommonRightDuration;
    float CommonRightDurationPosYCoef;
    TrecNvx4DocOptionsParam_Chord_NoteSpacing NoteSpacing;
    bool bEnableSamePitch;

    TrecNvx4DocOptionsParam_Chord() { SetToDefault(); }
    void SetToDefault();
    TNvx4ChordRightDurationStyle GetChordRightDurationStyle() const;
    void SetChordRightDurationStyle(TNvx4ChordRightDurationStyle AStyle);
};

struct TrecNvx4DocOptionsParam_DrumPitchChar {
    TGPPointF ExternalFont_OffsetCoef;
    float ExternalFont_ScaleX;
    TGPPointF CoreFont_OffsetCoef;
    float CoreFont_Scale;

    TrecNvx4DocOptionsParam_DrumPitchChar() { SetToDefault(); }
    void SetToDefault();
};

struct TrecNvx4DocOptionsParam_Lyric {
    bool bCompressBiaoDian;
    float GapBetweenLyrics;
    float GapBetweenEnglishLyrics;
    TNvx4LyricCompressType CompressType;

    TrecNvx4DocOptionsParam_Lyric() { SetToDefault(); }
    void SetToDefault();
};

struct TrecNvx4DocOptionsParam_SpecialMeter {
    // In 3/8 the beat group is a dotted quarter.
    bool bUCDVIs4thDotForMeter38;

    TrecNvx4DocOptionsParam_SpecialMeter() { SetToDefault(); }
    void SetToDefault();
};

// ---------------------------------------------------------------------------
// The document options
// ---------------------------------------------------------------------------

struct TrecNvx4DocOptions {
    // Reserved: nothing sets or reads them.
    int32_t tttt = 0;
    int32_t tttt2 = 0;
    int32_t tttt3 = 0;
    bool bAutoBeam;
    // The drawing target pair; see DestGraphics_Set.
    IGPGraphics DestGraphics_Now;
    IGPGraphics DestGraphics_Old;
    TrecNvx4DocOptionsParam_DrumPitchChar Param_DrumPitchChar;
    TrecNvx4DocOptionsParam_Paper Param_Paper;
    TNvx4NoteMainStyle NoteMainStyle_Default;
    TNvx4NoteSubStyle NoteSubStyle_Default;
    TrecNvx4DocOptionsParam_Digit Param_MainDigit;
    bool bSubStyleSmallSizeIsItalic;
    float SubStyleSmallSizeScaleXY;
    float SubStyleChordScaleX;
    float SubStyleChordScaleY;
    float SubStyleGraceScaleXY;
    float Accidental_HeightCoef;
    float Accidental_WHRatio;
    TGPPointF Accidental_PosCoef;
    TGPPointF RightDot_DefaultPosCoef;
    bool RightDot_HorzPosAdjustable;
    float RightLine_SpacingCoef_Default;
    TGPPointF Grace_PosCoef;
    TrecNvx4DocOptionsParam_Chord Param_Chord;
    // Barline length above and below a line's vertical position, in digit heights.
    float BarlineHeightCoef_Top;
    float BarlineHeightCoef_Bottom;
    std::array<float, ArticulationCount> ArticulationScales;
    float ArticulationPosCoefY;
    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef Param_HorzSpacing_AW;
    TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef Param_HorzSpacing_Gap;
    TrecNvx4DocOptionsParam_FitFactor Param_FitFactor;
    bool HorzSpacing_IgnoreLockedAWCoef;
    TrecNvx4DocOptionsParam_Lyric Param_Lyric;
    TrecNvx4DocOptionsParam_VertSpacing Param_VertSpacing;
    bool bFirstLineLyricGapYIsRelToBaseline;
    float TitleBlock_HeightForLayout;
    TrecNvx4DocOptionsParam_Arc Param_Arc;
    TrecNvx4DocOptionsParam_Accomp Param_Accomp;
    TrecNvx4DocOptionsParam_SpecialMeter Param_SpecialMeter;
    // Vertical gaps of a volta bracket above barlines and above arcs.
    float FangZiGapCoefY_Barline;
    float FangZiGapCoefY_Arc;

    TrecNvx4DocOptions() { SetToDefault(); }
    // Leaves tttt..tttt3 and the drawing target pair as they are.
    void SetToDefault();
    void SetToDefault_ArticulationScales();
    // (Height x WHRatio, Height) of the main digit.
    TGPSizeF GetNormalStyleDigitSize() const;
    // The defaults' offsets as constants, X moved in by the compact-gap flag;
    // the stored position fields are not read.
    TGPPointF GetAccidentalPosCoef() const;
    TGPPointF GetGracePosCoef() const;
    // 1.0 for a value outside the enumeration.
    float GetArticulationScale(TNvx4Articulation AArticulation) const;
    TGPRectF GetLayoutRect() const { return Param_Paper.GetLayoutRect(); }
    float GetLayoutWidth() const { return Param_Paper.GetLayoutWidth(); }
    float GetLayoutHeight() const { return Param_Paper.GetLayoutHeight(); }
    // The layout rectangle narrowed on both sides by the title-block gap of
    // the application options.
    TGPRectF GetLayoutRectForTitleBlock() const;
    TGPRectF GetLayoutRectForTitleBlock_Preview() const;
    // The line spacing of the lyric font, as the music font caches it.
    float GetLyricTextLineSpacing() const;
    float GetLyricTextLineExtraSpacing() const;
    float GetLyricTextLineTotalSpacing() const;
    float GetLyricTextLineSpacingCoef() const;
};

// The document options of the current document (main thread only).
TrecNvx4DocOptions& GetDocOptions();

// Settings of the application options and of the per-run record that the
// options read; start-up installs their readers
// (Foundation_InstallOptionReaders). Without one the title-block gap is 0
// and the advance-width grid 0.25 digit widths. Each answers the reader it
// replaces.
using TNvx4SingleOptionReader = std::function<float()>;
TNvx4SingleOptionReader DocOptions_SetTitleBlockGapReader(TNvx4SingleOptionReader AReader);
TNvx4SingleOptionReader DocOptions_SetAWGridCoefReader(TNvx4SingleOptionReader AReader);
// What the document options answer to the units below them: the 3/8 meter
// rule (Meter_SetUCDVIs4thDotForMeter38Reader) and the placement of drum
// characters (TNvx4MusicFont::SetDrumCharPlacementProvider).
bool DocOptions_ReadUCDVIs4thDotForMeter38();
TrecNvx4DrumCharPlacement DocOptions_GetDrumCharPlacement();

// ---------------------------------------------------------------------------
// The drawing target
// ---------------------------------------------------------------------------

// Remembers the current target as the previous one and sets a new one.
void DestGraphics_Set(const IGPGraphics& g);
// Graphics_PrepareForDrawing at page scale 1, then DestGraphics_Set.
void DestGraphics_SetForDrawing(const IGPGraphics& g);
IGPGraphics DestGraphics_Get();
// Back to the previous target: one level only.
void DestGraphics_Restore();

// Sets a drawing target for the lifetime of the scope and puts back both
// targets it found, on every path out, however deeply scopes nest.
class TNvx4DestGraphicsScope {
public:
    explicit TNvx4DestGraphicsScope(const IGPGraphics& g, bool bPrepareForDrawing = false);
    ~TNvx4DestGraphicsScope();
    TNvx4DestGraphicsScope(const TNvx4DestGraphicsScope&) = delete;
    TNvx4DestGraphicsScope& operator=(const TNvx4DestGraphicsScope&) = delete;

private:
    IGPGraphics FSavedNow;
    IGPGraphics FSavedOld;
};

// ---------------------------------------------------------------------------
// Digit-size conversions (the normal digit of the global options)
// ---------------------------------------------------------------------------

TGPSizeF GetNormalDigitSize();
float DigitWidthCoefToValue(float ACoef);
float DigitHeightCoefToValue(float ACoef);
// 0 while the digit has no size.
float ValueToDigitWidthCoef(float AValue);
float ValueToDigitHeightCoef(float AValue);
TGPPointF DigitSizeCoefToPoint(const TGPPointF& ACoef);
TGPPointF PointToDigitSizeCoef(const TGPPointF& APoint);
float GetTenthDigitWidth();
float GetAWGridStep();

float Single_DigitWidthCoefToValue(float ACoef);
float Single_DigitHeightCoefToValue(float ACoef);
void Single_ValueToDigitHeightCoef(float& S);
TGPPointF PointF_DigitSizeCoefToPoint(const TGPPointF& P);

// ---------------------------------------------------------------------------
// Other services
// ---------------------------------------------------------------------------

// Containment with a tolerance of 2 device pixels of the drawing target (none
// without a target); the rectangle's edges count as inside.
bool PtInRect_Tolerance2Px(const TGPRectF& ARect, const TGPPointF& APt);
TGPColor GPColor_SetAlpha(TGPColor AColor, uint8_t AAlpha);
// Per channel (A x (255 - k) + B x k) div 255, opaque; k is held in 0..255.
TGPColor GPColor_Blend(TGPColor AColorA, TGPColor AColorB, int32_t k);

// The length in quarters of one note of an N-tuplet with AUnderlineCount
// underlines; 0 for a negative count, for N = 0 and for N >= 100.
float Tuplet_GetNoteDV(int32_t N, int32_t AUnderlineCount, const TrecNvx4Meter& AMeter);

void HorzSpacingFavorites_GetParams(TNvx4HorzSpacingFavorites AFavorite,
                                    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef& AAWParam,
                                    TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& AGapParam);
void HorzSpacingParams_Zoom(bool bNarrow, TrecNvx4DocOptionsParam_HorzSpacing_AWCoef& AAWParam,
                            TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& AGapParam, float AFactor);

// Templates: "<program folder>/template/<name>.@nvxabc".
inline constexpr char TemplateFileExt[] = ".@nvxabc";
QString Template_GetFolder();
QString Template_GetFileName(const QString& AName);
QStringList Template_GetFileList();
QStringList Template_GetNameList();
bool Template_DeleteByIndex(int32_t AIndex);

// ---------------------------------------------------------------------------
// Font operations by usage, forwarding to the music font
// ---------------------------------------------------------------------------


IGPFont MusicFont_GetFont(TNvx4FontUsage AUsage);
// A new window-system font equal to the usage's font.
std::optional<QFont> MusicFont_CreateGDIFont(TNvx4FontUsage AUsage);
// The usage's cached font record, or that of fuDefault when it has none.
const TrecNvx4CachedFontInfoItem* MusicFont_GetFontInfoPtr(TNvx4FontUsage AUsage);
IGPFontFamily MusicFont_GetFontFamily(TNvx4FontUsage AUsage);
float MusicFont_GetFontSize(TNvx4FontUsage AUsage);
void MusicFont_GetFontAndFamily(TNvx4FontUsage AUsage, IGPFont& AFont, IGPFontFamily& AFamily);
// Each setter also drops the usage's cached text paths.
void MusicFont_SetFont(TNvx4FontUsage AUsage, const QString& AFamilyName, TGPFontStyle AStyle, float ASize);
void MusicFont_SetFontInfo(TNvx4FontUsage AUsage, const TrecNvx4FontInfo& AFontInfo);
// Keeps family and style.
void MusicFont_SetFontSize(TNvx4FontUsage AUsage, float ASize);
// Every usage but fuCore from the default font table; errors are swallowed.
void MusicFont_SetDefaultFontInfos();
// Text paths measured on the current drawing target.
IGPGraphicsPath MusicFont_GetCachedTextPath_AtPos(TNvx4FontUsage AUsage, const QString& AText, const TGPPointF& APt,
                                                  TTextRectPos APtPos, TGPRectF& ABounds, bool bOnlyCalc);
IGPGraphicsPath MusicFont_GetTextPath_AtPos_NoCached(TNvx4FontUsage AUsage, const QString& AText,
                                                     const TGPPointF& APt, TTextRectPos APtPos, TGPRectF& ABounds,
                                                     bool bOnlyCalc);
IGPGraphicsPath MusicFont_GetCachedTextPath_AtLT(TNvx4FontUsage AUsage, const QString& AText, const TGPPointF& APt,
                                                 TGPRectF& ABounds, bool bOnlyCalc);
IGPGraphicsPath MusicFont_GetTextPath_AtPos_Scale(TNvx4FontUsage AUsage, const QString& AText, const TGPPointF& APt,
                                                  TTextRectPos APtPos, float AScaleX, float AScaleY,
                                                  TGPRectF& ABounds, bool bOnlyCalc);

// ---------------------------------------------------------------------------
// Display aids of the score view (kept in the per-run record)
// ---------------------------------------------------------------------------

struct TrecNvx4References_AuxInfo {
    bool BarNumber_bDraw;
    TGPPointF BarNumber_OffsetCoef;
    TGPColor BarNumber_Color_Normal;
    TGPColor BarNumber_Color_Warning;
    TGPColor BarNumber_Color_Irregular;
    bool LineNumber_bDraw;
    bool PageNumber_bDraw;
    TGPColor RulesCheckMarker_Color_ErrorFrame;
    bool bShowRulesCheckMarker;
    bool bShowGrid;
    bool PageMarginMarker_bDraw;
    bool bShowHidedSymbol;
    bool SymbolAttachIndicator_bDraw;
    bool AWCeofLockedMarker_bDraw;
    bool bShowReturn;
    bool LyricVerseStart_bShow;
    TGPColor LyricVerseStart_BackColor;
    bool AttachmentsSymbol_bShow;
    TGPColor AttachmentsSymbol_BackColor;
    bool PageSymbol_bShow;
    TGPColor PageSymbol_BackColor;

    TrecNvx4References_AuxInfo() { SetToDefault(); }
    void SetToDefault();
    // The thirteen Boolean fields: all on but the grid.
    void SetVisibleToDefault();
    void SetVisibleToAll();
    void SetVisibleToNone();
};
