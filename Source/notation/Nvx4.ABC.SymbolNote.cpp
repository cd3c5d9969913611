/*
 * Reads a numbered-notation note and its parts from ABC text, then copies the result into symbol
 * records. A note is read in two steps, ReadNoteHead up to the pitch or chord and ReadNoteTail
 * after it, both filling one parse-info record whose sub-records pair a value with the text range
 * it came from. A reader that answers a bool and takes an EndIndex leaves the last character
 * consumed there, or -1 on failure, so its caller goes on at EndIndex + 1. Readers stop at the
 * first character they do not know; unread text behind that is left to the caller. The end of the
 * unit holds readers for percussion texts, sub-style keywords and grace and chord text elements,
 * built on the same pitch reader.
 */
#include "Nvx4.ABC.SymbolNote.h"

#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Parse-info records

void TrecNvx4ABCParseInfo_Note_ArcStartings::SetToInvalid()
{
    Header.SetToInvalid();
    Value.clear();
}

void TrecNvx4ABCParseInfo_Note_Articulations::SetToInvalid()
{
    Header.SetToInvalid();
    Value.clear();
}

void TrecNvx4ABCParseInfo_Note_Grace::SetToInvalid()
{
    Header.SetToInvalid();
    Value.clear();
    Value2.clear();
}

void TrecNvx4ABCParseInfo_Note_Pitches::SetToInvalid()
{
    Header.SetToInvalid();
    if (!Value.isEmpty()) // clearing goes through a reallocation even when empty
        Value.clear();
}

void TrecNvx4ABCParseInfo_Note_Duration::SetToInvalid()
{
    Header.SetToInvalid();
    // sdNone means that no duration was written; ABC_ParseBasicSymbol_Note tests for it to put a
    // default in.
    Value = sdNone;
}

void TrecNvx4ABCParseInfo_Note_ArcEndings::SetToInvalid()
{
    Header.SetToInvalid();
    Value = 0;
}

// Brings a used record back to the state ReadNote starts from. ABC_Parse_Note calls it before
// reading, and ReadNote calls it after a failure, so that half-read elements do not survive. A new
// sub-record has to be added here as well.
void TrecNvx4ABCParseInfo_Note::SetToInvalid()
{
    Header.SetToInvalid();
    ArcStartings.SetToInvalid();
    Articulations.SetToInvalid();
    Grace.SetToInvalid();
    Pitches.SetToInvalid();
    Duration.SetToInvalid();
    ControlOptions.SetToInvalid();
    ArcEndings.SetToInvalid();
}

// Looks at the token lists of all headers first, then at the value containers. Capacity is tested
// rather than size, because a container that was cleared can still own its block.
bool TrecNvx4ABCParseInfo_Note::HoldsHeapMemory() const
{
    for (const TrecNvx4ABCParseInfo_SymbolHeader* header :
         {&Header, &ArcStartings.Header, &Articulations.Header, &Grace.Header, &Pitches.Header, &Duration.Header,
          &ControlOptions.Header, &ArcEndings.Header})
        if (header->TokenItems.HoldsHeapMemory())
            return true;
    if (ArcStartings.Value.HoldsHeapBlock() || Articulations.Value.HoldsHeapBlock() || Grace.Value.capacity() > 0 ||
        Grace.Value2.capacity() > 0)
        return true;
    // One pitch is kept inline.
    if (Pitches.Value.capacity() > 1)
        return true;
    // A pitch kept inline can still carry a percussion text with a heap block of its own, so the
    // pitches are looked at one by one.
    for (const TrecNvx4Pitch& pitch : Pitches.Value)
        if (ABC_TextHoldsHeapMemory(pitch.DrumPitch.DrumChar))
            return true;
    return false;
}

// Starts from the defaults and then overwrites duration, pitches, grace and control options. Arc
// starts, arc ends and articulations stay in the parse record. Duration can still be sdNone here
// when the record comes from ABC_Parse_Note, which fills in no default.
void TrecNvx4ABCParseInfo_Note::ToSymbolRecNote(TrecNvx4SymbolNote& Rec) const
{
    Rec.SetToDefault();
    Rec.SetDuration(Duration.Value);
    Rec.SetPitches_Main(Pitches.Value.data(), Pitches.Value.size(), true);
    Rec.SetGrace(Grace.Value);
    Rec.ControlOptions = ControlOptions.Value;
}

// ---------------------------------------------------------------------------
// Character classes

namespace {

// A flat sign also ends the pitch before it, since it is no octave mark: "5b3" reads as 5 and then
// b3.
bool IsAccidentalChar(QChar c) { return c == u'#' || c == u'b'; }
bool IsPercussionLetter(QChar c) { return c == u'X' || c == u'x'; }

// +1 for a mark one octave up, -1 for one down, 0 for any other character.
int32_t OctaveMarkStep(QChar c)
{
    // The octave, underline, dot and dash marks share no character with each other or with the
    // characters that start a pitch. The readers rely on this to tell from one character where a
    // pitch or duration ends.
    switch (c.unicode()) {
    case u'\'':
    case u'g':
        return 1;
    case u',':
    case u'd':
        return -1;
    default:
        return 0;
    }
}

bool IsUnderlineMark(QChar c) { return c == u'_' || c == u'j'; }
bool IsDotMark(QChar c) { return c == u'.' || c == u'f'; }
bool IsDashMark(QChar c) { return c == u'-' || c == u'z'; }
bool IsDurationMark(QChar c) { return IsUnderlineMark(c) || IsDotMark(c) || IsDashMark(c); }

// Where a note hands over to the pitch reader; "8" and "9" are handed over
// too, and the pitch reader refuses them.
bool StartsPitch(QChar c) { return IsAccidentalChar(c) || ABC_IsDigitChar(c) || IsPercussionLetter(c); }

} // namespace

