// The drop-down menus of the toolbar buttons built from their tables, the
// one click handler that runs, explains, shows or asks, and the commands the
// menus share with their buttons: the meters, the multiple-parts calls and
// the gap the fourth rightline-gap button adjusts.

#include "frmNvx4Main.h"

#include "MyUtils.Windows.h"
#include "Nvx4.DialogProvider.h"
#include "frmNvx4Main.DropdownTables.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

namespace {

// The lines of a titled message's text (each ended by "\r\n").
QStringList LinesOf(const QString& AText)
{
    // The closing "\r\n" leaves one empty piece after the split: "a\r\nb\r\n" gives "a", "b" and
    // "". Just that one piece is dropped, so a blank line meant to stand at the end survives.
    QStringList lines = AText.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void TFormNvx4Main::CreateDropdownMenus()
{
    for (const TrecNvx4DropdownDef& def : DropdownMenu_Tables()) {
        auto* menu = new QMenu(this);
        // Other methods here find their menu again by this name through findChild, so a renamed
        // table loses them without an error.
        menu->setObjectName(QString::fromLatin1(def.Name));
        // The menu each level's rows hang in.
        std::vector<QMenu*> parents{menu};
        QActionGroup* radios = nullptr;
        for (const TrecNvx4DropdownRow& row : *def.Rows) {
            Q_ASSERT(row.Level < parents.size());
            // Going back to a lower level drops the deeper submenus. After a submenu row of level
            // 0 the vector holds two menus: a row of level 1 hangs in the submenu, while the next
            // row of level 0 cuts the vector to one. The resize must never grow it, as that would
            // add null pointers.
            parents.resize(row.Level + 1);
            QMenu& parent = *parents.back();
            const QString caption = QString::fromUtf16(row.Caption);
            if (row.Kind == drkSubmenu) {
                parents.push_back(parent.addMenu(caption));
                continue;
            }
            // The key is printed in the shortcut column, never made a shortcut.
            QAction* item = parent.addAction(*row.Key ? caption + u'\t' + QString::fromLatin1(row.Key) : caption);
            item->setData(row.Tag);
            item->setCheckable(row.Flags & mrfCheckable);
            if (row.Kind == drkHeading) {
                item->setEnabled(false);
                continue;
            }
            if (row.Kind == drkRadio) {
                // The first radio item carries the check mark at the start.
                if (!radios) {
                    // One exclusive group serves the whole menu, submenus included. The check mark
                    // needs mrfCheckable in the row's Flags.
                    radios = new QActionGroup(menu);
                    item->setChecked(true);
                }
                radios->addAction(item);
            }
            QAction* shared = *row.MenuItem ? GetAction(QString::fromLatin1(row.MenuItem)) : nullptr;
            Q_ASSERT(!*row.MenuItem || shared);
            if ((row.Kind == drkCommand || row.Kind == drkQuestion) && !row.Command && !shared) {
                item->setEnabled(false);
                continue;
            }
            // A row with its own Command is not greyed along with the menu item, because the click
            // then runs Command and not the item.
            if (shared && !row.Command) {
                const auto follow = [item, shared] { item->setEnabled(shared->isEnabled()); };
                follow();
                connect(shared, &QAction::changed, item, follow);
            }
            // The row is captured by reference, so the tables must stay unmoved as long as the
            // menus exist.
            connect(item, &QAction::triggered, this,
                    [this, item, &row, shared] { DropdownMenuItemClick(*item, row, shared); });
        }
    }
}

void TFormNvx4Main::DropdownMenuItemClick(QAction& AItem, const TrecNvx4DropdownRow& ARow, QAction* AShared)
{
    // Command wins over the shared item. The item's state is read again here, as it may have
    // changed while the question box was open.
    const auto run = [&] {
        if (ARow.Command)
            ARow.Command(*this, AItem);
        else if (AShared && AShared->isEnabled())
            AShared->trigger();
    };
    const QString text = QString::fromUtf16(ARow.Text);
    switch (ARow.Kind) {
    case drkHowTo: GetDialogProvider().ShowMessage(text, QString()); return;
    case drkTitled: TQkMyUtilsWindows::MyMultilineMessageBox_OK(QString::fromUtf16(ARow.Title), LinesOf(text)); return;
    case drkQuestion:
        if (GetDialogProvider().MyYesNoBox(text, QString::fromUtf16(DropdownQuestionCaption)))
            run();
        return;
    case drkCommand:
    case drkRadio: run(); return;
    case drkHeading:
    case drkSubmenu: return;
    }
}

// Matches by the start of the caption, because a key label may follow it after a tab. setChecked
// does not emit triggered, so the row's click handler does not run again.
void TFormNvx4Main::ContinuePastesModeChanged(bool bOn)
{
    const auto* menu = findChild<QMenu*>(QStringLiteral("DropdownMenu_AttachExtend"));
    for (QAction* item : menu ? menu->actions() : QList<QAction*>())
        if (item->isCheckable() && item->text().startsWith(QStringLiteral("连续粘贴模式")))
            item->setChecked(bOn);
}

void TFormNvx4Main::DropdownMenu_MetersClick(QAction& AItem)
{
    int32_t numerator = 0;
    int32_t denominator = 0;
    if (FEditor && MeterMenu_ParseCaption(AItem.text(), numerator, denominator))
        FEditor->Operation_InsertSymbol_Meter(TrecNvx4Meter::Create(numerator, denominator));
}

// The modifier keys are read when this is called, not stored at the click, so call it while
// handling the click.
TrecNvx4BraceMenuCall TFormNvx4Main::DropdownMenu_Brace_CallOfItem(const QAction& AItem) const
{
    return BraceMenu_CallOfItem(AItem.data().toInt(), TQkMyUtilsWindows::GetShiftState());
}

// Gives the tag of the checked item, or 3 when the menu is missing or nothing in it is checked.
int32_t TFormNvx4Main::GetRightlineSpacingIndex_FromDropdownMenu() const
{
    if (const auto* menu = findChild<QMenu*>(QStringLiteral("DropdownMenu_AdjustRightlineSpacing")))
        for (const QAction* item : menu->actions())
            if (item->isChecked())
                return item->data().toInt();
    return 3;
}

bool TFormNvx4Main::PopupBraceMenu()
{
    if (GetEditMode() != emStandard && GetEditMode() != emLayout)
        return false;
    QToolButton* button = GetToolButton(QStringLiteral("tbtnBrace"));
    if (!button || !button->isVisible())
        button = GetToolButton(QStringLiteral("tbtnLayoutBrace"));
    if (!button || !button->menu())
        return false;
    // popup returns at once, so true means the menu was opened, not that a row was chosen.
    button->menu()->popup(GetPopPosForPopupMenu_FromButton(button));
    return true;
}
