/*
 * Keeps a note symbol's main pitch, chord and grace group consistent, and works out where their
 * parts lie and how far they reach. The chord's pitch list is the source for a chord: its first
 * entry is copied into the main note, and the spacing and the offset of shared right marks are
 * derived from it. Code that edits that list therefore has to run CheckChord before positions or
 * bounds are asked for. Measuring builds a temporary pure note per pitch, shifts its rectangle to
 * its place in the stack or grace row, and merges the results. Upward positions are negative.
 */
#include "Nvx4.ABC.SymbolNoteRecord.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

// Where a chord's shared right lines or right dots go.
enum TCommonPlace : uint8_t { cpNone, cpMiddle, cpBottom };

// Lines and dots are placed separately, so one style can share the lines yet leave the dots on
// each chord note. cpNone means not shared.
struct TChordRightDurationRow {
    TCommonPlace Lines;
    TCommonPlace Dots;
};

// One row per TNvx4ChordRightDurationStyle, in its order.
constexpr std::array<TChordRightDurationRow, 9> ChordRightDurationTable = {{
    {cpNone, cpNone},     // crdsLineNoCommon_DotNoCommon
    {cpMiddle, cpNone},   // crdsLineCommonMiddle_DotNoCommon
    {cpBottom, cpNone},   // crdsLineCommonBottom_DotNoCommon
    {cpNone, cpMiddle},   // crdsLineNoCommon_DotCommonMiddle
    {cpMiddle, cpMiddle}, // crdsLineCommonMiddle_DotCommonMiddle
    {cpBottom, cpMiddle}, // crdsLineCommonBottom_DotCommonMiddle
    {cpNone, cpBottom},   // crdsLineNoCommon_DotCommonBottom
    {cpMiddle, cpBottom}, // crdsLineCommonMiddle_DotCommonBottom
    {cpBottom, cpBottom}, // crdsLineCommonBottom_DotCommonBottom
}};

const TChordRightDurationRow& ChordRightDurationRow()
{
    const TNvx4ChordRightDurationStyle style = GetDocOptions().Param_Chord.GetChordRightDurationStyle();
    // A style value beyond the nine rows falls back to row 0, which shares nothing, so the array
    // is not read past its end.
    return ChordRightDurationTable[style < ChordRightDurationTable.size() ? style : 0];
}

// The place of the marks the duration has: its lines, else its dots.
TCommonPlace CommonPlaceFor(const TChordRightDurationRow& ARow, TNvx4Duration ADuration)
{
    return Duration_WithRightLine(ADuration) ? ARow.Lines : ARow.Dots;
}

// ARect is taken by value, so the shift into the chord's or grace row's coordinates leaves the
// caller's rectangle as it was.
void AddBounds(TGPRectF& ABounds, TGPRectF ARect, float ADx, float ADy)
{
    ARect.Offset(ADx, ADy);
    RectF_AddRect(ABounds, ARect, false, false);
}

} // namespace

// ===========================================================================
// Chord and grace parts
// ===========================================================================

void TrecNvx4ChordNoteOptions::SetToDefault()
{
    NoteSpacingCoefArray.clear();
    bUseCommonRightDuration = GetDocOptions().Param_Chord.bUseCommonRightDuration;
    // Only a starting value: CheckChord computes the real offset once the note is a chord.
    ExtraOffsetYForCommonRightDuration = 10.0f;
}

// Unlike SetToDefault, this keeps bUseCommonRightDuration and the extra offset, so SetPitches_Main
// can replace the pitches without losing the choice of shared marks.
void TrecNvx4ChordNote::Clear()
{
    Pitches.clear();
    Options.NoteSpacingCoefArray.clear();
}

void TrecNvx4ChordNote::SetToDefault()
{
    Pitches.clear();
    Options.SetToDefault();
}

void TrecNvx4ChordNote::Sort() { Pitches_Sort(Pitches, false); }

bool TrecNvx4ChordNote::WithAccidental() const
{
    return std::any_of(Pitches.begin(), Pitches.end(), [](const TrecNvx4Pitch& p) { return p.WithAccidental(); });
}

