/*
 * Reads and writes three voice symbols: the barline with its control options and bracketed text,
 * the accompaniment marker and the return. The readers first reset their output and set EndIndex
 * to -1, then test the leading characters, and on success report the last character taken, so that
 * reading can go on behind it. ABC_Parse_Barline chains the reader of the pure barline with that
 * of the bracketed text, and ToABCText writes these parts in the same order. The functions at the
 * end wrap the three symbol readers and hand the result over as an owned pointer.
 */
#include "Nvx4.ABC.SymbolBarline.h"

#include "MyUtils.Format.h"
#include "MyUtils.Math.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.Common.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Index of the longest barline token that the range starts with, -1 for none.
int32_t LongestBarlineTokenAt(const QString& Text, const TQkRange& Range)
{
    // Cut to the range, so that a token cannot match with characters behind the range's end.
    const QStringView rest = QStringView(Text).mid(Range.StartIndex, Range.Length);
    const QStringList& tokens = ABC_BarlineStyleTokens();
    int32_t best = -1;
    qsizetype bestLength = 0;
    for (int32_t i = 0; i < tokens.size(); ++i) {
        // Shorter tokens are beginnings of longer ones, so the first match is not enough. For
        // ":|:" the token ":|" matches first at index 2, then ":|:" at index 6 replaces it, being
        // longer.
        if (tokens[i].size() > bestLength && rest.startsWith(tokens[i])) {
            best = i;
            bestLength = tokens[i].size();
        }
    }
    return best;
}

// Blanks have to go because ABC_Parse_BarlineFangZi ends the text at the first blank: "1. 2."
// would read back as "1." alone, while "1.2." comes back whole.
QString WithoutBlanks(const QString& AText)
{
    QString result;
    result.reserve(AText.size());
    for (QChar c : AText)
        if (!ABC_IsBlankChar(c))
            result.append(c);
    return result;
}

} // namespace

// ===========================================================================
// Barline
// ===========================================================================

const QStringList& ABC_BarlineStyleTokens()
{
    // The position in the list is the numeric value of TNvx4BarlineStyle: the reader casts the
    // index to the style and the writer looks the token up by the style. A token moved or inserted
    // has to follow the enumeration.
    static const QStringList list{"|", "|:", ":|", "|]", "||", "::", ":|:", "[|]"};
    return list;
}

void TrecNvx4BarlineAttachments_FangZi::Initialize(const QString& AFangZiText)
{
    // Switched on for an empty text too. Such a barline is written with a lone "[", which the
    // reader accepts at the end of its range.
    bWithFangZi = true;
    FangZiText = WithoutBlanks(AFangZiText);
}

// Brings a text that was set without Initialize into the same form without blanks; the switch
// stays as it is.
void TrecNvx4BarlineAttachments_FangZi::Check() { FangZiText = WithoutBlanks(FangZiText); }

QString TrecNvx4BarlineAttachments_FangZi::ToABCText() const
{
    // No closing bracket is written, since the reader stops at a blank or at the end of its range:
    // "1." becomes "[1.".
    return bWithFangZi ? u'[' + FangZiText : QString();
}

void TrecNvx4SymbolBarline::Initialize(TNvx4BarlineStyle ABarlineStyle)
{
    SetToDefault();
    BarlineStyle = ABarlineStyle;
}

QString TrecNvx4SymbolBarline::ToABCText(bool bPadWithSpace) const
{
    // The order of the three parts is the one ABC_Parse_Barline expects. The lookup with value()
    // gives an empty token for a style outside the list, where an index operator would require a
    // valid position.
    const QString text = ABC_BarlineStyleTokens().value(BarlineStyle) + ControlOptions.ToABCText() + FangZi.ToABCText();
    return ABC_PadWithSpace(text, bPadWithSpace);
}

void TrecNvx4ABCParseInfo_Barline_Pure::SetToInvalid()
{
    Header.SetToInvalid();
    Style = blsNormal;
    bLineBreak = false;
    ControlOptions.SetToDefault();
}

void TrecNvx4ABCParseInfo_Barline::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

