// What one note of the score becomes in the play buffer: the melody-driver
// calls it makes, when and for how long, with its grace notes, articulations,
// ornaments and legato; and what the first note of a measure adds on top
// (tempo changes and curves, the percussion pattern, attached branches).
// The song maker (PlayBuffer.cpp) decides the order and the running time.
//
// Ornament lengths are given in seconds and turned into quarters at the
// tempo in force at the note.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Buffer.MelodyDriver.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "Nvx4.Symbol.AttachOften.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <cmath>

namespace {

// A note of 2 quarters gives up 0.25 of a quarter and sounds for 1.75.
constexpr float ShortenFraction = 0.125f;
// At 120 quarters a minute this is 0.01 of a quarter, the amount by which a slurred note runs into
// the next.
constexpr float SlurOverlapSeconds = 0.005f;
constexpr float OrnamentNoteSeconds = 0.08f;
constexpr float TremoloNoteSeconds = 0.1f;
// Grace steps are fractions of a quarter, not seconds, so unlike the ornament notes they do not
// depend on the tempo.
constexpr float GraceStep = 0.25f;
constexpr float GraceStepDense = 0.125f;
// Accented and staccato notes up to this length sound half as long.
constexpr float ShortArticulationMax = 1.5f;
constexpr int32_t AccentVelocityRaise = 30;
constexpr float TempoCurveInterval = 0.5f;

// The tempo counts quarters per minute: 0.08 seconds at 120 gives 0.16 of a quarter.
float SecondsToQuarters(float ASeconds, float ATempo) { return ASeconds * ATempo / 60.0f; }

// Half to even, as every count of ornament notes is rounded.
int32_t RoundCount(float AValue) { return static_cast<int32_t>(std::nearbyint(AValue)); }

// The span is a view, not a copy, so the array must outlive the driver call it is passed to.
std::span<const uint8_t> NotesOf(const TNvx4MidiNoteArray& ANotes) { return {ANotes.data(), ANotes.size()}; }

// The upper neighbour of a trill or mordent: a semitone above 3 and 7.
int32_t UpperNeighbour(int32_t ANote, TNvx4Digit ADigit)
{
    // The digit alone decides the step, and an accidental does not alter it. The cap keeps the
    // result a valid MIDI note, so 127 is its own neighbour.
    return std::min(127, ANote + (ADigit == Digit3 || ADigit == Digit7 ? 1 : 2));
}

// The length of an accented or staccato note.
float ShortArticulationLength(float d) { return d > ShortArticulationMax ? d : d * 0.5f; }

} // namespace

// ---------------------------------------------------------------------------
// Attached branches

void TNvxAttachBranchPlayInfoItem::CheckPassIndexAndGetChannel(int32_t APassIndex, int32_t Channel_AttachtTo,
                                                               bool& bPassIndexSuccess, int32_t& Channel) const
{
    // -1 stands for silence. The modes that find no channel leave it in place, so callers need to
    // test for a single value.
    Channel = -1;
    switch (PlayMode) {
    case abpmAuto: Channel = bIsAuto ? AccompChannel : -1; break;
    case abpmNoPlay: break;
    case abpmPlayAsAccomp: Channel = AccompChannel; break;
    case abpmPlayAsPart: Channel = Channel_AttachtTo; break;
    // A branch that replaces the melody works only when the part it is attached to plays on
    // channel 0; attached elsewhere it stays silent.
    case abpmPlayAsMelodyDiff: Channel = Channel_AttachtTo == 0 ? 0 : -1; break;
    // The remaining modes run on from abpmPlayAsCh1, which is channel 0; the mode two places after
    // it gives channel 2.
    default: Channel = PlayMode - abpmPlayAsCh1; break;
    }
    // The subtraction above, or a part without a channel, can give a number outside the MIDI
    // channels, which is folded back into -1.
    if (Channel < 0 || Channel >= MidiChannelCount)
        Channel = -1;
    // Channel can be valid while this is false, when the branch is not meant for the current pass.
    // A caller must therefore test both results.
    bPassIndexSuccess = Channel >= 0 && recPassIndex.Include(APassIndex);
}

