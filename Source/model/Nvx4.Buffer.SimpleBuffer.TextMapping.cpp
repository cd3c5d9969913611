// The bridge from symbols to the document text: which characters a basic
// symbol or an attachments-section item came from, and where the text of a
// new symbol goes. Every planner builds its replacements on these. Nothing
// here throws: a missing symbol, item or token answers the invalid range or -1.

#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

// A zero-length range at APos: an insert position.
TQkRange InsertPosAt(int32_t APos) { return APos < 0 ? TQkRange::Invalid() : TQkRange::Create(APos, 0); }

// The range of a token of a parse header; invalid when it has none.
TQkRange TokenRange(const TrecNvx4ABCParseInfo_SymbolHeader& AHeader, TNvx4ABCTokenType AType)
{
    TQkRange range;
    TokenItems_GetRange(AHeader.TokenItems, AType, range);
    return range;
}

// The parse header of the voice item a basic symbol came from; null when none.
const TrecNvx4ABCParseInfo_SymbolHeader* VoiceHeaderOf(const TNvx4ABCBuffer& ABuffer, const TNvx4Symbol* ASymbol)
{
    if (!ASymbol)
        return nullptr;
    const TrecNvx4CalcInfo_SymboABCTextInfo& info = ASymbol->CalcInfo.SymbolABCTextInfo;
    const auto& voice = ABuffer.Section_Voice.Buffer;
    if (info.aType != spwabtSectionVoice || info.SectionVoice_BufferIndex() < 0 ||
        info.SectionVoice_BufferIndex() >= static_cast<int32_t>(voice.size()))
        return nullptr;
    return &voice[info.SectionVoice_BufferIndex()]->Header;
}

} // namespace

TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromBasicIndex(int32_t ABasicIndex, bool bAll) const
{
    if (ABasicIndex < 0)
        return TQkRange::Invalid();
    if (Basic_IsEmpty())
        return InsertPosAt(FABCBuffer->SectionVoice_GetInsertPosWhenBufferIsEmtpy());
    if (Basic_IsDocEnd(ABasicIndex))
        return InsertPosAt(FABCBuffer->SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy());
    const TrecNvx4ABCParseInfo_SymbolHeader* header = VoiceHeaderOf(*FABCBuffer, Basic_GetSymbol(ABasicIndex));
    if (!header)
        return TQkRange::Invalid();
    if (bAll)
        return header->ABCTextRange;
    if (header->aType == pitNote)
        return ABCParseInfo_GetNoteRange(*header);
    return TokenRange(*header, ABCParseInfoType_GetOwnTokenType(header->aType));
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromBasicSymbolAndTokenType(const TNvx4Symbol* ABasicSymbol,
                                                                       TNvx4ABCTokenType ATokenType) const
{
    const TrecNvx4ABCParseInfo_SymbolHeader* header = VoiceHeaderOf(*FABCBuffer, ABasicSymbol);
    if (!header || ATokenType == ttUnknown)
        return TQkRange::Invalid();
    return TokenRange(*header, ATokenType);
}

TQkRange TNvx4SimpleBuffer::GetABCTextRangeFromAttachmentsSymbolAndTokenType(const TNvx4Symbol* AAttachmentsSymbol,
                                                                             TNvx4ABCTokenType ATokenType) const
{
    if (!AAttachmentsSymbol || !AAttachmentsSymbol->CalcInfo.SymbolABCTextInfo.IsAttachments())
        return TQkRange::Invalid();
    const TrecNvx4SectiontItemWithParseInfo_Attachments* item = Attachments_GetPtr_FromAttachmentsIndex(
        AAttachmentsSymbol->CalcInfo.SymbolABCTextInfo.SectionAttachments_BufferIndex());
    return item ? TokenRange(item->ParseInfo, ATokenType) : TQkRange::Invalid();
}

int32_t TNvx4SimpleBuffer::GetABCTextInsertPosFromBasicIndex(int32_t ABasicIndex) const
{
    return GetABCTextRangeFromBasicIndex(ABasicIndex, true).StartIndex;
}

int32_t TNvx4SimpleBuffer::_GetABCTextInsertPosFromBufferInsertPos(int32_t ABufferInsertPos) const
{
    if (Basic_IsEmpty())
        return -1;
    if (Basic_IsDocEnd(ABufferInsertPos)) {
        const TQkRange last = GetABCTextRangeFromBasicIndex(Basic_GetLast(), true);
        return last.IsValid() ? last.GetEndIndex() + 1 : -1;
    }
    const TQkRange range = GetABCTextRangeFromBasicIndex(ABufferInsertPos, true);
    return range.IsValid() ? range.StartIndex : -1;
}

QString TNvx4SimpleBuffer::GetABCText(const TQkRange& ATextRange) const
{
    return FABCBuffer->GetABCTextFromRange(ATextRange);
}
