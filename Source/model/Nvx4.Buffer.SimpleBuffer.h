#pragma once
// TNvx4SimpleBuffer: the laid-out model of one compilation of a document
// text. The constructor runs the whole build in a fixed order of named
// passes, each inside its timing marks: the fonts and options of the
// document, the title block, the basic symbols of the voice with their
// articulations, the lyric verses, the attachments and page symbols, the
// layout, and the post passes. After that the model is read, never edited:
// every edit becomes text replacements and a new model.
//
// The model owns its symbols (basic, attached and page buffers) and borrows
// its document buffer, which must outlive it. The class is declared here
// once; its member functions live in one file per family:
//   .Build.cpp     construction, the section steps, hiding
//   .Measures.cpp  durations, measures, songs, play data
//   .Spacing.cpp   bounds and horizontal spacing
//   .Lines.cpp     arcs of the voice, line breaking, systems
//   .Pages.cpp     the layout driver, title block, page symbols, pages
//   .Queries.cpp   the basic and attach buffers: access, kinds, note
//                  searches, meter and play changes, locations, in-symbol editing
//   .LineQueries.cpp  lines, measures, bar numbers, and the songs,
//                  paragraphs, pages and systems those queries stand on
//   .Drawing.cpp   colour passes and drawing
//   .Checks.cpp    the rules check
// and the planners in files of their own. Queries never throw: an index
// outside its array answers -1, (-1, 0), null, 0 or false.

#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.SymbolLyricRecord.h"
#include "Nvx4.Buffer.SimpleBuffer.Records.h"
#include "Nvx4.DVGroup.h"
#include "Nvx4.Symbol.Common.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// ===========================================================================
// Services of the editing window and the shell
// ===========================================================================

// What the model asks of the program around it. Each has a harmless answer
// until the shell installs its own at start-up (tests install theirs).
struct TNvx4SimpleBufferServices {
    // The document's file name, for the page numbers of the header and
    // footer; an empty function answers an empty name.
    std::function<QString()> GetDocumentFileName;
};

// Installs AServices and answers the services they replace.
TNvx4SimpleBufferServices SimpleBuffer_SetServices(TNvx4SimpleBufferServices AServices);
// The document's file name by the installed service; empty without one.
QString SimpleBuffer_GetDocumentFileName();

// ===========================================================================
// The current duration-group table
// ===========================================================================

// The duration-group table of the newest model, which every duration-group
// query reads; null before the first model and after the newest is gone.
std::shared_ptr<const TNvx4DVGroupItems> DVGroupItems_GetCurrent();

// ===========================================================================
// Kind names
// ===========================================================================

// The name the user sees for a kind ("音符" for a note ...); empty for the
// kinds without one (none, key signature, attached lyric).
QString SymbolType_GetDisplayName(TNvx4SymbolType AType);
// The name of the symbol's kind; empty for null.
QString Symbol_GetDisplayName(const TNvx4Symbol* ASymbol);

// ===========================================================================
// The model
// ===========================================================================

class TNvx4SimpleBuffer {
public:
    // Called with the model once the document options are read, so that the
    // owner may adjust them before the note styles are rebuilt.
    using TRequestDocOptionsEvent = std::function<void(TNvx4SimpleBuffer& ASender)>;

    // Builds the whole model from AABCBuffer, which it borrows. Throws
    // nothing: a build that fails leaves an empty model (GetBuildFailed).
    explicit TNvx4SimpleBuffer(TNvx4ABCBuffer& AABCBuffer,
                               TRequestDocOptionsEvent AEventHandler_RequestHMIDocOptions = {});
    // Frees the symbols; the document buffer is not touched.
    ~TNvx4SimpleBuffer();
    TNvx4SimpleBuffer(const TNvx4SimpleBuffer&) = delete;
    TNvx4SimpleBuffer& operator=(const TNvx4SimpleBuffer&) = delete;

    // The advance-width coefficient of a note of ADV quarters by the
    // document options (SimpleBuffer_GetAWCoefFromDV).
    static float _GetAWCoefFromDV(float ADV);

    TNvx4ABCBuffer& GetABCBuffer() const { return *FABCBuffer; }
    // The duration-group table this model was built with.
    const TNvx4DVGroupItems& GetDVGroupItems() const { return *FDVGroupItems; }
    // A step of the build raised; the model was emptied.
    bool GetBuildFailed() const { return FbBuildFailed; }

    // ---- Symbol buffers: adding and freeing (Queries.cpp) ----
    // Appends a symbol (owned from now on) and answers its basic index.
    int32_t Basic_AddItem(PNvx4Symbol AItem);
    // Frees every basic symbol.
    void Basic_Clear();
    // Hangs the entry's symbol on basic symbol SourceIndex: the link goes
    // into the symbol, its index and bounds into the basic symbol's list of
    // its kind, the entry into the attach buffer. -1 (the entry untouched)
    // when SourceIndex is no basic index or there is no symbol.
    int32_t Attach_AddItem(TrecNvx4AttachBufferItem&& AItem);
    void Attach_Clear();
    // Hangs a lyric of a copy of the record on a note, ALyricsVerseVertLocation
    // lyric lines below it; -1 when the index names no note or the record is
    // not valid.
    int32_t Lyric_Add(int32_t ABasicIndex, float ALyricsVerseVertLocation, const TrecNvx4SymbolLyric* APLyricSymbolRec);

