/*
 * Holds two dialogs, one for the play options and one for picking a General MIDI voice. The first
 * edits FOptions, a copy of the caller's record: handlers write each change into it at once, and
 * RefreshControls shows it again, with FbFilling set so that filling the controls is not taken for
 * user input. The picker keeps its choice in FSelected and lets it be tried on a drawn keyboard.
 * Both sound notes through GlobalMelody and stay silent when there is none. The callers' records
 * are written only after OK.
 */
#include "frmEditPlayOptions.h"

#include "MidiGloable.h"
#include "MyUtils.Format.h"
#include "MyUtils.Melody.h"
#include "Nvx4.Buffer.MelodyDriver.h"
#include "frmSetupMetronomeVoice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>

namespace {

// Velocities and volumes move on a grid of this size, see PlayOptions_StepValue.
constexpr int32_t VolumeStep = 5;
// The test buttons sound on a channel of their own.
constexpr int32_t TestChannel = 15;
// MIDI note 60 is middle C.
constexpr int32_t TestNote = 60;
constexpr int32_t TestVelocity = 100;
constexpr int32_t PartRowHeight = 24;

// The list index is the zero-based MIDI program number, so combo boxes filled from it need no
// conversion.
QStringList GMProgramNames()
{
    QStringList names;
    for (int32_t i = 0; i < 128; ++i)
        names << GetGMProgramName(i, true);
    return names;
}

// Sounds AProgram's note on the test channel while a button is held.
void SoundTestNote(int32_t AProgram, bool bDown)
{
    TNvx4Melody* melody = GlobalMelody();
    // Without a synthesizer the test buttons do nothing.
    if (!melody)
        return;
    // The program is changed before the note starts, otherwise the note would sound in the voice
    // tested before. The release has to name the same channel and note, or the note would go on
    // sounding.
    if (bDown) {
        melody->ChangeProgram(TestChannel, AProgram);
        melody->NoteOn(TestChannel, TestNote, TestVelocity);
    } else
        melody->NoteOff(TestChannel, TestNote);
}

// The sixteen General MIDI families of eight programs each.
constexpr const char16_t* GMFamilyNames[] = {u"钢琴",     u"色彩打击乐器", u"风琴",     u"吉他",
                                             u"贝司",     u"弦乐",         u"合奏",     u"铜管",
                                             u"簧管",     u"笛",           u"合成主音", u"合成音色",
                                             u"合成效果", u"民族乐器",     u"打击乐器", u"声音效果"};

// Programs count from 0 but are shown from 1, so program 0 reads "#001".
QString VoiceCaption(int32_t AProgram) { return Format("#%.03d %s", AProgram + 1, GetGMProgramName(AProgram, false)); }

} // namespace

// Moves a value by one step and settles it on a multiple of 5 within 0 to 127. 100 goes up to 105;
// 103 goes up to 108 and is cut back to 105, or down to 98 and then 95. 125 up passes the top and
// gives 127, the one result off the grid, from which a step down leads to 122 and then 120. An
// unset volume of -1 goes to 0 in either direction.
int32_t PlayOptions_StepValue(int32_t AValue, bool bUp)
{
    const int32_t value = AValue + (bUp ? VolumeStep : -VolumeStep);
    if (value < 0)
        return 0;
    if (value >= 128)
        return 127;
    return value - value % VolumeStep;
}

// ---------------------------------------------------------------------------
// Play options
// ---------------------------------------------------------------------------

