#pragma once
// The advanced play and recording options ("播放录屏高级设置"): the sound
// engine (reverb, gain and latency of the software synthesizer, used from
// the next start), the play indicator (colour, transparency, width and
// shape), the recording settings and where FFmpeg lies. This program does
// not record the screen: the recording group shows its stored settings,
// disabled, and keeps them; the FFmpeg row can still be set and tested.

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.HMI.Form.h"

class TFormEditPlayAdvancedOptions : public TNvx4HMIForm {
public:
    TFormEditPlayAdvancedOptions();
    void SetHMIFromInfo(const TrecApplicationOptions_PlayAdvancedOptions& AOptions);
    // The record with the controls read into it, the recording options normalised.
    void GetInfoFromHMI(TrecApplicationOptions_PlayAdvancedOptions& AOptions) const;

private:
    void CreateEngineAndIndicator();
    void CreateRecording();
    void CreateFFmpeg();
    // "测试": the FFmpeg of the edit's folder, or the automatic search.
    void TestFFmpeg();
    void BrowseFFmpeg();
    void ShowDefaults();

    TrecApplicationOptions_PlayAdvancedOptions FOptions;
    QComboBox* cbbReverbType;
    QComboBox* cbbVolumeAdjustType;
    QComboBox* cbbLatencyType;
    TQkColorBox* cbxIndicatorColor;
    QSpinBox* speIndicatorAlpha;
    QComboBox* cbbIndicatorWidth;
    QComboBox* cbbIndicatorShape;
    QGroupBox* gbRecord;
    QCheckBox* cbWaterMark;
    TQkLabeledEdit* ledWaterMarkText;
    TQkColorBox* cbxWaterMarkColor;
    QSpinBox* speWaterMarkAlpha;
    QCheckBox* cbCover;
    TQkLabeledEdit* ledCoverTitle;
    TQkLabeledEdit* ledCoverIntro;
    TQkLabeledEdit* ledCoverAuthor;
    QCheckBox* cbUseSongTitleAsCoverTitle;
    QComboBox* cbbScreenArea;
    QCheckBox* cbEnabledCursor;
    QCheckBox* cbDrawFrameOfCaptureArea;
    QCheckBox* cbNormalizeWaveVolume;
    QCheckBox* cbEnableDynamicLogo;
    QSpinBox* speFPS;
    QComboBox* cbbVideoCodec;
    QSpinBox* speQuality;
    TQkLabeledEdit* ledFFmpegPath;
};

bool ShowFormEditPlayAdvancedOptions(TrecApplicationOptions_PlayAdvancedOptions& AOptions);
