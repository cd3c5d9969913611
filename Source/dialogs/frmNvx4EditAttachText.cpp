/*
 * Edits a free text or code attachment together with its font usage, placement, transform, sides,
 * colour and hidden flag. The text can be typed, taken from the catalogue dialog or corrected by
 * the detection dialog; each way ends in the same edit box. Commas are stored in an escaped form
 * and shown plainly, so AttachText_ShowCommas is applied on loading and AttachText_EscapeCommas on
 * saving. The related bar and note are shown for information and are not written back. DrawMark
 * paints a copy of the record adjusted for the preview.
 */
#include "frmNvx4EditAttachText.h"

#include "MyUtils.VCL.h"
#include "MyUtils.Windows.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.HMI.Common.h"
#include "frmNvx5DetectABCText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

namespace {

// A backslash and the comma's decimal character code, 44, padded to five digits.
const QString EscapedComma = QStringLiteral("\\00044");
// The virtual key codes of the function keys are consecutive, so F2 follows F1 directly.
constexpr uint16_t KeyF2 = VK_F1 + 1;

const char16_t* const HelpLines[] = {
    u"“特殊文字”编辑窗口帮助",
    u"-------------------------------------",
    u"",
    u"特殊文字的功能极为强大：可实现任意文字，任意字体，任意大小，任意颜色，多种变换.",
    u"(1) 可实现任意文字，任意字体，任意大小，任意颜色，多种变换.",
    u"(2) 通过使用ABC代码，还可实现音符、调号、拍号、倚音、和弦、小节序号、和弦标记等等.",
    u"(3) 特殊文字在添加之后，可双击进行详细编辑修改. 还可以进行复制粘贴操作.",
    u"",
    u"本窗口相关快捷键：",
    u"(1) F1-->设置ABC代码",
    u"(2) F2-->自动更正ABC代码",
    u"",
    u"在扩展模式下，点击某个特殊文字，使其高亮(变成蓝底白字)，然后可使用如下快捷:",
};

// The font usages offered: fuDefault to fuWaterMark (item i is usage i + 1).
QStringList FontUsageItems() { return ABC_FontUsageDisplayNames().mid(1); }

} // namespace

// Replaces commas by their escaped form before the text is stored. For example "a,b" splits into
// two parts and becomes a\00044b, while "ab" has one part and is returned unchanged.
QString AttachText_EscapeCommas(const QString& AText)
{
    if (AText.isEmpty())
        return AText;
    // A lone comma is settled here, so its result does not depend on how many parts the split
    // would report for it.
    if (AText == QStringLiteral(","))
        return EscapedComma;
    TRangeArray parts;
    ABC_SplitRange(AText, TQkRange::Create(0, static_cast<int32_t>(AText.size())), u',', true, true, parts);
    // Fewer than two parts means that no comma separates anything. Once there are two or more,
    // every comma in the text is replaced, not only those at which the split was made.
    if (parts.size() < 2)
        return AText;
    // QString::replace changes the string in place, so it works on a copy of the const argument.
    QString result = AText;
    return result.replace(u',', EscapedComma);
}

// The reverse of AttachText_EscapeCommas for display: a\00044b is shown as "a,b", and saving
// escapes it again.
QString AttachText_ShowCommas(const QString& AText)
{
    QString result = AText;
    return result.replace(EscapedComma, QStringLiteral(","));
}