TNvx5FormPlayOptions::TNvx5FormPlayOptions()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormPlayOptions"), QStringLiteral("设置播放参数"), 620, 420)
{
    // The order of these names is shared by the captions below, the values in RefreshControls and
    // the fields in ReadCheckBoxes. All four lists must be changed together, or a box would switch
    // another box's option.
    const char* names[] = {"cbWithRepeat", "cbWithZhuangShiYin",   "cbWithSlur",       "cbWithAttachBranch",
                           "cbWithLongRest", "cbWithRepeatNoCount", "cbWithComplexPlay", "cbShortenDuration",
                           "cbWithPrepareBeat"};
    const char16_t* captions[] = {u"反复", u"装饰音", u"连线", u"临时声部", u"长休止", u"无定次反复", u"播放记号",
                                  u"缩短时值", u"预备拍（2个小节）"};
    for (size_t i = 0; i < FCheckBoxes.size(); ++i) {
        // Three boxes to a row: box 7 lands in column 1 of row 2, at x 120 and y 58.
        FCheckBoxes[i] = AddCheckBox(QString::fromLatin1(names[i]), QString::fromUtf16(captions[i]),
                                     {10 + int(i % 3) * 110, 10 + int(i / 3) * 24, 150, 22});
        // toggled also fires when code calls setChecked, which is why ReadCheckBoxes tests
        // FbFilling.
        connect(FCheckBoxes[i], &QCheckBox::toggled, this, [this] { ReadCheckBoxes(); });
    }
    // The long rest and uncounted repeat boxes cannot be changed here, but they still show their
    // options and are read back with the others.
    FCheckBoxes[4]->setEnabled(false);
    FCheckBoxes[5]->setEnabled(false);

    // Velocities.
    struct TVelocityRow {
        const char* Name;
        const char16_t* Caption;
        // A pointer to member lets one loop serve three different fields of FOptions.
        uint8_t TrecNvx5MakeBufferOptions::*Field;
        QLabel** Label;
    };
    const TVelocityRow velocities[] = {
        {"Melody", u"旋律：", &TrecNvx5MakeBufferOptions::VelocityForMelody, &lblVelocityMelody},
        {"Accomp", u"过门：", &TrecNvx5MakeBufferOptions::VelocityForAccomp, &lblVelocityAccomp},
        {"Metronome", u"节拍：", &TrecNvx5MakeBufferOptions::VelocityForMetronome, &lblVelocityMetronome}};
    int y = 90;
    for (const TVelocityRow& row : velocities) {
        const QString name = QString::fromLatin1(row.Name);
        AddLabel(QStringLiteral("lblVelocityCaption") + name, QString::fromUtf16(row.Caption), {360, y, 50, 22});
        *row.Label = AddLabel(QStringLiteral("lblVelocity") + name, QString(), {410, y, 40, 22});
        TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDownVelocity") + name, {450, y, 30, 22});
        // The field and label are captured by value because row and its array are gone once the
        // constructor ends. The label must already be assigned above, since its pointer is copied
        // at this point.
        upDown->OnClick = [this, field = row.Field, label = *row.Label](bool bUp) {
            StepVelocity(FOptions.*field, label, bUp);
        };
        y += 26;
    }
    AddLabel(QStringLiteral("lblVelocityRemark"), QStringLiteral("这里的力度，\r\n指的是速度，\r\n就是Velocity."),
             {500, 90, 110, 70});

    // The accompaniment's voice and the three fixed volumes.
    AddLabel(QStringLiteral("lblAccompVoice"), QStringLiteral("过门："), {10, 90, 50, 22});
    cbbAccompVoice = AddComboBox(QStringLiteral("cbbAccompVoice"), GMProgramNames(), {60, 90, 200, 22});
    connect(cbbAccompVoice, &QComboBox::activated, this, [this](int AIndex) {
        if (!FbFilling)
            FOptions.SetAccompVoiceFromVoice(AIndex);
    });
    // PartRowCount is one past the last part and serves as the tag for the accompaniment. The
    // button is looked up by name when clicked, because its pointer does not exist yet while this
    // handler is being built.
    AddButton(QStringLiteral("sbtnAccompVoiceGroup"), QStringLiteral("…"), {262, 90, 24, 22}, [this] {
        ShowVoiceGroupMenu(PartRowCount, findChild<QWidget*>(QStringLiteral("sbtnAccompVoiceGroup")));
    });
    auto* accompTest = AddButton(QStringLiteral("sbtnAccompTest"), QStringLiteral("测试"), {290, 90, 50, 22}, {});
    // Press and release are handled separately so that the note lasts as long as the button is
    // held. The voice is read from FOptions at that moment, so a newly chosen one is heard at
    // once.
    connect(accompTest, &QPushButton::pressed, this, [this] { TestVoice(FOptions.FAccompVoice, true); });
    connect(accompTest, &QPushButton::released, this, [this] { TestVoice(FOptions.FAccompVoice, false); });
    struct TVolumeRow {
        const char* Name;
        const char16_t* Caption;
        int32_t Channel;
        QLabel** Label;
    };
    // These three volumes belong to fixed MIDI channels and live in the same InitVolume array as
    // the volumes of the parts.
    const TVolumeRow volumes[] = {{"Accomp", u"过门音量：", AccompChannel, &lblVolumeAccomp},
                                  {"Dual", u"双音色音量：", DualVoiceChannel, &lblVolumeDual},
                                  {"Metronome", u"节拍音量：", DrumChannel, &lblVolumeMetronome}};
    y = 120;
    for (const TVolumeRow& row : volumes) {
        const QString name = QString::fromLatin1(row.Name);
        AddLabel(QStringLiteral("lblVolumeCaption") + name, QString::fromUtf16(row.Caption), {10, y, 90, 22});
        *row.Label = AddLabel(QStringLiteral("lblVolume") + name, QString(), {100, y, 40, 22});
        TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDownVolume") + name, {140, y, 30, 22});
        upDown->OnClick = [this, channel = row.Channel](bool bUp) { StepChannelVolume(channel, bUp); };
        y += 26;
    }

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setGeometry(10, 200, 600, 170);
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("PartRows"));
    // Sized for all the rows, with 2 pixels of margin above and below; the scroll area shows a
    // part of it.
    rows->resize(580, PartRowCount * PartRowHeight + 4);
    ScrollBox->setWidget(rows);
    CreatePartRows();

    // Resets only the working copy, so Cancel still leaves the caller's options as they were.
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), {10, 385, 90, 26}, [this] {
        FOptions.SetToDefault();
        RefreshControls();
    });
    AddButton(QStringLiteral("btnMetronomeVoice"), QStringLiteral("设置自动节拍和锣鼓经…"), {110, 385, 170, 26},
              [this] { EditMetronomeVoice(); });
    AddOKCancelRemove({440, 385, 80, 26}, {530, 385, 80, 26}, nullptr);
}

