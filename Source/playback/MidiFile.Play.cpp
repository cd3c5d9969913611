// The event player of the MIDI buffer (declared in MidiFile.h).
#include "MidiFile.h"

#include <algorithm>

namespace {

// The mask drops the channel in the low four bits, so 0x90 through 0x9F all match. The velocity is
// not looked at.
bool IsNoteOnStatus(uint8_t AStatus) { return (AStatus & 0xF0) == 0x90; }

// The span borrows the array's memory and is good only while AData lives unchanged, which is why
// the sysex loop keeps its message in a local copy during the call.
std::span<const uint8_t> Bytes(const QByteArray& AData)
{
    return {reinterpret_cast<const uint8_t*>(AData.constData()), static_cast<size_t>(AData.size())};
}

} // namespace

// The metronome's callback holds a bare pointer to this player. Stopping removes the callback by
// name, so the clock cannot call into freed memory.
TMidiPlay::~TMidiPlay()
{
    if (FPlayOn)
        SetPlayOn(false);
}

int32_t TMidiPlay::GetChannelPosition(int32_t index) const
{
    return index >= 0 && index < MidiChannelCount ? FChannelPosition[index] : 0;
}

void TMidiPlay::ResetPositions()
{
    FChannelPosition.fill(0);
    FMetaPosition = 0;
    FSysexPosition = 0;
    FCurrTimeEscapedWhenPlayOn_Single = 0;
    FCurrMeasureEscapedWhenPlayOn_Single = 0;
}

// A start is ignored without a buffer, while already playing, or when no channel holds a note. A
// stop runs in full even if nothing plays: it clears the positions and halts the metronome.
void TMidiPlay::SetPlayOn(bool AValue)
{
    if (AValue) {
        if (!MidiBuffer || FPlayOn || MidiBuffer->FullEmpty)
            return;
        // Hand-over loops still running further up the stack compare their saved epoch with this
        // one and end when it has moved.
        ++FEpoch;
        ResetPositions();
        FPlayOn = true;
        if (TMetronome* metronome = GlobalMetronome()) {
            // PlayTimerName is the key under which the stop branch finds and deletes this callback
            // again, so both places must use the same name.
            metronome->AddNotify_Period_Normal(
                QString::fromLatin1(PlayTimerName), {mneNewTimer},
                [this](TMetronome*, TMetronomeNotifyFilter, float ATime, float AMeasure, const TTact&, int32_t,
                       int32_t, bool& ADelete) { OnPlayTimer(ATime, AMeasure, ADelete); });
            metronome->SetStart(true);
        }
        return;
    }
    ++FEpoch;
    FPlayOn = false;
    if (TMetronome* metronome = GlobalMetronome())
        metronome->DeleteNotify(QString::fromLatin1(PlayTimerName));
    ResetPositions();
    if (TMetronome* metronome = GlobalMetronome())
        metronome->SetStart(false);
}

void TMidiPlay::GoToPosFromStart_AtTime(float aTime)
{
    TMetronome* metronome = GlobalMetronome();
    if (!FPlayOn || !metronome || !MidiBuffer)
        return;
    // Raising the epoch also ends a timer pass that is under way when the owner jumps from inside
    // an event call. That pass would otherwise go on from the new positions and store its old
    // time.
    const uint32_t epoch = ++FEpoch;
    // The owner may stop the play or replace the clock from inside a call.
    const auto interrupted = [&] { return epoch != FEpoch || GlobalMetronome() != metronome; };
    metronome->DisableHighTimer();
    HandOver(etpMuteForForward, 0, 0, 0, -1, aTime);
    if (interrupted())
        return;
    // The status lives on this stack frame and the owner gets only its address, so the pointer
    // must not be kept after the call.
    TUsefulChannelStatus_AllChannel channels;
    MidiBuffer->GetUsefulChannelStatusAtTime_AllChannel(aTime, channels);
    HandOver(etpSetUsefulChannelStatusForForward, 0, 0, 0, -1, aTime, {.ChannelStatus = &channels});
    if (interrupted())
        return;
    TTempoAndTactAndKeyInfo info;
    MidiBuffer->GetTempoAndTactAndKeyInfoAtTime(aTime, info);
    HandOver(etpSetTempoAndTactAndKeyForForward, 0, 0, 0, -1, aTime, {.TempoAndTactAndKey = &info});
    if (interrupted())
        return;
    TEventIndexAtTime positions;
    MidiBuffer->GetEventIndexAtTime(aTime, positions);
    FChannelPosition = positions.ChannelEventIndex;
    FMetaPosition = positions.MetaEventIndex;
    FSysexPosition = positions.SysexEventIndex;
    // The clock restarts with the tempo, tact and measure count in force at aTime, so the times it
    // reports agree with the positions just set.
    metronome->StartFrom(info.Tempo, info.Tact, aTime, MidiBuffer->GetMeasureAtTime(aTime));
    StartFrom_ms = aTime;
    metronome->EnableHighTimer();
}

