/*
 * Turns the scanned buffer of a document into one style per UTF-16 unit of its text and maps each
 * style to a colour and font. A painter starts with the default style everywhere, and each step
 * overwrites the ranges it is given. The base colour and the comments go first, then the sections
 * with their names and tokens, so where ranges overlap the later step shows. The tables below
 * choose the style of a token kind separately for each section.
 */
#include "Nvx4.ABC.SyntaxColors.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Token kinds and the style each takes in one section; kinds not listed
// keep what an earlier step gave them.
using TTokenStyles = std::initializer_list<std::pair<TNvx4ABCTokenType, TNvx4ABCTextStyle>>;

// An initializer_list only refers to its array. The array lives as long as the constant because
// the constant is initialized directly from braces; filling one from another function's list would
// leave it dangling.
const TTokenStyles OptionTokens = {{ttOpionName, atsFuchsia}, {ttOptionValue, atsBlue}};

// The same kind can look different from section to section, which is why each has its own table:
// ttNumber is bold blue here, green in the title and plain blue in attachments and page.
const TTokenStyles FontTokens = {
    {ttFontUsage, atsFuchsia}, {ttString, atsBlue}, {ttNumber, atsBlueBold}, {ttBool, atsNavy}, {ttFontStyle, atsBlack}};

const TTokenStyles TitleTokens = {{ttTitleItemName, atsFuchsia}, {ttTitleItemText, atsGreenBold}, {ttNumber, atsGreen}};

const TTokenStyles VoiceTokens = {
    {ttControlOptions, atsBlack},       {ttBarline_Pure_Barline, atsFuchsia}, {ttBarline_FangZi, atsFuchsiaBold},
    {ttAccompMarker, atsFuchsia},       {ttText, atsFuchsiaBold},             {ttReturn, atsMaroonBold},
    {ttKeyAndMeters, atsFuchsia},       {ttNote_Pitches, atsBlueBold},        {ttNote_Duration, atsSkyBlueBold},
    {ttNote_Grace, atsGreen},           {ttNote_Articulations, atsGreen},     {ttNote_ArcStartings, atsPurpleBold},
    {ttNote_ArcEndings, atsPurpleBold}};

const TTokenStyles LyricTokens = {{ttBarlinesAndNotesToSkip, atsPurple}, {ttPureLyric, atsGreen}};

const TTokenStyles AttachmentTokens = {
    {ttGeneral, atsBlue},         {ttSectionItemName, atsFuchsia},     {ttHorzLocation, atsGreenBold},
    {ttFontUsage, atsFuchsia},    {ttAttachOftenTypeName, atsFuchsia}, {ttString, atsGreen},
    {ttNumber, atsBlue},          {ttBool, atsBlueBold},               {ttOcupy, atsPurple},
    {ttNoteSubStyle, atsBlue},    {ttOffset, atsBlueBold},             {ttRotate, atsBlueBold},
    {ttLineSymbolContinueStyle, atsBlueBold}, {ttAttachBranchAutoAlign, atsBlue}, {ttAttachBranchVoice, atsBlue},
    {ttAttachBranchLyrics, atsBlue}};

const TTokenStyles PageTokens = {{ttGeneral, atsBlue},       {ttSectionItemName, atsFuchsia}, {ttPageLocation, atsGreenBold},
                                 {ttFontUsage, atsFuchsia}, {ttString, atsMaroon},           {ttNumber, atsBlue}};

// Holds the styles while they are painted. The vector's length is fixed at construction and a
// negative length counts as 0, so an index in it is an offset in the text.
class TStylePainter {
public:
    explicit TStylePainter(int32_t ALength) : FStyles(static_cast<size_t>(std::max(ALength, 0)), atsDefault) {}

    // Paints the part of ARange that lies in the text.
    void Paint(const TQkRange& ARange, TNvx4ABCTextStyle AStyle)
    {
        // The range is cut to the text at both ends: start -2 with length 5 in a text of 10 units
        // paints 0 up to, not including, 3. A range wholly outside gives from >= to and paints
        // nothing, which also keeps std::fill from getting reversed iterators.
        const int32_t length = static_cast<int32_t>(FStyles.size());
        const int32_t from = std::max(ARange.StartIndex, 0);
        const int32_t to = std::min(ARange.StartIndex + ARange.Length, length);
        if (ARange.IsInvalidOrEmpty() || from >= to)
            return;
        std::fill(FStyles.begin() + from, FStyles.begin() + to, AStyle);
    }
    void PaintTokens(const TNvx4ABCTokenInfoItems& ATokens, const TTokenStyles& AStyles)
    {
        // A token whose kind is not in the table paints nothing, so the colour beneath it, such as
        // silver or the comment green, stays visible.
        for (const TrecNvx4ABCTokenInfoItem& token : ATokens)
            for (const auto& [type, style] : AStyles)
                if (token.aType == type)
                    Paint(token.ABCTextRange, style);
    }
    void PaintSectionName(const TrecNvx4ABCSectionRanges& ASection) { Paint(ASection.ABCTextRange_SectionName, atsSectionName); }
    // The section's name, then the tokens of the header AHeaderOf finds in each item.
    template <typename TSection, typename THeaderOf>
    void PaintItemSection(const TSection& ASection, THeaderOf AHeaderOf, const TTokenStyles& AStyles)
    {
        PaintSectionName(ASection);
        for (const auto& item : ASection.Buffer)
            PaintTokens(AHeaderOf(item).TokenItems, AStyles);
    }
    // Moves the styles out instead of copying them, so this has to be the last call on the
    // painter.
    std::vector<TNvx4ABCTextStyle> Take() { return std::move(FStyles); }

private:
    std::vector<TNvx4ABCTextStyle> FStyles;
};

} // namespace

