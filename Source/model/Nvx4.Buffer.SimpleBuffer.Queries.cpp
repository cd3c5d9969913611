// Queries of the symbol buffers: how attached symbols are hung on their
// basic symbols; access to the basic and attach buffers, their kinds and
// the questions planners and the player ask about one symbol (its place in
// time, its meter, key and tempo changes, its play marks); the note
// searches; the basic symbol a horizontal location names; and the kinds'
// names. Nothing here throws: an index outside
// its array answers -1, null, 0 or false.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Math.h"
#include "MyUtils.Prefetch.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachArc.h"
#include "Nvx4.Symbol.AttachBrace.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "Nvx4.Symbol.AttachDynamic.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.AttachFangZi.h"
#include "Nvx4.Symbol.AttachOften.h"
#include "Nvx4.Symbol.AttachText.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Meter.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Prefetch.h"
#include "Nvx4.Symbol.Return.h"
#include "Nvx4.Symbol.Text.h"

#include <algorithm>

namespace {

// Beat positions agree within this many quarters.
constexpr float BeatEps = 0.01f;

bool AnyIsValid(const TrecNvx5MeterAndKeyAndTempo& AValue)
{
    // One valid part is enough, so a value that carries just a tempo counts as a change. A caller
    // that gets true must still test the part it means to read.
    return AValue.MeterIsValid() || AValue.KeyIsValid() || AValue.TempoIsValid();
}

// The side of an arc or volta that touches the symbol it hangs on, as the
// bounds it gives that symbol: a sliver at its right end when its other end
// lies before the symbol, else at its left end.
constexpr float AttachSliverWidth = 0.1f;

void CutToSliver(TGPRectF& ALayout, bool bAtRightEnd)
{
    // X has to move before Width is replaced, because the right end is computed from the old
    // width. With X 10 and Width 30 the right end is 40, so X becomes 39.9 and the sliver ends
    // where the full bounds ended. Without the flag X stays at 10 and the sliver covers 10 to
    // 10.1.
    if (bAtRightEnd)
        ALayout.X = ALayout.GetRight() - AttachSliverWidth;
    ALayout.Width = AttachSliverWidth;
}

// The symbol is of the kind ATest belongs to and passes it.
template <class TKind>
bool SymbolOfKindIs(const TNvx4Symbol* ASymbol, bool (TKind::*ATest)() const)
{
    const TKind* symbol = Symbol_As<TKind>(ASymbol);
    // The member pointer belongs to TKind, so the kind has to be settled before the test is called
    // through it. A symbol of another kind answers false and is not asked.
    return symbol && (symbol->*ATest)();
}

// Whether a lyric takes up width beside its note.
bool LyricOcupiesWidth(const TNvx4Symbol& ALyric)
{
    const auto* lyric = Symbol_As<TNvx4SymbolLyric>(&ALyric);
    return lyric && lyric->GetIsOcupy();
}

// The sides on which an attachments-section symbol claims room around its
// basic symbol (its kind's occupy flags); none for the kinds without them.
struct TOcupySides {
    bool bTop = false;
    bool bBottom = false;
    bool bLeft = false;
    bool bRight = false;

