#include "Nvx4.ABC.SectionAttachments.h"

bool ABC_Parse_AttachmentsItem(const QString&, const TQkRange&, TrecNvx4SectiontItemWithParseInfo_Attachments& Item,
                               int32_t& EndIndex)
{
    // Attachment kinds are not read yet.
    Item.SetToInvalid();
    EndIndex = -1;
    return false;
}
