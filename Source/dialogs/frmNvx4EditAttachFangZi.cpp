/*
 * Edits a volta bracket or a plain line drawn as an attachment. One combo box stands for two
 * record fields, the type and the continue style, translated through the KindItems table in both
 * directions. The inner text comes either from a radio item or from the free text box, depending
 * on the last radio item. UpdateEnabled keeps the dependent controls consistent and must run after
 * any change to the kind, the text choice or the alignment. The preview is drawn from a copy of
 * the record.
 */
#include "frmNvx4EditAttachFangZi.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachFangZi.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The kinds of the list, in its order.
struct TFangZiKindItem {
    // The type and the continue style together identify a row: the three volta rows share
    // afztFangZi and differ only in style.
    const char16_t* Caption;
    TNvx4AttachFangZiType FangZiType;
    TNvx4LineSymbolContinueStyle ContinueStyle;
};
// A row's position is its index in the combo box, so rows may be added at the end, but moving the
// first three means changing ItemFull, ItemLeft and ItemRight as well.
constexpr TFangZiKindItem KindItems[] = {
    {u"房子-完整", afztFangZi, lscsFull},          {u"房子-左半边", afztFangZi, lscsLeft},
    {u"房子-右半边", afztFangZi, lscsRight},       {u"无定次反复", afztRepeatNoCount, lscsFull},
    {u"虚线", afztDashedLine, lscsFull},           {u"直线", afztLine, lscsFull},
    {u"波浪线", afztWaveLine, lscsFull},
};
constexpr int ItemFull = 0;
constexpr int ItemLeft = 1;
constexpr int ItemRight = 2;

const char16_t* const InnerTexts[] = {u"1.", u"2.", u"3.", u"1.2.", u"结束句", u"其他"};
// Index of the last entry of InnerTexts, which is not a text to store but the switch to the free
// text box. It has to follow when entries are added before it.
constexpr int OtherItem = 5;

// Suggestions only, as the box is editable and accepts other text too.
const char16_t* const OtherTexts[] = {u"1.3.", u"2.3.", u"2.4.", u"1.2.3.", u"1-3", u"4.",
                                      u"I.",   u"II.",  u"III.", u"渐慢",   u"rit."};

const char16_t* const NoteLines[] = {
    u"添加了特殊房子之后：",
    u"(1)可在扩展模式下，用鼠标拖动其两端调整长度(Ctrl+方向键也可)，拖动其",
    u"中间部位移动位置。当然，此时要求没有勾选“自动对齐行边界”。",
    u"(2)可双击修改(在标准模式或者扩展模式 )。",
    u"(3)扩展模式，点击特殊房子，按Delete键可删除。",
};

constexpr TNvx4HMIAttachmentsForm::TrecStepRule OffsetStep{0.1f, -9999.9f, 9999.9f, 2};
// The lower bound 5 keeps the arrows from shrinking the line to nothing; the 2 agrees with the
// decimals used in SetHMIFromValue.
constexpr TNvx4HMIAttachmentsForm::TrecStepRule LengthStep{0.5f, 5, 9999.9f, 2};

QStringList KindCaptions()
{
    QStringList captions;
    for (const TFangZiKindItem& item : KindItems)
        captions << QString::fromUtf16(item.Caption);
    return captions;
}

// Both fields must match. A pair without a row, for example afztLine with lscsLeft, gives -1,
// which leaves the combo box without a selection.
int KindItemOf(const TrecNvx4SymbolAttachFangZi& AValue)
{
    for (int i = 0; i < static_cast<int>(std::size(KindItems)); ++i)
        if (KindItems[i].FangZiType == AValue.FangZiType && KindItems[i].ContinueStyle == AValue.ContinueStyle)
            return i;
    return -1;
}

} // namespace