    // The linking step asks this to decide whether the basic symbol's attachment layout is to grow
    // at all. One claimed side is enough for it to grow.
    bool IsEmpty() const { return !bTop && !bBottom && !bLeft && !bRight; }
};

// The kinds are tried one after another and the first that fits supplies the flags. A new kind
// with occupy flags needs its own branch here, or its symbols claim no room when they are linked.
TOcupySides AttachmentsSymbol_GetOcupySides(const TNvx4Symbol& ASymbol)
{
    // Keeps its default value when no branch below matches, and the four tests at the end then
    // read that value. The kinds without flags rely on the default being the empty set.
    TNvx4AttachmentsOcupyTypes ocupy;
    if (const auto* text = Symbol_As<TNvx4SymbolAttachText>(&ASymbol))
        ocupy = text->GetOcupy();
    else if (const auto* bracket = Symbol_As<TNvx4SymbolAttachFangZi>(&ASymbol))
        ocupy = bracket->GetOcupy();
    else if (const auto* extend = Symbol_As<TNvx4SymbolAttachExtend>(&ASymbol))
        ocupy = extend->GetOcupy();
    else if (const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(&ASymbol))
        ocupy = branch->GetOcupy();
    else if (const auto* arc = Symbol_As<TNvx4SymbolAttachArc>(&ASymbol))
        ocupy = arc->GetOcupy();
    else if (const auto* hairpin = Symbol_As<TNvx4SymbolAttachDynamic>(&ASymbol))
        ocupy = hairpin->GetOcupy();
    else if (const auto* often = Symbol_As<TNvx4SymbolAttachOften>(&ASymbol))
        ocupy = often->GetOcupy();
    else if (const auto* brace = Symbol_As<TNvx4SymbolAttachBrace>(&ASymbol))
        ocupy = brace->GetOcupy();
    // The order of the four tests must follow the order of the fields in TOcupySides: top, bottom,
    // left, right. All are plain bools, so a swap would compile and claim the wrong side.
    return {ocupy.Contains(atotUp), ocupy.Contains(atotDown), ocupy.Contains(atotLeft), ocupy.Contains(atotRight)};
}

// The basic symbol's own layout bounds reaching out to the attached
// symbol's on the sides it claims.
TGPRectF OcupiedLayout(const TGPRectF& ABasicLayout, const TGPRectF& AAttachedLayout, const TOcupySides& ASides)
{
    // Starts from the basic symbol's four edges and moves an edge outward only. If the basic
    // layout spans 0 to 10 and the attached one 8 to 15, a claim on the right gives 0 to 15, while
    // a claim on the left changes nothing because 8 is already inside.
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

// The name the user sees for a kind; the kinds without a row have none.
struct TSymbolTypeDisplayName {
    TNvx4SymbolType SymbolType;
    const char16_t* Name;
};
// Rows are found by their kind and not by their position, so their order is free. If a kind stood
// here twice, the earlier row would win.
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
    // The null test lets callers pass the result of a failed lookup straight on; they get the same
    // empty name as for a kind without a row.
    return ASymbol ? SymbolType_GetDisplayName(ASymbol->GetSymbolType()) : QString();
}

// ===========================================================================
// Adding and freeing symbols
// ===========================================================================

int32_t TNvx4SimpleBuffer::Basic_AddItem(PNvx4Symbol AItem)
{
    // AItem must not be null, since it is read at once. Everything taken from the symbol has to be
    // taken before the move near the end of this method, and until then Basic_GetCount() is the
    // index the new symbol is about to get.
    const TNvx4SymbolType type = AItem->GetSymbolType();
    // The kinds, plain durations, rests, MIDI facts and lyric facts get one entry for each symbol,
    // whatever its kind, so that a basic index can be used in them directly. Skipping one for some
    // kind would shift the entries of the symbols after it.
    FStore.BasicSymbolTypes.push_back(type);
    // The hidden symbols, the volta mark carriers, the returns and the arc mark carriers are
    // sparse lists instead: they store the basic index itself, and as symbols are appended the
    // indexes come out ascending.
    if (AItem->GetHided())
        FStore.HiddenBasicIndexes.push_back(Basic_GetCount());
    if (AItem->BasicInfo().ABCAttachmentsInfo.FangZiInfo.bWithFangZi)
        FStore.BasicFangZiMarkCarriers.push_back(Basic_GetCount());
    if (const auto* r = Symbol_As<TNvx4SymbolReturn>(AItem.get()))
        FStore.BasicReturns.push_back({Basic_GetCount(), r->SymbolRec.PrivateOptions});
    // Symbols that are not notes store 0 rather than nothing, which keeps this table in step with
    // BasicBuffer.
    FStore.BasicPlainDVs.push_back(type == sbstNote ? Duration_GetDV(AItem->GetDuration()) : 0.0f);
    // The pitch of a note of one pitch, which the tie check and the
    // accidentals a measure carries read.
    const auto* note = Symbol_As<TNvx4SymbolNote>(AItem.get());
    FStore.BasicRests.push_back(note && note->IsRest() ? 1 : 0);
    // Points into the symbol's own pitches and is null for a chord or for a symbol that is not a
    // note. A note that is no chord must hold at least one pitch, because front() is taken without
    // a test.
    const TrecNvx4Pitch* onePitch =
        note && !note->SymbolRec.IsChord() ? &note->SymbolRec.GetPitchesView().front() : nullptr;
    // The row is added before it is known whether the symbol qualifies. For rests of the table's
    // purpose, such as barlines, chords and pitches outside the tested kind, the flag is false and
    // the digit, accidental and octave keep their defaults, so read them after testing the flag.
    TrecBasicMidiFacts& facts = FStore.BasicMidiFacts.emplace_back();
    facts.bOnePitch1To7 = onePitch && note->Is1To7();
    if (facts.bOnePitch1To7) {
        facts.Digit = onePitch->Digit;
        facts.Accidental = onePitch->Accidental;
        facts.Octave = onePitch->Octave;
    }
    const TrecNvx4ABCArcsInfo& arcMarks = AItem->BasicInfo().ABCAttachmentsInfo.ArcInfo;
    // A symbol with neither an arc ending nor an arc start gets no carrier, so walks over the
    // carriers touch just the symbols that matter to arcs.
    if (arcMarks.ArcEndings > 0 || !arcMarks.ArcStartings.empty()) {
        TrecArcMarkCarrier& carrier = FStore.BasicArcMarkCarriers.emplace_back();
        carrier.BasicIndex = Basic_GetCount();
        carrier.Endings = arcMarks.ArcEndings;
        // The starts of all carriers share one array, and a carrier keeps its slice as a first
        // place and a count. The place must be read before the insert below: with 5 starts stored
        // and 2 on this symbol, FirstStart is 5 and the slice is entries 5 and 6. A carrier with
        // endings alone has StartCount 0.
        carrier.FirstStart = static_cast<int32_t>(FStore.BasicArcStartings.size());
        carrier.StartCount = static_cast<int32_t>(arcMarks.ArcStartings.size());
        FStore.BasicArcStartings.insert(FStore.BasicArcStartings.end(), arcMarks.ArcStartings.begin(),
                                        arcMarks.ArcStartings.end());
        carrier.bNote = note != nullptr;
        carrier.bSinglePitch = onePitch != nullptr;
        if (onePitch)
            carrier.Pitch = *onePitch;
    }
    // An empty row for now. Attach_LinkToBasicSymbol fills it when lyrics are hung on this symbol,
    // and it indexes the row without a test, so the row has to exist from the start.
    FStore.BasicLyricFacts.emplace_back();
    // From here on AItem is empty, so nothing may read the symbol through it any more.
    FStore.BasicBuffer.push_back(std::move(AItem));
    return Basic_GetLast();
}

namespace {

// The end of what a symbol's destructor reads: that of the most common
// kind, the note among the basic symbols and the lyric among the attached
// ones (a record follows its base).
constexpr std::size_t BasicSymbolFreeBytes = sizeof(TNvx4SymbolNote);
constexpr std::size_t AttachSymbolFreeBytes = sizeof(TNvx4SymbolLyric);

// Frees the symbols from the last to the first: the pool hands out the
// block freed last first, so the next model's symbols take these blocks in
// the order of their addresses again, and the walks over them read memory
// forward. Each destructor reads the members that
// own memory, lines far apart in objects that have long left the cache:
// those of the symbols a few steps ahead are asked for early, so that their
// loads overlap with the freeing of the current one. Only those: a walk
// over a large score is bound by the lines it moves.
template <class TItems, class TSymbolOf>
void Symbols_Free(TItems& AItems, TSymbolOf ASymbolOf, bool bBasic)
{
    const std::size_t bytes = bBasic ? BasicSymbolFreeBytes : AttachSymbolFreeBytes;
    // Testing before the decrement lets an unsigned index run down to 0 safely inside the loop:
    // three items are visited as 2, 1, 0, and an empty list is not entered.
    for (std::size_t i = AItems.size(); i-- > 0;) {
        // The index is unsigned, so subtracting the distance from a smaller index would wrap round
        // to a huge one. The last few symbols to be freed were already asked for by earlier steps.
        if (i >= PrefetchDistance)
            Symbol_PrefetchOwners(ASymbolOf(AItems[i - PrefetchDistance]).get(), bBasic, bytes);
        ASymbolOf(AItems[i]).reset();
    }
    // The owners are all empty by now, so this drops the entries without freeing a symbol. Calling
    // clear() alone would leave the order of freeing to the container and lose the order described
    // above.
    AItems.clear();
}

PNvx4Symbol& SymbolOf(PNvx4Symbol& ASymbol) { return ASymbol; }
// Together with SymbolOf, this lets one freeing loop serve both buffers: a basic entry is the
// owner itself, an attach entry holds the owner in a field. Both must return a reference, since
// the loop resets the owner in place.
PNvx4Symbol& AttachSymbolOf(TrecNvx4AttachBufferItem& AItem) { return AItem.Symbol; }

} // namespace

// Every table that Basic_AddItem fills is emptied here along with the symbols. A new side table
// must be added in both places, or its old entries would be read with the next model's indexes.
// Attach entries refer to basic symbols by index and are not touched here.
void TNvx4SimpleBuffer::Basic_Clear()
{
    Symbols_Free(FStore.BasicBuffer, SymbolOf, true);
    FStore.BasicSymbolTypes.clear();
    FStore.HiddenBasicIndexes.clear();
    FStore.BasicFangZiMarkCarriers.clear();
    FStore.BasicReturns.clear();
    FStore.BasicPlainDVs.clear();
    FStore.BasicRests.clear();
    FStore.BasicArcMarkCarriers.clear();
    FStore.BasicArcStartings.clear();
    FStore.BasicMidiFacts.clear();
    FStore.BasicLyricFacts.clear();
}

// Resets what Attach_LinkToBasicSymbol counted and listed in the store. The attach index lists
// inside the basic symbols and the rows of BasicLyricFacts belong to the basic side and go with
// Basic_Clear, so emptying this side alone leaves them as they were.
void TNvx4SimpleBuffer::Attach_Clear()
{
    Symbols_Free(FStore.AttachBuffer, AttachSymbolOf, false);
    FStore.AttachFangZisLinkedCount = 0;
    FStore.AttachBracesLinkedCount = 0;
    FStore.LongRestsLinkedCount = 0;
    FStore.BasicIndexesWithAttachedChanges.clear();
    FStore.AttachmentsSectionAttachRange = TQkRange::Invalid();
}

int32_t TNvx4SimpleBuffer::Attach_AddItem(TrecNvx4AttachBufferItem&& AItem)
{
    // A refused item is not moved from, so the caller still owns its symbol. SourceIndex2 is not
    // tested here, and a reader has to look it up through a checked access.
    if (!Basic_CheckIndex(AItem.SourceIndex) || !AItem.Symbol)
        return -1;
    const int32_t index = Attach_GetCount();
    // The symbol gets its own copy of the link, so code that holds just the symbol can find what
    // it hangs on. This must happen before the push below, which moves the symbol out of AItem.
    TrecNvx4CalcInfo_WhenAsAttachSymbol& link = AItem.Symbol->CalcInfo.InfoWhenAsAttachSymbol;
    link.SourceIndex = AItem.SourceIndex;
    link.SourceIndex2 = AItem.SourceIndex2;
    link.AttachPosxxx = AItem.AttachOffset;
    FStore.AttachBuffer.push_back(std::move(AItem));
    // Linking reads the entry back from the buffer by its index, so it has to follow the push. The
    // index was taken before the push and is therefore that of the new entry.
    Attach_LinkToBasicSymbol(index);
    return index;
}

int32_t TNvx4SimpleBuffer::Lyric_Add(int32_t ABasicIndex, float ALyricsVerseVertLocation,
                                     const TrecNvx4SymbolLyric* APLyricSymbolRec)
{
    if (!APLyricSymbolRec)
        return -1;
    // Copies the record, so the caller's one stays as it is, and leaves the checks to the other
    // overload.
    return Lyric_Add(ABasicIndex, ALyricsVerseVertLocation, TrecNvx4SymbolLyric(*APLyricSymbolRec));
}

int32_t TNvx4SimpleBuffer::Lyric_Add(int32_t ABasicIndex, float ALyricsVerseVertLocation,
                                     TrecNvx4SymbolLyric&& ALyricSymbolRec)
{
    // Lyrics hang on notes alone; any other basic symbol, an index outside the buffer or an
    // invalid record gives -1 before anything is built.
    if (!Basic_IsNote(ABasicIndex) || !ALyricSymbolRec.IsValid())
        return -1;
    TrecNvx4AttachBufferItem item;
    // The vertical place is given in verse lines and becomes a distance through the line spacing
    // of the document: a location of 1.5 with a spacing of 4 gives an offset of 6.
    item.InitializeForLyric(ABasicIndex, ALyricsVerseVertLocation * GetDocOptions().GetLyricTextLineTotalSpacing(),
                            std::move(ALyricSymbolRec));
    return Attach_AddItem(std::move(item));
}

void TNvx4SimpleBuffer::Attach_LinkToBasicSymbol(int32_t AAttachIndex)
{
    // The index and the source are used without a test. Attach_AddItem has checked both, so a new
    // caller must do the same before it calls this.
    const TrecNvx4AttachBufferItem& entry = FStore.AttachBuffer[AAttachIndex];
    const TNvx4Symbol& attached = *entry.Symbol;
    TNvx4Symbol& basic = *FStore.BasicBuffer[entry.SourceIndex];
    TrecNvx4CalcInfo_AttachmentsInfo& lists = basic.BasicInfo().AttachmentsInfo;
    TrecNvx4CalcInfo_BoundsInfo bounds = Symbol_GetLayoutBoundsInfo(attached);
    // The bounds are a copy, shifted by the attach offset so that they can be joined with those of
    // the basic symbol. The attached symbol keeps its own bounds unshifted.
    bounds.MyOffset(entry.AttachOffset);
    // Tells which end of an arc or volta touches this symbol. One that hangs on symbol 12 with its
    // other end at 9 comes from the left, so its right end is kept; with the other end at 15, or
    // at 12 itself, the left end is kept. The other kinds do not use it.
    const bool bOtherEndBefore = entry.SourceIndex2 < entry.SourceIndex;
    switch (attached.GetSymbolType()) {
    case sbstArc:
        // Without the cut an arc over many notes would hand its whole width to the one symbol it
        // hangs on.
        CutToSliver(bounds.Layout, bOtherEndBefore);
        lists.Bounds.Arcs.MyUnion(bounds, false, false);
        lists.AttachIndexArray.Arcs.push_back(AAttachIndex);
        return;
    case sbstLyric: {
        lists.Bounds.Lyrics.MyUnion(bounds, !LyricOcupiesWidth(attached), false);
        lists.AttachIndexArray.Lyrics.push_back(AAttachIndex);
        TrecNvx4SimpleBufferStore::TrecBasicLyricFacts& facts = FStore.BasicLyricFacts[entry.SourceIndex];
        ++facts.Count;
        const auto* lyric = Symbol_As<TNvx4SymbolLyric>(&attached);
        // Once one lyric of the note is English the flag stays set, whatever lyrics follow. It
        // says that at least one is, not that all are.
        facts.bEnglish = facts.bEnglish || (lyric && lyric->IsEnglishLyric());
        return;
    }
    case sbstArticulation:
        lists.Bounds.Articulations.MyUnion(bounds, false, false);
        lists.AttachIndexArray.Articulations.push_back(AAttachIndex);
        return;
    case sbstFangZi:
        CutToSliver(bounds.Layout, bOtherEndBefore);
        // With the option off the volta is still listed for its symbol, and just its bounds are
        // left out. The option is read at the moment of linking, so a later change has no effect
        // on symbols already linked.
        if (GetApplicationOptions().General.bFangZiAlwaysOcupy)
            lists.Bounds.FangZis.MyUnion(bounds, false, false);
        lists.AttachIndexArray.FangZis.push_back(AAttachIndex);
        return;
    default:
        break;
    }
    // The four kinds with lists of their own have returned above. What passes this test goes into
    // the shared Attachments list, which the searches for changes and play marks walk.
    if (!attached.IsAttachments())
        return;
    lists.AttachIndexArray.Attachments.push_back(AAttachIndex);
    if (Symbol_As<TNvx4SymbolAttachFangZi>(&attached))
        ++FStore.AttachFangZisLinkedCount;
    else if (attached.GetSymbolType() == sbstAttachBrace)
        ++FStore.AttachBracesLinkedCount;
    else if (const auto* text = Symbol_As<TNvx4SymbolAttachText>(&attached)) {
        // Receives the text of the count, which is not needed here; just the yes or no of the test
        // matters.
        QString count;
        if (text->IsLongRestBar(count))
            ++FStore.LongRestsLinkedCount;
    }
    // The source index is added once for each attachment that carries a change, so a symbol with
    // two such texts stands in the list twice. ChangesDuringCompile_Fill sorts the list and drops
    // the repeats.
    if (AnyIsValid(Attach_GetMeterAndKeyAndTempo(AAttachIndex)))
        FStore.BasicIndexesWithAttachedChanges.push_back(entry.SourceIndex);
    // The Black bounds grow with each attachments-section symbol, while the Layout bounds below
    // grow just for those that claim a side. A mark without a claim is thus known by its ink but
    // takes no room.
    RectF_AddRect(lists.Bounds.Attachments.Black, bounds.Black, false, false);
    const TOcupySides sides = AttachmentsSymbol_GetOcupySides(attached);
    // Reads the basic symbol's own layout at this moment, so its bounds must have been set before
    // anything is attached to it. Bounds set later are not taken into this union.
    if (!sides.IsEmpty())
        RectF_AddRect(lists.Bounds.Attachments.Layout,
                      OcupiedLayout(basic.CalcInfo.Bounds_Self.Layout, bounds.Layout, sides), false, false);
}

// ===========================================================================
// Basic buffer: access
// ===========================================================================

bool TNvx4SimpleBuffer::Basic_CheckIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < Basic_GetCount(); }

