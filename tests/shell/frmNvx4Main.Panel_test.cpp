// The operation panel of the main window: its keys, menu item and button,
// its side and categories kept across a restart, the health-check report
// in it, and the start window that begins a session.

#include "MainWindowTestSupport.h"

#include "MyUtils.Messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Looks the button up by object name, at any depth below the panel. The result is null when there
// is none, so a renamed button shows up in the callers.
QToolButton* PanelButton(TFormNvx4Main& AForm, const char* AName)
{
    return AForm.GetOperationPanel()->findChild<QToolButton*>(QString::fromLatin1(AName));
}

// A failed ASSERT leaves this helper, not the test that called it; the name is printed to tell
// which button was missing.
void ClickPanelButton(TFormNvx4Main& AForm, const char* AName)
{
    QToolButton* button = PanelButton(AForm, AName);
    ASSERT_NE(button, nullptr) << AName;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The menu tick and the toolbar button of the panel.
void ExpectPanelShown(TFormNvx4Main& AForm, bool bShown)
{
    // Panel, menu tick and toolbar button must agree after each way of showing or hiding, so the
    // three are checked together.
    EXPECT_EQ(AForm.OperationPanel_IsVisible(), bShown);
    EXPECT_EQ(AForm.GetAction(QStringLiteral("mnuOperationPanel"))->isChecked(), bShown);
    EXPECT_EQ(AForm.GetToolButton(QStringLiteral("tbtnOperationPanel"))->isChecked(), bShown);
}

// The number of findings of the model's last check, as the report shows it.
QString FindingsCount(const TNvx4SimpleBuffer& AModel)
{
    // The call fills three values, but the count alone is wanted. It is turned into text to be
    // compared with the label of the report.
    int32_t count = 0, scores = 0;
    QString verdict;
    AModel.HealthCheckup_GetAllItemsCountAndScores(count, scores, verdict);
    return QString::number(count);
}

} // namespace

TEST_F(TMainWindowTest, ShiftF1ShowsThePanelOnTheGuideAndTheMenuItemAndButtonFollowIt)
{
    Start();
    Activate(Form.get());
    ExpectPanelShown(*Form, true);
    EXPECT_TRUE(Form->OperationPanel_OperatingInstructionIsExpanded());
    ClickPanelButton(*Form, "sbtnPanelHide");
    ExpectPanelShown(*Form, false);
    // The other category is opened while the panel is hidden. Otherwise the guide would still be
    // open from the start, and the key's switch to it would go untested.
    Form->OperationPanel_ExpandHealthCheckup();
    // Typed in the score view: the main menu's key comes before the view's
    // own Shift+F1, which switches the edit mode.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_F1, Qt::ShiftModifier);
    // An unchanged edit mode shows that the score view did not take the key.
    EXPECT_EQ(Form->GetEditMode(), emStandard);
    ExpectPanelShown(*Form, true);
    EXPECT_TRUE(Form->OperationPanel_OperatingInstructionIsExpanded());
    EXPECT_FALSE(Form->OperationPanel_HealthCheckupIsExpanded());
    // The toolbar button hides and shows it again.
    Form->GetToolButton(QStringLiteral("tbtnOperationPanel"))->click();
    ExpectPanelShown(*Form, false);
    Form->GetAction(QStringLiteral("mnuOperationPanel"))->trigger();
    ExpectPanelShown(*Form, true);
}

TEST_F(TMainWindowTest, TheSideButtonMovesThePanelAndOffersTheOtherSide)
{
    Start();
    EXPECT_FALSE(Form->OperationPanel_IsAtRight());
    // The caption names the side the button would move to, not the present one: "右侧" while the
    // panel is at the left.
    EXPECT_EQ(PanelButton(*Form, "sbtnPanelMoveToAnotherSide")->text(), QStringLiteral("右侧"));
    ClickPanelButton(*Form, "sbtnPanelMoveToAnotherSide");
    EXPECT_TRUE(Form->OperationPanel_IsAtRight());
    // The panel's own answer and the real dock area of the window must agree.
    EXPECT_EQ(Form->dockWidgetArea(Form->GetOperationPanel()), Qt::RightDockWidgetArea);
    EXPECT_EQ(PanelButton(*Form, "sbtnPanelMoveToAnotherSide")->text(), QStringLiteral("左侧"));
    ClickPanelButton(*Form, "sbtnPanelMoveToAnotherSide");
    EXPECT_FALSE(Form->OperationPanel_IsAtRight());
    EXPECT_EQ(PanelButton(*Form, "sbtnPanelMoveToAnotherSide")->text(), QStringLiteral("右侧"));
}

