/*
 * Supplies the two kinds of MIDI device behind TMidiOut, a software synthesizer and an ALSA port,
 * and a platform record that lists the ports and creates the right backend for an id. A backend is
 * made closed: Open has to succeed before messages are sent, and Close releases the synthesizer or
 * port. RtMidi's failures arrive through a callback that raises a flag, which the port backend
 * clears before an operation and reads after it to choose a result code. The synthesizer backend
 * passes messages straight to its TSoftSynth and reports success.
 */
#include "MidiOut.Devices.h"

#include "MyUtils.Format.h"
#include "MyUtils.SoftSynth.h"

#include <RtMidi.h>

#include <array>

namespace {

constexpr const char* ClientName = "Tonlet";

// The length of a channel message with this status byte.
size_t ShortMessageLength(uint8_t AStatus)
{
    // The low four bits hold the channel, so they are masked off first: 0xC5 becomes 0xC0, a
    // program change of 2 bytes, while 0x95 becomes 0x90, a note-on of 3.
    const uint8_t kind = AStatus & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

// The synthesizer as a device: it opens when its soundfont loads and an
// audio output starts.
class TSoftSynthMidiBackend final : public IMidiBackend {
public:
    int32_t Open(QString& ADetail) override
    {
        FSynth = std::make_unique<TSoftSynth>(SoftSynthSetup());
        if (!FSynth->LoadSoundFont(QString())) {
            ADetail = Format("找不到可用的音色库文件：%s", FSynth->GetDefaultSoundFontFile());
            return MIDIERR_NODEVICE;
        }
        if (!FSynth->StartAudio()) {
            ADetail = Format("无法打开音频输出（%s）。", FSynth->GetAudioDriverList());
            return MMSYSERR_NODRIVER;
        }
        return MMSYSERR_NOERROR;
    }
    int32_t ShortMsg(uint8_t AStatus, uint8_t AData1, uint8_t AData2) override
    {
        FSynth->ShortMsg(AStatus, AData1, AData2);
        return MMSYSERR_NOERROR;
    }
    int32_t LongMsg(std::span<const uint8_t> AMessage) override
    {
        FSynth->SysEx(AMessage);
        return MMSYSERR_NOERROR;
    }
    int32_t Reset() override
    {
        FSynth->AllNotesOff();
        return MMSYSERR_NOERROR;
    }
    void Close() override { FSynth.reset(); }

private:
    std::unique_ptr<TSoftSynth> FSynth;
};

// Notes RtMidi's errors instead of letting them throw.
void RememberRtMidiError(RtMidiError::Type, const std::string&, void* AFlag) { *static_cast<bool*>(AFlag) = true; }

// An ALSA output port, found again by the name it was listed under.
class TAlsaPortMidiBackend final : public IMidiBackend {
public:
    explicit TAlsaPortMidiBackend(const QString& APortName) : FPortName(APortName) {}

    int32_t Open(QString& ADetail) override
    {
        // The error callback can only be set on an existing object, so a failure inside the
        // constructor still arrives as an exception and is caught here.
        try {
            FOut = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, ClientName);
        } catch (const RtMidiError&) {
            ADetail = QStringLiteral("无法打开ALSA音序器。");
            return MMSYSERR_NODRIVER;
        }
        // RtMidi keeps this pointer to FError, so the flag has to live as long as FOut does.
        FOut->setErrorCallback(RememberRtMidiError, &FError);
        const unsigned count = FOut->getPortCount();
        if (count == 0)
            return MIDIERR_NODEVICE;
        unsigned index = 0;
        // The index is looked up at each opening because port numbers shift as ports come and go.
        // If two ports share a name, the first is taken.
        while (index < count && QString::fromStdString(FOut->getPortName(index)) != FPortName)
            ++index;
        if (FPortName.isEmpty() || index == count) {
            ADetail = Format("找不到MIDI端口：%s", FPortName);
            return MMSYSERR_BADDEVICEID;
        }
        // Clears an error left by the port queries above, so that the check after openPort judges
        // the opening alone.
        FError = false;
        FOut->openPort(index, ClientName);
        if (FError || !FOut->isPortOpen()) {
            ADetail = Format("无法连接MIDI端口：%s", FPortName);
            return MMSYSERR_ALLOCATED;
        }
        return MMSYSERR_NOERROR;
    }
    int32_t ShortMsg(uint8_t AStatus, uint8_t AData1, uint8_t AData2) override
    {
        // Data bytes are cut to 7 bits because a set top bit would mark a status byte: 0x85 goes
        // out as 0x05.
        const std::array<unsigned char, 3> bytes{AStatus, static_cast<unsigned char>(AData1 & 0x7F),
                                                 static_cast<unsigned char>(AData2 & 0x7F)};
        return Send(bytes.data(), ShortMessageLength(AStatus));
    }
    int32_t LongMsg(std::span<const uint8_t> AMessage) override { return Send(AMessage.data(), AMessage.size()); }
    int32_t Reset() override
    {
        // What a reset of a MIDI port does: sustain off and all notes off on every channel.
        int32_t result = MMSYSERR_NOERROR;
        // The largest code is kept, and success is 0, so one failed message makes the whole reset
        // report failure while the remaining channels are still served.
        for (uint8_t ch = 0; ch < MidiChannelCount; ++ch) {
            result = std::max(result, ShortMsg(0xB0 + ch, 64, 0));
            result = std::max(result, ShortMsg(0xB0 + ch, 123, 0));
        }
        return result;
    }
    void Close() override
    {
        if (FOut)
            FOut->closePort();
        FOut.reset();
    }

private:
    int32_t Send(const unsigned char* ABytes, size_t ASize)
    {
        // An empty message gets the same code as a closed port, and sendMessage is not reached.
        if (!FOut || ASize == 0)
            return MMSYSERR_INVALHANDLE;
        FError = false;
        FOut->sendMessage(ABytes, ASize);
        return FError ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
    }

    QString FPortName;
    std::unique_ptr<RtMidiOut> FOut;
    bool FError = false;
};

} // namespace

QStringList ListAlsaMidiOutPorts()
{
    QStringList names;
    try {
        RtMidiOut out(RtMidi::LINUX_ALSA, ClientName);
        bool error = false;
        out.setErrorCallback(RememberRtMidiError, &error);
        const unsigned count = out.getPortCount();
        for (unsigned i = 0; i < count; ++i)
            names << QString::fromStdString(out.getPortName(i));
    } catch (const RtMidiError&) {
        names.clear(); // no sequencer: no ports
    }
    return names;
}

TMidiOutPlatform DefaultMidiOutPlatform()
{
    TMidiOutPlatform platform;
    platform.ListOutputPorts = ListAlsaMidiOutPorts;
    // Id -1 ignores the port name, ids from 0 up are found by the name alone, and an id such as -2
    // yields nullptr. The backend is returned unopened.
    platform.CreateBackend = [](int32_t ADevID, const QString& APortName) -> std::unique_ptr<IMidiBackend> {
        if (ADevID == -1)
            return std::make_unique<TSoftSynthMidiBackend>();
        if (ADevID >= 0)
            return std::make_unique<TAlsaPortMidiBackend>(APortName);
        return nullptr;
    };
    return platform;
}