TNvx4FormEditAttachText::TNvx4FormEditAttachText()
    : TNvx4HMIAttachPlacementForm(QStringLiteral("TNvx4FormEditAttachText"), QStringLiteral("编辑特殊文字"), satitText,
                                  {QStringLiteral("添加特殊文字"), QStringLiteral("修改特殊文字"),
                                   QStringLiteral("删除特殊文字")},
                                  HMI_LinesOf(HelpLines), true)
{
    AddLabel(QStringLiteral("lblText"), QStringLiteral("文字(或代码)："), QRect(12, 12, 90, 22));
    // The form is the Qt parent of the edit and of the menu below, so both are deleted with it.
    btnedText = new TQkButtonedEdit(this);
    btnedText->setObjectName(QStringLiteral("btnedText"));
    btnedText->setGeometry(104, 12, 214, 24);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu_Text"));
    menu->addAction(QStringLiteral("设置ABC代码…"), this, [this] { SetABCTextFromCatalogue(); });
    menu->addAction(QStringLiteral("自动更正…"), this, [this] { AutoCorrect(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Windows字符映射程序…"), this, [] { TQkMyUtilsWindows::MyShellExec_CharMap(true); });
    menu->addAction(QStringLiteral("Windows造字程序…"), this, [] { TQkMyUtilsWindows::MyShellExec_EudcEdit(true); });
    btnedText->SetDropDownMenu(menu);
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(243, 42, 75, 25),
              [this] { SetABCTextFromCatalogue(); });
    AddLabel(QStringLiteral("lblFontUsage"), QStringLiteral("字体："), QRect(12, 44, 40, 22));
    cbbFontUsage = AddComboBox(QStringLiteral("cbbFontUsage"), FontUsageItems(), QRect(56, 44, 120, 22));
    cbHide = AddCheckBox(QStringLiteral("cbHide"), QStringLiteral("隐藏"), QRect(184, 44, 56, 22));
    QGroupBox* relation = AddGroupBox(QStringLiteral("gbHorzLocation"), QStringLiteral("关联位置"), QRect(12, 76, 306, 56));
    AddLabel(QStringLiteral("lblMeasurePos"), QStringLiteral("第"), QRect(10, 24, 16, 22), relation);
    // Positions inside the group box are relative to it, since it is passed as the parent.
    sedHorzLocation_MeasurePos = AddSpinEdit(QStringLiteral("sedHorzLocation_MeasurePos"), 0, 99999,
                                             QRect(28, 24, 70, 22), relation);
    AddLabel(QStringLiteral("lblMeasure"), QStringLiteral("小节，第"), QRect(102, 24, 56, 22), relation);
    sedHorzLocation_NotePos =
        AddSpinEdit(QStringLiteral("sedHorzLocation_NotePos"), 0, 99999, QRect(160, 24, 70, 22), relation);
    AddLabel(QStringLiteral("lblNote"), QStringLiteral("个音符"), QRect(234, 24, 56, 22), relation);
    // Disabling the group disables the boxes inside it. They only display the location, and
    // GetValueFromHMI leaves HorzLocation alone.
    relation->setEnabled(false);

    QObject::connect(btnedText, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    QObject::connect(cbbFontUsage, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
}

bool TNvx4FormEditAttachText::Check(bool bShowMessage)
{
    // Blank text is refused before the numbers are looked at, so the user gets one message for it.
    if (ABC_IsBlankText(btnedText->text())) {
        if (bShowMessage)
            GetDialogProvider().ShowMessage(QStringLiteral("存在非法数值！"), QString());
        return false;
    }
    return CheckTransformNumbers(bShowMessage);
}

void TNvx4FormEditAttachText::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    const auto modifiers = static_cast<TShiftState>(Shift & (ssShift | ssCtrl | ssAlt));
    // Enter and Esc count only without Shift, Ctrl or Alt, unlike in the extended-symbol editor.
    // Other combinations leave Key unchanged for the caller.
    if (Key == VK_RETURN && modifiers == 0) {
        Key = 0;
        btnOKClick();
    } else if (Key == VK_ESCAPE && modifiers == 0) {
        Key = 0;
        btnCancelClick();
    } else if (Key == VK_F1 && modifiers == 0) {
        Key = 0;
        SetABCTextFromCatalogue();
    } else if (Key == VK_F1 && modifiers == ssShift) {
        Key = 0;
        ShowHelp();
    } else if (Key == KeyF2 && modifiers == 0) {
        Key = 0;
        AutoCorrect();
    }
}

void TNvx4FormEditAttachText::SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    const TrecNvx4SymbolAttachText& text = AInfo.Value.Text;
    TQkMyUtilsVCL::ButtonedEdit_SetText(btnedText, AttachText_ShowCommas(text.Text_ABC));
    // The list leaves out usage 0, so item and usage differ by one: usage 1 is item 0. Usage 0
    // gives -1, no selection, which GetValueFromHMI turns back into 0.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbFontUsage, static_cast<int32_t>(text.FontUsage) - 1);
    SetOffsets(AInfo.Value.Header.OffsetCoef);
    SetTransform(text.Transform);
    SetOcupy(text.Ocupy);
    SetColor(text.bAutoColor, text.Color);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbHide, text.bHide);
    const TrecNvx4HorzLocation& location = AInfo.Value.Header.HorzLocation;
    // Stored positions count from zero and are shown from one, so bar position 4 appears as 5. A 0
    // in both boxes therefore means that the mark is not tied to a bar and note.
    const bool bAbs = location.IsAbsLocate_BarlineAndNote();
    TQkMyUtilsVCL::SpinEdit_SetValue(sedHorzLocation_MeasurePos,
                                     bAbs ? location.GetAbsLocate_BarlineAndNote_BarlinePos() + 1 : 0);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedHorzLocation_NotePos, bAbs ? location.GetAbsLocate_BarlineAndNote_NotePos() + 1 : 0);
}

