/*
 * Reads and writes the lines of a song's title block and answers questions about its key, meter
 * and tempo. A line becomes an item through FromABCText, and UpdateFromItem puts the item into the
 * buffer, whose text slots are indexed by item type. Key, meters and tempo are not stored apart:
 * the queries parse the KeyAndMeters and Expression texts again at each call, and the edits
 * rewrite those texts. Changing a text is therefore enough to change what the queries answer.
 */
#include "Nvx4.ABC.SectionTitle.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.TextScan.h"

namespace {

// Seven places are read and written, although the arrays have eight slots, one for each item type
// including LinePos itself.
constexpr int32_t LinePosCount = SectionTitleTextItemCount;
constexpr float DefaultTempo = 120.0f;

// The elements of a title text read as an unquoted text; none when it does
// not read.
TNvx4TextElementArray ElementsOf(const QString& AText)
{
    // A text that does not read and one without elements give the same empty array, so callers
    // cannot tell them apart. ChangeFirstKey and ChangeInitTempo replace the whole text in both
    // cases.
    TrecNvx4ABCParseInfo_Text info;
    return ABC_Parse_WholeText(AText, info) ? info.GetElementArray() : TNvx4TextElementArray();
}

QString LinePosText(const TNvx4TitleLinePosArray& APositions, const char* ASeparator)
{
    QStringList parts;
    // One decimal is kept, so a place of 16.04 comes back as 16.0 after writing and reading.
    for (int32_t i = 0; i < LinePosCount; ++i)
        parts << Format("%.1f", APositions[i]);
    return parts.join(QString::fromLatin1(ASeparator));
}

bool ReadLinePos(const QString& S, const TQkRange& AValue, TNvx4TitleLinePosArray& APositions,
                 TNvx4ABCTokenInfoItems& ATokens)
{
    TRangeArray parts;
    ABC_SplitRange(S, AValue, u',', true, true, parts);
    // Fewer than seven parts are refused; parts beyond the seventh are ignored.
    if (static_cast<int32_t>(parts.size()) < LinePosCount)
        return false;
    // The places go to APositions only when all seven have read. Tokens are appended on the way,
    // so after a failure ATokens may hold some of them; FromABCText passes a local list and drops
    // it then.
    TNvx4TitleLinePosArray positions{};
    for (int32_t i = 0; i < LinePosCount; ++i) {
        int32_t end = -1;
        if (!ABC_ParseFloat(S, parts[i], positions[i], end, true))
            return false;
        TokenItems_Add(ATokens, ttNumber, parts[i]);
    }
    APositions = positions;
    return true;
}

} // namespace

const QStringList& ABC_SectionTitleItemKeys()
{
    // The order must follow TNvx4SectionTitleItemType, since a matched index is cast to it.
    // "SubTitle" is also the beginning of "SubTitle2", which is why the reader asks for the
    // longest keyword.
    static const QStringList keys{"Intro",  "Title",          "SubTitle",  "SubTitle2", "KeyAndMeters",
                                  "WordsByAndMusicBy", "Expression", "LinePos"};
    return keys;
}

TNvx4TitleLinePosArray SectionTitle_GetDefaultLinePosArray()
{
    // Depends on the shared references at the time of the call: a buffer set to its defaults
    // before that flag changes keeps the old places. The value applies to the subtitle, the key
    // and meters, and the credits; the second subtitle and the expression stay at 20.
    const float a = GetReferences().bTitleBlockLargeFont ? 16.0f : 13.0f;
    return {0, 0, a, 20, a, a, 20, 0};
}

// ---------------------------------------------------------------------------
// One item

