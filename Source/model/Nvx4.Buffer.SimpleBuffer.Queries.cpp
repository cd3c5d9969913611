// Queries: access to the three symbol buffers, how attached symbols are
// hung on their basic symbols, measures and songs of a basic index, the
// basic symbol a horizontal location names, the kinds' names, and the
// in-symbol editing state. Nothing here throws: an index outside its array
// answers -1, null, 0 or false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Lyric.h"

#include <algorithm>
#include <iterator>

namespace {

// The side of an arc or volta that touches the symbol it hangs on, as the
// bounds it gives that symbol: a sliver at its right end when its other end
// lies before the symbol, else at its left end.
constexpr float AttachSliverWidth = 0.1f;

void CutToSliver(TGPRectF& ALayout, bool bAtRightEnd)
{
    if (bAtRightEnd)
        ALayout.X = ALayout.GetRight() - AttachSliverWidth;
    ALayout.Width = AttachSliverWidth;
}

// Whether a lyric takes up width beside its note.
bool LyricOcupiesWidth(const TNvx4Symbol& ALyric)
{
    const auto* lyric = Symbol_As<TNvx4SymbolLyric>(&ALyric);
    return lyric && lyric->GetIsOcupy();
}

// The sides on which an attachments-section symbol claims room around its
// basic symbol (its kind's occupy flags); none until those kinds exist.
struct TOcupySides {
    bool bTop = false;
    bool bBottom = false;
    bool bLeft = false;
    bool bRight = false;

    bool IsEmpty() const { return !bTop && !bBottom && !bLeft && !bRight; }
};

TOcupySides AttachmentsSymbol_GetOcupySides(const TNvx4Symbol& ASymbol) { return {}; }

// The basic symbol's own layout bounds reaching out to the attached
// symbol's on the sides it claims.
TGPRectF OcupiedLayout(const TGPRectF& ABasicLayout, const TGPRectF& AAttachedLayout, const TOcupySides& ASides)
{
    float left = ABasicLayout.GetLeft(), top = ABasicLayout.GetTop();
    float right = ABasicLayout.GetRight(), bottom = ABasicLayout.GetBottom();
    if (ASides.bTop)
        top = std::min(top, AAttachedLayout.GetTop());
    if (ASides.bBottom)
        bottom = std::max(bottom, AAttachedLayout.GetBottom());
    if (ASides.bLeft)
        left = std::min(left, AAttachedLayout.GetLeft());
    if (ASides.bRight)
        right = std::max(right, AAttachedLayout.GetRight());
    return {left, top, right - left, bottom - top};
}

// The position in AItems (sorted, disjoint ranges) of the range holding
// AIndex; -1 when none does.
template <typename TItem, typename TGetRange>
int32_t IndexOfRangeHolding(const std::vector<TItem>& AItems, int32_t AIndex, TGetRange AGetRange)
{
    const auto after = std::upper_bound(AItems.begin(), AItems.end(), AIndex, [&](int32_t AValue, const TItem& AItem) {
        return AValue < AGetRange(AItem).StartIndex;
    });
    if (after == AItems.begin())
        return -1;
    const auto it = std::prev(after);
    return AGetRange(*it).Include(AIndex) ? static_cast<int32_t>(it - AItems.begin()) : -1;
}

// The name the user sees for a kind; the kinds without a row have none.
struct TSymbolTypeDisplayName {
    TNvx4SymbolType SymbolType;
    const char16_t* Name;
};
constexpr TSymbolTypeDisplayName SymbolTypeDisplayNames[] = {
    {sbstNote, u"音符"},         {sbstBarline, u"小节线"},         {sbstArc, u"标准弧线"},
    {sbstLyric, u"歌词"},        {sbstAccompMarker, u"伴奏记号"},  {sbstMeter, u"拍号"},
    {sbstArticulation, u"技法"}, {sbstFangZi, u"标准房子"},        {sbstText, u"标准文字"},
    {sbstAttachText, u"特殊文字"}, {sbstAttachFangZi, u"特殊房子"}, {sbstAttachArc, u"特殊弧线"},
    {sbstAttachDynamic, u"渐强渐弱"}, {sbstAttachOften, u"特殊记号"}, {sbstAttachExtend, u"扩展符号"},
    {sbstAttachBranch, u"临时声部"}, {sbstReturn, u"段落标记(回车)"}, {sbstAttachBrace, u"连谱号"},
    {sbstMemo, u"文本框"},       {sbstTitleBlock, u"特殊标题"},
};

} // namespace