// ---------------------------------------------------------------------------
// Pitch

TParseRec_Pitch::TParseRec_Pitch() : DrumChar(TrecNvx4DrumPitch::CrossChar()) {}

// Turns the raw counts gathered by ABC_Parse_Pitch into a valid pitch. Clamping and the choice of
// the accidental happen here, so the reader may count marks without a limit.
TrecNvx4Pitch TParseRec_Pitch::ToPitch() const
{
    TrecNvx4Pitch pitch;
    // Only the sign of the sum counts: "##" gives 2 and so a sharp, "#b" gives 0 and so a natural.
    // Without the flag a pitch with no accidental could not be told from that natural.
    if (bWithAccidental)
        pitch.Accidental = Accidental < 0 ? ssFlat : Accidental > 0 ? ssSharp : ssNatural;
    if (bWithDrumDigit) {
        pitch.Digit = DigitDrum;
        // The cross notehead is always the text font's, also where it comes
        // of no character at all (a brace group of unpaired braces only).
        pitch.DrumPitch.Initiallize(DrumChar, bUseCoreFontForDrumChar);
        if (pitch.DrumPitch.DrumChar == TrecNvx4DrumPitch::CrossChar())
            pitch.DrumPitch.bUseCoreFont = false;
    } else {
        pitch.Digit = static_cast<TNvx4Digit>(Digit);
    }
    // The sum of the octave marks is clamped once, after all of them are counted, so marks beyond
    // the limit still cancel against opposite ones. Percussion pitches take octave marks too.
    pitch.Octave = static_cast<TNvx4Octave>(std::clamp<int32_t>(Octave, OctaveMin, OctaveMax));
    return pitch;
}

namespace {

// Start and Accidentals still wait for the digit or percussion letter; Digit and Octave have it
// and take octave marks only. Digit also stands for a percussion letter with its character.
enum class TPitchPhase : uint8_t { Start, Accidentals, Digit, Octave };

// The character at APos as text; a surrogate pair that ends by ALast stays
// one character.
QString CharTextAt(const QString& Text, int32_t APos, int32_t ALast)
{
    // The second half is looked at only when it lies inside the range, so a pair cut by ALast
    // gives its first unit alone and nothing is read past the end.
    const bool bPair = Text[APos].isHighSurrogate() && APos < ALast && Text[APos + 1].isLowSurrogate();
    return Text.mid(APos, bPair ? 2 : 1);
}

// The percussion character right after the letter at ALetter: a brace group
// holding a text, an escape, or one character from U+0100 up (a surrogate
// pair counts as one). Answers the last character consumed: ALetter itself
// when none reads, which leaves the cross notehead.
int32_t ReadDrumChar(const QString& Text, int32_t ALetter, int32_t ALast, TParseRec_Pitch& Rec)
{
    const int32_t next = ALetter + 1;
    // A letter at the end of the range has no character of its own and keeps the cross set by the
    // constructor of TParseRec_Pitch.
    if (next > ALast)
        return ALetter;
    const TQkRange rest = TQkRange::Create2(next, ALast);
    const QChar c = Text[next];
    int32_t end = -1;
    QString content;
    QChar escaped;
    // A brace that does not read as a group falls through to the next branch, being below U+0100,
    // and is tried there as an escape. When that fails as well, the letter stands alone and the
    // brace is left for the note reader.
    if (c == u'{' && ABC_ParseBraceGroupText(Text, rest, content, end)) {
        // A drum pitch keeps eight units; a brace whose partner falls beyond
        // them goes too, since no group could hold it alone.
        Rec.DrumChar = ABC_RemoveUnpairedBraces(QStringView(content).left(TrecNvx4DrumPitch::MaxChars));
    } else if (c.unicode() < 0x0100) {
        if (!ABC_ParseEscapeAt(Text, rest, escaped, end))
            return ALetter;
        Rec.DrumChar = QString(escaped);
    } else {
        Rec.DrumChar = CharTextAt(Text, next, ALast);
        // For one unit the end is next itself; for a surrogate pair the size is 2 and the end is
        // next + 1.
        end = next + static_cast<int32_t>(Rec.DrumChar.size()) - 1;
    }
    // Reached only when a character was read. A small x asks for the core font, a capital X does
    // not; ToPitch drops the request again when the character is the cross.
    Rec.bUseCoreFontForDrumChar = Text[ALetter] == u'x';
    return end;
}

} // namespace

