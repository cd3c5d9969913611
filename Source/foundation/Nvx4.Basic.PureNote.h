#pragma once
// One numbered note with its own options, and the exact layout of its parts:
// the digit (or a drum character), an accidental on its left, octave dots
// above or below, underlines (beams) below, right dots and right lines
// (dashes) on its right, and grace notes (left to the note symbol).
//
// Millimetres; y grows downwards. The digit stands with its bottom on y = 0
// and its top on y = -H, centred on x = 0, where W and H are the digit width
// and height of the note's style (Nvx4.Basic.PureNoteStyle).

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Basic.Types.h"

#include <array>
#include <cstdint>

// The seven drawing elements of a note, in element order. Bit i of an
// element mask stands for element i.
enum TNvx4NoteElement : uint8_t {
    pneDigit,
    pneAccidental,
    pneOctaveDots,
    pneUnderlines,
    pneRightDots,
    pneRightLines,
    pneGraceNotes
};
constexpr int32_t NoteElementCount = pneGraceNotes + 1;
using TNvx4NoteElementMask = uint32_t;
constexpr TNvx4NoteElementMask NoteElementBit(TNvx4NoteElement AElement) { return 1u << AElement; }
constexpr TNvx4NoteElementMask NoteElementMask_All = (1u << NoteElementCount) - 1;

// The element paths of a note; a null path for an element it does not have.
using TNvx4PureNoteElementPaths = std::array<IGPGraphicsPath, NoteElementCount>;

// The sheared angle of an italic note style, degrees.
constexpr float PureNote_ItalicAngle = 11.3f;
// The size factor of small accidentals (application option bUseSmallAcciental).
constexpr float PureNote_SmallAccidentalScale = 0.8f;
// Script octave dots are drawn at this fraction of their square.
constexpr float PureNote_ScriptOctaveDotScale = 0.7f;

struct TrecNvx4PureNoteOptions {
    TRightLineSpacingCoefArray RightLineSpacingCoefArray{};
    TrecNvx4NoteStyleIndex StyleIndex;

    TrecNvx4PureNoteOptions() { SetToDefault(false); }
    // Style (0, nssNormal); every spacing entry the document's default right-dot
    // x (bForRightDot) or its default right-line spacing.
    void SetToDefault(bool bForRightDot);
    const TrecNvx4PureNoteStyle* GetStylePtr() const { return StyleIndex.GetStylePtr(); }
    TGPPointF GetAccidentalPos() const { return GetStylePtr()->GetAccidentalPos(); }
    // The centre of right line i in digit widths from the digit's centre: the
    // sum of entries 0..i; 0 outside 0..6.
    float GetRightLinePosCoefX_Center(int32_t RightLineIndex) const;
    float GetRightLinePosX_Center(int32_t RightLineIndex) const;
    bool operator==(const TrecNvx4PureNoteOptions&) const = default;
};

struct TrecPureNoteElementCountInfo {
    int32_t OctaveDotHighCount = 0;
    int32_t OctaveDotLowCount = 0;
    int32_t OctaveDotCount = 0;
    int32_t AccidentalCount = 0;
    int32_t UnderlineCount = 0;
    int32_t RightDotCount = 0;
    int32_t RightLineCount = 0;
};

// Edges and boxes of a note relative to its reference point; the _Coef boxes
// in digit widths (x) and digit heights (y).
struct TrecPureNoteBoundsInfo {
    float X_Left = 0;
    float X_DigitLeft = 0;
    float X_DigitRight = 0;
    float X_Right = 0;
    float Y_Top = 0;
    float Y_Accidental = 0;
    float Y_OctaveDotHigh = 0;
    float Y_DigitTop = 0;
    float Y_DigitBottom = 0;
    float Y_FirstUnderline = 0;
    float Y_Bottom = 0;
    TGPRectF Bounds;
    TGPRectF Bounds_NoAccidental;
    // The digit column only (width W).
    TGPRectF Bounds_Basic;
    TGPRectF Bounds_Coef;
    TGPRectF Bounds_NoAccidental_Coef;
    TGPRectF Bounds_Basic_Coef;
};