// On false the output arguments are left as they were, so they may be read only after true.
bool TNvx4SimpleBuffer::AttachBranch_GetPlayParams(int32_t AAttachBranch, TNvxAttachBranchPlayMode& PlayMode,
                                                   TrecPassIndex& recPassIndex, int32_t& InitBeatPos_8thCount,
                                                   float& TotalDuration) const
{
    const TrecNvx4AttachBranchData* data = AttachBranch_GetDataPtr(AAttachBranch);
    if (!data)
        return false;
    PlayMode = data->PlayMode;
    recPassIndex = data->recPassIndex;
    InitBeatPos_8thCount = data->InitBeatPos_8thCount;
    // Rests count towards the total: items of 1, 0.5 and 0.5 give 2 even if one is a rest. The sum
    // later sets how long a replaced melody stays silent.
    TotalDuration = 0;
    for (const TrecNvx5AttachBranchPlayInfoItem& item : data->GetPlayInfo())
        TotalDuration += item.Duration;
    return true;
}

// The branch's pitches are shifted by the key in force at the first note of the measure it is
// attached to. With a key of 5, note 60 becomes 65. Drum items are left alone because their
// numbers choose instruments, not pitches.
TNvx5AttachBranchPlayInfoItems TNvx4SimpleBuffer::AttachBranch_GetPlayInfo(int32_t AAttachBranch) const
{
    const TrecNvx4AttachBranchData* data = AttachBranch_GetDataPtr(AAttachBranch);
    const int32_t measure = AttachBranch_GetMeasureOfAttachTo(AAttachBranch);
    if (!data || SectionInfo_IndexOf_FromBasicIndex(Attach_GetBasicIndex(AAttachBranch)) < 0)
        return {};
    const int32_t firstNote = Measure_GetFirstNote(measure);
    // A measure without a note gives no key to read, so the pitches then stay as stored.
    const int32_t key = firstNote >= 0 ? Basic_GetKey(firstNote) : 0;
    TNvx5AttachBranchPlayInfoItems items = data->GetPlayInfo();
    for (TrecNvx5AttachBranchPlayInfoItem& item : items)
        if (!item.bRest && !item.bDrum)
            for (uint8_t& note : item.MidiNotes)
                note = static_cast<uint8_t>(std::clamp(note + key, 0, 127));
    return items;
}

int32_t TNvx4SimpleBuffer::AttachBranch_GetMidiChannelOfAttachedPart(int32_t AAttachBranch) const
{
    return INvx4MelodyDriver::GetMidiChannelFromPartIndex(AttachBranch_GetAttachedPartIndex(AAttachBranch));
}

std::vector<TNvxAttachBranchPlayInfoItem>
TNvx4SimpleBuffer::GetAttachBranchPlayInfoItems_AttachToMeasure(int32_t AMeasure) const
{
    std::vector<TNvxAttachBranchPlayInfoItem> items;
    // Among the branches in automatic mode, only the one picked here gets bIsAuto and with it the
    // accompaniment channel; the others resolve to silence.
    const int32_t autoBranch = GetAttachBranch_AttachToMeasure_ForPlay(AMeasure);
    for (int32_t branch : GetAttachBranches_AttachToMeasure(AMeasure, true)) {
        TNvxAttachBranchPlayInfoItem item;
        if (!AttachBranch_GetPlayParams(branch, item.PlayMode, item.recPassIndex, item.InitBeatPos_8thCount,
                                        item.TotalDuration))
            continue;
        item.AttachIndex = branch;
        item.bIsAuto = branch == autoBranch;
        item.PartIndex = AttachBranch_GetAttachedPartIndex(branch);
        items.push_back(item);
    }
    return items;
}

// ---------------------------------------------------------------------------
// Questions about one note

int32_t TNvx4SimpleBuffer::GetPassIndex_MadeBuffer(int32_t ANote) const
{
    // The count already includes the pass being made, hence the minus one: a symbol made once is
    // in pass 0. A symbol not made yet, or an index outside the table, gives -1. The range must be
    // recorded before its notes ask for their pass.
    const std::vector<uint16_t>& counts = FPlay.MadeCount;
    return ANote >= 0 && static_cast<size_t>(ANote) < counts.size() ? counts[ANote] - 1 : -1;
}

