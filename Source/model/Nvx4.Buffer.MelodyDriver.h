#pragma once
// What the score model asks of the melody driver when it plays a song: the
// calls that fill the play buffer in score order, and the switches that
// start and stop a play. The model sits below playback, so it knows the
// driver only through this interface; playback's driver implements it and
// installs itself as the one driver while it exists. Until then the
// accessor answers nullptr and the model's play functions refuse.
//
// Times and durations are quarter notes from the start of the song. A
// playing-note index travels with every note: the basic index of the note
// the display shows when it sounds, -2 for what must not move the display,
// or (k << 16) + basic index for the k-th extension dash of a note.
//
// Tests install a recording fake (tests/support/RecordingMelodyDriver.h).
// GUI thread only.

#include "MidiGloable.h"
#include "Nvx4.ABC.ComplexPlay.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.Basic.PlayOptions.h"

#include <array>
#include <cstdint>
#include <span>

class INvx4MelodyDriver {
public:
    // The parts that have a MIDI channel of their own (channels 0..7).
    static constexpr int32_t PlayedPartCount = 8;
    // The velocity of the part adders while none is set.
    static constexpr int32_t DefaultNoteVelocity = 100;

    virtual ~INvx4MelodyDriver() = default;

    // The MIDI channel of a part: parts 0..7 play on channels 0..7; -1 for
    // any other part, which is then not played.
    static int32_t GetMidiChannelFromPartIndex(int32_t APartIndex)
    {
        return APartIndex >= 0 && APartIndex < PlayedPartCount ? APartIndex : -1;
    }

    // ---- The play buffer, in the order a play builds it ----
    // Empties the buffer and sets the play-code state to "not set".
    virtual void InitializeBeforeMakeBuffer() = 0;
    // Empties the buffer and writes at time 0 the transposition, meter and
    // tempo and per channel the program and volume (those outside 0..127
    // keep their defaults).
    virtual void InitBuffer(int32_t ATranspose, const TTact& ATact, float ATempo,
                            const std::array<int32_t, MidiChannelCount>& AVoices,
                            const std::array<int32_t, MidiChannelCount>& AVolumes) = 0;
    // The song's first rhythm mark; an initial default rhythm also becomes
    // the current default.
    virtual void UpdateComplexRhythm_Init(const TrecComplexRhythm& ARhythm) = 0;
    virtual const TrecComplexRhythm& GetComplexRhythm_Init() const = 0;
    virtual const TrecComplexRhythm& GetComplexRhythm_CurrDefault() const = 0;
    // A new default rhythm met while the buffer is built.
    virtual void SetComplexRhythm_CurrDefault(const TrecComplexRhythm& ARhythm) = 0;
    // The velocity of the part adders; -1 (not set) plays them at 100.
    virtual int32_t GetNoteVelocity() const = 0;
    virtual void SetNoteVelocity(int32_t AVelocity) = 0;
    // The velocity the part adders use now.
    int32_t GetNoteVelocity_ForAddXXX_PartIndex() const
    {
        return GetNoteVelocity() < 0 ? DefaultNoteVelocity : GetNoteVelocity();
    }

