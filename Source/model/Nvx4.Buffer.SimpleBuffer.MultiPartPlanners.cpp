// The planners of an in-line multi-part passage: a line that switches in its
// middle between one part and several written one above the other. The
// check finds the stretch of the first part that the other parts lack and
// where its copies go; the copies are hidden so that they only take room,
// a bracket marks the switch, and a paragraph of two lines becomes one line
// fitted to the line width.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <cmath>
#include <memory>

namespace {

// Durations (quarters) closer than this are equal.
constexpr float DurationEps = 0.01f;
// A joined paragraph is scaled by no less and no more than these.
constexpr float MinJoinFactor = 0.45f;
constexpr float MaxJoinFactor = 3.0f;
// Kept free at the right end of a joined line (mm).
constexpr float JoinRightReserve = 10.0f;
// How far past the right edge a pushed-out measure's first symbol is put,
// so that rounding cannot keep it on its line (mm).
constexpr float MakeOutOverhang = 0.5f;
// Widths closer than this are equal (mm).
constexpr float MakeOutWidthEps = 0.01f;
// The bracket's x offset (digit widths) by its anchor and direction.
constexpr float MiddleBraceX_BarlineToOne = -0.28f;
constexpr float MiddleBraceX_BarlineToMany = -0.52f;
constexpr float MiddleBraceX_NoteToOne = -1.61f;
constexpr float MiddleBraceX_NoteToMany = -1.5f;

bool SameDuration(float A, float B) { return std::fabs(A - B) < DurationEps; }

} // namespace

// ===========================================================================
// The check
// ===========================================================================

