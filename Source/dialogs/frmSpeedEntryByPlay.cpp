/*
 * Joins three parts into a recording: the keyboard object delivers key callbacks, the global
 * metronome gives each event its time, and FRecorder collects the events. Start resets and
 * configures the recorder, the callbacks add events while bStart is set, and Stop adds the end
 * event and turns the take into text. The text label holds the result, and GetInfoFromHMI reads it
 * back from there. Gaining or losing activation switches the keyboard object on or off, and a loss
 * also ends the take.
 */
#include "frmSpeedEntryByPlay.h"

#include "MyUtils.Melody.h"
#include "Nvx4.HMI.Common.h"
#include "QkMetronome.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>

namespace {

const char16_t* const HelpLines[] = {
    u"SpeedEntry功能简要说明：",
    u"1. 通过演奏来输入旋律，演奏结束后即可得到乐谱.",
    u"2. 在标准模式下，先把光标定位到要插入的位置，再按Ctrl+F12或者从工具菜单打开本窗口.",
    u"3. 点击“Start”或者按回车键开始录音.",
    u"4. 右手在小键盘上演奏，左手在空格键上打拍子. 每一拍都必须打，可以不均匀.",
    u"5. 再次点击“Start”或者按回车键结束录音，并显示预览；点击“Exit”或者按Esc键关闭窗口，旋律插入到光标处.",
    u"6. 只能识别单音，左方向键是休止符.",
    u"7. 至少要打3拍；第一拍之前的音符将被忽略，第一拍被当作小节的第一拍.",
    u"8. 默认是无声的！勾选“Sound”即可发音(注意：发音有延迟，将会严重影响演奏).",
};

// The digit keys that choose a meter before recording, with their meter item.
struct TMeterKey {
    uint16_t Key;
    int ItemIndex;
};
// The item numbers index SpeedEntry_Meters, so a change of order there must be made here too: '6'
// gives item 4, which is 6/8. Item 3, 3/8, has no key because '3' already stands for 3/4.
constexpr TMeterKey MeterKeys[] = {{'2', 0}, {'3', 1}, {'4', 2}, {'6', 4}, {'9', 5}};
constexpr int DefaultMeterItem = 2;  // 4/4
// The function keys have consecutive codes, so F12 lies eleven after F1.
constexpr uint16_t VK_F12 = VK_F1 + 11;

QStringList MeterItems()
{
    // Built from the same array that ChosenMeter indexes, so a radio item's number is also its
    // meter's index.
    QStringList items;
    for (const TrecNvx4Meter& meter : SpeedEntry_Meters())
        items << meter.ToABCString(false);
    return items;
}

} // namespace

const std::array<TrecNvx4Meter, 6>& SpeedEntry_Meters()
{
    // Made at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<TrecNvx4Meter, 6> meters{
        {{2, 4}, {3, 4}, {4, 4}, {3, 8}, {6, 8}, {9, 8}}};
    return meters;
}

TNvx4FormSpeedEntryByPlay::TNvx4FormSpeedEntryByPlay()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormSpeedEntryByPlay"), QStringLiteral("SpeedEntry"), 520, 300),
      MyLumetoKey(std::make_unique<TLumetoKey>())
{
    setWindowFlag(Qt::Tool);
    sbtnStart = AddButton(QStringLiteral("sbtnStart"), QStringLiteral("START"), QRect(12, 12, 90, 40), nullptr);
    sbtnStart->setCheckable(true);
    // Qt has already toggled the checkable button when this runs, so bChecked is the new state:
    // true asks for a start, false for a stop.
    QObject::connect(sbtnStart, &QPushButton::clicked, this, [this](bool bChecked) {
        if (bChecked)
            Start();
        else
            Stop();
    });
    btnExit = AddButton(QStringLiteral("btnExit"), QStringLiteral("EXIT"), QRect(12, 58, 90, 25),
                        [this] { StopAndClose(); });
    AddButton(QStringLiteral("sbtnHelp"), QStringLiteral("Help"), QRect(12, 89, 90, 25),
              [] { GetDialogProvider().ShowMessage(HelpText(), QStringLiteral("SpeedEntry")); });
    rdgMeter = AddRadioGroup(QStringLiteral("rdgMeter"), QStringLiteral("Meter"), MeterItems(), 3, QRect(114, 8, 200, 70));
    rdgBeatsPerTap = AddRadioGroup(QStringLiteral("rdgBeatsPerTap"), QStringLiteral("Beats Per Tap"),
                                   {QStringLiteral("One"), QStringLiteral("Half")}, 2, QRect(322, 8, 186, 44));
    // The item index is cast straight to TResolutionMode and back, so the captions must stay in
    // the order of that type's values.
    rdgResolution = AddRadioGroup(QStringLiteral("rdgResolution"), QStringLiteral("Resolution"),
                                  {QStringLiteral("Auto"), QStringLiteral("8th"), QStringLiteral("16th"),
                                   QStringLiteral("32th")},
                                  4, QRect(114, 84, 394, 44));
    cbSound = AddCheckBox(QStringLiteral("cbSound"), QStringLiteral("Sound"), QRect(322, 58, 100, 20));
    lblABCText = AddLabel(QStringLiteral("lblABCText"), QString(), QRect(12, 136, 496, 40));
    lblABCText->setWordWrap(true);
    AddLabel(QStringLiteral("lblPreview"), QStringLiteral("Preview:"), QRect(12, 180, 80, 16));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 198, 496, 90));
    // The callbacks capture this form, which is sound because the form owns the keyboard object.
    MyLumetoKey->SetOnSoundKeyDown([this](int32_t ANote, uint16_t AKey, bool bLeft, int32_t, int32_t) {
        OnSoundKeyDown(ANote, AKey, bLeft);
    });
    MyLumetoKey->SetOnSoundKeyUp([this](int32_t ANote, uint16_t AKey, bool bLeft, int32_t, int32_t) {
        OnSoundKeyUp(ANote, AKey, bLeft);
    });
    MyLumetoKey->SetOnOtherKey([this](uint16_t AKey) { OnOtherKey(AKey); });
    // Called even though the field already has this value, because it also sets the recorder's
    // mode and silences a metronome that exists by now.
    SetRecordMode(TRecordMode::rmManualTap);
}

