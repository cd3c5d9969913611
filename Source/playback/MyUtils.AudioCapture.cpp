/*
 * Records mono 16-bit sound through ALSA into a growing sample vector and, independently of that,
 * writes and measures WAV files. Start opens a non-blocking device, Poll drains it, and Stop polls
 * a last time before closing it, so the samples outlive the device and stay readable until the
 * next Start. An open device is what marks recording as under way. The WAV functions keep no
 * state: the writer builds the whole file in memory first, and the level reader walks the chunks
 * of a file's bytes.
 */
#include "MyUtils.AudioCapture.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t WaveHeaderBytes = 44;
constexpr int32_t ReadChunkFrames = 1024;

// An ALSA error handler that says nothing: a machine without sound hardware
// is an ordinary case here, not worth a line on stderr.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void PutLE16(QByteArray& ABytes, int32_t AOffset, uint16_t AValue)
{
    qToLittleEndian(AValue, ABytes.data() + AOffset);
}

void PutLE32(QByteArray& ABytes, int32_t AOffset, uint32_t AValue)
{
    qToLittleEndian(AValue, ABytes.data() + AOffset);
}

} // namespace

// Owns the PCM handle, so dropping the object closes the device, both on Start's failure paths and
// in Stop.
struct TQkAudioCapture::TDevice {
    snd_pcm_t* Pcm = nullptr;
    ~TDevice()
    {
        if (Pcm)
            snd_pcm_close(Pcm);
    }
};

// Defaulted here because destroying the unique_ptr needs the complete TDevice, which the header
// only declares.
TQkAudioCapture::TQkAudioCapture() = default;
TQkAudioCapture::~TQkAudioCapture() = default;

bool TQkAudioCapture::Start(int32_t ASampleRate)
{
    Stop();
    // Cleared after Stop, because its last Poll can still append samples of the previous
    // recording.
    FSamples.clear();
    snd_lib_error_set_handler(SilentAlsaError);
    auto device = std::make_unique<TDevice>();
    if (snd_pcm_open(&device->Pcm, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) {
        // The open failed, so the destructor must find null and close nothing.
        device->Pcm = nullptr;
        return false;
    }
    // Half a second of buffer: the caller polls far more often than that.
    if (snd_pcm_set_params(device->Pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           static_cast<unsigned>(ASampleRate), 1, 500000) < 0 ||
        snd_pcm_start(device->Pcm) < 0)
        return false;
    // Stored only once capture has started, so a failed Start leaves IsRecording false.
    FDevice = std::move(device);
    return true;
}

void TQkAudioCapture::Poll()
{
    if (!FDevice)
        return;
    int16_t chunk[ReadChunkFrames];
    for (;;) {
        // With nothing waiting, the non-blocking read gives -EAGAIN, which ends the loop below. In
        // mono a frame is one int16_t, so n also counts samples.
        const snd_pcm_sframes_t n = snd_pcm_readi(FDevice->Pcm, chunk, ReadChunkFrames);
        if (n == -EPIPE || n == -ESTRPIPE) {
            // An overrun loses what did not fit; recording goes on.
            if (snd_pcm_recover(FDevice->Pcm, static_cast<int>(n), 1) < 0 || snd_pcm_start(FDevice->Pcm) < 0)
                return;
            continue;
        }
        if (n <= 0)
            return;
        FSamples.insert(FSamples.end(), chunk, chunk + n);
    }
}

bool TQkAudioCapture::Stop()
{
    if (!FDevice)
        return false;
    Poll();
    FDevice.reset();
    return true;
}

bool TQkAudioCapture::IsRecording() const { return FDevice != nullptr; }

bool Wave_WriteMono16(const QString& AFileName, int32_t ASampleRate, std::span<const int16_t> ASamples)
{
    const auto dataBytes = static_cast<uint32_t>(ASamples.size() * sizeof(int16_t));
    QByteArray bytes(WaveHeaderBytes, '\0');
    std::memcpy(bytes.data(), "RIFF", 4);
    // The RIFF size leaves out its own tag and length field, 8 of the 44 header bytes. For 100
    // samples dataBytes is 200 and this field 236, in a file of 244 bytes.
    PutLE32(bytes, 4, 36 + dataBytes);
    std::memcpy(bytes.data() + 8, "WAVEfmt ", 8);
    PutLE32(bytes, 16, 16);
    PutLE16(bytes, 20, 1); // PCM
    PutLE16(bytes, 22, 1); // mono
    PutLE32(bytes, 24, static_cast<uint32_t>(ASampleRate));
    // Bytes per second: one channel of 2 bytes, so 44100 Hz gives 88200.
    PutLE32(bytes, 28, static_cast<uint32_t>(ASampleRate) * 2);
    PutLE16(bytes, 32, 2);
    PutLE16(bytes, 34, 16);
    std::memcpy(bytes.data() + 36, "data", 4);
    PutLE32(bytes, 40, dataBytes);
    for (const int16_t sample : ASamples) {
        char le[2];
        qToLittleEndian(sample, le);
        bytes.append(le, 2);
    }
    // The bytes go to a temporary file, which takes the target's place only in commit.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool Wave_GetPeakAndRms(const QString& AFileName, float& Peak, float& Rms)
{
    Peak = 0;
    Rms = 0;
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) && Wave_GetPeakAndRms_FromBytes(file.readAll(), Peak, Rms);
}

bool Wave_GetPeakAndRms_FromBytes(const QByteArray& bytes, float& Peak, float& Rms)
{
    Peak = 0;
    Rms = 0;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    // Walk the chunks: the format must be 16-bit PCM, the data follows it.
    bool bPcm16 = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = qFromLittleEndian<uint32_t>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // A chunk may claim more than the file holds: with a size of 1000 and 600 bytes left, 300
        // samples are measured.
        const qsizetype available = std::min<qsizetype>(size, bytes.size() - body);
        if (id == "fmt " && available >= 16)
            bPcm16 = qFromLittleEndian<uint16_t>(bytes.constData() + body) == 1 &&
                     qFromLittleEndian<uint16_t>(bytes.constData() + body + 14) == 16;
        // The walk ends at the first data chunk, so a format chunk that comes after it is not seen
        // and the result is false.
        if (id == "data") {
            if (!bPcm16)
                return false;
            const qsizetype count = available / 2;
            double sumSquares = 0;
            double peak = 0;
            for (qsizetype i = 0; i < count; ++i) {
                // Dividing by 32768 maps -32768 to exactly 1.0 in magnitude. Samples 0 and 16384
                // give a peak of 0.5 and an RMS of sqrt(0.25 / 2), about 0.354.
                const double v = qFromLittleEndian<int16_t>(bytes.constData() + body + 2 * i) / 32768.0;
                peak = std::max(peak, std::fabs(v));
                sumSquares += v * v;
            }
            Peak = static_cast<float>(peak);
            // An empty data chunk is still valid; the test avoids dividing by zero.
            Rms = count > 0 ? static_cast<float>(std::sqrt(sumSquares / static_cast<double>(count))) : 0.0f;
            return true;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    return false;
}
