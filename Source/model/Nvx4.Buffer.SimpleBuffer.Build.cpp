// The build of the model: construction and destruction, the fixed order of
// the passes with their timing marks, the section steps that turn the parse
// records of the document into symbols, and the hide pass.

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Buffer.AttachmentsSymbols.h"

#include "MyUtils.FineTimer.h"
#include "MyUtils.Heap.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.AttachArc.h"
#include "Nvx4.Symbol.AttachBrace.h"
#include "Nvx4.Symbol.AttachBranch.h"
#include "Nvx4.Symbol.AttachDynamic.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.AttachFangZi.h"
#include "Nvx4.Symbol.AttachOften.h"
#include "Nvx4.Symbol.AttachText.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.BasicSymbols.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Meter.h"
#include "Nvx4.Symbol.Note.h"
#include "Nvx4.Symbol.Prefetch.h"
#include "Nvx4.Symbol.Return.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

namespace {

// The timer of a compile, which the document buffer marks too.
constexpr int FineTimerIndex = 0;

void MarkEnter(const QString& AHint) { TQkFineTimer::Pause_Enter(FineTimerIndex, AHint); }
void Mark(const QString& AHint) { TQkFineTimer::Pause(FineTimerIndex, AHint); }
void MarkExit(const QString& AHint) { TQkFineTimer::Pause_Exit(FineTimerIndex, AHint); }

// ---------------------------------------------------------------------------
// The current duration-group table

// The table of the newest model and that model. An older model leaving
// finds the slot taken by a newer one and leaves it alone: the table a
// newer model reads is never released by an older one.
struct TDVGroupSlot {
    std::shared_ptr<const TNvx4DVGroupItems> Table;
    const TNvx4SimpleBuffer* Owner = nullptr;
};

TDVGroupSlot& DVGroupSlot()
{
    static TDVGroupSlot slot;
    return slot;
}

// ---------------------------------------------------------------------------
// Attachments-section items

// Where an attachments-section item hangs: its location and its offset in
// digit sizes. false for an item whose header did not read.
bool AttachmentsItem_GetPlace(const TrecNvx4AttachmentsItemWithParseInfo& AItem,
                              TrecNvx4HorzLocation& AHorzLocation, TGPPointF& AOffsetCoef)
{
    const TrecNvx4SectionItem_Attachments_Header& header = AItem.Value.Header;
    AHorzLocation = header.HorzLocation;
    AOffsetCoef = header.OffsetCoef;
    return !header.IsInvalid();
}

} // namespace

PNvx4Symbol AttachmentsItem_CreateSymbol(const TrecNvx4AttachmentsItemWithParseInfo& AItem)
{
    const TrecNvx4AttachmentsItem& value = AItem.Value;
    switch (value.Header.aType) {
    case satitText: return std::make_unique<TNvx4SymbolAttachText>(&value.GetText());
    case satitFangZi: return std::make_unique<TNvx4SymbolAttachFangZi>(&value.GetFangZi());
    case satitExtend: return std::make_unique<TNvx4SymbolAttachExtend>(&value.GetExtend());
    case satitBranch: return std::make_unique<TNvx4SymbolAttachBranch>(TrecNvx4SymbolAttachBranch(value.GetBranch()));
    case satitArc: return std::make_unique<TNvx4SymbolAttachArc>(&value.GetArc());
    case satitDynamic: return std::make_unique<TNvx4SymbolAttachDynamic>(&value.GetDynamic());
    case satitOften: return std::make_unique<TNvx4SymbolAttachOften>(&value.GetOften());
    case satitBrace: return std::make_unique<TNvx4SymbolAttachBrace>(&value.GetBrace());
    default: return nullptr;
    }
}


std::shared_ptr<const TNvx4DVGroupItems> DVGroupItems_GetCurrent() { return DVGroupSlot().Table; }

// ===========================================================================
// Construction
// ===========================================================================