// Reads accidentals, then one digit or percussion letter, then octave marks. For "#5'" the
// accidental becomes 1, the digit 5 and the octave 1, with EndIndex on the third character. On
// failure Pitch is set invalid and EndIndex is -1.
bool ABC_Parse_Pitch(const QString& Text, const TQkRange& Range, TrecNvx4Pitch& Pitch, int32_t& EndIndex)
{
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range)) {
        Pitch.SetToInvalid();
        return false;
    }
    TParseRec_Pitch rec;
    TPitchPhase phase = TPitchPhase::Start;
    const int32_t last = Range.GetEndIndex();
    int32_t i = Range.StartIndex;
    for (; i <= last; ++i) {
        const QChar c = Text[i];
        if (phase == TPitchPhase::Start || phase == TPitchPhase::Accidentals) {
            if (IsAccidentalChar(c)) {
                rec.bWithAccidental = true;
                rec.Accidental += c == u'#' ? 1 : -1;
                phase = TPitchPhase::Accidentals;
            } else if (c >= u'0' && c <= u'7') {
                // One digit completes the core of the pitch; a second digit is no octave mark and
                // therefore starts the next pitch.
                rec.bWithDigit = true;
                rec.Digit = c.unicode() - u'0';
                phase = TPitchPhase::Digit;
            } else if (IsPercussionLetter(c)) {
                rec.bWithDrumDigit = true;
                // The index moves to the last character consumed, and the loop's own step then
                // goes past it. ReadDrumChar answers the letter's position when it finds no
                // character, so the loop still advances.
                i = ReadDrumChar(Text, i, last, rec);
                phase = TPitchPhase::Digit;
            } else {
                break; // an octave mark or anything else before the digit
            }
            continue;
        }
        const int32_t step = OctaveMarkStep(c);
        if (step == 0)
            break; // the pitch ends before this character
        rec.bWithOctave = true;
        rec.Octave += step;
        phase = TPitchPhase::Octave;
    }
    // Accidentals with no digit or letter after them, such as a lone "#", are no pitch.
    if (phase == TPitchPhase::Start || phase == TPitchPhase::Accidentals) {
        Pitch.SetToInvalid();
        return false;
    }
    Pitch = rec.ToPitch();
    // Whether the loop broke off or ran out of range, i is one past the last character of the
    // pitch.
    EndIndex = i - 1;
    return true;
}

// Reads pitches one after the other until one fails. At least one is needed, and text left behind
// the last is no error: "13 5" gives 1 and 3 with EndIndex at offset 1, so a caller that needs the
// whole range consumed has to compare EndIndex itself.
bool ABC_Parse_Pitches(const QString& Text, const TQkRange& Range, TNvx4PitchArray& Pitches, int32_t& EndIndex)
{
    Pitches.clear();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const int32_t last = Range.GetEndIndex();
    int32_t pos = Range.StartIndex;
    TrecNvx4Pitch pitch;
    int32_t end = -1;
    while (pos <= last && ABC_Parse_Pitch(Text, TQkRange::Create2(pos, last), pitch, end)) {
        Pitches.push_back(pitch);
        pos = end + 1;
    }
    if (Pitches.empty())
        return false;
    EndIndex = pos - 1;
    return true;
}

// Needs "[", a non-empty inside that starts with a pitch, and the matching "]". EndIndex is the
// closing bracket, also when the pitches stop before it; what stands between is passed over.
bool ABC_Parse_Chord(const QString& Text, const TQkRange& Range, TNvx4PitchArray& Pitches, int32_t& EndIndex)
{
    Pitches.clear();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'[')
        return false;
    TQkRange inner;
    int32_t close = -1, end = -1;
    if (!ABC_GetEnclosedRange(Text, Range, QStringLiteral("["), QStringLiteral("]"), inner, close) ||
        inner.Length <= 0 || !ABC_Parse_Pitches(Text, inner, Pitches, end))
        return false;
    EndIndex = close;
    return true;
}

// ---------------------------------------------------------------------------
// Duration

namespace {

// By underline count (clamped to 4) and dot count (clamped to 3).
constexpr TNvx4Duration UnderlineDotDurations[5][4] = {
    {sd4th, sd4thDot, sd4thDotDot, sd4thDotDotDot},
    {sd8th, sd8thDot, sd8thDotDot, sd8thDotDotDot},
    {sd16th, sd16thDot, sd16thDotDot, sd16thDotDot},
    {sd32th, sd32thDot, sd32thDot, sd32thDot},
    {sd64th, sd64th, sd64th, sd64th},
};
// By dash count 1..7 (clamped to 7).
constexpr TNvx4Duration DashDurations[7] = {sd2th, sd2thDot, sd1th, sd1thPlus1, sd1thPlus2, sd1thPlus3, sd1thPlus4};

} // namespace

// Counts the marks of one family and looks the duration up by the counts, so the order of
// underlines and dots does not matter: "_." and "._" both give sd8thDot. A dot alone gives
// sd4thDot, two dashes give sd2thDot, and no mark at all is a failure with sdNone.
bool ABC_Parse_Duration(const QString& Text, const TQkRange& Range, TNvx4Duration& Duration, int32_t& EndIndex)
{
    Duration = sdNone;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    int32_t underlines = 0, dots = 0, dashes = 0;
    const int32_t last = Range.GetEndIndex();
    int32_t i = Range.StartIndex;
    for (; i <= last; ++i) {
        const QChar c = Text[i];
        // Dashes never mix with underlines and dots: the first mark of the
        // other family ends the duration.
        if (IsUnderlineMark(c) && dashes == 0)
            ++underlines;
        else if (IsDotMark(c) && dashes == 0)
            ++dots;
        else if (IsDashMark(c) && underlines + dots == 0)
            ++dashes;
        else
            break;
    }
    if (i == Range.StartIndex)
        return false;
    // Dashes are counted only while the other counts are 0, so one table is enough. Nine dashes
    // are clamped to 7 and take entry 6, sd1thPlus4; the minus 1 is in bounds because dashes is at
    // least 1 here.
    Duration = dashes > 0 ? DashDurations[std::min(dashes, 7) - 1]
                          : UnderlineDotDurations[std::min(underlines, 4)][std::min(dots, 3)];
    EndIndex = i - 1;
    return true;
}

