/*
 * Lets the user pick one music-font character and returns its code as text. A palette click runs
 * SymbolButtonClick, which formats the code into the read-only box and redraws the preview. That
 * box is the only store of the choice: UpdatePreview and GetInfoFromHMI both read it back.
 */
#include "frmNvx4EditAttachExtend_GetABCText.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "frmFloatTool.h"

#include <QGroupBox>
#include <QVBoxLayout>

TNvx4FormEditAttachExtend_GetABCText::TNvx4FormEditAttachExtend_GetABCText()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditAttachExtend_GetABCText"), QStringLiteral("选择扩展符号"), 640, 470)
{
    QGroupBox* symbols =
        AddGroupBox(QStringLiteral("gbExtendSymbols"), QStringLiteral("扩展符号"), QRect(12, 8, 460, 410));
    // The palette reports the button and its character; only the character is passed on.
    FPageControl = new TNvx4PageControlCoreSymbol(
        symbols, [this](QObject*, char16_t AUnicode) { SymbolButtonClick(AUnicode); }, nullptr);
    FPageControl->setObjectName(QStringLiteral("PageControlCoreSymbol"));
    // Constructed with the group box as parent, the layout is owned by it and keeps the palette
    // filling it.
    auto* layout = new QVBoxLayout(symbols);
    layout->addWidget(FPageControl);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(484, 16, 144, 144));
    ledFinalText = AddLabeledEdit(QStringLiteral("ledFinalText"), QStringLiteral("ABC代码："), QRect(548, 172, 80, 22));
    ledFinalText->setReadOnly(true);
    gbTip = AddGroupBox(QStringLiteral("gbTip"), QStringLiteral("说明"), QRect(484, 206, 144, 130));
    AddNote(QStringLiteral("memTip"),
            {QStringLiteral("添加了扩展符号"), QStringLiteral("之后，可以在扩"), QStringLiteral("展模式下双击修"),
             QStringLiteral("改，或者移动位"), QStringLiteral("置调整大小等。")},
            QRect(8, 20, 128, 100), gbTip);
    AddOKCancelRemove(QRect(472, 433, 75, 25), QRect(553, 433, 75, 25), nullptr);
}

void TNvx4FormEditAttachExtend_GetABCText::SetHMIFromInfo(const TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo)
{
    setWindowTitle(AInfo.bForExternalUsage ? QStringLiteral("简易添加扩展符号") : QStringLiteral("选择扩展符号"));
    gbTip->setVisible(AInfo.bForExternalUsage);
    // An index outside the existing pages, such as -1 or count(), leaves the current page as it
    // is.
    if (AInfo.InitPageIndex >= 0 && AInfo.InitPageIndex < FPageControl->count())
        FPageControl->setCurrentIndex(AInfo.InitPageIndex);
    TQkMyUtilsVCL::LabeledEdit_SetText(ledFinalText, AInfo.ABCText);
    UpdatePreview();
}

void TNvx4FormEditAttachExtend_GetABCText::GetInfoFromHMI(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo) const
{
    // The defaults must come first, since the text is then written over them; in the other order
    // they could wipe the choice.
    AInfo.SetToDefaultForInternalUsage();
    AInfo.ABCText = ledFinalText->text();
}

void TNvx4FormEditAttachExtend_GetABCText::SymbolButtonClick(char16_t AUnicode)
{
    // The cast makes arg() format a number instead of inserting a character. Width 4 pads with
    // zeros: 0x41 gives 0041, and 0xe0a4 gives E0A4. Upper-casing is done before the prefix is
    // added, so the x in \x stays lower case.
    const QString digits = QStringLiteral("%1").arg(static_cast<uint>(AUnicode), 4, 16, QChar(u'0')).toUpper();
    TQkMyUtilsVCL::LabeledEdit_SetText(ledFinalText, QStringLiteral("\\x") + digits);
    UpdatePreview();
}

void TNvx4FormEditAttachExtend_GetABCText::UpdatePreview()
{
    TrecNvx4FormInfo_GetABCTextOfAttachExtend info;
    info.ABCText = ledFinalText->text();
    // Zero means that the box holds no usable character, so the image is blanked and no symbol is
    // built.
    if (info.GetUnicode() == 0) {
        imgPreview->GetImage().fill(Qt::white);
        imgPreview->Changed();
        return;
    }
    TrecNvx4SymbolAttachExtend record;
    info.ToRecNvx4SymbolAttachExtend(record);
    // The symbol is given a pointer to the record, which is declared first and therefore outlives
    // it.
    TNvx4SymbolAttachExtend symbol(&record);
    imgPreview->GetImage().fill(Qt::white);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormEditAttachExtend_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditAttachExtend_GetABCText>(AInfo);
}
