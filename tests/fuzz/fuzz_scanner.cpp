// Fuzz target: the document scanner. Any text scans into a buffer without a
// crash or sanitizer report, its position queries answer within the text,
// and its tidying replacements apply to it.
#include "FuzzTarget.h"
#include "Nvx4.ABC.Buffer.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QString text = FuzzInputText(AData, ASize);
    TNvx4ABCBuffer buffer(text);
    const int32_t length = static_cast<int32_t>(buffer.GetABCText().size());
    for (int32_t pos : {0, length / 2, length - 1, length, length + 1}) {
        int32_t row = -1, col = -1;
        if (buffer.GetRowColFromPos(pos, row, col) && pos <= length)
            FUZZ_CHECK(row >= 0 && row <= buffer.GetABCLinesCount() && col >= 0, text);
    }
    for (const auto& record : buffer.Section_Voice.Buffer)
        FUZZ_CHECK(record->Header.ABCTextRange.IsNonEmpty() &&
                       record->Header.ABCTextRange.GetEndIndex() < length,
                   text);
    TNvx4ABCTextReplaceItems items;
    buffer.FormatSectionVoice_RemoveBlankLines(items);
    ABCTextReplaceItems_ApplyToText(buffer.GetABCText(), items);
    buffer.FormatSectionVoice_RemoveComment(items);
    ABCTextReplaceItems_ApplyToText(buffer.GetABCText(), items);
    buffer.FormatSectionAttachments_RemoveBlankLines(items);
    ABCTextReplaceItems_ApplyToText(buffer.GetABCText(), items);
    return 0;
}
