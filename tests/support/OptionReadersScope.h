#pragma once
// Installs the foundation's option readers for the life of the scope, as the
// start-up does, and puts back whatever was installed before.

#include "Nvx4.Basic.AppOptions.h"

#include <utility>

class TOptionReadersScope {
public:
    TOptionReadersScope() : FSaved(Foundation_InstallOptionReaders()) {}
    ~TOptionReadersScope() { Foundation_SetOptionReaders(std::move(FSaved)); }
    TOptionReadersScope(const TOptionReadersScope&) = delete;
    TOptionReadersScope& operator=(const TOptionReadersScope&) = delete;

private:
    TrecNvx4OptionReaders FSaved;
};
