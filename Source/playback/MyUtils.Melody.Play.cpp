// TNvx4Melody: the play buffer built in quarter notes, and play with its
// event handler.

#include "MyUtils.Melody.h"

#include "MyUtils.Math.h"
#include "Nvx4.Basic.AppOptions.h"
#include "QkMetronome.h"

#include <vector>

namespace {

// The rest marker the score's rests are played as: note 1 at velocity 1.
constexpr uint8_t RestMarkerNote = 1;
// The note and the velocity must both match, so note 1 written at another velocity is still
// transposed like an ordinary note.
constexpr int32_t RestMarkerVelocity = 1;
constexpr int32_t OctaveSemitones = 12;
// An effect's expression ramp is sampled every quarter of a quarter note.
constexpr float ExpressionRampStep_4th = 0.25f;
constexpr int32_t PrepareBeatMeasures = 2;
// A playing-note index that must not move the display.
constexpr int32_t NoDisplayIndex = -2;

// Tests a note list on its way into the buffer. The list must hold exactly one note: {1} at
// velocity 1 is a rest, while {1, 60} at velocity 1 is a chord.
bool IsRestMarker(std::span<const uint8_t> ANotes, int32_t AVelocity)
{
    return AVelocity == RestMarkerVelocity && ANotes.size() == 1 && ANotes.front() == RestMarkerNote;
}

// A player message that stands for a rest of the score.
bool IsRestMarkerMessage(uint8_t AStatus, uint8_t AData1, uint8_t AData2)
{
    // The low four bits of a channel message's status are the channel, so masking them finds the
    // marker on whatever channel the part plays: 0x93 becomes 0x90.
    const uint8_t kind = AStatus & 0xF0;
    // A note-on must also carry the marker's velocity, but a note-off is matched by its note
    // alone, whatever its velocity byte holds.
    return AData1 == RestMarkerNote && ((kind == 0x90 && AData2 == RestMarkerVelocity) || kind == 0x80);
}

bool IsNoteOnStatus(uint8_t AStatus) { return (AStatus & 0xF0) == 0x90; }

} // namespace

// ===========================================================================
// The play buffer
// ===========================================================================

void TNvx4Melody::InitializeBeforeMakeBuffer()
{
    // The buffer and the build state start over together. The Add methods merge transpositions,
    // volumes and effects into that state, and a new build must not inherit them from the one
    // before.
    ClearBuffer();
    RealTimeParamWhenMakeBuffer.InitializeForPlay();
}

void TNvx4Melody::ClearBuffer() { MidiBuffer->Clear(); }

void TNvx4Melody::InitBuffer(int32_t ATranspose, const TTact& ATact, float ATempo,
                             const std::array<int32_t, MidiChannelCount>& AVoices,
                             const std::array<int32_t, MidiChannelCount>& AVolumes)
{
    // The start values are kept in the member first, and the buffer is then initialised from that
    // record.
    FMidiBufferInitStatus.Initialize(ATranspose, ATact, ATempo, AVoices, AVolumes);
    MidiBuffer->InitBuffer(FMidiBufferInitStatus);
}

void TNvx4Melody::UpdateBuffer() { MidiBuffer->Update(); }

void TNvx4Melody::UpdateComplexRhythm_Init(const TrecComplexRhythm& ARhythm)
{
    // Can change two values: the state also takes ARhythm as the current default when it is a
    // valid default rhythm.
    RealTimeParamWhenMakeBuffer.UpdateComplexRhythm_Init(ARhythm);
}

const TrecComplexRhythm& TNvx4Melody::GetComplexRhythm_Init() const
{
    return RealTimeParamWhenMakeBuffer.ComplexRhythm_Init;
}

const TrecComplexRhythm& TNvx4Melody::GetComplexRhythm_CurrDefault() const
{
    return RealTimeParamWhenMakeBuffer.ComplexRhythm_CurrDefault;
}

// Replaces the current default alone; the initial rhythm that GetComplexRhythm_Init returns stays
// as it was.
void TNvx4Melody::SetComplexRhythm_CurrDefault(const TrecComplexRhythm& ARhythm)
{
    RealTimeParamWhenMakeBuffer.ComplexRhythm_CurrDefault = ARhythm;
}

