/*
 * Builds a floating tool window whose buttons and menus act on the caret of the main form's
 * current editor. Its click handlers ask the main form for the editor at the moment of the click,
 * so a change of editor is followed, and without one nothing happens. Keys typed here are
 * translated to virtual keys and passed to that same editor. Hiding the window is reported back to
 * the main form by a posted message.
 */
#include "frmShouFengQinFloatTool.h"

#include "MyUtils.KeyCodes.h"
#include "Nvx4.ToolWindowMessages.h"
#include "Nvx4.DialogProvider.h"
#include "frmNvx4Main.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Read by position beside the captions of the duration menu, from "4拍" down to "1/4拍", so both
// lists need the same length and order: the third entry, sd4th, belongs to "1拍".
const TNvx4Duration MenuDurations[] = {sd1th, sd2th, sd4th, sd8th, sd16th};

QString HelpText()
{
    return QStringLiteral("这里的圆圈数字采用内部锣鼓经来实现. 可以像常规音符一样进行时值修改和音值组合.\r\n\r\n"
                          "右上角的和弦类型(大小七)采用扩展符号来实现. 可以像其他扩展符号一样调整位置和大小.");
}

} // namespace

// The main form is both the Qt parent and the stored reference, so it owns this window and
// outlives it.
TFormShouFengQinFloatTool::TFormShouFengQinFloatTool(TFormNvx4Main& AMainForm)
    : QWidget(&AMainForm, Qt::Tool | Qt::WindowStaysOnTopHint), FMainForm(AMainForm)
{
    setWindowTitle(QStringLiteral("手风琴谱工具"));
    auto* layout = new QVBoxLayout(this);
    auto* chords = new QGroupBox(QStringLiteral("左手和弦（圆圈数字）"), this);
    auto* grid = new QGridLayout(chords);
    for (int32_t digit = 1; digit <= 7; ++digit) {
        auto* button = new QToolButton(chords);
        button->setObjectName(QStringLiteral("sbtnChord%1").arg(digit));
        button->setText(QString::number(digit));
        // The digit is captured by value, but the check box is read through the member at click
        // time, which is why it may be created after this loop.
        connect(button, &QToolButton::clicked, this, [this, digit] {
            if (Editor* editor = FMainForm.GetEditor())
                editor->Operation_ShouFengQinChord_InsertDigit(digit, cbInsertChordToBassAbove->isChecked());
        });
        // Digits 1 to 7 fill columns 0 to 6 of the first row; the check box below spans the same
        // seven columns.
        grid->addWidget(button, 0, digit - 1);
    }
    cbInsertChordToBassAbove = new QCheckBox(QStringLiteral("叠加上方"), chords);
    grid->addWidget(cbInsertChordToBassAbove, 1, 0, 1, 7);

    FChordTypeMenu = new QMenu(this);
    for (const char16_t* type : {u"无", u"大", u"小", u"七", u"7"})
        FChordTypeMenu->addAction(QString::fromUtf16(type), this, [this, type] {
            // Only the first character of the caption is passed on, so "无" reaches the editor as
            // that character and not as an empty value.
            if (Editor* editor = FMainForm.GetEditor())
                editor->Operation_ChangeShouFengQinChordType_Caret(QChar(type[0]));
        });
    FDurationMenu = new QMenu(this);
    int32_t tag = 0;
    for (const char16_t* caption : {u"4拍", u"2拍", u"1拍", u"半拍", u"1/4拍"}) {
        const TNvx4Duration duration = MenuDurations[tag++];
        FDurationMenu->addAction(QString::fromUtf16(caption), this, [this, duration] {
            if (Editor* editor = FMainForm.GetEditor())
                editor->Operation_ChangeNote_SetDuration_Caret(duration);
        });
    }
    struct TMenuButton {
        const char* Name;
        const char16_t* Caption;
        QMenu* Menu;
    };
    // A null menu marks a plain button; its click is connected further down, by the name given
    // here.
    const TMenuButton buttons[] = {{"sbtnChordChangeType", u"修改和弦类型", FChordTypeMenu},
                                   {"sbtnChordChangeDuration", u"修改时值", FDurationMenu},
                                   {"sbtnChordAdjustSizeUp", u"调大", nullptr},
                                   {"sbtnChordAdjustSizeDown", u"调小", nullptr},
                                   {"sbtnHelp", u"帮 助", nullptr}};
    int32_t column = 0;
    for (const TMenuButton& b : buttons) {
        auto* button = new QToolButton(chords);
        button->setObjectName(QLatin1String(b.Name));
        button->setText(QString::fromUtf16(b.Caption));
        if (b.Menu) {
            // InstantPopup opens the menu on a simple press; Qt's default would need the button
            // held down.
            button->setMenu(b.Menu);
            button->setPopupMode(QToolButton::InstantPopup);
        }
        // Three buttons to a row, starting at row 2: the fourth has column 3 and lands in row 3,
        // column 0.
        grid->addWidget(button, 2 + column / 3, column % 3);
        ++column;
    }
    // These lookups must follow the loop that names the buttons, and the names must match it, or
    // GetButton returns null and nothing is connected.
    for (const bool bIncrease : {true, false})
        connect(GetButton(bIncrease ? QStringLiteral("sbtnChordAdjustSizeUp") : QStringLiteral("sbtnChordAdjustSizeDown")),
                &QToolButton::clicked, this, [this, bIncrease] {
                    if (Editor* editor = FMainForm.GetEditor())
                        editor->EditShouFengQinChord_AdjustInternalDrumCharSize(bIncrease);
                });
    connect(GetButton(QStringLiteral("sbtnHelp")), &QToolButton::clicked, this,
            [] { GetDialogProvider().ShowMessage(HelpText(), QString()); });
    layout->addWidget(chords);
}

QToolButton* TFormShouFengQinFloatTool::GetButton(const QString& AName) const
{
    // The search is recursive, which it needs to be: the buttons are children of the group box. An
    // unknown name gives null.
    return findChild<QToolButton*>(AName);
}

void TFormShouFengQinFloatTool::keyPressEvent(QKeyEvent* AEvent)
{
    uint16_t key = VirtualKeyFromKeyEvent(AEvent).Key;
    // Key 0 means the event has no virtual key, so the editor never sees it.
    if (Editor* editor = FMainForm.GetEditor(); editor && key != 0)
        editor->FormKeyDown(key, ShiftStateFromQtModifiers(AEvent->modifiers()));
    AEvent->accept();
}

void TFormShouFengQinFloatTool::keyReleaseEvent(QKeyEvent* AEvent)
{
    uint16_t key = VirtualKeyFromKeyEvent(AEvent).Key;
    // Releases take the same route as presses, so the editor can pair the two.
    if (Editor* editor = FMainForm.GetEditor(); editor && key != 0)
        editor->FormKeyUp(key, ShiftStateFromQtModifiers(AEvent->modifiers()));
    AEvent->accept();
}

void TFormShouFengQinFloatTool::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    // Closing the window hides it as well, so this one place reports both.
    PostMessage(&FMainForm, WM_SHOUFENGQIN_HIDE, 0, 0);
}
