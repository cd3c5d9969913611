// Lyric verses as text: a private verse made from what the verse dialog
// edits (its syllables, with the steps between them worked out from the
// notes when asked), a verse written back as the lyrics section stores it,
// the lyrics of one verse number on a run of notes as a verse line of its
// own, and the melody shown above a verse being edited.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"

namespace {

// A syllable that only holds a place where the steps are worked out.
bool IsPlaceHolder(const TrecNvx4ABCParseInfo_PureLyric& ASyllable) { return ASyllable.Data.Text == QStringLiteral("/"); }

// Every line break of a verse's text a blank.
QString JoinLines(QString AText)
{
    // The pair goes first so that a Windows line break turns into one blank. With the single
    // characters first, "a\r\nb" would come out with two blanks between a and b.
    AText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    AText.replace(u'\r', u' ');
    AText.replace(u'\n', u' ');
    return AText;
}

} // namespace

// The verse stays invalid when nothing is left of the trimmed text, so callers must be ready for
// an invalid result. Otherwise the whole text belongs to the verse, and bAutoRightLocate decides
// whether the text is taken with the steps written in it or split into syllables whose steps are
// worked out afresh.
TrecNvx4ABCParseInfo_Lyrics_Verse TNvx4SimpleBuffer::Lyric_MakeVerseParseInfo(
    const TrecNvx4LyricVerseInfo& ALyricVerseInfo) const
{
    TrecNvx4ABCParseInfo_Lyrics_Verse verse;
    verse.SetToInvalid();
    const QString text = ABC_TrimLines(ALyricVerseInfo.ABCText_Lyrics);
    if (text.isEmpty())
        return verse;
    const TQkRange whole = TQkRange::Create(0, static_cast<int32_t>(text.size()));
    verse.VersePrefix.SetToDefaultForLyrics(TQkRange::Create(0, 0));
    verse.VersePrefix.Value.Initialize(ALyricVerseInfo.VertInfo, ALyricVerseInfo.HorzLocation, ALyricVerseInfo.ExtraData);
    verse.ABCTextRange = whole;
    // The text is handed over in one piece here, and no step is computed from the notes.
    if (!ALyricVerseInfo.bAutoRightLocate) {
        verse.AppendToLyricsArray(text, whole);
        return verse;
    }
    for (int32_t pos = 0; pos < whole.Length;) {
        TrecNvx4ABCParseInfo_Lyric lyric;
        lyric.SetToInvalid();
        int32_t end = -1;
        // An end before pos would leave the loop standing still, so it stops the parsing just as a
        // failure does. Syllables gathered up to then are kept.
        if (!ABC_Parse_PureLyric(text, TQkRange::Create2(pos, whole.GetEndIndex()), lyric.Text, end) || end < pos)
            break;
        // The end is the last character of the syllable, inclusive. Moving on before the
        // placeholder test keeps a skipped "/" from being read again forever.
        pos = end + 1;
        if (IsPlaceHolder(lyric.Text))
            continue;
        // The outer header takes over the range of the inner one but needs its own type. Both
        // lines must come before the move, which empties the syllable.
        lyric.Header = lyric.Text.Header;
        lyric.Header.aType = pitLyric;
        verse.AddItem(std::move(lyric));
    }
    // Needs the horizontal location set in the prefix above, since the walk over the notes begins
    // there. The steps are counted in notes alone, with no barlines.
    Lyrics_ReformatLyricsVerse(verse, true, false);
    return verse;
}

