#include "Nvx4.ABC.SectionTitle.h"

bool ABC_Parse_TitleItem(const QString&, const TQkRange&, TrecNvx4ABCParseInfo_TitleItem& Item, int32_t& EndIndex)
{
    // Title items are not read yet: every title line stays an ordinary line.
    Item.SetToInvalid();
    EndIndex = -1;
    return false;
}
