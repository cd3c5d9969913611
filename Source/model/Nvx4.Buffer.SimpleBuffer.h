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
//   .Queries.cpp   symbol buffer access, locations, in-symbol editing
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

    // ---- Symbol buffers (Queries.cpp) ----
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

    bool Basic_CheckIndex(int32_t AIndex) const;
    // Valid, non-empty and inside the buffer.
    bool Basic_CheckIndex(const TQkRange& AIndexRange) const;
    int32_t Basic_GetCount() const { return static_cast<int32_t>(BasicBuffer.size()); }
    int32_t Basic_GetLast() const { return Basic_GetCount() - 1; }
    bool Basic_IsEmpty() const { return BasicBuffer.empty(); }
    const TNvx4Symbol* Basic_GetSymbol(int32_t AIndex) const;
    TNvx4Symbol* Basic_GetSymbol(int32_t AIndex);
    TNvx4SymbolType Basic_GetSymbolType(int32_t AIndex) const;
    bool Basic_IsNote(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstNote; }
    bool Basic_IsBarline(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstBarline; }
    bool Basic_IsReturn(int32_t AIndex) const { return Basic_GetSymbolType(AIndex) == sbstReturn; }
    // The first note at or after From; -1 when none or From is no basic index.
    int32_t Basic_FindNextNote(int32_t From) const;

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
    // Its offset from its basic symbol (mm); (0, 0) when out of range.
    TGPPointF Attach_GetOffset(int32_t AIndex) const;
    // The basic, attached or page symbol a buffer index names; null otherwise.
    const TNvx4Symbol* GetSymbolFromSymbolBufferIndex(const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex) const;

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

    // ---- Measures and songs (Queries.cpp) ----
    int32_t Measure_GetCount() const { return static_cast<int32_t>(MeasureInfoArray.size()); }
    bool Measure_CheckIndex(int32_t AMeasureIndex) const;
    // The measure whose basic range holds AIndex; -1 for a symbol outside
    // every measure (a return).
    int32_t GetMeasureIndexFromBasicIndex(int32_t AIndex) const;
    int32_t SectionInfo_GetCount() const { return static_cast<int32_t>(SectionInfoArray.size()); }
    // The song whose non-empty basic range holds the index; -1 when none.
    int32_t SectionInfo_IndexOf_FromBasicIndex(int32_t ABasicIndex) const;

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
    void Basic_ModifyTupletDVWhenMeterFenMuIs8();
    void Process_ModifyAtFullBeat();
    void CalcInfo_UpdateDVPosWithinSong_AllSong();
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
    // The note (0-based) ANoteOffset notes on from the first note at or after From.
    int32_t Basic_FindNoteAfter(int32_t From, int32_t ANoteOffset) const;
    // Adds the attached symbol's index and bounds to its basic symbol's list.
    void Attach_LinkToBasicSymbol(int32_t AAttachIndex);

    TNvx4ABCBuffer* FABCBuffer;
    TRequestDocOptionsEvent FEventHandler_RequestHMIDocOptions;
    std::shared_ptr<const TNvx4DVGroupItems> FDVGroupItems;
    bool FbBuildFailed = false;
};
