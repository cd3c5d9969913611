#include "Nvx4.Symbol.Prefetch.h"

#include "SymbolDrawingTest.h"
#include "Nvx4.Symbol.Note.h"

#include <gtest/gtest.h>

#include <utility>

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
    const std::size_t facts = at(&info);
    const std::size_t lists = at(&info.AttachmentsInfo.AttachIndexArray);
    const std::size_t play = at(&info.MidiNotes);
    const std::size_t playEnd = at(&info.Key) + sizeof(info.Key);
    const std::size_t record = sizeof(TNvx4Symbol);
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
        {"position", &note.GetPos(), sizeof(TGPPointF), 0, facts},
        {"style index", &note.GetNoteStyleIndex(), sizeof(TrecNvx4NoteStyleIndex), 0, facts},
        {"DV", &info.DV, sizeof(info.DV), facts, lists},
        {"own bounds", &info.Bounds_Self, sizeof(info.Bounds_Self), facts, lists},
        {"total bounds", &info.Bounds_Total, sizeof(info.Bounds_Total), facts, lists},
        {"attach bounds", &info.AttachmentsInfo.Bounds, sizeof(info.AttachmentsInfo.Bounds), facts, lists},
        {"lyric extras", &info.ExtraBoundsForLyric_Left, 2 * sizeof(float), facts, lists},
        {"attach lists", &info.AttachmentsInfo.AttachIndexArray, sizeof(info.AttachmentsInfo.AttachIndexArray),
         lists, play},
        {"MIDI notes", &info.MidiNotes, sizeof(info.MidiNotes), play, playEnd},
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
}

// Freeing a symbol asks for its members owning memory from the attach lists
// on: one moved before them is read cold by every destructor of a freed
// model.
TEST_F(SymbolPrefetchTest, TheMembersOwningMemoryLieFromTheAttachListsOn)
{
    const auto at = [this](const void* AMember) { return At(AMember); };
    const TrecNvx4SymbolCalcInfo& info = note.CalcInfo;
    const TrecNvx4CalcInfo_AttachIndexArrays& lists = info.AttachmentsInfo.AttachIndexArray;
    const TrecNvx4ABCAttachmentsInfoWithinSectionVoice& abc = note.ABCAttachmentsInfo;
    const std::pair<const char*, const void*> owners[] = {
        {"lyrics", &lists.Lyrics},
        {"articulations", &lists.Articulations},
        {"arcs", &lists.Arcs},
        {"voltas", &lists.FangZis},
        {"attachments", &lists.Attachments},
        {"MIDI notes", &info.MidiNotes},
        {"arc starts written", &abc.ArcInfo.ArcStartings},
        {"volta text", &abc.FangZiInfo.FangeZiText},
        {"articulations written", &abc.Articulations},
    };
    for (const auto& [name, member] : owners) {
        SCOPED_TRACE(name);
        EXPECT_GE(at(member), at(&lists));
        EXPECT_LT(at(member), sizeof(TNvx4Symbol));
    }
}

} // namespace
