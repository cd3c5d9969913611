#pragma once
// The horizontal-spacing dialog (TNvx4FormEditOptions_HorzSpacing,
// "设置水平定位(全局间距)"): the advance widths of notes (by a reference
// width and a power factor, or by a table of eight durations) and the least
// gaps between symbols. The numbers live in labels ("%.3f") and change only
// by up-downs, presets and the scale buttons; they are read back from the
// labels. Two sample lines preview the values drawn with them.

#include "Nvx4.HMI.Form.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;

// The two sample lines of the preview.
extern const char16_t* const HorzSpacingPreviewSamples[2];

class TNvx4FormEditOptions_HorzSpacing : public TNvx4HMIForm {
public:
    TNvx4FormEditOptions_HorzSpacing();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_HorzSpacing& AInfo);
    // Starts from the current document's groups and overwrites every field.
    void GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_HorzSpacing& AInfo) const;
    // The samples drawn with the dialog's groups put into the global
    // document options, which are restored on every path.
    void UpdatePreview();
    bool IsExpanded() const { return FbExpanded; }

protected:
    // The table must be valid, used or not.
    bool Check(bool bShowMessage) override;

private:
    void ShowValue(const TrecNvx4FormInfo_EditOptions_HorzSpacing_Value& AValue);
    TrecNvx4FormInfo_EditOptions_HorzSpacing_Value ReadValue() const;
    // Reads the dialog, lets AChange work on it and shows the result.
    void ChangeValue(const std::function<void(TrecNvx4FormInfo_EditOptions_HorzSpacing_Value&)>& AChange);
    void UpdateEnabled();
    void SetExpanded(bool bExpanded);
    // A label with an up-down that steps it by 0.05 within AMin .. AMax.
    QLabel* AddSteppedLabel(const QString& AName, const QString& ACaption, const QRect& AGeometry, float AMin,
                            float AMax, QWidget* AParent);

    QCheckBox* cbUseAWCoefTable;
    QGroupBox* gbParams;
    QGroupBox* gbTable;
    QGroupBox* gbRemark;
    QGroupBox* gbAW;
    QComboBox* cbbRefDuration;
    QLabel* lblRefAWCoef;
    QLabel* lblPowerFactor;
    std::array<QLabel*, TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::TableCount> lblAWCoefTable{};
    QLabel* lblGap_Note_Note;
    QLabel* lblGap_Note_Note_FullBeat;
    QLabel* lblGap_Note_Note_NonFullBeat_To4th;
    QLabel* lblGap_Note_Barline;
    QLabel* lblGap_Note_Other;
    QCheckBox* cbNoteBarlineGapIsFixed;
    QCheckBox* cbCompactGraceAndAccidentalGapX;
    QCheckBox* cbCompactAccompMarkerGapX;
    TQkRadioGroup* rdgFavorites;
    QPushButton* btnExpand;
    TQkPreviewImage* imgPreview1;
    TQkPreviewImage* imgPreview2;
    bool FbExpanded = true;
};

bool ShowFormEditOptions_HorzSpacing(TrecNvx4FormInfo_EditOptions_HorzSpacing& AInfo);