// Sums the steps below note AIndex and negates them, since higher notes lie at smaller y. With
// spacing {1.2, 1.5}, index 1 gives -1.2 and index 2 gives -2.7, in digit heights.
float TrecNvx4ChordNote::GetNotePosY_Coef(int32_t AIndex) const
{
    const std::vector<float>& spacing = Options.NoteSpacingCoefArray;
    // Note 0 is the reference at height 0. An index with too few spacing entries also gives 0, so
    // a stale spacing array stacks that note on the first one.
    if (IsEmpty() || AIndex <= 0 || static_cast<size_t>(AIndex) > spacing.size())
        return 0;
    float sum = 0;
    for (int32_t i = 0; i < AIndex; ++i)
        sum += spacing[static_cast<size_t>(i)];
    return -sum;
}

void TrecNvx4GraceNoteOptions::SetToDefault()
{
    GapCoef = GetDocOptions().GetGracePosCoef();
    bRight = false;
    b8th = false;
}

void TrecNvx4GraceNote::SetToDefault()
{
    Pitches.clear();
    Options.SetToDefault();
}

// ===========================================================================
// Set-up and pitches
// ===========================================================================

void TrecNvx4SymbolNote::SetToDefault()
{
    MainNote.SetToDefault();
    ChordNote.SetToDefault();
    GraceNote.SetToDefault();
    ControlOptions.SetToDefault();
    Options = TNvx4NoteOptions();
}

// Copies the main note only. The chord's pitch list stays empty until a pitch is set through
// SetMainNotePitch(APitch) or SetPitches_Main.
void TrecNvx4SymbolNote::Initialize(const TrecNvx4PureNote& APPureNote)
{
    SetToDefault();
    MainNote = APPureNote;
}

void TrecNvx4SymbolNote::SetMainNotePitch(const TrecNvx4Pitch& APitch)
{
    MainNote.SetPitch(APitch);
    // A single note mirrors its pitch as the one entry of the chord list. In a chord the list is
    // left alone, and the next CheckChord overwrites the main pitch with the list's first entry
    // again.
    if (!IsChord()) {
        ChordNote.Pitches.clear();
        ChordNote.Pitches.append(APitch);
    }
}

void TrecNvx4SymbolNote::SetMainNotePitch(int ADigit, int AOctave, int AAccidental)
{
    MainNote.SetPitch(ADigit, AOctave, AAccidental);
}

// APitches must not point into this note's own chord list, because that list is cleared before the
// copy. A count of zero or less leaves the note unchanged.
void TrecNvx4SymbolNote::SetPitches_Main(const TrecNvx4Pitch* APitches, qsizetype ACount, bool bResort)
{
    if (ACount <= 0)
        return;
    ChordNote.Clear();
    ChordNote.Pitches.append(APitches, ACount);
    CheckChord(bResort);
}

void TrecNvx4SymbolNote::SetGrace(const TNvx4PitchArray& APitches)
{
    GraceNote.Pitches = APitches;
    // Setting grace pitches also resets their side, length and gap, so bRight and b8th have to be
    // set after this call.
    GraceNote.Options.SetToDefault();
}

// The order of steps matters: sorting decides which pitch comes first, the spacing is measured
// between neighbours in that order, and the shared-mark offset sums the spacing. An empty list
// changes nothing; a single pitch is just copied to the main note.
void TrecNvx4SymbolNote::CheckChord(bool bResort)
{
    if (ChordNote.IsEmpty())
        return;
    if (!IsChord()) {
        MainNote.SetPitch(ChordNote.Pitches.front());
        return;
    }
    if (bResort)
        ChordNote.Sort();
    MainNote.SetPitch(ChordNote.Pitches.front());
    AutoSetChordNoteSpacingArray();
    AutoSetChordNoteExtraOffsetYForCommonRightDuration();
}

