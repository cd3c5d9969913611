/*
 * Chooses the make-buffer options for a MIDI export. FOptions is the working set that is handed
 * back, and a radio click changes it at once, not on OK. FBackupOptionsForPlaying keeps the set
 * the window was opened with, so going back to the playing choice drops whatever the other choices
 * changed.
 */
#include "frmSetupMakeBufferOptionsBeforeExportMidi.h"

#include "frmEditPlayOptions.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TFormSetupMakeBufferOptionsBeforeExportMidi::TFormSetupMakeBufferOptionsBeforeExportMidi()
    : TNvx4HMIForm(QStringLiteral("TFormSetupMakeBufferOptionsBeforeExportMidi"), QStringLiteral("设置导出midi参数"),
                   330, 170)
{
    QGroupBox* group = AddGroupBox(QStringLiteral("gbParams"), QStringLiteral("参数设置"), {10, 8, 310, 116});
    // The buttons share one parent, which makes Qt keep them mutually exclusive.
    const auto addRadio = [this, group](const char* AName, const QString& ACaption, int AY) {
        auto* radio = new QRadioButton(ACaption, group);
        radio->setObjectName(QString::fromLatin1(AName));
        radio->setGeometry(12, AY, 280, 22);
        // clicked, unlike toggled, does not fire for the setChecked call below, nor for the button
        // that loses its mark.
        connect(radio, &QRadioButton::clicked, this, [this] { RadioClick(); });
        return radio;
    };
    rbSameWithPlay = addRadio("rbSameWithPlay", QStringLiteral("侧重播放 （参数跟播放时一样）"), 22);
    rbForMakingScore = addRadio("rbForMakingScore", QStringLiteral("侧重出谱（忽略反复、倚音等）"), 50);
    rbCustom = addRadio("rbCustom", QStringLiteral("自定义"), 78);
    rbSameWithPlay->setChecked(true);
    btnDetail = AddButton(QStringLiteral("btnDetail"), QStringLiteral("详细设置…"), {100, 78, 100, 24},
                          [this] { EditDetails(); }, group);
    btnDetail->setEnabled(false);
    AddOKCancelRemove({150, 134, 80, 26}, {240, 134, 80, 26}, nullptr);
}

void TFormSetupMakeBufferOptionsBeforeExportMidi::SetHMIFromInfo(const TrecNvx5MakeBufferOptions& AOptions)
{
    FOptions = AOptions;
    FBackupOptionsForPlaying = AOptions;
}

void TFormSetupMakeBufferOptionsBeforeExportMidi::RadioClick()
{
    btnDetail->setEnabled(rbCustom->isChecked());
    // The custom choice has no branch: it keeps FOptions as the previous choice left it, so custom
    // editing starts from there.
    if (rbSameWithPlay->isChecked())
        FOptions = FBackupOptionsForPlaying;
    else if (rbForMakingScore->isChecked())
        FOptions.SetupSomeParamsForMakeScore();
}

void TFormSetupMakeBufferOptionsBeforeExportMidi::EditDetails()
{
    // Edited as a copy, so that FOptions takes the changes just when the play options window
    // reports success.
    TrecNvx5MakeBufferOptions options = FOptions;
    if (ShowFormEditPlayOptions(options))
        FOptions = options;
}

bool ShowFormSetupMakeBufferOptionsBeforeExportMidi(TrecNvx5MakeBufferOptions& AOptions)
{
    return HMI_ShowForm<TFormSetupMakeBufferOptionsBeforeExportMidi>(AOptions);
}
