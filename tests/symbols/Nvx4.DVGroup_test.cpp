/*
 * Tests the table that lists, per beat unit and note count, the rhythmic figures a toggle steps
 * through, and the comma-separated row texts that describe them. A row text is parsed into an
 * item, items make up a table in one of four variants (with or without single-note rows, old or
 * new order), and the searches and Toggle answer with indices into that table. The tests write the
 * rows they expect as texts and let RowIndex find their place, so they hold no fixed row numbers.
 */
#include "Nvx4.DVGroup.h"

#include "MyUtils.Windows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// The position of a row text in the table (priority compared too); -1 when absent.
int32_t RowIndex(const TNvx4DVGroupItems& ATable, const char* ARowText)
{
    const TrecNvx4DVGroupItem wanted = DVGroupItem_FromRowText(QString::fromLatin1(ARowText));
    for (int32_t i = 0; i < ATable.GetItemsCount_All(); ++i) {
        const TrecNvx4DVGroupItem item = ATable.GetItem(i);
        // The priority must match as well because the two toggle orders give one figure different
        // priorities: sixteenths 3,1 are Prt1 in the new order and Prt2 in the old, so a text
        // finds its row only in a table of the order it was written for.
        if (item.SameWith(wanted) && item.Priority == wanted.Priority)
            return i;
    }
    return -1;
}

TrecNvx4DVGroupItem Parsed(const char* AText)
{
    TrecNvx4DVGroupItem item;
    // EXPECT, not ASSERT, since a fatal GoogleTest assertion cannot stand in a function that
    // returns a value; after a failed parse the caller goes on with the invalid default item.
    EXPECT_TRUE(item.FromString(QString::fromLatin1(AText))) << AText;
    return item;
}

struct TTableFlags {
    bool bSingle;
    bool bOld;
};
constexpr TTableFlags AllFlags[] = {{false, false}, {false, true}, {true, false}, {true, true}};

std::string FlagsName(const TTableFlags& AFlags)
{
    return std::string(AFlags.bSingle ? "single-note rows" : "no single-note rows") +
           (AFlags.bOld ? ", old order" : ", new order");
}

// A table of chosen rows, to see the build's own checks fail.
class TRowsTable : public TNvx4DVGroupItems {
public:
    explicit TRowsTable(std::span<const TNvx4DVGroupRowText> ARows) : TNvx4DVGroupItems(false, false, ARows) {}
};

// Builds a table of ARows and answers the message of the assertion its constructor raises. An
// empty answer means that the build raised none, so the comparison in the calling test fails.
std::string AssertionText(std::span<const TNvx4DVGroupRowText> ARows)
{
    try {
        TRowsTable table(ARows);
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.GetUnitName(), "Nvx4.DVGroup");
        return e.what();
    }
    return {};
}

} // namespace

TEST(DVGroupTable, EveryVariantHasItsRowCountAndNoteCountsAndPassesItsCheck)
{
    for (const TTableFlags& flags : AllFlags) {
        SCOPED_TRACE(FlagsName(flags));
        const TNvx4DVGroupItems table(flags.bSingle, flags.bOld);
        // The single-note flag adds seven rows (231 against 224) and lowers the smallest note
        // count from 2 to 1; the order flag changes neither.
        EXPECT_EQ(table.GetItemsCount_All(), flags.bSingle ? 231 : 224);
        EXPECT_TRUE(table.Check());
        const int32_t minCount = flags.bSingle ? 1 : 2;
        EXPECT_EQ(table.GetMinNoteCount(dvgiuc8th), minCount);
        EXPECT_EQ(table.GetMinNoteCount(dvgiuc4thDot), minCount);
        EXPECT_EQ(table.GetMinNoteCount(dvgiuc4th), minCount);
        EXPECT_EQ(table.GetMaxNoteCount(dvgiuc8th), 6);
        EXPECT_EQ(table.GetMaxNoteCount(dvgiuc4thDot), 6);
        EXPECT_EQ(table.GetMaxNoteCount(dvgiuc4th), 8);
    }
}

