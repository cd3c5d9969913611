#pragma once
// TNvx4SimpleBuffer: the laid-out model of one compilation of a document
// text. The constructor runs the whole build in a fixed order of named
// passes, each inside its timing marks: the fonts and options of the
// document, the title block, the basic symbols of the voice with their
// articulations, the lyric verses, the attachments and page symbols, the
// layout, and the post passes. After that the model is read, never edited:
// every edit becomes text replacements and a new model.
//
// Who writes what (Nvx4.Buffer.SimpleBuffer.Data.h holds the records). A new
// pass, planner or operation goes with the writer of what it changes:
//   - The symbol store, Store(): the basic, attached and page symbols and
//     what the build keeps of each basic symbol. Written by the build only:
//     the section steps make the symbols, the arc and volta passes add
//     theirs, the post passes finish their play facts.
//   - The layout facts, Layout(): songs, paragraphs, measures, lines,
//     pages, systems, the arcs and voltas of the voice, the title block,
//     the attached symbols of each page. Written by the passes of
//     LocateAllSymbols and the build steps before and after it that each
//     fact names. A pass keeps its working state in locals and parameters
//     (TLocateTotals, TRowPen, TLineMove), never in the model.
//   - The rules-check results, RulesCheckResult(): written by RulesCheck.
//   - The play state, Play(): the playing note and the play buffer maker's
//     state, written by play through their setters.
//   - The edit session (InternalStatus: the selection, highlight, page of
//     page mode, clipboards, in-symbol editing, preferred caret column, last
//     highlight, typed-note count) belongs to the editor and is shared by
//     every model it compiles; it is written only by the editor's operations
//     and by the caret, highlight, in-symbol and copy families here. A model
//     built without an editor owns a session of its own.
//   - The view context (scale, viewport, page rectangles, drawing target)
//     belongs to the view: drawing and every question about view, device or
//     screen positions take a TrecNvx4ViewContext from the caller, and the
//     model keeps none of it.
// Everything else is a const query; the planners (Can...) write nothing but
// the clipboard slots of the session and answer replacements of the
// document text, from which a new model is built.
//
// The model owns its symbols (basic, attached and page buffers) and borrows
// its document buffer, which must outlive it. The class is declared here
// once; its member functions live in one file per family:
//   .Build.cpp     construction, the section steps, hiding
//   .Measures.cpp  durations, measures, songs
//   .PlayData.cpp  the songs' change events and the notes' MIDI notes
//   .SongQueries.cpp  what play asks of a song (first note, pickup, tempo,
//                  ritardando, rhythm)
//   .AccompForPlay.cpp  the accompaniment played, and the attached branches
//                  that bound it
//   .DVGroupQueries.cpp  the runs of notes that form duration groups
//   .Spacing.cpp   bounds, horizontal spacing and width sums, placing
//   .Lines.cpp     arcs of the voice, line breaking and justification, systems
//   .Pages.cpp     the layout driver, paragraphs, pages, title block, page symbols
//   .PageQueries.cpp  pages and paragraphs, and the rectangles of their lines
//   .Queries.cpp   the basic and attach buffers: access, kinds, note
//                  searches, meter and play changes, locations
//   .Caret.cpp     the caret and the selection: checks, queries, moves
//   .Highlight.cpp the highlight and in-symbol editing
//   .LineQueries.cpp  lines, measures, bar numbers, and the songs,
//                  paragraphs, pages and systems those queries stand on
//   .TextMap.cpp   the document text of symbols and runs
//   .HitTest.cpp   what lies under a point, view, page and device positions
//   .DocInfo.cpp   the document's counts, songs, systems and parts, title
//                  readers and the parsed items of symbols
//   .Drawing.cpp   colour passes and drawing
//   .RepeatScan.cpp  the repeat signs of a song and its play order
//   .CustomPlayOrder.cpp  the play order a user writes out
//   .Checks.cpp    the rules check
// and the planners in files of their own. Queries never throw: an index
// outside its array answers -1, (-1, 0), null, 0 or false.
//
// Reading the layout (what a view draws):
//   - Units are millimetres on the paper, y growing downwards. Every page
//     has its own origin at the paper's top-left corner: a symbol's GetPos
//     (and GetBoundsWithPos) is on the page that holds it, so a view offsets
//     each page by its own rectangle.
//   - Pages: GetPagesCount() (at least 1) and Layout().PageInfoArray[p], whose
//     LineIndexRange, MeasureIndexRange and BasicIndexRange name what stands
//     on page p (Page_GetLineIndexRange, GetPageIndexFromLineIndex,
//     GetPageIndexFromBasicIndex convert). A model without lines has an
//     empty PageInfoArray, yet GetPagesCount() answers 1: a blank page.
//   - Lines: Layout().LineInfoArray[l] (Line_GetBasicIndexRange, Line_GetLineBaseY,
//     Line_GetTop/Bottom, Line_GetLineRect); an empty line holds only a
//     return. Paragraphs group lines up to a return (Paragraph_...).
//   - Symbols: each basic index of a page's range draws with
//     Basic_GetSymbol(i)->Draw(g, 1, 1); what hangs on it is in its
//     BasicInfo().AttachmentsInfo (attach indexes; Attach_GetBasicIndex goes
//     back) and draws the same way. With automatic beams (the document
//     option bAutoBeam, on by default) a note leaves its underlines to the
//     line: Draw_Basic_2 fills _UnderlineConnect_GetRectArray_Notes of the
//     line's range. Page symbols (memos, page title blocks)
//     of page p: PageBuffer_GetAllPageSymbolsAtPage(p). The title block
//     belongs to page 0: Layout().TitleBlockPathes, filled, and TitleBlockBounds.
//   - A symbol's drawing elements are built when it is first drawn or its
//     ink (GetBlackBox) is first asked for; the layout itself uses only the
//     bounds, so a compile of a long score builds no paths.
//   - tools/score_pages draws every page this way.

#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SymbolBarline.h"
#include "Nvx4.ABC.SymbolLyricRecord.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.Basic.BeatDrawing.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Basic.PlayOptions.h"
#include "Nvx4.Basic.TaoDi.h"
#include "Nvx4.Buffer.AlignErrors.h"
#include "Nvx4.Buffer.RepeatSymbols.h"
#include "Nvx4.Buffer.SimpleBuffer.Data.h"
#include "Nvx4.Buffer.SimpleBuffer.Records.h"
#include "Nvx4.Component.ScorePanelGeometry.h"
#include "Nvx4.DVGroup.h"
#include "Nvx4.Symbol.AttachBranchData.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Common.h"
#include "Nvx4.Symbol.FangZi.h"

#include <QPoint>
#include <QRect>
#include <QPagedPaintDevice>
#include <QString>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct TrecNvx4AttachBranchData;
class TNvx4SymbolAttachText;

// ===========================================================================
// Services of the shell
// ===========================================================================

// What the model asks of the program around it and of nothing else: an
// answer that belongs to no view and no editing window. Each has a harmless
// answer until the shell installs its own at start-up (tests install theirs).
struct TNvx4SimpleBufferServices {
    // The document's file name, for the page numbers of the header and
    // footer; an empty function answers an empty name.
    std::function<QString()> GetDocumentFileName;
};

// Installs AServices and answers the services they replace.
TNvx4SimpleBufferServices SimpleBuffer_SetServices(TNvx4SimpleBufferServices AServices);
// The installed services (each may be empty).
const TNvx4SimpleBufferServices& SimpleBuffer_GetServices();
// The document's file name by the installed service; empty without one.
QString SimpleBuffer_GetDocumentFileName();
// The print job's name for a document file: "Tonlet - " and the file name.
QString SimpleBuffer_GetPrintJobTitle(const QString& AFileName);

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

// The key numbers of the keys a song goes through: each new key is moved
// by an octave (with bLimitTransposeRange) whenever it lies more than a
// tritone from the one before.
struct TrecNvx4KeyFollower {
    explicit TrecNvx4KeyFollower(bool AbLimitTransposeRange) : bLimitTransposeRange(AbLimitTransposeRange) {}

    bool bLimitTransposeRange = false;
    bool bAny = false;
    TrecNvx4KeySignature Key;
    int32_t Key12 = 0;