    // ---- Basic buffer: access (Queries.cpp) ----
    bool Basic_CheckIndex(int32_t AIndex) const;
    // Valid, non-empty and inside the buffer.
    bool Basic_CheckIndex(const TQkRange& AIndexRange) const;
    int32_t Basic_GetCount() const { return static_cast<int32_t>(BasicBuffer.size()); }
    int32_t Basic_GetLast() const { return Basic_GetCount() - 1; }
    bool Basic_IsEmpty() const { return BasicBuffer.empty(); }
    // AIndex is 0 (no range check).
    bool Basic_IsFirst(int32_t AIndex) const { return AIndex == 0; }
    bool Basic_IsLast(int32_t AIndex) const { return AIndex == Basic_GetLast(); }
    // Past the last symbol of a buffer that has symbols.
    bool Basic_IsDocEnd(int32_t AIndex) const { return !Basic_IsEmpty() && AIndex > Basic_GetLast(); }
    const TNvx4Symbol* Basic_GetSymbol(int32_t AIndex) const;
    TNvx4Symbol* Basic_GetSymbol(int32_t AIndex);
    TNvx4SymbolType Basic_GetSymbolType(int32_t AIndex) const;
    // The symbol's layout facts; null out of range.
    const TrecNvx4SymbolCalcInfo* Basic_GetCalcInfoPtr(int32_t AIndex) const;
    float Basic_GetAWCoef(int32_t AIndex) const;
    // Its duration and the duration before it in its measure (quarters).
    float Basic_GetDV(int32_t AIndex) const;
    float Basic_GetDVSumWithinMeasure_Before(int32_t AIndex) const;
    // Its position in its song (quarters); a symbol other than a note whose
    // stored position is 0 answers that of the next note of its song.
    float Basic_GetDVPosWithinSong(int32_t AIndex) const;
    // The key number kept in its layout facts.
    int32_t Basic_GetKey(int32_t AIndex) const;
    // Its page and reference point; the invalid page position out of range.
    TrecNvx4PagePos Basic_GetPagePos(int32_t AIndex) const;
    // Its bounds where it stands, with its page; invalid without a page.
    TrecNvx4RectAtPage Basic_GetSymbolBounds_RectAtPage(int32_t AIndex) const;
    // The union of the range's bounds (empty ones left out); invalid for an
    // invalid range or one whose ends lie on different pages.
    TrecNvx4RectAtPage Basic_GetSymbolBounds_RectAtPage_Range(const TQkRange& AIndexRange) const;
    // The highest top of the range's symbols with their articulations and
    // arcs (y grows downwards), at most 0; 0 for an invalid range.
    float Basic_GetArcsTop(const TQkRange& ABasicIndexRange) const;
    // The note's rank (from 0) among the notes of its measure; -1 for a
    // symbol that is no note or lies in no measure.
    int32_t Basic_GetNoteIndexAtMeasure(int32_t ABasicIndex) const;
    // The notes in (OldPos, NewPos] forward, minus those in [NewPos, OldPos) backward.
    int32_t Basic_GetNoteOffset(int32_t OldPos, int32_t NewPos) const;
    // Something hangs on the symbol (any list).
    bool Basic_HasAttahcemnts(int32_t ABasicIndex) const;
    // The attach indexes of everything hung on the symbol, in attach order.
    std::vector<int32_t> GetAttachIndexArray(int32_t ABasicIndex) const;
    // The symbols hung on basic symbol AIndex in attach order: all of them
    // for sbstNone, else those of kind AAttachType.
    std::vector<const TNvx4Symbol*> Attach_GetAttachmentsArray(int32_t AIndex, TNvx4SymbolType AAttachType) const;
    // The notes of a valid range and the sum of their durations; 0 otherwise.
    int32_t GetNoteCount(const TQkRange& ABasicIndexRange) const;
    float GetTotalDuration(const TQkRange& ABasicIndexRange) const;

    // ---- Basic buffer: kinds (Queries.cpp; false out of range) ----
    bool Basic_IsNote(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstNote; }
    bool Basic_IsBarline(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstBarline; }
    bool Basic_IsMeter(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstMeter; }
    bool Basic_IsText(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstText; }
    bool Basic_IsReturn(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstReturn; }
    bool Basic_IsAccompMarker(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstAccompMarker; }
    bool Basic_IsNoteOrBarline(int32_t AIndex) const { return Basic_IsNote(AIndex) || Basic_IsBarline(AIndex); }
    bool Basic_IsNote_Rest(int32_t AIndex) const;
    bool Basic_IsNote_Drum(int32_t AIndex) const;
    bool Basic_IsChord(int32_t AIndex) const;
    bool Basic_IsHided(int32_t AIndex) const;
    bool Basic_IsAccompMarker_Start(int32_t AIndex) const;
    bool Basic_IsAccompMarker_End(int32_t AIndex) const;
    // A note that is an accordion chord; ChordLevel 0 otherwise.
    bool Basic_IsShouFengQinChord(int32_t ABasicIndex, int32_t& ChordLevel) const;
    // The first or the last basic index of its line.
    bool Basic_IsLineStart(int32_t ABasicIndex) const;
    bool Basic_IsLineEnd(int32_t ABasicIndex) const;

    // ---- Basic buffer: questions about one symbol (Queries.cpp) ----
    // The duration before it in its measure is a multiple of an eighth, or it
    // lasts an eighth or more.
    bool Basic_At8thPos_Or_DVGreaterThan8th(int32_t ABasicIndex) const;
    // The articulation is written in the note's own text. (The often-used
    // marks and trill lines of the attachments section count too once those
    // kinds exist.)
    bool Basic_IsWithArticulation(int32_t ABasicIndex, TNvx4Articulation AArticulation) const;
    // It lies in one of the accompaniment passages made for play.
    bool Basic_IsAccompForPlay(int32_t ABasicIndex) const;
    // It lies in an accompaniment passage and no note comes before it there;
    // AccompEnd is the passage's last index (else -1).
    bool Basic_IsAccompStart(int32_t ANote, int32_t& AccompEnd) const;
    // A note with no note between it and the barline or return before it.
    bool IsFirstNoteWithinMeasure(int32_t ABasicIndex) const;
    // Two notes with the same pitches in the same order.
    bool Basic_PitchesIsSame(int32_t NoteA, int32_t NoteB) const;
    bool PitchesIsEqual(int32_t IndexA, int32_t IndexB) const { return Basic_PitchesIsSame(IndexA, IndexB); }
    // Two notes whose pitches pair up as the same, counting an accidental
    // carried on within the measure.
    bool PitchesIsSame_AccidentalWithinMeasure(int32_t IndexA, int32_t IndexB) const;
    // Every symbol of the range is a note (true for an empty range inside the buffer).
    bool _AllIsNote(const TQkRange& ABasicIndexRange) const;
    // As _AllIsNote; ADuration is the notes' common duration, sdNone when they differ.
    bool _AllIsNoteAndSameDuration(const TQkRange& ABasicIndexRange, TNvx4Duration& ADuration) const;
    // Every symbol is a single note (no chord, a drum note only with
    // bIncludingDrum), all of one duration ADuration; APitches their pitches.
    bool _AllIsNormalSingleNoteAndSameDuraiton(const TQkRange& ABasicIndexRange, bool bIncludingDrum,
                                               TNvx4Duration& ADuration, TNvx4PitchArray& APitches) const;

