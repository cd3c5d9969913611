/*
 * The user chooses here how a MIDI file is turned into ABC text: the place to insert it, the
 * channels and the note options. SetHMIFromInfo fills the controls from the record and keeps the
 * note counts, which GetInfoFromHMI needs again to work out the four fullest channels. Several
 * lists are tied to enums or value tables by position alone, so their items and those values must
 * stay in the same order. ShowFormImportMidiFile runs the form and afterwards may empty the
 * channel set, depending on the modifier keys held.
 */
#include "frmImportMidiFile.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "MyUtils.Windows.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>
#include <numeric>

namespace {

// Shared by ImportMidi_ChannelLine, which writes it, and Check, which searches the shown line for
// it; both must use the same text or empty channels are no longer recognised.
const char16_t EmptyChannelMark[] = u"(空)";

// The items of the resolution groups and the values they stand for; an
// item out of range reads as the second.
constexpr float QuantizeResValues[] = {0.5f, 0.25f, 0.125f};
// In quarter notes, like the table above: 1.0 is the "4分" item and 0.25 the "16分" one. The order
// must follow the captions of rdgRestRes.
constexpr float RestResValues[] = {1.0f, 0.5f, 0.25f};

// Exact comparison works because the table values are powers of two, which a float holds without
// rounding. A value outside the table, such as 0.3, selects item 1, the standard one.
int ItemOfValue(float AValue, const float (&AValues)[3])
{
    const auto* found = std::find(std::begin(AValues), std::end(AValues), AValue);
    return found == std::end(AValues) ? 1 : static_cast<int>(found - std::begin(AValues));
}

// Reverse of ItemOfValue; with no item selected (-1) it also gives the standard value.
float ValueOfItem(int AItem, const float (&AValues)[3]) { return AValues[AItem >= 0 && AItem < 3 ? AItem : 1]; }

} // namespace

QString ImportMidi_ChannelLine(int32_t ACh, int32_t ANoteCount, const QString& AName)
{
    if (ANoteCount <= 0)
        return Format(u"通道%d: %s ", ACh + 1, QString::fromUtf16(EmptyChannelMark));
    return Format(u"通道%d:  %s, %s", ACh + 1, AName, Format(u"%d个音符", ANoteCount));
}

TMidiChannels ImportMidi_MaxFourChannels(const std::array<int32_t, MidiChannelCount>& ANoteCounts)
{
    // Channel numbers are sorted, not the counts, so the result still tells which channel each
    // count belongs to. With notes only in channels 2 and 5 (zero-based), the order starts 2, 5,
    // 0, 1, and those four are taken: empty channels fill the remaining places.
    std::array<int32_t, MidiChannelCount> order;
    std::iota(order.begin(), order.end(), 0);
    const auto count = [&](int32_t ch) { return ch == MidiPercussionChannel ? 0 : ANoteCounts[ch]; };
    // Stability keeps the lower channel first among equal counts. It also keeps the drum channel
    // out when there are few notes: counted as zero, it stays behind the nine channels below it,
    // so it cannot reach the first four.
    std::ranges::stable_sort(order, [&](int32_t a, int32_t b) { return count(a) > count(b); });
    TMidiChannels channels;
    for (int32_t k = 0; k < 4; ++k)
        channels.Include(order[k]);
    return channels;
}

