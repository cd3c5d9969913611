/*
 * Supplies the tables and texts behind the modulation mark, the beam grouping patterns and the
 * drum characters. For a modulation mark, ToABCText joins the key and degree texts, and GetSymbol
 * wraps the result in an attach-text symbol. The UnderlineGroup functions all read the one table
 * in Patterns(), where a pattern's position is its index; FromIndex turns an index into group
 * sizes and FindIndex goes the other way.
 */
#include "Nvx4.PitchToolRecords.h"

#include "MyUtils.Format.h"
#include "Nvx4.Symbol.AttachText.h"

#include <algorithm>
#include <array>

namespace {

// The modulation mark's text is drawn with the attach-text font of usage 18.
constexpr TNvx4FontUsage KeyChangeFontUsage = fuAttachText1;
constexpr int32_t DegreeCount = 21;

// A beam grouping pattern of the special-meter dialog: its caption, its
// groups in eighths (a "全n" pattern repeats its one size eight times) and
// its preview's connections.
struct TUnderlineGroupPattern {
    const char16_t* Caption;
    std::vector<int32_t> Groups;
    const char* Connections;
};

// The order matters: entry i of the first five must be the uniform pattern of size i + 1, since
// UnderlineGroup_FindIndex computes that index instead of searching for it.
const std::array<TUnderlineGroupPattern, 15>& Patterns()
{
    static const std::array<TUnderlineGroupPattern, 15> patterns{{
        {u"全1 (8th)", std::vector<int32_t>(8, 1), "UUUUCUCUCU"},
        {u"全2 (4th)", std::vector<int32_t>(8, 2), "CUCUCCCUCC"},
        {u"全3 (4thDot)", std::vector<int32_t>(8, 3), "CCUCCCCUCC"},
        {u"全4 (2th)", std::vector<int32_t>(8, 4), "CCCUCCCUCC"},
        {u"全5 ", std::vector<int32_t>(8, 5), "CCCCCUCCCC"},
        {u"5/8 (3+2)", {3, 2}, "CCUCCUCCCC"},
        {u"5/8 (2+3)", {2, 3}, "CUCCCUCCCC"},
        {u"5/8 (1+4)", {1, 4}, "UCCCCUCCCC"},
        {u"5/8 (4+1)", {4, 1}, "CCCUCUCCCC"},
        {u"5/8 (1+2+2)", {1, 2, 2}, "UCUCCUCCCC"},
        {u"5/8 (2+2+1)", {2, 2, 1}, "CUCUCUCCCC"},
        {u"7/8 (3+4)", {3, 4}, "CCUCCCCCCU"},
        {u"7/8 (4+3) ", {4, 3}, "CCCUCCCCCU"},
        {u"7/8 (3+2+2)", {3, 2, 2}, "CCUCCUCCCU"},
        {u"7/8 (2+2+3) ", {2, 2, 3}, "CUCUCUCCCU"},
    }};
    return patterns;
}

constexpr int32_t UniformPatternCount = 5;
constexpr size_t UniformMinCount = 4;

bool IsPattern(int32_t AIndex) { return AIndex >= 0 && AIndex < UnderlineGroup_PatternCount(); }

} // namespace

const QStringList& KeyChange_KeyNames()
{
    static const QStringList names = QStringLiteral("C #C bD D #D bE E F #F bG G #G bA A #A bB B").split(u' ');
    return names;
}

const QStringList& KeyChange_DegreeNames()
{
    static const QStringList names = [] {
        QStringList list;
        // Octave outside, digit inside, so a name's index is octave * 7 + digit - 1, the same
        // numbering that KeyChange_DegreeText takes apart.
        for (const char16_t* octave : {u"低音", u"中音", u"高音"})
            for (int digit = 1; digit <= 7; ++digit)
                list << QString::fromUtf16(octave) + QString::number(digit);
        return list;
    }();
    return names;
}

