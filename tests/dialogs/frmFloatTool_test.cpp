// The input tool windows of the running program: the float tool with its
// pages and palettes, the ocarina and accordion tools, and what the main
// window does with the messages they post.

#include "../shell/MainWindowTestSupport.h"
#include "ExtendSymbolGroupsScope.h"

#include "MyUtils.Messages.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.ExtendSymbols.h"
#include "Nvx4.Shell.ProgramServices.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.ToolWindowsServices.h"
#include "frmFloatTool.h"
#include "frmShouFengQinFloatTool.h"
#include "frmTaoDiTools.h"
#include "frmVirtualKB.h"
#include "frmAdjustFontSize.h"
#include "Nvx4.HMI.Form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <tuple>
#include <vector>

namespace {

// Records the posted messages that reach the main window.
class TMessageRecorder : public QObject {
public:
    // Each entry is (message, WParam, LParam) in the order of delivery. No test empties the list,
    // so a check has to filter it or look at its last entry.
    std::vector<std::tuple<uint32_t, intptr_t, intptr_t>> Messages;

protected:
    // Returning false passes the event on, so the main window still acts on each message after it
    // has been noted; returning true would swallow it and the tests would see no effect.
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        // The type check is what makes the static_cast valid; paint, mouse and other events go by
        // without an entry.
        if (AEvent->type() == TQkPostedMessageEvent::EventType()) {
            const auto* m = static_cast<TQkPostedMessageEvent*>(AEvent);
            Messages.emplace_back(m->Msg, m->WParam, m->LParam);
        }
        return false;
    }
};

// Opens the main window with the float tool showing and offers the steps the tests share: place
// the caret, click a page tab, let posted messages arrive. Members are built in the order they are
// declared, and that order matters here.
class FloatToolTest : public TMainWindowTest {
protected:
    FloatToolTest() : FServicesScope(Services) {}
    // The form belongs to the base class, which is destroyed after the members of this one.
    // Resetting it here ends the form while the services, the symbol groups and the installed
    // recorder still exist.
    ~FloatToolTest() override { Form.reset(); }

    // The recorder is installed after the document is open, so messages delivered during the
    // opening are not in its list. The tool is looked up before it is shown, since the tests reach
    // it through Tool().
    void StartWithTools(const char* AVoice)
    {
        StartOnDocument(AVoice);
        Form->installEventFilter(&Recorder);
        ASSERT_NE(Tool(), nullptr);
        Services.FloatTool_SetVisible(true);
    }
    TNvx4FormFloatTool* Tool() const { return Services.GetFloatTool(); }
    // Messages sent with PostMessage wait in the event queue. A check made before this call would
    // still see the state from before the click.
    static void Deliver() { QCoreApplication::processEvents(); }
    // The caret right of basic symbol ABasic, nothing selected.
    void PutCaret(int32_t ABasic)
    {
        // Basic symbols count from 0: with the caret right of symbol 0 in "1 |", a note entered
        // next becomes symbol 1 and the bar line moves to 2.
        TrecNvx4Selection selection;
        selection.InitializeToEmpty(ABasic, true);
        Form->GetEditor()->SetSelection(selection);
    }
    // Clicks the middle of the tab as a user would instead of setting the index, so the mode
    // change takes the tool's own route to the main window; Deliver then lets it arrive.
    void ClickTab(int32_t AIndex)
    {
        QTabBar* bar = Tool()->GetPageControlEditMode()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(AIndex).center());
        Deliver();
    }

    TExtendSymbolGroupsScope Groups;
    TNvx4ToolWindowsShellServices Services;
    TMessageRecorder Recorder;

private:
    // Must stay below Services, which its constructor receives: the scope is then built after the
    // services and gone before them.
    TNvx4ShellServicesScope FServicesScope;
};

} // namespace

