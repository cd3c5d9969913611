/*
 * Lays the elements of a rich text out along a moving pen and gives one path and its bounds. A
 * text is parsed into elements, CreatePath_Text_FromElementArray walks them, and ElementPath
 * passes each drawn one to the helper for its type, which answers with a TElementPath. The
 * rectangle in that answer steers the walk: its right edge is the next pen position, and one
 * without area makes the walk skip the element. The symbol measures and draws through this same
 * walk, with bOnlyCalc as the switch, and keeps no layout between the two.
 */
#include "Nvx4.Symbol.Text.h"

#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.PureNote.h"
#include "Nvx4.Symbol.ChordName.h"
#include "Nvx4.Symbol.GraphicText.h"
#include "Nvx4.Symbol.KeyAndMeters.h"
#include "Nvx4.Symbol.KeySignature.h"
#include "Nvx4.Symbol.LineShape.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>

namespace {

// A blank advances the pen by this part of the font's em size.
constexpr float WhiteSpaceEmCoef = 0.25f;
// The height a text of blanks only is given, so that its bounds have an area.
constexpr float WhiteSpaceOnlyHeight = 0.1f;
// A complex play mark is drawn at this size about its bottom-left corner.
constexpr float ComplexPlayScale = 0.5f;

// What one element drew at the pen: its rectangle and its path (null when
// measuring or when it has none).
struct TElementPath {
    // Given in the text's coordinates, not relative to the pen. Without an area the element counts
    // as not drawn.
    TGPRectF Rect;
    // Chords and graces are built without a measuring flag, so a path here does not prove that the
    // walk is drawing, and a null one does not mean failure.
    IGPGraphicsPath Path;
};

// ---- words ----

TElementPath NormalTextPath(const QString& AText, const TGPPointF& P, TNvx4FontUsage AFontUsage, bool bOnlyCalc)
{
    TElementPath out;
    out.Path = MusicFont_GetCachedTextPath_AtPos(AFontUsage, AText, P, rpLeftMiddle, out.Rect, bOnlyCalc);
    // The dots of an ellipsis sit low in their font: centre their ink on the
    // text's middle line.
    if (out.Path && ABC_IsEllipsis(AText)) {
        // Only the ink moves. out.Rect stays as measured, so the pen advances alike in both modes.
        // With the rectangle centred at Y -2 and the ink at Y -1, the shift is -2 - (-1) = -1,
        // which is upwards. Ink without an area has no usable centre and is left in place.
        const TGPRectF ink = out.Path->GetBounds();
        if (!ink.IsEmptyArea())
            TQkGDIPlusPath::PathTranslate(out.Path, 0, RectF_GetCenter(out.Rect).Y - RectF_GetCenter(ink).Y);
    }
    return out;
}

TElementPath MultiLineTextPath(const QString& AText, const TGPPointF& P, TNvx4FontUsage AFontUsage, bool bOnlyCalc)
{
    TElementPath out;
    // StringAlignmentFar sets the shorter lines flush with the right edge, the far side of text
    // that runs from left to right.
    out.Path = TQkGDIPlusPath::CreateTextPath_MultiLines(DestGraphics_Get(), MusicFont_GetFont(AFontUsage), AText, P,
                                                         0, StringAlignmentFar, out.Rect, bOnlyCalc);
    return out;
}

// ---- music ----

TElementPath PureNotePath(const TrecNvx4MusicPureNote& ANote, const TGPPointF& P, bool bOnlyCalc)
{
    TElementPath out;
    TrecNvx4PureNote note;
    note.Initialize(ANote.Pitch, ANote.Duration);
    TNvx4PureNoteElementPaths paths;
    PureNote_CreateElementPathsAtPos(DestGraphics_Get(), &note, P, bOnlyCalc, out.Rect, paths);
    // The parts are joined into one path only for drawing; measuring needs no more than out.Rect,
    // which the call above has been given.
    if (!bOnlyCalc)
        PureNote_JoinElementPaths(paths, out.Path);
    return out;
}

// Takes no bOnlyCalc, as the chord builder has no measuring mode here: the path is made in both
// modes, and the walk leaves it unused when it has no path of its own to add it to. GracePath
// works in the same way.
TElementPath ChordPath(const TRecNvx4TextElement& AElement, const TGPPointF& P)
{
    TElementPath out;
    // The main style comes from the document's options at each call and only the sub style from
    // the element, so a chord inside a text follows a changed document default at the next layout.
    const TrecNvx4NoteStyleIndex style =
        TrecNvx4NoteStyleIndex::Create(GetDocOptions().NoteMainStyle_Default, AElement.ChordSubStyle);
    TNvx4PureNoteElementPaths paths;
    SymbolNote_CreatePath_ChordAt(DestGraphics_Get(), P, style, AElement.ChordPitches, out.Rect, paths);
    PureNote_JoinElementPaths(paths, out.Path);
    return out;
}

TElementPath GracePath(const TRecNvx4TextElement& AElement, const TGPPointF& P)
{
    TElementPath out;
    SymbolNote_CreatePath_GraceAt(DestGraphics_Get(), P, GetDocOptions().NoteMainStyle_Default,
                                  AElement.bGraceIsRight, AElement.bGraceIs8th, AElement.GracePitches, out.Rect,
                                  out.Path);
    return out;
}

TElementPath TempoPath(const TRecNvx4TextElement& AElement, const TGPPointF& P, bool bOnlyCalc)
{
    TElementPath out;
    // Needed as an argument of the call but not read afterwards; the walk works with the rectangle
    // and the path alone.
    float centerY = 0;
    TempoMark_CreatePath(AElement.TempoIsType, P, out.Rect, out.Path, bOnlyCalc, centerY, AElement.Tempo);
    return out;
}

// The mark's label in the complex-play frame, at half size about the
// frame's bottom-left corner.
TElementPath ComplexPlayPath(const TRecNvx4TextElement& AElement, const TGPPointF& P, TNvx4FontUsage AFontUsage,
                             bool bOnlyCalc)
{
    TElementPath out;
    if (!TextElement_CreatePath_BarNumber(AElement.ComplexPlay.Get().ToHMIText(), BarNumberFrameType_ComplexPlay,
                                          AFontUsage, P, out.Rect, out.Path, bOnlyCalc))
        return {};
    // Copied out before the scaling, which is handed out.Rect as well as the path. A frame 8 wide
    // and 6 high with its bottom-left corner at (10, 0) shrinks to 4 by 3 with that corner in
    // place, so the next element starts at X 14 and not at 18.
    const TGPPointF corner(out.Rect.X, out.Rect.GetBottom());
    TQkGDIPlusPath::PathScaleAt_WithBounds(out.Path, ComplexPlayScale, ComplexPlayScale, corner, out.Rect);
    return out;
}

// ---- lines and shapes ----

// The end hooks of a bracket line: both for a full bracket; a left (right)
// bracket only its own, and only when its text does not stand at that end.
void GeneralLineHooks(const TRecNvx4TextElement& AElement, bool& bLeftHook, bool& bRightHook)
{
    const TNvx4GeneralLineType type = AElement.GeneralLine_Type;
    const bool bNoText = AElement.GeneralLine_Text.isEmpty();
    // Both are cleared first, so a type that is none of the six brackets below leaves with no
    // hooks.
    bLeftHook = false;
    bRightHook = false;
    if (type == gltDashedFangZi_Full || type == gltSolidFangZi_Full) {
        bLeftHook = true;
        bRightHook = true;
    } else if (type == gltDashedFangZi_Left || type == gltSolidFangZi_Left) {
        // The empty text is tested apart from the position, because GeneralLine_TextPos holds a
        // value even without a text: a left bracket set to fztpStart keeps its hook when there is
        // nothing to stand in its place.
        bLeftHook = bNoText || AElement.GeneralLine_TextPos != fztpStart;
    } else if (type == gltDashedFangZi_Right || type == gltSolidFangZi_Right) {
        bRightHook = bNoText || AElement.GeneralLine_TextPos != fztpEnd;
    }
}

TElementPath LinePath(const TRecNvx4TextElement& AElement, const TGPPointF& P, bool bOnlyCalc)
{
    TElementPath out;
    const TGPSizeF digit = GetDocOptions().GetNormalStyleDigitSize();
    switch (AElement.aType) {
    case stetWaveLine:
        out.Path = LineShape_CreatePath_WaveLine(digit, P, AElement.WaveLine_Length, AElement.WaveLine_AType, false,
                                                 false, false, AElement.WaveLine_bVert, out.Rect, bOnlyCalc);
        break;
    case stetSolidLine:
        out.Path = LineShape_CreatePath_SolidLine(digit, P, AElement.SolidLine_Length, AElement.SolidLine_bVert, false,
                                                  false, out.Rect, bOnlyCalc);
        break;
    // Stands for stetGeneralLine, the one remaining type that ElementPath sends here. A further
    // line type routed here needs its own case, or its element would be drawn from the GeneralLine
    // fields.
    default: {
        bool bLeftHook = false, bRightHook = false;
        GeneralLineHooks(AElement, bLeftHook, bRightHook);
        out.Path = LineShape_CreatePath_GeneralLine(
            digit, P, AElement.GeneralLine_Length, AElement.GeneralLine_Type, AElement.GeneralLine_bVert,
            AElement.GeneralLine_bFangZiIsDown, AElement.GeneralLine_TextPos, AElement.GeneralLine_Text, bLeftHook,
            bRightHook, out.Rect, bOnlyCalc);
        break;
    }
    }
    return out;
}

TElementPath ShapePath(const TRecNvx4TextElement& AElement, const TGPPointF& P, bool bOnlyCalc)
{
    TElementPath out;
    switch (AElement.aType) {
    case stetRectangle:
        out.Path = LineShape_CreatePath_Rectangle(P, AElement.Rectangle_Size.Width, AElement.Rectangle_Size.Height,
                                                  out.Rect, bOnlyCalc);
        break;
    case stetEllipse:
        out.Path = LineShape_CreatePath_Ellipse(P, AElement.Ellipse_Size.Width, AElement.Ellipse_Size.Height, out.Rect,
                                                bOnlyCalc);
        break;
    // Of the overlay's parameters only the size is used here: it goes into the text's path as a
    // plain rectangle.
    case stetOverlay:
        out.Path = LineShape_CreatePath_Rectangle(P, AElement.Params_Overlay.ASize.Width,
                                                  AElement.Params_Overlay.ASize.Height, out.Rect, bOnlyCalc);
        break;
    // Reached for stetArc only, since ElementPath sends just the four shapes here.
    default:
        out.Path = LineShape_CreatePath_Arc(P, AElement.Arc_Length, AElement.Arc_Style, out.Rect, bOnlyCalc);
        break;
    }
    return out;
}

// ---- graphic elements ----

TElementPath GraphicPath(const TRecNvx4TextElement& AElement, const TGPPointF& P, TNvx4FontUsage AFontUsage,
                         bool bOnlyCalc)
{
    TElementPath out;
    bool bDrawn = false;
    switch (AElement.aType) {
    case stetInsideMeasure:
        bDrawn = TextElement_CreatePath_InsideMeasure(AElement.InsideMeasure_type, AElement.InsideMeasure_Length,
                                                      AElement.InsideMeasure_Text, P, out.Rect, out.Path, bOnlyCalc);
        break;
    case stetChordName:
        out.Path = TextElement_CreatePath_ChordName(AElement.ChordName_Text, P, out.Rect, bOnlyCalc);
        // The chord name builder hands back its path and no success flag, so it counts as drawn.
        // If it measured nothing, its empty rectangle still makes the walk skip it.
        bDrawn = true;
        break;
    case stetNoteWithCircle:
        bDrawn = TextElement_CreatePath_NoteWithCircle(AElement.NoteWithCircle_Text, P, out.Rect, out.Path, bOnlyCalc);
        break;
    case stetScatterText:
        bDrawn = TextElement_CreatePath_ScatterText(AElement.ScatterText, P, AFontUsage, out.Rect, out.Path, bOnlyCalc);
        break;
    case stetLinesAndCurves:
        bDrawn = TextElement_CreatePath_LinesAndCurves(AElement.LinesAndCurves_Str, P, out.Rect, out.Path, bOnlyCalc);
        break;
    // Beat drawings: the other five graphic types that ElementPath sends here have their own
    // cases.
    default:
        bDrawn = TextElement_CreatePath_BeatDrawing(AElement.BeatDrawing_Str, P, out.Rect, out.Path, bOnlyCalc);
        break;
    }
    // A builder that fails may already have written to out. A fresh element has an empty
    // rectangle, so the walk passes over it and the pen does not move.
    return bDrawn ? out : TElementPath();
}

// Every element but blanks and gaps, drawn at the pen P.
TElementPath ElementPath(const TRecNvx4TextElement& AElement, const TGPPointF& P, TNvx4FontUsage AFontUsage,
                         bool bOnlyCalc)
{
    switch (AElement.aType) {
    case stetNormalText: return NormalTextPath(AElement.NormalText, P, AFontUsage, bOnlyCalc);
    case stetMultiLineRightAlignText: return MultiLineTextPath(AElement.MultiLineRightAlignText, P, AFontUsage, bOnlyCalc);
    case stetKeyAndMeters: {
        TElementPath out;
        KeyAndMeters_CreatePath(AElement.KeyAndMeters, P, out.Rect, out.Path, bOnlyCalc);
        return out;
    }
    case stetPureNote: return PureNotePath(AElement.PureNote, P, bOnlyCalc);
    case stetTempo: return TempoPath(AElement, P, bOnlyCalc);
    case stetComplexPlay: return ComplexPlayPath(AElement, P, AFontUsage, bOnlyCalc);
    case stetGrace: return GracePath(AElement, P);
    case stetChord: return ChordPath(AElement, P);
    case stetBarNumber: {
        TElementPath out;
        // The result is checked so that a rectangle left behind by a failed builder cannot push
        // the pen on.
        if (!TextElement_CreatePath_BarNumber(AElement.BarNumber_Text, AElement.BarNumber_FrameType, AFontUsage, P,
                                              out.Rect, out.Path, bOnlyCalc))
            return {};
        return out;
    }
    case stetWaveLine:
    case stetSolidLine:
    case stetGeneralLine: return LinePath(AElement, P, bOnlyCalc);
    case stetRectangle:
    case stetEllipse:
    case stetArc:
    case stetOverlay: return ShapePath(AElement, P, bOnlyCalc);
    case stetInsideMeasure:
    case stetChordName:
    case stetNoteWithCircle:
    case stetScatterText:
    case stetLinesAndCurves:
    case stetBeatDrawing: return GraphicPath(AElement, P, AFontUsage, bOnlyCalc);
    // A type without a case gives an empty rectangle, so it takes no room and the rest of the text
    // is still laid out. Blanks and gaps would end here too, but the walk handles them before
    // calling.
    default: return {};
    }
}

// The advance of a blank element: a quarter of the em size of the font.
float WhiteSpaceAdvance(int32_t ACount, TNvx4FontUsage AFontUsage)
{
    // Three blanks in a font of size 4 advance the pen by 3 * 0.25 * 4 = 3.
    return static_cast<float>(ACount) * WhiteSpaceEmCoef * MusicFont_GetFontSize(AFontUsage);
}

// The point half a digit height of the record's style above the origin.
TGPPointF SymbolTextLeftMiddle(const TrecNvx4SymbolText& ARec)
{
    // Y runs downwards, hence the minus sign: a digit height of 4 gives the point (0, -2).
    return TGPPointF(0, -ARec.GetDigitSize().Height / 2);
}

} // namespace

