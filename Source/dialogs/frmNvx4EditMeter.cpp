/*
 * Builds the meter editor and keeps its radio list and its two spin boxes on the same meter. The
 * spin boxes hold the value that is read back. The list is a shortcut that writes into them, and a
 * typed meter in turn selects the matching list item. Both ways end in a redraw, which reads the
 * controls through GetInfoFromHMI.
 */
#include "frmNvx4EditMeter.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Symbol.Meter.h"

#include <QSpinBox>

TNvx4FormEditMeter::TNvx4FormEditMeter()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditMeter"), QStringLiteral("编辑拍号"), 460, 260)
{
    rdgMeters = AddRadioGroup(QStringLiteral("rdgMeters"), QString(), TrecNvx4Meter::AllMetersList(), 4,
                              QRect(12, 12, 290, 150));
    rdgMeters->SetItemIndex(TrecNvx4Meter::IndexOf(4, 4));
    AddLabel(QStringLiteral("lblFenZi"), QStringLiteral("分子："), QRect(20, 176, 40, 22));
    speFenZi = AddSpinEdit(QStringLiteral("speFenZi"), 0, 99, QRect(62, 176, 60, 22));
    AddLabel(QStringLiteral("lblFenMu"), QStringLiteral("分母："), QRect(140, 176, 40, 22));
    // The denominator starts at 1, so a zero cannot be typed here, while the numerator may be 0.
    speFenMu = AddSpinEdit(QStringLiteral("speFenMu"), 1, 99, QRect(182, 176, 60, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(314, 18, 134, 180));
    const QRect remove(374, 224, 75, 25);
    AddOKCancelRemove(QRect(212, 224, 75, 25), QRect(293, 224, 75, 25), &remove);
    btnRemove->hide();

    rdgMeters->OnClick = [this] {
        SetSpinEdits(TrecNvx4Meter::FromIndex(rdgMeters->GetItemIndex()));
        UpdatePreview();
    };
    for (QSpinBox* spin : {speFenZi, speFenMu})
        QObject::connect(spin, &QSpinBox::valueChanged, this, [this] {
            SelectListItemOfSpinEdits();
            UpdatePreview();
        });
}

void TNvx4FormEditMeter::SetHMIFromInfo(const TrecNvx4FormInfo_EditMeter& AInfo)
{
    SetCaptionByEditType({QStringLiteral("插入拍号"), QStringLiteral("修改拍号"), QStringLiteral("删除拍号")});
    rdgMeters->SetItemIndex(AInfo.Value.Meter.IndexOf());
    SetSpinEdits(AInfo.Value.Meter);
    UpdatePreview();
}

void TNvx4FormEditMeter::GetInfoFromHMI(TrecNvx4FormInfo_EditMeter& AInfo) const
{
    AInfo.EditType = FEditType;
    // The defaults go in first, since set after the meter they could overwrite it.
    AInfo.Value.SetToDefault();
    AInfo.Value.Meter = TrecNvx4Meter::Create(speFenZi->value(), speFenMu->value());
}

void TNvx4FormEditMeter::SetSpinEdits(const TrecNvx4Meter& AMeter)
{
    TQkMyUtilsVCL::SpinEdit_SetValue(speFenZi, AMeter.FenZi);
    TQkMyUtilsVCL::SpinEdit_SetValue(speFenMu, AMeter.FenMu);
}

// Looks the typed pair up in the meter list, so that typing 4 and 4 selects the same item as the
// constructor does.
void TNvx4FormEditMeter::SelectListItemOfSpinEdits()
{
    rdgMeters->SetItemIndex(TrecNvx4Meter::IndexOf(speFenZi->value(), speFenMu->value()));
}

void TNvx4FormEditMeter::UpdatePreview()
{
    TrecNvx4FormInfo_EditMeter info;
    GetInfoFromHMI(info);
    // The symbol is built on the address of the local record, which is declared before it and
    // therefore outlives it.
    TNvx4SymbolMeter symbol(&info.Value);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormEditMeter(TrecNvx4FormInfo_EditMeter& AInfo) { return HMI_ShowSymbolEditor<TNvx4FormEditMeter>(AInfo); }
