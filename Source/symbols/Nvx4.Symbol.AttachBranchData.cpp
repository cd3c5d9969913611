/*
 * Turns a voice text and a lyric text into two buffers of symbols, the basic symbols in reading
 * order and the symbols attached to them, which refer to each other by index. BuildFromABCText
 * runs the passes in a fixed order: basic symbols come from the parsed records, arcs are paired
 * and numbered, note values and measures follow, and then articulations, styles and lyrics are
 * added before the layout. Passes leave their results in the CalcInfo and BasicInfo of the
 * symbols, where later passes read them. A snapshot taken just before the layout lets
 * LayOutAgainForAutoAlignInfo repeat the positioning without parsing again.
 */
#include "Nvx4.Symbol.AttachBranchData.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.Symbol.BasicSymbols.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Meter.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// Sums of float note values such as thirds are not exact, so beat tests need a tolerance.
constexpr float DVEps = 0.01f;

// The symbol of a voice record of a kind a branch holds; nullptr for any
// other kind, which ends the branch's symbols. A return never stands in a
// branch.
PNvx4Symbol CreateBranchBasicSymbol(const TrecNvx4ABCParseInfo_BasicSymbol& AInfo)
{
    return AInfo.Header.aType == pitReturn ? nullptr : ABC_CreateSymbol_BasicSymbol(AInfo);
}

// ASum lies on a whole group of the meter (within 0.01 quarters).
bool IsAtFullBeat(float ASum, const TrecNvx4Meter& AMeter)
{
    // A group of zero or less would make the division below meaningless, so nothing counts as a
    // beat then.
    const float group = AMeter.GetDurationForDVGroup();
    if (group <= 0)
        return false;
    // Compares the sum with the nearest multiple of the group. With a group of 1.5, a sum of 2.995
    // rounds to 2 groups, or 3.0, and passes; 2.0 rounds to 1 group, or 1.5, and fails. A sum of 0
    // passes.
    return std::fabs(ASum - std::nearbyint(ASum / group) * group) <= DVEps;
}

// A lyric text whose escaped line breaks («\n», «\x000d») are real ones, so
// that it cuts into verse lines; every other escape stays for the syllable
// reader, which keeps escaped blanks and underscores as text.
QString DecodeLineBreakEscapes(const QString& AText)
{
    QString result;
    result.reserve(AText.size());
    // Ranges here have inclusive ends; an empty text gives -1 and the loop does not run.
    const int32_t last = static_cast<int32_t>(AText.size()) - 1;
    int32_t pos = 0;
    while (pos <= last) {
        QChar ch;
        int32_t end = -1;
        if (AText[pos] == u'\\' && ABC_ParseEscapeAt(AText, TQkRange::Create2(pos, last), ch, end)) {
            // Either kind of break becomes one '\r', so an escaped carriage return followed by an
            // escaped line feed gives two. Other escapes are copied with their backslash, since
            // decoding them here would lose the difference between escaped and plain characters.
            if (ch == u'\r' || ch == u'\n')
                result += u'\r';
            else
                result += AText.mid(pos, end - pos + 1);
            // Jumps past the whole escape, so that none of its inner characters is taken for the
            // start of another one.
            pos = end + 1;
            continue;
        }
        result += AText[pos];
        ++pos;
    }
    return result;
}

// Marks every index from AFrom on as taken, in near-constant time per
// index: Next(i) is the first index at or after i not taken yet.
class TFreeIndexes {
public:
    // The extra slot at ACount is never taken by the loop in Basic_UpdateDV. It lets Next answer
    // "none left" with ACount and gives Take of the last index somewhere to point.
    explicit TFreeIndexes(int32_t ACount) : FNext(static_cast<size_t>(ACount) + 1)
    {
        std::iota(FNext.begin(), FNext.end(), 0);
    }
    int32_t Next(int32_t AIndex)
    {
        // Follows the links to an index that points to itself. After 2, 3 and 4 are taken, Next(2)
        // walks to 5, and then 2, 3 and 4 all link straight to 5.
        int32_t root = AIndex;
        while (FNext[root] != root)
            root = FNext[root];
        while (FNext[AIndex] != root) // shorten the path for the next call
            AIndex = std::exchange(FNext[AIndex], root);
        return root;
    }
    // Called with an index that Next has just returned, so it replaces a self-link by a link to
    // the neighbour, which may itself be taken already.
    void Take(int32_t AIndex) { FNext[AIndex] = AIndex + 1; }

private:
    // A free index holds itself; a taken one holds a later index on the way to the next free one.
    std::vector<int32_t> FNext;
};

} // namespace

