/*
 * Lays out a text record, centres it on x = 0, applies its transform and decides whether the
 * result is filled or stroked. Measuring and drawing are separate functions that repeat the same
 * steps in the same order, and a change to one needs the same change in the other. The tests
 * recognise texts made of a single graphic element, and the drawing code uses them to choose its
 * strokes. The symbol parses the text once in its constructor and passes those elements to layout
 * and drawing, while the tests read the record's text afresh.
 */
#include "Nvx4.Symbol.AttachText.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TaoDi.h"
#include "Nvx4.Symbol.Text.h"

namespace {

// The text's elements laid out from (0, 0) in the record's font usage;
// the path null when measuring, and nothing when the text did not read (no
// elements).
IGPGraphicsPath LayOut(const TrecNvx4SymbolAttachText& ARec, const TNvx4TextElementArray& AElements,
                       TGPRectF& ABounds, bool bOnlyCalc)
{
    if (AElements.empty()) {
        ABounds = TGPRectF();
        return nullptr;
    }
    return TNvx4SymbolText::CreatePath_Text_FromElementArray(AElements, TGPPointF(0, 0), ARec.FontUsage, ABounds,
                                                             bOnlyCalc);
}

IGPMatrix MatrixOf(const TrecNvx4SymbolAttachText& ARec)
{
    return TGPMatrix::FromQTransform(ARec.Transform.GetMatrix());
}

// The only element of the text when it is one element beginning with the tag.
TRecNvx4TextElement SingleElement(const TrecNvx4SymbolAttachText& ARec, TNvx4TextElementTag ATag)
{
    // The call's success is not passed on; the reader that receives the element decides whether it
    // is of its kind.
    TRecNvx4TextElement element;
    AttachText_GetSingleElement(ARec.Text_ABC, ABC_TextElementTags()[ATag], element);
    return element;
}

// Figure 0 stroked, every further figure filled (a free drawing's or a
// beat drawing's line and its arrow heads).
void AddLineAndHeads(TNvx4SymbolPathes& AItems, const IGPGraphicsPath& APath, float AStrokeWidth, bool bDashed)
{
    // The figures are split because a stroked arrow head would show as an outline. A path of three
    // figures gives one stroke and two fills.
    SymbolPathes_AddStroke(AItems, APath->GetFigure(0), AStrokeWidth, bDashed);
    for (int32_t i = 1; i < APath->GetFigureCount(); ++i)
        SymbolPathes_AddFill(AItems, APath->GetFigure(i));
}

// A wave, solid or general line; bVert its element's flag.
bool IsStraightLine(const TrecNvx4SymbolAttachText& ARec, bool& bVert)
{
    float length = 0;
    int32_t type = 0;
    TNvx4GeneralLineType lineType = gltSolidLine;
    QString text;
    TNvx4FangZiTextPos textPos = fztpStart;
    bool bDown = false;
    // Each test tried writes bVert, and the chain stops at the first match, so on success the flag
    // belongs to the kind that matched. The other outputs are dropped.
    return ARec.IsWaveLine(bVert, length, type) || ARec.IsSolidLine(bVert, length) ||
           ARec.IsGeneralLine(lineType, bVert, length, text, textPos, bDown);
}

} // namespace

// ---------------------------------------------------------------------------
// The record's layout

TGPRectF SymbolAttachText_GetBounds(const TrecNvx4SymbolAttachText& ARec)
{
    // Parses the text for callers that hold just a record; the symbol calls the other overload
    // with the elements it already has.
    return SymbolAttachText_GetBounds(ARec, AttachText_GetElements(ARec.Text_ABC));
}

TGPRectF SymbolAttachText_GetBounds(const TrecNvx4SymbolAttachText& ARec, const TNvx4TextElementArray& AElements)
{
    TGPRectF bounds;
    LayOut(ARec, AElements, bounds, true);
    // Centring must precede the transform, as it does in drawing, so that scaling and turning work
    // about the middle of the text. A box from 0 to 12 becomes -6 to 6.
    bounds.X -= bounds.Width / 2;
    return TQkGDIPlusPath::GetNewBoundsAfterTransform(bounds, ARec.Transform.GetMatrix());
}

TNvx4SymbolPathes SymbolAttachText_GetPathes(const TrecNvx4SymbolAttachText& ARec)
{
    return SymbolAttachText_GetPathes(ARec, AttachText_GetElements(ARec.Text_ABC));
}

