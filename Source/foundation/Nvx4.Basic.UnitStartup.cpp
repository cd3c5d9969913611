#include "Nvx4.Basic.UnitStartup.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.GPColorItems.h"
#include "Nvx4.Basic.OperationHints.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace {

// The part of an area that has installed none: every step does nothing.
template <typename TStartup>
TStartup& DoNothingStartup()
{
    static TStartup doNothing;
    return doNothing;
}

template <typename TStartup>
TStartup*& Installed()
{
    static TStartup* installed = &DoNothingStartup<TStartup>();
    return installed;
}

template <typename TStartup>
TStartup* Install(TStartup* AStartup)
{
    TStartup* previous = Installed<TStartup>();
    Installed<TStartup>() = AStartup ? AStartup : &DoNothingStartup<TStartup>();
    return previous;
}

INvx4SymbolsStartup& Symbols() { return *Installed<INvx4SymbolsStartup>(); }
INvx4PlaybackStartup& Playback() { return *Installed<INvx4PlaybackStartup>(); }
INvx4EditingStartup& Editing() { return *Installed<INvx4EditingStartup>(); }

void ExtendSymbolGroups_InitAll()
{
    INvx4EditingStartup& e = Editing();
    e.ExtendSymbolGroupInit_General1();
    e.ExtendSymbolGroupInit_General2();
    e.ExtendSymbolGroupInit_General3();
    e.ExtendSymbolGroupInit_Note1();
    e.ExtendSymbolGroupInit_Note2();
    e.ExtendSymbolGroupInit_Number();
    e.ExtendSymbolGroupInit_ASCII();
    e.ExtendSymbolGroupInit_Figure();
    e.ExtendSymbolGroupInit_FolkSong1();
    e.ExtendSymbolGroupInit_FolkSong2();
    e.ExtendSymbolGroupInit_Staff();
    e.ExtendSymbolGroupInit_Other();
}

void DoNothing() {}

// A unit whose start-up or finalisation does work.
struct TStartupUnit {
    void (*Startup)();
    void (*Finalization)();
};

// In the order of the program's unit list, after the readers through which
// the lower units of the foundation see the options (nothing installs them
// as a side effect).
const TStartupUnit StartupUnits[] = {
    {[] { Foundation_InstallOptionReaders(); }, [] { Foundation_SetOptionReaders({}); }},
    {[] { Symbols().OftenUsedMarks_Init(); }, DoNothing},
    {[] { Playback().MidiOutOptions_SetToDefault(); }, DoNothing},
    {[] { Playback().MidiOutStatus_Create(); }, DoNothing},
    {[] { Playback().AllDevCaps_Init(); }, [] { Playback().AllDevCaps_Free(); }},
    {OperationHintData_InitializeAll, DoNothing},
    // The default fonts' Chinese families are the names of every system
    // since the old "_GB2312" ones (GetFangSongFamilyName, GetKaiTiFamilyName),
    // so the start-up has nothing left to choose; the finalisation clears
    // the program folder.
    {DoNothing, [] { SetProgramFolder(QString()); }},
    {ExtendSymbolGroups_InitAll, [] { Editing().ExtendSymbolGroups_Free(); }},
    {[] { Editing().SelectPitchMenu_Create(); }, [] { Editing().SelectPitchMenu_Free(); }},
    {[] { GPColorItems_Init(true); }, DoNothing},
};
constexpr size_t StartupUnitCount = std::size(StartupUnits);

std::array<int32_t, StartupUnitCount>& StartupCounters()
{
    static std::array<int32_t, StartupUnitCount> counters{};
    return counters;
}

} // namespace

INvx4SymbolsStartup* UnitStartup_SetSymbolsStartup(INvx4SymbolsStartup* AStartup) { return Install(AStartup); }

INvx4PlaybackStartup* UnitStartup_SetPlaybackStartup(INvx4PlaybackStartup* AStartup) { return Install(AStartup); }

INvx4EditingStartup* UnitStartup_SetEditingStartup(INvx4EditingStartup* AStartup) { return Install(AStartup); }

void UnitStartup_RunAll()
{
    for (size_t i = 0; i < StartupUnitCount; ++i)
        if (StartupCounters()[i]-- == 0)
            StartupUnits[i].Startup();
}

void UnitFinalization_RunAll()
{
    for (size_t i = StartupUnitCount; i-- > 0;)
        if (++StartupCounters()[i] == 0)
            StartupUnits[i].Finalization();
}