// The menu is also a child of the form. Deleting it here takes it off the form's list of children,
// so the base class does not delete it a second time.
TNvx5FormPlayOptions::~TNvx5FormPlayOptions() { delete FPopupmenu_FavoriteVoices; }

// Builds one row of controls per part inside the scrolled widget. The handlers capture the row
// index by value, and the arrays keep the controls so that the refresh methods can reach them by
// part.
void TNvx5FormPlayOptions::CreatePartRows()
{
    QWidget* rows = ScrollBox->widget();
    const QStringList names = GMProgramNames();
    for (int32_t i = 0; i < PartRowCount; ++i) {
        const int y = 2 + i * PartRowHeight;
        const QString n = QString::number(i);
        PartsArray_Label_PartIndex[i] =
            AddLabel(QStringLiteral("lblPart") + n, Format("声部#%d：", i + 1), {4, y, 60, 22}, rows);
        QComboBox* voice = AddComboBox(QStringLiteral("cbbPartVoice") + n, names, {64, y, 200, 22}, rows);
        voice->setMaxVisibleItems(32);
        PartsArray_ComboBox_PartVoice[i] = voice;
        connect(voice, &QComboBox::activated, this, [this, i](int AIndex) {
            if (!FbFilling)
                FOptions.InitVoice.Programs[i] = AIndex;
        });
        // The callback is left empty because the click handler needs the button itself to place
        // the menu; it is connected below, once the pointer exists.
        QPushButton* group = AddButton(QStringLiteral("sbtnPartVoiceGroup") + n, QStringLiteral("..."),
                                       {266, y, 24, 22}, {}, rows);
        QFont bold = group->font();
        bold.setBold(true);
        group->setFont(bold);
        connect(group, &QPushButton::clicked, this, [this, i, group] { ShowVoiceGroupMenu(i, group); });
        PartsArray_SpeedButton_FavoriteVoice[i] = group;
        QPushButton* test = AddButton(QStringLiteral("sbtnPartTest") + n, QStringLiteral("测试"), {294, y, 50, 22}, {}, rows);
        // Plays the voice shown in the row's box at the time of the press.
        connect(test, &QPushButton::pressed, this,
                [this, i] { TestVoice(PartsArray_ComboBox_PartVoice[i]->currentIndex(), true); });
        connect(test, &QPushButton::released, this,
                [this, i] { TestVoice(PartsArray_ComboBox_PartVoice[i]->currentIndex(), false); });
        PartsArray_SpeedButton_TestVoice[i] = test;
        auto* volume = new QLineEdit(rows);
        volume->setObjectName(QStringLiteral("edtPartVolume") + n);
        volume->setGeometry(350, y, 31, 22);
        volume->setAlignment(Qt::AlignRight);
        // textEdited fires for typing only, so the setText in RefreshPartRows does not come back
        // here.
        connect(volume, &QLineEdit::textEdited, this, [this, i] { PartVolumeEdited(i); });
        PartsArray_Edit_PartVolume[i] = volume;
        TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDownPartVolume") + n, {382, y, 30, 22}, rows);
        // Volumes are stored by channel, not by part, so the part's channel is looked up at each
        // click.
        upDown->OnClick = [this, i](bool bUp) {
            StepChannelVolume(INvx4MelodyDriver::GetMidiChannelFromPartIndex(i), bUp);
        };
        PartsArray_UpDown_PartVolume[i] = upDown;
        QCheckBox* solo = AddCheckBox(QStringLiteral("cbSoloPart") + n, QStringLiteral("独奏"), {420, y, 60, 22}, rows);
        // clicked reports user actions only; the setChecked calls in RefreshSolo therefore do not
        // lead back into SoloClick.
        connect(solo, &QCheckBox::clicked, this, [this, i](bool bChecked) { SoloClick(i, bChecked); });
        PartsArray_CheckBox_SoloPart[i] = solo;
    }
}

