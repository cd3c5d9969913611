#pragma once
// The colour dialogs of the program settings. The named-colour picker
// ("选择颜色(双击选择)") shows the 140 colours of the palette as coloured
// sample texts on a chosen background; a double click picks one and closes
// the dialog with OK (there is no OK button). The multicolour scheme dialog
// ("多彩模式配色") edits the 14 element colours and the four refinement
// flags of the current colour group of the coloured display mode; "应用"
// puts its colours into the options at once.

#include "Nvx4.HMI.Form.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

// The picker's palette box: six columns of 130 x 40 cells from (10, 10).
class TQkColorPaletteBox : public QWidget {
public:
    TQkColorPaletteBox(QWidget* AParent, TrecNvx4FormInfo_SelectColor& AInfo);
    // The palette index at a point of the box, clamped to the palette.
    static int32_t IndexFromPoint(const QPoint& APt);
    // The top-left corner of item AIndex's cell.
    static QPoint CellOrigin(int32_t AIndex);
    // Runs when the mouse moves over item AIndex / an item is double-clicked.
    std::function<void(int32_t AIndex)> OnHover;
    std::function<void(int32_t AIndex)> OnPick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    TrecNvx4FormInfo_SelectColor& FInfo;
};

class TNvx4FormSelectColor : public TNvx4HMIForm {
public:
    TNvx4FormSelectColor();
    void SetHMIFromInfo(const TrecNvx4FormInfo_SelectColor& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_SelectColor& AInfo) const { AInfo = FInfo; }
    TQkColorPaletteBox* GetPaletteBox() const { return pbPalette; }

private:
    TrecNvx4FormInfo_SelectColor FInfo;
    TQkColorPaletteBox* pbPalette;
};

bool ShowFormSelectColor(TrecNvx4FormInfo_SelectColor& AInfo);

// ---------------------------------------------------------------------------

// The number of element rows of the scheme dialog.
constexpr int32_t HighlightedModeRowCount = 14;

class TNvx4FormSetColorForHighlightedMode : public TNvx4HMIForm {
public:
    TNvx4FormSetColorForHighlightedMode();
    void SetHMIFromInfo(const TrecNvx4FormInfo_SetColorForHighlightedMode& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_SetColorForHighlightedMode& AInfo) const { AInfo = FInfo; }
    bool IsLarge() const { return width() > 600; }

protected:
    // Enter in a hex edit parses it (the dialog stays open); F1 there takes
    // the screen pixel under the cursor where the platform allows it.
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    // Notes the control a key goes to, so that the hex row is known even
    // while the window is not the active one.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    struct TRow {
        QLabel* Label;
        QLineEdit* Hex;
        QPushButton* Pick;
        TQkColorBox* Combo;
        std::array<QSpinBox*, 3> HSL;
    };

    void CreateRow(int32_t ARow, QWidget* AParent);
    // Repaints the samples and shows every row and flag of the current group.
    void RefreshHMI();
    void SetRowColor(int32_t ARow, TGPColor AColor);
    // The row of the hex edit the key goes to; -1 when it goes elsewhere.
    int32_t FocusedHexRow() const;
    void SpinChanged(int32_t ARow, QSpinBox* ASpin);
    void PickNamedColor(int32_t ARow);
    void ToggleSize();

    TrecNvx4FormInfo_SetColorForHighlightedMode FInfo;
    std::array<TRow, HighlightedModeRowCount> FRows{};
    std::array<QCheckBox*, 4> cbXiFen{};
    QScrollArea* sbRows;
    QWidget* pbSamples;
    QWidget* pnlButtons;
    QPushButton* btnToggleSize;
    bool FbRefreshing = false;
    QObject* FKeyTarget = nullptr;
};

bool ShowFormSetColorForHighlightedMode(TrecNvx4FormInfo_SetColorForHighlightedMode& AInfo);