TrecNvx4AttachBranchData::TrecNvx4AttachBranchData() { InitMeter.SetToDefault(); }
TrecNvx4AttachBranchData::TrecNvx4AttachBranchData(TrecNvx4AttachBranchData&&) noexcept = default;
TrecNvx4AttachBranchData& TrecNvx4AttachBranchData::operator=(TrecNvx4AttachBranchData&&) noexcept = default;
TrecNvx4AttachBranchData::~TrecNvx4AttachBranchData() = default;

// ===========================================================================
// Building
// ===========================================================================

void TrecNvx4AttachBranchData::ClearAll()
{
    // The settings a build reads, such as InitMeter and bForceUseSubStyle, are kept, as are the
    // two texts, which BuildFromABCText overwrites.
    ABCBuf_Voice.clear();
    ABCBuf_Lyrics.clear();
    ArcRangeArray.clear();
    ArcInfoArray.clear();
    MeasureInfoArray.clear();
    AccompMarkerRangeArray.clear();
    LineInfo.SetToDefault();
    Buf_Attach.clear();
    Buf_Basic.clear();
    FTupletArcOfNote.clear();
    FBeforeLayout = TBeforeLayout();
}

void TrecNvx4AttachBranchData::BuildFromABCText(const QString& AABCText_Voice, const QString& AABCText_Lyrics)
{
    ClearAll();
    ABCText_Voice = AABCText_Voice.left(AttachBranch_MaxTextLength);
    // Decoding comes before the trimming and the length limit, so the limit counts an escaped
    // break as one character.
    const QString lyrics = DecodeLineBreakEscapes(AABCText_Lyrics);
    ABCText_Lyrics =
        ABC_GetTextOfRange(lyrics, ABC_TrimRange(lyrics, TQkRange::Create(0, static_cast<int32_t>(lyrics.size()))))
            .left(AttachBranch_MaxTextLength);
    ParseVoice();
    // With no basic symbol there is nothing to attach to or lay out: the voice records stay, while
    // the arc, measure, lyric and attach buffers remain empty from ClearAll.
    if (!CreateBasicSymbols())
        return;
    GetArcRangeArray();
    GetArcInfoArray();
    UpdateArcPassTypes();
    // Needs the arcs, because notes under a tuplet take their value from it. The measures then sum
    // these values, and the tuplet correction after that needs the meters found with the measures.
    Basic_UpdateDV();
    UpdateMeasures();
    Basic_ModifyTupletDVWhenMeterFenMuIs8();
    CreateArticulations();
    UpdateAccompStyles();
    ParseLyrics();
    for (int32_t v = 0; v < static_cast<int32_t>(ABCBuf_Lyrics.size()); ++v)
        CreateLyricSymbols(v);
    // Must stand after the last lyric is created and before the first layout; otherwise the
    // snapshot would miss lyrics or hold positions that are already laid out.
    KeepBeforeLayout();
    LocateAllSymbols();
    HideAttachmentsOfHiddenSymbols();
}

bool TrecNvx4AttachBranchData::LayOutAgainForAutoAlignInfo(const TrecNvx4AttachBranchAutoAlignInfo& AInfo)
{
    // Refuses before touching anything, so on false the present layout stays as it was. The info
    // must cover at least as many entries as there are basic symbols.
    if (IsEmpty_Basic() || !bAutoAlign || AInfo.GetUsableCount() < Basic_GetCount())
        return false;
    AutoAlignInfo = AInfo;
    // The restore has to come first, or the new arcs would be added beside the old ones. Arcs are
    // created afresh by the layout, which is why hiding is applied again afterwards.
    RestoreBeforeLayout();
    LocateAllSymbols();
    HideAttachmentsOfHiddenSymbols();
    return true;
}

void TrecNvx4AttachBranchData::KeepBeforeLayout()
{
    // Stores each lyric's vertical offset with its attach index and the lyric bounds with their
    // basic index, so the values can be written back without searching. The attach count marks
    // where the symbols made before the layout end.
    FBeforeLayout = TBeforeLayout();
    FBeforeLayout.AttachCount = Attach_GetCount();
    for (int32_t a = 0; a < Attach_GetCount(); ++a)
        if (Buf_Attach[a]->IsLyric())
            FBeforeLayout.LyricOffsetY.emplace_back(a, Buf_Attach[a]->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx.Y);
    for (int32_t i = 0; i < Basic_GetCount(); ++i)
        if (Buf_Basic[i]->WithLyric())
            FBeforeLayout.LyricBounds.emplace_back(i, Buf_Basic[i]->BasicInfo().AttachmentsInfo.Bounds.Lyrics);
}

