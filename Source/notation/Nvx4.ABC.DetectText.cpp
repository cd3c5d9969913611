/*
 * Rewrites a title or expression line in stages, each working on the result of the one before.
 * Word replacements first bring the different spellings to one form and strip the braces; then a
 * scan from left to right cuts the text into typed ranges that cover it without gaps. The later
 * passes only merge, drop or retype these ranges, and the characters are copied out at the very
 * end. The ranges are therefore valid for the normalised text only, not for the text the caller
 * passed.
 */
#include "Nvx4.ABC.DetectText.h"

#include "MyUtils.Range.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.Basic.TextScan.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace {

using TReplacements = std::vector<std::pair<QString, QString>>;

const QString Degrees = QStringLiteral("1234567");
const QString KeyLetters = QStringLiteral("CDEFGAB");

// The word replacements of the normalisation, in the order they run; each
// replaces every occurrence, case-sensitively. An octave word that holds
// another ("倍低音" holds "低音") comes first.
const TReplacements& NormalisingReplacements()
{
    static const TReplacements table = [] {
        // The double-b rows run before the key rows: "Bb调" becomes "bB调" here and "1=bB" further
        // down. The key lists are matched case-sensitively, so "1=bb" would not be found as a key
        // without them.
        TReplacements t{
            {QStringLiteral("｛"), QStringLiteral("{")}, {QStringLiteral("｝"), QStringLiteral("}")},
            {QStringLiteral("＃"), QStringLiteral("#")}, {QStringLiteral("＝"), QStringLiteral("=")},
            {QStringLiteral("bb"), QStringLiteral("bB")}, {QStringLiteral("Bb"), QStringLiteral("bB")},
            {QStringLiteral("BB"), QStringLiteral("bB")},
            {QStringLiteral("j="), QStringLiteral("J=")}, {QStringLiteral("j.="), QStringLiteral("J.=")},
            {QStringLiteral("j_="), QStringLiteral("J_=")}, {QStringLiteral("j2="), QStringLiteral("J2=")},
        };
        // Accidental words must run before the octave words: "低音降2" becomes "低音b2" here, and the
        // octave rows then make "b2d" of it.
        for (const QChar d : Degrees)
            t.emplace_back(QStringLiteral("降") + d, QStringLiteral("b") + d);
        for (const QChar d : Degrees)
            t.emplace_back(QStringLiteral("升") + d, QStringLiteral("#") + d);
        struct TOctaveWord {
            const char16_t* Word;
            const char16_t* Suffix;
            bool bWithAccidentals;
        };
        constexpr TOctaveWord OctaveWords[] = {
            {u"倍低音", u"dd", true}, {u"低音", u"d", true}, {u"中音", u"", false},
            {u"倍高音", u"gg", true}, {u"高音", u"g", true},
        };
        for (const TOctaveWord& w : OctaveWords) {
            const QString word = QString::fromUtf16(w.Word);
            const QString suffix = QString::fromUtf16(w.Suffix);
            for (const QChar d : Degrees) {
                // The octave mark moves behind the digit while an accidental stays in front:
                // "倍高音5" becomes "5gg" and "倍高音#5" becomes "#5gg".
                t.emplace_back(word + d, d + suffix);
                if (!w.bWithAccidentals)
                    continue;
                t.emplace_back(word + u'#' + d, u'#' + QString(d) + suffix);
                t.emplace_back(word + u'b' + d, u'b' + QString(d) + suffix);
            }
        }
        // The bare letter comes last for each key. If it ran first, "#F调" would turn into "#1=F"
        // and the row for the sharp key would find nothing.
        for (const QChar k : KeyLetters) {
            t.emplace_back(QStringLiteral("升") + k + QStringLiteral("调"), QStringLiteral("1=#") + k);
            t.emplace_back(QStringLiteral("#") + k + QStringLiteral("调"), QStringLiteral("1=#") + k);
            t.emplace_back(QStringLiteral("降") + k + QStringLiteral("调"), QStringLiteral("1=b") + k);
            t.emplace_back(QStringLiteral("b") + k + QStringLiteral("调"), QStringLiteral("1=b") + k);
            t.emplace_back(k + QStringLiteral("调"), QStringLiteral("1=") + k);
        }
        return t;
    }();
    return table;
}

