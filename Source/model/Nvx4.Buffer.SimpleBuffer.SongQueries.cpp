// What play asks of one song: its notes and first measure with a note, a
// pickup measure, the part counts of its systems, where the final
// ritardando starts, its first rhythm mark, play marks at all, and the
// tempo it starts with. Each walks the song once.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Symbol.AttachOften.h"
#include "Nvx4.Symbol.AttachText.h"

#include <array>

namespace {

// A measure that lacks more than this is a pickup.
constexpr float PickupEps = 0.1f;

// The plain texts that start the final ritardando.
const std::array<QString, 3>& RitTexts()
{
    // Built at the first call and shared afterwards. IsRitMark compares whole texts with case, so
    // a longer text that merely contains one of these does not match.
    static const std::array<QString, 3> texts{QStringLiteral("渐慢"), QStringLiteral("rit"), QStringLiteral("rit.")};
    return texts;
}

// The attached symbol is a ritardando mark or text.
bool IsRitMark(const TNvx4Symbol* ASymbol)
{
    // A symbol of this class is judged by its type alone and never reaches the text test.
    if (const auto* often = Symbol_As<TNvx4SymbolAttachOften>(ASymbol))
        return often->GetType() == agitoRit;
    QString text;
    const auto* attachText = Symbol_As<TNvx4SymbolAttachText>(ASymbol);
    // IsNormalText fills text, so it has to stand before the search that reads it.
    return attachText && attachText->IsNormalText(text) &&
           std::find(RitTexts().begin(), RitTexts().end(), text) != RitTexts().end();
}

} // namespace

int32_t TNvx4SimpleBuffer::Song_GetNoteCount(int32_t ASongIndex) const
{
    return GetNoteCount(SectionInfo_Get_BasicIndexRange(ASongIndex));
}

int32_t TNvx4SimpleBuffer::Song_GetFirstMeasureHasNote(int32_t ASongIndex) const
{
    const int32_t note = Song_GetFirstNote(ASongIndex);
    return note >= 0 ? GetMeasureIndexFromBasicIndex(note) : -1;
}

bool TNvx4SimpleBuffer::Song_IsFirstMeasureHasNote(int32_t ASongIndex, int32_t AMeasureIndex) const
{
    // In a song of several parts, measures of different parts share one system measure, so the
    // test there is wider than one measure index.
    return SectionInfo_SongIsMultiPart(ASongIndex)
               ? Song_IsFirstMeasureHasNote_ForMultiPartSong(ASongIndex, AMeasureIndex)
               : Song_IsFirstMeasureHasNote_ForSinglePartSong(ASongIndex, AMeasureIndex);
}

bool TNvx4SimpleBuffer::Song_IsFirstMeasureHasNote_ForSinglePartSong(int32_t ASongIndex, int32_t AMeasureIndex) const
{
    const int32_t first = Song_GetFirstMeasureHasNote(ASongIndex);
    // The test for first keeps a song without notes (-1) from matching an AMeasureIndex of -1.
    return first >= 0 && first == AMeasureIndex;
}

bool TNvx4SimpleBuffer::Song_IsFirstMeasureHasNote_ForMultiPartSong(int32_t ASongIndex, int32_t AMeasureIndex) const
{
    const int32_t first = Song_GetFirstMeasureHasNote(ASongIndex);
    if (first < 0)
        return false;
    const int32_t systemMeasure = System_GetSystemMeasureIndexFromMeasureIndex(first);
    // Each measure in the system measure of the first note counts, also in a part that rests
    // there. The test for >= 0 keeps two failed lookups from comparing as equal.
    return systemMeasure >= 0 && systemMeasure == System_GetSystemMeasureIndexFromMeasureIndex(AMeasureIndex);
}

bool TNvx4SimpleBuffer::Song_IsPickupMeasure(int32_t ASongIndex, int32_t AMeasureIndex, float& DV_Rest,
                                             const TrecNvx4Meter& AMeterShouldBe) const
{
    DV_Rest = 0;
    if (!Song_IsFirstMeasureHasNote(ASongIndex, AMeasureIndex))
        return false;
    const float extra = Measure_GetExtraDV(AMeasureIndex, AMeterShouldBe);
    // DV_Rest is what the measure lacks, and it is set even when the answer is false. An extra of
    // -1 gives 1 and a pickup; -0.05 gives 0.05 but lies within PickupEps; 0.5 gives -0.5 and no
    // pickup.
    DV_Rest = -extra;
    return extra < -PickupEps;
}

