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
    // What the lyrics hung on a basic symbol tell the lyric spacing and
    // placing walks: how many there are and whether one of them is an
    // English lyric, which asks for the wider gap.
    struct TrecBasicLyricFacts {
        int32_t Count = 0;
        bool bEnglish = false;
    };
    // A return and its options.
    struct TrecBasicReturn {
        int32_t BasicIndex = -1;
        TrecNvx4SymbolReturnPrivateOptions Options;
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
    // The kind of each basic symbol, which the kind queries read, so that
    // the passes and planners that only ask for kinds leave the symbols alone.
    std::vector<TNvx4SymbolType> BasicSymbolTypes;
    // The basic symbols hidden when they were added (their hide level comes
    // from their records, which a compile does not change), for the hide pass.
    std::vector<int32_t> HiddenBasicIndexes;
    // The returns by ascending basic index with their options (from their
    // records, which a compile does not change), for the songs and the
    // paragraphs they close.
    std::vector<TrecBasicReturn> BasicReturns;
    // The basic symbols carrying a volta mark (the marks come from their
    // records, which a compile does not change), for the voltas.
    std::vector<int32_t> BasicFangZiMarkCarriers;
    // The plain duration of each note as written (0 for the other kinds).
    std::vector<float> BasicPlainDVs;
    // 1 for a rest (a note of pitch 0), else 0: the search for a lyric's
    // next note, which every lyric of the rules check runs, steps over rests.
    std::vector<uint8_t> BasicRests;
    // The symbols carrying arc marks, by ascending basic index, and their starts.
    std::vector<TrecArcMarkCarrier> BasicArcMarkCarriers;
    std::vector<TrecNvx4ABCArcStartingsInfoItem> BasicArcStartings;
    // Of every basic symbol (the MIDI post pass brings them up to date).
    std::vector<TrecBasicMidiFacts> BasicMidiFacts;
    // Of every basic symbol, kept by Attach_LinkToBasicSymbol as it links a
    // lyric: the lyric walks find the notes with lyrics here and read no
    // lyric symbol.
    std::vector<TrecBasicLyricFacts> BasicLyricFacts;

    // ---- The attachments section ----
    // How many attachments-section voltas were hung on basic symbols: the
    // attached voltas read no symbol's list while there are none.
    int32_t AttachFangZisLinkedCount = 0;
    // How many braces were hung on basic symbols: while there are none, no
    // line starts a system and the systems read no line's symbols.
    int32_t AttachBracesLinkedCount = 0;
    // How many long-rest bars were hung on basic symbols: while there are
    // none, every measure counts one in the bar numbers and no measure's
    // symbols are read.
    int32_t LongRestsLinkedCount = 0;
    // The basic symbols hung on by an attachments-section symbol that
    // carries a meter, key or tempo change (bar numbers and most texts carry
    // none), once per such symbol, as it is linked: the change carriers read
    // only these.
    std::vector<int32_t> BasicIndexesWithAttachedChanges;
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
    // Whether arcs start at, end at or pass each basic symbol (by basic
    // index; the duration walk writes it, and each symbol's copy with it).
    std::vector<TrecNvx4CalcInfo_Arc> BasicArcPasses;
    // ---- Voltas of the voice ----
    TNvx4FangZiInfoArray FangZiInfoArray;
    // ---- Accompaniment passages as ranges of basic indexes (the voice step) ----
    TRangeArray AccompMarkerRangeArray;
    // ---- Systems as ranges of line indexes (Process_System, after the layout) ----
    TRangeArray SystemLineRangeArray;
    TNvx4SystemLineInfoArray SystemLineInfoArray;
    // The measures written before each system measure, a long-rest bar of
    // part 0 counted by its rest count; one more entry than system measures,
    // the last the whole count (Process_System). Bar numbers read it instead
    // of counting from the first measure each time.
    std::vector<int32_t> BarNumberArray_WithLongRest;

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

// The kinds of rules-check items, one per result field (a report line
// names its item by this id and its index in that field).
enum TNvx4RulesCheckResult_ErrorID : uint8_t {
    rcreNone,
    rcreTitleBlock_SongNameScatterAlign,
    rcreTitleBlock_KeyAndMeters,
    rcreTitleBlock_Tempo,
    rcreMeasureDVSum,
    rcreLyricLocate,
    rcreLyricOverlap,
    rcreLyircVerseTooSmall,
    rcreOutOfPageLayout_AttachSymbol,
    rcreOutOfPageLayout_PageSymbol,
    rcreBarline,
    rcreArc,
    rcreBracePos,
    rcreInterval,
    rcreSystemAlign,
    rcreLine,
    rcreAttachSymbolFullOverlay,
    rcreMeterChange,
    rcreTooFar,
    rcreFangZi,
    rcreAccompMarker,
    rcrePitchAccidental
};

// The verse lines that hold lyrics and the lyrics in them.
struct TrecNvx4RulesCheckItem_LyricVerseSize {
    int32_t VerseCount = 0;
    int32_t LyricCount = 0;
    // 0 below two verse lines; else (20 - lyrics per line, rounded) x 10, at least 0.
    int32_t GetScore() const;
};

// Two verses of one verse number over the same notes.
struct TrecNvx4RulesCheckItem_LyricOverlap {
    int32_t VerseIndex1 = -1;
    int32_t VerseIndex2 = -1;
    TQkRange BasicIndexRange;
};

// An attach or page symbol reaching Extra mm out of the layout rectangle.
struct TrecNvx4RulesCheckItem_OutOfPageLayout {
    int32_t SymbolIndex = -1;
    float Extra = 0;
    // Extra rounded (halves to even).
    int32_t GetScore() const;
};

// Cause 0: a repeat start ends a line; 1: two barlines in a row; 2: squeezed below AW 0.1.
struct TrecNvx4RulesCheckItem_Barline {
    int32_t SymbolIndex = -1;
    int32_t Cause = 0;
};

// A slur over repeated pitches without a tie (SymbolIndex: its attach index).
struct TrecNvx4RulesCheckItem_Arc {
    int32_t SymbolIndex = -1;
    int32_t Cause = 0;
};

// Cause 0: a brace Extra mm away from its automatic place; 1: a straight-bracket extend symbol.
struct TrecNvx4RulesCheckItem_Brace {
    int32_t SymbolIndex = -1;
    float Extra = 0;
    int32_t Cause = 0;
    int32_t GetScore() const;
    // "%s. (%d) +%d" with the cause's text; empty for an unknown cause.
    QString GetDescription() const;
};

// Cause 0: a leap of Extra semitones beyond an octave; 1: a rest with dashes.
struct TrecNvx4RulesCheckItem_Note {
    int32_t SymbolIndex = -1;
    int32_t Extra = 0;
    int32_t Cause = 0;
    int32_t GetScore() const;
    QString GetDescription() const;
};

// A system line whose parts do not meet on the beats.
struct TrecNvx4RulesCheckItem_SystemAlign {
    int32_t SystemLineIndex = -1;
    float Extra = 10.0f;
    int32_t Cause = 0;
    int32_t GetScore() const { return 10; }
};

// A line end: bit 1 no barline, bit 2 not justified, bit 4 a locked symbol.
struct TrecNvx4RulesCheckItem_Line {
    int32_t LineIndex = -1;
    float Extra = 0;
    int32_t Cause = 0;
    int32_t GetScore() const;
    QString GetDescription() const;
};

// Declared for meter changes; no check makes one.
struct TrecNvx4RulesCheckItem_MeterChange {
    int32_t SystemMeasureIndex = -1;
    int32_t Cause = 0;
};

// An attached symbol found too far from the basic symbol it hangs on:
// the distance (mm) from the anchor's point to the symbol's bounds.
struct TrecNvx4RulesCheckItem_TooFar {
    int32_t AttachIndex = -1;
    float Distance = 0;
    int32_t Cause = 0;
    // Distance / 5, truncated.
    int32_t GetScore() const { return static_cast<int32_t>(Distance / 5); }
};

// The volta brackets of a line whose tops differ by Extra mm.
struct TrecNvx4RulesCheckItem_FangZi {
    int32_t LineIndex = -1;
    float Extra = 0;
    int32_t Cause = 0;
    // Extra / 0.1, truncated, + 5.
    int32_t GetScore() const;
};

// Two attach symbols of one basic symbol lying on top of each other.
struct TrecNvx4RulesCheckItem_AttachSymbolFullOverlay {
    int32_t AttachIndex1 = -1;
    int32_t AttachIndex2 = -1;
    int32_t GetScore() const { return 50; }
};

// An accompaniment marker outside every matched passage.
struct TrecNvx4RulesCheckItem_AccompMarker {
    int32_t SymbolIndex = -1;
    int32_t GetScore() const { return 10; }
};

// A note written with #3, b4, #7 or b1.
struct TrecNvx4RulesCheckItem_PitchAccidental {
    int32_t SymbolIndex = -1;
    int32_t GetScore() const { return 10; }
};

// What the rules check found. Written only by the rules check: the online
// part (title flags, measure durations, lyric placement and overlap) at the
// end of every build, the rest when the full check runs; each check
// empties only its own field.
struct TrecNvx4SimpleBufferRulesCheckResult {
    bool RulesCheckResult_Error_TitleBlock_SongNameScatterAlign = false;
    bool RulesCheckResult_Error_TitleBlock_KeyAndMeters = false;
    bool RulesCheckResult_Error_TitleBlock_Tempo = false;
    TrecNvx4RulesCheckItem_LyricVerseSize RulesCheckResult_Error_Lyric_VerseSize;
    int32_t RulesCheckResult_Error_Lyric_VerseSizeSocre = 0;
    std::vector<int32_t> RulesCheckResult_ErrorArray_MeasureDVSum;
    std::vector<int32_t> RulesCheckResult_ErrorArray_LyricLocate;
    std::vector<TrecNvx4RulesCheckItem_LyricOverlap> RulesCheckResult_ErrorArray_LyricOverlap;
    std::vector<TrecNvx4RulesCheckItem_Barline> RulesCheckResult_ErrorArray_Barline;
    std::vector<TrecNvx4RulesCheckItem_OutOfPageLayout> RulesCheckResult_ErrorArray_OutOfPageLayout_AttachSymbol;
    std::vector<TrecNvx4RulesCheckItem_OutOfPageLayout> RulesCheckResult_ErrorArray_OutOfPageLayout_PageSymbol;
    std::vector<TrecNvx4RulesCheckItem_Arc> RulesCheckResult_ErrorArray_Arc;
    std::vector<TrecNvx4RulesCheckItem_Brace> RulesCheckResult_ErrorArray_Brace;
    std::vector<TrecNvx4RulesCheckItem_Note> RulesCheckResult_ErrorArray_Note;
    std::vector<TrecNvx4RulesCheckItem_SystemAlign> RulesCheckResult_ErrorArray_SystemAlign;
    std::vector<TrecNvx4RulesCheckItem_Line> RulesCheckResult_ErrorArray_Line;
    std::vector<TrecNvx4RulesCheckItem_AttachSymbolFullOverlay> RulesCheckResult_ErrorArray_AttachSymbolFullOverlay;
    std::vector<TrecNvx4RulesCheckItem_MeterChange> RulesCheckResult_ErrorArray_MeterChange;
    std::vector<TrecNvx4RulesCheckItem_TooFar> RulesCheckResult_ErrorArray_TooFar;
    std::vector<TrecNvx4RulesCheckItem_FangZi> RulesCheckResult_ErrorArray_FangZi;
    std::vector<TrecNvx4RulesCheckItem_AccompMarker> RulesCheckResult_ErrorArray_AccompMarker;
    std::vector<TrecNvx4RulesCheckItem_PitchAccidental> RulesCheckResult_ErrorArray_PitchAccidental;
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
