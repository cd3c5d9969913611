/*
 * Converts memo text between its typed form and an escaped one-line stored form, and runs the
 * dialog that edits a text box on a page. SetHMIFromInfo fills the controls and GetInfoFromHMI
 * reads them back; the previews and the position buttons go through GetInfoFromHMI too, by way of
 * CreateSymbol. The controls are thus the only state: a change in one of them leads to
 * UpdatePreviews, which builds a fresh symbol and draws it alone and on the page. Alignment and
 * step buttons only rewrite an edit field and then redraw.
 */
#include "frmNvx4EditMemo.h"

#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.VCL.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.Memo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {

TGPColor InkColor() { return GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd(); }

constexpr TGPColor CornerMarkColor = 0xFFD3D3D3u;

// The eight corner marks of the layout area: from each corner of it, one
// line along x and one along y running outward for half of the margin.
void DrawCornerMarks(const IGPGraphics& g, const TrecNvx4DocOptionsParam_Paper& P, const TGPPointF& AOrigin)
{
    // Edges of the layout area in page coordinates; AOrigin is added only when drawing. With a
    // width of 210 and a right margin of 20, right is 190 and its marks run out to 200.
    const float left = P.MarginLeft, top = P.MarginTop;
    const float right = P.Width - P.MarginRight, bottom = P.Height - P.MarginBottom;
    const struct {
        float X, Y, ToX, ToY;
    } corners[] = {
        {left, top, left / 2, top / 2},
        {right, top, right + P.MarginRight / 2, top / 2},
        {left, bottom, left / 2, bottom + P.MarginBottom / 2},
        {right, bottom, right + P.MarginRight / 2, bottom + P.MarginBottom / 2},
    };
    // Each line changes only one coordinate of the corner, so the pair stays horizontal and
    // vertical although ToX and ToY together name a diagonal point.
    for (const auto& c : corners) {
        const TGPPointF at = AOrigin + TGPPointF(c.X, c.Y);
        TQkGDIPlusDrawing::DrawHairLine(g, at, AOrigin + TGPPointF(c.ToX, c.Y), CornerMarkColor);
        TQkGDIPlusDrawing::DrawHairLine(g, at, AOrigin + TGPPointF(c.X, c.ToY), CornerMarkColor);
    }
}

} // namespace

// Builds the stored text character by character, so that it holds no raw blank, line break or
// control character. Typed "a b\" followed by a line break becomes "a\sb\x005c\n".
QString EditMemo_ToStored(const QString& ATypedText)
{
    QString stored;
    stored.reserve(ATypedText.size() + ATypedText.size() / 4);
    for (qsizetype i = 0; i < ATypedText.size(); ++i) {
        const QChar c = ATypedText[i];
        // Only the CR of a pair is skipped, and the LF after it writes the break. A lone CR goes
        // on to the next test and gives a break of its own.
        if (c == u'\r' && i + 1 < ATypedText.size() && ATypedText[i + 1] == u'\n')
            continue;  // CR LF is one line break
        // This test must come before the one for control characters, because CR and LF are also
        // below 0x20 and would end up as "\x000d" and "\x000a". The backslash is escaped as well,
        // so that a typed backslash and "n" is stored as "\x005cn" and not as a line break.
        if (c == u'\n' || c == u'\r')
            stored += QStringLiteral("\\n");
        else if (c == u' ')
            stored += QStringLiteral("\\s");
        else if (c == u'\\' || c.unicode() < 0x20)
            stored += QStringLiteral("\\x%1").arg(c.unicode(), 4, 16, QChar(u'0'));  // the escape is lower case
        else
            stored += c;
    }
    return stored;
}

// CR LF, CR and LF were all stored as the same escape, so which of them was typed cannot be
// recovered here.
QString EditMemo_FromStored(const QString& AStoredText) { return ABC_UnescapeText(AStoredText); }

// ===========================================================================
// TNvx4FormEditMemo