// ---------------------------------------------------------------------------
// The element layout

IGPGraphicsPath TNvx4SymbolText::CreatePath_Text_FromElementArray(const TNvx4TextElementArray& ElementArray,
                                                                  const TGPPointF& Pt_LeftMiddle,
                                                                  TNvx4FontUsage FontUsage, TGPRectF& Bounds,
                                                                  bool bOnlyCalc)
{
    // The bounds start at the pen (not at the origin), so that blanks before
    // the first element measure from where the text stands.
    Bounds = TGPRectF(Pt_LeftMiddle.X, Pt_LeftMiddle.Y, 0, 0);
    // Stays null when measuring; the test of path further down then keeps the walk from adding
    // anything to it.
    IGPGraphicsPath path;
    if (!bOnlyCalc) {
        path = TGPGraphicsPath::Create();
        // With the alternate rule an area covered twice is left empty, so an outline added inside
        // another one cuts a hole instead of being filled over.
        path->SetFillMode(FillModeAlternate);
    }
    TGPPointF pen = Pt_LeftMiddle;
    for (const TRecNvx4TextElement& element : ElementArray) {
        if (element.aType == stetWhiteSpace || element.aType == stetGap) {
            // Gaps are lengths taken as they are, while blanks depend on the font: the same text
            // in a larger font usage has wider blanks but equal gaps.
            const float advance = element.aType == stetGap ? element.Gap
                                                           : WhiteSpaceAdvance(element.WhiteSpaceCount, FontUsage);
            pen.X += advance;
            // The bounds grow with the pen, so blanks after the last element count in the width.
            // If an element ended both pen and bounds at X 5, a gap of 2 brings both to 7.
            Bounds.Width += advance;
            // Met while nothing with an area has been laid out yet. Once an element has given the
            // bounds a real height, later blanks leave that height alone.
            if (Bounds.IsEmptyArea())
                Bounds.Height = WhiteSpaceOnlyHeight;
            continue;
        }
        // Whether something was drawn is judged by the rectangle and not by the path, which can be
        // null when measuring. Judging by the path would move the pen differently in the two
        // modes, and the box would no longer fit the drawing.
        const TElementPath drawn = ElementPath(element, pen, FontUsage, bOnlyCalc);
        if (drawn.Rect.IsEmptyArea())
            continue; // nothing drawn: the pen stays
        RectF_AddRect(Bounds, drawn.Rect, false, false);
        if (path)
            TQkGDIPlusPath::PathAdd(path, drawn.Path, false, true);
        // The right edge is taken as it is instead of adding a width to the pen. With the pen at 3
        // and a rectangle from 3.5 to 7.5, the next element starts at 7.5, not at 7. Y is left
        // alone, so the elements share one line.
        pen.X = drawn.Rect.GetRight();
    }
    // Nothing took any room, as with an empty array or elements that all drew nothing. The start
    // point is dropped too, so that the caller gets a zero rectangle instead of an empty one
    // standing at the pen.
    if (Bounds.Width == 0 && Bounds.Height == 0)
        Bounds = TGPRectF();
    return path;
}

