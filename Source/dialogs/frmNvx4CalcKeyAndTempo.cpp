/*
 * Finds a key and a tempo by ear: a small piano sounds notes, and taps of the beat are timed.
 * Mouse and computer keyboard both end in PressKey, which sounds, marks and names a key. The
 * slider owns the transposition: its valueChanged handler is the only writer of FTranspose, so
 * NameDegree, ResetTranspose and the arrow keys change it by setting the slider. TapTempo keeps
 * the average that SetTempo passes on. SetHMIFromInfo must store the record first, since SetKey
 * and SetTempo act only through its callbacks.
 */
#include "frmNvx4CalcKeyAndTempo.h"

#include "Nvx4.HMI.Common.h"
#include "MyUtils.Clock.h"
#include "MyUtils.Format.h"
#include "MyUtils.Melody.h"
#include "frmNvx4Transpose.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <array>

namespace {

const char16_t* const HelpLines[] = {
    u"测调要点：",
    u"--------------------",
    u"(1) 可以当做电脑琴一样演奏并发音，左侧大键盘和右侧小键盘均可，键位安排同乐谱录入时。",
    u"",
    u"(2) 也可鼠标点击琴键发音，并显示出相应的音名来。",
    u"",
    u"(3) 使用上下方向键调整移调数值。移调之后，无论鼠标还是按键的发音都将移调.",
    u"",
    u"(4) 鼠标点击某个琴键发音后,如果觉得这个音应当是唱名2，那么就按下F2; 如果觉得是唱名3, 就按下F3……依此类推;之后，将会自动调整移调数值.",
    u"",
    u"(5) 按F8将移调数值复归为0.",
    u"(6) 按F9设置调号(将移调数值对应的调号插入到标题当中).",
    u"(7) 按F11设置速度(将当前的速度插入到标题当中.",
    u"",
    u"(5) 点击“设置调号”按钮即可将当前移调数值对应的调号插入或者修改到标题当中。",
    u"",
    u"",
    u"",
    u"测速要点：",
    u"--------------------",
    u"(1) 按照节拍连续敲空格键(或者鼠标点击相应按钮)，将会显示出相应的速度来。",
    u"(2) 点击“设置速度”按钮即可将当前速度数值插入或者修改到标题当中。",
};

const char16_t* const OctaveGroupNames[] = {u"大字三组", u"大字二组", u"大字一组", u"大字组",
                                            u"小字组",   u"小字一组", u"小字二组", u"小字三组"};

// Semitones of scale degrees 1..7 above the key note.
constexpr std::array<int32_t, 7> DegreeOffsets{0, 2, 4, 5, 7, 9, 11};

// The codes the keyboard object reports for the window's own keys.
constexpr uint16_t CodeF1 = 112;
constexpr uint16_t CodeF7 = 118;
constexpr uint16_t CodeF8 = 119;
constexpr uint16_t CodeF9 = 120;
constexpr uint16_t CodeF11 = 122;

// Taps closer than this, or this far apart or more, restart the series.
constexpr int64_t TapMinMs = 200;
// Only intervals from 201 to 1999 ms count, so a series covers tempos from just above 30 to just
// under 300 beats a minute (60000 / 2000 and 60000 / 200).
constexpr int64_t TapMaxMs = 2000;
// An interval within this factor of the previous one is smoothed.
constexpr float SmoothFactor = 1.3f;

constexpr int32_t KeyboardLineCount = 29;
constexpr int32_t KeyboardLineBottom = 105;
constexpr int32_t WhiteKeysPerOctave = 7;
constexpr int32_t OctavePixels = 168;
// The white keys after which a black key sits (C, D, F, G, A).
bool HasBlackKeyAfter(int32_t AWhiteKey) { return AWhiteKey != 2 && AWhiteKey != 6; }

// Left edge of the white key of each pitch class in its octave; for a
// black key the boundary it sits on.
constexpr std::array<int32_t, 12> KeyMarkX{0, 24, 24, 48, 48, 72, 96, 96, 120, 120, 144, 144};
constexpr std::array<bool, 12> IsBlackKey{false, true,  false, true,  false, false,
                                          true,  false, true,  false, true,  false};

const QString TempoNone = QStringLiteral("速度(拍/分)：---");

// The picture of the keyboard, which reports presses and releases.
class TQkKeyboardImage : public TQkPreviewImage {
public:
    using TQkPreviewImage::TQkPreviewImage;
    std::function<void(const QPoint& APt)> OnMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        if (OnMouseUp)
            OnMouseUp(AEvent->position().toPoint());
        TQkPreviewImage::mouseReleaseEvent(AEvent);
    }
};

} // namespace

