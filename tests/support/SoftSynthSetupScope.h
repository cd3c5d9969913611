#pragma once
// Keeps the set-up of the software synthesizer as it was and starts the
// test with one that renders only (no audio output) from the system's
// soundfont; puts the old set-up back afterwards.

#include "MyUtils.SoftSynth.h"

class TSoftSynthSetupScope {
public:
    TSoftSynthSetupScope() : FSaved(SoftSynthSetup())
    {
        SoftSynthSetup() = TSoftSynthSetup();
        SoftSynthSetup().AudioDrivers.clear();
    }
    ~TSoftSynthSetupScope() { SoftSynthSetup() = FSaved; }
    TSoftSynthSetupScope(const TSoftSynthSetupScope&) = delete;
    TSoftSynthSetupScope& operator=(const TSoftSynthSetupScope&) = delete;

private:
    TSoftSynthSetup FSaved;
};