// ===========================================================================
// Kind names
// ===========================================================================

QString SymbolType_GetDisplayName(TNvx4SymbolType AType)
{
    for (const TSymbolTypeDisplayName& row : SymbolTypeDisplayNames)
        if (row.SymbolType == AType)
            return QString::fromUtf16(row.Name);
    return QString();
}

QString Symbol_GetDisplayName(const TNvx4Symbol* ASymbol)
{
    return ASymbol ? SymbolType_GetDisplayName(ASymbol->GetSymbolType()) : QString();
}

// ===========================================================================
// Adding and freeing symbols
// ===========================================================================

int32_t TNvx4SimpleBuffer::Basic_AddItem(PNvx4Symbol AItem)
{
    BasicBuffer.push_back(std::move(AItem));
    return Basic_GetLast();
}

void TNvx4SimpleBuffer::Basic_Clear() { BasicBuffer.clear(); }

void TNvx4SimpleBuffer::Attach_Clear() { AttachBuffer.clear(); }

int32_t TNvx4SimpleBuffer::Attach_AddItem(TrecNvx4AttachBufferItem&& AItem)
{
    if (!Basic_CheckIndex(AItem.SourceIndex) || !AItem.Symbol)
        return -1;
    const int32_t index = Attach_GetCount();
    TrecNvx4CalcInfo_WhenAsAttachSymbol& link = AItem.Symbol->CalcInfo.InfoWhenAsAttachSymbol;
    link.SourceIndex = AItem.SourceIndex;
    link.SourceIndex2 = AItem.SourceIndex2;
    link.AttachPosxxx = AItem.AttachOffset;
    AttachBuffer.push_back(std::move(AItem));
    Attach_LinkToBasicSymbol(index);
    return index;
}

int32_t TNvx4SimpleBuffer::Lyric_Add(int32_t ABasicIndex, float ALyricsVerseVertLocation,
                                     const TrecNvx4SymbolLyric* APLyricSymbolRec)
{
    if (!Basic_IsNote(ABasicIndex) || !APLyricSymbolRec || !APLyricSymbolRec->IsValid())
        return -1;
    TrecNvx4AttachBufferItem item;
    item.InitializeForLyric(ABasicIndex, ALyricsVerseVertLocation * GetDocOptions().GetLyricTextLineTotalSpacing(),
                            APLyricSymbolRec);
    return Attach_AddItem(std::move(item));
}

