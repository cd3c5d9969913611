// Playing a song: its play order walked range by range (and in a song of
// systems part by part), every note handed to the note renderer
// (PlayNote.cpp) with the running time, ties held over barlines and line
// ends, melody and accompaniment voices switched, meter, key and tempo
// events placed, the closing ritardando; then the player switched on.
//
// The model reaches the melody driver only through INvx4MelodyDriver.
// Everything reads the options handed to MakeBufferAndPlay (a copy), so a
// caller with other options (an export) gets what it asked for.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.MelodyDriver.h"

#include <algorithm>

namespace {

// The ritardando: the tempo falls by this factor every half quarter, never
// below this share of where it started.
constexpr float RitardandoFactor = 0.92f;
constexpr float RitardandoStep = 0.5f;
constexpr float RitardandoFloor = 0.4f;
// The limits Melody_SetPlayOn clamps a caller's speed ratio to: 3.0 plays at 2.0, and 0.1 plays at
// 0.5.
constexpr float MinSpeedRatio = 0.5f;
constexpr float MaxSpeedRatio = 2.0f;

TrecNvx5Voice OneVoice(int32_t AChannel, int32_t AProgram)
{
    TrecNvx5Voice voice;
    voice.SetPartVoice(AChannel, AProgram);
    return voice;
}

} // namespace

// ---------------------------------------------------------------------------
// Entry points

bool TNvx4SimpleBuffer::MakeBufferAndPlay(const TrecNvx5MakeBufferOptions& AOptions, bool bMakeBuffer,
                                          float SpeedRatio, bool bPlay)
{
    const TrecNvx5MakeBufferOptions options = AOptions;
    bool result = true;
    // With bMakeBuffer false the result stays true, so the driver is started on whatever its
    // buffer already holds.
    if (bMakeBuffer)
        result = Melody_MakeBuffer_FromSongOfCaret(options);
    // A failed make leaves result false, and the && then skips Melody_SetPlayOn, so play is not
    // switched on after a failure.
    if (bPlay)
        result = result && Melody_SetPlayOn(true, SpeedRatio);
    return result;
}

// Makes the song the caret is in. It returns false when there is no such song or the making fails,
// and the driver's UpdateBuffer is reached only after a successful make.
bool TNvx4SimpleBuffer::Melody_MakeBuffer_FromSongOfCaret(const TrecNvx5MakeBufferOptions& AOptions)
{
    const int32_t song = GetSongOfCaret();
    if (song < 0)
        return false;
    // The song's change events are rebuilt before the notes are walked, because
    // _Melody_MakeBuffer_BeforeNote looks each note up in that list by its exact basic index. A
    // stale list would put meter, key and tempo changes at the wrong notes or miss them. The
    // update writes into the song's existing entry, so the list of songs must already be sized.
    EventArray_MeterAndKeyAndTempoChange_Update_ForAnySong(song);
    if (!Melody_MakeBuffer_ForAnySong(song, AOptions))
        return false;
    Melody_UpdateBuffer();
    return true;
}

