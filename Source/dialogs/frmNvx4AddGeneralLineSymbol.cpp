/*
 * Lets the user describe a general line and previews the special text made from it. The controls
 * hold the state; UpdatePreview reads them into a temporary record and converts that with
 * ToRecNvx4SymbolAttachText. A change of type goes through TypeChanged, which also switches the
 * volta group on or off before the redraw. Code that sets the text of the length or angle edit
 * must call UpdatePreview itself, because these edits are connected through textEdited, which Qt
 * sends only when the user edits.
 */
#include "frmNvx4AddGeneralLineSymbol.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

// The index is cast to TNvx4GeneralLineType, so the order must follow that enum. The numbers in
// the captions count from 1: "11" is index 10.
constexpr std::array<const char16_t*, 22> TypeNames{
    u"01: 直线", u"02: 虚线", u"03: 点线", u"04: 波浪线", u"05: 直线-带箭头", u"06: 虚线-带箭头",
    u"07: 波浪线-带箭头", u"08: 直线-带单侧箭头", u"09: 波浪线-带tr", u"10: 波浪线-带圆圈", u"11: 虚线房子-完整",
    u"12: 虚线房子-左半边", u"13: 虚线房子-右半边", u"14: 实线房子-完整 ", u"15: 实线房子-左半边",
    u"16: 实线房子-右半边", u"17: 无定次反复(眼镜)", u"18. 大括号", u"19. 波浪线-锯齿", u"20. 波浪线-锯齿2",
    u"21. 波浪线-正弦", u"22. 波浪线-半圆"};
constexpr std::array<const char16_t*, 14> VoltaTexts{u"(无)", u"8va", u"高8度", u"低8度", u"1.",  u"2.", u"3.",
                                                     u"①",   u"②",  u"③",   u"结束句", u"渐慢", u"rit.", u"H:渐慢"};
constexpr std::array<const char16_t*, 5> TextPositions{u"开头", u"左侧", u"中间", u"右侧", u"末尾"};
constexpr std::array<const char16_t*, 5> Tips{
    u"(1) 添加了通用线条符号之后，可在扩展模式下，用鼠标拖动其两端调整长度(Ctrl+方向键也可)，", u"拖动其中间部位移动位置。",
    u"(2) 注意：通用线条符号本质上是一种特殊文字。所以，双击之后弹出的将会是“修改特殊文字”对", u"话框。可以在其中进行各种修改设定。",
    u"(3) 房子可以带有文字。"};
constexpr int Angles[] = {-270, -180, -90, -75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75, 90, 180, 270};
// The volta kinds, 11 to 16 of the list.
constexpr int FirstVoltaType = 10;
constexpr int LastVoltaType = 15;
// Must equal the first entry of VoltaTexts character for character, because GetInfoFromHMI
// recognises the missing text by comparing strings, not by index.
const char16_t NoText[] = u"(无)";

QStringList Captions(std::span<const char16_t* const> ATexts) { return HMI_LinesOf(ATexts); }

} // namespace