// Sends what is due by ATime in a fixed order: sysex, then meta, then channel events. A device
// reset or tempo change due in the same tick thus reaches the owner before the notes.
void TMidiPlay::OnPlayTimer(float ATime, float AMeasure, bool& DeleteThisNotify)
{
    DeleteThisNotify = false;
    if (!FPlayOn || !MidiBuffer)
        return;
    const uint32_t epoch = FEpoch;
    // A false result means the owner stopped or jumped during a call. Leaving here keeps the time
    // and measure that the stop or jump left from being overwritten with this tick's values.
    if (!HandOverSysexEvents(ATime, epoch) || !HandOverMetaEvents(ATime, epoch) ||
        !HandOverChannelEvents(ATime, epoch))
        return;
    FCurrTimeEscapedWhenPlayOn_Single = ATime;
    FCurrMeasureEscapedWhenPlayOn_Single = AMeasure;
    // FPlayOn stays true here; the play ends for good when the owner calls SetPlayOn(false).
    if (ATime > MidiBuffer->GetTotalTime()) {
        DeleteThisNotify = true;
        // Last, and through a copy: the owner may stop or even free this
        // player in the call.
        const TOnEventForPlay onEvent = FOnEventForPlay;
        if (onEvent)
            onEvent(this, etpEndPlay, 0, 0, 0, -1, ATime, {});
    }
}

// The list is sorted by time, so the loop ends at the first event not yet due and the next tick
// goes on from there. Moving the position before the call keeps an event from being sent twice.
bool TMidiPlay::HandOverSysexEvents(float ATime, uint32_t AEpoch)
{
    const std::vector<TSysexEventType>& list = MidiBuffer->GetTrackEventList().SysexEvent;
    while (AEpoch == FEpoch && FSysexPosition < static_cast<int32_t>(list.size()) &&
           list[FSysexPosition].time <= ATime) {
        // A copy: the owner's call may change the buffer.
        const QByteArray message = list[FSysexPosition++].Data;
        if (FOnLongMsgForPlay)
            FOnLongMsgForPlay(this, Bytes(message));
    }
    return AEpoch == FEpoch;
}

bool TMidiPlay::HandOverMetaEvents(float ATime, uint32_t AEpoch)
{
    const std::vector<TMidiEventType>& list = MidiBuffer->GetTrackEventList().MetaEvent;
    while (AEpoch == FEpoch && FMetaPosition < static_cast<int32_t>(list.size()) &&
           list[FMetaPosition].time <= ATime) {
        const TMidiEventType e = list[FMetaPosition++];
        if (e.EventType.Contains(metKEY)) {
            // The transposition travels as a byte: -1 goes out as 255 and -2 as 254, so the
            // receiver has to read it as a signed value.
            const int32_t transpose = MidiKey_ToTranspose(GetKeyFromKeyEvent(e));
            HandOver(etpTranspose, static_cast<uint8_t>(transpose), 0, 0, -1, e.time);
        } else if (e.EventType.Contains(metTEMPO)) {
            // The three bytes are microseconds per quarter note, high byte first: 07 A1 20 hex is
            // 500000, or 120 a minute.
            HandOver(etpTempo, e.Data[0], e.Data[1], e.Data[2], -1, e.time);
        } else if (e.EventType.Contains(metTACT)) {
            const TTact tact = GetTactFromTactEvent(e);
            HandOver(etpTact, static_cast<uint8_t>(tact.FenZi), static_cast<uint8_t>(tact.FenMu), 0, -1, e.time);
        }
    }
    return AEpoch == FEpoch;
}

bool TMidiPlay::HandOverChannelEvents(float ATime, uint32_t AEpoch)
{
    // Of the note-ons due in one tick, across all channels, only the first
    // of a run moves the display; rests and drum marks always report.
    bool shownInThisTick = false;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        if (MidiBuffer->GetChannelEmpty(ch))
            continue;
        const std::vector<TMidiEventType>& list = MidiBuffer->GetTrackEventList().ChannelEvent[ch];
        // A reference, so each step is stored at once and a stop or jump made inside a call finds
        // and replaces the real position.
        int32_t& position = FChannelPosition[ch];
        while (AEpoch == FEpoch && position < static_cast<int32_t>(list.size()) && list[position].time <= ATime) {
            const TMidiEventType e = list[position++];
            if (!e.EventType.Contains(metMIDI))
                continue;
            int32_t reserved = e.Reserved;
            if (IsNoteOnStatus(e.Status())) {
                if (shownInThisTick && !e.IsRest() && !e.IsNoteX())
                    reserved = -2;
                shownInThisTick = reserved >= 0;
            }
            HandOver(etpMidiMsg, e.Data[0], e.Data[1], e.Data[2], reserved, e.time);
        }
        if (AEpoch != FEpoch)
            return false;
    }
    return true;
}

void TMidiPlay::HandOver(TEventTypeForPlay AType, uint8_t AData1, uint8_t AData2, uint8_t AData3, int32_t AReserved,
                         float ATime, const TForwardStateForPlay& AForward)
{
    if (FOnEventForPlay)
        FOnEventForPlay(this, AType, AData1, AData2, AData3, AReserved, ATime, AForward);
}
