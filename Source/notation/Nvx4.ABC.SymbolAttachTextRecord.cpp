/*
 * Stores an attached text as one escaped string and answers questions about it. The writers format
 * a braced element and store it through SetABCTextFromEscapedText; the tests read Text_ABC anew
 * when called, as the record keeps no parsed element. Most tests go through TestSingleElement,
 * which compares the tag first and parses the text only when it fits. The key, meters, tempo and
 * plain-text-only tests may meet several elements and parse the whole text directly. GetColor
 * rests on the overlay test, and ToABCText escapes the text once more as one field of a
 * comma-separated line.
 */
#include "Nvx4.ABC.SymbolAttachTextRecord.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// The complex play mark has no entry in the tag table: its element is
// read by the mark's own reader.
const QString ComplexPlayTag = QStringLiteral("cpo:");
const QString RightGraceTag = QStringLiteral("hyy:");

// The tags of the table carry their colon, so a writer puts the first value right behind them:
// with the arc tag, length 12.5 and style 0, "{%s%.1f,%d}" gives "{arc:12.5,0}".
QString Tag(TNvx4TextElementTag ATag) { return ABC_TextElementTags()[ATag]; }

// The text begins with "{" and one of the tags, as written; any text
// passes an empty list. Most texts fail at the brace, without a string made.
bool BeginsWithTag(const QString& AText, std::initializer_list<QString> ATags)
{
    // Has to be answered before the brace test, because a plain text has no brace and would
    // otherwise be refused.
    if (ATags.size() == 0)
        return true;
    if (!AText.startsWith(u'{'))
        return false;
    // A view into AText without a copy, starting behind the brace. The comparison is
    // case-sensitive: "{ARC:" does not pass for "arc:".
    const QStringView afterBrace = QStringView(AText).mid(1);
    for (const QString& tag : ATags)
        if (afterBrace.startsWith(tag))
            return true;
    return false;
}

// The only element of a text that is one element beginning with one of
// the tags.
bool SingleElement(const QString& AText, std::initializer_list<QString> ATags, TRecNvx4TextElement& AElement)
{
    // Cleared before the tests, so that a caller that ignores the result finds an invalid element
    // after a failure and not its old contents.
    AElement.SetToInvalid();
    if (!BeginsWithTag(AText, ATags))
        return false;
    TrecNvx4ABCParseInfo_Text info;
    // The tag tells only how the text begins. The size test refuses a text that starts with the
    // right element and then goes on with others.
    if (!ABC_Parse_WholeText(AText, info) || info.ElementArrayWithParseInfo.size() != 1)
        return false;
    // Copied out, because the array belongs to info, which ends with this function.
    AElement = info.ElementArrayWithParseInfo.front().Element;
    return true;
}

// ATest (an element test) on the text's only element when the text is one
// element beginning with one of the tags, else on an invalid element. Most
// texts fail at the tag: they are tested on one invalid element made once,
// not on a new one each.
template <typename TTest>
bool TestSingleElement(const QString& AText, std::initializer_list<QString> ATags, TTest ATest)
{
    // Each lambda type makes its own instantiation, so there is one such element per calling test,
    // built on the first call. It is shared by later calls and const, hence ATest has to accept a
    // const element.
    static const TRecNvx4TextElement invalid;
    // The test runs even when the tag does not fit, so that the element's own test alone decides
    // what the caller's outputs hold after a failure.
    if (!BeginsWithTag(AText, ATags))
        return ATest(invalid);
    TRecNvx4TextElement element;
    // The result can be left unused: on failure SingleElement has set the element to invalid, and
    // ATest then answers for that.
    SingleElement(AText, ATags, element);
    return ATest(std::as_const(element));
}

// Real-text characters that the element reader would read as something
// else: they are written as code escapes.
bool NeedsCodeEscape(QChar c) { return c == u'\\' || c == u'{' || c == u'}'; }

} // namespace

TNvx4TextElementArray AttachText_GetElements(const QString& AText_ABC)
{
    return ABC_Parse_WholeTextElements(AText_ABC);
}

bool AttachText_GetSingleElement(const QString& AText_ABC, const QString& ATag, TRecNvx4TextElement& AElement)
{
    // An empty tag has to become an empty list. A list holding one empty string would still ask
    // for a leading brace in BeginsWithTag and so refuse plain text.
    if (ATag.isEmpty())
        return SingleElement(AText_ABC, {}, AElement);
    return SingleElement(AText_ABC, {ATag}, AElement);
}

