/*
 * Edits a volta's text, its vertical offset and the way its two halves continue across a line
 * break. SetHMIFromInfo loads the controls, GetInfoFromHMI reads them back, and the volta preview
 * is drawn from that same reading. The line-break pictures do not come from the symbol code: they
 * are painted once into a strip of tiles, and the two combo boxes choose which tile to cut out.
 * The indices of the lists double as enum values, so their order matters.
 */
#include "frmNvx4EditFangZi.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.FangZi.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// Index of the "(其他)" entry in InnerTextItems. The entries before it are literal volta texts, so
// this entry has to stay last and the number has to move when a text is added.
constexpr int OtherItem = 5;

const QStringList& InnerTextItems()
{
    static const QStringList items{QStringLiteral("1."),     QStringLiteral("2."),    QStringLiteral("3."),
                                   QStringLiteral("1.2."),   QStringLiteral("结束句"), QStringLiteral("(其他)")};
    return items;
}

// One line-break picture: above, the end of the first line, its barlines and
// the dashed line end; below, the start of the next line. The left half of
// the volta runs to the line end or over one or two measures; the right
// half starts at the line start or one or two measures before the volta's
// end, or is not drawn.
void DrawLineBreakTile(QPainter& APainter, int ALeftType, int ARightType)
{
    // With tiles of 244 x 61 the dashed line end lies at x = 238, and the lower line of music
    // begins at y = 30.
    constexpr int Right = FangZiTileWidth - 6;
    constexpr int Half = FangZiTileHeight / 2;
    APainter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    APainter.drawLine(Right, 2, Right, Half - 2);
    APainter.drawLine(4, Half + 2, 4, FangZiTileHeight - 2);
    APainter.setPen(QPen(Qt::black, 1));
    for (int x : {64, 124, 184})
        APainter.drawLine(x, 14, x, Half - 3);
    for (int x : {64, 124, 184})
        APainter.drawLine(x, Half + 14, x, FangZiTileHeight - 3);
    // The left half: from the start of the second measure, a hook down at its start.
    constexpr int LeftStart = 68;
    // Indexed by the left type. The volta begins just after the barline at 64, so one measure ends
    // at the barline at 124, two measures at 184, and type 0 runs on to the line end at 238.
    const int leftEnds[] = {Right, 124, 184};
    const int leftEnd = leftEnds[ALeftType];
    APainter.setPen(QPen(Qt::black, 2));
    APainter.drawLine(LeftStart, 6, leftEnd, 6);
    APainter.drawLine(LeftStart, 6, LeftStart, 12);
    APainter.drawText(LeftStart + 4, 18, QStringLiteral("1."));
    // The right half ends with a hook at the third barline of the next line.
    if (ARightType == fzctrNone)
        return;
    constexpr int RightEnd = 184;
    // Indexed by the right type and counted back from the end at 184: type 0 begins at the line
    // start, type 1 one measure back at 124, type 2 two measures back at 64. There are three
    // entries for four types, so fzctrNone has to return before this lookup.
    const int rightStarts[] = {4, 124, 64};
    const int rightStart = rightStarts[ARightType];
    APainter.drawLine(rightStart, Half + 6, RightEnd, Half + 6);
    APainter.drawLine(RightEnd, Half + 6, RightEnd, Half + 12);
}

QImage CreateLineBreakTiles()
{
    // One column of 3 x 4 tiles, 244 x 732 pixels in all.
    QImage tiles(FangZiTileWidth, FangZiTileHeight * 12, QImage::Format_ARGB32_Premultiplied);
    tiles.fill(Qt::white);
    QPainter painter(&tiles);
    // Without antialiasing the one-pixel barlines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int left = 0; left < 3; ++left)
        for (int right = 0; right < 4; ++right) {
            // Translations add up in a painter, so each tile starts from the saved state; without
            // the restore, the offsets of earlier tiles would push later ones out of place.
            painter.save();
            // Left type 2 with right type 1 is tile 9 and starts at y = 549.
            // UpdateLineBreakPicture uses the same formula, so the two must change together.
            painter.translate(0, (4 * left + right) * FangZiTileHeight);
            DrawLineBreakTile(painter, left, right);
            painter.restore();
        }
    return tiles;
}

} // namespace

const QImage& FangZi_LineBreakTiles()
{
    // Painted at the first call and then kept. It cannot be a plain global, because drawing text
    // on an image needs a running QGuiApplication.
    static const QImage tiles = CreateLineBreakTiles();
    return tiles;
}