    // ---- Meter, key and tempo changes at a symbol (Queries.cpp) ----
    // Each looks at the symbol itself, then its attachments-section symbols
    // in list order, then a page title block placed at it; the last one
    // found wins. True when one was found; the output is invalid otherwise.
    bool Basic_WithMeterChange(int32_t ABasicIndex, TrecNvx4Meter& Value) const;
    bool Basic_WithKeyChange(int32_t ABasicIndex, TrecNvx4KeySignature& Value) const;
    bool Basic_WithTempoChange(int32_t ABasicIndex, float& Value) const;
    // The three together; true when any is there.
    bool Basic_WithMeterAndKeyAndTempoChange(int32_t ABasicIndex, TrecNvx5MeterAndKeyAndTempo& Value) const;
    // The first page title block placed at the symbol.
    bool Basic_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(int32_t ABasicIndex,
                                                                TrecNvx5MeterAndKeyAndTempo& Value) const;
    // The first page title block that introduces the line.
    bool Line_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(int32_t ALineIndex,
                                                               TrecNvx5MeterAndKeyAndTempo& Value) const;
    // What one attached symbol sets: the first meter and the key of a
    // key-and-meters text, the tempo of a tempo text; invalid otherwise.
    TrecNvx5MeterAndKeyAndTempo Attach_GetMeterAndKeyAndTempo(int32_t AIndex) const;

    // ---- Complex play marks at a symbol (Queries.cpp) ----
    // Its play marks among its attachments-section symbols in list order,
    // all of them with bAllType, else those of type aType.
    std::vector<TrecComplexPlayInfoItem> Basic_GetComplexPlayArray(int32_t ABasicIndex, bool bAllType,
                                                                   TComplexPlayType aType) const;
    // The first valid tempo mark that applies on the pass; Value untouched otherwise.
    bool Basic_WithComplexPlayChange_Tempo(int32_t ABasicIndex, int32_t APassIndex, TrecComplexTempo& Value) const;
    // The first valid rhythm mark that applies on the pass and brings a new
    // default or fill-in rhythm (an inserted crash); Value cleared otherwise.
    bool Basic_WithComplexPlayChange_Rhythm_NewDefaultAndFillIn(int32_t ABasicIndex, int32_t PassIndex,
                                                                TrecComplexRhythm& Value) const;
    bool Basic_WithComplexPlayChange_Rhythm_InsertCrash(int32_t ABasicIndex, int32_t PassIndex,
                                                        TrecComplexRhythm& Value) const;
    // An attached text that is a play mark, and the mark.
    bool Attach_IsAttachText_ComplexPlay(int32_t AIndex, TrecComplexPlay& AComplexPlay) const;

    // ---- Note searches (Queries.cpp; -1 when none or the start is invalid) ----
    // The first note at or after From; the last at or before From.
    int32_t Basic_FindNextNote(int32_t From) const;
    int32_t Basic_FindPrevNote(int32_t From) const;
    // Basic_FindNextNote when that note lies on From's line.
    int32_t Basic_FindNextNote_AtSameLine(int32_t From) const;
    // NoteOffset >= 0: the (NoteOffset + 1)-th note at or after From;
    // below 0: the (1 - NoteOffset)-th note at or before From.
    int32_t Basic_FindNote(int32_t From, int32_t NoteOffset) const;
    // The first and the last note of a valid range.
    int32_t Basic_FindFirstNote(const TQkRange& ABasicIndexRange) const;
    int32_t Basic_FindLastNote(const TQkRange& ABasicIndexRange) const;
    // From a start inside the valid range, the first note forwards (or
    // backwards with bPrev) within it.
    int32_t FindNote(int32_t from, const TQkRange& ABasicIndexRange, bool bPrev) const;
    // The same for lines with a note and for non-empty lines of a line range.
    int32_t FindLineWithNote(int32_t Line_from, const TQkRange& ALineRange, bool bPrev) const;
    int32_t FindNoEmptyLine(int32_t Line_from, const TQkRange& ALineRange, bool bPrev) const;
    // The LineOffset-th non-empty line (from 1) counting Line_from itself.
    int32_t _FindNextNonEmpty_WithOffset(int32_t Line_from, int32_t LineOffset) const;

