/*
 * Collects where bar numbers are to be placed and how they are drawn, and previews their look. The
 * controls themselves hold the state: UpdatePreviews reads them through GetInfoFromHMI into a
 * temporary record, builds a symbol with BarNumber_GetSymbol and draws it alone and over the
 * sample line. ShowFormAddBarNumber runs the dialog itself because it has three outcomes: OK reads
 * the controls back, the remove button returns a special record, and any other result leaves the
 * caller's record as it was.
 */
#include "frmNvx4AddBarNumber.h"

#include "MyUtils.VCL.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <array>

namespace {

// The combo box index is stored as FrameType and passed on to ABC_GetText_BarNumber, so the order
// of these names must match the frame numbers used there.
constexpr std::array<const char16_t*, 21> FrameTypeNames{
    u"矩形", u"矩形-微圆角", u"矩形-小圆角", u"矩形-大圆角", u"椭圆", u"圆", u"矩形-虚线",
    u"矩形-微圆角-虚线", u"矩形-小圆角-虚线", u"矩形-大圆角-虚线", u"椭圆-虚线", u"圆-虚线", u"矩形-反白",
    u"矩形-微圆角-反白", u"矩形-小圆角-反白", u"矩形-大圆角-反白", u"椭圆-反白", u"圆-反白", u"圆括号",
    u"中括号", u"无"};

constexpr std::array<const char16_t*, 3> Tips{u"1. 本操作针对选区所在的行。", u"2. 将会首先删除已有的小节序号。",
                                              u"3. “起始”指的是选区第一行的行首小节应当对应的小节序号。"};

// The sample line of the second preview; the number stands on its basic symbol 1.
const char16_t SampleLine[] = u"| 3_5_ 6_6__5__ |";
constexpr float LabelStep = 0.05f;

} // namespace

// Makes the number's escaped text from the value, frame and digit count, puts it in a default
// record and builds the symbol from that. AStyle's position and scale are not applied here; the
// caller has to apply them when it draws the symbol, as UpdatePreviews does. The caller owns the
// result.
std::unique_ptr<TNvx4SymbolAttachText> BarNumber_GetSymbol(int32_t AValue, const TrecNvx4BarNumberStyle& AStyle)
{
    TrecNvx4SymbolAttachText record;
    record.SetToDefault();
    record.SetABCTextFromEscapedText(ABC_GetText_BarNumber(AValue, AStyle.FrameType, AStyle.DigitCount));
    record.FontUsage = fuAttachText1;
    record.bAutoColor = false;
    record.Color = aclBlack;
    auto symbol = std::make_unique<TNvx4SymbolAttachText>(&record);
    symbol->Update(false);
    return symbol;
}

TNvx4FormAddBarNumber::TNvx4FormAddBarNumber()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormAddBarNumber"), QStringLiteral("批量添加小节序号"), 520, 330)
{
    rbEveryLine = new QRadioButton(QStringLiteral("每行行首"), this);
    rbEveryLine->setObjectName(QStringLiteral("rbEveryLine"));
    rbEveryLine->setGeometry(12, 12, 90, 22);
    rbEveryCount = new QRadioButton(QStringLiteral("每隔"), this);
    rbEveryCount->setObjectName(QStringLiteral("rbEveryCount"));
    rbEveryCount->setGeometry(12, 40, 60, 22);
    // The group makes the two buttons exclude each other, which is why GetInfoFromHMI needs to
    // read only rbEveryLine.
    auto* group = new QButtonGroup(this);
    group->addButton(rbEveryLine);
    group->addButton(rbEveryCount);
    sedEveryCount = AddSpinEdit(QStringLiteral("sedEveryCount"), 1, 99, QRect(74, 40, 50, 22));
    AddLabel(QStringLiteral("lblEveryCount"), QStringLiteral("个小节"), QRect(128, 40, 50, 22));
    AddLabel(QStringLiteral("lblStart"), QStringLiteral("起始："), QRect(12, 72, 50, 22));
    sedStart = AddSpinEdit(QStringLiteral("sedStart"), -99, 999, QRect(74, 72, 60, 22));
    AddLabel(QStringLiteral("lblPosYCaption"), QStringLiteral("位置："), QRect(12, 104, 50, 22));
    lblPosY = AddLabel(QStringLiteral("lblPosY"), QString(), QRect(74, 104, 50, 22));
    AddUpDown(QStringLiteral("UpDownPosY"), QRect(128, 104, 30, 22))->OnClick = [this](bool bUp) {
        // The position lives only in the label's text, to two decimals. A QLabel has no signal for
        // a changed text, so the handler must redraw the previews itself; the scale below works
        // the same way.
        TQkMyUtilsVCL::Label_AdjustValue(lblPosY, bUp ? LabelStep : -LabelStep, 2);
        UpdatePreviews();
    };
    AddLabel(QStringLiteral("lblScaleXYCaption"), QStringLiteral("比例："), QRect(12, 136, 50, 22));
    lblScaleXY = AddLabel(QStringLiteral("lblScaleXY"), QString(), QRect(74, 136, 50, 22));
    AddUpDown(QStringLiteral("UpDownScaleXY"), QRect(128, 136, 30, 22))->OnClick = [this](bool bUp) {
        TQkMyUtilsVCL::Label_AdjustValue(lblScaleXY, bUp ? LabelStep : -LabelStep, 2);
        UpdatePreviews();
    };
    cbOcupy = AddCheckBox(QStringLiteral("cbOcupy"), QStringLiteral("占位"), QRect(12, 168, 80, 22));
    AddLabel(QStringLiteral("lblFrameType"), QStringLiteral("边框："), QRect(12, 196, 50, 22));
    QStringList frames;
    for (const char16_t* name : FrameTypeNames)
        frames << QString::fromUtf16(name);
    cbbFrameType = AddComboBox(QStringLiteral("cbbFrameType"), frames, QRect(74, 196, 150, 22));
    AddLabel(QStringLiteral("lblDigitCount"), QStringLiteral("位数："), QRect(12, 226, 50, 22));
    sedDigitCount = AddSpinEdit(QStringLiteral("sedDigitCount"), 1, 3, QRect(74, 226, 50, 22));
    imgPreview1 = AddPreviewImage(QStringLiteral("imgPreview1"), QRect(240, 12, 100, 100));
    imgPreview2 = AddPreviewImage(QStringLiteral("imgPreview2"), QRect(350, 12, 158, 100));
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(Tips), QRect(240, 120, 268, 130));
    AddOKCancelRemove(QRect(272, 292, 75, 25), QRect(353, 292, 75, 25), nullptr);
    // Closes the dialog with a result of its own, so that ShowFormAddBarNumber can tell removal
    // from OK and Cancel.
    btnRemove = AddButton(QStringLiteral("btnRemove"), QStringLiteral("删除"), QRect(434, 292, 75, 25),
                          [this] { done(ModalResult_Remove); });
    // Connected last, when the labels, boxes and images that UpdatePreviews uses all exist. The
    // interval and the two radio buttons are left out because neither preview depends on them.
    for (QSpinBox* spin : {sedStart, sedDigitCount})
        QObject::connect(spin, &QSpinBox::valueChanged, this, [this] { UpdatePreviews(); });
    QObject::connect(cbbFrameType, &QComboBox::currentIndexChanged, this, [this] { UpdatePreviews(); });
    QObject::connect(cbOcupy, &QCheckBox::toggled, this, [this] { UpdatePreviews(); });
}

