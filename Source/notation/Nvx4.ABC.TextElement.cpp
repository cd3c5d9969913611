/*
 * Holds the value of one text element and reads the tagged brace groups, such as a gap or a bar
 * number, into it. The element is a flat record in which aType says which fields count; the Is...
 * queries hand these out and give neutral values when the type is another. A reader gets the
 * characters inside the braces, matches the four-character tag, reads the fields behind it and
 * changes the element only after all required fields have read. Optional fields that do not read
 * keep their defaults, so the element must be invalid beforehand: the ABC_ParseTextElement
 * functions see to that, whereas ABC_ReadTextElementOfTag leaves it to its caller.
 */
#include "Nvx4.ABC.TextElement.h"

#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.Basic.TextScan.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// The record

const TrecComplexPlay& TTextElementComplexPlay::Get() const
{
    // One empty record shared by all elements without a complex play, so asking does not allocate.
    // A reference taken from here does not follow a later Edit, which creates a separate record.
    static const TrecComplexPlay invalid;
    return FValue ? *FValue : invalid;
}

TrecComplexPlay& TTextElementComplexPlay::Edit()
{
    // The record is created at the first edit, so calling this merely to look makes an element
    // without a complex play own one.
    if (!FValue)
        FValue = std::make_unique<TrecComplexPlay>();
    return *FValue;
}

// Resets the fields of every kind, not just those of the current one. The readers depend on it: a
// wave line without a type, or a general line without a text, shows what stands here, and a reused
// element would otherwise keep values of its previous content.
void TRecNvx4TextElement::SetToInvalid()
{
    aType = stetInvalid;
    WhiteSpaceCount = 0;
    Gap = 0;
    NormalText.clear();
    MultiLineRightAlignText.clear();
    KeyAndMeters.SetToInvalid();
    PureNote.SetToDefault();
    Tempo = 120.0f;
    TempoIsType = tit4th;
    ComplexPlay.SetToInvalid();
    bGraceIsRight = false;
    bGraceIs8th = false;
    GracePitches.clear();
    ChordPitches.clear();
    ChordSubStyle = nssZip;
    BarNumber_Text.clear();
    BarNumber_FrameType = 0;
    Arc_Length = 0;
    Arc_Style = 0;
    WaveLine_bVert = false;
    WaveLine_Length = 10.0f;
    WaveLine_AType = 0;
    SolidLine_bVert = false;
    SolidLine_Length = 0;
    GeneralLine_Type = gltSolidLine;
    GeneralLine_bVert = false;
    GeneralLine_Length = 0;
    GeneralLine_Text.clear();
    GeneralLine_TextPos = fztpStart;
    GeneralLine_bFangZiIsDown = false;
    Rectangle_Size = TGPSizeF(10, 5);
    Rectangle_bDashed = false;
    Rectangle_bFilled = false;
    Ellipse_Size = TGPSizeF(10, 8);
    Ellipse_bDashed = false;
    Ellipse_bFilled = false;
    InsideMeasure_type = 0;
    InsideMeasure_Length = 0;
    InsideMeasure_Text.clear();
    ChordName_Text.clear();
    NoteWithCircle_Text.clear();
    ScatterText.clear();
    LinesAndCurves_Str.clear();
    Params_Overlay.SetToDefault();
    BeatDrawing_Str.clear();
}

// Touches only the type and the text; fields of other kinds keep their values and are hidden by
// aType. A text beyond the limit is cut without notice.
void TRecNvx4TextElement::SetNormalText(const QString& ARealText)
{
    aType = stetNormalText;
    NormalText = ARealText.left(TextElement_MaxTextLength);
}

bool TRecNvx4TextElement::IsNormalText(QString& ARealText) const
{
    ARealText = aType == stetNormalText ? NormalText : QString();
    return aType == stetNormalText;
}

