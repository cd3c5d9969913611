#pragma once
// The on-screen keyboard "虚拟键盘" of the operation panel: 72 buttons (F1 ..
// F12, the navigation keys, Enter, Backspace, digits, letters, punctuation
// and Tab) and one-shot Shift, Ctrl and Alt boxes. A button posts
// WM_USER+900 with its key index and the boxes' states (1 Shift, 2 Alt,
// 4 Ctrl) to the main window, which replays it as that key, and clears the
// boxes. The operation panel embeds it. GUI thread only.

#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QToolButton;

class TNvx5FormVirtualKB : public QWidget {
    Q_OBJECT

public:
    static constexpr int32_t KeyCount = 72;

    // AMessageTarget: the main window the key messages go to.
    TNvx5FormVirtualKB(QWidget* AParent, QObject* AMessageTarget);

    // The caption of key index ATag ("F1", "Ins", "A", ";" ...).
    static QString KeyCaption(int32_t ATag);
    QToolButton* GetButton(int32_t ATag) const { return FButtons.at(ATag); }
    QCheckBox* GetShiftBox() const { return cbShift; }
    QCheckBox* GetCtrlBox() const { return cbCtrl; }
    QCheckBox* GetAltBox() const { return cbAlt; }

private:
    void SpeedButtonClick(int32_t ATag);

    QObject* FMessageTarget;
    std::vector<QToolButton*> FButtons;
    QCheckBox* cbShift = nullptr;
    QCheckBox* cbCtrl = nullptr;
    QCheckBox* cbAlt = nullptr;
};