TNvx4FormEditAttachFangZi::TNvx4FormEditAttachFangZi()
    : TNvx4HMIAttachmentsForm(QStringLiteral("TNvx4FormEditAttachFangZi"), QStringLiteral("编辑特殊房子"), 560, 470,
                              satitFangZi,
                              {QStringLiteral("添加特殊房子"), QStringLiteral("修改特殊房子"),
                               QStringLiteral("删除特殊房子")})
{
    AddLabel(QStringLiteral("lblContinueStyle"), QStringLiteral("类型："), QRect(12, 12, 50, 22));
    cbbContinueStyle = AddComboBox(QStringLiteral("cbbContinueStyle"), KindCaptions(), QRect(64, 12, 140, 22));
    rdgText = AddRadioGroup(QStringLiteral("rdgText"), QStringLiteral("内部文字"), HMI_LinesOf(InnerTexts), 3,
                            QRect(12, 44, 262, 80));
    AddLabel(QStringLiteral("lblOtherText"), QStringLiteral("其他文字："), QRect(12, 132, 70, 22));
    cbbOtherText = AddComboBox(QStringLiteral("cbbOtherText"), HMI_LinesOf(OtherTexts), QRect(84, 132, 190, 22));
    cbbOtherText->setEditable(true);
    ledLength = AddLabeledEdit(QStringLiteral("ledLength"), QStringLiteral("长度(mm)："), QRect(370, 12, 70, 22));
    // Kept in a field, unlike the offset arrows, because UpdateEnabled switches it together with
    // the length box.
    UpDownLength = AddStepArrows(QStringLiteral("UpDownLength"), ledLength, QRect(442, 12, 16, 22), LengthStep, true);
    AddOffsetEdits(QRect(370, 44, 70, 22), QRect(370, 76, 70, 22));
    AddStepArrows(QStringLiteral("UpDownOffsetX"), ledOffsetCoefX, QRect(442, 44, 16, 22), OffsetStep, true);
    AddStepArrows(QStringLiteral("UpDownOffsetY"), ledOffsetCoefY, QRect(442, 76, 16, 22), OffsetStep, true);
    cbAutoAlign = AddCheckBox(QStringLiteral("cbAutoAlign"), QStringLiteral("自动对齐行边界"), QRect(290, 108, 140, 22));
    cbOcupy = AddCheckBox(QStringLiteral("cbOcupy"), QStringLiteral("占位"), QRect(436, 108, 60, 22));
    AddLabel(QStringLiteral("lblColor"), QStringLiteral("颜色："), QRect(290, 136, 44, 22));
    AddColorBox(QRect(336, 136, 150, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 168, 536, 120));
    AddNote(QStringLiteral("memNote"), HMI_LinesOf(NoteLines), QRect(12, 296, 536, 120));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 433, 75, 25), [this] { UpdatePreview(); });
    const QRect remove(311, 433, 75, 25);
    AddOKCancelRemove(QRect(392, 433, 75, 25), QRect(473, 433, 75, 25), &remove);

    QObject::connect(cbbContinueStyle, &QComboBox::currentIndexChanged, this, [this] {
        // Runs before the preview because it may clear the alignment box, whose state goes into
        // the record.
        UpdateEnabled();
        UpdatePreview();
    });
    rdgText->OnClick = [this] {
        UpdateEnabled();
        UpdatePreview();
    };
    QObject::connect(cbbOtherText, &QComboBox::editTextChanged, this, [this] { UpdatePreview(); });
    QObject::connect(ledLength, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    QObject::connect(cbAutoAlign, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
}

bool TNvx4FormEditAttachFangZi::Check(bool bShowMessage)
{
    return CheckNumbers(bShowMessage, {ledOffsetCoefX, ledOffsetCoefY, ledLength});
}

void TNvx4FormEditAttachFangZi::SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    const TrecNvx4SymbolAttachFangZi& value = AInfo.Value.FangZi;
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbContinueStyle, KindItemOf(value));
    // Gives -1 when the text is not in the list. For example "1.2." gives 3 and selects that radio
    // item, while "rit." gives -1 and goes to the free text box.
    const int item = static_cast<int>(HMI_LinesOf(InnerTexts).indexOf(value.Text_ABC));
    // The bound also excludes the caption of the last item: a stored text equal to it gives 5 and
    // is shown as free text. An empty text takes the same branch and shows an empty box.
    if (!value.Text_ABC.isEmpty() && item >= 0 && item < OtherItem) {
        rdgText->SetItemIndex(item);
    } else {
        rdgText->SetItemIndex(OtherItem);
        TQkMyUtilsVCL::ComboBox_SetText(cbbOtherText, value.Text_ABC);
    }
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledLength, value.Length, 2);
    SetOffsets(AInfo.Value.Header.OffsetCoef);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbAutoAlign, value.bAutoAlign);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy, value.bOcupy);
    SetColor(value.bAutoColor, value.Color);
    // Must come last, since it reads the kind, the radio item and the alignment box set above. It
    // also clears an alignment flag that the record carries for a kind other than the two halves.
    UpdateEnabled();
}