// A pitch with an optional duration behind it. The pitch alone makes the reading succeed.
bool ABC_Parse_PureNote(const QString& Text, const TQkRange& Range, TrecNvx4MusicPureNote& PureNote,
                        int32_t& EndIndex)
{
    PureNote.SetToDefault();
    EndIndex = -1;
    TrecNvx4Pitch pitch;
    int32_t end = -1;
    if (!ABC_Parse_Pitch(Text, Range, pitch, end))
        return false;
    PureNote.SetPitch(pitch);
    // Set before the duration is tried, because a duration that does not read puts -1 into end.
    // The test before that call keeps an empty range from being built when the pitch fills the
    // whole range.
    EndIndex = end;
    TNvx4Duration duration = sdNone;
    if (end < Range.GetEndIndex() &&
        ABC_Parse_Duration(Text, TQkRange::Create2(end + 1, Range.GetEndIndex()), duration, end)) {
        PureNote.SetDuration(duration);
        EndIndex = end;
    }
    return true;
}

bool ABC_Parse_PureNote(const QString& Text, const TQkRange& Range, TrecNvx4PureNote& PureNote, int32_t& EndIndex)
{
    PureNote.SetToDefault();
    TrecNvx4MusicPureNote music;
    if (!ABC_Parse_PureNote(Text, Range, music, EndIndex))
        return false;
    PureNote.SetPitch(music.Pitch);
    // A duration of sdNone is not passed on, so PureNote keeps its default.
    if (music.Duration != sdNone)
        PureNote.SetDuration(music.Duration);
    return true;
}

// ---------------------------------------------------------------------------
// Arc starts and ends

bool ABC_Parse_ArcStartInfo(const QString& Text, const TQkRange& Range, TrecNvx4ArcABCInfo& ABCInfo,
                            int32_t& EndIndex)
{
    // Reads "(" with up to three fields: tuplet with optional duration, offset coefficient, arrow
    // style. "(3:2,0.5,1" gives tuplet 3, duration 2, coefficient 0.5 and arrow style 1. A field
    // may be left empty and keeps its default; only a non-empty first field that does not start
    // with a number makes the reading fail.
    ABCInfo.SetToDefault();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'(')
        return false;
    const int32_t last = Range.GetEndIndex();
    // Filled apart from ABCInfo, so that a failure leaves the caller with plain defaults.
    TrecNvx4ArcABCInfo info;
    if (Range.Length > 1) {
        TRangeArray fields;
        ABC_SplitRange(Text, TQkRange::Create2(Range.StartIndex + 1, last), u',', true, true, fields);
        int32_t end = -1;
        if (!fields.empty() && fields[0].IsNonEmpty()) {
            // tuplet [":" duration]; anything else after the tuplet is ignored
            if (!ABC_ParseInteger(Text, fields[0], info.TupletNumber, end))
                return false;
            const int32_t fieldLast = fields[0].GetEndIndex();
            int32_t duration = 0;
            // At least one character has to follow the colon; with "3:" the tuplet number is kept
            // and the duration stays at its default.
            if (end + 2 <= fieldLast && Text[end + 1] == u':' &&
                ABC_ParseInteger(Text, TQkRange::Create2(end + 2, fieldLast), duration, end))
                info.Duration = duration;
        }
        // A coefficient that is present but does not read also keeps the arrow style from being
        // read. An empty coefficient field does not.
        bool bCoefRead = true;
        if (fields.size() >= 2 && fields[1].IsNonEmpty()) {
            float coef = 0;
            bCoefRead = ABC_ParseFloat(Text, fields[1], coef, end);
            if (bCoefRead)
                info.ExtraVertOffsetCoef = coef;
        }
        int32_t arrow = 0;
        // The arrow style is one byte; a number that does not fit is not read.
        if (bCoefRead && fields.size() >= 3 && fields[2].IsNonEmpty() &&
            ABC_ParseInteger(Text, fields[2], arrow, end) && arrow >= 0 && arrow <= 255)
            info.ArrowStyle = static_cast<TNvx4ArcArrowStyle>(arrow);
    }
    ABCInfo = info;
    // The whole range counts as consumed, including text in the fields that was ignored. The
    // caller therefore has to pass just the inside of a brace group.
    EndIndex = last;
    return true;
}

bool ABC_Parse_NoteArcStartings(const QString& Text, const TQkRange& Range, TNvx4ABCArcStartingsInfoArray& Items,
                                int32_t& EndIndex)
{
    // Reads a run of starts, each a plain "(" or a braced one with parameters. The first thing
    // that is no arc start ends the run without an error, so a grace or articulation group behind
    // it remains for ReadNoteHead.
    Items.clear();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const int32_t last = Range.GetEndIndex();
    int32_t pos = Range.StartIndex;
    while (pos <= last) {
        TrecNvx4ABCArcStartingsInfoItem item;
        const QChar c = Text[pos];
        int32_t next = pos + 1;
        if (c == u'(') {
            item.TextRange = TQkRange::Create(pos, 1);
        } else if (c == u'{') {
            TQkRange inner;
            int32_t close = -1, end = -1;
            if (!ABC_GetEnclosedRange(Text, TQkRange::Create2(pos, last), QStringLiteral("{"), QStringLiteral("}"),
                                      inner, close) ||
                !ABC_Parse_ArcStartInfo(Text, inner, item.ABCInfo, end))
                break;
            // The range of a braced start takes in both braces, while its parameters were read
            // from the inside only.
            item.TextRange = TQkRange::Create2(pos, close);
            next = close + 1;
        } else {
            break;
        }
        Items.push_back(item);
        pos = next;
    }
    if (Items.empty())
        return false;
    // The start nearest the note has depth 0.
    const int32_t count = static_cast<int32_t>(Items.size());
    // Depths can be given only when the number of starts is known. For "({(3}(" there are three,
    // and they get 2, 1 and 0 from left to right.
    for (int32_t i = 0; i < count; ++i)
        Items[i].Depth = count - 1 - i;
    EndIndex = pos - 1;
    return true;
}

