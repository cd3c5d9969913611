/*
 * Keeps the one installed melody driver in a function-local static, null at first; installing
 * swaps the pointer without taking ownership.
 */
#include "Nvx4.Buffer.MelodyDriver.h"

#include <utility>

namespace {

INvx4MelodyDriver*& InstalledDriver()
{
    static INvx4MelodyDriver* driver = nullptr;
    return driver;
}

} // namespace

INvx4MelodyDriver* GlobalMelodyDriver() { return InstalledDriver(); }

INvx4MelodyDriver* SetGlobalMelodyDriver(INvx4MelodyDriver* ADriver)
{
    return std::exchange(InstalledDriver(), ADriver);
}
