/*
 * Builds a pad of note and command buttons and passes clicks and typed keys on to callbacks held
 * in the form's own copy of the info record. Tags identify the buttons throughout: for notes the
 * tag also yields row, degree, caption, hint and picture, while commands take theirs from a table.
 * Callbacks are queued on the application object with everything they need captured by value, so
 * they can run after the event, or even the form, is gone. The destructor queues the closing
 * report, and showing the window places it next to the edited branch.
 */
#include "frmNvx4WithinSymbolEdit_AttachBranch.h"

#include "Nvx4.HMI.Common.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// A call to the editing window made once the event that raised it is done,
// as a posted message would arrive.
void PostCall(std::function<void()> ACall)
{
    // An empty callback is dropped here. The application object is the receiver because a call
    // queued on the form would be discarded once the form is destroyed, and the closing report is
    // posted from its destructor.
    if (ACall)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(ACall), Qt::QueuedConnection);
}

constexpr int ButtonW = 44;
constexpr int ButtonH = 26;
constexpr int Margin = 6;
constexpr int Columns = 7;

// The captions of the three note rows: high, middle and low 1 to 7.
QString NoteCaption(int32_t ATag)
{
    // Valid for tags 0 to 20, since the quotient picks the mark: tag 15 gives degree 2 and row 2,
    // a 2 with the dot below.
    static const char16_t* const Marks[] = {u"\u0307", u"", u"\u0323"};
    return QString::number(ATag % 7 + 1) + QString::fromUtf16(Marks[ATag / 7]);
}

// The forwarded code of Tab: Tab itself would move the focus between buttons.
constexpr uint16_t TabForwardCode = 126;

const char16_t* const NoteLines[] = {
    u"(1) 键位安排跟程序主窗口的键位安排基本类似，但没有音值组合功能。",
    u"(2) 每个按钮对应的快捷键可以在鼠标悬浮提示当中看到。使用快捷可大幅提高效率。",
    u"(3) 按Ctrl再点击音符按钮，将会添加倚音。按Alt再点击音符按钮，将会添加和弦音。",
    u"(4) 暂无专门的删除弧线的功能。如果需要删除弧线，需要删除弧线两端对应的音符。",
    u"(5) 本窗口功能稍显简单。使用“转换选区为临时声部”功能最为全面。",
};

} // namespace

QString WithinSymbolEdit_AttachBranch_NoteHint(int32_t ATag)
{
    static const char16_t* const Octaves[] = {u"高音", u"中音", u"低音"};
    static const char* const Keys[] = {"QWERTYU", "ASDFGHJ", "ZXCVBNM"};
    const int32_t row = ATag / 7, degree = ATag % 7;
    QString key = QChar(QLatin1Char(Keys[row][degree]));
    // The middle row can also be typed as digits: tag 9 is row 1, degree index 2, so its key text
    // is "D或3".
    if (row == 1)
        key += QStringLiteral("或") + QString::number(degree + 1);
    return QStringLiteral("插入%1%2。快捷键为%3. 按Ctrl点击为倚音，按Alt点击为和弦音.")
        .arg(QString::fromUtf16(Octaves[row]))
        .arg(degree + 1)
        .arg(key);
}

