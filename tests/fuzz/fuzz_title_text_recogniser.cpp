// Fuzz target: the recogniser of key, meter, tempo and pitch words in title
// texts, which runs on the title rows of any opened document. The first
// byte picks the mode, the rest is the text. It answers for every text, and
// its answer grows at most by the braces and the key codes it writes.
#include "FuzzTarget.h"
#include "Nvx4.ABC.DetectText.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    if (ASize == 0)
        return 0;
    const QString text = FuzzInputText(AData + 1, ASize - 1);
    const QString recognised = DetectABCText(text, (AData[0] & 1) != 0);
    FUZZ_CHECK(recognised.size() <= 5 * text.size(), text + " -> " + recognised);
    return 0;
}
