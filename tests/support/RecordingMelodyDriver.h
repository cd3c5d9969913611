/*
 * Stands in for the real melody driver, so a test can read back, in order, what the playing code
 * asked for. The Add methods format their arguments and append a line to Calls through Record; the
 * ones that take a part index go through RecordPart first, so they share one layout. Getters and
 * plain setters, such as those for velocity, speed ratio and start time, leave no line, and their
 * values are read from the fields. Times are quarter-note positions cut to two decimals, which
 * keeps the expected lines short and stable.
 */
#pragma once
// For the tests of what the model plays: a melody driver that writes each
// call down as one line of text ("AddNotes 2.00 1.00 ch0 [60 64] v100 #5")
// instead of filling a buffer, and keeps the switches' state so a play can
// be started and stopped. Installed as the one driver for the life of the
// object; the driver installed before comes back afterwards.

#include "Nvx4.Buffer.MelodyDriver.h"

#include <QString>
#include <QStringList>

#include <span>

class TRecordingMelodyDriver final : public INvx4MelodyDriver {
public:
    QStringList Calls;
    // Nothing in this class changes it, UpdateBuffer included, so a test that needs a filled
    // buffer has to set it to false itself.
    bool bBufferIsEmpty = true;
    bool bPlayOn = false;
    float SpeedRatio = 1;
    float StartFrom_ms = 0;

    // The swap returns the driver in force until now, which is kept for the destructor. Nested
    // recorders must therefore end in reverse order of creation, as scoped objects do, or a stale
    // pointer would be put back.
    TRecordingMelodyDriver() : FPrevious(SetGlobalMelodyDriver(this)) {}
    ~TRecordingMelodyDriver() override { SetGlobalMelodyDriver(FPrevious); }
    // A copy would hold the same FPrevious and put it back a second time when destroyed.
    TRecordingMelodyDriver(const TRecordingMelodyDriver&) = delete;
    TRecordingMelodyDriver& operator=(const TRecordingMelodyDriver&) = delete;

    // The calls whose line starts with APrefix.
    QStringList CallsStartingWith(const QString& APrefix) const
    {
        // The match is on bare text, so "AddNotes" also finds the "AddNotes_PartIndex" lines; a
        // trailing space in the prefix keeps them out.
        QStringList calls;
        for (const QString& call : Calls)
            if (call.startsWith(APrefix))
                calls << call;
        return calls;
    }

    void InitializeBeforeMakeBuffer() override { Record(QStringLiteral("InitializeBeforeMakeBuffer")); }
    void InitBuffer(int32_t ATranspose, const TTact& ATact, float ATempo,
                    const std::array<int32_t, MidiChannelCount>& AVoices,
                    const std::array<int32_t, MidiChannelCount>& AVolumes) override
    {
        // Of the voice and volume arrays only channel 0 is written. Transpose 0, 3/4, tempo 120,
        // voice 5 and volume 100 give "InitBuffer 0 3/4 120.00 v5 y100".
        Record(QStringLiteral("InitBuffer %1 %2/%3 %4 v%5 y%6")
                   .arg(ATranspose)
                   .arg(ATact.FenZi)
                   .arg(ATact.FenMu)
                   .arg(ATempo, 0, 'f', 2)
                   .arg(AVoices[0])
                   .arg(AVolumes[0]));
    }
    void UpdateComplexRhythm_Init(const TrecComplexRhythm& ARhythm) override
    {
        // The rhythm is kept even when invalid, whereas the current default below is replaced only
        // by a valid one of the default type. An invalid call thus leaves the earlier default
        // standing, and its line shows -1 in place of the type.
        FInit = ARhythm;
        if (ARhythm.bValid && ARhythm.aType == crtInit_DefaultRhythm)
            FCurrDefault = ARhythm;
        Record(QStringLiteral("UpdateComplexRhythm_Init %1").arg(ARhythm.bValid ? int(ARhythm.aType) : -1));
    }
    const TrecComplexRhythm& GetComplexRhythm_Init() const override { return FInit; }
    const TrecComplexRhythm& GetComplexRhythm_CurrDefault() const override { return FCurrDefault; }
    void SetComplexRhythm_CurrDefault(const TrecComplexRhythm& ARhythm) override { FCurrDefault = ARhythm; }
    int32_t GetNoteVelocity() const override { return FVelocity; }
    void SetNoteVelocity(int32_t AVelocity) override { FVelocity = AVelocity; }

