#pragma once
// The text symbol of a voice and the one layout that draws every rich text
// of the score: the elements of a text (Nvx4.ABC.SymbolText) laid out from
// left to right into a single path, each at a pen that starts at the text's
// left-middle point and moves right by each element's rectangle. Blanks
// advance it by a quarter em of the text's font, gaps by their length;
// notes, chords, keys, tempo marks, lines, shapes, chord names and the
// graphic elements are drawn by their own units at the pen. The attached
// texts, the title block and the dialogs' previews lay their texts out here.
//
// Also the writers of the tagged elements that editing produces (bar
// numbers, beat drawings, free drawings, notes in braces), the tests of the
// elements whose inner text is parsed only when drawn, and the factory of
// the text symbol. Millimetres, y down; paths are measured on the current
// drawing target.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.Basic.BeatDrawing.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Symbol.Common.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TNvx4SymbolText : public TNvx4SymbolOf<TrecNvx4SymbolText, sbstText> {
public:
    // Copies the record (a default one for nullptr).
    explicit TNvx4SymbolText(const TrecNvx4SymbolText* APRec);
    ~TNvx4SymbolText() override;

    const QString& GetText() const { return SymbolRec.Text_ABC; }
    // The meter, key and tempo the text announces (invalid parts where it
    // announces none); the model follows changes written as texts with it.
    TrecNvx5MeterAndKeyAndTempo GetMeterAndKeyAndTempo() const;

    // ---- the element layout ----
    // The text (without quotes) read into elements and laid out; a text
    // that does not read gives no path and zero bounds.
    static IGPGraphicsPath CreatePath_Text_FromABCText(const QString& Text_ABC, const TGPPointF& Pt_LeftMiddle,
                                                       TNvx4FontUsage FontUsage, TGPRectF& Bounds, bool bOnlyCalc);
    // The elements from Pt_LeftMiddle to the right in FontUsage; Bounds
    // their union (a text of blanks only: as wide as its blanks, 0.1 high).
    // An element that draws nothing leaves the pen where it was. The path
    // (alternate fill) is null with bOnlyCalc.
    static IGPGraphicsPath CreatePath_Text_FromElementArray(const TNvx4TextElementArray& ElementArray,
                                                            const TGPPointF& Pt_LeftMiddle, TNvx4FontUsage FontUsage,
                                                            TGPRectF& Bounds, bool bOnlyCalc);
    // The elements of a text; empty when it does not read.
    static TNvx4TextElementArray GetElementArray_FromABCText(const QString& Text_ABC);

    // ---- writers of the tagged elements ----
    // ABC_GetText_BarNumber and ABC_GetText_BeatDrawing of the notation.
    static QString GetABCText_BarNumber(int32_t intBarNumber, int32_t AFrameType, int32_t MinDigitCount);
    static QString GetABCText_BarNumber(const QString& strBarNumber, int32_t AFrameType);
    static QString GetABCText_BeatDrawing(const TrecBeatDrawingData& Data);
    // "{lac:" every point "x,y," and the six flags curve, closed, fill,
    // arrow, dashed, bezier "}".
    static QString GetABCText_LinesAndCurves(const TrecLinesAndCurvesData& Data);
    // The note's own text in braces.
    static QString GetABCText_PureNote(const TrecNvx4MusicPureNote& APureNote);

protected:
    // The layout of the text, measuring only.
    void CalcBounds(TGPRectF& ABounds) override;
    // One fill element.
    void CreateElements() override;
};
using PNvx4SymbolText = std::unique_ptr<TNvx4SymbolText>;

// The layout of the record's text in its font usage with the left-middle
// point half a digit height of its style above the origin, measuring only.
TGPRectF SymbolText_GetBounds(const TrecNvx4SymbolText& ARec);
// The same layout's path as one fill item.
TNvx4SymbolPathes SymbolText_GetPathes(const TrecNvx4SymbolText& ARec);

// The text of a voice: none unless Info holds a text; the symbol gets a
// copy of the parsed record and works from its text.
PNvx4SymbolText ABC_CreateSymbol_Text(const TrecNvx4ABCParseInfo_Text& Info);

// The offset, in digit sizes, at which the editing window puts a new text
// attachment: two digit heights above the note, whatever the text's first
// element.
TGPPointF SymbolText_GetDefaultOffset(TNvx4TextElementType AFirstElementType);

// ---- tests of the elements whose inner text is parsed only when drawn ----
// A scatter text that reads: its minimum width and its lines (0 and none otherwise).
bool TextElement_IsScatterText(const TRecNvx4TextElement& AElement, float& ALength, QStringList& AStrings);
// A free drawing that reads: its data (the default otherwise).
bool TextElement_IsLinesAndCurves(const TRecNvx4TextElement& AElement, TrecLinesAndCurvesData& Data);
// A beat drawing that reads: its data (the default otherwise).
bool TextElement_IsBeatDrawing(const TRecNvx4TextElement& AElement, TrecBeatDrawingData& Data);
