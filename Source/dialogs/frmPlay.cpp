/*
 * Runs the playback window: it turns the score into playable content, starts, pauses and stops the
 * player, and offers voices, speed and favourite songs. Whether something plays is not stored but
 * asked from the score buffer, the global melody and the global metronome, and Timer1 polls them
 * to refresh the display. bBufferIsMade tells whether the content still matches the options;
 * whatever changes its input clears the flag. Buttons and keys end in the same few methods.
 * ShowFormPlay prepares the window, runs it and then reads the tempo result.
 */
#include "frmPlay.h"

#include "Nvx4.HMI.Common.h"
#include "MidiFile.h"
#include "MyUtils.Format.h"
#include "MyUtils.Melody.h"
#include "MyUtils.Messages.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Buffer.MelodyDriver.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Component.ScorePanel.h"
#include "Nvx4.Editor.h"
#include "QkMetronome.h"
#include "frmEditPlayOptions.h"
#include "frmNvx4Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QStringEncoder>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Five polls a second, so the display can lag behind the player by up to this time.
constexpr int32_t TimerIntervalMs = 200;
// Play from the caret starts a little before the note's first event, and
// jumps there once the player has started.
constexpr float PlayFromCaretLeadMs = 5;
constexpr int32_t PlayFromCaretJumpDelayMs = 20;
constexpr int32_t LargeScoreBasicCount = 2000;
constexpr float MinSpeedRatio = 0.3f;
constexpr float MaxSpeedRatio = 2.0f;
constexpr float SpeedStep = 0.05f;
constexpr float SpeedStepFine = 0.01f;
// Positions and steps are in milliseconds throughout; the slider and the labels convert to
// seconds.
constexpr float LineSizeMs = 1000;
constexpr float PageSizeMs = 10000;

constexpr const char16_t* DefaultFavoriteNames[] = {
    u"播放功能", u"十五的月亮", u"北国之春",     u"小苹果",         u"凉凉",
    u"铃儿响叮当", u"你笑起来真好看", u"半个月亮爬上来", u"赛马",   u"春天在哪里",
    u"好运来",   u"最亲的人",   u"爱你在心口难开", u"婚誓",     u"天上掉下个林妹妹"};

// This item is added after the group voices, so its row equals VoiceGroup2Count.
const QString OtherVoiceItem = QStringLiteral("其他…");

QString FavoriteSongsPath() { return QDir(GetProgramFolder()).filePath(QString::fromUtf16(FavoriteSongsFileName)); }

// Case-insensitive for ASCII letters only, as the list compares paths.
QString AsciiLower(const QString& AText)
{
    QString result = AText;
    // Adding 32 turns "Q" (81) into "q" (113). An accented or Chinese character falls outside the
    // range and stays as it is.
    for (QChar& c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return result;
}

QString Lines(std::initializer_list<const char16_t*> ALines)
{
    // The joined string is built before returning, while the array behind the initializer list
    // still exists.
    return HMI_LinesOf(std::span(ALines.begin(), ALines.size())).join(QStringLiteral("\r\n"));
}

} // namespace

// ---------------------------------------------------------------------------
// Favourite songs
// ---------------------------------------------------------------------------

QStringList FavoriteSongs_GetDefaultList()
{
    // Paths are not checked for existence here; loading and saving both run FavoriteSongs_Clean
    // over the list.
    QStringList list;
    for (const char16_t* name : DefaultFavoriteNames)
        list << DemoSongs_GetFileNameByName(QString::fromUtf16(name));
    return list;
}

void FavoriteSongs_Clean(QStringList& AList)
{
    // Walking from the end means a removal shifts only entries already visited. Of two equal paths
    // the earlier one stays: in a, b, A the last entry matches the first and goes.
    for (qsizetype i = AList.size() - 1; i >= 0; --i) {
        const QString& entry = AList[i];
        const QFileInfo info(entry);
        bool bRemove = entry.isEmpty() || !info.isFile() || info.suffix().compare(u"nvxabc", Qt::CaseInsensitive) != 0;
        const QString lower = AsciiLower(entry);
        // The search for an earlier duplicate is skipped once the entry is already due for
        // removal.
        for (qsizetype j = 0; !bRemove && j < i; ++j)
            bRemove = AsciiLower(AList[j]) == lower;
        // The entry is a reference into the list, so it must not be used after this removal.
        if (bRemove)
            AList.removeAt(i);
    }
}

QStringList FavoriteSongs_Load()
{
    QStringList list;
    // A list that cannot be read is as good as none: the default list
    // serves, where an error would end the menu.
    if (!QFileInfo::exists(FavoriteSongsPath()) || !ReadTextList(FavoriteSongsPath(), list))
        list = FavoriteSongs_GetDefaultList();
    list.removeAll(QString());
    FavoriteSongs_Clean(list);
    return list;
}

