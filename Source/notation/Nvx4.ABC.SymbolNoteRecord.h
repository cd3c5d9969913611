#pragma once
// The record of a note symbol: one note, rest, drum note or chord with its
// grace notes, as the note text says it. It answers the layout's questions
// about pitches, duration, the spacing of right lines and dots, and the
// bounds of the note's parts; the note symbol builds its drawing from it.
//
// A chord is kept sorted from the lowest pitch up: pitch 0 stands on the
// baseline and the main pitch is a copy of it. Geometry is in millimetres
// relative to the note's reference point: the main digit stands on y = 0,
// centred on x = 0, y grows downwards.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Basic.PureNote.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

struct TrecNvx4ChordNoteOptions {
    // count - 1 entries: entry i is the distance from chord note i to chord
    // note i + 1 in digit heights of the style the chord is drawn in.
    std::vector<float> NoteSpacingCoefArray;
    bool bUseCommonRightDuration = false;
    // How far the shared right dots or lines are raised, mm.
    float ExtraOffsetYForCommonRightDuration = 10.0f;

    // Empty spacing, the document's common-right-duration flag, offset 10.
    void SetToDefault();
};

struct TrecNvx4ChordNote {
    TNvx4NotePitchArray Pitches;
    TrecNvx4ChordNoteOptions Options;

    // The pitches and the spacing emptied.
    void Clear();
    void SetToDefault();
    int32_t GetNoteCount() const { return static_cast<int32_t>(Pitches.size()); }
    bool IsEmpty() const { return Pitches.empty(); }
    // Ascending.
    void Sort();
    bool WithAccidental() const;
    // -(sum of spacing entries 0..AIndex - 1): 0 when empty, for AIndex 0 or
    // when the spacing array is too short.
    float GetNotePosY_Coef(int32_t AIndex) const;
};

struct TrecNvx4GraceNoteOptions {
    // The gap to the main note: x in digit widths, y in digit heights.
    TGPPointF GapCoef;
    // The group stands after the main note.
    bool bRight = false;
    // Eighths with one underline; otherwise sixteenths with two.
    bool b8th = false;

    // The document's grace gap, before the note, sixteenths.
    void SetToDefault();
};

struct TrecNvx4GraceNote {
    TNvx4PitchArray Pitches;
    TrecNvx4GraceNoteOptions Options;

    void SetToDefault();
    int32_t GetNoteCount() const { return static_cast<int32_t>(Pitches.size()); }
    bool IsEmpty() const { return Pitches.empty(); }
};

struct TNvx4NoteOptions {
    // The note's underlines connect to the next note's.
    bool bUnderlineConnection = false;
};

// How a chord note is turned into a pure note (bits may be combined).
enum TNvx4ChordNoteBuild : uint8_t {
    cnbFull = 0,
    // Right dots and lines removed (Duration_RemoveRightDot).
    cnbNoRightDuration = 1,
    cnbNoUnderline = 2,
    // The main style with the document's chord sub style.
    cnbChordSubStyle = 4,
    // Octave 0 for a low note (its dots are drawn below the shared underlines).
    cnbNoLowOctaveDots = 8
};
using TNvx4ChordNoteBuildFlags = uint8_t;

// What the spacing reads of every note (the control options, the main
// note's duration and accidental, whether it has grace notes or is a
// chord) comes first, within the record's first three cache lines.
struct TrecNvx4SymbolNote {
    TrecNvx4SymbolControlOptions ControlOptions;
    TNvx4NoteOptions Options;
    // The main pitch (for a chord a copy of its lowest pitch), the duration,
    // the right-line spacing and the note style.
    TrecNvx4PureNote MainNote;
    TrecNvx4GraceNote GraceNote;
    TrecNvx4ChordNote ChordNote;

    TrecNvx4SymbolNote() { SetToDefault(); }
    void SetToDefault();
    // Defaults, then the pure note as the main note.
    void Initialize(const TrecNvx4PureNote& APPureNote);

