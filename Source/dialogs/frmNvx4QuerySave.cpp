/*
 * Asks whether to save a modified document, each button closing the window with its own modal
 * result.
 */
#include "frmNvx4QuerySave.h"

#include <QLabel>

TNvx4FormQuerySave::TNvx4FormQuerySave()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormQuerySave"), QStringLiteral("警告"), 300, 110)
{
    AddLabel(QStringLiteral("lblQuery"), QStringLiteral("文件已修改。是否保存？"), QRect(20, 20, 260, 22));
    AddButton(QStringLiteral("btnYes"), QStringLiteral("保存"), QRect(24, 70, 75, 25), [this] { done(mrYes); });
    AddButton(QStringLiteral("btnNo"), QStringLiteral("不保存"), QRect(112, 70, 75, 25), [this] { done(mrNo); });
    AddButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), QRect(200, 70, 75, 25), [this] { done(mrCancel); });
}

void TNvx4FormQuerySave::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Enter is answered here and the key cleared, so the base form gets only the other keys.
    if (Key == VK_RETURN) {
        Key = 0;
        done(mrYes);
        return;
    }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

TNvx4ModalResult ShowFormQuerySave()
{
    TNvx4FormQuerySave form;
    const int result = form.ShowModal();
    // Whatever is neither yes nor no becomes mrCancel, so a caller has just three answers to
    // handle.
    return result == mrYes || result == mrNo ? static_cast<TNvx4ModalResult>(result) : mrCancel;
}