bool TrecNvx4SectionTitleItem::FromABCText(const QString& S, const TQkRange& ParseRange,
                                           TNvx4ABCTokenInfoItems& TokenItems, int32_t& EndPos)
{
    // Cleared at once and filled only on success. The item's own fields also keep their values
    // when the line is refused.
    TokenItems.clear();
    EndPos = -1;
    if (!ABC_RangeIsValid(S, ParseRange))
        return false;
    const int32_t equal = ABC_PosInRange(S, ParseRange, QStringLiteral("="));
    if (equal < 0)
        return false;
    const TQkRange key = ABC_TrimRange(S, TQkRange::Create2(ParseRange.StartIndex, equal - 1));
    int32_t which = -1, keyEnd = -1;
    // keyEnd is not compared with the end of the key, and the name token below covers the whole
    // trimmed text before the "=".
    if (key.Length <= 0 || !ABC_MatchLongestKeyword(S, key, ABC_SectionTitleItemKeys(), true, true, which, keyEnd))
        return false;
    TNvx4ABCTokenInfoItems tokens;
    TokenItems_Add(tokens, ttTitleItemName, key);
    // A "=" at the very end of the range leaves no value. That is accepted for a text item, which
    // becomes empty, but refused for LinePos.
    const TQkRange value = equal < ParseRange.GetEndIndex()
                               ? ABC_TrimRange(S, TQkRange::Create2(equal + 1, ParseRange.GetEndIndex()))
                               : TQkRange::Invalid();
    const auto type = static_cast<TNvx4SectionTitleItemType>(which);
    if (type == tbitLinePos) {
        TNvx4TitleLinePosArray positions{};
        if (value.Length <= 0 || !ReadLinePos(S, value, positions, tokens))
            return false;
        InitializeToLinePos(positions);
    } else {
        // The stored text is cut to the maximum length, but the token and EndPos cover the whole
        // value: of 310 characters 300 are stored, while the token spans 310.
        InitializeToText(type, value.Length > 0 ? S.mid(value.StartIndex, value.Length) : QString());
        if (value.Length > 0)
            TokenItems_Add(tokens, ttTitleItemText, value);
    }
    TokenItems = tokens;
    // For "Title =" starting at 0 this gives 6, the place of the "=".
    EndPos = value.Length > 0 ? value.GetEndIndex() : equal;
    return true;
}

QString TrecNvx4SectionTitleItem::ToABCText() const
{
    const QString& key = ABC_SectionTitleItemKeys()[ItemType];
    if (IsLinePos())
        return Format("%s = %s", key, LinePosText(LinePosArray, ", "));
    return Format("%s = %s", key, ABCText);
}

void TrecNvx4SectionTitleItem::InitializeToText(TNvx4SectionTitleItemType AItemTypeForText, const QString& AABCText)
{
    // Both initializers reset the part the other one uses, so a reused item carries no text or
    // places over from its earlier type.
    ItemType = AItemTypeForText;
    ABCText = AABCText.left(SectionTitle_MaxTextLength);
    LinePosArray.fill(0);
}

void TrecNvx4SectionTitleItem::InitializeToLinePos(const TNvx4TitleLinePosArray& ALinePosArray)
{
    ItemType = tbitLinePos;
    ABCText.clear();
    LinePosArray = ALinePosArray;
}

void TrecNvx4ABCParseInfo_TitleItem::SetToInvalid()
{
    ABCTextRange.SetToInvalid();
    TokenItems.clear();
    Value = TrecNvx4SectionTitleItem();
}

bool ABC_Parse_TitleItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_TitleItem& Item,
                         int32_t& EndIndex)
{
    Item.SetToInvalid();
    EndIndex = -1;
    if (!Item.Value.FromABCText(Text, Range, Item.TokenItems, EndIndex))
        return false;
    // Ends at the value and not at the line's end, so blanks behind the value stay outside.
    Item.ABCTextRange = TQkRange::Create2(Range.StartIndex, EndIndex);
    return true;
}

// ---------------------------------------------------------------------------
// The buffer

void TrecNvx4SectionTitleBuffer::SetToDefault()
{
    for (QString& text : ABCTextArray)
        text.clear();
    LinePosArray = SectionTitle_GetDefaultLinePosArray();
}

void TrecNvx4SectionTitleBuffer::InitializeToSingleItem(TNvx4SectionTitleItemType AItemType, const QString& AText)
{
    SetToDefault();
    // For tbitLinePos the text is dropped and the plain defaults remain.
    if (AItemType < SectionTitleTextItemCount)
        ABCTextArray[AItemType] = AText.left(SectionTitle_MaxTextLength);
}

// ATempo counts quarter notes per minute. Under an eighth-note meter a tempo of 60 is written as
// "{J_=120}", since two eighths make a quarter; otherwise it is "{J=60}".
void TrecNvx4SectionTitleBuffer::InitializeFromTitleAndKeyAndMeterAndTempo(const QString& ASongTitle,
                                                                           const TrecNvx4KeySignature& AKey,
                                                                           const TrecNvx4Meter& AMeter, float ATempo)
{
    SetToDefault();
    ABCTextArray[tbitTitle] = ASongTitle.left(SectionTitle_MaxTextLength);
    TrecNvx4KeyAndMeters keyAndMeters;
    keyAndMeters.InitializeFromKeyAndMeter(AKey, AMeter);
    ABCTextArray[tbitKeyAndMeters] = keyAndMeters.ToABCString(true);
    // An eighth-note meter counts its dotted-quarter beat in eighths.
    ABCTextArray[tbitExpression] = AMeter.FenMuIs8() ? Format("{J_=%.0f}", 2 * ATempo) : Format("{J=%.0f}", ATempo);
}

