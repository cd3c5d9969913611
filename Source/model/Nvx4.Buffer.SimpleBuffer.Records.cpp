/*
 * Gives the score model's records the operations that need more than a line in the header: resets,
 * the lines a system brace covers, and the shortening of a tie that crosses a line end. The brace
 * queries build on each other, from the two line lists to their ranges, then the total range, then
 * its first and last line. Nothing is cached, so the answers follow the lists as they stand. A
 * missing range is told by an invalid one, which the index getters turn into -1.
 */
#include "Nvx4.Buffer.SimpleBuffer.Records.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Symbol.AttachBrace.h"

namespace {

// First to last element of an ascending list; invalid when it is empty.
TQkRange RangeOfList(const std::vector<int32_t>& AList)
{
    return AList.empty() ? TQkRange::Invalid() : TQkRange::Create2(AList.front(), AList.back());
}

} // namespace

void TrecNvx4SectionInfoItem::SetToDefault()
{
    BasicIndexRange.SetToInvalid();
    MeasureIndexRange.SetToInvalid();
    LineIndexRange.SetToInvalid();
    SystemMeasureIndexRange.SetToInvalid();
    SystemLineIndexRange.SetToInvalid();
    InitMeterAndKeyAndTempo_FromTitleBlock.SetToInvalid();
}

// ---------------------------------------------------------------------------
// Braces and ties

float TrecNvx5BraceBasicInfo::GetGapBetweenBarlineAndTop() const
{
    return TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(BraceStyle_IsZhiKuoHao(SymbolRec.Style));
}

bool TrecNvx5BraceBasicInfo::IsSystemBrace() const
{
    return BraceStyle_IsNotHuaKuoHao(SymbolRec.Style);
}

void TrecNvx5BraceLineInfo::SetToDefault()
{
    LineArray_ExtraLine.clear();
    LineArray_Bracket.clear();
}

TQkRange TrecNvx5BraceLineInfo::GetLineRange_Bracket() const { return RangeOfList(LineArray_Bracket); }

TQkRange TrecNvx5BraceLineInfo::GetLineRange_Extraline() const { return RangeOfList(LineArray_ExtraLine); }

TQkRange TrecNvx5BraceLineInfo::GetLineRange_Total() const
{
    return TQkRange::Merge(GetLineRange_Bracket(), GetLineRange_Extraline());
}

int32_t TrecNvx5BraceLineInfo::GetLine_FirstPart() const
{
    const TQkRange total = GetLineRange_Total();
    return total.IsInvalidOrEmpty() ? -1 : total.StartIndex;
}

int32_t TrecNvx5BraceLineInfo::GetLine_LastPart() const
{
    const TQkRange total = GetLineRange_Total();
    return total.IsInvalidOrEmpty() ? -1 : total.GetEndIndex();
}

void TrecNvx5TieArcInfoForMultiParts::SetToInvalid()
{
    BasicIndexRange1.SetToInvalid();
    BasicIndexRange2.SetToInvalid();
}

int32_t TrecNvx5TieArcInfoForMultiParts::GetFirstNote() const
{
    return BasicIndexRange1.IsNonEmpty() ? BasicIndexRange1.StartIndex : -1;
}

int32_t TrecNvx5TieArcInfoForMultiParts::GetLine1EndNote() const
{
    return BasicIndexRange1.IsNonEmpty() ? BasicIndexRange1.GetEndIndex() : -1;
}

void TrecNvx5TieArcInfoForMultiParts::ModifyByMaxValue(int32_t AMaxNoteForTieEnd)
{
    TQkRange& r1 = BasicIndexRange1;
    TQkRange& r2 = BasicIndexRange2;
    // A tie without a first half counts as no tie, so a second half is left as it stands.
    if (!r1.IsNonEmpty())
        return;
    // The second half is touched only when there is one.
    const bool bWithSecond = r2.IsNonEmpty();
    // With halves 10..14 and 15..18, a maximum of 9 drops both, 12 leaves 10..12 alone, 16 leaves
    // 10..14 and 15..16, and 20 changes nothing.
    if (AMaxNoteForTieEnd < r1.StartIndex) {
        r1.SetToInvalid();
        if (bWithSecond)
            r2.SetToInvalid();
    } else if (r1.Include(AMaxNoteForTieEnd)) {
        r1.SetEndIndex(AMaxNoteForTieEnd);
        if (bWithSecond)
            r2.SetToInvalid();
    } else if (bWithSecond && r2.Include(AMaxNoteForTieEnd)) {
        r2.SetEndIndex(AMaxNoteForTieEnd);
    }
}

// ---------------------------------------------------------------------------
// Drawing and editing state

void TrecNvx4DrawOptions::SetToDefault()
{
    bFillBkGnd = false;
    // Read at the moment of the call, so a later change of the option reaches this record only
    // through another reset.
    bPageNumber = GetApplicationOptions().Page.HeadAndFoot.bEnable;
    bNotFillWhite = false;
    ABkGndImage.reset();
}

void TrecNvx4SimpleBufferInternalStatus::ClearAll()
{
    Clear_Selection();
    Clear_Highlight();
    Clear_ClipBoardData_Basic();
    Clear_ClipBoardData_Attachments();
    Clear_ClipBoardData_Page();
    Clear_ClipBoardData_AttachmentsOfSingleBasicSymbol();
    WithinSymbolEditStatusInfo.SetToDefault();
}
