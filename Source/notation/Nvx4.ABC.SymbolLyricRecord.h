#pragma once
// One lyric syllable as the .Words section holds it, and the record of the
// lyric symbol built from it. A syllable is a text split into a prefix
// (typically an opening bracket or a singer's mark), a centred part that
// stands under the note and a postfix (typically punctuation), with one
// melisma-underline count per character. The unit normalises syllables,
// writes them in the form the lyrics reader takes back, edits their
// punctuation and merges two syllables into one.
//
// Indexes into the text are 0-based UTF-16 positions.

#include "MyUtils.GDIPlus.FontEngine.h"
#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <vector>

struct TrecNvx4SymbolPureLyricData;
using PNvx4SymbolPureLyricData = TrecNvx4SymbolPureLyricData*;

// The underline counts of a syllable's characters. A syllable has a few
// characters and a score tens of thousands of syllables, each copied from
// its parse record into its symbol: the counts of up to six characters are
// kept inline, so that neither the copy nor the record takes a heap block.
using TNvx4LyricUnderlineCounts = QVarLengthArray<int32_t, 6>;

struct TrecNvx4SymbolPureLyricData {
    // The whole syllable: prefix, centred part, postfix.
    QString Text;
    // The centred part within Text.
    TQkRange TextCenteredRange{0, 1};
    // One entry per character of Text: its number of underlines.
    TNvx4LyricUnderlineCounts TextUnderlineCountArray;

    // Empty text, range (0, 1), no counts.
    void SetToDefault() { *this = TrecNvx4SymbolPureLyricData(); }
    // A text, a non-empty centred range inside it.
    bool IsValid() const;

    // The parts of the text; empty when the data is not valid.
    QString GetPrefixText() const;
    QString GetCenteredText() const;
    QString GetPostfixText() const;
    // The centred part and the postfix.
    QString GetLyricText() const;
    // The lengths of those parts; 0 when the data is not valid.
    int32_t GetPrefixTextCharCount() const;
    int32_t GetCenteredTextCharCount() const;
    int32_t GetPostfixTextCharCount() const;
    int32_t GetLyricTextCharCount() const;
    // The last character of Text; #0 for an empty text.
    QChar GetLastChar() const;
    bool IsWithPrefixText() const { return GetPrefixTextCharCount() > 0; }
    bool IsWithPostfixText() const { return GetPostfixTextCharCount() > 0; }

    // The largest count from the centred part on, the count array read as
    // CheckUnderlineArray leaves it; 0 when the data is not valid.
    int32_t GetUnderlineMaxCount() const;
    bool IsWithUnderline() const { return GetUnderlineMaxCount() > 0; }
    // Every count from the centred part on becomes AUnderlineCount.
    void SetUnderlineCount(int32_t AUnderlineCount);

    // The prefix is exactly one opening bracket or quote.
    bool PrefixIsLeftBiaoDian() const;
    // The postfix is not empty and made of closing punctuation only.
    bool PostfixIsRightBiaoDian() const;
    // Valid and the last character is closing punctuation or "-".
    bool EndsWithRightBiaoDianOrMinus() const;
    // Valid, no prefix, starts with a letter, and all but a final closing
    // mark are letters, blanks or "-".
    bool IsEnglishLyric() const;
    // The lyric text, plus a blank when asked and the text ends with a letter.
    QString ExtractLyric(bool bAddSpaceWhenEndsWithLetter) const;
    // The quarters the underlines of the lyric text span: 1 for a character
    // without underline, 0.5 for one, 0.25 for two, 0.125 for three;
    // punctuation and blanks count nothing.
    float GetTotalDuration() const;

    // ---- normalisation ----
    // CheckUnderlineArray, then the blanks round the prefix and the centred
    // part and those ending the postfix go with their counts.
    void Check();
    // A count array that does not match the text becomes all zeros.
    void CheckUnderlineArray();
    // A centred range over the whole of a text ending in a blank loses the blank.
    void CheckCenteredRange();
    // An English lyric ending in closing punctuation or "-" does not centre that mark.
    void CheckForEnglishLyric();

    // ---- edits ----
    // Replaces the prefix; the counts of the new prefix are 0.
    void SetPrefixText(const QString& NewValue_PrefixText);
    // Adds (types 1 to 8: "，" "。" "！" "；" "," "." "!" ";"), replaces or
    // removes (type 0) the punctuation after the syllable; with bOnlyCalc
    // only says whether it would apply. A trailing blank is always dropped.
    bool AddBiaoDian(int32_t BiaoDianType, bool bOnlyCalc);
    // This syllable and the next one as one: both are checked first; two
    // English lyrics are joined with a blank. The centred range is this one's;
    // a NewUnderlineCount of 0 or more replaces every count.
    TrecNvx4SymbolPureLyricData Merge(TrecNvx4SymbolPureLyricData* APNextData, int32_t NewUnderlineCount);

    // ---- text form ----
    // The syllable may be written without braces.
    bool CanNoDaKuoHao_ForToABCText() const;
    // The syllable may be written in braces without the centring brackets.
    bool CanNoZhongKuoHao_ForToABCText() const;
    // The syllable as the lyrics reader takes it back (checked first); empty
    // when not valid.
    QString ToABCText(bool bAddSpaceWhenEndsWithLetter) const;

    bool operator==(const TrecNvx4SymbolPureLyricData& o) const = default;
};

// The record of the lyric symbol.
struct TrecNvx4SymbolLyric {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TrecNvx4SymbolPureLyricData Data;
    TrecNvx4LyricExtraData ExtraData;
    QString VerseNumberText;

    // Default style, data and extra data (from the current options), no verse number.
    void SetToDefault();
    TGPColor GetColor() const { return ExtraData.GetColor(); }
    // The font of the syllable's usage.
    IGPFont GetFont() const;
    IGPFontFamily GetFontFamily() const;
    // (0.8, 1) for lctCompressX, (1, 0.8) for lctCompressY, else (1, 1).
    TGPPointF GetScaleForCompress() const;
    bool IsCompress() const { return ExtraData.CompressType != lctNormal; }
    bool IsOcupy() const { return ExtraData.bOcupy; }
    bool IsValid() const { return Data.IsValid(); }
    bool IsEnglishLyric() const { return Data.IsEnglishLyric(); }
    bool IsWithUnderline() const { return Data.IsWithUnderline(); }
    int32_t GetLyricTextCharCount() const { return Data.GetLyricTextCharCount(); }
};
using PNvx4SymbolRecLyric = TrecNvx4SymbolLyric*;
