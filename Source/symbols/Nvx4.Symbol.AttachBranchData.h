#pragma once
// The compiled voice of an attached branch: the short extra voice, with its
// own lyrics, that an attachment hangs on one note of the main voice. Its
// voice text is read into basic symbols (notes, barlines, accompaniment
// markers, meters, texts) that reuse the symbol kinds of the score with
// their flag bWithinAttachBranch set; then its arcs are paired, its note
// values and measures counted, its articulations and lyrics hung on its
// notes, and the whole laid out on one line in millimetres from the
// branch's origin and turned into drawing paths. It is a small copy of what
// the score model does for a whole voice, without line breaking, systems or
// pages.
//
// The branch record owns one of these and rebuilds it from its texts
// whenever the branch symbol is updated; the planners of branch edits only
// read it and answer text replacements. The data owns its parse records and
// symbols and is moved, never copied, so that no two owners free the same
// symbols.
//
// Edit positions address the branch for the planners and the in-place
// editor: walking the basic symbols in order, a note takes 1 + its
// right-line count positions (the note, then one per right line) and every
// other symbol one; -1 is home, before the first symbol.
//
// Edits inside a branch are planned, not performed: each planner checks one
// request against the compiled branch and answers the replacements of the
// branch's voice text that perform it, positions counted from the text's
// first character (the model shifts them to the branch's place in the
// document). A planner changes nothing; it refuses by answering false with
// empty outs.
//
// The unit is split over four files: this unit's .cpp (reading, arcs,
// note values, measures, articulations, lyrics, hiding),
// .Queries.cpp (queries, edit positions, locations, text ranges),
// .Layout.cpp (spacing, positions, drawn arcs and paths) and .Planners.cpp
// (the edit planners and the play items).

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.ComplexPlay.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.ABC.SectionLyrics.h"
#include "Nvx4.ABC.SymbolAttachBranchRecord.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolRecords.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Basic.Types.h"
#include "Nvx4.Symbol.Common.h"

#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// An edit position resolved: the basic symbol and the right line of it
// (0 for the symbol itself, k for its right line k - 1).
struct TrecNvx4AttachBranchSymbolPos {
    int32_t NormalIndex = -1;
    int32_t RightlineIndex = 0;

    bool operator==(const TrecNvx4AttachBranchSymbolPos&) const = default;
};

// One note of a branch for playback.
struct TrecNvx5AttachBranchPlayInfoItem {
    // Start in quarters from the branch's first note.
    float AtTime = 0;
    // Length in quarters, the notes tied to it included.
    float Duration = 0;
    bool bRest = false;
    // A drum note, or a branch played as drum.
    bool bDrum = false;
    // One MIDI note, several for a chord.
    TNvx4MidiNoteArray MidiNotes;
    TNvxAttachBranchPlayMode PlayMode = abpmAuto;
};
using TNvx5AttachBranchPlayInfoItems = std::vector<TrecNvx5AttachBranchPlayInfoItem>;

struct TrecNvx4AttachBranchData {
    // ---- copied from the branch record before a build ----
    TNvxAttachBranchPlayMode PlayMode = abpmAuto;
    TrecPassIndex recPassIndex;
    bool bHide = false;
    bool bAutoAlign = false;
    TrecNvx4AttachBranchAutoAlignInfo AutoAlignInfo;
    bool bForceUseSubStyle = false;
    TNvx4NoteSubStyle SubStyleToForceUse = nssNormal;
    TrecNvx4Meter InitMeter;
    // Where the first symbol stands in its measure, in eighths.
    int32_t InitBeatPos_8thCount = 0;