TEST_F(TMainWindowTest, ThePanelsSideAndOpenCategoryAreKeptAcrossARestart)
{
    // Each category gets a round of its own, so whichever one a new window opens by default, the
    // other round proves that the choice was kept.
    for (const bool bHealth : {true, false}) {
        SCOPED_TRACE(bHealth);
        Start();
        Form->OperationPanel_MoveToRight();
        ClickPanelButton(*Form, bHealth ? "sbtnPanelToggleToHealthCheckup" : "sbtnPanelToggleToOperatingInstruction");
        // The close query has to succeed before the window is destroyed and created again, as in a
        // normal exit.
        ASSERT_TRUE(Form->FormCloseQuery());
        Form.reset();
        ASSERT_TRUE(Create());
        Form->show();
        Form->FormActivate();
        EXPECT_TRUE(Form->OperationPanel_IsVisible());
        EXPECT_TRUE(Form->OperationPanel_IsAtRight());
        EXPECT_EQ(Form->OperationPanel_HealthCheckupIsExpanded(), bHealth);
        EXPECT_EQ(Form->OperationPanel_OperatingInstructionIsExpanded(), !bHealth);
        // Puts the panel back at the left before closing, so the next round's move to the right is
        // a real change again.
        Form->OperationPanel_MoveToLeft();
        ASSERT_TRUE(Form->FormCloseQuery());
        Form.reset();
    }
}

TEST_F(TMainWindowTest, OneCategoryIsOpenAtATimeAndTheHealthPageRefreshesItsReport)
{
    StartOnDocument("1 2 3 |");
    // A finding of the full check only, typed after the load's check.
    AppendText(QStringLiteral(" #3 |"));
    Form->Redraw(false);
    // The finding must still be absent here, so that the 1 counted after the click comes from
    // opening the page.
    ASSERT_TRUE(Model().RulesCheckResult().RulesCheckResult_ErrorArray_PitchAccidental.empty());
    ClickPanelButton(*Form, "sbtnPanelToggleToHealthCheckup");
    EXPECT_TRUE(Form->OperationPanel_HealthCheckupIsExpanded());
    EXPECT_FALSE(Form->OperationPanel_OperatingInstructionIsExpanded());
    // isVisibleTo asks whether the page would show if the main window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(Form->GetOperatingInstructionForm()->isVisibleTo(Form.get()));
    EXPECT_EQ(Model().RulesCheckResult().RulesCheckResult_ErrorArray_PitchAccidental.size(), 1u);
    EXPECT_EQ(Form->GetHealthCheckupForm()->GetItemCountText(), FindingsCount(Model()));
    ClickPanelButton(*Form, "sbtnPanelToggleToOperatingInstruction");
    EXPECT_TRUE(Form->OperationPanel_OperatingInstructionIsExpanded());
    EXPECT_FALSE(Form->OperationPanel_HealthCheckupIsExpanded());
    EXPECT_FALSE(Form->GetHealthCheckupForm()->isVisibleTo(Form.get()));
}

