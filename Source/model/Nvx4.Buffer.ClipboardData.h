#pragma once
// The four internal clipboards of an editing window and their byte
// streams. Copy and cut fill a slot from the model; the paste planners turn
// a slot into replacements; after a copy the slot travels to the other
// running copies of the program as a stream and lands in the same slot
// there.
//
// A stream is a frame of our own, so that a copy of another version, a
// stranger on the socket or a cut-off transfer is recognised: the magic
// "TLCB", an Int32 version, the Int32 slot id, the Int32 byte length of the
// body, then the body. Integers are little-endian Int32, strings the
// records of MyUtils.MemoryStream. Attachments travel as their
// .Attachments lines, never as a memory image, so two builds need not share
// a record layout. Reading checks the length before every read; any
// inconsistency leaves the slot empty, never half filled.
//
// Bodies, in order:
//   slot 0: BasicSymbolCount, NoteCount, voice text, n, n x (offset of the
//           anchor, attachment line), m, m x (verse index, start offset,
//           verse text); the whole body is used.
//   slot 1, slot 2: the item text.
//   slot 3: n, n attachment lines; reading stops at the first line that
//           does not read and keeps the items before it.

#include "Nvx4.ABC.SectionAttachments.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The slot ids, as the transport carries them.
enum TNvx4ClipBoardID : int32_t {
    cbidStandardMode = 0,
    cbidExtendMode = 1,
    cbidPageMode = 2,
    cbidExtendMode_AttachmentsOfSingleBasicSymbol = 3
};

// One whole .Attachments line read back as an item; false when it does not read.
bool ClipBoardData_ParseAttachmentsLine(const QString& ALine, TrecNvx4SectionItem_Attachments& AItem);

// The slot id of a frame whose header is whole and ours; -1 otherwise.
int32_t ClipBoardFrame_GetID(const QByteArray& AFrame);
// The byte count the whole frame takes as its header says; 0 while fewer
// than the header's bytes are there, -1 when they are not our header.
qsizetype ClipBoardFrame_GetTotalSize(const QByteArray& AHead);

// One attachments-section item of a copied run: its anchor as an offset
// from the run's first symbol.
struct TrecNvx4ClipBoardData_StandardMode_AttachmentsInfoItem {
    int32_t BasicIndex = 0;
    TrecNvx4SectionItem_Attachments AttachmentsItem;

    // A copy of the item anchored at basic index AOffset + BasicIndex.
    TrecNvx4SectionItem_Attachments GetNewAttachmnetsItem(int32_t AOffset) const;
};

// A whole verse whose notes lie in a copied run.
struct TrecNvx4ClipboardData_StandardMode_LyricsInfoItem {
    // The verse buffer index in the model copied from.
    int32_t VerseIndex = 0;
    // The verse's first basic index minus the first copied index.
    int32_t StartOffset = 0;
    // The verse's whole .Words text.
    QString ABCText;

    bool operator==(const TrecNvx4ClipboardData_StandardMode_LyricsInfoItem&) const = default;
};

// Slot 0: a run of basic symbols with their attachments and lyrics.
struct TrecNvx4ClipBoardData_StandardMode {
    // 0: the slot is empty.
    int32_t BasicSymbolCount = 0;
    // The notes among them: how far later lyrics move when pasted.
    int32_t NoteCount = 0;
    QString ABCText_VoiceSection;
    std::vector<TrecNvx4ClipBoardData_StandardMode_AttachmentsInfoItem> AttachmentsInfoArray;
    std::vector<TrecNvx4ClipboardData_StandardMode_LyricsInfoItem> LyricsInfoArray;

    // The four values set, the lyrics emptied.
    void Initialize(const QString& AABCText_VoiceSection, int32_t ABasicSymbolCount, int32_t ANoteCount,
                    std::vector<TrecNvx4ClipBoardData_StandardMode_AttachmentsInfoItem> AAttachmentsInfoArray);
    void Clear() { *this = TrecNvx4ClipBoardData_StandardMode(); }
    bool IsEmpty() const { return BasicSymbolCount == 0; }
    // The whole frame of the slot.
    void ToMemeoryStream(QByteArray& AMemoryStream) const;
    // Cleared, then read from a whole frame of slot 0; false (and empty)
    // for anything else.
    bool FromMemeoryStream(const QByteArray& AMemory);
};

// Slots 1 and 2: the text of one .Attachments item (extend mode) or of
// one .Page item (page mode).
template <int32_t AID>
struct TrecNvx4ClipBoardData_Text {
    QString ABCText;

    void Initialize(const QString& AABCText) { ABCText = AABCText; }
    void Clear() { ABCText.clear(); }
    bool IsEmpty() const { return ABCText.isEmpty(); }
    void ToMemeoryStream(QByteArray& AMemoryStream) const;
    bool FromMemeoryStream(const QByteArray& AMemory);
};
using TrecNvx4ClipBoardData_ExtendMode = TrecNvx4ClipBoardData_Text<cbidExtendMode>;
using TrecNvx4ClipBoardData_PageMode = TrecNvx4ClipBoardData_Text<cbidPageMode>;

// Slot 3: every .Attachments item hung on one basic symbol.
struct TrecNvx4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol {
    std::vector<TrecNvx4SectionItem_Attachments> Items;

    void AddItem(const TrecNvx4SectionItem_Attachments& AItem) { Items.push_back(AItem); }
    void Clear() { Items.clear(); }
    bool IsEmpty() const { return Items.empty(); }
    void ToMemeoryStream(QByteArray& AMemoryStream) const;
    bool FromMemeoryStream(const QByteArray& AMemory);
};
