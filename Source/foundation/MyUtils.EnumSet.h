#pragma once
// A set of the values of an enumeration, one bit each in declared order, as
// a Pascal set of a small enumeration is: the MIDI event kinds, the events a
// playback notification waits for. TBits must have a bit for every value.

#include <initializer_list>
#include <type_traits>

template <typename TEnum, typename TBits>
struct TEnumSet {
    static_assert(std::is_unsigned_v<TBits>);

    TBits Bits = 0;

    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<TEnum> AItems)
    {
        for (TEnum item : AItems)
            Include(item);
    }
    // The set whose bits are ABits (each bit a value, as Bits holds them).
    static constexpr TEnumSet FromBits(TBits ABits)
    {
        TEnumSet result;
        result.Bits = ABits;
        return result;
    }
    constexpr bool Contains(TEnum AItem) const { return (Bits & Bit(AItem)) != 0; }
    constexpr void Include(TEnum AItem) { Bits = static_cast<TBits>(Bits | Bit(AItem)); }
    constexpr bool IsEmpty() const { return Bits == 0; }
    // The values in both sets.
    constexpr TEnumSet operator&(TEnumSet AOther) const
    {
        TEnumSet result;
        result.Bits = static_cast<TBits>(Bits & AOther.Bits);
        return result;
    }
    bool operator==(const TEnumSet&) const = default;

private:
    static constexpr TBits Bit(TEnum AItem) { return static_cast<TBits>(TBits{1} << static_cast<unsigned>(AItem)); }
};