// A load runs the full check at once only while the report is on screen;
// a report off screen is checked when it is next shown.
TEST_F(TMainWindowTest, ALoadChecksTheReportOnScreenAndLeavesAnOffScreenOneForItsShowing)
{
    // An accidental on the 3 of 1=C: a finding of the full check only.
    WriteDoc(PathOf(QStringLiteral("b.nvxabc")), "1 #3 2 |");
    StartOnDocument("1 2 3 |");
    Activate(Form.get());
    // Reads the model at each call, so the same lambda serves after each load.
    const auto findings = [&] { return Model().RulesCheckResult().RulesCheckResult_ErrorArray_PitchAccidental.size(); };

    Form->OperationPanel_SetVisible(true);
    // The panel is visible but on the guide, so the report counts as off screen and the load must
    // leave it out of date.
    Form->OperationPanel_ExpandOperatingInstruction();
    ASSERT_TRUE(Form->LoadFile(PathOf(QStringLiteral("b.nvxabc")), QString(), false, false));
    EXPECT_EQ(findings(), 0u);
    EXPECT_TRUE(Form->GetHealthCheckupForm()->IsOutOfDate());
    // Opening the page makes up for the check that the load put off: findings go from 0 to 1
    // without another load.
    Form->OperationPanel_ExpandHealthCheckup();
    EXPECT_EQ(findings(), 1u);
    EXPECT_FALSE(Form->GetHealthCheckupForm()->IsOutOfDate());
    EXPECT_EQ(Form->GetHealthCheckupForm()->GetItemCountText(), FindingsCount(Model()));

    // Hidden with the panel while out of date, checked when the panel comes back.
    ASSERT_TRUE(Form->LoadFile(PathOf(QStringLiteral("a.nvxabc")), QString(), false, false));
    // Back to 0 with the report on screen, so the 1 found at the end must come from the second
    // file.
    EXPECT_EQ(findings(), 0u);
    // The health page stays the open category while the panel is hidden. Showing the panel alone
    // must therefore start the check, with no call to expand the page.
    Form->OperationPanel_SetVisible(false);
    ASSERT_TRUE(Form->LoadFile(PathOf(QStringLiteral("b.nvxabc")), QString(), false, false));
    EXPECT_EQ(findings(), 0u);
    Form->OperationPanel_SetVisible(true);
    EXPECT_EQ(findings(), 1u);
    EXPECT_EQ(Form->GetHealthCheckupForm()->GetItemCountText(), FindingsCount(Model()));
}

TEST_F(TMainWindowTest, TheHealthCheckKeyShowsThePanelOnItsCheckPageAfterTheFullCheck)
{
    StartOnDocument("1 2 3 |");
    Activate(Form.get());
    // Moved before it is hidden, to show that the key brings the panel back on the side where it
    // was.
    Form->OperationPanel_MoveToRight();
    Form->OperationPanel_SetVisible(false);
    AppendText(QStringLiteral(" #3 |"));
    Form->Redraw(false);
    // The edit and redraw alone have not found the accidental, so the finding counted below is the
    // key's doing.
    ASSERT_TRUE(Model().RulesCheckResult().RulesCheckResult_ErrorArray_PitchAccidental.empty());
    QTest::keyClick(Form.get(), Qt::Key_F12, Qt::ShiftModifier);
    ExpectPanelShown(*Form, true);
    EXPECT_TRUE(Form->OperationPanel_IsAtRight());
    EXPECT_TRUE(Form->OperationPanel_HealthCheckupIsExpanded());
    EXPECT_EQ(Model().RulesCheckResult().RulesCheckResult_ErrorArray_PitchAccidental.size(), 1u);
    EXPECT_GT(Form->GetHealthCheckupForm()->GetResultList()->count(), 0);
}

TEST_F(TMainWindowTest, RecheckingAfterAnEditRefreshesTheReport)
{
    StartOnDocument("1 #3 2 |");
    Form->Operation_HealthCheckup();
    // The helper reads the model's last check, so the number is kept now, before the next check
    // replaces it.
    const QString before = FindingsCount(Model());
    ASSERT_EQ(Form->GetHealthCheckupForm()->GetItemCountText(), before);
    // Editing does not refresh it by itself; "重新体检" does.
    AppendText(QStringLiteral(" #3 |"));
    Form->Redraw(false);
    EXPECT_EQ(Form->GetHealthCheckupForm()->GetItemCountText(), before);
    ClickPanelButton(*Form, "sbtnPanelUpdateHealthCheckupReport");
    EXPECT_EQ(Form->GetHealthCheckupForm()->GetItemCountText(), FindingsCount(Model()));
    // Compared as numbers, since as text "10" would sort before "9".
    EXPECT_GT(FindingsCount(Model()).toInt(), before.toInt());
    // Emptied so that the whole list can be compared: the button must open this one dialog and
    // nothing else.
    User.Calls.clear();
    ClickPanelButton(*Form, "sbtnPanelDocInfo");
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Dialog DocInfo")});
}

