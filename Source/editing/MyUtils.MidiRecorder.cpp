#include "MyUtils.MidiRecorder.h"

#include "MyUtils.Math.h"

#include <QStringList>

#include <algorithm>

namespace {

// What follows the pitch text P for a note of n 32nds (index n - 1): each
// "|" starts one more P, so "_|___" is P"_"P"___".
constexpr const char* NoteSuffixes32th[32] = {
    "___",        "__",          "__.",          "_",           "_|___",       "_.",        "_|__|___",
    "",           "|___",        "|__",          "|__|___",     ".",           "|_|___",    "|_|__",
    "|_|__|___",  "-",           "-|___",        "-|__",        "-|__|___",    "-|_",       "-|_|___",
    "-|_|__",     "-|_|__|___",  "--",           "--|___",      "--|__",       "--|__|___", "--|_",
    "--|_|___",   "--|_|__",     "--|_|__|___",  "---",
};

// Degree texts of the twelve pitch classes in C, sharps only.
constexpr const char* DegreeTexts[12] = {"1", "#1", "2", "#2", "3", "4", "#4", "5", "#5", "6", "#6", "7"};

// Octave marks by note / 12; octave 5 holds middle C.
QString OctaveMark(int32_t AOctave)
{
    switch (AOctave) {
    case 2: return QStringLiteral(",,,");
    case 3: return QStringLiteral(",,");
    case 4: return QStringLiteral(",");
    case 6: return QStringLiteral("'");
    case 7: return QStringLiteral("''");
    case 8: return QStringLiteral("'''");
    default: return {};
    }
}

// The last element of ARange for which APredicate holds; nullptr when none.
template <typename T, typename P>
T* FindLast(std::vector<T>& ARange, P APredicate)
{
    for (auto it = ARange.rbegin(); it != ARange.rend(); ++it)
        if (APredicate(*it))
            return &*it;
    return nullptr;
}
template <typename T, typename P>
const T* FindLast(const std::vector<T>& ARange, P APredicate)
{
    return FindLast(const_cast<std::vector<T>&>(ARange), APredicate);
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Where the segment of the digit at ADigit starts: at its accidental when one
// stands before it.
qsizetype SegmentStart(const QString& AText, qsizetype ADigit)
{
    return ADigit > 0 && (AText[ADigit - 1] == u'#' || AText[ADigit - 1] == u'b') ? ADigit - 1 : ADigit;
}

std::vector<qsizetype> DigitPositions(const QString& AText)
{
    std::vector<qsizetype> positions;
    for (qsizetype i = 0; i < AText.size(); ++i)
        if (IsDigit(AText[i]))
            positions.push_back(i);
    return positions;
}

// Blanks, ties and bars are not part of a note segment.
bool IsOutsideSegment(QChar c) { return c == u' ' || c == u'(' || c == u')' || c == u'|'; }

// The length of the segment of a split note that starts at AAt (32nds within
// the note's first measure) when the note ends at AEnd.
int32_t SplitSegmentLength(int32_t AAt, int32_t AEnd, int32_t B, int32_t M)
{
    const int32_t measureEnd = (AAt / M + 1) * M;
    const int32_t segment = std::min(AEnd, measureEnd) - AAt;
    if (segment >= 16 && AAt % B == 0)
        return segment >= 32 ? 32 : segment >= 24 ? 24 : 16;
    if ((segment == 12 || segment == 8) && AAt % 4 == 0)
        return segment;
    return std::min((AAt / B + 1) * B, AEnd) - AAt;
}

} // namespace

// ---------------------------------------------------------------- text

QString MidiRecorder_GetPitchText(int32_t ANote)
{
    if (ANote == 0)
        return QStringLiteral("0");
    if (ANote < 0 || ANote >= 128)
        return {};
    return QString::fromLatin1(DegreeTexts[ANote % 12]) + OctaveMark(ANote / 12);
}

QString MidiRecorder_GetNoteText_32th(int32_t ANote, int32_t AN)
{
    if (AN < 1 || AN > 32)
        return {};
    const QString pitch = MidiRecorder_GetPitchText(ANote);
    if (pitch.isEmpty())
        return {};
    if (ANote == 0 && (AN == 16 || AN == 24 || AN == 32)) {
        QStringList rests;
        for (int32_t i = 0; i < AN / 8; ++i)
            rests << pitch;
        return rests.join(u' ');
    }
    QString text;
    for (const QString& suffix : QString::fromLatin1(NoteSuffixes32th[AN - 1]).split(u'|'))
        text += pitch + suffix;
    return text;
}

QString MidiRecorder_AddTies(const QString& AText)
{
    QString text = AText;
    std::vector<qsizetype> digits = DigitPositions(text);
    const qsizetype count = static_cast<qsizetype>(digits.size());
    if (count < 2)
        return text;
    // From the right, so the positions on the left stay where they are.
    for (qsizetype k = count - 2; k >= 0; --k)
        text.insert(SegmentStart(text, digits[k]), u'(');
    digits = DigitPositions(text);
    qsizetype limit = text.size();
    for (qsizetype k = count - 1; k >= 1; --k) {
        qsizetype j = limit - 1;
        while (j >= 0 && IsOutsideSegment(text[j]))
            --j;
        text.insert(j + 1, u')');
        // Segment k's start lies before the insertion, so it has not moved.
        limit = SegmentStart(text, digits[k]);
    }
    return text;
}

QString MidiRecorder_GetSplitNoteText(int32_t ANote, int32_t ALength, int32_t AStart, int32_t A32thPerBeat,
                                      int32_t A32thPerMeasure)
{
    const int32_t B = A32thPerBeat;
    const int32_t M = A32thPerMeasure;
    if (ANote < 0 || ANote >= 128 || ALength <= 0 || AStart < 0 || AStart >= M || B <= 0)
        return {};
    const int32_t end = AStart + ALength;
    QString text;
    for (int32_t at = AStart; at < end;) {
        const int32_t segment = SplitSegmentLength(at, end, B, M);
        text += MidiRecorder_GetNoteText_32th(ANote, segment);
        at += segment;
        if (at % M == 0)
            text += QStringLiteral("  |  ");
        else if (at % B == 0)
            text += QStringLiteral("  ");
    }
    return ANote != 0 ? MidiRecorder_AddTies(text) : text;
}

QString MidiRecorder_InsertLineBreakEveryBars(const QString& AText, int32_t ABarCount)
{
    if (ABarCount <= 0)
        return AText;
    QString text;
    int32_t bars = 0;
    for (const QChar c : AText) {
        text += c;
        if (c == u'|' && ++bars % ABarCount == 0)
            text += QStringLiteral("\r\n");
    }
    return text;
}

float RoundToResolution(float ARes, float AValue)
{
    if (ARes <= 0)
        return AValue;
    return ARes * static_cast<float>(Round(AValue / ARes));
}

float GetResolutionFrom32thDuration(int32_t A32thCount, int32_t A32thPerMeasure)
{
    return A32thPerMeasure > 0 ? static_cast<float>(A32thCount) / static_cast<float>(A32thPerMeasure) : 0;
}

// ---------------------------------------------------------------- the record

void TrecMidiRecordEventBuffer::SetToDefault()
{
    InitTempo = 120;
    InitMeter_FenZi = 2;
    InitMeter_FenMu = 4;
    InitPatches.fill(0);
    Clear();
}

void TrecMidiRecordEventBuffer::Clear()
{
    Events.clear();
    ManualTapItemArray.clear();
    NoteArray_Raw.clear();
    NoteArray_Monoed.clear();
    NoteArray_Quantified.clear();
}

int32_t TrecMidiRecordEventBuffer::Get32thCountPerBeat() const
{
    return InitMeter_FenMu > 0 ? 32 / InitMeter_FenMu : 0;
}

int32_t TrecMidiRecordEventBuffer::Get32thCountPerMeasure() const
{
    return InitMeter_FenMu > 0 ? InitMeter_FenZi * 32 / InitMeter_FenMu : 0;
}

void TrecMidiRecordEventBuffer::AddEvent(const TrecMidiRecordEvent& APEvent)
{
    Events.push_back(APEvent);
    if (RecordMode == TRecordMode::rmManualTap)
        Events.back().AtTime_Measure = 0;
}

void TrecMidiRecordEventBuffer::AddNoteEvent(TMidiRecordEventType AType, float AtTime_ms, float AtTime_Measure,
                                             int32_t ch, int32_t note, int32_t vel)
{
    TrecMidiRecordEvent event;
    event.AtTime_ms = AtTime_ms;
    event.AtTime_Measure = AtTime_Measure;
    event.AType = AType;
    event.Status = static_cast<uint8_t>(ch);
    event.Data1 = static_cast<uint8_t>(std::clamp(note, 0, 255));
    event.Data2 = static_cast<uint8_t>(std::clamp(vel, 0, 127));
    AddEvent(event);
}

void TrecMidiRecordEventBuffer::AddEvent_NoteOn(float AtTime_ms, float AtTime_Measure, int32_t ch, int32_t note,
                                                int32_t vel)
{
    AddNoteEvent(mretNoteOn, AtTime_ms, AtTime_Measure, ch, note, vel);
}

void TrecMidiRecordEventBuffer::AddEvent_NoteOff(float AtTime_ms, float AtTime_Measure, int32_t ch, int32_t note)
{
    AddNoteEvent(mretNoteOff, AtTime_ms, AtTime_Measure, ch, note, 0);
}

void TrecMidiRecordEventBuffer::AddEvent_ManualTap(float AtTime_ms)
{
    TrecMidiRecordEvent event;
    event.AtTime_ms = AtTime_ms;
    event.AType = mretManualTap;
    AddEvent(event);
}

void TrecMidiRecordEventBuffer::AddEvent_End(float AtTime_ms, float AtTime_Measure)
{
    TrecMidiRecordEvent event;
    event.AtTime_ms = AtTime_ms;
    event.AtTime_Measure = AtTime_Measure;
    event.AType = mretEnd;
    AddEvent(event);
}

// ---- time maps ----

float TrecMidiRecordEventBuffer::MetronomeMsPerMeasure() const
{
    return InitTempo > 0 ? static_cast<float>(InitMeter_FenZi) * 60000.0f / InitTempo : 0;
}

float TrecMidiRecordEventBuffer::MsToMeasure(float ms) const
{
    if (RecordMode == TRecordMode::rmMetronome) {
        const float rate = MetronomeMsPerMeasure();
        return rate > 0 ? ms / rate : 0;
    }
    if (ManualTapItemArray.empty() || ms < ManualTapItemArray.front().AtTime_ms)
        return 0;
    const TManualTapItem* tap = FindLast(ManualTapItemArray, [ms](const TManualTapItem& t) { return t.AtTime_ms <= ms; });
    return tap->MsPerMeasure_WithinTap > 0 ? (ms - tap->AtTime_ms) / tap->MsPerMeasure_WithinTap + tap->AtTime_Measure
                                           : tap->AtTime_Measure;
}

float TrecMidiRecordEventBuffer::MeasureToMs(float measure) const
{
    if (RecordMode == TRecordMode::rmMetronome)
        return measure * MetronomeMsPerMeasure();
    if (ManualTapItemArray.empty() || measure < 0)
        return 0;
    const TManualTapItem* tap =
        FindLast(ManualTapItemArray, [measure](const TManualTapItem& t) { return t.AtTime_Measure <= measure; });
    if (!tap)
        tap = &ManualTapItemArray.front();
    return (measure - tap->AtTime_Measure) * tap->MsPerMeasure_WithinTap + tap->AtTime_ms;
}

float TrecMidiRecordEventBuffer::GetMsPerMeasure(float measure) const
{
    if (RecordMode == TRecordMode::rmMetronome || ManualTapItemArray.empty())
        return MetronomeMsPerMeasure();
    const TManualTapItem* tap =
        FindLast(ManualTapItemArray, [measure](const TManualTapItem& t) { return t.AtTime_Measure <= measure; });
    return (tap ? tap : &ManualTapItemArray.front())->MsPerMeasure_WithinTap;
}

// ---- conversion ----

void TrecMidiRecordEventBuffer::DropTapsInSameMillisecond()
{
    const TrecMidiRecordEvent* previous = nullptr;
    for (TrecMidiRecordEvent& event : Events) {
        if (event.AType != mretManualTap)
            continue;
        if (previous && event.AtTime_ms <= previous->AtTime_ms)
            event.AType = mretInvalid;
        else
            previous = &event;
    }
}

void TrecMidiRecordEventBuffer::ConvertToMidiNoteBuffer()
{
    NoteArray_Raw.clear();
    if (Events.empty())
        return;
    DropTapsInSameMillisecond();
    const bool bTapMode = RecordMode == TRecordMode::rmManualTap;
    int32_t noteOnCount = 0;
    int32_t tapCount = 0;
    qsizetype firstTap = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(Events.size()); ++i) {
        if (Events[i].AType == mretNoteOn)
            ++noteOnCount;
        else if (Events[i].AType == mretManualTap && tapCount++ == 0)
            firstTap = i;
    }
    if (bTapMode && tapCount < MinTapCount)
        return;
    const float firstTapTime = firstTap >= 0 ? Events[firstTap].AtTime_ms : 0;
    // Notes struck a little before the first tap are meant to be on it.
    for (qsizetype i = 0; i < firstTap; ++i) {
        TrecMidiRecordEvent& event = Events[i];
        if (event.AtTime_ms >= firstTapTime - KeepBeforeFirstTapMs)
            break;
        if (event.AType == mretNoteOn)
            --noteOnCount;
        event.AType = mretInvalid;
    }
    if (noteOnCount < MinNoteOnCount)
        return;
    if (bTapMode)
        for (TrecMidiRecordEvent& event : Events)
            event.AtTime_ms = std::max(event.AtTime_ms - firstTapTime, 0.0f);
    // The last note lasts until the recording stopped.
    const auto end = std::find_if(Events.rbegin(), Events.rend(), [](const auto& e) { return e.AType == mretEnd; });
    if (end != Events.rend()) {
        const auto lastOff = std::find_if(end + 1, Events.rend(), [](const auto& e) {
            return e.AType == mretNoteOff && e.Status == 0;
        });
        if (lastOff != Events.rend()) {
            lastOff->AtTime_ms = end->AtTime_ms;
            lastOff->AtTime_Measure = end->AtTime_Measure;
        }
    }
    if (bTapMode)
        BuildManualTapItems();
    AddRawNotesFromEvents();
}

