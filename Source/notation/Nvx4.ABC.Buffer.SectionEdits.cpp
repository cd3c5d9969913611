// Section edits: the replacement items that append a voice symbol, a verse,
// an attachment or a page item, or add or replace one option, font or the
// title block, each computed against the buffer's unedited text. Nothing
// here changes the text; the editing control applies the items.

#include "Nvx4.ABC.Buffer.h"

#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.Basic.MusicFont.h"

#include <array>

namespace {

const QChar CR = u'\r';

// The usages of the title block's seven texts, in their order.
constexpr std::array<TNvx4FontUsage, 7> TitleBlockFontUsages{
    fuIntro, fuTitle, fuSubTitle, fuSubTitle2, fuKeyAndMeters, fuWordsByAndMusicBy, fuExpression};

// The font line of a usage as the music font has it now.
TrecNvx4ABCParseInfo_FontInfo CurrentFontItem(TNvx4FontUsage AUsage)
{
    // Without a music font the item still carries its usage, but FontInfo stays as SetToInvalid
    // left it.
    TrecNvx4ABCParseInfo_FontInfo item;
    item.SetToInvalid();
    item.FontUsage = AUsage;
    if (TNvx4MusicFont* font = GMusicFont().get())
        item.FontInfo.Initialize(font->GetFont(AUsage));
    return item;
}

} // namespace

// ---------------------------------------------------------------------------
// The common frame

bool TNvx4ABCBuffer::SectionIsMissing(TNvx4ABCSectionType ASection) const
{
    // A text with no known section name counts as lacking the section asked for, even though its
    // bare lines may hold symbols or lyrics. A section that consists of its name line alone has a
    // range of one line and so is not missing.
    return NoKeyWord() || GetSectionLineIndexRange(ASection).IsInvalidOrEmpty();
}

// The new section goes to the very end of the text. The leading CR ends a last line that has no
// break of its own; where the text already ends in one, it shows as a blank line. A CR is added
// after AItemsText too, so a text that brings its own, as the voice one does, is followed by a
// blank line.
bool TNvx4ABCBuffer::AppendWholeSection(TNvx4ABCSectionType ASection, const QString& AItemsText,
                                        TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    ATextReplaceItem.InitializeForInsert(static_cast<int32_t>(FABCText.size()),
                                         CR + ABC_SectionNames().value(ASection) + CR + AItemsText + CR);
    return true;
}

// A negative position is how GetNextLineStart and SectionAppendPos report that there is no such
// line. It becomes a false answer here, with the item left untouched.
bool TNvx4ABCBuffer::InsertAt(int32_t APos, const QString& ANewText, TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    if (APos < 0)
        return false;
    // At the end of a text whose last line has no line break the new line
    // must not join it.
    const bool bJoinsLastLine = APos == FABCText.size() && !FABCText.isEmpty() && !FABCText.endsWith(CR);
    ATextReplaceItem.InitializeForInsert(APos, bJoinsLastLine ? CR + ANewText : ANewText);
    return true;
}

// For the last line this is the end of the text, which may stand directly behind a character
// instead of a line break; InsertAt allows for that.
int32_t TNvx4ABCBuffer::GetNextLineStart(int32_t ALine) const
{
    if (!CheckLineIndex(ALine))
        return -1;
    return ALine + 1 < GetABCLinesCount() ? LineRangeArray[ALine + 1].StartIndex : static_cast<int32_t>(FABCText.size());
}

int32_t TNvx4ABCBuffer::SectionAppendPos(TNvx4ABCSectionType ASection) const
{
    return GetNextLineStart(GetLastNonEmptyLine_Section(ASection));
}

bool TNvx4ABCBuffer::EditSectionItem(TNvx4ABCSectionType ASection, const TQkRange& AOldRange, const QString& AItemText,
                                     TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    if (SectionIsMissing(ASection))
        return AppendWholeSection(ASection, AItemText, ATextReplaceItem);
    if (AOldRange.IsNonEmpty()) {
        // The old item's range stops before its line break, so the new text goes in without one.
        // An inserted item, below, has to bring the CR that ends its line.
        ATextReplaceItem.Initialize(AOldRange, AItemText);
        return true;
    }
    return InsertAt(SectionAppendPos(ASection), AItemText + CR, ATextReplaceItem);
}

