#pragma once
// The signs that change the order in which a song's measures are played, and
// how they unroll into that order. A song's signs (repeat barlines, voltas,
// D.C., D.S., Fine, segno and coda marks, repeat dots at a system start) are
// collected by the model (Nvx4.Buffer.SimpleBuffer.RepeatScan.cpp) into a
// TrecNvx5RepeatSymbolArray, each sign placed on a system measure. Sorted and
// checked, the array classifies itself into one of eleven repeat patterns,
// tried in a fixed order, and expands the first that matches into repeat
// pieces: a range of system measures and how often it is played in a row
// (0 when the signs leave it open, so that the lyric verses decide).
//
// Everything here is a plain value computed from the array alone: nothing is
// kept between two solves. Ranges of system measures are inclusive [a, b]
// as TQkRange; a piece whose range comes out empty or invalid is dropped.

#include "MyUtils.Range.h"
#include "Nvx4.Basic.Common.h"

#include <cstdint>
#include <vector>

// ===========================================================================
// Signs
// ===========================================================================

// The kind of a sign, in this order. The scan never makes rstFinal.
enum TNvx5RepeatSymbolType : uint8_t {
    rstNone,
    rstFangZiStart, // a volta starts
    rstFangZiEnd,   // a volta ends
    rstRepeatStart,
    rstRepeatEnd,
    rstFinal,
    rstDS,
    rstDC,
    rstFine,
    rstSegno,
    rstCodaStart,
    rstCodaEnd,
    rstDS1,
    rstDS2,
    rstDS3,
    rstSegno1,
    rstSegno2,
    rstSegno3
};

// One sign on the system measure it belongs to.
struct TrecNvx5RepeatSymbol {
    // -1 for none.
    int32_t SystemMeasure = -1;
    TNvx5RepeatSymbolType AType = rstNone;
    // The symbol that carries the sign: a basic index for barlines, an
    // attach index for voltas and marks; an attach index of -1 for a sign
    // the check adds.
    TrecNvx4SymbolBufferIndex SymbolIndex;
    // Of a volta start: its pass numbers ("1.2." gives [1, 2]); else empty.
    std::vector<int32_t> VerseArray;

    static TrecNvx5RepeatSymbol Create(int32_t ASystemMeasure, TNvx5RepeatSymbolType AType,
                                       const TrecNvx4SymbolBufferIndex& ASymbolIndex,
                                       std::vector<int32_t> AVerseArray = {});
    // (-1, rstNone, an invalid index, no pass numbers).
    void SetToInvalid() { *this = TrecNvx5RepeatSymbol(); }
    // No system measure or no kind.
    bool IsInvalid() const { return SystemMeasure < 0 || AType == rstNone; }
};

// ===========================================================================
// Pieces
// ===========================================================================

// A range of system measures played PassCount times in a row; 0 when the
// signs do not fix the count.
struct TrecNvx5RepeatPiece {
    TQkRange SystemMeasureRange;
    int32_t PassCount = 0;

    static TrecNvx5RepeatPiece Create(const TQkRange& ARange, int32_t APassCount) { return {ARange, APassCount}; }
    // [AFirst, ALast] played APassCount times.
    static TrecNvx5RepeatPiece Create2(int32_t AFirst, int32_t ALast, int32_t APassCount)
    {
        return {TQkRange::Create2(AFirst, ALast), APassCount};
    }
    void SetToInvalid() { *this = TrecNvx5RepeatPiece(); }
    // Its range is invalid or empty.
    bool IsInvalid() const { return SystemMeasureRange.IsInvalidOrEmpty(); }
};

struct TrecNvx5RepeatPieceArray {
    std::vector<TrecNvx5RepeatPiece> Value;

    // Appends; an invalid piece is dropped.
    void AddItem(const TrecNvx5RepeatPiece& AItem);
    // AddItem of each piece of Another, in order.
    void AddAnother(const TrecNvx5RepeatPieceArray& Another);
    void Clear() { Value.clear(); }
    void SetToInvalid() { Clear(); }
    // An invalid piece out of range.
    TrecNvx5RepeatPiece GetItem(int32_t ItemIndex) const;
    int32_t GetItemsCount() const { return static_cast<int32_t>(Value.size()); }
    // No valid piece (also when empty).
    bool IsInvalid() const;
    // A valid piece is removed and Another inserted at its place as often as
    // the removed piece's PassCount (0 times removes it); nothing otherwise.
    void ReplaceItemWithAnotherPieceArray(int32_t ItemIndexToReplace, const TrecNvx5RepeatPieceArray& Another);
};

// The repeat patterns the solver knows, in the order of their values.
enum TNvx5RepeatPatternType : uint8_t {
    rptNoRepeat,
    rptSimpleRepeat,
    rptSimpleRepeatAndDSDC,
    rptFangZi,
    rptFangZiAndDSDC,
    rptFangZiAndDCAndJieShuJv,
    rptFangZiAnd2thEndDSDC,
    rptFangZiAndEndDC,
    rptFangZiAndEndDS,
    rptFangZiQianTao,
    rptMultiDS
};

