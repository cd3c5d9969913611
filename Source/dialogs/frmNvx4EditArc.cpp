/*
 * Builds the dialog for a standard arc, fills its controls from a TrecNvx4FormInfo_EditArc and
 * reads them back into one. SetHMIFromInfo loads the controls first and then refreshes the enabled
 * state and the preview, which both depend on what was loaded. UpdatePreview goes through
 * GetInfoFromHMI as well, so the picture comes from the same conversion that yields the result.
 * The form keeps no copy of the record: the values being edited live in the controls alone.
 */
#include "frmNvx4EditArc.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Symbol.Arc.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

// Handlers are connected after the last control exists, because UpdatePreview reads the controls
// and draws into imgPreview; connected earlier, a change signal could reach a pointer that is not
// set yet.
TNvx4FormEditArc::TNvx4FormEditArc()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditArc"), QStringLiteral("编辑弧线"), 470, 300)
{
    AddLabel(QStringLiteral("lblTupletNumber"), QStringLiteral("连音数："), QRect(12, 14, 60, 22));
    sedTupletNumber = AddSpinEdit(QStringLiteral("sedTupletNumber"), 0, 32, QRect(74, 14, 60, 22));
    AddLabel(QStringLiteral("lblDuration"), QStringLiteral("总时值："), QRect(12, 44, 60, 22));
    sedDuration = AddSpinEdit(QStringLiteral("sedDuration"), 0, 128, QRect(74, 44, 60, 22));
    const QStringList explanation{QStringLiteral("总时值指的是弧线内所有音符的总时"),
                                  QStringLiteral("值,以弧线内最短音符的时值为单位."),
                                  QStringLiteral("0代表自动识别。"), QStringLiteral("注意：总时值仅对连音数非零时有效。")};
    // Lines are 16 pixels apart: the fourth starts at 14 + 3 * 16 = 62 and ends at 78, just above
    // the row at 88.
    for (int i = 0; i < explanation.size(); ++i)
        AddLabel(QStringLiteral("lblExplain%1").arg(i + 1), explanation[i], QRect(146, 14 + i * 16, 312, 16));
    cbForceVertLocation =
        AddCheckBox(QStringLiteral("cbForceVertLocation"), QStringLiteral("强制垂直定位"), QRect(12, 88, 120, 22));
    ledVertOffsetCoef = AddLabeledEdit(QStringLiteral("ledVertOffsetCoef"), QStringLiteral("附加偏移(系数)："),
                                       QRect(246, 88, 70, 22));
    udVertOffsetCoef = AddUpDown(QStringLiteral("udVertOffsetCoef"), QRect(318, 88, 16, 22));
    AddLabel(QStringLiteral("lblArrowStyle"), QStringLiteral("风格："), QRect(12, 120, 60, 22));
    cbbArrowStyle = AddComboBox(QStringLiteral("cbbArrowStyle"),
                                {QStringLiteral("普通"), QStringLiteral("箭头"), QStringLiteral("圆点"),
                                 QStringLiteral("箭头及圆点"), QStringLiteral("单侧箭头"), QStringLiteral("隐藏")},
                                QRect(74, 120, 120, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 152, 446, 100));
    // The duration, a typed offset and the tick box have no handler that redraws, so this button
    // is how the user brings them into the picture.
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 264, 75, 25), [this] { UpdatePreview(); });
    const QRect remove(221, 264, 75, 25);
    AddOKCancelRemove(QRect(302, 264, 75, 25), QRect(383, 264, 75, 25), &remove);

    QObject::connect(cbForceVertLocation, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
    QObject::connect(sedTupletNumber, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    QObject::connect(cbbArrowStyle, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    // The text is checked silently first, so a click on the arrows leaves an edit that does not
    // pass as it is. A step is 0.1, kept to two decimals and within ±9999.9; the helper takes a
    // "down" flag, hence !bUp.
    udVertOffsetCoef->OnClick = [this](bool bUp) {
        if (!Check(false))
            return;
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(ledVertOffsetCoef, 0.1f, 2, !bUp, -9999.9f, 9999.9f);
        UpdatePreview();
    };
}

void TNvx4FormEditArc::SetHMIFromInfo(const TrecNvx4FormInfo_EditArc& AInfo)
{
    SetCaptionByEditType({QStringLiteral("从选区两端添加弧线"), QStringLiteral("修改弧线(标准弧线，普通弧线)"),
                          QStringLiteral("删除弧线")});
    const TrecNvx4ArcABCInfo& arc = AInfo.ArcABCInfo;
    // A QSpinBox holds its value within its range, so a tuplet number above 32 would show, and be
    // read back, as 32.
    TQkMyUtilsVCL::SpinEdit_SetValue(sedTupletNumber, arc.TupletNumber);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedDuration, arc.Duration);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbForceVertLocation, AInfo.IsForceVertLocation());
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledVertOffsetCoef, arc.ExtraVertOffsetCoef, 2);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbArrowStyle, arc.ArrowStyle);
    // Setting a check box from code does not emit clicked, so the handler connected to it does not
    // run and the offset controls must be updated here.
    UpdateEnabled();
    UpdatePreview();
}

void TNvx4FormEditArc::GetInfoFromHMI(TrecNvx4FormInfo_EditArc& AInfo) const
{
    AInfo.EditType = FEditType;
    TrecNvx4ArcABCInfo& arc = AInfo.ArcABCInfo;
    arc.TupletNumber = sedTupletNumber->value();
    arc.Duration = sedDuration->value();
    // The text stays in the disabled edit but does not count: with "1.50" in it and the box
    // unticked, the result is 0.0, and ticking the box again brings back 1.5.
    arc.ExtraVertOffsetCoef = cbForceVertLocation->isChecked()
                                  ? TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledVertOffsetCoef, 0)
                                  : 0.0f;
    // The item's position is the enum value, so the combo box items must stay in the order of
    // TNvx4ArcArrowStyle. No selection (-1) becomes 0, the first item.
    arc.ArrowStyle = static_cast<TNvx4ArcArrowStyle>(std::max(cbbArrowStyle->currentIndex(), 0));
}

// Just the offset is free text; the two spin boxes cannot hold anything but a number in range.
bool TNvx4FormEditArc::Check(bool bShowMessage) { return CheckNumbers(bShowMessage, {ledVertOffsetCoef}); }

void TNvx4FormEditArc::UpdateEnabled()
{
    ledVertOffsetCoef->setEnabled(cbForceVertLocation->isChecked());
    udVertOffsetCoef->setEnabled(cbForceVertLocation->isChecked());
}

void TNvx4FormEditArc::UpdatePreview()
{
    TrecNvx4FormInfo_EditArc info;
    GetInfoFromHMI(info);
    TrecNvx4SymbolArc record;
    record.SetToDefault();
    record.ABCInfo = info.ArcABCInfo;
    // The length has to be set before the next call, which derives the height and thickness from
    // it.
    record.ArcLength_Full = 30.0f;
    record.GetArcHeightAndThicknessFromArcLength();
    // The symbol is given the address of the local record, which is declared first and so outlives
    // it.
    TNvx4SymbolArc symbol(&record);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormEditArc(TrecNvx4FormInfo_EditArc& AInfo) { return HMI_ShowSymbolEditor<TNvx4FormEditArc>(AInfo); }
