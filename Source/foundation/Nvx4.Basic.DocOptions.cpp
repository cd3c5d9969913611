/*
 * Holds the engraving options of a numbered-notation score and turns them into the sizes, spacings
 * and shapes that drawing code asks for. One shared options object, reached through GetDocOptions,
 * carries the parameter groups and also the current drawing target. Coefficients are stored in
 * units of the main digit, so the conversion functions read that object's digit size at the moment
 * of the call. Two replaceable readers supply the title block gap and the grid step, and font
 * requests go on to the global music font.
 */
#include "Nvx4.Basic.DocOptions.h"

#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.MusicFont.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <utility>

namespace {

// Absolute tolerance handed to SameValueEps. It suits paper sizes and arc lengths as well as small
// coefficients, so a coefficient edited by less than this still reads as unchanged.
constexpr float OptionEps = 0.01f;

// The defaults of the offsets that GetAccidentalPosCoef and GetGracePosCoef
// answer whatever is stored.
const TGPPointF AccidentalPosCoef_Default(-0.6f, -0.8f);
const TGPPointF GracePosCoef_Default(0.1f, 0);

// One standard paper: width x height in portrait.
struct TPaperRow {
    TNvx4PaperSize Size;
    float Width;
    float Height;
};
// Rows are stored in portrait only; GetPaperSizeAndOrientation finds landscape by swapping the two
// sides of a row.
constexpr TPaperRow PaperRows[] = {{psA4, 210, 297}, {psB5, 176, 250}, {psA3, 297, 420}};

bool SameSize(float AWidth, float AHeight, float BWidth, float BHeight)
{
    return SameValueEps(OptionEps, AWidth, BWidth) && SameValueEps(OptionEps, AHeight, BHeight);
}

// The code stored in CommonRightDurationPosYCoef for each style that does not
// use the common-right-duration flag.
struct TChordStyleCode {
    TNvx4ChordRightDurationStyle Style;
    float Y;
};
// In order of the codes: Y in [1, 2) reads as the second row, and so on.
constexpr TChordStyleCode ChordStyleCodes[] = {
    {crdsLineNoCommon_DotNoCommon, 0.5f},         {crdsLineCommonBottom_DotCommonBottom, 1.0f},
    {crdsLineCommonMiddle_DotNoCommon, 2.0f},     {crdsLineCommonBottom_DotNoCommon, 3.0f},
    {crdsLineNoCommon_DotCommonMiddle, 4.0f},     {crdsLineCommonBottom_DotCommonMiddle, 5.0f},
    {crdsLineNoCommon_DotCommonBottom, 6.0f},     {crdsLineCommonMiddle_DotCommonBottom, 7.0f},
    {crdsLineCommonMiddle_DotCommonMiddle, 8.0f},
};

// The function-local static is built on first use, so a reader can be installed at any time
// without depending on the order of global initialisation. It is returned by reference because the
// setter replaces it in place.
TNvx4SingleOptionReader& TitleBlockGapReader()
{
    static TNvx4SingleOptionReader reader;
    return reader;
}

TNvx4SingleOptionReader& AWGridCoefReader()
{
    static TNvx4SingleOptionReader reader;
    return reader;
}


// Turning flat keeps fill or stroke.
TNvx4SymbolArcShape FlatShapeOf(TNvx4SymbolArcShape AShape)
{
    return AShape == assEllipseStroke ? assFlatStroke : AShape == assEllipseFill ? assFlatFill : AShape;
}

// Decides the part of each case that does not concern wrapping; GetArcShape has already handled a
// wrapped arc before it asks. A case not listed here answers false, which leaves wrapping as the
// sole reason to turn flat.
bool ArcCaseConverts(TNvx4CaseForArcConvertToFlat ACase, bool bOuter, bool bOverMeasure, bool bOverLength)
{
    switch (ACase) {
    case cfactfWrapOrOverMeasure:
        return bOverMeasure;
    case cfactfWrapOrOverLength:
        return bOverLength;
    case cfactfWrapOrOverMeasureAndOverLength:
        return bOverMeasure && bOverLength;
    case cfactfWrapOrOverMeasureOrOverLength:
        return bOverMeasure || bOverLength;
    case cfactfWrapOrOutter:
        return bOuter;
    case cfactfWrapOrOutterOrOverMeasure:
        return bOuter || bOverMeasure;
    case cfactfWrapOrOutterOrOverMeasureOrOrOverLength:
        return bOuter || bOverMeasure || bOverLength;
    case cfactfWrapOrOutterAndOverLength:
        return bOuter && bOverLength;
    default:
        return false;
    }
}

// The base exponent of an N-tuplet: the largest b with 2^b <= N, up to 99 notes.
int32_t TupletBaseExponent(int32_t N)
{
    int32_t b = 0;
    // N = 5 stops at b = 2, because 4 <= 5 but 8 > 5. The cap of 6 is enough for 99, since 64 <=
    // 99 < 128, and N below 2 gives 0.
    while (b < 6 && (1 << (b + 1)) <= N)
        ++b;
    return b;
}

// These counts already divide a dotted beat evenly or keep their plain value, so Tuplet_GetNoteDV
// does not stretch them by 1.5 in a compound meter.
bool IsTupletExemptFromCompoundFactor(int32_t N) { return N == 3 || N == 6 || N == 12 || N == 24; }

// The one list of display flags behind the three visibility presets. A new flag has to be added
// here, or the presets will leave it as it was.
void SetVisible(TrecNvx4References_AuxInfo& A, bool AValue)
{
    for (bool* field : {&A.BarNumber_bDraw, &A.LineNumber_bDraw, &A.PageNumber_bDraw, &A.bShowRulesCheckMarker,
                        &A.bShowGrid, &A.PageMarginMarker_bDraw, &A.bShowHidedSymbol, &A.SymbolAttachIndicator_bDraw,
                        &A.AWCeofLockedMarker_bDraw, &A.bShowReturn, &A.LyricVerseStart_bShow,
                        &A.AttachmentsSymbol_bShow, &A.PageSymbol_bShow})
        *field = AValue;
}

} // namespace

// ===========================================================================
// Paper
// ===========================================================================

void TrecNvx4DocOptionsParam_Paper::SetToDefault() { Initialize(210, 297, 20, 20, 20, 20); }

// The margins come in the order left, right, top, bottom. Nothing is validated here; Check judges
// the result afterwards.
void TrecNvx4DocOptionsParam_Paper::Initialize(float AWidth, float AHeight, float AMarginLeft, float AMarginRight,
                                               float AMarginTop, float AMarginBottom)
{
    Width = AWidth;
    Height = AHeight;
    MarginLeft = AMarginLeft;
    MarginRight = AMarginRight;
    MarginTop = AMarginTop;
    MarginBottom = AMarginBottom;
}

