#include "Nvx4.DialogProvider.LayoutRecords.h"

#include "Nvx4.DialogProvider.h"

bool FormInfo_ParagraphesToSystems_Check(const TrecFormInfo_ParagraphesToSystems& AInfo, bool bShowMessage)
{
    // A line of no measures would never end; the spin edit cannot give one.
    if (AInfo.MeasureCountPerLine < 1)
        return false;
    if (AInfo.MeasureCountPerParagraph >= AInfo.MeasureCountPerLine)
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("指定的每行小节数量太多！"), QString());
    return false;
}