TEST_F(FloatToolTest, TheCoreSymbolPagesShowTheTwelveGroups)
{
    StartWithTools("1 2 3 4 |");
    TNvx4PageControlCoreSymbol* core = Tool()->GetPageControlCoreSymbols();
    ASSERT_EQ(core->count(), 12);
    // One count for each tab, in tab order, 955 symbols together; a wrong one is reported with its
    // group number g.
    const int32_t counts[] = {59, 54, 53, 97, 35, 56, 92, 43, 100, 88, 220, 58};
    for (int32_t g = 0; g < 12; ++g) {
        EXPECT_EQ(core->GetGrid(g)->GetCount(), counts[g]) << g;
        EXPECT_EQ(core->GetGrid(g)->GetButton(0)->size(), QSize(40, 40));
    }
    EXPECT_EQ(core->tabText(10), QStringLiteral("线谱"));
    // The hint gives the code in hex and in decimal: xF600 is 15 * 4096 + 6 * 256 = 62976. The
    // leading space is part of the text.
    EXPECT_EQ(core->GetGrid(esgiStaff)->GetButton(0)->toolTip(), QStringLiteral(" Unicode = xF600(62976)"));
    EXPECT_EQ(Tool()->windowTitle(), QStringLiteral("浮动工具"));
    EXPECT_TRUE(Tool()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Tool()->GetExternalGrid(1)->GetButton(0)->toolTip(), QStringLiteral("! (ASCII = 33 (x21))"));
}

// Tabs and edit modes are tied in both directions: tab 2 gives emPage and tab 0 emStandard, while
// setting emLayout from the main window turns the tool to tab 3.
TEST_F(FloatToolTest, ThePageTabsSwitchTheEditModeAndTheMoveButtonsFeedKeys)
{
    StartWithTools("1 2 3 4 |");
    ClickTab(2);
    EXPECT_EQ(Form->GetEditMode(), emPage);
    ClickTab(0);
    // Asserted rather than expected, because the move buttons further down are tried in standard
    // mode.
    ASSERT_EQ(Form->GetEditMode(), emStandard);
    // The main window's own mode change shows the page without posting back.
    Form->Operation_SetEditMode(emLayout);
    EXPECT_EQ(Tool()->GetPageControlEditMode()->currentIndex(), 3);
    Form->Operation_SetEditMode(emStandard);

    PutCaret(0);
    // The same button is clicked twice. Without the shift box it only moves the caret and the
    // selection stays empty; with the box ticked it extends a selection. No Deliver is needed, as
    // the key takes effect within the click.
    Tool()->GetButton(QStringLiteral("sbtnMoveRight"))->click();
    EXPECT_TRUE(Model().Selection_IsEmpty());
    Tool()->GetCheckBox(QStringLiteral("cbShift_Shift"))->setChecked(true);
    Tool()->GetButton(QStringLiteral("sbtnMoveRight"))->click();
    EXPECT_FALSE(Model().Selection_IsEmpty());

    Tool()->GetCheckBox(QStringLiteral("cbStandard_SemiTransparent"))->setChecked(true);
    // Half transparent is 128 of 255, about 0.502; the tolerance leaves room for the rounding of
    // the stored opacity.
    EXPECT_NEAR(Tool()->windowOpacity(), 128 / 255.0, 0.01);
}

TEST_F(FloatToolTest, TheNoteAndDurationButtonsEnterNotesInStandardModeOnly)
{
    StartWithTools("1 |");
    PutCaret(0);
    // The new note lands right of the caret, at index 1, as a 5 one octave up and a quarter long.
    // The assert on its type guards the reads that follow.
    Tool()->GetButton(QStringLiteral("sbtn5g"))->click();
    Deliver();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Model().Basic_GetSymbol(1));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetMainNotePitch().Digit, Digit5);
    EXPECT_EQ(note->GetMainNotePitch().Octave, 1);
    EXPECT_EQ(note->GetDuration(), sd4th);
    // The caret is not placed again: the duration button works on the note just entered and turns
    // its quarter into an eighth.
    Tool()->GetButton(QStringLiteral("sbtn8th"))->click();
    Deliver();
    EXPECT_EQ(Model().Basic_GetSymbol(1)->GetDuration(), sd8th);
    Form->Operation_SetEditMode(emExtend);
    // Taken after the mode change, so only the click on the note button could make the two texts
    // differ.
    const QString before = Doc().GetLinesText();
    Tool()->GetButton(QStringLiteral("sbtn1dd"))->click();
    Deliver();
    EXPECT_EQ(Doc().GetLinesText(), before);
}