void TrecNvx4DocOptionsParam_Paper::InitializeForImportMidi_Normal() { Initialize(210, 297, 20, 20, 20, 20); }
void TrecNvx4DocOptionsParam_Paper::InitializeForImportMidi_LargeHorz() { Initialize(1500, 297, 20, 20, 20, 20); }
void TrecNvx4DocOptionsParam_Paper::InitializeForImportMidi_LargeVert() { Initialize(210, 2000, 20, 20, 20, 20); }

// Every comparison is strict, so a margin of exactly 0 fails, and so does a page whose margins
// leave no room for the layout area.
bool TrecNvx4DocOptionsParam_Paper::Check() const
{
    return Width > 0 && Height > 0 && MarginLeft > 0 && MarginRight > 0 && MarginTop > 0 && MarginBottom > 0 &&
           GetLayoutWidth() > 0 && GetLayoutHeight() > 0;
}

TGPPointF TrecNvx4DocOptionsParam_Paper::GetLayoutCenter() const
{
    return {(GetLayoutLeft() + GetLayoutRight()) / 2, (GetLayoutTop() + GetLayoutBottom()) / 2};
}

// Allows 40 units of layout width per measure and drops the remainder: a width of 170 gives 4
// measures. A width below 40 gives 0, so a caller that divides by the result must handle that.
int32_t TrecNvx4DocOptionsParam_Paper::AutoCalc_MeasureCountPerLine() const
{
    return static_cast<int32_t>(Round(GetLayoutWidth()) / 40);
}

// Both outputs are written on every path. A page of 297 x 210 misses A4 in portrait but matches it
// with the sides swapped, so it is reported as psA4 in landscape.
void TrecNvx4DocOptionsParam_Paper::GetPaperSizeAndOrientation(TNvx4PaperSize& PaperSize,
                                                               bool& bOrientationIsLandscape) const
{
    for (const TPaperRow& row : PaperRows) {
        if (SameSize(Width, Height, row.Width, row.Height) || SameSize(Width, Height, row.Height, row.Width)) {
            PaperSize = row.Size;
            bOrientationIsLandscape = SameSize(Width, Height, row.Height, row.Width);
            return;
        }
    }
    PaperSize = psOther;
    // No standard size matched, so the longer side decides the orientation; a square page counts
    // as portrait.
    bOrientationIsLandscape = Width > Height;
}

bool TrecNvx4DocOptionsParam_Paper::IsDefault_All() const
{
    return IsDefault_Width() && IsDefault_Height() && IsDefault_AfterHeight();
}

// Covers the four margins, the fields that follow the height. It is separate from IsDefault_All so
// that they can be tested without the page size.
bool TrecNvx4DocOptionsParam_Paper::IsDefault_AfterHeight() const
{
    return IsDefault_MarginLeft() && IsDefault_MarginRight() && IsDefault_MarginTop() && IsDefault_MarginBottom();
}

// The paper tests compare with a freshly constructed object, so the constructor is the single
// source of the defaults. The comparison is exact, unlike the arc tests further down: a width of
// 210.001 already counts as changed.
bool TrecNvx4DocOptionsParam_Paper::IsDefault_Width() const { return Width == TrecNvx4DocOptionsParam_Paper().Width; }
bool TrecNvx4DocOptionsParam_Paper::IsDefault_Height() const { return Height == TrecNvx4DocOptionsParam_Paper().Height; }
bool TrecNvx4DocOptionsParam_Paper::IsDefault_MarginLeft() const
{
    return MarginLeft == TrecNvx4DocOptionsParam_Paper().MarginLeft;
}
bool TrecNvx4DocOptionsParam_Paper::IsDefault_MarginRight() const
{
    return MarginRight == TrecNvx4DocOptionsParam_Paper().MarginRight;
}
bool TrecNvx4DocOptionsParam_Paper::IsDefault_MarginTop() const
{
    return MarginTop == TrecNvx4DocOptionsParam_Paper().MarginTop;
}
bool TrecNvx4DocOptionsParam_Paper::IsDefault_MarginBottom() const
{
    return MarginBottom == TrecNvx4DocOptionsParam_Paper().MarginBottom;
}

// ===========================================================================
// Digit
// ===========================================================================

void TrecNvx4DocOptionsParam_Digit::SetToDefault()
{
    Face = dfFace0;
    Height = 3.0f;
    WHRatio = 0.8f;
}

// ===========================================================================
// Advance widths
// ===========================================================================

void TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::SetToDefault()
{
    bUseAWCoefTable = false;
    RefDuration = sd16th;
    RefAWCoef = 1.3f;
    PowerFactor = 0.6f;
    // Must come after the three parameters are set, because the table is computed from them. It is
    // filled even though it is switched off, so turning it on later starts from the same curve.
    AutoUpdateAWCoefTable();
}

float TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::GetAWCoef(float ADV) const
{
    return bUseAWCoefTable ? GetAWCoef_FromTable(ADV) : GetAWCoef_FromParams(ADV);
}

float TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::GetAWCoef_FromParams(float ADV) const
{
    // A reference without a length counts as a quarter: no division by zero.
    const float R = Duration_GetDV(RefDuration) > 0 ? Duration_GetDV(RefDuration) : 1.0f;
    // From the reference duration upwards the coefficient follows a power curve; below it, a
    // straight line runs from 1 at zero length to RefAWCoef. The two meet at c = 1. With the
    // defaults a quarter is c = 4 and gives 1.3 * 4^0.6, about 2.99, while a 32nd is c = 0.5 and
    // gives 1.15.
    const float c = ADV / R;
    const float value =
        ADV >= R ? RefAWCoef * static_cast<float>(std::pow(c, PowerFactor)) : (RefAWCoef - 1) * c + 1;
    // With a power below 1 the curve falls behind the duration for very long notes, so the
    // duration itself is the lower bound. With the defaults an ADV of 16 gives about 15.76 and is
    // raised to 16.
    return std::max(value, ADV);
}

float TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::GetAWCoef_FromTable(float ADV) const
{
    const auto& t = AWCoefTable;
    // Shorter than the first column: a line from 1 at zero length up to the first entry, which
    // joins the table without a jump.
    if (ADV < TableDVs[0])
        return 1 + ADV * (t[0] - 1) / TableDVs[0];
    // Past the last column the coefficient keeps growing, by the difference of the last two
    // entries for each unit of duration beyond that column.
    if (ADV > TableDVs[TableCount - 1])
        return t[TableCount - 1] + (t[TableCount - 1] - t[TableCount - 2]) * (ADV - TableDVs[TableCount - 1]);
    // The two tests above guarantee that ADV lies within the columns, so the search stops inside
    // the table and i - 1 is a valid index. This needs TableDVs to be in ascending order.
    int i = 1;
    while (TableDVs[i] < ADV)
        ++i;
    // k is the share of the way between the two neighbouring columns: 0 gives the left entry, 1
    // the right one, and 0.5 their mean.
    const float k = (ADV - TableDVs[i - 1]) / (TableDVs[i] - TableDVs[i - 1]);
    return t[i - 1] + k * (t[i] - t[i - 1]);
}

// Resamples the parameter curve at each table column and overwrites the entries there, including
// any that were set by hand.
void TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::AutoUpdateAWCoefTable()
{
    for (int i = 0; i < TableCount; ++i)
        AWCoefTable[i] = GetAWCoef_FromParams(TableDVs[i]);
}

// A usable table has no entry below 1 and never falls from one column to the next. Equal
// neighbours are allowed, which the hsfSameGap table relies on.
bool TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::CheckAWCoefTable() const
{
    for (int i = 0; i < TableCount; ++i)
        if (AWCoefTable[i] < 1 || (i > 0 && AWCoefTable[i] < AWCoefTable[i - 1]))
            return false;
    return true;
}

// With a power of 1 the curve above the reference duration becomes proportional to the duration.
bool TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::IsFullLinear() const
{
    return SameValueEps(OptionEps, PowerFactor, 1.0f);
}

// Narrowing by 2 is the same as widening by 0.5, hence the reciprocal. The representation in use
// is scaled and the other one keeps its values. A factor of zero or below is ignored, which also
// keeps the division valid.
void TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::AdjustScale(bool bNarrow, float ZoomFactor)
{
    if (ZoomFactor <= 0)
        return;
    const float Z = bNarrow ? 1 / ZoomFactor : ZoomFactor;
    if (bUseAWCoefTable)
        AdjustForTable(Z);
    else
        AdjustForParam(Z);
}

void TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::AdjustForParam(float ZoomFactor)
{
    if (ZoomFactor <= 0)
        return;
    // 1 is the neutral coefficient, so just the part above it is scaled: 1.3 widened by 1.5
    // becomes 1.45, not 1.95.
    RefAWCoef = (RefAWCoef - 1) * ZoomFactor + 1;
    // Moves a power between 0 and 1 towards 1 when widening and towards 0 when narrowing, without
    // leaving that range. With a factor of 1.5, 0.6 becomes about 0.66. The powers 0 and 1 stay as
    // they are.
    PowerFactor = static_cast<float>(std::pow(PowerFactor, std::pow(ZoomFactor, -0.5)));
}

// Scales each entry's part above 1. With a positive factor, entries stay at 1 or above and in
// order, so a table that passes CheckAWCoefTable still passes. AdjustScale has already rejected
// other factors.
void TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::AdjustForTable(float ZoomFactor)
{
    for (float& e : AWCoefTable)
        e = ZoomFactor * (e - 1) + 1;
}

// ===========================================================================
// Minimum gaps, vertical spacing, fitting
// ===========================================================================

void TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef::SetToDefault()
{
    // A gap of 0 stays 0 however the spacing is zoomed, because Scale multiplies.
    Note_Note = 0;
    Note_Note_FullBeat = 1.0f;
    Note_Note_NonFullBeat_To4th = 0.7f;
    Note_Barline = 1.0f;
    Note_Other = 0.5f;
    bNoteBarlineGapIsFixed = true;
    bCompactGraceAndAccidentalGapX = false;
    bCompactAccompMarkerGapX = false;
}

// Touches the five gap lengths and leaves the three switches alone. A new gap field has to join
// this list to follow the zoom.
void TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef::Scale(float AFactor)
{
    for (float* gap : {&Note_Note, &Note_Note_FullBeat, &Note_Note_NonFullBeat_To4th, &Note_Barline, &Note_Other})
        *gap *= AFactor;
}

// Uses the same meaning of bNarrow and the same guard against factors of zero or below as the
// advance-width version, so HorzSpacingParams_Zoom moves both in one direction.
void TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef::AdjustScale(bool bNarrow, float ZoomFactor)
{
    if (ZoomFactor > 0)
        Scale(bNarrow ? 1 / ZoomFactor : ZoomFactor);
}

void TrecNvx4DocOptionsParam_VertSpacing::SetToDefault()
{
    GapCoef_TitleBlock_Score = 1.0f;
    GapCoef_Score_Lyric = 0.3f;
    GapCoef_Lyric_Lyric = 0.2f;
    GapCoef_Lyric_Score = 2.0f;
}

// Writes the same four fields as SetToDefault, so either preset can follow the other without
// leaving old values behind.
void TrecNvx4DocOptionsParam_VertSpacing::SetToCompactStyle()
{
    GapCoef_TitleBlock_Score = 0.2f;
    GapCoef_Score_Lyric = 0.1f;
    GapCoef_Lyric_Lyric = 0.1f;
    GapCoef_Lyric_Score = 0.2f;
}

void TrecNvx4DocOptionsParam_FitFactor::SetToDefault()
{
    MaxFactorForFitWidth = 3.0f;
    bFitWidthForLastLine = true;
    MaxFactorForFitHeight = 2.0f;
    bFitHeightForLastPage = true;
}

// ===========================================================================
// Arcs
// ===========================================================================

void TrecNvx4DocOptionsParam_Arc::SetToDefault()
{
    DefaultShape = assEllipseFill;
    CaseForConvertToFlat = cfactfWrapOrOverMeasureAndOverLength;
    MaxLengthForConvertToFlat = 20.0f;
    GapCoefY_Arc_Underlay = 0.4f;
    GapCoefY_Arcs = 0.2f;
}

// Turns an elliptical arc flat when it wraps or when the chosen case applies. With the defaults an
// unwrapped arc must both cross a measure and be longer than 20: a length of 25 across a barline
// turns flat, 15 does not, and neither does exactly 20.
TNvx4SymbolArcShape TrecNvx4DocOptionsParam_Arc::GetArcShape(bool bWrap, bool bOverMeasure, bool bHasInnerArcs,
                                                             bool bTuplet, float AArcLength_Full) const
{
    // Shapes other than the two ellipses are final, so wrapping and length have no effect on them.
    if (DefaultShape != assEllipseFill && DefaultShape != assEllipseStroke)
        return DefaultShape;
    // An arc around others counts as outer, except when it belongs to a tuplet.
    const bool bOuter = bHasInnerArcs && !bTuplet;
    const bool bOverLength = AArcLength_Full > MaxLengthForConvertToFlat;
    if (bWrap || ArcCaseConverts(CaseForConvertToFlat, bOuter, bOverMeasure, bOverLength))
        return FlatShapeOf(DefaultShape);
    return DefaultShape;
}

