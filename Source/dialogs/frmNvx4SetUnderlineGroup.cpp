/*
 * Turns a radio index into an underline grouping and back. The radio index is used directly as the
 * pattern number, so the captions, the lookup and the preview must all count patterns in the same
 * order. A new choice redraws the preview from PreviewText.
 */
#include "frmNvx4SetUnderlineGroup.h"

#include "Nvx4.HMI.Common.h"

namespace {

// Positions 0 to 3 of the preview are written X_, later ones X__.
constexpr int32_t PreviewEighths = 4;

QStringList PatternCaptions()
{
    QStringList captions;
    for (int32_t i = 0; i < UnderlineGroup_PatternCount(); ++i)
        captions << UnderlineGroup_Caption(i);
    return captions;
}

} // namespace

TFormNvx4SetUnderlineGroup::TFormNvx4SetUnderlineGroup()
    : TNvx4HMIForm(QStringLiteral("TFormNvx4SetUnderlineGroup"), QStringLiteral("设置特殊拍子的减时线连接"), 520, 330)
{
    rdgMeter = AddRadioGroup(QStringLiteral("rdgMeter"), QStringLiteral("拍子"), PatternCaptions(), 3,
                             QRect(12, 12, 496, 150));
    rdgMeter->OnClick = [this] { UpdatePreview(); };
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 172, 496, 110));
    AddOKCancelRemove(QRect(352, 294, 75, 25), QRect(433, 294, 75, 25), nullptr);
}

// Each character of the connection string yields one note and one mark: C gives Connect, anything
// else Unconnect. A string starting with C begins "| X_{C:2.0,All,Connect}". An empty string gives
// an empty text, which UpdatePreview leaves undrawn.
QString TFormNvx4SetUnderlineGroup::PreviewText(int32_t AIndex)
{
    const QString connections = UnderlineGroup_PreviewConnections(AIndex);
    if (connections.isEmpty())
        return {};
    QString text = QStringLiteral("| ");
    for (qsizetype i = 0; i < connections.size(); ++i) {
        text += i < PreviewEighths ? QStringLiteral("X_") : QStringLiteral("X__");
        text += connections[i] == u'C' ? QStringLiteral("{C:2.0,All,Connect}") : QStringLiteral("{C:2.0,All,Unconnect}");
    }
    return text + QStringLiteral(" |");
}

void TFormNvx4SetUnderlineGroup::SetHMIFromInfo(const TrecNvx4FormInfo_SetUnderlineGroup& AInfo)
{
    rdgMeter->SetItemIndex(UnderlineGroup_FindIndex(AInfo.AUnderlineGroup));
    // Redrawing here keeps the preview right whether or not SetItemIndex runs OnClick.
    UpdatePreview();
}

void TFormNvx4SetUnderlineGroup::GetInfoFromHMI(TrecNvx4FormInfo_SetUnderlineGroup& AInfo) const
{
    AInfo.AUnderlineGroup = UnderlineGroup_FromIndex(rdgMeter->GetItemIndex());
}

void TFormNvx4SetUnderlineGroup::UpdatePreview()
{
    QImage& image = imgPreview->GetImage();
    image.fill(Qt::white);
    const QString text = PreviewText(rdgMeter->GetItemIndex());
    if (!text.isEmpty())
        HMI_DrawABCTextToImage_Fit(image, text, QString(), nssNormal, false);
    imgPreview->Changed();
}

bool ShowFormSetUnderlineGroup(TrecNvx4FormInfo_SetUnderlineGroup& AInfo)
{
    return HMI_ShowForm<TFormNvx4SetUnderlineGroup>(AInfo);
}
