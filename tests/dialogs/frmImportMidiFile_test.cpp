// The MIDI import dialog: what it shows of the file's channels and the
// options, the channel set each channel mode reads back, the refusal of an
// empty channel at OK (not at Enter), Shift alone at OK asking for every
// channel; and in the running program a dropped MIDI file imported through it.

#include "../shell/MainWindowTestSupport.h"

#include "DialogTestSupport.h"
#include "MyUtils.Windows.h"
#include "SmfSong.h"
#include "frmImportMidiFile.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace {

using ImportMidiFileDialogTest = TDialogTest;

// Holds modifier keys down for the scope's lifetime, as the keyboard reports them.
class THeldKeysScope {
public:
    // The setter returns the handler it replaces, and FPrevious keeps it for the destructor. The
    // new handler captures AHeld by value, so it stays valid after the constructor returns.
    explicit THeldKeysScope(TShiftState AHeld)
        : FPrevious(TQkMyUtilsWindows::SetShiftStateHandler([AHeld] { return AHeld; }))
    {
    }
    // Runs also when a failed ASSERT returns early from a test, so held keys never leak into the
    // next test or table row.
    ~THeldKeysScope() { TQkMyUtilsWindows::SetShiftStateHandler(std::move(FPrevious)); }
    // A copy would put the previous handler back a second time, possibly over a newer one, so
    // copying is ruled out.
    THeldKeysScope(const THeldKeysScope&) = delete;
    THeldKeysScope& operator=(const THeldKeysScope&) = delete;

private:
    TQkMyUtilsWindows::TShiftStateHandler FPrevious;
};

// Channel 1 holds 5 notes, 2 and 3 hold 9, the drums 50; the others none.
TrecFormInfo_ImportMidiFile SongInfo()
{
    // The arrays count channels from 0 while the dialog's captions count from 1: index 1, with 9
    // notes, is shown as channel 2.
    TrecFormInfo_ImportMidiFile info;
    info.SetToDefault();
    info.MidiFileName = QStringLiteral("/music/song.mid");
    info.ChannelNoteCountArray[0] = 5;
    info.ChannelNoteCountArray[1] = 9;
    info.ChannelNoteCountArray[2] = 9;
    info.ChannelNoteCountArray[MidiPercussionChannel] = 50;
    info.ChannelNameArray[0] = QStringLiteral("Violin");
    info.ChannelNameArray[1] = QStringLiteral("二胡");
    return info;
}

QRadioButton* Radio(QDialog& AWindow, const char* AName) { return Child<QRadioButton>(AWindow, AName); }

// Turns the set into numbers counted from 1, in ascending order, so a plain vector comparison is
// enough: a set holding 0 and 2 gives {1, 3}.
std::vector<int32_t> ChannelsOf(TMidiChannels AChannels)
{
    std::vector<int32_t> channels;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch)
        if (AChannels.Contains(ch))
            channels.push_back(ch + 1);
    return channels;
}

TEST_F(ImportMidiFileDialogTest, ItOpensOnEveryChannelButTheDrumsTheFirstChannelWithNotesAndTheRecordsOptions)
{
    struct TRow {
        const char* Name;
        float QuantizeRes, RestRes;
        int QuantizeItem, RestItem;
        bool bNotes;
        int Channel;
    };
    // The first three rows pair each resolution with its radio item. In the last, 0.3 and 2.0
    // match no item, so both groups have to fall back to item 1.
    const TRow rows[] = {
        {"the longest values", 0.5f, 1.0f, 0, 0, true, 0},
        {"the standard values", 0.25f, 0.5f, 1, 1, true, 0},
        {"the shortest values", 0.125f, 0.25f, 2, 2, true, 0},
        {"values of no item show the standard", 0.3f, 2.0f, 1, 1, false, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TrecFormInfo_ImportMidiFile info = row.bNotes ? SongInfo() : TrecFormInfo_ImportMidiFile();
        info.InsertPos = imimInsertToEndOfCurrentDoc;
        info.OptionsForGetABCText.QuantizeRes = row.QuantizeRes;
        info.OptionsForGetABCText.RestRes = row.RestRes;
        info.OptionsForGetABCText.bNoChord = true;
        info.OptionsForGetABCText.AccidentalMode = ammiAllFlat;
        // With channel 1 emptied, the preselected index has to be 1. Otherwise a dialog that
        // simply started at index 0 would pass as well.
        if (row.bNotes)
            info.ChannelNoteCountArray[0] = 0; // the first with notes is channel 2
        const TrecFormInfo_ImportMidiFile before = info;
        // The step is queued before the dialog is shown, because the Show call returns only once
        // the dialog has closed. Capturing by reference works, since the step runs inside that
        // call while info and row are still alive.
        Runner.Then(
            QStringLiteral("TFormImportMidiFile"),
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("导入Midi文件"));
                EXPECT_EQ(Child<QLineEdit>(d, "ledMidiFile")->text(), info.MidiFileName);
                EXPECT_EQ(Child<QComboBox>(d, "cbbInsertPos")->currentText(), QStringLiteral("插入到当前文档-末尾"));
                EXPECT_TRUE(Radio(d, "rbAllChannel")->isChecked());
                auto* channel = Child<QComboBox>(d, "cbbChannel");
                auto* list = Child<QListWidget>(d, "lbChannelInfo");
                ASSERT_EQ(channel->count(), 16);
                ASSERT_EQ(list->count(), 16);
                // The combo box and the list are two views of the same captions, so the exact
                // texts below need checking in just one of them.
                for (int ch = 0; ch < 16; ++ch)
                    EXPECT_EQ(list->item(ch)->text(), channel->itemText(ch));
                EXPECT_EQ(channel->itemText(0), QStringLiteral("通道1: (空) "));
                if (row.bNotes) {
                    // A named channel shows its name after the colon. Channel 10 has notes but no
                    // name, so its caption keeps an empty place before the comma.
                    EXPECT_EQ(channel->itemText(1), QStringLiteral("通道2:  二胡, 9个音符"));
                    EXPECT_EQ(channel->itemText(9), QStringLiteral("通道10:  , 50个音符"));
                }
                EXPECT_EQ(channel->currentIndex(), row.bNotes ? 1 : 0);
                EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgQuantizeRes")->GetItemIndex(), row.QuantizeItem);
                EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgRestRes")->GetItemIndex(), row.RestItem);
                EXPECT_TRUE(Child<QCheckBox>(d, "cbGuessKey")->isChecked());
                EXPECT_TRUE(Child<QCheckBox>(d, "cbNoChord")->isChecked());
                EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgAccidentalMode")->GetItemIndex(), 2);
            },
            TModalEnd::Esc);
        // Esc has to answer false and leave the record as it was before the call, which the copy
        // taken above makes checkable.
        EXPECT_FALSE(GetDialogProvider().ShowFormImportMidiFile(info));
        EXPECT_EQ(info.OptionsForGetABCText.QuantizeRes, before.OptionsForGetABCText.QuantizeRes);
        EXPECT_EQ(info.InsertPos, before.InsertPos);
    }
}

