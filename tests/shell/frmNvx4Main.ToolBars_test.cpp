// The main window's toolbars offscreen, through real mouse and key events
// on the real buttons: which toolbars each edit mode shows, the buttons
// greyed while their command or menu is missing, note entry with the
// modifier keys of the press, undo and redo, the line-lock hint, hiding
// the toolbars and Esc, and the duration and grouping pop-ups opened from
// the buttons and from the keys.

#include "MainWindowTestSupport.h"

#include "Nvx4.Basic.AppOptions.h"
#include "frmNvx4Main.ToolBarTables.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

class TToolBarTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        FSavedOptions = GetApplicationOptions().General;
        GetApplicationOptions().General.bPopupMenuForDVGroupShortCutKey = true;
        GetApplicationOptions().General.bAutoInsertBarline = false;
    }
    void TearDown() override { GetApplicationOptions().General = FSavedOptions; }

    QToolButton* Button(const char* AName)
    {
        QToolButton* button = Form->GetToolButton(QString::fromLatin1(AName));
        EXPECT_NE(button, nullptr) << AName;
        return button;
    }
    // A press and release of the left button with AModifiers, as the mouse gives them.
    void Click(const char* AName, Qt::KeyboardModifiers AModifiers = {})
    {
        QToolButton* button = Button(AName);
        QTest::mouseClick(button, Qt::LeftButton, AModifiers, button->rect().center());
    }
    QString Voice() const
    {
        const QString text = Form->GetABCSynRichEdit()->GetLinesText();
        return text.mid(text.indexOf(QStringLiteral(".Voice")) + 6).trimmed();
    }
    // The caret right of the last basic symbol.
    void CaretToEnd() { Form->LocateCaret(Model().Basic_GetCount() - 1); }
    void Select(int32_t AStart, int32_t ALength)
    {
        Model().Selection_Set(Model().GetSelectionForBasicIndexRange({AStart, ALength}));
        Form->Redraw_Fast(false);
    }
    TQkDrawnPopupMenu* ShownPopup() const { return qobject_cast<TQkDrawnPopupMenu*>(QApplication::activePopupWidget()); }
    QString ShownPopupName() const
    {
        QWidget* popup = QApplication::activePopupWidget();
        return popup && popup->isVisible() ? popup->objectName() : QString();
    }
    void ClosePopups()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    int32_t TypedNoteCount() const { return Form->GetEditor()->GetTypedNoteCount(); }

    TrecNvx4ApplicationOptions_General FSavedOptions;
};

bool Shown(QToolBar* ABar) { return ABar && !ABar->isHidden(); }

// ---------------------------------------------------------------------------
// Which toolbars show

TEST_F(TToolBarTest, EachModeShowsItsToolbarsAndPressesItsButton)
{
    StartOnDocument("1 2 3 4 |");
    const struct {
        const char* Button;
        TNvx4EditMode Mode;
        std::array<bool, ToolBarCount> Shown;
    } rows[] = {
        {"tbtnModeExtend", emExtend, {true, false, false, true, true, false, false, false}},
        {"tbtnModePage", emPage, {true, false, false, false, false, true, false, false}},
        {"tbtnModeLayout", emLayout, {true, false, false, false, false, false, true, true}},
        {"tbtnModeStandard", emStandard, {true, true, true, false, false, false, false, false}},
        // A click on the button already down keeps the mode and the button.
        {"tbtnModeStandard", emStandard, {true, true, true, false, false, false, false, false}},
    };
    for (const auto& row : rows) {
        Click(row.Button);
        EXPECT_EQ(Form->GetEditMode(), row.Mode) << row.Button;
        for (int32_t bar = 0; bar < ToolBarCount; ++bar)
            EXPECT_EQ(Shown(Form->GetToolBar(bar)), row.Shown[bar]) << row.Button << " toolbar " << bar;
        for (const char* mode : {"tbtnModeStandard", "tbtnModeExtend", "tbtnModePage", "tbtnModeLayout"})
            EXPECT_EQ(Button(mode)->isChecked(), std::string_view(mode) == row.Button) << row.Button << " " << mode;
    }
    // A mode changed by its key moves the buttons too.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_F1);
    EXPECT_TRUE(Button("tbtnModeExtend")->isChecked());
    EXPECT_TRUE(Shown(Form->GetToolBar(tbiExtend_Buttons)));
}