    // ---- stored by the build ----
    // The voice text (at most 5000 units) and the trimmed lyric text.
    QString ABCText_Voice;
    QString ABCText_Lyrics;
    TNvx4FontUsage FontUsageForLyric = fuLyric;
    // One parse record per basic symbol, in voice order (owned).
    std::vector<PNvx4ABCParseInfo_BasicSymbol> ABCBuf_Voice;
    // One verse per line of the lyric text.
    std::vector<TrecNvx4ABCParseInfo_Lyrics_Verse> ABCBuf_Lyrics;
    // The basic-index range of every arc, in pairing order.
    TRangeArray ArcRangeArray;
    // One item per arc, sorted by end index.
    std::vector<TrecNvx4ArcInfoItem> ArcInfoArray;
    TNvx4MeasureInfoArray MeasureInfoArray;
    // From each accompaniment start marker to the end marker that closes it.
    TRangeArray AccompMarkerRangeArray;
    TrecNvx4LineInfoItem LineInfo;
    std::vector<PNvx4Symbol> Buf_Basic;
    // Arcs, lyrics and articulations; each knows its basic symbol through
    // CalcInfo.InfoWhenAsAttachSymbol.
    std::vector<PNvx4Symbol> Buf_Attach;

    TrecNvx4AttachBranchData();
    TrecNvx4AttachBranchData(TrecNvx4AttachBranchData&&) noexcept;
    TrecNvx4AttachBranchData& operator=(TrecNvx4AttachBranchData&&) noexcept;
    TrecNvx4AttachBranchData(const TrecNvx4AttachBranchData&) = delete;
    TrecNvx4AttachBranchData& operator=(const TrecNvx4AttachBranchData&) = delete;
    ~TrecNvx4AttachBranchData();

    // ===== Building =====
    // Reads the two texts (each cut to 5000 units) and builds everything
    // from the fields copied in before: symbols, arcs, note values,
    // measures, articulations, accompaniment styles, lyrics, layout and
    // hiding. Whatever was built before is cleared first. A voice without a
    // basic symbol leaves the data empty. Lays out on the current drawing
    // target (DestGraphics_Get).
    void BuildFromABCText(const QString& AABCText_Voice, const QString& AABCText_Lyrics);
    // Takes the alignment table and lays the built voice out again with it,
    // as a build from the same texts would lay it out: what the texts give
    // (symbols, arc pairs, note values, measures, articulations, lyrics)
    // stays, the layout (spacing, positions, drawn arcs, lyric line, bounds)
    // is done anew. false, changing nothing, unless the voice is aligned and
    // the table has an entry for every symbol: a symbol past the table would
    // keep the spacing of the last layout, not the one it was built with.
    bool LayOutAgainForAutoAlignInfo(const TrecNvx4AttachBranchAutoAlignInfo& AInfo);
    // Frees every parse record and symbol, empties every array and resets
    // LineInfo; the copied fields and the texts stay.
    void ClearAll();
    // Updates every basic symbol (rebuilds its elements when bForce or marked).
    void Basic_UpdateSymbols(bool bForce);
    // Note values: tuplet notes by their arc (meter 4/4), the others by duration.
    void Basic_UpdateDV();
    // Tuplets without an explicit duration in x/8 meters with x a multiple
    // of 3 take that meter's tuplet value; the measures are counted again.
    void Basic_ModifyTupletDVWhenMeterFenMuIs8();
    // Hangs an attach symbol on its basic symbol and registers it there:
    // the new attach index, or -1 (keeping nothing) when its basic index is
    // not valid or it has no symbol.
    int32_t Attach_AddItem(TrecNvx4AttachBufferItem&& AItem);

