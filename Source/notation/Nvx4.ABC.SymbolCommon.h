#pragma once
// What every item the scanner reads starts with: its kind, the characters it
// covers and its typed tokens (through which an edit replaces one field of an
// item without rewriting the rest); the horizontal location that places
// attachments, verse prefixes and page items; the verse prefix that opens a
// lyric verse; the reader of one basic symbol of the .Voice section; the
// control options in braces that follow a basic symbol; and the point,
// rotation and transform fields that several sections share.

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Heap.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QVarLengthArray>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

enum TNvx4ABCParseInfoType : uint8_t {
    pitInvalid,
    pitNote,
    pitNote_ArcStartings,
    pitNote_Articulations,
    pitNote_Grace,
    pitNote_Pithces,
    pitNote_Duration,
    pitNote_ArcEndings,
    pitSymbolControlOptions,
    pitBarline,
    pitBarline_Pure,
    pitBarline_FangZi,
    pitAccompMarker,
    pitReturn,
    pitMeter,
    pitKey,
    pitOption,
    pitFontInfo,
    pitSectionItem_Attachments,
    pitSectionItem_Attachments_Header,
    pitSectionItem_Attachments_Text,
    pitSectionItem_Attachments_FangZi,
    pitSectionItem_Attachments_Arc,
    pitSectionItem_Attachments_Dynamic,
    pitSectionItem_Attachments_Often,
    pitSectionItem_Attachments_Lyric,
    pitSectionItem_Attachments_Branch,
    pitSectionItem_Attachments_Brace,
    pitSectionItem_Page,
    pitSectionItem_Page_Header,
    pitSectionItem_Page_Value,
    pitPureLyric,
    pitLyric,
    pitLocationPrefix,
    pitHorzLocation,
    pitBarlinesAndNotesToSkip,
    pitText,
    pitText_WhiteSpace,
    pitText_Text,
    pitText_KeyAndMeters,
    pitText_PureNote,
    pitText_Gap,
    pitText_Tempo,
    pitText_Grace,
    pitText_Chord,
    pitText_BarNumber,
    pitText_Rectangle,
    pitText_Ellipse,
    pitText_Arc,
    pitPageSymbol_Value,
    pitReserved
};

enum TNvx4ABCTokenType : uint8_t {
    ttUnknown,
    ttGeneral,
    ttControlOptions,
    ttTitleItemName,
    ttTitleItemText,
    ttSectionName,
    ttSectionItemName,
    ttHorzLocation,
    ttPageLocation,
    ttFontUsage,
    ttAttachOftenTypeName,
    ttFontInfo_Param,
    ttString,
    ttNumber,
    ttBool,
    ttFontStyle,
    ttOcupy,
    ttNoteSubStyle,
    ttOffset,
    ttRotate,
    ttLineSymbolContinueStyle,
    ttOpionName,
    ttOptionValue,
    ttAttachBranchAutoAlign,
    ttAttachBranchVoice,
    ttAttachBranchLyrics,
    ttBarline_Pure,
    ttBarline_Pure_Barline,
    ttBarline_FangZi,
    ttAccompMarker,
    ttText,
    ttReturn,
    ttLyricPrefix,
    ttKeyAndMeters,
    ttNote_Pitches,
    ttNote_Duration,
    ttNote_Grace,
    ttNote_Articulations,
    ttNote_ArcStartings,
    ttNote_ArcEndings,
    ttBarlinesAndNotesToSkip,
    ttPureLyric,
    ttSectionAttachmentsItemHeader,
    ttSectionPageItemHeader,
    ttReserved
};

struct TrecNvx4ABCTokenInfoItem {
    TNvx4ABCTokenType aType = ttUnknown;
    TQkRange ABCTextRange;

    void Initialize(TNvx4ABCTokenType AaType, const TQkRange& AAbcTextRange)
    {
        aType = AaType;
        ABCTextRange = AAbcTextRange;
    }
    bool operator==(const TrecNvx4ABCTokenInfoItem& o) const
    {
        return aType == o.aType && ABCTextRange == o.ABCTextRange;
    }
};
// The tokens of an item in reading order. Most items carry one or two (a
// note: its pitch and its duration) and a document holds tens of thousands
// of items with several headers each: up to two tokens are kept inline, in
// the place that a longer list's pointer takes, so that reading an item does
// not allocate for its tokens and a list takes 32 bytes. A longer list made
// while a record pool is current takes its room from that pool: such a list
// must not outlive the pool (as the records that hold it do not).
class TNvx4ABCTokenInfoItems {
public:
    using value_type = TrecNvx4ABCTokenInfoItem;
    using iterator = TrecNvx4ABCTokenInfoItem*;
    using const_iterator = const TrecNvx4ABCTokenInfoItem*;