// The first "每分钟<whole number>拍" becomes "J=<number>".
void ReplaceBeatsPerMinute(QString& AText)
{
    static const QString Prefix = QStringLiteral("每分钟");
    const int32_t size = static_cast<int32_t>(AText.size());
    for (int32_t pos = static_cast<int32_t>(AText.indexOf(Prefix)); pos >= 0;
         pos = static_cast<int32_t>(AText.indexOf(Prefix, pos + 1))) {
        const int32_t numberStart = pos + static_cast<int32_t>(Prefix.size());
        int32_t value = 0;
        int32_t end = -1;
        // The number must directly follow the prefix and be directly followed by "拍"; otherwise
        // the search goes on one character further, so a later phrase that fits is still found.
        if (numberStart >= size ||
            !ABC_ParseInteger(AText, TQkRange::Create2(numberStart, size - 1), value, end) || end + 1 >= size ||
            AText[end + 1] != u'拍')
            continue;
        // The end index is the last digit, so the length also takes in "拍": in "每分钟120拍" pos is 0
        // and end is 5, and all 7 characters are replaced by "J=120".
        AText.replace(pos, end + 2 - pos, QStringLiteral("J=%1").arg(value));
        return;
    }
}

// Braces go last, after the full-width ones have become plain. Existing codes are thus reduced to
// their content and wrapped again by BuildResult, which is how "{1=D}" comes back as "{1=D}" and
// not with double braces.
QString Normalise(const QString& AText)
{
    QString text = AText;
    for (const auto& [from, to] : NormalisingReplacements())
        text.replace(from, to);
    ReplaceBeatsPerMinute(text);
    text.remove(u'{');
    text.remove(u'}');
    return text;
}

// ---- Tokens ----

enum TItemType : uint8_t { itKey, itMeter, itKeyName, itTempo, itPitch, itText, itSeparator };

// A typed piece of the normalised text. Neighbouring items touch each other when the scan produces
// them, and JoinRuns relies on that.
struct TrecItem {
    TItemType aType = itText;
    TQkRange TextRange;
};

// The order of the entries is free because the longest match wins: at "1=#A" no shorter entry can
// cut the key off.
const QStringList& KeyList()
{
    static const QStringList list = [] {
        QStringList l;
        for (const QChar k : KeyLetters)
            l << QStringLiteral("1=") + k << QStringLiteral("1=#") + k << QStringLiteral("1=b") + k;
        return l;
    }();
    return list;
}

const QStringList& MeterList()
{
    static const QStringList list{
        QStringLiteral("0/2"),  QStringLiteral("1/2"),  QStringLiteral("2/2"),  QStringLiteral("0/4"),
        QStringLiteral("1/4"),  QStringLiteral("2/4"),  QStringLiteral("3/4"),  QStringLiteral("4/4"),
        QStringLiteral("5/4"),  QStringLiteral("6/4"),  QStringLiteral("7/4"),  QStringLiteral("8/4"),
        QStringLiteral("0/8"),  QStringLiteral("1/8"),  QStringLiteral("2/8"),  QStringLiteral("3/8"),
        QStringLiteral("4/8"),  QStringLiteral("5/8"),  QStringLiteral("6/8"),  QStringLiteral("7/8"),
        QStringLiteral("8/8"),  QStringLiteral("9/8"),  QStringLiteral("10/8"), QStringLiteral("11/8"),
        QStringLiteral("12/8"),
    };
    return list;
}