bool ABC_Parse_BarlinePure(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Barline_Pure& Info,
                           int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const int32_t style = LongestBarlineTokenAt(Text, Range);
    if (style < 0)
        return false;
    // End positions are inclusive here: the three characters of ":|:" starting at 10 end at 10 + 3
    // - 1 = 12.
    int32_t end = Range.StartIndex + static_cast<int32_t>(ABC_BarlineStyleTokens()[style].size()) - 1;
    Info.Header.aType = pitBarline_Pure;
    Info.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, end);
    TokenItems_Add(Info.Header.TokenItems, ttBarline_Pure_Barline, Info.Header.ABCTextRange);
    Info.Style = static_cast<TNvx4BarlineStyle>(style);
    // Goes on from the end of the token, and end is handed over to be moved past control options
    // that follow. EndIndex is therefore set after this call, and the token item for the barline
    // itself before it.
    ABC_Parse_TrailingControlOptions(Text, Range, Info.Header, Info.ControlOptions, end);
    EndIndex = end;
    return true;
}

bool ABC_Parse_BarlineFangZi(const QString& Text, const TQkRange& Range, TrecNvx4BarlineAttachments_FangZi& FangZi,
                             int32_t& EndIndex)
{
    FangZi.SetToDefault();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'[')
        return false;
    const int32_t last = Range.GetEndIndex();
    // A bracket that is the last character of the range counts as a bracketed text that is empty.
    if (Range.StartIndex == last) {
        FangZi.bWithFangZi = true;
        EndIndex = last;
        return true;
    }
    // Blanks between the bracket and the text are skipped. When nothing but blanks follows, the
    // reader fails, with FangZi still at its default and EndIndex at -1.
    const int32_t start = ABC_FindNonBlank(Text, TQkRange::Create2(Range.StartIndex + 1, last));
    if (start < 0)
        return false;
    // The text runs to the character before the next blank, or to the end of the range. With "[1.
    // |" and the bracket at 5, start is 6, the blank is at 8 and end is 7, so two characters,
    // "1.", are taken.
    const int32_t blank = ABC_FindBlank(Text, TQkRange::Create2(start, last));
    const int32_t end = blank < 0 ? last : blank - 1;
    FangZi.bWithFangZi = true;
    FangZi.FangZiText = Text.mid(start, end - start + 1);
    EndIndex = end;
    return true;
}

bool ABC_Parse_Barline(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Barline& Info,
                       int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    TrecNvx4ABCParseInfo_Barline_Pure pure;
    int32_t end = -1;
    if (!ABC_Parse_BarlinePure(Text, Range, pure, end))
        return false;
    Info.Header.aType = pitBarline;
    Info.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, end);
    // The items are carried over into this record's header, because pure is a local that ends with
    // the function.
    TokenItems_AddItems(Info.Header.TokenItems, pure.Header.TokenItems);
    Info.Value.BarlineStyle = pure.Style;
    Info.Value.ControlOptions = pure.ControlOptions;
    if (end < Range.GetEndIndex()) {
        TrecNvx4BarlineAttachments_FangZi fangZi;
        int32_t fangZiEnd = -1;
        // The bracketed text is optional: when it does not read, the barline still succeeds, end
        // stays on the pure barline and the characters behind it are left for the next reader.
        if (ABC_Parse_BarlineFangZi(Text, TQkRange::Create2(end + 1, Range.GetEndIndex()), fangZi, fangZiEnd)) {
            Info.Value.FangZi = fangZi;
            // Uses the old end to find where the bracketed text starts, so end may move only after
            // this item has been added.
            TokenItems_Add(Info.Header.TokenItems, ttBarline_FangZi, TQkRange::Create2(end + 1, fangZiEnd));
            Info.Header.ABCTextRange.SetEndIndex(fangZiEnd);
            end = fangZiEnd;
        }
    }
    EndIndex = end;
    return true;
}

// ===========================================================================
// Accompaniment marker
// ===========================================================================

QString TrecNvx4SymbolAccompMarker::ToABCText(bool bPadWithSpace) const
{
    // A type other than sctStart is written as the closing marker.
    const QString text = QString(aType == sctStart ? u'(' : u')') + ControlOptions.ToABCText();
    return ABC_PadWithSpace(text, bPadWithSpace);
}

void TrecNvx4ABCParseInfo_AccompMarker::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

bool ABC_Parse_AccompMarker(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_AccompMarker& Info,
                            int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const QChar c = Text[Range.StartIndex];
    if (c != u'(' && c != u')')
        return false;
    // Starts on the marker itself, which is one character long; control options behind it may
    // carry the end further.
    int32_t end = Range.StartIndex;
    Info.Header.aType = pitAccompMarker;
    Info.Header.ABCTextRange = TQkRange::Create(end, 1);
    TokenItems_Add(Info.Header.TokenItems, ttAccompMarker, Info.Header.ABCTextRange);
    Info.Value.aType = c == u'(' ? sctStart : sctEnd;
    ABC_Parse_TrailingControlOptions(Text, Range, Info.Header, Info.Value.ControlOptions, end);
    EndIndex = end;
    return true;
}