void TrecMidiRecordEventBuffer::BuildManualTapItems()
{
    ManualTapItemArray.clear();
    const float measuresPerTap = 1.0f / static_cast<float>(std::max(InitMeter_FenZi, 1)) / (bHalfBeatPerTap ? 2.0f : 1.0f);
    for (const TrecMidiRecordEvent& event : Events) {
        if (event.AType != mretManualTap && event.AType != mretEnd)
            continue;
        // An end in the millisecond of the last tap adds no interval.
        if (!ManualTapItemArray.empty() && event.AtTime_ms <= ManualTapItemArray.back().AtTime_ms)
            continue;
        TManualTapItem tap;
        tap.AtTime_ms = event.AtTime_ms;
        tap.AtTime_Measure = static_cast<float>(ManualTapItemArray.size()) * measuresPerTap;
        ManualTapItemArray.push_back(tap);
    }
    for (size_t j = 0; j + 1 < ManualTapItemArray.size(); ++j) {
        TManualTapItem& tap = ManualTapItemArray[j];
        const TManualTapItem& next = ManualTapItemArray[j + 1];
        tap.MsPerMeasure_WithinTap = (next.AtTime_ms - tap.AtTime_ms) / (next.AtTime_Measure - tap.AtTime_Measure);
    }
    if (ManualTapItemArray.size() >= 2)
        ManualTapItemArray.back().MsPerMeasure_WithinTap =
            ManualTapItemArray[ManualTapItemArray.size() - 2].MsPerMeasure_WithinTap;
    for (TrecMidiRecordEvent& event : Events)
        event.AtTime_Measure = MsToMeasure(event.AtTime_ms);
    const float firstRate = ManualTapItemArray.front().MsPerMeasure_WithinTap;
    if (firstRate > 0)
        InitTempo = static_cast<float>(InitMeter_FenZi) * 60000.0f / firstRate / (bHalfBeatPerTap ? 2.0f : 1.0f);
}

