#pragma once
// Small operations on widgets that the windows and dialogs repeat: setting a
// control's value without firing its change signals, reading, writing and
// stepping numbers in edits and labels (always with "." as decimal point),
// building popup menus from string lists, simple drawing on a painter,
// capturing a window's picture and the open-file dialog for one document
// type. Class functions only; each does nothing (or answers its default)
// for a missing control.
//
// A labelled edit is a line edit with its caption label beside it (enabled
// and shown with it), a buttoned edit a line edit with a drop-down button
// and the same popup menu on a right click. A radio button is a checkable
// button like a check box. Menu items are actions: building a menu from
// another one adds the same actions (their state stays shared) rather than
// copies; CloneMenuItem makes a copy.

#include <QColor>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QAbstractSlider;
class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QImage;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

// The click handler of a menu item; it receives the item, whose tag tells it apart.
using TMenuItemClickHandler = std::function<void(QAction* Sender)>;

// A line edit with its caption label (a sibling of the edit, left of it);
// the label is enabled, disabled, shown and hidden with the edit.
class TQkLabeledEdit : public QLineEdit {
public:
    TQkLabeledEdit(const QString& ACaption, QWidget* AParent);
    QLabel* GetEditLabel() const { return FEditLabel; }
    // The edit at (x, y) of size (w, h), its label right-aligned just left of it.
    void SetBounds(int x, int y, int w, int h);
    void setVisible(bool bVisible) override;

protected:
    void changeEvent(QEvent* AEvent) override;

private:
    QLabel* FEditLabel;
};

// A line edit with a drop-down button at its right end; the button and a
// right click pop up the edit's menu at its lower right corner.
class TQkButtonedEdit : public QLineEdit {
public:
    explicit TQkButtonedEdit(QWidget* AParent);
    // The menu (borrowed) the button and the right click pop up.
    void SetDropDownMenu(QMenu* AMenu) { FDropDownMenu = AMenu; }
    QMenu* GetDropDownMenu() const { return FDropDownMenu; }

private:
    QMenu* FDropDownMenu = nullptr;
};

class TQkMyUtilsVCL {
public:
    TQkMyUtilsVCL() = delete;

    // ---- Setting a value without change signals ----
    static void LabeledEdit_SetText(TQkLabeledEdit* ALabeledEdit, const QString& AText);
    static void ButtonedEdit_SetText(TQkButtonedEdit* AEdit, const QString& AText);
    static void Memo_SetText(QPlainTextEdit* AMemo, const QString& AText);
    static void ComboBox_SetItemIndex(QComboBox* AComboBox, int32_t AIndex);
    // Selects the item of that text, or for an editable box sets its text.
    static void ComboBox_SetText(QComboBox* AComboBox, const QString& AText);
    // A check box or a radio button.
    static void CheckBox_SetChecked(QAbstractButton* AButton, bool bChecked);
    static void RadioButton_SetChecked(QRadioButton* AButton, bool bChecked);
    // Checks the group's button whose id is AIndex; -1 checks none.
    static void RadioGroup_SetItemIndex(QButtonGroup* AGroup, int32_t AIndex);
    static void PageControl_SetActiveIndex(QTabWidget* APageControl, int32_t AIndex);
    static void SpinEdit_SetValue(QSpinBox* ASpinEdit, int32_t AValue);
    static void Trackbar_SetPos(QAbstractSlider* ATrackbar, int32_t APos);
    // A category panel is a checkable group box, checked while expanded:
    // collapsing unchecks it and hides its contents.
    static void CategoryPanel_SetCollapsed(QGroupBox* APanel, bool bCollapsed);

    // ---- Numbers in edits and labels ----
    // The text as an integer; DefaultValue for a missing edit or a text that
    // is not wholly a number.
    static int32_t LabeledEdit_GetValue_Integer(const TQkLabeledEdit* ALabeledEdit, int32_t DefaultValue);
    static float LabeledEdit_GetValue_Single(const TQkLabeledEdit* ALabeledEdit, float DefaultValue);
    static float Label_GetValue_Single(const QLabel* ALabel, float DefaultValue);
    // Writes AValue with FracDigitCount decimals, without change signals.
    static void LabeledEdit_SetValue(TQkLabeledEdit* ALabeledEdit, float AValue, int32_t FracDigitCount);
    static void Label_SetValue(QLabel* ALabel, float AValue, int32_t FracDigitCount);
    static void Label_SetText(QLabel* ALabel, const QString& AText);
    // The value minus Delta (bDec) or plus Delta, clamped to MinValue..MaxValue
    // and written back; a text that is no number stays as it is.
    static void LabeledEdit_AdjustValue(TQkLabeledEdit* ALabeledEdit, float Delta, int32_t FracDigitCount, bool bDec, float MinValue,
                                 float MaxValue);
    // The value plus Delta, unclamped.
    static void Label_AdjustValue(QLabel* ALabel, float Delta, int32_t FracDigitCount);