void TNvx4FormAddBarNumber::SetHMIFromInfo(const TrecNvx4FormInfo_AddBarNumber& AInfo)
{
    TQkMyUtilsVCL::RadioButton_SetChecked(rbEveryLine, AInfo.Mode.bEveryLine);
    TQkMyUtilsVCL::RadioButton_SetChecked(rbEveryCount, !AInfo.Mode.bEveryLine);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedEveryCount, AInfo.Mode.EveryCount);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedStart, AInfo.Mode.Start);
    TQkMyUtilsVCL::Label_SetValue(lblPosY, AInfo.Style.PosYCoef, 2);
    TQkMyUtilsVCL::Label_SetValue(lblScaleXY, AInfo.Style.ScaleXY, 2);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy, AInfo.Style.bOcupy);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbFrameType, AInfo.Style.FrameType);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedDigitCount, AInfo.Style.DigitCount);
    // Qt's change signals come only when a value really changes, and the labels have none, so one
    // explicit call is needed to make the previews match the loaded record.
    UpdatePreviews();
}

void TNvx4FormAddBarNumber::GetInfoFromHMI(TrecNvx4FormInfo_AddBarNumber& AInfo) const
{
    AInfo.Mode.bEveryLine = rbEveryLine->isChecked();
    AInfo.Mode.EveryCount = sedEveryCount->value();
    AInfo.Mode.Start = sedStart->value();
    // The record's own value is the fallback for a label text that gives no number, so AInfo
    // should hold a usable value before the call.
    AInfo.Style.PosYCoef = TQkMyUtilsVCL::Label_GetValue_Single(lblPosY, AInfo.Style.PosYCoef);
    AInfo.Style.ScaleXY = TQkMyUtilsVCL::Label_GetValue_Single(lblScaleXY, AInfo.Style.ScaleXY);
    AInfo.Style.bOcupy = cbOcupy->isChecked();
    AInfo.Style.FrameType = cbbFrameType->currentIndex();
    AInfo.Style.DigitCount = sedDigitCount->value();
}

void TNvx4FormAddBarNumber::UpdatePreviews()
{
    TrecNvx4FormInfo_AddBarNumber info;
    GetInfoFromHMI(info);
    std::unique_ptr<TNvx4SymbolAttachText> symbol = BarNumber_GetSymbol(info.Mode.Start, info.Style);
    HMI_DrawSymbolToImage(imgPreview1->GetImage(), symbol.get(), true, 0.9f, true);
    imgPreview1->Changed();
    // The symbol carries neither the position nor the scale of the style, so both are passed here;
    // using ScaleXY in both directions keeps its proportions. The unique_ptr keeps ownership, and
    // the drawing functions only get the raw pointer.
    HMI_DrawABCTextWithAnchorToImage_Center(imgPreview2->GetImage(), QString::fromUtf16(SampleLine), 1, symbol.get(),
                                            TGPPointF(0, info.Style.PosYCoef), info.Style.ScaleXY,
                                            info.Style.ScaleXY);
    imgPreview2->Changed();
}

bool ShowFormAddBarNumber(TrecNvx4FormInfo_AddBarNumber& AInfo)
{
    TNvx4FormAddBarNumber form;
    form.SetHMIFromInfo(AInfo);
    const int result = form.ShowModal();
    if (result == TNvx4FormAddBarNumber::ModalResult_Remove) {
        // The defaults have to be set first, since they would overwrite the two fields that mark
        // removal. The marker lies outside the 1 to 99 of sedEveryCount, so an ordinary OK cannot
        // produce it.
        AInfo.SetToDefault();
        AInfo.Mode.bEveryLine = false;
        AInfo.Mode.EveryCount = TrecNvx4FormInfo_AddBarNumber::BarNumber_RemoveOnly;
        return true;
    }
    if (result != mrOk)
        return false;
    form.GetInfoFromHMI(AInfo);
    return true;
}