void TrecMidiRecordEventBuffer::AddRawNotesFromEvents()
{
    bool bFirstMelodyNote = true;
    for (auto on = Events.begin(); on != Events.end(); ++on) {
        if (on->AType != mretNoteOn)
            continue;
        TrecMidiNoteBufferItem item;
        item.AtTime_ms = on->AtTime_ms;
        item.AtTime_Measure = on->AtTime_Measure;
        item.ch = on->Status;
        item.NoteIndex = on->Data1;
        item.Vel = on->Data2;
        const auto off = std::find_if(on + 1, Events.end(), [&](const TrecMidiRecordEvent& e) {
            return e.AType == mretEnd || (e.AType == mretNoteOff && e.Status == on->Status && e.Data1 == on->Data1);
        });
        if (off != Events.end()) {
            item.Duration_ms = off->AtTime_ms - item.AtTime_ms;
            item.Duration_Measure = off->AtTime_Measure - item.AtTime_Measure;
        }
        if (item.ch == 0 && bFirstMelodyNote) {
            bFirstMelodyNote = false;
            if (item.AtTime_ms > LeadingRestAfterMs) {
                TrecMidiNoteBufferItem rest;
                rest.Vel = item.Vel;
                rest.Duration_ms = item.AtTime_ms;
                rest.Duration_Measure = item.AtTime_Measure;
                NoteArray_AddItem_Raw(rest);
            }
        }
        NoteArray_AddItem_Raw(item);
    }
}