// Key names without "1=", such as "#F" or "bB". Plain letters are left out, so an ordinary capital
// in a title stays text.
const QStringList& KeyNameList()
{
    static const QStringList list = [] {
        QStringList l;
        for (const QChar k : KeyLetters)
            l << QStringLiteral("#") + k;
        for (const QChar k : KeyLetters)
            l << QStringLiteral("b") + k;
        return l;
    }();
    return list;
}

// The pitch forms of every degree, octave marks and accidentals; with
// bWithPlainDigits the bare digits "1" .. "7" too.
QStringList BuildPitchList(bool bWithPlainDigits)
{
    // Fourteen forms for each of the seven degrees. A digit with an accidental but no octave mark
    // ("#4") is among them, so it counts as a pitch even in expression mode; only the bare digit
    // depends on the flag.
    static const char16_t* const Forms[] = {u"%1dd", u"#%1dd", u"b%1dd", u"%1d", u"#%1d", u"b%1d", u"#%1",
                                            u"b%1",  u"%1g",   u"#%1g",  u"b%1g", u"%1gg", u"#%1gg", u"b%1gg"};
    QStringList l;
    for (const QChar d : Degrees)
        for (const char16_t* form : Forms)
            l << QString::fromUtf16(form).arg(d);
    if (bWithPlainDigits)
        for (const QChar d : Degrees)
            l << QString(d);
    return l;
}

// Both lists are built once, on the first call, since the scan asks for one of them at nearly
// every position.
const QStringList& PitchList(bool bForExpression)
{
    static const QStringList withDigits = BuildPitchList(true);
    static const QStringList withoutDigits = BuildPitchList(false);
    return bForExpression ? withoutDigits : withDigits;
}

// The token at AStart: its kind and its last index.
TrecItem MatchToken(const QString& AText, int32_t AStart, bool bForExpression)
{
    const TQkRange rest = TQkRange::Create2(AStart, static_cast<int32_t>(AText.size()) - 1);
    struct TListMatcher {
        TItemType Type;
        const QStringList* List;
        bool bIgnoreCase;
    };
    // These lists go before the pitches because a key or a meter may begin with a digit. Outside
    // expression mode "3/4" would otherwise start with the pitch "3".
    const TListMatcher before[] = {
        {itKey, &KeyList(), false}, {itMeter, &MeterList(), true}, {itKeyName, &KeyNameList(), false}};
    int32_t index = -1;
    int32_t end = -1;
    for (const TListMatcher& m : before)
        if (ABC_MatchLongestKeyword(AText, rest, *m.List, m.bIgnoreCase, false, index, end))
            return {m.Type, TQkRange::Create2(AStart, end)};
    float tempo = 0;
    TNvx4TempoIsType tempoType = tit4th;
    // A tempo mark whose number is refused by ABC_ParseTempo, such as "J=5", is no token here and
    // falls through to the matches below.
    if (ABC_ParseTempo(AText, rest, tempo, tempoType, end))
        return {itTempo, TQkRange::Create2(AStart, end)};
    // Case is ignored and the longest form wins, so "2dd" is taken whole and not as "2d" with a
    // "d" left over.
    if (ABC_MatchLongestKeyword(AText, rest, PitchList(bForExpression), true, false, index, end))
        return {itPitch, TQkRange::Create2(AStart, end)};
    const QChar c = AText[AStart];
    // The fallback takes exactly one character, which guarantees that Tokenise moves on. Only the
    // plain space and the plain comma separate; a full-width comma is text.
    return {c == u' ' || c == u',' ? itSeparator : itText, TQkRange::Create(AStart, 1)};
}

std::vector<TrecItem> Tokenise(const QString& AText, bool bForExpression)
{
    std::vector<TrecItem> items;
    // The end index is inclusive, hence the + 1. Each item covers at least one character, so the
    // loop ends, and an empty text gives no items.
    for (int32_t pos = 0; pos < AText.size();) {
        items.push_back(MatchToken(AText, pos, bForExpression));
        pos = items.back().TextRange.GetEndIndex() + 1;
    }
    return items;
}