// The body runs before the members are destroyed, so the keyboard object still exists when it is
// switched off.
TNvx4FormSpeedEntryByPlay::~TNvx4FormSpeedEntryByPlay() { SetLumetoKeyEnabled(false); }

QString TNvx4FormSpeedEntryByPlay::HelpText()
{
    return HMI_LinesOf(HelpLines).join(u'\n');
}

void TNvx4FormSpeedEntryByPlay::SetHMIFromInfo(const TrecNvx4Info_SpeedEntryByPlay& AInfo)
{
    const auto& meters = SpeedEntry_Meters();
    const auto it = std::ranges::find(meters, AInfo.Meter);
    // An unlisted meter such as 5/4 selects item 2, 4/4. FInitMeter below still keeps 5/4, so Stop
    // will see a difference and put the meter in front of the text.
    rdgMeter->SetItemIndex(it == meters.end() ? DefaultMeterItem : static_cast<int>(it - meters.begin()));
    rdgBeatsPerTap->SetItemIndex(AInfo.bHalfBeatPerTap ? 1 : 0);
    rdgResolution->SetItemIndex(static_cast<int>(AInfo.Resoluation));
    FInitMeter = AInfo.Meter;
}

void TNvx4FormSpeedEntryByPlay::GetInfoFromHMI(TrecNvx4Info_SpeedEntryByPlay& AInfo) const
{
    AInfo.Meter = ChosenMeter();
    AInfo.bHalfBeatPerTap = rdgBeatsPerTap->GetItemIndex() == 1;
    // A negative index, meaning no selection, becomes 0, the "Auto" item.
    AInfo.Resoluation = static_cast<TResolutionMode>(std::max(rdgResolution->GetItemIndex(), 0));
    AInfo.ABCText = lblABCText->text();
}

TrecNvx4Meter TNvx4FormSpeedEntryByPlay::ChosenMeter() const
{
    const int item = rdgMeter->GetItemIndex();
    // With no item selected this gives 4/4, so the array is never indexed with a negative number.
    return SpeedEntry_Meters()[item >= 0 ? item : DefaultMeterItem];
}

void TNvx4FormSpeedEntryByPlay::SetLumetoKeyEnabled(bool AValue)
{
    FLumetoKeyEnabled = AValue;
    MyLumetoKey->SetEnabled(AValue);
    // A key released while another window had the focus would otherwise still count as pressed.
    if (AValue)
        TLumetoKey::KeyStatus_Clear_All();
}

void TNvx4FormSpeedEntryByPlay::SetPianoVoice(bool AValue)
{
    FbPianoVoice = AValue;
    // Only channel 0 changes, so the left hand on channel 1 keeps its program. Without a melody
    // driver just the flag is stored.
    if (TNvx4Melody* melody = GlobalMelody())
        melody->ChangeProgram(0, AValue ? PianoProgram : OtherProgram);
}

