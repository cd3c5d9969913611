/*
 * Answers what the machine can record with by asking ALSA, the file system and the application
 * options afresh on each call, and turns recording statistics into text. One walk over ALSA's PCM
 * hints serves both directions; a lookup by index runs that walk again, so an index fits only
 * while the set of devices stays the same. Capture inputs and card names come from ALSA's mixer
 * and card calls instead. When an ALSA call fails, the caller gets an empty or shorter list.
 */
#include "Nvx4.PSC.h"

#include "MyUtils.Format.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <alsa/asoundlib.h>

namespace {

// Counted in UTF-16 units of the decoded text, not in bytes, so a Chinese name is not cut in the
// middle of a character's encoding.
constexpr qsizetype DeviceNameMaxChars = 32;

// The PCM devices that can capture (bInput) or play: their descriptions'
// first lines, in ALSA's order. ALSA's library errors go nowhere: a machine
// without sound is an ordinary case here.
QStringList PcmDeviceNames(bool bInput)
{
    QStringList names;
    void** hints = nullptr;
    // Card -1 asks for the hints of all cards. On failure there is no hint array to free.
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return names;
    // The array ends with a null pointer.
    for (void** hint = hints; *hint; ++hint) {
        // ALSA allocates each of these strings for the caller and answers null for a field that
        // the hint lacks.
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* desc = snd_device_name_get_hint(*hint, "DESC");
        char* ioid = snd_device_name_get_hint(*hint, "IOID");
        // No IOID means both directions.
        const bool bMatches = !ioid || qstrcmp(ioid, bInput ? "Input" : "Output") == 0;
        // ALSA's "null" device discards what is played into it, so it is no use as a choice.
        if (bMatches && name && qstrcmp(name, "null") != 0) {
            // A description may span lines: "Card A, Analog\nFront output" is listed as "Card A,
            // Analog".
            QString text = QString::fromLocal8Bit(desc ? desc : name).section(u'\n', 0, 0).trimmed();
            names << text.left(DeviceNameMaxChars);
        }
        // Freeing a null pointer does nothing, so missing fields need no test.
        free(name);
        free(desc);
        free(ioid);
    }
    snd_device_name_free_hint(hints);
    return names;
}

QString NameAt(const QStringList& ANames, int32_t AIndex)
{
    return AIndex >= 0 && AIndex < ANames.size() ? ANames.at(AIndex) : QString();
}

} // namespace

// ---------------------------------------------------------------------------
// TrecScrCamInfo
// ---------------------------------------------------------------------------

QString TrecScrCamInfo::ToText() const
{
    return QStringList{Format("WantedFPS = %d", WantedFPS),
                       Format("ScreenArea = %d, %d, %d, %d", ScreenArea.left(), ScreenArea.top(), ScreenArea.width(),
                              ScreenArea.height()),
                       Format("CapturedFrames = %d", CapturedFrames),
                       Format("DropedFrames = %d", DropedFrames),
                       Format("RealCapturingFPS = %.1f", RealCapturingFPS),
                       Format("CurrentCapturedFPS = %.1f", CurrentCapturedFPS),
                       Format("ElapsedTime = %s", ElapsedTime)}
        .join(QStringLiteral("\r\n"));
}

QString TrecScrCamInfo::CheckError() const
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList warnings;
    if (bWavFileNoSound)
        warnings << Format("发现录音无声！(Level=%.3f)", WavFilePeakVolume) + crlf + crlf +
                        QStringLiteral("建议在“工具菜单-->检查录音录屏问题”当中进行问题检查.");
    if (DropedFrames > 0)
        warnings << QStringLiteral("发现录屏期间有丢帧！") + crlf + QStringLiteral("建议关闭不必要的后台程序，重新录屏.") +
                        crlf + QStringLiteral("您也可以忽略此警告，因为少量的丢帧并不显著影响视频质量.") + crlf + crlf +
                        ToText();
    // The row of 24 equals signs appears only between two warnings; a single one stands alone, and
    // none gives an empty string.
    return warnings.join(crlf + crlf + QString(24, u'=') + crlf + crlf);
}

// ---------------------------------------------------------------------------
// TNvxPSC
// ---------------------------------------------------------------------------

QStringList TNvxPSC::GetAudioInputDeviceNames() { return PcmDeviceNames(true); }

QStringList TNvxPSC::GetAudioOutputDeviceNames() { return PcmDeviceNames(false); }

QString TNvxPSC::GetWaveInDeviceNameFromID(int32_t ID) { return NameAt(GetAudioInputDeviceNames(), ID); }

QString TNvxPSC::GetWaveOUtDeviceNameFromID(int32_t ID) { return NameAt(GetAudioOutputDeviceNames(), ID); }

QStringList TNvxPSC::ForXP_GetAudioInputNames()
{
    QStringList result;
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return result;
    // The order matters: the mixer needs a card attached and the simple element class registered
    // before loading can fill it with elements. The first step that fails skips the rest.
    if (snd_mixer_attach(mixer, "default") == 0 && snd_mixer_selem_register(mixer, nullptr, nullptr) == 0 &&
        snd_mixer_load(mixer) == 0) {
        for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem; elem = snd_mixer_elem_next(elem)) {
            if (!snd_mixer_selem_is_active(elem) ||
                !(snd_mixer_selem_has_capture_volume(elem) || snd_mixer_selem_has_capture_switch(elem)))
                continue;
            // An input with a capture switch but no volume is still listed, as "name,0,0".
            const bool bHasVolume = snd_mixer_selem_has_capture_volume(elem);
            long volume = 0;
            // This is the raw value of the left channel in the control's own range, not a
            // percentage.
            if (bHasVolume)
                snd_mixer_selem_get_capture_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &volume);
            result << Format("%s,%d,%s", QString::fromLocal8Bit(snd_mixer_selem_get_name(elem)),
                             static_cast<int32_t>(volume), bHasVolume ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    // Reached after a failed set-up step as well, since the mixer was opened by then.
    snd_mixer_close(mixer);
    return result;
}

QStringList TNvxPSC::ForXP_GetAudioMixerDestNames()
{
    QStringList result;
    // Starting from -1 yields the first card; ALSA sets the number back to -1 after the last one,
    // which ends the loop.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
        char* name = nullptr;
        // A card whose name cannot be read is left out, so a position in the list need not equal
        // the card number.
        if (snd_card_get_name(card, &name) == 0 && name)
            result << QString::fromLocal8Bit(name);
        free(name);
    }
    return result;
}

QStringList TNvxPSC::GetVideoCodecList() { return {}; }

int32_t TNvxPSC::AutoGetVideoCodec() { return 0; }

QString TNvxPSC::AutoSearchFFmpegPath()
{
    const QString bundled = QDir(GetProgramFolder()).filePath(QStringLiteral("ffmpeg/ffmpeg"));
    if (QFileInfo(bundled).isFile())
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString TNvxPSC::GetFFmpegPath()
{
    TrecApplicationOptions_Record record = GetApplicationOptions().Play.AdvancedOptions.aRecord;
    const QString own = record.GetFFmpegFileNameWithPath();
    // A configured path whose file has gone is passed over silently in favour of the search.
    if (!own.isEmpty() && QFileInfo(own).isFile())
        return own;
    return AutoSearchFFmpegPath();
}