// Brings the attach buffer, the arc records and the lyric positions back to the state saved by
// KeepBeforeLayout. It relies on the buffers having only grown at the end since then, so that the
// saved indexes still fit.
void TrecNvx4AttachBranchData::RestoreBeforeLayout()
{
    // The drawn arcs are made by the layout, after every other attach symbol.
    Buf_Attach.resize(static_cast<size_t>(FBeforeLayout.AttachCount));
    // The removed arcs are still named in these lists, whose indexes would now lie past the end of
    // Buf_Attach. The bounds must be cleared as well, because Attach_AddItem unites new arcs with
    // what is there.
    for (const PNvx4Symbol& symbol : Buf_Basic) {
        TrecNvx4CalcInfo_AttachmentsInfo& attachments = symbol->BasicInfo().AttachmentsInfo;
        attachments.AttachIndexArray.Arcs.clear();
        attachments.Bounds.Arcs.SetToDefault();
    }
    // The arc records themselves survive, since they come from the text; what is reset is their
    // link to a drawn symbol.
    for (TrecNvx4ArcInfoItem& arc : ArcInfoArray) {
        arc.bWrap = false;
        arc.AttachIndex_Full = -1;
    }
    for (const auto& [a, y] : FBeforeLayout.LyricOffsetY)
        Buf_Attach[a]->CalcInfo.InfoWhenAsAttachSymbol.AttachPosxxx.Y = y;
    for (const auto& [i, bounds] : FBeforeLayout.LyricBounds)
        Buf_Basic[i]->BasicInfo().AttachmentsInfo.Bounds.Lyrics = bounds;
}

void TrecNvx4AttachBranchData::Basic_UpdateSymbols(bool bForce)
{
    for (const PNvx4Symbol& symbol : Buf_Basic)
        symbol->Update(bForce);
}

void TrecNvx4AttachBranchData::ParseVoice()
{
    // Blanks separate tokens, but one token may hold several symbols written together, so each
    // token is read symbol by symbol until it is used up.
    TRangeArray tokens;
    ABC_SplitRangeByBlanks(ABCText_Voice, TQkRange::Create(0, static_cast<int32_t>(ABCText_Voice.size())), true,
                           tokens);
    for (const TQkRange& token : tokens) {
        const int32_t last = token.GetEndIndex();
        int32_t pos = token.StartIndex;
        while (pos <= last) {
            int32_t end = -1;
            PNvx4ABCParseInfo_BasicSymbol info = ABC_ParseBasicSymbol(ABCText_Voice, TQkRange::Create2(pos, last), end);
            // A failed parse drops the rest of this token and goes on with the next one. The test
            // of end also prevents an endless loop when a parse consumes nothing.
            if (!info || end < pos)
                break;
            ABCBuf_Voice.push_back(std::move(info));
            pos = end + 1;
        }
    }
}

bool TrecNvx4AttachBranchData::CreateBasicSymbols()
{
    Buf_Basic.reserve(ABCBuf_Voice.size());
    for (const PNvx4ABCParseInfo_BasicSymbol& info : ABCBuf_Voice) {
        PNvx4Symbol symbol = CreateBranchBasicSymbol(*info);
        // The first unsupported record ends the branch, so ABCBuf_Voice may be longer than
        // Buf_Basic. Up to that point both share the same index, which is also the one given to
        // InitializeForVoice.
        if (!symbol)
            break;
        const int32_t index = Basic_GetCount();
        symbol->bWithinAttachBranch = true;
        symbol->bWithinAttachBranchAndForceSubStyle = bForceUseSubStyle;
        symbol->UpdateColorAndStyleToDefault();
        // The forced style is set after the defaults and before Update, and the bounds are
        // measured last, from the symbol in its final state.
        if (bForceUseSubStyle)
            symbol->SetSubStyle(SubStyleToForceUse);
        symbol->Update(true);
        symbol->CalcInfo.Bounds_Self = Symbol_GetLayoutBoundsInfo(*symbol);
        symbol->CalcInfo.SymbolBufferIndex.Initialize(sbtBasic, index);
        symbol->CalcInfo.SymbolABCTextInfo.InitializeForVoice(index);
        Buf_Basic.push_back(std::move(symbol));
    }
    return !Buf_Basic.empty();
}

// ---------------------------------------------------------------------------
// Arcs

