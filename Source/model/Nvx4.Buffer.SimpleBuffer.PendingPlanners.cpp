// The planners and queries the editing operations call before their own
// families are written: each refuses with its outs cleared. A family that
// lands deletes its functions here.

#include "Nvx4.Buffer.SimpleBuffer.h"

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_SetDuration_Caret(TNvx4Duration, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_SetDuration_CaretOrSelection(TNvx4Duration,
                                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_ToggleUnderline_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanToggleUnderline_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                     TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanSetUnderline_CaretOrSelection(int32_t, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                         TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_ToggleAccidental_CaretOrSelection(TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_SetAccidental_CaretOrSelection(TNvx4Accidental,
                                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_Octave_Selection(bool, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_Octave_Caret(bool, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_Pitch_Selection(const TrecNvx4Pitch&, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanChangeNote_ToggleArticulation_Caret(TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAdjustDrumChar(int32_t, bool, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanSetPitchesOfLeftGrace(int32_t, const TNvx4PitchArray&,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

// Note planners: refused until they exist.
bool TNvx4SimpleBuffer::CanRestoreStyleAndColor_FromSelection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                              TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Deletion planners: refused until they exist.
bool TNvx4SimpleBuffer::CanDeleteBasicSymbol_Caret(bool, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Clipboard planners: refused until they exist.
bool TNvx4SimpleBuffer::ClipBoard_StandardMode_CanPaste(bool, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Transposition planners: refused until they exist.
bool TNvx4SimpleBuffer::CanTranspose_CaretOrSelection(int32_t, bool, bool, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                      TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Transposition planners: refused until they exist.
bool TNvx4SimpleBuffer::CanTranspose_Semitone_Selection(int32_t, bool, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                        TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Transposition checks: no notes until they exist.
std::vector<TNvx4MidiNoteArray> TNvx4SimpleBuffer::ForTranspose_GetMidiNotesArray_Selection(bool) const { return {}; }

// Transposition checks: refused until they exist.
bool TNvx4SimpleBuffer::ForTranspose_ModifyAccidental(const std::vector<TNvx4MidiNoteArray>&,
                                                      const std::vector<TNvx4MidiNoteArray>&, int32_t, int32_t,
                                                      TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return false;
}

// Duration-group planners: refused until they exist.
bool TNvx4SimpleBuffer::CanToggleDVGroup_Caret(TNvx4ABCTextReplaceItems& TextReplaceItems, TrecNvx4Selection&,
                                               bool& bBarlineInsertted) const
{
    TextReplaceItems.clear();
    bBarlineInsertted = false;
    return false;
}

// Duration-group planners: refused until they exist.
bool TNvx4SimpleBuffer::CanToggleDVGroup_Selection(TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                   TrecNvx4Selection&) const
{
    TextReplaceItems.clear();
    return false;
}

// Grace-conversion planners: refused until they exist.
bool TNvx4SimpleBuffer::CanAddRightGrace(int32_t, const TNvx4PitchArray&, TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return false;
}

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