// Returns a new list with as many notes as ANotes, in the same order, so a caller can pass on a
// temporary or shift the result again.
std::vector<uint8_t> TNvx4Melody::ShiftNotes(std::span<const uint8_t> ANotes, int32_t Velocity, int32_t ATranspose)
{
    // The marker must stay note 1. Shifted by 2 it would be note 3 at velocity 1, which play no
    // longer recognises as a rest and would send to the output.
    if (IsRestMarker(ANotes, Velocity))
        return {ANotes.begin(), ANotes.end()};
    std::vector<uint8_t> shifted;
    for (uint8_t note : ANotes) {
        // The sum is taken in 32 bits, so a result below 0 or above 127 is still visible to the
        // range test instead of wrapping in a byte.
        const int32_t moved = note + ATranspose;
        // A note pushed out of the MIDI range becomes note 0 and is not dropped: 60 + 12 gives 72,
        // but 120 + 12 = 132 gives 0.
        shifted.push_back(moved >= 0 && moved <= 127 ? static_cast<uint8_t>(moved) : 0);
    }
    return shifted;
}

// | step | what                                                            |
// |------|-----------------------------------------------------------------|
// | 1, 2 | the notes shifted by the channel's extra transposition           |
// | 3    | to the buffer on the channel                                     |
// | 4    | channel 0 with the octave switch: a copy 12 up (down) on channel |
// |      | 0, not shown                                                     |
// | 5    | channel 0 with the dual voice: the written notes shifted by      |
// |      | channel 10's transposition on channel 10, not shown              |
void TNvx4Melody::AddNotes(float AtTime_4th, float Duration_4th, int32_t ChannelNum, std::span<const uint8_t> Notes,
                           int32_t Velocity, int32_t PlayingNoteOfBasicBufferIndex)
{
    // Bad input is dropped silently, before the channel is used to look up its transposition. A
    // duration of zero is accepted.
    if (ChannelNum < 0 || ChannelNum >= MidiChannelCount || AtTime_4th < 0 || Duration_4th < 0)
        return;
    const TrecRealTimeParamWhenMakeBuffer& state = RealTimeParamWhenMakeBuffer;
    // From here on, notes is the shifted list and Notes the written one; the copies below differ
    // in which of the two they start from.
    const std::vector<uint8_t> notes =
        ShiftNotes(Notes, Velocity, state.Transposes.GetExtraTranspose(ChannelNum));
    // Of the up to three entries made here, this one alone carries the caller's playing index. The
    // copies pass NoDisplayIndex, so one written note moves the display once.
    MidiBuffer->AddNotes(AtTime_4th, Duration_4th, ChannelNum, notes, Velocity, PlayingNoteOfBasicBufferIndex);
    if (ChannelNum != 0)
        return;
    // The copy starts from the shifted notes, so both shifts add up: a written 60 with an extra
    // transposition of 2 is stored as 62, and its upper octave as 74. A rest marker passes through
    // ShiftNotes unchanged here too.
    if (const int32_t octave = state.Effect.Value_Octave.GetTranspose(); octave != 0)
        MidiBuffer->AddNotes(AtTime_4th, Duration_4th, 0, ShiftNotes(notes, Velocity, octave), Velocity,
                             NoDisplayIndex);
    // This starts from the written notes, because channel 0's own transposition must not leak into
    // the second voice. With a written 60, 2 on channel 0 and -5 on the dual voice's channel, the
    // copy is 55 and not 57.
    if (state.Effect.Value_DualVoice.IsValidAndEnable())
        MidiBuffer->AddNotes(AtTime_4th, Duration_4th, DualVoiceChannel,
                             ShiftNotes(Notes, Velocity, state.Transposes.GetExtraTranspose(DualVoiceChannel)),
                             Velocity, NoDisplayIndex);
}

void TNvx4Melody::AddNote(float AtTime_4th, float Duration_4th, int32_t ChannelNum, int32_t NoteIndex,
                          int32_t Velocity, int32_t PlayingNoteOfBasicBufferIndex)
{
    // Checked before the cast to a byte, where 300 would turn into the valid note 44.
    if (NoteIndex < 0 || NoteIndex > 127)
        return;
    const uint8_t note = static_cast<uint8_t>(NoteIndex);
    // The span points at a local variable. That is enough, because AddNotes builds its own list
    // from it before it calls the buffer.
    AddNotes(AtTime_4th, Duration_4th, ChannelNum, std::span<const uint8_t>(&note, 1), Velocity,
             PlayingNoteOfBasicBufferIndex);
}