TEST_F(TToolBarTest, HiddenToolbarsComeBackWithEscAndTheMenuItems)
{
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    auto* score = Form->GetScorePanel();
    Form->GetAction(QStringLiteral("mnuHideToolBar"))->trigger();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + QString::fromUtf16(ToolBarsHiddenMessage)});
    for (QWidget* part : {static_cast<QWidget*>(Form->GetToolBar(tbiMain)),
                          static_cast<QWidget*>(Form->GetToolBar(tbiStandard_BasicSymbols)),
                          static_cast<QWidget*>(Form->menuBar()), static_cast<QWidget*>(Form->statusBar())})
        EXPECT_TRUE(part->isHidden()) << part->objectName().toStdString();
    QTest::keyClick(score, Qt::Key_Escape);
    for (int32_t bar : {tbiMain, tbiStandard_BasicSymbols, tbiStandard_Buttons})
        EXPECT_TRUE(Shown(Form->GetToolBar(bar))) << bar;
    EXPECT_FALSE(Form->menuBar()->isHidden());
    EXPECT_FALSE(Form->statusBar()->isHidden());
    // Esc with the toolbars shown changes nothing.
    QTest::keyClick(score, Qt::Key_Escape);
    EXPECT_TRUE(Shown(Form->GetToolBar(tbiMain)));
    EXPECT_EQ(User.Calls.size(), 1);

    // Narrowed to 16:9: the score area 9 wide for 16 high.
    Form->GetAction(QStringLiteral("mnuResizeTo16_9"))->trigger();
    QCoreApplication::processEvents();
    QSize area = score->size();
    EXPECT_NEAR(area.width(), area.height() * 9 / 16, 2);
    // The same with the toolbars hidden, as high as the work area, at its top.
    User.Calls.clear();
    Form->GetAction(QStringLiteral("mnuHideToolBarAndResizeTo16_9"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + QString::fromUtf16(ToolBarsHiddenMessage)});
    EXPECT_TRUE(Form->GetToolBar(tbiMain)->isHidden());
    const QRect work = Form->screen()->availableGeometry();
    EXPECT_EQ(Form->frameGeometry().top(), work.top());
    area = score->size();
    EXPECT_NEAR(area.width(), area.height() * 9 / 16, 2);
}

// ---------------------------------------------------------------------------
// Every button

