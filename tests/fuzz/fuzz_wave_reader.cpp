// area: playback
// Fuzz target: the level reader of the recording check's WAV file. Any input
// reads without a crash or sanitizer report; a file that reads has a peak
// and an RMS level in 0..1 with the RMS never above the peak, and one that
// does not read answers 0 and 0.
#include "FuzzTarget.h"

#include "MyUtils.AudioCapture.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    // The input's own bytes, not a copy: a read past their end is seen.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    float peak = -1;
    float rms = -1;
    if (!Wave_GetPeakAndRms_FromBytes(bytes, peak, rms)) {
        FUZZ_CHECK(peak == 0 && rms == 0, QStringLiteral("a refused file answers levels"));
        return 0;
    }
    FUZZ_CHECK(peak >= 0 && peak <= 1, QStringLiteral("peak %1").arg(peak));
    FUZZ_CHECK(rms >= 0 && rms <= peak + 1e-6f, QStringLiteral("rms %1 above peak %2").arg(rms).arg(peak));
    return 0;
}
