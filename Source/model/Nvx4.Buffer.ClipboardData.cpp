/*
 * Turns the clipboard slots into framed byte streams and back. Writing goes through a frame writer
 * that puts down a header, takes the body field by field and fills in the body's length when it is
 * destroyed. Reading empties the slot, has the frame functions check id and size, then takes the
 * fields in the order they were written, so both directions must change together. A failed read
 * sticks in the reader, which lets callers test several reads at once.
 */
#include "Nvx4.Buffer.ClipboardData.h"

#include "MyUtils.MemoryStream.h"

#include <QtEndian>

namespace {

constexpr char FrameMagic[4] = {'T', 'L', 'C', 'B'};
// Compared for equality when reading, so builds with different values refuse each other's frames.
constexpr int32_t FrameVersion = 1;
// Magic, version, slot id, body length.
constexpr qsizetype FrameHeaderSize = 16;

void WriteInt32(QByteArray& AStream, int32_t AValue)
{
    char bytes[4];
    qToLittleEndian<int32_t>(AValue, bytes);
    AStream.append(bytes, 4);
}

// Does not check the length: the caller must know that 4 bytes lie at APos.
int32_t PeekInt32(const QByteArray& AStream, qsizetype APos)
{
    return qFromLittleEndian<int32_t>(AStream.constData() + APos);
}

// Builds a frame: the header is written once the body is complete.
class TFrameWriter {
public:
    explicit TFrameWriter(QByteArray& AStream, int32_t AID) : FStream(AStream)
    {
        // The frame has to start at offset 0, since the header fields are found again at the fixed
        // offsets 4, 8 and 12.
        FStream.clear();
        FStream.append(FrameMagic, 4);
        WriteInt32(FStream, FrameVersion);
        WriteInt32(FStream, AID);
        // Holds the place of the body length until the destructor knows it.
        WriteInt32(FStream, 0);
    }
    // A stream of 40 bytes stores 24 here. The length stays 0 while the writer lives, so the
    // stream must not be used before the writer goes out of scope.
    ~TFrameWriter() { qToLittleEndian<int32_t>(static_cast<int32_t>(FStream.size() - FrameHeaderSize), FStream.data() + 12); }
    TFrameWriter(const TFrameWriter&) = delete;
    TFrameWriter& operator=(const TFrameWriter&) = delete;

    void Int(int32_t AValue) { WriteInt32(FStream, AValue); }
    void Str(const QString& AValue) { MemoryStream_WriteString(FStream, AValue); }

private:
    QByteArray& FStream;
};

// Reads the body of a frame of one slot; every read checks the bytes left
// and a failed read fails every later one.
class TFrameReader {
public:
    TFrameReader(const QByteArray& AFrame, int32_t AID) : FFrame(AFrame)
    {
        // The size must match exactly: a cut-off frame and one with extra bytes behind it both
        // fail here, and with them every read.
        FbOK = ClipBoardFrame_GetID(AFrame) == AID && ClipBoardFrame_GetTotalSize(AFrame) == AFrame.size();
        FPos = FrameHeaderSize;
    }

    bool Int(int32_t& AValue)
    {
        // A failed read gives 0 rather than an old value, and the position stays put.
        AValue = 0;
        FbOK = FbOK && FFrame.size() - FPos >= 4;
        if (FbOK) {
            AValue = PeekInt32(FFrame, FPos);
            FPos += 4;
        }
        return FbOK;
    }
    // A count of records of at least AMinRecordSize bytes each: never more
    // than the bytes left could hold.
    bool Count(int32_t& AValue, qsizetype AMinRecordSize)
    {
        // Checked before callers size their arrays by it, and by division so that a huge count
        // cannot overflow a product. With 20 bytes left and records of at least 8, a count of 2
        // passes and 3 fails.
        FbOK = Int(AValue) && AValue >= 0 && AValue <= (FFrame.size() - FPos) / AMinRecordSize;
        return FbOK;
    }
    bool Str(QString& AValue)
    {
        FbOK = FbOK && MemoryStream_ReadString(FFrame, FPos, AValue);
        return FbOK;
    }
    // Every read succeeded and the body is used up.
    bool Done() const { return FbOK && FPos == FFrame.size(); }
    bool OK() const { return FbOK; }

private:
    const QByteArray& FFrame;
    qsizetype FPos = 0;
    bool FbOK = false;
};

} // namespace