// Records that a stretch of symbols is being played once more. The end index is inclusive, and the
// range must lie within the model because the loop does not check it.
void TNvx4SimpleBuffer::_Melody_MakeBuffer_AddMadeRange(const TQkRange& ARange)
{
    FPlay.BasicIndexRangeArray_MadeBuffer.push_back(ARange);
    // Growing the table keeps the counts already there and starts new symbols at zero.
    FPlay.MadeCount.resize(Basic_GetCount(), 0);
    for (int32_t i = ARange.StartIndex; i <= ARange.GetEndIndex(); ++i)
        if (FPlay.MadeCount[i] < UINT16_MAX)
            ++FPlay.MadeCount[i];
}

bool TNvx4SimpleBuffer::Basic_IsWithZhenYin(int32_t ABasicIndex) const
{
    if (!Basic_IsNote(ABasicIndex))
        return false;
    for (const TNvx4Symbol* symbol : Attach_GetAttachmentsArray(ABasicIndex, sbstAttachOften)) {
        const auto* often = Symbol_As<TNvx4SymbolAttachOften>(symbol);
        if (often && often->SymbolRec.ItemType == agitoZhenYin)
            return true;
    }
    return false;
}

// Used by the grace notes to drop the overlap before the main note. Otherwise the last grace would
// still hold the pitch that the main note strikes again.
bool TNvx4SimpleBuffer::_Basic_LastGraceNoteIsSameWithMainNote_ForSlur(int32_t ANote) const
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ANote));
    return note && !note->GetGracePitches().empty() &&
           note->GetGracePitches().back().CompareTo(note->GetMainNotePitch()) == 0;
}

// Decides whether a note is lengthened into the next one. It needs an arc that carries on, a
// following note, and a different pitch at the start of that note, since an overlap on the same
// pitch would run into its new stroke.
bool TNvx4SimpleBuffer::_CanSlur(int32_t ANote)
{
    // Which symbols a slur carries on to the next note, once per model: one
    // pass over the arcs instead of a search of them for every note. An arc
    // over [s, e] carries s .. e - 1 on; arcs end at notes, so the next
    // note of any of them lies under the arc.
    if (FPlay.SlurIntoNext.size() != static_cast<size_t>(Basic_GetCount())) {
        // The table is rebuilt only when its size differs from the symbol count. A change of arcs
        // that keeps the count takes effect only after the table has been cleared.
        FPlay.SlurIntoNext.assign(Basic_GetCount(), 0);
        for (const TrecNvx4ArcInfoItem& arc : FLayout.ArcInfoArray)
            if (!arc.bTie && Basic_CheckIndex(arc.BasicIndexRange))
                std::fill(FPlay.SlurIntoNext.begin() + arc.BasicIndexRange.StartIndex,
                          FPlay.SlurIntoNext.begin() + arc.BasicIndexRange.GetEndIndex(), uint8_t(1));
    }
    const int32_t next = Basic_FindNextNote(ANote + 1);
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ANote));
    const auto* nextNote = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(next));
    if (!note || !nextNote || !FPlay.SlurIntoNext[ANote])
        return false;
    const TrecNvx4Pitch& pitch = note->GetMainNotePitch();
    const TNvx4PitchArray& graces = nextNote->GetGracePitches();
    // What matters is the first pitch heard in the next note, and its grace notes sound before the
    // main one.
    const TrecNvx4Pitch& nextPitch = graces.empty() ? nextNote->GetMainNotePitch() : graces.front();
    if (pitch.CompareTo(nextPitch) == 0)
        return false;
    // A sharp or flat carries on to the same digit later in the measure.
    const bool bAccidentalCarries = pitch.Digit == nextNote->GetMainNotePitch().Digit && pitch.IsSharpOrFlat() &&
                                    !nextNote->GetMainNotePitch().WithAccidental() && graces.empty() &&
                                    GetMeasureIndexFromBasicIndex(ANote) == GetMeasureIndexFromBasicIndex(next);
    // A sharp 4 followed by an unmarked 4 in the same measure compares as two pitches but sounds
    // as one, so no slur is made. A grace note in between lifts this rule.
    return !bAccidentalCarries;
}

// ---------------------------------------------------------------------------
// The first note of a measure