bool FavoriteSongs_Save(QStringList& AList)
{
    // The caller's own list is cleaned, so what it holds afterwards is what is written.
    FavoriteSongs_Clean(AList);
    QString text;
    for (const QString& entry : AList)
        text += entry + QStringLiteral("\r\n");
    // The byte order mark at the start tells a reader which encoding the text has.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return WriteWholeFile(FavoriteSongsPath(), encoder.encode(text));
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

TNvx4FormPlay::TNvx4FormPlay(TFormNvx4Main& AMainForm)
    : TNvx4HMIForm(QStringLiteral("TNvx4FormPlay"), QStringLiteral("播放"), 700, 110), FMainForm(AMainForm)
{
    // The controls must exist first, since the calls after it write to them.
    CreateControls();
    FillVoiceLists();
    SetMetronomeListFromOptions();
    GetReferences().bExtraCountIn = false;
    UpdateSpeedDisplay();
    SetControlsForPlaying(false);
}

// The menu pointer is null after done() or when no menu was built, and deleting null does nothing.
TNvx4FormPlay::~TNvx4FormPlay() { delete FPopupmenu_FavoriteSongs; }

void TNvx4FormPlay::CreateControls()
{
    auto speedButton = [this](const char* AName, const QString& ACaption, const QRect& AGeometry,
                              std::function<void()> AOnClick) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(AName));
        button->setText(ACaption);
        button->setGeometry(AGeometry);
        // Without this a clicked button would take the focus and receive Space itself instead of
        // leaving the keys to the window.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, std::move(AOnClick));
        return button;
    };
    sbtnPlay = speedButton("sbtnPlay", QStringLiteral("▶"), {8, 8, 48, 40}, [this] { sbtnPlayClick(); });
    // A mouse click flips the checked state by itself, while the Space key does not. The handler
    // therefore sets the state explicitly instead of relying on the flip.
    sbtnPlay->setCheckable(true);
    sbtnStop = speedButton("sbtnStop", QStringLiteral("■"), {60, 8, 48, 40}, [this] { sbtnStopClick(); });
    sbtnOptions = speedButton("sbtnOptions", QStringLiteral("选项"), {8, 56, 48, 22}, [this] { sbtnOptionsClick(); });
    sbtnHelp = speedButton("sbtnHelp", QStringLiteral("帮助"), {60, 56, 48, 22}, [this] { ShowHelp(); });
    sbtnPlayFromCaret =
        speedButton("sbtnPlayFromCaret", QStringLiteral("从光标播放"), {8, 82, 100, 22}, [this] { PlayFromCaret(); });

    gbVoice = AddGroupBox(QStringLiteral("gbVoice"), QString(), {112, 2, 170, 80});
    AddLabel(QStringLiteral("lblMelodyVoice"), QStringLiteral("旋律音色："), {6, 14, 64, 20}, gbVoice);
    cbbMelodyVoice = AddComboBox(QStringLiteral("cbbMelodyVoice"), {}, {72, 12, 92, 22}, gbVoice);
    AddLabel(QStringLiteral("lblAccompVoice"), QStringLiteral("过门音色："), {6, 44, 64, 20}, gbVoice);
    cbbAccompVoice = AddComboBox(QStringLiteral("cbbAccompVoice"), {}, {72, 42, 92, 22}, gbVoice);
    for (QComboBox* box : {cbbMelodyVoice, cbbAccompVoice})
        box->setMaxVisibleItems(16);
    // activated is emitted for a user's choice, not for setCurrentIndex, so refreshing the lists
    // does not count as a change of voice.
    connect(cbbMelodyVoice, &QComboBox::activated, this, [this] { cbbVoiceChange(true); });
    connect(cbbAccompVoice, &QComboBox::activated, this, [this] { cbbVoiceChange(false); });
    sbtnFavoriteSongs = speedButton("sbtnFavoriteSongs", QStringLiteral("收藏夹"), {112, 84, 170, 22}, [this] {
        // The menu is built anew on each press, so it shows the list as now stored and knows the
        // song now open.
        QMenu* menu = BuildFavoriteSongsMenu();
        menu->popup(sbtnFavoriteSongs->mapToGlobal(QPoint(0, sbtnFavoriteSongs->height())));
    });

    gbPos = AddGroupBox(QStringLiteral("gbPos"), QString(), {286, 2, 190, 104});
    lblPos = AddLabel(QStringLiteral("lblPos"), QStringLiteral("位置：--秒/--秒"), {6, 10, 178, 20}, gbPos);
    trkPos = new QSlider(Qt::Horizontal, gbPos);
    trkPos->setObjectName(QStringLiteral("trkPos"));
    trkPos->setGeometry(6, 34, 178, 24);
    trkPos->setFocusPolicy(Qt::NoFocus);
    trkPos->setTickPosition(QSlider::NoTicks);
    // sliderMoved comes from dragging alone. The timer's setValue calls do not emit it, so moving
    // the slider to follow the music does not cause a jump. A value of 42 seeks to 42000 ms.
    connect(trkPos, &QSlider::sliderMoved, this, [this](int AValue) { GoToTime(AValue * 1000.0f); });
    UpDownPos_Fine = AddUpDown(QStringLiteral("UpDownPos_Fine"), {6, 66, 40, 30}, gbPos);
    UpDownPos_Fine->setToolTip(QStringLiteral("调整播放位置-细调"));
    // A step that would leave the song is dropped by GoToTime, not shortened: at 400 ms a step
    // back asks for -600 ms and nothing moves.
    UpDownPos_Fine->OnClick = [this](bool bUp) { GoToTime(ElapsedTime() + (bUp ? LineSizeMs : -LineSizeMs)); };
    UpDownPos_Coase = AddUpDown(QStringLiteral("UpDownPos_Coase"), {56, 66, 40, 30}, gbPos);
    UpDownPos_Coase->setToolTip(QStringLiteral("调整播放位置-粗调"));
    UpDownPos_Coase->OnClick = [this](bool bUp) { GoToTime(ElapsedTime() + (bUp ? PageSizeMs : -PageSizeMs)); };

    gbSpeed = AddGroupBox(QStringLiteral("gbSpeed"), QString(), {480, 2, 100, 104});
    AddLabel(QStringLiteral("lblSpeedRatioCaption"), QStringLiteral("速率 = "), {6, 12, 48, 20}, gbSpeed);
    lblSpeedRatio = AddLabel(QStringLiteral("lblSpeedRatio"), QStringLiteral("1.00 "), {54, 12, 42, 20}, gbSpeed);
    AddLabel(QStringLiteral("lblBPMCaption"), QStringLiteral("BPM = "), {6, 38, 48, 20}, gbSpeed);
    lblBPM = AddLabel(QStringLiteral("lblBPM"), QStringLiteral("---"), {54, 38, 42, 20}, gbSpeed);
    UpDownSpeedRatio = AddUpDown(QStringLiteral("UpDownSpeedRatio"), {6, 66, 40, 30}, gbSpeed);
    UpDownSpeedRatio->OnClick = [this](bool bUp) { ChangeSpeedRatio(bUp ? SpeedStep : -SpeedStep); };

    gbExtend = AddGroupBox(QStringLiteral("gbExtend"), QString(), {584, 2, 110, 104});
    sbtnComplexOrder =
        speedButton("sbtnComplexOrder", QStringLiteral("自定义反复"), {6, 10, 98, 24}, [this] {
            // An accepted change alters the order of playing, so the content has to be made again.
            if (FMainForm.GetEditor() && FMainForm.GetEditor()->Operation_ComplexOrder_DetailSetupWithDialog())
                bBufferIsMade = false;
        });
    sbtnComplexOrder->setParent(gbExtend);
    // setParent moves a widget to the top left corner of its new parent, so the geometry is set
    // again, now relative to the group box.
    sbtnComplexOrder->setGeometry(6, 10, 98, 24);
    // This program does not record while playing: the box stays unticked.
    cbExportMp3Mp4 = AddCheckBox(QStringLiteral("cbExportMp3Mp4"), QStringLiteral("录音录屏"), {6, 40, 98, 22}, gbExtend);
    cbbMetronome = AddComboBox(QStringLiteral("cbbMetronome"),
                               {QStringLiteral("无节奏"), QStringLiteral("节拍器"), QStringLiteral("架子鼓")},
                               {6, 70, 98, 24}, gbExtend);
    connect(cbbMetronome, &QComboBox::activated, this, [this] { cbbMetronomeChange(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TNvx4FormPlay::FillVoiceLists()
{
    // cbbVoiceChange returns at once while this flag is set, so filling the lists cannot write
    // back into the options.
    FbFilling = true;
    const TrecNvx5MakeBufferOptions& options = GetApplicationOptions().MakeBufferOptions;
    for (QComboBox* box : {cbbMelodyVoice, cbbAccompVoice}) {
        box->clear();
        // Rows are added in voice order, which lets cbbVoiceChange use the row as the voice index.
        for (int32_t i = 0; i < VoiceGroup2Count; ++i)
            box->addItem(VoiceGroup2_GetName(i));
        box->addItem(OtherVoiceItem);
    }
    const int32_t melody = options.InitVoice.GetVoiceGroup2_Melody_SingleChannel();
    const int32_t accomp = options.InitVoice.GetVoiceGroup2_Accomp_SingleChannel();
    // A negative result means the current voice is not shown as a group voice, and the last row is
    // selected instead.
    cbbMelodyVoice->setCurrentIndex(melody >= 0 ? melody : VoiceGroup2Count);
    cbbAccompVoice->setCurrentIndex(accomp >= 0 ? accomp : VoiceGroup2Count);
    FbFilling = false;
}

void TNvx4FormPlay::SetMetronomeListFromOptions()
{
    const TrecNvx5MakeBufferOptions_MetronomeData& m = GetApplicationOptions().MakeBufferOptions.Metronome;
    // Row 0 is off, 1 the metronome and 2 the drum kit. The enable flag is tested first, so a
    // remembered drum kit setting does not show while the rhythm is off.
    cbbMetronome->setCurrentIndex(!m.bEnable ? 0 : m.bUseJazzForMetronome ? 2 : 1);
}

void TNvx4FormPlay::OptionsChanged()
{
    // Existing content was made with the old options, so the next play has to make it again; the
    // options are also written out at once.
    bBufferIsMade = false;
    GetApplicationOptions().SaveToFile();
}

void TNvx4FormPlay::cbbVoiceChange(bool bMelody)
{
    if (FbFilling)
        return;
    QComboBox* box = bMelody ? cbbMelodyVoice : cbbAccompVoice;
    TrecNvx5MakeBufferOptions& options = GetApplicationOptions().MakeBufferOptions;
    const int32_t index = box->currentIndex();
    if (index >= 0 && index < VoiceGroup2Count) {
        if (bMelody)
            options.InitVoice.SetToVoiceGroup2_Melody(index);
        else
            options.SetAccompVoiceFromVoiceGroup2(index);
        OptionsChanged();
    } else if (index == VoiceGroup2Count) {
        // The last row opens the full voice dialog, which starts from the voice now in use.
        TrecFormInfo_SelectVoice info;
        info.Title = bMelody ? QStringLiteral("选择旋律音色") : QStringLiteral("选择过门音色");
        info.Voice = bMelody ? options.InitVoice.GetMelodyVoice() : options.FAccompVoice;
        if (ShowFormSelectVoice(info)) {
            if (bMelody)
                options.InitVoice.SetMelodyFromVoice_AllChannel(info.Voice);
            else
                options.SetAccompVoiceFromVoice(info.Voice);
            OptionsChanged();
        }
    }
    // The lists are refreshed from the options even after a cancelled dialog; otherwise the box
    // would keep showing the last row although the voice did not change.
    FillVoiceLists();
}

void TNvx4FormPlay::cbbMetronomeChange()
{
    TrecNvx5MakeBufferOptions_MetronomeData& m = GetApplicationOptions().MakeBufferOptions.Metronome;
    const int32_t index = cbbMetronome->currentIndex();
    m.bEnable = index != 0;
    // Switching the rhythm off leaves the choice between metronome and drum kit as it was; row 2
    // stores true and row 1 false.
    if (index != 0)
        m.bUseJazzForMetronome = index == 2;
    OptionsChanged();
    SetMetronomeListFromOptions();
}

void TNvx4FormPlay::sbtnOptionsClick()
{
    // The dialog edits a copy, so a cancel leaves the application options and the finished content
    // alone.
    TrecNvx5MakeBufferOptions options = GetApplicationOptions().MakeBufferOptions;
    if (!ShowFormEditPlayOptions(options))
        return;
    GetApplicationOptions().MakeBufferOptions = options;
    OptionsChanged();
    FillVoiceLists();
    SetMetronomeListFromOptions();
}

void TNvx4FormPlay::PrepareShow()
{
    setWindowTitle(FMainForm.IncludeComplexPlaySymbolForCurrentSong() ? QStringLiteral("播放 [*]")
                                                                      : QStringLiteral("播放"));
    TrecNvx4References& refs = GetReferences();
    if (FMainForm.NeedWarningIfNoInitTempo() && refs.bPlayWindow_NoInitTempoHintArmed) {
        // The flag is cleared before the hint is shown, so one arming gives one hint. It lives in
        // the shared references, not in this window.
        refs.bPlayWindow_NoInitTempoHintArmed = false;
        GetDialogProvider().ShowOperationHint(ofhtShowPlayWindow, QString());
    }
}

void TNvx4FormPlay::FillExitInfo(TrecFormInfo_Play& AInfo) const
{
    // The ratio changes only while the metronome runs, which is when its
    // tempo was seen; a stop resets the metronome, so the window keeps both.
    AInfo.bTempoRatioChanged = FSpeedRatio != 1.0f;
    // A tempo of 120 at a ratio of 1.25 is reported as 150.
    AInfo.TempoWhenExitPlay = FLastTempo * FSpeedRatio;
}

void TNvx4FormPlay::showEvent(QShowEvent* AEvent)
{
    TNvx4HMIForm::showEvent(AEvent);
    QPoint pos = GetReferences().PlayWindowPos;
    // isNull is true for the point (0, 0), which stands for no remembered position, and the main
    // window then proposes one.
    if (pos.isNull())
        pos = FMainForm.GetInitPosOfPlayWindow(frameGeometry().size());
    // Kept on the screen it opens on.
    if (const QScreen* screen = FMainForm.screen()) {
        const QRect area = screen->availableGeometry();
        // With an area from 0 to 1919 and a frame 700 wide, a remembered x of 1500 becomes 1219.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, so a frame wider than the screen starts at its left edge.
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - frameGeometry().width())));
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() - frameGeometry().height())));
    }
    move(pos);
}