TNvx4FormEditFangZi::TNvx4FormEditFangZi()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditFangZi"), QStringLiteral("编辑房子"), 560, 440)
{
    rdgText = AddRadioGroup(QStringLiteral("rdgText"), QStringLiteral("内部文字"), InnerTextItems(), 3,
                            QRect(12, 8, 262, 80));
    AddLabel(QStringLiteral("lblOtherText"), QStringLiteral("其他文字："), QRect(12, 98, 70, 22));
    cbbOtherText = AddComboBox(QStringLiteral("cbbOtherText"),
                               {QStringLiteral("1.3."), QStringLiteral("2.3."), QStringLiteral("2.4."),
                                QStringLiteral("1.2.3."), QStringLiteral("1-3"), QStringLiteral("4."),
                                QStringLiteral("I."), QStringLiteral("II."), QStringLiteral("III."),
                                QStringLiteral("渐慢"), QStringLiteral("rit.")},
                               QRect(84, 98, 190, 22));
    // Editable, so the listed texts are mere suggestions and any text can be typed.
    cbbOtherText->setEditable(true);
    ledExtraOffsetY = AddLabeledEdit(QStringLiteral("ledExtraOffsetY"), QStringLiteral("附加偏移(系数)："),
                                     QRect(118, 130, 70, 22));
    udExtraOffsetY = AddUpDown(QStringLiteral("udExtraOffsetY"), QRect(190, 130, 16, 22));
    QGroupBox* gbLineBreak =
        AddGroupBox(QStringLiteral("gbLineBreak"), QStringLiteral("折行处理"), QRect(286, 8, 262, 150));
    AddLabel(QStringLiteral("lblContinueTypeLeft"), QStringLiteral("左半边："), QRect(10, 22, 56, 22), gbLineBreak);
    cbbContinueTypeLeft = AddComboBox(
        QStringLiteral("cbbContinueTypeLeft"),
        {QStringLiteral("延续到行末"), QStringLiteral("延续一个小节"), QStringLiteral("延续两个小节")},
        QRect(68, 22, 180, 22), gbLineBreak);
    AddLabel(QStringLiteral("lblContinueTypeRight"), QStringLiteral("右半边："), QRect(10, 50, 56, 22), gbLineBreak);
    cbbContinueTypeRight = AddComboBox(QStringLiteral("cbbContinueTypeRight"),
                                       {QStringLiteral("延续到行首"), QStringLiteral("延续一个小节"),
                                        QStringLiteral("延续两个小节"), QStringLiteral("无")},
                                       QRect(68, 50, 180, 22), gbLineBreak);
    imgLineBreak = AddPreviewImage(QStringLiteral("imgLineBreak"),
                                   QRect(9, 80, FangZiTileWidth, FangZiTileHeight), gbLineBreak);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 166, 536, 90));
    AddNote(QStringLiteral("memNote"),
            {QStringLiteral("房子添加之后，可以修改和删除："),
             QStringLiteral("(1)  (在标准模式或者扩展模式下,)鼠标双击房子，将会弹出“修改房子”对话框。在"),
             QStringLiteral("此对话框当中可以对房子进行修改和删除。"),
             QStringLiteral("(2) 在扩展模式下，点击房子，按上下方向键可以调整其垂直位置。"),
             QStringLiteral("(3) 在扩展模式下,鼠标单击房子，按Delete键即可删除房子。"),
             QStringLiteral("这里的房子，指的是标准房子。另有特殊房子。当标准房子无法满足要求时，可以"),
             QStringLiteral("使用特殊房子。")},
            QRect(12, 264, 536, 124));
    // Typing in the offset field is not connected to a redraw here, so this button is the way to
    // see a typed offset.
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 402, 75, 25), [this] { UpdatePreview(); });
    const QRect remove(311, 402, 75, 25);
    AddOKCancelRemove(QRect(392, 402, 75, 25), QRect(473, 402, 75, 25), &remove);

    // The handlers are attached after the controls have been created, because UpdatePreview and
    // UpdateLineBreakPicture read several of them through their pointers.
    rdgText->OnClick = [this] {
        UpdateOtherTextEnabled();
        UpdatePreview();
    };
    // editTextChanged reports both typing and the choice of a list entry, so one connection covers
    // both.
    QObject::connect(cbbOtherText, &QComboBox::editTextChanged, this, [this] { UpdatePreview(); });
    for (QComboBox* combo : {cbbContinueTypeLeft, cbbContinueTypeRight})
        QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateLineBreakPicture(); });
    udExtraOffsetY->OnClick = [this](bool bUp) {
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(ledExtraOffsetY, 0.05f, 2, !bUp, -9999.9f, 9999.9f);
        UpdatePreview();
    };
}