TFormImportMidiFile::TFormImportMidiFile()
    : TNvx4HMIForm(QStringLiteral("TFormImportMidiFile"), QStringLiteral("导入Midi文件"), 560, 500)
{
    ledMidiFile = AddLabeledEdit(QStringLiteral("ledMidiFile"), QStringLiteral("Midi文件："), QRect(80, 12, 468, 22));
    ledMidiFile->setReadOnly(true);
    // The item order is that of TInsertModeForImportMidi, since GetInfoFromHMI casts the index
    // straight to it.
    cbbInsertPos = AddComboBox(QStringLiteral("cbbInsertPos"),
                               {QStringLiteral("新建文档-普通（A4）"), QStringLiteral("新建文档-长竖条形"),
                                QStringLiteral("新建文档-长横条形"), QStringLiteral("插入到当前文档-开头"),
                                QStringLiteral("插入到当前文档-末尾"), QStringLiteral("插入到当前文档-光标")},
                               QRect(80, 42, 220, 22));

    QGroupBox* gbChannels = AddGroupBox(QStringLiteral("gbChannels"), QStringLiteral("通道"), QRect(12, 76, 272, 136));
    // The three buttons share gbChannels as parent, which is what makes Qt treat them as mutually
    // exclusive.
    const auto addRadio = [gbChannels](const QString& AName, const QString& ACaption, int AY) {
        auto* button = new QRadioButton(ACaption, gbChannels);
        button->setObjectName(AName);
        button->setGeometry(10, AY, 252, 22);
        return button;
    };
    rbAllChannel = addRadio(QStringLiteral("rbAllChannel"), QStringLiteral("所有通道（通道10除外）"), 20);
    rbMaxFour = addRadio(QStringLiteral("rbMaxFour"), QStringLiteral("音符最多的前4个通道（通道10除外）"), 44);
    rbSingleChannel = addRadio(QStringLiteral("rbSingleChannel"), QStringLiteral("单个通道"), 68);
    cbbChannel = AddComboBox(QStringLiteral("cbbChannel"), {}, QRect(28, 98, 234, 22), gbChannels);

    QGroupBox* gbChannelInfo =
        AddGroupBox(QStringLiteral("gbChannelInfo"), QStringLiteral("通道信息"), QRect(296, 76, 252, 272));
    lbChannelInfo = new QListWidget(gbChannelInfo);
    lbChannelInfo->setObjectName(QStringLiteral("lbChannelInfo"));
    lbChannelInfo->setGeometry(8, 20, 236, 244);

    QGroupBox* gbNotes = AddGroupBox(QStringLiteral("gbNotes"), QStringLiteral("音符识别"), QRect(12, 220, 272, 232));
    // Items must stay in the order of QuantizeResValues, which turns the chosen index into a
    // length.
    rdgQuantizeRes = AddRadioGroup(QStringLiteral("rdgQuantizeRes"), QStringLiteral("最短音符"),
                                   {QStringLiteral("较长 (8分)"), QStringLiteral("标准 (16分)"), QStringLiteral("较短 (32分)")},
                                   3, QRect(8, 18, 256, 48), gbNotes);
    rdgRestRes = AddRadioGroup(QStringLiteral("rdgRestRes"), QStringLiteral("最短休止符"),
                               {QStringLiteral("较长 (4分)"), QStringLiteral("标准 (8分)"), QStringLiteral("较短 (16分)")}, 3,
                               QRect(8, 70, 256, 48), gbNotes);
    cbGuessKey = AddCheckBox(QStringLiteral("cbGuessKey"), QStringLiteral("必要时自动修正调号"), QRect(10, 124, 250, 22), gbNotes);
    cbNoChord = AddCheckBox(QStringLiteral("cbNoChord"), QStringLiteral("全部单音（无和弦）"), QRect(10, 148, 250, 22), gbNotes);
    rdgAccidentalMode = AddRadioGroup(QStringLiteral("rdgAccidentalMode"), QStringLiteral("变音记号"),
                                      {QStringLiteral("自动"), QStringLiteral("全升"), QStringLiteral("全降"), QStringLiteral("仅升")},
                                      4, QRect(8, 176, 256, 48), gbNotes);

    QGroupBox* groupBox6 = AddGroupBox(QStringLiteral("GroupBox6"), QStringLiteral("说明"), QRect(296, 356, 252, 96));
    QPlainTextEdit* memo2 =
        AddNote(QStringLiteral("Memo2"), {QStringLiteral("注意：可以识别换拍、转调、变速。但是不会插入相应的转调变速记号。")},
                QRect(8, 20, 236, 68), groupBox6);
    memo2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    AddOKCancelRemove(QRect(392, 464, 75, 25), QRect(473, 464, 75, 25), nullptr);
}