    TNvx4ABCTokenInfoItems() = default;
    TNvx4ABCTokenInfoItems(std::initializer_list<TrecNvx4ABCTokenInfoItem> AItems);
    TNvx4ABCTokenInfoItems(const TNvx4ABCTokenInfoItems& AOther);
    TNvx4ABCTokenInfoItems(TNvx4ABCTokenInfoItems&& AOther) noexcept;
    TNvx4ABCTokenInfoItems& operator=(const TNvx4ABCTokenInfoItems& AOther);
    TNvx4ABCTokenInfoItems& operator=(TNvx4ABCTokenInfoItems&& AOther) noexcept;
    ~TNvx4ABCTokenInfoItems();

    qsizetype size() const { return FSize; }
    bool isEmpty() const { return FSize == 0; }
    bool empty() const { return FSize == 0; }
    TrecNvx4ABCTokenInfoItem* data() { return Items(); }
    const TrecNvx4ABCTokenInfoItem* constData() const { return Items(); }
    iterator begin() { return Items(); }
    iterator end() { return Items() + FSize; }
    const_iterator begin() const { return Items(); }
    const_iterator end() const { return Items() + FSize; }
    TrecNvx4ABCTokenInfoItem& operator[](qsizetype AIndex) { return Items()[AIndex]; }
    const TrecNvx4ABCTokenInfoItem& operator[](qsizetype AIndex) const { return Items()[AIndex]; }
    // The first and the last item of a list that is not empty.
    const TrecNvx4ABCTokenInfoItem& front() const { return Items()[0]; }
    const TrecNvx4ABCTokenInfoItem& back() const { return Items()[FSize - 1]; }
    const TrecNvx4ABCTokenInfoItem& first() const { return front(); }
    const TrecNvx4ABCTokenInfoItem& last() const { return back(); }

    void push_back(const TrecNvx4ABCTokenInfoItem& AItem)
    {
        // Room left (always so for the first two): no call, no copy loop.
        if (FSize < FCapacity)
            Items()[FSize++] = AItem;
        else
            append(&AItem, 1);
    }
    void append(const TrecNvx4ABCTokenInfoItem& AItem) { push_back(AItem); }
    void append(const TrecNvx4ABCTokenInfoItem* AItems, qsizetype ACount);
    // Room for ACount items at once, for a reader that knows about how many
    // tokens it adds: the list then does not grow step by step.
    void reserve(qsizetype ACount)
    {
        if (ACount > static_cast<qsizetype>(FCapacity))
            Reserve(static_cast<uint32_t>(ACount));
    }
    // Empties the list; a longer list keeps its room.
    void clear() { FSize = 0; }
    // Keeps the first ACount items (all when there are fewer).
    void truncate(qsizetype ACount)
    {
        if (ACount >= 0 && ACount < static_cast<qsizetype>(FSize))
            FSize = static_cast<uint32_t>(ACount);
    }
    // Removes the items APredicate holds for; answers how many.
    template <typename TPredicate>
    qsizetype removeIf(TPredicate APredicate)
    {
        TrecNvx4ABCTokenInfoItem* items = Items();
        uint32_t kept = 0;
        for (uint32_t i = 0; i < FSize; ++i)
            if (!APredicate(items[i]))
                items[kept++] = items[i];
        const qsizetype removed = FSize - kept;
        FSize = kept;
        return removed;
    }
    bool operator==(const TNvx4ABCTokenInfoItems& AOther) const;
    // Whether a longer list's room came from the heap rather than from a pool.
    bool HoldsHeapMemory() const;

private:
    static constexpr uint32_t InlineCount = 2;
    bool IsInline() const { return FCapacity == InlineCount; }
    TrecNvx4ABCTokenInfoItem* Items() const
    {
        return IsInline() ? std::launder(reinterpret_cast<TrecNvx4ABCTokenInfoItem*>(FStorage.Inline)) : FStorage.Heap;
    }
    void Reserve(uint32_t ACapacity);
    void FreeHeap();