    // ===== Layout (.Layout.cpp) =====
    // Spacing, lyric room, positions, drawn arcs, vertical offsets, bounds
    // and attachment positions, in this order.
    void LocateAllSymbols();
    // Automatic AW coefficients of every unlocked basic symbol, with the
    // accompaniment-marker rules.
    void AutoSetAWCoef();
    // The AW coefficients (and a note's right-line spacing) of the first
    // entries of AutoAlignInfo, at most 300 and never past the last symbol.
    void AutoSetAWCoefFromAutoAlignInfo();
    // Widens the AW before a symbol whose lyrics would run into the lyrics
    // of the previous symbol with lyrics (unless that AW is locked).
    void Lyric_CheckAllOcupy();
    // Updates every basic symbol and places them one after the other from
    // AStartPt by their AWs.
    void UpdateAllBasicSymbolsHorzPosFromAW(const TGPPointF& AStartPt);
    // One attached arc symbol per arc whose two symbols exist.
    void CreateArcs();
    void LineInfoArray_Get_VertOffset_BasicSymbolTopAndBottom();
    void LineInfoArray_Get_VertOffset_FirstLyricLine();
    // Moves every lyric (and its note's lyric bounds) down to the first lyric line.
    void AdjustLyricsVertPos();
    void LineInfoArray_GetBounds_SingleLine();
    // Every attach symbol at its basic symbol's position plus its offset.
    void UpdateAllAttachSymbolsPos();
    // The laid-out branch: Bounds the line's layout bounds; unless
    // bOnlyCalc, the paths of the basic symbols, the automatic beams (when
    // the document asks for them), the attach symbols that are not hidden
    // and the lyric melisma lines, each at its place. The symbols' own
    // paths are not changed.
    TNvx4SymbolPathes GetPathes(TGPRectF& Bounds, bool bOnlyCalc);

    // The automatic AW coefficient of one symbol from its spacing record.
    static float _AutoGetAWCoef(const TrecNvx4HorzSpacingInfoForGetAW& AInfo);
    // Sets each note's underline connect status within the range.
    void _UnderlineConnect_Update(const TQkRange& ARange);
    // The groups of notes whose underlines join (accompaniment markers
    // between them included).
    std::vector<TQkRange> _UnderlineConnect_GetInfoArray(const TQkRange& ARange) const;
    // The joined underline rectangles of the runs, at the notes' places.
    std::vector<TGPRectF> _UnderlineConnect_GetRectArray(const TQkRange& ARange);
    // The melisma lines joined over chains of lyrics, at their places.
    std::vector<TGPRectF> _UnderlineConnect_GetRectArray_Lyrics(const TQkRange& ARange) const;

    // ===== Queries (.Queries.cpp) =====
    // Out-of-range indexes answer nullptr, -1, false or 0.
    int32_t Basic_GetCount() const { return static_cast<int32_t>(Buf_Basic.size()); }
    int32_t Basic_GetLast() const { return Basic_GetCount() - 1; }
    int32_t Basic_GetNoteCount() const;
    bool IsEmpty_Basic() const { return Buf_Basic.empty(); }
    TNvx4Symbol* Basic_GetSymbol(int32_t ABasicIndex) const;
    TNvx4SymbolType Basic_GetSymbolType(int32_t ABasicIndex) const;
    bool Basic_IsNote(int32_t ABasicIndex) const { return Basic_GetSymbolType(ABasicIndex) == sbstNote; }
    bool Basic_IsBarline(int32_t ABasicIndex) const { return Basic_GetSymbolType(ABasicIndex) == sbstBarline; }
    // An index past the last symbol of a non-empty branch.
    bool Basic_IsDocEnd(int32_t ABasicIndex) const;
    bool Basic_CheckIndex(int32_t ABasicIndex) const;
    // Both ends of a valid range lie inside the buffer.
    bool Basic_CheckIndex(const TQkRange& ARange) const;
    // The first note at or after the index; -1 when none.
    int32_t Basic_FindNextNote(int32_t ABasicIndex) const;
    int32_t Basic_GetFirstNote() const { return Basic_FindNextNote(0); }
    // (0, 0) when there is no symbol.
    TGPPointF Basic_GetSymbolPos(int32_t ABasicIndex) const;