namespace {

using TModel = TNvx4SimpleBuffer;

// Measure AMeasure of line ALine, counted from the line's first measure.
int32_t MeasureOfLine(const TModel& AModel, int32_t ALine, int32_t AMeasure)
{
    return AModel.Line_GetMeasureRange(ALine).StartIndex + AMeasure;
}

bool SameMeasureDuration(const TModel& AModel, int32_t ALine1, int32_t AMeasure1, int32_t ALine2, int32_t AMeasure2)
{
    return SameDuration(AModel.Measure_GetDVSum(MeasureOfLine(AModel, ALine1, AMeasure1)),
                        AModel.Measure_GetDVSum(MeasureOfLine(AModel, ALine2, AMeasure2)));
}

// Steps 2 and 3: every line non-empty and closed by a return; the first
// symbols of one type when the parts run together at the start.
bool LinesAreClosedParts(const TModel& AModel, const std::vector<int32_t>& ALines, bool bMultiPartsToSinglePart)
{
    for (int32_t line : ALines)
        if (AModel.Line_IsEmpty(line) || !AModel.Line_IsWithReturn(line))
            return false;
    if (!bMultiPartsToSinglePart)
        return true;
    const TNvx4Symbol* first = AModel.Line_GetSymbol_Start(ALines[0]);
    for (int32_t line : ALines) {
        const TNvx4Symbol* start = AModel.Line_GetSymbol_Start(line);
        if (!first || !start || start->GetSymbolType() != first->GetSymbolType())
            return false;
    }
    return true;
}

// Steps 4 to 6: the measure counts, the shared measures' durations and the line ends.
bool MeasuresMatch(const TModel& AModel, const std::vector<int32_t>& ALines, bool bMultiPartsToSinglePart)
{
    const int32_t m0 = AModel.Line_GetMeasureCount(ALines[0]);
    const int32_t m1 = AModel.Line_GetMeasureCount(ALines[1]);
    if (m0 < m1 || m1 < 1)
        return false;
    if (!AModel.Line_EndWithBarline(ALines[0]))
        return false;
    for (size_t j = 1; j < ALines.size(); ++j) {
        const int32_t line = ALines[j];
        if (AModel.Line_GetMeasureCount(line) != m1)
            return false;
        if (bMultiPartsToSinglePart) {
            for (int32_t k = 0; k <= m1 - 2; ++k)
                if (!SameMeasureDuration(AModel, line, k, ALines[0], k))
                    return false;
            // The switch falls inside the last shared measure exactly when it is shorter.
            if (AModel.Line_EndWithBarline(line) != SameMeasureDuration(AModel, line, m1 - 1, ALines[0], m1 - 1))
                return false;
        } else {
            for (int32_t k = 1; k <= m1 - 1; ++k)
                if (!SameMeasureDuration(AModel, line, k, ALines[0], m0 - m1 + k))
                    return false;
            if (!AModel.Line_EndWithBarline(line))
                return false;
        }
    }
    return true;
}

// Step 7: the duration the first part has alone; below DurationEps when the totals refuse.
float DurationOfFirstPartAlone(const TModel& AModel, const std::vector<int32_t>& ALines)
{
    const float t1 = AModel.GetTotalDuration_FromLine(ALines[1]);
    if (t1 < DurationEps)
        return 0;
    for (size_t j = 2; j < ALines.size(); ++j)
        if (!SameDuration(AModel.GetTotalDuration_FromLine(ALines[j]), t1))
            return 0;
    return AModel.GetTotalDuration_FromLine(ALines[0]) - t1;
}

// Step 8 from one part to several: the shortest head lasting D, with the
// barline that closes it when no note comes first.
TQkRange CopyRange_Head(const TModel& AModel, const TQkRange& ALine, float D)
{
    for (int32_t p = ALine.StartIndex; p <= ALine.GetEndIndex(); ++p) {
        if (!SameDuration(AModel.GetTotalDuration(TQkRange::Create2(ALine.StartIndex, p)), D))
            continue;
        int32_t end = p;
        for (int32_t q = p + 1; q <= ALine.GetEndIndex() && !AModel.Basic_IsNote(q); ++q)
            if (AModel.Basic_IsBarline(q)) {
                end = q;
                break;
            }
        return TQkRange::Create2(ALine.StartIndex, end);
    }
    return TQkRange();
}

// Step 8 from several parts to one: the shortest tail lasting D.
TQkRange CopyRange_Tail(const TModel& AModel, const TQkRange& ALine, float D)
{
    for (int32_t p = ALine.GetEndIndex(); p >= ALine.StartIndex; --p)
        if (SameDuration(AModel.GetTotalDuration(TQkRange::Create2(p, ALine.GetEndIndex())), D))
            return TQkRange::Create2(p, ALine.GetEndIndex());
    return TQkRange();
}

// Step 9: the symbol that carries the bracket at the switch.
int32_t BraceAnchor(const TModel& AModel, const TQkRange& ALine, const TQkRange& ACopy, bool bMultiPartsToSinglePart)
{
    if (bMultiPartsToSinglePart) {
        for (int32_t q = ACopy.StartIndex - 1; q >= ALine.StartIndex && !AModel.Basic_IsNote(q); --q)
            if (AModel.Basic_IsBarline(q))
                return q;
        return ACopy.StartIndex;
    }
    for (int32_t q = ACopy.GetEndIndex(); q <= ALine.GetEndIndex(); ++q) {
        if (AModel.Basic_IsBarline(q))
            return q;
        if (AModel.Basic_IsNote(q))
            return AModel.Basic_FindNextNote(q + 1);
    }
    return -1;
}

} // namespace

bool TNvx4SimpleBuffer::LineMiddleMultiParts_Check(const std::vector<int32_t>& PartLineArray,
                                                   bool bMultiPartsToSinglePart,
                                                   TQkRange& BasicIndexRange_NeedCopyOfFistPart,
                                                   std::vector<TQkRange>& BasicIndexRangeArray_NeedHideOfOtherPart,
                                                   std::vector<int32_t>& PastePosArray_OtherPart,
                                                   int32_t& BraceAttachTo) const
{
    BasicIndexRange_NeedCopyOfFistPart = TQkRange();
    BasicIndexRangeArray_NeedHideOfOtherPart.clear();
    PastePosArray_OtherPart.clear();
    BraceAttachTo = -1;
    if (PartLineArray.size() < 2 || !LinesAreClosedParts(*this, PartLineArray, bMultiPartsToSinglePart) ||
        !MeasuresMatch(*this, PartLineArray, bMultiPartsToSinglePart))
        return false;
    const float D = DurationOfFirstPartAlone(*this, PartLineArray);
    if (D < DurationEps)
        return false;
    const TQkRange line0 = Line_GetBasicIndexRange_NoReturn(PartLineArray[0]);
    const TQkRange copy = bMultiPartsToSinglePart ? CopyRange_Tail(*this, line0, D) : CopyRange_Head(*this, line0, D);
    if (!copy.IsValid() || copy.Length <= 0)
        return false;
    const int32_t anchor = BraceAnchor(*this, line0, copy, bMultiPartsToSinglePart);
    std::vector<TQkRange> hides;
    std::vector<int32_t> pastes;
    for (size_t l = 1; l < PartLineArray.size(); ++l) {
        const TQkRange line = Line_GetBasicIndexRange_NoReturn(PartLineArray[l]);
        // The copies pasted into the earlier parts stand before this line.
        const int32_t shift = static_cast<int32_t>(l - 1) * copy.Length;
        const int32_t pos = (bMultiPartsToSinglePart ? line.GetEndIndex() + 1 : line.StartIndex) + shift;
        pastes.push_back(pos);
        hides.push_back(TQkRange::Create(pos, copy.Length));
    }
    BasicIndexRange_NeedCopyOfFistPart = copy;
    BasicIndexRangeArray_NeedHideOfOtherPart = std::move(hides);
    PastePosArray_OtherPart = std::move(pastes);
    BraceAttachTo = anchor;
    return true;
}

