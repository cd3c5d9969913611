#pragma once
// Offline listening for the synthesizer tests: render a timeline of MIDI
// messages and measure the loudness of 10 ms windows.

#include "MyUtils.SoftSynth.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace SynthAudio {

constexpr int32_t WindowMs = 10;
constexpr int32_t FramesPerWindow = TSoftSynth::SampleRate / 1000 * WindowMs;

// RMS of both channels of every 10 ms window over ADurationMs. AAtMs is called
// at the start of each window with its time, to send what is due then.
inline std::vector<double> RenderWindows(TSoftSynth& ASynth, int32_t ADurationMs,
                                         const std::function<void(int32_t AAtMs)>& AAtMs)
{
    std::vector<double> windows;
    std::vector<float> buffer(2 * FramesPerWindow);
    for (int32_t at = 0; at < ADurationMs; at += WindowMs) {
        if (AAtMs)
            AAtMs(at);
        ASynth.Render(buffer);
        double sum = 0;
        for (float s : buffer)
            sum += double(s) * s;
        windows.push_back(std::sqrt(sum / buffer.size()));
    }
    return windows;
}

// The RMS of the windows from AFromMs up to AToMs together.
inline double RmsBetween(const std::vector<double>& AWindows, int32_t AFromMs, int32_t AToMs)
{
    double sum = 0;
    int count = 0;
    for (int32_t at = AFromMs; at < AToMs; at += WindowMs) {
        sum += AWindows[at / WindowMs] * AWindows[at / WindowMs];
        ++count;
    }
    return count ? std::sqrt(sum / count) : 0;
}

} // namespace SynthAudio
