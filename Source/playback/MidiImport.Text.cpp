// The MIDI import's score text, and the import of a file.

#include "MidiImport.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

// Turns the analysed notes of a MIDI file into ABC score text and runs the import that leads
// there. GetABCTextFromMidiFile reads the file into a TMidiBuffer, and GetABCTextFromMidiBuffer
// passes that through a TSimpleMidiEventBuffer, whose note buffer then writes itself. The writers
// nest: buffer, measure, group and note each return a string that the level above appends.
// GetMidiFileInfoForImport does its own read and reports only counts, names, tempo, meter and
// keys. A failed read ends as false or as empty text, not as an exception derived from
// std::exception.
constexpr char16_t CR = u'\r';

// A note of a file name or title inside score text: the characters the
// text reader would take for its own syntax (quotes, braces, backslashes,
// control characters) as code escapes, and blanks as "\s" when asked.
QString EscapeForScoreText(const QString& AText, bool bBlankAsEscape)
{
    QString out;
    out.reserve(AText.size());
    for (QChar c : AText) {
        const char16_t u = c.unicode();
        if (u == u' ')
            out += bBlankAsEscape ? QStringLiteral("\\s") : QStringLiteral(" ");
        else if (u < 0x20 || u == u'"' || u == u'\\' || u == u'{' || u == u'}')
            out += ABC_EscapeChar(c, false, true);
        else
            out += c;
    }
    return out;
}

} // namespace

QString MidiImport_EscapeText(const QString& AText, bool bBlankAsEscape)
{
    return EscapeForScoreText(AText, bBlankAsEscape);
}

// ===========================================================================
// Writer
// ===========================================================================

bool TrecSimpleNote::IsRest() const
{
    // With no pitches at all this is true as well, so a note without pitches is written as a rest.
    return std::ranges::all_of(Pitches, [](const TrecNvx4Pitch& p) { return p.IsRest(); });
}

QString TrecSimpleNote::ToABCText() const
{
    QString text = Pitches_ToABCText_Chord(Pitches) + Duration_ToABCText(Duration);
    // Leaving here keeps tie arcs off rests, whatever the two flags say.
    if (IsRest())
        return text;
    if (bWithLeftTieArc)
        text += u')';
    // The bracket in front opens the arc to the next note, the one behind closes the arc from the
    // previous note. A note X tied on both sides becomes "(X)", and a chain of three reads
    // "(X(X)X)".
    if (bWithRightTieArc)
        text.prepend(u'(');
    return text;
}

QString TrecSimpleNoteGroup::ToABCText() const
{
    QString notes;
    for (const TrecSimpleNote& note : NoteArray)
        if (note.IsValid())
            notes += note.ToABCText();
    // A triplet is written as "{(3}", its notes and a closing ")", so a tuplet group is never an
    // empty string, even without valid notes.
    return bArcIsTuplet ? Format("{(%d}%s)", TupletNumber, notes) : notes;
}

bool TrecSimpleNoteGroup_FullMeasure::IsEmpty() const
{
    // True for a measure without groups too. The buffer's writer relies on this to find where a
    // channel's music stops.
    return std::ranges::none_of(NoteGroupArray, [](const TrecSimpleNoteGroup& g) {
        return std::ranges::any_of(g.NoteArray, &TrecSimpleNote::IsValid);
    });
}

QString TrecSimpleNoteGroup_FullMeasure::ToABCText(bool bLastMeasure, bool bMeterChanged) const
{
    QString text;
    if (bMeterChanged)
        text += u' ' + Meter.ToABCString(false) + u' ';
    for (const TrecSimpleNoteGroup& group : NoteGroupArray) {
        const QString groupText = group.ToABCText();
        // A plain group without valid notes gives an empty string; skipping it avoids a stray
        // blank.
        if (!groupText.isEmpty())
            text += u' ' + groupText;
    }
    return text + (bLastMeasure ? QStringLiteral(" |] ") : QStringLiteral(" | "));
}

QString TrecSimpleNoteBuffer::ToABCText_ForInitValue() const
{
    const TrecSimpleBufferMetaEventTable& meta = BufferMetaEventTable;
    // The first entry of each table stands for the start of the piece. The fallbacks serve tables
    // that were not filled, such as the meter table when there are no measures.
    const int32_t transpose = meta.Key.empty() ? 0 : meta.Key.front().Transpose;
    const TrecNvx4Meter meter = meta.Meter.empty() ? TrecNvx4Meter() : meta.Meter.front().Meter;
    const float tempo = meta.Tempo.empty() ? 120.0f : meta.Tempo.front().Tempo;
    // The tempo is rounded to a whole number: 119.6 is written as 120.
    return Format("\"{%s,%s}\\s\\s{J=%.0f}\"", MidiImport_KeySignatureOfTranspose(transpose).ToABCString(false),
                  meter.ToABCString(false), tempo);
}

