/*
 * Asks for one of three answers through a radio group whose item index is the value stored in the
 * record. The index is set from the record before the form is shown and read back afterwards,
 * while the tips below the group are fixed text.
 */
#include "frmNvx5QueryWhenDraggingAttachmentsTooFar.h"

#include "Nvx4.HMI.Common.h"

namespace {

constexpr const char16_t* Tips[] = {
    u"附属符号离关联符号太远时，重新分行分页等操作之后容易出现排版错位。",
    u"拖动时按住Alt键，可以实时地把关联位置改到最接近的音符。",
    u"拖动时按住Ctrl+Alt键，则不再询问，保持原来的关联位置。",
    u"也可以先单击附属符号，再按住Ctrl键单击某个音符，以改变其关联位置。",
    u"注意：调号变化、速度变化、临时声部等符号是通过其关联位置影响播放的。",
};

} // namespace

TNvx5FormQueryWhenDraggingAttachmentsTooFar::TNvx5FormQueryWhenDraggingAttachmentsTooFar()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormQueryWhenDraggingAttachmentsTooFar"),
                   QStringLiteral("警告：附属符号拖离关联符号太远！"), 460, 290)
{
    AddLabel(QStringLiteral("lblWarning"), QStringLiteral("警告：附属符号被拖离得距离关联符号太远！"),
             QRect(12, 10, 436, 20));
    // The order of these captions fixes the meaning of the stored number: choosing the third item
    // gives 2, which stands for undoing the move. Reordering them would silently change the
    // answers callers receive.
    rdgWay = AddRadioGroup(QStringLiteral("rdgWay"), QStringLiteral("选择处理方式"),
                           {QStringLiteral("改变关联位置到最接近的音符       （ Alt）"),
                            QStringLiteral("不改变关联位置 (不可跨页移动)    （Ctrl+Alt）"),
                            QStringLiteral("取消本次移动操作")},
                           1, QRect(12, 36, 436, 100));
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(Tips), QRect(12, 146, 436, 100));
    btnOK = AddButton(QStringLiteral("btnOK"), QStringLiteral("确定"), QRect(373, 254, 75, 25), [this] { btnOKClick(); });
}

void TNvx5FormQueryWhenDraggingAttachmentsTooFar::SetHMIFromInfo(
    const TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo)
{
    rdgWay->SetItemIndex(AInfo.Value);
}

void TNvx5FormQueryWhenDraggingAttachmentsTooFar::GetInfoFromHMI(
    TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo) const
{
    // A negative index means no item is chosen; the record then keeps the Value it came with.
    if (rdgWay->GetItemIndex() >= 0)
        AInfo.Value = rdgWay->GetItemIndex();
}

bool ShowFormQueryWhenDraggingAttachmentsTooFar(TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo)
{
    return HMI_ShowForm<TNvx5FormQueryWhenDraggingAttachmentsTooFar>(AInfo);
}
