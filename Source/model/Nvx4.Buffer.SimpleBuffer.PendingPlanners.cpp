// The planners and queries the editing operations call before their own
// families are written: each refuses with its outs cleared. A family that
// lands deletes its functions here.

#include "Nvx4.Buffer.SimpleBuffer.h"

// Articulation planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAddArticulation_CaretOrSelection(TNvx4Articulation, bool,
                                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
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

// Arc queries: no arcs counted until they exist.
int32_t TNvx4SimpleBuffer::GetArcCountStartsFrom(int32_t) const { return 0; }

// Arc queries: no arcs counted until they exist.
int32_t TNvx4SimpleBuffer::GetArcCountEndsFrom(int32_t) const { return 0; }

// Arc queries: no arc found until they exist.
int32_t TNvx4SimpleBuffer::ArcInfoArray_BasicIndexOf(const TQkRange&) const { return -1; }

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAddArc_From_Forward(int32_t, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAddArc_From_Backward(int32_t, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAddArc_From_Highlight_Forward(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAddArc_From_Highlight_Backward(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanExtendArc_FromBasicIndex(int32_t, bool, bool, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanExtendArc_From_Highlight_Forward(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanExtendArc_From_Highlight_Backward(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanToggleArc_Selection(bool, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                               TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Tuplet planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAddTupletArc(const TQkRange&) const { return false; }

// Tuplet planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAddTupletArc_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Arc planners: refused until they exist.
bool TNvx4SimpleBuffer::CanSetArcABCInfo_Highlight(const TrecNvx4ArcABCInfo&, TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                   TrecNvx4Highlight&) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}