TEST_F(FloatToolTest, TheFavouritePalettesShowTheirSlotsAndChangeSize)
{
    StartWithTools("1 2 3 4 |");
    // Emptied first, so that the hint below reads as an empty slot whatever favourites the form
    // started with.
    Form->GetEditor()->GetFavorites().FavoriteKey_Clear();
    Form->Operation_SetEditMode(emExtend);
    // Slots count from 0 and the number shown from 1, so slot 12 is number 13. The keys follow the
    // keyboard: 1 to 0 take slots 0 to 9, then Q is 10, W 11 and E 12.
    EXPECT_EQ(Tool()->FavoriteKeyHint(12), QStringLiteral("(空)\r\n序号: 13, 对应快捷键: E"));
    ASSERT_EQ(Tool()->GetFavoriteKeyGrid()->GetCount(), 36);
    EXPECT_EQ(Tool()->GetFavoriteKeyGrid()->GetButton(0)->size(), QSize(44, 48));
    // The action is a toggle found by its object name: the first trigger shrinks the buttons from
    // 44 x 48 to 36 x 32 and ticks it, the second restores them.
    QAction* small = Tool()->GetFavoriteKeyMenu()->findChild<QAction*>(QStringLiteral("mnuSmallButton"));
    ASSERT_NE(small, nullptr);
    small->trigger();
    Deliver();
    EXPECT_EQ(Tool()->GetFavoriteKeyGrid()->GetButton(0)->size(), QSize(36, 32));
    EXPECT_TRUE(small->isChecked());
    small->trigger();
    Deliver();
    EXPECT_EQ(Tool()->GetFavoriteKeyGrid()->GetButton(0)->size(), QSize(44, 48));

    // The demo set from the menu, in extend mode only.
    Tool()->GetFavoriteKeyMenu()->actions().at(2)->trigger();
    Deliver();
    // Cutting at the carriage return drops the first line, the mark's own text, and leaves the
    // line feed with the number and key. Only that second line is compared.
    EXPECT_EQ(Tool()->GetFavoriteKeyGrid()->GetButton(0)->toolTip().section(u'\r', 1),
              QStringLiteral("\n序号: 1, 对应快捷键: 1"));
    EXPECT_FALSE(Form->GetEditor()->GetFavorites().FavoriteKey_ItemIsEmpty(0));
    Form->Operation_SetEditMode(emStandard);
    // Clearing the drum palette puts its starting characters back instead of leaving it bare: slot
    // 0 shows X again, and slot 3 is the first empty one.
    Tool()->GetDrumPitchMenu()->actions().at(4)->trigger();  // 全部清空
    Deliver();
    EXPECT_EQ(Tool()->GetDrumPitchGrid()->GetButton(0)->toolTip(), QStringLiteral("#01: 节奏音符X"));
    EXPECT_EQ(Tool()->GetDrumPitchGrid()->GetButton(3)->toolTip(), QStringLiteral("#04: (空)"));
}

TEST_F(FloatToolTest, AFavouriteDrumPitchEntersAQuarterNoteAtTheCaret)
{
    StartWithTools("1 |");
    // Clearing gives the slots known contents, so button 1 is sure to be the small x, stored as a
    // full-width character.
    Form->GetEditor()->GetFavorites().FavoriteDrumPitch_Clear();
    PutCaret(0);
    Tool()->GetDrumPitchGrid()->GetButton(1)->click();
    Deliver();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Model().Basic_GetSymbol(1));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->GetMainNotePitch().IsDrum());
    EXPECT_EQ(note->GetMainNotePitch().DrumPitch.GetChars(), QStringLiteral("ｘ"));
    // An empty slot does nothing.
    const QString before = Doc().GetLinesText();
    // Slot 10 lies well past the three that clearing fills.
    Tool()->GetDrumPitchGrid()->GetButton(10)->click();
    Deliver();
    EXPECT_EQ(Doc().GetLinesText(), before);
}