TEST_F(ImportMidiFileDialogTest, EachChannelModeReadsBackItsChannelsAndShiftAloneAsksForEveryChannel)
{
    // Counted from 1 like the captions, so the drums are 10 here and 15 channels remain.
    std::vector<int32_t> allButDrums;
    for (int32_t ch = 1; ch <= 16; ++ch)
        if (ch != 10)
            allButDrums.push_back(ch);
    struct TRow {
        const char* Name;
        const char* Radio;
        TShiftState Held;
        TChannelSelectModeForImportMidi Mode;
        std::vector<int32_t> Channels; // from 1
    };
    // For the four fullest, the counts are 5, 9, 9 and 50 on channels 1, 2, 3 and 10. Leaving out
    // the drums, 2, 3 and 1 come first, and the fourth place is a tie among channels without
    // notes, which channel 4 wins as the lowest. An empty set in the Shift row stands for every
    // channel.
    const TRow rows[] = {
        {"every channel but the drums", "rbAllChannel", 0, csmimAll, allButDrums},
        {"the four fullest: the drums count as none, the lower channel wins ties", "rbMaxFour", 0, csmimMaxFour,
         {1, 2, 3, 4}},
        {"one channel", "rbSingleChannel", 0, csmimSingle, {3}},
        {"Shift alone at OK: every channel", "rbSingleChannel", ssShift, csmimSingle, {}},
        {"Shift with Ctrl: the mode's channels", "rbSingleChannel", ssShift | ssCtrl, csmimSingle, {3}},
        {"Shift with Alt: the mode's channels", "rbMaxFour", ssShift | ssAlt, csmimMaxFour, {1, 2, 3, 4}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TrecFormInfo_ImportMidiFile info = SongInfo();
        Runner.ThenButton(
            QStringLiteral("TFormImportMidiFile"),
            [&](QDialog& d) {
                Radio(d, row.Radio)->click();
                // Channel 3 has notes, so OK is not refused. It is set in the other modes too,
                // where the resulting channels must not depend on it.
                Child<QComboBox>(d, "cbbChannel")->setCurrentIndex(2);
                Child<QComboBox>(d, "cbbInsertPos")->setCurrentIndex(imimNewLargeDoc_Horz);
                // The two groups run from long to short values: button 2 gives a quantize value of
                // 0.125, button 0 a rest value of 1.0.
                Child<TQkRadioGroup>(d, "rdgQuantizeRes")->GetButton(2)->click();
                Child<TQkRadioGroup>(d, "rdgRestRes")->GetButton(0)->click();
                // Both boxes are toggled away from their opening state, so the values read back
                // cannot be leftovers: key guessing ends off and no-chord on.
                Child<QCheckBox>(d, "cbGuessKey")->click();
                Child<QCheckBox>(d, "cbNoChord")->click();
                Child<TQkRadioGroup>(d, "rdgAccidentalMode")->GetButton(3)->click();
            },
            QStringLiteral("确定"));
        // Must be alive during the Show call, as the keys are read when OK is pressed. It ends
        // with the loop body, so each row starts from the previous handler, and rows with 0 do not
        // depend on the real keyboard.
        const THeldKeysScope held(row.Held);
        ASSERT_TRUE(GetDialogProvider().ShowFormImportMidiFile(info));
        EXPECT_EQ(info.ChannelMode, row.Mode);
        EXPECT_EQ(ChannelsOf(info.OptionsForGetABCText.chs), row.Channels);
        EXPECT_EQ(info.InsertPos, imimNewLargeDoc_Horz);
        const TrecOptionsForGetABCTextFromMidiFile& options = info.OptionsForGetABCText;
        EXPECT_EQ(std::pair(options.QuantizeRes, options.RestRes), std::pair(0.125f, 1.0f));
        EXPECT_FALSE(options.bGuessKey);
        EXPECT_TRUE(options.bNoChord);
        EXPECT_EQ(options.AccidentalMode, ammiOnlySharp);
    }
}

TEST_F(ImportMidiFileDialogTest, OkIsRefusedWhileTheChannelShownIsEmptyInEveryModeButEnterCloses)
{
    for (const char* radio : {"rbAllChannel", "rbMaxFour", "rbSingleChannel"}) {
        SCOPED_TRACE(radio);
        TrecFormInfo_ImportMidiFile info = SongInfo();
        // The log is shared by the three passes, and the size check below counts the entries of
        // one mode.
        Runner.Log.clear();
        Runner
            .ThenButton(
                QStringLiteral("TFormImportMidiFile"),
                [&](QDialog& d) {
                    Radio(d, radio)->click();
                    // Index 4 is channel 5, which has no notes in SongInfo. The refusal looks at
                    // this box even in the modes that do not use it.
                    Child<QComboBox>(d, "cbbChannel")->setCurrentIndex(4);
                },
                QStringLiteral("确定"))
            .Then(QStringLiteral("MessageBox"), nullptr)
            .Then(QStringLiteral("TFormImportMidiFile"), nullptr, TModalEnd::Enter);
        // True although the channel is still empty: the first press of OK was refused, and Enter
        // then closed the same dialog without that check.
        ASSERT_TRUE(GetDialogProvider().ShowFormImportMidiFile(info));
        // One entry for the dialog and one for the message. Coming back to the dialog that stayed
        // open adds none.
        ASSERT_EQ(Runner.Log.size(), 2);
        EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("| 选择的Midi通道是空的，没有任何音符."))) << Runner.Log[1].toStdString();
    }
}

