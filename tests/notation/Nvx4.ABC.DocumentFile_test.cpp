/*
 * Saves texts to disk, loads them again and checks the text, the reported status and the raw
 * bytes. In memory a line ends with "\r"; on disk the document is little-endian UTF-16 behind the
 * mark FF FE, with "\r\n" as line end. ReadAll and WriteAll go round the document code, so a test
 * can compare exact bytes or plant a file in another encoding. The status says more than success:
 * NotAScore still delivers the text, while Missing and Unreadable leave it empty. Each test works
 * in its own temporary folder, which is deleted when the test ends.
 */
#include "Nvx4.ABC.DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT leaves only this helper, not the calling test, and it compiles only because
    // the function returns void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ABCDocumentFileTest, SaveLoadSaveIsByteExactWithCJKText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // U+1D11E does not fit in one UTF-16 unit, so this text also covers a surrogate pair.
    const QString text = NvxABCFileHeaderLine() + QString::fromUtf8("\r\r.Title\rTitle = 茉莉花 \U0001D11E\r.Voice\r1 2 3\r\r");
    const QString path = dir.filePath("song.nvxabc");
    ASSERT_TRUE(ABCDocument_Save(path, text));
    const QByteArray first = ReadAll(path);
    // Has to stop the test on a short file, because the next lines index the first two bytes.
    ASSERT_GE(first.size(), 2);
    // Where char is signed, 0xFF would compare as -1 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(first[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(first[1]), 0xFE);
    // The length is given because the bytes contain zeros; without it the array would end at the
    // first one.
    EXPECT_TRUE(first.endsWith(QByteArray("\r\0\n\0", 4)));

    QString loaded;
    ASSERT_EQ(ABCDocument_Load(path, loaded), TNvx4DocumentReadStatus::Score);
    EXPECT_EQ(loaded, text);
    ASSERT_TRUE(ABCDocument_Save(path, loaded));
    EXPECT_EQ(ReadAll(path), first);
}

TEST(ABCDocumentFileTest, SaveAndReopenGiveTheSameTextForAnyText)
{
    // FF FE 00 00 starts our own UTF-16 file of a text that begins with
    // U+0000, not a UTF-32 one.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("any.nvxabc");
    const QString texts[] = {QString(QChar(0)),
                             QString(QChar(0)) + QStringLiteral("ab\r.Voice\r1"),
                             QString(QChar(0)) + QString(QChar(0)) + QStringLiteral("\r") + QString(QChar(0)),
                             QStringLiteral("a") + QString(QChar(0)) + QStringLiteral("b\r"),
                             QString::fromUtf16(u"\xFEFF\x0000x"),
                             QString(),
                             QStringLiteral("\r\r")};
    for (const QString& text : texts) {
        // Traced as hex, since U+0000 and line ends would not show in a message.
        SCOPED_TRACE(text.toUtf8().toHex().toStdString());
        ASSERT_TRUE(ABCDocument_Save(path, text));
        QString loaded;
        ASSERT_EQ(ABCDocument_Load(path, loaded), TNvx4DocumentReadStatus::NotAScore);
        EXPECT_EQ(loaded, text);
    }
}

TEST(ABCDocumentFileTest, OtherEncodingsLoseNoCharacter)
{
    QTemporaryDir dir;
    const QString body = QString::fromUtf8("// NVX-ABC\r\n.Words\r\nW1: 春风\r\n");
    // Each "\r\n" becomes "\r", and the line end that closes the file is dropped.
    const QString expected = QString::fromUtf8("// NVX-ABC\r.Words\rW1: 春风");
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : body) {
        // High byte first: U+6625 is stored as 66 25.
        be.append(static_cast<char>(c.unicode() >> 8));
        be.append(static_cast<char>(c.unicode() & 0xFF));
    }
    const Case cases[] = {{"utf8bom", QByteArray("\xEF\xBB\xBF") + body.toUtf8()},
                          {"utf8", body.toUtf8()},
                          {"utf16be", be}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.Name);
        WriteAll(path, c.Bytes);
        QString loaded;
        EXPECT_EQ(ABCDocument_Load(path, loaded), TNvx4DocumentReadStatus::Score) << c.Name;
        EXPECT_EQ(loaded, expected) << c.Name;
    }
    // GB18030 bytes without a mark ("春风" is B4 BA B7 E7)
    const QString gbPath = dir.filePath("gb");
    // B4 cannot begin a character in UTF-8, so these bytes are not valid UTF-8 and have to be read
    // as GB18030. Without a header line the result is NotAScore, yet the text is complete.
    WriteAll(gbPath, QByteArray("x\r\n\xB4\xBA\xB7\xE7\r\n"));
    QString loaded;
    EXPECT_EQ(ABCDocument_Load(gbPath, loaded), TNvx4DocumentReadStatus::NotAScore);
    EXPECT_EQ(loaded, QString::fromUtf8("x\r春风"));
}