bool TNvx4SimpleBuffer::Basic_CheckIndex(const TQkRange& AIndexRange) const
{
    // The end index is the last one inside the range: a range of 4 from index 3 ends at 6 and
    // needs a buffer of at least 7 symbols. An empty range is refused, so loops after this check
    // have something to visit.
    return AIndexRange.IsNonEmpty() && Basic_CheckIndex(AIndexRange.GetEndIndex());
}

const TNvx4Symbol* TNvx4SimpleBuffer::Basic_GetSymbol(int32_t AIndex) const
{
    // The buffer keeps ownership. The pointer is good until the symbols are freed by Basic_Clear,
    // and null stands for an index outside the buffer, which many methods here use as their range
    // check.
    return Basic_CheckIndex(AIndex) ? FStore.BasicBuffer[AIndex].get() : nullptr;
}

TNvx4Symbol* TNvx4SimpleBuffer::Basic_GetWritableSymbol(int32_t AIndex)
{
    return Basic_CheckIndex(AIndex) ? FStore.BasicBuffer[AIndex].get() : nullptr;
}

TNvx4SymbolType TNvx4SimpleBuffer::Basic_GetSymbolType(int32_t AIndex) const
{
    if (!Basic_CheckIndex(AIndex))
        return sbstNone;
    // Taken from the table beside the buffer rather than from the symbol, so that scans by kind
    // need not load each object.
    return FStore.BasicSymbolTypes[AIndex];
}

const TrecNvx4SymbolCalcInfo* TNvx4SimpleBuffer::Basic_GetCalcInfoPtr(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(AIndex);
    return symbol ? &symbol->CalcInfo : nullptr;
}

float TNvx4SimpleBuffer::Basic_GetAWCoef(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(AIndex);
    return symbol ? symbol->GetAWCoef() : 0;
}

float TNvx4SimpleBuffer::Basic_GetDV(int32_t AIndex) const
{
    const TrecNvx4SymbolCalcInfo* info = Basic_GetCalcInfoPtr(AIndex);
    return info ? info->DV.DV : 0;
}

float TNvx4SimpleBuffer::Basic_GetDVSumWithinMeasure_Before(int32_t AIndex) const
{
    const TrecNvx4SymbolCalcInfo* info = Basic_GetCalcInfoPtr(AIndex);
    return info ? info->DV.DVSumWithinMeasure_Before : 0;
}

float TNvx4SimpleBuffer::Basic_GetDVPosWithinSong(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(AIndex);
    if (!symbol)
        return 0;
    // For a symbol that is not a note, a stored 0 may mean that no position was set, so it is not
    // trusted and the search below goes on. For a note 0 is a real answer, the start of the song.
    if (symbol->IsNote() || symbol->CalcInfo.DV.DVPosWithinSong != 0)
        return symbol->CalcInfo.DV.DVPosWithinSong;
    const int32_t note = Basic_FindNextNote(AIndex);
    // The next note may belong to the following song, whose positions have their own start. A
    // barline at index 20 without a position takes 16 from a note at 21 in the same song, but
    // answers 0 if that note is in another song.
    if (note < 0 || SectionInfo_IndexOf_FromBasicIndex(note) != SectionInfo_IndexOf_FromBasicIndex(AIndex))
        return 0;
    return FStore.BasicBuffer[note]->CalcInfo.DV.DVPosWithinSong;
}

