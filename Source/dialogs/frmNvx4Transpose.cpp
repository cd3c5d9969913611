/*
 * Lets the user pick a shift in semitones and shows at once what it does to the key and to twelve
 * numbered notes. The old key and the offset both feed UpdateLabelAndPreviews, which runs whenever
 * either control changes. The three key buttons only set the offset box and leave the redrawing to
 * its signal. Keys are pitch classes 0 to 11, which serve as indexes into both the name list and
 * the combo box.
 */
#include "frmNvx4Transpose.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"

#include <QLabel>
#include <QSpinBox>

namespace {

// The C++ remainder takes the sign of the dividend, so 12 is added before the second one: -3 stays
// -3, becomes 9 and ends as 9.
int PitchClass(int AValue) { return ((AValue % 12) + 12) % 12; }

// The twelve MIDI notes from AFirst, each followed by its advance width, after a gap.
QString TwelveNotesText(int AFirst)
{
    QString text = QStringLiteral("\"{gap:0.50}\"{C:1.0} ");
    for (int note = AFirst; note < AFirst + 12; ++note) {
        TrecNvx4Pitch pitch;
        // A note that FromMidiNote rejects is left out together with its width, so the row may
        // hold fewer than twelve.
        if (pitch.FromMidiNote(note))
            text += pitch.ToABCText() + Format("{C:%.3f}", 2.7);
    }
    return text;
}

} // namespace

const QStringList& Transpose_NoteNames()
{
    static const QStringList names{QStringLiteral("C"),      QStringLiteral("bD(#C)"), QStringLiteral("D"),
                                   QStringLiteral("bE(#D)"), QStringLiteral("E"),      QStringLiteral("F"),
                                   QStringLiteral("bG(#F)"), QStringLiteral("G"),      QStringLiteral("bA(#G)"),
                                   QStringLiteral("A"),      QStringLiteral("bB(#A)"), QStringLiteral("B")};
    return names;
}

TNvx4FormTranspose::TNvx4FormTranspose()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormTranspose"), QStringLiteral("移调"), 560, 380)
{
    AddLabel(QStringLiteral("lblOldKey"), QStringLiteral("原调是："), QRect(12, 12, 60, 22));
    cbbOldKey = AddComboBox(QStringLiteral("cbbOldKey"), Transpose_NoteNames(), QRect(74, 12, 90, 22));
    AddLabel(QStringLiteral("lblOffset"), QStringLiteral("移调数值(半音数量)："), QRect(180, 12, 130, 22));
    sedOffset = AddSpinEdit(QStringLiteral("sedOffset"), -24, 24, QRect(312, 12, 60, 22));
    lblNewKey = AddLabel(QStringLiteral("lblNewKey"), QString(), QRect(384, 12, 100, 22));
    AddButton(QStringLiteral("btnToC"), QStringLiteral("C"), QRect(312, 42, 40, 25), [this] { SetOffsetForNewKey(0); });
    AddButton(QStringLiteral("btnToBE"), QStringLiteral("bE"), QRect(356, 42, 40, 25), [this] { SetOffsetForNewKey(-3); });
    AddButton(QStringLiteral("btnToBB"), QStringLiteral("bB"), QRect(400, 42, 40, 25), [this] { SetOffsetForNewKey(2); });
    AddLabel(QStringLiteral("lblOld"), QStringLiteral("原唱名："), QRect(12, 78, 60, 22));
    imgOld = AddPreviewImage(QStringLiteral("imgOld"), QRect(74, 74, 474, 44));
    AddLabel(QStringLiteral("lblNew"), QStringLiteral("新唱名："), QRect(12, 128, 60, 22));
    imgNew = AddPreviewImage(QStringLiteral("imgNew"), QRect(74, 124, 474, 44));
    AddNote(QStringLiteral("memTips"),
            {QStringLiteral("1. 无选区时针对整个文档操作！"), QString(), QStringLiteral("2. 移调前后保持绝对音高不变。"),
             QString(), QStringLiteral("3. 原调是自动识别的。如果识别有误，可以调整。"), QString(),
             QStringLiteral("4. 通常都是需要移至C调。"),
             QStringLiteral("    对于萨克斯等移调乐器，可能需要移至bE或者bB。")},
            QRect(12, 180, 536, 150));
    AddOKCancelRemove(QRect(392, 344, 75, 25), QRect(473, 344, 75, 25), nullptr);
    // Connected last, because the slot writes to the label and both images, which must exist by
    // then.
    QObject::connect(sedOffset, &QSpinBox::valueChanged, this, [this] { UpdateLabelAndPreviews(); });
    QObject::connect(cbbOldKey, &QComboBox::currentIndexChanged, this, [this] { UpdateLabelAndPreviews(); });
}

void TNvx4FormTranspose::SetHMIFromInfo(const TrecNvx4FormInfo_Transpose& AInfo)
{
    TQkMyUtilsVCL::SpinEdit_SetValue(sedOffset, AInfo.Offset);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbOldKey, PitchClass(AInfo.OldKey + 24));
    // Qt signals only real changes, so this call is what fills the label and previews when the
    // loaded values equal those already in the controls.
    UpdateLabelAndPreviews();
}

void TNvx4FormTranspose::GetInfoFromHMI(TrecNvx4FormInfo_Transpose& AInfo) const { AInfo.Offset = sedOffset->value(); }

// With no current item the index is -1, which is read as 0, the key C.
int TNvx4FormTranspose::GetOldKey() const { return std::max(cbbOldKey->currentIndex(), 0); }

void TNvx4FormTranspose::SetOffsetForNewKey(int AKeyFromOld)
{
    // The result is folded into -5 to 6, the shorter way round. From D (2) to bE the sum is 2 - 3
    // + 60 = 59, class 11, so the offset is -1.
    const int a = PitchClass(GetOldKey() + AKeyFromOld + 60);
    sedOffset->setValue(a < 7 ? a : a - 12);
}

void TNvx4FormTranspose::UpdateLabelAndPreviews()
{
    const int offset = sedOffset->value();
    // The offset is subtracted because the key falls as the note names rise: D (2) with offset 2
    // gives 60, class 0, so "1=C".
    lblNewKey->setText(QStringLiteral("1=") + Transpose_NoteNames()[PitchClass(GetOldKey() - offset + 60)]);
    HMI_DrawABCTextToImage_Fit(imgOld->GetImage(), TwelveNotesText(60), QString(), nssNormal, false);
    HMI_DrawABCTextToImage_Fit(imgNew->GetImage(), TwelveNotesText(60 + offset), QString(), nssNormal, false);
    imgOld->Changed();
    imgNew->Changed();
}

bool ShowFormTranspose(TrecNvx4FormInfo_Transpose& AInfo) { return HMI_ShowForm<TNvx4FormTranspose>(AInfo); }