    // ---- Attach buffer (Queries.cpp) ----
    bool Attach_CheckIndex(int32_t AIndex) const;
    int32_t Attach_GetCount() const { return static_cast<int32_t>(AttachBuffer.size()); }
    int32_t Attach_GetLast() const { return Attach_GetCount() - 1; }
    bool IsEmpty_Attach() const { return AttachBuffer.empty(); }
    const TNvx4Symbol* Attach_GetSymbol(int32_t AIndex) const;
    TNvx4Symbol* Attach_GetSymbol(int32_t AIndex);
    TNvx4SymbolType Attach_GetSymbolType(int32_t AIndex) const;
    // The basic symbols the attached symbol hangs on; -1 when out of range.
    int32_t Attach_GetBasicIndex(int32_t AIndex) const;
    int32_t Attach_GetBasicIndex2(int32_t AIndex) const;
    const TNvx4Symbol* Attach_GetBasicSymbol(int32_t AIndex) const;
    const TNvx4Symbol* Attach_GetBasicSymbol2(int32_t AIndex) const;
    // Its offset from its basic symbol in mm and in normal digit sizes; (0, 0) out of range.
    TGPPointF Attach_GetOffset(int32_t AIndex) const;
    TGPPointF Attach_GetOffsetCoef(int32_t AIndex) const;
    // The page of its basic symbol; -1 when none.
    int32_t Attach_GetPageIndex(int32_t AIndex) const;
    // Its page and reference point; page 0 at (0, 0) out of range.
    TrecNvx4PagePos Attach_GetPagePos(int32_t AIndex) const;
    // Its bounds where it stands, with its page; invalid out of range.
    TrecNvx4RectAtPage Attach_GetSymbolBounds_RectAtPage(int32_t AIndex) const;
    // The highest attach index of an articulation, a lyric, an
    // attachments-section symbol; -1 when none.
    int32_t Attach_GetLastArticulation() const;
    int32_t Attach_GetLastLyric() const;
    int32_t Attach_GetLastAttachments() const;
    // The attach index a new attachments-section symbol gets at the next
    // compile: after the last of those, else after the last lyric, else
    // after the last articulation, else 0.
    int32_t Attach_GetNewPosForAddAttachments() const;
    // The basic, attached or page symbol a buffer index names; null otherwise.
    const TNvx4Symbol* GetSymbolFromSymbolBufferIndex(const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex) const;

    // ---- Attach buffer: kinds (Queries.cpp; false out of range) ----
    bool Attach_IsArc(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstArc; }
    bool Attach_IsLyric(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstLyric; }
    bool Attach_IsArticulation(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstArticulation; }
    bool Attach_IsFangZi(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstFangZi; }
    bool Attach_IsAttachText(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstAttachText; }
    bool Attach_IsAttachFangZi(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstAttachFangZi; }
    bool Attach_IsAttachArc(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstAttachArc; }
    bool Attach_IsAttachDynamic(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstAttachDynamic; }
    bool Attach_IsAttachOften(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstAttachOften; }
    bool Attach_IsAttachExtend(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstAttachExtend; }
    bool Attach_IsAttachBranch(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstAttachBranch; }
    bool Attach_IsAttachBrace(int32_t AIndex) const { return Attach_GetSymbolType(AIndex) == sbstAttachBrace; }
    // Any kind of the attachments section.
    bool Attach_IsAttachments(int32_t AIndex) const;
    // Whether an attachments-section symbol is drawn as a line, and bVert
    // whether upright: arcs, voltas, hairpins and branches lie, braces stand;
    // texts, often-used marks and extend symbols answer their own line test.
    // False (bVert false) for any other symbol and for null.
    static bool Attachments_IsLineSymbol(const TNvx4Symbol* ASymbol, bool& bVert);

    // ---- Page symbols (Pages.cpp) ----
    // Appends a page symbol (owned from now on) and answers its index.
    int32_t PageBuffer_AddItem(PNvx4Symbol AItem);
    void PageBuffer_Clear();
    bool PageBuffer_CheckIndex(int32_t AIndex) const;
    int32_t PageBuffer_GetCount() const { return static_cast<int32_t>(PageBuffer.size()); }
    int32_t PageBuffer_GetLast() const { return PageBuffer_GetCount() - 1; }
    // The index a new page symbol gets at the next compile.
    int32_t PageBuffer_GetNewPosForAddSymbol() const { return PageBuffer_GetLast() + 1; }
    const TNvx4Symbol* PageBuffer_GetSymbol(int32_t AIndex) const;
    TNvx4SymbolType PageBuffer_GetSymbolType(int32_t AIndex) const;
    bool PageBuffer_IsMemo(int32_t AIndex) const { return PageBuffer_GetSymbolType(AIndex) == sbstMemo; }
    bool PageBuffer_IsTitleBlock(int32_t AIndex) const { return PageBuffer_GetSymbolType(AIndex) == sbstTitleBlock; }

    // ---- Durations and beats (Measures.cpp) ----
    // ABeatPos is not negative and a whole number of the meter's beat groups
    // (within 0.01 of one).
    static bool _IsAtFullBeatPos(const TrecNvx4Meter& AMeter, float ABeatPos);
    // The beat group of the final meter of the symbol's measure; a quarter
    // for a symbol in no measure.
    TNvx4UCDV GetUCDV(int32_t ABasicIndex) const;

    // ---- Title block (Pages.cpp) ----
    // The first meter of the title block; the invalid meter 0/0 without one.
    TrecNvx4Meter GetFirstMeterFromTitleBlock() const;
    // The meter, key and tempo the title block starts with; invalid without one.
    TrecNvx5MeterAndKeyAndTempo GetMeterAndKeyAndTempo_FromTitleBlock() const;

