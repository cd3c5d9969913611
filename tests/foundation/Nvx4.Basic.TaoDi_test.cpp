// The ocarina fingering tables: every note of each instrument's range has a
// chart of its own shape, the notes outside it have none, and the fingering
// moves the score's digits by the key it names.

#include "Nvx4.Basic.TaoDi.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(TaoDiTest, EveryNoteOfTheRangeHasItsOwnChartAndNoneOutside)
{
    struct TCase {
        const char* Name;
        TNvx4TaoDiStyle Style;
        int32_t Lowest;
        int32_t Highest;
        QList<qsizetype> RowLengths;
    };
    const TCase cases[] = {
        {"12 holes, A below C to F", tds12Holes, -3, 17, {4, 4, 2, 2}},
        {"6 holes, C to E", tds6Holes, 0, 16, {2, 2, 2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QSet<QString> charts;
        for (int32_t semitone = c.Lowest; semitone <= c.Highest; ++semitone) {
            QStringList rows;
            ASSERT_TRUE(TaoDi_GetChartRows(c.Style, semitone, rows)) << semitone;
            QList<qsizetype> lengths;
            for (const QString& row : rows)
                lengths.append(row.size());
            EXPECT_EQ(lengths, c.RowLengths) << semitone;
            EXPECT_TRUE(TaoDi_IsChartRows(rows));
            charts.insert(rows.join(u';'));
        }
        EXPECT_EQ(charts.size(), c.Highest - c.Lowest + 1) << "two notes share a chart";
        QStringList rows{QStringLiteral("x")};
        EXPECT_FALSE(TaoDi_GetChartRows(c.Style, c.Lowest - 1, rows));
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_FALSE(TaoDi_GetChartRows(c.Style, c.Highest + 1, rows));
    }
    QStringList rows;
    ASSERT_TRUE(TaoDi_GetChartRows(tds6Holes, 0, rows));
    EXPECT_EQ(rows, QStringList({"●●", "●●", "●●"})) << "all covered is the lowest note";
    ASSERT_TRUE(TaoDi_GetChartRows(tds12Holes, 17, rows));
    EXPECT_EQ(rows, QStringList({"○○○○", "○○○○", "○○", "○○"})) << "all open is the highest";
    EXPECT_FALSE(TaoDi_GetChartRows(static_cast<TNvx4TaoDiStyle>(2), 0, rows));
}

TEST(TaoDiTest, OnlyRowsOfHoleMarksAreAChart)
{
    EXPECT_TRUE(TaoDi_IsChartRows({"●○", "○"}));
    EXPECT_FALSE(TaoDi_IsChartRows({}));
    EXPECT_FALSE(TaoDi_IsChartRows({"●○", ""}));
    EXPECT_FALSE(TaoDi_IsChartRows({"● ○"}));
    EXPECT_FALSE(TaoDi_IsChartRows({"●o"}));
}

TEST(TaoDiTest, TheFingeringNamesWhereTheDigitOneLies)
{
    EXPECT_EQ(TaoDi_FingerOffset(tdfC1, 7), 0);
    // 1 = F: the instrument's C, all holes covered, is the 5 below.
    EXPECT_EQ(TaoDi_FingerOffset(tdfF5, 0), 5);
    // 1 = G: C is the 4 below.
    EXPECT_EQ(TaoDi_FingerOffset(tdfG4, 0), 7);
    EXPECT_EQ(TaoDi_FingerOffset(tdfAuto, 5), 5);
    EXPECT_EQ(TaoDi_FingerOffset(tdfAuto, -2), -2);
}