TEST_F(TMainWindowTest, ADoubleClickedFindingIsShownInTheScoreAndAHeadingDoesNothing)
{
    StartOnDocument("1 #3 2 |");
    Activate(Form.get());
    Form->Operation_HealthCheckup();
    TFormNvx4HealthCheckup& report = *Form->GetHealthCheckupForm();
    // Returns a copy of the marks as they are now, so each call shows the effect of the latest
    // double click.
    const auto marks = [this] {
        return Model().RulesCheckResult().HealthCheckup_IndicatorForItemClicked_PageRectArray;
    };
    // The melody type holds the accidental finding.
    report.SetCheckType(1);
    QCoreApplication::processEvents();
    QListWidget* list = report.GetResultList();
    int32_t findingLine = -1, plainLine = -1;
    // Sorts the lines into findings and plain text by what the model reports for each. The id and
    // index are reset in each round so that no earlier answer carries over, and the last line of
    // each kind is the one kept.
    for (int32_t line = 0; line < list->count(); ++line) {
        TNvx4RulesCheckResult_ErrorID id = rcreNone;
        int32_t index = -1;
        Model().HealthCheckup_GetItemClickedInfoFromType(1, line, id, index);
        (id != rcreNone && index >= 0 ? findingLine : plainLine) = line;
    }
    ASSERT_GE(findingLine, 0);
    ASSERT_GE(plainLine, 0);
    // Emits the list's signal directly instead of clicking at a position, then delivers what the
    // handler may have posted before the caller looks at the result.
    const auto doubleClick = [list](int32_t ALine) {
        list->setCurrentRow(ALine);
        emit list->itemDoubleClicked(list->item(ALine));
        QCoreApplication::sendPostedEvents();
    };
    // The plain line goes first, while there are no marks yet; after a finding the marks would no
    // longer be empty.
    doubleClick(plainLine);
    EXPECT_TRUE(marks().empty());
    doubleClick(findingLine);
    ASSERT_EQ(marks().size(), 1u);
    // In "1 #3 2" the sharpened note has basic index 1, so the mark must cover exactly that
    // symbol.
    EXPECT_EQ(marks()[0].Rect, Model().Basic_GetSymbolBounds_RectAtPage(1).Rect);
    EXPECT_FLOAT_EQ(Form->GetScorePanel()->GetViewScale(), 2.0f);
}

TEST_F(TMainWindowTest, TheCheckTypeChangesTheListButNotTheTotals)
{
    StartOnDocument("1 #3 2 |");
    Form->Operation_HealthCheckup();
    TFormNvx4HealthCheckup& report = *Form->GetHealthCheckupForm();
    // Taken once before the loop, so each type is held against the same totals.
    const QString count = report.GetItemCountText(), scores = report.GetScoresText();
    for (int32_t type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        report.SetCheckType(type);
        QStringList lines;
        for (int32_t i = 0; i < report.GetResultList()->count(); ++i)
            lines << report.GetResultList()->item(i)->text();
        // The whole list is compared in order, so a line left over from the previous type would be
        // noticed.
        EXPECT_EQ(lines, Model().HealthCheckup_GetResultStringsFromType(type));
        EXPECT_EQ(report.GetItemCountText(), count);
        EXPECT_EQ(report.GetScoresText(), scores);
    }
}

TEST(HealthCheckupReportTest, WithoutAReportNoCheckRuns)
{
    int32_t modelAsked = 0;
    // The model is asked for through a callback that counts its calls. A count of 0 proves that a
    // null report ends the work before the model is even requested.
    HealthCheckup_UpdateReportIfShown(nullptr, [&modelAsked]() -> TNvx4SimpleBuffer* {
        ++modelAsked;
        return nullptr;
    });
    EXPECT_EQ(modelAsked, 0);
}