// ===========================================================================
// Return
// ===========================================================================

bool TrecNvx4SymbolReturnPrivateOptions::IndentValueIsLocked() const { return !IsZeroEps(0.01f, IndentValue); }

bool TrecNvx4SymbolReturnPrivateOptions::IsDefault_ParagraphGapCoef() const
{
    // A coefficient such as 1.004 counts as the default, in keeping with the two decimals that
    // ToABCText writes.
    return SameValueEps(0.01f, ParagraphGapCoef, 1.0f);
}

QString TrecNvx4SymbolReturnPrivateOptions::ToABCText() const
{
    // How many leading fields the text needs: up to the last one off its
    // default, the colour always together with its switch.
    int count = 0;
    // Tested from the last field back to the first, so that the first hit gives the count. If the
    // page break is the last field off its default, count is 4 and the three fields before it are
    // written as well, because the reader knows the fields by position alone.
    if (!IsDefault_Color())
        count = 8;
    else if (!IsDefault_bNewSection())
        count = 6;
    else if (!IsDefault_bJustifyVert())
        count = 5;
    else if (!IsDefault_bPageBreak())
        count = 4;
    else if (!IsDefault_ParagraphGapCoef())
        count = 3;
    else if (!IsDefault_IndentValue())
        count = 2;
    else if (!IsDefault_bJustifyHorz())
        count = 1;
    // With everything at its default even the parentheses are left out, and the return is a bare
    // "$".
    if (count == 0)
        return {};
    // The order is that of ReturnOptionReaders. A new field needs the same place in both lists and
    // its own step in the count above.
    const QStringList fields{Boolean_ToABCText(bJustifyHorz), Format("%.2f", IndentValue),
                             Format("%.2f", ParagraphGapCoef), Boolean_ToABCText(bPageBreak),
                             Boolean_ToABCText(bJustifyVert),  Boolean_ToABCText(bNewSection),
                             Boolean_ToABCText(bForceColor),   Color_ToABCText(Color)};
    return u'(' + fields.mid(0, count).join(u',') + u')';
}

QString TrecNvx4SymbolReturn::ToABCText(bool bPadWithSpace) const
{
    return ABC_PadWithSpace(u'$' + PrivateOptions.ToABCText(), bPadWithSpace);
}

void TrecNvx4ABCParseInfo_Return::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

namespace {

// The readers of the private options' parts, in field order; each reads at
// the start of its trimmed part.
using TReturnOptionReader = bool (*)(const QString& Text, const TQkRange& Part,
                                     TrecNvx4SymbolReturnPrivateOptions& Options);

// Reads into a local and sets the field only on success, so a part that does not read leaves the
// option at its former value.
bool ReadBooleanPart(const QString& Text, const TQkRange& Part, bool& AField)
{
    int32_t end = -1;
    bool value = false;
    if (!ABC_ParseBoolean(Text, Part, value, end, true))
        return false;
    AField = value;
    return true;
}

bool ReadNumberPart(const QString& Text, const TQkRange& Part, float& AField)
{
    int32_t end = -1;
    float value = 0;
    if (!ABC_ParseFloat(Text, Part, value, end))
        return false;
    AField = value;
    return true;
}

// The reader at index i belongs to the part at index i of the split text. The lambdas capture
// nothing, which is what lets them convert to the plain function pointers of the array.
const std::array<TReturnOptionReader, 8> ReturnOptionReaders = {
    [](const QString& T, const TQkRange& P, TrecNvx4SymbolReturnPrivateOptions& O) {
        return ReadBooleanPart(T, P, O.bJustifyHorz);
    },
    [](const QString& T, const TQkRange& P, TrecNvx4SymbolReturnPrivateOptions& O) {
        return ReadNumberPart(T, P, O.IndentValue);
    },
    [](const QString& T, const TQkRange& P, TrecNvx4SymbolReturnPrivateOptions& O) {
        return ReadNumberPart(T, P, O.ParagraphGapCoef);
    },
    [](const QString& T, const TQkRange& P, TrecNvx4SymbolReturnPrivateOptions& O) {
        return ReadBooleanPart(T, P, O.bPageBreak);
    },
    [](const QString& T, const TQkRange& P, TrecNvx4SymbolReturnPrivateOptions& O) {
        return ReadBooleanPart(T, P, O.bJustifyVert);
    },
    [](const QString& T, const TQkRange& P, TrecNvx4SymbolReturnPrivateOptions& O) {
        return ReadBooleanPart(T, P, O.bNewSection);
    },
    [](const QString& T, const TQkRange& P, TrecNvx4SymbolReturnPrivateOptions& O) {
        return ReadBooleanPart(T, P, O.bForceColor);
    },
    [](const QString& T, const TQkRange& P, TrecNvx4SymbolReturnPrivateOptions& O) {
        uint32_t color = 0;
        int32_t end = -1;
        if (!ABC_ParseColor(T, P, color, end))
            return false;
        O.Color = color;
        return true;
    },
};

// The parts inside the parentheses, in order until one does not read.
void ReadReturnOptions(const QString& Text, const TQkRange& Inner, TrecNvx4SymbolReturnPrivateOptions& Options)
{
    // For "$()" the range between the parentheses is empty; there is nothing to split and the
    // options keep their defaults.
    if (Inner.Length <= 0)
        return;
    TRangeArray parts;
    ABC_SplitRange(Text, Inner, u',', true, true, parts);
    // Parts beyond the eighth are ignored, and with fewer parts the remaining options stay as they
    // were.
    const size_t count = std::min(parts.size(), ReturnOptionReaders.size());
    for (size_t i = 0; i < count; ++i)
        if (!ReturnOptionReaders[i](Text, parts[i], Options))
            return;
}

} // namespace