void TNvx4FormPlay::done(int AResult)
{
    StopPlay();
    // StopPlay returns early when nothing plays, yet the timer may be running after a start that
    // failed, so it is stopped here too.
    Timer1->stop();
    GetReferences().PlayWindowPos = pos();
    delete FPopupmenu_FavoriteSongs;
    // The destructor deletes this pointer again, so it must not keep the old address.
    FPopupmenu_FavoriteSongs = nullptr;
    FFavoriteSongsList.clear();
    TNvx4HMIForm::done(AResult);
}

// ---- Playing ----

bool TNvx4FormPlay::IsPlaying() const
{
    const TNvx4SimpleBuffer* model = FMainForm.GetSimpleBuffer();
    // A paused song still counts as playing; IsPaused depends on that by testing both.
    return model && model->Melody_IsPlaying();
}

bool TNvx4FormPlay::IsPaused() const
{
    const TMetronome* metronome = GlobalMetronome();
    return IsPlaying() && metronome && metronome->GetPause();
}

float TNvx4FormPlay::ElapsedTime() const
{
    const TNvx4Melody* melody = GlobalMelody();
    // The time is in milliseconds, and 0 when there is no melody or no player yet.
    return melody && melody->GetMidiPlay() ? melody->GetMidiPlay()->GetCurrTimeEscapedWhenPlayOn_Single() : 0;
}

