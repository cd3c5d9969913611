// The PDF and picture writers, read back the way a user's programs read
// them: the PDF with poppler's tools, the pictures with Qt.

#include "Nvx4.PageExport.h"

#include "GDIPlusTestSupport.h"
#include "ModelTestSupport.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Component.ScorePanelGeometry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

// Each $(False,0,1,True) ends a page here, so two of them make three pages and one makes two. The
// tests assert the page count before they rely on it.
QString ThreePages() { return VoiceDoc("1 2 3 $(False,0,1,True) 4 5 6 $(False,0,1,True) 7 1 2"); }
QString TwoPages() { return VoiceDoc("1 2 3 4 $(False,0,1,True) 5 6 7 1"); }

// The standard output of a poppler tool; the test fails when it is missing.
QString RunTool(const QString& ATool, const QStringList& AArguments)
{
    // Checked before the start, so that a missing program is reported by name. The empty string
    // returned then also fails the checks on the output.
    if (QStandardPaths::findExecutable(ATool).isEmpty()) {
        ADD_FAILURE() << ATool.toStdString() << " is missing (scripts/setup.sh installs poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(ATool, AArguments);
    // Waits 30 seconds at most. Only the standard output is returned, so messages a tool writes to
    // its error output do not appear in it.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfinfo prints one "name: value" per line, and the multiline option lets ^ and $ match at each
// of them. The field name goes into the pattern as it is, so it must hold no characters special to
// regular expressions. A missing field gives a null string.
QString PdfInfoField(const QString& AInfo, const QString& AField)
{
    const QRegularExpressionMatch m =
        QRegularExpression(u'^' + AField + QStringLiteral(":\\s*(.*)$"), QRegularExpression::MultilineOption).match(AInfo);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Stops at the first ink pixel. A null image has no rows, so a picture that could not be loaded
// counts as having no ink.
bool HasInk(const QImage& AImage)
{
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (IsInk(AImage.pixel(x, y)))
                return true;
    return false;
}

class PageExportTest : public ::testing::Test {
protected:
    // Decoded as UTF-8, because some names hold characters outside ASCII to prove that such paths
    // reach the writers and the tools intact.
    QString PathOf(const char* AName) const { return Dir.filePath(QString::fromUtf8(AName)); }
    // Google Test builds a new fixture object for each test, so each gets its own empty directory,
    // which is deleted with the object.
    QTemporaryDir Dir;
};

TEST_F(PageExportTest, ThePdfHasOneA4PageOfVectorsPerPage)
{
    TCompiledScore score(ThreePages());
    ASSERT_EQ(score.Model.GetPagesCount(), 3);
    const QString pdf = PathOf("歌.pdf");
    QString error;
    ASSERT_TRUE(PageExport_WritePdfFile(score.Model, TrecNvx4ViewContext(), pdf, error)) << error.toStdString();

    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(PdfInfoField(info, QStringLiteral("Pages")), QStringLiteral("3"));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("([0-9.]+) x ([0-9.]+) pts")).match(PdfInfoField(info, QStringLiteral("Page size")));
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // A4 in points: 210 * 72 / 25.4 = 595.3 and 297 * 72 / 25.4 = 841.9.
    EXPECT_NEAR(size.captured(1).toDouble(), 595.0, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 842.0, 1.0);
    // pdfimages lists a header of two lines and then one line per picture.
    const QStringList images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
    // Two lines are the header alone. A page put in as a bitmap would add a third.
    EXPECT_EQ(images.size(), 2) << images.join(u'\n').toStdString();
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), pdf, PathOf("page")});
    // Found by a pattern, because pdftoppm adds the page number to the name itself and its digits
    // depend on the number of pages.
    const QStringList rendered = QDir(Dir.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(rendered.size(), 1);
    EXPECT_TRUE(HasInk(QImage(Dir.filePath(rendered.constFirst()))));
}

// The notes are text in the embedded music font (each glyph written once),
// not an outline per digit: a long score stays a small file.
TEST_F(PageExportTest, TheNotesAreTextInTheEmbeddedMusicFont)
{
    QString voice;
    // Nine notes per round make 1800, enough to run over at least one page end.
    for (int i = 0; i < 200; ++i)
        voice += QStringLiteral("1 2 3 4 | 5_ 6_ 7 1 2 | ");
    TCompiledScore score(VoiceDoc(voice.toUtf8().constData()));
    ASSERT_GE(score.Model.GetPagesCount(), 2);
    const QString pdf = PathOf("long.pdf");
    QString error;
    ASSERT_TRUE(PageExport_WritePdfFile(score.Model, TrecNvx4ViewContext(), pdf, error)) << error.toStdString();
    const QStringList fonts = RunTool(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    // A header of two lines, then one line per font: name, type, encoding, emb ...
    ASSERT_GE(fonts.size(), 3) << fonts.join(u'\n').toStdString();
    for (qsizetype i = 2; i < fonts.size(); ++i)
        EXPECT_TRUE(fonts[i].contains(QStringLiteral(" yes "))) << fonts[i].toStdString();
    // Other text may bring fonts of its own, so the music font is looked for anywhere in the list.
    EXPECT_TRUE(fonts.join(u'\n').contains(QStringLiteral("NvxCore"))) << fonts.join(u'\n').toStdString();
    // An average of 40 KiB per page, so the limit grows with the length of the score.
    EXPECT_LT(QFileInfo(pdf).size() / score.Model.GetPagesCount(), 40 * 1024);
}

TEST_F(PageExportTest, EachPageBecomesAPictureOfThePaperAtTheChosenResolution)
{
    TCompiledScore score(TwoPages());
    ASSERT_EQ(score.Model.GetPagesCount(), 2);
    TrecNvx5ResInfo res;
    res.Initialize(rtLow, 72);
    // The paper size is set before the pixel size is asked for, as that is derived from it; for A4
    // at 72 DPI it would come to 595 by 842.
    res.PageSize = {GetDocOptions().Param_Paper.Width, GetDocOptions().Param_Paper.Height};
    const QSize expected(qRound(res.GetPixelSize().Width), qRound(res.GetPixelSize().Height));
    QStringList files;
    QString error;
    // The true asks for a transparent background, which the alpha checks below rely on; the next
    // test passes false and gets white paper.
    ASSERT_TRUE(PageExport_WriteAllPageImages(score.Model, PathOf("歌.png"), res.GetDPI(), true, files, error));
    // The list comes back in page order with the full paths, numbered from 1.
    ASSERT_EQ(files, (QStringList{PathOf("歌_1.png"), PathOf("歌_2.png")}));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QImage image(file);
        EXPECT_EQ(image.size(), expected);
        ASSERT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);  // a blank corner of the paper
    }
    // The notes are opaque: the first note's middle.
    const TGPRectF note = score.Model.Basic_GetSymbol(0)->GetBoundsWithPos();
    // Symbol bounds are in millimetres and pictures in pixels, so k is pixels per millimetre,
    // about 2.83 at 72 DPI.
    const float k = res.GetDPI() / 25.4f;
    const QImage first(files.constFirst());
    // Smoothed edges may be partly transparent, so one fully opaque pixel inside the bounds is
    // enough.
    int opaque = 0;
    for (int y = int(note.Y * k); y <= int(note.GetBottom() * k); ++y)
        for (int x = int(note.X * k); x <= int(note.GetRight() * k); ++x)
            opaque += qAlpha(first.pixel(x, y)) == 255 ? 1 : 0;
    EXPECT_GT(opaque, 0);
}

