/*
 * Decides which neighbouring notes share underline bars and builds the bar rectangles of notes and
 * lyrics. UnderlineConnect_Update has to run first: it sets on each note whether it joins the next
 * one, and UnderlineConnect_GetInfoArray reads these flags to cut the range into groups, so both
 * need the same range and bMarkerBreaks. The groups go on to UnderlineConnect_GetRectArray_Notes.
 * Lyrics do not use the flags: they are gathered into runs of one verse, whose segments are joined
 * level by level before they become rectangles.
 */
#include "Nvx4.Symbol.UnderlineConnect.h"

#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>

namespace {

constexpr float ValueEps = 0.01f;

TNvx4SymbolNote* NoteAt(const INvx4UnderlineVoice& AVoice, int32_t AIndex)
{
    return Symbol_As<TNvx4SymbolNote>(AVoice.UnderlineVoice_Basic(AIndex));
}

bool HidesUnderlines(const TNvx4SymbolNote& ANote) { return SymbolHideLevel_HidesNote(ANote.GetHideLevel()); }

// The note a note with underlines may join: the next symbol, or past one
// accompaniment marker when markers do not break; nullptr otherwise.
const TNvx4SymbolNote* PartnerOf(const INvx4UnderlineVoice& AVoice, int32_t AIndex, const TQkRange& ARange,
                                 bool bMarkerBreaks)
{
    const TNvx4Symbol* next = AVoice.UnderlineVoice_Basic(AIndex + 1);
    if (!next)
        return nullptr;
    if (next->IsNote())
        return Symbol_As<TNvx4SymbolNote>(next);
    // The caller has checked AIndex + 1 against the range, but stepping over a marker reaches one
    // further. In a range that ends at 5, a note at 4 with a marker at 5 has no partner. A second
    // marker at AIndex + 2 gives none either, as it is not a note.
    if (next->IsAccompMarker() && !bMarkerBreaks && ARange.Include(AIndex + 2))
        return NoteAt(AVoice, AIndex + 2);
    return nullptr;
}

// Each level's segments of a run of lyrics joined where their characters
// follow each other, counted across the run and placed at the lyrics.
TNvx4LyricUnderlineConnectRangeInfoArray JoinedSegments(const INvx4UnderlineVoice& AVoice,
                                                        const std::vector<int32_t>& ARun)
{
    TNvx4LyricUnderlineConnectRangeInfoArray joined;
    std::vector<int32_t> lastOfLevel;
    int32_t charOffset = 0;
    for (int32_t a : ARun) {
        const TNvx4SymbolLyric& lyric = *AVoice.UnderlineVoice_Lyric(a);
        // Each segment is taken as a copy, because its indexes and edges are shifted below from
        // the lyric's own terms to those of the run.
        for (TrecNvx4LyricUnderlineConnectRangeInfoItem segment :
             TNvx4SymbolLyric::Underline_GeConnectRangeInfoArray(&lyric.SymbolRec)) {
            // After a first lyric of 2 characters the offset is 2. A segment starting at character
            // 0 of the second lyric then starts at 2, and it joins one that ended at character 1,
            // since 1 + 1 = 2.
            segment.CharIndexRange.StartIndex += charOffset;
            segment.X_Left += lyric.GetPos().X;
            segment.X_Right += lyric.GetPos().X;
            // A negative depth counts as level 0. The table grows as deeper levels turn up, and -1
            // marks a level without a segment so far.
            const size_t level = static_cast<size_t>(std::max(segment.Deepth, 0));
            if (lastOfLevel.size() <= level)
                lastOfLevel.resize(level + 1, -1);
            // An index and not a pointer, since adding to joined may move its items in memory.
            const int32_t previous = lastOfLevel[level];
            if (previous >= 0 &&
                joined[previous].CharIndexRange.GetEndIndex() + 1 == segment.CharIndexRange.StartIndex) {
                joined[previous].CharIndexRange.SetEndIndex(segment.CharIndexRange.GetEndIndex());
                // The left edge stays that of the first segment, so the joined bar also spans the
                // space between the two lyrics.
                joined[previous].X_Right = segment.X_Right;
                continue;
            }
            lastOfLevel[level] = static_cast<int32_t>(joined.size());
            joined.push_back(segment);
        }
        // Characters without underlines are counted too; they leave a hole in the numbering, and
        // that keeps the segments on either side of them apart.
        charOffset += lyric.SymbolRec.GetLyricTextCharCount();
    }
    return joined;
}

// The rectangles of a run, with the measures of its last lyric.
void AddLyricRunRects(const INvx4UnderlineVoice& AVoice, const std::vector<int32_t>& ARun,
                      std::vector<TGPRectF>& ARects)
{
    if (ARun.empty())
        return;
    const TNvx4SymbolLyric& last = *AVoice.UnderlineVoice_Lyric(ARun.back());
    float top = 0;
    float height = 0;
    float gap = 0;
    // The top comes back relative to the lyric, so the lyric's Y is added below. The X positions
    // were already added in JoinedSegments.
    TNvx4SymbolLyric::Underline_GetCommonParams(&last.SymbolRec, top, height, gap);
    for (const TGPRectF& rect : TNvx4SymbolLyric::Underline_GetRectArray2(JoinedSegments(AVoice, ARun),
                                                                          top + last.GetPos().Y, height, gap))
        ARects.push_back(rect);
}

} // namespace