TNvx4FormEditMemo::TNvx4FormEditMemo()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditMemo"), QStringLiteral("修改文本框"), 760, 520)
{
    FbCtrlEnterIsOK = true;
    QGroupBox* gbText = AddGroupBox(QStringLiteral("gbText"), QStringLiteral("文字"), QRect(12, 8, 400, 200));
    memRealText = new QPlainTextEdit(gbText);
    memRealText->setObjectName(QStringLiteral("memRealText"));
    memRealText->setGeometry(10, 20, 380, 170);

    AddLabel(QStringLiteral("lblPageIndex"), QStringLiteral("页："), QRect(12, 220, 40, 22));
    sedPageIndex = AddSpinEdit(QStringLiteral("sedPageIndex"), 1, 99, QRect(56, 220, 60, 22));
    // The page is shown but cannot be changed here; GetInfoFromHMI still reads it, so the value
    // must be filled in before.
    sedPageIndex->setEnabled(false);
    ledOffsetX = AddLabeledEdit(QStringLiteral("ledOffsetX"), QStringLiteral("偏移X:"), QRect(190, 220, 60, 22));
    TQkUpDown* udOffsetX = AddUpDown(QStringLiteral("udOffsetX"), QRect(252, 220, 16, 22));
    ledOffsetY = AddLabeledEdit(QStringLiteral("ledOffsetY"), QStringLiteral("偏移Y:"), QRect(330, 220, 60, 22));
    TQkUpDown* udOffsetY = AddUpDown(QStringLiteral("udOffsetY"), QRect(392, 220, 16, 22));
    ledLayoutWidth = AddLabeledEdit(QStringLiteral("ledLayoutWidth"), QStringLiteral("最大宽度:"), QRect(90, 252, 60, 22));
    TQkUpDown* udLayoutWidth = AddUpDown(QStringLiteral("udLayoutWidth"), QRect(152, 252, 16, 22));
    ledLineSpacingCoef =
        AddLabeledEdit(QStringLiteral("ledLineSpacingCoef"), QStringLiteral("行距倍数："), QRect(260, 252, 60, 22));
    TQkUpDown* udLineSpacingCoef = AddUpDown(QStringLiteral("udLineSpacingCoef"), QRect(322, 252, 16, 22));
    AddLabel(QStringLiteral("lblFontUsage"), QStringLiteral("字体："), QRect(12, 284, 50, 22));
    // The first display name is dropped, so item 0 stands for font usage 1. SetHMIFromInfo
    // subtracts this 1 and GetInfoFromHMI adds it again.
    cbbFontUsage = AddComboBox(QStringLiteral("cbbFontUsage"), ABC_FontUsageDisplayNames().mid(1), QRect(62, 284, 110, 22));
    cbWithFrame = AddCheckBox(QStringLiteral("cbWithFrame"), QStringLiteral("边框"), QRect(190, 284, 70, 22));
    AddLabel(QStringLiteral("lblColor"), QStringLiteral("颜色："), QRect(266, 284, 44, 22));
    ColorBox = new TQkColorBox(this, QRect(310, 284, 100, 22), true, InkColor());
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    // The item index is cast directly to TNvx4TextAlignType and back, so the order of the captions
    // must follow that enumeration.
    rdgAlign = AddRadioGroup(QStringLiteral("rdgAlign"), QStringLiteral("内部对齐"),
                             {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")}, 3, QRect(12, 314, 200, 46));
    QGroupBox* gbAdjustPos = AddGroupBox(QStringLiteral("gbAdjustPos"), QStringLiteral("调整位置"), QRect(12, 366, 400, 110));
    // The order of the items here and in the vertical group must match the arrays x and y in
    // AdjustPos, which are indexed by the selected item.
    rdgAdjustPos_Horz = AddRadioGroup(QStringLiteral("rdgAdjustPos_Horz"), QStringLiteral("水平对齐"),
                                      {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")}, 3,
                                      QRect(10, 20, 380, 40), gbAdjustPos);
    rdgAdjustPos_Vert = AddRadioGroup(QStringLiteral("rdgAdjustPos_Vert"), QStringLiteral("垂直对齐"),
                                      {QStringLiteral("页眉"), QStringLiteral("上"), QStringLiteral("中"),
                                       QStringLiteral("下"), QStringLiteral("页脚")},
                                      5, QRect(10, 62, 380, 40), gbAdjustPos);

    imgPreview_Text = AddPreviewImage(QStringLiteral("imgPreview_Text"), QRect(424, 8, 324, 120));
    imgPreview_Page = AddPreviewImage(QStringLiteral("imgPreview_Page"), QRect(424, 136, 324, 340));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 486, 75, 25), [this] { UpdatePreviews(); });
    btnOK = AddButton(QStringLiteral("btnOK"), QStringLiteral("确定"), QRect(511, 486, 75, 25), [this] { btnOKClick(); });
    btnCancel =
        AddButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), QRect(592, 486, 75, 25), [this] { btnCancelClick(); });
    btnRemove =
        AddButton(QStringLiteral("btnRemove"), QStringLiteral("删除"), QRect(673, 486, 75, 25), [this] { btnRemoveClick(); });

    // Connected only after all controls exist, since a redraw reads nearly every one of them
    // through GetInfoFromHMI.
    const auto redraw = [this] { UpdatePreviews(); };
    QObject::connect(memRealText, &QPlainTextEdit::textChanged, this, redraw);
    for (TQkLabeledEdit* edit : {ledOffsetX, ledOffsetY, ledLayoutWidth, ledLineSpacingCoef})
        QObject::connect(edit, &QLineEdit::textChanged, this, redraw);
    QObject::connect(cbbFontUsage, &QComboBox::currentIndexChanged, this, redraw);
    QObject::connect(cbWithFrame, &QCheckBox::toggled, this, redraw);
    QObject::connect(ColorBox, &QComboBox::currentIndexChanged, this, redraw);
    rdgAlign->OnClick = redraw;
    // Unlike rdgAlign, which is part of the memo's options, these two groups are not stored. A
    // click only computes a new offset and writes it into the edit field.
    rdgAdjustPos_Horz->OnClick = [this] { AdjustPos(true); };
    rdgAdjustPos_Vert->OnClick = [this] { AdjustPos(false); };
    udOffsetX->OnClick = [this](bool bUp) { Step(ledOffsetX, bUp); };
    udOffsetY->OnClick = [this](bool bUp) { Step(ledOffsetY, bUp); };
    udLayoutWidth->OnClick = [this](bool bUp) { Step(ledLayoutWidth, bUp); };
    udLineSpacingCoef->OnClick = [this](bool bUp) { Step(ledLineSpacingCoef, bUp); };
}

