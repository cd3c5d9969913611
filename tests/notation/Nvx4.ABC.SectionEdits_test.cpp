/*
 * Checks the edits that a parsed notation buffer proposes for sections of its text: voice, lyrics,
 * attachments, page, options, fonts and title. An edit leaves the const buffer alone and fills in
 * a replace item, which the test then applies to the very text the buffer was built from, so its
 * positions fit. The result is compared as a whole string, which also shows what had to stay
 * untouched. Further tests cover the text of a new document and the positions that voice edits and
 * line lookups report.
 */
#include "Nvx4.ABC.Buffer.h"

#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"
#include "Nvx4.ABC.DocumentFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SectionEditsTest : public ::testing::Test {
protected:
    // The text after applying the one item that AEdit computes against it.
    static QString Edited(const QString& AText,
                          const std::function<bool(const TNvx4ABCBuffer&, TrecNvx4ABCTextReplaceItem&)>& AEdit)
    {
        const TNvx4ABCBuffer buffer(AText);
        TrecNvx4ABCTextReplaceItem item;
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. After a failed edit the item is therefore still applied.
        EXPECT_TRUE(AEdit(buffer, item));
        return ABCTextReplaceItems_ApplyToText(AText, {item});
    }
    // The generated document is file text, so it is first turned into the form the buffer works
    // on, where a lone CR ends a line.
    static QString EmptyDoc() { return ABCDocument_FileTextToText(TNvx4ABCBuffer::CreateEmptyDoc()); }

    // gtest builds the fixture anew for each test, so these globals last for one test and are gone
    // before the next.
    TDrawingGlobalsScope FGlobals;
};

auto AppendSymbol(const QString& ASymbol)
{
    // The symbol is captured by copy, since the lambda outlives this call and a reference to the
    // parameter could dangle.
    return [ASymbol](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
        return b.SectionVoice_AppendSymbol(ASymbol, i);
    };
}

} // namespace

TEST_F(SectionEditsTest, NewDocumentFromTitleAndVoice)
{
    const QStringList lines =
        TNvx4ABCBuffer::CreateNewDoc_FromTitleSectionAndVoiceSction("Title = Song", "1 2 3 |").split("\r\n");
    // New documents are file text with CR LF ends, hence the split above. A title index above 0
    // means that something precedes the section and that indexing from it is valid.
    const int title = lines.indexOf(".Title"), voice = lines.indexOf(".Voice");
    ASSERT_GT(title, 0);
    EXPECT_EQ(lines[title + 1], "Title = Song");
    EXPECT_EQ(lines[title + 2], "");
    EXPECT_EQ(lines[voice + 1], "1 2 3 |");
    EXPECT_EQ(lines[voice + 2], " $ ");
    EXPECT_EQ(lines.size(), 28); // 27 lines and the one after the last CR LF
}

