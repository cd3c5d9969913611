/*
 * Small helpers over Qt widgets, menus and painters, plus two line edits with a companion label or
 * a drop-down button. Value setters run through SetSilently, so code can load a form without
 * triggering its change handlers; the number helpers read the shown text, compute, and write back
 * along the same silent path. A missing widget is accepted input: the helper does nothing or
 * returns a default. Menu helpers keep an integer tag in the action's data, which click handlers
 * read back with MenuItem_GetTag. Drawing helpers that change painter settings save and restore
 * them, so a caller's pen and brush survive.
 */
#include "MyUtils.VCL.h"

#include "MyUtils.Format.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.ModalRunner.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPolygon>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace {

// Runs ASet on AControl with its signals blocked; nothing for a missing control.
template <typename TControl, typename TSet>
void SetSilently(TControl* AControl, TSet ASet)
{
    if (!AControl)
        return;
    // The blocker puts back the earlier blocking state when it goes out of scope, so a call made
    // while signals are already blocked leaves them blocked.
    const QSignalBlocker blocker(AControl);
    ASet(*AControl);
}

// AValue is written only after a successful parse; callers use the result to choose between it and
// their default.
bool TextToSingle(const QString& AText, float& AValue)
{
    double value = 0;
    if (!StrToFloatC(AText, value))
        return false;
    AValue = static_cast<float>(value);
    return true;
}

QString SingleToText(float AValue, int32_t FracDigitCount)
{
    // A negative digit count is treated as 0.
    return FloatToStrF(AValue, std::max(FracDigitCount, 0));
}

void DrawRectOutline(QPainter& ACanvas, const QRect& ARect, const QColor& AColor, Qt::PenStyle AStyle)
{
    ACanvas.save();
    ACanvas.setPen(QPen(AColor, 1, AStyle));
    ACanvas.setBrush(Qt::NoBrush);
    // With a 1-pixel pen the outline reaches one pixel past the rectangle on the right and bottom:
    // a 10 by 10 rectangle touches 11 by 11 pixels.
    ACanvas.drawRect(ARect);
    ACanvas.restore();
}

} // namespace

// ---------------------------------------------------------------------------
// Labelled and buttoned edits

TQkLabeledEdit::TQkLabeledEdit(const QString& ACaption, QWidget* AParent)
    : QLineEdit(AParent), FEditLabel(new QLabel(ACaption, AParent))
{
    // The label is a sibling of the edit, not its child, so position, enabled state and visibility
    // don't follow by themselves; SetBounds, changeEvent and setVisible pass them on.
    FEditLabel->setBuddy(this);
    FEditLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TQkLabeledEdit::SetBounds(int x, int y, int w, int h)
{
    setGeometry(x, y, w, h);
    // The label's width is measured at this moment, so a caption changed later needs another
    // SetBounds. With x = 100 and a label 40 wide, the label starts at 57 and ends 3 pixels before
    // the edit.
    const int labelWidth = FEditLabel->sizeHint().width();
    FEditLabel->setGeometry(x - labelWidth - 3, y, labelWidth, h);
}

void TQkLabeledEdit::changeEvent(QEvent* AEvent)
{
    // Qt sends this event also when a parent is enabled or disabled, so the label follows in that
    // case too.
    if (AEvent->type() == QEvent::EnabledChange)
        FEditLabel->setEnabled(isEnabled());
    QLineEdit::changeEvent(AEvent);
}

// show() and hide() go through this virtual method, so they move the label along with the edit.
void TQkLabeledEdit::setVisible(bool bVisible)
{
    QLineEdit::setVisible(bVisible);
    FEditLabel->setVisible(bVisible);
}

namespace {

// A small down arrow for the drop-down button of a buttoned edit.
QIcon DropDownArrowIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(2, 4), QPoint(10, 4), QPoint(6, 9)}));
    return QIcon(pixmap);
}

} // namespace

