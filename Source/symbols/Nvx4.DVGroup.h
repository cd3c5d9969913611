#pragma once
// The duration-value groups: the fixed table of rhythm figures that the notes
// of one beat may form under one set of underlines (two eighths, a dotted
// eighth and a sixteenth, four sixteenths, ...). The table answers which row
// the durations of a run of notes form, which rows exist for a beat unit and
// a note count, and which row comes next when the user toggles the figure of
// a run of notes.
//
// Each row is written as a short pattern text (beat unit, note count, unit,
// extra flag, tuplet flag, priority, then the note lengths in units) and
// parsed when the table is built; a built table never changes. The four
// tables (with or without the single-note rows, new or old toggle order) are
// built once per run and shared (DVGroupItems_GetShared), so that a model can
// hold the current one through a shared pointer and an older model never
// frees what a newer one reads.

#include "Nvx4.Basic.Common.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The unit the note lengths of a pattern are counted in: 0.5, 0.25, 0.125
// and 0.0625 quarters.
enum TNvx4DVGroupItem_MinDV : uint8_t { dvgiut8th, dvgiut16th, dvgiut32th, dvgiut64th };

// Place in the toggle cycle, 0..10: 0 comes first; 10 ("PPPP") is the lowest
// priority; rows with 0..9 are the often-used rows.
using TNvx4DVGroupItem_Priority = uint8_t;
constexpr TNvx4DVGroupItem_Priority DVGroupItem_LowestPriority = 10;

// One pattern, a value copied by value.
struct TrecNvx4DVGroupItem {
    TNvx4UCDV UCDV = dvgiuc4th;
    TNvx4DVGroupItem_MinDV MinDV = dvgiut16th;
    // An additional pattern: skipped by the _NoExtra lookups.
    bool bExtra = false;
    // The notes are written as a tuplet (see GetTupletNumber).
    bool bTuplet = false;
    TNvx4DVGroupItem_Priority Priority = DVGroupItem_LowestPriority;
    // The length of each note in units of MinDV, first note first.
    std::vector<int32_t> Data;

    void Initialize(TNvx4UCDV AUCDV, TNvx4DVGroupItem_MinDV AMinDV, const std::vector<int32_t>& AData, bool AbExtra,
                    bool AbTuplet, TNvx4DVGroupItem_Priority APriority);
    // Quarter beat, sixteenth unit, no flags, lowest priority, no notes.
    void SetToDefault() { *this = TrecNvx4DVGroupItem(); }
    // The default item, which is invalid because it has no notes.
    void SetToInvalid() { SetToDefault(); }
    // Reads a pattern text such as "4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1"
    // (keywords in any case, the longest keyword of a field wins); on failure
    // the item is the invalid default.
    bool FromString(const QString& S);
    // At least one note.
    bool IsValid() const { return !Data.empty(); }
    int32_t GetNoteCount() const { return static_cast<int32_t>(Data.size()); }
    bool PriorityIsLowest() const { return Priority > 9; }
    // A quarter and an eighth under one triplet mark: tuplet, eighth unit, (2, 1).
    bool IsSpecial3Tuplet() const;
    // 3 for the special triplet, 0 without tuplet, else the note count.
    int32_t GetTupletNumber() const;
    // The unit in quarters; 0 for a value outside the enumeration.
    float GetDV_MinDV() const;
    float GetDV_TotalDV() const;
    // The length of note AIndex in quarters; 1.0 for an invalid item or index.
    float GetDV_FromIndex(int32_t AIndex) const;
    // The duration of note AIndex; sd4th when its length is no duration.
    TNvx4Duration GetDuration_FromIndex(int32_t AIndex) const;
    TNvx4DurationArray ToDurationArray() const;
    bool SameWith(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray) const;
    bool SameWith(TNvx4UCDV AUCDV, int32_t ANoteCount) const;
    // Same beat unit, unit, flags and note lengths; the priority is not compared.
    bool SameWith(const TrecNvx4DVGroupItem& Another) const;
};

// The pattern text of one row of a table; its positions are the stored
// values. Rows that the old toggle order changes carry their text under it.
struct TNvx4DVGroupRowText {
    const char* Text;
    // The row's text under the older toggle order; nullptr when it is the same.
    const char* OldOrderText;
    // Part of the table only with the single-note rows.
    bool bSingleNote;
};

