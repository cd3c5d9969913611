// The drawn pop-up menus: item keys, columns, mouse and keys, and the
// duration menu's items.

#include "Nvx4.Component.PopupMenu_SetDuration.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

// Empty until PopupMenu_SetABCTextPreviewDrawer installs a drawer; items are then drawn without a
// preview.
TNvx4ABCTextPreviewDrawer& PreviewDrawer()
{
    static TNvx4ABCTextPreviewDrawer drawer;
    return drawer;
}

struct TrecDurationItem {
    TNvx4Duration Duration;
    const char16_t* Name;
};

// The index in this table is the item's tag. Reordering or inserting a row shifts the shortcut
// keys, the column breaks and the start of the wide items, so all of these must change together.
const TrecDurationItem DurationItems[TNvxPopmenu_SetDuration::ItemCount] = {
    {sd64th, u"64分"},          {sd32th, u"32分"},          {sd32thDot, u"32分附点"},
    {sd16th, u"16分"},          {sd16thDot, u"16分附点"},   {sd16thDotDot, u"16分双附点"},
    {sd8th, u"8分"},            {sd8thDot, u"8分附点"},     {sd8thDotDot, u"8分双附点"},
    {sd8thDotDotDot, u"8分三附点"}, {sd4th, u"4分"},        {sd4thDot, u"4分附点"},
    {sd4thDotDot, u"4分双附点"}, {sd4thDotDotDot, u"4分三附点"}, {sd2th, u"2分"},
    {sd2thDot, u"2分附点"},     {sd1th, u"1分(全音符)"},    {sd1thPlus1, u"4条増时线"},
    {sd1thPlus2, u"5条増时线"}, {sd1thPlus3, u"6条増时线"}, {sd1thPlus4, u"7条増时线"},
};

// Items from this tag on are wider (their names are longer).
constexpr int32_t DurationWideFromTag = 14;
constexpr int DurationItemHeight = 50;
constexpr int DurationItemWidth = 150;
constexpr int DurationWideItemWidth = 210;

// Gives four columns: tags 0-5, 6-9, 10-13 and 14 to the end. The last one begins where the wide
// items do.
bool DurationBeginsColumn(int32_t ATag) { return ATag == 6 || ATag == 10 || ATag == 14; }

} // namespace

// ---------------------------------------------------------------------------
// Item keys

QString PopupMenu_SetDuration_GetShortcutKeyText(int32_t ATag, int32_t ASpaceTag)
{
    // Tags 0-8 give "1" to "9"; tags 9-34 give "A" to "Z", since 9 + 56 = 65 is the code of "A"
    // and 34 + 56 = 90 that of "Z". Higher tags have no key. The space item loses its regular key,
    // which no other item takes over.
    if (ATag < 0)
        return {};
    if (ATag == ASpaceTag)
        return QStringLiteral(" ");
    if (ATag <= 8)
        return QString(QChar(u'1' + ATag));
    if (ATag <= 34)
        return QString(QChar(ATag + 56));
    return {};
}

QString PopupMenu_SetDuration_GetShortcutKeyCaption(int32_t ATag, int32_t ASpaceTag)
{
    // The test for a negative tag matters when ASpaceTag is negative too: both would be equal, and
    // an invalid tag would get a caption.
    if (ATag >= 0 && ATag == ASpaceTag)
        return QStringLiteral("空");
    return PopupMenu_SetDuration_GetShortcutKeyText(ATag, ASpaceTag);
}

// ---------------------------------------------------------------------------
// Notation previews

TNvx4ABCTextPreviewDrawer PopupMenu_SetABCTextPreviewDrawer(TNvx4ABCTextPreviewDrawer ADrawer)
{
    std::swap(PreviewDrawer(), ADrawer);
    return ADrawer;
}

void PopupMenu_DrawABCTextPreview(QPainter& ACanvas, const QString& AABCText, const QPoint& APt)
{
    if (PreviewDrawer() && !AABCText.isEmpty())
        PreviewDrawer()(ACanvas, AABCText, APt);
}

void PopupMenu_FillItem(QPainter& ACanvas, const QRect& ARect, bool bSelected)
{
    const QPalette palette = QApplication::palette();
    ACanvas.fillRect(ARect, bSelected ? palette.color(QPalette::Highlight).lighter(170) : palette.color(QPalette::Base));
}