float TNvx4FormPlay::TotalTime() const
{
    TNvx4Melody* melody = GlobalMelody();
    return melody ? melody->GetMidiBuffer().GetTotalTime() : 0;
}

bool TNvx4FormPlay::MakeBufferIfNeed()
{
    // Content that still matches the options is reused, which also skips the warnings below.
    if (bBufferIsMade)
        return true;
    TNvx4SimpleBuffer* model = FMainForm.GetSimpleBuffer();
    if (!model)
        return false;
    TQkDialogProvider& user = GetDialogProvider();
    // Code 1 is the one that ends the attempt, since there is nothing to play. The other codes
    // show at most a message and go on to make the content.
    switch (model->Melody_Check_BeforePlayMakeBuffer()) {
    case 0:
        break;
    case 1:
        user.ShowMessage(QStringLiteral("该曲没有任何音符可供播放."), QString());
        SetPlayButtonDown(false);
        return false;
    case 2:
        user.ShowMessage(QStringLiteral("播放选项当中的声部音量(或者力度)，至少有一项数值太小，可能导致播放无声."),
                         QString());
        break;
    case 3:
        user.ShowMessage(QStringLiteral("播放选项当中设置有独奏声部，可能导致无声."), QString());
        break;
    default:
        user.ShowMessage(QStringLiteral("未知错误."), QString());
        break;
    }
    if (model->Basic_GetCount() > LargeScoreBasicCount)
        user.ShowMessage(QStringLiteral("即将开始生成播放内容并播放. \r\n\r\n如果要播放的曲谱篇幅较大，可能需要耐心等待几秒钟."),
                         QString());
    // sbtnPlayClick calls the same method with both flags swapped and with the window's speed
    // ratio, to start playing what is made here.
    const bool result = model->MakeBufferAndPlay(GetApplicationOptions().MakeBufferOptions, true, 1.0f, false);
    bBufferIsMade = true;
    return result;
}