// Follows one mark through the program: from a symbol page to the score, from there to favourite
// 1, into the stored defaults, and back in a newly created main window.
TEST_F(FloatToolTest, EndToEndACoreSymbolBecomesAFavouriteThatSurvivesARestart)
{
    StartWithTools("1 2 3 4 |");
    Form->GetEditor()->GetFavorites().FavoriteKey_Clear();
    // Hiding the tool must untick its menu item, and F12 must show it and tick the item again, so
    // window and menu stay in step whichever way the change comes.
    Services.FloatTool_SetVisible(false);
    Deliver();
    EXPECT_FALSE(Form->GetAction(QStringLiteral("mnuFloatTool"))->isChecked());
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_F12);
    EXPECT_TRUE(Tool()->isVisible());
    EXPECT_TRUE(Form->GetAction(QStringLiteral("mnuFloatTool"))->isChecked());
    ClickTab(1);
    ASSERT_EQ(Form->GetEditMode(), emExtend);
    // The highlighted symbol decides where the mark goes: with basic symbol 0 highlighted, the new
    // attach reports basic index 0.
    Form->GetEditor()->SetHighlight(TrecNvx4Highlight::CreateBasic(0));
    Tool()->GetPageControlCoreSymbols()->GetGrid(0)->GetButton(0)->click();
    Deliver();
    ASSERT_EQ(Model().Attach_GetCount(), 1);
    const auto* extend = Symbol_As<TNvx4SymbolAttachExtend>(Model().Attach_GetSymbol(0));
    ASSERT_NE(extend, nullptr);
    char16_t code = 0;
    // IsSingleChar hands the character back through code, which starts at 0 so that a missing
    // result cannot pass for 0xF000.
    EXPECT_TRUE(extend->IsSingleChar(code));
    EXPECT_EQ(code, 0xF000);
    EXPECT_EQ(Model().Attach_GetBasicIndex(0), 0);
    // The new mark is highlighted: Ctrl+R keeps it as favourite 1.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_R, Qt::ControlModifier);
    const QString favourite = Form->GetEditor()->GetFavorites().FavoriteKey_GetABCTextFromItemIndex(0);
    EXPECT_TRUE(favourite.startsWith(QStringLiteral("Extend@"))) << favourite.toStdString();
    // The message must be delivered before Form.reset() below: Qt drops events still queued for an
    // object when that object is destroyed, and the save would be lost.
    PostMessage(Form.get(), WM_USER + 204, 5, 2);  // 保存(存为默认)
    Deliver();

    QTest::keyClick(Form->GetScorePanel(), Qt::Key_F12);
    EXPECT_FALSE(Tool()->isVisible());
    // Ends the form and creates a second one, which can know the favourite only from what was
    // stored. The text to compare is held in a QString of the test's own. Slot 1 being empty shows
    // that the cleared palette came back too.
    Form.reset();
    ASSERT_TRUE(Create());
    EXPECT_EQ(Form->GetEditor()->GetFavorites().FavoriteKey_GetABCTextFromItemIndex(0), favourite);
    EXPECT_TRUE(Form->GetEditor()->GetFavorites().FavoriteKey_ItemIsEmpty(1));
}

TEST_F(FloatToolTest, AFavouriteMarkIsAddedWithItsOffsetsToTheHighlightedNote)
{
    StartWithTools("1 2 3 4 |");
    TNvx4Favorites& favorites = Form->GetEditor()->GetFavorites();
    favorites.FavoriteKey_InitForDemo();
    Form->Operation_SetEditMode(emExtend);
    // Index 2 is the third note, the "3"; the mark must attach there and bring the offset stored
    // with the favourite.
    Form->GetEditor()->SetHighlight(TrecNvx4Highlight::CreateBasic(2));
    Tool()->GetFavoriteKeyGrid()->GetButton(18)->click();  // O: DunYin at (0, -1.7)
    Deliver();
    ASSERT_EQ(Model().Attach_GetCount(), 1);
    EXPECT_TRUE(Model().Attach_IsAttachOften(0));
    EXPECT_EQ(Model().Attach_GetBasicIndex(0), 2);
    EXPECT_NEAR(Model().Attach_GetOffsetCoef(0).Y, -1.7f, 0.001f);
    // An empty slot (I) adds nothing.
    Tool()->GetFavoriteKeyGrid()->GetButton(17)->click();
    Deliver();
    EXPECT_EQ(Model().Attach_GetCount(), 1);
}

