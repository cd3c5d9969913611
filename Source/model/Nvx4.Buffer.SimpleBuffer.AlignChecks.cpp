// Align checks: whether selected lines of a part group, or selected
// paragraphs, can be aligned with each other. Every failed condition
// becomes a flag with the lines and measures its message names.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

// Duration sums are floats, so two sums count as equal while they differ by less than this. A gap
// of 0.005 passes, while 1.0 against 0.75 is reported.
constexpr float DVSumEps = 0.01f;

} // namespace

// Three failures end the check at once: an empty list, fewer than two non-empty lines, and lines
// on different pages. After that, failures add up in ErrorsInfo.Types, so one call can report
// several. The pos values stored in the error data are positions in Lines, not line indexes.
bool TNvx4SimpleBuffer::CheckBeforeAlignLines_Lines(const std::vector<int32_t>& Lines, int32_t& LineCount,
                                                    int32_t& MeasureCountPerLine,
                                                    TNvx4AlignLinesErrorsInfo& ErrorsInfo) const
{
    ErrorsInfo.SetToEmpty();
    LineCount = 0;
    MeasureCountPerLine = 0;
    if (Lines.empty()) {
        ErrorsInfo.Types = {alrNoSelection};
        return false;
    }
    // The non-empty lines with their positions in Lines.
    std::vector<std::pair<int32_t, int32_t>> lines;
    for (int32_t k = 0; k < static_cast<int32_t>(Lines.size()); ++k)
        if (!Line_IsEmpty(Lines[k]))
            lines.emplace_back(Lines[k], k);
    LineCount = static_cast<int32_t>(lines.size());
    if (LineCount <= 1) {
        ErrorsInfo.Types = {alrNoEnoughLines};
        return false;
    }
    // The page test covers Lines as passed, so an empty line on another page fails it too.
    const int32_t page = GetPageIndexFromLineIndex(Lines.front());
    if (std::any_of(Lines.begin(), Lines.end(), [&](int32_t L) { return GetPageIndexFromLineIndex(L) != page; })) {
        ErrorsInfo.Types = {alrNotSamePage};
        return false;
    }
    TNvx4AlignLinesErrors& types = ErrorsInfo.Types;
    if (std::any_of(lines.begin(), lines.end(), [&](const auto& L) { return Line_GetJustifyHorz(L.first); }))
        types.Include(alrJustifyHorz);

    const auto withReturn = [&](int32_t ALine) { return Layout().LineInfoArray[ALine].bWithReturn; };
    // This search also runs over Lines rather than the filtered list, so an empty line without a
    // return is reported as well. The data name the first such line.
    const auto noReturn = std::find_if(Lines.begin(), Lines.end(), [&](int32_t L) { return !withReturn(L); });
    if (noReturn != Lines.end()) {
        types.Include(alrExistsLinesNoReturn_InSelection);
        ErrorsInfo.Data_NoReturn = {*noReturn, static_cast<int32_t>(noReturn - Lines.begin())};
    } else if (Lines.front() > 0 && !withReturn(Lines.front() - 1)) {
        // Position -1 marks a line that lies outside Lines. The test for a front above 0 keeps the
        // lookup from going before the first line.
        types.Include(alrNoReturnAtLineAboveSelection);
        ErrorsInfo.Data_NoReturn = {Lines.front() - 1, -1};
    }

    const auto [firstLine, firstPos] = lines.front();
    const TNvx4SymbolType firstType = Basic_GetSymbolType(Line_GetFirstBasicIndex(firstLine));
    for (const auto& [line, pos] : lines) {
        const TNvx4SymbolType type = Basic_GetSymbolType(Line_GetFirstBasicIndex(line));
        if (type != firstType) {
            types.Include(alrNotSameSymbolTypeAtStart);
            ErrorsInfo.Data_NotSameSymbolTypeAtStart = {firstLine, firstPos, line, pos, firstType, type};
            break;
        }
    }
    for (const auto& [line, pos] : lines)
        if (!Line_EndWithBarline(line)) {
            types.Include(alrNoBarlineAtEnd);
            ErrorsInfo.Data_NoBarlineAtEnd = {line, pos};
            break;
        }

    // The first non-empty line sets the reference count, which stays in MeasureCountPerLine even
    // when another line differs.
    MeasureCountPerLine = Line_GetMeasureRange(firstLine).Length;
    for (const auto& [line, pos] : lines) {
        const int32_t count = Line_GetMeasureRange(line).Length;
        if (count != MeasureCountPerLine) {
            types.Include(alrNotSameMeasureCount);
            ErrorsInfo.Data_NotSameMeasureCount = {firstLine, firstPos, line, pos, MeasureCountPerLine, count};
            break;
        }
    }
    // Measures are paired by their offset c within the line, which needs equal counts. With counts
    // 4 and 3, c = 3 would step past the measures of the shorter line.
    if (!types.Contains(alrNotSameMeasureCount)) {
        const int32_t firstMeasure = Line_GetMeasureRange(firstLine).StartIndex;
        // The break below leaves just the inner loop. The Contains test in this condition then
        // ends the outer one, so the data keep the mismatch with the lowest offset.
        for (int32_t c = 0; c < MeasureCountPerLine && !types.Contains(alrNotSameMeasureDVSum); ++c)
            for (const auto& [line, pos] : lines) {
                const int32_t measure = Line_GetMeasureRange(line).StartIndex + c;
                const float one = Measure_GetDVSum(firstMeasure + c);
                const float another = Measure_GetDVSum(measure);
                if (std::abs(one - another) >= DVSumEps) {
                    types.Include(alrNotSameMeasureDVSum);
                    ErrorsInfo.Data_NotSameMeasureDVSum = {firstLine, firstPos, firstMeasure + c, c,  line,
                                                           pos,       measure,  c,                one, another};
                    break;
                }
            }
    }
    return types.IsEmpty();
}