    // false, the key number kept, when AKey is invalid or the key in force.
    bool Take(const TrecNvx4KeySignature& AKey);
};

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
    // ASession is the editing window's session, borrowed and left as it is
    // by the build; without one the model owns a fresh session.
    explicit TNvx4SimpleBuffer(TNvx4ABCBuffer& AABCBuffer,
                               TRequestDocOptionsEvent AEventHandler_RequestHMIDocOptions = {},
                               TrecNvx4EditSession* ASession = nullptr);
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
    // Makes this model's duration-group table the current one again: for a
    // model that stays in use after a newer one failed and was dropped.
    void DVGroupItems_SetAsCurrent() const;

    // ---- Basic buffer: access (Queries.cpp) ----
    bool Basic_CheckIndex(int32_t AIndex) const;
    // Valid, non-empty and inside the buffer.
    bool Basic_CheckIndex(const TQkRange& AIndexRange) const;
    int32_t Basic_GetCount() const { return static_cast<int32_t>(FStore.BasicBuffer.size()); }
    int32_t Basic_GetLast() const { return Basic_GetCount() - 1; }
    bool Basic_IsEmpty() const { return FStore.BasicBuffer.empty(); }
    // AIndex is 0 (no range check).
    bool Basic_IsFirst(int32_t AIndex) const { return AIndex == 0; }
    bool Basic_IsLast(int32_t AIndex) const { return AIndex == Basic_GetLast(); }
    // Past the last symbol of a buffer that has symbols.
    bool Basic_IsDocEnd(int32_t AIndex) const { return !Basic_IsEmpty() && AIndex > Basic_GetLast(); }
    const TNvx4Symbol* Basic_GetSymbol(int32_t AIndex) const;
    // From the kinds the store keeps by basic index, without reading the symbol.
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
    // found wins. true when one was found; the output is invalid otherwise.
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
    // ---- What an attached text is (AttachKinds.cpp): each true when the
    // symbol is an attached text and the text's own test of the name holds,
    // with that test's outputs (texts start empty) ----
    bool Attach_IsAttachText_Arc(int32_t AIndex, float& ALength, int32_t& AStyle) const;
    bool Attach_IsAttachText_BarNumber(int32_t AIndex, QString& AText, int32_t& AFrameType) const;
    bool Attach_IsAttachText_BeatDrawing(int32_t AIndex, TrecBeatDrawingData& Data) const;
    bool Attach_IsAttachText_ChordName(int32_t AIndex, QString& aText) const;
    bool Attach_IsAttachText_Chord_SingleNote(int32_t AIndex, TrecNvx4Pitch& APitch, TNvx4NoteSubStyle& ASubStyle) const;
    bool Attach_IsAttachText_GeneralLine(int32_t AIndex, TNvx4GeneralLineType& AType, bool& AbVert, float& ALength,
                                         QString& AText, TNvx4FangZiTextPos& ATextPos, bool& AbFangZiIsDown) const;
    bool Attach_IsAttachText_InsideMeasureSymbol(int32_t AIndex, int32_t& AType, float& ALength, QString& AText) const;
    bool Attach_IsAttachText_KeyAndMeters(int32_t AIndex, TrecNvx4KeyAndMeters& AKeyAndMeters) const;
    bool Attach_IsAttachText_LinesAndCurves(int32_t AIndex, TrecLinesAndCurvesData& Data) const;
    bool Attach_IsAttachText_NormalText(int32_t AIndex, QString& AText) const;
    bool Attach_IsAttachText_NoteWithCircle(int32_t AIndex, QString& aText) const;
    bool Attach_IsAttachText_PartName(int32_t AIndex, QString& sPartName) const;
    bool Attach_IsAttachText_PureNote(int32_t AIndex, TrecNvx4MusicPureNote& APureNote) const;
    bool Attach_IsAttachText_Rectangle(int32_t AIndex, TGPSizeF& ASize, bool& AbDashed, bool& AbFilled) const;
    // Length and lines are cleared first.
    bool Attach_IsAttachText_ScatterText(int32_t AIndex, float& ALength, QStringList& AStrings) const;
    bool Attach_IsAttachText_SolidLine(int32_t AIndex, bool& AbVert, float& ALength) const;
    bool Attach_IsAttachText_WaveLine(int32_t AIndex, bool& AbVert, float& ALength, int32_t& AType) const;
    bool Attach_IsAttachText_Tempo(int32_t AIndex, float& ATempo, TNvx4TempoIsType& ATempoIsType) const;
    // An ocarina fingering text (none is made yet: always false).
    bool Attach_IsAttachText_TaoDi(int32_t AIndex) const;
    // One of the symbol's attachments-section marks is a special arc that is
    // the left (right) half of a wrapped arc.
    bool Basic_WithAttachArc_LeftSemiSide(int32_t ABasicIndex) const;
    bool Basic_WithAttachArc_RightSemiSide(int32_t ABasicIndex) const;
    // The first beat-drawing text of the nearest basic symbol that has one,
    // from AFrom down to 0 (bBackward) or up to the last basic index; -1.
    int32_t FindBeatDrawingSymbol(int32_t AFrom, bool bBackward) const;
    // The attached text at the index; null for any other symbol.
    const TNvx4SymbolAttachText* Attach_GetAttachText(int32_t AIndex) const;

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
    int32_t Attach_GetCount() const { return static_cast<int32_t>(FStore.AttachBuffer.size()); }
    int32_t Attach_GetLast() const { return Attach_GetCount() - 1; }
    // The attach indexes of the attachments section's items, the only ones
    // that have an attachments item (an empty range for none): walks over
    // those items read this range, not every attached symbol.
    TQkRange Attach_GetAttachmentsSectionRange() const;
    bool IsEmpty_Attach() const { return FStore.AttachBuffer.empty(); }
    const TNvx4Symbol* Attach_GetSymbol(int32_t AIndex) const;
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
    // false (bVert false) for any other symbol and for null.
    static bool Attachments_IsLineSymbol(const TNvx4Symbol* ASymbol, bool& bVert);

    // ---- Page symbols (Pages.cpp) ----
    bool PageBuffer_CheckIndex(int32_t AIndex) const;
    int32_t PageBuffer_GetCount() const { return static_cast<int32_t>(FStore.PageBuffer.size()); }
    int32_t PageBuffer_GetLast() const { return PageBuffer_GetCount() - 1; }
    // The index a new page symbol gets at the next compile.
    int32_t PageBuffer_GetNewPosForAddSymbol() const { return PageBuffer_GetLast() + 1; }
    const TNvx4Symbol* PageBuffer_GetSymbol(int32_t AIndex) const;
    TNvx4SymbolType PageBuffer_GetSymbolType(int32_t AIndex) const;
    bool PageBuffer_IsMemo(int32_t AIndex) const { return PageBuffer_GetSymbolType(AIndex) == sbstMemo; }
    bool PageBuffer_IsTitleBlock(int32_t AIndex) const { return PageBuffer_GetSymbolType(AIndex) == sbstTitleBlock; }
    // Where its page-section item puts it; the invalid position (page -1) out of range.
    TrecNvx4PagePos PageBuffer_GetPageLocation(int32_t AIndex) const;
    int32_t PageBuffer_GetPageIndex(int32_t AIndex) const { return PageBuffer_GetPageLocation(AIndex).PageIndex; }
    // The page symbols whose items name the page, in order; empty for an invalid page.
    std::vector<int32_t> PageBuffer_GetAllPageSymbolsAtPage(int32_t APageIndex) const;
    // Its bounds where it stands, with its page; invalid out of range.
    TrecNvx4RectAtPage Page_GetSymbolBounds_RectAtPage(int32_t AIndex) const;
    // The return a page title block introduces: the first line of its page
    // whose baseline lies more than 5 mm below the block's middle, when that
    // line is an empty one; -1 otherwise (and for any other symbol).
    int32_t GetAttachPosForPageTitleBlock(int32_t APageTitleBlock) const;
    // Every page title block that introduces a line, with the meter, key and
    // tempo it sets.
    std::vector<TrecNvx5PageTitleBlockInfoItem_WithAttachPos> GetPageTitleBlockInfoArray_WithAttachPos() const;

    // ---- Horizontal spacing (Spacing.cpp) ----
    // The automatic coefficient of the symbol the record was filled from.
    static float _AutoGetAWCoef(const TrecNvx4HorzSpacingInfoForGetAW& APHorzSpacingInfoForGetAW);
    // The coefficients of a valid range added up; 0 otherwise.
    float _GetAWCoefSum(const TQkRange& ABasicIndexRange) const;
    // The fixed ends of a range: its paragraph's indent, else its first
    // symbol's left width or, when farther, the overhang of its first lyric
    // before the range's start; plus its last symbol's right width. 0 for an
    // invalid range.
    float _GetLeftWidthPlusRightWidth_Range(const TQkRange& ABasicIndexRange) const;
    // The ends and the advance widths of all but the last symbol; 0 for an invalid range.
    float _GetTotalWidth_Range(const TQkRange& ABasicIndexRange) const;
    // The same from the first symbol of the first measure to the last of the last.
    float _GetTotalWidthFromMeasureIndexRange(const TQkRange& AMeasureIndexRange) const;
    // The ends and, unless bIgnoreLockedAW, the locked advance widths among
    // all but the last symbol; 0 for an invalid or empty range.
    float _GetTotalFixedWidth_Range(const TQkRange& ABasicIndexRange, bool bIgnoreLockedAW) const;
    // _GetTotalWidth_Range, and _GetTotalFixedWidth_Range in AFixedWidth, in one walk.
    float _GetTotalAndFixedWidth_Range(const TQkRange& ABasicIndexRange, bool bIgnoreLockedAW,
                                       float& AFixedWidth) const;
    // The two for a line without its return (locks honoured as the document
    // says); 0 for an empty line.
    float Layout_GetTotalWidth(int32_t ALineIndex) const;
    float Layout_GetFixedWidth(int32_t ALineIndex) const;
    // How far the layout's right edge lies beyond the measure's (the line's
    // last measure's) last symbol with its right width; 0 when invalid or empty.
    float Layout_GetLineGapX_Measure(int32_t MeasureIndex) const;
    float Layout_GetLineGapX_Line(int32_t LineIndex) const;
    // Where the line's music ends and its rectangle begins (page mm).
    float Layout_GetLineRight(int32_t LineIndex) const;
    float Layout_GetLineLeft(int32_t LineIndex) const;
    // For a measure range on one line: the locked advance widths from the
    // symbol before it (unless it opens the line) to the one before its
    // last, 0 when locks are ignored; and the distance from that symbol's
    // X (its first symbol's when it opens the line) to its last symbol's.
    // 0 for an invalid range or one that spans lines.
    float Layout_GetMeasureFixedWidth_NoLeftWidthAndRightWidth(const TQkRange& MeasureRange,
                                                               bool bIgnoreLockedAWCoef) const;
    float Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(const TQkRange& MeasureRange) const;
    // The first symbol of a valid range that carries a lyric, from its
    // start or (bBackward) from its end; -1 when none.
    int32_t Lyric_FindBasicIndexWithLyric(const TQkRange& ABasicIndexRange, bool bBackward) const;

    // ---- Line breaking and justification (Lines.cpp) ----
    // The non-empty lines of a valid range, in order.
    std::vector<int32_t> AlignLines_GetLinesFromLineRange(const TQkRange& ALineRange) const;
    // No paragraph is justified (also without paragraphs).
    bool AllParagraphJustifyHorzIsFalse() const;
    // Every paragraph (touched by the selection with bSelectionOnly) is justified; true for none.
    bool AllParagraphJustifyHorzIsTrue(bool bSelectionOnly) const;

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
    int32_t Line_GetCount() const { return static_cast<int32_t>(FLayout.LineInfoArray.size()); }
    int32_t GetLinesCount() const { return Line_GetCount(); }
    int32_t Measure_GetCount() const { return static_cast<int32_t>(FLayout.MeasureInfoArray.size()); }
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
    // The same, looked for from line AHint: a walk whose indexes move a few
    // symbols at a time finds it within a step or two.
    int32_t GetLineIndexFromBasicIndex(int32_t AIndex, int32_t AHint) const;
    // The line of the basic symbol the attached symbol hangs on.
    int32_t GetLineIndexFromAttachIndex(int32_t AIndex) const;
    // The line that holds the whole measure; -1 when none.
    int32_t GetLineIndexFromMeasureIndex(int32_t AMeasureIndex) const;
    // The same, its line looked for from line AHint.
    int32_t GetLineIndexFromMeasureIndex(int32_t AMeasureIndex, int32_t AHint) const;
    // The measure whose basic range holds AIndex; -1 for a symbol outside
    // every measure (a return).
    int32_t GetMeasureIndexFromBasicIndex(int32_t AIndex) const;
    // The same, looked for from measure AHint: a walk whose indexes move a
    // few symbols at a time finds it within a step or two.
    int32_t GetMeasureIndexFromBasicIndex(int32_t AIndex, int32_t AHint) const;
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
    // A symbol of the measure carries a long-rest bar (an attached
    // inside-measure line of kind 0); RestCount the number in its text, 1
    // for a bar without a number; 0 and false otherwise.
    bool Measure_IsLongRest(int32_t AMeasure, int32_t& RestCount) const;
    bool MeasureRangeIsAtSameLine(const TQkRange& AMeasureRange) const;
    bool MeasureRange_AtSameLine(const TQkRange& AMeasureRange) const;
    bool MeasureRange_AtLineStart(const TQkRange& AMeasureRange) const;

    // ---- Bar numbers and meters (LineQueries.cpp) ----
    // "3", or "3(2)" with the system measure number when the score has
    // several parts; empty for an invalid measure.
    QString GetBarNumberOfMeasure(int32_t AMeasureIndex) const;
    // The measures written in the system measures of the range, a long-rest
    // bar of part 0 counted as its rest count; 0 for an invalid or empty
    // range or one past the last system measure.
    int32_t GetMeasureCount_WithLongRest(const TQkRange& ASystemMeasureRange) const;
    // That count for the system measures before the measure's; -1 for an
    // invalid measure.
    int32_t GetBarNumberWithLongRestFromMeasureIndex(int32_t AMeasure) const;
    // The final meter of the symbol's measure; for a symbol in no measure,
    // with bBackwardSearchWhenReturn, that of the nearest symbol before it
    // that is no return; 4/4 otherwise.
    TrecNvx4Meter GetFinalMeterFromBasicIndex(int32_t ABasicIndex, bool bBackwardSearchWhenReturn) const;
    // InitMeter changed by a meter change on the barline before the measure
    // (unless it opens its line) and by each one inside it but on its
    // closing barline; the last one wins.
    TrecNvx4Meter GetMeterFromMeasureIndex_ByScan(const TrecNvx4Meter& InitMeter, int32_t AMeasureIndex) const;

    // ---- Pages and paragraphs (PageQueries.cpp; out of range as the notes say) ----
    // A model always has a page: 1 when the page array is empty.
    int32_t GetPagesCount() const { return std::max(static_cast<int32_t>(FLayout.PageRangeArray.size()), 1); }
    // 0 <= APageIndex < GetPagesCount.
    bool Page_CheckIndex(int32_t APageIndex) const;
    // Non-empty with both ends valid.
    bool Page_CheckIndex(const TQkRange& APageRange) const;
    bool Paragraph_CheckIndex(const TQkRange& AParagraphRange) const;
    int32_t GetParagraphsCount() const { return static_cast<int32_t>(FLayout.ParagraphInfoArray.size()); }
    // The paragraphs of the page's first and last lines; with
    // bFullParagraph without one that starts on an earlier or ends on a
    // later page (invalid when none is left).
    TQkRange Page_GetParagraphIndexRange(int32_t APageIndex, bool bFullParagraph) const;
    // The last of them; -1 when none.
    int32_t Page_GetLastParagraph(int32_t APageIndex, bool bFullParagraph) const;
    // Its ranges; invalid out of range (and the measures of a paragraph
    // that is only a return).
    TQkRange Paragraph_GetBasicIndexRange(int32_t AParagraphIndex) const;
    TQkRange Paragraph_GetMeasureIndexRange(int32_t AParagraphIndex) const;
    TQkRange Paragraph_GetLineIndexRange(int32_t AParagraphIndex) const;
    // -1 out of range.
    int32_t Paragraph_GetFirstBasicIndex(int32_t AParagraphIndex) const;
    int32_t Paragraph_GetLastBasicIndex(int32_t AParagraphIndex) const;
    int32_t Paragraph_GetFirstLineIndex(int32_t AParagraphIndex) const;
    int32_t Paragraph_GetLastBasicIndexFromBasicIndex(int32_t ABasicIndex) const;
    // The lengths of its ranges; 0 out of range.
    int32_t Paragraph_GetLineCount(int32_t AParagraphIndex) const;
    int32_t Paragraph_GetMeasureCount(int32_t AParagraphIndex) const;
    // Its options; out of range false, 0 (indent and paragraph gap) or 1.0 (gap).
    bool Paragraph_GetJustifyHorz(int32_t AParagraphIndex) const;
    bool Paragraph_GetPageBreak(int32_t AParagraphIndex) const;
    float Paragraph_GetIndentValue(int32_t AParagraphIndex) const;
    float Paragraph_GetParagraphGapCoef(int32_t AParagraphIndex) const;
    float Paragraph_GetGapCoef(int32_t AParagraphIndex) const;
    // Vertically justified: bJustifyVert together with bPageBreak.
    bool Paragraph_GetJustifyVert(int32_t AParagraphIndex) const;
    // No basic symbols, or only its return; true out of range.
    bool Paragraph_IsEmpty(int32_t AParagraphIndex) const;
    bool ParagraphIsJustifyHorzFromLineIndex(int32_t ALineIndex) const { return Line_GetJustifyHorz(ALineIndex); }
    bool ParagraphIsJustifyHorzFromMeasureIndex(int32_t AMeasureIndex) const;
    // The paragraph whose basic range holds the index; -1 when none.
    int32_t GetParagraphIndexFromBasicIndex(int32_t ABasicIndex) const;
    // The paragraphs of the range's two ends; invalid when either has none.
    TQkRange GetParagraphIndexRangeFromBasicIndexRange(const TQkRange& ABasicIndexRange) const;
    TQkRange GetParagraphIndexRangeFromLineIndexRange(const TQkRange& ALineIndexRange) const;
    // Of the selection's symbols, or of the caret when it selects none.
    TQkRange GetParagraphIndexRangeFromSelection() const;
    int32_t GetParagraphIndexOfCaret() const;
    // A valid range whose first and last symbols lie on one line.
    bool Range_AtSameLine(const TQkRange& ABasicIndexRange) const;
    // The offset of lyric line VerseNumber below the line's baseline; 0 out of range.
    float LineInfoArray_Get_VertOffset(int32_t LineIndex, int32_t VerseNumber) const;
    // The largest left width of the lines' first symbols; 0 for an invalid range.
    float LineRange_GetMaxLeftWidth(const TQkRange& ALineRange) const;
    float LineRange_GetMaxIndent(const TQkRange& ALineRange) const { return LineRange_GetMaxLeftWidth(ALineRange); }
    // The union of the line rectangles of the range (optionally without
    // lines lacking notes, or without its empty lines at either end), each
    // running from the left margin at least to the layout's right edge,
    // widened by the extra coefficients (digit widths and heights) and
    // clipped to the page; empty when nothing is left.
    TGPRectF GetTotalLineRectFromLineRange(const TQkRange& ALineRange, float ExtraCoefX, float ExtraCoefY,
                                           bool bIgnoreNoNoteLine, bool bIgnoreHeaderEmtpyLine,
                                           bool bIgnoreTailerEmtpyLine) const;
    // The same for the song's lines on one page; the first page of the
    // first song with a title block reaches up to the top margin. Clipped to the paper.
    TGPRectF GetTotalLineRect_FromPageIndexAndSongIndex(int32_t APageIndex, int32_t ASongIndex, float ExtraCoefX,
                                                        float ExtraCoefY, bool bIgnoreNoNoteLine,
                                                        bool bIgnoreHeaderEmtpyLine,
                                                        bool bIgnoreTailerEmtpyLine) const;
    // The same in view coordinates (AView's page rectangles), and its union
    // over every page of the song; empty without a page rectangle.
    TGPRectF GetTotalLineRect_FromPageIndexAndSongIndex_View(const TrecNvx4ViewContext& AView, int32_t APageIndex,
                                                             int32_t ASongIndex, float ExtraCoefX, float ExtraCoefY,
                                                             bool bIgnoreNoNoteLine, bool bIgnoreHeaderEmtpyLine,
                                                             bool bIgnoreTailerEmtpyLine) const;
    TGPRectF GetTotalLineRect_ForAllPage_View(const TrecNvx4ViewContext& AView, int32_t ASongIndex, float ExtraCoefX,
                                              float ExtraCoefY, bool bIgnoreNoNoteLine, bool bIgnoreHeaderEmtpyLine,
                                              bool bIgnoreTailerEmtpyLine) const;

    // ---- Songs, paragraphs, pages and systems, as the queries above need them (LineQueries.cpp) ----
    int32_t SectionInfo_GetCount() const { return static_cast<int32_t>(FLayout.SectionInfoArray.size()); }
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

    // ---- Pages, songs, parts and hiding (PageQueries.cpp) ----
    // The page of the basic symbol it hangs on, of the measure's line, of
    // the page symbol's item; -1 when none.
    int32_t GetPageIndexFromAttachIndex(int32_t AAttachIndex) const;
    int32_t GetPageIndexFromMeasureIndex(int32_t AMeasureIndex) const;
    int32_t GetPageIndexFromPageSymbolIndex(int32_t APageSymbolIndex) const;
    // Both lines valid and on one page; the range's first and last line.
    bool IsSamePage(int32_t ALineIndex1, int32_t ALineIndex2) const;
    bool IsSamePage(const TQkRange& ALineRange) const;
    // The song's record; null out of range.
    const TrecNvx4SectionInfoItem* SectionInfo_GetItemPtr(int32_t ASongIndex) const;
    // The song's ranges; invalid out of range.
    TQkRange SectionInfo_Get_BasicIndexRange(int32_t ASongIndex) const;
    TQkRange SectionInfo_Get_MeasureIndexRange(int32_t ASongIndex) const;
    TQkRange SectionInfo_Get_LineIndexRange(int32_t ASongIndex) const;
    TQkRange SectionInfo_Get_SystemMeasureIndexRange(int32_t ASongIndex) const;
    TQkRange SectionInfo_Get_SystemLineIndexRange(int32_t ASongIndex) const;
    // The basic range of the index's song.
    TQkRange GetBasicIndexRangeOfSongFromBasicIndex(int32_t ABasicIndex) const;
    bool SectionInfo_IsSingleSong() const { return SectionInfo_GetCount() < 2; }
    // A valid, non-empty line whose system has one part (a line in no
    // system stands alone).
    bool IsSinglePartFromLineIndex(int32_t ALineIndex) const;
    // Every line of the range empty or single-part; true for an invalid range.
    bool IsSinglePartFromLineRange(const TQkRange& ALineRange) const;
    // The same for the paragraphs' lines; false for an invalid range.
    bool IsSinglePartFromPargraphRange(const TQkRange& AParagraphRange) const;
    // The symbol's hide level; shlNone out of range.
    TNvx4SymbolHideLevel GetHideLevel(int32_t ABasicIndex) const;
    // The level all symbols of the range share; shlNone when they differ or
    // the range is not valid.
    TNvx4SymbolHideLevel GetHideLevel_Range(const TQkRange& ABasicIndexRange) const;
    bool IsEmpty_Basic() const { return Basic_IsEmpty(); }
    bool IsEmpty_PageBuffer() const { return FStore.PageBuffer.empty(); }
    bool IsEmpty_Title() const { return !FLayout.bWithTitleBlock; }
    bool IsEmpty_All() const { return IsEmpty_Basic() && IsEmpty_Attach() && IsEmpty_PageBuffer() && IsEmpty_Title(); }

    // ---- The document, songs, systems and parsed items (DocInfo.cpp) ----
    // The counts of the whole document.
    void GetDocInfo(TNvx4DocInfo& ADocInfo) const;
    // The page of a basic, attached or page symbol; -1 for an invalid
    // reference or null.
    int32_t GetPageIndexFromSymbolBufferIndex(const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex) const;
    int32_t GetPageIndexFromSymbol(const TNvx4Symbol* ASymbol) const;
    // The paragraph whose measure range holds the measure; -1 when none.
    int32_t GetParagraphIndexFromMeasureIndex(int32_t AMeasureIndex) const;
    TQkRange GetParagraphRangeFromBasicRange(const TQkRange& ABasicIndexRange) const
    {
        return GetParagraphIndexRangeFromBasicIndexRange(ABasicIndexRange);
    }
    TQkRange GetParagraphRangeFromLineRange(const TQkRange& ALineRange) const
    {
        return GetParagraphIndexRangeFromLineIndexRange(ALineRange);
    }
    // The paragraphs of the selection's symbols; invalid for an empty selection.
    TQkRange _GetParaRangeFromSelection() const;
    TQkRange GetParagraphRangeFromSelection() const { return _GetParaRangeFromSelection(); }
    // The last index of the symbol's paragraph when that is a return; else -1.
    int32_t Paragraph_GetReturnBasicIndex(int32_t ABasicIndex) const;
    // The paragraphs' gap coefficients; empty for an invalid range.
    std::vector<float> GetParagrahGap_Range(const TQkRange& AParagraphIndexRange) const;
    std::vector<float> GetParagrahGap_FromSelection() const;
    // The non-empty paragraphs of a valid range, of the selection's range, and their count.
    std::vector<int32_t> GetNonEmptyParagraphArrayFromParagraphRange(const TQkRange& AParagraphRange) const;
    std::vector<int32_t> GetNonEmptyParagraphArrayFromSelection() const;
    int32_t GetNonEmptyParagraphCountFromSelection() const;
    // The song's starting meter, key and tempo; the record's default out of range.
    TrecNvx5MeterAndKeyAndTempo SectionInfo_Get_InitMeterAndKeyAndTempo_FromTitleBlock(int32_t ASongIndex) const;
    // The first song whose non-empty range holds the line (measure); -1 when none.
    int32_t SectionInfo_IndexOf_FromLineIndex(int32_t ALineIndex) const;
    int32_t SectionInfo_IndexOf_FromMeasureIndex(int32_t AMeasureIndex) const;
    bool SectionInfo_SongIsSinglePart(int32_t ASongIndex) const;
    // The first non-empty line of the document (one song) or of its song.
    bool SectionInfo_Line_IsFirstNonEmptyLineOfSong(int32_t ALineIndex) const;
    // For each system of the song, the non-empty basic (measure) range of
    // its line of part APartIndex.
    TrecNvx5RangeArray SectionInfo_GetBasicIndexRangeArray_FromPartIndex(int32_t ASongIndex, int32_t APartIndex) const;
    TrecNvx5RangeArray SectionInfo_GetMeasureRangeArray_FromPartIndex(int32_t ASongIndex, int32_t APartIndex) const;
    // Systems: their count, the system of a line, the system measures (the
    // largest measure count of each system, added up).
    int32_t GetSystemLineCount() const { return static_cast<int32_t>(FLayout.SystemLineInfoArray.size()); }
    int32_t GetSystemLineIndexFromLineIndex(int32_t ALineIndex) const
    {
        return System_GetSystemLineIndexFromLineIndex(ALineIndex);
    }
    int32_t GetSystemMeasureCount() const;
    // The line (of the symbol) is the first line of its system.
    bool IsFirstPartFromLineIndex(int32_t ALineIndex) const;
    bool IsFirstPartFromMBasicIndex(int32_t ABasicIndex) const;
    // Single-part through the measure's line, through part 0's measure of a
    // system measure, and for every system measure of a non-empty range.
    bool IsSinglePartFromMeasureIndex(int32_t AMeasureIndex) const;
    bool IsSinglePartFromSystemMeasureIndex(int32_t ASystemMeasureIndex) const;
    bool IsSinglePartFromSystemMeasureRange(const TQkRange& ASystemMeasureRange) const;
    // Every symbol of the measure hidden and every note a rest; false for an invalid measure.
    bool IsHidedRestMeasure(int32_t AMeasureIndex) const;
    // Every part's measure of the system measure is a hidden rest measure.
    bool IsHidedRestSystemMeasure(int32_t ASystemMeasureIndex) const;
    // Of the title section.
    QString GetTitleText(bool bRemoveSpace, bool bRemoveDaKuoHao) const;
    TNvx4MeterArray GetMetersFromTitleBlock() const;
    void GetMelodyInfo_FromTitleBlock(TrecNvx4Meter& InitMeter, int32_t& InitKey, float& InitTempo) const;
    int32_t GetInitKey() const;
    // The attachments-section item of an attached symbol; null for other symbols.
    const TrecNvx4AttachmentsItemWithParseInfo* Attachments_GetPtr_FromAttachIndex(int32_t AAttachIndex) const;
    const TrecNvx4AttachmentsItem* Attachments_GetItemPtr_FromAttachIndex(int32_t AAttachIndex) const;
    const TrecNvx4AttachmentsItem* Attachments_GetItemPtr_FromAttachmentsIndex(int32_t AAttachmentsIndex) const;
    TGPPointF Attachments_GetOffsetCoef(int32_t AAttachIndex) const { return Attach_GetOffsetCoef(AAttachIndex); }
    // The item's header when the symbol comes from the attachments section;
    // else the header's default and false.
    bool GetAttachmentsHeader(int32_t AAttachments, TrecNvx4SectionItem_Attachments_Header& Value) const;
    // The page-section item of a page symbol; null otherwise.
    const TrecNvx4SectiontItemWithParseInfo_Page* GetSectionItemPtr_Page_WithParseInfo(int32_t APageSymbolIndex) const;
    const TrecNvx4SectionItem_Page* GetSectionItemPtr_Page(int32_t APageSymbolIndex) const;
    // GetHideLevel_Range of the selection's range.
    TNvx4SymbolHideLevel GetHideLevel_Selection() const;

    // ---- The document text of symbols (TextMap.cpp) ----
    // Ranges are of the document text; an empty range is an insert
    // position, the invalid range (-1, 0) means there is no such text.
    // The text of a basic symbol: its whole voice item with bAll, else its
    // own characters by kind (a note's pitches, duration, grace,
    // articulations and control options). An empty buffer answers the voice
    // section's insert position, the document end its last insert position.
    TQkRange GetABCTextRangeFromBasicIndex(int32_t ABasicIndex, bool bAll) const;
    // From the start of the first symbol's whole text to the end of the last's.
    TQkRange GetABCTextRangeFromBasicIndexRange(const TQkRange& ABasicIndexRange) const;
    // The whole voice item of a basic symbol; invalid for any other symbol.
    TQkRange GetABCTextRangeFromBasicSymbol(const TNvx4Symbol* ASymbol) const;
    // A token of the symbol's voice item; invalid when it has none.
    TQkRange GetABCTextRangeFromBasicSymbolAndTokenType(const TNvx4Symbol* ABasicSymbol,
                                                        TNvx4ABCTokenType ATokenType) const;
    // The parts of a note, each the empty range where it is written when
    // it is missing (the pitches have no such place).
    TQkRange GetABCTextRangeForNote_Pitches(int32_t ABasicIndex) const;
    TQkRange GetABCTextRangeForNote_Duration(int32_t ABasicIndex) const;
    TQkRange GetABCTextRangeForNote_PitchesAndDuration(int32_t ABasicIndex) const;
    TQkRange GetABCTextRangeForNote_Grace(int32_t ABasicIndex) const;
    TQkRange GetABCTextRangeForNote_Articulations(int32_t ABasicIndex) const;
    TQkRange GetABCTextRangeForNote_ArcStartings(int32_t ABasicIndex) const;
    TQkRange GetABCTextRangeForNote_ArcEndings(int32_t ABasicIndex) const;
    TQkRange GetABCTextRangeForNote_ControlOptions(int32_t ABasicIndex) const;
    // A barline's control options, else where they go after the barline.
    TQkRange GetABCTextRangeForBarline_ControlOptions(int32_t ABasicIndex) const;
    // Any basic symbol's control options, else where they go.
    TQkRange GetABCTextRangeForAllSymbol_ControlOptions(const TNvx4Symbol* ASymbol) const;
    // The text an attached symbol came from: a whole slur the mark of the
    // side of its centre APosPage lies on, a piece of a broken one the mark
    // of its note; a lyric its item; an articulation its note's
    // articulations; a volta its barline's volta token; an attachments
    // item its line. Invalid for the other kinds.
    TQkRange GetABCTextRangeFromAttachIndex(int32_t AAttachIndex, const TGPPointF& Pos_Page) const;
    // A token of an attachments-section symbol's item.
    TQkRange GetABCTextRangeFromAttachmentsSymbolAndTokenType(const TNvx4Symbol* AAttachmentsSymbol,
                                                              TNvx4ABCTokenType ATokenType) const;
    // The page-section item of a page symbol.
    TQkRange GetABCTextRangeFromPageSymbolIndex(int32_t APageSymbolIndex) const;
    // The single marks that open and close a slur symbol; false (both
    // invalid) when a note, a token or the arc is missing.
    bool GetABCTextRangeForArc_FromArcAttachIndex(int32_t AAttachIndex, TQkRange& ABCTextRange_ArcStart,
                                                  TQkRange& ABCTextRange_ArcEnd) const;
    // The same for the arc from the one symbol to the other.
    bool GetABCTextRangeForArc_FromArcBasicIndexRange(int32_t ABasicIndex_ArcStart, int32_t ABasicIndex_ArcEnd,
                                                      TQkRange& ABCTextRange_ArcStart,
                                                      TQkRange& ABCTextRange_ArcEnd) const;
    // The symbol's whole text and the other mark of every arc starting or
    // ending on it, sorted by start, last first.
    TRangeArray GetABCTextRangeArrayFromBasicIndex_WithArcAnotherEnds(int32_t ABasicIndex) const;
    // The run's text and the other mark of every arc with one end inside it
    // and one outside: what deleting the run must delete too.
    TRangeArray _GetABCTextRangeArrayFromBasicIndexRange_WithArcAnotherEnds(const TQkRange& ABasicIndexRange) const;
    // The marks of the arcs with one end inside the run and one outside:
    // the marks inside the run with bInsideMarks, else those outside.
    TRangeArray _GetABCTextRangeArrayOfArcMarks_CrossingBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                                        bool bInsideMarks) const;
    // Where a symbol inserted before basic index ABasicIndex is written.
    int32_t GetABCTextInsertPosFromBasicIndex(int32_t ABasicIndex) const;
    // The same, but -1 for an empty buffer or a symbol without text.
    int32_t _GetABCTextInsertPosFromBufferInsertPos(int32_t ABufferInsertPos) const;
    QString GetABCText(const TQkRange& ATextRange) const;
    // The whole voice item's text (whatever bAll says).
    QString GetABCTextFromBasicIndex(int32_t ABasicIndex, bool bAll) const;
    // The run's text; with bRemoveReturnSymbol line by line without the
    // closing returns, each line after a blank, then (bUnlock) every locked
    // advance width unlocked, and every line break a blank.
    QString GetABCTextFromBasicIndexRange(const TQkRange& ABasicIndexRange, bool bRemoveReturnSymbol,
                                          bool bUnlock) const;
    // Notes of those pitches and durations, with bTuplet as one tuplet;
    // empty unless the arrays are equally long.
    static QString GetABCTextFromPitchesArrayAndDurationArray(const std::vector<TNvx4PitchArray>& APitchesArray,
                                                              const TNvx4DurationArray& ADurationArray,
                                                              bool bTuplet);
    // The edits that make every laid-out line one line of the voice text;
    // true when there are any.
    bool FormatABCText_SectionVoice_Wrap(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The symbol is the last, or the next one's text starts on another text line.
    bool FormatABCText_SymbolABCTextIsAtABCLineEnd(int32_t ABasicIndex) const;
    // Where a symbol inserted at the caret is written.
    int32_t GetABCTextInsertPosFromCaretRightPos() const;
    // The selection's text, or the insert position at the caret when it is empty.
    TQkRange Selection_GetABCTextRange() const;
    // The highlighted symbol's text (an attached one as clicked at (0, 0)); invalid without one.
    TQkRange Highlight_GetABCTextRange() const;
    // The selection's paragraphs; the caret's paragraph when it is empty.
    TQkRange Selection_GetParagraphRange() const { return GetParagraphIndexRangeFromSelection(); }

    // ---- Hit testing and coordinate conversion (HitTest.cpp) ----
    // Lists the attach indexes of each page (AttachIndexArrayOfPage); the
    // build does it once its pages stand.
    void Attach_UpdateIndexArrayOfPage();
    // Each question about a point or a rectangle of the score view takes the
    // view's context (AView): its page rectangles, its geometry for device
    // points, its drawing target for the 2-pixel tolerance. Without a view
    // the answers are their defaults.
    // What lies under a view point: its page and page position, the title
    // item on page 0, and (with basic symbols) the line, the first basic
    // symbol, the smallest attached symbol and the first page symbol
    // containing it, each with its text; the defaults off the pages.
    TrecNvx4BufferPos ViewPosToBufferPos(const TrecNvx4ViewContext& AView, const TGPPointF& AViewPos) const;
    // The same for a device point of the score view.
    TrecNvx4BufferPos DevicePosToBufferPos(const TrecNvx4ViewContext& AView, const TPoint& ADevicePos) const;
    // The basic symbol under the view's mouse cursor when it lies in the
    // caret's song; else -1 (and without a cursor).
    int32_t GetBasicIndexUnderCursor(const TrecNvx4ViewContext& AView) const;
    // Both symbols lie in one song (or both in none).
    bool Song_AtSameSong(int32_t BasicIndexA, int32_t BasicIndexB) const;
    // The nearest basic symbol for an insertion-style click; with bNoReturn
    // never a return after a symbol of its line. -1 off the pages or without symbols.
    int32_t PagePosToBasicIndex(const TrecNvx4PagePos& APagePos, bool bUseTwoLinesCenterAsBorder,
                                bool bUseTwoSymbolCenterAsBorder, bool bNoReturn) const;
    int32_t DevicePosToBasicIndex(const TrecNvx4ViewContext& AView, const TPoint& ADevicePos,
                                  bool bUseTwoLinesCenterAsBorder, bool bUseTwoSymbolCenterAsBorder) const;
    // The nearest note; -1 when none.
    int32_t GetBasicIndexFromPagePos_NoteOnly(const TrecNvx4PagePos& APagePos) const;
    int32_t DevicePosToBasicIndex_NoteOnly(const TrecNvx4ViewContext& AView, const TPoint& ADevicePos) const;
    // The caret a click puts; (0, left) off the score.
    TrecNvx4CaretPos_Index PagePosToCaretPos(const TrecNvx4PagePos& APagePos) const;
    // The line of a vertical position on the page (with bNoEmptyLine the
    // nearer non-empty neighbour of an empty line); -1 when none.
    int32_t GetLineIndexFromPagePos(const TrecNvx4PagePos& APagePos, bool bUseTwoLinesCenterAsBorder,
                                    bool bNoEmptyLine) const;
    // The basic symbol a dragged attached symbol should hang on when its
    // reference point moves to NewRefPt (a branch: the nearest note).
    int32_t AAttachments_GetBestAttachTo_FromPagePos(int32_t AAttachments, const TrecNvx4PagePos& NewRefPt) const;
    // The same for its basic symbol's point moved by NewPosCoef (digit
    // sizes) on AView's plane, which may fall on another page; NewPagePos
    // that point, invalid when the answer is -1.
    int32_t AAttachments_GetBestAttachTo_FromPosCoef(const TrecNvx4ViewContext& AView, int32_t AAttachments,
                                                     const TGPPointF& NewPosCoef, TrecNvx4PagePos& NewPagePos) const;
    // View and page positions by AView's page rectangles: the last page
    // holding the point (page -1 at (0, 0) on none); (-1, -1) off the pages.
    TrecNvx4PagePos ViewPosToPagePos(const TrecNvx4ViewContext& AView, const TGPPointF& AViewPos) const;
    TGPPointF PagePosToViewPos(const TrecNvx4ViewContext& AView, const TrecNvx4PagePos& APagePos) const
    {
        return PagePosToViewPos_Drawing(AView, APagePos);
    }
    // A device rectangle on the page under its centre; invalid on none.
    TrecNvx4RectAtPage DeviceRectToPageRect_ForSelectingArea(const TrecNvx4ViewContext& AView,
                                                            const TRect& DeviceRect) const;
    // Device rectangles and points of symbols, and a symbol's rectangle on
    // the screen; all zero when the symbol does not exist or there is no view.
    TRect GetDeviceRectOfSymbol(const TrecNvx4ViewContext& AView, const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex) const;
    TPoint GetDevicePosOfBasicSymbolRefPt(const TrecNvx4ViewContext& AView, int32_t ABasicIndex) const;
    TPoint GetDevicePosOfAttachSymbolRefPt(const TrecNvx4ViewContext& AView, int32_t AAttachIndex) const;
    TRect GetSymbolRect_Screen(const TrecNvx4ViewContext& AView, const TNvx4Symbol* ASymbol) const;
    // One rectangle per line the selection touches, at caret height; empty
    // for an empty selection.
    std::vector<TrecNvx4RectAtPage> GetSelectionRectArray() const;
    // ---- Arcs of the voice (Arcs.cpp) ----
    // Sorts arcs by start, ties by end; by end, ties by start descending.
    static void ArcInfoArray_Sort_AccordingStartIndex(std::vector<TrecNvx4ArcInfoItem>& AArcInfoArray);
    static void ArcInfoArray_Sort_AccordingEndIndex(std::vector<TrecNvx4ArcInfoItem>& AArcInfoArray);
    // From a note along ties: of the ties starting at the current note (by
    // end) the first that ends at or before MaxEndIndex, again from its end;
    // true when one was followed, TieArc_End its last end (else -1).
    bool FindTieArc_StandardArcOnly_Forward(int32_t TieArc_Start, int32_t MaxEndIndex, int32_t& TieArc_End) const;
    // The same backwards through ties ending at the note, starting at or after MinStartIndex.
    bool FindTieArc_StandardArcOnly_Backward(int32_t TieArc_End, int32_t MinStartIndex, int32_t& TieArc_Start) const;
    // From a note of a system's part along its ties, also across the line end
    // into the same part's line of the next system (a wrapped attached arc
    // whose halves hang on the line's last and the next line's first note),
    // no note after AMaxNoteForTieEnd; true with the notes on this line and
    // those continued on the next (invalid when the tie stays on the line).
    bool FindTieArc_WithAttachArc_Forward(int32_t TieArc_Start, int32_t AMaxNoteForTieEnd,
                                          TrecNvx5TieArcInfoForMultiParts& TieArcInfoForMultiParts) const;
    // ---- Arc queries (Arcs.cpp): looked up through the arcs ordered by end
    // and the index of them by start, never by a scan of every arc ----
    // The first arc whose range runs between the two indexes (either order); -1.
    int32_t ArcInfoArray_BasicIndexOf(int32_t BasicIndex1, int32_t BasicIndex2) const;
    int32_t ArcInfoArray_BasicIndexOf(const TQkRange& BasicIndexRange) const;
    // Both indexes >= 0 and different, no arc with exactly that range and
    // none crossing it (nesting and shared ends do not cross).
    bool ArcInfoArray_CanAddArc(int32_t BasicIndex1, int32_t BasicIndex2) const;
    // The arcs (info indexes) whose range holds the index and does not end there.
    std::vector<int32_t> ArcInfoArray_GetArcsPassBy(int32_t ABasicIndexOfPassby) const;
    // The arcs starting at the index, by ascending end.
    std::vector<int32_t> ArcInfoArray_GetArcArray_StartsFrom(int32_t ABasicIndex) const;
    // The same without a copy: a view into the index by start, valid until
    // the next compile.
    std::span<const int32_t> ArcInfoArray_ArcsStartingAt(int32_t ABasicIndex) const;
    // The arcs ending at the index, by ascending start.
    std::vector<int32_t> ArcInfoArray_GetArcArray_EndsFrom(int32_t ABasicIndex) const;
    int32_t GetArcCountStartsFrom(int32_t from) const;
    int32_t GetArcCountEndsFrom(int32_t from) const;
    // The arc symbol drawn for arc AItemIndex (the left piece of a wrapped one); -1.
    int32_t ArcInfoArray_GetAttachIndexFromItemIndex(int32_t AItemIndex) const;

    // ---- Arc and tuplet planners (ArcPlanners.cpp) ----
    // A start mark goes into a note's arc-startings token, ")" into the
    // arc-endings token of its last note; a tuplet's start mark is "{(n}".
    // Where the marks of a new arc from note AStart to note AEnd go: the
    // start before the marks of the shorter arcs starting there, the end
    // before the ")" already at AEnd; both -1 when refused (not two notes in
    // order, an arc with these ends, or one crossing it).
    bool CanAddArc(int32_t ABasicIndex_ArcStart, int32_t ABasicIndex_ArcEnd, int32_t& ABCTextInsertPos_ArcStart,
                   int32_t& ABCTextInsertPos_ArcEnd) const;
    bool CanAddArc(const TQkRange& ABasicIndexRange) const;
    // [start mark, ")"] over the range; the start mark "(" or, with
    // bWithTuplet, "{(n}" for the number of notes of the range.
    bool CanAddArc_Range(const TQkRange& ABasicIndexRange, bool bWithTuplet, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The arc with the range's ends deleted, else one added; both ends notes.
    bool CanToggleArc_Range(const TQkRange& ABasicIndexRange, bool bWithTuplet,
                            TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanToggleArc_Selection(bool bWithTuplet, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                TrecNvx4Selection& NewSelection) const;
    // A new arc from a note where none starts (ends) to the nearest note it
    // can reach forward (backward).
    bool CanAddArc_From_Forward(int32_t from, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddArc_From_Backward(int32_t from, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddArc_From_Highlight_Forward(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddArc_From_Highlight_Backward(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The one arc starting (bBackward: ending) at note from, moved one
    // reachable note further; within its first note's line unless bCanCrossLine.
    bool CanExtendArc_FromBasicIndex(int32_t from, bool bCanCrossLine, bool bBackward,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanExtendArc_FromAttachIndex(int32_t AArc, bool bCanCrossLine, bool bBackward,
                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanExtendArc_From_Highlight_Forward(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanExtendArc_From_Highlight_Backward(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // An arc could be added over the range and all of it are notes.
    bool CanAddTupletArc(const TQkRange& ABasicIndexRange) const;
    // The quarter notes typed in a row before the caret (at least two, from a
    // full beat) become a tuplet of shorter notes.
    bool CanAddTupletArc_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The arc with the range's ends retyped as a tuplet of TupletNumber, else
    // a new tuplet arc over it.
    bool CanAddOrReplaceArcWithTupletArc_FromBasicIndexRange(const TQkRange& ABasicIndexRange, int32_t TupletNumber,
                                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The start mark of the arc symbol AAttachIndex rewritten from NewValue.
    bool CanSetArcABCInfo(int32_t AAttachIndex, const TrecNvx4ArcABCInfo& NewValue,
                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanSetArcABCInfo_Highlight(const TrecNvx4ArcABCInfo& NewValue, TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                    TrecNvx4Highlight& NewHighlight) const;
    // setChange: CanSetArcABCInfo; setRemove: both marks deleted; setAdd refused.
    bool CanEditSymbol_Arc(TNvx4SymbolEditType AEditType, int32_t AArc, const TrecNvx4ArcABCInfo& NewValue,
                           TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanEditSymbol_Arc_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4ArcABCInfo& NewValue,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Highlight& NewHighlight) const;
    // Every arc that is no tuplet deleted; true when there was one.
    bool CanDeleteArc_All(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanDeleteArc_FromArcInfoIndex(int32_t AArcInfoIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The arc whose ends are the range's first and last index deleted.
    bool CanDeleteArc_FromBasicIndexRange(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The innermost arc passing by the index (the latest start) deleted.
    bool CanDeleteArc_FromInternalBasicIndex(int32_t ABasicIndex_ArcPassBy, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanDeleteArc_FromCaret(TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Volta and articulation planners (VoltaPlanners.cpp) ----
    // setAdd: a volta over MeasureRange written on the barline it starts at
    // (an existing volta over exactly that range is removed instead when
    // bRemoveDuplicateWhenAdd; any other overlap refuses); setChange and
    // setRemove rewrite or empty the text of the volta AFangZi.
    bool CanEditFangZi_MeasureRange(TNvx4SymbolEditType AEditType, const TQkRange& MeasureRange, int32_t AFangZi,
                                    const QString& NewText_ABC, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                    bool bRemoveDuplicateWhenAdd) const;
    bool CanAddFangZi_FromMeasureRange(const TQkRange& AMeasureRange, const QString& NewText_ABC,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddFangZi_FromStartMeasure(int32_t AStartMeasure, const TrecNvx4FangZiTextInfo& Info,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddFangZi_FromBasicIndex(int32_t ABasicIndex, const TrecNvx4FangZiTextInfo& Info,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddFangZi_FromCaret(const TrecNvx4FangZiTextInfo& Info, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The volta's text is the next verse number, "n.".
    bool CanAddFangZi_FromCaret_AutoVerseNumber(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddFangZi_FromSelection(const TrecNvx4FangZiTextInfo& Info, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                    TrecNvx4Selection& NewSelection) const;
    bool CanAddFangZi_FromSelection_AutoVerseNumber(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                    TrecNvx4Selection& NewSelection) const;
    bool CanChangeOrRemoveFangZi_Highlight(TNvx4SymbolEditType AEditType, const QString& NewText_ABC,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems,
                                           TrecNvx4Highlight& NewHighlight) const;
    // setAdd appends NewValue to the note's articulations (a rest takes only
    // mfsaYanYin; one already there is removed with bRemoveDuplicateWhenAdd,
    // else refused); setChange and setRemove act on the articulation symbol
    // AAttachIndex. The item rewrites the note's articulation token.
    bool CanEditArticulation(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachIndex,
                             TNvx4Articulation NewValue, TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                             bool bRemoveDuplicateWhenAdd) const;
    bool CanAddArticulation_Caret(TNvx4Articulation NewValue, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanAddArticulation_Highlight(TNvx4Articulation NewValue, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanAddArticulation_Range(const TQkRange& ABasicIndexRange, TNvx4Articulation NewValue,
                                  bool bRemoveDuplicateWhenAdd, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddArticulation_CaretOrSelection(TNvx4Articulation NewValue, bool bRemoveDuplicateWhenAdd,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeOrRemoveArticulation_Highlight(TNvx4SymbolEditType AEditType, TNvx4Articulation NewValue,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;

    // ---- Voltas of the voice and attached voltas (Voltas.cpp) ----
    // The last basic index of a wrapped volta's left piece on its line
    // (ALine, the line of MeasureStart); -1 when the measure has no line or
    // the line is empty.
    int32_t _LeftFangZi_GetEndPos(int32_t MeasureStart, int32_t ALine, TNvx4FangZiContinueType_Left AContinueType) const;
    // The first basic index of its right piece (ALine, the line of
    // MeasureEnd); -1 for fzctrNone or no line.
    int32_t _RightFangZi_GetStartPos(int32_t MeasureEnd, int32_t ALine,
                                     TNvx4FangZiContinueType_Right AContinueType) const;
    // The volta symbols of one info item, each entry without a symbol and
    // with indexes -1 unless made: the full piece, or the left and (when its
    // range is not empty) the right piece of a wrapped one.
    void _CreateAttachItemFromFangZiInfoItem(int32_t FangZiInfoItemIndex, TrecNvx4AttachBufferItem& AAttachBufferItem_Full,
                                             TrecNvx4AttachBufferItem& AAttachBufferItem_Left,
                                             TrecNvx4AttachBufferItem& AAttachBufferItem_Right) const;
    // The attached voltas hung on the symbol that are right pieces (that end
    // there), and those that are not (that start there); empty when none.
    std::vector<int32_t> GetAttachFangZiArray_EndsWith(int32_t ABasicIndex) const;
    std::vector<int32_t> GetAttachFangZiArray_StartsWith(int32_t ABasicIndex) const;
    // A volta of the voice itself when not a right piece; for a right piece
    // the first left piece hung on its header symbol; -1 otherwise.
    int32_t GetAttachIndexOfFangZiLeftHeader(int32_t AFangZi) const;
    // The text of the volta heading AFangZi's left piece; empty when none.
    QString GetFangZiText(int32_t AFangZi) const;
    // ---- Volta queries (VoltaPlanners.cpp) ----
    // The measure of the index, the next one when the index is its right barline; -1.
    int32_t FangZi_GetStartMeasureFromBasicIndex(int32_t ABasicIndex) const;
    // One more than the largest verse of the first volta ending right
    // before the measure; 1 when none does.
    int32_t FangZi_GetNewVerseNumber_FromStartMeasure(int32_t AStartMeasure_ForNewFangZi) const;
    int32_t FangZi_GetNewVerseNumber_FromBasicIndex(int32_t ABasicIndex) const;
    int32_t FangZi_GetNewVerseNumber_FromCaret() const;
    // The measure's last basic symbol is a barline that can end a volta.
    bool FangZi_CanBeEndMeasure(int32_t AMeasure) const;
    // Not from measure 0, ends where a volta can end and nowhere before,
    // overlaps no volta, and when on several lines covers no system of parts.
    bool FangZi_CanAdd_FromMeasureRange(const TQkRange& AMeasureRange) const;
    // The first end measure for which a volta from AStartMeasure can be added.
    bool FangZi_CanAdd_FromStartMeasure(int32_t AStartMeasure, int32_t& AEndMeasure) const;
    int32_t FangZiInfoArray_GetItemIndex_IntersectsWithMeasureRange(const TQkRange& AMeasureRange) const;
    // The start measure's left barline, else the right barline of the one before; -1.
    int32_t FangZi_GetBarlineOfAttachTo(int32_t AStartMeasure) const;
    // An attached brace whose look and the lines under it both make it a system brace.
    bool BraceIsSystemBrace_FromGlyph(int32_t ABrace, TrecNvx5BraceBasicInfo& BasicInfo,
                                      TrecNvx5BraceLineInfo& LineInfo) const;
    // The first system brace whose first part's line is ALine; -1.
    int32_t FindSystemBraceAtLine(int32_t ALine) const;

    // ---- Braces hung on a basic symbol (VoltaPlanners.cpp) ----
    // A curly brace 7 mm long on the symbol, opening right (or left).
    bool CanAddAttachBrace_HuaKuoHao(int32_t ABasicIndex, bool bDirectionIsLeft,
                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // A bracket (curly with bIsHuaKao) over the lines, hung on AttachTo at
    // OffsetCoefX and placed as the automatic placement puts it.
    bool CanAddAttachBrace_LineRange_ForGroupedBrace(const TQkRange& ALineRange, int32_t AttachTo, float OffsetCoefX,
                                                     bool bIsHuaKao, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // A bracket per group of ATotalBrace's system; when any was added the
    // overall bracket gives way to a thin line joining the groups (hidden,
    // with a vertical line). false when no group maps to lines.
    bool CanAddAGroupedBraces(int32_t ATotalBrace, const TNvx5GroupedBraceItemArray& GroupedBraceItemArray,
                              TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAddAGroupedBraces_Highlight(const TNvx5GroupedBraceItemArray& GroupedBraceItemArray,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems,
                                        TrecNvx4Highlight& NewHighlight) const;
    // A vertical line along the brace's thick line: the whole height less
    // 9 mm from its anchor (bForGroupedBrace), else from its middle on down.
    bool CanAddVertLineToBrace(int32_t ABrace, bool bForGroupedBrace, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The brace's style becomes its hidden twin; a hidden brace stays as it is.
    bool CanHideAttachBrace(int32_t ABrace, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;

    // ---- Barline joins and system braces (SystemJoinPlanners.cpp) ----
    // One stroke from the first part's barline top to the last part's
    // barline bottom on the measure's closing barline (and repeat dots for
    // every part), the per-part barlines hidden and the earlier join of that
    // barline deleted. Refused outside a system of several parts and at a
    // dashed or invisible barline.
    bool System_CanAddSolidLineToBarline_FromMeasureIndex(int32_t AMeasureIndex,
                                                          TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The same, for a measure that closes with a barline.
    bool System_CanAddSolidLineToBarline_FromMeasure(int32_t AMeasureIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every measure of the system's first part (only its last with
    // bOnlyForLineEnd); true when any joined.
    bool System_CanAddSolidLineToBarline_FromSystemLineIndex(int32_t ASystemLineIndex, bool bOnlyForLineEnd,
                                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool System_CanAddSolidLineToBarline_FromBrace(int32_t ABrace, bool bOnlyForLineEnd,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool System_CanAddSolidLineToBarline_FromBrace_Highlight(bool bOnlyForLineEnd,
                                                             TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                             TrecNvx4Highlight& NewHighlight) const;
    // The joins of the systems whose first part lies in the lines removed
    // and their barlines shown again; true when anything was planned.
    bool DeleteAllSolidLines_LineRange(const TQkRange& ALineRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The braces at the start of the lines (left of the margin plus 30 mm)
    // hung in the line range deleted; true when any was.
    bool DeleteAllBraces_LineRange(const TQkRange& ALineRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The system brace made anew over NewPartsCount_Total non-empty lines
    // from its own line, NewPartsCount_Extraline of them under its extra
    // line, with that X offset, style and direction.
    bool SystemBrace_CanUpdate_FromPartsCount(int32_t ABrace, float NewOffsetCoefX, int32_t NewPartsCount_Total,
                                              int32_t NewPartsCount_Extraline, TNvx4AttachBraceStyle NewStyle,
                                              bool NewbDirectionIsLeft, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The same keeping the brace's look; a count below 1 (below 0 for the
    // extra line) keeps the brace's own. With NewTotalPartsCount < 0 the
    // brace also takes in the next line when that line starts under its
    // bottom and has no system brace of its own.
    bool SystemBrace_CanUpdatePosYAndLength_Auto(int32_t ABrace, int32_t NewTotalPartsCount,
                                                 int32_t NewExtralinePartsCount,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool System_CanUpdateLengthAndPos_ForBrace(int32_t ABrace, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool System_CanUpdateLengthAndPos_ForBrace_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                         TrecNvx4Highlight& NewHighlight) const;

    // ---- Repeat signs and the play order (RepeatScan.cpp) ----
    // Each call scans and solves anew; nothing is kept between plays.
    // The song's signs, unsorted: invalid for a song without notes, else the
    // scan of its system measures without the hidden rest measures at its end.
    TrecNvx5RepeatSymbolArray Song_ScanRepeatSymbol(int32_t ASongIndex) const;
    // The song's system measures, shortened from the end while the last is a
    // hidden rest measure, never below its first.
    TQkRange Song_GetSystemMeasureIndexRange_RemovelastHidedRestMeasure(int32_t ASongIndex) const;
    // The signs of the first part's symbols of the range, in scan order; the
    // array's range is the part of it from the first to the last measure
    // with a note (invalid when none has one).
    TrecNvx5RepeatSymbolArray ScanRepeatSymbol_Range(const TQkRange& SystemMeasureRange) const;
    // The measure of a sign on line ALineIndex by its edge PosX (mm): a sign
    // that ends a measure, the last measure whose middle lies left of PosX
    // (none: the first, bSymbolAtMeasureEndButPosXAtLineStart); one that
    // starts a measure, the first whose middle lies right of it (none: the
    // last, bSymbolAtMeasureStartButPosXAtLineEnd). -1 for a bad or empty line.
    int32_t GetMeasureIndexForRepeatSymbol_FromX(int32_t ALineIndex, float PosX, bool bThisSymbolIsAtMeasureEnd,
                                                 bool& bSymbolAtMeasureEndButPosXAtLineStart,
                                                 bool& bSymbolAtMeasureStartButPosXAtLineEnd) const;
    // The same for a basic or attached symbol by its bounds (its right edge
    // for a measure end, else its left) on its line; -1 without a symbol or line.
    int32_t GetMeasureIndexForRepeatSymbol_FromBasicIndex(int32_t ABasicIndex, bool bThisSymbolIsAtMeasureEnd,
                                                          bool& bSymbolAtMeasureEndButPosXAtLineStart,
                                                          bool& bSymbolAtMeasureStartButPosXAtLineEnd) const;
    int32_t GetMeasureIndexForRepeatSymbol_FromAttachIndex(int32_t AAttachIndex, bool bThisSymbolIsAtMeasureEnd,
                                                           bool& bSymbolAtMeasureEndButPosXAtLineStart,
                                                           bool& bSymbolAtMeasureStartButPosXAtLineEnd) const;
    // Its system measure; a measure end written before a line's first
    // measure belongs to the line before, a measure start written after a
    // line's last measure to the next, while ASystemMeasureRange goes on. -1.
    int32_t GetSystemMeasureIndexForRepeatSymbol_FromBasicIndex(int32_t ABasicIndex, bool bThisSymbolIsAtMeasureEnd,
                                                                const TQkRange& ASystemMeasureRange) const;
    int32_t GetSystemMeasureIndexForRepeatSymbol_FromAttachIndex(int32_t AAttachIndex, bool bThisSymbolIsAtMeasureEnd,
                                                                 const TQkRange& ASystemMeasureRange) const;
    // The song's play order: document system-measure ranges in playing
    // order, neighbouring ranges merged; the whole song once when its signs
    // say nothing. An open repeat is played once per lyric verse under it
    // when there are several, else twice.
    TrecNvx5RepeatRangeArray Song_GetRepeatRangeArray(int32_t ASongIndex) const;
    // The non-empty ranges of the play order; false when there are none.
    bool Melody_MakeBuffer_GetRepeatInfo_New(int32_t ASongIndex, TrecNvx5RepeatRangeArray& ARepeatMeasureRangeArray) const;

    // ---- Custom play order (CustomPlayOrder.cpp) ----
    // A custom order is stored as a play mark of the order kind on the
    // song's first note, its ranges counted from the song's first system
    // measure (song-relative).
    // The song's order and the attach index of its mark; false, empty and
    // -1 when the song has no note or no valid order mark.
    bool Song_GetComplexOrder(int32_t ASongIndex, TrecNvx5RepeatRangeArray& Value,
                              int32_t& AttachIndexWithComplexOrder) const;
    // Document to song-relative system measures and back; -1 outside the
    // song. A range converts by its ends; invalid when either end does not
    // convert or the range is invalid or empty.
    int32_t Song_GetSystemMeasureIndex_FromDocToSong(int32_t ASongIndex, int32_t ASystemMeasureIndexWithinDoc) const;
    int32_t Song_GetSystemMeasureIndex_FromSongToDoc(int32_t ASongIndex, int32_t ASystemMeasureIndexWithinSong) const;
    TQkRange Song_GetSystemMeasureRange_FromDocToSong(int32_t ASongIndex, const TQkRange& ARangeWithinDoc) const;
    TQkRange Song_GetSystemMeasureRange_FromSongToDoc(int32_t ASongIndex, const TQkRange& ARangeWithinSong) const;
    // The order as document ranges for playing, in order, unmerged; a range
    // that no longer lies in the song is skipped.
    TrecNvx5RepeatRangeArray Song_GetRepeatMeasureRangeArray_FromCustomPlayOrder(
        int32_t ASongIndex, const TrecNvx5RepeatRangeArray& ACustomPlayOrder) const;
    // The caret song's whole range and its play order by its signs,
    // song-relative; invalid and empty without a caret song.
    TQkRange Song_GetSystemMeasureRangeWithinSong_FromCaretSong() const;
    TrecNvx5RepeatRangeArray Song_GetAutoRepeatRangeArray_FromCaretSong() const;
    // The order mark's item: the order's text as an attached text of the
    // first attached-text font, 1.5 digit heights above its note.
    static TrecNvx4SectionItem_Attachments ComplexOrder_GetMarkItem(const TrecNvx5RepeatRangeArray& AOrder);
    // Writes NewValue as the song's order: a new mark on its first note, or
    // in place of its mark; an empty order deletes the mark.
    bool ComplexOrder_CanUpdate(int32_t ASongIndex, const TrecNvx5RepeatRangeArray& NewValue,
                                TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Removes the song's order mark; refused without one.
    bool ComplexOrder_CanClear(int32_t ASongIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Systems and braces (Systems.cpp; out of range as the notes say) ----
    // The brace that starts a system at line ALineIndex_From: the tallest
    // attached brace hung before the line's first note, when the first line
    // it covers is this one; ALineIndex_End its last non-empty line. -1
    // (the outputs -1 and absZhiKuoHao) for an empty line or one without a note.
    int32_t System_FindBrace(int32_t ALineIndex_From, int32_t& ALineIndex_End, TNvx4AttachBraceStyle& BraceStyle) const;
    // The first brace system from StartLineIndex on; invalid and -1 when none.
    TQkRange System_FindSystem(int32_t StartLineIndex, int32_t& AttachBraceIndex) const;
    // The lines of its page a brace covers, by the heights of their
    // baselines; false when ABrace is no brace on a page.
    bool System_GetBraceInfo(int32_t ABrace, int32_t& LineIndex_BraceStart, int32_t& LineIndex_BraceEnd,
                             TNvx4AttachBraceStyle& BraceStyle) const;
    int32_t System_GetSystemLineCount() const { return static_cast<int32_t>(FLayout.SystemLineInfoArray.size()); }
    bool System_CheckLineIndex(int32_t ASystemLineIndex) const;
    bool System_CheckSystemLineRange(const TQkRange& ASystemLineRange) const;
    TQkRange System_GetLineIndexRange(int32_t ASystemLineIndex) const;
    TQkRange System_GetSystemMeasureRangeFromSystemLineIndex(int32_t ASystemLineIndex) const;
    // The line of part APartIndex and its basic range.
    int32_t System_GetLineIndex(int32_t ASystemLineIndex, int32_t APartIndex) const;
    TQkRange System_GetBasicIndexRange(int32_t ASystemLineIndex, int32_t APartIndex) const;
    int32_t System_GetPartsCount_FromSystemLineIndex(int32_t ASystemLineIndex) const;
    int32_t System_GetPartsCount_FromSystemMeasureIndex(int32_t ASystemMeasureIndex) const;
    int32_t System_GetMaxMeasureCount(int32_t ASystemLineIndex) const;
    int32_t System_GetFirstPartMeasureCount(int32_t ASystemLineIndex) const;
    bool System_IsMultiParts(int32_t ASystemLineIndex) const;
    bool System_IsSinglePart(int32_t ASystemLineIndex) const;
    bool System_IsMultiParts_FromLineIndex(int32_t ALineIndex) const;
    bool System_IsMultiParts_FromBasicIndex(int32_t ABasicIndex) const;
    // The largest part count over the systems of the range; over all systems.
    int32_t System_GetMaxPartsCount_FromSystemLineRange(const TQkRange& ASystemLineRange) const;
    int32_t GetMaxPartCount() const;
    // The smallest to the largest part count over the systems of the range
    // (as Create2(min, max)); invalid for a bad range. Multi-part: its
    // largest is above 1; single-part: it is 1.
    TQkRange System_GetPartCountRange_FromSystemLineRange(const TQkRange& ASystemLineRange) const;
    bool System_IsMultiPart_FromSystemLineRange(const TQkRange& ASystemLineRange) const;
    bool System_IsSinglePart_FromSystemLineRange(const TQkRange& ASystemLineRange) const;
    // The largest part count of the systems of the lines; 0 when none.
    int32_t GetPartsCountFormLineRange(const TQkRange& ALineRange) const;
    // The system holding the line and the line's part index; false when none.
    bool System_GetLineInfoFromLineIndex(int32_t ALineIndex, int32_t& LineIndexOfAllSystem,
                                         int32_t& LineIndexOfThisSystem) const;
    int32_t GetPartIndexFromLineIndex(int32_t ALineIndex) const;
    int32_t GetPartIndexFromBasicIndex(int32_t ABasicIndex) const;
    int32_t System_GetSystemLineIndexFromMeasureIndex(int32_t AMeasureIndex) const;
    int32_t System_GetSystemLineIndexFromSystemMeasureIndex(int32_t ASystemMeasureIndex) const;
    int32_t System_GetSystemLineIndexFromBrace(int32_t ABrace) const;
    // The systems of the range's two ends; invalid when either has none.
    TQkRange System_GetSystemLineRangeFromSystemMeasureRange(const TQkRange& ASystemMeasureRange) const;
    // The system measure number, the meter of that system measure and its
    // number within its system; false for a measure in no system.
    bool System_GetMeasureInfoFromMeasureIndex(int32_t AMeasureIndex, int32_t& MeasureIndexOfAllSystem,
                                               TrecNvx4Meter& Meter, int32_t& MeasureIndexOfThisSystem) const;
    int32_t System_GetSystemMeasureIndexFromBasicIndex(int32_t ABasicIndex) const;
    // The same with the measure's system and part; false for a measure in
    // no system or in a system without system measures.
    bool System_GetSystemInfoFromMeasureIndex(int32_t AMeasureIndex, int32_t& SystemLineIndex, int32_t& PartIndex,
                                              int32_t& SystemMeasureIndex_All,
                                              int32_t& SystemMeasureIndex_WithinSystem) const;
    TQkRange System_GetSystemMesaureRangeFromMeasureRange(const TQkRange& AMeasureRange) const
    {
        return System_GetSystemMeasureRangeFromMeasureRange(AMeasureRange);
    }
    // The measure of part APartIndex at the system's measure number
    // SystemMeasureIndex_WithinSystem; -1 when that part's line has none.
    int32_t System_GetMeasureIndexFromSystemInfo(int32_t ASystemLineIndex, int32_t APartIndex,
                                                 int32_t ASystemMeasureIndex_WithinSystem) const;
    // Part APartIndex's measure at a system measure; -1 when it has none.
    int32_t System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(int32_t ASystemMeasureIndex_All,
                                                                     int32_t APartIndex) const;
    // The measures of every part at a system measure.
    std::vector<int32_t> System_GetMeasureArray_FromSystemMeasure(int32_t ASystemMeasureIndex_All) const;
    std::vector<int32_t> System_GetMeasureArray(int32_t ASystemLineIndex, int32_t ASystemMeasureIndex_WithinSystem) const;
    // The measures of part APartIndex from the range's first system measure
    // to its last; of part 0; of part 0 at the first to the last part at
    // the last. Invalid when an end has no such measure.
    TQkRange System_GetMeasureIndexRangeFromSystemMeasureIndexRangeAndPartIndex(const TQkRange& ASystemMeasureRange,
                                                                              int32_t APartIndex) const;
    TQkRange System_GetMeasureRangeFromSystemMeasureRange_ForSinglePart(const TQkRange& ASystemMeasureRange) const;
    TQkRange System_GetMeasureRangeFromSystemMeasureRange_ForMultiPart(const TQkRange& ASystemMeasureRange) const;
    // Part 0's measure of the system measure is the first (last) of its line.
    bool SystemMeasure_IsAtLineStart(int32_t ASystemMeasureIndex_All) const;
    bool SystemMeasure_IsAtLineEnd(int32_t ASystemMeasureIndex_All) const;
    // The symbol carrying the system's brace also carries the repeat-dots
    // extension glyph alone.
    bool SystemLineIncludeRepeatDots(int32_t ASystemLine) const;
    // The line's last note carries the left half of a wrapped attached
    // arc; its first note the right half; both, on two lines.
    bool HasLeftSemiSideArc_AtLineLastNote(int32_t ALineIndex, int32_t& LineLastNote) const;
    bool HasRightSemiSideArc_AtLineFirstNote(int32_t ALineIndex, int32_t& LineFirstNote) const;
    bool HasCrossLineTieSemiSideArc(int32_t ALineIndex1, int32_t ALineIndex2, int32_t& Line1LastNote,
                                    int32_t& Line2FirstNote) const;
    // A tie from line 1 to line 2 by attached halves, with the ties of the
    // voice that lead to it and on from it.
    bool HasCrossLineTieArc_FromLineIndex1AndLineIndex2(int32_t ALineIndex1, int32_t ALineIndex2,
                                                        TrecNvx5TieArcInfoForMultiParts& TieArcInfo) const;
    float TieArcInfoForMultiParts_GetDuration1(const TrecNvx5TieArcInfoForMultiParts& ATieArcInfo) const;
    float TieArcInfoForMultiParts_GetTotalDuration(const TrecNvx5TieArcInfoForMultiParts& ATieArcInfo) const;
    // Whether the paragraphs could be joined into one system (see the .cpp).
    bool ParagraphesToSystems_Check(const TQkRange& AParagraphRange, bool bAllowEmptyParagraph,
                                    std::vector<int32_t>& NonEmptyParagraphArray,
                                    int32_t& MeasureCountOfFirstParagraph) const;
    // The barline ends of a line, moved out by a square bracket's gap.
    bool GetBracePosY_ForAutoPlacement(int32_t ALineIndex, TNvx4AttachBraceStyle BraceStyle, float& BraceTopPos,
                                       float& BraceBottomPos) const;
    // Where a brace over the lines goes, APartCount_ForExtraLine parts under its extra line.
    bool GetBracePosInfo_ForAutoPlacement_FromLineRange(const TQkRange& ALineRange, int32_t PartCount_ForExtraLine,
                                                        TNvx4AttachBraceStyle BraceStyle,
                                                        TrecNvx4BracePosInfo& APosInfo_ForAutoPlacement) const;
    // Where a brace stands now and where it would go by itself.
    bool GetBracePosInfo_FromBrace(int32_t ABrace, TrecNvx4BracePosInfo& APosInfo_Now,
                                   TrecNvx4BracePosInfo& APosInfo_ForAutoPlacement) const;
    // The brace as it stands; false when ABrace is no attached brace.
    bool GetBraceBasicInfo(int32_t ABrace, TrecNvx5BraceBasicInfo& BraceInfo) const;
    // With the non-empty lines of its page under its extra line and under
    // its bracket; false when no line lies under it.
    bool GetBraceBasicInfoAndLineInfo(int32_t ABrace, TrecNvx5BraceBasicInfo& BasicInfo,
                                      TrecNvx5BraceLineInfo& LineInfo) const;
    // A brace over the lines (on one page, first and last non-empty) with
    // PartsCount_Extraline parts under its extra line: the bracket's top,
    // the extra line's and the bracket's lengths (mm).
    bool SystemBrace_GetYInfoFromLineInfo(const TQkRange& LineRange, int32_t PartsCount_Extraline,
                                          bool bStyleIsZhiKuoHao, float& Y_BracketTop, float& Length_Extraline,
                                          float& Length_Bracket) const;
    // That brace's record and vertical offset (digit heights) from AttachTo,
    // a symbol of the first line.
    bool SystemBrace_GetSymbolRecAndOffsetCoefY(const TQkRange& LineRange, int32_t AttachTo, float OffsetCoefX,
                                                int32_t PartsCount_Extraline, TNvx4AttachBraceStyle Style,
                                                bool bDirectionIsLeft, TrecNvx4SymbolAttachBrace& BraceSymbolRec,
                                                float& OffsetCoefY) const;
    // The reverse: how many non-empty lines of the page the bracket and its
    // extra line cover; false when none.
    bool SystemBrace_GetLineInfoFromYInfo(int32_t PageIndex, float Length_Bracket, float Length_Extraline,
                                          float Y_BracketTop, bool bStyleIsZhiKuoHao, int32_t& PartsCount_Total,
                                          int32_t& PartsCount_Extraline) const;
    // The first non-empty line of the page whose barline bottom is at or
    // below Y; -1 when Y lies below the last one.
    int32_t _GetBraceLineIndexFromBraceTop(int32_t PageIndex, float Y_BraceTop) const;
    // The last non-empty line of the page whose barline top lies above Y;
    // -1 when Y lies above the first one.
    int32_t _GetBraceLineIndexFromBraceBottom(int32_t PageIndex, float Y_BraceBottom) const;

    // ---- Drawing (Drawing.cpp) ----
    // Every page AView shows, each moved to its view rectangle, with the
    // display aids, on AView's drawing target; nothing without one.
    void Draw_AllSymbols_ToDisplay_3(const TrecNvx4ViewContext& AView);
    // One page in page millimetres: background, page symbols, page number,
    // title block (page 0), the lines' symbols, the sign marker (last page).
    void Draw_AllSymbolsToPage_3(const IGPGraphics& g, int32_t APageIndex, const TrecNvx4DrawOptions& Options);
    // One page as printing draws it, on g in page millimetres: the paper
    // filled, ABkGndImage (when given) over it, and the page without the
    // highlight and the display aids (both put back). Pages handed out as
    // pictures are drawn so too; with bTransparent the paper is left unfilled
    // (a picture for slides), ABkGndImage then unused.
    void Draw_PageAsPrinted(const IGPGraphics& g, int32_t APageIndex, const IGPBitmap& ABkGndImage = IGPBitmap(),
                            bool bTransparent = false);
    // Prints the pages of the range on APrinter (a printer or a PDF writer),
    // its paper the document's, without display aids, each page over AView's
    // page picture; AView's caret is hidden for the job. The caret,
    // highlight, display aids and drawing target are put back on every path.
    // false for an invalid range or when drawing failed.
    bool Draw_AllSymbols_ToPrinter(const TrecNvx4ViewContext& AView, const TQkRange& PageRange,
                                   const QString& AFileName, QPagedPaintDevice& APrinter);
    // The display aids of one page on g: page number, line numbers and marks
    // of the lines AView shows (every line without a view).
    void Draw_AuxInfo_3(const TrecNvx4ViewContext& AView, const IGPGraphics& g, int32_t APageIndex);
    // The basic symbols of a line or range, with their underline connections.
    void Draw_Basic_2(const IGPGraphics& g, int32_t ALineIndex);
    void Draw_Basic_2(const IGPGraphics& g, const TQkRange& ABasicIndexRange);
    // The attached symbols of a line or range; overlay texts last.
    void Draw_Attach_2(const IGPGraphics& g, int32_t ALineIndex);
    void Draw_Attach_2(const IGPGraphics& g, const TQkRange& ABasicIndexRange);
    void Draw_PageSymbol_2(const IGPGraphics& g, int32_t APageSymbolIndex);
    // Fills the rectangles (page millimetres) in AColor.
    void Draw_Underlines_2(const IGPGraphics& g, const std::vector<TGPRectF>& AUnderlineRectArray,
                           TGPColor AColor) const;
    // Sets the connect status of the range's notes: joined to the next note
    // of the beat (over an accompaniment marker unless markers break
    // underlines); a note's connect type overrules it.
    void _UnderlineConnect_Update(const TQkRange& ABasicIndexRange);
    // The groups of notes of the range whose underlines are drawn as one:
    // from a note with underlines that are not hidden over the notes joined
    // to their next; a note that is not joined stands alone. Reads the
    // connect status as _UnderlineConnect_Update left it.
    std::vector<TQkRange> _UnderlineConnect_GetInfoArray_Notes(const TQkRange& ABasicIndexRange);
    // The underlines of the range's notes in page millimetres, after setting
    // their connect status within the range: per level and group, one bar
    // over each stretch of notes that have that level.
    std::vector<TGPRectF> _UnderlineConnect_GetRectArray_Notes(const TQkRange& ABasicIndexRange);
    // The lyric underlines of the range's notes joined over syllables of one
    // verse within a beat, in page millimetres.
    std::vector<TGPRectF> _UnderlineConnect_GetRectArray_Lyrics(const TQkRange& ABasicIndexRange);
    // The title block's paths: group 1 in the title colour, the rest in the other one.
    void Draw_TitleBlock_2(const IGPGraphics& g, TGPColor AColor_Title, TGPColor AColor_Other) const;
    // The header-and-footer text, the display aid "___ n / m ___"
    // (bForAuxInfo), or a preview's text at (0, 0).
    void DrawPageNumber_3(const IGPGraphics& g, int32_t APageIndex, bool bForAuxInfo, bool bForPdf, bool bForPreview,
                          const QString& PageNumberTextForPreview) const;
    // The line number with its "B", "I" and "S%d" marks at the left edge.
    void Draw_BarNumberAndLineNumber(const IGPGraphics& g, int32_t ALineIndex, bool bBarNumber, bool bLineNumber) const;
    // The numbers of the song's measures within the song, on their page.
    void _Draw_SongBarlineNumber_FromSongIndex(int32_t ASongIndex, const TQkRange& SelectedMSystemeasureRange_WithSong,
                                               int32_t APageIndex, bool bSmallStyle, const IGPGraphics& g) const;
    void _Draw_SongBarlineNumber_FromMeasureIndex(int32_t AMeasureIndex, int32_t ANumber, const IGPGraphics& g,
                                                  int32_t APageIndex, bool bSmallStyle, bool bSelected) const;
    // Indicators in view coordinates on AView's drawing target.
    void DrawAWCoefLockedIndicator(const TrecNvx4ViewContext& AView) const;
    void DrawHighlightSymbolIndicator(const TrecNvx4ViewContext& AView) const;
    void DrawPageBreakMarker(const TrecNvx4ViewContext& AView) const;
    void DrawPlayingNoteIndicator(const TrecNvx4ViewContext& AView) const;
    void DrawWithinSymbolEditStatusIndicator(const TrecNvx4ViewContext& AView) const;
    // The page of AttachTo for a dialog's preview, scaled and moved on g:
    // AttachTo's symbol, hidden symbols and the rest in their colours,
    // AttachIndex left out, AttachSymbolToEdit on top with a dashed line to
    // AttachTo when asked. The drawing target, display aids and g's state
    // are put back on every path; the symbols keep their colours until the
    // next build.
    void ForPreview_DrawBackgroundAndSymbol(const IGPGraphics& g, const TGPPointF& Translate, float Scale,
                                            TNvx4Symbol* AttachSymbolToEdit, int32_t AttachTo, int32_t AttachIndex,
                                            TGPColor Color_HidedSymbol, TGPColor Color_BackGround,
                                            TGPColor Color_AttachSymbol, TGPColor Color_AttachToSymbol,
                                            const TrecNvx4References_AuxInfo& AuxInfo, bool bDrawAttachLine);
    // The view point of a page position by AView's page rectangles; (-1, -1) off the pages.
    TGPPointF PagePosToViewPos_Drawing(const TrecNvx4ViewContext& AView, const TrecNvx4PagePos& APagePos) const;

    // ---- The playing note in the view (PlayingNote.cpp) ----
    // The indicator's geometry of APlayingNote (a playing-note value: basic
    // index and dash, PlayingNoteIndex_Make) in AView, the margins
    // ExtraCoefX / ExtraCoefY digit widths / heights around the lines and
    // the measure; false (PageIndex -1) for a negative value, a dash above
    // 7, a symbol that is no note, a note off the pages of AView or outside
    // a line, song or system.
    bool PlayingNote_ScrollToVisible_CalcInfo(const TrecNvx4ViewContext& AView, int32_t APlayingNote,
                                              float ExtraCoefX, float ExtraCoefY,
                                              TrecNvx5PlayingNoteCalcInfo& CalcInfo) const;
    // The shift of AView's location that brings the playing note's measure
    // into view (margins 2 and 2), kept within the song's lines on the
    // note's page and centred when the play options ask; false when nothing
    // needs to move or the geometry fails.
    bool PlayingNote_ScrollToVisible(const TrecNvx4ViewContext& AView, TGPPointF& ScrollOffset) const;
    // The first note of the caret song (when its play can be set up), or -1.
    int32_t PlayingNote_GetFirstNoteOfCaretSong() const;
    // The shift that shows the first note of the caret song as the playing
    // note, the playing note left at -1; false when there is none or
    // nothing needs to move.
    bool PlayingNote_ScrollToVisible_ForFirstNoteOfCaretSong(const TrecNvx4ViewContext& AView,
                                                             TGPPointF& ScrollOffset);

    // ---- New page-symbol positions (Drawing.cpp; need a view) ----
    // A box of the device rectangle's size centred on it, on the page under
    // its centre; the page position of its top-left corner when the centre
    // lies on no page; invalid without a view.
    TrecNvx4PagePos GetNewPagePos_ForPageSymbol(const TrecNvx4ViewContext& AView, const TRect& DeviceRect) const;
    // The centre of the visible part of the page-mode page; (0, 0) when it
    // is invalid or not visible, or without a view.
    TGPPointF PageMode_GetNewSymbolPos(const TrecNvx4ViewContext& AView) const;
    // The page position of the centre of AView's score area; between pages,
    // the point moved back by the page gaps; else (and without a view) page
    // 0 at the paper's centre.
    TrecNvx4PagePos PageMode_GetPagePosOfScoreCenter(const TrecNvx4ViewContext& AView) const;

    // ---- Locations (Queries.cpp) ----
    // The basic symbol a horizontal location names, a relative one counted
    // from From; -1 when it names none.
    int32_t GetBasicIndexFromHorzLocation(const TrecNvx4HorzLocation& AHorzLocation, int32_t From) const;

    // ---- Attachments section: locations and access (Attachments.cpp) ----
    // The location of a basic symbol as an attachment names it: a note by
    // its measure and its rank there, a barline closing (opening) its
    // measure as that measure's right (left) barline; cleared for anything
    // else (the AHorzLocation overload resolves the location from 0 first).
    TrecNvx4HorzLocation GetAbsHorzLocationFromBasicIndex_BarlineAndNote(int32_t ABasicIndex) const;
    TrecNvx4HorzLocation GetAbsHorzLocationFromBasicIndex_BarlineAndNote(const TrecNvx4HorzLocation& AHorzLocation) const;
    TrecNvx4HorzLocation GetAbsHorzLocationFromBasicIndex_BasicIndex(int32_t ABasicIndex) const;
    // The barline-and-note form for notes and barlines, the basic-index form otherwise.
    TrecNvx4HorzLocation GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(int32_t ABasicIndex) const;
    // Note number NoteOffset after the symbol, counted over the whole score
    // from measure 0; cleared when that number is negative.
    TrecNvx4HorzLocation GetAbsHorzLocationFromBasicIndexAndNoteOffset_NoteIndex(int32_t BasicIndex,
                                                                              int32_t NoteOffset) const;
    TrecNvx4HorzLocation GetAbsHorzLocationFromHorzLocationAndNoteOffset_NoteIndex(
        const TrecNvx4HorzLocation& OldHorzLocation, int32_t NoteOffset) const;
    // How many notes stand in 0..ANote, minus one.
    int32_t Lyrics_GetNoteIndex(int32_t ANote) const;
    // The symbol of the line a position X (mm) falls on: the first one left
    // of X, else the first whose border with the next (the middle of the two
    // with bUseTwoSymbolCenterAsBorder, else the next one's X) lies right of
    // X, else the last; -1 for an empty line or buffer.
    int32_t GetBasicIndexFromPosXAndLineIndex(float PosX, int32_t ALineIndex, bool bUseTwoSymbolCenterAsBorder) const;
    int32_t Attachments_GetCount() const;
    // Null out of range.
    const TrecNvx4AttachmentsItemWithParseInfo* Attachments_GetPtr_FromAttachmentsIndex(
        int32_t AAttachmentsIndex) const;
    // The attach index of the item's symbol; -1 when it made none.
    int32_t Attachments_GetAttachIndexFromAttachmentsIndex(int32_t AAttachmentsIndex) const;
    // The item index of an attachments-section symbol; -1 for any other.
    int32_t Attachments_GetAttachmentsIndexFromAttachIndex(int32_t AAttachIndex) const;
    // The location the symbol's item is written with; invalid when it has none.
    TrecNvx4HorzLocation Attachments_GetHorzLocation(int32_t AAttachIndex) const;
    // Its location is valid and names a basic index.
    bool Attachments_HorzLocationIsAbsBasic(int32_t AAttachIndex) const;
    // The whole text of the symbol's item; invalid for other symbols.
    TQkRange Attachments_GetABCTextRange(int32_t AAttachIndex) const;

    // ---- Attachments section: planners (Attachments.cpp) ----
    // The item's location token rewritten as NewValue.
    bool Attachments_CanChangeHorzLocation(int32_t AAttachIndex, const TrecNvx4HorzLocation& NewValue,
                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The item's offset token rewritten "(%.2f,%.2f)" as NewOffsetCoef, or
    // as its current coefficients + Delta_OffsetCoef.
    bool Attachments_CanSetOffsetCoef(int32_t AAttachIndex, const TGPPointF& NewOffsetCoef,
                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool Attachments_CanChangeOffsetCoef(int32_t AAttachIndex, const TGPPointF& Delta_OffsetCoef,
                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The item's text emptied.
    bool Attachments_CanDelete_FromAttachIndex(int32_t AAttachIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool Attachments_CanDelete_FromAttachmentsIndex(int32_t AAttachmentsIndex,
                                                    TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Every item hung at or after from re-anchored SymbolCount symbols on,
    // in basic-index form; true when any item results.
    bool Attachments_CanInsertBasicSymbol(int32_t from, int32_t SymbolCount, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every item hung on one of Count symbols from from deleted, every item
    // after them re-anchored Count symbols back.
    bool Attachments_CanDeleteBasicSymbol(int32_t from, int32_t Count, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every item that made a symbol rewritten from its anchor: in basic-index
    // form with bBasicIndexMode, else in barline-and-note form where it can.
    bool Attachments_NormalizeHorzLocation(bool bBasicIndexMode, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every item that made no symbol deleted.
    bool Attachments_CleanUpInvalidSectionItem(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The clean-up, the normalisation and the section's blank lines removed.
    bool Attachments_CleanUpInvalidItemAndNormalizeHorzLocation(bool bBasicIndexMode,
                                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The offset of every item hung on the symbol changed by Delta_OffsetCoef.
    bool AttachmentsOfSingleBasicSymbol_CanMove(int32_t ABasicIndex, const TGPPointF& Delta_OffsetCoef,
                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // ---- Resize planners (ResizePlanners.cpp) ----
    // The mark's line rewritten with its length changed by the handle's
    // delta (held to the kind's shortest length) and its offset moved so
    // that the far end, or the centre of a centred kind, stays; refused for
    // a handle across the mark's axis. A temporary voice is widened through
    // its spacing (and moved by the delta from its left handle).
    bool CanResizeAttachmentsSymbol(int32_t AAttachments, const TrecNvx4SymbolResizeInfo& ResizeInfo,
                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // A length key's action as a resize at the right (bottom) handle, the
    // left handle for the right-hand part of an arc or volta; other actions refuse.
    bool CanResizeLineSymbol(int32_t AAttachments, TNvx4InlineChangeAction Action,
                             TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // ---- In-line edit planners (InlineEditPlanners.cpp) ----
    // The attachments-section mark of kind AKind (CanInlineEditAttachText,
    // ...Arc, ...Dynamic, ...FangZi, ...Often, ...Extend, ...Branch,
    // ...Brace are this with their kind) nudged by Action: moved by the
    // kind's step, sized, lengthened, rotated or mirrored, held to the
    // kind's floor; refused where the kind knows no such action or the
    // result fails its check. _Highlight: the highlighted mark, which stays
    // highlighted.
    bool CanInlineEditAttachments(int32_t AAttachments, TNvx4SectionAttachmentsItemType AKind,
                                  TNvx4InlineChangeAction Action, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanInlineEditAttachments_Highlight(TNvx4SectionAttachmentsItemType AKind, TNvx4InlineChangeAction Action,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The page symbol moved by half a millimetre (large: 2.5); refused when
    // its centre would land on another page of AView.
    bool CanInlineEditPageSymbol(const TrecNvx4ViewContext& AView, int32_t APageSymbolIndex,
                                 TNvx4InlineChangeAction Action, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanInlineEditPageSymbol_Highlight(const TrecNvx4ViewContext& AView, TNvx4InlineChangeAction Action,
                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The deletion items of every attachments-section symbol hung on the symbol.
    bool AttachmentsOfSingleBasicSymbol_CanRemove(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Attachment items by kind, and deleting any attached symbol (AttachmentPlanners.cpp) ----
    // One attached text: setAdd appends NewValue's line to the attachments
    // section, hung on basic symbol ABasicIndex (a note or barline by its
    // measure and rank, any other symbol by its index), refused when the
    // text draws nothing; setChange rewrites and setRemove empties the line
    // of the attached text AAttachText. NewValue must be a text item.
    bool CanEditAttachText(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachText,
                           const TrecNvx4SectionItem_Attachments& NewValue,
                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The workers of the other kinds, alike but for their kind tests: a
    // special volta, a hairpin, a common mark and a brace hang on any basic
    // symbol; a special arc and a temporary voice only on a note (the voice
    // always located by measure and note); an extended symbol checks the
    // new item's kind only on a change.
    bool CanEditAttachFangZi(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachFangZi,
                             const TrecNvx4SectionItem_Attachments& NewValue,
                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditAttachArc(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachArc,
                          const TrecNvx4SectionItem_Attachments& NewValue,
                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditAttachDynamic(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachDynamic,
                              const TrecNvx4SectionItem_Attachments& NewValue,
                              TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditAttachOften(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachOften,
                            const TrecNvx4SectionItem_Attachments& NewValue,
                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditAttachExtend(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachExtend,
                             const TrecNvx4SectionItem_Attachments& NewValue,
                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditAttachBranch(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachBranch,
                             const TrecNvx4SectionItem_Attachments& NewValue,
                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditAttachBrace(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, int32_t AAttachBrace,
                            const TrecNvx4SectionItem_Attachments& NewValue,
                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;

    // ---- Attached branches: edits inside a branch (BranchPlanners.cpp) ----
    // Each asks the branch's compiled voice and places its answer in the
    // document: every item is moved by the start of the branch's voice
    // token + 1. Refused (outs emptied) when AAttachBranch is no branch, its
    // voice did not compile or its voice token is missing. EditPos is the
    // branch's edit position (-1 home); with bEditPosIsRight the symbol
    // after the caret (EditPos + 1) is meant.
    // The note inserted at EditPos; NewEditPos its last position.
    bool CanEditAttachBranch_InsertSymbol_PureNote(int32_t AAttachBranch, int32_t EditPos,
                                                   const TrecNvx4MusicPureNote& APPureNote, int32_t& NewEditPos,
                                                   TrecNvx4ABCTextReplaceItem& AItem) const;
    // A barline inserted (the cursor one on) or an existing one toggled (the cursor stays on it).
    bool CanEditAttachBranch_InsertSymbol_Barline(int32_t AAttachBranch, int32_t EditPos, int32_t& NewEditPos,
                                                  TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_InsertSymbol_AccompMarker(int32_t AAttachBranch, int32_t EditPos, bool bRight,
                                                       int32_t& NewEditPos, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_DeleteBasicSymbol(int32_t AAttachBranch, int32_t EditPos, bool bForBackspace,
                                               int32_t& NewEditPos, TNvx4ABCTextReplaceItems& AItems) const;
    // Refused at home; NewEditPos the note's last position.
    bool CanEditAttachBranch_SetDuration(int32_t AAttachBranch, int32_t EditPos, TNvx4Duration NewDuration,
                                         int32_t& NewEditPos, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_ToggleDuration(int32_t AAttachBranch, int32_t EditPos, bool bPrev, bool bDetail,
                                            int32_t& NewEditPos, TrecNvx4ABCTextReplaceItem& AItem) const;
    // Refused at home.
    bool CanEditAttachBranch_ChangeOctave(int32_t AAttachBranch, int32_t EditPos, bool bDecrease,
                                          TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_ToggleAccidental(int32_t AAttachBranch, int32_t EditPos,
                                              TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_AddOrRemoveChordPitch(int32_t AAttachBranch, int32_t EditPos, const TrecNvx4Pitch& APitch,
                                                   TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_AddOrRemoveGracePitch(int32_t AAttachBranch, int32_t EditPos, const TrecNvx4Pitch& APitch,
                                                   TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_AddArc(int32_t AAttachBranch, int32_t EditPos, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanEditAttachBranch_Add3TupletArc(int32_t AAttachBranch, int32_t EditPos,
                                           TNvx4ABCTextReplaceItems& AItems) const;
    bool CanEditAttachBranch_ExtendArc(int32_t AAttachBranch, int32_t EditPos, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanEditAttachBranch_ToggleArticulation(int32_t AAttachBranch, int32_t EditPos, bool bEditPosIsRight,
                                                TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_ToggleHideLevel(int32_t AAttachBranch, int32_t EditPos, bool bEditPosIsRight,
                                             TrecNvx4ABCTextReplaceItem& AItem) const;
    // NewEditPos the note's first position.
    bool CanEditAttachBranch_ToggleRightDot(int32_t AAttachBranch, int32_t EditPos, bool bEditPosIsRight,
                                            int32_t& NewEditPos, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_ToggleRightline(int32_t AAttachBranch, int32_t EditPos, bool bEditPosIsRight,
                                             int32_t& NewEditPos, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_ToggleUnderline(int32_t AAttachBranch, int32_t EditPos, bool bEditPosIsRight,
                                             int32_t& NewEditPos, TrecNvx4ABCTextReplaceItem& AItem) const;
    // At home the whole branch, else the note at the cursor.
    bool CanEditAttachBranch_Transpose(int32_t AAttachBranch, int32_t EditPos, int32_t Offset, bool bSemitone,
                                       bool bEditPosIsRight, TNvx4ABCTextReplaceItems& AItems) const;
    // Refused on an auto-aligned branch: its spacing is the alignment's.
    bool CanEditAttachBranch_AdjustSymbolSpacing(int32_t AAttachBranch, int32_t EditPos,
                                                 TNvx4InlineChangeAction_AWCoef AAction, float NewValue_AWCoef,
                                                 TrecNvx4ABCTextReplaceItem& AItem) const;
    // The branch Delta_mm wider; an auto-aligned one loses its alignment.
    bool CanEditAttachBranch_AdjustAWCoef_All(int32_t AAttachBranch, float Delta_mm,
                                              TNvx4ABCTextReplaceItems& AItems) const;
    bool CanEditAttachBranch_UnlockAll(int32_t AAttachBranch, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanEditAttachBranch_ToggleAllBarlineHideLevel(int32_t AAttachBranch, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanEditAttachBranch_SetupAccompMarkerOfTwoSides(int32_t AAttachBranch, bool bWithLeft, bool bLeftIsHide,
                                                         bool bWithRight, bool bRightIsHide,
                                                         TNvx4ABCTextReplaceItems& AItems) const;
    // The note at the cursor (refused at home and on any other symbol).
    bool CanEditAttachBranch_GetDuration(int32_t AAttachBranch, int32_t EditPos, TNvx4Duration& Value) const;
    bool CanEditAttachBranch_GetPitches(int32_t AAttachBranch, int32_t EditPos, TNvx4PitchArray& Value) const;
    // false for a non-branch.
    bool CanEditAttachBranch_GetAutoAlign(int32_t AAttachBranch) const;
    bool CanEditAttachBranch_GetSubStyleToForceUse(int32_t AAttachBranch, bool& bForceUseSubStyle,
                                                   TNvx4NoteSubStyle& SubStyleToForceUse) const;
    // The brackets at the branch's two ends; false for a non-branch.
    bool GetAttachBranchInfo_AccompMarkerOfTwoSides(int32_t AAttachBranch, bool& bWithLeft, bool& bLeftIsHide,
                                                    bool& bWithRight, bool& bRightIsHide) const;

    // ---- Attached branches: the item as a whole (BranchPlanners.cpp) ----
    // The auto-align token rewritten; refused when it already is NewValue.
    bool CanEditAttachBranch_SetAutoAlign(int32_t AAttachBranch, bool NewValue, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_ToggleAutoAlign(int32_t AAttachBranch, TrecNvx4ABCTextReplaceItem& AItem) const;
    // Compares a branch with the layout: the note under its first note's
    // page X, the beat there and the meter of that measure. false when the
    // branch, its first measure or that place cannot be read. AItem is the
    // line rewritten with the corrections, invalid when nothing differs.
    bool AttachBranch_Check(int32_t AAttachBranch, TrecNvx5AttachBranchCheckResult& CheckResult,
                            TrecNvx4ABCTextReplaceItem& AItem) const;
    // The whole line rewritten with the style stepped (automatic, zip, small).
    bool CanEditAttachBranch_ToggleStyle(int32_t AAttachBranch, TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_ChangeSubStyleToForceUse(int32_t AAttachBranch, bool NewValue_bForceUseSubStyle,
                                                      TNvx4NoteSubStyle NewValue_SubStyleToForceUse,
                                                      TrecNvx4ABCTextReplaceItem& AItem) const;
    // Forced becomes automatic, automatic becomes forced zip.
    bool CanEditAttachBranch_ToggleSubStyleToForceUse_BetweenAutoAndZip(int32_t AAttachBranch,
                                                                        TrecNvx4ABCTextReplaceItem& AItem) const;
    bool CanEditAttachBranch_SetOffsetCoefAndChangeSubStyleToForceUse(int32_t AAttachBranch,
                                                                      const TGPPointF& NewOffsetCoef,
                                                                      TNvx4NoteSubStyle NewSubStyleToForceUse,
                                                                      TrecNvx4ABCTextReplaceItem& AItem) const;
    // Wider by LengthDelta_mm, then moved right by PosDelta_mm (when not 0).
    bool CanEditAttachBranch_AdjustLengthAndPos(int32_t AAttachBranch, float LengthDelta_mm, float PosDelta_mm,
                                                TNvx4ABCTextReplaceItems& AItems) const;

    // ---- Attached branches: made from and made into melody (BranchPlanners.cpp) ----
    // A branch of the range's notes hung on ASourceIndex (a note). Refused
    // when the voice text would pass the longest a branch keeps, rather
    // than cutting symbols off.
    bool CanConvertRange_ToAttachBranch(const TQkRange& ABasicIndexRange, int32_t ASourceIndex,
                                        const TGPPointF& OffsetCoef, const TrecNvx4Meter& InitMeter,
                                        int32_t InitBeatPos_8thCount, TNvx4AttachmentsOcupyTypes Ocupy,
                                        bool bAutoAlign, bool bForceUseSubStyle, TNvx4NoteSubStyle SubStyleToForceUse,
                                        TGPColor Color, bool bAutoColor, bool bAddHidedAccompMarkerStart_AtStart,
                                        bool bAddHidedAccompMarkerEnd_AtEnd, bool bForceHideLevelToDisplayAll,
                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The range (on one line) as a branch on its first note, black, not forced.
    bool CanConvertSelection_ToAttachBranch_Range(const TQkRange& ABasicIndexRange, float OffsetCoefY,
                                                  TNvx4AttachmentsOcupyTypes Ocupy, bool bAutoAlign,
                                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The same in a forced sub style (with bForceUseSubStyle) and Color (the ink with bAutoColor).
    bool CanConvertLineRange_ToAttachBranch(const TQkRange& ABasicIndexRange, float OffsetCoefY,
                                            TNvx4AttachmentsOcupyTypes Ocupy, bool bAutoAlign, bool bForceUseSubStyle,
                                            TNvx4NoteSubStyle SubStyleToForceUse, TGPColor Color, bool bAutoColor,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // A chord note hidden and a branch of it hung on it.
    bool CanHideAndAddAttachBranch(int32_t ANote, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanHideAndAddAttachBranch_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                             TrecNvx4Highlight& NewHighlight) const;
    // The measure's meter and the note's beat in eighths (invalid and 0 for no note in a measure).
    void GetInitMeterAndInitBeatPosForAddAttachBranch_FromBasicIndex(int32_t ABasicIndex, TrecNvx4Meter& AInitMeter,
                                                                     int32_t& AInitBeatPos_8thCount) const;
    void GetInitMeterAndInitBeatPosForAddAttachBranch(TrecNvx4Meter& AInitMeter, int32_t& AInitBeatPos_8thCount) const;
    // The branch's voice appended to the main voice; the branch stays.
    bool CanConvertAttachBranchToMelody(int32_t ABranch, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Room made under the first lyric line and the branch placed there, squeezed.
    bool CanConvertAttachBranchToMelodyOfSecondVerse(int32_t AAttachBranch,
                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanConvertAttachBranchToMelodyOfSecondVerse_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                               TrecNvx4Highlight& NewHighlight) const;
    // The symbol's beat position in its measure (quarters); 0 for an invalid index.
    float GetBeatPos(int32_t ABasicIndex) const;

    // ---- Attached branches: alignment with the main voice (BranchAlign.cpp) ----
    // The spacing that stands each branch symbol over the main-voice beat it
    // sounds with, and the branch's X offset coefficient: false unless the
    // branch hangs in a measure with notes, has a note, starts on a main
    // note's beat and has no more symbols than the table holds.
    bool GetBranchAlignBranchInfo(int32_t AAttachBranch, TrecNvx4AttachBranchAutoAlignInfo& BranchAlignInfo,
                                  const TrecNvx4AttachBranchData*& APBranchData, float& NewOffsetCoefX) const;
    // The alignment written into the branch's voice text and its offset.
    bool CanAlignBranch(int32_t AAttachBranch, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAlignBranch_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Highlight& NewHighlight) const;
    // Page X of a beat (quarters) in a main-voice measure; 0 for a negative
    // beat, an invalid measure or one without notes. Reads that measure only.
    float GetPagePosXFromBeatPos(int32_t AMeasureIndex, float ABeatPos) const;
    // The note a branch dropped at page X PosX on the line would hang on and
    // its beat there; false for a line without notes or right of a final barline.
    bool GetBeatPosWithinMeasureFromPosX(int32_t ALineIndex, float PosX, int32_t& AttachTo, float& BeatPos) const;
    // The workers on the highlight: setChange and setRemove act on the
    // highlighted mark of the kind (kept highlighted, or the highlight
    // cleared), setAdd hangs the mark on the highlighted basic symbol or the
    // one a highlighted mark hangs on (an extended symbol only on a
    // highlighted basic symbol) and highlights where it will stand.
    bool CanEditAttachText_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Attachments& NewValue,
                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    bool CanEditAttachFangZi_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Attachments& NewValue,
                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                       TrecNvx4Highlight& NewHighlight) const;
    bool CanEditAttachArc_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Attachments& NewValue,
                                    TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    bool CanEditAttachDynamic_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Attachments& NewValue,
                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                        TrecNvx4Highlight& NewHighlight) const;
    bool CanEditAttachOften_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Attachments& NewValue,
                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    bool CanEditAttachExtend_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Attachments& NewValue,
                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                       TrecNvx4Highlight& NewHighlight) const;
    bool CanEditAttachBrace_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Attachments& NewValue,
                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    // A memo (a title block placed as a page symbol): setAdd appends
    // NewValue to the page section untested; setChange rewrites and
    // setRemove empties the line of page symbol APageSymbolIndex, which
    // must be of the kind, as NewValue must be.
    bool CanEditMemo(TNvx4SymbolEditType AEditType, int32_t APageSymbolIndex, const TrecNvx4SectionItem_Page& NewValue,
                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditTitleBlockAsPageSymbol(TNvx4SymbolEditType AEditType, int32_t APageSymbolIndex,
                                       const TrecNvx4SectionItem_Page& NewValue,
                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The highlighted page symbol of the kind changed (highlight kept) or
    // removed (highlight cleared); setAdd is refused.
    bool CanEditMemo_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Page& NewValue,
                               TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    bool CanEditTitleBlockAsPageSymbol_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SectionItem_Page& NewValue,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                 TrecNvx4Highlight& NewHighlight) const;
    // The text that makes the attached symbol emptied: both marks of an arc
    // of the voice, else the one text it comes from (a lyric syllable, an
    // articulation, a volta's mark, an attachments-section line).
    bool CanDeleteAttachSymbol(int32_t AAttachIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The highlighted attached symbol deleted; the highlight stays on the
    // index when a lyric syllable follows a deleted syllable, else moves to
    // the basic symbol it hung on.
    bool CanDeleteAttachSymbol_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                         TrecNvx4Highlight& NewHighlight) const;
    // One attachments-section item of a kind in Objects emptied.
    bool CanDelete_Attachments(int32_t AAttachments, TNvx5AttachmentsOperationObjectSet Objects,
                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // CanDelete_Attachments of each index; true when at least one was planned.
    bool CanDelete_AttachmentsArray(const std::vector<int32_t>& AttachmentsArray,
                                    TNvx5AttachmentsOperationObjectSet Objects,
                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The page symbol's line emptied; the highlighted one, the highlight cleared.
    bool CanDeletePageSymbol(int32_t APageSymbolIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanDeletePageSymbol_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                       TrecNvx4Highlight& NewHighlight) const;
    // A copy of the attachments-section item appended, hung on NewBasicIndex
    // with NewOffsetCoef; the highlighted one, the copy highlighted.
    bool CanDuplicateAttachmentsSymbol(int32_t AAttachments_Source, int32_t NewBasicIndex,
                                       const TGPPointF& NewOffsetCoef, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanDuplicateAttachmentsSymbol_Highlight(int32_t NewBasicIndex, const TGPPointF& NewOffsetCoef,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                 TrecNvx4Highlight& NewHighlight) const;
    // A copy of the page symbol's line appended at NewPagePos; the
    // highlighted one, the copy highlighted.
    bool CanDuplicatePageSymbol(int32_t APageSymbol_Source, const TrecNvx4PagePos& NewPagePos,
                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanDuplicatePageSymbol_Highlight(const TrecNvx4PagePos& NewPagePos, TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                          TrecNvx4Highlight& NewHighlight) const;
    // The page symbol's line rewritten at NewPagePos (the two are one).
    bool CanChangePageSymbolPos(int32_t APageSymbolIndex, const TrecNvx4PagePos& NewPagePos,
                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangePageSymbolLocation(int32_t APageSymbolIndex, const TrecNvx4PagePos& NewPagePos,
                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
    {
        return CanChangePageSymbolPos(APageSymbolIndex, NewPagePos, TextReplaceItem);
    }
    // Only the header token of the item's line rewritten as NewValue.
    bool CanChangeAttachmentsHeader(int32_t AAttachments, const TrecNvx4SectionItem_Attachments_Header& NewValue,
                                    TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The header's offset X set to NewValue (added with bNewValueIsDelta)
    // for an item of a kind in Objects.
    bool CanChangeAttachmentsOffsetCoefX(int32_t AAttachments, TNvx5AttachmentsOperationObjectSet Objects,
                                         float NewValue, bool bNewValueIsDelta,
                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The header's offset set to NewOffsetCoef; refused when the anchor's
    // point plus that offset leaves the paper.
    bool CanChangeAttachmentsSymbolOffsetCoef(int32_t AAttachments, const TGPPointF& NewOffsetCoef,
                                              TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The item hung on NewAttachTo by basic index, with NewPosCoef
    // (bChangePosCoef) or an offset that keeps the mark where it is.
    bool CanChangeAttachmentsSymbolAttachTo(int32_t AAttachments, int32_t NewAttachTo, bool bChangePosCoef,
                                            const TGPPointF& NewPosCoef,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The item hung on the basic symbol nearest to where it would stand with
    // NewPosCoef (bChangePos) or with its own offset; AttachTo_New that symbol.
    bool CanChangeAttachTo_ToBestBasicSymbol(const TrecNvx4ViewContext& AView, int32_t AAttachments, bool bChangePos,
                                             const TGPPointF& NewPosCoef, int32_t& AttachTo_New,
                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The attached text's colour; 0 is the automatic colour.
    bool CanChangeColor_AttachText(int32_t AAttachText, TGPColor NewColor,
                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;

    // ---- Attachments section: counts for the batch operations (Attachments.cpp) ----
    // Five counts: attached texts, extend symbols, attached branches,
    // often-used marks, dynamics.
    std::vector<int32_t> AttachmentsOperation_GetItemsCount_FromSelectingArea(const TrecNvx4RectAtPage& ASelectingArea) const;
    std::vector<int32_t> AttachmentsOperation_GetItemsCount_FromBasicRange(const TQkRange& ABasicIndexRange) const;
    std::vector<int32_t> AttachmentsOperation_GetItemsCount_FromSelection() const;
    // The symbol lies on the area's page, its bounds inside the area's rectangle.
    bool AttachmentsOperation_SymbolWithinSelectingArea(int32_t AAttachIndex, const TrecNvx4RectAtPage& ASelectingArea) const;
    static bool AttachmentsOperation_AttachmentsIsTypeOf(const TNvx4Symbol* AAttachments,
                                                        TNvx5AttachmentsOperationObjectSet Objects);
    // The attachments items the batch operation works on, in attach order:
    // those of a kind in AOperation.Objects hung on the selected symbols,
    // or lying within the dragged area (BatchPlanners.cpp).
    std::vector<int32_t> AttachmentsOperation_GetAttachIndexArray(const TrecNvx5AttachmentsOperation& AOperation) const;
    // One batch operation over those items as one replacement list: a
    // delete, a small move or size step of the kind's own (kinds without
    // one skipped), an offset coefficient X or Y set, both scales set
    // (kinds with a transform), a colour (0 automatic) or the vertical
    // alignment of each line's items (Data 0 tops to the highest top,
    // 1 centres to their mean, 2 bottoms to the lowest bottom). false when
    // nothing changes; the copy to the clipboard is no text change.
    bool AttachmentsOperation_CanApply(const TrecNvx5AttachmentsOperation& AOperation,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Attach-text and extended-symbol adders (TextAdders.cpp) ----
    // A text appended on the basic symbol with the given offset, transform,
    // font usage, sides and colour (rotation rtAny); one that draws nothing
    // is accepted.
    bool CanAddAttachText_FromBasic(int32_t ABasicIndex, const QString& ABCText, const TGPPointF& AttachPosCoef,
                                    bool bMirror, float RotateAngle, TNvx4FontUsage FontUsage,
                                    TNvx4AttachmentsOcupyTypes Ocupy, float ScaleX, float ScaleY, bool bAutoColor,
                                    TGPColor ColorValueForNonAuto, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // A horizontal general line of the type, rotated by ARotateAngle.
    bool GeneralLineSymbol_CanAdd_BasicIndex(int32_t ABasicIndex, TNvx4GeneralLineType AType, float ALength,
                                             const QString& AText, TNvx4FangZiTextPos ATextPos, bool AbFangZiIsDown,
                                             float ARotateAngle, float OffsetCoefX, float OffsetCoefY,
                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // A vertical solid line of ALength mm.
    bool CanAddVerLline(int32_t ABasicIndex, const TGPPointF& OffsetCoef, float ALength,
                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // An arpeggio sign: a wave line turned upright just left of the note,
    // as tall as it; _Highlight: on the highlighted note, which the new
    // mark's highlight replaces.
    bool CanAddVertWaveline(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanAddVertWaveline_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    // A bar number at (0, -2.0) on the symbol of a system measure: the
    // nearest earlier bar number that reads as a number (a copy of its item)
    // plus the measures between, long rests by their length; without one,
    // the measure's own number counting long rests, in frame 1. _FromMeasure:
    // on its first note, else its first symbol; _Caret: the caret's measure,
    // refused with a selection.
    bool CanAddBarNumber_FromBasicIndex(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanAddBarNumber_FromMeasure(int32_t MeasureIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanAddBarNumber_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The bar numbers of the selected lines (BarNumbers.cpp): every bar
    // number hung in those lines removed, then (unless bOnlyRemove) one
    // number at the first measure of each line (AMode.bEveryLine) or at
    // each measure that holds a multiple of AMode.EveryCount measures
    // counted from the first line's first measure, long rests by their
    // length; that measure is AMode.Start, and the style gives the
    // offset, scale, sides, frame and digits. One replacement list.
    bool CanAddBarNumbers_Selection(const TrecNvx4BarNumberMode& AMode, const TrecNvx4BarNumberStyle& AStyle,
                                    bool bOnlyRemove, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The attachments item of a bar number AValue in AStyle.
    static TrecNvx4SectionItem_Attachments BarNumber_GetItem(int32_t AValue, const TrecNvx4BarNumberStyle& AStyle);
    // The solfège names of a range (DoReMi.cpp): every name already on its
    // symbols (a plain text that is one of the seven) removed, then (unless
    // bOnlyRemove) the name of the main pitch over each shown note that is
    // no rest or drum note, in AInfo's place, scale, sides and colour.
    bool CanAddDoReMi_Range(const TQkRange& ABasicIndexRange, const TrecDoReMiOperationInfo& AInfo, bool bOnlyRemove,
                            TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    static TrecNvx4SectionItem_Attachments DoReMi_GetItem(const QString& AName, const TrecDoReMiOperationInfo& AInfo);
    // Adds to TextReplaceItems the removal of every attachments item on the
    // symbols of the range that AIsRemoved picks (by attach index)
    // (BatchPlanners.cpp).
    void PlanRemoveAttachments_Range(const TQkRange& ABasicIndexRange, const std::function<bool(int32_t)>& AIsRemoved,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Adds the lines of new attachments items as one insertion, so that a
    // document without the section gets one section; nothing for no lines.
    void PlanAppendAttachments(const QStringList& ALines, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // A long-rest bar "{ims:0,length,text}" on the symbol; AType 1 makes it
    // a free rest, 2 a measure repeat.
    bool LongRest_CanAdd_NewMethod_2(int32_t ABasicIndex, float ALength, const QString& AText, float OffsetCoefX,
                                     float OffsetCoefY, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                     int32_t AType = 0) const;
    // A long-rest bar over a range of one line (at least 5 mm long, hung on
    // the symbol nearest its middle) and every symbol of the range hidden.
    bool LongRest_CanAdd_Range_2(const TQkRange& ABasicIndexRange, const QString& AText,
                                 TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t AType = 0) const;
    // Over the measure of the index without its barline.
    bool LongRest_CanAdd_BasicIndex(int32_t ABasicIndex, const QString& AText,
                                    TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t AType = 0) const;
    // Over the caret's measure (the selection kept) or the selected range
    // (the selection emptied); refused while something is highlighted.
    bool LongRest_CanAdd_CaretOrSelection(const QString& AText, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                          TrecNvx4Selection& NewSelection) const;
    // One glyph of the core font on the symbol, rotated by RotateAngle.
    bool CanAddAttachExtendSymbol(int32_t ABasicIndex, char16_t AUnicode, float OffsetCoefX, float OffsetCoefY,
                                  float AScaleX, float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy, float RotateAngle,
                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // An extended symbol of the record appended on AttachTo.
    bool CanAddAttachExtend_FromSymbolRec(const TrecNvx4SymbolAttachExtend& SymbolRec, int32_t AttachTo,
                                          const TGPPointF& AttachPosCoef,
                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The symbol hidden (a note keeping its duration) and a glyph put in
    // its place; true once the hide is planned. _Highlight: the highlighted
    // symbol, the new glyph highlighted.
    bool CanHideAndAddExtendSymbol(int32_t BasicIndex, char16_t AUnicode, float OffsetCoefX, float OffsetCoefY,
                                   float AScaleX, float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy,
                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanHideAndAddExtendSymbol_Highlight(char16_t AUnicode, float OffsetCoefX, float OffsetCoefY, float AScaleX,
                                             float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems,
                                             TrecNvx4Highlight& NewHighlight) const;
    // The first accordion chord-type glyph hung on the symbol; -1.
    int32_t FindAttachIndexOfShouFengQinChordType(int32_t AttachTo) const;
    // The glyph of a chord type ("大", "小", "7", "七") scaled to a third of
    // the normal digit height; the record's default for any other character.
    static TrecNvx4SymbolAttachExtend GetSymbolRecFromShouFengQinChordType(QChar ChordType);
    // A chord-type glyph at (0.8, -2.2); refused for "无".
    bool CanAddShouFengQinChordType(int32_t AttachTo, QChar ChordType, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // On an accordion chord: "无" removes its chord-type glyph, a chord type
    // sets it (adding one when it has none); anything else refuses.
    bool CanChangeShouFengQinChordType(int32_t AttachTo, QChar NewChordType,
                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Where a new play mark goes: (0, -1.5), or above and right of the
    // highest play mark already on the symbol by (0.4, -0.5).
    TGPPointF GetNewAttachPosCoefForAddComplexPlaySymbol(int32_t ABasicIndex) const;

    // ---- Attach-text value steppers and ocarina marks (TextSteppers.cpp) ----
    // Each steps the mark's value one way and rewrites its line: a plain
    // text's first character by one code; a circled note's pitch (its
    // number 0 when it has none) and a small note's pitch by one scale
    // degree; a bar number by one, keeping the old number of digits (at
    // least two); a chord name's octave marks by one; an extended symbol's
    // first glyph to the previous or next glyph of the core font. _Highlight:
    // the highlighted mark, which stays highlighted.
    bool CanChangeAttachText_NormalText_ChangeFirstChar(int32_t AAttachIndex, bool bDecrease,
                                                        TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_NoteWithCircle(int32_t AAttachIndex, bool bDecrease,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_PureNote(int32_t AAttachIndex, bool bDecrease,
                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_BarNumber(int32_t AAttachIndex, bool bDecrease,
                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_ChordName(int32_t AAttachIndex, bool bDecrease,
                                       TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditAttachExtend_ChangeFirstChar(int32_t AAttachExtend, bool bPrevChar,
                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_NormalText_ChangeFirstChar_Highlight(bool bDecrease,
                                                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_NoteWithCircle_Highlight(bool bDecrease, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_PureNote_Highlight(bool bDecrease, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_BarNumber_Highlight(bool bDecrease, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachText_ChordName_Highlight(bool bDecrease, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditAttachExtend_ChangeFirstChar_Highlight(bool bPrevChar, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The tuplet number of a special arc drawn whole; _Highlight: with an
    // empty selection, the highlight kept.
    bool CanChangeAttachArc_TupletNumber(int32_t AAttachArc, int32_t Value,
                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeAttachArc_TupletNumber_Highlight(int32_t Value, TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                   TrecNvx4Highlight& NewHighlight) const;
    // A part-name text renamed; refused for an empty name.
    bool System_CanChangePartName(int32_t APartName, const QString& NewPartName,
                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool System_CanChangePartName_Highlight(const QString& NewPartName, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Ocarina marks: the first of the symbol that takes the colour or the
    // nudge, or every one of it deleted; _FromRange: each symbol of a valid
    // range, true when one gave items; _FromSelection: the selection or the
    // whole document, refused while something is highlighted, the selection kept.
    bool CanChangeTaoDiColor_FromBasicIndex(int32_t ABasicIndex, TGPColor NewColor,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeTaoDiColor_FromRange(const TQkRange& ABasicIndexRange, TGPColor NewColor,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeTaoDiColor_FromSelection(TGPColor NewColor, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                           TrecNvx4Selection& NewSelection) const;
    bool CanChangeTaoDi_FromBasicIndex(int32_t ABasicIndex, TNvx4InlineChangeAction AAction,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeTaoDi_FromRange(const TQkRange& ABasicIndexRange, TNvx4InlineChangeAction AAction,
                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeTaoDi_FromSelection(TNvx4InlineChangeAction AAction, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                      TrecNvx4Selection& NewSelection) const;
    bool CanDeleteTaoDi_FromBasicIndex(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanDeleteTaoDi_FromRange(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanDeleteTaoDi_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // An ocarina fingering chart (Nvx4.Basic.TaoDi) of AStyle under each
    // note of the selection (the whole document without one) that sounds
    // within the instrument's range and has no chart yet; all in one
    // replacement. Rests, drum notes and other symbols are passed over.
    // Refused while something is highlighted or when no note takes a
    // chart; the selection kept.
    bool CanAddTaoDi_FromSelection(TNvx4TaoDiStyle AStyle, TNvx4TaoDiFinger AFinger,
                                   TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;

    // =======================================================================
    // Lyric verses (Lyrics.cpp, LyricTexts.cpp). The verses are the lines of
    // the lyrics section, which the model reads from its document buffer:
    // a verse argument is a verse buffer index, a lyric argument an attach
    // index. A verse is usable when its prefix and text range are valid and
    // it holds a lyric; its basic range runs from its first lyric's note to
    // its last one's. Verse numbers count from 0 ("W1" is verse number 0).
    // Bad input answers -1, null, the invalid range, an empty list or false.
    // =======================================================================

    // ---- Access ----
    int32_t Lyric_GetVerseBufferCount() const;
    bool Lyric_CheckVerseBufferIndex(int32_t AVerseBufferIndex) const;
    const TrecNvx4ABCParseInfo_Lyrics_Verse* Lyric_GetVerseBufferPtrFromVerseBufferIndex(int32_t AVerseBufferIndex) const;
    // The verse exists, is valid and holds a lyric.
    static bool Lyric_CheckVerseInfo(const TrecNvx4ABCParseInfo_Lyrics_Verse* APVerseInfo);
    const TrecNvx4ABCSectionCalcInfo_Lyrics* Lyric_GetSectionCalcInfoPtr() const;
    // The verse and the position in it a lyric symbol came from; -1 for
    // anything but a lyric.
    int32_t Lyric_GetVerseBufferIndexFromAttachIndex(int32_t ALyric) const;
    int32_t Lyric_GetVerseBufferPosFromAttachIndex(int32_t ALyric) const;
    const TrecNvx4ABCParseInfo_Lyrics_Verse* Lyric_GetVerseBufferPtrFromAttachIndex(int32_t ALyric) const;
    // true when both are found.
    bool Lyric_GetVerseIndexAndBufferPosFromAttachIndex(int32_t ALyric, int32_t& VerseBufferIndex,
                                                        int32_t& BufferPos) const;
    // All four together; the lyric's record is null when its position lies
    // outside its verse.
    bool Lyric_GetDetailInfoFromAttachIndex(int32_t ALyric, int32_t& VerseBufferIndex, int32_t& BufferPos,
                                            const TrecNvx4ABCParseInfo_Lyrics_Verse*& APVerseInfo,
                                            const TrecNvx4ABCParseInfo_Lyric*& APLyricInfo) const;
    const TrecNvx4ABCParseInfo_Lyric* Lyric_GetParseInfoPtrFromAttachIndex(int32_t ALyric) const;
    // A copy; the invalid record when none.
    TrecNvx4ABCParseInfo_Lyric Lyric_GetParseInfoFromAttachIndex(int32_t ALyric) const;
    // The syllable of a lyric symbol (of the highlighted one); the default data otherwise.
    TrecNvx4SymbolPureLyricData Lyric_GetPureLyricData(int32_t ALyric) const;
    TrecNvx4SymbolPureLyricData Lyric_Highlight_GetPureLyricData() const;

    // ---- Ranges ----
    // The run of lyric symbols from the first lyric of the attach buffer.
    TQkRange Lyric_GetAttachIndexRange() const;
    TQkRange Lyric_GetAttachIndexRangeFromVerseBufferIndex(int32_t AVerseBufferIndex) const;
    TQkRange Lyric_GetBasicIndexRangeFromVerseBufferIndex(int32_t AVerseBufferIndex) const;
    // The note a usable verse starts on.
    int32_t Lyric_GetBasicIndexOfVerseStart(int32_t AVerseBufferIndex) const;
    // The verse's lyrics whose notes lie in the range.
    TQkRange _Lyric_GetAttachIndexRangeFromBasicIndexRange(int32_t AVerseBufferIndex,
                                                          const TQkRange& ABasicIndexRange) const;
    // The verse's lyrics on the line (its first run there), as positions in
    // the verse, attach indexes and the basic range from the first's note to
    // the last's; false when none lies there.
    bool Lyric_GetRangeInfo_FromVerseBufferIndexAndLineIndex(int32_t AVerseBufferIndex, int32_t ALineIndex,
                                                             TQkRange& Range_VerseBuffer, TQkRange& Range_AttachBuffer,
                                                             TQkRange& Range_BasicBuffer) const;

    // ---- Text ranges ----
    TQkRange Lyric_GetABCTextRange_VerseIndex(int32_t AVerseBufferIndex) const;
    TQkRange Lyric_GetABCTextRange_VersePrefix(const TrecNvx4ABCParseInfo_Lyrics_Verse* APVerseInfo) const;
    TQkRange LyricVerse_GetABCTextRange_VersePrefix(int32_t AVerseBufferIndex) const;
    // The syllable's own text; the whole item with its skip marks.
    TQkRange Lyric_GetABCTextRange_Text(int32_t ALyric) const;
    TQkRange Lyric_GetABCTextRange_All(int32_t ALyric) const;

    // ---- Verse numbers (as (first number, count) ranges) ----
    TQkRange Lyric_GetVerseNumberRangeFromVerseBufferIndex(int32_t AVerseBufferIndex) const;
    TQkRange Lyric_GetVerseNumberRangeFromAttachIndex(int32_t ALyric) const;
    // The hull of those of the verses starting in the range (in the whole buffer).
    TQkRange Lyric_GetVerseNumberRange(const TQkRange& VerseStartBasicIndexRange) const;
    TQkRange Lyric_GetVerseNumberRange() const;

    // ---- Verse lists ----
    // Usable verses meeting the range that carry VerseNumber (any for a
    // negative one), by their first note (ties in buffer order).
    std::vector<int32_t> Lyric_GetVerseArray(const TQkRange& BasicIndexRange, int32_t VerseNumber) const;
    // The verses whose first lyric hangs on the note.
    std::vector<int32_t> Lyric_GetVerseArrayFromStartNote(int32_t ANoteForLyricsStarts) const;
    int32_t Lyric_GetVerseCountFromStartNote(int32_t ANoteForLyricsStarts) const;
    // The verses starting at or after the note that carry VerseNumber (any
    // for a negative one), in buffer order.
    std::vector<int32_t> Lyric_GetVerseArray_AfterNote(int32_t ANote_After, int32_t VerseNumber) const;
    // The verses whose basic range holds the index.
    std::vector<int32_t> Lyric_GetVerseArray_IncludeBasicIndex(int32_t ABasicIndex) const;
    int32_t Lyric_GetVerseCount_IncludeBasicIndex(int32_t ABasicIndex) const;
    // The verses lying wholly in the range.
    std::vector<int32_t> Lyric_GetVerseArray_IncludedByBasicIndexRange(const TQkRange& ABasicIndexRange) const;
    // The compound verses (one line sung to several verses from the first
    // on), by their first note.
    std::vector<int32_t> Lyric_GetCompoundVerseArray() const;

    // ---- A verse against basic indexes (false without a basic range) ----
    bool Lyric_VerseIsAfterBasicIndex(int32_t AVerseBufferIndex, int32_t ABasicIndex) const;
    bool Lyric_VerseIsAfterBasicIndexRange(int32_t AVerseBufferIndex, const TQkRange& ABasicIndexRange) const;
    bool Lyric_VerseIsBeforeBasicIndex(int32_t AVerseBufferIndex, int32_t ABasicIndex) const;
    bool Lyric_VerseIsBeforeBasicIndexRange(int32_t AVerseBufferIndex, const TQkRange& ABasicIndexRange) const;
    bool Lyric_VerseIsIncludeBasicIndex(int32_t AVerseBufferIndex, int32_t ABasicIndex) const;
    bool Lyric_VerseIsIncludeBasicIndexRange(int32_t AVerseBufferIndex, const TQkRange& ABasicIndexRange) const;
    bool Lyric_VerseIsStartFromBasicIndex(int32_t AVerseBufferIndex, int32_t ABasicIndex) const;
    bool Lyric_VerseIntersectsWithBasicIndexRange(int32_t AVerseBufferIndex, const TQkRange& ABasicIndexRange) const;
    bool Lyric_BasicIndexRangeIsIncludeVerse(const TQkRange& ABasicIndexRange, int32_t AVerseBufferIndex) const;
    // The lyric is the first of its verse, which VerseBufferIndex names.
    bool Lyric_IsVerseStart_FromAttachIndex(int32_t ALyric, int32_t& VerseBufferIndex) const;

    // ---- Finding lyrics and notes ----
    // The verse's lyric on the note; its nearest one on an earlier (later) note.
    int32_t Lyric_Find(int32_t AVerseBufferIndex, int32_t ANote) const;
    int32_t Lyric_FindPrev(int32_t AVerseBufferIndex, int32_t ANote) const;
    int32_t Lyric_FindNext(int32_t AVerseBufferIndex, int32_t ANote) const;
    // The first basic symbol carrying a lyric from AFrom to the end (back to 0).
    int32_t Lyric_FindBasicIndexWithLyric(int32_t AFrom, bool bBackward) const;
    // The verse's first lyric on the note from or after it.
    int32_t Lyric_GetFirstLyricAfterNote(int32_t AVerseBufferIndex, int32_t from) const;
    // The first lyric on the line (before its return) whose verse carries
    // exactly the one verse number.
    int32_t Lyric_GetFirstLyric(int32_t ALineIndex, int32_t AVerseNumber) const;
    // The notes strictly between two notes; -2 when Note_To < Note_From.
    int32_t Lyrics_GetSkipNoteCount(int32_t Note_From, int32_t Note_To) const;
    // The step from one note to a later one as skip marks: the barlines
    // between their measures and the notes skipped (in To_'s measure when a
    // barline lies between); false (both -1) unless both are notes in order.
    bool Lyrics_GetRightLocation(int32_t From_, int32_t To_, int32_t& BarlineCount, int32_t& NoteCount) const;
    // Where a new verse starts: the next note on the caret's line (nothing
    // highlighted, empty selection) or the highlighted note; -1 otherwise.
    int32_t Lyric_GetBasicIndexForAddNewVerse() const;
    // The lyrics of the lyric's note drawn over it (itself included), those
    // of the shorter verses first; empty when the lyric has no page.
    std::vector<int32_t> Lyric_GetOverlayLyricArray(int32_t ALyric) const;

    // ---- Counts ----
    // The verses with lyrics placed and those lyrics.
    void Lyric_GetInfo(int32_t& VerseCount, int32_t& LyricCount) const;
    // The lyric lines a range needs: the length of the hull of the verse
    // numbers of the verses meeting it; 0 for none or an invalid range.
    int32_t GetLyricVerseCountFromBasicIndexRange(const TQkRange& BasicIndexRange) const;
    int32_t GetLyricVerseCountFromMeasureRange(const TQkRange& AMeasureRange) const;
    int32_t GetLyricVerseCountFromSystemMeasureRange(const TQkRange& ASystemMeasureRange) const;

    // ---- Texts of verses (LyricTexts.cpp) ----
    // A private verse made from a verse's settings and text (trimmed); the
    // invalid verse for an empty text. With bAutoRightLocate "/" only holds
    // a place and the steps come from the notes that take lyrics.
    TrecNvx4ABCParseInfo_Lyrics_Verse Lyric_MakeVerseParseInfo(const TrecNvx4LyricVerseInfo& ALyricVerseInfo) const;
    // With bAutoRightLocate, each syllable's step to the next note that takes
    // a lyric from the verse's note on (as barlines and notes with
    // bUseBarlineCountToSkip); nothing otherwise.
    void Lyrics_ReformatLyricsVerse(TrecNvx4ABCParseInfo_Lyrics_Verse& ALyricsVerse, bool bAutoRightLocate,
                                    bool bUseBarlineCountToSkip) const;
    // The syllables of a verse as they will be stored; with bNoReturn on one line.
    QString Lyric_GetABCTextOfVerse(const TrecNvx4LyricVerseInfo& ALyricVerseInfo, bool bNoReturn) const;
    QString Lyric_GetABCTextOfVerse_AutoRightLocation(const QString& OldABCTextOfVerse,
                                                      const TrecNvx4HorzLocation& AHorzLocation, bool bNoReturn) const;
    // The centred texts of the verse's syllables joined.
    QString Lyric_GetLyricText_FromVerseIndex(int32_t AVerseIndex) const;
    QString Lyric_GetLyricText_FromLyric(int32_t ALyric) const;
    // The lyrics of one verse number on a run of basic symbols as one verse
    // line: with its prefix, or with PadCharBeforeFirstLyric for each note
    // before the first lyric; empty when none.
    QString Lyric_GetABCText_FromBasicIndexRange(const TQkRange& ABasicIndexRange, int32_t AVerseNumber,
                                                 bool bWithPrefix, bool bOcupy, QChar PadCharBeforeFirstLyric) const;
    // A copy of the verse's prefix; the default prefix for an invalid verse.
    TrecNvx4LyricVersePrefix LyricVerse_GetVersePrefix(int32_t ALyricVerseBufferIndex) const;
    // The melody shown above a verse being edited: from the note to its
    // line's end (with bTwoLines, to the next line's end where neither is
    // part of a system of several parts), as plain voice text.
    QString LyricVersePreview_GetABCText_FromBasicIndex(int32_t from, bool bTwoLines) const;
    // The same from the full-beat note at or before the location's note, with
    // that note's offset, meter and beat position in eighths; empty when either fails.
    QString LyricVersePreview_GetABCText_FromHorzLocation(const TrecNvx4HorzLocation& from, bool bTwoLines,
                                                          int32_t& NoteOffset_FullBeat, TrecNvx4Meter& InitMeter_FullBeat,
                                                          int32_t& InitBeatPos_8thCount_FullBeat) const;

    // ---- Lyric layout (LyricLayout.cpp) ----
    // Whether the lyrics of the lyric note at ABasicIndexFrom_WithLyric and
    // of the next one (ABasicIndexNext_WithLyric, -1 when none) need
    // Delta_AW more room between them to keep the document's gap.
    bool _Lyric_CheckOcupy(int32_t ABasicIndexFrom_WithLyric, int32_t& ABasicIndexNext_WithLyric, float& Delta_AW) const;
    // Where on the line the separate verses start after a compound verse
    // (and that verse), and where the line's verses join into a compound
    // verse again (its first symbol there, and that verse); -1 when none.
    int32_t Lyric_FindBasicIndexPosForVerseSplit(int32_t ALineIndex, int32_t& CompoundVerseBufferIndex) const;
    int32_t Lyric_FindBasicIndexPosForVerseCompound(int32_t ALineIndex, int32_t& CompoundVerseBufferIndex) const;
    // Where the line's compound verse moved before the split (after the
    // join) stands, mm below the baseline; false when none is moved there.
    bool Lyric_GetCompoundVerseRelocate_Line_CompoundToSplit(int32_t ALineIndex, float& NewVertLocation) const;
    bool Lyric_GetCompoundVerseRelocate_Line_SplitToCompound(int32_t ALineIndex, float& NewVertLocation) const;
    // The lyric line the verse stands on on that line: its locked location,
    // else its verse number, and the middle verse line for a compound verse
    // moved there; 0 for a bad verse or line.
    float Lyric_GetActualVerseVertLocation(int32_t AVerseBufferIndex, int32_t ALineIndex) const;
    float Lyric_GetActualVertLocationFromLyric(int32_t ALyric) const;

    // ---- Where lyrics go (Lyrics.cpp) ----
    // The first song whose basic range holds the verse's; -1 when none.
    int32_t SectionInfo_IndexOf_FromLyricVerseIndex(int32_t ALyricVerseIndex) const;
    // Past the arcs without tuplet number starting at the note, followed on
    // from their farthest end; -1 when none starts there.
    int32_t _SkipArcs(int32_t from) const;
    // The end of the accompaniment passage the next note opens; -1 otherwise.
    int32_t _SkipAccomp(int32_t from) const;
    // The last rest of the run of rests after from (a rest starting arcs or a
    // passage ends it); -1 when there is none.
    int32_t _SkipRest(int32_t from) const;
    // The next note after a note that takes the next syllable, the arcs, a
    // following passage and rests skipped as each flag asks; NoteCountToSkip
    // the notes between. -1 unless from is a note.
    int32_t FindNextLyricPos(int32_t from, bool bSkipArc, bool bSkipRest, bool bSkipAccomp,
                             int32_t& NoteCountToSkip) const;
    // The note on a full beat at or before from, walking back over notes:
    // the notes walked, its meter and its beat position in eighths; the next
    // note (offset 0) when from is no note; -1 when none.
    int32_t FindFullBeatNote_ForAttachBranchPreview(int32_t from, int32_t& NoteOffset_FullBeat,
                                                    TrecNvx4Meter& InitMeter_FullBeat,
                                                    int32_t& InitBeatPos_8thCount_FullBeat) const;

    // =======================================================================
    // Planners. Each answers whether an edit can be made and, when it can,
    // the replacements of the document text that make it: its outs are
    // cleared first, items join through ABCTextReplaceItems_Add (the main
    // replacement, then the attachments section's, then the lyrics'; never
    // overlapping), a new selection is given in the indexes of the model the
    // recompile will make, and a refusal is a silent false. A planner never
    // changes the text or the layout.
    // =======================================================================

    // ---- Basic-symbol insertion (InsertPlanners.cpp) ----
    // The text of one basic symbol: setAdd inserts SymbolText before
    // ABasicIndex (a voice line appended at the document end or in an empty
    // buffer), setChange replaces the symbol's whole text, setRemove deletes
    // it; the attachments behind move with it. A negative index is refused.
    bool _CanEditSymbol(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, const QString& SymbolText,
                        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanInsertSymbol_PureNote(int32_t InsertPos, const TrecNvx4MusicPureNote* APPureNote,
                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The note at the caret (empty selection), with " | " before it when an
    // automatic barline is due (bBarlineInsertted); the caret after the note.
    bool CanInsertSymbol_PureNote_Caret(const TrecNvx4MusicPureNote* APPureNote,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection,
                                        bool& bBarlineInsertted) const;
    // A barline at the caret when the symbol left of it fills its measure's
    // meter exactly (within 0.01) and is no barline.
    bool CanAutoInsertBarline_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    bool CanInsertSymbol_Barline(int32_t InsertPos, TNvx4BarlineStyle Style,
                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanInsertSymbol_Barline_Caret(TNvx4BarlineStyle Style, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                       TrecNvx4Selection& NewSelection) const;
    // Restyles the barline at the caret's edit position, else inserts one.
    bool CanInsertOrReplaceBarline_Style_Caret(TNvx4BarlineStyle Style, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                               TrecNvx4Selection& NewSelection) const;
    // Toggles the barline left of the caret (not at a line start), else inserts one.
    bool CanInsertOrToggleBarline_Style_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                              TrecNvx4Selection& NewSelection) const;
    // The barline's style token rewritten as the next style of the toggle
    // cycle (BarlineStyle_Toggle); refused for any other symbol.
    bool CanToggleBarlineStyle(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanInsertSymbol_Meter(int32_t InsertPos, const TrecNvx4Meter& Meter,
                               TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanInsertSymbol_Meter_Caret(const TrecNvx4Meter& Meter, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                     TrecNvx4Selection& NewSelection) const;
    // Always false: a meter at the caret is inserted, never changed.
    bool CanChangeMeter_Caret(const TrecNvx4Meter& Meter, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanInsertSymbol_Text(int32_t InsertPos, const QString& Text_ABC,
                              TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanInsertSymbol_Text_Caret(const QString& Text_ABC, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                    TrecNvx4Selection& NewSelection) const;
    // An end marker with bEnd, else a start marker.
    bool CanInsertSymbol_AccompMarker(int32_t InsertPos, bool bEnd, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The marker at the caret, with an automatic barline when one is due.
    bool CanInsertSymbol_AccompMarker_Caret(bool bEnd, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                            TrecNvx4Selection& NewSelection) const;
    // A return carrying Options, a line break after it.
    bool CanInsertSymbol_Return(int32_t InsertPos, const TrecNvx4SymbolReturnPrivateOptions& Options,
                                TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // A return at the caret with its paragraph's justification and indent.
    bool CanInsertSymbol_Return_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    bool CanInsertSymbol_PageBreak_Caret(bool NewValue_bJustifyVert, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                         TrecNvx4Selection& NewSelection) const;
    // A return at the caret when the caret's line is wider than the layout.
    bool CanInsertReturnIfOverWidth(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // " " + ABCText + " " before the symbol at InsertPos.
    bool CanInsertABCText_FromBasicIndex(int32_t InsertPos, const QString& ABCText,
                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // NewValue_ABCText must be exactly one note.
    bool CanEditNote(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, const QString& NewValue_ABCText,
                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // For a change or removal with a non-empty SymbolElementEditType, only
    // the named elements of the barline's record are taken from Value.
    bool CanEditSymbol_Barline(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, const TrecNvx4SymbolBarline& Value,
                               TNvx4SymbolElementEditTypes_Barline SymbolElementEditType,
                               TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanEditSymbol_AccompMarker(TNvx4SymbolEditType AEditType, int32_t ABasicIndex,
                                    const TrecNvx4SymbolAccompMarker& Value,
                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanEditSymbol_Meter(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, const TrecNvx4SymbolMeter& NewValue,
                             TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // On the highlighted meter; the highlight is cleared on success.
    bool CanEditSymbol_Meter_Highlight(TNvx4SymbolEditType AEditType, const TrecNvx4SymbolMeter& NewValue,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems,
                                       TrecNvx4Highlight& NewHighlight) const;
    bool CanEditSymbol_Return(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, const TrecNvx4SymbolReturn& Value,
                              TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanEditSymbol_Return_ForcePageBreak(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanEditSymbol_Text(TNvx4SymbolEditType AEditType, int32_t ABasicIndex, const TrecNvx4SymbolText& NewValue,
                            TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Note and barline planners (NotePlanners.cpp) ----
    // The items AWorker(index, item) makes over a valid range, the symbols
    // it refuses skipped; true when any item results. Every range variant
    // of the one-symbol planners goes through it.
    template <typename TWorker>
    bool PlanEachIndex(const TQkRange& ARange, TNvx4ABCTextReplaceItems& TextReplaceItems, TWorker AWorker) const
    {
        TextReplaceItems.clear();
        if (!Basic_CheckIndex(ARange))
            return false;
        for (int32_t i = ARange.StartIndex; i <= ARange.GetEndIndex(); ++i) {
            TrecNvx4ABCTextReplaceItem item;
            if (AWorker(i, item))
                ABCTextReplaceItems_Add(TextReplaceItems, item);
        }
        return !TextReplaceItems.empty();
    }
    // Each worker rewrites one token of one note (or of any basic symbol's
    // control options) and answers one item; it refuses a symbol of another
    // kind and an edit that would leave the text as it is. The range
    // variants ask the worker at every index of a valid range, skip the
    // symbols it refuses and answer true when any item results.
    bool CanChangeNote_Pitch(int32_t ANote, const TrecNvx4Pitch& NewPitch, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Refused for an empty array.
    bool CanChangeNote_Pitches(int32_t ANote, const TNvx4PitchArray& NewPitches,
                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Rests are left as they are.
    bool CanChangeNote_Pitch_Range(const TQkRange& ABasicIndexRange, const TrecNvx4Pitch& NewPitch,
                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // On a non-empty selection, which collapses to its tail.
    bool CanChangeNote_Pitch_Selection(const TrecNvx4Pitch& NewPitch, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                       TrecNvx4Selection& NewSelection) const;
    // The main pitch with NewValue; refused for chords, rests and drum notes.
    bool CanChangeNote_SetAccidental(int32_t ANote, TNvx4Accidental NewValue,
                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeNote_SetAccidental_Range(const TQkRange& ABasicIndexRange, TNvx4Accidental NewValue,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The selection, else the caret's symbol; refused while something is highlighted.
    bool CanChangeNote_SetAccidental_CaretOrSelection(TNvx4Accidental NewValue,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every note gets the accidental that follows the first plain note's
    // (a note without accidental when there is none).
    bool CanChangeNote_ToggleAccidental_CaretOrSelection(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every main, chord and grace pitch an octave lower (bDecrease) or
    // higher, the grace and pitch tokens rewritten together; refused for
    // rests and drum notes and when any pitch would leave the range.
    bool CanChangeNote_Octave(int32_t ABasicIndex, bool bDecrease, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // At the caret's symbol with an empty selection / on a non-empty selection.
    bool CanChangeNote_Octave_Caret(bool bDecrease, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeNote_Octave_Selection(bool bDecrease, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeNote_SetDuration(int32_t ANote, TNvx4Duration NewDuration,
                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // At the caret's symbol: nothing selected or highlighted.
    bool CanChangeNote_SetDuration_Caret(TNvx4Duration NewDuration, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeNote_SetDuration_Range(const TQkRange& ABasicIndexRange, TNvx4Duration NewDuration,
                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The selection, else the caret's symbol; nothing highlighted.
    bool CanChangeNote_SetDuration_CaretOrSelection(TNvx4Duration NewDuration,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The caret's note (empty selection) one step along Duration_ToggleUnderline.
    bool CanChangeNote_ToggleUnderline_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Every note gets the duration of ACount underlines (Duration_FromUnderlineCount).
    bool CanSetUnderline_Range(const TQkRange& ABasicIndexRange, int32_t ACount,
                               TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The selection, else the caret's symbol; the selection collapses to its caret.
    bool CanSetUnderline_CaretOrSelection(int32_t ACount, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                          TrecNvx4Selection& NewSelection) const;
    // The range's common duration (a quarter's when they differ) one step
    // along Duration_ToggleUnderline_Plain, written to every note up to the
    // first index without a symbol.
    bool CanToggleUnderline_Range(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // On a non-empty selection, which stays.
    bool CanToggleUnderline_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // With nothing selected: a note without articulation gets BoYin, one
    // with one articulation the next of the cycle (Articulation_Toggle) or
    // none at its end; refused with two or more.
    bool CanChangeNote_ToggleArticulation(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeNote_ToggleArticulation_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The last grace pitch removed when it sounds as APitch, else APitch
    // appended (at most NotePitchesMaxCount).
    bool CanChangeNote_AddOrRemoveGracePitch(int32_t ABasicIndex, const TrecNvx4Pitch& APitch,
                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // At the caret's symbol: nothing selected or highlighted.
    bool CanChangeNote_AddOrRemoveGracePitch_Caret(const TrecNvx4Pitch& APitch,
                                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // APitch appended to the chord when it lacks it or the document lets a
    // chord hold a pitch twice, else removed (never the only pitch); refused
    // for drum pitches and drum notes.
    bool CanChangeNote_AddOrRemoveChordPitch(int32_t ABasicIndex, const TrecNvx4Pitch& APitch,
                                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // At the caret's symbol with an empty selection.
    bool CanChangeNote_AddOrRemoveChordPitch_Caret(const TrecNvx4Pitch& APitch,
                                                   TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The grace token written from APitches; an empty array removes it.
    bool CanSetPitchesOfLeftGrace(int32_t ABasicIndex, const TNvx4PitchArray& APitches,
                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The pitch token becomes the drum pitch of DrumChar in that font.
    bool CanChangeNoteToDrum(int32_t ANote, const QString& DrumChar, bool bUseCoreFont,
                             TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // A drum note's first character one code down (bPrevChar, not below 0)
    // or up (not above U+FFFF), same font.
    bool CanAdjustDrumChar(int32_t ABasicIndex, bool bPrevChar, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Any basic symbol's control-options token written from NewValue (removed when all default).
    bool CanChangeControlOptions(int32_t ABasicIndex, const TrecNvx4SymbolControlOptions& NewValue,
                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The symbol's control options with AHideLevel.
    bool CanChangeHideLevel(int32_t ABasicIndex, TNvx4SymbolHideLevel AHideLevel,
                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangeHideLevel_Range(const TQkRange& ABasicIndexRange, TNvx4SymbolHideLevel AHideLevel,
                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every symbol of the range shown again, and every attached branch hung
    // on it that stands on its line (vertical offset within 0.1 of 0)
    // deleted; true when either made items.
    bool CanRestoreStyleAndColor_FromRange(const TQkRange& ABasicIndexRange,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The range (on one line) hidden wholly and carried by a temporary voice
    // hung on its first note, standing on the line (offset 0), in the forced
    // sub style (with bForceUseSubStyle) and Color (the ink with bAutoColor):
    // what CanRestoreStyleAndColor_FromRange takes away again. Refused
    // without a note or across lines.
    bool CanSetStyleAndColor_FromRange(const TQkRange& ABasicIndexRange, bool bForceUseSubStyle,
                                       TNvx4NoteSubStyle SubStyleToForceUse, bool bAutoColor, TGPColor Color,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // On a non-empty selection, which collapses to its tail.
    bool CanRestoreStyleAndColor_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                               TrecNvx4Selection& NewSelection) const;

    // ---- Lyric planners (LyricPlanners.cpp) ----
    // A verse added (setAdd, anchored by NewValue's location), changed or
    // removed; dispatches to the three below.
    bool CanEditLyricVerse(TNvx4SymbolEditType AEditType, int32_t from, int32_t ALyricVerseBufferIndex,
                           const TrecNvx4LyricVerseInfo& NewValue, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The verse made from the info appended to the lyrics section; From and
    // bUseBarlineCountToSkip change nothing (the info's location anchors it).
    bool CanAddLyricsVerse(int32_t From, const TrecNvx4LyricVerseInfo& ALyricVerseInfo, bool bUseBarlineCountToSkip,
                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The verse's whole text replaced by one of NewValue's settings and text.
    bool CanEditLyricVerse_Change(int32_t ALyricVerseBufferIndex, const TrecNvx4LyricVerseInfo& NewValue,
                                  TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The verse's line deleted (with its line break when it has the line to itself).
    bool CanDeleteLyricsVerse(int32_t ALyricVerseBufferIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The same with an empty selection, a new verse starting where
    // Lyric_GetBasicIndexForAddNewVerse says; at the highlight, a new verse
    // on the highlighted note, a change or removal with a lyric highlighted.
    bool CanEditLyricVerse_Caret(TNvx4SymbolEditType AEditType, int32_t ALyricVerseBufferIndex,
                                 const TrecNvx4LyricVerseInfo& NewValue, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanEditLyricVerse_Highlight(TNvx4SymbolEditType AEditType, int32_t ALyricVerseBufferIndex,
                                     const TrecNvx4LyricVerseInfo& NewValue,
                                     TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The syllable's text replaced (of the highlighted lyric, which stays highlighted).
    bool CanChangePureLyric(int32_t ALyric, const TrecNvx4SymbolPureLyricData& NewValue,
                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanChangePureLyric_Highlight(const TrecNvx4SymbolPureLyricData& NewValue,
                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    // The syllable joined to the one before it in its verse, melisma
    // underlines by the duration of the earlier one's note; the highlight
    // then names the joined syllable.
    bool Lyrics_CanMergeLyric(int32_t ALyric, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool Lyrics_CanMergeLyric_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                        TrecNvx4Highlight& NewHighlight) const;
    // One syllable deleted; the verse's syllable on a note deleted.
    bool CanDeleteLyric_FromLyric(int32_t ALyric, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanDeleteLyric_FromNote(int32_t VerseIndex, int32_t ANote, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The verse's part in deleting the basic symbol at DeletePos: its
    // syllable there deleted and the others kept on their notes (the whole
    // line for a verse of one syllable).
    bool Lyrics_CanDeleteLyric(int32_t VerseIndex, int32_t DeletePos, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The step after a syllable rewritten (inserted after the syllable when it has none).
    bool Lyrics_CanChangeLyricRightLocation(const TrecNvx4ABCParseInfo_Lyric* APLyricParseInfo,
                                            const TrecNvx4HorzLocation& NewHorzLocation,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool Lyrics_CanChangeLyricRightLocation(int32_t ALyric, const TrecNvx4HorzLocation& NewHorzLocation,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The syllable (and the rest of its verse) moved ANoteOffset notes: the
    // verse's anchor when it is the first, else the step before it.
    bool Lyrics_CanMoveLyrics(int32_t ALyric, int32_t ANoteOffset, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The same; with bMoveAllOfAfter every later verse of the lyric's first
    // verse number moved too.
    bool Lyrics_CanMoveLyrics_All_FromLyric(int32_t ALyric, int32_t ANoteOffset, bool bMoveAllOfAfter,
                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The verse anchored at a note number (counted over the whole score),
    // or its anchor moved by notes.
    bool Lyrics_CanMoveVerse_FromNoteIndex(int32_t VerseIndex, int32_t NewNoteIndex,
                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool Lyrics_CanMoveVerse_FromNoteOffset(int32_t VerseIndex, int32_t NoteOffset,
                                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // A verse line of its own from the syllable on: a line break and a
    // prefix anchored at its note, its verse number hidden.
    bool CanBreakLyricVerse(int32_t ALyric, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanBreakLyricVerse(int32_t ALyricVerseBufferIndex, int32_t BreakPosWithinVerseBuffer,
                            TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanBreakLyricVerse_Highlight(TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    // Every verse broken at its first syllable from ABasicIndex_From to
    // ABasicIndex_Max (to the song's end for a negative one).
    bool CanBreakLyricVerse_FromBasicIndex(int32_t ABasicIndex_From, int32_t ABasicIndex_Max,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Broken at the range's start and after its end.
    bool CanBreakLyricVerse_FromBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanBreakLyricVerse_FromCaretOrSelection(TrecNvx4Selection& NewSelection,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanBreakLyricVerse_FromStartOfMeasure(int32_t AMeasureIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanBreakLyricVerseEveryMeasure_Range(const TQkRange& AMeasureRange,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanBreakLyricVerseEveryMeasure_SelectionOrCaret(TrecNvx4Selection& NewSelection,
                                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The steps from the syllable on re-derived from the notes that take lyrics.
    bool CanReformatLyricsVerseFromPos(int32_t fromLyric, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanReformatLyricsVerseFromPos_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The broken lines of each verse number (starting in the range) joined
    // into one; of one verse number over a basic range.
    bool CanMergeAllVerses(TNvx4ABCTextReplaceItems& TextReplaceItems, const TQkRange& VerseStartBasicIndexRange) const;
    bool CanMergeAllVerses_Range(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                 const TQkRange& VerseStartBasicIndexRange) const;
    bool CanMergeAllVersesWithSameVerseNumber(int32_t VerseNumber, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                              const TQkRange& BasicIndexRange) const;
    // The verse's prefix rewritten.
    bool LyricVerse_CanChangeVersePrefix(int32_t ALyricVerseBufferIndex, const TrecNvx4LyricVersePrefix& NewValue,
                                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Every verse anchor written as barline and note (else as a basic index).
    bool LyricVersePrefix_NormalizeHorzLocation(bool bBarlineAndNote, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every verse from the symbol after the range on moved by the notes the
    // range loses becoming grace notes or one chord.
    bool ProcessLyric_WhenConvertRangeToGraceOrChord(const TQkRange& BasicRange, bool bForChord,
                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The lyric items that keep verses on their notes, as the lyric lock
    // mode says, when NoteOffset notes come in at ABasicIndex, when the
    // symbol there goes (a note: NoteOffset -1), or a range of symbols;
    // appended to TextReplaceItems (never cleared). true when any was made.
    bool Lyrics_CanKeepAligned(int32_t ABasicIndex, int32_t NoteOffset, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool Lyrics_CanKeepAligned_DeleteAt(int32_t ABasicIndex, int32_t NoteOffset,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool Lyrics_CanKeepAligned_DeleteRange(const TQkRange& ABasicIndexRange, int32_t NoteOffset,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Lyric vertical placement and lyric navigation (LyricVertPlanners.cpp) ----
    // Vertical locations are in lyric lines (0: the first one); verse numbers
    // from the one given up to 19 are considered.
    // The verse's syllables s..e (positions in the verse) locked at
    // NewVertLocationLocked as a verse line of their own: a line break and
    // a locked prefix before s (or the verse's own prefix locked when s is
    // its first), and after e a line break and the verse's own prefix.
    bool CanChangeLyricVerseVertLocationOfPartial(int32_t ALyricVerseBufferIndex,
                                                  const TQkRange& BreakRangeWithinVerseBuffer, float NewVertLocationLocked,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The verse's part on the line locked at Delta_VertPos (bForSet) or
    // where it stands plus Delta_VertPos; the same for a lyric's verse and line.
    bool CanAdjustLyricVerseVertPos_WithinOneLine(int32_t ALineIndex, int32_t ALyricVerseBufferIndex, float Delta_VertPos,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems, bool bForSet) const;
    bool CanAdjustLyricVerseVertPos_WithinOneLine(int32_t ALyric, float Delta_VertPos,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems, bool bForSet) const;
    // The same for every verse on the line carrying exactly that one verse number.
    bool CanAdjustAllLyricVersesVertPos_WithSameVerseNumber_WithinOneLine(int32_t ALineIndex, int32_t AVerseNumber,
                                                                          float Delta_VertPos,
                                                                          TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                          bool bForSet) const;
    // Verse numbers VerseNumber_from .. 19 on the line moved by Delta_VertPos;
    // set to VertPosForVerseNumberFrom, one line further for each number on.
    bool CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine(int32_t ALineIndex, int32_t VerseNumber_from,
                                                                       float Delta_VertPos,
                                                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto(
        int32_t ALineIndex, int32_t VerseNumber_from, float VertPosForVerseNumberFrom,
        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The automatic places of the second or third verse from a lyric of it
    // (bUseDefaultPos: 2.3 for the second; 4.6 for the third under a
    // syllable below line 1.5, else 3.3); refused for any other verse.
    bool CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_FromLyric(
        int32_t ALyric, float VertPosForVerseNumberFrom, bool bUseDefaultPos,
        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAdjustAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight(
        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The lyric's verse number and all higher ones on its line moved by Delta_VertPos.
    bool CanMoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_FromLyric(
        int32_t ALyric, float Delta_VertPos, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanMoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(
        float Delta_VertPos, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The syllable reached from the highlighted one, highlighted.
    bool CanSelectLyricToEdit_Highlight(TNvx4MoveDirection ADirection, TrecNvx4Highlight& NewHighlight) const;
    // The syllable reached inside the verse (left, right, line and verse
    // ends), or on the page for up and down.
    bool _SelectLyricToEdit2(int32_t From, TNvx4MoveDirection ADirection, int32_t& NewHighlightPos) const;
    // The syllable reached on the page: left or right on the same row,
    // up or down the nearest row within 10 mm to the side.
    bool _SelectLyricToEdit(int32_t From, TNvx4MoveDirection ADirection, int32_t& NewHighlightPos) const;

    // ---- Deleting symbols, lines and returns (DeletePlanners.cpp) ----
    // Deletes one basic symbol with the other marks of its arcs; the
    // document's last symbol is kept when it is a return.
    bool CanDeleteBasicSymbol(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The symbol left of the caret (Backspace) or right of it (Delete); empty selection.
    bool CanDeleteBasicSymbol_Caret(bool bForBackspace, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                    TrecNvx4Selection& NewSelection) const;
    // The range's text with the other marks of arcs leaving it; true.
    bool CanDeleteBasicSymbol_Range(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The selected symbols (nothing highlighted); the caret at the selection's head.
    bool CanDeleteBasicSymbol_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // The own text of each listed symbol; nothing planned (and the flag set)
    // when one carries attachments.
    bool CanDeleteBasicSymbolArray(const std::vector<int32_t>& ABasicSymbolArray,
                                   TNvx4ABCTextReplaceItems& TextReplaceItems,
                                   bool& bHasAttachmentsAttachToBasicSymbol) const;
    // The same for barlines; true when an item results.
    bool CanDeleteBarlines(const std::vector<int32_t>& ABasicSymbolArray, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The lines' symbols, the document's last symbol kept.
    bool DeleteLines_Range(const TQkRange& ALineRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool DeleteLines_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // Every return of the range, counted; nothing planned (and the flag set)
    // when one carries attachments.
    bool CanDeleteReturns_FromBasicIndexRange(const TQkRange& ABasicIndexRange,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems,
                                              bool& bHasAttachmentsAttachToReturn,
                                              int32_t& ReturnsCountToDelete) const;
    // The returns of the lines (the last one with bDeleteLastReturn), and
    // the basic range the lines cover once they are gone.
    bool CanDeleteReturns_FromLineRange(const TQkRange& ALineRange, bool bDeleteLastReturn,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems,
                                        bool& bHasAttachmentsAttachToReturn, int32_t& ReturnsCountToDelete,
                                        TQkRange& NewBasicIndexRangeOfLineRange) const;
    // The return that closes the line.
    bool CanDeleteReturn_FromLineIndex(int32_t ALineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanDeleteReturn_FromCaretLine(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // " $ " (" $(True) " with bJustifyHorz) before each ascending insert position.
    bool CanInsertReturns(const std::vector<int32_t>& InsertPosArray, bool bJustifyHorz,
                          TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // A return after every MeasureCountPerParagraph-th measure of the range and after its last.
    bool CanInsertReturnsToFitMeasureCount_FromBasicIndexRange(const TQkRange& ABasicIndexRange,
                                                               int32_t MeasureCountPerParagraph,
                                                               TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                               int32_t& ReturnsCountToInsert) const;
    // " | " before each ascending insert position.
    bool CanInsertBarlines(const std::vector<int32_t>& InsertPosArray, TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Rest measures, sections, meters and parts (DeletePlanners.cpp) ----
    // MeasureCountToInsert measures of rests (quarters or eighths by the
    // meter's denominator, else refused) before the symbol, with the barlines
    // between them and those the neighbours need.
    bool CanInsertRestMeasures_FromBasicIndex(int32_t BasicIndexToInsert, int32_t MeasureCountToInsert,
                                              const TrecNvx4Meter& MeterToInsert, bool bHideNote, bool bHideBarline,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The same at the line's start or before its last symbol, in the meter there.
    bool CanInsertRestMeasures_FromLineIndex(int32_t LineIndexToInsert, int32_t MeasureCountToInsert,
                                             bool bInsertToLineStart, bool bHideNote, bool bHideBarline,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanInsertHidedRestMeasures_FromCaret(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanInsertHidedRestMeasures_ToLineEnd_Caret(int32_t MeasureCountToInsert,
                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Hidden rest measures up to the measure count of the previous non-empty line of the page.
    bool CanInsertHidedRestMeasures_LetSameMeasureCountWithLastLine(int32_t LineIndexToInsert, bool bInsertToLineStart,
                                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanInsertRestMeasuresToFitMeasureCount_FromLineIndex(int32_t ALineIndex, int32_t MeasureCountPerLine,
                                                              TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                              int32_t& RestMeasuresCountToInsert) const;
    // The section emptied to its name line ("LinePos" kept in .Title, " $" in .Voice).
    bool CanClearSection(TNvx4ABCSectionType Section, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanClearSection_Attachments(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanClearSection_Lyric(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanClearSection_Page(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Every section but the options and fonts, for a template.
    bool CanClearSections_ForMakeTemplate(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Pairs of 2/4 measures joined by deleting their middle barlines.
    bool ChangeMeter_24To44_FromMeasureRange(const TQkRange& AMeasureRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool ChangeMeter_24To44_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // Measures longer than two quarters split by a barline after two quarters.
    bool ChangeMeter_44To24_FromMeasureRange(const TQkRange& AMeasureRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool ChangeMeter_44To24_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // The runs of lines to delete when the listed parts are extracted away
    // (and empty lines with bDeleteEmptyLine); empty for an invalid range.
    std::vector<TQkRange> ExtractParts_GetLineRangeArrayToDelete(const TQkRange& ALineRange,
                                                                 const std::vector<int32_t>& APartsArrayToDelete,
                                                                 bool bDeleteEmptyLine) const;

    // ---- Hand spacing (SpacingPlanners.cpp) ----
    // Coefficients are in digit widths; every value an action gives is at
    // least 0.01 (a locked coefficient never reaches 0, which means
    // automatic). The selection and caret variants refuse while anything is
    // highlighted.
    // The action's delta (digit widths) at the page x of the symbol (0 when
    // there is none); 0 for the actions that take no grid or step.
    float _GetDelta_ForInlineChangeAction_AWCoef(int32_t ABasicIndex, TNvx4InlineChangeAction_AWCoef AAction) const;
    // One symbol's coefficient changed by the action from the one the layout
    // used; the grid actions put the following symbol on the grid and are
    // refused for the last symbol of a line.
    bool CanChangeAWCoef(int32_t ABasicIndex, TNvx4InlineChangeAction_AWCoef AAction, float Value,
                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The range as one block whose width is the sum of its coefficients:
    // set, zoomed or changed by a delta (the grid actions at the symbol after
    // the range, refused when the range ends a line); refused for a sum under 0.01.
    bool CanChangeAWCoef_Range(const TQkRange& ABasicIndexRange, TNvx4InlineChangeAction_AWCoef AAction, float Value,
                               TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeAWCoef_Range_Delta(const TQkRange& ABasicIndexRange, float Value,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeAWCoef_Range_SetValue(const TQkRange& ABasicIndexRange, float Value,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeAWCoef_Range_Zoom(const TQkRange& ABasicIndexRange, float ZoomFactor,
                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The line without its return, and without a closing barline; invalid for an empty line.
    TQkRange _ChangeAWCoef_GetBasicIndexRangeFromLine(int32_t ALineIndex) const;
    bool CanChangeAWCoef_Line(int32_t ALineIndex, TNvx4InlineChangeAction_AWCoef AAction, float Value,
                              TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every symbol of the range not locked (every one with
    // bIgnoreLockedAWCoef) locked at its coefficient times Factor.
    bool Layout_AdjustAW(const TQkRange& BasicIndexRange, float Factor, bool bIgnoreLockedAWCoef,
                         TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The line's movable widths stretched so that it ends at the layout's
    // right edge; refused for an empty line, a line of a justified
    // paragraph, and a line with nothing left to stretch.
    bool CanAdjustAllSymbolPosAtLineToJustifyLine_Line(int32_t LineIndex, bool bIgnoreLockedAWCoef,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAdjustAllSymbolPosAtLineToJustifyLine_Caret(bool bIgnoreLockedAWCoef,
                                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The gap before the last measure's last symbol takes the line's
    // remaining gap; the last measure must hold more than one symbol.
    bool CanAdjustLastSymbolPosAtLineToJustifyLine(int32_t LineIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanAdjustLastSymbolPosAtLineToJustifyLine_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The measures on one line made Delta mm wider by scaling their movable
    // widths; refused when nothing is movable or the factor leaves 0.1 .. 10.
    bool CanAdjustMeasureWidth_Range(const TQkRange& MeasureRange, float Delta, bool bIgnoreLockedAWCoef,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAdjustMeasureWidth_Selection(float Delta, bool bIgnoreLockedAWCoef,
                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The measures on one line scaled to NewWidth mm in all (the width a
    // measure is measured by, its gaps and the one leading into it).
    bool _CanSetMeasureWidth_Range(const TQkRange& MeasureRange, float NewWidth, bool bIgnoreLockedAWCoef,
                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every measure of the line as wide as the others, the line as wide as
    // before (its widths locked); refused for an empty line or one of one measure.
    bool CanScatterBarlines_KeepWidth_Line(int32_t LineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanScatterBarlines_KeepWidth_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                    TrecNvx4Selection& NewSelection) const;
    // Each selected line stretched to the right edge as the caret-line justify does.
    bool CanJustifySelectedLines_AdjustAllSymbol(bool bIgnoreLockedAWCoef, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                 TrecNvx4Selection& NewSelection) const;
    // The caret symbol's width stepped so that the next symbol stands on the
    // next grid line (the previous one with bDecrease); with bKeepWidth the
    // next symbol gives the step back, so the rest of the line stays.
    // Nothing selected or highlighted; not in a justified paragraph.
    bool CanAdjustAWCoefToGrid_Caret(bool bDecrease, bool bKeepWidth, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The caret measure made so wide that its closing barline stands on the
    // next grid line (the previous one with bDecrease); with bKeepWidth the
    // next measure of the line gives the step back.
    bool CanAdjustMeasureWidthToGrid_Caret(bool bDecrease, bool bIgnoreLockedAWCoef, bool bKeepWidth,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The indent of the selection's paragraphs (the caret's without a
    // selection) one grid step larger, or smaller down to none.
    bool CanAdjustParagraphIndent_Grid(bool bDecrease, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                       TrecNvx4Selection& NewSelection) const;
    // The indent of the same paragraphs set to NewValue mm (not negative);
    // refused when none changes.
    bool CanSetParagraphIndent_Selection(float NewValue, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                         TrecNvx4Selection& NewSelection) const;
    // Each of those paragraphs' indent made ANewIndent of its own; nothing
    // highlighted, and refused when none changes.
    bool ChangeIndentOfCaretOrSelection(const std::function<float(float)>& ANewIndent,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems,
                                        TrecNvx4Selection& NewSelection) const;
    bool _PlanEachSelectedLine(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection,
                               const std::function<bool(int32_t, TNvx4ABCTextReplaceItems&)>& APlanLine) const;
    // The measures widened by the line's remaining gap.
    bool CanAdjustMeasuresWidthToJustifyLine_Range(const TQkRange& MeasureRange, bool bIgnoreLockedAWCoef,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanAdjustMeasuresWidthToJustifyLine_Selection(bool bIgnoreLockedAWCoef,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                       TrecNvx4Selection& NewSelection) const;
    // Each line Delta digit widths wider, up to the first line of a justified paragraph.
    bool CanAdjustLineWidth_Range_Delta(const TQkRange& LineIndexRange, float Delta,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The caret's line; selection empty, nothing highlighted.
    bool CanAdjustLineWidth_Caret(float Delta, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Locked at the coefficient the layout used.
    bool CanLockAWCoef(int32_t ABasicIndex, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // true for any valid range, also when nothing changes.
    bool CanLockAWCoef_Range(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The line without its return and its last symbol; refused for an empty line.
    bool CanLockAWCoef_Line(int32_t LineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanLockAWCoef_LineRange(const TQkRange& ALineIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanLockAWCoef_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // The selected symbols; the selection must not be empty.
    bool CanLockAWCoef_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // Every symbol of the line (return included) locked so that it ends on
    // the grid line nearest to its end, the next one taking up the
    // difference; refused for a line of a justified paragraph.
    bool CanLockAWCoefToGrid_Line(int32_t LineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    void _LockLineToGrid(int32_t LineIndex, float AStep, TNvx4ABCTextReplaceItems& AItems) const;
    bool CanLockAWCoefToGrid_CaretLine(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Refused when a selected line lies in a justified paragraph.
    bool CanLockAWCoefToGrid_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                           TrecNvx4Selection& NewSelection) const;
    // Back to automatic (with bUnlockRightlineSpacing the right-line spacing too).
    bool CanUnlockAWCoef(int32_t ABasicIndex, bool bUnlockRightlineSpacing,
                         TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // true for any valid range, also when nothing changes.
    bool CanUnlockAWCoef_Range(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // From the first line's start to the last line's end, returns included.
    bool CanUnlockAWCoef_LineRange(const TQkRange& ALineIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanUnlockAWCoef_CaretLine(TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanUnlockAWCoef_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                       TrecNvx4Selection& NewSelection) const;
    bool CanUnlockAWCoef_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    // The indents of the lines' paragraphs removed and the lines unlocked;
    // true when either made items.
    bool CanUnlockAWCoefAndRemoveIndent_LineRange(const TQkRange& ALineIndexRange,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanUnlockAWCoefAndRemoveIndent_SelectedLines(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection& NewSelection) const;
    // Every barline of the range locked under 0.1 (so that it overlaps its
    // neighbour) unlocked; true when any was.
    bool Layout_UnlockBarlineAW_WhenOverlap_Range(const TQkRange& ABasicIndexRange,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The selection's range, or the whole document without a selection.
    bool Layout_UnlockBarlineAW_WhenOverlap_CaretOrSelection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                             TrecNvx4Selection& NewSelection) const;
    // The gap before a note's right dot changed by the action (at least
    // 0.5); with bKeepWidth the note's width stays and the dot moves within
    // it. In a justified line the other symbols are locked where they are.
    bool CanAdjustRightDotSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, int32_t ABasicIndex, float NewSpacing,
                                      bool bKeepWidth, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // At the caret's note; refused in a justified paragraph.
    bool CanAdjustRightDotSpacingCoef_Caret(TNvx4InlineChangeAction_AWCoef AAction, float NewValue, bool bKeepWidth,
                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The gap before extension dash ARightlineIndex (at least 1.0), or past
    // the last dash the gap after it (not with bKeepWidth).
    bool CanAdjustRightlineSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, int32_t ABasicIndex,
                                       int32_t ARightlineIndex, float NewSpacing, bool bKeepWidth,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // At the caret's note; without bKeepWidth refused in a justified paragraph.
    bool CanAdjustRightlineSpacingCoef_Caret(TNvx4InlineChangeAction_AWCoef AAction, int32_t ARightlineIndex,
                                             float NewValue, bool bKeepWidth,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- Paragraph options (ParagraphPlanners.cpp) ----
    // Refused for an invalid or empty range, true for any valid one. The
    // return closing each paragraph is written anew with NewValue; a last
    // paragraph without a return gets one after its last symbol.
    bool CanChangeParagraphOptions_Range(const TQkRange& AParagraphIndexRange,
                                         const TrecNvx4SymbolReturnPrivateOptions& NewValue,
                                         TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The selection's paragraphs (the caret's without a selection).
    bool CanChangeParagraphOptions_Selection(const TrecNvx4SymbolReturnPrivateOptions& NewValue,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems,
                                             TrecNvx4Selection& NewSelection) const;
    // Each paragraph's own options with one field replaced.
    bool CanChangeParagraphOptions_JustifyHorz_Range(const TQkRange& AParagraphIndexRange, bool NewValue,
                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeParagraphOptions_JustifyHorz_Selection(bool NewValue, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                         TrecNvx4Selection& NewSelection) const;
    bool System_CanChangeParagraphOptions_Indent_Range(const TQkRange& AParagraphIndexRange, float NewValue,
                                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanChangeParagraphOptions_GapCoef_Range(const TQkRange& AParagraphIndexRange, float NewValue,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The gap coefficient after the caret's paragraph one step (0.05)
    // smaller (bDecrease) or larger, held to -10..10; refused with a
    // selection or a highlight, or when it stays as it is.
    bool CanAdjustParagraphGap_Caret(bool bDecrease, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanRemoveParagraphIndent_Range(const TQkRange& AParagraphIndexRange,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanRemoveParagraphIndent_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                            TrecNvx4Selection& NewSelection) const;

    // ---- In-line multi-part passages (MultiPartPlanners.cpp) ----
    // Whether the part lines (first part first) make an in-line multi-part
    // passage: from one part to several (the first part starts alone) or,
    // with bMultiPartsToSinglePart, from several to one (the first part goes
    // on alone). On true: the first part's stretch the others lack, for each
    // other part where its copy goes and the range to hide once pasted, and
    // the symbol that carries the bracket at the switch (-1 when none).
    // Plans no items.
    bool LineMiddleMultiParts_Check(const std::vector<int32_t>& PartLineArray, bool bMultiPartsToSinglePart,
                                    TQkRange& BasicIndexRange_NeedCopyOfFistPart,
                                    std::vector<TQkRange>& BasicIndexRangeArray_NeedHideOfOtherPart,
                                    std::vector<int32_t>& PastePosArray_OtherPart, int32_t& BraceAttachTo) const;
    // Every range hidden wholly; true when at least one gave items.
    bool LineMiddleMultiParts_CanHideRangeArray(const std::vector<TQkRange>& ABasicIndexRangeArray,
                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The range, as a copy would take it, pasted at InsertPos; no clipboard
    // slot is read or written, so what the user copied stays.
    bool _CopyBasicIndexRangeToPos(const TQkRange& ABasicIndexRange, int32_t InsertPos, bool bPasteLyrics,
                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // A square bracket over the lines at the switch symbol AttachTo, opening
    // towards the several parts.
    bool LineMiddleMultiParts_CanAddMiddleBrace(int32_t AttachTo, const TQkRange& NonEmptyLineRange,
                                                bool bMultiPartsToSinglePart,
                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The measure's line joined to the non-empty line before it up to the
    // measure's end, its spacing unlocked and then zoomed to the line width;
    // refused when that takes a factor outside 0.45 .. 3.0.
    bool Layout_CanMakeInto_NewMethod(int32_t AMeasureIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every line of the paragraph joined into its first the same way.
    bool Layout_CanMakeParagraphIntoOneLine(int32_t AParagraphIndex, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The lines AFirstLine up to the measure's line joined, up to the measure's end.
    bool _CanJoinLinesToMeasureEnd(int32_t AFirstLine, int32_t AMeasureIndex,
                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The line's last measure moved to the start of the next non-empty line:
    // a wrapped line by stretching the measures before it past the edge, a
    // line ended by a return by moving the return (bMovedReturn), the marks
    // following their symbols; refused for a line of fewer than two
    // measures or without a line after it.
    bool Layout_CanMakeOut_NewMethod(int32_t ALineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                     bool& bMovedReturn) const;
    // The next non-empty line's first measure taken into the line: across a
    // return by moving the return after it (bMovedReturn), within a wrapped
    // paragraph by the join above.
    bool Layout_CanPullMeasureIn(int32_t ALineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                 bool& bMovedReturn) const;
    // The marks located by basic index on a symbol of ABasicRange moved
    // AShift symbols back (they will stand before the symbols that were before them).
    void AppendReanchoredMarks(const TQkRange& ABasicRange, int32_t AShift,
                               TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // A paragraph of exactly two lines made one.
    bool Layout_CanMakeIntoParagraphToSingleLine(int32_t AParagraphIndex,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every paragraph of the range that can be made one line; true when one could.
    bool Layout_CanMakeIntoParagraphToSingleLine_FromParagraphRange(const TQkRange& AParagraphRange,
                                                                    TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- The lines of a part group laid out as one system (SystemAlignPlanners.cpp) ----
    // The lines (AlignLines_GetLinesFromLineRange) locked so that the symbols
    // at the same beat of corresponding measures stand at one page x, each
    // gap as wide as the widest line needs it. The lines must have equal
    // measure counts and measure durations (the align check), else refused.
    bool AlignLines_CanAlignBeats_FromLineRange(const TQkRange& ALineRange,
                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // A system brace of AStyle (square by default) at the start of the
    // non-empty lines of the range (hidden with bHide); the first
    // APartCount_ForExtraLine of them stand under its extra line instead of
    // its bracket (none for the plain curly brace); refused for fewer than
    // two lines or no line left for the bracket.
    bool System_CanAddSystemBrace_FromLineRange(const TQkRange& ALineRange, bool bHide,
                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                TNvx4AttachBraceStyle AStyle = absZhiKuoHao,
                                                int32_t APartCount_ForExtraLine = 0) const;
    // Part name k of APartNames before the first symbol of the k-th
    // non-empty line of the range, as far as there are names; the part
    // names already on those symbols are deleted first.
    bool System_CanAddPartNames_FromLineRange(const TQkRange& ALineRange, const QStringList& APartNames,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Every part name on a symbol of the lines deleted.
    bool System_CanDeletePartNames_FromLineRange(const TQkRange& ALineRange,
                                                 TNvx4ABCTextReplaceItems& TextReplaceItems) const;

    // ---- The internal clipboards (ClipboardPlanners.cpp) ----
    // The copy planners are the only planners that write: a slot of the
    // session (InternalStatus); they plan no text change. A cut copies, then
    // plans the deletion; its slot stays filled when the deletion refuses.
    // Paste planners read the slot and plan the text.

    // The run ABasicIndexRange as slot 0 holds it: its voice text without
    // the marks of arcs reaching outside it, its .Attachments items
    // anchored as offsets from its start, its whole verses. Empty for a bad
    // range.
    TrecNvx4ClipBoardData_StandardMode _ExtractClipBoardDataFromBasicIndexRange(const TQkRange& ABasicIndexRange) const;
    // Slot 0 := the selected run; refused for an empty selection (the slot
    // unchanged). NewSelection is the empty selection at the caret.
    bool ClipBoard_StandardMode_CanCopy(TrecNvx4Selection& NewSelection);
    bool ClipBoard_StandardMode_CanCut(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection);
    // Slot 0 pasted at the caret (refused with a selection); the caret moves
    // past the pasted symbols.
    bool ClipBoard_StandardMode_CanPaste(bool bPasteLyrics, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                         TrecNvx4Selection& NewSelection) const;
    // Slot 0 pasted before PastePos_BasicIndex: the voice text, its marks
    // anchored there, the marks and lyrics behind moved on, its verses with
    // bPasteLyrics.
    bool ClipBoard_StandardMode_CanPaste_FromBasicIndex(int32_t PastePos_BasicIndex, bool bPasteLyrics,
                                                        TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        int32_t& BasicSymbolCount) const;
    // The same for a run taken out of the text (ClipBoardData), whatever
    // the slot holds; refused for an empty run.
    bool _CanPasteClipBoardData_FromBasicIndex(const TrecNvx4ClipBoardData_StandardMode& ClipBoardData,
                                               int32_t PastePos_BasicIndex, bool bPasteLyrics,
                                               TNvx4ABCTextReplaceItems& TextReplaceItems,
                                               int32_t& BasicSymbolCount) const;
    // Slot 0 := the voice of an attached branch (with its symbol and note
    // counts), for pasting into the main voice; the highlighted one, the
    // highlight cleared.
    bool CopyAttachBranchToInternalClipboard(int32_t AAttachBranch);
    bool CopyAttachBranchToInternalClipboard_Highlight(TrecNvx4Highlight& NewHighlight);
    // Slot 1 := the highlighted .Attachments item's line; the cut also
    // empties the line. The highlight is cleared.
    bool ClipBoard_ExtendMode_CanCopy(TrecNvx4Highlight& NewHighlight);
    bool ClipBoard_ExtendMode_CanCut(TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight);
    // Slot 1's item appended, hung on the highlighted symbol (or the one the
    // highlighted mark hangs on), the new item highlighted.
    bool ClipBoard_ExtendMode_CanPaste(TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight) const;
    // Slot 2 := the highlighted page symbol's line; the cut also empties it.
    bool ClipBoard_PageMode_CanCopy(TrecNvx4Highlight& NewHighlight);
    bool ClipBoard_PageMode_CanCut(TrecNvx4ABCTextReplaceItem& TextReplaceItem, TrecNvx4Highlight& NewHighlight);
    // Slot 3 := every .Attachments item hung on the basic symbol (true when
    // there is one); the cut deletes them; the paste hangs the slot's items
    // there (arcs on notes only, branches on notes and barlines).
    bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(int32_t ABasicIndex);
    bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut(int32_t ABasicIndex,
                                                                    TNvx4ABCTextReplaceItems& TextReplaceItems);
    bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste(int32_t ABasicIndex,
                                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The same at the highlighted basic symbol, with an empty selection;
    // NewHighlight keeps the highlight.
    bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(TrecNvx4Highlight& NewHighlight);
    bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                                              TrecNvx4Highlight& NewHighlight);
    bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(
        TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Highlight& NewHighlight) const;

    // ---- Transposition, grace conversion and duration groups (TransposePlanners.cpp) ----
    // The note's pitches moved Offset scale steps (semitones with
    // bSemitone); a drum note with bAllowDrumChar steps its character. A
    // chord with a pitch that would leave the range is refused.
    bool CanTranspose(int32_t ANote, int32_t Offset, bool bSemitone, bool bAllowDrumChar,
                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The note's MIDI notes moved AOffset semitones, spelled again in its
    // key (black keys as sharps), with its grace notes when bProcessGrace.
    bool CanChangeNote_Transpose(int32_t ANote, int32_t AOffset, bool bProcessGrace,
                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanTranspose_Semitone(int32_t ANote, int32_t AOffset, bool bProcessGrace,
                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
    {
        return CanChangeNote_Transpose(ANote, AOffset, bProcessGrace, TextReplaceItem);
    }
    // Every note of the range that can move (a drum character only when the
    // range is one symbol); true when an item results.
    bool CanTranspose_Range(const TQkRange& ABasicIndexRange, int32_t Offset, bool bSemitone,
                            TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanTranspose_CaretOrSelection(int32_t Offset, bool bSemitone, bool bAllDocWhenNoSelection,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    bool CanTranspose_Semitone_Range(const TQkRange& ABasicIndexRange, int32_t Offset, bool bProcessGrace,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Grace notes always go along.
    bool CanTranspose_Semitone_Selection(int32_t Offset, bool bAllDocWhenNoSelection,
                                         TNvx4ABCTextReplaceItems& TextReplaceItems,
                                         TrecNvx4Selection& NewSelection) const;
    // The note's pitches and grace pitches, copied from staff notation as
    // if in C, re-spelled for the key of SharpCount sharps (negative: flats)
    // as fixed or movable do; refused for a rest, a drum note or no change.
    bool CanStaffToJP(int32_t ANote, int32_t SharpCount, bool bConvertToShouDiao,
                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanStaffToJP_Range(const TQkRange& ABasicIndexRange, int32_t SharpCount, bool bConvertToShouDiao,
                            TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // One entry per basic index: a note's MIDI notes for digits 1 to 7,
    // empty otherwise; empty for an invalid range.
    std::vector<TNvx4MidiNoteArray> ForTranspose_GetMidiNotesArray_Range(const TQkRange& ABasicIndexRange) const;
    std::vector<TNvx4MidiNoteArray> ForTranspose_GetMidiNotesArray_Selection(bool bAllDocWhenNoSelection) const;
    // The positions where both hold one note that did not move by CorrectTranspose.
    static std::vector<int32_t> ForTranspose_CompareMidiNotesArray(const std::vector<TNvx4MidiNoteArray>& MidiNotesArrayOld,
                                                                   const std::vector<TNvx4MidiNoteArray>& MidiNotesArrayNew,
                                                                   int32_t CorrectTranspose);
    // A natural sign on each such note (StartBasicIndex + position).
    bool ForTranspose_ModifyAccidental(const std::vector<TNvx4MidiNoteArray>& MidiNotesArrayOld,
                                       const std::vector<TNvx4MidiNoteArray>& MidiNotesArrayNew,
                                       int32_t CorrectTranspose, int32_t StartBasicIndex,
                                       TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Up to 8 single notes of one duration become grace notes of the note
    // after them; an empty range removes the grace notes of its note.
    bool CanConvertRangeToGrace(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanConvertRangeToGrace_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                          TrecNvx4Selection& NewSelection) const;
    // An attached right-grace text of the pitches beside the note.
    bool CanAddRightGrace(int32_t ABasicIndex, const TNvx4PitchArray& APitches,
                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // Up to 8 single notes of one duration become right grace notes of the note before them.
    bool CanConvertRangeToRightGrace(const TQkRange& ABasicIndexRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool CanConvertSelectionToRightGrace(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                         TrecNvx4Selection& NewSelection) const;
    // The range's durations rewritten as the next pattern of the duration-group
    // table, or as NewDVGroupItemForSet with bSetDVGroup; a tuplet pattern is
    // refused until tuplet marks can be planned with it.
    bool CanToggleOrSetDVGroup_Range(const TQkRange& ABasicIndexRange, bool bSetDVGroup, bool bAllNotesMustBe4th,
                                     bool bStartAtFullBeat, const TrecNvx4DVGroupItem& NewDVGroupItemForSet,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The run of notes ending left of the caret toggled; or, when due, the
    // automatic barline alone (bBarlineInsertted).
    bool CanToggleDVGroup_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection,
                                bool& bBarlineInsertted) const;
    bool CanToggleDVGroup_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection& NewSelection) const;
    bool CanSetDVGroup_CaretOrSelection(const TrecNvx4DVGroupItem& NewDVGroupItemForSet,
                                        TNvx4ABCTextReplaceItems& TextReplaceItems,
                                        TrecNvx4Selection& NewSelection) const;
    // Preview texts: the voice text as a tuplet of that number with
    // UnderlineCount underlines on every note; the notes from
    // NoteOffset_FullBeat on turned into the drum characters of sDrum. What
    // was reached when a step fails (the input when the first one fails).
    static QString ABCText_AddTupletArc_ForPreview(const QString& ABCText, int32_t UnderlineCount, int32_t TupletNumber);
    static QString ABCText_ConvertNoteToDrum_ForPreview(const QString& ABCText_Voice, int32_t NoteOffset_FullBeat,
                                                        const QString& sDrum);

    // ---- Duration-group queries (DVGroupQueries.cpp) ----
    // The selection when it is all notes (invalid otherwise), else the run
    // of notes found from the caret.
    TQkRange GetNoteRangeForDVGroup_CaretOrSelection(bool bAllNotesMustBe4th, bool bStartAtFullBeat) const;
    // The run of notes ending at From that forms a group (a pattern, else
    // the notes typed in a row); invalid when none.
    TQkRange GetNoteRangeForDVGroup_from(int32_t From, bool bAllNotesMustBe4th, bool bStartAtFullBeat) const;
    // The range's unit, durations and pitches, the table's groups of its unit
    // and note count (AllDVGroupItems) and the position there of the group it
    // forms (-1); false when the range is no run of notes or has no groups.
    bool GetDVGroupInfo_Range(const TQkRange& ABasicIndexRange, bool bAllNotesMustBe4th, bool bStartAtFullBeat,
                              TNvx4UCDV& UCDV, TNvx4DurationArray& DurationArray,
                              std::vector<TNvx4PitchArray>& PitchesArray, std::vector<int32_t>& AllDVGroupItems,
                              int32_t& DVGroupItemIndex) const;
    // The texts offered for regrouping the selected notes or the run before
    // the caret (bStartAtFullBeat only without a selection): the run's
    // pitches written once per matching pattern of the table, whose indexes
    // come back in DVGroupItems, one per text. Empty when there is no run.
    QStringList GetABCTextArrayForDVGroup_CaretOrSelection(bool bAllNotesMustBe4th, bool bStartAtFullBeat,
                                                           std::vector<int32_t>& DVGroupItems) const;

    // ---- Play data of the songs (PlayData.cpp) ----
    // The pitches and durations of the range's notes, in order; false for an
    // invalid range or one without notes.
    bool GetPitchesAndDuration_Range(const TQkRange& ABasicIndexRange, std::vector<TNvx4PitchArray>& APitchesArray,
                                     TNvx4DurationArray& ADurationArray) const;
    // The song's first note; -1 when none.
    int32_t Song_GetFirstNote(int32_t ASongIndex) const;
    // The song's title-block values changed by every change up to its first note.
    TrecNvx5MeterAndKeyAndTempo Song_GetMeterAndKeyAndTempo_ForFirstNote(int32_t ASongIndex) const;
    // The song's change event at exactly that basic index; -1 when none.
    int32_t EventArray_MeterAndKeyAndTempoChange_Find_FromExactBasicIndex(int32_t ASongIndex,
                                                                          int32_t APos_BasicIndex) const;
    // The tempo of the song's last change event at or before the position;
    // 120 when there is none.
    float EventArray_MeterAndKeyAndTempoChange_GetTempo_FromBasicIndex(int32_t ASongIndex,
                                                                       int32_t APos_BasicIndex) const;
    float Song_GetTempoFromBasicIndex(int32_t ASongIndex, int32_t APos_BasicIndex) const
    {
        return EventArray_MeterAndKeyAndTempoChange_GetTempo_FromBasicIndex(ASongIndex, APos_BasicIndex);
    }
    // The first event after event Pos_from whose key differs from that
    // event's; -1 when none.
    int32_t EventArray_MeterAndKeyAndTempoChange_FindNext_KeySignature(int32_t ASongIndex, int32_t Pos_from) const;

    // ---- Songs for playing (SongQueries.cpp; -1, false, 0 or invalid for a bad song) ----
    int32_t Song_GetNoteCount(int32_t ASongIndex) const;
    // The song has no note.
    bool Song_IsEmpty(int32_t ASongIndex) const { return Song_GetNoteCount(ASongIndex) == 0; }
    // The measure of the song's first note; -1 when none.
    int32_t Song_GetFirstMeasureHasNote(int32_t ASongIndex) const;
    // The measure is the song's first measure with a note: in a song of
    // several parts, one in the same system measure.
    bool Song_IsFirstMeasureHasNote(int32_t ASongIndex, int32_t AMeasureIndex) const;
    bool Song_IsFirstMeasureHasNote_ForSinglePartSong(int32_t ASongIndex, int32_t AMeasureIndex) const;
    bool Song_IsFirstMeasureHasNote_ForMultiPartSong(int32_t ASongIndex, int32_t AMeasureIndex) const;
    // For the song's first measure with a note, DV_Rest := the quarters it
    // lacks against AMeterShouldBe (0 for any other measure); true when it
    // lacks more than 0.1.
    bool Song_IsPickupMeasure(int32_t ASongIndex, int32_t AMeasureIndex, float& DV_Rest,
                              const TrecNvx4Meter& AMeterShouldBe) const;
    // The range of the part counts of the song's systems.
    TQkRange Song_GetPartCountRange(int32_t ASongIndex) const;
    // Where the final ritardando starts: on the last system with notes
    // only, the last note marked "rit" (the mark, or a plain text "渐慢",
    // "rit" or "rit."); -1 when none.
    int32_t Song_GetNoteOfJianManStart(int32_t ASongIndex) const;
    // The first rhythm mark of the song's first note that is valid and
    // plays on the first pass; invalid when none.
    TrecComplexRhythm Song_GetInitComplexRhythm(int32_t ASongIndex) const;
    // Some basic symbol of the song carries a play mark.
    bool Song_IncludeComplexPlaySymbol(int32_t ASongIndex) const;
    // The tempo the song starts with when one is written: the title
    // block's, else the first tempo change or play-mark start tempo up to
    // its first note. false, InitTempo 0, when none is.
    bool Song_IncludeInitTempo(int32_t ASongIndex, float& InitTempo) const;
    // The same for the caret's song.
    bool Song_IncludeInitTempo(float& InitTempo) const { return Song_IncludeInitTempo(GetSongOfCaret(), InitTempo); }

    // ---- Accompaniment and attached branches for playing (AccompForPlay.cpp) ----
    // The ranges of the song played as accompaniment, line by line over
    // its systems' first parts.
    TRangeArray Song_GetAccompRangeArrayForPlay(int32_t ASongIndex) const;
    // Adds the accompaniment ranges of one line; bNextLineStartsWithAccomp
    // when one is still open at its end. false for a line without measures.
    bool AccompRangeArrayForPlay_ScanLine(int32_t ALine, bool bThisLineStartsWithAccomp,
                                          TRangeArray& AccompRangeArrayForPlay, bool& bNextLineStartsWithAccomp) const;
    // From `from` forwards (backwards) within its line, the first start
    // (bFindStart) or end (bFindEnd) marker; -1.
    int32_t FindAccompMarker_WithinLine(int32_t from, bool bBackward, bool bFindStart, bool bFindEnd) const;
    // The next accompaniment start within the line: a start marker, or
    // (with the play option for branches) the symbol after a start-only
    // branch; -1.
    int32_t FindAccompStart_WithinLine(int32_t from) const;
    // The next accompaniment end within the line: an end marker, the end of
    // what an end-only branch closes, or the line's last right-repeat barline; -1.
    int32_t FindAccompEnd_WithinLine(int32_t from) const;
    // The measure's last basic symbol is a right-repeat barline.
    bool MeasureEndsWithBarline_RepeatEnd(int32_t AMeasure) const;
    // The branch's compiled voice; null when the attachment is no branch.
    const TrecNvx4AttachBranchData* AttachBranch_GetDataPtr(int32_t AAttachBranch) const;
    // 0 (or -1, false) when the attachment is no branch.
    int32_t AttachBranch_GetMeasureCount(int32_t AAttachBranch) const;
    int32_t AttachBranch_GetAttachedPartIndex(int32_t AAttachBranch) const;
    bool AttachBranch_StartsWithKuoHao(int32_t AAttachBranch) const;
    bool AttachBranch_EndsWithKuoHao(int32_t AAttachBranch) const;
    bool AttachBranch_LeftKuoHaoOnly(int32_t AAttachBranch) const;
    bool AttachBranch_RightKuoHaoOnly(int32_t AAttachBranch) const;
    bool AttachBranch_NoKuoHao(int32_t AAttachBranch) const;
    // The branch's reference point lies more than 3 mm above its basic symbol's.
    bool AttachBranch_AboveBasicSymbol(int32_t AAttachBranch) const;
    // The measure of its basic symbol; the next one when the symbol ends
    // its measure left of the branch (but the line's last measure).
    int32_t AttachBranch_GetMeasureOfAttachTo(int32_t AAttachBranch) const;
    // The branches of the measure (with bIncludeOtherParts, of every part's
    // measure of its system measure), by attach index.
    std::vector<int32_t> GetAttachBranches_AttachToMeasure(int32_t AMeasure, bool bIncludeOtherParts) const;
    // The measure's branch when it is the only one and lies above; -1.
    int32_t GetAttachBranch_AttachToMeasure_ForPlay(int32_t AMeasure) const;
    // A start-only branch ends one measure before the line's last measure.
    bool AttachBranchWithLeftKuoHaoIsAtLineEnd(int32_t ALine) const;
    // A branch without (with only an end) marker lies its measure count
    // after the line's first measure.
    bool AttachBranchWithoutKuoHaoIsAtLineStart(int32_t ALine) const;
    bool AttachBranchWithRightKuoHaoIsAtLineStart(int32_t ALine) const;

    // ---- Playing a song (PlayNote.cpp: one note; PlayBuffer.cpp: the song) ----
    // Times and lengths are quarters from the song's start. Everything reads
    // the options handed in; the driver is the installed melody driver, and
    // without one nothing is made (false).
    //
    // One note (and what the first note of a measure adds) into the play
    // buffer; AtTime_End := AtTime + its length, also when nothing sounds.
    // ADuration_Force < 0 uses the note's own length. false for no note.
    bool _Melody_MakeBuffer_ForNote(int32_t APartIndex, int32_t ANote, bool bAsTie, bool bIsPickup, float AtTime,
                                    float& AtTime_End, float ADuration_Force, const TrecNvx5MakeBufferOptions& AOptions);
    // Tempo changes, tempo curves and the percussion pattern of the
    // measure ANote opens; false unless ANote is the first note of its measure.
    bool _Melody_MakeBuffer_ForFirstNoteOfMeasure(int32_t APartIndex, int32_t ANote, bool bIsPickup, float AtTime,
                                                  const TrecNvx5MakeBufferOptions& AOptions);
    // Grace notes one after another, then the main note (o the legato
    // overlap, f the length factor).
    void _Melody_MakeBuffer_ForGraceNotes(int32_t APartIndex, int32_t ANote, float AtTime, float d, float o, float f);
    // The branches of ANote's measure that play on this pass.
    void _Melody_MakeBuffer_ForAttachBranches(int32_t ANote, int32_t APassIndex, float AtTime,
                                              const TrecNvx5MakeBufferOptions& AOptions);
    // Display rests for the melody notes a branch replaces, to the line's end.
    void _Melody_MakeBuffer_ForMelodyDiffRests(int32_t ANote, float AtTime);
    // How many earlier rendered ranges hold the note (0 on its first pass; -1 never rendered).
    int32_t GetPassIndex_MadeBuffer(int32_t ANote) const;
    // A rendered range appended, its symbols' counts raised.
    void _Melody_MakeBuffer_AddMadeRange(const TQkRange& ARange);
    // The note is played legato into the next note.
    bool _CanSlur(int32_t ANote);
    // Its last grace note has its main pitch.
    bool _Basic_LastGraceNoteIsSameWithMainNote_ForSlur(int32_t ANote) const;
    // The note carries a tremolo mark.
    bool Basic_IsWithZhenYin(int32_t ABasicIndex) const;
    // The branches hung on a measure, with how and when they play.
    std::vector<TNvxAttachBranchPlayInfoItem> GetAttachBranchPlayInfoItems_AttachToMeasure(int32_t AMeasure) const;
    bool AttachBranch_GetPlayParams(int32_t AAttachBranch, TNvxAttachBranchPlayMode& PlayMode,
                                    TrecPassIndex& recPassIndex, int32_t& InitBeatPos_8thCount,
                                    float& TotalDuration) const;
    // The branch's notes raised by the key of its measure's first note; empty outside a song.
    TNvx5AttachBranchPlayInfoItems AttachBranch_GetPlayInfo(int32_t AAttachBranch) const;
    // The MIDI channel of the branch's part; -1 for none.
    int32_t AttachBranch_GetMidiChannelOfAttachedPart(int32_t AAttachBranch) const;

    // Makes the caret song's buffer (with bMakeBuffer) on a copy of
    // AOptions and starts it (with bPlay) at SpeedRatio.
    bool MakeBufferAndPlay(const TrecNvx5MakeBufferOptions& AOptions, bool bMakeBuffer, float SpeedRatio, bool bPlay);
    bool Melody_MakeBuffer_FromSongOfCaret(const TrecNvx5MakeBufferOptions& AOptions);
    // An exception while making gives false.
    bool Melody_MakeBuffer_ForAnySong(int32_t ASongIndex, const TrecNvx5MakeBufferOptions& AOptions);
    bool Melody_MakeBuffer_ForSinglePartSong(int32_t ASongIndex, const TrecNvx5MakeBufferOptions& AOptions);
    bool Melody_MakeBuffer_ForSinglePartSong_MeasureRange(int32_t ASongIndex, const TQkRange& MeasureRange,
                                                          float& AtTime, const TrecNvx5MakeBufferOptions& AOptions,
                                                          bool& bNoteIsAccomp, int32_t NoteOfJianManStart);
    bool Melody_MakeBuffer_ForMultiPartSong(int32_t ASongIndex, const TrecNvx5MakeBufferOptions& AOptions);
    bool Melody_MakeBuffer_ForMultiPartSong_MeasureRange(int32_t ASongIndex, const TQkRange& SystemMeasureRange,
                                                         float& AtTime, const TrecNvx5MakeBufferOptions& AOptions,
                                                         bool& bNoteIsAccomp, int32_t NoteOfJianManStart);
    // One system line's part of a range; CrossLineTieArcItems holds per
    // part the notes a tie carries over from the line before (and on).
    bool Melody_MakeBuffer_ForMultiPartSong_MeasureRange_WithinSameLine(
        int32_t ASongIndex, const TQkRange& SystemMeasureRange, int32_t MaxSystemMeasureForTieArc, float& AtTime,
        const TrecNvx5MakeBufferOptions& AOptions, bool& bNoteIsAccomp, int32_t NoteOfJianManStart,
        std::vector<TQkRange>& CrossLineTieArcItems);
    // The note with the notes tied to it, up to AMaxNoteForTieEnd.
    bool _Melody_MakeBuffer_ForNote_Tie_ForSinglePart(int32_t APartIndex, int32_t ANote, bool bIsPickup, float AtTime,
                                                      int32_t AMaxNoteForTieEnd, int32_t& ANoteForTieEnd,
                                                      float& AtTime_End, const TrecNvx5MakeBufferOptions& AOptions);
    bool _Melody_MakeBuffer_ForNote_Tie_ForMultiPart(int32_t APartIndex, int32_t ANote, bool bIsPickup, float AtTime,
                                                     int32_t AMaxNoteForTieEnd, int32_t& ANoteForTieEnd,
                                                     float& AtTime_End, const TrecNvx5MakeBufferOptions& AOptions,
                                                     TQkRange& TieNotes_ContinueToNextSystemLine);
    // 0 ready; 1 no note in the caret song; 2 a stored velocity or volume
    // too low; 3 a solo part chosen in a song of systems.
    int32_t Melody_Check_BeforePlayMakeBuffer() const;
    // A play is running.
    bool Melody_IsPlaying() const;
    void Melody_MuteAll();
    // Starts (the ratio clamped to 0.5..2.0; false for an empty buffer) or
    // stops the play; false when it already is in that state.
    bool Melody_SetPlayOn(bool Value, float SpeedRatio);
    void Melody_UpdateBuffer();
    // The set-up both makers share: the driver reset and its buffer begun,
    // the voices, the play order, the accompaniment ranges.
    bool _Melody_MakeBuffer_SetUpSong(int32_t ASongIndex, const TrecNvx5MakeBufferOptions& AOptions,
                                      TrecNvx4Melody_PlayInfo_AboutSong_InitParams& AParams,
                                      TrecNvx5RepeatRangeArray& AOrder);
    // Both makers: the set-up, then the ranges of the play order in turn.
    bool _Melody_MakeBuffer_ForSong(int32_t ASongIndex, const TrecNvx5MakeBufferOptions& AOptions, bool bMultiPart);
    // Part 0 at a note: its velocity, a meter/key/tempo event, the switch
    // between melody and accompaniment voice, the ritardando's start.
    void _Melody_MakeBuffer_BeforeNote(int32_t ASongIndex, int32_t ANote, float AtTime, int32_t ALastBasicIndex,
                                       const TrecNvx5MakeBufferOptions& AOptions, bool& bNoteIsAccomp,
                                       int32_t NoteOfJianManStart);
    // From ANote to ALastBasicIndex the tempo falls 8 % every half quarter,
    // never below 40 %.
    void _Melody_MakeBuffer_Ritardando(int32_t ASongIndex, int32_t ANote, int32_t ALastBasicIndex, float AtTime);
    // Tied notes: the first sounds ASoundingLength, the others move the display.
    void _Melody_MakeBuffer_ForTiedNotes(int32_t APartIndex, const TQkRange& ANotes, float AtTime,
                                         float ASoundingLength, const TrecNvx5MakeBufferOptions& AOptions);
    // The song's initial play parameters; false for a song without notes.
    bool _Melody_MakeBuffer_UpdateInitParams(int32_t ASongIndex, TrecNvx4Melody_PlayInfo_AboutSong_InitParams& AParams) const;

    // ---- Caret and selection: stored state (Caret.cpp) ----
    // A caret is a gap (index, right side); the selection's end is the caret,
    // its start the anchor. Nothing here moves the caret by itself.
    TrecNvx4Selection Selection_Get() const { return InternalStatus.Selection; }
    // Stores the selection as given (no check).
    void Selection_Set(const TrecNvx4Selection& ASelection) { InternalStatus.Selection = ASelection; }
    // Collapses the selection to its caret.
    void Selection_Clear() { InternalStatus.Selection.Clear(); }
    bool Selection_IsEmpty() const { return InternalStatus.Selection.IsEmpty(); }
    TQkRange Selection_GetBasicRange() const { return InternalStatus.Selection.GetBasicIndexRange(); }
    TrecNvx4CaretPos_Index Selection_GetCaretPos() const { return InternalStatus.Selection.CaretPos_End; }
    // A copy collapsed to its caret.
    TrecNvx4Selection Selection_GetEmpty() const;
    // A copy collapsed to its tail (the end with the larger right position).
    TrecNvx4Selection Selection_GetNewSelectionForClear() const;
    // The caret just after one symbol inserted at it: (left position + 1, right).
    TrecNvx4Selection Selection_GetNewSelectionAfterInsertSymbol() const;
    // Anchor (start, left), caret (end, right) for a range inside the basic
    // buffer; otherwise nothing changes.
    void Selection_SetFromBasicIndexRange(const TQkRange& ABasicIndexRange);
    // The same as a result; empty at (0, left) for a range outside the buffer.
    TrecNvx4Selection GetSelectionForBasicIndexRange(const TQkRange& ABasicIndexRange) const;
    // Every symbol but a final return.
    TrecNvx4Selection GetSelectionForAll() const;
    // An empty selection at the highlighted symbol (at the symbol an attached
    // one hangs on, at 0 for a page symbol): right of it, left of a return.
    // Without a highlight, Selection_GetEmpty.
    TrecNvx4Selection GetSelectionFromHighlight() const;
    // Whether the selection fits the model; with bCorrect a bad one is
    // repaired and a caret after a return goes to the next line's start.
    bool Selection_Check(bool bCorrect);

    // ---- Caret queries (Caret.cpp; the caret is the selection's end) ----
    // The caret's basic index; the last one for a caret past the end.
    int32_t GetCaretEditPos() const;
    int32_t GetCaretRightPos() const { return InternalStatus.Selection.GetCaretRightPos(); }
    int32_t GetCaretLeftPos() const { return InternalStatus.Selection.GetCaretLeftPos(); }
    int32_t GetBasicIndexOfCaret() const { return GetCaretEditPos(); }
    // The selection's first index, or the caret's with an empty selection.
    int32_t GetBasicIndexOfCaretOrSelectionStart() const;
    // The symbol at the caret with an empty selection; null otherwise.
    const TNvx4Symbol* GetSymbolOfCaret() const;
    bool CaretPos_IsNote() const { return Basic_IsNote(GetCaretEditPos()); }
    bool CaretPosIsNote_Or_SelectionStartIsNote() const { return Basic_IsNote(GetBasicIndexOfCaretOrSelectionStart()); }
    // Left of the first symbol of its line; right of the last one.
    bool CaretPos_IsLineStart() const;
    bool CaretPos_IsLineEnd() const;
    // No selection, no highlight, and the caret's line is empty and indented.
    bool CaretIsEmptyLineAndWithIndent() const;
    int32_t GetLineIndexOfCaret() const { return GetLineIndexFromBasicIndex(GetCaretEditPos()); }
    int32_t GetPageIndexOfCaret() const { return GetPageIndexFromBasicIndex(GetCaretEditPos()); }
    int32_t GetSongOfCaret() const { return SectionInfo_IndexOf_FromBasicIndex(GetCaretEditPos()); }
    // The caret's measure; at a barline inside its line, the measure it opens.
    int32_t GetMeasureIndexOfCaret() const;
    // The first note at or after the caret in the caret's song; -1 when none.
    int32_t GetFirstNoteFromCaret() const;
    TrecNvx4Meter GetMeterForCaretPos() const { return GetFinalMeterFromBasicIndex(GetCaretEditPos(), true); }
    QString GetBarNumberOfCaretMeasure() const { return GetBarNumberOfMeasure(GetMeasureIndexOfCaret()); }
    // The caret's line counted from its page's first line and its index
    // counted from its line's first symbol; both 0 for an empty buffer.
    void GetRawColumnIndexWithCaret(int32_t& Raw, int32_t& Column) const;
    // The selection's range; an empty one gives the whole buffer with
    // bAllDocWhenNoSelection, else the caret's symbol.
    TQkRange GetBasicIndexRangeFromSelection(bool bAllDocWhenNoSelection) const;
    // (caret line, 1) for an empty selection, else the lines it covers.
    TQkRange Selection_GetLineRange() const;
    // The measures of GetBasicIndexRangeFromSelection without a leading
    // barline; invalid when nothing is left.
    TQkRange Selection_GetMeasureRange(bool bAllDocWhenNoSelection) const;

    // ---- Caret moves and drawing (Caret.cpp) ----
    // The caret after one move from CurrCaretPos; the caret is not stored,
    // but the session's preferred X follows the move (kept by up and down,
    // reset by every other move). false: the move does nothing here.
    bool CanMoveCaret(const TrecNvx4CaretPos_Index& CurrCaretPos, TNvx4MoveDirection MoveDirection,
                      TrecNvx4CaretPos_Index& NewCaretPos);
    // Where the caret is drawn: its top-left page position and its height.
    void ConvertCaretInfo_IndexToPosAndSize(const TrecNvx4CaretPos_Index& ACaretInfo_Index,
                                            TrecNvx4CaretPos_PtAndSize& ACaretInfo_PosAndSize) const;
    // The selection lies on one line and holds a note before any final return.
    bool DraggingSelctionBecomeAttachBranch_IsGood() const;
    // The device rectangle of the selection's first line in AView and the
    // device point of the first selected symbol; both zero and false unless
    // _IsGood (zero without a view).
    bool DraggingSelctionBecomeAttachBranch_GetSelectionInfo(const TrecNvx4ViewContext& AView, QRect& Bounds_Deivce,
                                                             QPoint& FirstSymbolRefPt_Device) const;
    // The device point lies in the selection's first line in AView.
    bool DraggingSelctionBecomeAttachBranch_PtInSelection(const TrecNvx4ViewContext& AView, const QPoint& Pt) const;

    // ---- Highlight: setting (Highlight.cpp) ----
    // Stores the indexes unchecked, flags the symbol, remembers it as the
    // last non-empty highlight.
    void Highlight_Set(const TrecNvx4Highlight& AHighlight);
    // Clears, then highlights that symbol when the index names one.
    void Highlight_SetToBasic(int32_t ABasicIndex);
    void Highlight_SetToAttach(int32_t AAttachIndex);
    void Highlight_SetToPage(int32_t APageSymbolIndex);
    void Highlight_SetFromSymbolBufferIndex(const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex);
    // Remembers the current highlight as the last non-empty one, then clears it.
    void Highlight_Clear();
    // Unflag the symbol the index names and set the index to -1.
    void Highlight_Clear_Basic();
    void Highlight_Clear_Attach();
    void Highlight_Clear_Page();
    // Leaves exactly the highlighted symbol flagged.
    void Highlight_Update();

    // ---- Highlight: queries (Highlight.cpp) ----
    TrecNvx4Highlight Highlight_Get() const { return InternalStatus.Highlight; }
    bool Highlight_IsEmpty() const { return InternalStatus.Highlight.IsEmpty(); }
    bool Highlight_IsBasic() const { return InternalStatus.Highlight.IsBasic(); }
    bool Highlight_IsPage() const { return InternalStatus.Highlight.IsPage(); }
    // The highlighted symbol exists and is of an attached kind (or of the
    // attachments section).
    bool Highlight_IsAttach() const;
    bool Highlight_IsAttachments() const;
    // The basic, else attached, else page symbol highlighted; null when none.
    const TNvx4Symbol* Highlight_GetSymbol() const;
    TNvx4Symbol* Highlight_GetSymbol();
    TNvx4SymbolType Highlight_GetSymbolType() const;
    int32_t Highlight_GetBasicIndex() const;
    int32_t Highlight_GetAttachIndex() const;
    int32_t Highlight_GetPageSymbolIndex() const { return InternalStatus.Highlight.PageSymbolIndex; }
    // The highlighted basic index, or the one the highlighted attached symbol hangs on; else -1.
    int32_t GetBasicIndexOfHighlight() const;
    // Where the next attachments-section symbol and page symbol appear.
    TrecNvx4Highlight GetNewHighlightForAddAttachments() const;
    TrecNvx4Highlight GetNewHighlightForAddPageSymbol() const;

    // ---- Highlight: kinds (Highlight.cpp) ----
    bool Highlight_IsBarline() const { return Highlight_IsBasic() && Basic_IsBarline(Highlight_GetBasicIndex()); }
    bool Highlight_IsAccompMarker() const { return Highlight_IsBasic() && Basic_IsAccompMarker(Highlight_GetBasicIndex()); }
    bool Highlight_IsMeter() const { return Highlight_IsBasic() && Basic_IsMeter(Highlight_GetBasicIndex()); }
    bool Highlight_IsNote() const { return Highlight_IsBasic() && Basic_IsNote(Highlight_GetBasicIndex()); }
    bool Highlight_IsReturn() const { return Highlight_IsBasic() && Basic_IsReturn(Highlight_GetBasicIndex()); }
    bool Highlight_IsText() const { return Highlight_IsBasic() && Basic_IsText(Highlight_GetBasicIndex()); }
    bool Highlight_IsArc() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsArc); }
    bool Highlight_IsArticulation() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsArticulation); }
    bool Highlight_IsAttachArc() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsAttachArc); }
    bool Highlight_IsAttachBrace() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsAttachBrace); }
    bool Highlight_IsAttachBranch() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsAttachBranch); }
    bool Highlight_IsAttachDynamic() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsAttachDynamic); }
    bool Highlight_IsAttachFangZi() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsAttachFangZi); }
    bool Highlight_IsAttachExtend() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsAttachExtend); }
    bool Highlight_IsAttachOften() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsAttachOften); }
    bool Highlight_IsAttachText() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsAttachText); }
    bool Highlight_IsFangZi() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsFangZi); }
    bool Highlight_IsLyric() const { return Highlight_IsAttachOf(&TNvx4SimpleBuffer::Attach_IsLyric); }
    bool Highlight_IsMemo() const { return Highlight_IsPage() && PageBuffer_IsMemo(Highlight_GetPageSymbolIndex()); }
    bool Highlight_IsTitleBlock() const
    {
        return Highlight_IsPage() && PageBuffer_IsTitleBlock(Highlight_GetPageSymbolIndex());
    }
    // The attached-text tests of the same names on the highlighted mark,
    // their outputs dropped.
    bool Highlight_Is_AttachText_BarNumber() const;
    bool Highlight_Is_AttachText_ChordName() const;
    bool Highlight_Is_AttachText_Chord_SingleNote() const;
    bool Highlight_Is_AttachText_NormalText() const;
    bool Highlight_Is_AttachText_NoteWithCircle() const;
    bool Highlight_Is_AttachText_PartName() const;
    bool Highlight_Is_AttachText_PureNote() const;

    // ---- Highlight: stepping and checking (Highlight.cpp) ----
    // The neighbouring basic symbol of a highlighted one, left or right only.
    bool CanMoveHighlight_BasicSymbol(TNvx4MoveDirection MoveDirection, TrecNvx4Highlight& NewHighlight) const;
    // Cycles through one basic symbol and what hangs on it; without a
    // highlight, the last non-empty one.
    bool CanToggleHighlight_BasicAndAttach(bool bBackward, TrecNvx4Highlight& NewHighlight) const;
    // Cycles through the page symbols of one page.
    bool CanToggleHighlight_PageSymbol(TrecNvx4Highlight& NewHighlight) const;
    // The session's last non-empty highlight, as a highlight.
    TrecNvx4Highlight LastNonEmtpyHighlight_Get() const;
    // Remembers a basic or attach highlight in the session; others change nothing.
    void LastNonEmtpyHighlight_Update(const TrecNvx4Highlight& AHighlight);
    // Standard mode before a redraw: true (and with bCorrect the highlight
    // cleared) unless in-symbol editing is on; bViewCaretIsOff is the
    // caller's answer whether the score view shows its caret switched off
    // (false without a view); see the .cpp for the rest.
    bool CheckCaretAndHighlight(bool bCorrect, bool bViewCaretIsOff);

    // ---- In-symbol editing (Highlight.cpp) ----
    bool WithinSymbolEdit_GetEnable() const { return InternalStatus.WithinSymbolEditStatusInfo.bEnable; }
    bool WithinSymbolEdit_IsBranch() const { return InternalStatus.WithinSymbolEditStatusInfo.IsBranch(); }
    // Editing is on and still matches the highlight.
    bool WithinSymbolEdit_IsValid() const;
    // The highlighted symbol while the editing is valid; else null.
    const TNvx4Symbol* WithinSymbolEdit_GetSymbol() const;
    // Back to the defaults, the symbol's editing flag and the highlight
    // indexes cleared; true.
    bool WithinSymbolEdit_Disable();
    // Sets the editing flag of the highlighted symbol.
    void WithinSymbolEdit_UpdataSymbolStatus(bool Value);
    // Stores the branch cursor unchecked; true.
    bool WithinSymbolEdit_MovePos(int32_t ANewEditPos);
    // Branch cursor moves, clamped to -1 .. positions - 1; false (nothing
    // changed) unless a valid branch edit is on.
    bool WithinSymbolEdit_MovePos_Home();
    bool WithinSymbolEdit_MovePos_End();
    bool WithinSymbolEdit_MovePos_Next();
    bool WithinSymbolEdit_MovePos_Prev();
    // The branch cursor in AView's device pixels; empty unless a valid
    // branch edit is on and there is a view.
    QRect WithinSymbolEdit_GetCursorRect_View(const TrecNvx4ViewContext& AView) const;
    // The cursor after a step among ACount edit positions, kept in -1 .. ACount - 1.
    static int32_t WithinSymbolEdit_NextPos(int32_t APos, int32_t ACount);
    static int32_t WithinSymbolEdit_PrevPos(int32_t APos, int32_t ACount);

    // =======================================================================
    // Data
    // =======================================================================

    // ---- The symbol store (written by the build) ----
    const TrecNvx4SimpleBufferStore& Store() const { return FStore; }
    // ---- The layout facts (written by the layout passes and the build steps beside them) ----
    const TrecNvx4SimpleBufferLayout& Layout() const { return FLayout; }

    // ---- Editing state: the session of the editing window (or the model's own) ----
private:
    std::unique_ptr<TrecNvx4EditSession> FOwnSession;

public:
    TrecNvx4EditSession& InternalStatus;

    // ---- Rules check (Checks.cpp; written by RulesCheck) ----
    const TrecNvx4SimpleBufferRulesCheckResult& RulesCheckResult() const { return FRulesCheckResult; }
    // The four online checks (title block, measure durations, lyric
    // placement, lyric overlap); without bForOnlineCheck the fourteen others
    // after them. Each check refills only its own result field.
    void RulesCheck(bool bForOnlineCheck);
    // The lyrics of the verse (after its first) that automatic placement
    // would put on another note, appended; true when any was.
    bool _RulesCheck_Lyric_VerseLocate(int32_t AVerseIndex, std::vector<int32_t>& ErrorLyricArray) const;
    // The pairs of usable verses carrying VerseNumber whose basic ranges
    // meet, with the range where both lie.
    std::vector<TrecNvx4RulesCheckItem_LyricOverlap> Lyric_GetOverlayInfoArray(int32_t VerseNumber) const;
    // The measures of one system measure (one per part) meet on every half
    // beat: the first note at each beat position lies within 0.2 mm of the
    // first part's.
    bool _RulesCheck_SystemAlign_FromMeasureArrayOfSystem(const std::vector<int32_t>& AMeasureArray) const;
    bool _RulesCheck_SystemAlign_FromMeasureArrayOfSystemAndBeatPos(const std::vector<int32_t>& AMeasureArray,
                                                                    float ABeatPos) const;
    // The attach symbol's bounds moved by OffsetCoef_Delta (digit sizes) lie
    // 15 mm or more from the basic symbol's point; Distance in mm.
    bool _RulesCheck_TooFar_BetweenBasicAndAttach(int32_t ABasicIndex, int32_t AAttachIndex,
                                                  const TGPPointF& OffsetCoef_Delta, float& Distance) const;
    // The attached symbol (not a lyric, hung on a basic symbol) moved by
    // OffsetCoef_Delta (digit sizes) lies 15 mm or more from its anchor's
    // point; AItem holds the index and the distance.
    bool RulesCheck_TooFar_SingleSymbol(int32_t AAttachIndex, const TGPPointF& OffsetCoef_Delta,
                                        TrecNvx4RulesCheckItem_TooFar& AItem) const;

    // Every attachments-section mark too far from its note is re-anchored to
    // the best basic symbol, when it is then near enough; the counts of
    // marks found and fixed. true when any was too far.
    bool CheckAllAttachments_TooFar_2(const TrecNvx4ViewContext& AView, int32_t& ItemsCount_TooFar,
                                      int32_t& ItemsCount_Checked, TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // Where item AItemIndex of one result array lies on its page (invalid
    // without it): the basic symbol (a barline of cause 1 with the next, a
    // leap from its note to the next note of the line), the first attach
    // symbol, or the line (the union of a system's lines).
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_AccompMarker(int32_t AItemIndex) const;
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_Barline(int32_t AItemIndex) const;
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_Note(int32_t AItemIndex) const;
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_PitchAccidental(int32_t AItemIndex) const;
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_AttachSymbolFullOverlay(int32_t AItemIndex) const;
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_TooFar(int32_t AItemIndex) const;
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_FangZi(int32_t AItemIndex) const;
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_Line(int32_t AItemIndex) const;
    TrecNvx4RectAtPage _RulesCheck_GetBounds_RectAtPage_SystemAlign(int32_t AItemIndex) const;
    // The line's rectangle with its page; invalid without a page.
    TrecNvx4RectAtPage RulesCheck_LineRectAtPage(int32_t ALineIndex) const;
    // Where item AItemIndex of the result of AErrorID lies, as a clicked
    // report line shows it: a title item on page 0 while its flag is set,
    // a measure's symbols, the first piece of a lyric overlap, an attach or
    // page symbol, or the item's own rectangle above; invalid for an id
    // without a place (none, short verses, meter changes), a flag not set
    // or an index out of range.
    TrecNvx4RectAtPage RulesCheck_GetBounds_RectAtPage_FromErrorID(TNvx4RulesCheckResult_ErrorID AErrorID,
                                                                   int32_t AItemIndex) const;

    // ---- Rules-check marks in the score (RulesCheckDrawing.cpp; only with bShowRulesCheckMarker) ----
    void Draw_RulesCheckIndicator_Barline(const IGPGraphics& g, int32_t ALineIndex) const;
    void Draw_RulesCheckIndicator_AttachBrace(const IGPGraphics& g, int32_t ALineIndex) const;
    void Draw_RulesCheckIndicator_Lyric_Locate(const IGPGraphics& g, int32_t ALineIndex) const;
    void Draw_RulesCheckIndicator_Lyric_Overlap(const IGPGraphics& g, int32_t ALineIndex) const;
    void Draw_RulesCheckIndicator_OutOfPage_AttachSymbol(const IGPGraphics& g, int32_t ALineIndex) const;
    // Slur items are framed, like the other attachment marks.
    void Draw_RulesCheckIndicator_Arc(const IGPGraphics& g, int32_t ALineIndex) const;
    void Draw_RulesCheckIndicator_OutOfPage_PageSymbol(const IGPGraphics& g, int32_t APageIndex) const;
    void Draw_RulesCheckIndicator_TitleBlock_KeyAndMeters(const IGPGraphics& g) const;
    void Draw_RulesCheckIndicator_TitleBlock_SongNameScatterAlign(const IGPGraphics& g) const;
    void Draw_RulesCheckIndicator_TitleBlock_Tempo(const IGPGraphics& g) const;
    // The measure's bar number in the colour of its duration check (drawn
    // even without the marker flag); a detBigError measure framed with it.
    void Draw_RulesCheckIndicator_BarNumber(const IGPGraphics& g, int32_t AMeasureIndex) const;
    // The symbol's bounds framed (grown 1 mm), or underlined 1 mm below.
    void _Draw_RulesCheckInicator_FromSymbol(const IGPGraphics& g, const TNvx4Symbol* ASymbol, bool bFrame) const;
    // A dashed hairline frame of Bounds grown by Delta; nothing for an empty rectangle.
    void _Draw_RulesCheckIndicator_Bounds(const IGPGraphics& g, const TGPRectF& Bounds, float Delta) const;
    // The lyric-overlap item's mark on one line: the first and last lyric of
    // one of its verses there; empty when neither verse has lyrics on it.
    TGPRectF _RulesCheck_LyricOverlap_GetTotalBounds_AtLine(int32_t ALineIndex,
                                                           const TrecNvx4RulesCheckItem_LyricOverlap& AItem) const;
    // One rectangle per line of the item, each with its page.
    std::vector<TrecNvx4RectAtPage> _RulesCheck_LyricOverlap_GetTotalBounds_All(
        const TrecNvx4RulesCheckItem_LyricOverlap& AItem) const;

    // ---- Health-check report (HealthReport.cpp) ----
    // The report lines of check type 0 (title), 1 (melody), 2 (lyrics) or 3
    // (layout), their item count and points; with ItemIndexClicked >= 0 the
    // error id and result-array index of that line (rcreNone, -1 for none).
    QStringList HealthCheckup_GetResultFromType(int32_t CheckType, int32_t& ItemsCount, int32_t& Scores,
                                                int32_t ItemIndexClicked, TNvx4RulesCheckResult_ErrorID& ErrorID,
                                                int32_t& ErrorItemIndex) const;
    QStringList HealthCheckup_GetResultStringsFromType(int32_t CheckType) const;
    int32_t HealthCheckup_GetResultItemsCountFromType(int32_t CheckType) const;
    int32_t HealthCheckup_GetResultScoresFromType(int32_t CheckType) const;
    void HealthCheckup_GetItemClickedInfoFromType(int32_t CheckType, int32_t ItemIndexClicked,
                                                  TNvx4RulesCheckResult_ErrorID& ErrorID, int32_t& ErrorItemIndex) const;
    // The sums over the four types and the verdict.
    void HealthCheckup_GetAllItemsCountAndScores(int32_t& ItemsCount, int32_t& Scores, QString& ShortDescription) const;
    // Basic + attach + page symbols.
    int32_t HealthCheckup_GetAllSymbolCount() const;
    void HealthCheckup_PageRectArray_SetToSingleRect(const TrecNvx4RectAtPage& ARectAtPage);
    void HealthCheckup_PageRectArray_Clear() { FRulesCheckResult.HealthCheckup_IndicatorForItemClicked_PageRectArray.clear(); }
    // The clicked item's rectangle on this page, grown 1 mm, dashed red.
    void Draw_HealthCheckupIndicator(const IGPGraphics& g, int32_t APageIndex) const;
    // The full check and its totals: "问题数量: %d; 疾病指数: %d; %s"; true below 50 points.
    bool RulesCheck_Full(QString& sResult);

    // ---- Align checks (AlignChecks.cpp) ----
    // Lines in selection order; true when they can be aligned beat by beat.
    bool CheckBeforeAlignLines_Lines(const std::vector<int32_t>& Lines, int32_t& LineCount,
                                     int32_t& MeasureCountPerLine, TNvx4AlignLinesErrorsInfo& ErrorsInfo) const;
    // The selected lines' check; without bProcessAlignLines only the flags
    // that decide whether the command is offered remain.
    TNvx4AlignLinesErrorsInfo CheckBeforeAlignLines_Selection(bool bProcessAlignLines) const;
    bool CheckBeforeAlignParagraphes(const std::vector<int32_t>& ParagraphArray,
                                     TNvx4AlignParagraphErrorsInfo& ErrorsInfo) const;
    bool CheckBeforeAlignParagraphes_FromSelection(TNvx4AlignParagraphErrorsInfo& ErrorsInfo) const;

    // ---- Out-of-page recovery (OutOfPagePlanners.cpp) ----
    // The rectangle's centre lies off the paper.
    bool _SymbolIsOutOfPage(const TGPRectF& rectSymbol) const;
    bool _CanMoveAttachmentsSymbolToPageLeftTop(int32_t AAttachments, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool _CanMovePageSymbolToPageLeftTop_ForOutOfPage(int32_t APageBufferIndex,
                                                      TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool CanMoveAllAttachmentsSymbolOutOfPageToPageLeftTop(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                           int32_t& Count) const;
    bool CanMoveAllPageSymbolOutOfPageToPageLeftTop(TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t& Count) const;
    bool CanMoveAllSymbolOutOfPageToPageLeftTop(TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t& Count) const;
    bool CanCleanupOutOfPage_Attachments(TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t& Count) const;
    bool CanCleanupOutOfPage_Page(TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t& Count) const;
    bool CanCleanupOutOfPage_All(TNvx4ABCTextReplaceItems& TextReplaceItems, int32_t& Count) const;

    // ---- Play state (written by play through these setters) ----
    const TrecNvx4SimpleBufferPlayState& Play() const { return FPlay; }
    // The note the playing-note display shows; -1 for none.
    void SetBasicBufferIndexOfPlayingNote(int32_t AValue) { FPlay.BasicBufferIndexOfPlayingNote = AValue; }
    // What the play buffer maker keeps while it renders the songs.
    void SetMelodyVoiceWhenMakeBuffer(int32_t AValue) { FPlay.MelodyVoiceWhenMakeBuffer = AValue; }
    void SetAccompVoiceWhenMakeBuffer(int32_t AValue) { FPlay.AccompVoiceWhenMakeBuffer = AValue; }
    void SetBasicIndexRangeArray_MadeBuffer(TRangeArray AValue)
    {
        FPlay.BasicIndexRangeArray_MadeBuffer = std::move(AValue);
    }
    void SetMelodyDiffInfoItem(const TrecMelodyDiffInfoItem& AValue) { FPlay.MelodyDiffInfoItem = AValue; }
    void SetAccompMarkerRangeArrayForPlay(TRangeArray AValue) { FPlay.AccompMarkerRangeArrayForPlay = std::move(AValue); }

private:
    // ---- Helpers of the adders and steppers (TextAdders.cpp, TextSteppers.cpp) ----
    // The nearest bar number before the symbol whose text reads as a number.
    bool FindEarlierBarNumber(int32_t ABasicIndex, int32_t& AAttachIndex, int32_t& AValue, int32_t& AFrameType) const;
    // The attached text's line rewritten with the new element text.
    bool CanChangeAttachTextTo(int32_t AAttachIndex, const QString& NewText_ABC,
                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    using TNvx4MarkStepper = bool (TNvx4SimpleBuffer::*)(int32_t, bool, TrecNvx4ABCTextReplaceItem&) const;
    // The stepper on the highlighted mark; refused without a highlight.
    bool CanStepHighlightedMark(TNvx4MarkStepper AStepper, bool bDecrease,
                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    // The ocarina planner of one basic symbol, run over a range or the selection.
    using TNvx4TaoDiPlanner = std::function<bool(int32_t ABasicIndex, TNvx4ABCTextReplaceItems& AItems)>;
    bool TaoDi_CanPlanRange(const TQkRange& ABasicIndexRange, const TNvx4TaoDiPlanner& APlanner,
                            TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    bool TaoDi_CanPlanSelection(const TNvx4TaoDiPlanner& APlanner, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                TrecNvx4Selection& NewSelection) const;
    // The selection or the whole document, NewSelection the selection kept;
    // false while something is highlighted.
    bool TaoDi_GetSelectionRange(TQkRange& ARange, TrecNvx4Selection& NewSelection) const;
    TNvx4TaoDiPlanner TaoDiColorPlanner(TGPColor NewColor) const;
    TNvx4TaoDiPlanner TaoDiChangePlanner(TNvx4InlineChangeAction AAction) const;
    TNvx4TaoDiPlanner TaoDiDeletePlanner() const;
    // The attachments line of the chart under the note at ABasicIndex whose
    // digit 1 lies AFingerOffset semitones above the instrument's C; false
    // for no note, a rest or drum note, a note out of range or one that
    // carries a chart already.
    bool TaoDi_GetChartItemText(int32_t ABasicIndex, TNvx4TaoDiStyle AStyle, int32_t AFingerOffset,
                                QString& AItemText) const;
    bool Basic_WithTaoDi(int32_t ABasicIndex) const;

    // The model's arena: the blocks of the symbols the build makes, carved
    // in the order they are made, from the slabs of the document buffer's
    // reserve (the previous model's, recycled) or the heap. Declared before
    // the store, so that every symbol gives its block back before it goes.
    TNvx4ParseRecordPool FSymbolPool;
    // The blocks of the attached branches' own voices (their symbols and
    // parse records) as the build compiles them: apart from the score's
    // symbols, which every pass walks.
    TNvx4ParseRecordPool FBranchVoicePool;
    TrecNvx4SimpleBufferStore FStore;
    TrecNvx4SimpleBufferLayout FLayout;
    TrecNvx4SimpleBufferRulesCheckResult FRulesCheckResult;
    TrecNvx4SimpleBufferPlayState FPlay;

    // =======================================================================
    // The build, in the order the constructor runs it. Each pass says at its
    // top which facts must already be set and writes only its own.
    // =======================================================================

    // =======================================================================
    // The symbol store: only the build adds, frees and writes symbols.
    // =======================================================================

    // ---- Symbol buffers: adding and freeing (Queries.cpp, Pages.cpp) ----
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
    // The same, the lyric taking the record over instead of a copy.
    int32_t Lyric_Add(int32_t ABasicIndex, float ALyricsVerseVertLocation, TrecNvx4SymbolLyric&& ALyricSymbolRec);
    // Appends a page symbol (owned from now on) and answers its index.
    int32_t PageBuffer_AddItem(PNvx4Symbol AItem);
    void PageBuffer_Clear();
    // The symbol for a pass that writes its own facts (position, bounds,
    // colour, hide level); null out of range.
    TNvx4Symbol* Basic_GetWritableSymbol(int32_t AIndex);
    TNvx4Symbol* Attach_GetWritableSymbol(int32_t AIndex);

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
    void CreateArticulationsFromNoteABCAttachmentsInfo(int32_t ABasicIndex, float AGap);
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
    // What the layout passes keep of every basic symbol while one run of
    // LocateAllSymbols lasts, by basic index: its total bounds as last
    // computed, so that the line bounds read this array and not a cache
    // line of each symbol, and its top with its articulations and arcs
    // (CalcInfo.GetArcsTop), for the arcs and voltas over it. LocateAllSymbols
    // makes it and hands it to the passes that take or read the totals.
    struct TLocateTotals {
        std::vector<TrecNvx4CalcInfo_BoundsInfo> BoundsTotal;
        std::vector<float> ArcsTop;
    };
    // The basic symbol's total bounds from its own and its attached
    // symbols', kept in ATotals as well.
    void Basic_UpdateBoundsTotal(int32_t AIndex, TLocateTotals& ATotals);
    void AutoSetAWCoef(TLocateTotals& ATotals);
    // Widens the advance widths where lyric notes come too close (LyricLayout.cpp).
    bool Lyric_CheckAllOcupy();
    // How much advance width the symbols from the lyric note AFirst up to the
    // next one, ASecond, lack to keep the document's gap between their
    // lyrics (the English gap where bEnglish, if wider); negative when more
    // than enough.
    float _Lyric_GetMissingAW(int32_t AFirst, int32_t ASecond, bool bEnglish) const;
    // How far the range's first lyric reaches left of the range's start (mm); 0 without one.
    float _GetLyricOverhang_Range(const TQkRange& ABasicIndexRange) const;
    // Widens the range's first symbol to the overhang of its first lyric
    // (unless its paragraph is indented).
    void TakeInLyricOverhang(const TQkRange& ABasicIndexRange, TLocateTotals& ATotals);
    // How far the one row of basic symbols is placed: the next symbol and
    // its reference point.
    struct TRowPen {
        TGPPointF Pos{0, 0};
        int32_t Next = 0;
        // The position of each symbol placed so far, by its index.
        std::vector<TGPPointF> Positions;
    };
    // Places the basic symbols from APen up to line ALineIndex's end (all
    // of them for -1) in the row and finds that line's vertical extent from
    // their own bounds; AOnRequest gets the line's symbols whose own bounds
    // are computed on every request.
    void Basic_UpdateSymbolsAndHorzPosFromAW(TRowPen& APen, int32_t ALineIndex, std::vector<int32_t>& AOnRequest,
                                             TLocateTotals& ATotals);
    // ABasicPositions: every basic symbol's position, as Basic_MoveLines gives them.
    void UpdateAllAttachSymbolsPos(const std::vector<TGPPointF>& ABasicPositions);

    // ---- Measures.cpp ----
    void Basic_UpdateDV();
    // A tuplet note's DV, as the tuplet gives it.
    struct TTupletNoteDV {
        int32_t BasicIndex = -1;
        float DV = 0;
    };
    // The DV of the notes of the tuplets, tuplet by tuplet (a note of two
    // tuplets takes the later one's).
    std::vector<TTupletNoteDV> GetTupletNoteDVs() const;
    // Every basic symbol's DV as Basic_UpdateDV gives it, by basic index: a
    // tuplet's value (where not 0), else the plain duration (0 for the
    // kinds without one).
    std::vector<float> Basic_GetDVs() const;
    // In one walk over the basic symbols: each one's arc facts, its
    // duration, and the measures.
    void Basic_UpdateArcPassesDVsAndMeasures();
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
    // place and full-beat flags and the measure's DVSum and FullBeatStep.
    void Measure_UpdateDVSum(int32_t AMeasureIndex, const TrecNvx4Meter& AMeter);
    // Gives the symbols of ARange the accompaniment's sub style, and their
    // own bounds as that style draws them.
    void Basic_SetAccompSubStyle(const TQkRange& ARange);

    // ---- PlayData.cpp ----
    void EventArray_MeterAndKeyAndTempoChange_Update_AllSong();
    void EventArray_MeterAndKeyAndTempoChange_Update_ForAnySong(int32_t ASongIndex);
    // The caret's song again, as play does with the options it plays by.
    void EventArray_MeterAndKeyAndTempoChange_Update_ForCaretSong();
    void EventArray_MeterAndKeyAndTempoChange_Update_ForSinglePartSong(int32_t ASongIndex);
    void EventArray_MeterAndKeyAndTempoChange_Update_ForMultiPartSong(int32_t ASongIndex);
    // The basic symbols whose changes count, in order, from the song's first
    // note: all of the song, or with bMultiPart those of its lines that are
    // empty or its systems' first parts.
    std::vector<int32_t> Song_GetSymbolsForChangeEvents(int32_t ASongIndex, bool bMultiPart) const;
    // The events of one song from its first note's value and ASymbols.
    void EventArray_MeterAndKeyAndTempoChange_Update_FromSymbols(int32_t ASongIndex,
                                                                  const std::vector<int32_t>& ASymbols);
    // The song's change events; null for a bad song.
    const TNvx4MeterAndKeyAndTempoChangeEventArray* Song_GetChangeEvents(int32_t ASongIndex) const;
    void UpdateMidiNotes_AllSong();
    // Marks in AReached each note it gives its key.
    void UpdateMidiNotes_ForAnySong(int32_t ASongIndex, std::vector<uint8_t>& AReached);
    // Each key from its event to the next key change, by basic index.
    void UpdateMidiNotes_ForSinglePartSong(int32_t ASongIndex, std::vector<uint8_t>& AReached);
    // Each key over the song positions up to the next key change: the
    // parts of a system sound together.
    void UpdateMidiNotes_ForMultiPartSong(int32_t ASongIndex, std::vector<uint8_t>& AReached);
    // The note's MIDI notes and key in AKey12, made again only when they
    // were made in another key.
    void Basic_SetMidiNotes(int32_t ANote, int32_t AKey12);
    // While the symbol AIndex is new: a note gets its MIDI notes in the key
    // AKeys the voice is in so far, which a meter or text symbol changes.
    void Basic_MakeMidiNotesEarly(int32_t AIndex, TrecNvx4KeyFollower& AKeys);
    // The meter, key and tempo a song starts with.
    TrecNvx5MeterAndKeyAndTempo Song_GetInitMeterAndKeyAndTempo(bool bFirstSong) const;
    // Each note's MIDI notes raised or lowered by an accidental written
    // earlier in its measure on the same pitch: only the measures of
    // ANotesWithAccidental can hold one.
    void UpdateMidiNotes_ModifiedByAccidental(const std::vector<int32_t>& ANotesWithAccidental);
    // The same for the notes of one measure; AActive holds the accidentals in force.
    void UpdateMidiNotes_ModifiedByAccidental_Note(int32_t ANote, std::vector<TrecNvx4Pitch>& AActive);

    // ---- Lines.cpp ----
    void GetArcInfoArray();
    // Each basic symbol's arc facts (CalcInfo.Arc): start and end of an arc,
    // and pass strictly inside one.
    std::vector<TrecNvx4CalcInfo_Arc> GetArcPasses() const;
    // Breaks the voice into lines; AOnLine runs on each line as soon as it is appended.
    void GetLineRangeArray(const std::function<void(int32_t ALineIndex)>& AOnLine, TLocateTotals& ATotals);
    // Appends one line of the measure range (invalid for a line of a return
    // alone) and the basic range; its first symbol takes in the overhang of
    // its lyrics.
    void AddLine(const TQkRange& AMeasureIndexRange, const TQkRange& ABasicIndexRange, bool bWithReturn,
                 TLocateTotals& ATotals);
    void LineInfoArray_GetBasicIndexRange();
    // Breaks the lines and justifies and places each one as it is broken,
    // in one walk; AOnRequest as Basic_UpdateSymbolsAndHorzPosFromAW says,
    // APositions each basic symbol's position in the row.
    void BreakJustifyAndPlaceLines(std::vector<int32_t>& AOnRequest, std::vector<TGPPointF>& APositions,
                                   TLocateTotals& ATotals);
    // Justifies the line to AWidth when its paragraph asks for it.
    void AdjustAWCoefToFitLayoutWidth(int32_t ALineIndex, float AWidth);
    // Stretches or squeezes one line of a justified paragraph to the width AWidth.
    void AdjustLineToFitWidth(int32_t ALineIndex, float AWidth, bool bLastNonEmptyLine);
    // AOnRequest and APositions as BreakJustifyAndPlaceLines gives them.
    void CreateArcs(const std::vector<int32_t>& AOnRequest, const std::vector<TGPPointF>& APositions,
                    TLocateTotals& ATotals);
    void GetFangZiInfoArray(const TLocateTotals& ATotals);
    // The measures the barlines with a volta mark open, in order: (measure, barline).
    std::vector<std::pair<int32_t, int32_t>> FangZi_GetOpenedMeasures() const;
    void CreateFangZis(TLocateTotals& ATotals);
    void ProcessAutoAlign_AttachBranches();
    void ProcessAutoAlign_WrappedAttachArcsAndFangZis();
    void Process_System();
    // ---- Systems.cpp: the four steps of Process_System ----
    void System_GetLineRangeArray();
    void System_GetLineInfoArray();
    void System_GetMeasureInfoArray_Meter();
    // The written measures before each system measure, long rests of part
    // 0 counted by their rest count: one walk over the measures.
    void System_GetBarNumberArray_WithLongRest();

    // ---- Arcs.cpp (GetArcInfoArray, GetArcPasses and CreateArcs above) ----
    // Pairs the arc marks of the voice into ArcRangeArray.
    void GetArcRangeArrayFromNoteABCAttachmentsInfo();
    void ArcInfoArray_GetBasicIndexRange();
    void ArcInfoArray_GetArcDepth();
    void ArcInfoArray_GetArcDepth_Start();
    void ArcInfoArray_GetArcDepth_End();
    void ArcInfoArray_GetTupletNumberAndVertOffsetCoef();
    void ArcInfoArray_GetbTie();
    // Fills ArcIndexesByStart.
    void ArcInfoArray_IndexByStart();
    // The barline's volta part set to NewText_ABC (VoltaPlanners.cpp).
    bool FangZi_PlanOnBarline(int32_t ABarline, const QString& NewText_ABC,
                              TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // The worker of the arc extenders, on arc info item AArcInfoIndex (ArcPlanners.cpp).
    bool ExtendArc(int32_t AArcInfoIndex, bool bCanCrossLine, bool bBackward,
                   TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    // What the arcs read of the basic symbols they do not hang on, kept in
    // arrays (Arcs.cpp).
    struct TArcRow;
    void ArcRow_Fill(TArcRow& ARow, const std::vector<int32_t>& AOnRequest, const TLocateTotals& ATotals) const;
    float ArcRow_EndTop(const TArcRow& ARow, int32_t AIndex) const;
    // From the arc's line indexes (the caller's): its shape, end offsets and
    // whole length in the one row of symbols, cleared of what lies under it
    // (the symbols there and the arcs AInside reports); false when a note
    // has no line.
    bool _CalcArcBasicInfo(TrecNvx4ArcInfoItem& AArcInfoItem, const TrecNvx4ArcsInside& AInside, TArcRow& ARow,
                           bool& bWrap, TNvx4SymbolArcShape& ArcShape, TGPPointF& ArcOffset_Start,
                           TGPPointF& ArcOffset_End, float& ArcLength_Full) const;
    // The attach entries of one arc: a full one, or a left and a right one.
    bool _CreateAttachItemFromArcInfoItem(TrecNvx4ArcInfoItem& AArcInfoItem, const TrecNvx4ArcsInside& AInside,
                                          TArcRow& ARow, bool& bWrap, TrecNvx4AttachBufferItem& AAttachItem_Full,
                                          TrecNvx4AttachBufferItem& AAttachItem_Left,
                                          TrecNvx4AttachBufferItem& AAttachItem_Right) const;
    // Appends an entry made by the arc or volta passes, names its index in
    // its symbol and takes the basic symbol's total bounds again.
    int32_t Attach_AddLayoutItem(TrecNvx4AttachBufferItem&& AItem, TLocateTotals& ATotals);

    // ---- Pages.cpp ----
    void CreateTitleBlock();
    void PageBuffer_CreateAll();
    void LocateAllSymbols();
    void GetParagraphRangeArray();
    void GetParagraphInfoArray();
    void ParagraphInfoArray_GetLineIndexRange();
    void LineInfoArray_Get_VertOffset_FirstLyricLine();
    // ---- LyricLayout.cpp: the lyrics moved to their lines ----
    void AdjustLyricsVertPos(TLocateTotals& ATotals);
    struct TVerseCounts;
    TVerseCounts Lyric_GetVerseCounts() const;
    int32_t _Lyric_FindSplit(int32_t ALineIndex, const TVerseCounts& ACounts, int32_t& CompoundVerseBufferIndex) const;
    int32_t _Lyric_FindJoin(int32_t ALineIndex, const TVerseCounts& ACounts, int32_t& CompoundVerseBufferIndex) const;
    void Lyric_MoveDown(int32_t ABasicIndex, float ADown, TLocateTotals& ATotals);
    // ---- LyricPlanners.cpp ----
    bool _Lyrics_CanMoveLyrics(int32_t ALyric, int32_t ANoteOffset, bool bTargetMustExist,
                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const;
    bool Lyrics_KeepAligned_CutVerse(int32_t AVerseBufferIndex, const TQkRange& ABasicIndexRange,
                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const;
    void LineInfoArray_GetBounds_SingleLine(const std::vector<int32_t>& AOnRequest,
                                            const std::vector<TGPPointF>& APositions, TLocateTotals& ATotals);
    void LineInfoArray_GetBaselineY();
    // How a line's symbols move from the one long row onto its page: to the
    // line's baseline and the left margin, then down where its page moves it.
    struct TLineMove {
        TGPPointF ToColumn;
        float Down = 0;
        bool bDown = false;
    };
    // Moves each line's bounds to its baseline and the left margin; the
    // move of its symbols goes into AMoves.
    void SingleLineToSinglePage(std::vector<TLineMove>& AMoves);
    void GetPageRangeArray();
    void PageInfoArray_GetIndexRange();
    void SinglePageToMultiPage(std::vector<TLineMove>& AMoves);
    // Moves a line down: its baseline and its bounds; its symbols' move goes into AMove.
    void Line_OffsetY(int32_t ALineIndex, float AOffsetY, TLineMove& AMove);
    // Moves the symbols of every line as AMoves says, in one walk, from
    // their positions in the row in APositions; their final positions go
    // there as well.
    void Basic_MoveLines(const std::vector<TLineMove>& AMoves, std::vector<TGPPointF>& APositions);
    void GetPageInfoArray();
    void Update_PageTitleBlockInfoArray_WithAttachPos();

    // ---- Drawing.cpp ----
    // The sign marker's picture below the page's last line, when it is on and its file loads.
    void DrawSignMarker(const IGPGraphics& g, int32_t APageIndex) const;
    void Process_HighlightRepeatSymbol();

    // ---- Underlines.cpp: the coloured display mode ----
    // With the coloured display mode on: each line's colours, then the
    // accompaniment passages' (which win), then the page symbols'.
    void Process_HighlightedMode();
    // A single-part line in the melody colours; a line of a multi-part
    // system in its part's colour (barlines and braces in theirs).
    void Process_HighlightedMode_Line(int32_t ALineIndex);
    // Every symbol of the range (and what hangs on it, when asked) in AColor.
    void HighlightedMode_SetColor_BasicIndexRange(const TQkRange& ABasicIndexRange, TGPColor AColor,
                                                  bool bIncludeAttachSymbol);
    // Notes, barlines, texts, meters, markers and their attachments in the
    // colours of a single-part melody.
    void HighlightedMode_SetColor_BasicIndexRange_MainMelody(const TQkRange& ABasicIndexRange);
    // One attachment of the melody in the colour of its kind; arcs, voltas
    // and articulations keep theirs, and automatic colours only change.
    void HighlightedMode_SetColor_MainMelodyAttachment(int32_t AAttachIndex);
    // The range and its attachments in the accompaniment colour.
    void HighlightedMode_SetColor_BasicIndexRange_AccompMelody(const TQkRange& ABasicIndexRange);
    void HighlightedMode_SetColor_AccompMelody();
    // Memos and title blocks of automatic colour in their colour-group entries.
    void HighlightedMode_SetColor_PageSymbol();

    // ---- Checks.cpp: the passes of RulesCheck, in its order ----
    void RulesCheck_TitleBlock();
    void RulesCheck_Measure_DVSum();
    void RulesCheck_Lyric_VerseLocate();
    void RulesCheck_Lyric_Overlap();
    void RulesCheck_Lyric_VerseTooSmall();
    void RulesCheck_OutOfPageLayout();
    void RulesCheck_Barline();
    void RulesCheck_Arc();
    void RulesCheck_Brace();
    void RulesCheck_Note();
    void RulesCheck_SystemAlign();
    void RulesCheck_Line();
    void RulesCheck_AttachSymbolFullOverlay();
    void RulesCheck_MeterChange();
    void RulesCheck_TooFar();
    void RulesCheck_FangZi();
    void RulesCheck_AccompMarker();
    void RulesCheck_PitchAccidental();

    // ---- Caret.cpp ----
    // An up or down move from symbol AIndex onto line ATargetLine.
    bool CanMoveCaret_Vert(int32_t AIndex, int32_t ATargetLine, TrecNvx4CaretPos_Index& NewCaretPos);
    // The selection's first rectangle in AView's device pixels; empty for an
    // empty selection or without a view.
    TRect GetSelectionRect_Device(const TrecNvx4ViewContext& AView) const;

    // ---- Highlight.cpp ----
    // Clears the highlight, then sets AHighlight when it names a symbol.
    void Highlight_SetToChecked(const TrecNvx4Highlight& AHighlight, bool bNamesASymbol);
    // The highlight is an attached symbol for which AIsKind holds.
    bool Highlight_IsAttachOf(bool (TNvx4SimpleBuffer::*AIsKind)(int32_t) const) const;
    // The edit positions of the highlighted branch; 0 without one.
    int32_t WithinSymbolEdit_GetBranchEditPosCount() const;
    // A branch cursor move by AStep: changes nothing unless a valid branch
    // edit with positions is on.
    bool WithinSymbolEdit_StepPos(int32_t (*AStep)(int32_t, int32_t), bool bNeedPositions);

    // ---- Queries.cpp ----
    // The meter, key and tempo a basic symbol writes itself: a meter
    // symbol's meter, a text's key-and-meters and tempo parts; all invalid
    // for the other kinds.
    static TrecNvx5MeterAndKeyAndTempo Basic_GetOwnMeterAndKeyAndTempo(const TNvx4Symbol& ASymbol);
    // The meter, key and tempo changes at a symbol from all its sources, the
    // last one found winning part by part; all invalid out of range.
    TrecNvx5MeterAndKeyAndTempo Basic_GetMeterAndKeyAndTempoChange(int32_t ABasicIndex) const;
    // As Basic_GetMeterAndKeyAndTempoChange, read from the symbol, its
    // attachments and the page title blocks.
    TrecNvx5MeterAndKeyAndTempo Basic_ReadMeterAndKeyAndTempoChange(int32_t ABasicIndex) const;
    // The first basic index in AFirst..ALast with a meter, key or tempo
    // change; -1 when none.
    int32_t Basic_FindNextChange(int32_t AFirst, int32_t ALast) const;
    // Needs: the attachments linked and the page title blocks placed. Writes:
    // ChangesDuringCompile, which the change queries read until
    // ChangesDuringCompile_Drop.
    void ChangesDuringCompile_Fill();
    void ChangesDuringCompile_Drop() { FStore.ChangesDuringCompile.reset(); }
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

    // Tests reach the passes one by one.
    friend struct TNvx4SimpleBufferTestAccess;
    friend class TNvx4SimpleBufferUnderlineVoice;

    using TrecArcMarkCarrier = TrecNvx4SimpleBufferStore::TrecArcMarkCarrier;
    using TrecBasicMidiFacts = TrecNvx4SimpleBufferStore::TrecBasicMidiFacts;
    using TrecBasicChangeItem = TrecNvx4SimpleBufferStore::TrecBasicChangeItem;
    static constexpr int32_t NoMidiKey = TrecNvx4SimpleBufferStore::NoMidiKey;
    // The carrier of the arc marks of the basic symbol ABasicIndex, which carries some.
    const TrecArcMarkCarrier& ArcMarkCarrierOf(int32_t ABasicIndex) const;
    // Whether the notes at the ends of an arc have the same pitches, or the
    // same within a measure.
    bool ArcEnds_PitchesMatch(const TrecArcMarkCarrier& AStart, const TrecArcMarkCarrier& AEnd) const;

    TNvx4ABCBuffer* FABCBuffer;
    TRequestDocOptionsEvent FEventHandler_RequestHMIDocOptions;
    std::shared_ptr<const TNvx4DVGroupItems> FDVGroupItems;
    bool FbBuildFailed = false;
};