TQkButtonedEdit::TQkButtonedEdit(QWidget* AParent) : QLineEdit(AParent)
{
    QAction* button = addAction(DropDownArrowIcon(), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("DropDownButton"));
    QObject::connect(button, &QAction::triggered, this, [this] { TQkMyUtilsVCL::PopupMenu_ButtonedEdit(this); });
    // The custom policy replaces the standard cut-and-paste menu of the line edit: a right click
    // opens the same drop-down as the button, and nothing when no menu is set.
    setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(this, &QWidget::customContextMenuRequested, this,
                     [this] { TQkMyUtilsVCL::PopupMenu_ButtonedEdit(this); });
}

// ---------------------------------------------------------------------------
// Setting a value without change signals

void TQkMyUtilsVCL::LabeledEdit_SetText(TQkLabeledEdit* ALabeledEdit, const QString& AText)
{
    SetSilently(ALabeledEdit, [&](QLineEdit& e) { e.setText(AText); });
}

void TQkMyUtilsVCL::ButtonedEdit_SetText(TQkButtonedEdit* AEdit, const QString& AText)
{
    SetSilently(AEdit, [&](QLineEdit& e) { e.setText(AText); });
}

void TQkMyUtilsVCL::Memo_SetText(QPlainTextEdit* AMemo, const QString& AText)
{
    // The memo's document is a separate object and keeps its own signals, so the view still
    // updates while the memo's textChanged stays silent.
    SetSilently(AMemo, [&](QPlainTextEdit& m) { m.setPlainText(AText); });
}

void TQkMyUtilsVCL::ComboBox_SetItemIndex(QComboBox* AComboBox, int32_t AIndex)
{
    SetSilently(AComboBox, [&](QComboBox& c) { c.setCurrentIndex(AIndex); });
}

void TQkMyUtilsVCL::ComboBox_SetText(QComboBox* AComboBox, const QString& AText)
{
    SetSilently(AComboBox, [&](QComboBox& c) {
        // An editable box takes free text. A fixed list selects the entry with exactly this text
        // and keeps its current entry when there is none.
        if (c.isEditable())
            c.setEditText(AText);
        else
            c.setCurrentText(AText);
    });
}

void TQkMyUtilsVCL::CheckBox_SetChecked(QAbstractButton* AButton, bool bChecked)
{
    SetSilently(AButton, [&](QAbstractButton& b) { b.setChecked(bChecked); });
}

void TQkMyUtilsVCL::RadioButton_SetChecked(QRadioButton* AButton, bool bChecked)
{
    CheckBox_SetChecked(AButton, bChecked);
}

void TQkMyUtilsVCL::RadioGroup_SetItemIndex(QButtonGroup* AGroup, int32_t AIndex)
{
    if (!AGroup)
        return;
    // A button group emits its own toggled signals even when the button's signals are blocked, so
    // it needs a blocker of its own.
    const QSignalBlocker groupBlocker(AGroup);
    // AIndex is compared with the button ids, not with their order in the group. Ids that Qt hands
    // out by itself start at -2 and go down, so the buttons must be added with explicit ids for 0,
    // 1, 2 to work; -1 matches none and clears the choice.
    if (QAbstractButton* button = AGroup->button(AIndex)) {
        CheckBox_SetChecked(button, true);
        return;
    }
    // No button of that index: none stays checked (an exclusive group
    // refuses to uncheck its last button, so exclusiveness pauses).
    const bool bExclusive = AGroup->exclusive();
    AGroup->setExclusive(false);
    for (QAbstractButton* b : AGroup->buttons())
        CheckBox_SetChecked(b, false);
    AGroup->setExclusive(bExclusive);
}

void TQkMyUtilsVCL::PageControl_SetActiveIndex(QTabWidget* APageControl, int32_t AIndex)
{
    // Only the tab widget's own signals are held back; its inner tab bar still switches the page.
    SetSilently(APageControl, [&](QTabWidget& t) { t.setCurrentIndex(AIndex); });
}

void TQkMyUtilsVCL::SpinEdit_SetValue(QSpinBox* ASpinEdit, int32_t AValue)
{
    // The spin box limits the value to its range, so reading it back can give a different number.
    SetSilently(ASpinEdit, [&](QSpinBox& s) { s.setValue(AValue); });
}

