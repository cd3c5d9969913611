// The operating guide's text: its grammar, the numbered captions, the
// search, the stepping, the start window's tips, and the guide shipped
// with the program.

#include "Nvx4.OperatingInstruction.h"

#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

TCategoryItems Read(const QStringList& ALines)
{
    TCategoryItems items;
    items.LoadFromLines(ALines);
    return items;
}

// Two categories: "A" with topics a1, a2; "B" with b1.
TCategoryItems TwoCategories()
{
    // A title stands between two "***" lines and a caption between two "---" lines; what follows
    // is the topic's text. The word 和弦 is placed in one topic of each category so that a search
    // has to cross them.
    return Read({"***", "A", "***", "---", "a1", "---", "x 和弦", "", "---", "a2", "---", "y", "***", "B", "***", "---",
                 "b1", "---", "和弦 z"});
}

} // namespace

// Body lines are joined by CR LF CR LF, so two adjacent source lines end up with one empty line
// between them.
TEST(OperatingInstructionTest, ATopicsTwoBodyLinesAreSeparatedByAnEmptyLine)
{
    const TCategoryItems items = Read({"***", "标题", "***", "---", "题目", "---", "第一行", "第二行"});
    // The counts are asserted before indexing, since reading an element of an empty list would be
    // undefined.
    ASSERT_EQ(items.GetItemsCount(), 1);
    ASSERT_EQ(items.Items[0].Items.size(), 1u);
    EXPECT_EQ(items.Items[0].Title, QStringLiteral("标题"));
    EXPECT_EQ(items.Items[0].Items[0].Caption, QStringLiteral("题目"));
    EXPECT_EQ(items.Items[0].Items[0].Text, QStringLiteral("第一行\r\n\r\n第二行"));
}

TEST(OperatingInstructionTest, WhatTheReadingDrops)
{
    struct Case {
        const char* Name;
        QStringList Lines;
        int32_t Categories;
        int32_t Topics; // of the last category
    };
    // A topic needs a caption and a body that are not blank, and a category to belong to. A blank
    // title loses its category and also the topic below it, giving 0 categories. In the row with
    // the unfinished heading, "B" is not added, so the last category is still "A" with its one
    // topic.
    const Case cases[] = {
        {"blank body", {"***", "A", "***", "---", "t", "---", " ", "", "---", "u", "---", "body"}, 1, 1},
        {"blank caption", {"***", "A", "***", "---", " ", "---", "body"}, 1, 0},
        {"topic before any category", {"---", "t", "---", "body", "***", "A", "***"}, 1, 0},
        // A heading in the last two lines has no closing line: reading ends.
        {"heading at the end", {"***", "A", "***", "---", "t", "---", "body", "***", "B"}, 1, 1},
        {"blank title", {"***", "  ", "***", "---", "t", "---", "body"}, 0, 0},
        {"empty text", {}, 0, 0},
    };
    for (const Case& c : cases) {
        // The trace adds the row's name to any failure inside the loop.
        SCOPED_TRACE(c.Name);
        const TCategoryItems items = Read(c.Lines);
        ASSERT_EQ(items.GetItemsCount(), c.Categories);
        // The rows expecting no category skip this check because back() on an empty vector is
        // undefined.
        if (c.Categories > 0)
            EXPECT_EQ(static_cast<int32_t>(items.Items.back().Items.size()), c.Topics);
    }
}

TEST(OperatingInstructionTest, FormattingTurnsEachBreakIntoOneEmptyLineAndKeepsASingleEmptyLine)
{
    // One break becomes two, while runs of two or three breaks stay as they are. Text that already
    // has its empty line is therefore not spread further.
    const std::pair<QString, QString> cases[] = {
        {"a", "a"},
        {"a\r\nb", "a\r\n\r\nb"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"a\r\n\r\n\r\nb", "a\r\n\r\n\r\nb"},
    };
    for (const auto& [text, expected] : cases) {
        TCategoryItems items;
        items.AddItem(QStringLiteral("A"));
        // A topic is added without naming a category and goes into the one added just before, so
        // the category has to come first.
        items.AddItem(TCategoryItem_Level2{QStringLiteral("t"), text});
        items.ForamtAllText();
        EXPECT_EQ(items.Items[0].Items[0].Text, expected) << text.toStdString();
    }
}