    // ---- Counts and index conversions (LineQueries.cpp) ----
    int32_t Line_GetCount() const { return static_cast<int32_t>(LineInfoArray.size()); }
    int32_t GetLinesCount() const { return Line_GetCount(); }
    int32_t Measure_GetCount() const { return static_cast<int32_t>(MeasureInfoArray.size()); }
    int32_t GetMeasuresCount() const { return Measure_GetCount(); }
    bool Line_CheckIndex(int32_t ALineIndex) const;
    // Non-empty with both ends inside.
    bool Line_CheckIndex(const TQkRange& ALineRange) const;
    bool Measure_CheckIndex(int32_t AMeasureIndex) const;
    bool Measure_CheckIndex(const TQkRange& AMeasureIndexRange) const;
    // The lines' measures together; 0 for an invalid range.
    int32_t GetMeasureCountFromLineRange(const TQkRange& ALineRange) const;
    // The line whose basic range holds AIndex; -1 for an invalid index.
    int32_t GetLineIndexFromBasicIndex(int32_t AIndex) const;
    // The line of the basic symbol the attached symbol hangs on.
    int32_t GetLineIndexFromAttachIndex(int32_t AIndex) const;
    // The line that holds the whole measure; -1 when none.
    int32_t GetLineIndexFromMeasureIndex(int32_t AMeasureIndex) const;
    // The measure whose basic range holds AIndex; -1 for a symbol outside
    // every measure (a return).
    int32_t GetMeasureIndexFromBasicIndex(int32_t AIndex) const;
    // The basic range of the index's line.
    TQkRange GetLineBasicIndexRangeFromBasicIndex(int32_t ABasicIndex) const;
    // The lines of the first and last index of a range.
    TQkRange GetLineRangeFromBasicIndexRange(const TQkRange& ABasicIndexRange) const;
    TQkRange GetLineRangeFromMeasureIndexRange(const TQkRange& AMeasureIndexRange) const;
    // From the first line of the first paragraph to the last line of the last.
    TQkRange GetLineRangeFromParagraphRange(const TQkRange& AParagraphRange) const;
    // From the measure of the range's first symbol that is no return to
    // that of its last such symbol; invalid when that symbol is in no
    // measure or the range holds returns only.
    TQkRange GetMeasureRangeFromBasicIndexRange(const TQkRange& ABasicIndexRange) const;
    // The measures of the lines' basic range.
    TQkRange GetMeasureRangeFromLineIndexRange(const TQkRange& ALineIndexRange) const;
    // From the first line's start to the last line's end.
    TQkRange GetBasicIndexRangeFromLineRange(const TQkRange& ALineRange) const;
    // From the first symbol of the first measure to the last of the last.
    TQkRange GetBasicIndexRangeFromMeasureRange(const TQkRange& AMeasureRange) const;
    TQkRange MeasureRange_GetBasicIndexRange(const TQkRange& AMeasureRange) const
    {
        return GetBasicIndexRangeFromMeasureRange(AMeasureRange);
    }
    // From the line of the first measure to that of the last (the measures unchecked).
    TQkRange MeasureRange_GetLineRange(const TQkRange& AMeasureRange) const;

    // ---- Lines (LineQueries.cpp) ----
    TQkRange Line_GetBasicIndexRange(int32_t ALineIndex) const;
    // Without a closing return; invalid for an empty line.
    TQkRange Line_GetBasicIndexRange_NoReturn(int32_t ALineIndex) const;
    // -1 for an invalid line.
    int32_t Line_GetFirstBasicIndex(int32_t ALineIndex) const;
    int32_t Line_GetLastBasicIndex(int32_t ALineIndex) const;
    // The same, but 0 for an invalid line.
    int32_t Line_GetBasicIndex_LineStart(int32_t ALineIndex) const;
    int32_t Line_GetBasicIndex_LineEnd(int32_t ALineIndex) const;
    // The last basic index before a closing return; -1 for an empty line.
    int32_t Line_GetLastBasicIndexExcludeReturn(int32_t ALineIndex) const;
    int32_t Line_GetFirstNote(int32_t ALineIndex) const;
    int32_t Line_GetLastNote(int32_t ALineIndex) const;
    const TNvx4Symbol* Line_GetSymbol_LineStart(int32_t ALineIndex) const;
    const TNvx4Symbol* Line_GetSymbol_Start(int32_t ALineIndex) const { return Line_GetSymbol_LineStart(ALineIndex); }
    TQkRange Line_GetMeasureRange(int32_t ALineIndex) const;
    int32_t Line_GetMeasureCount(int32_t ALineIndex) const;
    const TrecNvx4LineInfoItem* Line_GetLineInfoItemPtr(int32_t ALineIndex) const;
    // Geometry (page mm); 0 for an invalid line.
    float Line_GetLineBaseY(int32_t ALineIndex) const;
    float Line_GetTop(int32_t ALineIndex) const;
    float Line_GetBottom(int32_t ALineIndex) const;
    float Line_GetDigitMiddle(int32_t ALineIndex) const;
    float Line_GetBarlineTop(int32_t ALineIndex) const;
    float Line_GetBarlineBottom(int32_t ALineIndex) const;
    // The layout bounds; empty for an invalid line.
    TGPRectF Line_GetLineRect(int32_t ALineIndex) const;
    TrecNvx4RectAtPage Line_GetSymbolBounds_RectAtPage(int32_t ALineIndex) const;
    // The paragraph's indent when it has one, else 0; minus the first
    // symbol's left width for the gap.
    float Line_GetIndent(int32_t ALineIndex) const;
    float Line_GetIndentGap(int32_t ALineIndex) const;
    // The paragraph's options as the line sees them.
    float Line_GetRealIndentValue(int32_t ALineIndex) const;
    float Line_GetParagraphGapCoef(int32_t ALineIndex) const;
    bool Line_GetJustifyHorz(int32_t ALineIndex) const;
    // The line's facts together; false for an invalid line.
    bool Line_GetAuxInfo(int32_t ALineIndex, TrecNvx4LineAuxInfo& ALineAuxInfo) const;
    // The first non-empty line after ALineIndex_From, up to the end of its
    // page (bSamePage) or of the score; -1 when none.
    int32_t Line_FindNextNonEmptyLine(int32_t ALineIndex_From, bool bSamePage) const;
    // The nearest non-empty line at or before ALineIndex_From, down to its
    // page's first line (bSamePage) or line 0; -1 when none.
    int32_t Line_FindPrevNonEmptyLine(int32_t ALineIndex_From, bool bSamePage) const;
    int32_t Line_GetLastNonEmptyLine() const;
    // The range without empty lines at either end; invalid when all are empty.
    TQkRange Line_RemoveEmptyLine(const TQkRange& LineRange) const;
    std::vector<int32_t> GetNonEmptyLineArrayFromLineIndexRange(const TQkRange& ALineIndexRange) const;
    TQkRange GetNonEmptyLineRangeFromLineIndexRange(const TQkRange& ALineIndexRange) const;
    // "3", or "3(2)" with the system number when the score has several
    // parts; empty for an invalid line.
    QString GetLineNumberOfLine(int32_t ALineIndex) const;
    float GetTotalDuration_FromLine(int32_t Line) const;

