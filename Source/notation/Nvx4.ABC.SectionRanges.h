#pragma once
// The three ranges every section record of the document buffer begins with.

#include "MyUtils.Range.h"

struct TrecNvx4ABCSectionRanges {
    // The section name in the text; (-1, 0) when the section is absent.
    TQkRange ABCTextRange_SectionName;
    // From the section name to the end of the last item read: the text a
    // whole-section edit replaces.
    TQkRange ABCTextRange_All;
    // The section's range of line indexes.
    TQkRange ABCTextRange_Line;

    void ClearRanges()
    {
        ABCTextRange_SectionName.SetToInvalid();
        ABCTextRange_All.SetToInvalid();
        ABCTextRange_Line.SetToInvalid();
    }
    // Grows ABCTextRange_All over ARange (starting it there when empty).
    void ExtendAll(const TQkRange& ARange) { ABCTextRange_All.MyMerge(ARange); }
};
