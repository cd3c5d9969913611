/*
 * Stores the parse records of a voice and reads and writes the short notations that symbols and
 * lyric lines share. ABC_ParseBasicSymbol picks readers by first character; records and longer
 * token lists take memory from the pool a TScope made current on this thread, else from the heap,
 * behind an origin that tells the release where to go. ParseRecord_Settle finds the records that
 * need no destructor, and ParseRecords_Free relies on that answer. The readers work on inclusive
 * ranges and hand a result over only on success. Positions and verse numbers are one-based in the
 * text, zero-based in memory.
 */
#include "Nvx4.ABC.SymbolCommon.h"

#include "MyUtils.Format.h"
#include "MyUtils.Heap.h"
#include "MyUtils.Math.h"
#include "MyUtils.Prefetch.h"
#include "MyUtils.Sanitizer.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SymbolBarline.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

// ---------------------------------------------------------------------------
// Tokens and header

namespace {
// Memory that remembers where it came from: the record pool current on this
// thread, else the heap (defined with the pool below).
void* AllocateWithOrigin(std::size_t ASize);
void ReleaseWithOrigin(void* APtr, std::size_t ASize);
} // namespace

TNvx4ABCTokenInfoItems::TNvx4ABCTokenInfoItems(std::initializer_list<TrecNvx4ABCTokenInfoItem> AItems)
{
    append(AItems.begin(), static_cast<qsizetype>(AItems.size()));
}

// The copy takes room of its own from the pool current now, not from the pool of AOther. A long
// list copied while no pool is current therefore lands on the heap.
TNvx4ABCTokenInfoItems::TNvx4ABCTokenInfoItems(const TNvx4ABCTokenInfoItems& AOther)
{
    append(AOther.constData(), AOther.size());
}

// Takes the storage over as it is, be it inline items or the pointer to a block, and the block
// stays with the pool or heap it came from. AOther must fall back to InlineCount, or both lists
// would release the same block.
TNvx4ABCTokenInfoItems::TNvx4ABCTokenInfoItems(TNvx4ABCTokenInfoItems&& AOther) noexcept
    : FSize(AOther.FSize), FCapacity(AOther.FCapacity), FStorage(AOther.FStorage)
{
    AOther.FSize = 0;
    AOther.FCapacity = InlineCount;
}

TNvx4ABCTokenInfoItems& TNvx4ABCTokenInfoItems::operator=(const TNvx4ABCTokenInfoItems& AOther)
{
    // Assigning a list to itself must do nothing, because clear would drop the items before append
    // could copy them.
    if (this != &AOther) {
        clear();
        append(AOther.constData(), AOther.size());
    }
    return *this;
}

TNvx4ABCTokenInfoItems& TNvx4ABCTokenInfoItems::operator=(TNvx4ABCTokenInfoItems&& AOther) noexcept
{
    if (this != &AOther) {
        // The old block has to go back before FStorage is overwritten, since its address is kept
        // nowhere else. The guard above keeps a list moved onto itself from freeing the block it
        // is about to take.
        FreeHeap();
        FSize = AOther.FSize;
        FCapacity = AOther.FCapacity;
        FStorage = AOther.FStorage;
        AOther.FSize = 0;
        AOther.FCapacity = InlineCount;
    }
    return *this;
}

TNvx4ABCTokenInfoItems::~TNvx4ABCTokenInfoItems()
{
    // Only reads the list: freeing a buffer's records then dirties none of
    // their memory.
    if (!IsInline())
        ReleaseWithOrigin(FStorage.Heap, FCapacity * sizeof(TrecNvx4ABCTokenInfoItem));
}

// Gives the block back but leaves FSize and the stale pointer in FStorage. Whoever calls this must
// set the storage, and the size if it changes, before the items are touched again; Reserve and the
// move assignment both do.
void TNvx4ABCTokenInfoItems::FreeHeap()
{
    if (!IsInline())
        ReleaseWithOrigin(FStorage.Heap, FCapacity * sizeof(TrecNvx4ABCTokenInfoItem));
    FCapacity = InlineCount;
}

// Only ever grows the room; FSize stays as it is. A request within the present capacity returns at
// once, so pointers to items stay good in that case, while a real growth moves the items and
// leaves earlier pointers and iterators dangling.
void TNvx4ABCTokenInfoItems::Reserve(uint32_t ACapacity)
{
    if (ACapacity <= FCapacity)
        return;
    // A longer list of a record read while a pool is current (a note with
    // three elements or more) takes its room from that pool, with the record.
    auto* items =
        static_cast<TrecNvx4ABCTokenInfoItem*>(AllocateWithOrigin(ACapacity * sizeof(TrecNvx4ABCTokenInfoItem)));
    // The items are copied while the old room still stands. FreeHeap then resets the capacity to
    // InlineCount, so the new pointer and capacity can be set only after it.
    std::memcpy(static_cast<void*>(items), Items(), FSize * sizeof(TrecNvx4ABCTokenInfoItem));
    FreeHeap();
    FStorage.Heap = items;
    FCapacity = ACapacity;
}

// Appends the items as raw bytes, growing at least to twice the capacity so that repeated single
// appends stay cheap. With four items in a room for four, one more needs 5 and reserves max(5, 8)
// = 8; ten more need 14 and reserve exactly 14.
void TNvx4ABCTokenInfoItems::append(const TrecNvx4ABCTokenInfoItem* AItems, qsizetype ACount)
{
    if (ACount <= 0)
        return;
    const auto needed = static_cast<uint32_t>(FSize + ACount);
    if (needed > FCapacity) {
        // Items of this very list must survive the move to the new room.
        if (AItems >= begin() && AItems < begin() + FCapacity) {
            // Reserve would free the room AItems points into, so the items go through a temporary
            // copy first. The nested append then finds enough room and a source outside this list,
            // so it cannot come back here.
            const std::vector<TrecNvx4ABCTokenInfoItem> copy(AItems, AItems + ACount);
            Reserve(std::max(needed, 2 * FCapacity));
            append(copy.data(), ACount);
            return;
        }
        Reserve(std::max(needed, 2 * FCapacity));
    }
    std::memcpy(static_cast<void*>(Items() + FSize), AItems, static_cast<size_t>(ACount) * sizeof(TrecNvx4ABCTokenInfoItem));
    FSize = needed;
}

bool TNvx4ABCTokenInfoItems::operator==(const TNvx4ABCTokenInfoItems& AOther) const
{
    return std::equal(begin(), end(), AOther.begin(), AOther.end());
}

// True only for a block from the general heap. A block from a pool goes away with the pool's
// slabs, so a record holding just that may be dropped without its destructor. The inline test
// comes first because PoolOf reads the origin in front of a block, which inline items do not have.
bool TNvx4ABCTokenInfoItems::HoldsHeapMemory() const
{
    return !IsInline() && !TNvx4ParseRecordPool::PoolOf(FStorage.Heap);
}

void TokenItems_AddItems(TNvx4ABCTokenInfoItems& TokenItems, const TNvx4ABCTokenInfoItems& Others)
{
    TokenItems.append(Others.constData(), Others.size());
}

