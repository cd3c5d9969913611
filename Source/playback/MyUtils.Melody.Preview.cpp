/*
 * Sounds single notes of a score model through the global melody driver while the user edits. The
 * editor calls the functions installed by NotePreview_SetEditorServices, which fetch the current
 * model and pass it on. A symbol's MIDI notes, channel and voice are then worked out and handed to
 * the driver, which does the sounding and holding. No state is kept here.
 */
#include "MyUtils.Melody.Preview.h"

#include "MyUtils.Melody.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Symbol.Note.h"

#include <utility>

namespace {

// The driver that previews sound, when previews are wanted; nullptr otherwise.
TNvx4Melody* PreviewMelody()
{
    // The option is read on each call, so switching it takes effect at the next preview. While it
    // is off, requests to stop notes are ignored as well.
    return GetApplicationOptions().Play.bSoundAfterInsertSingleNote ? GlobalMelody() : nullptr;
}

} // namespace

TNvx4MidiNoteArray NotePreview_GetMidiNotesFromBasicIndex(const TNvx4SimpleBuffer& AModel, int32_t AIndex)
{
    return AModel.Basic_IsNote(AIndex) ? AModel.Basic_GetSymbol(AIndex)->BasicInfo().MidiNotes : TNvx4MidiNoteArray();
}

void NotePreview_PlayBasicSymbol(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex, bool bEnsureDuration)
{
    TNvx4Melody* melody = PreviewMelody();
    const auto* note = Symbol_As<TNvx4SymbolNote>(AModel.Basic_GetSymbol(ABasicIndex));
    if (!melody || !note)
        return;
    const TNvx4MidiNoteArray midiNotes = NotePreview_GetMidiNotesFromBasicIndex(AModel, ABasicIndex);
    // The hold is respected here, so moving quickly onto a rest does not cut the previous note
    // short.
    if (midiNotes.empty() || note->IsRest()) {
        melody->tmpMidiAllNotesOff(true);
        return;
    }
    if (note->IsDrum()) {
        bool bChannelIsDrum = false;
        // The call also sets bChannelIsDrum, which decides between the driver's fixed drum sound
        // and the melodic notes on channel 0.
        const TNvx4MidiNoteArray drums = note->GetMidiNotes(AModel.Basic_GetKey(ABasicIndex), bChannelIsDrum);
        if (bChannelIsDrum)
            melody->tmpMidiDrumOn(NotePreviewVelocity);
        else
            melody->tmpMidiNotesOn(drums, 0, 0, NotePreviewVelocity, 0, bEnsureDuration);
        return;
    }
    // Parts without a channel of their own are not played, nor previewed.
    const int32_t channel = INvx4MelodyDriver::GetMidiChannelFromPartIndex(AModel.GetPartIndexFromBasicIndex(ABasicIndex));
    if (channel < 0)
        return;
    // Looked up by channel and not by part index.
    const int32_t voice = GetApplicationOptions().MakeBufferOptions.InitVoice.GetPartVoice(channel);
    melody->tmpMidiNotesOn(midiNotes, channel, voice, NotePreviewVelocity, 0, bEnsureDuration);
}

void NotePreview_PlayCaretNote(const TNvx4SimpleBuffer& AModel)
{
    NotePreview_PlayBasicSymbol(AModel, AModel.GetCaretEditPos(), true);
}

void NotePreview_AllNotesOff(bool bEnsureDuration)
{
    if (TNvx4Melody* melody = PreviewMelody())
        melody->tmpMidiAllNotesOff(bEnsureDuration);
}

void NotePreview_SetEditorServices(TNvx4EditorServices& AServices,
                                   std::function<const TNvx4SimpleBuffer*()> AModel)
{
    // The callback is copied into the lambda and asked on each use, so a model that is replaced
    // later is picked up.
    AServices.NotePreview_PlayCaretNote = [AModel] {
        if (const TNvx4SimpleBuffer* model = AModel())
            NotePreview_PlayCaretNote(*model);
    };
    AServices.NotePreview_PlayBasicSymbol = [AModel](int32_t ABasicIndex, bool bEnsureDuration) {
        if (const TNvx4SimpleBuffer* model = AModel())
            NotePreview_PlayBasicSymbol(*model, ABasicIndex, bEnsureDuration);
    };
    AServices.NotePreview_AllNotesOff = [](bool bEnsureDuration) { NotePreview_AllNotesOff(bEnsureDuration); };
}
