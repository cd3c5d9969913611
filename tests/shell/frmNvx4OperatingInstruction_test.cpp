// The operating guide's window: its buttons, its search through the keyword
// dialog and the result list, its placement of those dialogs, and the two
// dialogs themselves driven as a user drives them.

#include "frmNvx4OperatingInstruction.h"

#include "Nvx4.DialogProvider.h"
#include "ScriptedDialogProvider.h"
#include "ScriptedModalRunner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Catches the messages the guide posts to its main window.
class TMessageSink : public QWidget {
public:
    std::vector<uint32_t> Messages;

protected:
    void customEvent(QEvent* AEvent) override
    {
        // customEvent receives any user event type, so the type is compared before the cast; other
        // events are dropped.
        if (AEvent->type() == TQkPostedMessageEvent::EventType())
            Messages.push_back(static_cast<TQkPostedMessageEvent*>(AEvent)->Msg);
    }
};

// A category title stands between "***" lines, a topic title between "---" lines, and the text
// after it is the body. That gives ids {0,0} and {0,1} in 甲类 and {1,0} in 乙类; 和弦 stands in the
// first and the last body, so a search for it has two hits.
const QStringList GuideLines{"***", "甲类", "***", "---", "一", "---", "和弦 一", "", "---", "二", "---", "二的内容",
                             "***", "乙类", "***", "---", "三", "---", "和弦 三"};

class TOperatingInstructionTest : public ::testing::Test {
protected:
    // The guide is built with Main's address, so Main is declared first; destruction runs
    // backwards, so the guide goes before Main, even after a test has made it Main's child.
    TMessageSink Main;
    TScriptedDialogProvider User;
    TNvx4FormOperatingInstruction Guide{nullptr, &Main, GuideLines};