bool TNvx4SimpleBuffer::_Melody_MakeBuffer_ForFirstNoteOfMeasure(int32_t APartIndex, int32_t ANote, bool bIsPickup,
                                                                 float AtTime,
                                                                 const TrecNvx5MakeBufferOptions& AOptions)
{
    INvx4MelodyDriver* driver = GlobalMelodyDriver();
    if (!driver || !IsFirstNoteWithinMeasure(ANote))
        return false;
    const int32_t measure = GetMeasureIndexFromBasicIndex(ANote);
    const int32_t pass = GetPassIndex_MadeBuffer(ANote);
    const TrecNvx4Meter meter = Measure_GetFinalMeter(measure);
    // A pickup measure is laid out as the full measure it completes.
    const float length = bIsPickup ? meter.GetFullDV() : Measure_GetDVSum(measure);
    // A pickup measure is laid from time 0 at its full length, whatever time its first note has.
    // Other measures begin with their first note.
    const float measureTime = bIsPickup ? 0.0f : AtTime;
    const int32_t last = Measure_GetLastBasicIndex(measure);

    float t = measureTime;
    // Without complex play the flag starts as done, so curves are skipped while plain tempo
    // changes still go to the driver.
    bool bTempoCurveDone = !AOptions.bWithComplexPlay;
    // The time must move by the length of the symbol just handled, so the addition stands before
    // the increment of the index.
    for (int32_t i = ANote; i <= last; t += Basic_GetDV(i), ++i) {
        float tempo = 0;
        if (Basic_WithTempoChange(i, tempo))
            driver->AddTempo(t, tempo);
        TrecComplexTempo curve;
        if (!bTempoCurveDone && Basic_WithComplexPlayChange_Tempo(i, pass, curve)) {
            // Only the first curve of a measure is played.
            bTempoCurveDone = true;
            std::vector<float> times, tempos;
            curve.GetTempoArray(TempoCurveInterval, times, tempos);
            // The two arrays are read in pairs, so a curve whose arrays differ in length adds
            // nothing. Its points are offsets from the symbol that carries it and follow a plain
            // tempo change on that symbol.
            if (!times.empty() && times.size() == tempos.size())
                for (size_t k = 0; k < times.size(); ++k)
                    driver->AddTempo(t + times[k], tempos[k]);
        }
    }

    TrecMidiDataBufferItems items;
    // The driver's initial rhythm takes precedence over the metronome. The metronome is reached
    // only when complex play is off, the initial rhythm is not valid, or its type is neither of
    // the two tested here.
    const TrecComplexRhythm& init = driver->GetComplexRhythm_Init();
    if (AOptions.bWithComplexPlay && init.bValid && init.aType == crtInit_NoRhythm) {
        // No percussion at all.
    } else if (AOptions.bWithComplexPlay && init.bValid && init.aType == crtInit_DefaultRhythm) {
        TrecComplexRhythm rhythm;
        if (Basic_WithComplexPlayChange_Rhythm_NewDefaultAndFillIn(ANote, pass, rhythm)) {
            items = rhythm.GetMidiBufferItems(meter, length, AOptions.VelocityForMetronome);
            // A new default is kept in the driver and goes on in later measures, whereas a fill-in
            // replaces the pattern for this measure alone.
            if (rhythm.aType == crtNewDefaultRhythm)
                driver->SetComplexRhythm_CurrDefault(rhythm);
        } else {
            items = driver->GetComplexRhythm_CurrDefault().GetMidiBufferItems(meter, length,
                                                                              AOptions.VelocityForMetronome);
            // A crash is put on top of the running default, and is looked for only when the
            // measure has no new default or fill-in of its own.
            TrecComplexRhythm crash;
            if (Basic_WithComplexPlayChange_Rhythm_InsertCrash(ANote, pass, crash))
                items.InsertCrash();
        }
    } else if (AOptions.Metronome.bEnable) {
        items = AOptions.Metronome.GetMidiBufferItems(meter, length, AOptions.VelocityForMetronome);
    }
    (void)APartIndex;
    driver->AddMidiBufferItems(measureTime, DrumChannel, items, -2);
    return true;
}

// ---------------------------------------------------------------------------
// One note