    // ---- Line predicates (LineQueries.cpp) ----
    // No measures; also true for an invalid line.
    bool Line_IsEmpty(int32_t ALineIndex) const;
    bool Line_LastLineIsEmpty() const;
    bool Line_IsWithReturn(int32_t ALineIndex) const;
    bool Line_HasNote(int32_t ALineIndex) const;
    // Its last symbol before the return is a barline.
    bool Line_EndWithBarline(int32_t ALineIndex) const;
    // Not empty, and its last symbol before the return is neither a barline nor a text.
    bool Line_IsNotEndsWithBarline(int32_t ALineIndex) const;
    bool Line_IsWithIndent(int32_t ALineIndex, float& IndentValue) const;
    bool Line_IsParagraphEnd(int32_t ALineIndex) const;
    bool Line_IsWithDVError(int32_t ALineIndex) const;
    // A symbol before the return has a locked advance width.
    bool Line_IsWithLockedSymbol(int32_t ALineIndex) const;
    // Every symbol but the last (and the return) of a non-empty line has one.
    bool Line_IsAllSymbolsLocked(int32_t ALineIndex) const;
    // The last symbol's right edge lies within 0.3 mm of the layout's right
    // edge; bLastBarlineNoJustify: that symbol is a barline whose own right
    // edge does not.
    bool Line_IsJustify(int32_t ALineIndex, bool& bLastBarlineNoJustify) const;
    // That right edge lies more than 0.3 mm beyond the layout's.
    bool Line_IsOverWidth(int32_t ALineIndex) const;
    bool Line_IsAtSameLine_FromBasicIndex(int32_t ABasicIndex1, int32_t ABasicIndex2) const;
    bool Line_IsAtSameLine_FromBasicIndexRange(const TQkRange& ABasicIndexRange) const;
    bool IsFirstMeasureOfLine(int32_t AMeasure) const;
    bool IsLastMeasureOfLine(int32_t AMeasure) const;

    // ---- Measures (LineQueries.cpp) ----
    TQkRange Measure_GetBasicIndexRange(int32_t AMeasureIndex) const;
    // Without a closing barline and without a leading return.
    TQkRange Measure_GetBasicIndexRange_NoBarline(int32_t AMeasureIndex) const;
    int32_t Measure_GetFirstBasicIndex(int32_t AMeasureIndex) const;
    int32_t Measure_GetLastBasicIndex(int32_t AMeasureIndex) const;
    int32_t Measure_GetFirstNote(int32_t AMeasureIndex) const;
    // Its first (last) symbol when that is a barline, else -1.
    int32_t Measure_GetLeftBarline(int32_t AMeasureIndex) const;
    int32_t Measure_GetRightBarline(int32_t AMeasureIndex) const;
    float Measure_GetDVSum(int32_t AMeasureIndex) const;
    // The written and the final meter; 0/0 for an invalid measure.
    TrecNvx4Meter Measure_GetMeter(int32_t AMeasureIndex) const;
    TrecNvx4Meter Measure_GetFinalMeter(int32_t AMeasureIndex) const;
    TrecNvx4Meter GetFinalMeterFromMeasureIndex(int32_t AMeasureIndex) const { return Measure_GetFinalMeter(AMeasureIndex); }
    // Its duration sum minus the full length of AMeterShouldBe (of its
    // final meter when that is invalid); 0 for an empty measure or without
    // a valid meter.
    float Measure_GetExtraDV(int32_t AMeasureIndex, const TrecNvx4Meter& AMeterShouldBe) const;
    // The union of the bounds from its first to its last note; empty
    // without notes or when they lie on different pages.
    TGPRectF Measure_GetBounds_Note(int32_t AMeasureIndex) const;
    TrecNvx4RectAtPage Measure_GetBounds_Note_RectAtPage(int32_t AMeasureIndex) const;
    bool Measure_HasNote(int32_t AMeasureIndex) const;
    bool Measure_WithNote(int32_t AMeasureIndex) const { return Measure_HasNote(AMeasureIndex); }
    bool Measure_IsAtLineStart(int32_t AMeasureIndex) const { return IsFirstMeasureOfLine(AMeasureIndex); }
    bool Measure_IsAtLineEnd(int32_t AMeasureIndex) const { return IsLastMeasureOfLine(AMeasureIndex); }
    bool Measure_IsWithDVError(int32_t AMeasureIndex) const;
    // The first measure of a song of several measures, shorter than its final meter.
    bool Measure_IsPickupMeasure(int32_t AMeasureIndex) const;
    bool MeasureRangeIsAtSameLine(const TQkRange& AMeasureRange) const;
    bool MeasureRange_AtSameLine(const TQkRange& AMeasureRange) const;
    bool MeasureRange_AtLineStart(const TQkRange& AMeasureRange) const;

    // ---- Bar numbers and meters (LineQueries.cpp) ----
    // "3", or "3(2)" with the system measure number when the score has
    // several parts; empty for an invalid measure.
    QString GetBarNumberOfMeasure(int32_t AMeasureIndex) const;
    // The final meter of the symbol's measure; for a symbol in no measure,
    // with bBackwardSearchWhenReturn, that of the nearest symbol before it
    // that is no return; 4/4 otherwise.
    TrecNvx4Meter GetFinalMeterFromBasicIndex(int32_t ABasicIndex, bool bBackwardSearchWhenReturn) const;
    // InitMeter changed by a meter change on the barline before the measure
    // (unless it opens its line) and by each one inside it but on its
    // closing barline; the last one wins.
    TrecNvx4Meter GetMeterFromMeasureIndex_ByScan(const TrecNvx4Meter& InitMeter, int32_t AMeasureIndex) const;

