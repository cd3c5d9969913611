/*
 * Lets the user choose the underline count and note count of a tuplet while showing its total
 * length and its look. SetHMIFromInfo keeps the selection's text and meter in fields, because
 * UpdateTotalAndPreview needs them again at each spin box change. GetInfoFromHMI reads back only
 * the two counts.
 */
#include "frmNvx4AddTupletArc.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.HMI.Common.h"

#include <QLabel>
#include <QSpinBox>

TNvx4FormAddTupletArc::TNvx4FormAddTupletArc()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormAddTupletArc"), QStringLiteral("设置多连音"), 460, 270)
{
    AddLabel(QStringLiteral("lblMeterCaption"), QStringLiteral("当前拍号："), QRect(12, 12, 70, 22));
    lblMeter = AddLabel(QStringLiteral("lblMeter"), QString(), QRect(84, 12, 60, 22));
    AddLabel(QStringLiteral("lblUnderlineCount"), QStringLiteral("减时线："), QRect(12, 42, 70, 22));
    sedUnderlineCount = AddSpinEdit(QStringLiteral("sedUnderlineCount"), 0, 4, QRect(84, 42, 60, 22));
    AddLabel(QStringLiteral("lblTupletNumber"), QStringLiteral("连音数："), QRect(160, 42, 60, 22));
    sedTupletNumber = AddSpinEdit(QStringLiteral("sedTupletNumber"), 2, 32, QRect(222, 42, 60, 22));
    AddLabel(QStringLiteral("lblTotalCaption"), QStringLiteral("总时值："), QRect(12, 72, 70, 22));
    lblTotalDuration = AddLabel(QStringLiteral("lblTotalDuration"), QString(), QRect(84, 72, 50, 22));
    AddLabel(QStringLiteral("lblTotalUnit"), QStringLiteral("拍(4th)"), QRect(136, 72, 60, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 102, 436, 120));
    AddOKCancelRemove(QRect(292, 234, 75, 25), QRect(373, 234, 75, 25), nullptr);
    // Connected only after the other controls exist, since the handler reads both spin boxes and
    // writes the label and the picture.
    for (QSpinBox* spin : {sedUnderlineCount, sedTupletNumber})
        QObject::connect(spin, &QSpinBox::valueChanged, this, [this] { UpdateTotalAndPreview(); });
}

void TNvx4FormAddTupletArc::SetHMIFromInfo(const TrecNvx4FormInfo_AddTupletArc& AInfo)
{
    // Text and meter must be stored before the spin boxes are set, as a value change there can
    // already run UpdateTotalAndPreview.
    FABCText = AInfo.ABCText;
    FMeter = AInfo.Meter;
    lblMeter->setText(Format("%d/%d", FMeter.FenZi, FMeter.FenMu));
    TQkMyUtilsVCL::SpinEdit_SetValue(sedUnderlineCount, AInfo.UnderlineCount);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedTupletNumber, AInfo.TupletNumber);
    UpdateTotalAndPreview();
}

void TNvx4FormAddTupletArc::GetInfoFromHMI(TrecNvx4FormInfo_AddTupletArc& AInfo) const
{
    AInfo.SetToDefault();
    AInfo.UnderlineCount = sedUnderlineCount->value();
    AInfo.TupletNumber = sedTupletNumber->value();
}

void TNvx4FormAddTupletArc::UpdateTotalAndPreview()
{
    const int32_t notes = sedTupletNumber->value();
    const int32_t underlines = sedUnderlineCount->value();
    // The total is the length of one tuplet note times the number of notes: three notes of a third
    // of a quarter each make 1.
    lblTotalDuration->setText(FloatToStrF(Tuplet_GetNoteDV(notes, underlines, FMeter) * notes, 2));
    HMI_DrawABCTextToImage(imgPreview->GetImage(),
                           TNvx4SimpleBuffer::ABCText_AddTupletArc_ForPreview(FABCText, underlines, notes), QString(),
                           1.5f, false, nssNormal, false);
    // The drawing goes straight into the image, so the preview has to be told that its content
    // changed.
    imgPreview->Changed();
}

bool ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc& AInfo) { return HMI_ShowForm<TNvx4FormAddTupletArc>(AInfo); }
