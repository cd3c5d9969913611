#pragma once
// The six notation option dialogs: how arcs ("设置弧线"), chords
// ("设置和弦"), accompaniment passages ("设置伴奏"), gong-and-drum
// characters ("设置锣鼓经"), lyrics ("设置歌词") and special meters
// ("设置特殊拍子") are drawn. Each edits one group of the document options
// and shows a fixed sample drawn with the edited group; "恢复缺省" shows
// the group's built-in defaults. Numbers shown in labels are read back
// from their texts, so they keep only the decimals shown.
//
// The shared frame draws the preview with the whole global document
// options copied aside and restored on every path, so that a preview never
// changes the document.

#include "Nvx4.DialogProvider.DocRecords.h"
#include "Nvx4.HMI.Form.h"

#include <limits>

class QCheckBox;
class QLabel;

// The frame of the six dialogs: the preview, the default button, OK and
// Cancel, and labels stepped by up-downs.
class TNvx4FormEditNotationOptions : public TNvx4HMIForm {
public:
    // The samples drawn with the dialog's group put into the global
    // document options, which are restored on every path.
    void UpdatePreview();

protected:
    TNvx4FormEditNotationOptions(const QString& AFormClass, const QString& ACaption, int AWidth, int AHeight,
                                 const QRect& APreview);
    // Puts the dialog's group into AOptions.
    virtual void PutGroupInto(TrecNvx4DocOptions& AOptions) const = 0;
    // Draws the dialog's sample into AImage.
    virtual void DrawSample(QImage& AImage) const = 0;
    // Shows the group's built-in defaults.
    virtual void ShowDefaults() = 0;

    // A caption, a value label and its up-down that steps the label by
    // AStep, held within AMin .. AMax with a tolerance of 0.01 and shown
    // with ADecimals; the preview follows.
    QLabel* AddSteppedLabel(const QString& AName, const QString& ACaption, const QRect& AGeometry, float AStep,
                            int ADecimals, float AMin = -std::numeric_limits<float>::infinity(),
                            float AMax = std::numeric_limits<float>::infinity(), QWidget* AParent = nullptr);
    // The default button and OK and Cancel below it, from (AX, AY).
    void AddButtons(int AX, int AY);
    // The preview follows every click of the box.
    void PreviewOnClick(QAbstractButton* AButton);
    void PreviewOnChange(QComboBox* ABox);

    TQkPreviewImage* imgPreview;
};

// ---------------------------------------------------------------------------

class TNvx4FormEditOptions_Arc : public TNvx4FormEditNotationOptions {
public:
    TNvx4FormEditOptions_Arc();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_Arc& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_Arc& AInfo) const;

protected:
    void PutGroupInto(TrecNvx4DocOptions& AOptions) const override;
    void DrawSample(QImage& AImage) const override;
    void ShowDefaults() override;

private:
    void ShowValue(const TrecNvx4DocOptionsParam_Arc& AValue);
    TrecNvx4DocOptionsParam_Arc ReadValue() const;
    // The length threshold is enabled only for the cases that involve length.
    void UpdateThresholdEnabled();

    QComboBox* cbbDefaultShape;
    QComboBox* cbbCaseForConvertToFlat;
    QLabel* lblMaxLengthForConvertToFlat;
    QLabel* lblGapCoefY_Arc_Underlay;
    QLabel* lblGapCoefY_Arcs;
};

class TNvx4FormEditOptions_Chord : public TNvx4FormEditNotationOptions {
public:
    TNvx4FormEditOptions_Chord();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_Chord& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_Chord& AInfo) const;

protected:
    // Both spacing edits must hold numbers.
    bool Check(bool bShowMessage) override;
    void PutGroupInto(TrecNvx4DocOptions& AOptions) const override;
    void DrawSample(QImage& AImage) const override;
    void ShowDefaults() override;

