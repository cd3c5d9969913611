// The start window: the rows of its list panel, its links and keys, the
// tip cut from the guide and the achievements of the usage record.

#include "frmNvx4StartWork.h"

#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "ScriptedModalRunner.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class TStartWorkTest : public ::testing::Test {
protected:
    TStartWorkTest()
    {
        // Opening a QFile for writing creates no folders, so the demo folder has to exist before
        // the first song's file is made.
        QDir().mkpath(Folder.FilePath(QStringLiteral("demo")));
        Folder.WriteFile(QStringLiteral("a.nvxabc"), "x");
        // The first demo song is there, the others are not.
        QFile(DemoSongs_GetFileName(0)).open(QIODevice::WriteOnly);
    }
    TTempProgramFolder Folder;

    // The labels of the list panel at AY, left to right.
    static std::vector<QLabel*> RowAt(const TNvx4FormStartWork& AWindow, int32_t AY)
    {
        std::vector<QLabel*> row;
        for (QLabel* label : AWindow.GetRecentFilesPanel()->findChildren<QLabel*>())
            if (label->y() == AY)
                row.push_back(label);
        // findChildren does not promise screen order; sorted by x, the number label comes first
        // and the link second. An AY without labels gives an empty row.
        std::sort(row.begin(), row.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        return row;
    }
    // The link of ALabel chosen (its label's link signal).
    static void ClickLink(QLabel* ALabel)
    {
        // Emitting the signal would work on a greyed label too, so the label is first required to
        // be one a user could click.
        ASSERT_TRUE(ALabel->isEnabled());
        emit ALabel->linkActivated(QString());
    }
};

} // namespace

TEST_F(TStartWorkTest, WithoutRecentFilesTheDemoHeadingComesAtRow23AndTheFirstSongAt48)
{
    TNvx4FormStartWork window({}, {});
    const std::vector<QLabel*> heading = RowAt(window, 23);
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(heading[0]->text(), QStringLiteral("练习曲、示范曲："));
    const std::vector<QLabel*> first = RowAt(window, 48);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->text(), QStringLiteral("#01"));
    EXPECT_EQ(first[1]->x(), 30);
    EXPECT_TRUE(first[1]->isEnabled());
    EXPECT_TRUE(first[1]->text().startsWith(QStringLiteral("<a href=\"\">")));
    // The second song's file is missing: greyed, no link.
    const std::vector<QLabel*> second = RowAt(window, 48 + 23);
    // Rows are 23 apart, so the second song lies at 71; it keeps its number label and its place
    // though its file is missing.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FALSE(second[1]->isEnabled());
    EXPECT_FALSE(second[1]->text().contains(QStringLiteral("<a")));
    EXPECT_EQ(second[1]->toolTip(), DemoSongs_GetFileName(1));
}

TEST_F(TStartWorkTest, ARecentFileIsALinkAndADeletedOneIsItsGreyedPath)
{
    const QString gone = Folder.FilePath(QStringLiteral("gone.nvxabc"));
    // Recent files take the rows at y 0 and 23 and push the demo part down by 23 each, so its
    // heading moves from 23 to 69.
    TNvx4FormStartWork window({Folder.FilePath(QStringLiteral("a.nvxabc")), gone}, {});
    const std::vector<QLabel*> first = RowAt(window, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[1]->isEnabled());
    EXPECT_TRUE(first[1]->text().startsWith(QStringLiteral("<a href=\"\">a.nvxabc")));
    const std::vector<QLabel*> second = RowAt(window, 23);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->text(), QStringLiteral("#02"));
    EXPECT_FALSE(second[1]->isEnabled());
    EXPECT_EQ(second[1]->text(), gone);
    // The demo heading follows the two rows.
    EXPECT_EQ(RowAt(window, 2 * 23 + 23)[0]->text(), QStringLiteral("练习曲、示范曲："));
}

TEST_F(TStartWorkTest, EachLinkClosesTheWindowWithItsChoice)
{
    struct Case {
        const char* Name;
        // A function, because the label does not exist until the case's own window is built.
        std::function<QLabel*(const TNvx4FormStartWork&)> Link;
        TNvx4FormInfo_StartWork_ReturnValueType Type;
        int32_t Data;
    };
    // One recent file shifts the demo part by one row, so the first song lies at 23 + 48 = 71.
    const Case cases[] = {
        {"recent file", [](const TNvx4FormStartWork& w) { return RowAt(w, 0)[1]; }, fiswrvtRecentFiles, 0},
        {"demo song", [](const TNvx4FormStartWork& w) { return RowAt(w, 23 + 48)[1]; }, fiswrvtDemoSongs, 0},
        {"new", [](const TNvx4FormStartWork& w) { return w.GetLabel(QStringLiteral("lblNewFile")); }, fiswrvtNew, 0},
        {"open", [](const TNvx4FormStartWork& w) { return w.GetLabel(QStringLiteral("lblOpenFile")); }, fiswrvtOpen, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Choosing a link ends the window, so a new one per case keeps an earlier result from
        // counting.
        TNvx4FormStartWork window({Folder.FilePath(QStringLiteral("a.nvxabc"))}, {});
        ClickLink(c.Link(window));
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.GetReturnValue().aType, c.Type);
        EXPECT_EQ(window.GetReturnValue().aData, c.Data);
    }
}