// Answers the first item of that type, in the order the tokens were added, or nullptr. The pointer
// leads into the list itself, so it does not outlast a growth or the end of the list.
const TrecNvx4ABCTokenInfoItem* TokenItems_Find(const TNvx4ABCTokenInfoItems& TokenItems, TNvx4ABCTokenType aType)
{
    for (const auto& t : TokenItems)
        if (t.aType == aType)
            return &t;
    return nullptr;
}

bool TokenItems_GetRange(const TNvx4ABCTokenInfoItems& TokenItems, TNvx4ABCTokenType aType, TQkRange& ARange)
{
    const TrecNvx4ABCTokenInfoItem* t = TokenItems_Find(TokenItems, aType);
    ARange = t ? t->ABCTextRange : TQkRange::Invalid();
    return t != nullptr;
}

void TrecNvx4ABCParseInfo_SymbolHeader::SetToInvalid()
{
    aType = pitInvalid;
    ABCTextRange.SetToInvalid();
    TokenItems.clear();
}

// Makes a header for lyrics without a written prefix: the type is that of a location prefix, but
// there is no ttLyricPrefix token, which ABC_Parse_LyricVersePrefix adds for a prefix that was
// really read.
void TrecNvx4ABCParseInfo_SymbolHeader::InitializeToLyrics(const TQkRange& AABCTextRange)
{
    aType = pitLocationPrefix;
    ABCTextRange = AABCTextRange;
    TokenItems.clear();
}

// ---------------------------------------------------------------------------
// Basic symbols of the .Voice section

namespace {

// The pool that new records and longer token lists of this thread come from; nullptr sends them to
// the heap. Being per thread, a scope opened on one thread does not redirect what another one
// allocates.
thread_local TNvx4ParseRecordPool* GCurrentPool = nullptr;

// What precedes every record: the pool it came from (nullptr: the heap),
// and whether the record is left to that pool when freed. Its size keeps
// the record 16-byte aligned; it shares the record's first cache line.
struct alignas(16) TRecordOrigin {
    TNvx4ParseRecordPool* Pool;
    bool bLeftToPool;
};

} // namespace

// Gives up whole slabs without looking at the blocks in them, so no destructor runs here. Records
// and token lists that came from this pool must be destroyed or abandoned before, as a later
// Release would write its link into a slab that is gone.
TNvx4ParseRecordPool::~TNvx4ParseRecordPool()
{
    // The reserve keeps the slabs poisoned until it hands them out again.
    if (FReserve) {
        FReserve->Give(FSlabs);
        return;
    }
    for (std::byte* slab : FSlabs) {
        // The slab may still hold poisoned blocks, and the mark has to be lifted before the memory
        // returns to the general allocator.
        TONLET_UNPOISON(slab, SlabSize);
        ::operator delete(slab, std::align_val_t(CacheLineBytes));
    }
}

// Serves blocks by size class, each a whole number of granules: a size of Granule + 1 gives class
// 1 and a block of 2 * Granule. A freed block of the class is reused first, otherwise one is
// carved from the slab of that class. Sizes beyond the last class answer nullptr, which
// AllocateWithOrigin turns into a heap block. There is no lock, so one pool must not be used by
// two threads at once.
void* TNvx4ParseRecordPool::Allocate(std::size_t ASize)
{
    const std::size_t cls = (ASize + Granule - 1) / Granule - 1;
    // For a size of 0 the unsigned class number above wraps round to a huge value; the test for 0
    // states that case outright.
    if (ASize == 0 || cls >= ClassCount)
        return nullptr;
    const std::size_t blockSize = (cls + 1) * Granule;
    void* block = FFreeLists[cls];
    if (block) {
        // The block must be readable before its Next link is taken, which is why this precedes the
        // line that moves the list head on.
        TONLET_UNPOISON(block, blockSize);
        FFreeLists[cls] = FFreeLists[cls]->Next;
        // The next block of the list was freed long ago: asked for now, it
        // is in the cache when the next record or symbol of this size is made.
        Memory_Prefetch(FFreeLists[cls], 0, blockSize);
        return block;
    }
    // Each class carves from a slab of its own. When the rest is too short for a block, that rest
    // stays unused until the pool ends, and carving goes on in a fresh slab.
    if (FCarveLeft[cls] < blockSize) {
        // Poisoned until handed out.
        FSlabs.push_back(FReserve ? FReserve->Take()
                                  : static_cast<std::byte*>(::operator new(SlabSize, std::align_val_t(CacheLineBytes))));
        TONLET_POISON(FSlabs.back(), SlabSize);
        FCarveNext[cls] = FSlabs.back();
        FCarveLeft[cls] = SlabSize;
    }
    block = FCarveNext[cls];
    FCarveNext[cls] += blockSize;
    FCarveLeft[cls] -= blockSize;
    TONLET_UNPOISON(block, blockSize);
    return block;
}

// Puts the block at the head of its class list, so the block freed last is handed out first. ASize
// must fall into the same class as the size given to Allocate, or the block would later be handed
// out with the wrong length. The link is written over the start of the block, where the origin
// was, so the origin cannot be read any more.
void TNvx4ParseRecordPool::Release(void* ABlock, std::size_t ASize)
{
    const std::size_t cls = (ASize + Granule - 1) / Granule - 1;
    auto* free = static_cast<TFreeBlock*>(ABlock);
    free->Next = FFreeLists[cls];
    FFreeLists[cls] = free;
    // The link stays readable for the pool; the rest of the block is poisoned.
    TONLET_POISON(static_cast<std::byte*>(ABlock) + sizeof(TFreeBlock), (cls + 1) * Granule - sizeof(TFreeBlock));
}

TNvx4ParseRecordPool* TNvx4ParseRecordPool::Current() { return GCurrentPool; }

// Scopes nest: each remembers the pool that was current before it and puts it back at its end.
// They must end in reverse order on the thread that opened them, and APool must outlive the scope.
TNvx4ParseRecordPool::TScope::TScope(TNvx4ParseRecordPool& APool) : FPrevious(GCurrentPool)
{
    GCurrentPool = &APool;
}

TNvx4ParseRecordPool::TScope::~TScope() { GCurrentPool = FPrevious; }

namespace {

// Allocates the origin and the wanted bytes as one block and answers the address just behind the
// origin. Memory from here must go back through ReleaseWithOrigin, since the answered address is
// not the start of the block.
void* AllocateWithOrigin(std::size_t ASize)
{
    const std::size_t size = ASize + sizeof(TRecordOrigin);
    TNvx4ParseRecordPool* pool = TNvx4ParseRecordPool::Current();
    void* block = pool ? pool->Allocate(size) : nullptr;
    if (!block) {
        // The pool may have refused the size, so the origin has to name the heap and not the
        // current pool. Otherwise ReleaseWithOrigin would push a heap block into a free list.
        pool = nullptr;
        block = ::operator new(size);
    }
    auto* origin = static_cast<TRecordOrigin*>(block);
    origin->Pool = pool;
    origin->bLeftToPool = false;
    return origin + 1;
}

// Steps back one origin from the address handed out. This is valid only for addresses that
// AllocateWithOrigin returned and that have not been released.
TRecordOrigin& OriginOf(const void* APtr) { return *(static_cast<TRecordOrigin*>(const_cast<void*>(APtr)) - 1); }

// Goes by the origin and not by the current pool, so a record may be freed after its scope has
// closed or under another one. ASize is the size once asked for, without the origin; the pool
// finds the class from it.
void ReleaseWithOrigin(void* APtr, std::size_t ASize)
{
    TRecordOrigin* origin = &OriginOf(APtr);
    if (origin->Pool)
        origin->Pool->Release(origin, ASize + sizeof(TRecordOrigin));
    else
        ::operator delete(origin);
}

} // namespace