TEST(ABCDocumentFileTest, MissingAndUnreadableFilesGiveNoText)
{
    QTemporaryDir dir;
    // Filled beforehand to prove that a failed load clears the caller's text.
    QString text = "stale";
    EXPECT_EQ(ABCDocument_Load(dir.filePath("none.nvxabc"), text), TNvx4DocumentReadStatus::Missing);
    EXPECT_TRUE(text.isEmpty());
    text = "stale";
    EXPECT_EQ(ABCDocument_Load(dir.path(), text), TNvx4DocumentReadStatus::Unreadable); // a folder
    EXPECT_TRUE(text.isEmpty());
}

TEST(ABCDocumentFileTest, DamagedHeaderIsRepairedAndVersionsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d.nvxabc");
    // Only the tail of a header line is left here. Load puts the full header line in its place and
    // keeps the lines after it.
    ASSERT_TRUE(ABCDocument_Save(path, "er 1.0 (for Tonlet v6.20f) ****\r.Voice"));
    QString text;
    ASSERT_EQ(ABCDocument_Load(path, text), TNvx4DocumentReadStatus::Score);
    EXPECT_EQ(text, NvxABCFileHeaderLine() + "\r.Voice");

    EXPECT_EQ(GetNvxFileVersion_FromText("x Tonlet v5.1"), 5);
    EXPECT_EQ(GetNvxFileVersion_FromText(NvxABCFileHeaderLine()), 6);
    // The header mark without a version number counts as 4; an empty text gives 0.
    EXPECT_EQ(GetNvxFileVersion_FromText("NVX-ABC"), 4);
    EXPECT_EQ(GetNvxFileVersion(""), 0);
    EXPECT_TRUE(IsNewNvxFileVersion(NvxABCFileHeaderLine() + "\rabc"));
    EXPECT_FALSE(IsNewNvxFileVersion("// NVX-ABC old"));
}

TEST(ABCDocumentFileTest, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString sub = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + "/song.nvxabc";
    ASSERT_TRUE(ABCDocument_Save(path, "old"));
    const QByteArray before = ReadAll(path);
    // The folder is locked rather than the file, because a save first creates a full copy beside
    // the document and then renames it. The execute right stays, so that the old file can still be
    // reached.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString error;
    const bool saved = ABCDocument_Save(path, "new text", &error);
    // Comes before any check that can leave the test; otherwise the temporary folder could not be
    // emptied.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (saved)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), before);
}

TEST(ABCDocumentFileTest, ASaveRemovesOnlyItsOwnLeftoverCopiesOfThatDocument)
{
    // A crash between writing the full copy and renaming it leaves
    // "NAME.XXXXXX" beside the document; only such a copy of a score goes.
    QTemporaryDir dir;
    const QString path = dir.filePath("song.nvxabc");
    const QString first = NvxABCFileHeaderLine() + "\r.Voice\r1 2 3";
    const QString second = NvxABCFileHeaderLine() + "\r.Voice\r4 5 6";
    ASSERT_TRUE(ABCDocument_Save(path, first));
    // The rows with a wrong name get real score bytes, so it is the name alone that keeps them
    // from being removed.
    const QByteArray score = ReadAll(path);
    struct TRow {
        const char* Name;
        QByteArray Bytes;
        bool bRemoved;
    };
    const TRow rows[] = {
        {"song.nvxabc.Ab12Cd", score, true},
        {"song.nvxabc.Ab12", score, false},          // not six characters
        {"song.nvxabc.Ab-2Cd", score, false},        // not a temporary name
        {"other.nvxabc.Ab12Cd", score, false},       // another document's
        {"song.nvxabc.Zz99Yy", "not a score", false}, // not ours
    };
    for (const TRow& row : rows)
        WriteAll(dir.filePath(row.Name), row.Bytes);
    // The copies were planted after the first save, so this second one has to do the removing.
    ASSERT_TRUE(ABCDocument_Save(path, second));
    for (const TRow& row : rows)
        EXPECT_EQ(QFile::exists(dir.filePath(row.Name)), !row.bRemoved) << row.Name;
    QString text;
    ASSERT_EQ(ABCDocument_Load(path, text), TNvx4DocumentReadStatus::Score);
    EXPECT_EQ(text, second);
}

} // namespace
