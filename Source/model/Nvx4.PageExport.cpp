/*
 * Renders score pages to raster images and writes them as picture files or PDF. Raster output goes
 * page by page: a page is drawn into a QImage at the asked resolution, flattened on white where
 * the format needs it, then encoded by QImageWriter or, for gif, by giflib. PDF output skips the
 * raster step and lets the model draw on a QPdfWriter. The functions that take a file name and an
 * error text go through one save helper, so a failed write leaves an existing target as it was;
 * those that take a QIODevice write straight to it and leave partial output to their caller.
 */
#include "Nvx4.PageExport.h"

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.Math.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Component.ScorePanelGeometry.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPdfWriter>
#include <QPainter>
#include <QSaveFile>

#include <functional>

#include <gif_lib.h>

#include <memory>

namespace {

constexpr float MillimetresPerInch = 25.4f;
constexpr int GifColourCount = 256;
constexpr int GifColourResolution = 8;

// The Qt image format of a file extension; empty for gif and unknown ones.
QByteArray QtFormatOfExtension(const QString& AExtension)
{
    static const QStringList qtWritten{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff")};
    return qtWritten.contains(AExtension) ? AExtension.toLatin1() : QByteArray();
}

// The picture as the format stores it: formats without alpha get the
// paper's white under any transparent pixel.
QImage ImageForFormat(const QImage& AImage, const QString& AExtension)
{
    if (AExtension == u"png" || AExtension == u"tif" || AExtension == u"tiff")
        return AImage;
    QImage opaque(AImage.size(), QImage::Format_RGB32);
    opaque.setDotsPerMeterX(AImage.dotsPerMeterX());
    opaque.setDotsPerMeterY(AImage.dotsPerMeterY());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, AImage);
    return opaque;
}

// The output callback of giflib, which finds the device in UserData as given to EGifOpen. giflib
// compares the returned count with ALength, so a short write or the -1 of a failed one makes the
// calling giflib function report an error.
int GifWriteToDevice(GifFileType* AGif, const GifByteType* AData, int ALength)
{
    auto* device = static_cast<QIODevice*>(AGif->UserData);
    return static_cast<int>(device->write(reinterpret_cast<const char*>(AData), ALength));
}

// Closes the file on the early returns of PageExport_WriteGif, where the result no longer matters;
// the successful path releases the pointer first and closes it itself.
struct TGifCloser {
    void operator()(GifFileType* AGif) const
    {
        int error = 0;
        EGifCloseFile(AGif, &error);
    }
};

struct TGifMapFreer {
    void operator()(ColorMapObject* AMap) const { GifFreeMapObject(AMap); }
};

// The indexed picture with a colour table of exactly 256 entries (GIF's
// tables hold a power of two).
QImage IndexedForGif(const QImage& AImage, std::unique_ptr<ColorMapObject, TGifMapFreer>& AMap)
{
    const QImage indexed = ImageForFormat(AImage, QStringLiteral("gif")).convertToFormat(QImage::Format_Indexed8);
    AMap.reset(GifMakeMapObject(GifColourCount, nullptr));
    if (!AMap)
        return {};
    const QList<QRgb> table = indexed.colorTable();
    for (int k = 0; k < GifColourCount; ++k) {
        // The converted picture may have fewer colours than 256; the remaining entries become
        // black, and no pixel refers to them.
        const QRgb c = k < table.size() ? table[k] : 0;
        AMap->Colors[k] = {static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                           static_cast<GifByteType>(qBlue(c))};
    }
    return indexed;
}

// Writes through a temporary file in the target's folder; the target is
// replaced only by a complete file.
bool WriteThroughSaveFile(const QString& AFileName, QString& AError, const std::function<bool(QIODevice&)>& AWrite)
{
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    if (!AWrite(file)) {
        // A write can fail without a device error, when the encoder itself refuses the picture;
        // the general text is used then, so that the message is not empty.
        AError = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("无法写入此格式");
        file.cancelWriting();
        return false;
    }
    // Buffered data is flushed and the target replaced here, so a full disk can still show up
    // after AWrite has succeeded.
    if (!file.commit()) {
        AError = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// Numbers the files from 1 before the last suffix: "score.png" with index 0 of 3 pages gives
// "score_1.png", and "score" without a suffix gives "score_1". A single page keeps the name
// unchanged.
QString PageExport_PageFileName(const QString& AFileName, int32_t APageIndex, int32_t APageCount)
{
    if (APageCount <= 1)
        return AFileName;
    const QFileInfo info(AFileName);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? AFileName : AFileName.left(AFileName.size() - suffix.size() - 1);
    return base + QStringLiteral("_%1").arg(APageIndex + 1) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

// Millimetres to pixels, rounded on each axis: 210 x 297 mm at 300 DPI gives 2480 x 3508.
QSize PageExport_PixelSize(const TGPSizeF& APageSize, float ADpi)
{
    return {static_cast<int>(Round(APageSize.Width * ADpi / MillimetresPerInch)),
            static_cast<int>(Round(APageSize.Height * ADpi / MillimetresPerInch))};
}

// Gives a null image for an index outside the pages, a resolution of 0 or less, or a bitmap that
// Qt cannot create; callers test isNull().
QImage PageExport_RenderPage(TNvx4SimpleBuffer& AModel, int32_t APageIndex, float ADpi, bool bTransparent)
{
    if (APageIndex < 0 || APageIndex >= AModel.GetPagesCount() || ADpi <= 0)
        return {};
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    QImage image(PageExport_PixelSize({paper.Width, paper.Height}, ADpi), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Qt stores the resolution per metre: 300 DPI becomes 11811. It travels with the image, so
    // that programs reading the file can recover the paper size.
    const int dotsPerMetre = static_cast<int>(Round(ADpi * 1000 / MillimetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(bTransparent ? Qt::transparent : Qt::white);
    {
        const IGPGraphics g = TGPGraphics::FromImage(&image, ADpi, ADpi);
        TNvx4DestGraphicsScope target(g, true);
        AModel.Draw_PageAsPrinted(g, APageIndex, IGPBitmap(), bTransparent);
    }
    return image;
}

bool PageExport_WriteGif(const QImage& AImage, QIODevice& ADevice)
{
    std::unique_ptr<ColorMapObject, TGifMapFreer> map;
    QImage indexed = IndexedForGif(AImage, map);
    if (indexed.isNull() || !map)
        return false;
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(EGifOpen(&ADevice, GifWriteToDevice, &error));
    if (!gif)
        return false;
    // The version must be set before the screen descriptor, since the file header is written with
    // it.
    EGifSetGifVersion(gif.get(), true);
    // The colour table goes into the screen descriptor as the global one; the image descriptor has
    // none of its own and uses it. Without interlacing the rows follow from top to bottom.
    if (EGifPutScreenDesc(gif.get(), indexed.width(), indexed.height(), GifColourResolution, 0, map.get()) == GIF_ERROR ||
        EGifPutImageDesc(gif.get(), 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_ERROR)
        return false;
    // Only width() bytes of each row are passed, one index per pixel; the scan line itself may be
    // longer, as Qt pads it to 4 bytes: 5 pixels occupy 8.
    for (int y = 0; y < indexed.height(); ++y)
        if (EGifPutLine(gif.get(), indexed.scanLine(y), indexed.width()) == GIF_ERROR)
            return false;
    // Closing writes the trailer: a failure there is a failed file.
    const bool bClosed = EGifCloseFile(gif.release(), &error) == GIF_OK;
    return bClosed;
}

bool PageExport_WriteImageFile(const QImage& AImage, const QString& AFileName, QString& AError)
{
    const QString extension = QFileInfo(AFileName).suffix().toLower();
    const QByteArray format = QtFormatOfExtension(extension);
    // An unknown or missing extension is refused before any file is opened.
    if (format.isEmpty() && extension != u"gif") {
        AError = QStringLiteral("不支持的图像格式：%1").arg(extension);
        return false;
    }
    const QImage image = ImageForFormat(AImage, extension);
    return WriteThroughSaveFile(AFileName, AError, [&](QIODevice& ADevice) {
        if (extension == u"gif")
            return PageExport_WriteGif(image, ADevice);
        QImageWriter writer(&ADevice, format);
        return writer.write(image);
    });
}

// Each page's file is complete before the next page is rendered. The first failure stops the run:
// earlier files stay on disk, and AFiles names exactly those. A document without pages succeeds
// with an empty list.
bool PageExport_WriteAllPageImages(TNvx4SimpleBuffer& AModel, const QString& AFileName, float ADpi, bool bTransparent,
                                   QStringList& AFiles, QString& AError)
{
    AFiles.clear();
    const int32_t count = AModel.GetPagesCount();
    for (int32_t p = 0; p < count; ++p) {
        const QImage image = PageExport_RenderPage(AModel, p, ADpi, bTransparent);
        if (image.isNull()) {
            AError = QStringLiteral("第%1页的图像太大，无法生成").arg(p + 1);
            return false;
        }
        const QString name = PageExport_PageFileName(AFileName, p, count);
        if (!PageExport_WriteImageFile(image, name, AError))
            return false;
        AFiles << name;
    }
    return true;
}

// AFileName only supplies the title and the job name here; the bytes go to ADevice. The writer is
// local, so it is gone before WriteThroughSaveFile commits the file.
bool PageExport_WritePdf(TNvx4SimpleBuffer& AModel, const TrecNvx4ViewContext& AView, const TQkRange& APageRange,
                         const QString& AFileName, QIODevice& ADevice)
{
    QPdfWriter writer(&ADevice);
    writer.setTitle(SimpleBuffer_GetPrintJobTitle(AFileName));
    writer.setCreator(QStringLiteral("Tonlet"));
    return AModel.Draw_AllSymbols_ToPrinter(AView, APageRange, AFileName, writer);
}

bool PageExport_WritePdfFile(TNvx4SimpleBuffer& AModel, const TrecNvx4ViewContext& AView, const QString& AFileName,
                             QString& AError)
{
    return WriteThroughSaveFile(AFileName, AError, [&](QIODevice& ADevice) {
        return PageExport_WritePdf(AModel, AView, TQkRange::Create(0, AModel.GetPagesCount()), AFileName, ADevice);
    });
}

// Makes a one-page PDF whose paper is exactly the area, so the cut-out can be placed elsewhere
// without a border.
bool PageExport_WritePdfOfArea(TNvx4SimpleBuffer& AModel, const TrecNvx4RectAtPage& AArea, QIODevice& ADevice)
{
    if (!AArea.IsValid() || AArea.PageIndex >= AModel.GetPagesCount())
        return false;
    QPdfWriter writer(&ADevice);
    writer.setCreator(QStringLiteral("Tonlet"));
    // ExactMatch keeps Qt from replacing the size with a standard paper that is nearly equal.
    writer.setPageSize(QPageSize(QSizeF(AArea.Rect.Width, AArea.Rect.Height), QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    {
        const IGPGraphics g = TGPGraphics::FromPainter(&painter);
        TNvx4DestGraphicsScope target(g, true);
        // Moves the area's corner to the paper's origin: with the area at (20, 30), the page point
        // (25, 30) lands at (5, 0). What lies outside the area falls off the paper.
        g->TranslateTransform(-AArea.Rect.X, -AArea.Rect.Y);
        AModel.Draw_PageAsPrinted(g, AArea.PageIndex);
    }
    // The graphics and its scope are gone by now, since they draw through this painter; ending it
    // finishes the document.
    return painter.end();
}
