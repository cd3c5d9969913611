/*
 * Builds the dialog in code with a fixed layout and carries one record through it: SetHMIFromInfo
 * spreads the record over the controls, and GetInfoFromHMI writes them back into a record of the
 * same type. Width and height scales are stored separately but edited as a size and a ratio, so
 * both directions convert. Pressing "删除" closes the dialog with a result of its own, apart from OK
 * and Cancel.
 */
#include "frmAddDoReMi.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.HMI.RemoveButton.h"

#include <QCheckBox>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char16_t*, 3> Tips{u"(1) 默认针对整个文档进行操作。如果有选区，就针对选区进行操作。",
                                              u"(2) 将会先删除已有的唱名符号，然后添加新的。",
                                              u"(3) 休止符、打击乐音符以及隐藏的音符不添加唱名。"};
constexpr float Step = 0.05f;
constexpr float Limit = 9999.9f;

} // namespace

TFormAddDoReMi::TFormAddDoReMi()
    : TNvx4HMIForm(QStringLiteral("TFormAddDoReMi"), QStringLiteral("添加唱名"), 420, 280)
{
    edtPosY = AddLabeledEdit(QStringLiteral("edtPosY"), QStringLiteral("位置："), QRect(80, 12, 70, 22));
    edtSize = AddLabeledEdit(QStringLiteral("edtSize"), QStringLiteral("大小："), QRect(80, 42, 70, 22));
    edtRatio = AddLabeledEdit(QStringLiteral("edtRatio"), QStringLiteral("宽高比："), QRect(80, 72, 70, 22));
    // Dropping the "edt" prefix names each pair of arrows after its box: "edtPosY" gets
    // "UpDownPosY". The handler captures the edit pointer by value because the loop variable is
    // gone by the time of a click.
    for (TQkLabeledEdit* edit : {edtPosY, edtSize, edtRatio})
        AddUpDown(QStringLiteral("UpDown") + edit->objectName().mid(3), QRect(154, edit->y(), 30, 22))->OnClick =
            [edit](bool bUp) { TQkMyUtilsVCL::LabeledEdit_AdjustValue(edit, Step, 2, !bUp, -Limit, Limit); };
    cbOcupyHorz = AddCheckBox(QStringLiteral("cbOcupyHorz"), QStringLiteral("水平占位"), QRect(200, 12, 200, 22));
    cbOcupyVert = AddCheckBox(QStringLiteral("cbOcupyVert"), QStringLiteral("垂直占位（歌词自动下移）"),
                              QRect(200, 42, 200, 22));
    cbColor = new TQkColorBox(this, QRect(200, 72, 150, 22), false, 0);
    cbColor->setObjectName(QStringLiteral("cbColor"));
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(Tips), QRect(12, 108, 396, 120));
    AddOKCancelRemove(QRect(252, 244, 75, 25), QRect(333, 244, 75, 25), nullptr);
    btnRemove = AddButton(QStringLiteral("btnRemove"), QStringLiteral("删除"), QRect(12, 244, 75, 25),
                          [this] { done(mrAbort); });
}

void TFormAddDoReMi::SetHMIFromInfo(const TrecFormInfo_AddDoReMi& AInfo)
{
    const TrecDoReMiOperationInfo& v = AInfo.Value;
    TQkMyUtilsVCL::LabeledEdit_SetValue(edtPosY, v.PosCoefY, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(edtSize, v.ScaleY, 2);
    // A zero height would divide by zero, so the ratio then shows as 0. Otherwise ScaleX 1.2 over
    // ScaleY 1.5 shows 0.8.
    TQkMyUtilsVCL::LabeledEdit_SetValue(edtRatio, v.ScaleY != 0 ? v.ScaleX / v.ScaleY : 0, 2);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupyHorz, v.bOcupyHorz);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupyVert, v.bOcupyVert);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbColor, cbColor->IndexOfColor(v.Color));
}

void TFormAddDoReMi::GetInfoFromHMI(TrecFormInfo_AddDoReMi& AInfo) const
{
    TrecDoReMiOperationInfo& v = AInfo.Value;
    v.PosCoefY = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtPosY, 1.1f);
    // ScaleY has to be read before ScaleX, which multiplies the ratio by it: size 1.5 and ratio
    // 0.8 give ScaleX 1.2.
    v.ScaleY = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtSize, 1.0f);
    v.ScaleX = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtRatio, 0.8f) * v.ScaleY;
    v.bOcupyHorz = cbOcupyHorz->isChecked();
    v.bOcupyVert = cbOcupyVert->isChecked();
    // The OR fills the top byte of the chosen colour, so 0x00336699 is stored as 0xFF336699.
    if (cbColor->currentIndex() >= 0)
        v.Color = cbColor->GetItemColor(cbColor->currentIndex()) | 0xFF000000u;
    AInfo.bDelete = false;
}

bool ShowFormAddDoReMi(TrecFormInfo_AddDoReMi& AInfo) { return HMI_ShowFormWithRemove<TFormAddDoReMi>(AInfo); }
