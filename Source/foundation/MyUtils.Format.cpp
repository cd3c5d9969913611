/*
 * Formats numbers and strings by printf-like directives and converts between numbers and text
 * independently of the locale. FormatArgs scans the format, collects the flags, width and
 * precision of each directive in a Conversion and passes it with the next argument to FormatOne.
 * That picks the integer, hexadecimal, float or text formatter, which reads the argument through
 * the TFormatArg conversions and ends in Pad. Fixed-point numbers go through AppendFloatToStrF,
 * which tries quick arithmetic before the exact library conversion.
 */
#include "MyUtils.Format.h"
#include "MyUtils.Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

// Floating values are cut towards zero, 2.9 giving 2; text that is not a whole number gives 0.
int64_t TFormatArg::AsInt() const
{
    switch (FKind) {
    case Kind::Int: return FInt;
    case Kind::UInt:
    case Kind::Char: return static_cast<int64_t>(FUInt);
    case Kind::Double:
    case Kind::Float: return static_cast<int64_t>(FDouble);
    case Kind::Str: return FStr.toLongLong();
    }
    return 0;
}

// A negative Int wraps modulo 2^64, so -1 becomes 18446744073709551615. Floating values and text
// go through AsInt first.
uint64_t TFormatArg::AsUInt() const
{
    switch (FKind) {
    case Kind::Int: return static_cast<uint64_t>(FInt);
    case Kind::UInt:
    case Kind::Char: return FUInt;
    default: return static_cast<uint64_t>(AsInt());
    }
}

double TFormatArg::AsDouble() const
{
    switch (FKind) {
    case Kind::Int: return static_cast<double>(FInt);
    case Kind::UInt:
    case Kind::Char: return static_cast<double>(FUInt);
    case Kind::Double:
    case Kind::Float: return FDouble;
    case Kind::Str: {
        double v = 0;
        // The result can be ignored because StrToFloatC leaves v at 0 when the text is not a
        // number.
        StrToFloatC(FStr, v);
        return v;
    }
    }
    return 0;
}

// A Double is shown with two decimals, a Float with the fewest digits that identify it: 0.5 gives
// "0.50" or "0.5".
QString TFormatArg::AsString() const
{
    switch (FKind) {
    case Kind::Int: return QString::number(FInt);
    case Kind::UInt: return QString::number(FUInt);
    case Kind::Char: return QString(QChar(static_cast<char16_t>(FUInt)));
    case Kind::Double: return FloatToStrF(FDouble, 2);
    case Kind::Float: return FloatToStr(static_cast<float>(FDouble));
    case Kind::Str: return FStr;
    }
    return {};
}

QString FloatToStrF(double AValue, int ADecimals)
{
    QString s;
    AppendFloatToStrF(s, AValue, ADecimals);
    return s;
}

namespace {

// The digits of AValue rounded to ADecimals places, when plain arithmetic
// rounds it the way the exact decimal expansion does: the value scaled to
// whole units is small enough to be off by under a millionth, and is not
// within that of a half, where the exact value decides. Writes into ABuf
// (at least 32 chars) and answers the end, or null to leave it to the
// exact formatter. A value that rounds to zero has no sign.
char* AppendFixedQuickly(char* ABuf, double AValue, int ADecimals)
{
    static constexpr double Powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr double MaxScaled = 2147483648.0; // 2^31: off by under 5e-7
    if (ADecimals < 0 || ADecimals >= static_cast<int>(std::size(Powers)))
        return nullptr;
    const double scaled = std::fabs(AValue) * Powers[ADecimals];
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with infinity and large values.
    if (!(scaled < MaxScaled))
        return nullptr;
    const double whole = std::floor(scaled);
    // 2.675 with two decimals scales to about 267.5 and is left to the exact formatter, which sees
    // a stored value slightly below the half and writes "2.67".
    if (std::fabs(scaled - whole - 0.5) < 1e-6)
        return nullptr;
    auto units = static_cast<uint64_t>(scaled - whole > 0.5 ? whole + 1 : whole);
    const bool bNegative = AValue < 0 && units > 0;
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + units % 10);
        // Continues until there is one digit more than the decimals, which supplies the zeros of
        // small values: 0.05 with two decimals has 5 units and yields the digits 5, 0, 0, written
        // out as "0.05".
        units /= 10;
    } while (units > 0 || count <= ADecimals);
    char* out = ABuf;
    if (bNegative)
        *out++ = '-';
    // The digits were collected from the lowest up, so they are written backwards. The point
    // follows the digit with ADecimals digits after it, and is left out when there are no
    // decimals.
    for (int k = count - 1; k >= 0; --k) {
        *out++ = digits[k];
        if (k == ADecimals && k > 0)
            *out++ = '.';
    }
    return out;
}

} // namespace

