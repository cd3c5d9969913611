#include "Nvx4.ABC.SectionOptions.h"

bool ABC_Parse_OptionItem(const QString&, const TQkRange&, TrecNvx4ABCParseInfo_OptionItem& Item, int32_t& EndIndex,
                          bool)
{
    // The option groups are not known yet: no line reads as an option item.
    Item.SetToInvalid();
    EndIndex = -1;
    return false;
}
