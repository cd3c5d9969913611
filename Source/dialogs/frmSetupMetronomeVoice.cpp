/*
 * Lets the user pick and hear the percussion sounds of the metronome, the jazz kit and the drum
 * characters. ShowInfo spreads a record over the controls and GetInfoFromHMI rebuilds one; both go
 * through ListFields, so a list maps to the same field in both directions. The whole test runs in
 * the global melody and receives changed settings through PublishCurrent. FRunningTest tells which
 * test is on: negative for none, 0 for the click, 1 for the kit. Closing or destroying the window
 * stops it.
 */
#include "frmSetupMetronomeVoice.h"

#include "MidiGloable.h"
#include "MyUtils.Format.h"
#include "MyUtils.Melody.h"

#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {

// MIDI velocity, whose top value is 127.
constexpr int32_t TestVelocity = 100;
const QString WholeTestCaption = QStringLiteral("整体测试");
const QString WholeTestRunningCaption = QStringLiteral("正在测试...");

// Plain pointers and a QRect let the table be constexpr; the strings are made when the controls
// are built. Name must start with a three-letter prefix, which the constructor swaps to name the
// label and the test button.
struct TVoiceListRow {
    const char16_t* Name;
    const char16_t* Caption;
    QRect Geometry;
};
// In the order of TNvx5FormSetupMetronomeVoice::TVoiceList.
constexpr TVoiceListRow VoiceListRows[] = {
    {u"cbbNoteFirst", u"首拍音色：", {90, 30, 200, 22}},  {u"cbbNoteOther", u"其他拍音色：", {90, 58, 200, 22}},
    {u"cbbJazzBass", u"大鼓：", {90, 130, 200, 22}},      {u"cbbJazzSnare", u"小鼓：", {90, 158, 200, 22}},
    {u"cbbJazzHiHat", u"镲：", {90, 186, 200, 22}},       {u"cbbDrumDefault", u"缺省音色：", {90, 258, 200, 22}},
};

QStringList GMDrumListItems()
{
    // The row index is the MIDI note itself and the caption counts from 1, so note 35 stands in
    // row 35 under the number 36. Other methods rely on this by using currentIndex as the note.
    QStringList items;
    for (int32_t note = 0; note < 128; ++note)
        items << Format("%d:%s", note + 1, GetGMDrumName(note, false));
    return items;
}

// The fields of the block the lists edit, in list order.
std::array<uint8_t*, TNvx5FormSetupMetronomeVoice::VoiceListCount>
ListFields(TrecNvx5FormInfo_SetupMetronomeVoice& AInfo)
{
    // The pointers lead into the caller's record and are valid no longer than it is. The last one
    // lies in the Drums part, not in Metronome.
    TrecNvx5MakeBufferOptions_MetronomeData& m = AInfo.Metronome;
    return {&m.Note_First, &m.Note_Other, &m.Jazz_Note_Bass, &m.Jazz_Note_Snare, &m.Jazz_Note_HiHat,
            &AInfo.Drums.NoteForX};
}

// Starts or ends the notes on the percussion channel. The call with bDown false must get the same
// notes as the one with true, or some are left without their note-off. Without a melody or notes
// nothing is sent.
void SoundDrumNotes(std::span<const uint8_t> ANotes, bool bDown)
{
    TNvx4Melody* melody = GlobalMelody();
    if (!melody || ANotes.empty())
        return;
    if (bDown)
        melody->NotesOn(MidiPercussionChannel, ANotes, TestVelocity);
    else
        melody->NotesOff(MidiPercussionChannel, ANotes);
}

} // namespace