    // Notes on a channel (0..15): shifted by the channel's extra
    // transposition, with the octave and dual-voice copies of channel 0.
    // A rest marker (note 1 at velocity 1) only moves the display.
    virtual void AddNotes(float AtTime_4th, float Duration_4th, int32_t ChannelNum, std::span<const uint8_t> Notes,
                          int32_t Velocity, int32_t PlayingNoteOfBasicBufferIndex) = 0;
    virtual void AddNote(float AtTime_4th, float Duration_4th, int32_t ChannelNum, int32_t NoteIndex,
                         int32_t Velocity, int32_t PlayingNoteOfBasicBufferIndex) = 0;
    // The same on a part's channel at the note velocity; nothing for a part
    // without a channel.
    virtual void AddNotes_PartIndex(int32_t APartIndex, std::span<const uint8_t> Notes, float AtTime_4th,
                                    float Duration_4th, int32_t PlayingNoteOfBasicBufferIndex) = 0;
    virtual void AddNote_PartIndex(int32_t APartIndex, int32_t NoteIndex, float AtTime_4th, float Duration_4th,
                                   int32_t PlayingNoteOfBasicBufferIndex) = 0;
    virtual void AddNote_PartIndex_ForGrace(int32_t APartIndex, int32_t NoteIndex, float AtTime_4th,
                                            float Duration_4th, int32_t PlayingNoteOfBasicBufferIndex) = 0;
    // A rest marker on the part's channel: reported while playing, silent.
    virtual void AddRest_PartIndex(int32_t APartIndex, float AtTime_4th, float Duration_4th,
                                   int32_t PlayingNoteOfBasicBufferIndex) = 0;
    // Drum notes on the percussion channel at the note velocity.
    virtual void AddDrum2(float AtTime_4th, float Duration_4th, std::span<const uint8_t> ANotes,
                          int32_t PlayingNoteOfBasicBufferIndex) = 0;
    // Every valid item at AtTime_4th plus its own time, on channel ch.
    virtual void AddMidiBufferItems(float AtTime_4th, int32_t ch, const TrecMidiDataBufferItems& ABufferItems,
                                    int32_t PlayingNoteOfBasicBufferIndex) = 0;

    virtual void AddTact(float AtTime_4th, const TTact& NewTact) = 0;
    virtual void AddTempo(float AtTime_4th, float NewTempo) = 0;
    virtual void AddTranspose(float AtTime_4th, int32_t NewTranspose) = 0;
    // The parts of the value that are set.
    virtual void AddMeterAndKeyAndTempo(float AtTime_4th, const TrecNvx5MeterAndKeyAndTempo& NewValue) = 0;
    // Program changes of the channels the record sets.
    virtual void AddVoice(float AtTime_4th, const TrecNvx5Voice& NewVoice) = 0;
    // Merged into the play-code state, then sent on the channels they set.
    virtual void AddVolume(float AtTime_4th, const TrecNvx5Volume& NewVolume) = 0;
    virtual void AddExpression(float AtTime_4th, const TrecNvx5Expression& NewExpression) = 0;
    virtual void AddController(float AtTime_4th, const TrecNvx5Controller& NewController) = 0;
    // Merged into the play-code state only: it shifts the notes added later.
    virtual void AddExtraTranspose(float AtTime_4th, const TrecNvx5ExtraTranspose& NewExtraTransposes) = 0;
    // Merged into the play-code state; an expression ramp or a mute is
    // written out at once, the octave and dual-voice switches stay.
    virtual void AddEffect(float AtTime_4th, const TrecNvx5Effect& NewEffect) = 0;
    // The count-in, when the options ask for one.
    virtual void AddPrepareBeat(const TrecNvx5MakeBufferOptions& AOptions) = 0;
    // Tidies the buffer (order, repeated events, open notes, tempo map).
    virtual void UpdateBuffer() = 0;

    // ---- Play switches ----
    // The buffer holds no note.
    virtual bool GetBufferIsEmpty() const = 0;
    // A play is running.
    virtual bool GetPlayOn() const = 0;
    // A new clock and a new player on the buffer, the output made ready.
    virtual bool ProcessBeforePlayOn() = 0;
    // Every channel silenced, the volumes back to their defaults.
    virtual bool ProcessAfterPlayOff() = 0;
    // Starts (from the beginning) or stops the player.
    virtual void SetPlayOn(bool AValue) = 0;
    // The clock's speed ratio.
    virtual void SetSpeedRatio(float AValue) = 0;
    // Where the player's notifications of playing notes begin (ms).
    virtual void SetStartFrom_ms(float AValue) = 0;
    virtual void MuteAllChannels() = 0;
};

// The one melody driver; nullptr until one is installed.
INvx4MelodyDriver* GlobalMelodyDriver();
// Installs ADriver (borrowed; nullptr for none) and answers the one before.
INvx4MelodyDriver* SetGlobalMelodyDriver(INvx4MelodyDriver* ADriver);