// ---------------------------------------------------------------------------
// The record

void TrecNvx4SymbolAttachText::SetToDefault()
{
    *this = TrecNvx4SymbolAttachText();
    Transform.SetToDefault();
    // A copy of the option as it is now. GetColor asks the options again while bAutoColor is on,
    // so this value counts once the switch goes off, and in ToABCText, which writes Color whatever
    // the switch says.
    Color = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
}

void TrecNvx4SymbolAttachText::SetABCTextFromEscapedText(const QString& AEscapedText)
{
    // The writers of this file store through here, so the limit is applied in one place. It counts
    // the escaped form: a real text with many escapes keeps fewer of its own characters.
    Text_ABC = AEscapedText.left(AttachText_MaxTextLength);
}

void TrecNvx4SymbolAttachText::SetABCTextFromRealText(const QString& ARealText)
{
    QString escaped;
    escaped.reserve(ARealText.size());
    // Goes by UTF-16 unit, so a character outside the basic plane arrives as two surrogates, each
    // handed to ABC_EscapeChar by itself. The last argument asks for a code escape for backslash
    // and braces; for the other characters ABC_EscapeChar decides.
    for (QChar c : ARealText)
        escaped += ABC_EscapeChar(c, false, NeedsCodeEscape(c));
    SetABCTextFromEscapedText(escaped);
}

void TrecNvx4SymbolAttachText::InitializeToNormalText(const QString& AText, TNvx4FontUsage AFontUsage,
                                                      TNvx4AttachmentsOcupyTypes AOcupy)
{
    // Has to come first: it replaces the whole record, NoteStyleIndex included, and would wipe out
    // whatever was set before it.
    SetToDefault();
    FontUsage = AFontUsage;
    SetABCTextFromRealText(AText);
    Ocupy = AOcupy;
}

void TrecNvx4SymbolAttachText::InitializeToBarNumber(int32_t intBarNumber, int32_t AFrameType,
                                                     TNvx4AttachmentsOcupyTypes AOcupy)
{
    SetToDefault();
    // The function returns the finished element, so it is stored as escaped text. Passing it
    // through SetABCTextFromRealText would escape its braces and turn it into plain text.
    SetABCTextFromEscapedText(ABC_GetText_BarNumber(intBarNumber, AFrameType, 2));
    Ocupy = AOcupy;
}

void TrecNvx4SymbolAttachText::InitializeToRightGrace(const TNvx4PitchArray& APitches,
                                                      TNvx4AttachmentsOcupyTypes AOcupy)
{
    SetToDefault();
    // The pitch texts follow one another without a separator. An empty array leaves the bare
    // element "{hyy:}".
    QString pitches;
    for (const TrecNvx4Pitch& pitch : APitches)
        pitches += Pitch_ToABCText(pitch);
    SetABCTextFromEscapedText(Format("{%s%s}", RightGraceTag, pitches));
    Ocupy = AOcupy;
}

// ---------------------------------------------------------------------------
// Single-element writers

void TrecNvx4SymbolAttachText::SetABCTextToArc(float ALength, int32_t AStyle)
{
    // One decimal is kept: a length of 12.34 is stored as 12.3, and IsArc later reads the rounded
    // value.
    SetABCTextFromEscapedText(Format("{%s%.1f,%d}", Tag(tetArc), ALength, AStyle));
}

void TrecNvx4SymbolAttachText::SetABCTextToBeatDrawing(const TrecBeatDrawingData& Data)
{
    SetABCTextFromEscapedText(ABC_GetText_BeatDrawing(Data));
}

QString TrecNvx4SymbolAttachText::GetABCTextOfGeneralLine(TNvx4GeneralLineType AType, bool bVert, float ALength,
                                                          const QString& AText, TNvx4FangZiTextPos ATextPos,
                                                          bool AbFangZiIsDown)
{
    // Both enumerations are written as numbers, so renumbering either would change the meaning of
    // stored texts. A horizontal line of type 1, 20 mm, text "1.", position 0 and not down gives
    // "{glh:1,20.0,1.,0,False}".
    return Format("{%s%d,%.1f,%s,%d,%s}", Tag(bVert ? tetGeneralLineV : tetGeneralLineH), static_cast<int>(AType),
                  ALength, AText, static_cast<int>(ATextPos), Boolean_ToABCText(AbFangZiIsDown));
}

