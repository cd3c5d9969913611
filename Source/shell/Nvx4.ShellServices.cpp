/*
 * Keeps the one pointer to the installed services, which is never null, so ShellServices can
 * dereference it unchecked.
 */
#include "Nvx4.ShellServices.h"

namespace {

INvx4ShellServices& DoNothingServices()
{
    static INvx4ShellServices doNothing;
    return doNothing;
}

INvx4ShellServices*& Installed()
{
    static INvx4ShellServices* installed = &DoNothingServices();
    return installed;
}

} // namespace

INvx4ShellServices& ShellServices() { return *Installed(); }

INvx4ShellServices* ShellServices_Set(INvx4ShellServices* AServices)
{
    INvx4ShellServices* previous = Installed();
    // Null is swapped for the do-nothing object, so the pointer answered can always be installed
    // again.
    Installed() = AServices ? AServices : &DoNothingServices();
    return previous;
}
