// The bar numbers of a selection in one step: the numbers the selected
// lines carry are removed and new ones written at the start of each line or
// every few measures, all in one replacement list, so that the command is
// one undo step. One walk over the lines' symbols and one over their
// measures.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.ABC.SymbolText.h"

#include <algorithm>

namespace {

// A measure that starts at offset AOffset (counted from the first measure,
// long rests by their length) and spans ALength counts holds a multiple of
// AEvery when the next multiple from AOffset lies before its end.
bool HoldsMultiple(int32_t AOffset, int32_t ALength, int32_t AEvery)
{
    const int32_t next = (AOffset + AEvery - 1) / AEvery * AEvery;
    return next < AOffset + std::max(ALength, 1);
}

} // namespace

TrecNvx4SectionItem_Attachments TNvx4SimpleBuffer::BarNumber_GetItem(int32_t AValue,
                                                                     const TrecNvx4BarNumberStyle& AStyle)
{
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForText();
    item.Header.OffsetCoef = TGPPointF(0, AStyle.PosYCoef);
    item.Text.SetABCTextFromEscapedText(ABC_GetText_BarNumber(AValue, AStyle.FrameType, AStyle.DigitCount));
    item.Text.FontUsage = fuAttachText1;
    item.Text.Ocupy = AStyle.bOcupy ? TNvx4AttachmentsOcupyTypes{atotUp, atotDown} : TNvx4AttachmentsOcupyTypes{};
    item.Text.Transform.Sx = AStyle.ScaleXY;
    item.Text.Transform.Sy = AStyle.ScaleXY;
    return item;
}

bool TNvx4SimpleBuffer::CanAddBarNumbers_Selection(const TrecNvx4BarNumberMode& AMode,
                                                   const TrecNvx4BarNumberStyle& AStyle, bool bOnlyRemove,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TQkRange lines = Selection_GetLineRange();
    if (Selection_IsEmpty() || lines.IsInvalidOrEmpty() || !Line_CheckIndex(lines))
        return false;
    // The old numbers of the lines go first.
    PlanRemoveAttachments_Range(GetBasicIndexRangeFromLineRange(lines), [this](int32_t AAttach) {
        QString text;
        int32_t frame = 0;
        return Attach_IsAttachText_BarNumber(AAttach, text, frame);
    }, TextReplaceItems);
    if (bOnlyRemove)
        return !TextReplaceItems.empty();
    const int32_t first = Line_GetMeasureRange(lines.StartIndex).StartIndex;
    const int32_t base = GetBarNumberWithLongRestFromMeasureIndex(first);
    if (base < 0)
        return !TextReplaceItems.empty();
    const int32_t every = std::max(AMode.EveryCount, 1);
    QStringList added;
    for (int32_t line = lines.StartIndex; line <= lines.GetEndIndex(); ++line) {
        const TQkRange measures = Line_GetMeasureRange(line);
        for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex() && measures.Length > 0; ++m) {
            // A line's later measures need no count when only line starts are numbered.
            if (AMode.bEveryLine && m != measures.StartIndex)
                break;
            const int32_t offset = GetBarNumberWithLongRestFromMeasureIndex(m) - base;
            const int32_t length =
                GetMeasureCount_WithLongRest(TQkRange::Create(System_GetSystemMeasureIndexFromMeasureIndex(m), 1));
            const bool bNumbered = AMode.bEveryLine || HoldsMultiple(offset, length, every);
            if (!bNumbered || offset < 0)
                continue;
            int32_t anchor = Measure_GetFirstNote(m);
            if (anchor < 0)
                anchor = Measure_GetFirstBasicIndex(m);
            if (!Basic_CheckIndex(anchor))
                continue;
            TrecNvx4SectionItem_Attachments item = BarNumber_GetItem(AMode.Start + offset, AStyle);
            item.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(anchor);
            if (item.Header.HorzLocation.IsValid())
                added << item.ToABCText();
        }
    }
    PlanAppendAttachments(added, TextReplaceItems);
    return !TextReplaceItems.empty();
}
