/*
 * Turns a click on a palette glyph into an escaped hexadecimal code and shows the matching symbol.
 * The read-only code box holds the dialog's result: SymbolClicked writes it, GetInfoFromHMI reads
 * it back, and UpdatePreview draws from the record that GetInfoFromHMI fills. Nothing watches the
 * box for changes, so code that sets its text must call UpdatePreview afterwards.
 */
#include "frmNvx4GetABCTextOfAttachExtend.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.SymbolAttachExtendRecord.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "frmFloatTool.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

TNvx4FormGetABCTextOfAttachExtend::TNvx4FormGetABCTextOfAttachExtend()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormGetABCTextOfAttachExtend"), QStringLiteral("选择扩展符号"), 640, 470)
{
    gbNote = AddGroupBox(QStringLiteral("gbNote"), QStringLiteral("说明"), QRect(8, 8, 120, 130));
    AddNote(QStringLiteral("memNote"),
            {QStringLiteral("添加了扩展符号"), QStringLiteral("之后，可以在扩"), QStringLiteral("展模式下双击修"),
             QStringLiteral("改，或者移动位"), QStringLiteral("置调整大小等。")},
            QRect(8, 20, 104, 100), gbNote);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(8, 146, 120, 120));
    QGroupBox* symbols = AddGroupBox(QStringLiteral("gbExtendSymbols"), QStringLiteral("扩展符号"), QRect(136, 8, 496, 380));
    auto* fill = new QVBoxLayout(symbols);
    FPalette = new TNvx4PageControlCoreSymbol(
        symbols, [this](QObject*, char16_t AUnicode) { SymbolClicked(AUnicode); }, nullptr);
    fill->addWidget(FPalette);
    AddLabel(QStringLiteral("lblFinalText"), QStringLiteral("ABC代码："), QRect(136, 400, 70, 22));
    ledFinalText = new QLineEdit(this);
    ledFinalText->setObjectName(QStringLiteral("ledFinalText"));
    ledFinalText->setGeometry(206, 398, 160, 24);
    ledFinalText->setReadOnly(true);
    AddOKCancelRemove(QRect(476, 436, 75, 25), QRect(557, 436, 75, 25), nullptr);
}

void TNvx4FormGetABCTextOfAttachExtend::SetHMIFromInfo(const TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo)
{
    setWindowTitle(AInfo.bForExternalUsage ? QStringLiteral("简易添加扩展符号") : QStringLiteral("选择扩展符号"));
    gbNote->setVisible(AInfo.bForExternalUsage);
    // The page is kept within the tabs there are: with twelve tabs 15 becomes 11 and -1 becomes 0.
    // The inner max keeps the upper bound at 0 for an empty palette, since std::clamp needs bounds
    // in order.
    FPalette->setCurrentIndex(std::clamp(AInfo.InitPageIndex, 0, std::max(FPalette->count() - 1, 0)));
    ledFinalText->setText(AInfo.ABCText);
    UpdatePreview();
}

void TNvx4FormGetABCTextOfAttachExtend::GetInfoFromHMI(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo) const
{
    // The reset comes first; after the assignment it could wipe the text again.
    AInfo.SetToDefaultForInternalUsage();
    AInfo.ABCText = ledFinalText->text();
}

void TNvx4FormGetABCTextOfAttachExtend::SymbolClicked(char16_t AUnicode)
{
    // The doubled backslash is one character in the text, so a glyph at 0xE0A4 gives \xE0A4.
    ledFinalText->setText(QStringLiteral("\\x") + HexUpper(AUnicode, 4));
    UpdatePreview();
}

void TNvx4FormGetABCTextOfAttachExtend::UpdatePreview()
{
    TrecNvx4FormInfo_GetABCTextOfAttachExtend info;
    GetInfoFromHMI(info);
    // Cleared before the code is looked at, so that a box without a usable code leaves a white
    // picture and not the previous glyph.
    imgPreview->GetImage().fill(Qt::white);
    if (info.GetUnicode() == 0) {
        imgPreview->Changed();
        return;
    }
    TrecNvx4SymbolAttachExtend rec;
    info.ToRecNvx4SymbolAttachExtend(rec);
    // The symbol is given the address of rec, which is declared first and therefore outlives it.
    TNvx4SymbolAttachExtend symbol(&rec);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormEditAttachExtend_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachExtend& AInfo)
{
    return HMI_ShowForm<TNvx4FormGetABCTextOfAttachExtend>(AInfo);
}