void TrecNvx4SymbolNote::AutoSetChordNoteSpacingArray()
{
    const int32_t count = ChordNote.GetNoteCount();
    std::vector<float>& spacing = ChordNote.Options.NoteSpacingCoefArray;
    const TrecNvx4DocOptionsParam_Chord_NoteSpacing& param = GetDocOptions().Param_Chord.NoteSpacing;
    // There is one step between each two neighbours, so count - 1 entries. The max keeps an empty
    // chord from turning -1 into a huge size.
    spacing.assign(static_cast<size_t>(std::max(count - 1, 0)), param.SpacingCoef_NonGapMode);
    if (!param.bGapMode)
        return;
    const float H = GetNoteStylePtr_Chord(true)->GetDigitHeight();
    // Right marks and underlines are stripped so that only the digits and their octave dots decide
    // the distance. The chord sub-style matches the style that H is taken from.
    constexpr TNvx4ChordNoteBuildFlags Bare = cnbNoRightDuration | cnbNoUnderline | cnbChordSubStyle;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const float top = GetChordPureNote(i, Bare).GetBounds(true, false).GetTop();
        const float bottom = GetChordPureNote(i + 1, Bare).GetBounds(false, false).GetBottom();
        // The step at which the upper note's bottom just touches the lower note's top, in digit
        // heights. With H 20, a lower top at -25 and an upper bottom at 5, this is 30 / 20 = 1.5;
        // the gap coefficient is then added.
        const float gap = H > 0 ? (bottom - top) / H : 0;
        spacing[static_cast<size_t>(i)] = gap + param.SpacingCoef_GapMode;
    }
}

// Needs the spacing array filled first, because yTop is the sum of its steps. The offset stays 0
// unless this duration's marks are shared at the middle of the chord.
void TrecNvx4SymbolNote::AutoSetChordNoteExtraOffsetYForCommonRightDuration()
{
    float& offset = ChordNote.Options.ExtraOffsetYForCommonRightDuration;
    offset = 0;
    const TNvx4Duration duration = GetDuration();
    if (!IsChord() || !Duration_WithRightDuration(duration))
        return;
    if (CommonPlaceFor(ChordRightDurationRow(), duration) != cpMiddle)
        return;
    const TrecNvx4PureNoteStyle& style = *GetNoteStylePtr_Chord(true);
    const float H = style.GetDigitHeight();
    const float yTop = GetChordNotePosY(ChordNote.GetNoteCount() - 1, true);
    const float e = Duration_WithRightDot(duration) ? -style.GetRightDotPos().Y : H / 2;
    // Half the stack's height less the height e the mark has on a single note. With H 20 and yTop
    // -30, a right line gives 25 - 10 = 15; with yTop 0 it would give 0.
    offset = (H - yTop) / 2 - e;
}

TNvx4PitchArray TrecNvx4SymbolNote::GetPitches() const
{
    const std::span<const TrecNvx4Pitch> pitches = GetPitchesView();
    return TNvx4PitchArray(pitches.begin(), pitches.end());
}

TNvx4Duration TrecNvx4SymbolNote::GetDuration() const
{
    const TNvx4Duration d = MainNote.GetDuration();
    // An unwritten duration counts as a quarter here, while MainNote itself keeps sdNone. Code
    // that must tell the two apart has to read MainNote.
    return d == sdNone ? sd4th : d;
}

// ===========================================================================
// Tests
// ===========================================================================

bool TrecNvx4SymbolNote::Is0To7AndX() const
{
    const TNvx4Digit d = GetDigit();
    return (d >= Digit0 && d <= Digit7) || d == DigitDrum;
}

bool TrecNvx4SymbolNote::IsDrum_Detail(bool& bInternal, QString& Chars) const
{
    // Both outputs are reset before the test, so a caller that ignores the result does not see
    // values from an earlier call.
    bInternal = false;
    Chars.clear();
    if (!IsDrum())
        return false;
    const TrecNvx4DrumPitch& drum = GetMainNotePitch().DrumPitch;
    bInternal = drum.bUseCoreFont;
    Chars = drum.GetChars();
    return true;
}

bool TrecNvx4SymbolNote::IsShouFengQinChord(int32_t& ChordLevel) const
{
    ChordLevel = 0;
    return !IsChord() && MainNote.MusicNote.IsShouFengQinChord(ChordLevel);
}

bool TrecNvx4SymbolNote::WithAccidental() const
{
    return IsChord() ? ChordNote.WithAccidental() : MainNote.WithAccidental();
}

// ===========================================================================
// Octaves, transposition, MIDI notes
// ===========================================================================

bool TrecNvx4SymbolNote::CanIncreaseOctave() const
{
    // Main and grace pitches must both fit, or the whole note is refused. That keeps the two from
    // drifting an octave apart.
    return !IsDrum() && Pitches_CanIncreaseOctave(GetPitchesView()) &&
           (!WithGrace() || Pitches_CanIncreaseOctave(GraceNote.Pitches));
}

bool TrecNvx4SymbolNote::CanDecreaseOctave() const
{
    return !IsDrum() && Pitches_CanDecreaseOctave(GetPitchesView()) &&
           (!WithGrace() || Pitches_CanDecreaseOctave(GraceNote.Pitches));
}

