#pragma once
// For the tests of the MIDI output: a platform whose devices record every
// message with the time of the program's clock instead of sounding, whose
// port list the test chooses and whose open can fail with a chosen code.
// Installed for the life of a TRecordingMidiPlatform; the platform installed
// before comes back afterwards. The global channel-status table is reset on
// entry and on leaving.

#include "MidiOut.h"
#include "MyUtils.Clock.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

struct TRecordedMidiMessage {
    int64_t AtMs = 0;
    std::vector<uint8_t> Bytes;
};

class TRecordingMidiPlatform {
public:
    // What the devices made from now on answer to Open.
    int32_t OpenResult = MMSYSERR_NOERROR;
    QString OpenDetail;
    QStringList Ports;
    // Every message sent to a device; resets and closes are counted.
    std::vector<TRecordedMidiMessage> Log;
    int32_t ResetCount = 0;
    int32_t CloseCount = 0;
    std::vector<int32_t> OpenedDevIDs;

    TRecordingMidiPlatform()
    {
        MidiOutStatus().Reset();
        TMidiOutPlatform platform;
        platform.ListOutputPorts = [this] { return Ports; };
        platform.CreateBackend = [this](int32_t ADevID, const QString&) -> std::unique_ptr<IMidiBackend> {
            return std::make_unique<TBackend>(*this, ADevID);
        };
        FPrevious = SetMidiOutPlatform(std::move(platform));
    }
    ~TRecordingMidiPlatform()
    {
        SetMidiOutPlatform(std::move(FPrevious));
        MidiOutStatus().Reset();
    }
    TRecordingMidiPlatform(const TRecordingMidiPlatform&) = delete;
    TRecordingMidiPlatform& operator=(const TRecordingMidiPlatform&) = delete;

    // The short messages logged, as three bytes each, in order.
    std::vector<std::vector<uint8_t>> ShortMessages() const
    {
        std::vector<std::vector<uint8_t>> result;
        for (const auto& m : Log)
            if (m.Bytes.size() == 3 && m.Bytes[0] != 0xF0)
                result.push_back(m.Bytes);
        return result;
    }

private:
    class TBackend final : public IMidiBackend {
    public:
        TBackend(TRecordingMidiPlatform& AOwner, int32_t ADevID) : FOwner(AOwner), FDevID(ADevID) {}
        int32_t Open(QString& ADetail) override
        {
            ADetail = FOwner.OpenDetail;
            if (FOwner.OpenResult == MMSYSERR_NOERROR)
                FOwner.OpenedDevIDs.push_back(FDevID);
            return FOwner.OpenResult;
        }
        int32_t ShortMsg(uint8_t AStatus, uint8_t AData1, uint8_t AData2) override
        {
            FOwner.Log.push_back({Clock().NowMs(), {AStatus, AData1, AData2}});
            return MMSYSERR_NOERROR;
        }
        int32_t LongMsg(std::span<const uint8_t> AMessage) override
        {
            FOwner.Log.push_back({Clock().NowMs(), {AMessage.begin(), AMessage.end()}});
            return MMSYSERR_NOERROR;
        }
        int32_t Reset() override
        {
            ++FOwner.ResetCount;
            return MMSYSERR_NOERROR;
        }
        void Close() override { ++FOwner.CloseCount; }

    private:
        TRecordingMidiPlatform& FOwner;
        int32_t FDevID;
    };

    TMidiOutPlatform FPrevious;
};