namespace {

// The voice, volume and other channel marks of a play mark.
void ApplyVoiceVolumeMark(INvx4MelodyDriver& ADriver, TNvx4SimpleBuffer& AModel, const TrecComplexVoiceVolumeTranspose& AMark,
                          bool bAccomp, float AtTime)
{
    // The voice is sent in up to three portions: melody, accompaniment, and whatever programs are
    // left in this copy.
    TrecNvx5Voice others = AMark.Voice;
    if (AMark.Voice.IsValid()) {
        const int32_t melody = AMark.Voice.GetMelodyVoice();
        const int32_t accomp = AMark.Voice.GetAccompVoice();
        TrecNvx5Voice one;
        if (melody >= 0) {
            // The model remembers the melody voice in either case. The driver gets it only when
            // the note is not accompaniment, because part 0 then has to sound with the
            // accompaniment voice.
            AModel.SetMelodyVoiceWhenMakeBuffer(melody);
            if (!bAccomp) {
                one.SetPartVoice(0, melody);
                ADriver.AddVoice(AtTime, one);
            }
        }
        if (accomp >= 0) {
            AModel.SetAccompVoiceWhenMakeBuffer(accomp);
            if (bAccomp) {
                one = TrecNvx5Voice();
                one.SetPartVoice(0, accomp);
                ADriver.AddVoice(AtTime, one);
            }
            // Starts again from a blank voice, as the old one may still hold the program for part
            // 0, which would be sent a second time.
            one = TrecNvx5Voice();
            one.SetPartVoice(AccompChannel, accomp);
            ADriver.AddVoice(AtTime, one);
        }
        // Both slots were settled above. Left in the copy, they could undo the choice made for
        // part 0.
        others.Programs[0] = -1;
        others.Programs[AccompChannel] = -1;
        if (others.IsValid())
            ADriver.AddVoice(AtTime, others);
    }
    if (AMark.Volume.IsValid())
        ADriver.AddVolume(AtTime, AMark.Volume);
    if (AMark.Transpose.IsValid())
        ADriver.AddExtraTranspose(AtTime, AMark.Transpose);
    if (AMark.Effect.IsValid())
        ADriver.AddEffect(AtTime, AMark.Effect);
    if (AMark.Expression.IsValid())
        ADriver.AddExpression(AtTime, AMark.Expression);
    if (AMark.Controller.IsValid())
        ADriver.AddController(AtTime, AMark.Controller);
}

} // namespace