// ===========================================================================
// Volta information
// ===========================================================================

// One volta start of a sign array.
struct TrecNvx5FangZiInfoItem {
    int32_t SystemMeasure_Start = -1;
    std::vector<int32_t> VerseNumberArray;
    // Its rstFangZiStart in the sign array.
    int32_t ItemIndexOfRepeatSymbolArray = -1;

    bool IsInvalid() const { return SystemMeasure_Start < 0 || ItemIndexOfRepeatSymbolArray < 0; }
    // Valid, with at least one pass number.
    bool WithVerseNumber() const { return !IsInvalid() && !VerseNumberArray.empty(); }
    // Its pass numbers are exactly [AVerseNumber].
    bool IsVerseNumber(int32_t AVerseNumber) const;
    bool IncludeVerseNumber(int32_t AVerseNumber) const;
    // 0 without pass numbers.
    int32_t GetMaxVerseNumber() const;
};

// The voltas of a sign array whose range is R: where the repeat they end
// starts, where its main body ends (the measure before the first volta),
// and one item per volta start. Volta i runs from its start to the measure
// before the next start, the last one to R's end.
struct TrecNvx5FangZiInfoArray {
    TQkRange SystemMeasureRange;
    int32_t SystemMeasure_RepeatStart = -1;
    int32_t SystemMeasure_Skip = -1;
    std::vector<TrecNvx5FangZiInfoItem> Value;

    void SetToInvalid() { *this = TrecNvx5FangZiInfoArray(); }
    // R invalid or empty, no main body or repeat start, or fewer than two valid items.
    bool IsInvalid() const;
    int32_t GetItemsCount() const { return static_cast<int32_t>(Value.size()); }
    // The last item is valid and has no pass numbers (an ending phrase).
    bool IsJieShuJv(int32_t AItemIndex) const;
    bool HasJieShuJv() const { return IsJieShuJv(GetItemsCount() - 1); }
    // The pass numbers of the voltas (without an ending phrase) are, taken
    // together, exactly 1 to their count, and the first volta has pass 1.
    bool IsVeryGood() const;
    // More than three voltas, the first four numbered [1], [2], [1], [2].
    bool IsFangZiQianTao() const;
    // The first item whose pass numbers include (or, without the flag, are)
    // the number; -1.
    int32_t IndexOf_ByVerseNumber(int32_t AVerseNumber, bool bIncludeOrIs_Include) const;
    // The number of pass numbers of an item; 0 out of range.
    int32_t GetVerseCount(int32_t AItemIndex) const;
    // The largest pass number of all items; 0 when none.
    int32_t GetMaxVerseNumber() const;
    // Volta i's range; the main body; the main body with the first volta.
    TQkRange GetFangZiRange(int32_t AItemIndex) const;
    TQkRange GetMainBodyRange() const;
    TQkRange GetMainBodyAndFirstFangZiRange() const;

    // The passes of the voltas: [R.s, repeat start - 1] first unless
    // bStartFromRepeatStartOfFangZi, then pass by pass when the numbering
    // is very good, else volta by volta (GetRepeatPieces_OfItem). Nothing
    // for an invalid array.
    TrecNvx5RepeatPieceArray GetRepeatPieces(bool bStartFromRepeatStartOfFangZi) const;
    // Volta i played as its pass numbers say, without regard to the others:
    // the first with the main body, as often as it has pass numbers (at
    // least once); a later one as often, each time after the main body.
    TrecNvx5RepeatPieceArray GetRepeatPieces_OfItem(int32_t AItemIndex) const;
};

// ===========================================================================
// D.S. and D.C. information
// ===========================================================================

enum TNvx5DSDCInfoItemType : uint8_t { ddiitDCorDS, ddiitSegno, ddiitCodaStart, ddiitCodaEnd, ddiitFine };

struct TrecNvx5DSDCInfoItem {
    TNvx5DSDCInfoItemType ItemType = ddiitDCorDS;
    bool bDCorDS_isDC = false;
    int32_t SystemMeasure = -1;
    int32_t ItemIndexOfRepeatSymbolArray = -1;

    bool IsInvalid() const { return SystemMeasure < 0 || ItemIndexOfRepeatSymbolArray < 0; }
};

// The first D.C. or D.S. of a sign array with its return point, the end of
// the pass after the jump and the section that pass skips.
struct TrecNvx5DSDCInfoArray {
    TQkRange SystemMeasureRange;
    bool bDCorDS_isDC = false;
    // The measure that carries the D.C. or D.S.
    int32_t SystemMeasure_DSDC = -1;
    // Where the jump goes to: the range's start for a D.C., the segno for a D.S.
    int32_t SystemMeasure_RepeatStart = -1;
    // Where the pass after the jump ends: the Fine, else the range's end.
    int32_t SystemMeasure_RepeatEnd = -1;
    // Skipped on the pass after the jump; invalid when there is none.
    TQkRange SystemMeasureRange_Coda;
    std::vector<TrecNvx5DSDCInfoItem> Value;

