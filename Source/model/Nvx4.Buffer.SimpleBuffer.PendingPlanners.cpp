// The planners and queries the editing operations call before their own
// families are written: each refuses with its outs cleared. A family that
// lands deletes its functions here.

#include "Nvx4.Buffer.SimpleBuffer.h"

// Clipboard planners: refused until they exist.
bool TNvx4SimpleBuffer::ClipBoard_StandardMode_CanPaste(bool, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Accordion chord-type planner: refused until it exists.
bool TNvx4SimpleBuffer::CanChangeShouFengQinChordType(int32_t, QChar, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

// Long-rest planner: refused until it exists.
bool TNvx4SimpleBuffer::LongRest_CanAdd_CaretOrSelection(const QString&, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                         TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}
