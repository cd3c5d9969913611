#pragma once
// The .Words section: lyric verses, each opened by a verse prefix and
// continued by lyric items.

#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"

#include <QString>

#include <vector>

struct TrecNvx4ABCParseInfo_PureLyric {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    // A line break of the text follows the syllable.
    bool bLineBreak = false;

    void SetToInvalid()
    {
        Header.SetToInvalid();
        bLineBreak = false;
    }
};

struct TrecNvx4ABCParseInfo_Lyric {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4ABCParseInfo_PureLyric Text;

    void SetToInvalid()
    {
        Header.SetToInvalid();
        Text.SetToInvalid();
    }
};

struct TrecNvx4ABCParseInfo_Lyrics_Verse {
    TrecNvx4LyricVersePrefix_WithParseInfo VersePrefix;
    std::vector<TrecNvx4ABCParseInfo_Lyric> LyricsArray;
    // From the prefix to the last lyric.
    TQkRange ABCTextRange;
    // Filled by the model.
    TQkRange AttachIndexRange;
    int32_t FromBasicIndex = -1;

    void AddItem(const TrecNvx4ABCParseInfo_Lyric& ALyric) { LyricsArray.push_back(ALyric); }
    bool IsEmpty() const { return LyricsArray.empty(); }
    bool IsValid() const { return VersePrefix.IsValid(); }
};

struct TrecNvx4ABCSectionCalcInfo_Lyrics {
    int32_t TotalVerseCount = 0;
    std::vector<int32_t> CompoundVerseArray;

    void SetToDefault()
    {
        TotalVerseCount = 0;
        CompoundVerseArray.clear();
    }
};

struct TrecNvx4ABCParseInfo_Section_Lyrics : TrecNvx4ABCSectionRanges {
    std::vector<TrecNvx4ABCParseInfo_Lyrics_Verse> VerseBuffer;
    TrecNvx4ABCSectionCalcInfo_Lyrics CalcInfo;

    void AddItem(const TrecNvx4ABCParseInfo_Lyrics_Verse& AVerse) { VerseBuffer.push_back(AVerse); }
    void Clear()
    {
        ClearRanges();
        VerseBuffer.clear();
        CalcInfo.SetToDefault();
    }
    int32_t GetBufferItemCount() const { return static_cast<int32_t>(VerseBuffer.size()); }
    // The last lyric of the last verse that has lyrics; nullptr when none has.
    TrecNvx4ABCParseInfo_Lyric* GetLastLyricPtr();
};

// Reads one lyric item (a syllable and the skip marks after it).
bool ABC_Parse_Lyric(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Lyric& Lyric,
                     int32_t& EndIndex);