    uint32_t FSize = 0;
    uint32_t FCapacity = InlineCount;
    union TStorage {
        alignas(TrecNvx4ABCTokenInfoItem) std::byte Inline[InlineCount * sizeof(TrecNvx4ABCTokenInfoItem)];
        TrecNvx4ABCTokenInfoItem* Heap;
    };
    mutable TStorage FStorage{};
};
static_assert(std::is_trivially_copyable_v<TrecNvx4ABCTokenInfoItem>);

inline void TokenItems_Add(TNvx4ABCTokenInfoItems& TokenItems, TNvx4ABCTokenType aType, const TQkRange& ARange)
{
    TokenItems.push_back({aType, ARange});
}
void TokenItems_AddItems(TNvx4ABCTokenInfoItems& TokenItems, const TNvx4ABCTokenInfoItems& Others);
// The first token of that type, or nullptr.
const TrecNvx4ABCTokenInfoItem* TokenItems_Find(const TNvx4ABCTokenInfoItems& TokenItems, TNvx4ABCTokenType aType);
bool TokenItems_GetRange(const TNvx4ABCTokenInfoItems& TokenItems, TNvx4ABCTokenType aType, TQkRange& ARange);

struct TrecNvx4ABCParseInfo_SymbolHeader {
    TNvx4ABCParseInfoType aType = pitInvalid;
    TQkRange ABCTextRange;
    TNvx4ABCTokenInfoItems TokenItems;

    void SetToInvalid();
    bool IsValid() const { return aType != pitInvalid; }
    void InitializeToLyrics(const TQkRange& AABCTextRange);
};


// Memory for the basic-symbol records that one buffer reads (and for their
// longer token lists), and for the symbols its model builds: a document holds
// tens of thousands of them and every compile makes them all anew, so they
// are carved from large slabs of the pool instead of the general heap.
// Blocks of one size are carved from slabs of their own, so that the
// records or symbols of one kind lie back to back in the order they were
// made, and a walk over them reads memory in one direction, which the
// processor fetches ahead of the walk; mixed with blocks of other sizes, a
// walk over a large score's notes would skip about and wait on every line.
// A block given back goes on a free list for the next block of its size
// (and, in a build with AddressSanitizer, is poisoned until then). The
// slabs come from the reserve the pool was given and go back to it with the
// pool, for the next compile's pools; a pool without one takes its slabs
// from the heap and frees them. Each buffer and model has pools of its own,
// so two documents can be read at once; what was carved from a pool must
// not outlive it.
class TNvx4ParseRecordPool {
public:
    explicit TNvx4ParseRecordPool(THeapSlabReserve* AReserve = nullptr) : FReserve(AReserve) {}
    ~TNvx4ParseRecordPool();
    TNvx4ParseRecordPool(const TNvx4ParseRecordPool&) = delete;
    TNvx4ParseRecordPool& operator=(const TNvx4ParseRecordPool&) = delete;

    // A block of at least ASize bytes, 16-byte aligned; nullptr for a size
    // the pool does not keep (the caller takes it from the heap).
    void* Allocate(std::size_t ASize);
    // Gives back a block of this pool of the size it was allocated with.
    void Release(void* ABlock, std::size_t ASize);
    // Whether Allocate serves blocks of this size.
    static constexpr bool Keeps(std::size_t ASize) { return ASize > 0 && ASize <= ClassCount * Granule; }
    // The bytes the pool holds in slabs.
    std::size_t GetSlabBytes() const { return FSlabs.size() * SlabSize; }

    // The pool the records read on this thread come from while a scope is
    // alive (a buffer's scan); nullptr outside (then records use the heap).
    static TNvx4ParseRecordPool* Current();
    // The pool a record or a longer token list came from; nullptr for the heap.
    static TNvx4ParseRecordPool* PoolOf(const void* ABlock);
    class TScope {
    public:
        explicit TScope(TNvx4ParseRecordPool& APool);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TNvx4ParseRecordPool* FPrevious;
    };

private:
    static constexpr std::size_t Granule = 16;
    static constexpr std::size_t ClassCount = 128; // blocks up to 2 KB
    static constexpr std::size_t SlabSize = THeapSlabReserve::SlabBytes;
    struct TFreeBlock {
        TFreeBlock* Next;
    };