// AtTime_End is set whenever the result is true, even if the note stays silent, so the caller can
// move on in time. On false it is left untouched.
bool TNvx4SimpleBuffer::_Melody_MakeBuffer_ForNote(int32_t APartIndex, int32_t ANote, bool bAsTie, bool bIsPickup,
                                                   float AtTime, float& AtTime_End, float ADuration_Force,
                                                   const TrecNvx5MakeBufferOptions& AOptions)
{
    INvx4MelodyDriver* driver = GlobalMelodyDriver();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ANote));
    if (!driver || !note)
        return false;
    const float dv = Basic_GetDV(ANote);
    // A negative forced length means the note's written value. Zero counts as a real length, which
    // is why later divisions test d first.
    const float d = ADuration_Force < 0 ? dv : ADuration_Force;
    AtTime_End = AtTime + d;

    // Work shared by all parts is tied to part 0, so that parts sounding together do not add
    // tempo, percussion and branches several times.
    if (APartIndex == 0) {
        const int32_t pass = GetPassIndex_MadeBuffer(ANote);
        _Melody_MakeBuffer_ForFirstNoteOfMeasure(APartIndex, ANote, bIsPickup, AtTime, AOptions);
        if (AOptions.bWithComplexPlay)
            for (const TrecComplexPlayInfoItem& item : Basic_GetComplexPlayArray(ANote, true, ComplexPlayType_None))
                if (item.Value.IsValidAndIsVoiceVolumeTranspose() && item.Value.CheckPassIndex(pass))
                    ApplyVoiceVolumeMark(*driver, *this, item.Value.VoiceVolumeTranspose,
                                         Basic_IsAccompForPlay(ANote), AtTime);
        // This must come before the window test below, because a branch starting here may silence
        // this very note.
        if (AOptions.bWithAttachBranch && IsFirstNoteWithinMeasure(ANote))
            _Melody_MakeBuffer_ForAttachBranches(ANote, pass, AtTime, AOptions);
        // While a branch replaces the melody, the melody's notes are silent.
        if (AOptions.bWithAttachBranch && FPlay.MelodyDiffInfoItem.IsValid()) {
            if (FPlay.MelodyDiffInfoItem.IncludeAtTime(AtTime)) {
                // The silent note takes its written length, not a forced one. Its display steps
                // were added when the window was opened.
                AtTime_End = AtTime + dv;
                return true;
            }
            if (FPlay.MelodyDiffInfoItem.BeforeAtTime(AtTime))
                FPlay.MelodyDiffInfoItem.SetToInvalid();
        }
    }

    const float tempo = Song_GetTempoFromBasicIndex(SectionInfo_IndexOf_FromBasicIndex(ANote), ANote);
    // For d of 2 this is 0.25, and the factor below becomes 1 - 0.25 / 2 = 0.875.
    const float s = AOptions.bShortenDuration ? (d > 0 ? d : dv) * ShortenFraction : 0.0f;
    const float o = AOptions.bWithSlur ? SecondsToQuarters(SlurOverlapSeconds, tempo) : 0.0f;

    // In solo play the other parts fall silent, except where a multi-part song has a system that
    // is not multi-part. The test stands after the work of part 0, so tempo and percussion remain
    // when another part is the solo.
    if (AOptions.PartIndexOfSolo >= 0 && APartIndex != AOptions.PartIndexOfSolo &&
        (!SectionInfo_SongIsMultiPart(SectionInfo_IndexOf_FromBasicIndex(ANote)) ||
         System_IsMultiParts_FromBasicIndex(ANote)))
        return true;

    const TNvx4MidiNoteArray& notes = note->BasicInfo().MidiNotes;
    // The length factor of a plain note: shortened, or legato (which wins).
    const auto factor = [&]() {
        // A length of zero leaves nothing to scale and would divide by zero below.
        if (!(d > 0))
            return 1.0f;
        float f = AOptions.bShortenDuration ? 1.0f - s / d : 1.0f;
        // With d of 1 and o of 0.01 the factor is 1.01, so d times the factor is exactly d + o. It
        // replaces the shortening instead of adding to it.
        if (AOptions.bWithSlur && _CanSlur(ANote))
            f = o / d + 1.0f;
        return f;
    };
    // The mordent, trill and tremolo use notes[0] alone, so chords and notes without a pitch are
    // kept away from them and play plainly.
    const bool bSingle = !note->IsChord() && !notes.empty();
    // The order of the cases settles which mark wins: a note with both grace notes and an accent
    // plays the grace notes without the accent. A tied note is not struck again but still reaches
    // the driver with its index, as a rest.
    if (bAsTie || note->IsRest()) {
        driver->AddRest_PartIndex(APartIndex, AtTime, d, ANote);
    } else if (note->IsDrum()) {
        bool bDrumChannel = false;
        // Held in a local variable so that the view made by NotesOf stays valid during the call.
        const TNvx4MidiNoteArray drums = note->GetMidiNotes(note->BasicInfo().Key, bDrumChannel);
        if (bDrumChannel)
            driver->AddDrum2(AtTime, d, NotesOf(drums), ANote);
        else
            driver->AddNotes_PartIndex(APartIndex, NotesOf(drums), AtTime, d, ANote);
    } else if (!AOptions.bWithZhuangShiYin) {
        // With ornaments off, the note gets its full length; neither the shortening nor the legato
        // factor is applied.
        driver->AddNotes_PartIndex(APartIndex, NotesOf(notes), AtTime, d, ANote);
    } else if (!note->GetGracePitches().empty()) {
        _Melody_MakeBuffer_ForGraceNotes(APartIndex, ANote, AtTime, d, o, factor());
    } else if (Basic_IsWithArticulation(ANote, mfsaZhongYin)) {
        const int32_t channel = INvx4MelodyDriver::GetMidiChannelFromPartIndex(APartIndex);
        // This call goes by channel and not by part because it carries its own velocity. A current
        // velocity of 100 would give 130 and is capped at 127.
        if (channel >= 0)
            driver->AddNotes(AtTime, ShortArticulationLength(d), channel, NotesOf(notes),
                             std::min(127, driver->GetNoteVelocity_ForAddXXX_PartIndex() + AccentVelocityRaise),
                             ANote);
    } else if (Basic_IsWithArticulation(ANote, mfsaDunYin)) {
        driver->AddNotes_PartIndex(APartIndex, NotesOf(notes), AtTime, ShortArticulationLength(d), ANote);
    } else if (bSingle && Basic_IsWithArticulation(ANote, mfsaBoYin)) {
        const float g = SecondsToQuarters(OrnamentNoteSeconds, tempo);
        const int32_t p = notes[0];
        const float f = factor();
        // The mordent needs room for three steps. At tempo 120 a step is 0.16, so a note of 0.5
        // has it and a note of 0.25 plays plainly.
        if (g <= d - 2 * g) {
            driver->AddNote_PartIndex(APartIndex, p, AtTime, g + o, ANote);
            driver->AddNote_PartIndex(APartIndex, UpperNeighbour(p, note->GetDigit()), AtTime + g, g + o, ANote);
            // The two steps are taken off the scaled length, so the ornament ends where the plain
            // note would. With d of 0.5 and a factor of 1, the last stroke lasts 0.18.
            driver->AddNote_PartIndex(APartIndex, p, AtTime + 2 * g, d * f - 2 * g, ANote);
        } else {
            driver->AddNote_PartIndex(APartIndex, p, AtTime, d * f, ANote);
        }
    } else if (bSingle && d >= 1 && Basic_IsWithArticulation(ANote, mfsaChanYin)) {
        const float g = SecondsToQuarters(OrnamentNoteSeconds, tempo);
        const int32_t p = notes[0];
        const int32_t u = UpperNeighbour(p, note->GetDigit());
        // Counts pairs of main and upper note, holding back 0.25 for the close. At tempo 120 and d
        // of 1, 0.75 / 0.32 is about 2.3, which gives 2 pairs. A step of zero gives no pairs
        // instead of a division by zero.
        const int32_t k = g > 0 ? std::max(0, RoundCount((d - 0.25f) / (2 * g))) : 0;
        for (int32_t i = 0; i < k; ++i) {
            // The first stroke alone carries the note's index; the later ones pass -2 in its
            // place.
            driver->AddNote_PartIndex(APartIndex, p, AtTime + 2 * i * g, g + o, i == 0 ? ANote : -2);
            driver->AddNote_PartIndex(APartIndex, u, AtTime + (2 * i + 1) * g, g + o, -2);
        }
        // The trill closes on the main note for what is left, 0.36 in the example above. A
        // remainder shorter than one step is dropped.
        const float r = d - k * 2 * g;
        if (r >= g)
            driver->AddNote_PartIndex(APartIndex, p, AtTime + k * 2 * g, r, -2);
    } else if (bSingle && d >= 0.5f && Basic_IsWithZhenYin(ANote)) {
        const float h = SecondsToQuarters(TremoloNoteSeconds, tempo);
        // At tempo 60 and d of 1, 0.875 / 0.1 is rounded to 9 strokes, which fill 0.9 of the
        // quarter. The strokes have no overlap, since they repeat one pitch.
        const int32_t k = h > 0 ? std::max(0, RoundCount((d - 0.125f) / h)) : 0;
        for (int32_t i = 0; i < k; ++i)
            driver->AddNote_PartIndex(APartIndex, notes[0], AtTime + i * h, h, i == 0 ? ANote : -2);
    } else {
        driver->AddNotes_PartIndex(APartIndex, NotesOf(notes), AtTime, d * factor(), ANote);
    }

    // The display walks along the note's extension dashes.
    for (int32_t k = 1; k <= note->GetRightlineCount(); ++k)
        driver->AddRest_PartIndex(APartIndex, AtTime + k, 1, PlayingNoteIndex_Make(ANote, k));
    return true;
}