void UnderlineConnect_Update(const INvx4UnderlineVoice& AVoice, const TQkRange& ARange, bool bMarkerBreaks)
{
    if (!ARange.IsValid())
        return;
    for (int32_t i = ARange.StartIndex; i <= ARange.GetEndIndex(); ++i) {
        TNvx4SymbolNote* note = NoteAt(AVoice, i);
        if (!note)
            continue;
        const TNvx4UnderlineConnectType type = note->GetUnderlineConnectType();
        if (type != ulctAuto) {
            // A fixed type settles the flag at once, without a look at the underlines, the
            // neighbour or the beat.
            note->SetUnderlineConnectStatus(type == ulctAlwaysConnect);
            continue;
        }
        // Cleared before the tests, because each way out below has to leave the note unjoined
        // whatever an earlier update had set.
        note->SetUnderlineConnectStatus(false);
        if (!note->WithUnderline())
            continue;
        // The range's last note with underlines has no partner in it.
        if (!ARange.Include(i + 1))
            return;
        const TNvx4SymbolNote* partner = PartnerOf(AVoice, i, ARange, bMarkerBreaks);
        // Both notes must have underlines and show them, and the first must not end a full beat:
        // at the end of a beat the bar stops even if the next note has underlines.
        if (partner && partner->WithUnderline() && !HidesUnderlines(*note) && !HidesUnderlines(*partner) &&
            !note->CalcInfo.DV.bAtFullBeat_After)
            note->SetUnderlineConnectStatus(true);
    }
}

std::vector<TQkRange> UnderlineConnect_GetInfoArray(const INvx4UnderlineVoice& AVoice, const TQkRange& ARange,
                                                    bool bMarkerBreaks)
{
    std::vector<TQkRange> groups;
    if (!ARange.IsValid() || ARange.Length <= 0)
        return groups;
    const int32_t end = ARange.GetEndIndex();
    // Index of the first note of the group being built, or -1 while there is none.
    int32_t open = -1;
    const auto close = [&](int32_t ALast) {
        groups.push_back(TQkRange::Create2(open, ALast));
        open = -1;
    };
    int32_t a = ARange.StartIndex;
    while (a <= end) {
        const TNvx4Symbol* s = AVoice.UnderlineVoice_Basic(a);
        const TNvx4SymbolNote* note = Symbol_As<TNvx4SymbolNote>(s);
        // A note with underlines after an accompaniment marker that does not
        // break them continues the group over the marker.
        const TNvx4SymbolNote* afterMarker = s && s->IsAccompMarker() && a + 1 <= end ? NoteAt(AVoice, a + 1) : nullptr;
        if (afterMarker && !afterMarker->WithUnderline())
            afterMarker = nullptr;
        // The plain step of one symbol. Notes at 0, 1 and 2 with the flags true, true and false
        // open a group at 0 and close it at 2. A lone note with underlines opens and closes at its
        // own index, a group of one.
        if (!afterMarker || bMarkerBreaks) {
            if (open < 0 && note && note->WithUnderline() && !HidesUnderlines(*note))
                open = a;
            // A note that is not joined onwards still belongs to the group, so the group ends on
            // it; another symbol does not, so the group ends one before it.
            if (open >= 0 && (!note || !note->GetUnderlineConnectStatus() || a >= end))
                close(note ? a : a - 1);
            ++a;
            continue;
        }
        // A group still open here came over the marker from the note before it. Otherwise a new
        // one starts at the note, leaving the marker out.
        if (open < 0 && !HidesUnderlines(*afterMarker))
            open = a + 1;
        // With a joined note at 3, the marker at 4 and an unjoined note at 5, the group is 3 to 5,
        // marker included.
        if (open >= 0 && !afterMarker->GetUnderlineConnectStatus())
            close(a + 1);
        // The marker and its note were handled together, so both are passed.
        a += 2;
    }
    // A group joined up to the range's last symbol ends there.
    if (open >= 0)
        close(end);
    return groups;
}