TNvx4SimpleBuffer::TNvx4SimpleBuffer(TNvx4ABCBuffer& AABCBuffer, TRequestDocOptionsEvent AEventHandler_RequestHMIDocOptions,
                                     TrecNvx4EditSession* ASession)
    : FOwnSession(ASession ? nullptr : std::make_unique<TrecNvx4EditSession>()),
      InternalStatus(ASession ? *ASession : *FOwnSession), FSymbolPool(AABCBuffer.GetSlabReserve()),
      FBranchVoicePool(AABCBuffer.GetSlabReserve()), FABCBuffer(&AABCBuffer),
      FEventHandler_RequestHMIDocOptions(std::move(AEventHandler_RequestHMIDocOptions))
{
    // Each compile frees the model before it: its memory is to serve the
    // next one rather than go back to the system.
    Heap_KeepFreedMemoryForReuse();
    FDVGroupItems =
        DVGroupItems_GetShared(false, GetApplicationOptions().General.KeyDefine.bUseOldToggleDVGroupOrder);
    DVGroupSlot() = {FDVGroupItems, this};
    SetBasicBufferIndexOfPlayingNote(-1);
    MarkEnter(QStringLiteral("Enter-SimBuf.Create"));
    // A session of the model's own starts empty; an editing window's session
    // goes on as its editor left it.
    if (FOwnSession) {
        InternalStatus.Selection.SetToDefault();
        InternalStatus.Highlight.SetToDefault();
    }
    try {
        const TNvx4SymbolPoolScope symbols(FSymbolPool);
        ProcessABCBuffer();
    } catch (const std::exception&) {
        ClearAfterFailedBuild();
    }
    MarkExit(QStringLiteral("Exit-SimBuf.Create"));
}

TNvx4SimpleBuffer::~TNvx4SimpleBuffer()
{
    if (DVGroupSlot().Owner == this)
        DVGroupSlot() = {};
    MarkEnter(QStringLiteral("Enter-SimBuf.Destroy"));
    FLayout.TitleBlockPathes.clear();
    Basic_Clear();
    Mark(QStringLiteral("SimBuf.Basic_Clear"));
    Attach_Clear();
    Mark(QStringLiteral("SimBuf.Attach_Clear"));
    PageBuffer_Clear();
    Mark(QStringLiteral("SimBuf.Page_Clear"));
    MarkExit(QStringLiteral("Exit-SimBuf.Destroy"));
}

float TNvx4SimpleBuffer::_GetAWCoefFromDV(float ADV) { return SimpleBuffer_GetAWCoefFromDV(ADV); }

void TNvx4SimpleBuffer::DVGroupItems_SetAsCurrent() const { DVGroupSlot() = {FDVGroupItems, this}; }

void TNvx4SimpleBuffer::ClearAfterFailedBuild()
{
    FbBuildFailed = true;
    Basic_Clear();
    Attach_Clear();
    PageBuffer_Clear();
    FStore.EventArray_MeterAndKeyAndTempoChange.clear();
    FLayout.SectionInfoArray.clear();
    FLayout.ParagraphRangeArray.clear();
    FLayout.ParagraphInfoArray.clear();
    FLayout.MeasureInfoArray.clear();
    FLayout.LineRangeArray.clear();
    FLayout.LineInfoArray.clear();
    FLayout.PageRangeArray.clear();
    FLayout.PageInfoArray.clear();
    FLayout.ArcRangeArray.clear();
    FLayout.ArcInfoArray.clear();
    FLayout.BasicArcPasses.clear();
    FLayout.FangZiInfoArray.clear();
    FLayout.AccompMarkerRangeArray.clear();
    FLayout.SystemLineRangeArray.clear();
    FLayout.SystemLineInfoArray.clear();
    FLayout.BarNumberArray_WithLongRest.clear();
    FLayout.PageTitleBlockInfoArray_WithAttachPos.clear();
    ChangesDuringCompile_Drop();
    FLayout.AttachIndexArrayOfPage.clear();
    // What the lyric step wrote into the document buffer names no symbol now.
    TrecNvx4ABCParseInfo_Section_Lyrics& lyrics = FABCBuffer->Section_Lyrics;
    for (TrecNvx4ABCParseInfo_Lyrics_Verse& verse : lyrics.VerseBuffer) {
        verse.AttachIndexRange.SetToInvalid();
        verse.FromBasicIndex = -1;
    }
    lyrics.CalcInfo.SetToDefault();
}

// ===========================================================================
// The order of the build
// ===========================================================================