TNvx4AlignLinesErrorsInfo TNvx4SimpleBuffer::CheckBeforeAlignLines_Selection(bool bProcessAlignLines) const
{
    TNvx4AlignLinesErrorsInfo info;
    const TQkRange range = Selection_GetLineRange();
    if (!range.IsValid() || range.Length <= 0) {
        info.Types = {alrNoSelection};
        return info;
    }
    int32_t lineCount = 0, measureCount = 0;
    // The result is dropped because the flags are read from info. The call resets info first, so
    // alrFirstLineIsEmpty has to be added after it.
    CheckBeforeAlignLines_Lines(AlignLines_GetLinesFromLineRange(range), lineCount, measureCount, info);
    if (Line_IsEmpty(range.StartIndex))
        info.Types.Include(alrFirstLineIsEmpty);
    // Without bProcessAlignLines, the flags for justification, returns, barlines, measure counts
    // and sums are masked out. Their data fields are not cleared here, so readers must go by
    // Types.
    if (!bProcessAlignLines)
        info.Types = info.Types & TNvx4AlignLinesErrors{alrNoSelection, alrFirstLineIsEmpty, alrNoEnoughLines,
                                                        alrNotSamePage, alrNotSameSymbolTypeAtStart};
    return info;
}

bool TNvx4SimpleBuffer::CheckBeforeAlignParagraphes(const std::vector<int32_t>& ParagraphArray,
                                                    TNvx4AlignParagraphErrorsInfo& ErrorsInfo) const
{
    ErrorsInfo.SetToEmpty();
    // The flag is set in advance so that the early return below carries it. It stands for fewer
    // than two paragraphs and also for a list with an empty one, which is not dropped as an empty
    // line is in the line check.
    ErrorsInfo.Types = {aprNoEnoughPara};
    ErrorsInfo.ParagraphCount = static_cast<int32_t>(ParagraphArray.size());
    if (ParagraphArray.size() <= 1 ||
        std::any_of(ParagraphArray.begin(), ParagraphArray.end(), [this](int32_t P) { return Paragraph_IsEmpty(P); }))
        return false;
    ErrorsInfo.Types = {};
    ErrorsInfo.FirstParagraphIndexOfPageBreak = -1;
    const auto pageOf = [this](int32_t P) { return GetPageIndexFromLineIndex(Paragraph_GetFirstLineIndex(P)); };
    const int32_t page = pageOf(ParagraphArray.front());
    if (std::any_of(ParagraphArray.begin(), ParagraphArray.end(), [&](int32_t P) { return pageOf(P) != page; })) {
        ErrorsInfo.Types = {aprNotSamePage};
        ErrorsInfo.FirstParagraphIndexOfPageBreak = ParagraphArray.front();
        return false;
    }
    TNvx4AlignParaErrors& types = ErrorsInfo.Types;
    const int32_t first = ParagraphArray.front();
    const TNvx4SymbolType firstType = Basic_GetSymbolType(Paragraph_GetFirstBasicIndex(first));
    const int32_t measureCount = Paragraph_GetMeasureCount(first);
    // The loop has no break: it gathers flags alone and stores no data about the paragraph at
    // fault.
    for (int32_t p : ParagraphArray) {
        if (Paragraph_GetLineCount(p) > 2)
            types.Include(aprTooManyLinesAtPara);
        if (Basic_GetSymbolType(Paragraph_GetFirstBasicIndex(p)) != firstType)
            types.Include(aprNotSameSymbolTypeAtStart);
        // The barline is looked for on the paragraph's last line. The validity test comes first so
        // that no end index is taken from an invalid range.
        const TQkRange lines = Paragraph_GetLineIndexRange(p);
        if (!lines.IsValid() || !Line_EndWithBarline(lines.GetEndIndex()))
            types.Include(aprNoBarlineAtEnd);
        if (Paragraph_GetMeasureCount(p) != measureCount)
            types.Include(aprNotSameMeasureCount);
    }
    ErrorsInfo.MeasureCountPerParagraph = measureCount;
    // Equal counts let measures pair up by offset. With 4 measures each and starts at 10 and 14,
    // the pairs run from 10 and 14 to 13 and 17.
    if (!types.Contains(aprNotSameMeasureCount)) {
        const int32_t firstMeasure = Paragraph_GetMeasureIndexRange(first).StartIndex;
        for (int32_t p : ParagraphArray) {
            const int32_t start = Paragraph_GetMeasureIndexRange(p).StartIndex;
            for (int32_t c = 0; c < measureCount; ++c)
                if (std::abs(Measure_GetDVSum(firstMeasure + c) - Measure_GetDVSum(start + c)) >= DVSumEps)
                    types.Include(aprNotSameMeasureDVSum);
        }
    }
    return types.IsEmpty();
}

// A selection that yields fewer than two paragraphs ends with aprNoEnoughPara.
bool TNvx4SimpleBuffer::CheckBeforeAlignParagraphes_FromSelection(TNvx4AlignParagraphErrorsInfo& ErrorsInfo) const
{
    return CheckBeforeAlignParagraphes(GetNonEmptyParagraphArrayFromSelection(), ErrorsInfo);
}