bool TNvx4FormPlay::ShowComplexPlayNoticeOnce()
{
    TrecNvx4References& refs = GetReferences();
    // The notice appears when complex playing is switched on and the current song uses its
    // symbols. The flag is kept in the shared references, so reopening the window does not bring
    // the notice back.
    if (refs.bPlayWindow_ComplexPlayNoticeShown || !GetApplicationOptions().MakeBufferOptions.bWithComplexPlay ||
        !FMainForm.IncludeComplexPlaySymbolForCurrentSong())
        return false;
    refs.bPlayWindow_ComplexPlayNoticeShown = true;
    GetDialogProvider().ShowMessage(QStringLiteral("本乐谱包含了播放记号.\r\n所以播放时的音色和节奏可能与窗口界面不一致."),
                                    QString());
    return true;
}

void TNvx4FormPlay::sbtnPlayClick()
{
    TNvx4SimpleBuffer* model = FMainForm.GetSimpleBuffer();
    TMetronome* metronome = GlobalMetronome();
    if (!model)
        return;
    // One button serves three states: paused resumes, playing pauses, stopped starts from the
    // beginning. The paused test has to come first, because a paused song also passes the
    // IsPlaying test below.
    if (IsPlaying() && metronome && metronome->GetPause()) {
        metronome->SetPause(false);
        gbPos->setEnabled(true);
        SetPlayButtonDown(true);
        return;
    }
    if (IsPlaying()) {
        if (metronome)
            metronome->SetPause(true);
        SetPlayButtonDown(false);
        // The position controls are locked during a pause, matching GoToTime, which refuses to
        // move a paused song.
        gbPos->setEnabled(false);
        // Pausing the metronome stops new events, but notes already sounding would ring on without
        // this.
        model->Melody_MuteAll();
        return;
    }
    ShowComplexPlayNoticeOnce();
    // The flag is set before the content is made; StopPlay and the constructor clear it again.
    GetReferences().bExtraCountIn = cbExportMp3Mp4->isChecked();
    if (cbExportMp3Mp4->isChecked())
        bBufferIsMade = false;
    // The button is released on failure, because a mouse click has already pressed it down.
    if (!MakeBufferIfNeed()) {
        SetPlayButtonDown(false);
        return;
    }
    FMainForm.PlayingNote_ScrollToVisible_ForFirstNoteOfCaretSong();
    Timer1->start();
    if (!model->MakeBufferAndPlay(GetApplicationOptions().MakeBufferOptions, false, FSpeedRatio, true)) {
        SetPlayButtonDown(false);
        return;
    }
    if (GetApplicationOptions().Play.bUseDirectMusic)
        if (TNvx4Melody* melody = GlobalMelody())
            melody->SetDirectMusicLatency(true);
    // The slider's range comes from the total time of the content, so this runs after the content
    // exists.
    InitPosDisplay();
    SetPlayButtonDown(true);
    if (FMainForm.GetEditor())
        FMainForm.GetEditor()->SetCaretShow(false);
    // The controls switch at once here instead of waiting for the first timer tick.
    SetControlsForPlaying(true);
}

void TNvx4FormPlay::PlayFromCaret()
{
    if (cbExportMp3Mp4->isChecked()) {
        GetDialogProvider().ShowMessage(QStringLiteral("录屏时不允许从光标播放."), QString());
        return;
    }
    ShowComplexPlayNoticeOnce();
    // Unlike the play button this does not pause or resume: a running song is stopped and started
    // again from the caret.
    if (IsPlaying())
        StopPlay();
    else
        cbExportMp3Mp4->setChecked(false);
    TNvx4SimpleBuffer* model = FMainForm.GetSimpleBuffer();
    TNvx4Melody* melody = GlobalMelody();
    // The tests run from left to right, so no content is made without a score buffer and a melody.
    if (!model || !melody || !MakeBufferIfNeed())
        return;
    const int32_t note = model->GetFirstNoteFromCaret();
    if (note < 0)
        return;
    const bool bDrum = model->Basic_IsNote_Drum(note);
    // Drum notes are looked up on the shared drum channel, others on the channel that belongs to
    // their part.
    const int32_t channel =
        bDrum ? DrumChannel : INvx4MelodyDriver::GetMidiChannelFromPartIndex(model->GetPartIndexFromBasicIndex(note));
    // A negative channel or a negative time means the note has no place in the content, and
    // nothing is started.
    const float t = channel < 0 ? -1 : melody->GetMidiBuffer().GetTimeFromBasicIndex(note, channel, bDrum);
    if (t < 0)
        return;
    // A note at 1200 ms gives 1195; one at 3 ms gives 0, since GoToTime refuses negative times.
    FPlayFromCaretTarget = std::max(0.0f, t - PlayFromCaretLeadMs);
    Timer1->start();
    if (!model->Melody_SetPlayOn(true, FSpeedRatio))
        return;
    InitPosDisplay();
    SetPlayButtonDown(true);
    SetControlsForPlaying(true);
    const float target = FPlayFromCaretTarget;
    // GoToTime does nothing until the player runs, hence the delay. The target is captured by
    // value, so a later request cannot change it, and passing this as context drops the call if
    // the window is destroyed first.
    QTimer::singleShot(PlayFromCaretJumpDelayMs, this, [this, target] { GoToTime(target); });
    if (FMainForm.GetEditor())
        FMainForm.GetEditor()->SetCaretShow(true);
}

