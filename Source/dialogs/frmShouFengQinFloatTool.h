#pragma once
// The accordion tool window "手风琴谱工具": the left-hand chord digits 1 to
// 7 (circled digits of the core font entered as internal drum pitches, or
// stacked on the caret note with "叠加上方"), the chord-type mark and the
// duration of the caret note. It calls the editor's operations directly and
// hands the keys typed in it to the editor's key handler; hiding it posts
// WM_USER+498 to the main window. GUI thread only.

#include <QWidget>

class QCheckBox;
class QMenu;
class QToolButton;
class TFormNvx4Main;

class TFormShouFengQinFloatTool : public QWidget {
    Q_OBJECT

public:
    explicit TFormShouFengQinFloatTool(TFormNvx4Main& AMainForm);

    QToolButton* GetButton(const QString& AName) const;
    QCheckBox* GetInsertAboveBox() const { return cbInsertChordToBassAbove; }
    QMenu* GetChordTypeMenu() const { return FChordTypeMenu; }
    QMenu* GetDurationMenu() const { return FDurationMenu; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    TFormNvx4Main& FMainForm;
    QCheckBox* cbInsertChordToBassAbove = nullptr;
    QMenu* FChordTypeMenu = nullptr;
    QMenu* FDurationMenu = nullptr;
};
