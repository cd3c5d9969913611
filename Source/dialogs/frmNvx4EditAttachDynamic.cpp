/*
 * Builds the editing dialog for one hairpin record and moves its values between that record and
 * the controls. The constructor creates the controls and connects them; SetHMIFromValue fills them
 * from a record, and GetValueFromHMI writes them into one. Both directions must cover the same
 * fields, or a value would be lost on its way through the dialog. Changes to the length, the
 * direction or the half flag redraw the preview, which works from GetPreviewInfo.
 */
#include "frmNvx4EditAttachDynamic.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachDynamic.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

const char16_t* const NoteLines[] = {u"在扩展模式下，", u"可以鼠标拖动渐", u"强渐弱符号的两",
                                     u"端来调整长短，", u"拖动其中间部位", u"移动位置。"};

using TStepRule = TNvx4HMIAttachmentsForm::TrecStepRule;
// Offsets may be negative, so both ends are left open with NoLimit.
constexpr TStepRule OffsetStep{0.05f, -TNvx4HMIAttachmentsForm::NoLimit, TNvx4HMIAttachmentsForm::NoLimit, 2};
// The arrows stop at 3.0 at the lower end. The last figure, 1, has to agree with the one decimal
// that SetHMIFromValue uses for the length.
constexpr TStepRule LengthStep{0.5f, 3.0f, TNvx4HMIAttachmentsForm::NoLimit, 1};

} // namespace

TNvx4FormEditAttachDynamic::TNvx4FormEditAttachDynamic()
    : TNvx4HMIAttachmentsForm(QStringLiteral("TNvx4FormEditAttachDynamic"), QStringLiteral("编辑渐强渐弱"), 440, 330,
                              satitDynamic,
                              {QStringLiteral("添加渐强渐弱"), QStringLiteral("修改渐强渐弱"),
                               QStringLiteral("删除渐强渐弱")})
{
    ledLength = AddLabeledEdit(QStringLiteral("ledLength"), QStringLiteral("长度："), QRect(70, 12, 70, 22));
    AddStepArrows(QStringLiteral("UpDownLength"), ledLength, QRect(142, 12, 16, 22), LengthStep, true);
    // Must come before the next two arrow calls, which attach to the inherited ledOffsetCoefX and
    // ledOffsetCoefY boxes set up here.
    AddOffsetEdits(QRect(70, 44, 70, 22), QRect(70, 76, 70, 22), nullptr, QStringLiteral(":"));
    AddStepArrows(QStringLiteral("UpDownOffsetX"), ledOffsetCoefX, QRect(142, 44, 16, 22), OffsetStep, true);
    AddStepArrows(QStringLiteral("UpDownOffsetY"), ledOffsetCoefY, QRect(142, 76, 16, 22), OffsetStep, true);
    cbJianRuo = AddCheckBox(QStringLiteral("cbJianRuo"), QStringLiteral("渐弱"), QRect(180, 12, 60, 22));
    cbPartial = AddCheckBox(QStringLiteral("cbPartial"), QStringLiteral("半边"), QRect(180, 44, 60, 22));
    cbOcupy = AddCheckBox(QStringLiteral("cbOcupy"), QStringLiteral("占位"), QRect(180, 76, 60, 22));
    AddLabel(QStringLiteral("lblColor"), QStringLiteral("颜色："), QRect(12, 108, 44, 22));
    AddColorBox(QRect(70, 108, 150, 22));
    AddNote(QStringLiteral("memNote"), HMI_LinesOf(NoteLines), QRect(300, 12, 128, 120));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 142, 416, 140));
    const QRect remove(191, 293, 75, 25);
    AddOKCancelRemove(QRect(272, 293, 75, 25), QRect(353, 293, 75, 25), &remove);

    // QCheckBox::clicked is not emitted by setChecked, so filling the form from a record does not
    // redraw through these connections.
    for (QCheckBox* box : {cbJianRuo, cbPartial})
        QObject::connect(box, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
    QObject::connect(ledLength, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
}

bool TNvx4FormEditAttachDynamic::Check(bool bShowMessage)
{
    return CheckNumbers(bShowMessage, {ledLength, ledOffsetCoefX, ledOffsetCoefY});
}

void TNvx4FormEditAttachDynamic::SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    const TrecNvx4SymbolAttachDynamic& value = AInfo.Value.ADynamic;
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledLength, value.Length, 1);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbJianRuo, value.bJianRuo);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbPartial, value.bPartial);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy, value.bOcupy);
    // The offsets belong to the common header of the attachment, not to ADynamic, so they are
    // copied separately in both directions.
    SetOffsets(AInfo.Value.Header.OffsetCoef);
    SetColor(value.bAutoColor, value.Color);
}

void TNvx4FormEditAttachDynamic::GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    TrecNvx4SymbolAttachDynamic& value = AInfo.Value.ADynamic;
    // 15.0 is the fallback length for text that yields no number, which can occur while the user
    // is still typing.
    value.Length = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledLength, 15.0f);
    value.bJianRuo = cbJianRuo->isChecked();
    value.bPartial = cbPartial->isChecked();
    value.bOcupy = cbOcupy->isChecked();
    AInfo.Value.Header.OffsetCoef = GetOffsets();
    GetColor(value.bAutoColor, value.Color);
}

void TNvx4FormEditAttachDynamic::UpdatePreview()
{
    // The record comes from GetPreviewInfo, so drawing does not need access to the record the
    // caller passed to the dialog.
    ShowFittedSymbol<TNvx4SymbolAttachDynamic>(imgPreview, GetPreviewInfo().Value.ADynamic);
}

bool ShowFormEditAttachDynamic(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TNvx4FormEditAttachDynamic>(AInfo);
}