TEST_F(SectionEditsTest, AppendingToTheVoice)
{
    // A symbol normally gets a line of its own closed by the return sign "$", which is not doubled
    // when the symbol brings one along. A voice holding just a comment takes the symbol after that
    // comment, and a missing voice section is added at the end. Text without section headings is
    // simply continued, so "1 2" with "5" becomes "1 25".
    struct Case {
        const char* Name;
        QString Text;
        QString Symbol;
        QString Expected;
    } cases[] = {
        {"empty document", EmptyDoc(), "5", QString(EmptyDoc()).replace("\r $ \r", "\r $ \r5 $ \r")},
        {"symbols", Doc({".Voice", "1 2 3 $", ".Words"}), "5", Doc({".Voice", "1 2 3 $", "5 $ ", ".Words"})},
        {"symbol with return", Doc({".Voice", "1 $", ""}), "5 $", Doc({".Voice", "1 $", "5 $", ""})},
        {"no symbol yet", Doc({".Voice", "/* a comment */", "", ".Words"}), "5",
         Doc({".Voice", "/* a comment */", "5 $", "", ".Words"})},
        {"no voice section", Doc({".Words", "a b"}), "5", Doc({".Words", "a b", ".Voice", "5 $", "", ""})},
        {"no section at all", "1 2", "5", "1 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Edited(c.Text, AppendSymbol(c.Symbol)), c.Expected);
    }
}

TEST_F(SectionEditsTest, VersesAttachmentsAndPageItems)
{
    const QString doc = Doc({".Voice", "1 2 $", ".Words", "a b", ".Attachments", "Text@1,1(0,0) = Default, x",
                             ".Page", "Memo@1,0,0 = 0, Memo1, AlignLeft, False, $FF000000, m", ""});
    // QString::replace works in place, so the expected text is built from a copy and doc stays
    // usable for the next edit.
    EXPECT_EQ(Edited(doc, [](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
                  return b.SectionLyrics_AppendLyricsVerse("c d", i);
              }),
              QString(doc).replace("a b\r", "a b\rc d\r"));
    EXPECT_EQ(Edited(doc, [](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
                  return b.SectionAttachments_AddItemText("Often@1,1(0,0) = HuanQi, {}", i);
              }),
              QString(doc).replace("x\r.Page", "x\rOften@1,1(0,0) = HuanQi, {}\r.Page"));

    TrecNvx4SectionItem_Page memo;
    memo.SetToDefaultForMemo();
    memo.Memo.PrivateOptions.SetABCText("n");
    const QString paged = Edited(doc, [&](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
        return b.SectionPage_AddItem(memo, i);
    });
    EXPECT_EQ(paged, doc + "\r" + memo.ToABCText());
    // Reading the result back shows that the written memo parses as a second page item, which
    // comparing strings alone would not prove.
    EXPECT_EQ(TNvx4ABCBuffer(paged).Section_Page.GetCount(), 2);

    // A memo without text would not read back: it is not stored.
    memo.Memo.PrivateOptions.SetABCText("  ");
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(TNvx4ABCBuffer(doc).SectionPage_AddItem(memo, item));
    EXPECT_TRUE(item.IsInvalid());

    // A missing section comes whole.
    EXPECT_EQ(Edited(Doc({".Voice", "1 $"}), [](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
                  return b.SectionLyrics_AppendLyricsVerse("c d", i);
              }),
              Doc({".Voice", "1 $", ".Words", "c d"}));
}

TEST_F(SectionEditsTest, OptionItemsAreReplacedInPlaceOrAdded)
{
    TrecNvx4ABCParseInfo_OptionItem digit;
    digit.Initialize_Digit();
    digit.Param_Digit.Height = 5;
    const auto lines = [](const QStringList& ALines) { return ALines.join(u'\r'); };
    const QString doc = lines({".Options", digit.ToABCText() + " /* mine */", ".Voice", "1 $"});
    // The same item now has height 6 and serves both as the edit and as the expected text. Its
    // line is found by the kind of option, not by its old value, and the comment behind it
    // survives.
    digit.Param_Digit.Height = 6;
    const QString replaced = Edited(doc, [&](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
        return b.SectionOptions_EditItem(digit, i);
    });
    EXPECT_EQ(replaced, lines({".Options", digit.ToABCText() + " /* mine */", ".Voice", "1 $"}));

    TrecNvx4ABCParseInfo_OptionItem lyric;
    lyric.Initialize_Lyric();
    // An empty item text would turn the expected line below into a mere blank one, and the
    // comparison would prove little.
    ASSERT_FALSE(lyric.ToABCText().isEmpty());
    const QString added = Edited(replaced, [&](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
        return b.SectionOptions_EditItem(lyric, i);
    });
    EXPECT_EQ(added, lines({".Options", digit.ToABCText() + " /* mine */", lyric.ToABCText(), ".Voice", "1 $"}));
}

TEST_F(SectionEditsTest, TitleBlockFontsMakeOneFontsSection)
{
    MusicFont_SetDefaultFontInfos();
    const QString doc = Doc({".Voice", "1 $", ""});
    const TNvx4ABCBuffer buffer(doc);
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(buffer.SectionFonts_UpdateAllTitleBlockFonts(items));
    // Without a fonts section all seven usages arrive in a single item that brings the whole
    // section.
    ASSERT_EQ(items.size(), 1u);
    const TNvx4ABCBuffer after(ABCTextReplaceItems_ApplyToText(doc, items));
    ASSERT_EQ(after.Section_Fonts.GetCount(), 7);
    EXPECT_EQ(after.Section_Fonts.Buffer.front().FontUsage, fuIntro);
    EXPECT_EQ(after.Section_Fonts.Buffer.back().FontUsage, fuExpression);

    // With the section there, each usage's line is replaced or added.
    TNvx4ABCTextReplaceItems again;
    ASSERT_TRUE(after.SectionFonts_UpdateAllTitleBlockFonts(again));
    EXPECT_EQ(again.size(), 7u);
    // The fonts have not changed since the section was written, so applying all seven items must
    // reproduce the text exactly.
    const QString text = after.GetABCText();
    EXPECT_EQ(ABCTextReplaceItems_ApplyToText(text, again), text);
}

TEST_F(SectionEditsTest, TheTitleSectionIsRewrittenWhole)
{
    const QString doc = Doc({".Title", "Title = Old", "", ".Voice", "1 $"});
    TrecNvx4SectionTitleBuffer title;
    title.InitializeToSingleItem(tbitTitle, "New");
    const QString edited = Edited(doc, [&](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
        return b.SectionTitle_EditTitleBlock(title, i);
    });
    // The expected text starts with the written title block, so the old heading and its item are
    // both replaced, while the text from ".Voice" on is kept.
    EXPECT_EQ(edited, title.ToABCText(true) + Doc({"", ".Voice", "1 $"}));
    // A second edit gives the same text: no blank line creeps in.
    EXPECT_EQ(Edited(edited, [&](const TNvx4ABCBuffer& b, TrecNvx4ABCTextReplaceItem& i) {
                  return b.SectionTitle_EditTitleBlock(title, i);
              }),
              edited);
}

TEST_F(SectionEditsTest, VoicePositionsAndLineStarts)
{
    const QString doc = Doc({".Voice", "1 2", ".Words"});
    const TNvx4ABCBuffer buffer(doc);
    EXPECT_EQ(buffer.SectionVoice_GetInsertPosWhenBufferIsEmtpy(), -1);
    // ".Voice" and its CR take positions 0 to 6 and "1 2" takes 7 to 9, so 10 is right behind the
    // last symbol. The two insert positions exclude each other: the one that does not apply is -1.
    EXPECT_EQ(buffer.SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy(), 10);
    // The argument is a line index, not a text position. The last line, 2, has no successor and
    // gives the text size; indexes outside the text give -1.
    EXPECT_EQ(buffer.GetNextLineStart(0), 7);
    EXPECT_EQ(buffer.GetNextLineStart(2), doc.size());
    EXPECT_EQ(buffer.GetNextLineStart(3), -1);
    EXPECT_EQ(buffer.GetNextLineStart(-1), -1);

    const TNvx4ABCBuffer empty(Doc({".Voice", "", ".Words"}));
    EXPECT_EQ(empty.SectionVoice_GetInsertPosWhenBufferIsEmtpy(), 7);
    EXPECT_EQ(empty.SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy(), -1);
    // Without any voice section the insert position is 0, not -1, so a caller cannot take 0 as
    // proof that the section exists.
    EXPECT_EQ(TNvx4ABCBuffer(Doc({".Words", "a"})).SectionVoice_GetInsertPosWhenBufferIsEmtpy(), 0);
}
