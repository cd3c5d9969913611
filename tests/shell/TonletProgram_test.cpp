// The real program on a virtual X server: started on a document, its window
// shows the document's page with the notes' ink on it. Skipped where the
// X server (Xvfb) is not installed.

#include "ModelTestSupport.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A child process killed when the test ends, however it ends.
struct TChild {
    QProcess Process;
    ~TChild()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(5000);
        }
    }
};

QString BuildPath(const char* ARelative)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromLatin1(ARelative));
}

// The rectangle of the rows and columns that hold long white runs: the
// page (the window's own surfaces are grey).
QRect PageRect(const QImage& AImage)
{
    constexpr int MinWhite = 200;
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < AImage.height(); ++y) {
        int white = 0;
        for (int x = 0; x < AImage.width(); ++x)
            white += AImage.pixel(x, y) == 0xFFFFFFFFu ? 1 : 0;
        if (white >= MinWhite) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    for (int x = 0; x < AImage.width(); ++x) {
        int white = 0;
        for (int y = 0; y < AImage.height(); ++y)
            white += AImage.pixel(x, y) == 0xFFFFFFFFu ? 1 : 0;
        if (white >= MinWhite) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    return top < 0 || left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Dark pixels on the page, as the notes' ink is.
int InkPixels(const QImage& AImage)
{
    const QRect page = PageRect(AImage);
    int ink = 0;
    for (int y = page.top(); y <= page.bottom(); ++y)
        for (int x = page.left(); x <= page.right(); ++x)
            ink += qGray(AImage.pixel(x, y)) < 60 ? 1 : 0;
    return ink;
}

TEST(TonletProgramTest, StartedOnADocumentTheWindowShowsItsPageWithInk)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    const QString program = BuildPath("../Source/app/Tonlet");
    const QString grabber = BuildPath("../tools/screen_grab");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    ASSERT_TRUE(QFile::exists(grabber)) << grabber.toStdString();

    // A portable copy of the program whose options say it ran before, so
    // that the document of the command line opens.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Tonlet"));
    ASSERT_TRUE(QFile::copy(program, copy));
    const QString savedFolder = GetProgramFolder();
    SetProgramFolder(folder.path());
    {
        TDrawingGlobalsScope globals;
        QThread::msleep(20);
        ASSERT_TRUE(GetApplicationOptions().SaveToFile());
    }
    SetProgramFolder(savedFolder);
    const QString document = folder.filePath(QStringLiteral("song.nvxabc"));
    ASSERT_TRUE(ABCDocument_Save(document, VoiceDoc("1 2 3 4 | 5 6 7 1 | 1 2 3 4 | 5 5 5 5 |")));

    TChild server;
    server.Process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")});
    ASSERT_TRUE(server.Process.waitForStarted(10000));
    QByteArray display;
    for (int i = 0; i < 100 && !display.contains('\n'); ++i) {
        server.Process.waitForReadyRead(100);
        display += server.Process.readAllStandardOutput();
    }
    ASSERT_FALSE(display.trimmed().isEmpty()) << "Xvfb named no display";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(display.trimmed()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The sanitizers watch this run too, but a killed program has no leaks to tell.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    TChild editor;
    editor.Process.setProcessEnvironment(environment);
    editor.Process.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.Process.start(copy, {document});
    ASSERT_TRUE(editor.Process.waitForStarted(10000));

    // The window needs a moment to open and draw; look until the ink shows.
    const QString picture = folder.filePath(QStringLiteral("screen.png"));
    int ink = 0;
    QImage shown;
    for (int attempt = 0; attempt < 60 && ink < 200; ++attempt) {
        QThread::msleep(500);
        ASSERT_EQ(editor.Process.state(), QProcess::Running) << "the program ended";
        QProcess grab;
        grab.setProcessEnvironment(environment);
        grab.start(grabber, {picture});
        if (!grab.waitForFinished(10000) || grab.exitCode() != 0)
            continue;
        shown = QImage(picture).convertToFormat(QImage::Format_RGB32);
        ink = InkPixels(shown);
    }
    ASSERT_FALSE(shown.isNull());
    const QRect page = PageRect(shown);
    EXPECT_GT(page.width(), 200);
    EXPECT_GT(page.height(), 200);
    EXPECT_GE(ink, 200);
}

} // namespace
