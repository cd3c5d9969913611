/*
 * Chooses the symbol and count that a measure is turned into, with a preview. The radio index
 * becomes AType, and the number in the spin box becomes AText as a decimal string. UpdatePreview
 * reads both into a temporary record, lets ToABCText make the escaped text and shows a symbol
 * built from it. It runs after a click in the group, a changed count or the preview button, and at
 * the end of SetHMIFromInfo.
 */
#include "frmNvx4AddInsideMeasureSymbol.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachText.h"

#include <QSpinBox>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char16_t*, 8> Tips{
    u"此操作将光标所在的小节变成小节内部符号(比如长休止).", u"", u"实现原理是：将小节内部所有的音符隐藏起来，然后给中间的某个",
    u"音符添加合适长度的指定符号。", u"", u"注意：这个符号本质上是通过特殊文字实现的。所以，添加之后，",
    u"可以在扩展模式下移动、修改、删除。", u""};
constexpr int32_t DefaultCount = 4;

} // namespace

TNvx4FormAddInsideMeasureSymbol::TNvx4FormAddInsideMeasureSymbol()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormAddInsideMeasureSymbol"), QStringLiteral("转换成小节内部符号"), 460, 300)
{
    rdgSelectType = AddRadioGroup(QStringLiteral("rdgSelectType"), QStringLiteral("类型"),
                                  {QStringLiteral("小节休止(长休止)"), QStringLiteral("自由休止"), QStringLiteral("小节重复")},
                                  1, QRect(12, 8, 160, 100));
    AddLabel(QStringLiteral("lblCount"), QStringLiteral("数量："), QRect(12, 118, 50, 22));
    sedCount = AddSpinEdit(QStringLiteral("sedCount"), 0, 99, QRect(64, 118, 60, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(184, 12, 264, 128));
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(Tips), QRect(12, 150, 436, 110));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 266, 75, 25), [this] { UpdatePreview(); });
    AddOKCancelRemove(QRect(292, 266, 75, 25), QRect(373, 266, 75, 25), nullptr);
    rdgSelectType->OnClick = [this] { UpdatePreview(); };
    QObject::connect(sedCount, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
}

void TNvx4FormAddInsideMeasureSymbol::SetHMIFromInfo(const TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo)
{
    rdgSelectType->SetItemIndex(AInfo.AType);
    bool bNumber = false;
    // Empty or non-numeric text clears the flag, and DefaultCount is used instead: " 12 " gives
    // 12, "abc" gives 4. The flag is needed because a failed toInt returns 0, which is also a
    // count the box accepts.
    const int count = AInfo.AText.trimmed().toInt(&bNumber);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedCount, bNumber ? count : DefaultCount);
    UpdatePreview();
}

void TNvx4FormAddInsideMeasureSymbol::GetInfoFromHMI(TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo) const
{
    // No selection counts as the first type, so AType never becomes negative here.
    AInfo.AType = std::max(rdgSelectType->GetItemIndex(), 0);
    AInfo.AText = QString::number(sedCount->value());
}

void TNvx4FormAddInsideMeasureSymbol::UpdatePreview()
{
    TrecNvx4FormInfo_AddInsideMeasureSymbol info;
    GetInfoFromHMI(info);
    TrecNvx4SymbolAttachText record;
    // The defaults go first, because the lines after them replace only some of the fields.
    record.SetToDefault();
    record.SetABCTextFromEscapedText(info.ToABCText());
    record.FontUsage = fuAttachText1;
    record.bAutoColor = false;
    record.Color = aclBlack;
    TNvx4SymbolAttachText symbol(&record);
    symbol.Update(false);
    imgPreview->ShowSymbol(symbol);
}

bool ShowFormAddInsideMeasureSymbol(TrecNvx4FormInfo_AddInsideMeasureSymbol& AInfo)
{
    return HMI_ShowForm<TNvx4FormAddInsideMeasureSymbol>(AInfo);
}