    void AddNotes(float AtTime_4th, float Duration_4th, int32_t ChannelNum, std::span<const uint8_t> Notes,
                  int32_t Velocity, int32_t Index) override
    {
        // The velocity is the one passed in; the value stored by SetNoteVelocity plays no part
        // here.
        Record(QStringLiteral("AddNotes %1 %2 ch%3 %4 v%5 #%6")
                   .arg(Time(AtTime_4th), Time(Duration_4th))
                   .arg(ChannelNum)
                   .arg(NotesText(Notes))
                   .arg(Velocity)
                   .arg(Index));
    }
    void AddNote(float AtTime_4th, float Duration_4th, int32_t ChannelNum, int32_t NoteIndex, int32_t Velocity,
                 int32_t Index) override
    {
        // The span needs a byte in memory to point at, and this local lives until the call below
        // has turned it into text. The cast keeps the low eight bits, so 316 would be logged as
        // 60.
        const uint8_t note = static_cast<uint8_t>(NoteIndex);
        // A single note is logged as an "AddNotes" line with one entry, such as "[60]", so no line
        // of its own name appears.
        AddNotes(AtTime_4th, Duration_4th, ChannelNum, std::span<const uint8_t>(&note, 1), Velocity, Index);
    }
    void AddNotes_PartIndex(int32_t APartIndex, std::span<const uint8_t> Notes, float AtTime_4th, float Duration_4th,
                            int32_t Index) override
    {
        RecordPart(QStringLiteral("AddNotes_PartIndex"), APartIndex, NotesText(Notes), AtTime_4th, Duration_4th, Index);
    }
    void AddNote_PartIndex(int32_t APartIndex, int32_t NoteIndex, float AtTime_4th, float Duration_4th,
                           int32_t Index) override
    {
        // The number goes in bare, without the brackets that AddNotes_PartIndex puts around its
        // list.
        RecordPart(QStringLiteral("AddNote_PartIndex"), APartIndex, QString::number(NoteIndex), AtTime_4th,
                   Duration_4th, Index);
    }
    void AddNote_PartIndex_ForGrace(int32_t APartIndex, int32_t NoteIndex, float AtTime_4th, float Duration_4th,
                                    int32_t Index) override
    {
        RecordPart(QStringLiteral("AddNote_PartIndex_ForGrace"), APartIndex, QString::number(NoteIndex), AtTime_4th,
                   Duration_4th, Index);
    }
    void AddRest_PartIndex(int32_t APartIndex, float AtTime_4th, float Duration_4th, int32_t Index) override
    {
        RecordPart(QStringLiteral("AddRest_PartIndex"), APartIndex, QStringLiteral("rest"), AtTime_4th, Duration_4th,
                   Index);
    }
    void AddDrum2(float AtTime_4th, float Duration_4th, std::span<const uint8_t> ANotes, int32_t Index) override
    {
        Record(QStringLiteral("AddDrum2 %1 %2 %3 #%4").arg(Time(AtTime_4th), Time(Duration_4th), NotesText(ANotes)).arg(Index));
    }
    void AddMidiBufferItems(float AtTime_4th, int32_t ch, const TrecMidiDataBufferItems& AItems, int32_t Index) override
    {
        // Only the number of items is logged, not their contents.
        Record(QStringLiteral("AddMidiBufferItems %1 ch%2 n%3 #%4")
                   .arg(Time(AtTime_4th))
                   .arg(ch)
                   .arg(AItems.Value.size())
                   .arg(Index));
    }
    void AddTact(float AtTime_4th, const TTact& NewTact) override
    {
        Record(QStringLiteral("AddTact %1 %2/%3").arg(Time(AtTime_4th)).arg(NewTact.FenZi).arg(NewTact.FenMu));
    }
    void AddTempo(float AtTime_4th, float NewTempo) override
    {
        Record(QStringLiteral("AddTempo %1 %2").arg(Time(AtTime_4th), Time(NewTempo)));
    }
    void AddTranspose(float AtTime_4th, int32_t NewTranspose) override
    {
        Record(QStringLiteral("AddTranspose %1 %2").arg(Time(AtTime_4th)).arg(NewTranspose));
    }
    void AddMeterAndKeyAndTempo(float AtTime_4th, const TrecNvx5MeterAndKeyAndTempo& V) override
    {
        // An invalid key is written as k99, and ToKey12 is then not called.
        Record(QStringLiteral("AddMeterAndKeyAndTempo %1 %2/%3 k%4 %5")
                   .arg(Time(AtTime_4th))
                   .arg(V.Meter.FenZi)
                   .arg(V.Meter.FenMu)
                   .arg(V.KeyIsValid() ? V.Key.ToKey12() : 99)
                   .arg(Time(V.Tempo)));
    }
    void AddVoice(float AtTime_4th, const TrecNvx5Voice& NewVoice) override
    {
        Record(QStringLiteral("AddVoice %1 %2").arg(Time(AtTime_4th), NewVoice.ToABCText()));
    }
    void AddVolume(float AtTime_4th, const TrecNvx5Volume& NewVolume) override
    {
        Record(QStringLiteral("AddVolume %1 %2").arg(Time(AtTime_4th), NewVolume.ToABCText()));
    }
    void AddExpression(float AtTime_4th, const TrecNvx5Expression&) override
    {
        // Only the time is logged, so a test can't tell two expressions at the same time apart;
        // the same holds for controllers, extra transposes and effects.
        Record(QStringLiteral("AddExpression %1").arg(Time(AtTime_4th)));
    }
    void AddController(float AtTime_4th, const TrecNvx5Controller&) override
    {
        Record(QStringLiteral("AddController %1").arg(Time(AtTime_4th)));
    }
    void AddExtraTranspose(float AtTime_4th, const TrecNvx5ExtraTranspose&) override
    {
        Record(QStringLiteral("AddExtraTranspose %1").arg(Time(AtTime_4th)));
    }
    void AddEffect(float AtTime_4th, const TrecNvx5Effect&) override
    {
        Record(QStringLiteral("AddEffect %1").arg(Time(AtTime_4th)));
    }
    void AddPrepareBeat(const TrecNvx5MakeBufferOptions&) override { Record(QStringLiteral("AddPrepareBeat")); }
    void UpdateBuffer() override { Record(QStringLiteral("UpdateBuffer")); }

