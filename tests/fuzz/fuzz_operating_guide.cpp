// area: shell
// Fuzz target: the reader of the operating guide's text and the start
// window's cut of its tips. Whatever the bytes, every topic read has a
// caption and a text, every tip lies inside the lines, and stepping from
// any topic stays on a topic.
#include "FuzzTarget.h"
#include "Nvx4.OperatingInstruction.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QStringList lines =
        OperatingInstruction_SplitBytes(QByteArray(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize)));
    TCategoryItems items;
    items.LoadFromLines(lines);
    for (int32_t c = 0; c < items.GetItemsCount(); ++c)
        for (size_t t = 0; t < items.Items[static_cast<size_t>(c)].Items.size(); ++t) {
            const TCategoryItem_Level2& topic = items.Items[static_cast<size_t>(c)].Items[t];
            FUZZ_CHECK(!topic.Caption.isEmpty() && !topic.Text.isEmpty(), topic.Caption);
            const TIdPair id{c, static_cast<int32_t>(t)};
            FUZZ_CHECK(items.IsValidId(items.GetNextId(id)) && items.IsValidId(items.GetPreviousId(id)), topic.Caption);
        }
    for (const TrecNvx4RangeOfTips& tip : StartWork_GetTipRanges(lines))
        FUZZ_CHECK(tip.StartIndex >= 0 && tip.Count >= 3 && tip.StartIndex + tip.Count <= lines.size(),
                   QString::number(tip.StartIndex));
    return 0;
}