// The caller must have made sure that the driver and the note exist, as neither is checked here.
// It also supplies the slur overlap o and the length factor f.
void TNvx4SimpleBuffer::_Melody_MakeBuffer_ForGraceNotes(int32_t APartIndex, int32_t ANote, float AtTime, float d,
                                                         float o, float f)
{
    INvx4MelodyDriver& driver = *GlobalMelodyDriver();
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ANote));
    const TNvx4MidiNoteArray graces = Pitches_ToMidiNotes(note->GetGracePitches(), note->BasicInfo().Key);
    const int32_t n = static_cast<int32_t>(graces.size());
    float g = GraceStep;
    // The share of the note that the graces would take at the normal step. Three graces on a
    // quarter take 0.75, so the step is halved and they take 0.375. Two take exactly 0.5 and keep
    // the normal step.
    const float m = d > 0 ? n * GraceStep / d : 0;
    if (m > 0.5f && m <= 1.0f)
        g = GraceStepDense;
    // The main note must keep at least one step. Three graces on a note of 0.5 do not fit, so they
    // are left out.
    if (d - n * g >= g) {
        const bool bLastIsMain = _Basic_LastGraceNoteIsSameWithMainNote_ForSlur(ANote);
        for (int32_t i = 0; i < n; ++i)
            driver.AddNote_PartIndex_ForGrace(APartIndex, graces[i], AtTime + g * i,
                                              g + (i == n - 1 && bLastIsMain ? 0.0f : o), ANote);
    } else {
        // A zero step cancels both the delay and the cut below, so the main note gets its whole
        // length.
        g = 0;
    }
    const TNvx4MidiNoteArray& notes = note->BasicInfo().MidiNotes;
    // The main note starts late but ends as if it had no graces: two graces on a quarter with a
    // factor of 1 leave it 0.5, starting at 0.5.
    driver.AddNotes_PartIndex(APartIndex, NotesOf(notes), AtTime + n * g, d * f - n * g, ANote);
}