void TNvx4FormPlay::StopPlay()
{
    // Callers such as done and PlayFavorite need not ask first whether a song is running.
    if (!IsPlaying())
        return;
    Timer1->stop();
    // Cleared so that a later tick does not treat this stop as a song that ended by itself.
    FbWasPlaying = false;
    GetReferences().bExtraCountIn = false;
    if (TNvx4SimpleBuffer* model = FMainForm.GetSimpleBuffer())
        model->Melody_SetPlayOn(false, 1.0f);
    SetPlayButtonDown(false);
    trkPos->setValue(0);
    lblPos->setText(QStringLiteral("位置：--秒/--秒"));
    SetControlsForPlaying(false);
    FMainForm.Redraw_Fast(false);
    // Pending events are handled now, so the reset display can be painted before the caller goes
    // on, for example to load another song.
    QCoreApplication::processEvents();
}

void TNvx4FormPlay::sbtnStopClick()
{
    // The first press stops the music and a second one closes the window; Esc uses the same path.
    if (IsPlaying())
        StopPlay();
    else
        done(mrOk);
}

// ---- Position and speed ----

void TNvx4FormPlay::InitPosDisplay()
{
    // The slider counts whole seconds, so a total of 93600 ms gives a maximum of 94.
    trkPos->setMaximum(static_cast<int>(std::lround(TotalTime() / 1000)));
    trkPos->setPageStep(10);
    trkPos->setSingleStep(1);
    trkPos->setValue(0);
    gbPos->setEnabled(true);
    UpdatePosDisplay();
}

void TNvx4FormPlay::UpdatePosDisplay()
{
    const float elapsed = ElapsedTime() / 1000;
    // Signals are blocked while the slider follows the music, so that this update is not taken for
    // a user's move.
    const QSignalBlocker block(trkPos);
    trkPos->setValue(static_cast<int>(std::lround(elapsed)));
    // The label keeps tenths while the slider rounds: 12400 ms shows as 12.4 beside a slider value
    // of 12.
    lblPos->setText(Format("位置：%.1f秒 / %.1f秒", elapsed, TotalTime() / 1000));
}

void TNvx4FormPlay::GoToTime(float ATime)
{
    TNvx4Melody* melody = GlobalMelody();
    // A target outside the song is ignored, not clamped, and the end itself is already outside.
    // All jumps by slider, arrows and keys pass through this test.
    if (!melody || !melody->GetMidiPlay() || !IsPlaying() || IsPaused() || ATime < 0 || ATime >= TotalTime())
        return;
    melody->GetMidiPlay()->GoToPosFromStart_AtTime(ATime);
    // The display is refreshed here so that it does not wait for the next tick.
    UpdatePosDisplay();
}

void TNvx4FormPlay::ChangeSpeedRatio(float ADelta)
{
    TMetronome* metronome = GlobalMetronome();
    // Without a started metronome there is no tempo to read, so the ratio stays unchanged.
    if (!metronome || !metronome->GetStart())
        return;
    // Whole hundredths, so that steps never drift.
    const float ratio = std::round((FSpeedRatio + ADelta) * 100) / 100;
    // The tempo is kept because FillExitInfo needs it after the metronome has been reset.
    FLastTempo = metronome->GetTempo();
    // From 0.32 a step of -0.05 gives 0.27, which is held at 0.30; from 1.98 a step of +0.05 ends
    // at 2.00.
    FSpeedRatio = std::clamp(ratio, MinSpeedRatio, MaxSpeedRatio);
    metronome->SetSpeedRatio(FSpeedRatio);
    UpdateSpeedDisplay();
}

void TNvx4FormPlay::UpdateSpeedDisplay()
{
    lblSpeedRatio->setText(Format("%.2f ", FSpeedRatio));
    const TMetronome* metronome = GlobalMetronome();
    if (metronome && metronome->GetStart()) {
        FLastTempo = metronome->GetTempo();
        // The metronome's tempo is multiplied by the ratio for display: 120 at 1.05 shows 126.0.
        lblBPM->setText(Format("%.1f", FSpeedRatio * FLastTempo));
    }
    else
        lblBPM->setText(QStringLiteral("---"));
}

void TNvx4FormPlay::SetControlsForPlaying(bool bPlaying)
{
    // Moving needs a song that runs and is not paused, the same condition GoToTime checks.
    gbPos->setEnabled(bPlaying && !IsPaused());
    // Voices, options and rhythm went into the content when it was made, so they are locked while
    // it plays; speed works the other way round.
    gbVoice->setEnabled(!bPlaying);
    sbtnOptions->setEnabled(!bPlaying);
    gbExtend->setEnabled(!bPlaying);
    gbSpeed->setEnabled(bPlaying);
    // Recording while playing is not part of this program, and the custom
    // order needs its editor.
    cbExportMp3Mp4->setEnabled(false);
    sbtnComplexOrder->setEnabled(false);
}

void TNvx4FormPlay::SetPlayButtonDown(bool bDown) { sbtnPlay->setChecked(bDown); }

void TNvx4FormPlay::Timer1Timer()
{
    const bool bPlaying = IsPlaying();
    // The state is applied on each tick, so a start or stop made elsewhere also reaches the
    // controls.
    SetControlsForPlaying(bPlaying);
    if (bPlaying) {
        UpdatePosDisplay();
        UpdateSpeedDisplay();
        // Remembers that a song was seen running. Without it a tick before the player starts would
        // look like the end of a song and stop the timer.
        FbWasPlaying = true;
    } else if (FbWasPlaying) {
        // The song ended by itself.
        FbWasPlaying = false;
        Timer1->stop();
        SetPlayButtonDown(false);
        trkPos->setValue(0);
        lblPos->setText(QStringLiteral("位置：--秒/--秒"));
        FMainForm.Redraw_Fast(false);
    }
}

// ---- Keys ----