int32_t TNvx4SimpleBuffer::Basic_GetKey(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(AIndex);
    return symbol ? symbol->BasicInfo().Key : 0;
}

TrecNvx4PagePos TNvx4SimpleBuffer::Basic_GetPagePos(int32_t AIndex) const
{
    TrecNvx4PagePos pos;
    // Callers test IsValid() on the result, so the failed case must be marked as invalid and not
    // left at a default that could pass for a place on a page.
    pos.SetToInvalid();
    if (const TNvx4Symbol* symbol = Basic_GetSymbol(AIndex))
        pos.Initialize(GetPageIndexFromBasicIndex(AIndex), symbol->GetPos());
    return pos;
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::Basic_GetSymbolBounds_RectAtPage(int32_t AIndex) const
{
    TrecNvx4RectAtPage rect;
    const int32_t page = GetPageIndexFromBasicIndex(AIndex);
    // This test also protects the array access below. It relies on GetPageIndexFromBasicIndex
    // answering a negative page for an index outside the buffer.
    if (page >= 0)
        rect.Initialize(page, FStore.BasicBuffer[AIndex]->GetBoundsWithPos());
    return rect;
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::Basic_GetSymbolBounds_RectAtPage_Range(const TQkRange& AIndexRange) const
{
    TrecNvx4RectAtPage rect;
    if (!Basic_CheckIndex(AIndexRange))
        return rect;
    const int32_t page = GetPageIndexFromBasicIndex(AIndexRange.StartIndex);
    // A rectangle belongs to one page, so a range whose ends lie on different pages gives the
    // default rectangle and no partial one.
    if (page < 0 || page != GetPageIndexFromBasicIndex(AIndexRange.GetEndIndex()))
        return rect;
    TGPRectF bounds;
    for (int32_t i = AIndexRange.StartIndex; i <= AIndexRange.GetEndIndex(); ++i)
        RectF_AddRect(bounds, FStore.BasicBuffer[i]->GetBoundsWithPos(), false, false);
    rect.Initialize(page, bounds);
    return rect;
}

float TNvx4SimpleBuffer::Basic_GetArcsTop(const TQkRange& ABasicIndexRange) const
{
    // Starts at 0, so the result is 0 or negative, with negative meaning above. Tops of -3, 2 and
    // -7 give -7; tops of 2 and 5 give 0.
    float top = 0;
    if (!Basic_CheckIndex(ABasicIndexRange))
        return top;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i)
        top = std::min(top, FStore.BasicBuffer[i]->GetArcsTop());
    return top;
}

int32_t TNvx4SimpleBuffer::Basic_GetNoteIndexAtMeasure(int32_t ABasicIndex) const
{
    const int32_t measure = GetMeasureIndexFromBasicIndex(ABasicIndex);
    if (measure < 0 || !Basic_IsNote(ABasicIndex))
        return -1;
    const int32_t first = FLayout.MeasureInfoArray[measure].BasicIndexRange.StartIndex;
    // Counts the notes before this one, which makes the result its place counted from 0. In a
    // measure that starts at index 10 with notes at 11, 12 and 14, index 14 gives 2 and index 11
    // gives 0.
    return CountNotes(first, ABasicIndex - 1);
}

int32_t TNvx4SimpleBuffer::Basic_GetNoteOffset(int32_t OldPos, int32_t NewPos) const
{
    // The old place is left out and the new one counted, in both directions. With notes at 3, 5
    // and 8, going from 3 to 8 gives 2 and going from 8 to 3 gives -2, so between two notes the
    // way back undoes the way there.
    if (NewPos > OldPos)
        return CountNotes(OldPos + 1, NewPos);
    if (NewPos < OldPos)
        return -CountNotes(NewPos, OldPos - 1);
    return 0;
}

int32_t TNvx4SimpleBuffer::CountNotes(int32_t AFirst, int32_t ALast) const
{
    int32_t count = 0;
    // Both ends are clamped to the buffer, so callers may pass a last index of first - 1, or -1,
    // and get 0 for the empty stretch.
    for (int32_t i = std::max(AFirst, 0); i <= std::min(ALast, Basic_GetLast()); ++i)
        if (Basic_IsNote(i))
            ++count;
    return count;
}

bool TNvx4SimpleBuffer::Basic_HasAttahcemnts(int32_t ABasicIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return false;
    const TrecNvx4CalcInfo_AttachmentsInfo& lists = symbol->BasicInfo().AttachmentsInfo;
    return !lists.AttachIndexArray.Lyrics.empty() || !lists.AttachIndexArray.Articulations.empty() ||
           !lists.AttachIndexArray.Arcs.empty() || !lists.AttachIndexArray.FangZis.empty() ||
           !lists.AttachIndexArray.Attachments.empty();
}

// Every attached symbol is in exactly one list of the symbol it hangs on,
// so the lists together, in attach order, are the symbol's attachments.
std::vector<int32_t> TNvx4SimpleBuffer::GetAttachIndexArray(int32_t ABasicIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return {};
    std::vector<int32_t> indexes = symbol->BasicInfo().AttachmentsInfo.GetAllAttachIndexArray();
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

std::vector<const TNvx4Symbol*> TNvx4SimpleBuffer::Attach_GetAttachmentsArray(int32_t AIndex,
                                                                            TNvx4SymbolType AAttachType) const
{
    std::vector<const TNvx4Symbol*> symbols;
    for (int32_t attach : GetAttachIndexArray(AIndex)) {
        const TNvx4Symbol* symbol = Attach_GetSymbol(attach);
        // sbstNone works as a wildcard and returns the symbols of all kinds, in attach order.
        if (symbol && (AAttachType == sbstNone || symbol->GetSymbolType() == AAttachType))
            symbols.push_back(symbol);
    }
    return symbols;
}

int32_t TNvx4SimpleBuffer::GetNoteCount(const TQkRange& ABasicIndexRange) const
{
    return Basic_CheckIndex(ABasicIndexRange) ? CountNotes(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex())
                                              : 0;
}

float TNvx4SimpleBuffer::GetTotalDuration(const TQkRange& ABasicIndexRange) const
{
    float total = 0;
    if (!Basic_CheckIndex(ABasicIndexRange))
        return total;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i)
        if (FStore.BasicBuffer[i]->IsNote())
            total += FStore.BasicBuffer[i]->GetDV();
    return total;
}

// ===========================================================================
// Basic buffer: kinds
// ===========================================================================

bool TNvx4SimpleBuffer::Basic_IsNote_Rest(int32_t AIndex) const
{
    return Basic_CheckIndex(AIndex) && FStore.BasicRests[static_cast<size_t>(AIndex)] != 0;
}

bool TNvx4SimpleBuffer::Basic_IsNote_Drum(int32_t AIndex) const
{
    return SymbolOfKindIs(Basic_GetSymbol(AIndex), &TNvx4SymbolNote::IsDrum);
}

bool TNvx4SimpleBuffer::Basic_IsChord(int32_t AIndex) const
{
    return SymbolOfKindIs(Basic_GetSymbol(AIndex), &TNvx4SymbolNote::IsChord);
}

bool TNvx4SimpleBuffer::Basic_IsHided(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Basic_GetSymbol(AIndex);
    return symbol && symbol->GetHided();
}

bool TNvx4SimpleBuffer::Basic_IsAccompMarker_Start(int32_t AIndex) const
{
    return Basic_IsAccompMarker(AIndex) &&
           SymbolOfKindIs(Basic_GetSymbol(AIndex), &TNvx4SymbolAccompMarker::IsStart);
}

bool TNvx4SimpleBuffer::Basic_IsAccompMarker_End(int32_t AIndex) const
{
    return Basic_IsAccompMarker(AIndex) &&
           SymbolOfKindIs(Basic_GetSymbol(AIndex), &TNvx4SymbolAccompMarker::IsEnd);
}

bool TNvx4SimpleBuffer::Basic_IsShouFengQinChord(int32_t ABasicIndex, int32_t& ChordLevel) const
{
    ChordLevel = 0;
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex));
    if (note && note->IsShouFengQinChord(ChordLevel))
        return true;
    // The test may have written a level before it answered false, so it is cleared again; callers
    // get 0 whenever the answer is no.
    ChordLevel = 0;
    return false;
}