void TrecNvx4SectionTitleBuffer::UpdateFromItem(const TrecNvx4SectionTitleItem& AItem)
{
    // A repeated item replaces the earlier one. The text is copied without a cut here, as
    // InitializeToText has already limited it.
    if (AItem.IsLinePos())
        LinePosArray = AItem.LinePosArray;
    else if (AItem.ItemType < SectionTitleTextItemCount)
        ABCTextArray[AItem.ItemType] = AItem.ABCText;
}

bool TrecNvx4SectionTitleBuffer::IsEmpty() const
{
    // The line places do not count: a buffer with changed places and blank texts is still empty.
    for (int32_t i = 0; i < SectionTitleTextItemCount; ++i)
        if (!ABC_IsBlankText(ABCTextArray[i]))
            return false;
    return true;
}

void TrecNvx4SectionTitleBuffer::Trim()
{
    for (int32_t i = 0; i < SectionTitleTextItemCount; ++i)
        ABCTextArray[i] = ABC_TrimBlanks(ABCTextArray[i]);
}

QString TrecNvx4SectionTitleBuffer::GetText(TNvx4SectionTitleItemType AItemType) const
{
    return AItemType < SectionTitleTextItemCount ? ABCTextArray[AItemType] : QString();
}

QString TrecNvx4SectionTitleBuffer::ToABCText(bool bWithSectionName) const
{
    QString text;
    if (bWithSectionName)
        text += QStringLiteral(".Title\r");
    TrecNvx4SectionTitleItem item;
    // Empty texts are written too, so reading the result back also clears slots that held
    // something before.
    for (int32_t i = 0; i < SectionTitleTextItemCount; ++i) {
        item.InitializeToText(static_cast<TNvx4SectionTitleItemType>(i), ABCTextArray[i]);
        text += item.ToABCText() + u'\r';
    }
    item.InitializeToLinePos(LinePosArray);
    return text + item.ToABCText() + u'\r';
}

QString TrecNvx4SectionTitleBuffer::ToABCText_SingleLine(bool bWithDaKuoHao) const
{
    QString text;
    // Seven texts and then seven places is the order in which a title block line on a page has
    // them after its width.
    for (int32_t i = 0; i < SectionTitleTextItemCount; ++i)
        text += Format("{%s}, ", ABCTextArray[i]);
    text += LinePosText(LinePosArray, ", ");
    return bWithDaKuoHao ? u'{' + text + u'}' : text;
}

QString TrecNvx4SectionTitleBuffer::GetTitleText(bool bRemoveSpace, bool bRemoveDaKuoHao) const
{
    QString text = ABCTextArray[tbitTitle];
    // Blanks go first, so that a brace group with blanks around it stands at the very ends when
    // the braces are taken off.
    if (bRemoveSpace)
        text = ABC_RemoveBlanksExceptBetweenLetters(text);
    if (bRemoveDaKuoHao)
        text = ABC_RemoveBraces(text);
    return text;
}

TNvx4MeterArray TrecNvx4SectionTitleBuffer::GetMeters() const
{
    TNvx4MeterArray meters;
    // The array is a temporary, which the range-based loop keeps alive until it ends.
    for (const TRecNvx4TextElement& element : ElementsOf(ABCTextArray[tbitKeyAndMeters]))
        if (element.aType == stetKeyAndMeters)
            DynArray_AddMeters(meters, element.KeyAndMeters.Meters);
    return meters;
}

TrecNvx4Meter TrecNvx4SectionTitleBuffer::GetFirstMeter() const
{
    const TNvx4MeterArray meters = GetMeters();
    return meters.empty() ? TrecNvx4Meter() : meters.front();
}

int32_t TrecNvx4SectionTitleBuffer::GetFirstKey() const
{
    for (const TRecNvx4TextElement& element : ElementsOf(ABCTextArray[tbitKeyAndMeters]))
        if (element.aType == stetKeyAndMeters && element.KeyAndMeters.Key.IsValid())
            return element.KeyAndMeters.Key.ToKey12();
    return 0;
}

float TrecNvx4SectionTitleBuffer::GetFirstTempo() const
{
    for (const TRecNvx4TextElement& element : ElementsOf(ABCTextArray[tbitExpression]))
        if (element.aType == stetTempo)
            return element.GetTempo_BPM();
    return 0;
}