    // ---- Songs, paragraphs, pages and systems, as the queries above need them (LineQueries.cpp) ----
    int32_t SectionInfo_GetCount() const { return static_cast<int32_t>(SectionInfoArray.size()); }
    // The song whose non-empty basic range holds the index; -1 when none.
    int32_t SectionInfo_IndexOf_FromBasicIndex(int32_t ABasicIndex) const;
    // Some system of the song has several parts.
    bool SectionInfo_SongIsMultiPart(int32_t ASongIndex) const;
    bool Paragraph_CheckIndex(int32_t AParagraphIndex) const;
    // The paragraph whose line range holds the line; -1 when none.
    int32_t GetParagraphIndexFromLineIndex(int32_t ALineIndex) const;
    // The options of its closing return; the defaults out of range.
    TrecNvx4SymbolReturnPrivateOptions Paragraph_GetPrivateOptions(int32_t AParagraphIndex) const;
    // Indent := its indent value; true when that is at least 0.01 from 0.
    bool Paragraph_IsWithIndent(int32_t AParagraphIndex, float& Indent) const;
    // Its first symbol's X minus the left margin; 0 out of range.
    float Paragraph_GetRealIndentValue(int32_t AParagraphIndex) const;
    int32_t Paragraph_GetLastLineIndex(int32_t AParagraphIndex) const;
    // The page's line range; invalid out of range.
    TQkRange Page_GetLineIndexRange(int32_t APageIndex) const;
    // The page whose line range holds the line (of the symbol); -1 when none.
    int32_t GetPageIndexFromLineIndex(int32_t ALineIndex) const;
    int32_t GetPageIndexFromBasicIndex(int32_t ABasicIndex) const;
    // Some system has several parts.
    bool IsMultiParts() const;
    // The system whose line range holds the line; -1 when none.
    int32_t System_GetSystemLineIndexFromLineIndex(int32_t ALineIndex) const;
    const TrecNvx4SystemLineInfoItem* System_GetLineInfoPtr(int32_t ASystemLineIndex) const;
    // The system measure a measure stands in; -1 when none.
    int32_t System_GetSystemMeasureIndexFromMeasureIndex(int32_t AMeasureIndex) const;
    // From the system of the range's first line in a system to that of its last.
    TQkRange System_GetSystemLineRangeFromLineIndexRange(const TQkRange& ALineIndexRange) const;
    TQkRange System_GetSystemMeasureRangeFromMeasureRange(const TQkRange& AMeasureRange) const;

    // ---- Locations (Queries.cpp) ----
    // The basic symbol a horizontal location names, a relative one counted
    // from From; -1 when it names none.
    int32_t GetBasicIndexFromHorzLocation(const TrecNvx4HorzLocation& AHorzLocation, int32_t From) const;

    // ---- In-symbol editing (Queries.cpp) ----
    bool WithinSymbolEdit_GetEnable() const { return InternalStatus.WithinSymbolEditStatusInfo.bEnable; }

    // =======================================================================
    // Data
    // =======================================================================

    // ---- Symbol buffers (owned) ----
    // The symbols of the voice in text order; a basic index is a position here.
    std::vector<PNvx4Symbol> BasicBuffer;
    // The symbols hung on basic symbols: lyrics, articulations, arcs, voltas
    // and the attachments-section items.
    std::vector<TrecNvx4AttachBufferItem> AttachBuffer;
    // Memos and page title blocks of the page section.
    std::vector<PNvx4Symbol> PageBuffer;

    // ---- Change events of each song (filled with the play data) ----
    std::vector<TNvx4MeterAndKeyAndTempoChangeEventArray> EventArray_MeterAndKeyAndTempoChange;

    // ---- View (written by the main window before each paint) ----
    std::vector<TGPRectF> PageRectArray_View;
    TGPRectF ViewPortArea;
    TGPRectF ScoreArea;
    IGPGraphics MemoryGraphics;

    // ---- Structure (filled by the build) ----
    TNvx4SectionInfoArray SectionInfoArray;
    TRangeArray ParagraphRangeArray;
    TNvx4ParagraphInfoArray ParagraphInfoArray;
    TNvx4MeasureInfoArray MeasureInfoArray;
    // Lines as ranges of measure indexes.
    TRangeArray LineRangeArray;
    TNvx4LineInfoArray LineInfoArray;
    // Pages as ranges of line indexes.
    TRangeArray PageRangeArray;
    TNvx4PageInfoArray PageInfoArray;
    TRangeArray ArcRangeArray;
    std::vector<TrecNvx4ArcInfoItem> ArcInfoArray;
    TNvx4FangZiInfoArray FangZiInfoArray;
    // Accompaniment passages as ranges of basic indexes.
    TRangeArray AccompMarkerRangeArray;
    // Systems as ranges of line indexes.
    TRangeArray SystemLineRangeArray;
    TNvx4SystemLineInfoArray SystemLineInfoArray;

    // ---- Title block ----
    // The lowest top the first line of page 0 may have, below the title block (mm).
    float FirstLineTop_Min = 0;
    std::vector<std::vector<IGPGraphicsPath>> TitleBlockPathes;
    TGPRectF TitleBlockBounds;
    std::vector<TGPRectF> TitleItemsBoundsArray;
    bool bWithTitleBlock = false;
    std::vector<TrecNvx5PageTitleBlockInfoItem_WithAttachPos> PageTitleBlockInfoArray_WithAttachPos;

    // ---- Editing state (carried from model to model by the text control) ----
    TrecNvx4SimpleBufferInternalStatus InternalStatus;

    // ---- Rules-check results (the item arrays join with the rules check) ----
    bool RulesCheckResult_Error_TitleBlock_SongNameScatterAlign = false;
    bool RulesCheckResult_Error_TitleBlock_KeyAndMeters = false;
    bool RulesCheckResult_Error_TitleBlock_Tempo = false;
    int32_t RulesCheckResult_Error_Lyric_VerseSizeSocre = 0;
    std::vector<int32_t> RulesCheckResult_ErrorArray_LyricLocate;
    std::vector<TrecNvx4RectAtPage> HealthCheckup_IndicatorForItemClicked_PageRectArray;