// Neighbouring tokens of AType become one.
void JoinRuns(std::vector<TrecItem>& AItems, TItemType AType)
{
    std::vector<TrecItem> joined;
    for (const TrecItem& item : AItems) {
        // Adding up the lengths is right only for ranges that touch. This still holds after
        // DropSeparatorsBeforeMeters, because what that pass removes lies before a meter and so
        // never between two texts.
        if (item.aType == AType && !joined.empty() && joined.back().aType == AType)
            joined.back().TextRange.Length += item.TextRange.Length;
        else
            joined.push_back(item);
    }
    AItems = std::move(joined);
}

// A separator between a key and a meter or between two meters goes: the
// meters join the code before them.
void DropSeparatorsBeforeMeters(std::vector<TrecItem>& AItems)
{
    std::vector<TrecItem> kept;
    for (size_t i = 0; i < AItems.size(); ++i) {
        // The neighbours are looked up in the unchanged input list, so in "1=D 3/4 2/4" both
        // blanks go. A blank after a meter but before a key stays: "3/4 1=D" keeps it.
        const bool bBetween = AItems[i].aType == itSeparator && i > 0 && i + 1 < AItems.size() &&
                              (AItems[i - 1].aType == itKey || AItems[i - 1].aType == itMeter) &&
                              AItems[i + 1].aType == itMeter;
        if (!bBetween)
            kept.push_back(AItems[i]);
    }
    AItems = std::move(kept);
}

QString BuildResult(const QString& AText, const std::vector<TrecItem>& AItems)
{
    QString result;
    for (size_t i = 0; i < AItems.size();) {
        const TrecItem& item = AItems[i];
        const QString text = ABC_GetTextOfRange(AText, item.TextRange);
        if (item.aType == itText) {
            result += text;
            ++i;
            continue;
        }
        // Whatever is neither text nor key nor meter gets its own braces. Separators must have
        // been retyped as text before this point, or they would be wrapped as well.
        if (item.aType != itKey && item.aType != itMeter) {
            result += u'{' + text + u'}';
            ++i;
            continue;
        }
        // A key with the meters after it, or a run of meters, as one code.
        QStringList parts{text};
        // Only meters are gathered, so a second key starts a new code: "1=D1=G" gives
        // "{1=D}{1=G}". The loop leaves i on the first item it did not use.
        for (++i; i < AItems.size() && AItems[i].aType == itMeter; ++i)
            parts << ABC_GetTextOfRange(AText, AItems[i].TextRange);
        result += u'{' + parts.join(u',') + u'}';
    }
    return result;
}

// A key-and-meters text that already writes an alternative key as codes.
bool IsAlternativeKeyInCodes(const QString& AText)
{
    // The plain substring test spares the full parse for texts without such a pair of codes.
    if (!AText.contains(QStringLiteral("} ( {")) && !AText.contains(QStringLiteral("} 或 {")))
        return false;
    TrecNvx4ABCParseInfo_Text info;
    return ABC_Parse_WholeText(AText, info) && info.CheckForKeyAndMeters();
}

} // namespace

QString DetectABCText(const QString& ABCText, bool bForExpression)
{
    if (ABCText.isEmpty())
        return QString();
    if (!bForExpression && IsAlternativeKeyInCodes(ABCText))
        return ABCText;
    const QString text = Normalise(ABCText);
    std::vector<TrecItem> items = Tokenise(text, bForExpression);
    // Separator runs must be single items before the next step, which looks at direct neighbours
    // only: in "D调, 3/4" the comma and the blank together stand between key and meter.
    JoinRuns(items, itSeparator);
    DropSeparatorsBeforeMeters(items);
    // The separators that survived are ordinary characters from here on; as text they are copied
    // without braces.
    for (TrecItem& item : items)
        if (item.aType == itSeparator)
            item.aType = itText;
    JoinRuns(items, itText);
    return BuildResult(text, items);
}