bool TRecNvx4TextElement::IsKeyAndMeters(TrecNvx4KeyAndMeters& AKeyAndMeters) const
{
    // The type alone is not enough: an element whose key and meters are both invalid answers false
    // and hands out the default record.
    const bool bIs = aType == stetKeyAndMeters && (KeyAndMeters.Key.IsValid() || KeyAndMeters.MetersIsValid());
    if (bIs)
        AKeyAndMeters = KeyAndMeters;
    else
        AKeyAndMeters.SetToDefault();
    return bIs;
}

bool TRecNvx4TextElement::IsPureNote(TrecNvx4MusicPureNote& APureNote) const
{
    if (aType == stetPureNote)
        APureNote = PureNote;
    else
        APureNote.SetToDefault();
    return aType == stetPureNote;
}

bool TRecNvx4TextElement::IsChord(TNvx4PitchArray& AChordPitches, TNvx4NoteSubStyle& ASubStyle) const
{
    // True for a single pitch as well, so a caller that treats single notes differently has to ask
    // IsChord_SingleNote first.
    const bool bIs = aType == stetChord;
    AChordPitches = bIs ? ChordPitches : TNvx4PitchArray();
    ASubStyle = bIs ? ChordSubStyle : nssZip;
    return bIs;
}

bool TRecNvx4TextElement::IsChord_SingleNote(TrecNvx4Pitch& APitch, TNvx4NoteSubStyle& ASubStyle) const
{
    const bool bIs = aType == stetChord && ChordPitches.size() == 1;
    if (bIs)
        APitch = ChordPitches.front();
    else
        APitch.SetToDefault();
    ASubStyle = bIs ? ChordSubStyle : nssZip;
    return bIs;
}

bool TRecNvx4TextElement::IsTempo(float& ATempo, TNvx4TempoIsType& ATempoIsType) const
{
    const bool bIs = aType == stetTempo;
    // The tempo comes out converted to quarter notes per minute, while ATempoIsType still names
    // the beat note as written. A caller must not scale the number by the beat note again.
    ATempo = bIs ? GetTempo_BPM() : 120.0f;
    ATempoIsType = bIs ? TempoIsType : tit4th;
    return bIs;
}

bool TRecNvx4TextElement::IsComplexPlay(TrecComplexPlay& AComplexPlay) const
{
    // Copies the whole record; Get is called only for this type, and the other branch clears the
    // caller's record so that no earlier play remains in it.
    if (aType == stetComplexPlay)
        AComplexPlay = ComplexPlay.Get();
    else
        AComplexPlay.SetToInvalid();
    return aType == stetComplexPlay;
}

bool TRecNvx4TextElement::IsBarNumber(QString& AText, int32_t& AFrameType) const
{
    const bool bIs = aType == stetBarNumber;
    AText = bIs ? BarNumber_Text : QString();
    AFrameType = bIs ? BarNumber_FrameType : 0;
    return bIs;
}

bool TRecNvx4TextElement::IsWaveLine(bool& AbVert, float& ALength, int32_t& AType) const
{
    const bool bIs = aType == stetWaveLine;
    AbVert = bIs && WaveLine_bVert;
    ALength = bIs ? WaveLine_Length : 0;
    AType = bIs ? WaveLine_AType : 0;
    return bIs;
}

bool TRecNvx4TextElement::IsSolidLine(bool& AbVert, float& ALength) const
{
    const bool bIs = aType == stetSolidLine;
    AbVert = bIs && SolidLine_bVert;
    ALength = bIs ? SolidLine_Length : 0;
    return bIs;
}

bool TRecNvx4TextElement::IsGeneralLine(TNvx4GeneralLineType& AType, bool& AbVert, float& ALength, QString& AText,
                                        TNvx4FangZiTextPos& ATextPos, bool& AbFangZiIsDown) const
{
    const bool bIs = aType == stetGeneralLine;
    AType = bIs ? GeneralLine_Type : gltSolidLine;
    AbVert = bIs && GeneralLine_bVert;
    ALength = bIs ? GeneralLine_Length : 0;
    AText = bIs ? GeneralLine_Text : QString();
    ATextPos = bIs ? GeneralLine_TextPos : fztpStart;
    AbFangZiIsDown = bIs && GeneralLine_bFangZiIsDown;
    return bIs;
}