void TNvx4FormEditAttachFangZi::GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    TrecNvx4SymbolAttachFangZi& value = AInfo.Value.FangZi;
    const int kind = cbbContinueStyle->currentIndex();
    // With no kind selected the record keeps its type and style, so a pair missing from KindItems
    // survives the dialog unchanged.
    if (kind >= 0) {
        value.FangZiType = KindItems[kind].FangZiType;
        value.ContinueStyle = KindItems[kind].ContinueStyle;
    }
    const int item = rdgText->GetItemIndex();
    // Items 0 to 4 supply their own caption as the text; item 5, or no item at all, takes what
    // stands in the free text box.
    QString text = item >= 0 && item < OtherItem ? rdgText->GetItemText(item) : cbbOtherText->currentText();
    // This caption stands for no text and is stored as an empty string.
    if (text == QStringLiteral("(无)"))
        text.clear();
    value.SetText(text);
    // 30.0 is the fallback when the box yields no number.
    value.Length = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledLength, 30.0f);
    AInfo.Value.Header.OffsetCoef = GetOffsets();
    value.bAutoAlign = cbAutoAlign->isChecked();
    value.bOcupy = cbOcupy->isChecked();
    GetColor(value.bAutoColor, value.Color);
}

void TNvx4FormEditAttachFangZi::UpdateEnabled()
{
    const int kind = cbbContinueStyle->currentIndex();
    // Inner text is offered only for the full bracket and its left half. With no selection, index
    // -1, this is false and the text controls are disabled.
    const bool bText = kind == ItemFull || kind == ItemLeft;
    rdgText->setEnabled(bText);
    const bool bOther = bText && rdgText->GetItemIndex() == OtherItem;
    cbbOtherText->setEnabled(bOther);
    // The label has no field and is looked up by the object name given in the constructor, so both
    // strings must change together.
    findChild<QLabel*>(QStringLiteral("lblOtherText"))->setEnabled(bOther);
    const bool bAlign = kind == ItemLeft || kind == ItemRight;
    cbAutoAlign->setEnabled(bAlign);
    // Must happen before the length rule below. Take a left half with alignment ticked, whose
    // length box is disabled: on switching to the full bracket the tick is cleared here, and the
    // length is then enabled. In the other order it would stay disabled.
    if (!bAlign)
        TQkMyUtilsVCL::CheckBox_SetChecked(cbAutoAlign, false);
    // An aligned bracket takes its ends from the line, so its length is editable only without
    // alignment.
    const bool bLength = !cbAutoAlign->isChecked();
    ledLength->setEnabled(bLength);
    UpDownLength->setEnabled(bLength);
}

void TNvx4FormEditAttachFangZi::UpdatePreview()
{
    // A local copy, because the symbol takes a pointer to the record; it must stay alive as long
    // as the symbol does.
    TrecNvx4FormInfo_EditAttachments info = GetPreviewInfo();
    TNvx4SymbolAttachFangZi symbol(&info.Value.FangZi);
    symbol.Update(false);
    // The preview uses its fixed colour, not the one chosen in the colour box.
    symbol.SetColor(HMIColor_Symbol);
    imgPreview->GetImage().fill(Qt::white);
    // Drawn at scale 1.0 rather than fitted to the image, so that a change of length is visible as
    // such.
    HMI_DrawSymbolToImage(imgPreview->GetImage(), &symbol, false, 1.0f, false);
    imgPreview->Changed();
}

bool ShowFormEditAttachFangZi(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TNvx4FormEditAttachFangZi>(AInfo);
}
