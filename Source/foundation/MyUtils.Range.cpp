/*
 * Computes the intersection, union and difference of index ranges. Ends are inclusive, and invalid
 * or empty operands are sorted out before any end index is used.
 */
#include "MyUtils.Range.h"

#include <algorithm>

void TQkRange::Initialize2_Any(int32_t AIndex1, int32_t AIndex2)
{
    Initialize2(std::min(AIndex1, AIndex2), std::max(AIndex1, AIndex2));
}

TQkRange TQkRange::Intersect(const TQkRange& R1, const TQkRange& R2)
{
    TQkRange r = Invalid();
    if (!R1.IsNonEmpty() || !R2.IsNonEmpty())
        return r;
    // Ranges that do not meet give a Length of 0 or less: 2..4 and 7..9 give start 7, end 4,
    // Length -2. Callers therefore test the result with IsNonEmpty or IsInvalidOrEmpty.
    r.Initialize2(std::max(R1.StartIndex, R2.StartIndex), std::min(R1.GetEndIndex(), R2.GetEndIndex()));
    return r;
}

bool TQkRange::IsRealIntersect(const TQkRange& R1, const TQkRange& R2)
{
    if (R1.IsInvalidOrEmpty() || R2.IsInvalidOrEmpty())
        return false;
    const int32_t s1 = R1.StartIndex, e1 = R1.GetEndIndex();
    const int32_t s2 = R2.StartIndex, e2 = R2.GetEndIndex();
    // True for a partial overlap such as 0..5 with 3..8; false when one range contains the other
    // or they share just an end index.
    return (s2 < s1 && s1 < e2 && e2 < e1) || (s1 < s2 && s2 < e1 && e1 < e2);
}

TQkRange TQkRange::Merge(const TQkRange& R1, const TQkRange& R2)
{
    if (R1.IsInvalidOrEmpty())
        return R2;
    if (R2.IsInvalidOrEmpty())
        return R1;
    // A gap between the two is covered as well: 0..2 and 6..8 give 0..8.
    return Create2(std::min(R1.StartIndex, R2.StartIndex), std::max(R1.GetEndIndex(), R2.GetEndIndex()));
}

void TQkRange::MyMerge(const TQkRange& R)
{
    if (R.IsInvalidOrEmpty())
        return;
    *this = Merge(*this, R);
}

bool TQkRange::Exclude(const TQkRange& R1, const TQkRange& R2, TQkRange& R_Left, TQkRange& R_Right)
{
    R_Left.SetToInvalid();
    R_Right.SetToInvalid();
    if (!R1.IsNonEmpty() || !R2.IsNonEmpty())
        return false;
    const TQkRange i = Intersect(R1, R2);
    if (i.IsInvalidOrEmpty()) {
        R_Left = R1;
        return false;
    }
    // Taking 3..5 out of 0..9 leaves 0..2 on the left and 6..9 on the right.
    R_Left.Initialize2(R1.StartIndex, i.StartIndex - 1);
    R_Right.Initialize2(i.GetEndIndex() + 1, R1.GetEndIndex());
    return true;
}

int32_t IntegerArray_IndexOf(const std::vector<int32_t>& AArray, int32_t AValue)
{
    return DynArray_IndexOf(AArray, AValue);
}