bool TRecNvx4TextElement::IsRectangle(TGPSizeF& ASize, bool& bDashed, bool& bSolid) const
{
    const bool bIs = aType == stetRectangle;
    // For another type the size is that of an empty TGPSizeF, not the 10 by 5 that SetToInvalid
    // stores.
    ASize = bIs ? Rectangle_Size : TGPSizeF();
    bDashed = bIs && Rectangle_bDashed;
    bSolid = bIs && Rectangle_bFilled;
    return bIs;
}

bool TRecNvx4TextElement::IsEllipse(TGPSizeF& ASize, bool& bDashed, bool& bSolid) const
{
    const bool bIs = aType == stetEllipse;
    ASize = bIs ? Ellipse_Size : TGPSizeF();
    bDashed = bIs && Ellipse_bDashed;
    bSolid = bIs && Ellipse_bFilled;
    return bIs;
}

bool TRecNvx4TextElement::IsArc(float& Length, int32_t& Style) const
{
    const bool bIs = aType == stetArc;
    Length = bIs ? Arc_Length : 0;
    Style = bIs ? Arc_Style : 0;
    return bIs;
}

bool TRecNvx4TextElement::IsInsideMeasure(int32_t& AType, float& aLength, QString& aText) const
{
    const bool bIs = aType == stetInsideMeasure;
    AType = bIs ? InsideMeasure_type : 0;
    aLength = bIs ? InsideMeasure_Length : 0;
    aText = bIs ? InsideMeasure_Text : QString();
    return bIs;
}

bool TRecNvx4TextElement::IsLongRest(int32_t& RestCount) const
{
    RestCount = 0;
    int32_t count = 0;
    // A long rest has no type of its own: it is an inside-measure element of type 0 whose text is
    // a positive whole number. The text " 4 " gives 4, whereas "0" or a word leaves RestCount at 0
    // and answers false.
    if (aType != stetInsideMeasure || InsideMeasure_type != 0 ||
        !ABC_TextToInteger(InsideMeasure_Text.trimmed(), count) || count <= 0)
        return false;
    RestCount = count;
    return true;
}

bool TRecNvx4TextElement::IsChordName(QString& aText) const
{
    aText = aType == stetChordName ? ChordName_Text : QString();
    return aType == stetChordName;
}

bool TRecNvx4TextElement::IsNoteWithCircle(QString& aText) const
{
    aText = aType == stetNoteWithCircle ? NoteWithCircle_Text : QString();
    return aType == stetNoteWithCircle;
}

bool TRecNvx4TextElement::IsOverlay(TrecOverlaySymbolParams& AParams_Overlay) const
{
    if (aType == stetOverlay)
        AParams_Overlay = Params_Overlay;
    else
        AParams_Overlay.SetToDefault();
    return aType == stetOverlay;
}

float TRecNvx4TextElement::GetTempo_BPM() const
{
    // Zero, unlike the 120 that IsTempo hands out for other types, so a test for a value above 0
    // is enough to pass over elements without a tempo.
    if (aType != stetTempo)
        return 0;
    // Quarter notes per beat note, indexed by TNvx4TempoIsType.
    static constexpr float QuartersPerBeat[] = {1.0f, 0.5f, 1.5f, 2.0f, 3.0f};
    // The order of the table has to follow the enumeration. A Tempo of 80 with the enumerator of
    // value 2 gives 80 * 1.5 = 120.
    const auto index = static_cast<size_t>(TempoIsType);
    // A negative value becomes a huge index through the cast, so one comparison covers both sides;
    // outside the table the tempo is returned unscaled.
    return index < std::size(QuartersPerBeat) ? Tempo * QuartersPerBeat[index] : Tempo;
}

// ---------------------------------------------------------------------------
// Tag readers

