/*
 * Checks an integer range stored as a start index and a length, whose end index is inclusive:
 * start + length - 1. Length 0 is valid and keeps its position, while a negative length is invalid
 * but does not count as empty. The set operations build on these rules, so empty operands get
 * special answers.
 */
#include "MyUtils.Range.h"

#include <gtest/gtest.h>

namespace {

// Takes a start and a length, whereas Create2 takes a start and an end.
TQkRange R(int s, int l) { return TQkRange::Create(s, l); }

TEST(RangeTest, PredicatesClassifyEmptyInvalidAndNegativeLength)
{
    // The length is 4 - 5 + 1 = 0.
    const TQkRange empty = TQkRange::Create2(5, 4);
    EXPECT_EQ(empty, R(5, 0));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.IsValid());
    EXPECT_FALSE(empty.IsNonEmpty());
    EXPECT_TRUE(empty.IsInvalidOrEmpty());
    EXPECT_EQ(empty.GetEndIndex(), 4);

    const TQkRange negative = R(10, -5);
    EXPECT_FALSE(negative.IsValid());
    EXPECT_FALSE(negative.IsEmpty());
    EXPECT_FALSE(negative.IsNonEmpty());
    EXPECT_TRUE(negative.IsInvalidOrEmpty());

    TQkRange r = R(3, 3);
    r.SetToDefault();
    EXPECT_EQ(r, TQkRange::Invalid());
    EXPECT_EQ(TQkRange(), R(-1, 0));
}

TEST(RangeTest, SettersAndInflate)
{
    TQkRange r;
    // The bounds may come in either order: 9 and 4 become 4 to 9, length 6.
    r.Initialize2_Any(9, 4);
    EXPECT_EQ(r, R(4, 6));
    // The start stays and the length becomes 5 - 4 + 1 = 2.
    r.SetEndIndex(5);
    EXPECT_EQ(r, R(4, 2));
    r.Inflate(-1, 3); // start moves by -1, end by +3
    EXPECT_EQ(r, R(3, 6));
    EXPECT_EQ(r.GetEndIndex(), 8);
}

TEST(RangeTest, IncludeIndexAndRange)
{
    for (int i = -1; i < 8; ++i)
        EXPECT_FALSE(R(3, 0).Include(i)) << i;
    EXPECT_FALSE(R(3, 2).Include(2));
    EXPECT_TRUE(R(3, 2).Include(3));
    EXPECT_TRUE(R(3, 2).Include(4));
    EXPECT_FALSE(R(3, 2).Include(5));
    // an empty range at p needs both p and p - 1 inside
    EXPECT_TRUE(R(0, 5).Include(R(3, 0)));
    // Position 0 fails because -1 lies outside, and position 5 because 5 itself does.
    EXPECT_FALSE(R(0, 5).Include(R(0, 0)));
    EXPECT_FALSE(R(0, 5).Include(R(5, 0)));
    EXPECT_TRUE(R(0, 5).Include(R(1, 4)));
    EXPECT_FALSE(R(0, 5).Include(R(1, 5)));
}

struct RangePairCase {
    TQkRange R1, R2;
    // Runs from the greater start to the smaller end, so disjoint ranges can give a negative
    // length: (0, 5) and (10, 3) give 4 - 10 + 1 = -5.
    TQkRange Intersect;
    bool bIntersectsWith;
    // In the table this is true where the ranges share at least two indices and neither contains
    // the other.
    bool bRealIntersect;
};

TEST(RangeTest, IntersectAndRealIntersectTable)
{
    const RangePairCase cases[] = {
        {R(0, 5), R(10, 3), R(10, -5), false, false},
        {R(0, 5), R(4, 3), R(4, 1), true, false},   // share one index at R1's end
        {R(0, 5), R(3, 3), R(3, 2), true, true},
        {R(3, 3), R(0, 5), R(3, 2), true, true},
        {R(0, 5), R(1, 2), R(1, 2), true, false},   // nested
        {R(0, 5), R(4, 1), R(4, 1), true, false},   // same end
        {R(0, 5), R(5, 3), R(5, 0), false, false},  // touching
        {R(0, 5), R(0, 5), R(0, 5), true, false},   // equal
        {R(0, 0), R(0, 5), R(-1, 0), false, false}, // empty operand
        {R(-1, 0), R(0, 5), R(-1, 0), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.R1.StartIndex << "," << c.R1.Length << " / " << c.R2.StartIndex
                                        << "," << c.R2.Length);
        EXPECT_EQ(TQkRange::Intersect(c.R1, c.R2), c.Intersect);
        EXPECT_EQ(c.R1.IntersectsWith(c.R2), c.bIntersectsWith);
        EXPECT_EQ(TQkRange::IsRealIntersect(c.R1, c.R2), c.bRealIntersect);
    }
}

TEST(RangeTest, MergeIgnoresEmptyAndInvalidOperands)
{
    EXPECT_EQ(TQkRange::Merge(R(-1, 0), R(-1, 0)), R(-1, 0));
    // The empty range's position is ignored, so the result does not stretch down to 2.
    EXPECT_EQ(TQkRange::Merge(R(2, 0), R(7, 3)), R(7, 3));
    EXPECT_EQ(TQkRange::Merge(R(7, 3), R(2, 0)), R(7, 3));
    EXPECT_EQ(TQkRange::Merge(R(-1, 0), R(-5, 7)), R(-5, 7)); // R2 as it is
    // The gap is filled: 2 to 9, length 8.
    EXPECT_EQ(TQkRange::Merge(R(2, 2), R(7, 3)), R(2, 8));

    TQkRange r = R(-1, 0);
    r.MyMerge(R(4, 2));
    EXPECT_EQ(r, R(4, 2));
    r.MyMerge(R(9, 0));
    EXPECT_EQ(r, R(4, 2));
    r.MyMerge(R(1, 1));
    EXPECT_EQ(r, R(1, 5));
}

TEST(RangeTest, Exclude)
{
    TQkRange left, right;
    // Left and right receive what remains before and after the excluded range. Here both are empty
    // but keep their edge positions.
    EXPECT_TRUE(TQkRange::Exclude(R(0, 10), R(0, 10), left, right));
    EXPECT_EQ(left, R(0, 0));
    EXPECT_EQ(right, R(10, 0));

    // Without an overlap the whole range goes to left and right becomes (-1, 0).
    EXPECT_FALSE(TQkRange::Exclude(R(0, 10), R(20, 5), left, right));
    EXPECT_EQ(left, R(0, 10));
    EXPECT_EQ(right, R(-1, 0));

    // Removing 3 and 4 from 0 to 9 leaves 0 to 2 and 5 to 9.
    EXPECT_TRUE(TQkRange::Exclude(R(0, 10), R(3, 2), left, right));
    EXPECT_EQ(left, R(0, 3));
    EXPECT_EQ(right, R(5, 5));

    EXPECT_FALSE(TQkRange::Exclude(R(0, 0), R(0, 2), left, right));
    EXPECT_EQ(left, R(-1, 0));
}

TEST(RangeTest, IntegerArrayIndexOf)
{
    EXPECT_EQ(IntegerArray_IndexOf({}, 3), -1);
    EXPECT_EQ(IntegerArray_IndexOf({1, 3, 5, 3}, 3), 1);
    EXPECT_EQ(IntegerArray_IndexOf({1, 3}, 4), -1);
}

} // namespace
