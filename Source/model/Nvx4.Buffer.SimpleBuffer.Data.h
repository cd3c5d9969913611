#pragma once
// The data of the laid-out score model, in records that each have one
// writer: the symbol store, which the build fills; the layout facts, which
// the layout passes (and the build steps named beside each fact) write; the
// rules-check results, which the rules check writes; and what the player
// shows and builds its play buffer from, which its setters write. The model
// keeps each record privately and hands readers a const reference; who
// writes which record is told at the top of Nvx4.Buffer.SimpleBuffer.h.

#include "Nvx4.ABC.SymbolRecords.h"
#include "Nvx4.Buffer.SimpleBuffer.Records.h"
#include "Nvx4.Symbol.Common.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// ===========================================================================
// The symbol store
// ===========================================================================

// The symbols of one compile and what the build keeps of each basic symbol
// while it is new, so that the walks after it read no cold part of the
// symbols. Written only by the build: the section steps make the symbols
// and the per-symbol facts (Basic_AddItem, Attach_AddItem, Lyric_Add,
// PageBuffer_AddItem keep them together), the arc and volta passes of the
// layout append their symbols to the attach buffer, and the post passes
// finish each note's MIDI facts and the songs' change events. Each buffer
// owns its symbols; a symbol's own layout facts (CalcInfo: position,
// bounds) are written by the layout passes, its colours by the colour
// passes.
struct TrecNvx4SimpleBufferStore {
    // The key of the MIDI facts of a symbol whose MIDI notes are not made
    // (yet), and of the kinds that have none.
    static constexpr int32_t NoMidiKey = std::numeric_limits<int32_t>::min();

    // The arc marks a basic symbol carries: how many arcs end there, its
    // starts (one after the other in BasicArcStartings), and of a note of
    // one pitch that pitch, which the tie check compares.
    struct TrecArcMarkCarrier {
        int32_t BasicIndex = -1;
        int32_t Endings = 0;
        int32_t FirstStart = 0;
        int32_t StartCount = 0;
        bool bNote = false;
        bool bSinglePitch = false;
        TrecNvx4Pitch Pitch;
    };
    // What a basic symbol's MIDI notes were last made from: the key
    // (NoMidiKey for none yet and for the other kinds) and whether a pitch is
    // sharp or flat; and of a note of the notes 1 to 7 with one pitch, that
    // pitch, which is all the accidentals a measure carries read of it.
    struct TrecBasicMidiFacts {
        int32_t Key = NoMidiKey;
        bool bSharpOrFlat = false;
        bool bOnePitch1To7 = false;
        TNvx4Digit Digit = Digit1;
        TNvx4Accidental Accidental = ssNone;
        TNvx4Octave Octave = 0;

        TrecNvx4Pitch GetPitch() const;
    };
    // A basic symbol that carries a meter, key or tempo change, and the change.
    struct TrecBasicChangeItem {
        int32_t BasicIndex = -1;
        TrecNvx5MeterAndKeyAndTempo Value;
    };

    // ---- Symbol buffers (owned) ----
    // The symbols of the voice in text order; a basic index is a position here.
    std::vector<PNvx4Symbol> BasicBuffer;
    // The symbols hung on basic symbols: lyrics, articulations, arcs, voltas
    // and the attachments-section items.
    std::vector<TrecNvx4AttachBufferItem> AttachBuffer;
    // Memos and page title blocks of the page section.
    std::vector<PNvx4Symbol> PageBuffer;

    // ---- Change events of each song (the play-data post pass) ----
    std::vector<TNvx4MeterAndKeyAndTempoChangeEventArray> EventArray_MeterAndKeyAndTempoChange;

    // ---- Per basic symbol, kept with BasicBuffer by Basic_AddItem and Basic_Clear ----
    // The kind of each basic symbol. The kind queries read it while the
    // compile runs, so that the passes that only ask for kinds leave the
    // symbols alone; afterwards they ask the symbols, which tests may swap.
    std::vector<TNvx4SymbolType> BasicSymbolTypes;
    // The basic symbols hidden when they were added (their hide level comes
    // from their records, which a compile does not change), for the hide pass.
    std::vector<int32_t> HiddenBasicIndexes;
    // The basic symbols carrying a volta mark (the marks come from their
    // records, which a compile does not change), for the voltas.
    std::vector<int32_t> BasicFangZiMarkCarriers;
    // The plain duration of each note as written (0 for the other kinds).
    std::vector<float> BasicPlainDVs;
    // The symbols carrying arc marks, by ascending basic index, and their starts.
    std::vector<TrecArcMarkCarrier> BasicArcMarkCarriers;
    std::vector<TrecNvx4ABCArcStartingsInfoItem> BasicArcStartings;
    // Of every basic symbol (the MIDI post pass brings them up to date).
    std::vector<TrecBasicMidiFacts> BasicMidiFacts;

    // ---- The attachments section ----
    // The basic symbols attachments-section symbols were hung on (a symbol
    // once per item), for the change carriers.
    std::vector<int32_t> BasicIndexesWithAttachments;
    // The attach entries Attachments_CreateAll made in this compile.
    TQkRange AttachmentsSectionAttachRange = TQkRange::Invalid();

    // ---- While the build runs ----
    // From the page title blocks' placing to the MIDI notes, every change
    // carrier by ascending basic index (ChangesDuringCompile_Fill): the
    // passes that ask at every symbol skip the symbols. Empty outside that
    // stretch of the build.
    std::optional<std::vector<TrecBasicChangeItem>> ChangesDuringCompile;
};