namespace {

// Three letters and the colon, as in "wlh:". All readers cut the tag off by this length, so a tag
// of another length would shift their fields.
constexpr int32_t TagLength = 4;

// The range holds one of the tags (any case) with at least one character
// after it; ARest is what follows the tag.
bool MatchTag(const QString& Text, const TQkRange& Range, std::initializer_list<TNvx4TextElementTag> ATags,
              TNvx4TextElementTag& ATag, TQkRange& ARest)
{
    // Matched into a local first, so ATag and ARest stay as they were when the tag is unknown or
    // not among the wanted ones.
    TNvx4TextElementTag tag = tetGap;
    if (!ABC_MatchTextElementTag(Text, Range, tag) || std::find(ATags.begin(), ATags.end(), tag) == ATags.end())
        return false;
    ATag = tag;
    // Both ends are inclusive: "GAP:2" starting at 1 ends at 5 and leaves the range 5 to 5.
    ARest = TQkRange::Create2(Range.StartIndex + TagLength, Range.GetEndIndex());
    return true;
}

// The fields after the tag: split at ",", brace groups kept, trimmed (a
// blank field is (-1, 0)).
TShortRangeArray Fields(const QString& Text, const TQkRange& ARest)
{
    // A comma inside braces does not split, so "a,{b,c},d" has three fields. Blank fields keep
    // their place, which lets the readers address fields by a fixed index.
    TShortRangeArray fields;
    ABC_SplitRange(Text, ARest, u',', true, true, fields);
    return fields;
}

bool ReadFloat(const QString& Text, const TQkRange& AField, float& AValue)
{
    // The end index is dropped, so text behind the number is not checked here.
    // ReadStraightLineElement needs that: from "10.0,3" it takes 10 and leaves the rest to its
    // caller.
    int32_t end = -1;
    return ABC_ParseFloat(Text, AField, AValue, end);
}

bool ReadInteger(const QString& Text, const TQkRange& AField, int32_t& AValue)
{
    int32_t end = -1;
    return ABC_ParseInteger(Text, AField, AValue, end);
}

bool ReadBoolean(const QString& Text, const TQkRange& AField, bool& AValue)
{
    int32_t end = -1;
    return ABC_ParseBoolean(Text, AField, AValue, end, true);
}

// A wave or solid line: its vertical or horizontal tag and a length right
// after the colon (not split). AbVert and ALength are the element's fields
// of that kind.
bool ReadStraightLineElement(const QString& Text, const TQkRange& Range, TNvx4TextElementTag ATagVert,
                             TNvx4TextElementTag ATagHorz, TNvx4TextElementType AType, TRecNvx4TextElement& Element,
                             bool& AbVert, float& ALength)
{
    // AbVert and ALength refer to fields inside Element, so they are written only after the length
    // has read; a failure leaves the element invalid and unchanged.
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    float length = 0;
    if (!MatchTag(Text, Range, {ATagVert, ATagHorz}, tag, rest) || !ReadFloat(Text, rest, length))
        return false;
    Element.aType = AType;
    AbVert = tag == ATagVert;
    ALength = length;
    return true;
}

// A rectangle or an ellipse: width, height and the dashed flag must read;
// a fourth field that reads as a Boolean sets the filled flag. ASize,
// bDashed and bFilled are the element's fields of that kind.
bool ReadShapeElement(const QString& Text, const TQkRange& Range, TNvx4TextElementTag ATag,
                      TNvx4TextElementType AType, TRecNvx4TextElement& Element, TGPSizeF& ASize, bool& bDashed,
                      bool& bFilled)
{
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    if (!MatchTag(Text, Range, {ATag}, tag, rest))
        return false;
    const TShortRangeArray fields = Fields(Text, rest);
    float width = 0, height = 0;
    bool dashed = false;
    // The count is tested first because the indices after it are valid only then. "10,5" therefore
    // fails, while "10,5,0" is a complete shape.
    if (fields.size() < 3 || !ReadFloat(Text, fields[0], width) || !ReadFloat(Text, fields[1], height) ||
        !ReadBoolean(Text, fields[2], dashed))
        return false;
    bool filled = false;
    // An unreadable fourth field does not reject the shape; the reset discards whatever the failed
    // read may have left.
    if (fields.size() >= 4 && !ReadBoolean(Text, fields[3], filled))
        filled = false;
    Element.aType = AType;
    ASize = TGPSizeF(width, height);
    bDashed = dashed;
    bFilled = filled;
    return true;
}

// The readers of the tagged elements, on an element that is invalid
// already.

bool ReadGap(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    float gap = 0;
    // The number is read straight from the rest without splitting, since a gap has no further
    // fields.
    if (!MatchTag(Text, Range, {tetGap}, tag, rest) || !ReadFloat(Text, rest, gap))
        return false;
    Element.aType = stetGap;
    Element.Gap = gap;
    return true;
}

bool ReadBarNumber(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    if (!MatchTag(Text, Range, {tetBarNumber}, tag, rest))
        return false;
    const TShortRangeArray fields = Fields(Text, rest);
    // The number is the one required field: ",1" fails, "12" passes with frame type 1 and "12,0"
    // passes with frame type 0.
    if (fields.empty() || fields[0].Length <= 0)
        return false;
    int32_t frameType = 1;
    // The frame type falls back to 1 here, not to the 0 of a reset element. It is set again after
    // a failed read, so a partly read value does not count.
    if (fields.size() < 2 || !ReadInteger(Text, fields[1], frameType))
        frameType = 1;
    Element.aType = stetBarNumber;
    // Kept as text and not converted, so zeros in front, as in "007", survive.
    Element.BarNumber_Text = ABC_GetTextOfRange(Text, fields[0]);
    Element.BarNumber_FrameType = frameType;
    return true;
}

bool ReadWaveLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    if (!ReadStraightLineElement(Text, Range, tetWaveLineV, tetWaveLineH, stetWaveLine, Element,
                                 Element.WaveLine_bVert, Element.WaveLine_Length))
        return false;
    // The writers put the wave type after the length ("{wlh:10.0,3}"); it
    // is read back so that a written wave keeps its type.
    const int32_t tagLength = static_cast<int32_t>(ABC_TextElementTags()[tetWaveLineH].size());
    // The fields are counted from the length again: in "10.0,3" field 0 is the length already read
    // and field 1 the type. An absent or unreadable type does not fail the line, which then keeps
    // type 0 from the reset.
    const TShortRangeArray fields = Fields(Text, TQkRange::Create2(Range.StartIndex + tagLength, Range.GetEndIndex()));
    int32_t type = 0;
    if (fields.size() >= 2 && ReadInteger(Text, fields[1], type))
        Element.WaveLine_AType = type;
    return true;
}