bool ClipBoardData_ParseAttachmentsLine(const QString& ALine, TrecNvx4SectionItem_Attachments& AItem)
{
    TrecNvx4SectiontItemWithParseInfo_Attachments parsed;
    int32_t end = -1;
    if (ALine.isEmpty() ||
        !ABC_Parse_AttachmentsItem(ALine, TQkRange::Create(0, static_cast<int32_t>(ALine.size())), parsed, end))
        return false;
    // Reached only after a successful parse, so a line that fails leaves AItem unchanged.
    AItem = parsed.Value;
    return true;
}

int32_t ClipBoardFrame_GetID(const QByteArray& AFrame)
{
    // Also guarantees the 16 header bytes that the read at offset 8 needs; the body may still be
    // incomplete.
    if (ClipBoardFrame_GetTotalSize(AFrame) <= 0)
        return -1;
    const int32_t id = PeekInt32(AFrame, 8);
    // Relies on the ids being consecutive; an id added after the last one needs this upper bound
    // moved.
    return id >= cbidStandardMode && id <= cbidExtendMode_AttachmentsOfSingleBasicSymbol ? id : -1;
}

qsizetype ClipBoardFrame_GetTotalSize(const QByteArray& AHead)
{
    // A partial head is judged by the bytes present: "TL" or nothing at all gives 0, wait for
    // more, while "TX" gives -1 at once.
    if (AHead.size() < FrameHeaderSize)
        return AHead.startsWith(QByteArray(FrameMagic, 4).left(AHead.size())) ? 0 : -1;
    if (!AHead.startsWith(QByteArray(FrameMagic, 4)) || PeekInt32(AHead, 4) != FrameVersion)
        return -1;
    const int32_t length = PeekInt32(AHead, 12);
    return length < 0 ? -1 : FrameHeaderSize + length;
}

// ---------------------------------------------------------------------------
// Slot 0

TrecNvx4SectionItem_Attachments TrecNvx4ClipBoardData_StandardMode_AttachmentsInfoItem::GetNewAttachmnetsItem(
    int32_t AOffset) const
{
    // Works on a copy, so the slot can be pasted again elsewhere: BasicIndex 3 pasted at offset 10
    // anchors at 13.
    TrecNvx4SectionItem_Attachments item = AttachmentsItem;
    item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(AOffset + BasicIndex);
    return item;
}

void TrecNvx4ClipBoardData_StandardMode::Initialize(
    const QString& AABCText_VoiceSection, int32_t ABasicSymbolCount, int32_t ANoteCount,
    std::vector<TrecNvx4ClipBoardData_StandardMode_AttachmentsInfoItem> AAttachmentsInfoArray)
{
    ABCText_VoiceSection = AABCText_VoiceSection;
    BasicSymbolCount = ABasicSymbolCount;
    NoteCount = ANoteCount;
    AttachmentsInfoArray = std::move(AAttachmentsInfoArray);
    // Verses of an earlier copy must not stay with the new run; a caller that has lyrics adds them
    // after this call.
    LyricsInfoArray.clear();
}

void TrecNvx4ClipBoardData_StandardMode::ToMemeoryStream(QByteArray& AMemoryStream) const
{
    TFrameWriter writer(AMemoryStream, cbidStandardMode);
    writer.Int(BasicSymbolCount);
    writer.Int(NoteCount);
    writer.Str(ABCText_VoiceSection);
    writer.Int(static_cast<int32_t>(AttachmentsInfoArray.size()));
    for (const auto& info : AttachmentsInfoArray) {
        writer.Int(info.BasicIndex);
        writer.Str(info.AttachmentsItem.ToABCText());
    }
    writer.Int(static_cast<int32_t>(LyricsInfoArray.size()));
    for (const auto& lyric : LyricsInfoArray) {
        writer.Int(lyric.VerseIndex);
        writer.Int(lyric.StartOffset);
        writer.Str(lyric.ABCText);
    }
}

