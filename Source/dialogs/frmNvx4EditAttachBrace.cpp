/*
 * Edits one brace record: the constructor lays out the widgets, SetHMIFromValue fills them from
 * the record and GetValueFromHMI reads them back. Edits, clicks and arrows lead to UpdatePreview,
 * which draws the page around the anchor FAttachTo with the brace as the widgets describe it. The
 * two part counts run both ways: UpdatePreview derives them from position and lengths, while
 * CorrectLengthAndPos derives the vertical offset and the lengths from them. A redraw can
 * therefore replace counts the user has just typed.
 */
#include "frmNvx4EditAttachBrace.h"

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachBrace.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

namespace {

// GetValueFromHMI casts the item index straight to TNvx4AttachBraceStyle, so moving or inserting a
// caption here changes which style is stored.
const char16_t* const Styles[] = {u"直括号", u"花括号", u"花括号2", u"花括号3"};
// Item 0 stands for abdLeft and item 1 for the value after it; loading and reading shift the index
// by abdLeft.
const char16_t* const Directions[] = {u"左", u"右"};
const char16_t* const NoteLines[] = {
    u"连谱号是一种Attachments符号，并且还是一种线条符号：",
    u"",
    u"(1)在标准模式或扩展模式，双击连谱号将会弹出“修改连谱号",
    u"”对话框进行修改和删除。",
    u"",
    u"(2)在扩展模式，鼠标拖动中间部位可以移动位置，拖动两端",
    u"可以调整长短；按上下左右方向键可移动位置；按Delete键可",
    u"删除； 还可以复制粘贴。",
};

using TStepRule = TNvx4HMIAttachmentsForm::TrecStepRule;
constexpr TStepRule OffsetXStep{0.1f, -TNvx4HMIAttachmentsForm::NoLimit, TNvx4HMIAttachmentsForm::NoLimit, 2};
constexpr TStepRule OffsetYStep{0.2f, -TNvx4HMIAttachmentsForm::NoLimit, TNvx4HMIAttachmentsForm::NoLimit, 2};
constexpr float LengthStep = 0.5f;
// Floor for the arrows, not for typing: Check accepts a typed 4.5, from which the down arrow (4.0)
// is refused and the up arrow (5.0) is taken.
constexpr float MinBracketLength = 5;
// A bracket must be longer than this to be stored.
constexpr float ShortestBracketLength = 4;

// The page preview's colours.
constexpr TGPColor AnchorColor = 0xFF000000u;
constexpr TGPColor EditedColor = 0xFF0000FFu;
constexpr TGPColor BackgroundColor = 0xFF808080u;
constexpr TGPColor HiddenColor = 0xFFC0C0C0u;

} // namespace

