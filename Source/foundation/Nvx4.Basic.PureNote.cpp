/*
 * Works out where each part of a numbered-notation note sits (digit, accidental, octave dots,
 * underlines, right dots and right lines) and builds a path for each. Coordinates are relative to
 * the digit, with the origin at the centre of its bottom edge and Y growing downwards, so the
 * digit spans -W/2 to W/2 and -H to 0. Sizes come from the note's style, while right-hand spacing
 * comes from the note's options, in units of digit width. The bounds methods turn these into
 * rectangles, which both the overall box and the path builders use. Italic slant is applied once
 * the element paths exist, and moving them to a position comes last.
 */
#include "Nvx4.Basic.PureNote.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <algorithm>

namespace {

constexpr int32_t SpacingCount = static_cast<int32_t>(std::tuple_size_v<TRightLineSpacingCoefArray>);

// Guards reads of the spacing array: a negative index or one at or past its size is refused, and
// the position methods then return 0.
bool IsSpacingIndex(int32_t AIndex) { return AIndex >= 0 && AIndex < SpacingCount; }

// A rectangle of AWidth x AHeight centred at (X, Y).
TGPRectF CentredRect(float X, float Y, float AWidth, float AHeight)
{
    return {X - AWidth / 2, Y - AHeight / 2, AWidth, AHeight};
}

// Assumes the right and bottom edges are not smaller than the left and top ones; otherwise the
// size comes out negative.
TGPRectF RectFromEdges(float ALeft, float ATop, float ARight, float ABottom)
{
    return {ALeft, ATop, ARight - ALeft, ABottom - ATop};
}

// X and Width divided by W, Y and Height by H (unchanged on a zero size).
TGPRectF RectToCoef(const TGPRectF& R, float W, float H)
{
    TGPRectF coef = R;
    if (W != 0) {
        coef.X /= W;
        coef.Width /= W;
    }
    if (H != 0) {
        coef.Y /= H;
        coef.Height /= H;
    }
    return coef;
}

// ---- element builders: each gives null for an element the note lacks ----

IGPGraphicsPath DigitPath(const IGPGraphics& g, TNvx4MusicFont& AFont, const TrecNvx4PureNote& ANote)
{
    const TrecNvx4PureNoteStyle& style = *ANote.GetStylePtr();
    // A drum note is drawn from its own drum pitch data and takes only the digit size from the
    // style, so the digit face has no effect on it.
    if (ANote.IsDrum())
        return AFont.CreatePath_NoteDigit_Drum(g, &ANote.MusicNote.Pitch.DrumPitch, style.GetDigitSize());
    return AFont.CreatePath_NoteDigit(g, ANote.MusicNote.Pitch.Digit, style.GetDigitFace(), style.GetDigitSize());
}

IGPGraphicsPath AccidentalPath(const IGPGraphics& g, TNvx4MusicFont& AFont, const TrecNvx4PureNote& ANote)
{
    if (!ANote.WithAccidental())
        return nullptr;
    const TrecNvx4PureNoteStyle& style = *ANote.GetStylePtr();
    const bool bSmall = GetApplicationOptions().General.bUseSmallAcciental;
    const float f = bSmall ? PureNote_SmallAccidentalScale : 1.0f;
    TGPPointF pos = style.GetAccidentalPos();
    // Only the horizontal offset shrinks with a small accidental, which keeps it near the digit;
    // its Y position stays as the style gives it.
    if (bSmall)
        pos.X *= PureNote_SmallAccidentalScale;
    IGPGraphicsPath path = AFont.CreatePath_Accidental(g, ANote.GetAccidental(), style.GetAccidentalWidth() * f,
                                                       style.GetAccidentalHeight() * f);
    // The font builds the glyph without knowing the note's layout, so the path is shifted to the
    // style's accidental position afterwards.
    TQkGDIPlusPath::PathTranslate(path, pos);
    return path;
}

// A dot in ASquare: an ellipse, or the script dot.
void AddDot(const IGPGraphics& g, TNvx4MusicFont* AFont, const IGPGraphicsPath& APath, const TGPRectF& ASquare,
            bool bScript)
{
    // Script shapes come from the font. Without one nothing is added, and MarksPath then reports
    // the empty path as null.
    if (!bScript)
        APath->AddEllipse(ASquare);
    else if (AFont)
        APath->AddPath(AFont->CreateScriptDot(g, ASquare), false);
}

// A line in ARect: the rectangle, or the script horizontal stroke.
void AddLine(const IGPGraphics& g, TNvx4MusicFont* AFont, const IGPGraphicsPath& APath, const TGPRectF& ARect,
             bool bScript)
{
    if (!bScript)
        APath->AddRectangle(ARect);
    else if (AFont)
        APath->AddPath(AFont->CreateScriptLine_Horz(g, ARect), false);
}

using TAddMark = void (*)(const IGPGraphics&, TNvx4MusicFont*, const IGPGraphicsPath&, const TGPRectF&, bool);

// One path of ACount marks (dots or lines), mark i in ABoundsOf(i); null
// without marks.
template <typename TBoundsOf>
IGPGraphicsPath MarksPath(const IGPGraphics& g, TNvx4MusicFont* AFont, bool bScript, TAddMark AAddMark,
                          int32_t ACount, const TBoundsOf& ABoundsOf)
{
    if (ACount <= 0)
        return nullptr;
    IGPGraphicsPath path = TGPGraphicsPath::Create(FillModeAlternate);
    for (int32_t i = 0; i < ACount; ++i)
        AAddMark(g, AFont, path, ABoundsOf(i), bScript);
    // Null is the one sign of "nothing to draw", whether there were no marks or none of them added
    // a shape.
    return TQkGDIPlusPath::PathIsEmpty(path) ? nullptr : path;
}

// The square of octave dot i: above the digit for a high note, else below
// its underlines; a script dot takes 0.7 of it about its top-left corner.
TGPRectF OctaveDotSquare(const TrecNvx4PureNote& ANote, int32_t AIndex, bool bScript)
{
    const TrecNvx4PureNoteStyle& style = *ANote.GetStylePtr();
    TGPRectF square = ANote.MusicNote.Pitch.Octave > 0
                          ? style.GetBounds_OctaveDotHigh(AIndex)
                          : style.GetBounds_OctaveDotLow(AIndex, ANote.GetUnderlineCount());
    if (bScript) {
        square.Width *= PureNote_ScriptOctaveDotScale;
        square.Height *= PureNote_ScriptOctaveDotScale;
    }
    return square;
}

} // namespace