// Derived records inherit this pair, so a plain new of any kind uses the current pool.
void* TrecNvx4ABCParseInfo_BasicSymbol::operator new(std::size_t ASize) { return AllocateWithOrigin(ASize); }

// ASize must be the size of the whole derived record, because the pool picks the free list by it.
// When a record is deleted through a base pointer, the language passes that size only if the
// destructor is virtual.
void TrecNvx4ABCParseInfo_BasicSymbol::operator delete(void* APtr, std::size_t ASize)
{
    if (APtr)
        ReleaseWithOrigin(APtr, ASize);
}

TNvx4ParseRecordPool* TNvx4ParseRecordPool::PoolOf(const void* ABlock) { return OriginOf(ABlock).Pool; }

// Decides whether the record may vanish with its pool without being destroyed: it must come from a
// pool and own nothing on the general heap. Call it when the record is complete, because a text or
// list that it takes from the heap later would make the answer stale. Records answered false
// belong in the AToDestroy list of ParseRecords_Free.
bool ParseRecord_Settle(TrecNvx4ABCParseInfo_BasicSymbol& ARecord)
{
    TRecordOrigin& origin = OriginOf(&ARecord);
    origin.bLeftToPool = origin.Pool && !ARecord.HoldsHeapMemory();
    return origin.bLeftToPool;
}

namespace {

// Asks for the heap blocks that destroying the record frees: a note's
// written arc starts, articulations, grace notes and chord, the common ones.
void PrefetchOwnedBlocks(const TrecNvx4ABCParseInfo_BasicSymbol& ARecord)
{
    if (ARecord.Header.aType != pitNote)
        return;
    // The cast rests on the header type alone, so pitNote must be set only on records that really
    // are of the note kind.
    const auto& note = static_cast<const TrecNvx4ABCParseInfo_Note&>(ARecord);
    if (note.ArcStartings.Value.HoldsHeapBlock())
        Memory_PrefetchHeapBlock(note.ArcStartings.Value.data());
    if (note.Articulations.Value.HoldsHeapBlock())
        Memory_PrefetchHeapBlock(note.Articulations.Value.data());
    Memory_PrefetchHeapBlock(note.Grace.Value.data());
    if (note.Pitches.Value.capacity() > 1)
        Memory_PrefetchHeapBlock(note.Pitches.Value.data());
}

} // namespace

// Destroys the records named by index in AToDestroy and abandons the others without running their
// destructors. The list must therefore name each record that lives on the heap or owns heap
// memory, else that memory leaks. An index listed twice does no harm, since the second reset finds
// an empty pointer. The pools must still exist while this runs.
void ParseRecords_Free(std::vector<PNvx4ABCParseInfo_BasicSymbol>& ARecords, const std::vector<int32_t>& AToDestroy)
{
    // The records have long left the cache. Most are left to their pool and
    // not read at all, not even their origins. Destroying one of the others
    // waits for its members that own memory, spread over the whole record,
    // and then for the heap blocks they own: the walk asks early for the
    // whole of the records it will destroy (with their origins, as much as a
    // note, the largest kind) two distances ahead and, once those have
    // arrived, for their heap blocks one distance ahead.
    constexpr std::size_t RecordBytes = sizeof(TRecordOrigin) + sizeof(TrecNvx4ABCParseInfo_Note);
    const std::size_t count = AToDestroy.size();
    // Answers nullptr beyond the end of the list, so that the look-ahead below can run past the
    // last entry, and also for a record that an earlier step has already destroyed.
    const auto recordAt = [&](std::size_t AIndex) -> const TrecNvx4ABCParseInfo_BasicSymbol* {
        return AIndex < count ? ARecords[static_cast<std::size_t>(AToDestroy[AIndex])].get() : nullptr;
    };
    // If PrefetchDistance were 4, step 0 would ask for the record of step 8 and for the heap
    // blocks of the record of step 4. The blocks come later because their addresses stand inside
    // the record, which must have arrived first. The first few records are destroyed without the
    // full head start.
    for (std::size_t i = 0; i < count; ++i) {
        if (const TrecNvx4ABCParseInfo_BasicSymbol* ahead = recordAt(i + 2 * PrefetchDistance))
            Memory_Prefetch(&OriginOf(ahead), 0, RecordBytes);
        if (const TrecNvx4ABCParseInfo_BasicSymbol* ahead = recordAt(i + PrefetchDistance))
            PrefetchOwnedBlocks(*ahead);
        ARecords[static_cast<std::size_t>(AToDestroy[i])].reset();
    }
    // This has to come before clear, which would otherwise run the destructor of every record
    // left. Entries destroyed above are empty by now, so releasing them does nothing.
    for (PNvx4ABCParseInfo_BasicSymbol& record : ARecords)
        (void)record.release(); // nothing of it lives outside the pool
    ARecords.clear();
}