void TQkMyUtilsVCL::Trackbar_SetPos(QAbstractSlider* ATrackbar, int32_t APos)
{
    SetSilently(ATrackbar, [&](QAbstractSlider& t) { t.setValue(APos); });
}

void TQkMyUtilsVCL::CategoryPanel_SetCollapsed(QGroupBox* APanel, bool bCollapsed)
{
    if (!APanel)
        return;
    SetSilently(APanel, [&](QGroupBox& g) {
        // The title's check mark serves as the expander. It must be made checkable first, because
        // setChecked has no effect on a group box that isn't.
        g.setCheckable(true);
        g.setChecked(!bCollapsed);
    });
    // The children are shown or hidden here because the blocked toggled signal can't do it. Deeper
    // widgets keep their own hidden flags, but a direct child that was hidden separately becomes
    // visible on expanding.
    for (QWidget* child : APanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(!bCollapsed);
}

// ---------------------------------------------------------------------------
// Numbers in edits and labels

int32_t TQkMyUtilsVCL::LabeledEdit_GetValue_Integer(const TQkLabeledEdit* ALabeledEdit, int32_t DefaultValue)
{
    int32_t value = 0;
    return ALabeledEdit && ABC_TextToInteger(ALabeledEdit->text().trimmed(), value) ? value : DefaultValue;
}

float TQkMyUtilsVCL::LabeledEdit_GetValue_Single(const TQkLabeledEdit* ALabeledEdit, float DefaultValue)
{
    float value = 0;
    return ALabeledEdit && TextToSingle(ALabeledEdit->text(), value) ? value : DefaultValue;
}

float TQkMyUtilsVCL::Label_GetValue_Single(const QLabel* ALabel, float DefaultValue)
{
    float value = 0;
    return ALabel && TextToSingle(ALabel->text(), value) ? value : DefaultValue;
}

void TQkMyUtilsVCL::LabeledEdit_SetValue(TQkLabeledEdit* ALabeledEdit, float AValue, int32_t FracDigitCount)
{
    LabeledEdit_SetText(ALabeledEdit, SingleToText(AValue, FracDigitCount));
}

void TQkMyUtilsVCL::Label_SetValue(QLabel* ALabel, float AValue, int32_t FracDigitCount)
{
    Label_SetText(ALabel, SingleToText(AValue, FracDigitCount));
}

void TQkMyUtilsVCL::Label_SetText(QLabel* ALabel, const QString& AText)
{
    if (ALabel)
        ALabel->setText(AText);
}

// Steps the number shown in the edit and leaves text that isn't a number untouched. The new value
// is set silently, so a caller that needs a reaction must start it itself.
void TQkMyUtilsVCL::LabeledEdit_AdjustValue(TQkLabeledEdit* ALabeledEdit, float Delta, int32_t FracDigitCount,
                                            bool bDec, float MinValue, float MaxValue)
{
    float value = 0;
    if (!ALabeledEdit || !TextToSingle(ALabeledEdit->text(), value))
        return;
    value = bDec ? value - Delta : value + Delta;
    // The upper limit is applied last and wins if the limits cross. For example 1.95 plus 0.1 with
    // a maximum of 2 gives 2.
    value = std::min(std::max(value, MinValue), MaxValue);
    LabeledEdit_SetValue(ALabeledEdit, value, FracDigitCount);
}

void TQkMyUtilsVCL::Label_AdjustValue(QLabel* ALabel, float Delta, int32_t FracDigitCount)
{
    // The label's text is the only store of the value, so digits cut off by FracDigitCount are
    // gone at the next step.
    float value = 0;
    if (ALabel && TextToSingle(ALabel->text(), value))
        Label_SetValue(ALabel, value + Delta, FracDigitCount);
}

// ---------------------------------------------------------------------------
// Edits, lists and memos

QLineEdit* TQkMyUtilsVCL::GetActiveEdit(QWidget* AForm)
{
    if (!AForm)
        return nullptr;
    // focusWidget remembers the form's last focused child even while another window is active, so
    // a click in a tool window still finds the edit. The ancestor test rejects the form itself.
    auto* edit = qobject_cast<QLineEdit*>(AForm->focusWidget());
    return edit && AForm->isAncestorOf(edit) ? edit : nullptr;
}

void TQkMyUtilsVCL::Edit_InsertText(QLineEdit* AEdit, const QString& AText)
{
    if (!AEdit)
        return;
    // The position is read before setText, which clears the selection and moves the cursor.
    // Selected text is kept, not replaced: with "cd" selected in "abcdef", inserting "X" gives
    // "abXcdef" and the cursor at 3. Unlike the setters above, this does emit textChanged.
    const int pos = std::max(AEdit->hasSelectedText() ? AEdit->selectionStart() : AEdit->cursorPosition(), 0);
    QString text = AEdit->text();
    text.insert(pos, AText);
    AEdit->setText(text);
    AEdit->setCursorPosition(pos + static_cast<int>(AText.size()));
}

bool TQkMyUtilsVCL::InsertTextToCaret_OfActiveEdit(QWidget* AForm, const QString& AText)
{
    QLineEdit* edit = GetActiveEdit(AForm);
    Edit_InsertText(edit, AText);
    return edit != nullptr;
}

int32_t TQkMyUtilsVCL::Memo_GetCaretLineIndex(const QPlainTextEdit* AMemo)
{
    if (!AMemo)
        return -1;
    // Counts paragraphs from 0, so a wrapped line counts once. With a selection, the line where it
    // starts is returned, wherever the caret is.
    return AMemo->document()->findBlock(AMemo->textCursor().selectionStart()).blockNumber();
}

QString TQkMyUtilsVCL::Memo_GetSelectionText(const QPlainTextEdit* AMemo)
{
    if (!AMemo)
        return QString();
    QString text = AMemo->textCursor().selectedText();
    // Qt marks paragraph ends in selected text with U+2029. Each becomes two characters here, so
    // offsets into the result don't match document positions.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

QString TQkMyUtilsVCL::ListBox_GetText(const QListWidget* AListBox)
{
    const QListWidgetItem* item = AListBox ? AListBox->currentItem() : nullptr;
    return item ? item->text() : QString();
}

void TQkMyUtilsVCL::LockControl(QWidget* AControl, bool bLock)
{
    if (!AControl)
        return;
    // This is a flag, not a counter: after two locks a single unlock turns painting on again.
    AControl->setUpdatesEnabled(!bLock);
    if (!bLock)
        AControl->update();
}

// ---------------------------------------------------------------------------
// Menus

QAction* TQkMyUtilsVCL::AddMenuItem(QMenu* Dest, const QString& ACaption, const TMenuItemClickHandler& AOnClick,
                                    int32_t ATag)
{
    if (!Dest)
        return nullptr;
    QAction* item = Dest->addAction(ACaption);
    item->setData(ATag);
    // The action is also the connection's context, so the connection ends with it and the captured
    // pointer can't outlive it.
    if (AOnClick)
        QObject::connect(item, &QAction::triggered, item, [item, AOnClick] { AOnClick(item); });
    return item;
}

QAction* TQkMyUtilsVCL::AddMenuItem_Seperator(QMenu* Dest) { return Dest ? Dest->addSeparator() : nullptr; }

void TQkMyUtilsVCL::InsertMenuItemToStart(QMenu* Dest, const QString& ACaption)
{
    if (!Dest)
        return;
    // An empty menu gives null here, and Qt then appends instead of inserting. Both new entries go
    // directly before the old first one, which yields caption, separator, old entries.
    QAction* first = Dest->actions().value(0);
    auto* caption = new QAction(ACaption, Dest);
    caption->setData(0);
    Dest->insertAction(first, caption);
    Dest->insertSeparator(first);
}

int32_t TQkMyUtilsVCL::MenuItem_GetTag(const QAction* AItem) { return AItem ? AItem->data().toInt() : 0; }

void TQkMyUtilsVCL::AddMenu_MenuItemToMenu(QMenu* Dest, QAction* Src)
{
    if (!Dest || !Src)
        return;
    // An item with a filled submenu is replaced by that submenu's entries; otherwise the item
    // itself is added. The actions are shared, not copied, so a change to one shows in both menus
    // and its owner stays the same.
    if (!Src->menu() || Src->menu()->actions().isEmpty())
        Dest->addAction(Src);
    else
        Dest->addActions(Src->menu()->actions());
}

void TQkMyUtilsVCL::AddMenu_MenuToMenuItem(QMenu* Dest, const QMenu* Src)
{
    if (Dest && Src)
        Dest->addActions(Src->actions());
}

QMenu* TQkMyUtilsVCL::CreateMenuFromStringArray(const QStringList& CaptionStrings, const TMenuItemClickHandler& AOnClick)
{
    if (CaptionStrings.isEmpty())
        return nullptr;
    // The menu has no parent, so the caller must delete it.
    auto* menu = new QMenu();
    for (qsizetype i = 0; i < CaptionStrings.size(); ++i) {
        if (CaptionStrings[i] == QLatin1String("---"))
            AddMenuItem_Seperator(menu);
        else
            AddMenuItem(menu, CaptionStrings[i], AOnClick, static_cast<int32_t>(i));
    }
    return menu;
}

QMenu* TQkMyUtilsVCL::CreatePopupMenuFromMenuSubItems(QAction* Src)
{
    if (!Src)
        return nullptr;
    // The caller owns this menu too; deleting it leaves the shared actions alive in their source.
    auto* menu = new QMenu();
    AddMenu_MenuItemToMenu(menu, Src);
    return menu;
}

QAction* TQkMyUtilsVCL::CloneMenuItem(QAction* Src, QObject* AOwner)
{
    if (!Src)
        return nullptr;
    // The copy is a snapshot: later changes to the source's text, enabled or checked state don't
    // reach it.
    auto* item = new QAction(Src->icon(), Src->text(), AOwner);
    item->setShortcut(Src->shortcut());
    item->setCheckable(Src->isCheckable());
    item->setChecked(Src->isChecked());
    item->setEnabled(Src->isEnabled());
    item->setWhatsThis(Src->whatsThis());
    item->setObjectName(Src->objectName());
    item->setData(Src->data());
    // The source may be deleted before the copy; the guarded pointer then turns null and a click
    // does nothing.
    QPointer<QAction> source(Src);
    QObject::connect(item, &QAction::triggered, item, [source](bool bChecked) {
        // Emitting the signal runs the source's handlers with the copy's checked state, but
        // doesn't toggle the source's own check mark as trigger() would.
        if (source)
            emit source->triggered(bChecked);
    });
    return item;
}

void TQkMyUtilsVCL::PopupMenu_SpeedButton(QToolButton* AButton)
{
    // popup returns at once, so the choice arrives later through the action's handler.
    if (AButton && AButton->menu())
        AButton->menu()->popup(AButton->mapToGlobal(QPoint(0, AButton->height())));
}

void TQkMyUtilsVCL::PopupMenu_ButtonedEdit(TQkButtonedEdit* AEdit)
{
    if (AEdit && AEdit->GetDropDownMenu())
        AEdit->GetDropDownMenu()->popup(AEdit->mapToGlobal(QPoint(AEdit->width(), AEdit->height())));
}

void TQkMyUtilsVCL::ListBox_AddHorzScrollBar(QListWidget* AListBox)
{
    if (AListBox)
        AListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// ---------------------------------------------------------------------------
// Drawing on a painter

void TQkMyUtilsVCL::Canvas_DrawLine(QPainter& ACanvas, const QPoint& Pt1, const QPoint& Pt2, const QColor& AColor)
{
    ACanvas.save();
    ACanvas.setPen(QPen(AColor, 1, Qt::SolidLine));
    ACanvas.drawLine(Pt1, Pt2);
    ACanvas.restore();
}

void TQkMyUtilsVCL::Canvas_DrawDashLine(QPainter& ACanvas, const QPoint& Pt1, const QPoint& Pt2, const QColor& AColor)
{
    ACanvas.save();
    // Despite the method's name the pen is dotted, as in Canvas_DrawDashedRect.
    ACanvas.setPen(QPen(AColor, 1, Qt::DotLine));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawLine(Pt1, Pt2);
    ACanvas.restore();
}

void TQkMyUtilsVCL::Canvas_DrawRect(QPainter& ACanvas, const QRect& ARect, const QColor& AColor)
{
    DrawRectOutline(ACanvas, ARect, AColor, Qt::SolidLine);
}

void TQkMyUtilsVCL::Canvas_DrawDashedRect(QPainter& ACanvas, const QRect& ARect, const QColor& AColor)
{
    DrawRectOutline(ACanvas, ARect, AColor, Qt::DotLine);
}

void TQkMyUtilsVCL::Canvas_FillRect(QPainter& ACanvas, const QRect& ARect, const QColor& AColor)
{
    ACanvas.fillRect(ARect, AColor);
}

void TQkMyUtilsVCL::Canvas_Clear(QPainter& ACanvas, const QColor& AColor)
{
    if (ACanvas.hasClipping()) {
        // The clip bounds are in the painter's logical coordinates, so this also fits a moved or
        // scaled painter. The branch without a clip starts at the logical origin and covers the
        // device when no transform is set.
        ACanvas.fillRect(ACanvas.clipBoundingRect(), AColor);
    } else if (const QPaintDevice* device = ACanvas.device()) {
        ACanvas.fillRect(QRect(0, 0, device->width(), device->height()), AColor);
    }
}

void TQkMyUtilsVCL::Canvas_DrawPointIndicator(QPainter& ACanvas, const QPoint& APt, int32_t ASize)
{
    // Integer halving makes sizes 6 and 7 draw the same mark.
    const int32_t half = ASize / 2;
    ACanvas.save();
    // White combined by XOR inverts what lies below, so the mark shows on light and dark ground,
    // and drawing it again with the same point and size erases it.
    ACanvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    ACanvas.setPen(QPen(Qt::white, 1, Qt::DotLine));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(QRect(APt - QPoint(half, half), APt + QPoint(half, half)));
    ACanvas.restore();
}

// ---------------------------------------------------------------------------
// Other

void TQkMyUtilsVCL::ChangeCursorToHourGlass()
{
    // Qt keeps override cursors on a stack. Changing the top entry instead of pushing another
    // keeps repeated calls from piling up.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TQkMyUtilsVCL::ChangeCursorToDefault()
{
    // Empties the whole stack, including cursors that other code pushed, so one call ends however
    // many waits were started.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString TQkMyUtilsVCL::FileFilterOfExtName(const QString& ExtName)
{
    // The extension comes without its dot: "txt" gives "txt文件 (*.txt)".
    return Format(u"%s文件 (*.%s)", ExtName, ExtName);
}

QString TQkMyUtilsVCL::OpenFileDialogWithExtName(const QString& AInitDir, const QString& ExtName)
{
    QFileDialog dialog(nullptr, QStringLiteral("打开文档"), AInitDir, FileFilterOfExtName(ExtName));
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(ExtName);
    dialog.setSizeGripEnabled(true);
    // Cancelling returns an empty string, which callers must tell from a path.
    if (ModalRunner_Run(dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// grab renders the widget itself, not the screen, so windows lying over the form don't appear in
// the image.
QImage TQkMyUtilsVCL::CopyFormImage2(QWidget* AForm) { return AForm ? AForm->grab().toImage() : QImage(); }

bool TQkMyUtilsVCL::CopyFormImageToBmpFile(QWidget* AForm, const QString& ABmpFile)
{
    const QImage image = CopyFormImage2(AForm);
    // The format is fixed, so the file is written as BMP whatever its extension. False means no
    // form, an empty image or a failed write.
    return !image.isNull() && image.save(ABmpFile, "BMP");
}