TNvx4FormCalcKeyAndTempo::TNvx4FormCalcKeyAndTempo()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormCalcKeyAndTempo"), QStringLiteral("测调和测速"), 520, 380),
      MyLumetoKey(std::make_unique<TLumetoKey>())
{
    QGroupBox* keyGroup = AddGroupBox(QStringLiteral("grpKey"), QStringLiteral("测调"), QRect(8, 8, 504, 210));
    auto* keyboard = new TQkKeyboardImage(keyGroup, QRect(8, 22, 488, 110));
    keyboard->setObjectName(QStringLiteral("imgKeyboard"));
    keyboard->OnMouseDown = [this](const QPoint& APt) { KeyboardMouseDown(APt); };
    keyboard->OnMouseUp = [this](const QPoint& APt) { KeyboardMouseUp(APt); };
    imgKeyboard = keyboard;
    lblNoteName = AddLabel(QStringLiteral("lblNoteName"), QStringLiteral("音名：---"), QRect(8, 138, 240, 20), keyGroup);
    lblTranspose =
        AddLabel(QStringLiteral("lblTranspose"), QStringLiteral("移调：0(C)"), QRect(256, 138, 240, 20), keyGroup);
    trkTranspose = new QSlider(Qt::Horizontal, keyGroup);
    trkTranspose->setObjectName(QStringLiteral("trkTranspose"));
    trkTranspose->setGeometry(8, 162, 488, 40);
    trkTranspose->setRange(-12, 12);
    trkTranspose->setPageStep(1);
    trkTranspose->setTickPosition(QSlider::TicksBothSides);
    trkTranspose->setFocusPolicy(Qt::NoFocus);
    QObject::connect(trkTranspose, &QSlider::valueChanged, this, [this](int AValue) {
        FTranspose = AValue;
        UpdateHMI_Transpose();
    });
    QGroupBox* tempoGroup = AddGroupBox(QStringLiteral("grpTempo"), QStringLiteral("测速"), QRect(8, 224, 504, 100));
    sbtnClickMe = AddButton(QStringLiteral("sbtnClickMe"), QStringLiteral("按照节拍敲空格键或者鼠标点击我！"),
                            QRect(8, 22, 488, 40), nullptr, tempoGroup);
    sbtnClickMe->setFocusPolicy(Qt::NoFocus);
    // Uses pressed rather than clicked, so the tap is timed when the button goes down and not when
    // it is let go.
    QObject::connect(sbtnClickMe, &QPushButton::pressed, this, [this] { TapTempo(); });
    lblTempo = AddLabel(QStringLiteral("lblTempo"), QStringLiteral("速度(拍/分): ---"), QRect(8, 68, 488, 20), tempoGroup);
    btnOK = AddButton(QStringLiteral("btnOK"), QStringLiteral("确定"), QRect(8, 340, 90, 28), [this] { btnOKClick(); });
    AddButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), QRect(110, 340, 90, 28),
              [] { GetDialogProvider().ShowMessage(HelpText(), QStringLiteral("测调和测速")); });
    AddButton(QStringLiteral("btnResetTranspose"), QStringLiteral("复归移调"), QRect(212, 340, 90, 28),
              [this] { ResetTranspose(); });
    AddButton(QStringLiteral("btnSetKey"), QStringLiteral("设置调号"), QRect(314, 340, 90, 28), [this] { SetKey(); });
    AddButton(QStringLiteral("btnSetTempo"), QStringLiteral("设置速度"), QRect(416, 340, 90, 28), [this] { SetTempo(); });
    // A focused Qt button reacts to Space by itself, while Space is the tempo tap here, so no
    // button may take the focus.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setFocusPolicy(Qt::NoFocus);
    MyLumetoKey->SetOnSoundKeyDown([this](int32_t ANote, uint16_t, bool bLeft, int32_t AKeyIndex, int32_t) {
        OnSoundKeyDown(ANote, bLeft, AKeyIndex);
    });
    MyLumetoKey->SetOnSoundKeyUp([this](int32_t ANote, uint16_t, bool, int32_t, int32_t) {
        // The handler gets an absolute note, while PressKey wants an index counted from
        // FirstKeyNote: 60 becomes 60 - 48 = 12. A negative note becomes -1, which marks no key.
        PressKey(ANote < 0 ? -1 : ANote - FirstKeyNote, false);
    });
    MyLumetoKey->SetOnOtherKey([this](uint16_t AKey) { OnOtherKey(AKey); });
}