struct TrecNvx4PureNote {
    TrecNvx4MusicPureNote MusicNote;
    TrecNvx4PureNoteOptions Options;

    TrecNvx4PureNote() { SetToDefault(); }

    // Each of these sets the music note and then resets the options for it.
    void Initialize(const TrecNvx4Pitch& APitch, TNvx4Duration ADuration);
    void Initialize_ToDrumPitch(const QString& ADrumChar, bool AUseCoreFont, TNvx4Duration ADuration);
    void SetToDefault();
    void SetDuration(TNvx4Duration ADuration);
    // These change only their field.
    void SetPitch(int ADigit, int AOctave, int AAccidental) { MusicNote.SetPitch(ADigit, AOctave, AAccidental); }
    void SetPitch(const TrecNvx4Pitch& APitch) { MusicNote.SetPitch(APitch); }
    void SetOctave(TNvx4Octave AOctave) { MusicNote.Pitch.Octave = AOctave; }
    void SetMainStyle(TNvx4NoteMainStyle AMainStyle) { Options.StyleIndex.MainStyle = AMainStyle; }
    void SetSubStyle(TNvx4NoteSubStyle ASubStyle) { Options.StyleIndex.SubStyle = ASubStyle; }
    void SetStyleIndex(const TrecNvx4NoteStyleIndex& AStyleIndex) { Options.StyleIndex = AStyleIndex; }

    TNvx4Duration GetDuration() const { return MusicNote.Duration; }
    TNvx4Accidental GetAccidental() const { return MusicNote.Pitch.Accidental; }
    const TrecNvx4NoteStyleIndex& GetStyleIndex() const { return Options.StyleIndex; }
    TNvx4NoteMainStyle GetMainStyle() const { return Options.StyleIndex.MainStyle; }
    // The note-style record of the style index; an index above 7 throws
    // EAssertionFailed (Nvx4.Basic.PureNoteStyle).
    const TrecNvx4PureNoteStyle* GetStylePtr() const { return Options.GetStylePtr(); }
    float GetDigitHeight() const { return GetStylePtr()->GetDigitHeight(); }
    float GetDigitWidth() const { return GetStylePtr()->GetDigitWidth(); }
    TGPSizeF GetDigitSize() const { return GetStylePtr()->GetDigitSize(); }
    int32_t GetOctaveDotCount() const { return Octave_GetDotCount(MusicNote.Pitch.Octave); }
    int32_t GetOctaveDotHighCount() const { return Octave_GetHighDotCount(MusicNote.Pitch.Octave); }
    int32_t GetOctaveDotLowCount() const { return Octave_GetLowDotCount(MusicNote.Pitch.Octave); }
    int32_t GetUnderlineCount() const { return MusicNote.GetUnderlineCount(); }
    int32_t GetRightDotCount() const { return MusicNote.GetRightDotCount(); }
    int32_t GetRightLineCount() const { return MusicNote.GetRightLineCount(); }
    bool IsDrum() const { return MusicNote.IsDrum(); }
    bool IsHighTune() const { return MusicNote.IsHighTune(); }
    bool WithAccidental() const { return MusicNote.WithAccidental(); }
    bool WithUnderline() const { return MusicNote.WithUnderline(); }
    bool WithRightDot() const { return MusicNote.WithRightDot(); }
    bool WithRightLine() const { return MusicNote.WithRightLine(); }
    bool WithRightDuration() const { return MusicNote.WithRightDuration(); }

