// area: model
// Fuzz target: the reader of the clipboard frames other running copies
// send. Any bytes are read into the slot their header names without a
// crash or a read past the block; a frame that is accepted writes back and
// reads again to the same slot, and a refused one leaves its slot empty.
#include "FuzzTarget.h"
#include "Nvx4.Buffer.ClipboardData.h"

#include <QCoreApplication>

namespace {

template <typename TSlot>
void CheckReadsStably(const QByteArray& AFrame)
{
    TSlot slot;
    if (!slot.FromMemeoryStream(AFrame)) {
        FUZZ_CHECK(slot.IsEmpty(), QStringLiteral("a refused frame left a filled slot"));
        return;
    }
    QByteArray written;
    slot.ToMemeoryStream(written);
    TSlot again;
    FUZZ_CHECK(again.FromMemeoryStream(written), QStringLiteral("a written frame does not read"));
    QByteArray rewritten;
    again.ToMemeoryStream(rewritten);
    FUZZ_CHECK(rewritten == written, QString::fromLatin1(AFrame.left(64).toHex()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QByteArray frame(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    ClipBoardFrame_GetTotalSize(frame);
    switch (ClipBoardFrame_GetID(frame)) {
    case cbidStandardMode: CheckReadsStably<TrecNvx4ClipBoardData_StandardMode>(frame); break;
    case cbidExtendMode: CheckReadsStably<TrecNvx4ClipBoardData_ExtendMode>(frame); break;
    case cbidPageMode: CheckReadsStably<TrecNvx4ClipBoardData_PageMode>(frame); break;
    case cbidExtendMode_AttachmentsOfSingleBasicSymbol:
        CheckReadsStably<TrecNvx4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol>(frame);
        break;
    default: break;
    }
    return 0;
}
