/*
 * Derives the measurements of every note style from the document options and computes the boxes of
 * note parts from them. NormalStyle makes one base record, SubStyleRule and DerivedStyle scale it
 * into the other sub styles, and BuildTable copies that row to each main style, so sizes differ by
 * sub style alone. Lookups go through TrecNvx4NoteStyleIndex::GetStylePtr into one shared table,
 * built on first use. After an option change the old sizes stay in force until
 * RebuildPureNoteStyles is called.
 */
#include "Nvx4.Basic.PureNoteStyle.h"

#include "MyUtils.Windows.h"
#include "Nvx4.Basic.DocOptions.h"

#include <array>
#include <cmath>

namespace {

constexpr int MainStyleCount = 8;
using TNoteStyleRow = std::array<TrecNvx4PureNoteStyle, NoteSubStyleCount>;
using TNoteStyleTable = std::array<TNoteStyleRow, MainStyleCount>;

// How a sub style is derived from the normal style: horizontal and vertical
// scale, italic, and whether the underlines keep their absolute size.
struct TSubStyleRule {
    float SX;
    float SY;
    bool bItalic;
    bool bKeepUnderlines;
};

// A square of side ASide centred at (X, Y).
TGPRectF Square(float X, float Y, float ASide) { return {X - ASide / 2, Y - ASide / 2, ASide, ASide}; }

TrecNvx4PureNoteStyle NormalStyle(const TrecNvx4DocOptions& O)
{
    TrecNvx4PureNoteStyle s;
    s.DigitFace = O.Param_MainDigit.Face;
    s.DigitHeight = O.Param_MainDigit.Height;
    s.DigitWHRatio = O.Param_MainDigit.WHRatio;
    s.bItalic = false;
    s.AccidentalHeightCoef = O.Accidental_HeightCoef;
    s.AccidentalWHRatio = O.Accidental_WHRatio;
    s.AccidentalPosCoef = O.GetAccidentalPosCoef();
    // Gaps run between centres, so stacked octave dots are 0.33 - 0.25 = 0.08 H apart, edge to
    // edge.
    s.OctaveDotSizeCoef = 0.25f;
    s.OctaveDotsGapCoef = 0.33f;
    s.OctaveDotHigh_Digit_GapCoef = 0.3f;
    s.OctaveDotLow_Digit_GapCoef = 0.27f;
    s.UnderLineHeightCoef = 0.07f;
    s.UnderLineWidthCoef = 0.8f;
    // With a thickness of 0.07 this leaves 0.13 H of clear space between stacked underlines.
    s.UnderLinesGapCoef = 0.2f;
    s.UnderLine_Digit_GapCoef = 0.25f;
    s.UnderLine_OctaveDotLow_GapCoef = 0.3f;
    s.RightDotSizeCoef = 0.25f;
    s.RightDotPosCoef = O.RightDot_DefaultPosCoef;
    s.RightDotsGapCoef = 0.53f;
    s.RightLineHeightCoef = 0.15f;
    s.RightLineWidthCoef = 0.8f;
    s.RightLinesGapCoef = 2.0f;
    return s;
}

TSubStyleRule SubStyleRule(const TrecNvx4DocOptions& O, TNvx4NoteSubStyle ASubStyle)
{
    const float chordX = O.SubStyleChordScaleX, chordY = O.SubStyleChordScaleY;
    const float small = O.SubStyleSmallSizeScaleXY, grace = O.SubStyleGraceScaleXY;
    // Only the two grace styles let the underlines shrink with the digit. The default case gives
    // the unscaled rule, so a sub style without a case of its own looks like the normal one.
    switch (ASubStyle) {
    case nssZip:
        return {chordX, chordY, false, true};
    case nssSmallSize:
        return {small, small, O.bSubStyleSmallSizeIsItalic, true};
    case nssGrace:
        return {grace, grace, false, false};
    case nssItalicNormal:
        return {1, 1, true, true};
    case nssItalicZip:
        return {chordX, chordY, true, true};
    case nssItalicSmallSize:
        return {small, small, true, true};
    case nssItalicGrace:
        return {grace, grace, true, false};
    default:
        return {1, 1, false, true};
    }
}

// A scale of 0 or less (from a document's options) leaves the sizes of the
// normal style: no division by zero.
TrecNvx4PureNoteStyle DerivedStyle(const TrecNvx4PureNoteStyle& ANormal, const TSubStyleRule& R)
{
    TrecNvx4PureNoteStyle s = ANormal;
    s.bItalic = R.bItalic;
    // The italic flag is already set here, so an unusable scale costs the style only its resizing;
    // one bad axis drops both.
    if (R.SX <= 0 || R.SY <= 0)
        return s;
    s.DigitHeight *= R.SY;
    // Width is height times ratio, so the ratio takes SX / SY to make the width scale by SX. With
    // SX = 0.6 and SY = 0.8 the ratio is multiplied by 0.75, and 0.8 * 0.75 = 0.6.
    s.DigitWHRatio *= R.SX / R.SY;
    // Accidentals and dots keep their proportions by scaling with the geometric mean of both
    // factors; dividing by SY cancels the height factor that the getters multiply in. For 0.6 and
    // 0.8, k is about 0.866 and the final scale 0.8 * 0.866, about 0.69. Equal factors give k = 1.
    const float k = std::sqrt(R.SX * R.SY) / R.SY;
    s.AccidentalHeightCoef *= k;
    s.OctaveDotSizeCoef *= k;
    s.RightDotSizeCoef *= k;
    if (R.bKeepUnderlines) {
        // At SY = 0.5 the thickness coefficient 0.07 becomes 0.14, and 0.14 of the halved height
        // is the old thickness. The underline length is left out, as it is counted in digit widths
        // and must follow the digit.
        s.UnderLineHeightCoef /= R.SY;
        s.UnderLinesGapCoef /= R.SY;
        s.UnderLine_Digit_GapCoef /= R.SY;
        s.UnderLine_OctaveDotLow_GapCoef /= R.SY;
    }
    return s;
}

TNoteStyleTable BuildTable(const TrecNvx4DocOptions& O)
{
    TNoteStyleRow row;
    const TrecNvx4PureNoteStyle normal = NormalStyle(O);
    row[nssNormal] = normal;
    // Relies on nssNormal being the lowest sub style; one numbered below it would keep the
    // record's zero sizes.
    for (int sub = nssNormal + 1; sub < NoteSubStyleCount; ++sub)
        row[sub] = DerivedStyle(normal, SubStyleRule(O, TNvx4NoteSubStyle(sub)));
    TNoteStyleTable table;
    table.fill(row);
    return table;
}

TNoteStyleTable& NoteStyleTable()
{
    // Initialised at the first call, from the options in force at that moment; later calls return
    // the same table without looking at the options.
    static TNoteStyleTable table = BuildTable(GetDocOptions());
    return table;
}

} // namespace