void TNvx4Melody::AddNotes_PartIndex(int32_t APartIndex, std::span<const uint8_t> Notes, float AtTime_4th,
                                     float Duration_4th, int32_t PlayingNoteOfBasicBufferIndex)
{
    // A negative channel means that the part has none; its notes are then left out of the buffer
    // without an error.
    const int32_t ch = GetMidiChannelFromPartIndex(APartIndex);
    if (ch >= 0)
        AddNotes(AtTime_4th, Duration_4th, ch, Notes, GetNoteVelocity_ForAddXXX_PartIndex(),
                 PlayingNoteOfBasicBufferIndex);
}

void TNvx4Melody::AddNote_PartIndex(int32_t APartIndex, int32_t NoteIndex, float AtTime_4th, float Duration_4th,
                                    int32_t PlayingNoteOfBasicBufferIndex)
{
    const int32_t ch = GetMidiChannelFromPartIndex(APartIndex);
    if (ch >= 0)
        AddNote(AtTime_4th, Duration_4th, ch, NoteIndex, GetNoteVelocity_ForAddXXX_PartIndex(),
                PlayingNoteOfBasicBufferIndex);
}

void TNvx4Melody::AddNote_PartIndex_ForGrace(int32_t APartIndex, int32_t NoteIndex, float AtTime_4th,
                                             float Duration_4th, int32_t PlayingNoteOfBasicBufferIndex)
{
    // Grace notes take the ordinary path, so they get the same velocity, channel rule and
    // doublings. The caller has to work out their time and duration.
    AddNote_PartIndex(APartIndex, NoteIndex, AtTime_4th, Duration_4th, PlayingNoteOfBasicBufferIndex);
}

// A rest is stored as a note, not left as a gap, so that play meets an event at its time and can
// report its playing index although nothing sounds.
void TNvx4Melody::AddRest_PartIndex(int32_t APartIndex, float AtTime_4th, float Duration_4th,
                                    int32_t PlayingNoteOfBasicBufferIndex)
{
    const int32_t ch = GetMidiChannelFromPartIndex(APartIndex);
    if (ch >= 0)
        AddNote(AtTime_4th, Duration_4th, ch, RestMarkerNote, RestMarkerVelocity, PlayingNoteOfBasicBufferIndex);
}

void TNvx4Melody::AddDrum2(float AtTime_4th, float Duration_4th, std::span<const uint8_t> ANotes,
                           int32_t PlayingNoteOfBasicBufferIndex)
{
    // The channel is fixed and does not depend on a part. The notes still pass through AddNotes,
    // so an extra transposition set for the percussion channel shifts them as well.
    AddNotes(AtTime_4th, Duration_4th, MidiPercussionChannel, ANotes, GetNoteVelocity_ForAddXXX_PartIndex(),
             PlayingNoteOfBasicBufferIndex);
}

void TNvx4Melody::AddMidiBufferItems(float AtTime_4th, int32_t ch, const TrecMidiDataBufferItems& ABufferItems,
                                     int32_t PlayingNoteOfBasicBufferIndex)
{
    // Item times are relative to AtTime_4th: an item at 0.5 in a group placed at 4 starts at 4.5.
    // The items keep their own velocities but share one playing index. Invalid items are skipped
    // and do not end the loop.
    for (const TrecMidiDataBufferItem& item : ABufferItems.Value)
        if (item.IsValid())
            AddNotes(AtTime_4th + item.AtTime_4th, item.Duration_4th, ch, item.Notes, item.vel,
                     PlayingNoteOfBasicBufferIndex);
}

void TNvx4Melody::AddTact(float AtTime_4th, const TTact& NewTact) { MidiBuffer->AddTact(AtTime_4th, NewTact); }

void TNvx4Melody::AddTempo(float AtTime_4th, float NewTempo) { MidiBuffer->AddTempo(AtTime_4th, NewTempo); }

void TNvx4Melody::AddTranspose(float AtTime_4th, int32_t NewTranspose)
{
    MidiBuffer->AddTranspose(AtTime_4th, NewTranspose);
}

void TNvx4Melody::AddMeterAndKeyAndTempo(float AtTime_4th, const TrecNvx5MeterAndKeyAndTempo& NewValue)
{
    // The three values are tested separately, so a change that carries just a tempo leaves the
    // meter and the key as they are.
    if (NewValue.MeterIsValid())
        AddTact(AtTime_4th, TTact::Create(NewValue.Meter.FenZi, NewValue.Meter.FenMu));
    if (NewValue.KeyIsValid())
        AddTranspose(AtTime_4th, NewValue.Key.ToKey12());
    if (NewValue.TempoIsValid())
        AddTempo(AtTime_4th, NewValue.Tempo);
}