TNvx4SymbolPathes SymbolAttachText_GetPathes(const TrecNvx4SymbolAttachText& ARec,
                                             const TNvx4TextElementArray& AElements)
{
    TGPRectF bounds;
    const IGPGraphicsPath path = LayOut(ARec, AElements, bounds, false);
    TNvx4SymbolPathes items;
    // Also stops the null path that LayOut returns for a text without elements, before anything
    // below uses it.
    if (TQkGDIPlusPath::PathIsEmpty(path))
        return items;
    TQkGDIPlusPath::PathTranslate(path, -bounds.Width / 2, 0);
    // Transformed before any stroke is added, so the stroke width is passed on unscaled: enlarging
    // a frame does not thicken its line.
    TQkGDIPlusPath::PathTransform(path, MatrixOf(ARec));

    float strokeWidth = 0;
    bool bDashed = false;
    // Ordinary text and filled shapes end here as one fill, a filled free drawing included.
    if (!SymbolAttachText_IsStroke(ARec, strokeWidth, bDashed)) {
        SymbolPathes_AddFill(items, path);
        return items;
    }
    TrecLinesAndCurvesData drawing;
    TrecBeatDrawingData beats;
    // These two kinds can carry arrow heads and need their figures separated. The dash flag is
    // taken from the parsed data, since SymbolAttachText_IsStroke reports false for every beat
    // drawing, dashed or not.
    if (SymbolAttachText_IsLinesAndCurves(ARec, drawing))
        AddLineAndHeads(items, path, strokeWidth, drawing.bDashed);
    else if (SymbolAttachText_IsBeatDrawing(ARec, beats))
        AddLineAndHeads(items, path, strokeWidth, beats.bDashed);
    else
        SymbolPathes_AddStroke(items, path, strokeWidth, bDashed);
    return items;
}

bool SymbolAttachText_PathIsEmpty(const QString& ABCText)
{
    TGPRectF bounds;
    // Laid out in full and not just measured: measuring gives a null path, which would make any
    // text look empty.
    return TQkGDIPlusPath::PathIsEmpty(
        TNvx4SymbolText::CreatePath_Text_FromABCText(ABCText, TGPPointF(0, 0), fuDefault, bounds, false));
}

// ---------------------------------------------------------------------------
// Tests with the graphic readers

bool SymbolAttachText_IsStroke(const TrecNvx4SymbolAttachText& ARec, float& AStrokeWidth, bool& AbDashed)
{
    AStrokeWidth = 0;
    AbDashed = false;
    TGPSizeF size;
    bool bDashed = false, bFilled = false;
    TrecLinesAndCurvesData drawing;
    TrecBeatDrawingData beats;
    bool bStroke = false;
    // A filled rectangle or ellipse also enters this branch and leaves bStroke false, so the
    // drawing tests below are skipped for it.
    if (ARec.IsRectangle(size, bDashed, bFilled) || ARec.IsEllipse(size, bDashed, bFilled)) {
        bStroke = !bFilled;
    } else if (SymbolAttachText_IsLinesAndCurves(ARec, drawing)) {
        bStroke = !drawing.bFill;
        bDashed = drawing.bDashed;
    } else if (SymbolAttachText_IsBeatDrawing(ARec, beats)) {
        bStroke = true;
        bDashed = false;
    }
    if (!bStroke)
        return false;
    // The outputs are set only once a stroke is certain; on failure the caller keeps the 0 and
    // false from the top. One width serves all stroked kinds.
    AStrokeWidth = GetTenthDigitWidth();
    AbDashed = bDashed;
    return true;
}

bool SymbolAttachText_IsLinesAndCurves(const TrecNvx4SymbolAttachText& ARec, TrecLinesAndCurvesData& Data)
{
    return TextElement_IsLinesAndCurves(SingleElement(ARec, tetLinesAndCurves), Data);
}

bool SymbolAttachText_IsBeatDrawing(const TrecNvx4SymbolAttachText& ARec, TrecBeatDrawingData& Data)
{
    return TextElement_IsBeatDrawing(SingleElement(ARec, tetBeatDrawing), Data);
}

bool SymbolAttachText_IsScatterText(const TrecNvx4SymbolAttachText& ARec, float& ALength, QStringList& AStrings)
{
    return TextElement_IsScatterText(SingleElement(ARec, tetScatterText), ALength, AStrings);
}

bool SymbolAttachText_IsTaoDi(const TrecNvx4SymbolAttachText& ARec)
{
    float width = 0;
    QStringList rows;
    // The rows are filled by the first test, so the chart check has to come second.
    return SymbolAttachText_IsScatterText(ARec, width, rows) && TaoDi_IsChartRows(rows);
}