const std::vector<TrecNvx4BranchToolButton>& WithinSymbolEdit_AttachBranch_Buttons()
{
    static const std::vector<TrecNvx4BranchToolButton> buttons = [] {
        std::vector<TrecNvx4BranchToolButton> b;
        // Notes carry null texts, so a user of this list has to branch on the tag before reading
        // Caption or Hint.
        for (int32_t tag = 0; tag <= 20; ++tag)
            b.push_back({tag, nullptr, nullptr});
        const TrecNvx4BranchToolButton commands[] = {
            {21, u"0", u"插入休止符0。快捷键为0或者K."},
            {22, u"X", u"插入节奏符X。快捷键为8."},
            {23, u"|", u"插入或切换小节线。快捷键为\\或者分号"},
            {24, u"(", u"插入左圆括号。快捷键为Shift+9"},
            {25, u")", u"插入右圆括号。快捷键为Shift+0"},
            {26, u"弧线", u"添加/扩展弧线. 快捷键为F4."},
            {27, u"光标左移", u"快捷键：Left"},
            {28, u"光标右移", u"快捷键：Right"},
            {33, u"增大间隔", u"快捷键：空格 (Alt+Right是微调)"},
            {34, u"减小间隔", u"快捷键：Shift+空格 (Alt+Left是微调)"},
            {35, u"删除", u"快捷键：Backspace"},
            {36, u"撤销", u"快捷键：Ctrl+Z"},
            {37, u"升8", u"快捷键：` (1的左侧)"},
            {38, u"降8", u"快捷键：Shift+` (1的左侧)"},
            {39, u"#b", u"切换升降记号. 快捷键：Shift+3"},
            {40, u"三连音", u"添加3连音弧线"},
            {41, u"解锁全部", u"解锁，恢复自动排版."},
            {42, u"切换压扁", u"切换是否“强制使用压扁风格”"},
            {43, u"上移", u"整体上移"},
            {44, u"下移", u"整体下移"},
            {45, u"左移", u"整体左移"},
            {46, u"右移", u"整体右移"},
            {47, u"升高音高", u"快捷键：Ctrl+Up(向上的方向键)"},
            {48, u"降低音高", u"快捷键：Ctrl+Down(向下的方向键)"},
            {49, u"设 置 时 值", u"快捷键：Tab"},
            {50, u"切换对齐", u"切换“自动对齐主声部”属性"},
            {51, u"_", u"切换减时线。快捷键为/或者Shift+减号"},
            {52, u".", u"切换附点. 快捷键为句点"},
            {53, u"-", u"切换增时线. 快捷键为减号或者L"},
            {54, u"切换小节", u"切换全部小节线的显隐"},
            {55, u"增宽", u"增大总宽度"},
            {56, u"变窄", u"减小总宽度"},
            {57, u"两端括号…", u"设置两端的括号"},
            {59, u"装饰音", u"切换音符的装饰音(技法符号). 快捷键：F7"},
            {60, u"显隐", u"切换光标音符的隐藏/显示。快捷键Ctrl+H"},
        };
        b.insert(b.end(), std::begin(commands), std::end(commands));
        return b;
    }();
    return buttons;
}

TNvx4FormWithinSymbolEdit_AttachBranch::TNvx4FormWithinSymbolEdit_AttachBranch(
    const TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo)
    : TNvx4HMIForm(QStringLiteral("TNvx4FormWithinSymbolEdit_AttachBranch"), QStringLiteral("在线编辑临时声部"),
                   Margin * 2 + Columns * (ButtonW * 2 + 2) - 2, ButtonH),
      FInfo(AInfo)
{
    // The height given to the base class is provisional, as the number of rows is known only after
    // the loop, where setFixedSize sets the final one. The width is 12 + 7 * 90 - 2 = 640.
    const int wide = ButtonW * 2;
    int i = 0;
    int y = Margin;
    for (const TrecNvx4BranchToolButton& button : WithinSymbolEdit_AttachBranch_Buttons()) {
        const bool bNote = button.Tag <= 20;
        // Notes are placed by tag, commands by their own counter i, so gaps in the command tags
        // leave no holes in the grid. The last note row is at y = 62, and the first command, with
        // i = 0, steps down to y = 90.
        const int column = bNote ? button.Tag % 7 : i % Columns;
        if (bNote)
            y = Margin + (button.Tag / 7) * (ButtonH + 2);
        else if (i % Columns == 0)
            y += ButtonH + 2;
        const QString caption = bNote ? NoteCaption(button.Tag) : QString::fromUtf16(button.Caption);
        const int32_t tag = button.Tag;
        QPushButton* widget =
            AddButton(QStringLiteral("btn%1").arg(tag), caption, QRect(Margin + column * (wide + 2), y, wide, ButtonH),
                      [this, tag] {
                          // The modifiers are read during the click, because by the time the
                          // queued call runs the user may have released Ctrl or Alt.
                          const TShiftState shift = ShiftStateFromQtModifiers(QGuiApplication::keyboardModifiers());
                          if (FInfo.OnButtonClick)
                              PostCall([call = FInfo.OnButtonClick, tag, shift] { call(tag, shift); });
                      });
        // Without focus on the buttons, keys such as space are not taken as a press of the last
        // clicked one.
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setToolTip(bNote ? WithinSymbolEdit_AttachBranch_NoteHint(tag) : QString::fromUtf16(button.Hint));
        FButtons.emplace_back(tag, widget);
        if (!bNote)
            ++i;
    }
    const int noteTop = y + ButtonH + Margin;
    AddNote(QStringLiteral("memNote"), HMI_LinesOf(NoteLines), QRect(Margin, noteTop, width() - 2 * Margin, 96));
    setFixedSize(width(), noteTop + 96 + Margin);
    DrawNoteButtonPictures();
}