// ===========================================================================
// Hide, copy and bracket
// ===========================================================================

bool TNvx4SimpleBuffer::LineMiddleMultiParts_CanHideRangeArray(const std::vector<TQkRange>& ABasicIndexRangeArray,
                                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    bool bAny = false;
    for (const TQkRange& range : ABasicIndexRangeArray) {
        TNvx4ABCTextReplaceItems items;
        if (!CanChangeHideLevel_Range(range, shlAll, items))
            continue;
        TextReplaceItems.insert(TextReplaceItems.end(), items.begin(), items.end());
        bAny = true;
    }
    return bAny;
}

bool TNvx4SimpleBuffer::_CopyBasicIndexRangeToPos(const TQkRange& ABasicIndexRange, int32_t InsertPos,
                                                  bool bPasteLyrics, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndexRange) || ABasicIndexRange.Length <= 0)
        return false;
    int32_t pasted = 0;
    return _CanPasteClipBoardData_FromBasicIndex(_ExtractClipBoardDataFromBasicIndexRange(ABasicIndexRange), InsertPos,
                                                 bPasteLyrics, TextReplaceItems, pasted);
}

bool TNvx4SimpleBuffer::LineMiddleMultiParts_CanAddMiddleBrace(int32_t AttachTo, const TQkRange& NonEmptyLineRange,
                                                               bool bMultiPartsToSinglePart,
                                                               TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TNvx4Symbol* anchor = Basic_GetSymbol(AttachTo);
    if (!anchor)
        return false;
    TrecNvx4BracePosInfo placement;
    if (!GetBracePosInfo_ForAutoPlacement_FromLineRange(NonEmptyLineRange, 0, absZhiKuoHao, placement))
        return false;
    const TNvx4Symbol* first = Basic_GetSymbol(placement.FirstBasicIndex);
    const TrecNvx4HorzLocation location = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(AttachTo);
    if (!first || !location.IsValid())
        return false;
    const bool bBarline = Basic_IsBarline(AttachTo);
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForBrace();
    item.Header.InitializeToBrace(location);
    item.Header.OffsetCoef.X = bBarline ? (bMultiPartsToSinglePart ? MiddleBraceX_BarlineToOne : MiddleBraceX_BarlineToMany)
                                        : (bMultiPartsToSinglePart ? MiddleBraceX_NoteToOne : MiddleBraceX_NoteToMany);
    // The placement is measured from the lines' first symbol, the item from its anchor.
    item.Header.OffsetCoef.Y =
        placement.OffsetCoef.Y + ValueToDigitHeightCoef(first->GetPos().Y - anchor->GetPos().Y);
    item.Brace.Initialize(placement.GetTotalLength(), absZhiKuoHao, bMultiPartsToSinglePart ? abdLeft : abdRight, 0);
    return CanEditAttachBrace(setAdd, AttachTo, -1, item, TextReplaceItem);
}

// ===========================================================================
// A paragraph of two lines made one
// ===========================================================================