// ===========================================================================
// TrecNvx4PureNoteOptions
// ===========================================================================

void TrecNvx4PureNoteOptions::SetToDefault(bool bForRightDot)
{
    StyleIndex.SetToDefault();
    const TrecNvx4DocOptions& o = GetDocOptions();
    // All slots get the same value, but its meaning depends on the note: with right dots, slot 0
    // is the centre of the first dot; with right lines, each slot is the step from the previous
    // line's centre.
    RightLineSpacingCoefArray.fill(bForRightDot ? o.RightDot_DefaultPosCoef.X : o.RightLine_SpacingCoef_Default);
}

// Spacings are steps, so the centre of a line is the sum of all steps up to it, measured from the
// digit centre in digit widths. With steps 1.0, 0.8 and 0.8, index 2 gives 2.6.
float TrecNvx4PureNoteOptions::GetRightLinePosCoefX_Center(int32_t RightLineIndex) const
{
    if (!IsSpacingIndex(RightLineIndex))
        return 0;
    float sum = 0;
    for (int32_t i = 0; i <= RightLineIndex; ++i)
        sum += RightLineSpacingCoefArray[i];
    return sum;
}

float TrecNvx4PureNoteOptions::GetRightLinePosX_Center(int32_t RightLineIndex) const
{
    if (!IsSpacingIndex(RightLineIndex))
        return 0;
    // Scales the summed coefficient to real units: 2.6 with a digit width of 20 gives 52.
    return GetStylePtr()->GetDigitWidth() * GetRightLinePosCoefX_Center(RightLineIndex);
}