void TrecNvx4AttachBranchData::GetArcRangeArray()
{
    // Each arc end closes the nearest start before it that is still open;
    // an end with no open start before it makes no arc.
    ArcRangeArray.clear();
    // Used as a stack, with an index appearing once for each arc that starts there. What is left
    // at the end was never closed and makes no arc.
    std::vector<int32_t> openStarts;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        const TrecNvx4ABCArcsInfo& arcs = Buf_Basic[i]->BasicInfo().ABCAttachmentsInfo.ArcInfo;
        // Ends are handled before the starts of the same symbol, so no arc starts and ends on one
        // symbol. If symbol 0 opens two arcs, 2 closes one and opens one, and 4 closes two, the
        // ranges are 0-2, 2-4 and 0-4.
        for (int32_t k = 0; k < arcs.ArcEndings && !openStarts.empty(); ++k) {
            ArcRangeArray.push_back(TQkRange::Create2(openStarts.back(), i));
            openStarts.pop_back();
        }
        openStarts.insert(openStarts.end(), arcs.ArcStartings.size(), i);
    }
}

void TrecNvx4AttachBranchData::GetArcInfoArray()
{
    const int32_t count = static_cast<int32_t>(ArcRangeArray.size());
    std::vector<TrecNvx4ArcInfoItem> items(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        items[k].SetToDefault();
        items[k].BasicIndexRange = ArcRangeArray[k];
    }
    auto startOf = [&](int32_t k) { return items[k].BasicIndexRange.StartIndex; };
    auto endOf = [&](int32_t k) { return items[k].BasicIndexRange.GetEndIndex(); };

    // Arcs sharing a start are numbered from the shortest; arcs sharing an
    // end from the one starting last.
    std::vector<int32_t> order(static_cast<size_t>(count));
    // Only this list of indexes is sorted; the items stay in place, so both depth passes write to
    // the same records.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return startOf(a) != startOf(b) ? startOf(a) < startOf(b) : endOf(a) < endOf(b);
    });
    // Arcs 0-2 and 0-4 get the start depths 0 and 1. A new start begins again at 0.
    for (size_t j = 0; j < order.size(); ++j)
        items[order[j]].Depth_Start =
            j > 0 && startOf(order[j - 1]) == startOf(order[j]) ? items[order[j - 1]].Depth_Start + 1 : 0;
    // This second order is also the order of ArcInfoArray, and Basic_UpdateDV depends on it: of
    // two nested arcs, the inner one comes first.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return endOf(a) != endOf(b) ? endOf(a) < endOf(b) : startOf(a) > startOf(b);
    });
    // Arcs 2-4 and 0-4 get the end depths 0 and 1.
    for (size_t j = 0; j < order.size(); ++j)
        items[order[j]].Depth_End =
            j > 0 && endOf(order[j - 1]) == endOf(order[j]) ? items[order[j - 1]].Depth_End + 1 : 0;

    // Notes before each index, to tell in constant time whether a note lies
    // between the two ends of an arc.
    std::vector<int32_t> notesBefore(Buf_Basic.size() + 1, 0);
    for (size_t i = 0; i < Buf_Basic.size(); ++i)
        notesBefore[i + 1] = notesBefore[i] + (Buf_Basic[i]->IsNote() ? 1 : 0);

    ArcInfoArray.clear();
    ArcInfoArray.reserve(items.size());
    for (int32_t k : order) {
        TrecNvx4ArcInfoItem& item = items[k];
        const int32_t s = startOf(k);
        const int32_t e = endOf(k);
        // A symbol can start several arcs, and the start depth picks which of its parsed entries
        // belongs to this one. The depths must therefore be final here.
        Buf_Basic[s]->BasicInfo().ABCAttachmentsInfo.ArcInfo.GetArcABCInfoFromDepth(item.Depth_Start, item.ABCInfo);
        // A tie joins two equal pitches with no note between them. notesBefore[s + 1] includes the
        // start note and notesBefore[e] excludes the end note. With notes at 0 and 2 and a barline
        // at 1, both counts are 1 and the arc is a tie; with a note at 1 as well they are 2 and 1,
        // and it is not.
        item.bTie = !item.WithTuplet() && PitchesIsEqual(s, e) && notesBefore[e] == notesBefore[s + 1];
        ArcInfoArray.push_back(item);
    }
}

void TrecNvx4AttachBranchData::UpdateArcPassTypes()
{
    // Symbols strictly inside arcs are found by a running count of the arcs
    // open there, so the pass stays linear.
    std::vector<int32_t> opened(Buf_Basic.size() + 1, 0);
    for (const PNvx4Symbol& symbol : Buf_Basic)
        symbol->CalcInfo.Arc.SetToDefault();
    for (const TrecNvx4ArcInfoItem& arc : ArcInfoArray) {
        const int32_t s = arc.BasicIndexRange.StartIndex;
        const int32_t e = arc.BasicIndexRange.GetEndIndex();
        Buf_Basic[s]->CalcInfo.Arc.Include(aptStart);
        Buf_Basic[e]->CalcInfo.Arc.Include(aptEnd);
        // An arc 1-4 adds at 2 and subtracts at 4, so 2 and 3 count as passed while the ends do
        // not. For neighbours such as 1-2, both changes fall on index 2 and cancel.
        ++opened[s + 1];
        --opened[e];
    }
    int32_t inside = 0;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        inside += opened[i];
        if (inside > 0)
            Buf_Basic[i]->CalcInfo.Arc.Include(aptPass);
    }
}