// ---------------------------------------------------------------------------
// Appending

bool TNvx4ABCBuffer::SectionVoice_AppendSymbol(const QString& ASymbolText,
                                               TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    // Set before anything else, so that a false answer leaves an invalid item. The overload that
    // returns the item by value has no other way to tell its caller.
    ATextReplaceItem.SetToInvalid();
    if (NoKeyWord()) {
        // A text of symbols alone: the symbol joins it.
        ATextReplaceItem.InitializeForInsert(static_cast<int32_t>(FABCText.size()), ASymbolText);
        return true;
    }
    if (SectionIsMissing(astVoice))
        return AppendWholeSection(astVoice, ASymbolText + QStringLiteral(" $") + CR, ATextReplaceItem);
    if (Section_Voice.BufferIsEmpty())
        return InsertAt(SectionAppendPos(astVoice), ASymbolText + QStringLiteral(" $") + CR, ATextReplaceItem);
    // A text that already holds a $ is taken as it is, otherwise one is added: "C" becomes "C $ "
    // and "C $" stays "C $", both followed by CR.
    const QString text = ASymbolText.contains(u'$') ? ASymbolText + CR : ASymbolText + QStringLiteral(" $ ") + CR;
    return InsertAt(SectionAppendPos(astVoice), text, ATextReplaceItem);
}

bool TNvx4ABCBuffer::SectionLyrics_AppendLyricsVerse(const QString& ABCText_LyricsVerse,
                                                     TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    ATextReplaceItem.SetToInvalid();
    if (SectionIsMissing(astWords)) {
        // Unlike AppendWholeSection, this writes no CR after the verse.
        ATextReplaceItem.InitializeForInsert(static_cast<int32_t>(FABCText.size()),
                                             CR + ABC_SectionNames().value(astWords) + CR + ABCText_LyricsVerse);
        return true;
    }
    return InsertAt(SectionAppendPos(astWords), ABCText_LyricsVerse + CR, ATextReplaceItem);
}

bool TNvx4ABCBuffer::SectionAttachments_AddItemText(const QString& AItemText,
                                                    TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    ATextReplaceItem.SetToInvalid();
    if (SectionIsMissing(astAttachments))
        return AppendWholeSection(astAttachments, AItemText, ATextReplaceItem);
    return InsertAt(SectionAppendPos(astAttachments), AItemText + CR, ATextReplaceItem);
}

bool TNvx4ABCBuffer::SectionPage_AddItem(const TrecNvx4SectionItem_Page& NewItem,
                                         TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    ATextReplaceItem.SetToInvalid();
    if (NewItem.IsMemo() && ABC_TrimBlanks(NewItem.Memo.PrivateOptions.ABCText).isEmpty())
        return false;
    const QString text = NewItem.ToABCText();
    if (SectionIsMissing(astPage))
        return AppendWholeSection(astPage, text, ATextReplaceItem);
    return InsertAt(SectionAppendPos(astPage), CR + text, ATextReplaceItem);
}

// ---------------------------------------------------------------------------
// Adding or replacing one item

bool TNvx4ABCBuffer::SectionOptions_EditItem(const TrecNvx4ABCParseInfo_OptionItem& NewItem,
                                             TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    ATextReplaceItem.SetToInvalid();
    // When no item of this type was read, the range stays invalid and EditSectionItem adds a line
    // instead of replacing one.
    TQkRange old = TQkRange::Invalid();
    for (const TrecNvx4ABCParseInfo_OptionItem& item : Section_Options.Buffer)
        if (item.ItemType == NewItem.ItemType) {
            old = item.Header.ABCTextRange;
            break;
        }
    return EditSectionItem(astOptions, old, NewItem.ToABCText(), ATextReplaceItem);
}