// ===========================================================================
// TrecNvx4PureNote
// ===========================================================================

void TrecNvx4PureNote::Initialize(const TrecNvx4Pitch& APitch, TNvx4Duration ADuration)
{
    MusicNote.Initialize(APitch, ADuration);
    // Must follow the MusicNote call, because WithRightDot() has to see the new duration to pick
    // the right kind of default spacing.
    Options.SetToDefault(WithRightDot());
}

void TrecNvx4PureNote::Initialize_ToDrumPitch(const QString& ADrumChar, bool AUseCoreFont, TNvx4Duration ADuration)
{
    MusicNote.Initialize_ToDrumNote(ADrumChar, AUseCoreFont, ADuration);
    Options.SetToDefault(WithRightDot());
}

void TrecNvx4PureNote::SetToDefault()
{
    MusicNote.SetToDefault();
    Options.SetToDefault(WithRightDot());
}

void TrecNvx4PureNote::SetDuration(TNvx4Duration ADuration)
{
    MusicNote.SetDuration(ADuration);
    // Resets the style index as well as the spacing, so a caller that has customised either must
    // apply it again after changing the duration.
    Options.SetToDefault(WithRightDot());
}

void TrecNvx4PureNote::GetElementCountInfo(TrecPureNoteElementCountInfo& ElementCountInfo) const
{
    TrecPureNoteElementCountInfo& c = ElementCountInfo;
    Octave_GetDotCounts(MusicNote.Pitch.Octave, c.OctaveDotHighCount, c.OctaveDotLowCount, c.OctaveDotCount);
    c.AccidentalCount = WithAccidental() ? 1 : 0;
    Duration_GetMarkCounts(MusicNote.Duration, c.UnderlineCount, c.RightDotCount, c.RightLineCount);
}

void TrecNvx4PureNote::GetElementCountAndBoundsInfo(TrecPureNoteElementCountInfo& ElementCountInfo,
                                                    TrecPureNoteBoundsInfo& BoundsInfo) const
{
    GetElementCountInfo(ElementCountInfo);
    const TrecPureNoteElementCountInfo& c = ElementCountInfo;
    const TrecNvx4PureNoteStyle& style = *GetStylePtr();
    const float W = style.GetDigitWidth();
    const float H = style.GetDigitHeight();
    const TGPPointF accPos = style.GetAccidentalPos();
    TrecPureNoteBoundsInfo& b = BoundsInfo;

    // The outer edges are those of the outermost elements, so the box always
    // agrees with what is drawn.
    b.X_DigitLeft = -W / 2;
    b.X_DigitRight = W / 2;
    b.X_Right = W / 2;
    // The accidental position is its right edge and vertical centre, so its width is subtracted
    // here and half its height below.
    b.X_Left = c.AccidentalCount > 0 ? accPos.X - style.GetAccidentalWidth() : b.X_DigitLeft;
    // The last line or dot is the outermost one, so its right edge closes the box. Lines are
    // tested first and dots count only when there are none.
    if (c.RightLineCount > 0)
        b.X_Right = GetBounds_RightLine(c.RightLineCount - 1).GetRight();
    else if (c.RightDotCount > 0)
        b.X_Right = GetBounds_RightDot(c.RightDotCount - 1).GetRight();

    b.Y_DigitTop = -H;
    b.Y_DigitBottom = 0;
    b.Y_FirstUnderline = c.UnderlineCount > 0 ? style.GetUnderLine_Digit_Gap() : 0;
    // Without an accidental or high dots the value falls back to the digit top, so the minimum
    // below never drops beneath it. With H = 40, an accidental centred at -30 and 30 high reaches
    // -45; with no high dots the other value is -40, and Y_Top becomes -45.
    b.Y_Accidental = c.AccidentalCount > 0 ? accPos.Y - style.GetAccidentalHeight() / 2 : -H;
    b.Y_OctaveDotHigh =
        c.OctaveDotHighCount > 0 ? style.GetBounds_OctaveDotHigh(c.OctaveDotHighCount - 1).GetTop() : -H;
    b.Y_Top = std::min(b.Y_Accidental, b.Y_OctaveDotHigh);
    // Low octave dots hang below the underlines, so they decide the bottom edge whenever there are
    // any; then the last underline does, then the digit's own bottom at 0.
    if (c.OctaveDotLowCount > 0)
        b.Y_Bottom = style.GetBounds_OctaveDotLow(c.OctaveDotLowCount - 1, c.UnderlineCount).GetBottom();
    else if (c.UnderlineCount > 0)
        b.Y_Bottom = style.GetBounds_Underline(c.UnderlineCount - 1, 0).GetBottom();
    else
        b.Y_Bottom = 0;

    b.Bounds = RectFromEdges(b.X_Left, b.Y_Top, b.X_Right, b.Y_Bottom);
    b.Bounds_NoAccidental = RectFromEdges(b.X_DigitLeft, b.Y_OctaveDotHigh, b.X_Right, b.Y_Bottom);
    b.Bounds_Basic = b.Bounds_NoAccidental;
    // X already starts at the digit's left edge, so a width of W cuts off everything to its right
    // while octave dots and underlines still count in the height.
    b.Bounds_Basic.Width = W;
    // Coefficients are in digit sizes: with W = 20 and H = 40, a box at (-10, -40) sized 50 x 44
    // becomes (-0.5, -1) sized 2.5 x 1.1.
    b.Bounds_Coef = RectToCoef(b.Bounds, W, H);
    b.Bounds_NoAccidental_Coef = RectToCoef(b.Bounds_NoAccidental, W, H);
    b.Bounds_Basic_Coef = RectToCoef(b.Bounds_Basic, W, H);
}

