#pragma once
// The MIDI import dialog (TFormImportMidiFile, "导入Midi文件"): the file,
// where its text goes, which channels (every one but the drums, the four
// with the most notes, or one), the channels' names and note counts, the
// shortest note and rest, key correction, single notes instead of chords
// and the accidental mode. It opens on "所有通道（通道10除外）" and the first
// channel with notes; OK is refused while the channel line shown is an
// empty channel ("(空)"), whichever channel mode is chosen, while Enter
// closes without that check.

#include "Nvx4.HMI.Form.h"

#include <QStringList>

class QListWidget;
class QRadioButton;

// The line of channel ACh (0..15) in the channel lists: "通道1:  name, 9个音符",
// or "通道1: (空) " without notes.
QString ImportMidi_ChannelLine(int32_t ACh, int32_t ANoteCount, const QString& AName);
// The four channels with the most notes (channel 10 counted as having none,
// the lower channel first among equals).
TMidiChannels ImportMidi_MaxFourChannels(const std::array<int32_t, MidiChannelCount>& ANoteCounts);

class TFormImportMidiFile : public TNvx4HMIForm {
public:
    TFormImportMidiFile();
    void SetHMIFromInfo(const TrecFormInfo_ImportMidiFile& AInfo);
    // The insert mode, the channel mode and its channel set, the options.
    void GetInfoFromHMI(TrecFormInfo_ImportMidiFile& AInfo) const;

protected:
    // "选择的Midi通道是空的，没有任何音符." while the channel shown is empty.
    bool Check(bool bShowMessage) override;
    // Enter is OK without the check; Esc is Cancel.
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    TQkLabeledEdit* ledMidiFile;
    QComboBox* cbbInsertPos;
    QRadioButton* rbAllChannel;
    QRadioButton* rbMaxFour;
    QRadioButton* rbSingleChannel;
    QComboBox* cbbChannel;
    QListWidget* lbChannelInfo;
    TQkRadioGroup* rdgQuantizeRes;
    TQkRadioGroup* rdgRestRes;
    QCheckBox* cbGuessKey;
    QCheckBox* cbNoChord;
    TQkRadioGroup* rdgAccidentalMode;
    // The note counts the form was filled with.
    std::array<int32_t, MidiChannelCount> FNoteCounts{};
};

// The dialog on AInfo; on OK the record is read back and, when Shift alone
// is held down at that moment, its channel set emptied (every channel,
// with a header and a label per channel). true for OK.
bool ShowFormImportMidiFile(TrecFormInfo_ImportMidiFile& AInfo);