bool TrecNvx4DocOptionsParam_Arc::IsDefault_All() const
{
    return IsDefault_DefaultShape() && IsDefault_After_DefaultShape();
}

bool TrecNvx4DocOptionsParam_Arc::IsDefault_After_DefaultShape() const
{
    return IsDefault_CaseForConvertToFlat() && IsDefault_MaxLengthForConvertToFlat() &&
           IsDefault_After_MaxLengthForConvertToFlat();
}

bool TrecNvx4DocOptionsParam_Arc::IsDefault_After_MaxLengthForConvertToFlat() const
{
    return IsDefault_GapCoefY_Arc_Underlay() && IsDefault_GapCoefY_Arcs();
}

bool TrecNvx4DocOptionsParam_Arc::IsDefault_DefaultShape() const
{
    return DefaultShape == TrecNvx4DocOptionsParam_Arc().DefaultShape;
}

bool TrecNvx4DocOptionsParam_Arc::IsDefault_CaseForConvertToFlat() const
{
    return CaseForConvertToFlat == TrecNvx4DocOptionsParam_Arc().CaseForConvertToFlat;
}

// Lengths and gaps are compared within OptionEps, so 20.005 still counts as the default of 20,
// while the shape and the case have to match exactly.
bool TrecNvx4DocOptionsParam_Arc::IsDefault_MaxLengthForConvertToFlat() const
{
    return SameValueEps(OptionEps, MaxLengthForConvertToFlat, TrecNvx4DocOptionsParam_Arc().MaxLengthForConvertToFlat);
}

bool TrecNvx4DocOptionsParam_Arc::IsDefault_GapCoefY_Arc_Underlay() const
{
    return SameValueEps(OptionEps, GapCoefY_Arc_Underlay, TrecNvx4DocOptionsParam_Arc().GapCoefY_Arc_Underlay);
}

bool TrecNvx4DocOptionsParam_Arc::IsDefault_GapCoefY_Arcs() const
{
    return SameValueEps(OptionEps, GapCoefY_Arcs, TrecNvx4DocOptionsParam_Arc().GapCoefY_Arcs);
}

// ===========================================================================
// Accompaniment, chords, drum characters, lyrics, meters
// ===========================================================================

void TrecNvx4DocOptionsParam_Accomp::SetToDefault()
{
    NoteSubStyle = nssNormal;
    bAccompMarkerBreakUnderline = false;
}

void TrecNvx4DocOptionsParam_Chord_NoteSpacing::SetToDefault()
{
    bGapMode = false;
    SpacingCoef_GapMode = 0.4f;
    SpacingCoef_NonGapMode = 1.7f;
}

// The text holds the mode, the coefficient for gap mode and the one for non-gap mode, in that
// order. Both coefficients are written whichever mode is active, rounded to two decimals, so the
// defaults end in 0.40, 1.70.
QString TrecNvx4DocOptionsParam_Chord_NoteSpacing::ToABCText() const
{
    return Format("%s, %.2f, %.2f", Boolean_ToABCText(bGapMode), SpacingCoef_GapMode, SpacingCoef_NonGapMode);
}

void TrecNvx4DocOptionsParam_Chord::SetToDefault()
{
    NoteSubStyle = nssZip;
    // The flag and the 0.5 below are the same pair that SetChordRightDurationStyle stores for
    // crdsLineCommonMiddle_DotCommonMiddle, so the default reads back as that style.
    bUseCommonRightDuration = true;
    CommonRightDurationPosYCoef = 0.5f;
    NoteSpacing.SetToDefault();
    bEnableSamePitch = false;
}

// Reads the style back from the flag and the code. With the flag off, 2.0 fails the tests for rows
// 0 and 1 and gives the third row. Negative codes fall into the first row, and codes from 8 up
// into the last.
TNvx4ChordRightDurationStyle TrecNvx4DocOptionsParam_Chord::GetChordRightDurationStyle() const
{
    if (bUseCommonRightDuration)
        return crdsLineCommonMiddle_DotCommonMiddle;
    // Row i covers the codes from i (row 0 from below) up to i + 1.
    const float Y = CommonRightDurationPosYCoef;
    const int count = static_cast<int>(std::size(ChordStyleCodes));
    for (int i = 0; i < count - 1; ++i)
        if (Y < static_cast<float>(i + 1))
            return ChordStyleCodes[i].Style;
    return ChordStyleCodes[count - 1].Style;
}

void TrecNvx4DocOptionsParam_Chord::SetChordRightDurationStyle(TNvx4ChordRightDurationStyle AStyle)
{
    // This style is expressed by the flag, so the code is reset to its default instead of taking
    // the 8.0 of the table.
    if (AStyle == crdsLineCommonMiddle_DotCommonMiddle) {
        bUseCommonRightDuration = true;
        CommonRightDurationPosYCoef = 0.5f;
        return;
    }
    bUseCommonRightDuration = false;
    // Stores a value that GetChordRightDurationStyle maps back to the same style. A style missing
    // from the table clears the flag but leaves the old code in place.
    for (const TChordStyleCode& code : ChordStyleCodes)
        if (code.Style == AStyle)
            CommonRightDurationPosYCoef = code.Y;
}

void TrecNvx4DocOptionsParam_DrumPitchChar::SetToDefault()
{
    ExternalFont_OffsetCoef = {0, -0.1f};
    ExternalFont_ScaleX = 1.0f;
    CoreFont_OffsetCoef = {0, 0};
    CoreFont_Scale = 1.0f;
}

void TrecNvx4DocOptionsParam_Lyric::SetToDefault()
{
    bCompressBiaoDian = true;
    GapBetweenLyrics = 0;
    GapBetweenEnglishLyrics = 1.0f;
    CompressType = lctNormal;
}

void TrecNvx4DocOptionsParam_SpecialMeter::SetToDefault() { bUCDVIs4thDotForMeter38 = true; }

// ===========================================================================
// The document options
// ===========================================================================