bool ABC_Parse_NoteArcEndings(const QString& Text, const TQkRange& Range, int32_t& Count, int32_t& EndIndex)
{
    Count = 0;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    int32_t i = Range.StartIndex;
    while (i <= Range.GetEndIndex() && Text[i] == u')')
        ++i;
    if (i == Range.StartIndex)
        return false;
    Count = i - Range.StartIndex;
    EndIndex = i - 1;
    return true;
}

// ---------------------------------------------------------------------------
// Grace and articulation groups

bool ABC_Parse_GracePitches(const QString& Text, const TQkRange& Range, TNvx4PitchArray& Pitches,
                            TNvx4PitchArray& Pitches2)
{
    // The inside of a grace group: pitches, and optionally a second list after ";". For "12;3" the
    // first list ends at offset 1, the separator is at 2 and the second list starts at 3.
    Pitches.clear();
    Pitches2.clear();
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] == u';')
        return false;
    int32_t end = -1;
    if (!ABC_Parse_Pitches(Text, Range, Pitches, end))
        return false;
    const int32_t last = Range.GetEndIndex();
    // The answer of the second reading is not needed: when nothing reads after the separator,
    // Pitches2 is empty and the group is still a grace.
    if (end + 2 <= last && Text[end + 1] == u';')
        ABC_Parse_Pitches(Text, TQkRange::Create2(end + 2, last), Pitches2, end);
    return true;
}

bool ABC_Parse_Articulations(const QString& Text, const TQkRange& Range, TNvx4ArticulationInfoArray& Items,
                             int32_t& EndIndex)
{
    // Picks known keywords out of a comma-separated list. Unknown and empty fields are skipped,
    // one known keyword is enough, and a repeated keyword gives an item each time.
    Items.clear();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    TRangeArray fields;
    ABC_SplitRange(Text, Range, u',', true, true, fields);
    const QStringList& keywords = ABC_ArticulationKeywords();
    for (const TQkRange& field : fields) {
        if (!field.IsNonEmpty())
            continue;
        for (int32_t k = 0; k < keywords.size(); ++k) {
            if (ABC_SameTextAtRange(Text, field, keywords[k])) {
                // The position in the keyword list is the enum value, so the list has to stay in
                // the order of TNvx4Articulation.
                TrecNvx4ArticulationInfoItem item;
                item.Initialize(static_cast<TNvx4Articulation>(k), field);
                Items.push_back(item);
                break;
            }
        }
    }
    if (Items.empty())
        return false;
    EndIndex = Range.GetEndIndex();
    return true;
}

namespace {

// The values of a brace group next to a note, as its kind was found: the
// note takes them over, so that no group is read twice.
struct TNoteBraceGroup {
    // Only the members that belong to the answered kind may be used; the readers tried before it
    // may have touched the others.
    TNvx4PitchArray GracePitches;
    TNvx4PitchArray GracePitches2;
    TNvx4ArticulationInfoArray Articulations;
    TrecNvx4SymbolControlOptions ControlOptions;
};

// Finds the kind by trying the readers in turn; the first that succeeds decides. EndIndex is the
// closing brace for each kind except nbgkUnmatched, where it is -1, so a caller can step over a
// group that it does not use.
TNvx4NoteBraceGroupKind ReadNoteBraceGroup(const QString& Text, const TQkRange& Range, TNoteBraceGroup& Group,
                                           int32_t& EndIndex)
{
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'{')
        return nbgkUnmatched;
    TQkRange inner;
    int32_t close = -1;
    if (!ABC_GetEnclosedRange(Text, Range, QStringLiteral("{"), QStringLiteral("}"), inner, close))
        return nbgkUnmatched;
    EndIndex = close;
    if (inner.Length <= 0)
        return nbgkEmpty;
    int32_t end = -1;
    TrecNvx4ArcABCInfo arc;
    // The arc values are dropped here. ReadNoteHead passes the same position to ReadArcStartings,
    // which takes the whole run of starts and not just this group.
    if (ABC_Parse_ArcStartInfo(Text, inner, arc, end))
        return nbgkArcStart;
    // The order of the tries matters: a grace needs only a leading pitch and ignores what follows
    // it, so this test claims any inside that begins like a pitch before the keyword and option
    // readers see it.
    if (ABC_Parse_GracePitches(Text, inner, Group.GracePitches, Group.GracePitches2))
        return nbgkGrace;
    if (ABC_Parse_Articulations(Text, inner, Group.Articulations, end))
        return nbgkArticulations;
    if (ABC_Parse_ControlOptions(Text, inner, Group.ControlOptions, end))
        return nbgkControlOptions;
    return nbgkUnknown;
}

} // namespace

