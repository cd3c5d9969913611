/*
 * Lets the user type a page-number template or take one of the examples, and redraws a sample
 * after each change. FInfo is the working copy: typed text reaches it through the edit's
 * textChanged signal, a chosen example through ExampleClicked, and both end in Preview, which
 * draws FInfo.Value with the caller's DrawPreview. When code sets the edit's text, the edit's
 * signals are blocked so that the preview is drawn once.
 */
#include "frmEditPageNumber.h"

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.Common.h"

#include <QRadioButton>
#include <QSignalBlocker>

namespace {

constexpr float PreviewScale = 2.0f;
constexpr int ProductExampleIndex = 10;

} // namespace

QStringList PageNumberFormat_Examples(const QString& AProductWebAddress)
{
    QString product = QStringLiteral("本谱使用Tonlet简谱软件制作");
    if (!AProductWebAddress.isEmpty())
        product += QStringLiteral(" (%1)").arg(AProductWebAddress);
    QStringList examples{
        QStringLiteral("__ {PageNumber} / {TotalPages} __"),
        QStringLiteral("《{SongName}》 __ {PageNumber} / {TotalPages} __"),
        QStringLiteral("《{SongName}》 总{TotalPages}页，第{PageNumber}页"),
        QStringLiteral("《{SongName}》 __ {PageNumber+8} / 45 __"),
        QStringLiteral("第{PageNumber}页"),
        QStringLiteral("总{TotalPages}页，第{PageNumber}页"),
        QStringLiteral("{FileName}.nvxabc  __ {PageNumber} / {TotalPages} __"),
        QStringLiteral("{FileName}.nvxabc  总{TotalPages}页，第{PageNumber}页"),
        QStringLiteral("{FileName}.nvxabc  __ {PageNumber+8} / 45 __"),
        QStringLiteral("《黄河大合唱》 总45页，第{PageNumber+12}页"),
        QString(),
        QStringLiteral("本谱使用Tonlet简谱软件制作 (__ {PageNumber} / {TotalPages} __)"),
    };
    // Fills the empty entry at index 10 above; the constant has to follow if entries are added or
    // removed before it.
    examples[ProductExampleIndex] = product;
    return examples;
}

TFormEditPageNumber::TFormEditPageNumber()
    : TNvx4HMIForm(QStringLiteral("TFormEditPageNumber"), QStringLiteral("选择页码格式"), 560, 470)
{
    ledPageNumberFormat = AddLabeledEdit(QStringLiteral("ledPageNumberFormat"), QStringLiteral("页码格式："),
                                         QRect(80, 12, 468, 22));
    // No address is known yet, so the product example starts without one; SetHMIFromInfo replaces
    // that one caption.
    rdgExamples = AddRadioGroup(QStringLiteral("rdgExamples"), QStringLiteral("页码格式范例"),
                                PageNumberFormat_Examples(QString()), 1, QRect(12, 44, 536, 300));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 352, 536, 70));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 434, 75, 25), [this] { Preview(); });
    AddOKCancelRemove(QRect(392, 434, 75, 25), QRect(473, 434, 75, 25), nullptr);
    rdgExamples->OnClick = [this] { ExampleClicked(); };
    QObject::connect(ledPageNumberFormat, &QLineEdit::textChanged, this, [this](const QString& AText) {
        FInfo.Value = AText;
        Preview();
    });
}

void TFormEditPageNumber::SetHMIFromInfo(const TrecFormInfo_EditPageNumber& AInfo)
{
    FInfo = AInfo;
    const QStringList examples = PageNumberFormat_Examples(AInfo.ProductWebAddress);
    rdgExamples->GetButton(ProductExampleIndex)->setText(examples[ProductExampleIndex]);
    const QSignalBlocker quiet(ledPageNumberFormat);
    ledPageNumberFormat->setText(AInfo.Value);
    Preview();
}

void TFormEditPageNumber::GetInfoFromHMI(TrecFormInfo_EditPageNumber& AInfo) const
{
    AInfo = FInfo;
    AInfo.Value = ledPageNumberFormat->text();
}

void TFormEditPageNumber::ExampleClicked()
{
    const int index = rdgExamples->GetItemIndex();
    if (index < 0)
        return;
    // The radio buttons were made from the same list, so the button's index picks its template,
    // here with the current address.
    FInfo.Value = PageNumberFormat_Examples(FInfo.ProductWebAddress)[index];
    {
        const QSignalBlocker quiet(ledPageNumberFormat);
        ledPageNumberFormat->setText(FInfo.Value);
    }
    Preview();
}

void TFormEditPageNumber::Preview()
{
    QImage& image = imgPreview->GetImage();
    image.fill(Qt::white);
    // Without a DrawPreview callback the picture is left plain white.
    if (FInfo.DrawPreview) {
        const IGPGraphics g = TGPGraphics::FromImage(&image);
        Graphics_PrepareForDrawing(g, 1.0f);
        // DrawPreview works in unscaled units; text it places at (10, 5) lands at pixel (20, 10).
        g->ScaleTransform(PreviewScale, PreviewScale);
        FInfo.DrawPreview(g, FInfo.Value);
    }
    imgPreview->Changed();
}

bool ShowFormEditPageNumber(TrecFormInfo_EditPageNumber& AInfo) { return HMI_ShowForm<TFormEditPageNumber>(AInfo); }