TEST_F(TToolBarTest, EveryButtonCarriesItsTooltipAndIsGreyedExactlyWhileItsCommandOrMenuIsMissing)
{
    Start();
    for (const TrecNvx4ToolBarDef& bar : ToolBar_Tables())
        for (const TrecNvx4ToolButtonRow& row : *bar.Rows) {
            QToolButton* button = Button(row.Name);
            ASSERT_NE(button, nullptr);
            // A shared command names an item that exists, a menu one that exists or is assembled.
            if (*row.MenuItem) {
                EXPECT_NE(Form->GetAction(QString::fromLatin1(row.MenuItem)), nullptr) << row.Name;
            }
            const bool bMenu = button->menu() != nullptr;
            if (row.Flags & tbfDropOnClick) {
                EXPECT_EQ(button->isEnabled(), bMenu) << row.Name;
            } else if (!row.Command && !*row.MenuItem) {
                // Without its own command a button with a menu drops the menu on a click.
                EXPECT_EQ(button->isEnabled(), bMenu) << row.Name;
                EXPECT_EQ(button->popupMode() == QToolButton::InstantPopup, bMenu) << row.Name;
            }
            if (*row.Tooltip) {
                EXPECT_EQ(button->toolTip(), QString::fromUtf16(row.Tooltip)) << row.Name;
            }
        }
    // The Part's own words on a sample, and the state of buttons whose
    // command or menu is or is not built yet.
    const struct {
        const char* Name;
        const char16_t* Tooltip;
        bool bEnabled;
    } rows[] = {
        {"tbtnNewFile", u"新建文档. 快捷键Ctrl+N", true},
        {"tbtnOpenFile", u"打开文档. 快捷键Ctrl+O. 点击右侧的箭头出现最近打开的文件菜单.", true},
        {"tbtnUndo", u"撤消上一步操作. 快捷键Ctrl+Z. 加按Shift则是恢复(快捷键Ctrl+Shift+Z)", true},
        {"tbtnPlay", u"播放. 快捷键Ctrl+F9 (或者Ctrl+P)", true},
        {"tbtnTitleBlock", u"设置标题. 快捷键F11", true},
        {"tbtnHighlightedMode", u"多彩模式(自动配色). 快捷键Ctrl+Shift+12", true},
        {"tbtnNoteLow5", u"插入音符-低音5. 快捷键B或数字小键盘0. 加按Shift/Ctrl/Alt可输入变音/倚音/和弦.", true},
        {"tbtnNoteHigh7", u"插入音符-高音7. 快捷键U或数字小键盘. 加按Shift/Ctrl/Alt可输入变音/倚音/和弦.", true},
        {"tbtnBarlineFinal", u"插入或者替换小节线-终止. . 快捷键: 连续按分号(或者反斜杠)", true},
        {"tbtnMeter44", u"插入拍号-4/4. 快捷键Ctrl+4    点击右侧小箭头会有更多内容", true},
        {"tbtnToggleDVGroup", u"修改光标左侧若干音符的时值组合(音值组合), 快捷键空格. 也可对选区操作.", true},
        {"tbtnCopy", u"复制(拷贝)选区符号. 快捷键Ctrl+C", true},
        {"tbtnMoreStandard", u"更多功能", true},
        {"tbtnOftenBoYin", u"波音", false},
        {"tbtnMoreLayout", u"更多功能", true},
        {"tbtnMakeInto", u"光标行移入小节. 快捷键F2", true},
        {"tbtnParagraphGapMore", u"增大光标行与下一行的间距. 也可选区操作. 快捷键Shift+].", true},
        {"tbtnModeLayout_Buttons2_KeepWidth", u"切换行锁定模式. 快捷键Alt+F8.", true},
        {"tbtnRightline4", u"增大増时线第4间隔. 加按Shift减小间隔.", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Button(row.Name)->toolTip(), QString::fromUtf16(row.Tooltip)) << row.Name;
        EXPECT_EQ(Button(row.Name)->isEnabled(), row.bEnabled) << row.Name;
    }
    // Only the main toolbar prints captions; the auxiliary information is shown at start.
    EXPECT_EQ(Button("tbtnSaveFile")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(Button("tbtnSaveFile")->text(), QStringLiteral("保存"));
    EXPECT_EQ(Button("tbtnSharp")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_TRUE(Button("tbtnShowAuxInfo")->isChecked());
    EXPECT_FALSE(Button("tbtnDeleteLines")->isVisible());
}

TEST_F(TToolBarTest, TheDropDownsAreTheirMenusAndTheAssembledOnesCopyTheirSources)
{
    Start();
    EXPECT_EQ(Button("tbtnOpenFile")->menu(), Form->GetMenu_OpenFile());
    EXPECT_EQ(Button("tbtnMoreExtend")->menu()->objectName(), QStringLiteral("PopupMenu_ExtendMode"));
    EXPECT_EQ(Button("tbtnOpenFile")->popupMode(), QToolButton::InstantPopup);
    const struct {
        const char* Name;
        const char* Source;
    } assembled[] = {{"tbtnHelp", "mnuHelp"}, {"tbtnNoteMenu", "mnuPopExtend_HighlightNote"}};
    for (const auto& row : assembled) {
        QMenu* menu = Button(row.Name)->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().isEmpty()) << row.Name;
        emit menu->aboutToShow();
        emit menu->aboutToShow();
        EXPECT_EQ(menu->actions().size(), Form->findChild<QMenu*>(QString::fromLatin1(row.Source))->actions().size())
            << row.Name;
    }
    // Export and print: the 导出 items, a separator and 打印….
    QMenu* exports = Button("tbtnExportAndPrint")->menu();
    emit exports->aboutToShow();
    ASSERT_FALSE(exports->actions().isEmpty());
    EXPECT_EQ(exports->actions().last()->text(), QStringLiteral("打印…"));
}

// ---------------------------------------------------------------------------
// Buttons that read the modifier keys

TEST_F(TToolBarTest, NoteButtonsActOnPressWithTheModifiersOfThePress)
{
    const struct {
        const char* Button;
        Qt::KeyboardModifiers Modifiers;
        // The voice after "1 2" with the caret after 2, spaces left out, and
        // whether the press already wrote it.
        const char* Written;
        bool bOnPress;
    } rows[] = {
        // Ctrl wins over Alt: the grace pitch low 5 in front of the caret's note.
        {"tbtnNoteLow5", Qt::ControlModifier | Qt::AltModifier, "1{5d}2", true},
        {"tbtnNoteMid3", Qt::ShiftModifier, "12#3$", true},
        {"tbtnNoteHigh1", Qt::AltModifier, "1[21g]", true},
        {"tbtnNoteMid6", {}, "126$", true},
        // The rest and X buttons act on the click and ignore Shift and Alt.
        {"tbtnRest", Qt::ShiftModifier | Qt::AltModifier, "120$", false},
        {"tbtnRest", Qt::ControlModifier, "1{0}2", false},
    };
    StartOnDocument("1 2");
    for (const auto& row : rows) {
        Form->GetABCSynRichEdit()->SetLinesText(VoiceDoc("1 2"));
        Form->Redraw(false);
        CaretToEnd();
        QToolButton* button = Button(row.Button);
        QTest::mousePress(button, Qt::LeftButton, row.Modifiers, button->rect().center());
        EXPECT_EQ(Voice() != QStringLiteral("1 2"), row.bOnPress) << row.Button << " " << row.Written;
        QTest::mouseRelease(button, Qt::LeftButton, row.Modifiers, button->rect().center());
        EXPECT_EQ(Voice().simplified().remove(u' '), QString::fromLatin1(row.Written)) << row.Button;
    }
    // With a selection the pitch replaces the selected notes' pitches.
    Form->GetABCSynRichEdit()->SetLinesText(VoiceDoc("1 2 3"));
    Form->Redraw(false);
    Select(1, 2);
    Click("tbtnNoteMid5");
    EXPECT_EQ(Voice().simplified().remove(u' '), QStringLiteral("155"));
}

TEST_F(TToolBarTest, UndoRedoesWithExactlyShiftAndTheLineLockHintShowsOnlyWhenPressedDown)
{
    StartOnDocument("1 2");
    CaretToEnd();
    const QString none = Voice();
    Click("tbtnNoteMid3");
    const QString three = Voice();
    Click("tbtnNoteMid4");
    const QString four = Voice();
    ASSERT_TRUE(none != three && three != four);
    const struct {
        Qt::KeyboardModifiers Modifiers;
        const QString& Expected;
    } undoRows[] = {
        {{}, three},
        {Qt::ShiftModifier, four},
        {Qt::ControlModifier | Qt::ShiftModifier, three},
        {Qt::ControlModifier, none},
    };
    for (const auto& row : undoRows) {
        Click("tbtnUndo", row.Modifiers);
        EXPECT_EQ(Voice(), row.Expected) << row.Modifiers.toInt();
    }

    Click("tbtnModeLayout");
    User.Calls.clear();
    const QString hint = QStringLiteral("Hint %1: ").arg(static_cast<int>(ofhtLineLockButtonPressed));
    Click("tbtnModeLayout_Buttons2_KeepWidth");
    EXPECT_TRUE(Form->IsKeepWidthMode());
    EXPECT_EQ(User.Calls, QStringList{hint});
    Click("tbtnModeLayout_Buttons2_KeepWidth");
    EXPECT_FALSE(Form->IsKeepWidthMode());
    EXPECT_EQ(User.Calls, QStringList{hint});
    // Entering layout mode releases it.
    Click("tbtnModeLayout_Buttons2_KeepWidth");
    Click("tbtnModeStandard");
    Click("tbtnModeLayout");
    EXPECT_FALSE(Form->IsKeepWidthMode());
}

TEST_F(TToolBarTest, CheckButtonsFollowTheirItemsAndTheView)
{
    StartOnDocument("1 2 3 4 |");
    // 网格线 and its menu item are one switch.
    Click("tbtnGridLines");
    EXPECT_TRUE(GetReferences().AuxInfo.bShowGrid);
    EXPECT_TRUE(Form->GetAction(QStringLiteral("mnuShowAuxInfoGrid"))->isChecked());
    Form->GetAction(QStringLiteral("mnuShowAuxInfoGrid"))->trigger();
    EXPECT_FALSE(Button("tbtnGridLines")->isChecked());
    // 辅助信息 hides all and shows the default set again.
    Click("tbtnShowAuxInfo");
    EXPECT_FALSE(Button("tbtnShowAuxInfo")->isChecked());
    EXPECT_FALSE(Form->AuxInfoIsShowed());
    Click("tbtnShowAuxInfo");
    EXPECT_TRUE(Button("tbtnShowAuxInfo")->isChecked());
    EXPECT_TRUE(Form->AuxInfoIsShowed());
    // 两端对齐 shows whether every paragraph is justified, after every redraw.
    Form->Redraw(false);
    EXPECT_EQ(Form->IsJustifyHorzAll(), Form->AllParagraphIsJustifyHorz(false));
}

// ---------------------------------------------------------------------------
// The duration and grouping pop-ups

TEST_F(TToolBarTest, GroupingButtonOpensTheDurationMenuForOneNoteAndTheHowToWhenNothingApplies)
{
    StartOnDocument("1 2 3 4");
    // One selected note: the duration menu under 设置时值.
    Select(1, 1);
    Click("tbtnToggleDVGroup");
    EXPECT_EQ(ShownPopupName(), QStringLiteral("FPopupMenuForSetDuration"));
    QToolButton* setDuration = Button("tbtnSetDuration");
    EXPECT_LE((ShownPopup()->geometry().topLeft() - setDuration->mapToGlobal(QPoint(0, setDuration->height())))
                  .manhattanLength(),
              4);
    // Its item 6 (key 7) gives the selected note an eighth.
    QTest::keyClick(ShownPopup(), Qt::Key_7);
    EXPECT_EQ(Voice().simplified().remove(u' '), QStringLiteral("12_34"));
    ClosePopups();

    // Right after one typed note: that note's duration menu.
    Model().Selection_Clear();
    CaretToEnd();
    Click("tbtnNoteMid5");
    ASSERT_EQ(TypedNoteCount(), 1);
    Click("tbtnToggleDVGroup");
    EXPECT_EQ(ShownPopupName(), QStringLiteral("FPopupMenuForSetDuration"));
    EXPECT_EQ(TypedNoteCount(), 0);
    ClosePopups();

    // Nothing to group at the start: the how-to text.
    Form->LocateCaret(-1);
    User.Calls.clear();
    Click("tbtnToggleDVGroup");
    EXPECT_EQ(Form->GetPopupMenuForSetDVGroup(), nullptr);
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + QString::fromUtf16(DVGroupHowToMessage)});
    // 设置时值 there says how it is used.
    User.Calls.clear();
    Click("tbtnSetDuration");
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + QString::fromUtf16(SetDurationHowToMessage)});
}