    // ---- Edits, lists and memos ----
    // The window's focused widget when it is a line edit inside AForm; else nullptr.
    static QLineEdit* GetActiveEdit(QWidget* AForm);
    // Inserts AText at the caret (the selection's start when there is one,
    // nothing replaced) and puts the caret after it.
    static void Edit_InsertText(QLineEdit* AEdit, const QString& AText);
    // The same on the form's active edit; false when there is none.
    static bool InsertTextToCaret_OfActiveEdit(QWidget* AForm, const QString& AText);
    // The line of the selection's start; -1 for a missing memo.
    static int32_t Memo_GetCaretLineIndex(const QPlainTextEdit* AMemo);
    // The selected text with CR LF between its lines.
    static QString Memo_GetSelectionText(const QPlainTextEdit* AMemo);
    // The text of the current item; empty when none.
    static QString ListBox_GetText(const QListWidget* AListBox);
    // Stops (bLock) or allows the control's painting; unlocking repaints it
    // with all its children.
    static void LockControl(QWidget* AControl, bool bLock);

    // ---- Menus (the tag of an item is its data) ----
    static QAction* AddMenuItem(QMenu* Dest, const QString& ACaption, const TMenuItemClickHandler& AOnClick,
                                int32_t ATag);
    static QAction* AddMenuItem_Seperator(QMenu* Dest);
    // A caption item (tag 0, no handler) and a separator before everything else.
    static void InsertMenuItemToStart(QMenu* Dest, const QString& ACaption);
    // The tag of an item; 0 for a missing one.
    static int32_t MenuItem_GetTag(const QAction* AItem);
    // Src itself when it has no sub-items, else each of its sub-items (with
    // their own sub-items).
    static void AddMenu_MenuItemToMenu(QMenu* Dest, QAction* Src);
    // Each top-level item of Src under the item whose submenu is Dest.
    static void AddMenu_MenuToMenuItem(QMenu* Dest, const QMenu* Src);
    // A new popup menu, one item per string tagged with its index; "---"
    // gives a separator (its index still counts). nullptr for an empty list.
    // The caller owns the menu.
    static QMenu* CreateMenuFromStringArray(const QStringList& CaptionStrings, const TMenuItemClickHandler& AOnClick);
    // A new popup menu of the sub-items of Src, as AddMenu_MenuItemToMenu
    // adds them; nullptr for a missing Src.
    static QMenu* CreatePopupMenuFromMenuSubItems(QAction* Src);
    // A new item owned by AOwner with Src's caption, shortcut, check mark,
    // enabled state, help text, name and tag; clicking it runs Src's click
    // handlers. nullptr for a missing Src.
    static QAction* CloneMenuItem(QAction* Src, QObject* AOwner);
    // Pops up (without waiting) the button's menu just below it, or the
    // edit's drop-down menu at its lower right corner.
    static void PopupMenu_SpeedButton(QToolButton* AButton);
    static void PopupMenu_ButtonedEdit(TQkButtonedEdit* AEdit);
    // A horizontal scroll bar whenever an item is wider than the list.
    static void ListBox_AddHorzScrollBar(QListWidget* AListBox);

    // ---- Drawing on a painter (pixels) ----
    static void Canvas_DrawLine(QPainter& ACanvas, const QPoint& Pt1, const QPoint& Pt2, const QColor& AColor);
    static void Canvas_DrawDashLine(QPainter& ACanvas, const QPoint& Pt1, const QPoint& Pt2, const QColor& AColor);
    static void Canvas_DrawRect(QPainter& ACanvas, const QRect& ARect, const QColor& AColor);
    static void Canvas_DrawDashedRect(QPainter& ACanvas, const QRect& ARect, const QColor& AColor);
    static void Canvas_FillRect(QPainter& ACanvas, const QRect& ARect, const QColor& AColor);
    // Fills the painter's clip region (the whole device without one).
    static void Canvas_Clear(QPainter& ACanvas, const QColor& AColor);
    // A white dotted square of ASize around APt, drawn by XOR so that
    // drawing it twice takes it away again.
    static void Canvas_DrawPointIndicator(QPainter& ACanvas, const QPoint& APt, int32_t ASize);

    // ---- Other ----
    static void ChangeCursorToHourGlass();
    static void ChangeCursorToDefault();
    // "nvxabc文件 (*.nvxabc)" for ExtName "nvxabc".
    static QString FileFilterOfExtName(const QString& ExtName);
    // Asks for an existing file of type ExtName, starting in AInitDir; empty when cancelled.
    static QString OpenFileDialogWithExtName(const QString& AInitDir, const QString& ExtName);
    // The picture of the window as it is shown.
    static QImage CopyFormImage2(QWidget* AForm);
    // Saves that picture as a BMP file; true when saved.
    static bool CopyFormImageToBmpFile(QWidget* AForm, const QString& ABmpFile);
};