TNvx4FormEditMemo::~TNvx4FormEditMemo() = default;

void TNvx4FormEditMemo::SetHMIFromInfo(const TrecNvx4FormInfo_EditPageSymbol& AInfo)
{
    SetCaptionByEditType({QStringLiteral("添加文本框"), QStringLiteral("修改文本框"), QStringLiteral("删除文本框")});
    const TrecNvx4SymbolMemoPrivateOptions& o = AInfo.Value.Memo.PrivateOptions;
    const TrecNvx4PagePos& at = AInfo.Value.Header.Location;
    // Keeps the new text from being previewed with the old values of the other controls. The block
    // lasts to the end of the method, so the explicit redraw there is what shows the text.
    QSignalBlocker blockText(memRealText);
    memRealText->setPlainText(EditMemo_FromStored(o.ABCText));
    // The page index counts from 0 and is shown from 1; GetInfoFromHMI subtracts the 1 again.
    TQkMyUtilsVCL::SpinEdit_SetValue(sedPageIndex, at.PageIndex + 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledOffsetX, at.PosAtPage.X, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledOffsetY, at.PosAtPage.Y, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledLayoutWidth, o.LayoutWidth, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledLineSpacingCoef, o.LineSpacingCoef, 2);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbFontUsage, static_cast<int32_t>(o.FontUsage) - 1);
    rdgAlign->SetItemIndex(o.Align);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbWithFrame, o.bWithFrame);
    // Item 0 is the automatic colour; any other colour is looked up among the items.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(ColorBox, o.bAutoColor ? 0 : ColorBox->IndexOfColor(o.Color));
    UpdatePreviews();
}

