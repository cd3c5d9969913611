#pragma once
// The note symbol: one note, rest, drum note or chord of a voice with its
// grace notes, drawn as the seven elements of a numbered note (digit,
// accidental, octave dots, underlines, right dots, right lines, grace notes).
// A chord is drawn as numbered notes stacked from the lowest up with shared
// underlines; grace notes as a small beamed group with a quarter-ellipse
// slur, before or after the main note.
//
// Also the factory that turns a note read from a voice into a symbol, and
// the chord and grace paths that texts with notes draw.

#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.ABC.SymbolNoteRecord.h"
#include "Nvx4.Symbol.Common.h"

#include <memory>
#include <vector>

class TNvx4SymbolNote : public TNvx4SymbolOf<TrecNvx4SymbolNote, sbstNote> {
public:
    // Copies the record (a default one for nullptr).
    explicit TNvx4SymbolNote(const TrecNvx4SymbolNote* APRec);
    // Takes the record over instead of copying it.
    explicit TNvx4SymbolNote(TrecNvx4SymbolNote&& ARec);
    ~TNvx4SymbolNote() override;

    // ---- properties (each setter marks the symbol for update) ----
    TNvx4Digit GetDigit() const { return SymbolRec.GetDigit(); }
    void SetDigit(TNvx4Digit AValue);
    // GetDuration is the base's (sdNone read as a quarter).
    void SetDuration(TNvx4Duration AValue);
    int32_t GetUnderlineCount() const { return SymbolRec.MainNote.GetUnderlineCount(); }
    int32_t GetRightlineCount() const { return SymbolRec.MainNote.GetRightLineCount(); }
    int32_t GetRightDotCount() const { return SymbolRec.MainNote.GetRightDotCount(); }
    const TRightLineSpacingCoefArray& GetRightLineSpacingCoefArray() const
    {
        return SymbolRec.RightLineSpacing_GetCoefArray();
    }
    // Into the main note and the control options' locked copy; the symbol
    // needs an update when it has right lines.
    void SetRightLineSpacingCoefArray(const TRightLineSpacingCoefArray& AValue);
    bool GetLockRightlineSpacingCoef() const { return SymbolRec.ControlOptions.RightLineSpacingCoefIsLocked(); }
    bool GetUnderlineConnectStatus() const { return SymbolRec.Options.bUnderlineConnection; }
    void SetUnderlineConnectStatus(bool AValue) { SymbolRec.Options.bUnderlineConnection = AValue; }
    TNvx4UnderlineConnectType GetUnderlineConnectType() const { return SymbolRec.ControlOptions.UnderlineConnectType; }
    void SetUnderlineConnectType(TNvx4UnderlineConnectType AValue);
    TGPRectF GetBasicBounds() const { return SymbolRec.GetBounds_MainAndChord_Basic(); }

    // ---- questions answered by the record ----
    const TrecNvx4Pitch& GetMainNotePitch() const { return SymbolRec.GetMainNotePitch(); }
    TNvx4PitchArray GetPitches() const { return SymbolRec.GetPitches(); }
    const TNvx4PitchArray& GetGracePitches() const { return SymbolRec.GetGracePitches(); }
    TNvx4MidiNoteArray GetMidiNotes(int32_t ATranspose, bool& bChannelIsDrum) const
    {
        return SymbolRec.GetMidiNotes(ATranspose, bChannelIsDrum);
    }
    bool IsChord() const { return SymbolRec.IsChord(); }
    bool IsDrum() const { return SymbolRec.IsDrum(); }
    bool IsDrum_Detail(bool& bInternal, QString& Chars) const { return SymbolRec.IsDrum_Detail(bInternal, Chars); }
    bool IsRest() const { return SymbolRec.IsRest(); }
    bool IsDrumOrRest() const { return IsDrum() || IsRest(); }
    bool Is1To7() const { return SymbolRec.Is1To7(); }
    bool IsShouFengQinChord(int32_t& ChordLevel) const { return SymbolRec.IsShouFengQinChord(ChordLevel); }
    bool WithAccidental() const { return SymbolRec.WithAccidental(); }
    bool WithGrace() const { return SymbolRec.WithGrace(); }
    bool PitchesIsSame(const TNvx4SymbolNote& Another) const { return SymbolRec.PitchesIsSame(Another.SymbolRec); }