// Runs while MyLumetoKey still exists, as members are destroyed after the destructor body.
TNvx4FormCalcKeyAndTempo::~TNvx4FormCalcKeyAndTempo() { SetLumetoKeyEnabled(false); }

QString TNvx4FormCalcKeyAndTempo::HelpText()
{
    return HMI_LinesOf(HelpLines).join(u'\n');
}

void TNvx4FormCalcKeyAndTempo::SetHMIFromInfo(const TrecNvx4FormInfo_CalcKeyAndTempo& AInfo)
{
    FInfo = AInfo;
    DrawKeyboard();
}

// ---- The keyboard picture ----

int32_t TNvx4FormCalcKeyAndTempo::KeyIndexFromPoint(int32_t X, int32_t Y)
{
    if (X < 0)
        return -1;
    // w counts white keys from the left, and each group of 7 adds 12 semitones: x = 200 low on the
    // keys gives w = 8, base = 12 and, as 8 % 7 = 1, index 14.
    const int32_t w = X / WhiteKeyWidth;
    const int32_t base = 12 * (w / WhiteKeysPerOctave);
    // Black keys reach 6 pixels to each side of a boundary and exist only above BlackKeyHeight. At
    // x = 20, y = 10 the point lies right of 18, so the answer is 1; at y = 80 the same x gives 0.
    const bool bUpper = Y < BlackKeyHeight;
    const bool bLeft = bUpper && X < WhiteKeyWidth * w + 6;
    const bool bRight = bUpper && X > WhiteKeyWidth * (w + 1) - 6;
    switch (w % WhiteKeysPerOctave) {
    case 0: return base + (bRight ? 1 : 0);
    case 1: return base + (bLeft ? 1 : bRight ? 3 : 2);
    case 2: return base + (bLeft ? 3 : 4);
    case 3: return base + (bRight ? 6 : 5);
    case 4: return base + (bLeft ? 6 : bRight ? 8 : 7);
    case 5: return base + (bLeft ? 8 : bRight ? 10 : 9);
    default: return base + (bLeft ? 10 : 11);
    }
}

void TNvx4FormCalcKeyAndTempo::DrawKeyboard()
{
    QImage& image = imgKeyboard->GetImage();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (int32_t i = 0; i < KeyboardLineCount; ++i) {
        const int32_t x = WhiteKeyWidth * i;
        painter.drawLine(x, 0, x, KeyboardLineBottom);
        // The black key is 12 pixels wide and centred on the next boundary: for i = 0 it fills x
        // 18 to 29 around 24. A QRect made from two points includes both, hence the -1.
        if (HasBlackKeyAfter(i % WhiteKeysPerOctave))
            painter.fillRect(QRect(QPoint(x + 18, 0), QPoint(x + 30 - 1, BlackKeyHeight - 1)), Qt::black);
    }
    imgKeyboard->Changed();
}

// Releasing repaints the mark in the key's own colour, which erases it without redrawing the
// keyboard. White marks start at y = 79, below the black keys, which end at 69. Index 13 has pitch
// class 1 and x = 168 + 24 = 192, so its mark spans 188 to 195.
void TNvx4FormCalcKeyAndTempo::ShowKeyMark(int32_t AKeyIndex, bool bDown)
{
    if (AKeyIndex < 0)
        return;
    const int32_t pitchClass = AKeyIndex % 12;
    const int32_t x = (AKeyIndex / 12) * OctavePixels + KeyMarkX[pitchClass];
    QPainter painter(&imgKeyboard->GetImage());
    if (IsBlackKey[pitchClass])
        painter.fillRect(QRect(QPoint(x - 4, 26), QPoint(x + 4 - 1, 43 - 1)), bDown ? Qt::yellow : Qt::black);
    else
        painter.fillRect(QRect(QPoint(x + 8, 79), QPoint(x + 16 - 1, 96 - 1)), bDown ? Qt::red : Qt::white);
    imgKeyboard->Changed();
}

// ---- Sounding and naming ----