void TNvx4FormEditFangZi::SetHMIFromInfo(const TrecNvx4FormInfo_EditFangZi& AInfo)
{
    SetCaptionByEditType({QStringLiteral("添加房子"), QStringLiteral("修改房子"), QStringLiteral("删除房子")});
    const TrecNvx4FangZiTextInfo& info = AInfo.AFangZiTextInfo;
    // indexOf gives -1 for a text that is not listed. "1.2." gives 3 and selects that radio item;
    // "1.3." gives -1 and goes to the combo box, as does an empty text. The check against
    // OtherItem keeps the caption "(其他)" from being taken as a preset.
    const int item = static_cast<int>(InnerTextItems().indexOf(info.RealText));
    if (item >= 0 && item < OtherItem) {
        rdgText->SetItemIndex(item);
    } else {
        rdgText->SetItemIndex(OtherItem);
        TQkMyUtilsVCL::ComboBox_SetText(cbbOtherText, info.RealText);
    }
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledExtraOffsetY, info.ExtraYOffset, 2);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbContinueTypeLeft, info.ContinueType_Left);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbContinueTypeRight, info.ContinueType_Right);
    // Called directly because a combo box set to the index it already has sends no
    // currentIndexChanged, which would leave the picture undrawn.
    UpdateOtherTextEnabled();
    UpdateLineBreakPicture();
    UpdatePreview();
}

void TNvx4FormEditFangZi::GetInfoFromHMI(TrecNvx4FormInfo_EditFangZi& AInfo) const
{
    AInfo.EditType = FEditType;
    TrecNvx4FangZiTextInfo& info = AInfo.AFangZiTextInfo;
    const int item = rdgText->GetItemIndex();
    // Both the last radio item and no selection at all read the combo box. The caption of a preset
    // item is the volta text itself, so changing a caption changes what is stored.
    info.RealText = item >= 0 && item < OtherItem ? rdgText->GetItemText(item) : cbbOtherText->currentText();
    if (info.RealText == QStringLiteral("(无)"))
        info.RealText.clear();
    info.ExtraYOffset = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledExtraOffsetY, 0);
    // currentIndex is -1 when nothing is selected; it is raised to 0, the first entry, before the
    // cast. The entries must follow the order of the enum, here and for the right half.
    info.ContinueType_Left = static_cast<TNvx4FangZiContinueType_Left>(std::max(cbbContinueTypeLeft->currentIndex(), 0));
    info.ContinueType_Right =
        static_cast<TNvx4FangZiContinueType_Right>(std::max(cbbContinueTypeRight->currentIndex(), 0));
}

void TNvx4FormEditFangZi::UpdateOtherTextEnabled()
{
    const bool bOther = rdgText->GetItemIndex() == OtherItem;
    cbbOtherText->setEnabled(bOther);
    // The label has no field of its own and is found by object name, so this string has to match
    // the one given in the constructor.
    findChild<QLabel*>(QStringLiteral("lblOtherText"))->setEnabled(bOther);
}

void TNvx4FormEditFangZi::UpdateLineBreakPicture()
{
    // The tile number is 4 x left + right: left 1 with right 3 is tile 7, cut from y = 427. An
    // unselected box counts as 0, which keeps the number within 0 to 11.
    const int tile = 4 * std::max(cbbContinueTypeLeft->currentIndex(), 0) +
                     std::max(cbbContinueTypeRight->currentIndex(), 0);
    // copy gives the preview its own pixels, so drawing on it later cannot spoil the shared strip.
    imgLineBreak->GetImage() =
        FangZi_LineBreakTiles().copy(0, tile * FangZiTileHeight, FangZiTileWidth, FangZiTileHeight);
    imgLineBreak->Changed();
}

void TNvx4FormEditFangZi::UpdatePreview()
{
    TrecNvx4FormInfo_EditFangZi info;
    GetInfoFromHMI(info);
    TrecNvx4SymbolFangZi record;
    // The defaults go in first and the text and length after them; the other way round would wipe
    // both.
    record.SetToDefault();
    record.Text_ABC = info.GetABCText();
    // The volta spans 70 percent of the preview, converted from pixels to millimetres: about 375
    // of the 536 pixels set in the constructor.
    record.FangZiLength = 0.7f * TNvx4HMICommon::Pixel2mm(imgPreview->width());
    // The symbol is given a pointer to the record, which is declared first and therefore outlives
    // it. The record is complete before Update, and Update runs before drawing.
    TNvx4SymbolFangZi symbol(&record);
    symbol.Update(false);
    HMI_DrawSymbolToImage(imgPreview->GetImage(), &symbol, false, 1.0f, false);
    imgPreview->Changed();
}

bool ShowFormEditFangZi(TrecNvx4FormInfo_EditFangZi& AInfo) { return HMI_ShowSymbolEditor<TNvx4FormEditFangZi>(AInfo); }