void AppendFloatToStrF(QString& AText, double AValue, int ADecimals)
{
    // The spacing and hide-level tools write a number for every selected
    // symbol: most values take the quick way.
    char quick[32];
    if (const char* end = AppendFixedQuickly(quick, AValue, ADecimals)) {
        AText += QLatin1String(quick, static_cast<qsizetype>(end - quick));
        return;
    }
    if (std::isnan(AValue)) {
        AText += QLatin1String("NAN");
        return;
    }
    if (std::isinf(AValue)) {
        AText += AValue > 0 ? QLatin1String("INF") : QLatin1String("-INF");
        return;
    }
    char buf[400];
    // A negative ADecimals, which the quick way refuses, counts as 0 here.
    const auto res = std::to_chars(buf, buf + sizeof(buf), AValue, std::chars_format::fixed, ADecimals < 0 ? 0 : ADecimals);
    const char* start = buf;
    const char* end = res.ptr;
    // "-0.00" reads badly in a document; a value that rounds to zero is "0.00".
    if (*start == '-' && std::all_of(start + 1, end, [](char c) { return c == '0' || c == '.'; }))
        ++start;
    AText += QLatin1String(start, static_cast<qsizetype>(end - start));
}

QString FloatToStr(float AValue)
{
    if (std::isnan(AValue))
        return QStringLiteral("NAN");
    if (std::isinf(AValue))
        return AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Catches negative zero too, which would otherwise come out as "-0".
    if (AValue == 0)
        return QStringLiteral("0");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof(buf), AValue, std::chars_format::fixed);
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

// AWidth is a minimum: 255 with width 4 gives "00ff", while a longer number is never cut.
static QString HexDigits(uint64_t AValue, int AWidth, bool bUpper)
{
    QString s = QString::number(AValue, 16);
    if (bUpper)
        s = s.toUpper();
    if (s.size() < AWidth)
        s.prepend(QString(AWidth - s.size(), u'0'));
    return s;
}

QString HexLower(uint64_t AValue, int AWidth) { return HexDigits(AValue, AWidth, false); }
QString HexUpper(uint64_t AValue, int AWidth) { return HexDigits(AValue, AWidth, true); }