void TNvx4Melody::AddVoice(float AtTime_4th, const TrecNvx5Voice& NewVoice)
{
    // A program outside 0 to 127 means no change for that channel. Unlike volumes and expressions,
    // programs are not merged into the build state.
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (NewVoice.Programs[ch] >= 0 && NewVoice.Programs[ch] <= 127)
            MidiBuffer->AddProgram(AtTime_4th, ch, NewVoice.Programs[ch]);
}

void TNvx4Melody::AddVolume(float AtTime_4th, const TrecNvx5Volume& NewVolume)
{
    // The state collects the changes, while the loop below reads NewVolume and not the merged
    // result. A channel that this change does not name gets no repeated event.
    RealTimeParamWhenMakeBuffer.Volumes.Merge(NewVolume);
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (NewVolume.Values[ch] >= 0 && NewVolume.Values[ch] <= 127)
            MidiBuffer->AddVolume(AtTime_4th, ch, NewVolume.Values[ch]);
}

void TNvx4Melody::AddExpression(float AtTime_4th, const TrecNvx5Expression& NewExpression)
{
    // Handled like the volumes: merged into the state first, then events just for the channels
    // with a value from 0 to 127 in this change.
    RealTimeParamWhenMakeBuffer.Expressions.Merge(NewExpression);
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (NewExpression.Values[ch] >= 0 && NewExpression.Values[ch] <= 127)
            MidiBuffer->AddExpression(AtTime_4th, ch, NewExpression.Values[ch]);
}

void TNvx4Melody::AddController(float AtTime_4th, const TrecNvx5Controller& NewController)
{
    RealTimeParamWhenMakeBuffer.Controller.Merge(NewController);
    // Channels are independent here: one change may address a different controller number on each
    // of them.
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (NewController.Values[ch].IsValid())
            MidiBuffer->AddController(AtTime_4th, ch, NewController.Values[ch].Number, NewController.Values[ch].Value);
}

// Makes no buffer event, and the time is ignored. The new shift applies to notes added after this
// call, so the caller must add transpositions and notes in score order.
void TNvx4Melody::AddExtraTranspose(float, const TrecNvx5ExtraTranspose& NewExtraTransposes)
{
    RealTimeParamWhenMakeBuffer.Transposes.Merge(NewExtraTransposes);
}

// AChannels serves as a selection: a value of 0 or more picks the channel, and the number itself
// is not sent. With a start of 8, times {0, 0.25} and values {100, 90}, a picked channel gets 100
// at 8 and 90 at 8.25.
void TNvx4Melody::AddExpressionRamp(float AtTime_4th, const std::vector<float>& ATimes,
                                    const std::vector<uint8_t>& AValues, const TrecNvx5Expression& AChannels)
{
    // Stops at the end of the shorter list, so lists of unequal length are not read past their
    // end.
    for (size_t i = 0; i < ATimes.size() && i < AValues.size(); ++i)
        for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
            if (AChannels.Values[ch] >= 0)
                MidiBuffer->AddExpression(AtTime_4th + ATimes[i], ch, AValues[i]);
}

void TNvx4Melody::AddEffect(float AtTime_4th, const TrecNvx5Effect& NewEffect)
{
    // A reference, so that the invalidations below reach the stored state and not a copy.
    TrecNvx5Effect& effect = RealTimeParamWhenMakeBuffer.Effect;
    // The octave switch and the dual voice stay in the state and act on later AddNotes calls. The
    // two expression effects below are used up at once.
    effect.Merge(NewEffect);
    std::vector<float> times;
    std::vector<uint8_t> values;
    if (effect.Value_JianQiangRuo.IsValid()) {
        effect.Value_JianQiangRuo.GetExpressionArray(ExpressionRampStep_4th, times, values);
        TrecNvx5Expression allChannels;
        // The 0 just marks the channels as picked for the ramp; it is not an expression value.
        allChannels.InitializeAllChannel(0);
        AddExpressionRamp(AtTime_4th, times, values, allChannels);
        // Used once. If it stayed valid, the next AddEffect, even one that only changes the
        // octave, would write the same ramp again at its own time.
        effect.Value_JianQiangRuo.SetToInvalid();
    }
    if (effect.Value_Mute.IsValid()) {
        effect.Value_Mute.GetExpressionArray(times, values);
        TrecNvx5Expression melodyChannels;
        // Unlike the ramp above, the mute is limited to the channels that InitializeMelodyChannel
        // picks.
        melodyChannels.InitializeMelodyChannel(0);
        AddExpressionRamp(AtTime_4th, times, values, melodyChannels);
        // Cleared for the same reason as the ramp above.
        effect.Value_Mute.SetToInvalid();
    }
}

