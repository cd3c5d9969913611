#pragma once
// What this machine can record with, for the recording options and the
// recording check window: the names of the sound devices (ALSA's PCM
// hints), the capture inputs and card names of the sound mixer, the video
// codecs (none: this program does not record the screen) and where an
// FFmpeg program lies. Also the statistics of a recording turned into a
// warning text. Nothing is kept between calls; a machine without a sound
// card gives empty lists, never an error. Main thread only.

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

enum TMyWaveInDevType : uint8_t { mwidtNoDev, mwidtXP, mwidtVirtual, mwidtMixer, mwidtMic, mwidtDefault };

// The statistics of one recording.
struct TrecScrCamInfo {
    QRect ScreenArea;
    int32_t CapturedFrames = 0;
    int32_t DropedFrames = 0;
    float RealCapturingFPS = 0;
    float CurrentCapturedFPS = 0;
    QString ElapsedTime;
    QString VideoCodecName;
    int32_t VideoQuality = 0;
    int32_t WantedFPS = 0;
    bool bWavFileNoSound = false;
    float WavFilePeakVolume = 0;

    // Seven lines "WantedFPS = …" .. "ElapsedTime = …" joined by CR LF.
    QString ToText() const;
    // The warnings about a silent recording and dropped frames; empty when
    // there is nothing to warn about.
    QString CheckError() const;
};

class TNvxPSC {
public:
    // The capture (playback) PCM devices' names in ALSA's order, each cut
    // to 32 characters.
    static QStringList GetAudioInputDeviceNames();
    static QStringList GetAudioOutputDeviceNames();
    // One name; empty for an id outside the list.
    static QString GetWaveInDeviceNameFromID(int32_t ID);
    static QString GetWaveOUtDeviceNameFromID(int32_t ID);
    // The default card's capture inputs as "name,volume,1|0" (the last
    // field: whether it has a volume control).
    static QStringList ForXP_GetAudioInputNames();
    // The sound cards' names, one a line.
    static QStringList ForXP_GetAudioMixerDestNames();
    // No screen recording here: no codecs, and index 0.
    static QStringList GetVideoCodecList();
    static int32_t AutoGetVideoCodec();
    // The program folder's "ffmpeg/ffmpeg", else "ffmpeg" found on the
    // PATH; empty when neither exists.
    static QString AutoSearchFFmpegPath();
    // The recording options' FFmpeg when that file exists, else the
    // automatic search.
    static QString GetFFmpegPath();
};