// The returned reference points into a static table that is built once, so it stays valid for the
// rest of the run.
const TrecNvx4ABCTextStyleInfo& ABCTextStyle_GetInfo(TNvx4ABCTextStyle AStyle)
{
    // The rows stand in the order of the enum, whose value is the index. A new style needs its row
    // at the same place, or the styles after it take their neighbour's colour.
    static const TrecNvx4ABCTextStyleInfo infos[] = {
        {QColor(0x00, 0x00, 0x00), false, false}, // atsDefault
        {QColor(0xC0, 0xC0, 0xC0), false, false}, // atsSilver
        {QColor(0x00, 0x80, 0x00), false, true},  // atsComment
        {QColor(0x00, 0x00, 0x80), true, false},  // atsSectionName
        {QColor(0x00, 0x00, 0x00), false, false}, // atsBlack
        {QColor(0x00, 0x00, 0xFF), false, false}, // atsBlue
        {QColor(0x00, 0x00, 0xFF), true, false},  // atsBlueBold
        {QColor(0xFF, 0x00, 0xFF), false, false}, // atsFuchsia
        {QColor(0xFF, 0x00, 0xFF), true, false},  // atsFuchsiaBold
        {QColor(0x00, 0x00, 0x80), false, false}, // atsNavy
        {QColor(0x00, 0x80, 0x00), false, false}, // atsGreen
        {QColor(0x00, 0x80, 0x00), true, false},  // atsGreenBold
        {QColor(0x80, 0x00, 0x80), false, false}, // atsPurple
        {QColor(0x80, 0x00, 0x80), true, false},  // atsPurpleBold
        {QColor(0x80, 0x00, 0x00), false, false}, // atsMaroon
        {QColor(0x80, 0x00, 0x00), true, false},  // atsMaroonBold
        {QColor(0xA6, 0xCA, 0xF0), true, false},  // atsSkyBlueBold
    };
    // A value past the table gets the last row instead of reading beyond the array.
    return infos[std::min<size_t>(AStyle, std::size(infos) - 1)];
}

std::vector<TNvx4ABCTextStyle> ABC_GetSyntaxStyles(const TNvx4ABCBuffer& ABuffer,
                                                   bool bFirstChangeAllToDefaultTextAttribute)
{
    const int32_t length = static_cast<int32_t>(ABuffer.GetABCText().size());
    TStylePainter painter(length);
    // Without this step uncoloured text keeps atsDefault, which the highlighter leaves without any
    // format.
    if (bFirstChangeAllToDefaultTextAttribute)
        painter.Paint(TQkRange::Create(0, length), atsSilver);
    for (const TQkRange& comment : ABuffer.CommentRangeArray)
        painter.Paint(comment, atsComment);

    // Items keep their symbol header under one of two member names, so each section passes the
    // accessor that fits. The written return type matters: plain auto would return a copy of the
    // header for each item.
    const auto header = [](const auto& AItem) -> const TrecNvx4ABCParseInfo_SymbolHeader& { return AItem.Header; };
    const auto parseInfo = [](const auto& AItem) -> const TrecNvx4ABCParseInfo_SymbolHeader& { return AItem.ParseInfo; };
    painter.PaintItemSection(ABuffer.Section_Options, header, OptionTokens);
    painter.PaintItemSection(ABuffer.Section_Fonts, header, FontTokens);

    // The title section holds its tokens directly rather than in items, so it can't go through
    // PaintItemSection.
    painter.PaintSectionName(ABuffer.Section_Title);
    painter.PaintTokens(ABuffer.Section_Title.TokenItems, TitleTokens);

    painter.PaintSectionName(ABuffer.Section_Voice);
    painter.Paint(ABuffer.Section_Voice.PrefixRange, atsFuchsia);
    for (const auto& symbol : ABuffer.Section_Voice.Buffer)
        painter.PaintTokens(symbol->Header.TokenItems, VoiceTokens);

    painter.PaintSectionName(ABuffer.Section_Lyrics);
    for (const auto& verse : ABuffer.Section_Lyrics.VerseBuffer) {
        // The verse prefix is painted as one range, not by its tokens. Each lyric then has up to
        // three token lists, its own, its text's and its right location's, painted in that order.
        painter.Paint(verse.VersePrefix.Header.ABCTextRange, atsFuchsia);
        for (const auto& lyric : verse.LyricsArray) {
            painter.PaintTokens(lyric.Header.TokenItems, LyricTokens);
            painter.PaintTokens(lyric.Text.Header.TokenItems, LyricTokens);
            painter.PaintTokens(lyric.RightLocation.Header.TokenItems, LyricTokens);
        }
    }

    painter.PaintItemSection(ABuffer.Section_Attachments, parseInfo, AttachmentTokens);
    painter.PaintItemSection(ABuffer.Section_Page, parseInfo, PageTokens);
    return painter.Take();
}
