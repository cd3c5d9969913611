#pragma once
// Asking early for the parts of symbols that a walk over all basic symbols
// reads. TNvx4Symbol lays out its members for these walks: the fields the
// layout reads first, its layout facts after them, then the members owning
// heap blocks; a kind's record follows the base. A symbol spans 11 to 15
// cache lines and a walk reads 1 to 9 of them: it asks for the symbol
// PrefetchDistance steps ahead, and only for the parts it reads.

#include "MyUtils.Prefetch.h"
#include "Nvx4.Symbol.Common.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

// The parts of a symbol a walk reads (combined with |).
enum TNvx4SymbolParts : uint8_t {
    // The vtable pointer (the kind), position, coefficient, styles, flags
    // and own bounds cache.
    sptHead = 1,
    // DV, arc passes, own and total bounds, the attach symbols' bounds.
    sptLayoutFacts = 2,
    // The attach index lists.
    sptAttachLists = 4,
    // The MIDI notes and key.
    sptPlayFacts = 16,
    // The start of the kind's record: of a note what the spacing and the
    // MIDI notes read (control options, main note, grace notes, chord size).
    sptRecordHead = 8
};

// How much of a record sptRecordHead asks for: a note record's fields up to
// its chord's pitch count.
inline constexpr std::size_t SymbolRecordHeadBytes = 176;

// Where AMember of ASymbol lies, in bytes from the symbol's start.
inline std::size_t Symbol_OffsetOf(const TNvx4Symbol* ASymbol, const void* AMember)
{
    return static_cast<std::size_t>(static_cast<const std::byte*>(AMember) -
                                    reinterpret_cast<const std::byte*>(ASymbol));
}

// Asks for the parts of ASymbol (nothing for nullptr), neighbouring parts
// as one range. Only addresses are computed: nothing of the symbol is read.
inline void Symbol_Prefetch(const TNvx4Symbol* ASymbol, uint8_t AParts)
{
    if (!ASymbol)
        return;
    const auto at = [ASymbol](const void* AMember) { return Symbol_OffsetOf(ASymbol, AMember); };
    const TrecNvx4SymbolCalcInfo& info = ASymbol->CalcInfo;
    // The parts before the record, in address order, and where each begins.
    constexpr uint8_t Order[] = {sptHead, sptLayoutFacts, sptAttachLists, sptPlayFacts};
    const std::size_t bounds[] = {0, at(&info), at(&info.AttachmentsInfo.AttachIndexArray), at(&info.MidiNotes),
                                  at(&info.Key) + sizeof(info.Key)};
    std::size_t from = 0;
    std::size_t to = 0;
    for (std::size_t k = 0; k < std::size(Order); ++k) {
        if (!(AParts & Order[k]))
            continue;
        if (to != bounds[k]) {
            if (to > from)
                Memory_Prefetch(ASymbol, from, to - from);
            from = bounds[k];
        }
        to = bounds[k + 1];
    }
    if (to > from)
        Memory_Prefetch(ASymbol, from, to - from);
    if (AParts & sptRecordHead)
        Memory_Prefetch(ASymbol, sizeof(TNvx4Symbol), SymbolRecordHeadBytes);
}

// Asks for what destroying ASymbol reads (nothing for nullptr): its vtable
// pointer, and the members owning memory. Those lie from the written marks
// to the end of the kind's record, which ends ABytes from the symbol's start
// at most; the fields before are left out (more than half of a note). The
// attach lists and MIDI notes among them are short arrays that are read
// only while some array of their kind holds a heap block, which is rare.
inline void Symbol_PrefetchOwners(const TNvx4Symbol* ASymbol, std::size_t ABytes)
{
    if (!ASymbol)
        return;
    const std::size_t owners = Symbol_OffsetOf(ASymbol, &ASymbol->ABCAttachmentsInfo);
    Memory_Prefetch(ASymbol, 0, sizeof(void*));
    if (ABytes > owners)
        Memory_Prefetch(ASymbol, owners, ABytes - owners);
}

// In a walk over ASymbols (smart or plain pointers) at AIndex, asks for the
// parts of the symbol PrefetchDistance steps ahead.
template <class TPointers>
inline void Symbol_PrefetchAhead(const TPointers& ASymbols, std::size_t AIndex, uint8_t AParts)
{
    Symbol_Prefetch(Memory_ItemAhead(ASymbols, AIndex), AParts);
}
