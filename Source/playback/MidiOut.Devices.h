#pragma once
// The system's MIDI devices behind TMidiOut: the built-in software
// synthesizer (device -1) and the ALSA MIDI output ports, reached through
// RtMidi's ALSA interface only (never JACK). Without an ALSA sequencer there
// are no ports and opening one answers "no driver"; nothing throws.

#include "MidiOut.h"

// Lists the ALSA output ports and makes their devices and the synthesizer's.
TMidiOutPlatform DefaultMidiOutPlatform();
// The full names of the ALSA MIDI output ports; empty without a sequencer.
QStringList ListAlsaMidiOutPorts();