// The rows are typed data; these are the rules the toggle cycle relies on.
TEST(DVGroupTable, RowsKeepTheirInvariants)
{
    // The length of each plain duration, as a set. The lookups below compare floats exactly, so a
    // row whose note is only close to a real duration fails.
    const std::set<float> durationValues = [] {
        std::set<float> values;
        for (TNvx4Duration d : DurationArray_GetAll())
            values.insert(Duration_GetDV(d));
        return values;
    }();
    for (const TTableFlags& flags : AllFlags) {
        SCOPED_TRACE(FlagsName(flags));
        const TNvx4DVGroupItems table(flags.bSingle, flags.bOld);
        // The priorities seen so far, keyed by beat unit and note count. Declared inside the loop
        // over the variants, so that each table is judged by itself.
        std::map<std::pair<int, int>, std::set<int>> oftenPriorities;
        for (int32_t i = 0; i < table.GetItemsCount_All(); ++i) {
            const TrecNvx4DVGroupItem item = table.GetItem(i);
            SCOPED_TRACE(i);
            for (int32_t k = 0; k < item.GetNoteCount(); ++k)
                EXPECT_TRUE(durationValues.count(item.GetDV_FromIndex(k))) << "note " << k;
            // Rows of the lowest priority may share it, as they follow in table order. The others
            // are sorted by priority, and two equal ones in a group would leave their order in the
            // cycle open.
            if (!item.PriorityIsLowest()) {
                std::set<int>& priorities = oftenPriorities[std::make_pair(int(item.UCDV), item.GetNoteCount())];
                EXPECT_TRUE(priorities.insert(item.Priority).second) << "priority " << int(item.Priority) << " twice";
            }
        }
        // Each note count from the smallest to the largest needs at least one often row, or the
        // toggle would have nowhere to start. A missing key makes operator[] insert an empty set,
        // which then fails the check.
        for (TNvx4UCDV ucdv : {dvgiuc8th, dvgiuc4th, dvgiuc4thDot})
            for (int32_t n = table.GetMinNoteCount(ucdv); n <= table.GetMaxNoteCount(ucdv); ++n)
                EXPECT_FALSE(oftenPriorities[std::make_pair(int(ucdv), n)].empty())
                    << "beat unit " << int(ucdv) << ", " << n << " notes";
    }
}

TEST(DVGroupTable, SharedTablesAreBuiltOncePerVariant)
{
    for (const TTableFlags& flags : AllFlags) {
        SCOPED_TRACE(FlagsName(flags));
        const auto table = DVGroupItems_GetShared(flags.bSingle, flags.bOld);
        ASSERT_NE(table, nullptr);
        // Compares the pointers, not the contents: a second request for the same flags must answer
        // the very same table.
        EXPECT_EQ(table, DVGroupItems_GetShared(flags.bSingle, flags.bOld));
        EXPECT_EQ(table->GetIncludeSingleNoteItems(), flags.bSingle);
        EXPECT_EQ(table->GetOldToggleOrder(), flags.bOld);
    }
}

TEST(DVGroupTable, BrokenRowsRaiseTheBuildAssertions)
{
    // Two notes are announced but only one length follows, so the row fails while it is parsed,
    // before the table as a whole is checked.
    const TNvx4DVGroupRowText badRow[] = {{"4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1", nullptr, false}};
    EXPECT_EQ(AssertionText(badRow), "TNvx4DVGroupItem.FromString Failed.");
    // The same figure twice, only the priority differs.
    const TNvx4DVGroupRowText twice[] = {{"4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1", nullptr, false},
                                         {"4th,2Notes,1/8,ExtraNo,TupletNo,Prt1,1,1", nullptr, false}};
    EXPECT_EQ(AssertionText(twice), "TNvx4DVGroupItems.Check failed.");
    // With no notes no lengths are needed, so the text itself parses; it is the check of the
    // finished table that refuses the row.
    const TNvx4DVGroupRowText noNotes[] = {{"4th,0Notes,1/8,ExtraNo,TupletNo,Prt0", nullptr, false}};
    EXPECT_EQ(AssertionText(noNotes), "TNvx4DVGroupItems.Check failed.");
}

TEST(DVGroupItem, GetItemOutOfRangeIsTheInvalidDefault)
{
    const auto table = DVGroupItems_GetShared(false, false);
    // The nearest index outside the table on each side: one before the first row and one past the
    // last.
    for (int32_t index : {-1, table->GetItemsCount_All()}) {
        SCOPED_TRACE(index);
        const TrecNvx4DVGroupItem item = table->GetItem(index);
        EXPECT_FALSE(item.IsValid());
        EXPECT_EQ(item.Priority, 10);
        EXPECT_EQ(item.UCDV, dvgiuc4th);
        EXPECT_EQ(item.MinDV, dvgiut16th);
    }
}