TEST_F(FloatToolTest, TheOcarinaToolPostsItsButtonAndColour)
{
    StartWithTools("1 2 3 4 |");
    TNvx4FormTaoDiTool* taoDi = Services.GetTaoDiTool();
    ASSERT_NE(taoDi, nullptr);
    EXPECT_EQ(taoDi->windowTitle(), QStringLiteral("陶笛谱工具"));
    taoDi->GetStyleGroup()->button(1)->click();   // 6孔
    taoDi->GetFingerGroup()->button(2)->click();  // 全按做5 (F)
    taoDi->GetButton(QStringLiteral("btnEnlarge"))->click();
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is sent by hand to stand for a pick from the list.
    taoDi->GetColorBox()->setCurrentIndex(0);
    emit taoDi->GetColorBox()->activated(0);
    Deliver();
    using TMessage = std::tuple<uint32_t, intptr_t, intptr_t>;
    // Other messages reach the main window as well, so only the tool's two kinds are kept, still
    // in their order.
    std::vector<TMessage> ocarina;
    for (const TMessage& m : Recorder.Messages)
        if (std::get<0>(m) == WM_USER + 400 || std::get<0>(m) == WM_USER + 401)
            ocarina.push_back(m);
    // 513 is 2 * 256 + 1, which fits fingering 2 above the low byte and style 1 in it. Comparing
    // the whole list also shows that choosing a style or a fingering posts neither message by
    // itself.
    EXPECT_EQ(ocarina, (std::vector<TMessage>{{WM_USER + 400, 2, 513}, {WM_USER + 401, 0, 0}}));
    // The menu item shows and hides the window.
    Form->GetAction(QStringLiteral("mnuTaoDiTool"))->trigger();
    EXPECT_TRUE(taoDi->isVisible());
}

TEST_F(FloatToolTest, TheGroupingButtonPopsTheDurationMenuForOneNote)
{
    StartWithTools("1 2 3 4");
    QToolButton* group = Tool()->GetButton(QStringLiteral("sbtnToggleDVGroup"));
    ASSERT_NE(group, nullptr);
    // Gives the popup that is open now, or null when there is none or it is hidden.
    const auto shownPopup = [] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup && popup->isVisible() ? popup : nullptr;
    };
    // The range covers the second note alone; one note cannot be grouped, so the button offers the
    // durations instead.
    Model().Selection_SetFromBasicIndexRange(TQkRange::Create2(1, 1));
    group->click();
    Deliver();
    QWidget* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("FPopupMenuForSetDuration"));
    // Closed here, or the second half would find this menu still open and take it for a new one.
    popup->close();
    // Four quarters at the caret group into nothing: no menu, and no
    // how-to text from the palette.
    PutCaret(3);
    User.Calls.clear();
    group->click();
    Deliver();
    EXPECT_EQ(shownPopup(), nullptr);
    EXPECT_TRUE(User.Calls.isEmpty());
}

TEST_F(FloatToolTest, WithoutAStoredPlaceTheFloatToolOpensBesideTheMainWindow)
{
    StartWithTools("1 2 |");
    const QRect area = Form->screen()->availableGeometry();
    // The menu bar is mapped to screen coordinates, because frameGeometry of a top-level window is
    // given in them.
    const QRect menuBar(Form->menuWidget()->mapToGlobal(QPoint(0, 0)), Form->menuWidget()->size());
    EXPECT_FALSE(Tool()->frameGeometry().intersects(menuBar)) << "the first run covers no menu";
    // For a window pos() is the corner of the frame while size() leaves the frame out, so this
    // checks the content size placed at the frame's corner.
    EXPECT_TRUE(area.contains(QRect(Tool()->pos(), Tool()->size())));
    // Room on the right: right of the frame, at its top.
    Form->move(area.topLeft() + QPoint(10, 20));
    // A third of the screen's width leaves enough room on the right for the tool.
    Form->resize(area.width() / 3, area.height() / 2);
    Form->PlaceFloatToolBesideMainWindow();
    // QRect::right() is left + width - 1, so one more is the first column outside the frame: a
    // frame at 10 that is 300 wide has right() 309 and puts the tool at 310.
    EXPECT_EQ(Tool()->pos(), QPoint(Form->frameGeometry().right() + 1, Form->frameGeometry().top()));
    // A stored place on the screen wins.
    GetApplicationOptions().General.LastWindowsState.LastStatus_FloatToolForm.Pos = area.topLeft() + QPoint(5, 6);
    Form->RestoreWindowPosAndSize_FloatToolForm();
    EXPECT_EQ(Tool()->pos(), area.topLeft() + QPoint(5, 6));
}