void TNvx4FormEditMemo::GetInfoFromHMI(TrecNvx4FormInfo_EditPageSymbol& AInfo) const
{
    AInfo.EditType = FEditType;
    TrecNvx4SectionItem_Page& page = AInfo.Value;
    // The defaults must come first: they give a value to whatever has no control here, and set
    // later they would overwrite what was read.
    page.SetToDefaultForMemo();
    TrecNvx4SymbolMemoPrivateOptions& o = page.Memo.PrivateOptions;
    o.SetABCText(EditMemo_ToStored(memRealText->toPlainText()));
    page.Header.Location.PageIndex = sedPageIndex->value() - 1;
    // The previews call this while a number may be half typed, so each read names a fallback: 0
    // for the offsets, 170 for the width, 1 for the line spacing.
    page.Header.Location.PosAtPage = TGPPointF(TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledOffsetX, 0),
                                               TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledOffsetY, 0));
    o.LayoutWidth = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledLayoutWidth, 170.0f);
    // A combo box without a selection has index -1, which is raised to 0 and gives font usage 1;
    // index 2 gives 3.
    o.FontUsage = static_cast<TNvx4FontUsage>(std::max(cbbFontUsage->currentIndex(), 0) + 1);
    o.Align = static_cast<TNvx4TextAlignType>(std::max(rdgAlign->GetItemIndex(), 0));
    o.bWithFrame = cbWithFrame->isChecked();
    o.LineSpacingCoef = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledLineSpacingCoef, 1.0f);
    const int color = ColorBox->currentIndex();
    o.bAutoColor = color == 0;
    // A chosen colour is made opaque by setting its alpha byte, so 0x00FF0000 becomes 0xFFFF0000.
    // The automatic item's colour is taken as it is.
    o.Color = color == 0 ? ColorBox->GetItemColor(0) : (ColorBox->GetItemColor(color) | 0xFF000000u);
}

// Blank text and an unreadable width or offset are refused alike, with the same message. With
// bShowMessage false the result is the only sign.
bool TNvx4FormEditMemo::Check(bool bShowMessage)
{
    if (!ABC_IsBlankText(memRealText->toPlainText()) &&
        CheckNumbers(false, {ledLayoutWidth, ledOffsetX, ledOffsetY}))
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("存在非法数值！"), QString());
    return false;
}

void TNvx4FormEditMemo::btnOKClick()
{
    if (!Check(true))
        return;
    // The limit applies to the stored form, in which a blank or a line break counts as 2 and a
    // backslash as 6; "a b" has length 4. Exceeding it only brings a notice, and the dialog still
    // closes with mrOk.
    const int32_t length = static_cast<int32_t>(EditMemo_ToStored(memRealText->toPlainText()).size());
    if (length > SymbolMemo_MaxTextLength)
        GetDialogProvider().ShowMessage(Format("文字字数过多，超过了%d字(目前是%d字)，将被截断。",
                                               static_cast<int32_t>(SymbolMemo_MaxTextLength), length),
                                        QString());
    done(mrOk);
}

// Builds the symbol from the same values that GetInfoFromHMI returns to the caller, so the preview
// follows what would be confirmed. The result is null for blank text, which every user has to
// handle.
std::unique_ptr<TNvx4SymbolMemo> TNvx4FormEditMemo::CreateSymbol() const
{
    if (ABC_IsBlankText(memRealText->toPlainText()))
        return nullptr;
    TrecNvx4FormInfo_EditPageSymbol info;
    GetInfoFromHMI(info);
    auto symbol = std::make_unique<TNvx4SymbolMemo>(&info.Value.Memo);
    symbol->Update(false);
    return symbol;
}

void TNvx4FormEditMemo::UpdatePreviews()
{
    // One symbol serves both previews, and the order matters: DrawPagePreview gives it the preview
    // colour and a page position, which would otherwise show in the text preview.
    const std::unique_ptr<TNvx4SymbolMemo> symbol = CreateSymbol();
    if (symbol) {
        imgPreview_Text->ShowSymbol(*symbol, true);
    } else {
        // Without a symbol the image is cleared by hand, or the last text would remain visible.
        imgPreview_Text->GetImage().fill(Qt::white);
        imgPreview_Text->Changed();
    }
    DrawPagePreview(symbol.get());
}