void TNvx4SimpleBuffer::_Melody_MakeBuffer_ForAttachBranches(int32_t ANote, int32_t APassIndex, float AtTime,
                                                             const TrecNvx5MakeBufferOptions& AOptions)
{
    INvx4MelodyDriver& driver = *GlobalMelodyDriver();
    const int32_t measure = GetMeasureIndexFromBasicIndex(ANote);
    for (const TNvxAttachBranchPlayInfoItem& item : GetAttachBranchPlayInfoItems_AttachToMeasure(measure)) {
        bool bPass = false;
        int32_t channel = -1;
        item.CheckPassIndexAndGetChannel(APassIndex, AttachBranch_GetMidiChannelOfAttachedPart(item.AttachIndex),
                                         bPass, channel);
        if (channel < 0 || !bPass)
            continue;
        // The starting beat is counted in eighths, so 3 puts the branch 1.5 quarters after the
        // first note.
        const float start = AtTime + item.InitBeatPos_8thCount * 0.5f;
        // Rests make no call; the gap comes from the start times of the other items. Drum items go
        // to the drum channel whatever channel the branch was given.
        for (const TrecNvx5AttachBranchPlayInfoItem& n : AttachBranch_GetPlayInfo(item.AttachIndex))
            if (!n.bRest)
                driver.AddNotes(start + n.AtTime, n.Duration, n.bDrum ? DrumChannel : channel,
                                NotesOf(n.MidiNotes), AOptions.VelocityForAccomp, -2);
        // Reached only when the branch has a channel and belongs to this pass, so the melody is
        // not silenced by a branch that does not play.
        if (item.PlayModeIsMelodyDiff()) {
            FPlay.MelodyDiffInfoItem.Initialize2(start, item.TotalDuration);
            _Melody_MakeBuffer_ForMelodyDiffRests(ANote, AtTime);
        }
    }
}

void TNvx4SimpleBuffer::_Melody_MakeBuffer_ForMelodyDiffRests(int32_t ANote, float AtTime)
{
    // The replaced melody notes still move the display, quarter by quarter
    // along their dashes.
    INvx4MelodyDriver& driver = *GlobalMelodyDriver();
    // A reference to the window just opened, which the main note code then tests for this note and
    // those that follow.
    const TrecMelodyDiffInfoItem& window = FPlay.MelodyDiffInfoItem;
    const int32_t lineEnd = Line_GetLastBasicIndex(GetLineIndexFromBasicIndex(ANote));
    float t = AtTime;
    // The walk begins at the measure's first note even if the branch enters later. Notes before
    // the window add their time but no rest, and the walk stops at the end of the window or of the
    // line.
    for (int32_t i = ANote; i <= lineEnd && !window.BeforeAtTime(t); ++i) {
        const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(i));
        if (!note)
            continue;
        const int32_t dashes = note->GetRightlineCount();
        if (dashes > 0) {
            // A note with 3 dashes makes 4 steps of one quarter, numbered 0 to 3. The time moves
            // on for steps outside the window too, so that later notes stay in place.
            for (int32_t j = 0; j <= dashes; ++j, t += 1)
                if (window.IncludeAtTime(t))
                    driver.AddRest_PartIndex(0, t, 1, PlayingNoteIndex_Make(i, j));
        } else {
            if (window.IncludeAtTime(t))
                driver.AddRest_PartIndex(0, t, Basic_GetDV(i), i);
            t += Basic_GetDV(i);
        }
    }
}
