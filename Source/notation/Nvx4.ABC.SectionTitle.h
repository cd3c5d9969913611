#pragma once
// The .Title section: the song's title block as seven text lines (an
// introduction, the title, two subtitles, the key and meters, the credits
// and the expression), each "key = text" with its text in the element form
// of the text symbol, and one "LinePos" line with their vertical places:
//
//     Title = {我的歌}
//     KeyAndMeters = {1=C,2/4}
//     WordsByAndMusicBy = {甲,乙}
//     Expression = {J=90}
//     LinePos = 0.0, 0.0, 16.0, 20.0, 16.0, 16.0, 20.0
//
// Here are the item reader and writer, the title buffer that the section,
// the title-block page symbol and the dialogs share, the queries that take
// the first meter, key and tempo out of it for layout and playback, and the
// edits that change its first key and starting tempo. The layout of the
// title block on the page is one layer up (Nvx4.TitleBlock), since it draws
// through the text symbol.

#include "MyUtils.Range.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.Common.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

enum TNvx4SectionTitleItemType : uint8_t {
    tbitIntro,
    tbitTitle,
    tbitSubTitle,
    tbitSubTitle2,
    tbitKeyAndMeters,
    tbitWordsByAndMusicBy,
    tbitExpression,
    tbitLinePos
};
constexpr int SectionTitleItemTypeCount = tbitLinePos + 1;
// The seven text items, tbitIntro to tbitExpression.
constexpr int SectionTitleTextItemCount = tbitExpression + 1;
// The most characters a title text keeps.
constexpr int32_t SectionTitle_MaxTextLength = 300;

// "Intro", "Title", ..., "Expression", "LinePos", indexed by TNvx4SectionTitleItemType.
const QStringList& ABC_SectionTitleItemKeys();

// The texts in ABC form, indexed by item type (the last slot is unused).
using TNvx4TitleABCTextArray = std::array<QString, SectionTitleItemTypeCount>;
// The vertical places of the seven text lines, mm from the top of the
// title block's layout rectangle (the last slot is unused).
using TNvx4TitleLinePosArray = std::array<float, SectionTitleItemTypeCount>;

// The default line places of a buffer: 16 mm for the subtitle, the key
// and meters and the credits in a document of the newer file version, 13
// otherwise.
TNvx4TitleLinePosArray SectionTitle_GetDefaultLinePosArray();

// One line of the section.
struct TrecNvx4SectionTitleItem {
    TNvx4SectionTitleItemType ItemType = tbitTitle;
    QString ABCText;
    TNvx4TitleLinePosArray LinePosArray{};

    // "key = text": the key, any case, opens the trimmed text before the
    // "=" (followed by a blank or nothing); the value runs from the first
    // to the last non-blank after it. A text value (cut to 300 characters)
    // always reads; a "LinePos" value needs seven numbers. EndPos at the
    // value's last character (at the "=" for an empty value).
    bool FromABCText(const QString& S, const TQkRange& ParseRange, TNvx4ABCTokenInfoItems& TokenItems,
                     int32_t& EndPos);
    // "key = text", or "LinePos = " and the seven places with one decimal.
    QString ToABCText() const;
    void InitializeToText(TNvx4SectionTitleItemType AItemTypeForText, const QString& AABCText);
    void InitializeToLinePos(const TNvx4TitleLinePosArray& ALinePosArray);
    bool IsLinePos() const { return ItemType == tbitLinePos; }
};

// The title block of a song.
struct TrecNvx4SectionTitleBuffer {
    TNvx4TitleABCTextArray ABCTextArray;
    TNvx4TitleLinePosArray LinePosArray{};