void TNvx4SimpleBuffer::Attach_LinkToBasicSymbol(int32_t AAttachIndex)
{
    const TrecNvx4AttachBufferItem& entry = AttachBuffer[AAttachIndex];
    const TNvx4Symbol& attached = *entry.Symbol;
    TNvx4Symbol& basic = *BasicBuffer[entry.SourceIndex];
    TrecNvx4CalcInfo_AttachmentsInfo& lists = basic.CalcInfo.AttachmentsInfo;
    TrecNvx4CalcInfo_BoundsInfo bounds{attached.GetBlackBox(), attached.GetBounds()};
    bounds.MyOffset(entry.AttachOffset);
    const bool bOtherEndBefore = entry.SourceIndex2 < entry.SourceIndex;
    switch (attached.GetSymbolType()) {
    case sbstArc:
        CutToSliver(bounds.Layout, bOtherEndBefore);
        lists.Arcs.Bounds.MyUnion(bounds, false, false);
        lists.Arcs.AddAttachIndexToArray(AAttachIndex);
        return;
    case sbstLyric:
        lists.Lyrics.Bounds.MyUnion(bounds, !LyricOcupiesWidth(attached), false);
        lists.Lyrics.AddAttachIndexToArray(AAttachIndex);
        return;
    case sbstArticulation:
        lists.Articulations.Bounds.MyUnion(bounds, false, false);
        lists.Articulations.AddAttachIndexToArray(AAttachIndex);
        return;
    case sbstFangZi:
        CutToSliver(bounds.Layout, bOtherEndBefore);
        if (GetApplicationOptions().General.bFangZiAlwaysOcupy)
            lists.FangZis.Bounds.MyUnion(bounds, false, false);
        lists.FangZis.AddAttachIndexToArray(AAttachIndex);
        return;
    default:
        break;
    }
    if (!attached.IsAttachments())
        return;
    lists.Attachments.AddAttachIndexToArray(AAttachIndex);
    RectF_AddRect(lists.Attachments.Bounds.Black, bounds.Black, false, false);
    const TOcupySides sides = AttachmentsSymbol_GetOcupySides(attached);
    if (!sides.IsEmpty())
        RectF_AddRect(lists.Attachments.Bounds.Layout,
                      OcupiedLayout(basic.CalcInfo.Bounds_Self.Layout, bounds.Layout, sides), false, false);
}

// ===========================================================================
// Basic and attach buffers
// ===========================================================================

bool TNvx4SimpleBuffer::Basic_CheckIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < Basic_GetCount(); }

bool TNvx4SimpleBuffer::Basic_CheckIndex(const TQkRange& AIndexRange) const
{
    return AIndexRange.IsNonEmpty() && Basic_CheckIndex(AIndexRange.GetEndIndex());
}

const TNvx4Symbol* TNvx4SimpleBuffer::Basic_GetSymbol(int32_t AIndex) const
{
    return Basic_CheckIndex(AIndex) ? BasicBuffer[AIndex].get() : nullptr;
}

TNvx4Symbol* TNvx4SimpleBuffer::Basic_GetSymbol(int32_t AIndex)
{
    return Basic_CheckIndex(AIndex) ? BasicBuffer[AIndex].get() : nullptr;
}

TNvx4SymbolType TNvx4SimpleBuffer::Basic_GetSymbolType(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(AIndex);
    return symbol ? symbol->GetSymbolType() : sbstNone;
}

int32_t TNvx4SimpleBuffer::Basic_FindNextNote(int32_t From) const
{
    if (From < 0)
        return -1;
    for (int32_t i = From; i < Basic_GetCount(); ++i)
        if (BasicBuffer[i]->IsNote())
            return i;
    return -1;
}

int32_t TNvx4SimpleBuffer::Basic_FindNoteAfter(int32_t From, int32_t ANoteOffset) const
{
    int32_t note = Basic_FindNextNote(From);
    for (int32_t k = 0; k < ANoteOffset && note >= 0; ++k)
        note = Basic_FindNextNote(note + 1);
    return note;
}

bool TNvx4SimpleBuffer::Attach_CheckIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < Attach_GetCount(); }

const TNvx4Symbol* TNvx4SimpleBuffer::Attach_GetSymbol(int32_t AIndex) const
{
    return Attach_CheckIndex(AIndex) ? AttachBuffer[AIndex].Symbol.get() : nullptr;
}

TNvx4Symbol* TNvx4SimpleBuffer::Attach_GetSymbol(int32_t AIndex)
{
    return Attach_CheckIndex(AIndex) ? AttachBuffer[AIndex].Symbol.get() : nullptr;
}

TNvx4SymbolType TNvx4SimpleBuffer::Attach_GetSymbolType(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(AIndex);
    return symbol ? symbol->GetSymbolType() : sbstNone;
}

int32_t TNvx4SimpleBuffer::Attach_GetBasicIndex(int32_t AIndex) const
{
    return Attach_CheckIndex(AIndex) ? AttachBuffer[AIndex].SourceIndex : -1;
}

int32_t TNvx4SimpleBuffer::Attach_GetBasicIndex2(int32_t AIndex) const
{
    return Attach_CheckIndex(AIndex) ? AttachBuffer[AIndex].SourceIndex2 : -1;
}