TEST_F(FloatToolTest, TheDrumPaletteMenuAddsATypedAndAPickedCharacterOnce)
{
    // The user types "仓" in the drum-character dialog and picks U+F148 in
    // the extended-symbol picker, each time.
    struct TUser : TScriptedDialogProvider {
        bool ShowFormInputDrumChar(TrecFormInfo_InputDrumChar& AInfo) override
        {
            AInfo.Value = QStringLiteral("仓");
            return true;
        }
        bool ShowFormEditAttachExtend_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo) override
        {
            PickerPage = AInfo.InitPageIndex;
            // The doubled backslash makes this the six characters \xF148, an escape that the
            // palette has to turn into the single character U+F148.
            AInfo.ABCText = QStringLiteral("\\xF148");
            return true;
        }
        // Starts at -1, so finding 0 later proves that the picker was really opened, and on its
        // first page.
        int32_t PickerPage = -1;
    } user;
    StartWithTools("1 2 |");
    // Searches by caption, so the order of the menu does not matter. The cast on the null gives
    // both returns the same type, which the deduced return type of the lambda requires.
    const auto item = [this](const char* ACaption) {
        for (QAction* action : Tool()->GetDrumPitchMenu()->actions())
            if (action->text() == QString::fromUtf8(ACaption))
                return action;
        return static_cast<QAction*>(nullptr);
    };
    QAction* external = item("添加外部锣鼓经…");
    QAction* internal = item("添加内部锣鼓经…");
    ASSERT_TRUE(external && internal);
    ASSERT_TRUE(external->isEnabled() && internal->isEnabled());
    external->trigger();
    internal->trigger();
    EXPECT_EQ(user.PickerPage, 0);
    // Slots 0 .. 2 hold the cleared palette's X, small x and star.
    TNvx4Favorites& favorites = Form->GetEditor()->GetFavorites();
    EXPECT_EQ(favorites.FavoriteDrumPitch_GetItem(3).DrumPitch.DrumChar, QStringLiteral("仓"));
    EXPECT_EQ(favorites.FavoriteDrumPitch_GetItem(4).DrumPitch.GetChar().unicode(), 0xF148);
    EXPECT_EQ(Tool()->GetDrumPitchGrid()->GetButton(4)->toolTip(), favorites.FavoriteDrumPitch_GetHint(4))
        << "the palette drawn again";
    // The same two characters are offered again. Each trigger must end in the message that the
    // character exists already, and slot 5 must stay unused.
    user.Calls.clear();
    external->trigger();
    internal->trigger();
    EXPECT_EQ(user.Calls, QStringList({QStringLiteral("Message: 已经存在相同的锣鼓经字符！"),
                                       QStringLiteral("Message: 已经存在相同的锣鼓经字符！")}));
    EXPECT_TRUE(favorites.FavoriteDrumPitch_GetItem(5).IsInvalid());
}

