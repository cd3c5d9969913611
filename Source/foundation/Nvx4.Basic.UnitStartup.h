#pragma once
// The start-up of the program's units. Before the first window exists every
// unit that owns global objects or tables sets them up, once, in the fixed
// order of the program's unit list; at exit the finalisations run in the
// reverse order. Most of those units live in higher areas (the often-used
// marks of the symbols, the MIDI output of playback, the input tool windows
// of the editing window); each of those areas installs its part of the
// start-up as one of the small interfaces below, and until it does its
// steps do nothing. Tests install recording fakes and put the previous
// interface back.
//
// Every unit keeps its own start-up counter: a start-up counts down and
// works only when the counter was 0, so a second start-up does nothing; a
// finalisation counts up and works only when the counter comes back to 0.
// Main thread only.

// What the start-up needs of the score symbols.
class INvx4SymbolsStartup {
public:
    virtual ~INvx4SymbolsStartup() = default;
    // Fills the table of often-used marks.
    virtual void OftenUsedMarks_Init() {}
};

// What the start-up needs of playback and MIDI.
class INvx4PlaybackStartup {
public:
    virtual ~INvx4PlaybackStartup() = default;
    // Sets the MIDI output options record to a copy of its constant default.
    virtual void MidiOutOptions_SetToDefault() {}
    // Creates the one global MIDI output status object.
    virtual void MidiOutStatus_Create() {}
    // Starts the list of sound-device capabilities empty.
    virtual void AllDevCaps_Init() {}
    // Releases that list (finalisation).
    virtual void AllDevCaps_Free() {}
};

// What the start-up needs of the score editing window.
class INvx4EditingStartup {
public:
    virtual ~INvx4EditingStartup() = default;
    // Each fills one group of the extend-symbol table of the input tool windows.
    virtual void ExtendSymbolGroupInit_General1() {}
    virtual void ExtendSymbolGroupInit_General2() {}
    virtual void ExtendSymbolGroupInit_General3() {}
    virtual void ExtendSymbolGroupInit_Note1() {}
    virtual void ExtendSymbolGroupInit_Note2() {}
    virtual void ExtendSymbolGroupInit_Number() {}
    virtual void ExtendSymbolGroupInit_ASCII() {}
    virtual void ExtendSymbolGroupInit_Figure() {}
    virtual void ExtendSymbolGroupInit_FolkSong1() {}
    virtual void ExtendSymbolGroupInit_FolkSong2() {}
    virtual void ExtendSymbolGroupInit_Staff() {}
    virtual void ExtendSymbolGroupInit_Other() {}
    // Creates the global pitch popup menu with no callback and both of its integers 0.
    virtual void SelectPitchMenu_Create() {}
    // The finalisations: the twelve groups emptied, the pitch menu freed.
    virtual void ExtendSymbolGroups_Free() {}
    virtual void SelectPitchMenu_Free() {}
};

// Each installs an area's part (nullptr: steps that do nothing) and answers
// the part it replaces. The object must outlive its installation.
INvx4SymbolsStartup* UnitStartup_SetSymbolsStartup(INvx4SymbolsStartup* AStartup);
INvx4PlaybackStartup* UnitStartup_SetPlaybackStartup(INvx4PlaybackStartup* AStartup);
INvx4EditingStartup* UnitStartup_SetEditingStartup(INvx4EditingStartup* AStartup);

// Runs the start-up of every unit in the program's order: the option
// readers of the foundation (Foundation_InstallOptionReaders), the often-used
// marks, the MIDI output options, the MIDI output status, the sound-device
// list, the operation-hint table, the default Chinese font families, the
// twelve extend-symbol groups, the pitch popup menu, the named-colour
// palette (sorted). A unit already started does nothing.
void UnitStartup_RunAll();
// Runs the finalisations in the reverse order: the sound-device list is
// released, the program folder cleared and the option readers removed.
void UnitFinalization_RunAll();
