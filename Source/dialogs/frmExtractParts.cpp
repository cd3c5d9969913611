/*
 * Fills the extract-part dialog from a TrecFormInfo_ExtractParts record and reads the user's
 * choice back into it.
 */
#include "frmExtractParts.h"

#include <QCheckBox>
#include <QComboBox>

TFormExtractParts::TFormExtractParts()
    : TNvx4HMIForm(QStringLiteral("TFormExtractParts"), QStringLiteral("提取分谱"), 300, 150)
{
    AddLabel(QStringLiteral("lblParts"), QStringLiteral("要提取的声部："), QRect(12, 14, 100, 22));
    cbbParts = AddComboBox(QStringLiteral("cbbParts"), {}, QRect(116, 12, 120, 22));
    chkDeleteEmptyLine = AddCheckBox(QStringLiteral("chkDeleteEmptyLine"), QStringLiteral("删除空行"), QRect(12, 46, 200, 22));
    chkWithFirstPart = AddCheckBox(QStringLiteral("chkWithFirstPart"), QStringLiteral("保留第一声部"), QRect(12, 74, 200, 22));
    AddOKCancelRemove(QRect(132, 114, 75, 25), QRect(213, 114, 75, 25), nullptr);
}

void TFormExtractParts::SetHMIFromInfo(const TrecFormInfo_ExtractParts& AInfo)
{
    // A count that fails the check leaves the list empty and the boxes untouched; the index read
    // back is then -1, Qt's value for no selection.
    if (!AInfo.CheckPartsCount())
        return;
    // Captions count from 1 but list positions from 0, so "第3声部" is read back as index 2. Items
    // are appended without clearing, so a second fill would repeat them.
    for (int32_t k = 1; k <= AInfo.PartsCount; ++k)
        cbbParts->addItem(QStringLiteral("第%1声部").arg(k));
    cbbParts->setCurrentIndex(0);
    chkDeleteEmptyLine->setChecked(AInfo.bDeleteEmptyLine);
    chkWithFirstPart->setChecked(AInfo.bWithFirstPart);
}

void TFormExtractParts::GetInfoFromHMI(TrecFormInfo_ExtractParts& AInfo) const
{
    AInfo.PartIndexToExtract = cbbParts->currentIndex();
    AInfo.bDeleteEmptyLine = chkDeleteEmptyLine->isChecked();
    AInfo.bWithFirstPart = chkWithFirstPart->isChecked();
}

bool ShowFormExtractParts(TrecFormInfo_ExtractParts& AInfo) { return HMI_ShowForm<TFormExtractParts>(AInfo); }
