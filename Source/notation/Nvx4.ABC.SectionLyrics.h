#pragma once
// The .Words section: lyric verses, each opened by a verse prefix and
// continued by lyric items. An item is one syllable, plain («我», «Hal-»,
// «“我») or in braces («{(女)[我]}», «{我_们__}»), optionally followed by
// skip marks: each "/" puts the next syllable one note further on, each "|"
// one barline further. This unit reads and writes the items and holds the
// verse and section records of the document buffer; the buffer runs the
// scan of the section's lines.

#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolLyricRecord.h"

#include <QString>

#include <memory>
#include <vector>

// The skip marks written after a syllable.
struct TrecNvx4ABCParseInfo_BarlinesAndNotesToSkip {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    int32_t BarlinesCount = 0;
    int32_t NotesCount = 0;

    // Invalid header, both counts 0.
    void SetToInvalid();
    // The relative location of the next syllable.
    TrecNvx4HorzLocation ToHorzLocation() const;
};

// One syllable.
struct TrecNvx4ABCParseInfo_PureLyric {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolPureLyricData Data;
    // A line break of the text follows the syllable.
    bool bLineBreak = false;

    // Invalid header, default data, no line break.
    void SetToInvalid();
    QString ToABCText(bool bAddSpaceWhenEndsWithLetter) const { return Data.ToABCText(bAddSpaceWhenEndsWithLetter); }
};

// One lyric item: a syllable and the skip marks after it.
struct TrecNvx4ABCParseInfo_Lyric {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4ABCParseInfo_PureLyric Text;
    TrecNvx4ABCParseInfo_BarlinesAndNotesToSkip RightLocation;

    void SetToInvalid();
    // The syllable and its skip marks; with bWithLineBreak the syllable's
    // line break follows as CR LF (bLineBreakUseCRLF) or CR.
    QString ToABCText(bool bWithLineBreak, bool bLineBreakUseCRLF) const;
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
    void AddItem(TrecNvx4ABCParseInfo_Lyric&& ALyric) { LyricsArray.push_back(std::move(ALyric)); }
    // Reads lyric items one after another from the range start and appends
    // them, up to the first that does not read; true when one was read.
    bool AppendToLyricsArray(const QString& ABCText_Lyrics, const TQkRange& ParseRange);
    // "1.", "1.2." or "1-3." when the prefix shows the verse number, else empty.
    QString GetVerseNumberText() const;
    TrecNvx4LyricVersePrefix_VertInfo* GetVertInfoPtr() { return &VersePrefix.Value.VertInfo; }
    void Initialize(const TrecNvx4LyricVersePrefix_WithParseInfo& APrefix,
                    const std::vector<TrecNvx4ABCParseInfo_Lyric>& ALyricsArray, const TQkRange& AABCTextRange);
    // One lyric line sung to several verses from the first on.
    bool IsCompound() const { return VersePrefix.Value.VertInfo.IsCompound(); }
    bool IsEmpty() const { return LyricsArray.empty(); }
    bool IsValid() const { return VersePrefix.IsValid(); }
    // Invalid prefix, no lyrics, invalid ranges.
    void SetToInvalid();
    // The short prefix, a CR, then the lyrics.
    QString ToABCText() const;
    // The items' texts in order, a blank between two that would otherwise
    // read as one; the range of each non-empty item's text in the result.
    QString ToABCText_Lyrics(std::vector<TQkRange>& LyricTextRangeArray_WithinResult) const;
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

// Every compile reads the lyrics anew, tens of thousands of items of a few
// hundred bytes each: the arrays of the verses freed by one compile keep
// their room for the verses of the next, so that reading them neither
// regrows the arrays nor touches fresh memory every time.
struct TrecNvx4ABCParseInfo_Section_Lyrics : TrecNvx4ABCSectionRanges {
    std::vector<TrecNvx4ABCParseInfo_Lyrics_Verse> VerseBuffer;
    TrecNvx4ABCSectionCalcInfo_Lyrics CalcInfo;