QString TNvx4FormCalcKeyAndTempo::GetNoteName(int32_t AMidiNote)
{
    if (AMidiNote < 0 || AMidiNote > 127)
        return {};
    const int32_t group = AMidiNote / 12;
    const QString groupName = group < static_cast<int32_t>(std::size(OctaveGroupNames))
                                  ? QString::fromUtf16(OctaveGroupNames[group])
                                  : QString();
    return Format("%s (%s)", Transpose_NoteNames()[AMidiNote % 12], groupName);
}

void TNvx4FormCalcKeyAndTempo::SoundKey(int32_t AKeyIndex, bool bOn)
{
    TNvx4Melody* melody = GlobalMelody();
    if (!melody)
        return;
    if (!bOn) {
        // Release stops everything instead of one note, so it needs no record of the pitch that
        // was started, even if the transposition has changed since.
        melody->tmpMidiAllNotesOff(true);
        return;
    }
    // Index 12 with transposition -2 sounds 12 - 2 + 48 = 58. The clamp keeps the sum a valid MIDI
    // note before it is narrowed to uint8_t.
    const auto note = static_cast<uint8_t>(std::clamp(AKeyIndex + FTranspose + FirstKeyNote, 0, 127));
    melody->tmpMidiNotesOn(std::span<const uint8_t>(&note, 1), 0, -1, NoteVelocity, 0, true);
}

void TNvx4FormCalcKeyAndTempo::ShowNoteName(int32_t AKeyIndex, bool bDown)
{
    if (bDown && AKeyIndex >= 0)
        lblNoteName->setText(QStringLiteral("音名：") + GetNoteName(AKeyIndex + FTranspose + FirstKeyNote));
    else
        lblNoteName->setText(QStringLiteral("音名：---"));
}

void TNvx4FormCalcKeyAndTempo::PressKey(int32_t AKeyIndex, bool bDown)
{
    SoundKey(AKeyIndex, bDown);
    ShowKeyMark(AKeyIndex, bDown);
    ShowNoteName(AKeyIndex, bDown);
}

void TNvx4FormCalcKeyAndTempo::KeyboardMouseDown(const QPoint& APt)
{
    const int32_t index = KeyIndexFromPoint(APt.x(), APt.y());
    PressKey(index, true);
    // Stored as the sounding pitch with the transposition of that moment, so moving the slider
    // later does not alter what NameDegree works from. Notes from the computer keyboard are not
    // stored.
    FSoundingNoteIndex_ByMouse = index + FTranspose + FirstKeyNote;
}

void TNvx4FormCalcKeyAndTempo::KeyboardMouseUp(const QPoint& APt)
{
    PressKey(KeyIndexFromPoint(APt.x(), APt.y()), false);
}

// ---- Transposition and degrees ----

void TNvx4FormCalcKeyAndTempo::UpdateHMI_Transpose()
{
    // Adding 60 and then wrapping twice keeps the index in 0..11 for negative values too: -2 gives
    // 58 % 12 = 10.
    lblTranspose->setText(
        Format("移调：%d --> %s", FTranspose, Transpose_NoteNames()[((FTranspose + 60) % 12 + 12) % 12]));
}

void TNvx4FormCalcKeyAndTempo::NameDegree(int32_t ADegree)
{
    if (!FSoundingNoteIndex_ByMouse || ADegree < 1 || ADegree > 7)
        return;
    if (TNvx4Melody* melody = GlobalMelody())
        melody->tmpMidiAllNotesOff(true);
    // Subtracting the degree's offset gives the key note, and % 12 its pitch class, which fits the
    // slider's range. For note 62, degree 2 gives (62 - 2) % 12 = 0 and degree 3 gives (62 - 4) %
    // 12 = 10. The result replaces the old transposition instead of adding to it.
    trkTranspose->setValue((*FSoundingNoteIndex_ByMouse - DegreeOffsets[ADegree - 1]) % 12);
}

void TNvx4FormCalcKeyAndTempo::ResetTranspose() { trkTranspose->setValue(0); }

void TNvx4FormCalcKeyAndTempo::SetKey()
{
    if (FInfo.OnChangeKey)
        FInfo.OnChangeKey(trkTranspose->value());
}

void TNvx4FormCalcKeyAndTempo::SetTempo()
{
    if (FTempo_Average > 0 && FInfo.OnChangeTempo)
        FInfo.OnChangeTempo(FTempo_Average);
}

// ---- Tapping ----

