#pragma once
// A short array of plain values kept inside its owner. The model holds one
// per symbol for arrays that have a few entries (the MIDI notes of a chord,
// the attach indexes of one kind):
// up to InlineCount values live in the array itself, in the room a
// std::vector would take, and only a longer array takes a heap block.
// Any count works; equality and iteration are those of a vector.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <type_traits>

template <typename T, uint32_t InlineCount>
class TNvx4InlineArray {
    static_assert(std::is_trivially_copyable_v<T>, "values are copied as plain bytes");
    static_assert(InlineCount > 0, "at least one value is kept inline");

public:
    using value_type = T;
    using size_type = size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    // Written out, not defaulted: values with initialisers of their own
    // (which make their default constructor non-trivial) would else delete
    // it. The inline room is left as it is until values are stored.
    TNvx4InlineArray() noexcept {}
    TNvx4InlineArray(std::initializer_list<T> AValues) { Append(AValues.begin(), AValues.end()); }
    explicit TNvx4InlineArray(std::span<const T> AValues) { Append(AValues.data(), AValues.data() + AValues.size()); }
    TNvx4InlineArray(const TNvx4InlineArray& AOther) { Append(AOther.begin(), AOther.end()); }
    TNvx4InlineArray(TNvx4InlineArray&& AOther) noexcept { TakeFrom(AOther); }
    TNvx4InlineArray& operator=(const TNvx4InlineArray& AOther)
    {
        if (this != &AOther) {
            clear();
            Append(AOther.begin(), AOther.end());
        }
        return *this;
    }
    TNvx4InlineArray& operator=(TNvx4InlineArray&& AOther) noexcept
    {
        if (this != &AOther) {
            ReleaseHeap();
            TakeFrom(AOther);
        }
        return *this;
    }
    // Reads nothing of the array while no array of its kind holds a heap
    // block (the common case): freeing a large model destroys a few of
    // these in every symbol, on cache lines that would else be fetched
    // from memory only to find nothing to free.
    ~TNvx4InlineArray()
    {
        if (HeapBlocks().load(std::memory_order_relaxed) != 0)
            ReleaseHeap();
    }

    T* begin() { return data(); }
    T* end() { return data() + FSize; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + FSize; }
    T* data() { return OnHeap() ? FHeap : FInline; }
    const T* data() const { return OnHeap() ? FHeap : FInline; }
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    // The values stored without a new heap block.
    size_t capacity() const { return FCapacity; }
    // Whether the values outgrew the array and live in a heap block.
    bool HoldsHeapBlock() const { return OnHeap(); }
    T& operator[](size_t AIndex) { return data()[AIndex]; }
    const T& operator[](size_t AIndex) const { return data()[AIndex]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[FSize - 1]; }
    const T& back() const { return data()[FSize - 1]; }

    void push_back(const T& AValue)
    {
        if (FSize == FCapacity)
            Grow(FCapacity > MaxCapacity / 2 ? MaxCapacity : FCapacity * 2);
        data()[FSize++] = AValue;
    }
    void reserve(size_t ACount)
    {
        if (ACount > FCapacity)
            Grow(ACount);
    }
    // Empty; a heap block stays for the next values.
    void clear() { FSize = 0; }

    friend bool operator==(const TNvx4InlineArray& A, const TNvx4InlineArray& B)
    {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }
    // The same values as a plain list (a std::vector, an array).
    friend bool operator==(const TNvx4InlineArray& A, std::span<const T> B)
    {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }

private:
    bool OnHeap() const { return FCapacity > InlineCount; }
    void Append(const T* AFirst, const T* ALast)
    {
        reserve(FSize + static_cast<size_t>(ALast - AFirst));
        for (; AFirst != ALast; ++AFirst)
            data()[FSize++] = *AFirst;
    }
    // The heap blocks that arrays of this kind hold, in all threads.
    static std::atomic<size_t>& HeapBlocks()
    {
        static std::atomic<size_t> count{0};
        return count;
    }
    static constexpr size_t MaxCapacity = UINT32_MAX;
    // A capacity the count cannot wrap: past the largest, the array is full.
    void Grow(size_t ACapacity)
    {
        if (ACapacity <= FCapacity || ACapacity > MaxCapacity)
            throw std::length_error("TNvx4InlineArray is full");
        T* grown = new T[ACapacity];
        std::copy(begin(), end(), grown);
        ReleaseHeap();
        FHeap = grown;
        FCapacity = static_cast<uint32_t>(ACapacity);
        HeapBlocks().fetch_add(1, std::memory_order_relaxed);
    }
    void ReleaseHeap()
    {
        if (OnHeap()) {
            delete[] FHeap;
            HeapBlocks().fetch_sub(1, std::memory_order_relaxed);
        }
        FCapacity = InlineCount;
    }
    // Into an array without a heap block: the other's values or its block;
    // the other is left empty.
    void TakeFrom(TNvx4InlineArray& AOther)
    {
        FSize = AOther.FSize;
        FCapacity = AOther.FCapacity;
        if (AOther.OnHeap())
            FHeap = AOther.FHeap;
        else
            std::copy(AOther.FInline, AOther.FInline + AOther.FSize, FInline);
        AOther.FSize = 0;
        AOther.FCapacity = InlineCount;
    }

    uint32_t FSize = 0;
    uint32_t FCapacity = InlineCount;
    union {
        T FInline[InlineCount];
        T* FHeap;
    };
};