    bool GetBufferIsEmpty() const override { return bBufferIsEmpty; }
    bool GetPlayOn() const override { return bPlayOn; }
    // Reports success and leaves bPlayOn alone; only SetPlayOn changes it here.
    bool ProcessBeforePlayOn() override
    {
        Record(QStringLiteral("ProcessBeforePlayOn"));
        return true;
    }
    bool ProcessAfterPlayOff() override
    {
        Record(QStringLiteral("ProcessAfterPlayOff"));
        return true;
    }
    void SetPlayOn(bool AValue) override
    {
        bPlayOn = AValue;
        Record(QStringLiteral("SetPlayOn %1").arg(AValue ? 1 : 0));
    }
    void SetSpeedRatio(float AValue) override { SpeedRatio = AValue; }
    void SetStartFrom_ms(float AValue) override { StartFrom_ms = AValue; }
    void MuteAllChannels() override { Record(QStringLiteral("MuteAllChannels")); }

private:
    void Record(const QString& ACall) { Calls << ACall; }
    void RecordPart(const QString& AName, int32_t APart, const QString& ANotes, float AtTime_4th, float Duration_4th,
                    int32_t Index)
    {
        // The notes come before the times, the reverse of AddNotes: part 0, note 64 at 2 for 1
        // with index 5 gives "AddNote_PartIndex p0 64 2.00 1.00 #5". Each arg call fills the
        // lowest markers left, so the order of the calls must follow the numbering.
        Record(QStringLiteral("%1 p%2 %3 %4 %5 #%6")
                   .arg(AName)
                   .arg(APart)
                   .arg(ANotes, Time(AtTime_4th), Time(Duration_4th))
                   .arg(Index));
    }
    // Rounding hides small differences: a third of a quarter reads "0.33", and 0.001 reads "0.00".
    // The decimal sign is a point in every locale.
    static QString Time(float AValue) { return QString::number(AValue, 'f', 2); }
    // Keeps the order and any duplicates of the notes given; an empty span gives "[]".
    static QString NotesText(std::span<const uint8_t> ANotes)
    {
        QStringList notes;
        for (uint8_t n : ANotes)
            notes << QString::number(n);
        return u'[' + notes.join(u' ') + u']';
    }

    // Not owned: it is handed back, never deleted, so it must outlive this object.
    INvx4MelodyDriver* FPrevious;
    TrecComplexRhythm FInit;
    TrecComplexRhythm FCurrDefault;
    // Reads -1 until SetNoteVelocity is called.
    int32_t FVelocity = -1;
};