bool TNvx4SimpleBuffer::Basic_IsLineStart(int32_t ABasicIndex) const
{
    const int32_t line = GetLineIndexFromBasicIndex(ABasicIndex);
    return line >= 0 && Line_GetFirstBasicIndex(line) == ABasicIndex;
}

bool TNvx4SimpleBuffer::Basic_IsLineEnd(int32_t ABasicIndex) const
{
    const int32_t line = GetLineIndexFromBasicIndex(ABasicIndex);
    return line >= 0 && Line_GetLastBasicIndex(line) == ABasicIndex;
}

// ===========================================================================
// Basic buffer: questions about one symbol
// ===========================================================================

bool TNvx4SimpleBuffer::Basic_At8thPos_Or_DVGreaterThan8th(int32_t ABasicIndex) const
{
    const TrecNvx4SymbolCalcInfo* info = Basic_GetCalcInfoPtr(ABasicIndex);
    // Positions count in quarters, so 0.5 is an eighth. A symbol at 1.5 passes by its place; one
    // at 0.75 fails with a length of 0.25 but passes with a length of 0.5. The tolerance is needed
    // because the positions are floating-point sums.
    return info && (IsMultipleOfEps(BeatEps, 0.5f, info->DV.DVSumWithinMeasure_Before) ||
                    GreaterOrEqualEps(BeatEps, info->DV.DV, 0.5f));
}

bool TNvx4SimpleBuffer::Basic_IsWithArticulation(int32_t ABasicIndex, TNvx4Articulation AArticulation) const
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(ABasicIndex));
    if (!note)
        return false;
    // Reads the marks recorded in the note's own ABC attachment info, not the articulation symbols
    // hung on it in the attach buffer.
    const std::vector<TNvx4Articulation> marks = note->BasicInfo().ABCAttachmentsInfo.GetArticulationArray();
    return std::find(marks.begin(), marks.end(), AArticulation) != marks.end();
}

bool TNvx4SimpleBuffer::Basic_IsAccompForPlay(int32_t ABasicIndex) const
{
    return Basic_CheckIndex(ABasicIndex) &&
           std::any_of(FPlay.AccompMarkerRangeArrayForPlay.begin(), FPlay.AccompMarkerRangeArrayForPlay.end(),
                       [&](const TQkRange& ARange) { return ARange.Include(ABasicIndex); });
}

bool TNvx4SimpleBuffer::Basic_IsAccompStart(int32_t ANote, int32_t& AccompEnd) const
{
    AccompEnd = -1;
    if (!Basic_CheckIndex(ANote))
        return false;
    for (const TQkRange& range : FLayout.AccompMarkerRangeArray) {
        if (!range.Include(ANote))
            continue;
        // A range may open with markers or other symbols, so the start is judged by notes and not
        // by the range's first index. With a range of 10 to 20 and notes at 11 and 12, index 11 is
        // a start and sets AccompEnd to 20, while 12 is not. The index itself is not tested for
        // being a note.
        if (CountNotes(range.StartIndex, ANote - 1) > 0)
            return false;
        AccompEnd = range.GetEndIndex();
        return true;
    }
    return false;
}

bool TNvx4SimpleBuffer::IsFirstNoteWithinMeasure(int32_t ABasicIndex) const
{
    if (!Basic_IsNote(ABasicIndex))
        return false;
    for (int32_t i = ABasicIndex - 1; i >= 0; --i) {
        const TNvx4SymbolType type = Basic_GetSymbolType(i);
        // A return closes a measure here just as a barline does. Other symbols, such as a meter or
        // a text, are passed over, and reaching the start of the buffer counts as a measure start
        // too.
        if (type == sbstBarline || type == sbstReturn)
            return true;
        if (type == sbstNote)
            return false;
    }
    return true;
}

bool TNvx4SimpleBuffer::Basic_PitchesIsSame(int32_t NoteA, int32_t NoteB) const
{
    const auto* a = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(NoteA));
    const auto* b = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(NoteB));
    return a && b && a->PitchesIsSame(*b);
}

bool TNvx4SimpleBuffer::PitchesIsSame_AccidentalWithinMeasure(int32_t IndexA, int32_t IndexB) const
{
    const auto* a = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(IndexA));
    const auto* b = Symbol_As<TNvx4SymbolNote>(Basic_GetSymbol(IndexB));
    if (!a || !b)
        return false;
    const std::span<const TrecNvx4Pitch> pitchesA = a->SymbolRec.GetPitchesView();
    const std::span<const TrecNvx4Pitch> pitchesB = b->SymbolRec.GetPitchesView();
    // The form with both end iterators also compares the lengths, so a chord does not match a
    // single note that shares its first pitch, and nothing is read past the shorter list. Pitches
    // are compared in their stored order.
    return std::equal(pitchesA.begin(), pitchesA.end(), pitchesB.begin(), pitchesB.end(),
                      [](const TrecNvx4Pitch& A, const TrecNvx4Pitch& B) {
                          return A.IsSamePitchTo_AccidentalWithinMeasure(B);
                      });
}

bool TNvx4SimpleBuffer::_AllIsNote(const TQkRange& ABasicIndexRange) const
{
    if (!ABasicIndexRange.IsValid() || ABasicIndexRange.GetEndIndex() > Basic_GetLast())
        return false;
    // The count equals the length just when no other kind of symbol stands inside the range.
    return CountNotes(ABasicIndexRange.StartIndex, ABasicIndexRange.GetEndIndex()) == ABasicIndexRange.Length;
}

bool TNvx4SimpleBuffer::_AllIsNoteAndSameDuration(const TQkRange& ABasicIndexRange, TNvx4Duration& ADuration) const
{
    ADuration = sdNone;
    if (!_AllIsNote(ABasicIndexRange))
        return false;
    TNvx4DurationArray durations;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i)
        durations.push_back(FStore.BasicBuffer[i]->GetDuration());
    // Differing durations are no failure here: the result stays true, since all are notes, and
    // sdNone tells the caller that there is no common duration. The next method answers false in
    // that case.
    if (!DurationArray_AllSame(durations, ADuration))
        ADuration = sdNone;
    return true;
}

bool TNvx4SimpleBuffer::_AllIsNormalSingleNoteAndSameDuraiton(const TQkRange& ABasicIndexRange, bool bIncludingDrum,
                                                              TNvx4Duration& ADuration, TNvx4PitchArray& APitches) const
{
    ADuration = sdNone;
    APitches.clear();
    if (!_AllIsNote(ABasicIndexRange))
        return false;
    TNvx4DurationArray durations;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        // The cast is sound because _AllIsNote has passed for the whole range.
        const auto& note = static_cast<const TNvx4SymbolNote&>(*FStore.BasicBuffer[i]);
        // Leaves in the middle of the walk, with the pitches of the earlier notes already in
        // APitches. The array is therefore meaningful just when the method returns true.
        if (note.IsChord() || (note.IsDrum() && !bIncludingDrum))
            return false;
        durations.push_back(note.GetDuration());
        APitches.push_back(note.GetMainNotePitch());
    }
    if (durations.empty())
        return true;
    if (DurationArray_AllSame(durations, ADuration))
        return true;
    ADuration = sdNone;
    return false;
}

// ===========================================================================
// Meter, key and tempo changes at a symbol
// ===========================================================================

TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::Basic_GetOwnMeterAndKeyAndTempo(const TNvx4Symbol& ASymbol)
{
    TrecNvx5MeterAndKeyAndTempo value;
    value.SetToInvalid();
    // A meter symbol fills the meter and leaves key and tempo invalid, while a text may bring any
    // of the three. All other kinds give a value with no valid part.
    if (const auto* meter = Symbol_As<TNvx4SymbolMeter>(&ASymbol))
        value.Meter = meter->GetMeter();
    else if (const auto* text = Symbol_As<TNvx4SymbolText>(&ASymbol))
        value = text->GetMeterAndKeyAndTempo();
    return value;
}

namespace {

// The first of the change carriers AChanges (by ascending basic index) at
// or after ABasicIndex.
template <class TChanges>
auto FirstChangeFrom(const TChanges& AChanges, int32_t ABasicIndex)
{
    // A binary search, so the list must be ascending. With changes at 4, 9 and 15, index 9 finds
    // the one at 9, index 10 finds the one at 15, and index 16 finds the end, which callers must
    // test before reading.
    return std::lower_bound(AChanges.begin(), AChanges.end(), ABasicIndex,
                            [](const auto& AItem, int32_t AIndex) { return AItem.BasicIndex < AIndex; });
}

} // namespace

TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::Basic_GetMeterAndKeyAndTempoChange(int32_t ABasicIndex) const
{
    // Two ways to the same answer: without the collected list the symbol and its attachments are
    // read afresh, with it the answer comes from the list. The list is a snapshot, so changes made
    // to the symbols after it was filled do not show until it is filled again or reset.
    if (!FStore.ChangesDuringCompile)
        return Basic_ReadMeterAndKeyAndTempoChange(ABasicIndex);
    const auto found = FirstChangeFrom(*FStore.ChangesDuringCompile, ABasicIndex);
    // The search gives the next change when this symbol has none, so the index must match exactly.
    // Otherwise a symbol would report a change that stands further on.
    if (found != FStore.ChangesDuringCompile->end() && found->BasicIndex == ABasicIndex)
        return found->Value;
    TrecNvx5MeterAndKeyAndTempo none;
    none.SetToInvalid();
    return none;
}

int32_t TNvx4SimpleBuffer::Basic_FindNextChange(int32_t AFirst, int32_t ALast) const
{
    AFirst = std::max(AFirst, 0);
    ALast = std::min(ALast, Basic_GetLast());
    if (FStore.ChangesDuringCompile) {
        const auto found = FirstChangeFrom(*FStore.ChangesDuringCompile, AFirst);
        // ALast belongs to the range. With changes at 4 and 9, a search from 5 to 9 gives 9 and
        // one from 5 to 8 gives -1.
        return found != FStore.ChangesDuringCompile->end() && found->BasicIndex <= ALast ? found->BasicIndex : -1;
    }
    for (int32_t i = AFirst; i <= ALast; ++i)
        if (AnyIsValid(Basic_ReadMeterAndKeyAndTempoChange(i)))
            return i;
    return -1;
}

// Only meter and text symbols, symbols whose attachments-section symbols
// carry a change and the places of page title blocks can carry a change: the
// other symbols are not read.
void TNvx4SimpleBuffer::ChangesDuringCompile_Fill()
{
    FStore.ChangesDuringCompile.reset();
    std::vector<int32_t> candidates = FStore.BasicIndexesWithAttachedChanges;
    for (const TrecNvx5PageTitleBlockInfoItem_WithAttachPos& item : FLayout.PageTitleBlockInfoArray_WithAttachPos)
        candidates.push_back(item.AttachPos_BasicIndex);
    for (int32_t i = 0; i < Basic_GetCount(); ++i)
        if (Basic_IsMeter(i) || Basic_IsText(i))
            candidates.push_back(i);
    // unique() drops equal neighbours alone, so the sort has to come first: 7, 3, 7 becomes 3, 7.
    // The sort also gives the ascending order that FirstChangeFrom needs for its binary search.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<TrecBasicChangeItem> changes;
    for (int32_t i : candidates) {
        // Uses the direct reading and not Basic_GetMeterAndKeyAndTempoChange, which is the method
        // that answers from the list being built here.
        const TrecNvx5MeterAndKeyAndTempo value = Basic_ReadMeterAndKeyAndTempoChange(i);
        // Many candidates, such as plain texts, carry nothing and are left out, as is a title
        // block whose basic index lies outside the buffer. Each entry in the list is thus a real
        // change, which Basic_FindNextChange takes for granted.
        if (AnyIsValid(value))
            changes.push_back({i, value});
    }
    FStore.ChangesDuringCompile = std::move(changes);
}

// The symbol's own change first, then its attachments-section symbols',
// then the page title blocks'.
TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::Basic_ReadMeterAndKeyAndTempoChange(int32_t ABasicIndex) const
{
    TrecNvx5MeterAndKeyAndTempo value;
    value.SetToInvalid();
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return value;
    value = Basic_GetOwnMeterAndKeyAndTempo(*symbol);
    for (int32_t attach : symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments)
        value.Merge(Attach_GetMeterAndKeyAndTempo(attach));
    TrecNvx5MeterAndKeyAndTempo titleBlock;
    if (Basic_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(ABasicIndex, titleBlock))
        value.Merge(titleBlock);
    return value;
}

bool TNvx4SimpleBuffer::Basic_WithMeterChange(int32_t ABasicIndex, TrecNvx4Meter& Value) const
{
    const TrecNvx5MeterAndKeyAndTempo change = Basic_GetMeterAndKeyAndTempoChange(ABasicIndex);
    // Value is written even when the answer is false, so an earlier value of the caller's is lost;
    // it may be used just after true. The key and tempo queries below work the same way.
    Value = change.Meter;
    return change.MeterIsValid();
}

bool TNvx4SimpleBuffer::Basic_WithKeyChange(int32_t ABasicIndex, TrecNvx4KeySignature& Value) const
{
    const TrecNvx5MeterAndKeyAndTempo change = Basic_GetMeterAndKeyAndTempoChange(ABasicIndex);
    Value = change.Key;
    return change.KeyIsValid();
}

bool TNvx4SimpleBuffer::Basic_WithTempoChange(int32_t ABasicIndex, float& Value) const
{
    const TrecNvx5MeterAndKeyAndTempo change = Basic_GetMeterAndKeyAndTempoChange(ABasicIndex);
    Value = change.Tempo;
    return change.TempoIsValid();
}

bool TNvx4SimpleBuffer::Basic_WithMeterAndKeyAndTempoChange(int32_t ABasicIndex,
                                                            TrecNvx5MeterAndKeyAndTempo& Value) const
{
    Value = Basic_GetMeterAndKeyAndTempoChange(ABasicIndex);
    return AnyIsValid(Value);
}

bool TNvx4SimpleBuffer::Basic_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(
    int32_t ABasicIndex, TrecNvx5MeterAndKeyAndTempo& Value) const
{
    Value.SetToInvalid();
    if (!Basic_CheckIndex(ABasicIndex))
        return false;
    for (const TrecNvx5PageTitleBlockInfoItem_WithAttachPos& item : FLayout.PageTitleBlockInfoArray_WithAttachPos)
        if (item.AttachPos_BasicIndex == ABasicIndex) {
            Value = item.MeterAndKeyAndTempo;
            // True says that a title block is attached at this symbol, not that it carries a valid
            // change. If several blocks name the same index, the first one in the array decides.
            return true;
        }
    return false;
}

bool TNvx4SimpleBuffer::Line_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(
    int32_t ALineIndex, TrecNvx5MeterAndKeyAndTempo& Value) const
{
    Value.SetToInvalid();
    if (!Line_CheckIndex(ALineIndex))
        return false;
    for (const TrecNvx5PageTitleBlockInfoItem_WithAttachPos& item : FLayout.PageTitleBlockInfoArray_WithAttachPos)
        if (item.AttachPos_LineIndex == ALineIndex) {
            Value = item.MeterAndKeyAndTempo;
            return true;
        }
    return false;
}

TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::Attach_GetMeterAndKeyAndTempo(int32_t AIndex) const
{
    TrecNvx5MeterAndKeyAndTempo value;
    value.SetToInvalid();
    // Of the attached symbols just the attached texts are asked. Another kind, or an index outside
    // the buffer, leaves the value invalid.
    if (const auto* text = Attach_GetAttachText(AIndex))
        value = text->GetMeterAndKeyAndTempo();
    return value;
}

// ===========================================================================
// Complex play marks at a symbol
// ===========================================================================

std::vector<TrecComplexPlayInfoItem> TNvx4SimpleBuffer::Basic_GetComplexPlayArray(int32_t ABasicIndex, bool bAllType,
                                                                                 TComplexPlayType aType) const
{
    std::vector<TrecComplexPlayInfoItem> items;
    const TNvx4Symbol* symbol = Basic_GetSymbol(ABasicIndex);
    if (!symbol)
        return items;
    for (int32_t attach : symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments) {
        TrecComplexPlayInfoItem item;
        // The type test reads the value that the call before it has just filled, so their order
        // matters. With bAllType set, aType is ignored.
        if (Attach_IsAttachText_ComplexPlay(attach, item.Value) && (bAllType || item.Value.aType == aType)) {
            item.AttachIndex = attach;
            items.push_back(std::move(item));
        }
    }
    return items;
}

bool TNvx4SimpleBuffer::Basic_WithComplexPlayChange_Tempo(int32_t ABasicIndex, int32_t APassIndex,
                                                          TrecComplexTempo& Value) const
{
    // The first mark that fits the pass wins. Value is left as it was when none does, unlike in
    // the rhythm search below, which marks it invalid first.
    for (const TrecComplexPlayInfoItem& item : Basic_GetComplexPlayArray(ABasicIndex, false, cptTempo))
        if (item.Value.IsValidAndIsTempo() && item.Value.CheckPassIndex(APassIndex)) {
            Value = item.Value.Tempo;
            return true;
        }
    return false;
}

