#pragma once
// Note preview: a note that is typed, transposed, given a chord pitch or
// clicked sounds at once through the melody driver, at its MIDI notes, on
// its part's channel in the part's voice of the stored play options, and
// stops when its key is released (never before the driver's short hold) or
// at once on Esc. A rest silences the preview. Nothing sounds while the
// application option Play.bSoundAfterInsertSingleNote is off or no melody
// driver exists. The main window installs these into its editor's
// services. GUI thread only.

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Editor.h"

#include <cstdint>
#include <functional>

// The preview velocity of every note.
inline constexpr int32_t NotePreviewVelocity = 100;

// The MIDI notes of the basic symbol when it is a note; empty otherwise.
TNvx4MidiNoteArray NotePreview_GetMidiNotesFromBasicIndex(const TNvx4SimpleBuffer& AModel, int32_t AIndex);
// Sounds the note ABasicIndex of AModel (held with bEnsureDuration): a
// drum note on the percussion channel (or its melodic notes on channel 0),
// any other note on its part's channel in that channel's stored program.
// A note without MIDI notes or a rest silences the preview; another symbol
// (or a part without a channel) does nothing.
void NotePreview_PlayBasicSymbol(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex, bool bEnsureDuration);
// The note at AModel's caret edit position, held.
void NotePreview_PlayCaretNote(const TNvx4SimpleBuffer& AModel);
// Stops the preview notes; with bEnsureDuration not before the hold.
void NotePreview_AllNotesOff(bool bEnsureDuration);
// Fills the preview entries of AServices; AModel answers the model whose
// caret and notes they sound (nullptr for none).
void NotePreview_SetEditorServices(TNvx4EditorServices& AServices,
                                   std::function<const TNvx4SimpleBuffer*()> AModel);
