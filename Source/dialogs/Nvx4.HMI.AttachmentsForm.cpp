/*
 * Carries one attachment record into a form's controls and back, and gives the derived editors
 * their common controls and access to the anchor symbol. SetHMIFromInfo keeps the anchor indexes
 * and lets the derived form fill its controls before it redraws, since the preview reads both.
 * GetPreviewInfo builds its record through GetInfoFromHMI, the same path that reads the final
 * answer.
 */
#include "Nvx4.HMI.AttachmentsForm.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"

#include <QCheckBox>
#include <QGroupBox>

TNvx4HMIAttachmentsForm::TNvx4HMIAttachmentsForm(const QString& AFormClass, const QString& ACaption, int AWidth,
                                                 int AHeight, TNvx4SectionAttachmentsItemType AKind,
                                                 const std::array<QString, 3>& ACaptions)
    : TNvx4HMIForm(AFormClass, ACaption, AWidth, AHeight), FKind(AKind), FCaptions(ACaptions)
{
}

void TNvx4HMIAttachmentsForm::SetHMIFromInfo(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    if (!IsMyKind(AInfo))
        return;
    SetCaptionByEditType(FCaptions);
    FAttachTo = AInfo.AttachTo;
    FAttachIndexToChange = AInfo.AttachIndexToChange;
    SetHMIFromValue(AInfo);
    UpdatePreview();
}

void TNvx4HMIAttachmentsForm::GetInfoFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    if (!IsMyKind(AInfo))
        return;
    AInfo.EditType = FEditType;
    GetValueFromHMI(AInfo);
}

TrecNvx4FormInfo_EditAttachments TNvx4HMIAttachmentsForm::GetPreviewInfo() const
{
    TrecNvx4FormInfo_EditAttachments info;
    // Has to come first: GetInfoFromHMI returns without reading a control unless the record
    // already carries this form's kind.
    SetToKindDefault(info);
    info.AttachTo = FAttachTo;
    info.AttachIndexToChange = FAttachIndexToChange;
    GetInfoFromHMI(info);
    return info;
}

// ---- Offsets ----

void TNvx4HMIAttachmentsForm::AddOffsetEdits(const QRect& AX, const QRect& AY, QWidget* AParent, const QString& AColon)
{
    ledOffsetCoefX = AddLabeledEdit(QStringLiteral("ledOffsetCoefX"), QStringLiteral("偏移X") + AColon, AX, AParent);
    ledOffsetCoefY = AddLabeledEdit(QStringLiteral("ledOffsetCoefY"), QStringLiteral("偏移Y") + AColon, AY, AParent);
}

void TNvx4HMIAttachmentsForm::SetOffsets(const TGPPointF& AOffsetCoef)
{
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledOffsetCoefX, AOffsetCoef.X, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledOffsetCoefY, AOffsetCoef.Y, 2);
}

TGPPointF TNvx4HMIAttachmentsForm::GetOffsets() const
{
    return {TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledOffsetCoefX, 0),
            TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledOffsetCoefY, 0)};
}

// ---- Colour ----

namespace {
// Looked up at each call, so GetColor answers the ink colour of the options as they stand at that
// moment.
TGPColor InkColor() { return GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd(); }
} // namespace

TQkColorBox* TNvx4HMIAttachmentsForm::AddColorBox(const QRect& AGeometry, QWidget* AParent)
{
    ColorBox = new TQkColorBox(AParent ? AParent : this, AGeometry, true, InkColor());
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    return ColorBox;
}

void TNvx4HMIAttachmentsForm::SetColor(bool bAutoColor, TGPColor AColor)
{
    TQkMyUtilsVCL::ComboBox_SetItemIndex(ColorBox, bAutoColor ? 0 : ColorBox->IndexOfColor(AColor));
}

void TNvx4HMIAttachmentsForm::GetColor(bool& bAutoColor, TGPColor& AColor) const
{
    // A form without a colour box gets -1 here and so reads as automatic, like a box with nothing
    // selected.
    const int item = ColorBox ? ColorBox->currentIndex() : -1;
    bAutoColor = item <= 0;
    // The OR makes a picked colour fully opaque: 0x00112233 becomes 0xFF112233.
    AColor = bAutoColor ? InkColor() : (ColorBox->GetItemColor(item) | 0xFF000000u);
}

// ---- Occupied sides ----

