#pragma once

// Joined underlines of one voice. A note draws only its own short
// underlines; here neighbouring notes of a beat are joined (their connect
// status), the joined notes are grouped, and each group yields one bar per
// underline level over the notes that have it. Lyric syllables that carry
// underlines and follow one another within a beat are joined the same way.
// The main voice of the score and an attached branch run the same rules
// over their own buffers, each through a small accessor.

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"

#include <vector>

class TNvx4Symbol;
class TNvx4SymbolLyric;

// What the joining reads of a voice: its basic symbols and its lyrics.
class INvx4UnderlineVoice {
public:
    virtual ~INvx4UnderlineVoice() = default;
    // The basic symbol at AIndex, nullptr outside the buffer.
    virtual TNvx4Symbol* UnderlineVoice_Basic(int32_t AIndex) const = 0;
    // The attach indexes of the lyric symbols, in attach order; invalid when none.
    virtual TQkRange UnderlineVoice_LyricRange() const = 0;
    // Runs of attach indexes, in attach order, that hold every lyric hanging
    // on a basic symbol of ABasicRange (and maybe others): a voice of many
    // lines answers only the lyrics near the range. All lyrics by default.
    virtual std::vector<TQkRange> UnderlineVoice_LyricRangesOver(const TQkRange& /*ABasicRange*/) const
    {
        return {UnderlineVoice_LyricRange()};
    }
    // The lyric at an attach index, nullptr when it is none.
    virtual TNvx4SymbolLyric* UnderlineVoice_Lyric(int32_t AAttachIndex) const = 0;
    // The basic index a lyric hangs on, -1 when none.
    virtual int32_t UnderlineVoice_LyricNote(int32_t AAttachIndex) const = 0;
    // The verse buffer a lyric belongs to, -1 when none.
    virtual int32_t UnderlineVoice_LyricVerse(int32_t AAttachIndex) const = 0;
};

// Sets the connect status of the range's notes: joined to the next note (or
// to the note after one accompaniment marker, unless markers break) when
// both have underlines that are not hidden and the note does not end a beat;
// the note's connect type overrules that.
void UnderlineConnect_Update(const INvx4UnderlineVoice& AVoice, const TQkRange& ARange, bool bMarkerBreaks);
// The groups of joined notes of the range (from a note with underlines over
// the notes joined to their next), after UnderlineConnect_Update.
std::vector<TQkRange> UnderlineConnect_GetInfoArray(const INvx4UnderlineVoice& AVoice, const TQkRange& ARange,
                                                    bool bMarkerBreaks);
// The joined underline bars of the groups at the notes' places: per level,
// one bar over each stretch of the group's notes that have that level.
std::vector<TGPRectF> UnderlineConnect_GetRectArray_Notes(const INvx4UnderlineVoice& AVoice,
                                                          const std::vector<TQkRange>& AGroups);
// The joined lyric underlines of the lyrics on the range's notes, at their places.
std::vector<TGPRectF> UnderlineConnect_GetRectArray_Lyrics(const INvx4UnderlineVoice& AVoice, const TQkRange& ARange);
