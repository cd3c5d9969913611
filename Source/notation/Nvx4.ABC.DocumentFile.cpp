/*
 * Carries a score between its file and its form in memory. Loading decodes the bytes, unifies the
 * line breaks, mends a damaged header and then judges by the first line whether this is a score;
 * saving goes the opposite way through a temporary file. The functions that look at the first line
 * expect CR line breaks, so they must run after the conversion. Nothing is kept between calls.
 */
#include "Nvx4.ABC.DocumentFile.h"

#include "MyUtils.Windows.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

// Loading depends on two parts of this line: "NVX-ABC" marks a score, and "Tonlet v6" yields
// version 6. Any new wording has to keep both.
QString NvxABCFileHeaderLine()
{
    return QStringLiteral("// ************** NVX-ABC File Ver 1.0 (for Tonlet v6.20f) **************");
}

int32_t GetNvxFileVersion_FromText(const QString& sFirstLine)
{
    if (sFirstLine.contains(QStringLiteral("Tonlet v5")))
        return 5;
    if (sFirstLine.contains(QStringLiteral("Tonlet v6")))
        return 6;
    return 4;
}

// Only CR ends the line; a text still broken by LF alone would count as one single line.
static QString FirstLine(const QString& AText)
{
    const qsizetype end = AText.indexOf(u'\r');
    return end < 0 ? AText : AText.left(end);
}

int32_t GetNvxFileVersion(const QString& AText)
{
    return AText.isEmpty() ? 0 : GetNvxFileVersion_FromText(FirstLine(AText));
}

// An empty text has version 0 and so is not new.
bool IsNewNvxFileVersion(const QString& AText) { return GetNvxFileVersion(AText) > 4; }

QString ABCDocument_DecodeBytes(const QByteArray& ABytes)
{
    if (const auto encoding = TextEncodingFromBom(ABytes)) {
        QStringDecoder decoder(*encoding, QStringConverter::Flag::Default);
        return decoder.decode(ABytes); // the decoder skips the byte-order mark
    }
    {
        // Stateless makes a sequence cut off at the end of the bytes an error instead of leaving
        // it pending, so such bytes go on to the next attempt.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // The conversion to QString does the actual decoding. With auto it would be put off, and
        // hasError below would be asked too early.
        const QString text = utf8.decode(ABytes);
        if (!utf8.hasError())
            return text;
    }
    QStringDecoder gb("GB18030");
    // Whether Qt knows this encoding depends on how it was built. Latin-1 is the last resort
    // because it maps each byte to a character and cannot fail.
    if (gb.isValid()) {
        const QString text = gb.decode(ABytes);
        if (!gb.hasError())
            return text;
    }
    return QString::fromLatin1(ABytes);
}

QString ABCDocument_FileTextToText(const QString& AFileText)
{
    QString text = AFileText;
    // The pairs go first; otherwise each CR LF would end up as two CRs and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    // One break at most is dropped, so an empty last line survives: "a\r\n\r\n" becomes "a\r", and
    // saving writes the same two breaks again.
    if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QByteArray ABCDocument_TextToFileBytes(const QString& AText)
{
    QString fileText;
    if (!AText.isEmpty()) {
        const QStringList lines = AText.split(u'\r');
        // This is the exact size: "ab\rc" has 4 characters in 2 lines, and 4 + 2 + 1 = 7 is the
        // length of "ab\r\nc\r\n".
        fileText.reserve(AText.size() + lines.size() + 1);
        for (const QString& line : lines) {
            fileText += line;
            fileText += QStringLiteral("\r\n");
        }
    }
    QByteArray bytes;
    bytes.reserve(2 + fileText.size() * 2);
    bytes.append('\xFF');
    bytes.append('\xFE');
    // The low byte is written first by hand, so the result does not depend on the byte order of
    // the machine. An empty text gives the mark alone.
    for (QChar c : fileText) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

bool ABCDocument_RepairHeader(QString& AText)
{
    // The fragment is the tail of the header line from inside "Ver" on, as it remains when the
    // start of the file is lost.
    if (!AText.startsWith(QStringLiteral("er 1.0 (for Tonlet")))
        return false;
    const qsizetype end = AText.indexOf(u'\r');
    AText.replace(0, end < 0 ? AText.size() : end, NvxABCFileHeaderLine());
    return true;
}

TNvx4DocumentReadStatus ABCDocument_Load(const QString& AFileName, QString& AText)
{
    AText.clear();
    const QFileInfo info(AFileName);
    if (!info.exists())
        return TNvx4DocumentReadStatus::Missing;
    QByteArray bytes;
    // A folder exists but is no file, so it is reported as Unreadable and not as Missing.
    if (!info.isFile() || !ReadWholeFile(AFileName, bytes))
        return TNvx4DocumentReadStatus::Unreadable;
    QString text = ABCDocument_FileTextToText(ABCDocument_DecodeBytes(bytes));
    // The repair changes only the text in memory; the file keeps its damaged line until the next
    // save.
    const bool bRepaired = ABCDocument_RepairHeader(text);
    const bool bScore = bRepaired || FirstLine(text).contains(QStringLiteral("NVX-ABC"));
    AText = text;
    return bScore ? TNvx4DocumentReadStatus::Score : TNvx4DocumentReadStatus::NotAScore;
}

namespace {

// A save writes a full copy beside the document, "NAME.XXXXXX", and renames
// it over the document; a crash between the two leaves the copy. Such a
// copy of a score document is ours and goes at the next save.
void RemoveLeftoverSaveCopies(const QString& AFileName)
{
    const QFileInfo document(AFileName);
    const QRegularExpression copyName(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(document.fileName()) + "\\.[A-Za-z0-9]{6}"));
    const QDir folder = document.absoluteDir();
    // The wildcard merely narrows the listing. A copy goes only if its suffix is six letters or
    // digits and its content loads as a score.
    for (const QFileInfo& copy : folder.entryInfoList({document.fileName() + ".??????"}, QDir::Files | QDir::Hidden)) {
        QString text;
        if (copyName.match(copy.fileName()).hasMatch() &&
            ABCDocument_Load(copy.absoluteFilePath(), text) == TNvx4DocumentReadStatus::Score)
            QFile::remove(copy.absoluteFilePath());
    }
}

// The folder's entries on disk, so that the renamed document survives a
// power cut as well as a crash.
void SyncFolder(const QString& AFileName)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(AFileName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is ignored here, since the document has already been renamed into place.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool ABCDocument_Save(const QString& AFileName, const QString& AText, QString* AErrorText)
{
    // This has to run before the new temporary file exists, because that file's name fits the same
    // pattern.
    RemoveLeftoverSaveCopies(AFileName);
    QSaveFile file(AFileName);
    const QByteArray bytes = ABCDocument_TextToFileBytes(AText);
    // The steps stop at the first failure. Until commit succeeds the old document is untouched,
    // and the unfinished copy is discarded with the QSaveFile object.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (AErrorText)
            *AErrorText = file.errorString();
        return false;
    }
    SyncFolder(AFileName);
    return true;
}
