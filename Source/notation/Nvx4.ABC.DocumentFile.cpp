#include "Nvx4.ABC.DocumentFile.h"

#include "MyUtils.Windows.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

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

static QString FirstLine(const QString& AText)
{
    const qsizetype end = AText.indexOf(u'\r');
    return end < 0 ? AText : AText.left(end);
}

int32_t GetNvxFileVersion(const QString& AText)
{
    return AText.isEmpty() ? 0 : GetNvxFileVersion_FromText(FirstLine(AText));
}

bool IsNewNvxFileVersion(const QString& AText) { return GetNvxFileVersion(AText) > 4; }

QString ABCDocument_DecodeBytes(const QByteArray& ABytes)
{
    if (const auto encoding = TextEncodingFromBom(ABytes)) {
        QStringDecoder decoder(*encoding, QStringConverter::Flag::Default);
        return decoder.decode(ABytes); // the decoder skips the byte-order mark
    }
    {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(ABytes);
        if (!utf8.hasError())
            return text;
    }
    QStringDecoder gb("GB18030");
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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QByteArray ABCDocument_TextToFileBytes(const QString& AText)
{
    QString fileText;
    if (!AText.isEmpty()) {
        const QStringList lines = AText.split(u'\r');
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
    for (QChar c : fileText) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

bool ABCDocument_RepairHeader(QString& AText)
{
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
    if (!info.isFile() || !ReadWholeFile(AFileName, bytes))
        return TNvx4DocumentReadStatus::Unreadable;
    QString text = ABCDocument_FileTextToText(ABCDocument_DecodeBytes(bytes));
    const bool bRepaired = ABCDocument_RepairHeader(text);
    const bool bScore = bRepaired || FirstLine(text).contains(QStringLiteral("NVX-ABC"));
    AText = text;
    return bScore ? TNvx4DocumentReadStatus::Score : TNvx4DocumentReadStatus::NotAScore;
}

bool ABCDocument_Save(const QString& AFileName, const QString& AText, QString* AErrorText)
{
    QSaveFile file(AFileName);
    const QByteArray bytes = ABCDocument_TextToFileBytes(AText);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (AErrorText)
            *AErrorText = file.errorString();
        return false;
    }
    return true;
}