private:
    void ShowValue(const TrecNvx4DocOptionsParam_Chord& AValue);
    TrecNvx4DocOptionsParam_Chord ReadValue() const;
    // An edit with an up-down that steps it by 0.05 when both edits hold numbers.
    TQkLabeledEdit* AddSpacingEdit(const QString& AName, const QRect& AGeometry, QWidget* AParent);

    TQkRadioGroup* rdgNoteStyle;
    TQkRadioGroup* rdgLineStyle;
    TQkRadioGroup* rdgDotStyle;
    TQkRadioGroup* rdgSpacingMode;
    TQkLabeledEdit* ledSpacingCoef_GapMode = nullptr;
    TQkLabeledEdit* ledSpacingCoef_NonGapMode = nullptr;
    QCheckBox* cbEnableSamePitch;
};

class TNvx4FormEditOptions_Accomp : public TNvx4FormEditNotationOptions {
public:
    TNvx4FormEditOptions_Accomp();
    void SetHMIFromInfo(const TrecNvx4DocOptionsParam_Accomp& AValue);
    void GetInfoFromHMI(TrecNvx4DocOptionsParam_Accomp& AValue) const;

protected:
    void PutGroupInto(TrecNvx4DocOptions& AOptions) const override;
    void DrawSample(QImage& AImage) const override;
    void ShowDefaults() override;

private:
    TrecNvx4DocOptionsParam_Accomp ReadValue() const;

    TQkRadioGroup* rdgNoteStyle;
    QCheckBox* cbAccompMarkerBreakUnderline;
};

class TNvx4FormEditOptions_DrumPitchChar : public TNvx4FormEditNotationOptions {
public:
    TNvx4FormEditOptions_DrumPitchChar();
    void SetHMIFromInfo(const TrecNvx4DocOptionsParam_DrumPitchChar& AValue);
    void GetInfoFromHMI(TrecNvx4DocOptionsParam_DrumPitchChar& AValue) const;

protected:
    void PutGroupInto(TrecNvx4DocOptions& AOptions) const override;
    void DrawSample(QImage& AImage) const override;
    void ShowDefaults() override;

private:
    TrecNvx4DocOptionsParam_DrumPitchChar ReadValue() const;

    QLabel* lblExternalOffsetX;
    QLabel* lblExternalOffsetY;
    QLabel* lblExternalScaleX;
    QLabel* lblCoreOffsetX;
    QLabel* lblCoreOffsetY;
    QLabel* lblCoreScale;
};

class TNvx4FormEditOptions_Lyric : public TNvx4FormEditNotationOptions {
public:
    TNvx4FormEditOptions_Lyric();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_Lyric& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_Lyric& AInfo) const;

protected:
    void PutGroupInto(TrecNvx4DocOptions& AOptions) const override;
    void DrawSample(QImage& AImage) const override;
    void ShowDefaults() override;

private:
    void ShowValue(const TrecNvx4DocOptionsParam_Lyric& AValue);
    TrecNvx4DocOptionsParam_Lyric ReadValue() const;

    QLabel* lblGapBetweenLyrics;
    QLabel* lblGapBetweenEnglishLyrics;
    QCheckBox* cbCompressBiaoDian;
    QComboBox* cbbCompressType;
};

class TNvx4FormEditOptions_SpecialMeter : public TNvx4FormEditNotationOptions {
public:
    TNvx4FormEditOptions_SpecialMeter();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_SpecialMeter& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_SpecialMeter& AInfo) const;

protected:
    void PutGroupInto(TrecNvx4DocOptions& AOptions) const override;
    void DrawSample(QImage& AImage) const override;
    void ShowDefaults() override;

private:
    QCheckBox* cbUCDVIs4thDotForMeter38;
};

// The show functions: the dialog filled from the record; true on OK with
// the record read back, the record untouched otherwise.
bool ShowFormEditOptions_Arc(TrecNvx4FormInfo_EditOptions_Arc& AInfo);
bool ShowFormEditOptions_Chord(TrecNvx4FormInfo_EditOptions_Chord& AInfo);
bool ShowFormEditOptions_Accomp(TrecNvx4DocOptionsParam_Accomp& AValue);
bool ShowFormEditOptions_DrumPitchChar(TrecNvx4DocOptionsParam_DrumPitchChar& AValue);
bool ShowFormEditOptions_Lyric(TrecNvx4FormInfo_EditOptions_Lyric& AInfo);
bool ShowFormEditOptions_SpecialMeter(TrecNvx4FormInfo_EditOptions_SpecialMeter& AInfo);