void TrecNvx4SymbolAttachText::SetABCTextToGeneralLine(TNvx4GeneralLineType AType, bool bVert, float ALength,
                                                       const QString& AText, TNvx4FangZiTextPos ATextPos,
                                                       bool AbFangZiIsDown)
{
    SetABCTextFromEscapedText(GetABCTextOfGeneralLine(AType, bVert, ALength, AText, ATextPos, AbFangZiIsDown));
}

void TrecNvx4SymbolAttachText::SetABCTextToInsideMeasure(int32_t AType, float ALength, const QString& AText)
{
    // A multi-measure rest is written with this too: type 0, length 15 and text "8" give
    // "{ims:0,15.0,8}", which IsLongRest recognises as a rest of 8.
    SetABCTextFromEscapedText(Format("{%s%d,%.1f,%s}", Tag(tetInsideMeasure), AType, ALength, AText));
}

void TrecNvx4SymbolAttachText::SetABCTextToRectangle(const TGPSizeF& ASize, bool AbDashed, bool AbFilled)
{
    SetABCTextFromEscapedText(Format("{%s%.1f,%.1f,%s,%s}", Tag(tetRectangle), ASize.Width, ASize.Height,
                                     Boolean_ToABCText(AbDashed), Boolean_ToABCText(AbFilled)));
}

void TrecNvx4SymbolAttachText::SetABCTextToScatterText(float ALength, const QStringList& AStrings)
{
    // Two strings "a" and "b" at width 20 give "{sct:20.0,a;b}"; an empty list leaves nothing
    // behind the comma.
    SetABCTextFromEscapedText(Format("{%s%.1f,%s}", Tag(tetScatterText), ALength, AStrings.join(u';')));
}

void TrecNvx4SymbolAttachText::SetABCTextToSolidLine(bool bVert, float ALength)
{
    SetABCTextFromEscapedText(Format("{%s%.1f}", Tag(bVert ? tetSolidLineV : tetSolidLineH), ALength));
}

// The same text that SetABCTextToSolidLine stores for a vertical line, but without a record to
// store it in. The two formats have to change together.
QString TrecNvx4SymbolAttachText::GetABCTextOfVertLine(float ALength)
{
    return Format("{%s%.1f}", Tag(tetSolidLineV), ALength);
}

void TrecNvx4SymbolAttachText::SetABCTextToWaveLine(bool bVert, float ALength, int32_t AType)
{
    // The length leads and the wave type follows, the other way round than in the general line,
    // where the type comes first.
    SetABCTextFromEscapedText(Format("{%s%.1f,%d}", Tag(bVert ? tetWaveLineV : tetWaveLineH), ALength, AType));
}

// ---------------------------------------------------------------------------
// Element tests

bool TrecNvx4SymbolAttachText::IsArc(float& ALength, int32_t& AStyle) const
{
    // The lambda holds the outputs by reference, which is sound because TestSingleElement runs it
    // before returning and does not keep it.
    return TestSingleElement(Text_ABC, {Tag(tetArc)},
                             [&](const TRecNvx4TextElement& element) { return element.IsArc(ALength, AStyle); });
}

bool TrecNvx4SymbolAttachText::IsBarNumber(QString& AText, int32_t& AFrameType) const
{
    return TestSingleElement(Text_ABC, {Tag(tetBarNumber)},
                             [&](const TRecNvx4TextElement& element) {
                                 return element.IsBarNumber(AText, AFrameType);
                             });
}

bool TrecNvx4SymbolAttachText::IsChordName(QString& aText) const
{
    return TestSingleElement(Text_ABC, {Tag(tetChordName)},
                             [&](const TRecNvx4TextElement& element) { return element.IsChordName(aText); });
}

bool TrecNvx4SymbolAttachText::IsChord_SingleNote(TrecNvx4Pitch& APitch, TNvx4NoteSubStyle& ASubStyle) const
{
    // No tag is given, so the quick refusal does not apply: the text is parsed in full before the
    // element's test can decide.
    return TestSingleElement(Text_ABC, {},
                             [&](const TRecNvx4TextElement& element) {
                                 return element.IsChord_SingleNote(APitch, ASubStyle);
                             });
}

bool TrecNvx4SymbolAttachText::IsComplexPlay(TrecComplexPlay& AComplexPlay) const
{
    return TestSingleElement(Text_ABC, {ComplexPlayTag},
                             [&](const TRecNvx4TextElement& element) { return element.IsComplexPlay(AComplexPlay); });
}