void TrecNvx4DocOptions::SetToDefault()
{
    // Resets the options group by group through their own defaults. The drawing target kept in the
    // same object is not touched, so a reset during drawing does not lose it.
    bAutoBeam = true;
    Param_DrumPitchChar.SetToDefault();
    Param_Paper.SetToDefault();
    NoteMainStyle_Default = 0;
    NoteSubStyle_Default = nssNormal;
    Param_MainDigit.SetToDefault();
    bSubStyleSmallSizeIsItalic = false;
    SubStyleSmallSizeScaleXY = 0.85f;
    SubStyleChordScaleX = 1.0f;
    SubStyleChordScaleY = 0.7f;
    SubStyleGraceScaleXY = 0.65f;
    Accidental_HeightCoef = 1.2f;
    Accidental_WHRatio = 0.35f;
    Accidental_PosCoef = AccidentalPosCoef_Default;
    RightDot_DefaultPosCoef = {0.9f, -0.4f};
    RightDot_HorzPosAdjustable = false;
    RightLine_SpacingCoef_Default = 1.0f;
    Grace_PosCoef = GracePosCoef_Default;
    Param_Chord.SetToDefault();
    BarlineHeightCoef_Top = 1.6f;
    BarlineHeightCoef_Bottom = 0.5f;
    SetToDefault_ArticulationScales();
    ArticulationPosCoefY = -0.3f;
    Param_HorzSpacing_AW.SetToDefault();
    Param_HorzSpacing_Gap.SetToDefault();
    Param_FitFactor.SetToDefault();
    HorzSpacing_IgnoreLockedAWCoef = true;
    Param_Lyric.SetToDefault();
    Param_VertSpacing.SetToDefault();
    bFirstLineLyricGapYIsRelToBaseline = false;
    TitleBlock_HeightForLayout = 0;
    Param_Arc.SetToDefault();
    Param_Accomp.SetToDefault();
    Param_SpecialMeter.SetToDefault();
    FangZiGapCoefY_Barline = 0.3f;
    FangZiGapCoefY_Arc = 0.5f;
}

void TrecNvx4DocOptions::SetToDefault_ArticulationScales() { ArticulationScales.fill(1.0f); }

TGPSizeF TrecNvx4DocOptions::GetNormalStyleDigitSize() const
{
    return {Param_MainDigit.GetWidth(), Param_MainDigit.Height};
}

// The compact switch moves just the X offset, from -0.6 to -0.5 here and from 0.1 to 0 in
// GetGracePosCoef; Y keeps its default in both.
TGPPointF TrecNvx4DocOptions::GetAccidentalPosCoef() const
{
    TGPPointF P = AccidentalPosCoef_Default;
    if (Param_HorzSpacing_Gap.bCompactGraceAndAccidentalGapX)
        P.X = -0.5f;
    return P;
}

TGPPointF TrecNvx4DocOptions::GetGracePosCoef() const
{
    TGPPointF P = GracePosCoef_Default;
    if (Param_HorzSpacing_Gap.bCompactGraceAndAccidentalGapX)
        P.X = 0;
    return P;
}

// Values from ArticulationCount up have no slot in the array and are drawn at their natural size.
float TrecNvx4DocOptions::GetArticulationScale(TNvx4Articulation AArticulation) const
{
    return AArticulation < ArticulationCount ? ArticulationScales[AArticulation] : 1.0f;
}

// Insets the layout rectangle by the gap on the left and right: with a gap of 5, a width of 170
// becomes 160. Top and height stay. Without an installed reader the gap is 0.
TGPRectF TrecNvx4DocOptions::GetLayoutRectForTitleBlock() const
{
    const TNvx4SingleOptionReader& reader = TitleBlockGapReader();
    const float gap = reader ? reader() : 0.0f;
    TGPRectF R = GetLayoutRect();
    R.X += gap;
    R.Width -= 2 * gap;
    return R;
}

// For the preview the block starts at the origin, takes the full layout width without the gap, and
// has no height of its own.
TGPRectF TrecNvx4DocOptions::GetLayoutRectForTitleBlock_Preview() const { return {0, 0, GetLayoutWidth(), 0}; }

// The extra gap is given in digit heights, so the defaults yield 0.2 * 3.0 = 0.6.
float TrecNvx4DocOptions::GetLyricTextLineExtraSpacing() const
{
    return Param_VertSpacing.GapCoef_Lyric_Lyric * Param_MainDigit.Height;
}

float TrecNvx4DocOptions::GetLyricTextLineTotalSpacing() const
{
    return GetLyricTextLineSpacing() + GetLyricTextLineExtraSpacing();
}

// Expresses the whole line advance in digit heights: a font spacing of 4 plus 0.6 over a height of
// 3 gives about 1.53. A height of zero or below answers 0 instead of dividing.
float TrecNvx4DocOptions::GetLyricTextLineSpacingCoef() const
{
    return Param_MainDigit.Height > 0 ? GetLyricTextLineTotalSpacing() / Param_MainDigit.Height : 0.0f;
}

// Created on first use and returned by reference, so a change made by one caller is seen at once
// by the digit conversions and everything else that reads it.
TrecNvx4DocOptions& GetDocOptions()
{
    static TrecNvx4DocOptions options;
    return options;
}

// Returns the reader that was installed before, so a caller can put it back later. Installing an
// empty one brings back the gap of 0.
TNvx4SingleOptionReader DocOptions_SetTitleBlockGapReader(TNvx4SingleOptionReader AReader)
{
    return std::exchange(TitleBlockGapReader(), std::move(AReader));
}

// Works like the title block setter; with an empty reader GetAWGridStep falls back to 0.25.
TNvx4SingleOptionReader DocOptions_SetAWGridCoefReader(TNvx4SingleOptionReader AReader)
{
    return std::exchange(AWGridCoefReader(), std::move(AReader));
}

bool DocOptions_ReadUCDVIs4thDotForMeter38() { return GetDocOptions().Param_SpecialMeter.bUCDVIs4thDotForMeter38; }

// Gathers copies of the current values into one result. It does not follow later option changes
// and has to be fetched again after them.
TrecNvx4DrumCharPlacement DocOptions_GetDrumCharPlacement()
{
    const TrecNvx4DocOptions& options = GetDocOptions();
    const TrecNvx4DocOptionsParam_DrumPitchChar& d = options.Param_DrumPitchChar;
    TrecNvx4DrumCharPlacement p;
    p.ExternalFont_OffsetCoef = d.ExternalFont_OffsetCoef;
    p.ExternalFont_ScaleX = d.ExternalFont_ScaleX;
    p.CoreFont_OffsetCoef = d.CoreFont_OffsetCoef;
    p.CoreFont_Scale = d.CoreFont_Scale;
    p.NormalStyleDigitSize = options.GetNormalStyleDigitSize();
    return p;
}

// ===========================================================================
// The drawing target
// ===========================================================================