TGPRectF TrecNvx4PureNote::GetBounds(bool bIgnoreAccidental, bool bIgnoreRightDuration) const
{
    TrecPureNoteElementCountInfo counts;
    TrecPureNoteBoundsInfo info;
    GetElementCountAndBoundsInfo(counts, info);
    TGPRectF r = bIgnoreAccidental ? info.Bounds_NoAccidental : info.Bounds;
    // Keeps the left edge and moves the right one to the digit's right side. With W = 20 and X =
    // -25 the width is 10 + 25 = 35, so an accidental stays inside.
    if (bIgnoreRightDuration)
        r.Width = GetDigitWidth() / 2 - r.X;
    return r;
}

float TrecNvx4PureNote::GetUnderlineBottom() const
{
    const int32_t count = GetUnderlineCount();
    return count > 0 ? GetBounds_Underline(count - 1).GetBottom() : 0;
}

TGPRectF TrecNvx4PureNote::GetBounds_RightLine(int32_t RightLineIndex) const
{
    // An index without a matching line yields an empty rectangle instead of a position derived
    // from unused spacing slots.
    if (RightLineIndex < 0 || RightLineIndex >= GetRightLineCount())
        return {};
    const TrecNvx4PureNoteStyle& style = *GetStylePtr();
    const float H = style.GetDigitHeight();
    return CentredRect(GetRightLinePosX(RightLineIndex), -H / 2, style.GetDigitWidth() * style.RightLineWidthCoef,
                       H * style.RightLineHeightCoef);
}

TGPRectF TrecNvx4PureNote::GetBounds_RightDot(int32_t AIndex) const
{
    const TrecNvx4PureNoteStyle& style = *GetStylePtr();
    const float W = style.GetDigitWidth();
    const float H = style.GetDigitHeight();
    // Both sides derive from the digit height, so the dot stays round whatever the digit's
    // proportions.
    const float side = H * style.RightDotSizeCoef;
    // Only slot 0 positions the dots; later ones follow at the style's fixed gap. With slot 0 at
    // 0.9, a gap of 0.3 and W = 20, dot 1 is centred at 1.2 * 20 = 24.
    const float x = (Options.RightLineSpacingCoefArray[0] + static_cast<float>(AIndex) * style.RightDotsGapCoef) * W;
    return CentredRect(x, style.RightDotPosCoef.Y * H, side, side);
}

