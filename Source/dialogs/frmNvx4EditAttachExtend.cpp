/*
 * Edits one extended-symbol record: a code text plus the placement, transform, sides and colour
 * handled by the base form. The code box cannot be typed in; its text comes from the record or
 * from SelectSymbol, which opens the picker. The box holds the code without its braces, so
 * SetHMIFromValue strips them and GetValueFromHMI puts them back. DrawMark paints the symbol for
 * the preview from a recoloured copy of the record.
 */
#include "frmNvx4EditAttachExtend.h"

#include "MyUtils.VCL.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.HMI.Common.h"
#include "frmNvx4GetABCTextOfAttachExtend.h"

namespace {

const char16_t* const HelpLines[] = {
    u"“扩展符号”编辑窗口帮助",
    u"-------------------------------------",
    u"",
    u"(1) 扩展符号在添加之后，可双击进行详细编辑修改. 还可以进行复制粘贴操作.",
    u"",
    u"本窗口相关快捷键：",
    u"(1) F1-->选择扩展符号",
    u"",
    u"在扩展模式下，点击某个扩展符号，使其高亮(变成蓝底白字)，然后可使用如下快捷:",
};

} // namespace

TNvx4FormEditAttachExtend::TNvx4FormEditAttachExtend()
    : TNvx4HMIAttachPlacementForm(QStringLiteral("TNvx4FormEditAttachExtend"), QStringLiteral("编辑扩展符号"),
                                  satitExtend,
                                  {QStringLiteral("添加扩展符号"), QStringLiteral("修改扩展符号"),
                                   QStringLiteral("删除扩展符号")},
                                  HMI_LinesOf(HelpLines), false)
{
    ledABCText = AddLabeledEdit(QStringLiteral("ledABCText"), QStringLiteral("ABC代码 ："), QRect(90, 12, 228, 22));
    // Read-only and disabled together keep the user from typing a code, so GetValueFromHMI can
    // wrap the text in braces as it stands.
    ledABCText->setReadOnly(true);
    ledABCText->setEnabled(false);
    AddButton(QStringLiteral("btnSelectSymbol"), QStringLiteral("选择符号 (快捷键F1)"), QRect(90, 44, 160, 25),
              [this] { SelectSymbol(); });
    QObject::connect(ledABCText, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
}

bool TNvx4FormEditAttachExtend::Check(bool bShowMessage)
{
    // Tested before the numbers, so a missing symbol gives one message and ends the check. Without
    // this test an empty box would be stored as an empty pair of braces.
    if (ABC_IsBlankText(ledABCText->text())) {
        if (bShowMessage)
            GetDialogProvider().ShowMessage(QStringLiteral("存在非法数值！"), QString());
        return false;
    }
    return CheckTransformNumbers(bShowMessage);
}

void TNvx4FormEditAttachExtend::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Only these three bits are kept, so that other state in Shift cannot spoil the comparisons
    // with 0 and ssShift below.
    const auto modifiers = static_cast<TShiftState>(Shift & (ssShift | ssCtrl | ssAlt));
    if (Key == VK_RETURN) {
        // Key is a reference; zero tells the caller in the VCL manner that the key has been used.
        // Keys not matched here, such as Ctrl+F1, keep their value.
        Key = 0;
        btnOKClick();
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        btnCancelClick();
    } else if (Key == VK_F1 && modifiers == 0) {
        Key = 0;
        SelectSymbol();
    } else if (Key == VK_F1 && modifiers == ssShift) {
        Key = 0;
        ShowHelp();
    }
}

void TNvx4FormEditAttachExtend::SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    const TrecNvx4SymbolAttachExtend& extend = AInfo.Value.Extend;
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText, ABC_RemoveBraces(extend.Text_ABC));
    SetOffsets(AInfo.Value.Header.OffsetCoef);
    SetTransform(extend.Transform);
    SetOcupy(extend.Ocupy);
    SetColor(extend.bAutoColor, extend.Color);
}

void TNvx4FormEditAttachExtend::GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    TrecNvx4SymbolAttachExtend& extend = AInfo.Value.Extend;
    // The inverse of ABC_RemoveBraces in SetHMIFromValue: a box text of \xE050 is handed over as
    // {\xE050}.
    extend.SetABCTextFromEscapedText(QStringLiteral("{") + ledABCText->text() + QStringLiteral("}"));
    AInfo.Value.Header.OffsetCoef = GetOffsets();
    extend.Transform = GetTransform();
    extend.Ocupy = GetOcupy();
    GetColor(extend.bAutoColor, extend.Color);
}

void TNvx4FormEditAttachExtend::DrawMark(QPainter& ACanvas, const TrecNvx4FormInfo_EditAttachments& AInfo,
                                         bool bRelative, float AScale, bool bAuxLines,
                                         const std::vector<TNvx4Symbol*>& ANeighbours, TNvx4Symbol* AAnchor,
                                         const QPoint& APt)
{
    TrecNvx4AttachExtendData data;
    // A record whose code gives no drawing data leaves the canvas untouched.
    if (!AInfo.Value.Extend.GetData(data))
        return;
    // AInfo is const and keeps the user's colour; the copy takes the fixed preview colour, with
    // automatic colour off so that it is the explicit colour that counts.
    TrecNvx4SymbolAttachExtend record = AInfo.Value.Extend;
    record.bAutoColor = false;
    record.Color = HMIColor_Symbol;
    // Required as an argument by the drawing call; its value is not used afterwards.
    TRect bounds;
    HMI_DrawAttachExtendPreview(ACanvas, record, bRelative, false, AScale, bAuxLines, bounds, ANeighbours, AAnchor,
                                AInfo.Value.Header.OffsetCoef, APt);
}

void TNvx4FormEditAttachExtend::SelectSymbol()
{
    TrecNvx4FormInfo_GetABCTextOfAttachExtend info;
    info.SetToDefaultForInternalUsage();
    // Set after the defaults, so that they cannot overwrite the current code handed to the picker.
    info.ABCText = ledABCText->text();
    if (!ShowFormEditAttachExtend_GetABCText(info))
        return;
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText, info.ABCText);
    // Redraws explicitly, because Qt emits no textChanged when the same symbol is picked again and
    // the text stays equal.
    UpdatePreview();
}

bool ShowFormEditAttachExtend(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TNvx4FormEditAttachExtend>(AInfo);
}