bool ABC_Parse_Return(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Return& Info,
                      int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Text[Range.StartIndex] != u'$')
        return false;
    int32_t end = Range.StartIndex;
    const int32_t open = end + 1;
    // The options have to follow the "$" directly; a blank in between makes it a bare return.
    if (open <= Range.GetEndIndex() && Text[open] == u'(') {
        const int32_t close = ABC_FindMatchingClose(Text, TQkRange::Create2(open, Range.GetEndIndex()),
                                                    QStringLiteral("("), QStringLiteral(")"));
        // Without a closing parenthesis the return still reads, but takes the "$" alone and leaves
        // the "(" to the next reader. With one, the whole group is taken, even if a part inside
        // did not read.
        if (close >= 0) {
            ReadReturnOptions(Text, TQkRange::Create2(open + 1, close - 1), Info.Value.PrivateOptions);
            end = close;
        }
    }
    Info.Header.aType = pitReturn;
    Info.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, end);
    TokenItems_Add(Info.Header.TokenItems, ttReturn, Info.Header.ABCTextRange);
    EndIndex = end;
    return true;
}

// ===========================================================================
// Basic symbols
// ===========================================================================

namespace {

// Reads into a record on the stack and allocates only for a kind that reads:
// every voice token that is not a meter or a note is offered to these.
template <typename TInfo, typename TRead>
PNvx4ABCParseInfo_BasicSymbol ReadBasicSymbol(const QString& Text, const TQkRange& Range, int32_t& EndIndex,
                                              TRead ARead)
{
    TInfo info;
    // EndIndex goes straight to the reader, so after a failure it holds the -1 that the readers of
    // this file set at their start.
    if (!ARead(Text, Range, info, EndIndex))
        return nullptr;
    // The record is moved, not copied, to the heap and its pointer converts to the common pointer
    // type on return. A new kind of info has to allow that conversion.
    return std::make_unique<TInfo>(std::move(info));
}

} // namespace

// The outcome is told by the pointer: null when no barline starts the range, else a record that
// the caller owns, with EndIndex at its last character. The two functions below work the same way.
PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Barline(const QString& Text, const TQkRange& Range,
                                                           int32_t& EndIndex)
{
    return ReadBasicSymbol<TrecNvx4ABCParseInfo_Barline>(Text, Range, EndIndex, ABC_Parse_Barline);
}

PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_AccompMarker(const QString& Text, const TQkRange& Range,
                                                                int32_t& EndIndex)
{
    return ReadBasicSymbol<TrecNvx4ABCParseInfo_AccompMarker>(Text, Range, EndIndex, ABC_Parse_AccompMarker);
}

PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Return(const QString& Text, const TQkRange& Range,
                                                          int32_t& EndIndex)
{
    return ReadBasicSymbol<TrecNvx4ABCParseInfo_Return>(Text, Range, EndIndex, ABC_Parse_Return);
}