TEST_F(TToolBarTest, WithoutAGroupingTheGroupingButtonCompletesAMeasureWithABarlineFirst)
{
    GetApplicationOptions().General.bAutoInsertBarline = true;
    // A whole note (with rightlines) fills the second measure; nothing groups it.
    StartOnDocument("1 2 3 4 | 5---");
    CaretToEnd();
    ASSERT_EQ(TypedNoteCount(), 0);
    const QString before = Voice();
    Click("tbtnToggleDVGroup");
    EXPECT_EQ(Form->GetPopupMenuForSetDVGroup(), nullptr);
    EXPECT_TRUE(Voice().simplified().remove(u' ').startsWith(QStringLiteral("1234|5---|"))) << Voice().toStdString();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + QString::fromUtf16(DVGroupHowToMessage)});
    // Off, the option leaves the text alone.
    GetApplicationOptions().General.bAutoInsertBarline = false;
    Form->GetABCSynRichEdit()->SetLinesText(VoiceDoc("1 2 3 4 | 5---"));
    Form->Redraw(false);
    CaretToEnd();
    const QString plain = Voice();
    Click("tbtnToggleDVGroup");
    EXPECT_EQ(Voice(), plain);
    EXPECT_NE(before, QString());
}

TEST_F(TToolBarTest, TheGroupingMenuPutsSixItemsInAColumnAndPrefixesTheBeatUnitsMeter)
{
    const struct {
        const char* Voice;
        const char* Prefix;
    } rows[] = {
        {"6/8 1_ 2_ 3_ 4_ 5_ 6_", "6/8{C:0.05,None} "},
        {"5/8 1_ 2_ 3_ 4_ 5_", "3/8{C:0.05,None} "},
        {"2/4 1_ 2_ 3_ 4_", ""},
    };
    bool bFirst = true;
    for (const auto& row : rows) {
        if (bFirst)
            StartOnDocument(row.Voice);
        bFirst = false;
        Form->GetABCSynRichEdit()->SetLinesText(VoiceDoc(row.Voice));
        Form->Redraw(false);
        CaretToEnd();
        TQkDrawnPopupMenu* menu = Form->CreateMenuForSetDVGroup();
        ASSERT_NE(menu, nullptr) << row.Voice;
        const QString text = Form->GetDVGroupItemABCText(0);
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(row.Prefix))) << row.Voice << ": " << text.toStdString();
        EXPECT_EQ(text.mid(int(strlen(row.Prefix))).startsWith(QStringLiteral("{C")), false) << text.toStdString();
        for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
            EXPECT_EQ(menu->GetColumnOfItem(i), i / 6) << row.Voice << " item " << i;
            EXPECT_EQ(menu->GetItem(i).KeyText, PopupMenu_SetDuration_GetShortcutKeyText(i, 0));
        }
    }
    // Outside standard mode there is no grouping menu.
    Click("tbtnModeExtend");
    EXPECT_EQ(Form->CreateMenuForSetDVGroup(), nullptr);
    EXPECT_EQ(Form->CreateMenuForSetDuration(), nullptr);
}

