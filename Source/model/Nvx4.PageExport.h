#pragma once
// The writers that take a score out of the editor as files: a PDF of every
// page at the document's paper size (all drawing as vector paths), and a
// picture per page at a chosen resolution (PNG, transparent PNG, GIF, JPEG,
// BMP, TIFF). Each file is written to a temporary file that replaces the
// old one only when it is complete, so a failed export never destroys what
// was there. A failure answers false with a text for the user.
//
// The pages are drawn as printing draws them (Draw_PageAsPrinted): no
// caret, highlight or display aids. GUI thread only (the drawing target is
// the process's one).

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "MyUtils.Range.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;
class TNvx4SimpleBuffer;
struct TrecNvx4ViewContext;

// The picture formats, numbered as TrecNvx4FormInfo_SelectFormatAndRes's FileFormat.
enum TNvx4ExportImageFormat : int32_t { eifPng, eifTransparentPng, eifGif, eifJpg, eifBmp, eifTif };

// The file of page APageIndex (0-based) of APageCount pages written under
// AFileName: AFileName itself for a single page, else "_1", "_2"... before
// its extension.
QString PageExport_PageFileName(const QString& AFileName, int32_t APageIndex, int32_t APageCount);

// The size in pixels of a page of APageSize millimetres at ADpi, each side rounded.
QSize PageExport_PixelSize(const TGPSizeF& APageSize, float ADpi);

// Page APageIndex drawn as printed into a picture of the paper's pixel size
// at ADpi: white paper, or a transparent one with bTransparent. A null
// image for a page that does not exist.
QImage PageExport_RenderPage(TNvx4SimpleBuffer& AModel, int32_t APageIndex, float ADpi, bool bTransparent);

// AImage written as AFileName in the format its extension names (png, jpg,
// jpeg, bmp, tif, tiff; gif through giflib, which Qt cannot write).
bool PageExport_WriteImageFile(const QImage& AImage, const QString& AFileName, QString& AError);

// The GIF image of AImage (at most 256 colours, reduced with dithering) on ADevice.
bool PageExport_WriteGif(const QImage& AImage, QIODevice& ADevice);

// Every page as a picture: AFileName for a single page, else one numbered
// file a page (PageExport_PageFileName). AFiles gets the files written.
bool PageExport_WriteAllPageImages(TNvx4SimpleBuffer& AModel, const QString& AFileName, float ADpi, bool bTransparent,
                                   QStringList& AFiles, QString& AError);

// The pages of APageRange as PDF on ADevice (opened for writing), titled after AFileName.
bool PageExport_WritePdf(TNvx4SimpleBuffer& AModel, const TrecNvx4ViewContext& AView, const TQkRange& APageRange,
                         const QString& AFileName, QIODevice& ADevice);
// Every page as the PDF file AFileName.
bool PageExport_WritePdfFile(TNvx4SimpleBuffer& AModel, const TrecNvx4ViewContext& AView, const QString& AFileName,
                             QString& AError);
// The part AArea of its page as a one-page PDF of the area's size on ADevice.
bool PageExport_WritePdfOfArea(TNvx4SimpleBuffer& AModel, const TrecNvx4RectAtPage& AArea, QIODevice& ADevice);
