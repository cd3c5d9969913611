#pragma once
// The text elements that draw figures rather than words: the inside-measure
// element (a multi-measure rest and two measure-filling signs), the note
// with a circle, the scatter text, the beat drawing, the free drawing of
// lines and curves, and the framed bar number (which also frames the complex
// play mark inside a text). The element layout of a text calls them at its
// pen position P (the left edge and the middle line of the element), and
// appends the path and moves on by the rectangle each returns.
//
// Each TextElement_CreatePath_... answers false when its text does not
// parse or its kind draws nothing: then the rectangle is (0, 0, 0, 0), the
// path is null, and the layout leaves its pen where it was. Paths are
// measured on the current drawing target; with bOnlyCalc only the rectangle
// is given. Lengths are millimetres; a digit height is the normal note
// style's digit height.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.BeatDrawing.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// ---------------------------------------------------------------------------
// Inside-measure elements (drawn in fuText)
// ---------------------------------------------------------------------------

// Type 0 the multi-measure rest, 1 the sign ")0(", 2 the in-measure glyph,
// each ALength long (at least 5); any other type draws nothing.
bool TextElement_CreatePath_InsideMeasure(int32_t AType, float ALength, const QString& AText, const TGPPointF& Pt,
                                          TGPRectF& Rect, IGPGraphicsPath& Path, bool bOnlyCalc);
// A bar of a quarter digit height between two strokes one digit height
// tall; a text other than "" and "0" stands over its centre, 1.6 digit
// heights tall.
bool TextElement_CreatePath_LongRest(float ALength, const QString& AText, const TGPPointF& Pt, TGPRectF& Rect,
                                     IGPGraphicsPath& Path, bool bOnlyCalc);
// ")0(" 1.8 digit heights tall, centred in the length on the middle line.
bool TextElement_CreatePath_InsideMeasureSign(float ALength, const TGPPointF& Pt, TGPRectF& Rect,
                                              IGPGraphicsPath& Path, bool bOnlyCalc);
// The in-measure glyph of the core font 1.3 digit heights tall, centred
// in the length on the middle line.
bool TextElement_CreatePath_InsideMeasureGlyph(float ALength, const TGPPointF& Pt, TGPRectF& Rect,
                                               IGPGraphicsPath& Path, bool bOnlyCalc);

// ---------------------------------------------------------------------------
// Note with circle
// ---------------------------------------------------------------------------

// AText: a pitch, optionally a comma and a form: 0 an elliptic ring round
// the note, 1 a circle round the note pressed to the digit height, 2 two
// half rings beside it. Placed with its left edge at Pt.X and centred on
// Pt.Y, then scaled by 0.8 about Pt.
bool TextElement_CreatePath_NoteWithCircle(const QString& AText, const TGPPointF& Pt, TGPRectF& Rect,
                                           IGPGraphicsPath& Path, bool bOnlyCalc);

// ---------------------------------------------------------------------------
// Scatter text
// ---------------------------------------------------------------------------

// "width,line;line;...": the minimum width and the lines (";" breaks a
// line, escapes decoded). false for fewer than two parts or a width that is
// no number; the outputs are then 0 and empty.
bool ScatterText_FromABCText(const QString& AText, float& AMinWidth, QStringList& ALines);
// The lines letter-spaced to one width in AFontUsage, the block's left edge
// at Pt.X and centred on Pt.Y.
bool TextElement_CreatePath_ScatterText(const QString& AText, const TGPPointF& Pt, TNvx4FontUsage AFontUsage,
                                        TGPRectF& Rect, IGPGraphicsPath& Path, bool bOnlyCalc);

// ---------------------------------------------------------------------------
// Beat drawing
// ---------------------------------------------------------------------------

// "meter,start,height,width coefficient,dashed[,duration]...", read over
// the defaults; at least five parts, every duration an integer. false
// leaves the default data.
bool BeatDrawing_FromABCText(const QString& AText, TrecBeatDrawingData& Data);
// The figure of valid data as a plain path: the polyline and the arrow
// heads, within the figure's bounds moved up by half the height (left edge
// at x = 0, points around y = 0). A three-beat figure is fitted into one
// cycle first. Null for data that is not valid.
IGPGraphicsPath BeatDrawing_CreatePath(const TrecBeatDrawingData& Data);
// The figure's rectangle with its left edge at Pt.X, centred on Pt.Y, and
// its path (when the data is valid) inside that rectangle.
bool TextElement_CreatePath_BeatDrawing(const QString& AText, const TGPPointF& Pt, TGPRectF& Rect,
                                        IGPGraphicsPath& Path, bool bOnlyCalc);

// ---------------------------------------------------------------------------
// Lines and curves
// ---------------------------------------------------------------------------

// "x,y,x,y,...,curve,closed,fill,arrow,dashed,bezier": at least twelve
// parts, so at least three points; a single coordinate left over is
// ignored. false leaves the default data.
bool LinesAndCurves_FromABCText(const QString& AText, TrecLinesAndCurvesData& Data);
// The drawing through its points as they are: Bézier segments, a closed or
// open cardinal curve, a polygon or a polyline by the flags, and the arrow
// head past the last point when the drawing has one.
IGPGraphicsPath LinesAndCurves_CreatePath(const TrecLinesAndCurvesData& Data);
// The points' bounds with the left edge at Pt.X, centred on Pt.Y, and the
// drawing moved with them.
bool TextElement_CreatePath_LinesAndCurves(const QString& AText, const TGPPointF& Pt, TGPRectF& Rect,
                                           IGPGraphicsPath& Path, bool bOnlyCalc);

// ---------------------------------------------------------------------------
// Framed bar numbers
// ---------------------------------------------------------------------------

// The frame type of the complex play mark inside a text.
constexpr int32_t BarNumberFrameType_ComplexPlay = 7;

// "{width,height}" with both numbers above 0: an empty frame of that size.
bool BarNumber_ParseFrameSize(const QString& AText, TGPSizeF& ASize);
// AText in AFontUsage, its box's bottom-left at (Pt.X + 0.7, Pt.Y), in a
// frame of AFrameType: 0..5 frames 0.2 thick (rectangle, three rounded
// rectangles, ellipse, circle), 6..11 the same dashed, 12..17 the same
// filled with the text cut out, 18 the text in round and 19 in square
// brackets, any other type the text alone. An empty-frame text
// (BarNumber_ParseFrameSize) gives the frame alone, standing on Pt.Y.
bool TextElement_CreatePath_BarNumber(const QString& AText, int32_t AFrameType, TNvx4FontUsage AFontUsage,
                                      const TGPPointF& Pt, TGPRectF& Rect, IGPGraphicsPath& Path, bool bOnlyCalc);