// Accepts blanks around the number but nothing else after it: "1.5mm" fails as a whole. On failure
// AValue is 0, not its earlier value.
bool StrToFloatC(QStringView AText, double& AValue)
{
    AValue = 0;
    const std::string s = AText.trimmed().toString().toStdString();
    if (s.empty())
        return false;
    const char* first = s.data();
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (*first == '+')
        ++first;
    double v = 0;
    const auto res = std::from_chars(first, s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return false;
    AValue = v;
    return true;
}

namespace {

// One parsed directive. A Width or Precision of -1 means not given, which differs from a precision
// of 0.
struct Conversion {
    bool bLeft = false;
    bool bZero = false;
    bool bPlus = false;
    bool bSpace = false;
    int Width = -1;
    int Precision = -1;
    QChar Type;
};

QString Pad(QString s, const Conversion& sp, bool bNumeric)
{
    if (sp.Width < 0 || s.size() >= sp.Width)
        return s;
    const int n = sp.Width - static_cast<int>(s.size());
    // Left alignment is tested first and so overrides the zero flag.
    if (sp.bLeft)
        return s + QString(n, u' ');
    if (sp.bZero && bNumeric) {
        // Zeros go between the sign and the digits: "-5" at width 4 becomes "-005", not "00-5".
        int signLen = (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+' || s[0] == u' ')) ? 1 : 0;
        return s.left(signLen) + QString(n, u'0') + s.mid(signLen);
    }
    return QString(n, u' ') + s;
}

// A minus always shows; for other values the plus flag wins over the blank flag.
QString WithSign(QString digits, bool bNegative, const Conversion& sp)
{
    if (bNegative)
        return u'-' + digits;
    if (sp.bPlus)
        return u'+' + digits;
    if (sp.bSpace)
        return u' ' + digits;
    return digits;
}

QString FormatInteger(const TFormatArg& a, const Conversion& sp)
{
    bool bNegative = false;
    uint64_t mag = 0;
    // These cases are read as unsigned and never get a minus sign.
    if (sp.Type == u'u' || a.GetKind() == TFormatArg::Kind::UInt || a.GetKind() == TFormatArg::Kind::Char) {
        mag = a.AsUInt();
    } else {
        // Floating arguments are rounded here, whereas AsInt alone would cut them off.
        const int64_t v = a.IsFloatKind() ? static_cast<int64_t>(Round(a.AsDouble())) : a.AsInt();
        bNegative = v < 0;
        // Adding 1 before negating keeps the smallest int64_t from overflowing: for -5 this is
        // -(-4) + 1 = 5.
        mag = bNegative ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    }
    QString digits = QString::number(mag);
    // Precision is the least number of digits, so "%.3d" with 7 gives "007". Once it is given, the
    // zero flag no longer affects the width padding.
    if (sp.Precision > digits.size())
        digits.prepend(QString(sp.Precision - digits.size(), u'0'));
    return Pad(WithSign(digits, bNegative, sp), sp, sp.Precision < 0);
}

QString FormatHex(const TFormatArg& a, const Conversion& sp)
{
    uint64_t v = a.AsUInt();
    // A negative Int keeps only its low 32 bits: -1 gives FFFFFFFF instead of sixteen digits.
    if (a.GetKind() == TFormatArg::Kind::Int && a.AsInt() < 0)
        v = static_cast<uint32_t>(a.AsInt()); // 32-bit two's complement, as colours are
    return Pad(HexUpper(v, sp.Precision), sp, sp.Precision < 0);
}

QString FormatFloat(const TFormatArg& a, const Conversion& sp)
{
    const double v = a.AsDouble();
    QString s;
    const QChar t = sp.Type.toLower();
    if (t == u'f' || t == u'n' || t == u'm') {
        // The types f, n and m share one form, with two decimals unless a precision is given.
        s = FloatToStrF(v, sp.Precision < 0 ? 2 : sp.Precision);
    } else if (t == u'e') {
        char buf[128];
        const auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific,
                                       sp.Precision < 0 ? 6 : sp.Precision);
        s = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
        if (sp.Type == u'E')
            s = s.toUpper();
    } else { // g
        if (sp.Precision < 0) {
            // A single-precision value is written from its own float, so 0.1f gives "0.1" and not
            // the longer digits of its widened double.
            s = a.IsSinglePrecision() ? FloatToStr(static_cast<float>(v)) : QString();
            if (s.isEmpty()) {
                char buf[128];
                const auto res = std::to_chars(buf, buf + sizeof(buf), v);
                s = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
            }
        } else {
            char buf[128];
            const auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, sp.Precision);
            s = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
        }
    }
    // Numbers reach this point with at most a minus sign, so the plus or blank is added only where
    // there is none.
    if (!s.startsWith(u'-')) {
        if (sp.bPlus)
            s.prepend(u'+');
        else if (sp.bSpace)
            s.prepend(u' ');
    }
    return Pad(s, sp, true);
}

QString FormatOne(const TFormatArg& a, const Conversion& sp)
{
    const char16_t t = sp.Type.unicode();
    switch (t) {
    case u'd':
    case u'i':
    case u'u':
        return FormatInteger(a, sp);
    case u'x':
    case u'X':
        return FormatHex(a, sp);
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'n':
    case u'm':
        return FormatFloat(a, sp);
    case u'c':
        // Text gives its first character, and a number is taken as a UTF-16 code unit.
        return Pad(a.GetKind() == TFormatArg::Kind::Str ? a.AsString().left(1)
                                                         : QString(QChar(static_cast<char16_t>(a.AsUInt()))),
                   sp, false);
    case u's':
    default: {
        QString s = a.AsString();
        // For text the precision is a maximum length: "%.2s" with "abc" gives "ab".
        if (sp.Precision >= 0 && s.size() > sp.Precision)
            s.truncate(sp.Precision);
        return Pad(s, sp, false);
    }
    }
}

// Must list the same letters as the switch in FormatOne: a letter missing here is never formatted,
// and one missing there is treated as s.
bool IsTypeChar(QChar c)
{
    static const QString types = QStringLiteral("diuxXfFeEgGnmcs");
    return types.contains(c);
}

} // namespace

