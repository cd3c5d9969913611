/*
 * Edits a modulation mark and shows it as it would be drawn. SetHMIFromInfo fills the controls
 * from the record, and GetInfoFromHMI turns the controls back into a record. UpdatePreview reads
 * the controls through that same GetInfoFromHMI, so the picture is built from the very values the
 * dialog hands back. A change in any combo box or check box redraws it.
 */
#include "frmNvx4AddKeyChange.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachText.h"

#include <QCheckBox>

#include <algorithm>

TNvx4FormAddKeyChange::TNvx4FormAddKeyChange()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormAddKeyChange"), QStringLiteral("添加转调标记"), 420, 300)
{
    AddLabel(QStringLiteral("lblNewKey"), QStringLiteral("新调：1="), QRect(12, 12, 70, 22));
    cbbNewKey = AddComboBox(QStringLiteral("cbbNewKey"), KeyChange_KeyNames(), QRect(84, 12, 80, 22));
    cbIncludeZhuan = AddCheckBox(QStringLiteral("cbIncludeZhuan"), QStringLiteral("包含“转”字"), QRect(180, 12, 120, 22));
    cbIncludeNoteRemark =
        AddCheckBox(QStringLiteral("cbIncludeNoteRemark"), QStringLiteral("包含音符对照"), QRect(12, 44, 120, 22));
    AddLabel(QStringLiteral("lblPrevNote"), QStringLiteral("前"), QRect(140, 44, 20, 22));
    cbbPrevNote = AddComboBox(QStringLiteral("cbbPrevNote"), KeyChange_DegreeNames(), QRect(162, 44, 80, 22));
    AddLabel(QStringLiteral("lblNextNote"), QStringLiteral("=后"), QRect(250, 44, 30, 22));
    cbbNextNote = AddComboBox(QStringLiteral("cbbNextNote"), KeyChange_DegreeNames(), QRect(282, 44, 80, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 80, 396, 170));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 262, 75, 25), [this] { UpdatePreview(); });
    AddOKCancelRemove(QRect(252, 262, 75, 25), QRect(333, 262, 75, 25), nullptr);
    // Selected before the signals are connected below, so this choice does not yet trigger
    // UpdatePreview.
    cbbNewKey->setCurrentIndex(0);
    for (QComboBox* combo : {cbbNewKey, cbbPrevNote, cbbNextNote})
        QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    for (QCheckBox* check : {cbIncludeZhuan, cbIncludeNoteRemark})
        QObject::connect(check, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
}

void TNvx4FormAddKeyChange::SetHMIFromInfo(const TrecNvx4FormInfo_AddKeyChange& AInfo)
{
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbNewKey, AInfo.NewKey);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbIncludeZhuan, AInfo.bIncludeZhuan);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbIncludeNoteRemark, AInfo.bIncludeNoteRemark);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbPrevNote, AInfo.PrevNote);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbNextNote, AInfo.NextNote);
    // Drawn explicitly, because a control that already holds the record's value emits no change
    // signal.
    UpdatePreview();
}

void TNvx4FormAddKeyChange::GetInfoFromHMI(TrecNvx4FormInfo_AddKeyChange& AInfo) const
{
    AInfo.SetToDefault();
    // The combo index is cast straight to the enum, so the names from KeyChange_KeyNames must stay
    // in the order of TNvx4Key17. With nothing selected the index is -1, which std::max turns into
    // 0, the first key.
    AInfo.NewKey = static_cast<TNvx4Key17>(std::max(cbbNewKey->currentIndex(), 0));
    AInfo.bIncludeZhuan = cbIncludeZhuan->isChecked();
    AInfo.bIncludeNoteRemark = cbIncludeNoteRemark->isChecked();
    // The two degrees are stored as plain indexes and keep -1 when nothing is selected.
    AInfo.PrevNote = cbbPrevNote->currentIndex();
    AInfo.NextNote = cbbNextNote->currentIndex();
}

void TNvx4FormAddKeyChange::UpdatePreview()
{
    // A mark that cannot be built leaves the preview as it was.
    TrecNvx4FormInfo_AddKeyChange info;
    GetInfoFromHMI(info);
    const std::unique_ptr<TNvx4SymbolAttachText> symbol = info.GetSymbol();
    if (symbol)
        imgPreview->ShowSymbol(*symbol, true);
}

bool ShowFormAddKeyChange(TrecNvx4FormInfo_AddKeyChange& AInfo) { return HMI_ShowForm<TNvx4FormAddKeyChange>(AInfo); }