namespace {

// The readers of the basic symbol kinds in the order they are tried: meter,
// note, barline, accompaniment marker, quoted text, return. Each names the
// characters its kind can begin with, so that a token is offered only to
// the kinds that can read it; a reader whose kind has no fixed first
// character names nullptr and is offered every token. A kind whose reader
// is not listed simply never matches.
struct TBasicSymbolReaderEntry {
    TNvx4BasicSymbolReader Reader;
    const char16_t* FirstChars;
};

// The order decides who wins where first characters overlap. A digit is offered to meter and then
// note, and "[" to note and then barline. "(" goes to note before the accompaniment marker,
// because the marker reader is content with the bare character and would take it from a note. A
// character missing from FirstChars makes its reader unreachable for tokens that begin with it.
constexpr TBasicSymbolReaderEntry BasicSymbolReaderTable[] = {
    {ABC_ParseBasicSymbol_Meter, u"-0123456789"},
    {ABC_ParseBasicSymbol_Note, u"({[#bXx0123456789"},
    {ABC_ParseBasicSymbol_Barline, u"|:["},
    {ABC_ParseBasicSymbol_AccompMarker, u"()"},
    {ABC_ParseBasicSymbol_Text, u"\""},
    {ABC_ParseBasicSymbol_Return, u"$"},
};

// The walk stops at the terminating zero, so a zero character in the text matches no entry that
// has a list.
bool CanBeginWith(const TBasicSymbolReaderEntry& AEntry, char16_t AChar)
{
    if (!AEntry.FirstChars)
        return true;
    for (const char16_t* c = AEntry.FirstChars; *c; ++c)
        if (*c == AChar)
            return true;
    return false;
}

// The readers to try for each ASCII first character, in table order; any
// other first character is looked up in the table itself.
using TReaderList = QVarLengthArray<TNvx4BasicSymbolReader, 4>;
const std::array<TReaderList, 128>& AsciiReaderLists()
{
    // Built once, at the first call, and only read afterwards; the language makes the
    // initialisation of a local static safe between threads. Table order carries over because the
    // entries are walked in order for each character.
    static const std::array<TReaderList, 128> lists = [] {
        std::array<TReaderList, 128> result;
        for (char16_t c = 0; c < 128; ++c)
            for (const TBasicSymbolReaderEntry& entry : BasicSymbolReaderTable)
                if (CanBeginWith(entry, c))
                    result[c].append(entry.Reader);
        return result;
    }();
    return lists;
}

// Gives each reader a fresh end index and passes it on only with a record, so a reader that fails
// after setting its end cannot disturb the caller's EndIndex.
PNvx4ABCParseInfo_BasicSymbol TryReader(TNvx4BasicSymbolReader AReader, const QString& Text, const TQkRange& Range,
                                        int32_t& EndIndex)
{
    int32_t end = -1;
    PNvx4ABCParseInfo_BasicSymbol record = AReader(Text, Range, end);
    if (record)
        EndIndex = end;
    return record;
}

} // namespace