void TNvx4FormSpeedEntryByPlay::SetRecordMode(TRecordMode AValue)
{
    // A change in mid-take would leave the recorder's mode at odds with the events it already
    // holds.
    if (bStart)
        return;
    FRecordMode = AValue;
    FRecorder.RecordMode = AValue;
    if (TMetronome* metronome = GlobalMetronome())
        metronome->SetNoSound(AValue == TRecordMode::rmManualTap);
}

// ---- recording ----

void TNvx4FormSpeedEntryByPlay::ShowStartButton(bool bDown)
{
    const QSignalBlocker blocker(sbtnStart);
    sbtnStart->setChecked(bDown);
}

void TNvx4FormSpeedEntryByPlay::SetChoicesEnabled(bool AValue)
{
    // Start and Stop both read the meter group, so locking it keeps the take and its text on one
    // meter. Esc still closes the window while EXIT is disabled.
    for (QWidget* control : {static_cast<QWidget*>(rdgMeter), static_cast<QWidget*>(rdgBeatsPerTap),
                             static_cast<QWidget*>(rdgResolution), static_cast<QWidget*>(btnExit)})
        control->setEnabled(AValue);
}

void TNvx4FormSpeedEntryByPlay::Start()
{
    bStart = true;
    ShowStartButton(true);
    if (!GlobalMetronome())
        SetGlobalMetronome(std::make_unique<TMetronome>());
    TMetronome* metronome = GlobalMetronome();
    if (!metronome)
        return;
    const TrecNvx4Meter meter = ChosenMeter();
    metronome->SetTact(meter.ToTact());
    // The reset comes before the assignments below, since it would otherwise undo them, and it
    // drops the previous take.
    FRecorder.SetToDefault();
    FRecorder.InitTempo = metronome->GetTempo();
    FRecorder.InitMeter_FenZi = meter.FenZi;
    FRecorder.InitMeter_FenMu = meter.FenMu;
    FRecorder.RecordMode = FRecordMode;
    FRecorder.bHalfBeatPerTap = rdgBeatsPerTap->GetItemIndex() == 1;
    FRecorder.ResolutionMode = static_cast<TResolutionMode>(std::max(rdgResolution->GetItemIndex(), 0));
    metronome->SetNoSound(FRecordMode == TRecordMode::rmManualTap);
    // Must be read before the metronome is switched on. If the clock was already running the flag
    // is false, and Stop leaves the clock running for whoever started it.
    FbStartedClock = !metronome->GetStart();
    metronome->SetMetronomeOn(true);
    SetChoicesEnabled(false);
}

void TNvx4FormSpeedEntryByPlay::Stop()
{
    TMetronome* metronome = GlobalMetronome();
    // Without a take this returns at once, so closing, hiding and losing activation can all call
    // it. StopAndClose relies on this: the hide that follows its own Stop calls Stop again, and no
    // second end event is added.
    if (!bStart || !metronome)
        return;
    ShowStartButton(false);
    // The end event is timed before the metronome is switched off and its clock possibly stopped.
    FRecorder.AddEvent_End(metronome->GetTimeEscaped(), metronome->GetMeasureEscaped());
    metronome->SetMetronomeOn(false);
    if (FbStartedClock)
        metronome->SetStart(false);
    FbStartedClock = false;
    // The events have to be processed before the notes can be written as text.
    FRecorder.Process();
    QString text = FRecorder.NoteArray_ToString();
    // A melody in another meter than the caret's starts with its meter.
    const TrecNvx4Meter meter = ChosenMeter();
    // A 3/4 take entered where the caret's meter is 4/4 gets its meter in front, with a space on
    // each side. An empty take gets no prefix, so it stays empty instead of inserting a lone
    // meter.
    if (!text.isEmpty() && !(meter == FInitMeter))
        text = u' ' + meter.ToABCString(false) + u' ' + text;
    ShowResult(text);
    SetChoicesEnabled(true);
    bStart = false;
}

void TNvx4FormSpeedEntryByPlay::ShowResult(const QString& AText)
{
    // This label is more than display: its text is what GetInfoFromHMI returns.
    lblABCText->setText(AText);
    HMI_DrawABCTextToImage(imgPreview->GetImage(), AText, QString(), 1.0f, true, nssNormal, false);
    // Called after the drawing, so the preview takes up the finished picture.
    imgPreview->Changed();
}

void TNvx4FormSpeedEntryByPlay::ToggleStart()
{
    if (bStart)
        Stop();
    else
        Start();
}

void TNvx4FormSpeedEntryByPlay::StopAndClose()
{
    // Stopping first puts the text of a running take into the label before the window closes. Esc
    // comes this way too, so it ends with mrOk and does not cancel.
    Stop();
    done(mrOk);
}

// ---- keys ----