void TNvx4FormEditAttachText::GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    TrecNvx4SymbolAttachText& text = AInfo.Value.Text;
    // Commas are escaped first, as the setter expects text that is already in escaped form.
    text.SetABCTextFromEscapedText(AttachText_EscapeCommas(btnedText->text()));
    text.FontUsage = static_cast<TNvx4FontUsage>(cbbFontUsage->currentIndex() + 1);
    AInfo.Value.Header.OffsetCoef = GetOffsets();
    text.Transform = GetTransform();
    text.Ocupy = GetOcupy();
    GetColor(text.bAutoColor, text.Color);
    text.bHide = cbHide->isChecked();
}

void TNvx4FormEditAttachText::DrawMark(QPainter& ACanvas, const TrecNvx4FormInfo_EditAttachments& AInfo,
                                       bool bRelative, float AScale, bool bAuxLines,
                                       const std::vector<TNvx4Symbol*>& ANeighbours, TNvx4Symbol* AAnchor,
                                       const QPoint& APt)
{
    // Nothing is drawn for blank text, which is the state of the box before anything is entered.
    if (ABC_IsBlankText(AInfo.Value.Text.Text_ABC))
        return;
    // The overrides below go into a copy, so the user's colour and hidden flag in AInfo stay as
    // they are.
    TrecNvx4SymbolAttachText record = AInfo.Value.Text;
    record.bAutoColor = false;
    record.Color = HMIColor_Symbol;
    // A mark set to hidden must still be visible here, or its other settings could not be judged.
    record.bHide = false;
    // Filled for the drawing call only; the result is not used.
    TRect bounds;
    HMI_DrawAttachTextPreview(ACanvas, record, bRelative, false, AScale, bAuxLines, bounds, ANeighbours, AAnchor,
                              AInfo.Value.Header.OffsetCoef, APt);
}

void TNvx4FormEditAttachText::SetABCTextFromCatalogue()
{
    TrecNvx4FormInfo_GetABCTextOfAttachText info;
    // The catalogue starts from its defaults and is not given the current text. If it is
    // cancelled, the edit box keeps its text.
    info.SetToDefaultForInternalUsage();
    if (GetDialogProvider().ShowFormEditAttachText_GetABCText(info))
        btnedText->setText(info.ABCText);  // its change event redraws the preview
}

void TNvx4FormEditAttachText::AutoCorrect()
{
    // The dialog is given the edit box itself rather than a string; a true result leads to a
    // redraw of the preview.
    if (ShowFormDetectABCText_ForEdit(btnedText))
        UpdatePreview();
}

bool ShowFormEditAttachText(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TNvx4FormEditAttachText>(AInfo);
}