bool SymbolAttachText_IsLineSymbol(const TrecNvx4SymbolAttachText& ARec, bool& bVert)
{
    bVert = false;
    if (IsStraightLine(ARec, bVert))
        return true;
    // The failed tests above may have written the flag, so it is reset; the kinds below are
    // reported as not vertical.
    bVert = false;
    TGPSizeF size;
    bool bDashed = false, bFilled = false;
    float length = 0;
    int32_t type = 0;
    QString text;
    QStringList lines;
    TrecBeatDrawingData beats;
    // A rectangle counts only when it is unfilled. The lengths, types and texts read here are
    // dropped, as only the kind matters.
    return (ARec.IsRectangle(size, bDashed, bFilled) && !bFilled) || ARec.IsArc(length, type) ||
           ARec.IsInsideMeasureSymbol(type, length, text) || SymbolAttachText_IsScatterText(ARec, length, lines) ||
           SymbolAttachText_IsBeatDrawing(ARec, beats);
}

// ---------------------------------------------------------------------------
// The symbol

TNvx4SymbolAttachText::TNvx4SymbolAttachText(const TrecNvx4SymbolAttachText* APRec)
{
    if (!APRec)
        SymbolRec.SetToDefault();
    Create(APRec);
    // Parsed after Create, when SymbolRec holds its final text. Bounds and elements are built from
    // FElements, so code that changes Text_ABC later must parse again.
    FElements = AttachText_GetElements(SymbolRec.Text_ABC);
}

TNvx4SymbolAttachText::~TNvx4SymbolAttachText() = default;

bool TNvx4SymbolAttachText::IsWaveLine(bool& AbVert, float& ALength, int32_t& AType) const
{
    const bool bIs = SymbolRec.IsWaveLine(AbVert, ALength, AType);
    AbVert = RectF_IsTallerThanWide(GetBounds());
    return bIs;
}

bool TNvx4SymbolAttachText::IsSolidLine(bool& AbVert, float& ALength) const
{
    const bool bIs = SymbolRec.IsSolidLine(AbVert, ALength);
    AbVert = RectF_IsTallerThanWide(GetBounds());
    return bIs;
}

bool TNvx4SymbolAttachText::IsGeneralLine(TNvx4GeneralLineType& AType, bool& AbVert, float& ALength, QString& AText,
                                          TNvx4FangZiTextPos& ATextPos, bool& AbFangZiIsDown) const
{
    const bool bIs = SymbolRec.IsGeneralLine(AType, AbVert, ALength, AText, ATextPos, AbFangZiIsDown);
    AbVert = RectF_IsTallerThanWide(GetBounds());
    return bIs;
}

bool TNvx4SymbolAttachText::IsScatterText(float& ALength, QStringList& AStrings) const
{
    if (!SymbolAttachText_IsScatterText(SymbolRec, ALength, AStrings))
        return false;
    TGPRectF bounds;
    // The length in the text is replaced by the width the layout really takes, measured before the
    // record's transform.
    LayOut(SymbolRec, FElements, bounds, true);
    ALength = bounds.Width;
    return true;
}

bool TNvx4SymbolAttachText::IsLineSymbol(bool& bVert) const
{
    bool bElementVert = false;
    // Straight lines take their direction from the transformed bounds, so bElementVert is dropped.
    // Other kinds go to the record test, which leaves bVert false for them.
    if (!IsStraightLine(SymbolRec, bElementVert))
        return SymbolAttachText_IsLineSymbol(SymbolRec, bVert);
    bVert = RectF_IsTallerThanWide(GetBounds());
    return true;
}

// The hide flag is set with the bounds: elements are built only when first
// drawn, but the layout asks whether the symbol is hidden first.
void TNvx4SymbolAttachText::CalcBounds(TGPRectF& ABounds)
{
    ABounds = SymbolAttachText_GetBounds(SymbolRec, FElements);
    SetHideLevel(SymbolRec.bHide ? shlAll : shlNone);
}

void TNvx4SymbolAttachText::CreateElements()
{
    AddElementsFromSymbolPathes(SymbolAttachText_GetPathes(SymbolRec, FElements));
}

TrecNvx5MeterAndKeyAndTempo TNvx4SymbolAttachText::GetMeterAndKeyAndTempo() const
{
    TrecNvx5MeterAndKeyAndTempo value;
    // Reads the elements parsed in the constructor, so asking for the values does not parse the
    // text again.
    ABC_GetMeterAndKeyAndTempoFromElements(FElements, value);
    return value;
}

bool TNvx4SymbolAttachText::RecordIsComplexPlay() const
{
    TrecComplexPlay play;
    // Just the answer is wanted; the data read into play is dropped.
    return SymbolRec.IsComplexPlay(play);
}