    TFreeBlock* FFreeLists[ClassCount] = {};
    THeapSlabReserve* FReserve;
    std::vector<std::byte*> FSlabs; // the reserve's, lent while the pool lives
    // Where the next block of each size is carved, and the bytes left there.
    std::byte* FCarveNext[ClassCount] = {};
    std::size_t FCarveLeft[ClassCount] = {};
};

// The base of the records that the basic-symbol reader makes (note, barline,
// accompaniment marker, return, meter, text). The .Voice section owns them;
// destroying one frees what it owns, whatever its kind.
struct TrecNvx4ABCParseInfo_BasicSymbol {
    TrecNvx4ABCParseInfo_SymbolHeader Header;

    TrecNvx4ABCParseInfo_BasicSymbol() = default;
    TrecNvx4ABCParseInfo_BasicSymbol(const TrecNvx4ABCParseInfo_BasicSymbol&) = default;
    TrecNvx4ABCParseInfo_BasicSymbol& operator=(const TrecNvx4ABCParseInfo_BasicSymbol&) = default;
    virtual ~TrecNvx4ABCParseInfo_BasicSymbol() = default;

    // Whether the record holds memory outside the pool it came from (a list
    // or a text on the heap); true unless its kind answers from its fields.
    virtual bool HoldsHeapMemory() const { return true; }

    // A record made while a pool is current comes from that pool, any other
    // from the heap; each remembers where it came from.
    static void* operator new(std::size_t ASize);
    static void operator delete(void* APtr, std::size_t ASize);
};
using PNvx4ABCParseInfo_BasicSymbol = std::unique_ptr<TrecNvx4ABCParseInfo_BasicSymbol>;

// Freeing a buffer's records touches every byte of them: a document's
// records are megabytes that have long left the cache. A record that came
// from a pool and holds no memory outside it is instead left undestroyed to
// its pool, whose slabs go as a whole.
// Marks the record as one that may be left to its pool, when it is; called
// when the record is stored, after its last change. Answers whether it was.
bool ParseRecord_Settle(TrecNvx4ABCParseInfo_BasicSymbol& ARecord);
// Frees every record of the list and empties it: AToDestroy names, in
// ascending order, the places of the records that were not left to their
// pool (ParseRecord_Settle); only those are read and destroyed.
void ParseRecords_Free(std::vector<PNvx4ABCParseInfo_BasicSymbol>& ARecords, const std::vector<int32_t>& AToDestroy);
// Whether the text refers to allocated characters (a null text, or one over
// raw or static characters, does not: it has no capacity of its own).
inline bool ABC_TextHoldsHeapMemory(const QString& AText) { return AText.capacity() > 0; }

// One reader of a basic symbol kind: a new record when the kind reads at the
// range start (EndIndex at its last character), else nullptr.
using TNvx4BasicSymbolReader = PNvx4ABCParseInfo_BasicSymbol (*)(const QString& Text, const TQkRange& Range,
                                                                 int32_t& EndIndex);
// Tries, in this order, a meter, a note, a barline, an accompaniment marker,
// a quoted text and a return; the first kind that reads wins. Only the kinds
// that can begin with the range's first character are tried.
PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol(const QString& Text, const TQkRange& Range, int32_t& EndIndex);

// ---- Horizontal location ----
enum TNvx4ABCHorzLocationType : uint8_t {
    hltNone,
    hltAbsLocate_Barline,
    hltAbsLocate_MeasurePos,
    hltAbsLocate_BarlineAndNote,
    hltAbsLocate_BasicIndex,
    hltRelLocate_BarlineAndNote
};

// Where an attachment sits horizontally. The two fields mean different
// things by type (indexes are 0-based here, 1-based in the text):
//   Barline:         Field1 barline index,   Field2 left side (0/1)
//   MeasurePos:      MeasurePos (measure index with fraction)
//   BarlineAndNote:  Field1 barline position, Field2 note position
//   BasicIndex:      Field1 basic-symbol index
//   Rel BarlineAndNote: Field1 barlines count, Field2 notes count
struct TrecNvx4HorzLocation {
    TNvx4ABCHorzLocationType aType = hltAbsLocate_BarlineAndNote;
    int32_t Field1 = 0;
    int32_t Field2 = 0;
    float MeasurePos = 0;