void TNvx4FormCalcKeyAndTempo::TapTempo()
{
    const int64_t now = Clock().NowMs();
    // A first tap has no predecessor and takes TapMaxMs as its interval, which sends it into the
    // restart branch.
    const int64_t dt = FAtTickCount_Prev ? now - *FAtTickCount_Prev : TapMaxMs;
    FAtTickCount_Prev = now;
    // The tap that breaks the series also starts the new one, so the next tap in range already
    // gives a tempo.
    if (dt <= TapMinMs || dt >= TapMaxMs) {
        FTempo_Instant = 0;
        FTempo_Average = 0;
        lblTempo->setText(TempoNone);
        FAtTickCount_Start = now;
        FTapCount = 0;
        return;
    }
    ++FTapCount;
    const auto interval = static_cast<int32_t>(dt);
    const int32_t p = Ftime_TickCount_Prev;
    const float r = static_cast<float>(p) / static_cast<float>(interval);
    const bool bSmooth = p != 0 && r >= 1.0f / SmoothFactor && r <= SmoothFactor;
    // Similar intervals are blended 4 to 1 in favour of the previous value: after 500, an interval
    // of 510 gives (2000 + 510) / 5 = 502. This feeds FTempo_Instant and the next blend, not the
    // tempo shown.
    const int32_t t = bSmooth ? (4 * p + interval) / 5 : interval;
    FTempo_Instant = 60000.0f / static_cast<float>(t);
    // Mean interval since the first tap, with half of FTapCount added to round; FTapCount counts
    // intervals, not taps. Taps at 0, 500 and 1010 ms give (1010 + 1) / 2 = 505, shown as 118.8.
    // It cannot be 0, as each interval counted exceeds TapMinMs.
    const auto mean = static_cast<int32_t>((now - FAtTickCount_Start + FTapCount / 2) / FTapCount);
    FTempo_Average = 60000.0f / static_cast<float>(mean);
    lblTempo->setText(Format("速度(拍/分)：%.1f", static_cast<double>(FTempo_Average)));
    Ftime_TickCount_Prev = t;
}

// ---- Keys ----

void TNvx4FormCalcKeyAndTempo::SetLumetoKeyEnabled(bool AValue)
{
    FLumetoKeyEnabled = AValue;
    MyLumetoKey->SetEnabled(AValue);
    if (AValue)
        TLumetoKey::KeyStatus_Clear_All();
}

void TNvx4FormCalcKeyAndTempo::OnSoundKeyDown(int32_t NoteIndex, bool bAtLeftKB, int32_t KeyIndex)
{
    // The arrow keys of the right-hand keyboard step the transposition.
    if (!bAtLeftKB && KeyIndex >= 0 && KeyIndex <= 3) {
        // Indexes 0 and 1 step down, 2 and 3 step up; QSlider itself holds the value within
        // -12..12.
        trkTranspose->setValue(trkTranspose->value() + (KeyIndex <= 1 ? -1 : 1));
        return;
    }
    PressKey(NoteIndex < 0 ? -1 : NoteIndex - FirstKeyNote, true);
}

void TNvx4FormCalcKeyAndTempo::OnOtherKey(uint16_t Key)
{
    if (Key >= CodeF1 && Key <= CodeF7) {
        NameDegree(Key - CodeF1 + 1);
        return;
    }
    switch (Key) {
    case VK_ESCAPE:
    case LumetoKey_Enter: btnOKClick(); break;
    case CodeF8: ResetTranspose(); break;
    case CodeF9: SetKey(); break;
    case CodeF11: SetTempo(); break;
    case LumetoKey_Space: TapTempo(); break;
    default: break;
    }
}

void TNvx4FormCalcKeyAndTempo::changeEvent(QEvent* AEvent)
{
    // Losing activation gives the keys up, so typing in another window plays nothing here;
    // becoming active takes them back.
    if (AEvent->type() == QEvent::ActivationChange)
        SetLumetoKeyEnabled(isActiveWindow());
    TNvx4HMIForm::changeEvent(AEvent);
}

void TNvx4FormCalcKeyAndTempo::hideEvent(QHideEvent* AEvent)
{
    // Disabled before the notes are stopped, so that no further key press starts a note after the
    // notes-off.
    SetLumetoKeyEnabled(false);
    if (TNvx4Melody* melody = GlobalMelody())
        melody->tmpMidiAllNotesOff(false);
    TNvx4HMIForm::hideEvent(AEvent);
}

bool ShowFormCalcKeyAndTempo(TrecNvx4FormInfo_CalcKeyAndTempo& AInfo)
{
    return HMI_ShowForm<TNvx4FormCalcKeyAndTempo>(AInfo);
}
