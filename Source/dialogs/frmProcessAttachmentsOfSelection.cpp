/*
 * Shows a modal window for changing the attachment symbols of a selection in bulk.
 * ShowFormProcessAttachmentsOfSelection builds the form, loads the counts and selection data into
 * it, and runs it until it closes. Each operation button packs the ticked kinds and one value into
 * an operation record and sends it to the main window at once, so several operations can follow
 * each other while the window stays open. Nothing is collected on closing. Two tables drive the
 * boxes and buttons, and the counts decide which boxes can be ticked.
 */
#include "frmProcessAttachmentsOfSelection.h"

#include "MyUtils.Messages.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.ToolWindowMessages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace {

// The kinds' boxes, top to bottom: their objects and caption formats.
struct TrecObjectBox {
    // Serves both as the index into FItemsCount and as the member put into the operation's object
    // set.
    TNvx5AttachmentsOperationObject Object;
    const char* Name;
    // %1 takes the count in ShowCounts: with 3 texts the first box reads "特殊文字  (3个)".
    const char16_t* Caption;
};
// FObjectBoxes is filled and read by the same index as this table, so row order is also the order
// of the boxes on screen.
constexpr std::array<TrecObjectBox, 5> ObjectBoxes{{
    {aooAttachText, "cbAttachText", u"特殊文字  (%1个)"},
    {aooAttachExtend, "cbAttachExtend", u"扩展符号  (%1个)"},
    {aooAttachOften, "cbAttachOften", u"特殊记号  (%1个)"},
    {aooAttachDynamic, "cbAttachDynamic", u"渐强渐弱  (%1个)"},
    {aooAttachBranch, "cbAttachBranch", u"临时声部  (%1个)"},
}};

// The buttons of the group "操作", in two columns.
struct TrecOperationButton {
    TNvx5AttachmentsOperationType AType;
    const char* Name;
    const char16_t* Caption;
};
// The size must match the rows: a larger number would leave zeroed rows whose null names and
// captions reach the constructor.
constexpr std::array<TrecOperationButton, 13> OperationButtons{{
    {aotMoveUp, "btnMoveUp", u"上移"},
    {aotMoveDown, "btnMoveDown", u"下移"},
    {aotMoveLeft, "btnMoveLeft", u"左移"},
    {aotMoveRight, "btnMoveRight", u"右移"},
    {aotSetPosX, "btnSetPosX", u"设定X位置"},
    {aotSetPosY, "btnSetPosY", u"设定Y位置"},
    {aotEnlarge, "btnEnlarge", u"放大"},
    {aotNarrow, "btnNarrow", u"缩小"},
    {aotSetScaleXY, "btnSetScaleXY", u"设定XY比例"},
    {aotSetColor, "btnSetColor", u"设定颜色"},
    {aotVertAlign, "btnVertAlign", u"垂直对齐"},
    {aotCopyToClipboard, "btnCopyToClipboard", u"复制到剪贴板"},
    {aotDelete, "btnDelete", u"删除"},
}};

constexpr std::array<const char16_t*, 7> HelpLines{
    u"批量修改选区符号功能:",
    u"",
    u"此功能用于修改选区内部关联的各类Attachments类符号的位置、大小、颜色等. 还可以批量删除选区内的各类符号。",
    u"",
    u"标准模式，鼠标抹黑选中若干音符，点击菜单“工具-->批量修改选区…”，将会出现批量修改对话框。",
    u"",
    u"或者，扩展模式，鼠标点击页面空白处并拖动，将会出现一个动态的虚线选框，松开鼠标之后，也将会弹出批量修改对话框。",
};
// The clipboard gets PDF and PNG pictures here, not EMF: the help says so.
const char16_t HelpCopyLine[] =
    u"其中的“复制到剪贴板”功能，用于将扩展模式鼠标选框区域以矢量PDF格式(以及PNG图片)复制粘贴到Word等外部程序当中.";

const char16_t BranchWarning[] =
    u"注意：您选择了选区内的临时声部作为操作对象. 临时声部通常只用于设定颜色，而不宜设定其位置和大小.";

constexpr float ValueStep = 0.05f;

// A function rather than a constant, so the colour is read from the options each time the window
// is built.
TGPColor InkColor() { return GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd(); }

} // namespace