// Arguments are used strictly from left to right. "#%d %s" with 125 and "二胡" copies "#", formats
// the number, copies the blank and appends the text.
QString FormatArgs(QStringView AFormat, std::span<const TFormatArg> AArgs)
{
    QString out;
    out.reserve(AFormat.size() + 16);
    size_t argIndex = 0;
    const qsizetype n = AFormat.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = AFormat[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && AFormat[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        Conversion sp;
        qsizetype j = i + 1;
        // Flags may come in any order and end at the first other character, so in "%05d" the 0 is
        // a flag and the 5 the width.
        for (; j < n; ++j) {
            const QChar f = AFormat[j];
            if (f == u'-')
                sp.bLeft = true;
            else if (f == u'0')
                sp.bZero = true;
            else if (f == u'+')
                sp.bPlus = true;
            else if (f == u' ')
                sp.bSpace = true;
            else
                break;
        }
        auto readNumber = [&](int& target) {
            // A star takes its number from the next argument, ahead of the value to print: "%*d"
            // with 5 and 42 gives 42 after three blanks.
            if (j < n && AFormat[j] == u'*') {
                if (argIndex < AArgs.size())
                    target = static_cast<int>(AArgs[argIndex++].AsInt());
                ++j;
                return;
            }
            int v = -1;
            while (j < n && AFormat[j].isDigit() && AFormat[j].unicode() < 128) {
                // Starting from -1 tells no digits from a 0; for "12" v goes from -1 to 1 to 12.
                v = (v < 0 ? 0 : v * 10) + (AFormat[j].unicode() - u'0');
                ++j;
            }
            if (v >= 0)
                target = v;
        };
        readNumber(sp.Width);
        if (j < n && AFormat[j] == u'.') {
            ++j;
            // A point without digits means a precision of 0, not the type's default.
            sp.Precision = 0;
            readNumber(sp.Precision);
        }
        // Reached when the text ends early, the letter is unknown or the arguments have run out,
        // so "%d" without an argument stays "%d".
        if (j >= n || !IsTypeChar(AFormat[j]) || argIndex >= AArgs.size()) {
            // Not a directive we can serve: copy it as it stands.
            out += AFormat.mid(i, (j < n ? j + 1 : j) - i);
            i = (j < n ? j + 1 : j);
            continue;
        }
        sp.Type = AFormat[j];
        out += FormatOne(AArgs[argIndex++], sp);
        i = j + 1;
    }
    return out;
}