void TNvx4FormSpeedEntryByPlay::OnSoundKeyDown(int32_t NoteIndex, uint16_t Key, bool bAtLeftKB)
{
    // Choosing a meter needs no sound: it works before the first start
    // has made the metronome.
    if (!bStart && bAtLeftKB)
        for (const TMeterKey& meterKey : MeterKeys)
            if (meterKey.Key == Key)
                rdgMeter->SetItemIndex(meterKey.ItemIndex);
    // A digit that has just chosen a meter still goes on as a left-hand key, so it can sound as
    // well.
    PlaySoundKey(true, NoteIndex, Key, bAtLeftKB);
}

void TNvx4FormSpeedEntryByPlay::OnSoundKeyUp(int32_t NoteIndex, uint16_t Key, bool bAtLeftKB)
{
    PlaySoundKey(false, NoteIndex, Key, bAtLeftKB);
}

void TNvx4FormSpeedEntryByPlay::PlaySoundKey(bool bDown, int32_t NoteIndex, uint16_t Key, bool bAtLeftKB)
{
    TMetronome* metronome = GlobalMetronome();
    TNvx4Melody* melody = GlobalMelody();
    if (!metronome || !melody)
        return;
    // The Left arrow becomes note 0, which is recorded like any other note but skipped by the
    // sounding code below.
    const int32_t note = Key == LumetoKey_Left ? 0 : NoteIndex;
    const int32_t channel = bAtLeftKB ? 1 : 0;
    if (cbSound->isChecked() && note != 0) {
        if (bDown)
            melody->NoteOn(channel, note, NoteVelocity);
        else
            melody->NoteOff(channel, note);
    }
    // Sounding comes before this check, so keys can be tried out without a recording.
    if (!bStart)
        return;
    if (bDown)
        FRecorder.AddEvent_NoteOn(metronome->GetTimeEscaped(), metronome->GetMeasureEscaped(), channel, note,
                                  NoteVelocity);
    else
        FRecorder.AddEvent_NoteOff(metronome->GetTimeEscaped(), metronome->GetMeasureEscaped(), channel, note);
}

void TNvx4FormSpeedEntryByPlay::OnOtherKey(uint16_t Key)
{
    switch (Key) {
    case VK_ESCAPE: StopAndClose(); break;
    case VK_F12:
    case LumetoKey_Enter: ToggleStart(); break;
    case LumetoKey_Tab: SetPianoVoice(!FbPianoVoice); break;
    case LumetoKey_Space:
        // Taps count only during a take and carry just the time, without the measure position that
        // note events have.
        if (TMetronome* metronome = GlobalMetronome(); bStart && metronome)
            FRecorder.AddEvent_ManualTap(metronome->GetTimeEscaped());
        break;
    default: break;
    }
}

void TNvx4FormSpeedEntryByPlay::FormKeyDown(uint16_t& Key, TShiftState /*Shift*/)
{
    // Reached only while the keyboard is off (the window not active yet).
    switch (Key) {
    // Key is zeroed before the action, so the caller finds it used up and does not act on it
    // again.
    case VK_ESCAPE: Key = 0; StopAndClose(); break;
    case VK_RETURN:
    case VK_F12: Key = 0; ToggleStart(); break;
    default: break;
    }
}

// ---- activation ----

void TNvx4FormSpeedEntryByPlay::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ActivationChange) {
        // The event reports only that activation changed, so the window itself is asked which way.
        if (isActiveWindow()) {
            SetLumetoKeyEnabled(true);
        } else {
            // The take is finished before the keyboard goes off. Opening the help during a
            // recording therefore ends it, with its text shown.
            Stop();
            // Another window (the help, another program) gets its keys.
            SetLumetoKeyEnabled(false);
        }
    }
    TNvx4HMIForm::changeEvent(AEvent);
}

void TNvx4FormSpeedEntryByPlay::showEvent(QShowEvent* AEvent)
{
    TNvx4HMIForm::showEvent(AEvent);
    const QScreen* screen = this->screen();
    // Runs after the base class, so its vertical position wins; the horizontal one is kept. The
    // available area leaves out the taskbar.
    move(x(), screen ? screen->availableGeometry().top() : 0);
}

void TNvx4FormSpeedEntryByPlay::hideEvent(QHideEvent* AEvent)
{
    // The window can be hidden without StopAndClose, so the take is ended and the keyboard
    // released here too.
    Stop();
    SetLumetoKeyEnabled(false);
    TNvx4HMIForm::hideEvent(AEvent);
}

bool ShowFormSpeedEntryByPlay(TrecNvx4Info_SpeedEntryByPlay& AInfo)
{
    return HMI_ShowForm<TNvx4FormSpeedEntryByPlay>(AInfo);
}