void TNvx4Melody::AddPrepareBeat(const TrecNvx5MakeBufferOptions& AOptions)
{
    // A recording with a cover asks for the count-in even when the metronome option is off, but it
    // takes both the option and the references' flag.
    const bool bVideoCover = GetApplicationOptions().Play.AdvancedOptions.aRecord.bEnabledCoverForMp4 &&
                             GetReferences().bExtraCountIn;
    if (AOptions.Metronome.bWithPrepareBeat || bVideoCover)
        MidiBuffer->AddPrepareBeat(PrepareBeatMeasures, AOptions.Metronome.Note_First, AOptions.Metronome.Note_Other,
                                   AOptions.VelocityForMetronome);
}

// ===========================================================================
// Play
// ===========================================================================

bool TNvx4Melody::ProcessBeforePlayOn()
{
    // The old player goes first: it stops the metronome it plays on.
    MidiPlay.reset();
    auto metronome = std::make_unique<TMetronome>();
    // The metronome's clicks go through the direct output methods and not through the play buffer.
    // The callbacks hold a bare this, which is why closing the device and the destructor both
    // clear the global metronome.
    metronome->Proc_MetronomeNoteOn = [this](int32_t ch, int32_t Note, int32_t Vel) { NoteOn(ch, Note, Vel); };
    metronome->Proc_MetronomeNoteOff = [this](int32_t ch, int32_t Note) { NoteOff(ch, Note); };
    // Ownership passes to the global slot, where OnEventForPlay and the setters below look the
    // metronome up. It has to be in place before the new player is made.
    SetGlobalMetronome(std::move(metronome));
    MidiPlay = std::make_unique<TMidiPlay>();
    // The player borrows the buffer and does not own it, so the buffer must outlive the player;
    // the destructor releases them in that order.
    MidiPlay->MidiBuffer = MidiBuffer.get();
    MidiPlay->SetOnEventForPlay([this](TMidiPlay* ASender, TEventTypeForPlay AType, uint8_t AData1, uint8_t AData2,
                                       uint8_t AData3, int32_t AReserved, float ATime,
                                       const TForwardStateForPlay& AForward) {
        OnEventForPlay(ASender, AType, AData1, AData2, AData3, AReserved, ATime, AForward);
    });
    MidiOut_InitializeForPlay();
    // Resets the build state alone. The events already in MidiBuffer stay and are what is about to
    // be played.
    RealTimeParamWhenMakeBuffer.InitializeForPlay();
    return true;
}

bool TNvx4Melody::ProcessAfterPlayOff()
{
    // Play may have left channels at a low volume or partway through an expression ramp. Restoring
    // the levels after muting keeps later preview notes audible.
    MuteAllChannels();
    MidiOut_InitAllChannelVolume();
    return true;
}

void TNvx4Melody::SetPlayOn(bool AValue)
{
    // No player exists until ProcessBeforePlayOn has made one; before that the call does nothing.
    if (MidiPlay)
        MidiPlay->SetPlayOn(AValue);
}

void TNvx4Melody::SetSpeedRatio(float AValue)
{
    // The speed belongs to the metronome that the player runs on, so it must be set after
    // ProcessBeforePlayOn, which installs a new one.
    if (TMetronome* metronome = GlobalMetronome())
        metronome->SetSpeedRatio(AValue);
}

void TNvx4Melody::SetStartFrom_ms(float AValue)
{
    // Also the limit for display reports: OnEventForPlay does not report note-ons earlier than
    // this time.
    if (MidiPlay)
        MidiPlay->StartFrom_ms = AValue;
}

void TNvx4Melody::SetTempoAndTactAndKeyForForward(const TTempoAndTactAndKeyInfo& AInfo)
{
    if (TMetronome* metronome = GlobalMetronome()) {
        metronome->SetTempo(AInfo.Tempo);
        metronome->SetTact(AInfo.Tact);
    }
}