void TNvx4FormPlay::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Position keys are ignored while stopped or paused, but they still count as handled.
    const bool bCanMove = IsPlaying() && !IsPaused();
    switch (Key) {
    case VK_SPACE:
        sbtnPlayClick();
        break;
    case VK_RETURN:
        PlayFromCaret();
        break;
    case VK_ESCAPE:
        // While a song plays in a hidden window, the first Esc stops it and the next one brings
        // the window back.
        if (FbHiddenByUser && !IsPlaying())
            ToggleHidden();
        else
            sbtnStopClick();
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (bCanMove)
            GoToTime(ElapsedTime() + (Key == VK_LEFT ? -LineSizeMs : LineSizeMs));
        break;
    case VK_UP:
    case VK_DOWN:
        if (bCanMove)
            GoToTime(ElapsedTime() + (Key == VK_UP ? -PageSizeMs : PageSizeMs));
        break;
    case VK_HOME:
        if (bCanMove)
            GoToTime(0);
        break;
    case VK_END:
        // A song of 8000 ms would give -2000, which GoToTime ignores, so End does nothing in songs
        // shorter than ten seconds.
        if (bCanMove)
            GoToTime(TotalTime() - PageSizeMs);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // Shift selects steps of 0.01 instead of 0.05.
        const float step = (Shift & ssShift) ? SpeedStepFine : SpeedStep;
        ChangeSpeedRatio(Key == VK_PRIOR ? step : -step);
        break;
    }
    case VK_F1:
    case VK_CAPITAL:
        LocateCaretUnderMouse();
        break;
    case VK_F4:
        CycleWindowWidth();
        break;
    case VK_F5:
        ToggleHidden();
        break;
    case VK_F6:
        FMainForm.ShowAllToolBar(false);
        break;
    case VK_F7:
        FMainForm.HideToolBarAndResizeTo16_9();
        break;
    case VK_F8:
        if (cbExportMp3Mp4->isEnabled())
            cbExportMp3Mp4->toggle();
        break;
    default:
        // An unknown key leaves before the line that sets Key to 0, so it remains available to
        // others.
        return;
    }
    Key = 0;
}

void TNvx4FormPlay::customEvent(QEvent* AEvent)
{
    // Events of other types go to the base class; posted messages with another number end here.
    if (AEvent->type() != TQkPostedMessageEvent::EventType())
        return TNvx4HMIForm::customEvent(AEvent);
    const auto* message = static_cast<TQkPostedMessageEvent*>(AEvent);
    if (message->Msg != WM_PLAYWINDOW_KEY)
        return;
    uint16_t key = static_cast<uint16_t>(message->WParam & 0xFFFF);
    // A key posted to the window arrives without shift state, so a posted page key uses the coarse
    // speed step. The local variable is needed because FormKeyDown writes to its argument.
    FormKeyDown(key, 0);
}

void TNvx4FormPlay::LocateCaretUnderMouse()
{
    const TNvx4SimpleBuffer* model = FMainForm.GetSimpleBuffer();
    if (!model || !FMainForm.GetScorePanel())
        return;
    const int32_t index = model->GetBasicIndexUnderCursor(FMainForm.GetScorePanel()->GetViewContext());
    // A negative index means there is no item under the mouse, and the caret stays.
    if (index >= 0)
        FMainForm.LocateCaret(index);
}

void TNvx4FormPlay::CycleWindowWidth()
{
    FWindowWidthType = static_cast<TPlayWindowsWidthType>((FWindowWidthType + 1) % 4);
    // The order must match the values 0 to 3 of the width type, from widest to narrowest. Each
    // entry is the last group that stays visible.
    const QWidget* edge[] = {gbExtend, gbSpeed, gbPos, gbVoice};
    // right() is the last pixel inside, so 1 is added for the edge and 8 for the margin: the speed
    // group ends at 579 and gives a width of 588.
    setFixedWidth(edge[FWindowWidthType]->geometry().right() + 1 + 8);
}

void TNvx4FormPlay::ToggleHidden()
{
    // The window stays shown to the window system, transparent, so that it
    // keeps its modal run and its keys (a hidden dialog would end its run).
    FbHiddenByUser = !FbHiddenByUser;
    setWindowOpacity(FbHiddenByUser ? 0.0 : 1.0);
    if (FbHiddenByUser)
        GetDialogProvider().ShowMessage(
            QStringLiteral("播放窗口已被隐藏.\r\n\r\n按Esc键可恢复窗口(如果按一次不行可按多次)."), QString());
}

// ---- Favourites ----

QMenu* TNvx4FormPlay::BuildFavoriteSongsMenu()
{
    // The previous menu goes together with its actions, which hold captured paths from the earlier
    // list.
    delete FPopupmenu_FavoriteSongs;
    FPopupmenu_FavoriteSongs = new QMenu(this);
    FPopupmenu_FavoriteSongs->setObjectName(QStringLiteral("FPopupmenu_FavoriteSongs"));
    FFavoriteSongsList = FavoriteSongs_Load();
    const QString current = FMainForm.GetFileNameOpened();
    QMenu* menu = FPopupmenu_FavoriteSongs;
    // The song's path is captured when the menu is built, so the action applies to the song that
    // was open then.
    menu->addAction(QStringLiteral("添加本曲到收藏夹"), this, [this, current] {
        const QFileInfo info(current);
        const QString lower = AsciiLower(current);
        const bool bListed = std::any_of(FFavoriteSongsList.begin(), FFavoriteSongsList.end(),
                                         [&](const QString& e) { return AsciiLower(e) == lower; });
        // These are the tests FavoriteSongs_Clean also makes; checking first avoids rewriting the
        // file when nothing would be added.
        if (current.isEmpty() || !info.isFile() || info.suffix().compare(u"nvxabc", Qt::CaseInsensitive) != 0 ||
            bListed)
            return;
        FFavoriteSongsList << current;
        FavoriteSongs_Save(FFavoriteSongsList);
    });
    menu->addAction(QStringLiteral("从收藏夹删除本曲"), this, [this, current] {
        const QString lower = AsciiLower(current);
        // Comparing in lower case removes the song even if its path was stored with other
        // capitals.
        FFavoriteSongsList.removeIf([&](const QString& e) { return AsciiLower(e) == lower; });
        FavoriteSongs_Save(FFavoriteSongsList);
    });
    menu->addAction(QStringLiteral("恢复成默认收藏夹"), this, [this] {
        FFavoriteSongsList = FavoriteSongs_GetDefaultList();
        FavoriteSongs_Save(FFavoriteSongsList);
    });
    menu->addSeparator();
    // Each action captures its own copy of the path; native separators are used for the caption
    // alone.
    for (const QString& entry : FFavoriteSongsList)
        menu->addAction(QDir::toNativeSeparators(entry), this, [this, entry] { PlayFavorite(entry); });
    return menu;
}