void DestGraphics_Set(const IGPGraphics& g)
{
    TrecNvx4DocOptions& options = GetDocOptions();
    // Remembers one earlier target. Setting A, then B, then restoring gives A; a third Set before
    // the restore loses A. Nested drawing should use TNvx4DestGraphicsScope instead.
    options.DestGraphics_Old = options.DestGraphics_Now;
    options.DestGraphics_Now = g;
}

void DestGraphics_SetForDrawing(const IGPGraphics& g)
{
    // Preparing comes first: if it throws, the current target has not been changed yet.
    Graphics_PrepareForDrawing(g, 1.0f);
    DestGraphics_Set(g);
}

IGPGraphics DestGraphics_Get() { return GetDocOptions().DestGraphics_Now; }

void DestGraphics_Restore()
{
    TrecNvx4DocOptions& options = GetDocOptions();
    // The old target stays stored, so a second restore in a row changes nothing.
    options.DestGraphics_Now = options.DestGraphics_Old;
}

// Saves both slots before the body runs, because DestGraphics_Set overwrites both. That lets
// scopes nest to any depth, provided they end in reverse order, as local objects do.
TNvx4DestGraphicsScope::TNvx4DestGraphicsScope(const IGPGraphics& g, bool bPrepareForDrawing)
    : FSavedNow(GetDocOptions().DestGraphics_Now), FSavedOld(GetDocOptions().DestGraphics_Old)
{
    if (bPrepareForDrawing)
        DestGraphics_SetForDrawing(g);
    else
        DestGraphics_Set(g);
}

// Writes the saved pair back directly. Going through DestGraphics_Set would push this scope's
// target into the old slot. It also runs when drawing leaves by an exception.
TNvx4DestGraphicsScope::~TNvx4DestGraphicsScope()
{
    TrecNvx4DocOptions& options = GetDocOptions();
    options.DestGraphics_Now = FSavedNow;
    options.DestGraphics_Old = FSavedOld;
}

// ===========================================================================
// Digit-size conversions
// ===========================================================================

TGPSizeF GetNormalDigitSize() { return GetDocOptions().GetNormalStyleDigitSize(); }

float DigitWidthCoefToValue(float ACoef) { return ACoef * GetNormalDigitSize().Width; }
float DigitHeightCoefToValue(float ACoef) { return ACoef * GetNormalDigitSize().Height; }

// A digit width of 0 answers 0 instead of dividing, so a value does not survive the round trip
// through its coefficient in that case.
float ValueToDigitWidthCoef(float AValue)
{
    const float W = GetNormalDigitSize().Width;
    return W != 0 ? AValue / W : 0.0f;
}

float ValueToDigitHeightCoef(float AValue)
{
    const float H = GetNormalDigitSize().Height;
    return H != 0 ? AValue / H : 0.0f;
}

// X is measured in digit widths and Y in digit heights, so the same coefficient gives different
// distances on the two axes unless the digit is square.
TGPPointF DigitSizeCoefToPoint(const TGPPointF& ACoef)
{
    return {DigitWidthCoefToValue(ACoef.X), DigitHeightCoefToValue(ACoef.Y)};
}

TGPPointF PointToDigitSizeCoef(const TGPPointF& APoint)
{
    return {ValueToDigitWidthCoef(APoint.X), ValueToDigitHeightCoef(APoint.Y)};
}

float GetTenthDigitWidth() { return 0.1f * GetNormalDigitSize().Width; }

// The reader is asked on each call, so a changed grid option takes effect at once. Without a
// reader the step is a quarter of the digit width.
float GetAWGridStep()
{
    const TNvx4SingleOptionReader& reader = AWGridCoefReader();
    return GetNormalDigitSize().Width * (reader ? reader() : 0.25f);
}

float Single_DigitWidthCoefToValue(float ACoef) { return DigitWidthCoefToValue(ACoef); }
float Single_DigitHeightCoefToValue(float ACoef) { return DigitHeightCoefToValue(ACoef); }
// Converts in place, unlike its neighbours, which return the result.
void Single_ValueToDigitHeightCoef(float& S) { S = ValueToDigitHeightCoef(S); }
TGPPointF PointF_DigitSizeCoefToPoint(const TGPPointF& P) { return DigitSizeCoefToPoint(P); }

// ===========================================================================
// Other services
// ===========================================================================

bool PtInRect_Tolerance2Px(const TGPRectF& ARect, const TGPPointF& APt)
{
    const IGPGraphics g = DestGraphics_Get();
    // Two device pixels converted to world units through the current drawing target. The absolute
    // value covers a transform that mirrors the axis, and without a target the test falls back to
    // the exact rectangle, edges included.
    const float tol = g ? std::abs(TQkGDIPlusTransform::DeviceToWorld_Width(g, 2)) : 0.0f;
    return APt.X >= ARect.GetLeft() - tol && APt.X <= ARect.GetRight() + tol && APt.Y >= ARect.GetTop() - tol &&
           APt.Y <= ARect.GetBottom() + tol;
}

// Replaces the top byte and keeps the other three: 0xFF102030 with an alpha of 0x80 becomes
// 0x80102030. The cast comes before the shift so that an alpha of 128 or more does not shift into
// the sign bit of an int.
TGPColor GPColor_SetAlpha(TGPColor AColor, uint8_t AAlpha) { return (AColor & 0x00FFFFFFu) | (TGPColor(AAlpha) << 24); }

// k = 0 gives the first colour and k = 255 the second; values outside that range are clamped.
// Channels of 100 and 200 with k = 128 mix to 38300 / 255, cut to 150. The alpha of both inputs is
// dropped and the result is opaque.
TGPColor GPColor_Blend(TGPColor AColorA, TGPColor AColorB, int32_t k)
{
    const int32_t w = std::clamp(k, 0, 255);
    const auto mix = [&](int shift) {
        const int32_t v = (GPColor_Channel(AColorA, shift) * (255 - w) + GPColor_Channel(AColorB, shift) * w) / 255;
        return static_cast<uint8_t>(std::min(v, 255));
    };
    return MakeGPColor(255, mix(16), mix(8), mix(0));
}

// Gives the length of one tuplet note in quarters, or 0 for input it cannot handle. N notes share
// the time of 2^b plain ones: three notes with one underline give b = 1, e = 0 and 1/3 of a
// quarter each.
float Tuplet_GetNoteDV(int32_t N, int32_t AUnderlineCount, const TrecNvx4Meter& AMeter)
{
    if (N <= 0 || N >= 100 || AUnderlineCount < 0)
        return 0;
    const int32_t e = TupletBaseExponent(N) - AUnderlineCount;
    if (e < -4 || e > 6)
        return 0;
    float value = std::ldexp(1.0f, e) / static_cast<float>(N);
    // In a compound meter the group fills a dotted beat: five notes with two underlines go from
    // 0.2 to 0.3 each, 1.5 quarters together.
    if (AMeter.FenMuIs8AndFenZiIs3Times() && !IsTupletExemptFromCompoundFactor(N))
        value *= 1.5f;
    return value;
}

