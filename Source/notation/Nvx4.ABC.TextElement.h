#pragma once
// One element of a rich text: the words, blanks and gaps of a text symbol
// and the brace groups that stand for something richer (a key and meters,
// a tempo mark, a note, grace notes, a chord, a framed bar number, lines,
// shapes, arcs, a chord name, a multi-measure rest, a complex play mark, a
// scatter text, a free drawing or a beat drawing). Every element carries
// the fields of every kind; only those of its kind mean anything.
//
// Also the readers of the tagged elements («{GAP:2}», «{bny:12,1}»,
// «{glh:3,20,abc}», ...): each reads the inside of a brace group (without
// its braces) into an element and fails, leaving the element invalid, when
// the group is not of its kind. The text symbol's reader tries them in its
// brace order.
//
// The element kinds whose inner text is parsed only when drawn (scatter
// text, lines and curves, beat drawing) are tested with the graphic text
// elements, one layer up (TextElement_IsScatterText and its companions).

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.ComplexPlay.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

enum TNvx4TextElementType : uint8_t {
    stetInvalid,
    stetWhiteSpace,
    stetGap,
    stetNormalText,
    stetMultiLineRightAlignText,
    stetKeyAndMeters,
    stetPureNote,
    stetTempo,
    stetComplexPlay,
    stetGrace,
    stetChord,
    stetBarNumber,
    stetWaveLine,
    stetSolidLine,
    stetGeneralLine,
    stetRectangle,
    stetEllipse,
    stetArc,
    stetInsideMeasure,
    stetChordName,
    stetNoteWithCircle,
    stetScatterText,
    stetLinesAndCurves,
    stetOverlay,
    stetBeatDrawing
};
constexpr int TextElementTypeCount = stetBeatDrawing + 1;

// The most characters a normal or multi-line text element keeps.
constexpr int32_t TextElement_MaxTextLength = 5000;

// The mark of a complex-play element. It is the largest field of an element
// (over 400 of some 900 bytes) and few elements are play marks, so it lives
// in a block of its own, made when it is first written. Unwritten, it reads
// as an invalid mark.
class TTextElementComplexPlay {
public:
    TTextElementComplexPlay() = default;
    TTextElementComplexPlay(const TTextElementComplexPlay& AOther) { *this = AOther; }
    TTextElementComplexPlay(TTextElementComplexPlay&&) noexcept = default;
    TTextElementComplexPlay& operator=(const TTextElementComplexPlay& AOther)
    {
        if (this != &AOther)
            FValue = AOther.FValue ? std::make_unique<TrecComplexPlay>(*AOther.FValue) : nullptr;
        return *this;
    }
    TTextElementComplexPlay& operator=(TTextElementComplexPlay&&) noexcept = default;

    const TrecComplexPlay& Get() const;
    TrecComplexPlay& Edit();
    void SetToInvalid() { FValue.reset(); }

private:
    std::unique_ptr<TrecComplexPlay> FValue;
};

struct TRecNvx4TextElement {
    TNvx4TextElementType aType = stetInvalid;
    int32_t WhiteSpaceCount = 0;
    float Gap = 0; // mm
    QString NormalText;
    QString MultiLineRightAlignText;
    TrecNvx4KeyAndMeters KeyAndMeters;
    TrecNvx4MusicPureNote PureNote;
    float Tempo = 120.0f;
    TNvx4TempoIsType TempoIsType = tit4th;
    TTextElementComplexPlay ComplexPlay;
    bool bGraceIsRight = false;
    bool bGraceIs8th = false;
    TNvx4PitchArray GracePitches;
    TNvx4PitchArray ChordPitches;
    TNvx4NoteSubStyle ChordSubStyle = nssZip;
    QString BarNumber_Text;
    int32_t BarNumber_FrameType = 0;
    float Arc_Length = 0;
    int32_t Arc_Style = 0;
    bool WaveLine_bVert = false;
    float WaveLine_Length = 10.0f;
    int32_t WaveLine_AType = 0;
    bool SolidLine_bVert = false;
    float SolidLine_Length = 0;
    TNvx4GeneralLineType GeneralLine_Type = gltSolidLine;
    bool GeneralLine_bVert = false;
    float GeneralLine_Length = 0;
    QString GeneralLine_Text;
    TNvx4FangZiTextPos GeneralLine_TextPos = fztpStart;
    bool GeneralLine_bFangZiIsDown = false;
    TGPSizeF Rectangle_Size{10, 5};
    bool Rectangle_bDashed = false;
    bool Rectangle_bFilled = false;
    TGPSizeF Ellipse_Size{10, 8};
    bool Ellipse_bDashed = false;
    bool Ellipse_bFilled = false;
    int32_t InsideMeasure_type = 0;
    float InsideMeasure_Length = 0;
    QString InsideMeasure_Text;
    QString ChordName_Text;
    QString NoteWithCircle_Text;
    QString ScatterText;
    QString LinesAndCurves_Str;
    TrecOverlaySymbolParams Params_Overlay;
    QString BeatDrawing_Str;