TGPRectF TrecNvx4PureNote::GetBounds_Underline(int32_t AUnderlineIndex) const
{
    if (AUnderlineIndex < 0 || AUnderlineIndex >= GetUnderlineCount())
        return {};
    return GetStylePtr()->GetBounds_Underline(AUnderlineIndex, GetRightDotCount());
}

// ===========================================================================
// Spacing of right lines and right dots
// ===========================================================================

void RightLineSpacingCoefArray_SetEvenly(int32_t Count, TRightLineSpacingCoefArray& Values, float Total)
{
    // A negative total or a count below 1 leaves every slot at zero.
    Values.fill(0);
    if (Total < 0 || Count < 1)
        return;
    // Dividing by Count + 1 leaves one equal gap after the last line too. A total of 4 with 3
    // lines gives steps of 1, so the lines stand at 1, 2 and 3. Slots beyond Count get the same
    // step.
    Values.fill(Total / static_cast<float>(Count + 1));
}

void PureNote_AutoSetRightLineSpacing(TrecNvx4PureNote& ANote, float AAWCoef)
{
    // A note without right lines keeps its array, since slot 0 may hold the position of its right
    // dot.
    const int32_t count = ANote.GetRightLineCount();
    if (count > 0)
        RightLineSpacingCoefArray_SetEvenly(count, ANote.Options.RightLineSpacingCoefArray, AAWCoef);
}

void PureNote_AutoSetRightDotSpacing(TrecNvx4PureNote& ANote, float AAWCoef)
{
    const float D = GetDocOptions().RightDot_DefaultPosCoef.X;
    const float half = AAWCoef / 2;
    // Shared with the first right line's step and written without checking the duration, so this
    // is meant for notes that have right dots.
    float& x = ANote.Options.RightLineSpacingCoefArray[0];
    switch (GetApplicationOptions().General.RightDotPos) {
    case rdptCenter:
        x = half;
        break;
    case rdptFixed:
        x = D;
        break;
    default:
        // In a narrow space the dot sits in the middle; in a wide one it moves past the default by
        // only a fifth of the excess. With D = 0.8 and a width of 3.6, half is 1.8 and x becomes
        // 0.8 + 1.0 * 0.2 = 1.0. Both branches meet at half = D, so the dot doesn't jump.
        x = half < D ? half : D + (half - D) * 0.2f;
        break;
    }
}

void PureNote_ZoomRightLineSpacing(TrecNvx4PureNote& ANote, float ZoomFactor)
{
    // Line centres are sums of these steps, so scaling every slot moves each line by the same
    // factor from the digit centre.
    for (float& coef : ANote.Options.RightLineSpacingCoefArray)
        coef *= ZoomFactor;
}

void PureNote_ZoomRightDotSpacing(TrecNvx4PureNote& ANote, float ZoomFactor)
{
    // A fixed dot keeps its distance when the spacing is zoomed, and the gap between several dots
    // belongs to the style, so only slot 0 changes.
    if (GetApplicationOptions().General.RightDotPos != rdptFixed)
        ANote.Options.RightLineSpacingCoefArray[0] *= ZoomFactor;
}

// ===========================================================================
// Element paths
// ===========================================================================