    int32_t GetAbsLocate_Barline_MeasurePos() const { return Field1; }
    bool GetAbsLocate_Barline_bLeft() const { return Field2 != 0; }
    float GetAbsLocate_MeasurePos_MeasurePos() const { return MeasurePos; }
    int32_t GetAbsLocate_BarlineAndNote_BarlinePos() const { return Field1; }
    int32_t GetAbsLocate_BarlineAndNote_NotePos() const { return Field2; }
    int32_t GetAbsLocate_BasicIndex_BasicIndex() const { return Field1; }
    int32_t GetRelLocate_BarlineAndNote_BarlinesCount() const { return Field1; }
    int32_t GetRelLocate_BarlineAndNote_NotesCount() const { return Field2; }

    void SetToInvalid() { *this = {hltNone, 0, 0, 0}; }
    void SetToDefault() { *this = {hltAbsLocate_BarlineAndNote, 0, 0, 0}; }
    bool IsValid() const { return aType != hltNone; }
    void InitializeToAbsLocate_Barline(int32_t BarlineIndex, bool bLeft);
    void InitializeToAbsLocate_MeasurePos(float AMeasurePos);
    void InitializeToAbsLocate_BarlineAndNote(int32_t BarlinePos, int32_t NotePos);
    void InitializeToAbsLocate_BasicIndex(int32_t ABasicIndex);
    void InitializeToNoteIndex(int32_t ANoteIndex) { InitializeToAbsLocate_BarlineAndNote(0, ANoteIndex); }
    void InitializeToRelLocate_BarlineAndNote(int32_t BarlinesCount, int32_t NotesCount);
    void InitializeToSkipNoteCount(int32_t ASkipNoteCount) { InitializeToRelLocate_BarlineAndNote(0, ASkipNoteCount); }
    bool IsAbsLocate_BarlineAndNote() const { return aType == hltAbsLocate_BarlineAndNote; }
    bool IsAbsLocate_BasicIndex() const { return aType == hltAbsLocate_BasicIndex; }
    bool IsRelLocate_BarlineAndNote() const { return aType == hltRelLocate_BarlineAndNote; }
    // A copy with NotesCount + NoteCountOffset; true only for a relative location.
    bool AdjustForRelBarlineNote(int32_t NoteCountOffset, TrecNvx4HorzLocation& Location) const;
    QString ToABCText() const;

    bool operator==(const TrecNvx4HorzLocation& o) const
    {
        return aType == o.aType && Field1 == o.Field1 && Field2 == o.Field2 && MeasurePos == o.MeasurePos;
    }
};

bool ABC_Parse_HorzLocation(const QString& Text, const TQkRange& Range, TrecNvx4HorzLocation& Location,
                            int32_t& EndIndex);

// ---- Lyric verse prefix ----
// How the syllables of a lyric are shown.
struct TrecNvx4LyricExtraData {
    bool bOcupy = true;
    TNvx4FontUsage FontUsage = fuLyric;
    float Scale = 1.0f;
    TNvx4LyricCompressType CompressType = lctNormal;
    TGPColor Color = aclBlack;
    bool bAutoColor = true;

    // Occupying, fuLyric, scale 1, the document's compress type, the page's
    // foreground colour, automatic colour.
    void SetToDefault();
    // The page's lyric colour when bAutoColor, else Color.
    TGPColor GetColor() const;
    void UpdateCommpressTypeFromDocOptions();
    // Empty with bSimply when everything but the compress type is at its default.
    QString ToABCText(bool bSimply) const;
    bool operator==(const TrecNvx4LyricExtraData& o) const;
};

struct TrecNvx4LyricVersePrefix_VertInfo {
    int32_t VerseNumber = 0;
    int32_t VerseCount = 1;
    bool bShowVerseNumber = false;
    bool bLockVertLocation = false;
    float VertLocation_Locked = 0;

    void Initialize(int32_t AVerseNumber, int32_t AVerseCount, bool AbShowVerseIndex, bool AbLockVertLocation,
                    float AVertLocation_Locked);
    void SetToDefault() { Initialize(0, 1, false, false, 0); }
    float GetRealVertLocation() const;
    TQkRange GetVerseNumberRange() const { return TQkRange::Create(VerseNumber, VerseCount); }
    bool IncludeFirstVerse() const { return VerseNumber == 0; }
    bool IsCompound() const { return VerseNumber == 0 && VerseCount > 1; }
    bool RealVertLocationNotSameWithVerseNumber() const;
    QString ToABCText() const;
    bool operator==(const TrecNvx4LyricVersePrefix_VertInfo& o) const;
};

