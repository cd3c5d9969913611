#pragma once
// TQkRange: the one index-range value of the system (text characters, symbol
// indexes, lines, measures, pages). End index = StartIndex + Length - 1 and is
// never stored; (-1, 0) means "no range".

#include <algorithm>
#include <cstdint>
#include <vector>

struct TQkRange {
    int32_t StartIndex = -1;
    int32_t Length = 0;

    static TQkRange Create(int32_t AStartIndex, int32_t ALength) { return {AStartIndex, ALength}; }
    static TQkRange Create2(int32_t AStartIndex, int32_t AEndIndex)
    {
        return {AStartIndex, AEndIndex - AStartIndex + 1};
    }
    static TQkRange Invalid() { return {-1, 0}; }
    // From AFirst to ALast, both found (not -1) and in order; invalid otherwise.
    static TQkRange Create2_IfFound(int32_t AFirst, int32_t ALast)
    {
        return AFirst < 0 || ALast < AFirst ? Invalid() : Create2(AFirst, ALast);
    }

    void Initialize(int32_t AStartIndex, int32_t ALength)
    {
        StartIndex = AStartIndex;
        Length = ALength;
    }
    void Initialize2(int32_t AStartIndex, int32_t AEndIndex)
    {
        StartIndex = AStartIndex;
        Length = AEndIndex - AStartIndex + 1;
    }
    void Initialize2_Any(int32_t AIndex1, int32_t AIndex2);
    void SetEndIndex(int32_t AEndIndex) { Length = AEndIndex - StartIndex + 1; }
    void SetToInvalid() { *this = Invalid(); }
    void SetToDefault() { *this = Invalid(); }
    // The start moves by the first offset, the end by the second.
    void Inflate(int32_t Offset_StartIndex, int32_t Offset_EndIndex)
    {
        StartIndex += Offset_StartIndex;
        Length += Offset_EndIndex - Offset_StartIndex;
    }

    int32_t GetEndIndex() const { return StartIndex + Length - 1; }

    bool IsValid() const { return StartIndex >= 0 && Length >= 0; }
    bool IsEmpty() const { return StartIndex >= 0 && Length == 0; }
    bool IsNonEmpty() const { return StartIndex >= 0 && Length > 0; }
    bool IsInvalidOrEmpty() const { return StartIndex < 0 || Length <= 0; }

    bool Include(int32_t AIndex) const { return StartIndex <= AIndex && AIndex < StartIndex + Length; }
    bool Include(const TQkRange& ARange) const
    {
        return Include(ARange.StartIndex) && Include(ARange.GetEndIndex());
    }

    bool operator==(const TQkRange& o) const { return StartIndex == o.StartIndex && Length == o.Length; }
    bool operator!=(const TQkRange& o) const { return !(*this == o); }

    static TQkRange Intersect(const TQkRange& R1, const TQkRange& R2);
    bool IntersectsWith(const TQkRange& R) const { return Intersect(*this, R).IsNonEmpty(); }
    static bool IsRealIntersect(const TQkRange& R1, const TQkRange& R2);
    static TQkRange Merge(const TQkRange& R1, const TQkRange& R2);
    void MyMerge(const TQkRange& R);
    // R1 minus R2. true when they overlap; then R_Left and R_Right are the parts
    // of R1 before and after the overlap (either may have Length 0).
    static bool Exclude(const TQkRange& R1, const TQkRange& R2, TQkRange& R_Left, TQkRange& R_Right);
};

// Position of the first element equal to AValue, -1 when absent.
template <typename T>
int32_t DynArray_IndexOf(const std::vector<T>& AArray, const T& AValue)
{
    const auto it = std::find(AArray.begin(), AArray.end(), AValue);
    return it == AArray.end() ? -1 : static_cast<int32_t>(it - AArray.begin());
}
int32_t IntegerArray_IndexOf(const std::vector<int32_t>& AArray, int32_t AValue);