IGPGraphicsPath TNvx4SymbolText::CreatePath_Text_FromABCText(const QString& Text_ABC, const TGPPointF& Pt_LeftMiddle,
                                                             TNvx4FontUsage FontUsage, TGPRectF& Bounds,
                                                             bool bOnlyCalc)
{
    TrecNvx4ABCParseInfo_Text info;
    if (!ABC_Parse_WholeText(Text_ABC, info)) {
        // Bounds must be cleared here, since the layout that would set it is not reached. A null
        // path is also the normal result with bOnlyCalc, so a caller that measures has to look at
        // Bounds.
        Bounds = TGPRectF();
        return nullptr;
    }
    return CreatePath_Text_FromElementArray(info.GetElementArray(), Pt_LeftMiddle, FontUsage, Bounds, bOnlyCalc);
}

TNvx4TextElementArray TNvx4SymbolText::GetElementArray_FromABCText(const QString& Text_ABC)
{
    TrecNvx4ABCParseInfo_Text info;
    // The parse record ends with this call, so the elements are returned by value.
    return ABC_Parse_WholeText(Text_ABC, info) ? info.GetElementArray() : TNvx4TextElementArray();
}

// ---------------------------------------------------------------------------
// Writers

QString TNvx4SymbolText::GetABCText_BarNumber(int32_t intBarNumber, int32_t AFrameType, int32_t MinDigitCount)
{
    return ABC_GetText_BarNumber(intBarNumber, AFrameType, MinDigitCount);
}