    // ---- pitches ----
    // Main pitch; a note that is no chord takes it as its one chord pitch.
    void SetMainNotePitch(const TrecNvx4Pitch& APitch);
    // The main pitch only.
    void SetMainNotePitch(int ADigit, int AOctave, int AAccidental);
    // Nothing for an empty array; else the chord becomes these pitches (see CheckChord).
    void SetPitches_Main(const TNvx4PitchArray& APitches, bool bResort)
    {
        SetPitches_Main(APitches.data(), static_cast<qsizetype>(APitches.size()), bResort);
    }
    // The same from ACount pitches at APitches (a note read keeps its pitch inline).
    void SetPitches_Main(const TrecNvx4Pitch* APitches, qsizetype ACount, bool bResort);
    // Grace pitches, grace options back to their defaults.
    void SetGrace(const TNvx4PitchArray& APitches);
    void SetPitches_Grace(const TNvx4PitchArray& APitches) { SetGrace(APitches); }
    // A chord is sorted (bResort), its lowest pitch becomes the main pitch and
    // its spacing and shared right-duration offset are computed; one pitch
    // becomes the main pitch; no pitches change nothing.
    void CheckChord(bool bResort);
    void AutoSetChordNoteSpacingArray();
    void AutoSetChordNoteExtraOffsetYForCommonRightDuration();

    // ---- main note ----
    void SetDigit(TNvx4Digit ADigit) { MainNote.MusicNote.Pitch.Digit = ADigit; }
    // Also resets the main note's options for the duration.
    void SetDuration(TNvx4Duration ADuration) { MainNote.SetDuration(ADuration); }
    void SetMainStyle(TNvx4NoteMainStyle AValue) { MainNote.SetMainStyle(AValue); }
    void SetSubStyle(TNvx4NoteSubStyle AValue) { MainNote.SetSubStyle(AValue); }
    void SetNoteStyleIndex(const TrecNvx4NoteStyleIndex& AValue) { MainNote.SetStyleIndex(AValue); }
    TNvx4Digit GetDigit() const { return MainNote.MusicNote.Pitch.Digit; }
    const TrecNvx4Pitch& GetMainNotePitch() const { return MainNote.MusicNote.Pitch; }
    TNvx4NoteMainStyle GetMainStyle() const { return MainNote.GetMainStyle(); }
    const TNvx4PitchArray& GetGracePitches() const { return GraceNote.Pitches; }
    // The chord pitches of a chord, else the main pitch alone.
    TNvx4PitchArray GetPitches() const;
    // GetPitches without the copy, valid while the record stays unchanged.
    std::span<const TrecNvx4Pitch> GetPitchesView() const
    {
        return IsChord() ? std::span<const TrecNvx4Pitch>(ChordNote.Pitches)
                         : std::span<const TrecNvx4Pitch>(&GetMainNotePitch(), 1);
    }
    // sdNone is read as a quarter.
    TNvx4Duration GetDuration() const;

    // ---- tests ----
    bool IsChord() const { return ChordNote.GetNoteCount() > 1; }
    bool IsDrum() const { return GetMainNotePitch().IsDrum(); }
    bool IsCharDrum() const { return GetMainNotePitch().IsCharDrum(); }
    bool IsRest() const { return GetMainNotePitch().IsRest(); }
    bool Is1To7() const { return GetMainNotePitch().Is1to7(); }
    bool Is0To7AndX() const;
    bool IsRegular() const { return Is0To7AndX() && !IsChord(); }
    // For a drum note: whether its characters are core-font ones, and the characters.
    bool IsDrum_Detail(bool& bInternal, QString& Chars) const;
    bool IsShouFengQinChord(int32_t& ChordLevel) const;
    bool WithAccidental() const;
    bool WithGrace() const { return !GraceNote.IsEmpty(); }
    bool WithUnderline() const { return MainNote.WithUnderline(); }
    bool WithRightDot() const { return MainNote.WithRightDot(); }
    bool WithRightline() const { return MainNote.WithRightLine(); }
    // An accidental or grace notes: room wanted on the left.
    bool WithLeftExtra() const { return WithAccidental() || WithGrace(); }

