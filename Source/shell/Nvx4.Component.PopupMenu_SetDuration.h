#pragma once
// The drawn pop-up menus of the main window. A TQkDrawnPopupMenu lays its
// items out in columns (an item may begin a new column, with a bar before
// it), lets its owner draw every item, and is chosen with the mouse or with
// the one key each item carries: Space, a digit or a letter, the key rule
// shared by every such menu. The duration menu TNvxPopmenu_SetDuration is
// built on it: one item per duration, each drawn as a small notation
// preview of the note with that duration.
//
// The previews are drawn by the dialogs area's preview routine, which the
// program installs at start-up (PopupMenu_SetABCTextPreviewDrawer); without
// one the items show their keys and names only. A menu shows without a
// modal loop: Popup returns at once and the choice arrives through the
// click callback after the menu closed. GUI thread only.

#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Pitches.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

// ---- Item keys ----

// The key of item ATag in a menu whose Space item is ASpaceTag: " " for the
// Space item, "1".."9" for tags 0..8, "A".."Z" for tags 9..34, none for
// negative and larger tags.
QString PopupMenu_SetDuration_GetShortcutKeyText(int32_t ATag, int32_t ASpaceTag);
// The key as printed on the item: the same, with "空" for the Space item.
QString PopupMenu_SetDuration_GetShortcutKeyCaption(int32_t ATag, int32_t ASpaceTag);

// ---- Notation previews ----

// Draws a score text in black at the preview scale with its left edge at
// APt.x() and vertically centred on APt.y().
using TNvx4ABCTextPreviewDrawer =
    std::function<void(QPainter& ACanvas, const QString& AABCText, const QPoint& APt)>;
// Installs the preview drawer and answers the one it replaces (empty: none).
TNvx4ABCTextPreviewDrawer PopupMenu_SetABCTextPreviewDrawer(TNvx4ABCTextPreviewDrawer ADrawer);
// Draws through the installed drawer; nothing without one.
void PopupMenu_DrawABCTextPreview(QPainter& ACanvas, const QString& AABCText, const QPoint& APt);

// ---- A menu of drawn items in columns ----

struct TrecQkDrawnMenuItem {
    int32_t Tag = 0;
    // The key that chooses the item (PopupMenu_SetDuration_GetShortcutKeyText);
    // empty: none.
    QString KeyText;
    // The item begins a new column.
    bool bBarBreak = false;
    QSize Size;
};

class TQkDrawnPopupMenu : public QWidget {
    Q_OBJECT

public:
    // Draws item ATag into ARect (menu coordinates), the painter clipped to
    // it; bSelected for the item under the mouse or the keyboard's choice.
    using TDrawItem = std::function<void(QPainter& ACanvas, const QRect& ARect, int32_t ATag, bool bSelected)>;
    // Runs the choice of item ATag.
    using TItemClick = std::function<void(int32_t ATag)>;

    // The bar between two columns, in pixels.
    static constexpr int BarWidth = 3;

    // A pop-up of AParent (it goes with its parent) holding AItems in order.
    TQkDrawnPopupMenu(QWidget* AParent, std::vector<TrecQkDrawnMenuItem> AItems, TDrawItem ADrawItem,
                      TItemClick AOnClick);

    int32_t GetItemCount() const { return static_cast<int32_t>(FItems.size()); }
    const TrecQkDrawnMenuItem& GetItem(int32_t AIndex) const { return FItems[AIndex]; }
    // Where item AIndex lies in the menu; empty outside the items.
    QRect GetItemRect(int32_t AIndex) const;
    int32_t GetColumnCount() const { return FColumnCount; }
    // The column of item AIndex (0 first); -1 outside the items.
    int32_t GetColumnOfItem(int32_t AIndex) const;
    // The item drawn selected; -1 none.
    int32_t GetSelected() const { return FSelected; }
    // The item whose key is AKeyText; -1 none.
    int32_t FindItemByKey(const QString& AKeyText) const;
    // Shows the menu with its top-left at AScreenPos (moved inside the
    // screen's work area when it would stick out) and returns at once.
    void Popup(const QPoint& AScreenPos);
    // The menu closes, then the click runs with the item's tag; nothing
    // outside the items.
    void ChooseItem(int32_t AIndex);

protected:
    // What the menu draws under its items, after its background.
    virtual void DrawBackground(QPainter& /*ACanvas*/) {}

    void paintEvent(QPaintEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    void LayoutItems();
    int32_t ItemAt(const QPoint& APos) const;
    void SetSelected(int32_t AIndex);
    // The keyboard's move: AStep items within the list, or with bColumn to
    // the same row of the neighbouring column.
    void MoveSelection(int32_t AStep, bool bColumn);

    std::vector<TrecQkDrawnMenuItem> FItems;
    std::vector<QRect> FRects;
    std::vector<int32_t> FColumns;
    int32_t FColumnCount = 0;
    int32_t FSelected = -1;
    TDrawItem FDrawItem;
    TItemClick FOnClick;
};

// ---- The duration menu ----

// Receives the duration chosen in the duration menu.
using TNvxPopupMenu_SetDuration_OnItemClick = std::function<void(TNvx4Duration ADuration)>;

class TNvxPopmenu_SetDuration : public TQkDrawnPopupMenu {
    Q_OBJECT

public:
    // One item per duration sd64th .. sd1thPlus4 (tag 0 .. 20).
    static constexpr int32_t ItemCount = 21;
    // The quarter note is chosen with Space.
    static constexpr int32_t SpaceTag = 10;

    // The menu of the note of APitches (the first one is drawn); a choice
    // calls Aproc_OnItemClick with its duration.
    TNvxPopmenu_SetDuration(QWidget* AOwner, const TNvx4PitchArray& APitches,
                            TNvxPopupMenu_SetDuration_OnItemClick Aproc_OnItemClick);

    // The duration of item ATag; sdNone outside 0 .. 20.
    static TNvx4Duration DurationOfTag(int32_t ATag);
    // The name printed on item ATag ("4分", "1分(全音符)"); empty outside.
    static QString DurationName(int32_t ATag);
    const TNvx4PitchArray& GetPitches() const { return FPitches; }
    // The preview of item ATag: the first pitch's score text and the
    // duration's suffix; empty without pitches or outside the items.
    QString GetItemABCText(int32_t ATag) const;

protected:
    // The note below the middle columns: what the keys are for.
    void DrawBackground(QPainter& ACanvas) override;

private:
    void DrawItem(QPainter& ACanvas, const QRect& ARect, int32_t ATag, bool bSelected) const;

    TNvx4PitchArray FPitches;
};

// What both drawn menus draw on every item: the two rule lines along its
// bottom and its key in brackets at its left edge, vertically centred.
void PopupMenu_DrawItemRulesAndKey(QPainter& ACanvas, const QRect& ARect, const QString& AKeyCaption);
// The item's background: the highlight colour when selected, else the base.
void PopupMenu_FillItem(QPainter& ACanvas, const QRect& ARect, bool bSelected);