    void GetElementCountInfo(TrecPureNoteElementCountInfo& ElementCountInfo) const;
    void GetElementCountAndBoundsInfo(TrecPureNoteElementCountInfo& ElementCountInfo,
                                      TrecPureNoteBoundsInfo& BoundsInfo) const;
    // With bIgnoreRightDuration the box ends at the digit's right edge.
    TGPRectF GetBounds(bool bIgnoreAccidental, bool bIgnoreRightDuration) const;
    float GetLeft() const { return GetBounds(false, false).GetLeft(); }
    float GetRight() const { return GetBounds(false, false).GetRight(); }
    float GetBottom() const { return GetBounds(false, false).GetBottom(); }
    float GetWidth() const { return GetBounds(false, false).Width; }
    // The bottom edge of the last underline; 0 without underlines.
    float GetUnderlineBottom() const;
    // The right-middle point of the accidental.
    TGPPointF GetAccidentalPos() const { return Options.GetAccidentalPos(); }
    float GetRightLinePosCoefX(int32_t RightLineIndex) const
    {
        return Options.GetRightLinePosCoefX_Center(RightLineIndex);
    }
    float GetRightLinePosX(int32_t RightLineIndex) const { return Options.GetRightLinePosX_Center(RightLineIndex); }
    // The zero rectangle for a line the note does not have.
    TGPRectF GetBounds_RightLine(int32_t RightLineIndex) const;
    // Right dots spaced in digit widths from entry 0 of the spacing array.
    TGPRectF GetBounds_RightDot(int32_t AIndex) const;
    // The zero rectangle for an underline the note does not have.
    TGPRectF GetBounds_Underline(int32_t AUnderlineIndex) const;
};

// All seven entries 0; then, unless Total < 0 or Count < 1, all Total / (Count + 1).
void RightLineSpacingCoefArray_SetEvenly(int32_t Count, TRightLineSpacingCoefArray& Values, float Total);

// The spacing of a note's right lines or its first right dot for an advance
// width of AAWCoef digit widths (the note symbol's record operations of the
// same names act on its main note through these).
// With right lines: AAWCoef spread evenly over them; otherwise nothing.
void PureNote_AutoSetRightLineSpacing(TrecNvx4PureNote& ANote, float AAWCoef);
// Entry 0 (the first right dot's x in digit widths) by the application
// option RightDotPos: centred in the advance width, fixed at the document's
// default, or (auto) centred until the default and then following at 0.2.
void PureNote_AutoSetRightDotSpacing(TrecNvx4PureNote& ANote, float AAWCoef);
void PureNote_ZoomRightLineSpacing(TrecNvx4PureNote& ANote, float ZoomFactor);
// Entry 0 scaled, except with a fixed right-dot position.
void PureNote_ZoomRightDotSpacing(TrecNvx4PureNote& ANote, float ZoomFactor);

// The seven element paths from the music font: an element whose bit is set
// in AMask is left null, as is every path without a note, a graphics or (for
// the glyphs and script strokes) the music font. bScript draws dots and lines
// as hand-written strokes. An italic style shears every path.
void PureNote_CreateElementPaths(const IGPGraphics& g, const TrecNvx4PureNote* APureNote, TNvx4NoteElementMask AMask,
                                 bool bScript, TNvx4PureNoteElementPaths& Paths);
// The note placed with the left edge of its bounds at Pt.X and the middle of
// its digit at Pt.Y; Bounds are the moved bounds. With bOnlyBounds no paths.
void PureNote_CreateElementPathsAtPos(const IGPGraphics& g, const TrecNvx4PureNote* APureNote, const TGPPointF& Pt,
                                      bool bOnlyBounds, TGPRectF& Bounds, TNvx4PureNoteElementPaths& Paths);
// A new path holding the paths in element order (null ones skipped).
void PureNote_JoinElementPaths(const TNvx4PureNoteElementPaths& Paths, IGPGraphicsPath& APath);
// The bounds of the joined paths without a pen; the zero rectangle when empty.
TGPRectF PureNote_GetElementPathsBounds(const TNvx4PureNoteElementPaths& Paths);
void PureNote_TranslateElementPaths(const TNvx4PureNoteElementPaths& Paths, const TGPPointF& DeltaPt);