// ===========================================================================
// The layout facts
// ===========================================================================

// Where everything stands: songs, paragraphs, measures, lines, pages,
// systems, the arcs and voltas of the voice, the title block. Written only
// by the passes of LocateAllSymbols and by the build steps named at each
// fact that is made before the layout or finished after it; read by
// everything after the build. The facts the passes walk for every symbol
// go here too, as arrays by basic index beside these.
struct TrecNvx4SimpleBufferLayout {
    // ---- Songs (the voice step; lines, title-block values and systems by the post passes) ----
    TNvx4SectionInfoArray SectionInfoArray;
    // ---- Paragraphs ----
    TRangeArray ParagraphRangeArray;
    TNvx4ParagraphInfoArray ParagraphInfoArray;
    // ---- Measures (the voice step; final meters and beats by the post passes) ----
    TNvx4MeasureInfoArray MeasureInfoArray;
    // ---- Lines ----
    // Lines as ranges of measure indexes.
    TRangeArray LineRangeArray;
    TNvx4LineInfoArray LineInfoArray;
    // ---- Pages ----
    // Pages as ranges of line indexes.
    TRangeArray PageRangeArray;
    TNvx4PageInfoArray PageInfoArray;
    // ---- Arcs of the voice (paired by the voice step; lines and symbols by the layout) ----
    TRangeArray ArcRangeArray;
    std::vector<TrecNvx4ArcInfoItem> ArcInfoArray;
    // The indexes into ArcInfoArray by ascending start, ties by end: what
    // starts at a note is found by binary search, as what ends there is in
    // ArcInfoArray itself (ordered by end).
    std::vector<int32_t> ArcIndexesByStart;
    // ---- Voltas of the voice ----
    TNvx4FangZiInfoArray FangZiInfoArray;
    // ---- Accompaniment passages as ranges of basic indexes (the voice step) ----
    TRangeArray AccompMarkerRangeArray;
    // ---- Systems as ranges of line indexes (Process_System, after the layout) ----
    TRangeArray SystemLineRangeArray;
    TNvx4SystemLineInfoArray SystemLineInfoArray;

    // ---- Title block (the title step, before the layout) ----
    // The lowest top the first line of page 0 may have, below the title block (mm).
    float FirstLineTop_Min = 0;
    std::vector<std::vector<IGPGraphicsPath>> TitleBlockPathes;
    TGPRectF TitleBlockBounds;
    std::vector<TGPRectF> TitleItemsBoundsArray;
    bool bWithTitleBlock = false;
    // ---- Page title blocks that introduce a line (a post pass) ----
    std::vector<TrecNvx5PageTitleBlockInfoItem_WithAttachPos> PageTitleBlockInfoArray_WithAttachPos;

    // ---- Hit testing (Attach_UpdateIndexArrayOfPage, after the layout) ----
    // The attach indexes of each page, ascending: a hit test reads only its page's.
    std::vector<std::vector<int32_t>> AttachIndexArrayOfPage;
};

// ===========================================================================
// Rules-check results
// ===========================================================================

// An attached symbol found too far from the basic symbol it hangs on:
// the distance (mm) from the anchor's point to the symbol's bounds.
struct TrecNvx4RulesCheckItem_TooFar {
    int32_t AttachIndex = -1;
    float Distance = 0;
};

// What the rules check found. Written only by RulesCheck, at the end of the
// build; the item arrays join with the rules check.
struct TrecNvx4SimpleBufferRulesCheckResult {
    bool RulesCheckResult_Error_TitleBlock_SongNameScatterAlign = false;
    bool RulesCheckResult_Error_TitleBlock_KeyAndMeters = false;
    bool RulesCheckResult_Error_TitleBlock_Tempo = false;
    int32_t RulesCheckResult_Error_Lyric_VerseSizeSocre = 0;
    std::vector<int32_t> RulesCheckResult_ErrorArray_LyricLocate;
    // The rectangles marked for the health-check item the user clicked.
    std::vector<TrecNvx4RectAtPage> HealthCheckup_IndicatorForItemClicked_PageRectArray;
};

// ===========================================================================
// Play state
// ===========================================================================

// What play writes into the model: the note shown as playing (the
// playing-note display) and what the play buffer maker keeps while it
// renders the songs. Written only through the model's setters of these
// fields; a new model starts with nothing playing.
struct TrecNvx4SimpleBufferPlayState {
    // Basic index of the note playing now; -1 when none.
    int32_t BasicBufferIndexOfPlayingNote = -1;
    int32_t MelodyVoiceWhenMakeBuffer = 0;
    int32_t AccompVoiceWhenMakeBuffer = 0;
    TRangeArray BasicIndexRangeArray_MadeBuffer;
    TrecMelodyDiffInfoItem MelodyDiffInfoItem;
    TRangeArray AccompMarkerRangeArrayForPlay;
    // Per basic symbol: a slur (no tie) carries it on to the next note;
    // made on the first question of a model.
    std::vector<uint8_t> SlurIntoNext;
    // Per basic symbol: how many of BasicIndexRangeArray_MadeBuffer hold it,
    // kept with the ranges, so a pass index is one look-up.
    std::vector<uint16_t> MadeCount;
    // Where the song being made starts its first note (a pickup's missing quarters).
    float AtTimeOfFirstNote = 0;
};