std::vector<TGPRectF> UnderlineConnect_GetRectArray_Notes(const INvx4UnderlineVoice& AVoice,
                                                          const std::vector<TQkRange>& AGroups)
{
    std::vector<TGPRectF> bars;
    for (const TQkRange& group : AGroups) {
        std::vector<const TNvx4SymbolNote*> notes;
        // A group joined over a marker contains the marker's index as well; only the notes go into
        // the run.
        for (int32_t i = group.StartIndex; i <= group.GetEndIndex(); ++i)
            if (const TNvx4SymbolNote* note = NoteAt(AVoice, i))
                notes.push_back(note);
        SymbolNote_AddUnderlineBarsOfRun(notes, bars);
    }
    return bars;
}

std::vector<TGPRectF> UnderlineConnect_GetRectArray_Lyrics(const INvx4UnderlineVoice& AVoice, const TQkRange& ARange)
{
    std::vector<TGPRectF> rects;
    const TQkRange lyrics = AVoice.UnderlineVoice_LyricRange();
    if (!lyrics.IsValid() || lyrics.Length <= 0 || !ARange.IsValid())
        return rects;
    std::vector<int32_t> run;
    int32_t runVerse = -1;
    const auto closeRun = [&]() {
        // An empty run adds nothing, so this may be called at every possible break without first
        // asking whether a run is open.
        AddLyricRunRects(AVoice, run, rects);
        run.clear();
    };
    // One lyric: joined to the run, or the run closed before or after it.
    const auto addLyric = [&](int32_t a) {
        TNvx4SymbolLyric* lyric = AVoice.UnderlineVoice_Lyric(a);
        const int32_t noteIndex = AVoice.UnderlineVoice_LyricNote(a);
        const TNvx4Symbol* note = AVoice.UnderlineVoice_Basic(noteIndex);
        if (!lyric || !note || !ARange.Include(noteIndex)) {
            closeRun();
            return;
        }
        // Comes before the underline state is read below, and before the position is read when the
        // run is closed.
        lyric->Update(false);
        const TrecNvx4SymbolLyric* rec = &lyric->SymbolRec;
        if (!rec->IsWithUnderline()) {
            closeRun();
            return;
        }
        // A lyric of another verse, or one whose first character has no
        // underline, starts a run of its own.
        const int32_t verse = AVoice.UnderlineVoice_LyricVerse(a);
        // Closed before the lyric is added, so that it becomes the first of the new run; the test
        // further down closes after adding, so there it is the last of its run.
        if (verse != runVerse || !TNvx4SymbolLyric::Underline_FirstCharIsWithUnderline(rec))
            closeRun();
        run.push_back(a);
        runVerse = verse;
        const int32_t nextNoteIndex = a < lyrics.GetEndIndex() ? AVoice.UnderlineVoice_LyricNote(a + 1) : -1;
        const TNvx4Symbol* nextNote = AVoice.UnderlineVoice_Basic(nextNoteIndex);
        // The run also ends when the text fills less time than its note: for a note of 1, a total
        // of 0.5 ends it, while 0.995 lies within the tolerance of 0.01 and does not. Without a
        // next note, the tests on it are left out.
        const bool bEndsHere = !TNvx4SymbolLyric::Underline_LastCharIsWithUnderline(rec) ||
                               note->CalcInfo.DV.bAtFullBeat_After ||
                               (nextNote && (!ARange.Include(nextNoteIndex) ||
                                             nextNote->CalcInfo.DV.bAtFullBeat_Before)) ||
                               TNvx4SymbolLyric::Underline_GetTotalDuration(rec) < note->GetDV() - ValueEps;
        if (bEndsHere)
            closeRun();
    };
    for (const TQkRange& part : AVoice.UnderlineVoice_LyricRangesOver(ARange)) {
        if (part.IsInvalidOrEmpty())
            continue;
        // The lyrics between the runs hang outside the range: a run ends there.
        closeRun();
        for (int32_t a = part.StartIndex; a <= part.GetEndIndex(); ++a)
            addLyric(a);
    }
    // The last run may still be open, as no later lyric was there to close it.
    closeRun();
    return rects;
}