    // Invalid: the members start as SetToInvalid leaves them, but the key
    // and the note, whose own records start otherwise.
    TRecNvx4TextElement()
    {
        KeyAndMeters.SetToInvalid();
        PureNote.SetToDefault();
    }
    // stetInvalid with every field at its start value: no key, no meters,
    // tempo 120 on the quarter, chords zipped, a wave line 10 long, a
    // rectangle 10 x 5 and an ellipse 10 x 8, neither dashed.
    void SetToInvalid();
    // A normal-text element of the first 5000 characters of ARealText.
    void SetNormalText(const QString& ARealText);

    // ---- element tests: true for the kind, its fields handed out; the
    //      outputs are cleared (or set to the stated defaults) otherwise ----
    bool IsNormalText(QString& ARealText) const;
    // A key-and-meters element with a valid key or a valid meter.
    bool IsKeyAndMeters(TrecNvx4KeyAndMeters& AKeyAndMeters) const;
    bool IsPureNote(TrecNvx4MusicPureNote& APureNote) const;
    bool IsChord(TNvx4PitchArray& AChordPitches, TNvx4NoteSubStyle& ASubStyle) const;
    // A chord of exactly one pitch.
    bool IsChord_SingleNote(TrecNvx4Pitch& APitch, TNvx4NoteSubStyle& ASubStyle) const;
    // The tempo in quarter notes per minute (120 and tit4th otherwise).
    bool IsTempo(float& ATempo, TNvx4TempoIsType& ATempoIsType) const;
    bool IsComplexPlay(TrecComplexPlay& AComplexPlay) const;
    bool IsBarNumber(QString& AText, int32_t& AFrameType) const;
    bool IsWaveLine(bool& AbVert, float& ALength, int32_t& AType) const;
    bool IsSolidLine(bool& AbVert, float& ALength) const;
    bool IsGeneralLine(TNvx4GeneralLineType& AType, bool& AbVert, float& ALength, QString& AText,
                       TNvx4FangZiTextPos& ATextPos, bool& AbFangZiIsDown) const;
    bool IsRectangle(TGPSizeF& ASize, bool& bDashed, bool& bSolid) const;
    bool IsEllipse(TGPSizeF& ASize, bool& bDashed, bool& bSolid) const;
    bool IsArc(float& Length, int32_t& Style) const;
    bool IsInsideMeasure(int32_t& AType, float& aLength, QString& aText) const;
    // An inside-measure element of type 0 whose text is an integer above 0.
    bool IsLongRest(int32_t& RestCount) const;
    bool IsChordName(QString& aText) const;
    bool IsNoteWithCircle(QString& aText) const;
    // The overlay parameters (20 x 10, not full, otherwise).
    bool IsOverlay(TrecOverlaySymbolParams& AParams_Overlay) const;

    // For a tempo element the tempo in quarter notes per minute (Tempo
    // times 1, 0.5, 1.5, 2 or 3 by its beat note); 0 for any other kind.
    float GetTempo_BPM() const;
};
using TNvx4TextElementArray = std::vector<TRecNvx4TextElement>;

// ---------------------------------------------------------------------------
// Readers of the tagged elements. Each takes the inside of a brace group,
// matches its tag without regard to case (at least one character must
// follow it) and reads the fields after it, split at "," with brace groups
// kept and every field trimmed. The element is set to invalid first and
// stays so on failure.
// ---------------------------------------------------------------------------

// "GAP:" and a number right after the colon.
bool ABC_ParseTextElement_Gap(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "bny:" text [, frame type]: the text as written (escapes kept) holding a
// non-blank character; the frame type 1 when absent or not an integer.
bool ABC_ParseTextElement_BarNumber(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "wlv:" (vertical) or "wlh:" and a length right after the colon; a wave
// type may follow after a comma (0 when it does not read).
bool ABC_ParseTextElement_WaveLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "slv:" (vertical) or "slh:" and a length right after the colon.
bool ABC_ParseTextElement_SolidLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "glh:" or "glv:" (vertical) type 0..21, length [, text [, text position
// 0..4 [, down]]]; the text's escapes decoded; a position out of range
// keeps fztpStart and the down flag off.
bool ABC_ParseTextElement_GeneralLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "rct:" width, height, dashed [, filled].
bool ABC_ParseTextElement_Rectangle(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "els:" width, height, dashed [, filled].
bool ABC_ParseTextElement_Ellipse(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "ovl:" width, height, full.
bool ABC_ParseTextElement_Overlay(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "arc:" length, style.
bool ABC_ParseTextElement_Arc(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "ims:" type, length, text (as written; empty when blank).
bool ABC_ParseTextElement_InsideMeasure(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
// "cnn:", "nwc:", "sct:", "lac:" or "hpf:": the rest of the group as
// written, into the field of that kind.
bool ABC_ParseTextElement_InnerText(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element);
enum TNvx4TextElementTag : uint8_t; // Nvx4.ABC.Keywords.h

// The reader of the tag table's kind ATag (one of the readers above) on an
// element that is invalid already (as made, or set so): without the
// readers' first step, for a reader that offers every group to them in
// turn.
bool ABC_ReadTextElementOfTag(TNvx4TextElementTag ATag, const QString& Text, const TQkRange& Range,
                              TRecNvx4TextElement& Element);