// Walks the notes in step with the syllables: each syllable is given the next note that can take
// one, and the distance to it becomes its RightLocation. Without bAutoRightLocate the verse is
// left untouched.
void TNvx4SimpleBuffer::Lyrics_ReformatLyricsVerse(TrecNvx4ABCParseInfo_Lyrics_Verse& ALyricsVerse,
                                                   bool bAutoRightLocate, bool bUseBarlineCountToSkip) const
{
    if (!bAutoRightLocate)
        return;
    int32_t note = GetBasicIndexFromHorzLocation(ALyricsVerse.VersePrefix.Value.HorzLocation, 0);
    for (TrecNvx4ABCParseInfo_Lyric& lyric : ALyricsVerse.LyricsArray) {
        int32_t skipped = 0;
        const int32_t next = FindNextLyricPos(note, true, true, true, skipped);
        // The notes have run out. This syllable and those after it keep the RightLocation they
        // came with.
        if (next < 0)
            return;
        int32_t barlines = 0, notes = skipped;
        // A failed call may have changed both counts already, so they are put back to the plain
        // note count before use.
        if (bUseBarlineCountToSkip && !Lyrics_GetRightLocation(note, next, barlines, notes)) {
            barlines = 0;
            notes = skipped;
        }
        lyric.RightLocation.BarlinesCount = barlines;
        lyric.RightLocation.NotesCount = notes;
        // The next distance is counted from this note, which is why the syllables must be handled
        // in order.
        note = next;
    }
}

// Only the automatic mode parses the text and writes it anew. Otherwise it comes back as typed,
// apart from line breaks when bNoReturn is set.
QString TNvx4SimpleBuffer::Lyric_GetABCTextOfVerse(const TrecNvx4LyricVerseInfo& ALyricVerseInfo, bool bNoReturn) const
{
    if (ALyricVerseInfo.bAutoRightLocate)
        return Lyric_GetABCTextOfVerse_AutoRightLocation(ALyricVerseInfo.ABCText_Lyrics, ALyricVerseInfo.HorzLocation,
                                                         bNoReturn);
    return bNoReturn ? JoinLines(ALyricVerseInfo.ABCText_Lyrics) : ALyricVerseInfo.ABCText_Lyrics;
}

QString TNvx4SimpleBuffer::Lyric_GetABCTextOfVerse_AutoRightLocation(const QString& OldABCTextOfVerse,
                                                                     const TrecNvx4HorzLocation& AHorzLocation,
                                                                     bool bNoReturn) const
{
    // The scratch info carries just the location and the text; the rest stays at its defaults, as
    // only the lyrics are written out and not the prefix.
    TrecNvx4LyricVerseInfo info;
    info.SetToDefault();
    info.bAutoRightLocate = true;
    info.HorzLocation = AHorzLocation;
    info.ABCText_Lyrics = OldABCTextOfVerse;
    // Required by the writer as an output and dropped afterwards.
    std::vector<TQkRange> ranges;
    const QString text = Lyric_MakeVerseParseInfo(info).ToABCText_Lyrics(ranges);
    return bNoReturn ? JoinLines(text) : text;
}

QString TNvx4SimpleBuffer::Lyric_GetLyricText_FromVerseIndex(int32_t AVerseIndex) const
{
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(AVerseIndex);
    if (!verse)
        return {};
    QString text;
    for (const TrecNvx4ABCParseInfo_Lyric& lyric : verse->LyricsArray)
        text += lyric.Text.Data.ExtractLyric(true);
    return text;
}

QString TNvx4SimpleBuffer::Lyric_GetLyricText_FromLyric(int32_t ALyric) const
{
    return Lyric_GetLyricText_FromVerseIndex(Lyric_GetVerseBufferIndexFromAttachIndex(ALyric));
}