void TNvx5FormPlayOptions::SetHMIFromInfo(const TrecNvx5MakeBufferOptions& AOptions)
{
    FOptions = AOptions;
    RefreshControls();
}

// Shows FOptions in the controls. The flag must be set before the first setChecked: its toggled
// signal runs ReadCheckBoxes, which reads all the boxes and would overwrite options whose boxes
// have not been filled yet.
void TNvx5FormPlayOptions::RefreshControls()
{
    FbFilling = true;
    const bool values[] = {FOptions.bWithRepeat,        FOptions.bWithZhuangShiYin, FOptions.bWithSlur,
                           FOptions.bWithAttachBranch,  FOptions.bWithLongRest,     FOptions.bWithRepeatNoCount,
                           FOptions.bWithComplexPlay,   FOptions.bShortenDuration,  FOptions.Metronome.bWithPrepareBeat};
    for (size_t i = 0; i < FCheckBoxes.size(); ++i)
        FCheckBoxes[i]->setChecked(values[i]);
    lblVelocityMelody->setText(Format("%d", FOptions.VelocityForMelody));
    lblVelocityAccomp->setText(Format("%d", FOptions.VelocityForAccomp));
    lblVelocityMetronome->setText(Format("%d", FOptions.VelocityForMetronome));
    // A voice outside 0 to 127 is shown as the first program, while FOptions keeps the stored
    // number until the user picks another.
    cbbAccompVoice->setCurrentIndex(FOptions.FAccompVoice > 127 || FOptions.FAccompVoice < 0 ? 0 : FOptions.FAccompVoice);
    lblVolumeAccomp->setText(Format("%d", FOptions.InitVolume.Values[AccompChannel]));
    lblVolumeDual->setText(Format("%d", FOptions.InitVolume.Values[DualVoiceChannel]));
    lblVolumeMetronome->setText(Format("%d", FOptions.InitVolume.Values[DrumChannel]));
    RefreshPartRows();
    RefreshSolo();
    FbFilling = false;
}

