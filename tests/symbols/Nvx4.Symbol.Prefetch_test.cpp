#include "Nvx4.Symbol.Prefetch.h"

#include "SymbolDrawingTest.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Note.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace {

// A note and the offset of each of its members from the symbol's start.
class SymbolPrefetchTest : public TSymbolDrawingTest {
protected:
    std::size_t At(const void* AMember) const { return Symbol_OffsetOf(&note, AMember); }

    const TrecNvx4SymbolNote rec;
    const TNvx4SymbolNote note{&rec};
};

// A walk asks for the parts of a symbol that hold what it reads. A member
// moved out of its part is only fetched late again, which nothing else
// shows: each field the layout passes read lies in the part named for it.
TEST_F(SymbolPrefetchTest, ThePartsHoldWhatTheLayoutPassesRead)
{
    const auto at = [this](const void* AMember) { return At(AMember); };
    const TrecNvx4SymbolCalcInfo& info = note.CalcInfo;
    const TrecNvx4BasicSymbolInfo& basic = note.BasicInfo();
    const std::size_t head = at(note.GetElementListAddress());
    const std::size_t facts = at(&info.DV);
    const std::size_t lists = at(&basic.AttachmentsInfo.AttachIndexArray);
    const std::size_t play = at(&basic.MidiNotes);
    const std::size_t playEnd = at(&basic.Key) + sizeof(basic.Key);
    const std::size_t record = sizeof(TNvx4BasicSymbol);
    const std::size_t recordEnd = record + SymbolRecordHeadBytes;
    const TrecNvx4SymbolNote& r = note.SymbolRec;
    struct TRow {
        const char* Name;
        const void* Member;
        std::size_t Size;
        std::size_t From;
        std::size_t To;
    };
    const TRow rows[] = {
        {"position", &note.GetPos(), sizeof(TGPPointF), 0, head},
        {"style index", &note.GetNoteStyleIndex(), sizeof(TrecNvx4NoteStyleIndex), 0, head},
        {"DV", &info.DV, sizeof(info.DV), facts, lists},
        {"own bounds", &info.Bounds_Self, sizeof(info.Bounds_Self), facts, lists},
        {"total bounds", &info.Bounds_Total, sizeof(info.Bounds_Total), facts, lists},
        {"attach bounds", &basic.AttachmentsInfo.Bounds, sizeof(basic.AttachmentsInfo.Bounds), facts, lists},
        {"lyric extras", &info.ExtraBoundsForLyric_Left, 2 * sizeof(float), facts, lists},
        {"attach lists", &basic.AttachmentsInfo.AttachIndexArray, sizeof(basic.AttachmentsInfo.AttachIndexArray),
         lists, play},
        {"MIDI notes", &basic.MidiNotes, sizeof(basic.MidiNotes), play, playEnd},
        {"control options", &r.ControlOptions, sizeof(r.ControlOptions), record, recordEnd},
        {"main note", &r.MainNote, sizeof(r.MainNote), record, recordEnd},
        {"grace notes", &r.GraceNote.Pitches, sizeof(r.GraceNote.Pitches), record, recordEnd},
        // The chord's pitch array begins with its capacity and count.
        {"chord size", &r.ChordNote.Pitches, 2 * sizeof(qsizetype), record, recordEnd},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_GE(at(row.Member), row.From);
        EXPECT_LE(at(row.Member) + row.Size, row.To);
    }
    // The layout facts and the attach bounds lie together: a walk reading
    // both asks for one range.
    EXPECT_LE(at(&basic.AttachmentsInfo.Bounds) - (at(&info.Bounds_Total) + sizeof(info.Bounds_Total)), 8u);
}

// Freeing a symbol asks for its element list and, of a basic symbol, the
// members owning memory from the written marks on: one moved before them is
// read cold by every destructor of a freed model. The attach lists and MIDI
// notes own memory only when long, and are left to be read when needed.
TEST_F(SymbolPrefetchTest, TheMembersOwningMemoryLieFromTheWrittenMarksOn)
{
    const auto at = [this](const void* AMember) { return At(AMember); };
    const TrecNvx4BasicSymbolInfo& basic = note.BasicInfo();
    const TrecNvx4ABCAttachmentsInfoWithinSectionVoice& abc = basic.ABCAttachmentsInfo;
    const std::pair<const char*, const void*> owners[] = {
        {"arc starts written", &abc.ArcInfo.ArcStartings},
        {"volta text", &abc.FangZiInfo.FangeZiText},
        {"articulations written", &abc.Articulations},
    };
    for (const auto& [name, member] : owners) {
        SCOPED_TRACE(name);
        EXPECT_GE(at(member), at(&abc));
        EXPECT_LT(at(member), sizeof(TNvx4BasicSymbol));
    }
    EXPECT_LT(at(note.GetElementListAddress()), sizeof(TNvx4Symbol));
}

// Only the basic kinds carry attach lists, MIDI notes and written marks:
// an attached symbol, such as the lyric under every note, goes without and
// reads as carrying no attach symbols.
TEST_F(SymbolPrefetchTest, OnlyBasicSymbolsCarryTheBasicFacts)
{
    const TrecNvx4SymbolLyric lyricRec;
    const TNvx4SymbolLyric lyric{&lyricRec};
    EXPECT_EQ(lyric.GetBasicInfoPtr(), nullptr);
    EXPECT_EQ(lyric.GetAttachBoundsPtr(), nullptr);
    EXPECT_FALSE(lyric.WithLyric());
    EXPECT_TRUE(lyric.GetLyricBounds().IsEmptyArea());
    EXPECT_LT(sizeof(TNvx4SymbolLyric), sizeof(TNvx4BasicSymbol));
    EXPECT_EQ(note.GetBasicInfoPtr(), &note.BasicInfo());
    EXPECT_EQ(note.GetAttachBoundsPtr(), &note.BasicInfo().AttachmentsInfo.Bounds);
}

// The walkers visit what they are given once each, in order, whatever lies
// ahead: a part of a run ending before the array does, null symbols, and
// walks shorter than the distance asked ahead.
TEST(SymbolWalkTest, WalkersVisitEachStepOnceInOrder)
{
    std::vector<const TNvx4Symbol*> symbols(PrefetchDistance + 5, nullptr);
    const TrecNvx4SymbolNote rec;
    const TNvx4SymbolNote note{&rec};
    symbols[PrefetchDistance + 3] = &note;
    const struct {
        std::size_t From;
        std::size_t To;
    } runs[] = {{0, symbols.size()}, {2, 4}, {3, 3}, {symbols.size() - 1, symbols.size()}};
    for (const auto& run : runs) {
        std::vector<std::size_t> visited;
        Symbols_Walk(symbols, run.From, run.To, sptHead | sptRecordHead, [&](std::size_t i) { visited.push_back(i); });
        std::vector<std::size_t> expected;
        for (std::size_t i = run.From; i < run.To; ++i)
            expected.push_back(i);
        EXPECT_EQ(visited, expected) << run.From << ".." << run.To;
    }
    for (const std::size_t count : {std::size_t{0}, std::size_t{2}, symbols.size()}) {
        std::vector<int> items(count);
        std::iota(items.begin(), items.end(), 0);
        std::vector<int> visited;
        Symbols_WalkItems(
            items, [&](int AItem) { return symbols[static_cast<std::size_t>(AItem)]; }, sptHead,
            [&](int& AItem) { visited.push_back(AItem); });
        EXPECT_EQ(visited, items);
    }
}

} // namespace