namespace {

// The text of a basic range, empty for an invalid one.
QString TextOfBasicRange(const TModel& AModel, const TQkRange& ARange)
{
    const TQkRange text = ARange.IsValid() && ARange.Length > 0 ? AModel.GetABCTextRangeFromBasicIndexRange(ARange)
                                                                : TQkRange();
    return text.IsValid() ? AModel.GetABCBuffer().GetABCText().mid(text.StartIndex, text.Length) : QString();
}

// A voice text with the plan of a temporary branch of it applied; empty when
// the branch has no voice or the plan refuses. The branch is freed here.
template <typename TPlanner>
QString PlanOnTemporaryBranch(const QString& AVoice, const QString& ALyrics, const TPlanner& APlan)
{
    auto branch = std::make_unique<TNvx4SymbolAttachBranch>(AVoice, ALyrics);
    const TrecNvx4AttachBranchData* data = branch->GetDataPtr(false);
    TNvx4ABCTextReplaceItems items;
    if (!data || !APlan(*data, items))
        return QString();
    return ABCTextReplaceItems_ApplyToText(AVoice, items);
}

// The middle width of a temporary branch (first to last symbol); 0 without a voice.
float MiddleWidthOfBranch(const QString& AVoice, const QString& ALyrics)
{
    auto branch = std::make_unique<TNvx4SymbolAttachBranch>(AVoice, ALyrics);
    const TrecNvx4AttachBranchData* data = branch->GetDataPtr(false);
    if (!data)
        return 0;
    float total = 0, left = 0, middle = 0, right = 0;
    data->GetWidthInfo(total, left, middle, right);
    return middle;
}

} // namespace

bool TNvx4SimpleBuffer::Layout_CanMakeInto_NewMethod(int32_t AMeasureIndex,
                                                     TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Measure_CheckIndex(AMeasureIndex))
        return false;
    return _CanJoinLinesToMeasureEnd(
        Line_FindPrevNonEmptyLine(GetLineIndexFromMeasureIndex(AMeasureIndex) - 1, false), AMeasureIndex,
        TextReplaceItems);
}

bool TNvx4SimpleBuffer::Layout_CanMakeParagraphIntoOneLine(int32_t AParagraphIndex,
                                                           TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Paragraph_CheckIndex(AParagraphIndex) || Paragraph_GetLineCount(AParagraphIndex) < 2)
        return false;
    const TQkRange measures = Paragraph_GetMeasureIndexRange(AParagraphIndex);
    const int32_t first = GetLineIndexFromBasicIndex(Paragraph_GetFirstBasicIndex(AParagraphIndex));
    return measures.IsValid() && measures.Length > 0 &&
           _CanJoinLinesToMeasureEnd(first, measures.GetEndIndex(), TextReplaceItems);
}