void TNvx5FormPlayOptions::RefreshPartRows()
{
    // This can run inside RefreshControls, so the flag is put back to what it was. Clearing it
    // outright would lift the guard before the outer refresh has finished.
    const bool bWasFilling = FbFilling;
    FbFilling = true;
    for (int32_t i = 0; i < PartRowCount; ++i) {
        const int32_t program = FOptions.InitVoice.GetPartVoice(i);
        // A part without a valid program shows an empty box: index -1 clears the selection.
        PartsArray_ComboBox_PartVoice[i]->setCurrentIndex(program >= 0 && program <= 127 ? program : -1);
        const int32_t channel = INvx4MelodyDriver::GetMidiChannelFromPartIndex(i);
        const int32_t volume = channel >= 0 && channel <= 127 ? FOptions.InitVolume.Values[channel] : -1;
        PartsArray_Edit_PartVolume[i]->setText(Format("%d", volume));
    }
    FbFilling = bWasFilling;
}

void TNvx5FormPlayOptions::EditMetronomeVoice()
{
    // The dialog works on copies of the two records, so cancelling it leaves FOptions unchanged.
    TrecNvx5FormInfo_SetupMetronomeVoice block{FOptions.Metronome, FOptions.Drums};
    if (!ShowFormSetupMetronomeVoice(block))
        return;
    // The notes and drums change; the switches stay as the play options set them.
    TrecNvx5MakeBufferOptions_MetronomeData& m = FOptions.Metronome;
    m.Note_First = block.Metronome.Note_First;
    m.Note_Other = block.Metronome.Note_Other;
    m.Jazz_Note_Bass = block.Metronome.Jazz_Note_Bass;
    m.Jazz_Note_HiHat = block.Metronome.Jazz_Note_HiHat;
    m.Jazz_Note_Snare = block.Metronome.Jazz_Note_Snare;
    FOptions.Drums = block.Drums;
}

// At most one box ends up checked, as there is a single index; with -1 none is.
void TNvx5FormPlayOptions::RefreshSolo()
{
    for (int32_t i = 0; i < PartRowCount; ++i)
        PartsArray_CheckBox_SoloPart[i]->setChecked(FOptions.PartIndexOfSolo == i);
}

// Makes solo exclusive across the rows. Checking part 2 while part 0 is solo stores 2, and the
// refresh then clears the box of part 0; unchecking stores -1, which means no solo.
void TNvx5FormPlayOptions::SoloClick(int32_t APart, bool bChecked)
{
    FOptions.PartIndexOfSolo = bChecked ? APart : -1;
    RefreshSolo();
}

// Reads all the boxes whichever one changed; the fields are listed in the order the boxes were
// created in.
void TNvx5FormPlayOptions::ReadCheckBoxes()
{
    if (FbFilling)
        return;
    bool* fields[] = {&FOptions.bWithRepeat,       &FOptions.bWithZhuangShiYin, &FOptions.bWithSlur,
                      &FOptions.bWithAttachBranch, &FOptions.bWithLongRest,     &FOptions.bWithRepeatNoCount,
                      &FOptions.bWithComplexPlay,  &FOptions.bShortenDuration,  &FOptions.Metronome.bWithPrepareBeat};
    for (size_t i = 0; i < FCheckBoxes.size(); ++i)
        *fields[i] = FCheckBoxes[i]->isChecked();
}

void TNvx5FormPlayOptions::StepVelocity(uint8_t& AValue, QLabel* ALabel, bool bUp)
{
    // The stepped value lies between 0 and 127, so the narrowing cast loses nothing.
    AValue = static_cast<uint8_t>(PlayOptions_StepValue(AValue, bUp));
    ALabel->setText(Format("%d", AValue));
}

void TNvx5FormPlayOptions::StepChannelVolume(int32_t AChannel, bool bUp)
{
    // Keeps the array access in range; a part for which no channel is found may pass a negative
    // number.
    if (AChannel < 0 || AChannel >= MidiChannelCount)
        return;
    int32_t& volume = FOptions.InitVolume.Values[AChannel];
    volume = PlayOptions_StepValue(volume, bUp);
    // The channel may belong to a part row or to one of the fixed volumes, so everything is
    // refreshed instead of looking for the right control.
    RefreshControls();
}