void PopupMenu_DrawItemRulesAndKey(QPainter& ACanvas, const QRect& ARect, const QString& AKeyCaption)
{
    // QRect's bottom is its last row: the rules lie on the item's last two rows.
    const int bottom = ARect.bottom() + 1;
    ACanvas.setPen(QColor(224, 224, 224));
    // For an item with rows 0-49, bottom is 50 and the rules lie on rows 48 and 49. They start at
    // x 0 in whichever column; the clip set by paintEvent trims them to the item.
    ACanvas.drawLine(0, bottom - 2, ARect.right(), bottom - 2);
    ACanvas.setPen(Qt::white);
    ACanvas.drawLine(0, bottom - 1, ARect.right(), bottom - 1);
    // The pen stays black on return, and DrawItem relies on that for the duration's name.
    ACanvas.setPen(Qt::black);
    const QString text = QStringLiteral("(%1)").arg(AKeyCaption);
    const QFontMetrics metrics = ACanvas.fontMetrics();
    // drawText takes a baseline, not a top edge: half the font height up from the centre gives the
    // top of the line, and the ascent leads down to the baseline.
    ACanvas.drawText(ARect.left(), ARect.center().y() - metrics.height() / 2 + metrics.ascent(), text);
}

// ---------------------------------------------------------------------------
// A menu of drawn items in columns

TQkDrawnPopupMenu::TQkDrawnPopupMenu(QWidget* AParent, std::vector<TrecQkDrawnMenuItem> AItems, TDrawItem ADrawItem,
                                     TItemClick AOnClick)
    : QWidget(AParent, Qt::Popup), FItems(std::move(AItems)), FDrawItem(std::move(ADrawItem)),
      FOnClick(std::move(AOnClick))
{
    // Without tracking, Qt sends move events just while a button is held, and hovering would not
    // move the selection.
    setMouseTracking(true);
    // close() hides the menu without deleting it, so it can be popped up again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    LayoutItems();
}

// Stacks the items downwards and starts a new column at a bar break. In the duration menu tag 6
// lands at x = 150 + BarWidth, y = 0, and the height is 350, from the seven items of the last
// column.
void TQkDrawnPopupMenu::LayoutItems()
{
    FRects.assign(FItems.size(), QRect());
    FColumns.assign(FItems.size(), 0);
    int x = 0, y = 0, columnWidth = 0, height = 0;
    int32_t column = 0;
    for (size_t i = 0; i < FItems.size(); ++i) {
        // A break on the first item is ignored; it would leave an empty column in front.
        if (i > 0 && FItems[i].bBarBreak) {
            x += columnWidth + BarWidth;
            y = 0;
            columnWidth = 0;
            ++column;
        }
        FRects[i] = QRect(QPoint(x, y), FItems[i].Size);
        FColumns[i] = column;
        y += FItems[i].Size.height();
        columnWidth = std::max(columnWidth, FItems[i].Size.width());
        height = std::max(height, y);
    }
    FColumnCount = FItems.empty() ? 0 : column + 1;
    // An empty menu still gets a size of 1 by 1.
    resize(std::max(1, x + columnWidth), std::max(1, height));
}

QRect TQkDrawnPopupMenu::GetItemRect(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < GetItemCount() ? FRects[AIndex] : QRect();
}

int32_t TQkDrawnPopupMenu::GetColumnOfItem(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < GetItemCount() ? FColumns[AIndex] : -1;
}

