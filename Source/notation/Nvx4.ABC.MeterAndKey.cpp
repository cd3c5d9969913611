/*
 * Turns the text of meters and keys into values and parse records, writes a meter symbol back to
 * text, and combines the meter, key and tempo that apply together. ABC_ParseMeter does the reading
 * of "a/b" for the value reader, the voice symbol reader and the key-and-meters reader, which add
 * only their own handling of the result. Keys are read by a small state machine in
 * ABC_ParseKeySignature. EndIndex starts at -1 in each reader and on success is the last character
 * read, not the one after it.
 */
#include "Nvx4.ABC.MeterAndKey.h"

#include "MyUtils.Math.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.ValueWriters.h"

// ---------------------------------------------------------------------------
// Meter

void TrecNvx4SymbolMeter::Initialize(const TrecNvx4Meter& AMeter, float AScale)
{
    // Must come first: it overwrites the whole record, so that no note style or control options of
    // an earlier use stay behind.
    SetToDefault();
    Scale = AScale;
    Meter = AMeter;
}

QString TrecNvx4SymbolMeter::ToABCText(bool bPadWithSpace) const
{
    // The blanks go around meter and options together, since ABC_ParseMeter takes an options group
    // only when it follows the meter directly.
    return ABC_PadWithSpace(Meter_ToABCText(Meter, false) + ControlOptions.ToABCText(), bPadWithSpace);
}

void TrecNvx4ABCParseInfo_Meter::SetToInvalid()
{
    // Value goes back to its defaults, as the meter record has no SetToInvalid of its own; whether
    // a meter was read shows in the reader's result, not in Value.
    Header.SetToInvalid();
    Value.SetToDefault();
}

// An integer 0..99 at the start of AStart..ALast.
static bool ReadMeterNumber(const QString& Text, int32_t AStart, int32_t ALast, int32_t& Value, int32_t& EndIndex)
{
    // An empty rest, as after the slash of "3/", is refused here before a range is built from it.
    if (AStart > ALast || !ABC_ParseInteger(Text, TQkRange::Create2(AStart, ALast), Value, EndIndex))
        return false;
    // The integer is read in full before the limit applies, so "100/4" is refused and not cut to a
    // shorter number.
    return Value >= 0 && Value <= 99;
}

// Info is filled only once both numbers have read, so a failure leaves it invalid and EndIndex at
// -1. In "12/8{C:1.200}" starting at 0, the first number ends at 1, the slash is at 2 and the
// second number ends at 3; the options are then looked for behind that.
bool ABC_ParseMeter(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Meter& Info, int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Range.Length < 3)
        return false;
    const int32_t s = Range.StartIndex;
    const int32_t last = Range.GetEndIndex();
    int32_t fenZi = 0, fenMu = 0, end = -1;
    // The test of end against last must precede the look at Text[end + 1], which could otherwise
    // lie beyond the range.
    if (!ReadMeterNumber(Text, s, last, fenZi, end) || end >= last || Text[end + 1] != u'/' ||
        !ReadMeterNumber(Text, end + 2, last, fenMu, end))
        return false;
    Info.Header.aType = pitMeter;
    Info.Header.ABCTextRange = TQkRange::Create2(s, end);
    TokenItems_Add(Info.Header.TokenItems, ttKeyAndMeters, Info.Header.ABCTextRange);
    Info.Value.Meter.Initialize(fenZi, fenMu);
    ABC_Parse_TrailingControlOptions(Text, Range, Info.Header, Info.Value.ControlOptions, end);
    EndIndex = end;
    return true;
}

bool ABC_ParseMeterValue(const QString& Text, const TQkRange& Range, TrecNvx4Meter& Meter, int32_t& EndIndex)
{
    // The full record is read and all but the meter dropped, so EndIndex also covers a
    // control-options group whose values the caller does not get.
    TrecNvx4ABCParseInfo_Meter info;
    const bool bOk = ABC_ParseMeter(Text, Range, info, EndIndex);
    if (bOk)
        Meter = info.Value.Meter;
    else
        Meter.SetToInvalid();
    return bOk;
}

