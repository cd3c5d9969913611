/*
 * Checks the number and text formatting that has to come out the same on every machine. Expected
 * strings pin Format itself, and the faster fixed-point routines are then measured against Format
 * and against the exact expansion from std::to_chars. Two rules run through the tests: the decimal
 * separator is a point whatever the locale, and a value that rounds to zero loses its minus sign.
 */
#include "MyUtils.Format.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <vector>

#include <clocale>

namespace {

struct FormatCase {
    QString Expected;
    QString Actual;
};

TEST(FormatTest, Table)
{
    // Several rows differ from C's printf: a bare %f writes two decimals, %x writes capital
    // digits, and a specifier without an argument stays in the text as it is.
    const FormatCase cases[] = {
        {"@3,1.50,-2.25", Format("@%d,%.2f,%.2f", 3, 1.5, -2.25f)},
        {"1.50", Format("%f", 1.5)},
        {"$FF0000FF", Format("$%.8x", 0xFF0000FFu)},
        {"$FF0000FF", Format("$%.8X", static_cast<int32_t>(0xFF0000FF))},
        {"D.07.~nvxabc", Format("%s%s.%.02d%s", "D", "", 7, ".~nvxabc")},
        {"V3=41,", Format("V%d=%d,", 3, 41)},
        {"E=J4/4/120.0", Format("E=J%d/%d/%.1f", 4, 4, 120.0f)},
        {"3/4", Format("%d/%d", 3, 4)},
        {"100%", Format("100%%")},
        {"  7|7  |007", Format("%3d|%-3d|%03d", 7, 7, 7)},
        {"#125 二胡", Format("#%d %s", 125, QStringLiteral("二胡"))},
        {"x=%d", Format("x=%d")},
        {"A", Format("%c", QChar(u'A'))},
        {"0.00", Format("%.2f", -0.001)},
        {"LV12", Format("LV%d", 12)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Actual, c.Expected);
}

TEST(FormatTest, NotationNumbersIgnoreLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* cBefore = std::setlocale(LC_ALL, nullptr);
    // Copied, because the next setlocale call may overwrite the text the returned pointer refers
    // to.
    const std::string saved = cBefore ? cBefore : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the Qt default still changes
    EXPECT_EQ(Format("%.2f", 1.5), "1.50");
    EXPECT_EQ(FloatToStr(0.1f), "0.1");
    EXPECT_EQ(FloatToStrF(1234.5, 1), "1234.5");
    double v = 0;
    EXPECT_TRUE(StrToFloatC(u"2.75", v));
    EXPECT_DOUBLE_EQ(v, 2.75);
    EXPECT_FALSE(StrToFloatC(u"2,75", v));
    // Both locales are process-wide and would leak into later tests. The checks above are EXPECTs,
    // which do not return early, so a failed one still reaches this point.
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(before);
}

TEST(FormatTest, AppendedFixedTextIsWhatTheFormatWrites)
{
    const double values[] = {0.0, -0.0, -0.0004, 0.0005, 1.5, -2.25, 12.3456, 1e9, -1e-9, NAN, INFINITY, -INFINITY};
    for (double v : values) {
        SCOPED_TRACE(v);
        QString text = QStringLiteral("{C:");
        AppendFloatToStrF(text, v, 3);
        // The text already in the string must survive, which shows that the routine appends and
        // does not replace.
        EXPECT_EQ(text, QStringLiteral("{C:") + Format("%.3f", v));
        EXPECT_EQ(FloatToStrF(v, 3), Format("%.3f", v));
    }
    QString text;
    AppendFloatToStrF(text, -0.0004, 3);
    // The loop only compares the routines with each other; this fixes the actual text, without a
    // minus.
    EXPECT_EQ(text, "0.000");
}

// The quick rounding of ordinary values must agree with the exact decimal
// expansion everywhere, above all next to halves (0.125 to two places is
// "0.12": the exact value is a tie and rounds to even; 0.0005 is just under
// a half) and at the largest values it takes.
TEST(FormatTest, FixedTextRoundsAsTheExactExpansionDoes)
{
    std::vector<double> values = {0.125, 0.375, 2.5, 3.5, 0.0005, 1.0005, 2.675, 1.005, -1.005, -0.0005,
                                  999.9995, 0.45, 2147483.6475, 2147483.648, 1e300, 5e-324};
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> wide(-3000.0, 3000.0);
    for (int k = 0; k < 5000; ++k) {
        values.push_back(wide(random));
        values.push_back(std::round(wide(random) * 1000) / 1000); // what the documents hold
        // Half a step past a third decimal, such as 1.2345, lands beside a rounding boundary at
        // three places.
        values.push_back((std::round(wide(random) * 1000) + 0.5) / 1000);
    }
    for (double v : values)
        for (int decimals = 0; decimals <= 10; ++decimals) {
            // Large enough for 1e300: 301 digits, a point and ten decimals.
            char exact[400];
            const auto res = std::to_chars(exact, exact + sizeof(exact), v, std::chars_format::fixed, decimals);
            // to_chars writes no terminating zero, so the length comes from the returned end
            // pointer.
            QString expected = QString::fromLatin1(exact, res.ptr - exact);
            // If zeros and points make up everything but the sign, the value rounded to zero:
            // -0.000 has 4 + 1 of its 6 characters, so the minus is removed.
            if (expected.startsWith(u'-') && expected.count(u'0') + expected.count(u'.') == expected.size() - 1)
                expected.remove(0, 1);
            QString text;
            AppendFloatToStrF(text, v, decimals);
            ASSERT_EQ(text, expected) << v << " to " << decimals << " places";
        }
}

TEST(FormatTest, HexHelpers)
{
    // The second argument is the width, filled with leading zeros.
    EXPECT_EQ(HexLower(0xE9, 4), "00e9");
    EXPECT_EQ(HexUpper(0xAB, 4), "00AB");
}

} // namespace