void PureNote_CreateElementPaths(const IGPGraphics& g, const TrecNvx4PureNote* APureNote, TNvx4NoteElementMask AMask,
                                 bool bScript, TNvx4PureNoteElementPaths& Paths)
{
    // Clearing first means a reused array holds no stale paths; a null entry stands for an element
    // that is absent or left out.
    Paths.fill(nullptr);
    if (!APureNote || !g)
        return;
    const TrecNvx4PureNote& note = *APureNote;
    TNvx4MusicFont* font = GMusicFont().get();
    // The mask lists elements to leave out: a set bit skips that element, and 0 asks for all of
    // them.
    const auto wanted = [AMask](TNvx4NoteElement AElement) { return (AMask & NoteElementBit(AElement)) == 0; };

    // The digit and accidental exist only as font glyphs. The dots and lines below can also be
    // plain shapes, so they are built even without a font.
    if (font && wanted(pneDigit))
        Paths[pneDigit] = DigitPath(g, *font, note);
    if (font && wanted(pneAccidental))
        Paths[pneAccidental] = AccidentalPath(g, *font, note);
    if (wanted(pneOctaveDots))
        Paths[pneOctaveDots] = MarksPath(g, font, bScript, AddDot, note.GetOctaveDotCount(),
                                         [&](int32_t i) { return OctaveDotSquare(note, i, bScript); });
    if (wanted(pneUnderlines))
        Paths[pneUnderlines] = MarksPath(g, font, bScript, AddLine, note.GetUnderlineCount(),
                                         [&](int32_t i) { return note.GetBounds_Underline(i); });
    if (wanted(pneRightDots))
        Paths[pneRightDots] = MarksPath(g, font, bScript, AddDot, note.GetRightDotCount(),
                                        [&](int32_t i) { return note.GetBounds_RightDot(i); });
    if (wanted(pneRightLines))
        Paths[pneRightLines] = MarksPath(g, font, bScript, AddLine, note.GetRightLineCount(),
                                         [&](int32_t i) { return note.GetBounds_RightLine(i); });
    // Grace notes belong to the note symbol.

    if (note.GetStylePtr()->GetbItalic())
        for (const IGPGraphicsPath& path : Paths)
            TQkGDIPlusPath::PathItalic(path, PureNote_ItalicAngle);
}

void PureNote_CreateElementPathsAtPos(const IGPGraphics& g, const TrecNvx4PureNote* APureNote, const TGPPointF& Pt,
                                      bool bOnlyBounds, TGPRectF& Bounds, TNvx4PureNoteElementPaths& Paths)
{
    // On a null note or graphics the paths are cleared, but Bounds keeps whatever the caller had
    // in it.
    Paths.fill(nullptr);
    if (!APureNote || !g)
        return;
    Bounds = APureNote->GetBounds(false, false);
    // Puts the left edge of the whole box, accidental included, at Pt.X and the digit's vertical
    // centre at Pt.Y. With Bounds.X = -25, H = 40 and Pt = (100, 50) the shift is (125, 70), so
    // the digit spans 30 to 70 vertically.
    const TGPPointF delta(Pt.X - Bounds.X, Pt.Y + APureNote->GetDigitHeight() / 2);
    Bounds.Offset(delta.X, delta.Y);
    // Measuring alone skips the path building, so Paths stays all null.
    if (bOnlyBounds)
        return;
    PureNote_CreateElementPaths(g, APureNote, 0, false, Paths);
    // Uses the same shift as Bounds, which keeps the drawn paths and the returned box together.
    PureNote_TranslateElementPaths(Paths, delta);
}

void PureNote_JoinElementPaths(const TNvx4PureNoteElementPaths& Paths, IGPGraphicsPath& APath)
{
    // The caller's path is replaced by a new one, not extended, and the element paths are joined
    // in array order.
    APath = TGPGraphicsPath::Create();
    for (const IGPGraphicsPath& path : Paths)
        TQkGDIPlusPath::PathAdd(APath, path, false, true);
}

TGPRectF PureNote_GetElementPathsBounds(const TNvx4PureNoteElementPaths& Paths)
{
    IGPGraphicsPath joined;
    PureNote_JoinElementPaths(Paths, joined);
    // Measured from the built shapes, unlike TrecNvx4PureNote::GetBounds, which works from style
    // sizes. With nothing to draw the result is an empty rectangle.
    return TQkGDIPlusPath::PathIsEmpty(joined) ? TGPRectF() : joined->GetBounds();
}

void PureNote_TranslateElementPaths(const TNvx4PureNoteElementPaths& Paths, const TGPPointF& DeltaPt)
{
    // The array is const but the paths it points to are moved in place, so calling this twice
    // shifts them twice.
    for (const IGPGraphicsPath& path : Paths)
        TQkGDIPlusPath::PathTranslate(path, DeltaPt);
}
