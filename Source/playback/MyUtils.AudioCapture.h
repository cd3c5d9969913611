#pragma once
// Recording from the sound card for the recording check: the default ALSA
// capture device read as 16-bit mono samples while the caller polls it
// between its own work, the samples written as a WAV file, and the peak and
// RMS level of such a file. A machine without a capture device records
// nothing and says so (false); nothing here throws. Main thread only.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TQkAudioCapture {
public:
    TQkAudioCapture();
    ~TQkAudioCapture();
    TQkAudioCapture(const TQkAudioCapture&) = delete;
    TQkAudioCapture& operator=(const TQkAudioCapture&) = delete;

    // Opens the default capture device at ASampleRate, mono, 16 bit, and
    // starts recording; false (nothing open) when there is no such device.
    bool Start(int32_t ASampleRate);
    // Takes what the device has recorded since the last call, without waiting.
    void Poll();
    // The last samples taken and the device closed; false when nothing was open.
    bool Stop();
    bool IsRecording() const;
    const std::vector<int16_t>& GetSamples() const { return FSamples; }

private:
    struct TDevice;
    std::unique_ptr<TDevice> FDevice;
    std::vector<int16_t> FSamples;
};

// ASamples as a PCM WAV file (mono, 16 bit, ASampleRate); false when it
// could not be written (an older file then stays as it was).
bool Wave_WriteMono16(const QString& AFileName, int32_t ASampleRate, std::span<const int16_t> ASamples);
// The largest magnitude and the root mean square of the samples of a 16-bit
// PCM WAV file (all channels), both in 0..1 of full scale; false (both 0)
// for a file that cannot be read or is no such file.
bool Wave_GetPeakAndRms(const QString& AFileName, float& Peak, float& Rms);
// The same of a WAV file's bytes.
bool Wave_GetPeakAndRms_FromBytes(const QByteArray& ABytes, float& Peak, float& Rms);
