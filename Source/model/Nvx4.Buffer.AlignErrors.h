#pragma once
// What the align checks found before lines of a part group, or paragraphs,
// are aligned with each other: one flag per failed condition (the bit
// numbers are fixed, the messages depend on them) and the lines and
// measures the message names. Line and measure numbers are 0-based here and
// shown 1-based. Plain values; the checks that fill them are planners of
// the model.

#include "MyUtils.EnumSet.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

enum TNvx4AlignLinesError : uint8_t {
    alrNoSelection,
    alrFirstLineIsEmpty,
    alrNoEnoughLines,
    alrNotSamePage,
    alrJustifyHorz,
    alrExistsLinesNoReturn_InSelection,
    alrNoReturnAtLineAboveSelection,
    alrNoBarlineAtEnd,
    alrNotSameSymbolTypeAtStart,
    alrNotSameMeasureCount,
    alrNotSameMeasureDVSum,
    alrOverWidth
};
using TNvx4AlignLinesErrors = TEnumSet<TNvx4AlignLinesError, uint16_t>;

enum TNvx4AlignParaError : uint8_t {
    aprNoEnoughPara,
    aprNotSamePage,
    aprTooManyLinesAtPara,
    aprNoBarlineAtEnd,
    aprNotSameSymbolTypeAtStart,
    aprNotSameMeasureCount,
    aprNotSameMeasureDVSum
};
using TNvx4AlignParaErrors = TEnumSet<TNvx4AlignParaError, uint8_t>;

// A line named by its index in the document and its position in the selection.
struct TNvx4AlignLinesErrorItem_NoReturn {
    int32_t Line_WithinDocument = -1;
    int32_t Line_WithinSelection = -1;
    void SetToInvalid() { *this = TNvx4AlignLinesErrorItem_NoReturn(); }
};

struct TNvx4AlignLinesErrorItem_NoBarlineAtEnd {
    int32_t Line_WithinDocument = -1;
    int32_t Line_WithinSelection = -1;
    void SetToInvalid() { *this = TNvx4AlignLinesErrorItem_NoBarlineAtEnd(); }
};

struct TNvx4AlignLinesErrorItem_NotSameSymbolTypeAtStart {
    int32_t Line_WithinDocument_One = -1;
    int32_t Line_WithinSelection_One = -1;
    int32_t Line_WithinDocument_Another = -1;
    int32_t Line_WithinSelection_Another = -1;
    TNvx4SymbolType SymbolType_One = sbstNone;
    TNvx4SymbolType SymbolType_Another = sbstNone;
    void SetToInvalid() { *this = TNvx4AlignLinesErrorItem_NotSameSymbolTypeAtStart(); }
};

struct TNvx4AlignLinesErrorItem_NotSameMeasureCount {
    int32_t Line_WithinDocument_One = -1;
    int32_t Line_WithinSelection_One = -1;
    int32_t Line_WithinDocument_Another = -1;
    int32_t Line_WithinSelection_Another = -1;
    int32_t Count_One = 0;
    int32_t Count_Another = 0;
    void SetToInvalid() { *this = TNvx4AlignLinesErrorItem_NotSameMeasureCount(); }
};

struct TNvx4AlignLinesErrorItem_NotSameMeasureDVSum {
    int32_t Line_WithinDocument_One = -1;
    int32_t Line_WithinSelection_One = -1;
    int32_t Measure_WithinDocument_One = -1;
    int32_t Measure_WithinSelection_One = -1;
    int32_t Line_WithinDocument_Another = -1;
    int32_t Line_WithinSelection_Another = -1;
    int32_t Measure_WithinDocument_Another = -1;
    int32_t Measure_WithinSelection_Another = -1;
    float DVSum_One = 0;
    float DVSum_Another = 0;
    void SetToInvalid() { *this = TNvx4AlignLinesErrorItem_NotSameMeasureDVSum(); }
};

struct TNvx4AlignLinesErrorsInfo {
    TNvx4AlignLinesErrors Types;
    TNvx4AlignLinesErrorItem_NoReturn Data_NoReturn;
    TNvx4AlignLinesErrorItem_NoBarlineAtEnd Data_NoBarlineAtEnd;
    TNvx4AlignLinesErrorItem_NotSameSymbolTypeAtStart Data_NotSameSymbolTypeAtStart;
    TNvx4AlignLinesErrorItem_NotSameMeasureCount Data_NotSameMeasureCount;
    TNvx4AlignLinesErrorItem_NotSameMeasureDVSum Data_NotSameMeasureDVSum;

    // No flag, every detail invalid.
    void SetToEmpty() { *this = TNvx4AlignLinesErrorsInfo(); }
    bool IsEmpty() const { return Types.IsEmpty(); }
    // The message of the first failed condition that decides (empty when none).
    QString GetErrorsMessage() const;
};

struct TNvx4AlignParagraphErrorsInfo {
    int32_t ParagraphCount = 0;
    int32_t MeasureCountPerParagraph = 0;
    TNvx4AlignParaErrors Types;
    int32_t FirstParagraphIndexOfPageBreak = -1;

    void SetToEmpty() { *this = TNvx4AlignParagraphErrorsInfo(); }
    // One line per flag, in bit order (empty when none).
    QString GetErrorsMessage() const;
};