bool TrecNvx4SymbolNote::CanTranspose(int32_t AOffset) const
{
    // The same all-or-nothing rule as for octaves, with percussion notes refused since they have
    // no pitch to shift.
    return !IsDrum() && Pitches_CanTranspose_Semitone(GetPitchesView(), AOffset) &&
           (!WithGrace() || Pitches_CanTranspose_Semitone(GraceNote.Pitches, AOffset));
}

namespace {

// Moves the note's pitches one octave with AMove; the chord is checked again
// (the main pitch and, in gap mode, the spacing follow it) and a single
// note's chord copy follows its main pitch.
bool MoveOctave(TrecNvx4SymbolNote& ANote, bool (*AMove)(std::span<TrecNvx4Pitch>))
{
    if (ANote.IsChord()) {
        // AMove's result is dropped because the callers have already tested that all pitches can
        // move.
        AMove(ANote.ChordNote.Pitches);
        // No resort is needed: moving all pitches by the same octave keeps their order.
        ANote.CheckChord(false);
    } else {
        // Works on a copy and writes it back through SetMainNotePitch, which updates the main note
        // and its mirror in the chord list together.
        TrecNvx4Pitch pitch = ANote.GetMainNotePitch();
        AMove(std::span<TrecNvx4Pitch>(&pitch, 1));
        ANote.SetMainNotePitch(pitch);
    }
    if (ANote.WithGrace())
        AMove(ANote.GraceNote.Pitches);
    return true;
}

} // namespace

// The test runs first and stops the expression when it fails, so a false result means the note was
// not touched.
bool TrecNvx4SymbolNote::IncreaseOctave() { return CanIncreaseOctave() && MoveOctave(*this, Pitches_IncreaseOctave); }

bool TrecNvx4SymbolNote::DecreaseOctave() { return CanDecreaseOctave() && MoveOctave(*this, Pitches_DecreaseOctave); }

bool TrecNvx4SymbolNote::PitchesIsSame(const TrecNvx4SymbolNote& Another) const
{
    return Pitches_IsEqual_View(GetPitchesView(), Another.GetPitchesView());
}

TNvx4MidiNoteArray TrecNvx4SymbolNote::GetMidiNotes(int32_t ATranspose, bool& bChannelIsDrum) const
{
    // Stays false for pitched notes; for percussion the variable is handed to GetVoices.
    bChannelIsDrum = false;
    bool bInternal = false;
    QString chars;
    if (IsDrum_Detail(bInternal, chars))
        return TNvx4MidiNoteArray(std::span<const uint8_t>(
            GetApplicationOptions().MakeBufferOptions.Drums.GetVoices(bInternal, chars, ATranspose, bChannelIsDrum)));
    return Pitches_ToMidiNotes(GetPitchesView(), ATranspose);
}

// ===========================================================================
// Right lines, styles, chord and grace notes
// ===========================================================================

void TrecNvx4SymbolNote::RightLineSpacing_SetCoefArray(const TRightLineSpacingCoefArray& Value)
{
    // The coefficients are held in the main note's options and in the control options, and both
    // copies must be written together.
    MainNote.Options.RightLineSpacingCoefArray = Value;
    ControlOptions.AWCoef.RightLineSpacingCoefArray = Value;
}

bool TrecNvx4SymbolNote::ChordRightDurationIsCommon() const
{
    const TChordRightDurationRow& row = ChordRightDurationRow();
    const TNvx4Duration duration = GetDuration();
    // With neither lines nor dots to go by, the answer is yes only if the style shares both.
    // crdsLineCommonMiddle_DotNoCommon thus gives true for a duration with right lines but false
    // for a plain quarter.
    if (!Duration_WithRightDuration(duration))
        return row.Lines != cpNone && row.Dots != cpNone;
    return CommonPlaceFor(row, duration) != cpNone;
}

const TrecNvx4PureNoteStyle* TrecNvx4SymbolNote::GetNoteStylePtr_Chord(bool bForceChordSubStyle) const
{
    return bForceChordSubStyle ? GetPureNoteStylePtr_Chord(GetMainStyle()) : GetNoteStylePtr_Main();
}

