#pragma once
// The float tool window "浮动工具": a small palette above the main window
// with a page per edit mode ("标准", "扩展", "页面", "排版"), each of
// collapsible category panels of buttons: notes, rests, barlines and
// durations, move buttons, the favourite drum pitches and favourite
// symbols of the editor's session, the extend symbols of the core music
// font (TNvx4PageControlCoreSymbol) and two pages of text-font characters.
// It owns no editing: every button posts a message to the main window
// (WM_USER+200 .. +213, +299) or feeds a key to its key handler, and the
// main window reads the position/size and fine/coarse choices back.
// Switching the page switches the edit mode. GUI thread only.

#include "Nvx4.Basic.Types.h"
#include "Nvx4.ExtendSymbols.h"

#include <QImage>
#include <QTabWidget>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QMenu;
class QToolButton;
class TFormNvx4Main;

// A row of buttons in a grid of fixed button size, ACount of them.
class TNvx4ButtonGrid : public QWidget {
    Q_OBJECT

public:
    TNvx4ButtonGrid(QWidget* AParent, int32_t ACount, const QSize& AButtonSize, int32_t AColumns,
                    std::function<void(int32_t AIndex)> AOnClick);
    int32_t GetCount() const { return static_cast<int32_t>(FButtons.size()); }
    QToolButton* GetButton(int32_t AIndex) const { return FButtons.at(AIndex); }
    QSize GetButtonSize() const { return FButtonSize; }

private:
    std::vector<QToolButton*> FButtons;
    QSize FButtonSize;
};

// One tab per extend-symbol group, 40 x 40 buttons with 32 x 32 images of
// the core font. A click calls AButtonClickedProc with the code point when
// one was given; otherwise WM_USER+210 goes to AMessageTarget with the
// group and (button index << 16) | code point.
class TNvx4PageControlCoreSymbol : public QTabWidget {
    Q_OBJECT

public:
    using TButtonClickedProc = std::function<void(QObject* ASender, char16_t AUnicode)>;
    TNvx4PageControlCoreSymbol(QWidget* AParent, TButtonClickedProc AButtonClickedProc, QObject* AMessageTarget);
    TNvx4ButtonGrid* GetGrid(int32_t AGroup) const { return FGrids.at(AGroup); }
    // The image of one glyph: black, centred one pixel left, on white; all
    // black when it could not be drawn.
    static QImage DrawCoreSymbolImage(char16_t AUnicode, float AScale);
    // The scale at which the character "6" is 0.4 of a 32-pixel image.
    static float GetImageScale(TNvx4FontUsage AFontUsage);

private:
    std::vector<TNvx4ButtonGrid*> FGrids;
};

class TNvx4FormFloatTool : public QWidget {
    Q_OBJECT

public:
    explicit TNvx4FormFloatTool(TFormNvx4Main& AMainForm);
    ~TNvx4FormFloatTool() override;

    QTabWidget* GetPageControlEditMode() const { return PageControlEditMode; }
    TNvx4PageControlCoreSymbol* GetPageControlCoreSymbols() const { return FPageControlExtendCoreSymbols; }
    TNvx4ButtonGrid* GetFavoriteKeyGrid() const { return FFavoriteKeyGrid; }
    TNvx4ButtonGrid* GetDrumPitchGrid() const { return FDrumPitchGrid; }
    TNvx4ButtonGrid* GetExternalGrid(int32_t APage) const { return FExternalGrids.at(APage); }
    // A button of the window by its name ("sbtn1", "sbtnMoveRight", ...); nullptr for another.
    QToolButton* GetButton(const QString& AName) const;
    QCheckBox* GetCheckBox(const QString& AName) const;
    // The item index of a choice ("rdgPositionOrSize_Extend" ...); 0 for another name.
    int32_t GetChoice(const QString& AName) const;
    void SetChoice(const QString& AName, int32_t AIndex);

    void UpdateStandardSymbolButtons_DrumPitch();
    void UpdateExtendSymbolButtons_FavoriteKeys();
    void UpdateExtendSymbolButtons_External();
    void SetSmallSizeButton_ForFavoriteDrumPitch(bool NewValue);
    void SetSmallSizeButton_ForFavoriteKeys(bool NewValue);
    void ToggleSmallSizeButton_ForFavoriteDrumPitch() { SetSmallSizeButton_ForFavoriteDrumPitch(!FbSmallDrumPitch); }
    void ToggleSmallSizeButton_ForFavoriteKeys() { SetSmallSizeButton_ForFavoriteKeys(!FbSmallKeys); }
    void ShowFavoriteDrumPitchPanel();
    void ShowFavoriteKeysPanel();
    // The hint of a favourite-symbol button: the symbol's name (or "(空)"),
    // CR LF, "序号: %d, 对应快捷键: %s".
    QString FavoriteKeyHint(int32_t AItemIndex) const;
    // The favourite palettes' "操作" menus.
    QMenu* GetFavoriteKeyMenu() const { return FFavoriteKeyMenu; }
    QMenu* GetDrumPitchMenu() const { return FDrumPitchMenu; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    class TCategory;
    QWidget* CreateStandardPage();
    QWidget* CreateExtendPage();
    QWidget* CreateMovePage(const QString& ACaption, uint32_t AMsg, const QString& ASuffix);
    // A favourite palette's panel: its buttons' place, "操作" and "帮助".
    TCategory* CreatePalettePanel(QWidget* AContent, const QString& ACaption, std::function<void(TCategory*)> AOnToggle,
                                  bool bKeys);
    QWidget* CreateArrows(const std::function<void(int32_t ADirection)>& AOnClick, const QString& APrefix);
    QWidget* CreateChoices(const QString& ASuffix);
    QToolButton* AddButton(QWidget* AParent, const QString& AName, const QString& ACaption, const QString& AHint);
    QMenu* CreatePaletteMenu(uint32_t AMsg, intptr_t AWParam, bool bKeys);
    void Post(uint32_t AMsg, intptr_t AWParam, intptr_t ALParam) const;
    void SendArrow(uint16_t AKey);
    void ExtendPanelExpanded(TCategory* AExpanded);

    TFormNvx4Main& FMainForm;
    QTabWidget* PageControlEditMode = nullptr;
    TNvx4PageControlCoreSymbol* FPageControlExtendCoreSymbols = nullptr;
    std::vector<TNvx4ButtonGrid*> FExternalGrids;
    TNvx4ButtonGrid* FFavoriteKeyGrid = nullptr;
    TNvx4ButtonGrid* FDrumPitchGrid = nullptr;
    QWidget* FFavoriteKeyHolder = nullptr;
    QWidget* FDrumPitchHolder = nullptr;
    QMenu* FFavoriteKeyMenu = nullptr;
    QMenu* FDrumPitchMenu = nullptr;
    std::map<QString, QToolButton*> FButtons;
    std::map<QString, QCheckBox*> FCheckBoxes;
    std::map<QString, QButtonGroup*> FChoices;
    std::vector<TCategory*> FStandardPanels;
    std::vector<TCategory*> FExtendPanels;
    bool FbSmallKeys = false;
    bool FbSmallDrumPitch = false;
};