QString TNvx4SymbolText::GetABCText_BarNumber(const QString& strBarNumber, int32_t AFrameType)
{
    return ABC_GetText_BarNumber(strBarNumber, AFrameType);
}

QString TNvx4SymbolText::GetABCText_BeatDrawing(const TrecBeatDrawingData& Data)
{
    return ABC_GetText_BeatDrawing(Data);
}

QString TNvx4SymbolText::GetABCText_LinesAndCurves(const TrecLinesAndCurvesData& Data)
{
    QString points;
    // The comma after every point also parts the last point from the first flag. The points (1, 2)
    // and (3.5, 4) give "1.00,2.00,3.50,4.00,", and without points the flags follow the tag
    // directly. Two decimals are kept, so 1.234 is written as 1.23.
    for (const TGPPointF& point : Data.Points)
        points += Format("%.2f,%.2f,", point.X, point.Y);
    // The flags carry no names in the text, so their place in this order is all that tells them
    // apart.
    const QString flags = Format("%s,%s,%s,%s,%s,%s", Boolean_ToABCText(Data.bCurve), Boolean_ToABCText(Data.bClosed),
                                 Boolean_ToABCText(Data.bFill), Boolean_ToABCText(Data.bArrow),
                                 Boolean_ToABCText(Data.bDashed), Boolean_ToABCText(Data.bBezier));
    return Format("{%s%s%s}", ABC_TextElementTags()[tetLinesAndCurves], points, flags);
}