static bool RangeHasSlash(const QString& Text, const TQkRange& Range)
{
    // The range check has to come first, because sliced requires a position and length inside the
    // text.
    return ABC_RangeIsValid(Text, Range) && QStringView(Text).sliced(Range.StartIndex, Range.Length).contains(u'/');
}

PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Meter(const QString& Text, const TQkRange& Range,
                                                         int32_t& EndIndex)
{
    // Every token of a voice that starts with a digit is offered to this
    // reader first: a token without the "/" of a meter is refused before any
    // record is made; else read into a record on the stack and allocate only
    // for a meter that reads.
    EndIndex = -1;
    if (!RangeHasSlash(Text, Range))
        return nullptr;
    TrecNvx4ABCParseInfo_Meter info;
    if (!ABC_ParseMeter(Text, Range, info, EndIndex))
        return nullptr;
    return std::make_unique<TrecNvx4ABCParseInfo_Meter>(std::move(info));
}

void DynArray_AddMeters(TNvx4MeterArray& AMeters, const TNvx4MeterArray& AOthers)
{
    AMeters.insert(AMeters.end(), AOthers.begin(), AOthers.end());
}

// ---------------------------------------------------------------------------
// Key signature

void TrecNvx4ABCParseInfo_KeySignature::SetToInvalid()
{
    Header.SetToInvalid();
    KeySignature.SetToInvalid();
}

namespace {

// What was read last; it decides which characters may follow.
enum class TKeyReadState : uint8_t { Start, Digit, Equals, Accidental };

// The main key of a letter C D E F G A B, -1 for any other character.
int32_t MainKeyOfLetter(QChar c)
{
    // The index in this order is the key number: C is 0, G is 4, B is 6. Case counts, which keeps
    // the flat sign "b" apart from the key B.
    static const QString Letters = QStringLiteral("CDEFGAB");
    return static_cast<int32_t>(Letters.indexOf(c));
}

} // namespace

bool ABC_ParseKeySignature(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_KeySignature& Info,
                           int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    TrecNvx4KeySignature key;
    key.SetToInvalid();
    TKeyReadState state = TKeyReadState::Start;
    int32_t digit = 0;
    // Each character must fit the state or the read fails. "1=bE" goes through Digit, Equals and
    // Accidental, giving digit 1 and accidental -1, and ends at the letter with main key 2. "1C"
    // fails, since a digit allows only "=" next.
    for (int32_t i = Range.StartIndex; i <= Range.GetEndIndex(); ++i) {
        const QChar c = Text[i];
        const int32_t mainKey = MainKeyOfLetter(c);
        if (c >= u'1' && c <= u'7' && state == TKeyReadState::Start) {
            digit = c.unicode() - u'0';
            state = TKeyReadState::Digit;
        } else if (c == u'=' && state == TKeyReadState::Digit) {
            key.bWithOneIs = true;
            key.DigitWithinOneIs = digit;
            state = TKeyReadState::Equals;
        } else if ((c == u'#' || c == u'b') &&
                   (state == TKeyReadState::Start || state == TKeyReadState::Equals)) {
            key.Accidental = c == u'#' ? 1 : -1;
            state = TKeyReadState::Accidental;
        } else if (mainKey >= 0 && state != TKeyReadState::Digit) {
            key.MainKey = mainKey;
            Info.Header.aType = pitKey;
            Info.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, i);
            TokenItems_Add(Info.Header.TokenItems, ttKeyAndMeters, Info.Header.ABCTextRange);
            // The letter completes a key, so the local key is handed over only here and whatever
            // follows the letter is not looked at.
            Info.KeySignature = key;
            EndIndex = i;
            return true;
        } else {
            return false;
        }
    }
    // The range ended before a letter came, as with "1=" or "#" alone.
    return false;
}

// ---------------------------------------------------------------------------
// Key and meters

void TrecNvx4ABCParseInfo_KeyAndMeters::SetToInvalid()
{
    ABCTextRange.SetToInvalid();
    TokenItems.clear();
    KeyAndMeters.SetToInvalid();
}

// A part that starts like a key letter but is longer (a word such as
// "Allegro" or "Cm") is no key, and the whole text is no key-and-meters.
static bool LooksLikeAWord(const QString& Text, const TQkRange& APart)
{
    // Only a capital key letter in first place counts, so "bE" and "1=C", though longer than one
    // character, still go to the key reader.
    return APart.IsNonEmpty() && MainKeyOfLetter(Text[APart.StartIndex]) >= 0 && APart.Length > 1;
}