bool TrecNvx4ClipBoardData_StandardMode::FromMemeoryStream(const QByteArray& AMemory)
{
    Clear();
    TFrameReader reader(AMemory, cbidStandardMode);
    // Filled in place of the slot itself, which stays cleared on each early return and is replaced
    // only after the last check.
    TrecNvx4ClipBoardData_StandardMode read;
    int32_t count = 0;
    // The results of these reads can be ignored, as a failure makes the later Count and Done fail
    // too.
    reader.Int(read.BasicSymbolCount);
    reader.Int(read.NoteCount);
    reader.Str(read.ABCText_VoiceSection);
    // An attachment takes at least its offset and a string count, a verse
    // its two numbers and a string count.
    if (reader.Count(count, 8))
        read.AttachmentsInfoArray.resize(count);
    for (auto& info : read.AttachmentsInfoArray) {
        QString line;
        // One unreadable attachment line rejects the whole slot, unlike slot 3, which keeps the
        // items before it.
        if (!reader.Int(info.BasicIndex) || !reader.Str(line) ||
            !ClipBoardData_ParseAttachmentsLine(line, info.AttachmentsItem))
            return false;
    }
    if (reader.Count(count, 12))
        read.LyricsInfoArray.resize(count);
    for (auto& lyric : read.LyricsInfoArray)
        if (!reader.Int(lyric.VerseIndex) || !reader.Int(lyric.StartOffset) || !reader.Str(lyric.ABCText))
            return false;
    // Notes are counted among the basic symbols, so more notes than symbols means an inconsistent
    // body.
    if (!reader.Done() || read.BasicSymbolCount < 0 || read.NoteCount < 0 || read.NoteCount > read.BasicSymbolCount)
        return false;
    *this = std::move(read);
    return true;
}

// ---------------------------------------------------------------------------
// Slots 1 and 2

template <int32_t AID>
void TrecNvx4ClipBoardData_Text<AID>::ToMemeoryStream(QByteArray& AMemoryStream) const
{
    TFrameWriter writer(AMemoryStream, AID);
    writer.Str(ABCText);
}

template <int32_t AID>
bool TrecNvx4ClipBoardData_Text<AID>::FromMemeoryStream(const QByteArray& AMemory)
{
    Clear();
    TFrameReader reader(AMemory, AID);
    QString text;
    if (!reader.Str(text) || !reader.Done())
        return false;
    ABCText = text;
    return true;
}

// The template's bodies are in this source file, so each id in use needs its instantiation here or
// other sources will not link.
template struct TrecNvx4ClipBoardData_Text<cbidExtendMode>;
template struct TrecNvx4ClipBoardData_Text<cbidPageMode>;

// ---------------------------------------------------------------------------
// Slot 3

void TrecNvx4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol::ToMemeoryStream(QByteArray& AMemoryStream) const
{
    TFrameWriter writer(AMemoryStream, cbidExtendMode_AttachmentsOfSingleBasicSymbol);
    writer.Int(static_cast<int32_t>(Items.size()));
    for (const auto& item : Items)
        writer.Str(item.ToABCText());
}

bool TrecNvx4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol::FromMemeoryStream(const QByteArray& AMemory)
{
    Clear();
    TFrameReader reader(AMemory, cbidExtendMode_AttachmentsOfSingleBasicSymbol);
    int32_t count = 0;
    QStringList lines;
    // Each line takes at least its 4-byte string count. If the count fails, the loop is skipped
    // and Done below refuses the frame.
    if (reader.Count(count, 4))
        for (int32_t i = 0; i < count; ++i) {
            QString line;
            if (!reader.Str(line))
                return false;
            lines.append(line);
        }
    if (!reader.Done())
        return false;
    // A line of a newer kind ends the items; those before it still paste.
    for (const QString& line : lines) {
        TrecNvx4SectionItem_Attachments item;
        // The answer is still true, even when the first line fails and no item was added, so
        // success does not mean the slot has items.
        if (!ClipBoardData_ParseAttachmentsLine(line, item))
            break;
        AddItem(item);
    }
    return true;
}