    void SetToInvalid() { *this = TrecNvx5DSDCInfoArray(); }
    // R invalid or empty, a measure missing, no items, the pass after the
    // jump ending before it starts, or a coda not strictly inside it.
    bool IsInvalid() const;
    bool HasCoda() const { return SystemMeasureRange_Coda.IsNonEmpty(); }
    // Nearest item of the kind from ItemIndex_from on (towards 0 with bBackward); -1.
    int32_t IndexOf(TNvx5DSDCInfoItemType AType, int32_t ItemIndex_from, bool bBackward) const;
    // The pass up to the jump unless bStartFromSegno ([fromPos or R.s,
    // the D.C. or D.S.]), then the pass after it, the coda skipped.
    TrecNvx5RepeatPieceArray GetRepeatPieces(bool bStartFromSegno, int32_t fromPos) const;
};

// ===========================================================================
// The signs of a song
// ===========================================================================

struct TrecNvx5RepeatSymbolArray {
    // The scanned range, trimmed to the measures that hold notes.
    TQkRange SystemMeasureRange;
    std::vector<TrecNvx5RepeatSymbol> Value;

    // ---- the list ----
    // Range (-1, 0), no items.
    void SetToInvalid() { *this = TrecNvx5RepeatSymbolArray(); }
    // Appends; an invalid sign is dropped.
    void AddItem(const TrecNvx5RepeatSymbol& AItem);
    void DeleteItem(int32_t AItemIndex);
    // An invalid sign out of range / null out of range.
    TrecNvx5RepeatSymbol GetItem(int32_t ItemIndex) const;
    const TrecNvx5RepeatSymbol* GetItemPtr(int32_t ItemIndex) const;
    TrecNvx5RepeatSymbol* GetItemPtr(int32_t ItemIndex);
    int32_t GetItemsCount() const { return static_cast<int32_t>(Value.size()); }
    // The item's fields; -1, rstNone or empty when out of range or invalid.
    int32_t GetItem_SystemMeasure(int32_t ItemIndex) const;
    TNvx5RepeatSymbolType GetItem_Type(int32_t ItemIndex) const;
    std::vector<int32_t> GetItem_VerseArray(int32_t ItemIndex) const;
    // The nearest item of the kind from ItemIndex_from towards the end (or
    // towards 0 with bBackward); -1 when none.
    int32_t IndexOf(TNvx5RepeatSymbolType AType, int32_t ItemIndex_from, bool bBackward) const;
    int32_t IndexOf_FangZiStart(int32_t from) const { return IndexOf(rstFangZiStart, from, false); }
    int32_t IndexOf_RepeatEnd(int32_t from) const { return IndexOf(rstRepeatEnd, from, false); }
    // Its range is invalid or empty, or no item is valid.
    bool IsInvalid() const;

    // ---- cleaning ----
    // By system measure, a stable sort; within one measure a volta start
    // before a volta end, a repeat start before a repeat end, a coda start
    // before a coda end; all other signs of a measure keep their order.
    void Sort();
    // On the sorted array: the rest of the song after the last volta
    // becomes a final volta; a final volta after a first one numbered [1]
    // becomes [2]; the repeat ends a volta implies are dropped.
    void Check();

    // ---- solving (Nvx4.Buffer.RepeatPatterns.cpp) ----
    // The signs inside the range X, in order, with range X; invalid when X
    // is invalid, empty or not inside this array's range.
    TrecNvx5RepeatSymbolArray GetSubArray(const TQkRange& X) const;
    TrecNvx5FangZiInfoArray GetFangZiInfoArray() const;
    TrecNvx5DSDCInfoArray GetDSDCInfoArray() const;
    // The pieces of the first pattern that matches, and the pattern.
    TrecNvx5RepeatPieceArray GetRepeatPatternAndRepeatPieces(TNvx5RepeatPatternType& APattern) const;
    TrecNvx5RepeatPieceArray GetRepeatPieces() const;
    // The matchers, in the order they are tried: true with their pieces when
    // the array holds the pattern, false with none.
    bool IsPattern_MultiDS(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_FangZiQianTao(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_FangZiAndEndDC(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_FangZiAndEndDS(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_FangZiAndDCAndJieShuJv(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_FangZiAnd2thEndDSDC(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_FangZiAndDSDC(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_FangZi(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_SimpleRepeatAndDSDC(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_SimpleRepeat(TrecNvx5RepeatPieceArray& Pieces) const;
    bool IsPattern_NoRepeat(TrecNvx5RepeatPieceArray& Pieces) const;
    // The simple repeats of X, else X once; the voltas of X, else X once.
    TrecNvx5RepeatPieceArray GetRepeatPieces_AsSimpleRepeatOrNoRepeat(const TQkRange& ASystemMeasureRange) const;
    TrecNvx5RepeatPieceArray GetRepeatPieces_AsFangZi(const TQkRange& ASystemMeasureRange) const;
    // Every piece replaced by its own simple repeats (an open count played
    // twice), as often as the piece's PassCount.
    TrecNvx5RepeatPieceArray RepeatPieces_ConvertToSimpleRepeat(const TrecNvx5RepeatPieceArray& RepeatPieces) const;
};
