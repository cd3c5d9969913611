/*
 * Lays out the dialog for beat drawing options and moves them between its controls and the record.
 * The show function fills the controls, runs the form and reads them back on OK; the remove button
 * ends with a result of its own, which skips the reading and just marks the record for deletion.
 */
#include "frmAddBeatDrawing.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.HMI.RemoveButton.h"

#include <QCheckBox>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char16_t*, 2> Tips{u"(1) 默认针对整个文档进行操作。如果有选区，就针对选区进行操作。",
                                              u"(2) 将会先删除已有的划拍符号，然后添加新的。"};
// The arrow buttons move a value by Step and pass Limit on both sides of zero as its bounds.
constexpr float Step = 0.5f;
constexpr float Limit = 9999.9f;

} // namespace

TFormAddBeatDrawing::TFormAddBeatDrawing()
    : TNvx4HMIForm(QStringLiteral("TFormAddBeatDrawing"), QStringLiteral("添加划拍符号"), 440, 300)
{
    edtGapY = AddLabeledEdit(QStringLiteral("edtGapY"), QStringLiteral("位置："), QRect(70, 12, 70, 22));
    edtHeight = AddLabeledEdit(QStringLiteral("edtHeight"), QStringLiteral("大小："), QRect(70, 42, 70, 22));
    // The arrows are named after their edit without its first three letters: edtGapY gets
    // UpDownGapY. The lambda copies the pointer, because the loop variable is gone by the time of
    // a click.
    for (TQkLabeledEdit* edit : {edtGapY, edtHeight})
        AddUpDown(QStringLiteral("UpDown") + edit->objectName().mid(3), QRect(144, edit->y(), 30, 22))->OnClick =
            [edit](bool bUp) { TQkMyUtilsVCL::LabeledEdit_AdjustValue(edit, Step, 1, !bUp, -Limit, Limit); };
    cbCenterAlign = AddCheckBox(QStringLiteral("cbCenterAlign"), QStringLiteral("4分音符居中"), QRect(200, 12, 230, 22));
    cbOcupy = AddCheckBox(QStringLiteral("cbOcupy"), QStringLiteral("占位（歌词自动下移）"), QRect(200, 38, 230, 22));
    cbDashedRest = AddCheckBox(QStringLiteral("cbDashedRest"), QStringLiteral("休止符使用虚线"), QRect(200, 64, 230, 22));
    AddLabel(QStringLiteral("lblDivideType"), QStringLiteral("粒度："), QRect(12, 76, 56, 22));
    // The order of these texts must match the values of TBeatDrawingDivideType, since the index is
    // cast to it on reading back.
    cbbDivideType = AddComboBox(QStringLiteral("cbbDivideType"),
                                {QStringLiteral("音符"), QStringLiteral("半拍"), QStringLiteral("整拍"), QStringLiteral("小节")},
                                QRect(70, 76, 104, 22));
    // Without an "Auto" item the last argument is not used.
    cbColor = new TQkColorBox(this, QRect(70, 108, 150, 22), false, 0);
    cbColor->setObjectName(QStringLiteral("cbColor"));
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(Tips), QRect(12, 142, 416, 110));
    // No standard remove button is asked for, because that one would close with mrOk; the one
    // added below closes with mrAbort, which HMI_ShowFormWithRemove looks for.
    AddOKCancelRemove(QRect(272, 264, 75, 25), QRect(353, 264, 75, 25), nullptr);
    btnRemove = AddButton(QStringLiteral("btnRemove"), QStringLiteral("删除"), QRect(12, 264, 75, 25),
                          [this] { done(mrAbort); });
}

void TFormAddBeatDrawing::SetHMIFromInfo(const TrecFormInfo_AddBeatDrawing& AInfo)
{
    const TrecBeatDrawingOperationInfo& v = AInfo.Value;
    TQkMyUtilsVCL::LabeledEdit_SetValue(edtGapY, v.GapY_mm, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(edtHeight, v.Height_mm, 1);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbCenterAlign, v.bCenterAlign);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy, v.bOcupy);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbDashedRest, v.bUseDashedStyleForRest);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbDivideType, v.DivideType);
    // Alpha is ignored in the search, and a colour missing from the list gives -1.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbColor, cbColor->IndexOfColor(v.Color));
}

void TFormAddBeatDrawing::GetInfoFromHMI(TrecFormInfo_AddBeatDrawing& AInfo) const
{
    TrecBeatDrawingOperationInfo& v = AInfo.Value;
    v.GapY_mm = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtGapY, 3.0f);
    v.Height_mm = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtHeight, 4.5f);
    v.bCenterAlign = cbCenterAlign->isChecked();
    v.bOcupy = cbOcupy->isChecked();
    v.bUseDashedStyleForRest = cbDashedRest->isChecked();
    // No selection is index -1, which is raised to the first entry.
    v.DivideType = static_cast<TBeatDrawingDivideType>(std::max(cbbDivideType->currentIndex(), 0));
    // With nothing selected the record keeps the colour it came with. A colour picked from the
    // list is stored opaque: 0x80FF0000 selects Red and is read back as 0xFFFF0000.
    if (cbColor->currentIndex() >= 0)
        v.Color = cbColor->GetItemColor(cbColor->currentIndex()) | 0xFF000000u;
    // Clears a mark left in the record by an earlier run that ended in removal.
    AInfo.bDelete = false;
}

bool ShowFormAddBeatDrawing(TrecFormInfo_AddBeatDrawing& AInfo) { return HMI_ShowFormWithRemove<TFormAddBeatDrawing>(AInfo); }