TEST_F(FloatToolTest, TheOcarinaToolAddsChartsAsOneUndoStepInStandardModeOnly)
{
    StartWithTools("1 2 0 3 |");
    TNvx4FormTaoDiTool* taoDi = Services.GetTaoDiTool();
    QPushButton* add = taoDi->GetButton(QStringLiteral("btnAdd"));
    ASSERT_TRUE(add->isEnabled());
    // Counts only the ocarina charts among the attached symbols, so other attaches would not
    // disturb the numbers.
    const auto charts = [this] {
        int32_t count = 0;
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k)
            count += Model().Attach_IsAttachText_TaoDi(k) ? 1 : 0;
        return count;
    };
    Form->Operation_SetEditMode(emExtend);
    User.Calls.clear();
    add->click();
    Deliver();
    EXPECT_EQ(charts(), 0);
    EXPECT_EQ(User.Calls, QStringList({QStringLiteral("Message: 必须在标准模式下操作.")}));
    Form->Operation_SetEditMode(emStandard);
    taoDi->GetStyleGroup()->button(1)->click(); // 6孔
    add->click();
    Deliver();
    EXPECT_EQ(charts(), 3) << "every note but the rest";
    // Deleting through the tool, then one Ctrl+Z brings all three back.
    taoDi->GetButton(QStringLiteral("btnDelete"))->click();
    Deliver();
    EXPECT_EQ(charts(), 0);
    // The first Ctrl+Z takes back the deletion and the second the adding. Each moves the count by
    // three at once, so a button press is one undo step however many notes it touches.
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(charts(), 3);
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(charts(), 0);
}

TEST_F(FloatToolTest, TheAccordionSizeButtonsStepTheChordDigitsSizeInTheDocument)
{
    StartWithTools("1 2 |");
    TFormShouFengQinFloatTool* accordion = Services.GetShouFengQinTool();
    QToolButton* larger = accordion->GetButton(QStringLiteral("sbtnChordAdjustSizeUp"));
    QToolButton* smaller = accordion->GetButton(QStringLiteral("sbtnChordAdjustSizeDown"));
    ASSERT_TRUE(larger->isEnabled() && smaller->isEnabled());
    // The chord digits are entered as drum characters, so their size is the scale of that option.
    // It is read afresh on each call, as clicks and undo change it.
    const auto scale = [] { return GetDocOptions().Param_DrumPitchChar.CoreFont_Scale; };
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    larger->click();
    larger->click();
    // Each click is a step of 0.1, so two lead from 1.0 to 1.2; the document text carries the
    // value with two decimals.
    EXPECT_FLOAT_EQ(scale(), 1.2f);
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("1.20"))) << "written into the options";
    smaller->click();
    EXPECT_FLOAT_EQ(scale(), 1.1f);
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(scale(), 1.2f);
    // Down to the smallest size and no further.
    for (int i = 0; i < 10; ++i)
        smaller->click();
    // Seven of the ten clicks take 1.2 down to 0.5, and the last three change nothing.
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(FloatToolTest, TheAccordionToolSetsTheCaretNoteAndEntersChordDigits)
{
    StartWithTools("1 2 |");
    TFormShouFengQinFloatTool* accordion = Services.GetShouFengQinTool();
    ASSERT_NE(accordion, nullptr);
    PutCaret(0);
    QAction* halfBeat = accordion->GetDurationMenu()->actions().at(3);
    // The action is picked by position, so its caption is checked before it is used. Half a beat
    // makes the quarter at the caret an eighth.
    ASSERT_EQ(halfBeat->text(), QStringLiteral("半拍"));
    halfBeat->trigger();
    EXPECT_EQ(Model().Basic_GetSymbol(0)->GetDuration(), sd8th);

    PutCaret(1);
    accordion->GetButton(QStringLiteral("sbtnChord3"))->click();
    const auto* digit = Symbol_As<TNvx4SymbolNote>(Model().Basic_GetSymbol(2));
    ASSERT_NE(digit, nullptr);
    int32_t level = 0;
    EXPECT_TRUE(digit->IsShouFengQinChord(level));
    // The digit is a note whose drum pitch holds a special character, and it is inserted at index
    // 2, right of the second note.
    EXPECT_EQ(digit->GetMainNotePitch().DrumPitch.GetChar().unicode(), 0xF14A);
}