TNvx4FormAddGeneralLineSymbol::TNvx4FormAddGeneralLineSymbol()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormAddGeneralLineSymbol"), QStringLiteral("添加通用线条符号"), 560, 360)
{
    AddLabel(QStringLiteral("lblType"), QStringLiteral("类型："), QRect(12, 12, 50, 22));
    cbbType = AddComboBox(QStringLiteral("cbbType"), Captions(TypeNames), QRect(90, 12, 180, 22));
    edtLength = AddLabeledEdit(QStringLiteral("edtLength"), QStringLiteral("长度(mm)："), QRect(90, 44, 70, 22));
    AddUpDown(QStringLiteral("UpDownLength"), QRect(164, 44, 30, 22))->OnClick = [this](bool bUp) {
        // Steps by 1 mm with one decimal and gives 5 as the lower limit. The flag is true for the
        // down button, so the step itself stays positive.
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(edtLength, 1, 1, !bUp, 5, 9999.9f);
        UpdatePreview();
    };
    edtAngle = AddLabeledEdit(QStringLiteral("edtAngle"), QStringLiteral("旋转角度："), QRect(90, 76, 70, 22));
    AddUpDown(QStringLiteral("UpDownAngle"), QRect(164, 76, 30, 22))->OnClick = [this](bool bUp) {
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(edtAngle, 5, 0, !bUp, -9999.9f, 9999.9f);
        UpdatePreview();
    };
    QStringList angles;
    for (int angle : Angles)
        angles << QString::number(angle);
    pmAngles = TQkMyUtilsVCL::CreateMenuFromStringArray(angles, [this](QAction* AItem) {
        TQkMyUtilsVCL::LabeledEdit_SetText(edtAngle, AItem->text());
        UpdatePreview();
    });
    // The parent makes the dialog delete the menu. The current window flags are passed along
    // because setParent would otherwise reset them, and the menu would lose its popup window type.
    pmAngles->setParent(this, pmAngles->windowFlags());
    pmAngles->setObjectName(QStringLiteral("pmAngles"));
    // The handler given to AddButton stays empty: placing the menu needs the button's pointer,
    // which exists only once AddButton has returned. The real handler is connected next and opens
    // the menu at the button's lower left corner.
    QPushButton* more = AddButton(QStringLiteral("btnAngles"), QStringLiteral("…"), QRect(198, 76, 30, 22), [] {});
    QObject::connect(more, &QPushButton::clicked, this,
                     [this, more] { pmAngles->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    gbFangZi = AddGroupBox(QStringLiteral("gbFangZi"), QStringLiteral("房子"), QRect(12, 110, 258, 110));
    AddLabel(QStringLiteral("lblText"), QStringLiteral("文字："), QRect(10, 22, 50, 22), gbFangZi);
    cbbText = AddComboBox(QStringLiteral("cbbText"), Captions(VoltaTexts), QRect(64, 22, 120, 22), gbFangZi);
    cbbText->setEditable(true);
    AddLabel(QStringLiteral("lblTextPos"), QStringLiteral("位置："), QRect(10, 50, 50, 22), gbFangZi);
    cbbTextPos = AddComboBox(QStringLiteral("cbbTextPos"), Captions(TextPositions), QRect(64, 50, 120, 22), gbFangZi);
    cbFangZiIsDown = AddCheckBox(QStringLiteral("cbFangZiIsDown"), QStringLiteral("开口向上"), QRect(10, 78, 120, 22), gbFangZi);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(284, 12, 264, 208));
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(Tips), QRect(12, 228, 536, 90));
    AddOKCancelRemove(QRect(392, 326, 75, 25), QRect(473, 326, 75, 25), nullptr);
    QObject::connect(cbbType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
    QObject::connect(cbbTextPos, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    // The box is editable, and typing in it need not change the index, so the preview follows the
    // text signal instead.
    QObject::connect(cbbText, &QComboBox::currentTextChanged, this, [this] { UpdatePreview(); });
    QObject::connect(cbFangZiIsDown, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    for (TQkLabeledEdit* edit : {edtLength, edtAngle})
        QObject::connect(edit, &QLineEdit::textEdited, this, [this] { UpdatePreview(); });
}

void TNvx4FormAddGeneralLineSymbol::SetHMIFromInfo(const TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo)
{
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbType, AInfo.AType);
    TQkMyUtilsVCL::LabeledEdit_SetValue(edtLength, AInfo.ALength, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(edtAngle, AInfo.ARotateAngle, 0);
    // An empty text is shown as "(无)", and GetInfoFromHMI turns that back into an empty one, so
    // the placeholder does not reach the record.
    TQkMyUtilsVCL::ComboBox_SetText(cbbText, AInfo.AText.isEmpty() ? QString::fromUtf16(NoText) : AInfo.AText);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbTextPos, AInfo.ATextPos);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbFangZiIsDown, AInfo.AbFangZiIsDown);
    // Called even though cbbType is connected to it: Qt sends no signal when the index stays the
    // same, and the volta group and preview must still match the loaded record.
    TypeChanged();
}

void TNvx4FormAddGeneralLineSymbol::GetInfoFromHMI(TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo) const
{
    // Gives defined values to fields that no control covers, which matters for the fresh record in
    // UpdatePreview.
    AInfo.SetToDefault();
    // The index is -1 when nothing is selected; max turns that into the first type before the cast
    // to the enum.
    AInfo.AType = static_cast<TNvx4GeneralLineType>(std::max(cbbType->currentIndex(), 0));
    AInfo.ALength = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtLength, 20.0f);
    const QString text = cbbText->currentText();
    AInfo.AText = text == QString::fromUtf16(NoText) ? QString() : text;
    AInfo.ATextPos = static_cast<TNvx4FangZiTextPos>(std::max(cbbTextPos->currentIndex(), 0));
    AInfo.AbFangZiIsDown = cbFangZiIsDown->isChecked();
    AInfo.ARotateAngle = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edtAngle, 0);
}

bool TNvx4FormAddGeneralLineSymbol::Check(bool bShowMessage) { return CheckNumbers(bShowMessage, {edtLength, edtAngle}); }

void TNvx4FormAddGeneralLineSymbol::TypeChanged()
{
    const int type = cbbType->currentIndex();
    // Indices 10 to 15 enable the group, and -1 for no selection disables it. Disabling does not
    // clear the controls, and GetInfoFromHMI reads them whatever the type is.
    gbFangZi->setEnabled(type >= FirstVoltaType && type <= LastVoltaType);
    UpdatePreview();
}

void TNvx4FormAddGeneralLineSymbol::UpdatePreview()
{
    TrecNvx4FormInfo_AddGeneralLineSymbol info;
    GetInfoFromHMI(info);
    TrecNvx4SymbolAttachText record = info.ToRecNvx4SymbolAttachText();
    // The fixed black is set on the preview's own record and does not reach the caller's info.
    record.bAutoColor = false;
    record.Color = aclBlack;
    TNvx4SymbolAttachText symbol(&record);
    symbol.Update(false);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormAddGeneralLineSymbol(TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo)
{
    return HMI_ShowForm<TNvx4FormAddGeneralLineSymbol>(AInfo);
}