void TNvx4Melody::Notify(TNvx4MelodyNotifyKind AKind, intptr_t ALParam) const
{
    // PostMessage queues the message and returns, so the player does not wait for the window to
    // handle it. Without a target window the notice is dropped.
    if (FNotifyTarget)
        PostMessage(FNotifyTarget, WM_MELODY_NOTIFY, AKind, ALParam);
}

void TNvx4Melody::SendPlayerMessage(uint8_t AStatus, uint8_t AData1, uint8_t AData2)
{
    // MidiOut has priority, and the message goes to one output at most. With neither device it is
    // dropped and play goes on.
    if (MidiOut)
        MidiOut->PutShortMsg(AStatus, AData1, AData2, stpsmPlayer);
    else if (DirectMusic)
        DirectMusic->SendShortMsg(AStatus, AData1, AData2);
}

// | player event        | action                                   | notified (kind: lParam)     |
// |---------------------|------------------------------------------|-----------------------------|
// | transposition       | none                                     | 8: the signed transposition |
// | tempo               | the metronome's tempo                    | 10: the rounded tempo       |
// | meter               | the metronome's meter                    | 9: the numerator            |
// | MIDI message        | to the output unless a rest marker       | note-ons at or after the    |
// |                     |                                          | start: 0, the playing index |
// | end                 | player off, all muted, after-play step   | 5: 0                        |
// | channel state       | to the output                            | none                        |
// | tempo, meter, key   | the metronome's tempo and meter          | none                        |
// | mute for a jump     | all muted                                | none                        |
// A machine without output still follows the play and reports it.
void TNvx4Melody::OnEventForPlay(TMidiPlay* Sender, TEventTypeForPlay EventType, uint8_t Data1, uint8_t Data2,
                                 uint8_t Data3, int32_t Reserved, float EventTime_ms,
                                 const TForwardStateForPlay& Forward)
{
    TMetronome* metronome = GlobalMetronome();
    if (!metronome || !Sender)
        return;
    switch (EventType) {
    case etpTranspose:
        // The transposition arrives in an unsigned byte, and the cast restores its sign: 254
        // becomes -2, and 3 stays 3.
        Notify(mnkTranspose, static_cast<int8_t>(Data1));
        break;
    case etpTempo: {
        const float tempo = GetTempoFromTempoData(Data1, Data2, Data3);
        // The metronome gets the exact tempo; rounding is for the notice alone.
        metronome->SetTempo(tempo);
        Notify(mnkTempo, static_cast<intptr_t>(Round(tempo)));
        break;
    }
    case etpTact:
        metronome->SetTact(TTact::Create(Data1, Data2));
        Notify(mnkTact, Data1);
        break;
    case etpMidiMsg:
        // Holding the marker back here does not end the case: a rest's note-on still reaches the
        // test below, so the display moves along on rests.
        if (!IsRestMarkerMessage(Data1, Data2, Data3))
            SendPlayerMessage(Data1, Data2, Data3);
        // With a start at 5000 ms, a note-on at 4800 is not reported and one at 5000 is. Doubled
        // notes are reported too, with NoDisplayIndex, which the receiver must ignore.
        if (IsNoteOnStatus(Data1) && EventTime_ms >= Sender->StartFrom_ms)
            Notify(mnkPlayingNote, Reserved);
        break;
    case etpEndPlay:
        // The player is switched off first, so that it does not start new notes after the muting.
        // The notice comes last, when the output is quiet and the channel levels are restored.
        Sender->SetPlayOn(false);
        MuteAllChannels();
        ProcessAfterPlayOff();
        Notify(mnkEndPlay, 0);
        break;
    case etpSetUsefulChannelStatusForForward:
        // The forward state carries pointers, and this event needs just one of them, so it is
        // tested before use.
        if (Forward.ChannelStatus) {
            if (MidiOut)
                MidiOut->SetUsefulChannelStatus_AllChannel(Forward.ChannelStatus);
            else if (DirectMusic)
                DirectMusic->SetUsefulChannelStatus_AllChannel(Forward.ChannelStatus);
        }
        break;
    case etpSetTempoAndTactAndKeyForForward:
        if (Forward.TempoAndTactAndKey)
            SetTempoAndTactAndKeyForForward(*Forward.TempoAndTactAndKey);
        break;
    case etpMuteForForward:
        MuteAllChannels();
        break;
    default:
        break;
    }
}
