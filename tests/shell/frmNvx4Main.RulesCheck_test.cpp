// The rules check in the main window: faults found while the user types,
// the clicked line of the health-check report (its key and panel:
// frmNvx4Main.Panel_test), and the clean-up rows of the
// standard context menu with the counts they report.

#include "MainWindowTestSupport.h"

#include "MyUtils.Messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds a menu action by its object name and runs it through the form. A disabled QAction ignores
// trigger(), so the enabled check keeps a greyed item from passing as a command that did nothing.
// The ASSERTs return only from this helper; after a failure the calling test still runs on.
void Trigger(TTestFormNvx4Main& AForm, const char* AName)
{
    QAction* item = AForm.findChild<QAction*>(QString::fromLatin1(AName));
    ASSERT_NE(item, nullptr) << AName;
    ASSERT_TRUE(item->isEnabled()) << AName;
    item->trigger();
}

} // namespace

TEST_F(TMainWindowTest, ANoteTypedIntoAFullMeasureIsListedAtOnceAndUndoClearsIt)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    Activate(Form.get());
    ASSERT_TRUE(Model().RulesCheckResult().RulesCheckResult_ErrorArray_MeasureDVSum.empty());
    TrecNvx4Selection caret;
    caret.InitializeToEmpty(2, true);
    Form->GetEditor()->SetSelection(caret);
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_5);
    // Eight notes and two barlines make 10 symbols, so 11 shows that the key reached the score
    // panel before the fault list is read.
    ASSERT_EQ(Model().Basic_GetCount(), 11);
    // The list holds measure indices from zero: the fifth note went into the first measure, while
    // the second still adds up.
    EXPECT_EQ(Model().RulesCheckResult().RulesCheckResult_ErrorArray_MeasureDVSum, std::vector<int32_t>{0});
    // Its bar number takes the colour of a measure that misses its meter.
    EXPECT_EQ(Model().Layout().MeasureInfoArray[0].ErrorType, detError);
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Model().RulesCheckResult().RulesCheckResult_ErrorArray_MeasureDVSum.empty());
    EXPECT_EQ(Model().Layout().MeasureInfoArray[0].ErrorType, detFine);
}

TEST_F(TMainWindowTest, AClickedReportLineMarksItsItemAtTwiceTheSizeAndALineWithoutAPlaceClearsIt)
{
    StartOnDocument("1 #3 2 |");
    Activate(Form.get());
    Model().RulesCheck(false);
    ASSERT_EQ(Model().RulesCheckResult().RulesCheckResult_ErrorArray_PitchAccidental.size(), 1u);
    // Returns a fresh copy on each call, so every check sees the marks as they stand after the
    // latest message.
    const auto marks = [this] {
        return Model().RulesCheckResult().HealthCheckup_IndicatorForItemClicked_PageRectArray;
    };
    // Only the low seven bits name the check.
    PostMessage(Form.get(), WM_MY_HEALTHCHECKUP_ITEMCLICKED, rcrePitchAccidental | 0x80, 0);
    // The message is only queued until this delivers it, so the marks must not be read earlier.
    QCoreApplication::sendPostedEvents(Form.get());
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_EQ(marks()[0].PageIndex, 0);
    // The 0 sent with the message is a position in the fault list, not a symbol index; that entry
    // leads to symbol 1, the #3.
    EXPECT_EQ(marks()[0].Rect, Model().Basic_GetSymbolBounds_RectAtPage(1).Rect);
    EXPECT_FLOAT_EQ(Form->GetScorePanel()->GetViewScale(), 2.0f);
    // The first pair names a different check; the second goes one past the end of a list with a
    // single entry.
    for (const auto& [id, index] : {std::pair{intptr_t{rcreLyircVerseTooSmall}, intptr_t{0}},
                                    std::pair{intptr_t{rcrePitchAccidental}, intptr_t{1}}}) {
        // Each round sets a mark again first, otherwise the second pair would find the marks
        // already empty and prove nothing.
        PostMessage(Form.get(), WM_MY_HEALTHCHECKUP_ITEMCLICKED, rcrePitchAccidental, 0);
        QCoreApplication::sendPostedEvents(Form.get());
        ASSERT_EQ(marks().size(), 1u);
        PostMessage(Form.get(), WM_MY_HEALTHCHECKUP_ITEMCLICKED, id, index);
        QCoreApplication::sendPostedEvents(Form.get());
        EXPECT_TRUE(marks().empty()) << id << " " << index;
    }
}