bool TNvx4SimpleBuffer::Basic_FindComplexPlayRhythm(int32_t ABasicIndex, int32_t PassIndex,
                                                    bool (TrecComplexRhythm::*AIsKind)() const,
                                                    TrecComplexRhythm& Value) const
{
    Value.SetToInvalid();
    // One loop serves the rhythm queries below: the member pointer picks the kind of rhythm, and a
    // mark must be valid, apply to the pass and be of that kind. The first such mark in list order
    // is returned.
    for (const TrecComplexPlayInfoItem& item : Basic_GetComplexPlayArray(ABasicIndex, false, cptRhythm))
        if (item.Value.IsValidAndIsRhythm() && item.Value.CheckPassIndex(PassIndex) && (item.Value.Rhythm.*AIsKind)()) {
            Value = item.Value.Rhythm;
            return true;
        }
    return false;
}

bool TNvx4SimpleBuffer::Basic_WithComplexPlayChange_Rhythm_NewDefaultAndFillIn(int32_t ABasicIndex, int32_t PassIndex,
                                                                               TrecComplexRhythm& Value) const
{
    return Basic_FindComplexPlayRhythm(ABasicIndex, PassIndex, &TrecComplexRhythm::IsNewDefaultAndFillIn, Value);
}

bool TNvx4SimpleBuffer::Basic_WithComplexPlayChange_Rhythm_InsertCrash(int32_t ABasicIndex, int32_t PassIndex,
                                                                       TrecComplexRhythm& Value) const
{
    return Basic_FindComplexPlayRhythm(ABasicIndex, PassIndex, &TrecComplexRhythm::IsInsertCrash, Value);
}

// A play mark is an attached text that is one play-mark element.
bool TNvx4SimpleBuffer::Attach_IsAttachText_ComplexPlay(int32_t AIndex, TrecComplexPlay& AComplexPlay) const
{
    AComplexPlay.SetToInvalid();
    const auto* text = Attach_GetAttachText(AIndex);
    return text && text->IsComplexPlay(AComplexPlay);
}

// The attached text of an attach index; null for anything else.
const TNvx4SymbolAttachText* TNvx4SimpleBuffer::Attach_GetAttachText(int32_t AIndex) const
{
    return Symbol_As<TNvx4SymbolAttachText>(Attach_GetSymbol(AIndex));
}

// ===========================================================================
// Note searches
// ===========================================================================

int32_t TNvx4SimpleBuffer::Basic_FindNextNote(int32_t From) const
{
    if (From < 0)
        return -1;
    // From itself may be the answer, so a caller that wants the note after a known one passes its
    // index + 1. A start past the last symbol leaves the loop unentered and gives -1.
    for (int32_t i = From; i < Basic_GetCount(); ++i)
        if (Basic_IsNote(i))
            return i;
    return -1;
}

int32_t TNvx4SimpleBuffer::Basic_FindPrevNote(int32_t From) const
{
    // A start past the end answers -1 here and does not fall back to the last note. From itself
    // may again be the answer.
    if (!Basic_CheckIndex(From))
        return -1;
    for (int32_t i = From; i >= 0; --i)
        if (Basic_IsNote(i))
            return i;
    return -1;
}

int32_t TNvx4SimpleBuffer::Basic_FindNextNote_AtSameLine(int32_t From) const
{
    const int32_t note = Basic_FindNextNote(From);
    return note >= 0 && Line_IsAtSameLine_FromBasicIndex(From, note) ? note : -1;
}

int32_t TNvx4SimpleBuffer::Basic_FindNote(int32_t From, int32_t NoteOffset) const
{
    if (NoteOffset >= 0) {
        int32_t note = Basic_FindNextNote(From);
        // The test for a found note is what ends the search: after a miss, note + 1 would be 0 and
        // the search would start over at the top of the buffer. With notes at 2, 5 and 6 and From
        // at 3, offset 0 gives 5, offset 1 gives 6 and offset 2 gives -1.
        for (int32_t k = 0; k < NoteOffset && note >= 0; ++k)
            note = Basic_FindNextNote(note + 1);
        return note;
    }
    // Offset 0 is the nearest note at or before From, and each step goes one further back. With
    // notes at 2 and 5, an offset of -1 gives 2 from index 5, but -1 from index 4, where the count
    // begins at 2.
    int32_t note = Basic_FindPrevNote(From);
    for (int32_t k = 0; k < -NoteOffset && note >= 0; ++k)
        note = Basic_FindPrevNote(note - 1);
    return note;
}

int32_t TNvx4SimpleBuffer::Basic_FindFirstNote(const TQkRange& ABasicIndexRange) const
{
    return FindNote(ABasicIndexRange.StartIndex, ABasicIndexRange, false);
}

int32_t TNvx4SimpleBuffer::Basic_FindLastNote(const TQkRange& ABasicIndexRange) const
{
    return FindNote(ABasicIndexRange.GetEndIndex(), ABasicIndexRange, true);
}

int32_t TNvx4SimpleBuffer::FindNote(int32_t from, const TQkRange& ABasicIndexRange, bool bPrev) const
{
    if (!Basic_CheckIndex(ABasicIndexRange) || !ABasicIndexRange.Include(from))
        return -1;
    // The search is not held to the range and may end on a note outside it, or on none; the test
    // on the return line turns both into -1.
    const int32_t note = bPrev ? Basic_FindPrevNote(from) : Basic_FindNextNote(from);
    return ABasicIndexRange.Include(note) ? note : -1;
}

int32_t TNvx4SimpleBuffer::FindLineWithNote(int32_t Line_from, const TQkRange& ALineRange, bool bPrev) const
{
    if (!Line_CheckIndex(ALineRange) || !ALineRange.Include(Line_from))
        return -1;
    const int32_t step = bPrev ? -1 : 1;
    // Line_from itself is looked at first, and the walk stops at the edge of the range in either
    // direction.
    for (int32_t line = Line_from; ALineRange.Include(line); line += step)
        if (Line_HasNote(line))
            return line;
    return -1;
}

int32_t TNvx4SimpleBuffer::FindNoEmptyLine(int32_t Line_from, const TQkRange& ALineRange, bool bPrev) const
{
    if (!Line_CheckIndex(ALineRange) || !ALineRange.Include(Line_from))
        return -1;
    const int32_t step = bPrev ? -1 : 1;
    for (int32_t line = Line_from; ALineRange.Include(line); line += step)
        if (!Line_IsEmpty(line))
            return line;
    return -1;
}

int32_t TNvx4SimpleBuffer::_FindNextNonEmpty_WithOffset(int32_t Line_from, int32_t LineOffset) const
{
    if (LineOffset < 1 || !Line_CheckIndex(Line_from))
        return -1;
    int32_t count = 0;
    for (int32_t line = Line_from; line < Line_GetCount(); ++line)
        if (!Line_IsEmpty(line) && ++count == LineOffset)
            return line;
    return -1;
}

// ===========================================================================
// Attach buffer
// ===========================================================================

bool TNvx4SimpleBuffer::Attach_CheckIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < Attach_GetCount(); }

TQkRange TNvx4SimpleBuffer::Attach_GetAttachmentsSectionRange() const
{
    const TQkRange section = FStore.AttachmentsSectionAttachRange;
    if (!section.IsNonEmpty())
        return TQkRange::Create(0, 0);
    const int32_t first = std::max(section.StartIndex, 0);
    const int32_t last = std::min(section.GetEndIndex(), Attach_GetLast());
    // The recorded section is cut to the entries that exist: a section from 5 to 12 in a buffer of
    // 10 gives 5 to 9. When nothing is left the answer is the same empty range as for no section
    // at all.
    return first <= last ? TQkRange::Create2(first, last) : TQkRange::Create(0, 0);
}

const TNvx4Symbol* TNvx4SimpleBuffer::Attach_GetSymbol(int32_t AIndex) const
{
    return Attach_CheckIndex(AIndex) ? FStore.AttachBuffer[AIndex].Symbol.get() : nullptr;
}

TNvx4Symbol* TNvx4SimpleBuffer::Attach_GetWritableSymbol(int32_t AIndex)
{
    return Attach_CheckIndex(AIndex) ? FStore.AttachBuffer[AIndex].Symbol.get() : nullptr;
}