void TrecMidiRecordEventBuffer::NoteArray_AddItem(TrecMidiNoteBufferItemArray& AMidiNoteBufferItemArray,
                                                  const TrecMidiNoteBufferItem& APItem)
{
    AMidiNoteBufferItemArray.push_back(APItem);
}

void TrecMidiRecordEventBuffer::NoteArray_Mono(const TrecMidiNoteBufferItemArray& NoteArray_Source,
                                               TrecMidiNoteBufferItemArray& NoteArray_Dest) const
{
    NoteArray_Dest.clear();
    std::vector<const TrecMidiNoteBufferItem*> melody;
    for (const TrecMidiNoteBufferItem& item : NoteArray_Source)
        if (item.ch == 0)
            melody.push_back(&item);
    size_t current = 0;
    while (current < melody.size()) {
        const TrecMidiNoteBufferItem& item = *melody[current];
        size_t next = current + 1;
        while (next < melody.size() && melody[next]->AtTime_ms < item.AtTime_ms + MonoMinGapMs)
            ++next;
        TrecMidiNoteBufferItem kept = item;
        if (next < melody.size()) {
            kept.Duration_ms = melody[next]->AtTime_ms - item.AtTime_ms;
            kept.Duration_Measure = melody[next]->AtTime_Measure - item.AtTime_Measure;
        }
        NoteArray_AddItem(NoteArray_Dest, kept);
        current = next;
    }
}