TEST_F(TMainWindowTest, TheStartWindowChoiceIsCarriedOut)
{
    WriteDoc(PathOf(QStringLiteral("r.nvxabc")), "5 5 |");
    Start();
    Form->RecentFiles_AddAndRebuildMenus(PathOf(QStringLiteral("r.nvxabc")));
    Form->LoadFile(QString(), QString(), true, false);
    // One choice is used up at each showing, in this order: the first recent file, the open
    // command, then nothing. Three showings follow, which is why the count ends at shown + 3.
    User.StartWorkChoices = {{fiswrvtRecentFiles, 0}, {fiswrvtOpen, 0}, {fiswrvtNone, 0}};
    // The later counts are relative to this one, so showings during the start do not matter.
    const int32_t shown = User.StartWorkCount;
    Form->GetAction(QStringLiteral("mnuStartWorkWindow"))->trigger();
    EXPECT_EQ(User.StartWorkCount, shown + 1);
    EXPECT_EQ(User.LastStartWorkFiles, QStringList{PathOf(QStringLiteral("r.nvxabc"))});
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf(QStringLiteral("r.nvxabc")));
    User.Calls.clear();
    Form->ShowStartWorkWindow();
    ASSERT_EQ(User.Calls.size(), 1);
    EXPECT_TRUE(User.Calls[0].startsWith(QStringLiteral("Open: ")));
    User.Calls.clear();
    Form->ShowStartWorkWindow();
    EXPECT_EQ(User.StartWorkCount, shown + 3);
    EXPECT_TRUE(User.Calls.isEmpty());
    // Neither the open command nor the empty choice has replaced the document loaded by the first
    // showing.
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf(QStringLiteral("r.nvxabc")));
}

TEST_F(TMainWindowTest, ASessionStartsFromTheStartWindowAndTheGuideFindsAChordTopic)
{
    // A second run without recent files: the start window comes up and
    // the user chooses "新建文档".
    User.StartWorkChoices = {{fiswrvtNew, 0}};
    // The flag has to be set before the options file is written, and the file written before the
    // window is created, so that the new window starts with it.
    bStartWindowAtStartup = true;
    WriteOptionsFile();
    ASSERT_TRUE(Create());
    Form->show();
    Form->FormActivate();
    ASSERT_EQ(User.StartWorkCount, 1);
    EXPECT_TRUE(User.LastStartWorkFiles.isEmpty());
    EXPECT_TRUE(User.Calls.contains(QStringLiteral("NewFile")));
    Activate(Form.get());
    Form->OperationPanel_SetVisible(false);
    QTest::keyClick(Form.get(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(Form->OperationPanel_OperatingInstructionIsExpanded());
    TNvx4FormOperatingInstruction& guide = *Form->GetOperatingInstructionForm();
    // Keyword and click are prepared before the button is pressed, because the whole search runs
    // inside the mouseClick call. Click 0 takes the first result, so the guide must end up on
    // hits[0].
    User.Keywords = {QStringLiteral("和弦")};
    User.SearchResultClicks = {0};
    QTest::mouseClick(guide.GetButton(QStringLiteral("搜索")), Qt::LeftButton);
    const std::vector<TIdPair> hits = guide.GetCategoryItems().Search(QStringLiteral("和弦"));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(guide.GetCurrentId(), hits[0]);
    EXPECT_TRUE(guide.GetMemoText().contains(QStringLiteral("和弦")));
}

TEST_F(TMainWindowTest, TheQuickStartWindowOpensOnceItsPagesWrapAndClosingFreesIt)
{
    Start();
    Activate(Form.get());
    QTest::keyClick(Form.get(), Qt::Key_F1, Qt::AltModifier);
    ASSERT_TRUE(Form->QuickStart_IsShowing());
    TFormNvx4QuickStart* window = Form->GetQuickStartForm();
    // Without a parent, no other object deletes the window through Qt's ownership; its closing has
    // to do that.
    EXPECT_EQ(window->parent(), nullptr);
    // A second request must reuse the open window, hence the same pointer.
    Form->ShowQuickStartWindow(true);
    EXPECT_EQ(Form->GetQuickStartForm(), window);
    const int32_t count = TFormNvx4QuickStart::GetPageCount();
    // With a single page, wrapping would show nothing and page 1 below would not exist.
    ASSERT_GT(count, 1);
    auto* next = window->findChild<QPushButton*>(QStringLiteral("btnNextPage"));
    auto* prev = window->findChild<QPushButton*>(QStringLiteral("btnPrevPage"));
    // The window opens on page 0, so going back wraps to the last page; with 3 pages that is index
    // 2, and the next click returns to 0.
    QTest::mouseClick(prev, Qt::LeftButton);
    EXPECT_EQ(window->GetPageIndex(), count - 1);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window->GetPageIndex(), 0);
    for (int32_t i = 0; i < count - 1; ++i)
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window->GetPageIndex(), count - 1);
    // Each page is a picture of its own.
    EXPECT_NE(TFormNvx4QuickStart::DrawPage(0).toImage(), TFormNvx4QuickStart::DrawPage(1).toImage());
    Form->ShowQuickStartWindow(false);
    // A deferred deletion waits in the event queue, and has to be delivered by its type here, or
    // the window would still exist when the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Form->QuickStart_IsShowing());
    EXPECT_EQ(Form->GetQuickStartForm(), nullptr);
}