TNvx4NoteBraceGroupKind ABC_ClassifyNoteBraceGroup(const QString& Text, const TQkRange& Range, int32_t& EndIndex)
{
    TNoteBraceGroup group;
    return ReadNoteBraceGroup(Text, Range, group, EndIndex);
}

// ---------------------------------------------------------------------------
// Note

namespace {

// An element read: its sub-record header gets the type, the range and one
// token of its own. The note header keeps one token per element type, so
// that token replaces the one of an earlier reading of the element.
void MarkElementRead(TrecNvx4ABCParseInfo_SymbolHeader& NoteHeader, TrecNvx4ABCParseInfo_SymbolHeader& Element,
                     TNvx4ABCParseInfoType AParseInfoType, TNvx4ABCTokenType ATokenType, const TQkRange& ARange)
{
    // The caller has already stored the value; this only records where it came from. The element's
    // own list is emptied, while in the note's list just the token of the same type goes, so the
    // tokens of other elements stay.
    Element.aType = AParseInfoType;
    Element.ABCTextRange = ARange;
    Element.TokenItems.clear();
    TokenItems_Add(Element.TokenItems, ATokenType, ARange);
    NoteHeader.TokenItems.removeIf([ATokenType](const TrecNvx4ABCTokenInfoItem& t) { return t.aType == ATokenType; });
    TokenItems_Add(NoteHeader.TokenItems, ATokenType, ARange);
}

bool ReadArcStartings(const QString& Text, const TQkRange& Rest, TrecNvx4ABCParseInfo_Note& Info, int32_t& EndIndex)
{
    if (!ABC_Parse_NoteArcStartings(Text, Rest, Info.ArcStartings.Value, EndIndex))
        return false;
    MarkElementRead(Info.Header, Info.ArcStartings.Header, pitNote_ArcStartings, ttNote_ArcStartings,
                    TQkRange::Create2(Rest.StartIndex, EndIndex));
    return true;
}

// The elements before the pitches, then the pitch or chord. Answers the
// position after the pitches, -1 when the note cannot be read.
int32_t ReadNoteHead(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Note& Info)
{
    // Loops over arc starts and brace groups in any order and ends at the first pitch or chord.
    // Any other character, a blank included, makes the note unreadable. An element that comes
    // twice replaces its earlier value.
    const int32_t last = Range.GetEndIndex();
    int32_t pos = Range.StartIndex;
    while (pos <= last) {
        const QChar c = Text[pos];
        const TQkRange rest = TQkRange::Create2(pos, last);
        int32_t end = -1;
        if (c == u'(') {
            if (!ReadArcStartings(Text, rest, Info, end))
                return -1;
        } else if (c == u'{') {
            TNoteBraceGroup group;
            switch (ReadNoteBraceGroup(Text, rest, group, end)) {
            case nbgkUnmatched:
                return -1;
            case nbgkArcStart:
                if (!ReadArcStartings(Text, rest, Info, end))
                    return -1;
                break;
            case nbgkGrace:
                Info.Grace.Value = std::move(group.GracePitches);
                Info.Grace.Value2 = std::move(group.GracePitches2);
                MarkElementRead(Info.Header, Info.Grace.Header, pitNote_Grace, ttNote_Grace,
                                TQkRange::Create2(pos, end));
                break;
            case nbgkArticulations:
                Info.Articulations.Value = std::move(group.Articulations);
                MarkElementRead(Info.Header, Info.Articulations.Header, pitNote_Articulations, ttNote_Articulations,
                                TQkRange::Create2(pos, end));
                break;
            default:
                break; // empty, control options and unknown groups are skipped here
            }
        } else if (c == u'[' || StartsPitch(c)) {
            bool bRead = false;
            if (c == u'[') {
                TNvx4PitchArray chord;
                bRead = ABC_Parse_Chord(Text, rest, chord, end);
                // Assigned even when the chord did not read; the -1 below then makes ReadNote
                // reset the record.
                Info.Pitches.Value = chord;
            } else {
                TrecNvx4Pitch pitch;
                bRead = ABC_Parse_Pitch(Text, rest, pitch, end);
                // The pitch is appended, not assigned, which is why the record has to be empty
                // when the reading starts.
                if (bRead)
                    Info.Pitches.Value.push_back(pitch);
            }
            if (!bRead)
                return -1;
            MarkElementRead(Info.Header, Info.Pitches.Header, pitNote_Pithces, ttNote_Pitches,
                            TQkRange::Create2(pos, end));
            Info.Header.aType = pitNote;
            return end + 1;
        } else {
            return -1;
        }
        pos = end + 1;
    }
    return -1; // the range ended before the pitches
}

// What was read last, kept only to decide whether a duration may still follow. Pitches means that
// nothing has come after the pitches yet.
enum class TNoteTailElement : uint8_t { Pitches, Duration, Other };

// The elements after the pitches from APos on. Answers the last character
// of the note, -1 when the note cannot be read.
int32_t ReadNoteTail(const QString& Text, int32_t APos, int32_t ALast, TrecNvx4ABCParseInfo_Note& Info)
{
    TNoteTailElement previous = TNoteTailElement::Pitches;
    int32_t pos = APos;
    while (pos <= ALast) {
        const QChar c = Text[pos];
        const TQkRange rest = TQkRange::Create2(pos, ALast);
        int32_t end = -1;
        // A duration mark later than that makes the whole note fail instead of ending it: in "5_-"
        // the duration stops at the dash, and the dash is then refused. The same holds for "5)_"
        // and "5{}_".
        if (IsDurationMark(c)) {
            // Only directly after the pitches.
            if (previous != TNoteTailElement::Pitches)
                return -1;
            ABC_Parse_Duration(Text, rest, Info.Duration.Value, end);
            MarkElementRead(Info.Header, Info.Duration.Header, pitNote_Duration, ttNote_Duration,
                            TQkRange::Create2(pos, end));
            previous = TNoteTailElement::Duration;
        } else if (c == u'{') {
            TNoteBraceGroup group;
            const TNvx4NoteBraceGroupKind kind = ReadNoteBraceGroup(Text, rest, group, end);
            if (kind == nbgkUnmatched)
                return -1;
            // Control options and empty groups are consumed as part of this note. Any other kind
            // leaves the loop with pos still on the brace, so the next note can read the group
            // from its start.
            if (kind == nbgkControlOptions) {
                Info.ControlOptions.Value = group.ControlOptions;
                MarkElementRead(Info.Header, Info.ControlOptions.Header, pitSymbolControlOptions, ttControlOptions,
                                TQkRange::Create2(pos, end));
            } else if (kind != nbgkEmpty) {
                break; // an arc start, grace, articulation or unknown group belongs to what follows
            }
            previous = TNoteTailElement::Other;
        } else if (c == u')') {
            ABC_Parse_NoteArcEndings(Text, rest, Info.ArcEndings.Value, end);
            MarkElementRead(Info.Header, Info.ArcEndings.Header, pitNote_ArcEndings, ttNote_ArcEndings,
                            TQkRange::Create2(pos, end));
            previous = TNoteTailElement::Other;
        } else {
            break; // the next note, a blank, a barline ...
        }
        pos = end + 1;
    }
    // With nothing after the pitches this is their last character. It cannot be mistaken for the
    // -1 of a failure, since at least one character was read before APos.
    return pos - 1;
}

} // namespace