bool TrecNvx4SymbolAttachText::IsEllipse(TGPSizeF& ASize, bool& AbDashed, bool& AbSolid) const
{
    return TestSingleElement(Text_ABC, {Tag(tetEllipse)},
                             [&](const TRecNvx4TextElement& element) {
                                 return element.IsEllipse(ASize, AbDashed, AbSolid);
                             });
}

bool TrecNvx4SymbolAttachText::IsGeneralLine(TNvx4GeneralLineType& AType, bool& AbVert, float& ALength,
                                             QString& AText, TNvx4FangZiTextPos& ATextPos,
                                             bool& AbFangZiIsDown) const
{
    // Either tag passes, so one call covers both directions, and AbVert tells the caller which of
    // them it was.
    return TestSingleElement(Text_ABC, {Tag(tetGeneralLineH), Tag(tetGeneralLineV)},
                             [&](const TRecNvx4TextElement& element) {
                                 return element.IsGeneralLine(AType, AbVert, ALength, AText, ATextPos, AbFangZiIsDown);
                             });
}

bool TrecNvx4SymbolAttachText::IsInsideMeasureSymbol(int32_t& AType, float& ALength, QString& AText) const
{
    return TestSingleElement(Text_ABC, {Tag(tetInsideMeasure)},
                             [&](const TRecNvx4TextElement& element) {
                                 return element.IsInsideMeasure(AType, ALength, AText);
                             });
}

bool TrecNvx4SymbolAttachText::IsLongRest(int32_t& RestCount) const
{
    // Shares its tag with IsInsideMeasureSymbol, as a long rest is a special case of that element.
    // A caller that treats the two differently has to ask for the long rest first.
    return TestSingleElement(Text_ABC, {Tag(tetInsideMeasure)},
                             [&](const TRecNvx4TextElement& element) { return element.IsLongRest(RestCount); });
}

bool TrecNvx4SymbolAttachText::IsKeyChange(TrecNvx4KeySignature& NewKeySignature) const
{
    // Made invalid first, so that a text without a valid key leaves no old key behind. Unlike the
    // single-element tests, the loop looks through the elements in order and stops at the first
    // valid key, whatever stands around it.
    NewKeySignature.SetToInvalid();
    for (const TRecNvx4TextElement& element : AttachText_GetElements(Text_ABC))
        if (element.aType == stetKeyAndMeters && element.KeyAndMeters.Key.IsValid()) {
            NewKeySignature = element.KeyAndMeters.Key;
            return true;
        }
    return false;
}

bool TrecNvx4SymbolAttachText::IsKeyAndMeters(TrecNvx4KeyAndMeters& AKeyAndMeters) const
{
    // Has to precede IsKeyChange, which writes the key into this same record; clearing afterwards
    // would lose it. The meters are then looked for in a pass of their own, so key and meters may
    // come from two different elements.
    AKeyAndMeters.SetToInvalid();
    const bool bWithKey = IsKeyChange(AKeyAndMeters.Key);
    bool bWithMeters = false;
    for (const TRecNvx4TextElement& element : AttachText_GetElements(Text_ABC))
        if (element.aType == stetKeyAndMeters && element.KeyAndMeters.MetersIsValid()) {
            AKeyAndMeters.Meters = element.KeyAndMeters.Meters;
            bWithMeters = true;
            break;
        }
    return bWithKey || bWithMeters;
}

bool TrecNvx4SymbolAttachText::IsNormalText(QString& AText) const
{
    return TestSingleElement(Text_ABC, {},
                             [&](const TRecNvx4TextElement& element) { return element.IsNormalText(AText); });
}

bool TrecNvx4SymbolAttachText::IsNoteWithCircle(QString& aText) const
{
    return TestSingleElement(Text_ABC, {Tag(tetNoteWithCircle)},
                             [&](const TRecNvx4TextElement& element) { return element.IsNoteWithCircle(aText); });
}

bool TrecNvx4SymbolAttachText::IsOverlay(TrecOverlaySymbolParams& AParams_Overlay) const
{
    return TestSingleElement(Text_ABC, {Tag(tetOverlay)},
                             [&](const TRecNvx4TextElement& element) { return element.IsOverlay(AParams_Overlay); });
}

bool TrecNvx4SymbolAttachText::IsOverlaySymbol() const
{
    TrecOverlaySymbolParams params;
    return IsOverlay(params);
}

