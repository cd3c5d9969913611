#pragma once
// Asking early for the parts of symbols that a walk over all basic symbols
// reads. TNvx4Symbol lays out its members for these walks: the fields the
// layout reads first, its layout facts at the end of the base; a basic
// symbol's attach bounds, attach lists, MIDI notes and written marks follow,
// then the kind's record. A basic symbol spans 11 to 15 cache lines and a
// walk reads 1 to 9 of them: it asks for the symbol PrefetchDistance steps
// ahead, and only for the parts it reads.

#include "MyUtils.Prefetch.h"
#include "Nvx4.Symbol.Common.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

// The parts of a basic symbol a walk reads (combined with |).
enum TNvx4SymbolParts : uint16_t {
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
    sptRecordHead = 8,
    // Only the record's control options (those of a note, which opens its
    // record with them): what a planner that rewrites them reads.
    sptControlOptions = 32,
    // Where the symbol's text lies (its buffer index and text info): what a
    // planner that writes into the text reads.
    sptTextPlace = 64,
    // Only the DV facts and the arc passes, one cache line: what the pass
    // that places each symbol in its measure writes.
    sptDurationFacts = 128,
    // Only the lyrics' layout bounds and attach list, one cache line: what
    // the walks that space and move lyric notes read beside the head.
    sptLyricFacts = 256
};

// How much of a record sptRecordHead asks for: a note record's fields up to
// its chord's pitch count.
inline constexpr std::size_t SymbolRecordHeadBytes = 176;
// How much of a record sptControlOptions asks for.
inline constexpr std::size_t SymbolControlOptionsBytes = sizeof(TrecNvx4SymbolControlOptions);

// Where AMember of ASymbol lies, in bytes from the symbol's start.
inline std::size_t Symbol_OffsetOf(const TNvx4Symbol* ASymbol, const void* AMember)
{
    return static_cast<std::size_t>(static_cast<const std::byte*>(AMember) -
                                    reinterpret_cast<const std::byte*>(ASymbol));
}

// Asks for the parts of ASymbol, a basic symbol (nothing for nullptr),
// parts less than a cache line apart as one range. Only addresses are
// computed: nothing of the symbol is read. Always inlined: every caller
// names its parts as a constant, and the walk over the ranges then folds
// into a few prefetches; a call would cost more than the loads it hides.
[[gnu::always_inline]] inline void Symbol_Prefetch(const TNvx4Symbol* ASymbol, uint16_t AParts)
{
    if (!ASymbol)
        return;
    const auto at = [ASymbol](const void* AMember) { return Symbol_OffsetOf(ASymbol, AMember); };
    const TrecNvx4SymbolCalcInfo& info = ASymbol->CalcInfo;
    const TrecNvx4BasicSymbolInfo& basic = ASymbol->BasicInfo();
    const TrecNvx4CalcInfo_AttachmentsInfo& attach = basic.AttachmentsInfo;
    // The parts in address order: the layout facts end the base, the attach
    // bounds begin what a basic symbol adds, its record follows.
    struct TRange {
        uint16_t Part;
        std::size_t From;
        std::size_t To;
    };
    const TRange ranges[] = {
        {sptHead, 0, at(ASymbol->GetElementListAddress())},
        {sptTextPlace, at(&info.SymbolBufferIndex), at(&info.SymbolABCTextInfo) + sizeof(info.SymbolABCTextInfo)},
        {sptDurationFacts, at(&info.DV), at(&info.Arc) + sizeof(info.Arc)},
        {sptLayoutFacts, at(&info.DV), at(&attach.AttachIndexArray)},
        {sptLyricFacts, at(&attach.Bounds.Lyrics.Layout),
         at(&attach.AttachIndexArray.Lyrics) + sizeof(attach.AttachIndexArray.Lyrics)},
        {sptAttachLists, at(&attach.AttachIndexArray), at(&basic.MidiNotes)},
        {sptPlayFacts, at(&basic.MidiNotes), at(&basic.Key) + sizeof(basic.Key)},
        {sptRecordHead | sptControlOptions, sizeof(TNvx4BasicSymbol),
         sizeof(TNvx4BasicSymbol) + ((AParts & sptRecordHead) ? SymbolRecordHeadBytes : SymbolControlOptionsBytes)},
    };
    std::size_t from = 0;
    std::size_t to = 0;
    // Unrolled, the parts being a constant, the walk folds away.
#pragma GCC unroll 16
    for (const TRange& range : ranges) {
        if (!(AParts & range.Part))
            continue;
        if (range.From > to + CacheLineBytes) {
            if (to > from)
                Memory_Prefetch(ASymbol, from, to - from);
            from = range.From;
        }
        to = std::max(to, range.To);
    }
    if (to > from)
        Memory_Prefetch(ASymbol, from, to - from);
}