// Creates the controls only. The kinds' boxes have no caption until SetHMIFromInfo runs, so that
// call must come before the window is shown.
TFormProcessAttachmentsOfSelection::TFormProcessAttachmentsOfSelection(QObject* AMainForm)
    : TNvx4HMIForm(QStringLiteral("TFormProcessAttachmentsOfSelection"), QStringLiteral("批量修改选区符号"), 440, 400),
      FMainForm(AMainForm)
{
    QGroupBox* objects = AddGroupBox(QStringLiteral("gbObjects"), QStringLiteral("操作对象"), QRect(12, 8, 180, 160));
    for (size_t i = 0; i < ObjectBoxes.size(); ++i) {
        FObjectBoxes[i] = AddCheckBox(QString::fromLatin1(ObjectBoxes[i].Name), QString(),
                                      QRect(10, 22 + static_cast<int>(i) * 26, 160, 22), objects);
        // Only a user's tick brings up the warning, because Qt does not emit clicked for
        // setChecked. The tick stays on; the message is advice and blocks nothing.
        if (ObjectBoxes[i].Object == aooAttachBranch)
            QObject::connect(FObjectBoxes[i], &QCheckBox::clicked, this, [this](bool bChecked) {
                if (bChecked)
                    GetDialogProvider().ShowMessage(QString::fromUtf16(BranchWarning), windowTitle());
            });
    }
    QGroupBox* values = AddGroupBox(QStringLiteral("gbValues"), QStringLiteral("数值"), QRect(12, 176, 180, 180));
    edtPosX = AddLabeledEdit(QStringLiteral("edtPosX"), QStringLiteral("X位置："), QRect(70, 22, 60, 22), values);
    edtPosY = AddLabeledEdit(QStringLiteral("edtPosY"), QStringLiteral("Y位置："), QRect(70, 50, 60, 22), values);
    edtScale = AddLabeledEdit(QStringLiteral("edtScale"), QStringLiteral("比例："), QRect(70, 78, 60, 22), values);
    struct TStep {
        TQkLabeledEdit* Edit;
        float Min;
        float Max;
    };
    const TStep steps[] = {{edtPosX, -9999.9f, 9999.9f}, {edtPosY, -9999.9f, 9999.9f}, {edtScale, 0.1f, 10.0f}};
    // The name is derived from the edit's: "edtPosX" without its first three letters gives
    // "UpDownPosX". The handler captures step by value, since the steps array is gone once the
    // constructor returns.
    for (const TStep& step : steps)
        AddUpDown(QStringLiteral("UpDown") + step.Edit->objectName().mid(3),
                  QRect(134, step.Edit->y(), 30, 22), values)
            ->OnClick = [step](bool bUp) {
            TQkMyUtilsVCL::LabeledEdit_AdjustValue(step.Edit, ValueStep, 2, !bUp, step.Min, step.Max);
        };
    cbColor = new TQkColorBox(values, QRect(10, 110, 160, 22), true, InkColor());
    cbColor->setObjectName(QStringLiteral("cbColor"));
    cbbVertAlign = AddComboBox(QStringLiteral("cbbVertAlign"),
                               {QStringLiteral("顶部"), QStringLiteral("中部"), QStringLiteral("底部")},
                               QRect(10, 142, 160, 22), values);
    QGroupBox* operations = AddGroupBox(QStringLiteral("gbOperations"), QStringLiteral("操作"), QRect(204, 8, 224, 348));
    // Row i stands at y = 22 + 25 * i, so the thirteenth covers 322 to 345 in a group 348 high.
    // Another row needs a taller group or a smaller pitch.
    for (size_t i = 0; i < OperationButtons.size(); ++i) {
        const TrecOperationButton& row = OperationButtons[i];
        QPushButton* button =
            AddButton(QString::fromLatin1(row.Name), QString::fromUtf16(row.Caption),
                      QRect(10, 22 + static_cast<int>(i) * 25, 200, 23), [this, type = row.AType] { ButtonClick(type); },
                      operations);
        // SetHMIFromInfo uses this pointer without a check, so the table must keep its copy row.
        if (row.AType == aotCopyToClipboard)
            btnCopyToClipboard = button;
    }
    AddButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), QRect(12, 366, 75, 25), [this] { ShowHelp(); });
    AddButton(QStringLiteral("btnClose"), QStringLiteral("关闭"), QRect(353, 366, 75, 25), [this] { done(mrOk); });
}

void TFormProcessAttachmentsOfSelection::SetHMIFromInfo(const TrecFormInfo_ProcessAttachmentsOfSelection& AInfo)
{
    FItemsCount = AInfo.ItemsCount;
    FOperation = AInfo.Operation;
    ShowCounts();
    TQkMyUtilsVCL::LabeledEdit_SetText(edtPosX, QStringLiteral("0.00"));
    TQkMyUtilsVCL::LabeledEdit_SetText(edtPosY, QStringLiteral("-2.50"));
    TQkMyUtilsVCL::LabeledEdit_SetText(edtScale, QStringLiteral("1.00"));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbColor, 0);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbVertAlign, 0);
    // Copying works on a framed area, so the button is available only when the selection was made
    // by dragging a frame.
    btnCopyToClipboard->setEnabled(FOperation.bSelectingAreaMode);
}

// Left empty because every operation has already been sent from ButtonClick; there is no result to
// hand back.
void TFormProcessAttachmentsOfSelection::GetInfoFromHMI(TrecFormInfo_ProcessAttachmentsOfSelection& /*AInfo*/) const {}

