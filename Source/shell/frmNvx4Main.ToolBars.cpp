// The main window's toolbars built from their tables, the drop-down menus
// assembled on first use, the modifier keys of a click, which toolbars each
// edit mode shows, hiding and restoring them, and the few buttons that do
// more than run a command.

#include "frmNvx4Main.h"

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"
#include "frmNvx4Main.MenuTables.h"
#include "frmNvx4Main.ToolBarTables.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Builds the window's toolbars from the static tables and keeps their buttons in step with the
// menu, the editor and the edit mode. Each table row becomes one QAction and one QToolButton
// registered under the same name, so later code reaches either by name. Menu items and menus are
// looked up while the buttons are built, so the menus have to exist before then. Mouse events pass
// through ToolButtonEvent first, which stores the modifier keys in FToolButtonModifiers; the
// triggered handler then consumes them. The remaining methods show, hide and enable toolbars by
// index, where -1 means no toolbar.
constexpr Qt::KeyboardModifiers AnyModifier =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The button images: the image text centred, with octave dots below (ADots
// < 0) or above (> 0) as a digit carries them.
QIcon ToolButtonIcon(const QString& AText, int ADots, const QSize& ASize)
{
    QPixmap pixmap(ASize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = QApplication::font();
    // Digits big, words as large as fit.
    font.setPixelSize(ADots != 0 || AText.size() == 1 ? ASize.height() * 3 / 4 : ASize.height() / 2);
    font.setBold(ADots != 0 || AText.size() <= 2);
    // Long words shrink until they fit.
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(AText) > ASize.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(QRect(QPoint(0, 0), ASize), Qt::AlignCenter, AText);
    if (ADots != 0) {
        const QFontMetrics used(painter.font());
        // The dot sits 3 pixels beyond half the ascent from the middle. With a height of 26 and an
        // ascent of 16, that is y = 13 + 8 + 3 = 24 below the digit, or 13 - 8 - 3 = 2 above it.
        // Only the sign of ADots matters here.
        const int dotY = ADots < 0 ? ASize.height() / 2 + used.ascent() / 2 + 3 : ASize.height() / 2 - used.ascent() / 2 - 3;
        painter.setBrush(QColor(40, 40, 40));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(ASize.width() / 2.0, dotY), 1.8, 1.8);
    }
    return QIcon(pixmap);
}

QSize IconSizeOf(const TrecNvx4ToolBarDef& ADef)
{
    if (ADef.bShowCaptions)
        return {32, 26};
    // Leaves a margin inside the fixed button size: a 30 by 28 button gets a 22 by 22 image.
    return {ADef.ButtonWidth - 8, ADef.ButtonHeight - 6};
}

} // namespace

// ===========================================================================
// Building
// ===========================================================================

void TFormNvx4Main::CreateToolBars()
{
    const std::vector<TrecNvx4ToolBarDef>& defs = ToolBar_Tables();
    // The table position becomes the index in FToolBars, so the order of the tables has to match
    // TNvx4ToolBarIndex. The loop stops at the shorter of the two.
    for (size_t i = 0; i < defs.size() && i < FToolBars.size(); ++i) {
        const TrecNvx4ToolBarDef& def = defs[i];
        auto* bar = new QToolBar(QString::fromUtf16(def.Caption), this);
        bar->setObjectName(QString::fromLatin1(def.Name));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(IconSizeOf(def));
        // The main toolbar on top, each mode toolbar on a row of its own.
        if (i > 0)
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, bar);
        FToolBars[i] = bar;
        for (const TrecNvx4ToolButtonRow& row : *def.Rows)
            CreateToolButton(*bar, def, row);
    }
    // The auxiliary information is shown when the window opens.
    if (QAction* button = GetAction(QStringLiteral("tbtnShowAuxInfo")))
        button->setChecked(true);
}