    TrecNvx4SectionTitleBuffer() { SetToDefault(); }
    // Empty texts and the default line places.
    void SetToDefault();
    // The defaults, then that one text.
    void InitializeToSingleItem(TNvx4SectionTitleItemType AItemType, const QString& AText);
    // The defaults, the title, the key with the meter in braces, and the
    // expression: "{J_=%.0f}" of twice the tempo under an eighth-note
    // meter, else "{J=%.0f}".
    void InitializeFromTitleAndKeyAndMeterAndTempo(const QString& ASongTitle, const TrecNvx4KeySignature& AKey,
                                                   const TrecNvx4Meter& AMeter, float ATempo);
    // A text item's text into its slot, or all places of a "LinePos" item.
    void UpdateFromItem(const TrecNvx4SectionTitleItem& AItem);
    // All seven texts blank.
    bool IsEmpty() const;
    // Every text trimmed of blanks at both ends.
    void Trim();
    QString GetText(TNvx4SectionTitleItemType AItemType) const;

    // ".Title" and CR (with the flag), the seven text items, "LinePos",
    // each followed by CR.
    QString ToABCText(bool bWithSectionName) const;
    // "{text}, " for each text, then the seven places "%.1f" joined by
    // ", ", in braces with the flag.
    QString ToABCText_SingleLine(bool bWithDaKuoHao) const;
    // The title without the blanks that do not stand between two ASCII
    // letters, and without enclosing braces, as asked.
    QString GetTitleText(bool bRemoveSpace, bool bRemoveDaKuoHao) const;

    // ---- what the texts announce ----
    // The meters of every key-and-meters element of the KeyAndMeters text.
    TNvx4MeterArray GetMeters() const;
    // The first of them, else the default meter.
    TrecNvx4Meter GetFirstMeter() const;
    // The first key as semitones from C (-2..9); 0 without one.
    int32_t GetFirstKey() const;
    // The quarter notes per minute of the Expression's first tempo
    // element; 0 without one.
    float GetFirstTempo() const;
    // First meter, first key and first tempo, the tempo 120 when none.
    void GetMelodyInfo(TrecNvx4Meter& InitMeter, int32_t& InitKey, float& InitTempo) const;
    TrecNvx5MeterAndKeyAndTempo GetMeterAndKeyAndTempo() const;

    // ---- edits (each answers true) ----
    // The key of NewFirstKey semitones replaces the first key of the
    // KeyAndMeters text, or opens it.
    bool ChangeFirstKey(int32_t NewFirstKey);
    // "{J=tempo}" replaces the Expression's opening tempo mark, or opens it.
    bool ChangeInitTempo(float NewTempo);

    // ---- checks of the title rules (true when the text does not read) ----
    bool CheckForKeyAndMeters() const;
    bool CheckForTempo() const;
    // The title is blank, one brace group or shorter than two characters
    // (otherwise the rules ask for a letter-spaced title).
    bool CheckForSongNameScatterAlign() const;
};

// The .Title section of the document buffer.
struct TrecNvx4ABCParseInfo_Section_Title : TrecNvx4ABCSectionRanges {
    TNvx4ABCTokenInfoItems TokenItems;
    TrecNvx4SectionTitleBuffer Buffer;

    // UpdateFromItem and the item's tokens.
    void AddItem(const TrecNvx4SectionTitleItem& AItem, const TNvx4ABCTokenInfoItems& ATokenItems);
    // Ranges invalid, no tokens, the default buffer.
    void SetToDefault();
    TrecNvx4Meter GetFirstMeter() const { return Buffer.GetFirstMeter(); }
    void GetMelodyInfo(TrecNvx4Meter& InitMeter, int32_t& InitKey, float& InitTempo) const
    {
        Buffer.GetMelodyInfo(InitMeter, InitKey, InitTempo);
    }
    TrecNvx5MeterAndKeyAndTempo GetMeterAndKeyAndTempo() const { return Buffer.GetMeterAndKeyAndTempo(); }
    TNvx4MeterArray GetMeters() const { return Buffer.GetMeters(); }
};

// One title line as the section scan reads it: the characters from the
// line's start to the value's end, and the item's tokens.
struct TrecNvx4ABCParseInfo_TitleItem {
    TQkRange ABCTextRange;
    TNvx4ABCTokenInfoItems TokenItems;
    TrecNvx4SectionTitleItem Value;

    void SetToInvalid();
};

// Reads one title line (TrecNvx4SectionTitleItem::FromABCText).
bool ABC_Parse_TitleItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_TitleItem& Item,
                         int32_t& EndIndex);