// ---------------------------------------------------------------------------
// Note values and measures

void TrecNvx4AttachBranchData::Basic_UpdateDV()
{
    // A note under several tuplet arcs takes the first of them in end order.
    FTupletArcOfNote.assign(Buf_Basic.size(), -1);
    TFreeIndexes free(Basic_GetCount());
    for (int32_t a = 0; a < static_cast<int32_t>(ArcInfoArray.size()); ++a) {
        const TrecNvx4ArcInfoItem& arc = ArcInfoArray[a];
        if (!arc.WithTuplet())
            continue;
        const int32_t e = arc.BasicIndexRange.GetEndIndex();
        // Visits just the indexes no earlier tuplet has claimed. With tuplets 1-3 and 0-5, the
        // first takes 1 to 3, and the second then takes 0, 4 and 5.
        for (int32_t i = free.Next(arc.BasicIndexRange.StartIndex); i <= e; i = free.Next(i + 1)) {
            FTupletArcOfNote[i] = a;
            free.Take(i);
        }
    }
    // The real meters are not known until UpdateMeasures has run, so tuplets are valued as in 4/4
    // first and corrected by Basic_ModifyTupletDVWhenMeterFenMuIs8.
    const TrecNvx4Meter simpleMeter = TrecNvx4Meter::Create(4, 4);
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        TNvx4Symbol& symbol = *Buf_Basic[i];
        symbol.CalcInfo.DV.DV = 0;
        const auto* note = Symbol_As<TNvx4SymbolNote>(&symbol);
        if (!note)
            continue;
        const int32_t a = FTupletArcOfNote[i];
        // Under a tuplet, the tuplet number and the note's underline count decide the value, and
        // GetDuration is not used. Symbols other than notes keep 0 and do not move the beat.
        symbol.CalcInfo.DV.DV =
            a >= 0 ? Tuplet_GetNoteDV(ArcInfoArray[a].ABCInfo.TupletNumber, note->GetUnderlineCount(), simpleMeter)
                   : Duration_GetDV(note->GetDuration());
    }
}

void TrecNvx4AttachBranchData::UpdateMeasures()
{
    MeasureInfoArray.clear();
    TrecNvx4Meter meter = InitMeter.IsValid() ? InitMeter : TrecNvx4Meter::Create(4, 4);
    // The starting position is given in eighths and summed in quarters, so 3 becomes 1.5. It
    // affects the first measure alone, as later ones start from 0.
    float running = static_cast<float>(InitBeatPos_8thCount) * 0.5f;
    int32_t measureStart = 0;
    // Whether the open measure holds anything but leading barlines.
    bool bWithContent = false;
    // Reads the meter and the sum as they stand at closing time, so a meter change inside a
    // measure applies to the record of the whole measure.
    auto closeMeasure = [&](int32_t ALast) {
        TrecNvx4MeasureInfoItem& measure = MeasureInfoArray.emplace_back();
        measure.SetToDefault();
        measure.BasicIndexRange = TQkRange::Create2(measureStart, ALast);
        measure.Meterrr = meter;
        measure.Meter_System = meter;
        measure.Meter_Final = meter;
        measure.DVSum = running;
    };
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        TNvx4Symbol& symbol = *Buf_Basic[i];
        // Taken over before the beat tests, so the meter symbol itself already counts in its new
        // meter. An invalid meter is ignored and the previous one goes on.
        if (const auto* meterSymbol = Symbol_As<TNvx4SymbolMeter>(&symbol);
            meterSymbol && meterSymbol->GetMeter().IsValid())
            meter = meterSymbol->GetMeter();
        TrecNvx4CalcInfo_DV& dv = symbol.CalcInfo.DV;
        dv.DVSumWithinMeasure_Before = running;
        dv.bAtFullBeat_Before = IsAtFullBeat(running, meter);
        running += dv.DV;
        dv.DVSumWithinMeasure_After = running;
        dv.bAtFullBeat_After = IsAtFullBeat(running, meter);
        symbol.BasicInfo().MeterAndKeyAndTempo.Meter = meter;
        // A barline closes the measure and belongs to it, unless nothing but barlines came before
        // it there. Note, barline, barline, note, barline gives the measures 0-1 and 2-4, with no
        // empty measure between them.
        if (!symbol.IsBarline()) {
            bWithContent = true;
        } else if (bWithContent) {
            closeMeasure(i);
            measureStart = i + 1;
            running = 0;
            bWithContent = false;
        }
    }
    // Content after the last barline still makes a measure, but barlines left over at the end
    // belong to none.
    if (bWithContent)
        closeMeasure(Basic_GetLast());
}