void TNvx4FormWithinSymbolEdit_AttachBranch::DrawNoteButtonPictures()
{
    // The suffixes follow the row order high, middle, low, so tag 0 is drawn from the text "1g"
    // and tag 14 from "1d".
    static const char* const Octaves[] = {"g", "", "d"};
    for (const auto& [tag, button] : FButtons) {
        if (tag > 20)
            continue;
        QImage picture(button->size() - QSize(8, 4), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        TRect bounds;
        const QString note = QString::number(tag % 7 + 1) + QLatin1String(Octaves[tag / 7]);
        // If the note cannot be drawn, the button keeps the text caption it got in the
        // constructor.
        if (!HMI_DrawABCTextToCanvas_Center(note, QString(), false, false, bounds, HMIColor_Symbol,
                                            QPoint(picture.width() / 2, picture.height() / 2), painter, 1.0f, nssNormal))
            continue;
        // Painting has to end before the image is converted, as the painter still holds it.
        painter.end();
        button->setIcon(QIcon(QPixmap::fromImage(picture)));
        button->setIconSize(picture.size());
        button->setText(QString());
    }
}

void TNvx4FormWithinSymbolEdit_AttachBranch::showEvent(QShowEvent* AEvent)
{
    // The base class goes first so that any position it sets gives way to the one below.
    TNvx4HMIForm::showEvent(AEvent);
    PlaceBelow(FInfo.SymbolRect_Screen);
}

TNvx4FormWithinSymbolEdit_AttachBranch::~TNvx4FormWithinSymbolEdit_AttachBranch()
{
    // Running in the destructor covers each way of closing with one report, and being queued it
    // arrives after the form is destroyed.
    if (FInfo.OnClose)
        PostCall(FInfo.OnClose);
}

QPushButton* TNvx4FormWithinSymbolEdit_AttachBranch::ButtonOfTag(int32_t ATag) const
{
    for (const auto& [tag, button] : FButtons)
        if (tag == ATag)
            return button;
    return nullptr;
}

void TNvx4FormWithinSymbolEdit_AttachBranch::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Both keys are handled here and not forwarded, so the editing window never sees them as key
    // presses.
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
        // The window always closes with OK.
        Key = 0;
        btnOKClick();
        return;
    }
    const uint16_t code = Key == VK_TAB ? TabForwardCode : Key;
    if (FInfo.OnKeyDown)
        PostCall([call = FInfo.OnKeyDown, code, Shift] { call(code, Shift); });
    // Clearing the key marks it as used, even when no callback is set.
    Key = 0;
}

void TNvx4FormWithinSymbolEdit_AttachBranch::PlaceBelow(const TRect& ARect)
{
    // A rectangle without width gives nothing to place by, so the window stays where it is.
    if (ARect.Right <= ARect.Left)
        return;
    // Centred on the rectangle but kept at 0 or more: a branch from 100 to 300 under a 640 wide
    // window gives 200 - 320 = -120, so x becomes 0.
    QPoint at(std::max(0, (ARect.Left + ARect.Right) / 2 - width() / 2), std::max(0, ARect.Bottom + 50));
    const QScreen* screen = QGuiApplication::screenAt(QPoint(ARect.Left, ARect.Top));
    // screenAt returns null for a point that lies on no screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen && at.y() + height() > screen->geometry().height())
        at.setY(ARect.Top - height() - 50);
    move(at);
}

bool ShowFormWithinSymbolEdit_AttachBranch(TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo)
{
    // The form lives on the stack, so the closing report is queued as this function returns, after
    // the result has been worked out.
    TNvx4FormWithinSymbolEdit_AttachBranch form(AInfo);
    return form.ShowModal() == mrOk;
}