TEST_F(TToolBarTest, AGroupingThatNoLongerAppliesChangesNothingAndResetsTheTypedNotes)
{
    StartOnDocument("");
    for (const char* note : {"tbtnNoteMid1", "tbtnNoteMid2", "tbtnNoteMid3", "tbtnNoteMid4"})
        Click(note);
    ASSERT_NE(Form->CreateMenuForSetDVGroup(), nullptr);
    ASSERT_GT(TypedNoteCount(), 0);
    // The caret moved away from the notes before the choice.
    Form->LocateCaret(-1);
    const QString before = Voice();
    Form->PopupMenuForDVGroupClick(0);
    EXPECT_EQ(Voice(), before);
    EXPECT_EQ(TypedNoteCount(), 0);
    // A tag outside the items does nothing.
    Form->PopupMenuForDVGroupClick(99);
    EXPECT_EQ(Voice(), before);
}

TEST_F(TToolBarTest, FourNotesByButtonAndTheirGroupingByPopupGiveWhatTheKeysGive)
{
    // By the keys: A S D F, Space opens the grouping menu at the caret, Space picks item 0.
    StartOnDocument("");
    Activate(Form.get());
    auto* score = Form->GetScorePanel();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F})
        QTest::keyClick(score, key);
    QTest::keyClick(score, Qt::Key_Space);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(ShownPopupName(), QStringLiteral("FPopupMenuForSetDVGroup"));
    QTest::keyClick(ShownPopup(), Qt::Key_Space);
    const QString byKeys = Voice();
    ASSERT_NE(byKeys.simplified().remove(u' '), QStringLiteral("1234$"));

    // By the buttons.
    Form->GetABCSynRichEdit()->SetLinesText(VoiceDoc(""));
    Form->Redraw(false);
    Form->GetEditor()->SetTypedNoteCount(0);
    for (const char* note : {"tbtnNoteMid1", "tbtnNoteMid2", "tbtnNoteMid3", "tbtnNoteMid4"})
        Click(note);
    ASSERT_EQ(Voice().simplified().remove(u' '), QStringLiteral("1234$"));
    Click("tbtnToggleDVGroup");
    ASSERT_EQ(ShownPopupName(), QStringLiteral("FPopupMenuForSetDVGroup"));
    QToolButton* group = Button("tbtnToggleDVGroup");
    EXPECT_LE((ShownPopup()->geometry().topLeft() - group->mapToGlobal(QPoint(0, group->height()))).manhattanLength(), 4);
    QTest::keyClick(ShownPopup(), Qt::Key_Space);
    EXPECT_EQ(Voice(), byKeys);
    EXPECT_EQ(TypedNoteCount(), 0);

    // Tab opens the duration menu of the note left of the caret.
    QTest::keyClick(score, Qt::Key_Tab);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ShownPopupName(), QStringLiteral("FPopupMenuForSetDuration"));
    ClosePopups();
}

} // namespace

