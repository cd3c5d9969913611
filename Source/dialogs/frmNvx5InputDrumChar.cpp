/*
 * Edits one string in a modal form: the record's text is put into an editable combo box, and the
 * text found there goes back into the record with its blanks removed, so "A m" comes back as "Am".
 */
#include "frmNvx5InputDrumChar.h"

#include "MyUtils.VCL.h"

TFormNvx5InputDrumChar::TFormNvx5InputDrumChar()
    : TNvx4HMIForm(QStringLiteral("TFormNvx5InputDrumChar"), QStringLiteral("输入外部锣鼓经字符"), 300, 90)
{
    cbbValue = AddComboBox(QStringLiteral("cbbValue"),
                           {QStringLiteral("冬"), QStringLiteral("大"), QStringLiteral("仓"), QStringLiteral("台"),
                            QStringLiteral("工"), QStringLiteral("尺"), QStringLiteral("B"), QStringLiteral("S"),
                            QStringLiteral("T"), QStringLiteral("Am"), QStringLiteral("E7")},
                           QRect(12, 12, 276, 24));
    // Makes the list a set of suggestions, so other text can be typed; reading therefore uses the
    // current text, not an item index.
    cbbValue->setEditable(true);
    AddOKCancelRemove(QRect(132, 54, 75, 25), QRect(213, 54, 75, 25), nullptr);
}

void TFormNvx5InputDrumChar::SetHMIFromInfo(const TrecFormInfo_InputDrumChar& AInfo)
{
    TQkMyUtilsVCL::ComboBox_SetText(cbbValue, AInfo.Value);
}

void TFormNvx5InputDrumChar::GetInfoFromHMI(TrecFormInfo_InputDrumChar& AInfo) const
{
    AInfo.Value = DrumChars_RemoveBlanks(cbbValue->currentText());
}

bool ShowFormInputDrumChar(TrecFormInfo_InputDrumChar& AInfo) { return HMI_ShowForm<TFormNvx5InputDrumChar>(AInfo); }
