#pragma once
// Locale-independent formatting of notation text and messages.
//
// Format("@%d,%.2f,%.2f", page, x, y) follows the printf-like forms the
// document texts are written in, with these rules:
//   - "." is always the decimal point, whatever the locale;
//   - a bare %f means two decimals;
//   - %x and %X both give upper-case hex digits ("$%.8x" -> "$FF0000FF");
//     write lower-case hex with HexLower();
//   - %.Nd pads with zeros to N digits; a width pads with blanks (or zeros
//     with the 0 flag), "-" left-justifies;
//   - %s takes QString, const char* (UTF-8), QChar or any number;
//   - %c takes a QChar or a character code; %% is one percent sign.
// A directive without an argument, or a stray "%", is copied as it stands.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <type_traits>

class TFormatArg {
public:
    enum class Kind : uint8_t { Int, UInt, Double, Float, Str, Char };

    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    TFormatArg(T v) : FKind(Kind::Int), FInt(v) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TFormatArg(T v) : FKind(Kind::UInt), FUInt(v) {}
    TFormatArg(bool v) : FKind(Kind::Int), FInt(v ? 1 : 0) {}
    TFormatArg(double v) : FKind(Kind::Double), FDouble(v) {}
    TFormatArg(float v) : FKind(Kind::Float), FDouble(v) {}
    TFormatArg(const QString& v) : FKind(Kind::Str), FStr(v) {}
    TFormatArg(QStringView v) : FKind(Kind::Str), FStr(v.toString()) {}
    TFormatArg(const char* v) : FKind(Kind::Str), FStr(QString::fromUtf8(v)) {}
    TFormatArg(const char16_t* v) : FKind(Kind::Str), FStr(QString::fromUtf16(v)) {}
    TFormatArg(QChar v) : FKind(Kind::Char), FUInt(v.unicode()) {}
    TFormatArg(char16_t v) : FKind(Kind::Char), FUInt(v) {}
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    TFormatArg(E v) : TFormatArg(static_cast<std::underlying_type_t<E>>(v)) {}

    Kind GetKind() const { return FKind; }
    int64_t AsInt() const;
    uint64_t AsUInt() const;
    double AsDouble() const;
    QString AsString() const;
    bool IsFloatKind() const { return FKind == Kind::Double || FKind == Kind::Float; }
    bool IsSinglePrecision() const { return FKind == Kind::Float; }

private:
    Kind FKind;
    int64_t FInt = 0;
    uint64_t FUInt = 0;
    double FDouble = 0;
    QString FStr;
};

QString FormatArgs(QStringView AFormat, std::span<const TFormatArg> AArgs);

template <typename... A>
QString Format(QStringView AFormat, const A&... AArgs)
{
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(AFormat, {});
    } else {
        const TFormatArg args[] = {TFormatArg(AArgs)...};
        return FormatArgs(AFormat, args);
    }
}

template <typename... A>
QString Format(const char* AFormat, const A&... AArgs)
{
    const QString f = QString::fromUtf8(AFormat);
    return Format(QStringView(f), AArgs...);
}

template <typename... A>
QString Format(const QString& AFormat, const A&... AArgs)
{
    return Format(QStringView(AFormat), AArgs...);
}

// Fixed-point text with ADecimals digits after "." (never a comma).
QString FloatToStrF(double AValue, int ADecimals);
// The same text appended to AText, for writers that join many numbers
// into one string without a string per number.
void AppendFloatToStrF(QString& AText, double AValue, int ADecimals);
// Shortest text that reads back to the same single-precision value ("0.1", "2", "-1.25").
QString FloatToStr(float AValue);
// Lower-case hex digits, zero-padded to AWidth.
QString HexLower(uint64_t AValue, int AWidth);
// Upper-case hex digits, zero-padded to AWidth.
QString HexUpper(uint64_t AValue, int AWidth);
// Reads a number written with "." whatever the locale; false when the whole
// text is not a number.
bool StrToFloatC(QStringView AText, double& AValue);
