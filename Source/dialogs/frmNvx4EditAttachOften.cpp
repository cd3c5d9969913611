/*
 * Edits one ready-made mark, chosen by index from a shared table of marks. The table supplies the
 * names for the combo box and, through TypeClick, the default offsets, scales and sides of a newly
 * picked mark. Loading a stored record is different: its own values must win over those defaults,
 * which is why SetHMIFromValue sets the type first. The combo index is used directly as the item
 * type, so the list has to keep the order of the enumeration.
 */
#include "frmNvx4EditAttachOften.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachOften.h"

#include <QLineEdit>

namespace {

using TStepRule = TNvx4HMIAttachmentsForm::TrecStepRule;
constexpr TStepRule OffsetStep{0.05f, -TNvx4HMIAttachmentsForm::NoLimit, TNvx4HMIAttachmentsForm::NoLimit, 2};
// Scales stop at 0.1 at the lower end, so the arrows cannot bring a mark to zero size or mirror
// it.
constexpr TStepRule ScaleStep{0.05f, 0.1f, TNvx4HMIAttachmentsForm::NoLimit, 2};
// Number of item types listed, from 0 to 48. It must follow the enumeration, or marks at its end
// could not be chosen.
constexpr int MarkCount = 49;

QStringList MarkNames()
{
    QStringList names;
    for (int i = 0; i < MarkCount; ++i) {
        const auto row = TNvx4AttachmentsGroupItemArray_Often::GetItemPtr(static_cast<TNvx4AttachmentsGroupItemType_Often>(i));
        // A type without a table row still gets an empty entry. Skipping it would shift the later
        // names: if type 7 had no row, type 8 would land at index 7 and be stored as 7.
        names << (row ? row->DetailName : QString());
    }
    return names;
}

} // namespace

TNvx4FormEditAttachOften::TNvx4FormEditAttachOften()
    : TNvx4HMIAttachmentsForm(QStringLiteral("TNvx4FormEditAttachOften"), QStringLiteral("编辑特殊记号"), 440, 360,
                              satitOften,
                              {QStringLiteral("添加特殊记号"), QStringLiteral("修改特殊记号"),
                               QStringLiteral("删除特殊记号")})
{
    AddLabel(QStringLiteral("lblType"), QStringLiteral("类型："), QRect(12, 12, 44, 22));
    cbbType = AddComboBox(QStringLiteral("cbbType"), MarkNames(), QRect(60, 12, 200, 22));
    AddOffsetEdits(QRect(70, 44, 70, 22), QRect(70, 76, 70, 22));
    AddStepArrows(QStringLiteral("UpDownOffsetX"), ledOffsetCoefX, QRect(142, 44, 16, 22), OffsetStep, true, false);
    AddStepArrows(QStringLiteral("UpDownOffsetY"), ledOffsetCoefY, QRect(142, 76, 16, 22), OffsetStep, true, false);
    ledScaleX = AddLabeledEdit(QStringLiteral("ledScaleX"), QStringLiteral("比例X："), QRect(240, 44, 60, 22));
    ledScaleY = AddLabeledEdit(QStringLiteral("ledScaleY"), QStringLiteral("比例Y："), QRect(240, 76, 60, 22));
    AddStepArrows(QStringLiteral("UpDownScaleX"), ledScaleX, QRect(302, 44, 16, 22), ScaleStep, true);
    AddStepArrows(QStringLiteral("UpDownScaleY"), ledScaleY, QRect(302, 76, 16, 22), ScaleStep, true);
    AddOcupyGroup(QRect(12, 106, 306, 50));
    AddLabel(QStringLiteral("lblColor"), QStringLiteral("颜色："), QRect(12, 164, 44, 22));
    AddColorBox(QRect(60, 164, 150, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 196, 416, 120));
    const QRect remove(191, 323, 75, 25);
    AddOKCancelRemove(QRect(272, 323, 75, 25), QRect(353, 323, 75, 25), &remove);

    // Connected only after the list is filled, so building the combo box does not load any
    // defaults.
    QObject::connect(cbbType, &QComboBox::currentIndexChanged, this, [this] { TypeClick(); });
    for (TQkLabeledEdit* edit : {ledScaleX, ledScaleY})
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    QObject::connect(ColorBox, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
}

void TNvx4FormEditAttachOften::SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    // A default needs a concrete mark, and the first one is taken, which is also what
    // GetValueFromHMI uses when nothing is selected.
    AInfo.SetToDefaultForAddOften(static_cast<TNvx4AttachmentsGroupItemType_Often>(0));
}

bool TNvx4FormEditAttachOften::Check(bool bShowMessage)
{
    // The scales are checked along with the offsets, since all four boxes are read as numbers.
    return CheckNumbers(bShowMessage, {ledOffsetCoefX, ledOffsetCoefY, ledScaleX, ledScaleY});
}

void TNvx4FormEditAttachOften::SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    const TrecNvx4SymbolAttachOften& value = AInfo.Value.Often;
    // Must stay first. If the index change runs TypeClick, it fills the offsets, scales and sides
    // with the mark's defaults, and the lines below then replace them with the stored values.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbType, value.ItemType);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledScaleX, value.Transform.Sx, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledScaleY, value.Transform.Sy, 2);
    SetOcupy(value.Ocupy);
    SetOffsets(AInfo.Value.Header.OffsetCoef);
    SetColor(value.bAutoColor, value.Color);
}

void TNvx4FormEditAttachOften::GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    TrecNvx4SymbolAttachOften& value = AInfo.Value.Often;
    // With no selection the index is -1, which max turns into 0, the first mark, so that no
    // negative value reaches the enumeration.
    value.ItemType = static_cast<TNvx4AttachmentsGroupItemType_Often>(std::max(cbbType->currentIndex(), 0));
    // The form edits only the two scales. The reset comes first so that the other parts of the
    // transform take their defaults, and Sx and Sy are then written over it.
    value.Transform.SetToDefault();
    value.Transform.Sx = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledScaleX, 1.0f);
    value.Transform.Sy = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledScaleY, 1.0f);
    value.Ocupy = GetOcupy();
    AInfo.Value.Header.OffsetCoef = GetOffsets();
    GetColor(value.bAutoColor, value.Color);
}

void TNvx4FormEditAttachOften::TypeClick()
{
    const auto row =
        TNvx4AttachmentsGroupItemArray_Often::GetItemPtr(static_cast<TNvx4AttachmentsGroupItemType_Often>(cbbType->currentIndex()));
    // Without a table row the controls keep their values and only the preview is redrawn. The
    // colour is not among the loaded defaults, so the user's choice stays when the mark changes.
    if (row) {
        SetOffsets(row->OffsetCoef);
        TQkMyUtilsVCL::LabeledEdit_SetValue(ledScaleX, row->Transform.Sx, 2);
        TQkMyUtilsVCL::LabeledEdit_SetValue(ledScaleY, row->Transform.Sy, 2);
        SetOcupy(row->Ocupy);
    }
    // The scale boxes may already have redrawn the preview halfway through, with old and new
    // values mixed. This last call draws the complete set.
    UpdatePreview();
}

void TNvx4FormEditAttachOften::UpdatePreview()
{
    // Only the Often part is passed on, so the offsets, which live in the header, play no role in
    // this preview.
    ShowFittedSymbol<TNvx4SymbolAttachOften>(imgPreview, GetPreviewInfo().Value.Often);
}

bool ShowFormEditAttachOften(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TNvx4FormEditAttachOften>(AInfo);
}