// Stores the volume while it is being typed. An empty or non-numeric text gives -1, the value for
// no volume set. The controls are not refreshed here, so the text and cursor stay as the user left
// them.
void TNvx5FormPlayOptions::PartVolumeEdited(int32_t APart)
{
    const int32_t channel = INvx4MelodyDriver::GetMidiChannelFromPartIndex(APart);
    if (FbFilling || channel < 0)
        return;
    bool bOk = false;
    const int32_t value = PartsArray_Edit_PartVolume[APart]->text().trimmed().toInt(&bOk);
    FOptions.InitVolume.Values[channel] = bOk ? value : -1;
}

void TNvx5FormPlayOptions::TestVoice(int32_t AProgram, bool bDown) { SoundTestNote(AProgram, bDown); }

// Offers the voice groups for one part, or for the accompaniment when ATag is PartRowCount. The
// menu is rebuilt for each call, and the tag is kept in a member because the choice is made after
// this method has returned.
void TNvx5FormPlayOptions::ShowVoiceGroupMenu(int32_t ATag, QWidget* AButton)
{
    FTagForSpeedButton = ATag;
    delete FPopupmenu_FavoriteVoices;
    FPopupmenu_FavoriteVoices = new QMenu(this);
    FPopupmenu_FavoriteVoices->setObjectName(QStringLiteral("FPopupmenu_FavoriteVoices"));
    for (int32_t g = 0; g < VoiceGroup2Count; ++g)
        FPopupmenu_FavoriteVoices->addAction(VoiceGroup2_GetName(g), this, [this, g] {
            const int32_t program = TrecNvx5Voice::GetVoiceFromVoiceGroup(g);
            if (FTagForSpeedButton < PartRowCount)
                FOptions.InitVoice.SetPartVoice(FTagForSpeedButton, program);
            else
                FOptions.SetAccompVoiceFromVoice(program);
            RefreshControls();
        });
    // popup returns at once, unlike exec, so the menu has to outlive this call as a member. It
    // opens at the lower left corner of the button.
    FPopupmenu_FavoriteVoices->popup(AButton ? AButton->mapToGlobal(QPoint(0, AButton->height())) : QPoint());
}

bool ShowFormEditPlayOptions(TrecNvx5MakeBufferOptions& AOptions)
{
    TNvx5FormPlayOptions form;
    form.SetHMIFromInfo(AOptions);
    if (form.ShowModal() != mrOk)
        return false;
    form.GetInfoFromHMI(AOptions);
    return true;
}

// ---------------------------------------------------------------------------
// Voice picker
// ---------------------------------------------------------------------------