TEST_F(TMainWindowTest, TheCleanupRowsReportHowManyMarksOutsideThePagesTheyTouched)
{
    // The offsets of -400 and 900 put b and c outside the page while a stays inside, hence the
    // count of two out of three below.
    const QString text = ScoreDoc({".Voice", "1 2 3 4", ".Attachments", "Text@@1(0.00,-2.50) = AttachText1, a",
                                   "Text@@1(0.00,-400.00) = AttachText1, b", "Text@@1(900.00,0.00) = AttachText1, c"});
    ASSERT_TRUE(ABCDocument_Save(PathOf(QStringLiteral("a.nvxabc")), text));
    CommandLine = {PathOf(QStringLiteral("a.nvxabc"))};
    Start();
    Activate(Form.get());
    Trigger(*Form, "mnuPopStandard_MoveIntoOutOfPage");
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 发现并移入了2个超出页面的符号.\r\n\r\n"
                                                     "这些符号均被移到了相应页面的左上角.")});
    // Moving keeps all three marks; only the later clean-up lowers the count.
    EXPECT_EQ(Model().Attach_GetCount(), 3);
    User.Calls.clear();
    Trigger(*Form, "mnuPopStandard_CleanupOutOfPage");
    // The move left nothing outside, and the command still reports, with a count of 0.
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 发现并清理了0个超出页面的符号.")});
    // Back to the marks outside, then removed.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    User.Calls.clear();
    Trigger(*Form, "mnuPopStandard_CleanupOutOfPage");
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 发现并清理了2个超出页面的符号.")});
    // 3 marks less the 2 outside leaves a, which the last command removes although it lies within
    // the page.
    EXPECT_EQ(Model().Attach_GetCount(), 1);
    Trigger(*Form, "mnuPopStandard_CleanupAttachments");
    EXPECT_EQ(Model().Attach_GetCount(), 0);
}

TEST_F(TMainWindowTest, ReformattingNeedsTheCompiledTextAndIsOneUndoStep)
{
    StartOnDocument("1 2\r3 4 | // a comment\r\r\r5 6 $ 7 1 |");
    Activate(Form.get());
    const QString before = Doc().GetLinesText();
    const int32_t steps = Form->GetEditor()->GetUndoRedoBuffer()->GetCount();
    // The refusal can only be seen while the editor is not compiled; this branch checks that the
    // text stays untouched, then switches the state on for the real run.
    if (!Form->GetEditor()->GetCompiled()) {
        Trigger(*Form, "mnuPopABCText_ReformatABCText");
        EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 格式化ABC代码的操作必须在语法高亮状态下才能进行！")});
        EXPECT_EQ(Doc().GetLinesText(), before);
        Form->GetEditor()->SetCompiled(true);
    }
    Trigger(*Form, "mnuPopABCText_ReformatABCText");
    // However many lines change, the buffer grows by one entry, so the single Ctrl+Z below must
    // restore the whole text.
    EXPECT_EQ(Form->GetEditor()->GetUndoRedoBuffer()->GetCount(), steps + 1);
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
}

TEST_F(TMainWindowTest, ReformattingDropsCommentsAndBlankLinesAndGivesEveryScoreLineOneTextLine)
{
    // Two text lines make the first score line; the return ends it inside a text line.
    StartOnDocument("1 2 /* a comment */\r3 4 |\r\r\r5 6 $ 7 1 |");
    Activate(Form.get());
    Form->GetEditor()->SetCompiled(true);
    // Comments and line breaks are not symbols, so this count has to survive the reformatting.
    const int32_t symbols = Model().Basic_GetCount();
    Trigger(*Form, "mnuPopABCText_ReformatABCText");
    const QString text = Doc().GetLinesText();
    // The comment and the breaks before $ go, joining 1 to 6 in one line. The new break follows $,
    // so the space that stood after it now leads the last line.
    EXPECT_TRUE(text.endsWith(QStringLiteral(".Voice\r1 2 3 4 |5 6 $\r 7 1 |"))) << text.toStdString();
    EXPECT_EQ(Model().Basic_GetCount(), symbols);
    // Already one text line per score line: nothing changes.
    Trigger(*Form, "mnuPopABCText_ReformatABCText");
    EXPECT_EQ(Doc().GetLinesText(), text);
}