bool TrecNvx4SymbolAttachText::IsFullOverlaySymbol() const
{
    TrecOverlaySymbolParams params;
    // The flag is looked at only after IsOverlay has succeeded; the order of the two operands
    // keeps it so.
    return IsOverlay(params) && params.bFullOverlay;
}

bool TrecNvx4SymbolAttachText::IsPartName(QString& sPartName) const
{
    // Cleared here because a different font usage skips IsNormalText altogether, and the caller
    // would keep its old name.
    sPartName.clear();
    return FontUsage == fuPartName && IsNormalText(sPartName);
}

bool TrecNvx4SymbolAttachText::IsPureNote(TrecNvx4MusicPureNote& APureNote) const
{
    return TestSingleElement(Text_ABC, {},
                             [&](const TRecNvx4TextElement& element) { return element.IsPureNote(APureNote); });
}

bool TrecNvx4SymbolAttachText::IsRectangle(TGPSizeF& ASize, bool& AbDashed, bool& AbSolid) const
{
    return TestSingleElement(Text_ABC, {Tag(tetRectangle)},
                             [&](const TRecNvx4TextElement& element) {
                                 return element.IsRectangle(ASize, AbDashed, AbSolid);
                             });
}

bool TrecNvx4SymbolAttachText::IsSolidLine(bool& AbVert, float& ALength) const
{
    return TestSingleElement(Text_ABC, {Tag(tetSolidLineH), Tag(tetSolidLineV)},
                             [&](const TRecNvx4TextElement& element) { return element.IsSolidLine(AbVert, ALength); });
}

bool TrecNvx4SymbolAttachText::IsTempo(float& ATempo, TNvx4TempoIsType& ATempoIsType) const
{
    const TNvx4TextElementArray elements = AttachText_GetElements(Text_ABC);
    // The bound keeps short texts in range: no element gives no pass, one element gives one. In
    // "{J=90}Allegro" the first element already answers; a tempo in third place is not found.
    for (size_t i = 0; i < std::min<size_t>(elements.size(), 2); ++i)
        if (elements[i].IsTempo(ATempo, ATempoIsType))
            return true;
    // Fixed values for a text without a tempo, 120 quarter notes per minute. They are set after
    // the loop, so they also replace whatever the failed element tests wrote.
    ATempo = 120.0f;
    ATempoIsType = tit4th;
    return false;
}

bool TrecNvx4SymbolAttachText::IsWaveLine(bool& AbVert, float& ALength, int32_t& AType) const
{
    return TestSingleElement(Text_ABC, {Tag(tetWaveLineH), Tag(tetWaveLineV)},
                             [&](const TRecNvx4TextElement& element) {
                                 return element.IsWaveLine(AbVert, ALength, AType);
                             });
}

bool TrecNvx4SymbolAttachText::IsNormalTextOnly() const
{
    TrecNvx4ABCParseInfo_Text info;
    // The element check runs only on a text that has been read; a failed read answers true before
    // info is looked at.
    return !ABC_Parse_WholeText(Text_ABC, info) || info.IsNormalTextOnly();
}

// ---------------------------------------------------------------------------
// Colour and text form

TGPColor TrecNvx4SymbolAttachText::GetColor() const
{
    // Worked out before the overlay test, because an overlay that covers partly still builds on
    // this colour.
    const TGPColor color =
        bAutoColor ? GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd() : Color;
    TrecOverlaySymbolParams overlay;
    if (!IsOverlay(overlay))
        return color;
    // A full cover ignores both Color and bAutoColor. Otherwise the colour's own alpha is
    // replaced: $FF000000 becomes $60000000, as 96 is hexadecimal 60, about 38 percent opaque.
    return overlay.bFullOverlay ? MakeGPColor(255, 255, 255, 255) : GPColor_SetAlpha(color, AttachText_OverlayAlpha);
}

QString TrecNvx4SymbolAttachText::ToABCText() const
{
    // Text_ABC is free text and may hold commas, so it is escaped with the separator of this line,
    // while the transform's commas stand inside its braces. NoteStyleIndex is not among the seven
    // fields and does not come back from this text.
    return Format("%s, %s, %s, %s, %s, %s, %s", FontUsage_ToABCText(FontUsage), ABC_EscapeListField(Text_ABC, u','),
                  Transform.ToABCText(true), DirectionFlags_ToABCText(Ocupy), Color_ToABCText(Color),
                  Boolean_ToABCText(bAutoColor), Boolean_ToABCText(bHide));
}