// Chooses the multi-part or single-part walk and turns an exception thrown on the way into a plain
// false. The driver is initialized before the song is tested for being empty, so even a refused
// song has passed through that step.
bool TNvx4SimpleBuffer::Melody_MakeBuffer_ForAnySong(int32_t ASongIndex, const TrecNvx5MakeBufferOptions& AOptions)
{
    INvx4MelodyDriver* driver = GlobalMelodyDriver();
    if (!driver)
        return false;
    try {
        driver->InitializeBeforeMakeBuffer();
        if (Song_IsEmpty(ASongIndex))
            return false;
        const bool bMade = SectionInfo_SongIsMultiPart(ASongIndex)
                               ? Melody_MakeBuffer_ForMultiPartSong(ASongIndex, AOptions)
                               : Melody_MakeBuffer_ForSinglePartSong(ASongIndex, AOptions);
        // The prepare beat is added once the notes are in, and left out when the song could not be
        // made.
        if (bMade)
            driver->AddPrepareBeat(AOptions);
        return bMade;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// The song's set-up

bool TNvx4SimpleBuffer::_Melody_MakeBuffer_UpdateInitParams(
    int32_t ASongIndex, TrecNvx4Melody_PlayInfo_AboutSong_InitParams& AParams) const
{
    // Starts from defaults so that nothing of a previously set-up song stays behind.
    // AtTimeOfFirstNote keeps its default unless the pickup test below replaces it.
    AParams = TrecNvx4Melody_PlayInfo_AboutSong_InitParams();
    AParams.FirstNote = Song_GetFirstNote(ASongIndex);
    // A song without a note has nothing to time or play, and the set-up fails here before the
    // other values are asked for.
    if (AParams.FirstNote < 0)
        return false;
    AParams.BasicIndexRange = SectionInfo_Get_BasicIndexRange(ASongIndex);
    AParams.MeasureRange = SectionInfo_Get_MeasureIndexRange(ASongIndex);
    AParams.SystemMeasureRange = SectionInfo_Get_SystemMeasureIndexRange(ASongIndex);
    AParams.MeasureOfFirstNote = GetMeasureIndexFromBasicIndex(AParams.FirstNote);
    AParams.MeterAndKeyAndTempoOfFirstNote = Song_GetMeterAndKeyAndTempo_ForFirstNote(ASongIndex);
    // In a pickup measure the first note starts at the time reported as missing: when 3 comes
    // back, the whole song begins at 3, and the later notes follow from there.
    float missing = 0;
    if (Song_IsPickupMeasure(ASongIndex, AParams.MeasureOfFirstNote, missing,
                             AParams.MeterAndKeyAndTempoOfFirstNote.Meter))
        AParams.AtTimeOfFirstNote = missing;
    AParams.MeasureRangeArrayForFirstPart = SectionInfo_GetMeasureRangeArray_FromPartIndex(ASongIndex, 0);
    AParams.BasicIndexRangeArrayForFirstPart = SectionInfo_GetBasicIndexRangeArray_FromPartIndex(ASongIndex, 0);
    AParams.Note_JianManStart = Song_GetNoteOfJianManStart(ASongIndex);
    int32_t orderMark = -1;
    Song_GetComplexOrder(ASongIndex, AParams.CustomPlayOptions, orderMark);
    AParams.InitComplexRhythm = Song_GetInitComplexRhythm(ASongIndex);
    AParams.bIncludeComplexPlaySymbol = Song_IncludeComplexPlaySymbol(ASongIndex);
    return true;
}

// Prepares the driver and the FPlay state, then works out AOrder, the list of system measure
// ranges in playing order. It has to succeed before a range is made, since the range makers read
// the voices and the first note's time from FPlay.
bool TNvx4SimpleBuffer::_Melody_MakeBuffer_SetUpSong(int32_t ASongIndex, const TrecNvx5MakeBufferOptions& AOptions,
                                                     TrecNvx4Melody_PlayInfo_AboutSong_InitParams& AParams,
                                                     TrecNvx5RepeatRangeArray& AOrder)
{
    INvx4MelodyDriver* driver = GlobalMelodyDriver();
    FPlay.MelodyDiffInfoItem.SetToInvalid();
    if (!driver)
        return false;
    driver->InitializeBeforeMakeBuffer();
    if (Song_IsEmpty(ASongIndex) || !_Melody_MakeBuffer_UpdateInitParams(ASongIndex, AParams))
        return false;
    FPlay.MelodyVoiceWhenMakeBuffer = AOptions.InitVoice.GetMelodyVoice();
    FPlay.AccompVoiceWhenMakeBuffer = AOptions.InitVoice.GetAccompVoice();
    const TrecNvx5MeterAndKeyAndTempo& first = AParams.MeterAndKeyAndTempoOfFirstNote;
    // The first note's key, meter and tempo go in with the buffer itself. That is why
    // _Melody_MakeBuffer_BeforeNote places no change event at the first note's own time.
    driver->InitBuffer(first.Key.ToKey12(), first.Meter.ToTact(), first.Tempo, AOptions.InitVoice.Programs,
                       AOptions.InitVolume.Values);
    driver->UpdateComplexRhythm_Init(AParams.InitComplexRhythm);

    AOrder.RangeArray.clear();
    // Three orders are possible. Without repeats the song's system measures are one single range.
    // With repeats, the custom order is used only if the song has one and bWithComplexPlay is set;
    // otherwise the order comes from the repeat information, and failing to get that fails the
    // set-up.
    if (!AOptions.bWithRepeat)
        AOrder.AddItem(AParams.SystemMeasureRange);
    else if (AParams.CustomPlayOptions.RangeArray.empty() || !AOptions.bWithComplexPlay) {
        if (!Melody_MakeBuffer_GetRepeatInfo_New(ASongIndex, AOrder))
            return false;
    } else
        AOrder = Song_GetRepeatMeasureRangeArray_FromCustomPlayOrder(ASongIndex, AParams.CustomPlayOptions);

    FPlay.AccompMarkerRangeArrayForPlay = Song_GetAccompRangeArrayForPlay(ASongIndex);
    // The made ranges and the counts restart together, so they describe this make only. MadeCount
    // has one entry for each basic symbol of the document, not just of this song, so a basic index
    // can be used on it directly.
    FPlay.BasicIndexRangeArray_MadeBuffer.clear();
    FPlay.MadeCount.assign(Basic_GetCount(), 0);
    FPlay.AtTimeOfFirstNote = AParams.AtTimeOfFirstNote;
    return true;
}

bool TNvx4SimpleBuffer::Melody_MakeBuffer_ForSinglePartSong(int32_t ASongIndex,
                                                            const TrecNvx5MakeBufferOptions& AOptions)
{
    return _Melody_MakeBuffer_ForSong(ASongIndex, AOptions, false);
}

bool TNvx4SimpleBuffer::Melody_MakeBuffer_ForMultiPartSong(int32_t ASongIndex,
                                                           const TrecNvx5MakeBufferOptions& AOptions)
{
    return _Melody_MakeBuffer_ForSong(ASongIndex, AOptions, true);
}

// Sets the song up, then makes the ranges of the play order one after another. atTime and bAccomp
// are passed by reference, so each range continues at the time and with the voice state the one
// before left. A measure range that occurs twice in the order is made twice, at two different
// times.
bool TNvx4SimpleBuffer::_Melody_MakeBuffer_ForSong(int32_t ASongIndex, const TrecNvx5MakeBufferOptions& AOptions,
                                                   bool bMultiPart)
{
    TrecNvx4Melody_PlayInfo_AboutSong_InitParams params;
    TrecNvx5RepeatRangeArray order;
    if (!_Melody_MakeBuffer_SetUpSong(ASongIndex, AOptions, params, order))
        return false;
    float atTime = params.AtTimeOfFirstNote;
    // The opposite of the first note's, so that its voice is always set.
    bool bAccomp = !Basic_IsAccompForPlay(params.FirstNote);
    const size_t count = order.RangeArray.size();
    // Passing -1 switches the ritardando off for a range, because no note has that basic index. A
    // closing passage that is repeated therefore slows down only the last time through.
    for (size_t i = 0; i < count; ++i) {
        // Only the last range slows down at the end.
        const int32_t rit = i + 1 == count ? params.Note_JianManStart : -1;
        const TQkRange& range = order.RangeArray[i];
        // A song of systems stops at a range that fails; a single-part song
        // leaves it out and plays the others.
        if (bMultiPart) {
            if (!Melody_MakeBuffer_ForMultiPartSong_MeasureRange(ASongIndex, range, atTime, AOptions, bAccomp, rit))
                break;
        } else {
            // The order counts in system measures, while the single-part maker wants plain measure
            // indices, hence the conversion.
            Melody_MakeBuffer_ForSinglePartSong_MeasureRange(
                ASongIndex, System_GetMeasureRangeFromSystemMeasureRange_ForSinglePart(range), atTime, AOptions,
                bAccomp, rit);
        }
    }
    // True means that the set-up worked. A range that failed, or an order with no ranges, does not
    // change the result.
    return true;
}

// ---------------------------------------------------------------------------
// What part 0 does at each note besides the note itself

void TNvx4SimpleBuffer::_Melody_MakeBuffer_BeforeNote(int32_t ASongIndex, int32_t ANote, float AtTime,
                                                      int32_t ALastBasicIndex, const TrecNvx5MakeBufferOptions& AOptions,
                                                      bool& bNoteIsAccomp, int32_t NoteOfJianManStart)
{
    // The driver is used without a null test here, so callers must have made sure that there is
    // one, as both range makers do.
    INvx4MelodyDriver& driver = *GlobalMelodyDriver();
    const bool bAccomp = Basic_IsAccompForPlay(ANote);
    driver.SetNoteVelocity(bAccomp ? AOptions.VelocityForAccomp : AOptions.VelocityForMelody);
    // The strict comparison skips the first note's event at the start, where InitBuffer has
    // already set those values. When a repeat comes back to that note the time is later, so its
    // event is added and restores the opening meter, key and tempo after any change made in
    // between.
    const int32_t event = EventArray_MeterAndKeyAndTempoChange_Find_FromExactBasicIndex(ASongIndex, ANote);
    if (event >= 0 && AtTime > FPlay.AtTimeOfFirstNote)
        driver.AddMeterAndKeyAndTempo(AtTime, Song_GetChangeEvents(ASongIndex)->at(event).Value);
    // A voice is added only when the music crosses between melody and accompaniment, and
    // bNoteIsAccomp remembers the side for the next note. Channel 0 is the one switched.
    if (bAccomp != bNoteIsAccomp) {
        driver.AddVoice(AtTime, OneVoice(0, bAccomp ? FPlay.AccompVoiceWhenMakeBuffer : FPlay.MelodyVoiceWhenMakeBuffer));
        bNoteIsAccomp = bAccomp;
    }
    // Comes after the change event, so that a tempo written at this very note is added before the
    // slowing tempos that start at the same time.
    if (ANote == NoteOfJianManStart)
        _Melody_MakeBuffer_Ritardando(ASongIndex, ANote, ALastBasicIndex, AtTime);
}

// Adds falling tempos from ANote on, the first at the note itself. With a starting tempo of 100
// and a duration of 2, it adds 92 at +0, 84.64 at +0.5, about 77.9 at +1 and about 71.6 at +1.5,
// then stops because +2 reaches the duration.
void TNvx4SimpleBuffer::_Melody_MakeBuffer_Ritardando(int32_t ASongIndex, int32_t ANote, int32_t ALastBasicIndex,
                                                      float AtTime)
{
    INvx4MelodyDriver& driver = *GlobalMelodyDriver();
    const float duration = GetTotalDuration(TQkRange::Create2(ANote, ALastBasicIndex));
    const float startTempo = Song_GetTempoFromBasicIndex(ASongIndex, ANote);
    // The ratio below divides by the starting tempo, so zero and negative values leave the music
    // without a ritardando. Written this way, the test refuses a NaN as well.
    if (!(startTempo > 0))
        return;
    float tempo = startTempo;
    for (int32_t f = 0;; ++f) {
        tempo *= RitardandoFactor;
        // The floor ends the fall however long the passage is: ten steps bring the tempo to about
        // 0.434 of its start, and the eleventh would be just under 0.4. The last tempo is thus
        // placed at +4.5 and holds from there.
        if (tempo / startTempo < RitardandoFloor || f * RitardandoStep >= duration)
            break;
        driver.AddTempo(AtTime + f * RitardandoStep, tempo);
    }
}

// ---------------------------------------------------------------------------
// Ranges of a single-part song

bool TNvx4SimpleBuffer::Melody_MakeBuffer_ForSinglePartSong_MeasureRange(int32_t ASongIndex,
                                                                         const TQkRange& MeasureRange, float& AtTime,
                                                                         const TrecNvx5MakeBufferOptions& AOptions,
                                                                         bool& bNoteIsAccomp,
                                                                         int32_t NoteOfJianManStart)
{
    INvx4MelodyDriver* driver = GlobalMelodyDriver();
    const TQkRange range = GetBasicIndexRangeFromMeasureRange(MeasureRange);
    // An unusable range returns false before AtTime is touched, so the next range of a single-part
    // song starts where this one would have.
    if (!driver || !Basic_CheckIndex(range))
        return false;
    _Melody_MakeBuffer_AddMadeRange(range);
    driver->SetNoteVelocity(AOptions.VelocityForMelody);
    const int32_t last = range.GetEndIndex();
    // The loop runs over symbols and passes over those that are not notes. After a tie it jumps to
    // the tie's last note: for notes 10 and 12 tied together, a becomes 12 and the walk goes on at
    // 13, so note 12 is not struck again.
    for (int32_t a = range.StartIndex; a <= last; ++a) {
        if (!Basic_IsNote(a))
            continue;
        _Melody_MakeBuffer_BeforeNote(ASongIndex, a, AtTime, last, AOptions, bNoteIsAccomp, NoteOfJianManStart);
        int32_t tieEnd = a;
        float end = AtTime;
        // A note that cannot be made ends this range early. AtTime then stays at the end of the
        // last note that was made, and the range still counts as done.
        if (!_Melody_MakeBuffer_ForNote_Tie_ForSinglePart(0, a, Measure_IsPickupMeasure(GetMeasureIndexFromBasicIndex(a)),
                                                          AtTime, last, tieEnd, end, AOptions))
            break;
        AtTime = end;
        a = tieEnd;
    }
    return true;
}

// Makes one note, or the whole tie that starts at it, and reports through ANoteForTieEnd and
// AtTime_End where the caller goes on. A note that starts no tie is its own tie end.
bool TNvx4SimpleBuffer::_Melody_MakeBuffer_ForNote_Tie_ForSinglePart(int32_t APartIndex, int32_t ANote,
                                                                     bool bIsPickup, float AtTime,
                                                                     int32_t AMaxNoteForTieEnd, int32_t& ANoteForTieEnd,
                                                                     float& AtTime_End,
                                                                     const TrecNvx5MakeBufferOptions& AOptions)
{
    if (!Basic_IsNote(ANote) || ANote > AMaxNoteForTieEnd)
        return false;
    int32_t tieEnd = -1;
    if (!FindTieArc_StandardArcOnly_Forward(ANote, AMaxNoteForTieEnd, tieEnd)) {
        ANoteForTieEnd = ANote;
        return _Melody_MakeBuffer_ForNote(APartIndex, ANote, false, bIsPickup, AtTime, AtTime_End, -1, AOptions);
    }
    // Keeps the tie within the range being played, so that its length does not reach into measures
    // that come later or not at all in the play order.
    tieEnd = std::min(tieEnd, AMaxNoteForTieEnd);
    // The tie's full length both sounds and moves the time on: a note of 1 tied to one of 2 at
    // time 4 sounds for 3, and the next note starts at 7.
    const float total = GetTotalDuration(TQkRange::Create2(ANote, tieEnd));
    _Melody_MakeBuffer_ForTiedNotes(APartIndex, TQkRange::Create2(ANote, tieEnd), AtTime, total, AOptions);
    ANoteForTieEnd = tieEnd;
    AtTime_End = AtTime + total;
    return true;
}

// Hands each note of a tie to the renderer at its own written time. For notes of 1 and 2 at time 4
// with a sounding length of 3, the first goes out at 4 with length 3 and the second at 5 with -1.
// ANotes must begin with a note, since only the symbol at its start index carries the length.
void TNvx4SimpleBuffer::_Melody_MakeBuffer_ForTiedNotes(int32_t APartIndex, const TQkRange& ANotes, float AtTime,
                                                        float ASoundingLength, const TrecNvx5MakeBufferOptions& AOptions)
{
    // The first note sounds for them all; the others only move the display.
    float t = AtTime;
    // Only receives the end time that the renderer gives back. The loop steps by the written
    // durations instead, because the first note's end would already cover the whole tie.
    float end = 0;
    for (int32_t i = ANotes.StartIndex; i <= ANotes.GetEndIndex(); ++i) {
        if (!Basic_IsNote(i))
            continue;
        const bool bFirst = i == ANotes.StartIndex;
        _Melody_MakeBuffer_ForNote(APartIndex, i, !bFirst, Measure_IsPickupMeasure(GetMeasureIndexFromBasicIndex(i)), t,
                                   end, bFirst ? ASoundingLength : -1, AOptions);
        t += Basic_GetDV(i);
    }
}

// ---------------------------------------------------------------------------
// Ranges of a song of systems

bool TNvx4SimpleBuffer::Melody_MakeBuffer_ForMultiPartSong_MeasureRange(int32_t ASongIndex,
                                                                        const TQkRange& SystemMeasureRange,
                                                                        float& AtTime,
                                                                        const TrecNvx5MakeBufferOptions& AOptions,
                                                                        bool& bNoteIsAccomp,
                                                                        int32_t NoteOfJianManStart)
{
    // Returning false here stops the whole song, as the caller breaks off at the first failed
    // range.
    if (SystemMeasureRange.IsInvalidOrEmpty())
        return false;
    // Runs of system measures whose lines have one part, or several.
    const auto isMulti = [&](int32_t sm) { return System_GetPartsCount_FromSystemMeasureIndex(sm) >= 2; };
    const int32_t last = SystemMeasureRange.GetEndIndex();
    // Splits the range into runs. With 1, 1, 2, 3, 2 and 1 parts in system measures 0 to 5, the
    // runs are 0 to 1, 2 to 4 and 5: two and three parts count as the same kind.
    for (int32_t start = SystemMeasureRange.StartIndex; start <= last;) {
        int32_t end = start;
        while (end < last && isMulti(end + 1) == isMulti(start))
            ++end;
        const TQkRange run = TQkRange::Create2(start, end);
        // The ritardando note is looked for only in the run that ends the range.
        const int32_t rit = end == last ? NoteOfJianManStart : -1;
        if (!isMulti(start)) {
            const TQkRange measures = System_GetMeasureRangeFromSystemMeasureRange_ForSinglePart(run);
            // Set to the opposite of the run's first note, so that channel 0 gets its voice again
            // at that note, whatever the run before left there.
            bNoteIsAccomp = !Basic_IsAccompForPlay(Measure_GetFirstNote(measures.StartIndex));
            if (!Melody_MakeBuffer_ForSinglePartSong_MeasureRange(ASongIndex, measures, AtTime, AOptions, bNoteIsAccomp,
                                                                  rit))
                return false;
        } else {
            const TQkRange lines = System_GetSystemLineRangeFromSystemMeasureRange(run);
            // One slot for each part, holding the notes of a tie that go on in the next line. The
            // slots live as long as this run and pass from line to line; the next run starts
            // without them.
            std::vector<TQkRange> tieSlots(System_GetMaxPartsCount_FromSystemLineRange(lines), TQkRange::Invalid());
            for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line) {
                const TQkRange part =
                    TQkRange::Intersect(run, System_GetSystemMeasureRangeFromSystemLineIndex(line));
                if (!Melody_MakeBuffer_ForMultiPartSong_MeasureRange_WithinSameLine(
                        ASongIndex, part, end, AtTime, AOptions, bNoteIsAccomp, rit, tieSlots))
                    return false;
            }
        }
        start = end + 1;
    }
    return true;
}

// Plays the parts of one line one after another, each from the same entry time, so that they sound
// together. The range must lie in the song and within a single line, because the number of parts
// is read once, from that line.
bool TNvx4SimpleBuffer::Melody_MakeBuffer_ForMultiPartSong_MeasureRange_WithinSameLine(
    int32_t ASongIndex, const TQkRange& SystemMeasureRange, int32_t MaxSystemMeasureForTieArc, float& AtTime,
    const TrecNvx5MakeBufferOptions& AOptions, bool& bNoteIsAccomp, int32_t NoteOfJianManStart,
    std::vector<TQkRange>& CrossLineTieArcItems)
{
    INvx4MelodyDriver* driver = GlobalMelodyDriver();
    const int32_t systemLine = System_GetSystemLineIndexFromSystemMeasureIndex(SystemMeasureRange.StartIndex);
    if (!driver || SystemMeasureRange.IsInvalidOrEmpty() ||
        !SectionInfo_Get_SystemMeasureIndexRange(ASongIndex).Include(SystemMeasureRange) ||
        System_GetSystemLineIndexFromSystemMeasureIndex(SystemMeasureRange.GetEndIndex()) != systemLine)
        return false;
    const int32_t parts = std::min(INvx4MelodyDriver::PlayedPartCount, System_GetPartsCount_FromSystemLineIndex(systemLine));
    const bool bAtLineStart = SystemMeasure_IsAtLineStart(SystemMeasureRange.StartIndex);
    const bool bAtLineEnd = SystemMeasure_IsAtLineEnd(SystemMeasureRange.GetEndIndex());
    if (CrossLineTieArcItems.size() < static_cast<size_t>(parts))
        CrossLineTieArcItems.resize(parts, TQkRange::Invalid());
    const float entry = AtTime;
    float latestEnd = entry;
    // Stays -1 when the last part has nothing to play here, which is how the choice at the end
    // tells the two cases apart.
    float lastPartEnd = -1;
    for (int32_t p = 0; p < parts; ++p) {
        float t = entry;
        const TQkRange measures =
            System_GetMeasureIndexRangeFromSystemMeasureIndexRangeAndPartIndex(SystemMeasureRange, p);
        const TQkRange range = MeasureRange_GetBasicIndexRange(measures);
        if (!Basic_CheckIndex(range))
            continue;
        _Melody_MakeBuffer_AddMadeRange(range);
        driver->SetNoteVelocity(AOptions.VelocityForMelody);
        int32_t from = range.StartIndex;
        TQkRange& slot = CrossLineTieArcItems[p];
        // The slot is used only if it begins exactly where this part's range begins, at the start
        // of a line. Otherwise these notes do not continue the tie and are played as usual.
        if (!slot.IsInvalidOrEmpty() && slot.StartIndex == range.StartIndex && bAtLineStart) {
            // The rest of a tie from the line before: heard already.
            for (int32_t i = slot.StartIndex; i <= slot.GetEndIndex(); ++i)
                if (Basic_IsNote(i)) {
                    // Passed on as a later note of a tie, without a sounding length: the line
                    // before already gave the first note the length of both lines. The time still
                    // moves by the written duration, which keeps this part level with the others.
                    float end = 0;
                    _Melody_MakeBuffer_ForNote(p, i, true, false, t, end, -1, AOptions);
                    t += Basic_GetDV(i);
                }
            from = slot.GetEndIndex() + 1;
        }
        // Emptied once it is used or found not to fit, and before the notes are walked, so that
        // what it holds afterwards can only come from a tie of this line.
        slot = TQkRange::Invalid();
        const int32_t limitMeasure = System_GetMeasureIndexFromSystemMeasureIndexAndPartIndex(MaxSystemMeasureForTieArc, p);
        // A tie may run to the end of this part's measure at the limit. Where the part has no
        // measure there, the index is negative and the tie must end within this range.
        const int32_t tieLimit = limitMeasure >= 0 ? Measure_GetLastBasicIndex(limitMeasure) : range.GetEndIndex();
        for (int32_t d = from; d <= range.GetEndIndex(); ++d) {
            if (!Basic_IsNote(d))
                continue;
            // Part 0 alone places the meter, key and tempo events, the voice changes and the
            // ritardando. Doing it in each part would add them several times over. The ritardando
            // lasts at most to the end of part 0's notes in this line.
            if (p == 0)
                _Melody_MakeBuffer_BeforeNote(ASongIndex, d, t, range.GetEndIndex(), AOptions, bNoteIsAccomp,
                                              NoteOfJianManStart);
            int32_t tieEnd = d;
            float end = t;
            TQkRange next = TQkRange::Invalid();
            if (!_Melody_MakeBuffer_ForNote_Tie_ForMultiPart(p, d, Measure_IsPickupMeasure(GetMeasureIndexFromBasicIndex(d)),
                                                             t, tieLimit, tieEnd, end, AOptions, next))
                break;
            t = end;
            d = tieEnd;
            // The rest of the tie is kept only if the range reaches the end of the line; otherwise
            // the next line played would not follow directly on this note.
            if (!next.IsInvalidOrEmpty() && bAtLineEnd)
                slot = next;
        }
        latestEnd = std::max(latestEnd, t);
        if (p == parts - 1)
            lastPartEnd = t;
    }
    // The next range starts when the last part played ends; when that part
    // has nothing here, when the latest part does.
    AtTime = lastPartEnd >= 0 ? lastPartEnd : latestEnd;
    return true;
}

bool TNvx4SimpleBuffer::_Melody_MakeBuffer_ForNote_Tie_ForMultiPart(int32_t APartIndex, int32_t ANote, bool bIsPickup,
                                                                    float AtTime, int32_t AMaxNoteForTieEnd,
                                                                    int32_t& ANoteForTieEnd, float& AtTime_End,
                                                                    const TrecNvx5MakeBufferOptions& AOptions,
                                                                    TQkRange& TieNotes_ContinueToNextSystemLine)
{
    // Cleared first, so that a note without a tie, or a refused one, leaves no continuation for
    // the caller to store.
    TieNotes_ContinueToNextSystemLine = TQkRange::Invalid();
    if (!Basic_IsNote(ANote) || ANote > AMaxNoteForTieEnd)
        return false;
    TrecNvx5TieArcInfoForMultiParts tie;
    if (!FindTieArc_WithAttachArc_Forward(ANote, AMaxNoteForTieEnd, tie) || tie.IsInvalid()) {
        ANoteForTieEnd = ANote;
        return _Melody_MakeBuffer_ForNote(APartIndex, ANote, false, bIsPickup, AtTime, AtTime_End, -1, AOptions);
    }
    // Sounds across the line end; this line's share moves the time on.
    _Melody_MakeBuffer_ForTiedNotes(APartIndex, tie.BasicIndexRange1, AtTime,
                                    TieArcInfoForMultiParts_GetTotalDuration(tie), AOptions);
    // Index and time advance by this line's share only. A tie of 2 here and 1 in the next line
    // sounds for 3 but moves the time by 2; the remaining 1 is counted when the next line walks
    // the notes returned as its continuation.
    ANoteForTieEnd = tie.BasicIndexRange1.GetEndIndex();
    AtTime_End = AtTime + TieArcInfoForMultiParts_GetDuration1(tie);
    TieNotes_ContinueToNextSystemLine = tie.BasicIndexRange2;
    return true;
}

// ---------------------------------------------------------------------------
// Play switches

int32_t TNvx4SimpleBuffer::Melody_Check_BeforePlayMakeBuffer() const
{
    // Answers 0 when play may start and otherwise the first reason against it: 1 for no song or an
    // empty one, 2 for a velocity or volume that is too low, 3 for a solo part chosen in a song
    // with a part count range. It reads the application's options, not those of a particular make.
    const int32_t song = GetSongOfCaret();
    if (song < 0 || Song_IsEmpty(song))
        return 1;
    const TrecNvx5MakeBufferOptions& options = GetApplicationOptions().MakeBufferOptions;
    // The limit itself is too low: a melody velocity of 30 gives 2, while 31 passes this test.
    if (options.VelocityForMelody <= 30 || options.VelocityTooLow() || options.InitVolume.VolumeTooLow())
        return 2;
    if (options.PartIndexOfSolo >= 0 && Song_GetPartCountRange(song).IsNonEmpty())
        return 3;
    return 0;
}

bool TNvx4SimpleBuffer::Melody_IsPlaying() const
{
    const INvx4MelodyDriver* driver = GlobalMelodyDriver();
    return driver && driver->GetPlayOn();
}

void TNvx4SimpleBuffer::Melody_MuteAll()
{
    if (INvx4MelodyDriver* driver = GlobalMelodyDriver())
        driver->MuteAllChannels();
}

void TNvx4SimpleBuffer::Melody_UpdateBuffer()
{
    if (INvx4MelodyDriver* driver = GlobalMelodyDriver())
        driver->UpdateBuffer();
}

// Switches the player on or off and returns true only if the state really changed. Starting while
// already playing, stopping while stopped and starting with an empty buffer all return false.
bool TNvx4SimpleBuffer::Melody_SetPlayOn(bool Value, float SpeedRatio)
{
    // Forgotten before the checks, so the playing note is reset even by a call that is then
    // refused.
    FPlay.BasicBufferIndexOfPlayingNote = -1;
    INvx4MelodyDriver* driver = GlobalMelodyDriver();
    if (!driver || driver->GetPlayOn() == Value)
        return false;
    if (Value) {
        if (driver->GetBufferIsEmpty())
            return false;
        // The preparation and the speed come before the switch, so that the first sound already
        // has the right speed.
        driver->ProcessBeforePlayOn();
        driver->SetSpeedRatio(std::clamp(SpeedRatio, MinSpeedRatio, MaxSpeedRatio));
        driver->SetPlayOn(true);
    } else {
        // The reverse order of starting: the player is stopped first and cleaned up after. Setting
        // the start back to 0 ms makes a later start begin at the front, unless another position
        // is set in between.
        driver->SetPlayOn(false);
        driver->ProcessAfterPlayOff();
        driver->SetStartFrom_ms(0);
    }
    return true;
}