namespace {

// ABC_Parse_Note into a record that holds nothing yet (as SetToInvalid
// leaves it, or as constructed).
bool ReadNote(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Note& Info, int32_t& EndIndex)
{
    // Runs head and tail and sets the note's own range only when both succeeded. That range starts
    // at Range.StartIndex, so it covers the arc starts and groups before the pitch.
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const int32_t afterPitches = ReadNoteHead(Text, Range, Info);
    const int32_t end = afterPitches < 0 ? -1 : ReadNoteTail(Text, afterPitches, Range.GetEndIndex(), Info);
    if (end < 0) {
        // A note that does not read leaves nothing that looks valid.
        Info.SetToInvalid();
        return false;
    }
    Info.Header.aType = pitNote;
    Info.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, end);
    EndIndex = end;
    return true;
}

} // namespace

bool ABC_Parse_Note(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Note& Info, int32_t& EndIndex)
{
    // The caller's record may hold an earlier note; without the reset its pitches would stay in
    // front of the new one and elements missing from this text would keep their old values.
    Info.SetToInvalid();
    return ReadNote(Text, Range, Info, EndIndex);
}

PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Note(const QString& Text, const TQkRange& Range,
                                                        int32_t& EndIndex)
{
    // Read straight into the new record (records are large: moving one costs
    // more than reading it); one that does not read goes straight back to
    // the pool it came from.
    // Default-initialised: every field has its initialiser, which is what
    // the reader starts from (value-initialising would first clear it all).
    std::unique_ptr<TrecNvx4ABCParseInfo_Note> record(new TrecNvx4ABCParseInfo_Note);
    if (!ReadNote(Text, Range, *record, EndIndex))
        return nullptr;
    // A note without marks lasts a quarter here, whereas ABC_Parse_Note leaves sdNone. The
    // duration header is not marked, so it still shows that none was written.
    if (record->Duration.Value == sdNone)
        record->Duration.Value = sd4th;
    return record;
}

namespace {

// Reads the first note from the start of the text and drops its end position, so what follows is
// ignored: "5_ 3" succeeds with the 5 alone.
bool ParseWholeTextAsNote(const QString& Text, TrecNvx4ABCParseInfo_Note& Info)
{
    int32_t end = -1;
    return ABC_Parse_Note(Text, TQkRange::Create(0, static_cast<int32_t>(Text.size())), Info, end);
}

} // namespace

// Note is left untouched when the text does not read.
bool ABC_TextToSymbolNote(const QString& Text, TrecNvx4SymbolNote& Note)
{
    TrecNvx4ABCParseInfo_Note info;
    if (!ParseWholeTextAsNote(Text, info))
        return false;
    info.ToSymbolRecNote(Note);
    return true;
}

// Gives the pitches of one note, not of a sequence: "[135]" gives three pitches, but "135" only
// the 1, because the note ends before the next digit. The result is empty when the text does not
// read.
TNvx4PitchArray Pitches_FromABCText(const QString& Text)
{
    TrecNvx4ABCParseInfo_Note info;
    if (!ParseWholeTextAsNote(Text, info))
        return {};
    return info.Pitches.Value;
}

// ---------------------------------------------------------------------------
// Percussion characters of a text