struct TrecNvx4LyricVersePrefix {
    TrecNvx4LyricVersePrefix_VertInfo VertInfo;
    TrecNvx4HorzLocation HorzLocation;
    TrecNvx4LyricExtraData ExtraInfo;

    void Initialize(const TrecNvx4LyricVersePrefix_VertInfo& AVertInfo, const TrecNvx4HorzLocation& AHorzLocation,
                    const TrecNvx4LyricExtraData& AExtraInfo);
    void SetToDefault();
    float GetRealVertLocation() const { return VertInfo.GetRealVertLocation(); }
    QString ToABCText(bool bSimply) const;
    bool operator==(const TrecNvx4LyricVersePrefix& o) const
    {
        return VertInfo == o.VertInfo && HorzLocation == o.HorzLocation && ExtraInfo == o.ExtraInfo;
    }
};

struct TrecNvx4LyricVersePrefix_WithParseInfo {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4LyricVersePrefix Value;

    void SetToInvalid();
    bool IsValid() const { return Header.IsValid(); }
    void SetToDefaultForLyrics(const TQkRange& AABCTextRange);
};

struct TrecNvx4LyricVerseInfo {
    TrecNvx4LyricVersePrefix_VertInfo VertInfo;
    TrecNvx4HorzLocation HorzLocation;
    TrecNvx4LyricExtraData ExtraData;
    bool bAutoRightLocate = false;
    QString ABCText_Lyrics;

    void SetToDefault();
    QString ToABCText_VersePrefix(bool bSimply) const;
};

bool ABC_Parse_LyricVersePrefix(const QString& Text, const TQkRange& Range,
                                TrecNvx4LyricVersePrefix_WithParseInfo& Prefix, int32_t& EndIndex);

// ---- Control options ----
struct TrecNvx4ABCParseInfo_SymbolControlOptions {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolControlOptions Value;

    void SetToInvalid();
};

// The AW part of the control options at the range start: a number not below
// -0.01, optionally followed by "(" up to seven right-line spacing numbers ")".
// EndIndex at the number or at the ")".
bool ABC_Parse_AWCoef(const QString& Text, const TQkRange& Range, TrecNvx4SymbolControlOptions_AWCoef& AWCoef,
                      int32_t& EndIndex);
// The inside of a control-options group: "C:" aw [ "," hide [ "," connect ] ].
// EndIndex is the range end: the whole group belongs to the options.
bool ABC_Parse_ControlOptions(const QString& Text, const TQkRange& Range, TrecNvx4SymbolControlOptions& Options,
                              int32_t& EndIndex);
// A group "{C:...}" at the range start; EndIndex at its "}". The header gets
// pitSymbolControlOptions and one ttControlOptions token over the group.
bool ABC_Parse_ControlOptionsInBraces(const QString& Text, const TQkRange& Range,
                                      TrecNvx4ABCParseInfo_SymbolControlOptions& Info, int32_t& EndIndex);
// The group that may follow a symbol's last character AEnd inside the
// range: when it reads, its options go to Options, its token to Header,
// and Header's range and AEnd run to its "}". Nothing changes otherwise.
void ABC_Parse_TrailingControlOptions(const QString& Text, const TQkRange& Range,
                                      TrecNvx4ABCParseInfo_SymbolHeader& Header,
                                      TrecNvx4SymbolControlOptions& Options, int32_t& AEnd);

// ---- Point, rotation and transform fields ----
// "(x,y)" without blanks; EndIndex at ")".
bool ABC_Parse_PointF(const QString& Text, const TQkRange& Range, TGPPointF& Point, int32_t& EndIndex);
// "Rotate" (any case) directly followed by an angle in degrees.
bool ABC_Parse_Rotate(const QString& Text, const TQkRange& Range, TrecNvx4Rotate& Rotate, int32_t& EndIndex);
// "{Sx, Sy, mirror, italic, RotateN}", every field optional; any brace pair
// reads, "{}" giving the default. Appends a token per field read (ttNumber,
// ttBool, ttRotate); EndIndex at "}".
bool ABC_Parse_SymbolTransform(const QString& Text, const TQkRange& Range, TrecNvx4SymbolTransform2& Transform,
                               TNvx4ABCTokenInfoItems& TokenItems, int32_t& EndIndex);