// ===========================================================================
// TrecNvx4PureNoteStyle
// ===========================================================================

TGPPointF TrecNvx4PureNoteStyle::GetAccidentalPos() const
{
    return {AccidentalPosCoef.X * GetDigitWidth(), AccidentalPosCoef.Y * DigitHeight};
}

TGPPointF TrecNvx4PureNoteStyle::GetRightDotPos() const
{
    return {RightDotPosCoef.X * GetDigitWidth(), RightDotPosCoef.Y * DigitHeight};
}

TGPRectF TrecNvx4PureNoteStyle::GetBounds_OctaveDotHigh(int32_t AIndex) const
{
    // The gap reaches to the dot's centre, not its edge. For H = 4 and the normal coefficients,
    // dot 0 is centred at -4 * 1.3 = -5.2 and dot 1 at -4 * 1.63 = -6.52.
    const float y = -DigitHeight * (1 + OctaveDotHigh_Digit_GapCoef + static_cast<float>(AIndex) * OctaveDotsGapCoef);
    return Square(0, y, GetOctaveDotSize());
}

TGPRectF TrecNvx4PureNoteStyle::GetBounds_OctaveDotLow(int32_t AIndex, int32_t UnderlineCount) const
{
    const float i = static_cast<float>(AIndex);
    // With underlines the dots start from the centre of the lowest one: for two underlines in the
    // normal style, dot 0 lies at 0.2 + 0.25 + 0.3 = 0.75 H. Without them it lies at 0.27 H.
    const float coef = UnderlineCount > 0
                           ? static_cast<float>(UnderlineCount - 1) * UnderLinesGapCoef + UnderLine_Digit_GapCoef +
                                 UnderLine_OctaveDotLow_GapCoef + i * OctaveDotsGapCoef
                           : OctaveDotLow_Digit_GapCoef + i * OctaveDotsGapCoef;
    return Square(0, DigitHeight * coef, GetOctaveDotSize());
}

TGPRectF TrecNvx4PureNoteStyle::GetBounds_RightDot(int32_t AIndex) const
{
    const TGPPointF pos = GetRightDotPos();
    // The first dot's x follows the digit width, but the step between dots follows the digit
    // height, so a narrowed digit does not bring the dots closer together.
    return Square(pos.X + static_cast<float>(AIndex) * GetRightDotsGap(), pos.Y, GetRightDotSize());
}

TGPRectF TrecNvx4PureNoteStyle::GetBounds_Underline(int32_t AIndex, int32_t RightDotCount) const
{
    const float h = GetUnderLineHeight();
    const float y = static_cast<float>(AIndex) * GetUnderLinesGap() + GetUnderLine_Digit_Gap();
    const float left = -GetUnderLineWidth() / 2;
    // Without right dots the line is symmetric about the digit, from -0.4 W to 0.4 W at a width
    // coefficient of 0.8. With them only the right end moves, to the outer edge of the last dot.
    const float right = RightDotCount > 0 ? GetBounds_RightDot(RightDotCount - 1).GetRight() : -left;
    return {left, y - h / 2, right - left, h};
}

// ===========================================================================
// The table
// ===========================================================================

const TrecNvx4PureNoteStyle* TrecNvx4NoteStyleIndex::GetStylePtr() const
{
    // Must come before the lookup, because operator[] of std::array does not check its index.
    if (!IsValid())
        throw EAssertionFailed("GetPureNoteStylePtr Assert Failure.", "Nvx4.Basic.PureNoteStyle");
    return &NoteStyleTable()[MainStyle][SubStyle];
}

TGPSizeF TrecNvx4NoteStyleIndex::GetDigitSize() const { return GetStylePtr()->GetDigitSize(); }

const TrecNvx4PureNoteStyle* GetPureNoteStylePtr_FromStyles(TNvx4NoteMainStyle AMainStyle,
                                                            TNvx4NoteSubStyle ASubStyle)
{
    return TrecNvx4NoteStyleIndex::Create(AMainStyle, ASubStyle).GetStylePtr();
}

const TrecNvx4PureNoteStyle* GetPureNoteStylePtr_Chord(TNvx4NoteMainStyle AMainStyle)
{
    // The chord sub style is read at each call, so a new choice takes effect at once, whereas new
    // chord scales need a rebuild.
    return GetPureNoteStylePtr_FromStyles(AMainStyle, GetDocOptions().Param_Chord.NoteSubStyle);
}

// Overwrites the records in place: a style pointer obtained earlier still points into the table
// but shows the new sizes. No other thread may be reading styles meanwhile.
void RebuildPureNoteStyles() { NoteStyleTable() = BuildTable(GetDocOptions()); }
