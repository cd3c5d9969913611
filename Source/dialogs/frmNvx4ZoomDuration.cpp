/*
 * Offers two exclusive choices, doubling or halving durations, as one bool that is true for
 * halving. Each choice has a fixed sample beside it, drawn once in the constructor because it
 * depends on no input.
 */
#include "frmNvx4ZoomDuration.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace {

// What a quarter note becomes by each choice: a half, or an eighth.
const char* const IncreaseSample = "1-";
const char* const DecreaseSample = "1_";

} // namespace

TNvx4FormZoomDuration::TNvx4FormZoomDuration()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormZoomDuration"), QStringLiteral("调整时值"), 360, 170)
{
    rbIncrease = new QRadioButton(QStringLiteral("扩大一倍，变成："), this);
    rbIncrease->setObjectName(QStringLiteral("rbIncrease"));
    rbIncrease->setGeometry(12, 16, 140, 22);
    rbDecrease = new QRadioButton(QStringLiteral("缩小一倍，变成："), this);
    rbDecrease->setObjectName(QStringLiteral("rbDecrease"));
    rbDecrease->setGeometry(12, 66, 140, 22);
    // The group makes the two buttons exclusive, so checking one clears the other; it is a child
    // of the form and is deleted with it.
    auto* group = new QButtonGroup(this);
    group->addButton(rbIncrease);
    group->addButton(rbDecrease);
    TQkPreviewImage* imgIncrease = AddPreviewImage(QStringLiteral("imgIncrease"), QRect(160, 8, 188, 40));
    TQkPreviewImage* imgDecrease = AddPreviewImage(QStringLiteral("imgDecrease"), QRect(160, 58, 188, 40));
    HMI_DrawABCTextToImage_Fit(imgIncrease->GetImage(), QString::fromUtf8(IncreaseSample), QString(), nssNormal, false);
    HMI_DrawABCTextToImage_Fit(imgDecrease->GetImage(), QString::fromUtf8(DecreaseSample), QString(), nssNormal, false);
    AddOKCancelRemove(QRect(192, 134, 75, 25), QRect(273, 134, 75, 25), nullptr);
}

void TNvx4FormZoomDuration::SetHMIFromInfo(bool bDecrease)
{
    // Only the chosen button is set, since the group clears its partner.
    TQkMyUtilsVCL::RadioButton_SetChecked(bDecrease ? rbDecrease : rbIncrease, true);
}

// Reading one button is enough: anything but a checked rbDecrease, including no choice at all,
// counts as doubling.
void TNvx4FormZoomDuration::GetInfoFromHMI(bool& bDecrease) const { bDecrease = rbDecrease->isChecked(); }

bool ShowFormZoomDuration(bool& bDecrease) { return HMI_ShowForm<TNvx4FormZoomDuration>(bDecrease); }