// Asks for the line of ASymbol, of any kind (nothing for nullptr), that
// says where it hangs: its basic symbols and its copy of the attach offset.
[[gnu::always_inline]] inline void Symbol_PrefetchAttachLink(const TNvx4Symbol* ASymbol)
{
    if (ASymbol)
        Memory_Prefetch(&ASymbol->CalcInfo.InfoWhenAsAttachSymbol, 0, sizeof(ASymbol->CalcInfo.InfoWhenAsAttachSymbol));
}

// Asks for what destroying ASymbol reads (nothing for nullptr): its vtable
// pointer, its element list, and the members owning memory after the base:
// of a basic symbol (bBasic) the written marks and the kind's record, which
// ends ABytes from the symbol's start at most, of another kind its record.
// The attach lists and MIDI notes of a basic symbol are left out: short
// arrays that are read only while some array of their kind holds a heap
// block, which is rare.
inline void Symbol_PrefetchOwners(const TNvx4Symbol* ASymbol, bool bBasic, std::size_t ABytes)
{
    if (!ASymbol)
        return;
    Memory_Prefetch(ASymbol, 0, sizeof(void*));
    Memory_Prefetch(ASymbol, Symbol_OffsetOf(ASymbol, ASymbol->GetElementListAddress()),
                    sizeof(std::vector<PNvx4SymbolElement>));
    const std::size_t owners =
        bBasic ? Symbol_OffsetOf(ASymbol, &ASymbol->BasicInfo().ABCAttachmentsInfo) : sizeof(TNvx4Symbol);
    if (ABytes > owners)
        Memory_Prefetch(ASymbol, owners, ABytes - owners);
}

// In a walk over ASymbols (smart or plain pointers) at AIndex, asks for the
// parts of the symbol PrefetchDistance steps ahead.
template <class TPointers>
[[gnu::always_inline]] inline void Symbol_PrefetchAhead(const TPointers& ASymbols, std::size_t AIndex,
                                                        uint16_t AParts)
{
    Symbol_Prefetch(Memory_ItemAhead(ASymbols, AIndex), AParts);
}

// ---------------------------------------------------------------------------
// Walkers: the passes that read every symbol go through these, which ask
// for what the pass reads ahead, so that the rules themselves hold no such
// hints.
// ---------------------------------------------------------------------------

// AVisit(i) for the indexes [AFrom, ATo) of ASymbols (smart or plain
// pointers), in order; AParts of the symbols a few indexes on (past ATo
// too: a walk in runs goes on there) are asked for ahead.
template <class TPointers, class TVisit>
inline void Symbols_Walk(const TPointers& ASymbols, std::size_t AFrom, std::size_t ATo, uint16_t AParts,
                         TVisit&& AVisit)
{
    for (std::size_t i = AFrom; i < ATo; ++i) {
        Symbol_PrefetchAhead(ASymbols, i, AParts);
        AVisit(i);
    }
}

// AVisit(item) for the items [AFrom, ATo) of AItems, in order;
// AAskAhead(item) for the item a few on, while it lies within the range.
template <class TItems, class TAskAhead, class TVisit>
inline void Items_WalkAskingAhead(TItems& AItems, std::size_t AFrom, std::size_t ATo, TAskAhead&& AAskAhead,
                                  TVisit&& AVisit)
{
    for (std::size_t k = AFrom; k < ATo; ++k) {
        if (k + PrefetchDistance < ATo)
            AAskAhead(AItems[k + PrefetchDistance]);
        AVisit(AItems[k]);
    }
}

// AVisit(item) for each item of AItems, in order, where each item names a
// symbol, ASymbolOf(item) (nullptr for none); AParts of the symbols of the
// items a few on are asked for ahead.
template <class TItems, class TSymbolOf, class TVisit>
inline void Symbols_WalkItems(TItems& AItems, TSymbolOf&& ASymbolOf, uint16_t AParts, TVisit&& AVisit)
{
    Items_WalkAskingAhead(
        AItems, 0, AItems.size(), [&](auto& AItem) { Symbol_Prefetch(ASymbolOf(AItem), AParts); }, AVisit);
}

// AVisit(entry) for the attach entries [AFrom, ATo) of AEntries, in order;
// the link lines of the symbols of the entries a few on are asked for ahead.
template <class TEntries, class TVisit>
inline void AttachSymbols_WalkLinks(TEntries& AEntries, std::size_t AFrom, std::size_t ATo, TVisit&& AVisit)
{
    Items_WalkAskingAhead(
        AEntries, AFrom, ATo, [](auto& AEntry) { Symbol_PrefetchAttachLink(AEntry.Symbol.get()); }, AVisit);
}