    // ---- right lines ----
    // The centre of right line i from the reference point: in digit widths
    // of the main note's style, and in mm.
    float GetRighlineOffsetCoefX(int32_t AIndex) const { return SymbolRec.MainNote.GetRightLinePosCoefX(AIndex); }
    float GetRighlineOffsetX(int32_t AIndex) const { return SymbolRec.MainNote.GetRightLinePosX(AIndex); }
    // Spacing coefficient i in digit widths of the symbol's own style (0
    // outside 0..6), and the sum of spacings 0..i.
    float GetRighlineSpacing(int32_t AIndex) const;
    float GetRighlinePosX(int32_t AIndex) const;
    TGPRectF GetRightlineRect(int32_t AIndex) const { return SymbolRec.MainNote.GetBounds_RightLine(AIndex); }
    // The duration (quarters) reached at PosOffset mm right of the reference
    // point: 0 before it, the whole DV from the advance width on; each right
    // line stands for one quarter.
    float GetDVOffsetFromPosOffset(float PosOffset) const;

protected:
    // The record's bounds, also kept as the layout facts' own bounds.
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;
    TrecNvx4PureNote* RecordMainNote() override { return &SymbolRec.MainNote; }
    using TNvx4Symbol::RecordMainNote;
    bool RecordWithLeftExtra() const override { return SymbolRec.WithLeftExtra(); }

private:
    // Bit i skips element i: what a branch hides, and the underlines that
    // the automatic beams draw instead.
    TNvx4NoteElementMask GetElementMask() const;
};
using PNvx4SymbolNote = std::unique_ptr<TNvx4SymbolNote>;

// A new note symbol of a copy of the record, updated.
PNvx4SymbolNote SymbolNote_CreateFromRec(const TrecNvx4SymbolNote& ARec);
// The same for a default record with that main pitch.
PNvx4SymbolNote SymbolNote_CreateFromPitch(const TrecNvx4Pitch& APitch);

// The note of a voice: none unless Info holds a note. The symbol carries
// the arc starts and ends and the articulations written in the note's text.
PNvx4SymbolNote ABC_CreateSymbol_Note(const TrecNvx4ABCParseInfo_Note& Info);

// The seven element paths of a chord (one pitch is a chord of one) in the
// record's own style: the stacked notes in element 0, the shared underlines
// in 3, the lowest note's low octave dots below them in 2, and shared right
// dots or lines in 4. Bit i of AMask skips element i; nothing without a graphics.
void SymbolNote_CreateChordElementPaths(const IGPGraphics& g, const TrecNvx4SymbolNote& ARec,
                                        TNvx4NoteElementMask AMask, TNvx4PureNoteElementPaths& Paths);
// The grace group as one path: the notes side by side, their underlines
// spanning the group, and the slur. Placed at the note unless bUnpositioned
// (then grace note 0 stands at the reference point). Null without grace notes.
IGPGraphicsPath SymbolNote_CreateGracePath(const IGPGraphics& g, const TrecNvx4SymbolNote& ARec, bool bUnpositioned);

// The underline bars of a run of notes drawn as one, in the coordinates the
// notes are placed in: per level, one bar over each stretch of consecutive
// notes that have that level (a note alone gets its own underlines).
// Appended to ABars run by run, level by level.
void SymbolNote_AddUnderlineBarsOfRun(const std::vector<const TNvx4SymbolNote*>& ARun, std::vector<TGPRectF>& ABars);

// The chord (or single note) of the pitches in the style, its left edge at
// Pt.X and its baseline at Pt.Y; returns the moved bounds.
TGPRectF SymbolNote_CreatePath_ChordAt(const IGPGraphics& g, const TGPPointF& Pt,
                                       const TrecNvx4NoteStyleIndex& AStyleIndex, const TNvx4PitchArray& APitches,
                                       TGPRectF& Bounds, TNvx4PureNoteElementPaths& Paths);
// The grace group alone, its left edge at Pt.X and its reference at Pt.Y;
// returns the moved bounds.
TGPRectF SymbolNote_CreatePath_GraceAt(const IGPGraphics& g, const TGPPointF& Pt, TNvx4NoteMainStyle AMainStyle,
                                       bool bRight, bool b8th, const TNvx4PitchArray& APitches, TGPRectF& Bounds,
                                       IGPGraphicsPath& Path);