TEST_F(TMainWindowTest, MessagesWithoutWorkForTheMainWindowChangeNothing)
{
    StartOnDocument("1 2 3 |");
    Form->Operation_SetEditMode(emLayout);
    const QString text = Doc().GetLinesText();
    const float scale = Form->GetScorePanel()->GetViewScale();
    // The guide and the quick-start window hidden; the advance-width window
    // hidden (4); the request to end at once (never built); an unknown one.
    for (const uint32_t message : {WM_USER + 333, WM_USER + 399, WM_USER + 91, WM_USER + 3}) {
        SCOPED_TRACE(message);
        // PostMessage only queues the message; the next line delivers it. Without that delivery
        // the checks would pass with nothing handled.
        PostMessage(Form.get(), message, 1, 1);
        QCoreApplication::sendPostedEvents(Form.get());
        EXPECT_EQ(Doc().GetLinesText(), text);
        EXPECT_EQ(Form->GetEditMode(), emLayout);
        EXPECT_FLOAT_EQ(Form->GetScorePanel()->GetViewScale(), scale);
        EXPECT_TRUE(Form->isVisible());
        // The list is not cleared between rounds, so a dialog opened by an earlier message would
        // show here too.
        EXPECT_TRUE(User.Calls.isEmpty());
    }
}

// The advance-width adjust window's buttons and keys work in layout mode
// only: a button steps the caret gap to the grid, a key goes on to the score.
TEST_F(TMainWindowTest, TheAdvanceWidthWindowsMessagesWorkInLayoutModeOnly)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    // Posts and delivers in one step, so the effect can be checked right after the call.
    const auto post = [&](uint32_t AMessage, intptr_t AWParam, intptr_t ALParam) {
        PostMessage(Form.get(), AMessage, AWParam, ALParam);
        QCoreApplication::sendPostedEvents(Form.get());
    };
    const QString text = Doc().GetLinesText();
    for (const uint32_t message : {WM_USER + 300, WM_USER + 301}) {
        // The first message takes a button number, the second a key code, so each gets a value
        // that does have an effect in layout mode below.
        post(message, message == WM_USER + 300 ? 1 : VK_RIGHT, 0);
        EXPECT_EQ(Doc().GetLinesText(), text) << "standard mode";
    }

    Form->Operation_SetEditMode(emLayout);
    Form->LocateCaret(1);
    // The caret is placed at 1, so the symbol at index 2 lies beyond the gap being changed. Its x
    // before the step is the base: widening the gap must push it right by more than 0.01.
    const float next = Model().Basic_GetSymbol(2)->GetPos().X;
    post(WM_USER + 300, 1, 0);
    EXPECT_NE(Doc().GetLinesText(), text);
    EXPECT_GT(Model().Basic_GetSymbol(2)->GetPos().X, next + 0.01f);
    post(WM_USER + 300, 4, 0);
    EXPECT_EQ(Form->GetEditMode(), emLayout);

    // Read again just before the key, since the messages above may have moved the caret. The right
    // arrow must reach the score and carry the caret forward.
    const int32_t caret = Model().GetCaretEditPos();
    post(WM_USER + 301, VK_RIGHT, 0);
    EXPECT_GT(Model().GetCaretEditPos(), caret);
}