TEST_F(TStartWorkTest, EscAndCloseChooseNothing)
{
    TScriptedModalRunner runner;
    runner.Then(QStringLiteral("TNvx4FormStartWork"), nullptr, TModalEnd::Esc);
    runner.ThenButton(QStringLiteral("TNvx4FormStartWork"), nullptr, QStringLiteral("关闭"));
    for (int i = 0; i < 2; ++i) {
        TrecNvx4FormInfo_StartWork info;
        // The record starts with a choice in it, so none and 0 afterwards prove that the call
        // overwrote it.
        info.ReturnValue = {fiswrvtOpen, 3};
        // The call returns true even when nothing was chosen; the caller learns that from aType.
        EXPECT_TRUE(ShowFormStartWork(info));
        EXPECT_EQ(info.ReturnValue.aType, fiswrvtNone);
        EXPECT_EQ(info.ReturnValue.aData, 0);
    }
}

TEST_F(TStartWorkTest, TheTipIsOneTopicOfTheGuideAndNoneWithoutTopics)
{
    // One topic leaves no choice which is taken. The tip runs from its first "---" up to the blank
    // line, so "尾" is left out.
    const QStringList lines{"***", "A", "***", "---", "标题", "---", "正文", "", "尾"};
    TNvx4FormStartWork window({}, lines);
    ASSERT_EQ(window.GetTipRanges().size(), 1u);
    EXPECT_EQ(window.GetTipText(), QStringLiteral("---\n标题\n---\n正文"));
    // Without "---" lines there is no topic to cut, whatever text the category holds.
    TNvx4FormStartWork withoutTopics({}, {"***", "A", "***", "正文", "", "尾"});
    EXPECT_TRUE(withoutTopics.GetTipText().isEmpty());
    // The shipped guide gives a tip.
    TNvx4FormStartWork shipped({}, LoadStringsOfOperatingInstruction());
    // The check does not rest on which topic is cut, so it looks at the opening line alone.
    EXPECT_TRUE(shipped.GetTipText().startsWith(QStringLiteral("---\n")));
}

TEST_F(TStartWorkTest, TheAchievementsComeFromTheUsageRecord)
{
    // The reference is to the shared usage record, so a copy is kept and written back at the end;
    // the EXPECTs between do not leave the test early.
    TrecNvx4UsageInfo& usage = GetUsageInfo();
    const TrecNvx4UsageInfo saved = usage;
    const QDateTime now(QDate(2024, 5, 10), QTime(12, 0));
    usage.FirstStart = DateTime_ToDays(now.addDays(-3));
    // 150 / 60 gives the 2.5 hours expected below.
    usage.Minutes = 150;
    usage.NotesEntered = 1234;
    TNvx4FormStartWork window({}, {});
    // A fixed time is passed in, so the three days since the first start do not depend on the day
    // the test runs.
    window.ShowAchievements(now);
    EXPECT_EQ(window.GetLabel(QStringLiteral("lblTotalRunTime"))->text(), QStringLiteral("2.5小时"));
    EXPECT_EQ(window.GetLabel(QStringLiteral("lblTotalNoteCount"))->text(), QStringLiteral("1234次"));
    EXPECT_EQ(window.GetLabel(QStringLiteral("lblFirstStartupTime"))->text(),
              TQkMyUtilsWindows::Time_DisplaySpan_Day(now.addDays(-3), now));
    const QImage picture = window.GetLabel(QStringLiteral("imgTitle"))->pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(105, 62));
    // White ground, blue ink of the value somewhere in the middle band.
    EXPECT_EQ(picture.pixelColor(104, 61), QColor(Qt::white));
    bool bBlue = false;
    // Looks for one pixel in rows 15 to 49 with high blue and low red: white fails on red 255,
    // black on blue 0. Both loops end at the first find.
    for (int x = 0; x < 105 && !bBlue; ++x)
        for (int y = 15; y < 50 && !bBlue; ++y)
            bBlue = picture.pixelColor(x, y).blue() > 200 && picture.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(bBlue);
    usage = saved;
}

TEST_F(TStartWorkTest, TheWindowIsBroughtToTheFrontEvery3000Ms)
{
    TNvx4FormStartWork window({}, {});
    // The interval is read from the timer, not waited for.
    EXPECT_EQ(window.GetTimer()->interval(), 3000);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
}