float TrecNvx4SymbolNote::GetNoteDigitHeight(bool bForceChordSubStyle) const
{
    return IsChord() ? GetNoteStylePtr_Chord(bForceChordSubStyle)->GetDigitHeight()
                     : GetNoteStylePtr_Main()->GetDigitHeight();
}

// bForceChordSubStyle must match the style the notes are built with, as it selects the digit
// height that turns the spacing coefficients into distances.
float TrecNvx4SymbolNote::GetChordNotePosY(int32_t AIndex, bool bForceChordSubStyle) const
{
    if (!IsChord())
        return 0;
    return ChordNote.GetNotePosY_Coef(AIndex) * GetNoteDigitHeight(bForceChordSubStyle);
}

// Starts from a copy of the main note, so style and options carry over and only pitch, duration
// and flagged parts differ. An index outside the chord list throws, which includes index 0 while
// that list is empty.
TrecNvx4PureNote TrecNvx4SymbolNote::GetChordPureNote(int32_t AIndex, TNvx4ChordNoteBuildFlags AFlags) const
{
    TrecNvx4PureNote note = MainNote;
    if (AIndex < 0 || AIndex >= ChordNote.GetNoteCount())
        throw std::out_of_range("Chord note index out of range");
    note.MusicNote.Pitch = ChordNote.Pitches[AIndex];
    TNvx4Duration duration = GetDuration();
    if (AFlags & cnbNoRightDuration)
        Duration_RemoveRightDot(duration);
    if (AFlags & cnbNoUnderline)
        Duration_RemoveUnderline(duration);
    note.MusicNote.Duration = duration;
    if (AFlags & cnbChordSubStyle)
        note.SetSubStyle(GetDocOptions().Param_Chord.NoteSubStyle);
    // Lifting a low octave to 0 removes its dots but also changes the pitch, so a note built with
    // this flag is for drawing and not for sound.
    if ((AFlags & cnbNoLowOctaveDots) && note.MusicNote.Pitch.Octave < 0)
        note.SetOctave(0);
    return note;
}

TrecNvx4PureNote TrecNvx4SymbolNote::GetGracePureNote(int32_t AIndex) const
{
    TrecNvx4PureNote note;
    note.Initialize(GraceNote.Pitches.at(static_cast<size_t>(AIndex)), GraceNote.Options.b8th ? sd8th : sd16th);
    note.SetStyleIndex(TrecNvx4NoteStyleIndex::Create(GetMainStyle(), nssGrace));
    return note;
}

// Adds the widths of notes 1 to AIndex, leaving out note 0. Widths 8, 10 and 12 give 0, 10 and 22.
// GetBounds_Grace advances x by the same rule, so the two must change together.
float TrecNvx4SymbolNote::GetGraceNoteOffsetX(int32_t AIndex) const
{
    float x = 0;
    for (int32_t i = 1; i <= AIndex; ++i)
        x += GetGracePureNote(i).GetWidth();
    return x;
}

// ===========================================================================
// Bounds
// ===========================================================================

float TrecNvx4SymbolNote::GetNoteLeft() const
{
    if (!IsChord())
        return MainNote.GetLeft();
    const TrecNvx4PureNoteStyle& chordStyle = *GetNoteStylePtr_Chord(true);
    // x = 0 is the centre of the digit, hence half a digit width to the left.
    if (!ChordNote.WithAccidental())
        return -chordStyle.GetDigitWidth() / 2;
    // One accidental anywhere in the chord moves the left edge for the whole stack, even if the
    // lowest note has none.
    return MainNote.GetAccidentalPos().X - chordStyle.GetAccidentalWidth();
}

float TrecNvx4SymbolNote::GetNoteRight() const
{
    if (!IsChord())
        return MainNote.GetRight();
    // Note 0 is built with its right marks, so their extent is included in the right edge.
    return GetChordPureNote(0, cnbChordSubStyle).GetRight();
}

TGPRectF TrecNvx4SymbolNote::GetBounds() const
{
    // The chord is measured in the chord sub-style here, with accidentals and right marks
    // included.
    TGPRectF bounds = GetBounds_MainAndChord(false, false, true);
    float gap = 0;
    RectF_AddRect(bounds, GetBounds_Grace(gap, false), false, false);
    return bounds;
}