QString TNvx4SymbolText::GetABCText_PureNote(const TrecNvx4MusicPureNote& APureNote)
{
    return APureNote.ToABCText(true);
}

// ---------------------------------------------------------------------------
// The symbol

TNvx4SymbolText::TNvx4SymbolText(const TrecNvx4SymbolText* APRec) { Create(APRec); }

TNvx4SymbolText::~TNvx4SymbolText() = default;

TrecNvx5MeterAndKeyAndTempo TNvx4SymbolText::GetMeterAndKeyAndTempo() const
{
    TrecNvx5MeterAndKeyAndTempo value;
    // The text is read anew at each call, so the answer follows a change of the record's text
    // without anything to refresh.
    ABC_GetMeterAndKeyAndTempoFromText(SymbolRec.Text_ABC, value);
    return value;
}

void TNvx4SymbolText::CalcBounds(TGPRectF& ABounds) { ABounds = SymbolText_GetBounds(SymbolRec); }

void TNvx4SymbolText::CreateElements() { AddElementsFromSymbolPathes(SymbolText_GetPathes(SymbolRec)); }

TGPRectF SymbolText_GetBounds(const TrecNvx4SymbolText& ARec)
{
    TGPRectF bounds;
    TNvx4SymbolText::CreatePath_Text_FromABCText(ARec.Text_ABC, SymbolTextLeftMiddle(ARec), ARec.FontUsage, bounds,
                                                 true);
    return bounds;
}

