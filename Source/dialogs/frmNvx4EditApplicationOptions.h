#pragma once
// The program options ("程序选项"): the program-wide settings on eight tabs
// (常规, 页面1, 页面2, 页面3, 多声部, 文件位置, 播放导出, 其他). The form
// works on a private copy of the whole options record; only OK puts the
// copy into the global record, which is then saved at once. Cancel leaves
// both the global record and "NvxOptions.cfg" untouched, whatever was
// pressed in between, except the colours the scheme dialog's "应用" has
// already applied.
//
// Rows with no counterpart on this platform ("启动时的输入法模式",
// "导出EMF时包含背景", the watermark and the operation-hint reset) are
// shown disabled with their stored value, which the file keeps.

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.HMI.Form.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

class QLabel;
class QTabWidget;

class TNvx4FormEditApplicationOptions : public TNvx4HMIForm {
public:
    explicit TNvx4FormEditApplicationOptions(int32_t AInitTabIndex);
    // The copy becomes AOptions and every control shows it.
    void SetHMIFromInfo(const TrecNvx4ApplicationOptions& AOptions);
    // The copy with every control read into it, folders and recording
    // options normalised.
    void GetInfoFromHMI(TrecNvx4ApplicationOptions& AOptions) const;

protected:
    // Enter is OK except in the part-name memo, where it starts a line.
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    // Notes the control a key goes to.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // A check box of a tab's column and the field it shows.
    struct TCheckRow {
        const char* Name;
        const char16_t* Caption;
        bool& (*Field)(TrecNvx4ApplicationOptions&);
    };
    struct TCheckBinding {
        QCheckBox* Box;
        bool& (*Field)(TrecNvx4ApplicationOptions&);
    };

    QWidget* AddTab(const QString& AName, const QString& ACaption);
    // A check box bound to a field of the options.
    QCheckBox* AddBoundCheckBox(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                                bool& (*AField)(TrecNvx4ApplicationOptions&), QWidget* AParent);
    // The check boxes of ARows in a column from the top of ATab.
    void AddCheckColumn(std::span<const TCheckRow> ARows, int AWidth, QWidget* ATab);
    // A caption left of a combo box.
    QComboBox* AddCaptionedComboBox(const QString& AName, const QString& ACaption, const QStringList& AItems,
                                    const QRect& AGeometry, QWidget* AParent);
    TQkColorBox* AddCaptionedColorBox(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                                      QWidget* AParent);
    QSpinBox* AddCaptionedSpinEdit(const QString& AName, const QString& ACaption, int AMin, int AMax,
                                   const QRect& AGeometry, QWidget* AParent);
    // An edit with a "…" button that runs AOnBrowse on the edit.
    TQkLabeledEdit* AddBrowseEdit(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                                  std::function<void(TQkLabeledEdit*)> AOnBrowse, QWidget* AParent);

    void CreateTabGeneral();
    void CreateTabColors();
    void CreateTabPageItems();
    void CreateTabBackground();
    void CreateTabParts();
    void CreateTabFolders();
    void CreateTabPlayAndExport();
    void CreateTabOthers();

    void ShowColors();
    void ShowPageItems();
    void ShowBackground();
    void ShowOthers();
    // Every control read into AOptions.
    void ReadControls(TrecNvx4ApplicationOptions& AOptions) const;
    // The copy takes the controls, AChange changes it, and every control shows the result.
    void ChangeCopy(const std::function<void(TrecNvx4ApplicationOptions&)>& AChange);
    void ShowScheme(int AScheme);
    void DrawBracePreview();
    void OpenSchemeDialog();
    void BrowsePicture(TQkLabeledEdit* AEdit);

    TrecNvx4ApplicationOptions tmpApplicationOptions;
    QTabWidget* PageControl;
    std::vector<TCheckBinding> FCheckBoxes;
    // 常规
    QComboBox* cbbViewScaleLevelWhenStartup;
    QComboBox* cbbImeModeWhenStartup;
    QComboBox* cbbRightDotPos;
    QComboBox* cbbOperationHint;
    // 页面1
    TQkColorBox* cbxBackGnd;
    TQkColorBox* cbxForeGnd;
    TQkColorBox* cbxSongName;
    TQkColorBox* cbxLyrics;
    QComboBox* cbbColorGroup;
    QCheckBox* cbBackGndIsGradientFill;
    // 页面2
    QCheckBox* cbHeadAndFoot;
    TQkLabeledEdit* ledHeadAndFootText;
    QGroupBox* gbWaterMark;
    QCheckBox* cbWaterMark;
    TQkLabeledEdit* ledWaterMarkText;
    TQkColorBox* cbxWaterMark;
    QSpinBox* speWaterMarkAlpha;
    QCheckBox* cbSignMarker;
    TQkLabeledEdit* ledSignMarkerImage;
    QComboBox* cbbSignMarkerDrawPos;
    TQkLabeledEdit* ledSignMarkerScale;
    // 页面3
    QCheckBox* cbEnableBkGndImage;
    TQkLabeledEdit* ledBkGndImageFile;
    QComboBox* cbbBkGndImageDrawPos;
    TQkLabeledEdit* ledAnyPosX;
    TQkLabeledEdit* ledAnyPosY;
    TQkLabeledEdit* ledAnyScaleX;
    TQkLabeledEdit* ledAnyScaleY;
    QCheckBox* cbUseTransparency;
    QSpinBox* speTransparency;
    QCheckBox* cbUseTransparentColor;
    TQkColorBox* cbxTransparentColor;
    // 多声部
    QPlainTextEdit* memPartNameList;
    TQkRadioGroup* rdgDefaultBraceStyle;
    TQkPreviewImage* imgBracePreview;
    // 文件位置
    std::array<TQkLabeledEdit*, 6> ledFolders{};
    // 其他
    QSpinBox* speScaleForKeyAndMeter;
    QSpinBox* speScaleForTempo;
    QLabel* lblGapForTitleBlock;
    QObject* FKeyTarget = nullptr;
};

// The part-name memo's text as stored: blank lines (no character above
// U+0020) left out, each other line ending in CR LF as the list is kept,
// at most 5,000 characters.
QString PartNameList_FromMemoText(const QString& AText);

// Opens the options on tab AInitTabIndex with a copy of the global record;
// on OK the copy replaces it and the file is saved (a failed save is told).
// true on OK.
bool ShowFormEditApplicationOptions(int32_t AInitTabIndex);