void TFormProcessAttachmentsOfSelection::ShowCounts()
{
    for (size_t i = 0; i < ObjectBoxes.size(); ++i) {
        const int32_t count = FItemsCount[ObjectBoxes[i].Object];
        FObjectBoxes[i]->setText(QString::fromUtf16(ObjectBoxes[i].Caption).arg(count));
        FObjectBoxes[i]->setEnabled(count > 0);
        // A kind with nothing left is unticked as well as disabled; otherwise its tick would still
        // be picked up by GetOperation, which looks only at isChecked.
        if (count <= 0)
            TQkMyUtilsVCL::CheckBox_SetChecked(FObjectBoxes[i], false);
    }
}

// Builds a fresh record from the present state of the controls. The area mode and rectangle come
// from the stored FOperation, and AType decides which single control supplies Data.
TrecNvx5AttachmentsOperation TFormProcessAttachmentsOfSelection::GetOperation(TNvx5AttachmentsOperationType AType) const
{
    TrecNvx5AttachmentsOperation operation;
    operation.SetToDefault();
    operation.bSelectingAreaMode = FOperation.bSelectingAreaMode;
    operation.SelectingArea = FOperation.SelectingArea;
    for (size_t i = 0; i < ObjectBoxes.size(); ++i)
        if (FObjectBoxes[i]->isChecked())
            operation.Objects.Include(ObjectBoxes[i].Object);
    operation.AType = AType;
    switch (AType) {
    // The fallback values here and below repeat the starting texts set in SetHMIFromInfo (0.00,
    // -2.50, 1.00); change them together.
    case aotSetPosX: operation.Data.SetValue_Single(TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtPosX, 0.0f)); break;
    case aotSetPosY: operation.Data.SetValue_Single(TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtPosY, -2.5f)); break;
    case aotEnlarge:
    case aotNarrow:
    case aotSetScaleXY:
        operation.Data.SetValue_Single(TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtScale, 1.0f));
        break;
    case aotSetColor: {
        const int index = cbColor->currentIndex();
        // Entries after the first are sent with full alpha, for example 0x00FF0000 becomes
        // 0xFFFF0000. The first entry, or no selection (-1), sends 0.
        operation.Data.SetValue_Color(index > 0 ? cbColor->GetItemColor(index) | 0xFF000000u : 0);
        break;
    }
    // Qt reports -1 when no entry is selected; max turns that into 0, the top alignment.
    case aotVertAlign: operation.Data.SetValue_Integer(std::max(cbbVertAlign->currentIndex(), 0)); break;
    // The four moves, copying and deleting take no value from the controls.
    default: operation.Data.SetValue_Integer(0); break;
    }
    return operation;
}

void TFormProcessAttachmentsOfSelection::ButtonClick(TNvx5AttachmentsOperationType AType)
{
    const TrecNvx5AttachmentsOperation operation = GetOperation(AType);
    // Copying is let through without a ticked kind, as it concerns the framed area and not chosen
    // objects.
    if (AType != aotCopyToClipboard && operation.Objects.IsEmpty()) {
        GetDialogProvider().ShowMessage(QStringLiteral("未选择任何操作对象."), windowTitle());
        return;
    }
    // The message carries the address of a local record, so the receiver must finish with it
    // during the call and must not keep the pointer.
    SendMessage(FMainForm, WM_ATTACHMENTSTOOL_BUTTONCLICK, reinterpret_cast<intptr_t>(&operation), 0);
    if (AType != aotDelete)
        return;
    // The counts are adjusted here, without asking the main window again. With 3 texts and 2 marks
    // and only texts ticked, the counts become 0 and 2, and ShowCounts then disables and unticks
    // the text box.
    for (size_t i = 0; i < ObjectBoxes.size(); ++i)
        if (operation.Objects.Contains(ObjectBoxes[i].Object))
            FItemsCount[ObjectBoxes[i].Object] = 0;
    ShowCounts();
}

void TFormProcessAttachmentsOfSelection::ShowHelp()
{
    QStringList lines = HMI_LinesOf(HelpLines);
    lines << QString() << QString::fromUtf16(HelpCopyLine);
    GetDialogProvider().ShowMessage(lines.join(QStringLiteral("\r\n")), windowTitle());
}

void TFormProcessAttachmentsOfSelection::FormKeyDown(uint16_t& Key, TShiftState /*Shift*/)
{
    // Enter and Esc close the window as "关闭" does.
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
        // The key is zeroed through the reference, the VCL way of marking it as used up. Shift
        // keys are ignored, so Shift+Enter closes the window too.
        Key = 0;
        done(mrOk);
    }
}

// The result is true however the window was closed, so a caller cannot read from it whether
// anything was changed.
bool ShowFormProcessAttachmentsOfSelection(TrecFormInfo_ProcessAttachmentsOfSelection& AInfo, QObject* AMainForm)
{
    TFormProcessAttachmentsOfSelection form(AMainForm);
    form.SetHMIFromInfo(AInfo);
    form.ShowModal();
    return true;
}