bool ReadSolidLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    return ReadStraightLineElement(Text, Range, tetSolidLineV, tetSolidLineH, stetSolidLine, Element,
                                   Element.SolidLine_bVert, Element.SolidLine_Length);
}

bool ReadGeneralLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    // The shortest usable form has seven characters, four of the tag and at least "0,5" for type
    // and length, so shorter ranges are turned away before any splitting.
    if (Range.Length <= 6 || !MatchTag(Text, Range, {tetGeneralLineH, tetGeneralLineV}, tag, rest))
        return false;
    const TShortRangeArray fields = Fields(Text, rest);
    int32_t type = -1;
    float length = 0;
    // The type is checked against both ends of the enumeration before the cast further down, so
    // the element does not hold a line type outside it.
    if (fields.size() < 2 || !ReadInteger(Text, fields[0], type) || type < gltSolidLine || type > gltWaveline5 ||
        !ReadFloat(Text, fields[1], length))
        return false;
    Element.aType = stetGeneralLine;
    Element.GeneralLine_bVert = tag == tetGeneralLineV;
    Element.GeneralLine_Type = static_cast<TNvx4GeneralLineType>(type);
    Element.GeneralLine_Length = length;
    // This text has its escapes resolved here, so the field holds real characters and must not be
    // unescaped a second time.
    if (fields.size() >= 3)
        Element.GeneralLine_Text = ABC_UnescapeRangeOrEmpty(Text, fields[2]);
    int32_t textPos = -1;
    // The optional fields form a chain: the direction flag is looked at only when the text
    // position reads and lies in its range. With an unreadable fourth field the fifth is ignored
    // and both keep their reset values.
    if (fields.size() >= 4 && ReadInteger(Text, fields[3], textPos) && textPos >= fztpStart && textPos <= fztpEnd) {
        Element.GeneralLine_TextPos = static_cast<TNvx4FangZiTextPos>(textPos);
        bool bDown = false;
        if (fields.size() >= 5 && ReadBoolean(Text, fields[4], bDown))
            Element.GeneralLine_bFangZiIsDown = bDown;
    }
    return true;
}