// Answers the record of the first reader that accepts the text at the range start, with EndIndex
// at its last character, or nullptr with EndIndex -1. The caller continues from EndIndex + 1; what
// follows the symbol in the range is not judged here.
PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol(const QString& Text, const TQkRange& Range, int32_t& EndIndex)
{
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return nullptr;
    const char16_t first = Text[Range.StartIndex].unicode();
    if (first < 128) {
        for (TNvx4BasicSymbolReader reader : AsciiReaderLists()[first])
            if (PNvx4ABCParseInfo_BasicSymbol record = TryReader(reader, Text, Range, EndIndex))
                return record;
        return nullptr;
    }
    // Only an entry without a FirstChars list, or with a non-ASCII character in it, can match
    // here.
    for (const TBasicSymbolReaderEntry& entry : BasicSymbolReaderTable)
        if (CanBeginWith(entry, first))
            if (PNvx4ABCParseInfo_BasicSymbol record = TryReader(entry.Reader, Text, Range, EndIndex))
                return record;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Horizontal location

void TrecNvx4HorzLocation::InitializeToAbsLocate_Barline(int32_t BarlineIndex, bool bLeft)
{
    *this = {hltAbsLocate_Barline, BarlineIndex, bLeft ? 1 : 0, 0};
}

// The position counts from 0 while the text counts from 1: 1.5 here is written "@2.50".
void TrecNvx4HorzLocation::InitializeToAbsLocate_MeasurePos(float AMeasurePos)
{
    *this = {hltAbsLocate_MeasurePos, 0, 0, AMeasurePos};
}

void TrecNvx4HorzLocation::InitializeToAbsLocate_BarlineAndNote(int32_t BarlinePos, int32_t NotePos)
{
    *this = {hltAbsLocate_BarlineAndNote, BarlinePos, NotePos, 0};
}

void TrecNvx4HorzLocation::InitializeToAbsLocate_BasicIndex(int32_t ABasicIndex)
{
    *this = {hltAbsLocate_BasicIndex, ABasicIndex, 0, 0};
}

// Both numbers are counts of "|" and "/" and not positions, so the text carries them without the
// shift by one that the absolute kinds have.
void TrecNvx4HorzLocation::InitializeToRelLocate_BarlineAndNote(int32_t BarlinesCount, int32_t NotesCount)
{
    *this = {hltRelLocate_BarlineAndNote, BarlinesCount, NotesCount, 0};
}

// Location receives a copy in either case; the answer tells only whether the offset was applied.
// The sum may go below zero and is not corrected here: "|//" with offset -1 becomes "|/", while
// with offset -3 Field2 is -1, which ToABCText writes as no "/" at all.
bool TrecNvx4HorzLocation::AdjustForRelBarlineNote(int32_t NoteCountOffset, TrecNvx4HorzLocation& Location) const
{
    Location = *this;
    if (!IsRelLocate_BarlineAndNote())
        return false;
    Location.Field2 += NoteCountOffset;
    return true;
}

// Writes the form that ABC_Parse_HorzLocation reads back. The two decimals of a measure position
// also mark its kind: position 0 gives "@1.00", and the reader knows it by the point. A relative
// location with both counts at 0 gives an empty text, which the reader does not accept as a
// location.
QString TrecNvx4HorzLocation::ToABCText() const
{
    switch (aType) {
    case hltAbsLocate_Barline:
        return Format("@%d%s", Field1 + 1, GetAbsLocate_Barline_bLeft() ? "L" : "R");
    case hltAbsLocate_MeasurePos:
        return Format("@%.2f", MeasurePos + 1);
    case hltAbsLocate_BarlineAndNote:
        return Format("@%d,%d", Field1 + 1, Field2 + 1);
    case hltAbsLocate_BasicIndex:
        return Format("@@%d", Field1 + 1);
    case hltRelLocate_BarlineAndNote:
        return QString(std::max(0, Field1), u'|') + QString(std::max(0, Field2), u'/');
    case hltNone:
        break;
    }
    return {};
}

// Reads a number of 1 or more. The first character must itself be a digit, which refuses a sign or
// a blank, and 0 is refused so that callers can take off 1 without going below zero. On failure
// Value is 0 and EndIndex -1.
static bool ParsePositiveInteger(const QString& Text, int32_t AStart, int32_t AEnd, int32_t& Value, int32_t& EndIndex)
{
    Value = 0;
    EndIndex = -1;
    if (AStart > AEnd || !ABC_IsDigitChar(ABC_CharAt(Text, AStart)))
        return false;
    int32_t v = 0, end = -1;
    if (!ABC_ParseInteger(Text, TQkRange::Create2(AStart, AEnd), v, end) || v < 1)
        return false;
    Value = v;
    EndIndex = end;
    return true;
}

// Counts "|" and "/" up to the first other character. Their order does not matter and is not kept:
// "|/|" reads as two barlines and one note and is written back as "||/".
static bool ParseRelativeLocation(const QString& Text, const TQkRange& Range, TrecNvx4HorzLocation& Location,
                                  int32_t& EndIndex)
{
    int32_t barlines = 0, notes = 0;
    int32_t i = Range.StartIndex;
    for (; i <= Range.GetEndIndex(); ++i) {
        const QChar c = Text[i];
        if (c == u'|')
            ++barlines;
        else if (c == u'/')
            ++notes;
        else
            break;
    }
    if (barlines + notes == 0)
        return false;
    Location.InitializeToRelLocate_BarlineAndNote(barlines, notes);
    EndIndex = i - 1;
    return true;
}

// The character after the first number picks the kind. "@3L" gives barline 2 on its left side,
// "@2,3" gives barline 1 and note 2, and "@@5" gives basic index 4. A number with nothing after
// it, such as "@3" at the end of the range, names no kind and fails.
static bool ParseAbsoluteLocation(const QString& Text, const TQkRange& Range, TrecNvx4HorzLocation& Location,
                                  int32_t& EndIndex)
{
    const int32_t last = Range.GetEndIndex();
    const int32_t s = Range.StartIndex;
    if (ABC_CharAt(Text, s + 1) == u'@' && s + 1 <= last) {
        int32_t index = 0, end = -1;
        if (!ParsePositiveInteger(Text, s + 2, last, index, end))
            return false;
        Location.InitializeToAbsLocate_BasicIndex(index - 1);
        EndIndex = end;
        return true;
    }
    int32_t first = 0, firstEnd = -1;
    if (!ParsePositiveInteger(Text, s + 1, last, first, firstEnd) || firstEnd >= last)
        return false;
    const QChar next = Text[firstEnd + 1];
    if (next == u'L' || next == u'l' || next == u'R' || next == u'r') {
        Location.InitializeToAbsLocate_Barline(first - 1, next == u'L' || next == u'l');
        EndIndex = firstEnd + 1;
        return true;
    }
    if (next == u'.') {
        // The whole number is read again from its first digit, now with its decimals: "@2.50" has
        // given 2 so far and gives 2.5 here, stored as 1.5.
        float value = 0;
        int32_t end = -1;
        if (!ABC_ParseFloat(Text, TQkRange::Create2(s + 1, last), value, end))
            return false;
        Location.InitializeToAbsLocate_MeasurePos(value - 1);
        EndIndex = end;
        return true;
    }
    if (next == u',') {
        int32_t second = 0, secondEnd = -1;
        if (!ParsePositiveInteger(Text, firstEnd + 2, last, second, secondEnd))
            return false;
        Location.InitializeToAbsLocate_BarlineAndNote(first - 1, second - 1);
        EndIndex = secondEnd;
        return true;
    }
    return false;
}

// Only a leading "@" selects the absolute forms; anything else is tried as a run of "|" and "/".
// Reading stops where the location ends, so a caller that expects something behind it must check
// from EndIndex + 1.
bool ABC_Parse_HorzLocation(const QString& Text, const TQkRange& Range, TrecNvx4HorzLocation& Location,
                            int32_t& EndIndex)
{
    Location.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    TrecNvx4HorzLocation location;
    int32_t end = -1;
    const QChar c = Text[Range.StartIndex];
    const bool ok = c == u'@' ? ParseAbsoluteLocation(Text, Range, location, end)
                              : ParseRelativeLocation(Text, Range, location, end);
    if (!ok)
        return false;
    Location = location;
    EndIndex = end;
    return true;
}

// ---------------------------------------------------------------------------
// Lyric extra data and verse prefix

void TrecNvx4LyricExtraData::SetToDefault()
{
    *this = TrecNvx4LyricExtraData();
    // Both calls must follow the assignment above, which would overwrite what they set. The
    // defaults thus depend on the document and application options at the time of the call.
    UpdateCommpressTypeFromDocOptions();
    Color = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
}

// With bAutoColor the lyrics colour of the page options is looked up at each call, so a change
// there shows at once and the stored Color is ignored.
TGPColor TrecNvx4LyricExtraData::GetColor() const
{
    return bAutoColor ? GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_Lyrics() : Color;
}

void TrecNvx4LyricExtraData::UpdateCommpressTypeFromDocOptions()
{
    CompressType = GetDocOptions().Param_Lyric.CompressType;
}

// Scale is compared exactly. Two values such as 1.001 and 1.002 are unequal although both are
// written as 1.00.
bool TrecNvx4LyricExtraData::operator==(const TrecNvx4LyricExtraData& o) const
{
    return bOcupy == o.bOcupy && FontUsage == o.FontUsage && Scale == o.Scale && CompressType == o.CompressType &&
           Color == o.Color && bAutoColor == o.bAutoColor;
}

QString TrecNvx4LyricExtraData::ToABCText(bool bSimply) const
{
    // Color is left out of this test because it has no effect while bAutoColor is set. The scale
    // is compared with a tolerance that suits the two decimals it is written with.
    const bool bAllDefault = bOcupy && FontUsage == fuLyric && SameValueEps(0.01f, Scale, 1.0f) &&
                             CompressType == lctNormal && bAutoColor;
    if (bSimply && bAllDefault)
        return {};
    return Format("(%s,%s,%.2f,%s,%s)", Boolean_ToABCText(bOcupy), FontUsage_ToABCText(FontUsage), Scale,
                  Color_ToABCText(Color), Boolean_ToABCText(bAutoColor));
}

void TrecNvx4LyricVersePrefix_VertInfo::Initialize(int32_t AVerseNumber, int32_t AVerseCount, bool AbShowVerseIndex,
                                                   bool AbLockVertLocation, float AVertLocation_Locked)
{
    VerseNumber = AVerseNumber;
    VerseCount = AVerseCount;
    bShowVerseNumber = AbShowVerseIndex;
    bLockVertLocation = AbLockVertLocation;
    VertLocation_Locked = AVertLocation_Locked;
}

// A row counted from 0, like VerseNumber: a verse sits on the row of its own number unless a row
// is locked, and a locked row may be fractional.
float TrecNvx4LyricVersePrefix_VertInfo::GetRealVertLocation() const
{
    return bLockVertLocation ? VertLocation_Locked : static_cast<float>(VerseNumber);
}

bool TrecNvx4LyricVersePrefix_VertInfo::RealVertLocationNotSameWithVerseNumber() const
{
    return NotSameValueEps(0.01f, GetRealVertLocation(), static_cast<float>(VerseNumber));
}

// Verse 1 of 3 in memory becomes "W2-3"; the count is written only from 2 up. A locked row forces
// all three fields, since the reader finds them by position; without a lock the group holds the
// show flag alone and is left out when that is off.
QString TrecNvx4LyricVersePrefix_VertInfo::ToABCText() const
{
    const QString number = VerseCount >= 2 ? Format("%d-%d", VerseNumber + 1, VerseCount) : Format("%d", VerseNumber + 1);
    QString vert;
    if (bLockVertLocation)
        vert = Format("(%s,%s,%.1f)", Boolean_ToABCText(bShowVerseNumber), Boolean_ToABCText(bLockVertLocation),
                      VertLocation_Locked + 1);
    else if (bShowVerseNumber)
        vert = Format("(%s)", Boolean_ToABCText(bShowVerseNumber));
    return Format("W%s%s", number, vert);
}

bool TrecNvx4LyricVersePrefix_VertInfo::operator==(const TrecNvx4LyricVersePrefix_VertInfo& o) const
{
    return VerseNumber == o.VerseNumber && VerseCount == o.VerseCount && bShowVerseNumber == o.bShowVerseNumber &&
           bLockVertLocation == o.bLockVertLocation && VertLocation_Locked == o.VertLocation_Locked;
}

void TrecNvx4LyricVersePrefix::Initialize(const TrecNvx4LyricVersePrefix_VertInfo& AVertInfo,
                                          const TrecNvx4HorzLocation& AHorzLocation,
                                          const TrecNvx4LyricExtraData& AExtraInfo)
{
    VertInfo = AVertInfo;
    HorzLocation = AHorzLocation;
    ExtraInfo = AExtraInfo;
}

void TrecNvx4LyricVersePrefix::SetToDefault()
{
    VertInfo.SetToDefault();
    HorzLocation.SetToDefault();
    ExtraInfo.SetToDefault();
}

// The parts stand in the order in which ABC_Parse_LyricVersePrefix expects them, and the closing
// colon is what ends the prefix for that reader.
QString TrecNvx4LyricVersePrefix::ToABCText(bool bSimply) const
{
    return Format("%s%s%s:", VertInfo.ToABCText(), HorzLocation.ToABCText(), ExtraInfo.ToABCText(bSimply));
}

void TrecNvx4LyricVersePrefix_WithParseInfo::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

void TrecNvx4LyricVersePrefix_WithParseInfo::SetToDefaultForLyrics(const TQkRange& AABCTextRange)
{
    Header.InitializeToLyrics(AABCTextRange);
    Value.SetToDefault();
}

void TrecNvx4LyricVerseInfo::SetToDefault()
{
    VertInfo.SetToDefault();
    HorzLocation.SetToDefault();
    ExtraData.SetToDefault();
    bAutoRightLocate = false;
    ABCText_Lyrics.clear();
}

// Goes through a temporary prefix so that a verse and a bare prefix share one writer and cannot
// drift apart in their text.
QString TrecNvx4LyricVerseInfo::ToABCText_VersePrefix(bool bSimply) const
{
    TrecNvx4LyricVersePrefix prefix;
    prefix.Initialize(VertInfo, HorzLocation, ExtraData);
    return prefix.ToABCText(bSimply);
}

namespace {

// The comma-separated, trimmed fields of the parenthesised group at AOpen;
// EndIndex at its ")". false for no group or an empty one.
bool SplitParenthesised(const QString& Text, int32_t AOpen, int32_t ALast, bool bKeepBraces, TRangeArray& Fields,
                        int32_t& EndIndex)
{
    TQkRange inner;
    // An empty pair of brackets counts as no group. EndIndex may already have been changed by
    // then, so callers use it only after a true answer.
    if (!ABC_GetEnclosedRange(Text, TQkRange::Create2(AOpen, ALast), QStringLiteral("("), QStringLiteral(")"), inner,
                              EndIndex) ||
        inner.Length <= 0)
        return false;
    ABC_SplitRange(Text, inner, u',', bKeepBraces, true, Fields);
    return true;
}

// The vertical part "(show[,lock[,row]])" starting at AOpen. false when the
// show flag does not read; the part still stands when the lock does not.
bool ParseVertPart(const QString& Text, int32_t AOpen, int32_t ALast, TrecNvx4LyricVersePrefix_VertInfo& VertInfo,
                   int32_t& EndIndex)
{
    TRangeArray fields;
    if (!SplitParenthesised(Text, AOpen, ALast, false, fields, EndIndex))
        return false;
    bool bShow = false;
    int32_t end = -1;
    if (fields.empty() || !ABC_ParseBoolean(Text, fields[0], bShow, end, true))
        return false;
    VertInfo.bShowVerseNumber = bShow;
    bool bLock = false;
    if (fields.size() < 2 || !ABC_ParseBoolean(Text, fields[1], bLock, end, true))
        return true;
    // A lock stands even when its row is missing or does not read; the row then keeps the value
    // VertInfo came with. The text counts rows from 1, so a written 2.5 is stored as 1.5.
    VertInfo.bLockVertLocation = bLock;
    float row = 0;
    if (fields.size() >= 3 && ABC_ParseFloat(Text, fields[2], row, end))
        VertInfo.VertLocation_Locked = row - 1;
    return true;
}

// The extra-data part "(ocupy,font,scale,colour,autocolour)" starting at AOpen.
bool ParseExtraPart(const QString& Text, int32_t AOpen, int32_t ALast, TrecNvx4LyricExtraData& Extra,
                    int32_t& EndIndex)
{
    TRangeArray fields;
    if (!SplitParenthesised(Text, AOpen, ALast, true, fields, EndIndex))
        return false;
    int32_t end = -1;
    // The one strict step of this part: with fewer than three fields, or a first one that is no
    // boolean, the whole prefix fails.
    if (fields.size() < 3 || !ABC_ParseBoolean(Text, fields[0], Extra.bOcupy, end, true))
        return false;
    TNvx4FontUsage usage = fuDefault;
    // From here on a field that does not read ends the reading but not the part. That field and
    // the later ones keep their defaults, and EndIndex already stands at the closing bracket.
    if (!ABC_ParseFontUsage(Text, fields[1], usage))
        return true;
    Extra.FontUsage = usage;
    float scale = 0;
    if (!ABC_ParseFloat(Text, fields[2], scale, end))
        return true;
    Extra.Scale = scale;
    uint32_t color = 0;
    if (fields.size() < 4 || !ABC_ParseColor(Text, fields[3], color, end))
        return true;
    Extra.Color = color;
    bool bAuto = false;
    if (fields.size() >= 5 && ABC_ParseBoolean(Text, fields[4], bAuto, end, true))
        Extra.bAutoColor = bAuto;
    return true;
}

} // namespace

// Accepts "W:", "W2:", "W2-3:" and the long form with a location. In "W2-3|/:" the 2 gives
// VerseNumber 1, the 3 gives VerseCount 3, "|/" gives one barline and one note, and the colon at
// offset 6 ends it. Prefix stays invalid until the colon is found, so a line of lyrics that merely
// begins with W is not mistaken for a prefix.
bool ABC_Parse_LyricVersePrefix(const QString& Text, const TQkRange& Range,
                                TrecNvx4LyricVersePrefix_WithParseInfo& Prefix, int32_t& EndIndex)
{
    Prefix.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Range.Length < 2)
        return false;
    const int32_t s = Range.StartIndex;
    const int32_t last = Range.GetEndIndex();
    if (Text[s] != u'W' && Text[s] != u'w')
        return false;
    TrecNvx4LyricVersePrefix value;
    value.SetToDefault();
    // The single place where a result is handed over. It captures value by reference and so takes
    // whatever has been read up to the colon; the parts not written keep their defaults.
    auto complete = [&](int32_t colon) {
        Prefix.Header.aType = pitLocationPrefix;
        Prefix.Header.ABCTextRange = TQkRange::Create2(s, colon);
        Prefix.Header.TokenItems.clear();
        TokenItems_Add(Prefix.Header.TokenItems, ttLyricPrefix, Prefix.Header.ABCTextRange);
        Prefix.Value = value;
        EndIndex = colon;
        return true;
    };
    int32_t pos = s + 1;
    if (Text[pos] == u':')
        return complete(pos);

    int32_t number = 0, end = -1;
    if (!ParsePositiveInteger(Text, pos, last, number, end))
        return false;
    value.VertInfo.VerseNumber = number - 1;
    pos = end + 1;
    if (ABC_CharAt(Text, pos) == u':' && pos <= last)
        return complete(pos);

    const QChar countDigit = ABC_CharAt(Text, pos + 1);
    // The count is one digit from 1 to 9. A "-" followed by anything else is not skipped, and the
    // prefix then fails at the location, which cannot begin with "-".
    if (pos + 1 <= last && Text[pos] == u'-' && countDigit >= u'1' && countDigit <= u'9') {
        value.VertInfo.VerseCount = countDigit.unicode() - u'0';
        pos += 2;
        if (ABC_CharAt(Text, pos) == u':' && pos <= last)
            return complete(pos);
    }

    if (pos <= last && Text[pos] == u'(') {
        if (!ParseVertPart(Text, pos, last, value.VertInfo, end))
            return false;
        pos = end + 1;
    }

    // Once neither short form has ended the prefix, a location is required, also after a vertical
    // part.
    if (pos > last || !ABC_Parse_HorzLocation(Text, TQkRange::Create2(pos, last), value.HorzLocation, end))
        return false;
    pos = end + 1;

    if (pos <= last && Text[pos] == u'(') {
        if (!ParseExtraPart(Text, pos, last, value.ExtraInfo, end))
            return false;
        pos = end + 1;
    }

    if (pos > last || Text[pos] != u':')
        return false;
    return complete(pos);
}

