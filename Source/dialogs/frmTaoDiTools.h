#pragma once
// The ocarina tool window "陶笛谱工具": the hole count and fingering to add
// charts with, and buttons that delete, enlarge, narrow, move, turn and
// mirror the ocarina charts of the selection (the whole document without
// one) and colour them. It edits nothing itself: each button posts
// WM_USER+400 (the button, and hole count + 256 x fingering), the colour
// box WM_USER+401 (0 for "Auto"), hiding WM_USER+499, to the main window.
// GUI thread only.

#include <QWidget>

#include <cstdint>

class QButtonGroup;
class TQkColorBox;
class QPushButton;
class TFormNvx4Main;

class TNvx4FormTaoDiTool : public QWidget {
    Q_OBJECT

public:
    explicit TNvx4FormTaoDiTool(TFormNvx4Main& AMainForm);

    // "btnAdd", "btnDelete", "btnEnlarge", "btnNarrow", "btnMoveUp",
    // "btnMoveDown", "btnRotate180", "btnMirror", "sbtnHelp"; nullptr else.
    QPushButton* GetButton(const QString& AName) const;
    QButtonGroup* GetStyleGroup() const { return rdgStyle; }
    QButtonGroup* GetFingerGroup() const { return rdgFinger; }
    TQkColorBox* GetColorBox() const { return ColorBox; }

protected:
    void hideEvent(QHideEvent* AEvent) override;

private:
    void btnClick(int32_t AAction);
    void ColorBoxChange(int AIndex);

    TFormNvx4Main& FMainForm;
    QButtonGroup* rdgStyle = nullptr;
    QButtonGroup* rdgFinger = nullptr;
    TQkColorBox* ColorBox = nullptr;
};