TGPPointF TNvx4SimpleBuffer::Attach_GetOffset(int32_t AIndex) const
{
    return Attach_CheckIndex(AIndex) ? AttachBuffer[AIndex].AttachOffset : TGPPointF();
}

const TNvx4Symbol* TNvx4SimpleBuffer::GetSymbolFromSymbolBufferIndex(const TrecNvx4SymbolBufferIndex& ASymbolBufferIndex) const
{
    if (ASymbolBufferIndex.IsBasic())
        return Basic_GetSymbol(ASymbolBufferIndex.BufferInex);
    if (ASymbolBufferIndex.IsAttach())
        return Attach_GetSymbol(ASymbolBufferIndex.BufferInex);
    if (ASymbolBufferIndex.IsPage())
        return PageBuffer_GetSymbol(ASymbolBufferIndex.BufferInex);
    return nullptr;
}

// ===========================================================================
// Measures and songs
// ===========================================================================

bool TNvx4SimpleBuffer::Measure_CheckIndex(int32_t AMeasureIndex) const
{
    return AMeasureIndex >= 0 && AMeasureIndex < Measure_GetCount();
}

int32_t TNvx4SimpleBuffer::GetMeasureIndexFromBasicIndex(int32_t AIndex) const
{
    return IndexOfRangeHolding(MeasureInfoArray, AIndex,
                               [](const TrecNvx4MeasureInfoItem& AItem) { return AItem.BasicIndexRange; });
}

int32_t TNvx4SimpleBuffer::SectionInfo_IndexOf_FromBasicIndex(int32_t ABasicIndex) const
{
    return IndexOfRangeHolding(SectionInfoArray, ABasicIndex,
                               [](const TrecNvx4SectionInfoItem& AItem) { return AItem.BasicIndexRange; });
}

// ===========================================================================
// Locations
// ===========================================================================

int32_t TNvx4SimpleBuffer::GetBasicIndexFromHorzLocation(const TrecNvx4HorzLocation& AHorzLocation,
                                                         int32_t From) const
{
    const int32_t a = AHorzLocation.Field1;
    const int32_t b = AHorzLocation.Field2;
    switch (AHorzLocation.aType) {
    case hltAbsLocate_Barline: {
        if (!Measure_CheckIndex(a))
            return -1;
        const TQkRange& measure = MeasureInfoArray[a].BasicIndexRange;
        if (AHorzLocation.GetAbsLocate_Barline_bLeft())
            return Basic_IsBarline(measure.StartIndex) ? measure.StartIndex : -1;
        return Basic_CheckIndex(measure.GetEndIndex()) ? measure.GetEndIndex() : -1;
    }
    case hltAbsLocate_BarlineAndNote:
        if (!Measure_CheckIndex(a) || b < 0)
            return -1;
        return Basic_FindNoteAfter(MeasureInfoArray[a].BasicIndexRange.StartIndex, b);
    case hltAbsLocate_BasicIndex:
        return Basic_CheckIndex(a) ? a : -1;
    case hltRelLocate_BarlineAndNote: {
        if (!Basic_CheckIndex(From) || a < 0 || b < 0)
            return -1;
        if (a > 0) {
            const int32_t from = GetMeasureIndexFromBasicIndex(From);
            if (from < 0 || !Measure_CheckIndex(from + a))
                return -1;
            return Basic_FindNoteAfter(MeasureInfoArray[from + a].BasicIndexRange.StartIndex, b);
        }
        if (b == 0)
            return Basic_FindNextNote(Basic_IsNote(From) ? From + 1 : From);
        return Basic_FindNoteAfter(From, b + 1);
    }
    default:
        return -1;
    }
}

// ===========================================================================
// In-symbol editing
// ===========================================================================

// Needs: the highlight and the in-symbol editing state carried in. Writes:
// the bWithinSymbolEditStatus flag of the symbol being edited.
void TNvx4SimpleBuffer::WithinSymbolEdit_UpdataSymbolStatus(bool bEnable) {}
