// The messages an align command shows when it is refused.

#include "Nvx4.Buffer.AlignErrors.h"

#include "MyUtils.Format.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <array>
#include <utility>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString LinesMessage_MeasureCount(const TNvx4AlignLinesErrorItem_NotSameMeasureCount& d)
{
    return QStringLiteral("错误：选区内各行的小节数量不完全相同.") + CrLf +
           Format(u"\r\n详细信息：\r\n1#: 选区内第%d行(总第%d行)，其小节数量：%d个.\r\n"
                  u"2#: 选区内第%d行(总第%d行)，其小节数量：%d个.",
                  d.Line_WithinSelection_One + 1, d.Line_WithinDocument_One + 1, d.Count_One,
                  d.Line_WithinSelection_Another + 1, d.Line_WithinDocument_Another + 1, d.Count_Another) +
           CrLf;
}

QString LinesMessage_MeasureDVSum(const TNvx4AlignLinesErrorItem_NotSameMeasureDVSum& d)
{
    // Each side takes five values in the order selection line, selection measure, document line,
    // document measure, sum. The format string and this list must change together, as a swapped
    // pair of integers would still compile.
    return QStringLiteral("错误：选区内各行的对应小节时值不同.") + CrLf +
           Format(u"\r\n详细信息：\r\n1#: 选区内第%d行第%d小节(总第%d行，第%d小节)，其小节总时值为：%.1f拍.\r\n"
                  u"2#: 选区内第%d行第%d小节(总第%d行，第%d小节)，其小节总时值：%.1f拍.",
                  d.Line_WithinSelection_One + 1, d.Measure_WithinSelection_One + 1, d.Line_WithinDocument_One + 1,
                  d.Measure_WithinDocument_One + 1, d.DVSum_One, d.Line_WithinSelection_Another + 1,
                  d.Measure_WithinSelection_Another + 1, d.Line_WithinDocument_Another + 1,
                  d.Measure_WithinDocument_Another + 1, d.DVSum_Another) +
           CrLf;
}

QString LinesMessage_SymbolType(const TNvx4AlignLinesErrorItem_NotSameSymbolTypeAtStart& d)
{
    return QStringLiteral("错误：选区内各行的行首符号的类型不完全相同.") + CrLf +
           Format(u"\r\n详细信息：\r\n1#: 选区内第%d行(总第%d行)，其行首符号类型：%s.\r\n"
                  u"2#: 选区内第%d行(总第%d行)，其行首符号类型：%s.",
                  d.Line_WithinSelection_One + 1, d.Line_WithinDocument_One + 1,
                  SymbolType_GetDisplayName(d.SymbolType_One), d.Line_WithinSelection_Another + 1,
                  d.Line_WithinDocument_Another + 1, SymbolType_GetDisplayName(d.SymbolType_Another)) +
           CrLf;
}

// Expects at least one of the two missing-return flags to be set, which GetErrorsMessage checks
// before calling. The flags choose between three wordings.
QString LinesMessage_Return(const TNvx4AlignLinesErrorsInfo& AInfo)
{
    const bool inSelection = AInfo.Types.Contains(alrExistsLinesNoReturn_InSelection);
    const bool above = AInfo.Types.Contains(alrNoReturnAtLineAboveSelection);
    if (inSelection && above)
        return QStringLiteral("多声部谱要求每行的行末都要有回车符号，并且选区前一行的行末也要有回车符号.") + CrLf;
    if (above)
        return QStringLiteral("错误：选区开头的前一行，其行末没有回车符号.\r\n\r\n"
                              "多声部谱要求每行的行末都要有回车，并且选区前一行的行末也要有回车符号.") +
               CrLf;
    // Reached when the line above the selection is not at fault. This is the one wording that
    // reads Data_NoReturn, so whoever sets the selection flag alone must fill that item as well.
    return QStringLiteral("错误：选区内各行，至少有一行的行末没有回车符号.\r\n\r\n多声部谱要求每行的行末都要有回车符号.") +
           CrLf +
           Format(u"\r\n详细信息：\r\n选区内第%d行(总第%d行)，其行末没有回车符号.",
                  AInfo.Data_NoReturn.Line_WithinSelection + 1, AInfo.Data_NoReturn.Line_WithinDocument + 1) +
           CrLf;
}

} // namespace