// A built table: read-only after construction, every query a pure function
// of the table and its arguments. Item indexes are positions in this table.
class TNvx4DVGroupItems {
public:
    // Parses the built-in rows in order and checks the table; a row that does
    // not parse or a failed check raises EAssertionFailed ("Nvx4.DVGroup").
    TNvx4DVGroupItems(bool AbIncludeSingleNoteItems, bool AbOldToggleOrder);
    virtual ~TNvx4DVGroupItems() = default;
    TNvx4DVGroupItems(const TNvx4DVGroupItems&) = delete;
    TNvx4DVGroupItems& operator=(const TNvx4DVGroupItems&) = delete;

    bool GetIncludeSingleNoteItems() const { return FbIncludeSingleNoteItems; }
    bool GetOldToggleOrder() const { return FbOldToggleOrder; }

    int32_t GetItemsCount_All() const { return static_cast<int32_t>(FItems.size()); }
    // A copy of the row; the invalid default item for an index out of range.
    TrecNvx4DVGroupItem GetItem(int32_t AItemIndex) const;
    // The first row of this beat unit with these durations; -1 when none.
    int32_t IndexOf(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray) const;
    // The same, skipping the extra rows.
    int32_t IndexOf_NoExtra(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray) const;
    // IndexOf_NoExtra of durations given last note first.
    int32_t IndexOf_Invert_NoExtra(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray_Invert) const;
    // The rows of this beat unit and note count in toggle order: the often
    // rows by priority, then the lowest rows in table order. OftenItemCount
    // is the number of often rows.
    std::vector<int32_t> FindItems(TNvx4UCDV AUCDV, int32_t ANoteCount, int32_t& OftenItemCount) const;
    // The first row of FindItems when there is an often row; else -1.
    int32_t GetDefaultItemIndexWhenToggle(TNvx4UCDV AUCDV, int32_t ANoteCount) const;
    // The smallest note count of the beat unit's rows; 999 when there is none.
    int32_t GetMinNoteCount(TNvx4UCDV AUCDV) const;
    // The largest note count of the beat unit's rows; 0 when there is none.
    int32_t GetMaxNoteCount(TNvx4UCDV AUCDV) const;
    // The next pattern for a run of notes. false (both indexes -1) when the
    // note count has no rows, or the run forms no row and is neither forced
    // nor a run of quarters. Otherwise true: NewItemIndex follows OldItemIndex
    // in the toggle cycle (among the often rows only, when asked), or is the
    // cycle's first row when the old figure is not in the cycle.
    bool Toggle(TNvx4UCDV AUCDV, const TNvx4DurationArray& OldDurationArray, bool bToggleBetweenOfenItemsOnly,
                bool bForce, int32_t& OldItemIndex, int32_t& NewItemIndex) const;
    // Every row valid and no two rows the same (SameWith).
    bool Check() const;

protected:
    // A table of the given rows instead of the built-in ones.
    TNvx4DVGroupItems(bool AbIncludeSingleNoteItems, bool AbOldToggleOrder, std::span<const TNvx4DVGroupRowText> ARows);

private:
    void AddRows(std::span<const TNvx4DVGroupRowText> ARows);
    // The first row of the beat unit with these durations, extra rows
    // skipped when asked; -1 when none.
    int32_t IndexOfDurations(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray, bool bSkipExtra) const;

    bool FbIncludeSingleNoteItems;
    bool FbOldToggleOrder;
    std::vector<TrecNvx4DVGroupItem> FItems;
    // ToDurationArray of each row, so that lookups compare without converting.
    std::vector<TNvx4DurationArray> FDurations;
};

// A built-in row text parsed; raises EAssertionFailed with
// "TNvx4DVGroupItem.FromString Failed." when it does not parse.
TrecNvx4DVGroupItem DVGroupItem_FromRowText(const QString& ARowText);

// The built table of these flags. Each of the four tables is built once per
// run, on the first request for any of them, and shared from then on.
std::shared_ptr<const TNvx4DVGroupItems> DVGroupItems_GetShared(bool AbIncludeSingleNoteItems, bool AbOldToggleOrder);
