/*
 * Edits an arc attached to a symbol, either whole or as a left or right half. The base form
 * supplies the offset and colour controls; SetHMIFromValue and GetValueFromHMI here add the arc's
 * own fields and move the shared ones through the base's helpers. The chosen type drives the rest:
 * it decides which length field is shown, how the length is stored and whether automatic alignment
 * can be ticked. UpdatePreview takes its record from GetPreviewInfo, so it draws what the controls
 * currently say.
 */
#include "frmNvx4EditAttachArc.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachArc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// The positions in these three lists are cast to the enums in GetValueFromHMI and set from them in
// SetHMIFromValue, so reordering a list would change what a stored value means.
const char16_t* const ContinueStyles[] = {u"完整", u"左半边", u"右半边"};
const char16_t* const Shapes[] = {u"圆顶，尖头", u"圆顶，粗头", u"平顶，尖头", u"平顶，粗头"};
const char16_t* const ArrowStyles[] = {u"无", u"箭头", u"圆点", u"箭头及圆点", u"单侧箭头(倒勾横线)"};
// The shape a half arc takes when its type is picked.
constexpr int HalfArcShape = assFlatFill;

constexpr TNvx4HMIAttachmentsForm::TrecStepRule OffsetStep{0.1f, -9999.9f, 9999.9f, 2};
// The arrows move the length by 0.5 and go no lower than 2, so they cannot bring it to zero or
// below.
constexpr TNvx4HMIAttachmentsForm::TrecStepRule LengthStep{0.5f, 2, 9999.9f, 2};

} // namespace

TNvx4FormEditAttachArc::TNvx4FormEditAttachArc()
    : TNvx4HMIAttachmentsForm(QStringLiteral("TNvx4FormEditAttachArc"), QStringLiteral("编辑特殊弧线"), 560, 420,
                              satitArc,
                              {QStringLiteral("添加特殊弧线"), QStringLiteral("修改特殊弧线"),
                               QStringLiteral("删除特殊弧线")})
{
    rdgContinueStyle = AddRadioGroup(QStringLiteral("rdgContinueStyle"), QStringLiteral("类型"),
                                     HMI_LinesOf(ContinueStyles), 3, QRect(12, 8, 262, 50));
    rdgShape = AddRadioGroup(QStringLiteral("rdgShape"), QStringLiteral("形状"), HMI_LinesOf(Shapes), 2,
                             QRect(12, 64, 262, 74));
    ledLength = AddLabeledEdit(QStringLiteral("ledLength"), QStringLiteral("长度(mm)："), QRect(370, 12, 70, 22));
    UpDownLength = AddStepArrows(QStringLiteral("UpDownLength"), ledLength, QRect(442, 12, 16, 22), LengthStep, true);
    lblTupletNumber = AddLabel(QStringLiteral("lblTupletNumber"), QStringLiteral("连音数："), QRect(300, 44, 66, 22));
    sedTupletNumber = AddSpinEdit(QStringLiteral("sedTupletNumber"), 0, 16, QRect(370, 44, 70, 22));
    // Children of the group box are placed relative to it: the combo box at x 80 lands at 290 + 80
    // = 370, in line with the length and tuplet edits. Disabling the box also disables what is in
    // it.
    gbArrowStyle = AddGroupBox(QStringLiteral("gbArrowStyle"), QString(), QRect(290, 70, 258, 36));
    AddLabel(QStringLiteral("lblArrowStyle"), QStringLiteral("箭头风格："), QRect(6, 8, 70, 22), gbArrowStyle);
    cbbArrowStyle = AddComboBox(QStringLiteral("cbbArrowStyle"), HMI_LinesOf(ArrowStyles), QRect(80, 8, 170, 22),
                                gbArrowStyle);
    // Has to come before the two calls below, which pass the offset edits on to their arrows.
    AddOffsetEdits(QRect(80, 146, 70, 22), QRect(80, 176, 70, 22));
    AddStepArrows(QStringLiteral("UpDownOffsetX"), ledOffsetCoefX, QRect(152, 146, 16, 22), OffsetStep, true);
    AddStepArrows(QStringLiteral("UpDownOffsetY"), ledOffsetCoefY, QRect(152, 176, 16, 22), OffsetStep, true);
    cbAutoAlign = AddCheckBox(QStringLiteral("cbAutoAlign"), QStringLiteral("自动对齐行边界"), QRect(290, 114, 140, 22));
    cbOcupy = AddCheckBox(QStringLiteral("cbOcupy"), QStringLiteral("占位"), QRect(436, 114, 60, 22));
    AddLabel(QStringLiteral("lblColor"), QStringLiteral("颜色："), QRect(290, 146, 44, 22));
    AddColorBox(QRect(336, 146, 150, 22));
    AddLabel(QStringLiteral("lblNote"), QStringLiteral("注意：半边弧线只能平顶且无连音和箭头"), QRect(290, 176, 258, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 210, 536, 160));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 383, 75, 25), [this] { UpdatePreview(); });
    const QRect remove(311, 383, 75, 25);
    AddOKCancelRemove(QRect(392, 383, 75, 25), QRect(473, 383, 75, 25), &remove);

    rdgContinueStyle->OnClick = [this] { ContinueStyleClick(); };
    rdgShape->OnClick = [this] { UpdatePreview(); };
    QObject::connect(cbbArrowStyle, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    // textChanged fires at every keystroke, so the preview also runs on half-typed text;
    // GetValueFromHMI therefore passes a fallback for the length.
    QObject::connect(ledLength, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    QObject::connect(sedTupletNumber, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    // Looking at the tick alone is enough, because the box is enabled just for half arcs; for
    // those this gives the same result as UpdateLengthEnabled.
    QObject::connect(cbAutoAlign, &QCheckBox::clicked, this, [this] {
        const bool bLength = !cbAutoAlign->isChecked();
        ledLength->setEnabled(bLength);
        UpDownLength->setEnabled(bLength);
    });
}

bool TNvx4FormEditAttachArc::Check(bool bShowMessage)
{
    return CheckNumbers(bShowMessage, {ledOffsetCoefX, ledOffsetCoefY, ledLength});
}

void TNvx4FormEditAttachArc::SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    const TrecNvx4SymbolAttachArc& value = AInfo.Value.Arc;
    rdgContinueStyle->SetItemIndex(value.ContinueStyle);
    rdgShape->SetItemIndex(value.Shape);
    // A whole arc and a half keep their lengths in different fields. The edit shows the one for
    // the current type, so a half shows its own length and not that of the full arc.
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledLength, value.IsFull() ? value.Length_Full : value.Length_LeftOrRight, 1);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedTupletNumber, value.TupletNumber);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbArrowStyle, value.ArrowStyle);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbAutoAlign, value.bAutoAlign);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy, value.bOcupy);
    SetOffsets(AInfo.Value.Header.OffsetCoef);
    SetColor(value.bAutoColor, value.Color);
    // Needed after the type and the tick are loaded, as it reads both, and loading them from code
    // does not emit clicked.
    UpdateLengthEnabled();
    cbAutoAlign->setEnabled(!value.IsFull());
}

