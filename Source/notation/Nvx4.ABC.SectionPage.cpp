#include "Nvx4.ABC.SectionPage.h"

bool ABC_Parse_PageItem(const QString&, const TQkRange&, TrecNvx4SectiontItemWithParseInfo_Page& Item,
                        int32_t& EndIndex)
{
    // Page symbols are not read yet.
    Item.SetToInvalid();
    EndIndex = -1;
    return false;
}