void HorzSpacingFavorites_GetParams(TNvx4HorzSpacingFavorites AFavorite,
                                    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef& AAWParam,
                                    TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& AGapParam)
{
    // Both groups start from the defaults, so each case below states just what differs, and
    // hsfNormal needs nothing more.
    AAWParam.SetToDefault();
    AGapParam.SetToDefault();
    auto& aw = AAWParam;
    auto& gap = AGapParam;
    // Leaves AWCoefTable alone, so a preset that switches the table on has to fill it itself, as
    // hsfSameGap does.
    const auto setAW = [&aw](bool bTable, TNvx4Duration ARef, float ARefAWCoef, float APower) {
        aw.bUseAWCoefTable = bTable;
        aw.RefDuration = ARef;
        aw.RefAWCoef = ARefAWCoef;
        aw.PowerFactor = APower;
    };
    const auto setGaps = [&gap](float a, float b, float c, float d, float e) {
        gap.Note_Note = a;
        gap.Note_Note_FullBeat = b;
        gap.Note_Note_NonFullBeat_To4th = c;
        gap.Note_Barline = d;
        gap.Note_Other = e;
    };
    switch (AFavorite) {
    case hsfVeryNarrow:
        setAW(false, sd4th, 1.3f, 0.9f);
        setGaps(0, 0.3f, 0.15f, 0.25f, 0.1f);
        break;
    case hsfNarrow:
        setAW(false, sd8th, 1.3f, 0.75f);
        setGaps(0, 0.6f, 0.3f, 0.5f, 0.2f);
        gap.bNoteBarlineGapIsFixed = true;
        break;
    case hsfNormal:
        break;
    case hsfWidely:
        // Widens the defaults just set: RefAWCoef goes from 1.3 to 1.45 and the barline gap from
        // 1.0 to 1.5.
        HorzSpacingParams_Zoom(false, aw, gap, 1.5f);
        break;
    case hsfVeryWidely:
        HorzSpacingParams_Zoom(false, aw, gap, 2.0f);
        break;
    case hsfLinear:
        // With a power of 1, a quarter against the sixteenth reference gets 1.1 * 4 = 4.4, and
        // longer notes grow in proportion.
        aw.RefAWCoef = 1.1f;
        aw.PowerFactor = 1.0f;
        gap.bNoteBarlineGapIsFixed = false;
        break;
    case hsfSameGap:
        setAW(true, sd16th, 1.5f, 0);
        // The first four columns share 1.5, so durations between the first and the fourth get the
        // same coefficient. The reference and power set above are not read while the table is on.
        aw.AWCoefTable = {1.5f, 1.5f, 1.5f, 1.5f, 2.25f, 3.0f, 4.5f, 6.0f};
        setGaps(0, 0.75f, 0.75f, 0.75f, 0.75f);
        gap.bNoteBarlineGapIsFixed = true;
        break;
    }
}

void HorzSpacingParams_Zoom(bool bNarrow, TrecNvx4DocOptionsParam_HorzSpacing_AWCoef& AAWParam,
                            TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& AGapParam, float AFactor)
{
    // A factor of zero or below leaves both groups unchanged, since each checks it for itself.
    AAWParam.AdjustScale(bNarrow, AFactor);
    AGapParam.AdjustScale(bNarrow, AFactor);
}

// ===========================================================================
// Templates
// ===========================================================================

QString Template_GetFolder() { return ProgramFolder_GetFileName(QStringLiteral("template/")); }

QString Template_GetFileName(const QString& AName)
{
    const QString folder = Template_GetFolder();
    // No separator is inserted; the folder name already carries its trailing slash. An empty name
    // or folder yields an empty path rather than a bare extension.
    return AName.isEmpty() || folder.isEmpty() ? QString() : folder + AName + QLatin1String(TemplateFileExt);
}

QStringList Template_GetFileList()
{
    const QString folder = Template_GetFolder();
    return folder.isEmpty() ? QStringList() : TQkMyUtilsWindows::FindFileType(folder, QLatin1String(TemplateFileExt), false);
}

// Keeps one name per file in the order of Template_GetFileList, so a position in this list is also
// the index for Template_DeleteByIndex.
QStringList Template_GetNameList()
{
    QStringList names;
    for (const QString& file : Template_GetFileList())
        names.append(FileNameWithoutExt(file));
    return names;
}

// Lists the folder afresh, so the index refers to its present contents and not to a list fetched
// earlier. False means a bad index, an entry that is not a file, or a failed removal.
bool Template_DeleteByIndex(int32_t AIndex)
{
    const QStringList files = Template_GetFileList();
    // The range test must stay first, because files.at requires a valid index.
    if (AIndex < 0 || AIndex >= files.size() || !QFileInfo(files.at(AIndex)).isFile())
        return false;
    return QFile::remove(files.at(AIndex));
}

// ===========================================================================
// Display aids
// ===========================================================================

void TrecNvx4References_AuxInfo::SetToDefault()
{
    BarNumber_OffsetCoef = {-0.5f, -2.5f};
    // The first argument of MakeGPColor is the alpha, followed by red, green and blue, so these
    // marks are drawn partly transparent.
    BarNumber_Color_Normal = MakeGPColor(192, 0x80, 0x80, 0x80);
    BarNumber_Color_Warning = MakeGPColor(192, 0x00, 0x00, 0xFF);
    BarNumber_Color_Irregular = MakeGPColor(192, 0xFF, 0x00, 0x00);
    RulesCheckMarker_Color_ErrorFrame = MakeGPColor(128, 0xFF, 0x00, 0x00);
    LyricVerseStart_BackColor = MakeGPColor(96, 0x80, 0x80, 0x80);
    AttachmentsSymbol_BackColor = MakeGPColor(32, 0xA5, 0x2A, 0x2A);
    PageSymbol_BackColor = MakeGPColor(48, 0xFF, 0xFF, 0x00);
    SetVisibleToDefault();
}

void TrecNvx4References_AuxInfo::SetVisibleToDefault()
{
    // Everything is switched on first and the grid off afterwards; in the other order the grid
    // would come back on.
    SetVisible(*this, true);
    bShowGrid = false;
}