void TNvx4FormPlay::PlayFavorite(const QString& AFileName)
{
    StopPlay();
    Timer1->start();
    // Content of the previous song is void from here on, and the flag stays false if loading
    // fails.
    bBufferIsMade = false;
    if (!FMainForm.Operation_LoadFileAndPlay(AFileName, FSpeedRatio)) {
        SetPlayButtonDown(false);
        return;
    }
    // Loading and playing has already made the content, so the play button need not make it again.
    bBufferIsMade = true;
    InitPosDisplay();
    SetPlayButtonDown(true);
    SetControlsForPlaying(true);
    if (FMainForm.GetEditor())
        FMainForm.GetEditor()->SetCaretShow(false);
}

// ---- Help ----

void TNvx4FormPlay::ShowHelp()
{
    TQkDialogProvider& user = GetDialogProvider();
    const QString caption = QStringLiteral("帮助");
    // The help is split over three messages shown in turn under the same caption.
    user.ShowMessage(
        Lines({u"(1) 鼠标操作:", u"  a) 点击播放按钮，将会从头开始播放/暂停/继续播放.",
               u"  c) 点击“从光标播放”按钮，将会无条件从光标处开始播放(相当于回车键).",
               u"  c) 点击停止按钮，将会停止播放/关闭播放窗口.", u"  d) 鼠标拖动滚动条，可随时调整播放位置.", u"",
               u"(2) 键盘操作:",
               u"  a) 如果在停止状态，按空格键从头开始播放；如果在播放状态，按快空格键暂停；如果在暂停状态，按空格键恢复播放.",
               u"  b) 任何状态下，按回车键从光标处开始播放.", u"  c) Esc键停止播放，再按则关闭播放窗口.",
               u"  d) 按F1键(或者CapsLock键)将光标定位到鼠标指针位置处.",
               u"  e) 左右方向键调整播放位置，细调，每次大约1秒.", u"  f) 上下方向键调整播放位置，粗调，每次大约10秒.",
               u"  g) Home键跳转到开头，End键跳转到末尾(倒数第10秒).", u"  h) 上下翻页键调整播放速率. 加按Shift则是微调.",
               u"  i) F5键将播放窗口隐藏，再按则恢复显示.", u"  j) F4键切换播放窗口的宽度.",
               u"  k) F6键隐藏主窗口的工具栏和菜单栏."}),
        caption);
    user.ShowMessage(
        Lines({u"(3) 可以识别(前)倚音、和弦、锣鼓经、技法符号(顿音、波音、重音、颤音tr)、同音连线、临时声部、反复、换拍、变调(转调)、变速，以及多声部.",
               u"", u"(4) 普通标题/特殊标题/旋律/标准文字/特殊文字当中的拍号/调号/速度均可被识别！.",
               u"    特别是：要想规定曲子的初始速度，最简单的方法是在标题当中的“速度表情”进行设置，格式为：{J=100}之类.", u"",
               u"(5)可以自动识别各种常见的反复记号。应当可以适应多数场合。支持多声部反复。",
               u"  a) 无房子情况下的反复的遍数跟歌词段落数量相关；有房子情况下的反复的遍数跟房子内部序号相关.",
               u"  b) 对于复杂情况(多个DS/DC/DS123、多层嵌套等)将会无法自动识别.",
               u"  c) 只有位于主声部上方的临时声部才有可能被自动识别为间奏过门，其他情况(声部一分二，段落间旋律略有不同等)不会被自动识别.",
               u"", u"(6)多曲文档：", u"  a) 这里的“曲”是播放意义上说的. 允许一个文档包含多首曲子.",
               u"  b) 双击某个回车符，弹出对话框，勾选“分节”，点击确定按钮，就会发现此回车符被加上了方框。这样的回车符将会作为曲子之间的分隔。",
               u"  c) 如果有多曲，播放时仅仅播放光标所在的曲子.", u"  d) 曲子的初始参数是：C调，4/4拍，120拍/分.", u"",
               u"(7)不识别浮动工具窗口当中的扩展符号."}),
        caption);
    user.ShowMessage(Lines({u"(8) 录音录屏:", u"  本软件播放时不录音也不录屏，所以“录音录屏”一项不可选.",
                            u"  需要录制时，可以在播放的同时使用系统自带的或其他的录屏软件."}),
                     caption);
}

void ShowFormPlay(TFormNvx4Main& AMainForm, TrecFormInfo_Play& AInfo)
{
    TNvx4FormPlay form(AMainForm);
    // Title and tempo hint are settled before the window is shown.
    form.PrepareShow();
    form.ShowModal();
    // The tempo values live in the form, so they are copied out before it is destroyed at the end
    // of this function.
    form.FillExitInfo(AInfo);
}