void TFormImportMidiFile::SetHMIFromInfo(const TrecFormInfo_ImportMidiFile& AInfo)
{
    TQkMyUtilsVCL::LabeledEdit_SetText(ledMidiFile, AInfo.MidiFileName);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbInsertPos, AInfo.InsertPos);
    // Kept because GetInfoFromHMI is given a record to fill and ranks the channels by the counts
    // the form was opened with.
    FNoteCounts = AInfo.ChannelNoteCountArray;
    // Both lists are rebuilt from scratch, so filling the form again does not double the lines.
    cbbChannel->clear();
    lbChannelInfo->clear();
    int32_t firstWithNotes = -1;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        const QString line = ImportMidi_ChannelLine(ch, FNoteCounts[ch], AInfo.ChannelNameArray[ch]);
        // Every channel gets a line, even an empty one, so that the index in cbbChannel is the
        // channel number itself.
        cbbChannel->addItem(line);
        lbChannelInfo->addItem(line);
        if (firstWithNotes < 0 && FNoteCounts[ch] > 0)
            firstWithNotes = ch;
    }
    TQkMyUtilsVCL::RadioButton_SetChecked(rbAllChannel, true);
    // Without any notes firstWithNotes is still -1, and the first channel is selected instead.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbChannel, std::max(firstWithNotes, 0));
    const TrecOptionsForGetABCTextFromMidiFile& options = AInfo.OptionsForGetABCText;
    rdgQuantizeRes->SetItemIndex(ItemOfValue(options.QuantizeRes, QuantizeResValues));
    rdgRestRes->SetItemIndex(ItemOfValue(options.RestRes, RestResValues));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbGuessKey, options.bGuessKey);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbNoChord, options.bNoChord);
    rdgAccidentalMode->SetItemIndex(options.AccidentalMode);
}

void TFormImportMidiFile::GetInfoFromHMI(TrecFormInfo_ImportMidiFile& AInfo) const
{
    // An index of -1, when nothing is selected, becomes 0, the first insert mode.
    AInfo.InsertPos = static_cast<TInsertModeForImportMidi>(std::clamp(cbbInsertPos->currentIndex(), 0,
                                                                       int(imimInsertToCaretOfCurrentDoc)));
    TrecOptionsForGetABCTextFromMidiFile& options = AInfo.OptionsForGetABCText;
    // Include only adds, so the set must start empty or channels from the incoming record would
    // remain in it.
    options.chs = TMidiChannels();
    if (rbAllChannel->isChecked()) {
        AInfo.ChannelMode = csmimAll;
        options.chs = MidiChannels_AllButDrums();
    } else if (rbMaxFour->isChecked()) {
        AInfo.ChannelMode = csmimMaxFour;
        options.chs = ImportMidi_MaxFourChannels(FNoteCounts);
    } else {
        AInfo.ChannelMode = csmimSingle;
        // No channel chosen leaves the set empty: every channel.
        if (cbbChannel->currentIndex() >= 0)
            options.chs.Include(cbbChannel->currentIndex());
    }
    options.QuantizeRes = ValueOfItem(rdgQuantizeRes->GetItemIndex(), QuantizeResValues);
    options.RestRes = ValueOfItem(rdgRestRes->GetItemIndex(), RestResValues);
    options.bGuessKey = cbGuessKey->isChecked();
    options.bNoChord = cbNoChord->isChecked();
    options.AccidentalMode =
        static_cast<TAccidentalModeForMidiImport>(std::clamp(rdgAccidentalMode->GetItemIndex(), 0, int(ammiOnlySharp)));
}

bool TFormImportMidiFile::Check(bool bShowMessage)
{
    // The test reads the displayed line and not FNoteCounts, so it depends on the wording made by
    // ImportMidi_ChannelLine.
    if (!cbbChannel->currentText().contains(QString::fromUtf16(EmptyChannelMark)))
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("选择的Midi通道是空的，没有任何音符."), QString());
    return false;
}

void TFormImportMidiFile::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Enter is dealt with here and returns before the base handler sees it; other keys go on to
    // the base class.
    if (Key == VK_RETURN) {
        Key = 0;
        done(mrOk);
        return;
    }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

bool ShowFormImportMidiFile(TrecFormInfo_ImportMidiFile& AInfo)
{
    if (!HMI_ShowForm<TFormImportMidiFile>(AInfo))
        return false;
    // Masking leaves just the three modifiers, so Shift with Ctrl or Alt does not equal ssShift
    // and the chosen channels stay. This must follow HMI_ShowForm, because reading the form back
    // sets chs anew. ChannelMode keeps the user's choice even when the set is emptied.
    const TShiftState held = TQkMyUtilsWindows::GetShiftState() & (ssShift | ssCtrl | ssAlt);
    if (held == ssShift)
        AInfo.OptionsForGetABCText.chs = TMidiChannels();
    return true;
}