// For "{1=C,2/4,3/4}" starting at 0 the parts begin at 1, 5 and 9. The key ends at 3 and the
// meters at 7 and 11, so EndIndex is 11 and the closing brace is not counted.
bool ABC_ParseKeyAndMeters(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_KeyAndMeters& Info,
                           int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const TQkRange inner = ABC_RemoveBracesFromRange(Text, Range);
    TRangeArray parts;
    ABC_SplitRange(Text, inner, u',', true, true, parts);
    if (parts.empty() || LooksLikeAWord(Text, parts[0]))
        return false;

    TrecNvx4ABCParseInfo_KeyAndMeters result;
    result.SetToInvalid();
    // Empty at first; each part that reads moves its end, so the range covers just what was
    // understood.
    result.ABCTextRange = TQkRange::Create(inner.StartIndex, 0);
    int32_t end = -1;
    // Stays 0 when the first part is no key, so that the same part is then tried as a meter.
    size_t next = 0;
    TrecNvx4ABCParseInfo_KeySignature key;
    if (ABC_ParseKeySignature(Text, parts[0], key, end)) {
        result.KeyAndMeters.Key = key.KeySignature;
        TokenItems_AddItems(result.TokenItems, key.Header.TokenItems);
        result.ABCTextRange.SetEndIndex(end);
        EndIndex = end;
        next = 1;
    }
    for (; next < parts.size(); ++next) {
        TrecNvx4ABCParseInfo_Meter meter;
        // A failed read sets end to -1, so EndIndex is updated only after a success and keeps the
        // end of the last good part.
        if (!ABC_ParseMeter(Text, parts[next], meter, end))
            break;
        DynArray_Add(result.KeyAndMeters.Meters, meter.Value.Meter);
        TokenItems_AddItems(result.TokenItems, meter.Header.TokenItems);
        result.ABCTextRange.SetEndIndex(end);
        EndIndex = end;
    }
    if (EndIndex < 0)
        return false;
    Info = result;
    return true;
}

// ---------------------------------------------------------------------------
// Meter, key and tempo

namespace {
// Equal to the initial value of Tempo in the struct; the two must change together.
constexpr float DefaultTempo = 120.0f;
} // namespace

void TrecNvx5MeterAndKeyAndTempo::SetToDefault()
{
    Meter.SetToDefault();
    Key.SetToDefault();
    Tempo = DefaultTempo;
}

void TrecNvx5MeterAndKeyAndTempo::SetToInvalid()
{
    Meter.SetToInvalid();
    Key.SetToInvalid();
    // Zero fails TempoIsValid, so Merge skips this tempo and Check replaces it.
    Tempo = 0;
}

// Each part is judged by itself: a 3/4 meter with tempo 0 keeps its meter and gets tempo 120.
void TrecNvx5MeterAndKeyAndTempo::Check()
{
    if (!MeterIsValid())
        Meter.SetToDefault();
    if (!KeyIsValid())
        Key.SetToDefault();
    if (!TempoIsValid())
        Tempo = DefaultTempo;
}

// Merging 3/4 with tempo 0 into 4/4 at 90 gives 3/4 at 90. Another should start from SetToInvalid,
// since a newly constructed record already holds tempo 120, which would count as announced.
void TrecNvx5MeterAndKeyAndTempo::Merge(const TrecNvx5MeterAndKeyAndTempo& Another)
{
    if (Another.MeterIsValid())
        Meter = Another.Meter;
    if (Another.KeyIsValid())
        Key = Another.Key;
    if (Another.TempoIsValid())
        Tempo = Another.Tempo;
}

bool TrecNvx5MeterAndKeyAndTempo::SameWith(const TrecNvx5MeterAndKeyAndTempo& Another) const
{
    // The tolerance means that equality does not carry over: 120 matches 120.008 and that matches
    // 120.016, but 120 does not match 120.016.
    return Meter.SameWith(Another.Meter) && Key.SameWith(Another.Key) && SameValueEps(0.01f, Tempo, Another.Tempo);
}