TNvx4SymbolType TNvx4SimpleBuffer::Attach_GetSymbolType(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(AIndex);
    return symbol ? symbol->GetSymbolType() : sbstNone;
}

int32_t TNvx4SimpleBuffer::Attach_GetBasicIndex(int32_t AIndex) const
{
    return Attach_CheckIndex(AIndex) ? FStore.AttachBuffer[AIndex].SourceIndex : -1;
}

int32_t TNvx4SimpleBuffer::Attach_GetBasicIndex2(int32_t AIndex) const
{
    return Attach_CheckIndex(AIndex) ? FStore.AttachBuffer[AIndex].SourceIndex2 : -1;
}

const TNvx4Symbol* TNvx4SimpleBuffer::Attach_GetBasicSymbol(int32_t AIndex) const
{
    // An attach index outside the buffer becomes -1, which Basic_GetSymbol turns into null, so no
    // test is needed here. The same chain serves the second source below.
    return Basic_GetSymbol(Attach_GetBasicIndex(AIndex));
}

const TNvx4Symbol* TNvx4SimpleBuffer::Attach_GetBasicSymbol2(int32_t AIndex) const
{
    return Basic_GetSymbol(Attach_GetBasicIndex2(AIndex));
}

TGPPointF TNvx4SimpleBuffer::Attach_GetOffset(int32_t AIndex) const
{
    return Attach_CheckIndex(AIndex) ? FStore.AttachBuffer[AIndex].AttachOffset : TGPPointF();
}

TGPPointF TNvx4SimpleBuffer::Attach_GetOffsetCoef(int32_t AIndex) const
{
    return PointToDigitSizeCoef(Attach_GetOffset(AIndex));
}

int32_t TNvx4SimpleBuffer::Attach_GetPageIndex(int32_t AIndex) const
{
    // An attached symbol has no page of its own; it stands on the page of the basic symbol it
    // hangs on.
    return GetPageIndexFromBasicIndex(Attach_GetBasicIndex(AIndex));
}

TrecNvx4PagePos TNvx4SimpleBuffer::Attach_GetPagePos(int32_t AIndex) const
{
    TrecNvx4PagePos pos;
    pos.SetToDefault();
    if (const TNvx4Symbol* symbol = Attach_GetSymbol(AIndex))
        pos.Initialize(Attach_GetPageIndex(AIndex), symbol->GetPos());
    return pos;
}

TrecNvx4RectAtPage TNvx4SimpleBuffer::Attach_GetSymbolBounds_RectAtPage(int32_t AIndex) const
{
    TrecNvx4RectAtPage rect;
    if (const TNvx4Symbol* symbol = Attach_GetSymbol(AIndex))
        rect.Initialize(Attach_GetPageIndex(AIndex), symbol->GetBoundsWithPos());
    return rect;
}

int32_t TNvx4SimpleBuffer::Attach_FindLast(bool (TNvx4Symbol::*AIsKind)() const) const
{
    // Walks from the end, so the first hit is the last symbol of that kind and the search is short
    // when the kind stands near the end.
    for (int32_t i = Attach_GetLast(); i >= 0; --i) {
        const TNvx4Symbol* symbol = FStore.AttachBuffer[i].Symbol.get();
        if (symbol && (symbol->*AIsKind)())
            return i;
    }
    return -1;
}

int32_t TNvx4SimpleBuffer::Attach_GetLastArticulation() const { return Attach_FindLast(&TNvx4Symbol::IsArticulation); }

int32_t TNvx4SimpleBuffer::Attach_GetLastLyric() const { return Attach_FindLast(&TNvx4Symbol::IsLyric); }

int32_t TNvx4SimpleBuffer::Attach_GetLastAttachments() const { return Attach_FindLast(&TNvx4Symbol::IsAttachments); }

// The attachments section is built after the lyrics, and they after the
// articulations, so a new item follows the last of the latest kind there is.
int32_t TNvx4SimpleBuffer::Attach_GetNewPosForAddAttachments() const
{
    // The order of the list is the rule: the section built last is asked first. With no
    // attachments and the last lyric at 14, the answer is 15 even if articulations stand before
    // it; with none of the three it is 0.
    for (int32_t last : {Attach_GetLastAttachments(), Attach_GetLastLyric(), Attach_GetLastArticulation()})
        if (last >= 0)
            return last + 1;
    return 0;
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

bool TNvx4SimpleBuffer::Attach_IsAttachments(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = Attach_GetSymbol(AIndex);
    return symbol && symbol->IsAttachments();
}

bool TNvx4SimpleBuffer::Attachments_IsLineSymbol(const TNvx4Symbol* ASymbol, bool& bVert)
{
    // Cleared first, so that the lying line kinds and the refusals below need not set it.
    bVert = false;
    if (!ASymbol)
        return false;
    switch (ASymbol->GetSymbolType()) {
    case sbstAttachArc:
    case sbstAttachFangZi:
    case sbstAttachDynamic:
    case sbstAttachBranch:
        return true;
    case sbstAttachBrace:
        bVert = true;
        return true;
    case sbstAttachText: {
        // Their own line test says upright only when the bounds are taller than wide.
        const bool bLine = Symbol_As<TNvx4SymbolAttachText>(ASymbol)->IsLineSymbol(bVert);
        // Whatever the symbol's own test left in bVert is dropped when it is no line, so callers
        // see bVert true just together with a true result.
        bVert = bLine && bVert;
        return bLine;
    }
    case sbstAttachExtend: {
        // The test wants a place for the length, which is not used here.
        float length = 0;
        const bool bLine = Symbol_As<TNvx4SymbolAttachExtend>(ASymbol)->IsLineSymbol(bVert, length);
        bVert = bLine && bVert;
        return bLine;
    }
    default:
        // Often-used marks answer their own line test too; that test joins
        // here with their kind.
        return false;
    }
}

// ===========================================================================
// Locations
// ===========================================================================

int32_t TNvx4SimpleBuffer::GetBasicIndexFromHorzLocation(const TrecNvx4HorzLocation& AHorzLocation,
                                                         int32_t From) const
{
    // The meaning of the two fields depends on the kind: a is a measure index, a basic index or a
    // number of measures to go on from From, and b is a count of notes in the kinds that name a
    // note.
    const int32_t a = AHorzLocation.Field1;
    const int32_t b = AHorzLocation.Field2;
    switch (AHorzLocation.aType) {
    case hltAbsLocate_Barline: {
        if (!Measure_CheckIndex(a))
            return -1;
        const TQkRange& measure = FLayout.MeasureInfoArray[a].BasicIndexRange;
        // The left barline is the measure's first symbol, if that is a barline at all. A measure
        // that begins with something else has none, and the answer is -1.
        if (AHorzLocation.GetAbsLocate_Barline_bLeft())
            return Basic_IsBarline(measure.StartIndex) ? measure.StartIndex : -1;
        // The right side is the measure's last symbol, whatever its kind; unlike on the left, it
        // is not tested for being a barline.
        return Basic_CheckIndex(measure.GetEndIndex()) ? measure.GetEndIndex() : -1;
    }
    case hltAbsLocate_BarlineAndNote:
        if (!Measure_CheckIndex(a) || b < 0)
            return -1;
        // b counts from 0, so 0 names the first note from the measure's start on. The search does
        // not stop at the measure's end: in a measure of two notes, b = 2 gives the first note
        // after it, if there is one.
        return Basic_FindNote(FLayout.MeasureInfoArray[a].BasicIndexRange.StartIndex, b);
    case hltAbsLocate_BasicIndex:
        return Basic_CheckIndex(a) ? a : -1;
    case hltRelLocate_BarlineAndNote: {
        if (!Basic_CheckIndex(From) || a < 0 || b < 0)
            return -1;
        if (a > 0) {
            const int32_t from = GetMeasureIndexFromBasicIndex(From);
            if (from < 0 || !Measure_CheckIndex(from + a))
                return -1;
            // With From in measure 3, a = 2 and b = 1, this gives the second note counted from the
            // start of measure 5. From's own place inside its measure plays no part.
            return Basic_FindNote(FLayout.MeasureInfoArray[from + a].BasicIndexRange.StartIndex, b);
        }
        // Within the same measure count, b = 0 means the next note. Basic_FindNextNote may return
        // its own start, so a From that is a note must be stepped over, while from any other
        // symbol the search can begin in place.
        if (b == 0)
            return Basic_FindNextNote(Basic_IsNote(From) ? From + 1 : From);
        return Basic_FindNote(From, b + 1);
    }
    default:
        return -1;
    }
}