void TNvx4FormEditAttachArc::GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    TrecNvx4SymbolAttachArc& value = AInfo.Value.Arc;
    // The type is written first because IsFull() and GetLength() are asked of this same record
    // below and must see the new choice. A missing selection (-1) counts as the first item here
    // and for the shape and arrow style.
    value.ContinueStyle = static_cast<TNvx4LineSymbolContinueStyle>(std::max(rdgContinueStyle->GetItemIndex(), 0));
    value.Shape = static_cast<TNvx4SymbolArcShape>(std::max(rdgShape->GetItemIndex(), 0));
    const float length = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledLength, value.GetLength());
    // For a half, the full length is twice the entered one: 20 gives Length_Full 40 and
    // Length_LeftOrRight 20. For a whole arc, 20 gives 20 and 0. Switching the type leaves the
    // text alone, so the same 20 is then read the other way.
    value.Length_Full = value.IsFull() ? length : 2 * length;
    value.Length_LeftOrRight = value.IsFull() ? 0 : length;
    value.TupletNumber = sedTupletNumber->value();
    value.ArrowStyle = static_cast<TNvx4ArcArrowStyle>(std::max(cbbArrowStyle->currentIndex(), 0));
    value.bAutoAlign = cbAutoAlign->isChecked();
    value.bOcupy = cbOcupy->isChecked();
    AInfo.Value.Header.OffsetCoef = GetOffsets();
    GetColor(value.bAutoColor, value.Color);
}

void TNvx4FormEditAttachArc::ContinueStyleClick()
{
    const bool bWhole = IsWhole();
    // Picking a half replaces the shape at once. Going back to a whole arc does not restore the
    // earlier shape, which is not kept anywhere.
    if (!bWhole)
        rdgShape->SetItemIndex(HalfArcShape);
    lblTupletNumber->setEnabled(bWhole);
    sedTupletNumber->setEnabled(bWhole);
    gbArrowStyle->setEnabled(bWhole);
    // The reverse of the controls above: alignment to the line's edge is offered for halves, while
    // tuplet number and arrows belong to whole arcs.
    cbAutoAlign->setEnabled(!bWhole);
    UpdateLengthEnabled();
    // Last, so that the picture is drawn with the shape set above.
    UpdatePreview();
}

// The length is locked in one case, a half arc with automatic alignment ticked. A whole arc keeps
// it editable even if the disabled box is still ticked.
void TNvx4FormEditAttachArc::UpdateLengthEnabled()
{
    const bool bLength = IsWhole() || !cbAutoAlign->isChecked();
    ledLength->setEnabled(bLength);
    UpDownLength->setEnabled(bLength);
}

void TNvx4FormEditAttachArc::UpdatePreview()
{
    ShowFittedSymbol<TNvx4SymbolAttachArc>(imgPreview, GetPreviewInfo().Value.Arc);
}

bool ShowFormEditAttachArc(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TNvx4FormEditAttachArc>(AInfo);
}