// ---------------------------------------------------------------------------
// Control options

void TrecNvx4ABCParseInfo_SymbolControlOptions::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

// The brace group that opens the range: its inside and its closing "}".
static bool BraceGroupAt(const QString& Text, const TQkRange& Range, TQkRange& Inner, int32_t& Close)
{
    return ABC_RangeIsValid(Text, Range) && Text[Range.StartIndex] == u'{' &&
           ABC_GetEnclosedRange(Text, Range, QStringLiteral("{"), QStringLiteral("}"), Inner, Close);
}

// Coefficients are written with three decimals: one that would be written
// as zero is read as zero, so that a coefficient read from a text is written
// back as it was read (a locked one near zero would otherwise come back
// unlocked).
static float CoefAsWritten(float AValue) { return std::abs(AValue) < 0.0005f ? 0.0f : AValue; }

// Up to seven right-line spacing numbers, read in order until one does not
// read or is negative; the rest stay 0.
static void ReadRightLineSpacing(const QString& Text, const TQkRange& Inner, TRightLineSpacingCoefArray& Spacing)
{
    TRangeArray fields;
    ABC_SplitRange(Text, Inner, u',', false, true, fields);
    // The array sets the limit, so numbers beyond its size are ignored. In "0.5,x,2" only the
    // first entry is set, because the reading stops at the x.
    const size_t count = std::min(fields.size(), Spacing.size());
    for (size_t i = 0; i < count; ++i) {
        float value = 0;
        int32_t end = -1;
        if (!ABC_ParseFloat(Text, fields[i], value, end) || value < 0)
            return;
        Spacing[i] = CoefAsWritten(value);
    }
}

