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

