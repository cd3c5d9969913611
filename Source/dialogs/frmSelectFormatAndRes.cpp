/*
 * Lets the user pick a picture format and a resolution and shows the pixel size that results.
 * FPageSize carries the page size from SetHMIFromInfo to GetInfoFromHMI, as no control holds it.
 * The size text is computed from a record read through GetInfoFromHMI, so it rests on the same
 * bounded DPI that the caller receives.
 */
#include "frmSelectFormatAndRes.h"

#include "MyUtils.VCL.h"
#include "Nvx4.PageExport.h"

#include <QIntValidator>
#include <QLabel>

#include <algorithm>

QString SelectFormatAndRes_PixelSizeText(const TrecNvx5ResInfo& AResInfo)
{
    const QSize size = PageExport_PixelSize(AResInfo.PageSize, AResInfo.GetDPI());
    return QStringLiteral("像素大小：%1 x %2").arg(size.width()).arg(size.height());
}

TFormSelectFormatAndResForExportImage::TFormSelectFormatAndResForExportImage()
    : TNvx4HMIForm(QStringLiteral("TFormSelectFormatAndResForExportImage"),
                   QStringLiteral("选择导出图像的格式和分辨率"), 420, 300)
{
    // The row index is stored as FileFormat itself, from 0 for png to 5 for tif, so reordering the
    // rows changes the meaning of stored values.
    rdgFileFormat = AddRadioGroup(QStringLiteral("rdgFileFormat"), QStringLiteral("文件格式"),
                                  {QStringLiteral("png"), QStringLiteral("透明png"), QStringLiteral("gif"),
                                   QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("tif")},
                                  1, QRect(12, 12, 120, 236));
    QGroupBox* group = AddGroupBox(QStringLiteral("grpResolution"), QStringLiteral("分辨率"), QRect(144, 12, 264, 236));
    // The row index is cast to TNvx5ResType, so the rows must follow that type's order, with the
    // custom row at the index of rtCustom.
    rdgResolution = AddRadioGroup(QStringLiteral("rdgResolution"), QString(),
                                  {QStringLiteral("低  (DPI = 96)"), QStringLiteral("中  (DPI = 150)"),
                                   QStringLiteral("高  (DPI = 300)"), QStringLiteral("超高 (DPI = 600)"),
                                   QStringLiteral("自定义")},
                                  1, QRect(8, 18, 248, 130), group);
    ledCustomDPI = AddLabeledEdit(QStringLiteral("ledCustomDPI"), QStringLiteral("自定义分辨率(72--1200)："),
                                  QRect(168, 156, 80, 22), group);
    // Wider than 72..1200 so that a number can be typed digit by digit, such as 7 on the way to
    // 72. The real limits are applied in GetInfoFromHMI.
    ledCustomDPI->setValidator(new QIntValidator(0, 99999, ledCustomDPI));
    lblPixelSize = AddLabel(QStringLiteral("lblPixelSize"), QString(), QRect(8, 196, 248, 22), group);
    AddOKCancelRemove(QRect(252, 262, 75, 25), QRect(333, 262, 75, 25), nullptr);
    // Both handlers are set after lblPixelSize exists, because ResolutionChanged writes to it.
    rdgResolution->OnClick = [this] { ResolutionChanged(); };
    QObject::connect(ledCustomDPI, &QLineEdit::textChanged, this, [this] { ResolutionChanged(); });
}

void TFormSelectFormatAndResForExportImage::SetHMIFromInfo(const TrecNvx4FormInfo_SelectFormatAndRes& AInfo)
{
    // Set before the controls: filling the DPI edit can fire textChanged, and ResolutionChanged
    // then reads FPageSize for the size text.
    FPageSize = AInfo.ResInfo.PageSize;
    rdgFileFormat->SetItemIndex(AInfo.FileFormat);
    rdgResolution->SetItemIndex(AInfo.ResInfo.ResType);
    // The cast drops a fraction, so a stored 150.5 shows as 150 and is returned as 150.
    ledCustomDPI->setText(QString::number(static_cast<int>(AInfo.ResInfo.DPIOfCustum)));
    // Called explicitly because setting an unchanged text fires no signal, and the edit's enabled
    // state and the size text must still match the record.
    ResolutionChanged();
}

void TFormSelectFormatAndResForExportImage::GetInfoFromHMI(TrecNvx4FormInfo_SelectFormatAndRes& AInfo) const
{
    AInfo.FileFormat = std::max(rdgFileFormat->GetItemIndex(), 0);
    AInfo.ResInfo.ResType = static_cast<TNvx5ResType>(std::max(rdgResolution->GetItemIndex(), 0));
    bool bNumber = false;
    const int dpi = ledCustomDPI->text().toInt(&bNumber);
    // An empty edit is no number and gives 0, which CheckDPIOfCustom then raises to 72.
    AInfo.ResInfo.DPIOfCustum = bNumber ? static_cast<float>(dpi) : 0.0f;
    AInfo.ResInfo.CheckDPIOfCustom();
    AInfo.ResInfo.PageSize = FPageSize;
}

// GetInfoFromHMI would turn a missing choice (-1) into the first resolution, so the missing choice
// has to be refused here.
bool TFormSelectFormatAndResForExportImage::Check(bool /*bShowMessage*/) { return rdgResolution->GetItemIndex() >= 0; }

void TFormSelectFormatAndResForExportImage::ResolutionChanged()
{
    ledCustomDPI->setEnabled(rdgResolution->GetItemIndex() == rtCustom);
    // A scratch record: the bounded DPI goes into the size text but not back into the edit. With 5
    // typed, the edit keeps 5 while the text gives the size at 72 DPI.
    TrecNvx4FormInfo_SelectFormatAndRes info;
    GetInfoFromHMI(info);
    lblPixelSize->setText(SelectFormatAndRes_PixelSizeText(info.ResInfo));
}

bool ShowFormSelectFormatAndResForExportImage(TrecNvx4FormInfo_SelectFormatAndRes& AInfo)
{
    return HMI_ShowForm<TFormSelectFormatAndResForExportImage>(AInfo);
}