TEST(DVGroupItem, FromStringReadsFieldsByKeywordAndChecksTheNoteCount)
{
    // Six leading fields give the beat unit, note count, length unit, extra flag, tuplet flag and
    // priority; then comes one integer per note, its length in that unit. Here 1,1 in units of 1/8
    // are two eighths.
    const TrecNvx4DVGroupItem base = Parsed("4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1");
    EXPECT_EQ(base.Data, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(base.MinDV, dvgiut8th);
    EXPECT_EQ(base.Priority, 0);

    const struct {
        const char* Text;
        bool bOk;
    } cases[] = {
        {"4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1", false},   // one data field for two notes
        {"4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1,1", false},
        {"4th,2Notes,1/8,ExtraNo,TupletNo", false},          // five fields
        {"4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,x", false}, // data not an integer
        {"5th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1", false}, // no beat keyword
        {"4TH, 2notes ,1/8,extrano,TUPLETNO,prt0,1,1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4DVGroupItem item;
        // A value that is neither the default 10 nor the 0 of the good text, so that a parse which
        // leaves the old priority in place is noticed.
        item.Priority = 3;
        EXPECT_EQ(item.FromString(QString::fromLatin1(c.Text)), c.bOk);
        if (c.bOk) {
            EXPECT_TRUE(item.SameWith(base));
            EXPECT_EQ(item.Priority, base.Priority);
        } else {
            EXPECT_FALSE(item.IsValid());
            EXPECT_EQ(item.Priority, 10); // the invalid default, not what it held
        }
    }
    EXPECT_EQ(Parsed("4thDot,2Notes,1/8,ExtraNo,TupletNo,Prt0,2,1").UCDV, dvgiuc4thDot);
    EXPECT_EQ(Parsed("4th,2Notes,1/64,ExtraYes,TupletNo,PPPP,1,1").MinDV, dvgiut64th);
}

TEST(DVGroupItem, LengthsDurationsAndTupletNumbers)
{
    // Lengths count in quarters: 1+1+2+4 = 8 thirty-seconds make one quarter, 1.0, and 2+4+1+1 = 8
    // sixteenths in the next line make a half, 2.0. A figure may thus last longer than its beat
    // unit.
    EXPECT_FLOAT_EQ(Parsed("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,2,4").GetDV_TotalDV(), 1.0f);
    EXPECT_FLOAT_EQ(Parsed("4th,4Notes,1/16,ExtraNo,TupletNo,Prt1,2,4,1,1").GetDV_TotalDV(), 2.0f);
    // Seven sixteenths are 4+2+1, a quarter with two dots.
    EXPECT_EQ(Parsed("4th,2Notes,1/16,ExtraNo,TupletNo,PPPP,7,1").ToDurationArray(),
              (TNvx4DurationArray{sd4thDotDot, sd16th}));
    // Eight eighths in a single note, a whole note. An index outside its notes, on either side,
    // answers a quarter (1.0) instead of failing.
    const TrecNvx4DVGroupItem whole = Parsed("4th,1Notes,1/8,ExtraNo,TupletNo,Prt3,8");
    EXPECT_EQ(whole.ToDurationArray(), TNvx4DurationArray{sd1th});
    EXPECT_FLOAT_EQ(whole.GetDV_FromIndex(1), 1.0f); // past the last note
    EXPECT_EQ(whole.GetDuration_FromIndex(-1), sd4th);

    // In the tuplet rows here the number is the sum of the lengths: 2,1 gives 3 though there are
    // only two notes. The last row adds up to 4 but is no tuplet, so it gives 0.
    const struct {
        const char* Text;
        int32_t TupletNumber;
    } tuplets[] = {
        {"4th,2Notes,1/8,ExtraYes,TupletYes,PPPP,2,1", 3},
        {"4th,5Notes,1/16,ExtraYes,TupletYes,PPPP,1,1,1,1,1", 5},
        {"8th,2Notes,1/8,ExtraYes,TupletYes,PPPP,1,1", 2},
        {"4th,3Notes,1/8,ExtraYes,TupletNo,PPPP,2,1,1", 0},
    };
    for (const auto& t : tuplets) {
        SCOPED_TRACE(t.Text);
        EXPECT_EQ(Parsed(t.Text).GetTupletNumber(), t.TupletNumber);
    }
    for (const TTableFlags& flags : AllFlags) {
        const auto table = DVGroupItems_GetShared(flags.bSingle, flags.bOld);
        for (int32_t i = 0; i < table->GetItemsCount_All(); ++i) {
            if (!table->GetItem(i).bTuplet) {
                EXPECT_EQ(table->GetItem(i).GetTupletNumber(), 0) << i;
            }
        }
    }
}

TEST(DVGroupTable, IndexOfFindsTheFirstRowAndSkipsExtraRowsWhenAsked)
{
    const auto table = DVGroupItems_GetShared(false, false);
    // Two rows have these durations, the plain one and the triplet. IndexOf answers the earlier;
    // both are extra rows, so IndexOf_NoExtra finds none.
    const TNvx4DurationArray threeEighths{sd8th, sd8th, sd8th};
    const int32_t found = table->IndexOf(dvgiuc4th, threeEighths);
    EXPECT_EQ(found, RowIndex(*table, "4th,3Notes,1/8,ExtraYes,TupletNo,PPPP,1,1,1"));
    // Also proves that the triplet row exists: were it absent, RowIndex would answer -1 and no
    // found index could be less.
    EXPECT_LT(found, RowIndex(*table, "4th,3Notes,1/8,ExtraYes,TupletYes,PPPP,1,1,1"));
    EXPECT_EQ(table->IndexOf_NoExtra(dvgiuc4th, threeEighths), -1);

    const TNvx4DurationArray twoSixteenths{sd16th, sd16th};
    EXPECT_EQ(table->IndexOf(dvgiuc8th, twoSixteenths), RowIndex(*table, "8th,2Notes,1/16,ExtraNo,TupletNo,Prt0,1,1"));
    EXPECT_EQ(table->IndexOf(dvgiuc4th, {sd4th, sd4th}), -1);

    // The durations given last note first.
    const int32_t dottedFirst = RowIndex(*table, "4th,2Notes,1/16,ExtraNo,TupletNo,Prt1,3,1");
    EXPECT_EQ(table->IndexOf_NoExtra(dvgiuc4th, {sd8thDot, sd16th}), dottedFirst);
    EXPECT_EQ(table->IndexOf_Invert_NoExtra(dvgiuc4th, {sd16th, sd8thDot}), dottedFirst);
}

TEST(DVGroupTable, FindItemsListsOftenRowsByPriorityThenTheRest)
{
    // The orders differ in where the figures of two quarters stand. Lengths 3,1 in sixteenths fill
    // one quarter, in eighths two; the new order puts the short form first and the old order the
    // long one, and for 1,3 it is the other way round.
    const struct {
        bool bOld;
        std::vector<const char*> OftenRows;
    } cases[] = {
        {false,
         {"4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1", "4th,2Notes,1/16,ExtraNo,TupletNo,Prt1,3,1",
          "4th,2Notes,1/8,ExtraNo,TupletNo,Prt2,3,1", "4th,2Notes,1/8,ExtraNo,TupletNo,Prt3,1,3",
          "4th,2Notes,1/16,ExtraNo,TupletNo,Prt4,1,3"}},
        {true,
         {"4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1", "4th,2Notes,1/8,ExtraNo,TupletNo,Prt1,3,1",
          "4th,2Notes,1/16,ExtraNo,TupletNo,Prt2,3,1", "4th,2Notes,1/16,ExtraNo,TupletNo,Prt3,1,3",
          "4th,2Notes,1/8,ExtraNo,TupletNo,Prt4,1,3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bOld ? "old order" : "new order");
        const auto table = DVGroupItems_GetShared(false, c.bOld);
        // Starts at -1, a count FindItems cannot mean, to show that it is really set, also to 0
        // when nothing is found.
        int32_t oftenCount = -1;
        const std::vector<int32_t> items = table->FindItems(dvgiuc4th, 2, oftenCount);
        ASSERT_EQ(oftenCount, 5);
        for (size_t k = 0; k < c.OftenRows.size(); ++k)
            EXPECT_EQ(items[k], RowIndex(*table, c.OftenRows[k])) << k;
        // The rest in table order: the two lowest rows, then the extra ones.
        ASSERT_EQ(items.size(), 13u);
        EXPECT_EQ(items[5], RowIndex(*table, "4th,2Notes,1/16,ExtraNo,TupletNo,PPPP,7,1"));
        EXPECT_TRUE(std::is_sorted(items.begin() + 5, items.end()));
        EXPECT_EQ(table->GetDefaultItemIndexWhenToggle(dvgiuc4th, 2), items.front());
    }
    const auto table = DVGroupItems_GetShared(false, false);
    int32_t oftenCount = -1;
    // Nine notes are one more than the largest count of a quarter beat, 8, so there are no rows
    // and no default to start from.
    EXPECT_TRUE(table->FindItems(dvgiuc4th, 9, oftenCount).empty());
    EXPECT_EQ(oftenCount, 0);
    EXPECT_EQ(table->GetDefaultItemIndexWhenToggle(dvgiuc4th, 9), -1);
}

TEST(DVGroupTable, ThreeNoteQuarterBeatOrderDependsOnTheToggleOrder)
{
    for (bool bOld : {false, true}) {
        SCOPED_TRACE(bOld ? "old order" : "new order");
        const auto table = DVGroupItems_GetShared(false, bOld);
        int32_t oftenCount = 0;
        const std::vector<int32_t> items = table->FindItems(dvgiuc4th, 3, oftenCount);
        ASSERT_EQ(oftenCount, 6);
        // Compares the durations rather than row indices, so only the sequence of figures counts,
        // not where they stand in the table.
        std::vector<TNvx4DurationArray> durations;
        for (int32_t k = 0; k < oftenCount; ++k)
            durations.push_back(table->GetItem(items[k]).ToDurationArray());
        const TNvx4DurationArray a{sd8th, sd16th, sd16th}, b{sd16th, sd16th, sd8th}, c{sd8th, sd4th, sd8th},
            sixFirst{sd4thDot, sd16th, sd16th}, middle{sd16th, sd8th, sd16th}, sixLast{sd16th, sd16th, sd4thDot};
        // The orders differ only in the fourth and fifth figure, which change places: the old one
        // has the figure within one quarter (16th, 8th, 16th) before the one lasting two (dotted
        // quarter and two 16ths).
        const std::vector<TNvx4DurationArray> expected =
            bOld ? std::vector{a, b, c, middle, sixFirst, sixLast} : std::vector{a, b, c, sixFirst, middle, sixLast};
        EXPECT_EQ(durations, expected);
    }
}

TEST(DVGroupTable, ToggleCyclesThroughTheFiguresOfANoteCount)
{
    const TNvx4DurationArray twoEighths{sd8th, sd8th};
    for (bool bOld : {false, true}) {
        SCOPED_TRACE(bOld ? "old order" : "new order");
        const auto table = DVGroupItems_GetShared(false, bOld);
        const int32_t prt0 = RowIndex(*table, "4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1");
        const int32_t prt1 = RowIndex(*table, bOld ? "4th,2Notes,1/8,ExtraNo,TupletNo,Prt1,3,1"
                                                   : "4th,2Notes,1/16,ExtraNo,TupletNo,Prt1,3,1");
        int32_t oldIndex = 0, newIndex = 0;
        EXPECT_TRUE(table->Toggle(dvgiuc4th, twoEighths, true, true, oldIndex, newIndex));
        EXPECT_EQ(oldIndex, prt0);
        EXPECT_EQ(newIndex, prt1);

        // Five presses go round the five often rows.
        TNvx4DurationArray current = twoEighths;
        // Only the durations go from one press to the next, so each press has to find its row
        // again. As the first press moves to another row and five is prime, a shorter loop could
        // not be back at the start after exactly five.
        for (int press = 0; press < 5; ++press) {
            ASSERT_TRUE(table->Toggle(dvgiuc4th, current, true, true, oldIndex, newIndex));
            current = table->GetItem(newIndex).ToDurationArray();
        }
        EXPECT_EQ(current, twoEighths);
    }
}

TEST(DVGroupTable, ToggleStartsOrRefusesForRunsOutsideTheCycle)
{
    const auto table = DVGroupItems_GetShared(false, false);
    const int32_t prt0 = RowIndex(*table, "4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1");
    const int32_t special = RowIndex(*table, "4th,2Notes,1/8,ExtraYes,TupletYes,PPPP,2,1");
    // An old index of -1 means the durations match no row. Two quarters still start the cycle at
    // the first row, while an eighth and a quarter do so only when forced. Counts without rows
    // (one note in this table, or nine) are refused even then, with both indices -1.
    const struct {
        const char* Name;
        TNvx4DurationArray Durations;
        bool bOftenOnly;
        bool bForce;
        bool bResult;
        int32_t OldIndex;
        int32_t NewIndex;
    } cases[] = {
        {"two quarters start the cycle", {sd4th, sd4th}, true, false, true, -1, prt0},
        {"an eighth and a quarter, not forced", {sd8th, sd4th}, true, false, false, -1, -1},
        {"an eighth and a quarter, forced", {sd8th, sd4th}, true, true, true, -1, prt0},
        {"the special triplet, all rows", {sd4th, sd8th}, false, false, true, special, prt0},
        {"the special triplet, often rows", {sd4th, sd8th}, true, false, true, special, prt0},
        {"one note", {sd8th}, true, true, false, -1, -1},
        {"nine notes", TNvx4DurationArray(9, sd32th), true, true, false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both start at 7, a value no case expects, so that a refused toggle must be seen to write
        // -1.
        int32_t oldIndex = 7, newIndex = 7;
        EXPECT_EQ(table->Toggle(dvgiuc4th, c.Durations, c.bOftenOnly, c.bForce, oldIndex, newIndex), c.bResult);
        EXPECT_EQ(oldIndex, c.OldIndex);
        EXPECT_EQ(newIndex, c.NewIndex);
    }
}