// Reads the coefficient and, directly behind it, an optional bracketed list of spacings.
// "1.25(0.5,0.3)" gives 1.25 with the first two spacings set and EndIndex at the ")". A value such
// as -0.0004 counts as 0, while -0.02 is refused.
bool ABC_Parse_AWCoef(const QString& Text, const TQkRange& Range, TrecNvx4SymbolControlOptions_AWCoef& AWCoef,
                      int32_t& EndIndex)
{
    AWCoef.SetToDefault();
    EndIndex = -1;
    float value = 0;
    int32_t end = -1;
    if (!ABC_ParseFloat(Text, Range, value, end) || value < -0.01f)
        return false;
    TrecNvx4SymbolControlOptions_AWCoef result;
    result.AWCoef = CoefAsWritten(value);
    const int32_t last = Range.GetEndIndex();
    if (end < last && Text[end + 1] == u'(') {
        // No nesting: the spacing runs to the next ")"; without one it is not read.
        const int32_t close = ABC_PosInRange(Text, TQkRange::Create2(end + 1, last), QStringLiteral(")"));
        if (close >= 0) {
            ReadRightLineSpacing(Text, TQkRange::Create2(end + 2, close - 1), result.RightLineSpacingCoefArray);
            end = close;
        }
    }
    AWCoef = result;
    EndIndex = end;
    return true;
}

// Expects the inside of the braces, without them. The shortest text is "C:" and one digit, hence
// the length of 3. Once the coefficient reads, the whole range counts as consumed, so EndIndex is
// its end even when later fields were not understood.
bool ABC_Parse_ControlOptions(const QString& Text, const TQkRange& Range, TrecNvx4SymbolControlOptions& Options,
                              int32_t& EndIndex)
{
    Options.SetToDefault();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range) || Range.Length < 3)
        return false;
    const int32_t s = Range.StartIndex;
    const int32_t last = Range.GetEndIndex();
    if (ABC_UpperCharAt(Text, s) != u'C' || Text[s + 1] != u':')
        return false;
    TrecNvx4SymbolControlOptions result;
    int32_t end = -1;
    if (!ABC_Parse_AWCoef(Text, TQkRange::Create2(s + 2, last), result.AWCoef, end))
        return false;
    // From here on the options stand; a field that does not read keeps its default.
    if (end + 1 < last && Text[end + 1] == u',') {
        TRangeArray fields;
        ABC_SplitRange(Text, TQkRange::Create2(end + 2, last), u',', false, true, fields);
        int32_t keywordEnd = -1;
        // The fields go by position: the connect type is looked at only when the hide level before
        // it has read.
        if (!fields.empty() && ABC_ParseSymbolHideLevel(Text, fields[0], result.HideLevel, keywordEnd) &&
            fields.size() >= 2)
            ABC_ParseUnderlineConnectType(Text, fields[1], result.UnderlineConnectType, keywordEnd);
    }
    Options = result;
    EndIndex = last;
    return true;
}

// The header range and its token cover both braces, while the options are read from the inside
// only. A brace group with other contents fails with EndIndex -1, so the caller can offer the same
// text to another reader.
bool ABC_Parse_ControlOptionsInBraces(const QString& Text, const TQkRange& Range,
                                      TrecNvx4ABCParseInfo_SymbolControlOptions& Info, int32_t& EndIndex)
{
    Info.SetToInvalid();
    EndIndex = -1;
    TQkRange inner;
    int32_t close = -1;
    if (!BraceGroupAt(Text, Range, inner, close))
        return false;
    TrecNvx4SymbolControlOptions options;
    int32_t end = -1;
    if (!ABC_Parse_ControlOptions(Text, inner, options, end))
        return false;
    Info.Header.aType = pitSymbolControlOptions;
    Info.Header.ABCTextRange = TQkRange::Create2(Range.StartIndex, close);
    TokenItems_Add(Info.Header.TokenItems, ttControlOptions, Info.Header.ABCTextRange);
    Info.Value = options;
    EndIndex = close;
    return true;
}