TNvx4SymbolPathes SymbolText_GetPathes(const TrecNvx4SymbolText& ARec)
{
    TGPRectF bounds;
    // Text, start point and font usage have to be the same as in SymbolText_GetBounds, or the ink
    // would leave the box measured there. The bounds that come back here are not used.
    const IGPGraphicsPath path = TNvx4SymbolText::CreatePath_Text_FromABCText(
        ARec.Text_ABC, SymbolTextLeftMiddle(ARec), ARec.FontUsage, bounds, false);
    TNvx4SymbolPathes items;
    SymbolPathes_AddFill(items, path);
    return items;
}

PNvx4SymbolText ABC_CreateSymbol_Text(const TrecNvx4ABCParseInfo_Text& Info)
{
    if (!Info.IsValid() || Info.Header.aType != pitText)
        return nullptr;
    // The local record only has to live until the constructor has copied it.
    TrecNvx4SymbolText rec;
    rec = Info.Value;
    return std::make_unique<TNvx4SymbolText>(&rec);
}

TGPPointF SymbolText_GetDefaultOffset(TNvx4TextElementType /*AFirstElementType*/)
{
    // Counted in digit sizes, not millimetres: with a digit height of 3 the attachment stands 6
    // higher.
    return TGPPointF(0, -2.0f);
}

// ---------------------------------------------------------------------------
// Elements parsed when drawn

bool TextElement_IsScatterText(const TRecNvx4TextElement& AElement, float& ALength, QStringList& AStrings)
{
    // Reset before the type test, so an element of another type leaves zero and no lines instead
    // of the values of an earlier call. The type test then keeps a foreign element's text from the
    // parser.
    ALength = 0;
    AStrings.clear();
    return AElement.aType == stetScatterText && ScatterText_FromABCText(AElement.ScatterText, ALength, AStrings);
}

bool TextElement_IsLinesAndCurves(const TRecNvx4TextElement& AElement, TrecLinesAndCurvesData& Data)
{
    // The reset has to come before the parse, which writes into the same Data; after it, the reset
    // would wipe the result.
    Data.SetToDefault();
    return AElement.aType == stetLinesAndCurves && LinesAndCurves_FromABCText(AElement.LinesAndCurves_Str, Data);
}

bool TextElement_IsBeatDrawing(const TRecNvx4TextElement& AElement, TrecBeatDrawingData& Data)
{
    Data.SetToDefault();
    return AElement.aType == stetBeatDrawing && BeatDrawing_FromABCText(AElement.BeatDrawing_Str, Data);
}
