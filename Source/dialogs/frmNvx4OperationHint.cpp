/*
 * Shows the text of one hint with the buttons it asks for and keeps the show mode that the user
 * leaves in the list. ShowFormOperationHint finds the stored mode by the hint's type, runs the
 * form with it and reads the list back into the same options entry. Mode values and list rows are
 * converted into each other directly, so the order of the rows must stay that of the enumeration.
 */
#include "frmNvx4OperationHint.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
// Top of the bottom row; its label, list and buttons are all placed from here.
constexpr int ListTop = 234;

} // namespace

TNvx4FormOperationHint::TNvx4FormOperationHint(TNvx4OperationHintType, const TrecNvx4OperationHintData& AData,
                                               TNvx4OperationHintOption_ShowMode AMode)
    : TNvx4HMIForm(QStringLiteral("TNvx4FormOperationHint"), QStringLiteral("操作提示"), 422, 266)
{
    QGroupBox* group = AddGroupBox(QStringLiteral("gbHint"), QString(), QRect(8, 4, 406, 220));
    memHint = AddNote(QStringLiteral("memHint"), {}, QRect(8, 10, 390, 202), group);
    memHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = memHint->font();
    font.setPixelSize(16);
    memHint->setFont(font);
    QString text = AData.strHint;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memHint->setPlainText(text);
    AddLabel(QStringLiteral("lblShowMode"), QStringLiteral("此提示："), QRect(8, ListTop + 3, 50, 16));
    cbbShowMode = AddComboBox(QStringLiteral("cbbShowMode"),
                              {QStringLiteral("始终显示"), QStringLiteral("仅此一次"), QStringLiteral("不再显示"),
                               QStringLiteral("永远显示")},
                              QRect(60, ListTop, 110, 21));
    // A mode beyond ohosmForce has no row and selects none; GetChosenShowMode then returns the
    // mode it is given.
    cbbShowMode->setCurrentIndex(AMode <= ohosmForce ? AMode : -1);
    cbbShowMode->setEnabled(AMode != ohosmForce);
    PlaceButtons(AData.Buttons);
}

void TNvx4FormOperationHint::PlaceButtons(TNvx4OperationHintOption_Buttons AButtons)
{
    const int top = ListTop - 2;
    // All four buttons are created and then shown or hidden by AButtons. The x of 0 for OK is
    // provisional, as move sets it below.
    AddOKCancelRemove(QRect(0, top, ButtonWidth, ButtonHeight), QRect(294, top, ButtonWidth, ButtonHeight), nullptr);
    // Yes and No run the handlers of OK and Cancel, so the caller need only compare with mrOk for
    // either pair.
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("是"), QRect(180, top, ButtonWidth, ButtonHeight),
                       [this] { btnOKClick(); });
    btnNo = AddButton(QStringLiteral("btnNo"), QStringLiteral("否"), QRect(294, top, ButtonWidth, ButtonHeight),
                      [this] { btnCancelClick(); });
    btnOK->setVisible(AButtons != ohobYesNo);
    btnOK->move(AButtons == ohobOkCancel ? 237 : 220, top);
    btnCancel->setVisible(AButtons == ohobOkCancel);
    btnYes->setVisible(AButtons == ohobYesNo);
    btnNo->setVisible(AButtons == ohobYesNo);
}

TNvx4OperationHintOption_ShowMode TNvx4FormOperationHint::GetChosenShowMode(TNvx4OperationHintOption_ShowMode AMode) const
{
    const int index = cbbShowMode->currentIndex();
    if (!cbbShowMode->isEnabled() || index < 0)
        return AMode;
    return static_cast<TNvx4OperationHintOption_ShowMode>(index);
}

bool ShowFormOperationHint(TNvx4OperationHintType AType, const TrecNvx4OperationHintData& AData)
{
    // A reference to the options' own entry, so the assignment below changes the options in
    // memory; this function does not write them to disk.
    TNvx4OperationHintOption_ShowMode& mode = GetApplicationOptions().OperationHintShowModeArray[AType];
    TNvx4FormOperationHint form(AType, AData, mode);
    const bool bOK = form.ShowModal() == mrOk;
    // Whatever the answer, the mode the user left in the list is the one
    // wanted from now on.
    mode = form.GetChosenShowMode(mode);
    return bOK;
}