void TNvx4SimpleBuffer::ProcessABCBuffer()
{
    MarkEnter(QStringLiteral("Enter-SimBuf.Process"));
    ProcessABCBuffer_SectionFonts();
    Mark(QStringLiteral("SimBuf.Process-SectionsFonts"));
    ProcessABCBuffer_SectionOptions();
    Mark(QStringLiteral("SimBuf.Process-SectionsOptions"));
    ProcessABCBuffer_SectionTitle();
    Mark(QStringLiteral("SimBuf.Process-SectionTitle"));
    ProcessABCBuffer_SectionVoice();
    Mark(QStringLiteral("SimBuf.Process-SectionsVoice"));
    ProcessABCBuffer_SectionLyrics();
    Mark(QStringLiteral("SimBuf.Process-SectionsLyric"));
    ProcessABCBuffer_SectionAttachments();
    Mark(QStringLiteral("SimBuf.Process-SectionsAttachments"));
    ProcessABCBuffer_SectionPage();
    Mark(QStringLiteral("SimBuf.Process-SectionsPage"));
    LocateAllSymbols();
    Mark(QStringLiteral("SimBuf.Process-LocateAllSymbols"));

    Process_HideSymbol();
    SectionInfo_Update_LineIndexRange();
    SectionInfo_Update_InitMeterAndKeyAndTempo_FromTitleBlock();
    Update_PageTitleBlockInfoArray_WithAttachPos();
    ChangesDuringCompile_Fill();
    Process_System();
    SectionInfo_Update_SystemRange();
    MeasureInfo_UpdateFinalMeter_AllSong();
    Basic_ModifyTupletDVWhenMeterFenMuIs8();
    Process_ModifyAtFullBeat();
    CalcInfo_UpdateDVPosWithinSong_AllSong();
    EventArray_MeterAndKeyAndTempoChange_Update_AllSong();
    UpdateMidiNotes_AllSong();
    ChangesDuringCompile_Drop();
    Process_HighlightedMode();
    Process_HighlightRepeatSymbol();
    Attach_UpdateIndexArrayOfPage();
    Mark(QStringLiteral("SimBuf.Process-Other"));
    // Its own mark: the online check runs in every compile and must stay small.
    RulesCheck(true);
    Mark(QStringLiteral("SimBuf.Process-RulesCheck"));
    WithinSymbolEdit_UpdataSymbolStatus(WithinSymbolEdit_GetEnable());
    MarkExit(QStringLiteral("Exit-SimBuf.Process"));
}

// ===========================================================================
// Section steps
// ===========================================================================

// Needs: nothing. Writes: the fonts of every usage but the core font.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionFonts() { FABCBuffer->UpdateFonts(); }

// Needs: nothing. Writes: the global document options and the note styles
// built from them.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionOptions()
{
    GetDocOptions().SetToDefault();
    FABCBuffer->UpdateOptions();
    if (FEventHandler_RequestHMIDocOptions)
        FEventHandler_RequestHMIDocOptions(*this);
    RebuildPureNoteStyles();
}

// Needs: the document options. Writes: the title block and FirstLineTop_Min.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionTitle() { CreateTitleBlock(); }

// Needs: the document options and note styles. Writes: the basic buffer,
// the arcs of the voice, durations, measures, articulations, songs and
// accompaniment passages.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionVoice()
{
    MarkEnter(QStringLiteral("Enter-SimBuf.ProcesSectionVoice"));
    CreateAndAddBasicSymbols();
    Mark(QStringLiteral("Enter-SimBuf.CreateAndAddBasicSymbols"));
    // Without basic symbols the later steps see empty arrays (and this step
    // writes no exit mark).
    if (Basic_IsEmpty())
        return;
    GetArcInfoArray();
    Basic_UpdateArcPassesDVsAndMeasures();
    SectionInfo_Update_BasicIndexRange();
    SectionInfo_Update_MeasureIndexRange();
    GetAccompMarkerRangeArray();
    MarkExit(QStringLiteral("Exit-SimBuf.ProcesSectionVoice"));
}

// Needs: the basic symbols, measures and songs. Writes: the lyric symbols,
// each verse's FromBasicIndex and attach range, and the section's verse totals.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionLyrics()
{
    Lyric_CreateAll();
    ProcessABCBuffer_SectionLyrics_GetCalcInfo_TotalVerseCount();
    ProcessABCBuffer_SectionLyrics_GetCalcInfo_CompoundVerseArray();
}

// Needs: the verses checked. Writes: the section's TotalVerseCount, the
// largest last verse number + 1 over the verses that pass their check.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionLyrics_GetCalcInfo_TotalVerseCount()
{
    TrecNvx4ABCParseInfo_Section_Lyrics& section = FABCBuffer->Section_Lyrics;
    int32_t total = 0;
    for (const TrecNvx4ABCParseInfo_Lyrics_Verse& verse : section.VerseBuffer) {
        if (!verse.IsValid())
            continue;
        const TrecNvx4LyricVersePrefix_VertInfo& vert = verse.VersePrefix.Value.VertInfo;
        total = std::max(total, vert.GetVerseNumberRange().GetEndIndex() + 1);
    }
    section.CalcInfo.TotalVerseCount = total;
}