// Verse numbers count from 0 here but from 1 in the text. For verse number 0 with bOcupy set and
// two notes before its first syllable, the prefix reads "W1@1,3(True,Lyric,1.00):". Without a
// prefix those two notes become two pad characters instead. A range without such a lyric gives an
// empty text, even with bWithPrefix.
QString TNvx4SimpleBuffer::Lyric_GetABCText_FromBasicIndexRange(const TQkRange& ABasicIndexRange, int32_t AVerseNumber,
                                                                bool bWithPrefix, bool bOcupy,
                                                                QChar PadCharBeforeFirstLyric) const
{
    if (!Basic_CheckIndex(ABasicIndexRange) || AVerseNumber < 0)
        return {};
    // The first lyric of that verse number on a symbol of the range.
    const auto lyricOf = [this, AVerseNumber](int32_t ABasicIndex) {
        for (int32_t lyric : Basic_GetSymbol(ABasicIndex)->BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics) {
            const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromAttachIndex(lyric);
            if (verse && verse->VersePrefix.Value.VertInfo.VerseNumber == AVerseNumber)
                return lyric;
        }
        return -1;
    };
    QString text;
    int32_t previous = -1;
    for (int32_t b = ABasicIndexRange.StartIndex; b <= ABasicIndexRange.GetEndIndex(); ++b) {
        const int32_t lyric = Basic_GetSymbol(b)->WithLyric() ? lyricOf(b) : -1;
        if (lyric < 0)
            continue;
        const TrecNvx4SymbolPureLyricData data = Lyric_GetPureLyricData(lyric);
        // A negative previous means no syllable has been written yet. It is set only after one is,
        // so symbols without a matching lyric do not end this state.
        if (previous < 0) {
            const int32_t notesBefore = CountNotes(ABasicIndexRange.StartIndex, b - 1);
            if (bWithPrefix)
                text = Format("W%d@1,%d(%s,Lyric,1.00):", AVerseNumber + 1, notesBefore + 1, bOcupy ? "True" : "False");
            else
                text = QString(notesBefore, PadCharBeforeFirstLyric);
        } else {
            // One slash for each note passed over since the previous syllable, so two skipped
            // notes give "//". A negative count writes none. The blank for an English syllable
            // comes after the slashes.
            text += QString(std::max(0, Lyrics_GetSkipNoteCount(previous, b)), u'/');
            if (data.IsEnglishLyric())
                text += u' ';
        }
        text += data.ToABCText(true);
        previous = b;
    }
    return text;
}

// A missing or invalid verse gives the default prefix, so callers cannot tell the two cases apart
// from the result.
TrecNvx4LyricVersePrefix TNvx4SimpleBuffer::LyricVerse_GetVersePrefix(int32_t ALyricVerseBufferIndex) const
{
    const TrecNvx4ABCParseInfo_Lyrics_Verse* verse = Lyric_GetVerseBufferPtrFromVerseBufferIndex(ALyricVerseBufferIndex);
    if (verse && verse->IsValid())
        return verse->VersePrefix.Value;
    TrecNvx4LyricVersePrefix prefix;
    prefix.SetToDefault();
    return prefix;
}

QString TNvx4SimpleBuffer::LyricVersePreview_GetABCText_FromBasicIndex(int32_t from, bool bTwoLines) const
{
    const int32_t line = GetLineIndexFromBasicIndex(from);
    if (line < 0)
        return {};
    int32_t last = Line_GetLastBasicIndex(line);
    const int32_t next = Line_FindNextNonEmptyLine(line, false);
    // A second line is added only when neither line belongs to a system of several parts;
    // otherwise the preview ends with the first.
    if (bTwoLines && next >= 0 && !System_IsMultiParts_FromLineIndex(line) && !System_IsMultiParts_FromLineIndex(next))
        last = Line_GetLastBasicIndex(next);
    return GetABCTextFromBasicIndexRange(TQkRange::Create2(from, last), true, true);
}

QString TNvx4SimpleBuffer::LyricVersePreview_GetABCText_FromHorzLocation(const TrecNvx4HorzLocation& from, bool bTwoLines,
                                                                         int32_t& NoteOffset_FullBeat,
                                                                         TrecNvx4Meter& InitMeter_FullBeat,
                                                                         int32_t& InitBeatPos_8thCount_FullBeat) const
{
    // Set before anything can fail, so an early return leaves a zero offset, 4/4 and beat position
    // 0.
    NoteOffset_FullBeat = 0;
    InitMeter_FullBeat = TrecNvx4Meter::Create(4, 4);
    InitBeatPos_8thCount_FullBeat = 0;
    const int32_t note = GetBasicIndexFromHorzLocation(from, 0);
    if (note < 0)
        return {};
    const int32_t start =
        FindFullBeatNote_ForAttachBranchPreview(note, NoteOffset_FullBeat, InitMeter_FullBeat, InitBeatPos_8thCount_FullBeat);
    // The search may have written to the outputs before it failed, so the defaults are restored.
    if (start < 0) {
        NoteOffset_FullBeat = 0;
        InitMeter_FullBeat = TrecNvx4Meter::Create(4, 4);
        InitBeatPos_8thCount_FullBeat = 0;
        return {};
    }
    return LyricVersePreview_GetABCText_FromBasicIndex(start, bTwoLines);
}
