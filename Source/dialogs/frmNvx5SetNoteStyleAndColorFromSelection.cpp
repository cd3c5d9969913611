/*
 * Lets the user force a note style and colour on the selected notes. SetHMIFromInfo turns the
 * record into two combo box rows, and GetInfoFromHMI turns the rows back into the record. In both
 * boxes row 0 stands for automatic, so a real choice starts at row 1.
 * ShowFormSetNoteStyleAndColorFromSelection creates the form, fills it, runs it and reads it back
 * for two of the possible closing results.
 */
#include "frmNvx5SetNoteStyleAndColorFromSelection.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Basic.AppOptions.h"

#include <QLabel>
#include <QPushButton>

namespace {

TGPColor InkColor() { return GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd(); }

} // namespace

TNvx5FormSetNoteStyleAndColorFromSelection::TNvx5FormSetNoteStyleAndColorFromSelection()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormSetNoteStyleAndColorFromSelection"),
                   QStringLiteral("局部修改音符大小和颜色"), 330, 200)
{
    AddLabel(QStringLiteral("lblStyle"), QStringLiteral("风格："), QRect(12, 14, 50, 22));
    cbbStyle = AddComboBox(QStringLiteral("cbbStyle"),
                           {QStringLiteral("自动"), QStringLiteral("普通"), QStringLiteral("压扁"),
                            QStringLiteral("缩小"), QStringLiteral("倚音"), QStringLiteral("普通+倾斜"),
                            QStringLiteral("压扁+倾斜"), QStringLiteral("缩小+倾斜"), QStringLiteral("倚音+倾斜")},
                           QRect(64, 14, 140, 22));
    AddLabel(QStringLiteral("lblColor"), QStringLiteral("颜色："), QRect(12, 44, 50, 22));
    cbColor = new TQkColorBox(this, QRect(64, 44, 140, 22), true, InkColor());
    cbColor->setObjectName(QStringLiteral("cbColor"));
    const QStringList tips{QStringLiteral("操作对象为选区，或者光标所在行。"), QStringLiteral("通过将主声部隐藏并添加临时声部来实"),
                           QStringLiteral("现。"), QStringLiteral("建议在文档的最后阶段再进行此操作。")};
    for (int i = 0; i < tips.size(); ++i)
        AddLabel(QStringLiteral("lblTip%1").arg(i + 1), tips[i], QRect(12, 80 + i * 16, 306, 16));
    AddOKCancelRemove(QRect(82, 164, 75, 25), QRect(244, 164, 75, 25), nullptr);
    // The restore button closes the form with mrRetry, which sets its result apart from OK and
    // from a cancel.
    AddButton(QStringLiteral("btnRestore"), QStringLiteral("还原"), QRect(163, 164, 75, 25), [this] { done(mrRetry); });
}

void TNvx5FormSetNoteStyleAndColorFromSelection::SetHMIFromInfo(
    const TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo)
{
    // The automatic row pushes the sub styles down by one: sub style 0 sits in row 1 and sub style
    // 3 in row 4.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbStyle, AInfo.bForceUseSubStyle ? AInfo.SubStyleToForceUse + 1 : 0);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbColor, AInfo.bAutoColor ? 0 : cbColor->IndexOfColor(AInfo.Color));
}

void TNvx5FormSetNoteStyleAndColorFromSelection::GetInfoFromHMI(
    TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo) const
{
    const int style = cbbStyle->currentIndex();
    AInfo.bForceUseSubStyle = style > 0;
    // This undoes the shift made in SetHMIFromInfo, so row 4 gives sub style 3. Row 0, or no row
    // at all (-1), stores nssNormal beside a false flag.
    AInfo.SubStyleToForceUse = style > 0 ? static_cast<TNvx4NoteSubStyle>(style - 1) : nssNormal;
    const int color = cbColor->currentIndex();
    AInfo.bAutoColor = color <= 0;
    // With the automatic colour the record still gets a definite value, the ink colour of the
    // application options at the time of reading.
    AInfo.Color = color > 0 ? cbColor->GetItemColor(color) : InkColor();
}

bool ShowFormSetNoteStyleAndColorFromSelection(TrecNvx5FormInfo_SetNoteStyleAndColorFromSelection& AInfo)
{
    TNvx5FormSetNoteStyleAndColorFromSelection form;
    form.SetHMIFromInfo(AInfo);
    const int result = form.ShowModal();
    // A cancel returns before anything is written, so the caller's record stays as it was.
    if (result != mrOk && result != mrRetry)
        return false;
    form.GetInfoFromHMI(AInfo);
    AInfo.bRestore = result == mrRetry;
    return true;
}