TGPRectF TrecNvx4SymbolNote::GetBounds_Chord(bool bIgnoreAccidental, bool bIgnoreRightDuration,
                                             bool bForceChordSubStyle) const
{
    if (!IsChord())
        return {};
    const TNvx4ChordNoteBuildFlags style = bForceChordSubStyle ? cnbChordSubStyle : cnbFull;
    TGPRectF bounds = GetChordPureNote(0, style).GetBounds(bIgnoreAccidental, false);
    for (int32_t i = 1; i < ChordNote.GetNoteCount(); ++i) {
        // Upper notes are measured without right marks and underlines; note 0 alone brings those
        // into the rectangle.
        const TrecNvx4PureNote note = GetChordPureNote(i, style | cnbNoRightDuration | cnbNoUnderline);
        AddBounds(bounds, note.GetBounds(bIgnoreAccidental, false), 0, GetChordNotePosY(i, bForceChordSubStyle));
    }
    // Moves the right edge back to that of the digit. With X -14 and a digit width of 16, the
    // width becomes 8 + 14 = 22 and the right edge lies at 8.
    if (bIgnoreRightDuration)
        bounds.Width = GetNoteStylePtr_Chord(bForceChordSubStyle)->GetDigitWidth() / 2 - bounds.X;
    return bounds;
}

TGPRectF TrecNvx4SymbolNote::GetBounds_MainAndChord(bool bIgnoreAccidental, bool bIgnoreRightDuration,
                                                    bool bForceChordSubStyle) const
{
    return IsChord() ? GetBounds_Chord(bIgnoreAccidental, bIgnoreRightDuration, bForceChordSubStyle)
                     : MainNote.GetBounds(bIgnoreAccidental, bIgnoreRightDuration);
}

// GapBetweenFirstAndLastNote receives the distance from the first grace note's origin to the last
// one's, 0 for an empty or single-note group. With bIgnoreGracePos the rectangle stays relative to
// the first grace note.
TGPRectF TrecNvx4SymbolNote::GetBounds_Grace(float& GapBetweenFirstAndLastNote, bool bIgnoreGracePos) const
{
    GapBetweenFirstAndLastNote = 0;
    if (GraceNote.IsEmpty())
        return {};
    TGPRectF bounds = GetGracePureNote(0).GetBounds(false, false);
    float x = 0;
    for (int32_t i = 1; i < GraceNote.GetNoteCount(); ++i) {
        const TrecNvx4PureNote note = GetGracePureNote(i);
        x += note.GetWidth();
        AddBounds(bounds, note.GetBounds(false, false), x, 0);
    }
    GapBetweenFirstAndLastNote = x;
    if (!bIgnoreGracePos) {
        const TGPPointF pos = GetGracePos();
        bounds.Offset(pos.X, pos.Y);
    }
    return bounds;
}

TGPPointF TrecNvx4SymbolNote::GetGracePos() const
{
    const float W = MainNote.GetDigitWidth();
    const float H = MainNote.GetDigitHeight();
    const TGPPointF& gap = GraceNote.Options.GapCoef;
    float unused = 0;
    // Must pass true: with false, GetBounds_Grace would call GetGracePos again without end.
    const TGPRectF B = GetBounds_Grace(unused, true);
    // Places the group's near edge a gap away from the note. On the left, with note left -10, W
    // 16, gap.X 0.25 and B's right edge at 30, x is -10 - 4 - 30 = -44, so the group ends at -14.
    const float x = GraceNote.Options.bRight ? GetNoteRight() + W * gap.X - B.GetLeft()
                                             : GetNoteLeft() - W * gap.X - B.GetRight();
    return {x, -(H + H * gap.Y)};
}

TGPRectF TrecNvx4SymbolNote::GetBounds_Underline(int32_t AUnderlineIndex) const
{
    TGPRectF bounds = MainNote.GetBounds_Underline(AUnderlineIndex);
    // An underline index that yields no area is returned as it is; only percussion written as
    // characters goes on to have its underline fitted to the text.
    if (bounds.IsEmptyArea() || !IsCharDrum())
        return bounds;
    TGPRectF text;
    MusicFont_GetCachedTextPath_AtPos(fuDrumPitch, GetMainNotePitch().DrumPitch.GetChars(), {0, 0}, rpMiddleBottom,
                                      text, true);
    // Without a font to measure with, the underline keeps the digit's width.
    if (text.Width > 0) {
        // Only the horizontal extent follows the text; the underline's height and vertical place
        // stay those of the main note.
        bounds.X = text.X;
        bounds.Width = text.Width;
    }
    return bounds;
}