bool ReadRectangle(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    return ReadShapeElement(Text, Range, tetRectangle, stetRectangle, Element, Element.Rectangle_Size,
                            Element.Rectangle_bDashed, Element.Rectangle_bFilled);
}

bool ReadEllipse(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    return ReadShapeElement(Text, Range, tetEllipse, stetEllipse, Element, Element.Ellipse_Size,
                            Element.Ellipse_bDashed, Element.Ellipse_bFilled);
}

bool ReadOverlay(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    if (!MatchTag(Text, Range, {tetOverlay}, tag, rest))
        return false;
    const TShortRangeArray fields = Fields(Text, rest);
    float width = 0, height = 0;
    bool bFull = false;
    // All three fields are required, and the flag has no fallback, unlike the fourth field of a
    // shape.
    if (fields.size() < 3 || !ReadFloat(Text, fields[0], width) || !ReadFloat(Text, fields[1], height) ||
        !ReadBoolean(Text, fields[2], bFull))
        return false;
    Element.aType = stetOverlay;
    Element.Params_Overlay.ASize = TGPSizeF(width, height);
    Element.Params_Overlay.bFullOverlay = bFull;
    return true;
}

bool ReadArc(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    if (!MatchTag(Text, Range, {tetArc}, tag, rest))
        return false;
    const TShortRangeArray fields = Fields(Text, rest);
    float length = 0;
    int32_t style = 0;
    // Length and style must both read; a length alone is not accepted as an arc with a default
    // style.
    if (fields.size() < 2 || !ReadFloat(Text, fields[0], length) || !ReadInteger(Text, fields[1], style))
        return false;
    Element.aType = stetArc;
    Element.Arc_Length = length;
    Element.Arc_Style = style;
    return true;
}

bool ReadInsideMeasure(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    if (!MatchTag(Text, Range, {tetInsideMeasure}, tag, rest))
        return false;
    const TShortRangeArray fields = Fields(Text, rest);
    int32_t type = 0;
    float length = 0;
    // The third field has to be present but may be blank. Only this one field is taken as the
    // text, so a comma outside braces ends it.
    if (fields.size() < 3 || !ReadInteger(Text, fields[0], type) || !ReadFloat(Text, fields[1], length))
        return false;
    Element.aType = stetInsideMeasure;
    Element.InsideMeasure_type = type;
    Element.InsideMeasure_Length = length;
    // A blank field has the range (-1, 0), which is not a place in the text, so it is answered
    // with an empty string directly.
    Element.InsideMeasure_Text = fields[2].Length > 0 ? ABC_GetTextOfRange(Text, fields[2]) : QString();
    return true;
}