TEST_F(FloatToolTest, AVirtualKeyboardKeyReachesTheKeyHandlerWithItsOneShotModifiers)
{
    StartWithTools("1 2 3 4 |");
    TNvx5FormVirtualKB keyboard(nullptr, Form.get());
    PutCaret(0);
    keyboard.GetShiftBox()->setChecked(true);
    keyboard.GetCtrlBox()->setChecked(true);
    ASSERT_EQ(TNvx5FormVirtualKB::KeyCaption(34), QStringLiteral("A"));
    keyboard.GetButton(34)->click();
    // The boxes count for one key and are clear as soon as the click returns. The message,
    // delivered afterwards, still carries them: key index 34 with 5 for Shift and Ctrl together.
    EXPECT_FALSE(keyboard.GetShiftBox()->isChecked());
    EXPECT_FALSE(keyboard.GetCtrlBox()->isChecked());
    EXPECT_FALSE(keyboard.GetAltBox()->isChecked());
    Deliver();
    using TMessage = std::tuple<uint32_t, intptr_t, intptr_t>;
    ASSERT_FALSE(Recorder.Messages.empty());
    EXPECT_EQ(Recorder.Messages.back(), (TMessage{WM_USER + 900, 34, 5}));
    PutCaret(0);
    // Ctrl+A replayed selects the whole document.
    keyboard.GetCtrlBox()->setChecked(true);
    keyboard.GetButton(34)->click();
    Deliver();
    EXPECT_FALSE(Model().Selection_IsEmpty());
    // F1 (index 0) without modifiers switches to extend mode.
    keyboard.GetButton(0)->click();
    Deliver();
    EXPECT_EQ(Form->GetEditMode(), emExtend);
}

TEST_F(FloatToolTest, TheVirtualKeyboardItemOpensThePanelOnItsPageWhoseKeysReachTheScore)
{
    StartWithTools("1 2 |");
    // Hidden first, so the menu item has to open the panel as well as turn it to the keyboard
    // page.
    Form->OperationPanel_SetVisible(false);
    QAction* item = Form->GetAction(QStringLiteral("mnuVirtualKeyboard"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Alt+J")));
    item->trigger();
    EXPECT_TRUE(Form->OperationPanel_IsVisible());
    EXPECT_TRUE(Form->OperationPanel_VirtualKBIsExpanded());
    EXPECT_FALSE(Form->OperationPanel_OperatingInstructionIsExpanded());
    EXPECT_FALSE(Form->OperationPanel_HealthCheckupIsExpanded());
    auto* keyboard = Form->GetOperationPanel()->findChild<TNvx5FormVirtualKB*>();
    ASSERT_NE(keyboard, nullptr);
    // isVisibleTo asks whether the keyboard would show when the main window does, so the answer
    // does not hang on the window itself being on screen.
    EXPECT_TRUE(keyboard->isVisibleTo(Form.get()));
    // Its Ctrl box and "A" select the whole score, as Ctrl+A would.
    PutCaret(0);
    keyboard->GetCtrlBox()->setChecked(true);
    keyboard->GetButton(34)->click();
    Deliver();
    EXPECT_FALSE(Model().Selection_IsEmpty());
    // The guide's page button turns the panel back.
    Form->GetOperationPanel()->findChild<QToolButton*>(QStringLiteral("sbtnPanelToggleToOperatingInstruction"))->click();
    EXPECT_FALSE(Form->OperationPanel_VirtualKBIsExpanded());
    EXPECT_FALSE(keyboard->isVisibleTo(Form.get()));
}

TEST_F(FloatToolTest, TheFontSizeWindowShowsTheSizesAndClosesWithEnterOrEsc)
{
    StartWithTools("1 2 3 4 |");
    // The options outlive the little window, so the height is put back at the end for whatever
    // runs next.
    const float saved = GetDocOptions().Param_MainDigit.Height;
    GetDocOptions().Param_MainDigit.Height = 3.5f;
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // A new window for each key, so the result of Enter cannot be taken for that of Esc. Both
        // must give mrOk, and show() is used because exec() would block before the key is sent.
        TFormNvx5AdjustFontSize form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("调整字体大小"));
        EXPECT_EQ(form.GetNoteSizeLabel()->text(), QStringLiteral("音符大小：3.50"));
        EXPECT_TRUE(form.GetLyricSizeLabel()->text().startsWith(QStringLiteral("歌词大小：")));
        form.show();
        QTest::keyClick(&form, static_cast<Qt::Key>(key));
        EXPECT_EQ(form.result(), mrOk) << key;
    }
    GetDocOptions().Param_MainDigit.Height = saved;
}