TEST_F(TToolBarTest, TheLayoutButtonsAlignBarlinesAndMoveMeasuresAndTheLineLockKeepsTheRest)
{
    StartOnDocument("1 2 3 4 | 5_ 6_ 7_ 1_ 2_ 3_ 4_ 5_ | 6 - - - | 7 1 2 3 | $ 1 2 | 3 4 | $ 5 6 | $");
    Click("tbtnModeLayout");
    Select(0, Model().Line_GetLastBasicIndex(0) + 1);
    Click("tbtnScatterBarlines");
    const float first = Model().Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(TQkRange::Create(0, 1));
    EXPECT_NEAR(Model().Layout_GetMeasureWidth_NoLeftWidthAndRightWidth(TQkRange::Create(1, 1)), first, 0.1f);

    // 移出 gives the second line's last measure to the third, 移入 takes it back.
    const int32_t line = Model().Line_FindNextNonEmptyLine(0, false);
    Form->LocateCaret(Model().Line_GetFirstBasicIndex(line));
    Click("tbtnMakeOut");
    EXPECT_EQ(Model().Line_GetMeasureCount(line), 1);
    Form->LocateCaret(Model().Line_GetFirstBasicIndex(line));
    Click("tbtnMakeInto");
    EXPECT_EQ(Model().Line_GetMeasureCount(line), 2);

    // With the line lock down, widening the caret gap leaves the line's end where it was.
    Click("tbtnModeLayout_Buttons2_KeepWidth");
    ASSERT_TRUE(Form->GetEditor()->IsKeepWidthMode());
    Form->LocateCaret(1);
    const int32_t caret = Model().GetCaretEditPos();
    const int32_t last = Model().Line_GetLastBasicIndex(0);
    const float end = Model().Basic_GetSymbol(last)->GetPos().X;
    const float next = Model().Basic_GetSymbol(caret + 1)->GetPos().X;
    Click("tbtnAWCoefWider");
    EXPECT_GT(Model().Basic_GetSymbol(caret + 1)->GetPos().X, next + 0.01f);
    EXPECT_NEAR(Model().Basic_GetSymbol(last)->GetPos().X, end, 0.05f);
}