QGroupBox* TNvx4HMIAttachmentsForm::AddOcupyGroup(const QRect& AGeometry, QWidget* AParent)
{
    QGroupBox* group = AddGroupBox(QStringLiteral("gbOcupy"), QStringLiteral("占位"), AGeometry, AParent);
    // SetOcupy and GetOcupy cast the position in these arrays to TNvx4AttachmentsOcupyType, so
    // another order here would exchange the sides.
    static constexpr const char* Names[] = {"cbOcupyUp", "cbOcupyDown", "cbOcupyLeft", "cbOcupyRight"};
    static constexpr const char16_t* Captions[] = {u"上", u"下", u"左", u"右"};
    // Eight pixels stay free at either side: a group 306 wide gives (306 - 16) / 4 = 72 for each
    // box, starting at 8, 80, 152 and 224.
    const int width = (AGeometry.width() - 16) / 4;
    for (int i = 0; i < 4; ++i)
        cbOcupy[i] = AddCheckBox(QString::fromLatin1(Names[i]), QString::fromUtf16(Captions[i]),
                                 QRect(8 + i * width, 20, width, 20), group);
    return group;
}

void TNvx4HMIAttachmentsForm::SetOcupy(TNvx4AttachmentsOcupyTypes AOcupy)
{
    for (int i = 0; i < 4; ++i)
        TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy[i], AOcupy.Contains(static_cast<TNvx4AttachmentsOcupyType>(i)));
}

TNvx4AttachmentsOcupyTypes TNvx4HMIAttachmentsForm::GetOcupy() const
{
    TNvx4AttachmentsOcupyTypes result;
    // Boxes that were never created are null and count as not occupied, so a form without the
    // group reads as an empty set.
    for (int i = 0; i < 4; ++i)
        if (cbOcupy[i] && cbOcupy[i]->isChecked())
            result.Include(static_cast<TNvx4AttachmentsOcupyType>(i));
    return result;
}

// ---- Arrows ----

void TNvx4HMIAttachmentsForm::StepEdit(TQkLabeledEdit* AEdit, bool bUp, const TrecStepRule& ARule)
{
    // The helper's flag asks for a step down, hence the negation.
    TQkMyUtilsVCL::LabeledEdit_AdjustValue(AEdit, ARule.Step, ARule.Decimals, !bUp, ARule.Min, ARule.Max);
}

TQkUpDown* TNvx4HMIAttachmentsForm::AddStepArrows(const QString& AName, TQkLabeledEdit* AEdit, const QRect& AGeometry,
                                                  const TrecStepRule& ARule, bool bCheckFirst, bool bRedraw,
                                                  QWidget* AParent)
{
    TQkUpDown* upDown = AddUpDown(AName, AGeometry, AParent);
    // The rule is captured by value although it arrives as a reference, so a caller may pass an
    // entry of a local table, as AddTransformControls does.
    upDown->OnClick = [this, AEdit, ARule, bCheckFirst, bRedraw](bool bUp) {
        if (bCheckFirst && !Check(true))
            return;
        StepEdit(AEdit, bUp, ARule);
        if (bRedraw)
            UpdatePreview();
    };
    return upDown;
}

// ---- The anchor ----

TNvx4SimpleBuffer* TNvx4HMIAttachmentsForm::GetModel() const { return GetDialogProvider().GetModelForPreviews(); }

TNvx4Symbol* TNvx4HMIAttachmentsForm::GetAnchorSymbol(std::vector<TNvx4Symbol*>& ANeighbours) const
{
    // Cleared before the first return, so a null answer leaves the caller an empty list and no
    // marks of an earlier anchor.
    ANeighbours.clear();
    TNvx4SimpleBuffer* model = GetModel();
    // FAttachTo starts at -1, so the range test also covers a form that was not filled yet.
    if (!model || FAttachTo < 0 || FAttachTo >= model->Basic_GetCount())
        return nullptr;
    const TNvx4Symbol* anchor = model->Basic_GetSymbol(FAttachTo);
    const TrecNvx4BasicSymbolInfo* basic = anchor ? anchor->GetBasicInfoPtr() : nullptr;
    if (!basic)
        return nullptr;
    // Indexes for which the model has no symbol are skipped, so the list holds no null pointers.
    for (int32_t attach : basic->AttachmentsInfo.GetAllAttachIndexArray())
        if (const TNvx4Symbol* symbol = model->Attach_GetSymbol(attach))
            // The preview routines colour a guide symbol for one draw and put it back.
            ANeighbours.push_back(const_cast<TNvx4Symbol*>(symbol));
    // This is the model's own symbol and no copy: whatever a caller changes for drawing must be
    // undone afterwards.
    return const_cast<TNvx4Symbol*>(anchor);
}
