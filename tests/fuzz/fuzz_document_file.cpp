// Fuzz target: the loader of document files. Any bytes decode into a text
// without a crash, and any text the loader gives saves into bytes that
// reopen as the same text (a text that begins with U+0000 included).
#include "FuzzTarget.h"
#include "Nvx4.ABC.DocumentFile.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QByteArray bytes(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    QString text = ABCDocument_FileTextToText(ABCDocument_DecodeBytes(bytes));
    ABCDocument_RepairHeader(text);
    GetNvxFileVersion(text);
    const QString reopened = ABCDocument_FileTextToText(ABCDocument_DecodeBytes(ABCDocument_TextToFileBytes(text)));
    FUZZ_CHECK(reopened == text, QString::fromLatin1(bytes.toHex()));
    return 0;
}