// Needs: the lyric symbols. Writes: the section's list of compound verses
// (by their first notes), which the lyric layout reads on every line.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionLyrics_GetCalcInfo_CompoundVerseArray()
{
    FABCBuffer->Section_Lyrics.CalcInfo.CompoundVerseArray = Lyric_GetCompoundVerseArray();
}

// Needs: the basic symbols and measures. Writes: the attachments-section symbols.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionAttachments() { Attachments_CreateAll(); }

// Needs: nothing of the voice. Writes: the page buffer.
void TNvx4SimpleBuffer::ProcessABCBuffer_SectionPage() { PageBuffer_CreateAll(); }

// ===========================================================================
// Symbols from the parse records
// ===========================================================================

// Needs: the note styles and the title block. Writes: the basic buffer;
// each symbol's buffer index, own bounds and text origin, the articulations
// of each note and its MIDI notes in the key it is most likely in (made
// while the note is fresh in the cache). The symbols' paths wait until
// they are drawn.
void TNvx4SimpleBuffer::CreateAndAddBasicSymbols()
{
    const auto& records = FABCBuffer->Section_Voice.Buffer;
    FStore.BasicBuffer.reserve(records.size());
    const float articulationGap = GetDocOptions().ArticulationPosCoefY * GetNormalDigitSize().Height;
    TrecNvx4KeyFollower keys{GetApplicationOptions().Play.bLimitTransposeRange};
    keys.Take(Song_GetInitMeterAndKeyAndTempo(true).Key);
    for (int32_t k = 0; k < static_cast<int32_t>(records.size()); ++k) {
        const TrecNvx4ABCParseInfo_BasicSymbol& record = *records[k];
        if (!ABC_IsBasicSymbolParseInfoType(record.Header.aType))
            break;
        PNvx4Symbol symbol = ABC_CreateSymbol_BasicSymbol(record);
        if (!symbol)
            continue;
        symbol->bWithinAttachBranch = false;
        symbol->UpdateColorAndStyleToDefault();
        symbol->Update(true);
        TNvx4Symbol& added = *symbol;
        const int32_t index = Basic_AddItem(std::move(symbol));
        added.CalcInfo.SymbolBufferIndex.InitializeToBasic(index);
        added.CalcInfo.Bounds_Self = Symbol_GetLayoutBoundsInfo(added);
        added.CalcInfo.SymbolABCTextInfo.InitializeForVoice(k);
        CreateArticulationsFromNoteABCAttachmentsInfo(index, articulationGap);
        Basic_MakeMidiNotesEarly(index, keys);
    }
}

// Needs: the basic symbol ABasicIndex built. Writes, for a note: one attach
// entry per articulation of its text, stacked upwards from the top of its
// digits AGap apart, and its articulation list.
void TNvx4SimpleBuffer::CreateArticulationsFromNoteABCAttachmentsInfo(int32_t ABasicIndex, float AGap)
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(std::as_const(*this).Basic_GetSymbol(ABasicIndex));
    if (!note || note->BasicInfo().ABCAttachmentsInfo.Articulations.empty())
        return;
    TrecNvx4CalcInfo_AttachmentsInfo& attachments = FStore.BasicBuffer[ABasicIndex]->BasicInfo().AttachmentsInfo;
    attachments.AttachIndexArray.Articulations.clear();
    attachments.Bounds.Articulations.SetToDefault();
    Articulations_CreateStackedOnNote(*note, ABasicIndex, AGap,
                                      [this](TrecNvx4AttachBufferItem&& AItem) { Attach_AddItem(std::move(AItem)); });
}

namespace {

// The notes of a verse's syllables: the first syllable goes on the verse's
// note, each next one on the note its predecessor's skip marks name, up to
// the first that is not a note of the first one's song. The walk finds each
// note one syllable early and asks for the parts of it that linking a lyric
// writes (its attach bounds and lists): a long score's notes are no longer
// in the cache when its verses are made.
class TLyricNoteWalk {
public:
    TLyricNoteWalk(const TNvx4SimpleBuffer& ABuffer, const std::vector<TrecNvx4ABCParseInfo_Lyric>& AItems,
                   int32_t AFirstNote)
        : FBuffer(ABuffer), FItems(AItems), FSong(ABuffer.SectionInfo_IndexOf_FromBasicIndex(AFirstNote)),
          FNote(AItems.empty() ? -1 : AFirstNote)
    {
        FindNext();
    }