void TrecNvx4AttachBranchData::Basic_ModifyTupletDVWhenMeterFenMuIs8()
{
    bool bChanged = false;
    for (int32_t i = 0; i < static_cast<int32_t>(FTupletArcOfNote.size()); ++i) {
        const int32_t a = FTupletArcOfNote[i];
        const auto* note = Symbol_As<TNvx4SymbolNote>(Buf_Basic[i].get());
        // A tuplet arc with a Duration of its own is left alone, so its notes keep the value from
        // Basic_UpdateDV.
        if (a < 0 || !note || ArcInfoArray[a].ABCInfo.Duration != 0)
            continue;
        const int32_t start = ArcInfoArray[a].BasicIndexRange.StartIndex;
        // The meter is looked up at the start of the arc, not at the note, so a tuplet that
        // crosses a barline is valued by one meter throughout. If the start lies in no measure,
        // the meter stored on the symbol serves instead.
        const int32_t measure = GetMeasureIndexFromBasicIndex(start);
        const TrecNvx4Meter meter =
            measure >= 0 ? MeasureInfoArray[measure].Meterrr : Buf_Basic[start]->BasicInfo().MeterAndKeyAndTempo.Meter;
        if (!meter.FenMuIs8AndFenZiIs3Times())
            continue;
        Buf_Basic[i]->CalcInfo.DV.DV =
            Tuplet_GetNoteDV(ArcInfoArray[a].ABCInfo.TupletNumber, note->GetUnderlineCount(), meter);
        bChanged = true;
    }
    // The sums and beat flags were built from the old values. Measure limits and meters do not
    // depend on note values, so those read in the loop above stay right.
    if (bChanged)
        UpdateMeasures();
}

// ---------------------------------------------------------------------------
// Attach symbols: articulations, accompaniment styles, lyrics, hiding

int32_t TrecNvx4AttachBranchData::Attach_AddItem(TrecNvx4AttachBufferItem&& AItem)
{
    // Nothing has been changed yet at this point, so on -1 the buffers are as before and the item
    // still owns its symbol.
    if (!Basic_CheckIndex(AItem.SourceIndex) || !AItem.Symbol)
        return -1;
    // The symbol's own record and its source's list both store this index, so nothing else may be
    // added to Buf_Attach before the push at the end.
    const int32_t index = Attach_GetCount();
    TNvx4Symbol& symbol = *AItem.Symbol;
    TrecNvx4CalcInfo_WhenAsAttachSymbol& link = symbol.CalcInfo.InfoWhenAsAttachSymbol;
    link.SourceIndex = AItem.SourceIndex;
    link.SourceIndex2 = AItem.SourceIndex2;
    link.AttachPosxxx = AItem.AttachOffset;
    symbol.CalcInfo.SymbolBufferIndex.Initialize(sbtAttach, index);
    symbol.CalcInfo.Bounds_Self = Symbol_GetLayoutBoundsInfo(symbol);
    // Bounds_Self stays relative to the attached symbol; the shifted copy is what goes into the
    // bounds of its source.
    TrecNvx4CalcInfo_BoundsInfo bounds = symbol.CalcInfo.Bounds_Self;
    bounds.MyOffset(AItem.AttachOffset);

    TrecNvx4CalcInfo_AttachmentsInfo& attachments = Buf_Basic[AItem.SourceIndex]->BasicInfo().AttachmentsInfo;
    TNvx4AttachIndexList* list = nullptr;
    TrecNvx4CalcInfo_BoundsInfo* kindBounds = nullptr;
    bool bNoHorz = false;
    if (symbol.IsArc()) {
        list = &attachments.AttachIndexArray.Arcs;
        kindBounds = &attachments.Bounds.Arcs;
    } else if (const auto* lyric = Symbol_As<TNvx4SymbolLyric>(&symbol)) {
        list = &attachments.AttachIndexArray.Lyrics;
        kindBounds = &attachments.Bounds.Lyrics;
        // A lyric that does not occupy room is united without its horizontal extent, so it does
        // not widen the lyric bounds of the note.
        bNoHorz = !lyric->GetIsOcupy();
    } else if (symbol.IsArticulation()) {
        list = &attachments.AttachIndexArray.Articulations;
        kindBounds = &attachments.Bounds.Articulations;
    }
    // A symbol of another kind is still stored and linked to its source, but no list or bounds of
    // the source mention it.
    if (list) {
        list->push_back(index);
        kindBounds->MyUnion(bounds, bNoHorz, false);
    }
    Buf_Attach.push_back(std::move(AItem.Symbol));
    return index;
}