TQkRange TNvx4SimpleBuffer::Song_GetPartCountRange(int32_t ASongIndex) const
{
    const TQkRange systems = SectionInfo_Get_SystemLineIndexRange(ASongIndex);
    return systems.IsNonEmpty() ? System_GetPartCountRange_FromSystemLineRange(systems) : TQkRange::Invalid();
}

int32_t TNvx4SimpleBuffer::Song_GetNoteOfJianManStart(int32_t ASongIndex) const
{
    const TQkRange systems = SectionInfo_Get_SystemLineIndexRange(ASongIndex);
    if (Song_IsEmpty(ASongIndex) || !systems.IsNonEmpty())
        return -1;
    // The last system whose first part holds notes; only it is searched.
    for (int32_t system = systems.GetEndIndex(); system >= systems.StartIndex; --system) {
        const TQkRange line = Line_GetBasicIndexRange(System_GetLineIndex(system, 0));
        if (GetNoteCount(line) == 0)
            continue;
        // The walk runs backwards, so of several marked notes the last one is returned.
        for (int32_t i = line.GetEndIndex(); i >= line.StartIndex; --i) {
            if (!Basic_IsNote(i))
                continue;
            for (int32_t attach : Basic_GetSymbol(i)->BasicInfo().AttachmentsInfo.AttachIndexArray.Attachments)
                if (IsRitMark(Attach_GetSymbol(attach)))
                    return i;
        }
        // Reached when the searched system has notes but no mark; a mark in an earlier system does
        // not count as the final one.
        return -1;
    }
    return -1;
}

TrecComplexRhythm TNvx4SimpleBuffer::Song_GetInitComplexRhythm(int32_t ASongIndex) const
{
    const int32_t firstNote = Song_GetFirstNote(ASongIndex);
    if (firstNote < 0)
        return {};
    // Only marks at the first note are asked, and the first valid one for pass 0 wins.
    for (const TrecComplexPlayInfoItem& item : Basic_GetComplexPlayArray(firstNote, false, cptRhythm))
        if (item.Value.IsValidAndIsRhythm() && item.Value.CheckPassIndex(0) && !item.Value.Rhythm.IsInvalid())
            return item.Value.Rhythm;
    return {};
}

bool TNvx4SimpleBuffer::Song_IncludeComplexPlaySymbol(int32_t ASongIndex) const
{
    const TQkRange song = SectionInfo_Get_BasicIndexRange(ASongIndex);
    // The range check stands in the loop condition, so an invalid song range gives no step and the
    // answer false.
    for (int32_t i = song.StartIndex; Basic_CheckIndex(song) && i <= song.GetEndIndex(); ++i)
        if (!Basic_GetComplexPlayArray(i, true, ComplexPlayType_None).empty())
            return true;
    return false;
}

bool TNvx4SimpleBuffer::Song_IncludeInitTempo(int32_t ASongIndex, float& InitTempo) const
{
    InitTempo = 0;
    const TQkRange song = SectionInfo_Get_BasicIndexRange(ASongIndex);
    if (!Basic_CheckIndex(song))
        return false;
    // Only the first song has the title block (its tempo 0 when none is written).
    if (ASongIndex == 0 && Layout().bWithTitleBlock)
        InitTempo = GetABCBuffer().Section_Title.Buffer.GetFirstTempo();
    // A title tempo above 0 takes precedence over marks in the music; 0 or less counts as none and
    // is reset below.
    if (InitTempo > 0)
        return true;
    InitTempo = 0;
    const int32_t firstNote = Song_GetFirstNote(ASongIndex);
    // The first note itself is included, and marks after it are no longer the start. A song
    // without notes is searched to its end.
    const int32_t last = firstNote >= 0 ? firstNote : song.GetEndIndex();
    for (int32_t i = song.StartIndex; i <= last; ++i) {
        float tempo = 0;
        TrecComplexTempo mark;
        // At one symbol a plain tempo change goes before a complex play mark.
        if (Basic_WithTempoChange(i, tempo)) {
            InitTempo = tempo;
            return true;
        }
        if (Basic_WithComplexPlayChange_Tempo(i, 0, mark)) {
            // The mark carries a tempo that it starts from; this is the one the song begins with.
            InitTempo = mark.TempoStart;
            return true;
        }
    }
    return false;
}