bool TNvx4SimpleBuffer::_CanJoinLinesToMeasureEnd(int32_t AFirstLine, int32_t AMeasureIndex,
                                                  TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Measure_CheckIndex(AMeasureIndex))
        return false;
    const int32_t lm = GetLineIndexFromMeasureIndex(AMeasureIndex);
    const int32_t lp = Line_FindPrevNonEmptyLine(lm - 1, false);
    const int32_t measureEnd = Measure_GetBasicIndexRange(AMeasureIndex).GetEndIndex();
    const int32_t lmFirst = Line_GetFirstBasicIndex(lm);
    if (lp < 0 || AFirstLine < 0 || AFirstLine > lp || lmFirst < 0 || measureEnd < lmFirst)
        return false;
    const TQkRange r = TQkRange::Create2(Line_GetFirstBasicIndex(AFirstLine), measureEnd);
    const TQkRange textRange = GetABCTextRangeFromBasicIndexRange(r);
    if (!textRange.IsValid())
        return false;
    const TQkRange lpNoReturn = Line_GetBasicIndexRange_NoReturn(lp);
    const QString a = TextOfBasicRange(*this, TQkRange::Create2(r.StartIndex, lpNoReturn.GetEndIndex()));
    const TQkRange between = TQkRange::Create2(lpNoReturn.GetEndIndex() + 1, lmFirst - 1);
    const QString b = TextOfBasicRange(*this, between);
    const QString c = TextOfBasicRange(*this, TQkRange::Create2(lmFirst, measureEnd));
    const QString joined = ABC_LineBreaksToBlanks(a + u' ' + c + u' ' + b);

    const QString unlocked = PlanOnTemporaryBranch(
        joined, QString(), [](const TrecNvx4AttachBranchData& AData, TNvx4ABCTextReplaceItems& AItems) {
            return AData.CanUnlockAWCoef_All(AItems);
        });
    if (unlocked.isEmpty())
        return false;
    const QString lyrics = Lyric_GetABCText_FromBasicIndexRange(r, 0, true, true, QChar(0x3000));
    const float w = MiddleWidthOfBranch(unlocked, lyrics);
    const TNvx4Symbol* last = Basic_GetSymbol(measureEnd);
    if (w <= 0 || !last)
        return false;
    const float z =
        (GetDocOptions().GetLayoutWidth() - JoinRightReserve - Line_GetRealIndentValue(AFirstLine) -
         last->GetRightWidth()) /
        w;
    if (z < MinJoinFactor || z > MaxJoinFactor)
        return false;
    auto branch = std::make_unique<TNvx4SymbolAttachBranch>(unlocked, lyrics);
    const TrecNvx4AttachBranchData* data = branch->GetDataPtr(false);
    TNvx4ABCTextReplaceItems zoom;
    if (!data || !data->CanZoomAWCoef_All(z, zoom))
        return false;
    TrecNvx4ABCTextReplaceItem whole;
    whole.Initialize(textRange, ABCTextReplaceItems_ApplyToText(unlocked, zoom));
    ABCTextReplaceItems_Add(TextReplaceItems, whole);
    if (between.Length > 0)
        AppendReanchoredMarks(TQkRange::Create2(lmFirst, measureEnd), between.Length, TextReplaceItems);
    return true;
}

// The inverse of the join above for one measure. A line its paragraph
// wrapped gives its last measure away when the measures before it are
// stretched to the line width. A line ended by a return gets the return
// moved before its last measure, which so starts the next line; the marks
// on the measure and on the return follow their symbols, and
// bMovedReturn tells the caller that both lines may want fresh spacing.
bool TNvx4SimpleBuffer::Layout_CanMakeOut_NewMethod(int32_t ALineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                    bool& bMovedReturn) const
{
    TextReplaceItems.clear();
    bMovedReturn = false;
    if (!Line_CheckIndex(ALineIndex) || Line_IsEmpty(ALineIndex))
        return false;
    const TQkRange measures = Line_GetMeasureRange(ALineIndex);
    const int32_t next = Line_FindNextNonEmptyLine(ALineIndex, false);
    if (measures.Length < 2 || next < 0)
        return false;
    const TQkRange lineNoReturn = Line_GetBasicIndexRange_NoReturn(ALineIndex);
    const TQkRange moved = Measure_GetBasicIndexRange(measures.GetEndIndex());
    const TQkRange between = TQkRange::Create2(lineNoReturn.GetEndIndex() + 1, Line_GetFirstBasicIndex(next) - 1);
    if (!moved.IsValid() || moved.GetEndIndex() != lineNoReturn.GetEndIndex())
        return false;
    if (between.Length <= 0) {
        // Up to and with the last measure's first symbol, a hair past the edge.
        const TQkRange pushed = TQkRange::Create2(lineNoReturn.StartIndex, moved.StartIndex);
        float fixed = 0;
        const float total = _GetTotalAndFixedWidth_Range(pushed, true, fixed);
        const float width = GetDocOptions().GetLayoutWidth() - Line_GetRealIndentValue(ALineIndex) + MakeOutOverhang;
        if (total - fixed < MakeOutWidthEps || width <= fixed)
            return false;
        return Layout_AdjustAW(TQkRange::Create2(pushed.StartIndex, pushed.GetEndIndex() - 1),
                               (width - fixed) / (total - fixed), true, TextReplaceItems);
    }
    const TQkRange textRange = GetABCTextRangeFromBasicIndexRange(TQkRange::Create2(moved.StartIndex,
                                                                                    between.GetEndIndex()));
    if (!textRange.IsValid())
        return false;
    TrecNvx4ABCTextReplaceItem whole;
    whole.Initialize(textRange, TextOfBasicRange(*this, between) + u' ' + TextOfBasicRange(*this, moved));
    ABCTextReplaceItems_Add(TextReplaceItems, whole);
    AppendReanchoredMarks(moved, -between.Length, TextReplaceItems);
    AppendReanchoredMarks(between, moved.Length, TextReplaceItems);
    bMovedReturn = true;
    return true;
}