void TrecNvx4References_AuxInfo::SetVisibleToAll() { SetVisible(*this, true); }
void TrecNvx4References_AuxInfo::SetVisibleToNone() { SetVisible(*this, false); }

// ===========================================================================
// Fonts by usage
// ===========================================================================

void MusicFont_SetDefaultFontInfos()
{
    // A standard exception ends here, so a font problem does not stop the caller; exceptions of
    // other types still pass through.
    try {
        TrecNvx4FontInfos infos;
        infos.SetToDefault_Init();
        if (GMusicFont())
            GMusicFont()->FontInfoArray_SetAllButCore(infos);
    } catch (const std::exception&) {
        // A font that cannot be made leaves the usages set so far.
    }
}

// ===========================================================================
// Forwarding to the one music font. Without it (before start-up creates it,
// or after shutdown) every getter answers null, zero or empty and the setters
// do nothing. Text paths are measured on the current drawing target.
// ===========================================================================

static TNvx4MusicFont* MusicFont() { return GMusicFont().get(); }

// Asks for the fuLyric entry itself, without the fallback to fuDefault that
// MusicFont_GetFontInfoPtr applies. Without the music font the spacing is 0, and the total then
// consists of the extra gap alone.
float TrecNvx4DocOptions::GetLyricTextLineSpacing() const
{
    const TrecNvx4CachedFontInfoItem* info = MusicFont() ? MusicFont()->GetFontInfoPtr(fuLyric) : nullptr;
    return info ? info->LineSpacing : 0.0f;
}

IGPFont MusicFont_GetFont(TNvx4FontUsage AUsage) { return MusicFont() ? MusicFont()->GetFont(AUsage) : nullptr; }

std::optional<QFont> MusicFont_CreateGDIFont(TNvx4FontUsage AUsage)
{
    return TQkGDIPlusFont::CreateGDIFontFromGDIPlusFont(MusicFont_GetFont(AUsage));
}

const TrecNvx4CachedFontInfoItem* MusicFont_GetFontInfoPtr(TNvx4FontUsage AUsage)
{
    if (!MusicFont())
        return nullptr;
    // A usage without a font of its own draws with the default font.
    const TrecNvx4CachedFontInfoItem* info = MusicFont()->GetFontInfoPtr(AUsage);
    // fuCore is returned even when unassigned; it never borrows the default font.
    return info->IsAssigned() || AUsage == fuCore ? info : MusicFont()->GetFontInfoPtr(fuDefault);
}

IGPFontFamily MusicFont_GetFontFamily(TNvx4FontUsage AUsage)
{
    const TrecNvx4CachedFontInfoItem* info = MusicFont_GetFontInfoPtr(AUsage);
    return info ? info->Family : nullptr;
}

float MusicFont_GetFontSize(TNvx4FontUsage AUsage) { return MusicFont() ? MusicFont()->GetFontSize(AUsage) : 0.0f; }

void MusicFont_GetFontAndFamily(TNvx4FontUsage AUsage, IGPFont& AFont, IGPFontFamily& AFamily)
{
    AFont = MusicFont_GetFont(AUsage);
    AFamily = MusicFont_GetFontFamily(AUsage);
}

void MusicFont_SetFont(TNvx4FontUsage AUsage, const QString& AFamilyName, TGPFontStyle AStyle, float ASize)
{
    // FontInfoArray_Set takes the size before the style, the reverse of this function's own
    // parameters.
    if (MusicFont())
        MusicFont()->FontInfoArray_Set(AUsage, AFamilyName, ASize, AStyle);
}

void MusicFont_SetFontInfo(TNvx4FontUsage AUsage, const TrecNvx4FontInfo& AFontInfo)
{
    if (MusicFont())
        MusicFont()->FontInfoArray_Set(AUsage, AFontInfo);
}

// Keeps the family and style and changes the size. For a usage without a font of its own the
// family name comes from the fuDefault entry, so the call gives that usage its own setting.
void MusicFont_SetFontSize(TNvx4FontUsage AUsage, float ASize)
{
    const TrecNvx4CachedFontInfoItem* info = MusicFont_GetFontInfoPtr(AUsage);
    const IGPFont font = MusicFont_GetFont(AUsage);
    // A non-null info implies that the music font exists, so it needs no second test.
    if (info && font)
        MusicFont()->FontInfoArray_Set(AUsage, info->FamilyName_Init, ASize, font->GetStyle());
}

IGPGraphicsPath MusicFont_GetCachedTextPath_AtPos(TNvx4FontUsage AUsage, const QString& AText, const TGPPointF& APt,
                                                  TTextRectPos APtPos, TGPRectF& ABounds, bool bOnlyCalc)
{
    // Cleared up front so that the caller reads an empty rectangle, not leftovers, when there is
    // no music font to measure with.
    ABounds = TGPRectF();
    return MusicFont() ? MusicFont()->GetCachedTextPath_AtPos(DestGraphics_Get(), AUsage, AText, APt, APtPos, ABounds,
                                                              bOnlyCalc)
                       : nullptr;
}

IGPGraphicsPath MusicFont_GetTextPath_AtPos_NoCached(TNvx4FontUsage AUsage, const QString& AText,
                                                     const TGPPointF& APt, TTextRectPos APtPos, TGPRectF& ABounds,
                                                     bool bOnlyCalc)
{
    ABounds = TGPRectF();
    return MusicFont() ? MusicFont()->GetTextPath_AtPos_NoCached(DestGraphics_Get(), AUsage, AText, APt, APtPos,
                                                                 ABounds, bOnlyCalc)
                       : nullptr;
}

IGPGraphicsPath MusicFont_GetCachedTextPath_AtLT(TNvx4FontUsage AUsage, const QString& AText, const TGPPointF& APt,
                                                 TGPRectF& ABounds, bool bOnlyCalc)
{
    // The bounds are cleared and the missing font handled by the general version; only the anchor
    // is fixed here.
    return MusicFont_GetCachedTextPath_AtPos(AUsage, AText, APt, rpLeftTop, ABounds, bOnlyCalc);
}

IGPGraphicsPath MusicFont_GetTextPath_AtPos_Scale(TNvx4FontUsage AUsage, const QString& AText, const TGPPointF& APt,
                                                  TTextRectPos APtPos, float AScaleX, float AScaleY,
                                                  TGPRectF& ABounds, bool bOnlyCalc)
{
    ABounds = TGPRectF();
    return MusicFont() ? MusicFont()->GetTextPath_AtPos_Scale(DestGraphics_Get(), AUsage, AText, APt, APtPos, AScaleX,
                                                              AScaleY, ABounds, bOnlyCalc)
                       : nullptr;
}