QString TrecSimpleNoteBuffer::ToABCText(const TrecOptionsForGetABCTextFromMidiFile& Options,
                                       const QString& MidiFileName) const
{
    // An empty channel selection means every channel. It also decides the layout: only then are
    // the header and the channel labels written.
    const bool bEveryChannel = Options.chs.IsEmpty();
    QString body;
    for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
        if (!bEveryChannel && !Options.chs.Contains(ch))
            continue;
        const std::vector<TrecSimpleNoteGroup_FullMeasure>& measures = Buffer[ch];
        // Searches from the back, so that silent measures after the channel's last notes are not
        // written. A channel with nothing but empty measures is left out.
        const auto last = std::ranges::find_if(measures.rbegin(), measures.rend(),
                                               [](const TrecSimpleNoteGroup_FullMeasure& m) { return !m.IsEmpty(); });
        if (last == measures.rend())
            continue;
        // Turns the reverse iterator into a forward index. With five measures and the last filled
        // one at index 3, rend() - last is 4, and one less is 3.
        const size_t lastIndex = static_cast<size_t>(measures.rend() - last) - 1;
        // Channels count from 0 in the code and from 1 in the label.
        if (bEveryChannel)
            body += Format(" \"ChannelNo=%d#\" $ ", ch + 1) + CR;
        for (size_t m = 0; m <= lastIndex; ++m) {
            if (measures[m].IsEmpty())
                continue;
            const bool bMeterChanged = m == 0 || !measures[m].Meter.Equal(measures[m - 1].Meter);
            body += u' ' + measures[m].ToABCText(m == lastIndex, bMeterChanged) + u' ' + CR;
        }
        body += QStringLiteral(" $ ") + CR;
    }
    // Text for selected channels goes back bare, and a file without notes gives an empty string
    // instead of a lone header.
    if (body.isEmpty() || !bEveryChannel)
        return body;
    // Only the name goes into the score, without its directory. Its blanks are escaped as well.
    const QString name = EscapeForScoreText(QFileInfo(MidiFileName).fileName(), true);
    return QStringLiteral(" $ ") + ToABCText_ForInitValue() + u' ' + QStringLiteral(" \"") + name +
           QStringLiteral("\" ") + QStringLiteral(" $ ") + CR + body;
}

// ===========================================================================
// Import of a file
// ===========================================================================

bool GetMidiFileInfoForImport(const QString& FileName, std::array<int32_t, MidiChannelCount>& ChannelNoteCounts,
                              std::array<QString, MidiChannelCount>& ChannelNames, float& InitTempo, TTact& InitTact,
                              TrecNvx4KeySignature& Key, TrecNvx4KeySignature& FileKey)
{
    // A missing path or a directory fails here, before any output argument is touched.
    if (!QFileInfo(FileName).isFile())
        return false;
    try {
        TMidiBuffer buffer;
        TMidiRead reader;
        // The reader fills the buffer through this pointer, so the buffer has to outlive the read.
        reader.MidiBuffer = &buffer;
        if (reader.ReadMidiFile(FileName) != MidiReadError_None)
            return false;
        for (int32_t ch = 0; ch < MidiChannelCount; ++ch) {
            ChannelNoteCounts[ch] = buffer.GetChannelNoteCount(ch);
            ChannelNames[ch] = buffer.ChannelName[ch];
        }
        InitTempo = buffer.GetInitTempo();
        InitTact = buffer.GetInitTact();
        FileKey = MidiImport_KeySignatureOfTranspose(buffer.GetInitTranspose());
        // FileKey keeps what the file states, while Key is the one to suggest. A transpose of 0 is
        // taken as no useful statement, and the key is then guessed from the notes of all
        // channels.
        Key = buffer.GetInitTranspose() != 0 ? FileKey
                                              : MidiImport_KeySignatureOfTranspose(buffer.GuessTranspose_AllChannel());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString GetABCTextFromMidiBuffer(TMidiBuffer& AMidiBuffer, const TrecOptionsForGetABCTextFromMidiFile& Options,
                                 const QString& AFileName)
{
    // Has to come before InitializeFromMidiBuffer: from there on the analysis works on its own
    // events and would not notice a later change of the buffer.
    if (Options.bGuessKey)
        AMidiBuffer.Process_GuessTranspose();
    TSimpleMidiEventBuffer simple;
    simple.InitializeFromMidiBuffer(AMidiBuffer);
    // Process_AllSteps starts with the tuplet search, which needs sorted lists, so the freshly
    // filled ones are sorted first.
    simple.UpdateAll();
    simple.Process_AllSteps(Options);
    return simple.GetSimpleNoteBuffer(Options).ToABCText(Options, AFileName);
}

void GetABCTextFromMidiFile(const QString& FileName, const TrecOptionsForGetABCTextFromMidiFile& Options,
                            QString& Text)
{
    // Cleared up front, so that each early way out leaves an empty text.
    Text.clear();
    if (!QFileInfo(FileName).isFile())
        return;
    try {
        TMidiBuffer buffer;
        TMidiRead reader;
        reader.MidiBuffer = &buffer;
        if (reader.ReadMidiFile(FileName) == MidiReadError_None)
            Text = GetABCTextFromMidiBuffer(buffer, Options, FileName);
    } catch (const std::exception&) {
        Text.clear();
    }
}