    // ---- edit positions ----
    int32_t Basic_GetSymbolCount_WithRightline() const;
    // The last edit position of the symbol; -1 for an index outside.
    int32_t Basic_GetIndexWithRightline_FromNormalIndex(int32_t ABasicIndex) const;
    // The symbol and right line of an edit position: (-1, 0) below 0 or in
    // an empty branch, the last symbol with the excess as right-line index
    // past the end. Always true.
    bool Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(
        int32_t AIndexWithRightline, TrecNvx4AttachBranchSymbolPos& ANormalIndexAndRightlineIndex) const;
    int32_t GetBasicIndexFromEditPos(int32_t AEditPos) const;
    TNvx4Symbol* GetSymbolFromEditPos(int32_t AEditPos) const;
    // The first and last edit position of the symbol at an edit position; -1 at home.
    int32_t GetEditPos_First_OfSameSymbol(int32_t AEditPos) const;
    int32_t GetEditPos_End_OfSameSymbol(int32_t AEditPos) const;
    bool EditPosIsHome(int32_t AEditPos) const { return AEditPos < 0; }
    bool EditPosIsEnd(int32_t AEditPos) const { return AEditPos >= Basic_GetSymbolCount_WithRightline() - 1; }
    // The index a new symbol goes before: 0 at home, 9999 at or after the
    // end, else symbol index + 1.
    int32_t EditPosToInsertPos(int32_t AEditPos) const;

    // ---- attach symbols ----
    int32_t Attach_GetCount() const { return static_cast<int32_t>(Buf_Attach.size()); }
    TNvx4Symbol* Attach_GetSymbol(int32_t AAttachIndex) const;
    int32_t Attach_GetBasicIndex(int32_t AAttachIndex) const;
    TNvx4Symbol* Attach_GetBasicSymbol(int32_t AAttachIndex) const;
    bool Attach_IsLyric(int32_t AAttachIndex) const;

    // ---- measures and note values ----
    int32_t GetMeasureCount() const { return static_cast<int32_t>(MeasureInfoArray.size()); }
    // The measure whose range holds the index; -1 when none.
    int32_t GetMeasureIndexFromBasicIndex(int32_t ABasicIndex) const;
    // The note-value sum within its measure before the symbol; 0 when none.
    float GetBeatPos_Before(int32_t ABasicIndex) const;
    // The note values of the notes of a valid range; 0 otherwise.
    float GetTotalDuration(const TQkRange& ARange) const;
    // The note value of a note plus those of the notes tied on to it, and
    // the last note of the tie chain (-1 and 0 for no note).
    int32_t GetNoteDurationWithTie(int32_t ABasicIndex, float& ADV) const;
    // x of the first note; 0 when none.
    float GetPosX_FirstNote() const;
    // The first symbol's left width, the distance from the first symbol to
    // the last, the last one's right width, and their sum; all 0 when empty.
    void GetWidthInfo(float& Width_Total, float& Width_Left, float& Width_Middle, float& Width_Right) const;
    // x of the first note; the note values of the first measure up to the
    // first barline that follows some value; whether such a barline ends it.
    void ForCheck_GetInfo(float& APosX_FirstNote, float& ADVSum_FirstMeasure, bool& bFirstMeasureEndsWithBarline) const;
    // Whether the first symbol is an accompaniment start marker and the last
    // an end marker, and whether each is hidden as a whole.
    void GetInfo_AccompMarkerOfTwoSides(bool& bWithLeft, bool& bLeftIsHide, bool& bWithRight, bool& bRightIsHide) const;
    // The first symbol (the second after a leading barline) is a start marker.
    bool StartsWithKuoHao() const;
    // The last symbol (the one before a final barline) is an end marker.
    bool EndsWithKuoHao() const;

    // ---- lyrics ----
    // The attach indexes of the first run of lyric symbols; invalid when none.
    TQkRange Lyric_GetAttachIndexRange() const;
    // The verse of a lyric symbol; -1 for any other.
    int32_t Lyric_GetVerseBufferIndexFromAttachIndex(int32_t AAttachIndex) const;
    // From the index forwards (or backwards), the first symbol with lyrics; -1.
    int32_t Lyric_FindBasicIndexWithLyric(int32_t AFromIndex, bool bForward) const;