bool ReadInnerText(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    TNvx4TextElementTag tag = tetGap;
    TQkRange rest;
    // These five kinds share one form: everything behind the tag is stored as a single string,
    // commas included, and not interpreted here. MatchTag requires a character after the tag, so
    // an empty group is refused.
    if (!MatchTag(Text, Range, {tetChordName, tetNoteWithCircle, tetScatterText, tetLinesAndCurves, tetBeatDrawing},
                  tag, rest))
        return false;
    const QString inner = ABC_GetTextOfRange(Text, rest);
    switch (tag) {
    case tetChordName:
        Element.aType = stetChordName;
        Element.ChordName_Text = inner;
        break;
    case tetNoteWithCircle:
        Element.aType = stetNoteWithCircle;
        Element.NoteWithCircle_Text = inner;
        break;
    case tetScatterText:
        Element.aType = stetScatterText;
        Element.ScatterText = inner;
        break;
    case tetLinesAndCurves:
        Element.aType = stetLinesAndCurves;
        Element.LinesAndCurves_Str = inner;
        break;
    // Only tetBeatDrawing reaches this, because MatchTag lets no other tag through. A tag added to
    // that list needs its own case, or it would be stored as a beat drawing.
    default:
        Element.aType = stetBeatDrawing;
        Element.BeatDrawing_Str = inner;
        break;
    }
    return true;
}

} // namespace

// Like the functions below it, resets before reading, so on false the element is invalid and holds
// nothing of its earlier content.
bool ABC_ParseTextElement_Gap(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadGap(Text, Range, Element);
}

bool ABC_ParseTextElement_BarNumber(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadBarNumber(Text, Range, Element);
}

// The reset also supplies wave type 0 for a line written with a length only.
bool ABC_ParseTextElement_WaveLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadWaveLine(Text, Range, Element);
}

bool ABC_ParseTextElement_SolidLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadSolidLine(Text, Range, Element);
}

// The reset supplies the empty text, the start position and the false direction flag for fields
// that are left out.
bool ABC_ParseTextElement_GeneralLine(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadGeneralLine(Text, Range, Element);
}

bool ABC_ParseTextElement_Rectangle(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadRectangle(Text, Range, Element);
}

bool ABC_ParseTextElement_Ellipse(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadEllipse(Text, Range, Element);
}

bool ABC_ParseTextElement_Overlay(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadOverlay(Text, Range, Element);
}

bool ABC_ParseTextElement_Arc(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadArc(Text, Range, Element);
}

bool ABC_ParseTextElement_InsideMeasure(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadInsideMeasure(Text, Range, Element);
}

bool ABC_ParseTextElement_InnerText(const QString& Text, const TQkRange& Range, TRecNvx4TextElement& Element)
{
    Element.SetToInvalid();
    return ReadInnerText(Text, Range, Element);
}

// Saves trying the readers one after another when the tag is already known. The element is not
// reset here: passing a used one could leave old optional values in the result.
bool ABC_ReadTextElementOfTag(TNvx4TextElementTag ATag, const QString& Text, const TQkRange& Range,
                              TRecNvx4TextElement& Element)
{
    // ATag only selects the reader, which matches the tag in the text again. For the paired tags
    // the direction therefore comes from the text: tetWaveLineV with a "wlh:" text gives a
    // horizontal line.
    switch (ATag) {
    case tetGap: return ReadGap(Text, Range, Element);
    case tetBarNumber: return ReadBarNumber(Text, Range, Element);
    case tetWaveLineV:
    case tetWaveLineH: return ReadWaveLine(Text, Range, Element);
    case tetSolidLineV:
    case tetSolidLineH: return ReadSolidLine(Text, Range, Element);
    case tetGeneralLineH:
    case tetGeneralLineV: return ReadGeneralLine(Text, Range, Element);
    case tetRectangle: return ReadRectangle(Text, Range, Element);
    case tetEllipse: return ReadEllipse(Text, Range, Element);
    case tetOverlay: return ReadOverlay(Text, Range, Element);
    case tetArc: return ReadArc(Text, Range, Element);
    case tetInsideMeasure: return ReadInsideMeasure(Text, Range, Element);
    case tetChordName:
    case tetNoteWithCircle:
    case tetScatterText:
    case tetLinesAndCurves:
    case tetBeatDrawing: return ReadInnerText(Text, Range, Element);
    }
    // Reached only by a value without a case above. Since the switch has no default, compilers can
    // warn when a new tag is not handled.
    return false;
}