    // ---- octaves and transposition (never for a drum note) ----
    bool CanIncreaseOctave() const;
    bool CanDecreaseOctave() const;
    bool CanTranspose(int32_t AOffset) const;
    bool IncreaseOctave();
    bool DecreaseOctave();
    bool PitchesIsSame(const TrecNvx4SymbolNote& Another) const;
    // A drum note: the notes of its characters from the application
    // options' drum table; otherwise the pitches transposed (0..127) and
    // bChannelIsDrum false.
    TNvx4MidiNoteArray GetMidiNotes(int32_t ATranspose, bool& bChannelIsDrum) const;

    // ---- right lines and right dots ----
    const TRightLineSpacingCoefArray& RightLineSpacing_GetCoefArray() const
    {
        return MainNote.Options.RightLineSpacingCoefArray;
    }
    // Into the main note and into the control options' locked copy.
    void RightLineSpacing_SetCoefArray(const TRightLineSpacingCoefArray& Value);
    void AutoSetRightLineSpacing(float AAWCoef) { PureNote_AutoSetRightLineSpacing(MainNote, AAWCoef); }
    void AutoSetRightDotSpacing(float AAWCoef) { PureNote_AutoSetRightDotSpacing(MainNote, AAWCoef); }
    void ZoomRightLineSpacing(float ZoomFactor) { PureNote_ZoomRightLineSpacing(MainNote, ZoomFactor); }
    void ZoomRightDotSpacing(float ZoomFactor) { PureNote_ZoomRightDotSpacing(MainNote, ZoomFactor); }
    // The shared right dots or lines of a chord are drawn once (by the
    // document's chord right-duration style and the note's duration).
    bool ChordRightDurationIsCommon() const;

    // ---- styles ----
    const TrecNvx4PureNoteStyle* GetNoteStylePtr_Main() const { return MainNote.GetStylePtr(); }
    // The main style with the document's chord sub style when
    // bForceChordSubStyle, else the main note's style.
    const TrecNvx4PureNoteStyle* GetNoteStylePtr_Chord(bool bForceChordSubStyle) const;
    // Of the chord style for a chord, of the main style otherwise.
    float GetNoteDigitHeight(bool bForceChordSubStyle) const;
    float GetChordNotePosY(int32_t AIndex, bool bForceChordSubStyle) const;

    // ---- the notes a chord and a grace group are drawn from ----
    TrecNvx4PureNote GetChordPureNote(int32_t AIndex, TNvx4ChordNoteBuildFlags AFlags) const;
    // Eighth or sixteenth in the main style's grace sub style.
    TrecNvx4PureNote GetGracePureNote(int32_t AIndex) const;
    // Where grace note i stands right of grace note 0 (x_0 = 0, x_i = x_(i-1)
    // + the width of grace note i).
    float GetGraceNoteOffsetX(int32_t AIndex) const;

    // ---- bounds ----
    float GetNoteLeft() const;
    float GetNoteRight() const;
    // The layout bounds: main note or chord with the positioned grace group.
    TGPRectF GetBounds() const;
    TGPRectF GetBounds_Chord(bool bIgnoreAccidental, bool bIgnoreRightDuration, bool bForceChordSubStyle) const;
    TGPRectF GetBounds_MainAndChord(bool bIgnoreAccidental, bool bIgnoreRightDuration,
                                    bool bForceChordSubStyle) const;
    TGPRectF GetBounds_MainAndChord_Basic() const { return GetBounds_MainAndChord(true, true, true); }
    // The grace group (zero without grace notes); GapBetweenFirstAndLastNote
    // is the offset of the last grace note. Placed at the note unless
    // bIgnoreGracePos.
    TGPRectF GetBounds_Grace(float& GapBetweenFirstAndLastNote, bool bIgnoreGracePos) const;
    // Where the unplaced grace group goes: beside the note, its digits
    // GapCoef.Y digit heights above the main digit.
    TGPPointF GetGracePos() const;
    // Underline i of the main note; a drum note written with characters gets
    // underlines as wide as its text.
    TGPRectF GetBounds_Underline(int32_t AUnderlineIndex) const;
};