// ---------------------------------------------------------------- in the program

class ImportMidiFileInTheProgramTest : public TMainWindowTest {
protected:
    // Declared before Runner, so it is destroyed after it.
    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;
};

TEST_F(ImportMidiFileInTheProgramTest, ADroppedMidiFileOpensTheDialogAndShiftAtOkWritesEveryChannelWithLabels)
{
    TSmfSong song;
    // Two sharps make D major, so the notes 62, 64 and 66 (D, E, F sharp) have to come out as 1 2
    // 3 under 1=D.
    song.Tempo(100).Meter(3, 4).Key(2).Name(0, QStringLiteral("Violin")).Notes(0, {62, 64, 66}, 0, 1);
    const QString midi = PathOf("A.MID");
    QFile file(midi);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(song.File());
    file.close();
    Start();

    Runner.ThenButton(
        QStringLiteral("TFormImportMidiFile"),
        [](QDialog& d) {
            EXPECT_EQ(Child<QComboBox>(d, "cbbChannel")->currentText(), QStringLiteral("通道1:  Violin, 3个音符"));
            // With single channel chosen, the text would hold that channel alone. The held Shift
            // is what overrides this mode.
            Radio(d, "rbSingleChannel")->click();
        },
        QStringLiteral("确定"));
    const THeldKeysScope shift(ssShift);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(midi)});
    QWidget* area = Form->GetPageControlWorkArea();
    // A drop is preceded by a drag enter on the same widget, so both events are sent in that order
    // with the same data.
    QDragEnterEvent enter(area->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    QDropEvent drop(QPointF(area->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &drop);
    // Gives the event loop time to run work the drop has left pending, before the results are
    // checked.
    QTest::qWait(20);

    EXPECT_EQ(Runner.Log, QStringList{QStringLiteral("TFormImportMidiFile: 导入Midi文件")});
    // The file is imported, not opened: the document has no file name, and its title is the
    // dropped file's base name.
    EXPECT_EQ(Form->GetFileNameOpened(), QString());
    EXPECT_EQ(Doc().GetABCBuffer()->Section_Title.Buffer.GetText(tbitTitle), QStringLiteral("A"));
    const QString text = Doc().GetLinesText();
    // Key, meter and tempo come from the song, followed by the file name and the channel label
    // that the all-channels import writes.
    EXPECT_TRUE(text.contains(QStringLiteral(" $ \"{1=D,3/4}\\s\\s{J=100}\"  \"A.MID\"  $ \r \"ChannelNo=1#\" $ \r"
                                             "  3/4  1 2 3 |]  \r $ \r")))
        << text.toStdString();
}

} // namespace