// Tests the flags in a fixed priority and returns at the first match, so one message is shown
// however many flags are set. The priority is not the bit order: alrNoBarlineAtEnd comes after the
// three comparison flags, so a selection with unequal measure counts and a missing barline reports
// the counts.
QString TNvx4AlignLinesErrorsInfo::GetErrorsMessage() const
{
    // These four mean the selection itself is unusable and share one instruction on how to select,
    // so a non-empty intersection is enough and it does not matter which flag is set.
    const TNvx4AlignLinesErrors selection{alrNoSelection, alrFirstLineIsEmpty, alrNoEnoughLines, alrNotSamePage};
    if (!(Types & selection).IsEmpty())
        return QStringLiteral("请选中声部组内各行(至少2行).\r\n\r\n假设有4个声部，请选中4行.\r\n\r\n"
                              "同时需要注意：选区开头不能是空行，并且选区不能跨页！") +
               CrLf;
    if (Types.Contains(alrJustifyHorz))
        return QStringLiteral("错误：选区内存在两端对齐的段落.\r\n\r\n注意：“两端对齐”按钮一定要松开(快捷键是F10).") + CrLf;
    if (Types.Contains(alrNotSameMeasureCount))
        return LinesMessage_MeasureCount(Data_NotSameMeasureCount);
    if (Types.Contains(alrNotSameMeasureDVSum))
        return LinesMessage_MeasureDVSum(Data_NotSameMeasureDVSum);
    if (Types.Contains(alrNotSameSymbolTypeAtStart))
        return LinesMessage_SymbolType(Data_NotSameSymbolTypeAtStart);
    // Both flags go to one helper because having them together needs its own wording.
    if (Types.Contains(alrExistsLinesNoReturn_InSelection) || Types.Contains(alrNoReturnAtLineAboveSelection))
        return LinesMessage_Return(*this);
    if (Types.Contains(alrNoBarlineAtEnd))
        return QStringLiteral("错误：选区内各行，至少有一行的行末没有小节线.\r\n\r\n多声部谱要求每行的行末都要有小节线.") +
               CrLf +
               Format(u"\r\n详细信息：\r\n选区内第%d行(总第%d行)，其行末没有小节线.",
                      Data_NoBarlineAtEnd.Line_WithinSelection + 1, Data_NoBarlineAtEnd.Line_WithinDocument + 1) +
               CrLf;
    // Comes last, so the warning that a line would wrap after aligning appears only when every
    // other flag is clear.
    if (Types.Contains(alrOverWidth))
        return QStringLiteral("\r\n\r\n对齐之后至少有一行超宽将导致折行.\r\n\r\n");
    return QString();
}

// Unlike the message for lines, this one gathers the text of every flag that is set:
// aprNotSamePage with aprNoBarlineAtEnd gives two lines.
QString TNvx4AlignParagraphErrorsInfo::GetErrorsMessage() const
{
    // The row order is the order of the output, and a flag without a row here would add nothing to
    // the message. The size must grow with a new row.
    static const std::array<std::pair<TNvx4AlignParaError, const char16_t*>, 7> Texts{{
        {aprNoEnoughPara, u"选中的非空行(段)少于2个.\r\n"},
        {aprNotSamePage, u"选区不能跨页.\r\n"},
        {aprTooManyLinesAtPara, u"某段行数超过2行.\r\n"},
        {aprNoBarlineAtEnd, u"某行(段)末尾末没有小节线.\r\n"},
        {aprNotSameSymbolTypeAtStart, u"各行(段)开头符号类型不同.\r\n"},
        {aprNotSameMeasureCount, u"各行(段)小节数量不同.\r\n"},
        {aprNotSameMeasureDVSum, u"各行(段)对应小节时值不同.\r\n"},
    }};
    QString message;
    for (const auto& [flag, text] : Texts)
        if (Types.Contains(flag))
            message += QString::fromUtf16(text);
    // Each text carries its own line break, so no separator is added and a non-empty result ends
    // with one.
    return message;
}