bool TNvx4ABCBuffer::SectionFonts_EditItem(const TrecNvx4ABCParseInfo_FontInfo& NewItem,
                                           TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    ATextReplaceItem.SetToInvalid();
    TQkRange old = TQkRange::Invalid();
    for (const TrecNvx4ABCParseInfo_FontInfo& item : Section_Fonts.Buffer)
        if (item.FontUsage == NewItem.FontUsage) {
            old = item.Header.ABCTextRange;
            break;
        }
    return EditSectionItem(astFonts, old, NewItem.ToABCText(), ATextReplaceItem);
}

// In an existing section the items are all positions in the same unedited text, and the fonts that
// have no line yet share one insert position. They are therefore one batch: applying one and then
// using the others as they stand would put them at shifted places.
bool TNvx4ABCBuffer::SectionFonts_UpdateAllTitleBlockFonts(TNvx4ABCTextReplaceItems& ATextReplaceItems) const
{
    ATextReplaceItems.clear();
    if (SectionIsMissing(astFonts)) {
        // One section for all seven lines: seven appended sections would
        // leave only the last of them counting.
        QStringList lines;
        for (TNvx4FontUsage usage : TitleBlockFontUsages)
            lines << CurrentFontItem(usage).ToABCText();
        TrecNvx4ABCTextReplaceItem item;
        // The join puts breaks between the seven lines, and AppendWholeSection adds the one after
        // the last. Its answer needs no test, as it is true in all cases.
        AppendWholeSection(astFonts, lines.join(CR), item);
        ABCTextReplaceItems_Add(ATextReplaceItems, item);
        return true;
    }
    for (TNvx4FontUsage usage : TitleBlockFontUsages) {
        TrecNvx4ABCTextReplaceItem item;
        if (SectionFonts_EditItem(CurrentFontItem(usage), item))
            ABCTextReplaceItems_Add(ATextReplaceItems, item);
    }
    return !ATextReplaceItems.empty();
}

bool TNvx4ABCBuffer::SectionTitle_EditTitleBlock(const TrecNvx4SectionTitleBuffer& NewTitleBlock,
                                                 TrecNvx4ABCTextReplaceItem& ATextReplaceItem) const
{
    ATextReplaceItem.SetToInvalid();
    if (SectionIsMissing(astTitle))
        return AppendWholeSection(astTitle, NewTitleBlock.ToABCText(false), ATextReplaceItem);
    // This range begins at the section's name, so the replacement covers the name as well. In the
    // append case above, AppendWholeSection writes the name itself.
    const TQkRange all = Section_Title.ABCTextRange_All;
    if (all.IsInvalidOrEmpty())
        return false;
    QString text = NewTitleBlock.ToABCText(true);
    // The section's own last line break stays after the range: without
    // dropping the new text's last one, every edit would add a blank line.
    if (text.endsWith(CR) && all.GetEndIndex() + 1 < FABCText.size() && FABCText[all.GetEndIndex() + 1] == CR)
        text.chop(1);
    // Whatever stands between the name and the last title item goes too, including comments and
    // lines that did not read as items.
    ATextReplaceItem.Initialize(all, text);
    return true;
}

// ---------------------------------------------------------------------------
// Voice positions

int32_t TNvx4ABCBuffer::SectionVoice_GetInsertPosWhenBufferIsEmtpy() const
{
    if (!Section_Voice.BufferIsEmpty())
        return -1;
    const TQkRange all = Section_Voice.ABCTextRange_All;
    // The 2 steps over the last character read and the line break behind it: a name at 10 to 15
    // with its CR at 16 gives 17. Without any voice range the answer is the start of the text.
    return all.IsInvalidOrEmpty() ? 0 : all.GetEndIndex() + 2;
}

int32_t TNvx4ABCBuffer::SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy() const
{
    if (Section_Voice.BufferIsEmpty())
        return -1;
    // The position directly behind the last symbol: one at 20 to 22 gives 23. AddItem keeps null
    // records out of the buffer, so back() can be used without a test.
    return Section_Voice.Buffer.back()->Header.ABCTextRange.GetEndIndex() + 1;
}