    // Whether syllable AIndex has a note. Asked with 0, 1, 2, ...
    bool Reaches(int32_t AIndex)
    {
        if (AIndex == FIndex)
            return FNote >= 0;
        FNote = FNext;
        FIndex = AIndex;
        FindNext();
        return FNote >= 0;
    }
    // The note of the syllable Reaches last said yes to.
    int32_t Note() const { return FNote; }

private:
    // The note of the syllable after FIndex's, -1 for none.
    void FindNext()
    {
        FNext = -1;
        if (FNote < 0 || FIndex + 1 >= static_cast<int32_t>(FItems.size()))
            return;
        const TrecNvx4ABCParseInfo_BarlinesAndNotesToSkip& skip = FItems[FIndex].RightLocation;
        const int32_t note = FBuffer.GetBasicIndexFromHorzLocation(skip.ToHorzLocation(), FNote);
        if (note < 0 || FBuffer.SectionInfo_IndexOf_FromBasicIndex(note) != FSong)
            return;
        FNext = note;
        Symbol_Prefetch(FBuffer.Basic_GetSymbol(note), sptLayoutFacts | sptAttachLists);
    }

    const TNvx4SimpleBuffer& FBuffer;
    const std::vector<TrecNvx4ABCParseInfo_Lyric>& FItems;
    const int32_t FSong;
    int32_t FNote;
    int32_t FNext = -1;
    int32_t FIndex = 0;
};

} // namespace

// Needs: the basic symbols, measures and songs. Writes: the lyrics of every verse.
void TNvx4SimpleBuffer::Lyric_CreateAll()
{
    // Fonts, options and the drawing target stay put while the lyrics are
    // made: each recurring syllable is measured once.
    const TNvx4LyricMeasureCacheScope measureCache;
    int32_t from = 0;
    const int32_t count = FABCBuffer->Section_Lyrics.GetBufferItemCount();
    for (int32_t v = 0; v < count; ++v) {
        int32_t last = -1;
        Lyric_CreateLyricsWithinOnePrefixFromParseInfo(v, from, last);
        from = last;
    }
}

// Needs: the basic symbols, measures and songs. Writes: the verse's
// attach range and FromBasicIndex, its lyric symbols: the first on the note
// the verse's location names, each next one on the note its predecessor's
// skip marks name, while that note lies in the same song.
void TNvx4SimpleBuffer::Lyric_CreateLyricsWithinOnePrefixFromParseInfo(int32_t LyricsVerseBufferIndex,
                                                                      int32_t FromIndex, int32_t& LastIndex)
{
    LastIndex = -1;
    auto& verses = FABCBuffer->Section_Lyrics.VerseBuffer;
    if (LyricsVerseBufferIndex < 0 || LyricsVerseBufferIndex >= static_cast<int32_t>(verses.size()))
        return;
    TrecNvx4ABCParseInfo_Lyrics_Verse& verse = verses[LyricsVerseBufferIndex];
    verse.AttachIndexRange.SetToInvalid();
    if (!verse.IsValid())
        return;
    const TrecNvx4HorzLocation& location = verse.VersePrefix.Value.HorzLocation;
    if (location.IsRelLocate_BarlineAndNote() && !Basic_CheckIndex(FromIndex))
        return;
    int32_t note = GetBasicIndexFromHorzLocation(location, FromIndex);
    if (!Basic_IsNote(note) || SectionInfo_IndexOf_FromBasicIndex(note) < 0)
        return;
    verse.FromBasicIndex = note;
    TLyricNoteWalk notes(*this, verse.LyricsArray, note);
    const float vertLocation = verse.VersePrefix.Value.GetRealVertLocation();
    for (int32_t k = 0; notes.Reaches(k); ++k) {
        const int32_t attach = Lyric_Add(notes.Note(), vertLocation, Lyric_GetSymbolRec(verse, k));
        if (TNvx4Symbol* lyric = Attach_GetWritableSymbol(attach)) {
            lyric->CalcInfo.SymbolBufferIndex.InitializeToAttach(attach);
            lyric->CalcInfo.SymbolABCTextInfo.InitializeForLyrics(LyricsVerseBufferIndex, k);
            lyric->CalcInfo.bIsLyricVerseStart = k == 0;
            verse.AttachIndexRange.MyMerge(TQkRange::Create(attach, 1));
            LastIndex = notes.Note();
        }
    }
}