bool ABC_ParseDrumPitches(const QString& Text, QStringList& Items, std::vector<TrecNvx4DrumPitch>& DrumPitches,
                          QString& NormalizedText)
{
    // Splits the text into percussion characters, a brace group or a single character each,
    // skipping blanks between them. "{ab} c" gives the items "ab" and "c". Items and DrumPitches
    // grow together, so equal indexes belong together.
    Items.clear();
    DrumPitches.clear();
    NormalizedText.clear();
    const int32_t last = static_cast<int32_t>(Text.size()) - 1;
    int32_t pos = 0;
    while (pos <= last) {
        const QChar c = Text[pos];
        QString item;
        int32_t end = -1;
        if (c == u'{' && ABC_ParseBraceGroupText(Text, TQkRange::Create2(pos, last), item, end)) {
            pos = end + 1;
        } else if (c == u' ') {
            ++pos;
            continue;
        } else {
            // A brace that does not read as a group also lands here and is taken as an ordinary
            // character. The position advances by the item's size, 2 for a surrogate pair.
            item = CharTextAt(Text, pos, last);
            pos += static_cast<int32_t>(item.size());
        }
        TrecNvx4DrumPitch drum;
        drum.Initiallize(item, false);
        Items.append(item);
        DrumPitches.push_back(drum);
        // Each entry is followed by a blank, the last one too.
        NormalizedText += drum.ToABCText(true) + u' ';
    }
    return !Items.isEmpty();
}

// ---------------------------------------------------------------------------
// Sub-style keyword and text elements

bool ABC_ParseNoteSubStyle(const QString& Text, const TQkRange& Range, TNvx4NoteSubStyle& SubStyle,
                           int32_t& EndIndex)
{
    SubStyle = nssNormal;
    EndIndex = -1;
    int32_t index = -1, end = -1;
    // The longest match is needed where one keyword begins another. The index is cast to the enum,
    // so the keyword list has to keep the order of TNvx4NoteSubStyle.
    if (!ABC_MatchLongestKeyword(Text, Range, ABC_NoteSubStyleKeywords(), true, true, index, end))
        return false;
    SubStyle = static_cast<TNvx4NoteSubStyle>(index);
    EndIndex = end;
    return true;
}

bool ABC_ParseTextElement_Grace(const QString& Text, const TQkRange& Range, bool& bGraceIsRight, bool& bGraceIs8th,
                                TNvx4PitchArray& Pitches, int32_t& EndIndex)
{
    // Reads "qyy:" for a grace before the note or "hyy:" for one after it, then pitches and an
    // optional ",true" for eighths. In "qyy:12,true" the pitches start at offset 4, the mark is
    // found at 6, and the list read is "12".
    bGraceIsRight = false;
    bGraceIs8th = false;
    Pitches.clear();
    EndIndex = -1;
    static const QString BeforeTag = QStringLiteral("qyy:");
    static const QString AfterTag = QStringLiteral("hyy:");
    static const QString EighthMark = QStringLiteral(",true");
    if (!ABC_RangeIsValid(Text, Range) || Range.Length <= BeforeTag.size())
        return false;
    const bool bBefore = ABC_MatchKeywordAt(Text, Range, BeforeTag, true, false);
    const bool bAfter = !bBefore && ABC_MatchKeywordAt(Text, Range, AfterTag, true, false);
    if (!bBefore && !bAfter)
        return false;
    // Both tags have the same length, so the size of one serves for either; a tag of another
    // length would break this and the length test before it.
    const int32_t first = Range.StartIndex + static_cast<int32_t>(BeforeTag.size());
    const int32_t last = Range.GetEndIndex();
    // The mark has to be cut off before the pitches are read, because a comma is also an octave
    // mark: in "12,true" the 2 would otherwise come out an octave lower.
    const int32_t eighth = ABC_PosInRange(Text, TQkRange::Create2(first, last), EighthMark);
    const int32_t listLast = eighth >= 0 ? eighth - 1 : last;
    int32_t end = -1;
    if (listLast < first || !ABC_Parse_Pitches(Text, TQkRange::Create2(first, listLast), Pitches, end))
        return false;
    bGraceIsRight = bAfter;
    bGraceIs8th = eighth >= 0;
    EndIndex = end;
    return true;
}

bool ABC_ParseTextElement_Chord(const QString& Text, const TQkRange& Range, TNvx4PitchArray& Pitches,
                                TNvx4NoteSubStyle& SubStyle, int32_t& EndIndex)
{
    Pitches.clear();
    // The document's chord sub-style is the answer unless the second field names another one.
    SubStyle = GetDocOptions().Param_Chord.NoteSubStyle;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Range.Length <= 2)
        return false;
    TRangeArray fields;
    ABC_SplitRange(Text, Range, u',', true, true, fields);
    // The shortest chord is three characters long, two brackets and one digit.
    if (fields.empty() || fields[0].Length < 3)
        return false;
    const TQkRange chord = fields[0];
    int32_t end = -1;
    if (Text[chord.StartIndex] != u'[' || Text[chord.GetEndIndex()] != u']' ||
        !ABC_Parse_Pitches(Text, TQkRange::Create2(chord.StartIndex + 1, chord.GetEndIndex() - 1), Pitches, end))
        return false;
    // A separate variable is needed, because ABC_ParseNoteSubStyle writes nssNormal when it fails
    // and would overwrite the default taken from the document options.
    TNvx4NoteSubStyle subStyle = nssNormal;
    if (fields.size() >= 2 && ABC_ParseNoteSubStyle(Text, fields[1], subStyle, end))
        SubStyle = subStyle;
    // The whole element counts as consumed, also when the sub-style did not read or there are
    // further fields.
    EndIndex = Range.GetEndIndex();
    return true;
}
