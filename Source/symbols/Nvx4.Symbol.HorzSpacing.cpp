#include "Nvx4.Symbol.HorzSpacing.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Symbol.Barline.h"

#include <algorithm>

namespace {

constexpr float ValueEps = 0.01f;
// Gaps before a note with an accidental or grace notes count this much.
constexpr float GapFactorBeforeLeftExtra = 0.6f;
// The least advance width of an accompaniment marker after the rules that
// narrow it, in digit widths.
constexpr float AccompMarkerMinAWCoef = 0.3f;
// How far a note before an accompaniment end marker stands clear of it.
constexpr float AccompMarkerNoteGapCoef = 0.5f;
// What the compact marker gap takes from a marker and the symbol before it.
constexpr float AccompMarkerCompactCoef = 0.25f;

float DigitWidthCoef(const TNvx4Symbol& ASymbol, float AWidth)
{
    const float width = ASymbol.GetDigitSize().Width;
    return width > 0 ? AWidth / width : 0;
}

// A note followed by a note: its right lines (each with a gap, half a line
// and the next note's left part) or the plain gap, then the beat gaps.
float NoteBeforeNote(const TrecNvx4HorzSpacingInfoForGetAW& AInfo, float ANoGap, float ADVCoef, float AGapFactor,
                     bool bLinear)
{
    const TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& gaps = GetDocOptions().Param_HorzSpacing_Gap;
    const float dw = AInfo.ThisSymbol_DigitWidth;
    float r = 0;
    if (AInfo.ThisSymbol_WithRightlineAndRightlineSpacingIsNotLocked && dw > 0) {
        const float halfLine = 0.5f * AInfo.ThisSymbol_NoteStyleIndex.GetStylePtr()->RightLineWidthCoef * dw;
        const int32_t lines = Duration_GetRightlineCount(AInfo.ThisSymbol_Duration);
        const float v =
            static_cast<float>(lines + 1) * (gaps.Note_Note * AGapFactor * dw + halfLine + AInfo.NextSymbol_LeftWidth) / dw;
        r = std::max(ANoGap, v);
        if (bLinear)
            r = std::max(r, ADVCoef);
    } else {
        r = std::max(ANoGap + gaps.Note_Note * AGapFactor, ADVCoef);
    }
    if (bLinear)
        return r;
    if (AInfo.bAtFullBeat())
        return std::max(ANoGap + gaps.Note_Note_FullBeat * AGapFactor, r);
    if (!AInfo.NextIsWithUnderline())
        return std::max(ANoGap + gaps.Note_Note_NonFullBeat_To4th * AGapFactor, r);
    return r;
}

} // namespace

float HorzSpacing_AutoGetAWCoef(const TrecNvx4HorzSpacingInfoForGetAW& AInfo)
{
    if (AInfo.IsInvalid() || AInfo.ThisSymbolIsReturn())
        return 0;
    const TrecNvx4DocOptions& options = GetDocOptions();
    const TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& gaps = options.Param_HorzSpacing_Gap;
    const bool bLinear = options.Param_HorzSpacing_AW.IsFullLinear();
    const float noGap = AInfo.GetAWCoefForNoGap();
    const float dvCoef = SimpleBuffer_GetAWCoefFromDV(AInfo.ThisSymbol_DV);
    // A note with an accidental or grace notes brings room of its own on its left.
    const float gapFactor = AInfo.NextSymbol_bWithLeftExtra ? GapFactorBeforeLeftExtra : 1.0f;

    if (AInfo.ThisSymbolIsLastSymbol())
        return AInfo.ThisSymbolIsNote() ? std::max(noGap, dvCoef) : noGap;
    if (AInfo.ThisSymbolIsNote()) {
        if (AInfo.NextSymbolIsNote())
            return NoteBeforeNote(AInfo, noGap, dvCoef, gapFactor, bLinear);
        if (AInfo.NextSymbolIsBarline()) {
            // Under full linear spacing the duration alone parts a note from its barline.
            if (bLinear)
                return std::max(noGap, dvCoef);
            const float s = noGap + gaps.Note_Barline;
            return AInfo.IsWithRightLine() || !gaps.bNoteBarlineGapIsFixed ? std::max(dvCoef, s) : s;
        }
        const float s = noGap + gaps.Note_Other;
        return AInfo.IsWithRightLine() || AInfo.NextSymbol_Type == sbstAccompMarker ? std::max(s, dvCoef) : s;
    }
    if (AInfo.ThisSymbol_Type == sbstBarline)
        return noGap + (AInfo.NextSymbolIsNote() ? gaps.Note_Barline * gapFactor : gaps.Note_Other);
    return noGap + gaps.Note_Other;
}

void HorzSpacing_AdjustAccompMarkerAWCoef(TNvx4Symbol* APrevious, TNvx4Symbol& AMarker, const TNvx4Symbol* ANext)
{
    const auto* marker = Symbol_As<TNvx4SymbolAccompMarker>(&AMarker);
    if (!marker)
        return;
    const bool bPreviousIsFree = APrevious && !APrevious->GetAWCoefIsLocked();
    if (marker->IsEnd() && bPreviousIsFree && APrevious->IsNote() && APrevious->GetDV() <= 1 + ValueEps) {
        // The short note keeps just its own room and a small gap; the marker
        // takes the rest of what the two had.
        const float sum = APrevious->GetAWCoef() + AMarker.GetAWCoef();
        APrevious->SetAWCoef(DigitWidthCoef(*APrevious, APrevious->GetRightWidth()) + AccompMarkerNoteGapCoef);
        AMarker.SetAWCoef(std::max(sum - APrevious->GetAWCoef() - AccompMarkerNoteGapCoef, AccompMarkerMinAWCoef));
    }
    if (!GetDocOptions().Param_HorzSpacing_Gap.bCompactAccompMarkerGapX)
        return;
    if (bPreviousIsFree)
        APrevious->SetAWCoef(APrevious->GetAWCoef() - AccompMarkerCompactCoef);
    AMarker.SetAWCoef(AMarker.GetAWCoef() - AccompMarkerCompactCoef);
    if (ANext)
        AMarker.SetAWCoef(std::max(AMarker.GetAWCoef(), DigitWidthCoef(*ANext, ANext->GetLeftWidth()) + AccompMarkerMinAWCoef));
}

void HorzSpacing_AutoSetAWCoef(TNvx4Symbol* APrevious, TNvx4Symbol& ASymbol, TNvx4Symbol* ANext)
{
    TrecNvx4HorzSpacingInfoForGetAW info;
    info.InitializeFromSymbol(&ASymbol, ANext);
    HorzSpacing_AutoSetAWCoef(APrevious, ASymbol, ANext, info);
}

void HorzSpacing_AutoSetAWCoef(TNvx4Symbol* APrevious, TNvx4Symbol& ASymbol, TNvx4Symbol* ANext,
                               const TrecNvx4HorzSpacingInfoForGetAW& AInfo)
{
    ASymbol.SetAWCoef(HorzSpacing_AutoGetAWCoef(AInfo));
    HorzSpacing_AdjustAccompMarkerAWCoef(APrevious, ASymbol, ANext);
}
