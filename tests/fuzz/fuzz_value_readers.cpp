// Fuzz target: the value readers of the score text. The first byte picks a
// reader, the rest is its text. Every reader answers within its range, and
// the writers whose text a reader takes back do so: escapes, horizontal
// locations, control options and meters. The quicker readers of attached
// texts answer as the general ones: the font usage and a text's elements.
#include "FuzzTarget.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolText.h"

#include <QCoreApplication>

namespace {

// Create takes a start and a length, so "3/4" gives indexes 0 to 2 and a reader that uses all of
// it ends at 2, which is size() - 1.
TQkRange Whole(const QString& AText) { return TQkRange::Create(0, static_cast<int32_t>(AText.size())); }

// A reader that read ends within its text; one that did not answers -1.
template <typename TRead>
void CheckEnd(TRead ARead, const QString& AText)
{
    // The start value -2 fits neither branch below, so a reader that returns without setting its
    // end is caught whether it says yes or no. With an empty text no end can pass the first check,
    // so a reader has to refuse it.
    int32_t end = -2;
    if (ARead(end))
        FUZZ_CHECK(end >= 0 && end < AText.size(), AText);
    else
        FUZZ_CHECK(end == -1, AText);
}

void ReadNumbersAndSets(const QString& AText)
{
    const TQkRange all = Whole(AText);
    // This end serves only the direct calls. Each lambda's parameter hides it, so every CheckEnd
    // starts from its own -2 and not from what an earlier reader left.
    int32_t end = -1;
    int32_t integer = 0;
    CheckEnd([&](int32_t& end) { return ABC_ParseInteger(AText, all, integer, end); }, AText);
    float number = 0;
    CheckEnd([&](int32_t& end) { return ABC_ParseFloat(AText, all, number, end); }, AText);
    bool boolean = false;
    CheckEnd([&](int32_t& end) { return ABC_ParseBoolean(AText, all, boolean, end); }, AText);
    uint32_t color = 0;
    // A colour is held to a stricter rule than the others: it must use the text up to its last
    // character. When it is refused, end is not looked at.
    if (ABC_ParseColor(AText, all, color, end))
        FUZZ_CHECK(end == AText.size() - 1, AText);
    uint8_t style = 0;
    CheckEnd([&](int32_t& end) { return ABC_ParseFontStyle(AText, all, style, end); }, AText);
    TNvx4AttachmentsOcupyTypes sides;
    CheckEnd([&](int32_t& end) { return ABC_ParseDirectionSet(AText, all, sides, end); }, AText);
    // The font usage, read by its first character, is the longest keyword of the whole list.
    TNvx4FontUsage usage = fuCore;
    int32_t keyword = -1;
    const bool bKeyword = ABC_MatchLongestKeyword(AText, all, ABC_FontUsageKeywords(), true, true, keyword, end);
    // The number of the matched keyword is compared with the enumerator itself, so the keyword
    // list has to keep the order of TNvx4FontUsage. Without a match only the two refusals have to
    // agree, and usage is ignored.
    FUZZ_CHECK(ABC_ParseFontUsage(AText, all, usage) == bKeyword && (!bKeyword || usage == keyword), AText);
}

void ReadEscapes(const QString& AText)
{
    // Any text escapes so that it unescapes back, in every form.
    for (bool bBlank : {false, true})
        for (bool bDecimal : {false, true})
            FUZZ_CHECK(ABC_UnescapeText(ABC_EscapeText(AText, bBlank, false, bDecimal)) == AText, AText);
    // Raw text need not survive unescaping, so there is no result to compare here. The call only
    // has to get through stray or cut-off escapes.
    ABC_UnescapeText(AText);
    int32_t last = -1;
    ABC_CountLeadingBlanks(AText, Whole(AText), last);
}

void ReadStructure(const QString& AText)
{
    const TQkRange all = Whole(AText);
    TRangeArray ranges;
    ABC_SplitRange(AText, all, u',', true, true, ranges);
    ABC_SplitRangeByBlanks(AText, all, true, ranges);
    // The check sees ranges as the split by blanks leaves it, after both splits have run.
    for (const TQkRange& r : ranges)
        FUZZ_CHECK(r.IsNonEmpty() && r.GetEndIndex() < AText.size(), AText);
    TQkRange name;
    int32_t end = -1;
    ABC_ParseNameAndValues(AText, all, u'=', u',', true, true, name, ranges, end);
    ABC_FindMatchingClose(AText, all, QStringLiteral("{"), QStringLiteral("}"));
    // From here on ranges holds lines. The position lookup and the cut around comments below both
    // take it as their line list, so this call has to stay ahead of them and after the name and
    // values, which use the same array.
    ABC_Scan_GetLineRanges(AText, true, ranges);
    int32_t line = -1, col = 0;
    // The middle of the text is looked up: position 2 of 5 characters, and position 0 of an empty
    // text.
    ABC_Scan_PosToLineIndex(ranges, static_cast<int32_t>(AText.size()) / 2, true, line, col);
    TRangeArray comments;
    ABC_Scan_GetCommentRangeArray(AText, comments);
    TTwoDimArrayOfTQkRange pieces;
    ABC_Scan_GetNonCommentRanges(ranges, comments, AText, pieces);
    QString content;
    CheckEnd([&](int32_t& end) { return ABC_ParseBraceGroupText(AText, all, content, end); }, AText);
    // The elements alone are those of the whole text's record.
    TrecNvx4ABCParseInfo_Text info;
    const bool bText = ABC_Parse_WholeText(AText, info);
    const TNvx4TextElementArray elements = ABC_Parse_WholeTextElements(AText);
    // A text the full reader refuses must give no elements at all from the quick one.
    FUZZ_CHECK(elements.size() == (bText ? info.ElementArrayWithParseInfo.size() : 0), AText);
    // The condition keeps the index inside both arrays by itself, without leaning on the size
    // check above. Only the element types are compared, not their contents.
    for (size_t i = 0; i < elements.size() && bText && i < info.ElementArrayWithParseInfo.size(); ++i)
        FUZZ_CHECK(elements[i].aType == info.ElementArrayWithParseInfo[i].Element.aType, AText);
}

void ReadSymbolFields(const QString& AText)
{
    const TQkRange all = Whole(AText);
    int32_t end = -1;
    TrecNvx4HorzLocation location;
    if (ABC_Parse_HorzLocation(AText, all, location, end)) {
        const QString written = location.ToABCText();
        TrecNvx4HorzLocation back;
        // Text is compared with text, after one write. The input may spell the same location
        // differently from the writer, so the written form is the measure and not AText.
        FUZZ_CHECK(ABC_Parse_HorzLocation(written, Whole(written), back, end) && back.ToABCText() == written,
                   AText + " -> " + written);
    }
    TrecNvx4ABCParseInfo_SymbolControlOptions options;
    if (ABC_Parse_ControlOptionsInBraces(AText, all, options, end)) {
        const QString written = options.Value.ToABCText();
        TrecNvx4ABCParseInfo_SymbolControlOptions back;
        // Options that write as nothing leave no braces to read back, so the round trip is skipped
        // for them.
        if (!written.isEmpty())
            FUZZ_CHECK(ABC_Parse_ControlOptionsInBraces(written, Whole(written), back, end) &&
                           back.Value.ToABCText() == written,
                       AText + " -> " + written);
    }
    TrecNvx4LyricVersePrefix_WithParseInfo prefix;
    CheckEnd([&](int32_t& end) { return ABC_Parse_LyricVersePrefix(AText, all, prefix, end); }, AText);
    TGPPointF point;
    CheckEnd([&](int32_t& end) { return ABC_Parse_PointF(AText, all, point, end); }, AText);
    TrecNvx4Rotate rotate;
    CheckEnd([&](int32_t& end) { return ABC_Parse_Rotate(AText, all, rotate, end); }, AText);
    TrecNvx4SymbolTransform2 transform;
    TNvx4ABCTokenInfoItems tokens;
    CheckEnd([&](int32_t& end) { return ABC_Parse_SymbolTransform(AText, all, transform, tokens, end); }, AText);
}

void ReadMeterAndKey(const QString& AText)
{
    const TQkRange all = Whole(AText);
    int32_t end = -1;
    TrecNvx4ABCParseInfo_Meter meter;
    if (ABC_ParseMeter(AText, all, meter, end)) {
        const QString written = meter.Value.Meter.ToABCString(false);
        // Here the values are compared, through Equal, and not the two texts. The written text is
        // a bare meter value, so it goes to the value reader and not to ABC_ParseMeter, which read
        // the input.
        TrecNvx4Meter back;
        FUZZ_CHECK(ABC_ParseMeterValue(written, Whole(written), back, end) && back.Equal(meter.Value.Meter),
                   AText + " -> " + written);
    }
    TrecNvx4ABCParseInfo_KeySignature key;
    CheckEnd([&](int32_t& end) { return ABC_ParseKeySignature(AText, all, key, end); }, AText);
    TrecNvx4ABCParseInfo_KeyAndMeters keyAndMeters;
    // Neither the answer nor the end is checked for this reader; it is run for crashes and
    // sanitizer reports alone.
    ABC_ParseKeyAndMeters(AText, all, keyAndMeters, end);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The object is static because it has to outlive this call and serve every later input.
    // QCoreApplication keeps a reference to argc, so the fuzzer's own variable is passed on and
    // not a local copy.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    // Without a first byte there is nothing to pick a reader with, and ASize - 1 would wrap round
    // to a huge length. An input of one byte goes on and tests its reader with an empty text.
    if (ASize == 0)
        return 0;
    const QString text = FuzzInputText(AData + 1, ASize - 1);
    // The remainder makes every byte value a valid choice: 65 goes to case 0 and 68 to case 3.
    // Changing the divisor or the order of the cases sends saved inputs to other readers.
    switch (AData[0] % 5) {
    case 0:
        ReadNumbersAndSets(text);
        break;
    case 1:
        ReadEscapes(text);
        break;
    case 2:
        ReadStructure(text);
        break;
    case 3:
        ReadSymbolFields(text);
        break;
    // Only remainder 4 arrives here. A further reader needs a larger divisor as well as its own
    // case, or it is never reached.
    default:
        ReadMeterAndKey(text);
        break;
    }
    return 0;
}