// Signal handlers are connected at the end because UpdatePreview reads most of the widgets, which
// must exist by then.
TNvx4FormEditAttachBrace::TNvx4FormEditAttachBrace()
    : TNvx4HMIAttachmentsForm(QStringLiteral("TNvx4FormEditAttachBrace"), QStringLiteral("修改连谱号"), 700, 480,
                              satitBrace,
                              {QStringLiteral("添加连谱号"), QStringLiteral("修改连谱号"), QStringLiteral("删除连谱号")})
{
    rdgStyle = AddRadioGroup(QStringLiteral("rdgStyle"), QStringLiteral("类型"), HMI_LinesOf(Styles), 2,
                             QRect(12, 8, 220, 74));
    cbHide = AddCheckBox(QStringLiteral("cbHide"), QStringLiteral("隐藏"), QRect(12, 88, 60, 22));
    rdgDirection = AddRadioGroup(QStringLiteral("rdgDirection"), QStringLiteral("方向"), HMI_LinesOf(Directions), 2,
                                 QRect(80, 86, 152, 46));
    ledBracketLength =
        AddLabeledEdit(QStringLiteral("ledBracketLength"), QStringLiteral("长度(mm):"), QRect(100, 140, 70, 22));
    AddUpDown(QStringLiteral("UpDownBracketLength"), QRect(172, 140, 16, 22))->OnClick = [this](bool bUp) {
        StepLength(ledBracketLength, bUp, MinBracketLength);
    };
    ledExtraLineLength =
        AddLabeledEdit(QStringLiteral("ledExtraLineLength"), QStringLiteral("出头(mm):"), QRect(100, 170, 70, 22));
    UpDownExtraLineLength = AddUpDown(QStringLiteral("UpDownExtraLineLength"), QRect(172, 170, 16, 22));
    UpDownExtraLineLength->OnClick = [this](bool bUp) { StepLength(ledExtraLineLength, bUp, 0); };
    AddOffsetEdits(QRect(100, 200, 70, 22), QRect(100, 230, 70, 22));
    AddStepArrows(QStringLiteral("UpDownOffsetX"), ledOffsetCoefX, QRect(172, 200, 16, 22), OffsetXStep, true);
    AddStepArrows(QStringLiteral("UpDownOffsetY"), ledOffsetCoefY, QRect(172, 230, 16, 22), OffsetYStep, true);
    cbOcupy = AddCheckBox(QStringLiteral("cbOcupy"), QStringLiteral("占位"), QRect(12, 260, 60, 22));
    AddLabel(QStringLiteral("lblTotalPartsCount"), QStringLiteral("总声部数量："), QRect(12, 290, 100, 22));
    sedTotalPartsCount = AddSpinEdit(QStringLiteral("sedTotalPartsCount"), 1, 30, QRect(116, 290, 60, 22));
    AddLabel(QStringLiteral("lblExtralinePartsCount"), QStringLiteral("出头声部数量："), QRect(12, 320, 100, 22));
    sedExtralinePartsCount = AddSpinEdit(QStringLiteral("sedExtralinePartsCount"), 0, 9, QRect(116, 320, 60, 22));
    // The two counts have no redraw handler of their own; what the user enters there takes effect
    // when this button is pressed.
    AddButton(QStringLiteral("btnCorrectLengthAndPos"), QStringLiteral("修正长短和位置"), QRect(12, 350, 164, 25),
              [this] { CorrectLengthAndPos(); });
    imgPreview2 = AddPreviewImage(QStringLiteral("imgPreview2"), QRect(244, 12, 444, 250));
    cbZoom = AddCheckBox(QStringLiteral("cbZoom"), QStringLiteral("放大"), QRect(244, 268, 60, 22));
    cbAuxLines = AddCheckBox(QStringLiteral("cbAuxLines"), QStringLiteral("辅助线"), QRect(310, 268, 70, 22));
    // setChecked does not emit clicked, so these starting states draw nothing by themselves.
    cbZoom->setChecked(true);
    cbAuxLines->setChecked(true);
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(613, 266, 75, 25), [this] { UpdatePreview(); });
    AddNote(QStringLiteral("memNote"), HMI_LinesOf(NoteLines), QRect(244, 298, 444, 130));
    const QRect remove(451, 443, 75, 25);
    AddOKCancelRemove(QRect(532, 443, 75, 25), QRect(613, 443, 75, 25), &remove);

    rdgStyle->OnClick = [this] {
        UpdateExtraLineEnabled();
        UpdatePreview();
    };
    rdgDirection->OnClick = [this] { UpdatePreview(); };
    for (QCheckBox* box : {cbHide, cbZoom, cbAuxLines})
        QObject::connect(box, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
    // textChanged also fires when code changes the text. UpdatePreview writes to none of these
    // four edits, so a redraw cannot trigger itself again.
    for (TQkLabeledEdit* edit : {ledOffsetCoefX, ledOffsetCoefY, ledBracketLength, ledExtraLineLength})
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
}

bool TNvx4FormEditAttachBrace::Check(bool bShowMessage)
{
    if (!CheckNumbers(bShowMessage, {ledOffsetCoefX, ledOffsetCoefY, ledBracketLength, ledExtraLineLength}))
        return false;
    // Runs after the number check, so the fallback 0 does not hide a typing error behind the
    // length test. Exactly 4 is refused, and so is NaN, since comparing it yields false.
    if (TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledBracketLength, 0) > ShortestBracketLength)
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("存在非法数值！"), QString());
    return false;
}