namespace {

// Degrees C D E F G A B of a white key in semitones.
constexpr int32_t WhiteKeySemitones[] = {0, 2, 4, 5, 7, 9, 11};
// The white keys with a black key just above them: C D F G A.
constexpr bool HasBlackAbove[] = {true, true, false, true, true, true, false};
// A black key covers the last 4 pixels of its 16 pixel white key and the first 4 of the next one,
// 8 in all. BlackEdgeWidth is that same 4, used by KeyNoteAt, so the drawn and the clickable areas
// agree only while these numbers match.
constexpr int32_t BlackKeyLeft = 12;
constexpr int32_t BlackEdgeWidth = 4;
constexpr int32_t PickerChannel = 0;

// Draws the keyboard of the voice picker and passes mouse presses and releases on to the form. It
// holds no state of its own: the pressed key is asked from the form at each repaint, so the form
// has to call update after changing it.
class TKeyboardPicture : public QWidget {
public:
    TKeyboardPicture(TFormSelectVoice& AForm, QWidget* AParent) : QWidget(AParent), FForm(AForm) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // drawRect's outline reaches one pixel beyond the given size, hence one less here to keep
        // the bottom line visible.
        const int h = height() - 1;
        const int32_t pressed = FForm.GetKeyIndexOfPressed();
        for (int32_t w = 0; w < TFormSelectVoice::WhiteKeyCount; ++w) {
            // Seven white keys make an octave of twelve semitones. For w = 9 that is one octave
            // plus degree 2, E, so LowestNote + 12 + 4.
            const int32_t note = TFormSelectVoice::LowestNote + w / 7 * 12 + WhiteKeySemitones[w % 7];
            p.fillRect(w * 16, 0, 16, h, note == pressed ? Qt::red : Qt::white);
            p.drawRect(w * 16, 0, 16, h);
        }
        // The black keys need a second pass, since each overlaps the white key to its right, which
        // would otherwise be painted over it. The last white key is left out because its black key
        // would stick out past the end.
        for (int32_t w = 0; w + 1 < TFormSelectVoice::WhiteKeyCount; ++w)
            if (HasBlackAbove[w % 7]) {
                const int32_t note = TFormSelectVoice::LowestNote + w / 7 * 12 + WhiteKeySemitones[w % 7] + 1;
                p.fillRect(w * 16 + BlackKeyLeft, 0, 8, TFormSelectVoice::BlackKeyHeight,
                           note == pressed ? Qt::yellow : Qt::black);
            }
    }
    void mousePressEvent(QMouseEvent* AEvent) override { FForm.KeyboardMouseDown(AEvent->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override { FForm.KeyboardMouseUp(); }

private:
    TFormSelectVoice& FForm;
};

} // namespace

TFormSelectVoice::TFormSelectVoice() : TNvx4HMIForm(QStringLiteral("TFormSelectVoice"), QStringLiteral("选择音色"), 910, 840)
{
    // Six families to a row: family 7 starts at x 160, y 235, and its voices are programs 56 to
    // 63.
    for (int32_t k = 0; k < 16; ++k) {
        const int x = k % 6 * 150 + 10;
        const int y = k / 6 * 225 + 10;
        QLabel* family =
            AddLabel(QStringLiteral("lblFamily%1").arg(k), QString::fromUtf16(GMFamilyNames[k]), {x, y, 100, 20});
        QFont italic = family->font();
        italic.setItalic(true);
        italic.setPointSize(10);
        family->setFont(italic);
        for (int32_t j = 0; j < 8; ++j) {
            const int32_t program = k * 8 + j;
            // All the radio buttons share the form as parent, which makes Qt treat the 128 of them
            // as one exclusive group across the families.
            auto* button = new QRadioButton(VoiceCaption(program), this);
            button->setObjectName(QStringLiteral("rbVoice%1").arg(program));
            button->setGeometry(x, y + 24 + j * 24, 130, 22);
            // The sound effects are no instruments to play a melody with.
            button->setEnabled(program < 120);
            // clicked is not emitted by setChecked, so SelectVoice can check a button without
            // calling itself again.
            connect(button, &QRadioButton::clicked, this, [this, program] { SelectVoice(program); });
            RadioButtonArray[program] = button;
        }
    }
    lblSelected = AddLabel(QStringLiteral("lblSelected"), QString(), {10, 700, 300, 22});
    imgKeyboard = new TKeyboardPicture(*this, this);
    imgKeyboard->setObjectName(QStringLiteral("imgKeyboard"));
    // The extra pixel leaves room for the right outline of the last key.
    imgKeyboard->setGeometry(10, 726, WhiteKeyCount * WhiteKeyWidth + 1, 100);
    AddOKCancelRemove({720, 800, 80, 26}, {810, 800, 80, 26}, nullptr);
}

void TFormSelectVoice::SetHMIFromInfo(const TrecFormInfo_SelectVoice& AInfo)
{
    setWindowTitle(AInfo.Title.isEmpty() ? QStringLiteral("选择音色") : AInfo.Title);
    // A voice outside 0 to 127 becomes program 0, which also keeps the array index below within
    // bounds.
    const int32_t voice = AInfo.Voice >= 0 && AInfo.Voice <= 127 ? AInfo.Voice : 0;
    RadioButtonArray[voice]->setChecked(true);
    if (voice != AInfo.Voice)
        SelectVoice(voice);
    else {
        FSelected = voice;
        lblSelected->setText(VoiceCaption(voice));
    }
}

void TFormSelectVoice::GetInfoFromHMI(TrecFormInfo_SelectVoice& AInfo) const { AInfo.Voice = FSelected; }

// Makes AProgram the choice: the keyboard's channel switches to it, so the next key sounds in the
// new voice, and its caption is shown below the list. All the fonts are set again so that the bold
// mark leaves the previous button.
void TFormSelectVoice::SelectVoice(int32_t AProgram)
{
    FSelected = AProgram;
    if (TNvx4Melody* melody = GlobalMelody())
        melody->ChangeProgram(PickerChannel, AProgram);
    lblSelected->setText(VoiceCaption(AProgram));
    for (int32_t i = 0; i < 128; ++i) {
        QFont font = RadioButtonArray[i]->font();
        font.setBold(i == AProgram);
        RadioButtonArray[i]->setFont(font);
    }
    RadioButtonArray[AProgram]->setChecked(true);
}

// Finds the note under a point, or -1 beside the keys. With keys 16 wide, x = 30 in the upper part
// is key 1 (D) at offset 14, within the last 4 pixels, so LowestNote + 2 + 1. x = 33 is key 2 (E)
// at offset 1, giving LowestNote + 4 - 1, the same black key reached from its other side.
int32_t TFormSelectVoice::KeyNoteAt(const QPoint& APt)
{
    if (APt.x() < 0 || APt.y() < 0 || APt.x() >= WhiteKeyCount * WhiteKeyWidth)
        return -1;
    const int32_t w = APt.x() / WhiteKeyWidth;
    const int32_t degree = w % 7;
    const int32_t inKey = APt.x() % WhiteKeyWidth;
    const int32_t note = LowestNote + w / 7 * 12 + WhiteKeySemitones[degree];
    if (APt.y() < BlackKeyHeight) {
        // degree + 6 modulo 7 is the white key to the left: C looks at B, which has no black key,
        // so its left edge stays white. The tests on w keep the outer edges free of black keys
        // that are not drawn.
        const bool bHasBlackBelow = w > 0 && HasBlackAbove[(degree + 6) % 7];
        const bool bHasBlackAbove = w + 1 < WhiteKeyCount && HasBlackAbove[degree];
        if (inKey < BlackEdgeWidth && bHasBlackBelow)
            return note - 1;
        if (inKey >= WhiteKeyWidth - BlackEdgeWidth && bHasBlackAbove)
            return note + 1;
    }
    return note;
}

void TFormSelectVoice::KeyboardMouseDown(const QPoint& APt)
{
    const int32_t note = KeyNoteAt(APt);
    if (note < 0)
        return;
    // Remembered for two uses: the repaint colours this key, and KeyboardMouseUp knows that there
    // is a note to stop.
    FKeyIndexOfPressed = note;
    if (TNvx4Melody* melody = GlobalMelody())
        melody->NoteOn(PickerChannel, note, TestVelocity);
    imgKeyboard->update();
}

void TFormSelectVoice::KeyboardMouseUp()
{
    // A press that missed the keys started nothing, so its release is ignored.
    if (FKeyIndexOfPressed < 0)
        return;
    // Cleared before the repaint is requested, so the key is drawn in its normal colour again.
    FKeyIndexOfPressed = -1;
    // Silences the whole channel, so the note's number is no longer needed.
    if (TNvx4Melody* melody = GlobalMelody())
        melody->MuteChannel(PickerChannel);
    imgKeyboard->update();
}

bool ShowFormSelectVoice(TrecFormInfo_SelectVoice& AInfo)
{
    TFormSelectVoice form;
    form.SetHMIFromInfo(AInfo);
    // Any result other than OK leaves AInfo as it was, even if voices were tried in the meantime.
    if (form.ShowModal() != mrOk)
        return false;
    form.GetInfoFromHMI(AInfo);
    return true;
}
