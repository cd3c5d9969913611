/*
 * Collects the settings for merging paragraphs into a multi-part score. SetHMIFromInfo shows the
 * paragraph and measure counts as text and narrows the spin edit to what one paragraph can supply.
 * The user may type a number or let the paper settings estimate it. Check settles a typed number
 * on OK, and GetInfoFromHMI then reads two fields back.
 */
#include "frmParagraphesToSystems.h"

#include "MyUtils.Format.h"
#include "Nvx4.Basic.DocOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

// Upper bound of the spin edit, even for paragraphs with more measures.
constexpr int MaxMeasureCountPerLine = 100;

} // namespace

TFormParagraphesToSystems::TFormParagraphesToSystems()
    : TNvx4HMIForm(QStringLiteral("TFormParagraphesToSystems"), QStringLiteral("分谱合成总谱（段落转换多声部）"), 380,
                   230)
{
    lblParts = AddLabel(QStringLiteral("lblParts"), QString(), QRect(12, 12, 356, 20));
    lblMeasures = AddLabel(QStringLiteral("lblMeasures"), QString(), QRect(12, 36, 356, 20));
    AddLabel(QStringLiteral("lblMeasureCountPerLine"), QStringLiteral("每行小节数量："), QRect(12, 68, 96, 22));
    sedMeasureCountPerLine =
        AddSpinEdit(QStringLiteral("sedMeasureCountPerLine"), 1, MaxMeasureCountPerLine, QRect(110, 68, 60, 22));
    AddButton(QStringLiteral("btnAutoCalc"), QStringLiteral("根据纸张大小自动估算"), QRect(180, 66, 160, 25), [this] {
        // QSpinBox holds the estimate to its range, so an estimate of 12 becomes 8 when the
        // paragraphs have 8 measures.
        sedMeasureCountPerLine->setValue(GetDocOptions().Param_Paper.AutoCalc_MeasureCountPerLine());
    });
    chkWithLyric = AddCheckBox(QStringLiteral("chkWithLyric"), QStringLiteral("处理歌词"), QRect(12, 100, 200, 22));
    AddLabel(QStringLiteral("lblTip1"), QStringLiteral("注意：目前无法自动处理弧线、房子、临时声部等线条类"),
             QRect(12, 136, 356, 18));
    AddLabel(QStringLiteral("lblTip2"), QStringLiteral("符号的折行。"), QRect(12, 154, 356, 18));
    AddOKCancelRemove(QRect(212, 194, 75, 25), QRect(293, 194, 75, 25), nullptr);
}

void TFormParagraphesToSystems::SetHMIFromInfo(const TrecFormInfo_ParagraphesToSystems& AInfo)
{
    // The count appears twice because it is both the number of paragraphs and the number of parts.
    lblParts->setText(Format("选区内共有%d个段落，所以声部数量是%d.", AInfo.ParagraphCount, AInfo.ParagraphCount));
    lblMeasures->setText(Format("每个段落有%d个小节，所以每个声部有%d个小节.", AInfo.MeasureCountPerParagraph,
                                AInfo.MeasureCountPerParagraph));
    // The maximum is set before the value, so the value is held to the new range. A paragraph of 8
    // measures gives 8, one of 250 gives 100, and 0 gives 1, which keeps the maximum from falling
    // below the minimum.
    sedMeasureCountPerLine->setMaximum(std::clamp(AInfo.MeasureCountPerParagraph, 1, MaxMeasureCountPerLine));
    sedMeasureCountPerLine->setValue(AInfo.MeasureCountPerLine);
    chkWithLyric->setChecked(AInfo.bWithLyric);
}

bool TFormParagraphesToSystems::Check(bool bShowMessage)
{
    // This comes before the base class check so that a number still in the edit field becomes the
    // value that GetInfoFromHMI reads.
    HMI_SpinEdit_TakeTypedValue(*sedMeasureCountPerLine);
    return TNvx4HMIForm::Check(bShowMessage);
}

void TFormParagraphesToSystems::GetInfoFromHMI(TrecFormInfo_ParagraphesToSystems& AInfo) const
{
    AInfo.MeasureCountPerLine = sedMeasureCountPerLine->value();
    AInfo.bWithLyric = chkWithLyric->isChecked();
}

bool ShowFormParagraphesToSystems(TrecFormInfo_ParagraphesToSystems& AInfo)
{
    return HMI_ShowForm<TFormParagraphesToSystems>(AInfo);
}
