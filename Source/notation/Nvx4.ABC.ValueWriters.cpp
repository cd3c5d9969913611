/*
 * Turns typed notation values into their text spelling, from points, colours and keywords up to
 * the pitch and grace parts of a note. The small writers hold no state and build on one another,
 * so a spelling changed in one of them changes in those that call it. The last function joins the
 * grace and pitch writers to rewrite both tokens of a note inside existing text.
 */
#include "Nvx4.ABC.ValueWriters.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"

QString PointF_ToABCText(const TGPPointF& APoint) { return Format("(%.2f,%.2f)", APoint.X, APoint.Y); }

QString Color_ToABCText(TGPColor AColor) { return Format("$%.8x", AColor); }

// Bit k of ABits selects letter k, so the order of the letters must match the bit order. With
// "UDLR", bits 0101 (value 5) give "[UL]". The letters must end in a null, which stops the loop.
static QString LetterSet(uint8_t ABits, const char16_t* ALetters)
{
    QString s = QStringLiteral("[");
    for (int k = 0; ALetters[k]; ++k)
        if (ABits & (1u << k))
            s += QChar(ALetters[k]);
    return s + u']';
}

QString DirectionFlags_ToABCText(TNvx4AttachmentsOcupyTypes ADirections)
{
    return LetterSet(ADirections.Bits, u"UDLR");
}

QString LineSymbolContinueStyle_ToABCText(TNvx4LineSymbolContinueStyle AStyle)
{
    return ABC_ContinueStyleKeywords().value(AStyle);
}

QString FontUsage_ToABCText(TNvx4FontUsage AFontUsage) { return ABC_FontUsageKeywords().value(AFontUsage); }

QString Articulation_ToABCText(TNvx4Articulation AArticulation)
{
    return u'{' + ABC_ArticulationKeywords().value(AArticulation) + u'}';
}

QString Articulations_ToABCText(const std::vector<TNvx4Articulation>& AArticulations)
{
    if (AArticulations.empty())
        return {};
    QStringList words;
    for (auto a : AArticulations)
        words.append(ABC_ArticulationKeywords().value(a));
    return u'{' + words.join(u',') + u'}';
}

QString NoteSubStyle_ToABCText(TNvx4NoteSubStyle ASubStyle) { return ABC_NoteSubStyleKeywords().value(ASubStyle); }

QString ABC_PadWithSpace(const QString& AText, bool bPadWithSpace)
{
    return bPadWithSpace ? u' ' + AText + u' ' : AText;
}

QString Meter_ToABCText(const TrecNvx4Meter& AMeter, bool bPadWithSpace)
{
    return ABC_PadWithSpace(AMeter.ToABCString(false), bPadWithSpace);
}

QString Pitch_ToABCText(const TrecNvx4Pitch& APitch) { return APitch.ToABCText(); }

QString MusicPureNote_ToABCText(const TrecNvx4MusicPureNote& ANote) { return ANote.ToABCText(false); }

QString ChordPitches_ToABCText(const TNvx4PitchArray& APitches) { return Pitches_ToABCText_Chord(APitches); }

QString GracePitches_ToABCText(const TNvx4PitchArray& APitches)
{
    return APitches.empty() ? QString() : Pitches_ToABCText_Grace(APitches);
}

QString SymbolNote_PitchToABCText(const TrecNvx4SymbolNote& ANote)
{
    return ANote.IsChord() ? ChordPitches_ToABCText(ANote.ChordNote.Pitches)
                           : Pitch_ToABCText(ANote.GetMainNotePitch());
}

QString SymbolNote_GraceToABCText(const TrecNvx4SymbolNote& ANote)
{
    return GracePitches_ToABCText(ANote.GraceNote.Pitches);
}

bool SymbolNote_RewriteGraceAndPitches(const QString& AText, const TQkRange& AGrace, const TQkRange& APitches,
                                       const TrecNvx4SymbolNote& ANote, TQkRange& AHull, QString& AHullText)
{
    // Cleared before the checks, so a failed call leaves an invalid range and empty text, not old
    // values.
    AHull = TQkRange::Invalid();
    AHullText.clear();
    if (!APitches.IsValid() || APitches.Length <= 0 || AGrace.StartIndex < 0 ||
        AGrace.StartIndex > APitches.StartIndex)
        return false;
    AHull = TQkRange::Create2(AGrace.StartIndex, APitches.GetEndIndex());
    AHullText = ABC_GetTextOfRange(AText, AHull);
    // The pitches go first because they lie behind the grace token: a new grace text of another
    // length would shift their offset. With grace at 10 and pitches at 16, the offsets in the hull
    // are 0 and 6.
    AHullText = ABC_ReplaceRange(AHullText, TQkRange::Create(APitches.StartIndex - AHull.StartIndex, APitches.Length),
                                 SymbolNote_PitchToABCText(ANote));
    // This offset is 0, since the hull starts at the grace token. A note without grace pitches
    // yields empty text, which removes an old token.
    AHullText = ABC_ReplaceRange(AHullText, TQkRange::Create(AGrace.StartIndex - AHull.StartIndex, AGrace.Length),
                                 SymbolNote_GraceToABCText(ANote));
    return true;
}