    // ---- Play state ----
    // Basic index of the note playing now; -1 when none.
    int32_t BasicBufferIndexOfPlayingNote = -1;
    int32_t MelodyVoiceWhenMakeBuffer = 0;
    int32_t AccompVoiceWhenMakeBuffer = 0;
    TRangeArray BasicIndexRangeArray_MadeBuffer;
    TrecMelodyDiffInfoItem MelodyDiffInfoItem;
    TRangeArray AccompMarkerRangeArrayForPlay;

private:
    // =======================================================================
    // The build, in the order the constructor runs it. Each pass says at its
    // top which facts must already be set and writes only its own.
    // =======================================================================

    // ---- Build.cpp ----
    void ProcessABCBuffer();
    void ProcessABCBuffer_SectionFonts();
    void ProcessABCBuffer_SectionOptions();
    void ProcessABCBuffer_SectionTitle();
    void ProcessABCBuffer_SectionVoice();
    void ProcessABCBuffer_SectionLyrics();
    void ProcessABCBuffer_SectionLyrics_GetCalcInfo_TotalVerseCount();
    void ProcessABCBuffer_SectionLyrics_GetCalcInfo_CompoundVerseArray();
    void ProcessABCBuffer_SectionAttachments();
    void ProcessABCBuffer_SectionPage();
    void CreateAndAddBasicSymbols();
    void CreateArticulationsFromNoteABCAttachmentsInfo();
    void Lyric_CreateAll();
    void Lyric_CreateLyricsWithinOnePrefixFromParseInfo(int32_t LyricsVerseBufferIndex, int32_t FromIndex,
                                                        int32_t& LastIndex);
    // The lyric record of item AItemIndex of a verse: its syllable, the
    // verse's display settings and, on the first item, the verse number.
    static TrecNvx4SymbolLyric Lyric_GetSymbolRec(const TrecNvx4ABCParseInfo_Lyrics_Verse& AVerse,
                                                  int32_t AItemIndex);
    void Attachments_CreateAll();
    void Process_HideSymbol();
    // Empties every array the build fills, after a step raised.
    void ClearAfterFailedBuild();

    // ---- Spacing.cpp ----
    void GetAllSymbolBoundsInfo();
    void Basic_UpdateSymbols(bool bForce);

    // ---- Measures.cpp ----
    void Basic_UpdateDV();
    void GetMeasureInfoArray();
    void SectionInfo_Update_BasicIndexRange();
    void SectionInfo_Update_MeasureIndexRange();
    void GetAccompMarkerRangeArray();
    void SectionInfo_Update_LineIndexRange();
    void SectionInfo_Update_InitMeterAndKeyAndTempo_FromTitleBlock();
    void SectionInfo_Update_SystemRange();
    void MeasureInfo_UpdateFinalMeter_AllSong();
    void MeasureInfo_UpdateFinalMeter_FromSongIndex(int32_t ASongIndex);
    void Basic_ModifyTupletDVWhenMeterFenMuIs8();
    void Process_ModifyAtFullBeat();
    void CalcInfo_UpdateDVPosWithinSong_AllSong();
    void CalcInfo_UpdateDVPosWithinSong_FromSongIndex(int32_t ASongIndex);
    // Sums the measure's durations again from 0 with AMeter: each symbol's
    // place and full-beat flags and the measure's DVSum.
    void Measure_UpdateDVSum(int32_t AMeasureIndex, const TrecNvx4Meter& AMeter);
    // Gives the symbols of ARange the accompaniment's sub style, and their
    // own bounds as that style draws them.
    void Basic_SetAccompSubStyle(const TQkRange& ARange);
    void EventArray_MeterAndKeyAndTempoChange_Update_AllSong();
    void UpdateMidiNotes_AllSong();

    // ---- Lines.cpp ----
    void GetArcInfoArray();
    void GetCalcInfo_Arc();
    void Process_System();

    // ---- Pages.cpp ----
    void CreateTitleBlock();
    void PageBuffer_CreateAll();
    void LocateAllSymbols();
    void Update_PageTitleBlockInfoArray_WithAttachPos();

    // ---- Drawing.cpp ----
    void Process_HighlightedMode();
    void Process_HighlightRepeatSymbol();

    // ---- Checks.cpp ----
    void RulesCheck(bool bOnline);

    // ---- Queries.cpp ----
    void WithinSymbolEdit_UpdataSymbolStatus(bool bEnable);
    // The meter, key and tempo a basic symbol writes itself: a meter
    // symbol's meter (a text's parts join with the text symbol); all
    // invalid for the other kinds.
    static TrecNvx5MeterAndKeyAndTempo Basic_GetOwnMeterAndKeyAndTempo(const TNvx4Symbol& ASymbol);
    // The meter, key and tempo changes at a symbol from all its sources, the
    // last one found winning part by part; all invalid out of range.
    TrecNvx5MeterAndKeyAndTempo Basic_GetMeterAndKeyAndTempoChange(int32_t ABasicIndex) const;
    // The notes among basic indexes AFirst..ALast (clipped to the buffer).
    int32_t CountNotes(int32_t AFirst, int32_t ALast) const;
    // The first valid rhythm mark at the symbol that applies on the pass
    // and whose rhythm is of the kind AIsKind asks for; Value cleared first.
    bool Basic_FindComplexPlayRhythm(int32_t ABasicIndex, int32_t PassIndex, bool (TrecComplexRhythm::*AIsKind)() const,
                                     TrecComplexRhythm& Value) const;
    // The highest attach index of a symbol of the kind AIsKind asks for; -1 when none.
    int32_t Attach_FindLast(bool (TNvx4Symbol::*AIsKind)() const) const;
    // Adds the attached symbol's index and bounds to its basic symbol's list.
    void Attach_LinkToBasicSymbol(int32_t AAttachIndex);

    TNvx4ABCBuffer* FABCBuffer;
    TRequestDocOptionsEvent FEventHandler_RequestHMIDocOptions;
    std::shared_ptr<const TNvx4DVGroupItems> FDVGroupItems;
    bool FbBuildFailed = false;
};