int32_t TQkDrawnPopupMenu::FindItemByKey(const QString& AKeyText) const
{
    // Items beyond the last shortcut have an empty KeyText, and a key press without text would
    // otherwise choose the first of them.
    if (AKeyText.isEmpty())
        return -1;
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (FItems[i].KeyText.compare(AKeyText, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TQkDrawnPopupMenu::Popup(const QPoint& AScreenPos)
{
    QPoint pos = AScreenPos;
    if (const QScreen* screen = QGuiApplication::screenAt(AScreenPos) ? QGuiApplication::screenAt(AScreenPos)
                                                                        : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // With a left edge of 0, a width of 700 and a right() of 1919, a wished x of 1500 becomes
        // 1220. The max comes last, so a menu larger than the screen keeps its top left corner
        // visible.
        pos.setX(std::max(area.left(), std::min(pos.x(), area.right() + 1 - width())));
        pos.setY(std::max(area.top(), std::min(pos.y(), area.bottom() + 1 - height())));
    }
    move(pos);
    show();
    setFocus(Qt::PopupFocusReason);
}

// Mouse, Enter and shortcut keys all end here. An index of -1, meaning nothing was hit, is ignored
// and leaves the menu open.
void TQkDrawnPopupMenu::ChooseItem(int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= GetItemCount())
        return;
    const int32_t tag = FItems[AIndex].Tag;
    // The choice may rebuild the owner's menus: nothing of this one is used after it.
    const TItemClick onClick = FOnClick;
    close();
    if (onClick)
        onClick(tag);
}

void TQkDrawnPopupMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QApplication::palette().color(QPalette::Base));
    // Drawn before the items, so it shows just where no item paints over it.
    DrawBackground(painter);
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        // Save and restore keep the clip and whatever pen or font the callback sets from reaching
        // the next item. The bar lies outside the item's rectangle, so it is painted after the
        // restore.
        painter.save();
        painter.setClipRect(FRects[i]);
        if (FDrawItem)
            FDrawItem(painter, FRects[i], FItems[i].Tag, i == FSelected);
        painter.restore();
        if (i > 0 && FColumns[i] != FColumns[i - 1])
            painter.fillRect(FRects[i].left() - BarWidth, 0, BarWidth, height(),
                             QApplication::palette().color(QPalette::Mid));
    }
}

int32_t TQkDrawnPopupMenu::ItemAt(const QPoint& APos) const
{
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (FRects[i].contains(APos))
            return i;
    return -1;
}

void TQkDrawnPopupMenu::SetSelected(int32_t AIndex)
{
    if (AIndex == FSelected)
        return;
    FSelected = AIndex;
    update();
}

// Moves by list order or, with bColumn, sideways. With nothing selected, an arrow key in whatever
// direction selects item 0.
void TQkDrawnPopupMenu::MoveSelection(int32_t AStep, bool bColumn)
{
    if (FItems.empty())
        return;
    if (FSelected < 0) {
        SetSelected(0);
        return;
    }
    if (!bColumn) {
        // List order runs across columns: Down from tag 5, the foot of the first duration column,
        // goes to tag 6 at the top of the second.
        SetSelected(std::clamp(FSelected + AStep, 0, GetItemCount() - 1));
        return;
    }
    // The item of the neighbouring column nearest in height.
    const int32_t column = FColumns[FSelected] + AStep;
    // Right from tag 5 (centre at 274) picks tag 9 (centre at 174), the lowest of the shorter
    // second column. On a tie the upper item wins, and beyond the outer columns nothing matches,
    // so the selection stays.
    const int y = FRects[FSelected].center().y();
    int32_t best = -1;
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (FColumns[i] == column &&
            (best < 0 || std::abs(FRects[i].center().y() - y) < std::abs(FRects[best].center().y() - y)))
            best = i;
    if (best >= 0)
        SetSelected(best);
}

void TQkDrawnPopupMenu::mouseMoveEvent(QMouseEvent* AEvent) { SetSelected(ItemAt(AEvent->position().toPoint())); }

void TQkDrawnPopupMenu::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    // A popup also receives mouse events from outside its area; a release there dismisses it
    // without a choice.
    if (!rect().contains(AEvent->position().toPoint())) {
        close();
        return;
    }
    // A release on a bar or on the empty space below a column gives -1 and keeps the menu open.
    ChooseItem(ItemAt(AEvent->position().toPoint()));
}

void TQkDrawnPopupMenu::keyPressEvent(QKeyEvent* AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Up: MoveSelection(-1, false); return;
    case Qt::Key_Down: MoveSelection(1, false); return;
    case Qt::Key_Left: MoveSelection(-1, true); return;
    case Qt::Key_Right: MoveSelection(1, true); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: ChooseItem(FSelected); return;
    default: break;
    }
    QString key = AEvent->key() == Qt::Key_Space ? QStringLiteral(" ") : AEvent->text();
    // If the event carries no text, the key code serves instead: Key_0 to Key_Z equal their
    // character codes, so Key_H gives "H", which is tag 16 (72 - 56), the whole note.
    if (key.isEmpty() && AEvent->key() >= Qt::Key_0 && AEvent->key() <= Qt::Key_Z)
        key = QString(QChar(AEvent->key()));
    ChooseItem(FindItemByKey(key));
}

void TQkDrawnPopupMenu::leaveEvent(QEvent*) { SetSelected(-1); }

// ---------------------------------------------------------------------------
// The duration menu