void TrecNvx4AttachBranchData::CreateArticulations()
{
    const float gap = DigitHeightCoefToValue(GetDocOptions().ArticulationPosCoefY);
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        const auto* note = Symbol_As<TNvx4SymbolNote>(Buf_Basic[i].get());
        if (!note || note->BasicInfo().ABCAttachmentsInfo.Articulations.empty())
            continue;
        // Each articulation passes through Attach_AddItem, which gives it its index and enters it
        // in the note's list.
        Articulations_CreateStackedOnNote(
            *note, i, gap, [this](TrecNvx4AttachBufferItem&& AItem) { Attach_AddItem(std::move(AItem)); });
    }
}

void TrecNvx4AttachBranchData::UpdateAccompStyles()
{
    // Every start marker waiting for an end is closed by the next end marker.
    AccompMarkerRangeArray.clear();
    std::vector<int32_t> openStarts;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        const auto* marker = Symbol_As<TNvx4SymbolAccompMarker>(Buf_Basic[i].get());
        if (!marker)
            continue;
        // Unlike arcs, one end closes all waiting starts: starts at 1 and 2 with an end at 4 give
        // 1-4 and 2-4. An end with no waiting start adds nothing.
        if (marker->IsStart()) {
            openStarts.push_back(i);
        } else {
            for (int32_t start : openStarts)
                AccompMarkerRangeArray.push_back(TQkRange::Create2(start, i));
            openStarts.clear();
        }
    }
    const TNvx4NoteSubStyle accompStyle = GetDocOptions().Param_Accomp.NoteSubStyle;
    std::vector<int32_t> opened(Buf_Basic.size() + 1, 0);
    for (const TQkRange& range : AccompMarkerRangeArray) {
        // Here the markers count as inside, so a range 1-4 adds at 1 and subtracts at 5. The extra
        // slot is for a range that ends on the last symbol.
        ++opened[range.StartIndex];
        --opened[range.GetEndIndex() + 1];
    }
    int32_t inside = 0;
    for (int32_t i = 0; i < Basic_GetCount(); ++i) {
        inside += opened[i];
        TNvx4Symbol& symbol = *Buf_Basic[i];
        TNvx4NoteSubStyle style = symbol.GetSubStyle();
        // A forced style wins over the accompaniment style, and outside all ranges the symbol
        // keeps its own.
        if (bForceUseSubStyle)
            style = SubStyleToForceUse;
        else if (inside > 0)
            style = accompStyle;
        // Only a real change needs the update and the new bounds, since the style may alter the
        // size.
        if (style == symbol.GetSubStyle())
            continue;
        symbol.SetSubStyle(style);
        symbol.Update(false);
        symbol.CalcInfo.Bounds_Self = Symbol_GetLayoutBoundsInfo(symbol);
    }
}

void TrecNvx4AttachBranchData::ParseLyrics()
{
    ABCBuf_Lyrics.clear();
    if (ABCText_Lyrics.isEmpty())
        return;
    const QStringList lines = Text_ToStringArray(ABCText_Lyrics, true);
    for (int32_t lineIndex = 0; lineIndex < static_cast<int32_t>(lines.size()); ++lineIndex) {
        const QString& line = lines[lineIndex];
        // Each line gets an entry, an empty one included, so the verse index equals the line
        // index. The entry of an empty line stays invalid and CreateLyricSymbols passes over it.
        TrecNvx4ABCParseInfo_Lyrics_Verse& verse = ABCBuf_Lyrics.emplace_back();
        verse.SetToInvalid();
        if (line.isEmpty())
            continue;
        const int32_t last = static_cast<int32_t>(line.size()) - 1;
        int32_t prefixEnd = -1;
        if (!ABC_Parse_LyricVersePrefix(line, TQkRange::Create2(0, last), verse.VersePrefix, prefixEnd)) {
            // A line without a prefix is the verse of its line number over the
            // whole branch, in the branch's lyric font.
            verse.VersePrefix.SetToDefaultForLyrics(TQkRange::Create(0, 0));
            // Counts from 0, and empty lines use up a number as well.
            verse.VersePrefix.Value.VertInfo.VerseNumber = lineIndex;
            verse.VersePrefix.Value.ExtraInfo.FontUsage = FontUsageForLyric;
            // Set again because the failed parse may have changed it; the lyrics then start at the
            // first character.
            prefixEnd = -1;
        }
        verse.ABCTextRange = TQkRange::Create2(0, last);
        // A line holding a prefix and nothing else makes a verse without lyrics.
        if (prefixEnd < last)
            verse.AppendToLyricsArray(line, ABC_TrimRange(line, TQkRange::Create2(prefixEnd + 1, last)));
    }
}

