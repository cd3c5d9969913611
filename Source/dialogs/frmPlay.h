#pragma once
// The play window: the modal control panel of playback over the main
// window. It makes the caret song's play buffer on demand, plays, pauses,
// resumes and stops it, plays from the caret, shows and moves the position,
// changes the speed while playing, stores quick voice and metronome choices
// in the application's play options at once, and keeps the favourite
// songs. The score behind it follows the playing note through the main
// window. States: stopped (a buffer possibly made), playing, paused.
//
// The favourite songs live in "FavortieSongs.txt" of the program folder:
// UTF-16 LE text with a byte-order mark, one full path of an existing
// ".nvxabc" document a line, no duplicates (ASCII letters compared without
// case). GUI thread only.

#include "Nvx4.HMI.Form.h"
#include "Nvx4.ShellServices.h"

#include <QStringList>

class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;
class TFormNvx4Main;

// ---- Favourite songs ----
inline constexpr char16_t FavoriteSongsFileName[] = u"FavortieSongs.txt";
// The demo songs offered first, each resolved to the first demo entry
// whose name contains it.
QStringList FavoriteSongs_GetDefaultList();
// Removes, from the last entry to the first, an entry that is no existing
// ".nvxabc" file (extension without case) or that equals an earlier entry
// ignoring the case of ASCII letters.
void FavoriteSongs_Clean(QStringList& AList);
// The list file's entries when it exists and reads, else the default list;
// cleaned either way.
QStringList FavoriteSongs_Load();
// Cleans AList and writes it; false when the file cannot be written (the
// old file is then left as it was).
bool FavoriteSongs_Save(QStringList& AList);

// The play window's widths, cycled by F4.
enum TPlayWindowsWidthType : uint8_t { pwwtFull, pwwtLong, pwwtMiddle, pwwtShort };

// The custom message of the recording frame: the low word of WParam is a key
// pressed without shift keys.
inline constexpr uint32_t WM_PLAYWINDOW_KEY = 0x0400 + 5000;

class TNvx4FormPlay : public TNvx4HMIForm {
public:
    // The window over AMainForm: the voice and metronome lists set from the
    // stored play options, placed where it stood last in this run or over
    // the main window, and kept on the screen.
    explicit TNvx4FormPlay(TFormNvx4Main& AMainForm);
    ~TNvx4FormPlay() override;

    // The caption for the caret song and, once per document for a song
    // without an initial tempo, the hint about setting one.
    void PrepareShow();
    // What the window reports as it closes: a changed ratio and the tempo it gave.
    void FillExitInfo(TrecFormInfo_Play& AInfo) const;

    // ---- Commands (buttons and keys) ----
    // Play from the start, pause or resume.
    void sbtnPlayClick();
    // Stops a play; when stopped, closes the window.
    void sbtnStopClick();
    // Plays from the first note at or after the caret.
    void PlayFromCaret();
    // Moves the play to ATime ms, only while playing and not paused and for
    // 0 <= ATime < the total time.
    void GoToTime(float ATime);
    // The ratio changed by ADelta within 0.3..2.0 while the metronome runs.
    void ChangeSpeedRatio(float ADelta);
    // The periodic refresh of the controls and the end of a play.
    void Timer1Timer();
    // The favourites menu as the button shows it, rebuilt on every call.
    QMenu* BuildFavoriteSongsMenu();
    // The three help boxes.
    void ShowHelp();

    // ---- State ----
    bool IsPlaying() const;
    bool IsPaused() const;
    float GetSpeedRatio() const { return FSpeedRatio; }
    // The time the last play from the caret jumps to; -1 before one.
    float GetPlayFromCaretTarget() const { return FPlayFromCaretTarget; }
    bool IsBufferMade() const { return bBufferIsMade; }
    bool IsHiddenByUser() const { return FbHiddenByUser; }
    TPlayWindowsWidthType GetWindowWidthType() const { return FWindowWidthType; }

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    void customEvent(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void done(int AResult) override;

private:
    void CreateControls();
    void FillVoiceLists();
    void SetMetronomeListFromOptions();
    void cbbVoiceChange(bool bMelody);
    void cbbMetronomeChange();
    void OptionsChanged();
    // Makes the buffer unless it matches; false when there is nothing to play.
    bool MakeBufferIfNeed();
    bool ShowComplexPlayNoticeOnce();
    void StopPlay();
    void InitPosDisplay();
    void UpdatePosDisplay();
    void UpdateSpeedDisplay();
    void SetControlsForPlaying(bool bPlaying);
    void SetPlayButtonDown(bool bDown);
    void CycleWindowWidth();
    void ToggleHidden();
    void sbtnOptionsClick();
    void PlayFavorite(const QString& AFileName);
    void LocateCaretUnderMouse();
    // Elapsed and total play time in ms; 0 without a driver.
    float ElapsedTime() const;
    float TotalTime() const;

    TFormNvx4Main& FMainForm;
    bool bBufferIsMade = false;
    bool FbWasPlaying = false;
    bool FbHiddenByUser = false;
    bool FbFilling = false;
    TPlayWindowsWidthType FWindowWidthType = pwwtFull;
    float FSpeedRatio = 1.0f;
    // The metronome's tempo when the speed was last shown or changed.
    float FLastTempo = 120.0f;
    float FPlayFromCaretTarget = -1;
    QStringList FFavoriteSongsList;
    QMenu* FPopupmenu_FavoriteSongs = nullptr;

    QToolButton* sbtnPlay = nullptr;
    QToolButton* sbtnStop = nullptr;
    QToolButton* sbtnOptions = nullptr;
    QToolButton* sbtnHelp = nullptr;
    QToolButton* sbtnFavoriteSongs = nullptr;
    QToolButton* sbtnPlayFromCaret = nullptr;
    QGroupBox* gbSpeed = nullptr;
    QLabel* lblSpeedRatio = nullptr;
    QLabel* lblBPM = nullptr;
    TQkUpDown* UpDownSpeedRatio = nullptr;
    QGroupBox* gbPos = nullptr;
    QLabel* lblPos = nullptr;
    QSlider* trkPos = nullptr;
    TQkUpDown* UpDownPos_Fine = nullptr;
    TQkUpDown* UpDownPos_Coase = nullptr;
    QGroupBox* gbVoice = nullptr;
    QComboBox* cbbMelodyVoice = nullptr;
    QComboBox* cbbAccompVoice = nullptr;
    QGroupBox* gbExtend = nullptr;
    QToolButton* sbtnComplexOrder = nullptr;
    QCheckBox* cbExportMp3Mp4 = nullptr;
    QComboBox* cbbMetronome = nullptr;
    QTimer* Timer1 = nullptr;
};

// The play window shown modally over AMainForm; AInfo filled as it closes.
void ShowFormPlay(TFormNvx4Main& AMainForm, TrecFormInfo_Play& AInfo);