void TNvx4FormEditAttachBrace::SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    const TrecNvx4SymbolAttachBrace& value = AInfo.Value.Brace;
    // The record keeps style and hidden state in one enum value; it is split here into a radio
    // item and a check box.
    rdgStyle->SetItemIndex(BraceStyle_ToShow(value.Style));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbHide, BraceStyle_IsHide(value.Style));
    rdgDirection->SetItemIndex(static_cast<int>(value.Direction) - abdLeft);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledBracketLength, value.BracketLength, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledExtraLineLength, value.Length_ExtraLine, 1);
    SetOffsets(AInfo.Value.Header.OffsetCoef);
    // The left side alone decides the box, which stands for both sides: when checked,
    // GetValueFromHMI writes left and right together.
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy, value.Ocupy.Contains(atotLeft));
    UpdateExtraLineEnabled();
}

void TNvx4FormEditAttachBrace::GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    TrecNvx4SymbolAttachBrace& value = AInfo.Value.Brace;
    // With no item selected the index is -1; max turns that into the first style instead of an
    // invalid enum value.
    value.Style = static_cast<TNvx4AttachBraceStyle>(std::max(rdgStyle->GetItemIndex(), 0));
    // BraceStyle_ToHide changes the visible style in place, so the style must already be set.
    if (cbHide->isChecked())
        BraceStyle_ToHide(value.Style);
    value.Direction = static_cast<TNvx4AttachBraceDirection>(abdLeft + std::max(rdgDirection->GetItemIndex(), 0));
    // The fallbacks matter for the preview, which redraws on text changes without calling Check,
    // for instance while the edit is empty.
    value.BracketLength = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledBracketLength, 15.0f);
    value.Length_ExtraLine = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledExtraLineLength, 0);
    AInfo.Value.Header.OffsetCoef = GetOffsets();
    value.Ocupy = cbOcupy->isChecked() ? TNvx4AttachmentsOcupyTypes{atotLeft, atotRight} : TNvx4AttachmentsOcupyTypes{};
}

// Called on loading and on a style click. It just switches the controls: the number stays in the
// edit and is still written to the record.
void TNvx4FormEditAttachBrace::UpdateExtraLineEnabled()
{
    const bool bExtraLine = rdgStyle->GetItemIndex() != absHuaKuoHao;
    ledExtraLineLength->setEnabled(bExtraLine);
    UpDownExtraLineLength->setEnabled(bExtraLine);
}

void TNvx4FormEditAttachBrace::StepLength(TQkLabeledEdit* AEdit, bool bUp, float AMin)
{
    // Check covers all four edits, so a bad offset also stops the length arrows, with a message.
    if (!Check(true))
        return;
    const float value = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(AEdit, 0) + (bUp ? LengthStep : -LengthStep);
    // The 0.01 tolerance keeps float rounding from blocking the floor itself. With AMin 5,
    // stepping down from 5.5 gives 5.0 and is stored; from 5.2 it gives 4.7 and the text stays.
    if (value >= AMin - 0.01f)
        TQkMyUtilsVCL::LabeledEdit_SetValue(AEdit, value, 1);
    UpdatePreview();
}