void TrecNvx4AttachBranchData::CreateLyricSymbols(int32_t AVerseIndex)
{
    TrecNvx4ABCParseInfo_Lyrics_Verse& verse = ABCBuf_Lyrics[AVerseIndex];
    if (!verse.IsValid() || verse.IsEmpty())
        return;
    const TrecNvx4LyricVersePrefix& prefix = verse.VersePrefix.Value;
    // The prefix says where the verse begins. If that place is not a note, the whole verse makes
    // no symbols, though its parsed entry stays.
    int32_t note = GetBasicIndexFromHorzLocation(prefix.HorzLocation, 0);
    if (!Basic_IsNote(note))
        return;
    verse.FromBasicIndex = note;
    const TrecNvx4DocOptions& options = GetDocOptions();
    // One step is the line height plus the gap between lyric lines, times the verse's vertical
    // location: location 0 gives no offset, and location 2 gives two steps.
    const float offsetY =
        DigitHeightCoefToValue((options.GetLyricTextLineSpacingCoef() + options.Param_VertSpacing.GapCoef_Lyric_Lyric) *
                               prefix.GetRealVertLocation());
    for (int32_t j = 0; j < static_cast<int32_t>(verse.LyricsArray.size()); ++j) {
        const TrecNvx4ABCParseInfo_Lyric& lyric = verse.LyricsArray[j];
        // The first entry without valid text ends the verse, and so do a failed attachment and a
        // missing next note.
        if (!lyric.Text.Data.IsValid())
            break;
        TrecNvx4SymbolLyric rec;
        rec.SetToDefault();
        rec.Data = lyric.Text.Data;
        rec.ExtraData.FontUsage = prefix.ExtraInfo.FontUsage;
        rec.ExtraData.Scale = prefix.ExtraInfo.Scale;
        rec.ExtraData.CompressType = prefix.ExtraInfo.CompressType;
        rec.ExtraData.Color = prefix.ExtraInfo.Color;
        rec.ExtraData.bAutoColor = prefix.ExtraInfo.bAutoColor;
        // The verse number is carried by the first lyric alone, so it appears once in the verse.
        if (j == 0)
            rec.VerseNumberText = verse.GetVerseNumberText();
        TrecNvx4AttachBufferItem item;
        item.InitializeForLyric(note, offsetY, &rec);
        const int32_t attachIndex = Attach_AddItem(std::move(item));
        if (attachIndex < 0)
            break;
        TrecNvx4SymbolCalcInfo& info = Buf_Attach[attachIndex]->CalcInfo;
        info.SymbolABCTextInfo.InitializeForLyrics(AVerseIndex, j);
        info.bIsLyricVerseStart = j == 0;
        // A single range is enough, because nothing else is added to Buf_Attach while this loop
        // runs and the lyrics of a verse lie side by side.
        if (verse.AttachIndexRange.IsValid())
            verse.AttachIndexRange.SetEndIndex(attachIndex);
        else
            verse.AttachIndexRange = TQkRange::Create(attachIndex, 1);
        // Each lyric says how to get from its own note to the next one, so the search starts from
        // the present note. A negative result means there is no such place, and the remaining
        // lyrics are dropped.
        note = GetBasicIndexFromHorzLocation(lyric.RightLocation.ToHorzLocation(), note);
        if (note < 0)
            break;
    }
}

void TrecNvx4AttachBranchData::HideAttachmentsOfHiddenSymbols()
{
    // Has to follow the layout, since the drawn arcs do not exist earlier.
    for (const PNvx4Symbol& symbol : Buf_Basic) {
        const TNvx4SymbolHideLevel level = symbol->GetHideLevel();
        // A symbol hidden as a whole takes its attachments along; the level shlNote does so for
        // notes alone.
        if (level != shlAll && !(symbol->IsNote() && level == shlNote))
            continue;
        const TrecNvx4CalcInfo_AttachmentsInfo& attachments = symbol->BasicInfo().AttachmentsInfo;
        // Lyrics are not in this list, so this pass leaves those under a hidden note as they are.
        // An arc is listed with its source symbol, so a hidden symbol at its other end does not
        // hide it here.
        for (const TNvx4AttachIndexList* list :
             {&attachments.AttachIndexArray.Articulations, &attachments.AttachIndexArray.Arcs})
            for (int32_t a : *list)
                Buf_Attach[a]->SetHideLevel(shlAll);
    }
}
