// The tool window of in-place branch editing: its buttons and keys come back
// to the editing window as queued calls with the tag or key and the shift
// state, Enter closes it with OK, and its closing is reported.

#include "DialogTestSupport.h"
#include "frmNvx4WithinSymbolEdit_AttachBranch.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <set>

namespace {

using BranchToolWindowTest = TDialogTest;

} // namespace

TEST_F(BranchToolWindowTest, ButtonsKeysAndClosingArriveAsQueuedCalls)
{
    // All three callbacks write to one list, so the comparison at the end checks their order
    // across kinds, not just that each one came.
    QStringList calls;
    TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch info;
    info.OnKeyDown = [&](uint16_t AKey, TShiftState AShift) { calls << QStringLiteral("key %1 %2").arg(AKey).arg(AShift); };
    info.OnButtonClick = [&](int32_t ATag, TShiftState AShift) {
        calls << QStringLiteral("button %1 %2").arg(ATag).arg(AShift);
    };
    info.OnClose = [&] { calls << QStringLiteral("close"); };
    Runner.Then(QStringLiteral("TNvx4FormWithinSymbolEdit_AttachBranch"), [&](QDialog& d) {
        auto& form = static_cast<TNvx4FormWithinSymbolEdit_AttachBranch&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("在线编辑临时声部"));
        // The later uses of this button would go through a null pointer, so the lambda stops here
        // if the tag is unknown.
        ASSERT_NE(form.ButtonOfTag(36), nullptr);
        EXPECT_EQ(form.ButtonOfTag(36)->text(), QStringLiteral("撤销"));
        // A tag without a button gives null, so callers have to test for it.
        EXPECT_EQ(form.ButtonOfTag(58), nullptr);
        form.ButtonOfTag(14)->click();
        // The simulated click with Shift also sends the press of Shift itself, which is why two
        // key calls are expected from this one line.
        QTest::keyClick(&d, Qt::Key_A, Qt::ShiftModifier);
        EXPECT_TRUE(calls.isEmpty()) << "queued, not called at once";
        // Runs the event loop once while the window is open, so that the button and key calls are
        // delivered before the closing is queued.
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(ShowFormWithinSymbolEdit_AttachBranch(info));
    // The close call is queued too and may still be waiting when the show returns. It must also
    // run before this test ends, because the callbacks hold references to its locals.
    QCoreApplication::processEvents();
    // The Shift key itself comes first, as the keyboard reports it.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("button 14 0"), QStringLiteral("key 16 1"), QStringLiteral("key 65 1"),
                                  QStringLiteral("close")}));
}

TEST_F(BranchToolWindowTest, EveryTagOfTheProtocolHasOneButton)
{
    // insert() reports false in second for a tag already present, so a tag given to two buttons
    // fails here, with the tag in the message.
    std::set<int32_t> tags;
    for (const TrecNvx4BranchToolButton& button : WithinSymbolEdit_AttachBranch_Buttons())
        EXPECT_TRUE(tags.insert(button.Tag).second) << button.Tag;
    // Tags 0 to 60 must each be present, except 29 to 32 and 58, for which there must be no
    // button. That makes 61 - 5 = 56 tags in this range.
    for (int32_t tag = 0; tag <= 60; ++tag)
        EXPECT_EQ(tags.count(tag), (tag >= 29 && tag <= 32) || tag == 58 ? 0u : 1u) << tag;
}