void TNvx4FormEditAttachBrace::UpdatePreview()
{
    QImage& image = imgPreview2->GetImage();
    image.fill(Qt::white);
    TNvx4SimpleBuffer* model = GetModel();
    // Without a model or a valid anchor there is no page to draw: the picture stays white and the
    // counts keep their values.
    if (!model || FAttachTo < 0 || FAttachTo >= model->Basic_GetCount()) {
        imgPreview2->Changed();
        return;
    }
    const TrecNvx4FormInfo_EditAttachments info = GetPreviewInfo();
    const TrecNvx4SymbolAttachBrace& brace = info.Value.Brace;
    const TrecNvx4PagePos anchor = model->Basic_GetPagePos(FAttachTo);
    // Offsets are stored relative to the digit size, so they are converted to page units before
    // being added to the anchor.
    const TGPPointF pos = anchor.PosAtPage + DigitSizeCoefToPoint(info.Value.Header.OffsetCoef);
    const float zoom = cbZoom->isChecked() ? 2.0f : 1.0f;
    {
        // The inner block ends the painter before Changed is called; the objects drawing through
        // it are destroyed first, in reverse order of declaration.
        QPainter painter(&image);
        const IGPGraphics g = TGPGraphics::FromPainter(&painter, TNvx4HMICommon::PixelsPerInch,
                                                       TNvx4HMICommon::PixelsPerInch);
        TNvx4DestGraphicsScope target(g, true);
        // Puts the anchor at half the width and a quarter of the height, leaving more room below.
        // Dividing by zoom first makes up for the later scaling: for a picture 100 mm wide, zoom 2
        // and an anchor at X 80, the shift is 25 - 80 = -55, so the anchor lands at 25, which
        // doubles to 50.
        const TGPPointF translate(TNvx4HMICommon::Pixel2mm(image.width()) / zoom / 2 - anchor.PosAtPage.X,
                                  TNvx4HMICommon::Pixel2mm(image.height()) / zoom / 4 - anchor.PosAtPage.Y);
        TNvx4SymbolAttachBrace symbol(&brace);
        symbol.Update(false);
        symbol.SetPos(pos);
        TrecNvx4References_AuxInfo aux;
        aux.SetToDefault();
        // These settings follow SetToDefault so that they override its values.
        aux.bShowHidedSymbol = true;
        aux.bShowReturn = false;
        aux.AttachmentsSymbol_BackColor = 0;
        model->ForPreview_DrawBackgroundAndSymbol(g, translate, zoom, &symbol, FAttachTo, FAttachIndexToChange,
                                                  HiddenColor, BackgroundColor, EditedColor, AnchorColor, aux,
                                                  cbAuxLines->isChecked());
    }
    imgPreview2->Changed();
    int32_t total = 0;
    int32_t extra = 0;
    // The counts are written just when the lookup succeeds; otherwise the spin edits keep their
    // former numbers.
    if (model->SystemBrace_GetLineInfoFromYInfo(model->GetPageIndexFromBasicIndex(FAttachTo), brace.BracketLength,
                                                brace.GetExtraLineLength(), pos.Y,
                                                BraceStyle_IsZhiKuoHao(brace.Style), total, extra)) {
        TQkMyUtilsVCL::SpinEdit_SetValue(sedTotalPartsCount, total);
        TQkMyUtilsVCL::SpinEdit_SetValue(sedExtralinePartsCount, extra);
    }
}

void TNvx4FormEditAttachBrace::CorrectLengthAndPos()
{
    TNvx4SimpleBuffer* model = GetModel();
    if (model && FAttachTo >= 0 && FAttachTo < model->Basic_GetCount()) {
        const int32_t firstLine = model->GetLineIndexFromBasicIndex(FAttachTo);
        // This count, like the extra count below, is read before the edits are written: a changed
        // edit can redraw the preview, which may overwrite both spin edits.
        const int32_t lastLine = model->_FindNextNonEmpty_WithOffset(firstLine, sedTotalPartsCount->value());
        const TQkRange lines = TQkRange::Create2_IfFound(firstLine, lastLine);
        // The hide box is ignored here, as the lookup just asks whether the shape is a square
        // bracket.
        const TNvx4AttachBraceStyle style = static_cast<TNvx4AttachBraceStyle>(std::max(rdgStyle->GetItemIndex(), 0));
        float top = 0;
        float extraLine = 0;
        float bracket = 15.0f;
        if (lines.IsValid() &&
            model->SystemBrace_GetYInfoFromLineInfo(lines, sedExtralinePartsCount->value(),
                                                    BraceStyle_IsZhiKuoHao(style), top, extraLine, bracket)) {
            const float anchorY = model->Basic_GetPagePos(FAttachTo).PosAtPage.Y;
            // The lookup gives the top as a page position; subtracting the anchor and converting
            // to digit heights reverses the step UpdatePreview makes. The horizontal offset is
            // left alone.
            TQkMyUtilsVCL::LabeledEdit_SetValue(ledOffsetCoefY, ValueToDigitHeightCoef(top - anchorY), 2);
            TQkMyUtilsVCL::LabeledEdit_SetValue(ledBracketLength, bracket, 1);
            TQkMyUtilsVCL::LabeledEdit_SetValue(ledExtraLineLength, extraLine, 1);
        }
    }
    // Redraws even when no line range was found, in which case the edits are unchanged.
    UpdatePreview();
}

bool ShowFormEditAttachBrace(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TNvx4FormEditAttachBrace>(AInfo);
}