// Finds a menu by object name, or creates one of the three assembled menus; any other name gives
// null. A created menu becomes a child of the form under AName, so a second request finds it
// through findChild instead of making another.
QMenu* TFormNvx4Main::ToolBarDropDownMenu(const QString& AName)
{
    if (AName == QLatin1String("FMenu_OpenFile"))
        return FMenu_OpenFile;
    if (auto* menu = findChild<QMenu*>(AName))
        return menu;
    // The menus assembled from others when first dropped down.
    std::function<void(QMenu&)> fill;
    if (AName == QLatin1String("FPopupMenu_Help")) {
        fill = [this](QMenu& AMenu) {
            if (QMenu* help = findChild<QMenu*>(QStringLiteral("mnuHelp")))
                CopyMenuItems(*help, AMenu, MenuCopyLevels);
        };
    } else if (AName == QLatin1String("FPopupMenu_ExportAndPrint")) {
        fill = [this](QMenu& AMenu) {
            if (QMenu* exports = findChild<QMenu*>(QStringLiteral("mnuExport")))
                CopyMenuItems(*exports, AMenu, MenuCopyLevels);
            AMenu.addSeparator();
            // CopyMenuItems takes a whole menu as its source, so the single print item is wrapped
            // in a temporary one. addAction does not take ownership of an existing action, so the
            // item outlives the wrapper.
            QMenu print;
            print.addAction(GetAction(QStringLiteral("mnuPrint")));
            CopyMenuItems(print, AMenu, 1);
        };
    } else if (AName == QLatin1String("FPopupMenu_NoteMenu")) {
        fill = [this](QMenu& AMenu) {
            if (QMenu* note = findChild<QMenu*>(QStringLiteral("mnuPopExtend_HighlightNote")))
                CopyMenuItems(*note, AMenu, MenuCopyLevels);
        };
    } else {
        return nullptr;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(AName);
    // The property limits the filling to the first drop-down; without it each opening would append
    // the items again. Items added to the source menu after that do not appear here.
    connect(menu, &QMenu::aboutToShow, this, [menu, fill] {
        if (menu->property("bAssembled").toBool())
            return;
        menu->setProperty("bAssembled", true);
        fill(*menu);
    });
    return menu;
}

// Creates one button and decides how a click reaches its work: by dropping a menu, through the
// row's own command, through the shared menu item, or on mouse press. If a row has both a command
// and a menu item, the command runs and the item's state is not followed.
void TFormNvx4Main::CreateToolButton(QToolBar& ABar, const TrecNvx4ToolBarDef& ADef, const TrecNvx4ToolButtonRow& ARow)
{
    const QString name = QString::fromLatin1(ARow.Name);
    const QString caption = QString::fromUtf16(ARow.Caption);
    const QString image = *ARow.Image ? QString::fromUtf16(ARow.Image) : caption;
    Q_ASSERT(!FActions.contains(name));
    auto* action = new QAction(caption.isEmpty() ? image : caption, this);
    action->setObjectName(name);
    action->setToolTip(QString::fromUtf16(ARow.Tooltip));
    action->setIcon(ToolButtonIcon(image, ARow.ImageDots, ABar.iconSize()));
    action->setCheckable(ARow.Flags & tbfCheck);
    action->setData(ARow.Tag);

    auto* button = new QToolButton(&ABar);
    button->setObjectName(name);
    // The button takes its text, image, tooltip, enabled and checked state from the action, so the
    // code below changes only the action.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(ADef.bShowCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    QMenu* menu = *ARow.DropDown ? ToolBarDropDownMenu(QString::fromLatin1(ARow.DropDown)) : nullptr;
    QAction* shared = *ARow.MenuItem ? GetAction(QString::fromLatin1(ARow.MenuItem)) : nullptr;
    // A button whose own command is not built yet drops its menu down on a
    // click too, so that the menu stays reachable and the click does
    // something.
    const bool bDropOnClick = (ARow.Flags & tbfDropOnClick) || (menu && !ARow.Command && !shared);
    if (menu) {
        button->setMenu(menu);
        button->setPopupMode(bDropOnClick ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
    }
    // An arrow button is 14 pixels wider to make room for the arrow: a width of 30 becomes 44.
    if (ADef.ButtonWidth > 0)
        button->setFixedSize(ADef.ButtonWidth + (menu && (ARow.Flags & tbfArrowMenu) ? 14 : 0), ADef.ButtonHeight);
    // Visibility is set on the action that addWidget returns, because a toolbar controls its
    // widgets through that action and not through the widget's own flag.
    ABar.addWidget(button)->setVisible(!(ARow.Flags & tbfHidden));
    button->installEventFilter(this);
    FActions[name] = action;
    FToolButtons[name] = button;
    // Stores the row's address, not a copy, so the tables must stay alive and must not be
    // reallocated while the buttons exist.
    FToolButtonRows[button] = &ARow;

    const TNvx4ToolCommand command = ARow.Command;
    const uint16_t flags = ARow.Flags;
    if (bDropOnClick) {
        action->setEnabled(menu != nullptr);
        return;
    }
    if (!command && shared) {
        // Greyed while the item is; a check button keeps the item's mark.
        const auto follow = [action, shared] {
            action->setEnabled(shared->isEnabled());
            if (action->isCheckable())
                action->setChecked(shared->isChecked());
        };
        follow();
        // With action as the context object, the connection ends when either action is destroyed.
        // Setting the check mark in follow does not emit triggered, so no command runs in return.
        connect(shared, &QAction::changed, action, follow);
    } else if (!command) {
        action->setEnabled(false);
        return;
    }
    // These buttons run their command from ToolButtonEvent; connecting triggered as well would run
    // it a second time on release.
    if (flags & tbfOnPress)
        return;
    connect(action, &QAction::triggered, this, [this, action, shared, command, flags] {
        // A mouse click uses the modifiers stored from its last mouse event. A trigger without a
        // mouse falls back to the current keyboard state, and the reset keeps it from reading
        // those of an earlier click.
        const Qt::KeyboardModifiers modifiers = FToolButtonModifiers.value_or(QGuiApplication::keyboardModifiers());
        FToolButtonModifiers.reset();
        // The keypad modifier is not part of AnyModifier, so it does not block the click. A check
        // button has already toggled itself by now, hence its mark is put back to the item's.
        if ((flags & tbfNoModifier) && (modifiers & AnyModifier)) {
            if (shared && action->isCheckable())
                action->setChecked(shared->isChecked());
            return;
        }
        if (command)
            command(*this, *action, modifiers);
        else
            shared->trigger();
    });
}

// Sees the button's mouse events before the button does and returns false throughout, so the
// button still draws itself pressed and emits its click.
bool TFormNvx4Main::ToolButtonEvent(QToolButton* AButton, QEvent* AEvent)
{
    const QEvent::Type type = AEvent->type();
    // The second press of a fast pair arrives as a double click, so it has to count as a press or
    // quickly repeated notes would be lost.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(AEvent);
    FToolButtonModifiers = mouse->modifiers();
    const auto it = FToolButtonRows.find(AButton);
    const TrecNvx4ToolButtonRow* row = it == FToolButtonRows.end() ? nullptr : it->second;
    if (!row || !(row->Flags & tbfOnPress) || mouse->button() != Qt::LeftButton || !AButton->isEnabled())
        return false;
    if (type == QEvent::MouseButtonRelease) {
        if (FEditor)
            FEditor->NotePreview_AllNotesOff(true);
    } else {
        // Runs the row's command directly, so a row with tbfOnPress needs a Command of its own.
        row->Command(*this, *AButton->defaultAction(), mouse->modifiers());
    }
    return false;
}

// Returns null for an index out of range, which lets callers pass the -1 from ToolBar_OfEditMode
// unchecked.
QToolBar* TFormNvx4Main::GetToolBar(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < static_cast<int32_t>(FToolBars.size()) ? FToolBars[AIndex] : nullptr;
}

QToolButton* TFormNvx4Main::GetToolButton(const QString& AName) const
{
    const auto it = FToolButtons.find(AName);
    return it == FToolButtons.end() ? nullptr : it->second;
}

// ===========================================================================
// Which toolbars show
// ===========================================================================

void TFormNvx4Main::Operation_SetToolBarVisible(TNvx4EditMode AEditMode)
{
    setUpdatesEnabled(false);
    const std::array<int32_t, 2> shown = ToolBar_OfEditMode(AEditMode);
    // Starts after the main toolbar, which stays as it is. An entry of -1 matches no index, so a
    // mode with one toolbar shows just that one.
    for (int32_t i = tbiMain + 1; i < ToolBarCount; ++i)
        if (FToolBars[i])
            FToolBars[i]->setVisible(i == shown[0] || i == shown[1]);
    setUpdatesEnabled(true);
    // Entering layout mode releases the width lock. The editor is told separately because
    // setChecked does not emit triggered.
    if (AEditMode == emLayout) {
        if (QAction* lock = GetAction(QStringLiteral("tbtnModeLayout_Buttons2_KeepWidth")))
            lock->setChecked(false);
        if (Editor* editor = GetEditor())
            editor->SetKeepWidthMode(false);
    }
}

// Affects the main toolbar and those of AEditMode only, so disabling and enabling again must use
// the same mode. Buttons disabled on their own stay grey when the bar is enabled again.
void TFormNvx4Main::Operation_SetToolBarEnable(TNvx4EditMode AEditMode, bool Value)
{
    const std::array<int32_t, 2> mode = ToolBar_OfEditMode(AEditMode);
    for (int32_t i : {int32_t(tbiMain), mode[0], mode[1]})
        if (QToolBar* bar = GetToolBar(i))
            bar->setEnabled(Value);
}

// Switches the menu bar, status bar, main toolbar and the current mode's toolbars together;
// toolbars of other modes are not touched.
void TFormNvx4Main::ShowAllToolBar(bool bVisible)
{
    setUpdatesEnabled(false);
    const std::array<int32_t, 2> mode = ToolBar_OfEditMode(GetEditMode());
    for (int32_t i : mode)
        if (QToolBar* bar = GetToolBar(i))
            bar->setVisible(bVisible);
    menuBar()->setVisible(bVisible);
    if (FToolBars[tbiMain])
        FToolBars[tbiMain]->setVisible(bVisible);
    statusBar()->setVisible(bVisible);
    setUpdatesEnabled(true);
    if (!bVisible)
        GetDialogProvider().ShowMessage(QString::fromUtf16(ToolBarsHiddenMessage), QString());
}

void TFormNvx4Main::ShowAllToolbarsWhenMainToolbarHidden()
{
    // isHidden tells an explicitly hidden toolbar from one that is merely not on screen because
    // its window is not shown.
    if (FToolBars[tbiMain] && FToolBars[tbiMain]->isHidden())
        ShowAllToolBar(true);
}

// Makes the score panel 9 wide to 16 high by changing the window's width by the difference. A
// panel of 1200 by 960 needs 960 * 9 / 16 = 540, so the window becomes 660 narrower.
void TFormNvx4Main::ResizeTo16_9()
{
    const QSize area = ScorePanel->size();
    resize(width() + area.height() * 9 / 16 - area.width(), height());
}

void TFormNvx4Main::HideToolBarAndResizeTo16_9()
{
    ShowAllToolBar(false);
    // Lets the layout settle after the bars are gone; ResizeTo16_9 measures the score panel and
    // would otherwise use its old size.
    QCoreApplication::processEvents();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    // resize counts without the window frame, so the frame's height is taken off: a work area of
    // 1040 and a frame of 31 give 1009.
    const int frameHeight = frameGeometry().height() - height();
    resize(width(), work.height() - frameHeight);
    QCoreApplication::processEvents();
    ResizeTo16_9();
    QCoreApplication::processEvents();
    move(work.left() + (work.width() - frameGeometry().width()) / 2, work.top());
}

// ===========================================================================
// Buttons that do more than run a command
// ===========================================================================

bool TFormNvx4Main::IsKeepWidthMode() const
{
    const QAction* lock = GetAction(QStringLiteral("tbtnModeLayout_Buttons2_KeepWidth"));
    return lock && lock->isChecked();
}

bool TFormNvx4Main::IsJustifyHorzAll() const
{
    const QAction* justify = GetAction(QStringLiteral("tbtnJustifyHorzAll"));
    return justify && justify->isChecked();
}

void TFormNvx4Main::UpdateButtonStatus_tbtnJustifyHorzAll()
{
    // Without a buffer the paragraphs are not examined and the button comes up.
    const bool bAll = GetSimpleBuffer() && AllParagraphIsJustifyHorz(false);
    if (QAction* justify = GetAction(QStringLiteral("tbtnJustifyHorzAll")))
        justify->setChecked(bAll);
    // The spacing commands read the button's state from the editor.
    if (Editor* editor = GetEditor())
        editor->SetJustifyHorzAll(bAll);
}

void TFormNvx4Main::tbtnKeepWidthClick(bool ADown)
{
    if (Editor* editor = GetEditor())
        editor->SetKeepWidthMode(ADown);
    if (ADown)
        GetDialogProvider().ShowOperationHint(ofhtLineLockButtonPressed, QString());
}

void TFormNvx4Main::InsertOrChangePitch_FromToolButton(const TrecNvx4Pitch& APitch, Qt::KeyboardModifiers AModifiers,
                                                       bool bAltForChord)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!FEditor || !model)
        return;
    // Control is tested first, so Control with Alt still means a grace pitch. Where bAltForChord
    // is false, Alt is ignored and the selection decides: an empty one inserts a new note of
    // length sd4th, otherwise the selected notes change pitch.
    if (AModifiers & Qt::ControlModifier)
        FEditor->Operation_ChangeNote_AddOrRemoveGracePitch(APitch);
    else if (bAltForChord && (AModifiers & Qt::AltModifier))
        FEditor->Operation_ChangeNote_AddOrRemoveChordPitch(APitch);
    else if (model->Selection_IsEmpty())
        FEditor->Operation_InsertSymbol_SingleNote(APitch, sd4th);
    else
        FEditor->Operation_ChangeNote_Pitch_Selection(APitch);
}