// AEnd goes in as the last character of the symbol so far and comes out at the "}" when a group
// follows without a gap. For "|{C:0}" it moves from 0 to 5, and the header range and tokens grow
// with it. When no group reads, header, options and AEnd stay untouched, so callers need no check.
void ABC_Parse_TrailingControlOptions(const QString& Text, const TQkRange& Range,
                                      TrecNvx4ABCParseInfo_SymbolHeader& Header,
                                      TrecNvx4SymbolControlOptions& Options, int32_t& AEnd)
{
    if (AEnd >= Range.GetEndIndex())
        return;
    TrecNvx4ABCParseInfo_SymbolControlOptions info;
    int32_t end = -1;
    if (!ABC_Parse_ControlOptionsInBraces(Text, TQkRange::Create2(AEnd + 1, Range.GetEndIndex()), info, end))
        return;
    Options = info.Value;
    TokenItems_AddItems(Header.TokenItems, info.Header.TokenItems);
    Header.ABCTextRange.SetEndIndex(end);
    AEnd = end;
}

// ---------------------------------------------------------------------------
// Point, rotation and transform fields

bool ABC_Parse_PointF(const QString& Text, const TQkRange& Range, TGPPointF& Point, int32_t& EndIndex)
{
    Point = TGPPointF();
    EndIndex = -1;
    // The shortest point, such as "(1,2)", has five characters.
    if (!ABC_RangeIsValid(Text, Range) || Range.Length <= 4 || Text[Range.StartIndex] != u'(')
        return false;
    const int32_t last = Range.GetEndIndex();
    float x = 0, y = 0;
    int32_t xEnd = -1, yEnd = -1;
    // A number that reaches the end of the range leaves no room for the comma, so that is tested
    // before the next character is looked at. In "(1.5,-2)" x ends at offset 3, the comma is at 4,
    // y ends at 6 and EndIndex becomes 7.
    if (!ABC_ParseFloat(Text, TQkRange::Create2(Range.StartIndex + 1, last), x, xEnd) || xEnd >= last ||
        Text[xEnd + 1] != u',')
        return false;
    if (!ABC_ParseFloat(Text, TQkRange::Create2(xEnd + 2, last), y, yEnd) || yEnd >= last || Text[yEnd + 1] != u')')
        return false;
    Point = TGPPointF(x, y);
    EndIndex = yEnd + 1;
    return true;
}

bool ABC_Parse_Rotate(const QString& Text, const TQkRange& Range, TrecNvx4Rotate& Rotate, int32_t& EndIndex)
{
    Rotate.SetToDefault();
    EndIndex = -1;
    static const QString Keyword = QStringLiteral("Rotate");
    // The range must be longer than the keyword, so that at least one character is left for the
    // angle, as in "Rotate45".
    if (!ABC_RangeIsValid(Text, Range) || Range.Length <= Keyword.size() ||
        !ABC_MatchKeywordAt(Text, Range, Keyword, true, false))
        return false;
    const int32_t numberStart = Range.StartIndex + static_cast<int32_t>(Keyword.size());
    float angle = 0;
    int32_t end = -1;
    if (!ABC_ParseFloat(Text, TQkRange::Create2(numberStart, Range.GetEndIndex()), angle, end))
        return false;
    Rotate.FromAngle(angle);
    EndIndex = end;
    return true;
}

namespace {

// The readers of the transform fields in their order; each reads at the
// start of its trimmed field and answers the last character it read.
struct TTransformFieldReader {
    TNvx4ABCTokenType TokenType;
    bool (*Read)(const QString& Text, const TQkRange& Field, TrecNvx4SymbolTransform2& Transform, int32_t& EndIndex);
};

// Reads into a local first, so a field that does not read leaves the default in Value;
// ReadBoolField does the same.
bool ReadNumberField(const QString& Text, const TQkRange& Field, float& Value, int32_t& EndIndex)
{
    float v = 0;
    if (!ABC_ParseFloat(Text, Field, v, EndIndex))
        return false;
    Value = v;
    return true;
}

bool ReadBoolField(const QString& Text, const TQkRange& Field, bool& Value, int32_t& EndIndex)
{
    bool b = false;
    if (!ABC_ParseBoolean(Text, Field, b, EndIndex, true))
        return false;
    Value = b;
    return true;
}

// The index of an entry is the position of its field in the braces, so the order here is part of
// the notation. The length of the table is also the number of fields that are looked at.
const TTransformFieldReader TransformFieldReaders[] = {
    {ttNumber, [](const QString& T, const TQkRange& F, TrecNvx4SymbolTransform2& X,
                  int32_t& E) { return ReadNumberField(T, F, X.Sx, E); }},
    {ttNumber, [](const QString& T, const TQkRange& F, TrecNvx4SymbolTransform2& X,
                  int32_t& E) { return ReadNumberField(T, F, X.Sy, E); }},
    {ttBool, [](const QString& T, const TQkRange& F, TrecNvx4SymbolTransform2& X,
                int32_t& E) { return ReadBoolField(T, F, X.bMirror, E); }},
    {ttBool, [](const QString& T, const TQkRange& F, TrecNvx4SymbolTransform2& X,
                int32_t& E) { return ReadBoolField(T, F, X.bItalic, E); }},
    {ttRotate, [](const QString& T, const TQkRange& F, TrecNvx4SymbolTransform2& X,
                  int32_t& E) { return ABC_Parse_Rotate(T, F, X.Rotate, E); }},
};

} // namespace

// Takes any closed brace group, even one in which no field reads. "{C:0}" would pass as a
// transform with default values, so a caller that allows both must try the control options first.
// TokenItems is added to and not cleared, and stays as it was when there is no group.
bool ABC_Parse_SymbolTransform(const QString& Text, const TQkRange& Range, TrecNvx4SymbolTransform2& Transform,
                               TNvx4ABCTokenInfoItems& TokenItems, int32_t& EndIndex)
{
    Transform.SetToDefault();
    EndIndex = -1;
    TQkRange inner;
    int32_t close = -1;
    if (!BraceGroupAt(Text, Range, inner, close))
        return false;
    TrecNvx4SymbolTransform2 transform;
    transform.SetToDefault();
    TRangeArray fields;
    ABC_SplitRange(Text, inner, u',', true, true, fields);
    const size_t count = std::min(fields.size(), std::size(TransformFieldReaders));
    // Each field stands alone: one that does not read keeps its default and the next is still
    // tried. "{2,x,True}" sets Sx to 2, leaves Sy as it was and sets bMirror. The token of a field
    // ends at the last character read, which may lie before the end of the field.
    for (size_t i = 0; i < count; ++i) {
        int32_t end = -1;
        if (TransformFieldReaders[i].Read(Text, fields[i], transform, end))
            TokenItems_Add(TokenItems, TransformFieldReaders[i].TokenType, TQkRange::Create2(fields[i].StartIndex, end));
    }
    Transform = transform;
    EndIndex = close;
    return true;
}