TEST(OperatingInstructionTest, TitlesCaptionsAndTextsAreNumberedFromOne)
{
    const TCategoryItems items = TwoCategories();
    // Indexes count from 0 but the shown numbers from 1, in two digits each: category 1 is "02",
    // and topic 1 of category 0 is "0102".
    EXPECT_EQ(items.GetTitle(1, true), QStringLiteral("02 B"));
    EXPECT_EQ(items.GetTitle(1, false), QStringLiteral("B"));
    EXPECT_EQ(items.GetCaption(0, 1, true), QStringLiteral("0102: a2"));
    EXPECT_EQ(items.GetCaption(0, 1, false), QStringLiteral("a2"));
    // The numbered text starts with the numbered caption and an empty line, then the body.
    EXPECT_EQ(items.GetText(0, 1, true), QStringLiteral("0102: a2\r\n\r\ny"));
    // Each pair is out of range in one part only: one past the end or -1, for the category and
    // then for the topic. The answer is an empty string in all four cases.
    for (const TIdPair id : {TIdPair{2, 0}, TIdPair{0, 2}, TIdPair{-1, 0}, TIdPair{0, -1}}) {
        EXPECT_TRUE(items.GetCaption(id.CatId, id.ItemId, true).isEmpty());
        EXPECT_TRUE(items.GetText(id.CatId, id.ItemId, true).isEmpty());
    }
    EXPECT_TRUE(items.GetTitle(2, true).isEmpty());
}

TEST(OperatingInstructionTest, SearchFindsCaseSensitiveSubstringsInGuideOrder)
{
    const TCategoryItems items = TwoCategories();
    EXPECT_EQ(items.Search(QStringLiteral("和弦")), (std::vector<TIdPair>{{0, 0}, {1, 0}}));
    // "a2" occurs only as a caption and 和弦 only in bodies, so both are searched.
    EXPECT_EQ(items.Search(QStringLiteral("a2")), (std::vector<TIdPair>{{0, 1}}));
    EXPECT_TRUE(items.Search(QStringLiteral("A2")).empty());
    EXPECT_TRUE(items.Search(QStringLiteral("无此词")).empty());
    // An empty search text finds nothing, although it is formally a substring of every string.
    EXPECT_TRUE(items.Search(QString()).empty());
}