TEST_F(BranchToolWindowTest, HintsNameTheKeys)
{
    // The whole hint is compared, so the table picks the forms that differ: one key (Q, R, V), two
    // keys for one note (F or 4), the bar line with its two keys, and hints with wording of their
    // own (Tab, Ctrl+H).
    const struct {
        int32_t Tag;
        const char16_t* Hint;
    } cases[] = {
        {0, u"插入高音1。快捷键为Q. 按Ctrl点击为倚音，按Alt点击为和弦音."},
        {3, u"插入高音4。快捷键为R. 按Ctrl点击为倚音，按Alt点击为和弦音."},
        {10, u"插入中音4。快捷键为F或4. 按Ctrl点击为倚音，按Alt点击为和弦音."},
        {17, u"插入低音4。快捷键为V. 按Ctrl点击为倚音，按Alt点击为和弦音."},
        {23, u"插入或切换小节线。快捷键为\\或者分号"},
        {49, u"快捷键：Tab"},
        {60, u"切换光标音符的隐藏/显示。快捷键Ctrl+H"},
    };
    TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch info;
    Runner.Then(QStringLiteral("TNvx4FormWithinSymbolEdit_AttachBranch"), [&](QDialog& d) {
        auto& form = static_cast<TNvx4FormWithinSymbolEdit_AttachBranch&>(d);
        for (const auto& c : cases)
            EXPECT_EQ(form.ButtonOfTag(c.Tag)->toolTip(), QString::fromUtf16(c.Hint)) << c.Tag;
        // A note button carries its face as an icon and has no text, so code that looks for it by
        // caption would not find it; the tag is the way to reach it.
        EXPECT_TRUE(form.ButtonOfTag(3)->text().isEmpty());
        EXPECT_FALSE(form.ButtonOfTag(3)->icon().isNull()) << "the note is drawn";
        EXPECT_TRUE(Child<QPlainTextEdit>(d, "memNote")->toPlainText().startsWith(QStringLiteral("(1) 键位安排")));
    });
    EXPECT_TRUE(ShowFormWithinSymbolEdit_AttachBranch(info));
}

TEST_F(BranchToolWindowTest, PlacesItselfByTheBranchAndTellsHowItClosed)
{
    // The second case is placed from the real screen height, so that it lies near the bottom on
    // whatever screen the test runs.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Each case also ends the window in a different way. Esc answers true here, like Enter; the
    // close box alone gives false.
    const struct {
        const char* Name;
        TRect Branch;
        TModalEnd End;
        bool bResult;
    } cases[] = {
        {"below, centred", TRect{300, 100, 400, 120}, TModalEnd::Esc, true},
        {"near the bottom: above", TRect{300, screen.height() - 30, 400, screen.height() - 10}, TModalEnd::CloseBox,
         false},
        {"near the left edge: x 0", TRect{0, 100, 20, 120}, TModalEnd::Enter, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int closes = 0;
        QStringList keys;
        TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch info;
        info.SymbolRect_Screen = c.Branch;
        info.OnClose = [&] { ++closes; };
        info.OnKeyDown = [&](uint16_t AKey, TShiftState AShift) { keys << QStringLiteral("%1 %2").arg(AKey).arg(AShift); };
        info.OnButtonClick = [&](int32_t ATag, TShiftState AShift) {
            keys << QStringLiteral("button %1 %2").arg(ATag).arg(AShift);
        };
        QPoint at;
        QSize size;
        Runner.Then(QStringLiteral("TNvx4FormWithinSymbolEdit_AttachBranch"), [&](QDialog& d) {
            // Position and size are read while the window is shown and kept outside the lambda,
            // for the checks after the show.
            at = d.pos();
            size = d.size();
            // Tab has to reach the callback as a key and not be spent on moving the focus. It is
            // reported as 126 with shift state 0.
            QTest::keyClick(&d, Qt::Key_Tab);
            auto& form = static_cast<TNvx4FormWithinSymbolEdit_AttachBranch&>(d);
            // The Ctrl click arrives as shift state 4 together with the button's tag.
            QTest::mouseClick(form.ButtonOfTag(8), Qt::LeftButton, Qt::ControlModifier);
        }, c.End);
        EXPECT_EQ(ShowFormWithinSymbolEdit_AttachBranch(info), c.bResult);
        QCoreApplication::processEvents();
        // However the window was closed, it is reported exactly once. The key that closed it does
        // not appear in the list compared below.
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(keys, (QStringList{QStringLiteral("126 0"), QStringLiteral("button 8 4")}));
        // The window is centred on the branch but never starts left of the screen. For the first
        // case the centre is 350, so a width of 200 would give x 250; in the third the centre is
        // 10, half the width is more than that, and x becomes 0.
        const int centredX = std::max(0, (c.Branch.Left + c.Branch.Right) / 2 - size.width() / 2);
        EXPECT_EQ(at.x(), centredX);
        // The window normally sits 50 below the branch. If it would then run past the screen's
        // bottom, it goes 50 above the branch's top instead. In the second case the branch ends 10
        // above the bottom, so the gap alone is already too much, whatever the window's height.
        if (c.Branch.Bottom + 50 + size.height() > screen.height())
            EXPECT_EQ(at.y(), c.Branch.Top - size.height() - 50);
        else
            EXPECT_EQ(at.y(), c.Branch.Bottom + 50);
    }
}