TEST_F(PageExportTest, EveryFormatWritesAPictureQtReadsBack)
{
    TCompiledScore score(VoiceDoc("1 2 3"));
    // 30 DPI keeps the picture small, and an opaque background lets formats without an alpha
    // channel hold it.
    const QImage page = PageExport_RenderPage(score.Model, 0, 30, false);
    ASSERT_FALSE(page.isNull());
    for (const char* name : {"a.png", "a.gif", "a.jpg", "a.bmp", "a.tif"}) {
        SCOPED_TRACE(name);
        QString error;
        ASSERT_TRUE(PageExport_WriteImageFile(page, PathOf(name), error)) << error.toStdString();
        QImageReader reader(PathOf(name));
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(back.size(), page.size());
        EXPECT_TRUE(HasInk(back));
        // The corner must be pure white even after JPEG, which is lossy: a plain area survives it
        // unchanged.
        EXPECT_EQ(qGray(back.pixel(0, 0)), 255);
    }
    QString error;
    // The format follows the extension; an unknown one is refused with a message rather than
    // written as something else.
    EXPECT_FALSE(PageExport_WriteImageFile(page, PathOf("a.xyz"), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PageExportTest, ANumberGoesBeforeTheExtensionOnlyWhenThereAreSeveralPages)
{
    struct TCase {
        const char* Name;
        int Page;
        int Count;
        const char* Expected;
    };
    // The page index counts from 0 and the number in the name from 1, so index 2 of three gives
    // _3. Only the last dot begins the extension: a.b.gif becomes a.b_2.gif.
    const TCase cases[] = {
        {"/d/歌.png", 0, 1, "/d/歌.png"},
        {"/d/歌.png", 0, 3, "/d/歌_1.png"},
        {"/d/歌.png", 2, 3, "/d/歌_3.png"},
        {"/d/a.b.gif", 1, 2, "/d/a.b_2.gif"},
        {"/d/noext", 1, 2, "/d/noext_2"},  // a name without extension
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PageExport_PageFileName(QString::fromUtf8(c.Name), c.Page, c.Count), QString::fromUtf8(c.Expected))
            << c.Name << " " << c.Page;
}

TEST_F(PageExportTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    const QString png = PathOf("old.png");
    {
        // Lives in its own block so that the file is flushed and closed before the writer tries to
        // replace it.
        QFile old(png);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    // A picture the writer refuses fails after the new file was begun.
    QString error;
    EXPECT_FALSE(PageExport_WriteImageFile(QImage(), png, error));
    EXPECT_FALSE(error.isEmpty());
    QFile old(png);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old file"));
    // No other file may remain either: whatever the writer had begun is gone after the failure.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.png")});
}

TEST_F(PageExportTest, AnAreaBecomesAOnePagePdfOfItsSize)
{
    TCompiledScore score(VoiceDoc("1 2 3"));
    TrecNvx4RectAtPage area;
    // Left, top, width and height in millimetres on page 0. Only the width and height reach the
    // page size: 100 mm are about 283.5 points and 50 mm about 141.7.
    area.Initialize(0, {20, 20, 100, 50});
    // The writer takes any open device, here one in memory; the bytes go to a file afterwards
    // because pdfinfo needs a path.
    QBuffer pdf;
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    ASSERT_TRUE(PageExport_WritePdfOfArea(score.Model, area, pdf));
    QFile file(PathOf("area.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf.data());
    // Closed before pdfinfo runs, since bytes still held in the buffer would be missing from what
    // it reads.
    file.close();
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file.fileName()});
    EXPECT_EQ(PdfInfoField(info, QStringLiteral("Pages")), QStringLiteral("1"));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("([0-9.]+) x ([0-9.]+) pts")).match(PdfInfoField(info, QStringLiteral("Page size")));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), 100 * 72 / 25.4, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 50 * 72 / 25.4, 1.0);
}

} // namespace