void TrecNvx4SectionTitleBuffer::GetMelodyInfo(TrecNvx4Meter& InitMeter, int32_t& InitKey, float& InitTempo) const
{
    InitMeter = GetFirstMeter();
    InitKey = GetFirstKey();
    InitTempo = GetFirstTempo();
    // 0 is what GetFirstTempo gives for an expression without a tempo mark or one that does not
    // read.
    if (InitTempo == 0)
        InitTempo = DefaultTempo;
}

TrecNvx5MeterAndKeyAndTempo TrecNvx4SectionTitleBuffer::GetMeterAndKeyAndTempo() const
{
    TrecNvx5MeterAndKeyAndTempo value;
    int32_t key = 0;
    GetMelodyInfo(value.Meter, key, value.Tempo);
    // Without a key in the text this is the signature for 0, that is C.
    value.Key.FromKey12(key);
    return value;
}

bool TrecNvx4SectionTitleBuffer::ChangeFirstKey(int32_t NewFirstKey)
{
    TrecNvx4KeySignature key;
    key.FromKey12(NewFirstKey);
    // The plain form goes inside braces that are already there, the braced form stands as a group
    // of its own.
    const QString plain = key.ToABCString(false);
    const QString braced = key.ToABCString(true);
    QString& text = ABCTextArray[tbitKeyAndMeters];
    if (ElementsOf(text).empty()) {
        text = braced;
        return true;
    }
    if (text.startsWith(QStringLiteral("{1="))) {
        TrecNvx4ABCParseInfo_KeySignature old;
        int32_t end = -1;
        // The range starts behind the opening brace, and only the key from 1 to end is exchanged,
        // so meters in the same group survive: with 7 for G, "{1=C,2/4}" becomes "{1=G,2/4}".
        if (ABC_ParseKeySignature(text, TQkRange::Create(1, static_cast<int32_t>(text.size()) - 1), old, end)) {
            text = ABC_ReplaceRange(text, TQkRange::Create2(1, end), plain);
            return true;
        }
    }
    // Reached when the text does not open with a readable key. "{2/4}" becomes "{1=G}{2/4}"; a key
    // further on stays in the text, but GetFirstKey now meets the new one first.
    text = braced + text;
    return true;
}

bool TrecNvx4SectionTitleBuffer::ChangeInitTempo(float NewTempo)
{
    // Written as a quarter-note tempo whatever the meter is, and rounded to a whole number.
    const QString tempo = Format("{J=%.0f}", NewTempo);
    QString& text = ABCTextArray[tbitExpression];
    // Only the opening element decides. With 100, "{J=90} Lively" becomes "{J=100} Lively",
    // everything up to the first "}" being replaced. A tempo mark after other text is left in
    // place, and the new one goes in front of it.
    const TNvx4TextElementArray elements = ElementsOf(text);
    if (elements.empty())
        text = tempo;
    else if (elements.front().aType == stetTempo)
        text = tempo + text.mid(text.indexOf(u'}') + 1);
    else
        text = tempo + text;
    return true;
}

bool TrecNvx4SectionTitleBuffer::CheckForKeyAndMeters() const
{
    TrecNvx4ABCParseInfo_Text info;
    // The short circuit matters: info is asked only after a successful parse.
    return !ABC_Parse_WholeText(ABCTextArray[tbitKeyAndMeters], info) || info.CheckForKeyAndMeters();
}

bool TrecNvx4SectionTitleBuffer::CheckForTempo() const
{
    TrecNvx4ABCParseInfo_Text info;
    return !ABC_Parse_WholeText(ABCTextArray[tbitExpression], info) || info.CheckForTempo();
}

bool TrecNvx4SectionTitleBuffer::CheckForSongNameScatterAlign() const
{
    const QString title = ABC_TrimBlanks(ABCTextArray[tbitTitle]);
    // size() counts UTF-16 units, so a single character outside the basic plane counts as two.
    return title.isEmpty() || ABC_TextIsInBraces(title) || title.size() < 2;
}

// ---------------------------------------------------------------------------
// The section

void TrecNvx4ABCParseInfo_Section_Title::AddItem(const TrecNvx4SectionTitleItem& AItem,
                                                 const TNvx4ABCTokenInfoItems& ATokenItems)
{
    // Tokens add up while the buffer keeps the last value, so a key given twice leaves the tokens
    // of both lines. The section's ranges are not touched here.
    Buffer.UpdateFromItem(AItem);
    TokenItems_AddItems(TokenItems, ATokenItems);
}

void TrecNvx4ABCParseInfo_Section_Title::SetToDefault()
{
    ClearRanges();
    TokenItems.clear();
    Buffer.SetToDefault();
}