TEST(OperatingInstructionTest, SteppingCrossesCategoriesAndStopsAtBothEnds)
{
    const TCategoryItems items = TwoCategories();
    struct Case {
        TIdPair From, Next, Previous;
    };
    // The pair -1, -1 stands before any topic, and both directions lead from it to the first one.
    // Going back from {1, 0} reaches {0, 1}, the last topic of the category before. At either end
    // the same pair comes back instead of wrapping round.
    const Case cases[] = {
        {{-1, -1}, {0, 0}, {0, 0}},
        {{0, 0}, {0, 1}, {0, 0}},
        {{0, 1}, {1, 0}, {0, 0}},
        {{1, 0}, {1, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From.CatId << "," << c.From.ItemId);
        EXPECT_EQ(items.GetNextId(c.From), c.Next);
        EXPECT_EQ(items.GetPreviousId(c.From), c.Previous);
    }
    // With no topics to step to, the default pair comes back.
    EXPECT_EQ(TCategoryItems().GetNextId({}), TIdPair());
}

TEST(OperatingInstructionTest, TipsRunFromATopicsMarkerToTheFirstBlankLine)
{
    struct Case {
        const char* Name;
        QStringList Lines;
        std::vector<TrecNvx4RangeOfTips> Tips;
    };
    const Case cases[] = {
        {"two topics", {"***", "A", "***", "---", "t", "---", "b1", "b2", "", "---", "u", "---", "c", ""},
         {{3, 5}, {9, 4}}},
        {"last line ends the last tip", {"---", "t", "---", "b1"}, {{0, 4}}},
        {"no topic line", {"***", "A", "***", "text", "", "more"}, {}},
        // A marker with nothing after it is still open at the end: dropped.
        {"open at the end", {"---", "t", "---"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(StartWork_GetTipRanges(c.Lines), c.Tips);
    }
}

TEST(OperatingInstructionTest, TheTextReadsInEitherEncodingAndAnyLineBreak)
{
    // The text mixes CR LF, LF and CR, and begins with the byte order mark as a character.
    // Encoding it therefore yields marked bytes in both encodings, and the first expected line
    // shows that the mark is removed.
    const QString text = QStringLiteral("\uFEFF***\r\n甲\n***\r---");
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const QByteArray utf16Bytes = utf16.encode(text);
    const QStringList expected{"***", "甲", "***", "---"};
    EXPECT_EQ(OperatingInstruction_SplitBytes(utf16Bytes), expected);
    EXPECT_EQ(OperatingInstruction_SplitBytes(text.toUtf8()), expected);
    EXPECT_TRUE(OperatingInstruction_SplitBytes(QByteArray()).isEmpty());
    // A resource that does not exist reads as no lines.
    EXPECT_TRUE(LoadStringsOfOperatingInstruction(QStringLiteral(":/guide/none.txt")).isEmpty());
}

TEST(OperatingInstructionTest, TheShippedGuideHasEveryCategoryAndUniqueNonEmptyTopics)
{
    const QStringList lines = LoadStringsOfOperatingInstruction();
    const TCategoryItems items = Read(lines);
    const QStringList titles{"常见问题", "乐理基础", "基础概念", "文档、导出、打印", "标题(词曲作者、调号拍号)",
                             "音符、休止符、散板、锣鼓经", "和弦、和弦名称(和弦标记)", "倚音(前倚音、后倚音)",
                             "装饰音(波音、颤音、顿音等)", "小节、小节线、小节序号", "拍号、换拍",
                             "弧线(连线、圆滑线、连音线)", "房子(跳房子)、各种反复记号",
                             "歌词(调整位置、一音多字、前缀)", "力度、速度、表情、转调",
                             "备注、说明文字、页码、谱字混排", "伴奏(过门、间奏)", "排版(分行、行距、小节线对齐等)",
                             "演奏符号、指法符号、器乐谱(古筝谱、笛子谱等)",
                             "多声部谱(合唱谱、合奏谱、总谱、钢琴谱、古筝谱)", "辅助信息、错误检查",
                             "播放、MIDI、录屏、动态乐谱、有声简谱", "其他"};
    // Equal counts are required before the loop uses the same index for both lists.
    ASSERT_EQ(items.GetItemsCount(), titles.size());
    // The set is shared by all categories, so a caption may not be repeated even in a different
    // one.
    QSet<QString> captions;
    // Counted here to be compared with the number of tips, which a second, separate pass over the
    // same lines finds.
    int32_t topics = 0;
    for (int32_t c = 0; c < items.GetItemsCount(); ++c) {
        EXPECT_EQ(items.Items[static_cast<size_t>(c)].Title, titles[c]);
        EXPECT_FALSE(items.Items[static_cast<size_t>(c)].Items.empty()) << c;
        for (const TCategoryItem_Level2& topic : items.Items[static_cast<size_t>(c)].Items) {
            EXPECT_FALSE(topic.Text.trimmed().isEmpty()) << topic.Caption.toStdString();
            EXPECT_FALSE(captions.contains(topic.Caption)) << topic.Caption.toStdString();
            captions.insert(topic.Caption);
            ++topics;
        }
    }
    // Every topic is a tip of the start window as well.
    EXPECT_EQ(static_cast<int32_t>(StartWork_GetTipRanges(lines).size()), topics);
    // A lower bound only, so topics about chords can be added to the guide without changing the
    // test.
    EXPECT_GE(items.Search(QStringLiteral("和弦")).size(), 2u);
}
