#pragma once
// The play-mark builder ("添加播放记号", TFormGetComplexPlaySymbolABCText):
// one complex play mark "{cpo:...}" put together on eight pages (tempo
// change, transposition, volumes, programs with their octave and
// dual-voice effects, an expression ramp, drum rhythms, controllers, help)
// without knowing its codes. It only builds the text; the caller attaches
// it. Each page's "更新" shows what it builds, its "确定" builds and closes;
// Enter closes with the text last built.

#include "Nvx4.HMI.Form.h"

#include <array>

class QCheckBox;
class QPlainTextEdit;
class QTabWidget;
struct TrecComplexTempo;

// The tempo change that plays a free fermata: the last half beat of a note
// of AOldDuration beats at ATempo slowed so that it lasts ADeltaDuration
// beats longer, then the old tempo again.
TrecComplexTempo ComplexTempo_FromFermata(float ATempo, float AOldDuration, float ADeltaDuration);
// The keyword of a rhythm's display name ("节拍器3" "Metronome3", "加花2"
// "FillIn2"); empty for "无" and any other text.
QString ComplexPlay_RhythmKeyword(const QString& ADisplayName);

class TFormGetComplexPlaySymbolABCText : public TNvx4HMIForm {
public:
    TFormGetComplexPlaySymbolABCText();
    void SetHMIFromInfo(const TrecFormInfo_GetComplexPlaySymbolABCText& AInfo) { FInfo = AInfo; }
    void GetInfoFromHMI(TrecFormInfo_GetComplexPlaySymbolABCText& AInfo) const { AInfo = FInfo; }

    // The pages in tab order.
    enum TPage { cpTempo, cpTranspose, cpVolume, cpVoice, cpEffect, cpRhythm, cpOthers, cpHelp };
    // What an "更新" and "确定" pair builds: one per page, the rhythm page's
    // three groups and the other page's two groups each their own.
    enum TTarget {
        ctTempo, ctTranspose, ctVolume, ctVoice, ctEffect, ctRhythmInit, ctRhythmNew, ctRhythmFillIn, ctExpression,
        ctController
    };

protected:
    // Enter closes with the text last built.
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    // One page with its "ABC代码：" box (none on the help page).
    QWidget* AddPage(TPage APage, const QString& ACaption);
    // The "更新" and "确定" of a target at the height y of its page.
    void AddBuildButtons(QWidget* APage, TTarget ATarget, int y);
    TQkLabeledEdit* AddNumberEdit(QWidget* APage, const char* AName, const QString& ACaption, const QString& AText,
                                  int ARow, const QString& ANote);
    void BuildTempoPage(QWidget* APage);
    void BuildTransposePage(QWidget* APage);
    void BuildVolumePage(QWidget* APage);
    void BuildVoicePage(QWidget* APage);
    void BuildEffectPage(QWidget* APage);
    void BuildRhythmPage(QWidget* APage);
    void BuildOthersPage(QWidget* APage);
    void BuildHelpPage(QWidget* APage);
    // The page's text into FInfo and its box; false (with its message) when
    // the page refuses.
    bool Build(TTarget ATarget);
    bool BuildText(TTarget ATarget, QString& AText) const;
    QString TempoText() const;
    QString VolumeText() const;
    bool VoiceText(QString& AText) const;
    QString EffectText() const;
    QString RhythmText(TTarget ATarget) const;
    void SimulateFermata();
    void TestProgram(int ARow, bool bDown);

    TrecFormInfo_GetComplexPlaySymbolABCText FInfo;
    QTabWidget* PageControl;
    std::array<TQkLabeledEdit*, 8> FCodeBoxes{};
    TQkLabeledEdit* ledTempoDelayTime;
    TQkLabeledEdit* ledTempoStartBPM;
    TQkLabeledEdit* ledTempoContinueTime;
    TQkLabeledEdit* ledTempoEndBPM;
    TQkLabeledEdit* ledTempoOldBPM;
    QComboBox* cbbTransposePart;
    TQkLabeledEdit* ledTransposeValue;
    std::array<TQkLabeledEdit*, 7> FVolumes{};
    std::array<QCheckBox*, 6> FVoiceChecks{};
    std::array<QComboBox*, 6> FVoicePrograms{};
    QComboBox* cbbOctave;
    TQkLabeledEdit* ledEffectStartValue;
    TQkLabeledEdit* ledEffectEndValue;
    TQkLabeledEdit* ledEffectContinueTime;
    QComboBox* cbbMetronomeInit;
    QComboBox* cbbMetronomeNew;
    QComboBox* cbbMetronomeFillIn;
    QComboBox* cbbOtherExpressionPart;
    TQkLabeledEdit* ledOtherExpression;
    QComboBox* cbbOtherControllerPart;
    TQkLabeledEdit* ledOtherControllerID;
    TQkLabeledEdit* ledOtherControllerValue;
};

bool ShowFormGetComplexPlaySymbolABCText(TrecFormInfo_GetComplexPlaySymbolABCText& Info);
