// Fuzz target: the loaders of the raw record files: the application options
// ("NvxOptions.cfg"), the usage record ("NvxUsageInfo.cfg") and the playback
// options inside the options. The input's size picks the record (a 16-byte
// input is a usage record, any other is cut or padded to an options image).
// Any image loads without a crash or sanitizer report, whatever it reads
// saves and loads again unchanged, and the usage score stays defined.
#include "FuzzTarget.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.RawImage.h"
#include "Nvx4.Basic.UsageInfo.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

template <typename TRec>
void CheckLoadsStably(const QByteArray& AImage)
{
    TRec loaded;
    FUZZ_CHECK(RawImage_ToRecord(AImage, loaded), QStringLiteral("size"));
    const QByteArray saved = RawImage_FromRecord(loaded);
    TRec again;
    FUZZ_CHECK(RawImage_ToRecord(saved, again), QStringLiteral("size"));
    FUZZ_CHECK(RawImage_FromRecord(again) == saved, QString::fromLatin1(AImage.left(64).toHex()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    QByteArray bytes(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    if (bytes.size() == TrecNvx4UsageInfo::ImageSize) {
        TrecNvx4UsageInfo usage;
        RawImage_ToRecord(bytes, usage);
        for (const QDateTime& now : {QDateTime::currentDateTime(), QDateTime(QDate(1, 1, 1), QTime(0, 0)),
                                     QDateTime(QDate(9999, 12, 31), QTime(23, 59))})
            usage.GetLevel(now);
        DateTime_FromDays(usage.FirstStart);
        CheckLoadsStably<TrecNvx4UsageInfo>(bytes);
        return 0;
    }
    bytes.resize(TrecNvx4ApplicationOptions::ImageSize, '\0');
    CheckLoadsStably<TrecNvx4ApplicationOptions>(bytes);
    TrecNvx4ApplicationOptions options;
    RawImage_ToRecord(bytes, options);
    options.CheckError(false);
    options.System.GetPartNameStrings();
    options.MakeBufferOptions.Drums.CustomDrumCharItems.ToText();
    return 0;
}
