#pragma once
// The attached text: a rich text (a word, an expression, a part name, a bar
// number, a tempo or key change, a chord name, a note, grace notes, a line,
// bracket, frame, arc, wave, multi-measure rest, overlay, scatter text,
// free drawing or beat drawing) hung on a note or barline. It is laid out
// with the element layout of the text symbol, centred horizontally on its
// own origin with its middle line on y = 0, transformed, and painted
// filled, or stroked a tenth of a digit width thick where it is one
// unfilled frame, a stroked free drawing or a beat drawing.
//
// The record and its text-level tests are in the notation
// (Nvx4.ABC.SymbolAttachTextRecord); the tests here need the layout or the
// inner readers of the graphic elements. Millimetres, y down; paths are
// measured on the current drawing target.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SymbolAttachTextRecord.h"
#include "Nvx4.Basic.BeatDrawing.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Symbol.Common.h"

#include <QString>
#include <QStringList>

#include <memory>

// ---- the record's layout and the tests that need the graphic readers ----
// The laid-out text centred on x = 0 with its middle line on y = 0, as a
// box after the record's transform.
TGPRectF SymbolAttachText_GetBounds(const TrecNvx4SymbolAttachText& ARec);
// The same with the record's elements as already read.
TGPRectF SymbolAttachText_GetBounds(const TrecNvx4SymbolAttachText& ARec, const TNvx4TextElementArray& AElements);
// The same layout's path, transformed: one fill item, or the stroke and
// fill items of a stroked text (SymbolAttachText_IsStroke).
TNvx4SymbolPathes SymbolAttachText_GetPathes(const TrecNvx4SymbolAttachText& ARec);
TNvx4SymbolPathes SymbolAttachText_GetPathes(const TrecNvx4SymbolAttachText& ARec,
                                             const TNvx4TextElementArray& AElements);
// The text laid out in fuDefault draws nothing.
bool SymbolAttachText_PathIsEmpty(const QString& ABCText);
// One unfilled rectangle or ellipse (dashed as its flag), one free drawing
// that is not filled (dashed as its flag) or one beat drawing (not
// dashed): AStrokeWidth a tenth of the normal digit width.
bool SymbolAttachText_IsStroke(const TrecNvx4SymbolAttachText& ARec, float& AStrokeWidth, bool& AbDashed);
// "{lac:" and one free drawing whose text reads.
bool SymbolAttachText_IsLinesAndCurves(const TrecNvx4SymbolAttachText& ARec, TrecLinesAndCurvesData& Data);
// "{hpf:" and one beat drawing whose text reads.
bool SymbolAttachText_IsBeatDrawing(const TrecNvx4SymbolAttachText& ARec, TrecBeatDrawingData& Data);
// "{sct:" and one scatter text whose text reads: its minimum width and lines.
bool SymbolAttachText_IsScatterText(const TrecNvx4SymbolAttachText& ARec, float& ALength, QStringList& AStrings);
// An ocarina fingering chart: one scatter text whose lines are rows of hole
// marks (Nvx4.Basic.TaoDi).
bool SymbolAttachText_IsTaoDi(const TrecNvx4SymbolAttachText& ARec);
// A wave, solid or general line (bVert its element's flag); else an
// unfilled rectangle, an arc, an inside-measure element, a scatter text or
// a beat drawing (bVert false).
bool SymbolAttachText_IsLineSymbol(const TrecNvx4SymbolAttachText& ARec, bool& bVert);

class TNvx4SymbolAttachText : public TNvx4SymbolOf<TrecNvx4SymbolAttachText, sbstAttachText> {
public:
    // Copies the record (a default one for nullptr) and reads its text.
    explicit TNvx4SymbolAttachText(const TrecNvx4SymbolAttachText* APRec);
    ~TNvx4SymbolAttachText() override;

    const QString& GetABCText() const { return SymbolRec.Text_ABC; }
    // The text's elements, read once when the symbol was made (the record
    // is not changed afterwards): the bounds, the drawing and the meter,
    // key and tempo read them. Empty when the text does not read.
    const TNvx4TextElementArray& GetElements() const { return FElements; }
    // The meter, key and tempo the text announces
    // (ABC_GetMeterAndKeyAndTempoFromText).
    TrecNvx5MeterAndKeyAndTempo GetMeterAndKeyAndTempo() const;
    TNvx4AttachmentsOcupyTypes GetOcupy() const { return SymbolRec.Ocupy; }
    void SetOcupy(TNvx4AttachmentsOcupyTypes AValue) { SymbolRec.Ocupy = AValue; }