void TNvx4FormEditMemo::DrawPagePreview(TNvx4SymbolMemo* ASymbol)
{
    QImage& image = imgPreview_Page->GetImage();
    image.fill(Qt::gray);
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    // Both sizes are divisors below. With an empty paper size only the grey background is shown.
    if (paper.Width > 0 && paper.Height > 0) {
        // The painter lives in this block, so it has finished with the image before Changed is
        // called.
        QPainter painter(&image);
        const IGPGraphics g =
            TGPGraphics::FromPainter(&painter, TNvx4HMICommon::PixelsPerInch, TNvx4HMICommon::PixelsPerInch);
        const TNvx4DestGraphicsScope target(g, true);
        const float width = TNvx4HMICommon::Pixel2mm(image.width());
        const float height = TNvx4HMICommon::Pixel2mm(image.height());
        // The smaller ratio makes the whole page fit, and 0.95 leaves a border. For an image of 84
        // x 99 mm and paper of 210 x 297 the ratios are 0.4 and 0.333, so the scale is about
        // 0.317.
        const float scale = 0.95f * std::min(width / paper.Width, height / paper.Height);
        g->ScaleTransform(scale, scale);
        // Drawing is now in paper millimetres, so the image size is divided by the scale before
        // centring. In the same example the origin is about (27.6, 7.8).
        const TGPPointF origin((width / scale - paper.Width) / 2, (height / scale - paper.Height) / 2);
        TQkGDIPlusDrawing::FillRect_WorldUnit(g, TGPRectF(origin.X, origin.Y, paper.Width, paper.Height), 0xFFFFFFFFu);
        DrawCornerMarks(g, paper, origin);
        if (ASymbol) {
            TrecNvx4FormInfo_EditPageSymbol info;
            GetInfoFromHMI(info);
            // The offset counts from the page's top left corner, hence the added origin. The
            // symbol's bounds are relative to its position and are moved by the same point for the
            // frame.
            const TGPPointF at = origin + info.Value.Header.Location.PosAtPage;
            ASymbol->SetColor(HMIColor_Symbol);
            ASymbol->SetPos(at);
            HMI_DrawSymbolPlain(g, *ASymbol, 1, 1);
            TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(g, RectF_OffsetByPoint(ASymbol->GetBounds(), at), HMIColor_Frame);
        }
    }
    imgPreview_Page->Changed();
}

void TNvx4FormEditMemo::AdjustPos(bool bHorz)
{
    // The alignment needs the measured size of the text box, so blank text or an empty area leaves
    // the offsets as they are.
    const std::unique_ptr<TNvx4SymbolMemo> symbol = CreateSymbol();
    if (!symbol)
        return;
    const TGPRectF bounds = symbol->GetBounds();
    if (bounds.IsEmptyArea())
        return;
    const TrecNvx4DocOptionsParam_Paper& P = GetDocOptions().Param_Paper;
    const float w = bounds.Width, h = bounds.Height;
    if (bHorz) {
        // Left, centre and right within the margins, not on the whole page. With width 210,
        // margins 20 and 10 and a box 50 wide, the offsets are 20, 85 and 140.
        const float x[] = {P.MarginLeft, (P.MarginLeft + P.Width - P.MarginRight) / 2 - w / 2, P.Width - P.MarginRight - w};
        const int item = rdgAdjustPos_Horz->GetItemIndex();
        if (item >= 0 && item < 3)
            TQkMyUtilsVCL::LabeledEdit_SetValue(ledOffsetX, x[item], 1);
    } else {
        const float bottom = P.Height - P.MarginBottom;
        // The first and last items lie in the margins: the header starts halfway down the top one,
        // the footer ends halfway down the bottom one. With height 297, margins of 20 and a box 10
        // high, the values are 10, 20, 143.5, 267 and 277.
        const float y[] = {P.MarginTop / 2, P.MarginTop, (P.MarginTop + bottom) / 2 - h / 2, bottom - h,
                           bottom + P.MarginBottom / 2 - h};
        // A group without a selection must not index the array, so the item is checked first.
        const int item = rdgAdjustPos_Vert->GetItemIndex();
        if (item >= 0 && item < 5)
            TQkMyUtilsVCL::LabeledEdit_SetValue(ledOffsetY, y[item], 1);
    }
    UpdatePreviews();
}

void TNvx4FormEditMemo::Step(TQkLabeledEdit* AEdit, bool bUp)
{
    // One unreadable width or offset stops every step button, including the one for line spacing.
    if (!CheckNumbers(false, {ledLayoutWidth, ledOffsetX, ledOffsetY}))
        return;
    // The edit passed in selects step and limits: line spacing moves by 0.05 within 0.5 to 2, the
    // width by 0.5 and not below 0, and the offsets by 0.5 and may become negative. Line spacing
    // needs two decimals, as one would lose its step.
    if (AEdit == ledLineSpacingCoef)
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(AEdit, 0.05f, 2, !bUp, 0.5f, 2.0f);
    else if (AEdit == ledLayoutWidth)
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(AEdit, 0.5f, 1, !bUp, 0.0f, 99999.0f);
    else
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(AEdit, 0.5f, 1, !bUp, -99999.0f, 99999.0f);
    UpdatePreviews();
}

bool ShowFormEditMemo(TrecNvx4FormInfo_EditPageSymbol& AInfo) { return HMI_ShowSymbolEditor<TNvx4FormEditMemo>(AInfo); }
