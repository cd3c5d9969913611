#pragma once
// Writers of the small typed values inside symbol texts, so that one value
// always has one spelling. Every reader reads back what these write.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SymbolNoteRecord.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <vector>

// Boolean_ToABCText and FontStyle_ToABCText live with the value types.
// "(%.2f,%.2f)"
QString PointF_ToABCText(const TGPPointF& APoint);
// "$" and eight upper-case hex digits, alpha first.
QString Color_ToABCText(TGPColor AColor);
// "[" + "U" if up + "D" if down + "L" if left + "R" if right + "]"; "[]" for none.
QString DirectionFlags_ToABCText(TNvx4AttachmentsOcupyTypes ADirections);
QString LineSymbolContinueStyle_ToABCText(TNvx4LineSymbolContinueStyle AStyle);
QString FontUsage_ToABCText(TNvx4FontUsage AFontUsage);
// "{DunYin}"
QString Articulation_ToABCText(TNvx4Articulation AArticulation);
// "{DunYin,ZhongYin}"; empty for no articulations.
QString Articulations_ToABCText(const std::vector<TNvx4Articulation>& AArticulations);
// "SubStyleNormal", ..., "SubStyleItalicGrace".
QString NoteSubStyle_ToABCText(TNvx4NoteSubStyle ASubStyle);
// The text with one blank before and one after when bPadWithSpace, as the
// symbol writers offer it.
QString ABC_PadWithSpace(const QString& AText, bool bPadWithSpace);
// "%d/%d"; with bPadWithSpace one blank before and one after.
QString Meter_ToABCText(const TrecNvx4Meter& AMeter, bool bPadWithSpace);
QString Pitch_ToABCText(const TrecNvx4Pitch& APitch);
// The pitch and its duration suffix, without braces.
QString MusicPureNote_ToABCText(const TrecNvx4MusicPureNote& ANote);
// One pitch alone, several in "[" "]".
QString ChordPitches_ToABCText(const TNvx4PitchArray& APitches);
// Empty for no pitches, else "{" + the pitches + "}".
QString GracePitches_ToABCText(const TNvx4PitchArray& APitches);
// The pitch part of a note: the chord when it is one, else the main pitch.
QString SymbolNote_PitchToABCText(const TrecNvx4SymbolNote& ANote);
// The grace part of a note: empty, or its grace pitches in braces.
QString SymbolNote_GraceToABCText(const TrecNvx4SymbolNote& ANote);
// A note's grace and pitch tokens of AText (the grace one possibly an empty
// insert position before the pitches) rewritten from ANote within the text
// that holds both, so that marks written between them stay: AHull is that
// text's range, AHullText its new text. false when the pitch token is not
// valid or the grace token has no position.
bool SymbolNote_RewriteGraceAndPitches(const QString& AText, const TQkRange& AGrace, const TQkRange& APitches,
                                       const TrecNvx4SymbolNote& ANote, TQkRange& AHull, QString& AHullText);