    // ---- the record's tests ----
    bool IsArc(float& ALength, int32_t& AStyle) const { return SymbolRec.IsArc(ALength, AStyle); }
    bool IsBarNumber(QString& AText, int32_t& AFrameType) const { return SymbolRec.IsBarNumber(AText, AFrameType); }
    bool IsChordName(QString& aText) const { return SymbolRec.IsChordName(aText); }
    bool IsChord_SingleNote(TrecNvx4Pitch& APitch, TNvx4NoteSubStyle& ASubStyle) const
    {
        return SymbolRec.IsChord_SingleNote(APitch, ASubStyle);
    }
    bool IsComplexPlay(TrecComplexPlay& AComplexPlay) const { return SymbolRec.IsComplexPlay(AComplexPlay); }
    bool IsInsideMeasure(int32_t& AType, float& ALength, QString& AText) const
    {
        return SymbolRec.IsInsideMeasureSymbol(AType, ALength, AText);
    }
    bool IsKeyChange(TrecNvx4KeySignature& NewKeySignature) const { return SymbolRec.IsKeyChange(NewKeySignature); }
    bool IsKeyAndMeters(TrecNvx4KeyAndMeters& AKeyAndMeters) const { return SymbolRec.IsKeyAndMeters(AKeyAndMeters); }
    bool IsLongRest(int32_t& RestCount) const { return SymbolRec.IsLongRest(RestCount); }
    // A bar of the long-rest kind (an inside-measure mark of type 0), with
    // its count as written, which need not read as a number.
    bool IsLongRestBar(QString& ACount) const
    {
        int32_t type = -1;
        float length = 0;
        return IsInsideMeasure(type, length, ACount) && type == 0;
    }
    bool IsNormalText(QString& AText) const { return SymbolRec.IsNormalText(AText); }
    bool IsNoteWithCircle(QString& aText) const { return SymbolRec.IsNoteWithCircle(aText); }
    bool IsOverlay(TrecOverlaySymbolParams& AParams_Overlay) const { return SymbolRec.IsOverlay(AParams_Overlay); }
    bool IsPartName(QString& sPartName) const { return SymbolRec.IsPartName(sPartName); }
    bool IsPureNote(TrecNvx4MusicPureNote& APureNote) const { return SymbolRec.IsPureNote(APureNote); }
    bool IsRectangle(TGPSizeF& ASize, bool& AbDashed, bool& AbSolid) const
    {
        return SymbolRec.IsRectangle(ASize, AbDashed, AbSolid);
    }
    bool IsTempo(float& ATempo, TNvx4TempoIsType& ATempoIsType) const { return SymbolRec.IsTempo(ATempo, ATempoIsType); }
    bool IsTaoDi() const { return SymbolAttachText_IsTaoDi(SymbolRec); }
    bool IsLinesAndCurves(TrecLinesAndCurvesData& Data) const { return SymbolAttachText_IsLinesAndCurves(SymbolRec, Data); }
    bool IsBeatDrawing(TrecBeatDrawingData& Data) const { return SymbolAttachText_IsBeatDrawing(SymbolRec, Data); }

    // ---- tests that answer the drawn shape ----
    // The record's tests; AbVert is whether the symbol's bounds are taller
    // than wide, set whether the test succeeds or not.
    bool IsWaveLine(bool& AbVert, float& ALength, int32_t& AType) const;
    bool IsSolidLine(bool& AbVert, float& ALength) const;
    bool IsGeneralLine(TNvx4GeneralLineType& AType, bool& AbVert, float& ALength, QString& AText,
                       TNvx4FangZiTextPos& ATextPos, bool& AbFangZiIsDown) const;
    // The record's test, ALength the laid-out width of the text.
    bool IsScatterText(float& ALength, QStringList& AStrings) const;
    // A wave, solid or general line (bVert by the bounds, as above); else an
    // unfilled rectangle, an arc, an inside-measure element, a scatter text
    // or a beat drawing (bVert false).
    bool IsLineSymbol(bool& bVert) const;

protected:
    void CalcBounds(TGPRectF& ABounds) override;
    // The record's paths; hidden as a whole when bHide.
    void CreateElements() override;
    bool RecordIsOverlay() const override { return SymbolRec.IsOverlaySymbol(); }
    bool RecordIsFullOverlay() const override { return SymbolRec.IsFullOverlaySymbol(); }
    bool RecordIsComplexPlay() const override;

private:
    TNvx4TextElementArray FElements;
};
using PNvx4SymbolAttachText = std::unique_ptr<TNvx4SymbolAttachText>;