    // ---- arcs ----
    // The arc with exactly these two ends, in either order; -1.
    int32_t ArcInfoArray_BasicIndexOf(int32_t AStartIndex, int32_t AEndIndex) const;
    // Both indexes valid and different, no arc with exactly this range and
    // none crossing it.
    bool ArcInfoArray_CanAddArc(int32_t AStartIndex, int32_t AEndIndex) const;
    // The arcs starting at the index, in ascending order of their end.
    std::vector<int32_t> ArcInfoArray_GetArcArray_StartsFrom(int32_t ABasicIndex) const;
    // The arcs lying inside a valid range and differing from it.
    std::vector<int32_t> ArcInfoArray_WithinBasicIndexRange(const TQkRange& ARange) const;
    // From a note, follows the first tie arc starting at the current note
    // (ending at or before ALimitIndex when that is 0 or more) to its end,
    // as long as there is one: whether one was found, and the last note.
    bool FindTieArc(int32_t ABasicIndex, int32_t ALimitIndex, int32_t& ALastIndex) const;
    // Two notes with equal pitch arrays.
    bool PitchesIsEqual(int32_t ABasicIndex1, int32_t ABasicIndex2) const;

    // ---- locations and text ranges ----
    // A horizontal location resolved against the branch's measures from
    // AFromIndex (relative locations); -1 when it gives nothing. Measure
    // positions are not resolved inside a branch.
    int32_t GetBasicIndexFromHorzLocation(const TrecNvx4HorzLocation& ALocation, int32_t AFromIndex) const;
    // The symbol's text in ABCText_Voice: with bWhole its whole parse
    // record; else a note the hull of its pitches, duration, grace,
    // articulations and control options (its arc marks left out), any other
    // symbol its own token. The empty range at the end of the text past the
    // last symbol; invalid for an invalid index.
    TQkRange GetABCTextRangeFromBasicIndex(int32_t ABasicIndex, bool bWhole) const;
    // One field of the symbol: its token's range, or the empty range where
    // it would be inserted; invalid for an invalid index or a field the
    // symbol's kind does not have.
    TQkRange GetABCTextRangeFromBasicIndex_Token(int32_t ABasicIndex, TNvx4ABCTokenType ATokenType) const;
    // The symbol's whole text plus, for every arc starting or ending at it,
    // the mark at the arc's other end; sorted by start descending.
    TRangeArray GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(int32_t ABasicIndex) const;
    // Where a symbol inserted before index AInsertPos goes in the text: that
    // symbol's start, or the end of the last symbol past the end; -1 when empty.
    int32_t GetABCTextInsertPosFromBufferInsertPos(int32_t AInsertPos) const;
    // An insertion of AText after the last symbol (at the end of the text
    // when there is none).
    TrecNvx4ABCTextReplaceItem SectionVoice_AppendSymbol(const QString& AText) const;

    // ===== Planners (.Planners.cpp) =====
    // Arguments are basic indexes, basic-index ranges, insert positions (0
    // before the first symbol, i before symbol i, past the last symbol an
    // append) or edit positions (the _FromEditPos variants). Texts come from
    // the writers of the notation; a note's parts are addressed by their
    // tokens, an absent one written where it would stand. A planner whose
    // edit would change nothing refuses.