    void Click(const char16_t* ACaption)
    {
        QPushButton* button = Guide.GetButton(QString::fromUtf16(ACaption));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

TEST_F(TOperatingInstructionTest, TheCategoriesAreNumberedButtonsAndAClickedTopicIsShown)
{
    QTreeWidget* buttons = Guide.GetCategoryButtons();
    ASSERT_EQ(buttons->topLevelItemCount(), 2);
    EXPECT_EQ(buttons->topLevelItem(1)->text(0), QStringLiteral("02 乙类"));
    // Both numbers count from one with two digits: category 0, topic 1 reads 0102.
    EXPECT_EQ(buttons->topLevelItem(0)->child(1)->text(0), QStringLiteral("0102: 二"));
    EXPECT_FALSE(buttons->topLevelItem(0)->isExpanded());
    EXPECT_EQ(Guide.GetCurrentId(), TIdPair());
    EXPECT_TRUE(Guide.GetMemoText().contains(QStringLiteral("操作指南")));
    Guide.show();
    // A child of a collapsed item has no rectangle, so the category is opened and laid out before
    // visualItemRect is asked where to click.
    buttons->topLevelItem(0)->setExpanded(true);
    buttons->doItemsLayout();
    QTreeWidgetItem* topic = buttons->topLevelItem(0)->child(1);
    QTest::mouseClick(buttons->viewport(), Qt::LeftButton, {}, buttons->visualItemRect(topic).center());
    EXPECT_EQ(Guide.GetCurrentId(), (TIdPair{0, 1}));
    EXPECT_EQ(Guide.GetMemoText(), QStringLiteral("0102: 二\n\n二的内容"));
}

TEST_F(TOperatingInstructionTest, PreviousAndNextStepThroughTheTopicsAndStopAtTheEnds)
{
    // With nothing chosen yet, stepping back lands on the first topic; a second step back stays
    // there.
    Click(u"上一条");
    EXPECT_EQ(Guide.GetCurrentId(), (TIdPair{0, 0}));
    Click(u"上一条");
    EXPECT_EQ(Guide.GetCurrentId(), (TIdPair{0, 0}));
    // From {0,0} the two steps go over {0,1} to {1,0}, across the category border.
    Click(u"下一条");
    Click(u"下一条");
    EXPECT_EQ(Guide.GetCurrentId(), (TIdPair{1, 0}));
    const QString last = Guide.GetMemoText();
    Click(u"下一条");
    EXPECT_EQ(Guide.GetCurrentId(), (TIdPair{1, 0}));
    EXPECT_EQ(Guide.GetMemoText(), last);
    EXPECT_TRUE(Guide.GetCategoryButtons()->topLevelItem(1)->isExpanded());
}

TEST_F(TOperatingInstructionTest, TheWrapButtonSwitchesLineWrapping)
{
    EXPECT_TRUE(Guide.IsWrapping());
    Click(u"折行");
    EXPECT_FALSE(Guide.IsWrapping());
    Click(u"折行");
    EXPECT_TRUE(Guide.IsWrapping());
}

TEST_F(TOperatingInstructionTest, ASearchListsTheNumberedHitsAndTheChosenHitIsShown)
{
    User.Keywords = {QStringLiteral("和弦")};
    // The click is a zero-based place in the hit list: 1 is "0201: 三", which is id {1,0}.
    User.SearchResultClicks = {1};
    Click(u"搜索");
    EXPECT_EQ(User.LastSearchResults, (QStringList{"0101: 一", "0201: 三"}));
    EXPECT_EQ(Guide.GetCurrentId(), (TIdPair{1, 0}));
}

TEST_F(TOperatingInstructionTest, ASearchWithoutHitsSaysSoAndACancelledOneDoesNothing)
{
    User.Keywords = {QStringLiteral("无此词")};
    Click(u"搜索");
    Click(u"搜索"); // no keyword left: cancelled
    EXPECT_EQ(User.Calls, (QStringList{"Dialog InputKeyword",
                                       "Message: " + OperatingInstruction_NoHitMessage(QStringLiteral("无此词")),
                                       "Dialog InputKeyword"}));
    // The expected text above comes from the program's own function, so the wording is checked
    // here against a literal.
    EXPECT_TRUE(User.Calls[1].contains(QStringLiteral("哇，竟然没有找到相关内容！")));
    EXPECT_EQ(Guide.GetCurrentId(), TIdPair());
}

TEST(OperatingInstructionWindowTest, AnEmptyGuideNamesItsFileAndDoesNotSearch)
{
    TScriptedDialogProvider user;
    // The keyword is ready so that an empty call list proves the search stopped before asking, not
    // that the script had run out.
    user.Keywords = {QStringLiteral("和弦")};
    TNvx4FormOperatingInstruction guide(nullptr, nullptr, {});
    EXPECT_EQ(guide.GetMemoText(), QStringLiteral("没有找到文件：NvxOperatingInstruction.txt"));
    EXPECT_EQ(guide.GetCategoryButtons()->topLevelItemCount(), 0);
    guide.btnSearchClick();
    guide.btnNextItemClick();
    EXPECT_TRUE(user.Calls.isEmpty());
    EXPECT_EQ(guide.GetCurrentId(), TIdPair());
}

TEST_F(TOperatingInstructionTest, TheDialogsOpenBesideTheGuideOnTheSideWithRoom)
{
    Main.setGeometry(100, 100, 1000, 800);
    Main.show();
    // As a child of Main the guide's move() counts from Main's corner, so the two positions leave
    // room on different sides.
    Guide.setParent(&Main);
    const int32_t h = Guide.height();
    // Near the main window's left edge: to the right of the guide.
    Guide.move(10, 0);
    QPoint origin = Guide.mapToGlobal(QPoint(0, 0));
    // The dialog starts 30 pixels past the guide's edge and is centred on its height; half of 123
    // is 61 in whole numbers.
    EXPECT_EQ(Guide.GetPosForDialog(266, 123), QPoint(origin.x() + Guide.width() + 30, origin.y() + h / 2 - 61));
    Guide.move(500, 0);
    origin = Guide.mapToGlobal(QPoint(0, 0));
    // On the left the dialog's own width comes off too: 250 and the gap of 30, with its top 457 /
    // 2 = 228 above the guide's middle.
    EXPECT_EQ(Guide.GetPosForDialog(250, 457), QPoint(origin.x() - 250 - 30, origin.y() + h / 2 - 228));
    User.Keywords = {QStringLiteral("和弦")};
    Click(u"搜索");
    // The guide has not moved since, so the search must hand its dialog the place computed for a
    // size of 266 by 123.
    EXPECT_EQ(User.LastKeywordDialog.WindowsPos_LT, Guide.GetPosForDialog(266, 123));
}

TEST_F(TOperatingInstructionTest, HidingTheGuideTellsTheMainWindow)
{
    Guide.show();
    Guide.hide();
    // The message is posted, so it reaches Main when its queue is delivered here. The comparison
    // wants exactly one, so showing the guide must post none.
    QCoreApplication::sendPostedEvents(&Main);
    EXPECT_EQ(Main.Messages, std::vector<uint32_t>{WM_USER + 333});
}

TEST(OperatingInstructionDialogsTest, TheKeywordDialogNeedsAKeywordAndEscCancels)
{
    TScriptedModalRunner runner;
    const QString name = QStringLiteral("TNvx4FormOperatingInstruction_InputKeyword");
    // The text is captured by value because the returned step runs later, with the dialog open.
    // Clearing first keeps a text already in the box out of the result.
    const auto type = [](const QString& AText) {
        return [AText](QDialog& ADialog) {
            QComboBox* box = Child<QComboBox>(ADialog, "cbKeyword");
            box->clearEditText();
            QTest::keyClicks(box, AText);
        };
    };
    // An empty keyword keeps the dialog open; the next step types one.
    runner.ThenButton(name, type(QString()), QStringLiteral("确定"));
    runner.Then(name, type(QStringLiteral("F4")));
    // The first call uses up the two steps above, as the refused empty keyword leaves the same
    // dialog open; this one serves the second call.
    runner.Then(name, nullptr, TModalEnd::Esc);
    TrecNvx4FormInfo_OperatingInstruction_InputKeyword info;
    EXPECT_TRUE(ShowFormOperatingInstruction_InputKeyword(info));
    EXPECT_EQ(info.Value, QStringLiteral("F4"));
    info.Value.clear();
    EXPECT_FALSE(ShowFormOperatingInstruction_InputKeyword(info));
}

TEST(OperatingInstructionDialogsTest, TheResultListShowsHitsAtOnceAsTheUserMovesThroughIt)
{
    TScriptedModalRunner runner;
    std::vector<int32_t> shown;
    TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults info;
    info.Keyword = QStringLiteral("和弦");
    info.Results = QStringList{"0101: 一", "0201: 三", "0302: 四"};
    info.GotoSearchResults = [&shown](int32_t AIndex) { shown.push_back(AIndex); };
    runner.ThenButton(
        QStringLiteral("TNvx4FormOperatingInstruction_ViewSearchResults"),
        [](QDialog& ADialog) {
            QListWidget* list = Child<QListWidget>(ADialog, "lbResults");
            ASSERT_EQ(list->count(), 3);
            list->setCurrentRow(2);
            emit list->itemDoubleClicked(list->item(2));
            for (const char16_t* caption : {u"上一条", u"上一条", u"上一条", u"下一条"})
                ButtonByCaption(ADialog, QString::fromUtf16(caption))->click();
        },
        QStringLiteral("关闭"));
    ShowFormOperatingInstruction_ViewSearchResults(info);
    // Three steps back from 2 give 1, 0 and 0 again: at the top the row stays but is still
    // reported. The step forward then gives 1.
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 1, 0, 0, 1}));
}
