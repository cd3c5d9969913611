/*
 * Turns a typed string of drum characters into notes, either inserted at the caret or laid over
 * the selected notes. SetHMIFromInfo copies the record into FInfo, whose bInsertChar decides the
 * kind of picture UpdatePreview draws. UpdatePreview and GetInfoFromHMI both pass the edit text
 * through DrumChars_RemoveBlanks, so the preview shows the string that is handed back.
 */
#include "frmNvx4ChangeNoteToDrum.h"

#include "Nvx4.Buffer.PitchToolPlanners.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

// The two tip lines both forms share, after their first.
const char16_t* const CommonTips[] = {
    u"注意：锣鼓经也是一种音符，可复制粘贴、音值组合、修改时值。",
    u"锣鼓经常用于戏曲当中。也可用作输入带有时值的和弦名称(和弦标记)。",
};

QStringList Tips(const char16_t* AFirst)
{
    return QStringList{QString::fromUtf16(AFirst), QString()} + HMI_LinesOf(CommonTips);
}

} // namespace

// Built once at the first call and shared by reference. The sample button picks entry 0, so the
// first string is the one it fills in.
const QStringList& ChangeNoteToDrum_Samples()
{
    static const QStringList samples{QStringLiteral("仓台乙台0X"),    QStringLiteral("BS②③▲▼"),
                                     QStringLiteral("XxxXx"),         QStringLiteral("C {Am} {G7} 0"),
                                     QStringLiteral("工尺凡乙"),      QStringLiteral("动次大次"),
                                     QStringLiteral("同通筒")};
    return samples;
}

TNvx4FormChangeNoteToDrum::TNvx4FormChangeNoteToDrum()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormChangeNoteToDrum"), QString(), 520, 330)
{
    lblDrumStr = AddLabel(QStringLiteral("lblDrumStr"), QString(), QRect(12, 12, 496, 20));
    cbbDrumStr = AddComboBox(QStringLiteral("cbbDrumStr"), ChangeNoteToDrum_Samples(), QRect(12, 36, 400, 24));
    cbbDrumStr->setEditable(true);
    // Clearing both the index and the text makes the box start empty instead of showing one of the
    // samples.
    cbbDrumStr->setCurrentIndex(-1);
    cbbDrumStr->setEditText(QString());
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(420, 36, 88, 25),
              [this] { cbbDrumStr->setCurrentIndex(0); });
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 70, 496, 100));
    memTips = AddNote(QStringLiteral("memTips"), {}, QRect(12, 178, 496, 100));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 292, 75, 25), [this] { UpdatePreview(); });
    AddOKCancelRemove(QRect(352, 292, 75, 25), QRect(433, 292, 75, 25), nullptr);
    QObject::connect(cbbDrumStr, &QComboBox::editTextChanged, this, [this] { UpdatePreview(); });
}

void TNvx4FormChangeNoteToDrum::SetHMIFromInfo(const TrecNvx4FormInfo_ChangeNoteToDrum& AInfo)
{
    // Must come before the UpdatePreview call below, which reads the mode and the voice from
    // FInfo.
    FInfo = AInfo;
    if (AInfo.bInsertChar) {
        setWindowTitle(QStringLiteral("从光标处插入锣鼓经"));
        lblDrumStr->setText(QStringLiteral("连续的锣鼓经字符 (X节奏，0休止)："));
        memTips->setPlainText(Tips(u"本功能在光标右侧插入若干时值为4分的锣鼓经字符。").join(u'\n'));
    } else {
        setWindowTitle(QStringLiteral("转换选区为锣鼓经"));
        lblDrumStr->setText(QStringLiteral("连续的锣鼓经字符 (每个字符对应一个音符，X节奏，0休止，/跳过)："));
        memTips->setPlainText(Tips(u"本功能用于将选区内的各个音符改为锣鼓经，并且保持各个音符的时值不变。").join(u'\n'));
    }
    {
        // Setting the text could fire editTextChanged and draw at once. With the signal held back
        // only the explicit call below draws, and it does so even when the text is unchanged.
        const QSignalBlocker blocker(cbbDrumStr);
        cbbDrumStr->setEditText(AInfo.Value);
    }
    UpdatePreview();
}

void TNvx4FormChangeNoteToDrum::GetInfoFromHMI(TrecNvx4FormInfo_ChangeNoteToDrum& AInfo) const
{
    AInfo.Value = DrumChars_RemoveBlanks(cbbDrumStr->currentText());
}

void TNvx4FormChangeNoteToDrum::UpdatePreview()
{
    QImage& image = imgPreview->GetImage();
    // Cleared first, since an empty result in insert mode draws nothing and must not leave the
    // former preview behind.
    image.fill(Qt::white);
    const QString chars = DrumChars_RemoveBlanks(cbbDrumStr->currentText());
    if (FInfo.bInsertChar) {
        const QString text = DrumString_ToQuarterNotesText(chars);
        if (!text.isEmpty())
            HMI_DrawABCTextToImage(image, text, QString(), 1.0f, false, nssNormal, false);
    } else {
        // Converting depends on the notes already there, so a branch record is built from FInfo's
        // voice text, meter and beat position and drawn instead of the bare characters.
        TrecNvx4SymbolAttachBranch voice;
        voice.Initialize(
            TNvx4SimpleBuffer::ABCText_ConvertNoteToDrum_ForPreview(FInfo.ABCText_Voice, FInfo.NoteOffset_FullBeat, chars),
            QString(), nssNormal, 1.0f);
        voice.InitMeter = FInfo.InitMeter_FullBeat;
        voice.InitBeatPos_8thCount = FInfo.InitBeatPos_8thCount_FullBeat;
        HMI_DrawBranchRecordToImage(image, voice, false);
    }
    imgPreview->Changed();
}

bool ShowFormChangeNoteToDrum(TrecNvx4FormInfo_ChangeNoteToDrum& AInfo)
{
    return HMI_ShowForm<TNvx4FormChangeNoteToDrum>(AInfo);
}