QString KeyChange_DegreeText(int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= DegreeCount)
        return {};
    static const char16_t* const suffixes[] = {u"d", u"", u"g"};
    // Index 4 gives "5d", 7 gives "1" (7 % 7 + 1, middle octave) and 20 gives "7g".
    return QString::number(AIndex % 7 + 1) + QString::fromUtf16(suffixes[AIndex / 7]);
}

void TrecNvx4FormInfo_AddKeyChange::ToABCText(QString& AText) const
{
    const QString prefix = bIncludeZhuan ? QStringLiteral("转 ") : QString();
    // value() gives an empty string for an index past the last name, where operator[] would be out
    // of bounds.
    const QString key = KeyChange_KeyNames().value(NewKey);
    const bool bRemark = bIncludeNoteRemark && !KeyChange_DegreeText(PrevNote).isEmpty() &&
                         !KeyChange_DegreeText(NextNote).isEmpty();
    // NewKey 3, PrevNote 11 and NextNote 7 give "转 {1=D} (前{5}=后{1})": 11 % 7 + 1 is 5 in the
    // middle octave. If either degree is out of range the whole remark is dropped, not half of it.
    if (bRemark)
        AText = Format(QStringLiteral("%s{1=%s} (前{%s}=后{%s})"), prefix, key, KeyChange_DegreeText(PrevNote),
                       KeyChange_DegreeText(NextNote));
    else
        AText = Format(QStringLiteral("%s{1=%s}"), prefix, key);
}

std::unique_ptr<TNvx4SymbolAttachText> TrecNvx4FormInfo_AddKeyChange::GetSymbol() const
{
    QString text;
    ToABCText(text);
    TrecNvx4SymbolAttachText record;
    record.InitializeToNormalText(text, KeyChangeFontUsage, {});
    auto symbol = std::make_unique<TNvx4SymbolAttachText>(&record);
    symbol->Update(false);
    return symbol;
}

int32_t UnderlineGroup_PatternCount() { return static_cast<int32_t>(Patterns().size()); }

QString UnderlineGroup_Caption(int32_t AIndex)
{
    return IsPattern(AIndex) ? QString::fromUtf16(Patterns()[AIndex].Caption) : QString();
}

QString UnderlineGroup_PreviewConnections(int32_t AIndex)
{
    return IsPattern(AIndex) ? QString::fromLatin1(Patterns()[AIndex].Connections) : QString();
}

std::vector<int32_t> UnderlineGroup_FromIndex(int32_t AIndex)
{
    return IsPattern(AIndex) ? Patterns()[AIndex].Groups : std::vector<int32_t>();
}

int32_t UnderlineGroup_FindIndex(const std::vector<int32_t>& AGroups)
{
    if (AGroups.size() == 2 || AGroups.size() == 3) {
        // Starts after the uniform patterns and compares order too: {3, 2} is 5 and {2, 3} is 6. A
        // short uniform array such as {2, 2} matches nothing and ends at -1.
        for (int32_t i = UniformPatternCount; i < UnderlineGroup_PatternCount(); ++i)
            if (Patterns()[i].Groups == AGroups)
                return i;
        return -1;
    }
    // Also turns away an empty array, for which front() below would be undefined.
    if (AGroups.size() < UniformMinCount)
        return -1;
    const int32_t size = AGroups.front();
    const bool bUniform = std::ranges::all_of(AGroups, [size](int32_t AGroup) { return AGroup == size; });
    // Only the size counts, not the length: {3, 3, 3, 3} gives 2, though
    // UnderlineGroup_FromIndex(2) answers eight threes. Four sixes give -1.
    return bUniform && size >= 1 && size <= UniformPatternCount ? size - 1 : -1;
}

QString DrumChars_RemoveBlanks(const QString& AText)
{
    QString result;
    for (const QChar c : AText)
        if (!c.isSpace())
            result += c;
    return result;
}
