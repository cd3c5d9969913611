#pragma once
// The data of the laid-out score model, in records that each have one
// writer: the rules-check results, which the rules check writes, and what
// the player shows and builds its play buffer from, which its setters
// write. The model keeps each record privately and hands readers a const
// reference; who writes which record is told at the top of
// Nvx4.Buffer.SimpleBuffer.h.

#include "Nvx4.Buffer.SimpleBuffer.Records.h"

#include <cstdint>
#include <vector>

// ===========================================================================
// Rules-check results
// ===========================================================================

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
};