    TrecNvx4ABCParseInfo_Section_Lyrics() = default;
    TrecNvx4ABCParseInfo_Section_Lyrics(const TrecNvx4ABCParseInfo_Section_Lyrics&) = default;
    TrecNvx4ABCParseInfo_Section_Lyrics(TrecNvx4ABCParseInfo_Section_Lyrics&&) = default;
    TrecNvx4ABCParseInfo_Section_Lyrics& operator=(const TrecNvx4ABCParseInfo_Section_Lyrics&) = default;
    TrecNvx4ABCParseInfo_Section_Lyrics& operator=(TrecNvx4ABCParseInfo_Section_Lyrics&&) = default;
    // Leaves the room of its lyrics arrays to the verses of later sections.
    ~TrecNvx4ABCParseInfo_Section_Lyrics();

    void AddItem(const TrecNvx4ABCParseInfo_Lyrics_Verse& AVerse) { VerseBuffer.push_back(AVerse); }
    // Appends a verse with that prefix and range and no lyrics yet; its
    // lyrics array reuses the room a freed section left.
    TrecNvx4ABCParseInfo_Lyrics_Verse& AddVerse(const TrecNvx4LyricVersePrefix_WithParseInfo& APrefix,
                                                const TQkRange& AABCTextRange);
    void Clear()
    {
        ClearRanges();
        RecycleLyricsArrays();
        VerseBuffer.clear();
        CalcInfo.SetToDefault();
    }
    int32_t GetBufferItemCount() const { return static_cast<int32_t>(VerseBuffer.size()); }
    // The last lyric of the last verse that has lyrics; nullptr when none has.
    TrecNvx4ABCParseInfo_Lyric* GetLastLyricPtr();

private:
    // Hands the verses' lyrics arrays, emptied, to later AddVerse calls.
    void RecycleLyricsArrays();
};

// While one lives, the syllables read without braces on this thread that
// have the same characters and centring share one normalised copy of their
// data, and so one text: a score sings a few dozen syllables thousands of
// times. The scan of the section keeps one; scopes nest, each starts empty.
class TNvx4LyricSyllableMemoScope {
public:
    TNvx4LyricSyllableMemoScope();
    ~TNvx4LyricSyllableMemoScope();
    TNvx4LyricSyllableMemoScope(const TNvx4LyricSyllableMemoScope&) = delete;
    TNvx4LyricSyllableMemoScope& operator=(const TNvx4LyricSyllableMemoScope&) = delete;

    struct TMemo;

private:
    std::unique_ptr<TMemo> FMemo;
    TMemo* FPrevious = nullptr;
};

// One syllable in braces: «{prefix[centred]postfix}», each "_" one more
// underline under the character before it. Escapes of four hex digits
// («\x005f») stand for characters that would otherwise mean something here.
// EndIndex at the "}".
bool ABC_Parse_PureLyric_Braced(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_PureLyric& Info,
                                int32_t& EndIndex);
// One syllable without braces: an optional opening mark, then an escape, a
// run of letters (with the "-" that ends it) or any one other character,
// then closing marks. A lone closing mark is a syllable too.
bool ABC_Parse_PureLyric_Plain(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_PureLyric& Info,
                               int32_t& EndIndex);
// A syllable in either form and the blanks after it (EndIndex at the last
// blank); a CR or LF among them sets bLineBreak.
bool ABC_Parse_PureLyric(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_PureLyric& Info,
                         int32_t& EndIndex);
// A run of "|" and "/" at the range start; EndIndex at its last mark.
bool ABC_Parse_BarlinesAndNotesToSkip(const QString& Text, const TQkRange& Range,
                                      TrecNvx4ABCParseInfo_BarlinesAndNotesToSkip& Info, int32_t& EndIndex);
// Reads one lyric item (a syllable, its skip marks and the blanks after
// either); a line break among those blanks is kept with the syllable.
bool ABC_Parse_Lyric(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Lyric& Lyric,
                     int32_t& EndIndex);