TNvx5FormSetupMetronomeVoice::TNvx5FormSetupMetronomeVoice()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormSetupMetronomeVoice"), QStringLiteral("设置自动节拍和锣鼓经"), 620, 420)
{
    FbCtrlEnterIsOK = true;
    AddGroupBox(QStringLiteral("gbClick"), QStringLiteral("自动节拍"), {10, 8, 600, 80});
    AddGroupBox(QStringLiteral("gbKit"), QStringLiteral("爵士鼓"), {10, 108, 600, 108});
    const QStringList items = GMDrumListItems();
    for (int32_t i = 0; i < VoiceListCount; ++i) {
        const TVoiceListRow& row = VoiceListRows[i];
        const QRect& g = row.Geometry;
        // Swaps the first three letters: cbbNoteFirst gives lblNoteFirst here and btnTestNoteFirst
        // below.
        AddLabel(QString::fromUtf16(row.Name).replace(0, 3, QStringLiteral("lbl")), QString::fromUtf16(row.Caption),
                 {g.x() - 72, g.y(), 70, g.height()});
        QComboBox* list = AddComboBox(QString::fromUtf16(row.Name), items, g);
        list->setMaxVisibleItems(32);
        // activated fires for a choice by the user and not for setCurrentIndex, so filling the
        // lists in ShowInfo does not publish a half-filled record. Code that changes the lists
        // itself must publish afterwards.
        connect(list, &QComboBox::activated, this, [this, i] { ListChanged(i); });
        FLists[i] = list;
        QPushButton* test = AddButton(QString::fromUtf16(row.Name).replace(0, 3, QStringLiteral("btnTest")),
                                      QStringLiteral("测试"), {g.right() + 6, g.y(), 50, g.height()}, {});
        // Pressed and released are separate so that the note lasts as long as the button is held.
        connect(test, &QPushButton::pressed, this, [this, i] { SoundListNote(i, true); });
        connect(test, &QPushButton::released, this, [this, i] { SoundListNote(i, false); });
        FTestButtons[i] = test;
    }
    // The flag doubles as the array index of the menus and whole-test buttons: false is 0 for the
    // click, true is 1 for the kit.
    for (const bool bKit : {false, true}) {
        const int y = bKit ? 130 : 30;
        QPushButton* presets = AddButton(bKit ? QStringLiteral("btnKitPresets") : QStringLiteral("btnClickPresets"),
                                         QStringLiteral("方案"), {360, y, 70, 22}, {});
        auto* menu = new QMenu(this);
        for (int32_t k = 0; k < PresetCount; ++k)
            menu->addAction(Format("方案%d", k + 1), this, [this, bKit, k] { ApplyPreset(bKit, k); });
        presets->setMenu(menu);
        FPresetMenus[bKit] = menu;
        FWholeTestButtons[bKit] =
            AddButton(bKit ? QStringLiteral("btnWholeTestKit") : QStringLiteral("btnWholeTestClick"), WholeTestCaption,
                      {440, y, 90, 22}, [this, bKit] { WholeTestClick(bKit); });
    }

    AddLabel(QStringLiteral("lblDrumChars"), QStringLiteral("其他音色："), {18, 290, 70, 22});
    memDrumChars = new QPlainTextEdit(this);
    memDrumChars->setObjectName(QStringLiteral("memDrumChars"));
    memDrumChars->setGeometry(90, 290, 260, 90);
    QPushButton* caretTest =
        AddButton(QStringLiteral("btnTestCaretLine"), QStringLiteral("测试 (光标行)"), {360, 290, 100, 22}, {});
    connect(caretTest, &QPushButton::pressed, this, [this] { SoundCaretLine(true); });
    connect(caretTest, &QPushButton::released, this, [this] { SoundCaretLine(false); });

    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), {10, 388, 90, 26}, [this] {
        // An empty initializer gives a default record, which resets the lists and the
        // drum-character text together.
        ShowInfo({});
        if (IsTestRunning())
            PublishCurrent(FRunningTest == 1);
    });
    AddOKCancelRemove({440, 388, 80, 26}, {530, 388, 80, 26}, nullptr);
}

// Covers a window destroyed without passing through done. The buttons that StopTest relabels still
// exist, as child widgets are deleted after this body has run.
TNvx5FormSetupMetronomeVoice::~TNvx5FormSetupMetronomeVoice() { StopTest(); }

void TNvx5FormSetupMetronomeVoice::SetHMIFromInfo(const TrecNvx5FormInfo_SetupMetronomeVoice& AInfo) { ShowInfo(AInfo); }