namespace {

std::vector<TrecQkDrawnMenuItem> DurationMenuItems()
{
    std::vector<TrecQkDrawnMenuItem> items;
    for (int32_t tag = 0; tag < TNvxPopmenu_SetDuration::ItemCount; ++tag)
        items.push_back({tag, PopupMenu_SetDuration_GetShortcutKeyText(tag, TNvxPopmenu_SetDuration::SpaceTag),
                         DurationBeginsColumn(tag),
                         QSize(tag < DurationWideFromTag ? DurationItemWidth : DurationWideItemWidth,
                               DurationItemHeight)});
    return items;
}

} // namespace

// The drawing lambda captures this before FPitches exists. That works because the base constructor
// stores the callback without calling it; drawing comes with the first paint. Nothing in the base
// constructor may call it earlier.
TNvxPopmenu_SetDuration::TNvxPopmenu_SetDuration(QWidget* AOwner, const TNvx4PitchArray& APitches,
                                                 TNvxPopupMenu_SetDuration_OnItemClick Aproc_OnItemClick)
    : TQkDrawnPopupMenu(
          AOwner, DurationMenuItems(),
          [this](QPainter& ACanvas, const QRect& ARect, int32_t ATag, bool bSelected) {
              DrawItem(ACanvas, ARect, ATag, bSelected);
          },
          [proc = std::move(Aproc_OnItemClick)](int32_t ATag) {
              // This lambda holds proc and not this, so the copy ChooseItem makes stays usable
              // even if the call destroys the menu.
              if (proc && DurationOfTag(ATag) != sdNone)
                  proc(DurationOfTag(ATag));
          }),
      FPitches(APitches)
{
    setObjectName(QStringLiteral("FPopupMenuForSetDuration"));
}

TNvx4Duration TNvxPopmenu_SetDuration::DurationOfTag(int32_t ATag)
{
    // The range check protects the table access, and sdNone tells callers that the tag has no
    // duration.
    return ATag >= 0 && ATag < ItemCount ? DurationItems[ATag].Duration : sdNone;
}

QString TNvxPopmenu_SetDuration::DurationName(int32_t ATag)
{
    return ATag >= 0 && ATag < ItemCount ? QString::fromUtf16(DurationItems[ATag].Name) : QString();
}

QString TNvxPopmenu_SetDuration::GetItemABCText(int32_t ATag) const
{
    // The preview shows the first pitch alone, combined with the item's duration. Without pitches
    // the text is empty and PopupMenu_DrawABCTextPreview skips it.
    if (FPitches.empty() || DurationOfTag(ATag) == sdNone)
        return {};
    return FPitches.front().ToABCText() + Duration_ToABCText(DurationOfTag(ATag));
}

void TNvxPopmenu_SetDuration::DrawItem(QPainter& ACanvas, const QRect& ARect, int32_t ATag, bool bSelected) const
{
    // The fill must come first, since it covers the whole item.
    PopupMenu_FillItem(ACanvas, ARect, bSelected);
    PopupMenu_DrawABCTextPreview(ACanvas, GetItemABCText(ATag), QPoint(ARect.left() + 35, ARect.center().y()));
    PopupMenu_DrawItemRulesAndKey(ACanvas, ARect, PopupMenu_SetDuration_GetShortcutKeyCaption(ATag, SpaceTag));
    const QFontMetrics metrics = ACanvas.fontMetrics();
    // Names of the wide items start further right, at 140 instead of 80, which leaves more room
    // for the preview.
    ACanvas.drawText(ARect.left() + (ATag < DurationWideFromTag ? 80 : 140),
                     ARect.center().y() - metrics.height() / 2 + metrics.ascent(), DurationName(ATag));
}

void TNvxPopmenu_SetDuration::DrawBackground(QPainter& ACanvas)
{
    QFont font = ACanvas.font();
    font.setPixelSize(20);
    ACanvas.save();
    ACanvas.setFont(font);
    ACanvas.setPen(Qt::gray);
    // The hint sits under the two middle columns, whose four items end at y = 200; the outer
    // columns reach down to 300 and 350. Longer middle columns would paint over it.
    ACanvas.drawText(QRect(QPoint(200, 220), QPoint(450, 450)), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("括号内是快捷键。比如：\n空格键对应4分音符\n7键对应8分音符，\n"
                                    "H键对应全音符(3条增时线).\n……"));
    ACanvas.restore();
}