TrecNvx4SymbolLyric TNvx4SimpleBuffer::Lyric_GetSymbolRec(const TrecNvx4ABCParseInfo_Lyrics_Verse& AVerse,
                                                          int32_t AItemIndex)
{
    // The default style; the data and the extra data come from the verse.
    TrecNvx4SymbolLyric record;
    record.Data = AVerse.LyricsArray[AItemIndex].Text.Data;
    record.ExtraData = AVerse.VersePrefix.Value.ExtraInfo;
    // The verse's text names no compress type: the document's is in force.
    record.ExtraData.UpdateCommpressTypeFromDocOptions();
    if (AItemIndex == 0)
        record.VerseNumberText = AVerse.GetVerseNumberText();
    return record;
}

// Needs: the basic symbols and measures. Writes: one attach entry per item
// that resolves to a basic symbol, offset by the item's coefficients, and
// the range of those entries.
void TNvx4SimpleBuffer::Attachments_CreateAll()
{
    const int32_t first = Attach_GetCount();
    const auto& items = FABCBuffer->Section_Attachments.Buffer;
    const int32_t count = static_cast<int32_t>(items.size());
    // The basic symbol item AItem hangs on, -1 for none.
    const auto placeOf = [&](int32_t AItem, TGPPointF& AOffsetCoef) {
        TrecNvx4HorzLocation location;
        return AttachmentsItem_GetPlace(items[AItem], location, AOffsetCoef)
                   ? GetBasicIndexFromHorzLocation(location, 0)
                   : -1;
    };
    // Each item's basic symbol is found one item early and asked for: the
    // items hang far apart in a long score, and linking one writes its lists.
    TGPPointF nextCoef;
    int32_t next = count > 0 ? placeOf(0, nextCoef) : -1;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t basic = next;
        const TGPPointF offsetCoef = nextCoef;
        if (k + 1 < count) {
            next = placeOf(k + 1, nextCoef);
            Symbol_Prefetch(Basic_GetSymbol(next), sptLayoutFacts | sptAttachLists);
        }
        if (basic < 0)
            continue;
        TrecNvx4AttachBufferItem entry;
        entry.Initialize(basic);
        entry.AttachOffset = DigitSizeCoefToPoint(offsetCoef);
        entry.Symbol = AttachmentsItem_CreateSymbol(items[k]);
        if (!entry.Symbol)
            continue;
        try {
            // A branch compiles its voice here, into the branches' pool.
            std::optional<TNvx4ParseRecordPool::TScope> branchVoice;
            if (entry.Symbol->IsAttachBranch())
                branchVoice.emplace(FBranchVoicePool);
            entry.Symbol->Update(true);
        } catch (const std::exception&) {
            // A symbol whose elements cannot be built is shown without them.
        }
        TNvx4Symbol& symbol = *entry.Symbol;
        const int32_t index = Attach_AddItem(std::move(entry));
        symbol.CalcInfo.SymbolBufferIndex.InitializeToAttach(index);
        symbol.CalcInfo.SymbolABCTextInfo.InitializeForAttachments(k);
    }
    FStore.AttachmentsSectionAttachRange = TQkRange::Create2(first, Attach_GetLast());
}

// ===========================================================================
// Hiding
// ===========================================================================

// Needs: the attach entries linked to their basic symbols and the hidden
// ones listed. Writes: the hide level of the articulations and arcs of
// hidden basic symbols; lyrics, voltas and attachments-section items keep
// their own.
void TNvx4SimpleBuffer::Process_HideSymbol()
{
    for (int32_t i : FStore.HiddenBasicIndexes) {
        const TNvx4Symbol& symbol = *FStore.BasicBuffer[i];
        const TrecNvx4CalcInfo_AttachmentsInfo& lists = symbol.BasicInfo().AttachmentsInfo;
        for (const TNvx4AttachIndexList* list : {&lists.AttachIndexArray.Articulations, &lists.AttachIndexArray.Arcs})
            for (int32_t attach : *list)
                if (TNvx4Symbol* attached = Attach_GetWritableSymbol(attach))
                    attached->SetHideLevel(shlAll);
    }
}
