/*
 * Edits four flags for the brackets at the two ends of a temporary voice. The record is copied
 * into four check boxes and read back from them one to one, while UpdateEnabled keeps the two hide
 * boxes usable according to their bracket boxes. HMI_ShowForm runs the form on the caller's
 * record.
 */
#include "frmNvx5SetupAccompMarkerForAttachBranch.h"

#include <QCheckBox>

TNvx5FormSetupAccompMarkerForAttachBranch::TNvx5FormSetupAccompMarkerForAttachBranch()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormSetupAccompMarkerForAttachBranch"), QStringLiteral("设置临时声部两端括号"),
                   260, 130)
{
    chkWithLeft = AddCheckBox(QStringLiteral("chkWithLeft"), QStringLiteral("左括号"), QRect(12, 12, 110, 22));
    chkLeftIsHide = AddCheckBox(QStringLiteral("chkLeftIsHide"), QStringLiteral("隐藏左括号"), QRect(130, 12, 120, 22));
    chkWithRight = AddCheckBox(QStringLiteral("chkWithRight"), QStringLiteral("右括号"), QRect(12, 44, 110, 22));
    chkRightIsHide = AddCheckBox(QStringLiteral("chkRightIsHide"), QStringLiteral("隐藏右括号"), QRect(130, 44, 120, 22));
    btnOK = AddButton(QStringLiteral("btnOK"), QStringLiteral("确定"), QRect(173, 94, 75, 25), [this] { btnOKClick(); });
    const std::pair<QCheckBox*, QCheckBox*> sides[] = {{chkWithLeft, chkLeftIsHide}, {chkWithRight, chkRightIsHide}};
    // The signal is clicked, which a setChecked call does not emit. SetHMIFromInfo can therefore
    // load a ticked hide box without this handler clearing it again; toggled would break that.
    for (const auto& [bracket, hide] : sides)
        QObject::connect(bracket, &QCheckBox::clicked, this, [this, hide = hide] {
            hide->setChecked(false);
            UpdateEnabled();
        });
}

void TNvx5FormSetupAccompMarkerForAttachBranch::SetHMIFromInfo(
    const TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& AInfo)
{
    chkWithLeft->setChecked(AInfo.bWithLeft);
    chkLeftIsHide->setChecked(AInfo.bLeftIsHide);
    chkWithRight->setChecked(AInfo.bWithRight);
    chkRightIsHide->setChecked(AInfo.bRightIsHide);
    // No click happens while the record is loaded, so the enabled states must be brought in line
    // here.
    UpdateEnabled();
}

void TNvx5FormSetupAccompMarkerForAttachBranch::GetInfoFromHMI(
    TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& AInfo) const
{
    AInfo.bWithLeft = chkWithLeft->isChecked();
    // A hide box is read even while it is disabled: a record that arrives with bWithLeft false and
    // bLeftIsHide true leaves with the same values if nothing is clicked.
    AInfo.bLeftIsHide = chkLeftIsHide->isChecked();
    AInfo.bWithRight = chkWithRight->isChecked();
    AInfo.bRightIsHide = chkRightIsHide->isChecked();
}

void TNvx5FormSetupAccompMarkerForAttachBranch::UpdateEnabled()
{
    chkLeftIsHide->setEnabled(chkWithLeft->isChecked());
    chkRightIsHide->setEnabled(chkWithRight->isChecked());
}

bool ShowFormSetupAccompMarkerForAttachBranch(TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch& AInfo)
{
    return HMI_ShowForm<TNvx5FormSetupAccompMarkerForAttachBranch>(AInfo);
}