void TNvx5FormSetupMetronomeVoice::ShowInfo(const TrecNvx5FormInfo_SetupMetronomeVoice& AInfo)
{
    // Copied because ListFields hands out writable pointers and needs a non-const record.
    TrecNvx5FormInfo_SetupMetronomeVoice info = AInfo;
    const auto fields = ListFields(info);
    // A value of 128 or more has no row, so its list keeps the selection it had.
    for (int32_t i = 0; i < VoiceListCount; ++i)
        if (*fields[i] < 128)
            FLists[i]->setCurrentIndex(*fields[i]);
    memDrumChars->setPlainText(info.Drums.CustomDrumCharItems.ToText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TNvx5FormSetupMetronomeVoice::GetInfoFromHMI(TrecNvx5FormInfo_SetupMetronomeVoice& AInfo) const
{
    // Starts from a default record, so a list without a selection leaves its field at the default.
    // No control here holds bUseJazzForMetronome; PublishCurrent and WholeTestClick set it
    // themselves after this call.
    TrecNvx5FormInfo_SetupMetronomeVoice info;
    const auto fields = ListFields(info);
    for (int32_t i = 0; i < VoiceListCount; ++i)
        if (FLists[i]->currentIndex() >= 0)
            *fields[i] = static_cast<uint8_t>(FLists[i]->currentIndex());
    info.Drums.CustomDrumCharItems.FromText(memDrumChars->toPlainText());
    AInfo = info;
}

void TNvx5FormSetupMetronomeVoice::ApplyPreset(bool bKit, int32_t AType)
{
    TrecNvx5FormInfo_SetupMetronomeVoice info;
    // The current choices are read first, so whatever the preset leaves alone keeps the user's
    // value when the record is shown again.
    GetInfoFromHMI(info);
    if (bKit)
        info.Metronome.SetToJazzType(AType);
    else
        info.Metronome.SetToSimpleMetronomeType(AType);
    ShowInfo(info);
    if (IsTestRunning())
        PublishCurrent(bKit);
}

void TNvx5FormSetupMetronomeVoice::ListChanged(int32_t AList)
{
    // The last list edits the drum characters' NoteForX, which lies outside the metronome block
    // that PublishCurrent sends.
    if (AList != vlDefault)
        PublishCurrent(IsKitList(AList));
}

void TNvx5FormSetupMetronomeVoice::PublishCurrent(bool bKit) const
{
    TNvx4Melody* melody = GlobalMelody();
    if (!melody)
        return;
    TrecNvx5FormInfo_SetupMetronomeVoice info;
    GetInfoFromHMI(info);
    // The flag comes from the caller, since it decides whether the click or the kit sounds are
    // being tried.
    info.Metronome.bUseJazzForMetronome = bKit;
    melody->TestMetronome_Publish(info.Metronome);
}

void TNvx5FormSetupMetronomeVoice::WholeTestClick(bool bKit)
{
    // Read before StopTest, which resets FRunningTest to -1. With the click running (0), another
    // press on its button just stops it, while the kit button stops the click, starts the kit and
    // leaves 1.
    const bool bWasThisTest = FRunningTest == static_cast<int32_t>(bKit);
    StopTest();
    TNvx4Melody* melody = GlobalMelody();
    if (bWasThisTest || !melody)
        return;
    FWholeTestButtons[bKit]->setText(WholeTestRunningCaption);
    FWholeTestButtons[!bKit]->setText(WholeTestCaption);
    PublishCurrent(bKit);
    TrecNvx5FormInfo_SetupMetronomeVoice info;
    GetInfoFromHMI(info);
    info.Metronome.bUseJazzForMetronome = bKit;
    melody->TestMetronome_Start(info.Metronome);
    FRunningTest = bKit;
}

void TNvx5FormSetupMetronomeVoice::StopTest()
{
    // Makes repeated calls harmless: done stops the test and the destructor calls this again.
    if (FRunningTest < 0)
        return;
    FRunningTest = -1;
    if (TNvx4Melody* melody = GlobalMelody())
        melody->TestMetronome_Stop();
    for (QPushButton* button : FWholeTestButtons)
        button->setText(WholeTestCaption);
}

// OK, Cancel and Esc in a Qt dialog end in done, so the test is stopped here before the window
// closes.
void TNvx5FormSetupMetronomeVoice::done(int AResult)
{
    StopTest();
    TNvx4HMIForm::done(AResult);
}

void TNvx5FormSetupMetronomeVoice::SoundListNote(int32_t AList, bool bDown)
{
    const int32_t note = FLists[AList]->currentIndex();
    // No row is selected (-1), and the cast below would turn that into 255, which is no MIDI note.
    if (note < 0)
        return;
    const uint8_t notes[] = {static_cast<uint8_t>(note)};
    SoundDrumNotes(notes, bDown);
}

void TNvx5FormSetupMetronomeVoice::SoundCaretLine(bool bDown)
{
    // The line is parsed on the press and its notes are kept for the release, so the same notes
    // are ended even if the text or caret has changed meanwhile. A line that does not parse leaves
    // the set empty, and neither call sounds anything.
    if (bDown) {
        TrecNvx5MakeBufferOptions_DrumChar_Custom_Item item;
        FCaretLineNotes.clear();
        if (item.FromText(memDrumChars->textCursor().block().text()))
            FCaretLineNotes = item.GetVoices();
        SoundDrumNotes(FCaretLineNotes, true);
        return;
    }
    SoundDrumNotes(FCaretLineNotes, false);
    FCaretLineNotes.clear();
}

bool ShowFormSetupMetronomeVoice(TrecNvx5FormInfo_SetupMetronomeVoice& ABlock)
{
    return HMI_ShowForm<TNvx5FormSetupMetronomeVoice>(ABlock);
}