int32_t TrecMidiRecordEventBuffer::NoteArray_AutoCalcQuantifyResolution_32th(float AtTime_Measure) const
{
    const int32_t perMeasure = Get32thCountPerMeasure();
    if (perMeasure <= 0)
        return 4;
    const float ratio = GetMsPerMeasure(AtTime_Measure) / static_cast<float>(perMeasure) / AutoResolutionBaseMs;
    return ratio >= 1 ? 1 : ratio >= 0.5f ? 2 : 4;
}

float TrecMidiRecordEventBuffer::NoteArray_GetResolution_Measure(float AtTime_Measure) const
{
    int32_t step = 4;
    switch (ResolutionMode) {
    case TResolutionMode::rmAuto: step = NoteArray_AutoCalcQuantifyResolution_32th(AtTime_Measure); break;
    case TResolutionMode::rm8th: step = 4; break;
    case TResolutionMode::rm16th: step = 2; break;
    case TResolutionMode::rm32th: step = 1; break;
    }
    return GetResolutionFrom32thDuration(step, Get32thCountPerMeasure());
}

void TrecMidiRecordEventBuffer::NoteArray_Quantify(const TrecMidiNoteBufferItemArray& NoteArray_Source,
                                                   TrecMidiNoteBufferItemArray& NoteArray_Dest) const
{
    NoteArray_Dest.clear();
    for (const TrecMidiNoteBufferItem& source : NoteArray_Source) {
        const float res = NoteArray_GetResolution_Measure(source.AtTime_Measure);
        const float start = RoundToResolution(res, source.AtTime_Measure);
        const float end = RoundToResolution(res, source.AtTime_Measure + source.Duration_Measure);
        TrecMidiNoteBufferItem item = source;
        item.AtTime_Measure = start;
        item.Duration_Measure = end - start;
        item.AtTime_ms = MeasureToMs(start);
        item.Duration_ms = MeasureToMs(end) - item.AtTime_ms;
        if (item.Duration_Measure > 0.01f)
            NoteArray_AddItem(NoteArray_Dest, item);
    }
}

QString TrecMidiRecordEventBuffer::NoteArray_ToString() const
{
    const int32_t B = Get32thCountPerBeat();
    const int32_t M = Get32thCountPerMeasure();
    if (M <= 0)
        return {};
    QString text;
    for (const TrecMidiNoteBufferItem& item : NoteArray_Quantified) {
        if (item.ch != 0)
            continue;
        const auto length = static_cast<int32_t>(Round(static_cast<double>(M) * item.Duration_Measure));
        // The start counted in whole 32nds before taking the place in the
        // measure: a grid point a float step short of a bar line is that
        // bar line, not the end of the measure before.
        const auto start = static_cast<int32_t>((Round(static_cast<double>(M) * item.AtTime_Measure) % M + M) % M);
        text += MidiRecorder_GetSplitNoteText(item.NoteIndex, length, start, B, M);
    }
    return MidiRecorder_InsertLineBreakEveryBars(text, 4);
}

void TrecMidiRecordEventBuffer::Process()
{
    ConvertToMidiNoteBuffer();
    if (NoteArray_IsEmpty_Raw())
        return;
    NoteArray_Mono(NoteArray_Raw, NoteArray_Monoed);
    NoteArray_Quantify(NoteArray_Monoed, NoteArray_Quantified);
}