// The next line's first measure into the line. Across a return the return
// moves after that measure (the marks following their symbols, and
// bMovedReturn telling the caller the two lines may want fresh spacing);
// within a wrapped paragraph the two are joined as the in-line layout
// joins them, squeezed to the line width.
bool TNvx4SimpleBuffer::Layout_CanPullMeasureIn(int32_t ALineIndex, TNvx4ABCTextReplaceItems& TextReplaceItems,
                                                bool& bMovedReturn) const
{
    TextReplaceItems.clear();
    bMovedReturn = false;
    if (!Line_CheckIndex(ALineIndex) || Line_IsEmpty(ALineIndex))
        return false;
    const int32_t next = Line_FindNextNonEmptyLine(ALineIndex, false);
    if (next < 0)
        return false;
    const int32_t measure = Line_GetMeasureRange(next).StartIndex;
    const TQkRange moved = Measure_GetBasicIndexRange(measure);
    const TQkRange lineNoReturn = Line_GetBasicIndexRange_NoReturn(ALineIndex);
    const TQkRange between = TQkRange::Create2(lineNoReturn.GetEndIndex() + 1, Line_GetFirstBasicIndex(next) - 1);
    if (!moved.IsValid() || moved.StartIndex != Line_GetFirstBasicIndex(next))
        return false;
    if (between.Length <= 0)
        return Layout_CanMakeInto_NewMethod(measure, TextReplaceItems);
    const TQkRange textRange = GetABCTextRangeFromBasicIndexRange(TQkRange::Create2(between.StartIndex,
                                                                                    moved.GetEndIndex()));
    if (!textRange.IsValid())
        return false;
    TrecNvx4ABCTextReplaceItem whole;
    whole.Initialize(textRange, TextOfBasicRange(*this, moved) + u' ' + TextOfBasicRange(*this, between));
    ABCTextReplaceItems_Add(TextReplaceItems, whole);
    AppendReanchoredMarks(moved, between.Length, TextReplaceItems);
    AppendReanchoredMarks(between, -moved.Length, TextReplaceItems);
    bMovedReturn = true;
    return true;
}

void TNvx4SimpleBuffer::AppendReanchoredMarks(const TQkRange& ABasicRange, int32_t AShift,
                                              TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    for (int32_t k = 0; k < Attach_GetCount(); ++k) {
        const int32_t basic = Attach_GetBasicIndex(k);
        if (!ABasicRange.Include(basic) || !Attachments_HorzLocationIsAbsBasic(k))
            continue;
        TrecNvx4HorzLocation location;
        location.InitializeToAbsLocate_BasicIndex(basic - AShift);
        TrecNvx4ABCTextReplaceItem item;
        if (Attachments_CanChangeHorzLocation(k, location, item))
            ABCTextReplaceItems_Add(TextReplaceItems, item);
    }
}

bool TNvx4SimpleBuffer::Layout_CanMakeIntoParagraphToSingleLine(int32_t AParagraphIndex,
                                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    return Paragraph_CheckIndex(AParagraphIndex) && Paragraph_GetLineCount(AParagraphIndex) == 2 &&
           Layout_CanMakeParagraphIntoOneLine(AParagraphIndex, TextReplaceItems);
}

bool TNvx4SimpleBuffer::Layout_CanMakeIntoParagraphToSingleLine_FromParagraphRange(
    const TQkRange& AParagraphRange, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Paragraph_CheckIndex(AParagraphRange) || AParagraphRange.Length <= 0)
        return false;
    bool bAny = false;
    for (int32_t p = AParagraphRange.StartIndex; p <= AParagraphRange.GetEndIndex(); ++p) {
        TNvx4ABCTextReplaceItems items;
        if (!Layout_CanMakeIntoParagraphToSingleLine(p, items))
            continue;
        TextReplaceItems.insert(TextReplaceItems.end(), items.begin(), items.end());
        bAny = true;
    }
    return bAny;
}