    // ---- symbols ----
    // The text of one symbol: setAdd inserts SymbolText before the symbol
    // at ABasicIndex (appends past the last one; true without an item in an
    // empty branch), setChange replaces the symbol's whole text, setRemove
    // removes it. A negative index is refused.
    bool _CanEditSymbol(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, const QString& SymbolText,
                        TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanInsertSymbol_PureNote(int32_t InsertPos, const TrecNvx4MusicPureNote& APPureNote,
                                  TrecNvx4ABCTextReplaceItem& AItem) const;
    // The same, with the edit position the caret takes after inserting the
    // note at AEditPos: the note's last position, its right lines counted.
    bool CanInsertSymbol_PureNote(int32_t AEditPos, const TrecNvx4MusicPureNote& APPureNote, int32_t& NewEditPos,
                                  TrecNvx4ABCTextReplaceItem& AItem) const;
    // The edit position of a note inserted at AEditPos, on its last right line.
    int32_t GetEditPosAfterInsertNote(int32_t AEditPos, const TrecNvx4MusicPureNote& APPureNote) const;
    bool CanInsertSymbol_Barline(int32_t InsertPos, TrecNvx4ABCTextReplaceItem& AItem) const;
    // An end marker with bRight, else a start marker.
    bool CanInsertSymbol_AccompMarker(int32_t InsertPos, bool bRight, TrecNvx4ABCTextReplaceItem& AItem) const;
    // Toggles the barline before InsertPos (bToggled), else inserts one.
    bool CanInsertOrToggleBarline(int32_t InsertPos, bool& bToggled, TrecNvx4ABCTextReplaceItem& AItem) const;
    // The next barline style: normal, repeat start, repeat end, final,
    // double, dashed, repeat both, normal again (invisible to normal).
    bool CanToggleBarlineStyle(int32_t ABarline, TrecNvx4ABCTextReplaceItem& AItem) const;
    // Puts accompaniment markers (hidden ones on request) at the branch's
    // two ends, replaces those there, or removes them; refused when neither
    // side changes.
    bool CanSetupAccompMarkerOfTwoSides(bool bWithLeft, bool bLeftIsHide, bool bWithRight, bool bRightIsHide,
                                        TNvx4ABCTextReplaceItems& AItems) const;
    // Deletes the symbol and the other marks of the arcs starting or ending
    // at it; refused for a branch of fewer than 2 symbols.
    bool CanDeleteBasicSymbol(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& AItems) const;
    // Delete removes the symbol after the cursor (the first at home) and
    // keeps the cursor; Backspace removes the cursor's symbol and puts the
    // cursor on the last position before it.
    bool CanDeleteBasicSymbol_FromEditPos(int32_t EditPos, bool bForBackspace, int32_t& NewEditPos,
                                          TNvx4ABCTextReplaceItems& AItems) const;

    // ---- notes ----
    bool CanChangeNote_SetDuration(int32_t ANote, TNvx4Duration NewDuration, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanChangeNote_ToggleRightDot(int32_t ANote, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanChangeNote_ToggleRightline(int32_t ANote, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanChangeNote_ToggleUnderline(int32_t ANote, TrecNvx4ABCTextReplaceItem& AItem) const;
    // Every note of the range gets the duration of Count underlines (a
    // quarter for a count outside 1..4).
    bool CanSetUnderline_Range(const TQkRange& ABasicIndexRange, int32_t Count, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanChangeNote_Pitch(int32_t ANote, const TrecNvx4Pitch& NewPitch, TrecNvx4ABCTextReplaceItem& AItem) const;
    // The pitches in chord form.
    bool CanChangeNote_Pitches(int32_t ANote, const TNvx4PitchArray& NewPitches,
                               TrecNvx4ABCTextReplaceItem& AItem) const;
    // The main pitch with the digit (up to DigitDrum), octave 0, its
    // accidental kept, the default drum pitch.
    bool CanChangeNote_Digit(int32_t ABasicIndex, TNvx4Digit NewDigit, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanChangeNoteToDrum(int32_t ANote, const QString& DrumChar, bool bUseCoreFont,
                             TrecNvx4ABCTextReplaceItem& AItem) const;
    // The notes of the range take the items of DrumString in order: "/" and
    // " " keep the note, "0" makes a rest, an empty item or #0 the default
    // drum pitch, any other item that drum pitch.
    bool CanConvertNoteToDrum_Range(const TQkRange& ABasicIndexRange, const QString& DrumString,
                                    TNvx4ABCTextReplaceItems& AItems) const;
    // None, sharp, flat, natural, none: single pitches that are no drum.
    bool CanChangeNote_ToggleAccidental_FromEditPos(int32_t EditPos, TrecNvx4ABCTextReplaceItem& AItem) const;
    // The note and its grace notes an octave down (bDecrease) or up.
    bool CanChangeNote_Octave_FromEditPos(int32_t EditPos, bool bDecrease, TrecNvx4ABCTextReplaceItem& AItem) const;
    // Removes APitch from the chord when there, else adds it (at most 8).
    bool CanChangeNote_AddOrRemoveChordPitch_FromEditPos(int32_t EditPos, const TrecNvx4Pitch& APitch,
                                                         TrecNvx4ABCTextReplaceItem& AItem) const;
    // Removes the last grace pitch when it sounds as APitch, else appends
    // APitch (at most 8).
    bool CanChangeNote_AddOrRemoveGracePitch_FromEditPos(int32_t EditPos, const TrecNvx4Pitch& APitch,
                                                         TrecNvx4ABCTextReplaceItem& AItem) const;
    // The one articulation steps BoYin, ZhongYin, DunYin, BaoChiYin,
    // YanYin, ChanYin, none (DunYin2 and BoYin2 to none); none gives BoYin.
    bool CanChangeNote_ToggleArticulation(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanTranspose(int32_t ANote, int32_t Offset, bool bSemitone, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanTranspose_Range(const TQkRange& ABasicIndexRange, int32_t Offset, bool bSemitone,
                            TNvx4ABCTextReplaceItems& AItems) const;

    // ---- arcs ----
    // Where the marks of a new arc from one note to a later one go: the
    // start mark outside the arcs starting there that end inside the new
    // one, the end mark at the start of the end note's arc ends.
    bool CanAddArc(int32_t ABasicIndex_ArcStart, int32_t ABasicIndex_ArcEnd, int32_t& ABCTextInsertPos_ArcStart,
                   int32_t& ABCTextInsertPos_ArcEnd) const;
    // A slur over the range, or with bWithTuplet a tuplet of its note count.
    bool CanAddArc_Range(const TQkRange& ABasicIndexRange, bool bWithTuplet, TNvx4ABCTextReplaceItems& AItems) const;
    // A slur from the note to the first later note it can reach.
    bool CanAddArc_From(int32_t AFrom, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanAddArc_FromEditPos(int32_t EditPos, TNvx4ABCTextReplaceItems& AItems) const;
    // A tuplet over the three symbols from the note.
    bool CanAdd3TupletArc_From(int32_t AFrom, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanAdd3TupletArc_FromEditPos(int32_t EditPos, TNvx4ABCTextReplaceItems& AItems) const;
    // A tuplet of 2..31 notes numbered TupletNumber clamped to 2..31 (the
    // note count for a negative number), outside every arc of its ends.
    bool CanAddTupletArc_Range(const TQkRange& ABasicIndexRange, int32_t TupletNumber,
                               TNvx4ABCTextReplaceItems& AItems) const;
    // The text of the two marks of the arc from ABasicIndex_ArcStart to ABasicIndex_ArcEnd.
    bool CanDeleteArc(int32_t ABasicIndex_ArcStart, int32_t ABasicIndex_ArcEnd, TQkRange& ABCTextRange_ArcStart,
                      TQkRange& ABCTextRange_ArcEnd) const;
    // Removes the arc of exactly this range, else adds one.
    bool CanToggleArc_Range(const TQkRange& ABasicIndexRange, bool bWithTuplet, TNvx4ABCTextReplaceItems& AItems) const;
    // The one arc starting at the note ends at the next later note it can reach.
    bool CanExtendArc_From(int32_t AFrom, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanExtendArc_FromEditPos(int32_t EditPos, TNvx4ABCTextReplaceItems& AItems) const;

    // ---- control options and spacing ----
    bool CanChangeControlOptions(int32_t ABasicIndex, const TrecNvx4SymbolControlOptions& NewValue,
                                 TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanChangeHideLevel(int32_t ABasicIndex, TNvx4SymbolHideLevel AHideLevel,
                            TrecNvx4ABCTextReplaceItem& AItem) const;
    // shlNone becomes shlAll, anything else shlNone.
    bool CanToggleHideLevel(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& AItem) const;
    // Every barline hidden when the first one shows, else every one shown.
    bool CanToggleAllBarlineHideLevel(TNvx4ABCTextReplaceItems& AItems) const;
    // The symbol's AW coefficient changed by the action from its current
    // one; at least 0.01 for every action but nicaAWCoef_Unlock.
    bool CanChangeAWCoef(int32_t ABasicIndex, TNvx4InlineChangeAction_AWCoef AAction, float NewValue,
                         TrecNvx4ABCTextReplaceItem& AItem) const;
    // The AW coefficient set to NewValue as it is.
    bool CanChangeAWCoef(int32_t ABasicIndex, float NewValue, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanChangeAWCoefAndRightlineSpacingCoef(int32_t ABasicIndex, float NewValue_AWCoef,
                                                const TRightLineSpacingCoefArray& NewValue_RightlineSpacingCoef,
                                                TrecNvx4ABCTextReplaceItem& AItem) const;
    // Widens or narrows the gap before right line ARightlineIndex of a note
    // (at least 1.0, what follows keeps its place), or the gap after its
    // last line for an index at or past the count. NewSpacing is not read.
    bool CanAdjustRightlineSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, int32_t ABasicIndex,
                                       int32_t ARightlineIndex, float NewSpacing,
                                       TrecNvx4ABCTextReplaceItem& AItem) const;
    // The AW coefficient and the right-line spacing back to automatic.
    bool CanUnlockAWCoef(int32_t ABasicIndex, bool bUnlockRightlineSpacing, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanUnlockAWCoef_Range(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanUnlockAWCoef_All(TNvx4ABCTextReplaceItems& AItems) const;
    // Every symbol but the last zoomed (a lone note with right lines too).
    bool CanZoomAWCoef_All(float ZoomFactor, TNvx4ABCTextReplaceItems& AItems) const;
    // The branch made Delta_mm wider: every gap zoomed alike, by at least 0.3.
    bool CanAdjustAWCoef_All(float Delta_mm, TNvx4ABCTextReplaceItems& AItems) const;
    // The distance to the next symbol in the symbol's digit widths; for the
    // last one its width when it is a note with right lines, else 0.
    float Basic_GetAWCoef_2(int32_t ABasicIndex) const;
    // Basic_GetAWCoef_2 summed over all symbols but the last (the one of a lone symbol).
    float _GetAWCoefSum_All() const;

    // ---- playback ----
    // One item per note (rests included) in order, tied notes merged into
    // the first; barlines and other symbols take no time.
    TNvx5AttachBranchPlayInfoItems GetPlayInfo() const;

private:
    // Building steps in order.
    void ParseVoice();
    bool CreateBasicSymbols();
    void GetArcRangeArray();
    void GetArcInfoArray();
    void UpdateArcPassTypes();
    void UpdateMeasures();
    void CreateArticulations();
    void UpdateAccompStyles();
    void ParseLyrics();
    void CreateLyricSymbols(int32_t AVerseIndex);
    void HideAttachmentsOfHiddenSymbols();
    // Keeps what the layout changes of the built attach symbols, and puts
    // it back before a layout is done again.
    void KeepBeforeLayout();
    void RestoreBeforeLayout();

    // Layout helpers.
    void _CalcArcBasicInfo(const TrecNvx4ArcInfoItem& AArcInfoItem, TNvx4SymbolArcShape& ArcShape, TGPPointF& ArcOffset,
                           float& ArcLength_Full) const;
    void _CreateAttachItemFromArcInfoItem(TrecNvx4ArcInfoItem& AArcInfoItem);

    // Per basic symbol, the tuplet arc (index into ArcInfoArray) that gave
    // the note its value; -1 for none.
    std::vector<int32_t> FTupletArcOfNote;

    // The build's attach symbols as the layout found them: their count
    // (the drawn arcs come after them), each lyric's offset from its note
    // and each note's lyric bounds before the lyric line moved them down.
    struct TBeforeLayout {
        int32_t AttachCount = 0;
        std::vector<std::pair<int32_t, float>> LyricOffsetY;
        std::vector<std::pair<int32_t, TrecNvx4CalcInfo_BoundsInfo>> LyricBounds;
    };
    TBeforeLayout FBeforeLayout;
};
